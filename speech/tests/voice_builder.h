#pragma once
// Voices for the back end's tests: language blocks with small trees, written by the voice writer.
#include <cstdint>
#include <string>
#include <vector>

#include "karavel/speech/back_end.h"
#include "karavel/speech/chinese_front_end.h"
#include "karavel/speechres/container.h"
#include "karavel/speechres/voice_writer.h"

namespace karavel::speech::testing {

using Bytes = std::vector<std::uint8_t>;

// A small voice, compiled by the voice writer: phone a has the long phone duration and the second
// pitch record of each state; every other phone the first ones.
inline speechres::VoiceBlock TestVoiceBlock(std::uint16_t language, std::uint16_t f0 = 200, std::uint16_t rate = 16000) {
  std::string lsps;
  for (int i = 1; i <= 24; ++i) lsps += " " + std::to_string(1300 * i);
  return speechres::ReadVoiceDescription(
      "language " + std::to_string(language) + "\nf0 " + std::to_string(f0) + "\nrate " + std::to_string(rate) +
      "\nprecision 4 8 8\n"
      "duration short 1000 100\nduration long 2000 200\n"
      "states even 500 500 500 500 500 500 500 500 500 500\n"
      "pitch low 16384 0\npitch high 32767 3000\n"
      "spectrum flat 0" + lsps + "\n"
      "tree phone-duration\n  phone = a: long\n  else: short\n"
      "tree state-duration\n  else: even\n"
      "tree pitch *\n  phone = a: high\n  else: low\n"
      "tree spectrum *\n  else: flat\n");
}

struct VoiceModels {
  Bytes durations, pitch, spectrum;
  bool voice_data = true;
  bool cantonese = false;  // the speaker reads Cantonese
};

// Models with one block per language.
inline VoiceModels TestVoice(std::vector<std::uint16_t> languages = {kMandarinLanguage, kEnglishLanguage},
                             std::uint16_t rate = 16000) {
  std::vector<speechres::VoiceBlock> blocks;
  for (std::uint16_t l : languages) blocks.push_back(TestVoiceBlock(l, 200, rate));
  return {speechres::WriteDurationModel(blocks), speechres::WritePitchModel(blocks), speechres::WriteSpectrumModel(blocks)};
}

// A resource image whose speaker container holds the models (an empty model is left out).
inline Bytes VoiceImage(const VoiceModels& m, const Guid& speaker) {
  speechres::ContainerBuilder voice;
  if (!m.durations.empty()) voice.Add(kDurationModelId, m.durations);
  if (!m.pitch.empty()) voice.Add(kPitchModelId, m.pitch);
  if (!m.spectrum.empty()) voice.Add(kSpectrumModelId, m.spectrum);
  if (m.voice_data) voice.Add(kVoiceDataId, Bytes{1});
  if (m.cantonese) voice.Add(kCantoneseMarkerId, Bytes{1});
  speechres::ContainerBuilder top;
  top.Add(speaker, voice.Build());
  return top.Build();
}

}  // namespace karavel::speech::testing

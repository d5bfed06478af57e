#pragma once
// Model streams built byte by byte for the back end's tests: language blocks with small trees.
#include <cstdint>
#include <vector>

#include "karavel/speech/back_end.h"
#include "karavel/speech/chinese_front_end.h"
#include "karavel/speechres/container.h"

namespace karavel::speech::testing {

using Bytes = std::vector<std::uint8_t>;

inline void PutU8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
inline void PutU16(Bytes& b, std::uint32_t v) {
  PutU8(b, v);
  PutU8(b, v >> 8);
}
inline void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v);
  PutU16(b, v >> 16);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// One question on the phone (feature 3: phone p = v): yes → leaf 1 at record `yes`, no → leaf 2
// at record `no`. Leaf offsets are u16, or u32 when wide.
inline Bytes PhoneQuestionTree(std::uint8_t phone, std::uint32_t yes, std::uint32_t no, bool wide = false) {
  Bytes t = {0x83, phone};
  const std::uint32_t leaf = wide ? 5 : 3;
  PutU16(t, 4 + leaf);  // yes subtree behind the no leaf
  PutU8(t, 2);
  wide ? PutU32(t, no) : PutU16(t, no);
  PutU8(t, 1);
  wide ? PutU32(t, yes) : PutU16(t, yes);
  return t;
}

// A block: size, the language ids, then the fields.
inline Bytes Block(const std::vector<std::uint16_t>& languages, const Bytes& fields) {
  Bytes b;
  PutU32(b, static_cast<std::uint32_t>(6 + 2 * languages.size() + fields.size()));
  PutU16(b, static_cast<std::uint32_t>(languages.size()));
  for (std::uint16_t id : languages) PutU16(b, id);
  Append(b, fields);
  return b;
}

inline Bytes Stream(const std::vector<Bytes>& blocks) {
  Bytes s;
  PutU16(s, static_cast<std::uint32_t>(blocks.size()));
  for (const Bytes& b : blocks) Append(s, b);
  return s;
}

// Duration fields: 8 bytes of state records, the state tree, 4 bytes of phone records, the phone tree.
inline Bytes DurationFields(std::uint8_t phone = 22) {
  const Bytes state_tree = PhoneQuestionTree(phone, 0, 0);
  Bytes f;
  PutU16(f, 0);
  PutU16(f, 0);
  PutU16(f, static_cast<std::uint32_t>(state_tree.size() - 1));
  PutU16(f, 0);
  PutU8(f, 0);
  PutU16(f, 20);
  for (int i = 0; i < 10; ++i) PutU16(f, 500);
  Append(f, state_tree);
  PutU16(f, 8);
  for (std::uint32_t v : {1000u, 100u, 2000u, 200u}) PutU16(f, v);
  Append(f, PhoneQuestionTree(phone, 4, 0));
  return f;
}

// Pitch fields: F0 reference, five states of two 11-byte records each.
inline Bytes PitchFields(std::uint16_t f0 = 200) {
  const Bytes tree = PhoneQuestionTree(22, 11, 0);
  Bytes f;
  PutU16(f, 0);
  PutU16(f, 0);
  PutU16(f, f0);
  for (int k = 0; k < kStateCount; ++k) PutU16(f, static_cast<std::uint32_t>(tree.size()));
  for (int k = 0; k < kStateCount; ++k) {
    PutU16(f, 22);
    f.resize(f.size() + 22, static_cast<std::uint8_t>(k));
    Append(f, tree);
  }
  return f;
}

// Spectrum fields: sample rate, five states of one 225-byte record each.
inline Bytes SpectrumFields(std::uint16_t rate = 16000) {
  const Bytes tree = PhoneQuestionTree(22, 0, 0, true);
  Bytes f;
  PutU16(f, 0);
  PutU16(f, 0);
  PutU16(f, rate);
  for (int k = 0; k < kStateCount; ++k) PutU16(f, static_cast<std::uint32_t>(tree.size()));
  for (int k = 0; k < kStateCount; ++k) {
    PutU32(f, 225);
    f.resize(f.size() + 225, 0);
    Append(f, tree);
  }
  return f;
}

struct VoiceModels {
  Bytes durations, pitch, spectrum;
  bool voice_data = true;
  bool cantonese = false;  // the speaker reads Cantonese
};

// Models with one block per language.
inline VoiceModels TestVoice(std::vector<std::uint16_t> languages = {kMandarinLanguage, kEnglishLanguage},
                             std::uint16_t rate = 16000) {
  std::vector<Bytes> d, p, s;
  for (std::uint16_t l : languages) {
    d.push_back(Block({l}, DurationFields()));
    p.push_back(Block({l}, PitchFields()));
    s.push_back(Block({l}, SpectrumFields(rate)));
  }
  return {Stream(d), Stream(p), Stream(s)};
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

/*
 * Reads the current Chinese text aloud through the speech host. InitSpeech creates the output once
 * and starts it with the resource file; SpeakCurrentText then sets all parameters before each
 * reading and does nothing if no output exists. Volume, speed and pitch are small levels that
 * SpeechLevel turns into the host's signed range.
 */
#include "karavel/phrasebook/app/speech.h"

#include <algorithm>

#include "karavel/speech/speech_host.h"

namespace karavel::phrasebook {

namespace {

constexpr std::uint32_t kCodePageUtf16Le = 1200;
constexpr std::uint32_t kVolumeLevel = 9;
constexpr std::uint32_t kPitchLevel = 4;
// The speeds the options program offers; a damaged setting is brought into them.
constexpr std::uint32_t kSlowest = 1, kFastest = 8;
constexpr int kAboveNormalPriority = 2;

class HostSpeech : public SpeechOutput {
 public:
  bool Start(const std::u16string& resourceFile) override {
    speech::InitSpeechHost(host_, {resourceFile}, 1, kAboveNormalPriority);
    return host_.started();
  }
  void SetParam(std::uint32_t id, std::int32_t value) override { speech::HostSetParam(host_, id, value); }
  void Speak(const std::u16string& text) override {
    text_ = text;  // the host reads it while the reading runs
    speech::HostSpeak(host_, text_.c_str(), -1);
  }

 private:
  speech::SpeechHost host_;
  std::u16string text_;
};

}  // namespace

std::unique_ptr<SpeechOutput> MakeHostSpeech() { return std::make_unique<HostSpeech>(); }

// Maps levels 0 to 9 onto the scale, then shifts down by 32768. Volume 9 on 65535 gives 32767;
// pitch 4 gives 29126 - 32768 = -3642.
std::int32_t SpeechLevel(std::uint32_t level, std::uint32_t scale) {
  return static_cast<std::int32_t>(level * scale / 9) - 32768;
}

bool InitSpeech(PhrasebookApp& app) {
  if (!app.speech) app.speech = MakeHostSpeech();
  return app.speech->Start(app.dataFolder + u"\\ChTTSData\\Resource.irf");
}

void SpeakCurrentText(PhrasebookApp& app) {
  if (!app.speech) return;
  const std::uint32_t speed = std::clamp<std::uint32_t>(app.settings.speechSpeed, kSlowest, kFastest);
  app.speech->SetParam(kSpeechCodePage, kCodePageUtf16Le);
  app.speech->SetParam(kSpeechPunctuation, 0);
  app.speech->SetParam(kSpeechVolume, SpeechLevel(kVolumeLevel, 65535));
  // The half scale keeps the speed below zero: the fastest, 8, gives 29127 - 32768 = -3641.
  app.speech->SetParam(kSpeechSpeed, SpeechLevel(speed, 32768));
  app.speech->SetParam(kSpeechPitch, SpeechLevel(kPitchLevel, 65535));
  app.speech->Speak(app.currentChinese);
}

}  // namespace karavel::phrasebook

#pragma once
// The whole engine over the demo speech data file, as karavel-say runs it (UTF-8 input), with a
// recording back end: each utterance the voice would say is kept as its text and its readings
// ("ma3"; tone digit 5 is the neutral tone), and nothing is sounded.
#include <string>
#include <vector>

#include "demo_resource.h"
#include "karavel/speech/back_end.h"
#include "karavel/speech/utterance_accessor.h"
#include "recording_processor.h"

namespace karavel::speech::testing {

struct SpokenUtterance {
  std::string text;
  std::vector<std::string> readings;
};

inline std::vector<SpokenUtterance>* g_spoken = nullptr;

inline void RecordSpoken(void*, const BackEndContext&, const UtteranceAccessor& acc) {
  const ChineseSentence& u = *acc.utt;
  if (!g_spoken || u.syllable_count <= 4) return;
  SpokenUtterance r;
  r.text = GbToUtf8(std::string(reinterpret_cast<const char*>(u.text), u.text_length));
  for (std::size_t s = 2; s + 2 < u.syllable_count; ++s) {
    char buffer[128];
    r.readings.emplace_back(buffer, acc.TranscribeSyllables(s, 1, buffer, sizeof buffer));
  }
  g_spoken->push_back(std::move(r));
}

class SpokenEngine : public DispatchEngine {
 public:
  SpokenEngine() : DispatchEngine({DemoResourceImage()}, DefaultEngineModules()) {
    SetUtteranceRecorder(RecordSpoken, nullptr);
    g_spoken = &utterances_;
    if (code() == kTtsOk) Set(kIdInputCodePage, 65001);
  }
  ~SpokenEngine() {
    SetUtteranceRecorder(nullptr, nullptr);
    g_spoken = nullptr;
  }

  // The utterances of a UTF-8 text.
  const std::vector<SpokenUtterance>& Say(const std::string& utf8) {
    utterances_.clear();
    RunBytes(utf8);
    return utterances_;
  }
  // What is said, the utterances' texts joined without a mark.
  std::string Text(const std::string& utf8) {
    std::string out;
    for (const SpokenUtterance& u : Say(utf8)) out += u.text;
    return out;
  }
  // The readings of the text, separated by spaces.
  std::string Readings(const std::string& utf8) {
    std::string out;
    for (const SpokenUtterance& u : Say(utf8)) {
      for (const std::string& r : u.readings) out += (out.empty() ? "" : " ") + r;
    }
    return out;
  }

 private:
  std::vector<SpokenUtterance> utterances_;
};

}  // namespace karavel::speech::testing

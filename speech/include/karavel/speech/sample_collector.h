#pragma once
// An audio sink that keeps the 16-bit samples written to it, for the tools and tests that measure
// what the synthesis renders instead of playing it.
#include <cstdint>
#include <vector>

#include "karavel/speech/output.h"

namespace karavel::speech {

class SampleCollector final : public AudioSink {
 public:
  std::uint16_t SetAudioFormat(std::uint16_t) override { return 0; }
  std::uint16_t MarkAudioEnd() override { return 0; }
  std::uint16_t WriteAudio(const void* data, std::uint32_t bytes) override {
    const auto* s = static_cast<const std::int16_t*>(data);
    samples.insert(samples.end(), s, s + bytes / 2);
    return 0;
  }
  std::uint16_t WriteSilence(std::uint32_t) override { return 0; }

  std::vector<std::int16_t> samples;
};

}  // namespace karavel::speech

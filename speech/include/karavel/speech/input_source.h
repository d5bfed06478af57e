#pragma once
// The raw input text of a run: a text buffer the host gives (numeric parameters 513 and 514), or
// the host's input-pull callback (515) read through a 256-byte window.
#include <cstdint>

namespace karavel::speech {

struct TtsInstance;

class InputSource {
 public:
  virtual std::uint32_t SourceTell() = 0;          // bytes consumed so far
  virtual void SourceSeek(std::uint32_t consumed) = 0;
  // Address of the unconsumed bytes; returns their number (0 at the end of input).
  virtual std::uint32_t SourcePeek(const std::uint8_t** bytes) = 0;
  virtual void SourceSkip(std::uint32_t n) = 0;

 protected:
  ~InputSource() = default;
};

class BufferInputSource final : public InputSource {
 public:
  explicit BufferInputSource(TtsInstance* instance) : instance_(instance) {}
  std::uint32_t SourceTell() override { return position_; }
  void SourceSeek(std::uint32_t consumed) override { position_ = consumed; }
  std::uint32_t SourcePeek(const std::uint8_t** bytes) override;
  void SourceSkip(std::uint32_t n) override;

 private:
  TtsInstance* instance_;
  std::uint32_t position_ = 0;
};

inline constexpr std::uint32_t kPullWindowSize = 256;

class PullInputSource final : public InputSource {
 public:
  explicit PullInputSource(TtsInstance* instance) : instance_(instance) {}
  std::uint32_t SourceTell() override;
  void SourceSeek(std::uint32_t consumed) override;
  std::uint32_t SourcePeek(const std::uint8_t** bytes) override;
  void SourceSkip(std::uint32_t n) override;

 private:
  TtsInstance* instance_;
};

}  // namespace karavel::speech

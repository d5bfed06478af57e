#pragma once
// The wave player: turns the engine's PCM blocks into sound on a waveform-output device through a
// ring of 17 buffers of 100 ms each, which the device's callback feeds to the device. The device
// never runs dry: without a filled buffer it is given 100 ms of silence. The first buffer of a
// reading is held back until the second is committed (pre-roll), so the device starts with
// something to follow. Every wait has a time limit, so a stalled or paused device never hangs the
// writer.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "karavel/audio/wave_out.h"

namespace karavel::speech {

// A counting semaphore with a maximum and timed waits.
class CountingSemaphore {
 public:
  CountingSemaphore(int initial, int maximum) : count_(initial), maximum_(maximum) {}
  bool TryAcquire();
  bool AcquireUntil(std::chrono::steady_clock::time_point deadline);
  // False (and nothing changes) when the count would pass the maximum.
  bool Release(int n = 1);
  void Set(int count);
  int count() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable available_;
  int count_;
  const int maximum_;
};

struct WaveTimeouts {
  std::chrono::milliseconds writer = std::chrono::milliseconds(5000);   // a writer waiting for a free buffer
  std::chrono::milliseconds drain = std::chrono::milliseconds(5000);    // a drain or fade-out "without limit"
};

class WaveOutRing {
 public:
  static constexpr int kRingBuffers = 17;
  static constexpr std::uintptr_t kRingTag = 1;
  static constexpr std::uintptr_t kSilenceTag = 0;

  explicit WaveOutRing(std::unique_ptr<audio::WaveOutDevice> device, WaveTimeouts timeouts = {});
  virtual ~WaveOutRing();
  WaveOutRing(const WaveOutRing&) = delete;
  WaveOutRing& operator=(const WaveOutRing&) = delete;

  bool device_open() const { return device_open_; }
  bool paused() const { return paused_; }
  audio::WaveOutDevice& device() { return *device_; }

 protected:
  void SetWaveFormat(const std::optional<audio::WaveFormat>& format);
  bool OpenWaveDevice(const std::optional<audio::WaveFormat>& format);
  void CloseWaveDevice();
  void QueueWave(const std::uint8_t* data, std::uint32_t bytes);
  void CommitWaveBuffer();
  void PrimeWave();
  void ResetWave();
  bool DrainWave(int limit_ms);
  void FadeOutWave();
  void PauseWave();
  void ResumeWave();

 private:
  void WaveOutCallback(audio::WaveHeader* header);
  void FadeBuffer(int index);
  bool TakeAllSlots(std::chrono::steady_clock::time_point deadline);

  std::unique_ptr<audio::WaveOutDevice> device_;
  const WaveTimeouts timeouts_;
  std::mutex section_;  // headers, read index, active flag
  CountingSemaphore filled_{0, kRingBuffers};
  CountingSemaphore free_{kRingBuffers - 1, kRingBuffers};
  CountingSemaphore held_{0, 1};
  CountingSemaphore preroll_token_{1, 1};
  std::optional<audio::WaveFormat> format_;
  bool device_open_ = false;
  std::array<audio::WaveHeader, 2> headers_{};
  std::uint32_t buffer_size_ = 0;
  std::array<std::uint32_t, kRingBuffers> lengths_{};
  std::array<std::vector<std::uint8_t>, kRingBuffers + 1> buffers_;  // the ring, then the silence
  int read_ = 0, write_ = 0;
  std::uint32_t fill_ = 0;
  bool active_ = false, preroll_ = false, paused_ = false;
};

class WavePlayer : public WaveOutRing {
 public:
  using WaveOutRing::WaveOutRing;

  // Queues a block of the engine's audio; code 0 is ignored, a code that is neither 8- nor 16-bit
  // drops the block, a new code reopens the device at its rate (a multiple of 11 kHz counts as a
  // multiple of 11025 Hz).
  void WriteWaveAudio(std::uint16_t format_code, const void* data, std::uint32_t bytes);
  void CloseWave();
  using WaveOutRing::DrainWave;
  using WaveOutRing::FadeOutWave;
  using WaveOutRing::PauseWave;
  using WaveOutRing::ResumeWave;
  std::uint16_t format_code() const { return format_code_; }

 private:
  std::uint16_t format_code_ = 0;
};

// The device format of an engine format code, or nullopt when it names none.
std::optional<audio::WaveFormat> FormatOfCode(std::uint16_t format_code);

}  // namespace karavel::speech

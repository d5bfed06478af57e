#pragma once
// A waveform-output device that plays nothing by itself: a test steps it, one buffer at a time,
// and reads what was played.
#include <vector>

#include "karavel/audio/queued_wave_out.h"

namespace karavel::audio {

class ManualWaveOut final : public QueuedWaveOut {
 public:
  struct Played {
    std::uintptr_t user;
    std::vector<std::uint8_t> bytes;
  };

  // Plays the oldest queued buffer and calls back; false when none is queued or the device is
  // paused or closed.
  bool Step();
  // Steps until nothing is queued (the writer may queue more from its callback), at most `limit`
  // times; returns the steps taken.
  int StepAll(int limit = 1000);

  void FailNextOpen();
  std::size_t queued();
  bool paused();
  bool open();
  int opens();
  WaveFormat format();
  std::vector<Played> played();
  // The bytes of the buffers with this user tag played so far, in order.
  std::vector<std::uint8_t> PlayedBytes(std::uintptr_t user);
  void ClearPlayed();

 protected:
  bool OnOpen(const WaveFormat& format) override;
  void OnPlayed(const WaveHeader& header) override;

 private:
  std::vector<Played> played_;
  bool fail_open_ = false;
  int opens_ = 0;
};

}  // namespace karavel::audio

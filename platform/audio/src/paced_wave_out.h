#pragma once
// A device that plays its buffers one after another on a thread of its own: the null device (which
// takes each buffer for its duration), and the base of the WAV file and sound card devices.
#include <chrono>
#include <thread>

#include "karavel/audio/queued_wave_out.h"

namespace karavel::audio {

class PacedWaveOut : public QueuedWaveOut {
 public:
  explicit PacedWaveOut(double speed) : speed_(speed > 0 ? speed : 1.0) {}
  ~PacedWaveOut() override;

  bool Open(const WaveFormat& format, DoneCallback done) override;

 protected:
  // Plays one buffer on the device's thread, without the lock; false when it was cut short by a
  // reset or a stop. The default waits for the buffer's duration.
  virtual bool Perform(const WaveHeader& header);
  // True once a reset or a stop has taken this buffer away; Perform checks it between pieces.
  bool Aborted(const WaveHeader* header);
  // Stops the thread; a derived device calls it first in its destructor.
  void Shutdown();

 private:
  void Play();
  std::chrono::microseconds Duration(const WaveHeader& h) const;

  const double speed_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace karavel::audio

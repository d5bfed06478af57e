/*
 * Plays queued buffers on one thread, started by the first successful Open and kept across Close
 * until Shutdown joins it. Play runs Perform without the lock, then lets Finish hand the buffer
 * back.
 */
#include "paced_wave_out.h"

namespace karavel::audio {

PacedWaveOut::~PacedWaveOut() { Shutdown(); }

void PacedWaveOut::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so Play cannot miss it between its check and its sleep.
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool PacedWaveOut::Open(const WaveFormat& format, DoneCallback done) {
  if (format.average_bytes_per_second == 0 || format.block_align == 0) return false;
  if (!QueuedWaveOut::Open(format, std::move(done))) return false;
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { Play(); });
  return true;
}

std::chrono::microseconds PacedWaveOut::Duration(const WaveHeader& h) const {
  // 3200 bytes at 32000 a second and speed 10 take 0.01 s.
  const double seconds = static_cast<double>(h.length) / format_.average_bytes_per_second / speed_;
  return std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
}

bool PacedWaveOut::Perform(const WaveHeader& header) {
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + Duration(header);
  return !wake_.wait_until(lock, deadline, [&] { return stop_ || TakenAway(&header); });
}

bool PacedWaveOut::Aborted(const WaveHeader* header) {
  std::lock_guard lock(mutex_);
  return stop_ || TakenAway(header);
}

void PacedWaveOut::Play() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || Playable(); });
    if (stop_) return;
    WaveHeader* h = TakeNext();
    // Set before the lock is dropped, so a Reset waits until Perform has let go of the bytes.
    performing_ = true;
    lock.unlock();
    Perform(*h);
    lock.lock();
    performing_ = false;
    wake_.notify_all();
    if (stop_) return;
    Finish(h, lock);
  }
}

}  // namespace karavel::audio

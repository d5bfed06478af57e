/*
 * Queues the headers written to a device and gives them back through the done callback, from
 * Finish once played or from Reset unplayed. mutex_ guards the state but is released during
 * callbacks; in_callback_ and performing_ tell Reset when it may go on.
 */
#include "karavel/audio/queued_wave_out.h"

namespace karavel::audio {

bool QueuedWaveOut::Open(const WaveFormat& format, DoneCallback done) {
  // Called without the lock, since an override may take mutex_ itself; a refusal leaves format_
  // and done_ unchanged.
  if (!OnOpen(format)) return false;
  std::lock_guard lock(mutex_);
  format_ = format;
  done_ = std::move(done);
  open_ = true;
  paused_ = false;
  return true;
}

void QueuedWaveOut::Close() {
  Reset();
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    open_ = false;
    done_ = nullptr;
  }
  OnClose();
}

bool QueuedWaveOut::Write(WaveHeader* header) {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    // Only the pointer is queued: the header and its bytes must stay valid until done returns
    // them.
    queue_.push_back(header);
  }
  wake_.notify_all();
  return true;
}

void QueuedWaveOut::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = open_;
}

void QueuedWaveOut::Restart() {
  {
    std::lock_guard lock(mutex_);
    paused_ = false;
  }
  wake_.notify_all();
}

void QueuedWaveOut::Reset() {
  std::unique_lock lock(mutex_);
  // Lets a running callback end first, so buffers come back in order; a callback that called Reset
  // would wait for itself.
  wake_.wait(lock, [&] { return in_callback_ == 0; });
  std::deque<WaveHeader*> returned;
  if (current_) returned.push_back(current_);
  current_ = nullptr;
  for (WaveHeader* h : queue_) returned.push_back(h);
  queue_.clear();
  paused_ = false;
  // The buffer being played is back only once the device has let go of its bytes.
  wake_.notify_all();
  wake_.wait(lock, [&] { return in_callback_ == 0 && !performing_; });
  const DoneCallback done = done_;
  ++in_callback_;
  lock.unlock();
  for (WaveHeader* h : returned) {
    if (done) done(h);
  }
  lock.lock();
  --in_callback_;
  lock.unlock();
  wake_.notify_all();
}

WaveHeader* QueuedWaveOut::TakeNext() {
  if (!Playable()) return nullptr;
  current_ = queue_.front();
  queue_.pop_front();
  return current_;
}

void QueuedWaveOut::Finish(WaveHeader* header, std::unique_lock<std::mutex>& lock) {
  // A Reset has already claimed this buffer; going on would return it twice.
  if (current_ != header) return;
  current_ = nullptr;
  const DoneCallback done = done_;
  ++in_callback_;
  lock.unlock();
  OnPlayed(*header);
  if (done) done(header);
  lock.lock();
  --in_callback_;
  wake_.notify_all();
}

}  // namespace karavel::audio

#pragma once
// The part every device shares: the queue of written buffers, opening, pausing, and a reset that
// hands every buffer back once the device has let go of it. A device plays its buffers by taking
// them one at a time (TakeNext) and finishing them (Finish), which calls the done callback.
#include <condition_variable>
#include <deque>
#include <mutex>

#include "karavel/audio/wave_out.h"

namespace karavel::audio {

class QueuedWaveOut : public WaveOutDevice {
 public:
  bool Open(const WaveFormat& format, DoneCallback done) override;
  void Close() override;
  bool Write(WaveHeader* header) override;
  void Pause() override;
  void Restart() override;
  void Reset() override;

 protected:
  virtual bool OnOpen(const WaveFormat&) { return true; }
  virtual void OnPlayed(const WaveHeader&) {}
  virtual void OnClose() {}

  // State for the derived devices; the caller holds the lock.
  std::size_t queued_count() const { return queue_.size(); }
  bool is_open() const { return open_; }
  bool is_paused() const { return paused_; }

  // True when a buffer can be taken now.
  bool Playable() const { return open_ && !paused_ && !queue_.empty() && in_callback_ == 0 && !performing_; }
  // Takes the oldest buffer as the one being played (the lock held); null when none is playable.
  WaveHeader* TakeNext();
  // The device is done with the buffer being played: OnPlayed and the done callback run outside the
  // lock. Does nothing when a reset has taken the buffer away meanwhile. The lock is held again on
  // return.
  void Finish(WaveHeader* header, std::unique_lock<std::mutex>& lock);
  // True once a reset has taken this buffer away (or it is no longer the one being played).
  bool TakenAway(const WaveHeader* header) const { return current_ != header; }

  std::mutex mutex_;
  std::condition_variable wake_;
  WaveFormat format_;
  bool performing_ = false;  // a device is reading the current buffer's bytes outside the lock

 private:
  std::deque<WaveHeader*> queue_;
  WaveHeader* current_ = nullptr;
  DoneCallback done_;
  bool open_ = false, paused_ = false;
  int in_callback_ = 0;
};

}  // namespace karavel::audio

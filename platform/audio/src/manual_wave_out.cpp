/*
 * Plays a buffer only when the caller steps it: Step takes the next one from the base class's
 * queue, and Finish has OnPlayed record its bytes before the done callback hands it back.
 */
#include "karavel/audio/manual_wave_out.h"

namespace karavel::audio {

bool ManualWaveOut::OnOpen(const WaveFormat&) {
  std::lock_guard lock(mutex_);
  // A requested failure serves one opening and leaves opens_ alone.
  if (fail_open_) {
    fail_open_ = false;
    return false;
  }
  ++opens_;
  return true;
}

void ManualWaveOut::OnPlayed(const WaveHeader& h) {
  std::lock_guard lock(mutex_);
  // Copied, because the owner may reuse the buffer once it is handed back.
  played_.push_back({h.user, std::vector<std::uint8_t>(h.data, h.data + h.length)});
}

bool ManualWaveOut::Step() {
  std::unique_lock lock(mutex_);
  WaveHeader* h = TakeNext();
  if (!h) return false;
  // Finish drops the lock around OnPlayed, which locks mutex_ itself.
  Finish(h, lock);
  return true;
}

// A done callback may write further buffers, so limit bounds the run.
int ManualWaveOut::StepAll(int limit) {
  int steps = 0;
  while (steps < limit && Step()) ++steps;
  return steps;
}

void ManualWaveOut::FailNextOpen() {
  std::lock_guard lock(mutex_);
  fail_open_ = true;
}

std::size_t ManualWaveOut::queued() {
  std::lock_guard lock(mutex_);
  return queued_count();
}

bool ManualWaveOut::paused() {
  std::lock_guard lock(mutex_);
  return is_paused();
}

bool ManualWaveOut::open() {
  std::lock_guard lock(mutex_);
  return is_open();
}

int ManualWaveOut::opens() {
  std::lock_guard lock(mutex_);
  return opens_;
}

WaveFormat ManualWaveOut::format() {
  std::lock_guard lock(mutex_);
  return format_;
}

std::vector<ManualWaveOut::Played> ManualWaveOut::played() {
  std::lock_guard lock(mutex_);
  return played_;
}

std::vector<std::uint8_t> ManualWaveOut::PlayedBytes(std::uintptr_t user) {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> bytes;
  for (const auto& p : played_) {
    if (p.user == user) bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
  }
  return bytes;
}

void ManualWaveOut::ClearPlayed() {
  std::lock_guard lock(mutex_);
  played_.clear();
}

}  // namespace karavel::audio

#include "karavel/phrasebook/app/companion_reaper.h"

#include <algorithm>
#include <chrono>

namespace karavel::phrasebook {

namespace {

// How often the companions are looked at: an ended one is collected within this time.
constexpr auto kLookInterval = std::chrono::milliseconds(100);

}  // namespace

CompanionReaper::~CompanionReaper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CompanionReaper::Watch(const platform::Process& process) {
  std::lock_guard lock(mutex_);
  processes_.push_back(process);
  // The watching thread is started with the first companion: most runs start none.
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
}

std::size_t CompanionReaper::watching() {
  std::lock_guard lock(mutex_);
  return processes_.size();
}

void CompanionReaper::Loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Running() collects an ended child.
    std::erase_if(processes_, [](const platform::Process& p) { return !p.Running(); });
    wake_.wait_for(lock, kLookInterval, [this] { return stopping_; });
  }
}

}  // namespace karavel::phrasebook

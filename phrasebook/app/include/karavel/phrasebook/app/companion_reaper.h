#pragma once
// The companions the phrase book started (the options program, the dictionary), collected as soon
// as each ends, so that none stays behind as a defunct child of the phrase book.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "karavel/platform/process.h"

namespace karavel::phrasebook {

class CompanionReaper {
 public:
  CompanionReaper() = default;
  // Stops watching; a companion still running goes on running.
  ~CompanionReaper();
  CompanionReaper(const CompanionReaper&) = delete;
  CompanionReaper& operator=(const CompanionReaper&) = delete;

  // Watches a started companion until it ends.
  void Watch(const platform::Process& process);
  // The companions still watched (not yet seen to end).
  std::size_t watching();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<platform::Process> processes_;
  std::thread thread_;
};

}  // namespace karavel::phrasebook

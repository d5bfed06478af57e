#pragma once
// The programs one front end shows: the program it started and those started from it (each with
// a socket of its own, see automation.h). Requests go to the program whose dialog is in front
// (the device's foreground window) or to a newer one that shows a message box; when none is, to
// the newest that still runs. A program busy with another request (its user-interface thread in
// long work, such as waiting for another program's answer) is looked past: a box that another
// program shows meanwhile is in front, so a program that waits for its answer never hides it.
// A program whose driver lost its connection is looked past too. Requests may come from several
// threads; each waits only for the program it goes to.
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "karavel/ui/driver.h"

namespace karavel::ui {

class FrontProgram {
 public:
  FrontProgram(std::unique_ptr<Driver> first, std::filesystem::path deviceRoot);

  Driver& First() { return *programs_.front(); }
  // Sends one request to the program in front; its reply.
  Json Request(const Json& request);

 private:
  void AttachStarted();
  static bool Reachable(Driver& program);
  Driver& Front();
  // The screens of the running programs that are not busy, in the order they started.
  std::vector<std::pair<Driver*, Json>> IdleScreens();

  std::mutex mutex_;
  std::filesystem::path deviceRoot_;
  std::vector<std::unique_ptr<Driver>> programs_;
};

}  // namespace karavel::ui

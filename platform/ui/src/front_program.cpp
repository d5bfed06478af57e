#include "karavel/ui/front_program.h"

#include <chrono>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/window.h"

namespace karavel::ui {

FrontProgram::FrontProgram(std::unique_ptr<Driver> first, std::filesystem::path deviceRoot)
    : deviceRoot_(std::move(deviceRoot)) {
  programs_.push_back(std::move(first));
}

Json FrontProgram::Request(const Json& request) {
  // While the program in front is busy, which program is in front is asked again and again: a
  // box that another program shows meanwhile gets the request.
  const auto deadline = std::chrono::steady_clock::now() + Driver::kRequestTimeout;
  for (;;) {
    Driver* target = nullptr;
    {
      std::lock_guard lock(mutex_);
      AttachStarted();
      target = &Front();
    }
    // Outside the lock: a request that waits on a busy program holds up no other.
    if (std::chrono::steady_clock::now() > deadline) return target->Request(request);
    if (auto reply = target->TryRequest(request)) return *reply;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A program whose driver lost its connection (a request went unanswered: it was blocked longer
// than a request waits) can take nothing more: a request sent there would be lost.
bool FrontProgram::Reachable(Driver& program) { return program.running() && program.answering(); }

void FrontProgram::AttachStarted() {
  for (;;) {
    std::vector<int> known;
    for (const auto& p : programs_) known.push_back(p->pid());
    auto started = Driver::Attach(deviceRoot_, "", std::chrono::milliseconds(0), nullptr, known);
    if (!started) return;
    programs_.push_back(std::move(started));
  }
}

std::vector<std::pair<Driver*, Json>> FrontProgram::IdleScreens() {
  std::vector<std::pair<Driver*, Json>> screens;
  for (const auto& p : programs_) {
    if (!Reachable(*p)) continue;
    auto reply = p->TryRequest(Json(Json::Object{{"cmd", "screen"}}));
    if (reply && (*reply)["screen"].IsObject()) screens.emplace_back(p.get(), (*reply)["screen"]);
  }
  return screens;
}

Driver& FrontProgram::Front() {
  platform::WindowHandle front = 0;
  {
    const std::filesystem::path previous = platform::DeviceRoot();
    if (deviceRoot_ != previous) platform::SetDeviceRoot(deviceRoot_);
    front = platform::GetForegroundWindow();
    if (deviceRoot_ != previous) platform::SetDeviceRoot(previous);
  }
  // A message box comes up in front of every window, so a program newer than the one in front
  // that shows a box is in front (its box has no window of its own here); so is a box shown while
  // the program in front is busy.
  Driver* newest = nullptr;
  for (const auto& p : programs_) {
    if (Reachable(*p)) newest = p.get();
  }
  Driver* inFront = nullptr;
  Driver* withBox = nullptr;
  for (const auto& [program, screen] : IdleScreens()) {
    if (screen["top"]["kind"].AsString() == "messagebox") withBox = program;
    for (const auto& frame : screen["stack"].AsArray()) {
      if (front != 0 && frame["window"].AsInt() == static_cast<std::int64_t>(front)) {
        inFront = program;
        withBox = nullptr;  // only a newer program's box is in front of it
      }
    }
  }
  if (withBox) return *withBox;
  if (inFront) return *inFront;
  return newest ? *newest : *programs_.front();
}

}  // namespace karavel::ui

#include "karavel/ui/front_program.h"

#include "karavel/platform/device.h"
#include "karavel/platform/window.h"

namespace karavel::ui {

FrontProgram::FrontProgram(std::unique_ptr<Driver> first, std::filesystem::path deviceRoot)
    : deviceRoot_(std::move(deviceRoot)) {
  programs_.push_back(std::move(first));
}

Json FrontProgram::Request(const Json& request) {
  std::lock_guard lock(mutex_);
  AttachStarted();
  return Front().Request(request);
}

void FrontProgram::AttachStarted() {
  for (;;) {
    std::vector<int> known;
    for (const auto& p : programs_) known.push_back(p->pid());
    auto started = Driver::Attach(deviceRoot_, "", std::chrono::milliseconds(0), nullptr, known);
    if (!started) return;
    programs_.push_back(std::move(started));
  }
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
  // that shows a box is in front (its box has no window of its own here).
  Driver* newest = programs_.front().get();
  Driver* inFront = nullptr;
  for (const auto& p : programs_) {
    if (!p->running()) continue;
    newest = p.get();
    const Json screen = p->Screen();
    if (inFront && screen["top"]["kind"].AsString() == "messagebox") inFront = p.get();
    for (const auto& frame : screen["stack"].AsArray()) {
      if (front != 0 && frame["window"].AsInt() == static_cast<std::int64_t>(front)) inFront = p.get();
    }
  }
  return inFront ? *inFront : *newest;
}

}  // namespace karavel::ui

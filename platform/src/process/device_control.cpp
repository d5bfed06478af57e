/*
 * Answers the kernel I/O control call for one code, the reboot, by appending a line to a log in
 * the run folder; nothing is restarted. RecordedReboots counts the line ends in that log, so each
 * record must stay exactly one line.
 */
#include "karavel/platform/device_control.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "internal.h"
#include "karavel/platform/device.h"
#include "karavel/platform/last_error.h"

namespace karavel::platform {
namespace {

bool RecordReboot() {
  constexpr std::string_view kLine = "reboot\n";
  // Declared before `log`, so it is destroyed after it and the lock outlasts the write.
  const internal::UniqueFd lock = internal::LockFile(RunFolder() / ".reboots.lock", 5000);
  internal::UniqueFd log(::open((RunFolder() / "reboots.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  return lock.Valid() && log.Valid() &&
         ::write(log.Get(), kLine.data(), kLine.size()) == static_cast<ssize_t>(kLine.size());
}

}  // namespace

bool KernelIoControl(std::uint32_t code, const void* /*in*/, std::size_t /*inSize*/, void* /*out*/,
                     std::size_t /*outSize*/, std::size_t* returned) {
  if (returned != nullptr) *returned = 0;
  if (code != kIoctlHalReboot) {
    SetLastError(kErrorNotSupported);
    return false;
  }
  return RecordReboot();
}

int RecordedReboots() {
  // No log yet means no reboots, hence zero.
  const auto text = internal::ReadWholeFile(RunFolder() / "reboots.log");
  return text ? static_cast<int>(std::count(text->begin(), text->end(), '\n')) : 0;
}

}  // namespace karavel::platform

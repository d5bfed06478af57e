#pragma once
// The kernel's device I/O controls. The only one the programs use is the hardware reboot, which
// is recorded in the device's reboot log (run/reboots.log) instead of being performed.
#include <cstddef>
#include <cstdint>

namespace karavel::platform {

inline constexpr std::uint32_t kIoctlHalReboot = 0x0101003C;

// True when the control was carried out; an unknown code sets the last error (last_error.h) to
// kErrorNotSupported and answers false.
bool KernelIoControl(std::uint32_t code, const void* in, std::size_t inSize, void* out, std::size_t outSize,
                     std::size_t* returned);

// How many reboots this device root has been asked for.
int RecordedReboots();

}  // namespace karavel::platform

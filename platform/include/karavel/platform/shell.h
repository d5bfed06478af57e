#pragma once
// The shell's special folders, as device paths from device.conf (device.h).
#include <optional>
#include <string>

namespace karavel::platform {

// Special folder numbers as the shell takes them.
inline constexpr int kCsidlPrograms = 2;    // Start menu\Programs
inline constexpr int kCsidlStartMenu = 11;  // Start menu

// The folder's device path, without a trailing backslash; nullopt for a number this device does
// not have.
std::optional<std::u16string> SpecialFolderPath(int folder);

}  // namespace karavel::platform

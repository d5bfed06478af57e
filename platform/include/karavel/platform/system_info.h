#pragma once
// System information of the device, from device.conf (see device.h): screen metrics, pixels per
// inch, platform type, OEM text and OS version.
#include <optional>
#include <string>

namespace karavel::platform {

// Metric numbers as the device's system-metrics query takes them.
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCyMenu = 15;

// The metric's value; 0 for a number this device does not report.
int GetSystemMetrics(int index);
int LogicalPixelsPerInch();
// "PocketPC" or "SmartPhone" (the platform-type parameter), and the OEM information text.
std::u16string PlatformType();
std::u16string OemInfo();

struct OsVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
};
OsVersion GetOsVersion();
// The SmartPhone edition: OS 5.2 with the platform type "SmartPhone" (compared over 64 characters).
bool IsSmartPhoneEdition();

// The system's text for an error number (the registry's and the file operations' results), as
// error reports show it; "Unknown error n." for numbers it has no text for.
std::u16string SystemErrorText(unsigned error);

// A rotated screen: this process sees these sides instead of device.conf's; nullopt undoes it.
struct ScreenSize {
  int width = 0;
  int height = 0;
};
void OverrideScreenSize(std::optional<ScreenSize> size);

}  // namespace karavel::platform

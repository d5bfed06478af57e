/*
 * Answers questions about the device's screen, bars, version and names from the current device
 * configuration, and turns error numbers into text. Device values are fetched anew on each call,
 * so a changed configuration shows at once. The one shared value is a screen size set by override,
 * which goes before the configured width and height and is guarded by a mutex.
 */
#include "karavel/platform/system_info.h"

#include <mutex>
#include <string>
#include <utility>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"

namespace karavel::platform {
namespace {
std::mutex g_mutex;
std::optional<ScreenSize> g_screen;

// The lock ends before the configuration is fetched, so it covers g_screen alone.
ScreenSize Screen() {
  {
    std::lock_guard lock(g_mutex);
    if (g_screen) return *g_screen;
  }
  const DeviceConfig config = CurrentDeviceConfig();
  return ScreenSize{config.screenWidth, config.screenHeight};
}
}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case kSmCxScreen: return Screen().width;
    case kSmCyScreen: return Screen().height;
    case kSmCyCaption: return CurrentDeviceConfig().captionHeight;
    case kSmCyMenu: return CurrentDeviceConfig().menuBarHeight;
    // An index not listed gives 0, which a caller cannot tell from a configured 0.
    default: return 0;
  }
}

int LogicalPixelsPerInch() { return CurrentDeviceConfig().dpi; }
std::u16string PlatformType() { return Utf8ToUtf16(CurrentDeviceConfig().platformType); }
std::u16string OemInfo() { return Utf8ToUtf16(CurrentDeviceConfig().oemInfo); }

OsVersion GetOsVersion() {
  const DeviceConfig config = CurrentDeviceConfig();
  return OsVersion{config.osMajor, config.osMinor, config.osBuild};
}

// All three must match: version 5.2 with another platform type gives false.
bool IsSmartPhoneEdition() {
  const OsVersion version = GetOsVersion();
  return version.major == 5 && version.minor == 2 && PlatformType().substr(0, 64) == u"SmartPhone";
}

std::u16string SystemErrorText(unsigned error) {
  static const std::pair<unsigned, const char16_t*> kTexts[] = {
      {0, u"The operation completed."},
      {2, u"The file cannot be found."},
      {3, u"The path cannot be found."},
      {4, u"The file cannot be opened."},
      {5, u"Access is refused."},
      {6, u"The handle is not valid."},
      {8, u"There is not enough memory for this operation."},
      {13, u"The data is not valid."},
      {19, u"The media is write protected."},
      {32, u"The file is in use by another program."},
      {50, u"The request is not supported."},
      {112, u"There is not enough space on the disk."},
      {87, u"A parameter is not valid."},
      {183, u"The object already exists."},
      {234, u"More data is available than the buffer holds."},
      {1009, u"The registry is damaged."},
      {1018, u"The registry key has been deleted."},
      {1460, u"The operation timed out."},
      {1630, u"The data is of an unsupported type."},
  };
  // The search is linear, so the table needs no sorted order; 7 is not in it and gives "Unknown
  // error 7.".
  for (const auto& [number, text] : kTexts) {
    if (number == error) return text;
  }
  return u"Unknown error " + Utf8ToUtf16(std::to_string(error)) + u".";
}

// nullopt drops the override, and the configured size counts again.
void OverrideScreenSize(std::optional<ScreenSize> size) {
  std::lock_guard lock(g_mutex);
  g_screen = size;
}

}  // namespace karavel::platform

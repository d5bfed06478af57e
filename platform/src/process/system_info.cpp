#include "karavel/platform/system_info.h"

#include <mutex>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"

namespace karavel::platform {
namespace {
std::mutex g_mutex;
std::optional<ScreenSize> g_screen;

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

void OverrideScreenSize(std::optional<ScreenSize> size) {
  std::lock_guard lock(g_mutex);
  g_screen = size;
}

}  // namespace karavel::platform

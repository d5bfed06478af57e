#include "karavel/phrasebook/app/screen.h"

#include <algorithm>

#include "karavel/platform/device.h"

namespace karavel::phrasebook {

bool IsLandscape(const ui::ScreenMetrics& screen) { return screen.height < screen.width; }

bool IsWideScreen(const ui::ScreenMetrics& screen) {
  if (screen.height == 0) return false;
  const float ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  return ratio == 0.6f || ratio == 1.6666666f;
}

bool IsVgaScreen(const ui::ScreenMetrics& screen) {
  return static_cast<float>(std::min(screen.width, screen.height)) >= 480.0f;
}

ui::ScreenMetrics DeviceScreen() {
  const platform::DeviceConfig config = platform::CurrentDeviceConfig();
  ui::ScreenMetrics m;
  m.width = config.screenWidth;
  m.height = config.screenHeight;
  m.captionHeight = config.captionHeight;
  m.menuBarHeight = config.menuBarHeight;
  m.dpiX = m.dpiY = config.dpi;
  return m;
}

}  // namespace karavel::phrasebook

/*
 * Answers two special folder numbers from the current device configuration as UTF-16 text and
 * gives nullopt for other numbers.
 */
#include "karavel/platform/shell.h"

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"

namespace karavel::platform {

std::optional<std::u16string> SpecialFolderPath(int folder) {
  const DeviceConfig config = CurrentDeviceConfig();
  if (folder == kCsidlPrograms) return Utf8ToUtf16(config.programsFolder);
  if (folder == kCsidlStartMenu) return Utf8ToUtf16(config.startMenuFolder);
  return std::nullopt;
}

}  // namespace karavel::platform

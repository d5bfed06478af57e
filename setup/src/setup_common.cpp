/*
 * Gives the setup hooks their reboot request, their two message boxes and the search for a storage
 * card, each a thin layer over the platform calls that keeps no state of its own.
 */
#include "setup_common.h"

#include "karavel/platform/device_control.h"
#include "karavel/platform/files.h"
#include "karavel/platform/last_error.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/system_info.h"
#include "setup_texts.h"

namespace karavel::setup {

void RebootDevice() { platform::KernelIoControl(platform::kIoctlHalReboot, nullptr, 0, nullptr, 0, nullptr); }

void ShowLastError(platform::WindowHandle parent) {
  // The error code is read here, so callers must make no other platform call between the failure
  // and this one.
  platform::MessageBox(parent, platform::SystemErrorText(platform::GetLastError()), kErrorCaption,
                       platform::kMbOk | platform::kMbIconInformation);
}

void ShowSetupBox(platform::WindowHandle parent, std::u16string_view text) {
  platform::MessageBox(parent, text, kCaption, platform::kMbOk | platform::kMbIconExclamation);
}

std::optional<std::u16string> FirstCardHolding(std::u16string_view relative) {
  const auto entries = platform::ListFolder(u"\\*");
  if (!entries) return std::nullopt;
  constexpr std::uint32_t kCard = platform::kAttributeDirectory | platform::kAttributeTemporary;
  for (const auto& entry : *entries) {
    // Both bits must be set: an ordinary root folder such as \Windows lacks the temporary one and
    // is skipped.
    if ((entry.attributes & kCard) != kCard) continue;
    if (platform::FileExists(u"\\" + entry.name + std::u16string(relative))) return entry.name;
  }
  return std::nullopt;
}

}  // namespace karavel::setup

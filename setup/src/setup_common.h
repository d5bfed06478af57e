#pragma once
// What the install and uninstall hooks share: the reboot, the error box and the storage-card
// search.
#include <optional>
#include <string>
#include <string_view>

#include "karavel/platform/window.h"

namespace karavel::setup {

// Asks the kernel for a hardware reboot (recorded by the platform, not performed).
void RebootDevice();
// The system's text for the last error in a box captioned "Error".
void ShowLastError(platform::WindowHandle parent);
// The setup hooks' own box: their caption, OK and the exclamation icon.
void ShowSetupBox(platform::WindowHandle parent, std::u16string_view text);

// The name of the first storage card (root entry with the directory and temporary attributes)
// under which `relative` ("\Quilmera\Karavel\Pekkarodic") exists.
std::optional<std::u16string> FirstCardHolding(std::u16string_view relative);

}  // namespace karavel::setup

// Until the platform's window layer is in the build: dialogs have no windows and no messages
// arrive from other programs.
#include "karavel/ui/platform_link.h"

namespace karavel::ui {

void AttachPlatformMessages(UiThread&) {}
void AddPlatformCommands(AutomationServer&) {}
std::uint32_t WindowOf(const Dialog& dialog) { return dialog.window; }
std::uint32_t FindDialogWindow(std::u16string_view) { return 0; }
void SendClose(std::uint32_t) {}

}  // namespace karavel::ui

#pragma once
// Joins the dialog loops to the platform's windows and messages: while a dialog loop runs, the
// messages sent or posted to the UI thread's windows are served, timers fire, and every modal
// dialog is a top-level window of class "Dialog" titled with its caption, so that other programs
// find it and send to it.
#include <cstdint>
#include <string_view>

#include "karavel/ui/automation.h"
#include "karavel/ui/dialog.h"

namespace karavel::ui {

void AttachPlatformMessages(UiThread& ui);
// Automation commands that act on the platform: "advance" {ms} moves the message clock on, when
// the program runs on a manual clock (KARAVEL_MANUAL_CLOCK=1, set by a driver that steps time).
void AddPlatformCommands(AutomationServer& server);

// The window of a running dialog (0 when it has none).
std::uint32_t WindowOf(const Dialog& dialog);
// A top-level window of class "Dialog" with the title, or 0.
std::uint32_t FindDialogWindow(std::u16string_view title);
// Sends WM_CLOSE to a window (of this program or another); nothing happens when it is gone.
void SendClose(std::uint32_t window);

}  // namespace karavel::ui

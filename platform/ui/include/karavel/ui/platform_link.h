#pragma once
// Joins the dialog loops to the platform's windows and messages: while a dialog loop runs, the
// messages sent or posted to the UI thread's windows are served, timers fire, and every modal
// dialog is a top-level window of class "Dialog" titled with its caption, so that other programs
// find it and send to it; it comes to the front when it opens. Message boxes and beeps of the program go onto the modal stack, where
// the front end shows and answers them; the screen metrics follow the device's, also when rotated.
#include <cstdint>
#include <functional>
#include <string_view>

#include "karavel/ui/automation.h"
#include "karavel/ui/dialog.h"

namespace karavel::ui {

void AttachPlatformMessages(UiThread& ui);
// Only the dialogs' part of it: each running modal dialog is such a window (tests that answer
// boxes themselves use it alone).
void GiveDialogsWindows(UiThread& ui);
// A program's main after InitProcess: its UI thread on the device's screen, joined to the
// platform's messages and to the front end the environment names (automation.h); runs `body` and
// gives its exit code, or 2 when the front end's socket cannot be opened.
int RunProgram(const char* name, const std::function<int(UiThread&)>& body);
// The device's screen metrics (device.conf, and a rotation of this process).
ScreenMetrics DeviceMetrics();
// Automation commands that act on the platform: "rotate" turns the screen (the platform's metrics
// and the dialogs); "advance" {ms} moves the message clock on, when the program runs on a manual
// clock (KARAVEL_MANUAL_CLOCK=1, set by a driver that steps time).
void AddPlatformCommands(AutomationServer& server, UiThread& ui);

// The window of a running dialog (0 when it has none).
std::uint32_t WindowOf(const Dialog& dialog);
// A top-level window of class "Dialog" with the title, or 0.
std::uint32_t FindDialogWindow(std::u16string_view title);
// Sends WM_CLOSE to a window (of this program or another); nothing happens when it is gone.
void SendClose(std::uint32_t window);

}  // namespace karavel::ui

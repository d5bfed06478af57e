#pragma once
// libvoltrim.so, the power-status notifier. A program hands it a window and a message number; a
// thread of the library then watches the device's power notifications and posts that message
// (wParam 0, lParam 0) to the window whenever the device goes into suspend.
//   StartRecieveMsg  starts the watch; TRUE when its thread was created
//   ReleaseRes       asks the watch to end; it does so after the next power notification
// The library uses the platform of the program that loads it, so that program exports its
// platform functions (ENABLE_EXPORTS): posts, boxes and power notifications are then the program's.
#include "karavel/platform/window.h"

extern "C" {
int StartRecieveMsg(karavel::platform::WindowHandle window, unsigned message);
int ReleaseRes();
}

namespace karavel::power {
using StartRecieveMsgFunction = decltype(&StartRecieveMsg);
using ReleaseResFunction = decltype(&ReleaseRes);
}  // namespace karavel::power

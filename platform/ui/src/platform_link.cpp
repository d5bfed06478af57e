#include "karavel/ui/platform_link.h"

#include <cstdlib>
#include <memory>

#include "karavel/platform/window.h"

namespace karavel::ui {

namespace {

// Serves what waits in the thread's queue; true when anything was served.
bool ServeMessages() {
  bool served = false;
  platform::Message m;
  while (platform::PeekMessage(m)) {
    served = true;
    if (m.message != platform::kWmQuit) platform::DispatchMessage(m);
  }
  return served;
}

}  // namespace

void AttachPlatformMessages(UiThread& ui) {
  platform::SetQueueWakeHook([&ui] { ui.Post([] { ServeMessages(); }); });
  ui.AddIdleHook([] { return ServeMessages(); });
  ui.SetWaitLimit([]() -> std::optional<std::chrono::milliseconds> {
    auto next = platform::TimeToNextTimer();
    if (!next) return std::nullopt;
    return std::chrono::milliseconds(std::max<std::int64_t>(*next, 1));
  });
  ui.SetDialogHook([](Dialog& dialog, bool started) {
    if (!started) {
      if (dialog.window) platform::DestroyWindow(dialog.window);
      dialog.window = 0;
      return;
    }
    platform::WindowSpec spec;
    spec.className = dialog.windowClass();
    spec.title = dialog.caption();
    spec.visible = true;
    spec.proc = [&dialog](platform::WindowHandle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      return dialog.WindowProc(message, wParam, lParam);
    };
    dialog.window = platform::CreateWindow(spec);
  });
}

void AddPlatformCommands(AutomationServer& server) {
  const char* manual = std::getenv("KARAVEL_MANUAL_CLOCK");
  if (!manual || std::string_view(manual) != "1") return;
  auto clock = std::make_shared<platform::ManualClock>();
  platform::SetClock(clock);
  server.AddCommand("advance", [clock](const Json& request) {
    clock->Advance(request["ms"].AsInt());
    return Json(Json::Object{});
  });
}

std::uint32_t WindowOf(const Dialog& dialog) { return dialog.window; }

std::uint32_t FindDialogWindow(std::u16string_view title) { return platform::FindWindow(u"Dialog", title); }

void SendClose(std::uint32_t window) { platform::SendMessage(window, platform::kWmClose); }

}  // namespace karavel::ui

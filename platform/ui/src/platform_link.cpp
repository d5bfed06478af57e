#include "karavel/ui/platform_link.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "karavel/platform/message_box.h"
#include "karavel/platform/system_info.h"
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

// Boxes of the program become message boxes on the modal stack; a box asked for on another
// thread is shown by the UI thread while the asking thread waits.
class ModalStackResponder : public platform::MessageBoxResponder {
 public:
  explicit ModalStackResponder(UiThread& ui) : ui_(ui), uiThread_(std::this_thread::get_id()) {}

  int Answer(const platform::MessageBoxRequest& box) override {
    const auto buttons = static_cast<BoxButtons>(box.type & 0x0F);
    const auto icon = static_cast<BoxIcon>(box.type & 0xF0);
    if (std::this_thread::get_id() == uiThread_) return ui_.MessageBox(box.text, box.caption, buttons, icon);
    auto answer = std::make_shared<std::promise<int>>();
    auto result = answer->get_future();
    ui_.Post([this, box, buttons, icon, answer] { answer->set_value(ui_.MessageBox(box.text, box.caption, buttons, icon)); });
    return result.get();
  }
  void Beep(unsigned type) override {
    const auto icon = static_cast<BoxIcon>(type & 0xF0);
    if (std::this_thread::get_id() == uiThread_) ui_.beeps.push_back(icon);
    else ui_.Post([this, icon] { ui_.beeps.push_back(icon); });
  }

 private:
  UiThread& ui_;
  std::thread::id uiThread_;
};

}  // namespace

void AttachPlatformMessages(UiThread& ui) {
  platform::SetQueueWakeHook([&ui] { ui.Post([] { ServeMessages(); }); });
  platform::SetMessageBoxResponder(std::make_shared<ModalStackResponder>(ui));
  ui.AddIdleHook([] { return ServeMessages(); });
  ui.SetWaitLimit([]() -> std::optional<std::chrono::milliseconds> {
    auto next = platform::TimeToNextTimer();
    if (!next) return std::nullopt;
    return std::chrono::milliseconds(std::max<std::int64_t>(*next, 1));
  });
  GiveDialogsWindows(ui);
}

void GiveDialogsWindows(UiThread& ui) {
  ui.SetDialogHook([](Dialog& dialog, bool started) {
    if (!started) {
      if (dialog.window) platform::DestroyWindow(dialog.window);
      dialog.window = 0;
      return;
    }
    platform::WindowOptions options;
    options.className = dialog.windowClass();
    options.title = dialog.caption();
    options.visible = true;
    options.proc = [&dialog](platform::WindowHandle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      return dialog.WindowProc(message, wParam, lParam);
    };
    dialog.window = platform::CreateWindow(options);
    // A dialog that opens comes to the front, over the programs started before it.
    platform::SetForegroundWindow(dialog.window);
  });
}

int RunProgram(const char* name, const std::function<int(UiThread&)>& body) {
  UiThread thread;
  thread.metrics() = DeviceMetrics();
  // Input comes from a front end and from other programs' messages: an idle loop waits.
  thread.SetExternalInput(true);
  AttachPlatformMessages(thread);
  auto automation = AutomationServer::FromEnvironment(thread);
  if (automation && !automation->listening()) {
    std::fprintf(stderr, "%s: cannot open the automation socket\n", name);
    return 2;
  }
  if (automation) {
    AddPlatformCommands(*automation, thread);
  } else {
    std::fprintf(stderr, "%s: no front end is attached; start it through karavel-bridge to use it\n", name);
  }
  return body(thread);
}

ScreenMetrics DeviceMetrics() {
  ScreenMetrics m;
  m.width = platform::GetSystemMetrics(platform::kSmCxScreen);
  m.height = platform::GetSystemMetrics(platform::kSmCyScreen);
  m.captionHeight = platform::GetSystemMetrics(platform::kSmCyCaption);
  m.menuBarHeight = platform::GetSystemMetrics(platform::kSmCyMenu);
  m.dpiX = m.dpiY = platform::LogicalPixelsPerInch();
  return m;
}

void AddPlatformCommands(AutomationServer& server, UiThread& ui) {
  server.AddCommand("rotate", [&ui](const Json&) {
    const ScreenMetrics& now = ui.metrics();
    platform::OverrideScreenSize(platform::ScreenSize{now.height, now.width});
    ui.Rotate();
    return Json(Json::Object{});
  });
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

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "karavel/companions/speech_client.h"
#include "karavel/platform/files.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"

namespace karavel::companions::testing {

// A speech server in the test's own process, started through the launcher of "Sprakel.exe": it
// opens its window (unless told not to) and keeps the request file's bytes at each UM_SPEAK.
class FakeServer {
 public:
  explicit FakeServer(bool opensWindow = true) : opensWindow_(opensWindow) {
    platform::SetLauncher(u"Sprakel.exe", [this](std::u16string_view commandLine) {
      commandLines.emplace_back(commandLine);
      if (opensWindow_) Open();
      return std::optional<platform::Process>(platform::Process());
    });
  }
  ~FakeServer() {
    platform::SetLauncher(u"Sprakel.exe", {});
    if (platform::IsWindow(window)) platform::DestroyWindow(window);
  }
  void Open() {
    platform::WindowOptions options;
    options.className = options.title = std::u16string(kSpeechWindowName);
    options.proc = [this](platform::WindowHandle w, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      if (message == kUmSpeak) requests.push_back(platform::ReadFileBytes(std::u16string(requestFile)).value_or("(none)"));
      if (message == kUmSpeakCancel) ++cancels;
      if (message == platform::kWmClose) ++closes;
      return platform::DefWindowProc(w, message, wParam, lParam);
    };
    window = platform::CreateWindow(options);
  }

  std::u16string requestFile;
  std::vector<std::u16string> commandLines;
  std::vector<std::string> requests;
  int cancels = 0, closes = 0;
  platform::WindowHandle window = 0;

 private:
  bool opensWindow_;
};

}  // namespace karavel::companions::testing

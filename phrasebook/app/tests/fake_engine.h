#pragma once
// A translation engine in the test's own process, started through the launcher of "Tolvane.exe":
// it answers through the same mappings and messages as the real engine (the request mapping, the
// reply mapping, UM_TRANSLATE and UM_TRANSLATION_READY to the window on its command line), after a
// scripted start delay, with a scripted reply and wParam. Its delay runs on the platform's clock.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "karavel/platform/named_objects.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"
#include "karavel/tolvane/protocol.h"

namespace karavel::phrasebook::testing {

class FakeEngine {
 public:
  struct Script {
    unsigned startDelayMs = 0;
    std::u16string reply = u"热牛奶\tRè niúnǎi";
    std::uintptr_t wParam = 0;
  };

  explicit FakeEngine(Script script) : script_(std::move(script)) {
    platform::SetLauncher(u"Tolvane.exe", [this](std::u16string_view commandLine) { return Launch(commandLine); });
  }
  ~FakeEngine() {
    platform::SetLauncher(u"Tolvane.exe", {});
    for (platform::WindowHandle w : {window, starter_}) {
      if (w != 0) platform::DestroyWindow(w);
    }
  }

  std::vector<std::u16string> commandLines;  // one per start
  std::vector<std::u16string> requests;      // each text it translated
  int translateMessages = 0;                 // UM_TRANSLATE received, with wParam 1 and lParam 0
  int otherTranslateMessages = 0;            // UM_TRANSLATE with anything else
  int closes = 0;
  platform::WindowHandle window = 0;         // while it runs

 private:
  std::optional<platform::Process> Launch(std::u16string_view commandLine) {
    commandLines.emplace_back(commandLine);
    caller_ = tolvane::ParseHandleArgument(commandLine).callerWindow;
    if (script_.startDelayMs == 0) {
      Open();
    } else {
      platform::WindowOptions options;
      options.className = options.title = u"FAKE_ENGINE_STARTING";
      options.proc = [this](platform::WindowHandle w, unsigned message, std::uintptr_t, std::intptr_t) {
        if (message == platform::kWmTimer) {
          platform::KillTimer(w, 1);
          Open();
        }
        return std::intptr_t{0};
      };
      starter_ = platform::CreateWindow(options);
      platform::SetTimer(starter_, 1, script_.startDelayMs);
    }
    return platform::Process();  // a fake has no process id
  }

  // Its window appears, and the request waiting in the mapping is answered, as at a real start.
  void Open() {
    platform::WindowOptions options;
    options.className = options.title = std::u16string(tolvane::kEngineWindowName);
    options.proc = [this](platform::WindowHandle w, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
      if (message == tolvane::kUmTranslate) {
        ++(wParam == tolvane::kTranslateRequest && lParam == 0 ? translateMessages : otherTranslateMessages);
        Translate();
      } else if (message == platform::kWmClose) {
        ++closes;
        platform::DestroyWindow(w);
        window = 0;
      }
      return std::intptr_t{0};
    };
    window = platform::CreateWindow(options);
    replyMapping_ = platform::FileMapping::Create(tolvane::kReplyMappingName, tolvane::kMappingBytes);
    Translate();
  }

  void Translate() {
    std::optional<platform::FileMapping> request = platform::FileMapping::Open(tolvane::kRequestMappingName);
    if (!request || !replyMapping_) return;
    platform::MappedView in = request->MapView(false);
    requests.push_back(tolvane::ReadMappedText(in.data(), in.size(), tolvane::kRequestLimit));
    platform::MappedView out = replyMapping_->MapView(true);
    tolvane::WriteMappedText(out.data(), out.size(), script_.reply, tolvane::kReplyLimit);
    platform::SendMessage(caller_, tolvane::kUmTranslationReady, script_.wParam, 0);
  }

  Script script_;
  platform::WindowHandle caller_ = 0;
  platform::WindowHandle starter_ = 0;
  std::optional<platform::FileMapping> replyMapping_;
};

}  // namespace karavel::phrasebook::testing

/*
 * Serves translation requests through a window message and two named shared mappings. Start-up
 * makes the reply mapping, then the window, then the engine, and serves the request already
 * waiting before the message loop runs. A kUmTranslate message makes the process copy the text out
 * of the request mapping, have TranslationEngine translate it, write the answer into the reply
 * mapping and only then message the caller's window. The mapped views are kept between requests,
 * and closing the window shuts the engine down before the loop is told to quit.
 */
#include "karavel/tolvane/engine_process.h"

#include <optional>

#include "karavel/platform/message_box.h"
#include "karavel/platform/named_objects.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/window.h"
#include "karavel/tolvane/protocol.h"

namespace karavel::tolvane {
namespace {

using platform::MessageBox;
using platform::WindowHandle;

constexpr std::u16string_view kCaption = u"翻訳";
constexpr std::u16string_view kSettingsKey = u"SOFTWARE\\Quilmera\\Karavel";
constexpr std::u16string_view kFanTiValue = u"IsFanTi";
constexpr unsigned kIdOk = 1;

class EngineProcess {
 public:
  explicit EngineProcess(PipelineStages stages) : stages_(std::move(stages)) {}

  // A reply mapping that cannot be made is reported but does not stop start-up; WriteReply then
  // returns false for each request. A failed InitEngineInstance ends the process without entering
  // the loop.
  int Run() {
    bool existed = false;
    replyMapping_ = platform::FileMapping::Create(kReplyMappingName, kMappingBytes, &existed);
    if (!replyMapping_) MessageBox(0, u"翻訳できない", platform::ProgramTitle(), platform::kMbOk);
    if (!InitEngineInstance()) return 0;
    return platform::RunMessageLoop();
  }

 private:
  bool InitEngineInstance() {
    // String resource 1 names the window, with kEngineWindowName as the fallback, and the name is
    // cut to kWindowNameLimit units.
    std::u16string name = platform::LoadStringResource(1).value_or(std::u16string(kEngineWindowName));
    name.resize(std::min(name.size(), kWindowNameLimit));
    // The lambda holds a bare `this`, so the EngineProcess must outlive the window's messages. The
    // temporary in RunEngineProcess does, as it lives until Run returns.
    const auto proc = [this](WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
      return WindowProc(w, m, wp, lp);
    };
    // The window comes before the engine so that a second process stops here, before it loads
    // tables and dictionaries. Messages can therefore arrive while engine_ is still null, which is
    // why WindowProc and ServeRequest test it.
    window_ = platform::CreateSoleServerWindow(name, proc);
    if (window_ == 0) return false;  // one engine at a time

    const std::u16string commandLine = platform::CommandLine();
    EngineSettings settings;
    settings.engineFolder = platform::OwnFolder();
    settings.fanTi = ReadFanTi();
    // "1" and "2" carry no folder and no caller, so the default folder stays and callerWindow_
    // remains 0. Other text is split by ParseHandleArgument; without a marker it yields no folder,
    // and the engine's constructor turns an empty folder into a single backslash.
    if (commandLine != u"1" && commandLine != u"2") {
      const HandleArgument argument = ParseHandleArgument(commandLine);
      settings.dataDirectory = argument.dataDirectory;
      callerWindow_ = argument.callerWindow;
    }
    engine_ = std::make_unique<TranslationEngine>(std::move(settings), stages_);
    if (!engine_->InitTranslationEngine()) return false;

    if (commandLine.empty()) {
      MessageBox(0, u"InitInstance失敗１", kCaption, platform::kMbOk);
      // The close message shuts the engine down and posts the quit. Returning true still lets Run
      // enter the loop, which is where the quit is received.
      platform::SendMessage(window_, platform::kWmClose);
      platform::ShowWindow(window_, false);
      return true;
    }
    // The text the caller wrote before starting the engine is served now, before the loop runs.
    platform::SendMessage(window_, kUmTranslate, commandLine == u"2" ? 2 : kTranslateRequest);
    platform::ShowWindow(window_, false);
    return true;
  }

  // IsFanTi, read once; a missing key is created with the value 0.
  static bool ReadFanTi() {
    platform::RegistryKey key;
    // Stays 0, and so reads as false, when the key can be neither opened nor created.
    std::uint32_t fanTi = 0;
    if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kSettingsKey, key) == platform::kRegOk) {
      key.QueryDword(kFanTiValue, fanTi);
      key.Close();
    } else if (platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kSettingsKey, key) == platform::kRegOk) {
      key.SetDword(kFanTiValue, 0);
      key.Close();
    }
    return fanTi != 0;
  }

  std::intptr_t WindowProc(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
      case kUmTranslate:
        // With another wParam, as when the command line is "2", only a box is shown: nothing is
        // translated and the caller gets no message.
        if (wParam == kTranslateRequest) {
          ServeRequest();
        } else {
          MessageBox(0, u"変換", kCaption, platform::kMbOk);
        }
        return 0;
      case platform::kWmCommand:
        // The low 16 bits of wParam hold the command id and the high bits the notification code,
        // so 0x00010001 still counts as id 1.
        if ((wParam & 0xFFFF) == kIdOk) {
          platform::SendMessage(window_, platform::kWmClose);
          return 0;
        }
        break;
      case platform::kWmClose:
        // Shutdown comes before the quit so that a request arriving in between is refused by
        // ServeRequest. It may be called again, by the engine's destructor for one, because later
        // calls return at once.
        if (engine_) engine_->Shutdown();
        platform::PostQuitMessage(0);
        return 0;
      case platform::kWmDestroy:
        platform::PostQuitMessage(0);
        return 0;
      default:
        break;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
  }

  // The request mapping's view is kept from the first request on (it holds the mapping open): a
  // request then costs no system call to reach its text.
  std::u16string ReadRequestText() {
    // A failed attempt stores nothing, so the next request tries again. The empty text returned
    // then still goes through ServeRequest like a request of no characters.
    if (!requestView_ || !*requestView_) {
      std::optional<platform::FileMapping> mapping = platform::FileMapping::Create(kRequestMappingName, kMappingBytes);
      if (!mapping) {
        MessageBox(0, u"ファイルマッピングのオープン失敗", platform::ProgramTitle(), platform::kMbOk);
        return {};
      }
      platform::MappedView view = mapping->MapView(false);
      if (!view) {
        MessageBox(0, u"MapViewOfFile失敗", platform::ProgramTitle(), platform::kMbOk);
        return {};
      }
      requestView_ = std::move(view);  // the view holds the mapping open
    }
    return ReadMappedText(requestView_->data(), requestView_->size(), kRequestLimit);
  }

  void ServeRequest() {
    // A request that comes while the engine shuts down finds nothing to run on: refused.
    if (!engine_ || engine_->ShutDown()) return;
    // The text is a copy, so later changes to the mapping do not reach a translation that is under
    // way.
    const std::u16string request = ReadRequestText();
    std::u16string chinese;
    std::u16string pinyin;
    // A request the engine cannot translate is answered with an empty text, without the TAB.
    const bool translated = engine_->TranslateRequest(request, chinese, pinyin);
    // ComposeReply puts in a TAB even when both halves are empty, so a successful but blank
    // translation differs from the empty text that means failure.
    const std::u16string reply = translated ? ComposeReply(chinese, pinyin) : std::u16string();
    if (!WriteReply(reply)) {
      MessageBox(0, u"メモリアクセス失敗", platform::ProgramTitle(), platform::kMbOk);
      return;
    }
    // Sent last, because the caller may read the mapping as soon as this arrives.
    platform::SendMessage(callerWindow_, kUmTranslationReady, 0, 0);
  }

  bool WriteReply(std::u16string_view reply) {
    if (!replyMapping_) return false;
    // The view is made at the first reply and reused; if mapping fails, the next reply tries
    // again.
    if (!replyView_ || !*replyView_) replyView_ = replyMapping_->MapView(true);
    if (!*replyView_) return false;
    WriteMappedText(replyView_->data(), replyView_->size(), reply, kReplyLimit);
    return true;
  }

  PipelineStages stages_;
  std::optional<platform::FileMapping> replyMapping_;
  // Optional: an empty MappedView cannot be made where its hold is an incomplete type.
  std::optional<platform::MappedView> replyView_;
  std::optional<platform::MappedView> requestView_;
  std::unique_ptr<TranslationEngine> engine_;
  WindowHandle window_ = 0;
  // Set once from the command line, and 0 when that names no caller.
  WindowHandle callerWindow_ = 0;
};

}  // namespace

int RunEngineProcess(PipelineStages stages) { return EngineProcess(std::move(stages)).Run(); }

}  // namespace karavel::tolvane

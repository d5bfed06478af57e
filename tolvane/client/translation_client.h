#pragma once
// The caller's side of the translation protocol, for the shell and for tests: writes the request
// into "Tolvane_Jc", finds the engine window (or starts tolvane with "<data directory>/HANDLE=<own
// window>"), and waits for UM_TRANSLATION_READY and the reply in "Tolvane_Res".
#include <optional>
#include <string>
#include <string_view>

#include "karavel/platform/named_objects.h"
#include "karavel/platform/process.h"
#include "karavel/platform/window.h"
#include "karavel/tolvane/caller_turn.h"
#include "karavel/tolvane/protocol.h"

namespace karavel::translate {

inline constexpr int kReplyTimeoutMs = 8000;

enum class ClientStatus {
  Replied,         // the reply is in `reply`
  NoMapping,       // the request mapping could not be made
  NotStarted,      // no engine ran and tolvane could not be started
  EngineEnded,     // the engine started for the request ended without replying
  TimedOut,        // no reply within the time limit
  BadReply,        // the reply held no TAB
  Busy,            // another caller kept the engine for the whole time limit
  EngineGone,      // the running engine ended (or its window went) before it replied
  Refused,         // the engine could not translate (its data is missing or damaged)
};
const char* StatusText(ClientStatus status);
// The warning for a text the engine did not read whole.
std::string CutWarning();

struct ClientResult {
  ClientStatus status = ClientStatus::TimedOut;
  tolvane::Reply reply;
  bool startedEngine = false;  // the request started a new engine
  bool cut = false;            // the engine read only the first kRequestLimit units of the text
  int exitCode = 0;            // of an engine that ended (EngineEnded)
};

// The product's engine data folder on the first storage card of the device.
std::u16string DefaultDataDirectory();

class TranslationClient {
 public:
  TranslationClient();
  ~TranslationClient();
  TranslationClient(const TranslationClient&) = delete;
  TranslationClient& operator=(const TranslationClient&) = delete;

  platform::WindowHandle Window() const { return window_; }
  // Sends one request and waits for its reply, in turn with every other caller of the engine: the
  // turn is awaited for at most the time limit, then the reply for at most the time limit again.
  ClientResult Translate(std::u16string_view text, std::u16string_view dataDirectory,
                         int timeoutMs = kReplyTimeoutMs);
  // Asks a running engine to close; false when none runs.
  bool CloseEngine();
  // The engine this client started last, if any.
  const std::optional<platform::Process>& StartedEngine() const { return started_; }

 private:
  bool WriteRequest(std::u16string_view text);
  ClientResult Ask(std::u16string_view text, std::u16string_view dataDirectory, int timeoutMs);
  ClientResult AskRunningEngine(platform::WindowHandle engine, int timeoutMs);
  ClientResult StartEngineAndWait(std::u16string_view dataDirectory, int timeoutMs);
  ClientResult Result(ClientResult result) const;
  void WaitUntilGone(platform::WindowHandle engine);
  // Serves the messages that wait for this client's window.
  void ServeMessages();
  platform::MappedView* ReplyView();
  void ReadReply();
  // Empties the reply mapping, so an old reply is never taken for a new one.
  void ClearReply();
  std::intptr_t Handle(platform::WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  platform::WindowHandle window_ = 0;
  // Kept open while the client lives, so the engine can still open it.
  // Optional: an empty MappedView cannot be made where its hold is an incomplete type.
  std::optional<platform::MappedView> requestView_;
  std::optional<platform::MappedView> replyView_;
  std::optional<std::u16string> reply_;
  std::optional<platform::Process> started_;
};

}  // namespace karavel::translate

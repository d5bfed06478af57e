#include "translation_client.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/codepage.h"

namespace karavel::translate {
namespace {

using platform::WindowHandle;
using Clock = std::chrono::steady_clock;

constexpr std::u16string_view kClientWindowName = u"KARAVEL_TRANSLATE";

}  // namespace

const char* StatusText(ClientStatus status) {
  switch (status) {
    case ClientStatus::Replied: return "replied";
    case ClientStatus::NoMapping: return "the request mapping could not be made";
    case ClientStatus::NotStarted: return "the engine could not be started";
    case ClientStatus::EngineEnded: return "the engine ended without a reply";
    case ClientStatus::TimedOut: return "no reply in time";
    case ClientStatus::BadReply: return "the reply has no TAB";
    case ClientStatus::Busy: return "the engine is busy with another caller's request";
    case ClientStatus::EngineGone: return "the engine ended before it replied";
    case ClientStatus::Refused: return "the engine could not translate (its data is missing or damaged)";
  }
  return "";
}

std::string CutWarning() {
  const std::string limit = std::to_string(tolvane::kRequestLimit);
  return "the text is longer than the engine reads (" + limit + " characters): only its first " + limit +
         " were translated";
}

std::u16string DefaultDataDirectory() {
  const platform::DeviceConfig config = platform::CurrentDeviceConfig();
  const std::string card = config.storageCards.empty() ? std::string("Storage Card") : config.storageCards.front();
  return u"\\" + Utf8ToUtf16(card) + u"\\Quilmera\\Karavel\\Pekkarodic\\";
}

TranslationClient::TranslationClient() {
  platform::WindowOptions options;
  options.className = std::u16string(kClientWindowName);
  options.title = std::u16string(kClientWindowName);
  options.proc = [this](WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) { return Handle(w, m, wp, lp); };
  window_ = platform::CreateWindow(options);
}

TranslationClient::~TranslationClient() {
  if (window_ != 0) platform::DestroyWindow(window_);
}

std::intptr_t TranslationClient::Handle(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  if (message == tolvane::kUmTranslationReady && wParam == 0) {
    ReadReply();
    return 0;
  }
  return platform::DefWindowProc(window, message, wParam, lParam);
}

// The views are kept once made (each holds its mapping open), so a request costs no system call
// to reach the two mappings.
platform::MappedView* TranslationClient::ReplyView() {
  if (!replyView_ || !*replyView_) {
    std::optional<platform::FileMapping> mapping = platform::FileMapping::Open(tolvane::kReplyMappingName);
    if (!mapping) return nullptr;
    replyView_ = mapping->MapView(true);
  }
  return *replyView_ ? &*replyView_ : nullptr;
}

void TranslationClient::ReadReply() {
  if (platform::MappedView* view = ReplyView()) {
    reply_ = tolvane::ReadMappedText(view->data(), view->size(), tolvane::kReplyLimit);
  }
}

void TranslationClient::ClearReply() {
  if (platform::MappedView* view = ReplyView()) tolvane::WriteMappedText(view->data(), view->size(), u"", 0);
}

bool TranslationClient::WriteRequest(std::u16string_view text) {
  if (!requestView_ || !*requestView_) {
    std::optional<platform::FileMapping> mapping =
        platform::FileMapping::Create(tolvane::kRequestMappingName, tolvane::kMappingBytes);
    if (!mapping) return false;
    requestView_ = mapping->MapView(true);
  }
  if (!*requestView_) return false;
  tolvane::WriteMappedText(requestView_->data(), requestView_->size(), text, requestView_->size() / 2 - 1);
  return true;
}

ClientResult TranslationClient::Translate(std::u16string_view text, std::u16string_view dataDirectory,
                                          int timeoutMs) {
  ClientResult result;
  if (window_ == 0) {
    result.status = ClientStatus::NoMapping;
    return result;
  }
  std::optional<tolvane::CallerTurn> turn = tolvane::CallerTurn::Take(timeoutMs, [this] { ServeMessages(); });
  if (!turn) {
    result.status = ClientStatus::Busy;
    return result;
  }
  // Announcements that came while waiting belong to other callers' requests.
  reply_.reset();
  result = Ask(text, dataDirectory, timeoutMs);
  result.cut = text.size() > tolvane::kRequestLimit;
  return result;
}

ClientResult TranslationClient::Ask(std::u16string_view text, std::u16string_view dataDirectory, int timeoutMs) {
  if (!WriteRequest(text)) {
    ClientResult result;
    result.status = ClientStatus::NoMapping;
    return result;
  }
  const WindowHandle engine = platform::FindWindow(tolvane::kEngineWindowName, tolvane::kEngineWindowName);
  return engine != 0 ? AskRunningEngine(engine, timeoutMs) : StartEngineAndWait(dataDirectory, timeoutMs);
}

// The engine answers inside its handler and writes the reply before the handler returns; the
// announcement goes to the window that started it, which may be another caller's. So the reply is
// read from the mapping once the send is back.
ClientResult TranslationClient::AskRunningEngine(WindowHandle engine, int timeoutMs) {
  ClientResult result;
  ClearReply();
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  if (!platform::SendMessageWithin(engine, tolvane::kUmTranslate, tolvane::kTranslateRequest, 0, timeoutMs)) {
    // A send cut short means the engine ended under it.
    result.status = Clock::now() < deadline ? ClientStatus::EngineGone : ClientStatus::TimedOut;
    if (result.status == ClientStatus::EngineGone) WaitUntilGone(engine);
    return result;
  }
  ReadReply();
  return Result(result);
}

ClientResult TranslationClient::StartEngineAndWait(std::u16string_view dataDirectory, int timeoutMs) {
  ClientResult result;
  ClearReply();
  std::optional<platform::Process> starting =
      platform::StartProgram(u"Tolvane.exe", tolvane::MakeHandleArgument(dataDirectory, window_));
  if (!starting) {
    result.status = ClientStatus::NotStarted;
    return result;
  }
  started_ = starting;
  result.startedEngine = true;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!reply_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    platform::Message message;
    if (platform::GetMessageWithin(message, static_cast<int>(std::min<long long>(left, 50))).value_or(false)) {
      platform::DispatchMessage(message);
    }
    if (!reply_ && starting->Id() != 0 && starting->Wait(0, &result.exitCode)) {
      // An engine that a caller started just before it died may have come up meanwhile; the one
      // started here then ended because only one runs. That engine answers instead.
      const WindowHandle engine = platform::FindWindow(tolvane::kEngineWindowName, tolvane::kEngineWindowName);
      if (engine == 0) {
        result.status = ClientStatus::EngineEnded;
        return result;
      }
      ClientResult asked = AskRunningEngine(engine, static_cast<int>(std::max<long long>(left, 1)));
      asked.startedEngine = false;
      return asked;
    }
  }
  if (!reply_) {
    result.status = ClientStatus::TimedOut;
    return result;
  }
  return Result(result);
}

ClientResult TranslationClient::Result(ClientResult result) const {
  const std::optional<tolvane::Reply> halves = reply_ ? tolvane::SplitReply(*reply_) : std::nullopt;
  if (halves) {
    result.status = ClientStatus::Replied;
    result.reply = *halves;
  } else {
    // An engine that cannot translate answers with an empty text, without the TAB.
    result.status = reply_ && reply_->empty() ? ClientStatus::Refused : ClientStatus::BadReply;
  }
  return result;
}

// An engine that died can stay registered for a moment after its connection closed; the next
// request must not find it. An engine this client started is collected.
void TranslationClient::WaitUntilGone(WindowHandle engine) {
  for (int i = 0; i < 20 && platform::IsWindow(engine); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (started_ && started_->Id() != 0) started_->Wait(0);
}

void TranslationClient::ServeMessages() {
  platform::Message message;
  while (platform::PeekMessage(message)) platform::DispatchMessage(message);
}

bool TranslationClient::CloseEngine() {
  const WindowHandle engine = platform::FindWindow(tolvane::kEngineWindowName, tolvane::kEngineWindowName);
  return engine != 0 && platform::SendMessageWithin(engine, platform::kWmClose, 0, 0, 5000).has_value();
}

}  // namespace karavel::translate

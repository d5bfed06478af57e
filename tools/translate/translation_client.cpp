/*
 * Asks the translation engine, a separate program, for a translation by way of two named file
 * mappings and window messages. Translate writes the text to the request mapping, then either
 * sends a request to the engine window it finds or starts the engine with this client's window
 * handle in its arguments. The reply is read from the second mapping into reply_, either by the
 * window handler when the engine announces it or straight after the send. Until reply_ is set,
 * Translate pumps messages, and it gives up when the engine it started ends or the deadline
 * passes.
 */
#include "translation_client.h"

#include <chrono>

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
  }
  return "";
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
  // The lambda holds this, so the object must stay at its address while the window exists; the
  // destructor destroys the window.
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

// Any failure leaves reply_ as it was, so Translate goes on waiting instead of taking an empty
// answer.
void TranslationClient::ReadReply() {
  std::optional<platform::FileMapping> mapping = platform::FileMapping::Open(tolvane::kReplyMappingName);
  if (!mapping) return;
  platform::MappedView view = mapping->MapView(false);
  if (!view) return;
  reply_ = tolvane::ReadMappedText(view.data(), view.size(), tolvane::kReplyLimit);
}

void TranslationClient::ClearReply() {
  std::optional<platform::FileMapping> mapping = platform::FileMapping::Open(tolvane::kReplyMappingName);
  if (!mapping) return;
  platform::MappedView view = mapping->MapView(true);
  if (view) tolvane::WriteMappedText(view.data(), view.size(), u"", 0);
}

bool TranslationClient::WriteRequest(std::u16string_view text) {
  // Created once and kept in the member, since the engine has to find the mapping by name after
  // this function returns.
  if (!request_) request_ = platform::FileMapping::Create(tolvane::kRequestMappingName, tolvane::kMappingBytes);
  if (!request_) return false;
  platform::MappedView view = request_->MapView(true);
  if (!view) return false;
  // The limit counts 16-bit units and keeps one back: a view of 4096 bytes gives 2047.
  tolvane::WriteMappedText(view.data(), view.size(), text, view.size() / 2 - 1);
  return true;
}

ClientResult TranslationClient::Translate(std::u16string_view text, std::u16string_view dataDirectory,
                                          int timeoutMs) {
  ClientResult result;
  // A reply left from an earlier call would end the wait below at once.
  reply_.reset();
  if (window_ == 0 || !WriteRequest(text)) {
    result.status = ClientStatus::NoMapping;
    return result;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  const WindowHandle engine = platform::FindWindow(tolvane::kEngineWindowName, tolvane::kEngineWindowName);
  std::optional<platform::Process> starting;
  if (engine != 0) {
    // The engine answers inside its handler: the reply arrives while this send waits. An engine
    // started by another caller announces it to that caller, but the reply is written all the
    // same before the handler returns.
    ClearReply();
    // Reads the mapping directly only if the send succeeded and the window handler has not already
    // stored the reply.
    if (platform::SendMessageWithin(engine, tolvane::kUmTranslate, tolvane::kTranslateRequest, 0, timeoutMs) &&
        !reply_) {
      ReadReply();
    }
  } else {
    starting = platform::StartProgram(u"Tolvane.exe", tolvane::MakeHandleArgument(dataDirectory, window_));
    if (!starting) {
      result.status = ClientStatus::NotStarted;
      return result;
    }
    started_ = starting;
    result.startedEngine = true;
  }
  while (!reply_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    platform::Message message;
    // Waits in slices of at most 50 ms so that the engine's exit is noticed between messages: with
    // 120 ms left, 50, 50 and then about 20.
    if (platform::GetMessageWithin(message, static_cast<int>(std::min<long long>(left, 50))).value_or(false)) {
      platform::DispatchMessage(message);
    }
    // Tested after the dispatch, so a reply delivered just before the engine ended still counts.
    // Only an engine started by this call is watched.
    if (!reply_ && starting && starting->Id() != 0 && starting->Wait(0, &result.exitCode)) {
      result.status = ClientStatus::EngineEnded;
      return result;
    }
  }
  if (!reply_) {
    result.status = ClientStatus::TimedOut;
    return result;
  }
  const std::optional<tolvane::Reply> halves = tolvane::SplitReply(*reply_);
  result.status = halves ? ClientStatus::Replied : ClientStatus::BadReply;
  if (halves) result.reply = *halves;
  return result;
}

bool TranslationClient::CloseEngine() {
  const WindowHandle engine = platform::FindWindow(tolvane::kEngineWindowName, tolvane::kEngineWindowName);
  // False also when no engine window exists, so it does not tell "not running" from "did not
  // answer within 5 seconds".
  return engine != 0 && platform::SendMessageWithin(engine, platform::kWmClose, 0, 0, 5000).has_value();
}

}  // namespace karavel::translate

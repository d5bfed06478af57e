/*
 * Routes message boxes and beeps to a replaceable responder, or, when none is set, logs the box to
 * stderr and answers with its first button. ScriptedResponder is a responder for scripted runs:
 * Expect queues boxes with their answers, Answer compares what is shown against that queue in
 * order, and Failures reports the differences afterwards. Its state sits behind its own mutex,
 * apart from the one guarding the current responder.
 */
#include "karavel/platform/message_box.h"

#include <cstdio>

#include "karavel/platform/codepage.h"

namespace karavel::platform {
namespace {

std::mutex g_mutex;
std::shared_ptr<MessageBoxResponder> g_responder;

// Returns a shared copy, so the responder is called outside the lock and stays alive even if
// another thread replaces it meanwhile.
std::shared_ptr<MessageBoxResponder> Current() {
  std::lock_guard lock(g_mutex);
  return g_responder;
}

std::string Describe(const MessageBoxRequest& box) {
  char type[16];
  // Shows the same low eight bits that ScriptedResponder::Answer compares, so higher flags neither
  // appear nor matter.
  std::snprintf(type, sizeof type, "0x%02x", box.type & 0xFF);
  return "\"" + Utf16ToUtf8(box.text) + "\" (caption \"" + Utf16ToUtf8(box.caption) + "\", type " + type + ")";
}

}  // namespace

void SetMessageBoxResponder(std::shared_ptr<MessageBoxResponder> responder) {
  std::lock_guard lock(g_mutex);
  g_responder = std::move(responder);
}

int FirstButton(unsigned type) {
  // The low four bits select the button set: 0x34 and 0x04 give the same answer.
  switch (type & 0xF) {
    case kMbAbortRetryIgnore: return kIdAbort;
    case kMbYesNoCancel:
    case kMbYesNo: return kIdYes;
    case kMbRetryCancel: return kIdRetry;
    default: return kIdOk;
  }
}

int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  const MessageBoxRequest box{owner, std::u16string(text), std::u16string(caption), type};
  if (auto responder = Current()) return responder->Answer(box);
  std::fprintf(stderr, "message box: %s\n", Describe(box).c_str());
  return FirstButton(type);
}

void MessageBeep(unsigned type) {
  // Without a responder a beep is dropped silently.
  if (auto responder = Current()) responder->Beep(type);
}

void ScriptedResponder::Expect(std::u16string text, std::u16string caption, unsigned type, int answer) {
  std::lock_guard lock(mutex_);
  expected_.push_back({MessageBoxRequest{0, std::move(text), std::move(caption), type}, answer});
}

int ScriptedResponder::Answer(const MessageBoxRequest& box) {
  std::lock_guard lock(mutex_);
  // Recorded before any comparison, so Shown includes unexpected boxes too.
  shown_.push_back(box);
  if (next_ >= expected_.size()) {
    failures_.push_back("unexpected message box " + Describe(box));
    return kIdCancel;
  }
  // The expectation is used up even when it does not match, so one wrong box does not shift the
  // later ones. The owner window is not compared.
  const Expected& e = expected_[next_++];
  if (e.box.text != box.text || e.box.caption != box.caption || (e.box.type & 0xFF) != (box.type & 0xFF)) {
    failures_.push_back("message box " + Describe(box) + " where " + Describe(e.box) + " was expected");
    return kIdCancel;
  }
  return e.answer;
}

void ScriptedResponder::Beep(unsigned type) {
  std::lock_guard lock(mutex_);
  beeps_.push_back(type);
}

std::vector<std::string> ScriptedResponder::Failures() const {
  std::lock_guard lock(mutex_);
  // Works on a copy, so boxes still outstanding are reported without being stored, and the call
  // can be repeated as the script goes on.
  std::vector<std::string> failures = failures_;
  for (std::size_t i = next_; i < expected_.size(); ++i) {
    failures.push_back("message box " + Describe(expected_[i].box) + " was expected but not shown");
  }
  return failures;
}

std::vector<MessageBoxRequest> ScriptedResponder::Shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::vector<unsigned> ScriptedResponder::Beeps() const {
  std::lock_guard lock(mutex_);
  return beeps_;
}

}  // namespace karavel::platform

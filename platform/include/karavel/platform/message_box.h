#pragma once
// Message boxes and beeps. A box goes to the current responder, which answers it: the headless
// tests' scripted responder, a front end that shows it to a person, or (when none is set) a default
// that writes the box to standard error and answers its first button.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/platform/window.h"

namespace karavel::platform {

// The box's type word: buttons in the low four bits, the icon in the next four.
inline constexpr unsigned kMbOk = 0x0, kMbOkCancel = 0x1, kMbAbortRetryIgnore = 0x2, kMbYesNoCancel = 0x3,
                          kMbYesNo = 0x4, kMbRetryCancel = 0x5;
inline constexpr unsigned kMbIconStop = 0x10, kMbIconQuestion = 0x20, kMbIconExclamation = 0x30,
                          kMbIconInformation = 0x40;
// Answers.
inline constexpr int kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7;

struct MessageBoxRequest {
  WindowHandle owner = 0;
  std::u16string text;
  std::u16string caption;
  unsigned type = kMbOk;
};

class MessageBoxResponder {
 public:
  virtual ~MessageBoxResponder() = default;
  virtual int Answer(const MessageBoxRequest& box) = 0;
  virtual void Beep(unsigned /*type*/) {}
};

// nullptr puts the default back.
void SetMessageBoxResponder(std::shared_ptr<MessageBoxResponder> responder);
// Shows a box and returns the answer (kIdOk ...).
int MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption, unsigned type);
void MessageBeep(unsigned type);
// The answer a box gives by its first button: kIdOk, kIdAbort, kIdYes or kIdRetry.
int FirstButton(unsigned type);

// For tests: boxes must come as expected, in order, each answered with its given answer. A box that
// was not expected (or differs in text, caption, buttons or icon) is answered kIdCancel and
// recorded as a failure; so are expectations left over at Failures().
class ScriptedResponder : public MessageBoxResponder {
 public:
  void Expect(std::u16string text, std::u16string caption, unsigned type, int answer);
  int Answer(const MessageBoxRequest& box) override;
  void Beep(unsigned type) override;

  // Empty when every box came as expected and none is still awaited.
  std::vector<std::string> Failures() const;
  std::vector<MessageBoxRequest> Shown() const;
  std::vector<unsigned> Beeps() const;

 private:
  struct Expected {
    MessageBoxRequest box;
    int answer;
  };
  mutable std::mutex mutex_;
  std::vector<Expected> expected_;
  std::size_t next_ = 0;
  std::vector<std::string> failures_;
  std::vector<MessageBoxRequest> shown_;
  std::vector<unsigned> beeps_;
};

}  // namespace karavel::platform

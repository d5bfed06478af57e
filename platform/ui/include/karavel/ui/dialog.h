#pragma once
// Dialogs as nested modal loops over control models, on one user-interface thread.
//
// The UI thread runs closures from its queue. A modal dialog (or message box) pushes itself on the
// modal stack and runs the queue until it ends, so a dialog opened from a handler nests inside the
// loop of the dialog below it. Whenever a loop finds the queue empty the thread is idle: the idle
// hooks run (a front end answers its pending request there), and when nothing at all is waiting
// for input the loop fails with UiStalled instead of hanging.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "karavel/platform/message_box.h"
#include "karavel/platform/window.h"
#include "karavel/ui/controls.h"
#include "karavel/ui/date_controls.h"
#include "karavel/ui/html_view.h"
#include "karavel/ui/input_panel.h"
#include "karavel/ui/json.h"

namespace karavel::ui {

// Window messages, box answers and keys the dialogs use.
using platform::kIdCancel;
using platform::kIdNo;
using platform::kIdOk;
using platform::kIdYes;
using platform::kWmClose;
using platform::kWmUser;
inline constexpr unsigned kWmKeyDown = 0x0100;
inline constexpr int kVkTab = 0x09;
inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
inline constexpr int kVkPrior = 0x21, kVkNext = 0x22;
// Combo box notifications.
inline constexpr int kCbnSetFocus = 3, kCbnKillFocus = 4, kCbnDropDown = 7;
// A trackbar's thumb let go (NM_RELEASEDCAPTURE), apart from the moves that came before it.
inline constexpr int kNmReleasedCapture = -16;
// A tap on a list view (NM_CLICK), and a row's state changed (LVN_ITEMCHANGED).
inline constexpr int kNmClick = -2;
inline constexpr int kLvnItemChanged = -101;
// A control lost the keyboard focus (NM_KILLFOCUS): sent by the month calendar and the time picker.
inline constexpr int kNmKillFocus = -8;
// A month calendar's selection moved (MCN_SELCHANGE), and the user chose a day (MCN_SELECT).
inline constexpr int kMcnSelChange = -749;
inline constexpr int kMcnSelect = -746;
// A time picker's value changed (DTN_DATETIMECHANGE).
inline constexpr int kDtnDateTimeChange = -759;

struct UiStalled : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Screen metrics the dialogs lay out by; rotation swaps the sides.
struct ScreenMetrics {
  int width = 240, height = 320;
  int captionHeight = 26, menuBarHeight = 26;
  int dpiX = 96, dpiY = 96;
};

// The shorter side is at least 480 pixels: 480x640 screens are VGA, 240x320 ones are not.
bool IsVgaScreen(const ScreenMetrics& screen);

class UiThread;

// Message box buttons (the low bits of the type word) and icons (the next four bits).
enum class BoxButtons : unsigned {
  Ok = platform::kMbOk,
  OkCancel = platform::kMbOkCancel,
  AbortRetryIgnore = platform::kMbAbortRetryIgnore,
  YesNoCancel = platform::kMbYesNoCancel,
  YesNo = platform::kMbYesNo,
  RetryCancel = platform::kMbRetryCancel,
};
enum class BoxIcon : unsigned {
  None = 0,
  Stop = platform::kMbIconStop,
  Question = platform::kMbIconQuestion,
  Exclamation = platform::kMbIconExclamation,
  Information = platform::kMbIconInformation,
};

struct MessageBoxModel {
  std::u16string text, caption;
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::None;
  int answer = 0;  // 0 while open
  Json Describe() const;
};

class Dialog {
 public:
  Dialog(UiThread& ui, int templateId, std::u16string caption);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  UiThread& ui() const { return ui_; }
  int templateId() const { return templateId_; }
  const std::u16string& caption() const { return caption_; }
  const char16_t* windowClass() const { return u"Dialog"; }

  // Runs the dialog: init, first size, then the loop until EndDialog. Returns the end result. A
  // dialog that has ended may run again (its controls keep what they hold); one that is running
  // does not start a second time (-1).
  int DoModal();
  void EndDialog(int result);
  bool running() const { return running_; }
  bool ended() const { return ended_; }

  // --- what a dialog overrides ---
  // Called once before the loop; false keeps the dialog from taking the focus (nothing else).
  virtual bool OnInitDialog() { return true; }
  // WM_COMMAND: a button, a menu item, an accelerator. The default runs OK and Cancel.
  virtual void OnCommand(int id, int code);
  // WM_NOTIFY from a child control (the HTML view's link notification among them).
  virtual void OnNotify(int /*id*/, int /*code*/, const std::u16string& /*target*/) {}
  // WM_SIZE: the first one comes right after OnInitDialog, later ones after a rotation.
  virtual void OnSize() {}
  // Message pre-translation of a key press; true consumes it. It may also change the key.
  virtual bool PreTranslateKey(int& /*vk*/) { return false; }
  // A tap held on the dialog at (x, y) (the context-menu gesture); false when nothing takes it.
  virtual bool OnTapAndHold(int /*x*/, int /*y*/) { return false; }
  // A trackbar moved to `position` (WM_HSCROLL).
  virtual void OnScroll(int /*id*/, int /*position*/) {}
  virtual void OnOK() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  virtual void OnDestroy() {}
  // The session ends (the front end went away, or the program was asked to stop): the program's
  // main dialog runs its own exit path here, without asking anything. The default closes the
  // dialog as WM_CLOSE does. Called once, on the bottom dialog, when everything above it has ended.
  virtual void OnEndSession() { WindowProc(kWmClose, 0, 0); }
  // WM_CTLCOLOR: the colour of the dialog's and its controls' background ("#rrggbb"; empty for
  // the system's).
  virtual std::string BackgroundColour() const { return {}; }
  // What the dialog holds beyond its controls, for the front ends to read (null: nothing).
  virtual Json State() const { return Json(); }
  // The window procedure for messages sent to the dialog; the default runs WM_COMMAND (the
  // command in the low word of wParam, the notification code in the high word) and ends the
  // dialog on WM_CLOSE.
  virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // --- controls ---
  Control& AddControl(ControlKind kind, int id, std::u16string text = u"");
  HtmlView& AddHtmlView(int id);
  Control* Find(int id) const;
  HtmlView* FindHtmlView(int id) const;
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  int focus() const { return focus_; }
  // Moves the focus, sending the combo boxes' set-focus and kill-focus notifications.
  void SetFocus(int id);

  SoftKeyBar* softKeys() const { return softKeys_.get(); }
  void SetSoftKeyBar(SoftKeyBar bar);

  bool minimized = false;
  // The platform window standing for the dialog while it runs (0 when none).
  std::uint32_t window = 0;
  // Repaint requests, counted (a screen is repainted by the front end anyway).
  int repaints = 0;
  void Invalidate() { ++repaints; }

  // --- input as the front ends deliver it ---
  // A tap on a button, radio or the like: sends its command. A radio button is checked and the
  // others of its group cleared.
  bool Press(int id);
  // The user lets go of a trackbar's thumb: its released-capture notification.
  bool ReleaseTrackbar(int id);
  // A soft-key or popup menu command; false when the bar carries no such item.
  bool ChooseMenu(int command);
  // Text typed into an edit or combo box (takes the focus first).
  bool Type(int id, const std::u16string& text);
  // Picks an entry of a combo box or list view, or sets a trackbar position. On a report list
  // it is a tap on that row.
  bool Choose(int id, int index);
  // A tap on a report list: on row `row`, or on no row (-1), which clears the selection. Each row
  // whose selection changes sends its item-changed notification, then the click is sent.
  bool TapListRow(int id, int row);
  // A tap on a day of a month calendar: the calendar takes the focus, selects it (selection
  // changed when it moved) and reports the choice (MCN_SELECT). False, with nothing changed, for
  // a day that does not exist or lies outside the calendar's range.
  bool PickDate(int id, const CalendarDate& day);
  // The calendar's previous (-1) or next (+1) month button: shows that month, selects nothing.
  bool ShowMonth(int id, int months);
  // A time set on a picker: it takes the focus and reports a change of value. False, with nothing
  // changed, for an hour past 23 or a minute past 59.
  bool SetTime(int id, const ClockTime& time);
  // A key press through pre-translation, then the focused calendar's or picker's keys, then the
  // dialog's default keys. On a calendar the arrows move the selection by a day or a week and the
  // page keys by a month, each move a choice as a tap is; on a picker left and right pick the
  // field, up and down change it.
  void Key(int vk);

  Json Describe() const;

 private:
  Control* FindOfKind(int id, ControlKind kind) const;
  void ChooseDate(Control& calendar, const CalendarDate& day);
  // The focused calendar's or picker's handling of a key; false when it is not theirs.
  bool DateControlKey(int vk);

  UiThread& ui_;
  int templateId_;
  std::u16string caption_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<SoftKeyBar> softKeys_;
  int focus_ = 0;
  int result_ = 0;
  bool running_ = false;
  bool ended_ = false;
};

// A popup menu tracked at a point (a context menu): the chosen command, 0 while open.
struct PopupMenuModel {
  MenuItem menu;
  int x = 0, y = 0;
  int chosen = 0;
  bool closed = false;
  Json Describe() const;
};

// One entry of the modal stack: a dialog, a message box or a tracked popup menu.
struct ModalFrame {
  Dialog* dialog = nullptr;
  MessageBoxModel* box = nullptr;
  PopupMenuModel* popup = nullptr;
};

// A window of the UI thread that is not a dialog (picture_window.h): the screen lists it, above
// the modal stack, while it lives.
class ScreenWindow {
 public:
  virtual ~ScreenWindow() = default;
  virtual Json Describe() const = 0;
};

class UiThread {
 public:
  UiThread();
  ~UiThread();

  // Any thread: queue a closure for the UI thread and wake it.
  void Post(std::function<void()> work);
  // Runs queued work until `done` holds. Idle hooks run whenever the queue is empty.
  void RunUntil(const std::function<bool()>& done);

  // Idle hooks: called on the UI thread each time a loop finds nothing to do. A hook returns
  // true when it did something (the loop then looks at the queue again).
  void AddIdleHook(std::function<bool()> hook);
  // Tells the loops that input can still arrive from outside (a front end is attached), so an
  // empty queue means waiting, not a stall.
  void SetExternalInput(bool attached);
  // The longest a loop waits for outside input before it counts as stalled (0 = forever).
  void SetStallTimeout(std::chrono::milliseconds timeout) { stallTimeout_ = timeout; }
  // How long a loop may sleep before it must look again (a timer falls due); nullopt: no limit.
  void SetWaitLimit(std::function<std::optional<std::chrono::milliseconds>()> limit) { waitLimit_ = std::move(limit); }
  // Called when a modal dialog starts (true) and ends (false), e.g. to give it a window.
  void SetDialogHook(std::function<void(Dialog&, bool)> hook) { dialogHook_ = std::move(hook); }
  void DialogStarted(Dialog& dialog, bool started) {
    if (dialogHook_) dialogHook_(dialog, started);
  }

  // Message box: pushed on the modal stack and run until answered.
  int MessageBox(std::u16string text, std::u16string caption, BoxButtons buttons, BoxIcon icon);
  // Answers the message box on top of the stack; false when the top is not a box or the answer
  // is not one of its buttons.
  bool AnswerBox(int answer);

  // Ends the session on the UI thread: an unanswered box gets its cautious answer (Cancel, No, or
  // OK when it has nothing else), a popup closes, every dialog above the bottom one ends, and the
  // bottom one then runs OnEndSession. From then on a box is answered at once (OK where it has
  // one, else the cautious answer) and written to standard error, since nobody can read it, and a
  // dialog that opens ends at once.
  void EndSession();
  bool ending() const { return ending_; }

  // Tracks a popup menu at a point until an item is chosen or the menu is dismissed; the chosen
  // command, or 0.
  int TrackPopupMenu(const MenuItem& menu, int x, int y);
  // Chooses an item of the popup on top of the stack (0 dismisses it); false when the top is no
  // popup or carries no such item.
  bool ChoosePopupItem(int command);

  const std::vector<ModalFrame>& stack() const { return stack_; }
  Dialog* TopDialog() const;
  void Push(ModalFrame frame) { stack_.push_back(frame); }
  void Pop() { stack_.pop_back(); }

  ScreenMetrics& metrics() { return metrics_; }
  // Swaps the screen sides and sends WM_SIZE to every open dialog, bottom first.
  void Rotate();

  // The clipboard's UTF-16 text.
  std::u16string clipboard;
  // The wait cursor, shown on the screen.
  bool waitCursor = false;
  // Keys a dialog synthesised (key, down), in order.
  std::vector<std::pair<int, bool>> synthesizedKeys;
  // Message beeps, by their kind (the message-box icon they go with).
  std::vector<BoxIcon> beeps;
  // The soft keyboard under the text fields.
  InputPanel inputPanel;

  // The windows besides the dialogs, in the order they opened; a window adds itself when it opens
  // and takes itself off when it closes.
  void AddWindow(const ScreenWindow* window) { windows_.push_back(window); }
  void RemoveWindow(const ScreenWindow* window) { std::erase(windows_, window); }

  // The screen as the front ends read it: the whole modal stack, top last, and the other windows.
  Json DescribeScreen() const;
  // For Dialog::DoModal: runs the bottom dialog's OnEndSession once the session ends.
  void EndSessionAt(Dialog& dialog);

 private:
  bool RunIdleHooks();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::function<bool()>> idleHooks_;
  bool externalInput_ = false;
  std::chrono::milliseconds stallTimeout_{0};
  std::function<std::optional<std::chrono::milliseconds>()> waitLimit_;
  std::function<void(Dialog&, bool)> dialogHook_;
  std::vector<ModalFrame> stack_;
  std::vector<const ScreenWindow*> windows_;
  ScreenMetrics metrics_;
  bool ending_ = false;
  bool endSessionRun_ = false;
};

}  // namespace karavel::ui

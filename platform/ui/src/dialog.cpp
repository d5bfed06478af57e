/*
 * Runs modal dialogs, message boxes and popup menus on one user-interface thread, and plays user
 * input into them. Each modal call pushes a frame on the UiThread stack and sits in its own
 * RunUntil loop until its own flag is set, so calls nest and unwind in order. Input methods change
 * a control first and then tell the program through OnCommand, OnNotify or OnScroll. Other threads
 * hand in work through Post, which whichever loop is innermost carries out. DescribeScreen gives
 * the whole stack as JSON.
 */
#include "karavel/ui/dialog.h"

#include <algorithm>
#include <cstdio>

#include "karavel/platform/codepage.h"
#include "karavel/platform/window.h"

namespace karavel::ui {

namespace {

// Pops a modal frame however the loop ends (a stalled loop throws through it).
struct FrameGuard {
  UiThread& ui;
  ~FrameGuard() { ui.Pop(); }
};

const char* ButtonsName(BoxButtons b) {
  switch (b) {
    case BoxButtons::Ok: return "ok";
    case BoxButtons::OkCancel: return "okcancel";
    case BoxButtons::AbortRetryIgnore: return "abortretryignore";
    case BoxButtons::YesNoCancel: return "yesnocancel";
    case BoxButtons::YesNo: return "yesno";
    case BoxButtons::RetryCancel: return "retrycancel";
  }
  return "ok";
}

const char* IconName(BoxIcon i) {
  switch (i) {
    case BoxIcon::None: return "none";
    case BoxIcon::Stop: return "stop";
    case BoxIcon::Question: return "question";
    case BoxIcon::Exclamation: return "exclamation";
    case BoxIcon::Information: return "information";
  }
  return "none";
}

// Tells whether the box has that button. AnswerBox uses it to refuse other answers, and
// CautiousAnswer to find which cautious button is there.
bool IsAnswerOf(BoxButtons buttons, int answer) {
  using namespace platform;
  switch (buttons) {
    case BoxButtons::Ok: return answer == kIdOk;
    case BoxButtons::OkCancel: return answer == kIdOk || answer == kIdCancel;
    case BoxButtons::AbortRetryIgnore: return answer == kIdAbort || answer == kIdRetry || answer == kIdIgnore;
    case BoxButtons::YesNoCancel: return answer == kIdYes || answer == kIdNo || answer == kIdCancel;
    case BoxButtons::YesNo: return answer == kIdYes || answer == kIdNo;
    case BoxButtons::RetryCancel: return answer == kIdRetry || answer == kIdCancel;
  }
  return false;
}

bool Focusable(const Control& c) {
  return c.visible && c.enabled && c.kind() != ControlKind::Static;
}

}  // namespace

// Adds kind and position to the menu's own JSON, so the entries stay under the popup key.
Json PopupMenuModel::Describe() const {
  Json j = menu.Describe();
  j.Set("kind", "popup");
  j.Set("x", x);
  j.Set("y", y);
  return j;
}

Json MessageBoxModel::Describe() const {
  Json j;
  j.Set("kind", "messagebox");
  j.Set("text", Utf16ToUtf8(text));
  j.Set("caption", Utf16ToUtf8(caption));
  j.Set("buttons", ButtonsName(buttons));
  j.Set("icon", IconName(icon));
  return j;
}

// The shorter side decides, so turning the screen does not change the answer: 640 by 480 and 480
// by 640 both pass, 320 by 240 does not.
bool IsVgaScreen(const ScreenMetrics& screen) {
  return static_cast<float>(std::min(screen.width, screen.height)) >= 480.0f;
}

// ---------------------------------------------------------------- Dialog

Dialog::Dialog(UiThread& ui, int templateId, std::u16string caption)
    : ui_(ui), templateId_(templateId), caption_(std::move(caption)) {}

Dialog::~Dialog() = default;

// Blocks until EndDialog is called and returns its result. A dialog that is already running is not
// entered again and gives -1. The end flag and the result are cleared here, so an EndDialog made
// before this call has no effect.
int Dialog::DoModal() {
  if (running_) return -1;
  // A dialog run again starts as a new one would: no control has the focus.
  if (ended_) focus_ = 0;
  ended_ = false;
  result_ = 0;
  ui_.Push({this, nullptr});
  FrameGuard guard{ui_};
  running_ = true;
  ui_.DialogStarted(*this, true);
  // Declared after the frame guard and so destroyed before it: the dialog is marked as stopped and
  // reported while its frame is still on the stack, then the frame is popped. Both also happen
  // when the loop throws.
  struct Ending {
    Dialog& dialog;
    ~Ending() {
      dialog.running_ = false;
      dialog.ui_.DialogStarted(dialog, false);
    }
  } ending{*this};
  OnInitDialog();
  // OnInitDialog may already have ended the dialog. Then there is no sizing, and the loop returns
  // at its first test.
  if (!ended_) OnSize();
  // The loop asks this before every step, so the end of the session is noticed here too, also by a
  // dialog opened after it began.
  ui_.RunUntil([this] {
    if (!ended_ && ui_.ending()) ui_.EndSessionAt(*this);
    return ended_;
  });
  // Reached only when the loop returns; if it throws, the guards run but OnDestroy does not.
  OnDestroy();
  return result_;
}

// Only sets the flag: the caller runs on, and DoModal returns once its loop next tests it. The
// first result counts; later calls are ignored until the dialog is run again.
void Dialog::EndDialog(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

void Dialog::OnCommand(int id, int /*code*/) {
  if (id == kIdOk) OnOK();
  else if (id == kIdCancel) OnCancel();
}

std::intptr_t Dialog::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t) {
  // The low 16 bits hold the id and the next 16 the code: 0x00010005 is id 5 with code 1.
  if (message == platform::kWmCommand) OnCommand(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
  else if (message == kWmClose) EndDialog(kIdCancel);
  return 0;
}

// The dialog owns the control. The reference stays good when more are added, because the vector
// holds pointers and the control itself does not move.
Control& Dialog::AddControl(ControlKind kind, int id, std::u16string text) {
  controls_.push_back(std::make_unique<Control>(kind, id, std::move(text)));
  return *controls_.back();
}

HtmlView& Dialog::AddHtmlView(int id) {
  auto view = std::make_unique<HtmlView>(id);
  HtmlView& ref = *view;
  // The handler keeps this dialog's address and passes a followed link on as a notification, with
  // the target as its text.
  ref.SetLinkHandler([this](int from, const std::u16string& target) { OnNotify(from, kNmHotspot, target); });
  controls_.push_back(std::move(view));
  return ref;
}

// Gives the first control with that id in creation order, or null; a later control with the same
// id cannot be reached this way.
Control* Dialog::Find(int id) const {
  for (const auto& c : controls_) {
    if (c->id() == id) return c.get();
  }
  return nullptr;
}

HtmlView* Dialog::FindHtmlView(int id) const {
  Control* c = Find(id);
  // The cast trusts the kind, so a control of kind HtmlView must be made by AddHtmlView and not by
  // AddControl.
  return c && c->kind() == ControlKind::HtmlView ? static_cast<HtmlView*>(c) : nullptr;
}

// Does nothing when the focus is already there, so no notification repeats. focus_ changes before
// the handlers run, so they see the new value, and the control losing the focus is told before the
// one gaining it. Combo boxes hear through OnCommand; calendars and time pickers hear only of the
// loss, through OnNotify.
void Dialog::SetFocus(int id) {
  if (focus_ == id) return;
  Control* old = Find(focus_);
  focus_ = id;
  if (old && old->kind() == ControlKind::ComboBox) OnCommand(old->id(), kCbnKillFocus);
  if (old && (old->kind() == ControlKind::MonthCalendar || old->kind() == ControlKind::TimePicker))
    OnNotify(old->id(), kNmKillFocus, u"");
  Control* now = Find(id);
  if (now && now->kind() == ControlKind::ComboBox) OnCommand(id, kCbnSetFocus);
}

// Destroys the bar set before, and with it any MenuItem pointer that its Find returned.
void Dialog::SetSoftKeyBar(SoftKeyBar bar) { softKeys_ = std::make_unique<SoftKeyBar>(std::move(bar)); }

// Plays a tap on a control; a hidden or disabled one refuses it. The command goes out last, so its
// handler finds the radio state and the focus already changed.
bool Dialog::Press(int id) {
  Control* c = Find(id);
  if (!c || !c->visible || !c->enabled) return false;
  if (c->kind() == ControlKind::Radio) {
    for (const auto& other : controls_) {
      // Group 0 means no group: such a radio button is checked without clearing any other.
      if (other->kind() == ControlKind::Radio && c->group != 0 && other->group == c->group) other->checked = false;
    }
    c->checked = true;
  }
  SetFocus(id);
  OnCommand(id, 0);
  return true;
}

// Reports the end of a drag. The positions on the way come through Choose, which calls OnScroll.
bool Dialog::ReleaseTrackbar(int id) {
  Control* c = Find(id);
  if (!c || !c->visible || !c->enabled || c->kind() != ControlKind::Trackbar) return false;
  OnNotify(id, kNmReleasedCapture, u"");
  return true;
}

// Only a command that a leaf of the current bar carries gets through; without a bar nothing does.
bool Dialog::ChooseMenu(int command) {
  if (!softKeys_ || !softKeys_->Find(command)) return false;
  OnCommand(command, 0);
  return true;
}

// For an edit or combo box this sets the text and moves the focus, but sends no command for the
// change of text. Calendars and pickers go through PickDate and SetTime and so notify as if
// tapped.
bool Dialog::Type(int id, const std::u16string& text) {
  Control* c = Find(id);
  if (!c || !c->visible || !c->enabled) return false;
  // A date typed into a calendar, a time into a picker: what is not one is refused.
  if (c->kind() == ControlKind::MonthCalendar) {
    const auto day = ParseCalendarDate(text);
    return day && PickDate(id, *day);
  }
  if (c->kind() == ControlKind::TimePicker) {
    const auto time = ParseClockTime(text);
    return time && SetTime(id, *time);
  }
  if (c->kind() != ControlKind::Edit && c->kind() != ControlKind::ComboBox) return false;
  SetFocus(id);
  c->SetText(text);
  return true;
}

bool Dialog::Choose(int id, int index) {
  Control* c = Find(id);
  if (!c || !c->visible || !c->enabled) return false;
  if (c->kind() == ControlKind::Trackbar) {
    // A position outside the range is pulled in, not refused: with a range of 0 to 10, 15 becomes
    // 10. rangeMin must not exceed rangeMax, which std::clamp requires.
    c->position = std::clamp(index, c->rangeMin, c->rangeMax);
    OnScroll(id, c->position);
    return true;
  }
  if (c->kind() != ControlKind::ComboBox && c->kind() != ControlKind::ListView) return false;
  if (index < 0 || index >= static_cast<int>(c->items.size())) return false;
  // Report lists speak through notifications, not commands, so they take another path.
  if (c->IsReportList()) return TapListRow(id, index);
  c->selected = index;
  if (c->kind() == ControlKind::ComboBox) c->SetText(c->items[index]);
  constexpr int kSelChange = 1;
  // Sent even when the entry was already selected, and with the same code for combo boxes and
  // plain lists.
  OnCommand(id, kSelChange);
  return true;
}

// Row -1 stands for a tap beside the rows: it clears the selection but leaves focusedRow as it
// was.
bool Dialog::TapListRow(int id, int row) {
  Control* c = Find(id);
  if (!c || !c->visible || !c->enabled || !c->IsReportList()) return false;
  if (row < -1 || row >= static_cast<int>(c->items.size())) return false;
  SetFocus(id);
  // Read after SetFocus, whose handlers may have changed the selection.
  const int before = c->selected;
  c->selected = row;
  if (row >= 0) c->focusedRow = row;
  // One notification for the row that loses the selection and one for the row that gains it: going
  // from 2 to 5 sends two, from -1 to 3 one, and the same row again none. The click follows in
  // each case.
  if (before != row) {
    if (before >= 0) OnNotify(id, kLvnItemChanged, u"");
    if (row >= 0) OnNotify(id, kLvnItemChanged, u"");
  }
  OnNotify(id, kNmClick, u"");
  return true;
}

namespace {

// The days a calendar key moves the selection by; 0 for a key that is not the calendar's.
int CalendarDaysOf(int vk) {
  switch (vk) {
    case kVkLeft: return -1;
    case kVkRight: return 1;
    case kVkUp: return -7;
    case kVkDown: return 7;
    default: return 0;
  }
}

int CalendarMonthsOf(int vk) { return vk == kVkPrior ? -1 : vk == kVkNext ? 1 : 0; }

}  // namespace

// Find for input: null unless the control is of that kind, visible and enabled.
Control* Dialog::FindOfKind(int id, ControlKind kind) const {
  Control* c = Find(id);
  return c && c->kind() == kind && c->visible && c->enabled ? c : nullptr;
}

// The day must already be valid, since SelectDate's refusal would go unnoticed here; both callers
// see to that. The change is worked out before the old date is overwritten. Picking the same day
// again sends only the select notification.
void Dialog::ChooseDate(Control& calendar, const CalendarDate& day) {
  const bool moved = calendar.date != day;
  calendar.SelectDate(day);
  if (moved) OnNotify(calendar.id(), kMcnSelChange, u"");
  OnNotify(calendar.id(), kMcnSelect, u"");
}

bool Dialog::PickDate(int id, const CalendarDate& day) {
  Control* calendar = FindOfKind(id, ControlKind::MonthCalendar);
  if (!calendar || !IsCalendarDate(day)) return false;
  SetFocus(id);
  ChooseDate(*calendar, day);
  return true;
}

// Turns the page without touching the selection. At the edge of the range it returns false, with
// the focus already moved.
bool Dialog::ShowMonth(int id, int months) {
  Control* calendar = FindOfKind(id, ControlKind::MonthCalendar);
  if (!calendar) return false;
  SetFocus(id);
  return calendar->ShowMonth(months);
}

// Setting the time already shown succeeds but sends no notification.
bool Dialog::SetTime(int id, const ClockTime& time) {
  Control* picker = FindOfKind(id, ControlKind::TimePicker);
  if (!picker || !IsClockTime(time)) return false;
  SetFocus(id);
  const bool changed = picker->time != time;
  picker->SetTime(time);
  if (changed) OnNotify(id, kDtnDateTimeChange, u"");
  return true;
}

// Returns true when the focused control has used up the key, even if the move was refused at the
// edge of the range; otherwise Key goes on to its own handling.
bool Dialog::DateControlKey(int vk) {
  Control* c = Find(focus_);
  if (!c || !c->visible || !c->enabled) return false;
  if (c->kind() == ControlKind::MonthCalendar) {
    const int days = CalendarDaysOf(vk), months = CalendarMonthsOf(vk);
    if (days == 0 && months == 0) return false;
    // A move that would leave the range leaves the selection where it is.
    if (auto day = days != 0 ? AddDays(c->date, days) : AddMonths(c->date, months)) ChooseDate(*c, *day);
    return true;
  }
  if (c->kind() == ControlKind::TimePicker) {
    if (vk == kVkLeft || vk == kVkRight) {
      // Left picks the hour (0) and right the minute (1); up and down then change that field.
      c->timeField = vk == kVkLeft ? 0 : 1;
      return true;
    }
    if (vk != kVkUp && vk != kVkDown) return false;
    const int step = vk == kVkUp ? 1 : -1;
    ClockTime next = c->time;
    // Adding 24 or 60 keeps the sum from going negative: hour 0 down gives 23. The fields wrap
    // alone, without a carry, so 10:59 with a minute step up becomes 10:00.
    if (c->timeField == 0) next.hour = (next.hour + step + 24) % 24;
    else next.minute = (next.minute + step + 60) % 60;
    SetTime(c->id(), next);
    return true;
  }
  return false;
}

// PreTranslateKey gets the first say, then the focused calendar or picker, and only then do
// Return, Escape and Tab have their usual meaning.
void Dialog::Key(int key) {
  int vk = key;
  if (PreTranslateKey(vk)) return;
  if (DateControlKey(vk)) return;
  if (vk == kVkReturn) {
    OnOK();
  } else if (vk == kVkEscape) {
    OnCancel();
  } else if (vk == kVkTab) {
    // The next control that can take the focus, in creation order.
    auto it = std::find_if(controls_.begin(), controls_.end(), [this](const auto& c) { return c->id() == focus_; });
    // The search starts behind the focused control, or at the first one if none has the focus.
    // With four controls and the focus at index 2 it tries 3, 0, 1 and then 2 itself, so a lone
    // focusable control keeps the focus.
    std::size_t start = it == controls_.end() ? 0 : static_cast<std::size_t>(it - controls_.begin()) + 1;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      const Control& c = *controls_[(start + i) % controls_.size()];
      if (Focusable(c)) {
        SetFocus(c.id());
        break;
      }
    }
  }
}

Json Dialog::Describe() const {
  Json j;
  j.Set("kind", "dialog");
  j.Set("template", templateId_);
  j.Set("caption", Utf16ToUtf8(caption_));
  j.Set("class", "Dialog");
  j.Set("window", static_cast<std::int64_t>(window));
  j.Set("focus", focus_);
  j.Set("minimized", minimized);
  j.Set("background", BackgroundColour());
  // The state and softkeys keys are there only when the dialog has something to put in them.
  if (Json state = State(); !state.IsNull()) j.Set("state", std::move(state));
  Json list = Json(Json::Array{});
  for (const auto& c : controls_) list.Push(c->Describe());
  j.Set("controls", std::move(list));
  if (softKeys_) j.Set("softkeys", softKeys_->Describe());
  return j;
}

// ---------------------------------------------------------------- UiThread

UiThread::UiThread() = default;
UiThread::~UiThread() = default;

// Work runs in the order it was posted. The lock is released before the notify, so the woken
// thread does not at once block on it.
void UiThread::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_all();
}

// idleHooks_ is not guarded by mutex_, unlike the queue, so hooks must be added on the
// user-interface thread.
void UiThread::AddIdleHook(std::function<bool()> hook) { idleHooks_.push_back(std::move(hook)); }

// Wakes a sleeping loop so that it looks again: once no input can come and nothing is queued, it
// throws instead of sleeping on.
void UiThread::SetExternalInput(bool attached) {
  {
    std::lock_guard lock(mutex_);
    externalInput_ = attached;
  }
  wake_.notify_all();
}

bool UiThread::RunIdleHooks() {
  bool did = false;
  // A hook may add hooks; walk by index.
  for (std::size_t i = 0; i < idleHooks_.size(); ++i) {
    if (idleHooks_[i]()) did = true;
  }
  return did;
}

// Runs one piece of posted work at a time and tests done before each, so work left over when a
// dialog ends is carried out by the loop beneath it. Idle hooks run only when the queue is empty,
// and the thread sleeps only when they did nothing.
void UiThread::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (!queue_.empty()) {
        work = std::move(queue_.front());
        queue_.pop_front();
      }
    }
    if (work) {
      // Run without the lock, because the work may call Post or open a box with a loop of its own.
      work();
      continue;
    }
    if (RunIdleHooks()) continue;
    // A hook can end the wait while saying it did nothing: a message sent by another program is
    // served inside the peek, and a box it opens may run the work posted meanwhile. Look again
    // before sleeping, or the loop waits for input after its dialog has ended.
    if (done()) return;
    std::unique_lock lock(mutex_);
    // Work may have been posted since the queue was last looked at. The lock is now held until the
    // wait itself releases it, so no wake-up is lost in between.
    if (!queue_.empty()) continue;
    if (!externalInput_) throw UiStalled("the user-interface thread waits for input that cannot come");
    // With a limit the sleep just ends and the loop goes round to the hooks again; running out of
    // it is no stall. It takes precedence over stallTimeout_. waitLimit_ is called with mutex_
    // held, so it must not call Post.
    if (auto limit = waitLimit_ ? waitLimit_() : std::nullopt) {
      wake_.wait_for(lock, *limit, [this] { return !queue_.empty() || !externalInput_; });
    } else if (stallTimeout_.count() > 0) {
      if (!wake_.wait_for(lock, stallTimeout_, [this] { return !queue_.empty() || !externalInput_; }))
        throw UiStalled("no input arrived in time");
    } else {
      wake_.wait(lock, [this] { return !queue_.empty() || !externalInput_; });
    }
  }
}

namespace {

// The answer that changes least: Cancel, else No, else the box's only or first button.
int CautiousAnswer(BoxButtons buttons) {
  using namespace platform;
  if (IsAnswerOf(buttons, kIdCancel)) return kIdCancel;
  if (IsAnswerOf(buttons, kIdNo)) return kIdNo;
  // Only the Ok and the AbortRetryIgnore boxes get this far; the others have Cancel or No.
  return buttons == BoxButtons::AbortRetryIgnore ? kIdAbort : kIdOk;
}

}  // namespace

// Releases whatever is open by setting flags; each loop then leaves at its next test, from the top
// down. A box already answered keeps its answer, and a popup closes with nothing chosen. It uses
// the stack without the mutex and wakes nobody, so it belongs on the user-interface thread.
void UiThread::EndSession() {
  ending_ = true;
  for (const ModalFrame& frame : stack_) {
    if (frame.box && frame.box->answer == 0) frame.box->answer = CautiousAnswer(frame.box->buttons);
    if (frame.popup) frame.popup->closed = true;
  }
  // Starts above the bottom frame: the bottom dialog is left to EndSessionAt, which lets it run
  // OnEndSession first.
  for (std::size_t k = 1; k < stack_.size(); ++k) {
    if (stack_[k].dialog) stack_[k].dialog->EndDialog(kIdCancel);
  }
}

// Called from the loop test of DoModal while the session ends. A dialog that is not at the bottom
// is simply cancelled.
void UiThread::EndSessionAt(Dialog& dialog) {
  const bool bottom = !stack_.empty() && stack_.front().dialog == &dialog;
  if (!bottom) return dialog.EndDialog(kIdCancel);
  // The bottom dialog waits until everything above it has gone. The flag is set before
  // OnEndSession is called, so that call happens once per UiThread.
  if (stack_.back().dialog != &dialog || endSessionRun_) return;
  endSessionRun_ = true;
  dialog.OnEndSession();
  dialog.EndDialog(kIdCancel);  // whatever the program did, the session is over
}

int UiThread::MessageBox(std::u16string text, std::u16string caption, BoxButtons buttons, BoxIcon icon) {
  if (ending_) {
    // Nobody is there to read it: it goes to standard error, so that it is not lost unsaid.
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
    // Here OK is preferred where the box has it, so an OkCancel box gives OK, while one already
    // open when the session ended is answered Cancel. A YesNo box gives No either way.
    return IsAnswerOf(buttons, platform::kIdOk) ? platform::kIdOk : CautiousAnswer(buttons);
  }
  // The box lives in this call and the stack only points to it. The guard is declared later, so
  // the frame is popped before the box goes. Answer 0 means not answered yet.
  MessageBoxModel box{std::move(text), std::move(caption), buttons, icon, 0};
  Push({nullptr, &box});
  FrameGuard guard{*this};
  RunUntil([&box] { return box.answer != 0; });
  return box.answer;
}

// Reaches only the topmost frame, and only if that is a box. The first answer stands: a second one
// is refused even before the loop has noticed the first.
bool UiThread::AnswerBox(int answer) {
  if (stack_.empty() || !stack_.back().box) return false;
  MessageBoxModel& box = *stack_.back().box;
  if (box.answer != 0 || !IsAnswerOf(box.buttons, answer)) return false;
  box.answer = answer;
  return true;
}

// Blocks until the menu is closed and returns the chosen command, or 0 when it closes without a
// choice.
int UiThread::TrackPopupMenu(const MenuItem& menu, int x, int y) {
  PopupMenuModel popup{menu, x, y, 0, false};
  Push({nullptr, nullptr, &popup});
  FrameGuard guard{*this};
  RunUntil([&popup] { return popup.closed; });
  return popup.chosen;
}

bool UiThread::ChoosePopupItem(int command) {
  if (stack_.empty() || !stack_.back().popup) return false;
  PopupMenuModel& popup = *stack_.back().popup;
  // 0 closes the menu without a choice; any other command must belong to one of its leaves.
  if (command != 0 && !popup.menu.Find(command)) return false;
  popup.chosen = command;
  popup.closed = true;
  return true;
}

// Also null when a box or popup is on top, even if a dialog lies beneath it.
Dialog* UiThread::TopDialog() const {
  return stack_.empty() ? nullptr : stack_.back().dialog;
}

void UiThread::Rotate() {
  std::swap(metrics_.width, metrics_.height);
  // Copy: a size handler may open or close nothing, but keep the walk safe anyway.
  auto frames = stack_;
  for (const auto& frame : frames) {
    // Every running dialog is told, not just the top one, since those beneath show again later
    // with the new size.
    if (frame.dialog && frame.dialog->running()) frame.dialog->OnSize();
  }
}

Json UiThread::DescribeScreen() const {
  Json frames = Json(Json::Array{});
  for (const auto& frame : stack_) {
    // Each frame must have one of its three pointers set; the popup is taken for granted when the
    // other two are null.
    frames.Push(frame.dialog ? frame.dialog->Describe() : frame.box ? frame.box->Describe() : frame.popup->Describe());
  }
  Json j;
  // Copied before the next line moves the list away; the two lines cannot change places.
  j.Set("top", frames.AsArray().empty() ? Json() : frames.AsArray().back());
  j.Set("stack", std::move(frames));
  Json windows = Json(Json::Array{});
  for (const ScreenWindow* window : windows_) windows.Push(window->Describe());
  j.Set("windows", std::move(windows));
  Json m;
  m.Set("width", metrics_.width);
  m.Set("height", metrics_.height);
  j.Set("screen", std::move(m));
  j.Set("clipboard", Utf16ToUtf8(clipboard));
  j.Set("waitCursor", waitCursor);
  Json beepList = Json(Json::Array{});
  for (BoxIcon b : beeps) beepList.Push(IconName(b));
  j.Set("beeps", std::move(beepList));
  j.Set("inputPanel", inputPanel.Describe(metrics_));
  return j;
}

}  // namespace karavel::ui

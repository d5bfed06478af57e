/*
 * Checks the calendar and time picker from the bottom up: first the plain functions that parse,
 * format and move dates and times, then the two controls inside a dialog, and last a dialog
 * template that creates them. The middle tests share a fixture whose dialog logs notifications and
 * commands, so that a test can compare what the user did with both the control's state and what
 * the dialog was told. Most of them drive the dialog directly, without a modal loop. Logs grow
 * until a test clears them, so each comparison covers the steps since the last clear.
 */
#include "karavel/ui/date_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/platform/window.h"
#include "karavel/ui/dialog.h"
#include "karavel/ui/dialog_template.h"
#include "karavel/ui/testing/script.h"

namespace karavel::ui {
namespace {

using testing::ScriptSteps;

TEST(CalendarDates, AcceptOnlyDaysThatExistWithinTheRange) {
  struct Row {
    const char16_t* text;
    bool accepted;
  };
  // Leap years by the Gregorian rule: every fourth year, not the centuries, but every fourth century.
  const Row rows[] = {
      {u"2026-12-15", true},  {u"2026/12/15", true},  {u"1601-01-01", true},  {u"1600-12-31", false},
      {u"9999-12-31", true},  {u"10000-01-01", false}, {u"2028-02-29", true}, {u"2027-02-29", false},
      {u"1900-02-29", false}, {u"2000-02-29", true},  {u"2026-04-31", false}, {u"2026-04-30", true},
      {u"2026-13-01", false}, {u"2026-00-10", false}, {u"2026-01-00", false}, {u"2026-01-32", false},
      {u"2026-12-15x", false}, {u"2026-12/15", false}, {u"２０２６-12-15", false}, {u"-2026-12-15", false},
      {u"", false},           {u"2026--15", false},
  };
  // The row's text is streamed with the check, because one line tests the whole table and a
  // failure would otherwise not say which date was wrong.
  for (const Row& row : rows) {
    EXPECT_EQ(ParseCalendarDate(row.text).has_value(), row.accepted) << Utf16ToUtf8(row.text);
  }
  EXPECT_EQ(ParseCalendarDate(u"2026/12/15"), (CalendarDate{2026, 12, 15}));
}

TEST(CalendarDates, WeekdaysAndMovesAcrossMonthsYearsAndTheRangesEdges) {
  // Weekdays from a perpetual calendar (0 Sunday).
  EXPECT_EQ(Weekday({2026, 12, 15}), 2);
  // The first and last days of the range are tested as well as ordinary ones, since day counting
  // is likeliest to be off by one there.
  EXPECT_EQ(Weekday({1601, 1, 1}), 1);
  EXPECT_EQ(Weekday({2000, 1, 1}), 6);
  EXPECT_EQ(Weekday({9999, 12, 31}), 5);
  EXPECT_EQ(AddDays({2026, 12, 31}, 1), (CalendarDate{2027, 1, 1}));
  EXPECT_EQ(AddDays({2028, 2, 28}, 1), (CalendarDate{2028, 2, 29}));
  EXPECT_EQ(AddDays({2027, 3, 1}, -1), (CalendarDate{2027, 2, 28}));
  // A move that would leave the range gives no date; it does not stop at the nearest valid one.
  EXPECT_EQ(AddDays({1601, 1, 1}, -1), std::nullopt);
  EXPECT_EQ(AddDays({9999, 12, 31}, 1), std::nullopt);
  // February 2027 has no 31st, so the day is cut to the month's last: 31 January plus one month is
  // 28 February, not 3 March.
  EXPECT_EQ(AddMonths({2027, 1, 31}, 1), (CalendarDate{2027, 2, 28}));
  EXPECT_EQ(AddMonths({2026, 12, 15}, 1), (CalendarDate{2027, 1, 15}));
  // One month before January 1601 is December 1600, outside the range, so the result is empty
  // whatever the day.
  EXPECT_EQ(AddMonths({1601, 1, 15}, -1), std::nullopt);
  EXPECT_EQ(AddMonths({9999, 12, 1}, 1), std::nullopt);
}

TEST(ClockTimes, AcceptHoursToTwentyThreeAndMinutesToFiftyNine) {
  struct Row {
    const char16_t* text;
    bool accepted;
  };
  // The hour may have one or two digits but the minute needs exactly two, so "9:05" passes while
  // "9:5" and "9:055" do not. A full-width digit is refused even though it looks like a number.
  const Row rows[] = {
      {u"9:05", true},  {u"09:05", true},  {u"0:00", true},  {u"23:59", true}, {u"24:00", false},
      {u"23:60", false}, {u"9:5", false},  {u"9:055", false}, {u"9", false},   {u":05", false},
      {u"ab:cd", false}, {u"9:0a", false}, {u"-1:05", false}, {u"", false},    {u"９:05", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ParseClockTime(row.text).has_value(), row.accepted) << Utf16ToUtf8(row.text);
  }
  EXPECT_EQ(ParseClockTime(u"09:05"), (ClockTime{9, 5}));
  // The hour is written without a leading zero, so text read as "09:05" comes back as "9:05",
  // while the minute keeps its two digits.
  EXPECT_EQ(FormatClockTime({9, 5}), u"9:05");
  EXPECT_EQ(FormatClockTime({23, 0}), u"23:00");
}

// A dialog with a calendar, a picker and a button, logging every notification it gets.
class DateDialog : public Dialog {
 public:
  // The controls are added in the constructor, not in OnInitDialog, so they exist before any modal
  // loop runs and the fixture can look them up at once. The fixed start values, 1 December 2026
  // and 12:00, are what the tests below count from.
  explicit DateDialog(UiThread& ui) : Dialog(ui, 163, u"d") {
    AddControl(ControlKind::MonthCalendar, 1030).SelectDate({2026, 12, 1});
    AddControl(ControlKind::TimePicker, 1024).SetTime({12, 0});
    AddControl(ControlKind::Button, 1, u"OK");
  }
  void OnNotify(int id, int code, const std::u16string&) override { log.push_back({id, code}); }
  // Records the command first and then hands it to the base class, whose handling is still needed:
  // without it, command 1 would not end the dialog in the DoModal test.
  void OnCommand(int id, int code) override {
    commands.push_back(id);
    Dialog::OnCommand(id, code);
  }
  std::vector<std::pair<int, int>> log;
  std::vector<int> commands;
  using Log = std::vector<std::pair<int, int>>;
};

class DateControls : public ::testing::Test {
 protected:
  // The order of these members matters: the dialog keeps to the thread object it is given, and the
  // two references are bound to controls found in the dialog, so each must be built after the one
  // it depends on.
  UiThread ui_;
  DateDialog dialog_{ui_};
  Control& calendar_ = *dialog_.Find(1030);
  Control& picker_ = *dialog_.Find(1024);
};

TEST_F(DateControls, ATappedDayIsChosenAndABadOneChangesNothing) {
  EXPECT_TRUE(dialog_.PickDate(1030, {2026, 12, 15}));
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 12, 15}));
  // Moving from the 1st to the 15th gives two notifications, first that the selection changed and
  // then that a day was chosen. Choosing the same day again gives the second alone.
  EXPECT_EQ(dialog_.log, (DateDialog::Log{{1030, kMcnSelChange}, {1030, kMcnSelect}}));
  dialog_.log.clear();
  EXPECT_TRUE(dialog_.PickDate(1030, {2026, 12, 15}));  // the same day again: chosen, not moved
  EXPECT_EQ(dialog_.log, (DateDialog::Log{{1030, kMcnSelect}}));
  dialog_.log.clear();
  // One bad value of each kind: a 29 February in a common year, the day before the range, the day
  // after it, a month 13 and a day 0. Each must leave both the date and the log as they were.
  for (CalendarDate bad : {CalendarDate{2026, 2, 29}, CalendarDate{1600, 12, 31}, CalendarDate{10000, 1, 1},
                           CalendarDate{2026, 13, 1}, CalendarDate{2026, 12, 0}}) {
    EXPECT_FALSE(dialog_.PickDate(1030, bad)) << FormatCalendarDate(bad);
  }
  EXPECT_FALSE(dialog_.Type(1030, u"2026-02-30"));
  EXPECT_FALSE(dialog_.Type(1030, u"十二月十五日"));
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 12, 15}));
  EXPECT_TRUE(dialog_.log.empty());
  EXPECT_FALSE(dialog_.PickDate(1024, {2026, 12, 15}));  // a picker has no days
  EXPECT_TRUE(dialog_.Type(1030, u"2027-01-31"));
  EXPECT_EQ(calendar_.date, (CalendarDate{2027, 1, 31}));
  // Choosing a date also brings its month into view, so the description now says January although
  // December was shown before.
  EXPECT_EQ(calendar_.Describe()["month"].AsInt(), 1);
  EXPECT_EQ(calendar_.Describe()["date"].AsString(), "2027-01-31");
}

TEST_F(DateControls, TheMonthButtonsShowAMonthWithoutChoosingAndStopAtTheRange) {
  // The second argument is a step from the month on show, not a month number: from December 2026,
  // one step gives January 2027 and the next gives February with its 28 days. The chosen date
  // stays at 1 December throughout.
  ASSERT_TRUE(dialog_.ShowMonth(1030, 1));
  Json shown = calendar_.Describe();
  EXPECT_EQ(shown["year"].AsInt(), 2027);
  EXPECT_EQ(shown["month"].AsInt(), 1);
  EXPECT_EQ(shown["days"].AsInt(), 31);
  EXPECT_EQ(shown["firstWeekday"].AsInt(), 5);  // 1 January 2027 is a Friday
  EXPECT_TRUE(dialog_.ShowMonth(1030, 1));
  EXPECT_EQ(calendar_.Describe()["days"].AsInt(), 28);
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 12, 1}));
  EXPECT_TRUE(dialog_.log.empty());
  // Picking the last day first puts December 9999 on show, so the next step forward has nowhere to
  // go and must be refused without changing the view. The first month is tested the same way
  // backwards.
  ASSERT_TRUE(dialog_.PickDate(1030, {9999, 12, 31}));
  EXPECT_FALSE(dialog_.ShowMonth(1030, 1));
  EXPECT_EQ(calendar_.Describe()["month"].AsInt(), 12);
  ASSERT_TRUE(dialog_.PickDate(1030, {1601, 1, 1}));
  EXPECT_FALSE(dialog_.ShowMonth(1030, -1));
  EXPECT_EQ(calendar_.Describe()["year"].AsInt(), 1601);
}

TEST_F(DateControls, KeysMoveTheCalendarsChoiceAndChangeThePickersFields) {
  // Keys go to the control that has the focus, so this must come before them.
  dialog_.SetFocus(1030);
  dialog_.Key(kVkRight);
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 12, 2}));
  // Down moves a whole week, from the 2nd to the 9th. Up then returns to the 2nd, and two steps
  // left pass the 1st to 30 November.
  dialog_.Key(kVkDown);
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 12, 9}));
  dialog_.Key(kVkUp);
  dialog_.Key(kVkLeft);
  dialog_.Key(kVkLeft);
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 11, 30}));
  // Page Down moves by a month and keeps the day, from 30 November to 30 December.
  dialog_.Key(kVkNext);
  EXPECT_EQ(calendar_.date, (CalendarDate{2026, 12, 30}));
  EXPECT_EQ(dialog_.log.back(), (std::pair<int, int>{1030, kMcnSelect}));
  ASSERT_TRUE(dialog_.PickDate(1030, {9999, 12, 31}));
  dialog_.log.clear();
  dialog_.Key(kVkRight);  // past the range: nothing moves
  EXPECT_EQ(calendar_.date, (CalendarDate{9999, 12, 31}));
  EXPECT_TRUE(dialog_.log.empty());

  dialog_.SetFocus(1024);
  // The log was empty before the focus moved, so this shows that the calendar reports losing the
  // focus and that the picker reports nothing on gaining it.
  EXPECT_EQ(dialog_.log, (DateDialog::Log{{1030, kNmKillFocus}}));
  dialog_.log.clear();
  dialog_.Key(kVkDown);  // the hour, from 12 to 11
  dialog_.Key(kVkRight);
  // The fields turn round independently: the minute goes from 0 to 59 and the hour stays 11
  // instead of dropping to 10.
  dialog_.Key(kVkDown);  // the minute, from 0 round to 59
  EXPECT_EQ(picker_.time, (ClockTime{11, 59}));
  EXPECT_EQ(picker_.text(), u"11:59");
  EXPECT_EQ(dialog_.log, (DateDialog::Log{{1024, kDtnDateTimeChange}, {1024, kDtnDateTimeChange}}));
  dialog_.Key(kVkLeft);
  // Twelve presses take the hour from 11 to 23 and the thirteenth to 0; the minute stays 59.
  for (int k = 0; k < 13; ++k) dialog_.Key(kVkUp);
  EXPECT_EQ(picker_.time, (ClockTime{0, 59}));  // 23 goes round to 0
  EXPECT_TRUE(dialog_.commands.empty());
}

TEST_F(DateControls, ATimeIsSetOnlyWhenItIsOneAndTheFocusLeavingThePickerIsReported) {
  EXPECT_TRUE(dialog_.Type(1024, u"9:05"));
  EXPECT_EQ(picker_.time, (ClockTime{9, 5}));
  EXPECT_EQ(picker_.text(), u"9:05");
  EXPECT_EQ(dialog_.log, (DateDialog::Log{{1024, kDtnDateTimeChange}}));
  dialog_.log.clear();
  for (const char16_t* bad : {u"ab:cd", u"9時5分", u"24:00", u"9:60", u""}) {
    EXPECT_FALSE(dialog_.Type(1024, bad)) << Utf16ToUtf8(bad);
  }
  EXPECT_FALSE(dialog_.SetTime(1024, {-1, 5}));
  EXPECT_FALSE(dialog_.SetTime(1030, {9, 5}));  // a calendar has no time
  // Setting the time it already has succeeds but sends no notification, so a true result does not
  // mean that something changed.
  EXPECT_TRUE(dialog_.SetTime(1024, {9, 5}));   // the same time: no change to report
  EXPECT_EQ(picker_.text(), u"9:05");
  EXPECT_TRUE(dialog_.log.empty());
  // Pressing the button takes the focus from the picker before the button's command.
  EXPECT_TRUE(dialog_.Press(1));
  // SetFocus is not called in this test; the picker holds the focus from the input above, and the
  // button's press takes it away.
  EXPECT_EQ(dialog_.log, (DateDialog::Log{{1024, kNmKillFocus}}));
  EXPECT_EQ(dialog_.commands, std::vector<int>{1});
}

TEST(Dialog, RunsAgainAfterItEndedButNotWhileItRunsAndTakesCommandsAsMessages) {
  UiThread ui;
  DateDialog dialog(ui);
  int again = 0;
  // The step runs inside the dialog's own modal loop, so the DoModal here is a second start of a
  // running dialog and must return -1 at once.
  ScriptSteps(ui, {[&] {
    again = dialog.DoModal();
    // WM_COMMAND: the command in the low word, the notification code in the high one.
    dialog.WindowProc(platform::kWmCommand, (5u << 16) | 1u, 0);
  }});
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(again, -1);
  EXPECT_EQ(dialog.commands, (std::vector<int>{1}));
  // Run again, it starts without the focus it had: no control is told it lost the focus.
  dialog.SetFocus(1024);
  // Cleared so that the log holds just what the second run produces. Had the focus on 1024
  // survived into that run, moving it to 1030 would log a lost focus.
  dialog.log.clear();
  ScriptSteps(ui, {[&] {
    EXPECT_EQ(dialog.focus(), 0);
    dialog.SetFocus(1030);
    dialog.Key(kVkEscape);
  }});
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_TRUE(dialog.log.empty());
}

TEST(DialogTemplates, MakeACalendarOnTodayAndATimePicker) {
  DialogTemplate source;
  source.pointSize = 9;
  // Both classes are given by name, not by ordinal, so this also covers the lookup that turns a
  // class name into a kind of control.
  for (auto [cls, id] : {std::pair{kClassMonthCalendar, 1030}, std::pair{kClassDateTimePicker, 1024}}) {
    TemplateItem item;
    item.style = kWsChild | kWsVisible;
    item.windowClass = TemplateField{false, 0, std::u16string(cls)};
    item.id = static_cast<std::uint16_t>(id);
    item.cx = item.cy = 20;
    source.items.push_back(item);
  }
  UiThread ui;
  Dialog dialog(ui, 163, u"d");
  AddTemplateControls(dialog, source, ui.metrics(), "fixture");
  ASSERT_EQ(dialog.controls().size(), 2u);
  const CalendarDate before = Today();
  const CalendarDate shown = dialog.Find(1030)->date;
  EXPECT_TRUE(shown == before || shown == Today());  // midnight may pass between the two
  EXPECT_EQ(dialog.Find(1024)->kind(), ControlKind::TimePicker);
  // The picker's starting time is not fixed, so the test asks only that its text and its time
  // agree.
  EXPECT_EQ(dialog.Find(1024)->text(), FormatClockTime(dialog.Find(1024)->time));
}

}  // namespace
}  // namespace karavel::ui

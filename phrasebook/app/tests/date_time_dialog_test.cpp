// The date and time dialog, driven as a user would through the automation socket; nothing in the
// program carries its command, so the test sends it to the page dialog as another program could.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "karavel/phrasebook/app/date_time_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/window.h"
#include "karavel/ui/driver.h"
#include "driver_pages.h"
#include "test_device.h"

namespace karavel::phrasebook {
namespace {

using testing::WaitUntil;

const ui::Json* ControlOf(const ui::Json& dialog, int id) {
  for (const auto& c : dialog["controls"].AsArray()) {
    if (c["id"].AsInt() == id) return &c;
  }
  return nullptr;
}

class WendrickDateDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WritePhraseBook(device_);
    d_ = testing::StartWendrick(device_);
    ASSERT_TRUE(d_);
    ASSERT_TRUE(d_->Press(kButtonFrequent)["ok"].AsBool());
    ASSERT_EQ(d_->Top()["template"].AsInt(), kPageTemplate);
    // The page dialog carries the program's caption and is the newest such window.
    page_ = platform::FindWindow(u"Dialog", u"ウェンドリック 中国");
    ASSERT_NE(page_, 0u);
  }

  // Posts the command to the page dialog and waits for the dialog to show.
  bool Open() {
    return platform::PostMessage(page_, platform::kWmCommand, kDateCommand, 0) &&
           WaitUntil([&] { return d_->Top()["template"].AsInt() == kDateTimeTemplate; });
  }
  std::pair<std::string, std::string> Texts() {
    const ui::Json state = d_->Top()["state"];
    return {state["date"].AsString(), state["time"].AsString()};
  }
  int OpenDialogs() {
    int open = 0;
    for (const auto& frame : d_->Screen()["stack"].AsArray()) open += frame["template"].AsInt() == kDateTimeTemplate;
    return open;
  }

  platform::testing::ScopedDevice device_;
  std::unique_ptr<ui::Driver> d_;
  platform::WindowHandle page_ = 0;
};

TEST_F(WendrickDateDialog, TheCommandOpensItWithItsCalendarPickerAndButtons) {
  ASSERT_TRUE(Open());
  const ui::Json top = d_->Top();
  EXPECT_EQ(top["caption"].AsString(), "ダイアログ");
  const std::pair<int, const char*> controls[] = {
      {kMonthCalendar, "monthcalendar"}, {kTimePicker, "timepicker"}, {1, "button"}, {2, "button"}};
  for (const auto& [id, kind] : controls) {
    const ui::Json* c = ControlOf(top, id);
    ASSERT_TRUE(c) << id;
    EXPECT_EQ((*c)["kind"].AsString(), kind);
    const auto& r = (*c)["rect"].AsArray();
    EXPECT_TRUE(r[0].AsInt() >= 0 && r[2].AsInt() <= 240 && r[0].AsInt() < r[2].AsInt()) << c->Dump();
  }
  EXPECT_EQ((*ControlOf(top, 1))["text"].AsString(), "OK");
  EXPECT_EQ((*ControlOf(top, 2))["text"].AsString(), "キャンセル");
  EXPECT_EQ(Texts(), (std::pair<std::string, std::string>{"", ""}));
  // Controls in a column: the calendar, the picker under it, the buttons under both.
  EXPECT_LE((*ControlOf(top, kMonthCalendar))["rect"].AsArray()[3].AsInt(),
            (*ControlOf(top, kTimePicker))["rect"].AsArray()[1].AsInt());
  EXPECT_LE((*ControlOf(top, kTimePicker))["rect"].AsArray()[3].AsInt(), (*ControlOf(top, 1))["rect"].AsArray()[1].AsInt());
}

TEST_F(WendrickDateDialog, ChosenDateAndTimeBecomeTextsThatOkKeepsAndCancelEmpties) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(d_->PickDate(kMonthCalendar, 2027, 1, 3)["ok"].AsBool());
  EXPECT_EQ(Texts().first, "1月3日");
  EXPECT_TRUE(d_->PickDate(kMonthCalendar, 2026, 12, 15)["ok"].AsBool());
  EXPECT_EQ(Texts().first, "12月15日");
  // The picker opens on the clock's time, and a time it already shows is no change: two
  // different times make the second a change whatever the clock says.
  EXPECT_TRUE(d_->SetTime(kTimePicker, 10, 6)["ok"].AsBool());
  EXPECT_TRUE(d_->SetTime(kTimePicker, 9, 5)["ok"].AsBool());
  EXPECT_EQ(Texts(), (std::pair<std::string, std::string>{"12月15日", "9時5分"}));
  // OK by the Enter key keeps both, and the one dialog shows them when it opens again.
  d_->Key(ui::kVkReturn);
  EXPECT_EQ(d_->Top()["template"].AsInt(), kPageTemplate);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Texts(), (std::pair<std::string, std::string>{"12月15日", "9時5分"}));
  // Cancel empties both.
  EXPECT_TRUE(d_->Press(2)["ok"].AsBool());
  EXPECT_EQ(d_->Top()["template"].AsInt(), kPageTemplate);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Texts(), (std::pair<std::string, std::string>{"", ""}));
  d_->Key(ui::kVkEscape);
  EXPECT_EQ(d_->Top()["template"].AsInt(), kPageTemplate);
}

TEST_F(WendrickDateDialog, ThePickerLosingTheFocusGivesItsOwnText) {
  ASSERT_TRUE(Open());
  // Not the time the picker may open on, so that typing it is a change.
  ASSERT_TRUE(d_->SetTime(kTimePicker, 0, 0)["ok"].AsBool());
  ASSERT_TRUE(d_->Type(kTimePicker, "23:07")["ok"].AsBool());
  EXPECT_EQ(Texts().second, "23時7分");
  // Tapping OK takes the focus from the picker first: the time text becomes what the picker shows.
  EXPECT_TRUE(d_->Press(1)["ok"].AsBool());
  ASSERT_TRUE(Open());
  EXPECT_EQ(Texts().second, "23:07");
  d_->Key(ui::kVkReturn);
}

TEST_F(WendrickDateDialog, ADayOrTimeThatIsNotOneIsRefusedWithNothingChanged) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(d_->PickDate(kMonthCalendar, 2026, 12, 15)["ok"].AsBool());
  ASSERT_TRUE(d_->SetTime(kTimePicker, 9, 5)["ok"].AsBool());
  const ui::Json before = d_->Top();
  EXPECT_FALSE(d_->PickDate(kMonthCalendar, 2026, 2, 30)["ok"].AsBool());
  EXPECT_FALSE(d_->PickDate(kMonthCalendar, 10000, 1, 1)["ok"].AsBool());
  // 2^32 + 2026: cut to 32 bits it would be a year in range.
  EXPECT_FALSE(
      d_->Request(ui::Json::Parse(R"({"cmd":"pick","id":1030,"year":4294969322,"month":12,"day":16})").value())["ok"].AsBool());
  EXPECT_FALSE(d_->Type(kMonthCalendar, "1600-12-31")["ok"].AsBool());
  EXPECT_FALSE(d_->Type(kTimePicker, "ab:cd")["ok"].AsBool());
  EXPECT_FALSE(d_->SetTime(kTimePicker, 24, 0)["ok"].AsBool());
  EXPECT_FALSE(d_->Request(ui::Json::Parse(R"({"cmd":"time","id":1024,"hour":"nine","minute":5})").value())["ok"].AsBool());
  EXPECT_EQ(d_->Top().Dump(), before.Dump());
}

TEST_F(WendrickDateDialog, RapidOpeningAndClosingLeavesOneDialog) {
  // While it is open, the command sent again does nothing: the send comes back at once.
  std::optional<std::intptr_t> first;
  std::thread opener([&] { first = platform::SendMessageWithin(page_, platform::kWmCommand, kDateCommand, 0, 60000); });
  ASSERT_TRUE(WaitUntil([&] { return d_->Top()["template"].AsInt() == kDateTimeTemplate; }));
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(platform::SendMessageWithin(page_, platform::kWmCommand, kDateCommand, 0, 20000).has_value());
  }
  EXPECT_EQ(OpenDialogs(), 1);
  EXPECT_EQ(platform::FindWindows(u"Dialog", u"ダイアログ").size(), 1u);
  d_->Key(ui::kVkEscape);
  opener.join();
  EXPECT_TRUE(first.has_value());
  // Opened and closed in quick turns, it ends each time and leaves nothing behind.
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(Open()) << k;
    EXPECT_EQ(OpenDialogs(), 1);
    d_->Press(k % 2 == 0 ? 1 : 2);
  }
  EXPECT_EQ(d_->Top()["template"].AsInt(), kPageTemplate);
  EXPECT_TRUE(platform::FindWindows(u"Dialog", u"ダイアログ").empty());
  EXPECT_TRUE(d_->running());
}

}  // namespace
}  // namespace karavel::phrasebook

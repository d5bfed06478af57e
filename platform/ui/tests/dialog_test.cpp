/*
 * Runs modal dialogs, message boxes and two controls without a real user. A test queues steps on
 * the UI thread object and then calls DoModal; the steps run inside that loop and press, type or
 * answer through whichever dialog is on top, until one of them ends it. Results are mostly checked
 * after DoModal returns, from counters and logs that the small dialog classes keep. The last two
 * tests need no loop and work on a control and an input panel directly.
 */
#include "karavel/ui/dialog.h"

#include <gtest/gtest.h>

#include <thread>

#include "karavel/ui/testing/script.h"

namespace karavel::ui {
namespace {

using testing::ScriptSteps;

class Inner : public Dialog {
 public:
  using Dialog::Dialog;
  bool OnInitDialog() override {
    AddControl(ControlKind::ComboBox, 1018);
    AddControl(ControlKind::Button, 1006, u"検索");
    return true;
  }
  void OnCommand(int id, int code) override {
    // Packs the control and its notification code into one number, so that 1018 with code 3
    // becomes 10183. This stays unambiguous while the codes are below 10.
    log.push_back(id * 10 + code);
    Dialog::OnCommand(id, code);
  }
  std::vector<int> log;
};

class Outer : public Dialog {
 public:
  using Dialog::Dialog;
  bool OnInitDialog() override {
    AddControl(ControlKind::Button, 1000, u"開く");
    // The left key sends a command itself; the right one has no command of its own and opens a
    // menu whose single entry sends 32785.
    SetSoftKeyBar({139, {u"左", 32788, false, {}}, {u"メニュー", 0, false, {{u"終了", 32785, false, {}}}}});
    return true;
  }
  void OnSize() override { ++sizes; }
  void OnCommand(int id, int code) override {
    if (id == 1000) {
      // The inner dialog lives on the stack of this handler, and its DoModal returns only when it
      // has ended. Its result and log are copied out here because it is destroyed at the end of
      // this block.
      Inner inner(ui(), 130, u"page");
      innerResult = inner.DoModal();
      innerLog = inner.log;
    } else if (id == 32785) {
      answer = ui().MessageBox(u"終了しますか?", u"t", BoxButtons::OkCancel, BoxIcon::Question);
      // Cancel leaves the dialog running, which lets the test ask the question a second time and
      // then answer OK.
      if (answer == kIdOk) EndDialog(kIdOk);
    } else {
      Dialog::OnCommand(id, code);
    }
  }
  int sizes = 0, innerResult = 0, answer = 0;
  std::vector<int> innerLog;
};

TEST(Dialog, NestsModalLoopsAndMessageBoxes) {
  UiThread ui;
  Outer outer(ui, 102, u"main");
  // The steps depend on their order, since each acts on what the one before left on top: the inner
  // dialog, then the outer one again, then a message box.
  ScriptSteps(ui, {
      [&] { EXPECT_TRUE(ui.TopDialog()->Press(1000)); },
      [&] {
        ASSERT_EQ(ui.stack().size(), 2u);
        // Typing gives the combo box the focus and Tab takes it away, which accounts for the two
        // entries expected in the inner log. Return then closes the page with kIdOk.
        EXPECT_TRUE(ui.TopDialog()->Type(1018, u"駅"));
        ui.TopDialog()->Key(kVkTab);  // focus leaves the combo box
        ui.TopDialog()->Key(kVkReturn);
      },
      [&] { EXPECT_TRUE(ui.TopDialog()->ChooseMenu(32785)); },
      [&] {
        Json screen = ui.DescribeScreen();
        EXPECT_EQ(screen["top"]["kind"].AsString(), "messagebox");
        EXPECT_EQ(screen["top"]["buttons"].AsString(), "okcancel");
        // The box offers OK and Cancel, so Yes is refused and the box stays up for the next
        // answer.
        EXPECT_FALSE(ui.AnswerBox(kIdYes));
        EXPECT_TRUE(ui.AnswerBox(kIdCancel));
      },
      [&] { ui.TopDialog()->ChooseMenu(32785); },
      [&] { ui.AnswerBox(kIdOk); },
  });
  EXPECT_EQ(outer.DoModal(), kIdOk);
  EXPECT_EQ(outer.innerResult, kIdOk);
  EXPECT_EQ(outer.innerLog, (std::vector<int>{10180 + kCbnSetFocus, 10180 + kCbnKillFocus}));
  // The one size call comes from opening the dialog; nothing in this test resizes it.
  EXPECT_EQ(outer.sizes, 1);
  EXPECT_TRUE(ui.stack().empty());
}

TEST(Dialog, RefusesInputTheScreenDoesNotOffer) {
  UiThread ui;
  Outer outer(ui, 102, u"main");
  ScriptSteps(ui, {[&] {
    Dialog& d = *ui.TopDialog();
    EXPECT_FALSE(d.Press(4242));
    EXPECT_FALSE(d.ChooseMenu(1));
    // A hidden control still exists and can be found, but it must refuse input just as an unknown
    // one does.
    d.Find(1000)->visible = false;
    EXPECT_FALSE(d.Press(1000));
    EXPECT_FALSE(d.Type(1000, u"x"));
    EXPECT_FALSE(ui.AnswerBox(kIdOk));
    // The entry is found by its command although it sits inside the right key's menu and not on
    // the bar itself.
    EXPECT_TRUE(d.softKeys()->Check(32785, true));
    EXPECT_TRUE(d.softKeys()->Find(32785)->checked);
    EXPECT_FALSE(d.softKeys()->Check(99, true));
    d.WindowProc(kWmClose, 0, 0);
  }});
  EXPECT_EQ(outer.DoModal(), kIdCancel);
}

TEST(Dialog, AStalledLoopFailsInsteadOfHanging) {
  UiThread ui;
  Outer outer(ui, 102, u"main");
  // With no steps queued and no outside input announced, nothing could ever end this loop, so it
  // throws. The dialog must still come off the stack on the way out.
  EXPECT_THROW(outer.DoModal(), UiStalled);
  EXPECT_TRUE(ui.stack().empty());

  // Once outside input is announced, an idle loop may wait for it, so here it is the 20
  // millisecond limit that makes it give up.
  ui.SetExternalInput(true);
  ui.SetStallTimeout(std::chrono::milliseconds(20));
  Outer again(ui, 102, u"main");
  EXPECT_THROW(again.DoModal(), UiStalled);
}

// Serving another program's message ends the dialog from inside an idle hook that reports no work.
TEST(Dialog, ADialogEndedByAnIdleHookThatReportsNoWorkReturns) {
  UiThread ui;
  ui.SetExternalInput(true);
  // The limit is there for the failing case: a loop that missed the end of its dialog would go on
  // waiting and then throw UiStalled instead of returning kIdCancel.
  ui.SetStallTimeout(std::chrono::milliseconds(2000));
  Outer outer(ui, 102, u"main");
  bool served = false;
  ui.AddIdleHook([&] {
    if (!served) outer.EndDialog(kIdCancel);
    served = true;
    return false;
  });
  EXPECT_EQ(outer.DoModal(), kIdCancel);
}

TEST(Dialog, RunsWorkPostedFromOtherThreads) {
  UiThread ui;
  // Without this the loop could find itself idle before the other thread has posted anything, and
  // fail as stalled.
  ui.SetExternalInput(true);
  Outer outer(ui, 102, u"main");
  std::thread other([&] { ui.Post([&] { ui.TopDialog()->WindowProc(kWmClose, 0, 0); }); });
  EXPECT_EQ(outer.DoModal(), kIdCancel);
  other.join();
}

TEST(Dialog, RotationSwapsTheScreenAndResizesEveryOpenDialog) {
  UiThread ui;
  Outer outer(ui, 102, u"main");
  // Ending the dialog is a separate step, so the loop gets a turn after the rotation. The two
  // sizes expected are one for opening and one for rotating.
  ScriptSteps(ui, {[&] { ui.Rotate(); }, [&] { outer.EndDialog(kIdOk); }});
  outer.DoModal();
  EXPECT_EQ(outer.sizes, 2);
  EXPECT_EQ(ui.metrics().width, 320);
}

// A report list of two rows; its notifications are logged.
class Report : public Dialog {
 public:
  using Dialog::Dialog;
  bool OnInitDialog() override {
    Control& list = AddControl(ControlKind::ListView, 1002);
    list.columns = {u"訳語", u"品詞"};
    // InsertRow fills the first column and returns the row's index, which SetCell needs for the
    // second. The other row leaves its second cell unset, to show that it reads as empty text.
    list.SetCell(list.InsertRow(u"看"), 1, u"動詞");
    list.InsertRow(u"观看");
    return true;
  }
  // A notification from any other control is logged as 0, which makes the comparison fail instead
  // of passing unnoticed.
  void OnNotify(int id, int code, const std::u16string&) override { log.push_back(id == 1002 ? code : 0); }
  std::vector<int> log;
};

TEST(Dialog, AReportListTellsEachRowChangeBeforeTheTap) {
  UiThread ui;
  Report d(ui, 102, u"report");
  ScriptSteps(ui, {[&] {
    Control& list = *d.Find(1002);
    const int changed = kLvnItemChanged, click = kNmClick;
    // Each step starts from the selection that the one before left, beginning with none, so the
    // rows cannot be reordered. Row -1 stands for a tap beside the rows and is accepted; -2 and 2
    // are no rows at all and must change nothing.
    struct Step {
      int row;
      bool taken;
      std::vector<int> log;
      int selected;
    } steps[] = {
        {1, true, {changed, click}, 1},           // a row selected
        {1, true, {click}, 1},                    // the same row again
        {0, true, {changed, changed, click}, 0},  // one row off, another on
        {-1, true, {changed, click}, -1},         // no row: the selection goes
        {-1, true, {click}, -1},
        {2, false, {}, -1},  // one past the last row
        {-2, false, {}, -1},
    };
    for (const Step& s : steps) {
      d.log.clear();
      EXPECT_EQ(d.TapListRow(1002, s.row), s.taken) << s.row;
      EXPECT_EQ(d.log, s.log) << s.row;
      EXPECT_EQ(list.selected, s.selected) << s.row;
    }
    EXPECT_EQ(list.focusedRow, 0) << "the last row tapped keeps the focus";
    EXPECT_EQ(d.focus(), 1002);
    d.log.clear();
    EXPECT_TRUE(d.Choose(1002, 1)) << "choosing a row is a tap on it";
    // The steps above left nothing selected, so there is one change here and not two.
    EXPECT_EQ(d.log, (std::vector<int>{changed, click}));
    EXPECT_EQ(list.Cell(0, 1), u"動詞");
    EXPECT_EQ(list.Cell(1, 1), u"");
    // A column or row past the end gives empty text, the same as an unset cell, so the caller
    // cannot tell the two apart.
    EXPECT_EQ(list.Cell(0, 2), u"");
    EXPECT_EQ(list.Cell(2, 0), u"");
    EXPECT_EQ(list.Describe()["rows"].Dump(), "[[\"看\",\"動詞\"],[\"观看\",\"\"]]");
    list.DeleteAllRows();
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.Describe()["rows"].Dump(), "[]");
    d.EndDialog(kIdOk);
  }});
  d.DoModal();
}

TEST(Controls, AComboBoxFindsAnEntryIgnoringTheCaseOfLatinLetters) {
  Control combo(ControlKind::ComboBox, 1005, u"");
  // Three entries differ in case alone or by a digit, so "hotel" must give the first match, 0, and
  // not the exact spelling at 4. Case is ignored for full-width letters too, but they do not match
  // their ASCII forms, and neither a prefix nor empty text finds anything.
  combo.items = {u"Hotel", u"ホテル", u"ＡＢ", u"hotel2", u"hotel"};
  struct Case {
    std::u16string_view text;
    int index;
  } cases[] = {{u"hotel", 0}, {u"HOTEL", 0}, {u"ホテル", 1}, {u"ａｂ", 2}, {u"Ａｂ", 2},
               {u"AB", -1},   {u"Hote", -1}, {u"ほてる", -1}, {u"", -1}};
  for (const Case& c : cases) EXPECT_EQ(FindStringExact(combo, c.text), c.index);
}

TEST(InputPanel, RectanglesGivenWithTheInformationStandUntilTheNextCall) {
  ScreenMetrics screen;
  InputPanel panel;
  // These two rectangles overlap, from 121 to 160, and are returned as given, so the panel does
  // not fit one to the other.
  panel.SetInfo(kSipfOn, Rect{0, 0, 239, 160}, Rect{0, 121, 239, 293});
  EXPECT_TRUE(panel.shown());
  EXPECT_EQ(panel.VisibleDesktop(screen), (Rect{0, 0, 239, 160}));
  EXPECT_EQ(panel.PanelRect(screen), (Rect{0, 121, 239, 293}));
  panel.SetInfo(0, Rect{0, 0, 239, 293}, std::nullopt);
  EXPECT_FALSE(panel.shown());
  EXPECT_EQ(panel.VisibleDesktop(screen), (Rect{0, 0, 239, 293}));
  // With no rectangles passed, the earlier ones are dropped and both are worked out from the
  // screen: the visible part ends at 214, where the panel begins.
  panel.SetInfo(kSipfOn);
  EXPECT_EQ(panel.VisibleDesktop(screen), (Rect{0, 26, 240, 214})) << "the screen's own again";
  EXPECT_EQ(panel.PanelRect(screen), (Rect{0, 214, 240, 294}));
}

}  // namespace
}  // namespace karavel::ui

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
    SetSoftKeyBar({139, {u"左", 32788, false, {}}, {u"メニュー", 0, false, {{u"終了", 32785, false, {}}}}});
    return true;
  }
  void OnSize() override { ++sizes; }
  void OnCommand(int id, int code) override {
    if (id == 1000) {
      Inner inner(ui(), 130, u"page");
      innerResult = inner.DoModal();
      innerLog = inner.log;
    } else if (id == 32785) {
      answer = ui().MessageBox(u"終了しますか?", u"t", BoxButtons::OkCancel, BoxIcon::Question);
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
  ScriptSteps(ui, {
      [&] { EXPECT_TRUE(ui.TopDialog()->Press(1000)); },
      [&] {
        ASSERT_EQ(ui.stack().size(), 2u);
        EXPECT_TRUE(ui.TopDialog()->Type(1018, u"駅"));
        ui.TopDialog()->Key(kVkTab);  // focus leaves the combo box
        ui.TopDialog()->Key(kVkReturn);
      },
      [&] { EXPECT_TRUE(ui.TopDialog()->ChooseMenu(32785)); },
      [&] {
        Json screen = ui.DescribeScreen();
        EXPECT_EQ(screen["top"]["kind"].AsString(), "messagebox");
        EXPECT_EQ(screen["top"]["buttons"].AsString(), "okcancel");
        EXPECT_FALSE(ui.AnswerBox(kIdYes));
        EXPECT_TRUE(ui.AnswerBox(kIdCancel));
      },
      [&] { ui.TopDialog()->ChooseMenu(32785); },
      [&] { ui.AnswerBox(kIdOk); },
  });
  EXPECT_EQ(outer.DoModal(), kIdOk);
  EXPECT_EQ(outer.innerResult, kIdOk);
  EXPECT_EQ(outer.innerLog, (std::vector<int>{10180 + kCbnSetFocus, 10180 + kCbnKillFocus}));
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
    d.Find(1000)->visible = false;
    EXPECT_FALSE(d.Press(1000));
    EXPECT_FALSE(d.Type(1000, u"x"));
    EXPECT_FALSE(ui.AnswerBox(kIdOk));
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
  EXPECT_THROW(outer.DoModal(), UiStalled);
  EXPECT_TRUE(ui.stack().empty());

  ui.SetExternalInput(true);
  ui.SetStallTimeout(std::chrono::milliseconds(20));
  Outer again(ui, 102, u"main");
  EXPECT_THROW(again.DoModal(), UiStalled);
}

TEST(Dialog, RunsWorkPostedFromOtherThreads) {
  UiThread ui;
  ui.SetExternalInput(true);
  Outer outer(ui, 102, u"main");
  std::thread other([&] { ui.Post([&] { ui.TopDialog()->WindowProc(kWmClose, 0, 0); }); });
  EXPECT_EQ(outer.DoModal(), kIdCancel);
  other.join();
}

TEST(Dialog, RotationSwapsTheScreenAndResizesEveryOpenDialog) {
  UiThread ui;
  Outer outer(ui, 102, u"main");
  ScriptSteps(ui, {[&] { ui.Rotate(); }, [&] { outer.EndDialog(kIdOk); }});
  outer.DoModal();
  EXPECT_EQ(outer.sizes, 2);
  EXPECT_EQ(ui.metrics().width, 320);
}

}  // namespace
}  // namespace karavel::ui

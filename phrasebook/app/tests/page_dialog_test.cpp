// The page dialog in this process, over a device with a small phrase book: the HTML view's
// messages, the icon and font tags, the arrow keys, copy and paste, and what closing clears.
#include <gtest/gtest.h>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/ui/testing/script.h"
#include "test_device.h"

namespace karavel::phrasebook {
namespace {

using platform::testing::ScopedDevice;

// Each test queues its checks as steps, and app.Run() carries them out while the dialogs are open.
// The device, the scripted answers and the UI thread are new for every test, but the installed
// responder is process-wide, so TearDown takes it back.
class PageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WritePhraseBook(device_);
    platform::SetMessageBoxResponder(responder_);
  }
  void TearDown() override {
    // Failures gather in the responder while the dialogs run; this line turns them into a test
    // failure.
    EXPECT_TRUE(responder_->Failures().empty());
    platform::SetMessageBoxResponder(nullptr);
  }
  // Runs the program: the main menu opens the page of `button`, then `check` runs on it, then the
  // page closes and the program ends without asking.
  void RunOnPage(int button, const std::function<void(PageDialog&)>& check,
                 const std::function<void(PhrasebookApp&)>& afterClose = {}) {
    PhrasebookApp app(ui_);
    // The steps hold `app` and the parameters by reference, which works because Run() returns
    // before they go out of scope. Their order matters: `check` dereferences the dialog that the
    // button press creates.
    std::vector<std::function<void()>> steps{
        [&] { ui_.TopDialog()->Press(button); },
        [&] { check(*app.page.dialog); },
        [&] {
          app.page.dialog->OnOK();
          app.exitConfirm = false;
        },
        [&] {
          // By now the page is closed but the app still lives, so `afterClose` can read what
          // closing left in the database.
          if (afterClose) afterClose(app);
          ui_.TopDialog()->ChooseMenu(kMenuExit);
        },
    };
    ui::testing::ScriptSteps(ui_, std::move(steps));
    EXPECT_EQ(app.Run(), 0);
  }

  ScopedDevice device_;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  ui::UiThread ui_;
};

TEST_F(PageDialogTest, StreamsTheFirstPageAndAsksTheViewToShrinkOnce) {
  RunOnPage(kButtonFrequent, [](PageDialog& page) {
    ui::HtmlView& view = *page.htmlView();
    EXPECT_EQ(view.shrinkMessages(), 1);
    const auto& events = view.events();
    // The checks below index from both ends, so a short list must stop the test here.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].message, ui::kDtmAddTextW);
    EXPECT_EQ(events[0].text, u"");
    EXPECT_EQ(events.back().message, ui::kDtmEnableShrink);  // posted: it comes after the page
    EXPECT_EQ(events[events.size() - 2].message, ui::kDtmEndOfSource);
    EXPECT_EQ(view.completedDocuments(), 1);
  });
}

TEST_F(PageDialogTest, RotationRegeneratesOnlyTheTopOfTheSceneTree) {
  RunOnPage(kButtonScenes, [this](PageDialog& page) {
    // The first layout already regenerated the scene tree once.
    EXPECT_EQ(page.htmlView()->completedDocuments(), 2);
    // The view is 320 wide after this turn and 240 after the next. With the other side as the
    // height, 240 - 188 and 320 - 268 both leave 52 for the rest of the dialog.
    ui_.Rotate();
    EXPECT_EQ(page.htmlView()->completedDocuments(), 3);
    EXPECT_EQ(page.htmlView()->rect(), (ui::Rect{0, 0, 320, 188}));
    // Changing the kind by hand makes the dialog take the same page for something else than the
    // top of the scene tree. The next turn must still resize the view, but the count of documents
    // stays at 3.
    page.app().database.PageKind = u"F";
    ui_.Rotate();
    EXPECT_EQ(page.htmlView()->completedDocuments(), 3);
    EXPECT_EQ(page.htmlView()->rect(), (ui::Rect{0, 0, 240, 268}));
  });
}

TEST_F(PageDialogTest, BuildsTheIconAndFontTags) {
  RunOnPage(kButtonFrequent, [](PageDialog& page) {
    // The opening quote of src is part of `base`; each expected tag adds the file name and the
    // closing quote.
    const std::u16string base = u"src=\"file:\\Storage Card\\Quilmera\\Karavel\\img_low\\";
    EXPECT_EQ(page.IconTag(Icon::MarkerOdd), u"<img align=middle height=16 width=16 " + base + u"icon_wendrick-b.gif\">");
    EXPECT_EQ(page.IconTag(Icon::Camera), u"<img align=middle height=14 width=27 " + base + u"camera.gif\">");
    EXPECT_EQ(page.IconTag(Icon::AddFavourite), u"<img align=middle height=26 width=62 " + base + u"icon_reg.gif\">");
    EXPECT_EQ(page.IconTag(Icon::ReadAloud), u"<img align=middle height=26 width=26 " + base + u"icon_sp.gif\">");
    EXPECT_EQ(page.FontTag(u"JAP"), u"<font color=black face=\"ＭＳ Ｐゴシック\" size=\"8\">");
    EXPECT_EQ(page.FontTag(u"CHN"), u"<font color=blue face=\"QF-GB18030 Mincho\" size=\"8\">");
    // A language without a font of its own gets no tag at all, not an empty font element.
    EXPECT_EQ(page.FontTag(u"ENG"), u"");
    EXPECT_EQ(page.PageHeader(),
              u"<HTML><HEAD><STYLE type=\"text/css\"><!--A { text-decoration:none }--></STYLE></HEAD>"
              u"<BODY bgcolor=\"#ffcc66\">");
  });
}

TEST_F(PageDialogTest, ArrowKeysMoveBetweenLinks) {
  RunOnPage(kButtonFrequent, [this](PageDialog& page) {
    page.Key(ui::kVkUp);
    // Up is sent as Shift+Tab. Shift has to go down before Tab and come up after it, and comparing
    // the whole list also rules out extra keys.
    EXPECT_EQ(ui_.synthesizedKeys, (std::vector<std::pair<int, bool>>{
                                       {ui::kVkShift, true}, {ui::kVkTab, true}, {ui::kVkTab, false}, {ui::kVkShift, false}}));
    page.Key(ui::kVkDown);  // becomes Tab: the focus moves on to the view
    EXPECT_EQ(page.focus(), kHtmlViewId);
  });
}

TEST_F(PageDialogTest, CopiesTheSelectionInPiecesAndPastesIntoTheSearchBox) {
  RunOnPage(kButtonSearch, [this](PageDialog& page) {
    // 601 characters of two bytes make 1,202 bytes: one piece of 1,022 and a rest of 180. The
    // closing x shows that the tail arrives.
    const std::u16string long_text = std::u16string(600, u'駅') + u"x";  // more than one 1,022-byte piece
    page.htmlView()->SetSelection(long_text);
    page.WindowProc(ui::kWmUser, 0, 2);
    EXPECT_EQ(ui_.clipboard, long_text);
    // 511 × 2 = 1,022 bytes, so no rest follows the full piece. The size of 511 also shows that
    // this copy replaced the earlier 601 characters instead of adding to them.
    page.htmlView()->SetSelection(std::u16string(511, u'a'));  // exactly one full piece
    page.WindowProc(ui::kWmUser, 0, 2);
    EXPECT_EQ(ui_.clipboard.size(), 511u);
    // Text already in the box shows that pasting keeps it and puts the clipboard after it.
    page.SetSearchText(u"切符 ");
    page.WindowProc(ui::kWmUser, 0, 3);
    EXPECT_EQ(page.SearchText(), u"切符 " + std::u16string(511, u'a'));
    page.Press(kClearButton);
    EXPECT_EQ(page.SearchText(), u"");
  });
}

TEST_F(PageDialogTest, ClosingClearsTheNavigationState) {
  RunOnPage(
      kButtonScenes,
      [](PageDialog& page) {
        // Each field gets a value that differs from its cleared state, since otherwise the checks
        // after closing would pass even if nothing were cleared.
        PhraseDatabase& db = page.app().database;
        db.scenePath = {u"1駅"};
        db.currentPhraseId = 2;
        db.dishPath = {u"1麺類"};
        page.app().page.pendingAlternative = u"（東京）";
      },
      [](PhrasebookApp& app) {
        EXPECT_TRUE(app.database.scenePath.empty());
        EXPECT_TRUE(app.database.dishPath.empty());
        EXPECT_EQ(app.database.currentPhraseId, -1);
        EXPECT_TRUE(app.page.pendingAlternative.empty());
        EXPECT_EQ(app.page.dialog, nullptr);
      });
}

// RunOnPage does not fit here: the button starts another program, and the main menu is still the
// top dialog when the same step chooses Exit.
TEST_F(PageDialogTest, AMissingCompanionProgramIsReported) {
  platform::SetProgramName(u"Wendrick.exe");
  // An empty optional stands for a launch that failed, which leads to the message box expected
  // below.
  platform::SetLauncher(u"Glossel.exe", [](std::u16string_view) { return std::optional<platform::Process>(); });
  responder_->Expect(u"オプションの呼び出しに失敗しました。", u"Wendrick", platform::kMbOk, platform::kIdOk);
  PhrasebookApp app(ui_);
  ui::testing::ScriptSteps(ui_, {[&] {
                                   ui_.TopDialog()->Press(kButtonDictionary);
                                   app.exitConfirm = false;
                                   ui_.TopDialog()->ChooseMenu(kMenuExit);
                                 }});
  EXPECT_EQ(app.Run(), 0);
  // Launchers and the program name belong to the process, not to the fixture, so they are reset
  // for the tests that follow.
  platform::ClearLaunchers();
  platform::SetProgramName(u"");
}

}  // namespace
}  // namespace karavel::phrasebook

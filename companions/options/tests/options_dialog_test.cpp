/*
 * Drives the options dialog in the test's own process and checks what it leaves outside: registry
 * bytes, message boxes, launched programs and messages to the phrase book's windows. Run takes
 * steps that get the open dialog and act on it as a user would, and a run ends by Back or by a
 * confirmed reset. A box is announced to responder_, with its answer, before the action that opens
 * it. Registry values are compared as hex bytes, low byte first, so the number 6 reads 06000000.
 */
#include "karavel/companions/options/options_dialog.h"

#include <gtest/gtest.h>

#include "karavel/companions/dialog_services.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/write_faults.h"
#include "setwick_in_process.h"

namespace karavel::companions {
namespace {

using testing::SetwickInProcess;
constexpr unsigned kQuestion = platform::kMbYesNo | platform::kMbIconQuestion;
constexpr std::u16string_view kRequestQuestion = u"インターネットに接続して、投稿ページを表示します。よろしいですか？";
constexpr std::u16string_view kClearQuestion = u"初期状態に戻してもよろしいですか？";

using OptionsDialogTest = SetwickInProcess;

TEST_F(OptionsDialogTest, TheTrackbarStartsAtTheSavedSpeedAndOnlyLettingGoSavesIt) {
  for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) SetOption(name, u"");
  SetOptionNumber(u"Sprakelspd", 3);
  Run({[&](OptionsDialog& d) {
         const ui::Control* bar = d.Find(kSpeedTrackbar);
         EXPECT_EQ(bar->rangeMin, 1);
         EXPECT_EQ(bar->rangeMax, 8);
         EXPECT_EQ(bar->position, 3);
         // Two moves without letting go: nothing may be saved yet, and the release has to save the
         // last position, 6, not 7.
         d.Choose(kSpeedTrackbar, 7);
         d.Choose(kSpeedTrackbar, 6);
         EXPECT_EQ(OptionBytes(u"Sprakelspd"), "03000000") << "moves by keys save nothing";
         d.ReleaseTrackbar(kSpeedTrackbar);
         EXPECT_EQ(OptionBytes(u"Sprakelspd"), "06000000");
         // One past rangeMax, so the saved value shows that the position is held to 8.
         d.Choose(kSpeedTrackbar, 9);
         d.ReleaseTrackbar(kSpeedTrackbar);
         EXPECT_EQ(OptionBytes(u"Sprakelspd"), "08000000") << "the range ends at 8";
       },
       [&](OptionsDialog& d) { d.ChooseMenu(kCommandBack); }});
}

// A speed or a size the registry does not take is reported; the exit tries the speed again.
TEST_F(OptionsDialogTest, SettingsTheRegistryDoesNotTakeAreReportedAndTriedAgainAtTheExit) {
  for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) SetOption(name, u"");
  SetOptionNumber(u"Sprakelspd", 3);
  const unsigned box = platform::kMbOk | platform::kMbIconExclamation;
  Run({[&](OptionsDialog& d) {
         platform::SetWriteFault("registry", platform::WriteFault::ReadOnly);
         responder_->Expect(std::u16string(kSettingsNotSaved), u"Setwick", box, platform::kIdOk);
         d.Choose(kSpeedTrackbar, 6);
         d.ReleaseTrackbar(kSpeedTrackbar);
         EXPECT_EQ(OptionBytes(u"Sprakelspd"), "03000000");
         // No box is announced for this press: the size waits for the exit, where one box is
         // announced though size and speed are both unsaved.
         d.Press(kRadioSmall);
         // Still refused at the exit: said once more.
         responder_->Expect(std::u16string(kSettingsNotSaved), u"Setwick", box, platform::kIdOk);
         d.ChooseMenu(kCommandBack);
       }});
  EXPECT_EQ(OptionBytes(u"Sprakelspd"), "03000000");
  // The fault is not tied to the dialog, so it is lifted here; the second run opens with 3 still
  // saved.
  platform::SetWriteFault("registry", platform::WriteFault::None);
  Run({[&](OptionsDialog& d) {
         platform::SetWriteFault("registry", platform::WriteFault::Full);
         responder_->Expect(std::u16string(kSettingsNotSaved), u"Setwick", box, platform::kIdOk);
         d.Choose(kSpeedTrackbar, 6);
         d.ReleaseTrackbar(kSpeedTrackbar);
         // The refusal is over before the exit and no second release follows, so the 6 found below
         // can only come from the exit's own attempt.
         platform::SetWriteFault("registry", platform::WriteFault::None);
         d.ChooseMenu(kCommandBack);
       }});
  EXPECT_EQ(OptionBytes(u"Sprakelspd"), "06000000");
}

TEST_F(OptionsDialogTest, SmallAndBackWritesSButClearKeepsTheSizeReadAtStartUp) {
  Run({[&](OptionsDialog& d) {
    EXPECT_TRUE(d.Find(kRadioLarge)->checked);
    d.Press(kRadioSmall);
    EXPECT_FALSE(d.Find(kRadioLarge)->checked) << "one group";
    d.ChooseMenu(kCommandBack);
  }});
  // UTF-16 text with its NUL: S is 0x53, so the four bytes are 53 00 00 00; the M below is 0x4d.
  EXPECT_EQ(OptionBytes(u"fSize"), "53000000");

  SetOption(u"fSize", u"M");
  // An empty result stands for a program that did not start. With no phrase book window open
  // either, the reset has nothing to reach and the second box must come.
  platform::SetLauncher(u"Wendrick.exe", [](std::u16string_view) { return std::optional<platform::Process>(); });
  responder_->Expect(std::u16string(kClearQuestion), u"クリア", kQuestion, platform::kIdYes);
  responder_->Expect(u"オプションの呼び出しに失敗しました。", u"Setwick", platform::kMbOk, platform::kIdOk);
  Run({[&](OptionsDialog& d) {
    // Chosen so that a size saved by the reset would show: fSize must still read M at the end, not
    // S.
    d.Press(kRadioSmall);
    d.Press(kButtonClear);
    EXPECT_TRUE(d.ended()) << "the dialog closes even when the phrase book cannot start";
  }});
  EXPECT_EQ(OptionBytes(u"fSize"), "4d000000");
}

TEST_F(OptionsDialogTest, TheNameFontFollowsTheFontSizeAndTheEdition) {
  struct Case {
    std::u16string_view fSize;
    bool phone;
    int height;
  } cases[] = {{u"S", false, 12}, {u"M", false, 16}, {u"L", false, 24},
               {u"S", true, 16},  {u"M", true, 20},  {u"L", true, 24}};
  for (const Case& c : cases) {
    UseDevice(c.phone ? testing::kPhoneConf : platform::testing::kDefaultDeviceConf);
    SetOption(u"fSize", c.fSize);
    for (const char16_t* name : {u"Name_C", u"Name_P"}) SetOption(name, u"");
    SetOption(u"Name_J", u"山田");
    NameFont font;
    std::u16string shown;
    Run({[&](OptionsDialog& d) {
      font = d.nameFont();
      shown = d.Find(kNameStatic)->text();
      d.ChooseMenu(kCommandBack);
    }});
    EXPECT_EQ(font.height, c.height) << Utf16ToUtf8(c.fSize) << (c.phone ? " phone" : "");
    EXPECT_EQ(font.face, u"ＭＳ ゴシック");
    EXPECT_EQ(font.charset, 128);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(shown, u"山田");
  }
}

TEST_F(OptionsDialogTest, OnTheSmartPhoneTheOkKeyRunsTheFocusedCommandOnly) {
  UseDevice(testing::kPhoneConf);
  // Announced from the start, yet the return key on the radio button must leave it unused; the
  // focused command brings it up, and No then launches nothing.
  responder_->Expect(std::u16string(kRequestQuestion), u"投稿", kQuestion, platform::kIdNo);
  Run({[&](OptionsDialog& d) {
         d.SetFocus(kRadioMiddle);
         d.Key(ui::kVkReturn);
         EXPECT_FALSE(d.ended());
         EXPECT_TRUE(responder_->Shown().empty());
         d.SetFocus(kButtonRequest);
         d.Key(ui::kVkReturn);
         EXPECT_EQ(responder_->Shown().size(), 1u);
         EXPECT_FALSE(d.ended());
       },
       [&](OptionsDialog& d) { d.ChooseMenu(kCommandBack); }});
  EXPECT_TRUE(platform::RecordedLaunches().empty()) << "No opens nothing";
}

TEST_F(OptionsDialogTest, TheRequestPageOpensOnTheConfiguredHostOnly) {
  // An unset host and an empty one differ: the first gives the default address, the second is
  // refused. 65536 is one above the highest port number, and a host with a slash and a question
  // mark would turn the fixed path behind it into a query.
  struct Case {
    const char16_t* host;  // nullptr: not set
    const char16_t* url;   // nullptr: refused
  } cases[] = {
      {nullptr, u"https://www.quilmera.example/soft/wendrick/rw/request/"},
      {u"req.quilmera.example:8443", u"https://req.quilmera.example:8443/soft/wendrick/rw/request/"},
      {u"evil.example/x?", nullptr},
      {u"a b", nullptr},
      {u"host:", nullptr},
      {u"host:65536", nullptr},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    UseDevice(platform::testing::kDefaultDeviceConf);
    if (c.host) {
      platform::RegistryKey key;
      platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key);
      // The stored size counts the closing NUL, two bytes a unit: "a b" is three units and the
      // NUL, so 8 bytes.
      const std::u16string value = std::u16string(c.host) + u'\0';
      key.SetValue(u"RequestHost", platform::kRegSz, value.data(), static_cast<std::uint32_t>(value.size() * 2));
    }
    responder_->Expect(std::u16string(kRequestQuestion), u"投稿", kQuestion, platform::kIdYes);
    if (!c.url) {
      responder_->Expect(u"ご利用の端末のインタネット設定を確認してください。", u"Setwick",
                         platform::kMbOk | platform::kMbIconExclamation, platform::kIdOk);
    }
    Run({[&](OptionsDialog& d) {
      d.Press(kButtonRequest);
      EXPECT_FALSE(d.ended()) << "the dialog stays open";
      d.ChooseMenu(kCommandBack);
    }});
    const auto launches = platform::RecordedLaunches();
    if (c.url) {
      ASSERT_EQ(launches.size(), 1u) << Utf16ToUtf8(c.host ? c.host : u"(default)");
      EXPECT_EQ(launches[0].kind, platform::LaunchKind::Browser);
      EXPECT_EQ(launches[0].target, c.url);
    } else {
      EXPECT_TRUE(launches.empty()) << Utf16ToUtf8(c.host);
    }
  }
}

// Windows standing for the phrase book's dialogs, all titled alike; each counts the resets it gets.
struct PhrasebookWindows {
  platform::WindowHandle Open() {
    platform::WindowOptions options;
    options.className = u"Dialog";
    options.title = std::u16string(kPhrasebookCaption);
    // Each window keeps an index rather than a pointer to its counter, since push_back for a later
    // window can move the vector's storage. The counter is there before CreateWindow, so a message
    // sent during creation finds it. The procedure also holds this, so the object must stay where
    // it is while its windows live.
    const std::size_t index = resets.size();
    resets.push_back(0);
    options.proc = [this, index](platform::WindowHandle w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
      if (m == kUmResetPhrasebook) ++resets[index];
      return platform::DefWindowProc(w, m, wp, lp);
    };
    windows.push_back(platform::CreateWindow(options));
    return windows.back();
  }
  // The body runs before the members are destroyed, so a message sent by DestroyWindow still finds
  // resets alive.
  ~PhrasebookWindows() {
    for (auto w : windows) platform::DestroyWindow(w);
  }
  std::vector<platform::WindowHandle> windows;
  std::vector<int> resets;
};

TEST_F(OptionsDialogTest, AConfirmedResetReachesEveryPhrasebookDialogAndNoDoesNothing) {
  PhrasebookWindows phrasebook;
  phrasebook.Open();  // the main menu
  phrasebook.Open();  // a page above it
  responder_->Expect(std::u16string(kClearQuestion), u"クリア", kQuestion, platform::kIdNo);
  responder_->Expect(std::u16string(kClearQuestion), u"クリア", kQuestion, platform::kIdYes);
  bool minimized = false;
  Run({[&](OptionsDialog& d) {
    d.Press(kButtonClear);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(phrasebook.resets, (std::vector<int>{0, 0}));
    d.Press(kButtonClear);
    minimized = d.minimized;
  }});
  EXPECT_TRUE(minimized);
  EXPECT_EQ(phrasebook.resets, (std::vector<int>{1, 1}));
}

TEST_F(OptionsDialogTest, AResetWithThePhrasebookNotRunningStartsItAndResetsIt) {
  PhrasebookWindows phrasebook;
  std::vector<std::u16string> commandLines;
  // The window opens during the launch, as a starting phrase book's would, so the reset has a
  // target afterwards. The returned Process, even a blank one, means that the start succeeded.
  platform::SetLauncher(u"Wendrick.exe", [&](std::u16string_view commandLine) {
    commandLines.emplace_back(commandLine);
    phrasebook.Open();
    return std::optional<platform::Process>(platform::Process());
  });
  responder_->Expect(std::u16string(kClearQuestion), u"クリア", kQuestion, platform::kIdYes);
  std::u16string expected;
  Run({[&](OptionsDialog& d) {
    // The handle is known only once the dialog runs, so the expected command line is built here,
    // in decimal as to_string writes it.
    expected = u"/HANDLE=" + Utf8ToUtf16(std::to_string(d.window));
    d.Press(kButtonClear);
  }});
  EXPECT_EQ(commandLines, std::vector<std::u16string>{expected});
  EXPECT_EQ(phrasebook.resets, std::vector<int>{1});
}

TEST_F(OptionsDialogTest, TheLayoutFollowsTheScreenAndThePhoneKeepsItForTheTallShapes) {
  struct Case {
    bool phone;
    int width, height;
    std::optional<int> layoutTemplate;
  } cases[] = {
      {false, 240, 320, 102}, {false, 320, 240, 135}, {false, 480, 800, 102}, {false, 800, 480, 135},
      {true, 240, 320, 151},  {true, 320, 240, 150},  {true, 480, 800, std::nullopt}, {true, 800, 480, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OptionsTemplateFor(GetScreenLayout(ui::ScreenMetrics{c.width, c.height}), c.phone), c.layoutTemplate)
        << c.width << "x" << c.height << (c.phone ? " phone" : "");
  }
  // A rotation re-lays the running dialog out; turning back restores the first places.
  Run({[&](OptionsDialog& d) {
    // The four numbers are left, top, right and bottom: 146 x 1.5 = 219 for the top, and 219 + 16
    // x 1.5 = 243 for the bottom.
    const ui::Rect portrait = d.Find(kButtonClear)->rect();
    EXPECT_EQ(d.layoutCode(), 0);
    // 102 puts CLEAR at (8, 146) 56 x 16 units: 1.5 pixels a unit.
    EXPECT_EQ(portrait, (ui::Rect{12, 219, 96, 243}));
    ui_.Rotate();
    EXPECT_EQ(d.layoutCode(), 1);
    // Still 84 by 24 pixels; at 1.5 pixels a unit the new place is (112, 88) in units.
    EXPECT_EQ(d.Find(kButtonClear)->rect(), (ui::Rect{168, 132, 252, 156}));
    ui_.Rotate();
    EXPECT_EQ(d.Find(kButtonClear)->rect(), portrait);
    d.ChooseMenu(kCommandBack);
  }});
}

}  // namespace
}  // namespace karavel::companions

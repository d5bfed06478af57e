/*
 * Checks Setwick's start: the defaults a fresh registry gets, the reading and rewriting of stored
 * options, and the ending when no dictionary folder is found. The fixture tests run the app in
 * this process; their steps copy its state into locals, because the app is gone once Run returns,
 * and leave with the back command so that Run can return. The SetwickProgram tests start the built
 * program through a driver and judge it by its screen, registry text, exit code and window.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/ui/driver.h"
#include "setwick_in_process.h"

namespace karavel::companions {
namespace {

using testing::SetwickInProcess;
constexpr unsigned kExclamationBox = platform::kMbOk | platform::kMbIconExclamation;
constexpr std::u16string_view kNoCard =
    u"辞書が見つかりません。\n\\Quilmera\\Karavel\\PekkaroDicフォルダのあるメモリカードをセットしてください。";

using SetwickStartUp = SetwickInProcess;

TEST_F(SetwickStartUp, AFreshRegistryGetsSetwicksDefaults) {
  std::int32_t speed = 0, colour = 0, font = 0;
  Run({[&](OptionsDialog& d) {
         speed = d.app().speechSpeed;
         colour = d.app().backgroundChoice;
         font = d.app().fontSize;
         EXPECT_EQ(d.BackgroundColour(), "#ffffff") << "3 is white here";
         EXPECT_EQ(d.app().productFolder, u"\\Storage Card\\Quilmera\\Karavel\\");
         EXPECT_EQ(d.app().dictionaryFolder, u"\\Storage Card\\Quilmera\\Karavel\\PekkaroDic\\");
         d.ChooseMenu(kCommandBack);
       }});
  EXPECT_EQ(speed, 5);
  EXPECT_EQ(colour, 3);
  EXPECT_EQ(font, 24);
  // The bytes are UTF-16LE with the terminator: L is 4c 00, followed by 00 00. The two numbers
  // below are four-byte values with the low byte first, so 5 reads 05000000.
  EXPECT_EQ(OptionBytes(u"fSize"), "4c000000");
  EXPECT_EQ(OptionBytes(u"Sprakelspd"), "05000000");
  EXPECT_EQ(OptionBytes(u"BG_COLOR"), "03000000");
  EXPECT_EQ(OptionBytes(u"Name_J"), std::string(128, '0')) << "64 bytes of nothing";
  platform::RegistryKey product;
  ASSERT_EQ(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kProductKey, product), platform::kRegOk);
  // Starting from 9 shows that the 0 below was really read from the registry.
  std::uint32_t fanTi = 9;
  EXPECT_EQ(product.QueryDword(u"IsFanTi", fanTi), platform::kRegOk);
  EXPECT_EQ(fanTi, 0u);
}

TEST_F(SetwickStartUp, TheFontSizeComesFromFSizeAndGoesBackAsSOrMOrL) {
  struct Case {
    std::u16string_view stored;
    int fontSize;
    // Only the capital letters S, M and L are recognised. A small s or an empty text counts as M,
    // giving 16 pixels, and is written back as 4d 00 and the terminator.
    const char* written;
  } cases[] = {{u"S", 12, "53000000"}, {u"M", 16, "4d000000"}, {u"L", 24, "4c000000"}, {u"s", 16, "4d000000"},
               {u"", 16, "4d000000"}};
  for (const Case& c : cases) {
    // A new device for each case keeps the value written by the case before out of this one.
    UseDevice(platform::testing::kDefaultDeviceConf);
    SetOption(u"fSize", c.stored);
    // Storing fSize creates the option key, and an existing key without its names brings up the
    // error box. Empty names keep that box out of this test.
    for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) SetOption(name, u"");
    int font = 0;
    Run({[&](OptionsDialog& d) {
      font = d.app().fontSize;
      d.ChooseMenu(kCommandBack);
    }});
    EXPECT_EQ(font, c.fontSize) << std::string(c.stored.begin(), c.stored.end());
    EXPECT_EQ(OptionBytes(u"fSize"), c.written) << std::string(c.stored.begin(), c.stored.end());
  }
}

TEST_F(SetwickStartUp, AMissingNameShowsOneErrorAndTheRestIsRead) {
  SetOption(u"Name_C", u"王");
  SetOption(u"Name_P", u"wáng");
  SetOptionNumber(u"Sprakelspd", 2);
  // One box is scripted although BG_COLOR and fSize are missing as well: the absent Name_J is what
  // gets reported, and the reading goes on after it.
  responder_->Expect(u"error", u"Setwick", platform::kMbOk | platform::kMbIconStop, platform::kIdOk);
  std::u16string nameJ = u"?", nameC;
  std::int32_t speed = 0, colour = -1;
  Run({[&](OptionsDialog& d) {
    nameJ = d.app().nameJ;
    nameC = d.app().nameC;
    speed = d.app().speechSpeed;
    colour = d.app().backgroundChoice;
    d.ChooseMenu(kCommandBack);
  }});
  EXPECT_EQ(nameJ, u"");
  EXPECT_EQ(nameC, u"王");
  EXPECT_EQ(speed, 2);
  // On a fresh registry the choice becomes 3; here the key already exists and the value is 0.
  EXPECT_EQ(colour, 0) << "a missing BG_COLOR keeps the built-in value";
}

TEST_F(SetwickStartUp, WithoutACardTheMessageShowsAndTheUsersSizeIsKept) {
  // This replaces the device from SetUp, which has a card, by one without.
  UseDevice(platform::testing::kDefaultDeviceConf, false);
  SetOption(u"fSize", u"S");
  responder_->Expect(std::u16string(kNoCard), u"オプション", kExclamationBox, platform::kIdOk);
  // No steps are given, since no dialog opens: the app has to return by itself after the message.
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(responder_->Beeps(), std::vector<unsigned>{platform::kMbIconExclamation});
  EXPECT_EQ(OptionBytes(u"fSize"), "53000000");
}

TEST_F(SetwickStartUp, ARootThatCannotBeListedGivesABeepOnly) {
  // A file where the file system should be: nothing can be listed (nor made) there.
  std::filesystem::remove_all(device_->Fs());
  std::ofstream(device_->Fs()) << "not a folder";
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(responder_->Beeps(), std::vector<unsigned>{platform::kMbIconExclamation});
  // A missing folder brings a message along with the beep; a root that cannot be listed brings no
  // box at all.
  EXPECT_TRUE(responder_->Shown().empty());
}

// Through the headless driver: the program of this build on a device of the test's.
std::unique_ptr<ui::Driver> StartSetwick(const platform::testing::ScopedDevice& device) {
  ui::Driver::Options options;
  options.program = SETWICK_PROGRAM;
  options.deviceRoot = device.Root();
  options.args = {"/HANDLE=123"};
  std::string error;
  auto driver = ui::Driver::Start(options, &error);
  EXPECT_TRUE(driver) << error;
  return driver;
}

TEST(SetwickProgram, WithoutACardItShowsTheMessageAndEnds) {
  platform::testing::ScopedDevice device;
  auto d = StartSetwick(device);
  ASSERT_TRUE(d);
  const ui::Json screen = d->Screen();
  EXPECT_EQ(screen["top"]["kind"].AsString(), "messagebox");
  EXPECT_EQ(screen["top"]["text"].AsString(), Utf16ToUtf8(kNoCard));
  EXPECT_EQ(screen["top"]["caption"].AsString(), "オプション");
  EXPECT_EQ(screen["beeps"].Dump(), "[\"exclamation\"]");
  d->Answer(platform::kIdOk);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(10)), 0);
  // Ending at the message leaves the registry without the defaults that a start with a card
  // writes.
  EXPECT_EQ(d->RegistryText().find("fSize"), std::string::npos) << d->RegistryText();
}

TEST(SetwickProgram, ShowsItsDialogAndASecondStartBringsTheFirstToTheFront) {
  platform::testing::ScopedDevice device;
  device.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/.keep", "");
  auto first = StartSetwick(device);
  ASSERT_TRUE(first);
  const ui::Json top = first->Top();
  ASSERT_EQ(top["kind"].AsString(), "dialog");
  EXPECT_EQ(top["caption"].AsString(), "オプション");
  EXPECT_EQ(top["template"].AsInt(), kOptionsTemplate);
  EXPECT_EQ(top["softkeys"]["left"]["text"].AsString(), "　戻る　");
  // The window belongs to the first program, which runs as a process of its own, and is found by
  // class and title.
  const platform::WindowHandle window = platform::FindWindow(u"Dialog", u"オプション");
  ASSERT_NE(window, 0u);
  EXPECT_EQ(platform::GetForegroundWindow(), window) << "a dialog that opens comes to the front";
  // Another program's window goes in front of it.
  platform::WindowOptions other;
  other.className = other.title = u"Other";
  const platform::WindowHandle otherWindow = platform::CreateWindow(other);
  // With another window in front, the later foreground check can pass only if the second start
  // really brings the first dialog forward.
  ASSERT_TRUE(platform::SetForegroundWindow(otherWindow));

  auto second = StartSetwick(device);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->WaitExit(std::chrono::seconds(10)), 0);
  EXPECT_EQ(platform::GetForegroundWindow(), window);
  platform::DestroyWindow(otherWindow);

  EXPECT_TRUE(first->Press(kRadioSmall)["ok"].AsBool());
  first->Menu(kCommandBack);
  EXPECT_EQ(first->WaitExit(std::chrono::seconds(10)), 0);
  // The registry is read after the exit, when the choice of 小 has been stored as S: 53 00 and the
  // terminator.
  EXPECT_NE(first->RegistryText().find("sz fSize = 53000000"), std::string::npos) << first->RegistryText();
}

}  // namespace
}  // namespace karavel::companions

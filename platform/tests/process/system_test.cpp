/*
 * Runs three small platform services on prepared input: device settings read from configuration
 * text, wording for error numbers, and message boxes answered by a responder in place of a user.
 * The settings tests pass key=value lines to ScopedDevice or ParseDeviceConfig and read the values
 * back. The box test queues expectations on a ScriptedResponder, which is installed process-wide
 * and is taken out again at the end.
 */
#include <gtest/gtest.h>

#include "karavel/platform/device.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/system_info.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::platform {
namespace {
using testing::ScopedDevice;

TEST(SystemInfoTest, ComesFromDeviceConf) {
  ScopedDevice device(
      "screen_width=480\nscreen_height=800\ncaption_height=52\nmenubar_height=50\ndpi=192\n"
      "platform_type=SmartPhone\noem_info=X02HT\nos_major=5\nos_minor=2\nos_build=20757\n");
  EXPECT_EQ(GetSystemMetrics(kSmCxScreen), 480);
  EXPECT_EQ(GetSystemMetrics(kSmCyScreen), 800);
  EXPECT_EQ(GetSystemMetrics(kSmCyCaption), 52);
  EXPECT_EQ(GetSystemMetrics(kSmCyMenu), 50);
  EXPECT_EQ(GetSystemMetrics(99), 0);
  EXPECT_EQ(LogicalPixelsPerInch(), 192);
  EXPECT_EQ(PlatformType(), u"SmartPhone");
  EXPECT_EQ(OemInfo(), u"X02HT");
  EXPECT_EQ(GetOsVersion().major, 5);
  EXPECT_EQ(GetOsVersion().minor, 2);
  EXPECT_EQ(GetOsVersion().build, 20757);
  // The override replaces the configured width of 480 by 800 until nullopt takes it away again.
  OverrideScreenSize(ScreenSize{800, 480});
  EXPECT_EQ(GetSystemMetrics(kSmCxScreen), 800);
  OverrideScreenSize(std::nullopt);
  EXPECT_EQ(GetSystemMetrics(kSmCxScreen), 480);
}

TEST(SystemInfoTest, ErrorTexts) {
  EXPECT_EQ(SystemErrorText(5), u"Access is refused.");
  EXPECT_EQ(SystemErrorText(4), u"The file cannot be opened.");
  EXPECT_EQ(SystemErrorText(4242), u"Unknown error 4242.");
}

TEST(SystemInfoTest, BadConfLinesAreReportedAndSkipped) {
  const DeviceConfig config = ParseDeviceConfig("screen_width=abc\ndpi=120\nno equals sign\nstorage_cards=A, B ,\n");
  EXPECT_EQ(config.screenWidth, 240);
  EXPECT_EQ(config.dpi, 120);
  EXPECT_NE(config.error.find("line 1"), std::string::npos) << config.error;
  EXPECT_EQ(config.storageCards, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(ParseDeviceConfig("program_folder=\\..\\x\n").error.empty());
}

TEST(MessageBoxTest, ScriptedBoxesAreAnsweredInOrder) {
  auto responder = std::make_shared<ScriptedResponder>();
  SetMessageBoxResponder(responder);
  responder->Expect(u"ウェンドリックを終了しますか?", u"Wendrick", kMbOkCancel | kMbIconQuestion, kIdCancel);
  responder->Expect(u"翻訳できません", u"Wendrick", kMbOk | kMbIconExclamation, kIdOk);
  EXPECT_EQ(MessageBox(0, u"ウェンドリックを終了しますか?", u"Wendrick", kMbOkCancel | kMbIconQuestion), kIdCancel);
  MessageBeep(kMbIconExclamation);
  EXPECT_EQ(MessageBox(0, u"翻訳できません", u"Wendrick", kMbOk | kMbIconExclamation), kIdOk);
  EXPECT_TRUE(responder->Failures().empty());
  EXPECT_EQ(responder->Beeps(), (std::vector<unsigned>{kMbIconExclamation}));

  // No expectation is left here, so the box is answered with Cancel and noted as a failure. The
  // expectation added next is never met and counts as the second.
  EXPECT_EQ(MessageBox(0, u"surprise", u"", kMbYesNo), kIdCancel);
  responder->Expect(u"never shown", u"", kMbOk, kIdOk);
  const auto failures = responder->Failures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("unexpected message box \"surprise\""), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("never shown"), std::string::npos) << failures[1];

  auto wrongIcon = std::make_shared<ScriptedResponder>();
  SetMessageBoxResponder(wrongIcon);
  // Only the icon differs, which is enough for a mismatch. It counts as one failure, not as an
  // unexpected box plus an unmet expectation.
  wrongIcon->Expect(u"error", u"", kMbOk | kMbIconStop, kIdOk);
  EXPECT_EQ(MessageBox(0, u"error", u"", kMbOk | kMbIconExclamation), kIdCancel);
  EXPECT_EQ(wrongIcon->Failures().size(), 1u);
  SetMessageBoxResponder(nullptr);
  EXPECT_EQ(MessageBox(0, u"default", u"", kMbYesNoCancel), kIdYes);
}

}  // namespace
}  // namespace karavel::platform

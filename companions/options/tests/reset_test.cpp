// The reset of the phrase book by the real programs: Setwick's CLEAR and the phrase book
// wendrick, each under a front end of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "karavel/companions/options/options_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "test_device.h"

namespace karavel::companions {
namespace {

using platform::testing::ScopedDevice;

// A failed start is recorded as a test failure with the driver's error text, but the null driver
// is still returned, so each caller has to check it before using it.
std::unique_ptr<ui::Driver> StartSetwick(const ScopedDevice& device) {
  ui::Driver::Options options;
  options.program = SETWICK_PROGRAM;
  options.deviceRoot = device.Root();
  std::string error;
  auto driver = ui::Driver::Start(options, &error);
  EXPECT_TRUE(driver) << error;
  return driver;
}

ui::Json WaitForBox(ui::Driver& d) {
  // 500 rounds of 20 ms give the box at least ten seconds to appear. After that a default Json
  // goes back, so a box that never comes ends the wait and does not hang the test.
  for (int round = 0; round < 500; ++round) {
    ui::Json top = d.Top();
    if (top["kind"].AsString() == "messagebox") return top;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ui::Json();
}

class PhrasebookReset : public ::testing::Test {
 protected:
  void SetUp() override {
    phrasebook::testing::WritePhraseBook(device_);
    // The file is there only to make the dictionary folder exist on the card. Without that folder
    // Setwick shows its missing-dictionary message and ends, and no options dialog would open.
    device_.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/.keep", "");
    // This is the copy the reset restores from: ExpectResetData wants k_文例.txt to hold exactly
    // these bytes afterwards. The history file below exists so that its absence then proves it was
    // deleted.
    phrasebook::testing::WriteUtf16(device_, "Data/k_文例r.txt", kResetCopy);
    phrasebook::testing::WriteUtf16(device_, "Data/k_history.txt", u"切符\n");
    // An installed device has the user's names.
    platform::RegistryKey key;
    platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key);
    const char16_t empty[32] = {};
    // The size is in bytes: 32 units of 2 bytes make 64. The values must be there, though empty,
    // because a name missing from an existing key makes Setwick open an error box at its start.
    for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) key.SetValue(name, platform::kRegSz, empty, 64);
  }

  // CLEAR in Setwick, answered Yes; the phrase book (`wendrick`, or the one Setwick starts when
  // null) shows its reset box, and Setwick waits for it to be answered.
  void ResetFrom(ui::Driver& setwick, ui::Driver* running) {
    ASSERT_EQ(setwick.Top()["caption"].AsString(), "オプション");
    setwick.Press(kButtonClear);
    const ui::Json question = setwick.Top();
    EXPECT_EQ(question["text"].AsString(), "初期状態に戻してもよろしいですか？");
    EXPECT_EQ(question["caption"].AsString(), "クリア");
    // Setwick handles Yes by waiting until the phrase book's box is answered. The answer is
    // therefore sent from a second thread, which leaves this one free to find that box and press
    // OK.
    std::thread yes([&setwick] { setwick.Answer(ui::kIdYes); });
    std::unique_ptr<ui::Driver> started;
    ui::Driver* phrasebook = running;
    if (!phrasebook) {
      std::string error;
      started = ui::Driver::Attach(device_.Root(), "wendrick", std::chrono::seconds(20), &error);
      ASSERT_TRUE(started) << error;
      phrasebook = started.get();
    }
    const ui::Json box = WaitForBox(*phrasebook);
    EXPECT_EQ(box["text"].AsString(), "初期化されました、\n プログラムを再実行してください。");
    EXPECT_TRUE(setwick.running()) << "Setwick waits for the phrase book's handler";
    phrasebook->Answer(ui::kIdOk);
    // The join has to follow the phrase book's OK, which is what lets Setwick go on.
    yes.join();
    EXPECT_EQ(setwick.WaitExit(std::chrono::seconds(10)), 0);
    EXPECT_TRUE(phrasebook->WaitExit(std::chrono::seconds(10)).has_value()) << "the phrase book ends";
    if (running) {
      EXPECT_EQ(running->WaitExit(std::chrono::seconds(1)), 0) << "without asking";
    }
  }

  void ExpectResetData() {
    EXPECT_EQ(platform::ReadFileBytes(u"\\Storage Card\\Quilmera\\Karavel\\Data\\k_文例.txt"), phrasebook::EncodeUtf16Le(kResetCopy));
    EXPECT_FALSE(platform::FileExists(u"\\Storage Card\\Quilmera\\Karavel\\Data\\k_history.txt"));
    // The next start runs on the reset data.
    auto again = phrasebook::testing::StartWendrick(device_);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Top()["template"].AsInt(), phrasebook::kMainMenuTemplate);
    EXPECT_EQ(again->Press(phrasebook::kButtonFrequent)["ok"].AsBool(), true);
    EXPECT_EQ(again->Top()["template"].AsInt(), phrasebook::kPageTemplate);
  }

  // SetUp writes this text as the reset copy and ExpectResetData expects it as the live file, so a
  // change here serves both sides.
  static constexpr std::u16string_view kResetCopy =
      u"1駅\t\t\t\t駅はどこですか？\t车站在哪里？\tchēzhàn zài nǎlǐ?\t-1\t-1\t-1\n--END--";
  ScopedDevice device_;
};

TEST_F(PhrasebookReset, FromTheMainMenu) {
  auto wendrick = phrasebook::testing::StartWendrick(device_);
  ASSERT_TRUE(wendrick);
  auto setwick = StartSetwick(device_);
  ASSERT_TRUE(setwick);
  ResetFrom(*setwick, wendrick.get());
  ExpectResetData();
}

TEST_F(PhrasebookReset, WithAPageOpen) {
  auto wendrick = phrasebook::testing::StartWendrick(device_);
  ASSERT_TRUE(wendrick);
  // The page now lies over the main menu, so the reset has to end the program from a nested
  // dialog.
  wendrick->Press(phrasebook::kButtonFrequent);
  ASSERT_EQ(wendrick->Top()["template"].AsInt(), phrasebook::kPageTemplate);
  auto setwick = StartSetwick(device_);
  ASSERT_TRUE(setwick);
  ResetFrom(*setwick, wendrick.get());
  ExpectResetData();
}

TEST_F(PhrasebookReset, WithThePhrasebookNotRunningItIsStartedAndReset) {
  auto setwick = StartSetwick(device_);
  ASSERT_TRUE(setwick);
  // With no driver to pass, ResetFrom attaches to the phrase book that Setwick itself starts.
  ResetFrom(*setwick, nullptr);
  ExpectResetData();
}

}  // namespace
}  // namespace karavel::companions

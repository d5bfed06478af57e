// What start-up probes on the device: the storage-card search and the platform flags.
#include <gtest/gtest.h>

#include "karavel/phrasebook/app/data_folder.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/ui/platform_link.h"
#include "karavel/ui/testing/script.h"
#include "test_device.h"

namespace karavel::phrasebook {
namespace {

using platform::testing::ScopedDevice;

// The configured order decides, not the alphabet: SD Card is listed first but lacks the folder at
// first, so Storage Card wins until SD Card gets one.
TEST(FindDataFolder, TakesTheFirstCardInEnumerationOrderAndOnlyCards) {
  ScopedDevice device(std::string(platform::testing::kDefaultDeviceConf) + "storage_cards=SD Card,Storage Card\n");
  device.WriteFsFile("Storage Card/Quilmera/Karavel/x.txt", "x");
  device.WriteFsFile("Aaa Folder/Quilmera/Karavel/x.txt", "x");  // a plain folder, sorted first
  EXPECT_EQ(FindDataFolder(), u"\\Storage Card\\Quilmera\\Karavel");
  // The folder is written in lower case here, yet it is found, and the result carries the
  // program's own spelling.
  device.WriteFsFile("SD Card/quilmera/karavel/x.txt", "x");
  EXPECT_EQ(FindDataFolder(), u"\\SD Card\\Quilmera\\Karavel");
}

TEST(FindDataFolder, FindsNothingWithoutACardHoldingTheFolder) {
  ScopedDevice device;
  // The folder path is complete, but Other is not a storage card, so the answer is nullopt, not an
  // empty path.
  device.WriteFsFile("Other/Quilmera/Karavel/x.txt", "x");
  EXPECT_EQ(FindDataFolder(), std::nullopt);
}

// Near misses stand beside the hits: version 5.2 counts but 5.1 and 6.2 do not, X02HT counts but
// X02HTx does not, and a width of 480 is wide with a height of 800 but not 640.
TEST(StartUpProbes, SetThePlatformFlagsOnlyForExactValues) {
  struct Case {
    const char* conf;
    bool smartPhone, special, wide;
  } cases[] = {
      {"platform_type=SmartPhone\nos_major=5\nos_minor=2\n", true, false, false},
      {"platform_type=SmartPhone\nos_major=5\nos_minor=1\n", false, false, false},
      {"platform_type=SmartPhone\nos_major=6\nos_minor=2\n", false, false, false},
      {"oem_info=X02HT\n", false, true, false},
      {"oem_info=X03HT\n", false, true, false},
      {"oem_info=X02HTx\n", false, false, false},
      {"screen_width=480\nscreen_height=800\n", false, false, true},
      {"screen_width=480\nscreen_height=640\n", false, false, false},
  };
  for (const auto& c : cases) {
    ScopedDevice device(std::string(platform::testing::kDefaultDeviceConf) + c.conf);
    testing::WritePhraseBook(device);
    ui::UiThread ui;
    // Every case starts from default metrics, before the app is built on them.
    ui.metrics() = ui::DeviceMetrics();
    PhrasebookApp app(ui);
    // The flags are read in a step because start-up has set them by the time the main menu is
    // open.
    ui::testing::ScriptSteps(ui, {[&] {
                                    EXPECT_EQ(app.smartPhoneEdition, c.smartPhone) << c.conf;
                                    EXPECT_EQ(app.specialModel, c.special) << c.conf;
                                    EXPECT_EQ(app.wideScreen, c.wide) << c.conf;
                                    app.exitConfirm = false;
                                    ui.TopDialog()->ChooseMenu(kMenuExit);
                                  }});
    EXPECT_EQ(app.Run(), 0);
  }
}

}  // namespace
}  // namespace karavel::phrasebook

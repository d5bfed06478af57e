// The splash window in this process, on a message clock the test moves: centred, its picture
// painted, gone after its five seconds with the main window in front.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/splash_window.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/window.h"
#include "karavel/ui/images.h"
#include "karavel/ui/platform_link.h"
#include "page_in_process.h"

namespace karavel::phrasebook {
namespace {

class Splash : public testing::PageOnMessageClock {
 protected:
  void SetUp() override {
    PageOnMessageClock::SetUp();
    // The picture the build drew, beside the program.
    platform::SetResourceFolder(std::filesystem::path(WENDRICK_PROGRAM).parent_path() / "res");
  }
  void TearDown() override {
    platform::SetResourceFolder({});
    PageOnMessageClock::TearDown();
  }
  ui::Json Windows() const { return ui_.DescribeScreen()["windows"]; }
};

TEST_F(Splash, ShowsItsPictureCentredAndClosesAfterFiveSecondsWithTheMainWindowInFront) {
  PhrasebookApp app(ui_);
  std::unique_ptr<SplashWindow> splash;
  std::uint32_t handle = 0;
  ui::Json shown;
  bool aliveJustBefore = false;
  platform::WindowHandle frontBefore = 0;
  ui::testing::ScriptSteps(
      ui_, {[&] {
              // The page dialog opens over the main menu and comes to the front.
              ui_.TopDialog()->Press(kButtonFrequent);
            },
            [&] {
              splash = std::make_unique<SplashWindow>(app);
              ASSERT_TRUE(splash->Open());
              handle = splash->handle();
              shown = Windows();
              frontBefore = platform::GetForegroundWindow();
              clock_->Advance(kSplashMs - 1);
            },
            [&] {
              aliveJustBefore = platform::IsWindow(handle) && Windows().AsArray().size() == 1;
              clock_->Advance(1);
            },
            [&] {
              EXPECT_FALSE(platform::IsWindow(handle));
              EXPECT_FALSE(splash->alive());
              EXPECT_TRUE(Windows().AsArray().empty());
              EXPECT_EQ(platform::GetForegroundWindow(), app.mainDialog->window);
              app.page.dialog->EndDialog(ui::kIdCancel);
            },
            [&] {
              app.exitConfirm = false;
              ui_.TopDialog()->ChooseMenu(kMenuExit);
            }});
  EXPECT_EQ(app.Run(), 0);

  // 200 x 120 on the 240 x 320 screen: (240 - 200) / 2 across, (320 - 120) / 2 down.
  ASSERT_EQ(shown.AsArray().size(), 1u) << shown.Dump();
  const ui::Json& window = shown.AsArray()[0];
  EXPECT_EQ(window["class"].AsString(), "SplashWindow");
  EXPECT_EQ(window["rect"].Dump(), "[20,100,220,220]");
  EXPECT_EQ(window["picture"].AsString(), "BITMAP/wendrick_150");
  EXPECT_EQ(window["at"].Dump(), "[0,0]");
  EXPECT_GE(window["paints"].AsInt(), 1);
  EXPECT_NE(frontBefore, app.mainDialog ? app.mainDialog->window : 0u);
  EXPECT_TRUE(aliveJustBefore);
}

TEST(SplashPicture, IsABmpOfTheSizeTheWindowTakes) {
  platform::SetResourceFolder(std::filesystem::path(WENDRICK_PROGRAM).parent_path() / "res");
  const platform::ResourceResult bitmap = platform::LoadResource("BITMAP", "wendrick_150");
  platform::SetResourceFolder({});
  ASSERT_TRUE(bitmap.found) << bitmap.error;
  EXPECT_EQ(ui::BmpSize(bitmap.bytes), (ui::ImageSize{200, 120}));
  // 24 bits a pixel, rows padded to four bytes: 54 bytes of headers and 120 rows of 600.
  EXPECT_EQ(bitmap.bytes.size(), 54u + 120u * 600u);
  std::vector<std::uint8_t> cut(bitmap.bytes.begin(), bitmap.bytes.begin() + 53);
  EXPECT_EQ(ui::BmpSize(cut), ui::ImageSize{});
}

}  // namespace
}  // namespace karavel::phrasebook

/*
 * Checks the three screen probes against a table of sizes: landscape needs more width than height,
 * so 240x240 is not landscape, while 240x400 counts as wide without being VGA and 480x640 as VGA
 * without being wide.
 */
#include "karavel/phrasebook/app/screen.h"

#include <gtest/gtest.h>

namespace karavel::phrasebook {
namespace {

TEST(ScreenProbes, ClassifyTheScreens) {
  struct Case {
    int w, h;
    bool landscape, wide, vga;
  } cases[] = {
      {240, 320, false, false, false}, {320, 240, true, false, false}, {480, 640, false, false, true},
      {640, 480, true, false, true},   {480, 800, false, true, true},  {800, 480, true, true, true},
      {240, 400, false, true, false},  {240, 240, false, false, false},
  };
  for (const auto& c : cases) {
    ui::ScreenMetrics m;
    m.width = c.w;
    m.height = c.h;
    EXPECT_EQ(IsLandscape(m), c.landscape) << c.w << "x" << c.h;
    EXPECT_EQ(IsWideScreen(m), c.wide) << c.w << "x" << c.h;
    EXPECT_EQ(IsVgaScreen(m), c.vga) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace karavel::phrasebook

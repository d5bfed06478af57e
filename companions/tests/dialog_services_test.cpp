/*
 * Checks the codes for screen shapes, the moving of a dialog's controls to another template's
 * positions, and the launch of the notes program. The Relayout fixture writes a portrait and a
 * landscape template of one dialog as resource files and builds the dialog from the portrait one;
 * its tests then apply templates by number. Results are read from the controls: rectangles, texts,
 * icon handles and summed move counts.
 */
#include "karavel/companions/dialog_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "karavel/platform/process.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/images.h"

namespace karavel::companions {
namespace {

// The rows fit width * 60 / height cut to a whole number: 480x800 gives 36 and code 2, 640x480
// gives 80 and code 1, 800x480 gives 100 and code 3. Other quotients, such as 60 for a square, and
// a zero height give 0. The two-way code keeps only the 1.
TEST(ScreenLayout, TheShapeOfTheScreenGivesItsCode) {
  struct Case {
    int width, height, code, twoWay;
  } cases[] = {
      {240, 320, 0, 0}, {320, 240, 1, 1}, {480, 800, 2, 0}, {800, 480, 3, 0},
      {480, 640, 0, 0}, {640, 480, 1, 1}, {240, 240, 0, 0}, {240, 0, 0, 0},
      {240, 400, 2, 0},   // 36 as well
      {321, 240, 1, 1},   // 80.25, cut to 80
      {319, 240, 0, 0},   // 79.75, cut to 79
      {801, 480, 3, 0},   // 100.125
      {799, 480, 0, 0},   // 99.875
  };
  for (const Case& c : cases) {
    ui::ScreenMetrics screen;
    screen.width = c.width;
    screen.height = c.height;
    EXPECT_EQ(GetScreenLayout(screen), c.code) << c.width << "x" << c.height;
    EXPECT_EQ(GetScreenLayoutTwoWay(screen), c.twoWay) << c.width << "x" << c.height;
  }
}

ui::TemplateItem Item(std::uint16_t cls, std::uint32_t style, std::uint16_t id, ui::TemplateField title,
                      std::int16_t x, std::int16_t y) {
  ui::TemplateItem item;
  item.style = ui::kWsChild | ui::kWsVisible | style;
  item.windowClass = ui::TemplateField{true, cls, {}};
  item.id = id;
  item.title = std::move(title);
  item.x = x;
  item.y = y;
  item.cx = 40;
  item.cy = 16;
  return item;
}

// The leading flag tells the two kinds apart: false goes with a string, true with a number, as for
// a window class or an icon.
ui::TemplateField Text(std::u16string text) { return ui::TemplateField{false, 0, std::move(text)}; }
ui::TemplateField Ordinal(std::uint16_t n) { return ui::TemplateField{true, n, {}}; }

// A portrait and a landscape template of one dialog: a button, a text static and an icon.
ui::DialogTemplate Fixture(bool landscape) {
  ui::DialogTemplate t;
  t.style = ui::kDsSetFont;
  t.pointSize = 9;
  t.faceName = u"Tahoma";
  // The shift moves the button across and the text static down, so either rectangle shows which
  // template was applied.
  const std::int16_t shift = landscape ? 100 : 0;
  t.items.push_back(Item(ui::kClassButton, ui::kBsOwnerDraw, 1003, Text(u"SET"), static_cast<std::int16_t>(8 + shift), 8));
  t.items.push_back(Item(ui::kClassStatic, 0, 1002, Text(landscape ? u"横" : u"縦"), 8, static_cast<std::int16_t>(30 + shift)));
  // The numbers match the icon files fixture_128 and fixture_129 that SetUp writes.
  t.items.push_back(Item(ui::kClassStatic, ui::kSsIcon, 1040, Ordinal(landscape ? 129 : 128), 0, 0));
  return t;
}

class Relayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at once out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("karavel-relayout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "ICON");
    std::filesystem::create_directories(folder_ / "DIALOG");
    for (const char* icon : {"fixture_128", "fixture_129"}) std::ofstream(folder_ / "ICON" / icon) << "icon";
    Write(102, ui::SerializeDialogTemplate(Fixture(false)));
    Write(135, ui::SerializeDialogTemplate(Fixture(true)));
    // The folder must be set before the controls are added, since the icon control gets its image
    // from it.
    platform::SetResourceFolder(folder_);
    ui::AddTemplateControls(dialog_, Fixture(false), ui_.metrics(), "fixture");
  }
  void TearDown() override {
    for (const auto& c : dialog_.controls()) ui::DestroyImage(c->image);
    platform::SetResourceFolder({});
    std::filesystem::remove_all(folder_);
  }
  void Write(int id, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder_ / "DIALOG" / ("fixture_" + std::to_string(id)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The total includes earlier moves, so tests compare it before and after a call.
  int Moves() const {
    int moves = 0;
    for (const auto& c : dialog_.controls()) moves += c->moves();
    return moves;
  }

  std::filesystem::path folder_;
  // dialog_ is built on ui_, so ui_ must be declared first; it is then also destroyed last.
  ui::UiThread ui_;
  ui::Dialog dialog_{ui_, 102, u"fixture"};
};

TEST_F(Relayout, ALandscapeTemplateMovesTheControlsAndSwapsTheIconFreeingTheOld) {
  const std::uint32_t oldIcon = dialog_.Find(1040)->image;
  ASSERT_NE(oldIcon, 0u);
  const std::size_t live = ui::LiveImages();
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 135, RefreshRule::Options), 1);
  // 9 pt at 96 dpi: 6 pixels a unit across, 12 per 8 units down.
  EXPECT_EQ(dialog_.Find(1003)->rect(), (ui::Rect{162, 12, 222, 36}));
  // Static 1002 sits at (8, 130) units: 8 * 6 / 4 = 12 and 130 * 12 / 8 = 195. Its 40 by 16 units
  // become 60 by 24 pixels.
  EXPECT_EQ(dialog_.Find(1002)->rect(), (ui::Rect{12, 195, 72, 219}));
  EXPECT_EQ(ui::ImageName(dialog_.Find(1040)->image), "ICON/fixture_129");
  EXPECT_EQ(ui::ImageName(oldIcon), "") << "the replaced icon is destroyed";
  EXPECT_EQ(ui::LiveImages(), live);
  EXPECT_EQ(dialog_.Find(1002)->text(), u"縦") << "the options program leaves a static's text";
  // The portrait text equals the one already shown, so only the landscape call after this proves
  // that the text is taken over.
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 102, RefreshRule::Dictionary), 1);
  EXPECT_EQ(dialog_.Find(1002)->text(), u"縦");
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 135, RefreshRule::Dictionary), 1);
  EXPECT_EQ(dialog_.Find(1002)->text(), u"横") << "the mini dictionary takes the template's text";
}

TEST_F(Relayout, AMissingOrCutShortTemplateMovesNothing) {
  const int before = Moves();
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 999, RefreshRule::Options), 0);
  std::vector<std::uint8_t> bytes = ui::SerializeDialogTemplate(Fixture(true));
  // Without its last three bytes the template still has readable early items; the equal move count
  // shows that they are not applied either.
  bytes.resize(bytes.size() - 3);
  Write(140, bytes);
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 140, RefreshRule::Options), 0);
  EXPECT_EQ(Moves(), before);
}

TEST_F(Relayout, TwoUnnamedItemsGiveZeroButTheControlsMoveAllTheSame) {
  ui::DialogTemplate t = Fixture(true);
  // The dialog has no control 0xFFFF, so this item has nothing to move, yet alone it does not
  // spoil the result.
  t.items.push_back(Item(ui::kClassStatic, 0, 0xFFFF, Text(u"a"), 0, 90));
  Write(141, ui::SerializeDialogTemplate(t));
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 141, RefreshRule::Options), 1) << "one is allowed";
  t.items.push_back(Item(ui::kClassStatic, 0, 0xFFFF, Text(u"b"), 0, 100));
  Write(142, ui::SerializeDialogTemplate(t));
  // Clears the position left by template 141, or the last check would pass without a move.
  dialog_.Find(1003)->Move({});
  EXPECT_EQ(RelayoutFromTemplate("fixture", dialog_, 142, RefreshRule::Options), 0);
  EXPECT_EQ(dialog_.Find(1003)->rect(), (ui::Rect{162, 12, 222, 36}));
}

TEST_F(Relayout, TheSameShapeTwiceDoesNothingAndACodeWithoutATemplateOnlyRepaints) {
  // Empty at first, so even the first code counts as new and is applied.
  std::optional<int> remembered;
  ApplyLayoutCode("fixture", dialog_, remembered, 1, 135, RefreshRule::Options);
  const int moves = Moves();
  const int repaints = dialog_.repaints;
  EXPECT_EQ(remembered, 1);
  ApplyLayoutCode("fixture", dialog_, remembered, 1, 135, RefreshRule::Options);
  EXPECT_EQ(Moves(), moves);
  EXPECT_EQ(dialog_.repaints, repaints);
  ApplyLayoutCode("fixture", dialog_, remembered, 2, std::nullopt, RefreshRule::Options);
  EXPECT_EQ(remembered, 2);
  EXPECT_EQ(Moves(), moves) << "the layout stays";
  EXPECT_EQ(dialog_.repaints, repaints + 1);
}

TEST(NotesProgram, TheSmartPhoneStartsTextNotes) {
  platform::testing::ScopedDevice device;
  StartNotesProgram(true);
  StartNotesProgram(false);
  const auto launches = platform::RecordedLaunches();
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].kind, platform::LaunchKind::NotesProgram);
  EXPECT_EQ(launches[0].target, u"\\windows\\TextNotes.exe");
  EXPECT_EQ(launches[1].target, u"\\windows\\notes.exe");
}

}  // namespace
}  // namespace karavel::companions

/*
 * Checks dialog templates in both directions, from a description to bytes and back, and then the
 * controls made from one. A single sample, built by the helpers at the top, feeds the byte tests
 * and the control test, so a change to its items shifts the offsets and counts expected further
 * down. The last tests need an icon, which their fixture writes to a temporary resource folder
 * before each test and removes afterwards.
 */
#include "karavel/ui/dialog_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "karavel/platform/resources.h"
#include "karavel/ui/images.h"

namespace karavel::ui {
namespace {

// The leading flag tells which of the other two members counts: true for the number, false for the
// text.
TemplateField Ordinal(std::uint16_t n) { return TemplateField{true, n, {}}; }
TemplateField Text(std::u16string text) { return TemplateField{false, 0, std::move(text)}; }

// Makes a child item that is visible from the start; the style passed in is added to those two
// bits. Position and size are in dialog units, not pixels.
TemplateItem Item(std::uint16_t cls, std::uint32_t style, std::uint16_t id, TemplateField title, std::int16_t x,
                  std::int16_t y, std::int16_t cx, std::int16_t cy) {
  TemplateItem item;
  item.style = kWsChild | kWsVisible | style;
  item.windowClass = Ordinal(cls);
  item.id = id;
  item.title = std::move(title);
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// Two radio groups, an icon static, a trackbar (class by name) with creation data, and a title
// whose length makes the next item need padding.
DialogTemplate Sample() {
  DialogTemplate t;
  t.style = kDsSetFont;
  t.cx = 160;
  t.cy = 178;
  t.title = Text(u"オプション");
  t.pointSize = 9;
  t.faceName = u"Tahoma";
  // The group bit marks the first item of a group, which runs until the next item with that bit.
  // Items 1000 and 1001 therefore form one group and 2000 and 2001 another, which the icon's own
  // group bit closes.
  t.items.push_back(Item(kClassButton, kBsAutoRadioButton | kWsGroup, 1000, Text(u"小"), 8, 16, 30, 12));
  t.items.push_back(Item(kClassButton, kBsAutoRadioButton, 1001, Text(u"中"), 44, 16, 30, 12));
  t.items.push_back(Item(kClassButton, kBsAutoRadioButton | kWsGroup, 2000, Text(u"甲"), 8, 30, 30, 12));
  t.items.push_back(Item(kClassButton, kBsAutoRadioButton, 2001, Text(u"乙"), 44, 30, 30, 12));
  t.items.push_back(Item(kClassStatic, kSsIcon | kWsGroup, 1040, Ordinal(128), 0, 0, 20, 20));
  // The class 0 is a placeholder, because the helper takes ordinals alone; the next line puts the
  // class name in its place.
  TemplateItem bar = Item(0, 0, 1024, Text(u""), 16, 44, 120, 14);
  bar.windowClass = Text(std::u16string(kClassTrackbar));
  // These bytes sit between this item and the next, so a parser that got their length wrong would
  // misread the last static.
  bar.creationData = {1, 2, 3, 4};
  t.items.push_back(bar);
  t.items.push_back(Item(kClassStatic, 0, 1002, Text(u"名前"), 52, 76, 100, 12));
  return t;
}

TEST(DialogTemplate, ReadsBackWhatWasWrittenWithItemsOnFourByteBoundaries) {
  const DialogTemplate t = Sample();
  const std::vector<std::uint8_t> bytes = SerializeDialogTemplate(t);
  // Header 18 bytes, menu 2, class 2, title 6 units = 12, font 2 + 7 units = 14: 50, padded to
  // 52; the first item's fixed part is 18 bytes, class 4, title 4, data word 2: 80.
  ASSERT_GT(bytes.size(), 84u);
  EXPECT_EQ(bytes[50], 0) << "padding";
  // Numbers are stored low byte first, and the low byte of this style is the button type, 9 for an
  // automatic radio button. The child, visible and group bits lie in the higher bytes, so finding
  // 9 here shows that the style starts at this offset.
  EXPECT_EQ(bytes[52], 0x09) << "the first item's style starts on its boundary";
  EXPECT_EQ(bytes[80], 0x09) << "the second item starts at 80";
  const auto back = ParseDialogTemplate(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title.text, u"オプション");
  EXPECT_EQ(back->pointSize, 9);
  EXPECT_EQ(back->faceName, u"Tahoma");
  ASSERT_EQ(back->items.size(), t.items.size());
  for (std::size_t k = 0; k < t.items.size(); ++k) {
    EXPECT_EQ(back->items[k].id, t.items[k].id);
    EXPECT_EQ(back->items[k].style, t.items[k].style);
    // Comparing the whole field covers both forms, since the sample has classes given by ordinal
    // and one given by name.
    EXPECT_EQ(back->items[k].windowClass, t.items[k].windowClass);
    EXPECT_EQ(back->items[k].title, t.items[k].title);
    EXPECT_EQ(back->items[k].x, t.items[k].x);
    EXPECT_EQ(back->items[k].cy, t.items[k].cy);
    EXPECT_EQ(back->items[k].creationData, t.items[k].creationData);
  }
}

TEST(DialogTemplate, EveryCutShortTemplateIsRefusedAndNothingPastItsEndIsRead) {
  const std::vector<std::uint8_t> bytes = SerializeDialogTemplate(Sample());
  // Each prefix in a buffer of its own size, so that the sanitizer sees any read past its end.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(ParseDialogTemplate(prefix)) << size;
  }
  EXPECT_TRUE(ParseDialogTemplate(bytes));
  // An item count far beyond what the bytes hold.
  std::vector<std::uint8_t> inflated = bytes;
  // The item count is a 16-bit number after two 32-bit styles, hence bytes 8 and 9. Setting both
  // to 0xFF claims 65535 items where seven are stored, and the parser must run out of bytes and
  // refuse.
  inflated[8] = 0xFF;
  inflated[9] = 0xFF;
  EXPECT_FALSE(ParseDialogTemplate(inflated));
}

TEST(DialogTemplate, DialogUnitsBecomePixelsThroughTheFontsBaseUnits) {
  // The expected rectangles hold edges, not sizes: the right edge comes from 8 + 30 = 38 and the
  // bottom from 16 + 12 = 28, so at 6 and 12 pixels they are 38 * 6 / 4 = 57 and 28 * 12 / 8 = 42.
  const TemplateItem item = Item(kClassButton, 0, 1, Text(u""), 8, 16, 30, 12);
  struct Case {
    int pointSize, dpi;
    Rect expected;
  } cases[] = {
      // 9 pt at 96 dpi: a 12-pixel cell, 6 pixels a character: x * 6 / 4, y * 12 / 8.
      {9, 96, {12, 24, 57, 42}},
      // The same at 192 dpi: 24 and 12.
      {9, 192, {24, 48, 114, 84}},
      // 8 pt at 96 dpi: 10.67 rounds to 11, 5 a character: 8*5/4 = 10, 16*11/8 = 22, 38*5/4 = 47.5 -> 48.
      {8, 96, {10, 22, 48, 39}},
  };
  for (const Case& c : cases) {
    ScreenMetrics screen;
    screen.dpiX = screen.dpiY = c.dpi;
    EXPECT_EQ(DialogUnitsToPixels(item, FontBaseUnits(c.pointSize, screen)), c.expected) << c.pointSize << "@" << c.dpi;
  }
}

// Notifications and scrolls share one list, so a test can check their order; the second number is
// a notification code for the one and a thumb position for the other.
class Plain : public Dialog {
 public:
  using Dialog::Dialog;
  void OnNotify(int id, int code, const std::u16string&) override { notes.push_back({id, code}); }
  void OnScroll(int id, int position) override { notes.push_back({id, position}); }
  std::vector<std::pair<int, int>> notes;
};

class TemplateResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from deleting each
    // other's files.
    folder_ = std::filesystem::temp_directory_path() / ("karavel-templates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "ICON");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a test loads it.
    std::ofstream(folder_ / "ICON" / "fixture_128") << "icon";
    platform::SetResourceFolder(folder_);
  }
  void TearDown() override {
    // The resource folder is a global setting, so it is reset here; otherwise later tests in the
    // process would look in a folder that is gone.
    platform::SetResourceFolder({});
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(TemplateResources, ControlsAreMadeFromTheTemplateAndRadioButtonsExcludeWithinTheirGroup) {
  UiThread ui;
  Plain dialog(ui, 102, u"オプション");
  // Counted before the controls are made, so that the check below measures a difference and does
  // not depend on images left by other tests.
  const std::size_t liveBefore = LiveImages();
  AddTemplateControls(dialog, Sample(), ui.metrics(), "fixture");
  ASSERT_EQ(dialog.controls().size(), 7u);
  EXPECT_EQ(dialog.Find(1000)->kind(), ControlKind::Radio);
  EXPECT_EQ(dialog.Find(1024)->kind(), ControlKind::Trackbar);
  EXPECT_EQ(dialog.Find(1002)->text(), u"名前");
  // From dialog units at 6 and 12 pixels: 44 * 6 / 4 = 66, 16 * 12 / 8 = 24, 74 * 6 / 4 = 111 and
  // 28 * 12 / 8 = 42.
  EXPECT_EQ(dialog.Find(1001)->rect(), (Rect{66, 24, 111, 42}));
  EXPECT_EQ(ImageName(dialog.Find(1040)->image), "ICON/fixture_128");
  EXPECT_EQ(LiveImages(), liveBefore + 1);

  dialog.Press(1000);
  // The press in the second group comes between the two in the first, so clearing too much would
  // show: 1001 must clear 1000 and leave 2001 checked.
  dialog.Press(2001);
  dialog.Press(1001);
  EXPECT_FALSE(dialog.Find(1000)->checked) << "cleared by 中 of its group";
  EXPECT_TRUE(dialog.Find(1001)->checked);
  EXPECT_TRUE(dialog.Find(2001)->checked) << "another group is left alone";
  EXPECT_FALSE(dialog.Find(2000)->checked);

  // Moves of the thumb are scrolls; letting go is its own notification.
  EXPECT_TRUE(dialog.Choose(1024, 3));
  EXPECT_TRUE(dialog.ReleaseTrackbar(1024));
  EXPECT_FALSE(dialog.ReleaseTrackbar(1002)) << "a static has no thumb";
  EXPECT_EQ(dialog.notes, (std::vector<std::pair<int, int>>{{1024, 3}, {1024, kNmReleasedCapture}}));
  // Frees the one image that the template loaded, now that the checks on it are done.
  DestroyImage(dialog.Find(1040)->image);
}

TEST_F(TemplateResources, AMissingImageGivesNoHandleAndAFreedOneCannotBeFreedAgain) {
  // The fixture holds icon 128 and nothing else, so a wrong number and a wrong kind each fail on
  // their own. Handle 0 means that there is no image.
  EXPECT_EQ(LoadImage("fixture", ImageKind::Icon, 129), 0u);
  EXPECT_EQ(LoadImage("fixture", ImageKind::Bitmap, 128), 0u) << "an icon is no bitmap";
  const std::uint32_t icon = LoadImage("fixture", ImageKind::Icon, 128);
  ASSERT_NE(icon, 0u);
  EXPECT_TRUE(DestroyImage(icon));
  EXPECT_FALSE(DestroyImage(icon));
  // A freed handle has an empty name; it does not keep the old one.
  EXPECT_EQ(ImageName(icon), "");
}

}  // namespace
}  // namespace karavel::ui

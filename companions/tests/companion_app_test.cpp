/*
 * Checks the free functions of the companions' start-up: parsing the caller's handle and the
 * program's folder, finding the product folder on a card, telling the phone edition and choosing
 * the background colour. The parsing and colour tests are plain calls, while the card and edition
 * tests run on a ScopedDevice, a simulated device set up from configuration text with a file
 * system the test can change.
 */
#include "karavel/companions/companion_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "karavel/platform/testing/scoped_device.h"

namespace karavel::companions {
namespace {

using platform::testing::ScopedDevice;

// The rows sit on the edges of the parser. "/HANDLE=" has exactly eight characters, so it passes
// the length check and yields 0 for want of digits, while "/HANDLE" is stopped by the check. With
// eleven nines the loop stops after ten, already past 0xFFFFFFFF, and the result is 0.
TEST(CompanionStartUp, TheCallersWindowIsTheNumberAfterHandle) {
  struct Case {
    std::u16string_view line;
    std::uint32_t handle;
  } cases[] = {
      {u"/HANDLE=123", 123},
      {u"/HANDLE=4294967295", 4294967295u},
      {u"/HANDLE=-2", 4294967294u},  // "%d" of a handle above 2^31
      {u"/HANDLE=42abc", 42},
      {u"x /HANDLE=7", 7},            // counted from the first "/"
      {u"/HANDLE=", 0},               // ends where the number would start
      {u"/HANDLE", 0},                // one short of the eight characters
      {u"/HAN", 0},
      {u"", 0},
      {u"x", 0},
      {u"/HANDLE=99999999999", 0},    // past 32 bits: not a handle
  };
  // Copying the units one by one into a narrow string suits the failure text because the inputs
  // are plain ASCII.
  for (const Case& c : cases) EXPECT_EQ(ReadCallerHandle(c.line), c.handle) << std::string(c.line.begin(), c.line.end());
}

TEST(CompanionStartUp, TheOwnFolderKeepsItsBackslash) {
  EXPECT_EQ(OwnFolderOf(u"\\Program Files\\Quilmera Lumbrook\\Setwick.exe"), u"\\Program Files\\Quilmera Lumbrook\\");
  EXPECT_EQ(OwnFolderOf(u"\\Setwick.exe"), u"\\");
  EXPECT_EQ(OwnFolderOf(u"Setwick.exe"), u"");
}

// The order of storage_cards matters: SD Card comes first, and the test below relies on that when
// both cards hold the dictionary folder.
constexpr std::string_view kTwoCards =
    "screen_width=240\nscreen_height=320\ncaption_height=26\nmenubar_height=26\ndpi=96\n"
    "platform_type=PocketPC\noem_info=Karavel Test Handheld\nos_major=5\nos_minor=1\n"
    "storage_cards=SD Card,Storage Card\n";

// The steps build on one device's file system, so each expectation depends on the folders made or
// removed before it, and their order cannot be changed freely.
TEST(CompanionStartUp, TheFirstCardHoldingTheDictionaryFolderGivesTheProductFolder) {
  ScopedDevice device(kTwoCards);
  std::u16string product;
  EXPECT_EQ(FindProductFolder(product), CardSearch::NoCard);
  // A card with the product folder but no dictionary folder does not count.
  std::filesystem::create_directories(device.Fs() / "SD Card/Quilmera/Karavel/Data");
  EXPECT_EQ(FindProductFolder(product), CardSearch::NoCard);
  std::filesystem::create_directories(device.Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic");
  EXPECT_EQ(FindProductFolder(product), CardSearch::Found);
  EXPECT_EQ(product, u"\\Storage Card\\Quilmera\\Karavel\\");
  // Both hold it: the first in enumeration order wins.
  std::filesystem::create_directories(device.Fs() / "SD Card/Quilmera/Karavel/PekkaroDic");
  // product still holds the Storage Card path here, so the next check also shows that a new search
  // overwrites it.
  EXPECT_EQ(FindProductFolder(product), CardSearch::Found);
  EXPECT_EQ(product, u"\\SD Card\\Quilmera\\Karavel\\");
  // A folder that is not a card does not count either.
  std::filesystem::remove_all(device.Fs() / "SD Card");
  std::filesystem::remove_all(device.Fs() / "Storage Card");
  std::filesystem::create_directories(device.Fs() / "Windows/Quilmera/Karavel/PekkaroDic");
  EXPECT_EQ(FindProductFolder(product), CardSearch::NoCard);
  // With the root of the file system gone, the cards cannot be listed at all, which differs from
  // listing them and finding no dictionary. It comes last because nothing is left to search
  // afterwards.
  std::filesystem::remove_all(device.Fs());
  EXPECT_EQ(FindProductFolder(product), CardSearch::ListingFailed);
}

// The first row is the one match; each other row changes a single thing from it: the minor
// version, the platform or the major version.
TEST(CompanionStartUp, OnlyVersionFiveTwoOfTheSmartPhoneIsTheSmartPhoneEdition) {
  struct Case {
    const char* platform;
    int major, minor;
    bool phone;
  } cases[] = {{"SmartPhone", 5, 2, true}, {"SmartPhone", 5, 1, false}, {"PocketPC", 5, 2, false}, {"SmartPhone", 6, 2, false}};
  for (const Case& c : cases) {
    const std::string conf = "screen_width=240\nscreen_height=320\ncaption_height=26\nmenubar_height=26\ndpi=96\n"
                             "platform_type=" + std::string(c.platform) + "\noem_info=x\nos_major=" +
                             std::to_string(c.major) + "\nos_minor=" + std::to_string(c.minor) +
                             "\nstorage_cards=Storage Card\n";
    // Declared inside the loop, so each case's device is gone before the next one is set up.
    ScopedDevice device(conf);
    EXPECT_EQ(IsSmartPhoneEdition(), c.phone) << c.platform << " " << c.major << "." << c.minor;
  }
}

TEST(CompanionStartUp, TheBackgroundIsOrangeCyanOrWhite) {
  EXPECT_EQ(BackgroundColourOf(1), "#ffcc66");
  EXPECT_EQ(BackgroundColourOf(2), "#33ffff");
  // Zero, a negative number and the values just past 2 all fall through to white.
  for (int other : {0, 3, 4, -1}) EXPECT_EQ(BackgroundColourOf(other), "#ffffff") << other;
}

}  // namespace
}  // namespace karavel::companions

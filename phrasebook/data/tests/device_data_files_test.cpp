// The database on the device's own file system: device paths, the data folder's Japanese file
// names, and the demo set the build puts on the demo device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "karavel/phrasebook/data_format.h"
#include "karavel/phrasebook/phrase_database.h"
#include "karavel/platform/files.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::phrasebook {
namespace {

namespace fs = std::filesystem;
constexpr std::u16string_view kFolder = u"\\Storage Card\\Quilmera\\Karavel";

// The build tree: KARAVEL_BUILD, or the folder above the one this test binary lies in.
fs::path BuildFolder() {
  if (const char* build = std::getenv("KARAVEL_BUILD")) return build;
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

fs::path DemoDataFolder() { return BuildFolder() / "device/fs/Storage Card/Quilmera/Karavel/Data"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class DemoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(DemoDataFolder() / "k_文例.txt")) GTEST_SKIP() << "the demo device is not built";
    for (const auto& entry : fs::directory_iterator(DemoDataFolder())) {
      if (entry.is_regular_file()) {
        device.WriteFsFile(fs::path("Storage Card/Quilmera/Karavel/Data") / entry.path().filename(),
                           ReadBytes(entry.path()));
      }
    }
    db.SetDataFolder(std::u16string(kFolder));
  }
  std::string DeviceBytes(std::u16string_view path) { return platform::ReadFileBytes(path).value_or(""); }

  platform::testing::ScopedDevice device;
  PhraseDatabase db{DeviceDataFiles()};
};

TEST_F(DemoDataTest, EveryFileLoadsAndSavesBackByteForByte) {
  for (bool isFanTi : {false, true}) {
    const ScriptFiles files = FilesOfScript(kFolder, isFanTi);
    const std::string shipped = DeviceBytes(files.phrases);
    ASSERT_TRUE(IsSoundPhraseFile(shipped));
    EXPECT_EQ(DeviceBytes(files.backup), shipped);
    EXPECT_EQ(DeviceBytes(files.reset), shipped);
    ASSERT_TRUE(db.LoadPhraseDatabase(isFanTi));
    EXPECT_GE(db.phrases.size(), 150u);
    EXPECT_GE(db.dishes.size(), 20u);
    ASSERT_TRUE(db.SavePhraseFile(isFanTi));
    EXPECT_EQ(DeviceBytes(files.phrases), shipped);
    EXPECT_EQ(DeviceBytes(files.backup), shipped);
    EXPECT_EQ(db.ReadMemoFile(isFanTi)[0].substr(0, 1), u"\uFEFF");
  }
}

TEST_F(DemoDataTest, SaveOnTheDeviceKeepsChangesAndResetBringsTheShippedStateBack) {
  const ScriptFiles files = FilesOfScript(kFolder, false);
  const std::string shipped = DeviceBytes(files.phrases);
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  const int lastId = db.phrases.back().id;
  db.RegisterFavourite(db.phrases.back());
  db.searchHistory = {u"切符"};
  ASSERT_TRUE(db.SavePhraseFile(false));
  ASSERT_TRUE(db.SaveSearchHistory(false));
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  ASSERT_FALSE(db.favourites.empty());
  EXPECT_EQ(db.favourites.front()->id, lastId);
  EXPECT_EQ(db.searchHistory, (std::vector<std::u16string>{u"切符"}));

  ASSERT_TRUE(db.ResetPhraseFiles());
  EXPECT_EQ(DeviceBytes(files.phrases), shipped);
  EXPECT_EQ(DeviceBytes(files.backup), shipped);
  EXPECT_FALSE(platform::FileExists(files.history));
}

TEST_F(DemoDataTest, SaveOverAReadOnlyFileLosesNothing) {
  const ScriptFiles files = FilesOfScript(kFolder, false);
  const std::string shipped = DeviceBytes(files.phrases);
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  db.RegisterFavourite(db.phrases.front());
  ASSERT_TRUE(platform::SetReadOnly(files.phrases, true));
  EXPECT_FALSE(db.SavePhraseFile(false));
  EXPECT_EQ(DeviceBytes(files.phrases), shipped);
  // The backup, written first, holds the save, and the next load takes it (the file is small).
  EXPECT_NE(DeviceBytes(files.backup), shipped);
  const int favourite = db.phrases.front().id;
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  ASSERT_FALSE(db.favourites.empty());
  EXPECT_EQ(db.favourites.front()->id, favourite);
  ASSERT_TRUE(platform::SetReadOnly(files.phrases, false));
  EXPECT_TRUE(db.SavePhraseFile(false));
  EXPECT_NE(DeviceBytes(files.phrases), shipped);
  EXPECT_EQ(DeviceBytes(files.backup), DeviceBytes(files.phrases));
}

// A save cut short after the checksum was written but before the file was replaced (a read-only file
// stops it there, as a kill would) must leave a file that still matches, however many saves in a
// row are cut short, and whether or not the file had a checksum before.
TEST(DeviceFileStore, SavesCutShortBeforeTheFileIsReplacedLeaveItMatching) {
  platform::testing::ScopedDevice device;
  DataFileStore& store = DeviceDataFiles();
  const std::u16string path = std::u16string(kFolder) + u"\\Data\\k_x.txt";
  device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_x.txt", "written before checksums\n");
  const std::string first = platform::ReadFileBytes(path).value_or("");
  ASSERT_TRUE(store.Matches(path, first));

  ASSERT_TRUE(platform::SetReadOnly(path, true));
  for (const char* attempt : {"save 1\n", "save 2\n", "save 3\n"}) {
    SCOPED_TRACE(attempt);
    EXPECT_FALSE(store.Replace(path, attempt));
    EXPECT_EQ(platform::ReadFileBytes(path).value_or(""), first);
    EXPECT_TRUE(store.Matches(path, first));
    EXPECT_FALSE(store.Matches(path, "written before checksums\n!"));
  }
  ASSERT_TRUE(platform::SetReadOnly(path, false));
  ASSERT_TRUE(store.Replace(path, "save 4\n"));
  EXPECT_TRUE(store.Matches(path, "save 4\n"));
  EXPECT_FALSE(store.Matches(path, first));
}

// A damaged file is not vouched for by the checksum of the save that is to replace it.
TEST(DeviceFileStore, ADamagedFileStaysUnmatchedWhileItsReplacementIsCutShort) {
  platform::testing::ScopedDevice device;
  DataFileStore& store = DeviceDataFiles();
  const std::u16string path = std::u16string(kFolder) + u"\\Data\\k_x.txt";
  device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_x.txt", "seed\n");
  ASSERT_TRUE(store.Replace(path, "good\n"));
  device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_x.txt", "go0d\n");
  ASSERT_FALSE(store.Matches(path, "go0d\n"));
  ASSERT_TRUE(platform::SetReadOnly(path, true));
  EXPECT_FALSE(store.Replace(path, "better\n"));
  EXPECT_FALSE(store.Matches(path, "go0d\n"));
  ASSERT_TRUE(platform::SetReadOnly(path, false));
}

}  // namespace
}  // namespace karavel::phrasebook

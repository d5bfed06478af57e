/*
 * Checks resource lookup against small files on disk: the fixture writes a res folder inside a
 * scoped device and points the platform at it, and the tests then ask for tables and strings by
 * type and name or number. A failed lookup carries its reason in the result's error text. The
 * resource folder is process-wide state, so the fixture resets it after its tests, and the
 * default-folder test relies on that.
 */
#include "karavel/platform/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "karavel/platform/manifest.h"
#include "karavel/platform/process.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::platform {
namespace {
namespace fs = std::filesystem;

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceFolder(device_.Root() / "res");
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would be empty.
    Put("CVDATA/GB-UNI", std::string("\x00\x01\xFF", 3));
    Put("TEXT/165", "table");
    Put("STRING/1", "QUILMERA_TOLVANE");
    Put("STRING/2", "\xFF\xFE");
  }
  void TearDown() override { SetResourceFolder({}); }
  void Put(const std::string& relative, const std::string& bytes) {
    const fs::path file = device_.Root() / "res" / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  testing::ScopedDevice device_;
};

TEST_F(ResourceTest, LoadsByTypeAndNameOrNumber) {
  const ResourceResult table = LoadResource("CVDATA", "GB-UNI");
  ASSERT_TRUE(table.found) << table.error;
  EXPECT_EQ(table.bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xFF}));
  EXPECT_TRUE(LoadResource("TEXT", 165).found);
  EXPECT_EQ(LoadStringResource(1), u"QUILMERA_TOLVANE");
  EXPECT_FALSE(LoadStringResource(2)) << "not UTF-8 text";
  EXPECT_FALSE(LoadStringResource(3));
}

TEST_F(ResourceTest, MissingOrOddNamesFailClearly) {
  const ResourceResult missing = LoadResource("CVDATA", "QXK_UNI");
  EXPECT_FALSE(missing.found);
  EXPECT_NE(missing.error.find("CVDATA/QXK_UNI"), std::string::npos) << missing.error;
  // An accepted "../TEXT/165" would lead back to the table SetUp wrote, so finding nothing shows
  // that the name itself was refused.
  for (const char* name : {"../TEXT/165", "", "a/b", ".."}) {
    const ResourceResult odd = LoadResource("TEXT", name);
    EXPECT_FALSE(odd.found) << name;
    EXPECT_FALSE(odd.error.empty());
  }
  EXPECT_FALSE(LoadResource("TEXT", -1).found);
}

// A table the build listed in its folder's manifest is served only as the build wrote it; tables the
// manifest does not list, and folders without one, are served as they are.
TEST_F(ResourceTest, ATableThatDoesNotMatchItsManifestIsRefused) {
  Put("CVDATA/UNI-GB", std::string(64, '\x11'));
  ASSERT_TRUE(WriteManifest(device_.Root() / "res" / "CVDATA", {"UNI-GB"}));
  EXPECT_TRUE(LoadResource("CVDATA", "UNI-GB").found);
  EXPECT_TRUE(LoadResource("CVDATA", "GB-UNI").found) << "not listed";
  EXPECT_TRUE(LoadResource("TEXT", 165).found) << "no manifest";

  // A cut to 16 bytes, a changed last byte at the unchanged length of 64, one byte too many, and
  // an empty file. The second shows that comparing sizes would not be enough.
  const std::string damages[] = {std::string(16, '\x11'), std::string(63, '\x11') + '\x10', std::string(65, '\x11'), ""};
  for (const std::string& damaged : damages) {
    Put("CVDATA/UNI-GB", damaged);
    const ResourceResult refused = LoadResource("CVDATA", "UNI-GB");
    EXPECT_FALSE(refused.found) << damaged.size();
    EXPECT_NE(refused.error.find("damaged"), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("CVDATA/UNI-GB"), std::string::npos) << refused.error;
  }
  // The right bytes go back first, so the refusal below comes from the manifest, which now has no
  // entries.
  Put("CVDATA/UNI-GB", std::string(64, '\x11'));
  Put("CVDATA/Manifest.txt", "# Karavel manifest 1\n");
  EXPECT_FALSE(LoadResource("CVDATA", "UNI-GB").found) << "a damaged manifest vouches for nothing";
}

TEST(ResourceFolderTest, DefaultsToTheExecutablesResFolder) {
  EXPECT_EQ(ResourceFolder(), ExecutableFolder() / "res");
}

}  // namespace
}  // namespace karavel::platform

/*
 * Checks that a manifest written for a folder lets later damage to the listed files be found and
 * named. The main test writes known files and a manifest, applies one damage at a time, expects
 * the name of the first damaged file, and restores everything before the next. A second test
 * checks the hash itself for sensitivity to each byte.
 */
#include "karavel/platform/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "karavel/platform/testing/scoped_device.h"

namespace karavel::platform {
namespace {
namespace fs = std::filesystem;
using testing::ScopedDevice;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A fixed seed gives the same bytes in every run, so a failure can be repeated.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Every kind of damage to a shipped file, or to the manifest itself, is found and named; the
// files the manifest does not list are not its business.
TEST(ManifestTest, EachDamageIsFoundAndNamed) {
  ScopedDevice device;
  const fs::path folder = device.Fs() / "Storage Card/Data";
  fs::create_directories(folder / "sub");
  // The two tables have equal sizes, so swapping them later can be noticed only by content.
  const std::string table = Noise(4096, 1), other = Noise(4096, 2), small = "CVDATA";
  Write(folder / "TABLE", table);
  Write(folder / "sub/OTHER", other);
  Write(folder / "SMALL", small);
  Write(folder / "user.txt", "the user's own");
  // The user's file is left out of the list, which is why changing it further down is not
  // reported.
  ASSERT_TRUE(WriteManifest(folder, {"TABLE", "sub/OTHER", "SMALL"}));
  const std::string manifest = ReadAll(folder / kManifestName);
  EXPECT_EQ(FirstDamagedFile(folder), std::nullopt);

  struct Damage {
    const char* name;
    std::function<void()> apply;
    std::string found;
  };
  auto edit = [&](const char* file, std::function<void(std::string&)> change) {
    // The file name and the change are copied because edit has returned by the time the closure
    // runs; folder outlives the table and can be held by reference.
    return [&folder, file, change] {
      std::string bytes = ReadAll(folder / file);
      change(bytes);
      Write(folder / file, bytes);
    };
  };
  // The swap damages two files and expects TABLE, the one listed first. The cases that keep the
  // size, such as the 512 zeroed bytes or a single flipped bit, can be found only through the
  // content. A manifest that has lost just its end marker counts as damaged too.
  const Damage damages[] = {
      {"truncated", edit("TABLE", [](std::string& b) { b.resize(4000); }), "TABLE"},
      {"emptied", edit("sub/OTHER", [](std::string& b) { b.clear(); }), "sub/OTHER"},
      {"a block zeroed", edit("TABLE", [](std::string& b) { std::fill_n(b.begin() + 1024, 512, '\0'); }), "TABLE"},
      {"a bit flipped", edit("TABLE", [](std::string& b) { b[2049] ^= 0x10; }), "TABLE"},
      {"the last bit flipped", edit("SMALL", [](std::string& b) { b.back() ^= 0x01; }), "SMALL"},
      {"a byte added", edit("SMALL", [](std::string& b) { b += '\0'; }), "SMALL"},
      {"swapped", [&] { Write(folder / "TABLE", other); Write(folder / "sub/OTHER", table); }, "TABLE"},
      {"removed", [&] { fs::remove(folder / "sub/OTHER"); }, "sub/OTHER"},
      {"manifest cut", [&] { Write(folder / kManifestName, manifest.substr(0, manifest.size() / 2)); }, kManifestName},
      {"manifest emptied", [&] { Write(folder / kManifestName, ""); }, kManifestName},
      {"manifest without its end", [&] { Write(folder / kManifestName, manifest.substr(0, manifest.rfind("# end"))); },
       kManifestName},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    damage.apply();
    EXPECT_EQ(FirstDamagedFile(folder), damage.found);
    Write(folder / "TABLE", table);
    Write(folder / "sub/OTHER", other);
    Write(folder / "SMALL", small);
    Write(folder / kManifestName, manifest);
  }
  Write(folder / "user.txt", "changed by the user");
  EXPECT_EQ(FirstDamagedFile(folder), std::nullopt);
  EXPECT_EQ(FirstDamagedDeviceFile(u"\\Storage Card\\Data"), std::nullopt);
  // Same length with other letters, so the size alone would not give it away.
  Write(folder / "SMALL", "cvdata");
  // A trailing separator on the folder must not be doubled in the reported path.
  EXPECT_EQ(FirstDamagedDeviceFile(u"\\Storage Card\\Data\\"), u"\\Storage Card\\Data\\SMALL");
  fs::remove(folder / kManifestName);
  EXPECT_EQ(FirstDamagedFile(folder), std::nullopt) << "a folder without a manifest is not checked";
}

// A hash of a word at a time still sees every byte of a tail shorter than a word.
TEST(ManifestTest, TheHashSeesEveryByte) {
  const std::string base = "0123456789abcdefXYZ";
  // The text has 19 bytes, so words of four or eight bytes both leave a tail of three.
  for (std::size_t k = 0; k < base.size(); ++k) {
    std::string changed = base;
    changed[k] ^= 0x01;
    EXPECT_NE(QuickHash(changed), QuickHash(base)) << k;
  }
  // Both inputs are all zeros, so only their length can make the hashes differ.
  EXPECT_NE(QuickHash(std::string(8, '\0')), QuickHash(std::string(9, '\0')));
  // Even empty input gives the full 16 digits.
  EXPECT_EQ(QuickHashHex("").size(), 16u);
}

}  // namespace
}  // namespace karavel::platform

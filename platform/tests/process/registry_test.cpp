/*
 * Checks the registry store, which keeps each key as a folder under the device's registry folder
 * and its values in a text file there. Tests go in through RegistryKey handles, through seeding
 * and dumping, or by writing the key file directly, and then look at the result code and at what
 * is on disk. An open handle does not hold the values: each query sees the file as it is now,
 * which the damage tests rely on. ScopedDevice gives each test a store of its own, while write
 * faults and the list of keys set aside are reached through free functions.
 */
#include "karavel/platform/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/write_faults.h"

namespace karavel::platform {
namespace {
namespace fs = std::filesystem;
using testing::ScopedDevice;

constexpr std::u16string_view kKaravel = u"SOFTWARE\\Quilmera\\Karavel";
constexpr std::u16string_view kOption = u"SOFTWARE\\Quilmera\\Karavel\\Option";

// Lays text out low byte first in exactly size bytes, the rest zero. With u"L" and 64 that is 4C
// 00 and 62 zeros. Text that does not fit is cut at a whole unit, and then there is no terminator.
std::string Utf16Bytes(std::u16string_view text, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < text.size() && 2 * i + 1 < size; ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

TEST(RegistryTest, CreateOpenAndExactBytes) {
  ScopedDevice device;
  RegistryKey key;
  // Open never makes a key; only the Create below does.
  EXPECT_EQ(RegistryKey::Open(RegRoot::LocalMachine, kOption, key), kRegNotFound);
  bool created = false;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kOption, key, &created), kRegOk);
  EXPECT_TRUE(created);
  // "L" written with a size of 64: the letter, its terminator and zeros up to 64 bytes.
  const std::string fSize = Utf16Bytes(u"L", 64);
  ASSERT_EQ(key.SetValue(u"fSize", kRegSz, fSize.data(), 64), kRegOk);
  ASSERT_EQ(key.SetDword(u"BG_COLOR", 3), kRegOk);
  EXPECT_EQ(key.Close(), kRegOk);
  EXPECT_EQ(key.Close(), kRegInvalidHandle);

  RegistryKey again;
  // Key and value names are matched without regard to case, so this finds the key made above, and
  // created is set back to false.
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, u"software\\QUILMERA\\karavel\\option", again, &created), kRegOk);
  EXPECT_FALSE(created);
  char buffer[100];
  // Goes in as the room in the buffer and comes back as the bytes stored: 100 becomes 64, so the
  // zeros after the terminator count as part of the value.
  std::uint32_t size = sizeof buffer;
  std::uint32_t type = 0;
  ASSERT_EQ(again.QueryValue(u"FSIZE", &type, buffer, &size), kRegOk);
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(std::string(buffer, size), fSize);
  std::uint32_t colour = 0;
  EXPECT_EQ(again.QueryDword(u"bg_color", colour), kRegOk);
  EXPECT_EQ(colour, 3u);
}

TEST(RegistryTest, QueriesHonourTheCallersSizeAndType) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kOption, key), kRegOk);
  const std::string name = Utf16Bytes(u"Yamada", 120);  // 60 characters' room, as a long name
  ASSERT_EQ(key.SetValue(u"Name_J", kRegSz, name.data(), 120), kRegOk);
  ASSERT_EQ(key.SetValue(u"fSize", kRegSz, "L\0\0\0", 4), kRegOk);

  struct Case {
    const char16_t* value;
    std::uint32_t bufferSize;
    long result;
    std::uint32_t sizeAfter;
  };
  const Case cases[] = {
      {u"Name_J", 100, kRegMoreData, 120},  // too small: not taken, the size needed is told
      {u"Name_J", 120, kRegOk, 120},
      {u"fSize", 4, kRegOk, 4},
      {u"fSize", 3, kRegMoreData, 4},
      {u"Missing", 100, kRegNotFound, 100},
  };
  for (const Case& c : cases) {
    char buffer[200];
    // A fill that none of the values starts with, so that an untouched buffer can be told from one
    // that was written.
    std::memset(buffer, 0x55, sizeof buffer);
    std::uint32_t size = c.bufferSize;
    EXPECT_EQ(key.QueryValue(c.value, nullptr, buffer, &size), c.result) << c.bufferSize;
    EXPECT_EQ(size, c.sizeAfter);
    if (c.result != kRegOk) {
      EXPECT_EQ(buffer[0], 0x55) << "the buffer is left untouched";
    }
  }
  std::uint32_t size = 0;
  // Without a buffer the call only asks for the size, so a size of 0 is answered with success and
  // 120 rather than with more data.
  EXPECT_EQ(key.QueryValue(u"Name_J", nullptr, nullptr, &size), kRegOk);
  EXPECT_EQ(size, 120u);
  char one = 0;
  // A buffer without a size is refused, since nothing says how much room it has.
  EXPECT_EQ(key.QueryValue(u"fSize", nullptr, &one, nullptr), kRegInvalidParameter);

  // A string where a DWORD is expected is not taken, even with the right size.
  std::uint32_t number = 77;
  EXPECT_EQ(key.QueryDword(u"fSize", number), kRegWrongType);
  EXPECT_EQ(number, 77u);
  // The right type with 2 bytes instead of 4 is also a wrong type. In each failed case number
  // keeps its 77, so a caller may load its default first and ignore the result.
  ASSERT_EQ(key.SetValue(u"Short", kRegDword, "\1\0", 2), kRegOk);
  EXPECT_EQ(key.QueryDword(u"Short", number), kRegWrongType);
  EXPECT_EQ(key.QueryDword(u"Missing", number), kRegNotFound);
  EXPECT_EQ(number, 77u);
}

TEST(RegistryTest, DeleteValueAndKeyTree) {
  ScopedDevice device;
  RegistryKey option;
  RegistryKey karavel;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kOption, option), kRegOk);
  // Only the Option key was created; its parents came into being with it, so this opens.
  ASSERT_EQ(RegistryKey::Open(RegRoot::LocalMachine, kKaravel, karavel), kRegOk);
  ASSERT_EQ(karavel.SetDword(u"IsFanTi", 1), kRegOk);
  ASSERT_EQ(karavel.DeleteValue(u"isfanti"), kRegOk);
  EXPECT_EQ(karavel.DeleteValue(u"IsFanTi"), kRegNotFound);

  // Takes the Option key below along, but leaves the parent Quilmera in place.
  EXPECT_EQ(DeleteKeyTree(RegRoot::LocalMachine, u"Software\\Quilmera\\KARAVEL"), kRegOk);
  RegistryKey reopened;
  EXPECT_EQ(RegistryKey::Open(RegRoot::LocalMachine, kOption, reopened), kRegNotFound);
  EXPECT_EQ(RegistryKey::Open(RegRoot::LocalMachine, u"SOFTWARE\\Quilmera", reopened), kRegOk);
  std::uint32_t value = 0;
  // The handle is still open although its key is gone. It answers with a code of its own, and a
  // write through it does not bring the key back.
  EXPECT_EQ(option.QueryDword(u"x", value), kRegKeyDeleted);
  EXPECT_EQ(option.SetDword(u"x", 1), kRegKeyDeleted);
  EXPECT_EQ(DeleteKeyTree(RegRoot::LocalMachine, kKaravel), kRegNotFound);
  // An empty path is refused rather than taken as everything under the root.
  EXPECT_EQ(DeleteKeyTree(RegRoot::LocalMachine, u""), kRegInvalidParameter);
}

TEST(RegistryTest, KeyNamesStayInsideTheStore) {
  ScopedDevice device;
  RegistryKey key;
  // Followed as a path from registry/HKLM, this name would climb two folders and land in fs/x. The
  // store has to treat the dots and the slash as plain characters of a key name.
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, u"..\\..\\fs\\x/y", key), kRegOk);
  EXPECT_FALSE(fs::exists(device.Root() / "fs/x"));
  for (const auto& entry : fs::recursive_directory_iterator(device.Root() / "fs")) {
    EXPECT_EQ(entry.path(), device.Fs() / "Storage Card") << "registry wrote into the file system";
  }
  EXPECT_NE(DumpRegistry().find("[HKLM\\..\\..\\fs\\x/y]"), std::string::npos) << DumpRegistry();
  // The length is given so that the zero in the middle becomes part of the name instead of ending
  // it.
  EXPECT_EQ(RegistryKey::Create(RegRoot::LocalMachine, std::u16string(u"a\0b", 3), key), kRegInvalidParameter);
  EXPECT_EQ(RegistryKey::Create(RegRoot::LocalMachine, std::u16string(300, u'k'), key), kRegInvalidParameter);
}

TEST(RegistryTest, TheKeyFileIsReadableText) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kKaravel, key), kRegOk);
  ASSERT_EQ(key.SetDword(u"IsFanTi", 1), kRegOk);
  const std::string clsid(16, '\0');
  ASSERT_EQ(key.SetValue(u"clsidJapaneseIM", kRegBinary, clsid.data(), 16), kRegOk);
  std::ifstream in(device.Root() / "registry/HKLM/SOFTWARE/Quilmera/Karavel/values.reg");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Data is written as hex in byte order, low byte first, so 1 reads 01000000; the number after
  // the semicolon is the same value in decimal.
  EXPECT_NE(text.find("dword IsFanTi = 01000000 ; 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("binary clsidJapaneseIM = 00000000000000000000000000000000\n"), std::string::npos) << text;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Finds the files set aside by their common prefix, as the rest of the name holds the time and
// cannot be foretold.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("values.reg.damaged-")) found.push_back(entry.path());
  }
  return found;
}

// A damaged key file is never read as a key with fewer values: it is kept aside under a name with
// its time, the key reads as empty (the caller's defaults stand), it is reported once, and nothing
// is written under the file's name until a value is set.
TEST(RegistryTest, ADamagedKeyIsKeptAsideAndReadsAsEmpty) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kKaravel, key), kRegOk);
  ASSERT_EQ(key.SetDword(u"IsFanTi", 1), kRegOk);
  ASSERT_EQ(key.SetDword(u"BG_COLOR", 2), kRegOk);
  const fs::path file = device.Root() / "registry/HKLM/SOFTWARE/Quilmera/Karavel/values.reg";
  const std::string whole = ReadAll(file);
  std::string flipped = whole;
  flipped[flipped.find("= 0") + 3] ^= 0x01;  // 01000000 becomes 11000000: still a valid line
  // The copy without its last line and the flipped one still consist of readable lines, so only
  // the check in the first line can give them away. For the cut, the search starts before the
  // final newline, finds the one that ends the line above, and keeps everything up to and
  // including it.
  const std::string damages[] = {
      "",                                          // empty
      "#",                                         // one byte
      whole.substr(0, 16),                         // the header cut
      whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1),  // the last value line gone
      flipped,
      "dword IsFanTi = 0100\nsz Name = 4c0\n",     // odd hex digits
  };
  for (const std::string& damaged : damages) {
    SCOPED_TRACE(damaged);
    // Clears the file set aside in the round before, so that the count at the end of this round is
    // exactly 1.
    for (const fs::path& old : AsideFiles(file.parent_path())) fs::remove(old);
    // The stream is a temporary and closes at the end of the statement, so the damaged text is on
    // disk before the query reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    std::uint32_t value = 0;
    // This first query does the work: it moves the file away and answers as if the value had never
    // been set. The second query finds no file and so has nothing to report.
    EXPECT_EQ(key.QueryDword(u"IsFanTi", value), kRegNotFound);
    const auto reported = TakeSetAsideKeys();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.front().key, u"HKLM\\SOFTWARE\\Quilmera\\Karavel");
    EXPECT_EQ(ReadAll(reported.front().keptAs), damaged);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(key.QueryDword(u"BG_COLOR", value), kRegNotFound);
    EXPECT_TRUE(TakeSetAsideKeys().empty());  // once

    // The key is usable again without being reopened, and the same values give the same file byte
    // for byte, check included.
    ASSERT_EQ(key.SetDword(u"IsFanTi", 1), kRegOk);
    ASSERT_EQ(key.SetDword(u"BG_COLOR", 2), kRegOk);
    EXPECT_EQ(ReadAll(file), whole);
    EXPECT_EQ(AsideFiles(file.parent_path()).size(), 1u);
  }
}

// A file written by hand (no check in its first line) is taken when it reads whole.
TEST(RegistryTest, AHandWrittenKeyFileIsTaken) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kKaravel, key), kRegOk);
  const fs::path file = device.Root() / "registry/HKLM/SOFTWARE/Quilmera/Karavel/values.reg";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "# mine\ndword IsFanTi = 01000000\n";
  std::uint32_t value = 0;
  EXPECT_EQ(key.QueryDword(u"IsFanTi", value), kRegOk);
  EXPECT_EQ(value, 1u);
  // The value line is complete except for its newline. That is enough to count as cut off, because
  // a shortened number could look just like this.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "# mine\ndword IsFanTi = 01000000";  // cut
  EXPECT_EQ(key.QueryDword(u"IsFanTi", value), kRegNotFound);
  EXPECT_EQ(TakeSetAsideKeys().size(), 1u);
}

// Where the store cannot be changed a damaged file stays as it is and the key answers damaged.
TEST(RegistryTest, ADamagedKeyOnAReadOnlyStoreIsLeftAsItIs) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kKaravel, key), kRegOk);
  const fs::path file = device.Root() / "registry/HKLM/SOFTWARE/Quilmera/Karavel/values.reg";
  const std::string damaged = "dword IsFanTi = 010\n";  // odd hex digits
  std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
  // Set only now, since creating the key needs a store that can be written.
  SetWriteFault("registry", WriteFault::ReadOnly);
  std::uint32_t value = 0;
  EXPECT_EQ(key.QueryDword(u"IsFanTi", value), kRegBadDatabase);
  // The write is refused as damaged, not as write-protected: the old values have to be read before
  // one can be added, and a new file would lose them.
  EXPECT_EQ(key.SetDword(u"Other", 2), kRegBadDatabase);
  EXPECT_EQ(ReadAll(file), damaged);
  EXPECT_NE(DumpRegistry().find("# damaged"), std::string::npos);
  // Nothing was moved, so there is nothing to report as set aside.
  EXPECT_TRUE(TakeSetAsideKeys().empty());
}

// A full or write-protected store refuses writes with its own error and keeps what it held.
TEST(RegistryTest, AFullOrReadOnlyStoreSaysWhyAWriteFailed) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kKaravel, key), kRegOk);
  ASSERT_EQ(key.SetDword(u"IsFanTi", 1), kRegOk);
  // Each kind of fault has its own code for setting, deleting and creating alike, while reading
  // goes on and still finds the 1 from before the fault.
  for (auto [fault, result] : {std::pair{WriteFault::Full, kRegDiskFull}, std::pair{WriteFault::ReadOnly, kRegWriteProtected}}) {
    SetWriteFault("registry", fault);
    EXPECT_EQ(key.SetDword(u"IsFanTi", 0), result);
    EXPECT_EQ(key.DeleteValue(u"IsFanTi"), result);
    RegistryKey created;
    EXPECT_EQ(RegistryKey::Create(RegRoot::LocalMachine, u"SOFTWARE\\New", created), result);
    std::uint32_t value = 0;
    EXPECT_EQ(key.QueryDword(u"IsFanTi", value), kRegOk);
    EXPECT_EQ(value, 1u);
  }
  SetWriteFault("registry", WriteFault::None);
  EXPECT_EQ(key.SetDword(u"IsFanTi", 0), kRegOk);
}

// Two digits, so i has to stay below 100: a prefix of a with 37 gives a37.
std::u16string ValueName(char16_t prefix, std::uint32_t i) {
  return std::u16string(1, prefix) + static_cast<char16_t>(u'0' + i / 10) + static_cast<char16_t>(u'0' + i % 10);
}

TEST(RegistryTest, AnyKeyFileContentIsHandled) {
  ScopedDevice device;
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kKaravel, key), kRegOk);
  const fs::path file = device.Root() / "registry/HKLM/SOFTWARE/Quilmera/Karavel/values.reg";
  const std::string pieces[] = {"dword", "sz", " ", "=", "IsFanTi", "0", "1f", "\n", "%", "%4", "@", ";", "#", "-",
                                "type", "99999999999", "\xFF", "\0", "[", "\t"};
  // A fixed start makes every run try the same 300 texts, so a failure can be repeated. The index
  // is taken from the upper bits because the low bits of such a generator repeat after a few
  // steps.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int i = 0; i < 12; ++i) {
      seed = seed * 1103515245 + 12345;
      text += pieces[(seed >> 16) % std::size(pieces)];
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // Small enough that a longer value may answer more data; all four results accepted below are
    // proper answers to a file of arbitrary text.
    char buffer[8];
    std::uint32_t size = sizeof buffer;
    const long result = key.QueryValue(u"IsFanTi", nullptr, buffer, &size);
    EXPECT_TRUE(result == kRegOk || result == kRegNotFound || result == kRegMoreData || result == kRegBadDatabase)
        << result << " for " << text;
  }
}

TEST(RegistryTest, ConcurrentWritersLoseNothing) {
  ScopedDevice device;
  // Both threads write different names into the same key, and so into the same file. A set that
  // read the file, added its value and wrote it back without a lock would drop what the other
  // thread had written in between.
  auto writer = [](char16_t prefix) {
    RegistryKey key;
    ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, u"SOFTWARE\\Busy", key), kRegOk);
    for (std::uint32_t i = 0; i < 40; ++i) {
      const std::u16string name = ValueName(prefix, i);
      ASSERT_EQ(key.SetDword(name, i), kRegOk);
    }
  };
  std::thread a(writer, u'a');
  std::thread b(writer, u'b');
  a.join();
  b.join();
  RegistryKey key;
  ASSERT_EQ(RegistryKey::Open(RegRoot::LocalMachine, u"SOFTWARE\\Busy", key), kRegOk);
  for (char16_t prefix : {u'a', u'b'}) {
    for (std::uint32_t i = 0; i < 40; ++i) {
      // Not among the numbers written, so a query that succeeds without filling in the value is
      // noticed.
      std::uint32_t value = 999;
      EXPECT_EQ(key.QueryDword(ValueName(prefix, i), value), kRegOk);
      EXPECT_EQ(value, i);
    }
  }
}

TEST(RegistryTest, DumpAndSeedRoundTrip) {
  std::string dump;
  {
    ScopedDevice device;
    RegistryKey key;
    ASSERT_EQ(RegistryKey::Create(RegRoot::LocalMachine, kOption, key), kRegOk);
    // Name and data hold characters that mean something in the dump's own syntax. With the
    // nameless empty value and the type given as a bare number, they are the cases most easily
    // lost on the way through text.
    const std::string name = Utf16Bytes(u"山田 = ;%", 64);
    ASSERT_EQ(key.SetValue(u"Name J;=%", kRegSz, name.data(), 64), kRegOk);
    ASSERT_EQ(key.SetValue(u"", kRegBinary, nullptr, 0), kRegOk);
    ASSERT_EQ(key.SetValue(u"Odd", 11, "\x01\x02", 2), kRegOk);
    dump = DumpRegistry();
  }
  // Made after the first device is gone, so what is dumped below can only come from the seed.
  ScopedDevice fresh;
  std::string error;
  ASSERT_EQ(SeedRegistry(dump, &error), kRegOk) << error;
  EXPECT_EQ(DumpRegistry(), dump);
  EXPECT_NE(dump.find("[HKLM\\SOFTWARE\\Quilmera\\Karavel\\Option]"), std::string::npos) << dump;

  // The first two lines are good, yet the key they name must not exist afterwards: a seed is
  // checked to its end before anything is written.
  EXPECT_NE(SeedRegistry("[HKLM\\SOFTWARE\\X]\ndword A = 01000000\nbogus line\n", &error), kRegOk);
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  RegistryKey untouched;
  EXPECT_EQ(RegistryKey::Open(RegRoot::LocalMachine, u"SOFTWARE\\X", untouched), kRegNotFound);
}

TEST(RegistryTest, AFailedSeedLeavesNothingBehind) {
  ScopedDevice device;
  RegistryKey damaged;
  ASSERT_EQ(RegistryKey::Create(RegRoot::CurrentUser, u"Damaged", damaged), kRegOk);
  std::ofstream(device.Root() / "registry/HKCU/Damaged/values.reg") << "not a value\n";
  SetWriteFault("registry", WriteFault::ReadOnly);  // so that the damaged key stays where it is
  const std::string before = DumpRegistry();
  // One character over the limit for key and value names; without its first character, 255, it is
  // accepted at the end of the test.
  const std::string longName(256, 'n');
  std::string wideName;  // 100 units, but too long a folder name once spelled for the file system
  // Each character takes three bytes in UTF-8, so the name needs at least 300, more than the 255
  // that Linux file systems commonly allow for one name.
  for (int i = 0; i < 100; ++i) wideName += "中";
  // Two hex digits make a byte, so this is 1,048,577 bytes, one more than the limit of 1 MiB.
  const std::string tooBig = "binary Big = " + std::string(2 * ((1 << 20) + 1), 'a') + "\n";
  const std::pair<std::string, long> seeds[] = {
      {"[HKLM\\l]\nsz %00 = 41\n", kRegInvalidParameter},
      {"[HKLM\\l]\nsz " + longName + " = 41\n", kRegInvalidParameter},
      {"[HKLM\\l]\n" + tooBig, kRegInvalidParameter},
      {"[HKLM\\l\\" + longName + "]\n", kRegInvalidParameter},
      {"[HKLM\\l\\" + wideName + "]\n", kRegInvalidParameter},
      {"[HKLM\\l]\ndword A = 01000000\n[HKCU\\damaged]\ndword A = 01000000\n", kRegBadDatabase},
  };
  // The store is write-protected here, so the codes expected also show the order of work: names,
  // sizes and damaged keys are found before the first write, which would have answered
  // write-protected.
  for (const auto& [seed, result] : seeds) {
    std::string error;
    EXPECT_EQ(SeedRegistry(seed, &error), result) << seed.substr(0, 40);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(DumpRegistry(), before) << seed.substr(0, 40);
  }
  // At the limits the same seeds go in.
  SetWriteFault("registry", WriteFault::None);
  // The 2 << 20 hex digits are exactly 1,048,576 bytes, and both names are 255 characters long, so
  // each limit itself still belongs to what is allowed.
  std::string error;
  EXPECT_EQ(SeedRegistry("[HKLM\\l\\" + longName.substr(1) + "]\nsz " + longName.substr(1) + " = 41\n" +
                             "binary Big = " + std::string(2 << 20, 'a') + "\n",
                         &error),
            kRegOk)
      << error;
}

}  // namespace
}  // namespace karavel::platform

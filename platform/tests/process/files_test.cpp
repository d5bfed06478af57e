/*
 * Exercises the device file layer on a real folder tree. Each test builds a ScopedDevice, which
 * supplies an empty root with its cards, puts files below the fs folder directly, and then goes
 * through the platform calls with backslash paths. The checks cover path lookup, listing, the held
 * check file, copying and moving, cleanup of temporaries, and simulated card faults. The result is
 * often confirmed on the host side, so a call cannot pass merely by agreeing with itself.
 */
#include "karavel/platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "karavel/platform/check_file.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/last_error.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/write_faults.h"

namespace karavel::platform {
namespace {
namespace fs = std::filesystem;
using testing::ScopedDevice;

// Keeps the order of the listing, so comparing the result checks sorting as well as content.
std::vector<std::u16string> Names(const std::vector<FolderEntry>& entries) {
  std::vector<std::u16string> names;
  for (const FolderEntry& e : entries) names.push_back(e.name);
  return names;
}

TEST(DevicePathTest, ResolvesEachComponentWithoutCase) {
  ScopedDevice device;
  device.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/JCMAIN.DIC", "x");
  // Every component differs in case from the one on disk, and the result must carry the spelling
  // on disk, since the host file system may tell cases apart.
  const auto path = ResolveDevicePath(u"\\storage card\\QUILMERA\\karavel\\Pekkarodic\\jcmain.dic");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, device.Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic/JCMAIN.DIC");
  // A missing tail keeps the caller's spelling; "/" separates too.
  EXPECT_EQ(*ResolveDevicePath(u"/STORAGE CARD/Quilmera/New/File.txt"), device.Fs() / "Storage Card/Quilmera/New/File.txt");
  EXPECT_EQ(*ResolveDevicePath(u"\\"), device.Fs());
  EXPECT_TRUE(FileExists(u"\\Storage Card\\quilmera"));
  EXPECT_FALSE(FileExists(u"\\Storage Card\\Quilmera\\Karavel\\nothing"));
}

TEST(DevicePathTest, NeverLeavesTheDeviceRoot) {
  ScopedDevice device;
  fs::create_directories(device.Root() / "outside");
  fs::create_symlink(device.Root() / "outside", device.Fs() / "link");
  // The cases are two climbs with "..", a path with no leading separator, an empty path, a link
  // that leads out of fs, and an embedded zero. The explicit length of 4 keeps that zero and the
  // "b" behind it, which a plain literal would lose. The link's target still lies under the device
  // root, so the boundary being tested is fs itself.
  const std::u16string refused[] = {u"\\..\\device.conf", u"\\Storage Card\\..\\..\\registry", u"relative\\x", u"",
                                    u"\\link\\secret", std::u16string(u"\\a\0b", 4)};
  for (const std::u16string& path : refused) {
    EXPECT_FALSE(ResolveDevicePath(std::u16string_view(path)).has_value()) << Utf16ToUtf8(path);
  }
  // Had the climb worked, the file would have landed beside fs, where the next line looks for it.
  EXPECT_FALSE(WriteFileBytes(u"\\..\\escape.txt", "x"));
  EXPECT_FALSE(fs::exists(device.Root() / "escape.txt"));
}

TEST(FolderListingTest, RootListsCardsFirstInConfOrderThenTheRestSorted) {
  ScopedDevice device("storage_cards=SD Card, Storage Card\n");
  fs::create_directories(device.Fs() / "Windows");
  fs::create_directories(device.Fs() / "My Documents");
  device.WriteFsFile("autorun.txt", "x");
  const auto entries = ListFolder(u"\\*");
  ASSERT_TRUE(entries);
  // After the cards, files and folders are sorted together without regard to case: in plain byte
  // order "autorun.txt" would come after "Windows".
  EXPECT_EQ(Names(*entries),
            (std::vector<std::u16string>{u"SD Card", u"Storage Card", u"autorun.txt", u"My Documents", u"Windows"}));
  // The temporary attribute is what tells a storage card from an ordinary folder such as My
  // Documents below.
  EXPECT_EQ((*entries)[0].attributes, kAttributeDirectory | kAttributeTemporary);
  EXPECT_EQ((*entries)[1].attributes, kAttributeDirectory | kAttributeTemporary);
  EXPECT_EQ((*entries)[2].attributes, kAttributeArchive);
  EXPECT_EQ((*entries)[3].attributes, kAttributeDirectory);
  EXPECT_EQ(*GetFileAttributes(u"\\sd card"), kAttributeDirectory | kAttributeTemporary);
}

TEST(FolderListingTest, PatternsMatchWithoutCaseAndMissingFoldersFail) {
  ScopedDevice device;
  for (const char* name : {"b.TXT", "a.txt", "c.bmp", "readme"}) device.WriteFsFile(std::string("Storage Card/d/") + name, "12345");
  const auto texts = ListFolder(u"\\Storage Card\\D\\*.txt");
  ASSERT_TRUE(texts);
  EXPECT_EQ(Names(*texts), (std::vector<std::u16string>{u"a.txt", u"b.TXT"}));
  EXPECT_EQ((*texts)[0].size, 5u);
  // The pattern *.* also takes "readme", which has no dot, so all four files count.
  EXPECT_EQ(ListFolder(u"\\Storage Card\\d\\*.*")->size(), 4u);
  // A missing folder gives no value at all, whereas a folder where nothing matches gives an empty
  // list.
  EXPECT_FALSE(ListFolder(u"\\Storage Card\\none\\*"));
}

TEST(FolderListingTest, WildcardsMatchAsTheDeviceDoes) {
  ScopedDevice device;
  const std::u16string name = u"Karavel_Phrase-Book.TXT";
  device.WriteFsFile("Storage Card/d/" + Utf16ToUtf8(name), "x");
  // The name holds exactly three letters "a", so *a*a*a* matches and a fourth "a" fails. Seven
  // question marks cover "Karavel" before the underscore and eight overshoot it. A question mark
  // needs a character to stand for, so one after the full name fails, while a star may stand for
  // nothing.
  const std::pair<const char16_t*, bool> patterns[] = {
      {u"*", true},           {u"karavel_phrase-book.txt", true}, {u"*.txt", true},
      {u"*.tx", false},       {u"K*", true},                      {u"*K", false},
      {u"*a*a*a*", true},       {u"*a*a*a*a*", false},          {u"K?ravel*", true},
      {u"???????_*", true},   {u"????????_*", false},             {u"*Book.TXT*", true},
      {u"*B*k*.*T", true},    {u"*B*k*.*X", false},               {u"Karavel_Phrase-Book.TXT?", false},
      {u"**.txt", true},      {u"Karavel", false},                {u"*-*-*", false},
  };
  for (const auto& [pattern, matches] : patterns) {
    const auto found = ListFolder(u"\\Storage Card\\d\\" + std::u16string(pattern));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), matches ? 1u : 0u) << Utf16ToUtf8(pattern);
  }
}

TEST(FolderListingTest, ManyStarsTakeNoLongerThanFew) {
  ScopedDevice device;
  device.WriteFsFile("Storage Card/d/" + std::string(24, 'a'), "x");
  std::u16string pattern;
  for (int i = 0; i < 13; ++i) pattern += u"*a";
  // The name has no "b", so the match must fail. A matcher that retried every star would go
  // through the ways of choosing 13 of the 24 letters, about 2.5 million, before giving up.
  pattern += u"b";
  const auto start = std::chrono::steady_clock::now();
  const auto found = ListFolder(u"\\Storage Card\\d\\" + pattern);
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->empty());
  // The limit covers path lookup and reading the folder too, not only the matching.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

// The check file: missing, held, the card pulled (the folder gone), and a card put back with a new
// file at the same path (the held stream no longer is the path's file).
TEST(CheckFileTest, ReachableOnlyWhileThePathLeadsToTheHeldFile) {
  ScopedDevice device;
  CheckFile check;
  // Setting the path does not need the file to exist; only Open does.
  check.SetPath(u"\\Storage Card\\ChTTSData\\Resource.irf");
  EXPECT_FALSE(check.Open());
  EXPECT_FALSE(check.IsOpen());
  EXPECT_FALSE(check.StillReachable());

  device.WriteFsFile("Storage Card/ChTTSData/Resource.irf", "data");
  ASSERT_TRUE(check.Open());
  EXPECT_TRUE(check.StillReachable());
  EXPECT_TRUE(check.StillReachable());  // a check does not use the stream up

  fs::remove_all(device.Fs() / "Storage Card/ChTTSData");
  EXPECT_FALSE(check.StillReachable());
  // The bytes and the path are the same as before, so a comparison of contents would wrongly
  // accept the new file.
  device.WriteFsFile("Storage Card/ChTTSData/Resource.irf", "data");
  EXPECT_FALSE(check.StillReachable());
  ASSERT_TRUE(check.Open());  // opened again, it holds the new file
  EXPECT_TRUE(check.StillReachable());
  check.Close();
  EXPECT_FALSE(check.IsOpen());
  EXPECT_FALSE(check.StillReachable());
}

TEST(FileOperationsTest, CopyHonoursOverwriteAndReadOnly) {
  ScopedDevice device;
  device.WriteFsFile("Storage Card/src.txt", "new");
  device.WriteFsFile("Storage Card/dst.txt", "old");
  // A true third argument refuses an existing target; false replaces it.
  EXPECT_FALSE(CopyFile(u"\\Storage Card\\src.txt", u"\\Storage Card\\dst.txt", true));
  EXPECT_EQ(*ReadFileBytes(u"\\Storage Card\\dst.txt"), "old");
  // The target is spelled in another case, and reading dst.txt back proves that the existing file
  // was replaced and no second one was made beside it.
  EXPECT_TRUE(CopyFile(u"\\Storage Card\\src.txt", u"\\Storage Card\\DST.txt", false));
  EXPECT_EQ(*ReadFileBytes(u"\\Storage Card\\dst.txt"), "new");
  ASSERT_TRUE(SetReadOnly(u"\\Storage Card\\dst.txt", true));
  EXPECT_EQ(*GetFileAttributes(u"\\Storage Card\\dst.txt"), kAttributeArchive | kAttributeReadOnly);
  // Read-only wins over permission to overwrite, and it also blocks deleting and opening for
  // writing. Opening for reading still works.
  EXPECT_FALSE(CopyFile(u"\\Storage Card\\src.txt", u"\\Storage Card\\dst.txt", false));
  EXPECT_FALSE(DeleteFile(u"\\Storage Card\\dst.txt"));
  EXPECT_EQ(OpenFile(u"\\Storage Card\\dst.txt", "wb"), nullptr);
  std::FILE* reader = OpenFile(u"\\Storage Card\\DST.TXT", "rt");
  ASSERT_NE(reader, nullptr);
  std::fclose(reader);
  // The attribute has to be cleared before the file can be deleted.
  ASSERT_TRUE(SetReadOnly(u"\\Storage Card\\dst.txt", false));
  EXPECT_TRUE(DeleteFile(u"\\Storage Card\\dst.txt"));
  EXPECT_FALSE(CopyFile(u"\\Storage Card\\missing.txt", u"\\Storage Card\\x.txt", false));
  // Copying does not create the missing target folder.
  EXPECT_FALSE(CopyFile(u"\\Storage Card\\src.txt", u"\\Storage Card\\no folder\\x.txt", false));
}

TEST(FileOperationsTest, MoveDeleteAndFolders) {
  ScopedDevice device;
  device.WriteFsFile("Storage Card/a.txt", "a");
  device.WriteFsFile("Storage Card/b.txt", "b");
  // Moving has no overwrite option: an existing target makes it fail and leaves the source in
  // place for the next move.
  EXPECT_FALSE(MoveFile(u"\\Storage Card\\a.txt", u"\\Storage Card\\b.txt"));
  EXPECT_TRUE(MoveFile(u"\\Storage Card\\a.txt", u"\\Storage Card\\c.txt"));
  EXPECT_FALSE(FileExists(u"\\Storage Card\\a.txt"));
  EXPECT_TRUE(CreateFolder(u"\\Storage Card\\New"));
  EXPECT_FALSE(CreateFolder(u"\\Storage Card\\New"));
  // Only the last component is created, so a missing parent is a failure.
  EXPECT_FALSE(CreateFolder(u"\\Storage Card\\x\\y"));
  // A folder is not deleted as a file; RemoveFolder is needed, and it in turn refuses a folder
  // that still holds something.
  EXPECT_FALSE(DeleteFile(u"\\Storage Card\\new"));
  EXPECT_TRUE(MoveFile(u"\\Storage Card\\c.txt", u"\\Storage Card\\new\\c.txt"));
  EXPECT_FALSE(RemoveFolder(u"\\Storage Card\\New"));
  EXPECT_TRUE(DeleteFile(u"\\Storage Card\\New\\c.txt"));
  EXPECT_TRUE(RemoveFolder(u"\\Storage Card\\New"));
  EXPECT_FALSE(RemoveFolder(u"\\"));
  EXPECT_FALSE(DeleteFile(u"\\Storage Card\\gone.txt"));
}

TEST(FileOperationsTest, ReadLastBytes) {
  ScopedDevice device;
  device.WriteFsFile("Storage Card/f.bin", std::string("0123456789", 10));
  EXPECT_EQ(*ReadLastBytes(u"\\Storage Card\\f.bin", 4), "6789");
  // Asking for more than the ten bytes gives the whole file, and asking for none gives an empty
  // string, not a failure.
  EXPECT_EQ(*ReadLastBytes(u"\\Storage Card\\f.bin", 40), "0123456789");
  EXPECT_EQ(*ReadLastBytes(u"\\Storage Card\\f.bin", 0), "");
  EXPECT_FALSE(ReadLastBytes(u"\\Storage Card\\none.bin", 4));
  EXPECT_FALSE(ReadLastBytes(u"\\Storage Card", 4));
}

// A process id that has ended: a child that exits at once, collected.
pid_t EndedProcessId() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream flushing that the child inherited from the test
  // program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Until it is collected, an ended child keeps its id as a zombie. After the wait the id belongs
  // to no process, though the system may hand it out again later.
  return child;
}

TEST(FileOperationsTest, AWriteTakesAwayTheTemporariesOfEndedWriters) {
  ScopedDevice device;
  const fs::path folder = device.Fs() / "Storage Card";
  const std::string dead = std::to_string(EndedProcessId());
  const std::string self = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  // A name is removed only if it has a leading dot, ".tmp", the id of an ended process, a dash and
  // then nothing but digits. The ids of this process and its parent belong to running writers, so
  // those files stay. The other kept names each break the form in one place: no id, no leading
  // dot, no number, a letter after the number, or the dash before the id.
  const std::pair<std::string, bool> temporaries[] = {
      {".values.reg.tmp" + dead + "-0", false},  {".phrases.txt.tmp" + dead + "-17", false},
      {".values.reg.tmp" + self + "-3", true},   {".values.reg.tmp" + parent + "-0", true},
      {".notes.tmp", true},                      {"values.reg.tmp" + dead + "-0", true},
      {".values.reg.tmp" + dead + "-", true},    {".values.reg.tmp" + dead + "-1x", true},
      {".values.reg.tmp-" + dead, true},         {".k_文例.txt.tmp" + dead + "-2", false},
  };
  for (const auto& [name, kept] : temporaries) device.WriteFsFile("Storage Card/" + name, "part");
  // The file written is none of those the temporaries were for, so the sweep covers the folder and
  // not just one target.
  ASSERT_TRUE(WriteFileBytes(u"\\Storage Card\\new.txt", "whole"));
  for (const auto& [name, kept] : temporaries) EXPECT_EQ(fs::exists(folder / name), kept) << name;
  EXPECT_EQ(*ReadFileBytes(u"\\Storage Card\\new.txt"), "whole");
}

// A full card refuses what needs room and still deletes and renames; a write-protected one refuses
// every change. Either keeps what it held, and the folders beside it are untouched.
TEST(WriteFaultTest, AFullOrReadOnlyCardRefusesChangesAndKeepsItsFiles) {
  ScopedDevice device;
  device.WriteFsFile("Storage Card/a.txt", "kept");
  device.WriteFsFile("Storage Card/b.txt", "gone");
  device.WriteFsFile("Windows/c.txt", "other");
  struct Row {
    WriteFault fault;
    unsigned error;
    bool deletes;
  };
  for (const Row& row : {Row{WriteFault::Full, kErrorDiskFull, true}, Row{WriteFault::ReadOnly, kErrorWriteProtect, false}}) {
    // The path is relative to the device root, so it begins with fs, unlike the device paths used
    // below.
    SetWriteFault("fs/Storage Card", row.fault);
    // Clearing the error first makes sure the value read below was set by this write.
    SetLastError(0);
    EXPECT_FALSE(WriteFileBytes(u"\\Storage Card\\a.txt", "new"));
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_FALSE(CopyFile(u"\\Windows\\c.txt", u"\\Storage Card\\c.txt", false));
    EXPECT_EQ(OpenFile(u"\\Storage Card\\d.txt", "wb"), nullptr);
    EXPECT_FALSE(CreateFolder(u"\\Storage Card\\Sub"));
    EXPECT_EQ(*ReadFileBytes(u"\\Storage Card\\a.txt"), "kept");
    EXPECT_EQ(DeleteFile(u"\\Storage Card\\b.txt"), row.deletes);
    EXPECT_TRUE(WriteFileBytes(u"\\Windows\\c.txt", "changed"));
    // The helper writes through a plain stream and so is not stopped by the fault. It restores
    // b.txt, which the full card allowed to be deleted, for the next row.
    device.WriteFsFile("Storage Card/b.txt", "gone");
  }
  SetWriteFault("fs/Storage Card", WriteFault::None);
  EXPECT_TRUE(WriteFileBytes(u"\\Storage Card\\a.txt", "new"));
}

}  // namespace
}  // namespace karavel::platform

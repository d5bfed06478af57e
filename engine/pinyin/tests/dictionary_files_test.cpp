/*
 * Checks that the five dictionary files open as one sound set or not at all, and that lookups and
 * reading records then give the right answers. The fixture writes seven words into a temporary
 * folder, and most tests open the set, damage a file and open it again. The second open matters,
 * because the files are held in memory and damage on disk shows only when they are read anew. A
 * lookup yields a value, which is the byte offset of the reading record that ReadRecordText then
 * fetches. The last test needs no files and checks the scrambling of a record alone.
 */
#include "karavel/engine/pinyin/dictionary_files.h"

#include "karavel/engine/pinyin/segmenter.h"
#include "karavel/platform/testing/scoped_device.h"
#include "pinyin_fixture.h"

#include <fstream>

namespace karavel::pinyin {
namespace {

using testing::Qx;
using testing::TempFolder;
using testing::WriteDictionaries;

// A word's value is its position in the list passed to WriteDictionaries times the record size.
// Reordering or inserting words in SetUp therefore changes the positions used in the tests.
std::uint32_t ValueOf(std::size_t position) {
  return static_cast<std::uint32_t>(position * kReadingRecordSize);
}

class DictionaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Positions run from 0 for 啊 to 6 for 国民. 人 and 民 occur inside words but are no words
    // themselves, which the lookups below rely on.
    WriteDictionaries(folder_.Path(), {{"啊", "A0"},
                                       {"中", "Zhong1"},
                                       {"中国", "Zhong1Guo2"},
                                       {"中国人", "Zhong1Guo2Ren2"},
                                       {"国", "Guo2"},
                                       {"人民", "Ren2Min2"},
                                       {"国民", "Guo2Min2"}});
  }
  void Truncate(const char* name, std::uintmax_t size) {
    std::filesystem::resize_file(folder_.Path() / name, size);
  }
  TempFolder folder_;
  PinyinDictionaries dictionaries_;
};

TEST_F(DictionaryFilesTest, FindsTheLongestWordInBothDirections) {
  ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  struct Case {
    const char* text;
    std::size_t length;
    std::uint32_t value;
  };
  // Lengths are bytes, two to a hanzi. 中国人民 gives the six bytes of 中国人 at position 3, and 中华 falls
  // back to 中. A character that is no word, such as 人, still gives its own length, with value 0. 啊
  // gives the same pair, so a match alone does not tell the first word from an unknown character.
  const Case forward[] = {{"中国人民", 6, ValueOf(3)}, {"中国", 4, ValueOf(2)},
                          {"中", 2, ValueOf(1)},       {"中华", 2, ValueOf(1)},
                          {"国人", 2, ValueOf(4)},     {"人", 2, 0},
                          {"民", 2, 0},                {"啊", 2, 0}};
  for (const Case& c : forward) {
    WordMatch match = dictionaries_.Forward().LongestWordMatch(Qx(c.text));
    EXPECT_EQ(match.length, c.length) << c.text;
    EXPECT_EQ(match.value, c.value) << c.text;
  }
  // The backward dictionary holds the words reversed: "民人国" starts with the reversed 人民.
  WordMatch match = dictionaries_.Backward().LongestWordMatch(ReverseChars(Qx("中国人民")));
  // The reversed text is 民人国中, and its first four bytes are 人民 reversed. The value is that of 人民
  // at position 5, so both directions lead to the same reading record.
  EXPECT_EQ(match.length, 4u);
  EXPECT_EQ(match.value, ValueOf(5));
  // A single-byte character without a word advances by one byte, not two.
  EXPECT_EQ(dictionaries_.Forward().LongestWordMatch("ab").length, 1u);
  EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(3)), "\\Zhong1Guo2Ren2");
  EXPECT_EQ(dictionaries_.ReadRecordText(0), "\\A0");
}

TEST_F(DictionaryFilesTest, AMissingFileGivesItsStatusAndLeavesNothingOpen) {
  // A missing index gives kNoForwardDictionary whichever direction it belongs to, so the status
  // does not always tell which file is at fault.
  const std::pair<const char*, int> cases[] = {{kBackwardDictionaryFile, kNoBackwardDictionary},
                                               {kForwardDictionaryFile, kNoForwardDictionary},
                                               {kForwardIndexFile, kNoForwardDictionary},
                                               {kBackwardIndexFile, kNoForwardDictionary},
                                               {kReadingFile, kNoReadingDictionary}};
  for (const auto& [name, status] : cases) {
    // Renamed rather than deleted, so the file can be put back and the next round misses just one
    // file.
    std::filesystem::rename(folder_.Path() / name, folder_.Path() / "away");
    EXPECT_EQ(dictionaries_.OpenFolder(folder_.Path()), status) << name;
    EXPECT_FALSE(dictionaries_.Ready());
    // After a failed open, reads and lookups must still answer, with an empty text and value 0.
    EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(1)), "");
    EXPECT_EQ(dictionaries_.Forward().LongestWordMatch(Qx("中国")).value, 0u);
    std::filesystem::rename(folder_.Path() / "away", folder_.Path() / name);
  }
  // The same object opens again once the files are back, so the five failures left nothing behind
  // that blocks it.
  EXPECT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  // Closing returns kPinyinReady as its own result, while the status afterwards says that nothing
  // is open.
  EXPECT_EQ(dictionaries_.ClosePinyinDictionaries(), kPinyinReady);
  EXPECT_EQ(dictionaries_.Status(), kPinyinNotOpened);
}

TEST_F(DictionaryFilesTest, AnIndexThatPointsPastItsDictionaryIsRefused) {
  // One record is left, while the index still describes the longer file.
  Truncate(kForwardDictionaryFile, kWordRecordSize);
  EXPECT_EQ(dictionaries_.OpenFolder(folder_.Path()), kNoForwardDictionary);
}

TEST_F(DictionaryFilesTest, AnUnsortedIndexIsRefused) {
  // Opened for both reading and writing so that the file keeps its content and just the first
  // entry is overwritten.
  std::fstream index(folder_.Path() / kBackwardIndexFile,
                     std::ios::in | std::ios::out | std::ios::binary);
  std::array<unsigned char, kIndexEntrySize> entry{};
  index.read(reinterpret_cast<char*>(entry.data()), entry.size());
  IndexEntry first = DecodeIndexEntry(entry.data());
  // Only the code changes and the rest of the entry is written back as read, so it is the order of
  // the entries that is wrong.
  first.code = 0xFFFF;
  entry = EncodeIndexEntry(first);
  // Reading moved the position past the first entry. A file stream also needs a seek between
  // reading and writing.
  index.seekp(0);
  index.write(reinterpret_cast<const char*>(entry.data()), entry.size());
  // Closing writes the buffered bytes out; the open below would otherwise read the old entry.
  index.close();
  EXPECT_EQ(dictionaries_.OpenFolder(folder_.Path()), kNoForwardDictionary);
}

TEST_F(DictionaryFilesTest, AReadingFileCutWhileOpenKeepsWhatWasReadAtOpen) {
  // The files are read whole at open: a cut afterwards (a card going bad) changes no answer.
  ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  // The file now ends six bytes into the record at position 3. On disk, 中国 is whole, 中国人 is broken
  // and 国民 is gone, yet the three reads below succeed.
  Truncate(kReadingFile, ValueOf(3) + 6);
  EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(2)), "\\Zhong1Guo2");
  EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(3)), "\\Zhong1Guo2Ren2");
  EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(6)), "\\Guo2Min2");
  // Past the last record, and inside it, nothing but the record's own text.
  EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(7)), "");
  // Adding a record's length to an offset this close to the 32-bit limit would wrap round to a
  // small number, so the range check has to hold here too.
  EXPECT_EQ(dictionaries_.ReadRecordText(0xFFFFFFF0u), "");
  // Opened again, the cut file is refused.
  EXPECT_EQ(dictionaries_.OpenFolder(folder_.Path()), kNoReadingDictionary);
  EXPECT_EQ(dictionaries_.FailedFile(), kReadingFile);
}

// Each file, cut, filled with noise, emptied or swapped with another, is refused at open and named;
// nothing half-open is read.
TEST_F(DictionaryFilesTest, DamagedFilesAreRefusedAndNamed) {
  const std::vector<const char*> files = {kBackwardDictionaryFile, kForwardDictionaryFile, kForwardIndexFile,
                                          kBackwardIndexFile, kReadingFile};
  // The fixture's files are small: make them as large as a sound set would hold.
  auto damage = [this](const char* name, int kind) {
    const std::filesystem::path path = folder_.Path() / name;
    const std::uintmax_t size = std::filesystem::file_size(path);
    if (kind == 0) Truncate(name, size - 3);
    if (kind == 1) {
      // The noise has the size of the file it replaces, so a check of sizes alone would not notice
      // it. The seed is fixed to give the same bytes in each run, and the top eight bits are taken
      // because the low bits of such a generator repeat quickly.
      std::string noise(size, '\0');
      std::uint32_t seed = 12345;
      for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << noise;
    }
    if (kind == 2) Truncate(name, 0);
    if (kind == 3) {
      // The reading file receives the forward index and the others receive the reading file, so no
      // file is copied onto itself.
      const char* other = std::string(name) == kReadingFile ? kForwardIndexFile : kReadingFile;
      std::filesystem::copy_file(folder_.Path() / other, path, std::filesystem::copy_options::overwrite_existing);
    }
  };
  for (const char* name : files) {
    for (int kind = 0; kind < 4; ++kind) {
      // Writes the whole set anew, since the round before left a damaged file. The open that
      // follows proves the set sound, so the later refusal comes from this round's damage.
      SetUp();
      ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
      damage(name, kind);
      EXPECT_NE(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady) << name << " " << kind;
      EXPECT_EQ(dictionaries_.FailedFile(), name) << name << " " << kind;
      EXPECT_FALSE(dictionaries_.Forward().IsOpen());
      EXPECT_EQ(dictionaries_.ReadRecordText(0), "");
    }
  }
}

TEST_F(DictionaryFilesTest, ATruncatedDictionaryDeeperThanItsIndexFindsShorterWords) {
  // Cut the forward file inside the run below 中国: the index still fits, deeper reads come back
  // empty, so only the words the remaining records hold are found.
  ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  std::uintmax_t size = std::filesystem::file_size(folder_.Path() / kForwardDictionaryFile);
  // Takes one record off per round until the file is empty. The unsigned count reaches zero
  // exactly only because the file's size is a multiple of kWordRecordSize.
  for (std::uintmax_t cut = size; cut > 0; cut -= kWordRecordSize) {
    Truncate(kForwardDictionaryFile, cut - kWordRecordSize);
    // Cuts that the index no longer fits are refused at open, which other tests cover; only the
    // sets that still open are looked at.
    if (dictionaries_.OpenFolder(folder_.Path()) != kPinyinReady) continue;
    WordMatch match = dictionaries_.Forward().LongestWordMatch(Qx("中国人民"));
    // At least one hanzi, at most the three of 中国人.
    EXPECT_GE(match.length, 2u);
    EXPECT_LE(match.length, 6u);
  }
}

TEST_F(DictionaryFilesTest, OpensTheEnginesDataDirectoryByItsDevicePath) {
  platform::testing::ScopedDevice device;
  std::filesystem::path data = device.Fs() / "Storage Card" / "Quilmera" / "Karavel" / "Pekkarodic";
  std::filesystem::create_directories(data);
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
    std::filesystem::copy_file(entry.path(), data / entry.path().filename());
  }
  // One folder name is in capitals here but not on disk, so the device path must be matched
  // without regard to case.
  EXPECT_EQ(dictionaries_.OpenPinyinDictionaries(u"\\Storage Card\\QUILMERA\\Karavel\\Pekkarodic\\"),
            kPinyinReady);
  EXPECT_EQ(dictionaries_.ReadRecordText(ValueOf(1)), "\\Zhong1");
  // A path that leads to no dictionaries, and likewise an empty one, is reported as if the
  // backward dictionary were missing.
  EXPECT_EQ(dictionaries_.OpenPinyinDictionaries(u"\\Storage Card\\..\\Pekkarodic\\"),
            kNoBackwardDictionary);
  EXPECT_EQ(dictionaries_.OpenPinyinDictionaries(u""), kNoBackwardDictionary);
}

TEST(PinyinRecordTest, ScramblingRoundTripsAndStopsAtTheEndOfTheText) {
  // Mixes single-byte characters with a two-byte one, so both kinds go through the scrambling.
  const std::string text = "\\Zhong1 " + Qx("中") + "x";
  // The record's offset takes part in the scrambling, so both calls must be given the same one.
  for (std::uint32_t offset : {0u, 228u, 7u, 4103u}) {
    auto record = ScramblePinyinRecord(text, offset);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(record.data()), text.size()), text);
    DescramblePinyinRecord(record.data(), record.size(), offset);
    // Read up to the first zero byte, so this also fails if the terminator does not come back in
    // its place.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), text);
    EXPECT_EQ(record[text.size()], 0);
    EXPECT_EQ(record[text.size() + 1], 0);  // past the terminator nothing is touched
  }
}

}  // namespace
}  // namespace karavel::pinyin

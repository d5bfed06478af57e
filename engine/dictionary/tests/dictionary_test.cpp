/*
 * Checks the dictionary from items to lookups: small dictionaries are built, written to a
 * temporary directory, opened and searched, and the entries or error codes compared. The fixture
 * keeps the last image built, so tests can damage its bytes and put them back on disk. Files are
 * written before the dictionary is opened; cutting or patching the record file afterwards shows up
 * in later reads, because records are read from the file as it stands unless they were cached.
 * Tests without the fixture cover key bits, messages, scrambling and the writer's limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <array>
#include <fstream>
#include <set>

#include "karavel/engine/dictionary/dictionary_format.h"
#include "karavel/engine/dictionary/dictionary_writer.h"
#include "karavel/engine/dictionary/jc_dictionary.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel {
namespace {

namespace fs = std::filesystem;

// Headwords and keys are compared as Shift-JIS bytes, while the literals here are UTF-8, so both
// go through this before they reach the dictionary.
std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }

// Builds an entry with a fixed weight and connection row, which a test overrides where it checks
// them. The headword is converted to Shift-JIS; `chinese` serves mainly to tell entries with the
// same headword apart.
DictEntry Entry(std::string_view headword, std::uint8_t group, std::string_view chinese = "x") {
  DictEntry e{};
  BoundedCopy(e.headword, Sjis(headword), ByteCode::ShiftJis);
  BoundedCopy(e.chinese, chinese, ByteCode::Qx);
  e.group = group;
  e.weight = 10;
  e.connection_row = -1;
  return e;
}

// Gives the entries up to the terminator, so at most `slots` - 1 of them. The status is checked
// with EXPECT because ASSERT macros only work in functions that return void.
std::vector<DictEntry> Lookup(JcDictionary& d, std::string_view key_utf8, std::size_t slots = 64) {
  std::vector<DictEntry> out(slots);
  EXPECT_EQ(LookupPrefixes(d, Sjis(key_utf8), out), kDictOk);
  std::vector<DictEntry> found;
  for (const DictEntry& e : out) {
    if (e.headword[0] == '\0') break;
    found.push_back(e);
  }
  return found;
}

std::vector<std::string> Headwords(const std::vector<DictEntry>& entries) {
  std::vector<std::string> words;
  // Converted back to UTF-8 so that results compare directly with the literals in the tests.
  for (const DictEntry& e : entries) words.push_back(Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, e.headword)));
  return words;
}

class DictionaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run side by side out of each other's
    // files.
    dir_ = fs::temp_directory_path() / ("karavel_dict_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    base_ = (dir_ / "JCMAIN").string();
  }
  // `dict_` may still hold the record file here, as it closes only when the fixture is destroyed;
  // POSIX lets an open file be removed.
  void TearDown() override { fs::remove_all(dir_); }

  // A failed ASSERT leaves only this helper, not the test that called it.
  void Write(const std::vector<DictionaryItem>& items) {
    std::string error;
    ASSERT_TRUE(BuildDictionaryImage(items, image_, error)) << error;
    ASSERT_TRUE(WriteDictionaryFiles(base_, image_, error)) << error;
  }
  // Makes the record file hold `count` records (a sparse file) and its header say so.
  void GrowRecordFile(std::int64_t count) {
    // Opening for both reading and writing keeps the contents; opening for output alone would
    // empty the file.
    std::fstream file(base_ + ".DDB", std::ios::binary | std::ios::in | std::ios::out);
    std::array<std::uint8_t, jcmain::kHeaderSize> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    jcmain::ScrambleDictionaryBlock(header, 0);
    const auto base = jcmain::ReadU16(header, jcmain::kRecordBaseOffset);
    const auto size = jcmain::ReadU16(header, jcmain::kRecordSizeOffset);
    // The count has to match the new size exactly, since opening compares the header's count with
    // the whole records the file holds.
    jcmain::WriteU32(header, jcmain::kRecordCountOffset, static_cast<std::uint32_t>(count));
    jcmain::ScrambleDictionaryBlock(header, 0);
    // Moves back to the start after the read, so the patched header replaces the old one.
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(header.data()), header.size());
    file.close();
    // Widened before multiplying: 128 x (2^29 + 7) is 2^36 + 896, far beyond 32 bits.
    fs::resize_file(base_ + ".DDB", base + static_cast<std::uintmax_t>(size) * static_cast<std::uintmax_t>(count));
  }
  // Cuts the record file after the dictionary was opened: the records read later come short.
  void CutOpenRecordFile(std::size_t bytesOff) {
    // Resizes the same file the open dictionary holds, so its next positioned read sees the
    // shorter length.
    fs::resize_file(base_ + ".DDB", fs::file_size(base_ + ".DDB") - bytesOff);
  }
  // Replaces the whole file, since an output stream opened this way drops what was there.
  void WriteRaw(const char* extension, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(base_ + extension, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
  std::string base_;
  DictionaryImage image_;
  JcDictionary dict_;
};

// One record per word and no parts, so with distinct words record n is the nth word in Shift-JIS
// byte order, not in the order given.
std::vector<DictionaryItem> Plain(std::initializer_list<const char*> words) {
  std::vector<DictionaryItem> items;
  for (const char* w : words) items.push_back({Entry(w, 6), {}});
  return items;
}

// Compares the tree search with a plain scan over all items, from every starting position of each
// sentence, so misses and false hits both show.
TEST_F(DictionaryFiles, PrefixSearchFindsExactlyTheHeadwordsThatBeginTheKey) {
  // Chains such as 日, 日本, 日本語 make one key pass several holders, while pairs such as ホテル and テル
  // begin at different places in the same text.
  auto items = Plain({"日", "日本", "日本語", "本", "本屋", "語", "食べ", "食べ物", "物", "行", "行き",
                      "駅", "駅前", "前", "ホテル", "ホ", "テル", "を", "に", "は", "へ", "円", "一", "一つ"});
  Write(items);
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  const char* sentences[] = {"日本語を話します", "本屋は駅前にあります", "ホテルへ行きたい", "一つ食べ物を",
                             "円", "ない", "テルホ"};
  for (const char* sentence : sentences) {
    std::u16string text = Utf8ToUtf16(sentence);
    for (std::size_t at = 0; at < text.size(); ++at) {
      std::string rest = Utf16ToUtf8(text.substr(at));
      // Found without the index, by testing each word against the rest of the sentence; it stays
      // empty where no headword begins, as all through ない.
      std::vector<std::string> expected;
      for (const DictionaryItem& item : items) {
        std::string word = Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, item.entry.headword));
        if (rest.starts_with(word)) expected.push_back(word);
      }
      // Shorter headwords first.
      std::sort(expected.begin(), expected.end(),
                [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
      // The order is compared too. Two different prefixes of one text cannot have the same length,
      // so sorting by size leaves no ties.
      EXPECT_EQ(Headwords(Lookup(dict_, rest)), expected) << rest;
    }
  }
}

TEST_F(DictionaryFiles, EntriesKeepTheirCodesRecordNumbersAndCompoundParts) {
  DictEntry verb = Entry("食べ", 2, "chi");
  verb.subgroup = 1;
  verb.conj_type = 1;
  BoundedCopy(verb.class_code, "V", ByteCode::Qx);
  BoundedCopy(verb.code, "133", ByteCode::Qx);
  BoundedCopy(verb.semantic, "23310", ByteCode::Qx);
  verb.connection_row = 57;
  verb.weight = 12;
  // Shares its headword with the verb and with the last item, so all three sit in one record run.
  DictEntry compound = Entry("食べ", kCompoundHead);
  std::vector<DictionaryItem> items = {{Entry("食", 6, "shi"), {}},
                                       {verb, {}},
                                       {compound, {Entry("食", 6, "a"), Entry("べ", 15, "b")}},
                                       {Entry("食べ", 6, "fan"), {}}};
  // Grouping by headword gives 食 record 1; the 食べ items keep their input order, so the verb gets
  // 2, the compound 3 with its parts at 4 and 5, and the last item 6.
  Write(items);
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  std::vector<DictEntry> found = Lookup(dict_, "食べる");
  ASSERT_EQ(found.size(), 6u);
  EXPECT_STREQ(found[0].chinese, "shi");
  EXPECT_EQ(found[0].record_number, 1);
  EXPECT_STREQ(found[1].chinese, "chi");
  EXPECT_EQ(found[1].record_number, 2);
  EXPECT_EQ(found[1].group, 2);
  EXPECT_EQ(found[1].subgroup, 1);
  EXPECT_EQ(found[1].conj_type, 1);
  EXPECT_STREQ(found[1].class_code, "V");
  EXPECT_STREQ(found[1].code, "133");
  EXPECT_STREQ(found[1].semantic, "23310");
  EXPECT_EQ(found[1].connection_row, 57);
  EXPECT_EQ(found[1].weight, 12);
  EXPECT_EQ(found[2].group, kCompoundHead);
  EXPECT_EQ(CompoundPartCount(found[2]), 2);
  // The lookup fills in the number only for entries that are no compound head, so this 3 comes
  // from the bytes the writer stored.
  EXPECT_EQ(found[2].record_number, 3);
  EXPECT_STREQ(found[3].chinese, "a");
  // Parts go out as decoded, with the 0 the writer gave them.
  EXPECT_EQ(found[3].record_number, 0);
  EXPECT_STREQ(found[4].chinese, "b");
  EXPECT_EQ(found[4].record_number, 0);
  EXPECT_STREQ(found[5].chinese, "fan");
  EXPECT_EQ(found[5].record_number, 6);
  // The record each slot was read from, a compound's parts included; nothing for the terminator.
  std::vector<DictEntry> slots(64);
  std::vector<std::int32_t> records(64, -1);
  ASSERT_EQ(LookupPrefixes(dict_, Sjis("食べる"), slots, records), kDictOk);
  // Seven places are compared: the six records read, then the preset -1, which shows that the
  // terminator writes an entry but no record number.
  EXPECT_EQ(std::vector<std::int32_t>(records.begin(), records.begin() + 7),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, -1}));
}

TEST_F(DictionaryFiles, ASearchCanLeaveOutShortHeadwordsAndCompounds) {
  // Put before the plain 食べ entry in the list, so "c", "a", "b" come ahead of "chi" in the
  // results.
  DictEntry compound = Entry("食べ", kCompoundHead, "c");
  Write({{Entry("食", 6, "shi"), {}},
         {compound, {Entry("食", 6, "a"), Entry("べ", 15, "b")}},
         {Entry("食べ", 2, "chi"), {}},
         {Entry("食べる", 6, "ru"), {}}});
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  // Headwords of 2, 4 and 6 bytes; the compound and its two parts count as three entries.
  struct Case {
    // Counted in bytes of the stored headword: at 3 the two-byte 食 drops out, and at 7 not even
    // 食べる is long enough.
    std::size_t min_length;
    // Leaving out a compound head leaves out its parts as well, since they are only read after
    // their head has been taken.
    bool skip_compounds;
    // Compared by this text rather than by headword, since two items share 食べ and a part repeats
    // 食.
    std::vector<std::string> chinese;
  } cases[] = {
      {1, false, {"shi", "c", "a", "b", "chi", "ru"}},
      {2, false, {"shi", "c", "a", "b", "chi", "ru"}},
      {3, false, {"c", "a", "b", "chi", "ru"}},
      {4, true, {"chi", "ru"}},
      {6, true, {"ru"}},
      {7, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<DictEntry> out(16);
    ASSERT_EQ(LookupPrefixes(dict_, Sjis("食べる"), out, PrefixSearch{c.min_length, c.skip_compounds}), kDictOk);
    std::vector<std::string> chinese;
    for (const DictEntry& e : out) {
      if (e.headword[0] == '\0') break;
      chinese.push_back(e.chinese);
    }
    EXPECT_EQ(chinese, c.chinese) << c.min_length;
  }
}

// The same lookups must give the same entries, and the same read error for a cut record, whether
// records come from the file or from memory.
TEST_F(DictionaryFiles, CachedRecordsGiveTheSameLookups) {
  Write(Plain({"日", "日本", "日本語", "本", "本屋"}));
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  // Done after opening, because a file that does not hold whole records is refused at open.
  CutOpenRecordFile(1);  // the last record is cut
  std::vector<std::vector<DictEntry>> before;
  // The walks for these keys reach only records 1 to 4, so the cut does not touch them.
  for (const char* key : {"日本語を", "本", "日"}) before.push_back(Lookup(dict_, key));
  std::vector<DictEntry> slots(8);
  EXPECT_EQ(LookupPrefixes(dict_, Sjis("本屋"), slots), kDictRecordReadError);  // record 5 is cut
  // Succeeds although the file ends inside record 5: the cache takes the four whole records and
  // leaves the rest out.
  ASSERT_TRUE(CacheDictionaryRecords(dict_));
  // Now the error comes from the cache's size: number 5 is past its four records, and the file is
  // not tried instead.
  EXPECT_EQ(LookupPrefixes(dict_, Sjis("本屋"), slots), kDictRecordReadError);
  std::size_t i = 0;
  for (const char* key : {"日本語を", "本", "日"}) {
    std::vector<DictEntry> after = Lookup(dict_, key);
    ASSERT_EQ(after.size(), before[i].size());
    for (std::size_t k = 0; k < after.size(); ++k) {
      // The encoded bytes are compared, so every stored field counts and not just the headword.
      EXPECT_EQ(EncodeDictEntry(after[k]), EncodeDictEntry(before[i][k]));
    }
    ++i;
  }
  DictEntry entry;
  EXPECT_EQ(ReadDictionaryRecord(dict_, 5, entry), kDictRecordReadError);  // still cut
  EXPECT_EQ(ReadDictionaryRecord(dict_, 4, entry), kDictOk);
  EXPECT_EQ(ReadDictionaryRecord(dict_, 0, entry), kDictRecordReadError);
  // Held in memory, the records no longer need the file; forgotten, they are read from it again.
  CutOpenRecordFile(4 * image_.records.size() / 5);
  EXPECT_EQ(Lookup(dict_, "日本語を").size(), before[0].size());
  // Drops only the memory copy. The dictionary stays open, and its next lookup goes back to the
  // file, now too short.
  ForgetCachedRecords(dict_);
  EXPECT_EQ(LookupPrefixes(dict_, Sjis("日本語を"), slots), kDictRecordReadError);
  CloseDictionary(dict_);
  // Closing leaves no record file to read from, so there is nothing to cache.
  EXPECT_FALSE(CacheDictionaryRecords(dict_));
}

TEST_F(DictionaryFiles, ARecordIsDecodedAgainOnlyWhenItsStoredBytesChange) {
  Write(Plain({"日", "本"}));
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  // Holds the record as it stands in the file, still scrambled. Empty at first, so its size cannot
  // match and the first read always decodes.
  std::vector<std::uint8_t> stored;
  DictEntry entry{};
  bool changed = false;
  ASSERT_EQ(ReadDictionaryRecordIfChanged(dict_, 1, &stored, entry, changed), kDictOk);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Headwords({entry}), std::vector<std::string>{"日"});
  // A different word from the one in record 1: had the second call decoded the record, 駅 would
  // have been overwritten with 日.
  DictEntry kept = Entry("駅", 6);
  ASSERT_EQ(ReadDictionaryRecordIfChanged(dict_, 1, &stored, kept, changed), kDictOk);
  EXPECT_FALSE(changed);
  EXPECT_EQ(Headwords({kept}), std::vector<std::string>{"駅"});  // left alone
  // One stored byte of record 1 changes in the open file: it is read and decoded again.
  std::array<std::uint8_t, jcmain::kHeaderSize> header{};
  // A second handle on the file the dictionary has open; the dictionary's positioned reads see
  // what is written through it.
  std::fstream file(base_ + ".DDB", std::ios::binary | std::ios::in | std::ios::out);
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  jcmain::ScrambleDictionaryBlock(header, 0);
  const auto record_base = jcmain::ReadU16(header, jcmain::kRecordBaseOffset);
  // Record 1 starts at the record base, so one byte further is inside its headword.
  file.seekg(record_base + 1);  // the second byte of the headword
  char byte = 0;
  file.read(&byte, 1);
  // Reading moved the position on by one; without going back the changed byte would land on the
  // next one.
  file.seekp(record_base + 1);
  file.put(static_cast<char>(byte ^ 0x01));
  // Closing flushes the byte to the file before the dictionary reads the record again.
  file.close();
  ASSERT_EQ(ReadDictionaryRecordIfChanged(dict_, 1, &stored, kept, changed), kDictOk);
  EXPECT_TRUE(changed);
  // The damaged headword is neither the old text nor the 駅 left in `kept`, so the record was
  // really decoded again.
  EXPECT_NE(std::string(kept.headword), Sjis("日"));
  EXPECT_NE(std::string(kept.headword), Sjis("駅"));
  // A record the file no longer holds whole is a read error, whatever was stored before.
  fs::resize_file(base_ + ".DDB", record_base + 1);
  // The short read is noticed before the bytes are compared with `stored`, so the old copy cannot
  // pass for an unchanged record.
  EXPECT_EQ(ReadDictionaryRecordIfChanged(dict_, 1, &stored, kept, changed), kDictRecordReadError);
  EXPECT_EQ(ReadDictionaryRecord(dict_, 1, kept), kDictRecordReadError);
}

TEST_F(DictionaryFiles, AOneWordDictionaryIsHeldByTheRoot) {
  Write(Plain({"駅"}));
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  // With one word the index is a single run and no node item, so its records go straight to the
  // root.
  EXPECT_EQ(LeafRecordNumber(DictionaryRoot(dict_), 0), 1);
  EXPECT_EQ(Headwords(Lookup(dict_, "駅前")), std::vector<std::string>{"駅"});
  // The walk ends at the same root holder whatever the key is; only comparing the headword with
  // the key turns 前 away.
  EXPECT_TRUE(Lookup(dict_, "前").empty());
}

TEST_F(DictionaryFiles, LookupLeavesOutWhatDoesNotFitAndAlwaysTerminates) {
  DictEntry compound = Entry("日本語", kCompoundHead);
  // The compound fits only if two used slots plus three stay below the four given; 5 does not, so
  // neither its head nor its parts are put in.
  Write({{Entry("日", 6), {}}, {Entry("日本", 6), {}}, {compound, {Entry("日本", 6), Entry("語", 6)}}});
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  std::vector<DictEntry> slots(4);
  // Filled with non-zero bytes, so an empty headword afterwards can only be a terminator the
  // lookup wrote.
  std::memset(slots.data(), 0x7F, slots.size() * sizeof(DictEntry));
  ASSERT_EQ(LookupPrefixes(dict_, Sjis("日本語"), slots), kDictOk);
  // The compound needs three slots besides the terminator: it is left out whole.
  EXPECT_EQ(Headwords({slots[0], slots[1]}), (std::vector<std::string>{"日", "日本"}));
  EXPECT_EQ(slots[2].headword[0], '\0');
  // The single slot is kept for the terminator, so nothing fits, yet the lookup still reports
  // success.
  std::vector<DictEntry> one(1);
  std::memset(one.data(), 0x7F, sizeof(DictEntry));
  ASSERT_EQ(LookupPrefixes(dict_, Sjis("日本"), one), kDictOk);
  EXPECT_EQ(one[0].headword[0], '\0');
}

TEST_F(DictionaryFiles, LongRunsAndLargeRecordNumbersAreKeptExactly) {
  std::vector<DictionaryItem> items;
  // The same headword 300 times makes a single key whose run holds records 1 to 300.
  for (int i = 0; i < 300; ++i) items.push_back({Entry("駅", 6), {}});
  Write(items);
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  EXPECT_EQ(Lookup(dict_, "駅", 400).size(), 300u);
  // The numbers follow on without a gap, so the node keeps just a first record and a count: 1 +
  // 299 is 300.
  EXPECT_EQ(LeafRecordNumber(DictionaryRoot(dict_), 299), 300);
  // Past the end the answer is 0, unlike the -1 of a node that has no records at all.
  EXPECT_EQ(LeafRecordNumber(DictionaryRoot(dict_), 300), 0);
  CloseDictionary(dict_);

  // A hand-made index: one node whose two runs hold numbers beyond 2^24 and a broken sequence.
  std::vector<std::uint8_t> index;
  jcmain::AppendNodeItem(index, 3);
  // Two numbers that do not follow each other, so the node has to keep a list instead of a range.
  const std::int32_t zero_side[] = {(1 << 24) + 5, (1 << 29) + 7};
  // 9 and 10 begin as a range of two; 12 breaks it, and the range is spelled out into a list
  // before 12 is added.
  const std::int32_t one_side[] = {9, 10, 12};
  jcmain::AppendRecordRun(index, zero_side);
  jcmain::AppendRecordRun(index, one_side);
  // Only the index is replaced: the record file still holds 300 records, so the first number
  // beyond them makes opening fail.
  WriteRaw(".DIC", index);
  // Numbers past the records the file holds are damage.
  EXPECT_EQ(OpenDictionary(dict_, base_), kDictIndexReadError);
  // Exactly the highest number in the index, the smallest count with which it opens.
  GrowRecordFile((1 << 29) + 7);
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  const IndexNode& node = IndexBranchOne(DictionaryRoot(dict_));
  EXPECT_EQ(node.bit_index, 3);
  // The run on a node's 0 side belongs to that node, so the branch leads back to the node itself.
  // A bit index that does not grow is how a walk knows it has reached a holder.
  EXPECT_EQ(&IndexBranchZero(node), &node);
  EXPECT_EQ(LeafRecordNumber(node, 0), (1 << 24) + 5);
  EXPECT_EQ(LeafRecordNumber(node, 1), (1 << 29) + 7);
  // The run on the 1 side belongs to the holder passed down from above, here the root.
  EXPECT_EQ(&IndexBranchOne(node), &DictionaryRoot(dict_));
  EXPECT_EQ(LeafRecordNumber(DictionaryRoot(dict_), 2), 12);
  EXPECT_EQ(LeafRecordNumber(DictionaryRoot(dict_), 3), 0);
}

TEST(DictionaryKeyBits, ReadMostSignificantFirstAndZeroPastTheEnd) {
  // Only bits 0 and 15 are set. Bit 15 reads as 0 when the length is given as 1, bit 16 lies past
  // the end, -1 always gives 1 and other negative indexes give 0.
  const std::string key = "\x80\x01";
  struct { int bit; std::size_t length; int expected; } cases[] = {
      {-1, 2, 1}, {0, 2, 1}, {1, 2, 0}, {15, 2, 1}, {14, 2, 0}, {16, 2, 0}, {15, 1, 0}, {-5, 2, 0}};
  for (const auto& c : cases) EXPECT_EQ(KeyBitAt(key, c.bit, c.length), c.expected) << c.bit;
}

TEST(DictionaryNodes, ANodeWithoutRecordsGivesMinusOneAndIsNeverRead) {
  IndexNode node;
  EXPECT_EQ(LeafRecordNumber(node, 0), -1);
  // The root of a dictionary that is not open holds no records: a lookup reads none (a read
  // would fail, the record file being closed) and gives only the terminator.
  JcDictionary unopened;
  std::vector<DictEntry> slots(4);
  std::memset(slots.data(), 0x7F, slots.size() * sizeof(DictEntry));
  // Both branches of an empty root lead back to the root, so the walk stops at its first step.
  EXPECT_EQ(LookupPrefixes(unopened, "\x89\x77", slots), kDictOk);
  EXPECT_EQ(slots[0].headword[0], '\0');
}

// Damaged files give the documented code, never a crash.
TEST_F(DictionaryFiles, DamagedFilesGiveTheirFailureCodes) {
  Write(Plain({"日", "日本", "本"}));
  const std::vector<std::uint8_t> good_index = image_.index, good_records = image_.records;
  // Gives the good records with another base and size in the header. The header is unscrambled,
  // patched and scrambled again, so opening gets as far as checking the two values.
  auto header_with = [&](int base, int size) {
    std::vector<std::uint8_t> records = good_records;
    std::span<std::uint8_t> header(records.data(), jcmain::kHeaderSize);
    jcmain::ScrambleDictionaryBlock(header, 0);
    jcmain::WriteU16(header, jcmain::kRecordBaseOffset, static_cast<std::uint16_t>(base));
    jcmain::WriteU16(header, jcmain::kRecordSizeOffset, static_cast<std::uint16_t>(size));
    jcmain::ScrambleDictionaryBlock(header, 0);
    return records;
  };
  std::vector<std::uint8_t> unmarked = good_index;  // the last run loses its end mark
  // The last run is one entry of four bytes, with the end mark in its first. Without the mark the
  // reader looks for another entry and meets the end of the stream.
  unmarked[unmarked.size() - 4] &= static_cast<std::uint8_t>(~jcmain::kRunLastBit);
  std::vector<std::uint8_t> unmarked_inner;  // a run without end mark followed by a node item
  jcmain::AppendNodeItem(unmarked_inner, 0);
  // 0x80 opens a run entry without the end mark; the byte after the entry starts a node item where
  // only another run entry may follow.
  unmarked_inner.insert(unmarked_inner.end(), {0x80, 0, 0, 1});
  jcmain::AppendNodeItem(unmarked_inner, 7);
  unmarked_inner.insert(unmarked_inner.end(), {0xC0, 0, 0, 2, 0xC0, 0, 0, 3, 0xC0, 0, 0, 1});
  // Properly marked and complete, but record numbers count from 1.
  std::vector<std::uint8_t> record_zero = {0xC0, 0, 0, 0};
  std::vector<std::uint8_t> too_deep;
  // Each node item opens the 0 side of the one before, so the nesting passes the reader's depth
  // limit of 1024 long before the 2000 items run out.
  for (int i = 0; i < 2000; ++i) jcmain::AppendNodeItem(too_deep, i);
  // Past the record base the file must hold whole records: 3 records of 128 bytes here. Bytes
  // appended after them keep the count the header states, so only the size can tell.
  auto with_tail = [&](std::size_t bytes) {
    std::vector<std::uint8_t> records = good_records;
    // One or 127 bytes leave a broken record at the end; 128 make a fourth whole record, which
    // only the count of 3 in the header gives away.
    records.insert(records.end(), bytes, 0x5A);
    return records;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> index, records;
    int expected;
  } cases[] = {
      {"empty index", {}, good_records, kDictIndexReadError},
      {"truncated index", {good_index.begin(), good_index.end() - 1}, good_records, kDictIndexReadError},
      {"half a node item", {good_index.begin(), good_index.begin() + 1}, good_records, kDictIndexReadError},
      {"run without end mark at the end", unmarked, good_records, kDictIndexReadError},
      {"run without end mark before a node", unmarked_inner, good_records, kDictIndexReadError},
      {"record number 0", record_zero, good_records, kDictIndexReadError},
      {"nesting beyond any headword", too_deep, good_records, kDictIndexReadError},
      {"truncated header", good_index, {good_records.begin(), good_records.begin() + 100}, kDictRecordReadError},
      {"record size 0", good_index, header_with(128, 0), kDictContentError},
      {"record size over 128", good_index, header_with(128, 200), kDictContentError},
      {"record base inside the header", good_index, header_with(4, 128), kDictContentError},
      {"one stray byte after the records", good_index, with_tail(1), kDictContentError},
      {"a record short of one byte after the records", good_index, with_tail(127), kDictContentError},
      {"a whole record more than the header states", good_index, with_tail(128), kDictContentError},
  };
  for (const Case& c : cases) {
    WriteRaw(".DIC", c.index);
    WriteRaw(".DDB", c.records);
    // The record file is checked before the index is opened, so a case with damaged records gives
    // its code whatever the index holds.
    EXPECT_EQ(OpenDictionary(dict_, base_), c.expected) << c.name;
    // An open that fails can leave the record file open, so it is closed before the next case
    // replaces the files.
    CloseDictionary(dict_);
  }
  // The untouched pair, whole records and nothing more, still opens.
  ASSERT_EQ(good_records.size(), jcmain::kHeaderSize + 3 * 128u);
  WriteRaw(".DIC", good_index);
  WriteRaw(".DDB", good_records);
  EXPECT_EQ(OpenDictionary(dict_, base_), kDictOk);
  CloseDictionary(dict_);
}

TEST_F(DictionaryFiles, MissingFilesAndUnreadableRecordsAreReported) {
  // Neither file exists yet; the record file is opened first, so its code is the one returned.
  EXPECT_EQ(OpenDictionary(dict_, base_), kDictRecordOpenError);
  EXPECT_EQ(ReportDictionaryError(dict_, kDictRecordOpenError),
            u"辞書(" + Utf8ToUtf16(base_) + u".DDB)が オープンできません！");
  Write(Plain({"日", "本"}));
  fs::remove(base_ + ".DIC");
  EXPECT_EQ(OpenDictionary(dict_, base_), kDictIndexOpenError);
  EXPECT_EQ(ReportDictionaryError(dict_, kDictIndexOpenError),
            u"辞書(" + Utf8ToUtf16(base_) + u".DIC)が オープンできません！");
  // Opening had got as far as the record file before the index was missed; reporting the error
  // closes it.
  EXPECT_FALSE(dict_.is_open());

  Write(Plain({"日", "本"}));
  ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
  CutOpenRecordFile(10);  // record 2 is cut short
  std::vector<DictEntry> slots(8);
  // This lookup reads only record 1, so damage to record 2 does not disturb it.
  EXPECT_EQ(LookupPrefixes(dict_, Sjis("日"), slots), kDictOk);
  EXPECT_EQ(LookupPrefixes(dict_, Sjis("本"), slots), kDictRecordReadError);
  DictEntry entry;
  EXPECT_EQ(ReadDictionaryRecord(dict_, 0, entry), kDictRecordReadError);
  EXPECT_EQ(ReadDictionaryRecord(dict_, -1, entry), kDictRecordReadError);
  EXPECT_EQ(DictionaryRecordSize(dict_), 128);
}

// A compound head whose count of parts runs past the last record: the lookup reports the read
// error, whether the records are read from the file or held in memory, and reads nothing beyond.
TEST_F(DictionaryFiles, ACompoundCountPastTheLastRecordIsAReadError) {
  // 日 is record 1, the compound head 2 and its parts 3 and 4, so four records in all.
  Write({{Entry("日", 6), {}}, {Entry("日本", kCompoundHead), {Entry("日", 6), Entry("本", 6)}}});
  // The head is record 2 of 4: give it 5 parts.
  std::fstream file(base_ + ".DDB", std::ios::binary | std::ios::in | std::ios::out);
  std::array<std::uint8_t, jcmain::kHeaderSize> header{};
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  jcmain::ScrambleDictionaryBlock(header, 0);
  // One record size past the base is where record 2 begins.
  const auto at = jcmain::ReadU16(header, jcmain::kRecordBaseOffset) + jcmain::ReadU16(header, jcmain::kRecordSizeOffset);
  DictEntryBytes head{};
  file.seekg(at);
  file.read(reinterpret_cast<char*>(head.data()), head.size());
  // The number must be the record's own, 2, both to unscramble it and to scramble it again.
  jcmain::ScrambleDictionaryBlock(head, 2);
  ASSERT_EQ(head[42], kCompoundHead);
  // The byte after the group holds the number of parts. Five would run from record 3 to 7, while
  // the file ends at 4; opening does not check this, so the lookup has to.
  head[43] = 5;
  jcmain::ScrambleDictionaryBlock(head, 2);
  file.seekp(at);
  file.write(reinterpret_cast<const char*>(head.data()), head.size());
  file.close();
  // The two ways fail at different places: a short read from the file, or a number past the end of
  // the cache.
  for (bool in_memory : {false, true}) {
    ASSERT_EQ(OpenDictionary(dict_, base_), kDictOk);
    if (in_memory) {
      ASSERT_TRUE(CacheDictionaryRecords(dict_));
    }
    std::vector<DictEntry> slots(16);
    EXPECT_EQ(LookupPrefixes(dict_, Sjis("日本"), slots), kDictRecordReadError) << in_memory;
    // The walk for 日 never reads the damaged head, so it still succeeds.
    EXPECT_EQ(Headwords(Lookup(dict_, "日")), std::vector<std::string>{"日"}) << in_memory;
    DictEntry entry;
    EXPECT_EQ(ReadDictionaryRecord(dict_, 5, entry), kDictRecordReadError) << in_memory;
    EXPECT_EQ(ReadDictionaryRecord(dict_, 4, entry), kDictOk) << in_memory;
    CloseDictionary(dict_);
  }
}

// Either file cut, filled with noise, emptied or swapped with the other is refused at open with
// the code that names it; the dictionary is then not open.
TEST_F(DictionaryFiles, DamagedFilesAreRefusedAtOpen) {
  struct Case {
    const char* name;
    const char* extension;
    int expected;
  };
  const Case cases[] = {
      {"index cut", ".DIC", kDictIndexReadError},     {"index noise", ".DIC", kDictIndexReadError},
      {"index empty", ".DIC", kDictIndexReadError},   {"index swapped", ".DIC", kDictIndexReadError},
      {"records cut", ".DDB", kDictContentError},     {"records noise", ".DDB", kDictContentError},
      {"records empty", ".DDB", kDictRecordReadError}, {"records swapped", ".DDB", kDictRecordReadError},  // short of a header
  };
  for (const Case& c : cases) {
    Write(Plain({"日", "日本", "日本語", "本", "本屋", "駅", "東京", "東京駅"}));
    // The ending of the name picks the damage below; "empty" matches none of the branches, so
    // `bytes` stays empty.
    const std::string kind = c.name;
    const std::vector<std::uint8_t> own = std::string(c.extension) == ".DIC" ? image_.index : image_.records;
    const std::vector<std::uint8_t> other = std::string(c.extension) == ".DIC" ? image_.records : image_.index;
    std::vector<std::uint8_t> bytes;
    if (kind.ends_with("cut")) bytes.assign(own.begin(), own.end() - 1);
    if (kind.ends_with("noise")) {
      // A fixed seed gives the same noise on every run, so the expected codes hold each time.
      std::uint32_t seed = 2024;
      for (std::size_t i = 0; i < own.size(); ++i) bytes.push_back(static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24));
    }
    // Eight words make seven node items of two bytes and eight runs of four, 46 bytes, too few to
    // be read as a record file's header.
    if (kind.ends_with("swapped")) bytes = other;
    WriteRaw(c.extension, bytes);
    EXPECT_EQ(OpenDictionary(dict_, base_), c.expected) << c.name;
    // The message must name the file that was damaged, .DIC or .DDB; building it also closes the
    // dictionary, as the next check expects.
    EXPECT_NE(ReportDictionaryError(dict_, c.expected).find(Utf8ToUtf16(std::string(c.extension))), std::u16string::npos);
    EXPECT_FALSE(dict_.is_open()) << c.name;
  }
}

// Codes for the index name the .DIC file and the others the .DDB file. A code without a text gives
// the bare base path, with no extension.
TEST(DictionaryMessages, EveryCodeHasItsText) {
  struct { int code; std::u16string text; } cases[] = {
      {kDictIndexReadError, u"辞書(/d/JC.DIC)の 読み込みでエラーが発生しました！"},
      {kDictIndexWriteError, u"辞書(/d/JC.DIC)の 書き込みでエラーが発生しました！"},
      {kDictRecordReadError, u"辞書(/d/JC.DDB)の 読み込みでエラーが発生しました！"},
      {kDictRecordWriteError, u"辞書(/d/JC.DDB)の 書き込みでエラーが発生しました！"},
      {kDictContentError, u"辞書(/d/JC.DDB)の ファイル内容が不正です！"},
      {-99, u"/d/JC"},
  };
  for (const auto& c : cases) EXPECT_EQ(DictionaryErrorMessage("/d/JC", c.code), c.text) << c.code;
}

TEST(DictionaryRecords, ScramblingIsItsOwnInverseAndDecodingTerminatesTexts) {
  DictEntryBytes bytes;
  // No zero byte anywhere, so each text field is full to its last byte and decoding has to end it
  // itself, at 41, 5 and 13 characters.
  bytes.fill('A');
  DictEntryBytes scrambled = bytes;
  jcmain::ScrambleDictionaryBlock(scrambled, 7);
  EXPECT_NE(scrambled, bytes);
  jcmain::ScrambleDictionaryBlock(scrambled, 7);
  EXPECT_EQ(scrambled, bytes);
  DictEntry e = DecodeDictEntry(bytes);
  EXPECT_EQ(strlen(e.headword), 41u);
  EXPECT_EQ(strlen(e.code), 5u);
  EXPECT_EQ(strlen(e.semantic), 13u);
}

// The key runs on from byte to byte by the step i x 7 + i mod 13 + 0x3B (mod 256), for blocks of
// any length, short or longer than a record; the start key differs with the record number.
TEST(DictionaryRecords, TheScramblingKeyStepsByTheFixedFormula) {
  for (std::size_t length : {1u, 127u, 128u, 129u, 300u}) {
    std::vector<std::uint8_t> keys(length, 0);  // scrambling zeros leaves the key bytes
    jcmain::ScrambleDictionaryBlock(keys, 5);
    for (std::size_t i = 1; i < length; ++i) {
      // The cast is the mod 256: for byte 40 the sum is 280 + 1 + 59 = 340, which leaves 84.
      const auto step = static_cast<std::uint8_t>(i * 7 + i % 13 + 0x3B);
      ASSERT_EQ(keys[i] ^ keys[i - 1], step) << "byte " << i << " of " << length;
    }
    std::vector<std::uint8_t> other(length, 0);
    jcmain::ScrambleDictionaryBlock(other, 6);
    // The steps do not depend on the record number, so a different first byte is what sets the two
    // keys apart.
    EXPECT_NE(other[0], keys[0]);
  }
}

TEST(DictionaryWriter, RefusesItemsItCannotStore) {
  DictionaryImage image;
  std::string error;
  EXPECT_FALSE(BuildDictionaryImage({}, image, error));
  EXPECT_FALSE(BuildDictionaryImage({{DictEntry{}, {}}}, image, error));
  EXPECT_FALSE(BuildDictionaryImage({{Entry("日", 6), {Entry("日", 6)}}}, image, error));
}

// The limits of what a record holds: a headword fills at most 41 of its 42 bytes (the last one ends
// it) and a compound has at most 127 parts; at each limit the item is stored, one past it refused.
TEST(DictionaryWriter, StoresItemsAtTheirLimitsAndRefusesOnePast) {
  // Fills the whole field with 'a' and ends it only where there is room: at 42 bytes no terminator
  // is left, and the writer measures the full field size and refuses it.
  const auto headword = [](std::size_t bytes) {
    DictEntry e = Entry("日", 6);
    std::memset(e.headword, 'a', sizeof e.headword);
    if (bytes < sizeof e.headword) e.headword[bytes] = '\0';
    return e;
  };
  const auto compound = [](std::size_t parts) {
    return DictionaryItem{Entry("食べ", kCompoundHead), std::vector<DictEntry>(parts, Entry("食", 6))};
  };
  const struct {
    const char* name;
    DictionaryItem item;
    bool stored;
    // Records a stored item takes up: a compound counts its head too, so 127 parts make 128.
    int records;
  } rows[] = {
      {"41-byte headword", {headword(41), {}}, true, 1},
      {"42 bytes, unended", {headword(42), {}}, false, 0},
      {"127 parts", compound(127), true, 128},
      {"128 parts", compound(128), false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DictionaryImage image;
    // New for each row, because the writer's item check reads its result off this string, and text
    // from a refused row would refuse the next one too.
    std::string error;
    EXPECT_EQ(BuildDictionaryImage({row.item}, image, error), row.stored) << error;
    if (row.stored) EXPECT_EQ(image.record_count, row.records);
    else EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace karavel

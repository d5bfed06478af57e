#include "karavel/companions/dictionary/word_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "glossel_fixture.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::companions {
namespace {

namespace fs = std::filesystem;

class WordLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::UseBuiltResources();
    std::string error;
    const ResourceLoader resources = ProgramResourceLoader();
    ASSERT_TRUE(LoadPartOfSpeechTable(resources, *partsOfSpeech_, error)) << error;
    ASSERT_TRUE(LoadConjugationTable(resources, *conjugations_, error)) << error;
    ASSERT_TRUE(engine::LoadGbUnicodeTables(platform::testing::BuiltProgramFolder() / "res", gb_));
    testing::WriteFixtureDictionary(device_);
  }
  void TearDown() override { platform::SetResourceFolder({}); }

  std::string Base() const { return (device_.Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic/JCMAIN").string(); }
  LookupTables Tables() { return LookupTables{dictionary_, *partsOfSpeech_, *conjugations_}; }

  // The rows the dialog lists: translation and part of speech, repeats left out.
  std::vector<std::pair<std::u16string, std::u16string>> Rows(std::u16string_view text) {
    std::vector<std::pair<std::u16string, std::u16string>> rows;
    for (const LookupResult& r : WithoutRepeats(CollectResults(Tables(), text))) {
      rows.emplace_back(engine::GbToUnicode(gb_, r.translation), std::u16string(PartOfSpeechName(r.classCode[0])));
    }
    return rows;
  }

  platform::testing::ScopedDevice device_;
  std::unique_ptr<PartOfSpeechTable> partsOfSpeech_ = std::make_unique<PartOfSpeechTable>();
  std::unique_ptr<ConjugationTable> conjugations_ = std::make_unique<ConjugationTable>();
  engine::GbUnicodeTables gb_;
  JcDictionary dictionary_;
};

TEST_F(WordLookup, AWordIsFoundUnderItsStemOnlyWhenItsBaseFormIsTheWholeInput) {
  ASSERT_EQ(OpenDictionary(dictionary_, Base()), kDictOk);
  const std::u16string verb = u"動詞      ";
  struct Case {
    std::u16string_view input;
    std::vector<std::pair<std::u16string, std::u16string>> rows;
  } cases[] = {
      {u"食べる", {{u"吃", verb}}},
      {u"食べた", {}},
      {u"食べ", {}},  // a stem is no word of its own
      // The noun 勉強 has no ending to re-attach: only the verb stem makes 勉強する.
      {u"勉強する", {{u"学习", verb}}},
      {u"勉強", {{u"学习", u"名詞      "}}},
      // Particle, numeral (one character, searched with m = 2), adverbial noun, compound head,
      // a record that is not a stem.
      {u"から", {}},
      {u"一", {}},
      {u"ため", {}},
      {u"かもか", {}},
      {u"走る", {}},
      // 看/V twice gives one row; 看 with another letter and 观看 each give their own.
      {u"見る", {{u"看", verb}, {u"看", u"形容詞    "}, {u"观看", verb}}},
      {u"駅", {{u"车站", u"特殊      "}}},
      {u"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.input), c.rows) << Utf16ToUtf8(c.input);
}

TEST_F(WordLookup, AResultCarriesTheReinflectedWordAndItsRecord) {
  ASSERT_EQ(OpenDictionary(dictionary_, Base()), kDictOk);
  const std::vector<LookupResult> results = CollectResults(Tables(), u"勉強する");
  ASSERT_EQ(results.size(), 1u);
  const LookupResult& r = results[0];
  EXPECT_EQ(std::u16string(r.input), u"勉強する");
  EXPECT_EQ(ToUtf16(CodePage::ShiftJis, r.word), u"勉強する");
  EXPECT_STREQ(r.classCode, "V");
  EXPECT_EQ(r.group, 2);
  EXPECT_EQ(r.subgroup, 1);
  EXPECT_EQ(r.conjType, 16);
  EXPECT_EQ(r.conjForm, 0);
  // The record it names is the verb stem itself.
  DictEntry record{};
  ASSERT_EQ(ReadDictionaryRecord(dictionary_, r.record, record), kDictOk);
  EXPECT_EQ(ToUtf16(CodePage::ShiftJis, record.headword), u"勉強");
  EXPECT_EQ(record.conj_type, 16);
  EXPECT_EQ(r.kind, 4);
  EXPECT_EQ(r.sequence, 0);
}

TEST_F(WordLookup, CountingAndCopyingFollowTheCapacity) {
  ASSERT_EQ(OpenDictionary(dictionary_, Base()), kDictOk);
  std::vector<LookupResult> out(4);
  EXPECT_EQ(LookupWord(Tables(), u"見る", nullptr, 0), 4);
  EXPECT_EQ(LookupWord(Tables(), u"見る", out.data(), 2), 4);
  EXPECT_NE(out[1].translation[0], '\0');
  EXPECT_EQ(out[2].translation[0], '\0') << "only the capacity is copied";
  EXPECT_EQ(LookupWord(Tables(), u"見る", out.data(), -1), -1);
  EXPECT_EQ(LookupWord(Tables(), u"見る", nullptr, 1), -1);
  EXPECT_EQ(LookupWord(Tables(), u"", out.data(), 4), 0);
}

TEST_F(WordLookup, AnUnreadableDictionaryIsReportedOnStandardOutputAndListsNothing) {
  // The record file missing: the dictionary never opens.
  fs::remove(Base() + ".DDB");
  EXPECT_NE(OpenDictionary(dictionary_, Base()), kDictOk);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(CollectResults(Tables(), u"食べる").empty());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "SystemDic Read Error!\n");
  EXPECT_EQ(LookupWord(Tables(), u"食べる", nullptr, 0), -1);
}

TEST_F(WordLookup, ARecordFileCutAfterOpeningIsReportedAndListsNothing) {
  ASSERT_EQ(OpenDictionary(dictionary_, Base()), kDictOk);
  fs::resize_file(Base() + ".DDB", fs::file_size(Base() + ".DDB") / 2);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(CollectResults(Tables(), u"食べる").empty());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "SystemDic Read Error!\n");
}

TEST(StemLength, TheMinimumLengthFollowsTheEndingOfTheInput) {
  struct Case {
    std::u16string_view text;
    std::size_t m;
  } cases[] = {
      // Longer than 4 bytes and ending in a two-character ending: n - 4.
      {u"勉強する", 4}, {u"出来る", 2}, {u"あくる", 2}, {u"論ずる", 2}, {u"堂々たる", 4},
      // Exactly 4 bytes: only the one-character ending counts.
      {u"する", 2}, {u"来る", 2}, {u"くる", 2},
      // Longer than 2 bytes and ending in a one-character ending: n - 2.
      {u"走る", 2}, {u"書く", 2}, {u"泳ぐ", 2}, {u"話す", 2}, {u"待つ", 2}, {u"死ぬ", 2},
      {u"遊ぶ", 2}, {u"読む", 2}, {u"買う", 2}, {u"高い", 2}, {u"静かだ", 4},
      // Exactly 2 bytes, or no ending (katakana ル is none): n.
      {u"る", 2}, {u"駅", 2}, {u"食べた", 6}, {u"ホテル", 6}, {u"abc", 3}, {u"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MinimumStemLength(c.text), c.m) << Utf16ToUtf8(c.text);
}

// Display columns: a character outside ASCII takes two.
std::size_t Columns(std::u16string_view text) {
  std::size_t columns = 0;
  for (char16_t c : text) columns += c < 0x80 ? 1 : 2;
  return columns;
}

TEST(PartOfSpeechNames, EveryLetterHasItsNamePaddedToTenColumns) {
  struct Case {
    const char* letters;
    std::u16string_view name;
  } cases[] = {
      {"N", u"名詞"},   {"M", u"人名"},   {"C", u"地名"},     {"V01234", u"動詞"}, {"Aa", u"形容詞"},
      {"R", u"代詞"},   {"L", u"方位詞"}, {"F", u"副詞"},     {"I", u"介詞"},      {"J", u"接続詞"},
      {"U", u"数詞"},   {"S", u"量詞"},   {"t", u"時間名詞"}, {"E", u"助詞"},      {"Y", u"成語"},
      {"X", u"熟語・俗語"}, {"H", u"擬声語"}, {"B", u"擬態語"}, {"KD", u"感嘆詞"},  {"T", u"接頭語"},
      {"W", u"接尾語"}, {"Q", u"数量詞"}, {"G", u"助動詞"},
      // Letters compare with case; anything else is special.
      {"nvZz5#", u"特殊"},
  };
  for (const Case& c : cases) {
    for (const char* l = c.letters; *l != '\0'; ++l) {
      const std::u16string_view name = PartOfSpeechName(*l);
      EXPECT_TRUE(name.starts_with(c.name)) << *l;
      EXPECT_EQ(name.find_first_not_of(u' ', c.name.size()), std::u16string_view::npos) << *l;
      EXPECT_EQ(Columns(name), 10u) << *l;
    }
  }
  EXPECT_EQ(PartOfSpeechName('\0'), u"特殊      ");
}

}  // namespace
}  // namespace karavel::companions

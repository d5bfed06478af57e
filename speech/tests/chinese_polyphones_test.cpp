#include <gtest/gtest.h>

#include <cstring>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/chinese_lexicon_writer.h"
#include "karavel/speechres/front_end_rules.h"

namespace karavel::speech {
namespace {

using speechres::GbChar;
using speechres::LexiconSource;
using speechres::LexiconWord;
using testing::ChineseFrontEndFixture;
using testing::Gb;

std::vector<GbChar> Cs(std::string_view utf8) { return testing::Chars(utf8); }
std::vector<std::uint16_t> Rs(std::initializer_list<const char*> syllables) { return testing::Syllables(syllables); }

// A small lexicon: 行 (xing2, hang2), 单 (dan1, shan4, chan2), 银行, 跑 and 得, 我, 看, 书.
LexiconSource SmallLexicon() {
  LexiconSource source;
  source.characters[Cs("行")[0]] = Rs({"Xing2", "Hang2"});
  source.characters[Cs("单")[0]] = Rs({"Dan1", "Shan4", "Chan2"});
  source.characters[Cs("银")[0]] = Rs({"Yin2"});
  source.characters[Cs("跑")[0]] = Rs({"Pao3"});
  source.characters[Cs("得")[0]] = Rs({"De0", "Dei3"});
  source.characters[Cs("我")[0]] = Rs({"Wo3"});
  source.characters[Cs("看")[0]] = Rs({"Kan4"});
  source.characters[Cs("书")[0]] = Rs({"Shu1"});
  source.words = {
      {Cs("银行"), Rs({"Yin2", "Hang2"}), 10, "n", 0},
      {Cs("跑"), Rs({"Pao3"}), -1, "v", 0},
      {Cs("书"), Rs({"Shu1"}), -1, "n", 0},
      {Cs("得"), Rs({"De0"}), -1, "vud", 0},    // three categories: weights 0, the matrix decides
      {Cs("看"), Rs({"Kan4"}), -1, "nvd", 0},
      {Cs("我"), Rs({"Wo3"}), -1, "r", 0},
  };
  return source;
}

std::vector<std::uint8_t> Image(std::string_view polyphones, std::string_view pairs = "",
                                const speechres::Bytes& damagedPolyphones = {}) {
  speechres::ContainerBuilder builder;
  builder.Add(kMandarinLexiconId, speechres::WriteChineseLexicon(SmallLexicon()));
  if (!polyphones.empty()) builder.Add(kMandarinPolyphoneId, speechres::WritePolyphoneRules(polyphones));
  if (!damagedPolyphones.empty()) builder.Add(kMandarinPolyphoneId, damagedPolyphones);
  if (!pairs.empty()) builder.Add(kCategoryPairsId, speechres::WriteCategoryPairs(pairs));
  return builder.Build();
}

std::string ReadAloud(const std::vector<std::uint8_t>& image, std::string_view text, bool nameMode = false) {
  ChineseFrontEndFixture f(image);
  f.Append(kChineseRun, Gb(text));
  RunChineseFrontEnd(f.ctx, &f.fe, &f.sentence->work, f.sentence.get(), false, nameMode);
  return f.Readings();
}

struct ReadingRow {
  const char* what;
  const char* rules;
  const char* text;
  const char* readings;
};

TEST(ChinesePolyphoneTest, RulesChooseReadings) {
  const ReadingRow rows[] = {
      {"a rule that holds", "key 行 : Xing2 Hang2\nrule 200 read=1 : always", "行", "hang2"},
      {"the present reading has 100", "key 行 : Xing2 Hang2\nrule 100 read=1 : always", "行", "xing2"},
      {"offset -1 at the first word: empty holds", "key 行 : Xing2 Hang2\nrule 200 read=1 : empty -1 0", "行", "hang2"},
      {"offset -1 at the first word: nonempty fails", "key 行 : Xing2 Hang2\nrule 200 read=1 : nonempty -1 0", "行",
       "xing2"},
      {"the word before matches", "key 行 : Xing2 Hang2\nrule 200 read=1 : word -1 0 我", "我行", "wo3 hang2"},
      {"the second condition counts from the anchor", "key 行 : Xing2 Hang2\nrule 200 read=1 : word -2 1 我 ; word @1 0 书",
       "我书行", "wo3 shu1 hang2"},
      {"the word after the anchor differs", "key 行 : Xing2 Hang2\nrule 200 read=1 : word -2 1 我 ; word @1 0 书",
       "书我行", "shu1 wo3 xing2"},
      // A one-character key whose rules all fail: the chooser is not called, so a reading the
      // record does not list stays.
      {"one character, no rule holds", "key 行 : Hang2\nrule 200 read=0 : word 1 0 书", "行", "xing2"},
      {"one character, a rule holds", "key 行 : Hang2\nrule 0 read=0 : always", "行", "hang2"},
      // A two-character key always runs the chooser: listed present readings win with 100 each,
      // an unlisted one gives way to the first listed.
      {"two characters, no rule holds", "key 银行 : Yin3 Yin2 | Xing2 Hang2\nrule 200 : word 1 0 书", "银行", "yin2 hang2"},
      {"two characters, unlisted reading", "key 银行 : Yin3 | Hang2\nrule 200 : word 1 0 书", "银行", "yin3 hang2"},
      {"two characters, a rule for both", "key 银行 : Yin2 | Hang2 Xing2\nrule 150 read=0,1 : always", "银行",
       "yin2 xing2"},
      {"the first character's own key", "key 银行 : Yin3 Yin2 | Hang2\nrule 0 : word 1 0 书\n"
       "key 银 : Yin2\nrule 150 read=0 : always", "银行", "yin3 hang2"},
      {"the second character's own key", "key 银行 : Yin2 | Hang2 Xing2\nrule 0 : word 1 0 书\nkey 行 : Hang2 Xing2\n"
       "rule 150 read=1 : always", "银行", "yin2 xing2"},
      // Six score slots a character: a seventh reading is never chosen; a choice beyond the
      // readings is ignored.
      {"reading past the sixth", "key 行 : Xing2 Xing1 Xing3 Xing4 Hang1 Hang3 Hang2\nrule 900 read=6 : always", "行",
       "xing2"},
      {"choice past the readings", "key 行 : Xing2 Hang2\nrule 900 read=9 : always", "行", "xing2"},
  };
  for (const ReadingRow& row : rows) EXPECT_EQ(ReadAloud(Image(row.rules), row.text), row.readings) << row.what;
}

TEST(ChinesePolyphoneTest, NameModeReadsTheFirstCharacterAsASurnameAndRunsNoRule) {
  const char* rules = "key 单 : Dan1 Shan4 Chan2\nrule 500 read=2 : always\nkey 行 : Xing2 Hang2\nrule 500 read=1 : always";
  EXPECT_EQ(ReadAloud(Image(rules), "单行", true), "shan4 xing2");
  EXPECT_EQ(ReadAloud(Image(rules), "单行", false), "chan2 hang2");
  EXPECT_EQ(ReadAloud(Image(rules), "行单", true), "xing2 dan1");  // not first: no surname
}

TEST(ChinesePolyphoneTest, SurnameReadings) {
  const struct {
    const char* character;
    const char* pinyin;
    std::uint8_t digit;
  } rows[] = {{"单", "shan", 4}, {"曾", "zeng", 1}, {"长", "zhang", 3}, {"夹", "jia", 2}, {"薄", "bo", 2}};
  for (const auto& row : rows) {
    const auto gb = Gb(row.character);
    const std::uint16_t index = FindMandarinSyllableByName(row.pinyin, std::strlen(row.pinyin));
    EXPECT_EQ(SurnameReading(gb.data()), MakeSyllableCode(index, row.digit)) << row.character;
  }
  EXPECT_EQ(SurnameReading(Gb("我").data()), 0);
}

TEST(ChinesePolyphoneTest, CategoryVoteTakesTheFirstHighestSlotAboveZero) {
  // 跑 is a verb (v); the list votes v (slot 0) and n (slot 1); its present category adds 100.
  const struct {
    int score;
    std::uint8_t category;
  } rows[] = {{50, 13}, {100, 13}, {150, 6}};
  for (const auto& row : rows) {
    ChineseFrontEndFixture f(Image("vote vn\nkey 跑 : Pao3\nrule " + std::to_string(row.score) + " vote=1 : always"));
    f.Read("跑");
    EXPECT_EQ(f.Syllable(2).category, row.category) << row.score;
  }
}

constexpr std::string_view kPairs =
    "default 1\nmap ^ 0\nmap n 1\nmap v 2\nmap r 3\nmap u 4\nmap d 5\n"
    "row 0 - 500 500 500 500 500 - - - - - - - -\n"
    "row 1 500 500 500 500 500 500 - - - - - - - -\n"
    "row 2 500 500 500 500 500 500 - - - - - - - -\n"
    "row 3 500 900 100 500 500 500 - - - - - - - -\n"   // after a pronoun a verb is likelier
    "row 4 500 500 500 500 500 500 - - - - - - - -\n"
    "row 5 500 500 500 500 500 500 - - - - - - - -\n";

TEST(ChineseTaggingTest, CategoriesFollowThePairCostsAndTheDeRule) {
  const struct {
    const char* text;
    std::string_view pairs;
    std::vector<std::uint8_t> categories;
  } rows[] = {
      {"看", "", {6}},                  // no module: the first candidate
      {"我看", "", {17, 6}},
      {"我看", kPairs, {17, 13}},       // the matrix prefers a verb after a pronoun
      {"跑得", "", {13, 12}},           // 得 after a verb is a particle
      {"书得", "", {6, 13}},            // else its first candidate
      {"跑得", kPairs, {13, 12}},
  };
  for (const auto& row : rows) {
    ChineseFrontEndFixture f(Image("", row.pairs));
    f.Append(kChineseRun, Gb(row.text));
    CloseRun(f.ctx, &f.fe, &f.sentence->work);
    TagPartsOfSpeech(f.ctx, &f.fe, &f.sentence->work);
    for (std::size_t i = 0; i < row.categories.size(); ++i) {
      EXPECT_EQ(f.sentence->work.syllables[i].category, row.categories[i]) << row.text << " " << i;
    }
    EXPECT_EQ(f.ctx->arena->bottom, f.ctx->arena->start) << "temporary left behind";
  }
}

// The split mark of a verb word, written by the lexicon writer, flags the word when it is tagged a
// verb; a word without the mark, or tagged otherwise, stays unflagged.
TEST(ChineseTaggingTest, ASplitMarkedVerbWordIsFlagged) {
  const struct {
    const char* categories;
    bool split;
    bool flagged;
  } rows[] = {{"v", true, true}, {"v", false, false}, {"n", true, false}};
  for (const auto& row : rows) {
    LexiconSource source;
    LexiconWord word{Cs("看书"), Rs({"Kan4", "Shu1"}), 0, row.categories, 0};
    word.split = row.split;
    source.words = {word};
    speechres::ContainerBuilder builder;
    builder.Add(kMandarinLexiconId, speechres::WriteChineseLexicon(source));
    ChineseFrontEndFixture f(builder.Build());
    f.Append(kChineseRun, Gb("看书"));
    CloseRun(f.ctx, &f.fe, &f.sentence->work);
    TagPartsOfSpeech(f.ctx, &f.fe, &f.sentence->work);
    EXPECT_EQ((f.sentence->work.flags[0] & kSplitWordFlag) != 0, row.flagged) << row.categories << row.split;
  }
}

TEST(ChinesePolyphoneTest, DamagedRecordLeavesTheReadings) {
  const speechres::Bytes good = speechres::WritePolyphoneRules("key 行 : Xing2 Hang2\nrule 200 read=1 : always");
  EXPECT_EQ(ReadAloud(Image("", "", good), "行"), "hang2");
  // The record follows the header (13 bytes), the key (2) and the record table (4).
  const std::size_t record = good[3] | good[4] << 8;
  ASSERT_EQ(record, 15u);
  const std::size_t start = good[record] | good[record + 1] << 8;
  const struct {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  } damages[] = {
      {"reading counts beyond the record", start, 0xFF},
      {"record end beyond the module", record + 2, 0xF0},
      {"key table beyond the module", 1, 0xF0},
  };
  for (const auto& d : damages) {
    speechres::Bytes bytes = good;
    bytes[d.at] = d.value;
    EXPECT_EQ(ReadAloud(Image("", "", bytes), "行"), "xing2") << d.what;
  }
}

}  // namespace
}  // namespace karavel::speech

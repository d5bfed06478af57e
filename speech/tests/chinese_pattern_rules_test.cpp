/*
 * Runs the pattern rule stage on chunks whose words are laid out by hand, and compares the word
 * shapes and break levels it leaves. Lay closes a run of text and then overwrites its words,
 * categories and tones, so that a result depends on the row and the rules, not on a dictionary.
 * The rules are compiled from text into a container image, which the fixture loads. Most tests go
 * through Check, which also looks for arena memory the stage did not give back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/front_end_rules.h"

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;
using testing::Gb;

constexpr std::uint8_t kTone1 = 5;
constexpr std::uint8_t kNeutral = 9;

std::vector<std::uint8_t> RulesImage(std::string_view rules) {
  speechres::ContainerBuilder builder;
  builder.Add(kPatternRulesId, speechres::WritePatternRules(rules));
  return builder.Build();
}

// A chunk laid out by hand: the text as words of the given shapes ("2 1 0x13"), categories one a
// word, tone digits one a syllable ('0' neutral, anything else the first tone).
struct Chunk {
  const char* text;
  const char* shapes;
  std::vector<std::uint8_t> categories;
  const char* tones = "";
};

// The low four bits of a shape are the word's length, so 0x13 covers three syllables, and the
// lengths must add up to the syllable count. CloseRun has to come first, because it makes the
// syllables that are changed here. Words without a listed category get 0.
void Lay(ChineseFrontEndFixture& f, const Chunk& c) {
  f.Append(kChineseRun, Gb(c.text));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  FrontEndWork& w = f.sentence->work;
  std::istringstream in(c.shapes);
  std::size_t s = 0, word = 0;
  for (std::string shape; in >> shape; ++word) {
    const int code = std::stoi(shape, nullptr, 0);
    const int length = code & 0x0F;
    ASSERT_LE(s + length, w.syllable_count) << c.text;
    w.word_shape[s] = static_cast<std::int8_t>(code);
    w.word_length[s] = static_cast<std::int8_t>(length);
    w.syllables[s].category = word < c.categories.size() ? c.categories[word] : 0;
    // Inside a word both arrays hold the distance back to its start as a negative number: 0x13 is
    // stored as shapes 19, -1, -2 and lengths 3, -1, -2.
    for (int k = 1; k < length; ++k) {
      w.word_shape[s + k] = w.word_length[s + k] = static_cast<std::int8_t>(-k);
    }
    s += length;
  }
  ASSERT_EQ(s, w.syllable_count) << c.text;
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    w.syllables[i].tone = (i < std::strlen(c.tones) && c.tones[i] == '0') ? kNeutral : kTone1;
  }
}

// Shapes at the word starts, in hex when above 9 ("2 13").
std::string Shapes(const FrontEndWork& w) {
  std::string out;
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    if (w.word_shape[i] <= 0) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(w.word_shape[i]));
    out += (out.empty() ? "" : " ") + std::string(text);
  }
  return out;
}

std::string Breaks(const FrontEndWork& w) {
  std::string out;
  for (std::size_t i = 0; i < w.syllable_count; ++i) out += (i ? " " : "") + std::to_string(w.syllables[i].break_level);
  return out;
}

struct Row {
  Chunk chunk;
  const char* shapes;
  const char* breaks;
};

// Empty rules stand for an image without the module. A row whose breaks are null compares the
// shapes only.
void Check(std::string_view rules, const Row& row) {
  ChineseFrontEndFixture f(rules.empty() ? std::vector<std::uint8_t>{} : RulesImage(rules));
  Lay(f, row.chunk);
  ApplyPatternRules(f.ctx, &f.fe, &f.sentence->work);
  EXPECT_EQ(Shapes(f.sentence->work), row.shapes) << row.chunk.text << " " << row.chunk.shapes;
  if (row.breaks) {
    EXPECT_EQ(Breaks(f.sentence->work), row.breaks) << row.chunk.text << " " << row.chunk.shapes;
  }
  EXPECT_TRUE(f.ctx->arena->empty() || f.ctx->arena->bottom == f.ctx->arena->start) << "temporary left behind";
}

TEST(ChinesePatternRulesTest, InnerStructureBecomesBreakLevelsWithoutTheModule) {
  // A break level belongs to the syllable it stands before. Shape 0x23 gives 2 0 1: level 2 before
  // the word and 1 before its third syllable, unless that syllable is neutral. Shape 0x13 puts a 2
  // before the second syllable instead.
  const Row rows[] = {
      {{"火车站", "3", {6}}, "3", "2 0 0"},
      {{"纸老虎", "0x13", {6}}, "13", "2 2 0"},
      {{"火车站", "0x23", {6}}, "23", "2 0 1"},
      {{"火车站", "0x23", {6}, "110"}, "23", "2 0 0"},      // neutral at the marked place
      {{"长长火车", "0x44", {6}}, "44", "2 0 0 1"},
      {{"长长火车", "0x54", {6}}, "54", "2 2 0 1"},
      {{"长火车站", "0x14", {6}}, "1 3", "2 2 0 0"},        // split into 1 and 3
      {{"长长火车", "0x24", {6}}, "2 2", "2 0 2 0"},        // split into 2 and 2
      {{"火车站火车", "3 2", {6, 6}}, "3 2", "2 0 0 2 0"},
      {{"好你", "1 1", {1, 1}}, "1 1", "2 2"},              // no module: no grouping
  };
  for (const Row& row : rows) Check("", row);
}

TEST(ChinesePatternRulesTest, SingleSyllablesGroupInTwosAndThrees) {
  // Single syllables are grouped only when a rules module is loaded, so these rows need one, with
  // a rule that cannot interfere. Groups are made in twos from the left, and an odd syllable at
  // the end joins the last pair: seven give 2 2 3.
  const std::string_view noRules = "pair 100 : 1.text = 乙乙乙";  // never fires
  const Row rows[] = {
      {{"火车站", "3", {6}}, "3", "2 0 0"},                 // one word: only the levels
      {{"甲乙", "1 1", {1, 1}}, "2", "2 0"},
      {{"甲乙丙", "1 1 1", {1, 1, 1}}, "3", "2 0 0"},
      {{"甲乙丙丁", "1 1 1 1", {1, 1, 1, 1}}, "2 2", "2 0 2 0"},
      {{"甲乙丙丁戊", "1 1 1 1 1", {1, 1, 1, 1, 1}}, "2 3", "2 0 2 0 0"},
      {{"甲乙丙丁戊己", "1 1 1 1 1 1", {1, 1, 1, 1, 1, 1}}, "2 2 2", nullptr},
      {{"甲乙丙丁戊己庚", "1 1 1 1 1 1 1", {1, 1, 1, 1, 1, 1, 1}}, "2 2 3", nullptr},
      // Particles and prepositions start no group; conjunctions and pronouns end one.
      {{"的甲乙", "1 1 1", {12, 1, 1}}, "1 2", nullptr},
      {{"甲和乙丙", "1 1 1 1", {1, 2, 1, 1}}, "2 2", nullptr},
      {{"都就去看", "1 1 1 1", {3, 3, 13, 13}}, "1 3", "2 2 0 0"},  // stops before 就 after an adverb
      {{"都再去看", "1 1 1 1", {3, 3, 13, 13}}, "2 2", nullptr},
  };
  for (const Row& row : rows) Check(noRules, row);
}

TEST(ChinesePatternRulesTest, PairRulesMergeByPriority) {
  // (甲, 乙) and (乙, 丙) compete: the pair merged first takes 乙.
  struct Competing {
    int first, second;
    const char* shapes;
  };
  // With 300 against 200, 甲乙 is joined first and 丙 is left over, which gives 2 1. Equal scores
  // give 1 2, so the later of two equal pairs wins here; a change in how ties are compared shows
  // up in the last row.
  const Competing rows[] = {{300, 200, "2 1"}, {200, 300, "1 2"}, {250, 250, "1 2"}};
  for (const Competing& c : rows) {
    const std::string rules = "pair " + std::to_string(c.first) + " : 1.text = 甲 ; 2.text = 乙\n" +
                              "pair " + std::to_string(c.second) + " : 1.text = 乙 ; 2.text = 丙\n";
    ChineseFrontEndFixture f(RulesImage(rules));
    Lay(f, {"甲乙丙", "1 1 1", {8, 8, 8}});  // prepositions: not grouped as singles
    ApplyPatternRules(f.ctx, &f.fe, &f.sentence->work);
    EXPECT_EQ(Shapes(f.sentence->work), c.shapes) << c.first << " " << c.second;
  }
}

TEST(ChinesePatternRulesTest, NeutralSingleSyllableJoinsWithoutRuleOrCategory) {
  const std::string_view noRules = "pair 100 : 1.text = 乙乙乙";
  // The joined word has shape 0x23, which would put level 1 before 吧, but a neutral syllable takes
  // no inner break, hence 2 0 0.
  const Row rows[] = {
      {{"火车吧", "2 1", {0, 0}, "110"}, "23", "2 0 0"},
      {{"火车吧", "2 1", {0, 0}, "111"}, "2 1", "2 0 2"},   // not neutral, no category: stays
  };
  for (const Row& row : rows) Check(noRules, row);
}

TEST(ChinesePatternRulesTest, LexicalMergeMakesOneWordWithTheRulesCategory) {
  ChineseFrontEndFixture f(RulesImage("pair 200 kind=1 category=v : 1.text = 火车 ; 2.text = 站"));
  Lay(f, {"火车站", "2 1", {6, 6}});
  FrontEndWork& w = f.sentence->work;
  // Weights sit at the word starts, syllables 0 and 2. The merged word gets (270 + 30) / 3 = 100,
  // more than either part had, and the start it absorbed becomes an inner syllable with its
  // category cleared.
  w.word_weight[0] = 30;
  w.word_weight[2] = 90;
  ApplyPatternRules(f.ctx, &f.fe, &w);
  EXPECT_EQ(Shapes(w), "23");
  EXPECT_EQ(w.word_length[0], 3);
  EXPECT_EQ(w.word_length[2], -2);
  EXPECT_EQ(w.syllables[0].category, 13);
  EXPECT_EQ(w.syllables[2].category, 0);
  EXPECT_EQ(w.word_weight[0], (3 * 90 + 30) / 3);
}

TEST(ChinesePatternRulesTest, RefusedMergeEndsTheStage) {
  // Five syllables and a neutral one: scored, but too long to merge.
  const Row row{{"长长火车站吧", "5 1", {6, 6}, "111110"}, "5 1", nullptr};
  // The rule accepts a second word of one syllable, and a neutral syllable would join even without
  // a rule, yet the six syllables stay as 5 and 1.
  Check("pair 300 : 2.len = 1", row);
}

TEST(ChinesePatternRulesTest, DamagedModuleLeavesOnlyTheBreakLevels) {
  const speechres::Bytes good = speechres::WritePatternRules("pair 300 : 2.len = 1\nquad 100 : 1.len = 1");
  struct Damage {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const Damage damages[] = {
      {"table A offset past the module", 2, 0xF0},
      {"rule count past the module", 4, 9},
      {"rule length past the module", 18, 0xFF},
  };
  for (const Damage& d : damages) {
    // Each row damages a fresh copy in one byte. The positions belong to the module compiled from
    // exactly this rule text, so a change to the text can move them. The fixture then keeps no
    // rules at all, and three singles that a sound module would join stay apart.
    speechres::Bytes bytes = good;
    bytes[d.at] = d.value;
    speechres::ContainerBuilder builder;
    builder.Add(kPatternRulesId, bytes);
    ChineseFrontEndFixture f(builder.Build());
    EXPECT_EQ(f.fe.pattern_rules, nullptr) << d.what;
    Lay(f, {"甲乙丙", "1 1 1", {1, 1, 1}});
    ApplyPatternRules(f.ctx, &f.fe, &f.sentence->work);
    EXPECT_EQ(Shapes(f.sentence->work), "1 1 1") << d.what;
  }
}

}  // namespace
}  // namespace karavel::speech

#include <gtest/gtest.h>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/front_end_rules.h"

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;
using testing::Gb;

// Lengths cost as the demo's: four to eight syllables are natural.
constexpr std::string_view kCosts =
    "length 1 9000\nlength 2 5000\nlength 3 2500\nlength 4 800\nlength 5 300\nlength 6 100\nlength 7 100\n"
    "length 8 200\nlength 9 1500\nlength 10 3000\nlength 11 5000\nlength 12 8000\nlength 13 12000\nlength 14 16000\n";
// A break is good before a conjunction (category 2) and costly elsewhere.
constexpr std::string_view kTree =
    "root choose 0 bad bad good bad bad bad bad bad bad bad bad bad bad bad bad bad bad bad bad bad bad\n"
    "good leaf 0 5000\nbad leaf 40000 1\n";
constexpr std::string_view kFlatTree = "root split 0 100 flat flat\nflat leaf 60000 1\n";

std::vector<std::uint8_t> Image(std::string_view tree, std::string_view costs = kCosts) {
  speechres::ContainerBuilder builder;
  if (!tree.empty()) builder.Add(kPhraseTreeId, speechres::WritePhraseTree(tree));
  if (!costs.empty()) builder.Add(kPhraseCostsId, speechres::WritePhraseCosts(costs));
  return builder.Build();
}

// The text as one-syllable words, every one a minor break; `conjunction` gets category 2.
FrontEndWork& Lay(ChineseFrontEndFixture& f, std::string_view text, std::size_t conjunction = 255) {
  f.Append(kChineseRun, Gb(text));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  FrontEndWork& w = f.sentence->work;
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    w.word_length[i] = w.word_shape[i] = 1;
    w.syllables[i].category = i == conjunction ? 2 : 6;
    w.syllables[i].break_level = kMinorBreak;
  }
  return w;
}

std::string MajorBreaks(const FrontEndWork& w) {
  std::string out;
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    if (w.syllables[i].break_level == kMajorBreak) out += (out.empty() ? "" : " ") + std::to_string(i);
  }
  return out;
}

constexpr std::string_view kTen = "甲乙丙丁戊己庚辛壬癸";
constexpr std::string_view kNumber = "一二三四十五六七八九";   // 十 before syllable 5

TEST(ChinesePhrasingTest, BreaksWhereTheTreeAllowsIt) {
  const struct {
    const char* what;
    std::string_view text;
    void (*damage)(FrontEndWork&);
    const char* breaks;
  } rows[] = {
      {"a good boundary in the middle", kTen, nullptr, "5"},
      {"below a minor break", kTen, [](FrontEndWork& w) { w.syllables[5].break_level = 1; }, ""},
      {"inside a dictionary word", kTen, [](FrontEndWork& w) { w.flags[5] |= kDictionaryWordFlag; }, ""},
      {"a digit name after 十", kNumber, nullptr, ""},
      {"a digit name after 万", "一二三四万五六七八九", nullptr, "5"},
  };
  for (const auto& row : rows) {
    ChineseFrontEndFixture f(Image(kTree));
    FrontEndWork& w = Lay(f, row.text, 5);
    if (row.damage) row.damage(w);
    BreakProsodicPhrases(f.ctx, &f.fe, &w);
    EXPECT_EQ(MajorBreaks(w), row.breaks) << row.what;
    EXPECT_EQ(f.ctx->arena->bottom, f.ctx->arena->start) << "temporary left behind";
  }
}

TEST(ChinesePhrasingTest, LongChunksAreCutIntoStretches) {
  // With every boundary alike, 16 syllables are phrased as one stretch (its best single break
  // makes 7 + 9); 17 are cut at the first boundary of no position weight, 8 words after the word
  // after syllable 5.
  const struct {
    std::string_view text;
    const char* breaks;
  } rows[] = {
      {"甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己", "7"},
      {"甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚", "14"},
  };
  for (const auto& row : rows) {
    ChineseFrontEndFixture f(Image(kFlatTree));
    FrontEndWork& w = Lay(f, row.text);
    BreakProsodicPhrases(f.ctx, &f.fe, &w);
    EXPECT_EQ(MajorBreaks(w), row.breaks) << w.syllable_count;
  }
}

TEST(ChinesePhrasingTest, EnglishWordsInARowAndMissingModules) {
  for (const auto& image : {Image(kTree), Image("", kCosts), Image(kTree, "")}) {
    ChineseFrontEndFixture f(image);
    FrontEndWork& w = Lay(f, "甲乙丙丁");
    w.syllables[2].kind = w.syllables[3].kind = kEnglishSyllable;
    w.syllables[0].break_level = 0;
    BreakProsodicPhrases(f.ctx, &f.fe, &w);
    const bool both = f.fe.phrase_tree && f.fe.phrase_costs;
    EXPECT_EQ(w.syllables[3].break_level, both ? kEnglishWordBreak : kMinorBreak);
    EXPECT_EQ(w.syllables[2].break_level, kMinorBreak);  // Chinese before it
    EXPECT_EQ(w.syllables[0].break_level, 0);
  }
}

TEST(ChinesePhrasingTest, DamagedTreeEndsTheWalkWithoutResult) {
  // A child outside the tree, and a child that points back to its own node.
  speechres::Bytes outside = speechres::WritePhraseTree("root split 0 1 a b\na leaf 0 5000\nb leaf 0 5000\n");
  outside[6] = 0xF0;
  outside[8] = 0xF0;
  speechres::Bytes cyclic = speechres::WritePhraseTree("root split 0 1 a a\na split 0 1 b b\nb leaf 0 5000\n");
  cyclic[10 + 6] = 10;  // a's children point at a
  cyclic[10 + 8] = 10;
  for (const auto& tree : {outside, cyclic}) {
    speechres::ContainerBuilder builder;
    builder.Add(kPhraseTreeId, tree);
    builder.Add(kPhraseCostsId, speechres::WritePhraseCosts(kCosts));
    ChineseFrontEndFixture f(builder.Build());
    FrontEndWork& w = Lay(f, kTen, 5);
    BreakProsodicPhrases(f.ctx, &f.fe, &w);
    EXPECT_EQ(MajorBreaks(w), "");
  }
}

}  // namespace
}  // namespace karavel::speech

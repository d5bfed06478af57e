#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/chinese_lexicon_writer.h"
#include "karavel/speechres/front_end_rules.h"

namespace karavel::speech {
namespace {

using speechres::LexiconSource;
using speechres::LexiconWord;
using testing::ChineseFrontEndFixture;
using testing::Chars;
using testing::Gb;
using testing::Syllables;

constexpr std::uint8_t kName = 20;

// A one-character word with its weight, categories and classes ("t=190 x=200").
LexiconWord Word(std::string_view text, std::initializer_list<const char*> readings, int weight = 1,
                 std::string categories = "n", std::string classes = "") {
  LexiconWord w{Chars(text), Syllables(readings), weight, std::move(categories), 0};
  for (std::size_t at = 0; at + 2 < classes.size();) {
    const std::size_t end = std::min(classes.find(' ', at), classes.size());
    w.classes.push_back(classes[at]);
    w.class_values.push_back(static_cast<std::uint8_t>(std::stoi(classes.substr(at + 2, end - at - 2))));
    at = end + 1;
  }
  return w;
}

std::vector<std::uint8_t> Image(const LexiconSource& lexicon, std::string_view patterns) {
  speechres::ContainerBuilder builder;
  builder.Add(kMandarinLexiconId, speechres::WriteChineseLexicon(lexicon));
  builder.Add(kWordPatternsId, speechres::WriteWordPatterns(patterns));
  return builder.Build();
}

// Names: surnames 单 王 and the two-character surname 单于 (x), given-name characters 明 丽 (g);
// transliterations 克 里 斯 托 弗 亚 历 山 大 德 尔 马 丁 金 卡 (t) and the two-character 路德 (t).
LexiconSource NameLexicon() {
  LexiconSource source;
  source.words = {
      Word("单", {"Dan1"}, 1, "n", "x=200"),   Word("王", {"Wang2"}, 1, "n", "x=200"),
      Word("明", {"Ming2"}, 1, "a", "g=190"),  Word("丽", {"Li4"}, 1, "a", "g=190"),
      Word("路德", {"Lu4", "De2"}, 0, "n", "t=190"), Word("单于", {"Chan2", "Yu2"}, 0, "n", "x=200"),
      Word("说", {"Shuo1"}, 1, "v"),
  };
  for (const char* c : {"克", "里", "斯", "托", "弗", "亚", "历", "山", "大", "德", "尔", "马", "丁", "金", "卡"}) {
    source.words.push_back(Word(c, {"A1"}, 1, "n", "t=190"));
  }
  return source;
}

// Surname and one or two given-name characters; transliterated names of 2 to 6 words; each after
// any word (q) and before the next word or the sentence end (s).
constexpr std::string_view kNamePatterns =
    "q x g s => } 1 3 170\n"
    "q x g g s => } 1 4 170\n"
    "q t t s => } 1 3 170\n"
    "q t t t s => } 1 4 170\n"
    "q t t t t s => } 1 5 170\n"
    "q t t t t t s => } 1 6 170\n"
    "q t t t t t t s => } 1 7 170\n";

// The chunk after segmentation and word patterns, before the chunk stages.
struct Matched {
  std::string readings;  // pinyin with tone digits
  std::string words;     // word lengths
  std::string shapes;    // shapes at the inner group starts, in hex
  std::string categories;
};

Matched Match(const std::vector<std::uint8_t>& image, std::string_view text) {
  ChineseFrontEndFixture f(image);
  EXPECT_NE(f.fe.word_patterns, nullptr);
  f.Append(kChineseRun, Gb(text));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  const FrontEndWork& w = f.sentence->work;
  Matched m{f.ChunkReadings(), "", "", ""};
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    char hex[8];
    if (w.word_length[i] > 0) m.words += (m.words.empty() ? "" : " ") + std::to_string(w.word_length[i]);
    if (w.word_shape[i] > 0) {
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(w.word_shape[i]));
      m.shapes += (m.shapes.empty() ? "" : " ") + std::string(hex);
    }
    if (w.word_shape[i] > 0) m.categories += (m.categories.empty() ? "" : " ") + std::to_string(w.syllables[i].category);
  }
  return m;
}

TEST(ChineseWordPatternTest, NamesBecomeOneWordWithTheSurnameReading) {
  const auto image = Image(NameLexicon(), kNamePatterns);
  const struct {
    const char* what;
    const char* text;
    const char* readings;
    const char* words;
    const char* shapes;
  } rows[] = {
      {"a one-word run is searched from the sentence start", "单明", "shan4 ming2", "2", "2"},
      {"two given-name characters", "单明丽", "shan4 ming2 li4", "3", "3"},
      {"after a word", "说单明", "shuo1 shan4 ming2", "1 2", "1 2"},
      {"a two-character surname keeps its reading", "单于明", "chan2 yu2 ming2", "3", "3"},
      {"no given name: no group", "单说", "dan1 shuo1", "1 1", "1 1"},
      {"a surname without a reading of its own", "王明", "wang2 ming2", "2", "2"},
  };
  for (const auto& row : rows) {
    const Matched m = Match(image, row.text);
    EXPECT_EQ(m.readings, row.readings) << row.what;
    EXPECT_EQ(m.words, row.words) << row.what;
    EXPECT_EQ(m.shapes, row.shapes) << row.what;
  }
  EXPECT_EQ(Match(image, "单明").categories, std::to_string(kName));
  // A group of one word: at the run's end, found from the word before it; alone, found from the
  // sentence start.
  EXPECT_EQ(Match(Image(NameLexicon(), "q x k => } 1 2 170"), "说单").readings, "shuo1 shan4");
  EXPECT_EQ(Match(Image(NameLexicon(), "q x k => } 1 2 170"), "单").readings, "shan4");
  EXPECT_EQ(Match(Image(NameLexicon(), "q x k => } 1 2 170"), "说").readings, "shuo1");
}

TEST(ChineseWordPatternTest, LongGroupsSplitAtTheNameCharacters) {
  const auto image = Image(NameLexicon(), kNamePatterns);
  const struct {
    const char* text;
    const char* shapes;
  } rows[] = {
      {"克里斯托弗", "2 3"},      // 斯 third: 2 + 3
      {"亚历山大克", "3 2"},      // else 3 + 2
      {"克里尔托弗", "2 3"},
      {"克里卡托弗", "3 2"},      // 卡 counts only in six
      {"亚历卡山大德", "2 2 2"},  // six: 卡 third
      {"亚历斯山大德", "2 2 2"},
      {"亚历山大德克", "3 3"},
      {"马丁路德金", "2 3"},      // the final single joins the two-character word before it
      {"克里斯托", "24"},         // four: 2 + 2 in one shape
      {"金路德", "13"},           // one then two
  };
  for (const auto& row : rows) {
    const Matched m = Match(image, row.text);
    EXPECT_EQ(m.shapes, row.shapes) << row.text;
    EXPECT_EQ(m.words, std::to_string(Chars(row.text).size())) << row.text;
  }
  EXPECT_EQ(Match(image, "克里斯托弗").categories, "20 20");
}

// A one-word run scores 178 + 5 (q of the sentence start) + the letter's score: the pattern applies
// while its cost stays below that sum (the 7 more of a longer word only rank what applies).
TEST(ChineseWordPatternTest, BuiltInScoresFollowTheWeightEdges) {
  const struct {
    char letter;
    int weight;
    const char* categories;
    const char* text;
    int score;
  } rows[] = {
      {'d', 19, "n", "说", -90}, {'d', 20, "n", "说", -56},  {'d', 83, "n", "说", -56},  {'d', 84, "n", "说", -17},
      {'d', 110, "n", "说", -17}, {'d', 111, "n", "说", 12}, {'d', 138, "n", "说", 12},  {'d', 139, "n", "说", 30},
      {'d', 167, "n", "说", 30}, {'d', 168, "n", "说", 41},  {'d', 230, "n", "说", 41},  {'d', 231, "n", "说", 48},
      {'d', 200, "v", "说", 41}, {'m', 200, "n", "说", 41},  {'m', 200, "v", "说", 21},  {'n', 200, "nv", "说", 31},
      {'n', 19, "v", "说", -100}, {'m', 255, "av", "说", 28},
      {'s', 1, "n", "说", 8},    {'s', 0, "n", "说说", 0},   {'q', 1, "n", "说", 0},    {'r', 0, "n", "说说", 0},
      {'o', 0, "n", "说说", 0},  {'o', 0, "n", "说话", -27},
  };
  for (const auto& row : rows) {
    LexiconSource lexicon;
    lexicon.words = {Word("说", {"Shuo1"}, row.weight, row.categories), Word("话", {"Hua4"}),
                     {Chars("说说"), Syllables({"Shuo1", "Shuo1"}), row.weight, row.categories, 0},
                     {Chars("说话"), Syllables({"Shuo1", "Hua4"}), row.weight, row.categories, 0}};
    const std::string what = std::string(1, row.letter) + " weight " + std::to_string(row.weight) + " " + row.categories;
    for (int margin : {1, 0}) {
      const int cost = 183 + row.score - margin;
      const std::string patterns = std::string("q ") + row.letter + " => 16 1 2 " + std::to_string(cost);
      const Matched m = Match(Image(lexicon, patterns), row.text);
      EXPECT_EQ(m.categories, margin ? "16" : "0") << what << " cost " << cost;
    }
  }
}

TEST(ChineseWordPatternTest, LettersThatDoNotMatch) {
  LexiconSource lexicon;
  lexicon.words = {Word("说", {"Shuo1"}, 200, "n", "d=0"), Word("话", {"Hua4"}, 200),
                   {Chars("说话"), Syllables({"Shuo1", "Hua4"}), 200, "n", 0}};
  const struct {
    const char* what;
    const char* patterns;
    const char* text;
  } rows[] = {
      {"a class value of 0", "q d => 16 1 2 0", "说"},
      {"d, m and n need one character", "q d => 16 1 2 0\nq m => 16 1 2 0\nq n => 16 1 2 0", "说话"},
      {"o needs two characters", "q o => 16 1 2 0", "话"},
      {"a letter without a score", "q z => 16 1 2 0", "话"},
      {"the sentence end has no d", "q d d => 16 1 3 0", "话"},
      {"the start of the sentence has no s", "s => 16 1 2 0", "话"},
  };
  for (const auto& row : rows) EXPECT_EQ(Match(Image(lexicon, row.patterns), row.text).categories, "0") << row.what;
}

// A repeated word scores 2 less the score of the word before it (n by weight: 100 scores -17),
// and 0 when that is below 1 (200 scores 41).
TEST(ChineseWordPatternTest, ARepeatedWordScoresForN) {
  const struct {
    int weight;
    int sum;
  } rows[] = {{100, 2}, {200, 41}};
  for (const auto& row : rows) {
    LexiconSource lexicon;
    lexicon.words = {Word("看", {"Kan4"}, row.weight)};
    for (int margin : {1, 0}) {
      const std::string patterns = "q n n => 16 1 3 " + std::to_string(183 + row.sum - margin);
      EXPECT_EQ(Match(Image(lexicon, patterns), "看看").categories, margin ? "16" : "0 0") << row.weight;
    }
  }
}

TEST(ChineseWordPatternTest, TheBestMatchFromAWordWins) {
  // Two names overlap. 单明 before 丽 (s: 8) results in 178 + 5 + 22 + 12 + 8 - 170 = 55; 单明丽 at
  // the sentence end in 178 + 5 + 22 + 12 + 12 - cost + 35. The higher result is taken; a tie
  // keeps the first found, the shorter.
  const auto lexicon = NameLexicon();
  const struct {
    int cost;
    const char* words;
  } rows[] = {{160, "3"}, {208, "3"}, {209, "2 1"}, {210, "2 1"}};
  for (const auto& row : rows) {
    const std::string patterns = "q x g s => } 1 3 170\nq x g g s => } 1 4 " + std::to_string(row.cost);
    EXPECT_EQ(Match(Image(lexicon, patterns), "单明丽").words, row.words) << row.cost;
  }
  // k = 2: the group starts at the second word after the search's first.
  EXPECT_EQ(Match(Image(lexicon, "q s x g => } 2 3 100"), "说单明").words, "1 2");
  // m below 2: the group is its first word only.
  EXPECT_EQ(Match(Image(lexicon, "q x g => } 1 0 100"), "单明").readings, "shan4 ming2");
  EXPECT_EQ(Match(Image(lexicon, "q x g => } 1 0 100"), "单明").words, "1 1");
}

// Module bytes by hand: the header and u32 items.
speechres::Bytes Module(std::uint16_t rootItems, std::initializer_list<std::uint32_t> words) {
  speechres::Bytes out = {0, 0, static_cast<std::uint8_t>(rootItems), static_cast<std::uint8_t>(rootItems >> 8)};
  for (std::uint32_t w : words) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
  }
  return out;
}

std::uint32_t ItemWord(char letter, std::uint32_t children, bool ends, std::uint32_t child) {
  return static_cast<std::uint8_t>(letter) | children << 8 | (ends ? 0x8000u : 0u) | child << 16;
}

TEST(ChineseWordPatternTest, DamagedModulesAreLeftClosed) {
  const std::uint32_t value = 100 | 16u << 16 | 1u << 24 | 2u << 28;
  const struct {
    const char* what;
    speechres::Bytes module;
    bool opens;
  } rows[] = {
      {"sound: q then x", Module(1, {ItemWord('q', 1, false, 8), ItemWord('x', 0, true, 12), value}), true},
      {"root items past the end", Module(4, {ItemWord('q', 1, false, 8), ItemWord('x', 0, true, 12), value}), false},
      {"a child past the end", Module(1, {ItemWord('q', 1, false, 40), ItemWord('x', 0, true, 12), value}), false},
      {"a child's items past the end", Module(1, {ItemWord('q', 3, false, 8), ItemWord('x', 0, true, 12), value}), false},
      {"a pattern value past the end", Module(1, {ItemWord('q', 1, false, 8), ItemWord('x', 0, true, 14), value}), false},
      {"a transition back to the root", Module(1, {ItemWord('q', 1, false, 4)}), false},
      {"a transition back to itself", Module(1, {ItemWord('q', 1, false, 8), ItemWord('x', 1, false, 8)}), false},
      {"no header", {0, 0, 1}, false},
  };
  for (const auto& row : rows) {
    LexiconSource lexicon = NameLexicon();
    speechres::ContainerBuilder builder;
    builder.Add(kMandarinLexiconId, speechres::WriteChineseLexicon(lexicon));
    builder.Add(kWordPatternsId, row.module);
    ChineseFrontEndFixture f(builder.Build());
    EXPECT_EQ(f.fe.word_patterns != nullptr, row.opens) << row.what;
    f.Append(kChineseRun, Gb("单"));
    CloseRun(f.ctx, &f.fe, &f.sentence->work);
    EXPECT_EQ(f.sentence->work.syllables[0].category, row.opens ? 16 : 0) << row.what;
  }
}

// Twenty levels of 127 items that all match any word lead to the same node below: the paths
// multiply past any budget, and the walk stops at its step limit.
TEST(ChineseWordPatternTest, AWideAutomatonStopsAtItsStepLimit) {
  constexpr std::uint32_t kLevels = 20, kItems = 127;
  std::vector<std::uint32_t> words;
  for (std::uint32_t level = 0; level < kLevels; ++level) {
    const std::uint32_t next = 4 + 4 * kItems * (level + 1);
    for (std::uint32_t i = 0; i < kItems; ++i) {
      words.push_back(level + 1 < kLevels ? ItemWord('q', kItems, false, next) : ItemWord('q', 0, false, 0));
    }
  }
  speechres::Bytes module = {0, 0, kItems, 0};
  for (std::uint32_t w : words) {
    for (int b = 0; b < 4; ++b) module.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
  }
  speechres::ContainerBuilder builder;
  builder.Add(kMandarinLexiconId, speechres::WriteChineseLexicon(NameLexicon()));
  builder.Add(kWordPatternsId, module);
  ChineseFrontEndFixture f(builder.Build());
  ASSERT_NE(f.fe.word_patterns, nullptr);
  const auto started = std::chrono::steady_clock::now();
  const std::string_view text = "克里斯托弗亚历山大德尔马丁金卡克里斯托弗亚历山大";
  f.Read(text);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_EQ(f.sentence->syllable_count, 2u + Chars(text).size());
}

}  // namespace
}  // namespace karavel::speech

#include "karavel/engine/script_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "test_tables.h"

namespace karavel::engine {
namespace {

const ScriptTableSet& BuiltScriptTables() {
  static const ScriptTableSet set = [] {
    ScriptTableSet s;
    LoadScriptTables(testing::ResourceFolder(), s);
    return s;
  }();
  return set;
}

std::u16string Convert(std::u16string text, ScriptDirection direction) {
  EXPECT_TRUE(ConvertChineseScript(BuiltScriptTables(), text, direction));
  return text;
}

struct Sentence {
  std::u16string from, to;
};

class ScriptConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuiltScriptTables().toTraditional.Loaded() && BuiltScriptTables().toSimplified.Loaded())
        << testing::ResourceFolder();
  }
};

TEST_F(ScriptConversionTest, ToTraditionalFollowsContextRules) {
  const std::vector<Sentence> cases = {
      {u"我的头发很长", u"我的頭髮很長"},   // look-behind sees 头 as it was before conversion
      {u"发型", u"髮型"},                   // at the start: look-ahead only
      {u"我们出发吧", u"我們出發吧"},
      {u"以后再说", u"以後再說"},
      {u"皇后", u"皇后"},
      {u"这件衣服很干净", u"這件衣服很乾淨"},
      {u"他是干部", u"他是幹部"},
      {u"若干问题", u"若干問題"},
      {u"一只猫", u"一隻貓"},
      {u"我只有一个", u"我只有一個"},
      {u"台风来了", u"颱風來了"},
      {u"台湾", u"臺灣"},
      {u"我想吃面条", u"我想吃麵條"},
      {u"见面", u"見面"},
      {u"我的手表", u"我的手錶"},
      {u"联系我们", u"聯繫我們"},
      {u"没关系", u"沒關係"},
      {u"日历和历史", u"日曆和歷史"},
      {u"病愈", u"病癒"},
      {u"周末去旅游", u"週末去旅遊"},
      {u"去游泳", u"去游泳"},
      {u"北京的胡同", u"北京的衚衕"},       // both characters by rules that see each other
      {u"我同意", u"我同意"},
      {u"老板", u"老闆"},
      {u"公司合并", u"公司合併"},
      {u"批准和标准", u"批准和標準"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.from, ScriptDirection::ToTraditional), c.to);
}

TEST_F(ScriptConversionTest, FixedPhrasesKeepGanAndYu) {
  const std::vector<Sentence> cases = {
      {u"不干你的事", u"不干你的事"},
      {u"干你啥事", u"干你啥事"},
      {u"不干他们的事", u"不干他們的事"},
      {u"干我屁事", u"干我屁事"},
      {u"干你的事", u"幹你的事"},           // neither 不 before nor 啥/何/屁
      {u"愈来愈好", u"愈來愈好"},
      {u"病情愈来愈重", u"病情愈來愈重"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.from, ScriptDirection::ToTraditional), c.to);
}

TEST_F(ScriptConversionTest, ToSimplified) {
  const std::vector<Sentence> cases = {
      {u"我的頭髮很長", u"我的头发很长"},
      {u"乾淨", u"干净"},
      {u"乾隆皇帝", u"乾隆皇帝"},
      {u"亁坤", u"乾坤"},                  // 亁 is read as 乾 first
      {u"他很著名", u"他很著名"},
      {u"看著我", u"看着我"},
      {u"臺灣", u"台湾"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.from, ScriptDirection::ToSimplified), c.to);
}

TEST_F(ScriptConversionTest, RoundTripKeepsTextAndLength) {
  const std::u16string text = u"请给我一杯水。这家饭店的面条很好吃，我们明天出发去台湾。ABC 123";
  std::u16string traditional = Convert(text, ScriptDirection::ToTraditional);
  EXPECT_EQ(traditional.size(), text.size());
  EXPECT_EQ(Convert(traditional, ScriptDirection::ToSimplified), text);
  EXPECT_EQ(Convert(u"Hello, world! かなカナ", ScriptDirection::ToTraditional), u"Hello, world! かなカナ");
  EXPECT_EQ(Convert(u"", ScriptDirection::ToTraditional), u"");
}

// Look-ahead ends at the terminator; what follows it is neither read nor converted.
TEST_F(ScriptConversionTest, LookAheadStopsAtTheTerminator) {
  std::u16string text = Convert(std::u16string(u"发\0型发", 4), ScriptDirection::ToTraditional);
  EXPECT_EQ(text, std::u16string(u"發\0型发", 4));
  std::u16string gan = Convert(std::u16string(u"不干你的\0事", 6), ScriptDirection::ToTraditional);
  EXPECT_EQ(gan.substr(0, 2), u"不幹");
  std::u16string yu = Convert(std::u16string(u"愈合\0愈", 4), ScriptDirection::ToTraditional);
  EXPECT_EQ(yu.substr(0, 1), u"癒");  // the 愈 behind the terminator makes no 愈…愈 pair
}

// A small hand-made table set: 发 with candidates 發 髮 and the rules given.
struct Fixture {
  std::vector<std::uint8_t> bitmap, rank, map, ambiguity, rules;

  explicit Fixture(const std::vector<std::uint16_t>& ruleUnits, std::uint16_t ruleIndex = 0) {
    std::vector<std::uint32_t> words(kScriptBitmapWords, 0);
    unsigned i = u'发' - kScriptFirst;
    words[i / 32] |= 1u << (i % 32);
    int bits = 0;
    for (std::uint32_t w : words) {
      Put32(bitmap, w);
      Put16(rank, static_cast<std::uint16_t>(bits));
      bits += __builtin_popcount(w);
    }
    Put16(map, 0xE000);
    for (std::uint16_t v : {u'發', u'髮', u'\0', u'\0', static_cast<char16_t>(ruleIndex)}) Put16(ambiguity, v);
    for (std::uint16_t v : ruleUnits) Put16(rules, v);
  }
  static void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
  }
  bool Load(ScriptTableSet& set) const { return set.toTraditional.Set(bitmap, rank, map, ambiguity, rules); }
};

std::u16string ConvertWith(const Fixture& f, std::u16string text) {
  ScriptTableSet set;
  EXPECT_TRUE(f.Load(set));
  ConvertChineseScript(set, text, ScriptDirection::ToTraditional);
  return text;
}

TEST(ScriptTablesFormat, LongPatternsAndCutRulesNeverReadOutOfRange) {
  std::uint16_t header = EncodeRuleHeader({10, 0, 1});  // [发] and nine characters ahead
  std::vector<std::uint16_t> rules{header, u'型', u'型', u'型', u'型', u'型', u'型', u'型', u'型', u'型', 0};
  EXPECT_EQ(ConvertWith(Fixture(rules), u"发型"), u"發型");
  EXPECT_EQ(ConvertWith(Fixture(rules), u"发型型型型型型型型型"), u"髮型型型型型型型型型");
  // A rule of 255 positions with only two characters before the end of the table.
  EXPECT_EQ(ConvertWith(Fixture({EncodeRuleHeader({255, 0, 1}), u'型', u'型'}), u"发型型"), u"發型型");
  // A rule that looks seven characters back fails at the start of the text.
  std::vector<std::uint16_t> behind{EncodeRuleHeader({8, 7, 1}), u'a', u'b', u'c', u'd', u'e', u'f', u'g', 0};
  EXPECT_EQ(ConvertWith(Fixture(behind), u"bcdefg发"), u"bcdefg發");
  EXPECT_EQ(ConvertWith(Fixture(behind), u"abcdefg发"), u"abcdefg髮");
}

TEST(ScriptTablesFormat, BrokenTablesAreRefused) {
  ScriptTableSet set;
  Fixture good({0});
  EXPECT_TRUE(good.Load(set));

  Fixture shortBitmap = good;
  shortBitmap.bitmap.resize(100);
  EXPECT_FALSE(shortBitmap.Load(set));
  EXPECT_FALSE(set.toTraditional.Loaded());

  Fixture badRank = good;
  badRank.rank[2 * 500] = 7;  // does not count the bits before word 500
  EXPECT_FALSE(badRank.Load(set));

  Fixture noMap = good;
  noMap.map.clear();
  EXPECT_FALSE(noMap.Load(set));

  Fixture noRecord = good;
  noRecord.ambiguity.resize(8);
  EXPECT_FALSE(noRecord.Load(set));

  EXPECT_FALSE(Fixture({0}, 5).Load(set));  // rule index past the rules

  std::u16string text = u"发";
  EXPECT_FALSE(ConvertChineseScript(ScriptTableSet{}, text, ScriptDirection::ToTraditional));
  EXPECT_EQ(text, u"发");
}

}  // namespace
}  // namespace karavel::engine

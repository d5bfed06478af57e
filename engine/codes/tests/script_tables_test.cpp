#include "karavel/engine/script_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "karavel/platform/codepage.h"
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

// Everyday words where the first listed variant of a character is the wrong one; the expected
// forms are the standard ones of everyday Taiwanese and mainland usage.
TEST_F(ScriptConversionTest, EverydayWordsToTraditional) {
  const std::vector<Sentence> cases = {
      {u"冬天很冷", u"冬天很冷"},         {u"天气很干", u"天氣很乾"},       {u"干燥", u"乾燥"},
      {u"干活", u"幹活"}, {u"他干了很多工作", u"他幹了很多工作"}, {u"衣服干了", u"衣服乾了"}, {u"你干吗", u"你幹嗎"},               {u"你在干什么", u"你在幹什麼"},   {u"饼干", u"餅乾"},
      {u"干部", u"幹部"},                 {u"头发", u"頭髮"},               {u"理发店", u"理髮店"},
      {u"发现", u"發現"},                 {u"几乎", u"幾乎"},               {u"几个人", u"幾個人"},
      {u"茶几", u"茶几"},                 {u"宿舍", u"宿舍"},               {u"舍不得", u"捨不得"},
      {u"鞋带松了", u"鞋帶鬆了"},         {u"放松", u"放鬆"},               {u"松树", u"松樹"},
      {u"衣服很脏", u"衣服很髒"},         {u"心脏", u"心臟"},               {u"面条", u"麵條"},
      {u"见面", u"見面"},                 {u"里面", u"裡面"},               {u"这里", u"這裡"},
      {u"房间里", u"房間裡"},             {u"三公里", u"三公里"},           {u"以后", u"以後"},
      {u"后天", u"後天"},                 {u"皇后", u"皇后"},               {u"台湾", u"臺灣"},
      {u"台风", u"颱風"},                 {u"一只猫", u"一隻貓"},           {u"只有", u"只有"},
      {u"手表", u"手錶"},                 {u"表示", u"表示"},               {u"关系", u"關係"},
      {u"联系", u"聯繫"},                 {u"系统", u"系統"},               {u"复杂", u"複雜"},
      {u"恢复", u"恢復"},               {u"历史", u"歷史"},
      {u"日历", u"日曆"},                 {u"准备", u"準備"},               {u"批准", u"批准"},
      {u"并且", u"並且"},                 {u"合并", u"合併"},               {u"周末", u"週末"},
      {u"旅游", u"旅遊"},                 {u"游泳", u"游泳"},               {u"面包", u"麵包"},
      {u"托运", u"託運"},                 {u"尽管", u"儘管"},               {u"尽力", u"盡力"},
      {u"汇率", u"匯率"},                 {u"词汇", u"詞彙"},               {u"收获", u"收穫"},
      {u"获得", u"獲得"},                 {u"制造", u"製造"},               {u"制度", u"制度"},
      {u"白云", u"白雲"},                 {u"老板", u"老闆"},               {u"吃药", u"吃藥"},
      {u"着急", u"著急"},                 {u"开发", u"開發"},               {u"采访", u"採訪"},
      {u"斗争", u"鬥爭"},                 {u"冲突", u"衝突"},               {u"冲澡", u"沖澡"},
      {u"山谷", u"山谷"},                 {u"稻谷", u"稻穀"},               {u"秋千", u"鞦韆"},
      {u"千万", u"千萬"},                 {u"游戏", u"遊戲"},               {u"后面", u"後面"},
      {u"胡子", u"鬍子"},                 {u"生姜", u"生薑"},               {u"很丑", u"很醜"},
      {u"咸菜", u"鹹菜"},                 {u"沈阳", u"瀋陽"},               {u"饭团", u"飯糰"},
      {u"钟表", u"鐘錶"},                 {u"范围", u"範圍"},               {u"剩余", u"剩餘"},
      {u"多余", u"多餘"},                 {u"模范", u"模範"},               {u"余先生", u"余先生"},
      {u"范小姐", u"范小姐"},             {u"余华", u"余華"},               {u"范冰冰", u"范冰冰"},
      // A context that holds inside its word must not fire across a word boundary.
      {u"我明白发生了什么", u"我明白發生了什麼"}, {u"然后发现", u"然後發現"}, {u"三天后出发", u"三天後出發"},
      {u"今天干什么", u"今天幹什麼"}, {u"前面的人", u"前面的人"}, {u"在这里看书", u"在這裡看書"},
      {u"说明历史", u"說明歷史"}, {u"我们去吃面吧", u"我們去吃麵吧"}, {u"一碗牛肉面", u"一碗牛肉麵"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.from, ScriptDirection::ToTraditional), c.to) << Utf16ToUtf8(c.from);
}

TEST_F(ScriptConversionTest, EverydayWordsToSimplified) {
  const std::vector<Sentence> cases = {
      {u"裏面", u"里面"},     {u"爲什麼", u"为什么"}, {u"衆人", u"众人"},     {u"毛綫", u"毛线"},
      {u"眞的", u"真的"},     {u"敎育", u"教育"},     {u"起牀", u"起床"},     {u"麪包", u"面包"},
      {u"擡頭", u"抬头"},     {u"鷄蛋", u"鸡蛋"},     {u"人羣", u"人群"},     {u"託運", u"托运"},
      {u"乾淨", u"干净"},     {u"乾隆", u"乾隆"},     {u"著名", u"著名"},     {u"看著", u"看着"},
      {u"頭髮", u"头发"},     {u"後來", u"后来"},     {u"皇后", u"皇后"},     {u"很髒", u"很脏"},
      {u"剩餘", u"剩余"},     {u"範圍", u"范围"},     {u"臺灣", u"台湾"},     {u"颱風", u"台风"},
      {u"幾乎", u"几乎"},     {u"瞭解", u"了解"},     {u"夥伴", u"伙伴"},     {u"什麼", u"什么"},
      {u"週末", u"周末"},     {u"旅遊", u"旅游"},     {u"放鬆", u"放松"},     {u"捨不得", u"舍不得"},
      {u"複雜", u"复杂"},     {u"衝突", u"冲突"},     {u"鬥爭", u"斗争"},     {u"很醜", u"很丑"},
      {u"鹹菜", u"咸菜"},     {u"生薑", u"生姜"},     {u"這裡", u"这里"},     {u"台北", u"台北"},
      {u"兩個", u"两个"},     {u"両個", u"两个"},     {u"鐘錶", u"钟表"},     {u"餅乾", u"饼干"},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert(c.from, ScriptDirection::ToSimplified), c.to) << Utf16ToUtf8(c.from);
}

// Characters whose traditional form depends on the word they stand in (发 髮/發, 面 麵, 里 裡,
// 表 錶, 干 乾/幹, 台 臺/檯/颱, 系 係/繫, 只 隻, 复 復/複/覆, 松 鬆, 斗 鬥, 历 歷/曆, 钟 鐘/鍾,
// 冲 衝/沖, 胡 鬍), also where a shorter context would match across a word boundary (回头|发邮件,
// 举手|表示, 这只|是). Each traditional form is CC-CEDICT's for the words of the phrase; the same
// pairs are read back to simplified.
TEST_F(ScriptConversionTest, PhrasesWhereTheWordDecidesTheForm) {
  const std::vector<Sentence> cases = {
      {u"回头发邮件给你", u"回頭發郵件給你"},
      {u"我想吃荞麦面", u"我想吃蕎麥麵"},
      {u"她买了一个发饰", u"她買了一個髮飾"},
      {u"表格里面有错", u"表格裡面有錯"},
      {u"我的电子表坏了", u"我的電子錶壞了"},
      {u"他的头发很长", u"他的頭髮很長"},
      {u"附近有理发店吗", u"附近有理髮店嗎"},
      {u"我们明天出发", u"我們明天出發"},
      {u"我发现了一个问题", u"我發現了一個問題"},
      {u"请给我一碗面条", u"請給我一碗麵條"},
      {u"方便面很便宜", u"方便麵很便宜"},
      {u"银行在对面", u"銀行在對面"},
      {u"我们在车站见面", u"我們在車站見面"},
      {u"房间里面很冷", u"房間裡面很冷"},
      {u"离这里两公里", u"離這裡兩公里"},
      {u"这块手表很贵", u"這塊手錶很貴"},
      {u"他表示同意", u"他表示同意"},
      {u"房间很干净", u"房間很乾淨"},
      {u"他是一个干部", u"他是一個幹部"},
      {u"大家干杯", u"大家乾杯"},
      {u"你在干什么", u"你在幹什麼"},
      {u"衣服干了吗", u"衣服乾了嗎"},
      {u"台湾很漂亮", u"臺灣很漂亮"},
      {u"桌子上有一个台灯", u"桌子上有一個檯燈"},
      {u"明天有台风", u"明天有颱風"},
      {u"请到前台办理", u"請到前臺辦理"},
      {u"没关系", u"沒關係"},
      {u"我们保持联系", u"我們保持聯繫"},
      {u"这个系统很复杂", u"這個系統很複雜"},
      {u"请系好安全带", u"請繫好安全帶"},
      {u"我有一只猫", u"我有一隻貓"},
      {u"我只有一百块", u"我只有一百塊"},
      {u"他的身体恢复了", u"他的身體恢復了"},
      {u"我要复习功课", u"我要復習功課"},
      {u"到了酒店就放松了", u"到了酒店就放鬆了"},
      {u"公园里有很多松树", u"公園裡有很多松樹"},
      {u"他们在奋斗", u"他們在奮鬥"},
      {u"这里的历史很长", u"這裡的歷史很長"},
      {u"墙上有一个日历", u"牆上有一個日曆"},
      {u"钟表店在二楼", u"鐘錶店在二樓"},
      {u"他对她一见钟情", u"他對她一見鍾情"},
      {u"我想冲个澡", u"我想沖個澡"},
      {u"他们发生了冲突", u"他們發生了衝突"},
      {u"他留着胡子", u"他留著鬍子"},
      {u"别胡说", u"別胡說"},
      {u"我要一个面包", u"我要一個麵包"},
      {u"这个发型很好看", u"這個髮型很好看"},
      {u"一点钟出发", u"一點鐘出發"},
      {u"头发干了", u"頭髮乾了"},
      {u"电子表格", u"電子表格"},
      {u"他举手表示同意", u"他舉手表示同意"},
      {u"这只是我的想法", u"這只是我的想法"},
      {u"那只猫很可爱", u"那隻貓很可愛"},
      {u"这方面包括很多内容", u"這方面包括很多內容"},
      {u"钟楼在市中心", u"鐘樓在市中心"},
      {u"演员在舞台上", u"演員在舞臺上"},
      {u"火车站的站台", u"火車站的站臺"},
      {u"熨斗在哪里", u"熨斗在哪裡"},
      {u"我不吃胡萝卜", u"我不吃胡蘿蔔"},
      {u"这是一段难忘的经历", u"這是一段難忘的經歷"},
      {u"农历新年快乐", u"農曆新年快樂"},
      {u"洗发水用完了", u"洗髮水用完了"},
      {u"面粉和鸡蛋", u"麵粉和雞蛋"},
      {u"今晚有表演", u"今晚有表演"},
      {u"请尽快答复", u"請儘快答覆"},
      {u"我要复印护照", u"我要複印護照"},
      {u"我们在这里吃面", u"我們在這裡吃麵"},
      {u"这方面条件很好", u"這方面條件很好"},
      {u"前面包子店", u"前面包子店"},
      {u"里面包着肉", u"裡面包著肉"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Convert(c.from, ScriptDirection::ToTraditional), c.to) << Utf16ToUtf8(c.from);
    EXPECT_EQ(Convert(c.to, ScriptDirection::ToSimplified), c.from) << Utf16ToUtf8(c.to);
  }
  // Traditional forms that stay as they are in simplified text in these words.
  const std::vector<Sentence> kept = {
      {u"乾隆皇帝", u"乾隆皇帝"}, {u"他很著名", u"他很著名"}, {u"瞭望臺", u"瞭望台"}, {u"杯盤狼藉", u"杯盘狼藉"},
  };
  for (const auto& c : kept) EXPECT_EQ(Convert(c.from, ScriptDirection::ToSimplified), c.to) << Utf16ToUtf8(c.from);
}

// Traditional text of every kind (variant forms included) must come out simplified: the
// traditional-to-simplified tables know at least 3,810 characters.
TEST_F(ScriptConversionTest, ToSimplifiedKnowsTheTraditionalCharacters) {
  int known = 0;
  for (char32_t c = kScriptFirst; c <= kScriptLast; ++c) {
    if (BuiltScriptTables().toSimplified.Lookup(static_cast<char16_t>(c)).counterpart) ++known;
  }
  EXPECT_GE(known, 3810);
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

/*
 * Checks the conversion between the text of the data files and the records made from it. Most
 * tests build lines with the shared helpers, parse them and compare the fields; several phrase
 * lines are also formatted again and must come out as they went in. Other cases feed malformed or
 * oversized text to pin down where reading stops, what is dropped and what is signalled. Slot
 * extraction underlies the phrase tests, since the fillings of the three slots become a phrase's
 * first alternative.
 */
#include "karavel/phrasebook/data_format.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace karavel::phrasebook {
namespace {

using testing::File;
using testing::Line;

TEST(SlotExtraction, FollowsTheBracketsOfEachScript) {
  struct Case {
    std::u16string_view text;
    SlotScript script;
    std::u16string_view stored;
    std::u16string_view defaultText;
    bool hasSlot;
  };
  // Either kind of bracket is stored as "<>", and the filling runs from the first opening to the
  // last closing bracket: 到（东京）） gives 东京） as default text. An empty filling and a missing slot
  // both give an empty default, so hasSlot tells them apart.
  const Case cases[] = {
      {u"<北京>に行きたい", SlotScript::Japanese, u"<>に行きたい", u"北京", true},
      {u"我想去（北京）。", SlotScript::Chinese, u"我想去<>。", u"北京", true},
      {u"Wǒ xiǎng qù （Běijīng）.", SlotScript::Pinyin, u"Wǒ xiǎng qù <>.", u"Běijīng", true},
      {u"<>です", SlotScript::Japanese, u"<>です", u"", true},
      {u"a>b<c", SlotScript::Japanese, u"a>b<c", u"", false},          // ">" before "<": no slot
      {u"こんにちは", SlotScript::Japanese, u"こんにちは", u"", false},
      {u"（北京）", SlotScript::Japanese, u"（北京）", u"", false},     // not a Japanese slot
      // A translated filling with brackets of its own comes back whole.
      {u"到（（东京）站）", SlotScript::Chinese, u"到<>", u"（东京）站", true},
      {u"到（东京））", SlotScript::Chinese, u"到<>", u"东京）", true},
  };
  for (const Case& c : cases) {
    ExtractedSlot slot = ExtractSlot(c.text, c.script);
    EXPECT_EQ(slot.text, c.stored);
    EXPECT_EQ(slot.defaultText, c.defaultText);
    EXPECT_EQ(slot.hasSlot, c.hasSlot);
  }
}

// A leading blank or sign is accepted, reading stops at the first character that is no digit, and
// text without digits gives 0. Values beyond 32 bits are clamped to the nearest limit instead of
// wrapping.
TEST(DecimalFields, ReadAsTheRuntimeDoes) {
  EXPECT_EQ(ParseDecimal(u"-1"), -1);
  EXPECT_EQ(ParseDecimal(u" 42x"), 42);
  EXPECT_EQ(ParseDecimal(u"abc"), 0);
  EXPECT_EQ(ParseDecimal(u"+7"), 7);
  EXPECT_EQ(ParseDecimal(u"99999999999999"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
  // literal would give a wider type.
  EXPECT_EQ(ParseDecimal(u"-99999999999999"), -2147483647 - 1);
}

TEST(PhraseFile, ReadsFieldsCategoriesAndAlternatives) {
  // Counting from 0, fields 0 to 3 are the category levels, 4 to 6 the Japanese, Chinese and
  // pinyin texts, 7 the favourite position, 8 the frequent mark and 9 the proper noun id. From
  // field 10 on, alternatives follow in threes.
  const std::u16string text = File({
      Line({u"1空港", u"・入国", u"", u"", u"<北京>に行きます", u"我去（北京）", u"Wǒ qù （Běijīng）", u"2", u"1",
            u"", u"上海", u"上海", u"Shànghǎi"}),
      Line({u"1空港", u"・入国", u"", u"", u"はい", u"是", u"Shì", u"-1", u"-1", u"-1"}),
      Line({u"2ホテル", u"", u"・受付", u"", u"いいえ", u"不是", u"Bú shì", u"-1", u"-1", u"3"}),
  });
  ParsedFile<PhraseRecord> file = ParsePhraseFile(text);
  ASSERT_EQ(file.records.size(), 3u);
  EXPECT_TRUE(file.stop.Complete());
  // The first two lines agree in all four levels and share category 0; the third adds the other
  // one.
  ASSERT_EQ(file.categories.size(), 2u);
  EXPECT_EQ(file.categories[1].levels[2], u"・受付");  // an empty level 2 keeps level 3 in place

  const PhraseRecord& first = file.records[0];
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.japanese, u"<>に行きます");
  EXPECT_EQ(first.chinese, u"我去<>");
  EXPECT_EQ(first.favouritePosition, 2);
  EXPECT_EQ(first.frequentMark, 1);
  EXPECT_EQ(first.properNounId, -1);  // empty field 9
  ASSERT_EQ(first.alternatives.size(), 2u);
  EXPECT_EQ(first.alternatives[0], (Alternative{u"北京", u"北京", u"Běijīng"}));
  EXPECT_EQ(first.alternatives[1], (Alternative{u"上海", u"上海", u"Shànghǎi"}));
  EXPECT_EQ(file.records[1].category, 0u);
  EXPECT_EQ(file.records[2].category, 1u);
  EXPECT_EQ(file.records[2].properNounId, 3);
}

TEST(PhraseFile, PlaceholderSlotKeepsTheListsInStepAndSavesBack) {
  const std::u16string line = Line({u"1a", u"", u"", u"", u"私は<（ユーザー名）>です", u"我叫（）", u"Wǒ jiào （）",
                                    u"-1", u"-1", u"-1"});
  ParsedFile<PhraseRecord> file = ParsePhraseFile(File({line}));
  ASSERT_EQ(file.records.size(), 1u);
  const PhraseRecord& phrase = file.records[0];
  ASSERT_EQ(phrase.alternatives.size(), 1u);
  // The Japanese filling keeps its full-width brackets, since angle brackets mark a Japanese slot.
  // The Chinese and pinyin slots are empty, so a marker stands in for them and the alternative
  // still has three texts; saving turns the marker back into empty brackets.
  EXPECT_EQ(phrase.alternatives[0], (Alternative{u"（ユーザー名）", u"（SKIP）", u"（SKIP）"}));
  EXPECT_EQ(FormatPhraseLine(phrase, file.categories[0], -1), line);
}

TEST(PhraseFile, EmptySlotAddsNoAlternativeAndSavesAsItWas) {
  const std::u16string line = Line({u"1a", u"", u"", u"", u"<>をください", u"请给我（）", u"Qǐng gěi wǒ （）",
                                    u"-1", u"-1", u"-1"});
  ParsedFile<PhraseRecord> file = ParsePhraseFile(File({line}));
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_TRUE(file.records[0].alternatives.empty());
  EXPECT_EQ(FormatPhraseLine(file.records[0], file.categories[0], -1), line);
}

TEST(PhraseFile, EmptyAlternativeFieldKeepsItsPlace) {
  const std::u16string line = Line({u"1a", u"", u"", u"", u"<水>をください", u"请给我（水）", u"Qǐng gěi wǒ （shuǐ）",
                                    u"-1", u"-1", u"-1", u"お茶", u"", u"chá", u"コーラ", u"可乐", u"kělè"});
  ParsedFile<PhraseRecord> file = ParsePhraseFile(File({line}));
  const PhraseRecord& phrase = file.records.at(0);
  ASSERT_EQ(phrase.alternatives.size(), 3u);
  // The blank Chinese field must stay as an empty text: were it skipped, chá would move into the
  // Chinese column and コーラ into the pinyin.
  EXPECT_EQ(phrase.alternatives[1], (Alternative{u"お茶", u"", u"chá"}));
  EXPECT_EQ(phrase.alternatives[2], (Alternative{u"コーラ", u"可乐", u"kělè"}));
  EXPECT_EQ(FormatPhraseLine(phrase, file.categories[0], -1), line);
}

TEST(PhraseFile, TypedTextWithBracketsSurvivesASaveAndLoad) {
  PhraseRecord phrase;
  phrase.japanese = u"<>までお願いします";
  phrase.chinese = u"请到<>";
  phrase.pinyin = u"Qǐng dào <>";
  // The first alternative is saved in the slots, giving 请到（（东京）站）, which loads correctly only if
  // the outermost brackets are matched. The second is saved in fields of its own, marker texts
  // included.
  phrase.alternatives = {{u"D_（東京）駅", u"（东京）站", u"（Dōngjīng） zhàn"},
                         {u"（駅名）", u"（SKIP）", u"（SKIP）"}};
  PhraseCategory category{{u"1a", u"", u"", u""}};
  ParsedFile<PhraseRecord> file = ParsePhraseFile(FormatPhraseLine(phrase, category, -1) + u"--END--");
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0].alternatives, phrase.alternatives);
  EXPECT_EQ(file.records[0].chinese, phrase.chinese);
}

TEST(PhraseFile, SeparatorsAndBracketsInTextsNeverBreakTheLine) {
  PhraseRecord phrase;
  phrase.japanese = u"<>です";
  phrase.chinese = u"是<>";
  phrase.pinyin = u"Shì <>";
  // A tab would start a new field, a line feed a new line, and angle brackets could pass for a
  // slot, so saving replaces them with a space or full-width forms. The carriage return stays.
  phrase.alternatives = {{u"D_a\tb<c>", u"一\r\n二", u"yī\nèr"}};
  std::u16string line = FormatPhraseLine(phrase, PhraseCategory{{u"1a", u"", u"", u""}}, -1);
  ParsedFile<PhraseRecord> file = ParsePhraseFile(line + u"--END--");
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_TRUE(file.stop.Complete());
  EXPECT_EQ(file.records[0].alternatives[0], (Alternative{u"D_a b＜c＞", u"一\r 二", u"yī èr"}));
  EXPECT_EQ(file.records[0].japanese, u"<>です");
}

TEST(PhraseFile, LineWithEmptyJapaneseIsSkipped) {
  ParsedFile<PhraseRecord> file = ParsePhraseFile(File({
      Line({u"1a", u"", u"", u"", u"", u"你好", u"Nǐ hǎo", u"-1", u"-1", u"-1"}),
      Line({u"1a", u"", u"", u"", u"はい", u"是", u"Shì", u"-1", u"-1", u"-1"}),
  }));
  ASSERT_EQ(file.records.size(), 1u);
  // Ids follow the position of the line, not of the record: the skipped first line uses up 1.
  EXPECT_EQ(file.records[0].id, 2);
  EXPECT_EQ(file.records[0].japanese, u"はい");
  EXPECT_EQ(file.categories.size(), 1u);
}

TEST(PhraseFile, ShortLineEndsTheReadingAndIsNoticed) {
  const std::u16string good = Line({u"1a", u"", u"", u"", u"はい", u"是", u"Shì", u"-1", u"-1", u"-1"});
  struct Case {
    std::u16string text;
    std::size_t records;
    bool lost;
    bool marker;
  };
  // The end marker counts only as the last characters of the text, and is found there even if
  // reading stopped earlier, as in the first case. A line feed after it is enough to make it
  // missing, although both records are read and no line is lost.
  const Case cases[] = {
      {good + u"123456789\n" + good + u"--END--", 1, true, true},   // 9 characters mid-file
      {good + good, 2, false, false},                               // no end marker
      {good + good + u"--END--\n", 2, false, false},                // marker followed by LF
      {good + u"\n" + u"--END--", 1, false, true},                  // a blank line loses nothing
      {good + good + u"--END--", 2, false, true},
  };
  for (const Case& c : cases) {
    ParsedFile<PhraseRecord> file = ParsePhraseFile(c.text);
    EXPECT_EQ(file.records.size(), c.records);
    EXPECT_EQ(file.stop.lostLines, c.lost);
    EXPECT_EQ(file.stop.endMarker, c.marker);
  }
}

TEST(DishAndProperNounFiles, TakeTheColumnOfTheScript) {
  // Counting from 0, dish lines hold the Japanese name in column 3, the simplified one in 4, the
  // traditional one in 5 and the picture in 8. Proper noun lines have one more column in front, so
  // their Chinese names are in 5 and 6.
  const std::u16string dishes = Line({u"中華", u"四川", u"", u"麻婆豆腐", u"麻婆豆腐", u"麻婆豆腐", u"mápó dòufu",
                                      u"辛い豆腐", u"Cu_mapo.gif"}) +
                                Line({u"中華", u"四川", u"", u"", u"x", u"x", u"x", u"x", u"x"}) +
                                Line({u"中華", u"広東", u"", u"焼売", u"烧卖", u"燒賣", u"shāomài", u"蒸し物", u""});
  ParsedFile<DishRecord> simplified = ParseDishFile(dishes, false);
  ParsedFile<DishRecord> traditional = ParseDishFile(dishes, true);
  // The middle line has no Japanese name and gives no record, yet it uses up id 2, so 焼売 gets 3.
  ASSERT_EQ(simplified.records.size(), 2u);
  EXPECT_EQ(simplified.records[1].chinese, u"烧卖");
  EXPECT_EQ(traditional.records[1].chinese, u"燒賣");
  EXPECT_EQ(simplified.records[1].id, 3);
  EXPECT_EQ(simplified.records[0].picture, u"Cu_mapo.gif");
  EXPECT_EQ(simplified.categories.size(), 2u);

  const std::u16string nouns = Line({u"都市名", u"華北", u"", u"", u"北京", u"北京", u"北京", u"Běijīng"}) +
                               Line({u"都市名", u"華南", u"", u"", u"広州", u"广州", u"廣州", u"Guǎngzhōu"});
  ParsedFile<ProperNounEntry> simplifiedNouns = ParseProperNounFile(nouns, false);
  ParsedFile<ProperNounEntry> traditionalNouns = ParseProperNounFile(nouns, true);
  ASSERT_EQ(traditionalNouns.records.size(), 2u);
  EXPECT_EQ(simplifiedNouns.records[1].chinese, u"广州");
  EXPECT_EQ(traditionalNouns.records[1].chinese, u"廣州");
  EXPECT_EQ(traditionalNouns.records[1].pinyin, u"Guǎngzhōu");
}

TEST(SearchHistory, RoundTripsAndStopsAtAnEmptyLine) {
  EXPECT_EQ(ParseSearchHistory(u"駅\nホテル\n\n切符\n"), (std::vector<std::u16string>{u"駅", u"ホテル"}));
  const std::vector<std::u16string> entries{u"駅 切符", u"ホテル"};
  EXPECT_EQ(FormatSearchHistory(entries), u"駅 切符\nホテル\n");
  EXPECT_EQ(ParseSearchHistory(FormatSearchHistory(entries)), entries);
}

TEST(Memo, TakesThreeLinesAndStopsAtAShortOne) {
  auto memo = ParseMemo(u"\uFEFFここに書いてください\n请写在这里\nQǐng xiě zài zhèlǐ\nmore\n");
  EXPECT_EQ(memo[0], u"\uFEFFここに書いてください");
  EXPECT_EQ(memo[2], u"Qǐng xiě zài zhèlǐ");
  auto twoLines = ParseMemo(u"\uFEFFはい\n是\n");
  EXPECT_EQ(twoLines[1], u"");  // "是" is shorter than 2 characters
  // The mark alone is one character, below the minimum of two, so reading ends before 是的 is
  // reached.
  auto onlyMark = ParseMemo(u"\uFEFF\n是的\nShì de\n");
  EXPECT_EQ(onlyMark[1], u"");
  auto longLine = ParseMemo(std::u16string(300, u'あ') + u"\n");
  EXPECT_EQ(longLine[0].size(), 199u);
}

TEST(Utf16Le, EncodesAndDecodes) {
  // 中 is U+4E2D, stored low byte first as 2D 4E. The length is passed because the zero byte after
  // "A" would otherwise end the string.
  EXPECT_EQ(EncodeUtf16Le(u"A中"), std::string("A\0\x2d\x4e", 4));
  DecodedText odd = DecodeUtf16Le(std::string("A\0B", 3));
  EXPECT_TRUE(odd.oddByte);
  EXPECT_EQ(odd.text, u"A");
}

}  // namespace
}  // namespace karavel::phrasebook

#include "pinyin_sources.h"

#include "karavel/engine/table_file.h"
#include "karavel/platform/testing/scoped_device.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace karavel::pinyin::tools {
namespace {

// The tables are loaded on the first call and shared by the tests after it; the program's res
// folder must have been built by then.
const engine::GbUnicodeTables& Tables() {
  static const engine::GbUnicodeTables tables = [] {
    engine::GbUnicodeTables t;
    engine::LoadGbUnicodeTables(platform::testing::BuiltProgramFolder() / "res", t);
    return t;
  }();
  return tables;
}

TEST(PinyinSourcesTest, TurnsToneMarksIntoToneDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"zhōng", "Zhong1"}, {"guó", "Guo2"}, {"lǜ", "Lv4"}, {"nü", "Nv0"},
      {"a", "A0"},         {"ń", "N2"},     {"ěr", "Er3"}};
  // "none" differs from the expected readings, so a refused syllable shows up as a mismatch.
  for (const auto& [marked, reading] : cases) {
    EXPECT_EQ(ToneNumberReading(marked).value_or("none"), reading) << marked;
  }
  // In turn: no letter at all, a digit, two marks on one letter, and capitals.
  for (const char* bad : {"", "zhong1", "ā́", "ZHŌNG"}) {
    EXPECT_FALSE(ToneNumberReading(bad).has_value()) << bad;
  }
}

TEST(PinyinSourcesTest, ChecksTheReadingSyntax) {
  for (const char* good : {"Zhong1Guo2", "Xing2/Hang2", "A0", "Lv4", "Yi1Dian3r", "Zhe4r/Zhe4Er0"}) {
    EXPECT_TRUE(IsReadingSyntax(good)) << good;
  }
  // After the erhua r a new syllable must start, which is why "Dian3rr" and "Dian3r2" fail; "r"
  // alone has no capital or tone digit before it.
  for (const char* bad : {"", "zhong1", "Zhong", "Zhong1/", "Zhong1 Guo2", "Zhong5", "r", "Dian3rr", "Dian3r2"}) {
    EXPECT_FALSE(IsReadingSyntax(bad)) << bad;
  }
}

TEST(PinyinSourcesTest, TakesTheGb2312HanziOfUnihanInCodeOrder) {
  std::istringstream unihan(
      "# comment\n"
      "U+4E2D\tkMandarin\tzhōng\n"
      "U+4E2D\tkHanyuPinlu\tzhōng(4875) zhòng(66)\n"
      "U+5730\tkMandarin\tde dì\n"
      "U+570B\tkMandarin\tguó\n"          // traditional: not in GB2312
      "U+20000\tkMandarin\thē\n"          // outside the BMP
      "U+554A\tkMandarin\ta\n");
  // The input has 中 before 地 and 啊, so the order checked below comes from sorting by code. The
  // kHanyuPinlu line has the wrong property name and adds nothing.
  SourceResult result = ReadUnihanReadings(unihan, Tables());
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.words.size(), 3u);
  // In GB2312 order: 啊 B0A1, 地 B5D8, 中 D6D0; the mainland reading is the first one.
  EXPECT_EQ(result.words[0].reading, "A0");
  EXPECT_EQ(result.words[0].text, engine::Utf8ToQx(Tables(), "啊"));
  // 地 has "de dì", and its first value gives De0, not Di4.
  EXPECT_EQ(result.words[1].reading, "De0");
  EXPECT_EQ(result.words[2].reading, "Zhong1");
}

TEST(PinyinSourcesTest, UnihanWithoutTheFirstHanziIsAnError) {
  // 中 is a valid hanzi, but it is not B0A1, so the list is refused although it has a word.
  std::istringstream unihan("U+4E2D\tkMandarin\tzhōng\n");
  EXPECT_NE(ReadUnihanReadings(unihan, Tables()).error, "");
}

TEST(PinyinSourcesTest, AFaultyWordListLineStopsWithItsNumber) {
  // A comment, a blank line and a CR before the line break must all pass; had the CR stayed,
  // "Hang2" would end in a character the syntax refuses.
  std::istringstream good("# words\n中国\tZhong1Guo2\n\n银行\tYin2Hang2\r\n");
  SourceResult result = ReadWordList(good, Tables());
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.words.size(), 2u);
  EXPECT_EQ(result.words[1].reading, "Yin2Hang2");
  // A space in place of the tab, one syllable for two characters, a traditional character, Latin
  // letters, and a reading without capitals. 中國 and ab pass the syntax check and are stopped by
  // the check of their characters.
  for (const char* bad : {"中国 Zhong1Guo2\n", "中国\tZhong1\n", "中國\tZhong1Guo2\n",
                          "ab\tA1B1\n", "中国\tzhong1guo2\n"}) {
    std::istringstream in(std::string("# first\n") + bad);
    EXPECT_EQ(ReadWordList(in, Tables()).error.rfind("line 2:", 0), 0u) << bad;
  }
}

TEST(PinyinSourcesTest, AnErhuaRIsTheSyllableOfIts儿) {
  std::istringstream in("一点儿\tYi1Dian3r\n这儿\tZhe4r\n");
  SourceResult result = ReadWordList(in, Tables());
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.words.size(), 2u);
  EXPECT_EQ(result.words[0].reading, "Yi1Dian3r");
  // Without the r there are two syllables for three characters.
  std::istringstream missing("一点儿\tYi1Dian3\n");
  EXPECT_NE(ReadWordList(missing, Tables()).error, "");
}

// Each context becomes a word: its neighbours read as the known words read them (the longest
// known word first), the character with the rule's reading.
TEST(PinyinSourcesTest, ContextRulesBecomeWordsReadByTheirNeighbours) {
  auto qx = [](const char* utf8) { return engine::Utf8ToQx(Tables(), utf8); };
  // 行 alone is Xing2 but 银行 is Yin2Hang2, so the result tells whether the longer word was tried
  // first. 地 and 得 have readings here that differ from those of their rules.
  const std::map<std::string, std::string> known = {
      {qx("慢"), "Man4"}, {qx("地"), "Di4"},         {qx("得"), "De0"},  {qx("走"), "Zou3"},
      {qx("还"), "Hai2"}, {qx("银"), "Yin2"},        {qx("行"), "Xing2"}, {qx("银行"), "Yin2Hang2"},
      {qx("跑"), "Pao3"}, {qx("跑得"), "Pao3De0"},   {qx("钱"), "Qian2"}, {qx("长"), "Chang2/Zhang3"}};
  std::istringstream in(
      "# comment\n"
      "地\tDe0\t慢慢~\n"
      "得\tDei3\t~走 跑~\n"        // 跑得 is known already: left as it is
      "还\tHuan2\t~银行钱 ~长\n");  // 银行 read as a word; the first of two readings
  SourceResult result = ExpandContextRules(in, Tables(), known);
  EXPECT_EQ(result.error, "");
  // Five contexts give four words, because 跑得 is already known. 慢慢地 ends in the rule's De0, not in
  // the known Di4.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {qx("慢慢地"), "Man4Man4De0"}, {qx("得走"), "Dei3Zou3"}, {qx("还银行钱"), "Huan2Yin2Hang2Qian2"},
      {qx("还长"), "Huan2Chang2"}};
  ASSERT_EQ(result.words.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.words[i].text, expected[i].first) << i;
    EXPECT_EQ(result.words[i].reading, expected[i].second) << i;
  }
}

TEST(PinyinSourcesTest, AFaultyContextRuleStopsWithItsNumber) {
  // Only 走 has a reading, so the context with 跑 fails for want of one.
  const std::map<std::string, std::string> known = {{engine::Utf8ToQx(Tables(), "走"), "Zou3"}};
  // The faults are, in turn: no "~", two of them, no neighbour, a reading of two syllables, two
  // characters, a reading without its capital, no contexts, an unknown neighbour, Latin letters,
  // and a word that is too long.
  for (const char* bad : {"得\tDei3\t走\n", "得\tDei3\t~走~\n", "得\tDei3\t~\n", "得\tDei3Zou3\t~走\n",
                          "得走\tDei3\t~走\n", "得\tdei3\t~走\n", "得\tDei3\n", "得\tDei3\t~跑\n",
                          "得\tDei3\t~Go\n", "得\tDei3\t~走走走走走走走走走走走走走走走走走走走\n"}) {
    std::istringstream in(std::string("# first\n") + bad);
    EXPECT_EQ(ExpandContextRules(in, Tables(), known).error.rfind("line 2:", 0), 0u) << bad;
  }
}

TEST(PinyinSourcesTest, WordListColumnsForTheSpeechLexicon) {
  // The third line leaves the weight column empty but fills the categories, so its weight must
  // stay -1 while "l" is still read as the fourth column.
  std::istringstream in("火车|站\tHuo3Che1Zhan4\t12\tn\n纸|老虎\tZhi3Lao3Hu3\n你好\tNi3Hao3\t\tl\n");
  WordListResult entries = ReadWordListEntries(in);
  EXPECT_EQ(entries.error, "");
  ASSERT_EQ(entries.entries.size(), 3u);
  EXPECT_EQ(entries.entries[0].word, "火车站");
  EXPECT_EQ(entries.entries[0].boundaries, std::vector<std::size_t>{2});
  EXPECT_EQ(entries.entries[0].weight, 12);
  EXPECT_EQ(entries.entries[0].categories, "n");
  EXPECT_EQ(entries.entries[1].boundaries, std::vector<std::size_t>{1});
  EXPECT_EQ(entries.entries[1].weight, -1);
  EXPECT_EQ(entries.entries[2].weight, -1);
  EXPECT_EQ(entries.entries[2].categories, "l");

  std::istringstream again("火车|站\tHuo3Che1Zhan4\t12\tn\n");
  SourceResult words = ReadWordList(again, Tables());  // the pinyin dictionaries see the plain word
  ASSERT_EQ(words.words.size(), 1u);
  EXPECT_EQ(words.words[0].text, engine::Utf8ToQx(Tables(), "火车站"));

  // A boundary at the end, at the start and doubled, then a weight that is no number, one above
  // 255, and a fifth column.
  for (const char* bad : {"火车|\tHuo3Che1\n", "|火车\tHuo3Che1\n", "火||车\tHuo3Che1\n",
                          "火车\tHuo3Che1\tx\n", "火车\tHuo3Che1\t256\n", "火车\tHuo3Che1\t1\tn\textra\n"}) {
    std::istringstream line(std::string("# first\n") + bad);
    EXPECT_EQ(ReadWordListEntries(line).error.rfind("line 2:", 0), 0u) << bad;
  }
}

}  // namespace
}  // namespace karavel::pinyin::tools

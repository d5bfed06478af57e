#include "pinyin_sources.h"

#include "karavel/engine/table_file.h"
#include "karavel/platform/testing/scoped_device.h"

#include <gtest/gtest.h>

#include <sstream>

namespace karavel::pinyin::tools {
namespace {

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
  for (const auto& [marked, reading] : cases) {
    EXPECT_EQ(ToneNumberReading(marked).value_or("none"), reading) << marked;
  }
  for (const char* bad : {"", "zhong1", "ā́", "ZHŌNG"}) {
    EXPECT_FALSE(ToneNumberReading(bad).has_value()) << bad;
  }
}

TEST(PinyinSourcesTest, ChecksTheReadingSyntax) {
  for (const char* good : {"Zhong1Guo2", "Xing2/Hang2", "A0", "Lv4"}) {
    EXPECT_TRUE(IsReadingSyntax(good)) << good;
  }
  for (const char* bad : {"", "zhong1", "Zhong", "Zhong1/", "Zhong1 Guo2", "Zhong5"}) {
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
  SourceResult result = ReadUnihanReadings(unihan, Tables());
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.words.size(), 3u);
  // In GB2312 order: 啊 B0A1, 地 B5D8, 中 D6D0; the mainland reading is the first one.
  EXPECT_EQ(result.words[0].reading, "A0");
  EXPECT_EQ(result.words[0].text, engine::Utf8ToQx(Tables(), "啊"));
  EXPECT_EQ(result.words[1].reading, "De0");
  EXPECT_EQ(result.words[2].reading, "Zhong1");
}

TEST(PinyinSourcesTest, UnihanWithoutTheFirstHanziIsAnError) {
  std::istringstream unihan("U+4E2D\tkMandarin\tzhōng\n");
  EXPECT_NE(ReadUnihanReadings(unihan, Tables()).error, "");
}

TEST(PinyinSourcesTest, AFaultyWordListLineStopsWithItsNumber) {
  std::istringstream good("# words\n中国\tZhong1Guo2\n\n银行\tYin2Hang2\r\n");
  SourceResult result = ReadWordList(good, Tables());
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.words.size(), 2u);
  EXPECT_EQ(result.words[1].reading, "Yin2Hang2");
  for (const char* bad : {"中国 Zhong1Guo2\n", "中国\tZhong1\n", "中國\tZhong1Guo2\n",
                          "ab\tA1B1\n", "中国\tzhong1guo2\n"}) {
    std::istringstream in(std::string("# first\n") + bad);
    EXPECT_EQ(ReadWordList(in, Tables()).error.rfind("line 2:", 0), 0u) << bad;
  }
}

TEST(PinyinSourcesTest, WordListColumnsForTheSpeechLexicon) {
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

  for (const char* bad : {"火车|\tHuo3Che1\n", "|火车\tHuo3Che1\n", "火||车\tHuo3Che1\n",
                          "火车\tHuo3Che1\tx\n", "火车\tHuo3Che1\t256\n", "火车\tHuo3Che1\t1\tn\textra\n"}) {
    std::istringstream line(std::string("# first\n") + bad);
    EXPECT_EQ(ReadWordListEntries(line).error.rfind("line 2:", 0), 0u) << bad;
  }
}

}  // namespace
}  // namespace karavel::pinyin::tools

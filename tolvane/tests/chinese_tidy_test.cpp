#include "karavel/tolvane/chinese_tidy.h"

#include <gtest/gtest.h>

#include <string>

namespace karavel::tolvane {
namespace {

bool HasKana(const std::u16string& text) {
  for (char16_t c : text) {
    if ((c >= 0x3041 && c <= 0x30FA) || c == 0x30FC) return true;
  }
  return false;
}

bool AllHan(const std::u16string& text) {
  for (char16_t c : text) {
    if (c < 0x4E00 || c > 0x9FFF) return false;
  }
  return !text.empty();
}

TEST(ChineseTidyTest, LinesWithoutJapaneseOrAsciiMarksStayAsTheyAre) {
  for (const std::u16string line : {u"我在车站等朋友。", u"1.5公里。", u"3,500日元", u"WiFi的密码是abc123。", u"你好吗？", u""}) {
    EXPECT_EQ(TidyChineseLine(line), line);
  }
}

TEST(ChineseTidyTest, AsciiMarksBesideChineseBecomeChineseAndMerge) {
  struct Row {
    std::u16string_view in, out;
  } rows[] = {
      {u"每天很忙,可是很开心。", u"每天很忙，可是很开心。"},
      {u"每天很忙,，很开心。", u"每天很忙，很开心。"},  // the comma of 、 after it merges
      {u"很好,", u"很好，"},
      {u"去了.", u"去了。"},
      {u"真的吗,？", u"真的吗？"},
      {u"去USB,", u"去USB,"},  // a Latin word beside it: not Chinese punctuation
  };
  for (const Row& row : rows) EXPECT_EQ(TidyChineseLine(row.in), row.out) << static_cast<int>(row.in.size());
}

TEST(ChineseTidyTest, LeftoverHiraganaIsLeftOut) {
  EXPECT_EQ(TidyChineseLine(u"伞，拿る？"), u"伞，拿？");
  EXPECT_EQ(TidyChineseLine(u"为什么是学习ん汉语？"), u"为什么是学习汉语？");
}

TEST(ChineseTidyTest, KatakanaIsSpelledInChineseLetters) {
  EXPECT_EQ(TidyChineseLine(u"アイウエオ"), u"阿伊乌埃奥");
  EXPECT_EQ(TidyChineseLine(u"三ヶ月"), u"三个月");
  // One character a syllable; the long mark (also as the dash the code tables make of it) and the
  // small ッ are not written; ン closes the syllable before it.
  const std::u16string super = TidyChineseLine(u"スーパー");
  EXPECT_TRUE(AllHan(super));
  EXPECT_EQ(super.size(), 2u);
  EXPECT_EQ(TidyChineseLine(u"ス—パ—"), super);
  EXPECT_EQ(TidyChineseLine(u"ケット").size(), 2u);
  EXPECT_EQ(TidyChineseLine(u"ジョンソン").size(), 2u);
  EXPECT_EQ(TidyChineseLine(u"マイケル・ジョンソン先生").substr(4, 1), u"·");
}

TEST(ChineseTidyTest, NoKatakanaLetterSurvives) {
  for (char16_t c = 0x30A1; c <= 0x30FA; ++c) {
    for (char16_t next : {u'ン', u'ャ', u'ー', u'ッ', u'ァ'}) {
      const std::u16string out = TidyChineseLine(std::u16string{u'去', c, next, u'。'});
      EXPECT_FALSE(HasKana(out)) << static_cast<int>(c);
    }
  }
}

}  // namespace
}  // namespace karavel::tolvane

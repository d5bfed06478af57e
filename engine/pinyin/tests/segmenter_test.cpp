/*
 * Checks how the Segmenter cuts QX text into typed segments: one pass from the front, one from the
 * back, and a merge that picks between them. Each dictionary test first calls Use with a few words
 * chosen so that the passes agree, differ in number or tie. The merged list is then compared as
 * one string made by Show. The remaining tests cover the word lists, the types of single-byte
 * text, separators inside numbers and the limit on segments.
 */
#include "karavel/engine/pinyin/segmenter.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/pinyin/segmentation_words.h"
#include "pinyin_fixture.h"

namespace karavel::pinyin {
namespace {

using testing::GbTables;
using testing::Qx;
using testing::TempFolder;
using testing::Utf8;

// Segments written as UTF-8 texts joined by "|", with the type letter before every segment
// that is not a word ('4').
std::string Show(const SegmentList& list) {
  std::string shown;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (i > 0) shown += "|";
    // A hanzi that is in no dictionary has the word type too, so it shows without a letter. Only
    // its value of 0 tells it from a real word.
    if (list[i].type != kWordSegment) shown += list[i].type;
    shown += Utf8(list[i].text);
  }
  return shown;
}

class SegmenterTest : public ::testing::Test {
 protected:
  void Use(const std::vector<std::pair<std::string, std::string>>& words) {
    // 啊 takes value 0, so the words under test get other values and 0 can only mean that no word
    // was found.
    std::vector<std::pair<std::string, std::string>> all = {{"啊", "A0"}};
    all.insert(all.end(), words.begin(), words.end());
    testing::WriteDictionaries(folder_.Path(), all);
    // Use may be called several times in one test. The segmenter was built on these same
    // dictionaries before they were opened and sees the new words after each open.
    ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  }
  std::string Segment(std::string_view utf8) {
    SegmentList merged;
    EXPECT_TRUE(segmenter_.SegmentText(Qx(utf8), merged));
    return Show(merged);
  }
  TempFolder folder_;
  PinyinDictionaries dictionaries_;
  SegmentationWords words_ = MakeSegmentationWords(GbTables());
  Segmenter segmenter_{words_, dictionaries_.Forward(), dictionaries_.Backward()};
};

TEST_F(SegmenterTest, TheWordListsAreWholeCharacters) {
  for (const std::string* list : {&words_.runPunctuation, &words_.wordPunctuation,
                                  &words_.oneCharFirst, &words_.oneCharSecond}) {
    for (std::string_view c : SplitChars(*list)) {
      // The lists are split into characters, and each must be two bytes or one of the listed ASCII
      // marks. A stray single byte means that a character was lost in the conversion to QX.
      EXPECT_TRUE(c.size() == 2 || std::string_view("|,;!:?(){}[]<>").find(c) != std::string::npos)
          << "a character GB2312 lacks in " << Utf8(*list);
      EXPECT_NE(c, "\x81\xAC") << "a character GB2312 lacks in " << Utf8(*list);
    }
  }
  EXPECT_TRUE(InBarSet(words_.oneCharFirst, Qx("的")));
  // An entry must match as a whole; beginning with a listed character is not enough.
  EXPECT_FALSE(InBarSet(words_.oneCharFirst, Qx("的了")));
}

TEST_F(SegmenterTest, CharactersWithoutWordsStandAlone) {
  Use({{"中国", "Zhong1Guo2"}});
  SegmentList merged;
  ASSERT_TRUE(segmenter_.SegmentText(Qx("这是"), merged));
  ASSERT_EQ(merged.Count(), 2u);
  EXPECT_EQ(merged[0].value, 0);
  EXPECT_EQ(merged[1].value, 0);
  EXPECT_EQ(Show(merged), "这|是");
}

TEST_F(SegmenterTest, AgreeingPassesGiveTheForwardSegments) {
  Use({{"我们", "Wo3Men0"}, {"中国", "Zhong1Guo2"}, {"去", "Qu4"}});
  SegmentList forward;
  SegmentList merged;
  ASSERT_TRUE(segmenter_.SegmentForward(Qx("我们去中国"), forward));
  ASSERT_TRUE(segmenter_.SegmentText(Qx("我们去中国"), merged));
  EXPECT_EQ(Show(merged), Show(forward));
  EXPECT_EQ(Show(merged), "我们|去|中国");
}

TEST_F(SegmenterTest, TheSideWithFewerWordsWins) {
  Use({{"北京大学", "Bei3Jing1Da4Xue2"}, {"学生", "Xue2Sheng0"}, {"京大", "Jing1Da4"}});
  SegmentList backward;
  ASSERT_TRUE(segmenter_.SegmentBackward(Qx("北京大学生"), backward));
  // The backward pass finds 学生, then 京大, then 北, but lists them in text order. That makes three
  // segments against the forward pass's two, 北京大学 and 生, so the forward side wins.
  EXPECT_EQ(Show(backward), "北|京大|学生");
  EXPECT_EQ(Segment("北京大学生"), "北京大学|生");
}

struct TieCase {
  const char* text;
  std::vector<std::pair<std::string, std::string>> words;
  const char* segments;
};

TEST_F(SegmenterTest, TiesAreSettledByTheFixedRules) {
  // In each case both passes give the same number of segments. For 研究生命 forward gives 研究生|命 and
  // backward 研究|生命. In the last case forward gives 学生|的书|包 and backward 学|生的|书包; the result is
  // neither of them but a new cut.
  const TieCase cases[] = {
      // Four characters, two words each side, the forward pair not two and two: backward.
      {"研究生命", {{"研究", "Yan2Jiu1"}, {"研究生", "Yan2Jiu1Sheng1"}, {"生命", "Sheng1Ming4"}},
       "研究|生命"},
      // A listed three-character word first: forward.
      {"出租车站", {{"出租车", "Chu1Zu1Che1"}, {"出租", "Chu1Zu1"}, {"车站", "Che1Zhan4"}},
       "出租车|站"},
      // A span text the reading check keeps forward.
      {"马上来", {{"马上", "Ma3Shang4"}, {"上来", "Shang4Lai2"}}, "马上|来"},
      // A backward pair of TieRuleB.
      {"和服装", {{"和服", "He2Fu2"}, {"服装", "Fu2Zhuang1"}}, "和|服装"},
      // A forward first word of TieRuleA.
      {"大家里", {{"大家", "Da4Jia1"}, {"家里", "Jia1Li3"}}, "大家|里"},
      // The last character of the backward word usually stands alone: forward.
      {"今天上", {{"今天", "Jin1Tian1"}, {"天上", "Tian1Shang4"}}, "今天|上"},
      // Nothing decides: backward.
      {"他说明", {{"他说", "Ta1Shuo1"}, {"说明", "Shuo1Ming2"}}, "他|说明"},
      // Five characters, three words each side, re-cut as two, one and two.
      {"学生的书包",
       {{"学生", "Xue2Sheng0"}, {"生的", "Sheng1De0"}, {"的书", "De0Shu1"}, {"书包", "Shu1Bao1"},
        {"的", "De0"}},
       "学生|的|书包"},
  };
  for (const TieCase& c : cases) {
    // Replaces the words of the case before, which could otherwise change the cuts and break the
    // tie.
    Use(c.words);
    EXPECT_EQ(Segment(c.text), c.segments) << c.text;
  }
}

TEST_F(SegmenterTest, TheReCutWordsCarryTheirValues) {
  Use({{"学生", "Xue2Sheng0"}, {"生的", "Sheng1De0"}, {"的书", "De0Shu1"}, {"书包", "Shu1Bao1"},
       {"的", "De0"}});
  SegmentList merged;
  ASSERT_TRUE(segmenter_.SegmentText(Qx("学生的书包"), merged));
  ASSERT_EQ(merged.Count(), 3u);
  // Neither pass has 的 as a segment here, so its value must be looked up when the text is re-cut.
  // Without that the word would lose its reading.
  EXPECT_EQ(merged[1].value, dictionaries_.Forward().LongestWordMatch(Qx("的")).value);
  EXPECT_NE(merged[1].value, 0);
}

TEST_F(SegmenterTest, SingleByteRunsAndPunctuationGetTheirTypes) {
  Use({{"中国", "Zhong1Guo2"}});
  // The point in 3.5 becomes a segment of its own, but with W and not the P of a separator. A run
  // of letters gets U once it contains a digit and W without one.
  EXPECT_EQ(Segment("abc1 abc 中国，3.5元"), "Uabc1|P |Wabc|P |中国|P，|U3|W.|U5|元");
  EXPECT_EQ(Segment("!?"), "P!|P?");
  EXPECT_EQ(Segment("[[x]]"), "W[[x]]");
}

TEST_F(SegmenterTest, PointsCommasAndColonsBetweenDigitsDoNotSeparate) {
  Use({});
  struct Case {
    const char* text;
    std::size_t at;  // the byte after the character
    bool separates;
  };
  // A point needs a digit on both sides to join, so ".5" and "3.a" separate. A comma joins in
  // 1,000 but not in 1,5.
  const Case cases[] = {{"3.5", 2, false}, {"a. b", 2, true},     {"1,5", 2, true},
                        {"1,000", 2, false}, {"12:30", 3, false}, {".5", 1, true},
                        {"3.a", 2, true}};
  for (const Case& c : cases) {
    std::string text = Qx(c.text);
    std::string_view character = std::string_view(text).substr(c.at - 1, 1);
    EXPECT_EQ(segmenter_.IsSeparatorAt(RunMode::Forward, character, text, c.at), c.separates)
        << c.text;
    // The backward mode makes no exception for numbers: the same characters separate in each case.
    EXPECT_TRUE(segmenter_.IsSeparatorAt(RunMode::Backward, character, text, c.at));
  }
}

TEST_F(SegmenterTest, AChunkThatNeedsMoreSegmentsThanAListHoldsIsNotSegmented) {
  Use({});
  // The 300 characters are more than the list can take as separate segments. SegmentText must then
  // return false instead of passing off a shortened list as the result.
  std::string chunk = Qx("中") + std::string(299, '(');
  SegmentList merged;
  EXPECT_FALSE(segmenter_.SegmentText(chunk, merged));
  SegmentList full;
  for (std::size_t i = 0; i < kMaxSegments; ++i) ASSERT_TRUE(full.Append(kOtherSegment, "x", 0));
  // A refused Append leaves the full list as it was.
  EXPECT_FALSE(full.Append(kOtherSegment, "x", 0));
  EXPECT_EQ(full.Count(), kMaxSegments);
}

}  // namespace
}  // namespace karavel::pinyin

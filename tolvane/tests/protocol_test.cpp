// The protocol's texts: command line, reply composition, mapped text, sentences and lines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "karavel/tolvane/protocol.h"
#include "karavel/tolvane/sentences.h"

namespace karavel::tolvane {
namespace {

TEST(HandleArgumentTest, DataDirectoryIsEverythingBeforeTheLastMarker) {
  struct Case {
    std::u16string line;
    bool parsed;
    std::u16string directory;
    platform::WindowHandle window;
  };
  const std::vector<Case> cases = {
      {u"\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\/HANDLE=65537", true,
       u"\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\", 65537},
      {u"/Storage Card/Quilmera/Karavel/Pekkarodic//HANDLE=42", true, u"/Storage Card/Quilmera/Karavel/Pekkarodic/", 42},
      {u"/a/HANDLE=b//HANDLE=7", true, u"/a/HANDLE=b/", 7},
      {u"/HANDLE=9", true, u"", 9},
      {u"\\Data\\/HANDLE=", true, u"\\Data\\", 0},
      {u"\\Data\\/HANDLE=x12", true, u"\\Data\\", 0},
      {u"\\Data\\/HANDLE=99999999999", true, u"\\Data\\", 0},
      {u"\\Data\\/HAND", false, u"", 0},
      {u"\\Data\\", false, u"", 0},
      {u"", false, u"", 0},
  };
  for (const Case& c : cases) {
    const HandleArgument argument = ParseHandleArgument(c.line);
    EXPECT_EQ(argument.parsed, c.parsed);
    EXPECT_EQ(argument.dataDirectory, c.directory);
    EXPECT_EQ(argument.callerWindow, c.window);
  }
  const std::u16string made = MakeHandleArgument(u"/Storage Card/P/", 70000);
  EXPECT_EQ(made, u"/Storage Card/P//HANDLE=70000");
  EXPECT_EQ(ParseHandleArgument(made).callerWindow, 70000u);
}

TEST(ReplyTest, HalvesThatFitStandAsTheyAre) {
  EXPECT_EQ(ComposeReply(u"你好\r\n谢谢", u"nǐ hǎo\r\nxiè xie"), u"你好\r\n谢谢\tnǐ hǎo\r\nxiè xie");
  EXPECT_EQ(ComposeReply(u"", u""), u"\t");
  const auto split = SplitReply(u"头发\ttóu fa");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->chinese, u"头发");
  EXPECT_EQ(split->pinyin, u"tóu fa");
  EXPECT_FALSE(SplitReply(u"no tab"));
}

TEST(ReplyTest, LongHalvesAreCutAndTheTabStays) {
  const std::u16string longChinese(600, u'中');
  const std::u16string longPinyin(700, u'a');
  for (const auto& [chinese, pinyin] : std::vector<std::pair<std::u16string, std::u16string>>{
           {longChinese, longPinyin}, {u"短", longPinyin}, {longChinese, u"duǎn"}}) {
    const std::u16string reply = ComposeReply(chinese, pinyin);
    EXPECT_LE(reply.size(), kReplyLimit);
    ASSERT_EQ(std::count(reply.begin(), reply.end(), u'\t'), 1);
    const auto halves = SplitReply(reply);
    EXPECT_EQ(chinese.substr(0, halves->chinese.size()), halves->chinese);
    EXPECT_EQ(pinyin.substr(0, halves->pinyin.size()), halves->pinyin);
  }
  EXPECT_EQ(SplitReply(ComposeReply(u"短", longPinyin))->chinese, u"短");
  EXPECT_EQ(SplitReply(ComposeReply(longChinese, u"duǎn"))->pinyin, u"duǎn");
}

// The reply holds 511 units: 510 for the halves beside the TAB, 255 each when both are long. A
// half shorter than its share keeps all of itself and the other half takes the rest of the room.
TEST(ReplyTest, AShortHalfLeavesTheOtherAllTheRoomLeft) {
  struct Case {
    std::size_t chinese, pinyin;     // lengths given
    std::size_t keptChinese, keptPinyin;  // worked out by hand from the 510 units of room
  } cases[] = {
      {100, 410, 100, 410},  // exactly the room: nothing is cut
      {100, 411, 100, 410},  // one past: the pinyin loses its last unit only
      {255, 400, 255, 255},  // a Chinese half of exactly its share keeps it all
      {256, 400, 255, 255},  // one past its share: both halves are cut to their share
      {1, 600, 1, 509},
      {0, 600, 0, 510},
      {400, 110, 400, 110},  // exactly the room the other way round
      {400, 111, 399, 111},  // a short pinyin half is kept whole; the Chinese gives way
      {600, 255, 255, 255},
      {600, 254, 256, 254},
  };
  for (const Case& c : cases) {
    const std::u16string reply = ComposeReply(std::u16string(c.chinese, u'中'), std::u16string(c.pinyin, u'a'));
    const auto halves = SplitReply(reply);
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->chinese.size(), c.keptChinese) << c.chinese << " + " << c.pinyin;
    EXPECT_EQ(halves->pinyin.size(), c.keptPinyin) << c.chinese << " + " << c.pinyin;
    EXPECT_LE(reply.size(), kReplyLimit);
  }
}

TEST(ReplyTest, CutsNeverSplitASurrogatePairOrACrLf) {
  std::u16string chinese;
  while (chinese.size() < 600) chinese += u"𠀀";  // two units each
  const std::u16string reply = ComposeReply(chinese, std::u16string(600, u'a'));
  const auto halves = SplitReply(reply);
  EXPECT_EQ(halves->chinese.size() % 2, 0u);
  EXPECT_EQ(WholeUnitPrefix(u"ab\r\ncd", 3), 2u);
  EXPECT_EQ(WholeUnitPrefix(u"ab", 5), 2u);
}

TEST(MappedTextTest, ReadsAtMostTheLimitAndTheView) {
  std::vector<unsigned char> view(kMappingBytes, 0);
  WriteMappedText(view.data(), view.size(), std::u16string(200, u'あ'), kReplyLimit);
  EXPECT_EQ(ReadMappedText(view.data(), view.size(), kRequestLimit), std::u16string(kRequestLimit, u'あ'));
  EXPECT_EQ(ReadMappedText(view.data(), view.size(), 1000).size(), 200u);
  // No terminator anywhere: the view bounds the text.
  std::memset(view.data(), 0x41, view.size());
  EXPECT_EQ(ReadMappedText(view.data(), view.size(), 10000).size(), kMappingBytes / 2);
  // The writer always leaves a terminator inside the view.
  WriteMappedText(view.data(), 8, u"abcdef", kReplyLimit);
  EXPECT_EQ(ReadMappedText(view.data(), 8, 100), u"abc");
}

TEST(SentenceTest, SplitsWhereTheRequestEndsItsSentences) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> sentences;
  };
  const std::vector<Case> cases = {
      {u"3.14です。", {u"3.14です。"}},
      {u"3．１４です", {u"3．１４です"}},
      // Prices, times and versions keep their decimal points; a full stop after a digit with no
      // digit behind it still ends the sentence.
      {u"値段は12.50元です。", {u"値段は12.50元です。"}},
      {u"１２.５０元です", {u"１２.５０元です"}},
      {u"12.30に出発します", {u"12.30に出発します"}},
      {u"バージョン1.2.3です", {u"バージョン1.2.3です"}},
      {u"全部で3.次は5", {u"全部で3.", u"次は5"}},
      {u"12.5.次", {u"12.5.", u"次"}},
      {u"駅はどこ？ありがとう", {u"駅はどこ？", u"ありがとう"}},
      {u"行く?はい", {u"行く?", u"はい"}},
      {u"これは本です(注意)", {u"これは本です", u"(注意)"}},
      {u"本(注意)です", {u"本(注意)です"}},
      {u"(注意)本です", {u"(注意)本です"}},
      {u"はい。いいえ。", {u"はい。", u"いいえ。"}},
      {u"終わり.", {u"終わり."}},
      {u"はい。\r\nいいえ", {u"はい。", u"\r\nいいえ"}},
      {u"", {u""}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> got;
    std::size_t rest = 0;
    do {
      std::u16string sentence;
      rest += SplitSentence(std::u16string_view(c.text).substr(rest), sentence);
      got.push_back(sentence);
    } while (rest < c.text.size());
    EXPECT_EQ(got, c.sentences);
  }
}

TEST(SentenceTest, LinesAreCutAtEveryCrLf) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitLines("a\r\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(SplitLines("\r\nb"), (Lines{"", "b"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (Lines{"a", "", ""}));
  EXPECT_EQ(SplitLines(""), (Lines{""}));
  EXPECT_EQ(SplitLines("a\nb"), (Lines{"a\nb"}));
}

}  // namespace
}  // namespace karavel::tolvane

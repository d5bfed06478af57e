#include "karavel/platform/codepage.h"

#include <gtest/gtest.h>

namespace karavel {
namespace {

struct RoundTrip {
  CodePage page;
  std::u16string text;
  std::string bytes;
};

TEST(CodePageTest, RoundTripsTheDeviceConventions) {
  const RoundTrip cases[] = {
      {CodePage::ShiftJis, u"日本語のテスト", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x58\x83\x67"},
      // CP932's own mappings of the wave dash, the horizontal bar and the yen sign.
      {CodePage::ShiftJis, u"\uFF5E\u2015\uFFE5", "\x81\x60\x81\x5C\x81\x8F"},
      {CodePage::ShiftJis, u"ｱｲ", "\xB1\xB2"},
      {CodePage::Gbk, u"中国人", "\xD6\xD0\xB9\xFA\xC8\xCB"},
      {CodePage::Gbk, u"a，。", "a\xA3\xAC\xA1\xA3"},
      {CodePage::Big5, u"中國", "\xA4\xA4\xB0\xEA"},
  };
  for (const RoundTrip& c : cases) {
    EXPECT_EQ(FromUtf16(c.page, c.text), c.bytes);
    EXPECT_EQ(ToUtf16(c.page, c.bytes), c.text);
  }
}

TEST(CodePageTest, UnmappableCharactersBecomeTheDefaultChar) {
  EXPECT_EQ(FromUtf16(CodePage::ShiftJis, u"a\u4EECb"), "a?b");       // 们 is not in CP932
  EXPECT_EQ(FromUtf16(CodePage::Big5, u"\u4E2D\u56FD"), "\xA4\xA4?");  // 国 is not in Big5
  EXPECT_EQ(FromUtf16(CodePage::Gbk, u"x\U0001F600y"), "x?y");
  EXPECT_EQ(FromUtf16(CodePage::Gbk, u"\xD800z"), "?z");              // lone surrogate
}

TEST(CodePageTest, BrokenInputDecodesToTheDefaultChar) {
  EXPECT_EQ(ToUtf16(CodePage::ShiftJis, "ab\x93"), u"ab?");        // lone lead byte at the end
  EXPECT_EQ(ToUtf16(CodePage::ShiftJis, "\x93\x0A" "c"), u"?\nc");  // invalid trail keeps its byte
  EXPECT_EQ(ToUtf16(CodePage::Gbk, "\xD6"), u"?");
  EXPECT_TRUE(IsLeadByte(CodePage::ShiftJis, 0x81));
  EXPECT_FALSE(IsLeadByte(CodePage::ShiftJis, 0xB1));
  EXPECT_TRUE(IsLeadByte(CodePage::Big5, 0xA4));
}

TEST(Utf8Test, RoundTripAndMalformedInput) {
  const std::u16string text = u"ä中\U0001F600z";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");           // cut sequence
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");   // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace karavel

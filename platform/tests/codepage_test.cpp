#include "karavel/platform/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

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

// One conversion of `in` alone by the C library, as the tables are meant to hold it; nullopt when
// it is refused.
std::optional<std::string> ConvertAlone(iconv_t cd, std::string_view in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[16];
  char* src = const_cast<char*>(in.data());
  char* dst = out;
  std::size_t left = in.size(), room = sizeof out;
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1)) return std::nullopt;
  if (iconv(cd, nullptr, nullptr, &dst, &room) == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, dst);
}

// The tables are built from the C library in large batches; every character and every two-byte
// code must still come out as converting it alone gives.
TEST(CodePageTest, EveryCodeConvertsAsTheCLibraryConvertsItAlone) {
  const std::pair<CodePage, const char*> pages[] = {
      {CodePage::ShiftJis, "CP932"}, {CodePage::Gbk, "CP936"}, {CodePage::Big5, "CP950"}};
  for (const auto& [page, name] : pages) {
    SCOPED_TRACE(name);
    iconv_t encode = iconv_open(name, "UTF-16LE");
    iconv_t decode = iconv_open("UTF-16LE", name);
    ASSERT_NE(encode, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(decode, reinterpret_cast<iconv_t>(-1));
    int mismatches = 0;
    for (unsigned c = 0; c < 0x10000 && mismatches < 5; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const char one[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      const std::optional<std::string> alone = ConvertAlone(encode, std::string_view(one, 2));
      const std::string expected = alone && (alone->size() == 1 || alone->size() == 2) ? *alone : "?";
      if (FromUtf16(page, std::u16string(1, static_cast<char16_t>(c))) != expected) {
        ADD_FAILURE() << "U+" << std::hex << c;
        ++mismatches;
      }
    }
    for (unsigned lead = 0; lead < 256 && mismatches < 5; ++lead) {
      if (!IsLeadByte(page, static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail < 256; ++trail) {
        const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::optional<std::string> alone = ConvertAlone(decode, std::string_view(two, 2));
        const std::u16string decoded = ToUtf16(page, std::string_view(two, 2));
        // A pair that is no one character of the BMP is a default character and its trail byte.
        const bool one = alone && *alone != std::string(2, '\0') && alone->size() == 2;
        const std::u16string expected =
            one ? std::u16string(1, static_cast<char16_t>(static_cast<unsigned char>((*alone)[0]) |
                                                          static_cast<unsigned char>((*alone)[1]) << 8))
                : u"?" + ToUtf16(page, std::string(1, two[1]));
        if (decoded != expected) {
          ADD_FAILURE() << std::hex << lead << " " << trail;
          ++mismatches;
        }
      }
    }
    iconv_close(encode);
    iconv_close(decode);
  }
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

/*
 * Checks how strings of decimal digits become spoken Chinese numbers, held as GB bytes with two
 * bytes a character. ReadDecimal gives the reading with units, ReadDigits names the digits one by
 * one, and GroupDigits takes such names and returns how many of them belong to each group. The
 * expected readings are written in UTF-8 and pass through Gb, so that both sides of a comparison
 * are in the same coding. Where a reader returns a number, -1 means done and 0 means refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_numbers.h"

namespace karavel::speech {
namespace {

using testing::Gb;

const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

std::vector<std::uint8_t> Decimal(std::string_view digits) {
  // Four bytes a digit leave room for a name and a unit each. The one byte more is a guard outside
  // the capacity passed to the reader; the final resize drops it and keeps what the cursor moved
  // over.
  std::vector<std::uint8_t> out(4 * digits.size() + 1, 0xEE);
  std::uint8_t* cursor = out.data();
  EXPECT_EQ(ReadDecimal(Bytes(digits), digits.size(), &cursor, 4 * digits.size()), -1) << digits;
  EXPECT_EQ(out[4 * digits.size()], 0xEE) << digits;  // nothing past the capacity
  out.resize(static_cast<std::size_t>(cursor - out.data()));
  return out;
}

TEST(ChineseNumbersTest, IntegersAndDecimalsReadWithUnits) {
  const struct {
    const char* digits;
    const char* reading;
  } rows[] = {
      {"10", "十"},         {"12", "十二"},         {"120000", "十二万"}, {"20000", "两万"},
      {"2000", "两千"},     {"22", "二十二"},       {"10000001", "一千万零一"}, {"100000000", "一亿"},
      {"0", "零"},          {"00", "零"},           {"", ""},             {"2", "二"},
      {"200", "两百"},      {"112", "一百一十二"},  {"1001", "一千零一"}, {"1200", "一千二百"},
      {"20002", "两万零二"}, {"1.50", "一点五零"},   {".5", "零点五"},     {"5.", "五"},
      {".", "点"},          {"0012", "十二"},       {"1000000000000", "一万亿"},
      {"10101010", "一千零一十万零一千零一十"},     {"1111", "一千一百一十一"},
  };
  for (const auto& row : rows) EXPECT_EQ(Decimal(row.digits), Gb(row.reading)) << row.digits;
}

// Damaged reading rules can hand the readers bytes that are no digit (":" and "?" have 10 and 15 in
// their low half): they read as 零, as a digit read one by one already did, and nothing is read from
// past the ten digit names.
TEST(ChineseNumbersTest, BytesThatAreNoDigitReadAsZero) {
  // A bad byte still holds its decimal place: "2:03" reads as 2003, so it becomes 两千零三.
  const struct {
    const char* digits;
    const char* reading;
  } rows[] = {{"?", "零"}, {"1:", "十"}, {"9?", "九十"}, {"2:03", "两千零三"}, {"1.?", "一点零"}};
  for (const auto& row : rows) EXPECT_EQ(Decimal(row.digits), Gb(row.reading)) << row.digits;
}

TEST(ChineseNumbersTest, ReadersRefuseTooSmallACapacity) {
  std::uint8_t out[8] = {};
  // Three names need 6 bytes, so 5 are refused. The readers with units want the full 4 bytes a
  // digit before they start: "12" is refused at 7, though 十二 takes only 4. A refusal changes
  // neither the buffer nor the cursor or capacity.
  std::size_t capacity = 5;
  EXPECT_EQ(ReadDigits(Bytes("110"), 3, out, &capacity, true), 0);
  EXPECT_EQ(capacity, 5u);
  EXPECT_EQ(out[0], 0);
  std::uint8_t* cursor = out;
  EXPECT_EQ(ReadDecimal(Bytes("12"), 2, &cursor, 7), 0);
  EXPECT_EQ(cursor, out);
  std::size_t written = 0;
  EXPECT_FALSE(ReadInteger(Bytes("12"), 2, &cursor, 7, &written));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(out[0], 0);
}

TEST(ChineseNumbersTest, DigitsReadOneByOne) {
  std::uint8_t out[16];
  // The capacity goes in as the room available and comes back as the bytes written, 6 for "110";
  // it has to be set again before the next call. The last argument chooses 幺 or 一 for the digit 1.
  std::size_t capacity = sizeof out;
  EXPECT_EQ(ReadDigits(Bytes("110"), 3, out, &capacity, true), -1);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + capacity), Gb("幺幺零"));
  capacity = sizeof out;
  EXPECT_EQ(ReadDigits(Bytes("1.2"), 3, out, &capacity, false), -1);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + capacity), Gb("一点二"));
}

TEST(ChineseNumbersTest, CharacterTests) {
  for (const char* c : {"零", "一", "九", "两"}) EXPECT_TRUE(IsDigitName(Gb(c).data())) << c;
  for (const char* c : {"十", "点", "幺", "个"}) EXPECT_FALSE(IsDigitName(Gb(c).data())) << c;
  for (const char* c : {"十", "百", "千", "万", "亿", "点"}) EXPECT_TRUE(IsNumberUnit(Gb(c).data())) << c;
  EXPECT_FALSE(IsNumberUnit(Gb("一").data()));
  EXPECT_TRUE(IsGroupUnit(Gb("亿").data()));
  EXPECT_FALSE(IsGroupUnit(Gb("千").data()));
}

std::string Groups(std::string_view utf8Digits) {
  const std::vector<std::uint8_t> text = Gb(utf8Digits);
  std::uint8_t sizes[16];
  const std::size_t n = GroupDigits(text.data(), text.size(), sizes, std::size(sizes));
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i ? " " : "") + std::to_string(sizes[i]);
  return out;
}

// Digit names for a count of digits none of which starts a telephone prefix.
std::string Sevens(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += "七";
  return s;
}

TEST(ChineseNumbersTest, LongDigitStringsSplitIntoReadingGroups) {
  const char* expected[] = {"2 4", "3 4", "4 4", "2 4 3", "2 4 4", "3 4 4", "4 4 4",
                            "2 4 3 4", "2 4 4 4", "3 4 4 4", "4 4 4 4"};
  for (std::size_t d = 6; d <= 16; ++d) EXPECT_EQ(Groups(Sevens(d)), expected[d - 6]) << d;
  EXPECT_EQ(Groups(Sevens(5)), "2 3");
  EXPECT_EQ(Groups(Sevens(4)), "4");
  EXPECT_EQ(Groups(""), "");
  EXPECT_EQ(Groups("一三八一二三四五六七八"), "3 4 4");
  EXPECT_EQ(Groups("幺三八幺两三四五六七八"), "3 4 4");  // 幺 and 两 count as 1 and 2
  // An area code changes the split: ten sevens give 2 4 4, but 010 stands alone as a group of 3
  // and the other seven digits follow as 3 4.
  EXPECT_EQ(Groups("零一零五五五一二三四"), "3 3 4");
  EXPECT_EQ(Groups("零八二八一二三四五六七"), "2 3 2 4");  // 0828: read as 2 + 3, then 6 digits
  EXPECT_EQ(Groups("零七五五一二三四五六七八"), "4 4 4");
}

}  // namespace
}  // namespace karavel::speech

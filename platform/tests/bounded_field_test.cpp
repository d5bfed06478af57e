/*
 * Checks that bounded copies and appends stay inside a fixed field, terminate it and cut between
 * characters, not inside one. A parameterised test runs double-byte copies over a table of cases;
 * the tests after it cover appending, fields without a terminator, empty views and UTF-16.
 */
#include "karavel/platform/bounded_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace karavel {
namespace {

struct CopyCase {
  const char* name;
  ByteCode code;
  std::string text;
  std::size_t fieldSize;
  std::string expected;
  bool truncated;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class BoundedCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(BoundedCopyTest, KeepsWholeCharactersAndTerminates) {
  const CopyCase& c = GetParam();
  std::string field(c.fieldSize + 4, '\x7E');  // guard bytes past the field must stay untouched
  // In sjisCutBeforeLead a field of 4 leaves 3 bytes for text: the first pair takes 2 and the
  // second needs 2 where 1 is left, so the length is 2.
  FieldWrite w = BoundedCopy(field.data(), c.fieldSize, c.text, c.code);
  // The fill holds no zero byte, so a missing terminator would show up here as trailing tildes.
  EXPECT_EQ(std::string(field.data()), c.expected);
  EXPECT_EQ(w.length, c.expected.size());
  EXPECT_EQ(w.truncated, c.truncated);
  EXPECT_EQ(field.substr(c.fieldSize), std::string(4, '\x7E'));
}

// "日本" in Shift-JIS is 93 FA 96 7B; "中国" in GB2312 is D6 D0 B9 FA.
INSTANTIATE_TEST_SUITE_P(
    Fields, BoundedCopyTest,
    ::testing::Values(
        CopyCase{"fits", ByteCode::ShiftJis, "\x93\xFA\x96\x7B", 5, "\x93\xFA\x96\x7B", false},
        CopyCase{"sjisCutBeforeLead", ByteCode::ShiftJis, "\x93\xFA\x96\x7B", 4, "\x93\xFA", true},
        CopyCase{"sjisAsciiThenPair", ByteCode::ShiftJis, "a\x93\xFA", 3, "a", true},
        CopyCase{"gbCutBeforeLead", ByteCode::Gb2312, "\xD6\xD0\xB9\xFA", 4, "\xD6\xD0", true},
        CopyCase{"gbMixed", ByteCode::Gb2312, "ab\xD6\xD0", 4, "ab", true},
        CopyCase{"halfWidthKanaIsSingle", ByteCode::ShiftJis, "\xB1\xB2\xB3", 3, "\xB1\xB2", true},
        CopyCase{"loneLeadAtEndDropped", ByteCode::ShiftJis, "ab\x93", 10, "ab", true},
        CopyCase{"loneGbLeadAtEndDropped", ByteCode::Gb2312, "\xD6\xD0\xB9", 10, "\xD6\xD0", true},
        CopyCase{"oneByteField", ByteCode::ShiftJis, "abc", 1, "", true},
        CopyCase{"empty", ByteCode::Gb2312, "", 4, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedAppendTest, AppendsUpToTheFieldEndWithoutSplitting) {
  char field[6] = "ab";
  FieldWrite w = BoundedAppend(field, "\x93\xFA\x96\x7B", ByteCode::ShiftJis);
  EXPECT_STREQ(field, "ab\x93\xFA");
  // The length counts the whole field, the old "ab" included, not just the bytes added.
  EXPECT_EQ(w.length, 4u);
  EXPECT_TRUE(w.truncated);

  w = BoundedAppend(field, "x", ByteCode::ShiftJis);
  EXPECT_STREQ(field, "ab\x93\xFA" "x");
  EXPECT_FALSE(w.truncated);

  // Five bytes and the terminator fill the field, so even a single byte is refused.
  w = BoundedAppend(field, "y", ByteCode::ShiftJis);
  EXPECT_TRUE(w.truncated);
  EXPECT_EQ(w.length, 5u);
}

TEST(BoundedAppendTest, UnterminatedFieldIsCutOnACharacterBoundary) {
  char field[5];
  std::memcpy(field, "a\x93\xFA\x96\x7B", 5);  // no terminator, ends inside a character
  FieldWrite w = BoundedAppend(field, "z", ByteCode::ShiftJis);
  // The terminator needs the fifth byte, which is the trail of the second pair, so its lead byte
  // has to go as well.
  EXPECT_TRUE(w.truncated);
  EXPECT_STREQ(field, "a\x93\xFA");
}

TEST(BoundedAppendTest, EmptyViewWithoutDataLeavesTheField) {
  char field[4] = "ab";
  EXPECT_FALSE(BoundedAppend(field, std::string_view(), ByteCode::Gb2312).truncated);
  EXPECT_STREQ(field, "ab");
  char16_t wide[4] = u"ab";
  EXPECT_EQ(BoundedCopy(wide, std::u16string_view()).length, 0u);
}

TEST(BoundedUtf16Test, NeverSplitsASurrogatePair) {
  char16_t field[3];
  // The letter and the surrogate pair would take all three units and leave none for the
  // terminator.
  FieldWrite w = BoundedCopy(field, u"a\U0001F600");
  EXPECT_EQ(std::u16string(field), u"a");
  EXPECT_TRUE(w.truncated);

  char16_t wide[8] = u"ab";
  // Seven units are usable: four letters, two for the pair and one for "e", so "f" is dropped.
  w = BoundedAppend(wide, u"cd\U0001F600ef");
  EXPECT_EQ(std::u16string(wide), u"abcd\U0001F600e");
  EXPECT_TRUE(w.truncated);
}

}  // namespace
}  // namespace karavel

#include "karavel/engine/qx_code.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_tables.h"

namespace karavel::engine {
namespace {

using testing::BuiltGbTables;
using testing::BuiltQxTables;
using testing::Bytes;
using testing::Hex;

class QxCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuiltGbTables().HasGbToUnicode() && BuiltGbTables().HasUnicodeToGb())
        << "GB-UNI/UNI-GB not found under " << testing::ResourceFolder();
    ASSERT_TRUE(BuiltQxTables().Has(Script::Simplified) && BuiltQxTables().Has(Script::Traditional));
  }
};

struct BytePair {
  const char* in;
  const char* out;
};

TEST_F(QxCodeTest, QxToGbConvertsEveryKindOfCode) {
  const std::vector<BytePair> cases = {
      {"616263", "616263"},        // ASCII passes
      {"A6", "A8A1"},              // ā, first range
      {"BF", "A8A1"},              // ā, second range
      {"D8", "A8BA"},              // ê
      {"A1", "A1A3"},              // 。 single byte
      {"DB", "6E"},                // ň has no GB2312 code: plain n
      {"8141", "A1A2"},            // 、
      {"8142", "A1A3"},            // 。
      {"8143", "A3AC"},            // ，
      {"8148", "A3BF"},            // ？
      {"8163", "A1AD"},            // …
      {"81AC", "A1FE"},            // 〓
      {"814A", "A1FE"},            // ゛ has no GB2312 code nor a stand-in
      {"815B", "A1AA"},            // ー has none either: the dash stands in
      {"815C", "A1AA"},            // ― is the dash itself
      {"815D", "A3AD"},            // ‐ → －
      {"8152", "A1A9"},            // ヽ → 々
      {"8153", "A1A9"},            // ヾ → 々
      {"8154", "A1A9"},            // ゝ → 々
      {"8155", "A1A9"},            // ゞ → 々
      {"815A", "A1F0"},            // 〇 → ○
      {"8164", "A1AD"},            // ‥ → …
      {"8145", "A1A4"},            // ・ is the middle dot itself
      {"82A0", "A4A2"},            // あ, kana rows follow the layout
      {"9BCE8D9A", "D6D0B9FA"},    // 中国 (GB rows and cells in the Shift-JIS layout)
      {"8740", "CFD4"},            // 显: GB row CF cell 52 lives in QX row 0x87
      {"ED40", "F4A1"},            // GB row F4 at QX lead 0xED
      {"EEFC", "F7FE"},            // last GB2312 hanzi
      {"EEED", "A1A1"},            // 0xEEED and 0xEEEE are blanks
      {"EEF9", "A1FE"},            // 0xEEF9 is ¬ of Shift-JIS
      {"FA5C", "F4A1"},            // IBM extension moved to 0xED40
      {"FA4A", "A2F1"},            // IBM Ⅰ moved to NEC 0x8754, which keeps its character
      {"FA59", "A1ED"},            // №
      {"F040", "A1A1"},            // user-defined: no range, a blank
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(QxToGb(Bytes(c.in))), Hex(Bytes(c.out))) << c.in;
  }
}

TEST_F(QxCodeTest, GbToQxUsesSymbolTablesSingleBytesAndExceptions) {
  const std::vector<BytePair> cases = {
      {"A1A2A1A3A3ACA3BFA1AD", "81418142814381488163"},  // 、。，？… share the Japanese bytes
      {"A8A1", "A6"},              // tone-marked letter: one byte, the text gets shorter
      {"A8BA", "D8"},
      {"D6D0B9FA", "9BCE8D9A"},
      {"CFD4CFFE", "87408774"},    // row CF cells 52-94
      {"F4A1F7FE", "ED40EEFC"},
      {"A996", "815A"},            // GBK 〇
      {"A1AAA1A9A1F0A3AD", "815C8158819B817C"},  // the stand-ins keep their own Japanese bytes
      {"8140", "81AC"},            // GBK code outside GB2312: placeholder
      {"AAA1", "81AC"},            // empty GB2312 row
      {"41A1FF42", "413FFF42"},    // 0xFF is no trail byte, and no lead byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(GbToQx(Bytes(c.in))), Hex(Bytes(c.out))) << c.in;
  }
}

TEST_F(QxCodeTest, EveryGb2312CharacterComesBackFromQx) {
  int checked = 0;
  for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      auto gb = static_cast<std::uint16_t>(lead << 8 | trail);
      if (BuiltGbTables().GbCharToUnicode(gb) == 0) continue;
      std::string text{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_EQ(Hex(QxToGb(GbToQx(text))), Hex(text));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 7445);
}

TEST_F(QxCodeTest, GbToUnicodeDropsCodesWithoutCharacterAndCountsThem) {
  std::size_t read = 0;
  EXPECT_EQ(GbToUnicode(BuiltGbTables(), Bytes("D6D0 A2A1 78"), &read), u"中x");
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(GbToUnicode(BuiltGbTables(), Bytes("A1FE A3A4")), u"〓￥");
}

TEST_F(QxCodeTest, UnicodeToGbFindsTheWholeTableIncludingTheLastRecord) {
  EXPECT_EQ(Hex(UnicodeToGb(BuiltGbTables(), u"\uFFE5")), "A3 A4");  // full-width yen
  EXPECT_EQ(Hex(UnicodeToGb(BuiltGbTables(), u"\u3000")), "A1 A1");  // first records too
  EXPECT_EQ(UnicodeToGb(BuiltGbTables(), u"a\u20AC\uAC00"), "a??");  // €, 가: not in GB2312
  EXPECT_EQ(Hex(UnicodeToGb(BuiltGbTables(), std::u16string(u"\u4E2D\0\u4E2D", 3))), "D6 D0");
}

TEST_F(QxCodeTest, QxToUnicodePicksTheTableByScript) {
  const auto& t = BuiltQxTables();
  EXPECT_EQ(QxToUnicode(t, Bytes("9BCE8D9A A6 41"), Script::Simplified), u"中国āA");
  EXPECT_EQ(QxToUnicode(t, Bytes("D9 DE"), Script::Simplified), u"\u1E3F\u00B7");
  EXPECT_EQ(QxToUnicode(t, Bytes("9756 8C41 96A6 9785"), Script::Traditional), u"頭發臺灣");  // 头发台湾
  // Leads 0xF0-0xF9: "?" with the simplified table, the traditional table's own entries else.
  EXPECT_EQ(QxToUnicode(t, Bytes("F040 F9FC"), Script::Simplified), u"??");
  EXPECT_NE(QxToUnicode(t, Bytes("F040"), Script::Traditional), u"?");
  EXPECT_EQ(QxToUnicode(t, Bytes("FC4C"), Script::Traditional), u"?");  // past the table
  EXPECT_EQ(QxToUnicode(t, Bytes("FA5C"), Script::Simplified),           // IBM extension
            QxToUnicode(t, Bytes("ED40"), Script::Simplified));
}

TEST_F(QxCodeTest, QxToUnicodeAgreesWithThePathThroughGb) {
  for (unsigned lead : {0x81u, 0x82u, 0x83u, 0x84u, 0x87u, 0x88u, 0x98u, 0x9Bu, 0xE0u, 0xEAu, 0xECu, 0xEDu, 0xEEu}) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      std::string qx{static_cast<char>(lead), static_cast<char>(trail)};
      std::u16string viaGb = QxToUtf16(BuiltGbTables(), qx);
      if (viaGb.empty()) viaGb = u"?";
      ASSERT_EQ(QxToUnicode(BuiltQxTables(), qx, Script::Simplified), viaGb) << Hex(qx);
    }
  }
}

// Lone lead bytes at the end are dropped; a lead followed by a byte that cannot be a trail
// gives "?" and the byte is read on its own.
TEST_F(QxCodeTest, PairWalkersStopAtALeadThatEndsTheInput) {
  EXPECT_EQ(Hex(QxToGb(Bytes("41 92"))), "41");
  EXPECT_EQ(Hex(QxToGb(Bytes("92 00 86"))), "");                  // NUL ends the text
  EXPECT_EQ(Hex(QxToGb(Bytes("92 31"))), "3F 31");                 // trail below 0x40
  EXPECT_EQ(Hex(QxToGb(Bytes("92 7F"))), "3F 7F");
  EXPECT_EQ(Hex(GbToQx(Bytes("41 D6"))), "41");
  EXPECT_EQ(GbToUnicode(BuiltGbTables(), Bytes("41 D6")), u"A");
  EXPECT_EQ(GbToUnicode(BuiltGbTables(), Bytes("D6 0A D0")), u"?\n");
  EXPECT_EQ(QxToUnicode(BuiltQxTables(), Bytes("41 92"), Script::Simplified), u"A");
  EXPECT_EQ(QxToUnicode(BuiltQxTables(), Bytes("92 09 41"), Script::Simplified), u"?\tA");
  EXPECT_EQ(QxToUnicode(BuiltQxTables(), Bytes("80 A0 FD"), Script::Simplified), u"???");
}

TEST(QxCodeTables, MissingOrShortTablesAreRefusedAndConversionsSayNotFound) {
  GbUnicodeTables gb;
  std::vector<std::uint8_t> shortTable(kGbUniSize - 2, 0);
  EXPECT_FALSE(gb.SetGbToUnicode(shortTable));
  EXPECT_FALSE(gb.SetUnicodeToGb(std::vector<std::uint8_t>(7, 0)));  // not whole records
  std::vector<std::uint8_t> unsorted{0x01, 0x4E, 0xB0, 0xA1, 0x00, 0x4E, 0xB0, 0xA2};
  EXPECT_FALSE(gb.SetUnicodeToGb(unsorted));
  EXPECT_EQ(GbToUnicode(gb, Bytes("D6D0 41")), u"?A");
  EXPECT_EQ(UnicodeToGb(gb, u"中A"), "?A");

  QxUnicodeTables qx;
  EXPECT_FALSE(qx.SetSimplified(std::vector<std::uint8_t>(kQxkUniEntries * 2 - 1, 0)));
  EXPECT_FALSE(qx.SetTraditional(std::vector<std::uint8_t>(kQxkUniEntries * 2, 0)));
  EXPECT_EQ(QxToUnicode(qx, Bytes("9BCE A6 41"), Script::Traditional), u"??A");
}

TEST(QxCodeHelpers, RemapAndRecordSearch) {
  EXPECT_EQ(RemapIbmExtensionCode(0xFA40), 0xEEEF);
  EXPECT_EQ(RemapIbmExtensionCode(0xFA9C), 0xED80);
  EXPECT_EQ(RemapIbmExtensionCode(0xFC4B), 0xEEEC);
  EXPECT_EQ(RemapIbmExtensionCode(0xFC4C), std::nullopt);
  EXPECT_EQ(RemapIbmExtensionCode(0xF040), std::nullopt);
  EXPECT_EQ(RemapIbmExtensionCode(0xFA7F), std::nullopt);

  // Four records of four bytes, keyed 3, 5, 9 and 12 (written out whole: GCC 12 at -O3 took the
  // growing vector of a loop of inserts for a write past its end).
  const std::vector<std::uint8_t> records = {3, 0, 0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 12, 0, 0, 0};
  for (std::uint16_t key : {3, 5, 9, 12}) EXPECT_TRUE(FindCodeRecord(records, 4, key)) << key;
  for (std::uint16_t key : {0, 4, 13}) EXPECT_FALSE(FindCodeRecord(records, 4, key)) << key;
  EXPECT_FALSE(FindCodeRecord(records, 9, 99));  // a count beyond the bytes is clamped
}

TEST_F(QxCodeTest, Utf8AndQxRoundTrip) {
  const auto& t = BuiltGbTables();
  EXPECT_EQ(Hex(Utf8ToQx(t, "你好，nǐ hǎo？")), Hex(Bytes("92E1 8DC1 8143") + "n" + Bytes("B0") + " h" +
                                                    Bytes("A8") + "o" + Bytes("8148")));
  EXPECT_EQ(QxToUtf8(t, Utf8ToQx(t, "请给我一杯水。显示器 ā ü ê")), "请给我一杯水。显示器 ā ü ê");
}

}  // namespace
}  // namespace karavel::engine

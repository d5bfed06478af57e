#include "karavel/engine/jp_to_qx.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "test_tables.h"

namespace karavel::engine {
namespace {

using testing::BuiltGbTables;
using testing::BuiltJpTable;
using testing::Bytes;
using testing::Hex;
using testing::Sjis;

class JpToQxTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BuiltJpTable().Loaded()) << testing::ResourceFolder(); }

  std::u16string Chinese(std::u16string_view japanese) {
    return QxToUtf16(BuiltGbTables(), JpToQx(BuiltJpTable(), Sjis(japanese)));
  }
};

TEST_F(JpToQxTest, KanjiBecomeTheirChineseCounterparts) {
  struct Case {
    std::u16string japanese, chinese;
  };
  const std::vector<Case> cases = {
      {u"東京駅", u"东京驿"},    // simplified variant, shinjitai from the exception list
      {u"図書館", u"图书馆"},
      {u"中国語", u"中国语"},    // the same character in both
      {u"機械", u"机械"},
      {u"芸術", u"艺术"},        // a Japanese form that is another hanzi in GB2312
      {u"畑", u"〓"},            // a kanji without a Chinese counterpart
      {u"ひらがなカタカナ", u"ひらがなカタカナ"},  // kana are kept
      {u"ABC、。", u"ABC、。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Chinese(c.japanese), c.chinese) << Hex(Sjis(c.japanese));
  }
}

// One character between two code pages through the C library's iconv, which the tables under test
// do not go through; empty when `to` has no code for it.
std::string Iconv(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string in = text, out(16, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && left == 0;
  iconv_close(cd);
  return ok ? out.substr(0, out.size() - room) : "";
}

// The kanji the exception list gives another counterpart than themselves (their first column).
std::set<std::string> ExceptionKanji() {
  const char* source = std::getenv("KARAVEL_SOURCE");
  std::ifstream file(std::filesystem::path(source ? source : ".") / "data/chartables/kanji_exceptions.txt");
  std::set<std::string> kanji;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string first;
    if (words >> first && first != ">") kanji.insert(first);
  }
  return kanji;
}

// Every row of the table, against iconv: a character of code page 932 that GB2312 also holds (and
// that the exception list leaves alone) becomes that GB2312 character. Every row has such
// characters but 0xEB, 0xEC and 0xEF, which code page 932 leaves empty.
TEST_F(JpToQxTest, EveryRowAgreesWithTheCodePages) {
  const std::set<std::string> exceptions = ExceptionKanji();
  ASSERT_GT(exceptions.size(), 100u);
  std::vector<unsigned> leads;
  for (unsigned lead = 0x87; lead <= 0x9F; ++lead) leads.push_back(lead);
  for (unsigned lead = 0xE0; lead <= 0xEF; ++lead) leads.push_back(lead);
  for (unsigned lead : leads) {
    int checked = 0;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = Iconv("UTF-8", "CP932", sjis);
      if (utf8.empty() || exceptions.contains(utf8)) continue;
      const std::string gb = Iconv("GB2312", "UTF-8", utf8);
      if (gb.size() != 2) continue;
      ASSERT_EQ(Hex(QxToGb(JpToQx(BuiltJpTable(), sjis))), Hex(gb)) << Hex(sjis) << " " << utf8;
      ++checked;
    }
    if (lead != 0xEB && lead != 0xEC && lead != 0xEF) {
      EXPECT_GT(checked, 0) << std::hex << lead;
    }
  }
}

TEST_F(JpToQxTest, CharacterRules) {
  const auto& t = BuiltJpTable();
  EXPECT_EQ(JpCharToQx(t, 0x82A0), 0x82A0);               // あ unchanged
  EXPECT_EQ(JpCharToQx(t, 0x8394), 0x8394);               // ヴ unchanged
  EXPECT_EQ(JpCharToQx(t, 0xF040), kQxPlaceholder);       // user-defined range
  EXPECT_EQ(JpCharToQx(t, 0xF9FC), kQxPlaceholder);
  EXPECT_EQ(JpCharToQx(t, 0x8131), kQxPlaceholder);       // trail below 0x40
  EXPECT_EQ(JpCharToQx(t, 0x4141), kQxPlaceholder);       // no lead byte
  // IBM extension kanji through their NEC-selected equivalents: 﨑 FAB1 and ED95.
  EXPECT_EQ(JpCharToQx(t, 0xFAB1), JpCharToQx(t, 0xED95));
  EXPECT_EQ(JpCharToQx(t, 0xFA5C), JpCharToQx(t, 0xED40));
  // A circled number of row 13 becomes the GB2312 one.
  EXPECT_EQ(Hex(QxToGb(JpToQx(t, Bytes("8740")))), "A2 D9");
}

TEST_F(JpToQxTest, LeadBytesWithoutTrailAreNotReadPastTheText) {
  const auto& t = BuiltJpTable();
  EXPECT_EQ(Hex(JpToQx(t, Bytes("41 93"))), "41");
  EXPECT_EQ(Hex(JpToQx(t, Bytes("93 00 8C"))), "");
  EXPECT_EQ(Hex(JpToQx(t, Bytes("93 0A 41"))), "81 AC 0A 41");
}

TEST(JpToQxTable, MissingOrShortTableGivesThePlaceholder) {
  JpToQxTable table;
  EXPECT_FALSE(table.Set(std::vector<std::uint8_t>(kJpToQxTableSize - 1, 0x41)));
  EXPECT_FALSE(table.Loaded());
  EXPECT_EQ(Hex(JpToQx(table, Bytes("93 8C 82 A0 41"))), "81 AC 82 A0 41");
  EXPECT_FALSE(LoadJpToQxTable("/nonexistent", table));
}

TEST(KanjiTables, JpToQxTableReadsLikeText) {
  auto bytes = ReadTableFile(testing::ResourceFolder() / "CVDATA" / "JP2QX_TBL");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), kJpToQxTableSize);
  std::string text(bytes->begin(), bytes->end());
  EXPECT_EQ(text.substr(0, 6), "8740\r\n");
  EXPECT_EQ(text.substr(6 + 16 * 2, 2), "\r\n");            // after the first group of 16
  EXPECT_EQ(text.substr(kJpToQxRowStride, 6), "8840\r\n");  // the head of the next row
  EXPECT_EQ(text.substr(kJpToQxTableSize - 2), "\r\n");
  // 亜 (0x889F) sits in row 1, slot (0x5F + 0x5F / 16).
  std::size_t at = kJpToQxHeadSize + kJpToQxRowStride + (0x5F + 0x5F / 16) * 2;
  EXPECT_EQ(Hex(text.substr(at, 2)), "99 66");  // 亚, GB2312 D1C7
}

TEST(KanjiTables, QxToJpTableHasItsLayout) {
  auto bytes = ReadTableFile(testing::ResourceFolder() / "CVDATA" / "QX2JP_TBL");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 72u * 94 * 2);
  auto entry = [&](unsigned gb) {
    std::size_t at = (((gb >> 8) - 0xB0) * 94 + ((gb & 0xFF) - 0xA1)) * 2;
    return static_cast<unsigned>((*bytes)[at] << 8 | (*bytes)[at + 1]);
  };
  EXPECT_EQ(entry(0xCDBC), 0x907Du);  // 图 -> 図
  EXPECT_EQ(entry(0xD6D0), 0x9286u);  // 中 -> 中
  EXPECT_EQ(entry(0xD7FA), 0x8140u);  // empty cell of GB row D7
}

}  // namespace
}  // namespace karavel::engine

#include <gtest/gtest.h>

#include "karavel/speechres/container.h"
#include "karavel/speechres/mapping_tables.h"
#include "karavel/speechres/text_rules.h"

namespace karavel::speechres {
namespace {

Bytes Words(const Bytes& out, std::size_t from, std::size_t n) { return Bytes(out.begin() + from, out.begin() + from + n); }

TEST(TextRuleAssembler, WritesNodesThenPatternsAndActions) {
  const Bytes program = AssembleTextRules(
      "# a digit and what follows\n"
      "t0 digits => 5 say \"中\"\n"
      "  t1 any => 6 chinese 1\n"
      "t0 first eq 2 \"ab\"\n");
  const Bytes expected = {
      0, 0, 0, 0, 2,                              // header, two roots
      0x11, 0x0A, 0, 1, 19, 0, 5, 25, 0,          // t0 digits: one child at 19, action at 25
      0x1B, 0x34, 0, 29, 0,                       // t0 first eq: pattern at 29
      0x20, 0x02, 0, 6, 33, 0,                    // t1 any: action at 33
      3, 0x11, 0xD6, 0xD0,                        // say 中
      3, 2, 'a', 'b',                             // count 2, "ab"
      1, 0x01,                                    // chinese 1
  };
  EXPECT_EQ(program, expected);
}

TEST(TextRuleAssembler, FaultsNameTheirLine) {
  const char* bad[] = {
      "t15 any",                     // token index beyond 14
      "t0 nothing",                  // unknown test
      "t0 any => 0 chinese 0",       // priority 0
      "t0 any => 9 say \"a\"",       // say takes double-byte characters
      "t0 any => 9 chinese 16",      // argument beyond 15
      "t0 whole like \"a\"",         // unknown operation
      "   t0 any",                   // odd indentation
      "    t0 any",                  // a grandchild without a parent
      "t0 any => 9 fly 1",           // unknown action
  };
  for (const char* line : bad) {
    try {
      AssembleTextRules(std::string("t0 any\n\n") + line + "\n");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const ManifestError& e) {
      EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << line << ": " << e.what();
    }
  }
}

TEST(MappingTables, ExplicitAndCodePageTables) {
  // dense: form 1, first, count, two GB bytes per code point
  const Bytes dense = WriteExplicitMapping({"dense", "4E2D", "D6D0", "0000"}, ".");
  EXPECT_EQ(dense, (Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0x2D, 0x4E, 0, 0, 2, 0, 0, 0, 0xD6, 0xD0, 0, 0}));
  const Bytes sparse = WriteExplicitMapping({"sparse", "3000", "FF0C=A3AC"}, ".");
  EXPECT_EQ(sparse, (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 0, 0x30, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x0C, 0xCF, 0xA3, 0xAC}));
  EXPECT_THROW(WriteExplicitMapping({"sparse", "3000", "13000=A1A1"}, "."), ManifestError);

  // From code page 936: GB2312 codes only (the euro sign is a single byte there), sorted.
  const Bytes gb = WriteGbMap({"sparse", "4E2D", "00E9", "20AC"}, ".");
  EXPECT_EQ(gb, (Bytes{0, 0, 0, 0, 2, 0, 0, 0, 0xE9, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,  //
                       0x00, 0x00, 0xA8, 0xA6, 0x44, 0x4D, 0xD6, 0xD0}));
}

TEST(MappingTables, DecoderTables) {
  const Bytes big5 = WriteBig5Main({}, ".");
  ASSERT_EQ(big5.size(), 2u * 126 * 191);
  const std::size_t zhong = 2 * ((0xA4 - 0x81) * 191 + (0xA4 - 0x40));
  EXPECT_EQ(Words(big5, zhong, 2), (Bytes{0x2D, 0x4E}));
  const Bytes gbk = WriteGbkMain({}, ".");
  const std::size_t zhe = 2 * ((0xDF - 0x81) * 191 + (0x40 - 0x40));  // 這 in GBK
  EXPECT_EQ(Words(gbk, zhe, 2), (Bytes{0x19, 0x90}));

  const Bytes supplement = WriteBig5Supplement({"8140=4E2D"}, ".");
  EXPECT_EQ(supplement, (Bytes{1, 0, 0, 0, 0x2D, 0x4E, 0, 0, 0x81, 0x40}));

  // GB18030: 81 30 81 30 is U+0080; the planes start at linear index 189000.
  const Bytes four = WriteGbkFourByte({}, ".");
  const std::uint32_t count = four[0] | four[1] << 8 | four[2] << 16;
  ASSERT_GT(count, 100u);
  auto u32 = [&](std::size_t at) {
    return four[at] | four[at + 1] << 8 | four[at + 2] << 16 | static_cast<std::uint32_t>(four[at + 3]) << 24;
  };
  EXPECT_EQ(u32(4), 0u);
  EXPECT_EQ(u32(4 + 4 * count), 0x80u);
  bool planes = false;
  for (std::uint32_t i = 0; i < count; ++i) planes |= u32(4 + 4 * i) == 189000 && u32(4 + 4 * (count + i)) + 189000 == 0x10000;
  EXPECT_TRUE(planes);
}

}  // namespace
}  // namespace karavel::speechres

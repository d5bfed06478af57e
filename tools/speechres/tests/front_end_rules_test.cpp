/*
 * Tests the writers that turn front-end rule text into bytes. The first test runs short faulty
 * sources through six writers and expects each to be refused. The second compiles three word
 * patterns and compares the resulting automaton word by word, which fixes the layout of items,
 * child offsets and pattern values.
 */
#include <gtest/gtest.h>

#include "karavel/speechres/front_end_rules.h"

namespace karavel::speechres {
namespace {

TEST(FrontEndRuleWriters, RefuseSourcesTheyCannotStore) {
  const struct {
    const char* what;
    // The writers share this signature, so one loop can drive them all and a new case needs just a
    // row.
    Bytes (*write)(std::string_view);
    const char* source;
  } rows[] = {
      {"unknown table", WritePatternRules, "pairs 100 : 1.len = 1"},
      {"unknown test", WritePatternRules, "pair 100 : 1.size = 1"},
      {"pattern comparison on a value test", WritePatternRules, "pair 100 : 1.len any 1"},
      {"not a category letter", WritePatternRules, "pair 100 : 1.cat in vx"},
      {"window word past 7", WritePatternRules, "pair 100 : 8.len = 1"},
      {"unknown key", WritePatternRules, "pair 100 size=2 : 1.len = 1"},
      {"no default index", WriteCategoryPairs, "map n 1"},
      {"a row of 13 costs", WriteCategoryPairs, "default 0\nrow 0 1 2 3 4 5 6 7 8 9 10 11 12 13"},
      {"a rule before the first key", WritePolyphoneRules, "rule 100 : always"},
      {"a key of three characters", WritePolyphoneRules, "key 银行卡 : Yin2 | Hang2"},
      {"a two-character key with one list", WritePolyphoneRules, "key 银行 : Yin2 Hang2"},
      {"an anchor offset below 0", WritePolyphoneRules, "key 行 : Xing2\nrule 100 : word -1 0 我 ; word @-1 0 书"},
      {"a child that is not there", WritePhraseTree, "root split 0 1 a b\na leaf 0 1"},
      {"the root as a child", WritePhraseTree, "root split 0 1 root a\na leaf 0 1"},
      {"a length missing", WritePhraseCosts, "length 1 100"},
      {"no arrow", WriteWordPatterns, "q x g } 1 3 200"},
      {"no letters", WriteWordPatterns, "=> } 1 3 200"},
      {"a letter of two characters", WriteWordPatterns, "q xy => } 1 3 200"},
      {"k of 0", WriteWordPatterns, "q x => } 0 2 200"},
      {"k past 15", WriteWordPatterns, "q x => } 16 2 200"},
      {"m past 15", WriteWordPatterns, "q x => } 1 16 200"},
      {"cost past 65535", WriteWordPatterns, "q x => } 1 2 65536"},
      {"a pattern twice", WriteWordPatterns, "q x => } 1 2 200\nq x => n 1 2 100"},
  };
  for (const auto& row : rows) EXPECT_THROW(row.write(row.source), ManifestError) << row.what;
}

// The automaton's bytes, worked out by hand: header, root items, then each child behind its parent
// (a pattern value first where a pattern ends).
TEST(FrontEndRuleWriters, WordPatternsLayOutTheirTree) {
  // A line reads: letters, arrow, tag, k, m, cost. The tag may be a symbol or a number: } is
  // stored as 20, while the r pattern gives 16 directly.
  const Bytes out = WriteWordPatterns("q x => } 1 2 200\nq x g => } 1 3 300\nr => 16 2 0 5");
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(out[at] | out[at + 1] << 8 | out[at + 2] << 16 | out[at + 3] << 24);
  };
  // Header, two root items, then x, its value, g, its value and the value of r: 32 bytes.
  ASSERT_EQ(out.size(), 4u + 8 + 4 + 4 + 4 + 4 + 4);
  EXPECT_EQ(out[2] | out[3] << 8, 2);                               // two root items: q, r
  // An item has its letter in the low byte, the child count from bit 8, 0x8000 if a pattern ends
  // there, and in the upper half the offset of what follows.
  EXPECT_EQ(u32(4), 'q' | 1u << 8 | 12u << 16);                     // q: one child at 12
  EXPECT_EQ(u32(8), 'r' | 0x8000u | 28u << 16);                     // r ends: value at 28
  // One offset serves both value and children: it points at the value, and the first child comes
  // four bytes later.
  EXPECT_EQ(u32(12), 'x' | 1u << 8 | 0x8000u | 16u << 16);          // x ends: value at 16, g at 20
  // Cost fills the low 16 bits, the tag the next 8, then k and m take 4 each. These widths are why
  // the cases above refuse a cost of 65536 and a k or m of 16.
  EXPECT_EQ(u32(16), 200u | 20u << 16 | 1u << 24 | 2u << 28);
  EXPECT_EQ(u32(20), 'g' | 0x8000u | 24u << 16);
  EXPECT_EQ(u32(24), 300u | 20u << 16 | 1u << 24 | 3u << 28);
  // m is 0 for this pattern, so the top four bits stay clear.
  EXPECT_EQ(u32(28), 5u | 16u << 16 | 2u << 24);
}

}  // namespace
}  // namespace karavel::speechres

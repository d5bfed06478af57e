/*
 * Checks the table that orders the expression rules and two ways of running it: the whole phase
 * through RunPhase and one slot through RunSlot. Two parsed sentences feed the fixture, whose runs
 * return the changed fields as lines such as 4:active=0, so an empty list means an untouched
 * sentence. Positions count from 1 while the table counts from 0, hence the index of position
 * minus 1.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "karavel/rules/expressions.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::RuleFixture;

// 私は駅へ行く。: no expression key anywhere.
constexpr std::string_view kNoKeys = R"(* 2D <係:未格><提題><WA1>
  私 = 6.1 我 N 1
  は = 9.2
* 2D <係:ヘ格><HE1>
  駅 = 6.1 车站 N 1
  へ = 9.1
* -1D <係:文末>
  行く = 2.1.5.2 去 V1 1
  。 = 1.1 。
E
)";

// このホテルは必ずしも高くない。
constexpr std::string_view kKanarazushimo = R"(* 1D <係:未格><提題><WA1>
  この = 10.1 这个
  ホテル = 6.1 酒店 N 1
  は = 9.2
* 2D <係:連用>
  必ずしも = 8.1 一定
* -1D <係:文末>
  高く 高い 3.1.18.6 贵 A 1
  ない = 5.0.25.2
E
)";

TEST(ExpressionSlotsTest, WithoutKeysEverySlotRunsAndOnlyTheCounterChanges) {
  RuleFixture f(kNoKeys);
  f->pending_override = 5;  // left over from nothing: slot 1 recomputes it
  EXPECT_EQ(f.RunPhase(), (std::vector<std::string>{"counter=0"}));
}

TEST(ExpressionSlotsTest, EmptySlotsHoldTheirPlaces) {
  const std::set<int> empty = {12, 27, 28, 112, 117, 123, 124, 145, 154, 179, 184};
  auto table = ExpressionSlotTable();
  for (int p = 1; p <= kExpressionSlots; ++p) {
    // The comparison works both ways: a rule put into a reserved place fails, and so does a place
    // that lost its rule.
    EXPECT_EQ(table[p - 1] == &EmptySlot, empty.contains(p)) << "position " << p;
  }
}

TEST(ExpressionSlotsTest, RulesStandAtTheirPositions) {
  struct Row {
    int position;
    ExpressionRule rule;
  };
  const Row rows[] = {
      {1, ExprKanarazushimoNeg}, {2, ExprAete},          {11, ExprIuMademonai}, {13, ExprIkanaru},
      {62, ExprKanarazushimo},   {92, ExprToshikaOmoenai}, {110, ExprTanni},     {111, ExprDake},
      {128, ExprGroupTe},        {129, ExprSahodo},        {146, ExprToOmowareru}, {155, ExprTotomoni},
      {178, ExprDearu},          {180, ExprOoku},          {185, ExprZuniSumu},  {192, ExprSukiKirai},
  };
  auto table = ExpressionSlotTable();
  for (const Row& row : rows) EXPECT_EQ(table[row.position - 1], row.rule) << "position " << row.position;
  // Every rule holds one slot only.
  std::set<ExpressionRule> rules(table.begin(), table.end());
  // A function entered twice would shrink the set; 192 positions less the 11 empty ones leave 181
  // rules.
  EXPECT_EQ(rules.size(), 181u + 1u);  // and EmptySlot
}

TEST(ExpressionSlotsTest, OneSlotRunsByItsPositionAndNoOtherPositionRunsAnything) {
  RuleFixture f(kKanarazushimo);
  EXPECT_EQ(f.RunSlot(0), std::vector<std::string>{});
  EXPECT_EQ(f.RunSlot(193), std::vector<std::string>{});
  EXPECT_EQ(f.RunSlot(-1), std::vector<std::string>{});
  // Word 4 is 必ずしも, which slot 1 switches off while it sets the counter to 1.
  EXPECT_EQ(f.RunSlot(1), (std::vector<std::string>{"4:active=0", "counter=1"}));
}

}  // namespace
}  // namespace karavel::rules

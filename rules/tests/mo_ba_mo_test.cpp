// …も…ば…も (slot 177).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::ExpectRuleCases;
using testing::Sentence;

// Slot 7 of the word after each も takes the text, linked to that も: あれば (word 3) to word 2, ある
// (word 6) to word 5.
TEST(MoBaMoTest, PairsTheTwoNouns) {
  // The cases with an empty list each break one condition: no second も, ある ending in .2 where the
  // conditional あれば ends in .6, or the verb 行き where a noun must stand before the first も.
  ExpectRuleCases({
      {"金もあれば暇もある", ExprMoBaMo,
       Sentence("金 = 6.1 钱 N 1; も = 9.2 | あれば ある 2.1.6.6 有 V1 1 | 暇 = 6.1 时间 N 1; も = 9.2 | ある = 2.1.6.2 有 V1 1"),
       {"H(3):s7=kMB1", "H(3):s7@=2", "H(6):s7=kMB2", "H(6):s7@=5", "2:active=0", "5:active=0", "H(3):class=z"},
       ClassLettersT},
      {"no second も", ExprMoBaMo,
       Sentence("金 = 6.1 钱 N 1; も = 9.2 | あれば ある 2.1.6.6 有 V1 1 | 行く = 2.1.5.2 去 V1 1"), {}, ClassLettersT},
      {"も without a conditional", ExprMoBaMo,
       Sentence("金 = 6.1 钱 N 1; も = 9.2 | ある = 2.1.6.2 有 V1 1 | 暇 = 6.1 时间 N 1; も = 9.2 | ある = 2.1.6.2 有 V1 1"),
       {}, ClassLettersT},
      {"a verb before the first も", ExprMoBaMo,
       Sentence("行き 行く 2.1.5.7 去 V1 1; も = 9.2 | すれば する 2.1.16.6 | 暇 = 6.1 时间 N 1; も = 9.2 | ある = 2.1.6.2"),
       {}, ClassLettersT},
  });
}

}  // namespace
}  // namespace karavel::rules

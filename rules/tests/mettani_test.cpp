// めったに…ない (slot 172).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::RuleFixture;
using testing::Sentence;
using ::testing::Contains;

// Words are numbered from 1 across phrases: めった is 3, に is 4, 怒ら is 5 and ない is 6. The text goes
// on the adverb itself, and に stays active.
TEST(MettaniTest, RendersTheAdverbAndDropsTheNegation) {
  RuleFixture f(Sentence("彼 = 6.1 他 N 1; は = 9.2 | めった = 3.1.21.1; に = 9.1 | 怒ら 怒る 2.1.5.3 生气 V1 1; ない = 5.0.27.2"));
  std::vector<std::string> changes = f.Run(ExprMettani);
  EXPECT_THAT(changes, Contains("3:main=kM1"));
  EXPECT_THAT(changes, Contains("6:active=0"));
  EXPECT_THAT(changes, ::testing::Not(Contains("4:active=0")));
  // Bit 0 of the flags is the active state, so this reads the node itself and not just the
  // reported change.
  EXPECT_EQ(Node(*f, 6).flags & 1, 0);
}

TEST(MettaniTest, WritesItsTextWithoutANegationToo) {
  RuleFixture f(Sentence("滅多 = 3.1.21.1; に = 9.1 | 行く = 2.1.5.2 去 V1 1"));
  // ElementsAre admits no further change: に (word 2) stays active.
  EXPECT_THAT(f.Run(ExprMettani), ::testing::ElementsAre("1:main=kM1"));
  RuleFixture without_ni(Sentence("めった = 3.1.21.1 | 行く = 2.1.5.2 去 V1 1"));
  EXPECT_THAT(without_ni.Run(ExprMettani), ::testing::IsEmpty());
}

}  // namespace
}  // namespace karavel::rules

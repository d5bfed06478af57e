// The こと-forms (slot 176).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::ExpectRuleCases;
using testing::Sentence;

// The number in a row's name is the pattern it exercises. Small differences decide: pattern 1
// needs the same verb on both sides of ことは, so 行くことは帰る changes nothing. In pattern 7, 帰り as a verb
// stem gives kReturnVerb on なり, while as a noun (6.1) it gives kReturnVerb followed by kGoVerb; 金
// is a noun too but fits neither shape. ました at word 5 is untouched, which keeps the tense.
TEST(KotogaOoiTest, TakesEachPattern) {
  ExpectRuleCases({
      {"1 行くことは行くが", ExprKotogaOoi,
       Sentence("行く = 2.1.5.2 去 V1 1; こと = 6.9; は = 9.2 | 行く = 2.1.5.2 去 V1 1; が = 9.6 | 遅れる = 2.1.1.2 晚 V1 1"),
       {"H(1):A=kT1", "H(1):class=z", "2:active=0"}, ClassLettersT},
      {"1 行くことは帰る: another verb", ExprKotogaOoi,
       Sentence("行く = 2.1.5.2 去 V1 1; こと = 6.9; は = 9.2 | 帰る = 2.1.5.2 回 V1 1"), {}, ClassLettersT},
      {"2 降ることが多い", ExprKotogaOoi,
       Sentence("雨 = 6.1 雨 N 1; が = 9.1 | 降る = 2.1.5.2 下 V1 1; こと = 6.9; が = 9.1 | 多い = 3.1.18.2 多 A 1"),
       {"R(3):s10=kK1", "4:active=0", "5:active=0", "6:active=0", "H(3):class=z"}, ClassLettersT},
      {"2 降ることは多い", ExprKotogaOoi,
       Sentence("降る = 2.1.5.2 下 V1 1; こと = 6.9; は = 9.2 | 多い = 3.1.18.2 多 A 1"),
       {"R(1):s10=kK1", "2:active=0", "3:active=0", "4:active=0", "H(1):class=z"}, ClassLettersT},
      {"3 食べられるだけ食べる", ExprKotogaOoi,
       Sentence("食べ 食べる 2.1.1.7 吃 V1 1; られる = 14.7.1.2; だけ = 9.2 | 食べる = 2.1.1.2 吃 V1 1"),
       {"R(1):s10=kK2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"4 だけあって", ExprKotogaOoi,
       Sentence("プロ = 6.1 专家 N 1; だけ = 9.2; あって ある 2.1.6.11 | 上手だ = 3.1.21.2 好 A 1"),
       {"R(1):s7=kK3", "R(1):s7@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"5 見ないことには", ExprKotogaOoi,
       Sentence("見 見る 2.1.1.7 看 V1 1; ない = 5.0.27.2; こと = 6.9; に = 9.1; は = 9.2 | 分からない = 2.1.5.3"),
       {"R(1):s7=kK4", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "H(1):class=z"},
       ClassLettersT},
      {"6 行くことにする", ExprKotogaOoi, Sentence("行く = 2.1.5.2 去 V1 1; こと = 6.9; に = 9.1 | する = 2.1.16.2"),
       {"R(1):s13=kK5", "R(1):s13@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"7 お帰りになる: なる says the stem's verb and keeps the tense", ExprKotogaOoi,
       Sentence("お = 13.1; 帰り 帰る 2.1.5.7 回 V1 1; に = 9.1 | なり なる 2.1.5.7; ました ます 5.0.31.8"),
       {"1:active=0", "2:active=0", "3:active=0", "4:main=kReturnVerb"}, ClassLettersT},
      {"7 お帰りになる: a noun made of the continuative", ExprKotogaOoi,
       Sentence("お = 13.1; 帰り = 6.1 回去 N; に = 9.1 | なり なる 2.1.5.7; ました ます 5.0.31.8"),
       {"1:active=0", "2:active=0", "3:active=0", "4:main=kReturnVerb+kGoVerb"}, ClassLettersT},
      {"7 お金になる: a noun of another shape is no stem", ExprKotogaOoi,
       Sentence("お = 13.1; 金 = 6.1 钱 N; に = 9.1 | なり なる 2.1.5.7; ました ます 5.0.31.8"), {}, ClassLettersT},
  });
}

// In the phase, ことにする after a plain verb is taken earlier (slot 56, 行く's head gets kK5 in slot 2),
// so slot 176 finds こと, に and する consumed.
TEST(KotogaOoiTest, InThePhaseKotoniSuruIsTakenEarlier) {
  // The same sentence as the pattern 6 row above, where the rule run alone writes kK5 to R(1):s13
  // and consumes words 2 to 4.
  testing::RuleFixture f(Sentence("行く = 2.1.5.2 去 V1 1; こと = 6.9; に = 9.1 | する = 2.1.16.2"));
  // Called by hand because this test builds its own fixture instead of passing the function in a
  // table row.
  ClassLettersT(*f);
  // A superset match, since this test does not fix what else the 175 slots may change.
  EXPECT_THAT(f.RunSlots(1, 175), ::testing::IsSupersetOf(testing::ExpandRoles(
                                      *f, {"H(1):s2=kK5", "2:active=0", "3:active=0", "4:active=0"})));
  // Guards against rendering ことにする twice, once in s2 and again in s13.
  EXPECT_THAT(f.RunSlot(176), ::testing::IsEmpty());
}

}  // namespace
}  // namespace karavel::rules

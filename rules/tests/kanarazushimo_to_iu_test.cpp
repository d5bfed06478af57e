// The rules of slots 1-11 and 129, each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ExpectRuleCases;
using testing::HeadLetterT;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// Words are numbered from 1, straight through both ";" and "|", so this sentence reads 必ずしも 1, 高く
// 2, ない 3, 必ずしも 4, 安く 5, ない 6. Where a word's surface differs from its base form both are written
// ("高く 高い"); "=" stands for a base form equal to the surface. Expected changes such as
// "4:active=0" use these numbers, so inserting a word shifts every later expectation.
const std::string kKanarazushimoTwice = Sentence(
    "必ずしも = 8.1 一定 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2 | 必ずしも = 8.1 一定 |"
    "安く 安い 3.1.18.6 便宜 A 1; ない = 5.0.25.2");

// The rule pairs keys with negations by number, not by position: with ない at word 2 and the key at
// word 3 the pair still counts. A negation at word 1 does not, so the second case changes nothing.
// Only the key is consumed; in the two-pair sentence ない stays active at words 3 and 6, and
// counter=2 records how many negations are to be replaced later.
TEST(KanarazushimoNegTest, CountsThePairsAndConsumesTheirKeys) {
  ExpectRuleCases({
      {"two pairs", ExprKanarazushimoNeg, kKanarazushimoTwice, {"1:active=0", "4:active=0", "counter=2"}},
      {"no negation after word 1: the word stays", ExprKanarazushimoNeg,
       Sentence("ない = 5.0.25.2 | 必ずしも = 8.1 一定 | 高い = 3.1.18.2 贵 A 1"), {}},
      {"a negation before the key counts", ExprKanarazushimoNeg,
       Sentence("高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2 | 必ずしも = 8.1 一定 | 安い = 3.1.18.2 便宜 A 1"),
       {"3:active=0", "counter=1"}},
      // The kanji form wins wherever it stands; the scan has passed the kana form by then.
      {"必ずしも before かならずしも", ExprKanarazushimoNeg,
       Sentence("かならずしも = 8.1 一定 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2 | 必ずしも = 8.1 一定 |"
                "安い = 3.1.18.2 便宜 A 1"),
       {"4:active=0", "counter=1"}},
  });
}

// Fixes that the counter is rewritten even when the sentence holds no key. Otherwise a count left
// from earlier work would replace negations that belong to no 必ずしも.
TEST(KanarazushimoNegTest, ClearsALeftOverCounter) {
  RuleFixture f(Sentence("高い = 3.1.18.2 贵 A 1"));
  // Any value other than 0 serves here: the result lists changed fields, so a counter that started
  // at 0 and stayed there would not show up.
  f->pending_override = 3;
  EXPECT_EQ(f.Run(ExprKanarazushimoNeg), std::vector<std::string>{"counter=0"});
}

// Follows the counter from the rule to its consumer. Slot 1 leaves 2; the first two copies of the
// negation come out as the override and bring the count 2, 1, 0, and the third copy is the plain
// negation again.
TEST(KanarazushimoNegTest, TheNextTwoOverrideWritesCarryTheOverride) {
  RuleFixture f(kKanarazushimoTwice);
  f.RunSlot(1);
  char fields[3][20] = {};
  // The reference keeps each row a char[20]; a plain auto would decay to char* and lose the
  // length. ASSERT leaves the test at the first failed copy, before the buffers are compared.
  for (auto& field : fields) ASSERT_TRUE(CopyWithPendingOverride(*f, field, transfer::zh::kNegation));
  EXPECT_EQ(Text(fields[0]), transfer::zh::kOverride);
  EXPECT_EQ(Text(fields[1]), transfer::zh::kOverride);
  EXPECT_EQ(Text(fields[2]), transfer::zh::kNegation);
  EXPECT_EQ(f->pending_override, 0);
}

// The near misses matter as much as the matches. まるで夢ようだ lacks the の and changes nothing, ところだ
// fails where ところだった matches, and a noun あたり (6.1) ends the rule although a suffix あたり (14.2)
// follows later. A number after "@" is a word index: in 雨が降るかもしれない the text in s1 comes with 4,
// the place of かもしれない, and with あるいは in front it becomes 5.
TEST(FirstExpressionRulesTest, RenderTheirKeys) {
  const std::string ta_verb = "考えた 考える 2.1.1.8 考虑 V1 1";
  // A row holds a name, the rule, the sentence, the expected changes and, optionally, a function
  // that prepares the sentence first. The class=z changes are expected only in rows that pass
  // HeadLetterT.
  ExpectRuleCases({
      {"敢えて…ない", ExprAete, Sentence("敢えて = 8.1 敢 | 言わ 言う 2.1.9.1 说 V1 1; ない = 5.0.25.2"),
       {"1:main=kAete", "1:override=F", "3:active=0"}},
      {"敢えて without a negation", ExprAete, Sentence("敢えて = 8.1 敢 | 言う = 2.1.9.2 说 V1 1"), {}},
      {"た-form あげくの果てに", ExprAgeku,
       Sentence(ta_verb + " | あげく = 6.1 结果 N 1; の = 9.3 | 果て = 6.1 尽头 N 1; に = 9.1 | 決めた 決める 2.1.1.8 决定 V1 1"),
       {"2:main=kAgeku", "3:active=0", "4:active=0", "5:active=0"}},
      {"noun の あげく", ExprAgeku,
       Sentence("議論 = 6.2 讨论 N 1; の = 9.3 | あげく = 6.1 结果 N 1 | 決めた 決める 2.1.1.8 决定 V1 1"),
       {"3:main=kAgeku"}},
      {"あげく with nothing before it", ExprAgeku, Sentence("あげく = 6.1 结果 N 1 | 決めた 決める 2.1.1.8 决定 V1 1"), {}},
      {"まるで noun の ようだ", ExprAtakamo,
       Sentence("まるで = 8.1 好像 | 夢 = 6.1 梦 N 1; の = 9.3 | ようだ = 5.0.26.2"),
       {"1:main=kAtakamoKey", "3:active=0", "4:main=kAtakamoYouda"}},
      {"あたかも verb か の ようだ", ExprAtakamo,
       Sentence("あたかも = 8.1 好像 | 知る = 2.1.5.2 知道 V1 1; か = 9.4; の = 9.3 | ようだ = 5.0.26.2"),
       {"1:main=kAtakamoKey", "3:active=0", "4:active=0", "5:main=kAtakamoYouda"}},
      {"まるで noun ようだ: no case holds", ExprAtakamo, Sentence("まるで = 8.1 好像 | 夢 = 6.1 梦 N 1 | ようだ = 5.0.26.2"),
       {}},
      {"suffix あたり", ExprAtari, Sentence("一人 = 6.7 一个人 N 1; あたり = 14.2 | 千円 = 6.7 一千日元 N 1"),
       {"R(1):s11=kAtari", "2:active=0"}},
      {"a noun あたり ends the rule", ExprAtari,
       Sentence("駅 = 6.1 车站 N 1; の = 9.3 | あたり = 6.1 附近 N 1 | 一人 = 6.7 一个人 N 1; あたり = 14.2 |"
                "千円 = 6.7 一千日元 N 1"),
       {}},
      {"あっての", ExprAtte, Sentence("客 = 6.1 顾客 N 1; あって ある 2.1.6.9 | の = 9.3 | 商売 = 6.2 生意 N 1"),
       {"R(1):s13=kAtteSlot", "R(1):s13@=2", "2:active=0", "3:main=kAtteNo", "H(3):class=z"},
       HeadLetterT<3>},
      {"あながち…ない", ExprAnagachi, Sentence("あながち = 8.1 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2"),
       {"1:main=kAnagachi", "1:override=F", "3:active=0"}},
      {"あまりにも…すぎる", ExprAmarini,
       Sentence("あまりに = 8.1 太; も = 9.2 | 高 高い 3.1.18.5 贵 A 1; すぎる = 14.7.1.2 太"),
       {"1:active=0", "2:active=0"}},
      {"あまりに without すぎる", ExprAmarini, Sentence("あまりに = 8.1 太 | 高い = 3.1.18.2 贵 A 1"), {}},
      {"危うく…ところだった", ExprAyauku,
       Sentence("危うく = 8.1 | 飛行機 = 6.1 飞机 N 1; に = 9.1 | 乗り遅れる = 2.1.1.2 没赶上 V1 1 |"
                "ところ = 6.9; だった だ 5.0.25.8"),
       {"1:main=kAyauku", "1:override=F", "5:active=0", "6:active=0"}},
      {"危うく…ところだ", ExprAyauku,
       Sentence("危うく = 8.1 | 乗り遅れる = 2.1.1.2 没赶上 V1 1 | ところ = 6.9; だ = 5.0.25.2"), {}},
      {"かもしれない alone", ExprAruiwa,
       Sentence("雨 = 6.1 雨 N 1; が = 9.1 | 降る = 2.1.5.2 下 V1 1; かもしれない = 5.0.25.2"),
       {"4:active=0", "H(3):class=z", "H(3):s1=kAruiwa", "H(3):s1@=4"}, HeadLetterT<3>},
      {"あるいは…かもしれない", ExprAruiwa,
       Sentence("あるいは = 11.1 或者 | 雨 = 6.1 雨 N 1; が = 9.1 | 降る = 2.1.5.2 下 V1 1; かもしれない = 5.0.25.2"),
       {"1:active=0", "5:active=0", "H(4):class=z", "H(4):s1=kAruiwa", "H(4):s1@=5"}, HeadLetterT<4>},
      {"は言うまでもない", ExprIuMademonai,
       Sentence("健康 = 6.3 健康 N 1; は = 9.2 | 言う = 2.1.9.2 说 V1 1; まで = 9.2; も = 9.2; ない = 3.1.18.2"),
       {"3:main=kIuMademonai", "4:active=0", "5:active=0", "6:active=0"}},
      {"言うまでもない with nothing before it", ExprIuMademonai,
       Sentence("言う = 2.1.9.2 说 V1 1; まで = 9.2; も = 9.2; ない = 3.1.18.2"), {}},
  });
}

// ExprAnagachi also accepts かならずしも, so its result depends on what slot 1 has consumed before it.
TEST(FirstExpressionRulesTest, AnagachiSeesOnlyTheUnpairedKanarazushimo) {
  const std::string kana_then_kanji = Sentence(
      "かならずしも = 8.1 一定 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2 | 必ずしも = 8.1 一定 |"
      "安い = 3.1.18.2 便宜 A 1");
  RuleFixture f(kana_then_kanji);
  // Slot 1 finds one negation (word 3) and spends it on the kanji form at word 4, giving
  // counter=1. The kana form at word 1 stays active, so a later slot can still render it and
  // consume the same ない.
  EXPECT_THAT(f.RunSlots(1, 7), UnorderedElementsAreArray({"1:main=kAnagachi", "1:override=F", "3:active=0",
                                                           "4:active=0", "counter=1"}));
  RuleFixture paired(kKanarazushimoTwice);
  // Both keys are gone after slot 1, so slots 2 to 7 add nothing and the negations at words 3 and
  // 6 stay active.
  EXPECT_THAT(paired.RunSlots(1, 7), UnorderedElementsAreArray({"1:active=0", "4:active=0", "counter=2"}));
}

TEST(SahodoTest, RendersTheKeyAndTheNegation) {
  ExpectRuleCases({
      {"あまり…ない", ExprSahodo,
       Sentence("料理 = 6.1 菜 N 1; は = 9.2 | あまり = 8.1 | 辛く 辛い 3.1.18.6 辣 A 1; ない = 5.0.25.2"),
       {"3:main=kSahodoT1", "5:active=0"}},
      {"さほど…ない", ExprSahodo, Sentence("さほど = 8.1 | 高く 高い 3.1.18.6 贵 A 1; ない = 5.0.25.2"),
       {"1:main=kSahodoT3", "3:active=0"}},
      {"あまりない keeps its negation", ExprSahodo, Sentence("お金 = 6.1 钱 N 1; が = 9.1 | あまり = 8.1; ない = 3.1.18.2"),
       {"3:main=kSahodoT1", "4:main=kSahodoNai"}},
      {"さほどない", ExprSahodo, Sentence("さほど = 8.1; ない = 3.1.18.2"), {"1:main=kSahodoT3", "2:main=kSahodoNai"}},
      {"あまり寝ていない: little of it done", ExprSahodo,
       Sentence("あまり = 8.2 | 寝て 寝る 2.1.1.11 睡 V1 1; いる = 14.7.1.2; ない = 5.0.25.2"),
       {"1:main=kLittleOfItDone", "4:active=0"}},
      {"あまり食べなかった: little of it done", ExprSahodo,
       Sentence("あまり = 8.2 | 食べ 食べる 2.1.1.3 吃 V1 1; なかった ない 14.5.18.7"),
       {"1:main=kLittleOfItDone", "3:active=0"}},
      {"あまり食べない: a habit", ExprSahodo,
       Sentence("あまり = 8.2 | 食べ 食べる 2.1.1.3 吃 V1 1; ない = 14.5.18.2"), {"1:main=kSahodoT1", "3:active=0"}},
      {"after a verb the rule ends", ExprSahodo,
       Sentence("食べた 食べる 2.1.1.8 吃 V1 1; あまり = 6.1 | 眠く 眠い 3.1.18.6 困 A 1; ない = 5.0.25.2"), {}},
  });
}

}  // namespace
}  // namespace karavel::rules

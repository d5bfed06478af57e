// The rules of slots 180-182 and 186-189 on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/testing/sentence_builder.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ExpectRuleCases;
using testing::HeadLetterT;
using testing::RuleFixture;
using testing::Sentence;
using testing::SwitchedOff;
using ::testing::UnorderedElementsAreArray;

TEST(OokuAndNaruTest, EachOnItsPattern) {
  const std::string takaku = "高く 高い 3.1.18.6 贵 A 1; ";
  ExpectRuleCases({
      {"学生の多く", ExprOoku, Sentence("学生 = 6.1 学生 N 1; の = 9.1; 多く = 6.1 | 来た 来る 2.1.15.8 来 V1 1"),
       {"H(2):s4=kOoku", "H(2):s4@=3", "2:active=0", "3:active=0"}},
      {"多く without の", ExprOoku, Sentence("多く = 6.1 | 来た 来る 2.1.15.8 来 V1 1"), {}},
      // Still to come at the end of the sentence, the change is foretold: 会变 before one character.
      {"高くなる", ExprNaruAdjective, Sentence(takaku + "なる = 2.1.5.2 变 V1 1"), {"H(1):s13=kForetoldChange", "2:active=0"}},
      {"高くなった: past", ExprNaruAdjective, Sentence(takaku + "なった なる 2.1.5.8 变 V1 1"),
       {"H(1):C=kChangeLe", "2:active=0"}},
      {"高くなりました: past", ExprNaruAdjective,
       Sentence(takaku + "なり なる 2.1.5.7 变 V1 1; ました ます 5.0.27.8"), {"H(1):C=kChangeLe", "2:active=0"}},
      {"高くなります: not past", ExprNaruAdjective,
       Sentence(takaku + "なり なる 2.1.5.7 变 V1 1; ます = 5.0.27.2"), {"H(1):s13=kForetoldChange", "2:active=0"}},
      {"とても高くなる: on とても's head", ExprNaruAdjective,
       Sentence("とても = 8.1 很 F 1 | " + takaku + "なる = 2.1.5.2 变 V1 1"), {"H(1):s13=kForetoldChangeLong", "3:active=0"}},
      {"高くなる前に: not foretold", ExprNaruAdjective, Sentence(takaku + "なる = 2.1.5.2 变 V1 1; 前 = 6.1 前 N 1"),
       {"H(1):s13=kBecome", "2:active=0"}},
      {"例年より高くなる: more so than the standard", ExprNaruAdjective,
       Sentence("例年 = 6.1 往年 N 1; より = 9.1 | " + takaku + "なる = 2.1.5.2 变 V1 1"), {"H(3):s13=kY3", "4:active=0"}},
      {"行かなくなる: slot 7", ExprNaruAdjective,
       Sentence("行か 行く 2.1.5.3 去 V1 1; なく ない 5.0.25.6; なる = 2.1.5.2 变 V1 1"),
       {"H(2):s7=kNaru", "3:active=0"}},
      {"a consumed なく: slot 13", ExprNaruAdjective,
       Sentence("行か 行く 2.1.5.3 去 V1 1; なく ない 5.0.25.6; なる = 2.1.5.2 变 V1 1"),
       {"H(2):s13=kNaru", "3:active=0"}, SwitchedOff<2>},
      // Coming on, the change is said with 起来 alone; come on by now, with 了 too.
      {"暑くなってきた", ExprNaruAdjective,
       Sentence("暑く 暑い 3.1.18.6 热 A 1; なって なる 2.1.5.11; きた くる 2.1.15.8 来 V1 1"),
       {"H(1):A=kNaruComing", "H(1):C=kChangeLe", "2:active=0", "3:active=0"}},
      {"暑くなってくる", ExprNaruAdjective,
       Sentence("暑く 暑い 3.1.18.6 热 A 1; なって なる 2.1.5.11; くる = 2.1.15.2 来 V1 1"),
       {"H(1):A=kNaruComing", "2:active=0", "3:active=0"}},
      // Asked whether it can become so: 能 (kY6) before, a little more of the quality, no 变得, no 不.
      {"安くなりませんか", ExprNaruAdjective,
       Sentence(takaku + "なり なる 2.1.5.7 变 V1 1; ませ ます 5.0.27.3; ん ぬ 5.0.27.10; か = 9.4"),
       {"1:main=\"贵一点\"", "H(1):s2=kY6", "2:active=0", "3:active=0", "4:active=0"}},
      {"安くなりません: a statement that it does not come, no 变", ExprNaruAdjective,
       Sentence(takaku + "なり なる 2.1.5.7 变 V1 1; ませ ます 5.0.27.3; ん ぬ 5.0.27.10"), {"2:active=0"}},
      {"先生になる: no adjective", ExprNaruAdjective, Sentence("先生 = 6.1 老师 N 1; に = 9.1; なる = 2.1.5.2"), {}},
      // する made so: the adjective says what is asked for, a little more of it; negated, a dish so made.
      {"安くしてください", ExprNaruAdjective,
       Sentence("安く 安い 3.1.18.6 便宜 A 1 | して する 2.1.16.11 做 V1 1; ください くださる 2.1.5.5 给 V1 1"),
       {"1:main=\"便宜一点\"", "2:active=0"}},
      {"静かにしてください: the な-adjective's continuative", ExprNaruAdjective,
       Sentence("静かに 静かだ 3.1.21.7 安静 A 1 | して する 2.1.16.11 做 V1 1; ください くださる 2.1.5.5 给 V1 1"),
       {"1:main=\"安静一点\"", "2:active=0"}},
      {"静か に する: the stem and に apart", ExprNaruAdjective,
       Sentence("静か 静かだ 3.0.21.1 安静 A 1; に = 9.1 | する = 2.1.16.2 做 V1 1"),
       {"1:main=\"安静一点\"", "2:active=0", "3:active=0"}},
      {"辛くしないでください", ExprNaruAdjective,
       Sentence("辛く 辛い 3.1.18.6 辣 A 1 | し する 2.1.16.3 做 V1 1; ないで ない 5.0.25.11; ください くださる 2.1.5.5 给 V1 1"),
       {"1:main=\"做辣的\"", "2:active=0"}},
      {"静かにしない: a negated な-adjective is left alone", ExprNaruAdjective,
       Sentence("静かに 静かだ 3.1.21.7 安静 A 1 | し する 2.1.16.3 做 V1 1; ない = 5.0.25.2"), {}},
      {"勉強する: no adjective", ExprNaruAdjective, Sentence("勉強 = 6.2 学习 N 1; する = 2.1.16.2 做 V1 1"), {}},
      {"先生にする: a noun with に", ExprNaruAdjective, Sentence("先生 = 6.1 老师 N 1; に = 9.1; する = 2.1.16.2"), {}},
      {"静かになる", ExprNaruNaStem, Sentence("静か 静かだ 3.0.21.1 安静 A 1; に = 9.1; なる = 2.1.5.2 变 V1 1"),
       {"H(1):s13=kNaru", "H(1):s13@=3", "2:active=0", "3:active=0"}},
      {"春になる", ExprNaruTime, Sentence("春 = 6.10 春天 N 1; に = 9.1; なる = 2.1.5.2 变 V1 1"),
       {"P(3):s13=kKaraMadeTo", "2:active=0", "3:active=0"}},
      {"三時になる: a time noun by its class", ExprNaruTime,
       Sentence("三時 = 6.1 三点 N 1 11620; に = 9.1; なる = 2.1.5.2 变 V1 1"),
       {"P(3):s13=kKaraMadeTo", "2:active=0", "3:active=0"}},
      {"住んで五年になる: 已经 before the span", ExprNaruTime,
       Sentence("住んで 住む 2.1.9.11 住 V1 1 | 五 = 6.7 五 U 1; 年 = 14.3 年 S 1; に = 9.1 | なる = 2.1.5.2 变 V1 1"),
       {"P(5):s13=kChangeLe", "P(3):s2=kTeAruAlready", "4:active=0", "5:active=0"}},
      {"先生になって, 春になる: the first ends the rule", ExprNaruTime,
       Sentence("先生 = 6.1 老师 N 1; に = 9.1; なって なる 2.1.5.11 | 春 = 6.10 春天 N 1; に = 9.1; なる = 2.1.5.2"), {}},
      {"春になって, 先生になる: the second ends it", ExprNaruTime,
       Sentence("春 = 6.10 春天 N 1; に = 9.1; なって なる 2.1.5.11 | 先生 = 6.1 老师 N 1; に = 9.1; なる = 2.1.5.2"),
       {"P(3):s13=kKaraMadeTo", "2:active=0", "3:active=0"}},
  });
}

const std::string kOmachi = "お = 13.1; 待ち 待つ 2.1.6.7 等候 V1 1; ";
// 先生 に | お 書き いただける
const std::string kSenseiNi = "先生 = 6.1 老师 N 1 12000; に = 9.1 | お = 13.1; 書き 書く 2.1.4.7 写 V1 1; ";

// A verb whose Chinese fills its whole translation field (79 bytes): it cannot join the key's text.
const std::string kLongChinese = std::string(78, 'x') + "x";

TEST(KudasaiTest, RequestsAndFavours) {
  ExpectRuleCases({
      {"水をください", ExprKudasai, Sentence("水 = 6.1 水 N 1; を = 9.1 | ください くださる 2.1.5.5 给 V1 1"),
       {"3:main=kKudasai"}},
      // 请 is the request's, before the places and times of the action (请在接待处填写).
      {"お待ちください", ExprKudasai, Sentence(kOmachi + "ください くださる 2.1.5.5 给 V1 1"),
       {"3:main=\"等候\"", "3:override=V", "4:s2=kPlease", "1:active=0", "2:active=0"}},
      {"お待ちください: the verb's main text first", ExprKudasai, Sentence(kOmachi + "ください くださる 2.1.5.5 给 V1 1"),
       {"3:main=kNaruComing", "3:override=V", "4:s2=kPlease", "1:active=0", "2:active=0"},
       [](JcSentence& s) { SetMainText(s, 2, zh::kNaruComing); }},
      {"お待ちください: a Chinese too long to join stays on the verb", ExprKudasai,
       Sentence("お = 13.1; 待ち 待つ 2.1.6.7 " + kLongChinese + " V1 1; ください くださる 2.1.5.5 给 V1 1"),
       {"3:main=kPlease", "1:active=0"}},
      {"待ってください: no prefix", ExprKudasai, Sentence("待って 待つ 2.1.6.11 等 V1 1; ください くださる 2.1.5.5 给 V1 1"),
       {}},
      {"お待ちいただく", ExprKudasai, Sentence(kOmachi + "いただく = 2.1.4.2 领受 V1 1"),
       {"3:main=\"请等候\"", "3:override=V", "1:active=0", "2:active=0"}},
      {"お待ちいただけるか: whether one can", ExprKudasai, Sentence(kOmachi + "いただける = 2.1.1.2 能领受 V1 1; か = 9.4"),
       {"3:main=\"等候\"", "3:override=V", "5:s2=kY6", "1:active=0", "2:active=0"}},
      // Stated, not asked, いただける says one may (ご利用いただけます: 可以使用).
      {"お待ちいただける: stated", ExprKudasai, Sentence(kOmachi + "いただける = 2.1.1.2 能领受 V1 1"),
       {"3:main=\"等候\"", "3:override=V", "4:s2=kTeIi", "1:active=0", "2:active=0"}},
      // Denied, one may not: 不能, the negation said by it (ご利用いただけません: 不能使用, not 可以不使用).
      {"お待ちいただけません: denied", ExprKudasai,
       Sentence(kOmachi + "いただけ いただける 2.2.1.7 能领受 V1 1; ませ ます 14.7.31.3; ん ぬ 5.0.27.10"),
       {"3:main=\"等候\"", "3:override=V", "6:s2=kKotogaDekinaku", "1:active=0", "2:active=0", "5:active=0"}},
      {"お待ちいただけない: denied", ExprKudasai, Sentence(kOmachi + "いただけ いただける 2.2.1.7 能领受 V1 1; ない = 5.0.25.2"),
       {"3:main=\"等候\"", "3:override=V", "5:s2=kKotogaDekinaku", "1:active=0", "2:active=0", "4:active=0"}},
      {"先生にお書きいただく: the request goes to the に phrase", ExprKudasai,
       Sentence(kSenseiNi + "いただく = 2.1.4.2 领受 V1 1"),
       {"P(2):s13=kPlease", "P(2):s13@=5", "w2:head_phrase=P(5)", "5:main=\"写\"", "5:override=V", "2:active=0",
        "3:active=0", "4:active=0"}},
      {"先生にお書きいただけるか", ExprKudasai, Sentence(kSenseiNi + "いただける = 2.1.1.2 能领受 V1 1; か = 9.4"),
       {"P(2):s13=kCanPlease", "P(2):s13@=5", "w2:head_phrase=P(5)", "5:main=\"写\"", "5:override=V", "2:active=0",
        "3:active=0", "4:active=0"}},
      // お願いします after the thing asked for, an action (a サ変 noun) or a destination; alone it stays.
      {"席をお願いします", ExprKudasai, Sentence("席 = 6.1 座位 N 1; を = 9.1 | お願いします = 12.3 拜托了 X 1"),
       {"3:main=kKudasai"}},
      {"切符を二枚お願いします: across the quantity", ExprKudasai,
       Sentence("切符 = 6.1 票 N 1; を = 9.1 | 二 = 6.7 二 U 1; 枚 = 14.3 张 S 1 | お願いします = 12.3 拜托了 X 1"),
       {"5:main=kKudasai"}},
      {"会計をお願いします", ExprKudasai, Sentence("会計 = 6.2 结账 N 1; を = 9.1 | お願いします = 12.3 拜托了 X 1"),
       {"3:main=kPlease"}},
      {"空港までお願いします", ExprKudasai, Sentence("空港 = 6.1 机场 N 1; まで = 9.1 到 E 1 | お願いします = 12.3 拜托了 X 1"),
       {"H(3):s2=kPlease", "3:active=0"}},
      {"お願いします alone", ExprKudasai, Sentence("お願いします = 12.3 拜托了 X 1"), {}},
      {"空港にお願いします: neither を nor まで", ExprKudasai,
       Sentence("空港 = 6.1 机场 N 1; に = 9.1 | お願いします = 12.3 拜托了 X 1"), {}},
      {"駅にお書きいただく: not a person", ExprKudasai,
       Sentence("駅 = 6.1 车站 N 1 11000; に = 9.1 | お = 13.1; 書き 書く 2.1.4.7 写 V1 1; いただく = 2.1.4.2"),
       {"5:main=\"请写\"", "5:override=V", "3:active=0", "4:active=0"}},
  });
}

TEST(ChigauAndNoHitoTest, EachOnItsPattern) {
  const std::string chigai = "違い 違う 2.1.9.7 不同 V1 1; ";
  ExpectRuleCases({
      {"違いません", ExprChigau, Sentence(chigai + "ませ ます 5.0.27.1; ん ぬ 5.0.28.2"), {"1:main=kChigau"}},
      {"違わない", ExprChigau, Sentence("違わ 違う 2.1.9.3 不同 V1 1; ない = 5.0.25.2"), {"1:main=kChigau"}},
      {"違わない, ない consumed", ExprChigau, Sentence("違わ 違う 2.1.9.3 不同 V1 1; ない = 5.0.25.2"), {},
       SwitchedOff<2>},
      {"違います", ExprChigau, Sentence(chigai + "ます = 5.0.27.2"), {}},
      {"日本の人", ExprNoHito, Sentence("日本 = 6.4 日本 N 1 12590; の = 9.1; 人 = 6.1 人 N 1"),
       {"H(2):class=z", "2:active=0"}, HeadLetterT<2>},
      {"東京の人: not a country", ExprNoHito, Sentence("東京 = 6.4 东京 N 1 12500; の = 9.1; 人 = 6.1 人 N 1"), {},
       HeadLetterT<2>},
  });
}


// 日本料理が | 好きな | 店です: the が phrase (node 6) hangs from the last phrase (9), 好きな's phrase
// (7) from 店です's (8), whose joined node is 9.
std::string LikedShop(std::string_view liking) {
  return "* 2D <係:ガ格><GA1>\n  日本料理 = 6.1 日本菜 N 1\n  が = 9.1\n* 2D <係:連体><体言>\n  " + std::string(liking) +
         "\n* -1D <係:文末><体言>\n  店 = 6.1 店 N 1\n  です = 4.0.27.2\nE\n";
}
const std::string kSukina = "好きな 好きだ 3.0.21.4 喜欢 A 1";

// The liking phrase hangs from the joined node instead (relation handled), and 店です's phrase
// carries an S-feature: step 2 has something to move.
void LikingHangsAbove(JcSentence& s) {
  ASSERT_TRUE(RemoveRelation(s, 8, 7, "D3", nullptr));
  AddRelation(s, 9, 7, "D3", 1);
  EditWord(s, 7).head_phrase = 9;
  SetText(EditWord(s, 8).s_features, "|S2|");
}

TEST(SukiKiraiTest, TheGaPhraseHangsFromTheLiking) {
  RuleFixture f(LikedShop(kSukina));
  ASSERT_EQ(PhraseHeadOf(*f, 2), 6);
  ASSERT_EQ(HeadOf(*f, 3), 7);
  EXPECT_THAT(f.Run(ExprSukiKirai), UnorderedElementsAreArray({"w6:D20=7", "relation- 9<6:D20", "relation+ 7<6:D20"}));
  // A K mark stays; an open one becomes '*'.
  RuleFixture kept(LikedShop(kSukina));
  SetText(EditNode(*kept, 6).mark, "K");
  EXPECT_THAT(kept.Run(ExprSukiKirai), UnorderedElementsAreArray({"w6:D20=7", "relation- 9<6:D20", "relation+ 7<6:D20"}));
  RuleFixture open(LikedShop(kSukina));
  SetText(EditNode(*open, 6).mark, "?");
  EXPECT_THAT(open.Run(ExprSukiKirai),
              UnorderedElementsAreArray({"w6:D20=7", "relation- 9<6:D20", "relation+ 7<6:D20", "6:mark=*"}));
}

TEST(SukiKiraiTest, TheAdnominalLikingModifiesTheNounAfterIt) {
  RuleFixture f(LikedShop(kSukina));
  LikingHangsAbove(*f);
  const int d3 = Word(*f, 7).relation_slots[2];
  std::vector<std::string> expected = {"w6:D20=7", "relation- 9<6:D20", "relation+ 7<6:D20", "w6:relation=D7",
                                       "w7:D7=8", "relation- 9<7:D3", "relation+ 8<7:D7"};
  if (d3 != 0) expected.push_back("w7:D3=0");
  EXPECT_THAT(f.Run(ExprSukiKirai), UnorderedElementsAreArray(expected));
  EXPECT_EQ(Text(Word(*f, 7).relation), "D3");  // the liking's own code stays
  for (const AgendaItem* r = f->relations; r != nullptr; r = r->next) {
    if (r->head == 8 && r->dependent == 7) {
      EXPECT_EQ(r->handled, 1);
    }
  }
}

TEST(SukiKiraiTest, NothingMovesWithoutItsPattern) {
  // 好きだ (not adnominal): step 1 only; 嫌いな after a non-noun; a が phrase that is not D20.
  RuleFixture predicate(LikedShop("好き 好きだ 3.0.21.1 喜欢 A 1"));
  LikingHangsAbove(*predicate);
  EXPECT_THAT(predicate.Run(ExprSukiKirai),
              UnorderedElementsAreArray({"w6:D20=7", "relation- 9<6:D20", "relation+ 7<6:D20"}));
  RuleFixture not_ga(LikedShop(kSukina));
  SetText(EditWord(*not_ga, 6).relation, "D3");
  EXPECT_THAT(not_ga.Run(ExprSukiKirai), ::testing::IsEmpty());
  // No S-feature after the liking: step 2 leaves it.
  RuleFixture no_s(LikedShop(kSukina));
  LikingHangsAbove(*no_s);
  SetText(EditWord(*no_s, 8).s_features, "|S1|");
  EXPECT_THAT(no_s.Run(ExprSukiKirai), UnorderedElementsAreArray({"w6:D20=7", "relation- 9<6:D20", "relation+ 7<6:D20"}));
}

TEST(SukiKiraiTest, NoMatchingRelationAddsNothingWithNodeZero) {
  // The liking's relation is gone: the remove finds nothing (flag 0) and the new one carries 0.
  RuleFixture gone(LikedShop(kSukina));
  LikingHangsAbove(*gone);
  ASSERT_TRUE(RemoveRelation(*gone, 9, 7, "D3", nullptr));
  std::vector<std::string> changes = gone.Run(ExprSukiKirai);
  EXPECT_THAT(changes, ::testing::Contains("relation+ 8<7:D7"));
  for (const AgendaItem* r = gone->relations; r != nullptr; r = r->next) {
    if (r->head == 8 && r->dependent == 7) {
      EXPECT_EQ(r->handled, 0);
    }
  }
  // The が phrase hangs from nothing (head phrase 0) and the liking has no parent: no relation
  // with node 0 is added or removed.
  RuleFixture orphan(LikedShop(kSukina));
  EditWord(*orphan, 3).parent = 0;
  ASSERT_EQ(HeadOf(*orphan, 3), 0);
  EXPECT_THAT(orphan.Run(ExprSukiKirai), ::testing::IsEmpty());
  for (const std::string& r : transfer::testing::Relations(*orphan)) EXPECT_EQ(r.find("0<"), std::string::npos) << r;
}

}  // namespace
}  // namespace karavel::rules

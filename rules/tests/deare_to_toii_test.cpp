// The rules of slots 130-141 and 178, each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/testing/phase_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// Fragments are strings joined by hand: a semicolon separates words, a bar opens the next phrase,
// and word numbers run on across the bar. An equals sign in the second place gives the word its
// own surface as base form. This fragment ends without a separator, so each row adds one, and 学生
// is word 1 wherever it leads.
const std::string kGakusei = "学生 = 6.1 学生 N 1 12300";
// Brings its own bar, so it must follow a fragment that has no separator at its end. It gives the
// expression something to lead up to. The expected lists leave this word itself unchanged.
const std::string kIku = " | 行く = 2.1.5.2 去 V1 1";
const std::string kNai = "ない = 14.5.18.2 不 G";
// The same base form as kNai, with another surface and another last number in its code. A rule
// that asks for the base form sees both alike, so the rows with なければ check that the conditional is
// told apart: 学生でない限り gives kDeNaiKagiri, 学生でなければ gives kDeNakereba.
const std::string kNakereba = "なければ ない 14.5.18.5";

// A row holds a name, the one rule to run, the sentence and the fields expected to change; an
// empty list means the rule must leave the sentence alone. The s7@ entry is the slot's link, here
// the word after the anchor even if the rule does not consume it: in 静かであれ the link is 2, which is
// 行く. である is decided by what follows: 田中 gives slot 13, こと only a letter and two words switched
// off, a verb nothing.
TEST(CopulaRulesTest, DeareAndDearu) {
  ExpectRuleCases({
      {"学生であっても", ExprDeare, Sentence(kGakusei + "; であって だ 4.0.25.24; も = 9.2" + kIku),
       {"P(1):s7=kDeattemo", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      {"学生であれ", ExprDeare, Sentence(kGakusei + "; であれ だ 4.0.25.17" + kIku),
       {"P(1):s7=kDeare", "P(1):s7@=2", "2:active=0"}},
      {"静かであっても", ExprDeare, Sentence("静かであって 静かだ 3.0.21.24 安静 A; も = 9.2" + kIku),
       {"P(1):s7=kAdjectiveDeattemo", "P(1):s7@=2", "2:active=0"}},
      {"静かであれ (type 22): nothing consumed", ExprDeare, Sentence("静かであれ 静かだ 3.0.22.18 安静 A" + kIku),
       {"P(1):s7=kAdjectiveDeare", "P(1):s7@=2"}},
      {"静かであれ in type 21's form of type 22: nothing", ExprDeare,
       Sentence("静かであれ 静かだ 3.0.21.18 安静 A" + kIku), {}},
      {"学生である田中", ExprDearu, Sentence(kGakusei + "; である だ 4.0.25.2 | 田中 = 6.5 田中 N 1"),
       {"P(1):s13=kNiShitewa", "P(1):s13@=2", "2:active=0"}},
      {"重要であること", ExprDearu, Sentence("重要 = 6.1 重要 N 1; である だ 4.0.25.2; こと = 6.9"),
       {"H(2):class=z", "2:active=0", "3:active=0"}, AllLettersT},  // P(2) is H(2) here
      {"である before a verb: nothing", ExprDearu, Sentence(kGakusei + "; である だ 4.0.25.2" + kIku), {}},
  });
}

// A noun has its で or じゃ as word 2 and ない after it, while a na-adjective holds the copula in word
// 1, so its ない is word 2 and the numbers shift by one. In slot 15 a noun gets kT1 even when no
// question is marked; 静かじゃない gets it only before か or ？. か also sets the B text and is switched
// off, but ？ stays active. In the でもなければ pair each half links to its own でも, words 2 and 5.
TEST(CopulaRulesTest, NegatedCopula) {
  // Every row here and below that expects class=z passes AllLettersT, so a new row that checks a
  // letter should pass it too.
  ExpectRuleCases({
      {"学生でない限り", ExprNaiKagiri, Sentence(kGakusei + "; で だ 4.0.25.11; " + kNai + "; 限り = 6.1" + kIku),
       {"P(1):s7=kDeNaiKagiri", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "H(3):class=z"},
       AllLettersT},
      {"学生でなければ", ExprNaiKagiri, Sentence(kGakusei + "; で だ 4.0.25.11; " + kNakereba + kIku),
       {"P(1):s7=kDeNakereba", "P(1):s7@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      {"静かでないと", ExprNaiKagiri, Sentence("静かで 静かだ 3.0.21.11 安静 A; " + kNai + "; と = 9.3" + kIku),
       {"P(1):s7=kAdjectiveDeNaiTo", "P(1):s7@=2", "2:active=0", "3:active=0", "H(2):class=z"}, AllLettersT},
      // Both groups hold at word 1 (a noun in the na-adjective で form, で read as ない): group A
      // has no case, so group B's conditional case is not tried.
      {"group A without a case leaves group B untried", ExprNaiKagiri,
       Sentence("静か = 6.1.21.11 安静 N 1; で ない 14.5.18.5; " + kNai + kIku), {}, AllLettersT},
      {"学生ではないか", ExprJanai, Sentence(kGakusei + "; で だ 4.0.25.11; は = 9.2; " + kNai + "; か = 9.4"),
       {"P(1):s15=kT2+kT1", "P(1):s15@=2", "P(1):B=kJanaiQuestion", "2:active=0", "3:active=0", "4:active=0",
        "5:active=0"}},
      {"学生じゃない", ExprJanai, Sentence(kGakusei + "; じゃ だ 4.0.25.13; " + kNai),
       {"P(1):s15=kT2+kT1", "P(1):s15@=2", "2:active=0", "3:active=0"}},
      {"静かじゃない？", ExprJanai, Sentence("静かじゃ 静かだ 3.0.21.13 安静 A; " + kNai + "; ？ = 1.2"),
       {"P(1):s15=kT2+kT1", "P(1):s15@=2", "2:active=0"}},
      {"静かじゃないか", ExprJanai, Sentence("静かじゃ 静かだ 3.0.21.13 安静 A; " + kNai + "; か = 9.4"),
       {"P(1):s15=kT2+kT1", "P(1):s15@=2", "P(1):B=kJanaiQuestion", "2:active=0", "3:active=0"}},
      {"静かじゃない", ExprJanai, Sentence("静かじゃ 静かだ 3.0.21.13 安静 A; " + kNai),
       {"P(1):s15=kT2", "P(1):s15@=2", "2:active=0"}},
      // After an い-adjective じゃない never denies: asked it is 不是很…吗 with one 吗, stated 嘛.
      {"いいじゃないか", ExprJanai, Sentence("いい = 3.0.18.2 好 A; じゃ だ 4.0.25.13; " + kNai + "; か = 9.4"),
       {"P(1):s15=kT2+kT1+kJanaiDegree", "P(1):s15@=2", "P(1):B=kJanaiQuestion", "2:active=0", "3:active=0",
        "4:active=0"}},
      {"いいじゃない？", ExprJanai, Sentence("いい = 3.0.18.2 好 A; じゃ だ 4.0.25.13; " + kNai + "; ？ = 1.2"),
       {"P(1):s15=kT2+kT1+kJanaiDegree", "P(1):s15@=2", "2:active=0", "3:active=0"}},
      {"いいじゃない", ExprJanai, Sentence("いい = 3.0.18.2 好 A; じゃ だ 4.0.25.13; " + kNai),
       {"P(1):s15=kJanaiDegree", "P(1):s15@=2", "P(1):B=kJanaiPointsOut", "2:active=0", "3:active=0"}},
      {"学生でもなければ先生でもない", ExprDemoNakereba,
       Sentence(kGakusei + "; でも = 9.2; " + kNakereba + " | 先生 = 6.1 老师 N 1; でも = 9.2; " + kNai),
       {"P(1):s7=kDemoNakereba", "P(1):s7@=2", "H(4):s7=kDemoNai", "H(4):s7@=5", "2:active=0", "3:active=0",
        "5:active=0", "6:active=0", "H(3):class=z"},
       AllLettersT},
      {"only the first でも is tried", ExprDemoNakereba,
       Sentence(kGakusei + "; でも = 9.2 | 先生 = 6.1 老师 N 1; でも = 9.2; " + kNakereba +
                " | 医者 = 6.1 医生 N 1; でも = 9.2; " + kNai),
       {}},
  });
}

// Stands in for an earlier rule that left one override waiting. Call it after the sentence is
// built and before the rule runs.
void OverridePending(JcSentence& s) { s.pending_override = 1; }

// Written out with the fixture because the sentence needs a starting state that the table rows
// here do not set. The override takes the place kT2 has in the 学生ではないか row, kT1 is still appended
// behind it, and the counter falls from 1 to 0 so that a later negation cannot use the same
// override again.
TEST(CopulaRulesTest, JanaiTakesThePendingOverrideOnce) {
  RuleFixture f(Sentence(kGakusei + "; じゃ だ 4.0.25.13; " + kNai + "; か = 9.4"));
  OverridePending(*f);
  // The match is exact but in no fixed order: a field changed beyond this list fails the test just
  // as a missing one does. The roles are expanded against this very sentence, so P(1) becomes the
  // word it stands for here.
  EXPECT_THAT(f.Run(ExprJanai),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *f, {"P(1):s15=kOverride+kT1", "P(1):s15@=2", "P(1):B=kJanaiQuestion", "2:active=0",
                       "3:active=0", "4:active=0", "counter=0"})));
}

// Each spelling has its own text: kG20 for the single word, kMust for なければ with ならない, kMustC for
// なくて with は. After a noun with が the slot moves to P(2) and takes a kMustHave text, and が is
// switched off as well. A following なる moves the result from slot 2 to slot 5. The link is not
// uniform: it is on が (2) in お金がなければならない, but on なくて (3) in お金がなくてはならなくなる.
TEST(MustRulesTest, ThreeSpellings) {
  // Ends with its separator, while naranai below starts with one, so kNakereba fits between them
  // as it is. 見せ is word 1, and the obligation starts at word 2.
  const std::string mise = "見せ 見せる 2.1.1.3 出示 V1 1; ";
  const std::string naranai = "; ならない = 2.1.10.2";
  ExpectRuleCases({
      {"なければならない (one word)", ExprNakerebaNaranai, Sentence(mise + "なければならない = 14.5.18.2"),
       {"P(1):s2=kG20", "P(1):s2@=2", "2:active=0"}},
      {"なければ + ならない", ExprNakerebaNaranai, Sentence(mise + kNakereba + naranai),
       {"P(1):s2=kMust", "P(1):s2@=2", "2:active=0", "3:active=0", "H(2):class=z"}, AllLettersT},
      {"なくて + は + ならない", ExprNakerebaNaranai, Sentence(mise + "なくて ない 14.5.18.10; は = 9.2" + naranai),
       {"P(1):s2=kMustC", "P(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"お金がなければならない: が consumed, the link on it", ExprNakerebaNaranai,
       Sentence("お金 = 6.1 钱 N 1; が = 9.1; " + kNakereba + naranai),
       {"P(2):s2=kMustHaveB", "P(2):s2@=2", "2:active=0", "3:active=0", "4:active=0", "H(3):class=z"},
       AllLettersT},
      {"ならなくなる", ExprNakerebaNaranai,
       Sentence(mise + "なければならなく なければならない 14.5.18.7; なる = 2.1.10.2"),
       {"H(1):s5=kComeToMustA", "H(1):s5@=2", "2:active=0", "3:active=0"}},
      {"お金がなくてはならなくなる", ExprNakerebaNaranai,
       Sentence("お金 = 6.1 钱 N 1; が = 9.1; なくて ない 14.5.18.10; は = 9.2; ならなく ならない 2.1.10.7;"
                "なる = 2.1.10.2"),
       {"P(2):s5=kComeToMustHaveC", "P(2):s5@=3", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"}},
  });
}

// 最中 writes slot 6 linked to the verb itself, ところ slot 13 linked to いる; the B text comes with 最中
// and ところへ, not with ところだ. For 済む and てもいい the word before decides. A noun's で is a word to switch
// off, but in 謝って it is part of the verb, so only the main text changes. After a verb てもいい becomes
// slot 2 and いい goes; after an adjective or noun いい stays and carries the text.
TEST(TeFormRulesTest, SaichuuSumuTemo) {
  // Two words and a closing separator, so what a row adds starts at word 3. Put behind 静かで, the
  // same words would match if the rule went on past the first で form.
  const std::string tabete = "食べて 食べる 2.1.1.11 吃 V1 1; いる = 2.1.1.2; ";
  ExpectRuleCases({
      {"食べている最中だ", ExprSaichuu, Sentence(tabete + "最中 = 6.1; だ = 4.0.25.2"),
       {"H(1):s6=kTeiruTokoroda", "H(1):s6@=1", "H(1):B=kUchiniT3", "2:active=0", "3:active=0", "4:active=0",
        "H(2):class=z"},
       AllLettersT},
      {"食べているところだ", ExprSaichuu, Sentence(tabete + "ところ = 6.9; だ = 4.0.25.2"),
       {"H(1):s13=kTeiruTokoroda", "H(1):s13@=2", "2:active=0", "3:active=0", "4:active=0", "H(2):class=z"},
       AllLettersT},
      {"食べているところへ (one word)", ExprSaichuu, Sentence(tabete + "ところへ = 9.1" + kIku),
       {"H(1):s13=kTeiruTokoroda", "H(1):s13@=2", "H(1):B=kUchiniT3", "2:active=0", "3:active=0",
        "H(2):class=z"},
       AllLettersT},
      {"ている without a case: no letter", ExprSaichuu, Sentence(tabete + "人 = 6.1 人 N 1"), {}, AllLettersT},
      {"a na-adjective で first ends the rule", ExprSaichuu,
       Sentence("静かで 静かだ 3.0.21.11 安静 A | " + tabete + "最中 = 6.1; だ = 4.0.25.2"), {}, AllLettersT},
      {"一万円で済む", ExprSumu, Sentence("一万円 = 6.7 一万日元 N 1; で = 9.1; 済む = 2.1.9.2 解决 V1 1"),
       {"3:main=kDakedeIiThen", "2:active=0"}},
      {"謝って済む", ExprSumu, Sentence("謝って 謝る 2.1.10.11 道歉 V1 1; 済む = 2.1.9.2 解决 V1 1"),
       {"2:main=kDakedeIiThen"}},
      {"安くて済む", ExprSumu, Sentence("安くて 安い 3.0.18.10 便宜 A; 済む = 2.1.9.2 解决 V1 1"), {"2:main=kDakedeIiThen"}},
      // After a verb: leave to do it, 可以 before the verb as with ていい.
      {"行ってもいい", ExprTemoKamawanai, Sentence("行って 行く 2.1.5.11 去 V1 1; も = 9.2; いい = 3.0.18.2"),
       {"H(1):s2=kTeIi", "H(1):s2@=2", "2:active=0", "3:active=0"}},
      {"座ってもかまわない", ExprTemoKamawanai,
       Sentence("座って 座る 2.1.5.11 坐 V1 1; も = 9.2; かまわない = 3.0.18.2"),
       {"H(1):s2=kTeIi", "H(1):s2@=2", "2:active=0", "3:active=0"}},
      {"高くてもいい", ExprTemoKamawanai, Sentence("高くて 高い 3.0.18.10 贵 A; も = 9.2; いい = 3.0.18.2"),
       {"3:main=kTemoIi", "2:active=0"}},
      {"明日でもかまわない", ExprTemoKamawanai, Sentence("明日 = 6.10 明天 N 1; でも = 9.2; かまわない = 3.0.18.2"),
       {"3:main=kTemoIi", "2:active=0"}},
      {"来ても差し支えがない", ExprTemoKamawanai,
       Sentence("来て 来る 2.1.15.11 来 V1 1; も = 9.2; 差し支え = 6.1; が = 9.1; " + kNai),
       {"3:main=kSashitsukaeGaNai", "2:active=0", "4:active=0", "5:active=0"}},
      {"高くても差し支えない", ExprTemoKamawanai,
       Sentence("高くて 高い 3.0.18.10 贵 A; も = 9.2; 差し支え = 6.1; " + kNai),
       {"3:main=kSashitsukaeNai", "2:active=0", "4:active=0"}},
  });
}

// The final particle separates advice from a wish. With よ or nothing, slot 7 of the verb is set
// and linked to と. With ね or な, slot 15 is set without a link and the particle is switched off
// too, while です stays active: 晴れるといいですね loses words 2, 3 and 5 but keeps 4.
TEST(ToRulesTest, AimatteArebaIi) {
  // 駅員 and に come first, so 聞く is word 3 and と word 4; hence H(3) with link 4, and words 4 and 5
  // switched off.
  const std::string kiku = "駅員 = 6.1 站务员 N 1 12000; に = 9.1 | 聞く = 2.1.4.2 问 V1 1; と = 9.3; ";
  ExpectRuleCases({
      {"努力と相俟って", ExprToAimatte, Sentence("努力 = 6.2 努力 N 1; と = 9.1; 相俟って = 2.1.6.11" + kIku),
       {"P(1):s7=kToAimatte", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      {"仕事とあれば", ExprToAreba, Sentence("仕事 = 6.1 工作 N 1; と = 9.1; あれば ある 2.1.6.6" + kIku),
       {"P(1):s7=kToAreba", "P(1):s7@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      // 问 stays: 最好 is said of its whole predicate.
      {"聞くといい", ExprToIi, Sentence(kiku + "いい = 3.0.18.2"),
       {"H(3):s7=kToIi", "H(3):s7@=4", "4:active=0", "5:active=0"}},
      {"聞くとよろしい", ExprToIi, Sentence(kiku + "よろしい = 3.0.18.2"),
       {"H(3):s7=kToIi", "H(3):s7@=4", "4:active=0", "5:active=0"}},
      {"聞いたといい: not terminal... a ta-form is", ExprToIi,
       Sentence("聞いた 聞く 2.1.4.8 问 V1 1; と = 9.3; いい = 3.0.18.2"),
       {"H(1):s7=kToIi", "H(1):s7@=2", "2:active=0", "3:active=0"}},
      {"聞くといいですよ: advice", ExprToIi, Sentence(kiku + "いい = 3.0.18.2; です だ 4.0.25.24; よ = 9.4"),
       {"H(3):s7=kToIi", "H(3):s7@=4", "4:active=0", "5:active=0"}},
      // A wish: 希望, said of the whole sentence, and the ね with it.
      {"晴れるといいですね", ExprToIi,
       Sentence("晴れる = 2.1.1.2 天晴 V1 1; と = 9.3; いい = 3.0.18.2; です だ 4.0.25.24; ね = 9.4"),
       {"H(1):s15=kHopeThat", "2:active=0", "3:active=0", "5:active=0"}},
      {"来るといいな", ExprToIi, Sentence("来る = 2.2.15.2 来 V1 1; と = 9.3; いい = 3.0.18.2; な = 9.4"),
       {"H(1):s15=kHopeThat", "2:active=0", "3:active=0", "4:active=0"}},
      {"聞けばいい: no と", ExprToIi, Sentence("聞けば 聞く 2.1.4.6 问 V1 1; いい = 3.0.18.2"), {}},
      {"味といい値段といい", ExprToIiToIi,
       Sentence("味 = 6.1 味道 N 1; と = 9.1; いい 言う 2.1.9.7 | 値段 = 6.1 价格 N 1; と = 9.1; いい 言う 2.1.9.7 |"
                "最高 = 6.1 最好 N 1"),
       {"H(1):A=kToIiFirst", "H(4):A=kToIiSecond", "2:active=0", "3:active=0", "5:active=0", "6:active=0"}},
      {"only the first いい is tried", ExprToIiToIi,
       Sentence("いい = 3.0.18.2 好 A | 味 = 6.1 味道 N 1; と = 9.1; いい 言う 2.1.9.7 | 値段 = 6.1 价格 N 1; と = 9.1;"
                "いい 言う 2.1.9.7"),
       {}},
  });
}

// The tests above run one rule on its own; this one installs the whole expression phase and reads
// the final Chinese, so it also catches a slot that is set correctly but lands in the wrong place.
// 必须 must precede 出示, and 最好 must precede 喝水.
TEST(CopulaRulesTest, EndToEnd) {
  transfer::testing::ScopedPhases phases;
  phases.Set(&transfer::TransferPhases::expressions, RunExpressionRules);
  struct Row {
    // Only labels a failure. The transfer reads the description, so the two have to be kept in
    // step by hand.
    const char* japanese;
    // Parser output as text: a starred line opens a phrase and names the phrase it depends on, -1
    // for the last, then come its words, indented, and E closes the sentence.
    std::string description;
    // Compared whole, final 。 included; there is no list of accepted variants.
    const char* chinese;
  };
  const Row rows[] = {
      {"パスポートを見せなければならない。",
       "* 1D <係:ヲ格><WO1>\n  パスポート = 6.1 护照 N 1 14000\n  を = 9.1\n* -1D <係:文末>\n"
       "  見せ 見せる 2.1.1.3 出示 V1 1\n  なければ ない 14.5.18.5\n  ならない = 2.1.10.2\n  。 = 1.1 。\nE\n",
       "必须出示护照。"},
      {"水を飲むといいです。",
       "* 1D <係:ヲ格><WO1>\n  水 = 6.1 水 N 1 14000\n  を = 9.1\n* -1D <係:文末>\n"
       "  飲む = 2.1.9.2 喝 V1 1\n  と = 9.3\n  いい = 3.0.18.2 好 A\n  です だ 4.0.25.24\n"
       "  。 = 1.1 。\nE\n",
       "最好喝水。"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(transfer::testing::TransferToChinese(row.description), row.chinese) << row.japanese;
  }
}

}  // namespace
}  // namespace karavel::rules

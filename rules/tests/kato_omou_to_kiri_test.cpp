// The rules of slots 61-78, each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// Leaves no room in word 1's text A. The row that uses it expects the same slot write and consumed
// words as the normal case, only without the change to A, so a failed append must neither cut the
// text nor stop the rule.
void TextAOfWord1Full(JcSentence& s) { testing::FillTextA(s, 1); }

// The key's words are consumed and the meaning moves to a slot near the verb or noun before them,
// with "@" giving a word of the key. In 雨かもしれません the words are 雨 1, かも 2, しれ 3, ませ 4, ん 5: s2 gets
// kPossibly with origin 2, and 2 to 5 are switched off. The plain かもしれない ends one word earlier, at
// 4.
TEST(KaEndingsTest, EachOnItsPattern) {
  const std::string kaetta = "帰った 帰る 2.1.5.8 回 V1 1";
  // The trailing "; " keeps what is appended in the same phrase: 雨 is 1, かも is 2, and the next
  // word is 3.
  const std::string ame = "雨 = 6.1 雨 N 1; かも = 9.2; ";
  ExpectRuleCases({
      {"…か思うと", ExprKatoOmou, Sentence("来た 来る 2.1.15.8 来 V1 1; か = 9.4; 思う = 2.1.5.2 想 V1 1; と = 9.3 | " + kaetta),
       {"H(3):s12=kKatoOmou", "H(3):s12@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"…か思えば", ExprKatoOmou, Sentence("来た 来る 2.1.15.8 来 V1 1; か = 9.4; 思えば 思う 2.1.5.6 想 V1 1 | " + kaetta),
       {"H(3):s12=kKatoOmou", "H(3):s12@=2", "2:active=0", "3:active=0"}},
      {"忘れかねない", ExprKanenai, Sentence("忘れ 忘れる 2.1.1.7 忘记 V1 1; かねない = 3.1.18.2"),
       {"H(1):s5=kKanenai", "H(1):s5@=2", "2:active=0"}},
      {"言いかねる", ExprKaneru, Sentence("言い 言う 2.1.9.7 说 V1 1; かねる 兼ねる 2.1.1.2"),
       {"H(1):s12=kKaneru", "H(1):s12@=2", "2:active=0"}},
      {"知るかのようだ", ExprKanoyouda, Sentence("知る = 2.1.5.2 知道 V1 1; か = 9.4; の = 9.1; ようだ = 5.0.26.2"),
       {"H(1):s7=kKanoyouda", "H(1):s7@=4", "2:active=0", "3:active=0", "4:active=0"}},
      {"かもしれない", ExprKamoshirenai, Sentence(ame + "しれ しれる 2.1.1.1; ない = 5.0.25.2"),
       {"H(1):s2=kPossibly", "H(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"かもしれません: four words", ExprKamoshirenai,
       Sentence(ame + "しれ しれる 2.1.1.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"H(1):s2=kPossibly", "H(1):s2@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"三キロからある", ExprKaraAru, Sentence("三キロ = 6.7 三公里 N 1; から = 9.1; ある = 2.1.6.2 有 V1 1"),
       {"P(1):s13=kKaraAruT1", "P(1):s13@=2", "1:A=kKaraAruT2", "2:active=0", "3:active=0"}},
      {"疲れからくる", ExprKaraKuru, Sentence("疲れ = 6.1 疲劳 N 1; から = 9.1; くる = 2.1.15.2 | 病気 = 6.1 病 N 1"),
       {"1:s13=kKaraKuru", "1:s13@=2", "2:active=0", "3:active=0"}},
  });
}

// いって as one word gives only the since-clause texts; 言っ plus ても adds kT3 in s7 with origin 4, the
// place of ても. 高いからといって is run through ExprKaraKoso, not ExprKaraToitte: there と is a word of its
// own, the text is kToWaIe in s1, and nothing goes into text A.
TEST(KaraTest, ToitteKosoMiru) {
  const std::string yurusenai = "許せ 許す 2.1.5.6 原谅 V1 1; ない = 5.0.25.2";
  const std::string kodomo_kara = "子供 = 6.1 孩子 N 1; から = 9.3; ";
  ExpectRuleCases({
      {"子供からといって", ExprKaraToitte, Sentence(kodomo_kara + "いって 言う 2.1.9.11 | " + yurusenai),
       {"1:s6=kKaraToitteT1", "1:s6@=2", "1:A=kKaraToitteT2", "2:active=0", "3:active=0"}},
      {"子供から言っても", ExprKaraToitte, Sentence(kodomo_kara + "言っ 言う 2.1.9.7; ても = 9.3 | " + yurusenai),
       {"1:s6=kKaraToitteT1", "1:s6@=2", "1:A=kKaraToitteT2", "1:s7=kT3", "1:s7@=4", "2:active=0", "3:active=0",
        "4:active=0"}},
      {"text A with no room: kept whole", ExprKaraToitte, Sentence(kodomo_kara + "いって 言う 2.1.9.11 | " + yurusenai),
       {"1:s6=kKaraToitteT1", "1:s6@=2", "2:active=0", "3:active=0"}, TextAOfWord1Full},
      {"愛するからこそ", ExprKaraKoso, Sentence("愛する = 2.1.16.2 爱 V1 1; から = 9.3; こそ = 9.2 | 叱る = 2.1.5.2 批评 V1 1"),
       {"H(1):s7=kKaraKoso", "H(1):s7@=2", "2:active=0", "3:active=0"}},
      {"高いからといって", ExprKaraKoso,
       Sentence("高い = 3.1.18.2 贵 A 1; から = 9.3; と = 9.1; いって 言う 2.1.9.11 | 良い = 3.1.18.2 好 A 1"),
       {"P(1):s1=kToWaIe", "P(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"日本から見ても", ExprKaraMiru, Sentence("日本 = 6.4 日本 N 1; から = 9.1; 見て 見る 2.1.1.11 看 V1 1; も = 9.2 |"
                                               "高い = 3.1.18.2 贵 A 1"),
       {"P(1):s6=kKaraFrom", "P(1):s6@=2", "P(1):A=kKaraLook", "2:active=0", "3:active=0", "4:active=0"}},
  });
}

// The row using this mark has the same sentence as the plain から…まで row, so the mark alone must be
// what stops the rule.
void MarkKBeforeKara(JcSentence& s) { SetMarkFirst(s, PhraseHeadOf(s, 1), 'K'); }

// The second half is written for the word just before the closing particle or verb, and "@" points
// at that closing word. With 東京 1, から 2, 大阪 3 this gives P(3) with origin 4 for まで, P(4) with
// origin 5 for にかけて, and P(5) with origin 6 for に至るまで. In までに the origin stays at まで (4) while the
// に at 5 is consumed as well. With 昨日 in front, から moves to 3 but its text still goes to P(1).
TEST(KaraMadeTest, FromAndTo) {
  // Ends in a phrase break, while the string below begins with one, so the goal phrase can be put
  // between them without further separators.
  const std::string tokyo_kara = "東京 = 6.4 东京 N 1; から = 9.1 | ";
  const std::string iku = " | 行く = 2.1.5.2 去 V1 1";
  ExpectRuleCases({
      {"から…まで", ExprKaraMade, Sentence(tokyo_kara + "大阪 = 6.4 大阪 N 1; まで = 9.1" + iku),
       {"P(1):s6=kKaraFrom", "P(1):s6@=2", "P(3):s6=kKaraMadeTo", "P(3):s6@=4", "2:active=0", "4:active=0"}},
      {"から…へ", ExprKaraMade, Sentence(tokyo_kara + "大阪 = 6.4 大阪 N 1; へ = 9.1" + iku),
       {"P(1):s6=kKaraFrom", "P(1):s6@=2", "P(3):s6=kKaraMadeTowards", "P(3):s6@=4", "2:active=0", "4:active=0"}},
      {"から…にかけて", ExprKaraMade, Sentence(tokyo_kara + "大阪 = 6.4 大阪 N 1; に = 9.1; かけて = 2.1.1.11" + iku),
       {"P(1):s6=kKaraFrom", "P(1):s6@=2", "P(4):s6=kKaraMadeTo", "P(4):s6@=5", "2:active=0", "4:active=0",
        "5:active=0"}},
      {"から…に至るまで", ExprKaraMade,
       Sentence("子供 = 6.1 孩子 N 1; から = 9.1 | 大人 = 6.1 大人 N 1; に = 9.1; 至る = 2.1.5.2; まで = 9.1" + iku),
       {"P(1):s6=kKaraFrom", "P(1):s6@=2", "P(5):s6=kKaraMadeTo", "P(5):s6@=6", "2:active=0", "4:active=0",
        "5:active=0", "6:active=0"}},
      {"…までに", ExprKaraMade, Sentence(tokyo_kara + "大阪 = 6.4 大阪 N 1; まで = 9.1; に = 9.1" + iku),
       {"P(1):s6=kKaraFrom", "P(1):s6@=2", "P(3):s6=kKaraMadeTo", "P(3):s6@=4", "2:active=0", "4:active=0",
        "5:active=0"}},
      {"昨日 東京から: the time word's phrase", ExprKaraMade,
       Sentence("昨日 = 6.10 昨天 N 1 | " + tokyo_kara + "大阪 = 6.4 大阪 N 1; まで = 9.1" + iku),
       {"P(1):s6=kKaraFrom", "P(1):s6@=3", "P(4):s6=kKaraMadeTo", "P(4):s6@=5", "3:active=0", "5:active=0"}},
      {"a K mark before から ends the rule", ExprKaraMade, Sentence(tokyo_kara + "大阪 = 6.4 大阪 N 1; まで = 9.1" + iku),
       {}, MarkKBeforeKara},
  });
}

// からには as one word and から plus は as two give the same text; they differ only in how many words are
// consumed. The first から decides: without は it ends the rule even though a complete からは follows.
// For 仮に the order counts, since としたら standing before it changes nothing. 代わりに without の in front
// still loses its に, but gets no text.
TEST(KaraTest, KaranihaKariniKawariniTokoroKiri) {
  // Has no separator at either end, so it can open a sentence, close one, or take "; " and a
  // particle.
  const std::string iku = "行く = 2.1.5.2 去 V1 1";
  ExpectRuleCases({
      {"行くからには", ExprKaraniha, Sentence(iku + "; からには = 9.3 | 頑張る = 2.1.5.2 努力 V1 1"),
       {"H(1):s7=kIjou", "H(1):s7@=2", "2:active=0"}},
      {"行くからは", ExprKaraniha, Sentence(iku + "; から = 9.3; は = 9.2 | 頑張る = 2.1.5.2 努力 V1 1"),
       {"H(1):s7=kIjou", "H(1):s7@=2", "2:active=0", "3:active=0"}},
      {"a first から without は ends the rule", ExprKaraniha,
       Sentence(iku + "; から = 9.3 | 行く = 2.1.5.2 去 V1 1; から = 9.3; は = 9.2 | 頑張る = 2.1.5.2 努力 V1 1"), {}},
      {"仮に…ても: nothing consumed", ExprKariniTemo,
       Sentence("仮に = 8.1 假如 F 1 | 高く 高い 3.1.18.6 贵 A 1; ても = 9.3 | 買う = 2.1.5.2 买 V1 1"),
       {"H(2):s7=kT3", "H(2):s7@=1", "M(3):s16=kT5"}},
      {"私としたら、仮に…", ExprKariniTara,
       Sentence("私 = 7.1 我 R 1; と = 9.1; したら する 2.1.16.6 | 、 = 1.2 | 仮に = 8.1 假如 F 1 | 行く = 2.1.5.2 去 V1 1"), {}},
      {"仮に行くとしたら", ExprKariniTara,
       Sentence("仮に = 8.1 假如 F 1 | 行く = 2.1.5.2 去 V1 1; と = 9.1; したら する 2.1.16.6 | 困る = 2.1.5.2 为难 V1 1"),
       {"H(2):class=z", "1:main=kKariniTara", "3:active=0", "4:active=0"}, AllLettersT},
      {"(noun) の代わりに", ExprKawarini, Sentence("父 = 6.1 父亲 N 1; の = 9.1; 代わり = 6.1 | に = 9.1 | " + iku),
       {"P(1):s13=kKawariniT1", "P(1):s13@=2", "2:active=0", "3:active=0", "P(1):class=z", "4:active=0"},
       AllLettersT},
      {"代わりに with no pattern: the に goes", ExprKawarini, Sentence("代わり = 6.1; に = 9.1 | " + iku), {"2:active=0"}},
      {"聞くところによると", ExprTokoroniYoruto,
       Sentence("聞く = 2.1.4.2 听 V1 1; ところ = 6.9; に = 9.1; よる = 2.1.5.2; と = 9.3 | 雨 = 6.1 雨 N 1"),
       {"1:main=kTonoKotoda", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"聞くところによれば", ExprTokoroniYoruto,
       Sentence("聞く = 2.1.4.2 听 V1 1; ところ = 6.9; に = 9.1; よれば よる 2.1.5.6 | 雨 = 6.1 雨 N 1"),
       {"1:main=kTonoKotoda", "2:active=0", "3:active=0", "4:active=0", "H(4):class=z"}, AllLettersT},
      {"行ったきり…ない: the ない stays", ExprKiri,
       Sentence("行った 行く 2.1.5.8 去 V1 1; きり = 9.2 | 帰ら 帰る 2.1.5.1 回 V1 1; ない = 5.0.25.2"),
       {"H(2):B=kKiri", "2:active=0"}},
  });
}

// Numbered 高い 1, ホテル 2, が 3, 必ずしも 4, 良い 5, とは 6, 限ら 7, ない 8. The ない at 8 serves two rules: slot 1
// counts it as a negation, and ExprKanarazushimo needs it to close とは限らない.
const std::string kKanarazushimoToha = Sentence(
    "高い = 3.1.18.2 贵 A 1; ホテル = 6.1 酒店 N 1; が = 9.1 | 必ずしも = 8.1 一定 | 良い = 3.1.18.2 好 A 1;"
    "とは = 9.2; 限ら 限る 2.1.5.1; ない = 5.0.25.2");

// Run alone, the rule removes とは限らない (6 to 8) and leaves 必ずしも at 4 active to carry the meaning. In
// the phase the order of slots changes this result.
TEST(KanarazushimoTest, ConsumesTheEndingOnly) {
  RuleFixture f(kKanarazushimoToha);
  EXPECT_THAT(f.Run(ExprKanarazushimo), UnorderedElementsAreArray({"6:active=0", "7:active=0", "8:active=0"}));
  // Slot 1 has taken the 必ずしも (a negation follows it): slot 62 finds no key.
  RuleFixture phase(kKanarazushimoToha);
  phase.RunSlot(1);
  // Without an active key the rule must leave the ending alone too, so words 6 to 8 are not
  // consumed here.
  EXPECT_THAT(phase.RunSlot(62), ::testing::IsEmpty());
}

}  // namespace
}  // namespace karavel::rules

// The rules of slots 26-43, 162 and 163, each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::ExpandRoles;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// A mark "K" on the phrase head of word w.
template <int w>
void PhraseMarkK(JcSentence& s) {
  // The expected lists hold only fields that change, so the letters are filled before the rule
  // runs; a later class=z then shows up as a difference.
  AllLettersT(s);
  // The first row below expects P(3):mark=*, and this K gives that mark a value to be changed
  // from.
  SetMarkFirst(s, PhraseHeadOf(s, w), 'K');
}

// The particle after 上 and the words before it choose the result. With で, a た-form gives kUeAfter
// and a plain verb kUeOn with kUeIn. After の, the noun's class decides: 机 (6.1) goes the way of
// the plain verb, 検討 (6.2) the way of the た-form.
TEST(UeTest, ByTheWordAfterTheKey) {
  // Joined on after a phrase break, so 決める takes the number after the particle: word 4 behind 考えた
  // 上 で, word 5 behind 検討 の 上 で.
  const std::string kimeru = "決める = 2.1.1.2 决定 V1 1";
  // A row is a label, the rule, the sentence, the changes expected and, where needed, a setup run
  // on the sentence first. An empty list means the rule must leave the sentence alone, as with 上を.
  // Words count from 1 across phrase breaks: in 机の上で, 上 is word 3, which is why its link reads
  // s6@=3, where 生活する上で has s6@=2. に is switched off after an adjective, but stays active in the
  // た-form row and the noun of action row.
  ExpectRuleCases({
      {"た-form 上で", ExprUe, Sentence("考えた 考える 2.1.1.8 考虑 V1 1; 上 = 6.8; で = 9.1 | " + kimeru),
       {"H(1):class=z", "H(2):A=kUeAfter", "2:active=0", "3:active=0", "P(3):mark=*"}, PhraseMarkK<3>},
      // The slot goes to the root of 上, its link to the head of the verb.
      {"plain verb 上では", ExprUe,
       Sentence("生活する = 2.1.16.2 生活 V1 1; 上 = 6.8; で = 9.1; は = 9.2 | 大切 = 6.3 重要 N 1; だ = 5.0.25.2"),
       {"H(1):class=z", "H(2):A=kUeOn", "R(2):s6=kUeIn", "H(1):s6@=2", "2:active=0", "3:active=0", "4:active=0"},
       AllLettersT},
      {"plain verb | 上で: the verb's head is not 上's root", ExprUe,
       Sentence("生活する = 2.1.16.2 生活 V1 1 | 上 = 6.8; で = 9.1 | 大切 = 6.3 重要 N 1; だ = 5.0.25.2"),
       {"H(1):class=z", "H(2):A=kUeOn", "R(2):s6=kUeIn", "H(1):s6@=2", "2:active=0", "3:active=0"}, AllLettersT},
      {"noun の上で", ExprUe, Sentence("机 = 6.1 桌子 N 1; の = 9.1; 上 = 6.8; で = 9.1 | 書く = 2.1.4.2 写 V1 1"),
       {"H(2):class=z", "H(3):A=kUeOn", "R(3):s6=kUeIn", "H(2):s6@=3", "2:active=0", "3:active=0", "4:active=0"},
       AllLettersT},
      {"noun of action の上で", ExprUe, Sentence("検討 = 6.2 研究 N 1; の = 9.1; 上 = 6.8; で = 9.1 | " + kimeru),
       {"H(2):class=z", "H(3):A=kUeAfter", "2:active=0", "3:active=0", "4:active=0"}, AllLettersT},
      {"た-form 上に", ExprUe, Sentence("考えた 考える 2.1.1.8 考虑 V1 1; 上 = 6.8; に = 9.1 | " + kimeru),
       {"H(1):class=z", "H(2):A=kUeAfter", "2:active=0"}, AllLettersT},
      {"adnominal 上に at the end", ExprUe,
       Sentence("安い = 3.1.18.2 便宜 A 1; 上 = 6.8; に = 9.1 | おいしい = 3.1.18.2 好吃 A 1"),
       {"H(1):class=z", "R(2):s1=kUeNotOnly", "R(2):s1@=2", "2:active=0", "3:active=0"}, AllLettersT},
      {"adnominal 上に with more after it", ExprUe,
       Sentence("安い = 3.1.18.2 便宜 A 1; 上 = 6.8; に = 9.1 | 料理 = 6.1 菜 N 1; も = 9.2 |"
                "おいしい = 3.1.18.2 好吃 A 1"),
       {"H(1):class=z", "R(2):s1=kUeNotOnly", "R(2):s1@=2", "H(3):E=kTeKiteiru", "2:active=0", "3:active=0"},
       AllLettersT},
      {"noun of action の上に", ExprUe, Sentence("検討 = 6.2 研究 N 1; の = 9.1; 上 = 6.8; に = 9.1 | " + kimeru),
       {"H(2):class=z", "H(3):A=kUeAfter", "2:active=0", "3:active=0"}, AllLettersT},
      {"上を", ExprUe, Sentence("机 = 6.1 桌子 N 1; の = 9.1; 上 = 6.8; を = 9.1 | 拭く = 2.1.4.2 擦 V1 1"), {}},
  });
}

// A noun with だ, not a verb, to close the sentences below. The two-verb ExprOuga row that ends
// with it expects no kSuraAll, while the row ending in 食べる does.
const std::string kJiyuuda = "自由 = 6.3 自由 N 1; だ = 5.0.25.2";

// ExprMai takes a volitional followed by a まい clause, ExprOuga a row of volitionals. The sentence
// 行こうが行くまいが holds only one volitional, and the end of the test checks that running a range of
// slots over it changes no more than ExprMai does alone.
TEST(MaiOugaTest, RenderThePairOnce) {
  // The words are 行こう 1, が 2, 行く 3, まい 4, が 5, so the pair's list switches off 2, 4 and 5 and
  // keeps both verbs.
  const std::string ikou_ikumai = Sentence("行こう 行く 2.1.5.4 去 V1 1; が = 9.3 | 行く = 2.1.5.2 去 V1 1; まい = 5.0.26.2;"
                                           "が = 9.3 | " +
                                           kJiyuuda);
  // 不管去还是不去: 不管 before the first, 还是 after it, 不 on the second.
  const std::vector<std::string> pair = {"H(1):class=z", "H(1):s1=kDonnaDemo", "H(1):s1@=2", "H(1):E=kSoretomo",
                                         "H(3):class=z", "H(3):s8=kT2",        "H(3):s8@=4", "2:active=0",
                                         "4:active=0",   "5:active=0"};
  // The joining text kSoretomo belongs between clauses, so only the first of two verbs gets it,
  // and kDonnaDemo opens the pair once, linked to the が at word 2. The second volitional counts
  // even when と follows it instead of が. A まい with no volitional before it, or a volitional
  // standing alone, is no pair and must change nothing.
  ExpectRuleCases({
      {"行こうが行くまいが", ExprMai, ikou_ikumai, pair, AllLettersT},
      {"まい without a volitional before it", ExprMai,
       Sentence("行く = 2.1.5.2 去 V1 1; まい = 5.0.26.2; が = 9.3 | " + kJiyuuda), {}},
      {"行こうが帰ろうが", ExprOuga,
       Sentence("行こう 行く 2.1.5.4 去 V1 1; が = 9.3 | 帰ろう 帰る 2.1.5.4 回 V1 1; と = 9.3 | " + kJiyuuda),
       {"2:active=0", "4:active=0", "H(1):class=z", "H(1):s1=kDonnaDemo", "H(1):s1@=2", "H(1):E=kSoretomo",
        "H(3):class=z"},
       AllLettersT},
      // 都 before the verb they leave open: 不管去还是回都吃.
      {"行こうが帰ろうが食べる", ExprOuga,
       Sentence("行こう 行く 2.1.5.4 去 V1 1; が = 9.3 | 帰ろう 帰る 2.1.5.4 回 V1 1; と = 9.3 | 食べる = 2.1.1.2 吃 V1 1"),
       {"2:active=0", "4:active=0", "H(1):class=z", "H(1):s1=kDonnaDemo", "H(1):s1@=2", "H(1):E=kSoretomo",
        "H(3):class=z", "P(5):s7=kSuraAll"},
       AllLettersT},
      {"one volitional with が", ExprOuga, Sentence("行こう 行く 2.1.5.4 去 V1 1; が = 9.3 | " + kJiyuuda), {}},
  });
  // A table row runs one rule, so the fixture is used directly to run slots 29 to 30 in turn on
  // the same sentence.
  RuleFixture f(ikou_ikumai);
  AllLettersT(*f);
  // The order of the changes is free but the set is exact: a second opening text or one more word
  // switched off would fail here.
  EXPECT_THAT(f.RunSlots(29, 30), UnorderedElementsAreArray(ExpandRoles(*f, pair)));
}

// The limit is tested with one clause too many. Nine are rendered, and the tenth, 行こう at word 19,
// is treated as what follows the row: it keeps its class letter and its が stays active, and it
// takes kSuraAll as 食べる does in the table above.
TEST(MaiOugaTest, OugaRendersOnlyTheFirstNine) {
  std::string phrases;
  std::vector<std::string> expected;
  for (int n = 1; n <= 10; ++n) {
    // Appended before the check for the tenth, so the sentence has ten clauses while the
    // expectations stop at nine.
    phrases += "行こう 行く 2.1.5.4 去 V1 1; が = 9.3 | ";
    if (n == 10) continue;
    // Each clause is two words, verb and が, so clause n has its verb at 2n - 1: clause 1 at word
    // 1, clause 9 at word 17 with its が at 18.
    int v = 2 * n - 1;
    std::string h = "H(" + std::to_string(v) + ")";
    expected.push_back(std::to_string(v + 1) + ":active=0");
    expected.push_back(h + ":class=z");
    // Eight joins for nine clauses: the ninth ends the row and has nothing to be joined to.
    if (n < 9) expected.push_back(h + ":E=kSoretomo");
  }
  // These appear once for the whole row: the opening text on the first verb, and kSuraAll on word
  // 19, which is 2 * 10 - 1.
  expected.insert(expected.end(), {"H(1):s1=kDonnaDemo", "H(1):s1@=2", "P(19):s7=kSuraAll"});
  // The loop leaves a phrase break at the end of the string, so the closing phrase can follow
  // directly.
  RuleFixture f(Sentence(phrases + kJiyuuda));
  AllLettersT(*f);
  EXPECT_THAT(f.Run(ExprOuga), UnorderedElementsAreArray(ExpandRoles(*f, expected)));
}

// These rules look for a volitional verb, whose last form number is 4 in these sentences. 行くではないか,
// with form 2, has the same words after the verb as a matching row but must stay unchanged.
TEST(VolitionalTest, EachRuleOnItsPattern) {
  const std::string ikou = "行こう 行く 2.1.5.4 去 V1 1";
  const std::string dekakeyou = "出かけよう 出かける 2.1.1.4 出门 V1 1";
  // The past verb (form 8) matters for したら: before 来た the rule writes kSuruTokoroda and kUchiniT3,
  // while the same sentence ending in 来る (form 2) gets kTokoroeT2 alone.
  const std::string kita = "来た 来る 2.1.15.8 来 V1 1";
  // What follows と picks the text: 思ったら gives kToOmottaraT2 and 思う gives kWantTo, both in slot 2.
  // With する the text goes to slot 13 and links to the verb itself, s13@=1, except before ところへ,
  // where slot 2 is used and both words are switched off. In うとした時 the word 時 stays active. うにも
  // needs a potential such as でき before ない; 行か is none, so nothing changes.
  ExpectRuleCases({
      {"行こうではないか", ExprDewanaika, Sentence(ikou + "; で = 9.1; は = 9.2; ない = 3.1.18.2; か = 9.4"),
       {"2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"行こうではない", ExprDewanaika, Sentence(ikou + "; で = 9.1; は = 9.2; ない = 3.1.18.2 | " + kita),
       {"2:active=0", "3:active=0", "4:active=0"}},
      {"行くではないか", ExprDewanaika, Sentence("行く = 2.1.5.2 去 V1 1; で = 9.1; は = 9.2; ない = 3.1.18.2"), {}},
      {"…うと思ったら", ExprToOmottara,
       Sentence("帰ろう 帰る 2.1.5.4 回 V1 1; と = 9.1; 思ったら 思う 2.1.5.10 想 V1 1 | " + kita),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s2=kToOmottaraT2", "H(1):s2@=2"}, AllLettersT},
      {"…うと思う", ExprToOmottara, Sentence(ikou + "; と = 9.1; 思う = 2.1.5.2 想 V1 1"),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s2=kWantTo", "H(1):s2@=2"}, AllLettersT},
      {"…うとしたところへ", ExprTokoroe,
       Sentence(dekakeyou + "; と = 9.1; した する 2.1.16.8 | ところ = 6.9; へ = 9.1 | " + kita),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s2=kSuruTokoroda", "H(1):s2@=2", "4:active=0", "5:active=0",
        "H(1):class=z"},
       AllLettersT},
      // 的时候 after the act is named by the catalogue's id for that text.
      {"…うとしたら before what happened: about to, at the time", ExprTokoroe,
       Sentence(dekakeyou + "; と = 9.1; したら する 2.1.16.10 | " + kita),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s13=kSuruTokoroda", "H(1):s13@=1", "H(1):B=kUchiniT3",
        "H(3):class=z"},
       AllLettersT},
      {"…うとした時", ExprTokoroe, Sentence(dekakeyou + "; と = 9.1; した する 2.1.16.8 | 時 = 6.9 | " + kita),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s13=kSuruTokoroda", "H(1):s13@=1"}, AllLettersT},
      {"…うとしたら, not past: a trial", ExprTokoroe,
       Sentence(dekakeyou + "; と = 9.1; したら する 2.1.16.10 | 来る = 2.1.15.2 来 V1 1"),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s13=kTokoroeT2", "H(1):s13@=1"}, AllLettersT},
      {"…うとする", ExprTokoroe, Sentence(dekakeyou + "; と = 9.1; する = 2.1.16.2"),
       {"2:active=0", "3:active=0", "1:class=z", "H(1):s13=kTokoroeT2", "H(1):s13@=1"}, AllLettersT},
      {"…うと (no する)", ExprTokoroe, Sentence(ikou + "; と = 9.1 | 決めた 決める 2.1.1.8 决定 V1 1"),
       {"2:active=0", "1:class=z", "H(1):s13=kTokoroeT2", "H(1):s13@=1"}, AllLettersT},
      {"…うともしない", ExprMoShinai, Sentence("見よう 見る 2.1.1.4 看 V1 1; も = 9.2; し する 2.1.16.7; ない = 5.0.25.2"),
       {"H(1):class=z", "1:class=z", "2:active=0", "3:active=0", "4:active=0", "H(1):s2=kT2+kMoShinaiT2",
        "H(1):s2@=2"},
       AllLettersT},
      {"…うとしない: が pending override", ExprMoShinai,
       Sentence("見よう 見る 2.1.1.4 看 V1 1; し する 2.1.16.7; ない = 5.0.25.2"),
       {"H(1):class=z", "1:class=z", "2:active=0", "3:active=0", "H(1):s2=kOverride+kMoShinaiT2", "H(1):s2@=2",
        "counter=0"},
       [](JcSentence& s) {
         AllLettersT(s);
         // A pending override makes the rule begin its text with kOverride in place of the kT2 of
         // the row above. It has to start nonzero, or the expected reset, counter=0, would not
         // count as a change.
         s.pending_override = 1;
       }},
      {"…うにも…できない", ExprNimoNai, Sentence(dekakeyou + "; にも = 9.2 | でき できる 2.1.1.1 能 V1 1; ない = 5.0.25.2"),
       {"1:s5=kWantTo", "1:s5@=2", "1:s16=kT5", "2:active=0"}},
      {"…うにも…ない without a potential", ExprNimoNai,
       Sentence(dekakeyou + "; にも = 9.2 | 行か 行く 2.1.5.1 去 V1 1; ない = 5.0.25.2"), {}},
      {"…うものなら", ExprMononara, Sentence("言おう 言う 2.1.9.4 说 V1 1; もの = 6.9; なら = 9.3 | " + kita),
       {"H(1):class=z", "H(1):s7=kMononara", "H(1):s7@=2", "2:active=0", "3:active=0"}, AllLettersT},
      {"来ようはずがない", ExprHazugaNai, Sentence("来よう 来る 2.1.15.4 来 V1 1; はず = 6.8; が = 9.1; ない = 3.1.18.2"),
       {"H(1):s5=kT2+kPossibly", "H(1):s5@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0",
        "1:class=z"},
       AllLettersT},
  });
}

// Fills slot 5 of the same word the rule writes to, so that appending and replacing give different
// results: kT5+kUruT2 for あり得ない, but no trace of kT5 for 起こり得る.
void Slot5HoldsT5(JcSentence& s) { SetSlotText(s, HeadOf(s, 1), 5, zh::kT5); }
// 14 bytes: the 6 of 不可能 find no room in the slot's 18.
void Slot5Full(JcSentence& s) {
  SetSlotText(s, HeadOf(s, 1), 5, zh::kToshikaOmoenai);
  // Added to the first text and not set over it, since it takes both to reach 14 bytes. 14 + 6 is
  // 20, over 18, so the row expects no new text in slot 5, yet the link and the switched-off words
  // still change.
  AppendSlotText(s, HeadOf(s, 1), 5, zh::kIppouDa);
}

// 得る counts as an ending only straight after a verb, as in あり得ない. After a noun with を it is a verb
// of its own, 获得, and is left alone.
TEST(UruTest, TheNegativeAppendsAndThePositiveReplaces) {
  const std::string arienai = Sentence("あり ある 2.1.6.7 有 V1 1; 得 得る 2.1.1.1; ない = 5.0.25.2");
  const std::string okoriuru = Sentence("起こり 起こる 2.1.5.7 发生 V1 1; 得る = 2.1.1.2");
  ExpectRuleCases({
      {"あり得ない", ExprUru, arienai, {"H(1):s5=kUruT2", "H(1):s5@=2", "2:active=0", "3:active=0"}},
      {"あり得ない behind slot 5's text", ExprUru, arienai,
       {"H(1):s5=kT5+kUruT2", "H(1):s5@=2", "2:active=0", "3:active=0"}, Slot5HoldsT5},
      {"あり得ない with no room left", ExprUru, arienai, {"H(1):s5@=2", "2:active=0", "3:active=0"}, Slot5Full},
      {"起こり得る replaces", ExprUru, okoriuru, {"H(1):s5=kNaiTomoKagiranaiParticle", "H(1):s5@=2", "2:active=0"}, Slot5HoldsT5},
      {"得る after a noun", ExprUru, Sentence("利益 = 6.1 利益 N 1; を = 9.1 | 得る = 2.1.1.2 获得 V1 1"), {}},
  });
}

// Word 2's previous link: 0 (nothing before it in the Chinese tree) or not.
template <int word, int prev>
void PrevLink(JcSentence& s) {
  // The word is the first template argument, 1, 2 or 3 below: the position of おかげ in that row.
  EditNode(s, word).prev = prev;
  // The word after おかげ gets the mark, so a row with PrevLink<2, 1> expects H(3):mark=* once the
  // rule has run.
  PhraseMarkK<word + 1>(s);
}

// With nothing before it, おかげで keeps its key, which takes kOkageT2. After a た-form or a noun with
// の the key is switched off and kOkageT1 goes to what stands before it, linked to the key: s1@=2
// after 来た, s7@=3 after 先生の.
TEST(OkageTest, TheKeyStaysOnlyBeforeDe) {
  const std::string tasukatta = "助かった 助かる 2.1.5.8 得救 V1 1";
  ExpectRuleCases({
      {"おかげで, first in the tree", ExprOkage, Sentence("おかげ = 6.8 托福 N 1; で = 9.1 | " + tasukatta),
       {"1:main=kOkageT2", "2:active=0", "H(2):mark=*"}, PrevLink<1, 0>},
      {"おかげさまで", ExprOkage, Sentence("おかげ = 6.8 托福 N 1; さま = 14.1; で = 9.1 | 元気 = 6.3 健康 N 1"),
       {"1:main=kOkageT2", "2:active=0", "3:active=0", "H(2):mark=*"}, PrevLink<1, 0>},
      // The clause it is owed to takes 多亏 first, describes nothing (no 的) and ends with a comma.
      {"た-form おかげで, after a sibling", ExprOkage, Sentence("来た 来る 2.1.15.8 来 V1 1; おかげ = 6.8; で = 9.1 | " + tasukatta),
       {"P(2):s1=kOkageT1", "P(2):s1@=2", "P(2):class=z", "P(2):D=kClauseEndComma", "2:active=0", "3:active=0", "H(3):mark=*"},
       PrevLink<2, 1>},
      {"た-form おかげだ", ExprOkage, Sentence("来た 来る 2.1.15.8 来 V1 1; おかげ = 6.8; だ = 5.0.25.2"),
       {"H(1):s2=kOkageT1", "H(1):s2@=2", "2:active=0"}},
      {"noun の おかげ", ExprOkage, Sentence("先生 = 6.1 老师 N 1; の = 9.1 | おかげ = 6.8 | " + tasukatta),
       {"2:active=0", "P(2):s7=kOkageT1", "P(2):s7@=3", "P(2):class=z", "1:class=z", "3:active=0"}, AllLettersT},
      // What it is owed to stands before it even when the key opens its own branch: no thanks added.
      {"noun の おかげで, first in its branch", ExprOkage,
       Sentence("先生 = 6.1 老师 N 1; の = 9.1 | おかげ = 6.8; で = 9.1 | " + tasukatta),
       {"2:active=0", "3:active=0", "P(2):s7=kOkageT1", "P(2):s7@=3", "P(2):class=z", "1:class=z", "4:active=0",
        "H(4):mark=*"},
       PrevLink<3, 0>},
  });
}

TEST(SetWordsTest, OkiOsoreOboeOroka) {
  const std::string kakenai = "書け 書ける 2.1.1.1 会写 V1 1; ない = 5.0.25.2";
  // Most pairs of rows differ in one condition. おき needs a word like 一日 (6.7), not 部屋 (6.1). 覚え
  // needs a verb before it, not a noun with に. おろか needs a later も or さえ, so が leaves it alone. In
  // 子供にさえ the second text sits on に, word 5, and links to さえ, word 6; both are switched off.
  ExpectRuleCases({
      {"一日おきに", ExprOki, Sentence("一日 = 6.7 一天 N 1; おき = 14.2; に = 9.1 | 来る = 2.1.15.2 来 V1 1"),
       {"H(1):s13=kOki", "H(1):s13@=2", "2:active=0", "3:active=0"}},
      {"おき after a noun", ExprOki, Sentence("部屋 = 6.1 房间 N 1; おき = 14.2; に = 9.1 | 来る = 2.1.15.2 来 V1 1"), {}},
      {"恐れがある", ExprOsoregaAru, Sentence("雨 = 6.1 雨 N 1; の = 9.1 | 恐れ = 6.1 可能 N 1; が = 9.1 | ある = 2.1.6.2 有 V1 1"),
       {"3:main=kOsore", "4:active=0"}},
      {"言った覚えはない", ExprOboegaNai,
       Sentence("言った 言う 2.1.9.8 说 V1 1; 覚え = 6.1 记忆 N 1; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s2=kOboe", "H(1):s2@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"},
       AllLettersT},
      {"覚えはない after a noun", ExprOboegaNai, Sentence("顔 = 6.1 脸 N 1; に = 9.1 | 覚え = 6.1 记忆 N 1; が = 9.1; ない = 3.1.18.2"),
       {}},
      {"漢字はおろか平仮名も", ExprOroka,
       Sentence("漢字 = 6.1 汉字 N 1; は = 9.2; おろか = 8.1 | 平仮名 = 6.1 平假名 N 1; も = 9.2 | " + kakenai),
       {"R(1):s7=kOrokaT1", "R(1):s7@=3", "R(4):s7=kOrokaT2", "R(4):s7@=5", "2:active=0", "3:active=0",
        "5:active=0"}},
      {"…はおろか子供にさえ", ExprOroka,
       Sentence("大人 = 6.1 大人 N 1; は = 9.2; おろか = 8.1 | 子供 = 6.1 孩子 N 1; に = 9.1; さえ = 9.2 | " + kakenai),
       {"R(1):s7=kOrokaT1", "R(1):s7@=3", "R(5):s7=kOrokaT2", "R(5):s7@=6", "2:active=0", "3:active=0",
        "5:active=0", "6:active=0"}},
      {"おろか without a later も", ExprOroka,
       Sentence("漢字 = 6.1 汉字 N 1; は = 9.2; おろか = 8.1 | 平仮名 = 6.1 平假名 N 1; が = 9.1 | " + kakenai), {}},
  });
}

// The marker is honoured only as the first word; behind これは it is word 3 and nothing changes.
TEST(SetWordsTest, AuthorMarkerAndUchini) {
  const std::string maker = "ＫＡＲＡＶＥＬＭＡＫＥＲ = 6.1 卡拉维尔 N 1";
  const std::string iku = "行く = 2.1.5.2 去 V1 1";
  // After a noun with の, うち stays and takes kUchiniT1. After a verb it is switched off and the
  // verb carries the texts instead. 熱い has its own Chinese replaced by kWhileHot and gets no slot
  // text. In the last row の opens the sentence, so there is no noun before it and the rule must
  // not match.
  ExpectRuleCases({
      {"the trigger at word 1", ExprAuthorMarker, Sentence(maker), {"1:main=kAuthorMarker"}},
      {"the trigger at word 3", ExprAuthorMarker, Sentence("これ = 7.1 这 R 1; は = 9.2 | " + maker), {}},
      {"noun のうちに", ExprUchini, Sentence("夏 = 6.1 夏天 N 1; の = 9.1; うち = 6.8; に = 9.1 | " + iku),
       {"2:active=0", "H(2):class=z", "3:main=kUchiniT1", "4:active=0"}, AllLettersT},
      {"adnominal うちに", ExprUchini, Sentence("寝る = 2.1.1.2 睡 V1 1; うち = 6.8; に = 9.1 | " + iku),
       {"2:active=0", "H(1):class=z", "H(1):s2=kUeIn", "H(1):s2@=2", "H(1):B=kUchiniT3", "w5:case=NI5"}, AllLettersT},
      {"a warm dish before うちに", ExprUchini, Sentence("熱い = 3.0.18.2 烫 A 1; うち = 6.8; に = 9.1 | " + iku),
       {"2:active=0", "H(1):class=z", "1:main=kWhileHot", "w5:case=NI5"}, AllLettersT},
      {"うち at word 2 after の", ExprUchini, Sentence("の = 9.1; うち = 6.8; に = 9.1 | " + iku), {}},
  });
}

}  // namespace
}  // namespace karavel::rules

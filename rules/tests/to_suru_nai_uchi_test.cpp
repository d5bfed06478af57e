// The walks of slots 153-161 and 175 (とする to とのこと, and the groups とはいえない, とみえる and
// ないうちに), each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/sentence.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ExpandRoles;
using testing::ClassLettersT;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// Seeds the sentence for the override cases. With the counter at 1, a form that otherwise starts
// with kT2 starts with kOverride, as in ともなく, where kT2+kTomonaku becomes kOverride+kTomonaku, and
// the change list gains counter=0.
void CounterOne(JcSentence& s) {
  // The letters are seeded as well, because a class=z entry shows up in the expected lists only
  // where they were. The ないうちに case lists H(1):class=z with this setup and no class change without
  // it.
  ClassLettersT(s);
  s.pending_override = 1;
}

// Sentence notation: surface, base form (= when it equals the surface), grammar code, then a
// translation with its class and number. A semicolon separates words and a bar starts a new
// phrase. Words are numbered from 1 through the whole sentence, and the phrase nodes follow after
// the last word.
const std::string kIku = "行く = 2.1.5.2 去 V1 1";

// The last part of the grammar code tells the forms apart: すれば is .6, したら .10, して .11 and the
// plain する .2. The plain form counts only when another と follows it. The word before the first と
// matters too: 行く (.2) is accepted and the continuative 行き (.7) is not.
TEST(ToSuruTest, TakesItsConditionalConcessiveAndConditionalForms) {
  // An entry such as s7=kT4 is the text written to slot 7, and s7@=2 is the link stored with it,
  // here word 2, the と. An empty list demands that the walk leaves the sentence untouched. In とすると
  // words 2 and 3 go off while word 4, the second と, stays active. としても also writes forward: slot
  // 16 of the following 行く, word 5, receives kT5.
  ExpectRuleCases({
      {"とすれば", ExprToSuru, Sentence(kIku + "; と = 9.1 | すれば する 2.1.16.6 | 間に合う = 2.1.5.2 来得及 V1 1"),
       {"2:active=0", "3:active=0"}},
      {"としたら", ExprToSuru, Sentence("雨 = 6.1 雨 N 1; と = 9.1 | したら する 2.1.16.10 | 困る = 2.1.5.2 为难 V1 1"),
       {"2:active=0", "3:active=0"}},
      {"とすると: the last と stays", ExprToSuru,
       Sentence(kIku + "; と = 9.1 | する = 2.1.16.2; と = 9.6 | 遅れる = 2.1.1.2 晚 V1 1"),
       {"P(1):s7=kT4", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      {"としても", ExprToSuru, Sentence("雨 = 6.1 雨 N 1; と = 9.1 | して する 2.1.16.11; も = 9.2 | " + kIku),
       {"R(1):s7=kT3", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "R(5):s16=kT5"}},
      {"a plain とする at the end", ExprToSuru, Sentence(kIku + "; と = 9.1 | する = 2.1.16.2"), {}},
      {"after a continuative form", ExprToSuru, Sentence("行き 行く 2.1.5.7 去 V1 1; と = 9.1 | すれば する 2.1.16.6"), {}},
  });
}

// 家に 着いた(D 抵达) とたんに、電話が 鳴った: the とたん phrase hangs from 鳴った's.
const char* const kTotan =
    "* 1D <係:連用>\n  家 = 6.1 家 N 1\n  に = 9.1\n"
    "* 3D <係:連用>\n  着いた 着く 2.1.5.8 到达 V1 1\n  D 抵达 V1 2\n  とたん = 6.9\n  に = 9.1\n"
    "* 3D <係:連用>\n  電話 = 6.1 电话 N 1\n  が = 9.1\n"
    "* -1D <係:文末>\n  鳴った 鳴る 2.1.5.8 响 V1 1\nE\n";

// The governing phrase of とたん made the verb's own head.
void GovernedByTheVerbsHead(JcSentence& s) {
  // Letters are seeded first so that the walk's class=z still appears in this case's list.
  ClassLettersT(s);
  // Word 2 is とたん. Pointing its governor back at the verb's head makes both slot 17 writes land on
  // one node. kT6 comes second and replaces kTotan, so the expected list shows just H(1):s17=kT6.
  EditWord(s, RootOf(s, 2)).head_phrase = HeadOf(s, 1);
}

// Setup for a verb that has nothing to translate it. Slot 17 and the class letter must still be
// written, and the expected list has no translations entry.
void WithoutEntries(JcSentence& s) {
  ClassLettersT(s);
  // Word 1 is the verb 着いた in the sentence this setup is used with; the number must follow if
  // words are put before it.
  FreeTranslationList(s, 1);
}

TEST(TotanTest, MarksTheVerbAndItsGovernor) {
  // In kTotan the D line adds a second entry to 着いた and is not a word of its own, so 着いた is word
  // 3, とたん word 4, に word 5 and 鳴った word 8. The walk sets the number of the first entry, 到达, from
  // 1 to 0 and leaves 抵达 at 2. The slot mark goes to the verb's side as kTotan and to the
  // governing side as kT6.
  ExpectRuleCases({
      {"たとたんに", ExprTotan, kTotan,
       {"H(3):s17=kTotan", "H(3):class=z", "4:active=0", "5:active=0", "R(8):s17=kT6",
        "3:translations=\"到达\"|V1|0;\"抵达\"|V1|2;"},
       ClassLettersT},
      {"a verb without entries", ExprTotan, Sentence("着いた 着く 2.1.5.8; とたん = 6.9 | 鳴った 鳴る 2.1.5.8 响 V1 1"),
       {"H(1):s17=kTotan", "H(1):class=z", "2:active=0", "R(3):s17=kT6"}, WithoutEntries},
      {"T6 replaces the phrase in the verb's head", ExprTotan, Sentence("着いた 着く 2.1.5.8 到达 V1 1; とたん = 6.9"),
       {"H(1):s17=kT6", "H(1):class=z", "2:active=0", "1:translations=\"到达\"|V1|0;"}, GovernedByTheVerbsHead},
      {"とたん after a plain form", ExprTotan, Sentence("着く = 2.1.5.2 到 V1 1; とたん = 6.9 | 鳴った 鳴る 2.1.5.8 响 V1 1"),
       {}, ClassLettersT},
  });
}

// One call of ExprTotomoni has to handle と同時に and と共に in the same sentence, each with its own word
// numbers.
TEST(TotomoniTest, RunsBothWalks) {
  // The word before と decides how と共に is rendered. After the noun 家族, word 5, slot 6 gets
  // kTomoniWith with link 6 and field B gets kTomoni. After the verb 成長する the result is the one
  // for と同時に: B=kToDouji and no slot. In both cases the words of the phrase itself go off, 2 to 4
  // and 6 to 7 in the first sentence.
  ExpectRuleCases({
      {"と同時に and と共に", ExprTotomoni,
       Sentence("出発する = 2.1.16.2 出发 V1 1; と = 9.1; 同時 = 6.1 同时 N 1; に = 9.1 | 家族 = 6.1 家人 N 1; と = 9.1;"
                "ともに = 8.1 一起 | 旅行する = 2.1.16.2 旅行 V1 1"),
       {"P(1):B=kToDouji", "2:active=0", "3:active=0", "4:active=0", "P(5):s6=kTomoniWith", "P(5):s6@=6",
        "P(5):B=kTomoni", "6:active=0", "7:active=0"}},
      {"a verb と共に", ExprTotomoni, Sentence("成長する = 2.1.16.2 成长 V1 1; と = 9.1; 共に = 8.1 一起 | 変わる = 2.1.5.2 变 V1 1"),
       {"P(1):B=kToDouji", "2:active=0", "3:active=0"}},
  });
  // A と switched off before (by walk 1 or an earlier rule) anchors nothing.
  RuleFixture f(Sentence("家族 = 6.1 家人 N 1; と = 9.1; 共に = 8.1 一起 | 旅行する = 2.1.16.2 旅行 V1 1"));
  // Word 2 is the と. ともに is left active, so an empty result shows that the と alone decides whether
  // the phrase is found.
  SwitchOff(*f, 2);
  EXPECT_THAT(f.Run(ExprTotomoni), ::testing::IsEmpty());
}

// The walk goes by the word itself and not by its grammar code, since accepted and rejected words
// here share code 6.1, the same translation class and the same surroundings.
TEST(ToNakuTest, TakesWordsOfNumber) {
  std::vector<testing::RuleCase> cases;
  // Each word becomes a case of its own, named after the word, so a failure points at the one that
  // is no longer recognised.
  for (const char* word : {"何度", "幾度", "回数", "無数"}) {
    // The link is 1 here, the counting word, which stays active. In the other tests the links name
    // a word that the walk switches off.
    cases.push_back({word, ExprToNaku,
                     Sentence(std::string(word) + " = 6.1 多次 N 1; と = 9.1; なく = 3.1.18.6 | 言った 言う 2.1.9.8 说 V1 1"),
                     {"P(1):s4=kToNaku", "P(1):s4@=1", "2:active=0", "3:active=0"}});
  }
  // 今度 also ends in 度, so a test on the last character would wrongly accept it.
  cases.push_back({"今度", ExprToNaku, Sentence("今度 = 6.1 这次 N 1; と = 9.1; なく = 3.1.18.6 | 言った 言う 2.1.9.8 说 V1 1"),
                   {}});
  ExpectRuleCases(cases);
}

// となる is taken as a condition in three shapes: なる followed by another と, なれば (.6) and なったら (.10).
// A plain なる (.2) with nothing after it changes nothing.
TEST(ToNaruTest, TakesConditionalsAndAFollowingTo) {
  // The trailing bar puts なる in a new phrase. That makes 冬 word 1, と word 2 and なる word 3 in each
  // case below.
  const std::string fuyu = "冬 = 6.1 冬天 N 1; と = 9.1 | ";
  // Unlike とすると, となると switches off its second と as well, so word 4 is in the first list. なる gives
  // up its class letter too, which is why H(3):class=z is expected and the letters are seeded
  // first.
  ExpectRuleCases({
      {"となると", ExprToNaru, Sentence(fuyu + "なる = 2.1.5.2; と = 9.6 | 寒い = 3.1.18.2 冷 A 1"),
       {"P(1):s2=kToNaru", "P(1):s2@=2", "2:active=0", "3:active=0", "4:active=0", "H(3):class=z"}, ClassLettersT},
      {"となれば", ExprToNaru, Sentence(fuyu + "なれば なる 2.1.5.6 | 寒い = 3.1.18.2 冷 A 1"),
       {"P(1):s2=kToNaru", "P(1):s2@=2", "2:active=0", "3:active=0", "H(3):class=z"}, ClassLettersT},
      {"となったら", ExprToNaru, Sentence(fuyu + "なったら なる 2.1.5.10 | 寒い = 3.1.18.2 冷 A 1"),
       {"P(1):s2=kToNaru", "P(1):s2@=2", "2:active=0", "3:active=0", "H(3):class=z"}, ClassLettersT},
      {"plain となる", ExprToNaru, Sentence(fuyu + "なる = 2.1.5.2"), {}, ClassLettersT},
  });
}

// Gives slot 15 a link before the walk runs. The case expects s15=kTonoKotoda and no s15@ entry,
// so a walk that cleared or replaced the link would add a change and fail.
void RootLink15Set(JcSentence& s) { SetSlotLink(s, RootOf(s, 1), 15, 7); }

// What follows との picks the outcome. こと with だ marks the root of the verb before it, an ordinary
// noun takes the mark itself, and a verb such as 言った leaves the sentence alone.
TEST(TonoKotoTest, TakesTonoKotodaAndTonoBeforeANoun) {
  // For との before a noun, slot 7 is written on the side of word 4, the noun, with link 2 pointing
  // back to と. Words 2 and 3 go off, and the が after 連絡 stays active. The form of the first verb
  // may be plain (来る, .2) or volitional (行こう, .4).
  ExpectRuleCases({
      {"とのことだ leaves slot 15's link", ExprTonoKoto,
       Sentence("来る = 2.1.17.2 来 V1 1; と = 9.1; の = 9.3 | こと = 6.9; だ = 4.0.25.2"),
       {"R(1):s15=kTonoKotoda", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}, RootLink15Set},
      {"との + noun", ExprTonoKoto,
       Sentence("来る = 2.1.17.2 来 V1 1; と = 9.1; の = 9.3 | 連絡 = 6.1 联系 N 1; が = 9.1 | あった ある 2.1.6.8 有 V1 1"),
       {"H(4):s7=kTono", "H(4):s7@=2", "2:active=0", "3:active=0"}},
      {"との after a volitional form", ExprTonoKoto,
       Sentence("行こう 行く 2.1.5.4 去 V1 1; と = 9.1; の = 9.3 | 誘い = 6.1 邀请 N 1"),
       {"H(4):s7=kTono", "H(4):s7@=2", "2:active=0", "3:active=0"}},
      {"との + a verb", ExprTonoKoto, Sentence("来る = 2.1.17.2 来 V1 1; と = 9.1; の = 9.3 | 言った 言う 2.1.9.8 说 V1 1"),
       {}},
  });
}

// Holds two words and a phrase break. After a single word と is 2, は is 3 and the next phrase
// starts at word 4; in the だけ case there is one word more in front, so these numbers rise by one.
const std::string kToWa = "と = 9.1; は = 9.2 | ";

// The word in front shapes the text. After a noun or だけ kT1 is appended, as in 子供とはいっても with
// kToWaIe+kT1, and after the adjective 安い the result is plain kToWaIe.
TEST(TowaIenaiTest, TakesTheToWaForms) {
  // The concessive forms とはいえ, とはいうものの and とはいっても share kToWaIe in slot 7, though the first writes
  // it through P and the other two through R. とは限らない goes to slot 5 instead. Each list switches
  // off the whole matched phrase; とはいうものの runs over words 2 to 6.
  ExpectRuleCases({
      {"だけとはいえない: case 0 only", ExprGroupTowaIenai,
       Sentence("それ = 7.1 那; だけ = 9.2; " + kToWa + "いえ 言う 2.1.9.3; ない = 5.0.27.2"),
       {"P(2):s7=kDakeToWaIenai+kT1", "P(2):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"noun とはいえない: the longer phrase", ExprGroupTowaIenai,
       Sentence("子供 = 6.1 孩子 N 1; " + kToWa + "いえ 言う 2.1.9.3; ない = 5.0.27.2"),
       {"P(1):s7=kToWaIenai+kT1", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"adjective とはいえ", ExprGroupTowaIenai, Sentence("安い = 3.1.18.2 便宜 A 1; " + kToWa + "言え 言う 2.1.9.6 | 高い = 3.1.18.2"),
       {"P(1):s7=kToWaIe", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"とはいうものの", ExprGroupTowaIenai,
       Sentence("安い = 3.1.18.2 便宜 A 1; " + kToWa + "いう = 2.1.9.2; もの = 6.9; の = 9.6 | 高い = 3.1.18.2"),
       {"R(1):s7=kToWaIe", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "6:active=0",
        "H(4):class=z"},
       ClassLettersT},
      {"とはいっても", ExprGroupTowaIenai, Sentence("子供 = 6.1 孩子 N 1; " + kToWa + "いって いう 2.1.9.11; も = 9.2 | 大きい = 3.1.18.2"),
       {"R(1):s7=kToWaIe+kT1", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"とは限らない", ExprGroupTowaIenai, Sentence("高い = 3.1.18.2 贵 A 1; " + kToWa + "限ら 限る 2.1.5.3; ない = 5.0.27.2"),
       {"R(1):s5=kAnagachi", "R(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
  });
}

// 彼が 来ると は 思わなかった: word 4 is と, the phrases are nodes 8 (彼が), 9 and 10.
const std::string kToWaOmou =
    Sentence("彼 = 6.1 他 N 1; が = 9.1 | 来る = 2.1.17.2 来 V1 1; と = 9.1; は = 9.2 | 思わ 思う 2.1.9.3 想 V1 1;"
             "なかった ない 5.0.27.8");

// The relation of the と phrase with its handled flag set: the flag must travel to the new one.
int HandledFlagOf(const JcSentence& s, int head, int dependent) {
  // Follows the linked list and returns at the first relation joining these two nodes. The
  // relation's name is not compared, so the answer is clear only while a single relation links the
  // pair.
  for (const AgendaItem* r = s.relations; r != nullptr; r = r->next) {
    if (r->head == head && r->dependent == dependent) return r->handled;
  }
  // A missing relation gives -1, which cannot be confused with a flag of 0 or 1.
  return -1;
}

// The walk replaces the D2 relation between phrases 9 and 10 with D21 and sets the case of phrase
// 9 to TO3. The node field, the relation name and the relation list must all change together.
TEST(TowaIenaiTest, ToWaOmouMakesAQuotationOfThePhraseAboveTo) {
  RuleFixture f(kToWaOmou);
  // The seven words take nodes 1 to 7, so the phrases are 8 to 10. These checks stop the test if
  // the numbering shifts, since the literal numbers below would then address other nodes.
  ASSERT_EQ(PhraseHeadOf(*f, 4), 9);
  ASSERT_EQ(PhraseHeadOf(*f, 6), 10);
  // The relation is taken out and added again to give it a handled flag of 1. The assertion proves
  // that the D2 relation was there to begin with.
  ASSERT_TRUE(RemoveRelation(*f, 10, 9, "D2", nullptr));
  AddRelation(*f, 10, 9, "D2", 1);
  // With と and は already off, the phrase must still be recognised, and the expected list has no
  // active entries for words 4 and 5.
  SwitchOff(*f, 4);
  SwitchOff(*f, 5);
  // In relation- 10<9:D2 the head comes first and the dependent second. On the node itself D2
  // drops to 0 and D21 takes the head, 10.
  EXPECT_THAT(f.Run(ExprGroupTowaIenai),
              UnorderedElementsAreArray({"6:main=kToWaOmou", "w9:D2=0", "w9:D21=10", "w9:relation=D21", "w9:case=TO3",
                                         "relation- 10<9:D2", "relation+ 10<9:D21"}));
  // The change list does not show the flag, so it is read from the new relation directly.
  EXPECT_EQ(HandledFlagOf(*f, 10, 9), 1);
}

TEST(TowaIenaiTest, ToWaOmouOnlyRendersWhenTheToPhraseHangsElsewhere) {
  // The phrase above と hangs from 彼が's: only the main text.
  RuleFixture elsewhere(kToWaOmou);
  // Rewiring requires phrase 9 to hang from 思わなかった's phrase, node 10. With 8 as its head that
  // condition fails and just the main text of word 6 is written.
  EditWord(*elsewhere, 9).head_phrase = 8;
  EXPECT_THAT(elsewhere.Run(ExprGroupTowaIenai), UnorderedElementsAreArray({"6:main=kToWaOmou"}));
  // Words without a parent give phrase heads 0 on both sides: nothing is rewired to node 0.
  RuleFixture orphans(kToWaOmou);
  EditWord(*orphans, 4).parent = 0;
  EditWord(*orphans, 6).parent = 0;
  // Both heads must really be 0 here. Otherwise the test could pass because the heads differ,
  // without reaching the case where two equal zeros look like a match.
  ASSERT_EQ(PhraseHeadOf(*orphans, 4), 0);
  ASSERT_EQ(PhraseHeadOf(*orphans, 6), 0);
  EXPECT_THAT(orphans.Run(ExprGroupTowaIenai), UnorderedElementsAreArray({"6:main=kToWaOmou"}));
}

// The case value is a template argument, so each instance is a plain function of the sentence and
// fits the same setup place as ClassLettersT.
template <const char* kCase>
void CaseOfToPhrase(JcSentence& s) {
  // Word 2 is と, so the value goes on the phrase that contains it.
  SetText(EditWord(s, PhraseHeadOf(s, 2)).case_value, kCase);
}
// These are named arrays with static storage because a string literal cannot be a template
// argument.
constexpr char kTo2[] = "TO2";
constexpr char kTo3[] = "TO3";
constexpr char kTo5[] = "TO5";
// The counterexample: a case of the same family for which the topic reading must not apply.
constexpr char kTo1[] = "TO1";

// All four cases share one sentence, so the case value alone decides the outcome. When it applies,
// と, word 2, goes off while は, word 3, stays active.
TEST(TowaIenaiTest, TopicToWaOnlyForTheQuotationCases) {
  const std::string sentence = Sentence("愛 = 6.1 爱 N 1; " + kToWa + "何 = 6.1 什么 N 1; か = 9.4");
  const std::vector<std::string> topic = {"P(1):s12=kToWa", "P(1):s12@=2", "2:active=0"};
  ExpectRuleCases({
      {"TO2", ExprGroupTowaIenai, sentence, topic, CaseOfToPhrase<kTo2>},
      {"TO3", ExprGroupTowaIenai, sentence, topic, CaseOfToPhrase<kTo3>},
      {"TO5", ExprGroupTowaIenai, sentence, topic, CaseOfToPhrase<kTo5>},
      {"TO1", ExprGroupTowaIenai, sentence, {}, CaseOfToPhrase<kTo1>},
  });
}

// A phrase must be matched to its end before anything is written: ともなる without a following と or a
// conditional form changes nothing, even though と and も are there. 行けども来いども fails in the same way
// because the two verbs have different base forms, while the repeated 行けども is taken.
TEST(ToMieruTest, TakesEachForm) {
  // In AともBともつかない each nominal gets its own half in slot 13: the phrase of word 1 with link 2, and
  // word 4 with link 5. For どんな the mark sits on どんな's phrase and the link names でも however far
  // away it is: 3 in どんな人でも and 4 once 安い stands between. As with とは, a noun before とみられる or ともいえる
  // adds kT1.
  ExpectRuleCases({
      {"とみえる", ExprGroupToMieru, Sentence("雨 = 6.1 雨 N 1; と = 9.1 | 見える = 2.1.1.2 看见 V1 1"),
       {"P(3):s1=kToMieru", "P(3):s1@=2", "2:active=0", "3:active=0"}},
      {"noun とみられる", ExprGroupToMieru,
       Sentence("犯人 = 6.1 犯人 N 1; と = 9.1 | 見 見る 2.1.1.7 看 V1 1; られる = 14.7.1.2"),
       {"P(3):s7=kToOmowareru+kT1", "P(3):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"noun ともいえる", ExprGroupToMieru, Sentence("成功 = 6.2 成功 N 1; と = 9.1; も = 9.2 | いえる = 2.1.1.2"),
       {"R(1):s1=kTomoIeru+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"はともかく", ExprGroupToMieru, Sentence("値段 = 6.1 价格 N 1; は = 9.2 | ともかく = 8.1 | 味 = 6.1 味道 N 1"),
       {"P(3):s7=kWaTomokaku", "P(3):s7@=2", "2:active=0", "3:active=0"}},
      {"は別として", ExprGroupToMieru,
       Sentence("値段 = 6.1 价格 N 1; は = 9.2 | 別 = 6.1; と = 9.1; して する 2.1.16.11 | 味 = 6.1 味道 N 1"),
       {"P(3):s7=kWaTomokaku", "P(3):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"行けども行けども", ExprGroupToMieru,
       Sentence("行け 行く 2.1.5.5 去 V1 1; ども = 9.6 | 行け 行く 2.1.5.5 去 V1 1; ども = 9.6 | 着かない 着く 2.1.5.3"),
       {"1:A=kDomoDomo", "2:active=0", "4:active=0"}},
      {"行けども来いども", ExprGroupToMieru,
       Sentence("行け 行く 2.1.5.5 去 V1 1; ども = 9.6 | 来い 来る 2.1.17.5 来 V1 1; ども = 9.6 | 同じ = 3.1.18.2"), {}},
      {"AともBともつかない: both nominals stay", ExprGroupToMieru,
       Sentence("男 = 6.1 男 N 1; と = 9.1; も = 9.2 | 女 = 6.1 女 N 1; ともつかない = 3.1.18.2"),
       {"P(1):s13=kTomoTsukanaiA", "P(1):s13@=2", "4:s13=kTomoTsukanaiB", "4:s13@=5", "2:active=0", "3:active=0",
        "5:active=0"}},
      {"ともなく", ExprGroupToMieru, Sentence("見る = 2.1.1.2 看 V1 1; と = 9.1; も = 9.2; なく = 3.1.18.6 | 見る = 2.1.1.2 看 V1 1"),
       {"P(1):s13=kT2+kTomonaku", "P(1):s13@=2", "2:active=0", "3:active=0", "4:active=0", "H(4):class=z"}, ClassLettersT},
      {"ともなく through the override", ExprGroupToMieru,
       Sentence("見る = 2.1.1.2 看 V1 1; と = 9.1; も = 9.2; なく = 3.1.18.6 | 見る = 2.1.1.2 看 V1 1"),
       {"P(1):s13=kOverride+kTomonaku", "P(1):s13@=2", "2:active=0", "3:active=0", "4:active=0", "H(4):class=z",
        "counter=0"},
       CounterOne},
      {"ともなると", ExprGroupToMieru,
       Sentence("冬 = 6.1 冬天 N 1; と = 9.1; も = 9.2 | なる = 2.1.5.2; と = 9.6 | 寒い = 3.1.18.2 冷 A 1"),
       {"P(1):s7=kToNaru", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "H(4):class=z"},
       ClassLettersT},
      {"ともなれば", ExprGroupToMieru, Sentence("冬 = 6.1 冬天 N 1; と = 9.1; も = 9.2 | なれば なる 2.1.5.6 | 寒い = 3.1.18.2"),
       {"P(1):s7=kToNaru", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "H(4):class=z"}, ClassLettersT},
      {"ともなる: the chain stops", ExprGroupToMieru, Sentence("冬 = 6.1 冬天 N 1; と = 9.1; も = 9.2 | なる = 2.1.5.2"), {},
       ClassLettersT},
      {"ともなったら as one word", ExprGroupToMieru, Sentence("冬 = 6.1 冬天 N 1; ともなったら = 9.6 | 寒い = 3.1.18.2"),
       {"P(1):s7=kToNaru", "P(1):s7@=2", "2:active=0", "H(2):class=z"}, ClassLettersT},
      {"どんな人でも", ExprGroupToMieru, Sentence("どんな = 7.2 | 人 = 6.1 人 N 1; でも = 9.2 | 来る = 2.1.17.2 来 V1 1"),
       {"P(1):s7=kDonnaDemo", "P(1):s7@=3", "3:active=0"}},
      {"どんな人であろうと", ExprGroupToMieru,
       Sentence("どんな = 7.2 | 人 = 6.1 人 N 1; であろう = 4.0.25.5; と = 9.6 | 来る = 2.1.17.2 来 V1 1"),
       {"P(1):s7=kDonnaDemo", "P(1):s7@=3", "3:active=0", "4:active=0"}},
      {"どんな安い店でも", ExprGroupToMieru,
       Sentence("どんな = 7.2 | 安い = 3.1.18.2 便宜 A 1 | 店 = 6.1 店 N 1; でも = 9.2 | 良い = 3.1.18.2"),
       {"P(1):s7=kDonnaDemo", "P(1):s7@=4", "4:active=0"}},
  });
}

// The stem that takes ない, code .3, in contrast to the plain 行く of kIku.
const std::string kIka = "行か 行く 2.1.5.3 去 V1 1";

// The verb before ない must be in its negative stem, so the last case puts the plain 行く there and
// expects no change. When a particle stands in front, as in 雨で, the mark moves to H(2) and the
// link to 3. A particle can also alter the text: ないとも限らない gains kNaiTomoKagiranaiParticle, and
// kBecome is added for ならない but not for ない.
TEST(NaiUchiTest, TakesTheNegativeForms) {
  // Makes 行か word 1, so the negation that follows is word 2 and most links below are 2.
  const std::string ikana = kIka + "; ";
  // ないうちに writes in two places: slot 8 and field A on the verb's side, and slot 6 on the phrase of
  // うち with link 4, the に. For ないでは, おる and いる lead to the same kNaideWaIrarenai. The なくてすみません
  // case guards the neighbouring ないで済む, which does write a slot.
  ExpectRuleCases({
      {"ないうちに", ExprGroupNaiUchi, Sentence(ikana + "ない = 5.0.27.2; うち = 6.9; に = 9.1 | 帰る = 2.1.5.2 回 V1 1"),
       {"H(1):s8=kNaiUchiSlot", "H(1):s8@=2", "H(1):A=kNaiUchi", "P(3):s6=kUeIn", "P(3):s6@=4", "2:active=0",
        "3:active=0", "4:active=0"}},
      {"ないことはない", ExprGroupNaiUchi, Sentence(ikana + "ない = 5.0.27.2; こと = 6.9; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s8=kNaiKotowaNai", "H(1):s8@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "H(2):class=z"},
       ClassLettersT},
      {"ないではおられない (は and おら two words)", ExprGroupNaiUchi,
       Sentence(ikana + "ないで = 9.6; は = 9.2 | おら おる 2.1.5.3; れ れる 14.7.1.7; ない = 5.0.27.2"),
       {"H(1):s5=kT2+kNaideWaIrarenai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"}},
      {"ないではいられない", ExprGroupNaiUchi,
       Sentence(ikana + "ないで = 9.6; は = 9.2 | いら いる 2.1.1.3; れ れる 14.7.1.7; ない = 5.0.27.2"),
       {"H(1):s5=kT2+kNaideWaIrarenai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"}},
      {"ないでいられない", ExprGroupNaiUchi,
       Sentence(ikana + "ないで = 9.6 | い いる 2.1.1.7; られ られる 14.7.1.7; ない = 5.0.27.2"),
       {"H(1):s5=kT2+kNaideWaIrarenai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"ないでいる", ExprGroupNaiUchi, Sentence(ikana + "ないで = 9.6 | いる = 2.1.1.2"),
       {"H(1):s8=kNaideIru", "H(1):s8@=2", "2:active=0", "3:active=0"}},
      {"しないで済む", ExprGroupNaiUchi, Sentence("し する 2.1.16.7 做 V1 1; ないで = 9.6 | 済む = 2.1.5.2"),
       {"P(1):s13=kNaideSumu", "P(1):s13@=2", "2:active=0", "3:active=0"}},
      {"行けなくてすみません: an apology, no 用不着", ExprGroupNaiUchi,
       Sentence("行け 行ける 2.2.1.3 能去 VP 1; なくて ない 14.5.18.10 | すみ すむ 2.2.9.7 结束 V 1; ませ ます 14.7.31.3; ん ぬ 5.0.27.10"),
       {}},
      {"ないとも限らない", ExprGroupNaiUchi,
       Sentence(ikana + "ない = 5.0.27.2; と = 9.1; も = 9.2 | 限ら 限る 2.1.5.3; ない = 5.0.27.2"),
       {"H(1):s5=kNaiTomoKagiranai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"}},
      {"particle ないとも限らない", ExprGroupNaiUchi,
       Sentence("雨 = 6.1 雨 N 1; で = 9.1; ない = 5.0.27.2; と = 9.1; も = 9.2 | 限ら 限る 2.1.5.3; ない = 5.0.27.2"),
       {"H(2):s5=kNaiTomoKagiranai+kNaiTomoKagiranaiParticle", "H(2):s5@=3", "3:active=0", "4:active=0",
        "5:active=0", "6:active=0", "7:active=0"}},
      {"ないはずはない", ExprGroupNaiUchi, Sentence(ikana + "ない = 5.0.27.2; はず = 6.9; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s5=kT2+kHazuwaNai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "H(2):class=z"},
       ClassLettersT},
      {"particle ならないはずがない", ExprGroupNaiUchi,
       Sentence("雨 = 6.1 雨 N 1; に = 9.1; ならない なる 2.1.5.3; はず = 6.9; が = 9.1 | ない = 3.1.18.2"),
       {"H(2):s5=kT2+kHazuwaNai+kBecome", "H(2):s5@=3", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "H(3):class=z"},
       ClassLettersT},
      {"particle ないはずがない: no ならない piece", ExprGroupNaiUchi,
       Sentence("雨 = 6.1 雨 N 1; で = 9.1; ない = 5.0.27.2; はず = 6.9; が = 9.1 | ない = 3.1.18.2"),
       {"H(2):s5=kT2+kHazuwaNai", "H(2):s5@=3", "3:active=0", "4:active=0", "5:active=0", "6:active=0",
        "H(3):class=z"},
       ClassLettersT},
      {"ないまでも", ExprGroupNaiUchi, Sentence(ikana + "ない = 5.0.27.2; まで = 9.2; も = 9.2 | 電話 = 6.1 电话 N 1"),
       {"H(1):s5=kNaiMademo", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"知らないものはない", ExprGroupNaiUchi,
       Sentence("知ら 知る 2.1.5.3 知道 V1 1; ない = 5.0.27.2; もの = 6.9; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s8=kNaiMonowaNai", "H(1):s8@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "H(2):class=z"},
       ClassLettersT},
      {"ないわけにはいかない", ExprGroupNaiUchi,
       Sentence(ikana + "ない = 5.0.27.2; わけ = 6.9; に = 9.1; は = 9.2 | いか いく 2.1.5.3; ない = 5.0.27.2"),
       {"P(1):s2=kMust", "P(1):s2@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0"}},
      {"after a plain form", ExprGroupNaiUchi, Sentence(kIku + "; ない = 5.0.27.2; うち = 6.9; に = 9.1"), {}},
  });
}

TEST(NaiUchiTest, NaiKagiriDropsTheNegationItFinds) {
  ExpectRuleCases({
      // A ない that is no negation word (another base form and type): nothing is written.
      {"no negation", ExprGroupNaiUchi, Sentence(kIka + "; ない ぬ 5.0.26.2; 限り = 6.9 | 大丈夫 = 6.1 没问题 N 1"), {}},
  });
  RuleFixture f(Sentence(kIka + "; ない = 5.0.27.2; 限り = 6.9 | 大丈夫 = 6.1 没问题 N 1"));
  ClassLettersT(*f);
  std::vector<std::string> changes = f.Run(ExprGroupNaiUchi);
  // Each expected line is looked up on its own, so the walk may make further changes without
  // failing the test. ExpandRoles turns the role names into the form used in the change list.
  for (const std::string& line :
       ExpandRoles(*f, {"P(1):s7=kT4", "P(1):s7@=2", "H(1):s8=kT2", "H(1):s8@=2", "2:active=0", "3:active=0",
                        "H(2):class=z"})) {
    EXPECT_THAT(changes, ::testing::Contains(line));
  }
  // Looks at the final state of word 2 and not at a change, so it demands a clear lowest bit
  // whatever the bit was before.
  EXPECT_EQ(Node(*f, 2).flags & 1, 0);
}

// With the counter at 1 the forms that start with kT2 start with kOverride instead. ないうちに has no
// prefix at all without the counter but gains kOverride with it.
TEST(NaiUchiTest, OverrideFormsTakeTheOverrideOnceEach) {
  const std::string ikana = kIka + "; ";
  ExpectRuleCases({
      {"ないうちに", ExprGroupNaiUchi, Sentence(ikana + "ない = 5.0.27.2; うち = 6.9; に = 9.1 | 帰る = 2.1.5.2 回 V1 1"),
       {"H(1):s8=kOverride+kNaiUchiSlot", "H(1):s8@=2", "H(1):A=kNaiUchi", "P(3):s6=kUeIn", "P(3):s6@=4",
        "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "counter=0"},
       CounterOne},
      {"ないではおられない", ExprGroupNaiUchi,
       Sentence(ikana + "ないで = 9.6; は = 9.2 | おら おる 2.1.5.3; れ れる 14.7.1.7; ない = 5.0.27.2"),
       {"H(1):s5=kOverride+kNaideWaIrarenai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "counter=0"},
       CounterOne},
      {"ないではいられない", ExprGroupNaiUchi,
       Sentence(ikana + "ないで = 9.6; は = 9.2 | いら いる 2.1.1.3; れ れる 14.7.1.7; ない = 5.0.27.2"),
       {"H(1):s5=kOverride+kNaideWaIrarenai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "counter=0"},
       CounterOne},
      {"ないでおられない", ExprGroupNaiUchi,
       Sentence(ikana + "ないで = 9.6 | おら おる 2.1.5.3; れ れる 14.7.1.7; ない = 5.0.27.2"),
       {"H(1):s5=kOverride+kNaideWaIrarenai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "counter=0"},
       CounterOne},
      {"ないはずはない", ExprGroupNaiUchi, Sentence(ikana + "ない = 5.0.27.2; はず = 6.9; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s5=kOverride+kHazuwaNai", "H(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "H(2):class=z", "counter=0"},
       CounterOne},
  });
  // Two forms in one sentence with the counter at 1: the first takes the override, the second T2.
  RuleFixture f(Sentence(kIka + "; ない = 5.0.27.2; うち = 6.9; に = 9.1 | " + kIka +
                         "; ないで = 9.6 | いる = 2.1.1.2 | " + kIka + "; ない = 5.0.27.2; はず = 6.9; は = 9.2 | ない = 3.1.18.2"));
  // The three forms begin at words 1, 5 and 8. The middle one, ないでいる, writes kNaideIru without a
  // prefix in the test above, so the two that compete for the counter are ないうちに and ないはずはない.
  f->pending_override = 1;
  std::vector<std::string> changes = f.Run(ExprGroupNaiUchi);
  EXPECT_THAT(changes, ::testing::Contains(ExpandRoles(*f, {"H(1):s8=kOverride+kNaiUchiSlot"})[0]));
  // By word 8 the counter is used up, so はず falls back to kT2. If the first form did not lower the
  // counter, kOverride would appear here as well.
  EXPECT_THAT(changes, ::testing::Contains(ExpandRoles(*f, {"H(8):s5=kT2+kHazuwaNai"})[0]));
  EXPECT_THAT(changes, ::testing::Contains("counter=0"));
}

}  // namespace
}  // namespace karavel::rules

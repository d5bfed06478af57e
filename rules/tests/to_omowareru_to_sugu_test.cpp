// The rules of slots 146-152 and 92 (と思われる to とすぐ, としか思えない), each run on small
// sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// Slot 7 of the root of word 1 filled to two bytes short of its end: T1 fits, a further piece not.
void RootSlot7AlmostFull(JcSentence& s) {
  // The row compares class letters too, so this function sets them itself instead of being used
  // next to ClassLettersT.
  ClassLettersT(s);
  // Sets the text where the next two calls append, so the length reached does not depend on what
  // the slot held before.
  SetSlotText(s, RootOf(s, 1), 7, zh::kToshikaOmoenai);
  AppendSlotText(s, RootOf(s, 1), 7, zh::kToshikaOmoenai);
  AppendSlotText(s, RootOf(s, 1), 7, zh::kT2);
}

// Each rule that has rows below is listed once. The two ToBlockRulesTest cases at the end walk
// this table, so a new rule of the block gets those checks only when it is added here.
const ExpressionRule kToBlockRules[] = {ExprToOmowareru, ExprToori,    ExprTokitara,       ExprTeKiteiru,
                                         ExprTokoro,      ExprDokoroka, ExprToshikaOmoenai, ExprToSugu};

// A plain verb as word 1: it lets a clause stand before と, where 学生 or 規則 stand for the noun case.
const std::string kFuru = "降る = 2.1.5.2 下 V1 1";
// Has no separator of its own, so the text around it decides whether と stays in the phrase.
const std::string kTo = "と = 9.1";

// 思う counts only with と before it and with a condition after it: a second と, or the conditional
// already inside the verb as form 6 or form 10.
TEST(ToOmowareruTest, ScanOneTakesToOmouWithToOrAConditional) {
  // 降ると思うと has と at 2, 思う at 3 and the second と at 4, so words 2 to 4 go inactive. With 思えば or
  // 思ったら the condition is part of word 3 and the run ends there. In the last row と is word 2 of 2:
  // no word follows that could be 思う, and nothing changes.
  ExpectRuleCases({
      {"と思うと", ExprToOmowareru, Sentence(kFuru + "; " + kTo + " | 思う = 2.1.9.2 想 V1 1; と = 9.1 | 晴れた 晴れる 2.1.1.8 晴 V1 1"),
       {"P(2):s2=kToOmouto", "P(2):s2@=2", "2:active=0", "3:active=0", "4:active=0", "H(3):class=z"}, ClassLettersT},
      {"思えば (form 6)", ExprToOmowareru, Sentence(kFuru + "; " + kTo + " | 思えば 思う 2.1.9.6 想 V1 1 | 晴れる = 2.1.1.2 晴 V1 1"),
       {"P(2):s2=kToOmouto", "P(2):s2@=2", "2:active=0", "3:active=0", "H(3):class=z"}, ClassLettersT},
      {"思ったら (form 10)", ExprToOmowareru,
       Sentence(kFuru + "; " + kTo + " | 思ったら 思う 2.1.9.10 想 V1 1 | 晴れた 晴れる 2.1.1.8 晴 V1 1"),
       {"P(2):s2=kToOmouto", "P(2):s2@=2", "2:active=0", "3:active=0", "H(3):class=z"}, ClassLettersT},
      {"plain 思う without と", ExprToOmowareru, Sentence(kFuru + "; " + kTo + " | 思う = 2.1.9.2 想 V1 1"), {}, ClassLettersT},
      {"と at the last word", ExprToOmowareru, Sentence("彼 = 6.1 他 N 1; と = 9.1"), {}, ClassLettersT},
  });
}

// Both passives, と思われる and とされる, add kT1 when a noun stands before と and leave it out after a
// verb. They differ in where they put it.
TEST(ToOmowareruTest, ScansTwoAndThreeAppendT1AfterANoun) {
  // For 思われる the main text goes to slot 1 of the root and kT1 to slot 7; for される both go into slot
  // 13 of the phrase, as kToSareru + kT1. The link is the verb, not と: 思われる is word 5 in the first
  // row and さ is word 3 in the とされている row. A following いる goes inactive as well. さ has to be
  // followed by れる, so させる is left alone.
  ExpectRuleCases({
      {"noun と思われる", ExprToOmowareru,
       Sentence("彼 = 6.1 他 N 1; は = 9.2 | 学生 = 6.1 学生 N 1; と = 9.1 | 思われる = 2.1.1.2 认为 V1 1"),
       {"R(3):s1=kToOmowareru", "R(3):s1@=5", "4:active=0", "5:active=0", "R(3):s7=kT1", "R(3):s7@=5"}, ClassLettersT},
      {"verb と思われている", ExprToOmowareru,
       Sentence(kFuru + "; " + kTo + " | 思われて 思われる 2.1.1.11 认为 V1 1; いる = 14.7.1.2"),
       {"R(1):s1=kToOmowareru", "R(1):s1@=3", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"T1 that does not fit leaves the slot", ExprToOmowareru,
       Sentence("学生 = 6.1 学生 N 1; と = 9.1 | 思われる = 2.1.1.2 认为 V1 1"),
       {"R(1):s1=kToOmowareru", "R(1):s1@=3", "2:active=0", "3:active=0"}, RootSlot7AlmostFull},
      {"noun とされている", ExprToOmowareru,
       Sentence("規則 = 6.1 规则 N 1; と = 9.1 | さ する 2.1.16.3; れて れる 14.7.1.11; いる = 14.7.1.2"),
       {"P(1):s13=kToSareru+kT1", "P(1):s13@=3", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}, ClassLettersT},
      {"verb とされる", ExprToOmowareru, Sentence(kFuru + "; " + kTo + " | さ する 2.1.16.3; れる = 14.7.1.2"),
       {"P(1):s13=kToSareru", "P(1):s13@=3", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"さ without れる", ExprToOmowareru, Sentence(kFuru + "; " + kTo + " | さ する 2.1.16.3; せる = 14.7.1.2"), {},
       ClassLettersT},
  });
}

// One match for each scan in a single sentence shows that a hit in one of them does not end the
// others.
TEST(ToOmowareruTest, TheThreeScansRunOverTheWholeSentence) {
  // The matches lie at と 2 with 思えば 3, と 5 with 思われる 6, and と 8 with さ 9 and れる 10.
  RuleFixture f(Sentence(kFuru + "; " + kTo + " | 思えば 思う 2.1.9.6 想 V1 1 | 学生 = 6.1 学生 N 1; と = 9.1 |" +
                         "思われる = 2.1.1.2 认为 V1 1 | 規則 = 6.1 规则 N 1; と = 9.1 | さ する 2.1.16.3; れる = 14.7.1.2"));
  // Set before the rule runs, so the letters are part of the starting state and only the change to
  // z counts as a change.
  ClassLettersT(*f);
  // The order of the changes is free, but the list is complete: one change too many fails as
  // surely as a missing one. ExpandRoles needs this very sentence to turn roles such as P(2) or
  // R(4) into its nodes.
  EXPECT_THAT(f.Run(ExprToOmowareru),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *f, {"P(2):s2=kToOmouto", "P(2):s2@=2", "2:active=0", "3:active=0", "H(3):class=z",
                       "R(4):s1=kToOmowareru", "R(4):s1@=6", "5:active=0", "6:active=0", "R(4):s7=kT1", "R(4):s7@=6",
                       "P(7):s13=kToSareru+kT1", "P(7):s13@=9", "8:active=0", "9:active=0", "10:active=0"})));
}

// Four words with 通り at 3 and に at 4. Placed after a fifth word, the same string puts の at 7, 通り
// at 8 and に at 9.
const std::string kSetsumeishoNoToori = "説明書 = 6.1 说明书 N 1; の = 9.3 | 通り = 6.1 路 N 1; に = 9.1";
// Closes the sentence with a verb phrase, so the manner phrase does not stand at the end.
const std::string kKumitateta = "組み立てた 組み立てる 2.1.1.8 组装 V1 1";

// The word is matched in two spellings, 通り and とおり, and needs の before it and に after it.
TEST(TooriTest, TakesNoTooriNi) {
  // The text is linked to 通り, word 3, and goes to the phrase of の. In the mixed row とおり is word 3
  // and 通り word 8; as 通り is looked for first, the later search for とおり begins beyond 8 and word 3
  // keeps its fields. 通り at word 1 has no の in front and is not taken.
  ExpectRuleCases({
      {"の通りに", ExprToori, Sentence(kSetsumeishoNoToori + " | " + kKumitateta),
       {"P(2):class=z", "P(2):s7=kToori", "P(2):s7@=3", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"のとおりに", ExprToori,
       Sentence("地図 = 6.1 地图 N 1; の = 9.3 | とおり = 6.1 路 N 1; に = 9.1 | 行く = 2.1.5.2 去 V1 1"),
       {"P(2):class=z", "P(2):s7=kToori", "P(2):s7@=3", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      // 通り is found first; the fallback to とおり then starts after it.
      {"のとおりに before の通りに: only the second", ExprToori,
       Sentence("地図 = 6.1 地图 N 1; の = 9.3 | とおり = 6.1 路 N 1; に = 9.1 | 行き 行く 2.1.5.7 去 V1 1 |" +
                kSetsumeishoNoToori + " | " + kKumitateta),
       {"P(7):class=z", "P(7):s7=kToori", "P(7):s7@=8", "7:active=0", "8:active=0", "9:active=0"}, ClassLettersT},
      {"two の通りに", ExprToori,
       Sentence(kSetsumeishoNoToori + " | 行き 行く 2.1.5.7 去 V1 1 | " + kSetsumeishoNoToori + " | " + kKumitateta),
       {"P(2):class=z", "P(2):s7=kToori", "P(2):s7@=3", "2:active=0", "3:active=0", "4:active=0", "P(7):class=z",
        "P(7):s7=kToori", "P(7):s7@=8", "7:active=0", "8:active=0", "9:active=0"},
       ClassLettersT},
      {"通り without に", ExprToori, Sentence("説明書 = 6.1 说明书 N 1; の = 9.3 | 通り = 6.1 路 N 1; だ = 4.0.25.2"), {},
       ClassLettersT},
      {"通り at word 1", ExprToori, Sentence("通り = 6.1 路 N 1; に = 9.1 | " + kKumitateta), {}, ClassLettersT},
  });
}

TEST(TokitaraTest, TakesTokitaraAfterANoun) {
  // The link is きたら, word 3, although the pattern begins with と at word 2. Both go inactive, and
  // the class of きたら's head becomes z. With が in place of と the verb is an ordinary one and stays.
  ExpectRuleCases({
      {"ときたら", ExprTokitara,
       Sentence("彼 = 6.1 他 N 1; と = 9.1 | きたら くる 2.1.17.10 | いつも = 8.1 总是 | 遅い = 3.1.18.2 晚 A 1"),
       {"P(1):s7=kTokitara", "P(1):s7@=3", "2:active=0", "3:active=0", "H(3):class=z"}, ClassLettersT},
      {"きたら without と", ExprTokitara, Sentence("彼 = 6.1 他 N 1; が = 9.1 | きたら くる 2.1.17.10 | 遅い = 3.1.18.2 晚 A 1"),
       {}, ClassLettersT},
  });
}

// The form of the word before と decides: an adjective in form 2 or a noun is accepted, a verb in
// the continuative form 7 is not.
TEST(TeKiteiruTest, TakesToKiteiruAfterANominalOrATerminalForm) {
  // Both spellings, 来て and きて, have to match. Here the link is と, word 2, and words 2 to 4 go
  // inactive with いる among them. Without いる after it, と来た is left alone. No class letter changes,
  // although the letters are set.
  ExpectRuleCases({
      {"adjective と来ている", ExprTeKiteiru, Sentence("安い = 3.1.18.2 便宜 A 1; と = 9.1 | 来て 来る 2.1.17.11; いる = 14.7.1.2"),
       {"P(1):s7=kTeKiteiru", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"noun ときている", ExprTeKiteiru, Sentence("雨 = 6.1 雨 N 1; と = 9.1 | きて くる 2.1.17.11; いる = 14.7.1.2"),
       {"P(1):s7=kTeKiteiru", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"after a continuative form", ExprTeKiteiru,
       Sentence("行き 行く 2.1.5.7 去 V1 1; と = 9.1 | 来て 来る 2.1.17.11; いる = 14.7.1.2"), {}, ClassLettersT},
      {"と来た without いる", ExprTeKiteiru, Sentence("安い = 3.1.18.2 便宜 A 1; と = 9.1 | 来た 来る 2.1.17.8"), {}, ClassLettersT},
  });
}

// A past verb, form 8, which selects the たところ texts.
const std::string kTsuita = "着いた 着く 2.1.5.8 到 V1 1";
// A plain verb, form 2, which selects the するところ texts with the same words after it.
const std::string kDekakeru = "出かける = 2.1.1.2 出门 V1 1";
// The noun alone, so that a row can put it at word 1 or at the last word, where the rule must not
// take it.
const std::string kTokoro = "ところ = 6.9";
// Completes ところだ, and also ends a few sentences as an ordinary だ after a noun.
const std::string kDa = "だ = 4.0.25.2";

// The numbers in the titles tell the rule's cases apart. The word after ところ and the form of the
// word before it choose between them.
TEST(TokoroTest, TakesEachForm) {
  // Slot texts are linked to ところ, for instance word 2 in 着いたところだ. An adverb that already gives the
  // time is adapted so that it is not said twice: たった今 and its comma, words 1 and 2, go inactive,
  // while 今から stays and gets kFromNow. After an adjective (5) and before の (8) ところ just
  // disappears, with no text. よれば and よると give the same text, but only よれば has the class of its
  // own head changed. At word 1 nothing precedes ところ and at the last word nothing follows, so
  // neither is taken.
  ExpectRuleCases({
      {"1 ところでは", ExprTokoro,
       Sentence("聞いた 聞く 2.1.5.8 听 V1 1; ところ = 6.9; で = 9.1; は = 9.2 | 雨 = 6.1 雨 N 1; だ = 4.0.25.2"),
       {"H(1):s6=kTokorodewa", "H(1):s6@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"3 たところだ", ExprTokoro, Sentence(kTsuita + "; " + kTokoro + "; " + kDa),
       {"H(1):s12=kTatokoroda", "H(1):s12@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"3 たところだ after たった今 and its comma: 刚刚 says it",
       ExprTokoro, Sentence("たった今 = 8.5 刚刚 F 1; 、 = 1.2 ， W | " + kTsuita + "; " + kTokoro + "; " + kDa),
       {"H(3):s12=kTatokoroda", "H(3):s12@=4", "H(3):class=z", "1:active=0", "2:active=0", "4:active=0",
        "5:active=0"}, ClassLettersT},
      {"4 するところだ after 今から: 现在", ExprTokoro,
       Sentence("今から = 8.5 现在开始 F 1 | " + kDekakeru + "; " + kTokoro + "; " + kDa),
       {"H(2):s12=kSuruTokoroda", "H(2):s12@=3", "H(2):class=z", "1:main=kFromNow", "3:active=0", "4:active=0"},
       ClassLettersT},
      {"4 するところだ", ExprTokoro, Sentence(kDekakeru + "; " + kTokoro + "; " + kDa),
       {"H(1):s12=kSuruTokoroda", "H(1):s12@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"4 ているところだ", ExprTokoro, Sentence("食べて 食べる 2.1.1.11 吃 V1 1; いる = 14.7.1.2; " + kTokoro + "; " + kDa),
       {"H(2):s12=kTeiruTokoroda", "H(2):s12@=3", "H(2):class=z", "3:active=0", "4:active=0"}, ClassLettersT},
      {"5 attributive ところだ", ExprTokoro, Sentence("高い = 3.1.18.2 贵 A 1; " + kTokoro + "; " + kDa),
       {"H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"6 ところによれば", ExprTokoro,
       Sentence("聞いた 聞く 2.1.5.8 听 V1 1; ところ = 6.9; に = 9.1 | よれば よる 2.1.5.6 | 雨 = 6.1 雨 N 1; だ = 4.0.25.2"),
       {"H(1):s6=kTokorodewa", "H(1):s6@=2", "H(1):class=z", "H(4):class=z", "2:active=0", "3:active=0", "4:active=0"},
       ClassLettersT},
      {"7 ところによると", ExprTokoro,
       Sentence("聞いた 聞く 2.1.5.8 听 V1 1; ところ = 6.9; に = 9.1 | よる = 2.1.5.2; と = 9.6 | 雨 = 6.1 雨 N 1; " + kDa),
       {"H(1):s6=kTokorodewa", "H(1):s6@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"8 ところの", ExprTokoro, Sentence("言う = 2.1.9.2 说 V1 1; ところ = 6.9; の = 9.3 | 自由 = 6.1 自由 N 1"),
       {"2:active=0", "3:active=0"}, ClassLettersT},
      {"ところ at word 1", ExprTokoro, Sentence(kTokoro + "; " + kDa), {}, ClassLettersT},
      {"ところ at the last word", ExprTokoro, Sentence(kTsuita + "; " + kTokoro), {}, ClassLettersT},
  });
}

TEST(TokoroTest, TatokorodeWritesT5ToTheGovernorWhenThereIsOne) {
  // With a phrase after it, the governor is that phrase; at the sentence's end there is none.
  RuleFixture governed(Sentence(kTsuita + "; " + kTokoro + "; で = 9.1 | 間に合わない = 3.1.18.2 来不及 A 1"));
  ClassLettersT(*governed);
  // Read before the rule runs, so the expected target comes from the sentence as it was parsed.
  // ところ is word 2.
  int governor = EffectiveGovernorOf(*governed, 2);
  // Stops the test here, since 0 stands for no governor and the expected entry built from it below
  // would name no real node.
  ASSERT_NE(governor, 0);
  // Besides kT3 on the phrase of ところ, linked to で at word 3, the governor receives kT5 in its slot
  // 16.
  EXPECT_THAT(governed.Run(ExprTokoro),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *governed, {"H(1):class=z", "P(2):s1=kT3", "P(2):s1@=3", std::to_string(governor) + ":s16=kT5",
                              "2:active=0", "3:active=0"})));
  // Without a following phrase the changes are the same except for the slot 16 entry, which has
  // nowhere to go.
  ExpectRuleCases({{"たところで at the end", ExprTokoro, Sentence(kTsuita + "; " + kTokoro + "; で = 9.1"),
                    {"H(1):class=z", "P(2):s1=kT3", "P(2):s1@=3", "2:active=0", "3:active=0"}, ClassLettersT}});
}

// Unlike the forms above, ところ stays active and gets a main text; まで and the verb 行く go inactive,
// together with a negation after them.
TEST(TokoroTest, MadeIkuKeepsTokoroWithATextOfItsOwn) {
  // 離婚 1, する 2, ところ 3 and まで 4, then a phrase break, so the verb under test starts at word 5.
  const std::string before = "離婚 = 6.2 离婚 N 1; する = 2.1.16.2; " + kTokoro + "; まで = 9.2 | ";
  // The link is まで, word 4. A negation changes the slot text to kTokoroMadeNegated, whether ない
  // follows the verb directly, at word 6, or after い, at word 7. A verb other than 行く leaves the
  // sentence unchanged.
  ExpectRuleCases({
      {"9(c) ところまで行った", ExprTokoro, Sentence(before + "行った 行く 2.1.5.8 去 V1 1"),
       {"H(2):s7=kTokoroMade", "H(2):s7@=4", "3:main=kTokoroMadeMain", "4:active=0", "5:active=0"}, ClassLettersT},
      {"9(a) ところまで行っていない", ExprTokoro, Sentence(before + "行って 行く 2.1.5.11 去 V1 1; い いる 14.7.1.7; ない = 5.0.27.2"),
       {"H(2):s7=kTokoroMadeNegated", "H(2):s7@=4", "3:main=kTokoroMadeMain", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0"},
       ClassLettersT},
      {"9(b) ところまで行かない", ExprTokoro, Sentence(before + "行か 行く 2.1.5.3 去 V1 1; ない = 5.0.27.2"),
       {"H(2):s7=kTokoroMadeNegated", "H(2):s7@=4", "3:main=kTokoroMadeMain", "4:active=0", "5:active=0",
        "6:active=0"},
       ClassLettersT},
      {"ところまで and another verb", ExprTokoro, Sentence(before + "読んだ 読む 2.1.7.8 读 V1 1"), {}, ClassLettersT},
  });
}

TEST(TokoroTest, EveryOccurrenceIsTaken) {
  // 出かける 1, ところ 2, で 3, は 4, 着いた 5, ところ 6 and だ 7: two different cases, so the second must be
  // judged by its own neighbours.
  RuleFixture f(Sentence(kDekakeru + "; " + kTokoro + "; で = 9.1; は = 9.2 | " + kTsuita + "; " + kTokoro + "; " + kDa));
  ClassLettersT(*f);
  // The first ところ takes the ところでは text linked to 2, the second the たところだ text linked to 6; words 2
  // to 4 and 6 to 7 go inactive.
  EXPECT_THAT(f.Run(ExprTokoro),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *f, {"H(1):s6=kTokorodewa", "H(1):s6@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0",
                       "H(5):s12=kTatokoroda", "H(5):s12@=6", "H(5):class=z", "6:active=0", "7:active=0"})));
}

TEST(DokorokaTest, StepsThreeWordsAfterEachDokoro) {
  // After a one-word noun, どころ is word 2 and か word 3.
  const std::string dokoroka = "どころ = 6.9; か = 9.4";
  // From どころ at word 2 the scan goes on at 2 + 3 = 5. In the second row the next どころ is exactly
  // there and is taken; in the third it is at word 4, so even though か follows it the row expects
  // no change.
  ExpectRuleCases({
      {"noun どころか", ExprDokoroka, Sentence("雨 = 6.1 雨 N 1; " + dokoroka + " | 雪 = 6.1 雪 N 1; だ = 4.0.25.2"),
       {"H(1):s7=kDokoroka", "H(1):s7@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"two どころか three words apart", ExprDokoroka,
       Sentence("雨 = 6.1 雨 N 1; " + dokoroka + " | 雪 = 6.1 雪 N 1; " + dokoroka + " | 嵐 = 6.1 暴风 N 1"),
       {"H(1):s7=kDokoroka", "H(1):s7@=2", "2:active=0", "3:active=0", "H(4):s7=kDokoroka", "H(4):s7@=5",
        "5:active=0", "6:active=0"},
       ClassLettersT},
      // The second どころ is two words after the first: the step passes over it.
      {"two どころ two words apart", ExprDokoroka,
       Sentence("雨 = 6.1 雨 N 1; どころ = 6.9 | 雪 = 6.1 雪 N 1; " + dokoroka + " | 嵐 = 6.1 暴风 N 1"), {}, ClassLettersT},
      {"どころ without か", ExprDokoroka, Sentence("雨 = 6.1 雨 N 1; どころ = 6.9; で = 9.1 | ない = 3.1.18.2"), {}, ClassLettersT},
  });
}

// This is the Japanese input; the same name inside the expected changes stands for the zh text.
// After a one-word noun it covers words 2 to 5.
const std::string kToshikaOmoenai = "と = 9.1; しか = 9.2 | 思え 思える 2.1.1.3; ない = 5.0.27.2";

TEST(ToshikaOmoenaiTest, RendersTheRootsSlot13) {
  // After a noun kT1 is added in the same slot, after a verb it is not. The link is と, word 2. 思える
  // and 思われる are both accepted, but 思う itself, as in としか思わない, is not.
  ExpectRuleCases({
      {"noun としか思えない", ExprToshikaOmoenai, Sentence("偶然 = 6.1 偶然 N 1; " + kToshikaOmoenai),
       {"R(1):s13=kToshikaOmoenai+kT1", "R(1):s13@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"verb としか思われない", ExprToshikaOmoenai,
       Sentence(kFuru + "; と = 9.1; しか = 9.2 | 思われ 思われる 2.1.1.3; ない = 5.0.27.2"),
       {"R(1):s13=kToshikaOmoenai", "R(1):s13@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"としか思わない", ExprToshikaOmoenai,
       Sentence("偶然 = 6.1 偶然 N 1; と = 9.1; しか = 9.2 | 思わ 思う 2.1.9.3; ない = 5.0.27.2"), {}},
  });
}

TEST(ToshikaOmoenaiTest, LeavesNoShikaForTheShikaNaiSlot) {
  RuleFixture f(Sentence("偶然 = 6.1 偶然 N 1; " + kToshikaOmoenai));
  // Slot 92 comes first and switches しか and ない off, words 3 and 5. The slot after it then adds
  // nothing, so the changes equal those of the rule run alone.
  EXPECT_THAT(f.RunSlots(92, 93),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *f, {"R(1):s13=kToshikaOmoenai+kT1", "R(1):s13@=2", "2:active=0", "3:active=0", "4:active=0",
                       "5:active=0"})));
}

TEST(ToSuguTest, RendersTheVerbsPhrase) {
  // Two phrases get a slot 17 text: that of the verb before と, and the one that follows すぐ. With に
  // at word 4 the second is the phrase of word 5, without it that of word 4. Plain and past verbs
  // are accepted before と, a continuative form is not.
  ExpectRuleCases({
      {"とすぐに", ExprToSugu, Sentence("帰る = 2.1.5.2 回家 V1 1; と = 9.6; すぐ = 8.1 马上; に = 9.1 | 寝た 寝る 2.1.1.8 睡 V1 1"),
       {"P(1):s17=kToSuguSlot", "P(5):s17=kT6", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"とすぐ", ExprToSugu, Sentence("帰る = 2.1.5.2 回家 V1 1; と = 9.6; すぐ = 8.1 马上 | 寝た 寝る 2.1.1.8 睡 V1 1"),
       {"P(1):s17=kToSuguSlot", "P(4):s17=kT6", "2:active=0", "3:active=0"}, ClassLettersT},
      {"after a past verb", ExprToSugu, Sentence("帰った 帰る 2.1.5.8 回家 V1 1; と = 9.6; すぐ = 8.1 马上 | 寝た 寝る 2.1.1.8 睡 V1 1"),
       {"P(1):s17=kToSuguSlot", "P(4):s17=kT6", "2:active=0", "3:active=0"}, ClassLettersT},
      {"after a continuative form", ExprToSugu,
       Sentence("帰り 帰る 2.1.5.7 回家 V1 1; と = 9.6; すぐ = 8.1 马上 | 寝た 寝る 2.1.1.8 睡 V1 1"), {}, ClassLettersT},
  });
}

TEST(ToBlockRulesTest, LeaveSentencesWithoutTheirKeysAlone) {
  // An ordinary sentence with a noun, a particle and a past verb, but without と, ところ, どころ or 通り.
  const std::string no_key = Sentence("駅 = 6.1 车站 N 1; に = 9.1 | 着いた 着く 2.1.5.8 到 V1 1");
  for (ExpressionRule rule : kToBlockRules) {
    // A new fixture for each rule, so a change made by one cannot reach the check of the next.
    RuleFixture f(no_key);
    EXPECT_THAT(f.Run(rule), ::testing::IsEmpty());
  }
}

TEST(ToBlockRulesTest, AnEmptySentenceRunsNoScan) {
  // Built directly, as a sentence without words has no text to parse.
  auto empty = std::make_unique<JcSentence>();
  // One sentence can serve all the rules, because each of them has to leave it unchanged.
  for (ExpressionRule rule : kToBlockRules) {
    // Taken anew before each call, so a difference belongs to the rule just run.
    testing::SentenceSnapshot before(*empty);
    rule(*empty);
    EXPECT_THAT(before.ChangesIn(*empty), ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace karavel::rules

// The て-form group (slot 128), each pattern on small sentences: the fields it changes.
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
using testing::Sentence;

// The verb and its て are one word, so the auxiliary that a row adds is word 2. In these rows the
// number behind "@", as in s13@=2, is the number of the word that brought the text.
const std::string kOshiete = "教えて 教える 2.1.1.11 教 V1 1";
// The closing 12100 matters for に: the rows with 友達 take the noun as the one asked, while 駅 with
// 11000 is passed over and gets the reading without an agent.
const std::string kTomodachi = "友達 = 6.1 朋友 N 1 12100";

// Favours asked for with もらう go two ways. With a person before に, that word gets the case NI0, に
// is switched off and the text goes to slot 13 of the person's phrase; without one, a request goes
// to slot 2 of the verb's head. ないで is switched off along with the auxiliary in both cases, and
// its negation moves into the text, as in kPleaseDont or kNaideMorau.
TEST(GroupTeTest, RequestsAndFavours) {
  // Adds two words and closes the phrase, so the verb behind it is word 3. In the から row three
  // more words come first: 送って is word 6 and もらう is word 7, the one switched off.
  const std::string hon_wo = "本 = 6.1 书 N 1; を = 9.1 | ";
  // The ending decides as much as the auxiliary. ください followed by ました is left alone, and いただける
  // means a request with か but a permission without it. Endings that add a sense join their text
  // in front: たい gives kWantTo+kPlease and ない gives kT2+kPlease, both in slot 2.
  ExpectRuleCases({
      {"てください", ExprGroupTe, Sentence("開けて 開ける 2.1.1.11 打开 V1 1; ください くださる 2.1.11.5"),
       {"H(1):s2=kPlease", "2:active=0"}},
      {"continuative + ください: 18", ExprGroupTe, Sentence("教え 教える 2.1.1.7 教 V1 1; ください くださる 2.1.11.5"),
       {"H(1):s2=kPlease", "2:active=0"}},
      {"ないでください", ExprGroupTe,
       Sentence("吸わ 吸う 2.1.5.1 吸 V1 1; ないで ない 5.0.25.11; ください くださる 2.1.11.5"),
       {"H(2):s2=kPleaseDont", "2:active=0", "3:active=0"}},
      {"てくださいました: nothing", ExprGroupTe,
       Sentence(kOshiete + "; ください くださる 2.1.11.5; ました ます 5.0.27.8"), {}},
      {"continuative + いただく: 16", ExprGroupTe, Sentence("教え 教える 2.1.1.7 教 V1 1; いただく = 2.1.5.2"),
       {"H(1):s13=kPlease", "H(1):s13@=2", "2:active=0"}},
      {"ていただける asked: as てもらえる", ExprGroupTe, Sentence(kOshiete + "; いただける = 2.1.1.2; か = 9.4"),
       {"H(1):s13=kTeMoraeru", "H(1):s13@=2", "2:active=0"}},
      {"ていただける stated: one may", ExprGroupTe, Sentence(kOshiete + "; いただける = 2.1.1.2"),
       {"H(1):s2=kTeIi", "H(1):s2@=2", "2:active=0"}},
      {"サ変 noun + いただき", ExprGroupTe, Sentence("連絡 = 6.2 联系 N 1; いただき いただく 2.1.5.7 | 幸い = 6.1"),
       {"H(1):s13=kPlease", "H(1):s13@=2", "2:active=0"}},
      // Wished of no one named: of the hearer, said of the whole predicate (希望你…, 希望你不要…).
      {"てほしい", ExprGroupTe, Sentence("来て 来る 2.1.15.11 来 V1 1; ほしい = 3.1.18.2"),
       {"H(1):s7=kHopeYou", "H(1):s7@=2", "2:active=0"}},
      {"ないでほしい", ExprGroupTe, Sentence("行か 行く 2.1.5.1 去 V1 1; ないで ない 5.0.25.11; ほしい = 3.1.18.2"),
       {"H(2):s7=kHopeYouDont", "H(2):s7@=3", "2:active=0", "3:active=0"}},
      // Wished of one named with に, a suffix after the person: 希望 before that one, the に gone.
      {"てほしい, a person named with に", ExprGroupTe,
       Sentence("田中 = 6.5 田中 M 1 12000; さん = 14.2 先生 W; に = 9.1 | 来て 来る 2.1.15.11 来 V1 1; ほしい = 3.1.18.2"),
       {"P(1):s13=kHopeThat", "P(1):s13@=5", "wP(1):case=NI0", "3:active=0", "5:active=0"}},
      {"てもらえる", ExprGroupTe, Sentence(kOshiete + "; もらえる = 2.1.1.2"),
       {"H(1):s13=kTeMoraeru", "H(1):s13@=2", "2:active=0"}},
      {"てもらう, a person before に: NI0", ExprGroupTe,
       Sentence(kTomodachi + "; に = 9.1 | " + kOshiete + "; もらう = 2.1.5.2"),
       {"wH(1):case=NI0", "P(1):s13=kLet", "2:active=0", "4:active=0"}},
      {"てもらう, the から of another clause", ExprGroupTe,
       Sentence("先生 = 6.1 老师 N 1 12100; から = 9.1 | 聞いた 聞く 2.1.4.8 听 V1 1 | " + hon_wo +
                "送って 送る 2.1.5.11 寄 V1 1; もらう = 2.1.5.2"),
       {"P(1):s13=kLet", "2:active=0", "7:active=0"}},
      {"てもらわない with an agent", ExprGroupTe,
       Sentence(kTomodachi + "; に = 9.1 | 来て 来る 2.1.15.11 来 V1 1; もらわ もらう 2.1.5.1; ない = 5.0.25.2"),
       {"wH(1):case=NI0", "P(1):s13=kTeMorawanai", "2:active=0", "4:active=0", "5:active=0"}},
      {"ないでもらいたい with an agent", ExprGroupTe,
       Sentence(kTomodachi + "; に = 9.1 | 言わ 言う 2.1.9.1 说 V1 1; ないで ない 5.0.25.11; もらい もらう 2.1.5.7;"
                             "たい = 5.0.29.2"),
       {"wH(1):case=NI0", "P(1):s13=kLet", "P(1):A=kNaideMorau", "P(1):s5=kWantTo", "2:active=0", "4:active=0",
        "5:active=0", "6:active=0"}},
      {"てもらいたくありません with an agent", ExprGroupTe,
       Sentence(kTomodachi + "; に = 9.1 | " + kOshiete +
                "; もらい もらう 2.1.5.7; たく たい 5.0.29.6; あり ある 2.1.6.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"wH(1):case=NI0", "P(1):s13=kLet", "P(1):s5=kTakunai", "2:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0", "8:active=0"}},
      {"てもらう, no agent: a noun that is no person", ExprGroupTe,
       Sentence("駅 = 6.1 车站 N 1 11000; に = 9.1 | " + kOshiete + "; もらう = 2.1.5.2"),
       {"H(3):s2=kPlease", "4:active=0"}},
      {"てもらいたい, no agent", ExprGroupTe,
       Sentence(hon_wo + "送って 送る 2.1.5.11 寄 V1 1; もらい もらう 2.1.5.7; たい = 5.0.29.2"),
       {"H(3):s2=kWantTo+kPlease", "4:active=0", "5:active=0"}},
      {"てもらわない, no agent: the negation replaces", ExprGroupTe,
       Sentence(kOshiete + "; もらわ もらう 2.1.5.1; ない = 5.0.25.2"),
       {"H(1):s2=kT2+kPlease", "2:active=0", "3:active=0"}},
      {"ないでもらう, no agent", ExprGroupTe,
       Sentence("言わ 言う 2.1.9.1 说 V1 1; ないで ない 5.0.25.11; もらう = 2.1.5.2"),
       {"H(2):s2=kPleaseDont", "2:active=0", "3:active=0"}},
  });
}

// くれる gives kGiveToSpeaker in slot 6 when stated, but kTeMoraeru in slot 13 when か or ？ makes it a
// question. Behind the causative せて it has texts of its own, and おごる then changes its main text
// too, in a different way for the question and the statement.
TEST(GroupTeTest, KureruAndMiseru) {
  // Two rows expect s6@ without s6: for 来て and for the verb of class VTB1 the position is recorded
  // and くれる is switched off, but no text is written. In てくれませんか, くれ is word 2 and ん word 4; both
  // go, while ませ and か, words 3 and 5, stay active.
  ExpectRuleCases({
      {"てくれる: done for the speaker", ExprGroupTe, Sentence("買って 買う 2.1.5.11 买 V1 1; くれる = 2.1.1.2"),
       {"H(1):s6=kGiveToSpeaker", "H(1):s6@=2", "2:active=0"}},
      {"てくれる after coming: no text", ExprGroupTe, Sentence("来て 来る 2.3.1.11 来 V1 1; くれる = 2.1.1.2"),
       {"H(1):s6@=2", "2:active=0"}},
      {"てくれる after a verb with a place for its receiver", ExprGroupTe, Sentence("教えて 教える 2.1.1.11 告诉… VTB1 1; くれる = 2.1.1.2"),
       {"H(1):s6@=2", "2:active=0"}},
      {"てくれませんか: くれ and ん go, ませ and か stay", ExprGroupTe,
       Sentence(kOshiete + "; くれ くれる 2.1.1.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2; か = 9.4"),
       {"H(1):s13=kTeMoraeru", "H(1):s13@=2", "2:active=0", "4:active=0"}},
      {"てくれますか", ExprGroupTe, Sentence(kOshiete + "; くれ くれる 2.1.1.7; ます = 5.0.27.2; か = 9.4"),
       {"H(1):s13=kTeMoraeru", "H(1):s13@=2", "2:active=0"}},
      {"てくれる？", ExprGroupTe, Sentence(kOshiete + "; くれる = 2.1.1.2; ？ = 1.2"),
       {"H(1):s13=kTeMoraeru", "H(1):s13@=2", "2:active=0"}},
      {"おごらせてくれますか: R and C", ExprGroupTe,
       Sentence("おごら おごる 2.1.5.1 请 V1 1; せて せる 14.7.1.11; くれ くれる 2.1.1.7; ます = 5.0.27.2; か = 9.4"),
       {"H(2):s6=kSaseteKuremasuka", "H(2):s6@=3", "1:main=kOgoruTreat", "2:active=0", "3:active=0"}},
      {"行かせてくれる: C alone", ExprGroupTe,
       Sentence("行か 行く 2.1.5.1 去 V1 1; せて せる 14.7.1.11; くれる = 2.1.1.2"),
       {"H(2):s6=kSaseteKureru", "H(2):s6@=3", "2:active=0", "3:active=0"}},
      {"おごらせてくれる: C alone with おごる", ExprGroupTe,
       Sentence("おごら おごる 2.1.5.1 请 V1 1; せて せる 14.7.1.11; くれる = 2.1.1.2"),
       {"H(2):s6=kLet", "H(2):s6@=3", "1:main=kOgotteKureruMain", "2:active=0", "3:active=0"}},
      // The くれる after みせる stays active: the next position (みせて + くれる) takes it as てくれる.
      {"てみせてくれる", ExprGroupTe, Sentence("やって やる 2.1.5.11 做 V1 1; みせて みせる 2.1.1.11; くれる = 2.1.1.2"),
       {"H(1):B=kTeMiseteKureru", "2:active=0", "H(2):s6=kGiveToSpeaker", "H(2):s6@=3", "3:active=0"}},
      {"てみせる", ExprGroupTe, Sentence("やって やる 2.1.5.11 做 V1 1; みせる = 2.1.1.2"),
       {"H(1):B=kTeMiseru", "2:active=0"}},
  });
}

// Slot 1 of word 1's head holds 46 bytes; slot 10 holds 18: a two-character text no longer fits.
void SlotsNearlyFull(JcSentence& s) {
  // Both slots belong to the same head, so one setup serves the てはいけない row, which writes slot 1,
  // and the てやみません row, which writes slot 10.
  int h = HeadOf(s, 1);
  // Each pass adds two bytes, 23 x 2 = 46. A text of two characters needs four more, which would
  // make 50, so the rule's own text is left out whole while the auxiliary words are still switched
  // off.
  for (int n = 0; n < 23; ++n) AppendSlotText(s, h, 1, zh::kG36);
  // 9 x 2 = 18 bytes; two more characters would make 22.
  for (int n = 0; n < 9; ++n) AppendSlotText(s, h, 10, zh::kG36);
}

// The auxiliaries differ in where their sense ends up. Some write a slot of the verb's head, てある
// writes field A, てから writes field B, and てこそ writes to the head of the verb that follows. てあげる
// and a plain てくる leave no text at all: the auxiliary is just switched off.
TEST(GroupTeTest, AuxiliariesAfterTe) {
  // Ends in a space and has no code, because the rows add one as the last field. いく or くる stays
  // active when the code is 21523, or when 23391 stands behind a slash. In 121523 the digits 21523
  // are there but do not begin the code, so いく is switched off.
  const std::string hashitte = "走って 走る 2.1.5.11 跑 V1 1 ";
  // 持って changes its own main text with the verb of motion: いく gives kCarryAlong+kGoVerb and きて
  // gives 拿来. The row with ください has three words, so the 4 in 4:s2 is the number of a node beyond
  // the words.
  const std::string motte = "持って 持つ 2.1.5.11 拿 V1 1";
  // Has no code behind it, so くる after this verb is switched off and nothing else changes.
  const std::string tabete = "食べて 食べる 2.1.1.11 吃 V1 1";
  // For てある the field depends on the word before する. 予約, 6.2, takes kChangeLe itself and して's head
  // takes kTeAruAlready; 本, 6.1, takes nothing and して gets kTeAru. With もう in front 予約 is word 2,
  // and it takes kGenki+kChangeLe while ある, word 4, is switched off.
  ExpectRuleCases({
      {"てばかりいる", ExprGroupTe, Sentence(tabete + "; ばかり = 9.2; いる = 2.1.1.2"),
       {"H(1):s10=kG31", "2:active=0", "3:active=0"}},
      {"てはいけない", ExprGroupTe, Sentence(tabete + "; は = 9.2; いけない = 3.1.18.2"),
       {"H(1):s1=kKotogaDekinaku", "2:active=0", "3:active=0"}},
      {"てはいけません", ExprGroupTe, Sentence(tabete + "; は = 9.2; いけ いける 2.1.1.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"H(1):s1=kKotogaDekinaku", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"てはいけない: slot 1 full keeps what it held", ExprGroupTe,
       Sentence(tabete + "; は = 9.2; いけない = 3.1.18.2"), {"2:active=0", "3:active=0"}, SlotsNearlyFull},
      {"てやまない", ExprGroupTe, Sentence("祈って 祈る 2.1.5.11 祝愿 V1 1; やま やむ 2.1.5.1; ない = 5.0.25.2"),
       {"H(1):s10=kTeYamanai", "2:active=0", "3:active=0"}},
      {"てやみません: slot 10 full keeps what it held", ExprGroupTe,
       Sentence("祈って 祈る 2.1.5.11 祝愿 V1 1; やみ やむ 2.1.5.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"2:active=0", "3:active=0", "4:active=0"}, SlotsNearlyFull},
      {"てあげる", ExprGroupTe, Sentence("買って 買う 2.1.5.11 买 V1 1; あげる = 2.1.1.2"), {"2:active=0"}},
      {"てある", ExprGroupTe, Sentence("書いて 書く 2.1.4.11 写 V1 1; ある = 2.1.6.2"), {"1:A=kTeAru", "2:active=0"}},
      // After a noun that takes する, done already: 已经预订了; a noun that does not keeps 着 on する.
      {"してある after a サ変 noun", ExprGroupTe, Sentence("予約 = 6.2 预订 N 1; して する 2.1.16.11; ある = 2.1.6.2"),
       {"1:A=kChangeLe", "H(2):s2=kTeAruAlready", "3:active=0"}},
      {"してある after another noun", ExprGroupTe, Sentence("本 = 6.1 书 N 1; して する 2.1.16.11; ある = 2.1.6.2"),
       {"2:A=kTeAru", "3:active=0"}},
      // Said done already with もう: the result made ready, whichever verb (已经买好了, 已经预订好了).
      {"もう…てある", ExprGroupTe, Sentence("もう = 8.6 已经 F 1 | 買って 買う 2.1.5.11 买 V1 1; ある = 2.1.6.2"),
       {"2:A=kGenki+kChangeLe", "3:active=0"}},
      {"もう…してある after a サ変 noun", ExprGroupTe,
       Sentence("もう = 8.6 已经 F 1 | 予約 = 6.2 预订 N 1; して する 2.1.16.11; ある = 2.1.6.2"),
       {"2:A=kGenki+kChangeLe", "4:active=0"}},
      {"ていい", ExprGroupTe, Sentence("座って 座る 2.1.5.11 坐 V1 1; いい = 3.1.18.2"),
       {"H(1):s2=kTeIi", "H(1):s2@=2", "2:active=0"}},
      {"走っていく, code first: kept", ExprGroupTe, Sentence(hashitte + "21523; いく = 2.1.5.2"), {}},
      {"走ってくる, code behind /: kept", ExprGroupTe, Sentence(hashitte + "11000/23391; くる = 2.1.15.2"), {}},
      {"ていく, the code inside another: consumed", ExprGroupTe, Sentence(hashitte + "121523; いく = 2.1.5.2"),
       {"2:active=0"}},
      {"持っていく: carried along", ExprGroupTe, Sentence(motte + "; いく = 2.1.5.2"),
       {"1:main=kCarryAlong+kGoVerb", "2:active=0"}},
      {"持ってきてください: fetched", ExprGroupTe, Sentence(motte + "; きて くる 2.1.15.11; ください くださる 2.1.11.5"),
       {"1:main=\"拿来\"", "2:active=0", "3:active=0", "4:s2=kPlease"}},
      {"てくる, no code: consumed", ExprGroupTe, Sentence(tabete + "; くる = 2.1.15.2"), {"2:active=0"}},
      {"ておく", ExprGroupTe, Sentence("買って 買う 2.1.5.11 买 V1 1; おく = 2.1.4.2"),
       {"H(1):s12=kTeOku", "H(1):s12@=2", "2:active=0"}},
      {"ないでおいた: the ないで stays", ExprGroupTe,
       Sentence("言わ 言う 2.1.9.1 说 V1 1; ないで ない 5.0.25.11; おいた おく 2.1.4.8"),
       {"H(2):s15=kNaideOku", "H(2):A=kChangeLe", "3:active=0"}},
      {"てから", ExprGroupTe, Sentence(tabete + "; から = 9.3 | 寝る = 2.1.1.2 睡 V1 1"),
       {"H(1):B=kUeAfter", "2:active=0"}},
      {"てからというもの", ExprGroupTe,
       Sentence(tabete + "; から = 9.3; と = 9.1; いう = 2.1.9.2; もの = 6.9 | 太った 太る 2.1.5.8 胖 V1 1"),
       {"H(1):B=kTeKaraToiuMono", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "H(4):class=z"},
       AllLettersT},
      {"てこそ", ExprGroupTe, Sentence("やって やる 2.1.5.11 做 V1 1; こそ = 9.2 | 分かる = 2.1.5.2 懂 V1 1"),
       {"H(3):s12=kG36", "H(3):s12@=2", "2:active=0"}},
  });
}

}  // namespace
}  // namespace karavel::rules

namespace karavel::rules {
namespace {

// Runs a whole sentence through the transfer instead of comparing fields, so it shows that what
// the rule writes reaches the Chinese text.
TEST(GroupTeTest, EndToEnd) {
  transfer::testing::ScopedPhases phases;
  // Puts the expression rules into the transfer as its expressions phase, which has to happen
  // before TransferToChinese is called.
  phases.Set(&transfer::TransferPhases::expressions, RunExpressionRules);
  // The first phrase, 窓を, hangs from phrase 1, and -1 marks the last phrase as hanging from none.
  // ください has the translation 给, but the rule switches the word off and writes kPlease, so the
  // result begins with 请 and has no 给. The object 窗户 comes after its verb 打开, the reverse of the
  // Japanese order.
  EXPECT_EQ(transfer::testing::TransferToChinese("* 1D <係:ヲ格><WO1>\n  窓 = 6.1 窗户 N 1 14000\n  を = 9.1\n"
                                                 "* -1D <係:文末>\n  開けて 開ける 2.1.1.11 打开 V1 1\n"
                                                 "  ください くださる 2.1.11.5 给 V 110\n  。 = 1.1 。\nE\n"),
            "请打开窗户。");
}

}  // namespace
}  // namespace karavel::rules

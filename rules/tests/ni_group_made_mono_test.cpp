// The に group from まで to や: までだ, までもない, the paired negations with も, はもちろん, the
// もの-expressions, や否や and NやNなど, each run on small sentences: the fields it changes.
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::CounterOne;
using testing::ExpectRuleCases;
using testing::Sentence;

// What closes the phrase after まで decides the text. With だ, with or without のこと, slot 7 of the
// verb's head gets kNaradewa; with もない or もありません it gets kG54. Either way the slot is linked to
// word 2, where the pattern starts, and every word after 見る is switched off, so the verb alone is
// left to carry the meaning.
TEST(NiGroupMadeMonoTest, MadeDaAndMademoNai) {
  // 見る is word 1 in all five rows, so まで, or the ま of a split まで, is word 2 and s7@=2 holds for
  // both ways of cutting the text. In 63 the pieces ま and で are switched off separately as 2 and
  // 3, which moves だ to 4.
  const std::string miru = "見る = 2.1.1.2 看 V1 1; ";
  ExpectRuleCases({
      {"61 見るまでのことだ", ExprGroupNi, Sentence(miru + "まで = 9.2; の = 9.3; こと = 6.9; だ = 5.0.25.2"),
       {"H(1):s7=kNaradewa", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"62 見るまでだ", ExprGroupNi, Sentence(miru + "まで = 9.2; だ = 5.0.25.2"),
       {"H(1):s7=kNaradewa", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"63 見るま + で + だ", ExprGroupNi, Sentence(miru + "ま = 6.9; で = 9.1; だ = 5.0.25.2"),
       {"H(1):s7=kNaradewa", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"64 見るまでもない", ExprGroupNi, Sentence(miru + "まで = 9.2; も = 9.2; ない = 3.1.18.2"),
       {"H(1):s7=kG54", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"65 見るまでもありません", ExprGroupNi,
       Sentence(miru + "まで = 9.2; も = 9.2; あり ある 2.1.6.7; ませ ます 5.0.31.3; ん ぬ 5.0.27.2"),
       {"H(1):s7=kG54", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"},
       ClassLettersT},
  });
}

// Both halves have to match before anything is written. The first text goes to the root of word 1,
// the second to the second noun itself, and the も, the し and the negations are switched off. The
// last row has the verb 遊び where the second noun belongs, and then the first half stays untouched
// as well.
TEST(NiGroupMadeMonoTest, PairedNegations) {
  const std::string benkyou_mo = "勉強 = 6.2 学习 N 1; も = 9.2 | し する 2.1.16.7 做 V1 1; ";
  const std::string shigoto_mo = "仕事 = 6.2 工作 N 1; も = 9.2 | し する 2.1.16.7 做 V1 1; ない = 14.5.18.2";
  // Counted through the phrases, 勉強 is 1, なければ 4, 仕事 5 and its も 6, hence 5:s7@=6. Two rows share
  // this sentence and differ in the counter: when it is one, kOverride goes in front of kG55 and
  // the counter drops to 0, while kG56 in the second half gets no such prefix.
  const std::string neither_do_if = Sentence(benkyou_mo + "なければ ない 14.5.18.6 | " + shigoto_mo);
  const std::string kane_mo = "金 = 6.1 钱 N 1; も = 9.2 | ";
  const std::string hima_mo = "暇 = 6.1 时间 N 1; も = 9.2 | ない = 3.1.18.2";
  // ない is coded 3.1.18 here, like 高い, and no し stands before it, so 暇 is word 4 and its も word 5.
  // In 69 the words ない and し replace なければ and move 暇 to 5; it is still linked to its own も, word
  // 6, unlike 仕事 in 67.
  const std::string neither_have_if = Sentence(kane_mo + "なければ ない 3.1.18.6 | " + hima_mo);
  ExpectRuleCases({
      {"66 勉強もしなければ仕事もしない", ExprGroupNi, neither_do_if,
       {"R(1):s7=kG55", "R(1):s7@=2", "5:s7=kG56", "5:s7@=6", "H(4):class=z", "2:active=0", "3:active=0",
        "4:active=0", "6:active=0", "7:active=0", "8:active=0"},
       ClassLettersT},
      {"66 through the override", ExprGroupNi, neither_do_if,
       {"R(1):s7=kOverride+kG55", "R(1):s7@=2", "5:s7=kG56", "5:s7@=6", "H(4):class=z", "2:active=0", "3:active=0",
        "4:active=0", "6:active=0", "7:active=0", "8:active=0", "counter=0"},
       CounterOne},
      // The noun is linked to the second し, not to its own も.
      {"67 勉強もしないし仕事もしない", ExprGroupNi,
       Sentence(benkyou_mo + "ない = 14.5.18.2; し = 9.3 | " + shigoto_mo),
       {"R(1):s7=kG55", "R(1):s7@=2", "6:s7=kG56", "6:s7@=5", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "7:active=0", "8:active=0", "9:active=0"}},
      {"68 金もなければ暇もない", ExprGroupNi, neither_have_if,
       {"R(1):s7=kG57", "R(1):s7@=2", "4:s7=kMonashini", "4:s7@=5", "H(3):class=z", "2:active=0", "3:active=0",
        "5:active=0", "6:active=0"},
       ClassLettersT},
      {"68 through the override", ExprGroupNi, neither_have_if,
       {"R(1):s7=kOverride+kG57", "R(1):s7@=2", "4:s7=kMonashini", "4:s7@=5", "H(3):class=z", "2:active=0",
        "3:active=0", "5:active=0", "6:active=0", "counter=0"},
       CounterOne},
      {"69 金もないし暇もない", ExprGroupNi, Sentence(kane_mo + "ない = 3.1.18.2; し = 9.3 | " + hima_mo),
       {"R(1):s7=kG57", "R(1):s7@=2", "5:s7=kMonashini", "5:s7@=6", "2:active=0", "3:active=0", "4:active=0",
        "6:active=0", "7:active=0"}},
      {"66 a verb after the first も: nothing", ExprGroupNi,
       Sentence(benkyou_mo + "なければ ない 14.5.18.6 | 遊び 遊ぶ 2.1.6.7 玩 V1 1; も = 9.2 | し する 2.1.16.7 做 V1 1;"
                             "ない = 14.5.18.2"),
       {}},
  });
}

// The phrase of word w with its frame code.
template <int w, char code>
void HeadFrame(JcSentence& s) {
  // The word and the code are template arguments because a row's setup function is called with the
  // sentence alone, so a function with further parameters would not fit the table.
  ClassLettersT(s);
  EditWord(s, HeadOf(s, w)).frame_code = code;
}

// Text D of the phrase head of word w holding `bytes` ASCII bytes.
template <int w, int bytes>
void PhraseTextDHolds(JcSentence& s) {
  ClassLettersT(s);
  // The filler goes into the same text that 76 extends, the one at the phrase head of word 3 in
  // those rows, so its length sets how much room the rule finds.
  SetSideText(s, PhraseHeadOf(s, w), SideText::kD, std::string(bytes, 'x'));
}

// The words behind もの pick the result: か gives kG60 with text B, だから gives kNodakara, なら gives
// kT4, and の gives kG63 with text D. A bare だ brings no text, yet もの and だ are still switched off.
// After もちろん or もとより a の is switched off together with the こと behind it; without こと the の, word 4,
// stays active.
TEST(NiGroupMadeMonoTest, MochironAndMono) {
  const std::string eigo_wa = "英語 = 6.1 英语 N 1; は = 9.2; ";
  const std::string iku = "行く = 2.1.5.2 去 V1 1; ";
  // Two rows run this sentence with frame codes '2' and '3', so the frame is their one difference:
  // the slot text, the link and the switched-off words must come out the same.
  const std::string ikeru_monora = Sentence("行ける = 2.1.1.2 能去 V1 1; もの = 6.9; なら = 9.3 | 行く = 2.1.5.2 去 V1 1");
  const std::string takai_monono = Sentence("高い = 3.1.18.2 贵 A 1; もの = 6.9; の = 9.3 | おいしい = 3.1.18.2 好吃 A 1");
  // A quoted value in an expected list is literal text, while a bare name such as kNagaraBut
  // stands for a constant. The literal is needed here because the filler stays in front of the
  // appended 但是.
  const std::string said_but = "\"" + std::string(45, 'x') + "但是\"";
  ExpectRuleCases({
      {"70 英語はもちろん", ExprGroupNi, Sentence(eigo_wa + "もちろん = 8.1 | 話せる = 2.1.1.2 会说 V1 1"),
       {"R(1):s7=kG59", "R(1):s7@=2", "2:active=0", "3:active=0"}},
      {"70 英語はもちろんのこと", ExprGroupNi,
       Sentence(eigo_wa + "もちろん = 8.1; の = 9.3; こと = 6.9 | 話せる = 2.1.1.2 会说 V1 1"),
       {"R(1):s7=kG59", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"70 the の stays without こと", ExprGroupNi,
       Sentence(eigo_wa + "もとより = 8.1; の = 9.3 | 国 = 6.1 国家 N 1"), {"R(1):s7=kG59", "R(1):s7@=2", "2:active=0",
                                                                           "3:active=0"}},
      {"71 行くものか", ExprGroupNi, Sentence(iku + "もの = 6.9; か = 9.4"),
       {"R(1):s7=kG60", "R(1):s7@=2", "R(1):B=kAndYou", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"71 もんか", ExprGroupNi, Sentence(iku + "もん = 6.9; か = 9.4"),
       {"R(1):s7=kG60", "R(1):s7@=2", "R(1):B=kAndYou", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      // Found, so no later row is tried for the word: nothing is written.
      {"71 か not a final particle", ExprGroupNi, Sentence(iku + "もの = 6.9; か = 9.2 | 分からない = 2.1.5.3"), {},
       ClassLettersT},
      {"72 急いだものだから", ExprGroupNi,
       Sentence("急いだ 急ぐ 2.1.4.8 急 V1 1; もの = 6.9; だ = 5.0.25.2; から = 9.3 | 忘れた 忘れる 2.1.1.8 忘 V1 1"),
       {"R(1):s7=kNodakara", "R(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"73 遊んだものだ: no phrase", ExprGroupNi, Sentence("遊んだ 遊ぶ 2.1.6.8 玩 V1 1; もの = 6.9; だ = 5.0.25.2"),
       {"H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"74 行けるものなら: frame 2 becomes 5", ExprGroupNi, ikeru_monora,
       {"R(1):s7=kT4", "R(1):s7@=2", "wH(1):frame=5", "H(1):class=z", "2:active=0", "3:active=0"}, HeadFrame<1, '2'>},
      {"74 another frame code stays", ExprGroupNi, ikeru_monora,
       {"R(1):s7=kT4", "R(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, HeadFrame<1, '3'>},
      // A potential head that is no adnominal form.
      {"75 でき + ものなら", ExprGroupNi,
       Sentence("でき できる 2.1.1.7 能 V1 1; もの = 6.9; なら = 9.3 | 行く = 2.1.5.2 去 V1 1"),
       {"R(1):s7=kT4", "R(1):s7@=2", "wH(1):frame=5", "H(1):class=z", "2:active=0", "3:active=0"}, HeadFrame<1, '2'>},
      {"76 高いものの", ExprGroupNi, takai_monono,
       {"P(1):s7=kG63", "P(1):s7@=2", "P(3):D=kNagaraBut", "H(1):class=z", "2:active=0", "3:active=0"},
       ClassLettersT},
      // 45 bytes and 4 make 49, the most text D holds; one more and 但是 is not written.
      {"76 text D at its limit", ExprGroupNi, takai_monono,
       {"P(1):s7=kG63", "P(1):s7@=2", "P(3):D=" + said_but, "H(1):class=z", "2:active=0", "3:active=0"},
       PhraseTextDHolds<3, 45>},
      {"76 text D past its limit: kept whole", ExprGroupNi, takai_monono,
       {"P(1):s7=kG63", "P(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, PhraseTextDHolds<3, 46>},
  });
}

// For や否や slot 17 is written at both ends, kTotan at the root of the first verb and kT6 at the
// head of the second, and no link is set. や between two nouns is treated differently: や and the など
// or 等 after the second noun get new main texts and stay active.
TEST(NiGroupMadeMonoTest, YainayaAndYaNado) {
  const std::string tsuku = "着く = 2.1.5.2 到 V1 1; ";
  const std::string furidashita = "降り出した 降り出す 2.1.5.8 下起来 V1 1";
  // The second verb is word 4 when や and 否や are separate words and word 3 when やいなや is one, hence
  // H(4) in 77 and H(3) in 78. The second row of 79 also shows that no を is needed after 等.
  ExpectRuleCases({
      {"77 着くや否や", ExprGroupNi, Sentence(tsuku + "や = 9.3; 否や = 9.3 | " + furidashita),
       {"R(1):s17=kTotan", "H(4):s17=kT6", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"78 着くやいなや", ExprGroupNi, Sentence(tsuku + "やいなや = 9.3 | " + furidashita),
       {"R(1):s17=kTotan", "H(3):s17=kT6", "H(1):class=z", "2:active=0"}, ClassLettersT},
      {"79 本や雑誌など: main texts only", ExprGroupNi,
       Sentence("本 = 6.1 书 N 1; や = 9.1 | 雑誌 = 6.1 杂志 N 1; など = 9.2; を = 9.1 | 買った 買う 2.1.12.8 买 V1 1"),
       {"2:main=kIdeographicComma", "4:main=kNado"}, ClassLettersT},
      {"79 等 after the second noun", ExprGroupNi,
       Sentence("本 = 6.1 书 N 1; や = 9.1 | 雑誌 = 6.1 杂志 N 1; 等 = 9.2 | 買った 買う 2.1.12.8 买 V1 1"),
       {"2:main=kIdeographicComma", "4:main=kNado"}},
  });
}

}  // namespace
}  // namespace karavel::rules

// The rules of slots 44-60, 170 and 183, each run on small sentences: the fields each changes.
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
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Word lines shared by the sentences below. A line gives the surface form, the dictionary form
// where the two differ, the grammar code, and then the Chinese text with its tag where there is
// one. In Sentence a semicolon parts words and a bar opens a new phrase, while word numbers run on
// through both.
const std::string kGanbaru = "頑張る = 2.1.5.2 努力 V1 1";
const std::string kIku = "行く = 2.1.5.2 去 V1 1";
// Two words, so it takes two numbers: after でき at word 4, ませ is 5 and ん is 6.
const std::string kMasenN = "ませ ます 5.0.27.1; ん ぬ 5.0.28.2";

// 行くか、それとも止めるか: the first か's phrase depends on the second's, or (chained) on それとも.
std::string IkuSoretomoYameru(bool first_on_second) {
  // Phrases count from 0 here, so 2D points at the 止める phrase and 1D at それとも. Words count from 1
  // across the phrases: the first か is 2, それとも 4 and the closing か 6, the numbers used in the
  // expected lines.
  return std::string(first_on_second ? "* 2D" : "* 1D") + " <係:連用>\n  " + kIku +
         "\n  か = 9.4\n  、 = 1.2\n* 2D <係:連用>\n  それとも = 10.1 还是 C 1\n* -1D <係:文末>\n"
         "  止める = 2.1.1.2 放弃 V1 1\n  か = 9.4\nE\n";
}

// A row holds a title, the rule, the sentence, the expected changes and, where needed, a function
// that prepares the sentence first. An empty list means that the rule must leave the sentence as
// it was. s7 gives the text of slot 7 and s7@ the word it is linked to. With だ before each か, the
// two か move from words 2 and 6 to 3 and 7, and the links move with them.
TEST(SoretomoTest, RendersBothKaOnlyWhenTheFirstDependsOnTheSecond) {
  ExpectRuleCases({
      {"行くか、それとも止めるか", ExprSoretomo, IkuSoretomoYameru(true),
       {"P(2):s7=kT1", "P(2):s7@=2", "P(6):s7=kSoretomo", "P(6):s7@=6", "2:active=0", "4:active=0", "6:active=0"}},
      {"the first phrase depends on それとも: nothing", ExprSoretomo, IkuSoretomoYameru(false), {}},
      {"学生か、それとも先生だか: the two だ go too", ExprSoretomo,
       "* 2D <係:連用>\n  学生 = 6.1 学生 N 1\n  だ = 4.0.25.2\n  か = 9.4\n* 2D <係:連用>\n  それとも = 10.1\n"
       "* -1D <係:文末>\n  先生 = 6.1 老师 N 1\n  だ = 4.0.25.2\n  か = 9.4\nE\n",
       {"P(3):s7=kT1", "P(3):s7@=3", "P(7):s7=kSoretomo", "P(7):s7@=7", "2:active=0", "3:active=0", "4:active=0",
        "6:active=0", "7:active=0"}},
      {"a verb before one か, a noun before the other: nothing", ExprSoretomo,
       "* 1D <係:連用>\n  " + kIku + "\n  か = 9.4\n* -1D <係:文末>\n  学生 = 6.1 学生 N 1\n  か = 9.4\nE\n", {}},
  });
}

// What follows 限り separates the patterns: a new phrase gives kKagiriA, だ gives kKagiriB, and で
// with は gives kNiOujite, where words 2, 3 and 4 all go. ExprKagiriB on 嬉しい限り without だ must not
// fall back on another text.
TEST(KagiriTest, EachOnItsPattern) {
  ExpectRuleCases({
      {"生きる限り", ExprKagiriA, Sentence("生きる = 2.1.1.2 活 V1 1; 限り = 6.9 | " + kGanbaru),
       {"H(1):class=z", "H(1):s1=kKagiriA", "H(1):s1@=2", "M(3):s7=kT6", "M(3):s7@=2", "2:active=0"}, AllLettersT},
      {"嬉しい限りです", ExprKagiriB, Sentence("嬉しい = 3.1.18.2 高兴 A 1; 限り = 6.9; です だ 4.0.25.24"),
       {"H(1):A=kKagiriB", "2:active=0", "3:active=0"}},
      {"嬉しい限り without だ: nothing", ExprKagiriB, Sentence("嬉しい = 3.1.18.2 高兴 A 1; 限り = 6.9 | " + kGanbaru),
       {}},
      {"知る限りでは", ExprKagiriC, Sentence("知る = 2.1.5.2 知道 V1 1; 限り = 6.9; で = 9.1; は = 9.2 | " + kGanbaru),
       {"H(1):s1=kNiOujite", "H(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
  });
}

// かぎり before 限り: the scan of slot 45 takes the 限り and never returns to the かぎり, which slot
// 47 then finds; slot 47 alone stops at the 限り too.
TEST(KagiriTest, TheKanaKeyBeforeAKanjiKeyWaitsForSlot47) {
  const std::string sentence = Sentence("知る = 2.1.5.2 知道 V1 1; かぎり = 6.9; で = 9.1; は = 9.2 |"
                                        "生きる = 2.1.1.2 活 V1 1; 限り = 6.9 | " + kGanbaru);
  // Slot 47 runs alone in a fixture of its own, so that the run of both slots below starts from a
  // fresh sentence.
  RuleFixture alone(sentence);
  EXPECT_THAT(alone.Run(ExprKagiriC), IsEmpty());

  RuleFixture f(sentence);
  // Makes the write of class z visible. The row of KotogaDekiruTest with a full text A has the
  // same sentence as the ことができなくなった row but not this setup, and it lists no class line.
  AllLettersT(*f);
  EXPECT_THAT(f.Run(ExprKagiriA),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *f, {"H(5):class=z", "H(5):s1=kKagiriA", "H(5):s1@=6", "M(7):s7=kT6", "M(7):s7@=6", "6:active=0"})));
  // The same fixture is needed: ExprKagiriA has switched word 6 off, so the search no longer stops
  // there and finds かぎり at word 2. Run reports only what changed during this call, hence no lines
  // for words 5 to 7.
  EXPECT_THAT(f.Run(ExprKagiriC), UnorderedElementsAreArray(testing::ExpandRoles(
                                      *f, {"H(1):s1=kNiOujite", "H(1):s1@=2", "2:active=0", "3:active=0",
                                           "4:active=0"})));
}

// What stands before the key decides where the text goes. がち writes slot 10 through H after the
// verb 忘れ, through R after the noun 病気, and nothing after 高い. ごと writes slot 11 through P after 日曜
// but through H after 会う, where class y is set too.
TEST(ClauseEndingsTest, GataiKatawaraGachiGoto) {
  // The main clause of the かたわら rows. It is word 3 after 働く and word 4 after 仕事の, which is why
  // M(3) turns into M(4).
  const std::string benkyou = "勉強する = 2.1.16.2 学习 V1 1";
  ExpectRuleCases({
      {"信じがたい", ExprGatai, Sentence("信じ 信じる 2.1.1.7 相信 V1 1; がたい = 3.1.18.2"),
       {"H(1):s12=kKaneru", "H(1):s12@=2", "2:active=0"}},
      {"働くかたわら", ExprKatawara, Sentence("働く = 2.1.5.2 工作 V1 1; かたわら = 6.9 | " + benkyou),
       {"H(1):s2=kNagara", "H(1):s2@=2", "H(1):class=z", "2:active=0", "M(3):s2=kNagara", "M(3):s2@=2"},
       AllLettersT},
      // The main clause's slot 2 links the の; its slot 7 is linked to the key but left empty.
      {"仕事のかたわら", ExprKatawara, Sentence("仕事 = 6.2 工作 N 1; の = 9.1; かたわら = 6.9 | " + benkyou),
       {"P(2):s7=kNagara", "P(2):s7@=3", "2:active=0", "3:active=0", "M(4):s2=kNagara", "M(4):s2@=2",
        "M(4):s7@=3"}},
      {"本のかたわら: no サ変 noun, nothing", ExprKatawara, Sentence("本 = 6.1 书 N 1; の = 9.1; かたわら = 6.9 | " + benkyou),
       {}},
      {"忘れがちだ", ExprGachi, Sentence("忘れ 忘れる 2.1.1.7 忘记 V1 1; がち = 6.9; だ = 4.0.25.2"),
       {"H(1):s10=kK1", "2:active=0", "3:active=0"}},
      {"病気がち", ExprGachi, Sentence("病気 = 6.1 病 N 1; がち = 6.9 | " + kGanbaru), {"R(1):s10=kK1", "2:active=0"}},
      {"高いがち: nothing", ExprGachi, Sentence("高い = 3.1.18.2 贵 A 1; がち = 6.9; だ = 4.0.25.2"), {}},
      {"日曜ごとに", ExprGoto, Sentence("日曜 = 6.1 星期天 N 1; ごと = 14.3; に = 9.1 | " + kIku),
       {"P(1):s11=kAtari", "2:active=0", "3:active=0"}},
      {"会うごとに: class y", ExprGoto, Sentence("会う = 2.1.5.2 见面 V1 1; ごと = 14.3; に = 9.1 | " + kIku),
       {"H(1):s11=kAtari", "H(1):class=y", "2:active=0", "3:active=0"}, AllLettersT},
  });
}

// The かどうか rules link to different words: ExprKadoukaNitsuite to どうか at word 3, ExprKadoukaKakaru
// to か at word 2, so the latter also works without どうか. かかる is not switched off but gets a new
// main text, as word 5 with どうか and as word 4 without it.
TEST(QuestionClauseTest, IttaraAndKadouka) {
  // Ends in a semicolon so that the next word joins the same phrase. In both rows built on it か is
  // word 2, と is 3 and the form of 言う is 4; a second と at word 5 goes after いう but stays after
  // 言えば.
  const std::string suki_ka_to = "好き = 3.1.21.1 喜欢 A 1; か = 9.4; と = 9.1; ";
  const std::string kirai = " | 嫌い = 3.1.21.1 讨厌 A 1";
  const std::string ma_ni_au_ka = "間に合う = 2.1.5.2 来得及 V1 1; か = 9.4; ";
  ExpectRuleCases({
      {"好きかというと: the と after いう goes too", ExprIttara, Sentence(suki_ka_to + "いう 言う 2.1.9.2; と = 9.3" + kirai),
       {"H(4):class=z", "P(2):s1=kIttara", "P(2):s1@=3", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       AllLettersT},
      {"好きかと言えば", ExprIttara, Sentence(suki_ka_to + "言えば 言う 2.1.9.6; と = 9.3" + kirai),
       {"H(4):class=z", "P(2):s1=kIttara", "P(2):s1@=3", "2:active=0", "3:active=0", "4:active=0"}, AllLettersT},
      {"…と言えば without か: nothing", ExprIttara, Sentence("好き = 3.1.21.1 喜欢 A 1; と = 9.1; 言えば 言う 2.1.9.6" + kirai),
       {}},
      {"間に合うかどうか", ExprKadoukaNitsuite,
       Sentence(ma_ni_au_ka + "どうか = 8.1 | 分かり 分かる 2.1.5.7 知道 V1 1; " + kMasenN),
       {"P(1):s2=kKadouka", "P(1):s2@=3", "2:active=0", "3:active=0"}},
      {"行くかどうかについて: について stays", ExprKadoukaNitsuite,
       Sentence(kIku + "; か = 9.4; どうか = 8.1; について = 9.1 | 相談する = 2.1.16.2 商量 V1 1"),
       {"P(1):s2=kKadoukaAbout", "P(1):s2@=3", "2:active=0", "3:active=0"}},
      {"成功するかどうかにかかる", ExprKadoukaKakaru,
       Sentence("成功する = 2.1.16.2 成功 V1 1; か = 9.4; どうか = 8.1; に = 9.1 | かかる = 2.1.5.2"),
       {"H(1):s7=kKadoukaKakaru", "H(1):s7@=2", "5:main=kIkanniYoru", "2:active=0", "3:active=0", "4:active=0"}},
      {"行くかにかかる", ExprKadoukaKakaru, Sentence(kIku + "; か = 9.4; に = 9.1 | かかる = 2.1.5.2"),
       {"H(1):s7=kKadoukaKakaru", "H(1):s7@=2", "4:main=kIkanniYoru", "2:active=0", "3:active=0"}},
  });
}

// Text A of the こと phrase holds 78 bytes: the change text finds no room.
void TextAOfKotoFull(JcSentence& s) {
  // Fills the text on the phrase head of word 2, the field that would take kChangeLe. The row
  // still expects slot 8 to be written and the words to go, so a change text that does not fit
  // must not stop the rest of the rule.
  int p = PhraseHeadOf(s, 2);
  for (int n = 0; n < 5; ++n) AppendSideText(s, p, SideText::kA, zh::kKawariniT2);
  AppendSideText(s, p, SideText::kA, zh::kTaishou);
}

void OnePendingOverride(JcSentence& s) {
  AllLettersT(s);
  // The row gets kOverride ahead of kNaiTomoKagiranaiParticle where kHazuNai would otherwise
  // stand, and counter=0 reports the override as spent.
  s.pending_override = 1;
}

// The verb before こと and the negation choose the text of slot 8. 話す gives
// kNaiTomoKagiranaiParticle and 泊まる gives kY6; negated, they give kHazuNai and kKotogaDekinaku.
// なくなる after 話す takes kKotogaDekinaku as well. The link goes to できる at word 4 or to ない at word 5,
// but ません leaves it at 4 although ませ and ん are consumed.
TEST(KotogaDekiruTest, AbilityNegationAndChange) {
  const std::string hanasu_koto_ga = "話す = 2.1.5.2 说 V1 1; こと = 6.9; が = 9.1 | ";
  // なった brings kChangeLe into text A, while なる does not. In なりました the past sits in ました at word 7:
  // the change text still comes, yet word 7 stays on.
  const std::string naku_natta = "でき できる 2.1.1.7; なく ない 5.0.25.6; なった なる 2.1.5.8";
  const std::string consumed = "2:active=0";
  ExpectRuleCases({
      {"ことができる", ExprKotogaDekiru, Sentence(hanasu_koto_ga + "できる = 2.1.1.2 能 V1 1"),
       {"H(1):class=z", "P(2):s8=kNaiTomoKagiranaiParticle", "P(2):s8@=4", consumed, "3:active=0", "4:active=0"},
       AllLettersT},
      {"ことができる of what is possible: 能, not the 会 of a skill", ExprKotogaDekiru,
       Sentence("泊まる = 2.2.10.2 住 V1 1; こと = 6.9; が = 9.1 | できる = 2.1.1.2 能 V1 1"),
       {"H(1):class=z", "P(2):s8=kY6", "P(2):s8@=4", consumed, "3:active=0", "4:active=0"}, AllLettersT},
      {"ことができない of what is possible", ExprKotogaDekiru,
       Sentence("泊まる = 2.2.10.2 住 V1 1; こと = 6.9; が = 9.1 | でき できる 2.1.1.1; ない = 5.0.25.2"),
       {"H(1):class=z", "P(2):s8=kKotogaDekinaku", "P(2):s8@=5", consumed, "3:active=0", "4:active=0", "5:active=0"},
       AllLettersT},
      {"ことはできる", ExprKotogaDekiru, Sentence("話す = 2.1.5.2 说 V1 1; 事 = 6.9; は = 9.2 | できる = 2.1.1.2 能 V1 1"),
       {"H(1):class=z", "P(2):s8=kNaiTomoKagiranaiParticle", "P(2):s8@=4", consumed, "3:active=0", "4:active=0"},
       AllLettersT},
      {"ことができません: ませ and ん go", ExprKotogaDekiru, Sentence(hanasu_koto_ga + "でき できる 2.1.1.7; " + kMasenN),
       {"H(1):class=z", "P(2):s8=kHazuNai", "P(2):s8@=4", consumed, "3:active=0", "4:active=0",
        "5:active=0", "6:active=0"},
       AllLettersT},
      {"ことができません under a pending override", ExprKotogaDekiru,
       Sentence(hanasu_koto_ga + "でき できる 2.1.1.7; " + kMasenN),
       {"H(1):class=z", "P(2):s8=kOverride+kNaiTomoKagiranaiParticle", "P(2):s8@=4", consumed, "3:active=0",
        "4:active=0", "5:active=0", "6:active=0", "counter=0"},
       OnePendingOverride},
      {"ことができない: linked to the negation", ExprKotogaDekiru,
       Sentence(hanasu_koto_ga + "でき できる 2.1.1.1; ない = 5.0.25.2"),
       {"H(1):class=z", "P(2):s8=kHazuNai", "P(2):s8@=5", consumed, "3:active=0", "4:active=0",
        "5:active=0"},
       AllLettersT},
      {"ことができなくなった", ExprKotogaDekiru, Sentence(hanasu_koto_ga + naku_natta),
       {"H(1):class=z", "P(2):s8=kKotogaDekinaku", "P(2):s8@=5", "P(2):A=kChangeLe", consumed, "3:active=0",
        "4:active=0", "5:active=0", "6:active=0"},
       AllLettersT},
      {"ことができなくなる: no change text", ExprKotogaDekiru,
       Sentence(hanasu_koto_ga + "でき できる 2.1.1.7; なく ない 5.0.25.6; なる = 2.1.5.2"),
       {"H(1):class=z", "P(2):s8=kKotogaDekinaku", "P(2):s8@=5", consumed, "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"},
       AllLettersT},
      {"ことができなくなりました", ExprKotogaDekiru,
       Sentence(hanasu_koto_ga + "でき できる 2.1.1.7; なく ない 5.0.25.6; なり なる 2.1.5.7; ました ます 5.0.27.8"),
       {"H(1):class=z", "P(2):s8=kKotogaDekinaku", "P(2):s8@=5", "P(2):A=kChangeLe", consumed, "3:active=0",
        "4:active=0", "5:active=0", "6:active=0"},
       AllLettersT},
      {"text A with no room: kept whole", ExprKotogaDekiru, Sentence(hanasu_koto_ga + naku_natta),
       {"P(2):s8=kKotogaDekinaku", "P(2):s8@=5", consumed, "3:active=0", "4:active=0", "5:active=0", "6:active=0"},
       TextAOfKotoFull},
      {"本ができる: nothing", ExprKotogaDekiru, Sentence("本 = 6.1 书 N 1; が = 9.1 | できる = 2.1.1.2 能 V1 1"), {}},
  });
}

// The form before そうだ picks the rule: 降り gives kSoudaAbout through ExprSoudaB, and 降る gives
// kTonoKotoda through ExprSoudaC, while ExprSoudaA leaves 降る alone. ことになった adds kChangeLe in C,
// ことになる does not. てみる writes text A on a word itself and not on a head: on 食べて, or on 説明 in
// 説明してみる, where して stays on.
TEST(ClauseEndingsTest, KotoniSoudaTeMiru) {
  const std::string iku_koto_ni = kIku + "; こと = 6.9; に = 9.1 | ";
  ExpectRuleCases({
      {"行くことにする", ExprKotoniSuru, Sentence(iku_koto_ni + "する = 2.1.16.2"),
       {"H(1):class=z", "H(1):s2=kK5", "H(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}, AllLettersT},
      {"行くことになった", ExprKotoniNaru, Sentence(iku_koto_ni + "なった なる 2.1.5.8"),
       {"H(1):class=z", "H(1):s7=kNiwaPurpose", "H(1):s7@=2", "H(1):C=kChangeLe", "2:active=0", "3:active=0",
        "4:active=0"},
       AllLettersT},
      {"行くことになる: no 了", ExprKotoniNaru, Sentence(iku_koto_ni + "なる = 2.1.5.2"),
       {"H(1):class=z", "H(1):s7=kNiwaPurpose", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"},
       AllLettersT},
      {"おいしそうだ", ExprSoudaA, Sentence("おいし おいしい 3.1.18.1 好吃 A 1; そうだ = 5.0.26.2"),
       {"H(1):s15=kSoudaLooks", "2:active=0"}},
      {"静かそうだ", ExprSoudaA, Sentence("静か 静かだ 3.1.21.1 安静 A 1; そうだ = 5.0.26.2"),
       {"H(1):s15=kSoudaLooks", "2:active=0"}},
      {"とてもおいしそうだ: the look before the degree", ExprSoudaA,
       Sentence("とても = 8.2 非常 F 1 | おいし おいしい 3.1.18.1 好吃 A 2; そうだ = 5.0.26.2"),
       {"H(1):s15=kG7", "3:active=0"}},
      {"あまり keeps its place", ExprSoudaA,
       Sentence("あまり = 8.2 太 F 1 | おいし おいしい 3.1.18.1 好吃 A 2; そうだ = 5.0.26.2"),
       {"H(2):s15=kSoudaLooks", "3:active=0"}},
      {"降りそうだ", ExprSoudaB, Sentence("降り 降る 2.1.5.7 下 V1 1; そうだ = 5.0.26.2"),
       {"H(1):s15=kSoudaAbout", "H(1):B=kChangeLe", "2:active=0"}},
      {"泣きそうになる", ExprSoudaB, Sentence("泣き 泣く 2.1.4.7 哭 V1 1; そうに そうだ 5.0.26.3; なる = 2.1.5.2"),
       {"H(1):s15=kSoudaAbout", "H(1):B=kChangeLe", "2:active=0", "3:active=0"}},
      {"降るそうだ", ExprSoudaC, Sentence("降る = 2.1.5.2 下 V1 1; そうだ = 5.0.26.2"),
       {"P(1):s15=kTonoKotoda", "2:active=0"}},
      {"降るそうだ is no look", ExprSoudaA, Sentence("降る = 2.1.5.2 下 V1 1; そうだ = 5.0.26.2"), {}},
      {"食べてみる", ExprTeMiru, Sentence("食べて 食べる 2.1.1.11 吃 V1 1; みる 見る 2.1.1.2"),
       {"1:A=kTeMiru", "2:active=0"}},
      {"説明してみる: the noun takes it", ExprTeMiru,
       Sentence("説明 = 6.2 说明 N 1; して する 2.1.16.11; みる 見る 2.1.1.2"), {"1:A=kTeMiru", "3:active=0"}},
      {"食べるを見る: nothing", ExprTeMiru, Sentence("食べる = 2.1.1.2 吃 V1 1; 見る = 2.1.1.2 看 V1 1"), {}},
  });
}

// Word 6 is あり. The same sentence without this setup lists no mark line; with it, P(6):mark=*
// reports that the K was replaced.
void MarkKOnAruPhrase(JcSentence& s) { SetMarkFirst(s, PhraseHeadOf(s, 6), 'K'); }

// ExprLateMixed looks for several unrelated patterns in one run, so the rows offer it one at a
// time. How much goes differs by pattern: 対象に loses を, 対象 and に, 雨だから loses から but keeps だ, and
// 時間もあれば loses nothing and only changes class. In ではありません words 4 to 6 go, while ませ and ん at 7 and
// 8 stay on. もう is rewritten before 一つ and 一度 but not before the verb 食べた.
TEST(LateMixedTest, EachPassOnItsKey) {
  const std::string gakusei_dewa = "私 = 7.1 我 R 1; は = 9.2 | 学生 = 6.1 学生 N 1; で = 9.1; は = 9.2; あり ある 2.1.6.7; ";
  const std::string iku_phrase = " | " + kIku;
  ExpectRuleCases({
      {"学生を対象に", ExprLateMixed, Sentence("学生 = 6.1 学生 N 1; を = 9.1; 対象 = 6.1; に = 9.1" + iku_phrase),
       {"P(2):B=kTaishou", "2:active=0", "3:active=0", "4:active=0"}},
      {"東京を中心に", ExprLateMixed, Sentence("東京 = 6.4 东京 N 1; を = 9.1; 中心 = 6.1; に = 9.1" + iku_phrase),
       {"P(2):s6=kY11", "P(2):s6@=2", "P(2):B=kChuushin", "2:active=0", "3:active=0", "4:active=0"}},
      {"学生ではありません", ExprLateMixed, Sentence(gakusei_dewa + kMasenN),
       {"R(4):s13=kT1", "R(4):s13@=6", "4:active=0", "5:active=0", "6:active=0"}},
      {"学生ではありません, a K mark", ExprLateMixed, Sentence(gakusei_dewa + kMasenN),
       {"R(4):s13=kT1", "R(4):s13@=6", "P(6):mark=*", "4:active=0", "5:active=0", "6:active=0"}, MarkKOnAruPhrase},
      {"行きたくない", ExprLateMixed, Sentence("行き 行く 2.1.5.7 去 V1 1; たく たい 5.0.25.6; ない = 5.0.25.2"),
       {"H(1):s5=kTakunai", "H(1):s5@=3", "2:active=0", "3:active=0"}},
      {"見るだけだ", ExprLateMixed, Sentence("見る = 2.1.1.2 看 V1 1; だけ = 9.2; だ = 4.0.25.2"),
       {"H(2):s2=kDakeDa", "H(2):s2@=2", "2:active=0", "3:active=0"}},
      {"雨だから", ExprLateMixed, Sentence("雨 = 6.1 雨 N 1; だ = 4.0.25.2; から = 9.3" + iku_phrase),
       {"P(3):s1=kNodakara", "3:active=0"}},
      {"時間もあれば", ExprLateMixed, Sentence("時間 = 6.1 时间 N 1; も = 9.2; あれば ある 2.1.6.6" + iku_phrase),
       {"H(3):class=z"}, AllLettersT},
      {"もう一つ", ExprLateMixed, Sentence("もう = 8.1 已经 F 1 | 一つ = 6.7 一个 N 1"), {"1:main=kMouMore"}},
      {"もう一度", ExprLateMixed, Sentence("もう = 8.1 已经 F 1 | 一度 = 6.1 一次 N 1"), {"1:main=kMouMore"}},
      {"もう食べた: nothing", ExprLateMixed, Sentence("もう = 8.1 已经 F 1 | 食べた 食べる 2.1.1.8 吃 V1 1"), {}},
      {"東京と呼ばれる", ExprLateMixed, Sentence("東京 = 6.4 东京 N 1; と = 9.1; 呼ば 呼ぶ 2.1.7.1; れる = 5.0.29.2"),
       {"3:main=kToYobareru"}},
  });
}

}  // namespace
}  // namespace karavel::rules

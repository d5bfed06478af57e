// なかなか…ない (slot 164) and the ながら group (slot 165), each run on small sentences: the fields
// each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::CounterOne;
using testing::ExpandRoles;
using testing::ExpectRuleCases;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::Contains;
using ::testing::UnorderedElementsAreArray;

// The search pairs one なかなか with the negation after it. Here なかなか is words 3 and 4 and ない is word
// 6: word 3 gets the text, word 6 is dropped, and the search goes on from there.
TEST(NakanakaTest, TakesTheNextNegation) {
  const std::string two_then_negation =
      Sentence("タクシー = 6.1 出租车 N 1; が = 9.1 | なかなか = 8.1 | なかなか = 8.1 | 来 来る 2.1.17.3 来 V1 1; ない = 5.0.27.2");
  RuleFixture f(two_then_negation);
  std::vector<std::string> changes = f.Run(ExprNakanaka);
  EXPECT_THAT(changes, Contains("3:main=kNakanaka"));
  EXPECT_THAT(changes, Contains("6:active=0"));
  // The next search starts after the negation: the second なかなか is left.
  EXPECT_THAT(changes, ::testing::Not(Contains("4:main=kNakanaka")));
  // The reported change and the node must agree: bit 0 of the flags is cleared when a word is
  // switched off.
  EXPECT_EQ(Node(*f, 6).flags & 1, 0);
  // With two なかなか and no ない anywhere, neither may get the text. The empty list means that no field
  // at all may change.
  ExpectRuleCases({
      {"no negation: the rule ends", ExprNakanaka,
       Sentence("なかなか = 8.1 | 来る = 2.1.17.2 来 V1 1 | なかなか = 8.1 | 良い = 3.1.18.2 好 A 1"), {}},
  });
}

// Word numbers for the expectations: 音楽 1, を 2, 聞き 3, ながら 4, 歩く 5. The link 4 written beside slot
// 7 is therefore ながら itself.
const std::string kKiki = "音楽 = 6.1 音乐 N 1; を = 9.1 | 聞き 聞く 2.1.5.7 听 V1 1; ながら = 9.6 | 歩く = 2.1.5.2 走 V1 1";

// Two places are written, both in slot 7 and both linked to ながら: the part before it and the phrase
// that follows. 聞きながら puts kNagara on both. In the concessive the first part depends on the word
// before ながら, kNagaraNoun after 学生 and kNagaraPredicate after あり or 狭い, while the second is
// kNagaraBut. A も after ながら is dropped with it.
TEST(NagaraTest, WhileAndAlthough) {
  ExpectRuleCases({
      {"聞きながら: the head and the phrase it hangs from", ExprGroupNagara, Sentence(kKiki),
       {"H(3):s7=kNagara", "H(3):s7@=4", "R(5):s7=kNagara", "R(5):s7@=4", "4:active=0"}},
      // The parent of ながら is its phrase, whose right sibling is the next phrase.
      {"ありながら falls to the concessive", ExprGroupNagara,
       Sentence("知って 知る 2.1.5.11 知道 V1 1 | あり ある 2.1.6.7 有 V1 1; ながら = 9.6 | 黙った 黙る 2.1.5.8 沉默 V1 1"),
       {"P(2):s7=kNagaraPredicate", "P(2):s7@=3", "R(4):s7=kNagaraBut", "R(4):s7@=3", "3:active=0"}},
      {"学生ながらも", ExprGroupNagara, Sentence("学生 = 6.1 学生 N 1; ながら = 9.6; も = 9.2 | 頑張る = 2.1.5.2 努力 V1 1"),
       {"P(1):s7=kNagaraNoun", "P(1):s7@=2", "R(4):s7=kNagaraBut", "R(4):s7@=2", "2:active=0", "3:active=0"}},
      {"狭いながら", ExprGroupNagara, Sentence("狭い = 3.1.18.2 窄 A 1; ながら = 9.6 | 快適だ = 3.1.21.2 舒适 A 1"),
       {"P(1):s7=kNagaraPredicate", "P(1):s7@=2", "R(3):s7=kNagaraBut", "R(3):s7@=2", "2:active=0"}},
      // The parent is the phrase itself here: the second part takes the slot the first was written to.
      {"no right sibling: the parent itself", ExprGroupNagara, Sentence("学生 = 6.1 学生 N 1; ながら = 9.6"),
       {"H(2):s7=kNagaraBut", "H(2):s7@=2", "2:active=0"}},
  });
}

// The obligation forms write slot 2 and the "need not" forms slot 5, on the phrase of word 1 in
// both. The text also depends on whether で stands before the negation: 学生で takes the kDeNakute… or
// kDeNakereba… texts, 来 takes kMust or kNakutemoIi.
TEST(NagaraTest, MustAndNeedNot) {
  // This opening is two words long and the one below is one, so the negation is word 3 after 学生で
  // and word 2 after 来. The links differ accordingly: case 3 links to で (2), case 5 to なくて (3),
  // cases 4 and 6 to the negation (2).
  const std::string gakusei_de = "学生 = 6.1 学生 N 1; で = 9.1; ";
  const std::string ko = "来 来る 2.1.17.3 来 V1 1; ";
  // The cases with CounterOne repeat a sentence already tested. The prefix kOverride then replaces
  // kT2 and the counter ends at 0, while slot, link and dropped words stay the same.
  ExpectRuleCases({
      {"3 でなければいけない: linked to the particle", ExprGroupNagara,
       Sentence(gakusei_de + "なければ ない 5.0.27.6 | いけない = 3.1.18.2"),
       {"P(1):s2=kDeNakerebaNaranai", "P(1):s2@=2", "2:active=0", "3:active=0", "4:active=0", "H(3):class=z"},
       ClassLettersT},
      {"4 来なければだめだ", ExprGroupNagara, Sentence(ko + "なければ ない 5.0.27.6 | だめだ = 3.1.21.2"),
       {"P(1):s2=kMust", "P(1):s2@=2", "2:active=0", "3:active=0", "H(2):class=z"}, ClassLettersT},
      {"5 でなくてはならない: linked to なくて", ExprGroupNagara,
       Sentence(gakusei_de + "なくて ない 5.0.27.11; は = 9.2 | ならない = 2.1.5.3"),
       {"P(1):s2=kDeNakerebaNaranai", "P(1):s2@=3", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"6 来なくてはいけない", ExprGroupNagara, Sentence(ko + "なくて ない 5.0.27.11; は = 9.2 | いけない = 3.1.18.2"),
       {"P(1):s2=kMust", "P(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"7 でなくてもいい", ExprGroupNagara, Sentence(gakusei_de + "なくて ない 5.0.27.11; も = 9.2 | いい = 3.1.18.2"),
       {"P(1):s5=kT2+kDeNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"7 through the override", ExprGroupNagara, Sentence(gakusei_de + "なくて ない 5.0.27.11; も = 9.2 | いい = 3.1.18.2"),
       {"P(1):s5=kOverride+kDeNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "counter=0"},
       CounterOne},
      {"8 来なくてもいい", ExprGroupNagara, Sentence(ko + "なくて ない 5.0.27.11; も = 9.2 | いい = 3.1.18.2"),
       {"P(1):s5=kT2+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"8 来なくてもかまわない", ExprGroupNagara, Sentence(ko + "なくて ない 5.0.27.11; も = 9.2 | かまわない = 3.1.18.2"),
       {"P(1):s5=kT2+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"8 through the override", ExprGroupNagara, Sentence(ko + "なくて ない 5.0.27.11; も = 9.2 | いい = 3.1.18.2"),
       {"P(1):s5=kOverride+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "counter=0"},
       CounterOne},
  });
}

// When a clause follows, as 始めた or 中止する does here, its side gets kT6 in slot 17 besides the text
// on the noun's phrase. ならではの leads to a noun and writes kAtteNo instead, and なりとも writes slot 1
// alone. The particles of the expression are switched off in all five cases.
TEST(NagaraTest, WithoutNaradewaNarabaNarito) {
  ExpectRuleCases({
      {"…もなしに", ExprGroupNagara,
       Sentence("説明 = 6.2 说明 N 1; も = 9.2; なし = 6.1; に = 9.1 | 始めた 始める 2.1.1.8 开始 V1 1"),
       {"P(1):A=kMonashini", "2:active=0", "3:active=0", "4:active=0", "R(5):s17=kT6"}},
      {"説明なしで", ExprGroupNagara, Sentence("説明 = 6.2 说明 N 1; なし = 6.1; で = 9.1 | 始めた 始める 2.1.1.8 开始 V1 1"),
       {"P(1):s13=kNashide", "P(1):s13@=2", "2:active=0", "3:active=0", "R(4):s17=kT6"}},
      {"日本ならではの", ExprGroupNagara, Sentence("日本 = 6.1 日本 N 1; ならでは = 9.2; の = 9.3 | 料理 = 6.1 菜 N 1"),
       {"P(1):s7=kNaradewa", "P(1):s7@=2", "P(1):A=kAtteNo", "2:active=0", "3:active=0"}},
      {"雨ならば", ExprGroupNagara, Sentence("雨 = 6.1 雨 N 1; ならば = 4.0.25.7 | 中止する = 2.1.16.2 中止 V1 1"),
       {"P(1):s7=kT4", "P(1):s7@=2", "2:active=0", "R(3):s17=kT6", "H(2):class=z"}, ClassLettersT},
      {"何なりとも", ExprGroupNagara, Sentence("何 = 6.1 什么 N 1; なり = 9.2; と = 9.1; も = 9.2 | 言う = 2.1.9.2 说 V1 1"),
       {"R(1):s1=kNarito", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
  });
}

// 彼に 対する 態度: the phrase of 彼に is the left sibling and dependent of 対する's phrase. Without
// the sibling link the climb stays where it starts.
void NoLeftSibling(JcSentence& s) { EditWord(s, HeadOf(s, 3)).left_sibling = 0; }

// The two phrases each other's left sibling and dependent.
void CyclicSiblings(JcSentence& s) {
  // Both nodes are looked up before a link is changed, so the edits below cannot influence which
  // nodes are found.
  int tai = HeadOf(s, 3);
  int kare = PhraseHeadOf(s, 1);
  // The sentence already has 彼に as left sibling and dependent of 対する. These three writes add the
  // reverse direction: the left link, the matching right link, and the head phrase that makes 対する
  // a dependent of 彼に.
  EditWord(s, kare).left_sibling = tai;
  EditWord(s, tai).right_sibling = kare;
  EditWord(s, tai).head_phrase = kare;
}

// Kept as text, so the links that NoLeftSibling and CyclicSiblings change belong to the one
// sentence built for that case. Words: 彼 1, に 2, 対する 3, 態度 4.
const std::string kTaisuru = Sentence("彼 = 6.1 他 N 1; に = 9.1 | 対する 対する 2.1.16.2 | 態度 = 6.1 态度 N 1");

// に must stand before the verb: 対して after に gives kNiTaishite, but 対し after が changes nothing.
// Mostly に and the verb are both switched off and the noun's phrase carries the text. に加えて
// differs: 加えて (word 3) stays active and takes the text as its own main text.
TEST(NagaraTest, NiExpressions) {
  // Near-identical cases show what decides the text. A ない after 至る turns kNiItaru into kNiItaranai
  // and is dropped too. とどまらず with 世界 after it adds kNiTodomarazuB, which is absent at the end of
  // the sentence. につけ may be one word (2) or two (4 and 5), and both spellings give kNitsuke.
  ExpectRuleCases({
      {"13 に際して", ExprGroupNagara, Sentence("出発 = 6.2 出发 N 1; に = 9.1; 際して 際する 2.1.16.11; は = 9.2 | 注意する = 2.1.16.2"),
       {"P(1):s2=kUeIn", "P(1):s2@=2", "P(1):B=kNiSaishiteB", "2:active=0", "3:active=0", "4:active=0"}},
      {"16 に至らない", ExprGroupNagara, Sentence("合意 = 6.2 协议 N 1; に = 9.1 | 至ら 至る 2.1.5.3; ない = 5.0.27.2"),
       {"P(1):s13=kNiItaranai", "P(1):s13@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"16 に至る", ExprGroupNagara, Sentence("合意 = 6.2 协议 N 1; に = 9.1 | 至った 至る 2.1.5.8"),
       {"P(1):s13=kNiItaru", "P(1):s13@=2", "2:active=0", "3:active=0"}},
      {"21 とにかかわりなく", ExprGroupNagara,
       Sentence("晴れ = 6.1 晴天 N 1; と = 9.1; に = 9.1 | かかわり かかわる 2.1.5.7; なく = 3.1.18.6 | 行く = 2.1.5.2 去 V1 1"),
       {"P(2):s7=kNiKakawarinaku", "P(2):s7@=3", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"26 に加えて: the verb stays", ExprGroupNagara,
       Sentence("雨 = 6.1 雨 N 1; に = 9.1 | 加えて 加える 2.1.1.11 加 V1 1 | 風 = 6.1 风 N 1; も = 9.2 | 強い = 3.1.18.2"),
       {"3:main=kNiKuwaete", "2:active=0"}},
      {"35 に対して", ExprGroupNagara, Sentence("彼 = 6.1 他 N 1; に = 9.1; 対して 対する 2.1.16.11; は = 9.2 | 厳しい = 3.1.18.2"),
       {"P(1):s6=kNiTaishite", "P(1):s6@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"a bare 対し", ExprGroupNagara, Sentence("彼 = 6.1 他 N 1; が = 9.1 | 対し 対する 2.1.16.7 | 厳しい = 3.1.18.2"), {}},
      {"36 climbs to the dependent sibling", ExprGroupNagara, kTaisuru,
       {"P(1):s6=kNiTaishite", "P(1):s6@=2", "2:active=0", "3:active=0"}},
      {"36 without a left sibling", ExprGroupNagara, kTaisuru,
       {"H(3):s6=kNiTaishite", "H(3):s6@=2", "2:active=0", "3:active=0"}, NoLeftSibling},
      {"37 については", ExprGroupNagara, Sentence("日本 = 6.1 日本 N 1; に = 9.1; ついて つく 2.1.5.11; は = 9.2 | 詳しい = 3.1.18.2"),
       {"P(1):s6=kNitsuite", "P(1):s6@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"40 雨につけ風につけ: 風 stays", ExprGroupNagara,
       Sentence("雨 = 6.1 雨 N 1; につけ = 9.1 | 風 = 6.1 风 N 1; に = 9.1; つけ = 9.1 | 思い出す = 2.1.5.2 想起 V1 1"),
       {"P(1):B=kNitsuke", "H(3):B=kNitsuke", "2:active=0", "4:active=0", "5:active=0"}},
      {"42 にとって", ExprGroupNagara, Sentence("私 = 6.1 我 N 1; に = 9.1; とって とる 2.1.5.11 | 大切だ = 3.1.21.2 重要 A 1"),
       {"P(1):s6=kNiTaishite", "P(1):s6@=2", "P(1):A=kNiShitewaB", "2:active=0", "3:active=0"}},
      {"43 にとどまらず before a word", ExprGroupNagara,
       Sentence("日本 = 6.1 日本 N 1; に = 9.1 | とどまら とどまる 2.1.5.3; ず = 5.0.27.7; 世界 = 6.1 世界 N 1 | 広がる = 2.1.5.2"),
       {"P(1):s7=kT2+kNiKagirazu", "P(1):s7@=2", "P(1):B=kNiTodomarazuB", "2:active=0", "3:active=0", "4:active=0"}},
      {"43 にとどまらない at the end", ExprGroupNagara,
       Sentence("日本 = 6.1 日本 N 1; に = 9.1 | とどまら とどまる 2.1.5.3; ない = 5.0.27.2"),
       {"P(1):s7=kT2+kNiKagirazu", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
  });
  // A cycle of two phrases: the climb ends at the walk limit and writes where it stands.
  RuleFixture cyclic(kTaisuru);
  // The links must be bent before Run, since the climb follows them as it finds them.
  CyclicSiblings(*cyclic);
  // Without a limit the climb would go back and forth between the two phrases and this call would
  // not return.
  std::vector<std::string> changes = cyclic.Run(ExprGroupNagara);
  // Either phrase is accepted, because where the climb stands when it stops depends on how many
  // steps the limit allows. Changes name nodes by number, so the nodes are looked up here.
  EXPECT_THAT(changes, Contains(::testing::AnyOf(std::to_string(HeadOf(*cyclic, 3)) + ":s6=kNiTaishite",
                                                 std::to_string(PhraseHeadOf(*cyclic, 1)) + ":s6=kNiTaishite")));
}

// The word before に decides the result: the noun 彼 gives kNiOyobanai in slot 7, the verb 行く gives
// kNakutemoIi in slot 5. A は after に is dropped as well and moves the following words up by one.
TEST(NagaraTest, NoNeedAndTheRepeatedVerb) {
  const std::string kare_ni = "彼 = 6.1 他 N 1; に = 9.1";
  const std::string iku_ni = "行く = 2.1.5.2 去 V1 1; に = 9.1";
  // The polite negation is three words where 及ばない is one, and all three must go: words 3 to 5
  // after に, or 4 to 6 after には.
  const std::string oyobi_masen = "及び 及ぶ 2.1.5.7; ませ ます 5.0.31.3; ん ぬ 5.0.27.2";
  // In cases 52 and 53 the verb after には is compared with the one before it. 行くには行く repeats the
  // base form and gets kT1 on は's phrase, with slot 5 untouched; 行くには帰る does not, so 行く's phrase
  // gets kNiwaPurpose.
  ExpectRuleCases({
      {"44 (noun)に及ばない", ExprGroupNagara, Sentence(kare_ni + " | 及ばない = 3.1.18.2"),
       {"P(1):s7=kT2+kNiOyobanai", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      {"45 (noun)には及ばない", ExprGroupNagara, Sentence(kare_ni + "; は = 9.2 | 及ばない = 3.1.18.2"),
       {"P(1):s7=kT2+kNiOyobanai", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"46 (verb)に及ばない", ExprGroupNagara, Sentence(iku_ni + " | 及ばない = 3.1.18.2"),
       {"P(1):s5=kT2+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0"}},
      {"47 (verb)には及ばない through the override", ExprGroupNagara, Sentence(iku_ni + "; は = 9.2 | 及ばない = 3.1.18.2"),
       {"P(1):s5=kOverride+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "counter=0"},
       CounterOne},
      {"48 (noun)に及びません", ExprGroupNagara, Sentence(kare_ni + " | " + oyobi_masen),
       {"P(1):s7=kT2+kNiOyobanai", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"49 (noun)には及びません", ExprGroupNagara, Sentence(kare_ni + "; は = 9.2 | " + oyobi_masen),
       {"P(1):s7=kT2+kNiOyobanai", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"}},
      {"50 (verb)に及びません", ExprGroupNagara, Sentence(iku_ni + " | " + oyobi_masen),
       {"P(1):s5=kT2+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"51 (verb)には及びません", ExprGroupNagara, Sentence(iku_ni + "; は = 9.2 | " + oyobi_masen),
       {"P(1):s5=kT2+kNakutemoIi", "P(1):s5@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"}},
      {"52 行くには行く", ExprGroupNagara, Sentence(iku_ni + "; は = 9.2 | 行く = 2.1.5.2 去 V1 1"),
       {"P(3):B=kT1", "2:active=0", "3:active=0"}},
      {"53 行くには帰る", ExprGroupNagara, Sentence(iku_ni + "; は = 9.2 | 帰る = 2.1.5.2 回 V1 1"),
       {"P(1):s5=kNiwaPurpose", "P(1):s5@=2", "2:active=0", "3:active=0"}},
      // At the sentence's end word i+3 is a phrase node: no base form to repeat.
      {"53 には at the end", ExprGroupNagara, Sentence(iku_ni + "; は = 9.2"),
       {"P(1):s5=kNiwaPurpose", "P(1):s5@=2", "2:active=0", "3:active=0"}},
  });
}

// Switching words off is what keeps an expression from being taken twice. に is word 2 and ついて is
// word 3.
TEST(NagaraTest, ANiExpressionTakenHereIsGoneForTheLaterSlots) {
  RuleFixture f(Sentence("日本 = 6.1 日本 N 1; に = 9.1; ついて つく 2.1.5.11 | 話す = 2.1.5.2 说 V1 1"));
  // Run through its slot number and not by calling the rule directly, so the rule's place in slot
  // 165 is tested too.
  f.RunSlot(165);
  EXPECT_FALSE(IsActive(*f, 2));
  EXPECT_FALSE(IsActive(*f, 3));
  // The second pass meets the same sentence with に and ついて inactive. If inactive words could still
  // match, it would report changes again.
  EXPECT_THAT(f.RunSlot(165), ::testing::IsEmpty());
}

}  // namespace
}  // namespace karavel::rules

// The greetings rule (slot 190), one row per pass and per line of the 元気 table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ExpectRuleCases;
using testing::HeadLetterT;
using testing::Sentence;

// Words are parted by ";" and phrases by "|", and "=" stands where the base form is the same as
// the surface form. Words are numbered from 1 straight through the sentence: いってき is word 1 here,
// but word 3 once じゃあ and 、 stand in front, so the expected change moves from 1:main to 3:main.
const std::string kIttekiMasu = "いってき いってくる 2.1.15.7 走 V1 1; ます = 5.0.27.2";
// すみ, ませ and ん are words 1 to 3: the text goes on word 1, and the other two are switched off. でした
// joined on behind becomes word 4 and is switched off as well.
const std::string kSumimasen = "すみ すむ 2.1.5.7 完 V1 1; ませ ます 5.0.27.1; ん ぬ 5.0.28.2";
// The bare noun without だ, so that ？, よ, か or だ can follow as a word of its own.
const std::string kGenkiWord = "元気 = 3.0.22.1 健康 A 1";
const std::string kQuestion = "？ = 1.1 ？ W";

// Gives word 1 a main text before the rule runs. The すみません row that uses it expects no change: the
// text stays, and ませ and ん stay active too.
void MainTextOfWord1(JcSentence& s) { SetMainText(s, 1, zh::kGlad); }

// The rows fix what must stand around each greeting. いってきます needs its ます and may follow a symbol,
// but not a word such as 今. あなたは？ needs its は, yet the rule accepts a は that was switched off
// beforehand.
TEST(GreetingTest, GoingOutAndYouSorry) {
  ExpectRuleCases({
      {"いってきます", ExprGroupGreeting, Sentence(kIttekiMasu), {"1:main=kGoingOut"}},
      {"行ってきます", ExprGroupGreeting, Sentence("行ってき 行ってくる 2.1.15.7 走 V1 1; ます = 5.0.27.2"),
       {"1:main=kGoingOut"}},
      {"じゃあ、いってきます: after a symbol", ExprGroupGreeting, Sentence("じゃあ = 12.1 那 X 1; 、 = 1.2 ， W | " + kIttekiMasu),
       {"3:main=kGoingOut"}},
      {"今いってきます: after a word", ExprGroupGreeting, Sentence("今 = 6.10 现在 N 1 | " + kIttekiMasu), {}},
      {"いってきた: no ます", ExprGroupGreeting, Sentence("いってき いってくる 2.1.15.7 走 V1 1; た = 5.0.26.2"), {}},
      {"あなたは？", ExprGroupGreeting, Sentence("あなた = 7.1 你 R 1; は = 9.2; " + kQuestion), {"H(2):A=kAndYou"}},
      {"あなたは？ with は consumed: no active test", ExprGroupGreeting,
       Sentence("あなた = 7.1 你 R 1; は = 9.2; " + kQuestion), {"H(2):A=kAndYou"},
       [](JcSentence& s) { SwitchOff(s, 2); }},
      {"あなた？", ExprGroupGreeting, Sentence("あなた = 7.1 你 R 1; " + kQuestion), {}},
      {"すみません", ExprGroupGreeting, Sentence(kSumimasen), {"1:main=kSorry", "2:active=0", "3:active=0"}},
      {"すみませんでした", ExprGroupGreeting, Sentence(kSumimasen + "; でした だ 4.0.27.8"),
       {"1:main=kSorry", "2:active=0", "3:active=0", "4:active=0"}},
      {"すみません with a main text already", ExprGroupGreeting, Sentence(kSumimasen), {}, MainTextOfWord1},
  });
}

// The text depends on what stands before 元気 and on what follows it. At the start, ？ gives
// kGenkiAskedPolitely, か and かい give kGenkiPolitely, and よ, 。 or the end of the sentence give
// kGenkiAnswer. Behind お there is a text for ？ and か but none for よ. Behind the phrase 君は, か gives
// kGenki and ？ gives nothing.
TEST(GreetingTest, GenkiByItsPlace) {
  // お counts as a word, so 元気 becomes word 2, or word 4 when はい and 、 come first.
  const std::string o = "お = 13.1; ";
  // です is inside this word, so か is the very next word and the row gives the same text as 元気
  // followed by か.
  const std::string genki_desu = "元気です 元気だ 3.0.22.2 健康 A 1";
  ExpectRuleCases({
      {"元気？", ExprGroupGreeting, Sentence(kGenkiWord + "; " + kQuestion), {"1:main=kGenkiAskedPolitely"}},
      {"元気よ", ExprGroupGreeting, Sentence(kGenkiWord + "; よ = 9.4"), {"1:main=kGenkiAnswer"}},
      {"元気か", ExprGroupGreeting, Sentence(kGenkiWord + "; か = 9.4"), {"1:main=kGenkiPolitely"}},
      {"元気かい", ExprGroupGreeting, Sentence(kGenkiWord + "; かい = 9.4"), {"1:main=kGenkiPolitely"}},
      {"元気。", ExprGroupGreeting, Sentence(kGenkiWord + "; 。 = 1.1 。 W"), {"1:main=kGenkiAnswer"}},
      {"元気 alone", ExprGroupGreeting, Sentence(kGenkiWord), {"1:main=kGenkiAnswer"}},
      {"元気ですか: one word", ExprGroupGreeting, Sentence(genki_desu + "; か = 9.4"), {"1:main=kGenkiPolitely"}},
      {"お元気？", ExprGroupGreeting, Sentence(o + kGenkiWord + "; " + kQuestion), {"2:main=kGenkiAskedPolitely"}},
      {"お元気ですか", ExprGroupGreeting, Sentence(o + genki_desu + "; か = 9.4"), {"2:main=kGenkiPolitely"}},
      {"、お元気？", ExprGroupGreeting, Sentence("はい = 12.1 是 X 1; 、 = 1.2 ， W | " + o + kGenkiWord + "; " + kQuestion),
       {"4:main=kGenkiAskedPolitely"}},
      {"お元気よ: no line", ExprGroupGreeting, Sentence(o + kGenkiWord + "; よ = 9.4"), {}},
      {"君は元気か: otherwise", ExprGroupGreeting, Sentence("君 = 7.1 你 R 1; は = 9.2 | " + kGenkiWord + "; か = 9.4"),
       {"3:main=kGenki"}},
      {"君は元気？: otherwise, no か", ExprGroupGreeting,
       Sentence("君 = 7.1 你 R 1; は = 9.2 | " + kGenkiWord + "; " + kQuestion), {}},
      {"元気な子供: describes the noun", ExprGroupGreeting,
       Sentence("元気な 元気だ 3.0.22.4 健康 A 1 | 子供 = 6.1 孩子 N 1; 。 = 1.1 。 W"), {}},
      {"元気だい", ExprGroupGreeting, Sentence(kGenkiWord + "; だ = 4.0.27.2; い = 9.4"), {"2:active=0", "3:active=0"}},
  });
}

// The phrase that これ's phrase hangs from is marked A15 (a person, say).
void HeadPhraseA15(JcSentence& s) {
  // Goes from word 1 to its head and on to the phrase above, so the sentence must have a first
  // phrase that hangs from another; in the rows that use this, 友達です is that other phrase.
  int g = HeadPhraseOf(s, HeadOf(s, 1));
  // Zero would mean that no such phrase was found. ASSERT_NE returns from this helper alone, which
  // keeps the edit below from running with 0; it does not by itself end the row that called it.
  ASSERT_NE(g, 0);
  SetText(EditWord(s, g).ab_features, "|A15|");
}

// こちらは and そちらは get their text without further conditions, but これは and それは need either the A15
// mark or a predicate of the right kind, such as 本当です or 本ではない. A plain adjective like 高い is not
// enough, and neither is 友達です without the mark.
TEST(GreetingTest, ThisThatGladNotToThink) {
  const std::string tomodachi = " | 友達 = 6.1 朋友 N 1; です = 4.0.27.2";
  // そう to は are words 1 to 6, so the negation starts at word 7: ない alone ends the list at 7, while
  // あり, ませ and ん carry it to 9. The text goes on 思う, word 3, and what follows it is switched off;
  // そう and と stay active.
  const std::string to_omou = "そう = 8.1 那样 F 1; と = 9.1 | 思う = 2.1.9.2 想 V1 1; こと = 6.8; で = 4.0.27.11; は = 9.2; ";
  // あれ can match twice. Followed by a symbol at the start it becomes kOhDear; followed by は with
  // the A15 mark it ends up as kThat, the text written later.
  ExpectRuleCases({
      {"こちらは", ExprGroupGreeting, Sentence("こちら = 7.1 这边 R 1; は = 9.2" + tomodachi), {"1:main=kThis"}},
      {"そちらは", ExprGroupGreeting, Sentence("そちら = 7.1 那边 R 1; は = 9.2" + tomodachi), {"1:main=kThat"}},
      {"こちらも", ExprGroupGreeting, Sentence("こちら = 7.1 这边 R 1; も = 9.2" + tomodachi), {}},
      {"あれ？", ExprGroupGreeting, Sentence("あれ = 7.1 那个 R 1; " + kQuestion), {"1:main=kOhDear"}},
      {"あれ、: a symbol after it", ExprGroupGreeting, Sentence("あれ = 7.1 那个 R 1; 、 = 1.2 ， W"), {"1:main=kOhDear"}},
      {"あれは without A15: the pronoun before a particle", ExprGroupGreeting,
       Sentence("あれ = 7.1 那个 R 1; は = 9.2" + tomodachi), {}},
      {"あれを: the pronoun before a particle", ExprGroupGreeting,
       Sentence("あれ = 7.1 那个 R 1; を = 9.1 | 下さい 下さる 2.1.6.6 请给 V1 1"), {}},
      {"これはあれ: not at the start", ExprGroupGreeting,
       Sentence("これ = 7.1 这个 R 1; は = 9.2 | あれ = 7.1 那个 R 1; です = 4.0.27.2"), {}},
      {"これは (A15)", ExprGroupGreeting, Sentence("これ = 7.1 这个 R 1; は = 9.2" + tomodachi), {"1:main=kThis"},
       HeadPhraseA15},
      {"それは (A15)", ExprGroupGreeting, Sentence("それ = 7.1 那个 R 1; は = 9.2" + tomodachi), {"1:main=kThat"},
       HeadPhraseA15},
      {"あれは at the start (A15): the second text wins", ExprGroupGreeting,
       Sentence("あれ = 7.1 那个 R 1; は = 9.2" + tomodachi), {"1:main=kThat"}, HeadPhraseA15},
      {"これは without A15", ExprGroupGreeting, Sentence("これ = 7.1 这个 R 1; は = 9.2" + tomodachi), {}},
      {"それは本当です: a quality said with 是", ExprGroupGreeting,
       Sentence("それ = 7.1 那个 R 1; は = 9.2 | 本当です 本当だ 3.0.22.27 真的 A0 1"), {"1:main=kThat"}},
      {"これは高い: a quality said without 是", ExprGroupGreeting,
       Sentence("これ = 7.1 这个 R 1; は = 9.2 | 高い = 3.0.18.2 贵 A 1"), {}},
      {"これは本ではない: a negated copula", ExprGroupGreeting,
       Sentence("これ = 7.1 这个 R 1; は = 9.2 | 本 = 6.1 书 N 1; で = 4.0.25.11; は = 9.2; ない = 3.0.18.2"),
       {"1:main=kThis"}},
      {"これは本ではある: the copula too", ExprGroupGreeting,
       Sentence("これ = 7.1 这个 R 1; は = 9.2 | 本 = 6.1 书 N 1; で = 4.0.25.11; は = 9.2; ある = 2.1.6.2"),
       {"1:main=kThis"}},
      {"会えてうれしい: the one met is the hearer", ExprGroupGreeting,
       Sentence("会えて 会える 2.1.1.11 能见 V1 1; うれしい = 3.0.19.2 高兴 A 1"), {"1:main=kSeeingYou", "2:main=kGlad"}},
      {"彼に会えてうれしい: someone named", ExprGroupGreeting,
       Sentence("彼 = 7.1 他 R 1; に = 9.1 | 会えて 会える 2.1.1.11 能见 V1 1; うれしい = 3.0.19.2 高兴 A 1"),
       {"4:main=kGlad"}},
      {"うれしい alone", ExprGroupGreeting, Sentence("うれしい = 3.0.19.2 高兴 A 1"), {}},
      {"そうと思うことではない", ExprGroupGreeting, Sentence(to_omou + "ない = 3.1.18.2"),
       {"3:main=kNotToThink", "4:active=0", "5:active=0", "6:active=0", "7:active=0", "H(3):class=z"},
       HeadLetterT<3>},
      {"そうと思うことではありません", ExprGroupGreeting,
       Sentence(to_omou + "あり ある 2.1.6.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"3:main=kNotToThink", "4:active=0", "5:active=0", "6:active=0", "7:active=0", "8:active=0", "9:active=0",
        "H(3):class=z"},
       HeadLetterT<3>},
  });
}

}  // namespace
}  // namespace karavel::rules

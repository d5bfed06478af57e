// The と言う rules (slots 142-144), each run on small sentences: the fields each changes.
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::CounterOne;
using testing::ExpectRuleCases;
using testing::Sentence;

// Carries no separator, so it can open a sentence or follow a phrase break. As word 1 it puts と at
// 2, いう at 3 and the word that decides the pattern at 4.
const std::string kKuru = "来る = 2.1.15.2 来 V1 1";
// Serves as the verb before というわけ and, in the 三年 row, as a following phrase that the rule leaves
// alone.
const std::string kIku = "行く = 2.1.5.2 去 V1 1";
// The leading separator keeps と in the phrase of the word before it. と is 9.3 here, after a
// clause; the rows with a noun in front write it as 9.1 instead.
const std::string kToIu = "; と = 9.3; いう = 2.1.9.2";
// Ends the negated patterns. The rule switches this word off together with its own text 不, so the
// negation has to come from the slot text the rule writes.
const std::string kNai = "ない = 14.5.18.2 不 G";
// Four words in one phrase with より at word 4, so the phrase that is compared with 学者 starts at
// word 5.
const std::string kGakushaToIuYori = "学者 = 6.1 学者 N 1; と = 9.1; いう = 2.1.9.2; より = 9.1";
// Follows a phrase break: 作家 is word 5 directly after より, and word 7 when a comma and むしろ stand
// between.
const std::string kSakka = "作家 = 6.1 作家 N 1; だ = 4.0.25.2";

// Text D of the phrase of word 1 filled to 48 bytes: a piece of 6 bytes more finds no room.
void TextDOfPhrase1Full(JcSentence& s) {
  // Eight pieces of 6 bytes make the 48. The row that uses this has the same changes as the plain
  // より row except P(2):D=kMushiro: a piece without room is left out whole, and the slot text is
  // written all the same. Words 1 to 4 share a phrase, so P(1) here and P(2) in the row are the
  // same head.
  for (int k = 0; k < 8; ++k) transfer::AppendSideText(s, PhraseHeadOf(s, 1), SideText::kD, zh::kToiuYori);
}

// The rule looks for いう with と right before it and lets the words after it choose the pattern. The
// rows fix the chosen text, the words that go inactive and how the scan moves on after an いう that
// gave nothing.
TEST(GroupToIuTest, Patterns) {
  // In 来るということだ the words are 来る 1, と 2, いう 3, こと 4 and だ 5: the text is linked to と, words 2 to 5
  // go inactive and the class of いう's head becomes z. A pending override takes the place of the
  // negation inside the text, as in kDakedewaNaiA + kOverride + kT1 for わけではない. With a noun at
  // word 4 the word before と decides: the same noun gives kAToiuA on word 1, a numeral only loses
  // と and いう, 東京 gives kNToiuN on the later noun, and a verb gives kNounDe only under the class
  // letter t.
  ExpectRuleCases({
      {"来るということだ", ExprGroupToIu, Sentence(kKuru + kToIu + "; こと = 6.9; だ = 4.0.25.2"),
       {"R(1):s7=kTonoKotoda", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "H(3):class=z"},
       AllLettersT},
      // The first いう follows が: the later と言う is never looked at.
      {"a first いう without と ends the rule", ExprGroupToIu,
       Sentence("人 = 6.1 人 N 1; が = 9.1; いう = 2.1.9.2 | " + kKuru + kToIu + "; こと = 6.9; だ = 4.0.25.2"), {},
       AllLettersT},
      // Nothing holds at the first いう; the scan goes on at word 6, past the second (a hearsay).
      {"resumes three words after an いう that matched nothing", ExprGroupToIu,
       Sentence("彼 = 7.1 他 R 1; と = 9.1; いう = 2.1.9.2; と = 9.3; いう = 2.1.9.2"), {}},
      {"来るということになる", ExprGroupToIu,
       Sentence(kKuru + kToIu + "; こと = 6.9; に = 9.1; なる = 2.1.10.2; しまう = 2.1.12.2"),
       {"H(1):s7=kToiuKotoniNaru", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0", "H(3):class=z"},
       AllLettersT},
      {"来るということは", ExprGroupToIu,
       Sentence(kKuru + kToIu + "; こと = 6.9; は = 9.2 | 分かる = 2.1.5.2 知道 V1 1"),
       {"H(1):s7=kToiuKotowa", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "H(3):class=z"},
       AllLettersT},
      {"来るということはない, an override pending", ExprGroupToIu,
       Sentence(kKuru + kToIu + "; こと = 6.9; は = 9.2; " + kNai),
       {"R(1):s5=kOverride+kNakutemoIi", "R(1):s5@=3", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "H(3):class=z", "counter=0"},
       CounterOne},
      {"東京というのは", ExprGroupToIu, Sentence("東京 = 6.4 东京 N 1; と = 9.1; いう = 2.1.9.2; の = 9.1; は = 9.2"),
       {"H(1):s7=kToWa", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"来るというものでもない", ExprGroupToIu, Sentence(kKuru + kToIu + "; もの = 6.9; でも = 9.2; " + kNai),
       {"R(1):s7=kToiuMonodemonai", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "H(3):class=z"},
       AllLettersT},
      {"三年というもの (a time noun)", ExprGroupToIu,
       Sentence("三年 = 6.10 三年 N 1; と = 9.1; いう = 2.1.9.2; もの = 6.9 | " + kIku),
       {"P(1):A=kToiuMonoTime", "2:active=0", "3:active=0", "4:active=0", "H(3):class=z"}, AllLettersT},
      {"学者というより作家: むしろ's text in text D", ExprGroupToIu, Sentence(kGakushaToIuYori + " | " + kSakka),
       {"P(2):s7=kToiuYori", "2:active=0", "3:active=0", "4:active=0", "P(2):D=kMushiro"}},
      {"学者というより、むしろ作家: むしろ stays with its text", ExprGroupToIu,
       Sentence(kGakushaToIuYori + " | 、 = 1.2 | むしろ = 8.1 宁可 F | " + kSakka),
       {"P(2):s7=kToiuYori", "2:active=0", "3:active=0", "4:active=0", "6:main=kMushiro"}},
      {"text D full keeps what it held", ExprGroupToIu, Sentence(kGakushaToIuYori + " | " + kSakka),
       {"P(2):s7=kToiuYori", "2:active=0", "3:active=0", "4:active=0"}, TextDOfPhrase1Full},
      // 并 + 不 + 是 is written in three pieces; the printer names the whole by the longest text,
      // より's 并不是 (the override row shows the pieces).
      {"行くというわけではない", ExprGroupToIu,
       Sentence(kIku + kToIu + "; わけ = 6.9; で だ 4.0.25.11; は = 9.2; " + kNai),
       {"H(1):s7=kY5", "H(1):s7@=2", "H(3):class=z", "2:active=0", "3:active=0", "4:active=0",
        "5:active=0", "6:active=0", "7:active=0"},
       AllLettersT},
      {"行くというわけではない, an override pending", ExprGroupToIu,
       Sentence(kIku + kToIu + "; わけ = 6.9; で だ 4.0.25.11; は = 9.2; " + kNai),
       {"H(1):s7=kDakedewaNaiA+kOverride+kT1", "H(1):s7@=2", "H(3):class=z", "2:active=0", "3:active=0",
        "4:active=0", "5:active=0", "6:active=0", "7:active=0", "counter=0"},
       CounterOne},
      {"行くというわけにはいかない, an override pending", ExprGroupToIu,
       Sentence(kIku + kToIu + "; わけ = 6.9; に = 9.1; は = 9.2; いか いく 2.1.5.1; " + kNai),
       {"H(1):s7=kOverride+kY6", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "6:active=0",
        "7:active=0", "8:active=0", "counter=0"},
       CounterOne},
      {"町という町", ExprGroupToIu, Sentence("町 = 6.1 城镇 N 1; と = 9.1; いう = 2.1.9.2; 町 = 6.1 城镇 N 1"),
       {"1:main=kAToiuA", "2:active=0", "3:active=0"}},
      {"三という数字 (a numeral)", ExprGroupToIu, Sentence("三 = 6.7 三 N 1; と = 9.1; いう = 2.1.9.2; 数字 = 6.1"),
       {"2:active=0", "3:active=0"}},
      {"東京という町", ExprGroupToIu, Sentence("東京 = 6.4 东京 N 1; と = 9.1; いう = 2.1.9.2; 町 = 6.1 城镇 N 1"),
       {"H(4):s7=kNToiuN", "H(4):s7@=2", "P(3):class=z", "2:active=0", "3:active=0"}, AllLettersT},
      {"来るという話, the clause letter t", ExprGroupToIu, Sentence(kKuru + kToIu + "; 話 = 6.1 消息 N 1"),
       {"H(4):s7=kNounDe", "H(4):s7@=2", "H(3):class=z", "2:active=0", "3:active=0"}, AllLettersT},
      {"来るという話, no clause letter: nothing", ExprGroupToIu, Sentence(kKuru + kToIu + "; 話 = 6.1 消息 N 1"), {}},
  });
}

// Phrase 0 (によると, or XをY) depends on the phrase of いう ("2D"), or on the one between ("1D").
std::string Hearsay(const std::string& first_words, const char* first_dependency) {
  // Written as raw phrase and word lines because the number before D, the phrase depended on, is
  // what the test varies. Phrases count from 0: the first words are 0, 雨が is 1 and 降るという is 2, so
  // "2D" shares the head of 雨が and "1D" hangs on 雨が itself. first_words must end in a newline, as
  // the next phrase line follows at once.
  return std::string("* ") + first_dependency + " <係:連用>\n" + first_words +
         "* 2D <係:ガ格>\n  雨 = 6.1 雨 N 1\n  が = 9.1\n"
         "* -1D <係:文末>\n  降る = 2.1.5.2 下 V1 1\n  と = 9.3\n  いう = 2.1.9.2\n  。 = 1.1 。\nE\n";
}

// At the end of a sentence という reports hearsay. Whether it still needs a text of its own depends
// on a source phrase such as によると and on where that phrase is attached.
TEST(GroupToIuTest, Hearsay) {
  // Four words, which makes 降る word 7, と word 8 and いう word 9 in the sentence built around it.
  const std::string ni_yoruto = "  予報 = 6.1 预报 N 1\n  に = 9.1\n  よる = 2.1.5.2\n  と = 9.3\n";
  // Attached to the phrase of いう, によると gets text D and いう gets nothing; attached elsewhere, it is
  // passed over and kTonoKotoda is written. In both cases words 8 and 9 go inactive. The bare による
  // has only three words, so there と and いう are 7 and 8. A phrase with を on いう means that someone
  // calls a thing something, and the rule then changes no field.
  ExpectRuleCases({
      {"雨が降るという", ExprGroupToIu,
       Sentence("雨 = 6.1 雨 N 1; が = 9.1 | 降る = 2.1.5.2 下 V1 1" + kToIu + "; 。 = 1.1 。"),
       {"H(4):s1=kTonoKotoda", "4:active=0", "5:active=0"}},
      {"によると on the same head: text D, no hearsay text", ExprGroupToIu, Hearsay(ni_yoruto, "2D"),
       {"P(1):D=kNiYoruto", "8:active=0", "9:active=0"}},
      {"によると on another head: the hearsay text", ExprGroupToIu, Hearsay(ni_yoruto, "1D"),
       {"H(9):s1=kTonoKotoda", "8:active=0", "9:active=0"}},
      {"a bare よる: と and いう go, nothing written", ExprGroupToIu,
       Hearsay("  場合 = 6.1 情况 N 1\n  に = 9.1\n  よる = 2.1.5.2\n", "2D"), {"7:active=0", "8:active=0"}},
      {"XをYと言う: untouched", ExprGroupToIu,
       "* 1D <係:ヲ格>\n  彼 = 7.1 他 R 1\n  を = 9.1\n* -1D <係:文末>\n  馬鹿 = 6.1 笨蛋 N 1\n  だ = 4.0.25.2\n"
       "  と = 9.3\n  いう = 2.1.9.2\n  。 = 1.1 。\nE\n",
       {}},
  });
}

// The conditional class letter on the head of the passive れる (word 4).
void HeadOfWord4J(JcSentence& s) { EditNode(s, HeadOf(s, 4)).class_letter = 'j'; }

// Several patterns share the same beginning, so their order matters: 言っても is also the start of
// 言ってもいい and 言っても過言ではない, and the longer one has to win. The other condition under test is whether
// a noun or a verb stands before と.
TEST(GroupToIedomoTest, Patterns) {
  // Noun and と with a trailing separator, so the next word is word 3. After this noun the slot 1
  // texts, except those of 言えば and 過言, end in kT1.
  const std::string meisaku = "名作 = 6.1 名作 N 1; と = 9.1; ";
  // The counterpart with a past verb before と, here coded 9.3; its row must come out without kT1.
  const std::string seikou = "成功した 成功する 2.1.16.8 成功 V1 1; と = 9.3; ";
  // 名作と言っても過言ではない has 名作 at 1 and と at 2, so the link is 2 and words 2 to 8 go inactive. With 一口に
  // in front the link moves to 一口, word 1, and words 1, 2, 4 and 5 go. 言われる depends on the class
  // letter of its head: j gives kToIuHanashi and turns the letter into y, otherwise the text is
  // kToIwareruCalled. 言われている is taken before that check, so the same j stays untouched there. いえども
  // also writes slot 16 of the governor.
  ExpectRuleCases({
      {"名作といえども", ExprGroupToIedomo, Sentence(meisaku + "いえども = 9.3 | 売れる = 2.1.1.2 卖 V1 1"),
       {"R(1):s2=kToWaIe+kT1", "R(1):s2@=2", "2:active=0", "3:active=0", "G(3):s16=kToIedomoTemo"}},
      {"名作とは言える: pattern 3, +n", ExprGroupToIedomo, Sentence(meisaku + "は = 9.2; 言える = 2.1.1.2"),
       {"R(1):s1=kTowaIeru+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"成功したと言える: no +n after a verb", ExprGroupToIedomo, Sentence(seikou + "言える = 2.1.1.2"),
       {"R(1):s1=kToMoIeru", "R(1):s1@=2", "2:active=0", "3:active=0"}},
      {"名作と言えば", ExprGroupToIedomo, Sentence(meisaku + "言えば 言う 2.1.9.6 | 色々 = 6.1"),
       {"R(1):s1=kTokitara", "R(1):s1@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      // Chain 1 takes と, so chain 2 finds nothing at the same word.
      {"名作と言っても過言ではない", ExprGroupToIedomo,
       Sentence(meisaku + "言って 言う 2.1.9.11; も = 9.2; 過言 = 6.1; で だ 4.0.25.11; は = 9.2; " + kNai),
       {"R(1):s1=kNoExaggeration", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0", "8:active=0"}},
      {"名作と言ってもいい", ExprGroupToIedomo, Sentence(meisaku + "言って 言う 2.1.9.11; も = 9.2; いい = 3.0.18.2"),
       {"R(1):s1=kToMoIeru+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"名作と言っても", ExprGroupToIedomo, Sentence(meisaku + "言って 言う 2.1.9.11; も = 9.2 | 色々 = 6.1"),
       {"R(1):s1=kToWaIe+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
      // も stays for the particle phase.
      {"一口に名作と言っても", ExprGroupToIedomo,
       Sentence("一口 = 6.1; に = 9.1; " + meisaku + "言って 言う 2.1.9.11; も = 9.2 | 色々 = 6.1"),
       {"R(3):s1=kHitokuchiniItte+kT1", "R(3):s1@=1", "1:active=0", "2:active=0", "4:active=0", "5:active=0"}},
      {"名作と言われている: 11, never 12", ExprGroupToIedomo,
       Sentence(meisaku + "言わ 言う 2.1.9.1; れて れる 14.7.1.11; いる = 2.1.1.2"),
       {"R(1):s1=kToIwareteiru+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       HeadOfWord4J},
      {"名作と言われる, the letter j: y", ExprGroupToIedomo, Sentence(meisaku + "言わ 言う 2.1.9.1; れる = 14.7.1.2"),
       {"H(4):class=y", "R(1):s1=kToIuHanashi+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"},
       HeadOfWord4J},
      {"名作と言われる", ExprGroupToIedomo, Sentence(meisaku + "言わ 言う 2.1.9.1; れる = 14.7.1.2"),
       {"R(1):s1=kToIwareruCalled+kT1", "R(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}},
  });
}

// The rule needs two halves of the form Xといわず. It takes the negation either as two words, いわ and
// ず, or as the single word 言わず, and the texts differ between the two.
TEST(ToIwazuTest, Pairs) {
  // Words 1 and 2, with a trailing separator for the verb that follows.
  const std::string ame = "雨 = 6.1 雨 N 1; と = 9.1; ";
  // The second half. It starts at word 5 when the first half is written with いわ and ず, and at word
  // 4 when it is written with 言わず.
  const std::string kaze = "風 = 6.1 风 N 1; と = 9.1; ";
  // A verb phrase after the pair, whose fields must not change.
  const std::string fuku = " | 吹く = 2.1.4.2 刮 V1 1";
  // With いわ and ず the second text is linked to the first と, word 2; with 言わず each text is linked
  // to its own と, 2 and 5. In the last row と stands at 2, 4, 6 and 9. Words 2 and 4 fail as a
  // pair, the scan goes on at 4 + 3 = 7, and と at 9 is left without a partner.
  ExpectRuleCases({
      // The first text's link is left as it was. (Without the override, 不 + 管是 prints as
      // どんな…でも's 不管 + 是.)
      {"雨といわず風といわず, an override pending", ExprToIwazu,
       Sentence(ame + "いわ 言う 2.1.9.1; ず = 14.5.28.2 | " + kaze + "いわ 言う 2.1.9.1; ず = 14.5.28.2" + fuku),
       {"H(1):s7=kOverride+kToIwazuFirst", "H(5):s7=kSoretomo", "H(5):s7@=2", "2:active=0", "3:active=0",
        "4:active=0", "6:active=0", "7:active=0", "8:active=0", "counter=0"},
       CounterOne},
      {"雨と言わず風と言わず", ExprToIwazu, Sentence(ame + "言わず 言う 2.1.9.1 | " + kaze + "言わず 言う 2.1.9.1" + fuku),
       {"H(1):s7=kT2+kToIwazuFirstB", "H(1):s7@=2", "H(4):s7=kSoretomo", "H(4):s7@=5", "2:active=0",
        "3:active=0", "5:active=0", "6:active=0"}},
      // The first two と are no pair: the scan goes on at word 7, so the pair from word 6 is not seen.
      {"resumes three words after the second と", ExprToIwazu,
       Sentence(ame + "風 = 6.1 风 N 1; と = 9.1 | 雪 = 6.1 雪 N 1; と = 9.1; 言わず 言う 2.1.9.1 | 霧 = 6.1 雾 N 1;"
                      "と = 9.1; 言わず 言う 2.1.9.1"),
       {}},
  });
}

}  // namespace
}  // namespace karavel::rules

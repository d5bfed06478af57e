// The rules of slots 79-96 and 168-169, each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// No separator at either end: it stands alone, closes a sentence after " | ", or takes "; " and a
// further word.
const std::string kIku = "行く = 2.1.5.2 去 V1 1";
const std::string kNai = "ない = 5.0.27.2";

// Puts one override in waiting, as ExprKanarazushimoNeg does after one pair. A rule that writes a
// negation then writes kOverride in its place and uses the count up, so the rows with this
// function also expect counter=0.
void PendingOverride(JcSentence& s) { s.pending_override = 1; }

// The first key found settles the matter: くせ without に ends the rule although a complete くせに
// follows. 癖 is searched for separately and first, so with くせ at word 3 and 癖 at 6 the text gets
// origin 6. くらい before だ writes its texts but consumes nothing, and くらいなら needs a later ほう. For こそ
// the next word decides: an imperative suits ExprKosoA, while ExprKosoB wants a predicate with が
// and ends when が follows a noun.
TEST(KuseniToKosoTest, EachOnItsPattern) {
  // This and the next string both hold two words and end in "; ", so くせ is word 3 after either;
  // only the word before it, の or a verb form, selects kKuseniT1 or kKuseniT2.
  const std::string kodomo = "子供 = 6.1 孩子 N 1; の = 9.1; ";
  const std::string shitteiru = "知って 知る 2.1.5.11 知道 V1 1; いる = 2.1.1.2; ";
  ExpectRuleCases({
      {"子供のくせに", ExprKuseni, Sentence(kodomo + "くせ = 6.8; に = 9.1 | 泣く = 2.1.5.2 哭 V1 1"),
       {"P(1):s7=kKuseniT1", "P(1):s7@=3", "2:active=0", "3:active=0", "4:active=0"}},
      {"知っているくせに", ExprKuseni, Sentence(shitteiru + "くせ = 6.8; に = 9.1 | 黙る = 2.1.10.2 不说 V1 1"),
       {"H(2):s7=kKuseniT2", "H(2):s7@=3", "3:active=0", "4:active=0"}},
      {"a くせ without に ends the rule before a later くせに", ExprKuseni,
       Sentence(kodomo + "くせ = 6.8 | 子供 = 6.1 孩子 N 1; の = 9.1; くせ = 6.8; に = 9.1 | 泣く = 2.1.5.2 哭 V1 1"), {}},
      {"癖 is looked for before くせ", ExprKuseni,
       Sentence(kodomo + "くせ = 6.8 | 子供 = 6.1 孩子 N 1; の = 9.1; 癖 = 6.8; に = 9.1 | 泣く = 2.1.5.2 哭 V1 1"),
       {"P(4):s7=kKuseniT1", "P(4):s7@=6", "5:active=0", "6:active=0", "7:active=0"}},
      {"疲れたくらいだ: nothing consumed", ExprKurai,
       Sentence("疲れた 疲れる 2.1.1.8 累 V1 1; くらい = 9.2; だ = 4.0.25.2"),
       {"H(1):s1=kKuraiT1", "H(1):s1@=2", "H(1):s16=kSuraAll"}},
      {"くらい before a noun", ExprKurai, Sentence("疲れた 疲れる 2.1.1.8 累 V1 1; くらい = 9.2 | 人 = 6.1 人 N 1"), {}},
      {"行くくらいなら寝たほうがましだ", ExprKuraiNara,
       Sentence(kIku + "; くらい = 9.2; なら = 4.0.25.6 | 寝た 寝る 2.1.1.8 睡 V1 1; ほう = 6.8; が = 9.1 |"
                       "まし = 3.0.21.1 好 A 1; だ = 4.0.25.2"),
       {"H(1):s1=kKuraiNaraT1", "H(1):s1@=2", "2:active=0", "3:active=0", "H(4):s1=kKuraiNaraT2", "H(4):s1@=5",
        "H(4):class=z", "5:active=0", "6:active=0", "7:active=0", "8:active=0"},
       AllLettersT},
      {"くらいなら with no ほう ends the rule", ExprKuraiNara,
       Sentence(kIku + "; くらい = 9.2; なら = 4.0.25.6 | 寝る = 2.1.1.2 睡 V1 1"), {}},
      {"今度こそ頑張れ", ExprKosoA, Sentence("今度 = 6.10 这次 N 1; こそ = 9.2 | 頑張れ 頑張る 2.1.10.5 加油 V1 1"),
       {"P(1):s7=kKosoA", "P(1):s7@=2", "2:active=0"}},
      {"こそ before a plain form", ExprKosoA, Sentence("今度 = 6.10 这次 N 1; こそ = 9.2 | 頑張る = 2.1.10.2 加油 V1 1"),
       {}},
      {"値段こそ高いが", ExprKosoB,
       Sentence("値段 = 6.1 价格 N 1; こそ = 9.2 | 高い = 3.1.18.2 贵 A 1; が = 9.3 | 質 = 6.1 质量 N 1; は = 9.2 |"
                "いい = 3.1.19.2 好 A 1"),
       {"P(3):s1=kNagaraPredicate", "P(3):s1@=2", "P(3):B=kKosoBT2", "2:active=0", "4:active=0"}},
      {"こそ…が after a noun ends the rule", ExprKosoB,
       Sentence("値段 = 6.1 价格 N 1; こそ = 9.2 | 問題 = 6.1 问题 N 1; が = 9.1 | ある = 2.1.6.2 有 V1 1"), {}},
  });
}

// ことだから and ことなら put text in two places: the reason on word 1, and a second text on the phrase
// that governs the word after the key. Both carry origin 2, which is の in the first sentence and
// こと in the second.
TEST(KotodakaraTest, RendersTheReasonAndWhatItGoverns) {
  RuleFixture noun(Sentence("彼 = 7.1 他 R 1; の = 9.1; こと = 6.8; だから = 4.0.25.2 | 必ず = 8.1 一定 |"
                            "来る = 2.1.15.2 来 V1 1"));
  // Word 5 is 必ず, the first word after だから. The target is looked up on the sentence before the
  // rule consumes anything, and its number becomes part of the expected strings.
  int governing = GoverningPhraseOf(*noun, 5);
  // Zero means that no phrase governs the word; going on would build expectations for a word 0,
  // which does not exist.
  ASSERT_NE(governing, 0);
  // The element type is spelled out because the list mixes string literals with std::string sums,
  // from which no common type can be deduced.
  EXPECT_THAT(noun.Run(ExprKotodakara),
              UnorderedElementsAreArray(std::vector<std::string>{"1:s7=kKotodakaraT1", "1:s7@=2", "2:active=0", "3:active=0", "4:active=0",
                                         std::to_string(governing) + ":s1=kKotodakaraT2",
                                         std::to_string(governing) + ":s1@=2"}));
  // Without の the key starts one word earlier, so the words are 言う 1, こと 2, なら 3, 必ず 4, 正しい 5, and
  // the lookup starts from word 4.
  RuleFixture clause(Sentence("言う = 2.1.9.2 说 V1 1; こと = 6.8; なら = 4.0.25.6 | 必ず = 8.1 一定 |"
                              "正しい = 3.1.19.2 对 A 1"));
  // Prepares the letters so that the change to class z on word 1 becomes visible; the noun case
  // above runs without this and expects no such change.
  AllLettersT(*clause);
  governing = GoverningPhraseOf(*clause, 4);
  EXPECT_THAT(clause.Run(ExprKotodakara),
              UnorderedElementsAreArray(std::vector<std::string>{"1:class=z", "1:s7=kKotodakaraT1", "1:s7@=2", "2:active=0", "3:active=0",
                                         std::to_string(governing) + ":s1=kKotodakaraT2",
                                         std::to_string(governing) + ":s1@=2"}));
}

// The adverb counts only when a verb of knowing follows; before a noun it is left alone, even with
// かも behind it. In the last row the words are key 1, 分かる 2, key 3, 知って 4, いる 5, かも 6, key 7, 分かる
// 8. Keys 1 and 7 are rendered, while key 3 gets nothing although 知っている follows it.
TEST(KotoniYorutoTest, TakesTheAdverbBeforeKnowing) {
  // Two words, so anything appended after it is numbered two higher; that is what puts かも at 6 in
  // the last row.
  const std::string shitte = "知って 知る 2.1.5.11 知道 V1 1; いる = 2.1.1.2";
  ExpectRuleCases({
      {"ことによったら知っている: one adverb", ExprKotoniYoruto, Sentence("ことによったら = 8.1 | " + shitte),
       {"H(1):class=z", "1:main=kKotoniYoruto"}, AllLettersT},
      {"ことによると分かる", ExprKotoniYoruto, Sentence("ことによると = 8.1 | 分かる = 2.1.10.2 知道 V1 1"),
       {"H(1):class=z", "1:main=kKotoniYoruto"}, AllLettersT},
      {"a bare よったら (寄る) is no key", ExprKotoniYoruto,
       Sentence("店 = 6.1 商店 N 1; に = 9.1 | よったら 寄る 2.1.10.10 顺便去 V1 1 | " + shitte), {}, AllLettersT},
      {"ことによると before a noun", ExprKotoniYoruto, Sentence("ことによると = 8.1 | 雨 = 6.1 雨 N 1; かも = 9.2"), {},
       AllLettersT},
      // With the condition held the scan resumes behind the かも: a second key before it is passed.
      {"a key before the かも is passed over", ExprKotoniYoruto,
       Sentence("ことによると = 8.1 | 分かる = 2.1.10.2 知道 V1 1 | ことによると = 8.1 | " + shitte +
                "; かも = 9.2 | ことによると = 8.1 | 分かる = 2.1.10.2 知道 V1 1"),
       {"H(1):class=z", "1:main=kKotoniYoruto", "H(7):class=z", "7:main=kKotoniYoruto"}, AllLettersT},
  });
}

// Here the sentence is ことによると 1, 知って 2, いる 3, かも 4, しれ 5, ない 6. Slot 66 runs first, as it does in
// the phase, and what it consumes must not keep slot 85 from matching 知っている.
TEST(KotoniYorutoTest, AfterKamoshirenaiConsumedItsWords) {
  RuleFixture f(Sentence("ことによると = 8.1 | 知って 知る 2.1.5.11 知道 V1 1; いる = 2.1.1.2; かも = 9.2;"
                         "しれ しれる 2.1.1.1; ない = 5.0.27.2"));
  AllLettersT(*f);
  // The changes of this run are dropped on purpose; only those of slot 85 are compared.
  f.RunSlot(66);
  EXPECT_THAT(f.RunSlot(85), UnorderedElementsAreArray(testing::ExpandRoles(*f, {"H(1):class=z", "1:main=kKotoniYoruto"})));
}

// Several rules mark the adverb and leave the partner word for others. さすが…だけあって writes only to
// さすが; だけ and あって stay active, and ExprKotogaOoi has a pattern that consumes them. さながら likewise
// keeps ようだ active with a text of its own and removes just the の behind it. ざるを得ない is the
// opposite: ざる to ない (2 to 5) all go, and the text in s5 has origin 1, the verb itself.
TEST(KotomoToSanagaraTest, EachOnItsPattern) {
  const std::string renraku = " | 連絡する = 2.1.16.2 联系 V1 1";
  // The two ざるを得ない rows differ in the waiting override: kT2 as the first part of the text becomes
  // kOverride, the second part stays, and the counter falls from 1 to 0.
  ExpectRuleCases({
      {"こともあろうに", ExprKotomoArouni,
       Sentence("こと = 6.8; も = 9.2; あろう ある 2.1.6.4; に = 9.1 | 彼 = 7.1 他 R 1; が = 9.1 | 来た 来る 2.1.15.8 来 V1 1"),
       {"1:main=kKotomoArouni", "2:active=0", "3:active=0", "4:active=0"}},
      {"出発の際に", ExprSai, Sentence("出発 = 6.2 出发 N 1; の = 9.1 | 際 = 6.8; に = 9.1" + renraku),
       {"P(4):B=kSai", "3:active=0", "4:active=0"}},
      {"帰国する際に", ExprSai, Sentence("帰国する = 2.1.16.2 回国 V1 1 | さい = 6.8; に = 9.1" + renraku),
       {"P(3):B=kSai", "2:active=0", "3:active=0"}},
      {"際 without に", ExprSai, Sentence("出発 = 6.2 出发 N 1; の = 9.1 | 際 = 6.8; は = 9.2" + renraku), {}},
      {"さすが…だけあって", ExprSasuga,
       Sentence("さすが = 8.1 | プロ = 6.1 专家 N 1; だけ = 9.2; あって ある 2.1.6.11 | 上手だ = 3.0.21.2 好 A 1"),
       {"1:main=kSasugaT1"}},
      {"さすがに…だけに: the に goes", ExprSasuga,
       Sentence("さすが = 8.1; に = 9.1 | プロ = 6.1 专家 N 1; だけ = 9.2; に = 9.1 | 上手だ = 3.0.21.2 好 A 1"),
       {"1:main=kSasugaT1", "2:active=0"}},
      // The first だけ is not followed by あって: the scan goes on after it and finds the second key.
      {"だけ without あって resumes after the だけ", ExprSasuga,
       Sentence("さすが = 8.1 | 一つ = 6.7 一个 N 1; だけ = 9.2 | 買った 買う 2.1.12.8 买 V1 1 | さすが = 8.1 |"
                "プロ = 6.1 专家 N 1; だけ = 9.2; あって ある 2.1.6.11 | 上手だ = 3.0.21.2 好 A 1"),
       {"5:main=kSasugaT1"}},
      {"さすがの彼も", ExprSasuga,
       Sentence("さすが = 8.1; の = 9.1 | 彼 = 7.1 他 R 1; も = 9.2 | 疲れた 疲れる 2.1.1.8 累 V1 1"),
       {"1:main=kOrokaT2", "4:main=kT5", "2:active=0", "H(2):class=z"}, AllLettersT},
      {"さすが with neither だけ nor も ends the rule", ExprSasuga,
       Sentence("さすが = 8.1 | 上手だ = 3.0.21.2 好 A 1"), {}},
      {"行かざるを得ない", ExprZaruwoEnai,
       Sentence("行か 行く 2.1.5.3 去 V1 1; ざる ず 5.0.27.4; を = 9.1; 得 得る 2.1.1.1; " + kNai),
       {"H(1):s5=kT2+kNaideWaIrarenai", "H(1):s5@=1", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}},
      {"ざるを得ない with a pending override", ExprZaruwoEnai,
       Sentence("行か 行く 2.1.5.3 去 V1 1; ざる ず 5.0.27.4; を = 9.1; え える 2.1.1.1; " + kNai),
       {"H(1):s5=kOverride+kNaideWaIrarenai", "H(1):s5@=1", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "counter=0"},
       PendingOverride},
      {"さながら夢のようだ", ExprSanagara,
       Sentence("さながら = 8.1 | 夢 = 6.1 梦 N 1; の = 9.1 | ようだ = 5.0.29.2"),
       {"1:main=kSanagaraT1", "4:main=kSanagaraT2"}},
      {"さながら夢のような世界: the の after ようだ goes", ExprSanagara,
       Sentence("さながら = 8.1 | 夢 = 6.1 梦 N 1; の = 9.1 | よう ようだ 5.0.29.1; の = 9.1 | 世界 = 6.1 世界 N 1"),
       {"1:main=kSanagaraT1", "4:main=kSanagaraT2", "5:active=0"}},
      {"さながら without ようだ", ExprSanagara, Sentence("さながら = 8.1 | 夢 = 6.1 梦 N 1"), {}},
  });
}

// The word before さえ and the ending after it choose the text together. さえあれば after the noun 時間
// joins kKagiriA and kSaeBaT2; after 早く or 静かで it writes kKagiriA alone. なければ and しなければ both give
// kSaeBaT3, but in s1, not s7. よければ is the one ending here that stays active, because it holds the
// meaning 好: only さえ is consumed. さえも needs no conditional, whereas a verb with a bare さえ changes
// nothing.
TEST(SaeBaTest, EachPatternInItsOrder) {
  // Opens with "; " so that さえ joins the phrase before it, and ends without a separator because
  // the rows go on in different ways.
  const std::string sae = "; さえ = 9.2";
  ExpectRuleCases({
      {"時間さえあれば: T1 and T2", ExprSaeBa, Sentence("時間 = 6.1 时间 N 1" + sae + "; あれば ある 2.1.6.6 | " + kIku),
       {"P(1):s7=kKagiriA+kSaeBaT2", "P(1):s7@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      {"早くさえあれば: T1 only", ExprSaeBa,
       Sentence("早く 早い 3.1.18.6 早 A 1" + sae + "; あれば ある 2.1.6.6 | 間に合う = 2.1.12.2 来得及 V1 1"),
       {"P(1):s7=kKagiriA", "P(1):s7@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      {"静かでさえあれば: T1 only", ExprSaeBa,
       Sentence("静かで 静かだ 3.0.21.11 安静 A 1" + sae + "; あれば ある 2.1.6.6 | " + kIku),
       {"P(1):s7=kKagiriA", "P(1):s7@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      {"行きさえすれば", ExprSaeBa,
       Sentence("行き 行く 2.1.5.7 去 V1 1" + sae + "; すれば する 2.1.16.6 | 分かる = 2.1.10.2 知道 V1 1"),
       {"H(1):s7=kKagiriA", "H(1):s7@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      {"雨さえなければ", ExprSaeBa, Sentence("雨 = 6.1 雨 N 1" + sae + "; なければ ない 3.1.18.5 | " + kIku),
       {"P(1):s1=kSaeBaT3", "P(1):s1@=2", "2:active=0", "3:active=0", "H(3):class=z"}, AllLettersT},
      {"遅刻さえしなければ", ExprSaeBa,
       Sentence("遅刻 = 6.2 迟到 N 1" + sae + "; し する 2.1.16.3; なければ ない 5.0.27.6 | 大丈夫だ = 3.0.21.2 没问题 A 1"),
       {"P(1):s1=kSaeBaT3", "P(1):s1@=2", "2:active=0", "3:active=0", "4:active=0", "H(4):class=z"}, AllLettersT},
      {"天気さえよければ", ExprSaeBa, Sentence("天気 = 6.1 天气 N 1" + sae + "; よければ よい 3.1.18.5 好 A 1 | " + kIku),
       {"P(1):s1=kKagiriA", "P(1):s1@=2", "2:active=0", "H(3):class=z"}, AllLettersT},
      {"子供さえも", ExprSaeBa, Sentence("子供 = 6.1 孩子 N 1" + sae + "; も = 9.2 | 知って 知る 2.1.5.11 知道 V1 1"),
       {"P(1):s1=kG2", "P(1):s1@=2", "2:active=0", "3:active=0"}, AllLettersT},
      {"a verb さえ with no ending", ExprSaeBa, Sentence("行き 行く 2.1.5.7 去 V1 1" + sae + " | 分かる = 2.1.10.2 知道 V1 1"),
       {}, AllLettersT},
  });
}

// Where the text goes depends on what is negated. If nothing but existence is denied (ありません, ない as
// a word of its own), the phrase before しか gets kNaradewa and the whole predicate is consumed: in
// 千円しかありません words 3 to 6 go. With a real verb the text is kNiKagirazu near that verb, which stays
// active, and only しか and the negation go: in 三つしか食べない these are words 2 and 4.
TEST(ShikaNaiTest, EachPatternAndTheNegation) {
  const std::string sen_en = "千 = 6.7 一千 N 1; 円 = 14.3 日元 S 1; しか = 9.2 | ";
  // The polite negation is two words, ませ and ん, and both have to be consumed; if just ん went, ませ
  // would be left in the output.
  const std::string masen = "ませ ます 5.0.31.3; ん ぬ 5.0.27.2";
  ExpectRuleCases({
      {"千円しかありません", ExprShikaNai, Sentence(sen_en + "あり ある 2.1.6.7 有 V1 1; " + masen),
       {"P(2):s7=kNaradewa", "P(2):s7@=3", "3:active=0", "4:active=0", "5:active=0", "6:active=0"}},
      {"行くしかない", ExprShikaNai, Sentence(kIku + "; しか = 9.2 | ない = 3.1.18.2"),
       {"P(1):s7=kNaradewa", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      // Only so much done: 只 on the verb's phrase, the count left where it goes.
      {"三つしか食べない", ExprShikaNai, Sentence("三つ = 6.7 三个 N 1; しか = 9.2 | 食べ 食べる 2.1.1.3 吃 V1 1; " + kNai),
       {"P(3):s7=kNiKagirazu", "P(3):s7@=2", "2:active=0", "4:active=0"}},
      // Only so many had: 只有 on the count.
      {"三つしかない", ExprShikaNai, Sentence("三つ = 6.7 三个 N 1; しか = 9.2 | ない = 3.1.18.2"),
       {"P(1):s7=kNaradewa", "P(1):s7@=2", "2:active=0", "3:active=0"}},
      {"夢としか思わない", ExprShikaNai,
       Sentence("夢 = 6.1 梦 N 1; と = 9.1; しか = 9.2 | 思わ 思う 2.1.12.3 想 V1 1; " + kNai),
       {"P(5):s7=kNiKagirazu", "P(5):s7@=3", "3:active=0", "5:active=0"}},
      // 只 goes on the verb itself, so the verb's adverbs come before it (还只喝水).
      {"水しか飲まない", ExprShikaNai, Sentence("水 = 6.1 水 N 1; しか = 9.2 | 飲ま 飲む 2.1.8.3 喝 V1 1; " + kNai),
       {"3:s7=kNiKagirazu", "3:s7@=2", "2:active=0", "4:active=0"}},
      {"no negation ends the rule", ExprShikaNai, Sentence("三つ = 6.7 三个 N 1; しか = 9.2 | 食べる = 2.1.1.2 吃 V1 1"),
       {}},
      // しか's phrase does not depend on the negation's phrase: nothing changes.
      {"a negation that しか's phrase does not reach", ExprShikaNai,
       Sentence("三つ = 6.7 三个 N 1; しか = 9.2 | 食べる = 2.1.1.2 吃 V1 1 | 人 = 6.1 人 N 1; は = 9.2 | 来 来る 2.1.15.3 来 V1 1; " +
                kNai),
       {}},
  });
}

// Fills text A on the head of word 1's phrase, which is where ExprShitara appends kUeAfter. As the
// row shows, s6 is still written and the words are still consumed when the append finds no room.
void TextAOfPhrase1Full(JcSentence& s) { testing::FillTextA(s, PhraseHeadOf(s, 1)); }

// 次第 has two readings, told apart by what follows it. With the next clause directly behind, it
// puts kToSuguSlot before the first clause and kT6 on the second, in s17 and without an origin.
// With で or the copula behind, it frames the noun instead: kNiOujite in s6 and kShidaiT4 in text
// A. The forms したら, すると and してから share one result and differ in the number of words consumed.
TEST(ShidaiToShinaTest, EachOnItsPattern) {
  // Ends in "; ", so する is word 2, the origin that the s6 rows expect.
  const std::string hour = "一時間 = 6.10 一个小时 N 1; ";
  ExpectRuleCases({
      // As soon as: 一 before the clause, 就 before what follows, after a verb's stem or an action.
      {"着き次第", ExprShidai, Sentence("着き 着く 2.1.2.7 到 V1 1; 次第 = 6.8 | 連絡する = 2.1.16.2 联系 V1 1"),
       {"H(1):s17=kToSuguSlot", "H(1):class=z", "P(3):s17=kT6", "2:active=0"}, AllLettersT},
      {"到着次第", ExprShidai, Sentence("到着 = 6.2 到达 N 1; 次第 = 6.8 | 連絡する = 2.1.16.2 联系 V1 1"),
       {"H(1):s17=kToSuguSlot", "H(1):class=z", "P(3):s17=kT6", "2:active=0"}, AllLettersT},
      // Depending on: before で or the copula.
      {"天気次第では", ExprShidai, Sentence("天気 = 6.1 天气 N 1; 次第 = 6.8; で = 9.1; は = 9.2 | 中止する = 2.1.16.2 取消 V1 1"),
       {"P(1):s6=kNiOujite", "P(1):s6@=2", "P(1):A=kShidaiT4", "2:active=0", "3:active=0", "4:active=0"}},
      {"天気次第です", ExprShidai, Sentence("天気 = 6.1 天气 N 1; 次第 = 6.8; です だ 4.0.25.24"),
       {"P(1):s6=kNiOujite", "P(1):s6@=2", "P(1):A=kShidaiT4", "2:active=0", "3:active=0"}},
      {"一時間したら", ExprShitara, Sentence(hour + "したら する 2.1.16.10 | 出る = 2.1.1.2 出去 V1 1"),
       {"P(1):s6=kShitaraT1", "P(1):s6@=2", "P(1):A=kUeAfter", "2:active=0", "H(2):class=z"}, AllLettersT},
      {"一時間すると", ExprShitara, Sentence(hour + "する = 2.1.16.2; と = 9.3 | 出る = 2.1.1.2 出去 V1 1"),
       {"P(1):s6=kShitaraT1", "P(1):s6@=2", "P(1):A=kUeAfter", "2:active=0", "3:active=0"}},
      {"一時間してから", ExprShitara, Sentence(hour + "して する 2.1.16.11; から = 9.3 | 出る = 2.1.1.2 出去 V1 1"),
       {"P(1):s6=kShitaraT1", "P(1):s6@=2", "P(1):A=kUeAfter", "2:active=0", "3:active=0"}},
      {"text A with no room: kept whole", ExprShitara, Sentence(hour + "して する 2.1.16.11; から = 9.3 | 出る = 2.1.1.2 出去 V1 1"),
       {"P(1):s6=kShitaraT1", "P(1):s6@=2", "2:active=0", "3:active=0"}, TextAOfPhrase1Full},
      {"帰りしなに", ExprShina, Sentence("帰り 帰る 2.1.10.7 回 V1 1; しな = 6.9; に = 9.1 | 寄る = 2.1.10.2 顺便去 V1 1"),
       {"H(1):s2=kNiwaPurpose", "H(1):s2@=2", "H(1):s1=kShinaT2", "H(1):s1@=2", "2:active=0", "3:active=0"}},
  });
}

// The verb form before こと decides the meaning. After the past 行った the pattern speaks of experience
// and adds kKotoExperience to the verb's text A; after a plain form ことはない becomes kNaiUchiSlot
// plus kKotowaNaiT4, and ことがある becomes kKotogaAruT2. When the particle is dropped, ある or ない moves
// from word 4 to word 3, so just 2 and 3 are consumed. A noun with の before こと is not a match.
TEST(KotoEndingsTest, NeverSometimesNoNeed) {
  // One word and a trailing "; ", so こと is word 2, the origin written with the s2 texts.
  const std::string itta = "行った 行く 2.1.5.8 去 V1 1; ";
  ExpectRuleCases({
      {"行ったことがない", ExprKotowaNai, Sentence(itta + "こと = 6.8; が = 9.1 | ない = 3.1.18.2"),
       {"H(1):class=z", "H(1):s2=kNashide", "H(1):s2@=2", "1:A=kKotoExperience", "2:active=0", "3:active=0",
        "4:active=0"},
       AllLettersT},
      {"行ったことはない with a pending override", ExprKotowaNai, Sentence(itta + "こと = 6.8; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s2=kOverride", "H(1):s2@=2", "1:A=kKotoExperience", "2:active=0", "3:active=0", "4:active=0",
        "counter=0"},
       PendingOverride},
      {"心配することはない", ExprKotowaNai, Sentence("心配する = 2.1.16.2 担心 V1 1; こと = 6.8; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):class=z", "H(1):s2=kNaiUchiSlot+kKotowaNaiT4", "H(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"},
       AllLettersT},
      {"心配することがない: left alone", ExprKotowaNai,
       Sentence("心配する = 2.1.16.2 担心 V1 1; こと = 6.8; が = 9.1 | ない = 3.1.18.2"), {}, AllLettersT},
      {"疲れることもあって", ExprKotowaNai,
       Sentence("疲れる = 2.1.1.2 累 V1 1; こと = 6.8; も = 9.2; あって ある 2.1.6.11 | 休む = 2.1.9.2 休息 V1 1"),
       {"H(1):class=z", "H(1):s1=kKotowaNaiT5", "H(1):s1@=2", "2:active=0", "3:active=0", "4:active=0"}, AllLettersT},
      {"行ったことがある", ExprKotogaAru, Sentence(itta + "こと = 6.8; が = 9.1 | ある = 2.1.6.2 有 V1 1"),
       {"H(1):class=z", "1:A=kKotoExperience", "2:active=0", "3:active=0", "4:active=0"}, AllLettersT},
      {"行くことがある", ExprKotogaAru, Sentence(kIku + "; こと = 6.8; が = 9.1 | ある = 2.1.6.2 有 V1 1"),
       {"H(1):class=z", "H(1):s2=kKotogaAruT2", "H(1):s2@=2", "2:active=0", "3:active=0", "4:active=0"}, AllLettersT},
      // Speech drops が and は: ある or ない right after こと ends the pattern all the same.
      {"行ったことない", ExprKotowaNai, Sentence(itta + "こと = 6.8 | ない = 3.1.18.2"),
       {"H(1):class=z", "H(1):s2=kNashide", "H(1):s2@=2", "1:A=kKotoExperience", "2:active=0", "3:active=0"},
       AllLettersT},
      {"心配することない", ExprKotowaNai, Sentence("心配する = 2.1.16.2 担心 V1 1; こと = 6.8 | ない = 3.1.18.2"),
       {"H(1):class=z", "H(1):s2=kNaiUchiSlot+kKotowaNaiT4", "H(1):s2@=2", "2:active=0", "3:active=0"},
       AllLettersT},
      {"行ったことある", ExprKotogaAru, Sentence(itta + "こと = 6.8 | ある = 2.1.6.2 有 V1 1"),
       {"H(1):class=z", "1:A=kKotoExperience", "2:active=0", "3:active=0"}, AllLettersT},
      {"ことがある after a noun", ExprKotogaAru, Sentence("雨 = 6.1 雨 N 1; の = 9.1; こと = 6.8; が = 9.1 | ある = 2.1.6.2 有 V1 1"),
       {}, AllLettersT},
  });
}

// Slot 168 runs before slot 169; ことはない after a plain form is its own only with は.
TEST(KotoEndingsTest, LateSlotsInTheirOrder) {
  // 行くことがない has が after a plain form, so slot 168 declines it; slot 169 must not take it either,
  // since it ends in ない and not ある.
  RuleFixture ga(Sentence(kIku + "; こと = 6.8; が = 9.1 | ない = 3.1.18.2"));
  EXPECT_THAT(ga.RunSlots(168, 169), IsEmpty());
  RuleFixture ta(Sentence("行った 行く 2.1.5.8 去 V1 1; こと = 6.8; が = 9.1 | ある = 2.1.6.2 有 V1 1"));
  // Needed for the class=z change expected below; the sentence above goes without it because
  // nothing should change there.
  AllLettersT(*ta);
  // The combined changes equal those of ExprKotogaAru run alone on this sentence, which shows that
  // the two slots do not both render the same こと.
  EXPECT_THAT(ta.RunSlots(168, 169),
              UnorderedElementsAreArray(testing::ExpandRoles(
                  *ta, {"H(1):class=z", "1:A=kKotoExperience", "2:active=0", "3:active=0", "4:active=0"})));
}

}  // namespace
}  // namespace karavel::rules

// The rules of slots 110-127 and 171 (ため to つもり), each run on small sentences: the fields
// each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::ExpectRuleCases;
using testing::Sentence;

// A rule that meets a pending override of 1 writes the override text and sets the counter back to
// 0, which is why such a row lists counter=0. In the のみではない row the result is kOverride + kTanni,
// with the override where the plain row has kT2.
void CounterOne(JcSentence& s) { s.pending_override = 1; }

std::string Pieces(std::initializer_list<std::string_view> pieces) {
  std::string whole;
  for (std::string_view piece : pieces) whole += piece;
  // The name is taken from the joined text, as the borders between pieces are lost once they are
  // written: two neighbours can spell another named text together. The order of the pieces
  // therefore matters.
  return testing::TextName(whole);
}

// A row gives a title, the rule, the sentence, the changes expected and, where needed, a function
// that prepares the sentence first. An empty list of changes means that the rule has to leave the
// sentence as it was.
TEST(TanniTaraIiTest, EachOnItsPattern) {
  // Both users put three words before it, so で is word 4, は word 5 and ない, in a phrase of its own,
  // word 6. With だけ or のみ at word 3 this gives the run 3 to 6 that goes inactive.
  const std::string dewanai = "で = 9.1; は = 9.2 | ない = 3.1.18.2";
  // It opens with a phrase break and follows two words, so 買えば is word 3, いい word 4 and です word 5.
  // The rule switches off word 4 alone; です stays active.
  const std::string kaeba = " | 買えば 買う 2.1.5.6 买 V1 1 | いい = 3.1.18.2 好 A 1; です = 4.0.25.2";
  // The noun 学生 brings a closing kT1 that the verb 食べる does not get. In the たら/ば rows the text
  // goes to the head of the conditional and いい goes inactive; a skipped comma stays active (word 2
  // of 帰ったら、いい). With 何 before 買えばいい the text is kShouldAsked in slot 2, with これ it is kG27 in
  // text B. After a question word the conditional's class becomes z even when 安い follows instead
  // of いい, but no text is written.
  ExpectRuleCases({
      {"単に学生だけではない",
       ExprTanni,
       Sentence("単に = 8.1 | 学生 = 6.1 学生 N 1; だけ = 9.2; " + dewanai),
       {"1:main=" + Pieces({zh::kT2, zh::kTanni, zh::kT1}), "3:active=0", "4:active=0", "5:active=0", "6:active=0"}},
      {"単に…のみではない through the override, after a verb",
       ExprTanni,
       Sentence("単に = 8.1 | 食べる = 2.1.1.2 吃 V1 1; のみ = 9.2; " + dewanai),
       {"1:main=" + Pieces({transfer::zh::kOverride, zh::kTanni}), "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "counter=0"},
       CounterOne},
      {"単に without だけ", ExprTanni, Sentence("単に = 8.1 | 学生 = 6.1 学生 N 1; だ = 4.0.25.2"), {}},
      {"どこで買ったらいいですか",
       ExprTaraIi,
       Sentence(
           "どこ = 7.1 哪里 R 1; で = 9.1 | 買ったら 買う 2.1.5.10 买 V1 1 | いい = 3.1.18.2 好 A 1; です = 4.0.25.2; "
           "か = 9.4"),
       {"H(3):class=z", "H(3):B=kTaraIiQuestion", "4:active=0"},
       AllLettersT},
      {"帰ったら、いい: one comma skipped",
       ExprTaraIi,
       Sentence("帰ったら 帰る 2.1.5.10 回 V1 1; 、 = 1.2 | いい = 3.1.18.2 好 A 1"),
       {"H(1):class=z", "H(1):B=kTaraIi", "3:active=0"},
       AllLettersT},
      {"何を買えばいい",
       ExprTaraIi,
       Sentence("何 = 7.1 什么 R 1; を = 9.1" + kaeba),
       {"H(3):class=z", "H(3):s2=kShouldAsked", "4:active=0"},
       AllLettersT},
      {"買えばいい",
       ExprTaraIi,
       Sentence("これ = 7.1 这个 R 1; を = 9.1" + kaeba),
       {"H(3):class=z", "H(3):B=kG27", "4:active=0"},
       AllLettersT},
      {"a conditional not before いい, after a question word",
       ExprTaraIi,
       Sentence("何 = 7.1 什么 R 1; を = 9.1 | 買えば 買う 2.1.5.6 买 V1 1 | 安い = 3.1.18.2 便宜 A 1"),
       {"H(3):class=z"},
       AllLettersT},
  });
}

TEST(DarakeToTsutsuTest, EachOnItsPattern) {
  // The number after @ is the word a slot text is linked to, mostly the first word of the pattern:
  // in 高い方ではない that is 方, word 2, and words 2 to 5 go inactive. Not every pattern removes its
  // words. たる and しまう stay active and receive a main text of their own, and in 知りつつも only も, word
  // 3, goes. That row writes slot 7, while つつある writes slot 2 and removes both words. A word and
  // its head carry separate class letters, hence both H(1):class and 1:class for 高い.
  ExpectRuleCases({
      {"泥だらけだ",
       ExprDarake,
       Sentence("泥 = 6.1 泥 N 1; だらけ = 14.1; だ = 4.0.25.2"),
       {"P(1):s11=kDarake", "2:active=0", "3:active=0"}},
      {"教師たる者",
       ExprTaru,
       Sentence("教師 = 6.1 教师 N 1; たる = 5.0.25.4; 者 = 14.1 人 N 1"),
       {"P(1):s13=kNiShitewa", "P(1):s13@=2", "H(2):class=z", "2:main=kNounDe"},
       AllLettersT},
      {"高い方ではない",
       ExprHoudewaNai,
       Sentence("高い = 3.1.18.2 贵 A 1; 方 = 6.9; で = 9.1; は = 9.2 | ない = 3.1.18.2"),
       {"P(1):s7=" + Pieces({zh::kT2, zh::kHoudewaNai}), "P(1):s7@=2", "H(1):class=z", "1:class=z", "2:active=0",
        "3:active=0", "4:active=0", "5:active=0"},
       AllLettersT},
      {"食べてしまう: only しまう's main text",
       ExprTeShikataganai,
       Sentence("食べて 食べる 2.1.1.11 吃 V1 1; しまう = 2.1.5.2"),
       {"2:main=kChangeLe"}},
      {"暑くてたまらない",
       ExprTeShikataganai,
       Sentence("暑くて 暑い 3.1.18.10 热 A 1; たまらない = 3.1.18.2"),
       {"P(1):s10=kKagiriB", "2:active=0"}},
      {"静かでしかたがない",
       ExprTeShikataganai,
       Sentence("静かで 静かだ 3.2.21.11 安静 A 1; 仕方ない = 3.1.18.2"),
       {"P(1):s10=kTeShikataganai", "2:active=0"}},
      {"増えつつある",
       ExprTsutsuAru,
       Sentence("増え 増える 2.1.1.7 增加 V1 1; つつ = 9.3; ある = 2.1.6.2"),
       {"H(1):s2=kTeiruTokoroda", "H(1):s2@=2", "2:active=0", "3:active=0"}},
      {"知りつつも: つつ stays",
       ExprTsutsu,
       Sentence("知り 知る 2.1.5.7 知道 V1 1; つつ = 9.3; も = 9.2 | 言う = 2.1.9.2 说 V1 1"),
       {"H(1):s7=kNagara", "H(1):s7@=2", "3:active=0"}},
  });
}

TEST(DarouTariTest, PairsAndLists) {
  // Three words and a closing phrase break, so whatever is appended starts at word 4. だろう is given
  // as form 5 of だ.
  const std::string ame_darou = "雨 = 6.1 雨 N 1; だろう だ 4.0.25.5; と = 9.3 | ";
  // Same shape as the 雨 part. Placed second it covers words 4 to 6, which puts its noun at H(4)
  // and its だろう at link 5.
  const std::string yuki_darou = "雪 = 6.1 雪 N 1; だろう だ 4.0.25.5; と = 9.3 | ";
  // The two halves of a pair get different texts: the first kDonnaDemo + kT1 linked to word 2, the
  // second kSoretomo linked to word 5. Once words 1 to 6 are used up, a third だろう at word 8 has
  // nothing to pair with and keeps all its fields. For たり, the negation at the end is moved onto
  // both verbs as kT2 in slot 8, and words 3 to 6 (し, ませ, ん, でした) go inactive; only the second
  // verb's link changes, to word 1.
  ExpectRuleCases({
      {"雨だろうと雪だろうと",
       ExprDarou,
       Sentence(ame_darou + yuki_darou + "行く = 2.1.5.2 去 V1 1"),
       {"P(1):s7=" + Pieces({zh::kDonnaDemo, zh::kT1}), "P(1):s7@=2", "H(4):s7=kSoretomo", "H(4):s7@=5", "2:active=0",
        "3:active=0", "5:active=0", "6:active=0"}},
      {"three だろう: the third without a partner",
       ExprDarou,
       Sentence(ame_darou + yuki_darou + "風 = 6.1 风 N 1; だろう だ 4.0.25.5; と = 9.3 | 行く = 2.1.5.2 去 V1 1"),
       {"P(1):s7=" + Pieces({zh::kDonnaDemo, zh::kT1}), "P(1):s7@=2", "H(4):s7=kSoretomo", "H(4):s7@=5", "2:active=0",
        "3:active=0", "5:active=0", "6:active=0"}},
      {"one たり: no second たり word",
       ExprTariShinai,
       Sentence("食べ 食べる 2.1.1.7 吃 V1 1; たり = 9.3.0.12 | し する 2.1.16.7; ない = 5.0.25.2"),
       {}},
      {"たり…たりしませんでした",
       ExprTariShinai,
       Sentence(
           "食べたり 食べる 2.1.1.12 吃 V1 1 | 飲んだり 飲む 2.1.7.12 喝 V1 1 | し する 2.1.16.7; ませ ます 5.0.27.1; "
           "ん ぬ 5.0.28.2; でした です 4.0.25.8"),
       {"H(1):s8=kT2", "H(2):s8=kT2", "H(2):s8@=1", "3:active=0", "4:active=0", "5:active=0", "6:active=0"}},
  });
}

TEST(TsumoriTest, BothScans) {
  // The verb form in front chooses the text. For the noun, a plain verb gives kTsumori, ている gives
  // kKatoOmou and a past gives kTaTsumori; a following はない gives kT2 + kWantTo. The auxiliary
  // shares kTsumori for a plain verb but has kTsumoridaTeiru and kTaTsumorida for the other two.
  // The link is the place of つもり: 明日 is 1, 帰る 2 and つもり 3, so s2@=3. In ている the word いる stays
  // active.
  ExpectRuleCases({
      {"明日帰るつもりです",
       ExprTsumori,
       Sentence("明日 = 6.10 明天 N 1 | 帰る = 2.1.5.2 回去 V1 1; つもり = 6.9; です だ 4.0.25.24"),
       {"H(2):s2=kTsumori", "H(2):s2@=3", "H(2):class=z", "3:active=0", "4:active=0"},
       AllLettersT},
      {"知っているつもりだ",
       ExprTsumori,
       Sentence("知って 知る 2.1.5.11 知道 V1 1; いる = 2.1.1.2; つもり = 6.9; だ = 4.0.25.2"),
       {"H(1):s2=kKatoOmou", "H(1):s2@=3", "H(1):class=z", "3:active=0", "4:active=0"},
       AllLettersT},
      {"買ったつもりで",
       ExprTsumori,
       Sentence("買った 買う 2.1.5.8 买 V1 1; つもり = 6.9; で だ 4.0.25.11"),
       {"H(1):s2=kTaTsumori", "H(1):s2@=2", "H(1):class=z", "2:active=0", "3:active=0"},
       AllLettersT},
      {"行くつもりはない",
       ExprTsumori,
       Sentence("行く = 2.1.5.2 去 V1 1; つもり = 6.9; は = 9.2 | ない = 3.1.18.2"),
       {"H(1):s2=" + Pieces({zh::kT2, zh::kWantTo}), "H(1):s2@=2", "H(1):class=z", "2:active=0", "3:active=0",
        "4:active=0"},
       AllLettersT},
      {"the auxiliary つもりだ",
       ExprTsumori,
       Sentence("行く = 2.1.5.2 去 V1 1; つもりだ = 5.0.25.2"),
       {"H(1):s2=kTsumori", "H(1):s2@=2", "H(1):class=z", "2:active=0"},
       AllLettersT},
      {"the auxiliary after ている",
       ExprTsumori,
       Sentence("知って 知る 2.1.5.11 知道 V1 1; いる = 2.1.1.2; つもりだ = 5.0.25.2"),
       {"H(1):s2=kTsumoridaTeiru", "H(1):s2@=3", "H(1):class=z", "3:active=0"},
       AllLettersT},
      {"the auxiliary after a past",
       ExprTsumori,
       Sentence("買った 買う 2.1.5.8 买 V1 1; つもりだ = 5.0.25.2"),
       {"H(1):s2=kTaTsumorida", "H(1):s2@=2", "H(1):class=z", "2:active=0"},
       AllLettersT},
  });
}

void MarkNextPhrase(JcSentence& s, char mark) {
  // A row takes a single preparing function, so the class letters have to be set here along with
  // the mark.
  AllLettersT(s);
  // Word 4 is fixed to suit the rows. In 雨のため中止だ it is 中止, the phrase after ため; in 子供のために買う it is
  // に, so there the mark lands on the phrase of ため itself.
  SetMarkFirst(s, PhraseHeadOf(s, 4), mark);
}
// With this mark 雨のため ends without a slot text, while in 子供のために the text stays and the mark turns
// from K into *.
void NextK(JcSentence& s) { MarkNextPhrase(s, 'K'); }
// Under this mark the text kG13 stays in slot 7, linked to の.
void NextStar(JcSentence& s) { MarkNextPhrase(s, '*'); }
// Gives the same changes as '*', so the two marks have to be treated alike here.
void NextQuestion(JcSentence& s) { MarkNextPhrase(s, '?'); }

// The result depends on the word before ため, on what follows it and on the mark of a phrase, so the
// rows vary one of these at a time.
TEST(TameTest, EachCase) {
  // 雨のため…: ため and its の in one phrase, whose head is the head of の too (one class line each).
  const std::string ame_no_tame =
      Sentence("雨 = 6.1 雨 N 1 | の = 9.1; ため = 6.9 | 中止 = 6.2 中止 N 1; だ = 4.0.25.2");
  // A past verb before ため means cause (kNodakara), a plain one purpose (kY16). ためになる needs a word
  // in front: with 体の, ため is word 3, text A is filled and words 3 to 5 go inactive, while の stays.
  // With ため at word 1 only ため and に go, and なる remains.
  ExpectRuleCases({
      {"行くためには",
       ExprTame,
       Sentence("行く = 2.1.5.2 去 V1 1; ため = 6.9; に = 9.1; は = 9.2 | 早い = 3.1.18.2 早 A 1"),
       {"P(2):s7=kY16", "P(2):s7@=2", "2:active=0", "3:active=0", "4:active=0", "P(1):class=z"},
       AllLettersT},
      {"体のためになる",
       ExprTame,
       Sentence("体 = 6.1 身体 N 1; の = 9.1 | ため = 6.9; に = 9.1 | なる = 2.1.5.2 | 運動 = 6.2 运动 N 1"),
       {"P(2):s6=kNiTaishite", "P(2):s6@=3", "P(2):A=kTameniNaru", "3:active=0", "4:active=0", "5:active=0"}},
      {"ためになる at word 1: not b; d sees the sentinel",
       ExprTame,
       Sentence("ため = 6.9; に = 9.1 | なる = 2.1.5.2 | 運動 = 6.2 运动 N 1"),
       {"P(1):s7=kY16", "P(1):s7@=1", "1:active=0", "2:active=0"},
       AllLettersT},
      {"のため before a 'K' phrase: the text goes again",
       ExprTame,
       ame_no_tame,
       {"P(2):class=z", "2:active=0", "3:active=0"},
       NextK},
      {"のため before a '*' phrase",
       ExprTame,
       ame_no_tame,
       {"P(2):s7=kG13", "P(2):s7@=2", "P(2):class=z", "2:active=0", "3:active=0"},
       NextStar},
      {"のため before a '?' phrase",
       ExprTame,
       ame_no_tame,
       {"P(2):s7=kG13", "P(2):s7@=2", "P(2):class=z", "2:active=0", "3:active=0"},
       NextQuestion},
      {"遅れたため: cause",
       ExprTame,
       Sentence("遅れた 遅れる 2.1.1.8 迟到 V1 1; ため = 6.9 | 怒ら 怒る 2.1.5.3 生气 V1 1"),
       {"P(2):s7=kNodakara", "P(2):s7@=2", "2:active=0", "P(1):class=z"},
       AllLettersT},
      {"行くため: purpose",
       ExprTame,
       Sentence("行く = 2.1.5.2 去 V1 1 | ため = 6.9 | 急ぐ = 2.1.5.2 赶 V1 1"),
       {"P(1):s7=kY16", "P(1):s7@=2", "2:active=0", "P(1):class=z"},
       AllLettersT},
      {"子供のために: the 'K' phrase after に opens",
       ExprTame,
       Sentence("子供 = 6.1 孩子 N 1; の = 9.1 | ため = 6.9; に = 9.1 | 買う = 2.1.5.2 买 V1 1"),
       {"P(3):s7=kY16", "P(3):s7@=3", "3:active=0", "4:active=0", "H(2):class=z", "2:active=0", "P(4):mark=*"},
       NextK},
  });
}

}  // namespace
}  // namespace karavel::rules

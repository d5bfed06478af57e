// The rules of slots 13-25, each run on small sentences: the fields each changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ExpectRuleCases;
using testing::HeadLetterT;
using testing::RuleFixture;
using testing::Sentence;
using ::testing::UnorderedElementsAreArray;

// The class letter 't' on node n itself, for a rule that sets it to 'z'.
template <int n>
void LetterT(JcSentence& s) {
  // Starting from 't' makes the later 'z' a change that the row can list. The node number is a
  // template argument, so that LetterT<4> takes just the sentence and fits the setup column of a
  // row.
  EditNode(s, n).class_letter = 't';
}

// Marks the node that the 以上 row calls P(1), the head of the first word's phrase, where that row
// expects the letter to become 'z'.
void PhraseLetterT1(JcSentence& s) { EditNode(s, PhraseHeadOf(s, 1)).class_letter = 't'; }

// Both rules write one text at the question word's side and another, kT5, in slot 16 of the clause
// that follows. They differ in the opening word: いかなる stays active with a new main text, while
// どんなに is switched off and its text goes to slot 7 of its head.
TEST(IkanaruTest, ConcessivesCloseWithTheMainClause) {
  // The main clause of the どんなに and いくらも rows. Its ない is left active, as the concession does not
  // use up a negation there.
  const std::string nai = "間に合わ 間に合う 2.1.5.1 来得及 V1 1; ない = 5.0.25.2";
  // The word before the particle decides. あっ, a continuative, lets ても match, and 急いで lets も match;
  // 困難 before でも and いくら directly before も are nouns or pronouns, and those rows expect nothing.
  ExpectRuleCases({
      {"いかなる…ても", ExprIkanaru,
       Sentence("いかなる = 11.0 任何 R 1 | 困難 = 6.1 困难 N 1; が = 9.1 | あっ ある 2.1.6.7 有 V1 1; ても = 9.3 |"
                "行く = 2.1.5.2 去 V1 1"),
       {"1:main=kIkanaruA", "R(4):s7=kIkanaruB", "R(4):s7@=1", "M(6):s16=kT5", "5:active=0"}},
      {"いかなる…ても after a word that is no continuative", ExprIkanaru,
       Sentence("いかなる = 11.0 任何 R 1 | 困難 = 6.1 困难 N 1; でも = 9.2 | 行く = 2.1.5.2 去 V1 1"), {}},
      {"どんなに…ても", ExprIkani, Sentence("どんなに = 7.3 多么 R 1 | 急いで 急ぐ 2.1.3.11 赶 V1 1; も = 9.2 | " + nai),
       {"H(1):s7=kIkanaruB", "H(1):s7@=1", "H(2):s10=kIkaniHow", "H(2):s10@=3", "G(3):s16=kT5", "1:active=0",
        "3:active=0"}},
      {"いくらも after a noun", ExprIkani, Sentence("いくら = 7.1 多少 R 1; も = 9.2 | " + nai), {}},
  });
}

// The search does not go on past a first いかに or いか that lacks its verb. The two rows that put such
// a word in front contain the full pattern further on and still expect no change.
TEST(IkanniYoruTest, EndAtTheFirstKeyWithoutItsVerb) {
  // Four words. With 成功は in front, の, いかに and よる are words 4 to 6, the ones switched off, and 努力
  // stays active as word 3.
  const std::string yoru = "努力 = 6.2 努力 N 1; の = 9.1 | いかに = 8.1 如何 F 1; よる = 2.1.5.2 取决 V1 1";
  // の, いか and 問わず are words 2 to 4, and 入る is word 5, whose phrase receives kSuraAll in slot 7.
  const std::string towazu = "理由 = 6.1 理由 N 1; の = 9.1 | いか = 7.3; 問わず = 2.1.5.1 | 入る = 2.1.5.2 进 V1 1";
  // The spellings of いかんを問わず have different numbers of words but give the same texts. Written out
  // in full they run from の at word 2 to word 6, so 入る moves from word 5 to word 7 and kSuraAll
  // with it. With 聞く in place of 問う nothing matches.
  ExpectRuleCases({
      {"XのいかんによるＸ", ExprIkanniYoru, Sentence("成功 = 6.2 成功 N 1; は = 9.2 | " + yoru),
       {"R(4):s13=kIkanniYoru", "R(4):s13@=5", "4:active=0", "5:active=0", "6:active=0", "H(4):class=z"},
       HeadLetterT<4>},
      {"a first いかに without よる", ExprIkanniYoru,
       Sentence("いかに = 8.1 如何 F 1 | 大きい = 3.1.18.2 大 A 1 | " + yoru), {}},
      {"Xのいか問わず", ExprIkanwoTowazu, Sentence(towazu),
       {"R(2):s13=kT2+kIkanwoTowazuRon", "R(2):s13@=3", "R(2):A=kIkanwoTowazuA", "2:active=0", "3:active=0",
        "4:active=0", "H(2):class=z", "P(5):s7=kSuraAll"},
       HeadLetterT<2>},
      // As written: いかん (or いか and ん), を, 問わ and ず; 都 before the verb they leave open.
      {"Xのいかんを問わず", ExprIkanwoTowazu,
       Sentence("理由 = 6.1 理由 N 1; の = 9.1 | いかん = 6.1 如何 N 1; を = 9.1 | 問わ 問う 2.1.13.3 问 V1 1;"
                "ず ぬ 5.0.27.4 | 入る = 2.1.5.2 进 V1 1"),
       {"R(2):s13=kT2+kIkanwoTowazuRon", "R(2):s13@=3", "R(2):A=kIkanwoTowazuA", "2:active=0", "3:active=0",
        "4:active=0", "5:active=0", "6:active=0", "H(2):class=z", "P(7):s7=kSuraAll"},
       HeadLetterT<2>},
      {"Xのいか + んを問わず", ExprIkanwoTowazu,
       Sentence("理由 = 6.1 理由 N 1; の = 9.1 | いか = 7.3; ん = 15.1; を = 9.1 | 問わず = 2.1.5.1 | 入る = 2.1.5.2 进 V1 1"),
       {"R(2):s13=kT2+kIkanwoTowazuRon", "R(2):s13@=3", "R(2):A=kIkanwoTowazuA", "2:active=0", "3:active=0",
        "4:active=0", "5:active=0", "6:active=0", "H(2):class=z", "P(7):s7=kSuraAll"},
       HeadLetterT<2>},
      {"いかん with a verb other than 問う", ExprIkanwoTowazu,
       Sentence("理由 = 6.1 理由 N 1; の = 9.1 | いかん = 6.1 如何 N 1; を = 9.1 | 聞か 聞く 2.1.5.3 问 V1 1;"
                "ず ぬ 5.0.27.4 | 入る = 2.1.5.2 进 V1 1"),
       {}},
      {"a first いか without 問わず", ExprIkanwoTowazu,
       Sentence("いか = 7.3 | 大きい = 3.1.18.2 大 A 1 | " + towazu), {}},
  });
}

// Without an override this sentence gives kT2+kIkanwoTowazuRon. With one pending, kOverride takes
// the place of the first piece and the second piece stays as it was.
TEST(IkanniYoruTest, TheFirstPieceTakesAPendingOverride) {
  RuleFixture f(Sentence("理由 = 6.1 理由 N 1; の = 9.1 | いか = 7.3; 問わず = 2.1.5.1 | 入る = 2.1.5.2 进 V1 1"));
  f->pending_override = 1;
  // The changes name a node by its plain number, so the root is looked up here, before the run,
  // and its number is put into the expected string.
  int r = RootOf(*f, 2);
  std::vector<std::string> changes = f.Run(ExprIkanwoTowazu);
  // Contains checks this one entry; the words switched off and the other fields are left to the
  // rows of the test above.
  EXPECT_THAT(changes, ::testing::Contains(std::to_string(r) + ":s13=kOverride+kIkanwoTowazuRon"));
  // The run must also report the counter at 0, so the override that was set to 1 is used up by
  // that first piece.
  EXPECT_THAT(changes, ::testing::Contains("counter=0"));
}

// The rule needs ところで, word 3, in order to match, but leaves it active; what it switches off is
// いくら and 言った, words 1 and 2. Both texts go to the root of 言った, in slots 7 and 4, and kT5 closes
// the main clause in slot 16.
TEST(IkuraTokorodeTest, ConsumesTheNextWordAndKeepsTokorode) {
  ExpectRuleCases({
      {"いくら言ったところで", ExprIkuraTokorode,
       Sentence("いくら = 7.1 多少 R 1 | 言った 言う 2.1.9.8 说 V1 1; ところで = 10.0 | 無駄 = 6.3 没用 N 1;"
                "だ = 5.0.25.2"),
       {"R(2):s7=kT3", "R(2):s7@=1", "1:active=0", "2:active=0", "R(2):s4=kIkaniHow", "R(2):s4@=2",
        "M(4):s16=kT5"}},
      {"いくら without ところで", ExprIkuraTokorode, Sentence("いくら = 7.1 多少 R 1 | 高い = 3.1.18.2 贵 A 1"), {}},
  });
}

// 以上 has the same code, 14.4, in both rows, so the word before it decides: after the verb 約束した it
// becomes a conjunction text, after the counted noun 三人 it is left alone.
TEST(IjouTest, AfterAVerbOnly) {
  ExpectRuleCases({
      {"(verb) 以上", ExprIjou,
       Sentence("約束した 約束する 2.1.16.8 答应 V1 1; 以上 = 14.4 | 守る = 2.1.5.2 遵守 V1 1"),
       {"P(1):s7=kIjou", "P(1):s7@=2", "P(1):class=z", "2:active=0"}, PhraseLetterT1},
      {"(noun) 以上", ExprIjou, Sentence("三人 = 6.7 三个人 N 1; 以上 = 14.4 | 来た 来る 2.1.15.8 来 V1 1"), {}},
  });
}

TEST(IkkouniTest, TakesItsKeysWithALaterNegation) {
  // The negation is a word of its own, number 3 after 少しも and number 4 when 一向 and に are two
  // words. It is switched off once the rule has matched; 分かる without it gives no match.
  const std::string wakaranai = "分から 分かる 2.1.5.1 懂 V1 1; ない = 5.0.25.2";
  ExpectRuleCases({
      {"少しも…ない", ExprIkkouni, Sentence("少しも = 8.2 一点也 F 1 | " + wakaranai),
       {"1:main=kIkkouni", "1:override=F", "3:active=0"}},
      {"すこしも…ない", ExprIkkouni, Sentence("すこしも = 8.2 一点也 F 1 | " + wakaranai),
       {"1:main=kIkkouni", "1:override=F", "3:active=0"}},
      {"一向 に…ない", ExprIkkouni, Sentence("一向 = 8.6 一点也 F 1; に = 9.1 | " + wakaranai),
       {"1:main=kIkkouni", "1:override=F", "2:active=0", "4:active=0"}},
      {"少しも without a negation", ExprIkkouni, Sentence("少しも = 8.2 一点也 F 1 | 分かる = 2.1.5.2 懂 V1 1"), {}},
  });
}

// With だ behind it, 一方 writes slot 10 of the verb itself, here word 3. With で, or with nothing
// behind it, the text goes to slot 1 of the verb's root. で has だ as its base form, so the base
// form alone does not tell the two apart.
TEST(IppouTest, WritesTheVerbOrItsRoot) {
  ExpectRuleCases({
      {"(verb) 一方だ: slot 10 of the verb", ExprIppou,
       Sentence("物価 = 6.1 物价 N 1; は = 9.2 | 上がる = 2.1.5.2 涨 V1 1; 一方 = 10.0; だ = 5.0.25.2"),
       {"3:s10=kIppouDa", "4:active=0", "5:active=0"}},
      {"(verb) 一方で: slot 1 of the root", ExprIppou,
       Sentence("働く = 2.1.5.2 工作 V1 1; 一方 = 10.0; で だ 5.0.25.7 | 遊ぶ = 2.1.4.2 玩 V1 1"),
       {"R(1):s1=kIppouDe", "R(1):s1@=2", "2:active=0", "3:active=0"}},
      {"(verb) 一方", ExprIppou, Sentence("働く = 2.1.5.2 工作 V1 1; 一方 = 10.0 | 遊ぶ = 2.1.4.2 玩 V1 1"),
       {"R(1):s1=kIppouDe", "R(1):s1@=2", "2:active=0"}},
      {"(noun) 一方", ExprIppou, Sentence("東京 = 6.4 东京 N 1; の = 9.1 | 一方 = 10.0 | 遊ぶ = 2.1.4.2 玩 V1 1"), {}},
  });
}

// Slots 21 and 22 look for the same second half, 他面では, and the first rule to take it switches its
// では off. The order of the slots therefore decides which first half is paired with it.
TEST(IchimenTest, IppouDewaFindsOnlyAnActiveTamenDewa) {
  const std::string tamen = "他面 = 10.0; では = 9.2 | 高い = 3.1.18.2 贵 A 1";
  // また is word 4 here and is switched off too, which leaves 他面 as word 5 and its では as word 6.
  const std::string ippou_tamen = Sentence("一方 = 10.0; では = 9.2 | 便利 = 6.3 方便 N 1 | また = 8.1 又 F 1 | " + tamen);
  ExpectRuleCases({
      {"一面では…他面では", ExprIchimen, Sentence("一面 = 6.1 一面 N 1; では = 9.2 | 便利 = 6.3 方便 N 1 | " + tamen),
       {"1:main=kIchimenD", "4:main=kIchimenE", "2:active=0", "5:active=0"}},
      {"一面では without 他面では", ExprIchimen, Sentence("一面 = 6.1 一面 N 1; では = 9.2 | 高い = 3.1.18.2 贵 A 1"),
       {}},
      {"一方では…また他面では", ExprIppouDewa, ippou_tamen,
       {"1:main=kIchimenD", "5:main=kIchimenE", "2:active=0", "4:active=0", "6:active=0"}},
      {"一方 without では", ExprIppouDewa, Sentence("一方 = 10.0 | 便利 = 6.3 方便 N 1 | " + tamen), {}},
  });
  // Slot 21 takes the 他面では of 一面では; slot 22 then finds it consumed.
  RuleFixture both(Sentence("一方 = 10.0; では = 9.2 | 安い = 3.1.18.2 便宜 A 1 | 一面 = 6.1 一面 N 1; では = 9.2 |"
                            "便利 = 6.3 方便 N 1 | " +
                            tamen));
  // 一面 is word 4 and 他面 is word 7, and they pair up in slot 21. Nothing is listed for 一方 and its
  // では, words 1 and 2, because slot 22 finds no active 他面では left.
  EXPECT_THAT(both.RunSlots(21, 22), UnorderedElementsAreArray({"4:main=kIchimenD", "7:main=kIchimenE", "5:active=0",
                                                                "8:active=0"}));
  // The counterpart: with no 一面では in the sentence, slot 21 changes nothing and slot 22 gets the
  // pair.
  RuleFixture alone(ippou_tamen);
  EXPECT_THAT(alone.RunSlots(21, 22), UnorderedElementsAreArray({"1:main=kIchimenD", "5:main=kIchimenE",
                                                                 "2:active=0", "4:active=0", "6:active=0"}));
}

// The assignment replaces the whole flags field, so bit 14 is the one bit set, and the expected
// 0x0 shows that the rule has cleared it.
void Bit14OnWord4(JcSentence& s) { EditNode(s, 4).flags = 1u << 14; }
void Bit14OnWord4Consumed(JcSentence& s) {
  Bit14OnWord4(s);
  // The rule must take ならば although it is no longer active; the row therefore expects its flags to
  // be cleared but lists no change of active for it.
  SwitchOff(s, 4);
  HeadLetterT<1>(s);
}

// Three rules that start from an adverb and search ahead for their closing word. The form before
// that word counts: そうだ needs the verb 降り and ならば needs する, and a bare noun in that place gives no
// match. をや needs において before it, and a だ behind it is switched off as well.
TEST(LaterKeysTest, ImanimoIyashikumoIwanya) {
  // 約束 and する are words 2 and 3, which puts ならば at word 4, the word that the setup functions edit.
  const std::string yakusoku = "約束 = 6.2 答应 N 1; する = 2.1.16.2 做 V1 1";
  const std::string mamoru = "守れ 守る 2.1.5.6 遵守 V1 1";
  ExpectRuleCases({
      {"今にも…そうだ", ExprImanimo,
       Sentence("今にも = 8.5 眼看 F 1 | 雨 = 6.1 雨 N 1; が = 9.1 | 降り 降る 2.1.5.7 下 V1 1; そうだ = 5.0.26.2"),
       {"1:main=kImanimo", "4:class=z", "5:active=0"}, LetterT<4>},
      {"今にも…そうだ after a noun", ExprImanimo, Sentence("今にも = 8.5 眼看 F 1 | 雨 = 6.1 雨 N 1; そうだ = 5.0.26.2"),
       {}},
      {"いやしくも…のならば", ExprIyashikumo, Sentence("いやしくも = 8.6 | " + yakusoku + "; のならば = 9.3 | " + mamoru),
       {"1:main=kIyashikumo", "H(1):class=z", "4:flags=0x0"}, [](JcSentence& s) {
         // A row takes one setup function, so the lambda joins the two steps; unlike
         // Bit14OnWord4Consumed it leaves word 4 active.
         Bit14OnWord4(s);
         HeadLetterT<1>(s);
       }},
      {"いやしくも…ならば, consumed", ExprIyashikumo, Sentence("いやしくも = 8.6 | " + yakusoku + "; ならば = 9.3 | " + mamoru),
       {"1:main=kIyashikumo", "H(1):class=z", "4:flags=0x0"}, Bit14OnWord4Consumed},
      {"いやしくも…ならば after a noun", ExprIyashikumo,
       Sentence("いやしくも = 8.6 | 約束 = 6.2 答应 N 1; ならば = 9.3 | " + mamoru), {}},
      {"まして…においてをや", ExprIwanya,
       Sentence("まして = 8.6 何况 F 1 | 子供 = 6.1 孩子 N 1; に = 9.1; おいて = 2.1.5.11; をや = 9.4"),
       {"1:main=kIwanya", "3:active=0", "4:active=0", "5:active=0"}},
      {"まして…においてをやだ", ExprIwanya,
       Sentence("まして = 8.6 何况 F 1 | 子供 = 6.1 孩子 N 1; に = 9.1; おいて = 2.1.5.11; をや = 9.4; だ = 5.0.25.2"),
       {"1:main=kIwanya", "3:active=0", "4:active=0", "5:active=0", "6:active=0"}},
      {"まして…をや without において", ExprIwanya, Sentence("まして = 8.6 何况 F 1 | 子供 = 6.1 孩子 N 1; をや = 9.4"), {}},
  });
}

}  // namespace
}  // namespace karavel::rules

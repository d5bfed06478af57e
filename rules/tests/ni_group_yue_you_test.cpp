// The に group's last rows, 故 and よう, each run on small sentences: the fields it changes.
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::ExpectRuleCases;
using testing::Sentence;

// Rows 80 to 83 expect the same text and link in slot 7 of word 1's root. The head's letter tells
// them apart: it turns z where 若い stands directly before 故, while after 雨, or with が between, no
// class line is expected and so the letter must stay t.
TEST(NiGroupYueYouTest, Because) {
  // The leading bar ends the phrase before it, so 中止した opens a second phrase on which the first
  // depends. No row expects its word to be switched off.
  const std::string chuushi = " | 中止した 中止する 2.1.16.8 中止 V1 1";
  // Ends in a separator so that a row can go on with word 2. With が there, 故 and に move to words 3
  // and 4, hence the extra switched-off node of row 82.
  const std::string wakai = "若い = 3.1.18.2 年轻 A 1; ";
  ExpectRuleCases({
      {"80 雨故に: no class letter", ExprGroupNi, Sentence("雨 = 6.1 雨 N 1; 故 = 6.9; に = 9.1" + chuushi),
       {"R(1):s7=kNodakara", "R(1):s7@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"81 雨のゆえに", ExprGroupNi, Sentence("雨 = 6.1 雨 N 1; の = 9.3; ゆえ = 6.9; に = 9.1" + chuushi),
       {"R(1):s7=kNodakara", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"82 若いが故に", ExprGroupNi, Sentence(wakai + "が = 9.1; 故 = 6.9; に = 9.1" + chuushi),
       {"R(1):s7=kNodakara", "R(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"83 若い故に: the head gets z", ExprGroupNi, Sentence(wakai + "故 = 6.9; に = 9.1" + chuushi),
       {"R(1):s7=kNodakara", "R(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"故 without に: nothing", ExprGroupNi, Sentence("雨 = 6.1 雨 N 1; 故 = 6.9" + chuushi), {}},
  });
}

// Rows 84 write to the head of word 1, rows 85 to 87 to its root, and those also turn the head's
// letter to z. The row with 連絡する differs from the first in the form of word 1 alone, which ties
// the rule to the form 連絡し.
TEST(NiGroupYueYouTest, NoWayNeverIfItSeems) {
  const std::string renraku = "連絡し 連絡する 2.1.16.7 联系 V1 1; よう = 6.9; ";
  // Four words, so the negation begins at word 5: ない ends the switched-off run there in row 85,
  // while あり, ませ and ん carry it to 7 in row 86. Both must give the same text, link and letter.
  const std::string iku_youna = "行く = 2.1.5.2 去 V1 1; ような ようだ 5.0.24.2; こと = 6.9; は = 9.2; ";
  ExpectRuleCases({
      {"84 連絡しようがない", ExprGroupNi, Sentence(renraku + "が = 9.1; ない = 3.1.18.2"),
       {"H(1):s8=kG68", "H(1):s8@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"84 連絡しようもない", ExprGroupNi, Sentence(renraku + "も = 9.2; ない = 3.1.18.2"),
       {"H(1):s8=kG68", "H(1):s8@=2", "2:active=0", "3:active=0", "4:active=0"}},
      {"84 a terminal form before よう: nothing", ExprGroupNi,
       Sentence("連絡する = 2.1.16.2 联系 V1 1; よう = 6.9; が = 9.1; ない = 3.1.18.2"), {}},
      {"85 行くようなことはない", ExprGroupNi, Sentence(iku_youna + "ない = 3.1.18.2"),
       {"R(1):s5=kHazuNai", "R(1):s5@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"86 行くようなことはありません", ExprGroupNi,
       Sentence(iku_youna + "あり ある 2.1.6.7; ませ ます 5.0.31.3; ん ぬ 5.0.27.2"),
       {"R(1):s5=kHazuNai", "R(1):s5@=2", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0", "7:active=0"},
       ClassLettersT},
      {"87 降るようなら", ExprGroupNi,
       Sentence("降る = 2.1.5.2 下 V1 1; よう = 6.9; なら だ 5.0.25.6 | 行かない 行く 2.1.5.3 去 V1 1"),
       {"R(1):s7=kT4", "R(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
  });
}

// The word after ように picks the result: 思われる, する, なる and 見える are switched off with it, while before
// 話す, or at the end of the words, ように alone is taken and slot 1 is written. Rows 93 have three
// words, so their node 4 lies past the words, whereas in row 92 node 4 is いる.
TEST(NiGroupYueYouTest, Youni) {
  // Where a bar follows this separator, the split leaves a part made of a space, which Sentence
  // drops, so no empty word shifts the numbering.
  const std::string youni = "ように ようだ 5.0.24.7; ";
  // Two words, which puts ように at word 3 and the verb at word 4; の is switched off with them.
  const std::string kodomo_no = "子供 = 6.1 孩子 N 1; の = 9.3; ";
  const std::string furu = "降る = 2.1.5.2 下 V1 1; ";
  const std::string mieru = "見える = 2.1.1.2 看 V1 1";
  ExpectRuleCases({
      // No link goes with the phrases of slot 15.
      {"88 降るように思われる", ExprGroupNi, Sentence(furu + youni + "思われる = 2.1.1.2 认为 V1 1"),
       {"R(1):s15=kG70", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"89 子供のように思われる", ExprGroupNi, Sentence(kodomo_no + youni + "思われる = 2.1.1.2 认为 V1 1"),
       {"R(1):s15=kG71", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"90 歩くようにする: kept to as far as one can", ExprGroupNi,
       Sentence("歩く = 2.1.5.2 走 V1 1; " + youni + "する = 2.1.16.2"),
       {"H(1):s7=kK2", "H(1):s7@=2", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"91 子供のようにする", ExprGroupNi, Sentence(kodomo_no + youni + "する = 2.1.16.2"),
       {"R(1):s13=kG73", "R(1):s13@=2", "R(1):A=kG52", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"},
       ClassLettersT},
      {"92 使えるようになっている: nothing but the words taken", ExprGroupNi,
       Sentence("使える = 2.1.1.2 能用 V1 1; " + youni + "なって なる 2.1.5.11; いる = 2.1.1.2"),
       {"2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"93 話せるようになる: an ability gained, with 了", ExprGroupNi,
       Sentence("話せる = 2.1.1.2 会说 VP 1; " + youni + "なる = 2.1.5.2"), {"4:C=kChangeLe", "2:active=0", "3:active=0"},
       ClassLettersT},
      {"93 歩くようになる: an act begun", ExprGroupNi, Sentence("歩く = 2.1.5.2 走 V1 1; " + youni + "なる = 2.1.5.2"),
       {"4:s12=kG37", "4:s12@=2", "4:C=kChangeLe", "2:active=0", "3:active=0"}, ClassLettersT},
      {"94 子供のように見える。: the full stop stays", ExprGroupNi, Sentence(kodomo_no + youni + mieru + "; 。 = 1.1 。"),
       {"R(1):s15=kG75", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"95 降るように見える", ExprGroupNi, Sentence(furu + youni + mieru),
       {"R(1):s15=kG75", "H(1):class=z", "2:active=0", "3:active=0"}, ClassLettersT},
      {"96 知るかのように見える", ExprGroupNi,
       Sentence("知る = 2.1.5.2 知道 V1 1; か = 9.4; の = 9.3; " + youni + mieru),
       {"R(1):s15=kG75", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"}, ClassLettersT},
      {"97 聞こえるように話す", ExprGroupNi,
       Sentence("聞こえる = 2.1.1.2 听见 V1 1; " + youni + "| 話す = 2.1.5.2 说 V1 1"),
       {"R(2):s1=kY16", "R(2):s1@=2", "H(1):class=z", "2:active=0"}, ClassLettersT},
      {"97 ように ending the words", ExprGroupNi, Sentence("聞こえる = 2.1.1.2 听见 V1 1; ように ようだ 5.0.24.7"),
       {"R(2):s1=kY16", "R(2):s1@=2", "H(1):class=z", "2:active=0"}, ClassLettersT},
      // The root is ように's: a word i cut from the tree is its own root and gets nothing.
      {"97 the root of ように, not of word i", ExprGroupNi,
       Sentence("聞こえる = 2.1.1.2 听见 V1 1 | " + youni + "話す = 2.1.5.2 说 V1 1"),
       {"R(2):s1=kY16", "R(2):s1@=2", "2:active=0"},
       [](JcSentence& s) { EditWord(s, 1).parent = 0; }},
  });
}

}  // namespace
}  // namespace karavel::rules

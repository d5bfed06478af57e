// The より and を group (slot 167).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::ClassLettersT;
using testing::ExpectRuleCases;
using testing::Sentence;

// Setup for the second わけにはいかない row. Both rows use one sentence, so the difference between their
// lists comes from the pending override alone.
void OverridePending(JcSentence& s) {
  // The same letters as the other rows start with, so that a class=z written by the rule would be
  // seen here as well.
  ClassLettersT(s);
  // The rule is expected to use the override up: slot 7 becomes kOverride+kY6 where the row
  // without it has kKotogaDekinaku, and counter=0 joins the changes. A start value of zero would
  // hide that reset.
  s.pending_override = 1;
}

// Shared by the two rows of pattern 6 so that they cannot drift apart. The words are 行く 1, わけ 2, に
// 3, は 4, いか 5, ない 6. The pattern runs over the phrase break before いか, and words 2 to 6 are all
// switched off, leaving 行く to carry the text.
const char* const kWakeNiWaIkanai =
    "行く = 2.1.5.2 去 V1 1; わけ = 6.9; に = 9.1; は = 9.2 | いか いく 2.1.5.3; ない = 5.0.27.2";

TEST(GroupYoriTest, TakesEachPattern) {
  // Most patterns put their text in a slot of the word before the key and switch the key's words
  // off. Patterns 9, 10, 11 and 13 rewrite a verb's own Chinese instead, and を stays active: in
  // 彼を当てにする, する (word 5) takes kY9 while only 当て and に go. Pattern 11 switches nothing off at all.
  // In pattern 20 the particles after ため are optional, and the words switched off end with the
  // last one present: 2 to 6 with には, 2 to 5 with に, 2 to 4 with neither. 来た must survive in all
  // three, so a fixed count of words would be wrong.
  ExpectRuleCases({
      {"1 行くより仕方がない, by surface", ExprGroupYori,
       Sentence("待つ = 2.1.5.2 等 V1 1; より = 9.1 | 仕方がない = 3.1.18.2"),
       {"P(1):class=z", "P(1):s2=kY1", "P(1):s2@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"1 行くよりしかたがなかった, by base form", ExprGroupYori,
       Sentence("待つ = 2.1.5.2 等 V1 1; より = 9.1 | しかたがなかった しかたがない 3.1.18.8"),
       {"P(1):class=z", "P(1):s2=kY1", "P(1):s2@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"1 仕方がなかった: the kanji spelling only by surface", ExprGroupYori,
       Sentence("待つ = 2.1.5.2 等 V1 1; より = 9.1 | 仕方がなかった 仕方がない 3.1.18.8"), {}, ClassLettersT},
      {"2 待つよりほかに仕方がない", ExprGroupYori,
       Sentence("待つ = 2.1.5.2 等 V1 1; より = 9.1 | ほか = 6.9; に = 9.1 | 仕方がない = 3.1.18.2"),
       {"P(1):class=z", "P(1):s2=kY1", "P(1):s2@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"3 私よりも高い", ExprGroupYori, Sentence("私 = 7.1 我 N 1; より = 9.1; も = 9.2 | 高い = 3.1.18.2 高 A 1"),
       {"R(1):class=z", "R(1):s6=kY2", "R(1):s6@=2", "R(1):A=kY3", "2:active=0", "3:active=0"}, ClassLettersT},
      {"4 男らしい男", ExprGroupYori,
       Sentence("男 = 6.1 男人 N 1; らしい = 5.0.27.2 | 男 = 6.1 男人 N 1; だ = 5.0.25.2"),
       {"R(1):s4=kY4", "R(1):s4@=1", "2:active=0", "3:active=0", "H(2):class=z"}, ClassLettersT},
      {"4 男らしい人: another noun", ExprGroupYori,
       Sentence("男 = 6.1 男人 N 1; らしい = 5.0.27.2 | 人 = 6.1 人 N 1; だ = 5.0.25.2"), {}, ClassLettersT},
      {"5 行くわけではない", ExprGroupYori,
       Sentence("行く = 2.1.5.2 去 V1 1; わけ = 6.9; で = 9.1; は = 9.2 | ない = 3.1.18.2"),
       {"P(2):s13=kY5", "P(2):s13@=5", "H(1):class=z", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      // T2 then Y6 make 不能, the text ことができない writes as one piece, so it prints by that id.
      {"6 行くわけにはいかない", ExprGroupYori, Sentence(kWakeNiWaIkanai),
       {"H(1):s7=kKotogaDekinaku", "H(1):s7@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "6:active=0"},
       ClassLettersT},
      {"6 行くわけにはいかない, an override pending", ExprGroupYori, Sentence(kWakeNiWaIkanai),
       {"H(1):s7=kOverride+kY6", "H(1):s7@=2", "counter=0", "2:active=0", "3:active=0", "4:active=0", "5:active=0",
        "6:active=0"},
       OverridePending},
      {"7 年の割に若い", ExprGroupYori, Sentence("年 = 6.1 年龄 N 1; の = 9.3; 割 = 6.9; に = 9.1 | 若い = 3.1.18.2 年轻 A 1"),
       {"R(1):class=z", "R(1):s6=kY7", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"8 勉強した割に", ExprGroupYori,
       Sentence("働いた 働く 2.1.5.8 工作 V1 1; 割 = 6.9; に = 9.1 | 少ない = 3.1.18.2 少 A 1"),
       {"R(1):s7=kG63", "R(1):s7@=2", "2:active=0", "3:active=0", "H(1):class=z"}, ClassLettersT},
      {"9 原因を明らかにする: を stays", ExprGroupYori,
       Sentence("原因 = 6.1 原因 N 1; を = 9.1 | 明らかに 明らかだ 3.1.21.7 | する = 2.1.16.2 做 V1 1"),
       {"4:main=kY8", "3:active=0"}, ClassLettersT},
      {"10 彼を当てにする", ExprGroupYori,
       Sentence("彼 = 7.1 他 N 1; を = 9.1 | 当て = 6.1; に = 9.1 | する = 2.1.16.2 做 V1 1"),
       {"5:main=kY9", "3:active=0", "4:active=0"}, ClassLettersT},
      {"11 ネットを通じて: nothing consumed", ExprGroupYori,
       Sentence("ネット = 6.1 网络 N 1; を = 9.1 | 通じて 通じる 2.1.1.11 通 V1 1 | 予約した 予約する 2.1.16.8 预订 V1 1"),
       {"3:main=kG12"}, ClassLettersT},
      {"12 年齢を問わず", ExprGroupYori,
       Sentence("年齢 = 6.1 年龄 N 1; を = 9.1 | 問わ 問う 2.1.5.3; ず = 5.0.28.2 | 働く = 2.1.5.2 工作 V1 1"),
       {"P(1):s7=kY10", "P(1):s7@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"13 彼を除いて: only the verb's text", ExprGroupYori,
       Sentence("彼 = 7.1 他 N 1; を = 9.1 | 除いて 除く 2.1.5.11 除 V1 1 | 来た 来る 2.1.17.8 来 V1 1"),
       {"3:main=kG48", "H(3):class=z"}, ClassLettersT},
      {"14 東京をはじめとする都市", ExprGroupYori,
       Sentence("東京 = 6.4 东京 N 1; を = 9.1 | はじめ = 6.1; と = 9.1 | する = 2.1.16.2 | 都市 = 6.1 城市 N 1"),
       {"R(1):s6=kY11", "R(1):s6@=2", "R(1):A=kY12", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"15 東京をはじめとして: と and して too", ExprGroupYori,
       Sentence("東京 = 6.4 东京 N 1; を = 9.1 | はじめ = 6.1; と = 9.1 | して する 2.1.16.11 | 都市 = 6.1 城市 N 1"),
       {"R(1):s6=kY11", "R(1):s6@=2", "R(1):A=kY12", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"15 東京をはじめ大阪", ExprGroupYori,
       Sentence("東京 = 6.4 东京 N 1; を = 9.1 | はじめ = 6.1 | 大阪 = 6.4 大阪 N 1"),
       {"R(1):s6=kY11", "R(1):s6@=2", "R(1):A=kY12", "2:active=0", "3:active=0"}, ClassLettersT},
      {"15 テニスを始めました: the verb, with its ending", ExprGroupYori,
       Sentence("テニス = 6.1 网球 N 1; を = 9.1 | 始め 始める 2.1.1.7 开始 V 1; ました ます 14.7.31.5"), {},
       ClassLettersT},
      {"15 授業を始めて: the verb, with its て", ExprGroupYori,
       Sentence("授業 = 6.2 课 N 1; を = 9.1 | 始め 始める 2.1.1.7 开始 V 1; て = 9.1 | 休む = 2.1.5.2 休息 V1 1"), {},
       ClassLettersT},
      {"16 問題をめぐって", ExprGroupYori,
       Sentence("問題 = 6.1 问题 N 1; を = 9.1 | めぐって めぐる 2.1.5.11 | 争う = 2.1.5.2 争 V1 1"),
       {"R(1):s13=kY13", "R(1):s13@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"17 実力をもってすれば", ExprGroupYori,
       Sentence("実力 = 6.1 实力 N 1; を = 9.1 | もって もつ 2.1.5.11; すれば する 2.1.16.6 | 勝てる = 2.1.1.2 赢 V1 1"),
       {"R(1):s6=kY14", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0", "H(4):class=z"}, ClassLettersT},
      {"18 書面をもって", ExprGroupYori,
       Sentence("書面 = 6.1 书面 N 1; を = 9.1 | もって もつ 2.1.5.11 | 知らせる = 2.1.1.2 通知 V1 1"),
       {"R(1):s6=kY11", "R(1):s6@=2", "2:active=0", "3:active=0"}, ClassLettersT},
      {"十周年を記念して", ExprGroupYori,
       Sentence("十周年 = 6.1 十周年 N 1; を = 9.1 | 記念 = 6.1 纪念 N 1; して する 2.1.16.11 | 行う = 2.1.12.2 举行 V1 1"),
       {"R(1):s6=kKinenShite", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"19 事実をもとにする", ExprGroupYori,
       Sentence("事実 = 6.1 事实 N 1; を = 9.1 | もと = 6.1; に = 9.1 | する = 2.1.16.2"),
       {"R(1):s6=kY11", "R(1):s6@=2", "R(1):A=kY15", "2:active=0", "3:active=0", "4:active=0", "5:active=0"},
       ClassLettersT},
      {"20 見んがためには", ExprGroupYori,
       Sentence("見 見る 2.1.1.3 看 V1 1; ん = 5.0.29.2; が = 9.1; ため = 6.9; に = 9.1; は = 9.2 | 来た 来る 2.1.17.8 来 V1 1"),
       {"R(1):s6=kY16", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "6:active=0",
        "H(1):class=z"},
       ClassLettersT},
      {"20 見んがため alone: the next word stays", ExprGroupYori,
       Sentence("見 見る 2.1.1.3 看 V1 1; ん = 5.0.29.2; が = 9.1; ため = 6.9 | 来た 来る 2.1.17.8 来 V1 1"),
       {"R(1):s6=kY16", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0", "H(1):class=z"}, ClassLettersT},
      {"20 見んがために来た: に, and the verb after it stays", ExprGroupYori,
       Sentence("見 見る 2.1.1.3 看 V1 1; ん = 5.0.29.2; が = 9.1; ため = 6.9; に = 9.1 | 来た 来る 2.1.17.8 来 V1 1"),
       {"R(1):s6=kY16", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0", "5:active=0", "H(1):class=z"},
       ClassLettersT},
      {"21 行かんとする", ExprGroupYori,
       Sentence("行か 行く 2.1.5.3 去 V1 1; ん = 5.0.29.2; と = 9.1 | する = 2.1.16.2"),
       {"R(1):s6=kY17", "R(1):s6@=2", "2:active=0", "3:active=0", "4:active=0"}, ClassLettersT},
      {"22 泣かんばかりだ", ExprGroupYori,
       Sentence("泣か 泣く 2.1.5.3 哭 V1 1; ん = 5.0.29.2 | ばかりだ = 5.0.25.2"),
       {"R(1):s6=kY18", "R(1):s6@=2", "2:active=0", "3:active=0"}, ClassLettersT},
  });
}

}  // namespace
}  // namespace karavel::rules

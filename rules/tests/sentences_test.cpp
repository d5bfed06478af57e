// Whole sentences through the transfer with the expression rules installed, from builder
// descriptions shaped as the parser writes them. The words are those a complete dictionary would
// give: these rows test the rules and phases, not the demo dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/rules/expressions.h"
#include "karavel/transfer/testing/phase_support.h"

namespace karavel::rules {
namespace {

std::string Translate(const std::string& description) {
  transfer::testing::ScopedPhases phases;
  phases.Set(&transfer::TransferPhases::expressions, RunExpressionRules);
  return transfer::testing::TransferToChinese(description);
}

struct Row {
  const char* japanese;
  const char* description;
  const char* chinese;
};

void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    const std::string chinese = Translate(r.description);
    EXPECT_EQ(chinese, r.chinese) << r.japanese << " gave " << chinese;
  }
}

TEST(SentencesTest, TokoroTotanTomoni) {
  ExpectRows({
      {"今出かけるところです。", R"(* 1D <係:無格><体言><時間><文頭>
  今 = 6.10 现在 t 3 11642
* 2D <係:連体><用言:弱><ID:（動詞連体）>
  出かける = 2.2.1.2 出门 V 110
* -1D <係:文末><句点><体言><形式名詞><文末><用言:強:判>
  ところ = 6.8 地方 N
  です だ 4.0.25.24 是 V0
  。 = 1.1 。 W
E
)", "现在正要出门。"},
      {"家に着いたとたん、電話が鳴った。", R"(* 1D <係:ニ格><ニ><体言><文頭><NI99>
  家 = 6.1 家 N 1 14400
  に = 9.1 & E
* 2D <係:連体><用言:弱><ID:（動詞連体）>
  着いた 着く 2.2.2.8 到 V 110
* 4D <係:未格><体言><読点><形式名詞>
  とたん = 6.8 刚一 N
  、 = 1.2 ， W
* 4D <係:ガ格><ガ><体言><GA1>
  電話 = 6.2 电话 N - 14600
  が = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:動>
  鳴った 鳴る 2.2.10.8 响 V 110
  。 = 1.1 。 W
E
)", "刚一到家，电话就响了。"},
      {"家族とともに旅行します。", R"(* 1D <係:連用><体言><文頭>
  家族 = 6.1 家人 N - 12100
  と = 9.1 和 E
  ともに = 8.1 一起 F
* -1D <係:文末><句点><文末><用言:強:動>
  旅行し 旅行する 2.1.16.7 旅行 V 133
  ます = 14.7.31.2 & G
  。 = 1.1 。 W
E
)", "和家人一起旅行。"},
  });
}

TEST(SentencesTest, NaradewaNakutemo) {
  ExpectRows({
      {"これは日本ならではの料理です。", R"(* 2D <係:未格><ハ><体言><提題><文頭><WA1>
  これ = 7.1 这 R
  は = 9.2 & E
* 2D <係:連体><体言><地名><用言:弱><ID:形判連体>
  日本 = 6.4 日本 C 1 12590
  ならでは = 9.2 独有 E
  の だ 4.0.25.5 是 V0
* -1D <係:文末><句点><体言><提題受:10><文末><用言:強:判>
  料理 = 6.1 菜 N - 14310
  です だ 4.0.25.24 是 V0
  。 = 1.1 。 W
E
)", "这是只有日本才有的菜。"},
      {"明日は来なくてもいいです。", R"(* 2D <係:未格><ハ><体言><時間><提題><文頭><WA1>
  明日 = 6.10 明天 t 3 11630
  は = 9.2 & E
* 2D <係:連用><用言:弱><～ない>
  来 来る 2.2.15.3 来 V 110
  なくて ない 14.5.18.11 不 G
  も = 9.2 也 E
* -1D <係:文末><句点><提題受:10><文末><用言:強:形>
  いい = 3.0.20.2 好 A
  です だ 4.0.25.24 是 V0
  。 = 1.1 。 W
E
)", "明天不用来。"},
  });
}

// これまでに: the whole phrase says "until now" before the count.
TEST(SentencesTest, NiGroup) {
  ExpectRows({
      {"これまでに三回行きました。", R"(* 2D <係:マデ格><体言><文頭><MADE1>
  これ = 7.1 这 R
  まで = 9.1 & E
  に = 9.1 & E
* 2D <係:無格><体言><数量>
  三 = 6.7 三 U
  回 = 14.3 次 S
* -1D <係:文末><句点><文末><用言:強:動>
  行き 行く 2.2.5.7 去 V 110
  ました ます 14.7.31.5 & G
  。 = 1.1 。 W
E
)", "迄今为止去了三次。"},
      // NやNなど: 、 between the nouns, 等 after the last.
      {"本や雑誌などを買いました。", R"(* 1P <係:体言NONE><体言><文頭>
  本 = 6.1 书 N 1 13160
  や = 9.1 & E
* 2D <係:ヲ格><ヲ><体言><WO1>
  雑誌 = 6.1 杂志 N 1 13160
  など = 9.2 & E
  を = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:動>
  買い 買う 2.1.12.7 买 V 133
  ました ます 14.7.31.5 & G
  。 = 1.1 。 W
E
)", "买了书、杂志等。"},
      // …もなければ…もない: the second half on the second noun.
      {"金もなければ暇もない。", R"(* 1D <係:未格><体言><文頭><WA2>
  金 = 6.1 钱 N 1 13000
  も = 9.2 & E
* 3D <係:連用><用言:弱>
  なければ ない 3.0.18.6 没有 A
* 3D <係:未格><体言><WA2>
  暇 = 6.1 时间 N 1 13000
  も = 9.2 & E
* -1D <係:文末><句点><文末><用言:強:形>
  ない = 3.0.18.2 没有 A
  。 = 1.1 。 W
E
)", "既没有钱也没有时间。"},
      // ものの: 但是 on the phrase after it.
      {"高いものの、おいしい。", R"(* 1D <係:連用><用言:弱>
  高い = 3.0.18.2 贵 A
  もの = 6.9 东西 N
  の = 9.3 & E
  、 = 1.2 ， W
* -1D <係:文末><句点><文末><用言:強:形>
  おいしい = 3.0.18.2 好吃 A
  。 = 1.1 。 W
E
)", "固然贵，但是很好吃。"},
      // や否や: 就 on the phrase it governs.
      {"家に着くや否や雨が降り出した。", R"(* 1D <係:ニ格><ニ><体言><文頭><NI99>
  家 = 6.1 家 N 1 14400
  に = 9.1 & E
* 3D <係:連用><用言:弱>
  着く = 2.2.2.2 到 V 110
  や = 9.3 & E
  否や = 9.3 & E
* 3D <係:ガ格><ガ><体言><GA1>
  雨 = 6.1 雨 N - 14600
  が = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:動>
  降り出した 降り出す 2.2.5.8 下起来 V 110
  。 = 1.1 。 W
E
)", "刚一到家雨就下起来了。"},
  });
}

TEST(SentencesTest, SugiruTatoe) {
  ExpectRows({
      {"この部屋は狭すぎる。", R"(* 1D <係:連体><文頭>
  この = 7.2 这个 R
* 2D <係:未格><ハ><体言><提題><WA1>
  部屋 = 6.1 房间 N 1 14400
  は = 9.2 & E
* -1D <係:文末><句点><提題受:10><文末><用言:強:形>
  狭 狭い 3.0.18.1 小 A
  すぎる = 14.7.1.2 太 G
  。 = 1.1 。 W
E
)", "这个房间太小了。"},
      {"たとえ高くても買います。", R"(* 1D <係:連用><副詞><文頭>
  たとえ = 8.6 即使 F
* 2D <係:連用><用言:弱>
  高く 高い 3.0.18.6 贵 A
  ても = 9.3 也 E
* -1D <係:文末><句点><文末><用言:強:動>
  買い 買う 2.1.12.7 买 V 133
  ます = 14.7.31.2 & G
  。 = 1.1 。 W
E
)", "即使贵也买。"},
  });
}

// ということだ: the hearsay text before the whole sentence. (With 彼は the topic is raised before
// the root and its slots, giving 他听说不来.)
TEST(SentencesTest, ToIu) {
  ExpectRows({
      {"彼が来ないということだ。", R"(* 1D <係:ガ格><ガ><体言><文頭><GA1>
  彼 = 7.1 他 R 1 12000
  が = 9.1 & E
* 2D <係:連体><用言:弱>
  来 来る 2.1.15.3 来 V 110
  ない = 14.5.18.2 不 G
  と = 9.3 & E
  いう = 2.1.9.2 说 V 110
* -1D <係:文末><句点><体言><形式名詞><文末><用言:強:判>
  こと = 6.8 事情 N
  だ = 4.0.25.2 是 V0
  。 = 1.1 。 W
E
)", "听说他不来。"},
  });
}

// よりしかたがない, を通じて and めったに…ない.
TEST(SentencesTest, YoriWoMettani) {
  ExpectRows({
      {"バスを待つよりしかたがない。", R"(* 1D <係:ヲ格><ヲ><体言><文頭><WO1>
  バス = 6.1 公共汽车 N 1 13000
  を = 9.1 & E
* 2D <係:連用><用言:弱>
  待つ = 2.1.5.2 等 V 110
  より = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:形>
  しかたがない = 3.0.18.2 没办法 A
  。 = 1.1 。 W
E
)", "只好等公共汽车。"},
      {"インターネットを通じて予約しました。", R"(* 1D <係:ヲ格><ヲ><体言><文頭><WO1>
  インターネット = 6.1 网络 N 1 13100
  を = 9.1 & E
* 2D <係:連用><用言:弱>
  通じて 通じる 2.1.1.11 通过 V 100
* -1D <係:文末><句点><文末><用言:強:動>
  予約し 予約する 2.1.16.7 预订 V 110
  ました ます 14.7.31.5 & G
  。 = 1.1 。 W
E
)", "通过网络预订了。"},
      {"彼はめったに怒らない。", R"(* 2D <係:未格><ハ><体言><提題><文頭><WA1>
  彼 = 7.1 他 R 1 12000
  は = 9.2 & E
* 2D <係:連用><用言:弱>
  めった めっただ 3.0.21.1 很少 A
  に = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:動>
  怒ら 怒る 2.1.10.1 生气 V 110
  ない = 14.5.18.2 不 G
  。 = 1.1 。 W
E
)", "他很少生气。"},
  });
}

// Rows that once ran but said the wrong thing, each parsed as the parser gives the sentence once the
// analyser divides it right (いかん one word).
TEST(SentencesTest, WhateverTheCase) {
  ExpectRows({
      {"年齢のいかんを問わず参加できます。", R"(* 1D <係:ノ格><ノ><体言><文頭><NO1>
  年齢 = 6.1 年龄 N 1 11620
  の = 9.1 的 E
* 2D <係:ヲ格><ヲ><体言><WO1>
  いかん = 6.1 如何 N 1 14000
  を = 9.1 & E
* 3D <係:連用><用言:弱>
  問わ 問う 2.1.13.3 问 V 110
  ず ぬ 5.0.27.4 不 G
* -1D <係:文末><句点><文末><用言:強:動>
  参加 = 6.2 参加 N 1 13000
  でき できる 2.2.1.7 能 VP 110
  ます = 14.7.31.2 & G
  。 = 1.1 。 W
E
)", "不论年龄如何都能参加。"},
      {"雨が降ろうが雪が降ろうが行きます。", R"(* 1D <係:連用><用言:弱><文頭>
  雨が降ろう 雨が降る 2.2.10.4 下雨 V 110
  が = 9.3 但是 E
* 2D <係:連用><用言:弱>
  雪が降ろう 雪が降る 2.2.10.4 下雪 V 110
  が = 9.3 但是 E
* -1D <係:文末><句点><文末><用言:強:動>
  行き 行く 2.2.3.7 去 V 110
  ます = 14.7.31.2 & G
  。 = 1.1 。 W
E
)", "不管下雨还是下雪都去。"},
      {"弟が行こうが妹が行こうが構わない。", R"(* 1D <係:ガ格><ガ><体言><文頭><GA1>
  弟 = 6.1 弟弟 N 1 12100
  が = 9.1 & E
* 3D <係:連用><用言:弱>
  行こう 行く 2.2.3.4 去 V 110
  が = 9.3 但是 E
* 3D <係:ガ格><ガ><体言><GA1>
  妹 = 6.1 妹妹 N 1 12100
  が = 9.1 & E
* 4D <係:連用><用言:弱>
  行こう 行く 2.2.3.4 去 V 110
  が = 9.3 但是 E
* -1D <係:文末><句点><文末><用言:強:動>
  構わ 構う 2.1.12.3 介意 V 110
  ない = 14.5.18.2 不 G
  。 = 1.1 。 W
E
)", "不管弟弟去还是妹妹去都不介意。"},
  });
}

// ということになった says the matter was settled, in the past; only ということになる says what
// something amounts to (等于).
TEST(SentencesTest, ToiuKotoniNatta) {
  ExpectRows({
      {"来週出張するということになった。", R"(* 2D <係:無格><体言><時間><文頭>
  来週 = 6.10 下个星期 t 3 11631
* 2D <係:連体><用言:弱>
  出張 = 6.2 出差 N 1 13000
  する = 2.1.16.2 做 V 110
  と = 9.1 和 E
  いう = 2.1.12.2 说 V 110
* 3D <係:ニ格><ニ><体言><NI99>
  こと = 6.8 事情 N
  に = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:動>
  なった なる 2.2.10.8 成为 V 110
  。 = 1.1 。 W
E
)", "下个星期已决定出差。"},
  });
}

// Nのほうがいい chooses N: it stays the subject of いい (火车比较好), not the object of 最好.
TEST(SentencesTest, NounHouGaIi) {
  ExpectRows({
      {"電車のほうがいいです。", R"(* 1D <係:ノ格><ノ><体言><文頭><NO1>
  電車 = 6.1 火车 N 1 13420
  の = 9.1 的 E
* 2D <係:ガ格><ガ><体言><GA1>
  ほう = 6.8 方面 N
  が = 9.1 & E
* -1D <係:文末><句点><文末><用言:強:形>
  いい = 3.0.20.2 好 A
  です だ 4.0.25.24 是 V0
  。 = 1.1 。 W
E
)", "火车比较好。"},
  });
}

// A reason clause tells why, not how: the 能 of a potential verb stays with it (没能去), where before
// a means it leads (能用卡付).
TEST(SentencesTest, PotentialAfterAReason) {
  ExpectRows({
      {"忙しいものだから行けなかった。", R"(* 1D <係:連体><用言:弱><文頭>
  忙しい = 3.0.19.2 忙 A
* 2D <係:連用><体言><形式名詞><用言:弱>
  もの = 6.8 东西 N - 14000
  だ = 4.0.25.2 是 V0
  から = 9.3 因为 E
* -1D <係:文末><句点><文末><用言:強:動>
  行け 行ける 2.2.1.3 能去 VP 110
  なかった ない 14.5.18.7 不 G
  。 = 1.1 。 W
E
)", "因为忙没能去。"},
  });
}

// たら before a request tells when to do it: 了 after its verb, and 请 stays with the request.
TEST(SentencesTest, TaraBeforeARequest) {
  ExpectRows({
      {"駅に着いたら降りてください。", R"(* 1D <係:ニ格><ニ><体言><文頭><NI99>
  駅 = 6.1 车站 N 1 14700
  に = 9.1 & E
* 2D <係:連用><用言:弱>
  着いたら 着く 2.2.2.10 到 V 110
* -1D <係:文末><句点><文末><用言:強:動>
  降りて 降りる 2.2.1.11 下车 V 110
  ください くださる 2.1.11.5 给 V
  。 = 1.1 。 W
E
)", "到了车站请下车。"},
  });
}

}  // namespace
}  // namespace karavel::rules

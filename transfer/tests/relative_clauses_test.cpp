// Relative clauses through the analyser, our parser and the whole transfer: the noun a clause
// describes and what the clause's verb says of it, and の standing for a noun after an adjective.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class RelativeClauses : public karavel::morvandel::testing::SentenceTable {};

// The noun a clause describes is the argument the clause leaves out, and it chooses the verb's sense
// as an object or a subject would: a verb-object verb keeps only its verb before the thing it was
// done to. A place described keeps the whole verb, and so does the verb with an object of its own.
TEST_F(RelativeClauses, TheDescribedNounChoosesTheSense) {
  const Row rows[] = {
      {"注文したビールが来ました。", "点的啤酒来了。"},
      {"昨日洗濯したシャツを着ます。", "穿昨天洗的衬衫。"},
      {"遅れた飛行機は何時に着きますか。", "晚点的飞机几点到？"},
      {"散歩した公園はきれいでした。", "散步的公园很漂亮。"},
      {"コーヒーを注文しました。", "点了咖啡。"},
      {"バスを運転したことがありますか。", "开过公共汽车吗？"},
      {"父が運転する車に乗りました。", "坐了父亲开的车。 | 坐了父亲开的汽车。 | 坐了爸爸开的车。"},
      {"注文をお願いします。", "请点菜。"},
  };
  ExpectEach(rows);
}

// A favour received that describes a noun names the giver as the one who did it for the speaker,
// with no 让; a verb that reaches someone names the speaker there. A favour wished for keeps 让.
TEST_F(RelativeClauses, AFavourReceivedNamesTheGiver) {
  const Row rows[] = {
      {"友達に紹介してもらった店に行きました。", "去了朋友给我介绍的店。"},
      {"母に作ってもらった弁当を食べました。", "吃了母亲给我做的盒饭。 | 吃了妈妈给我做的盒饭。"},
      {"姉に教えてもらった店は安いです。", "姐姐告诉我的店很便宜。"},
      {"友達に手伝ってもらいたいです。", "想让朋友帮忙。"},
  };
  ExpectEach(rows);
}

// A passive clause with its agent named says what the agent did to the noun it describes, with no
// 被; one that keeps an object of its own or tells a harm done keeps 被, and so does a main clause.
TEST_F(RelativeClauses, APassiveWithItsAgentSaysWhatTheAgentDid) {
  const Row rows[] = {
      {"友達に勧められた店に行きました。", "去了朋友推荐的店。"},
      {"母に勧められた本を読んでいます。", "在看母亲推荐的书。 | 在看妈妈推荐的书。"},
      {"友達に紹介された人と会いました。", "跟朋友介绍的人见面了。 | 和朋友介绍的人见面了。"},
      {"弟に壊されたカメラを直しました。", "修理了弟弟弄坏的相机。 | 修好了弟弟弄坏的相机。"},
      {"先生に叱られた学生が泣いていました。", "被老师批评的学生在哭。 | 被老师骂的学生在哭。"},
      {"泥棒に盗まれた自転車が見つかりました。", "被小偷偷的自行车找到了。"},
      {"友達に財布を盗まれた人がいます。", "有钱包被朋友偷的人。 | 有被朋友偷了钱包的人。"},
      {"先生に叱られました。", "被老师批评了。 | 被老师骂了。"},
  };
  ExpectEach(rows);
}

// A clause may stand before the noun's own adjectives or adnominals (小さな, 大きな): it still describes
// the noun, before them and with 的 and no 了 nor the 在 of ている, and the adjective stays one word.
TEST_F(RelativeClauses, AClauseBeforeTheNounsOwnQualities) {
  const Row rows[] = {
      {"先週買った新しいかばんを使っています。", "在用上个星期买的新包。 | 在用上周买的新包。"},
      {"昨日見た古い映画はおもしろかったです。", "昨天看的老电影很有意思。 | 昨天看的旧电影很有意思。"},
      {"友達が住んでいる小さな町に行きました。", "去了朋友住的小城市。 | 去了朋友住的小镇。"},
      {"駅の前にある大きなホテルに泊まります。", "住在车站前面的大酒店。"},
      {"兄が働いている大きな会社はここです。", "哥哥工作的大公司在这里。"},
      {"海が見える静かなホテルがいいです。", "看得见海的安静的酒店好。 | 能看到海的安静的酒店好。"},
      {"昨日食べた安くておいしいラーメンの店はどこですか。", "昨天吃的便宜又好吃的拉面的店在哪里？ | 昨天吃的又便宜又好吃的拉面的店在哪里？"},
  };
  ExpectEach(rows);
}

// 色々な, いろいろな and 色んな say how many kinds with 各种 right before the noun, with no 的.
TEST_F(RelativeClauses, KindsBeforeANoun) {
  const Row rows[] = {
      {"色々な国に行きました。", "去了各种国家。"},
      {"いろんな人と話しました。", "跟各种人聊了天。 | 和各种人聊了天。"},
      {"色々な国の料理が食べられます。", "能吃各种国家的菜。 | 能吃到各种国家的菜。"},
  };
  ExpectEach(rows);
}

// ていた in a clause of a time long gone (昔, 以前, ころ) tells an experience with 过, as a main clause
// does; a state going on or one of yesterday takes nothing.
TEST_F(RelativeClauses, ATimeLongGoneIsAnExperience) {
  const Row rows[] = {
      {"昔住んでいた町に行きました。", "去了以前住过的城市。"},
      {"以前働いていた会社はここです。", "以前工作过的公司在这里。"},
      {"駅で待っている人は誰ですか。", "在车站等的人是谁？"},
      {"昨日読んでいた本はどこですか。", "昨天看的书在哪里？"},
  };
  ExpectEach(rows);
}

// の after an adjective is a noun, the thing the adjective describes (大的), before が, は or を
// alike; it is never the copula, which cannot follow an adjective (was 很大好). The の of a noun
// before a noun is still the possessor's or the kind's.
TEST_F(RelativeClauses, NoAfterAnAdjectiveStandsForAThing) {
  const Row rows[] = {
      {"大きいのがいい。", "大的好。"},
      {"新しいのがいいです。", "新的好。"},
      {"小さいのはありますか。", "有小的吗？"},
      {"赤いのをください。", "请给我红的。 | 请给我红色的。"},
      {"友達の本はどこですか。", "朋友的书在哪里？"},
  };
  ExpectEach(rows);
}

// A noun whose Chinese ends in 的 already (別: 别的) takes no second 的 before the noun it describes:
// a doubled 的 is never Chinese.
TEST_F(RelativeClauses, NoSecondDeAfterAWordWithIt) {
  const Row rows[] = {
      {"別の道を通りました。", "经过了别的路。 | 走了别的路。"},
      {"別の色はありますか。", "有别的颜色吗？"},
  };
  ExpectEach(rows);
}

// A person who likes the thing a clause describes is the one who likes, before 喜欢; a thing liked
// by the person described stays the object (喜欢日本菜的人).
TEST_F(RelativeClauses, APersonWhoLikesTheDescribedThing) {
  const Row rows[] = {
      {"兄が好きな料理はカレーです。", "哥哥喜欢的菜是咖喱。"},
      {"私が好きな店は駅の近くにあります。", "我喜欢的店在车站附近。"},
      {"日本料理が好きな人は多いです。", "喜欢日本菜的人很多。"},
      {"子供が好きな先生です。", "是喜欢孩子的老师。"},
  };
  ExpectEach(rows);
}

// ばかり after a past verb says the act is just done: 刚 before the verb, and no 了 after it.
TEST_F(RelativeClauses, JustDoneWithBakari) {
  const Row rows[] = {
      {"先週買ったばかりの靴が壊れました。", "上个星期刚买的鞋坏了。"},
      {"昨日買ったばかりのカメラです。", "是昨天刚买的相机。"},
      {"日本に着いたばかりです。", "刚到日本。"},
  };
  ExpectEach(rows);
}

// A shop or a building that できた describes has newly opened, with its own qualities between too,
// and the place where it opened stands before the verb with no 在; できる of what one can do keeps 能.
TEST_F(RelativeClauses, AShopThatHasOpened) {
  const Row rows[] = {
      {"駅の近くに新しくできたカフェは静かです。", "车站附近新开的咖啡馆很安静。"},
      {"近くにできたスーパーは安いです。", "附近新开的超市很便宜。"},
      {"近くに最近できた大きなスーパーは便利です。", "附近最近新开的大超市很方便。"},
      {"駅の近くにできた小さなパン屋はおいしいです。", "车站附近新开的小面包店很好吃。"},
      {"このレストランは予約できますか。", "这家餐厅能预订吗？"},
      {"この店は両替ができますか。", "这家店能换钱吗？"},
  };
  ExpectEach(rows);
}

// Two nouns each described by a clause and joined by と are a list: each keeps its clause whole,
// with its own place (在日本吃的拉面和在中国吃的拉面, never 在在日本).
TEST_F(RelativeClauses, TwoDescribedNounsJoinedByTo) {
  const Row rows[] = {
      {"京都で撮った写真と大阪で撮った写真を見せてください。", "请给我看在京都拍的照片和在大阪拍的照片。"},
      {"駅で買ったパンと家で作ったスープを食べました。", "吃了在车站买的面包和在家做的汤。"},
      {"辛いカレーと甘いケーキを食べました。", "吃了辣的咖喱和甜的蛋糕。"},
      {"昨日行った店と今日行った店は同じです。", "昨天去的店和今天去的店一样。"},
  };
  ExpectEach(rows);
}

// A thing left somewhere that a clause describes is left at the place after the verb, with 在 and
// no 了 (忘在公共汽车上的伞); a place word of its own (中) says where with no second 上.
TEST_F(RelativeClauses, AThingLeftSomewhere) {
  const Row rows[] = {
      {"バスの中に忘れた傘はどこですか。", "忘在公共汽车上的伞在哪里？"},
      {"電車に忘れたかばんが見つかりました。", "忘在火车上的包找到了。 | 忘在电车上的包找到了。"},
      {"バスの中に傘を忘れました。", "伞忘在公共汽车上了。"},
  };
  ExpectEach(rows);
}

// A clause before とおり is what one follows: 按照 before it and 的 after it, with no 了 and no 被 of
// a passive (医者に言われたとおり: 按照医生说的); とおりにする says 做 after it.
TEST_F(RelativeClauses, WhatAClauseSaysIsFollowed) {
  const Row rows[] = {
      {"医者に言われたとおり、薬を飲みました。", "按照医生说的，吃了药。"},
      {"先生が言ったとおりにしてください。", "请按照老师说的做。"},
      {"友達に言われたとおりに駅で待ちました。", "按照朋友说的在车站等了。"},
      {"地図の通りに行きました。", "按照地图去了。"},
  };
  ExpectEach(rows);
}

// 前から with no noun before it says the wish or the state has lasted since long before: 一直, before
// the 想 of a wish (一直想去的岛).
TEST_F(RelativeClauses, AWishHeldSinceLongBefore) {
  const Row rows[] = {
      {"前から行きたかった島に行きます。", "去一直想去的岛。"},
      {"前から欲しかったかばんを買いました。", "买了一直想要的包。"},
      {"前から知っています。", "一直知道。"},
  };
  ExpectEach(rows);
}

// A thing that ある describes at a place is named by the place alone before 的 (桌子上的书), so a
// place of the sentence's own verb says 在 once; a person there with いる keeps 在 (在车站的人).
TEST_F(RelativeClauses, AThingWhereItIs) {
  const Row rows[] = {
      {"駅の近くにある本屋で地図を買いました。", "在车站附近的书店买了地图。"},
      {"机の上にある本を取ってください。", "请拿桌子上的书。"},
      {"部屋にある冷蔵庫は使えますか。", "房间的冰箱能用吗？ | 房间里的冰箱能用吗？"},
      {"駅にいる人に聞きました。", "问了在车站的人。"},
      {"本は机の上にあります。", "书在桌子上。"},
  };
  ExpectEach(rows);
}

// A favour done for the speaker that describes a noun names the speaker once: after a verb of
// handing over that ends in 给 (借给我的书), or inside a verb's frame (带我参观), with no 给我 before it.
TEST_F(RelativeClauses, AFavourDoneNamesTheSpeakerOnce) {
  const Row rows[] = {
      {"友達が貸してくれた本をまだ読んでいません。", "还没看朋友借给我的书。 | 朋友借给我的书还没看。"},
      {"ガイドさんが案内してくれたお寺は静かでした。", "导游带我参观的寺庙很安静。"},
      {"母が作ってくれた料理はおいしかったです。", "母亲给我做的菜很好吃。 | 妈妈给我做的菜很好吃。"},
      {"ガイドさんが案内してくれました。", "导游给我带路了。"},
  };
  ExpectEach(rows);
}

// 会う that describes a person, or the の of a cleft, has the one met there: 见 with no 面 (明天见的人,
// 昨天见的是…); an animal is come across (遇到的狗). A clause with と names whom one met and keeps 见面,
// and so does a place described (第一次见面的地方).
TEST_F(RelativeClauses, TheOneMetIsTheNounDescribed) {
  const Row rows[] = {
      {"明日会う人は誰ですか。", "明天见的人是谁？ | 明天要见的人是谁？"},
      {"昨日会ったのは田中さんのお兄さんです。", "昨天见的是田中先生的哥哥。 | 昨天见到的是田中先生的哥哥。"},
      {"毎朝公園で会う犬はとてもかわいいです。", "每天早上在公园遇到的狗非常可爱。 | 每天早上在公园见到的狗非常可爱。"},
      {"友達と会った店はどこですか。", "跟朋友见面的店在哪里？ | 和朋友见面的店在哪里？"},
      {"初めて会った場所を覚えていますか。", "记得第一次见面的地方吗？"},
  };
  ExpectEach(rows);
}

// の before a quality that describes a noun marks the quality's own subject when it is an attribute
// of the noun (the body, weather, taste, price) or what there is none, much or little of, or what is
// good: said as with が (个子高的人, never 个子的高的人). An owner keeps 的 (我的新鞋, 日本的旧寺庙).
TEST_F(RelativeClauses, TheSubjectOfAQualityMarkedWithNo) {
  const Row rows[] = {
      {"背の高い人が来ました。", "个子高的人来了。"},
      {"人の少ない場所に行きたい。", "想去人少的地方。"},
      {"事故のない町です。", "是没有事故的城市。 | 没有事故的城市。"},
      {"値段の安い店を教えてください。", "请告诉我价格便宜的店。 | 请告诉我便宜的店。"},
      {"眺めのいい部屋をお願いします。", "请给我景色好的房间。 | 请给我一个景色好的房间。"},
      {"友達の多い人です。", "是朋友多的人。 | 朋友多的人。"},
      {"私の新しい靴です。", "是我的新鞋。 | 我的新鞋。"},
      {"私の好きな料理は寿司です。", "我喜欢的菜是寿司。"},
  };
  ExpectEach(rows);
}

// A time with に or a place with で right before a plain quality of the object (新しい服) is the act's,
// said before its verb; a quality of standing holds at its place, and a quality that takes its
// に phrase (駅に近い) keeps it.
TEST_F(RelativeClauses, ATimeOrAPlaceBeforeAQualityOfTheObjectIsTheActs) {
  const Row rows[] = {
      {"日曜日に新しい靴を買いました。", "星期天买了新鞋。 | 星期天买了新的鞋。"},
      {"駅前のデパートで安い服を買いました。",
       "在站前的百货商店买了便宜的衣服。 | 在车站前的百货商店买了便宜的衣服。"},
      {"この町で有名な店に行きました。", "去了在这个城市有名的店。 | 去了这个城市有名的店。"},
      {"駅に近いホテルに泊まりました。", "在离车站近的酒店住了。 | 住在离车站近的酒店。 | 住在了离车站近的酒店。"},
  };
  ExpectEach(rows);
}

// A time one starts from with から before a plain quality of the object is the act's too, said
// before its verb with 从 (从明天开始新工作, 从下个月开始要在新公司工作), never a quality's (开始从明天开始).
TEST_F(RelativeClauses, ATimeStartedFromBeforeAQualityOfTheObjectIsTheActs) {
  const Row rows[] = {
      {"明日から新しい仕事を始めます。", "从明天开始新工作。 | 从明天开始新的工作。 | 从明天起开始新工作。"},
      {"来月から新しい会社で働く予定です。", "从下个月开始要在新公司工作。 | 从下个月开始要在新的公司工作。"},
      {"四月から新しい学校に通います。", "从四月开始去新学校。 | 从四月开始上新学校。"},
  };
  ExpectEach(rows);
}

}  // namespace

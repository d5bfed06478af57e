// Where a bus or a train goes, named with 行き before it, and a road, a train or a shop crowded,
// through the analyser, our parser and the whole transfer. Each row's Chinese is written by hand.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class WhereARideGoes : public karavel::morvandel::testing::SentenceTable {};

// A place with 行き before の is where the ride goes: 去 + the place + 的, before the vehicle.
TEST_F(WhereARideGoes, APlaceWithIkiNamesWhereItGoes) {
  const Row rows[] = {
      {"東京行きの電車はどこですか。", "去东京的火车在哪里？ | 去东京的电车在哪里？"},
      {"京都駅行きのバスは何時に出ますか。", "去京都车站的公共汽车几点出发？ | 去京都站的公共汽车几点出发？"},
  };
  ExpectEach(rows);
}

// Said of the ride itself with the copula, 行き is where it runs: 开往 + the place, with no 是.
TEST_F(WhereARideGoes, ARideBoundForAPlace) {
  const Row rows[] = {
      {"この電車は新宿行きです。", "这趟火车开往新宿。 | 这趟电车开往新宿。"},
      {"このバスは空港行きですか。", "这辆公共汽车开往机场吗？ | 这辆巴士开往机场吗？"},
      {"次の電車は大阪行きです。", "下一趟火车开往大阪。 | 下一班火车开往大阪。 | 下一趟电车开往大阪。"},
  };
  ExpectEach(rows);
}

// A town's train is 电车; one that goes to a city of China, or is taken there, runs between cities: 火车.
TEST_F(WhereARideGoes, ATrainBetweenCitiesIsHuoche) {
  const Row rows[] = {
      {"この電車は上海に行きますか。", "这趟火车去上海吗？"},
      {"電車で北京へ行きます。", "坐火车去北京。"},
      {"この電車は新宿に行きますか。", "这趟电车去新宿吗？"},
      {"電車で会社に行きます。", "坐电车去公司。"},
      {"電車が遅れました。", "电车晚点了。"},
  };
  ExpectEach(rows);
}

// A place, a road or a train that is crowded is 很拥挤, a shop, a room or a building inside (店里很拥挤);
// a degree word before it stands for 很, and denied or at a time it keeps the bare 拥挤.
TEST_F(WhereARideGoes, ACrowdedRoadTrainOrShop) {
  const Row rows[] = {
      {"店が混んでいます。", "店里很拥挤。 | 店里很挤。 | 店里人很多。"},
      {"道が混んでいますね。", "路很拥挤。 | 路很拥挤啊。 | 路很挤。 | 路很堵。"},
      {"朝の電車はいつも混んでいます。", "早上的火车总是很拥挤。 | 早上的电车总是很挤。 | 早上的电车总是很拥挤。"},
      {"電車がとても混んでいました。", "火车非常拥挤。 | 电车非常挤。 | 电车非常拥挤。"},
      {"道が混んでいるので、電車で行きましょう。",
       "因为路很拥挤，坐火车去吧。 | 路很挤，坐电车去吧。 | 因为路很堵，坐火车去吧。 | 因为路很堵，坐电车去吧。"},
  };
  ExpectEach(rows);
}

// A place full of people named with で (でいっぱい, で混んでいる) is packed with them, one full of things has
// them all over; what fills it follows the verb, and a full place in the て-form says why what follows is so.
TEST_F(WhereARideGoes, APlaceFullOfPeopleOrThings) {
  const Row rows[] = {
      {"会場は若い人でいっぱいでした。", "会场挤满了年轻人。 | 会场里挤满了年轻人。 | 会场挤满了年轻的人。 | 会场里挤满了年轻的人。"},
      {"バスは高校生で混んでいた。", "公共汽车里挤满了高中生。 | 公共汽车挤满了高中生。"},
      {"夏の道は観光客で混みます。", "夏天的路上挤满了游客。 | 夏天路上挤满了游客。"},
      {"箱はおもちゃでいっぱいです。", "盒子里都是玩具。 | 箱子里都是玩具。 | 箱子里装满了玩具。"},
      {"机の上は書類でいっぱいで、置く場所がありません。", "桌子上都是文件，没有放的地方。"},
      {"ポケットが小銭でいっぱいで重い。", "口袋里都是零钱，很重。 | 兜里都是零钱，很重。"},
  };
  ExpectEach(rows);
}

// A road gone along is said before the going with 沿着, on foot (走) when told to go straight on; a
// turn or a crossing told done before ところだ names the place it brings one to (右转就到了), the step
// before it said apart; told just done (今) it stays 刚刚.
TEST_F(WhereARideGoes, TheWayToAPlace) {
  const Row rows[] = {
      {"この道をまっすぐ行ってください。", "请沿着这条路一直走。"},
      {"この道をまっすぐ五分ぐらい行ってください。", "请沿着这条路一直走五分钟左右。 | 请沿着这条路一直走大约五分钟。"},
      {"この道をまっすぐ十分ぐらい行くと、左側に大きな病院が見えてきます。",
       "沿着这条路一直走十分钟左右，左边就能看到大医院。 | 沿着这条路一直走十分钟左右，就能看到左边有一家大医院。"},
      {"駅は、この道をまっすぐ行って右に曲がったところです。", "车站，沿着这条路一直走，右转就到了。"},
      {"郵便局は橋を渡ったところです。", "邮局过桥就到了。 | 过了桥就是邮局。"},
      {"今橋を渡ったところです。", "现在刚刚过了桥。 | 刚过了桥。 | 刚刚过桥。 | 刚过桥。"},
  };
  ExpectEach(rows);
}

// A place walked, run or strolled about in with を is where it is done, 在 before it (inside water, on
// a road), a walk there said short with the verb doubled; a shop of one character is 店里.
TEST_F(WhereARideGoes, APlaceMovedAboutIn) {
  const Row rows[] = {
      {"毎朝、川沿いを散歩します。", "每天早上在河边散步。"},
      {"公園を歩きました。", "在公园走了走。 | 在公园里走了走。"},
      {"海岸を歩きたいです。", "想在海岸走走。 | 想在海边走走。"},
      {"廊下を走らないでください。", "请别在走廊跑。 | 请不要在走廊上跑。"},
      {"森の中を散歩しました。", "在森林里面散了步。 | 在森林里散了步。"},
      {"道で財布を拾いました。", "在路上捡了钱包。"},
      {"店でパンを買いました。", "在店里买了面包。"},
      {"駅で切符を買います。", "在车站买票。"},
  };
  ExpectEach(rows);
}

// Walking as the way one would go, before how far or how long it is, is 走路; 十分 after the way one
// goes is ten minutes of it.
TEST_F(WhereARideGoes, WalkingAsTheWay) {
  const Row rows[] = {
      {"駅までは歩くと遠いです。", "走路到车站很远。 | 到车站走路很远。"},
      {"ここから空港まで歩くと一時間かかります。", "从这里到机场走路需要一个小时。 | 从这里走到机场要一个小时。"},
      {"歩くと近いですよ。", "走路很近。 | 走路很近哦。"},
      {"駅から歩いて十分です。", "从车站走十分钟。 | 从车站走路十分钟。"},
      {"ここから車で十分です。", "从这里坐汽车十分钟。 | 从这里开车十分钟。"},
      {"お金は十分です。", "钱足够。 | 钱够了。"},
  };
  ExpectEach(rows);
}

// A trip, a study or a business trip to a place goes there first (去京都旅行); a home, a room, a shop
// or a station gone out of is left (离开家), never gone out into.
TEST_F(WhereARideGoes, ATripToAPlaceAndAPlaceLeft) {
  const Row rows[] = {
      {"夏休みに京都へ旅行しました。", "暑假去京都旅行了。 | 暑假去了京都旅行。"},
      {"来月、北海道に旅行します。", "下个月去北海道旅行。"},
      {"去年、中国に留学しました。", "去年去中国留学了。 | 去年去了中国留学。"},
      {"来週大阪に出張します。", "下个星期去大阪出差。 | 下周去大阪出差。"},
      {"毎朝七時に家を出ます。", "每天早上七点离开家。 | 每天早上七点出门。"},
      {"部屋を出るときは鍵をかけてください。", "离开房间的时候请锁门。"},
      {"会議に出ます。", "参加会议。"},
  };
  ExpectEach(rows);
}

// A corner, a light or a crossing turned at with を is where one turns: 在 before the turn, never what is
// turned (在下一个拐角右转, not 右转下一个拐角).
TEST_F(WhereARideGoes, APlaceTurnedAt) {
  const Row rows[] = {
      {"次の角を右に曲がってください。", "请在下一拐角右转。 | 请在下一个拐角右转。 | 请在下一个路口右转。"},
      {"あの交差点を左に曲がります。", "在那个十字路口左转。"},
      {"そこを右に曲がると駅があります。", "在那里右转就有车站。 | 在那儿右转就是车站。"},
  };
  ExpectEach(rows);
}

// A place gone to again and again with に (通う) is gone to, 去; passed along with を (通る) it is passed,
// 经过.
TEST_F(WhereARideGoes, APlaceGoneToRegularlyAndAPlacePassed) {
  const Row rows[] = {
      {"ジムに通っています。", "去健身房。 | 在去健身房。"},
      {"毎週ジムに通っている。", "每周去健身房。 | 每个星期去健身房。"},
      {"母は毎日病院に通っています。", "母亲每天去医院。 | 妈妈每天去医院。 | 我母亲每天去医院。"},
      {"この道を通って駅に行きます。", "经过这条路去车站。 | 走这条路去车站。"},
  };
  ExpectEach(rows);
}

// A train stops at a station, or one stays at a home, with no side word after the place (在下一站停, 住在
// 朋友家), as a station or a house is a place itself; a bare thing stopped on keeps its 上.
TEST_F(WhereARideGoes, AStationOrAHomeStayedAtTakesNoSideWord) {
  const Row rows[] = {
      {"この電車は次の駅に止まりますか。", "这趟火车在下一站停吗？ | 这趟电车在下一站停吗？"},
      {"友達の家に泊まった。", "在朋友的家住了。 | 在朋友家住了。 | 住在朋友家了。"},
      {"今夜は友達の家に泊まります。", "今晚住在朋友的家。 | 今晚住在朋友家。"},
      {"終点で降ります。", "在终点站下车。"},
  };
  ExpectEach(rows);
}

}  // namespace

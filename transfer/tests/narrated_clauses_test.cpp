// Narrated sentences through the analyser, our parser and the whole transfer: how often after a time
// word, a place or thing that turns into another, a wait asked for politely, a contact promised, a
// try, a thing taken along, what cannot go in or out, what is seen from somewhere, and the station of
// a vehicle.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class NarratedClauses : public karavel::morvandel::testing::SentenceTable {};

// よく after a time word says how often (经常), as it does elsewhere, and a past habit takes no 了;
// before a verb of knowing it still says how well.
TEST_F(NarratedClauses, OftenAfterATimeWord) {
  const Row rows[] = {
      {"昔よく行った店です。", "是以前经常去的店。"},
      {"子供のころよく遊んだ川です。", "是小时候经常玩的河。"},
      {"公園でよく遊んだ。", "经常在公园玩。 | 在公园经常玩。"},
      {"今はよくわかります。", "现在很明白。"},
  };
  ExpectEach(rows);
}

// A place or a thing that turns into another is 变成; a person still becomes what they become (成为).
TEST_F(NarratedClauses, APlaceOrThingTurnsIntoAnother) {
  const Row rows[] = {
      {"駅前の広場は駐車場になりました。", "车站前的广场变成了停车场。 | 站前的广场变成了停车场。"},
      {"この公園は大きな駐車場になっています。", "这个公园变成了大停车场。"},
      {"兄は医者になりました。", "哥哥成为了医生。 | 哥哥当了医生。"},
  };
  ExpectEach(rows);
}

// ていてください asks the listener to go on waiting or sitting (着), and asks a change with no 了.
TEST_F(NarratedClauses, AWaitAskedForPolitely) {
  const Row rows[] = {
      {"ここで待っていてください。", "请在这里等着。"},
      {"座っていてください。", "请坐着。"},
      {"先に行っていてください。", "请先去。"},
      {"ここで待ってください。", "请在这里等。"},
  };
  ExpectEach(rows);
}

// A contact the speaker promises with no one named is made to the listener (联系你); right after a
// clause of when, the speaker is said too (到了我联系你). A request still asks to be contacted (联系我),
// and a question or a named person keeps its own reading.
TEST_F(NarratedClauses, AContactPromisedToTheListener) {
  const Row rows[] = {
      {"後で連絡します。", "待会儿联系你。 | 以后联系你。"},
      {"着いたら連絡します。", "到了我联系你。"},
      {"着いたら連絡してください。", "到了请联系我。"},
      {"友達に連絡します。", "联系朋友。"},
      {"すぐ連絡しますか。", "马上联系吗？"},
      {"私から連絡します。", "由我联系。"},
      {"明日、写真を見せます。", "明天给你看照片。"},
  };
  ExpectEach(rows);
}

// A try is a brief go after the verb (问一下, 等一下吧), with the 了 of a try made between them
// (问了一下, never 问一下了); a サ変 noun takes it itself. A one-character verb tried out alone is
// still doubled (吃吃看).
TEST_F(NarratedClauses, ATryIsABriefGo) {
  const Row rows[] = {
      {"駅員に聞いてみました。", "问了一下站务员。 | 问了一下车站工作人员。"},
      {"もう少し待ってみましょう。", "再等一下吧。"},
      {"彼に聞いてみます。", "问一下他。"},
      {"先生に相談してみました。", "跟老师商量了一下。"},
      {"食べてみて。", "吃吃看。"},
  };
  ExpectEach(rows);
}

// A look or a visit one wishes to try is a look, the verb doubled (想看看); a place seen or gone to is
// gone to and looked at (想去看看), never 去一下.
TEST_F(NarratedClauses, ALookWishedFor) {
  const Row rows[] = {
      {"この映画を見てみたい。", "想看看这部电影。"},
      {"富士山を見てみたいです。", "想去看看富士山。 | 我想去看看富士山。"},
      {"いつか万里の長城を見てみたいです。", "总有一天想去看看长城。 | 我想有一天去看看长城。"},
      {"京都に行ってみたい。", "想去看看京都。 | 想去京都看看。"},
      {"その店に行ってみたいです。", "想去看看那家店。 | 想去那家店看看。"},
  };
  ExpectEach(rows);
}

// A thing taken along goes with the direction after it (带伞去, 带了厚大衣来); fetched on request it is
// brought (请拿水来). Held while going elsewhere, it is held (拿着).
TEST_F(NarratedClauses, AThingTakenAlong) {
  const Row rows[] = {
      {"傘を持っていきます。", "带伞去。"},
      {"薄いセーターを持ってきました。", "带了薄毛衣来。"},
      {"水を持ってきてください。", "请拿水来。"},
      {"明日、持ってきます。", "明天带来。"},
      {"弁当を持って出かけました。", "拿着盒饭出门了。 | 带着盒饭出门了。"},
  };
  ExpectEach(rows);
}

// A person led along goes as a thing carried does, and the place one goes to follows the direction
// (带孩子去医院, 请带朋友来车站); taken away by someone, the に phrase names who takes it.
TEST_F(NarratedClauses, APersonLedAlongToAPlace) {
  const Row rows[] = {
      {"子供を病院に連れて行きます。", "带孩子去医院。"},
      {"友達を駅に連れて来てください。", "请带朋友来车站。"},
      {"子供が熱を出したので、病院に連れて行きたいです。", "孩子发烧了，想带他去医院。 | 因为孩子发烧了，想带去医院。 | 孩子发烧了，想带去医院。"},
      {"傘を学校に持って行きます。", "带伞去学校。"},
      {"子供を連れて来ました。", "带了孩子来。 | 带孩子来了。"},
  };
  ExpectEach(rows);
}

// Going in or out that cannot be done says so in the complement (出不去, 进不来); 外に出る is 出去
// alone. Coming that cannot be done, a past, or a going out not denied keep their forms. So does a
// verb said with its result (记不住, 找不到), while a result it only may not reach keeps 没能.
TEST_F(NarratedClauses, WhatCannotGoInOrOut) {
  const Row rows[] = {
      {"雪で外に出られません。", "因雪出不去。 | 因为下雪出不去。 | 因为雪，出不去。"},
      {"部屋から出られません。", "从房间出不去。"},
      {"今日は外に出ません。", "今天不出去。"},
      {"明日は来られません。", "明天不能来。"},
      {"外で待ってください。", "请在外面等。"},
      {"名前が覚えられない。", "名字记不住。"},
      {"電話番号が覚えられません。", "电话号码记不住。"},
      {"名前が覚えられませんでした。", "名字没能记住。 | 名字没记住。"},
  };
  ExpectEach(rows);
}

// 見える or 聞こえる before the noun that is seen or heard says it is seen (看到) or heard (听到); at a
// clause's end, or with a subject of its own, it stays 看得见.
TEST_F(NarratedClauses, WhatIsSeenFromSomewhere) {
  const Row rows[] = {
      {"窓から見える山がきれいです。", "从窗户看到的山很漂亮。"},
      {"隣から聞こえる音がうるさいです。", "从隔壁听到的声音很吵。 | 从旁边听到的声音很吵。"},
      {"窓から山が見えます。", "从窗户看得见山。"},
  };
  ExpectEach(rows);
}

// A place where a thing is seen stands before 看得见 with no 在, and a building there is what is seen,
// never the one who sees (左に病院が見えます: 左边看得见医院). Coming into view with てくる it is what one
// will be able to see, 就能看到 after a condition; come into view, it was seen (看到了).
TEST_F(NarratedClauses, WhatIsSeenAtAPlaceOrComesIntoView) {
  const Row rows[] = {
      {"右側に駅が見えます。", "右边看得见车站。 | 右边能看到车站。"},
      {"左に大きな病院が見えます。", "左边看得见大医院。 | 左边能看到大医院。"},
      {"橋を渡ると、左側に公園が見えてきます。", "过桥，左边就能看到公园。 | 过了桥，左边就能看到公园。"},
      {"海が見えてきました。", "看到了海。"},
  };
  ExpectEach(rows);
}

// A station named by the vehicle that serves it is that vehicle's 站.
TEST_F(NarratedClauses, TheStationOfAVehicle) {
  const Row rows[] = {
      {"地下鉄の駅はどこですか。", "地铁站在哪里？"},
      {"電車の駅まで歩きます。", "走到火车站。 | 走到电车站。"},
      {"駅はどこですか。", "车站在哪里？"},
  };
  ExpectEach(rows);
}

}  // namespace

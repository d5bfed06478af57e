// Clauses of everyday narration through the analyser, our parser and the whole transfer: how far a
// place is, how long it took, what one carried, a
// denied adjective, whom a thing is popular with, what is in print, a favour
// asked.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class StoryClauses : public karavel::morvandel::testing::SentenceTable {};

// What was going on when a thing happened (ていたら) says 正 right before its verb, after a clause of
// reason before it, and 的时候 after it (不知道路正为难的时候); 知らない人 with nothing named that they
// do not know is a stranger (陌生人), one who does not know the way is not.
TEST_F(StoryClauses, WhatWasGoingOnWhenAStrangerCame) {
  const Row rows[] = {
      {"本を読んでいたら、電話が鳴りました。", "正在看书的时候，电话响了。"},
      {"駅で待っていたら、友達が来ました。", "正在车站等的时候，朋友来了。 | 正在车站等着的时候，朋友来了。"},
      {"道がわからなくて困っていたら、知らない人が親切に案内してくれました。",
       "不知道路正为难的时候，陌生人亲切地给我带路了。 | 不知道路正为难的时候，一个陌生人亲切地给我带了路。"},
      {"知らない人について行かないでください。", "请别跟着陌生人去。 | 请不要跟陌生人走。"},
      {"道を知らない人が多いです。", "不知道路的人很多。"},
  };
  ExpectEach(rows);
}

// How far or near a thing is, is measured from a place with 离, whether the place takes から or に;
// from one place to another (から … まで) keeps 从 … 到, and から before other predicates keeps 从.
TEST_F(StoryClauses, ADistanceIsMeasuredFromThePlace) {
  const Row rows[] = {
      {"ホテルは空港から遠いです。", "酒店离机场很远。"},
      {"この店は駅から近いです。", "这家店离车站很近。 | 这个店离车站很近。"},
      {"駅に近いホテルに泊まりました。", "在离车站近的酒店住了。 | 住了离车站近的酒店。"},
      {"家から駅まで遠いです。", "从家到车站很远。"},
      {"駅から歩きました。", "从车站走了。"},
  };
  ExpectEach(rows);
}

// A span of time stressed with も is said after the verb as one without も is; a も after another
// noun still means "also".
TEST_F(StoryClauses, AStressedSpanFollowsTheVerb) {
  const Row rows[] = {
      {"二時間も待ちました。", "等了两个小时。"},
      {"十五分も歩きました。", "走了十五分钟。"},
      {"私も待ちました。", "我也等了。"},
  };
  ExpectEach(rows);
}

// What one carries before another verb is held while doing it (拿着), and taken along where one
// goes (带着), with a comma after it or none; 持っていく keeps its own Chinese.
TEST_F(StoryClauses, WhatIsCarriedIsHeldWhileMoving) {
  const Row rows[] = {
      {"傘を持って歩きました。", "拿着伞走了。"},
      {"荷物を持って、歩きました。", "拿着行李，走了。 | 拿着行李走了。"},
      {"カメラを持って出かけました。", "带着相机出门了。 | 拿着相机出门了。"},
      {"地図を持って、駅まで行きました。", "带着地图，去了车站。 | 带着地图去了车站。"},
      {"弁当を持って山に登りに行きました。", "带着盒饭去爬山了。"},
  };
  ExpectEach(rows);
}

// A step told with the て-form and a comma that acts on a thing, before what the same doer then did,
// is done (改变了计划，去了京都); a thing held keeps 着, and a step before a clause of its own subject
// is its cause, with no 了; one before a feeling is its cause, done (看了新闻，很吃惊).
TEST_F(StoryClauses, AStepBeforeWhatFollowedIsDone) {
  const Row rows[] = {
      {"予定を変えて、京都に行きました。", "改变了计划，去了京都。"},
      {"駅で切符を買って、電車に乗りました。", "在车站买了票，坐了火车。 | 在车站买了票，坐了电车。"},
      {"地図を見て、駅まで歩きました。", "看了地图，走到了车站。 | 看了地图，走到车站。"},
      {"切符を買って、電車に乗ってください。", "请买票，坐火车。 | 买票，请坐火车。 | 请买票，坐电车。"},
      {"明日の予定を教えてください。", "请告诉我明天的计划。"},
      {"ニュースを見て、驚きました。", "看了新闻，很吃惊。 | 看到新闻，很吃惊。"},
  };
  ExpectEach(rows);
}

// 朝早く of what was done is 一大早; asked for, or of a habit, it stays early in the morning.
TEST_F(StoryClauses, EarlyInTheMorningOfWhatWasDone) {
  const Row rows[] = {
      {"朝早く駅に行きました。", "一大早去了车站。"},
      {"朝早く山に登りに行きました。", "一大早去爬山了。"},
      {"明日の朝早く来てください。", "请明天早上早点来。"},
      {"父は毎朝早く起きます。", "父亲每天早上很早起床。"},
  };
  ExpectEach(rows);
}

// The 不 of a denied adjective stands before it when an adverb measures the adjective as when none
// does (完全不辣, never 完全辣不).
TEST_F(StoryClauses, ADeniedAdjectiveAfterAnAdverbKeepsItsNegation) {
  const Row rows[] = {
      {"全然辛くありません。", "完全不辣。 | 一点也不辣。"},
      {"あまり高くありません。", "不太贵。"},
      {"辛くありません。", "不辣。"},
  };
  ExpectEach(rows);
}

// The people a thing is popular with are the ones who like it (年轻人很喜欢); without them it is
// 受欢迎.
TEST_F(StoryClauses, WhoAThingIsPopularWithLikesIt) {
  const Row rows[] = {
      {"この料理は子供にもとても人気があります。", "这个菜孩子也非常喜欢。 | 这个菜，孩子也非常喜欢。"},
      {"子供に人気がある料理を食べました。", "吃了孩子喜欢的菜。 | 吃了孩子们喜欢的菜。"},
      {"この店はとても人気があります。", "这家店非常受欢迎。"},
  };
  ExpectEach(rows);
}

// What is in print is on the page (登在杂志上); a paper introduces the thing a relative clause names
// (杂志上介绍的店). 電車に乗る is another verb.
TEST_F(StoryClauses, WhatIsInPrintIsOnThePage) {
  const Row rows[] = {
      {"新聞に載っている店に行きました。", "去了报纸上介绍的店。"},
      {"この店は雑誌に載っています。", "这家店登在杂志上。"},
      {"電車に乗りました。", "坐了火车。 | 乘了电车。 | 坐了电车。 | 乘了火车。"},
  };
  ExpectEach(rows);
}

// A favour asked with てくれますか or てくれませんか is asked as one with てもらえますか is: 能帮我…吗,
// never 请…吗, before the place of the action and after its time (回来的时候 of 帰りに among them).
TEST_F(StoryClauses, AFavourAskedIsAQuestionOfCan) {
  const Row rows[] = {
      {"窓を開けてくれませんか。", "能帮我开窗户吗？"},
      {"写真を撮ってくれますか。", "能帮我拍照片吗？ | 能帮我拍照吗？"},
      {"窓を開けてもらえませんか。", "能帮我开窗户吗？"},
      {"手伝ってくれませんか。", "能帮我吗？ | 能帮帮我吗？"},
      {"駅で切符を買ってくれませんか。", "能帮我在车站买票吗？"},
      {"明日、駅で切符を買ってきてくれませんか。", "明天能帮我在车站买票吗？"},
      {"帰りに牛乳を買ってきてくれませんか。", "回来的时候能帮我买牛奶吗？"},
  };
  ExpectEach(rows);
}

}  // namespace

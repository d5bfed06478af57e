// Clauses of reason and what cannot be done, through the analyser, our parser and the whole
// transfer: a reason before a past event told, two plans each on its condition, rain or snow as a
// condition, and going in or out that cannot be done.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ReasonsAndLinks : public karavel::morvandel::testing::SentenceTable {};

// A reason before a past event told is followed by 所以 (雨很大，所以…了); before a present statement
// or an intention it keeps 因为.
TEST_F(ReasonsAndLinks, AReasonBeforeWhatFollowed) {
  const Row rows[] = {
      {"雨が強かったので、タクシーで帰りました。", "雨很大，所以坐出租车回去了。"},
      {"疲れたので、早く寝ました。", "累了，所以早点睡了。 | 累了，所以早点睡了觉。 | 累了，所以很早就睡了。"},
      {"疲れたので休みます。", "因为累了休息。"},
  };
  ExpectEach(rows);
}

// A reason after a contrast that leads up to it (…ですが、…ので…) takes 所以 before its result: 因为
// would stand before the contrast too. A reason belongs to the whole main clause, never to the manner
// of its verb (急いで) nor to a step of a clause that describes a noun (傘を持って出かけた).
TEST_F(ReasonsAndLinks, AReasonPastWhatLeadsUpToIt) {
  const Row rows[] = {
      {"高いですが、おいしいのでよく行きます。", "很贵，但是很好吃，所以经常去。"},
      {"部屋は狭いですが、駅に近いので便利です。", "房间很窄，但是离车站很近，所以很方便。 | 房间很小，但是离车站很近，所以很方便。"},
      {"時間がないので、急いで行かないと間に合いません。", "因为没有时间，不快点去就来不及了。 | 没有时间，不快点去就来不及了。"},
      {"店は九時までなので、急いで行かないと間に合いません。", "店到九点为止，所以不快点去就来不及了。 | 店开到九点，所以不快点去就来不及了。"},
      {"雨が降りそうなので、傘を持って出かけたほうがいいですよ。", "因为快要下雨了，最好带着伞出门。 | 快要下雨了，最好带伞出门。"},
  };
  ExpectEach(rows);
}

// A cause blamed with せいで is said as a reason, 因为 before it and a comma after it, with no 原因 or 由于;
// rain or snow said alone falls (因为下雪), with a word before it it stays a noun (因为昨天的雨).
TEST_F(ReasonsAndLinks, ACauseBlamedWithSeiDe) {
  const Row rows[] = {
      {"雪のせいで電車が止まった。", "因为下雪，火车停了。 | 因为下雪，电车停了。"},
      {"寝坊したせいで遅刻した。", "因为睡过头了，迟到了。 | 因为睡过头，迟到了。"},
      {"事故のせいで、電車が遅れた。", "因为事故，火车晚点了。 | 因为事故，电车晚点了。"},
      {"彼が遅れたせいで、みんな待った。", "因为他迟到了，大家都等了。"},
      {"昨日の雨のせいで、道が悪い。", "因为昨天的雨，路很坏。 | 因为昨天的雨，路不好走。"},
      {"この事故のせいで、電車が遅れた。", "因为这个事故，火车晚点了。 | 因为这次事故，电车晚点了。 | 因为这个事故，电车晚点了。"},
  };
  ExpectEach(rows);
}

// A cause blamed with せいで or thanked with おかげで is a clause of its own: the main verb keeps its own
// negation (没赶上, 没迷路), and 多亏 opens the clause it is owed to with no 的 or thanks after it.
TEST_F(ReasonsAndLinks, ACauseBlamedOrThankedBeforeWhatFollowed) {
  const Row rows[] = {
      {"電車が遅れたせいで、会議に間に合わなかった。",
       "因为火车晚点了，没赶上会议。 | 因为电车晚点了，没赶上会议。 | 因为电车晚点了，没赶上开会。"},
      {"地図があったおかげで、道に迷わなかった。", "多亏有地图，没迷路。 | 多亏有地图，没有迷路。"},
      {"薬を飲んだおかげで、熱が下がりました。", "多亏吃了药，烧退了。 | 多亏吃了药，退烧了。"},
      {"彼が来てくれたおかげで助かりました。", "多亏他来了，帮了大忙。 | 多亏他来了，帮了我大忙。"},
  };
  ExpectEach(rows);
}

// A reason told with ていた is what was going on when the rest followed: its background, said after
// 因为 even before a past event (因为在下雨，没出门).
TEST_F(ReasonsAndLinks, WhatWasGoingOnAsTheReason) {
  const Row rows[] = {
      {"雨が降っていたので、出かけませんでした。", "因为在下雨，没出门。"},
      {"道が混んでいたので、遅れました。", "因为路很拥挤，迟到了。 | 因为路上很堵，迟到了。 | 因为路很堵，迟到了。"},
      {"雨が降っていたので、予定を変えて、一日中ホテルの部屋で本を読んでいました。",
       "因为在下雨，改变了计划，一整天都在酒店的房间里看书。"},
  };
  ExpectEach(rows);
}

// A reason told as hearsay opens the sentence with 听说, and what follows from it takes 所以, never
// 因为 after 听说, whether a topic is named first or not.
TEST_F(ReasonsAndLinks, AReasonHeardFromOthers) {
  const Row rows[] = {
      {"明日は雨だそうなので、出かけません。", "听说明天下雨，所以不出门。 | 听说明天有雨，所以不出门。"},
      {"明日は雨が降るそうなので、傘を持って行きます。", "听说明天下雨，所以带伞去。 | 听说明天会下雨，所以带伞去。"},
      {"週末は天気が悪いそうなので、家にいます。", "听说周末天气不好，所以在家。 | 听说周末天气不好，所以待在家里。"},
  };
  ExpectEach(rows);
}

// Two plans, each on its own condition, are set side by side with no 但是; a contrast with only one
// condition keeps it. Rain or snow before なら falls (如果下雨), and the act on the condition takes
// 就 as after たら.
TEST_F(ReasonsAndLinks, TwoPlansOnTheirConditions) {
  const Row rows[] = {
      {"晴れたら公園に行きますが、雨なら家で本を読みます。", "如果天晴去公园，如果下雨就在家看书。"},
      {"雨なら行きません。", "如果下雨就不去。"},
      {"雪なら、電車で行きます。", "如果下雪，就坐火车去。 | 如果下雪，就坐电车去。"},
      {"晴れたら行きますが、今日は雨です。", "如果天晴去，但是今天下雨。"},
  };
  ExpectEach(rows);
}

// Going in or out that cannot be done says so in the complement in the plain form too (出不去);
// a verb of one character keeps 不能.
TEST_F(ReasonsAndLinks, WhatCannotGoInOrOutPlainly) {
  const Row rows[] = {
      {"外に出られない。", "出不去。"},
      {"部屋から出られない。", "从房间出不去。"},
      {"明日は来られない。", "明天不能来。"},
  };
  ExpectEach(rows);
}

// A purpose with ために is the main act's, 为了 opening the sentence, never the object of the act nor
// a part of a quality that describes the act's object (新しい服).
TEST_F(ReasonsAndLinks, APurposeOfTheMainAct) {
  const Row rows[] = {
      {"結婚式に出るために、新しい服を買いました。", "为了参加婚礼，买了新衣服。 | 为了参加婚礼，我买了新衣服。"},
      {"結婚式に出るために新しい服を買いました。", "为了参加婚礼买了新衣服。 | 为了参加婚礼，买了新衣服。"},
      {"試験に合格するために毎日勉強しています。", "为了通过考试每天学习。 | 为了通过考试，每天都在学习。"},
      {"病院に行くために、会社を休みました。", "为了去医院，请假了。 | 为了去医院，向公司请了假。"},
  };
  ExpectEach(rows);
}

// A noun before のために is a purpose or one done for (为了健康, 为了家人); a cause, an illness or an
// accident, is one as before のため (由于生病, 由于事故), never 为了.
TEST_F(ReasonsAndLinks, ANounBeforeTameNiIsAPurposeUnlessItIsACause) {
  const Row rows[] = {
      {"病気のために、学校を休みました。", "由于生病，请假了。 | 因为生病，请假了。"},
      {"事故のために電車が遅れました。", "由于事故电车晚点了。 | 由于事故，电车晚点了。"},
      {"雨のために試合は中止になりました。", "由于下雨比赛取消了。 | 由于下雨，比赛取消了。"},
      {"家族のために働いています。", "为了家人工作。 | 为了家人在工作。"},
      {"旅行のためにお金を貯めています。", "为了旅行在攒钱。 | 为了旅行攒钱。"},
  };
  ExpectEach(rows);
}

// わけではない denies only a reason: the clause keeps its own negation after 不是 (不是没有钱), and
// そういうわけで is a plain 所以.
TEST_F(ReasonsAndLinks, AReasonDeniedOrDrawn) {
  const Row rows[] = {
      {"お金がないわけではありません。", "不是没有钱。 | 并不是没有钱。"},
      {"中国語が話せないわけじゃないです。", "不是不会说汉语。 | 并不是不会说汉语。"},
      {"高いわけではないです。", "并不是贵。 | 不是贵。"},
      {"彼が来ないわけがない。", "他不可能不来。"},
      {"そういうわけで、遅れました。", "所以，迟到了。 | 所以迟到了。"},
  };
  ExpectEach(rows);
}

}  // namespace

// Long sentences of two linked clauses through the analyser, our parser and the whole transfer: how
// a reason leads to what followed.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class LinkedClauses : public karavel::morvandel::testing::SentenceTable {};

// A reason before what followed in the past says the outcome with 所以; a reason before a present
// act keeps 因为, and one before a request needs no word.
TEST_F(LinkedClauses, AReasonBeforeWhatFollowed) {
  const Row rows[] = {
      {"高かったので、買いませんでした。", "很贵，所以没买。"},
      {"バスが来なかったので、タクシーで行きました。", "公共汽车没来，所以坐出租车去了。"},
      {"寒かったので、窓を閉めました。", "很冷，所以关了窗户。"},
      {"高いので、買いません。", "因为很贵，不买。"},
      {"寒いので、窓を閉めてください。", "很冷，请关窗户。"},
  };
  ExpectEach(rows);
}

// 聞く of a way of doing, a name or a price asks (问); of music or a talk it listens (听). A way asked
// is 怎么 and its verb.
TEST_F(LinkedClauses, WhatOneAsksAbout) {
  const Row rows[] = {
      {"使い方を聞きました。", "问了怎么用。"},
      {"駅員に切符の買い方を聞きました。", "问了车站工作人员怎么买票。"},
      {"値段を聞いてもいいですか。", "可以问价格吗？"},
      {"音楽を聞きました。", "听了音乐。"},
      {"先生の話を聞きました。", "听了老师的话。"},
  };
  ExpectEach(rows);
}

}  // namespace

// What one must do, through the analyser, our parser and the whole transfer with its rules: a
// negative condition closed by ならない, いけない or だめ, plain or polite, says 必须 (or 得) before the
// act; closed in the past it says what one had to do (不得不, 只好). A reason before it with ので
// stays a reason. Each row's Chinese is what a speaker says (written by hand).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class Obligations : public karavel::morvandel::testing::SentenceTable {};

TEST_F(Obligations, EverySpellingOfMust) {
  const Row rows[] = {
      {"病院に行かなければなりません。", "必须去医院。 | 得去医院。"},
      {"病院に行かなければいけません。", "必须去医院。 | 得去医院。"},
      {"薬を飲まないといけません。", "必须吃药。 | 得吃药。"},
      {"薬を飲まないといけない。", "必须吃药。 | 得吃药。"},
      {"早く寝ないとだめです。", "必须早点睡觉。 | 得早点睡觉。 | 得早点睡。"},
      {"切符を買わなくてはなりません。", "必须买票。 | 得买票。 | 非得买票。"},
      {"お金がないといけません。", "必须有钱。 | 得有钱。"},
  };
  ExpectEach(rows);
}

TEST_F(Obligations, WhatOneHadToDo) {
  const Row rows[] = {
      {"タクシーに乗らなければなりませんでした。", "不得不坐出租车。 | 只好坐出租车。"},
      {"タクシーに乗らなければならなかった。", "不得不坐出租车。 | 只好坐出租车。"},
      {"駅まで歩かないといけなかった。", "不得不走到车站。 | 只好走到车站。"},
  };
  ExpectEach(rows);
}

TEST_F(Obligations, AReasonBeforeWhatOneMustDo) {
  const Row rows[] = {
      {"鍵をなくしたので、管理人に連絡しなければなりません。",
       "钥匙丢了，得联系管理员。 | 因为钥匙丢了，必须联系管理员。 | 钥匙丢了，必须联系管理员。"},
      {"熱があるので、病院に行かなければなりません。",
       "发烧了，得去医院。 | 因为发烧了，必须去医院。 | 发烧了，必须去医院。"},
      {"パスポートをなくしたので、大使館に行かないといけません。",
       "护照丢了，得去大使馆。 | 因为护照丢了，必须去大使馆。 | 护照丢了，必须去大使馆。"},
  };
  ExpectEach(rows);
}

}  // namespace

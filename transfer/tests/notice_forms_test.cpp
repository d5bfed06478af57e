// What notices, timetables and plain statements of a time say, through the analyser, our parser and
// the whole transfer: a time that から names as a start, with no end named, starts (从…开始), and a
// question word before it asks when (几点开始). Each row's Chinese is what a speaker says (written
// by hand, not taken from the engine).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class NoticeForms : public karavel::morvandel::testing::SentenceTable {};

TEST_F(NoticeForms, AStartWithNoEndNamed) {
  const Row rows[] = {
      {"営業は十時からです。", "营业从十点开始。"},
      {"夕食は何時からですか。", "晚饭几点开始？ | 晚餐几点开始？"},
      {"明日から雨が降ります。", "从明天开始下雨。"},
      {"先月から英語を習っています。", "从上个月开始在学英语。 | 从上个月开始学英语。"},
      // Both ends named: no 开始; a place is where one comes from.
      {"十時から五時まで開いています。", "从十点到五点开着。"},
      {"空港からバスで来ました。", "从机场坐公共汽车来了。 | 从机场乘公共汽车来了。"},
  };
  ExpectEach(rows);
}

}  // namespace

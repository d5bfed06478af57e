// Plain casual speech through the analyser, our parser and the whole transfer: a question asked by
// the rising tone alone (a question mark, no か) takes 吗 unless a word asks by itself; a volitional
// verb that ends the sentence proposes (吧). Each row's Chinese is what a speaker says (written by
// hand, not taken from the engine).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class CasualSpeech : public karavel::morvandel::testing::SentenceTable {};

TEST_F(CasualSpeech, QuestionsAskedByTheToneAlone) {
  const Row rows[] = {
      {"もう食べた？", "已经吃了吗？ | 吃了吗？"},
      {"寒くない？", "不冷吗？"},
      {"明日来る？", "明天来吗？"},
      {"一緒に行く？", "一起去吗？"},
      {"これ、おいしい？", "这个，好吃吗？ | 这个好吃吗？"},
      {"ここ、座っていい？", "这里，可以坐吗？ | 可以坐这里吗？"},
      // A word that asks by itself, or か, already makes the question: no second 吗.
      {"何時に帰る？", "几点回去？"},
      {"どこに行く？", "去哪里？"},
      {"駅はどこですか？", "车站在哪里？"},
      {"もう食べましたか？", "已经吃了吗？"},
      // A bare noun asked stays a noun (厕所？), and a statement stays one.
      {"トイレ？", "厕所？"},
      {"もう食べた。", "已经吃了。"},
  };
  ExpectEach(rows);
}

TEST_F(CasualSpeech, ProposalsWithAVolitionalVerb) {
  const Row rows[] = {
      {"一緒に行こう。", "一起去吧。"},
      {"明日また会おう。", "明天再见吧。"},
      {"雨だから、タクシーで行こう。", "因为下雨，坐出租车去吧。 | 因为是雨，乘出租车去吧。 | 下雨了，坐出租车去吧。"},
      // With か it asks, and a question word keeps its question.
      {"行こうか。", "去吗？ | 走吧。 | 去吧。"},
      {"どこに行こうか。", "去哪里？ | 去哪里呢？"},
  };
  ExpectEach(rows);
}

}  // namespace

// Sentences whose Chinese says after the verb, or beside it, what Japanese says with a second verb or
// an adverb: whether all of a thing can be done, a posture kept while acting, a count of times already
// reached. Through the analyser, our parser and the whole transfer; each row's Chinese is written by
// hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class VerbComplements : public karavel::morvandel::testing::SentenceTable {};

// きれる after a continuative: whether all of it can be done, 完 as a potential complement with the
// negation inside it (吃不完), never a second verb.
TEST_F(VerbComplements, AllOfItDoneOrNot) {
  const Row rows[] = {
      {"この料理は多すぎて食べきれません。", "这个菜太多了，吃不完。"},
      {"一日では読みきれない。", "一天看不完。 | 一天读不完。"},
      {"全部食べきれますか。", "全部吃得完吗？ | 吃得完全部吗？"},
  };
  ExpectEach(rows);
}

// Sitting or standing in the te-form before another act is kept while doing it, 着 after it, and the
// act goes on with no 在 of its own.
TEST_F(VerbComplements, APostureKeptWhileActing) {
  const Row rows[] = {
      {"座って待ってください。", "请坐着等。"},
      {"彼女はずっと立って話していました。", "她一直站着说。 | 她一直站着说话。"},
      {"荷物を持って歩きました。", "拿着行李走了。"},
  };
  ExpectEach(rows);
}

// もう before two times or more told done is 已经; before one more time, or a count asked for, 再.
TEST_F(VerbComplements, ACountOfTimesAlreadyReached) {
  const Row rows[] = {
      {"この映画はもう二回見ました。", "这部电影已经看了两次。"},
      {"もう一度言ってください。", "请再说一次。 | 请再说一遍。"},
  };
  ExpectEach(rows);
}

}  // namespace

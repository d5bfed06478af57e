// Sentences of everyday narration whose Chinese needs a word Japanese leaves to the verb: whom a call
// goes to (给), and an action done to its end (完). Through the analyser, our parser and the whole
// transfer; each row's Chinese is written by hand from the grammar of both languages, not taken from
// the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class CallsAndComplements : public karavel::morvandel::testing::SentenceTable {};

// The person, home or shop one calls takes 给 before it; without it the person would be the caller.
// A に phrase of another verb keeps its own Chinese.
TEST_F(CallsAndComplements, ACallGoesToWhomOneCalls) {
  const Row rows[] = {
      {"友達に電話しました。", "给朋友打了电话。"},
      {"後でホテルに電話します。", "待会儿给酒店打电话。"},
      {"警察に電話してください。", "请给警察打电话。"},
      {"家に電話しました。", "给家里打了电话。"},
      {"先生に電話をかけました。", "给老师打了电话。"},
      {"電話しました。", "打了电话。"},
      {"友達に会いました。", "见了朋友。"},
  };
  ExpectEach(rows);
}

// A verb stem before 終わる / 終える is done to its end: 完 after the verb, 了 after 完 in the past, and
// the negation before the verb (还没看完); a stem before 始める takes its negation the same way.
// 終わる of its own subject stays 结束.
TEST_F(CallsAndComplements, AnActionDoneToItsEnd) {
  const Row rows[] = {
      {"手紙を書き終えました。", "写完了信。"},
      {"まだ食べ終わっていない。", "还没吃完。"},
      {"まだ読み終わっていません。", "还没读完。 | 还没看完。"},
      {"その本はもう読み終わりましたか。", "那本书已经读完了吗？ | 那本书已经看完了吗？"},
      {"まだ読み始めていません。", "还没开始读。 | 还没开始看。"},
      {"会議は三時に終わります。", "会议三点结束。"},
  };
  ExpectEach(rows);
}

}  // namespace

// Clauses that say when the main clause happens, and how two clauses link, through the analyser, our
// parser and the whole transfer. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class TimeClauses : public karavel::morvandel::testing::SentenceTable {};

// A past verb before とき / 時 sets the time of the main clause: …的时候 with no 了 inside it; a past
// verb before an ordinary noun and a past main clause keep what they said.
TEST_F(TimeClauses, AWhenClauseSaysNoLe) {
  const Row rows[] = {
      {"日本に行ったとき、富士山を見ました。", "去日本的时候，看了富士山。 | 去日本的时候看了富士山。"},
      {"駅に着いた時、雨が降っていました。", "到车站的时候，在下雨。 | 到车站的时候，下雨了。 | 到车站的时候，正在下雨。"},
      {"暇なとき、本を読みます。", "有空的时候，看书。 | 有空的时候看书。"},
      {"昨日買った本を読みました。", "看了昨天买的书。"},
  };
  ExpectEach(rows);
}

// V-たまま: the state left as it was while the main verb is done is V着 before it (开着窗户睡觉);
// そのまま, with no verb before it, is left alone.
TEST_F(TimeClauses, AStateLeftAsItWasIsHeldWithZhe) {
  const Row rows[] = {
      {"窓を開けたまま寝ました。", "开着窗户睡了觉。 | 开着窗户睡觉了。"},
      {"電気をつけたまま出かけました。", "开着灯出门了。 | 打开着灯出门了。"},
      {"眼鏡をかけたまま泳ぎました。", "戴着眼镜游泳了。 | 戴着眼镜游了泳。"},
  };
  ExpectEach(rows);
}

}  // namespace

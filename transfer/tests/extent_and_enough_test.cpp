// Sentences that say how much: enough of a thing, or a quality or an act taken so far that a clause
// tells its extent. Through the analyser, our parser and the whole transfer; each row's Chinese is
// written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ExtentAndEnough : public karavel::morvandel::testing::SentenceTable {};

// 十分 of enough said as the predicate is 够: 了 when stated, 就 after what would do, 不够 denied;
// before ある or 持つ after a topic it is enough too, never ten minutes, which stays counted where the
// way or a wait goes with it.
TEST_F(ExtentAndEnough, EnoughAsThePredicate) {
  const Row rows[] = {
      {"お金は十分です。", "钱够了。 | 钱足够。"},
      {"もう十分です。", "已经够了。"},
      {"一人で十分です。", "一个人就够了。"},
      {"これで十分ですか。", "这个就够了吗？ | 这样就够了吗？"},
      {"時間は十分あります。", "时间够了。 | 时间足够。 | 有足够的时间。"},
      {"時間が十分ありません。", "时间不够。 | 没有足够的时间。"},
      {"お金は十分持っています。", "钱够了。 | 钱带够了。 | 有足够的钱。"},
      {"水は十分ありますか。", "水够吗？"},
      {"十分な時間があります。", "有足够的时间。"},
      {"あと十分あります。", "还有十分钟。"},
      {"十分待ってください。", "请等十分钟。"},
  };
  ExpectEach(rows);
}

// A clause before ほど measures the quality or the act after it: 得 and the clause after the predicate,
// no 很 and no 了 (累得不能走); a foot the analysis hung it on gives way to the pain; dying is 要死, a
// feeling alone one stirred in anyone (让人吃惊); a thing had keeps its clause behind a comma.
TEST_F(ExtentAndEnough, AClauseOfExtentAfterDe) {
  const Row rows[] = {
      {"歩けないほど疲れました。", "累得不能走。 | 累得走不动了。 | 累得走不动。 | 累得不能走了。"},
      {"眠れないほどうるさいです。", "吵得睡不着。"},
      {"眠れないほど足が痛いです。", "脚疼得睡不着。"},
      {"涙が出るほど笑いました。", "笑得流眼泪。 | 笑得眼泪都出来了。"},
      {"死ぬほど暑いです。", "热得要死。"},
      {"泣きたいほど痛かったです。", "疼得简直想要哭。 | 疼得想哭。"},
      {"驚くほど安いです。", "便宜得让人吃惊。"},
      {"予約しないと入れないほど人気があります。", "很受欢迎，不预订就进不去。"},
  };
  ExpectEach(rows);
}

}  // namespace

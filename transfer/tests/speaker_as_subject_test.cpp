// The speaker as the subject of a clause that explains before a request or a question, through the
// analyser, our parser and the whole transfer. Each row's Chinese is written by hand.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class SpeakerAsSubject : public karavel::morvandel::testing::SentenceTable {};

// What the speaker did, missed or does not understand, told before asking for help, names them
// (我丢了手机，…; 我迷路了，…), after the 因为 of a reason when there is one.
TEST_F(SpeakerAsSubject, AnActOrALackTheSpeakerTellsOf) {
  const Row rows[] = {
      {"レストランで眼鏡を落としたので、探してもらえますか。",
       "我在餐厅丢了眼镜，能帮我找一下吗？ | 因为我在餐厅丢了眼镜，能帮我找一下吗？"},
      {"道に迷ったんですが、駅はどこですか。", "我迷路了，车站在哪里？"},
      {"寝坊したので、タクシーを呼んでください。", "我睡过头了，请帮我叫出租车。 | 因为我睡过头了，请帮我叫出租车。"},
      {"風邪をひいたので、薬をください。", "我感冒了，请给我药。 | 因为我感冒了，请给我药。"},
      {"英語が話せないので、ゆっくり話してください。",
       "我不会说英语，请说慢一点。 | 我不会说英语，请慢慢说。 | 因为我不会说英语，请慢慢说。"},
  };
  ExpectEach(rows);
}

// Chinese leaves the speaker unsaid too where a thing is what the clause tells of (钥匙丢了, 伞忘在
// 车上了, 公共汽车不来), where the clause names its own subject or topic, where a wish names its wisher
// once (我想去北京), and where nothing is asked after the clause.
TEST_F(SpeakerAsSubject, NoSpeakerWhereAThingOrSomeoneElseIsTold) {
  const Row rows[] = {
      {"財布をなくしたので、どうすればいいですか。", "钱包丢了，怎么办？ | 钱包丢了，怎么办才好？"},
      {"バスに傘を忘れたので、探してもらえますか。", "伞忘在公共汽车上了，能帮我找一下吗？"},
      {"バスが来ないので、タクシーを呼んでください。",
       "公共汽车不来，请帮我叫出租车。 | 因为公共汽车不来，请帮我叫出租车。"},
      {"子供が道に迷ったので、探してください。", "孩子迷路了，请帮我找一下。 | 孩子迷路了，请找一下。"},
      {"北京に行きたいのですが、何番線ですか。", "我想去北京，几号站台？ | 我想去北京，是几号站台？ | 我想去北京，在几号站台？"},
  };
  ExpectEach(rows);
}

}  // namespace

// Things carried, sent, handed over, lent and put down, and where or to whom they go, through the
// analyser, our parser and the whole transfer. Each row's Chinese is written by hand.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ThingsCarriedAndHanded : public karavel::morvandel::testing::SentenceTable {};

// A thing moved to a place or a person with に, へ or まで is taken with 把 before the verb, and the goal
// follows it: 到 a place, 给 a person, with the past's 了 after them; a verb that says its own 给 (借给)
// takes no second one.
TEST_F(ThingsCarriedAndHanded, AThingMovedToItsGoal) {
  const Row rows[] = {
      {"この荷物を二階に運んでください。", "请把这件行李搬到二楼。 | 请把这个行李搬到二楼。"},
      {"荷物を部屋まで運んでください。", "请把行李搬到房间。"},
      {"荷物をホテルに届けてください。", "请把行李送到酒店。"},
      {"このチケットを彼に渡してください。", "请把这张票交给他。"},
      {"友達に本を返しました。", "把书还给了朋友。 | 把书还给朋友了。"},
      {"本を図書館に返しました。", "把书还到了图书馆。 | 把书还给了图书馆。 | 把书还到图书馆了。"},
      {"友達に本を貸しました。", "把书借给了朋友。 | 把书借给朋友了。"},
      {"手紙を日本に送りたいです。", "想把信寄到日本。 | 我想把信寄到日本。"},
      {"何を彼に渡しましたか。", "把什么交给了他？ | 把什么交给他了？"},
      {"書類を市役所に出しました。", "把文件交到了市政府。 | 把文件交给了市政府。"},
      // A thing changed into another goes to what it becomes after 成.
      {"日本円を人民元に替えたいです。", "想把日元换成人民币。"},
      {"日本語を中国語に訳してください。", "请把日语翻译成汉语。 | 请把日语翻译成中文。"},
      // 両替 of money with its object says only its verb (换, not 换钱); 円 alone is the currency.
      {"円を人民元に両替したいです。", "想把日元换成人民币。"},
      {"部屋を禁煙室に変えてください。", "请把房间换成无烟房。 | 请把房间换成禁烟房间。"},
      // 能 stands before 把 and the thing taken.
      {"ここでドルを円に両替できますか。", "在这里能把美元换成日元吗？ | 能在这里把美元换成日元吗？"},
      {"荷物を部屋に運ぶことができますか。", "能把行李搬到房间吗？ | 能把行李搬到房间里吗？"},
      {"ここでドルを両替できますか。", "在这里能换美元吗？ | 能在这里换美元吗？"},
  };
  ExpectEach(rows);
}

// A thing dropped at a place, told done, is spoken of first and lies at the place after the verb (丢在),
// somewhere too (丢在哪里了), with no side word after that.
TEST_F(ThingsCarriedAndHanded, AThingDroppedSomewhere) {
  const Row rows[] = {
      {"タクシーの中に携帯を落としました。", "手机丢在出租车上了。 | 手机丢在出租车里了。 | 手机掉在出租车里了。"},
      {"道に財布を落とした。", "钱包丢在路上了。 | 钱包掉在路上了。"},
      {"財布をどこかに落としたみたいです。", "钱包好像丢在哪里了。 | 钱包好像掉在哪里了。"},
  };
  ExpectEach(rows);
}

// Asked not to, the 别 stands before 把; a time with に is when, not where (请三点送行李), and a person
// a favour is done for keeps 给 before the verb (给朋友寄了礼物).
TEST_F(ThingsCarriedAndHanded, NotAGoalOrAskedNotTo) {
  const Row rows[] = {
      {"本を友達に返さないでください。", "请别把书还给朋友。 | 请不要把书还给朋友。"},
      {"三時に荷物を届けてください。", "请三点送行李。 | 请在三点送行李。"},
      {"友達にプレゼントを送ってあげました。", "我给朋友寄了礼物。 | 给朋友寄了礼物。"},
  };
  ExpectEach(rows);
}

}  // namespace

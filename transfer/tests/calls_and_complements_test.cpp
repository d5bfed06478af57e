// Sentences of everyday narration whose Chinese needs a word Japanese leaves to the verb: whom a call
// goes to (给), a meeting by chance (遇到), an action done to its end (完), what was done without another action (没…就) and
// knowing a thing well (很了解). Through the analyser, our parser and the whole
// transfer; each row's Chinese is written by hand from the grammar of both languages, not taken from
// the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class CallsAndComplements : public karavel::morvandel::testing::SentenceTable {};

// The person, home, shop or desk one calls takes 给 before it; without it the person would be the caller.
// A に phrase of another verb keeps its own Chinese.
TEST_F(CallsAndComplements, ACallGoesToWhomOneCalls) {
  const Row rows[] = {
      {"友達に電話しました。", "给朋友打了电话。"},
      {"後でホテルに電話します。", "待会儿给酒店打电话。"},
      {"警察に電話してください。", "请给警察打电话。"},
      {"家に電話しました。", "给家里打了电话。"},
      {"先生に電話をかけました。", "给老师打了电话。"},
      {"フロントに電話してください。", "请给前台打电话。"},
      {"電話しました。", "打了电话。"},
      {"友達に会いました。", "见了朋友。"},
  };
  ExpectEach(rows);
}

// 会う of a meeting by chance, with 偶然, たまたま or ばったり, or of one met told as whom one came across,
// is 遇到; a meeting arranged keeps 见.
TEST_F(CallsAndComplements, AMeetingByChance) {
  const Row rows[] = {
      {"駅で偶然友達に会いました。", "在车站偶然遇到了朋友。"},
      {"デパートでばったり先生に会いました。", "在百货商店碰巧遇到了老师。 | 在百货商店偶然遇到了老师。"},
      {"昨日会った人は中国人でした。", "昨天遇到的人是中国人。"},
      {"電車の中で会った人が道を教えてくれました。", "在火车上遇到的人告诉了我路。 | 在电车上遇到的人告诉了我路。"},
      {"明日友達に会います。", "明天见朋友。"},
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

// An activity finished with 済ませる is said with its own verb and 完 (吃完饭), or 好 when finished
// beforehand (先买好东西); a meal named as the topic stays first (早饭已经吃完了). Never 办完, which runs
// an errand.
TEST_F(CallsAndComplements, AnActivityFinishedWithSumaseru) {
  const Row rows[] = {
      {"食事を済ませました。", "吃完饭了。 | 吃完了饭。"},
      {"朝ご飯はもう済ませました。", "早饭已经吃完了。"},
      {"洗濯を済ませておきます。", "先洗好衣服。"},
      // The thing of an activity named as the topic is what the finishing is done to (把东西买完).
      {"買い物は早めに済ませましょう。", "早点把东西买完吧。 | 早点把东西买好吧。"},
      {"洗濯は午前中に済ませます。", "上午把衣服洗完。 | 在上午把衣服洗完。"},
  };
  ExpectEach(rows);
}

// ないで before a main clause told in the past: the first action did not happen (没) and the second
// was done all the same (就). A prohibition with ないでください stays as it was.
TEST_F(CallsAndComplements, WhatWasDoneWithoutAnotherAction) {
  const Row rows[] = {
      {"傘を持たないで出かけました。", "没拿伞就出门了。 | 没带伞就出门了。"},
      {"何も言わないで帰ってしまった。", "什么都没说就回去了。 | 什么也没说就回去了。"},
      {"写真を撮らないでください。", "请别拍照片。 | 请不要拍照。 | 请别拍照。"},
  };
  ExpectEach(rows);
}

// よく before 知っている says how well one knows a thing or a place (很了解); denied it is 不太知道.
TEST_F(CallsAndComplements, KnowingAThingWell) {
  const Row rows[] = {
      {"彼のことをよく知っています。", "很了解他。 | 我很了解他。"},
      {"この辺りはよく知っています。", "这一带很了解。 | 我很了解这一带。 | 这附近很了解。"},
      {"よく知りません。", "不太知道。"},
  };
  ExpectEach(rows);
}

// 効く of a medicine or a machine works or not: 管用 (空调不管用, never 没有效), よく before it how well.
TEST_F(CallsAndComplements, AMedicineOrAMachineWorks) {
  const Row rows[] = {
      {"エアコンが効きません。", "空调不管用。"},
      {"この薬はよく効きます。", "这个药很管用。"},
      {"この薬はあまり効きません。", "这个药不太管用。"},
  };
  ExpectEach(rows);
}

}  // namespace

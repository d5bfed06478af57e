// Verbs of speaking, thinking, feeling and deciding and the nouns said as such verbs, through the analyser, our
// parser and the whole transfer. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class SpeakingAndFeeling : public karavel::morvandel::testing::SentenceTable {};

// The person one tells, asks, explains to or writes to, named with に, is whom the act reaches (跟朋友说,
// 告诉他, 向她说明, 给朋友写信), never the one who acts; a person who is the subject chooses no such
// sense (他在听收音机, never 问收音机).
TEST_F(SpeakingAndFeeling, ThePersonAddressedWithNi) {
  const Row rows[] = {
      {"友達に話しました。", "跟朋友说了。 | 对朋友说了。 | 告诉了朋友。"},
      {"彼に伝えました。", "告诉了他。 | 转告了他。 | 告诉他了。"},
      {"みんなに伝えてください。", "请告诉大家。 | 请转告大家。"},
      {"彼女に事情を説明しました。", "向她说明了情况。 | 给她解释了情况。"},
      {"先生に質問してもいいですか。", "可以向老师提问吗？ | 可以问老师问题吗？"},
      {"友達を家族に紹介しました。", "向家人介绍了朋友。 | 把朋友介绍给了家人。"},
      {"友達に手紙を書きました。", "给朋友写了信。"},
      {"彼はラジオを聞いています。", "他在听收音机。"},
      {"質問してもいいですか。", "可以提问吗？"},
      {"日本語を話します。", "说日语。"},
  };
  ExpectEach(rows);
}

// A thing still kept in mind with 覚えている is remembered, 记得, and denied with 不 (不记得密码); 覚える
// alone is learning it by heart, 记住, and one not learnt is 没记住.
TEST_F(SpeakingAndFeeling, RememberingAgainstLearning) {
  const Row rows[] = {
      {"パスワードを覚えていません。", "不记得密码。 | 我不记得密码了。 | 不记得密码了。"},
      {"友達の誕生日を覚えていますか。", "记得朋友的生日吗？ | 你记得朋友的生日吗？"},
      {"日本の歌をたくさん覚えました。", "记住了很多日本歌。 | 学会了很多日本歌。"},
      {"名前を覚えなかった。", "没记住名字。"},
      {"名前を覚えてください。", "请记住名字。"},
  };
  ExpectEach(rows);
}

// What one said, closed by と and told with 言う, follows 说 with no 了 of its own, and a quality in it is
// stated as in a main clause (他说很忙); words said with no quote keep their 了 (他那样说了).
TEST_F(SpeakingAndFeeling, WhatOneSaid) {
  const Row rows[] = {
      {"彼は忙しいと言っていました。", "他说很忙。 | 他说他很忙。"},
      {"彼女は中国に行ったことがあると言いました。", "她说去过中国。 | 她说她去过中国。"},
      {"彼は明日来ると言っていました。", "他说明天来。 | 他说明天会来。"},
      {"彼はそう言いました。", "他那样说了。 | 他这么说了。 | 他是这么说的。"},
  };
  ExpectEach(rows);
}

// A feeling Chinese says as a state (困る, 驚く, がっかりする), felt in the past or still felt, is that
// state with 很 and no 了, bare after a degree word; an act in the て-form before it is its cause, done
// first, then a pause (迷了路，很为难); what the feeling is felt at with に is after 对, no object.
TEST_F(SpeakingAndFeeling, AFeelingAndWhatCausedIt) {
  const Row rows[] = {
      {"困りました。", "很为难。"},
      {"本当に困りました。", "真为难。 | 真的很为难。"},
      {"彼はとても驚いていました。", "他非常吃惊。"},
      {"道に迷って困りました。", "迷了路，很为难。 | 迷路了，很为难。"},
      {"財布をなくして困っています。", "钱包丢了，很为难。"},
      {"そのニュースを聞いてびっくりしました。", "听了那条新闻，很吃惊。 | 听到那条新闻，很吃惊。"},
      {"試験の結果にがっかりしました。", "对考试的结果很失望。 | 对考试结果很失望。"},
      {"彼女の態度にがっかりしました。", "对她的态度很失望。"},
      {"手紙を読んでうれしかったです。", "看了信，很高兴。 | 读了信，很高兴。"},
      {"困りませんでした。", "没为难。 | 不为难。"},
      // A cause denied: what did not happen, 没, when the feeling is past; a state denied keeps 不.
      {"彼が来なくてがっかりしました。", "他没来，很失望。"},
      {"バスが来なくて困りました。", "公共汽车没来，很为难。 | 公交车没来，很为难。"},
      {"道がわからなくて困っています。", "不知道路，很为难。"},
      {"日本語が話せなくて困りました。", "不会说日语，很为难。"},
  };
  ExpectEach(rows);
}

// ことにする decides: 决定 before the act, denied or not (决定不去), after the time and after a word that
// weighs the whole (还是决定…, 最后决定…), before a manner (决定慢慢休息).
TEST_F(SpeakingAndFeeling, DecidingToDoOrNotTo) {
  const Row rows[] = {
      {"やっぱり行かないことにした。", "还是决定不去。 | 还是决定不去了。"},
      {"雨なので、出かけないことにしました。", "下雨，所以决定不出门。 | 因为下雨，决定不出门了。 | 因为下雨，决定不出门。"},
      {"結局、電車で行くことにしました。", "最后，决定坐火车去。 | 最后决定坐火车去。 | 最后，决定坐电车去。"},
      {"明日は家で休むことにします。", "明天决定在家休息。"},
      {"ゆっくり休むことにした。", "决定慢慢休息。 | 决定好好休息。"},
  };
  ExpectEach(rows);
}

// An act named with の and given up with やめる is no longer done: 不…了 after the whole act, 别…了 asked
// of the hearer, 了吧 proposed; never 停止 before it.
TEST_F(SpeakingAndFeeling, GivingUpAnAct) {
  const Row rows[] = {
      {"雨が降ってきたので、公園に行くのをやめました。", "下起雨来了，所以不去公园了。 | 下雨了，所以不去公园了。"},
      {"タバコを吸うのをやめました。", "不抽烟了。 | 戒烟了。"},
      {"疲れたので、今日は買い物に行くのはやめます。", "累了，所以今天不去买东西了。 | 因为累了，今天不去买东西了。"},
      {"テレビを見るのをやめてください。", "请别看电视了。 | 别看电视了。"},
      {"泣くのはやめて。", "别哭了。"},
      {"今日は山に登るのはやめよう。", "今天不爬山了吧。 | 今天别爬山了吧。"},
  };
  ExpectEach(rows);
}

}  // namespace

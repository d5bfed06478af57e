// Greetings between people, how many a family or a party is, and what a group does together,
// through the analyser, our parser and the whole transfer. Each row's Chinese is written by hand
// from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class PeopleAndGreetings : public karavel::morvandel::testing::SentenceTable {};

// A family's members are counted with 口, and the family has them: asked of the hearer's family
// (你家), told of the speaker's (我家), with no copula; a count of people elsewhere keeps 个.
TEST_F(PeopleAndGreetings, AFamilyIsCountedWithKou) {
  const Row rows[] = {
      {"家族は何人ですか。", "你家有几口人？"},
      {"何人家族ですか。", "你家有几口人？"},
      {"四人家族です。", "我家有四口人。"},
      {"家族は二人です。", "我家有两口人。"},
      {"うちは五人家族です。", "我家有五口人。"},
      {"子供が三人います。", "有三个孩子。"},
  };
  ExpectEach(rows);
}

// A group with で does the thing together: everyone (大家一起), the family or friends all (跟家人一起,
// 跟朋友一起), or a
// counted party, ourselves when told and the hearers when asked, unless the sentence names them.
TEST_F(PeopleAndGreetings, AGroupWithDeDoesItTogether) {
  const Row rows[] = {
      {"みんなで食べましょう。", "大家一起吃吧。"},
      {"みんなで写真を撮りました。", "大家一起拍了照片。 | 大家一起拍了照。"},
      {"家族で旅行します。", "跟家人一起旅行。 | 和家人一起旅行。"},
      {"友達みんなで写真を撮りました。", "跟朋友一起拍了照片。 | 和朋友一起拍了照片。 | 跟朋友们一起拍了照片。"},
      {"夏休みに家族で京都へ行きました。", "暑假跟家人一起去了京都。 | 暑假和家人一起去了京都。"},
      {"三人で来ました。", "我们三个人来的。 | 我们三个人来了。"},
      {"何人で来ましたか。", "你们几个人来的？"},
      {"二人で行きましょう。", "我们两个人去吧。"},
      {"子供たちは二人で遊んでいます。", "孩子们两个人在玩。"},
      {"私たちは三人で来ました。", "我们三个人来了。 | 我们三个人来的。"},
      {"私は学生で、妹は会社員です。", "我是学生，妹妹是公司职员。"},
      {"一人で来ました。", "一个人来的。 | 一个人来了。"},
      {"自分で作りました。", "自己做了。"},
  };
  ExpectEach(rows);
}

// The greetings of meeting people are set phrases, however they are written and with a final
// particle after them, and どうぞ adds no second 请 to one that holds it.
TEST_F(PeopleAndGreetings, GreetingsAreSetPhrases) {
  const Row rows[] = {
      {"初めまして。", "初次见面。"},
      {"はじめまして。", "初次见面。"},
      {"どうぞよろしくお願いします。", "请多关照。"},
      {"よろしくお願いします。", "请多关照。"},
      {"お久しぶりです。", "好久不见。"},
      {"久しぶりですね。", "好久不见。 | 好久不见啊。"},
      {"お疲れ様でしたね。", "辛苦了。 | 辛苦了啊。"},
      {"お先に失礼します。", "我先走了。 | 我先告辞了。"},
      {"息子さんは何をしていますか。", "你儿子在做什么？ | 你儿子做什么工作？"},
      {"お元気ですか。", "你好吗？"},
      {"おかげさまで、元気です。", "托您的福，我很好。"},
      {"お疲れ様でした。", "辛苦了。"},
      {"お気をつけて。", "路上小心。"},
      {"どうもありがとうございました。", "非常感谢。 | 太谢谢了。"},
      {"どうもすみません。", "真对不起。 | 实在对不起。"},
      {"ただいま。", "我回来了。"},
      {"ただいま準備中です。", "现在正在准备。 | 现在正在准备中。"},
      {"お誕生日おめでとうございます。", "生日快乐。 | 祝你生日快乐。"},
      {"明けましておめでとうございます。", "新年快乐。"},
  };
  ExpectEach(rows);
}

// Regards sent through the hearer: the one greeted after 代我向, before 问好, whether よろしく closes
// the sentence or a verb of passing words on does.
TEST_F(PeopleAndGreetings, RegardsAreSentThroughTheHearer) {
  const Row rows[] = {
      {"お母さんによろしく。", "代我向母亲问好。 | 代我向你母亲问好。"},
      {"ご家族によろしくお伝えください。", "请代我向你家人问好。"},
      {"田中さんによろしく伝えてください。", "请代我向田中先生问好。"},
      {"皆さんによろしく言ってください。", "请代我向大家问好。"},
  };
  ExpectEach(rows);
}

// さん after a calling says nothing in Chinese, and the one so called picks the verb's sense as the
// bare noun would (问, not 听); after a name さん stays 先生.
TEST_F(PeopleAndGreetings, ACallingWithSanIsTheCallingAlone) {
  const Row rows[] = {
      {"店員さんに聞きました。", "问了店员。"},
      {"運転手さんに聞いてください。", "请问司机。 | 请问一下司机。"},
      {"駅員さんが教えてくれました。", "车站工作人员告诉了我。 | 站务员告诉了我。"},
      {"田中さんが来ました。", "田中先生来了。"},
  };
  ExpectEach(rows);
}

// An event named before おめでとう is what 恭喜你 congratulates the hearer on; a verb-object verb
// says its two parts together.
TEST_F(PeopleAndGreetings, AnEventIsCongratulatedOn) {
  const Row rows[] = {
      {"卒業おめでとう！", "恭喜你毕业！"},
      {"ご結婚おめでとうございます。", "恭喜你结婚。 | 恭喜你们结婚。"},
      {"就職おめでとう。", "恭喜你就业。 | 恭喜你找到工作。"},
      {"おめでとう。", "恭喜。 | 恭喜你。"},
  };
  ExpectEach(rows);
}

// An act in the て-form before an apology is what the speaker is sorry for: sorry first, then the
// act, done; lateness is coming late, or the thing named being late.
TEST_F(PeopleAndGreetings, AnActIsApologisedFor) {
  const Row rows[] = {
      {"遅くなってすみません。", "对不起，来晚了。 | 对不起，我来晚了。"},
      {"返事が遅くなってすみません。", "对不起，回答晚了。 | 对不起，回复晚了。"},
      {"お待たせしてすみません。", "对不起，让您久等了。"},
      {"ご迷惑をおかけして申し訳ありません。", "非常抱歉，添麻烦了。 | 非常抱歉，给您添麻烦了。"},
      {"急に電話してごめんなさい。", "对不起，突然打电话了。 | 对不起，突然给你打电话。"},
      {"すみません、遅れました。", "对不起，迟到了。 | 对不起，我迟到了。"},
  };
  ExpectEach(rows);
}

// Glad to have met: with no one named, the one met is the hearer (见到你), not the ability 能见.
TEST_F(PeopleAndGreetings, GladToMeetTheHearer) {
  const Row rows[] = {
      {"会えてうれしいです。", "见到你很高兴。 | 很高兴见到你。"},
      {"また会えてうれしいです。", "又见到你很高兴。 | 很高兴又见到你。 | 再见到你很高兴。"},
  };
  ExpectEach(rows);
}

// An undertaking with で that is the reason for an act is said with 因为, as speech says it.
TEST_F(PeopleAndGreetings, AnUndertakingIsTheReasonWithYinwei) {
  const Row rows[] = {
      {"仕事で中国に来ました。", "因为工作来了中国。 | 因为工作来中国了。"},
      {"用事で遅れました。", "因为有事迟到了。 | 因为事情迟到了。"},
  };
  ExpectEach(rows);
}

// A favour done for the speaker before ありがとう or 助かる is what 谢谢你 thanks the hearer for, the
// speaker named where the verb has a place for whom it is done (谢谢你告诉我); a favour asked keeps 请.
TEST_F(PeopleAndGreetings, AFavourIsThankedFor) {
  const Row rows[] = {
      {"手伝ってくれてありがとう。", "谢谢你帮忙。"},
      {"教えてくれてありがとうございます。", "谢谢你告诉我。"},
      {"手伝ってくれて助かりました。", "谢谢你帮忙。"},
      {"教えてくれて助かった。", "谢谢你告诉我。"},
      {"来てくれてありがとう。", "谢谢你来。"},
      {"手伝ってください。", "请帮忙。 | 请帮我。 | 请帮帮我。"},
  };
  ExpectEach(rows);
}

}  // namespace

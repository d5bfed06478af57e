// Honorific and humble forms in sentences of their own, through the analyser, our parser and the
// whole transfer with its rules: a notice that forbids politely (ご遠慮ください, お控えください) says
// 请勿 before what it forbids; お + stem + になる and ご + noun + になる are the verb itself;
// お + stem + する and お + stem + ください keep the verb. Each row's Chinese is what a speaker says
// (written by hand).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class PoliteForms : public karavel::morvandel::testing::SentenceTable {};

TEST_F(PoliteForms, NoticesThatForbidPolitely) {
  const Row rows[] = {
      {"写真撮影はご遠慮ください。", "请勿拍照。"},
      {"喫煙はご遠慮ください。", "请勿吸烟。"},
      {"通話はお控えください。", "请勿通话。"},
      {"飲食はご遠慮下さい。", "请勿饮食。"},
      {"喫煙はおやめください。", "请勿吸烟。"},
      // A ban right after the action, or a ban of the dictionary, is the predicate, with no 是.
      {"このエレベーターは使用禁止です。", "这个电梯禁止使用。 | 这部电梯禁止使用。"},
      {"ここは駐車禁止です。", "这里禁止停车。"},
      {"危険ですので、立ち入り禁止です。", "因为很危险，禁止入内。 | 危险，禁止入内。"},
      {"火気厳禁。", "严禁烟火。"},
      // お断りします refuses what the topic names: 谢绝 before it.
      {"ペットの同伴はお断りします。", "谢绝宠物的陪同。 | 谢绝携带宠物。 | 谢绝宠物陪同。"},
      {"通話はおやめください。", "请勿通话。"},
      // Not a notice: the plain verb and お + stem + ください stay as they were.
      {"少々お待ちください。", "请稍微等。 | 请稍等。"},
      // ませ, the imperative of ます, after ください says nothing more.
      {"少々お待ちくださいませ。", "请稍微等。 | 请稍等。"},
      {"足元にご注意くださいませ。", "请注意脚下。"},
  };
  ExpectEach(rows);
}

TEST_F(PoliteForms, HonouredActionsAreTheVerbItself) {
  const Row rows[] = {
      {"先生はもうお帰りになりました。", "老师已经回去了。"},
      {"社長は何時にお戻りになりますか。", "总经理几点回来？"},
      {"お客様はもうお休みになりました。", "客人已经休息了。"},
      {"部長は会議に出席されました。", "部长出席了会议。 | 部长出席会议。"},
      {"先生は何時に来られますか。", "老师几点来？"},
      // ご + a noun of action + になる is that action, ご覧 a look (看), never 成为.
      {"この写真をご覧になりましたか。", "看了这张照片吗？ | 看过这张照片吗？ | 您看过这张照片吗？"},
      {"会議室をご利用になりますか。", "使用会议室吗？ | 您使用会议室吗？ | 要用会议室吗？"},
      // The verb's object and place stay its own, after the verb (用筷子), never before it.
      {"お箸をお使いになりますか。", "用筷子吗？ | 您用筷子吗？"},
      {"駅で切符をお買いになりましたか。", "在车站买了票吗？ | 您在车站买票了吗？ | 在车站买的票吗？"},
      {"あちらをご覧ください。", "请看那边。"},
  };
  ExpectEach(rows);
}

// A question with no one named who acts asks the hearer, honouring them: no 被. Something taken
// from one, asked after as past, is still suffered.
TEST_F(PoliteForms, HonouringQuestionsAreNoPassive) {
  const Row rows[] = {
      {"何時ごろ戻られますか。", "几点左右回来？ | 您几点左右回来？ | 大概几点回来？"},
      {"どちらに泊まられますか。", "住在哪里？ | 住在哪边？ | 您住在哪里？"},
      {"何を飲まれますか。", "喝什么？ | 您喝什么？"},
      {"明日は何時に出発されますか。", "明天几点出发？ | 您明天几点出发？"},
      {"いつ日本に来られましたか。", "什么时候来了日本？ | 您什么时候来的日本？ | 什么时候来日本的？"},
      // One can, asked of a verb of one stem or of 来る: not honouring but 能.
      {"駅へ来られますか。", "能来车站吗？"},
      {"何を盗まれましたか。", "被偷了什么？ | 什么被偷了？"},
  };
  ExpectEach(rows);
}

TEST_F(PoliteForms, HumbleVerbs) {
  const Row rows[] = {
      {"明日の午後に伺います。", "明天下午拜访。 | 明天下午去拜访。"},
      {"ご迷惑をおかけしました。", "添麻烦了。"},
      {"本日中にお送りします。", "今天之内寄。 | 今天之内寄给您。 | 我今天之内寄。 | 我今天之内寄给您。"},
      // The humble いたす is する: a noun before it says the verb and keeps the tense (确认了).
      {"ご予約を確認いたしました。", "确认了预订。 | 已经确认了预订。 | 确认了您的预订。"},
      {"本日の営業は終了いたしました。", "今天的营业结束了。 | 今天的营业已经结束了。"},
      {"先日お電話いたしました。", "我前几天打了电话。 | 前几天打了电话。 | 我前几天给您打了电话。"},
      {"ご迷惑をおかけいたしました。", "添麻烦了。 | 给您添麻烦了。"},
  };
  ExpectEach(rows);
}

// An act humbled with お or ご is the speaker's, named when the clause names no one else (我马上查);
// asked with ましょうか it is offered (我来…吧), not proposed as done together.
TEST_F(PoliteForms, HumbleActsAreTheSpeakers) {
  const Row rows[] = {
      {"お荷物をお持ちしましょうか。", "我来拿行李吧。 | 我来帮您拿行李吧。 | 我帮您拿行李吧。"},
      {"タクシーをお呼びしましょうか。", "我来叫出租车吧。 | 我帮您叫出租车吧。"},
      {"すぐにお調べします。", "我马上查。 | 我马上查一下。"},
      {"後でお電話します。", "我待会儿打电话。 | 我待会儿给您打电话。"},
      {"私がお手伝いしましょうか。", "我帮忙吧。 | 我来帮忙吧。 | 我来帮您吧。"},
  };
  ExpectEach(rows);
}

// いただける stated says what one may do (可以), with the adverbs after it; asked, it asks a favour (能帮我…吗).
TEST_F(PoliteForms, WhatOneMayHave) {
  const Row rows[] = {
      {"こちらでお待ちいただけます。", "可以在这边等。 | 可以在这里等。"},
      {"無料でお使いいただけます。", "可以免费用。 | 可以免费使用。"},
      {"教えていただけますか。", "能请告诉我吗？ | 能告诉我吗？"},
  };
  ExpectEach(rows);
}

// A favour asked politely whether the hearer can do it is 能帮我…吗, as with てもらえますか; the speaker
// is named where the verb reaches someone (能借给我), an act honoured with ご, a state brought about,
// the hearer's own conduct or one's own act let be done asks no help (能确认吗, 能安静一点吗, 能再等一下吗,
// 能让我…吗).
TEST_F(PoliteForms, FavoursAskedWhetherTheHearerCan) {
  const Row rows[] = {
      {"タクシーを呼んでいただけますか。", "能帮我叫出租车吗？"},
      {"窓を開けていただけませんか。", "能帮我开窗户吗？ | 能帮我打开窗户吗？"},
      {"タクシーを呼んでくださいませんか。", "能帮我叫出租车吗？"},
      {"窓を開けてくださいますか。", "能帮我开窗户吗？ | 能帮我打开窗户吗？"},
      {"電話を貸していただけませんか。", "能借给我电话吗？"},
      {"駅への行き方を教えていただけますか。", "能告诉我去车站怎么走吗？"},
      {"ご確認いただけますか。", "能确认吗？ | 能确认一下吗？"},
      {"静かにしていただけませんか。", "能安静一点吗？"},
      {"少し静かにしていただけませんか。", "能安静一点吗？"},
      {"ここに座らせていただけますか。", "能让我坐在这里吗？ | 我可以坐在这里吗？"},
      {"手伝っていただけませんか。", "能帮帮我吗？ | 能帮我一下吗？"},
      // Waiting or speaking is the hearer's own conduct: no 帮我.
      {"もう少し待っていただけますか。", "能再等一下吗？ | 能再等一会儿吗？"},
      {"もう一度言っていただけますか。", "能再说一次吗？ | 能再说一遍吗？"},
  };
  ExpectEach(rows);
}

// People counted with respect (お二人様, 三名様) are counted with 位, 様 saying no 先生; a limit for
// each person stays a limit.
TEST_F(PoliteForms, PeopleCountedWithRespect) {
  const Row rows[] = {
      {"お二人様、こちらへどうぞ。", "两位，请往这边。 | 两位，这边请。 | 两位，请到这边。"},
      {"お一人様ですか。", "是一位吗？ | 一位吗？ | 您是一个人吗？"},
      {"お客様は三名様です。", "客人是三位。"},
      {"お一人様一点限り", "每人限一件"},
  };
  ExpectEach(rows);
}

// お願いします or お願いいたします after a phrase of how, where or when asks for the action the topic
// names, done so.
TEST_F(PoliteForms, ATopicsActionAskedWithOnegai) {
  const Row rows[] = {
      {"お支払いは現金でお願いします。", "请用现金付款。 | 请用现金支付。 | 请付现金。"},
      {"お支払いはレジでお願いいたします。", "请在收银台付款。"},
      {"チェックアウトは十時までにお願いします。", "请十点之前退房。 | 请在十点之前退房。"},
      {"会計をお願いいたします。", "请结账。"},
      // A verb and its object the noun names are said whole.
      {"ご注文はこちらでお願いします。", "请在这里点菜。 | 请在这边点菜。"},
  };
  ExpectEach(rows);
}

// A polite preface before が (恐れ入りますが, お手数ですが, 失礼ですが) opens the sentence on its own,
// with no 但是, and a set phrase said aside keeps the request's 请 after it.
TEST_F(PoliteForms, PolitePrefacesOpenTheSentence) {
  const Row rows[] = {
      {"すみません、窓を開けてください。", "对不起，请开窗户。 | 不好意思，请开窗户。 | 对不起，请打开窗户。"},
      {"恐れ入りますが、窓を開けてください。", "不好意思，请开窗户。 | 不好意思，请打开窗户。"},
      {"申し訳ございませんが、本日は満席です。", "非常抱歉，今天客满。 | 非常抱歉，今天客满了。 | 非常抱歉，今天满座了。"},
      {"お手数ですが、こちらにご記入ください。", "麻烦您，请在这里填写。 | 麻烦您，请在这边填写。"},
      {"すみませんが、駅はどこですか。", "不好意思，车站在哪里？ | 对不起，车站在哪里？"},
      {"失礼ですが、どちら様ですか。", "不好意思，是哪位？ | 不好意思，您是哪位？ | 不好意思，请问是哪位？"},
      // どなた and どちら様 ask who politely: 哪位, a question word of its own (no 吗).
      {"どなたですか。", "是哪位？ | 您是哪位？ | 请问是哪位？"},
  };
  ExpectEach(rows);
}

// What staff ask a guest to do: an action noun with its prefix in the dictionary (お問い合わせ,
// お知らせ) or after one (ご連絡) is the act asked for; one that reaches someone names whom, the one
// named with に or else the speaker (请联系我), and never shows its gap or its verb-object mark.
TEST_F(PoliteForms, WhatStaffAskAGuestToDo) {
  const Row rows[] = {
      {"お気軽にお問い合わせください。", "请随时咨询。"},
      {"係員にお知らせください。", "请通知工作人员。 | 请告诉工作人员。"},
      {"係員にご連絡ください。", "请联系工作人员。"},
      {"ご連絡ください。", "请联系我。 | 请联系我们。"},
      {"スタッフにご相談ください。", "请跟工作人员商量。"},
      {"後でお電話ください。", "请待会儿打电话。 | 请待会儿给我打电话。"},
      {"フロントにお申し付けください。", "请告诉前台。 | 请跟前台说。"},
      {"何なりとお申し付けください。", "请尽管告诉我。 | 有什么需要请尽管告诉我。"},
      // Told to feel free: 尽管, never the noun 客气 with a copula.
      {"ご遠慮なくお申し付けください。", "请尽管告诉我。 | 请不要客气，尽管告诉我。"},
      {"遠慮なく食べてください。", "请尽管吃。 | 请随便吃。 | 别客气，请吃。"},
      {"お手洗いはご遠慮なくご利用ください。", "洗手间请尽管使用。 | 请随便使用洗手间。 | 洗手间请随便使用。"},
      {"スタッフにお声をおかけください。", "请叫工作人员。 | 请跟工作人员说一声。"},
      {"お気軽にお声がけください。", "请随时叫我。 | 请随时叫我们。"},
      {"受付にお越しください。", "请来接待处。 | 请到接待处来。"},
      // 何か that is there: a matter (有什么事), never 或.
      {"何かございましたら、フロントにお申し付けください。", "如果有什么事，请告诉前台。"},
      {"何かありましたか。", "有什么事吗？ | 出什么事了吗？"},
  };
  ExpectEach(rows);
}

}  // namespace

// Honorific and humble forms in sentences of their own, through the analyser, our parser and the
// whole transfer with its rules: a notice that forbids politely (ご遠慮ください, お控えください) says
// 请勿 before what it forbids; お + stem + になる is the verb itself; お + stem + する and
// お + stem + ください keep the verb. Each row's Chinese is what a speaker says (written by hand).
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
      {"通話はおやめください。", "请勿通话。"},
      // Not a notice: the plain verb and お + stem + ください stay as they were.
      {"少々お待ちください。", "请稍微等。 | 请稍等。"},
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
  };
  ExpectEach(rows);
}

TEST_F(PoliteForms, HumbleVerbs) {
  const Row rows[] = {
      {"明日の午後に伺います。", "明天下午拜访。 | 明天下午去拜访。"},
      {"ご迷惑をおかけしました。", "添麻烦了。"},
      {"本日中にお送りします。", "今天之内寄。 | 今天之内寄给您。"},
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
// is named where the verb reaches someone (能借给我), an act honoured with ご, a state brought about
// or one's own act let be done asks no help (能确认吗, 能安静一点吗, 能让我…吗).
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
      {"ここに座らせていただけますか。", "能让我坐在这里吗？ | 我可以坐在这里吗？"},
      {"手伝っていただけませんか。", "能帮帮我吗？ | 能帮我一下吗？"},
  };
  ExpectEach(rows);
}

}  // namespace

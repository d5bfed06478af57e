// The set phrases of the clinic, the police box and the till, through the analyser, our parser and
// the whole transfer. Each row's Chinese is written by hand, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ClinicPolicePaying : public karavel::morvandel::testing::SentenceTable {};

// A fever one has is 发烧, come on (发烧了), never 有发烧; denied it is not had (没发烧).
TEST_F(ClinicPolicePaying, AFeverHadSaysItself) {
  const Row rows[] = {
      {"子供は熱があります。", "孩子发烧了。"},
      {"昨日から熱があります。", "从昨天开始发烧了。"},
      {"熱があるので、休みたいです。", "因为发烧了，想休息。 | 发烧了，想休息。"},
      {"熱がありますか。", "发烧了吗？"},
      {"熱がありません。", "没发烧。 | 不发烧。"},
      {"咳が出ます。", "咳嗽。"},
  };
  ExpectEach(rows);
}

// A symptom had besides another with も takes 也 before it, said as the verb (也发烧了); after a clause
// of its own and a comma the 也 stays in its own clause, and a starting time stays with the first
// (从早上开始咳嗽，也发烧了, never 从早上开始也咳嗽).
TEST_F(ClinicPolicePaying, ASymptomHadBesidesAnother) {
  const Row rows[] = {
      {"熱もあります。", "也发烧了。 | 也发烧。"},
      {"朝から咳が出て、熱もあります。", "从早上开始咳嗽，也发烧了。 | 从早上开始咳嗽，也发烧。"},
      {"咳が出て、熱もあります。", "咳嗽，也发烧了。 | 咳嗽，也发烧。"},
      {"昨日から頭が痛くて、喉も痛いです。", "从昨天开始头疼，嗓子也疼。 | 从昨天开始头疼，喉咙也疼。"},
      {"朝から雨が降って、風も強いです。", "从早上开始下雨，风也很大。 | 从早上开始下雨，风也很强。"},
      {"昨日から熱が出て、食欲もない。", "从昨天开始发烧，食欲也没有。 | 从昨天开始发烧，也没有食欲。"},
  };
  ExpectEach(rows);
}

// A fall from a thing is from on it and down: a person falls (从楼梯上摔下来), a thing drops (从床上掉
// 下来 said of a child too); the part hurt after it opens a clause of its own (，脚受伤了).
TEST_F(ClinicPolicePaying, AFallAndTheHurtAfterIt) {
  const Row rows[] = {
      {"階段から落ちて足をけがしました。", "从楼梯上摔下来，脚受伤了。"},
      {"自転車から落ちました。", "从自行车上摔下来了。"},
      {"子供がベッドから落ちました。", "孩子从床上摔下来了。 | 孩子从床上掉下来了。"},
      {"道で転んで手をけがしました。", "在路上摔倒，手受伤了。 | 在路上摔倒了，手受伤了。"},
  };
  ExpectEach(rows);
}

// 止める of a machine switches it off (关掉); a vehicle stops (停).
TEST_F(ClinicPolicePaying, StoppingAMachineSwitchesItOff) {
  const Row rows[] = {
      {"テレビを止めてください。", "请关掉电视。"},
      {"暖房を止めてもいいですか。", "可以关掉暖气吗？"},
      {"ここに車を止めてもいいですか。", "可以在这里停汽车吗？ | 可以在这里停车吗？"},
      {"バスを止めました。", "停了公共汽车。 | 把公共汽车停了。"},
  };
  ExpectEach(rows);
}

// A ticket, a pass, a coupon or a card one pays, rides or enters with is the means (用), not a place
// (在票).
TEST_F(ClinicPolicePaying, ATicketOrACouponIsTheMeans) {
  const Row rows[] = {
      {"この割引券で払えますか。", "能用这张优惠券付吗？ | 用这张优惠券能付吗？"},
      {"交通カードで払います。", "用交通卡付。"},
      {"チケットで入場できますか。", "能用票入场吗？ | 用票能入场吗？"},
      {"この切符で乗れますか。", "能用这张票坐吗？ | 用这张票能坐吗？ | 能用这张票坐车吗？"},
  };
  ExpectEach(rows);
}

// A dish that is not hot enough is 不够热 (ぬるい); a ticket or money given back is 退票 / 退钱.
TEST_F(ClinicPolicePaying, ATepidDishAndARefund) {
  const Row rows[] = {
      {"スープがぬるいです。", "汤不够热。"},
      {"料理がぬるいです。", "菜不够热。"},
      {"切符を払い戻したいです。", "想退票。"},
      {"お金を払い戻してください。", "请退钱。 | 请退款。"},
  };
  ExpectEach(rows);
}

// Money or time short is 不够 however 足りない is read (足りません, 足りなかった); stiff shoulders are
// 肩膀酸, in kana too, a state with no 在; a thing praised as splendid is 棒.
TEST_F(ClinicPolicePaying, EverydayWordsOfMoneyBodyAndPraise) {
  const Row rows[] = {
      {"お金が足りません。", "钱不够。"},
      {"時間が足りませんでした。", "时间不够。 | 时间不够了。"},
      {"肩がこっています。", "肩膀酸。 | 肩膀很酸。"},
      {"すばらしいです。", "很棒。 | 太棒了。"},
  };
  ExpectEach(rows);
}

}  // namespace

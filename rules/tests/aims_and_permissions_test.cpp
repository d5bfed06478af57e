// What one may, must not or takes care to do, through the analyser, our parser and the whole
// transfer with its rules. Each row's Chinese is what a speaker says (written by hand).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class AimsAndPermissions : public karavel::morvandel::testing::SentenceTable {};

// てはいけない, plain or polite, says one may not (不能); 禁止 is a notice's word.
TEST_F(AimsAndPermissions, WhatOneMayNotDo) {
  const Row rows[] = {
      {"この水は飲んではいけません。", "不能喝这个水。 | 这个水不能喝。"},
      {"ここでたばこを吸ってはいけません。", "不能在这里抽烟。 | 这里不能抽烟。"},
      {"この部屋に入ってはいけない。", "不能进这个房间。 | 这个房间不能进。"},
  };
  ExpectEach(rows);
}

// てもかまわない and its polite かまいません give leave as てもいい does (可以 before the verb).
TEST_F(AimsAndPermissions, WhatOneMayDo) {
  const Row rows[] = {
      {"ここで写真を撮ってもかまいませんか。", "可以在这里拍照吗？ | 可以在这里拍照片吗？ | 在这里拍照可以吗？"},
      {"窓を開けてもかまいません。", "可以开窗户。 | 可以打开窗户。"},
      {"窓を開けてもかまわない？", "可以开窗户吗？ | 可以打开窗户吗？"},
  };
  ExpectEach(rows);
}

// はずがない, plain or polite, is what cannot be (不可能); べきだ, with the polite copula too, is
// what should be done (应该), and べきではない what should not (不应该).
TEST_F(AimsAndPermissions, WhatCannotBeAndWhatShouldBeDone) {
  const Row rows[] = {
      {"そんなに高いはずがありません。", "不可能那么贵。 | 不会那么贵。"},
      {"彼が知っているはずはありません。", "他不可能知道。 | 他不会知道。"},
      {"毎日運動するべきです。", "应该每天运动。 | 每天应该运动。"},
      {"早く寝るべきだ。", "应该早点睡觉。 | 应该早点睡。"},
      {"そんなことは言うべきではありません。", "不应该说那样的话。 | 那样的事不应该说。 | 不应该说那样的事。"},
  };
  ExpectEach(rows);
}

// つもりはない, plain or polite, is an intention one does not have (不想).
TEST_F(AimsAndPermissions, WhatOneDoesNotMeanToDo) {
  const Row rows[] = {
      {"今日は外で食べるつもりはありません。", "今天不想在外面吃。 | 今天不打算在外面吃。"},
      {"仕事をやめるつもりはない。", "不想辞职。 | 不打算辞职。"},
  };
  ExpectEach(rows);
}

// ように before a verb of care is what one takes care over, after 注意 (never 为了), and a thing
// not to do takes 不要; ないようにする keeps from it as far as one can.
TEST_F(AimsAndPermissions, WhatOneTakesCareOver) {
  const Row rows[] = {
      {"風邪をひかないように気をつけてください。", "请注意不要感冒。 | 请小心别感冒。 | 请注意别感冒。"},
      {"遅れないように注意してください。", "请注意不要迟到。 | 请注意别迟到。"},
      {"忘れ物をしないように気をつけてください。", "请注意不要忘东西。 | 请注意不要落下东西。 | 请注意别忘东西。"},
      {"早く寝るように気をつけています。", "注意早点睡觉。 | 我注意早点睡觉。"},
      {"遅刻しないようにしてください。", "请尽量不要迟到。 | 请注意不要迟到。 | 请不要迟到。"},
      {"毎日野菜を食べるようにしています。", "尽量每天吃蔬菜。 | 我尽量每天吃蔬菜。 | 每天尽量吃蔬菜。"},
  };
  ExpectEach(rows);
}

// What there is to be none of, with の or が before ない (or ないよう, the written ように), is a thing
// not to have: 不要有 after 注意 or 尽量. A purpose before a request is told before 请, never inside it.
TEST_F(AimsAndPermissions, WhatNotToHaveAndThePurposeOfARequest) {
  const Row rows[] = {
      {"事故のないように気をつけてください。", "请注意不要有事故。 | 请注意不要出事故。 | 请小心别出事故。"},
      {"お忘れ物のないようご注意ください。", "请注意不要有遗忘的东西。 | 请不要忘记随身物品。"},
      {"忘れ物がないように気をつけてください。", "请注意不要有遗忘的东西。 | 请注意不要落下东西。"},
      {"事故のないよう注意してください。", "请注意不要有事故。 | 请注意不要出事故。"},
      {"間違いのないようにしてください。", "请尽量不要有错误。 | 请注意不要有错误。 | 请不要出错。"},
      {"遅れないように早く来てください。", "为了不迟到请早点来。 | 为了不迟到，请早点来。 | 请早点来，以免迟到。"},
      {"遅れないよう早めに来てください。", "为了不迟到请早点来。 | 为了不迟到，请早点来。 | 请早点来，以免迟到。"},
      {"静かにお待ちください。", "请安静地等。 | 请安静地等候。 | 请安静等候。"},
  };
  ExpectEach(rows);
}

}  // namespace

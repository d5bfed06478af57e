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

}  // namespace

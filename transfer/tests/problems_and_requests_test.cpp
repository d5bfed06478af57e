// Problems told to someone who can help, and what is asked of them, through the analyser, our parser
// and the whole transfer: a thing that will not work, a look or a check asked for. Each row's
// Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ProblemsAndRequests : public karavel::morvandel::testing::SentenceTable {};

// A thing that does not do what it is for is said with a complement: it cannot be opened, shut,
// connected or switched on (打不开, 关不上, 连不上). What did not happen is 没 + the verb; a shop
// that does not open, a door that opens and a fever that stays keep their plain verbs.
TEST_F(ProblemsAndRequests, AThingThatWillNotWorkTakesAComplement) {
  const Row rows[] = {
      {"ドアが開かない。", "门打不开。"},
      {"トイレのドアが閉まりません。", "厕所的门关不上。"},
      {"ワイファイがつながりません。", "无线网络连不上。"},
      {"テレビがつかないです。", "电视打不开。"},
      {"電気がつきません。", "灯打不开。 | 灯不亮。"},
      {"窓が開かなかった。", "窗户没打开。 | 窗户没开。"},
      {"窓が開きました。", "窗户开了。"},
      {"銀行はまだ開きません。", "银行还不开门。 | 银行还没开门。"},
      {"子供の熱が下がりません。", "孩子的发烧不退。 | 孩子的烧不退。"},
  };
  ExpectEach(rows);
}

// A look, a check, a search or a cleaning asked of someone is a brief action (一下); what someone
// did for one is told without it.
TEST_F(ProblemsAndRequests, ALookOrACheckAskedForIsBrief) {
  const Row rows[] = {
      {"トイレを掃除してください。", "请打扫一下厕所。"},
      {"予約をもう一度確認してください。", "请再确认一次预订。 | 请再确认一下预订。"},
      {"予約を確認してもらえますか。", "能帮我确认一下预订吗？"},
      {"この料理を説明してください。", "请说明一下这个菜。 | 请解释一下这个菜。"},
      {"かばんを探してもらえませんか。", "能帮我找一下包吗？ | 能不能帮我找一下包？"},
      {"このシャツを交換してください。", "请换一下这件衬衫。"},
      {"医者に診てもらいました。", "让医生看病了。 | 医生给我看了病。 | 让医生看了。"},
  };
  ExpectEach(rows);
}

}  // namespace

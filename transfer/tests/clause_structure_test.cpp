// The structure of longer sentences through the analyser, our parser and the whole transfer: what a
// helper verb after a て form says and where it goes, which verb a clause hangs on, and the order
// of what a relative clause holds. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ClauseStructure : public karavel::morvandel::testing::SentenceTable {};

// ておく: a thing done beforehand is said with 先 before the verb, after a request's 请; a thing made
// ready takes 好 as the verb's result (查好), at the split of a verb and its object (买好东西), with a
// past's 了 after it when the past ends its clause (not before ほうがいい: 最好先买好票). A verb whose Chinese has a result of its own takes no second one (记住, 打开), nor
// does a verb with no object unless told done with its object unsaid (买好了), nor a noun said as a
// thing with を.
TEST_F(ClauseStructure, DoneBeforehandTakesItsWordBeforeTheVerb) {
  const Row rows[] = {
      {"地図を調べておきます。", "先查好地图。"},
      {"レストランを予約しておいてください。", "请先预订好餐厅。"},
      {"切符を買っておきました。", "先买好了票。"},
      {"切符を買っておいた。", "先买好了票。"},
      {"切符を買っておいたほうがいい。", "最好先买好票。"},
      {"買い物をしておきます。", "先买好东西。"},
      {"番号を覚えておいてください。", "请先记住号码。"},
      {"窓を開けておきました。", "先打开了窗户。 | 先开了窗户。"},
      // Told done with its object left unsaid, a verb that takes one is made ready still; one that
      // takes none stays as it is.
      {"買っておいた。", "先买好了。 | 已经买好了。"},
      {"予約しといた。", "先预订好了。 | 已经预订好了。"},
      {"少し休んでおいた。", "先休息了一会儿。 | 先休息了一下。"},
  };
  ExpectEach(rows);
}

// A wish or a plan of doing a thing beforehand says 想 or 打算 before 先 (想先买好票); a time set apart by
// a comma opens the sentence, with 请 or 想 after it (出门以前，请先关好窗户).
TEST_F(ClauseStructure, AWishOrARequestToDoAThingBeforehand) {
  const Row rows[] = {
      {"切符を買っておきたいです。", "想先买好票。"},
      {"明日、ホテルを予約しておきたいです。", "明天想先预订好酒店。"},
      {"ホテルを予約しておくつもりです。", "打算先预订好酒店。"},
      {"出かける前に、窓を閉めておいてください。", "出门以前，请先关好窗户。 | 出门之前，请先关好窗户。"},
      {"旅行の前に、ホテルを予約しておきたいです。", "在旅行前，想先预订好酒店。 | 旅行之前，想先预订好酒店。"},
      {"明日までに、この書類を出さなければなりません。", "明天之前，必须交这份文件。"},
  };
  ExpectEach(rows);
}

// と思う: 想 says the whole thought, so a condition, a reason or a time set before what is thought
// is said before 想, not inside the thought; なら after a predicate is such a condition (如果…).
TEST_F(ClauseStructure, AConditionComesBeforeTheThought) {
  const Row rows[] = {
      {"時間があれば、美術館に行きたいと思います。", "如果有时间，想去美术馆。"},
      {"雨が降ったら、家で映画を見ようと思います。", "如果下雨，想在家看电影。"},
      {"寒いので、今日は家で休もうと思います。", "因为很冷，今天想在家休息。"},
      {"バスがないなら、タクシーで行きます。", "如果没有公共汽车，就坐出租车去。 | 如果没有公共汽车，就乘出租车去。"},
      // The request's 请 stays after the condition.
      {"暑いなら、窓を開けてください。", "如果热，请开窗户。"},
      // After a noun なら stays with the noun.
      {"明日なら大丈夫です。", "要是明天没事。"},
  };
  ExpectEach(rows);
}

// と思う after a judgement (a quality, a noun with だ, what a thing named does) is an opinion: 觉得, the
// speaker named before it (the listener in a question), and a topic that is not the thinker said
// inside what is thought. A plan (う, よう) or a wish (たい) keeps 想.
TEST_F(ClauseStructure, AnOpinionIsFelt) {
  const Row rows[] = {
      {"この店は安いと思う。", "我觉得这家店很便宜。 | 我觉得这家店便宜。"},
      {"北京のほうが東京より寒いと思います。", "我觉得北京比东京冷。"},
      {"彼は学生だと思います。", "我觉得他是学生。"},
      {"明日は雨だと思います。", "我觉得明天下雨。 | 我觉得明天会下雨。"},
      {"この部屋は少し狭いと思いました。", "我觉得这个房间有点窄。 | 我觉得这个房间有点小。"},
      {"この映画は面白いと思いますか。", "你觉得这部电影很有意思吗？ | 你觉得这部电影有意思吗？"},
      {"私はこの料理がおいしいと思います。", "我觉得这个菜好吃。 | 我觉得这个菜很好吃。"},
      {"彼はこの店が高いと思っています。", "他觉得这家店很贵。 | 他觉得这家店贵。"},
      {"この店は高いと思いません。", "我不觉得这家店贵。"},
      {"日本に行きたいと思います。", "想去日本。 | 我想去日本。"},
  };
  ExpectEach(rows);
}

// Where one lives, stays or sits follows the verb with 在, in a relative clause too; a past
// statement keeps the place before the verb that carries its 了.
TEST_F(ClauseStructure, WhereOneStaysFollowsTheVerb) {
  const Row rows[] = {
      {"兄は北京に住んでいます。", "哥哥住在北京。"},
      {"大阪に住んでいる友達に会いました。", "见了住在大阪的朋友。"},
      {"ここに座ってください。", "请坐在这里。"},
      {"隣に座った人は学生でした。", "坐在旁边的人是学生。"},
      {"昨日はこのホテルに泊まりました。", "昨天在这家酒店住了。"},
      // Not a verb of staying: the place stays before it.
      {"駅で友達に会いました。", "在车站见了朋友。"},
  };
  ExpectEach(rows);
}

// A quality in its adverbial form before a noun of action said with する tells how the act is done:
// 地 after it, never the 的 of a thing described (亲切地给我带路了, not 亲切的); its な form still
// describes the noun (礼貌的说明).
TEST_F(ClauseStructure, AQualityBeforeANounOfActionSaysHowItIsDone) {
  const Row rows[] = {
      {"店員が親切に案内してくれました。", "店员亲切地给我带路了。 | 店员热情地给我带路了。 | 店员亲切地给我带了路。"},
      {"簡単に説明してください。", "请简单地说明一下。 | 请简单地说明。 | 请简单地解释一下。"},
      {"静かに勉強しています。", "在安静地学习。 | 安静地在学习。 | 安静地学习。"},
      {"丁寧な説明でした。", "是礼貌的说明。 | 是很仔细的说明。 | 是很详细的说明。"},
  };
  ExpectEach(rows);
}

}  // namespace

// Going home and going far, going again: 帰る to a place, one trip somewhere, 遠く as a place, a potential verb of
// motion with its destination, もう一度 of a wish or a plan, and しか…ない, through the analyser, our parser and
// the whole transfer. Each row's Chinese is written by hand, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class GoingBackAndAgain : public karavel::morvandel::testing::SentenceTable {};

// 帰る to a named place, with に or へ, is 回 + the place (回家, 回北京), never 回去到; with no place
// it stays 回去.
TEST_F(GoingBackAndAgain, ReturningToAPlace) {
  const Row rows[] = {
      {"家に帰ります。", "回家。"},
      {"北京に帰りたい。", "想回北京。"},
      {"ホテルに帰りました。", "回酒店了。 | 回了酒店。"},
      {"早く帰りたい。", "想早点回去。"},
      {"父は毎晩遅く帰ります。", "父亲每天晚上很晚回去。 | 父亲每天晚上很晚回家。"},
      {"上海へ帰ります。", "回上海。"},
      {"家へ帰りたいです。", "想回家。"},
      {"ホテルへ戻ります。", "回酒店。"},
  };
  ExpectEach(rows);
}

// Going back told with てくる or ていく says the way (回来, 回去); a place gone back to keeps 回 and the
// place.
TEST_F(GoingBackAndAgain, ReturningThisWayOrThat) {
  const Row rows[] = {
      {"昨日、京都から帰ってきました。", "昨天从京都回来了。"},
      {"すぐ帰ってきます。", "马上回来。 | 马上就回来。"},
      {"彼が帰ってきた。", "他回来了。"},
      {"家に帰ってきました。", "回了家。 | 回家了。 | 回到家了。"},
  };
  ExpectEach(rows);
}

// A side or a point of the compass gone towards is the way one goes, 往 before it (往左边走, 往左边去);
// a bus or a train got off is said after 下 (下公共汽车), never after 下车.
TEST_F(GoingBackAndAgain, WalkingTowardsASideAndGettingOff) {
  const Row rows[] = {
      {"左に行ってください。", "请往左边走。 | 请往左走。 | 请往左边去。"},
      {"北に行くと海があります。", "往北走就有海。 | 往北走就是海。 | 往北去就有海。"},
      {"どこでバスを降りればいいですか。", "该在哪里下公共汽车？ | 该在哪里下车？"},
  };
  ExpectEach(rows);
}

// 一度 before going somewhere is one trip there, 一趟 after the verb (回一趟日本), with 了 before it
// once gone.
TEST_F(GoingBackAndAgain, OneTripSomewhere) {
  const Row rows[] = {
      {"一度家に帰ります。", "回一趟家。"},
      {"一度銀行に行きます。", "去一趟银行。"},
      {"来月一度日本へ帰る予定です。", "下个月要回一趟日本。"},
      {"先週一度ホテルに戻りました。", "上个星期回了一趟酒店。"},
  };
  ExpectEach(rows);
}

// 遠く before へ / に / から is a place, 远的地方; 遠い itself stays 远. A potential verb of motion takes
// its destination as 去 does: 不能去东京, never 去到.
TEST_F(GoingBackAndAgain, FarAwayAndWhereOneCanGo) {
  const Row rows[] = {
      {"遠くへ行きたい。", "想去远的地方。"},
      {"遠くから来ました。", "从远的地方来了。"},
      {"駅は遠くないです。", "车站不远。"},
      {"明日は大阪へは行けません。", "明天不能去大阪。"},
      {"駅へ来られますか。", "能来车站吗？"},
  };
  ExpectEach(rows);
}

// もう一度 of something wished, planned or asked is 再 before the verb and 一次 after it; told in the
// past it is left as it was (再一次…了).
TEST_F(GoingBackAndAgain, OnceMoreOfAWishOrAPlan) {
  const Row rows[] = {
      {"もう一度あの映画を見たいです。", "再想看一次那部电影。 | 想再看一次那部电影。"},
      {"もう一度確認します。", "再确认一次。"},
      {"もう一度言ってください。", "请再说一次。"},
      {"もう一度あの店のラーメンを食べに行きたい。", "想再去吃一次那家店的拉面。 | 再想去吃一次那家店的拉面。"},
      {"もう一度行こう。", "再去一次吧。"},
      {"もう一度行きました。", "再一次去了。"},
  };
  ExpectEach(rows);
}

// また before a wish is 还 with the 想 of the wish and 再 before the verb, so 还想 goes together before
// the company or the place the wish moves in front of (还想跟家人一起再来, not 想跟家人一起还再来).
TEST_F(GoingBackAndAgain, StillWishedToComeAgain) {
  const Row rows[] = {
      {"家族と一緒にまた来たいです。", "还想跟家人一起再来。 | 还想和家人一起再来。"},
      {"友達とまた行きたいです。", "还想跟朋友再去。 | 还想和朋友再去。"},
      {"またここで食べたい。", "还想在这里再吃。 | 还想再在这里吃。"},
  };
  ExpectEach(rows);
}

// しか…ない is 只 before the verb, said affirmative, with the しか phrase as its object (只喝水) and 了
// when it was done, never after what one could do (只会说英语); a denial of how far one can go keeps
// 不太 before the modal (不太能去), as なかなか and どうしても do (怎么也不能见家人), a manner still comes
// after it.
TEST_F(GoingBackAndAgain, OnlyAndNotVeryFar) {
  const Row rows[] = {
      {"水しか飲みません。", "只喝水。"},
      {"野菜しか食べません。", "只吃蔬菜。"},
      {"英語しか話せません。", "只会说英语。"},
      {"千円しかありません。", "只有一千日元。"},
      {"朝ごはんはパンしか食べませんでした。", "早饭只吃了面包。 | 早餐只吃了面包。"},
      {"英語しか話せなかった。", "只会说英语。"},
      {"あまり遠くへ行けません。", "不太能去远的地方。"},
      // なかなか and どうしても of a denial that holds stay before it too.
      {"なかなか家族に会えません。", "怎么也不能见家人。 | 总是见不到家人。"},
      {"どうしても思い出せません。", "无论如何不能想起。 | 怎么也想不起来。"},
      {"カードで払えません。", "不能用卡付。"},
  };
  ExpectEach(rows);
}

// しか…ない of a count: only so much done is 只 before the verb, with its 了 when it was done, and the
// count or the little where it goes (只吃了三个苹果, 只会说一点英语); only so many had or doing it is 只有
// before them (只有一个孩子, 只有三个学生来).
TEST_F(GoingBackAndAgain, OnlySoManyOrSoMuch) {
  const Row rows[] = {
      {"りんごを三つしか食べなかった。", "只吃了三个苹果。"},
      {"ビールを一杯しか飲みませんでした。", "只喝了一杯啤酒。"},
      {"子供が一人しかいません。", "只有一个孩子。"},
      {"この町には病院が一つしかない。", "这个城市只有一个医院。 | 这个城市只有一家医院。"},
      {"学生が三人しか来なかった。", "只有三个学生来。 | 只来了三个学生。 | 只有三个学生来了。"},
      {"英語は少ししか話せません。", "只会说一点英语。"},
      {"中国語が少ししかわかりません。", "只懂一点汉语。 | 只懂一点中文。"},
      {"水を少ししか飲まなかった。", "只喝了一点水。"},
  };
  ExpectEach(rows);
}

// The modal of a skill (会) or of a thing one can do (能, できる alone) stands before the means it is
// done by, as the modal of a potential suffix does (会用英语说, 能用日语对话), not after it.
TEST_F(GoingBackAndAgain, TheModalStandsBeforeTheMeans) {
  const Row rows[] = {
      {"英語で話せますか。", "会用英语说吗？ | 能用英语说吗？"},
      {"英語で話せません。", "不会用英语说。 | 不能用英语说。"},
      {"日本語で会話ができます。", "能用日语对话。 | 能用日语会话。"},
  };
  ExpectEach(rows);
}

// いつも read as いつ + も is "always" (总是); two qualities joined by a て-form take 又 before the
// second, while a subject of its own or a comma keeps a clause of cause (房间很宽敞，很漂亮).
TEST_F(GoingBackAndAgain, AlwaysAndJoinedQualities) {
  const Row rows[] = {
      {"彼はいつも遅れます。", "他总是迟到。"},
      {"いつもここで食べます。", "总是在这里吃。"},
      {"いつ来ますか。", "什么时候来？"},
      {"この店は安くておいしい。", "这家店便宜又好吃。"},
      {"大きくて重い荷物があります。", "有大又重的行李。"},
      {"部屋が広くてきれいです。", "房间很宽敞，很漂亮。"},
      {"道が狭くて、危ないです。", "路很窄，很危险。"},
  };
  ExpectEach(rows);
}

// 一度 before a try is said by the try's 看看 or 一下 (never 一次 before the verb); もう一度 and 一度も
// keep their counts. いつでも before an act asked for or one can do is 随时; before a judgement it stays
// 什么时候都.
TEST_F(GoingBackAndAgain, OnceTriedAndAtAnyTime) {
  const Row rows[] = {
      {"一度日本の温泉に行ってみたいと思っています。", "想去看看日本的温泉。 | 想去一次日本的温泉。 | 很想去日本的温泉看看。"},
      {"一度食べてみてください。", "请吃一下。 | 请尝一下。 | 请尝尝。"},
      {"もう一度言ってみてください。", "请再说一下。 | 请再说一遍。"},
      {"一度も行ったことがありません。", "一次也没去过。"},
      {"困ったときは、いつでも連絡してください。", "为难的时候，请随时联系我。 | 有困难的时候，请随时联系我。"},
      {"いつでも来てください。", "请随时来。"},
      {"いつでもいいです。", "什么时候都可以。 | 随时都可以。"},
  };
  ExpectEach(rows);
}

}  // namespace

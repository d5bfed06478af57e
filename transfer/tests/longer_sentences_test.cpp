// Longer sentences of everyday narration through the analyser, our parser and the whole transfer:
// days of a named week, how much there is of a topic, a long subject before its predicate, a
// state reached with なる, someone's home and where a thing is beside another.
// Each row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class LongerSentences : public karavel::morvandel::testing::SentenceTable {};

// A week named with 星期 takes the day by its number, without 的 and a second 星期; a week word
// alone, or one not said with 星期, is left as it is.
TEST_F(LongerSentences, ADayOfANamedWeekTakesItsNumber) {
  const Row rows[] = {
      {"今週の土曜日に行きます。", "这个星期六去。"},
      {"先週の月曜日に来ました。", "上个星期一来了。"},
      {"来週の水曜日に会いましょう。", "下个星期三见吧。 | 下个星期三见面吧。"},
      {"来週の何曜日に会いますか。", "下个星期几见？ | 下个星期几见面？"},
      {"来週、行きます。", "下个星期去。"},
      {"毎週日曜日に来ます。", "每周星期天来。"},
  };
  ExpectEach(rows);
}

// あまり with a denied ある or いる after a topic says there is not much of it (不太多); with が the
// thing still follows 有, and other verbs keep 不太 before them.
TEST_F(LongerSentences, NotMuchOfATopic) {
  const Row rows[] = {
      {"時間はあまりありません。", "时间不太多。"},
      {"休みの日はあまりありません。", "休息日不太多。"},
      {"この辺はコンビニもあまりありません。", "这附近便利店也不太多。"},
      {"お金があまりありません。", "不太有钱。"},
      {"あまり好きではありません。", "不太喜欢。"},
  };
  ExpectEach(rows);
}

// あまり before an act not done, up to now or in the past, says how little of it was done (没怎么);
// before a habit, a quality or an ability it stays 不太.
TEST_F(LongerSentences, LittleOfAnActDone) {
  const Row rows[] = {
      {"最近あまり寝ていません。", "最近没怎么睡觉。 | 最近没怎么睡。"},
      {"今週はあまり勉強していない。", "这个星期没怎么学习。"},
      {"昨日はあまり食べなかった。", "昨天没怎么吃。"},
      {"昨日はあまり写真を撮りませんでした。", "昨天没怎么拍照片。 | 昨天没怎么拍照。"},
      {"私はあまりテレビを見ません。", "我不太看电视。"},
      {"昨日はあまり寒くなかった。", "昨天不太冷。"},
      {"あまり満足できませんでした。", "不太满意。 | 不太能满意。"},
  };
  ExpectEach(rows);
}

// A comma after the subject's が is not said: Chinese runs the subject into its predicate. The が
// of "but" keeps its comma.
TEST_F(LongerSentences, ALongSubjectRunsIntoItsPredicate) {
  const Row rows[] = {
      {"大阪に住んでいる兄が、明日来ます。", "住在大阪的哥哥明天来。"},
      {"高いですが、買います。", "很贵，但是买。"},
  };
  ExpectEach(rows);
}

// An adjective before なる is the state reached, said with 了 in the past and with なっている, never
// as a manner with 地; a negation before なる stays with its verb (不去了).
TEST_F(LongerSentences, AStateReachedWithNaru) {
  const Row rows[] = {
      {"寒くなりました。", "冷了。 | 变冷了。"},
      {"部屋が暗くなった。", "房间暗了。 | 房间变暗了。"},
      {"喉が痛くなっていました。", "嗓子疼了。 | 喉咙疼了。"},
      {"食べなくなりました。", "不吃了。"},
      {"薬を飲まなくなった。", "不吃药了。"},
  };
  ExpectEach(rows);
}

// A bicycle or a motorbike is ridden astride (骑), with で or 乗る; a car or a bus is sat in (坐). A
// place before まで and a verb of going or coming is where one goes (去车站, never 去到车站); other
// verbs and a time keep 到.
TEST_F(LongerSentences, HowOneGoesAndWhereTo) {
  const Row rows[] = {
      {"自転車で行きます。", "骑自行车去。"},
      {"バイクで来ました。", "骑摩托车来了。"},
      {"自転車に乗れますか。", "能骑自行车吗？ | 会骑自行车吗？"},
      {"タクシーで行きます。", "坐出租车去。"},
      {"駅まで行きます。", "去车站。 | 到车站去。"},
      {"空港まで行ってください。", "请去机场。"},
      {"駅まで歩きました。", "走到车站了。 | 走到车站。"},
      {"毎朝自転車で駅まで行っています。", "每天早上骑自行车去车站。"},
      {"明日まで待ちます。", "等到明天。"},
  };
  ExpectEach(rows);
}

// Denied in the past, an ability and a thing that could not be used say what could not be with 不;
// what one did not manage to get or do keeps 没能, and a complement keeps its 没.
TEST_F(LongerSentences, WhatCouldNotBeInThePast) {
  const Row rows[] = {
      {"日本語が話せなかった。", "不会说日语。"},
      {"カードが使えませんでした。", "卡不能用。 | 卡用不了。"},
      {"電話が使えなかったので、メールを送りました。", "电话不能用，所以发了电子邮件。 | 电话不能用，所以发了邮件。"},
      {"切符が買えなかった。", "没能买票。 | 没买到票。"},
      {"行けなかった。", "没能去。"},
      {"昨日は眠れなかった。", "昨天没睡着。"},
  };
  ExpectEach(rows);
}

// A feeling one comes to with できる (満足, 安心) is felt or not, with no 能 (不太满意, 不放心); an act
// one can do keeps it (不能开车).
TEST_F(LongerSentences, AFeelingReachedTakesNoNeng) {
  const Row rows[] = {
      {"あまり満足できませんでした。", "不太满意。"},
      {"とても満足できました。", "非常满意。 | 很满意。"},
      {"まだ安心できません。", "还不放心。 | 还不能放心。"},
      {"あの店は値段が高いわりに、料理の量が少なくてあまり満足できませんでした。",
       "那家店价格很贵，菜的量却很少，不太满意。 | 那家店价格贵，菜量却很少，不太满意。 | "
       "那家店价格很贵，菜的量却太少了，不太满意。"},
      {"明日は運転できません。", "明天不能开车。"},
  };
  ExpectEach(rows);
}

// A thing tried or done before what was then found is told done, its brief after 了, with a comma
// before the finding, and never as a condition; an act with nothing after it keeps the two side by
// side, and a quality come to just then follows with 就.
TEST_F(LongerSentences, ATryThenWhatWasFound) {
  const Row rows[] = {
      {"着てみたら少し大きかったです。", "穿了一下，有点大。 | 试穿了一下，有点大。"},
      {"使ってみたら便利でした。", "用了一下，很方便。 | 用了一下，挺方便的。"},
      {"朝起きたら喉が痛くなっていました。", "早上起床嗓子疼了。 | 早上起来嗓子疼了。"},
      {"家に帰ったら、誰もいませんでした。", "回了家，谁都不在。 | 回到家，谁都不在。"},
      {"部屋に戻ったら、誰もいなかった。", "回了房间，谁都不在。 | 回到房间，谁都不在。"},
      {"店に行ったら閉まっていた。", "去了店，关门了。 | 去了店，关着门。"},
      {"薬を飲んだら、眠くなりました。", "吃了药，就困了。 | 吃了药就困了。"},
  };
  ExpectEach(rows);
}

// A personal pronoun before a home takes no 的 (我家); everyone's home keeps it. A noun of where a
// thing is beside another, said of a thing, is where it is (在车站附近); of a place pronoun it
// names the place (是).
TEST_F(LongerSentences, SomeonesHomeAndWhereAThingIs) {
  const Row rows[] = {
      {"私の家に来てください。", "请来我家。"},
      {"みなさんの家はどこですか。", "大家的家在哪里？"},
      {"私の家は駅の近くです。", "我家在车站附近。"},
      {"銀行は郵便局の隣です。", "银行在邮局旁边。"},
      {"トイレは階段の後ろです。", "厕所在楼梯后面。"},
      {"ここは駅の前です。", "这里是车站前面。"},
      {"駐車場は店の裏です。", "停车场在商店后面。 | 停车场在店后面。"},
      {"ホテルの裏に公園があります。", "酒店后面有公园。 | 酒店后面有一个公园。"},
  };
  ExpectEach(rows);
}

// すぐ before a place says the thing is right there: 就 before 在 or 有 (就在车站附近, 附近就有); a topic
// whose place follows its comma runs into it, and a verb's て-form before the closing quality is a
// cause with a pause after it (在车站附近，很方便).
TEST_F(LongerSentences, RightBesideAPlace) {
  const Row rows[] = {
      {"ホテルは駅のすぐ近くです。", "酒店就在车站附近。"},
      {"郵便局は銀行のすぐ隣にあります。", "邮局就在银行旁边。"},
      {"駅はすぐそこです。", "车站就在那里。"},
      {"すぐ近くにコンビニがあります。", "附近就有便利店。"},
      {"彼はすぐ来ます。", "他马上来。"},
      {"ホテルは、駅の近くにあります。", "酒店在车站附近。"},
      {"ホテルは駅の近くにあって便利です。", "酒店在车站附近，很方便。"},
      {"部屋にテレビがあって便利です。", "房间里有电视，很方便。 | 房间有电视，很方便。"},
      {"会えてうれしいです。", "很高兴见到你。 | 见到你很高兴。"},
  };
  ExpectEach(rows);
}

// A language one can, or talk in it, is known: 会, not 能 (会一点汉语); with しか only 只 comes right
// before the verb, after まだ's 还 (还只会简单的对话), while an action that can be done keeps 能 or 可以.
TEST_F(LongerSentences, OnlyTheLanguageOneKnows) {
  const Row rows[] = {
      {"まだ簡単な会話しかできません。", "还只会简单的对话。"},
      {"英語しかできません。", "只会英语。"},
      {"中国語が少しできます。", "会一点汉语。"},
      {"日本語しか話せません。", "只会说日语。"},
      {"予約ができますか。", "可以预订吗？ | 能预订吗？"},
  };
  ExpectEach(rows);
}

// A thing described, told as being at a place named first, is brought in with 一 and its measure
// word (有一家…的餐厅); asked about, or counted, it is not. Qualities joined by て and a span
// measured by a way of going (歩いて五分の) still leave the place to the existence verb.
TEST_F(LongerSentences, AThingDescribedAtAPlace) {
  const Row rows[] = {
      {"駅の近くにおいしいレストランがあります。", "车站附近有一家好吃的餐厅。"},
      {"駅の近くに安くておいしい食堂があります。", "车站附近有一家便宜又好吃的食堂。 | 车站附近有一家又便宜又好吃的食堂。"},
      {"駅から歩いて五分のところに、大きなスーパーがあります。",
       "从车站走五分钟的地方，有一家大超市。 | 离车站走路五分钟的地方，有一家大超市。"},
      {"駅の近くにおいしいレストランがありますか。", "车站附近有好吃的餐厅吗？"},
      {"この辺には安いホテルがたくさんあります。", "这附近有很多便宜的酒店。"},
      {"駅の前にホテルがあります。", "车站前面有酒店。 | 车站前面有一家酒店。"},
      {"駅の近くに安いパン屋があります。", "车站附近有一家便宜的面包店。"},
  };
  ExpectEach(rows);
}

// A shop, an inn or a hospital that できる says of has opened: the place first, 开 and the shop
// after it, counted as one (附近开了一家新面包店); what a shop can do keeps 能.
TEST_F(LongerSentences, AShopThatOpensAtAPlace) {
  const Row rows[] = {
      {"近くに新しいパン屋ができました。", "附近开了一家新面包店。"},
      {"駅前に新しいホテルができました。", "站前开了一家新酒店。 | 车站前开了一家新酒店。"},
      {"去年、ここにコンビニができた。", "去年这里开了一家便利店。"},
      {"新しい店ができたそうです。", "听说开了一家新店。"},
      {"来月、駅前に大きな病院ができます。", "下个月站前开一家大医院。 | 下个月站前要开一家大医院。"},
      {"この店は両替ができますか。", "这家店能换钱吗？"},
  };
  ExpectEach(rows);
}

// An activity named with 中 as what is going on now is its verb after 正在, not a place inside it
// (正在施工, not 在施工里面); a thing out of order is broken (坏了).
TEST_F(LongerSentences, AnActivityGoingOnNow) {
  const Row rows[] = {
      {"この道は工事中です。", "这条路正在施工。"},
      {"店長は今会議中です。", "店长现在正在开会。"},
      {"今、電話中です。", "现在正在打电话。"},
      {"部長は出張中です。", "部长正在出差。"},
      {"トイレは使用中です。", "厕所正在使用。 | 厕所有人。"},
      {"エレベーターは故障中です。", "电梯坏了。 | 电梯出故障了。"},
      {"明日会議があります。", "明天有会议。 | 明天开会。"},
      // A sign that ends with it says the same, after what the sign names first.
      {"この先工事中", "前方正在施工"},
      {"只今清掃中", "现在正在清扫"},
      {"会議中。", "正在开会。"},
  };
  ExpectEach(rows);
}

// The same activity given as a reason (のため) or describing a noun is going on (因为正在开会,
// 正在施工的路); before に, は or a comma it is the time during it (旅行的时候).
TEST_F(LongerSentences, AnActivityAsAReasonOrATime) {
  const Row rows[] = {
      {"会議中のため、電話に出られません。", "由于正在开会，不能接电话。 | 因为正在开会，不能接电话。"},
      {"準備中のため、少々お待ちください。", "因为正在准备，请稍微等。 | 因为正在准备，请稍等。"},
      {"工事中の道は危ないです。", "正在施工的路很危险。"},
      {"旅行中に財布をなくした。", "在旅行的时候钱包丢了。 | 旅行的时候钱包丢了。 | 旅行的时候丢了钱包。"},
      {"授業中は携帯を使わないでください。", "上课的时候请别用手机。 | 上课的时候请不要用手机。"},
      {"仕事中に寝ないでください。", "请别在工作的时候睡觉。 | 工作的时候请别睡觉。"},
      {"只今、満席です。", "现在客满。 | 现在满座。"},
  };
  ExpectEach(rows);
}

}  // namespace

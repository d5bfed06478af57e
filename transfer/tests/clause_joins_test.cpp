// Two clauses and a helper verb through the analyser, our parser and the whole transfer: how two clauses join
// and what a helper verb after a て form says. Each row's Chinese is written by hand from the
// grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class ClauseJoins : public karavel::morvandel::testing::SentenceTable {};

// が joining two clauses says 但是 once, with one comma before it: a clause whose object follows
// its verb in Chinese hands the joining word on without a second comma (…学法语，但是还…).
TEST_F(ClauseJoins, ButJoinsWithOneComma) {
  const Row rows[] = {
      {"毎日英語を勉強していますが、まだ下手です。", "每天学习英语，但是还不擅长。 | 每天学英语，但是还不擅长。"},
      {"公園に行きましたが、雨が降っていました。", "去了公园，但是在下雨。 | 去了公园，但是下雨了。"},
  };
  ExpectEach(rows);
}

// An apology that opens the sentence before が only asks leave to speak: no 但是 after it.
TEST_F(ClauseJoins, AnApologyFirstTakesNoBut) {
  const Row rows[] = {
      {"すみませんが、駅はどこですか。", "对不起，车站在哪里？ | 不好意思，车站在哪里？"},
      {"申し訳ありませんが、今日は満席です。", "非常抱歉，今天客满。 | 对不起，今天满座了。 | 非常抱歉，今天客满了。"},
  };
  ExpectEach(rows);
}

// かどうか: a verb or an adjective said in one character asks with its own yes-or-no form (来不来,
// 有没有, 贵不贵); a longer one keeps 是不是 before it.
TEST_F(ClauseJoins, WhetherIsAskedWithTheVerbItself) {
  const Row rows[] = {
      {"彼女が来るかどうか分かりません。", "不知道她来不来。"},
      {"駐車場があるかどうか聞いてください。", "请问有没有停车场。 | 请问一下有没有停车场。"},
      {"そのホテルが高いかどうか知っていますか。", "知道那家酒店贵不贵吗？ | 你知道那家酒店贵不贵吗？"},
      {"バスが駅に着くかどうか分かりません。", "不知道公共汽车到不到车站。"},
      {"会議が始まるかどうか分かりません。", "不知道会议是不是开始。"},
  };
  ExpectEach(rows);
}

// 空いている asked whether is whether there is room (有没有空); a question asked first, before what is
// done after it, is brief (先问一下…，再…).
TEST_F(ClauseJoins, WhetherThereIsRoom) {
  const Row rows[] = {
      {"空いているかどうか聞いてください。", "请问一下有没有空。 | 请问问有没有空。"},
      {"席が空いているかどうか分かりません。", "不知道座位有没有空。"},
      {"空いているかどうか聞いてから、レストランの予約をしたほうがいいですよ。",
       "最好先问一下有没有空，再预订餐厅。 | 最好先问问有没有空位，再预订餐厅。"},
  };
  ExpectEach(rows);
}

// What a noun of action said as the verb with をする is done to, named with の before it, is its
// object after the verb (ホテルの予約をしました: 预订了酒店, never 酒店的预订了).
TEST_F(ClauseJoins, WhatAnActionWithSuruIsDoneTo) {
  const Row rows[] = {
      {"ホテルの予約をしました。", "预订了酒店。"},
      {"部屋の掃除をしてください。", "请打扫房间。 | 请打扫一下房间。"},
      {"日本語の勉強をしています。", "学习日语。 | 在学习日语。"},
      {"子供の世話をしています。", "照顾孩子。 | 在照顾孩子。"},
      {"明日の会議の準備をします。", "准备明天的会议。"},
  };
  ExpectEach(rows);
}

// A question asked of someone is said after them (问店员有没有…), the comma that closed it where it
// stood gone with it; asked for, the asking is brief (问一下); told as done it is not.
TEST_F(ClauseJoins, AQuestionIsSaidAfterWhomItIsAskedOf) {
  const Row rows[] = {
      {"日本語のメニューがあるかどうか、店員に聞いてください。", "请问一下店员有没有日语菜单。"},
      {"バスが来るかどうか、駅員に聞いてもらえませんか。",
       "能帮我问一下车站工作人员公共汽车来不来吗？ | 能帮我问一下站务员公共汽车来不来吗？"},
      {"トイレがどこか店員に聞いてください。", "请问店员厕所在哪里。 | 请问一下店员厕所在哪里。"},
      {"駐車場があるかどうか、ホテルの人に聞きました。", "问了酒店的人有没有停车场。"},
      {"彼女が来るかどうか、分かりません。", "不知道她来不来。"},
  };
  ExpectEach(rows);
}

// The kind of thing one likes, known, asked or told, is a question inside (她喜欢什么花); a thing liked
// that is named or bought stays the thing (我喜欢的花).
TEST_F(ClauseJoins, TheKindOfThingLikedIsAQuestionInside) {
  const Row rows[] = {
      {"彼女が好きな花を知らなかった。", "不知道她喜欢什么花。"},
      {"彼が好きな料理を知っていますか。", "知道他喜欢什么菜吗？ | 你知道他喜欢什么菜吗？"},
      {"子供が好きな色を教えてください。", "请告诉我孩子喜欢什么颜色。"},
      {"私が好きな花はバラです。", "我喜欢的花是玫瑰。"},
      {"好きな花を買いました。", "买了喜欢的花。"},
  };
  ExpectEach(rows);
}

// A question word before か with its copula left out is still the question asked of: it follows the
// verb of telling or knowing, with its subject and the copula the word takes (在哪里, 是谁).
TEST_F(ClauseJoins, AQuestionWordWithoutItsCopulaIsTheQuestion) {
  const Row rows[] = {
      {"いくらか教えてください。", "请告诉我多少钱。"},
      {"次のバスが何時か教えてください。", "请告诉我下一趟公共汽车几点。 | 请告诉我下一辆公共汽车几点。"},
      {"トイレがどこか教えてください。", "请告诉我厕所在哪里。"},
      {"あの人が誰か知っていますか。", "你知道那个人是谁吗？ | 知道那个人是谁吗？"},
      {"値段が書いていないので、いくらか教えてください。", "价格没写，请告诉我多少钱。 | 没写价格，请告诉我多少钱。"},
  };
  ExpectEach(rows);
}

// The thing a question with a predicate of its own asks about (交番は, 電車は) is said inside it, after
// the verb of telling or knowing, while a person who knows stays outside; a reason closed by a comma
// before it tells why one asks and comes first; a verb that names whom it tells asked for with
// てもらえる names the speaker there (能告诉我…吗), one asked of another keeps 帮我.
TEST_F(ClauseJoins, WhatAQuestionAsksAboutIsInsideIt) {
  const Row rows[] = {
      {"交番はどこにあるか教えてください。", "请告诉我派出所在哪里。"},
      {"財布を落としたので、交番はどこにあるか教えてください。",
       "我丢了钱包，请告诉我派出所在哪里。 | 钱包丢了，请告诉我派出所在哪里。"},
      {"電車が遅れているので、何時に着くか教えてください。", "火车晚点了，请告诉我几点到。 | 电车晚点了，请告诉我几点到。"},
      {"部屋が寒いので、毛布はどこにあるか教えてもらえますか。", "房间很冷，能告诉我毯子在哪里吗？"},
      {"この店は何時まで開いているか教えてください。", "请告诉我这家店开到几点。"},
      {"彼がどこに住んでいるか知りません。", "不知道他住在哪里。 | 我不知道他住在哪里。"},
      {"メニューを見せてもらえますか。", "能给我看菜单吗？ | 能给我看一下菜单吗？"},
      {"駅への行き方を教えてもらえますか。", "能告诉我去车站怎么走吗？"},
  };
  ExpectEach(rows);
}

// A question closed by のか is a question inside as one closed by か is: the の says nothing, the
// question follows the verb of knowing or telling; what one should do asked inside with たら is said
// as with ば (该…), with no 呢.
TEST_F(ClauseJoins, AQuestionClosedByNoKaIsInside) {
  const Row rows[] = {
      {"彼が何時に来るのか知っていますか。", "知道他几点来吗？ | 你知道他几点来吗？"},
      {"どこで降りればいいのかわかりません。", "不知道该在哪里下车。 | 我不知道该在哪里下车。"},
      {"どうして遅れたのか説明してください。", "请说明一下为什么迟到了。 | 请说明为什么迟到了。"},
      {"荷物がどこにあるのか調べてもらえますか。", "能帮我查行李在哪里吗？ | 能帮我查一下行李在哪里吗？"},
      {"この薬はどうやって飲むのか教えてください。", "请告诉我这个药怎么吃。"},
      {"どこで買ったらいいか教えてください。", "请告诉我该在哪里买。 | 请告诉我在哪里买好。"},
      {"どうしたらいいのかわかりません。", "不知道怎么办才好。 | 不知道该怎么办。"},
      // Asked of the hearer, たら keeps its 好呢.
      {"どこで買ったらいいですか。", "在哪里买好呢？ | 该在哪里买？"},
  };
  ExpectEach(rows);
}

// A guess closed by のだろう or のでしょう after a plain verb is what is likely to come (会), as
// without の; the の and the copula say no 是.
TEST_F(ClauseJoins, AGuessAfterNoIsWhatIsLikelyToCome) {
  const Row rows[] = {
      {"明日は雨が降るのだろうか。", "明天会下雨吗？"},
      {"バスはいつ来るのでしょうか。", "公共汽车什么时候会来？ | 公共汽车什么时候来？"},
      {"明日は晴れるのでしょうか。", "明天会放晴吗？ | 明天会晴吗？"},
      {"彼は来ないのだろうか。", "他不来吗？ | 他不会来吗？"},
      {"この店はまだ開いているのでしょうか。", "这家店还开门吗？ | 这家店还开着吗？"},
  };
  ExpectEach(rows);
}

// A place named before a thing that ある denies says what is not there (这附近没有…), as a thing
// with no particle right before the verb does; a thing named before its place still says where it is.
TEST_F(ClauseJoins, APlaceFirstSaysWhatIsNotThere) {
  const Row rows[] = {
      {"この近くに銀行はありませんか。", "这附近没有银行吗？"},
      {"部屋に冷蔵庫がありません。", "房间没有冰箱。 | 房间里没有冰箱。"},
      {"この近くに銀行はありますか。", "这附近有银行吗？"},
      {"駐車場はありません。", "没有停车场。"},
      // A bare noun before ありません has lost its が: not had either.
      {"問題ありません。", "没有问题。 | 没问题。"},
      {"必要ありません。", "没有必要。 | 没必要。 | 不需要。"},
      {"時間ありませんか。", "没有时间吗？ | 没时间吗？"},
  };
  ExpectEach(rows);
}

// 聞く after a quoting と reports what one was told: 听说, with no 了 or 在; without a quote it
// stays what the dictionary and its object say.
TEST_F(ClauseJoins, WhatOneHeardSaidIsReported) {
  const Row rows[] = {
      {"彼が来ると聞いています。", "听说他来。 | 听说他会来。"},
      {"雨が降ると聞いたので、傘を持ってきました。", "因为听说下雨，带了伞来。 | 因为听说会下雨，带了伞。 | 听说下雨，所以带了伞来。"},
      {"駅員に聞きました。", "问了车站工作人员。 | 问了站务员。"},
  };
  ExpectEach(rows);
}

// What someone said with と言った is reported after 说 with no 了, and a person named alone as the
// opening topic runs into 说 with no comma.
TEST_F(ClauseJoins, WhatWasSaidIsReported) {
  const Row rows[] = {
      {"友達は、明日は来られないと言いました。", "朋友说明天不能来。 | 朋友说明天来不了。"},
      {"田中さんは、来ないと言った。", "田中先生说不来。 | 田中先生说他不来。"},
      {"店員は明日来ると言いました。", "店员说明天来。 | 店员说他明天来。"},
  };
  ExpectEach(rows);
}

// ないと before what would follow is a condition of not doing: 不 in the condition, 就 before the
// consequence, and a denied consequence that ends the sentence is reached (来不及了). A verb of
// deciding after と takes the clause as what was decided.
TEST_F(ClauseJoins, IfNotThenTheConsequenceFollows) {
  const Row rows[] = {
      {"急がないと間に合いません。", "不快点就来不及了。 | 不赶快就来不及了。"},
      {"地図を見ないと道がわかりません。", "不看地图就不知道路。"},
      {"パスポートがないと乗れません。", "没有护照就不能坐。 | 没有护照就不能坐了。"},
      {"行かないと決めました。", "决定不去了。 | 决定了不去。"},
  };
  ExpectEach(rows);
}

// A clause with と sets off what follows from it: 就 before the consequence (按按钮，门就开). A hope
// (といい), what a try shows (てみると), a request and a quoted clause take none.
TEST_F(ClauseJoins, WhatFollowsFromAToClauseTakesJiu) {
  const Row rows[] = {
      {"このボタンを押すと、お湯が出ます。", "按这个按钮，就出热水。 | 按这个按钮，热水就出来。"},
      {"ボタンを押すと開きます。", "按按钮就开。 | 一按按钮就开。"},
      {"右に曲がると駅があります。", "右转就有车站。 | 往右拐就有车站。"},
      {"毎朝起きると、コーヒーを飲みます。", "每天早上起床，就喝咖啡。 | 每天早上起床就喝咖啡。 | 每天早上一起床就喝咖啡。"},
      {"明日晴れるといいですね。", "希望明天天晴。 | 希望明天是晴天。"},
      {"食べてみると、おいしかった。", "吃起来，很好吃。 | 吃了一下，很好吃。"},
      {"駅に着くと、電話してください。", "到车站，请给我打电话。 | 到了车站，请给我打电话。"},
      {"家に帰ると言いました。", "说了回家。 | 说要回家。 | 说回家。"},
  };
  ExpectEach(rows);
}

// A denied act done in a manner (早く, ゆっくり, 急いで) denies it with the manner: 不/没 before 早点, never
// between the manner and the verb, whether the manner is an adjective's or an adverb's own (早く before
// a noun said with する, 一緒に, ちゃんと). よく is a degree and keeps its own denial (不太明白).
TEST_F(ClauseJoins, ADeniedMannerIsDeniedWithTheAct) {
  const Row rows[] = {
      {"今日は早く起きなかった。", "今天没早点起床。 | 今天没早点起来。"},
      {"彼はゆっくり歩かなかった。", "他没慢慢走。"},
      {"早く寝ないと、明日起きられません。", "不早点睡觉，明天就不能起床。 | 不早点睡，明天就起不来。 | 不早点睡觉，明天就起不来。"},
      {"急いで行かないと間に合いません。", "不快点去就来不及了。 | 不赶快去就来不及了。"},
      {"よくわかりません。", "不太明白。 | 不太清楚。"},
      {"早く予約しないと間に合いません。", "不早点预订就来不及了。 | 不早点预订，就来不及了。"},
      {"ちゃんと勉強しなかった。", "没好好学习。"},
      {"一緒に行かないと危ないです。", "不一起去就很危险。 | 不一起去的话很危险。"},
  };
  ExpectEach(rows);
}

// のに and a comma: the main clause's subject follows the clause, with 却 after it, even when a
// ないで clause stands between them (约好了，他却没等就回去了; never 他约好了，却…), and before a time
// told after the subject (他却一整天没接电话, 却一整天都是好天气; never 一整天都却…).
TEST_F(ClauseJoins, TheSubjectAfterAConcessionFollowsIt) {
  const Row rows[] = {
      {"約束したのに、彼は待たないで帰りました。", "约好了，他却没等就回去了。 | 明明约好了，他却没等就回去了。"},
      {"約束したのに、彼は来ませんでした。", "约好了，他却没来。 | 明明约好了，他却没来。"},
      {"彼は忙しいのに、いつも手伝ってくれます。", "他很忙，却总是帮我。 | 他很忙，却总是给我帮忙。 | 他明明很忙，却总是帮我。"},
      {"約束したのに、彼は一日中電話に出ませんでした。", "约好了，他却一整天没接电话。 | 约好了，他却一整天都没接电话。"},
      {"天気予報では午後から雨だと言っていたのに、一日中いい天気でした。",
       "天气预报说从下午开始下雨，却一整天都是好天气。 | 天气预报说下午开始下雨，却一整天都是好天气。"},
  };
  ExpectEach(rows);
}

// A topic before a contrast (が, けど, のに) is the first clause's own when the main clause names a topic
// of its own (日语很难，但是喜欢汉字), and the contrast is with the whole main clause, whose topic
// follows it (我想去，但是妹妹说不想去).
TEST_F(ClauseJoins, EachSideOfAContrastKeepsItsTopic) {
  const Row rows[] = {
      {"日本語は難しいですが、漢字は好きです。", "日语很难，但是喜欢汉字。 | 日语很难，但是我喜欢汉字。"},
      {"私は行きたいけど、妹は行きたくないと言っています。", "我想去，但是妹妹说不想去。 | 我想去，可是妹妹说不想去。"},
      {"この店は安いのに、料理はおいしい。", "这家店很便宜，菜却很好吃。 | 这家店很便宜，菜却好吃。"},
  };
  ExpectEach(rows);
}

// A clause before ほど tells how far the quality after it goes: the quality comes first, with its 很,
// and the clause after a comma; a negation after ほど still compares (没有…那么).
TEST_F(ClauseJoins, AClauseOfExtentFollowsItsQuality) {
  const Row rows[] = {
      {"この店は予約しないと入れないほど人気があります。", "这家店很受欢迎，不预订就进不去。"},
      {"荷物は持てないほど重かったです。", "行李很重，拿不动。 | 行李重得拿不动。"},
      {"隣の部屋は眠れないほどうるさかったです。",
       "隔壁房间很吵，睡不着。 | 隔壁的房间很吵，睡不着。 | 旁边的房间很吵，睡不着。 | 隔壁房间吵得睡不着。"},
      {"このレストランは人気があります。", "这家餐厅很受欢迎。"},
      {"このレストランはとても人気があります。", "这家餐厅非常受欢迎。 | 这家餐厅很受欢迎。"},
      {"今日は昨日ほど寒くないです。", "今天没有昨天那么冷。 | 今天没有昨天冷。"},
  };
  ExpectEach(rows);
}

}  // namespace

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

// A look, a check, a search or a cleaning asked of someone is a brief action (一下), and so is a call
// for someone not named (请叫一下); what someone did for one is told without it.
TEST_F(ProblemsAndRequests, ALookOrACheckAskedForIsBrief) {
  const Row rows[] = {
      {"トイレを掃除してください。", "请打扫一下厕所。"},
      {"予約をもう一度確認してください。", "请再确认一次预订。 | 请再确认一下预订。"},
      {"予約を確認してもらえますか。", "能帮我确认一下预订吗？"},
      {"この料理を説明してください。", "请说明一下这个菜。 | 请解释一下这个菜。"},
      {"かばんを探してもらえませんか。", "能帮我找一下包吗？ | 能不能帮我找一下包？"},
      {"このシャツを交換してください。", "请给我换一下这件衬衫。"},
      {"医者に診てもらいました。", "让医生看病了。 | 医生给我看了病。 | 让医生看了。 | 请医生帮我看病了。"},
      {"友達が来たら、呼んでください。", "朋友来了，请叫一下。 | 朋友来了的话，请叫一下。 | 朋友来了，请叫我一下。"},
      {"医者を呼んでください。", "请叫医生。 | 请叫医生来。"},
  };
  ExpectEach(rows);
}

// A verb's stem before に and 行く or 来る is what one goes or comes to do: the going comes first,
// the tense and the request stay with the whole (去买了, 去爬山了, 请来看一下); going out to do it is
// 出门去.
TEST_F(ProblemsAndRequests, GoingOrComingToDoAThing) {
  const Row rows[] = {
      {"パンを買いに行きました。", "去买了面包。 | 去买面包了。"},
      {"明日、泳ぎに行きます。", "明天去游泳。"},
      {"部屋を見に来てください。", "请来看一下房间。"},
      {"一緒にラーメンを食べに行きましょう。", "一起去吃拉面吧。"},
      {"山に登りに出かけました。", "出门去爬山了。"},
      {"写真を撮りに出かけました。", "出门去拍照片了。 | 出门去拍照了。"},
  };
  ExpectEach(rows);
}

// A place named with に or へ before what one goes, comes or goes back to do is where one goes: 去, 来 or 回
// with the place, then what is done there, the past's 了 closing it (去便利店买饮料, 来家玩了); a person
// there is the purpose's own (去见朋友), and so is what one climbs or gets into (去爬山, 去泡温泉). The
// place comes first in Chinese when the Japanese names the purpose before it too.
TEST_F(ProblemsAndRequests, GoingToAPlaceToDoAThing) {
  const Row rows[] = {
      {"コンビニに飲み物を買いに行きます。", "去便利店买饮料。"},
      {"コンビニに飲み物を買いに来ました。", "来便利店买饮料了。 | 来便利店买了饮料。"},
      {"図書館に本を返しに行った。", "去图书馆还书了。 | 去图书馆还了书。"},
      {"部屋に財布を取りに戻ります。", "回房间拿钱包。 | 回房间去拿钱包。"},
      {"友達が家に遊びに来た。", "朋友来家玩了。 | 朋友来家里玩了。 | 朋友来我家玩了。"},
      {"スーパーに買い物に行った。", "去超市买东西了。"},
      {"海に釣りに行きました。", "去海边钓鱼了。"},
      {"友達に会いに行きます。", "去见朋友。"},
      {"山に登りに行った。", "去爬山了。"},
      {"温泉に入りに行きました。", "去泡温泉了。"},
      {"コンビニへ飲み物を買いに行きます。", "去便利店买饮料。"},
      {"駅前のスーパーへ野菜を買いに行った。", "去站前的超市买蔬菜了。 | 去车站前面的超市买蔬菜了。"},
      {"切手を買いに郵便局へ行きました。", "去邮局买邮票了。 | 去邮局买了邮票。"},
      {"荷物を取りにホテルに戻ります。", "回酒店拿行李。 | 回酒店去拿行李。"},
      {"母を見送りに駅まで行きました。", "去车站送母亲了。 | 去车站送了母亲。"},
  };
  ExpectEach(rows);
}

// The one a thing is borrowed or a skill learnt from, named with に, comes before the verb with 向 or
// 跟 (向朋友借了伞); a place one borrows at keeps 在.
TEST_F(ProblemsAndRequests, BorrowedOrLearntFromSomeone) {
  const Row rows[] = {
      {"友達に傘を借りました。", "向朋友借了伞。 | 跟朋友借了伞。"},
      {"友達にお金を借りたい。", "想向朋友借钱。 | 想跟朋友借钱。"},
      {"先生に辞書を借りてもいいですか。", "可以向老师借词典吗？ | 可以跟老师借词典吗？"},
      {"図書館で本を借りた。", "在图书馆借了书。"},
  };
  ExpectEach(rows);
}

// A thing lost is what the Chinese speaks of first (钥匙丢了); asking what to do after it is 怎么办;
// a time after an event is 以后 with no copula before it.
TEST_F(ProblemsAndRequests, LossWhatToDoAndAfterwards) {
  const Row rows[] = {
      {"財布をなくしました。", "钱包丢了。"},
      {"終電に乗り遅れました。", "错过了末班车。 | 没赶上末班车。"},
      {"かばんをなくしたので、困っています。", "包丢了，很为难。 | 因为包丢了，很为难。 | 包丢了，为难。 | 因为包丢了，为难。"},
      {"どうしたらいいですか。", "怎么办好呢？ | 怎么办？ | 怎么办才好？"},
      {"チケットをなくしたんですが、どうすればいいですか。", "票丢了，怎么办才好？ | 票丢了，怎么办？"},
      {"食事の後で、薬を飲んでください。", "吃饭以后，请吃药。 | 饭后请吃药。 | 请饭后吃药。"},
  };
  ExpectEach(rows);
}

// Asking with ば where, whom, what or when one should act, after a trouble told with んですが or not,
// puts 该 before the act (该去哪里？); with たら it ends in 好呢. 聞く of a place or a desk asked is 问,
// never 听.
TEST_F(ProblemsAndRequests, WhatOneShouldDoIsAskedWithGai) {
  const Row rows[] = {
      {"財布を落としたんですが、どこに行けばいいですか。", "我丢了钱包，该去哪里？ | 我把钱包丢了，该去哪里？ | 钱包丢了，该去哪里？"},
      {"どこに聞けばいいですか。", "该问哪里？"},
      {"誰に聞けばいいですか。", "该问谁？"},
      {"何を買えばいいですか。", "该买什么？"},
      {"いつ行けばいいですか。", "该什么时候去？ | 什么时候该去？"},
      {"どこで乗り換えたらいいですか。", "在哪里换乘好呢？ | 在哪里换车好呢？ | 该在哪里换乘？"},
      {"受付に聞いてください。", "请问接待处。 | 请问一下接待处。 | 请向接待处询问。"},
  };
  ExpectEach(rows);
}

// An exchange asked for is made for the speaker (请给我换), and so is a car called to ride (请帮我叫);
// an ambulance is called for whoever needs it (请叫救护车). A thing too much of closes its clause of
// reason as a sentence would (太贵了，…); what differs from a thing named with と is 不一样, a thing
// wrong alone 不对; up to a place is 到…的 with no 为止.
TEST_F(ProblemsAndRequests, RequestsForTheSpeakerAndWhatIsWrong) {
  const Row rows[] = {
      {"席を替えてください。", "请给我换座位。"},
      {"部屋を換えてください。", "请给我换房间。"},
      {"駅でタクシーを呼んでください。", "请在车站帮我叫出租车。 | 请帮我在车站叫出租车。"},
      {"すぐに救急車を呼んでください。", "请马上叫救护车。"},
      {"タクシーを呼びました。", "叫了出租车。"},
      {"高すぎるので、買いません。", "太贵了，不买。 | 因为太贵了，不买。"},
      {"荷物が多すぎるので、手伝ってください。", "行李太多了，请帮帮我。 | 因为行李太多了，请帮帮我。"},
      {"これは写真と違います。", "这个和照片不一样。"},
      {"彼の意見は私とは違います。", "他的意见和我不一样。 | 他的意见跟我不一样。"},
      {"電話番号が違います。", "电话号码不对。"},
      {"空港までのバスはありますか。", "有到机场的公共汽车吗？ | 有去机场的公共汽车吗？"},
  };
  ExpectEach(rows);
}

// Too much of a quality or an act, in the て-form, is the cause of what follows: 太…了 and a pause,
// with what cannot be done after it (太辣了，不能吃), never 不能 pulled before 太.
TEST_F(ProblemsAndRequests, TooMuchInTheTeFormIsACause) {
  const Row rows[] = {
      {"このカレーは辛すぎて食べられません。", "这个咖喱太辣了，不能吃。 | 这个咖喱太辣了，吃不了。"},
      {"部屋が寒すぎて眠れません。", "房间太冷了，睡不着。"},
      {"荷物が重すぎて持てません。", "行李太重了，拿不动。"},
      {"暑すぎて何もしたくない。", "太热了，什么都不想做。"},
      {"昨日は飲みすぎて、頭が痛いです。", "昨天喝太多了，头疼。 | 昨天喝多了，头疼。"},
  };
  ExpectEach(rows);
}

// できますか asked as a clause of its own, after a wish, asks whether one may (可以吗); after what
// can be done it asks whether it can (能预订吗). A thing left behind is 忘了东西.
TEST_F(ProblemsAndRequests, AskingWhetherOneMayAndAThingLeftBehind) {
  const Row rows[] = {
      {"試着したいのですが、できますか。", "想试穿，可以吗？ | 我想试穿，可以吗？"},
      {"できますか。", "可以吗？"},
      {"予約はできますか。", "能预订吗？ | 可以预订吗？"},
      {"昨日、忘れ物をしました。", "昨天忘了东西。 | 我昨天忘了东西。"},
  };
  ExpectEach(rows);
}

// The one who did it to the subject of a passive is said once, with 被, even when the verb has a partner
// of its own in the active (跟朋友搭话 / 被朋友搭话了).
TEST_F(ProblemsAndRequests, APassiveAgentIsSaidOnceWithBei) {
  const Row rows[] = {
      {"友達に話しかけられました。", "被朋友搭话了。 | 朋友跟我搭话了。"},
      {"知らない人に話しかけられました。", "被陌生人搭话了。 | 陌生人跟我搭话了。"},
      {"友達に話しかけました。", "跟朋友搭话了。"},
  };
  ExpectEach(rows);
}

// A thing one suffers to be stolen or broken is what Chinese speaks of first, with 被 before the
// agent (护照被偷了, 自行车被小偷偷了); a part of the body or an action with no object keeps the plain
// passive (被他踩了脚, 被老师叫了).
TEST_F(ProblemsAndRequests, AThingStolenOrBrokenComesFirst) {
  const Row rows[] = {
      {"パスポートを盗まれました。", "护照被偷了。"},
      {"泥棒に自転車を盗まれた。", "自行车被小偷偷了。"},
      {"スーツケースを壊されました。", "行李箱被弄坏了。 | 行李箱被弄坏。"},
      {"かばんを盗まれたので、困っています。", "包被偷了，很为难。 | 因为包被偷了，为难。 | 包被偷了，为难。 | 因为包被偷了，很为难。"},
      {"彼に足を踏まれた。", "被他踩了脚。 | 我被他踩了脚。"},
      {"先生に呼ばれました。", "被老师叫了。 | 我被老师叫了。"},
  };
  ExpectEach(rows);
}

// An act suffered in the passive may be said with another verb than the active's: one is scolded
// where another is angry (被老师骂了, never 被老师生气了), soaked where it rains (被雨淋了, never 被雨下了);
// with no one named the one who did it is a person. The active keeps its own sense.
// Something done about a trouble, asked for or promised, is a way thought of (想办法), never a thing
// done to 什么.
TEST_F(ProblemsAndRequests, AWayThoughtOfAboutATrouble) {
  const Row rows[] = {
      {"何とかしてください。", "请想办法。 | 请想想办法。"},
      {"なんとかしてくれない？", "能帮我想办法吗？ | 能帮我想想办法吗？ | 能想想办法吗？"},
  };
  ExpectEach(rows);
}

TEST_F(ProblemsAndRequests, ActSufferedInThePassive) {
  const Row rows[] = {
      {"先生に怒られた。", "被老师骂了。 | 我被老师骂了。"},
      {"昨日、母に怒られました。", "昨天被母亲骂了。 | 昨天被妈妈骂了。 | 我昨天被妈妈骂了。"},
      {"怒られた。", "被骂了。 | 挨骂了。 | 我被骂了。"},
      {"雨に降られた。", "被雨淋了。"},
      {"父はすぐ怒る。", "父亲马上生气。 | 父亲动不动就生气。 | 爸爸很容易生气。"},
      {"雨が降りました。", "下雨了。"},
  };
  ExpectEach(rows);
}

// A way of doing that one does not know is said as how to do it (不知道怎么用); a single noun
// before it with の is that verb's object (怎么做菜). A longer phrase before the way keeps the
// plain noun, which still reads right (这个机械的用法). A procedure not known is a way not known
// (不知道怎么换钱); a way that is a road is only not known (不知道路).
TEST_F(ProblemsAndRequests, NotKnowingHowToDoAThing) {
  const Row rows[] = {
      {"料理の作り方を知りません。", "不知道怎么做菜。"},
      {"漢字の読み方がわかりません。", "不知道怎么读汉字。"},
      {"使い方はわかりますか。", "知道怎么用吗？"},
      {"私は料理の作り方を知りません。", "我不知道怎么做菜。"},
      {"この機械の使い方が分かりません。", "不明白这台机器的用法。 | 不知道怎么用这台机器。 | 不明白这个机械的用法。"},
      {"料理の作り方を教えてください。", "请告诉我菜的做法。 | 请告诉我怎么做菜。"},
      {"両替がわからないので、教えてください。", "我不知道怎么换钱，请告诉我。 | 不知道怎么换钱，请告诉我。"},
      {"支払いが分かりません。", "不知道怎么付款。"},
      {"道がわかりません。", "不知道路。"},
  };
  ExpectEach(rows);
}

// A past act that only explains (のですが, んです) and says when it was done tells the time as 是…的
// does: 上个月买的, not 上个月买了. Without a time, or with an object, it keeps the 了 of the past.
TEST_F(ProblemsAndRequests, AnExplainedPastActTellsWhen) {
  const Row rows[] = {
      {"先月買ったのですが、もう壊れました。", "上个月买的，但是已经坏了。 | 上个月买的，可是已经坏了。"},
      {"去年作ったのですが、まだ使えます。", "去年做的，但是还能用。"},
      {"昨日着いたんです。", "昨天到的。"},
      {"財布をなくしたんですが、どうすればいいですか。", "钱包丢了，怎么办才好？ | 钱包丢了，怎么办？"},
      {"道に迷ったんですが、駅はどちらですか。", "迷路了，车站在哪边？ | 我迷路了，车站在哪边？"},
  };
  ExpectEach(rows);
}

// A search explained with のですが or んです is still going on (在找); asked right after it with no thing
// named, an existence verb asks whether there is one there (附近有吗). A thing known is where it is
// (在附近吗), and one waiting before a noun is a relative clause's (等的人).
TEST_F(ProblemsAndRequests, AnExplainedSearch) {
  const Row rows[] = {
      {"財布を探しているんです。", "在找钱包。 | 我在找钱包。"},
      {"銀行を探しているのですが、駅の近くにありますか。", "在找银行，车站附近有吗？ | 我在找银行，车站附近有吗？"},
      {"郵便局を探しているのですが、どこにありますか。", "在找邮局，哪里有？ | 在找邮局，在哪里？ | 我在找邮局，哪里有？"},
      {"近くにありますか。", "在附近吗？"},
      {"待っている人が多いです。", "等的人很多。"},
  };
  ExpectEach(rows);
}

// A newcomer named with が after the place it came into appears there: the place first, inside a room,
// a home or a shop (房间里进了小偷), the newcomer after 进. One named first, or as the topic, enters a
// known place (他进了房间); a request to go in keeps its place after the verb. An incident or a
// wrongdoer in the clause before is looked into (调查), a timetable looked up (查).
TEST_F(ProblemsAndRequests, SomeoneComingIntoAPlace) {
  const Row rows[] = {
      {"部屋に泥棒が入ったので、調べてください。", "房间里进了小偷，请调查。 | 房间里进了小偷，请调查一下。"},
      {"家に泥棒が入りました。", "家里进了小偷。"},
      {"部屋に虫が入りました。", "房间里进了虫子。 | 房间里进虫子了。"},
      {"泥棒が部屋に入りました。", "小偷进了房间。 | 小偷进房间了。"},
      {"彼は部屋に入りました。", "他进了房间。 | 他进房间了。"},
      {"部屋に入ってください。", "请进房间。"},
      {"電車の時間を調べてください。", "请查火车时间。 | 请查一下火车时间。 | 请查火车的时间。 | 请查一下火车的时间。 | 请查电车时间。"},
  };
  ExpectEach(rows);
}

// What is in a dish, a bag or a room is there as ある says it, with 入っている too: the thing it is in
// takes 里 (菜里有猪肉, 包里有钱包), denied 没有; a thing named first is in it (护照在包里). People who
// are somewhere stay 在家 with no 里, and a place or a position word says no 里 (车站有厕所, 桌子上).
TEST_F(ProblemsAndRequests, WhatIsInADishOrABag) {
  const Row rows[] = {
      {"このスープには卵が入っていますか。", "这个汤里有鸡蛋吗？"},
      {"このカレーに肉は入っていません。", "这个咖喱里没有肉。"},
      {"財布にお金が入っていません。", "钱包里没有钱。"},
      {"パスポートはかばんに入っています。", "护照在包里。"},
      {"箱に何が入っていますか。", "盒子里有什么？"},
      {"スープに髪の毛がありました。", "汤里有头发。"},
      {"駅にトイレがありますか。", "车站有厕所吗？"},
      {"週末はたいてい家にいます。", "周末一般在家。 | 周末大多在家。"},
      {"今お風呂に入っています。", "现在在洗澡。 | 正在洗澡。"},
  };
  ExpectEach(rows);
}

// The one asked for a favour is the person named with に or から nearest before the verb, not a
// vehicle or a place of the clause before (被汽车撞了, 想让医生…).
TEST_F(ProblemsAndRequests, TheOneAskedForAFavour) {
  const Row rows[] = {
      {"バスに乗り遅れたので、友達に来てもらいたいです。", "因为错过了公共汽车，想让朋友来。 | 因为错过了公共汽车，想请朋友来。"},
      {"車にぶつけられたので、医者に診てもらいたいです。", "因为被汽车撞了，想让医生看一下。 | 因为被车撞了，想让医生看一下。"},
      {"警察に来てもらいたいです。", "想让警察来。 | 想请警察来。"},
  };
  ExpectEach(rows);
}

// What one is told or asked to do (ように言われた, てくださいと言われた) follows the one who tells it (医生让我
// 休息), the one told after 让 (让孩子), or with no one named 被告知; a thing one was told is so is told
// (医生告诉我没事), never a thing thought of one (被人认为).
TEST_F(ProblemsAndRequests, WhatOneIsToldToDo) {
  const Row rows[] = {
      {"医者に休むように言われました。", "医生让我休息。"},
      {"母に早く帰るように言われた。", "母亲让我早点回去。 | 妈妈让我早点回家。 | 母亲让我早点回家。"},
      {"医者にお酒を飲まないように言われました。", "医生让我不要喝酒。 | 医生让我别喝酒。"},
      {"休むように言われました。", "被告知要休息。"},
      {"私は子供に早く寝るように言いました。", "我让孩子早点睡觉。 | 我叫孩子早点睡觉。"},
      {"友達に手伝うように頼まれました。", "朋友请我帮忙。"},
      {"明日来てくださいと言われた。", "被告知明天来。"},
      {"駅員にここで待ってくださいと言われました。", "车站工作人员让我在这里等。"},
      {"医者に大丈夫だと言われたので安心しました。", "医生告诉我没事，所以放心了。 | 医生说没事，所以放心了。"},
  };
  ExpectEach(rows);
}

// A topic inside a thing told or heard is so is the quote's own (这趟火车不停), after the one who told it
// (站务员告诉我) or where it was heard (从朋友那里听说), never the one who was told; what someone or a
// forecast says is told with 说, not as going on (天气预报说…).
TEST_F(ProblemsAndRequests, WhatOneWasToldOrHeardIsSo) {
  const Row rows[] = {
      {"駅員に、この電車は止まらないと言われました。",
       "车站工作人员告诉我，这趟火车不停。 | 车站工作人员告诉我，这趟电车不停。 | 车站工作人员告诉我这趟车不停。"},
      {"店員に、この商品は返品できないと言われました。", "店员告诉我，这个商品不能退货。 | 店员告诉我这个商品不能退货。"},
      {"医者に、問題ないと言われました。", "医生告诉我，没有问题。 | 医生告诉我没问题。"},
      {"友達から、あの店はおいしいと聞きました。",
       "从朋友那里，听说那家店好吃。 | 从朋友那里听说那家店很好吃。 | 听朋友说那家店很好吃。"},
      {"彼から、明日の会議は中止だと聞きました。", "从他那里，听说明天的会议取消。 | 从他那里听说明天的会议取消了。"},
      {"あの店はおいしいと聞きました。", "听说那家店好吃。 | 听说那家店很好吃。"},
      {"田中さんは明日休むと言っていました。", "田中说明天休息。 | 田中先生说明天休息。 | 田中说他明天休息。"},
      {"天気予報では明日は雨だと言っていました。", "天气预报说明天下雨。 | 天气预报说明天有雨。"},
  };
  ExpectEach(rows);
}

// Help asked for with てもらえる is help for the speaker (能帮帮我吗, 能帮我一下吗 with ちょっと), and the place
// one is asked to come to, to fetch one, is said before the coming (能到车站来接我吗).
TEST_F(ProblemsAndRequests, HelpOrAFetchAskedAsAFavour) {
  const Row rows[] = {
      {"誰か手伝ってもらえませんか。", "有人能帮帮我吗？ | 有人能帮我一下吗？"},
      {"ちょっと手伝ってもらえますか。", "能帮我一下吗？"},
      {"引っ越しを手伝ってもらえませんか。", "能帮我搬家吗？"},
      {"駅まで迎えに来てもらえませんか。", "能到车站来接我吗？ | 能来车站接我吗？"},
      {"ホテルまで迎えに来てください。", "请到酒店来接我。 | 请来酒店接我。"},
      {"友達に駅まで迎えに来てもらいました。", "朋友到车站来接了我。 | 朋友到车站来接我了。 | 朋友来车站接我了。"},
      {"明日駅まで友達を迎えに行きます。", "明天到车站去接朋友。 | 明天去车站接朋友。"},
  };
  ExpectEach(rows);
}

// Help asked for with nothing named to help with is help for the speaker (请帮帮我, 请帮我一下 with
// a little of it); help told of keeps 帮忙.
TEST_F(ProblemsAndRequests, HelpAskedForIsForTheSpeaker) {
  const Row rows[] = {
      {"重いので、手伝ってください。", "很重，请帮帮我。 | 因为很重，请帮帮我。"},
      {"ちょっと手伝ってください。", "请帮我一下。"},
      {"昨日、友達が手伝いました。", "昨天朋友帮忙了。 | 昨天朋友帮了忙。"},
  };
  ExpectEach(rows);
}

// なかったら puts a condition still to come: its negation is 不, not the 没 of a past (如果雨不停).
TEST_F(ProblemsAndRequests, ANegatedConditionStillToCome) {
  const Row rows[] = {
      {"雨がやまなかったら、家にいます。", "如果雨不停，在家。 | 如果雨不停，就待在家里。 | 如果雨不停，就在家。"},
      {"バスが来なかったら、タクシーで行きます。", "如果公共汽车不来，坐出租车去。 | 如果公交车不来，就坐出租车去。 | 如果公共汽车不来，就坐出租车去。"},
      {"昨日は雨が降らなかった。", "昨天没下雨。"},
  };
  ExpectEach(rows);
}

// Something done in vain before ても was done (睡了觉也不见好): 了 after an action whose result is
// denied, none after a thing only supposed (下雨也去) or a quality (即使热也…); 也 runs on with no
// comma. A recovery denied is 不见好, one reached 好转了.
TEST_F(ProblemsAndRequests, AnActionTriedInVain) {
  const Row rows[] = {
      {"寝ても、よくなりません。", "睡了觉也不见好。 | 睡觉了也不见好。"},
      {"雨が降っても、行きます。", "下雨也去。 | 即使下雨也去。"},
      {"暑くても、窓を開けません。", "即使热也不开窗户。 | 热也不开窗户。"},
      {"風邪がよくなりません。", "感冒不见好。"},
      {"風邪はよくなりましたか。", "感冒好转了吗？ | 感冒好了吗？"},
  };
  ExpectEach(rows);
}

// A little of an action one wishes to do is a short while of it after the verb (想休息一下); with an
// object it is a little of the object (想吃一点米饭). Before a quality it stays "somewhat".
TEST_F(ProblemsAndRequests, ALittleOfAnActionWished) {
  const Row rows[] = {
      {"少し休みたいです。", "想休息一下。 | 想休息一会儿。"},
      {"ご飯を少し食べたいです。", "想吃一点米饭。"},
      {"少し高いです。", "有点贵。"},
  };
  ExpectEach(rows);
}

// Done together with the speaker, a search or a check is no brief look (请一起找, not 一起找一下),
// and the favour asked stands before the company (能帮我一起找吗, 能帮我跟朋友一起等吗). Alone it stays
// brief.
TEST_F(ProblemsAndRequests, SomethingDoneTogether) {
  const Row rows[] = {
      {"一緒に探してもらえますか。", "能帮我一起找吗？"},
      {"一緒に確認してください。", "请一起确认。"},
      {"友達と一緒に待ってもらえますか。", "能帮我跟朋友一起等吗？ | 能跟朋友一起等吗？"},
      {"かばんを確認してもらえますか。", "能帮我确认一下包吗？"},
  };
  ExpectEach(rows);
}

// What then happened, told in the past after a たら clause, followed at once: 就 (按了按钮，门就开了).
// Before a request the たら clause only says when (到了车站，请给我打电话).
TEST_F(ProblemsAndRequests, WhatFollowedAtOnce) {
  const Row rows[] = {
      {"ボタンを押したら、ドアが開きました。", "按了按钮，门就开了。"},
      {"薬を飲んだら、よくなりました。", "吃了药，就好转了。 | 吃了药就好转了。 | 吃了药就好了。"},
      {"駅に着いたら、電話してください。", "到了车站，请给我打电话。 | 到了车站请给我打电话。"},
  };
  ExpectEach(rows);
}

// An act done by mistake is done wrongly: 错 after a one-character verb and its 了 after that (进错了,
// 买错了), not a mistake made before the act (弄错进了).
TEST_F(ProblemsAndRequests, AnActDoneByMistake) {
  const Row rows[] = {
      {"間違えて隣の部屋に入ってしまいました。", "进错了隔壁房间。 | 进错了隔壁的房间。 | 进错了旁边的房间。"},
      {"間違えて切符を二枚買いました。", "买错了两张票。"},
  };
  ExpectEach(rows);
}

// A polite question followed by a comma is asked of the hearer (出口在哪里？), not a question inside
// the next clause; a plain one inside stays the object of its verb (请告诉我车站在哪里).
TEST_F(ProblemsAndRequests, APoliteQuestionBeforeAReason) {
  const Row rows[] = {
      {"出口はどこですか、電車に乗りたいのです。", "出口在哪里？想坐火车。 | 出口在哪里？想坐电车。"},
      {"駅がどこにあるか教えてください。", "请告诉我车站在哪里。"},
  };
  ExpectEach(rows);
}

// Nights counted before する are stayed (住两晚); 降り before ます or たい is getting off unless rain or
// snow falls (下车, 下雪了). 再 of doing a thing again is part of the wish (想再住一晚), as it is
// not in 还想再来.
TEST_F(ProblemsAndRequests, StayingAnotherNightAndGettingOff) {
  const Row rows[] = {
      {"三泊したいです。", "想住三晚。"},
      {"二泊します。", "住两晚。"},
      {"もう一泊します。", "再住一晚。"},
      {"ここで降りたいです。", "想在这里下车。"},
      {"この駅で降ります。", "在这个车站下车。 | 在这站下车。"},
      {"雪が降りました。", "下雪了。"},
      {"もう一度見たいです。", "想再看一次。 | 想再一次看。"},
      {"また来たいです。", "还想再来。"},
  };
  ExpectEach(rows);
}

// A topic right before a reason is what the reason is said of when the main clause asks or names a
// topic of its own (这个房间很暗，有别的房间吗), or when the reason's verb needs or knows it (不需要袋子);
// alone before a statement it is the whole sentence's, and 所以 follows the reason (钱包在家，所以没事).
// このまま and そのまま are 这样.
TEST_F(ProblemsAndRequests, ATopicBeforeAReason) {
  const Row rows[] = {
      {"この部屋は暗いので、ほかの部屋はありますか。", "这个房间很暗，有别的房间吗？"},
      {"財布は家にあるので大丈夫です。", "钱包在家，所以没事。 | 钱包在家里，所以没事。"},
      {"袋はいらないので、そのままでいいです。", "因为不需要袋子，这样就行。 | 不要袋子，这样就行。 | 不需要袋子，这样就可以。"},
      {"領収書はいらないので、大丈夫です。", "因为不需要发票，没事。 | 不需要发票，没关系。 | 不用发票，没关系。"},
      {"このままでいいです。", "这样就行。 | 这样就可以。"},
  };
  ExpectEach(rows);
}

// このままだと or このままでは says things going on as they are (这样下去), and what then comes is
// bound to come: 要…了; このままでいい stays 这样.
TEST_F(ProblemsAndRequests, WhatGoingOnLikeThisBrings) {
  const Row rows[] = {
      {"このままだと遅れる。", "这样下去要迟到了。"},
      {"このままでは間に合いません。", "这样下去要来不及了。 | 这样下去来不及了。"},
      {"このままでいいです。", "这样就行。 | 这样就可以。"},
  };
  ExpectEach(rows);
}

// ずつ after a count of one tells things done one at a time: the measure twice and 地, before the
// verb (一个一个地进去).
TEST_F(ProblemsAndRequests, OneAtATime) {
  const Row rows[] = {
      {"一人ずつ部屋に入ってください。", "请一个一个地进房间。 | 请一个一个地进入房间。"},
      {"一枚ずつ取ってください。", "请一张一张地拿。"},
      {"一つずつ説明します。", "一个一个地说明。 | 一个一个地解释。"},
  };
  ExpectEach(rows);
}

// The front of a place, told with の before 前 and の after it, is 前面 (车站前面的店), not former.
TEST_F(ProblemsAndRequests, TheShopInFrontOfAPlace) {
  const Row rows[] = {
      {"駅の前の店は安い。", "车站前面的店很便宜。 | 车站前的店很便宜。"},
      {"ホテルの前の店で買いました。", "在酒店前面的店买了。 | 在酒店前面的店里买了。"},
  };
  ExpectEach(rows);
}

// A car, a bus, a train or a plane that takes one somewhere is ridden: 坐 before it, the going after
// (坐地铁去, 坐飞机回国); what is paid or written with stays 用.
TEST_F(ProblemsAndRequests, RidingToAPlace) {
  const Row rows[] = {
      {"地下鉄で行きます。", "坐地铁去。"},
      {"飛行機で来ました。", "坐飞机来了。"},
      {"タクシーでホテルに帰ります。", "坐出租车回酒店。"},
      {"現金で払います。", "用现金付。 | 用现金付款。 | 用现金支付。"},
  };
  ExpectEach(rows);
}

// A wish the speaker explains before asking or telling the rest names who wishes (我想…，…); a wish
// said alone or asked of the hearer keeps its plain 想.
TEST_F(ProblemsAndRequests, AWishExplainedBeforeTheRest) {
  const Row rows[] = {
      {"北京に行きたいのですが、どのバスですか。", "我想去北京，是哪辆公共汽车？ | 我想去北京，哪辆公共汽车？"},
      {"写真を撮りたいので、手伝ってください。", "我想拍照，请帮帮我。 | 因为我想拍照，请帮帮我。 | 我想拍照片，请帮帮我。 | 因为我想拍照片，请帮帮我。"},
      {"水を飲みたいです。", "想喝水。"},
      {"何を食べたいですか。", "想吃什么？"},
  };
  ExpectEach(rows);
}

// Inside a car, a bus or a train one is on it: 在车上, 在公共汽车上, not 里面.
TEST_F(ProblemsAndRequests, InsideAVehicleIsOnIt) {
  const Row rows[] = {
      {"バスの中で寝ました。", "在公共汽车上睡觉了。 | 在公共汽车上睡了。 | 在公共汽车上睡了觉。"},
      {"飛行機の中で映画を見ました。", "在飞机上看了电影。"},
      {"部屋の中で待ってください。", "请在房间里面等。 | 请在房间里等。"},
  };
  ExpectEach(rows);
}

// A thing one left or put somewhere, told in the past, is what Chinese speaks of first, and the place
// follows the verb with 了 after it: on a car or a table (上), in a room or a hotel (里), whatever
// follows the clause. One put into a thing and left so (入れてある) lies in it (放在…里). Asked to put a
// thing somewhere, or a thing forgotten with no place, keeps the plain order.
TEST_F(ProblemsAndRequests, AThingLeftAtAPlace) {
  const Row rows[] = {
      {"タクシーにかばんを忘れました。", "包忘在出租车上了。 | 我把包忘在出租车上了。"},
      {"ホテルにパスポートを忘れました。", "护照忘在酒店里了。 | 我把护照忘在酒店里了。"},
      {"財布を部屋に置いてきました。", "钱包放在房间里了。 | 我把钱包放在房间里了。"},
      {"テーブルに携帯を置きました。", "手机放在桌子上了。 | 我把手机放在桌子上了。"},
      {"パスポートは金庫に入れてあります。", "护照放在保险箱里。"},
      {"鍵は引き出しに入れてあります。", "钥匙放在抽屉里。"},
      {"傘を忘れました。", "忘了伞。 | 我忘了伞。 | 伞忘了。"},
      {"かばんをここに置いてください。", "请在这里放包。 | 请把包放在这里。"},
      // Told before a clause with a サ変 noun, or with しまう (one 了, after the place).
      {"レストランに傘を忘れたので、確認してください。", "伞忘在餐厅里了，请确认一下。"},
      {"ホテルにカメラを忘れてしまいました。", "相机忘在酒店里了。 | 照相机忘在酒店里了。"},
      // A direction between the verb and しまう says nothing, and しまう's 了 still follows the place.
      {"財布を家に忘れてきてしまいました。", "钱包忘在家里了。 | 我把钱包忘在家里了。"},
      {"電車にかばんを置き忘れました。", "包忘在电车上了。 | 包忘在火车上了。"},
  };
  ExpectEach(rows);
}

// A worry denied is no need to worry, 不用担心, before what is feared (迷う心配はない: 不用担心迷路), never
// a worry not owned (没有…的担心), also after a clause of reason.
TEST_F(ProblemsAndRequests, AWorryDeniedIsNoNeedToWorry) {
  const Row rows[] = {
      {"心配ありません。", "不用担心。"},
      {"道に迷う心配はありません。", "不用担心迷路。"},
      {"遅れる心配はない。", "不用担心迟到。"},
      {"鍵は金庫に入れてあるので、なくす心配はありません。",
       "钥匙放在保险箱里，所以不用担心丢。 | 因为钥匙放在保险箱里，不用担心丢。"},
  };
  ExpectEach(rows);
}

// An act one is asked to wait a little before doing comes after the wait, with 再 (请等一下再还).
TEST_F(ProblemsAndRequests, AnActWaitedForComesAfterTheWait) {
  const Row rows[] = {
      {"返すのを少し待ってください。", "请等一下再还。 | 请稍等一下再还。"},
      {"払うのを少し待ってください。", "请等一下再付。 | 请稍等一下再付钱。 | 请等一下再付钱。"},
  };
  ExpectEach(rows);
}

// A thing that arrived at a building or a room was sent there: 送到, with the 了 of the past or of the
// state come about after 到 (送到了酒店), never between the verb and 到.
TEST_F(ProblemsAndRequests, AThingArrivedAtAPlace) {
  const Row rows[] = {
      {"荷物がホテルに届きました。", "行李送到了酒店。 | 行李送到酒店了。"},
      {"手紙が会社に届いていました。", "信送到了公司。 | 信已经送到公司了。"},
      {"荷物は部屋に届いていますか。", "行李送到房间了吗？ | 行李送到了房间吗？"},
  };
  ExpectEach(rows);
}

// A verb asked right after a clause, with nothing named of its own, is said of what that clause
// named: a machine there is switched off (关掉), a thing lost is handed in (有人交来). A named thing or
// a car keeps the verb's own sense.
TEST_F(ProblemsAndRequests, AVerbSaidOfWhatTheClauseBeforeNamed) {
  const Row rows[] = {
      {"テレビがうるさいので、止めてください。", "电视很吵，请关掉。 | 因为电视很吵，请关掉。"},
      {"傘を忘れたのですが、届いていますか。", "我忘了伞，有人交来吗？ | 伞忘了，有人交来吗？"},
      {"かばんをなくしたので、届いていませんか。", "包丢了，没有人交来吗？ | 包丢了，有人交来吗？"},
      {"証明書をなくしたので、もう一度出してください。", "证明丢了，请再给我开一张。 | 证明丢了，请再开一张。"},
      {"ここで止めてください。", "请在这里停。"},
      {"荷物が届きました。", "行李到了。 | 行李收到了。"},
  };
  ExpectEach(rows);
}

// ついて来る and ついて行く follow someone (跟着来, 跟着朋友去), and について before anything else is
// "about"; followed against one's will, one is followed by them (被奇怪的人跟着).
TEST_F(ProblemsAndRequests, FollowingSomeone) {
  const Row rows[] = {
      {"友達について行きました。", "跟着朋友去了。 | 跟朋友去了。"},
      {"犬がついて来ました。", "狗跟着来了。 | 狗跟来了。"},
      {"私について来てください。", "请跟着我来。 | 请跟我来。"},
      {"変な人について来られて、怖いです。", "被奇怪的人跟着，很可怕。 | 被奇怪的人跟着，很害怕。"},
      {"ホテルについて質問があります。", "关于酒店有问题。 | 关于酒店我有问题。 | 我有关于酒店的问题。"},
  };
  ExpectEach(rows);
}

// What one chooses from is what one chooses among: 从…中 (请从菜单中选), unless its Chinese says inside
// already (从这里面选).
TEST_F(ProblemsAndRequests, ChoosingFromAmong) {
  const Row rows[] = {
      {"メニューから選んでください。", "请从菜单中选。 | 请从菜单中选择。"},
      {"この中から選んでください。", "请从这里面选。 | 请从这些里面选。"},
      {"三つの中から一つ選べます。", "能从三个里面选一个。 | 可以从三个里面选一个。"},
      {"駅から歩きます。", "从车站走。 | 从车站走过去。"},
  };
  ExpectEach(rows);
}

// Such a verb said with one syllable cannot stand alone: the thing the clause before named follows it
// again (请退票, 请加胡椒); a verb of two syllables stands alone (关掉).
TEST_F(ProblemsAndRequests, AOneSyllableVerbSaysItsThingAgain) {
  const Row rows[] = {
      {"切符を買い間違えたので、払い戻してください。", "我买错了票，请退票。 | 我买错票了，请退票。"},
      {"バスのチケットを買い間違えたので、払い戻してください。", "我买错了公共汽车票，请退票。 | 我买错了巴士票，请退票。"},
      {"胡椒が足りないので、かけてください。", "胡椒不够，请加胡椒。 | 胡椒不够，请加一点胡椒。"},
      {"部屋が暑いので、窓を開けてください。", "房间很热，请开窗户。 | 房间很热，请打开窗户。"},
  };
  ExpectEach(rows);
}

// A count that opens its clause with nothing of its own counts the thing the clause before named, with
// that thing's measure word (再拿来一条); a room is no such thing and keeps the counter's own. A thing
// lost and asked for again is one more of it (再做一把), anything else is done once more (一次).
TEST_F(ProblemsAndRequests, OneMoreOfTheThingNamedBefore) {
  const Row rows[] = {
      {"毛布が薄いので、もう一枚持ってきてください。", "毯子很薄，请再拿来一条。 | 毯子很薄，请再拿一条来。"},
      {"傘が壊れたので、もう一本貸してください。", "伞坏了，请再借给我一把。"},
      {"部屋が寒いので、もう一枚持ってきてください。", "房间很冷，请再拿来一张。 | 房间很冷，请再拿一张来。"},
      {"鍵をなくしたので、もう一度作ってください。", "钥匙丢了，请再做一把。 | 钥匙丢了，请再配一把。"},
      {"写真をなくしたので、もう一度撮ってください。", "照片丢了，请再拍一张。"},
      {"財布をなくしたので、もう一度説明してください。", "钱包丢了，请再说明一次。 | 钱包丢了，请再解释一次。"},
  };
  ExpectEach(rows);
}

// A potential verb the dictionary holds whole (休める) says its modal before the verb (能休息).
TEST_F(ProblemsAndRequests, APlaceToRest) {
  const Row rows[] = {
      {"ここで休めますか。", "能在这里休息吗？ | 这里能休息吗？"},
      {"休める所はありますか。", "有能休息的地方吗？ | 有可以休息的地方吗？"},
  };
  ExpectEach(rows);
}

// A condition of the body that there is, explained before a request or before what one cannot do, is
// the speaker's (我有哮喘); so is a way not known. Rain has its own subject and names no one.
TEST_F(ProblemsAndRequests, AConditionHadIsTheSpeakers) {
  const Row rows[] = {
      {"喘息があるので、この薬は飲めません。", "我有哮喘，不能吃这个药。 | 因为我有哮喘，不能吃这个药。"},
      {"道がわからないので、行けません。", "我不知道路，不能去。 | 因为我不知道路，不能去。"},
      {"雨が降っているので、行けません。", "在下雨，不能去。 | 因为在下雨，不能去。"},
  };
  ExpectEach(rows);
}

// A causative lets or makes someone act: 让 before the one named with に, or with を before a verb
// with no other を; with no one named, leave asked or taken is the speaker's (请让我…), said before
// the act's place and manner; a noun said with する takes it as a verb does (勉強させる: 让…学习); what
// one apologises for was done to the hearer (让你).
TEST_F(ProblemsAndRequests, LeaveAskedOrSomeoneLetAct) {
  const Row rows[] = {
      {"写真を撮らせてください。", "请让我拍照片。 | 请让我拍照。"},
      {"ここに荷物を置かせてください。", "请让我在这里放行李。 | 请让我把行李放在这里。"},
      {"今日は早く帰らせてもらいます。", "今天请让我早点回去。"},
      {"私に説明させてください。", "请让我说明。 | 请让我解释。"},
      {"子供に勉強させます。", "让孩子学习。"},
      {"母は私に毎日ピアノを練習させました。", "母亲让我每天练习钢琴。 | 妈妈让我每天练习钢琴。"},
      {"子供を公園で遊ばせました。", "让孩子在公园玩了。"},
      {"心配させてすみません。", "让你担心对不起。 | 对不起，让你担心了。 | 让你担心了，对不起。"},
  };
  ExpectEach(rows);
}

}  // namespace

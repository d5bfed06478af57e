// What notices and signs in stations, shops, museums and hotels say, through the analyser, our parser
// and the whole transfer. Each row's Chinese is what a speaker says (written by hand, not taken from
// the engine).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class WrittenNotices : public karavel::morvandel::testing::SentenceTable {};

// Stairs are walked (走楼梯) and a lift or an escalator ridden (坐电梯) when one goes up, down or away
// by them; what merely happens on the stairs is there (在楼梯上).
TEST_F(WrittenNotices, AWayUpOrDownIsTakenNotAPlace) {
  const Row rows[] = {
      {"階段で避難してください。", "请走楼梯避难。"},
      {"エレベーターで五階に行きます。", "坐电梯去五楼。"},
      {"エスカレーターで二階へ行ってください。", "请坐自动扶梯去二楼。 | 请坐扶梯去二楼。"},
      {"階段で三階に上がってください。", "请走楼梯上三楼。"},
      {"階段で転びました。", "在楼梯上摔倒了。 | 在楼梯摔倒了。"},
  };
  ExpectEach(rows);
}

// What a notice expects with が予想される opens with 预计: an action or a state expected says 会 before
// it, a thing expected 会有.
TEST_F(WrittenNotices, WhatANoticeExpects) {
  const Row rows[] = {
      {"明日は混雑が予想されます。", "预计明天会拥挤。"},
      {"週末は渋滞が予想されます。", "预计周末会堵车。"},
      {"今夜は大雨が予想されます。", "预计今晚会有大雨。"},
  };
  ExpectEach(rows);
}

// A notice's となります or となっております after what it names is the copula (是); in the past
// となる of an action noun is what happened (取消了).
TEST_F(WrittenNotices, ANoticeNamesWithToNarimasu) {
  const Row rows[] = {
      {"料金は千円となります。", "费用是一千日元。"},
      {"こちらは出口となっております。", "这是出口。 | 这里是出口。"},
      {"二階はレストランとなっております。", "二楼是餐厅。"},
      {"全便が欠航となりました。", "所有航班都取消了。"},
      // An end said to be reached now has been reached (已结束); with its time named it is to come.
      {"本日の営業は終了となります。", "今天的营业已结束。"},
      {"営業は五時で終了となります。", "营业五点结束。"},
      {"チケットは完売となりました。", "票售完了。 | 票卖完了。"},
  };
  ExpectEach(rows);
}

// An act a notice or the news tells decided or come about with になる is the act itself, keeping its
// tense (比赛中止了); 勉強になる and the like tell an effect and never say the act.
TEST_F(WrittenNotices, AnActComeAboutWithNiNaru) {
  const Row rows[] = {
      {"大雨のため、試合は中止になりました。", "由于大雨，比赛中止了。 | 由于大雨，比赛取消了。"},
      {"雪で電車が運休になった。", "因雪火车停运了。 | 因雪电车停运了。"},
      {"明日の授業は休講になります。", "明天的课停课。"},
      {"その店は来月閉店になります。", "那家店下个月关门。"},
      {"雨で試合が中止になるかもしれません。", "因雨比赛可能中止。 | 因雨比赛可能取消。"},
      {"明日の会議は中止になりましたか。", "明天的会议中止了吗？ | 明天的会议取消了吗？"},
  };
  ExpectEach(rows);
}

// A sign names the banned act or thing first; Chinese says the ban first (禁止停车, 严禁烟火), and a ban
// or a road closed stands as the predicate with no 是.
TEST_F(WrittenNotices, ABanSaidFirstWithNoCopula) {
  const Row rows[] = {
      {"駐車禁止", "禁止停车"},
      {"火気厳禁", "严禁烟火"},
      {"土足厳禁", "严禁穿鞋入内"},
      {"館内は撮影禁止です。", "馆内禁止拍照。"},
      {"この先、通行止めです。", "前方，禁止通行。 | 前方禁止通行。"},
      {"大雪の影響で、高速道路が通行止めになった。", "受大雪影响，高速公路禁止通行了。"},
      {"当店は年中無休です。", "本店全年无休。"},
  };
  ExpectEach(rows);
}

// A notice's cause told with のため or につき opens with 由于, and rain or snow as the cause is its
// falling (由于下雨); につき after a count is so much for each (每).
TEST_F(WrittenNotices, TheCauseANoticeGives) {
  const Row rows[] = {
      {"雨のため、試合は中止になりました。", "由于下雨，比赛中止了。 | 由于下雨，比赛取消了。"},
      {"雪のため、電車が止まっています。", "由于下雪，火车停了。 | 由于下雪，电车停了。"},
      {"台風のため、休みです。", "由于台风，休息。"},
      {"売り切れにつき、本日の営業は終了しました。", "由于卖完，今天的营业结束了。"},
      {"満席につき、入れません。", "由于客满，进不去。 | 由于客满，不能进去。"},
  };
  ExpectEach(rows);
}

// Where a thing is written, stuck or put and left so (てある), or handed over to be kept (預ける), follows
// the verb with 在: no 着 on the verb, 上 after a surface, no side word after a counter, and 了 after
// the place only when it was handed over in the past.
TEST_F(WrittenNotices, WhereAThingIsShownOrKept) {
  const Row rows[] = {
      {"名前はカードに書いてあります。", "名字写在卡上。"},
      {"地図は壁に貼ってあります。", "地图贴在墙上。"},
      {"鍵は机の上に置いてあります。", "钥匙放在桌子上。"},
      {"コートはフロントにお預けください。", "大衣请寄存在前台。"},
      {"荷物をフロントに預けました。", "行李寄存在前台了。 | 我把行李寄存在前台了。"},
  };
  ExpectEach(rows);
}

// A thing thrown away somewhere, or put down at a place a pronoun names, lands there (扔在这里, 放在这里),
// with no side word after the pronoun; in a bin it is inside (扔在垃圾桶里).
TEST_F(WrittenNotices, WhereAThingIsThrownOrPut) {
  const Row rows[] = {
      {"ここにごみを捨てないでください。",
       "垃圾请别扔在这里。 | 请别把垃圾扔在这里。 | 请不要把垃圾扔在这里。 | 请不要在这里扔垃圾。"},
      {"ゴミはゴミ箱に捨ててください。", "垃圾请扔在垃圾桶里。 | 请把垃圾扔在垃圾桶里。 | 垃圾请扔进垃圾桶。"},
      {"空き缶をここに捨てた。", "空罐扔在这里了。 | 空的罐子扔在这里了。 | 把空罐扔在这里了。"},
      {"傘をここに置いた。", "伞放在这里了。 | 我把伞放在这里了。"},
  };
  ExpectEach(rows);
}

// A thing left as it was done (てある) is a state in the past too (贴在墙上, not 贴了在墙上; 开着); set out
// on a table it is 摆在桌子上; told done already with もう, its result is ready (已经买好了), never 已经已经.
TEST_F(WrittenNotices, AThingLeftAsItWasDone) {
  const Row rows[] = {
      {"壁に地図が貼ってありました。", "地图贴在墙上。"},
      {"テーブルの上に料理が並べてありました。", "菜摆在桌子上。 | 桌子上摆着菜。"},
      {"窓が開けてありました。", "窗户开着。"},
      {"ホテルはもう予約してあります。", "酒店已经预订好了。 | 酒店已经订好了。"},
      {"切符はもう買ってあります。", "票已经买好了。"},
  };
  ExpectEach(rows);
}

// A polite request for an action (ご記入ください, お支払いください) opens with 请, before the place it is
// done at; what is written or signed somewhere is written there (在…上, a pronoun's place as it is).
TEST_F(WrittenNotices, WhereARequestedActionIsDone) {
  const Row rows[] = {
      {"受付でお名前をご記入ください。", "请在接待处填写名字。 | 请在接待处填写姓名。"},
      {"レジでお支払いください。", "请在收银台付款。"},
      {"この用紙にお名前をご記入ください。", "请在这张表格上填写名字。 | 请在这张表格上填写姓名。"},
      {"この紙に住所を書いてください。", "请在这张纸上写地址。"},
      {"ここにサインしてください。", "请在这里签名。"},
      {"ノートに名前を書きました。", "在笔记本上写了名字。"},
      {"ご乗車ください。", "请上车。"},
      // What one is politely asked to show is shown for checking.
      {"入口でチケットをお見せください。", "请在入口出示票。 | 请在入口出示门票。"},
      {"パスポートをお見せください。", "请出示护照。"},
  };
  ExpectEach(rows);
}

// だけ or のみ after a person or a time singles it out (只有会员, 只有星期六); ご…いただけます stated says
// one may (可以使用), before how (可以免费使用), and denied one may not (不能使用).
TEST_F(WrittenNotices, OnlySomeMayOrOnlySomeTimes) {
  const Row rows[] = {
      {"会員のみご利用いただけます。", "只有会员可以使用。 | 仅限会员使用。"},
      {"土曜日のみ営業。", "只有星期六营业。 | 只在星期六营业。"},
      {"日曜日だけ休みです。", "只有星期天休息。 | 只在星期天休息。"},
      {"私だけ行きます。", "只有我去。"},
      {"大人のみ入場できます。", "只有大人能入场。 | 只有大人可以入场。 | 只有成人能入场。"},
      {"こちらのエレベーターをご利用ください。", "请使用这边的电梯。 | 请使用这里的电梯。"},
      {"会議室は無料でご利用いただけます。", "可以免费使用会议室。 | 会议室可以免费使用。"},
      {"このカードはご利用いただけません。", "不能使用这张卡。 | 这张卡不能使用。 | 不能用这张卡。"},
      {"申し訳ございませんが、現金はご利用いただけません。", "非常抱歉，不能使用现金。 | 非常抱歉，现金不能使用。"},
      // A place topic with では sets the scene before the modal; a request's 请 may open the sentence.
      {"当店ではクレジットカードはご利用いただけません。", "本店不能使用信用卡。 | 本店信用卡不能使用。"},
      {"ここではタバコを吸わないでください。", "请别在这里抽烟。 | 请不要在这里抽烟。 | 这里请不要抽烟。"},
      // 決められた before a noun is what was laid down, 指定的, never a passive of deciding.
      {"自転車は決められた場所に止めてください。", "自行车请在指定的地方停。 | 请把自行车停在指定的地方。 | 自行车请停在指定的地方。"},
      {"日程が決められた。", "日程被决定了。 | 日程定了。 | 日程决定了。"},
  };
  ExpectEach(rows);
}

// Fine weather a forecast expects is the sky clearing up (会放晴), not today's fine sky (天晴).
TEST_F(WrittenNotices, FineWeatherToCome) {
  const Row rows[] = {
      {"明日は晴れるでしょう。", "明天会放晴吧。 | 明天会放晴。"},
      {"午後から晴れるだろう。", "从下午开始会放晴吧。 | 下午开始会放晴吧。"},
  };
  ExpectEach(rows);
}

// Prices listed side by side after a comma take no 是, the last no more than the first; a price
// told alone keeps it.
TEST_F(WrittenNotices, PricesListedSideBySide) {
  const Row rows[] = {
      {"大人は千円、子供は五百円です。", "大人一千日元，孩子五百日元。 | 成人一千日元，儿童五百日元。 | 大人一千日元，儿童五百日元。"},
      {"入場料は大人八百円、子供四百円です。",
       "门票大人八百日元，孩子四百日元。 | 门票成人八百日元，儿童四百日元。 | 门票大人八百日元，儿童四百日元。"},
      {"料金は千円です。", "费用是一千日元。"},
  };
  ExpectEach(rows);
}

// A guest asked to 上がる with no place named comes in (请进来); up to a floor or by the stairs it is
// going up (请上二楼).
TEST_F(WrittenNotices, AGuestAskedToComeIn) {
  const Row rows[] = {
      {"どうぞお上がりください。", "请进来。 | 请进。"},
      {"どうぞ上がってください。", "请进来。 | 请进。"},
      {"二階に上がってください。", "请上二楼。"},
      {"階段を上がってください。", "请上楼梯。"},
  };
  ExpectEach(rows);
}

// 次第 after a verb's stem or an action is "as soon as" (一…就); before で or the copula it is what a
// thing depends on.
TEST_F(WrittenNotices, AsSoonAsOrDependingOn) {
  const Row rows[] = {
      {"売り切れ次第終了です。", "一卖完就结束。 | 卖完就结束。 | 卖完为止。"},
      {"ホテルに着き次第、連絡します。", "一到酒店，就联系。 | 一到酒店就联系。 | 一到酒店就联系你。"},
      {"到着次第、出発します。", "一到达，就出发。 | 一到就出发。 | 到了就出发。"},
      {"天気次第です。", "根据天气而定。 | 要看天气。 | 视天气而定。"},
  };
  ExpectEach(rows);
}

// What a notice holds is 举行 (行う), and a thing done in honour of a day says 为纪念 before it; a
// shop's opening counted in years is its founding (开店), opening for the day 开门. 行った and 行って
// stay 去.
TEST_F(WrittenNotices, EventsHeldAndWhatTheyHonour) {
  const Row rows[] = {
      {"来月、説明会を行います。", "下个月举行说明会。"},
      {"開業五周年を記念して、イベントを行います。", "为纪念开业五周年，举行活动。 | 为纪念开业五周年举行活动。"},
      {"創業百周年を記念して、記念品を配ります。", "为纪念创业一百周年，分发纪念品。 | 为纪念创业一百周年分发纪念品。"},
      {"開店三周年を記念して、イベントを行います。", "为纪念开店三周年，举行活动。 | 为纪念开业三周年，举行活动。"},
      {"開店十周年を記念してセールを行います。", "为纪念开店十周年举行大减价。 | 为纪念开店十周年举行促销。"},
      {"この店は十時に開店します。", "这家店十点开门。"},
      {"昨日、友達と駅に行った。", "昨天和朋友去了车站。 | 昨天跟朋友去了车站。"},
  };
  ExpectEach(rows);
}

// An event or a thing an action noun is done to, with no one named doing it, is told as news tells it,
// with no 被 and with its 了 once done (会议中止了); a person it is done to keeps 被. An event held with
// a verb of its own is told as what was held, after 举行 (在东京举行了国际会议).
TEST_F(WrittenNotices, WhatWasDoneToAThingIsToldWithoutThePassive) {
  const Row rows[] = {
      {"会議は中止されました。", "会议中止了。 | 会议取消了。"},
      {"試合は雨で延期されました。", "比赛因雨延期了。"},
      {"今日から営業時間が変更されました。", "从今天开始营业时间变更了。 | 从今天起营业时间变更了。"},
      {"花火大会は予定通り開催されます。", "烟花大会按计划举行。"},
      {"犯人はまだ逮捕されていません。", "犯人还没被逮捕。 | 犯人还没有被逮捕。"},
      {"昨日、東京で国際会議が開かれた。", "昨天在东京举行了国际会议。 | 昨天在东京召开了国际会议。"},
      {"日曜日に市長選挙が行われた。", "星期天举行了市长选举。 | 周日举行了市长选举。"},
      {"来月、駅前で花火大会が開かれます。", "下个月在站前举行烟花大会。 | 下个月在车站前举行烟花大会。"},
      {"祭りは毎年八月に行われる。", "节日活动每年八月举行。 | 庙会每年八月举行。"},
      {"財布が盗まれた。", "钱包被偷了。"},
      // News of people hurt or missing.
      {"三人が重傷を負いました。", "三个人受重伤了。 | 三人受重伤。"},
      {"子供が行方不明になった。", "孩子失踪了。"},
  };
  ExpectEach(rows);
}

// A menu says what a set holds: the set named with には holds what comes with it (午餐套餐包括沙拉和汤),
// and what is or is not included is contained in it (饮料不包含在套餐里).
TEST_F(WrittenNotices, WhatASetHolds) {
  const Row rows[] = {
      {"ランチセットにはサラダとスープが付きます。", "午餐套餐包括沙拉和汤。 | 午餐套餐配沙拉和汤。"},
      {"定食にはご飯とみそ汁が付いています。", "套餐包括米饭和酱汤。 | 套餐包括米饭和味噌汤。"},
      {"この料金には朝食が含まれています。", "早餐包含在这个费用里。 | 这个费用包括早餐。"},
      {"お飲み物はセットに含まれておりません。", "饮料不包含在套餐里。 | 套餐不包括饮料。"},
  };
  ExpectEach(rows);
}

// A door, a window or a box named as the topic is opened or closed fully (打开, 关上): a bare 开 or 关
// at the end reads cut short. With its object after it the verb stays short (请关门).
TEST_F(WrittenNotices, WhatIsOpenedOrClosedAsTheTopic) {
  const Row rows[] = {
      {"窓は閉めてください。", "窗户请关上。 | 请关上窗户。"},
      {"この箱は開けないでください。", "这个盒子请别打开。 | 这个盒子请不要打开。 | 请不要打开这个盒子。"},
      {"ドアを閉めてください。", "请关门。 | 请把门关上。"},
  };
  ExpectEach(rows);
}

// A platform asks one to step back (退) to the side of a line one stands on (白线内侧), the colour
// joined to the line; a price still falls (下降) and a fever goes down (退).
TEST_F(WrittenNotices, SteppingBackBehindTheLine) {
  const Row rows[] = {
      {"黄色い線の内側までお下がりください。", "请退到黄线内侧。 | 请退到黄线以内。"},
      {"白線の内側までお下がりください。", "请退到白线内侧。 | 请退到白线以内。"},
      {"黄色い線を見てください。", "请看一下黄线。 | 请看黄线。"},
      {"青い傘を買いました。", "买了蓝伞。"},
      {"値段が下がりました。", "价格下降了。"},
      {"熱が下がりました。", "烧退了。"},
  };
  ExpectEach(rows);
}

// A train announces the next stop with 次は before a place or the last stop (下一站), 是 before the
// first of two names; 次は before anything else stays 下一个.
TEST_F(WrittenNotices, TheNextStopAnnounced) {
  const Row rows[] = {
      {"次は新宿です。", "下一站是新宿。"},
      {"次は京都です。", "下一站是京都。"},
      {"次は終点、東京です。", "下一站是终点站，东京。 | 下一站是终点站东京。"},
      {"次は新宿、新宿です。", "下一站是新宿，新宿。"},
      {"次は何ですか。", "下一个是什么？"},
  };
  ExpectEach(rows);
}

// A facility's use honoured with ご after の is its use (使用), the prefix saying nothing: never a
// doubled 的 (was 会议室的的利用).
TEST_F(WrittenNotices, TheUseOfAFacilityHonoured) {
  const Row rows[] = {
      {"会議室のご利用は五時までです。", "会议室的使用到五点为止。 | 会议室使用到五点为止。"},
      {"プールのご利用は九時までです。", "游泳池的使用到九点为止。 | 游泳池使用到九点为止。"},
      {"駅のお手洗いはどこですか。", "车站的洗手间在哪里？ | 车站的厕所在哪里？"},
      {"こちらのエレベーターをご利用ください。", "请使用这边的电梯。"},
  };
  ExpectEach(rows);
}

}  // namespace

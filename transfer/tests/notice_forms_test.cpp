// What notices, timetables and plain statements of a time say, through the analyser, our parser and
// the whole transfer: a time that から names as a start, with no end named, starts (从…开始), and a
// question word before it asks when (几点开始); a polite お～ください takes the sense its object calls
// for; what is on a floor is there (在); a thing denied with ありません is not had (没有). Each row's Chinese is what a speaker says (written
// by hand, not taken from the engine).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class NoticeForms : public karavel::morvandel::testing::SentenceTable {};

TEST_F(NoticeForms, AStartWithNoEndNamed) {
  const Row rows[] = {
      {"営業は十時からです。", "营业从十点开始。"},
      {"夕食は何時からですか。", "晚饭几点开始？ | 晚餐几点开始？"},
      {"明日から雨が降ります。", "从明天开始下雨。"},
      {"先月から英語を習っています。", "从上个月开始在学英语。 | 从上个月开始学英语。"},
      // Both ends named: no 开始; a place is where one comes from.
      {"十時から五時まで開いています。", "从十点到五点开着。"},
      {"空港からバスで来ました。", "从机场坐公共汽车来了。 | 从机场乘公共汽车来了。"},
  };
  ExpectEach(rows);
}

// お + verb + ください chooses the verb's Chinese by its object as the plain form does, and a machine
// before its part is joined without 的 (手机电源), as is a spot of a building before the counter or gate
// there (入口接待处) and an area before a thing found inside it (市内道路); a person's thing, a place
// pronoun, a place pointed at and a plane's inside (飞机上) keep it.
TEST_F(NoticeForms, APoliteRequestTakesTheSenseItsObjectCallsFor) {
  const Row rows[] = {
      {"テレビの電源をお切りください。", "请关掉电视电源。 | 请关闭电视电源。"},
      {"エアコンをお切りください。", "请关掉空调。 | 请关闭空调。"},
      {"肉をお切りください。", "请切肉。"},
      {"カメラの電池を交換しました。", "换了相机电池。 | 更换了相机电池。"},
      {"入口の受付でお待ちください。", "请在入口接待处等。 | 请在入口接待处等候。 | 请在入口接待处稍等。"},
      {"公園の出口で会いましょう。", "在公园出口见面吧。 | 在公园出口见吧。"},
      {"市内の道路は広いです。", "市内道路很宽。 | 市内道路很宽敞。"},
      {"店内の商品は全部半額です。", "店内商品全部半价。 | 店内商品全部是半价。"},
      {"機内の雑誌を読みました。", "看了飞机上的杂志。 | 读了飞机上的杂志。"},
      {"ここの出口はどこですか。", "这里的出口在哪里？"},
      {"この町の公園はきれいです。", "这个城市的公园很漂亮。"},
      {"私の携帯電話をお使いください。", "请用我的手机。 | 请使用我的手机。"},
  };
  ExpectEach(rows);
}

// A floor as the predicate says where a thing is; a place word as the topic names the floor. A thing
// with は or が right before ありません is not had; a quality or a copula denied keeps its order.
TEST_F(NoticeForms, FloorsAndThingsNotHad) {
  const Row rows[] = {
      {"食堂は三階です。", "食堂在三楼。"},
      {"ここは五階です。", "这里是五楼。"},
      {"エレベーターはありません。", "没有电梯。"},
      {"タオルがありません。", "没有毛巾。"},
      {"このかばんは高くありません。", "这个包不贵。"},
      {"それは私の傘ではありません。", "那不是我的伞。"},
  };
  ExpectEach(rows);
}

// The copula or a quality denied as it is spoken, with じゃ, じゃない or じゃありません, or with は
// between the quality and ない: 不是 before a noun, 不 alone before a quality and no 很; asked, a
// quality is "isn't it" (不是…吗) with one 吗.
TEST_F(NoticeForms, TheCopulaAndAQualityDeniedAsSpoken) {
  const Row rows[] = {
      {"これは私の荷物じゃありません。", "这不是我的行李。 | 这个不是我的行李。"},
      {"あの人は先生じゃありませんか。", "那个人不是老师吗？"},
      {"この色は好きじゃない。", "我不喜欢这个颜色。 | 不喜欢这个颜色。"},
      {"好きじゃありません。", "不喜欢。 | 我不喜欢。"},
      {"この部屋は静かじゃない。", "这个房间不安静。"},
      {"この部屋は静かじゃありません。", "这个房间不安静。"},
      {"この部屋は静かではありません。", "这个房间不安静。"},
      {"高くはないです。", "不贵。 | 并不贵。"},
      {"静かじゃないですか。", "不是很安静吗？ | 不安静吗？ | 不是安静吗？"},
  };
  ExpectEach(rows);
}

// An incident that there is or was happens (发生, 出事故), at a place said first without 在; a
// meeting, a question or a thing that there is keeps 有.
TEST_F(NoticeForms, AnIncidentThatThereIsHappens) {
  const Row rows[] = {
      {"先週、この町で大きな地震がありました。", "上个星期在这个城市发生了大地震。 | 上个星期这个城市发生了大地震。"},
      {"ホテルで停電がありました。", "在酒店发生了停电。 | 酒店发生了停电。 | 酒店停电了。"},
      {"近くで事件があったそうです。", "听说在附近发生了案件。 | 听说附近发生了案件。"},
      {"駅で事故がありました。", "车站出事故了。 | 车站发生了事故。 | 在车站出事故了。"},
      {"この交差点で事故がありました。", "这个十字路口出事故了。 | 这个十字路口发生了事故。"},
      {"明日、会議があります。", "明天有会议。"},
      {"問題がありますか。", "有问题吗？"},
      // A thing that comes about follows its verb as a thing there is does.
      {"地震が起きました。", "发生了地震。 | 地震了。"},
      {"事故が発生しました。", "发生了事故。 | 出事故了。"},
      {"大雪のため、遅れが出ています。", "由于大雪，出现了延误。 | 因为大雪，出现了延误。 | 由于大雪，有延误。"},
  };
  ExpectEach(rows);
}

// A subject (みんな after the noun it sums up names no 大家 besides it), a topic summed up by みんな, or a place that names all or each of a kind takes 都 before
// the predicate; an action noun with となる is said as the action. Words of all that are not the
// subject (全部食べました) take no 都.
TEST_F(NoticeForms, AllOfAKindTakesDou) {
  const Row rows[] = {
      {"全席禁煙です。", "所有座位都禁烟。 | 全部座位都禁烟。"},
      {"全員が賛成しました。", "大家都赞成了。 | 所有人都赞成了。"},
      {"みんな来ました。", "大家都来了。"},
      {"日本人はみんな忙しいです。", "日本人都很忙。"},
      {"家族みんなが安心しました。", "家人都放心了。 | 全家人都放心了。"},
      {"会社の人たちみんなが親切です。", "公司的人都很亲切。 | 公司的人们都很亲切。 | 公司的人都很热情。"},
      {"全室にテレビがあります。", "所有房间都有电视。 | 每个房间都有电视。"},
      {"各駅で停車します。", "每站都停车。 | 各站都停车。"},
      {"毎日が楽しいです。", "每天都很开心。 | 每天都很愉快。"},
      {"午後の便は欠航となりました。", "下午的航班取消了。"},
      {"全部食べました。", "全部吃了。 | 都吃了。"},
  };
  ExpectEach(rows);
}

// News of what a thing is under (受…影响) and of what may come (可能有…).
TEST_F(NoticeForms, InfluenceAndWhatMayCome) {
  const Row rows[] = {
      {"雪の影響で、道路が混んでいます。", "受雪影响，道路拥挤。 | 受雪影响，道路很拥挤。 | 受雪影响，道路很堵。"},
      {"台風の影響で、電車が止まりました。", "受台风影响，火车停了。 | 受台风影响，电车停了。"},
      {"今夜は大雪のおそれがあります。", "今晚可能有大雪。 | 今晚可能会下大雪。"},
      {"健康に影響があります。", "健康有影响。 | 对健康有影响。"},
  };
  ExpectEach(rows);
}

// An action that a notice forbids or rules out where it is done (での) is said as the action there, with
// no 的 (请勿在公园吸烟); a thing of a place that is not forbidden keeps it (在东京的生活).
TEST_F(NoticeForms, AnActionForbiddenAtAPlace) {
  const Row rows[] = {
      {"公園での喫煙はご遠慮ください。", "请勿在公园吸烟。"},
      {"店内での飲食はお控えください。", "请勿在店内饮食。 | 请勿在店里饮食。"},
      {"ここでの撮影はできません。", "不能在这里拍照。"},
      {"東京での生活は楽しいです。", "在东京的生活很开心。 | 在东京的生活很愉快。"},
  };
  ExpectEach(rows);
}

// What an action that can or cannot be done acts on, said with の before it, opens the clause with no
// 的 (宠物不能带入); before a polite ban it stands before 请勿 (宠物请勿带入). A thing with words of its
// own keeps its phrase.
TEST_F(NoticeForms, WhatAnActionRuledOutActsOnOpensTheClause) {
  const Row rows[] = {
      {"ペットの持ち込みはできません。", "宠物不能带入。"},
      {"子供の入場はできません。", "孩子不能入场。 | 儿童不能入场。"},
      {"飲み物の持ち込みはできますか。", "饮料能带入吗？ | 饮料可以带入吗？"},
      {"食べ物の持ち込みはご遠慮ください。", "食物请勿带入。"},
      {"写真撮影はご遠慮ください。", "请勿拍照。"},
      {"ここでの撮影はできません。", "不能在这里拍照。"},
  };
  ExpectEach(rows);
}

// So many times over is what a number becomes (变成); a person still becomes what they are (成为). How
// far a place is, told in time from or to somewhere, takes no 是; a span alone keeps it.
TEST_F(NoticeForms, TimesOverAndDistanceInTime) {
  const Row rows[] = {
      {"値段が二倍になった。", "价格变成了两倍。 | 价格涨了一倍。"},
      {"売上は去年の三倍になりました。", "销售额变成了去年的三倍。"},
      {"息子は医者になりました。", "儿子成为了医生。 | 儿子当了医生。"},
      {"美術館は駅から徒歩十五分です。", "美术馆从车站步行十五分钟。 | 美术馆离车站步行十五分钟。"},
      {"ここから駅まで三十分です。", "从这里到车站三十分钟。 | 从这里到车站要三十分钟。"},
      {"会議は二時間です。", "会议是两个小时。 | 会议两个小时。"},
  };
  ExpectEach(rows);
}

// A one-character adjective joins its noun (新车站) after a time word too, which says when the
// predicate happens; a degree word of its own keeps 的.
TEST_F(NoticeForms, AJoinedAdjectiveAfterATimeWord) {
  const Row rows[] = {
      {"先月、新しい空港が開業しました。", "上个月新机场开业了。 | 上个月新机场开通了。"},
      {"昨日、新しい靴を買いました。", "昨天买了新鞋。"},
      {"とても新しい車です。", "是非常新的汽车。 | 是很新的车。 | 是非常新的车。"},
  };
  ExpectEach(rows);
}

// What a notice bans is said after 禁止, its place before it with no 在 (店内禁止拍照); a ban denied is
// left as a statement.
TEST_F(NoticeForms, WhatANoticeBans) {
  const Row rows[] = {
      {"駐車は禁止です。", "禁止停车。"},
      {"写真撮影は禁止です。", "禁止拍照。"},
      {"店内での撮影は禁止されています。", "店内禁止拍照。"},
      {"喫煙は禁止されていません。", "吸烟没被禁止。 | 不禁止吸烟。 | 吸烟没有被禁止。"},
  };
  ExpectEach(rows);
}

// A place set apart with では before a request or a question is where it is done (在); a time with では
// takes none.
TEST_F(NoticeForms, APlaceSetApartBeforeARequest) {
  const Row rows[] = {
      {"駅では走らないでください。", "请别在车站跑。 | 请不要在车站跑。"},
      {"図書館では静かにしてください。", "请在图书馆安静一点。 | 在图书馆请安静。"},
      {"中国では何を食べますか。", "在中国吃什么？"},
      {"今日では遅いですか。", "今天晚吗？ | 今天太晚了吗？"},
  };
  ExpectEach(rows);
}

// A limit for each person (一人N個まで, お一人様N点限り) is 每人限 + the count, counted with the limited
// thing's measure word where it has one; 一人 that is not a limit stays 一个人.
TEST_F(NoticeForms, ALimitForEachPerson) {
  const Row rows[] = {
      {"お一人様三点限り", "每人限三件"},
      {"お一人様二個まで。", "每人限两个。"},
      {"一人二枚までです。", "每人限两张。"},
      {"手荷物は一人二個までです。", "随身行李每人限两件。"},
      {"一人で行きました。", "一个人去了。"},
  };
  ExpectEach(rows);
}

// An action done more so than another, compared with より, says its quality after the verb with 得
// and no 了 (开得早, 跑得快); a request, a denied verb and a quality of a state keep their form.
TEST_F(NoticeForms, AQualityOfAComparedAction) {
  const Row rows[] = {
      {"今年は去年より遅く咲きました。", "今年比去年开得晚。"},
      {"彼は私より速く走ります。", "他比我跑得快。"},
      {"バスより早く着きました。", "比公共汽车到得早。"},
      {"今年は去年より寒いです。", "今年比去年冷。"},
  };
  ExpectEach(rows);
}

// A noun asked for after お with ください is the action its verb line names (お持ち帰りください: 带回去);
// alone the noun keeps its own sense (持ち帰り: 打包).
TEST_F(NoticeForms, ANounAskedForAfterThePrefixIsTheAction) {
  const Row rows[] = {
      {"傘はお持ち帰りください。", "伞请带回去。"},
      {"この本はお持ち帰りください。", "这本书请带回去。"},
      {"持ち帰りにできますか？", "能打包吗？ | 可以打包吗？"},
  };
  ExpectEach(rows);
}

// A shop or an office that does a thing humbly (させていただきます) just does it, with no 请 and no
// 让 (停业); what a notice asks its reader to accept is their understanding (请谅解); the people of a
// shop named by itself are its staff (店员), of a shop pointed at they stay its people.
TEST_F(NoticeForms, HumbleActsAndPoliteAsking) {
  const Row rows[] = {
      {"年末年始は休業させていただきます。", "年末年初停业。 | 年末年初暂停营业。"},
      {"明日は臨時休業させていただきます。", "明天临时停业。 | 明天临时休业。"},
      {"本日は休ませていただきます。", "今天休息。"},
      {"ご了承ください。", "请谅解。 | 敬请谅解。"},
      {"店の人に聞きました。", "问了店员。"},
      {"お店の人はとても親切でした。", "店员非常亲切。 | 店员很亲切。 | 店员非常热情。"},
      {"あの店の人は親切です。", "那家店的人很亲切。 | 那家店的人很热情。"},
  };
  ExpectEach(rows);
}

// A notice's action noun with となる says the act, after the place or the thing it is told of
// (所有座位禁烟); one limited to a thing with のみの is limited with 仅限 (仅限现金付款); a noun with
// any other modifier keeps the analysis.
TEST_F(NoticeForms, AnActComeAboutAfterWhatItIsToldOf) {
  const Row rows[] = {
      {"全席禁煙となっております。", "所有座位禁烟。 | 所有座位都禁烟。 | 全部座位禁烟。"},
      {"館内禁煙となっております。", "馆内禁烟。 | 馆内禁止吸烟。"},
      {"全便欠航となりました。", "所有航班取消了。 | 所有航班都取消了。 | 全部航班取消了。"},
      {"当店は現金のみのお支払いとなります。", "本店仅限现金付款。 | 本店只收现金。 | 本店仅限现金支付。"},
      {"お支払いは現金のみとなります。", "付款仅限现金。 | 仅限现金支付。"},
  };
  ExpectEach(rows);
}

// What a notice limits an offer to goes before it with 仅限: a count closed by のみ before a quality, a
// time closed by 限り (仅限一次有效, 仅限今天有效); a reason given with につき opens the notice with 由于,
// an activity under way said as the act alone, with no 的 before what follows (由于施工禁止通行); a span
// counted before an honoured act stays a span of hours (三个小时).
TEST_F(NoticeForms, ALimitAReasonAndASpan) {
  const Row rows[] = {
      {"一回のみ有効です。", "仅限一次有效。"},
      {"このチケットは本日限り有効です。", "这张票仅限今天有效。 | 这张票仅限当天有效。"},
      {"お一人様一点限り", "每人限购一件 | 每人限一件"},
      {"工事中につき通行止めです。", "由于施工禁止通行。 | 因施工禁止通行。 | 由于施工，禁止通行。"},
      {"清掃中につき使用できません。", "由于清扫不能使用。 | 因清扫不能使用。 | 由于清扫，不能使用。"},
      {"改装中につき休業します。", "由于装修停业。 | 因装修停业。"},
      {"三時間お待ちください。", "请等三个小时。"},
      {"二十四時間ご利用いただけます。", "可以使用二十四个小时。 | 二十四小时都可以使用。"},
  };
  ExpectEach(rows);
}

}  // namespace

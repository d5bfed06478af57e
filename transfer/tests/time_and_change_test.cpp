// Sentences of time and change: a change reached with ようになる, a verb that lasts until a late or
// early hour, times before or after an event and whole spans of time. Through the analyser, our parser and the whole transfer; each row's Chinese is written
// by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class TimeAndChange : public karavel::morvandel::testing::SentenceTable {};

// ようになる told as reached: an ability gained is the ability with 了 (会游泳了), any other act has
// begun (开始…了). A wish on it is no change reached and keeps what it said.
TEST_F(TimeAndChange, AChangeReachedWithYouniNaru) {
  const Row rows[] = {
      {"泳げるようになりました。", "会游泳了。"},
      {"漢字が読めるようになりました。", "会读汉字了。 | 能看懂汉字了。"},
      {"日本語が話せるようになった。", "会说日语了。"},
      {"野菜を食べるようになりました。", "开始吃蔬菜了。"},
      {"毎晩本を読むようになりました。", "每天晚上开始看书了。 | 开始每天晚上看书了。"},
  };
  ExpectEach(rows);
}

// ようになる as a condition (たら, ば) is the same change still to come: 如果 before it, 了 after it,
// and the act that follows on it keeps its own words; a quality reached with たら stays a time.
TEST_F(TimeAndChange, AChangeStillToComeIsACondition) {
  const Row rows[] = {
      {"日本語が話せるようになったら、中国へ行きたいです。", "如果会说日语了，想去中国。 | 如果会说日语了，就想去中国。"},
      {"泳げるようになったら、海に行きたいです。", "如果会游泳了，想去海边。 | 如果会游泳了，就想去海边。"},
      {"一人で歩けるようになったら、退院できます。", "如果能一个人走了，就能出院。 | 如果能一个人走了，就可以出院。"},
      {"自転車に乗れるようになれば、学校に一人で行けます。", "如果能骑自行车了，就能一个人去学校。 | 如果会骑自行车了，就能一个人去学校。"},
      {"暇になったら、遊びに来てください。", "有空了，请来玩。 | 有空的时候，请来玩。"},
  };
  ExpectEach(rows);
}

// ないうちに is the time before a change comes: 在没…之前 opens the act done in it, with no 的 and
// never as its object; 知らないうちに is 不知不觉地.
TEST_F(TimeAndChange, BeforeAChangeComes) {
  const Row rows[] = {
      {"冷めないうちに食べてください。", "请在没凉之前吃。 | 请趁热吃。"},
      {"雨が降らないうちに帰ろう。", "在没下雨之前回去吧。 | 趁还没下雨回去吧。"},
      {"忘れないうちに書いておきます。", "在没忘之前先写。 | 趁还没忘先写下来。"},
      {"知らないうちに寝てしまいました。", "不知不觉地睡着了。 | 不知不觉睡着了。"},
      {"温かいうちに食べてください。", "请趁热吃。"},
  };
  ExpectEach(rows);
}

// A span of time an act lasts goes between the verb and its object (学了两年日语); lasted up to now
// with ている it is done for that span and still so, 了 after the verb and at the end (等了两个小时了).
TEST_F(TimeAndChange, ASpanAnActLasts) {
  const Row rows[] = {
      {"二時間待っています。", "等了两个小时了。"},
      {"三年間中国語を勉強しています。", "学了三年汉语了。 | 汉语学了三年了。"},
      {"二年間日本語を勉強しました。", "学了两年日语。"},
      {"三十分歩きました。", "走了三十分钟。"},
      // もう before a span gone by is already (已经); asked for, it is one more (再).
      {"もう一時間も待っています。", "已经等了一个小时了。"},
      {"もう一時間待ってください。", "请再等一个小时。"},
      // A half after the hours is a span too (一个半小时).
      {"一時間半待ちました。", "等了一个半小时。"},
      {"二時間半歩きました。", "走了两个半小时。"},
      // A small count of years is a span without 間 too (三年, 半年); a year's number stays a time.
      {"三年ピアノを習いました。", "学了三年钢琴。"},
      {"日本語を半年勉強しました。", "学了半年日语。"},
      {"英語を十年勉強しています。", "学了十年英语了。"},
      {"2020年東京に行きました。", "2020年去了东京。"},
  };
  ExpectEach(rows);
}

// How long an act has lasted, asked with どのくらい, is 多久 where a counted span stands (学了多久汉语了,
// 等了多久了); a span lived somewhere, up to now or in the past, puts the place first (在东京住了三年了,
// 在大阪住了两年), the past with no 了 at the end. How long a thing takes keeps its own words.
TEST_F(TimeAndChange, HowLongAnActHasLastedAndASpanLivedSomewhere) {
  const Row rows[] = {
      {"どのくらい中国語を勉強していますか。", "学了多久汉语了？ | 汉语学了多久了？ | 学汉语学了多久了？"},
      {"どのくらい待っていますか。", "等了多久了？"},
      {"どのくらいかかりますか。", "需要多久？ | 要多久？"},
      {"大阪に二年住んでいました。", "在大阪住了两年。"},
      {"二時間待っていました。", "等了两个小时。"},
      {"三年間東京に住んでいます。", "在东京住了三年了。"},
      {"東京に住んでいます。", "住在东京。"},
  };
  ExpectEach(rows);
}

// なる of a span, an age or a time of day that もう says is reached already: 已经 before it and 了 after it
// (已经两年了, 已经十二点了), never the 再 of one more; a time reached with no もう still comes
// (十二点到了).
TEST_F(TimeAndChange, ASpanOrATimeReachedAlready) {
  const Row rows[] = {
      {"もう二年になります。", "已经两年了。"},
      {"もう十二時になりました。", "已经十二点了。"},
      {"もう春になりました。", "已经春天了。 | 已经到春天了。"},
      {"日本に住んで、もう五年になります。", "住在日本，已经五年了。 | 住在日本已经五年了。"},
      {"十二時になりました。", "十二点到了。 | 到十二点了。"},
  };
  ExpectEach(rows);
}

// もう before a count said with the copula has come to it already: 已经 with no 是 and 了 after the
// count, and after a たら clause no 就 beside 已经 (醒了，已经九点了), never the 再 of one more.
TEST_F(TimeAndChange, ACountSaidReachedAlready) {
  const Row rows[] = {
      {"もう十時です。", "已经十点了。"},
      {"目が覚めたら、もう九時でした。", "醒了，已经九点了。 | 醒来的时候，已经九点了。 | 醒来时已经九点了。"},
      {"父はもう七十歳です。", "父亲已经七十岁了。"},
      {"もう一つください。", "请再给我一个。 | 再给一个。 | 再给我一个。"},
  };
  ExpectEach(rows);
}

// まだ before a count said with the copula is how little it is so far: 才 before it, with no 是 and no
// 了 (才五岁, 才半年, 才十点), days counted so a span (才两天); まだ before a count that is there keeps
// 还 (还有两个小时), and before a noun that is no count it still is (还是孩子).
TEST_F(TimeAndChange, OnlySoMuchSoFar) {
  const Row rows[] = {
      {"息子はまだ五歳です。", "儿子才五岁。"},
      {"結婚してまだ一年です。", "结婚才一年。"},
      {"日本に来てまだ二日です。", "来日本才两天。"},
      {"まだ十時なのに、店が全部閉まっています。", "才十点，店却全部关门了。 | 才十点，店却都关门了。"},
      {"仕事を始めてまだ三日ですが、もう慣れました。", "开始工作才三天，但是已经习惯了。"},
      {"出発まで、まだ二時間あります。", "到出发，还有两个小时。 | 离出发还有两个小时。 | 到出发还有两个小时。"},
      {"まだ子供です。", "还是孩子。"},
  };
  ExpectEach(rows);
}

// A count with 約 is still a count, after the verb (等了大约三十分钟); あと before a count and で is what
// is left before the act comes (还有五分钟就到); a count おき closes is the gap between each time
// (每隔十五分钟).
TEST_F(TimeAndChange, AboutSoMuchWhatIsLeftAndEverySoOften) {
  const Row rows[] = {
      {"約三十分待ちました。", "等了大约三十分钟。"},
      {"駅まで約十分かかります。", "到车站需要大约十分钟。 | 到车站大约要十分钟。"},
      {"約千円払いました。", "付了大约一千日元。"},
      {"あと五分で始まります。", "还有五分钟就开始。"},
      {"あと三日で日本に帰ります。", "还有三天就回日本。"},
      {"あと二日で夏休みです。", "还有两天就是暑假。 | 还有两天就放暑假。"},
      {"バスは十五分おきに来ます。", "公共汽车每隔十五分钟来。 | 公交车每隔十五分钟来一班。"},
      {"一日おきにジムに行きます。", "每隔一天去健身房。"},
  };
  ExpectEach(rows);
}

// A count of days before 前 or 後 is a span from now, never a date (三天前, not 三号前), two of it 两.
TEST_F(TimeAndChange, DaysAgoAndDaysLater) {
  const Row rows[] = {
      {"三日前に着きました。", "三天前到了。 | 三天前就到了。 | 三天前到的。"},
      {"二日前に来ました。", "两天前来了。 | 两天前就来了。 | 两天前来的。"},
      {"三日後に帰ります。", "三天后回去。"},
      // A date stays a date.
      {"三日に着きます。", "三号到。 | 三号到达。"},
  };
  ExpectEach(rows);
}

// Two digits in a row, with or without a comma, before a counter are a rough count said as one
// (两三天, 一两次, 五六分钟), and so are a number of tens and the digit after its last (十二三岁, where
// the 二 stays 二); days so counted are a span that follows the verb. A count of days before 前 says how
// long ago, with no 就.
TEST_F(TimeAndChange, ARoughCountOfTwoDigits) {
  const Row rows[] = {
      {"二、三日前に風邪をひきました。", "两三天前感冒了。"},
      {"二、三日休みます。", "休息两三天。"},
      {"二、三日待ってください。", "请等两三天。"},
      {"一、二回行ったことがあります。", "去过一两次。"},
      {"三四人で行きます。", "三四个人去。"},
      {"五、六分待ってください。", "请等五六分钟。"},
      {"三日前に風邪をひきました。", "三天前感冒了。"},
      {"十二、三歳の男の子です。", "是十二三岁的男孩。 | 十二三岁的男孩。"},
      {"十一、二歳の子供がいます。", "有十一二岁的孩子。 | 有一个十一二岁的孩子。"},
  };
  ExpectEach(rows);
}

// A kanji numeral is said as Chinese says it: an empty place between spoken ones is 零 (503 is
// 五百零三, never 五百三, which is 530), and 百 or 千 first, or 十 after another place, takes 一.
TEST_F(TimeAndChange, ANumeralSaysItsEmptyPlaces) {
  const Row rows[] = {
      {"部屋番号は五百三号です。", "房间号码是五百零三号。 | 房间号是五百零三号。"},
      {"千五円です。", "是一千零五日元。"},
      {"二千三十円です。", "是二千零三十日元。 | 是两千零三十日元。"},
      {"一万五百円です。", "是一万零五百日元。"},
      {"百十円です。", "是一百一十日元。"},
      {"千二百円です。", "是一千二百日元。"},
      {"四百六十円です。", "是四百六十日元。"},
      {"十五円です。", "是十五日元。"},
      {"一億円です。", "是一亿日元。"},
      {"百五人が来ました。", "一百零五个人来了。 | 来了一百零五个人。"},
      {"千一人が参加しました。", "一千零一个人参加了。 | 有一千零一个人参加了。"},
      {"十二人で行きます。", "十二个人去。"},
  };
  ExpectEach(rows);
}

// 十分 after an hour is the minutes past it (五点十分), never 十分 of enough; a count 未満 closes is
// one not yet reached, said 未满 before it, a two of it 两 (未满两岁).
TEST_F(TimeAndChange, MinutesPastTheHourAndACountNotReached) {
  const Row rows[] = {
      {"始発は五時十分です。", "首班车是五点十分。 | 头班车是五点十分。"},
      {"三時十分に来てください。", "请三点十分来。"},
      {"十八歳未満は入れません。", "未满十八岁进不去。 | 未满十八岁不能进去。"},
      {"二歳未満の子供は無料です。", "未满两岁的孩子免费。"},
      {"六歳未満のお子様は無料です。", "未满六岁的孩子免费。 | 未满六岁的儿童免费。"},
  };
  ExpectEach(rows);
}

// ようになりたい wishes for an ability, never to turn into it (变得): a skill said with 会 is one to
// learn (想学会游泳), another ability is wished as it is (想能…).
TEST_F(TimeAndChange, AnAbilityWishedWithYouniNaritai) {
  const Row rows[] = {
      {"泳げるようになりたいです。", "想学会游泳。"},
      {"漢字が書けるようになりたい。", "想学会写汉字。"},
      {"中国語が話せるようになりたいです。", "想学会说汉语。 | 想学会说中文。"},
  };
  ExpectEach(rows);
}

// A change coming on with なってくる is said with 起来 alone, and 了 once it has come (热起来了), never
// 变得 or 会; a pain that came on before a past main clause came on then (头疼了), while one that comes
// on before a present one is what will come (会困).
TEST_F(TimeAndChange, AChangeComingOnOrComeOn) {
  const Row rows[] = {
      {"だんだん暑くなってきました。", "渐渐热起来了。 | 越来越热了。"},
      {"だんだん眠くなってきた。", "渐渐困起来了。 | 越来越困了。"},
      {"足が痛くなってきました。", "脚疼起来了。 | 脚开始疼了。"},
      {"急に頭が痛くなって、家に帰りました。", "突然头疼了，回了家。 | 突然头疼了，回家了。 | 头突然疼了，回了家。"},
      {"お腹が痛くなって、病院に行きました。", "肚子疼了，去了医院。 | 肚子疼，去了医院。"},
      {"この薬を飲むと眠くなって、運転できません。", "吃这个药会困，不能开车。 | 吃了这个药会困，不能开车。 | 吃这个药就会困，不能开车。"},
  };
  ExpectEach(rows);
}

// A quality still to be reached is foretold with 会 and 变 (会变冷, 会变大), 变得 before a longer quality
// (会变得暖和); measured against a standard it is more so (比往年更热); not reached it is not there
// (不暖和), never a manner with 地.
TEST_F(TimeAndChange, AQualityStillToBeReached) {
  const Row rows[] = {
      {"明日は寒くなるでしょう。", "明天会变冷吧。 | 明天会冷吧。"},
      {"午後から雨が強くなる見込みです。", "预计从下午开始雨会变大。 | 预计下午开始雨会变大。"},
      {"週末は暖かくなります。", "周末会变得暖和。 | 周末会变暖和。 | 周末会暖和起来。"},
      {"来月から電気代が高くなります。", "从下个月开始电费会变贵。 | 下个月起电费会变贵。"},
      {"夜は寒くなるので、早く帰りましょう。", "晚上会变冷，所以早点回去吧。 | 晚上会变冷，早点回去吧。 | 晚上会冷，早点回去吧。"},
      {"今年の夏は例年より暑くなる見込みです。", "今年夏天预计比往年更热。 | 预计今年夏天比往年更热。"},
      {"部屋が暖かくならないので、見てください。", "房间不暖和，请看一下。 | 房间不暖和，请看看。"},
      {"部屋がなかなか暖かくなりません。", "房间怎么也不暖和。 | 房间一直不暖和。"},
  };
  ExpectEach(rows);
}

// ことになる: what it has come to is to be done, 要 after the time and before the place; told as come
// about it closes with 了.
TEST_F(TimeAndChange, WhatItHasComeToWithKotoniNaru) {
  const Row rows[] = {
      {"来月から大阪で働くことになりました。", "从下个月开始要在大阪工作了。"},
      {"弟が来年結婚することになった。", "弟弟明年要结婚了。"},
      {"来週出張することになります。", "下周要出差。 | 下个星期要出差。"},
      {"姉が来月の初めに結婚することになった。", "姐姐下个月初要结婚了。"},
      {"今年の終わりに引っ越すことになりました。", "今年末要搬家了。 | 今年底要搬家了。"},
  };
  ExpectEach(rows);
}

// A plain verb with ことがある is what sometimes happens: 有时会 before it; after a past form it stays
// an experience (去过).
TEST_F(TimeAndChange, WhatSometimesHappensWithKotogaAru) {
  const Row rows[] = {
      {"電車が遅れることがあります。", "电车有时会晚点。 | 火车有时会晚点。"},
      {"京都に行ったことがあります。", "去过京都。"},
  };
  ExpectEach(rows);
}

// A verb's stem before 始める starts from the time named with から, said once (从去年开始学, not 开始开始);
// before 続ける or 続く the act is kept on without a break (一直).
TEST_F(TimeAndChange, AnActStartedOrKeptOn) {
  const Row rows[] = {
      {"去年からピアノを習い始めた。", "从去年开始学了钢琴。 | 从去年开始学钢琴。 | 去年开始学钢琴了。"},
      {"来月から働き始めます。", "从下个月开始工作。 | 下个月开始工作。"},
      {"雨が降り続いているので、洗濯物が乾きません。", "因为一直下雨，要洗的衣服不干。 | 因为一直在下雨，洗的衣服干不了。 | 雨一直在下，衣服不干。 | 因为一直下雨，衣服不干。"},
      {"雨が一週間降り続いた。", "雨一直下了一个星期。 | 雨连续下了一个星期。"},
  };
  ExpectEach(rows);
}

// ていた of a change whose result lasts is that result, as ている is (店已经关门了, not 关门着; 钱包掉了), and a
// thing dropped and lying at a place is said where it lies (掉在路上).
TEST_F(TimeAndChange, AChangeThatLastedInThePast) {
  const Row rows[] = {
      {"店はもう閉まっていました。", "店已经关门了。 | 商店已经关门了。"},
      {"財布が落ちていました。", "钱包掉了。"},
      {"彼はもう帰っていた。", "他已经回去了。"},
      {"床にゴミが落ちています。", "垃圾掉在地板上。 | 地板上掉着垃圾。"},
      {"駅の前に傘が落ちていました。", "伞掉在车站前面。 | 车站前面掉着一把伞。"},
  };
  ExpectEach(rows);
}

// 遅くまで / 早くまで: the hour reached after the verb with 到 (工作到很晚), as a time noun's; a verb that
// lasts until it takes no 着 (开到很晚). 遠くまで stays a place.
TEST_F(TimeAndChange, AVerbLastsUntilALateHour) {
  const Row rows[] = {
      {"遅くまで働きました。", "工作到很晚。"},
      {"昨日は遅くまで勉強していました。", "昨天学习到很晚。"},
      {"彼は毎日夜遅くまで働いています。", "他每天晚上工作到很晚。 | 他每天工作到深夜。"},
      {"その店は遅くまで開いています。", "那家店开到很晚。 | 那家店开门到很晚。"},
      {"遠くまで歩きました。", "走到远的地方。 | 走到了很远的地方。"},
      // In a reason or a relative clause the verb lasts until the hour just the same.
      {"夜遅くまで働いたので、疲れました。", "工作到深夜，所以累了。 | 因为工作到深夜，所以很累。"},
      {"遅くまで開いている店を探しています。", "在找开到很晚的店。 | 在找开门到很晚的店。"},
  };
  ExpectEach(rows);
}

// A time before or after an event said with の and a count (出発の十分前) puts 前 or 后 right after
// the event and the count after it; 前 after a time noun is a time said without 在, and what came
// before it in the past came early (就). A count before now and an action's time keep their form.
TEST_F(TimeAndChange, ATimeBeforeOrAfterAnEventOrAnHour) {
  const Row rows[] = {
      {"出発の十分前に来てください。", "请出发前十分钟来。 | 请在出发前十分钟来。"},
      {"到着の二時間後に電話します。", "到达后两个小时打电话。 | 到达两个小时后打电话。"},
      {"昼前に着きました。", "中午前就到了。 | 中午之前就到了。"},
      {"三時前に来てください。", "请三点前来。 | 请在三点前来。 | 请三点之前来。"},
      {"三年前に上海に行きました。", "三年前去了上海。"},
      {"食事の前に手を洗ってください。", "请在吃饭前洗手。"},
  };
  ExpectEach(rows);
}

// The start or the end of a period follows it without 的 (下个月初) and is a time said before the
// verb; a time up to which a thing is open, as the predicate, is 到…为止; with から before it, 从…到.
TEST_F(TimeAndChange, EdgesOfAPeriodAndAnOpeningUpToATime) {
  const Row rows[] = {
      {"来月の初めに引っ越します。", "下个月初搬家。"},
      {"今月の初めに東京へ行きました。", "这个月初去了东京。"},
      {"来年の終わりに帰ります。", "明年末回去。 | 明年底回去。 | 明年末回来。 | 明年底回来。"},
      {"銀行は三時までです。", "银行到三点为止。 | 银行开到三点。 | 银行营业到三点。"},
      {"入館は閉館の三十分前までです。", "入馆到闭馆前三十分钟为止。 | 入馆截止到闭馆前三十分钟。"},
      {"ランチは十一時から二時までです。", "午餐从十一点到两点。 | 午餐是十一点到两点。"},
  };
  ExpectEach(rows);
}

// 一日中 or 一晩中, the whole of a span, takes 都 before what filled it, which went on through it with
// no 了; 午前中, a part of the day, is a plain time.
TEST_F(TimeAndChange, AWholeSpanOfTimeTakesDou) {
  const Row rows[] = {
      {"一日中家でテレビを見ていました。", "一整天都在家看电视。"},
      {"日曜日は一日中公園で遊びました。", "星期天一整天都在公园玩。"},
      {"昨日は一日中雨でした。", "昨天一整天都下雨。 | 昨天一整天都在下雨。"},
      {"一晩中雨が降っていました。", "一整夜都在下雨。 | 一整晚都在下雨。"},
      {"午前中に来てください。", "请上午来。"},
  };
  ExpectEach(rows);
}

// うちに after a clause is while it lasts, an adverbial before the verb and never its object: a warm
// dish or drink is eaten 趁热, an act going on is 在…的时候.
TEST_F(TimeAndChange, WhileItLastsWithUchini) {
  const Row rows[] = {
      {"熱いうちに食べてください。", "请趁热吃。"},
      {"温かいうちに飲んでください。", "请趁热喝。"},
      {"寝ているうちに雨が降りました。", "在睡觉的时候下雨了。 | 睡觉的时候下雨了。"},
  };
  ExpectEach(rows);
}

// のうちに after a time is within it: the time alone before the verb (今天先买好票), never 趁 or 的.
TEST_F(TimeAndChange, WithinATimeWithNoUchini) {
  const Row rows[] = {
      {"今日のうちに切符を買っておきます。", "今天先买好票。 | 今天就先把票买好。"},
      {"午前のうちに部屋を掃除します。", "上午打扫房间。"},
      {"夏休みのうちに旅行したいです。", "暑假想旅行。 | 想在暑假旅行。"},
  };
  ExpectEach(rows);
}

// Sleep that overtook one (寝てしまった, 眠ってしまった) is falling asleep, 睡着了; sleeping as planned stays
// 睡觉, and another act with てしまう keeps its own verb.
TEST_F(TimeAndChange, SleepThatOvertookOne) {
  const Row rows[] = {
      {"電車の中で寝てしまいました。", "在火车上睡着了。 | 在电车里睡着了。 | 在电车上睡着了。"},
      {"テレビを見ながら眠ってしまった。", "一边看电视一边睡着了。 | 看着电视睡着了。"},
      {"毎晩十時に寝ます。", "每天晚上十点睡觉。"},
      {"切符をなくしてしまいました。", "票丢了。 | 丢了票。 | 把票丢了。"},
  };
  ExpectEach(rows);
}

// 目 after a count, or 番目, numbers one of a series with 第 before the count: a day of a series is
// 天 and a time 次; the ordinal takes 是 as a noun does and no 的 before its noun. A plain count keeps
// 两 and a date keeps 号.
TEST_F(TimeAndChange, OneOfASeriesTakesDi) {
  const Row rows[] = {
      {"二日目は京都に行きました。", "第二天去了京都。"},
      {"今日は三日目です。", "今天是第三天。"},
      {"日本は二度目です。", "日本是第二次。"},
      {"二回目は一人で行きました。", "第二次一个人去了。"},
      {"三番目の駅で降りてください。", "请在第三个车站下车。 | 请在第三站下车。"},
      {"京都には二回行きました。", "去了两次京都。 | 去了京都两次。"},
      {"二日に出発します。", "二号出发。"},
  };
  ExpectEach(rows);
}

// An act going on since a time is told by 从…开始 with no progressive 在; without the start it keeps 在.
TEST_F(TimeAndChange, AnActGoingOnSinceATime) {
  const Row rows[] = {
      {"去年から中国語を習っています。", "从去年开始学汉语。"},
      {"朝から雨が降っています。", "从早上开始下雨。"},
      {"今、雨が降っています。", "现在在下雨。"},
  };
  ExpectEach(rows);
}

// 前 alone before は in a past clause or before から is a time gone by: 以前, and 早就 or 一直 for one
// lasting until now, said before a wish's 想. 前 after a noun and の stays a place.
TEST_F(TimeAndChange, BeforeAloneIsATimeGoneBy) {
  const Row rows[] = {
      {"前は会社員でした。", "以前是公司职员。 | 我以前是公司职员。"},
      {"前はここに住んでいました。", "以前住在这里。 | 我以前住在这里。 | 以前在这里住过。"},
      {"前から行きたかったです。", "早就想去。 | 早就想去了。 | 一直想去。"},
      {"家の前で待っています。", "在家前面等。 | 在家前面等着。 | 在家门口等着。"},
  };
  ExpectEach(rows);
}

// What must be done by a time says 必须 after the time (星期五之前必须交), as Chinese puts a modal;
// a paper or homework put out by then is handed in (交), counted with its own measure word.
TEST_F(TimeAndChange, WhatMustBeDoneByATime) {
  const Row rows[] = {
      {"三時までにホテルに戻らなければならない。", "三点之前必须回酒店。"},
      {"金曜日までにこの書類を出さなければならない。", "星期五之前必须交这份文件。"},
      {"明日までにレポートを出します。", "明天之前交报告。"},
      {"宿題を出しましたか。", "交了作业吗？ | 作业交了吗？"},
      {"パスポートを出してください。", "请拿出护照。 | 请出示护照。"},
  };
  ExpectEach(rows);
}

// Late for a meeting or a class is said by the activity before 迟到 (开会迟到, 上课迟到), a gathering
// with no activity of its own by its name (比赛迟到了), with how late after 迟到; a meeting described
// stays the meeting, and a train late is 晚点.
TEST_F(TimeAndChange, LateForAnActivity) {
  const Row rows[] = {
      {"会議に一時間遅れました。", "开会迟到了一个小时。"},
      {"寝坊して授業に遅れた。", "睡过头上课迟到了。 | 睡过头了，上课迟到了。"},
      {"試合に遅れました。", "比赛迟到了。"},
      {"明日の会議に遅れるかもしれません。", "可能明天的会议迟到。 | 明天的会议可能迟到。 | 明天的会议可能会迟到。"},
      {"電車が遅れました。", "火车晚点了。 | 电车晚点了。"},
  };
  ExpectEach(rows);
}

// A time told by what happens at it, a noun or a clause before it, takes 在 before the verb; a time
// of the clock or the calendar needs none, and one is late for a time, not at it.
TEST_F(TimeAndChange, ATimeToldByAnEventTakesZai) {
  const Row rows[] = {
      {"約束の時間に来てください。", "请在约定的时间来。 | 请在约好的时间来。"},
      {"約束の日に来てください。", "请在约定的日子来。 | 请在约好的日子来。"},
      {"会議が始まる時間に電話してください。", "请在会议开始的时间打电话。 | 请在开会的时间打电话。"},
      {"店が開く時間に行きます。", "在店开门的时间去。 | 在商店开门的时间去。"},
      {"三時に来てください。", "请三点来。 | 请在三点来。"},
      {"来週の月曜日に行きます。", "下周一去。 | 下星期一去。 | 下个星期一去。"},
      {"約束の時間に遅れました。", "约定的时间迟到了。 | 约会迟到了。"},
  };
  ExpectEach(rows);
}

// になる after 勉強, 参考, 心配, 病気 or お世話 tells what the act or the state did to one, never 成为:
// 很有收获, 很有参考价值, 担心起来了, 生病了, 承蒙关照 (with the one who cared between 承蒙 and 关照).
TEST_F(TimeAndChange, WhatAnActDoesToOneWithNiNaru) {
  const Row rows[] = {
      {"今日の授業はとても勉強になりました。", "今天的课非常有收获。 | 今天的课很有收获。"},
      {"彼の話は勉強になる。", "他的话很有收获。"},
      {"この本は参考になりました。", "这本书很有参考价值。 | 这本书很有帮助。"},
      {"連絡がないので心配になりました。", "没有联系，所以担心起来了。 | 因为没有联系，担心起来了。"},
      {"母が病気になりました。", "母亲生病了。 | 妈妈生病了。"},
      {"いろいろお世話になりました。", "承蒙多方关照。 | 承蒙您多方关照。"},
      {"先生には大変お世話になりました。", "承蒙老师多方关照。"},
  };
  ExpectEach(rows);
}

}  // namespace

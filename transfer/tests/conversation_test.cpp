// Talking with people about oneself: likes and skills, what one has heard, invitations and habits,
// through the analyser, our parser and the whole transfer. Each row's Chinese is written by hand
// from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class Conversation : public karavel::morvandel::testing::SentenceTable {};

// An action made a noun with の before a word of liking or of being good at is what is liked: it
// follows 喜欢 or 擅长 as a noun would (喜欢看书, 不太擅长唱歌), as a が phrase or as the topic.
TEST_F(Conversation, AnActionMadeANounIsWhatIsLikedOrWhatOneIsGoodAt) {
  const Row rows[] = {
      {"本を読むのが好きです。", "喜欢看书。 | 我喜欢看书。"},
      {"音楽を聞くのが好きですか。", "喜欢听音乐吗？ | 你喜欢听音乐吗？"},
      {"私は泳ぐのが苦手です。", "我不擅长游泳。"},
      {"歌を歌うのはあまり得意ではありません。", "不太擅长唱歌。 | 我不太擅长唱歌。"},
      {"ピアノを弾くのは好きではありません。", "不喜欢弹钢琴。 | 我不喜欢弹钢琴。"},
      {"英語が得意です。", "擅长英语。 | 我擅长英语。"},
      {"私は肉が好きではありません。", "我不喜欢肉。 | 我不喜欢吃肉。"},
  };
  ExpectEach(rows);
}

// A clause made a noun with こと is said bare, as with の (喜欢旅行, 知道他来); a verb of saying or
// knowing with no object names what was said or known (他说的话, 我知道的事). A clause with の as the
// topic before a noun and the copula is named by it with 的 (最辛苦的是语言), but an act whose time is
// told keeps no 的; neither takes 了.
TEST_F(Conversation, AClauseMadeANounWithKotoOrNo) {
  const Row rows[] = {
      {"旅行することが好きです。", "喜欢旅行。 | 我喜欢旅行。"},
      {"私は泳ぐことが好きです。", "我喜欢游泳。"},
      {"料理をすることが好きではありません。", "不喜欢做饭。 | 不喜欢做菜。 | 我不喜欢做饭。 | 我不喜欢做菜。"},
      {"彼が来ることを知っていますか。", "知道他来吗？ | 你知道他要来吗？ | 你知道他会来吗？"},
      {"毎日運動することは大切です。", "每天运动很重要。"},
      {"彼が昨日言ったことは本当ですか。", "他昨天说的话是真的吗？ | 他昨天说的是真的吗？"},
      {"私が知っていることを話します。", "说我知道的事。 | 我说说我知道的事。 | 我说我知道的事。"},
      {"一番大変だったのは言葉でした。", "最辛苦的是语言。 | 最难的是语言。"},
      {"私が好きなのはこの店です。", "我喜欢的是这家店。"},
      {"駅で会ったのは田中さんでした。", "在车站见的是田中先生。 | 在车站见面的是田中先生。 | 在车站见到的是田中。 | 在车站见到的是田中先生。"},
      {"日本に来たのは三年前です。", "来日本是三年前。 | 我来日本是三年前。"},
  };
  ExpectEach(rows);
}

// A clause before こと and the copula is what the topic is: 是 opens the whole clause, its place, time
// and subject too, and こと says nothing (我的爱好是在公园拍照片, 问题是没有时间); a past act named so
// takes no 了 unless it was done to a thing (最开心的是在河里游泳, 为难的是忘了钱包).
TEST_F(Conversation, AClauseWithKotoIsWhatTheTopicIs) {
  const Row rows[] = {
      {"私の趣味は公園で写真を撮ることです。", "我的爱好是在公园拍照片。 | 我的爱好是在公园拍照。"},
      {"問題は時間がないことです。", "问题是没有时间。"},
      {"大切なのは毎日練習することです。", "重要的是每天练习。"},
      {"一番楽しかったのは川で泳いだことです。", "最开心的是在河里游泳。 | 最愉快的是在河里游泳。"},
      {"困ったのは財布を忘れたことです。", "为难的是忘了钱包。 | 麻烦的是忘了钱包。 | 麻烦的是忘了带钱包。"},
      {"私の趣味は写真を撮ることです。", "我的爱好是拍照片。 | 我的爱好是拍照。"},
  };
  ExpectEach(rows);
}

// A feeling toward a thing told with が, worry, looking forward, missing, takes the thing after it as
// a liking does (担心明天的面试, 很期待旅行, 想念家人), a ね after it says no 啊 before the thing;
// 楽しみにしている looks forward too (很期待).
TEST_F(Conversation, AFeelingTowardAThingTakesItAfterIt) {
  const Row rows[] = {
      {"明日の面接が心配です。", "担心明天的面试。 | 我担心明天的面试。"},
      {"将来のことが少し心配です。", "有点担心将来的事。"},
      {"とても心配です。", "非常担心。 | 很担心。"},
      {"来週の旅行がとても楽しみだ。", "非常期待下个星期的旅行。 | 非常期待下周的旅行。"},
      {"旅行は楽しみですね。", "很期待旅行。"},
      {"旅行は楽しみですか。", "期待旅行吗？"},
      {"家族が恋しい。", "想念家人。"},
      {"旅行を楽しみにしていました。", "很期待旅行。"},
  };
  ExpectEach(rows);
}

// An adverb of time, degree or manner before the subject goes after it in Chinese (公共汽车还没来, 风非常
// 大); one that weighs the whole statement may open it (大概).
TEST_F(Conversation, AnAdverbOfHowItGoesFollowsTheSubject) {
  const Row rows[] = {
      {"まだバスが来ない。", "公共汽车还没来。 | 公交车还没来。"},
      {"もう電車が出ました。", "火车已经出发了。 | 电车已经出发了。 | 电车已经开了。"},
      {"よく友達が遊びに来ます。", "朋友经常来玩。"},
      {"やっと春が来た。", "春天终于来了。"},
      {"とても風が強い。", "风非常大。 | 风很大。"},
      {"もう田中さんは帰りました。", "田中先生已经回去了。"},
      {"ずっと雨が降っています。", "一直在下雨。"},
  };
  ExpectEach(rows);
}

// なかなか before a negation says 怎么也不 (公共汽车怎么也不来); before a verb whose negative is a
// complement it keeps that negative (怎么也睡不着, 怎么也找不到), as the verb alone says it (钱包找不到),
// polite or not, and so does a verb said with its result under られる of ability (怎么也记不住).
TEST_F(Conversation, NotComingAboutHoweverLongOneWaits) {
  const Row rows[] = {
      {"バスがなかなか来ない。", "公共汽车怎么也不来。 | 公交车怎么也不来。"},
      {"なかなか眠れない。", "怎么也睡不着。"},
      {"なかなか見つからない。", "怎么也找不到。"},
      {"財布が見つからない。", "钱包找不到。"},
      {"鍵が見つかりました。", "钥匙找到了。"},
      {"財布がなかなか見つかりません。", "钱包怎么也找不到。"},
      {"漢字がなかなか覚えられません。", "汉字怎么也记不住。"},
      {"風邪がなかなか治りません。", "感冒怎么也治不好。 | 感冒怎么也好不了。"},
  };
  ExpectEach(rows);
}

// うちの before one's family says 我的, before one's firm 我们, before what the household keeps or has
// 我家的 (我家的狗); うち alone is home (回家).
TEST_F(Conversation, WhatOnesHouseholdHas) {
  const Row rows[] = {
      {"うちの犬はとても賢いです。", "我家的狗非常聪明。 | 我家的狗很聪明。"},
      {"うちの車は古い。", "我家的汽车很旧。 | 我家的车很旧。"},
      {"うちの子はまだ小さいです。", "我的孩子还很小。 | 我家孩子还小。"},
      {"うちに帰ります。", "回家。"},
  };
  ExpectEach(rows);
}

// A quality made a noun with の before 苦手 is one that cannot be borne: 怕 before it (怕冷), while a
// quality liked or chosen keeps 的 (便宜的好).
TEST_F(Conversation, AQualityOneCannotBear) {
  const Row rows[] = {
      {"寒いのが苦手です。", "怕冷。 | 我怕冷。"},
      {"辛いのは苦手です。", "怕辣。 | 我怕辣。"},
      {"寒いのが苦手なので、冬はあまり外に出ません。", "因为怕冷，冬天不太出去。 | 我怕冷，所以冬天不太出去。 | 因为怕冷，冬天不太出门。"},
      {"安いのがいいです。", "便宜的好。 | 便宜的就好。"},
  };
  ExpectEach(rows);
}

// Hurrying forbidden or not needed is being in a hurry, 着急; urged on, even in a condition, it is 快点.
TEST_F(Conversation, HurryingUrgedOrHeldBack) {
  const Row rows[] = {
      {"急がないでください。", "请别着急。 | 请不要着急。"},
      {"急がないで、ゆっくり歩いてください。", "不要着急，请慢慢走。 | 别着急，请慢慢走。"},
      {"急がなくてもいいですよ。", "不着急也可以。 | 不用着急。 | 不着急也行。"},
      {"急いでください。", "请快点。 | 请快一点。"},
      {"急がないと間に合いません。", "不快点就来不及了。 | 不赶快就来不及了。"},
  };
  ExpectEach(rows);
}

// A person with には before a quality is the one it is judged for: 对…来说 before the quality; one
// who has or knows something (私には兄がいる, 私にはわからない) stays its subject.
TEST_F(Conversation, TheOneAQualityIsJudgedFor) {
  const Row rows[] = {
      {"私にはちょっと難しいです。", "对我来说有点难。 | 对我来说有点儿难。"},
      {"この料理は子供には辛すぎます。", "这个菜对孩子来说太辣了。 | 这道菜对孩子来说太辣了。"},
      {"この靴は私には大きすぎます。", "这双鞋对我来说太大了。"},
      {"私には兄がいます。", "我有哥哥。 | 我有一个哥哥。"},
      {"私にはわかりません。", "我不明白。 | 我不懂。 | 我不知道。"},
  };
  ExpectEach(rows);
}

// 気に入る likes as 好きだ does: its が phrase or topic is what is liked, after 喜欢, and its 気に says
// nothing of its own (不喜欢这个房间, 哥哥喜欢的店).
TEST_F(Conversation, WhatOneTakesToIsLiked) {
  const Row rows[] = {
      {"このホテルが気に入りました。", "喜欢这家酒店。 | 我喜欢这家酒店。 | 我很喜欢这家酒店。"},
      {"この部屋が気に入りません。", "不喜欢这个房间。 | 我不喜欢这个房间。"},
      {"この町は気に入りましたか。", "喜欢这个城市吗？ | 你喜欢这个城市吗？"},
      {"兄が気に入った店に行きました。", "去了哥哥喜欢的店。 | 去了哥哥喜欢的那家店。"},
  };
  ExpectEach(rows);
}

// そうだ after a terminal form reports what one has heard: 听说 opens the sentence, and the
// report is stated as a plain statement would be (听说明天很冷); そうだ after a stem is how a
// thing looks, and says nothing of hearing.
TEST_F(Conversation, HearsayOpensTheSentenceWithTingshuo) {
  const Row rows[] = {
      {"明日は寒いそうです。", "听说明天很冷。"},
      {"彼は来ないそうです。", "听说他不来。"},
      {"この店のラーメンはおいしいそうです。", "听说这家店的拉面很好吃。"},
      {"このケーキはおいしそうです。", "这个蛋糕好像很好吃。 | 这个蛋糕看起来很好吃。"},
      // Where it was heard named with によると or によれば, 听说 would say it twice.
      {"天気予報によると、明日は晴れるそうです。", "根据天气预报，明天天晴。 | 根据天气预报，明天是晴天。"},
      {"ニュースによれば、事故があったそうです。", "根据新闻，出事故了。 | 据新闻报道，出事故了。"},
  };
  ExpectEach(rows);
}

// もう before an act denied says one no longer does it: 不再 and 了 closing it; what one can no longer
// do, and a thing one no longer has, keep 已经.
TEST_F(Conversation, AnActNoLongerDone) {
  const Row rows[] = {
      {"もうあの店には行かない。", "不再去那家店了。 | 再也不去那家店了。"},
      {"もうタバコは吸いません。", "香烟不再吸了。 | 不再抽烟了。 | 不再吸烟了。"},
      {"もう時間がありません。", "已经没有时间了。 | 已经没有时间。 | 没有时间了。"},
  };
  ExpectEach(rows);
}

// もう before any other denied predicate keeps 已经 and says things have come to be so, 了 closing it:
// a thing no longer had (with もう between it and ある too), a person gone, a pain or a role ended.
TEST_F(Conversation, AStateNoLongerSo) {
  const Row rows[] = {
      {"冷蔵庫に牛乳がもうありません。", "冰箱里已经没有牛奶了。 | 冰箱已经没有牛奶了。"},
      {"切符はもうありません。", "已经没有票了。 | 票已经没有了。"},
      {"もうお金がない。", "已经没有钱了。"},
      {"彼はもういません。", "他已经不在了。"},
      {"もう痛くないです。", "已经不疼了。"},
      {"もう学生ではありません。", "已经不是学生了。"},
      // まだ stays with what is not had yet, and あまり leaves a thing not much had.
      {"駐車場はまだありません。", "还没有停车场。"},
  };
  ExpectEach(rows);
}

// Two phrases in a row closed by も and said of one predicate are both what it is said of: 和 between
// them, 都 before the predicate, both before it whatever their case (subject, object, place, time).
// 也 and 都 of も stand before a modal or a wish moved in front of the predicate's adverbials.
TEST_F(Conversation, BothWithMoMoAndAlsoBeforeAModal) {
  const Row rows[] = {
      {"肉も魚も好きです。", "肉和鱼都喜欢。 | 我肉和鱼都喜欢。"},
      {"兄も姉も東京に住んでいます。", "哥哥和姐姐都住在东京。"},
      {"今日も明日も雨です。", "今天和明天都下雨。"},
      {"パンも牛乳も買いました。", "面包和牛奶都买了。"},
      {"肉も魚も食べません。", "肉和鱼都不吃。"},
      {"駅にも空港にもバスで行けます。", "车站和机场都能坐公共汽车去。"},
      {"私もバスで行けます。", "我也能坐公共汽车去。"},
      {"私も一緒に行きたいです。", "我也想一起去。"},
  };
  ExpectEach(rows);
}

// Advice and what is due: ないほうがいい is 最好不要 before all the verb's adverbials, 少し before an act
// advised is 一下 after it; a clause closed by なきゃ or ないと is a must, and after もう it, or advice,
// is due by now (该…了).
TEST_F(Conversation, AdviceAndWhatIsDue) {
  const Row rows[] = {
      {"夜は一人で出かけないほうがいいですよ。", "晚上最好不要一个人出门。 | 晚上最好别一个人出门。"},
      {"生水は飲まないほうがいいです。", "生水最好不要喝。 | 最好不要喝生水。"},
      {"疲れているなら、少し休んだほうがいいですよ。", "如果累了，最好休息一下。 | 累的话，最好休息一下。"},
      {"もう帰らなきゃ。", "该回去了。 | 我得回去了。"},
      {"もう行かないと。", "该去了。 | 该走了。 | 得走了。"},
      {"早く行かないと。", "必须早点去。 | 得早点去。"},
      // Advice after もう is what is due by now too.
      {"もう寝たほうがいいよ。", "该睡觉了。 | 该睡了。"},
      {"もう帰ったほうがいいですよ。", "该回去了。"},
      {"早く寝たほうがいい。", "最好早点睡觉。 | 最好早点睡。"},
  };
  ExpectEach(rows);
}

// てほしい wishes another would act: 希望 before the one named with に, or 希望你 before the whole
// predicate when no one is named; ないでほしい is 希望你不要.
TEST_F(Conversation, AWishThatAnotherWouldAct) {
  const Row rows[] = {
      {"早く来てほしい。", "希望你早点来。 | 希望你快点来。"},
      {"ここに荷物を置かないでほしいです。", "希望你不要在这里放行李。 | 希望你别在这里放行李。"},
      {"息子に医者になってほしいです。", "希望儿子成为医生。 | 希望儿子当医生。 | 我希望儿子当医生。"},
      {"田中さんに来てほしい。", "希望田中先生来。"},
  };
  ExpectEach(rows);
}

// ところだ tells where one is in an act: about to do it (正要), doing it (正在), or just done (刚刚, with
// no 了); the just-now words before it are said by 刚刚, and 今から before what is about to be done is 现在.
TEST_F(Conversation, WhereOneIsInAnActWithTokoro) {
  const Row rows[] = {
      {"今から出かけるところです。", "现在正要出门。 | 正要出门。 | 我正要出门。"},
      {"今、ご飯を食べているところです。", "现在正在吃饭。 | 现在正在吃米饭。 | 正在吃饭。"},
      {"たった今、駅に着いたところです。", "刚刚到车站。 | 我刚到车站。 | 刚到车站。"},
      {"会議はちょうど終わったところです。", "会议刚刚结束。 | 会议刚结束。"},
      {"さっき家に帰ったところだ。", "刚刚回家。 | 刚回到家。 | 刚回家。"},
  };
  ExpectEach(rows);
}

// らしい, みたいだ and ようだ closing the predicate say what one gathers: 好像 before it, a quality stated
// with 很, and a noun with its copula (好像是日本人; rain falls: 好像下雨); ようなので keeps its reason,
// and ようなんです is the same guess explained (好像坏了, not 像坏一样的).
TEST_F(Conversation, WhatOneGathersIsSaidWithHaoxiang) {
  const Row rows[] = {
      {"あの店は来月閉店するらしい。", "那家店下个月好像关门。 | 那家店好像下个月关门。 | 那家店好像下个月要关门。"},
      {"田中さんは結婚したらしいですよ。", "田中先生好像结婚了。 | 听说田中先生结婚了。"},
      {"このレストランはおいしいらしいです。", "这家餐厅好像很好吃。 | 听说这家餐厅很好吃。"},
      {"この店は高いみたいです。", "这家店好像很贵。"},
      {"あの人は日本人みたいだね。", "那个人好像是日本人。 | 那个人好像是日本人啊。"},
      {"あの人は学生のようです。", "那个人好像是学生。"},
      {"明日は雨らしい。", "明天好像下雨。 | 明天好像要下雨。"},
      {"部屋の鍵が壊れているようなんですが。", "房间的钥匙好像坏了。"},
      {"お釣りが足りないようなんですが。", "找的零钱好像不够。 | 找的钱好像不够。"},
      {"道に迷ったようなんです。", "好像迷路了。"},
      {"道が混んでいるようなので、電車で行きましょう。", "因为路好像很堵，坐电车去吧。 | 因为路好像很堵，坐火车去吧。 | 路好像很堵，坐电车去吧。"},
  };
  ExpectEach(rows);
}

// そうだ after an adjective's stem tells how a thing or a person looks: 看起来 before the quality, and
// before a degree word that stands for 很 (看起来非常开心), in any tense and before a noun too.
TEST_F(Conversation, HowAThingOrAPersonLooks) {
  const Row rows[] = {
      {"このケーキ、おいしそうですね。", "这个蛋糕看起来很好吃。 | 这个蛋糕看起来很好吃啊。"},
      {"このかばんは高そうですね。", "这个包看起来很贵。 | 这个包看起来很贵啊。"},
      {"彼は忙しそうでした。", "他看起来很忙。"},
      {"この問題は難しそうだ。", "这个问题看起来很难。"},
      {"すごく楽しそうですね。", "看起来非常开心。 | 看起来非常开心啊。"},
      {"高そうなレストランに入りました。", "进了看起来很贵的餐厅。 | 进了一家看起来很贵的餐厅。"},
  };
  ExpectEach(rows);
}

// 見た目は says how a thing looks: 看起来 before the quality, and そう then adds no 好像 (看起来很辣). A
// thing tried (てみると) before a quality is how it is when tried: V起来 (吃起来很好吃).
TEST_F(Conversation, HowAThingLooksAndHowItIsWhenTried) {
  const Row rows[] = {
      {"このケーキは見た目はきれいです。", "这个蛋糕看起来很漂亮。"},
      {"このスープは見た目は辛そうです。", "这个汤看起来很辣。"},
      {"食べてみるとおいしいです。", "吃起来很好吃。"},
      {"この料理は見た目は辛そうですが、食べてみると辛くありません。", "这个菜看起来很辣，但是吃起来不辣。 | 这个菜看起来很辣，但吃起来不辣。"},
  };
  ExpectEach(rows);
}

// ませんか after an action invites the hearer to do it (要不要…？), after the time said and before
// the manner (明天要不要一起…); after a state, a thing known or a favour asked it stays a negative
// question or a request.
TEST_F(Conversation, MasenkaAfterAnActionInvites) {
  const Row rows[] = {
      {"明日、映画を見ませんか。", "明天要不要看电影？"},
      {"土曜日に一緒に食事をしませんか。", "星期六要不要一起吃饭？"},
      {"コーヒーを飲みませんか。", "要不要喝咖啡？"},
      {"日本語が分かりませんか。", "不懂日语吗？"},
      {"財布が届いていませんか。", "钱包没收到吗？"},
  };
  ExpectEach(rows);
}

// A verb's continuative before に and a verb of going is what one goes to do: it follows 去 or
// 回去 (想去吃午饭), where the order of the Japanese would put it first.
TEST_F(Conversation, WhatOneGoesToDoFollowsTheGoing) {
  const Row rows[] = {
      {"昼ご飯を食べに行きたいです。", "想去吃午饭。"},
      {"財布を取りに帰ります。", "回去拿钱包。"},
  };
  ExpectEach(rows);
}

// ている with a word of how often or a count in each span (一日三回) tells a habit: no 在 of an action
// going on (每天晚上看电视); without
// one, or with いつも (总是在笑), it keeps the 在.
TEST_F(Conversation, TeiruOfAHabitSaysNoZai) {
  const Row rows[] = {
      {"父は毎晩テレビを見ています。", "父亲每天晚上看电视。"},
      {"妹は毎日ピアノを弾いています。", "妹妹每天弹钢琴。"},
      {"一日三回、この薬を飲んでいます。", "一天三次，吃这个药。 | 每天三次，吃这个药。"},
      {"今テレビを見ています。", "现在在看电视。"},
  };
  ExpectEach(rows);
}

// 週 alone before に and a count of times is each week (每周…两次), as 一日に is each day.
TEST_F(Conversation, TimesEachWeek) {
  const Row rows[] = {
      {"週に二回ジムに行きます。", "每周去健身房两次。 | 每周去两次健身房。 | 一周去两次健身房。"},
      {"毎週ジムに行きます。", "每周去健身房。"},
  };
  ExpectEach(rows);
}

// A noun with する said as one Chinese verb goes on with ている as a verb does (在堵车, 在学习), and
// stays a habit with a word of how often.
TEST_F(Conversation, AnActionNounGoesOnWithZai) {
  const Row rows[] = {
      {"高速道路は今、渋滞しています。", "高速公路现在在堵车。 | 高速公路现在正在堵车。"},
      {"今、勉強しています。", "现在在学习。 | 我现在在学习。"},
      {"父は今、運転しています。", "父亲现在在开车。"},
      {"部屋を掃除しています。", "在打扫房间。 | 正在打扫房间。"},
      {"毎日、ピアノを練習しています。", "每天练习钢琴。 | 每天练钢琴。"},
      {"高速道路で事故があり、渋滞しています。", "高速公路出事故，在堵车。 | 高速公路出了事故，正在堵车。"},
  };
  ExpectEach(rows);
}

// A past told with a word of how often is a habit of that time, not one finished action: no 了
// (以前经常去海边, 小时候每天走路去学校). A single past keeps it, and so does よく of how well (很明白了).
TEST_F(Conversation, AHabitOfThePastTakesNoLe) {
  const Row rows[] = {
      {"学生のころ、よく映画を見ました。", "学生的时候经常看电影。 | 学生的时候，经常看电影。"},
      {"昔は毎朝コーヒーを飲みました。", "以前每天早上喝咖啡。"},
      {"去年は毎日ジョギングをしました。", "去年每天慢跑。 | 去年每天跑步。"},
      {"若いころは時々山に登りました。", "年轻的时候有时爬山。 | 年轻的时候有时登山。"},
      {"昨日映画を見ました。", "昨天看了电影。"},
      {"よくわかりました。", "很明白了。"},
  };
  ExpectEach(rows);
}

// ている after the topic of a time that comes round tells what one does then (星期天去教堂): no 在,
// no 了; asked with no one named, the question is put to the hearer (周末你做什么？). A time named from
// today keeps the action going on (现在在做什么？).
TEST_F(Conversation, ATimeThatComesRoundTellsAHabit) {
  const Row rows[] = {
      {"週末は何をしていますか。", "周末你做什么？"},
      {"夜は何を食べていますか。", "晚上你吃什么？"},
      {"日曜日は教会に行っています。", "星期天去教堂。"},
      {"兄は週末は何をしていますか。", "哥哥周末做什么？"},
      {"今は何をしていますか。", "现在在做什么？"},
  };
  ExpectEach(rows);
}

// 少し or ちょっと before a change of the body or the mood that Chinese says as a quality is 有点
// (有点累了, 有点醉了), as before an adjective.
TEST_F(Conversation, ALittleOfAQualityGainedIsYoudian) {
  const Row rows[] = {
      {"今日は少し疲れました。", "今天有点累了。"},
      {"ちょっと酔いました。", "有点醉了。"},
      {"少し太りました。", "有点胖了。"},
      {"少し寒いです。", "有点冷。"},
  };
  ExpectEach(rows);
}

// Someone's age is said without 是, and told now with 了 (妈妈六十岁了); an age alone, an age asked
// (with 何歳 or おいくつ) or one of the past takes no 了.
TEST_F(Conversation, AnAgeTakesNoShi) {
  const Row rows[] = {
      {"母は六十歳です。", "妈妈六十岁了。 | 母亲六十岁了。"},
      {"娘は五歳でした。", "女儿五岁。"},
      {"三十歳です。", "三十岁。"},
      {"何歳ですか。", "几岁？"},
      // おいくつ asks an age politely, of the hearer's child as of the hearer.
      {"おいくつですか。", "多大？ | 您多大？ | 你多大？"},
      {"娘さんはおいくつですか。", "你女儿多大？ | 您女儿多大？ | 你女儿几岁？"},
  };
  ExpectEach(rows);
}

// ていた after a time long gone tells what one did or was then as an experience: 过 (以前在大阪住过),
// and so does ていた before ので or から that explains how things are now (日本に住んでいたので、日本語が
// 話せます: 在日本住过); yesterday's rain was going on (在下雨), a reason for what then followed keeps
// no 过, and a habit of that time keeps none either. A change whose result was found so is the
// result (坏了, 关门了), never an experience.
TEST_F(Conversation, WhatOneDidLongAgoIsAnExperience) {
  const Row rows[] = {
      {"昔、大阪に住んでいました。", "以前在大阪住过。"},
      {"以前は銀行で働いていました。", "以前在银行工作过。"},
      {"昨日は雨が降っていました。", "昨天在下雨。"},
      {"日本に住んでいたので、日本語が少し話せます。", "因为在日本住过，会说一点日语。"},
      {"子供のころピアノを習っていたから、今も弾けます。", "因为小时候学过钢琴，现在也能弹。"},
      {"大学で歴史を勉強していたので、よく知っています。", "因为在大学学习过历史，很了解。 | 因为在大学学过历史，很了解。"},
      {"雨が降っていたので、出かけませんでした。", "在下雨，所以没出门。 | 因为在下雨，没出门。"},
      {"スーツケースが壊れていたので、航空会社に連絡したいです。", "因为行李箱坏了，想联系航空公司。"},
      {"店が閉まっていたので、明日また来ます。", "因为店关门了，明天再来。"},
      {"昨日は遅くまでテレビを見ていたので、今朝は眠いです。", "因为昨天看电视看到很晚，今天早上很困。 | 因为昨天看电视到很晚，今天早上很困。"},
  };
  ExpectEach(rows);
}

// Water one swims or fishes in is where one is: 在 + the water + 里 (在湖里游泳).
TEST_F(Conversation, SwimmingInWaterIsInIt) {
  const Row rows[] = {
      {"夏は湖で泳ぎます。", "夏天在湖里游泳。"},
      {"弟は川で魚を釣りました。", "弟弟在河里钓了鱼。"},
      {"公園で遊びました。", "在公园玩了。"},
  };
  ExpectEach(rows);
}

// A room a thing is done in is where one is: 在 + the room + 里 (在酒店的房间里看书), where a home
// needs none (在家).
TEST_F(Conversation, WhatIsDoneInARoomIsDoneInIt) {
  const Row rows[] = {
      {"部屋で本を読みました。", "在房间里看了书。"},
      {"ホテルの部屋で休みました。", "在酒店的房间里休息了。"},
      {"台所で料理を作ります。", "在厨房里做菜。"},
      {"会議室で待っています。", "在会议室里等着。 | 在会议室里等。"},
      {"家で映画を見ます。", "在家看电影。"},
  };
  ExpectEach(rows);
}

// つもり after a verb says what one intends: 打算 stands before the verb and its manner, after the
// subject and the time it is meant for (明天打算在家休息), never before the time. 予定 of a plan says 要
// just before the verb.
TEST_F(Conversation, AnIntentionFollowsTheTimeAndLeadsThePredicate) {
  const Row rows[] = {
      {"明日は家で休むつもりです。", "明天打算在家休息。"},
      {"冬休みに何をするつもりですか。", "寒假打算做什么？ | 寒假你打算做什么？"},
      {"私は来年中国へ行く予定です。", "我明年要去中国。"},
      {"週末に何をする予定ですか。", "周末要做什么？"},
  };
  ExpectEach(rows);
}

// Rain and snow said as the predicate fall (明天下雪); fair weather stays a noun after 是.
TEST_F(Conversation, RainOrSnowAsThePredicateFalls) {
  const Row rows[] = {
      {"明日は雪です。", "明天下雪。"},
      {"今日は雨ですか。", "今天下雨吗？"},
      {"週末は大雨だそうです。", "听说周末下大雨。"},
      {"明日は晴れです。", "明天是晴天。"},
      {"先週は雪だった。", "上个星期下雪了。 | 上周下雪了。"},
  };
  ExpectEach(rows);
}

// 今度 before a proposal, a wish or a request is the next time (下次); of a thing told it is this time.
TEST_F(Conversation, KondoOfAProposalIsTheNextTime) {
  const Row rows[] = {
      {"今度一緒に映画を見ましょう。", "下次一起看电影吧。"},
      {"今度また来てください。", "请下次再来。 | 下次请再来。"},
      {"今度は私が払います。", "这次我付。 | 这次我来付。"},
      {"今度の旅行は楽しかったです。", "这次的旅行很开心。 | 这次旅行很开心。"},
  };
  ExpectEach(rows);
}

// 早く and 遅く before a verb say when it happens: 很早, 很晚 with no 地 (很早起床).
TEST_F(Conversation, EarlyOrLateBeforeAVerbTakesNoDe) {
  const Row rows[] = {
      {"彼は毎日遅く起きます。", "他每天很晚起床。"},
      {"父は毎晩遅く帰ります。", "父亲每天晚上很晚回去。 | 父亲每天晚上很晚回家。"},
  };
  ExpectEach(rows);
}

// An adjective's て-form after a が phrase of its own says a state the rest follows from: Chinese
// states it with 很, or as too much when it keeps the rest from happening (太吵了，睡不着), and pauses
// after it, with or without the Japanese comma (路很窄，很危险).
TEST_F(Conversation, AStateWithItsOwnSubjectClosesAClauseOfCause) {
  const Row rows[] = {
      {"道が狭くて危ないです。", "路很窄，很危险。"},
      {"駅が遠くて不便です。", "车站很远，很不方便。 | 车站很远，不方便。"},
      {"隣の部屋がうるさくて眠れません。", "隔壁房间太吵了，睡不着。 | 旁边的房间很吵，睡不着。 | 隔壁房间很吵，睡不着。"},
      {"仕事が忙しくて時間がありません。", "工作太忙了，没有时间。 | 工作很忙，没有时间。"},
      {"隣の部屋がうるさくて、眠れません。", "隔壁房间太吵了，睡不着。 | 旁边的房间很吵，睡不着。 | 隔壁房间很吵，睡不着。"},
  };
  ExpectEach(rows);
}

// The same with the topic right before the て-form: the state is the topic's, so the topic stays
// before it (no potential verb takes it as its object) and a contrast before it goes with the
// verb after it. A second quality after the て-form is joined to the first instead.
TEST_F(Conversation, AStateOfTheTopicClosesAClauseOfCause) {
  const Row rows[] = {
      {"この部屋は静かで、よく眠れました。", "这个房间很安静，睡得很好。"},
      {"この部屋はうるさくて眠れません。", "这个房间太吵了，睡不着。 | 这个房间很吵，睡不着。"},
      {"今日は休みで入れませんでした。", "今天休息，没进去。 | 今天休息，进不去。"},
      {"美術館に行きましたが、今日は休みで入れませんでした。",
       "去了美术馆，但是今天休息，没进去。 | 去了美术馆，可是今天休息，没进去。"},
      {"この部屋は広くて明るいです。", "这个房间宽敞又亮。 | 这个房间又宽敞又亮。"},
      {"この町は、静かで散歩するのにいいです。", "这个城市很安静，适合散步。 | 这个城市很安静，很适合散步。"},
  };
  ExpectEach(rows);
}

// What a thing is good for (V のにいい) is 适合 with the act after it; ちょうど makes it 正适合. A のに
// after a past verb or before a comma is still "although".
TEST_F(Conversation, WhatAThingIsGoodFor) {
  const Row rows[] = {
      {"この公園は散歩するのにちょうどいいです。", "这个公园正适合散步。"},
      {"この部屋は勉強するのにいいですか。", "这个房间适合学习吗？"},
      {"約束したのに来ませんでした。", "约好了，却没来。 | 约好了却没来。"},
  };
  ExpectEach(rows);
}

// A quality stated with 很 and closed by ね is shared with the listener: 啊 (今天很凉快啊).
TEST_F(Conversation, AStatedQualityClosedByNeSharesIt) {
  const Row rows[] = {
      {"今日は涼しいですね。", "今天很凉快啊。"},
      {"この町は静かですね。", "这个城市很安静啊。"},
      {"このカレーは辛いね。", "这个咖喱很辣啊。"},
      {"道が狭くて危ないですね。", "路很窄，很危险啊。"},
      {"このカレーは辛いですか。", "这个咖喱辣吗？"},
  };
  ExpectEach(rows);
}

// V のは初めてだ says the action is done for the first time: 第一次 before it and its manner
// (第一次来这里, 第一次一个人出国), no 是, and no 了 after a past (第一次来上海).
TEST_F(Conversation, DoingSomethingForTheFirstTime) {
  const Row rows[] = {
      {"ここに来るのは初めてです。", "第一次来这里。"},
      {"日本料理を食べるのは初めてです。", "第一次吃日本菜。"},
      {"彼女と会うのは初めてです。", "第一次跟她见面。 | 第一次和她见面。"},
      {"上海に来たのは初めてです。", "第一次来上海。"},
      {"雪を見たのは初めてです。", "第一次看雪。 | 第一次看到雪。"},
      {"一人で運転するのは初めてです。", "第一次一个人开车。"},
  };
  ExpectEach(rows);
}

// V のは N回目だ says which time this is, 这是第N次 before the action and its manner (这是第二次来日本),
// and with 今回が this time is it (这次是第二次来中国, 这次是第一次来中国);
// each time a thing is there it is there every time (每次都有), the time word the verb's, not the
// quality's of the noun after it.
TEST_F(Conversation, TheNthTimeDoingSomething) {
  const Row rows[] = {
      {"日本に来るのは二回目です。", "这是第二次来日本。 | 这是我第二次来日本。"},
      {"ここに泊まるのは二度目です。", "这是第二次住在这里。 | 这是第二次住这里。"},
      {"一人で旅行するのは三回目です。", "这是第三次一个人旅行。"},
      {"中国に来たのは今回が二回目です。", "这次是第二次来中国。"},
      {"中国に来たのは今回が初めてです。", "这次是第一次来中国。"},
      {"一人で旅行するのは今度が初めてです。", "这次是第一次一个人旅行。"},
      {"毎回新しい発見があります。", "每次都有新发现。 | 每次都有新的发现。"},
      {"毎週会議があります。", "每周都有会议。 | 每周都有会。"},
      {"この町に来るのは三回目ですが、毎回新しい発見があって楽しいです。",
       "这是第三次来这个城市，但是每次都有新发现，很开心。 | 这是第三次来这个城市，每次都有新发现，很开心。"},
      {"今日新しい靴を買いました。", "今天买了新鞋。 | 今天买了新鞋子。"},
  };
  ExpectEach(rows);
}

// 会う with no one named after に is meeting each other (见面); with a に phrase it is 见 + the one met.
TEST_F(Conversation, MeetingWithNoOneNamedIsMeetingEachOther) {
  const Row rows[] = {
      {"明日駅で会いましょう。", "明天在车站见面吧。"},
      {"昨日、友達と会いました。", "昨天跟朋友见面了。 | 昨天和朋友见面了。"},
      {"また会いたいです。", "还想再见面。"},
      {"先生に会いたいです。", "想见老师。"},
  };
  ExpectEach(rows);
}

// Never having done a thing: 没 stands just before the verb with 过, after 一次也 (一次也没去过), and
// a noun said as a verb with する takes the 过 itself (预订过). Where one has lived or stayed stands
// before the verb with 在 as any place of an experience does (在东京住过, never 住过在东京).
TEST_F(Conversation, NeverHavingDoneAThing) {
  const Row rows[] = {
      {"一度も行ったことがありません。", "一次也没去过。"},
      {"寿司を食べたことがありません。", "没吃过寿司。"},
      {"中国で予約したことがありますか。", "在中国预订过吗？"},
      {"散歩をしたことがあります。", "散步过。 | 散过步。"},
      {"東京に住んだことがありますか。", "在东京住过吗？ | 你在东京住过吗？"},
      {"このホテルに泊まったことがあります。", "在这家酒店住过。 | 我在这家酒店住过。"},
  };
  ExpectEach(rows);
}

// A span of time that has passed since an action (勉強して二年になる) follows the action with 了
// (学英语三年了), or with 已经 before the span (学英语已经三年了, 住在日本已经五年了, never 住在日本五年了),
// もう before the span being that 已经; asked with 何年 it counts the years (几年了), where 春になる
// still says the time comes.
TEST_F(Conversation, ASpanSinceAnActionTakesLe) {
  const Row rows[] = {
      {"英語を勉強して三年になります。", "学英语三年了。 | 学英语已经三年了。"},
      {"日本に来て半年になりました。", "来日本半年了。 | 来日本已经半年了。"},
      {"結婚して五年になります。", "结婚五年了。 | 结婚已经五年了。"},
      {"東京に住んで何年になりますか。", "住在东京几年了？ | 在东京住了几年了？"},
      {"働いて十か月になります。", "工作十个月了。 | 工作已经十个月了。"},
      {"日本に住んで五年になります。", "住在日本已经五年了。 | 在日本住了五年了。"},
      {"ここに来て二週間になりました。", "来这里已经两个星期了。 | 来这里两个星期了。"},
      {"日本に来てもう三年になります。", "来日本已经三年了。"},
      {"夏になりました。", "夏天到了。 | 到夏天了。"},
  };
  ExpectEach(rows);
}

// といい closed by ね, な or けど wishes: 希望 opens the sentence (希望雨停); with よ or alone it advises,
// 最好 before the whole predicate (最好坐出租车去).
TEST_F(Conversation, ToIiWishesOrAdvises) {
  const Row rows[] = {
      {"雨が止むといいですね。", "希望雨停。"},
      {"彼が早く来るといいな。", "希望他早点来。"},
      {"みんなが来るといいけど。", "希望大家都来。"},
      {"駅員に聞くといいですよ。", "最好问车站工作人员。 | 最好问站务员。"},
      {"早く寝るといいです。", "最好早点睡觉。 | 最好早点睡。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// 前は opening a clause told in the past is a time gone (以前是老师, 以前在大阪住过, with the 过 of
// long ago); told in the present it is the place in front (前面是车站).
TEST_F(Conversation, MaeWaOfAPastClauseIsATimeGone) {
  const Row rows[] = {
      {"前は先生でした。", "以前是老师。"},
      {"前は大阪に住んでいました。", "以前在大阪住过。 | 以前住在大阪。"},
      {"前は駅です。", "前面是车站。"},
  };
  ExpectEach(rows);
}

// A season reached before と tells whenever it comes: 一到 before it, 就 before what it brings
// (一到夏天，就非常热).
TEST_F(Conversation, ASeasonReachedWithToSaysYiDaoBeforeIt) {
  const Row rows[] = {
      {"夏になると、とても暑いです。", "一到夏天，就非常热。 | 一到夏天就非常热。"},
      {"秋になると、紅葉がきれいです。", "一到秋天，红叶就很漂亮。"},
  };
  ExpectEach(rows);
}

// A pet kept is had (养了一只狗), and birds are counted with 只 too.
TEST_F(Conversation, PetsKept) {
  const Row rows[] = {
      {"犬を一匹飼っています。", "养了一只狗。 | 我养了一只狗。"},
      {"犬を飼っていません。", "没养狗。 | 我没养狗。"},
      {"鳥を三羽飼っています。", "养了三只鸟。 | 我养了三只鸟。"},
  };
  ExpectEach(rows);
}

// An action made a noun before が and 趣味 or 夢 with the copula: the pastime or dream is named first,
// the action after 是 (爱好是看书); the topic order of 私の趣味は…です needs no change.
TEST_F(Conversation, APastimeIsNamedBeforeTheAction) {
  const Row rows[] = {
      {"本を読むのが趣味です。", "爱好是看书。 | 我的爱好是看书。"},
      {"先生になるのが夢です。", "梦想是当老师。 | 梦想是成为老师。 | 我的梦想是当老师。"},
      {"私の趣味は釣りです。", "我的爱好是钓鱼。"},
      {"音楽を聞くのが好きです。", "喜欢听音乐。 | 我喜欢听音乐。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// An action named with は before する is set against another and is still done, left undone or
// asked about: する says the noun's verb with its tense and negation (但是打扫, 不打扫, 洗衣服了吗).
TEST_F(Conversation, AnActionNamedWithWaBeforeSuruIsStillTheAction) {
  const Row rows[] = {
      {"掃除はしますが、洗濯はしません。", "打扫，但是不洗衣服。"},
      {"夫は掃除はしません。", "丈夫不打扫。"},
      {"洗濯はしましたか。", "洗衣服了吗？ | 洗了衣服吗？"},
  };
  ExpectEach(rows);
}

// A good smell is a quality of what smells (很香), not a smell that does something.
TEST_F(Conversation, AGoodSmellIsFragrant) {
  const Row rows[] = {
      {"このお茶はいい匂いがします。", "这个茶很香。 | 这茶很香。"},
      {"このパンはいい香りがしますね。", "这个面包很香。 | 这个面包很香啊。 | 这面包真香。"},
  };
  ExpectEach(rows);
}

// A sound, a smell or a taste with がする is there (有), or none (没有); from a place named with から
// it reaches one (传来). A clause before 気がする is what one feels (觉得), a topic other than the
// speaker inside it.
TEST_F(Conversation, ThingsSensedOrFeltWithGaSuru) {
  const Row rows[] = {
      {"このスープは変な味がする。", "这个汤有奇怪的味道。"},
      {"レモンの味がする。", "有柠檬的味道。"},
      {"この部屋は変なにおいがします。", "这个房间有奇怪的气味。"},
      {"隣の部屋から変な音がします。", "从隔壁房间传来奇怪的声音。"},
      {"外から子供の声がした。", "从外面传来孩子的声音。 | 从外面传来了孩子的声音。"},
      {"このスープは味がしません。", "这个汤没有味道。"},
      {"明日は雨が降るような気がする。", "觉得明天下雨。 | 觉得明天会下雨。"},
      {"彼はもう来ない気がする。", "觉得他不再来了。 | 觉得他不会再来了。"},
      {"私は彼が正しい気がします。", "我觉得他正确。 | 我觉得他是对的。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// 也 of a noun's も stands before the predicate's place, manner and adverbs (我也在车站等, 我也经常去,
// 我也想去中国), after a time said after the subject, which takes no comma then (我以前也在东京住过);
// the 也 of a concession stays after its clause (吃了药也不见好).
TEST_F(Conversation, YeOfMoStandsBeforeThePredicatesAdverbials) {
  const Row rows[] = {
      {"私も昔、東京に住んでいました。", "我以前也在东京住过。"},
      {"私も駅で待ちます。", "我也在车站等。"},
      {"私もよく行きます。", "我也经常去。 | 我也常去。"},
      {"私も中国に行きたいです。", "我也想去中国。"},
      {"私も行きません。", "我也不去。"},
      {"薬を飲んでも、よくなりません。", "吃了药也不见好。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// What is in fashion, can be done or seen, asked with 何, is the object after the verb (流行什么,
// 会说什么, 看得见什么), as a thing named would be; 誰 stays the subject (谁会说汉语). A time after
// the opening topic takes no comma (在日本现在流行什么).
TEST_F(Conversation, WhatIsInFashionOrCanBeDoneFollowsTheVerb) {
  const Row rows[] = {
      {"最近、何が流行っていますか。", "最近流行什么？"},
      {"日本では今、何が流行っていますか。",
       "在日本现在流行什么？ | 日本现在流行什么？ | 现在日本流行什么？ | 现在在日本流行什么？"},
      {"何が話せますか。", "会说什么？"},
      {"ここから何が見えますか。", "从这里看得见什么？ | 从这里能看见什么？"},
      {"誰が中国語を話せますか。", "谁会说汉语？"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Not as … as, with the quality's own が phrase (背が高い): that phrase comes first and 没有…那么 right
// before the quality (妹妹个子没有我那么高); with none, 没有…那么 follows the topic (今天没有昨天那么冷).
TEST_F(Conversation, NotAsTallAsSaysTheOwnSubjectFirst) {
  const Row rows[] = {
      {"妹は私ほど背が高くありません。", "妹妹个子没有我那么高。 | 妹妹个子没有我高。 | 妹妹没有我那么高。"},
      {"弟は父ほど背が高くないです。", "弟弟个子没有爸爸那么高。 | 弟弟个子没有父亲那么高。 | 弟弟没有父亲那么高。"},
      {"今日は昨日ほど寒くないです。", "今天没有昨天那么冷。 | 今天没有昨天冷。"},
  };
  ExpectEach(rows);
}

// 上手に or 下手に before a verb says how well it is done, after the verb with 得 (说得很好, 唱得不好),
// a degree word before it in the complement (说得更好), never 擅长地 before the verb; a potential verb
// leaves its 会 to the complement.
TEST_F(Conversation, HowWellAThingIsDoneFollowsTheVerb) {
  const Row rows[] = {
      {"彼は日本語を上手に話します。", "他日语说得很好。"},
      {"もっと上手に話したいです。", "想说得更好。 | 我想说得更好。"},
      {"中国語が上手に話せます。", "汉语说得很好。 | 我汉语说得很好。"},
      {"父は字を上手に書きます。", "父亲字写得很好。 | 我父亲字写得很好。"},
      {"彼女は歌を下手に歌いました。", "她唱歌唱得不好。 | 她歌唱得不好。 | 她唱得不好。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// A question word with か that no verb of knowing takes is someone, somewhere or some day: 有人 who
// acts, 派人/找人 when someone is asked for, 哪里 as a place, 总有一天 of a time to come. 何も and
// 何か belong to the predicate right after them, not to the sentence's last one.
TEST_F(Conversation, IndefinitesAreSomeoneSomewhereSomeday) {
  const Row rows[] = {
      {"誰か来てください。", "请派人来。 | 请来个人。"},
      {"誰かいますか。", "有人在吗？ | 有人吗？"},
      {"誰かが来ました。", "有人来了。"},
      {"誰か手伝ってくれませんか。", "有人能帮我吗？ | 有人能帮帮我吗？"},
      {"いつか京都に行きたいです。", "总有一天想去京都。 | 我想有一天去京都。"},
      {"どこかで休みましょう。", "在哪里休息吧。 | 找个地方休息吧。"},
      {"トイレがどこか教えてください。", "请告诉我厕所在哪里。"},
      {"誰が来るか分かりません。", "不知道谁来。"},
      {"朝から何も食べていないので、何か食べたいです。",
       "因为从早上开始什么都没吃，想吃点什么。 | 从早上开始什么都没吃，想吃点什么。 | 因为从早上开始什么都没吃，想吃点东西。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Of two, the one that is so (近いほうの) is 那 and the noun's measure word after the quality's 的;
// a way of doing that one is taught is 怎么 and its verb, as one that one knows; the way of going to a
// place follows the going there (去博物馆怎么走).
TEST_F(Conversation, TheOneThatIsSoAndTheWayOfDoing) {
  const Row rows[] = {
      {"安いほうのかばんを買いました。", "买了便宜的那个包。 | 我买了便宜的那个包。"},
      {"駅に近いほうのホテルに泊まりたいです。", "想住在离车站近的那家酒店。 | 想住离车站近的那家酒店。 | 我想住离车站近的那家酒店。"},
      {"切符の買い方を教えてください。", "请告诉我怎么买票。 | 请教我怎么买票。"},
      {"切符の買い方が分かりません。", "不知道怎么买票。 | 我不知道怎么买票。"},
      {"博物館への行き方を教えてください。", "请告诉我去博物馆怎么走。"},
      {"このホテルまでの行き方を教えてください。", "请告诉我去这家酒店怎么走。 | 请告诉我怎么去这家酒店。"},
      {"空港への行き方が分かりません。", "不知道去机场怎么走。 | 我不知道去机场怎么走。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// A country before の names the kind of the thing after it, with no 的 (韩国电视剧), while a time of
// the country keeps it; a town or a country before a quality of a thing there leaves the one 的 to
// the quality (东京有名的餐厅), and a one-character quality joined to its noun keeps the place's.
TEST_F(Conversation, APlaceBeforeWhatIsThere) {
  const Row rows[] = {
      {"韓国のドラマをよく見ます。", "经常看韩国电视剧。 | 我经常看韩国电视剧。"},
      {"フランスのワインが好きです。", "喜欢法国葡萄酒。 | 我喜欢法国葡萄酒。"},
      {"日本の夏は暑いです。", "日本的夏天很热。"},
      {"東京の有名なレストランはどこですか。", "东京有名的餐厅在哪里？"},
      {"この町の新しい公園はどこですか。", "这个城市的新公园在哪里？"},
  };
  ExpectEach(rows);
}

// 上手 or 下手 said of a language is how good it is, the language its subject (汉语还不好); of an
// action made a noun it stays 擅长 (the table above).
TEST_F(Conversation, HowGoodALanguageIs) {
  const Row rows[] = {
      {"英語はまだ下手です。", "英语还不好。 | 我的英语还不好。"},
      {"日本語が上手ですね。", "日语很好啊。 | 你日语很好啊。"},
  };
  ExpectEach(rows);
}

// 上手 or 下手 said of a thing done (料理, 歌, ピアノ) says whether one does it well: 很会 or 不太会 before
// the act as a verb (很会做菜, 不太会唱歌), a degree word before 上手 said by 很; 得意 and 苦手 keep 擅长
// and 不擅长 before the act.
TEST_F(Conversation, GoodAtAThingDone) {
  const Row rows[] = {
      {"妻は料理がとても上手です。", "妻子很会做菜。 | 我妻子很会做菜。"},
      {"母は料理が上手だ。", "母亲很会做菜。 | 妈妈很会做菜。 | 我妈妈很会做菜。"},
      {"彼は歌が下手です。", "他不太会唱歌。"},
      {"彼女はピアノが上手ですね。", "她很会弹钢琴啊。 | 她很会弹钢琴。"},
      {"父は運転が上手です。", "父亲很会开车。 | 爸爸很会开车。 | 我爸爸很会开车。"},
      {"私は絵が得意です。", "我擅长画画。"},
      {"兄はダンスが苦手です。", "哥哥不擅长跳舞。 | 我哥哥不擅长跳舞。"},
  };
  ExpectEach(rows);
}

// できる of a thing done whose Chinese is a thing, not the act (料理: 菜), is a skill: 会 before the act
// (会做菜, 不会做菜, never 能菜); a language known keeps 会 alone, a service one may use keeps 能.
TEST_F(Conversation, AThingDoneOneCanIsASkill) {
  const Row rows[] = {
      {"料理ができますか。", "会做菜吗？ | 你会做菜吗？"},
      {"母は料理ができません。", "母亲不会做菜。 | 妈妈不会做菜。 | 我妈妈不会做菜。"},
      {"ピアノはできますか。", "会弹钢琴吗？ | 你会弹钢琴吗？"},
      {"日本語ができますか。", "会日语吗？ | 你会日语吗？"},
      {"予約ができますか。", "能预订吗？ | 可以预订吗？"},
  };
  ExpectEach(rows);
}

// A hobby told by the thing done is the act (拍照, 做菜), never the thing (照片, 菜); one already an act
// stays (钓鱼, 读书).
TEST_F(Conversation, AHobbyIsTheActDone) {
  const Row rows[] = {
      {"私の趣味は写真です。", "我的爱好是拍照。 | 我的爱好是摄影。"},
      {"趣味は料理です。", "爱好是做菜。 | 我的爱好是做菜。"},
      {"父の趣味は釣りです。", "父亲的爱好是钓鱼。 | 爸爸的爱好是钓鱼。 | 我父亲的爱好是钓鱼。"},
      {"写真が上手ですね。", "很会拍照啊。 | 你很会拍照啊。 | 很会拍照。"},
      {"この写真はきれいですね。", "这张照片很漂亮啊。 | 这张照片真漂亮。"},
  };
  ExpectEach(rows);
}

// A quality told with 大変 after it at the end is one hard to bear: 太…了, its own 很 given way; 大変 of
// its own keeps 辛苦.
TEST_F(Conversation, AQualityHardToBear) {
  const Row rows[] = {
      {"暑くて大変です。", "太热了。 | 热得受不了。"},
      {"荷物が多くて大変です。", "行李太多了。"},
      {"道が狭くて大変でした。", "路太窄了。"},
      {"暑くて大変ですね。", "太热了。 | 太热了啊。"},
      {"仕事が大変です。", "工作很辛苦。"},
  };
  ExpectEach(rows);
}

// どちら chosen as the subject or object is which of them (哪个); as what a place is it stays 哪边.
TEST_F(Conversation, WhichOfThemOrWhere) {
  const Row rows[] = {
      {"夏と冬ではどちらが好きですか。", "夏天和冬天喜欢哪个？ | 夏天和冬天你喜欢哪个？"},
      {"どちらが安いですか。", "哪个便宜？"},
      {"どちらを買いますか。", "买哪个？ | 你买哪个？"},
      {"駅はどちらですか。", "车站在哪边？ | 车站在哪里？"},
  };
  ExpectEach(rows);
}

// An act past before もの said as a thing describes it with no 了 (母亲做的东西, never 做了的东西).
TEST_F(Conversation, AThingDoneIsDescribedWithoutLe) {
  const Row rows[] = {
      {"この料理は母が作ったものより少し甘いです。", "这个菜比母亲做的东西甜一点。 | 这个菜比妈妈做的甜一点。"},
      {"昨日買ったものを見せてください。", "请给我看昨天买的东西。"},
  };
  ExpectEach(rows);
}

// やる said of a shop, a restaurant or an inn is running it (开店); of anything else it is doing (做).
TEST_F(Conversation, ShopOneRuns) {
  const Row rows[] = {
      {"父はレストランをやっています。", "父亲开餐厅。 | 我父亲开餐厅。 | 爸爸开餐厅。"},
      {"兄は京都で喫茶店をやっている。", "哥哥在京都开咖啡馆。 | 我哥哥在京都开咖啡馆。"},
      {"今は自分の店をやっています。", "现在开自己的店。 | 我现在开自己的店。"},
      {"仕事をやった。", "做了工作。 | 工作做了。"},
      {"もう一度やってください。", "请再做一次。"},
  };
  ExpectEach(rows);
}

// 生まれ as the topic before a place says where one was born: 出生在, never 是出生的.
TEST_F(Conversation, WhereOneWasBorn) {
  const Row rows[] = {
      {"生まれは大阪です。", "出生在大阪。 | 我出生在大阪。"},
      {"私は生まれは東京です。", "我出生在东京。"},
      {"生まれは北海道ですか。", "出生在北海道吗？ | 你出生在北海道吗？"},
      {"生まれはどこですか。", "出生在哪里？ | 你出生在哪里？"},
  };
  ExpectEach(rows);
}

// (お)仕事は何ですか or 何をしていますか asks what one does for a living (你做什么工作); a time asked of
// the work, or what one is doing today, keeps its own words.
TEST_F(Conversation, WhatOneDoesForALiving) {
  const Row rows[] = {
      {"お仕事は何ですか。", "你做什么工作？ | 您做什么工作？"},
      {"仕事は何をしているの？", "你做什么工作？"},
      {"ご職業は何ですか。", "你做什么工作？ | 您做什么工作？"},
      {"仕事は何時に終わりますか。", "工作几点结束？"},
      {"今日は何をしていますか。", "今天在做什么？ | 今天做什么？"},
  };
  ExpectEach(rows);
}

// A work or a thing asked about by its kind (どんな, 何の) is one's way, not what one is in the middle
// of: する says 做 before it with no 在 (做什么样的工作, 做什么工作, 看什么书), and 何の is 什么 with no 的;
// a role one works in (として) is one's work too, and a place on it says 在 once.
TEST_F(Conversation, AJobAskedByItsKindOrARoleWorkedIn) {
  const Row rows[] = {
      {"どんな仕事をしていますか。", "做什么样的工作？ | 你做什么样的工作？ | 你做什么工作？"},
      {"何の仕事をしていますか。", "做什么工作？ | 你做什么工作？"},
      {"どんな本を読んでいますか。", "看什么样的书？ | 读什么样的书？ | 你看什么样的书？"},
      {"何の本ですか。", "是什么书？ | 什么书？"},
      {"今何をしていますか。", "现在在做什么？"},
      {"兄は病院で医者として働いています。", "哥哥在医院作为医生工作。 | 哥哥作为医生在医院工作。 | 哥哥在医院当医生。"},
      {"私は通訳として働いています。", "我作为翻译工作。 | 我当翻译。"},
  };
  ExpectEach(rows);
}

// やすい and にくい say how easy a thing is to do: 好 or 不好 before the verb; a verb whose 好 would
// make a word of quality (好吃, 好看) says 容易 or 不容易.
TEST_F(Conversation, HowEasyAThingIsToDo) {
  const Row rows[] = {
      {"この辞書は使いやすいですか。", "这本词典好用吗？"},
      {"この道は歩きにくいです。", "这条路不好走。 | 这条路很不好走。"},
      {"この薬は飲みにくいです。", "这个药不容易吃。 | 这种药不容易吃。"},
      {"この本は読みやすいです。", "这本书容易看。 | 这本书很容易看。"},
  };
  ExpectEach(rows);
}

// A place named with で before ある or いる is where there is a thing, before 有 without 在; the
// counted topic of ある or いる is counted before it (有两个孩子), another verb's stays first.
TEST_F(Conversation, WhatThereIsAndHowMany) {
  const Row rows[] = {
      {"この辺でコンビニはありますか。", "这附近有便利店吗？"},
      {"この町で日本人はいますか。", "这个城市有日本人吗？"},
      {"子供は二人います。", "有两个孩子。 | 我有两个孩子。"},
      {"猫は一匹います。", "有一只猫。 | 我有一只猫。"},
      {"切符は二枚買いました。", "票买了两张。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// AとBとどちら asks which of two: liked, 你喜欢A还是B with no 吗; before a quality the two are
// listed and どちら is 哪个. 要 of a plan stands before the company and the place (要跟朋友…).
TEST_F(Conversation, WhichOfTwoAndAPlan) {
  const Row rows[] = {
      {"コーヒーと紅茶とどちらが好きですか。", "你喜欢咖啡还是红茶？"},
      {"バスと電車とどちらが速いですか。", "公共汽车和火车哪个快？ | 公共汽车和电车哪个快？"},
      {"犬と猫とどっちが好き？", "你喜欢狗还是猫？"},
      {"どっちがいい？", "哪个好？"},
      // The second may have its own の phrase, or では in place of its と.
      {"このバスと次のバスとどちらが早く着きますか。", "这辆公共汽车和下一辆公共汽车哪个早点到？ | 这辆公共汽车和下一辆哪个先到？"},
      {"日本の夏と中国の夏とどちらが暑いですか。", "日本的夏天和中国的夏天哪个热？"},
      {"東京と大阪ではどちらが大きいですか。", "东京和大阪哪个大？"},
      {"来週、友達と映画を見る予定です。", "下个星期要跟朋友看电影。 | 下周要跟朋友看电影。"},
      {"明日は家でゆっくり休む予定です。", "明天要在家好好休息。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// A count with だけ is all that was done: 只 before the verb and the count after it, as without だけ
// (只买了一个, 只喝了一杯啤酒, 只休息五分钟); 度 before what one does counts the times (次), with the
// place or object of the act between them too.
TEST_F(Conversation, ACountWithDakeIsAllThatWasDone) {
  const Row rows[] = {
      {"一つだけ買いました。", "只买了一个。"},
      {"ビールを一杯だけ飲みました。", "只喝了一杯啤酒。"},
      {"切符を二枚だけ買いました。", "只买了两张票。"},
      {"一人だけ来ました。", "只来了一个人。"},
      {"五分だけ休みましょう。", "只休息五分钟吧。"},
      {"一度だけ行ったことがあります。", "只去过一次。"},
      {"二度食べました。", "吃了两次。"},
      {"一度だけ上海に行ったことがあります。", "只去过一次上海。 | 只去过上海一次。"},
      {"二度京都に行きました。", "去了两次京都。 | 去了京都两次。"},
  };
  ExpectEach(rows);
}

// 一度 or 何度も before an act done counts its times after the verb as a numeral does (见过一次,
// 去了好几次), never before it; a verb said with its object takes 过 and the count between them
// (见过一次面, 换过一次工作, 打过一次电话).
TEST_F(Conversation, TimesAnActWasDoneAfterItsVerb) {
  const Row rows[] = {
      {"一度行ったことがある。", "去过一次。"},
      {"一度食べたことがあります。", "吃过一次。"},
      {"一度京都に行ったことがある。", "去过一次京都。 | 去过京都一次。"},
      {"何度も行きました。", "去了好几次。"},
      {"一度会ったことがある。", "见过一次面。 | 见过一次。"},
      {"一度転職したことがある。", "换过一次工作。"},
      {"一度電話したことがあります。", "打过一次电话。"},
      {"会ったことがない。", "没有见过面。 | 没见过面。"},
      {"転職したことがある。", "换过工作。"},
      {"引っ越ししたことがありますか。", "搬过家吗？"},
  };
  ExpectEach(rows);
}

// A count of times done goes between a verb said with its object and the object, after its 了 or
// 过 (打了两次电话, 吃了两次饭), never 打电话了两次; the person before に and the count is the one met
// or called, not each person given something (见了老师两次, never 老师见了两次).
TEST_F(Conversation, ACountOfTimesOnAVerbWithItsObjectAndAPerson) {
  const Row rows[] = {
      {"昨日友達に二回電話した。", "昨天给朋友打了两次电话。"},
      {"母に三回電話しました。", "给母亲打了三次电话。 | 给妈妈打了三次电话。"},
      {"友達と二回食事をしました。", "跟朋友吃了两次饭。 | 和朋友吃了两次饭。"},
      {"二回電話したことがあります。", "打过两次电话。"},
      {"先生に二回会った。", "见了老师两次。 | 见了两次老师。"},
      {"彼には三回会ったことがあります。", "跟他见过三次。 | 见过他三次。 | 跟他见过三次面。"},
  };
  ExpectEach(rows);
}

// だけ with no particle after it: a thing the verb acts on is its object, with 只 before the verb
// (只喝了水, 只会说日语); a thing the predicate is said of is singled out (只有这张卡不能用).
TEST_F(Conversation, AThingWithDakeAndNoParticle) {
  const Row rows[] = {
      {"水だけ飲みました。", "只喝了水。"},
      {"野菜だけ食べる。", "只吃蔬菜。"},
      {"名前だけ書いてください。", "请只写名字。"},
      {"日本語だけ話せます。", "只会说日语。"},
      {"このカードだけ使えません。", "只有这张卡不能用。"},
      {"現金だけ使えます。", "只有现金能用。 | 只能用现金。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// 同じ before a noun only tells which one: a word of time or frequency before it belongs to the verb,
// before 在 and the place (一直在同一家公司工作, was 在一直同一个公司工作).
TEST_F(Conversation, AWordOfTimeBeforeTheSamePlaceBelongsToTheVerb) {
  const Row rows[] = {
      {"ずっと同じ会社で働いています。", "一直在同一家公司工作。 | 一直在同一个公司工作。"},
      {"毎日同じ店で昼ご飯を食べます。", "每天在同一家店吃午饭。 | 每天在同一个店吃午饭。"},
      {"よく同じ店で買い物をします。", "经常在同一家店买东西。 | 经常在同一个店买东西。"},
      {"毎年同じホテルに泊まります。", "每年住在同一家酒店。 | 每年住在同一个酒店。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// 毕业 takes no object: the school one leaves comes before it (大学毕业, was 毕业大学), and 了 follows
// the whole word (高中毕业了, was 毕了业高中).
TEST_F(Conversation, TheSchoolOneLeavesComesBeforeGraduating) {
  const Row rows[] = {
      {"去年高校を卒業しました。", "去年高中毕业了。"},
      {"姉は三年前に大学を卒業しました。", "姐姐三年前大学毕业了。"},
      {"来年大学を卒業します。", "明年大学毕业。"},
      {"大学を卒業してから、ずっと同じ会社で働いています。", "大学毕业之后，一直在同一个公司工作。 | 大学毕业以后，一直在同一家公司工作。"},
      {"まだ卒業していません。", "还没毕业。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Someone one does a thing with (と, 一緒に) belongs to the doing, never to an adjective that describes
// its object: 跟家人一起 before the verb, the quality kept with its noun (跟朋友一起找了便宜的店).
TEST_F(Conversation, ACompanionBelongsToTheDoingNotToAQuality) {
  const Row rows[] = {
      {"家族と一緒に楽しかったことを話しました。", "跟家人一起聊了开心的事。 | 和家人一起聊了开心的事。"},
      {"友達と一緒に安い店を探しました。", "跟朋友一起找了便宜的店。 | 和朋友一起找了便宜的店。"},
      {"子どもと一緒に大きいケーキを作りました。", "跟孩子一起做了大蛋糕。 | 和孩子一起做了一个大蛋糕。"},
      {"先生と一緒に面白い映画を見ました。", "跟老师一起看了有意思的电影。 | 和老师一起看了有意思的电影。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Three or more joined by と: only the last two take 和, the ones before are set off by 、; two keep
// their 和, and a companion list before 一緒に stays joined.
TEST_F(Conversation, OnlyTheLastOfThreeIsJoinedByHe) {
  const Row rows[] = {
      {"りんごとバナナとみかんを買いました。", "买了苹果、香蕉和橘子。"},
      {"北京と上海と西安に行きました。", "去了北京、上海和西安。"},
      {"ビールとワインと日本酒があります。", "有啤酒、葡萄酒和日本清酒。"},
      {"父と母が来ました。", "父亲和母亲来了。"},
      {"父と母と一緒に来ました。", "跟父亲和母亲一起来了。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// どのくらい before a quality asks how much of it: 有多 before the adjective (有多冷, 有多远), never 多久.
// An amount asked with ぐらい or くらい is asked roughly: 大概 before it, or before the verb that takes
// it (大概需要多少钱？), never 左右 after a question word; a number told keeps its 左右.
TEST_F(Conversation, AmountAskedRoughly) {
  const Row rows[] = {
      {"空港までいくらぐらいかかりますか。", "到机场大概需要多少钱？ | 到机场大概要多少钱？"},
      {"駅から歩いて何分ぐらいかかりますか。", "从车站走大概需要几分钟？ | 从车站走路大概要几分钟？"},
      {"いくらぐらいですか。", "大概多少钱？"},
      {"何人ぐらい来ますか。", "大概几个人来？ | 大概有几个人来？"},
      {"三十分ぐらいかかります。", "需要三十分钟左右。 | 大概需要三十分钟。"},
  };
  ExpectEach(rows);
}

TEST_F(Conversation, HowMuchOfAQualityIsAskedWithYouDuo) {
  const Row rows[] = {
      {"ここの冬はどのくらい寒いですか。", "这里的冬天有多冷？"},
      {"駅までどのくらい遠いですか。", "到车站有多远？"},
      {"その山はどれくらい高いですか。", "那座山有多高？"},
      {"この料理はどのくらい辛いですか。", "这个菜有多辣？ | 这道菜有多辣？"},
      {"駅までどのくらいかかりますか。", "到车站需要多久？ | 到车站要多长时间？"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Older or younger is 大 or 小, the years after it and no 很 (哥哥比我大三岁, 弟弟小五岁); a count before
// any quality says how much more (这个手表晚五分钟). Said of a person, 年上 is 年长.
TEST_F(Conversation, HowMuchOlderOrYounger) {
  const Row rows[] = {
      {"兄は私より三歳年上です。", "哥哥比我大三岁。"},
      {"私は妻より五歳年上です。", "我比妻子大五岁。 | 我比我妻子大五岁。"},
      {"彼は私より年上です。", "他比我大。"},
      {"姉は三歳年上です。", "姐姐大三岁。"},
      {"弟は五歳年下です。", "弟弟小五岁。"},
      {"この時計は五分遅いです。", "这个手表晚五分钟。 | 这块表慢五分钟。"},
      {"年上の友達が多いです。", "年长的朋友很多。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// たくさん before a noun done with する whose Chinese is a verb and a thing says how much of the thing:
// 很多 before the object (买了很多东西, was 很多买了东西).
TEST_F(Conversation, ManyOfWhatIsDone) {
  const Row rows[] = {
      {"たくさん買い物をしました。", "买了很多东西。"},
      {"たくさん料理を作りました。", "做了很多菜。"},
      {"たくさん写真を撮りました。", "拍了很多照片。"},
      {"たくさん食べました。", "吃了很多。"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Asked why one did a thing to a thing or at a place, the act is asked of with no 了 between the verb
// and them (为什么来中国？); a verb with nothing after it keeps the 了 of the past (为什么迟到了？).
TEST_F(Conversation, AskedWhyOfAPastAct) {
  const Row rows[] = {
      {"どうして中国に来たんですか。", "为什么来中国？ | 你为什么来中国？"},
      {"なぜこの店を選んだんですか。", "为什么选这家店？ | 你为什么选这家店？"},
      {"どうして日本語を勉強したんですか。", "为什么学日语？ | 你为什么学日语？"},
      {"どうして遅れたんですか。", "为什么迟到了？ | 你为什么迟到了？"},
  };
  ExpectEach(rows);
}

// A kindness shown with てくれる is how one was toward the speaker: 对我 before the quality, with 很 or
// the degree word said (对我非常亲切), never a thing made so (亲切一点给我).
TEST_F(Conversation, AKindnessShownToTheSpeaker) {
  const Row rows[] = {
      {"ホテルの人が親切にしてくれた。", "酒店的人对我很亲切。 | 酒店的人对我很热情。"},
      {"お店の人がとても親切にしてくれました。", "店员对我非常亲切。 | 店里的人对我非常亲切。 | 店员对我很亲切。"},
      {"彼はいつも優しくしてくれます。", "他总是对我很温柔。 | 他一直对我很好。 | 他总是对我很好。"},
  };
  ExpectEach(rows);
}

}  // namespace

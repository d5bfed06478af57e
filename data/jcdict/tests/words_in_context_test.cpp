// Words of the demo dictionary in sentences of their own, through the analyser, our parser and the
// whole transfer: the formal time words of notices, family names that must not fall apart into
// common words, compounds of tickets and their refunds, and verbs whose Chinese depends on their
// object. Each row's Chinese is what a speaker says (written by hand, not taken from the engine);
// a row may accept more than one wording, separated by " | ".
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class WordsInContext : public karavel::morvandel::testing::SentenceTable {};

// Time words of notices and letters: a day named from today or from the day spoken of.
TEST_F(WordsInContext, FormalTimeWords) {
  const Row rows[] = {
      {"本日は休業します。", "今天停业。"},
      {"本日中に発送します。", "今天之内发货。 | 今天之内发送。"},
      {"翌月に返金します。", "第二个月退款。"},
      {"翌年に卒業しました。", "第二年毕业了。 | 第二年毕了业。"},
      {"明朝七時に出発します。", "明天早上七点出发。"},
      {"先日は失礼しました。", "前几天打扰了。 | 前几天失礼了。"},
      {"当日券はありますか。", "有当日票吗？ | 有当天的票吗？"},
  };
  ExpectEach(rows);
}

// A family name before さん or 様, or as the subject, stays a name: never 里面山 for 中山.
TEST_F(WordsInContext, FamilyNamesStayNames) {
  const Row rows[] = {
      {"中山さんは来ますか。", "中山先生来吗？"},
      {"森田さんに会いました。", "见了森田先生。"},
      {"長谷川様はいらっしゃいますか。", "长谷川先生在吗？"},
      {"山本さんの電話番号を教えてください。", "请告诉我山本先生的电话号码。"},
      {"中島が言いました。", "中岛说了。"},
      {"上田さんは医者です。", "上田先生是医生。"},
  };
  ExpectEach(rows);
}

// Kinds of ticket are a noun and 券 (票); a refund and its kin are nouns of their own.
TEST_F(WordsInContext, TicketsAndRefunds) {
  const Row rows[] = {
      {"往復券を買いたいです。", "想买往返票。"},
      {"片道券を二枚ください。", "请给我两张单程票。"},
      {"乗車券はどこで買えますか。", "能在哪里买车票？ | 在哪里能买车票？"},
      {"払い戻しはできますか。", "能退款吗？"},
      {"払戻しはどこでできますか。", "在哪里能退款？ | 哪里能退款？"},
      {"乗り越しの精算はどこですか。", "坐过站的结算在哪里？"},
  };
  ExpectEach(rows);
}

// かける, さす and their kin say what is done with the thing: glasses are worn, a door locked,
// soy sauce added, an umbrella held up; a set phrase of a noun and the verb is one verb. A town or
// a sight one shows someone is shown around (带…参观); the way to a place is led (带路). A picture, a
// map or a figure is drawn (画), a letter written; a plan is drawn up (制定) and time off asked for (请假).
TEST_F(WordsInContext, VerbsChosenByTheirObject) {
  const Row rows[] = {
      {"眼鏡をかけています。", "戴着眼镜。"},
      {"サングラスをかけた人が来ました。", "戴墨镜的人来了。"},
      {"マスクをかけてください。", "请戴口罩。"},
      {"醤油をかけて食べます。", "加酱油吃。"},
      {"コートをかけてください。", "请挂大衣。 | 请把大衣挂起来。"},
      {"鍵をかけてください。", "请锁门。"},
      {"電話をかけました。", "打了电话。"},
      {"迷惑をかけてすみません。", "添麻烦了，对不起。 | 添麻烦对不起。 | 对不起，添麻烦了。 | 对不起，给您添麻烦了。"},
      {"ご迷惑をおかけしました。", "添麻烦了。"},
      {"傘をさしました。", "撑了伞。"},
      {"帽子をかぶってください。", "请戴帽子。"},
      {"シャワーを浴びたいです。", "想冲澡。"},
      {"お風呂に入りました。", "洗澡了。"},
      {"辞書を引いてください。", "请查词典。"},
      {"テレビを切ってください。", "请关掉电视。 | 请关电视。"},
      {"紙を切ってください。", "请切纸。"},
      {"浴場は十時に閉まります。", "浴场十点关门。"},
      {"友達に東京を案内しました。", "带朋友参观了东京。 | 我带朋友参观了东京。"},
      {"母に町を案内したいです。", "想带妈妈参观城市。 | 想带母亲参观城市。 | 我想带妈妈参观城市。"},
      {"駅まで案内します。", "带路到车站。 | 带你去车站。"},
      {"地図を書いてください。", "请画地图。 | 请画一张地图。"},
      {"猫の絵を書きました。", "画了猫的画。 | 画了一张猫的画。 | 画了猫。"},
      {"ホワイトボードに図を書きました。", "在白板上画了图。"},
      {"手紙を書きました。", "写了信。"},
      {"旅行の計画を立てました。", "制定了旅行的计划。 | 做了旅行的计划。 | 制定了旅行计划。"},
      {"明日は休みを取ります。", "明天请假。"},
  };
  ExpectEach(rows);
}

// Words of notices, menus and everyday talk that the dictionary lacked, and a set phrase said with
// its particle dropped, as casual speech does.
TEST_F(WordsInContext, NoticeAndEverydayWords) {
  const Row rows[] = {
      {"段差があります。", "有台阶。"},
      {"足元にご注意ください。", "请注意脚下。"},
      {"ゴミを捨てないでください。", "请不要扔垃圾。 | 请别扔垃圾。"},
      {"道路工事があります。", "有道路施工。"},
      {"ランチは十一時から二時までです。", "午餐从十一点到两点。"},
      {"猫を二匹飼っています。", "养着两只猫。 | 养了两只猫。"},
      {"お腹すいた。", "饿了。"},
      {"お腹がすいた。", "饿了。"},
  };
  ExpectEach(rows);
}

// 出る, 出す and 聞く say what happens to what they are said of: water or tears come out, a fever is
// run, a meeting is attended, a way or a person is asked; music is still heard.
TEST_F(WordsInContext, SensesChosenByWhatTheVerbIsSaidOf) {
  const Row rows[] = {
      {"水が出ません。", "不出水。"},
      {"涙が出ました。", "流眼泪了。"},
      {"娘が熱を出しました。", "女儿发烧了。"},
      {"明日の会議に出ます。", "参加明天的会议。 | 明天参加会议。"},
      {"弟は試合に出ました。", "弟弟参加了比赛。"},
      {"駅員に道を聞きました。", "问了车站工作人员路。 | 向车站工作人员问了路。"},
      {"先生に聞いてください。", "请问老师。"},
      {"音楽を聞きます。", "听音乐。"},
      {"家を出ました。", "出门了。 | 离开了家。 | 出了家门。"},
  };
  ExpectEach(rows);
}

// おいしい and うまい of a drink are 好喝, said of it or before it; of food they stay 好吃.
TEST_F(WordsInContext, TastyDrinksAndFood) {
  const Row rows[] = {
      {"この紅茶はおいしいです。", "这个红茶很好喝。"},
      {"冷たいビールはうまい。", "冰啤酒很好喝。 | 凉啤酒很好喝。 | 凉的啤酒很好喝。"},
      {"おいしいコーヒーを飲みました。", "喝了好喝的咖啡。"},
      {"このラーメンはおいしいです。", "这个拉面很好吃。"},
      {"おいしい料理を食べました。", "吃了好吃的菜。"},
  };
  ExpectEach(rows);
}

// A notice's noun that says what state a thing is in takes no 是 in Chinese; the business that
// speaks is 本; words kept whole (以外, set phrases of a noun and its verb, also with the particle dropped).
TEST_F(WordsInContext, NoticeStatesAndSetPhrases) {
  const Row rows[] = {
      {"ロビーは禁煙です。", "大厅禁烟。"},
      {"駐車料金は別料金です。", "停车费另外收费。"},
      {"送料は後払いです。", "运费后付。"},
      {"この値段は税込みです。", "这个价格含税。"},
      {"明日の試合は中止です。", "明天的比赛取消。"},
      {"エスカレーターは点検中です。", "自动扶梯正在检修。"},
      {"明日は休みです。", "明天休息。"},
      {"今日は休みではありません。", "今天不休息。"},
      {"当店は十時に閉まります。", "本店十点关门。"},
      {"当ホテルのレストランは二階です。", "本酒店的餐厅在二楼。 | 本酒店的餐厅是二楼。"},
      {"日曜日以外は営業しています。", "星期天以外营业。 | 除了星期天以外都营业。"},
      {"展示品に手を触れないでください。", "请别触摸展品。 | 请不要触摸展品。"},
      {"みんなで写真撮ろう。", "大家一起拍照吧。 | 大家拍照吧。"},
      {"もうお腹いっぱい。", "已经吃饱了。"},
      {"楽しい旅行でした。", "是开心的旅行。 | 是很开心的旅行。"},
      {"毎週日曜日に来ます。", "每周星期天来。"},
  };
  ExpectEach(rows);
}

// よく says how well before a verb of knowing and a recovery before なる; elsewhere how often.
TEST_F(WordsInContext, YokuSaysHowWellOrHowOften) {
  const Row rows[] = {
      {"地図がよくわかりません。", "不太明白地图。 | 地图不太明白。 | 不太懂地图。"},
      {"その人はよく知りません。", "那个人不太知道。 | 不太知道那个人。 | 不太认识那个人。"},
      {"説明がよくわかりました。", "很明白说明了。 | 说明很明白了。 | 很明白了说明。"},
      {"風邪がよくなりました。", "感冒好转了。 | 感冒好了。"},
      {"よくこの店に来ます。", "经常来这家店。"},
      {"父はよく駅に行きます。", "父亲经常去车站。"},
  };
  ExpectEach(rows);
}

// A day named by what it is or by the day before it is one word (休息日, 下雨天, 第二天, 那天); 日
// after a clause is 日子, and the words that begin with 日 stay whole.
TEST_F(WordsInContext, DaysNamedByWhatTheyAre) {
  const Row rows[] = {
      {"休みの日に映画を見ます。", "休息日看电影。"},
      {"雨の日は寒いです。", "下雨天很冷。"},
      {"次の日に東京へ行きました。", "第二天去了东京。"},
      {"前の日に予約しました。", "前一天预订了。"},
      {"その日は休みです。", "那天是休息。 | 那天休息。"},
      {"静かな日が好きです。", "喜欢安静的日子。"},
      {"四日に来ます。", "四号来。"},
      {"日常会話を習います。", "学日常对话。"},
  };
  ExpectEach(rows);
}

// Set phrases of the body and of promises: 背が高い is 个子高 (a mountain is 高, a price 贵),
// 約束する 约好, 無理をする 勉强 and a bare 無理 不行.
TEST_F(WordsInContext, TallPromisesAndOverdoing) {
  const Row rows[] = {
      {"弟は背が高いです。", "弟弟个子很高。"},
      {"背が高い人が来ました。", "个子高的人来了。"},
      {"あの山は高いです。", "那座山很高。"},
      {"この時計は高いです。", "这块表很贵。 | 这个手表很贵。 | 这个表很贵。"},
      {"もう約束しました。", "已经约好了。"},
      {"無理をしないでください。", "请别勉强。 | 请不要勉强。"},
      {"明日は無理です。", "明天不行。"},
  };
  ExpectEach(rows);
}

// Minutes with about after them are still how long (等二十分钟左右); 見る asked of someone is a look
// (看一下); reading a book or a paper is 看.
TEST_F(WordsInContext, SpansLooksAndReading) {
  const Row rows[] = {
      {"二十分ぐらい歩きました。", "走了二十分钟左右。"},
      {"十分ほど待ってください。", "请等十分钟左右。"},
      {"五分くらい休みましょう。", "休息五分钟左右吧。"},
      {"十分待ちました。", "等了十分钟。"},
      {"見てください。", "请看一下。"},
      {"この地図を見てもらえますか。", "能帮我看一下这张地图吗？"},
      {"テレビを見ました。", "看了电视。"},
      {"雑誌を読みます。", "看杂志。"},
  };
  ExpectEach(rows);
}

// The way of doing a thing is one word (用法, 读法, 做法); a particle before の gives the phrase its
// own 的, never a second one (来自大阪的客人, not 来自大阪的的); へ + の leads to a place (去车站的路)
// or goes to a person (给朋友的礼物).
TEST_F(WordsInContext, WaysOfDoingAndParticlesBeforeNo) {
  const Row rows[] = {
      {"使い方を教えてください。", "请告诉我用法。 | 请告诉我怎么用。"},
      {"カメラの使い方がわかりません。", "不知道怎么用相机。 | 不明白相机的用法。"},
      {"この字の読み方を教えてください。", "请告诉我这个字的读法。"},
      {"料理の作り方を習いました。", "学了菜的做法。"},
      {"大阪からの客が来ました。", "来自大阪的客人来了。 | 从大阪来的客人来了。"},
      {"駅への道を教えてください。", "请告诉我去车站的路。"},
      {"友達へのお土産を買いました。", "买了给朋友的礼物。 | 给朋友买了礼物。"},
  };
  ExpectEach(rows);
}

// Words of notices: an action's noun with 後 says once it is done, those who are not staff, valuables,
// a business that opens.
TEST_F(WordsInContext, NoticeTimesAndPeople) {
  const Row rows[] = {
      {"到着後、電話してください。", "到达后请给我打电话。 | 到达后，请给我打电话。 | 请到达后给我打电话。"},
      {"開封後は早めに食べてください。", "开封后请早点吃。 | 开封后请尽早吃。"},
      {"関係者以外は入場できません。", "非工作人员不能入场。 | 非工作人员不能进场。"},
      {"貴重品はありますか。", "有贵重物品吗？"},
      {"来月、新しいホテルが開業します。", "下个月新酒店开业。 | 下个月，新酒店开业。 | 下个月新的酒店开业。"},
  };
  ExpectEach(rows);
}

// Adverbs of scope made of 的 and に are said before the verb with no 地: news of the whole country
// (全国会下雪), a rule that holds as a rule (基本上免费); their adjective before a noun is 全国性的.
TEST_F(WordsInContext, AdverbsOfScope) {
  const Row rows[] = {
      {"明日は全国的に雪が降るでしょう。", "明天全国会下雪吧。 | 明天全国会下雪。"},
      {"子供は基本的に無料です。", "孩子基本上免费。 | 儿童基本上免费。"},
      {"全国的な問題です。", "是全国性的问题。"},
  };
  ExpectEach(rows);
}

// Asked for, a thing is given to the speaker: casual ちょうだい is 给我, and a verb of handing over
// asked for with a bare て form hands it to the speaker (借给我).
TEST_F(WordsInContext, AskingToBeGiven) {
  const Row rows[] = {
      {"切符をちょうだい。", "给我票。 | 请给我票。"},
      {"辞書、貸して。", "借给我词典。 | 把词典借给我。"},
      {"傘を貸してね。", "借给我伞。 | 把伞借给我。"},
      // A favour asked keeps its own 帮我.
      {"タクシーを呼んでもらえますか。", "能帮我叫出租车吗？"},
  };
  ExpectEach(rows);
}

// What one needs or does not need is the object of 需要 (不需要袋子), whether it is the topic or the が
// phrase: the thing comes after the verb.
TEST_F(WordsInContext, WhatOneNeedsIsTheObject) {
  const Row rows[] = {
      {"レシートはいりません。", "不需要小票。 | 不要小票。"},
      {"箸はいりますか。", "需要筷子吗？ | 要筷子吗？"},
      {"パスポートが要ります。", "需要护照。"},
  };
  ExpectEach(rows);
}

// Verbs of trouble chosen by who or what they are said of: a person who collapses (晕倒) and a tree
// that falls (倒); 降ります, which is written alike for getting off (下车) and for falling (下), and going
// down a mountain (下山);
// going back to a place (回) and coming back (回来); an incident witnessed (看到) and a film watched
// (看); one gone missing (不见了).
TEST_F(WordsInContext, TroubleVerbsByWhatTheyAreSaidOf) {
  const Row rows[] = {
      {"父が倒れました。", "父亲晕倒了。 | 我父亲晕倒了。"},
      {"木が倒れました。", "树倒了。"},
      {"ここで降ります。", "在这里下车。"},
      {"明日は降るでしょう。", "明天会下吧。"},
      {"雪が降っています。", "在下雪。 | 正在下雪。"},
      {"山を降りました。", "下了山。 | 下山了。"},
      {"ホテルに戻りたいです。", "想回酒店。 | 我想回酒店。"},
      {"部屋に戻りました。", "回了房间。 | 回房间了。"},
      {"火事を見ました。", "看到了火灾。"},
      {"映画を見ました。", "看了电影。"},
      {"犬がいなくなりました。", "狗不见了。"},
  };
  ExpectEach(rows);
}

// Everyday senses: 入れない with no を phrase is not getting in (进不去), with one not putting in; a
// plan given up is cancelled (取消), 助かる a help (帮了大忙) unless a person is saved; water meant to be
// hot that is not hot enough is 不够热; money that comes back is refunded; 手続きをする is 办理手续.
TEST_F(WordsInContext, EverydaySensesByWhatIsMeant) {
  const Row rows[] = {
      {"今日は入れません。", "今天进不去。"},
      {"人が多くて入れませんでした。", "人很多，没进去。 | 人很多，没能进去。 | 人太多了，没进去。"},
      {"砂糖を入れません。", "不加糖。 | 不放糖。"},
      {"旅行をやめました。", "取消了旅行。"},
      {"明日の旅行はやめます。", "明天的旅行取消。 | 明天的旅行取消了。"},
      {"本当に助かりました。", "真帮了大忙。 | 真是帮了大忙。"},
      {"彼は助かりました。", "他得救了。"},
      {"お湯がぬるいです。", "热水不够热。"},
      {"お金は戻りますか。", "可以退钱吗？ | 能退钱吗？"},
      {"すぐ戻ります。", "马上回来。"},
      {"ホテルで手続きをしました。", "在酒店办理了手续。 | 在酒店办了手续。"},
      {"自由席はありますか。", "有自由座吗？"},
  };
  ExpectEach(rows);
}

// What is put in or on chooses the verb: a seasoning or milk is added (加糖), tea brewed (泡茶), hot water
// poured (倒热水); music is played (放音乐), a heater or a cooler run
// (开空调), glasses worn (戴眼镜); a track one steps down onto is 下到…上 where a bus is got off (下车).
TEST_F(WordsInContext, WhatIsPutInOrOnChoosesTheVerb) {
  const Row rows[] = {
      {"お茶を入れましょうか。", "泡茶吧。 | 我来泡茶吧。 | 我给你泡茶吧。"},
      {"お湯を入れて三分待ってください。", "请倒热水等三分钟。 | 请倒入热水，等三分钟。 | 请倒热水，等三分钟。"},
      {"音楽をかけてください。", "请放音乐。"},
      {"エアコンをかけてもいいですか。", "可以开空调吗？"},
      {"眼鏡をかけている人が私の父です。", "戴眼镜的人是我的父亲。 | 戴眼镜的人是我父亲。"},
      {"ホームから線路に降りないでください。", "请别从站台下到铁轨上。 | 请不要从站台下到铁轨上。"},
      {"ここでバスを降ります。", "在这里下公共汽车。 | 在这里下车。"},
  };
  ExpectEach(rows);
}

// として after a person is the role one acts in (作为翻译工作); a thing taken as another stays 当作.
TEST_F(WordsInContext, ARoleOneActsIn) {
  const Row rows[] = {
      {"通訳として働く", "作为翻译工作"},
      {"学生として日本に来ました。", "作为学生来了日本。 | 作为学生来到了日本。"},
      {"ガイドとして一緒に行きます。", "作为导游一起去。"},
  };
  ExpectEach(rows);
}

// A sport or pastime done with する is said as the activity (滑雪, 慢跑, 跳舞); getting married has
// come about once it is said with ている (结婚了), quitting one's job is 辞职 and giving up a habit 戒
// (戒烟, 戒酒).
TEST_F(WordsInContext, PastimesMarriageAndQuitting) {
  const Row rows[] = {
      {"週末はスキーをします。", "周末滑雪。"},
      {"毎晩ジョギングをします。", "每天晚上慢跑。"},
      {"娘はダンスが好きです。", "女儿喜欢跳舞。"},
      {"先生は結婚していますか。", "老师结婚了吗？"},
      {"姉は去年結婚しました。", "姐姐去年结婚了。"},
      {"私は来年結婚します。", "我明年结婚。"},
      {"兄は来月仕事をやめます。", "哥哥下个月辞职。"},
      {"会社を辞めたいです。", "想辞职。 | 我想辞职。"},
      {"父は去年お酒をやめました。", "父亲去年戒酒了。 | 父亲去年戒了酒。"},
      {"タバコをやめてください。", "请戒烟。"},
  };
  ExpectEach(rows);
}

// 勉強 of a language is learning it (学英语); of anything else, or with nothing named, studying (学习).
TEST_F(WordsInContext, StudyingALanguageIsLearningIt) {
  const Row rows[] = {
      {"英語を勉強したいです。", "想学英语。"},
      {"毎晩日本語を勉強しています。", "每天晚上学日语。"},
      {"歴史を勉強しています。", "在学习历史。 | 学习历史。"},
      {"図書館で勉強します。", "在图书馆学习。"},
  };
  ExpectEach(rows);
}

// Set phrases of the clinic and the police box: telling the police is 报警, going to a doctor is
// going to be seen (去看医生, 去看牙医), going to the police going to its station (去警察局), lying down is 躺, a date run out has expired (过期), and a
// thing broken is told as a change that has come about (坏了).
TEST_F(WordsInContext, SetPhrasesOfTheClinicAndThePolice) {
  const Row rows[] = {
      {"自転車を盗まれたので、警察に届けました。", "因为自行车被偷了，报警了。 | 自行车被偷了，报警了。 | 自行车被偷了，所以报警了。"},
      {"目が痛いので、医者に行きます。", "因为眼睛疼，去看医生。 | 眼睛疼，去看医生。"},
      {"子供の歯が痛いので、歯医者に行きました。", "因为孩子的牙疼，去看牙医了。 | 孩子的牙疼，去看牙医了。 | 孩子的牙疼，所以去看牙医了。"},
      {"少し横になりたい。", "想躺一下。 | 想躺一会儿。"},
      {"この牛乳は賞味期限が切れています。", "这个牛奶过期了。"},
      {"血圧の薬を飲みました。", "吃了降压药。"},
      {"エレベーターが壊れています。", "电梯坏了。"},
      {"警察を呼んでください。", "请叫警察。"},
      {"財布をなくしたら、警察へ行ってください。", "如果丢了钱包，请去警察局。 | 钱包丢了的话，请去警察局。 | 丢了钱包，请去警察局。"},
  };
  ExpectEach(rows);
}

// A certificate or a receipt is issued, not written or taken out: 开, for the speaker when asked for
// (请给我开证明); a letter is still written. Medicine one cannot take is not eaten either (不能吃药),
// while water one can drink is drunk.
TEST_F(WordsInContext, DocumentsIssuedAndMedicineTaken) {
  const Row rows[] = {
      {"証明書を書いてください。", "请给我开证明。"},
      {"医者が診断書を書きました。", "医生开了诊断书。"},
      {"領収書を出してもらえますか。", "能帮我开发票吗？ | 能给我开发票吗？"},
      {"手紙を書いてください。", "请写信。"},
      {"この薬は飲めません。", "不能吃这个药。 | 这个药不能吃。"},
      {"この水は飲めますか。", "能喝这个水吗？ | 这个水能喝吗？"},
  };
  ExpectEach(rows);
}

// 間に合う of a time, a train or a meeting is catching it, the thing after the verb (赶上, negated
// 赶不上, not yet 没赶上); with nothing named it stays in time (来得及). かもしれない says 可能 before
// the verb. 違う by a measure (かなり, 少し, 全然) is unlike, a little of it 有点; alone it is wrong.
TEST_F(WordsInContext, CatchingInTimeMaybeAndUnlike) {
  const Row rows[] = {
      {"約束の時間に間に合わないかもしれません。", "可能赶不上约定的时间。"},
      {"電車に間に合いました。", "赶上了电车。"},
      {"会議に間に合わなかった。", "没赶上会议。"},
      {"終電に間に合いませんでした。", "没赶上末班车。"},
      {"まだ間に合います。", "还来得及。"},
      {"明日は雨が降るかもしれません。", "明天可能下雨。"},
      {"二人の意見はかなり違います。", "两个人的意见相当不一样。 | 两个人的意见很不一样。"},
      {"サイズが少し違います。", "尺码有点不一样。"},
      {"味が全然違う。", "味道完全不一样。"},
      {"番号が違います。", "号码不对。"},
  };
  ExpectEach(rows);
}

// What one cannot carry or hold is beyond one's strength, a complement (搬不动, 拿不动); asked whether it
// can be done, it keeps 能 (能搬桌子吗).
TEST_F(WordsInContext, CarryingBeyondOnesStrength) {
  const Row rows[] = {
      {"一人では運べません。", "一个人搬不动。"},
      {"このかばんは持てません。", "这个包拿不动。 | 拿不动这个包。"},
      {"重い荷物は持てない。", "重的行李拿不动。 | 拿不动重的行李。"},
      {"テーブルを運べますか。", "能搬桌子吗？"},
  };
  ExpectEach(rows);
}

// A size one up or down is 大一号的 or 小一号的, not the size above; change that a till does not give
// is not given back (不找零), however the notice names it.
TEST_F(WordsInContext, SizesAndChangeAtTheTill) {
  const Row rows[] = {
      {"一つ上のサイズはありますか。", "有大一号的吗？"},
      {"一つ小さいサイズをください。", "请给我小一号的。"},
      {"この自販機はお釣りが出ません。", "这台自动售货机不找零。 | 这个自动售货机不找零。"},
      {"お釣りが出ない。", "不找零。"},
  };
  ExpectEach(rows);
}

// A note broken is changed (换开), one's health broken is feeling unwell; a thing offered said to be 結構
// is declined (不用了) where a hotel is fine (不错), and 結構 before a quality is a degree (相当贵, never
// 结构); お宅 is a home, and thanks said always 一直以来.
TEST_F(WordsInContext, ChangeHealthAndThingsDeclined) {
  const Row rows[] = {
      {"お札を崩してください。", "请换开纸币。 | 请把纸币换开。"},
      {"昨日から体調を崩しています。", "从昨天开始身体不舒服。 | 从昨天起身体不舒服。"},
      {"袋は結構です。", "袋子不用了。 | 不用袋子了。 | 不要袋子。"},
      {"このホテルはなかなか結構です。", "这家酒店相当不错。"},
      {"この部屋は結構広いですね。", "这个房间相当宽敞。 | 这个房间挺宽敞的。"},
      {"あの店は結構高かった。", "那家店相当贵。 | 那家店挺贵的。"},
      {"駅からホテルまで結構遠かったです。", "从车站到酒店相当远。 | 从车站到酒店挺远的。"},
      {"田中さんのお宅に行きました。", "去了田中先生的家。 | 去了田中先生家。"},
      {"いつもありがとう。", "一直以来非常感谢。 | 一直以来谢谢你。"},
  };
  ExpectEach(rows);
}

// A price for a way of going or paying (往復で, 税込みで) is the amount's, never a place with 在.
TEST_F(WordsInContext, PricesForAWayOfGoingOrPaying) {
  const Row rows[] = {
      {"東京まで往復でいくらですか。", "到东京往返多少钱？ | 去东京往返多少钱？"},
      {"片道でいくらかかりますか。", "单程要多少钱？ | 单程需要多少钱？"},
      {"税込みで千円です。", "含税一千日元。 | 含税是一千日元。 | 含税一千块。"},
  };
  ExpectEach(rows);
}

// A way that can or cannot be passed is said of the way or of what would pass, with 通行 (这条路不能通行),
// never 经过 with the way after it.
TEST_F(WordsInContext, AWayThatCanBePassed) {
  const Row rows[] = {
      {"この道を通れますか。", "这条路能通行吗？ | 这条路能走吗？"},
      {"車は通れません。", "汽车不能通行。 | 车不能通行。"},
      {"橋は通れますか。", "桥能通行吗？ | 桥能过吗？"},
  };
  ExpectEach(rows);
}

// A thing done wrong with 間違える after the verb's stem is the verb with 错 after it (坐错, 写错, 说错).
TEST_F(WordsInContext, AThingDoneWrong) {
  const Row rows[] = {
      {"電車を乗り間違えました。", "坐错了电车。 | 坐错车了。"},
      {"名前を書き間違えました。", "写错了名字。 | 名字写错了。"},
      {"すみません、言い間違えました。", "对不起，说错了。 | 不好意思，说错了。"},
  };
  ExpectEach(rows);
}

// 話す with someone is chatting (聊), with nothing of the kind it stays saying; a lake or the sea gone
// or walked to is its shore (海边), the sea one swims in is in it (海里); a fever going down is the
// fever, 烧, that goes (烧退了); sleepiness or pain that comes on will come (会困), with no 变得.
TEST_F(WordsInContext, SensesByCompanyShoreAndBody) {
  const Row rows[] = {
      {"友達と話しました。", "跟朋友聊了。 | 跟朋友聊天了。 | 跟朋友聊了天。"},
      {"夜遅くまで兄と話した。", "跟哥哥聊到深夜。 | 跟哥哥聊到很晚。 | 跟哥哥聊天聊到深夜。"},
      {"彼と旅行のことを話しました。", "跟他聊了旅行的事。"},
      {"日本語を話します。", "说日语。"},
      {"海へ行きました。", "去了海边。"},
      {"明日、海に行きます。", "明天去海边。"},
      {"湖まで散歩しました。", "散步到湖边。 | 散步到了湖边。"},
      {"海で泳ぎました。", "在海里游泳了。"},
      {"熱が下がりました。", "烧退了。"},
      {"熱は下がりましたか。", "烧退了吗？ | 退烧了吗？"},
      {"この薬を飲むと眠くなります。", "吃这个药会困。 | 吃了这个药会犯困。 | 吃这个药就会困。"},
      {"急に眠くなりました。", "突然困了。"},
  };
  ExpectEach(rows);
}

// A topic before a clause of reason whose verb names nothing of its own is what that verb is said
// of: a shop or a post office opens and closes (开门, 关门), not a window.
TEST_F(WordsInContext, ATopicChoosesTheSenseOfTheClauseAfterIt) {
  const Row rows[] = {
      {"郵便局は閉まっているので、明日行きます。", "邮局关门了，所以明天去。 | 邮局关门了，明天去。"},
      {"パン屋は開いていなかったので、コンビニに行きました。", "面包店没开门，所以去了便利店。"},
      {"窓は開いていたので、閉めました。", "窗户开着，所以关上了。 | 窗户开着，所以关了。"},
  };
  ExpectEach(rows);
}

// Everyday words of home, school and the way: how often (一般), usual times (平时, 前几天), homework and
// answers, a holiday taken (休假), one's home town, which one goes back to (回家乡), the big city, the
// way there (路上), thirst, moving house and hard work (辛苦).
TEST_F(WordsInContext, EverydayWordsOfHomeSchoolAndTheWay) {
  const Row rows[] = {
      {"週末はたいてい家にいます。", "周末一般在家。 | 周末大多在家。"},
      {"普段は電車で会社に行きます。", "平时坐电车去公司。 | 平时坐火车去公司。"},
      {"この間、友達と映画を見ました。", "前几天跟朋友看了电影。 | 前几天和朋友看了电影。"},
      {"宿題をします。", "做作业。"},
      {"答えを教えてください。", "请告诉我答案。"},
      {"夏休みに休暇を取ります。", "暑假休假。"},
      {"来週から休暇です。", "从下周开始休假。 | 从下个星期开始休假。"},
      {"私のふるさとは小さい町です。", "我的家乡是个小城市。 | 我的家乡是小城市。 | 我的家乡是一个小城市。"},
      {"故郷に帰りたいです。", "想回家乡。"},
      {"都会の生活は便利です。", "大城市的生活很方便。"},
      {"途中で財布を落としました。", "在路上丢了钱包。 | 路上丢了钱包。 | 在路上把钱包丢了。"},
      {"渇いた。", "渴了。"},
      {"来月引っ越しをします。", "下个月搬家。"},
      {"引っ越しは大変でした。", "搬家很辛苦。"},
      {"もっとたくさんの人に会いたいです。", "想见更多的人。"},
      {"もっとたくさんの写真を見せてください。", "请给我看更多的照片。"},
  };
  ExpectEach(rows);
}

// A game played with する is played with the verb of its kind: a ball struck or cards (打网球, 打棒球,
// 打扑克牌), a ball kicked (踢足球), a board game (下围棋); the game alone stays a noun. A game one takes up
// with 始める is begun with the same verb (开始打网球), never read as the をはじめ of a list.
TEST_F(WordsInContext, GamesArePlayedByTheirKind) {
  const Row rows[] = {
      {"週末にサッカーをします。", "周末踢足球。"},
      {"友達とテニスをしました。", "跟朋友打了网球。"},
      {"野球をしたことがありますか。", "打过棒球吗？"},
      {"祖父と囲碁をしました。", "跟祖父下了围棋。 | 跟爷爷下了围棋。"},
      {"みんなでトランプをしましょう。", "大家一起打扑克牌吧。"},
      {"サッカーが好きです。", "喜欢足球。"},
      {"去年からゴルフを始めました。", "从去年开始打高尔夫球。 | 去年开始打高尔夫球了。"},
      {"大学に入ってから、テニスを始めました。", "进大学之后，开始打网球。 | 上大学以后，开始打网球了。"},
      {"息子はサッカーを始めたいです。", "儿子想开始踢足球。"},
  };
  ExpectEach(rows);
}

// Going to school or to work day by day is 上学 and 上班; where a queue forms it stands before 排起了队;
// knowing a fact asked about (an address, a number) is 知道.
TEST_F(WordsInContext, SchoolWorkQueuesAndFactsKnown) {
  const Row rows[] = {
      {"子供は学校に通っています。", "孩子上学。 | 孩子在上学。"},
      {"毎日電車で会社に通っています。", "每天坐电车上班。 | 每天坐火车上班。"},
      {"店の前に長い列ができていました。", "店前面排起了长队。 | 店门口排起了长队。"},
      {"駅に列ができています。", "车站排起了队。 | 车站排着队。"},
      {"彼の電話番号がわかりますか。", "知道他的电话号码吗？"},
      {"ホテルの住所がわかりません。", "不知道酒店的地址。"},
      {"温泉は気持ちがいいです。", "温泉很舒服。"},
  };
  ExpectEach(rows);
}

// What one is poor at: a food (a dish, or a thing of a taste) one cannot eat well (不太能吃), a drink
// one cannot drink well (不太能喝), anything else one is not good at (不擅长). Before or after a meal is
// 饭前, 饭后. A thing that suits someone not named suits the listener when told (很适合你) and the
// speaker when asked (适合我吗).
TEST_F(WordsInContext, FoodsOnePoorAtMealsAndSuiting) {
  const Row rows[] = {
      {"辛いものが苦手です。", "不太能吃辣的东西。 | 不太能吃辣的。"},
      {"魚が苦手です。", "不太能吃鱼。"},
      {"お酒が苦手です。", "不太能喝酒。"},
      {"数学が苦手です。", "不擅长数学。"},
      {"甘いものが好きです。", "喜欢甜的东西。 | 喜欢吃甜的。"},
      {"食事の後にコーヒーを飲みます。", "饭后喝咖啡。"},
      {"食事の後で散歩します。", "饭后散步。"},
      {"その服、よく似合いますね。", "那件衣服很适合你。 | 那件衣服很适合你啊。"},
      {"この帽子は似合いますか。", "这个帽子适合我吗？ | 这顶帽子适合我吗？"},
      {"その色は彼女によく似合います。", "那个颜色很适合她。"},
  };
  ExpectEach(rows);
}

// Words of study, work and the wider world that the analyser once broke into single characters,
// and the verbs of watching and listening written with their own characters.
TEST_F(WordsInContext, StudyWorkAndWatchingWords) {
  const Row rows[] = {
      {"機械が壊れました。", "机器坏了。"},
      {"今日は授業がありません。", "今天没有课。"},
      {"中国語の文法は難しいです。", "汉语的语法很难。 | 汉语语法很难。"},
      {"駅へ行く途中で雨が降ってきました。", "在去车站的路上下起雨来了。 | 在去车站的路上下雨了。"},
      {"週末は映画を観ます。", "周末看电影。"},
      {"毎晩音楽を聴きます。", "每天晚上听音乐。"},
  };
  ExpectEach(rows);
}

// News heard is 听到 (听到那个消息), as is a rumour; what a clause says with という before a noun is
// the noun's content, with 的 and no 了 (父亲出院的消息, 去日本的计划); music is listened to (听).
TEST_F(WordsInContext, NewsHeardAndWhatItSays) {
  const Row rows[] = {
      {"その知らせを聞いて、安心しました。", "听到那个消息，放心了。 | 听到那个消息，我放心了。"},
      {"父が退院したという知らせを聞きました。", "听到了父亲出院的消息。"},
      {"彼が結婚するといううわさを聞きました。", "听到了他要结婚的传言。 | 听到了他结婚的传言。"},
      {"日本へ行くという計画があります。", "有去日本的计划。"},
      {"毎晩音楽を聞きます。", "每天晚上听音乐。"},
  };
  ExpectEach(rows);
}

// The same company, hotel or town is one and the same (同一个公司, no 的); the same medicine or price is
// alike (一样的药, 价格一样).
TEST_F(WordsInContext, TheSamePlaceIsOneAndTheSame) {
  const Row rows[] = {
      {"同じ会社の人と結婚しました。", "跟同一个公司的人结婚了。 | 和同一个公司的人结婚了。"},
      {"同じホテルに泊まっています。", "住在同一个酒店。 | 住在同一家酒店。"},
      {"同じ町に住んでいます。", "住在同一个城市。"},
      {"同じ薬がほしいです。", "想要一样的药。 | 想要同样的药。"},
      {"値段は同じです。", "价格一样。"},
      {"場所は同じです。", "地方一样。 | 地点一样。"},
  };
  ExpectEach(rows);
}

// A way, a slope, a floor, a bridge or a beach one does a thing on is said with 上 (在路上, 在楼梯上,
// 在山上); a way walked up or down keeps 走 (走楼梯).
TEST_F(WordsInContext, WaysAndFloorsArePlacesOneIsOn) {
  const Row rows[] = {
      {"道で財布を拾いました。", "在路上捡了钱包。 | 在路上捡到了钱包。"},
      {"階段で転びました。", "在楼梯上摔倒了。"},
      {"通りで友達を見かけました。", "在大街上看到了朋友。 | 在街上看到了朋友。"},
      {"山で写真を撮りました。", "在山上拍了照片。"},
      {"ビーチで遊びました。", "在海滩上玩了。"},
      {"島で一週間過ごしました。", "在岛上过了一个星期。 | 在岛上度过了一个星期。"},
      {"道に迷いました。", "迷路了。"},
      {"階段で避難してください。", "请走楼梯避难。"},
  };
  ExpectEach(rows);
}

// One met on the way (道で, 途中で) was come across: 遇到; a meeting at a place keeps 见.
TEST_F(WordsInContext, OneMetOnTheWayWasComeAcross) {
  const Row rows[] = {
      {"道で友達に会いました。", "在路上遇到了朋友。"},
      {"帰る途中で先生に会いました。", "在回去的路上遇到了老师。 | 回去的路上遇到了老师。"},
      {"通りで昔の友達に会った。", "在大街上遇到了以前的朋友。"},
      {"明日、駅で友達に会います。", "明天在车站见朋友。"},
  };
  ExpectEach(rows);
}

// 頼む of a thing asks for it: a dish is ordered (点), a taxi called (叫), anything else wanted (要),
// from the one named with に (向前台要了毛巾).
TEST_F(WordsInContext, ThingsAskedForAreOrderedCalledOrWanted) {
  const Row rows[] = {
      {"フロントにタオルを頼みました。", "向前台要了毛巾。"},
      {"店員に水を頼みました。", "向店员要了水。"},
      {"ラーメンを頼みました。", "点了拉面。"},
      {"タクシーを頼んでください。", "请叫出租车。"},
      {"毛布をもう一枚頼みたいです。", "想再要一条毯子。"},
  };
  ExpectEach(rows);
}

// 話す with someone is chatting, 聊天: the verb alone before a thing talked of (聊了旅行的事), said again
// before a span or a time reached (聊天聊了三个小时, 聊天聊到很晚), as any verb-object verb is
// (散步散了三十分钟; a count of times follows the whole: 散步三次); asked about, its 的 stands inside.
TEST_F(WordsInContext, ChattingWithSomeone) {
  const Row rows[] = {
      {"友達と話しました。", "跟朋友聊了天。 | 跟朋友聊天了。"},
      {"中国の人と話したいです。", "想跟中国人聊天。"},
      {"友達と旅行のことを話しました。", "跟朋友聊了旅行的事。"},
      {"友達と三時間話しました。", "跟朋友聊天聊了三个小时。 | 跟朋友聊了三个小时。"},
      {"昨日の夜は遅くまで友達と話していた。", "昨天晚上跟朋友聊天聊到很晚。 | 昨天晚上跟朋友聊到很晚。"},
      {"誰と話した？", "跟谁聊的天？ | 跟谁聊的？"},
      {"三十分散歩しました。", "散步散了三十分钟。 | 散步了三十分钟。"},
      {"毎日三回散歩します。", "每天散步三次。"},
  };
  ExpectEach(rows);
}

// 送る to a station, a hotel or a shop is taking one there (送朋友到车站); a letter is posted (寄).
TEST_F(WordsInContext, SeeingSomeoneToAPlace) {
  const Row rows[] = {
      {"友達を駅まで送りました。", "送朋友到车站。 | 送朋友到了车站。 | 把朋友送到了车站。 | 把朋友送到车站。"},
      {"ホテルまで送ってください。", "请送到酒店。 | 请送我到酒店。"},
      {"手紙を送りました。", "寄了信。"},
  };
  ExpectEach(rows);
}

// 人たち described by what comes before them are those people, 的人 (同一个部门的人); alone they are
// people at large (人们).
TEST_F(WordsInContext, PeopleDescribedAreThosePeople) {
  const Row rows[] = {
      {"同じ部署の人たちはみんな親切です。", "同一个部门的人都很亲切。"},
      {"この町の人たちはとても優しいです。", "这个城市的人非常温柔。 | 这个城市的人很温柔。"},
      {"人たちが集まっています。", "人们集合了。 | 人们聚集在一起。"},
  };
  ExpectEach(rows);
}

// Words of a stay: the room or the house next door is 隔壁 or 邻居家, a battery that runs out has no power
// left (没电; a lace that snaps still 断), a view is 景色.
TEST_F(WordsInContext, NextDoorFlatBatteriesAndViews) {
  const Row rows[] = {
      {"隣の部屋がうるさいです。", "隔壁房间很吵。"},
      {"隣の部屋の人がうるさいです。", "隔壁房间的人很吵。"},
      {"隣の家に猫がいます。", "邻居家有猫。 | 邻居家有一只猫。"},
      {"隣の人に聞いてください。", "请问旁边的人。"},
      {"電池が切れました。", "电池没电了。"},
      {"靴ひもが切れました。", "鞋带断了。"},
      {"この部屋は眺めがいいです。", "这个房间景色好。 | 这个房间景色很好。"},
  };
  ExpectEach(rows);
}

// A road that is crowded is jammed (路上很堵, 高速公路很堵); a station or a train stays 拥挤.
TEST_F(WordsInContext, ACrowdedRoadIsJammed) {
  const Row rows[] = {
      {"道が混んでいます。", "路上很堵。 | 路很堵。"},
      {"高速道路が混んでいます。", "高速公路很堵。"},
      {"駅が混んでいます。", "车站很拥挤。"},
  };
  ExpectEach(rows);
}

// What a verb is said of chooses its Chinese: a light goes out (灭) where a thing vanishes (消失), a
// letter is posted (寄) and rubbish put out (扔) where a thing is taken out (拿出), a test is failed
// where a thing falls, a price or the heat goes up (上涨, 上升), plants are watered, a battery runs
// flat while a call is cut off; a thing of use is 有用 and not of use 没有用, as any 有 is negated. をやって
// is the verb's て-form, never the classical をや before って.
TEST_F(WordsInContext, SensesChosenByWhatTheyAreDoneTo) {
  const Row rows[] = {
      {"電気が消えました。", "灯灭了。"},
      {"手紙を出しました。", "寄了信。 | 把信寄出去了。"},
      {"このはがきを出してください。", "请寄这张明信片。"},
      {"ゴミを出してください。", "请扔垃圾。"},
      {"兄は試験に落ちました。", "哥哥没通过考试。 | 哥哥考试没通过。"},
      {"財布が落ちました。", "钱包掉了。"},
      {"来月から家賃が上がります。", "从下个月开始房租上涨。 | 下个月开始房租要涨了。"},
      {"気温が上がりました。", "气温上升了。"},
      {"花に水をやりました。", "给花浇了水。"},
      {"花に水をやってください。", "请给花浇水。"},
      {"宿題をやってください。", "请做作业。"},
      {"携帯の電池が切れました。", "手机电池没电了。 | 手机没电了。"},
      {"電話が切れました。", "电话断了。"},
      {"この地図はとても役に立ちました。", "这张地图非常有用。 | 这张地图很有用。"},
      {"この辞書は役に立ちません。", "这本词典没有用。 | 这本词典没用。"},
  };
  ExpectEach(rows);
}

// Words of the table, the home and work whose Chinese depends on what they are said of: a cold drink
// is iced (冰水) where cold hands stay 凉, a weak taste is 淡, a low wage 低 where rent is cheap, hair
// is cut with scissors (剪) where a finger is cut (切), curtains are drawn, washing is hung out, a
// price rises (涨) and marks improve (提高); ご飯 eaten or cooked is a meal (吃饭, 做饭).
TEST_F(WordsInContext, EverydayWordsChosenByWhatTheyGoWith) {
  const Row rows[] = {
      {"冷たい水を一杯ください。", "请给我一杯冰水。"},
      {"冷たいお茶はありますか。", "有冰茶吗？"},
      {"手が冷たい。", "手很凉。"},
      {"このコーヒーは薄いです。", "这个咖啡很淡。 | 这咖啡很淡。"},
      {"給料が安い。", "工资很低。"},
      {"家賃が安い。", "房租很便宜。"},
      {"明日、髪を切りに行きます。", "明天去剪头发。"},
      {"指を切りました。", "切了手指。 | 切到了手指。"},
      {"カーテンを閉めてもいいですか。", "可以拉上窗帘吗？"},
      {"洗濯物を干しました。", "晾了衣服。"},
      {"値段が上がりました。", "价格上涨了。 | 价格涨了。"},
      {"日本語の成績が上がった。", "日语成绩提高了。 | 日语的成绩提高了。"},
      {"まだご飯を食べていません。", "还没吃饭。"},
      {"ご飯を作ります。", "做饭。"},
  };
  ExpectEach(rows);
}

// Set phrases of daily life are one verb in Chinese: bathing in a hot spring (泡温泉), thunder (打雷),
// snow settling (积雪), rain stopping (雨停), a day off work or school (请假).
TEST_F(WordsInContext, EverydaySetPhrasesAreOneVerb) {
  const Row rows[] = {
      {"週末は温泉に入りたいです。", "周末想泡温泉。"},
      {"雷が鳴っているから、外に出ないで。", "在打雷，别出去。"},
      {"雪が積もりました。", "积雪了。"},
      {"雨が上がったので、散歩に行きます。", "因为雨停了，去散步。 | 雨停了，所以去散步。"},
      {"風邪で会社を休みました。", "因感冒请假了。 | 因为感冒请假了。"},
      {"来週、学校を休みます。", "下个星期请假。 | 下周请假。"},
  };
  ExpectEach(rows);
}

// Words of clothes, gatherings and character said as a speaker says them.
TEST_F(WordsInContext, ClothesGatheringsAndCharacter) {
  const Row rows[] = {
      {"シャツの袖が汚れています。", "衬衫的袖子脏了。"},
      {"パーティーは何時からですか。", "聚会几点开始？"},
      {"彼女は真面目だ。", "她很认真。"},
      {"弟はわがままです。", "弟弟很任性。"},
      {"転職したい。", "想换工作。"},
  };
  ExpectEach(rows);
}

// Giving and receiving: あげる gives to the one named with に (给朋友书), くれる gives to the speaker
// (给我), もらう from someone named is received from them (从朋友那里得到); one who teaches or tells
// the speaker, as a favour received or going on, does it to the speaker (老师教我日语).
TEST_F(WordsInContext, GivingAndReceiving) {
  const Row rows[] = {
      {"友達に本をあげました。", "给了朋友书。 | 送给朋友书了。"},
      {"子供にお菓子をあげないでください。", "请别给孩子点心。 | 请不要给孩子点心。"},
      {"姉が時計をくれました。", "姐姐给了我手表。"},
      {"友達がくれた本を読みました。", "看了朋友给我的书。"},
      {"友達にお土産をもらいました。", "从朋友那里得到了礼物。 | 从朋友那里收到了礼物。"},
      {"先生に日本語を教えてもらっています。", "老师教我日语。"},
      {"駅員に道を教えてもらいました。", "车站工作人员告诉了我路。"},
  };
  ExpectEach(rows);
}

// Where one goes, gathers, stands or calls: from one place to another one goes to the second (从东京去了
// 大阪, never 去了到大阪); one gathers or queues at a place (在车站集合, 在大厅里集合, 在这里排队) and stands on
// it (站在入口); a person called with 電話をする is called to (给妈妈打电话).
TEST_F(WordsInContext, PlacesGoneToStoodAtAndCalled) {
  const Row rows[] = {
      {"東京から大阪まで新幹線で行きました。", "从东京坐新干线去了大阪。"},
      {"空港からホテルまでタクシーで行きたいです。", "想从机场坐出租车去酒店。"},
      {"家から駅まで十分かかります。", "从家到车站需要十分钟。 | 从家到车站要十分钟。"},
      {"明日は九時にロビーに集まってください。", "明天请九点在大厅里集合。 | 明天请九点在大堂集合。"},
      {"みんな駅に集まりました。", "大家都在车站集合了。"},
      {"ここに並んでください。", "请在这里排队。"},
      {"入口に立たないでください。", "请别站在入口。 | 请不要站在入口。"},
      {"駅の前に立っている人に聞きました。", "问了站在车站前面的人。"},
      {"夜、母に電話をしました。", "晚上给母亲打了电话。 | 晚上给妈妈打了电话。"},
      {"ホテルに電話をしてください。", "请给酒店打电话。"},
  };
  ExpectEach(rows);
}

// よく before seeing or hearing says how clearly (看不清, 听得清), however the analysis took よく; a thing
// that looks a way still 看起来; 上手になる is a skill reached, not a becoming done well.
TEST_F(WordsInContext, SeenOrHeardClearlyAndSkillsReached) {
  const Row rows[] = {
      {"音楽がよく聞こえません。", "听不清音乐。 | 音乐听不清。"},
      {"字が小さくてよく見えない。", "字很小，看不清。"},
      {"ここからよく見えますか。", "从这里看得清吗？"},
      {"高く見えます。", "看起来很贵。"},
      {"料理が上手になりました。", "很会做菜了。 | 做菜变得很好了。"},
  };
  ExpectEach(rows);
}

// Set phrases of suiting and minding: food that suits one's taste is 合口味, a thing that suits a person
// 适合 them, a thing one minds is 在意; a place one does not know is not known (不知道出口).
TEST_F(WordsInContext, SuitingMindingAndKnowingWhere) {
  const Row rows[] = {
      {"日本の料理は口に合いますか。", "日本菜合口味吗？"},
      {"この料理は口に合わない。", "这个菜不合口味。"},
      {"このシャツは私に合いません。", "这件衬衫不适合我。"},
      {"値段が気になります。", "在意价格。 | 很在意价格。"},
      {"隣の音が気になって、眠れません。", "在意旁边的声音，睡不着。 | 在意隔壁的声音，睡不着。"},
      {"出口がわかりますか。", "知道出口吗？"},
      {"意味がわかりません。", "不懂意思。 | 不明白意思。"},
  };
  ExpectEach(rows);
}

// A thing put into another with 入れる goes 往 the container 里 and is put (往咖啡里放糖); a thing put
// there and left so keeps its place after the verb (放在保险箱里).
TEST_F(WordsInContext, ThingsPutIntoOthers) {
  const Row rows[] = {
      {"コーヒーに砂糖を入れますか。", "往咖啡里加糖吗？ | 往咖啡里放糖吗？ | 咖啡里放糖吗？"},
      {"かばんに財布を入れました。", "往包里放了钱包。 | 把钱包放进了包里。"},
      {"スープに塩を入れないでください。", "请别往汤里加盐。 | 请别往汤里放盐。 | 请不要往汤里放盐。"},
      {"金庫にパスポートを入れてあります。", "护照放在保险箱里。"},
  };
  ExpectEach(rows);
}

// Words of meals and the clinic the dictionary lacked or read wrong: 气氛, chopsticks counted in pairs
// (双), the health insurance card (医保卡), and the set phrases after a meal and before the new year.
TEST_F(WordsInContext, MealsCardsAndSeasonalGreetings) {
  const Row rows[] = {
      {"このレストランは雰囲気がとてもいいです。", "这家餐厅气氛非常好。 | 这家餐厅的气氛非常好。"},
      {"箸を三膳お願いします。", "请给我三双筷子。 | 要三双筷子。"},
      {"保険証を見せてください。", "请给我看医保卡。 | 请出示医保卡。"},
      {"ご馳走様でした。", "吃好了。 | 谢谢款待。 | 我吃饱了。"},
      {"では、良いお年を。", "那么，新年快乐。 | 那就祝你新年快乐。"},
  };
  ExpectEach(rows);
}

// Set phrases of a noun, its particle and a verb that Chinese says with one verb: 醒, 发现 (what is
// noticed is its object, after it), 好起来, and the voice one speaks in (大声, 小声). Their aspect
// is the verb's own (醒了, 发现了).
TEST_F(WordsInContext, SetPhrasesSaidWithOneVerb) {
  const Row rows[] = {
      {"夜中に目が覚めました。", "半夜醒了。"},
      {"暑くて、何度も目が覚めました。", "很热，醒了好几次。 | 很热，好几次醒了。"},
      {"間違いに気がつきました。", "发现了错误。"},
      {"誰も私に気が付かなかった。", "谁都没发现我。 | 没有人发现我。"},
      {"薬を飲んだら元気になりました。", "吃了药就好起来了。 | 吃了药，好起来了。"},
      {"大きな声で話さないでください。", "请别大声说。 | 请不要大声说话。"},
      {"小さい声で話してください。", "请小声说。 | 请小声说话。"},
      {"明日は間違いなく晴れる。", "明天一定天晴。 | 明天一定会晴。"},
  };
  ExpectEach(rows);
}

}  // namespace

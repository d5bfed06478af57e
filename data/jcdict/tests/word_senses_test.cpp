// Words whose Chinese depends on what they are said of, and words the analyser must keep whole, in
// sentences of their own through the whole transfer. Each row's Chinese is what a speaker says
// (written by hand, not taken from the engine); a row may accept more than one wording, separated
// by " | ".
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class WordSenses : public karavel::morvandel::testing::SentenceTable {};

// Bad weather or health is 不好, a bad person 坏; denied, the weather is 不坏, never 不不好.
TEST_F(WordSenses, BadSaidOfWeatherOrHealth) {
  const Row rows[] = {
      {"明日は天気が悪いです。", "明天天气不好。"},
      {"最近、体の調子が悪いです。", "最近身体不好。"},
      {"天気は悪くないです。", "天气不坏。 | 天气不错。"},
      {"悪い人ではありません。", "不是坏人。"},
  };
  ExpectEach(rows);
}

// いる of a thing with no life is needing it (需要), of a person, an animal or a car waiting being there;
// money changed is 换 with the money as its object, 换钱 alone; the air is 空气, never 天空 and 心情;
// leaving work at the age limit is 退休.
TEST_F(WordSenses, NeedingChangingAndTheAir) {
  const Row rows[] = {
      {"勇気がいります。", "需要勇气。"},
      {"お金がいります。", "需要钱。"},
      {"パスポートがいりますか。", "需要护照吗？"},
      {"時間がいる。", "需要时间。"},
      {"猫がいます。", "有猫。"},
      {"タクシーがいます。", "有出租车。"},
      {"袋はいりません。", "不需要袋子。"},
      {"お金を両替します。", "换钱。"},
      {"ドルを両替したいです。", "想换美元。"},
      {"両替したいです。", "想换钱。"},
      {"この部屋は空気が悪いです。", "这个房间空气不好。 | 这个房间的空气不好。"},
      {"父は今年定年退職しました。", "父亲今年退休了。 | 我父亲今年退休了。"},
  };
  ExpectEach(rows);
}

// Passing into a school is 考上, passing a test 通过; a job told with をしている is 当 (当护士); being
// picked up is asked with 叫…来接; rest taken at ease is 好好休息, never 慢慢, which stays for how one speaks.
TEST_F(WordSenses, PassingWorkingAndResting) {
  const Row rows[] = {
      {"息子が大学に合格しました。", "儿子考上了大学。"},
      {"娘は高校に合格した。", "女儿考上了高中。"},
      {"試験に合格しました。", "通过了考试。 | 考试通过了。"},
      {"姉は看護師をしています。", "姐姐当护士。 | 姐姐是护士。"},
      {"父は高校の先生をしています。", "父亲当高中的老师。 | 父亲当高中老师。 | 父亲是高中老师。"},
      {"友達に迎えを頼みました。", "叫了朋友来接。 | 叫朋友来接我了。"},
      {"今日はゆっくり休んでください。", "今天请好好休息。"},
      {"週末は家でゆっくりします。", "周末在家好好休息。"},
      {"ゆっくり休みました。", "好好休息了。"},
      {"ゆっくり話してください。", "请慢慢说。 | 请说慢一点。"},
  };
  ExpectEach(rows);
}

// Words of notices: a bicycle left (禁止停放自行车), a place hired whole (包场), people with a child (带孩子的),
// a notice's addressees after 各位 (各位顾客), and a bus's number as its route (五路公共汽车); 毎日 before
// 帰り stays every day (每天回来的时候), not 毎 before a day trip; a noun's case is told with 的话 (雨天的话);
// working at a place is 在…工作, starting school 上 (上小学), living alone 一个人住; のみとなります limits (仅限现金);
// お世話になった before a person is the one who cared for the speaker (照顾过我的老师).
TEST_F(WordSenses, WordsOfNotices) {
  const Row rows[] = {
      {"駐輪禁止", "禁止停放自行车"},
      {"本日貸切", "今天包场"},
      {"お子様連れのお客様はこちらへどうぞ。", "带孩子的客人请往这边。"},
      {"子供連れで行きました。", "带孩子去了。"},
      {"お客様各位", "各位顾客"},
      {"五番のバスに乗ってください。", "请坐五路公共汽车。"},
      {"三番の窓口へどうぞ。", "请往三号窗口。 | 请往三号的窗口。"},
      {"雨天の場合は中止となります。", "雨天的话取消。 | 如遇雨天则取消。 | 下雨的话取消。"},
      {"子供の場合は無料です。", "孩子的话免费。 | 孩子免费。"},
      {"雨が降った場合は中止です。", "如果下雨取消。 | 如果下雨就取消。"},
      {"父は銀行に勤めています。", "父亲在银行工作。"},
      {"兄は東京で一人暮らしをしています。", "哥哥在东京一个人住。 | 哥哥一个人住在东京。"},
      {"娘は来年小学校に入学します。", "女儿明年上小学。"},
      {"ラストオーダーは九時です。", "最后点单是九点。 | 最后点单时间是九点。"},
      {"当店は現金のみとなります。", "本店仅限现金。 | 本店只收现金。"},
      {"料金は千円となります。", "费用是一千日元。"},
      {"お世話になった先生に会いに行きました。", "去见照顾过我的老师了。 | 去见了照顾过我的老师。"},
      {"先生にお世話になりました。", "承蒙老师关照。"},
      {"毎日帰りにスーパーに寄ります。", "每天回来的时候顺便去超市。 | 每天回家的时候顺便去超市。"},
  };
  ExpectEach(rows);
}

// 人気がある is a quality (受欢迎), also before a noun; denied it stays a thing not had.
TEST_F(WordSenses, PopularityAndNewlyOpened) {
  const Row rows[] = {
      {"この店はとても人気があります。", "这家店非常受欢迎。 | 这家店很受欢迎。"},
      {"人気のある料理を教えてください。", "请告诉我受欢迎的菜。"},
      {"この店は人気がありません。", "这家店没有人气。 | 这家店不受欢迎。"},
      {"新しくできたカフェに行きました。", "去了新开的咖啡馆。"},
      {"新しくできた駅はきれいです。", "新开的车站很漂亮。"},
  };
  ExpectEach(rows);
}

// かなり after が is the adverb (相当), not the particles か and なり (或或).
TEST_F(WordSenses, AdverbAfterGaStaysWhole) {
  const Row rows[] = {
      {"値段がかなり高いです。", "价格相当贵。"},
      {"荷物がかなり重いです。", "行李相当重。"},
      {"何がありますか。", "有什么？"},
  };
  ExpectEach(rows);
}

// A place is visited (去), a person called on (拜访); luggage is packed (收拾); a meeting drags on.
TEST_F(WordSenses, VisitingPackingAndWork) {
  const Row rows[] = {
      {"友達が住んでいる町を訪ねました。", "去了朋友住的城市。"},
      {"先生を訪ねました。", "拜访了老师。"},
      {"荷物をまとめてください。", "请收拾行李。"},
      {"会議が長引きました。", "会议拖长了。"},
      {"この会議の資料を見せてください。", "请给我看这个会议的资料。"},
      {"部署の人に聞いてください。", "请问部门的人。"},
  };
  ExpectEach(rows);
}

// Minutes with no hour before them are how long (分钟), with an hour a time of day (三点二十分).
TEST_F(WordSenses, MinutesAsASpanOrATime) {
  const Row rows[] = {
      {"五分で着きます。", "五分钟到。 | 五分钟就到。"},
      {"駅まで歩いて二十分ぐらいです。", "到车站走二十分钟左右。 | 到车站走路二十分钟左右。"},
      {"十分待ってください。", "请等十分钟。"},
      {"三時二十分に出発します。", "三点二十分出发。"},
  };
  ExpectEach(rows);
}

// 前 after an action or a meeting and の is a time (上班前, 会议前); after a place it is where (前面).
// The adjective 早く before a verb is 早点, never 很早地.
TEST_F(WordSenses, BeforeAnActionAndEarly) {
  const Row rows[] = {
      {"食事の前に手を洗ってください。", "请在吃饭前洗手。 | 请饭前洗手。"},
      {"会議の前に資料を読みます。", "在会议前读资料。 | 在会议前看资料。 | 会议前看资料。"},
      {"駅の前で待っています。", "在车站前面等。 | 在车站前面等着。"},
      {"明日は朝早く出かけます。", "明天早上早点出门。 | 明天一大早出门。"},
  };
  ExpectEach(rows);
}

// 押す pushes (推门, 别推) and presses only a button (按按钮); a hand with で is what one does it with (用手).
TEST_F(WordSenses, PushingPressingAndTheHand) {
  const Row rows[] = {
      {"ドアを押してください。", "请推门。"},
      {"押さないでください。", "请别推。 | 请不要推。"},
      {"このボタンを押してください。", "请按这个按钮。"},
      {"手で洗ってください。", "请用手洗。"},
  };
  ExpectEach(rows);
}

// 子供のころ is one time word (小时候); a child's thing stays 孩子的.
TEST_F(WordSenses, ChildhoodIsATime) {
  const Row rows[] = {
      {"子供の頃はよく遊びました。", "小时候经常玩了。 | 小时候经常玩。"},
      {"子供の服を買いました。", "买了孩子的衣服。"},
  };
  ExpectEach(rows);
}

// 明るい of a person is a cheerful temper (开朗); a room or a hotel is bright (亮).
TEST_F(WordSenses, BrightPlacesAndCheerfulPeople) {
  const Row rows[] = {
      {"田中さんの奥さんは明るい方です。", "田中先生的夫人是开朗的人。 | 田中先生的太太是开朗的人。 | 田中先生的夫人是很开朗的人。 | 田中先生的夫人是位开朗的人。"},
      {"私の兄はとても明るいです。", "我哥哥非常开朗。 | 我的哥哥非常开朗。"},
      {"この部屋は明るいですね。", "这个房间很亮啊。 | 这个房间真亮啊。"},
      {"明るいホテルに泊まりたいです。", "想住在亮的酒店。 | 想住亮堂的酒店。 | 想住在明亮的酒店。"},
  };
  ExpectEach(rows);
}

// 言葉 pointed at is something said or read (这句话), bare it stays the language (语言不通); a meaning
// asked for is 什么意思 and a matter one does not follow 怎么回事, asked with no 吗.
TEST_F(WordSenses, WordsPointedAtAndMeaningsAsked) {
  const Row rows[] = {
      {"その言葉の意味を教えてください。", "请告诉我那句话的意思。"},
      {"この言葉はどういう意味ですか。", "这句话是什么意思？"},
      {"この漢字はどんな意味ですか。", "这个汉字是什么意思？"},
      {"ここでは言葉が通じません。", "在这里语言不通。 | 这里语言不通。"},
      {"それはどういうことですか。", "那是怎么回事？ | 这是怎么回事？"},
  };
  ExpectEach(rows);
}

// 方 of a person spoken of with respect is a person (亲切的人), pointed at 这位 or 那位; 方 of a side or
// a choice keeps its own reading (这边更便宜, 最好早点睡觉).
TEST_F(WordSenses, PersonsSpokenOfWithRespect) {
  const Row rows[] = {
      {"受付の人はとても親切な方でした。", "前台的人是非常亲切的人。 | 接待处的人是非常亲切的人。 | 前台的人是非常热情的人。"},
      {"この方は私の上司です。", "这位是我的上司。"},
      {"あの方に聞いてください。", "请问那位。"},
      {"こちらの方が安いです。", "这边更便宜。"},
      {"早く寝た方がいいです。", "最好早点睡觉。"},
  };
  ExpectEach(rows);
}

// Set phrases of a verb and its object that Chinese says as one word: going back to one's country is
// 回国, with に or へ and no 到; growing old is 上年纪, never taking a year.
TEST_F(WordSenses, GoingHomeAndGrowingOld) {
  const Row rows[] = {
      {"来月、国に帰ります。", "下个月回国。"},
      {"夏休みに国へ帰りたいです。", "暑假想回国。"},
      {"いつ国に帰りますか。", "什么时候回国？"},
      {"年を取ると、目が悪くなります。", "上年纪，眼睛就会变差。 | 上了年纪眼睛就会变差。 | 上年纪眼睛就会变得不好。 | 上年纪，眼睛就会变得不好。"},
  };
  ExpectEach(rows);
}

// Weather that 崩れる turns bad (天气变坏), never collapses; a train or a bus a notice says まいります
// comes (来), where the speaker humbly going stays 去.
TEST_F(WordSenses, WeatherTurningAndTrainsComing) {
  const Row rows[] = {
      {"午後から天気が崩れるでしょう。", "从下午开始天气会变坏吧。 | 下午开始天气会变坏。 | 从下午开始天气会变坏。"},
      {"週末は天気が崩れるそうです。", "听说周末天气变坏。 | 听说周末天气会变坏。"},
      {"バスがまいりました。", "公共汽车来了。"},
      {"明日そちらへ参ります。", "明天去那边。 | 明天去您那里。"},
  };
  ExpectEach(rows);
}

// できた of a dish or a preparation is made ready (饭做好了, 准备好了), in the present a skill stays 会;
// a symptom or rain that goes on is had all along (一直发烧, 一直下雨); a number asked of a number is
// 多少, a line or a bus keeps 几号; a な-adjective before なら is its condition (有空的话, 如果有空).
TEST_F(WordSenses, ReadyAllAlongHowManyAndIf) {
  const Row rows[] = {
      {"ご飯ができました。", "米饭做好了。 | 饭做好了。"},
      {"料理ができました。", "菜做好了。 | 饭菜做好了。"},
      {"料理ができます。", "会做菜。"},
      {"準備ができました。", "准备好了。"},
      {"出発の準備ができましたか。", "出发准备好了吗？"},
      {"準備ができません。", "不能准备。 | 准备不好。"},
      {"熱が続いています。", "一直发烧。 | 一直在发烧。"},
      {"下痢が続いている。", "一直腹泻。 | 一直拉肚子。"},
      {"雨が続いています。", "一直下雨。 | 一直在下雨。"},
      {"電話番号は何番ですか。", "电话号码是多少？"},
      {"部屋番号は何番ですか。", "房间号码是多少？ | 房间号是多少？"},
      {"何番線ですか。", "是几号站台？ | 几号站台？"},
      {"暇なら来てください。", "如果有空请来。 | 有空的话请来。 | 有空的话，请来。"},
  };
  ExpectEach(rows);
}

}  // namespace

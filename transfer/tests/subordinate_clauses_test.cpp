// Subordinate clauses and comparisons through the analyser, our parser and the whole transfer: where a clause of
// reason, time, condition or concession goes and what joins it to the clause it belongs to. Each
// row's Chinese is written by hand from the grammar of both languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class SubordinateClauses : public karavel::morvandel::testing::SentenceTable {};

// A reason before an object that a relative clause describes is still the reason of the whole
// request or statement: it stays in front, outside the request's 请 and outside the noun phrase.
TEST_F(SubordinateClauses, AReasonBeforeADescribedObjectBelongsToTheMainClause) {
  const Row rows[] = {
      {"靴が壊れたので、直せる店を教えてください。", "鞋坏了，请告诉我能修理的店。 | 因为鞋坏了，请告诉我能修理的店。"},
      {"鍵をなくしたので、新しいのをください。", "钥匙丢了，请给我新的。 | 因为钥匙丢了，请给我新的。"},
      {"時間がないので、すぐ食べられる料理をください。", "没有时间，请给我能马上吃的菜。 | 因为没有时间，请给我能马上吃的菜。"},
      {"雨が降ったので、近くの店で買った傘を使いました。", "因为下雨了，用了在附近的店买的伞。 | 下雨了，所以用了在附近的店买的伞。"},
  };
  ExpectEach(rows);
}

// A quality that closes a clause of reason, contrast or cause is stated as a main clause states
// it, with 很, or as too much when it keeps what follows from happening (汤太烫了，不能喝); a degree
// word of its own or a negation keeps it bare, as at the end of a sentence.
TEST_F(SubordinateClauses, AQualityClosingAClauseIsStatedWithADegree) {
  const Row rows[] = {
      {"スープが熱くて、飲めません。", "汤太烫了，不能喝。 | 汤很烫，不能喝。"},
      {"道が狭くて、危ないです。", "路很窄，很危险。"},
      {"この店は高いので、行きません。", "这家店很贵，所以不去。"},
      {"少し高いので、買いません。", "因为有点贵，不买。"},
      {"寒くないので、大丈夫です。", "因为不冷，没事。"},
  };
  ExpectEach(rows);
}

// A quality in its て form that keeps the next act from happening, denied or not yet done, is too
// much of it: 太…了, with the pause after it the Japanese may leave out; a degree word of its own, or
// an outcome that is no denial, keeps the quality as stated.
TEST_F(SubordinateClauses, AQualityThatKeepsItFromHappeningIsTooMuch) {
  const Row rows[] = {
      {"忙しくて、まだ昼ご飯を食べていません。", "太忙了，还没吃午饭。"},
      {"寒くて外に出られません。", "太冷了，出不去。"},
      {"荷物が重くて一人では運べません。", "行李太重了，一个人搬不动。"},
      {"部屋がうるさくて、眠れませんでした。", "房间太吵了，没睡着。"},
      {"とても忙しくて、行けませんでした。", "非常忙，没能去。"},
      {"道が狭くて、危ないです。", "路很窄，很危险。"},
  };
  ExpectEach(rows);
}

// What happened named with のは and its reason told with からです: the act, then 是因为 (no 的 after the
// act, no 因为 before it).
TEST_F(SubordinateClauses, AReasonToldAsWhatTheActWasBecauseOf) {
  const Row rows[] = {
      {"遅れたのは電車が止まったからです。", "迟到是因为电车停了。"},
      {"明日は早いからです。", "因为明天很早。"},
  };
  ExpectEach(rows);
}

// A time said as the topic before a reason is not whom the request is made of: 请 goes with the
// request, after the reason.
TEST_F(SubordinateClauses, PleaseStaysWithTheRequestAfterATimeTopic) {
  const Row rows[] = {
      {"明日は早いので、六時に起こしてください。", "明天早，请六点叫醒我。 | 明天很早，请六点叫醒我。"},
      {"明日は来てください。", "明天请来。 | 请明天来。"},
  };
  ExpectEach(rows);
}

// たら of something that will surely happen or that did happen tells when (到了…, with 了 after the
// verb); of a state, a potential or an uncertain event it is a condition (如果).
TEST_F(SubordinateClauses, TaraTellsWhenOrOnWhatCondition) {
  const Row rows[] = {
      {"駅に着いたら電話してください。", "到了车站请给我打电话。"},
      {"駅に着いたらすぐ電話します。", "到了车站马上打电话。 | 一到车站就打电话。"},
      {"会議が終わったらすぐ帰ります。", "会议结束了马上回去。 | 会议一结束就回去。"},
      {"この服は洗ったら縮んだ。", "这件衣服洗了就缩水了。"},
      {"日本語が話せる医者がいたら、呼んでください。", "如果有会说日语的医生，请叫。 | 如果有会说日语的医生，请叫一下。"},
      {"もし時間があったら、来てください。", "如果有时间，请来。"},
      {"雨が降ったら行きません。", "如果下雨不去。 | 如果下雨，不去。 | 如果下雨就不去。"},
  };
  ExpectEach(rows);
}

// The act stated after a condition (ば, たら) or after an arrival follows on it with 就; a
// question, a proposal, a wish or an act framed by つもり keeps its own opening.
TEST_F(SubordinateClauses, AnActAfterAConditionFollowsWithJiu) {
  const Row rows[] = {
      {"安ければ買います。", "如果便宜就买。"},
      {"雨が降ったら、家にいます。", "如果下雨，就在家。"},
      {"お金があれば、新しい車が買えます。", "如果有钱，就能买新车。 | 如果有钱，就能买新汽车。"},
      {"急がなければ間に合いません。", "如果不快点就来不及。 | 如果不快点，就来不及。 | 如果不赶快就来不及。"},
      {"仕事が終わったら、帰ります。", "工作结束了，就回去。 | 工作结束了就回去。"},
      {"もし雨が降ったら、どうしますか。", "如果下雨，怎么办？ | 如果下雨，怎么做？ | 如果下雨，怎么样做？"},
      {"時間があれば行きたいです。", "如果有时间想去。 | 如果有时间，想去。"},
      {"晴れたら山に登るつもりです。", "如果天晴打算爬山。 | 如果晴天打算爬山。 | 如果天晴，打算爬山。"},
  };
  ExpectEach(rows);
}

// のに: the main clause goes against what the clause before leads one to expect; 却 stands before
// the main predicate, after its subject. A plain verb's のに of purpose takes no 却.
TEST_F(SubordinateClauses, NoniPutsQueBeforeTheMainPredicate) {
  const Row rows[] = {
      {"約束したのに、彼は来ませんでした。", "约定了，他却没来。 | 约好了，他却没来。"},
      {"約束したのに来なかった。", "约定了却没来。 | 约好了却没来。"},
      {"雨が降っているのに、傘がありません。", "在下雨，却没有伞。"},
      {"安いのに、おいしい。", "很便宜，却很好吃。"},
      {"彼は忙しいのに、いつも笑っています。", "他很忙，却总是在笑。"},
      // わりに: less than the clause leads one to expect, said with the same 却.
      {"この店は安いわりに、おいしいです。", "这家店很便宜，却很好吃。"},
      {"彼は若いわりに、経験が多いです。", "他很年轻，经验却很多。"},
  };
  ExpectEach(rows);
}

// 想 of a wish stands before the verb phrase's place, company and manner, but after the adverbs of
// degree or frequency that come before any verb, and after a negation's 不.
TEST_F(SubordinateClauses, AWishsXiangComesBeforeTheVerbPhrase) {
  const Row rows[] = {
      {"ここで写真を撮りたいです。", "想在这里拍照片。 | 我想在这里拍照。 | 想在这里拍照。"},
      {"ゆっくり休みたいです。", "想慢慢休息。 | 想好好休息。"},
      {"明日は早く起きたい。", "明天想早点起床。"},
      {"とても行きたい。", "非常想去。 | 很想去。"},
      {"来年また来たいです。", "明年还想再来。"},
  };
  ExpectEach(rows);
}

// A た-form before ほうがいい advises what to do: no 了 of the past on the advised action.
TEST_F(SubordinateClauses, AdviceWithHougaiiSaysNothingOfThePast) {
  const Row rows[] = {
      {"早く寝たほうがいいです。", "最好是早点睡觉。 | 最好早点睡觉。"},
      {"薬を飲んだほうがいいですよ。", "最好是吃药。 | 最好吃药。"},
      {"タクシーで行ったほうがいい。", "最好是坐出租车去。 | 最好坐出租车去。"},
  };
  ExpectEach(rows);
}

// A step before one asked for, proposed or advised: てから says 先 before the first and 再 before the
// next, with the request's 请 or the advice's 最好 leading both; ないで tells the step not to take apart,
// with 不要 and a comma, before the one to take.
TEST_F(SubordinateClauses, StepsAskedForAreTakenInTurn) {
  const Row rows[] = {
      {"電話してから来てください。", "请先打电话再来。"},
      {"切符を買ってから電車に乗ってください。", "请先买票再坐火车。 | 请先买票再上火车。 | 请先买票再坐电车。"},
      {"何か食べてから行きましょう。", "先吃点东西再去吧。"},
      {"手を洗ってから食べたほうがいいですよ。", "最好先洗手再吃。"},
      {"お酒を飲まないで早く帰ったほうがいいですよ。", "不要喝酒，最好早点回去。"},
      {"心配しないで、ここで待っていてください。", "不要担心，请在这里等着。 | 别担心，请在这里等着。"},
  };
  ExpectEach(rows);
}

// ながら: 一边 before each action; the second goes before the whole verb phrase of the main clause,
// ahead of its adverbials, as 却 does.
TEST_F(SubordinateClauses, NagaraPutsYibianBeforeEachActionsPhrase) {
  const Row rows[] = {
      {"写真を見ながら、友達と話しました。", "一边看照片，一边跟朋友说了。 | 一边看照片，一边和朋友聊了。 | 一边看照片，一边跟朋友聊了。 | "
       "一边看照片，一边跟朋友聊了天。"},
      {"地図を見ながら、友達と一緒に歩きました。", "一边看地图，一边跟朋友一起走了。"},
      {"新聞を読みながら、ゆっくりコーヒーを飲みました。", "一边读报纸，一边慢慢喝了咖啡。 | 一边看报纸，一边慢慢喝了咖啡。"},
      {"テレビを見ながら、ご飯を食べます。", "一边看电视，一边吃米饭。 | 一边看电视，一边吃饭。"},
  };
  ExpectEach(rows);
}

// より names the standard and が (or のほうが) what is compared: Chinese puts what is compared first
// and 比 right before the standard; a topic compared keeps its place.
class Comparisons : public karavel::morvandel::testing::SentenceTable {};

TEST_F(Comparisons, WhatIsComparedComesBeforeBi) {
  const Row rows[] = {
      {"電車のほうがバスより速いです。", "火车比公共汽车快。 | 电车比公共汽车快。"},
      {"去年より今年のほうが忙しいです。", "今年比去年忙。"},
      {"東京より北京のほうが寒いです。", "北京比东京冷。"},
      {"バスより電車が速い。", "火车比公共汽车快。 | 电车比公共汽车快。"},
      {"東京は大阪より大きい。", "东京比大阪大。"},
      {"この店はあの店より安いです。", "这家店比那家店便宜。"},
  };
  ExpectEach(rows);
}

// A clause can be the standard: 比 (比起 with liking) before the whole clause, what one had thought
// said as 想象的, and no 了 in it (思ったより: 比想象的).
TEST_F(Comparisons, AClauseAsTheStandard) {
  const Row rows[] = {
      {"思ったより高かった。", "比想象的贵。 | 比我想的贵。"},
      {"このホテルは思っていたより広いです。", "这家酒店比想象的宽敞。 | 这家酒店比我想的宽敞。"},
      {"友達が教えてくれたレストランは、思ったより安くておいしかったです。",
       "朋友告诉我的餐厅，比想象的便宜又好吃。 | 朋友告诉我的餐厅比想象的便宜又好吃。"},
      {"中国語は思ったほど難しくなかった。", "汉语没有想象的那么难。 | 汉语没有我想的那么难。"},
      {"一人で行くより、みんなで行くほうが楽しい。", "大家一起去比一个人去开心。 | 大家一起去比一个人去更开心。"},
      {"テレビを見るより本を読むほうが好きです。", "比起看电视更喜欢看书。 | 比起看电视，更喜欢看书。"},
      // ほうがいい after a standard compares the two acts (去奈良比去京都好), it no longer advises one
      // (最好); 比 stands before the standard's verb, its place after it (去京都, never 去比京都), and a
      // companion in the act compared is said with 跟.
      {"京都に行くより奈良に行ったほうがいい。", "去奈良比去京都好。 | 与其去京都，不如去奈良。"},
      {"ホテルに泊まるより旅館に泊まったほうがいいです。", "住在旅馆比住在酒店好。 | 住旅馆比住酒店好。"},
      {"一人で行くより友達と行ったほうが楽しいです。",
       "跟朋友去比一个人去开心。 | 跟朋友去比一个人去更开心。 | 和朋友一起去比一个人去开心。"},
  };
  ExpectEach(rows);
}

// A topic compared keeps 比 right before the standard however far the quality stands; a little more
// (少し, ちょっと) is said after the quality (暖和一点), a lot more with 得多, while a quality not
// compared is only "somewhat" (有点贵).
TEST_F(Comparisons, HowMuchMoreTheComparedIs) {
  const Row rows[] = {
      {"今日は昨日よりずっと寒いです。", "今天比昨天冷得多。 | 今天比昨天冷多了。"},
      {"弟は私より背が高い。", "弟弟比我个子高。 | 弟弟比我高。"},
      {"兄は私よりずっと背が高いです。", "哥哥比我个子高得多。 | 哥哥比我高得多。 | 哥哥比我高多了。"},
      {"東京より少し暖かいです。", "比东京暖和一点。"},
      {"このかばんはあのかばんよりちょっと高いです。", "这个包比那个包贵一点。"},
      {"こちらのほうが少し安いです。", "这边便宜一点。 | 这个便宜一点。"},
      {"このかばんはちょっと高いです。", "这个包有点贵。"},
  };
  ExpectEach(rows);
}

// A degree word before a quality had by a part (背が, 料理が) stands right before the quality, after
// the part: 个子最高, 菜很好吃, 个子有点矮, 日语那么好; 这么 and 那么 take no 很 (这么好吃); a little
// more than a standard is 一点 after it.
TEST_F(Comparisons, TheDegreeStandsByTheQualityOfAPart) {
  const Row rows[] = {
      {"家族の中で父が一番背が高いです。", "家人里面父亲个子最高。 | 家里父亲个子最高。 | 家里爸爸个子最高。"},
      {"この店はとても料理がおいしい。", "这家店菜非常好吃。 | 这家店菜很好吃。 | 这家店的菜很好吃。"},
      {"彼はもっと背が高い。", "他个子更高。"},
      {"私は兄より少し背が高い。", "我比哥哥个子高一点。 | 我比哥哥高一点。"},
      {"ちょっと頭が痛いです。", "头有点疼。 | 我头有点疼。 | 有点头疼。"},
      {"どうしてそんなに日本語が上手なんですか。", "为什么日语那么好？ | 你的日语为什么那么好？ | 你日语为什么这么好？"},
      {"あの人はあんなに背が高いです。", "那个人个子那么高。"},
      {"この料理はこんなにおいしいです。", "这个菜这么好吃。 | 这道菜这么好吃。"},
  };
  ExpectEach(rows);
}

// のほうが with no より: the one chosen is "more so" (更), and takes no 很.
TEST_F(Comparisons, TheSideChosenWithoutAStandardIsMoreSo) {
  const Row rows[] = {
      {"私は辛い料理のほうが好きです。", "我更喜欢辣的菜。"},
      {"こちらのほうが安いです。", "这边更便宜。 | 这个更便宜。"},
  };
  ExpectEach(rows);
}

// With a word of liking, the thing compared after the standard is what is liked: 比起 and the
// standard first, 更 before 喜欢 and the thing after it; the one who likes stays the subject.
TEST_F(Comparisons, WhatIsLikedMoreThanAnother) {
  const Row rows[] = {
      {"夏より冬のほうが好きです。", "比起夏天更喜欢冬天。 | 比起夏天，更喜欢冬天。"},
      {"私は肉より魚のほうが好きです。", "我比起肉更喜欢鱼。 | 比起肉，我更喜欢鱼。"},
      {"コーヒーより紅茶のほうが好き。", "比起咖啡更喜欢红茶。 | 比起咖啡，更喜欢红茶。"},
  };
  ExpectEach(rows);
}

// もう少し before a quality asks for a little more of it than the one at hand: 一点 after the quality
// (再大一点的); before a verb it is a little more of the act (请再等一下).
TEST_F(Comparisons, ALittleMoreThanTheOneAtHand) {
  const Row rows[] = {
      {"もう少し大きいのはありますか。", "有再大一点的吗？ | 有大一点的吗？"},
      {"もう少し安いのはありませんか。", "没有再便宜一点的吗？ | 没有便宜一点的吗？"},
      {"もう少し静かな部屋はありますか。", "有再安静一点的房间吗？ | 有安静一点的房间吗？"},
      {"もう少し安くしてください。", "请便宜一点。 | 请再便宜一点。"},
      {"もう少し待ってください。", "请再等一下。"},
  };
  ExpectEach(rows);
}

// The place or group a superlative is measured in, named with で, is its scope alone, with no 在,
// and a kind of thing is measured 里 (中国菜里最喜欢什么); a place where a thing is done keeps 在.
TEST_F(Comparisons, TheScopeOfTheMost) {
  const Row rows[] = {
      {"日本で一番高い山は富士山です。", "日本最高的山是富士山。"},
      {"この町で一番有名な料理は何ですか。", "这个城市最有名的菜是什么？"},
      {"この中でどれが一番安いですか。", "这里面哪个最便宜？"},
      {"中国料理で何が一番好きですか。", "中国菜里最喜欢什么？ | 中国菜里你最喜欢什么？"},
      {"果物で何が一番好きですか。", "水果里最喜欢什么？ | 水果里你最喜欢什么？"},
      {"駅で友達を待ちました。", "在车站等了朋友。"},
  };
  ExpectEach(rows);
}

}  // namespace

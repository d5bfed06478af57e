// Clauses that say when the main clause happens, and how two clauses link, through the analyser, our
// parser and the whole transfer. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class TimeClauses : public karavel::morvandel::testing::SentenceTable {};

// たびに and 度に say every time: 每次 opens the clause or the noun, …的时候 closes it, and what happens
// each time takes 都 (每次出差的时候都买礼物).
TEST_F(TimeClauses, EveryTimeItHappens) {
  const Row rows[] = {
      {"この写真を見るたびに、故郷を思い出します。",
       "每次看这张照片的时候，都想起家乡。 | 每次看这张照片的时候，都想起故乡。 | 每次看这张照片，都会想起家乡。"},
      {"日本に来るたびに、この店に寄ります。",
       "每次来日本的时候，都顺便去这家店。 | 每次来日本，都会去这家店。 | 每次来日本的时候，都去这家店。"},
      {"出張の度にお土産を買ってくる。", "每次出差的时候都买礼物。 | 每次出差都买礼物回来。 | 每次出差的时候都买礼物回来。"},
  };
  ExpectEach(rows);
}

// A past verb before とき / 時 sets the time of the main clause: …的时候 with no 了 inside it; a past
// verb before an ordinary noun and a past main clause keep what they said.
TEST_F(TimeClauses, AWhenClauseSaysNoLe) {
  const Row rows[] = {
      {"日本に行ったとき、富士山を見ました。", "去日本的时候，看了富士山。 | 去日本的时候看了富士山。"},
      {"駅に着いた時、雨が降っていました。", "到车站的时候，在下雨。 | 到车站的时候，下雨了。 | 到车站的时候，正在下雨。"},
      {"暇なとき、本を読みます。", "有空的时候，看书。 | 有空的时候看书。"},
      {"昨日買った本を読みました。", "看了昨天买的书。"},
  };
  ExpectEach(rows);
}

// 間 after a clause is the time while it goes on, …的时候; after a noun and の it stays 期间.
TEST_F(TimeClauses, WhileAClauseGoesOn) {
  const Row rows[] = {
      {"子供が寝ている間に、部屋を掃除しました。", "孩子睡觉的时候，打扫了房间。 | 孩子睡觉的时候，我打扫了房间。"},
      {"日本にいる間に、富士山に登りたいです。", "在日本的时候，想爬富士山。 | 在日本的时候，我想爬富士山。"},
      {"待っている間に本を読みました。", "等的时候看了书。 | 等的时候，看了书。"},
      {"夏休みの間に、中国に行きたいです。", "暑假期间，想去中国。 | 暑假的时候，想去中国。"},
  };
  ExpectEach(rows);
}

// V-たまま: the state left as it was while the main verb is done is V着 before it (开着窗户睡觉);
// そのまま, with no verb before it, is left alone.
TEST_F(TimeClauses, AStateLeftAsItWasIsHeldWithZhe) {
  const Row rows[] = {
      {"窓を開けたまま寝ました。", "开着窗户睡了觉。 | 开着窗户睡觉了。"},
      {"電気をつけたまま出かけました。", "开着灯出门了。"},
      {"エアコンをつけたまま寝ました。", "开着空调睡了觉。 | 开着空调睡觉了。"},
      {"眼鏡をかけたまま泳ぎました。", "戴着眼镜游泳了。 | 戴着眼镜游了泳。"},
  };
  ExpectEach(rows);
}

// A thing left at a place before まま has the place after its verb (放在房间里), where no 着 can stand:
// what follows is done just so, 就 before it. A request not to do a thing so is made of the whole
// act, 请 before the state held.
TEST_F(TimeClauses, AThingLeftAtAPlaceIsDoneJustSo) {
  const Row rows[] = {
      {"鍵を部屋に置いたまま出かけました。", "钥匙放在房间里就出门了。 | 把钥匙放在房间里就出门了。"},
      {"鍵を部屋に置いたまま、ドアを閉めてしまった。",
       "钥匙放在房间里，就关了门。 | 把钥匙放在房间里就把门关上了。 | 钥匙放在房间里，就把门关上了。"},
      {"傘を電車に忘れたまま降りてしまいました。", "伞忘在火车上就下车了。 | 把伞忘在火车上就下车了。 | 伞忘在电车上就下车了。"},
      {"靴を履いたまま部屋に入らないでください。", "请别穿着鞋进房间。 | 请不要穿着鞋进房间。"},
  };
  ExpectEach(rows);
}

// から or ので closing the sentence after a main clause and a comma gives the reason as an
// afterthought: the clauses stand side by side with no 因为; a reason clause before its main clause,
// or one said alone, keeps 因为.
TEST_F(TimeClauses, AReasonAfterTheMainClauseTakesNoBecause) {
  const Row rows[] = {
      {"少し待ってください、すぐ戻りますから。", "请等一下，马上回来。 | 请稍等，我马上回来。 | 请等一下，我马上回来。"},
      {"静かにしてください、赤ちゃんが寝ていますから。", "请安静一点，婴儿在睡觉。 | 请安静，宝宝在睡觉。"},
      {"雨だから、タクシーで行こう。", "因为下雨，乘出租车去吧。 | 因为下雨，坐出租车去吧。"},
      {"明日は早いから。", "因为明天很早。"},
  };
  ExpectEach(rows);
}

// たら of one's own action before a proposal tells when (吃了晚饭，看电影吧); with a subject of its
// own, or after もし, it stays a condition (如果下雨). なったら after a quality is the state once
// reached (有空了); before a state found in the past the two clauses stand side by side with no 如果
// and no 了 (早上起床嗓子疼).
TEST_F(TimeClauses, TaraTellsWhenOrOnWhatCondition) {
  const Row rows[] = {
      {"晩ご飯を食べたら、映画を見ましょう。", "吃了晚饭，看电影吧。 | 吃完晚饭，看电影吧。"},
      {"雨が降ったら、家で映画を見よう。", "如果下雨，在家看电影吧。 | 下雨的话，在家看电影吧。"},
      {"もし雨が降ったら、行きません。", "如果下雨，不去。 | 如果下雨，我不去。 | 如果下雨，就不去。"},
      {"暇になったら、本を読みたいです。", "有空了，想看书。 | 有空了，我想看书。"},
      {"暑くなったら、窓を開けてください。", "热了，请开窗户。 | 热了，请打开窗户。"},
      {"朝起きたら喉が痛かったです。", "早上起床嗓子疼。 | 早上起来嗓子疼。"},
      {"空港に着いたら電話してください。", "到了机场请打电话。 | 到了机场请给我打电话。"},
  };
  ExpectEach(rows);
}

// ようとしたら before what then happened, and ようとした時, tell the moment one was about to act: 正要
// before the act, 的时候 after it; one that failed, or a trial still to come, keeps 想要. Home left is
// gone out from (出门), another place left is 离开.
TEST_F(TimeClauses, AboutToActWhenSomethingHappened) {
  const Row rows[] = {
      {"家を出ようとしたら電話が鳴った。", "正要出门的时候电话响了。 | 正要出门的时候，电话响了。"},
      {"電車に乗ろうとしたら、ドアが閉まりました。", "正要坐火车的时候，门关了。 | 正要上车的时候，门关了。 | 正要坐电车的时候，门关了。"},
      {"食べようとした時、地震がありました。", "正要吃的时候，发生了地震。 | 正要吃的时候，有地震。"},
      {"七時に家を出ます。", "七点出门。"},
      {"ホテルを出てから、駅に行きました。", "离开酒店之后，去了车站。 | 离开酒店以后，去了车站。"},
  };
  ExpectEach(rows);
}

// A time reached before ても or たら is said before the time with 到了: the clause after it keeps its
// 也 or takes 就 (到了晚上雨也不停, 到了十点就出发); a のに said of the whole goes before it (却到了…).
TEST_F(TimeClauses, ATimeReachedBeforeTemoOrTaraSaysDaoLe) {
  const Row rows[] = {
      {"夜になっても雨がやみません。", "到了晚上雨也不停。 | 到了晚上雨还不停。"},
      {"春になっても寒いです。", "到了春天也很冷。 | 到了春天还很冷。"},
      {"時間になっても誰も来ない。", "到了时间也没有人来。 | 到了时间谁都不来。 | 到了时间谁也不来。"},
      {"十時になったら出発します。", "到了十点就出发。"},
      {"春になったら桜が咲きます。", "到了春天樱花就开。 | 到了春天樱花就会开。"},
      {"約束したのに、彼は十時になっても来ませんでした。",
       "约好了，他却到了十点也没来。 | 明明约好了，他却到了十点也没来。 | 明明约好了，到了十点他也没来。"},
  };
  ExpectEach(rows);
}

// A time reached before と comes round again and again: 一到 before the time and 就 before what it
// brings, that 就 before the adverbs of degree or frequency too (一到冬天就下雪, 一到夏天就经常去海边).
TEST_F(TimeClauses, ATimeThatComesRoundSaysYiDaoAndJiu) {
  const Row rows[] = {
      {"冬になると、この湖は凍ります。", "一到冬天，这个湖就结冰。 | 一到冬天，这个湖就会结冰。"},
      {"冬になると雪が降ります。", "一到冬天就下雪。 | 一到冬天就会下雪。"},
      {"十時になると店が閉まります。", "一到十点店就关门。 | 一到十点，店就关门。"},
      {"夏になると、よく海に行きました。", "一到夏天，就经常去海边。 | 一到夏天就经常去海边。"},
      {"夜になると、この辺は危ないです。", "一到晚上，这附近就很危险。 | 一到晚上，这一带就很危险。"},
  };
  ExpectEach(rows);
}

// まで of a time or of a clause after a verb: the verb lasts until it, V到 + the time or the clause,
// with no 了 between (学习到半夜, 等到他来); まで of a place is still how far one goes.
TEST_F(TimeClauses, AVerbLastsUntilATimeOrAClause) {
  const Row rows[] = {
      {"夜中まで勉強しました。", "学习到半夜。"},
      {"三時まで待ちました。", "等到三点。"},
      {"彼が来るまで待ちます。", "等到他来。"},
      {"バスが来るまで待ちましょう。", "等到公共汽车来吧。 | 等到公交车来吧。"},
      {"駅まで歩きました。", "走到车站。 | 走到了车站。"},
  };
  ExpectEach(rows);
}

// A clause of until before a place or another noun with its particle still belongs to the verb
// after them, never describes that noun (在车站等到公共汽车来, not 在公共汽车来到的车站等); a clause of by
// (までに) closes with 之前 after the verb's object and, like a time, comes before a wish's 想.
TEST_F(TimeClauses, AClauseOfUntilOrByBelongsToTheVerb) {
  const Row rows[] = {
      {"バスが来るまで駅で待ちます。", "在车站等到公共汽车来。 | 在车站等到公交车来。"},
      {"彼が来るまでここで待ってください。", "请在这里等到他来。"},
      {"日本に帰るまでに京都に行きたい。", "回日本之前想去京都。"},
      {"ホテルに着くまでに雨が降りました。", "到酒店之前下雨了。 | 到酒店之前下了雨。"},
  };
  ExpectEach(rows);
}

// たらすぐ or とすぐ: what follows the moment the first act is done is said with 一…就, with no 了 and
// no comma between (一到酒店就打电话); a request after it keeps its 请 first (到了车站请马上联系我).
TEST_F(TimeClauses, AnActFollowingAtOnce) {
  const Row rows[] = {
      {"ホテルに着いたらすぐに電話します。", "一到酒店就打电话。 | 一到酒店就给你打电话。"},
      {"家に帰ったらすぐ寝ました。", "一回家就睡了觉。 | 一回家就睡了。"},
      {"家に着くとすぐ寝ました。", "一到家就睡了觉。 | 一到家就睡了。"},
      {"家に帰るとすぐシャワーを浴びます。", "一回家就冲澡。 | 一回家就洗澡。"},
      {"駅に着いたらすぐ連絡してください。", "到了车站请马上联系我。 | 一到车站就请联系我。"},
  };
  ExpectEach(rows);
}

// A wait told done with how long it lasted before a clause of until came true says the clause after it
// with 才 (等了三十分钟公共汽车才来); without how long, 等到 stays. A seat or a room coming free is 空出来.
TEST_F(TimeClauses, AWaitThatLastedUntilAClause) {
  const Row rows[] = {
      {"バスが来るまで三十分待ちました。", "等了三十分钟公共汽车才来。 | 等了三十分钟公交车才来。"},
      {"雨がやむまで駅で一時間待った。", "在车站等了一个小时雨才停。"},
      {"バスが来るまで駅で待ちました。", "在车站等到公共汽车来。 | 在车站等到公共汽车来了。"},
      {"部屋が空くまで待ちます。", "等到房间空出来。"},
      {"席が空きました。", "座位空出来了。 | 有空位了。"},
      {"トイレが空いています。", "厕所空着。"},
  };
  ExpectEach(rows);
}

}  // namespace

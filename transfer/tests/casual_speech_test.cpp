// Plain casual speech through the analyser, our parser and the whole transfer: a question asked by
// the rising tone alone (a question mark, no か) takes 吗 unless a word asks by itself; a volitional
// verb that ends the sentence proposes (吧); よ and the question の say nothing of their own; もう
// before an action not yet done says it is about to happen; a て-form that ends the sentence asks
// for the action; a bare noun that opens the sentence takes no comma. Each row's Chinese is what a speaker says (written by
// hand, not taken from the engine).
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class CasualSpeech : public karavel::morvandel::testing::SentenceTable {};

TEST_F(CasualSpeech, QuestionsAskedByTheToneAlone) {
  const Row rows[] = {
      {"もう食べた？", "已经吃了吗？ | 吃了吗？"},
      {"寒くない？", "不冷吗？"},
      {"明日来る？", "明天来吗？"},
      {"一緒に行く？", "一起去吗？"},
      {"これ、おいしい？", "这个，好吃吗？ | 这个好吃吗？"},
      {"ここ、座っていい？", "这里可以坐吗？ | 这里，可以坐吗？ | 可以坐这里吗？"},
      // A word that asks by itself, or か, already makes the question: no second 吗.
      {"何時に帰る？", "几点回去？"},
      {"どこに行く？", "去哪里？"},
      {"駅はどこですか？", "车站在哪里？"},
      {"もう食べましたか？", "已经吃了吗？"},
      // A bare noun asked stays a noun (厕所？), and a statement stays one.
      {"トイレ？", "厕所？"},
      {"もう食べた。", "已经吃了。"},
  };
  ExpectEach(rows);
}

// A verb said with its object that ends a question whether it was done takes 了 after both (睡觉了吗,
// never 睡了觉吗); a past asked about keeps its 的 between them.
TEST_F(CasualSpeech, DoneAskedOfAVerbWithItsObject) {
  const Row rows[] = {
      {"もう寝た？", "已经睡觉了吗？ | 睡了吗？ | 睡觉了吗？ | 已经睡了吗？"},
      {"寝ましたか。", "睡觉了吗？ | 睡了吗？"},
      {"電話しましたか。", "打电话了吗？ | 打过电话了吗？"},
      {"引っ越ししたの？", "搬家了吗？ | 搬家了？"},
      {"もう散歩した？", "已经散步了吗？ | 散步了吗？ | 散过步了吗？"},
      {"昨日、何時に寝た？", "昨天几点睡的？ | 昨天几点睡的觉？"},
      {"誰と話したの？", "跟谁聊的天？ | 和谁聊的天？ | 跟谁说的话？"},
  };
  ExpectEach(rows);
}

// Free is said of a person: asked of a time named bare or as the topic, with no one named, it is the
// hearer's (周末有空吗？); a seat stays empty (空着). Speech drops the い of います too (空いてます,
// 待ってます), read as the full form.
TEST_F(CasualSpeech, FreeAtATimeAndTheDroppedI) {
  const Row rows[] = {
      {"週末、空いてる？", "周末有空吗？"},
      {"明日、空いてますか。", "明天有空吗？"},
      {"今晩は空いていますか。", "今晚有空吗？"},
      {"私は明日空いています。", "我明天有空。"},
      {"この席、空いてますか。", "这个座位空着吗？ | 这个座位有人吗？"},
      {"今、待ってます。", "现在在等。 | 现在正在等。"},
      {"雨が降ってますね。", "在下雨。 | 在下雨呢。 | 正在下雨呢。"},
      {"待ってません。", "没等。 | 没在等。"},
  };
  ExpectEach(rows);
}

TEST_F(CasualSpeech, ProposalsWithAVolitionalVerb) {
  const Row rows[] = {
      {"一緒に行こう。", "一起去吧。"},
      {"明日また会おう。", "明天再见面吧。 | 明天再见吧。"},
      {"雨だから、タクシーで行こう。", "因为下雨，坐出租车去吧。 | 因为下雨，乘出租车去吧。 | 下雨了，坐出租车去吧。"},
      // With か it still proposes, and a question word keeps its question (何か says "some").
      {"行こうか。", "走吧。 | 去吧。"},
      {"何か食べようか。", "吃点什么吧。"},
      {"どこに行こうか。", "去哪里？ | 去哪里呢？"},
      // Going to do something proposes the going.
      {"見に行こう。", "去看吧。"},
      {"映画を見に行きましょう。", "去看电影吧。"},
      // A service proposed with か is offered: the speaker does it.
      {"手伝おうか。", "我来帮忙吧。 | 我来帮你吧。"},
      {"荷物、持とうか。", "我来拿行李吧。 | 我来拿吧。"},
      {"タクシー、呼ぼうか。", "我来叫出租车吧。"},
      // So is a favour offered with てあげようか, done for the hearer; told, it offers nothing.
      {"荷物、持ってあげようか。", "我来拿行李吧。 | 我来帮你拿行李吧。"},
      {"手伝ってあげようか。", "我来帮忙吧。 | 我来帮你吧。"},
      {"教えてあげようか。", "我来告诉你吧。"},
      {"荷物を持ってあげましょうか。", "我来拿行李吧。 | 我来帮你拿行李吧。"},
      {"弟に教えてあげた。", "告诉了弟弟。 | 我告诉了弟弟。"},
      // かな wonders: a question.
      {"彼、来るかな。", "他来吗？ | 他会来吗？"},
  };
  ExpectEach(rows);
}

// よ asserts with the tone: no 哟. After a volitional verb the proposal's 吧 speaks.
TEST_F(CasualSpeech, FinalYoSaysNothing) {
  const Row rows[] = {
      {"いいよ。", "好。 | 可以。 | 行。"},
      {"だめだよ。", "不行。"},
      {"これ、おいしいよ。", "这个很好吃。"},
      {"一緒に行こうよ。", "一起去吧。"},
  };
  ExpectEach(rows);
}

// The casual question の asks as んですか does: a past action asked about by its circumstance or by
// who did it ends in 的; without a question word the question mark asks with 吗.
TEST_F(CasualSpeech, QuestionNoAsksWithoutAWord) {
  const Row rows[] = {
      {"誰と来たの？", "跟谁来的？ | 和谁来的？"},
      {"それ、どこで買ったの？", "那个在哪里买的？"},
      {"いつ着いたの？", "什么时候到的？"},
      {"誰が作ったの？", "谁做的？ | 是谁做的？"},
      {"これは誰が書きましたか。", "这个是谁写的？ | 这是谁写的？ | 这个谁写的？"},
      // Who will do it is asked as it is.
      {"誰が行く？", "谁去？"},
      {"明日来るの？", "明天来吗？"},
      // A noun asked with the explaining なの asks with 吗 too.
      {"明日も仕事なの？", "明天也工作吗？ | 明天也上班吗？"},
  };
  ExpectEach(rows);
}

// もう before a verb not yet done that ends the sentence: 要…了; done already it stays 已经.
TEST_F(CasualSpeech, ActionAboutToHappen) {
  const Row rows[] = {
      {"もう寝る。", "要睡觉了。 | 要睡了。"},
      {"もう帰る？", "要回去了吗？"},
      {"もう帰ります。", "要回去了。"},
      {"もう帰るの？", "要回去了吗？"},
      {"もう食べた。", "已经吃了。"},
      {"もう帰りました。", "已经回去了。"},
      // Told the listener with ね, it is the speaker's own act (我要…了); 行く with nowhere named leaves.
      {"もう寝るね。", "我要睡觉了。 | 我要睡了。"},
      {"もう行くね。", "我要走了。"},
      {"もう寝るから。", "我要睡觉了。 | 我要睡了。"},
      // てしまう not yet done says it once.
      {"もう帰っちゃうの？", "要回去了吗？"},
  };
  ExpectEach(rows);
}

// A て-form that ends a casual sentence asks for the action: ちょっと before it is 一下 after it.
TEST_F(CasualSpeech, RequestByTeFormAlone) {
  const Row rows[] = {
      {"ちょっと待って。", "等一下。"},
      {"ちょっと待ってね。", "等一下。"},
      {"ちょっと待ってください。", "请等一下。"},
  };
  ExpectEach(rows);
}

// A thing made so with を is said before the verb with 把, the verb with its result after it: a sound,
// a machine or a warmth turned (调小), a room swept (打扫干净), anything else made so (弄短, 弄暗); asked
// for, casually too, a little of it (一点), told as done, 了.
TEST_F(CasualSpeech, ThingMadeSoWithWo) {
  const Row rows[] = {
      {"テレビの音を小さくしてください。", "请把电视的声音调小一点。"},
      {"エアコンの温度を少し低くしてもらえますか。", "能把空调的温度调低一点吗？"},
      {"部屋を暗くして。", "把房间弄暗一点。"},
      {"音を小さくしてくれない？", "能把声音调小一点吗？"},
      {"部屋をきれいにしました。", "把房间打扫干净了。 | 我把房间打扫干净了。"},
      {"髪を短くしてください。", "请把头发弄短一点。 | 请把头发剪短一点。"},
      // No thing named: the quality alone, a little of it.
      {"静かにしてくれない？", "能安静一点吗？"},
  };
  ExpectEach(rows);
}

// A favour asked casually with くれる by the tone, plain or denied, asks whether the hearer can (能…吗):
// 帮我 only where the act is done for the speaker, never before a verb that names the speaker itself
// (借给我, 叫醒我, 联系我, 给我打电话) or the hearer's own conduct (等); a phrase said aside stays first.
// なんで before a predicate asks why; 何で in kanji may ask by what means, and そうなん keeps its copula.
TEST_F(CasualSpeech, WhyAskedWithNande) {
  const Row rows[] = {
      {"なんで来なかったの？", "为什么没来？"},
      {"なんで泣いてるの？", "为什么哭？ | 为什么在哭？ | 你为什么哭？"},
      {"なんで知ってるの？", "为什么知道？ | 你为什么知道？ | 你怎么知道？"},
      {"そうなんです。", "是的。 | 是这样的。"},
  };
  ExpectEach(rows);
}

// A lowering (降ろす) with no load named, or of a person, lets one off (请在这里让我下车); a thing is unloaded.
// 寝かせる puts someone to bed (让孩子睡觉).
TEST_F(CasualSpeech, LettingOffAndPuttingToBed) {
  const Row rows[] = {
      {"ここで降ろしてください。", "请在这里让我下车。"},
      {"駅の前で降ろしてください。", "请在车站前面让我下车。 | 请在车站前让我下车。"},
      {"荷物を降ろしてください。", "请卸下行李。 | 请把行李卸下来。"},
      {"子供を早く寝かせて。", "让孩子早点睡觉。 | 早点让孩子睡觉。 | 快点让孩子睡觉。"},
  };
  ExpectEach(rows);
}

TEST_F(CasualSpeech, FavourAskedWithKureru) {
  const Row rows[] = {
      {"写真を撮ってくれない？", "能帮我拍照片吗？ | 能帮我拍张照片吗？ | 能给我拍张照吗？"},
      {"このペン、貸してくれる？", "这支笔能借给我吗？ | 能借给我这支笔吗？ | 能借给我这个笔吗？"},
      {"六時に起こしてくれる？", "六点能叫醒我吗？ | 能六点叫醒我吗？"},
      {"着いたら連絡してくれる？", "到了能联系我吗？ | 到了以后能联系我吗？"},
      {"駅に着いたら、電話してくれる？", "到了车站，能给我打电话吗？ | 到了车站，能给我打个电话吗？"},
      {"ちょっと待ってくれる？", "能等一下吗？"},
      // A wait kept up is asked as the hearer's own wait: a short one when nothing says where or how
      // long, kept up at a place named (等着), never 帮我在等.
      {"待っていてくれる？", "能等一下吗？ | 能等我一下吗？"},
      {"待っていてもらえますか。", "能等一下吗？ | 能等我一下吗？"},
      {"待ってもらえますか。", "能等一下吗？ | 能等我一下吗？"},
      {"ここで待っていてもらえますか。", "能在这里等着吗？ | 能在这里等一下吗？"},
      {"悪いけど、窓を閉めてくれる？", "不好意思，能帮我关窗户吗？ | 不好意思，能关一下窗户吗？"},
      {"帰りに新聞を買ってきてくれない？", "回来的时候能帮我买报纸吗？ | 回来时能帮我买份报纸吗？"},
  };
  ExpectEach(rows);
}

// A little of an act proposed with the volitional, or asked leave for with て(も)いい, is 一下 after
// the verb too, never 一点儿 before it.
TEST_F(CasualSpeech, ALittleOfAnActProposedOrAskedLeaveFor) {
  const Row rows[] = {
      {"ちょっと休もうよ。", "休息一下吧。"},
      {"ちょっと座ろう。", "坐一下吧。"},
      {"ちょっと待とうか。", "等一下吧。"},
      {"少し休みましょう。", "休息一下吧。"},
      {"もう少し待とう。", "再等一下吧。"},
      {"ちょっと見てもいいですか。", "可以看一下吗？"},
      {"これ、ちょっと使ってもいい？", "这个可以用一下吗？ | 这个，可以用一下吗？"},
      {"ちょっと試着してもいいですか。", "可以试穿一下吗？ | 可以试一下吗？"},
      // A noun said as a verb with する carries the verb's 一下 and 吧.
      {"ちょっと休憩しよう。", "休息一下吧。"},
      {"休憩しよう。", "休息吧。 | 休息一下吧。"},
      {"ちょっと確認してください。", "请确认一下。"},
  };
  ExpectEach(rows);
}

// A little said before the verb wherever it stands: with an object or a place between, before a
// favour asked with くれませんか, a causative's leave or a brief errand, 一下 follows the verb; 少し of a
// thing done is 一点 before the thing; of an act told with nothing done to, a little while (一会儿),
// or a little of what one knows or can do (懂一点).
TEST_F(CasualSpeech, ALittleWhereverTheVerbStands) {
  const Row rows[] = {
      {"ちょっと手伝ってくれませんか。", "能帮我一下吗？"},
      {"少し考えさせてください。", "请让我考虑一下。"},
      {"ちょっとトイレに行ってきます。", "去一下厕所。 | 我去一下厕所。 | 去一下洗手间。"},
      {"ちょっとこれを見てください。", "请看一下这个。"},
      {"日本に来る前に、少し日本語を勉強しました。", "来日本以前，学了一点日语。 | 来日本之前，学了一点日语。"},
      {"少しお金を貸してください。", "请借给我一点钱。"},
      {"少し寝ました。", "睡了一会儿。"},
      {"昨日は少し休みました。", "昨天休息了一会儿。"},
      {"少しわかります。", "懂一点。 | 明白一点。"},
      {"返すのを少し待ってください。", "请等一下再还。"},
  };
  ExpectEach(rows);
}

// A bare noun or time that opens the sentence needs no comma in Chinese; a list keeps its commas.
TEST_F(CasualSpeech, OpeningBareNounTakesNoComma) {
  const Row rows[] = {
      {"今、何時？", "现在几点？"},
      {"これ、いくら？", "这个多少钱？"},
      {"明日、何時に会う？", "明天几点见？"},
      {"頭、痛い。", "头疼。"},
      {"先週、映画を見ました。", "上个星期看了电影。 | 上周看了电影。"},
  };
  ExpectEach(rows);
}

// A quality exclaimed alone and shared with ね: 好…啊; いい is 好 itself; a question or a subject
// keeps what it had, a thing chosen with がいい its bare 好; a past quality alone tells how it was.
TEST_F(CasualSpeech, QualityExclaimedWithNe) {
  const Row rows[] = {
      {"眠いね。", "好困啊。"},
      {"寒いね！", "好冷啊！"},
      {"いいね。", "好啊。"},
      {"今日は暑いですね。", "今天很热。 | 今天很热啊。"},
      // Praised as good and shared with ね, a thing is not chosen: 很 and 啊.
      {"天気がいいですね。", "天气很好啊。 | 天气真好啊。"},
      {"ここは景色がいいですね。", "这里景色很好啊。 | 这里的景色很好啊。"},
      {"窓側の席がいいです。", "靠窗的座位好。"},
      {"寒い？", "冷吗？ | 冷？"},
      // Alone in the past it tells how it was, with 很; alone in the present it exclaims bare.
      {"おいしかった！", "很好吃！"},
      {"眠かった。", "很困。"},
      {"危ない！", "危险！"},
  };
  ExpectEach(rows);
}

// Casual speech drops を and へ: a bare noun before a transitive verb is its object, a place before
// 去 or 来 where one goes; a person or a time stays where it was, and so does a demonstrative unless
// the hearer is asked, urged or invited to act on it.
TEST_F(CasualSpeech, ObjectOrGoalWithItsParticleDropped) {
  const Row rows[] = {
      {"何飲みたい？", "想喝什么？"},
      {"昨日、何買った？", "昨天买了什么？ | 昨天买什么了？"},
      {"ビール、飲む？", "喝啤酒吗？"},
      {"お茶、飲もう。", "喝茶吧。"},
      {"窓開けて。", "开窗户。 | 开窗。 | 打开窗户。"},
      {"今日、どこ行った？", "今天去了哪里？ | 今天去哪里了？"},
      {"東京、行った？", "去了东京吗？ | 去东京了吗？"},
      // ない of having none takes the thing not had after 没有; の after a quality is the thing, with
      // no pause after it.
      {"お金、ない。", "没有钱。"},
      {"時間ない？", "没有时间吗？"},
      {"大きいの、ある？", "有大的吗？"},
      {"安いの、ない？", "没有便宜的吗？"},
      // Not an object: the one who acts, a time, a thing pointed at.
      {"私、知らない。", "我不知道。"},
      {"明日、何する？", "明天做什么？ | 明天干什么？"},
      {"これ、食べていい？", "这个可以吃吗？"},
      // A bare noun right before a verb is that verb's own, whatever follows it; a set phrase of a
      // noun and its verb is one with its を dropped too.
      {"映画見に行かない？", "要不要去看电影？"},
      {"ご飯食べに行こう。", "去吃饭吧。"},
      {"たばこ吸う？", "抽烟吗？"},
      {"鍵かけた？", "锁门了吗？"},
      // Past a pause too, a bare noun before a purpose of going is the purpose's, and a set phrase
      // is one across the pause.
      {"ご飯、食べに行かない？", "要不要去吃饭？ | 去不去吃饭？"},
      {"映画、見に行こうよ。", "去看电影吧。 | 我们去看电影吧。"},
      {"ビール、飲みに行こう。", "去喝啤酒吧。"},
      {"ご飯、食べた？", "吃饭了吗？ | 吃了吗？ | 吃过饭了吗？"},
      {"鍵、かけた？", "锁门了吗？"},
      // A thing pointed at in a request, a proposal or an invitation is what is acted on.
      {"それ取って。", "拿那个。 | 把那个拿给我。 | 帮我拿那个。"},
      {"ねえ、これ見て。", "喂，看一下这个。 | 喂，你看这个。 | 喂，看这个。"},
      {"これ使ってください。", "请用这个。"},
      {"これ食べよう。", "吃这个吧。"},
      {"これ使わない？", "要不要用这个？"},
  };
  ExpectEach(rows);
}

// The words a speaker calls himself or herself by in speech are 我 (俺, あたし), as 僕 is.
TEST_F(CasualSpeech, SpeakerCalledByACasualWord) {
  const Row rows[] = {
      {"俺も行く。", "我也去。"},
      {"俺たちは先に行く。", "我们先去。"},
      {"あたしは知らない。", "我不知道。"},
  };
  ExpectEach(rows);
}

// Casual speech drops the particle of a set phrase that tells how the speaker feels: the phrase
// still says it with its one Chinese verb (のど渇いた: 渴了, never 有嗓子渴).
TEST_F(CasualSpeech, SpeakersStateWithTheParticleDropped) {
  const Row rows[] = {
      {"のど渇いた。", "渴了。 | 口渴了。"},
      {"喉渇いたね。", "渴了。 | 口渴了。"},
      {"お腹すいた。", "饿了。 | 肚子饿了。"},
      {"腹減った。", "饿了。 | 肚子饿了。"},
      {"お腹減ったね。", "饿了。 | 肚子饿了。"},
      {"風邪ひいた。", "感冒了。"},
      {"熱出た。", "发烧了。"},
      {"肩凝った。", "肩膀酸了。"},
      {"お腹、すいた。", "饿了。 | 肚子饿了。"},
      {"風邪、ひいちゃった。", "感冒了。"},
      // With the particle it says the same.
      {"のどが渇きました。", "渴了。 | 口渴了。"},
      {"熱が出ました。", "发烧了。"},
  };
  ExpectEach(rows);
}

// A reason with から before an act asked for in casual speech, proposed or told as one's own with ね
// is said side by side with it, with no 因为 (很冷，关窗户; 累了，休息一下吧); before a plain statement it keeps its word.
TEST_F(CasualSpeech, ReasonBeforeAnActAskedOrProposed) {
  const Row rows[] = {
      {"暑いから、窓開けて。", "很热，开窗户。 | 很热，打开窗户。 | 好热，开窗吧。"},
      {"危ないから、触らないで。", "很危险，别摸。 | 很危险，不要摸。 | 危险，别碰。"},
      {"疲れたから、ちょっと休もう。", "累了，休息一下吧。"},
      {"寒いから、早く帰りましょう。", "很冷，早点回去吧。 | 很冷，快点回去吧。"},
      {"寒いから、もう帰るね。", "很冷，我要回去了。"},
      {"寒いから、コートを着た。", "很冷，所以穿了大衣。 | 因为很冷，穿了大衣。"},
  };
  ExpectEach(rows);
}

// An act asked for casually with the て-form or ないで alone, its reason after it closing the sentence
// with から, is asked as a sentence that stops there is (等一下, 别担心), the reason beside it with no
// 因为; a little wait asked for is brief (等一下), a longer one goes on (等着).
TEST_F(CasualSpeech, ARequestBeforeItsReasonAsAnAfterthought) {
  const Row rows[] = {
      {"ちょっと待ってて、すぐ戻るから。", "等一下，马上回来。 | 等一下，我马上回来。"},
      {"ここで待ってて、すぐ来るから。", "在这里等着，马上来。 | 在这里等着，我马上来。"},
      {"少し休んで、疲れてるから。", "休息一下，累了。 | 休息一下吧，你累了。"},
      {"心配しないで、大丈夫だから。", "别担心，没事。 | 别担心，没事的。 | 不要担心，没关系。"},
      {"触らないで、危ないから。", "别摸，很危险。 | 不要摸，很危险。"},
      {"早く来て、もうすぐ始まるから。", "快点来，马上就开始了。 | 快点来，马上就开始。 | 快点来，快开始了。"},
      {"ちょっと待ってて。", "等一下。"},
      {"ちょっと待っていてください。", "请等一下。 | 请稍等。"},
      // から closing a sentence of one clause after an act to come tells what one will do: no 因为.
      {"すぐ行くから。", "马上去。 | 我马上去。 | 马上就去。"},
      {"後で電話するから。", "待会儿打电话。 | 待会儿给你打电话。"},
      {"すぐ戻りますから。", "马上回来。 | 我马上回来。"},
      // A state said so answers why, and ので keeps its 因为 too.
      {"時間がないので。", "因为没有时间。"},
  };
  ExpectEach(rows);
}

// A sentence that stops at ないで asks not to (别), and ちゃだめ says it is not allowed (不能); asked when, where or with whom a past action
// happened, the verb closes with 的 without の too.
TEST_F(CasualSpeech, ProhibitionAndPastCircumstanceWithoutAnEnding) {
  const Row rows[] = {
      {"心配しないで。", "别担心。"},
      {"泣かないで。", "别哭。"},
      {"いつ来た？", "什么时候来的？"},
      {"どこで買った？", "在哪里买的？"},
      {"誰と話した？", "跟谁说的？ | 和谁说的？ | 跟谁聊的？ | 跟谁聊的天？"},
      // What was done is asked, not its circumstance: the past stays 了.
      {"何買った？", "买了什么？ | 买什么了？"},
      // ちゃだめ and じゃいけない are ては said in speech: not allowed.
      {"ここで泳いじゃだめ。", "不能在这里游泳。 | 这里不能游泳。"},
      {"見ちゃだめ。", "不能看。 | 别看。"},
      {"飲んじゃだめです。", "不能喝。"},
      {"触っちゃいけない。", "不能摸。 | 不能碰。"},
  };
  ExpectEach(rows);
}

// A question word with でも or も means any: 都 before the predicate, and with いい any will do; a
// noun with でいい is what will do (就行), asked: 可以吗; a noun with でもいい keeps 也.
TEST_F(CasualSpeech, AnyAndWhatWillDo) {
  const Row rows[] = {
      {"何でも食べる。", "什么都吃。"},
      {"誰でも知っている。", "谁都知道。"},
      {"何でも好きです。", "什么都喜欢。"},
      {"どこでも行ける。", "哪里都能去。"},
      {"誰でもいいです。", "谁都可以。 | 谁都行。"},
      {"これでいいです。", "这个就行。 | 这样就行。"},
      {"明日でいい？", "明天可以吗？ | 明天行吗？"},
      {"ペンでいいですか。", "笔可以吗？ | 笔行吗？"},
      {"自由席でもいいです。", "非对号座位也可以。 | 自由席也可以。 | 自由座也可以。"},
  };
  ExpectEach(rows);
}

// The contracted forms of speech read as the forms they stand for: てる/てた as ている/ていた (the
// verb's own aspect: 在, 着, 了), ちゃう/じゃう as てしまう (one 了), とく as ておく (先…好), and ていて
// closing the sentence asks to stay or go on so: an action or state that lasts takes 着, a change
// is proposed with 吧. やめとく declines (算了).
TEST_F(CasualSpeech, ContractedFormsReadAsTheFullForms) {
  const Row rows[] = {
      {"今、テレビを見てる。", "现在在看电视。"},
      {"子供が寝てる。", "孩子在睡觉。"},
      {"窓が開いてる。", "窗户开着。"},
      {"電車が遅れてる。", "火车晚点了。 | 电车晚点了。"},
      {"鍵を忘れてた。", "忘了钥匙。"},
      {"ケーキ、食べちゃった。", "吃了蛋糕。 | 蛋糕吃了。"},
      {"全部飲んじゃった。", "全部喝了。"},
      {"財布をなくしちゃった。", "钱包丢了。"},
      {"駅で待ってて。", "在车站等着。"},
      {"先に帰ってて。", "先回去吧。"},
      {"名前を書いとく。", "先写好名字。"},
      {"ホテルを予約しとく。", "先预订好酒店。"},
      {"今日はやめとく。", "今天算了。"},
      // The full forms say the same.
      {"今、テレビを見ている。", "现在在看电视。"},
      {"全部飲んでしまった。", "全部喝了。"},
      {"駅で待っていて。", "在车站等着。"},
      // よ after a て-form stays the final particle of a request.
      {"ちょっと待ってよ。", "等一下。"},
  };
  ExpectEach(rows);
}

// れる after a verb of one stem or 来る is the potential said without its ら, never a passive.
TEST_F(CasualSpeech, PotentialSaidWithoutRa) {
  const Row rows[] = {
      {"明日、来れる？", "明天能来吗？"},
      {"明日は来れません。", "明天不能来。"},
      {"朝六時に起きれる？", "早上六点能起床吗？"},
      {"一人で着れる？", "一个人能穿吗？"},
      // The passive of a five-row verb keeps its れる.
      {"財布を盗まれた。", "钱包被偷了。"},
  };
  ExpectEach(rows);
}

// The plain negative of an action asked with the tone alone invites (要不要); a state, a thing
// known, まだ, の or a named doer keep the question. どうした asked is 怎么了, また今度 puts off.
TEST_F(CasualSpeech, InvitationsAndSetPhrases) {
  const Row rows[] = {
      {"一緒に食べない？", "要不要一起吃？"},
      {"駅まで一緒に歩かない？", "要不要一起走到车站？"},
      {"知らない？", "不知道吗？"},
      {"まだ来ない？", "还没来吗？"},
      {"行かないの？", "不去吗？"},
      {"彼は来ない？", "他不来吗？"},
      {"どうしたんですか。", "怎么了？"},
      {"どうした？", "怎么了？"},
      {"どうしたらいいですか。", "怎么办好呢？ | 怎么办才好？ | 怎么办？"},
      {"じゃあ、また今度。", "那么，下次吧。 | 那下次吧。"},
      // また with a time closing what is said parts till then.
      {"また明日ね。", "明天见。"},
      {"また来週。", "下个星期见。 | 下周见。"},
  };
  ExpectEach(rows);
}

// どうする or どうしよう closing the sentence asks what to do (怎么办), after a condition too, and a
// thing named before it is what it is about, never the object of a 做.
TEST_F(CasualSpeech, WhatToDoAsked) {
  const Row rows[] = {
      {"雨だったらどうする？", "如果下雨怎么办？ | 下雨的话怎么办？"},
      {"店が閉まってたらどうする？", "如果店关门了怎么办？"},
      {"どうしますか。", "怎么办？"},
      {"どうしよう。", "怎么办。 | 怎么办？"},
      {"どうするの？", "怎么办？"},
      {"これ、どうする？", "这个怎么办？"},
      {"晩ご飯、どうする？", "晚饭怎么办？"},
  };
  ExpectEach(rows);
}

// めっちゃ and its kind say how much of a quality there is, as すごく does: 特别 before it, and no
// kana of theirs left.
TEST_F(CasualSpeech, DegreeSaidCasually) {
  const Row rows[] = {
      {"この店、めっちゃおいしい。", "这家店特别好吃。"},
      {"めっちゃ寒い。", "特别冷。"},
      {"めちゃめちゃ楽しかった。", "特别开心。"},
  };
  ExpectEach(rows);
}

// もう before a noun or a な-adjective said as the predicate says it has come to be so, 了 closing it
// once; before what one can no longer do 已经 stays before the modal, as まだ does before what one
// still can.
TEST_F(CasualSpeech, StateReachedAfterMou) {
  const Row rows[] = {
      {"もう無理。", "已经不行了。"},
      {"もう大丈夫？", "已经没事了吗？"},
      {"もう大人だ。", "已经是大人了。"},
      {"もうお腹いっぱい。", "已经吃饱了。"},
      {"もう歩けない。", "已经不能走了。 | 已经走不动了。"},
      {"もう行けません。", "已经不能去了。"},
      {"まだ歩ける。", "还能走。"},
      // A te-form clause set off by a comma is a step before it, not how it is done.
      {"足をけがして、もう歩けない。", "脚受伤了，已经不能走了。 | 脚受伤，已经不能走了。"},
  };
  ExpectEach(rows);
}

// そろそろ or もう before an act proposed says it is time for it (该…了吧), the negative question no
// invitation and 行く with nowhere named leaving; before a plain verb it is about to happen (快要…了).
// もう少しで before a verb is soon, as もうすぐ.
TEST_F(CasualSpeech, TimeToActAndAlmostThere) {
  const Row rows[] = {
      {"そろそろ行かない？", "该走了吧？"},
      {"そろそろ帰らない？", "该回去了吧？"},
      {"そろそろ帰ろう。", "该回去了吧。 | 该回去了。"},
      {"そろそろ出かけましょう。", "该出门了吧。 | 该出去了吧。"},
      {"そろそろ始まるよ。", "快要开始了。"},
      {"もう少しで着くよ。", "马上就到。 | 快到了。"},
      {"もう少しで終わる。", "马上就结束。 | 快结束了。"},
      // A place named keeps 去.
      {"そろそろ駅に行こう。", "该去车站了吧。"},
      // もう before an act proposed says the same; before a number it counts one more.
      {"もう帰ろうか。", "该回去了吧。"},
      {"もう行こう。", "该走了吧。"},
      {"もう寝ましょう。", "该睡觉了吧。 | 该睡了吧。"},
      {"もう家に帰ろう。", "该回家了吧。"},
      {"もう一杯飲もう。", "再喝一杯吧。"},
  };
  ExpectEach(rows);
}

// A place before まで and 行く is where one goes: 去 takes it as its object, never 去到; walking
// there or waiting until a time keeps 到.
TEST_F(CasualSpeech, PlaceGoneToWithMade) {
  const Row rows[] = {
      {"駅まで一緒に行く？", "一起去车站吗？"},
      {"空港まで行きたい。", "想去机场。"},
      {"空港までバスで行った。", "坐公共汽车去了机场。 | 坐公交车去了机场。 | 坐巴士去了机场。"},
      {"ホテルまで歩いた。", "走到酒店。 | 走到了酒店。"},
      {"三時まで待つ。", "等到三点。"},
  };
  ExpectEach(rows);
}

// よく before sleeping says how well it went (睡得好), denied how badly (没睡好, 睡不好, never 经常没睡着);
// after a time that comes round it says how often.
TEST_F(CasualSpeech, SleptWell) {
  const Row rows[] = {
      {"おはよう、よく寝た？", "早上好，睡得好吗？ | 早，睡得好吗？"},
      {"よく眠れましたか。", "睡得好吗？"},
      {"昨日はよく眠れた。", "昨天睡得很好。"},
      {"子供のころはよく寝た。", "小时候经常睡觉。"},
      {"昨日の夜はよく眠れなかった。", "昨天晚上没睡好。"},
      {"最近よく眠れません。", "最近睡不好。"},
      {"よく寝なかった。", "没睡好。"},
  };
  ExpectEach(rows);
}

// 早く before a verb: of a habit 很早, urging in a casual request 快点, otherwise 早点; 急いで asked
// is 快点 too, and before going or coming it keeps the going (快点来, never 请快点 alone), the place
// gone to after 去 (快点去机场, never 快点机场去).
TEST_F(CasualSpeech, EarlyAndHurry) {
  const Row rows[] = {
      {"弟は毎日早く寝ます。", "弟弟每天很早睡觉。"},
      {"毎朝早く起きる。", "每天早上很早起床。"},
      {"早く食べて。", "快点吃。"},
      {"早く起きてね。", "快点起床。"},
      {"明日は早く起きたい。", "明天想早点起床。"},
      {"早く寝てください。", "请早点睡觉。"},
      {"急いで。", "快点。"},
      {"急いでください。", "请快点。"},
      // 快点 is a little already: no 一下 after it.
      {"少し急いでもらえますか。", "能快点吗？ | 能快一点吗？ | 能稍微快点吗？"},
      {"ちょっと急いで。", "快点。 | 快一点。"},
      {"急いで来てください。", "请快点来。"},
      {"急いで行きましょう。", "快点去吧。"},
      {"急いで病院に行きたいです。", "想快点去医院。 | 我想快点去医院。"},
      {"空港まで急いで行きたい。", "想快点去机场。"},
      {"駅に急いで行きました。", "快点去了车站。 | 快点去车站了。"},
      {"病院へ急いで来てください。", "请快点来医院。"},
  };
  ExpectEach(rows);
}

// Asked to call or contact with no one named, Chinese names the speaker; a named one or a
// statement keeps what it has.
TEST_F(CasualSpeech, CallMeAndContactMe) {
  const Row rows[] = {
      {"電話して。", "给我打电话。"},
      {"電話してね。", "给我打电话。"},
      {"電話してください。", "请给我打电话。"},
      {"帰ったら電話して。", "回去了给我打电话。 | 回去以后给我打电话。"},
      {"連絡して。", "联系我。"},
      {"明日連絡してください。", "请明天联系我。"},
      {"友達に連絡してください。", "请联系朋友。"},
      {"さっき電話しました。", "刚才打了电话。"},
  };
  ExpectEach(rows);
}

// 何か with no particle before a transitive verb is what is done, after the verb: 点什么 when asked,
// 点东西 when proposed (点什么 reads as a question there).
TEST_F(CasualSpeech, SomethingAsTheObject) {
  const Row rows[] = {
      {"何か飲みたい。", "想喝点什么。 | 想喝点东西。"},
      {"何か食べる？", "吃点什么？ | 要吃点什么吗？"},
      {"何か飲みますか。", "要喝点什么吗？ | 喝点什么吗？"},
      {"何か書いて。", "写点什么。 | 写点东西。"},
      {"何か食べましょう。", "吃点东西吧。"},
  };
  ExpectEach(rows);
}

// A word said alone as a reply (無理, 本当, まだ, in kanji or kana), a question word before a pointing word, a
// negative question of a quality with a degree word, てみて asked of a verb alone, もらえる of a
// thing asked, and a verb alone before ごめん.
TEST_F(CasualSpeech, ShortRepliesAndQuestions) {
  const Row rows[] = {
      {"明日は無理。", "明天不行。"},
      {"本当に？", "真的？ | 真的吗？"},
      // Casual writing spells them in kana.
      {"ほんとに？", "真的？ | 真的吗？"},
      {"ほんと？", "真的？ | 真的吗？"},
      {"げんき？", "你好吗？"},
      {"明日ひま？", "明天有空吗？"},
      {"だいじょうぶ？", "没事吗？ | 没事吧？"},
      {"それはむりだ。", "那个不行。 | 那不行。"},
      {"まじで？", "真的？ | 真的吗？"},
      {"その話、本当？", "那个话是真的吗？ | 那件事是真的吗？"},
      {"まだ？", "还没好吗？"},
      {"誰あれ？", "那个是谁？ | 那是谁？"},
      {"少し寒くない？", "不是有点冷吗？"},
      // Without a degree word the negative question stays one.
      {"寒くない？", "不冷吗？"},
      {"飲んでみて。", "喝喝看。"},
      {"着てみてください。", "请穿穿看。"},
      {"地図をもらえますか。", "能给我地图吗？"},
      {"説明してもらえますか。", "能帮我说明一下吗？"},
      {"忘れてごめん。", "对不起，忘了。"},
      // わかる of a way or a place is knowing it.
      {"道がわかりません。", "不知道路。"},
  };
  ExpectEach(rows);
}

// A quality said to be too much and asked with a negation asks for agreement: 是不是 before it and 了
// after it, in the past or the polite form too (是不是太贵了？); after a little it is 有点太, asked or
// said, and denied it is not too much (不太贵).
TEST_F(CasualSpeech, TooMuchAskedForAgreement) {
  const Row rows[] = {
      {"この服、高すぎない？", "这件衣服是不是太贵了？"},
      {"ちょっと高すぎない？", "是不是有点太贵了？"},
      {"昨日の映画、長すぎなかった？", "昨天的电影是不是太长了？ | 昨天的电影，是不是太长了？"},
      {"この靴、大きすぎないですか。", "这双鞋是不是太大了？"},
      {"このスープは少し辛すぎます。", "这个汤有点太辣了。"},
      {"高すぎません。", "不太贵。"},
  };
  ExpectEach(rows);
}

// A thing chosen with にする is what one will have: a dish eaten, a drink drunk, anything else taken;
// a thing made into another (AをBにする) or a time chosen is no such choice. The casual じゃあ runs
// on with 那.
TEST_F(CasualSpeech, ChoiceWithNiSuru) {
  const Row rows[] = {
      {"じゃあ、ラーメンにしよう。", "那吃拉面吧。 | 那就吃拉面吧。"},
      {"今日はカレーにしよう。", "今天吃咖喱吧。"},
      {"私はコーヒーにします。", "我喝咖啡。 | 我要咖啡。"},
      {"これにします。", "要这个。 | 我要这个。 | 就要这个。"},
  };
  ExpectEach(rows);
}

// A thing named alone before a comma and then told done is the topic, named first (钱包忘了); asked
// for or held now it stays the object after the verb, and a place gone to stays the goal. A shop that is open is the subject of 开门.
TEST_F(CasualSpeech, ThingNamedBeforeTheComma) {
  const Row rows[] = {
      {"財布、忘れちゃった。", "钱包忘了。"},
      {"この本、もう読んだ？", "这本书已经看了吗？ | 这本书看了吗？"},
      {"その映画、見た？", "那部电影看了吗？ | 那部电影看过吗？"},
      {"傘、持ってる？", "带伞了吗？ | 有伞吗？"},
      {"東京、行った？", "去了东京吗？ | 去东京了吗？"},
      {"その本、貸して。", "借给我那本书。 | 那本书借给我。 | 把那本书借给我。"},
      {"あの店、まだ開いてる？", "那家店还开门吗？ | 那家店还开着吗？"},
  };
  ExpectEach(rows);
}

// A thing liked, known or spoken named before the comma of a question is the object, and the comma
// goes with it behind the verb; a bus or a train named so is what comes or leaves (走), and goes (去)
// only to a place named.
TEST_F(CasualSpeech, ObjectOrVehicleBeforeTheCommaOfAQuestion) {
  const Row rows[] = {
      {"日本の料理、好き？", "喜欢日本菜吗？ | 喜欢日本料理吗？"},
      {"コーヒー、好き？", "喜欢咖啡吗？"},
      {"中国語、わかる？", "懂汉语吗？ | 懂中文吗？"},
      {"道、知ってる？", "知道路吗？ | 认识路吗？"},
      {"バス、もう来てる？", "公共汽车已经来了吗？ | 公交车已经来了吗？"},
      {"タクシー、来た？", "出租车来了吗？"},
      {"電車、行っちゃった。", "火车走了。 | 电车走了。 | 火车开走了。"},
      {"最終のバス、もう行っちゃった？", "最后的公共汽车，已经走了吗？ | 末班车已经走了吗？"},
      {"この電車、新宿行く？", "这趟火车去新宿吗？ | 这趟火车，去新宿吗？ | 这趟电车，去新宿吗？"},
      {"この電車は上海に行きますか。", "这趟火车去上海吗？"},
  };
  ExpectEach(rows);
}

// A clause quoted with って and nothing after it is what one heard (听说), a noun before だって the
// predicate heard; って before the rest of the sentence names its topic and says nothing itself; だって
// of "even" inside the sentence stays.
TEST_F(CasualSpeech, HeardOrTopicWithTte) {
  const Row rows[] = {
      {"明日、雨だって。", "听说明天下雨。"},
      {"明日は雪だってよ。", "听说明天下雪。"},
      {"あの店、おいしいって。", "听说那家店很好吃。 | 听说那家店好吃。"},
      {"もう始まったって。", "听说已经开始了。"},
      {"彼女は日本人だって。", "听说她是日本人。"},
      {"明日は休みだって。", "听说明天休息。 | 听说明天放假。"},
      {"田中さん、来ないって。", "听说田中先生不来。 | 听说田中不来。"},
      {"ラーメンって、おいしい？", "拉面好吃吗？ | 拉面，好吃吗？"},
      {"日本語って難しいね。", "日语很难啊。 | 日语好难啊。 | 日语真难啊。"},
      {"子供だって知っている。", "连孩子都知道。 | 连孩子也知道。 | 甚至孩子也知道。"},
  };
  ExpectEach(rows);
}

// Feelings and replies said alone as a speaker says them: そう as a reply asks, takes news in or agrees;
// よかった of how things turned out is relief; a quality cried out alone is 好…; a look of a quality
// ends a sentence alone; being late said plainly of now is about to befall one (要…了), not as a habit.
TEST_F(CasualSpeech, FeelingsAndRepliesSaidAlone) {
  const Row rows[] = {
      {"そうなんだ。", "原来是这样。"},
      {"そうなんだ、知らなかった。", "原来是这样，不知道。 | 原来是这样，我不知道。"},
      {"そうか。", "是吗。 | 这样啊。"},
      {"そうなの？", "是吗？"},
      {"そうだね。", "是啊。"},
      {"そうですね。", "是啊。"},
      {"そうなんです。", "是的。"},
      {"まあね。", "还行吧。"},
      {"よかった！", "太好了！"},
      {"それはよかった。", "那太好了。"},
      {"無事でよかった。", "平安太好了。 | 平安无事太好了。"},
      {"このホテル、よかった。", "这家酒店很好。"},
      {"すごい！", "好厉害！"},
      {"寒い！", "好冷！"},
      {"眠い。", "困。 | 好困。"},
      {"おいしそう！", "看起来很好吃！ | 好像很好吃！"},
      {"楽しそう。", "看起来很开心。"},
      {"やばい、遅れる。", "糟了，要迟到了。"},
      {"ごめん、遅れる。", "对不起，要迟到了。 | 对不起，我要迟到了。"},
      {"急がないと遅れるよ。", "不快点就要迟到了。"},
      {"間に合わないよ。", "要来不及了。"},
      {"いつも遅れる。", "总是迟到。"},
      {"彼は先生なんだ。", "他是老师。"},
      {"今日は休みなんだ。", "今天休息。"},
  };
  ExpectEach(rows);
}

// Final particles said with their force: よね, でしょ and んじゃない asked want agreement with what is
// stated, a quality with its 很 (吧 and a question mark, no 吗, no 不是), っけ asks
// what was forgotten (来着), じゃん points it out (嘛), かも says what may be (可能), かな after a plain
// verb wonders what will come (会…吗), ぜ after a proposal adds nothing to its 吧.
TEST_F(CasualSpeech, FinalParticlesWithTheirForce) {
  const Row rows[] = {
      {"今日、寒いよね。", "今天很冷吧？"},
      {"あの映画、面白かったよね。", "那部电影很有意思吧？"},
      {"明日は休みですよね。", "明天休息吧？ | 明天是休息日吧？"},
      {"彼も来るよね。", "他也来吧？ | 他也会来吧？"},
      {"君も来るでしょ？", "你也会来吧？"},
      {"明日、休みでしょ？", "明天休息吧？"},
      {"これ、高いでしょ？", "这个很贵吧？"},
      {"この店、安いよね？", "这家店很便宜吧？"},
      {"これ、高いんじゃない？", "这个很贵吧？"},
      {"もう閉まってるんじゃない？", "已经关门了吧？"},
      {"彼、来ないんじゃない？", "他不来吧？ | 他不会来吧？"},
      // Without the explaining ん it still asks "isn't it".
      {"学生じゃない？", "不是学生吗？"},
      {"彼の名前、何だっけ？", "他的名字，是什么来着？ | 他叫什么名字来着？"},
      // 来着 closes the question after the place the verb takes behind it.
      {"鍵、どこに置いたっけ？", "钥匙，放在哪里了来着？ | 钥匙放在哪里了来着？"},
      {"どこにあったっけ？", "在哪里来着？"},
      {"これ、高いじゃん。", "这个很贵嘛。"},
      // After a quality じゃない never denies it: stated it points it out as じゃん does, asked it is
      // "isn't it very", with one 吗.
      {"この部屋、広いじゃない。", "这个房间很宽敞嘛。"},
      {"これ、高いじゃない？", "这个不是很贵吗？"},
      {"いいじゃないか。", "不是很好吗？"},
      {"雨、降るかも。", "可能会下雨。"},
      {"明日、行けないかも。", "明天可能不能去。 | 明天可能去不了。"},
      {"ちょっと高いかも。", "可能有点贵。"},
      {"明日、晴れるかな。", "明天会放晴吗？ | 明天会晴吗？"},
      {"もう帰ろうぜ。", "该回去了吧。 | 回去吧。"},
  };
  ExpectEach(rows);
}

// Two bare nouns before ある: the one next to the verb is the thing there, the one before it where, said
// first with no pause (这附近有便利店吗).
TEST_F(CasualSpeech, PlaceAndThingBeforeAru) {
  const Row rows[] = {
      {"この辺、コンビニある？", "这附近有便利店吗？ | 这一带有便利店吗？"},
      {"駅、トイレある？", "车站有厕所吗？"},
      {"部屋、タオルある？", "房间有毛巾吗？ | 房间里有毛巾吗？"},
      {"時間ある？", "有时间吗？"},
  };
  ExpectEach(rows);
}

// Shutting or opening asked for casually with the bare て-form is asked for done, with its result
// (关上, 打开); asked politely or told done it keeps the plain verb. わかんない and つまんない are speech's
// わからない and つまらない.
TEST_F(CasualSpeech, ShutOrOpenAskedAndContractedNegatives) {
  const Row rows[] = {
      {"窓閉めて。", "关上窗户。 | 把窗户关上。"},
      {"寒いから、窓閉めて。", "很冷，关上窗户。 | 好冷，把窗户关上。"},
      {"ドア、開けて。", "打开门。 | 把门打开。"},
      {"窓を閉めてください。", "请关窗户。 | 请把窗户关上。"},
      {"わかんない。", "不知道。 | 不明白。"},
      {"全然わかんない。", "完全不知道。 | 完全不明白。 | 一点都不明白。"},
      {"この映画、つまんない。", "这部电影很没意思。 | 这部电影没意思。"},
  };
  ExpectEach(rows);
}

// Rain or snow named alone before a comma falls as the one verb of 雨が降る (下雪了, 在下雪吗).
TEST_F(CasualSpeech, WeatherNamedBeforeTheComma) {
  const Row rows[] = {
      {"雪、降ってきた。", "下雪了。 | 开始下雪了。 | 下起雪来了。"},
      {"雪、降ってる？", "在下雪吗？"},
  };
  ExpectEach(rows);
}

// Where someone or something is, asked or told with no copula, still says 在 (你现在在哪里); a place
// named as one keeps 是 (这里是哪里).
TEST_F(CasualSpeech, WhereSomeoneIsWithoutACopula) {
  const Row rows[] = {
      {"今、どこ？", "现在在哪里？ | 你现在在哪里？ | 你现在在哪儿？"},
      {"お母さんは今どこ？", "母亲现在在哪里？ | 妈妈现在在哪里？ | 妈妈现在在哪儿？"},
      {"鍵はどこなの？", "钥匙在哪里？ | 钥匙在哪儿？ | 钥匙在哪里呢？"},
      {"駅はあそこよ。", "车站在那里。 | 车站在那儿。"},
      {"ここはどこ？", "这里是哪里？ | 这是哪儿？"},
  };
  ExpectEach(rows);
}

}  // namespace

namespace {

// Who, what or when asked with no copula says 是 before the question word, the comma after what is
// asked of gone (那个人是谁？, never 那个人，谁？), as where says 在 (厕所在哪里？). Whose a thing is,
// said with の alone, is 是…的, asked or told.
TEST_F(CasualSpeech, WhoWhatOrWhenWithoutACopula) {
  const Row rows[] = {
      {"あの人、誰？", "那个人是谁？ | 那人是谁？"},
      {"あの人は誰？", "那个人是谁？ | 那人是谁？"},
      {"これ、何？", "这个是什么？ | 这是什么？"},
      {"お名前は何？", "名字是什么？ | 你叫什么名字？"},
      {"次、いつ？", "下一个是什么时候？ | 下次是什么时候？"},
      {"トイレ、どこ？", "厕所在哪里？ | 厕所在哪儿？"},
      {"何が好き？", "喜欢什么？ | 你喜欢什么？"},
      {"この傘、誰の？", "这把伞是谁的？"},
      {"これ、あなたの？", "这个是你的吗？ | 这是你的吗？"},
      {"この傘、田中さんの？", "这把伞是田中先生的吗？ | 这把伞是田中的吗？"},
      {"それ、私の。", "那个是我的。 | 那是我的。"},
      // After a verb の asks and says nothing itself.
      {"どこ行くの？", "去哪里？ | 你去哪里？"},
  };
  ExpectEach(rows);
}

}  // namespace

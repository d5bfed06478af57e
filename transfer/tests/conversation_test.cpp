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

// そうだ after a terminal form reports what one has heard: 听说 opens the sentence, and the
// report is stated as a plain statement would be (听说明天很冷); そうだ after a stem is how a
// thing looks, and says nothing of hearing.
TEST_F(Conversation, HearsayOpensTheSentenceWithTingshuo) {
  const Row rows[] = {
      {"明日は寒いそうです。", "听说明天很冷。"},
      {"彼は来ないそうです。", "听说他不来。"},
      {"この店のラーメンはおいしいそうです。", "听说这家店的拉面很好吃。"},
      {"このケーキはおいしそうです。", "这个蛋糕好像很好吃。 | 这个蛋糕看起来很好吃。"},
  };
  ExpectEach(rows);
}

}  // namespace

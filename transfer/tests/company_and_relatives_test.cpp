// Whom an act is done with, and what a clause before a noun says of it, through the analyser, our
// parser and the whole transfer. Each row's Chinese is written by hand from the grammar of both
// languages, not taken from the engine.
#include <gtest/gtest.h>

#include "whole_sentence.h"

namespace {

using Row = karavel::morvandel::testing::SentenceRow;
class CompanyAndRelatives : public karavel::morvandel::testing::SentenceTable {};

// A person with と before a noun that is no person is the company of the act: 跟/和 and the person
// go before the verb (an action noun with する, or one under つもり, too), never into its object or
// its goal. Two people, a person and an animal that are the subject, or two places stay a list
// joined by 和.
TEST_F(CompanyAndRelatives, APersonWithToIsTheCompanyBeforeTheVerb) {
  const Row rows[] = {
      {"妹と買い物に行きます。", "跟妹妹去买东西。 | 和妹妹去买东西。"},
      {"友達と映画を見ました。", "跟朋友看了电影。 | 和朋友看了电影。"},
      {"兄と車を洗いました。", "跟哥哥洗了车。 | 跟哥哥洗了汽车。 | 和哥哥洗了车。"},
      {"家族と京都へ行きたいです。", "想跟家人去京都。 | 想和家人去京都。"},
      {"友達と旅行しました。", "跟朋友旅行了。 | 和朋友旅行了。 | 跟朋友去旅行了。"},
      {"夏休みに家族と旅行するつもりです。", "暑假打算跟家人旅行。 | 暑假打算和家人旅行。 | 暑假打算跟家人去旅行。"},
      {"友達と京都に行くつもりです。", "打算跟朋友去京都。 | 打算和朋友去京都。"},
      {"父と母が来ました。", "父亲和母亲来了。 | 爸爸和妈妈来了。"},
      {"子供と犬が遊んでいます。", "孩子和狗在玩。"},
      {"東京と大阪に行きました。", "去了东京和大阪。"},
  };
  ExpectEach(rows);
}

// A favour told as done (てくれた) is done for the speaker: 给我 before the verb, in a clause of its
// own or before a noun. A verb that names whom it is for in its own Chinese (告诉我), a receiver
// named with に, and coming or waiting for one keep no 给我.
TEST_F(CompanyAndRelatives, AFavourToldAsDoneIsDoneForTheSpeaker) {
  const Row rows[] = {
      {"兄が時計を買ってくれました。", "哥哥给我买了手表。"},
      {"姉が作ってくれたケーキを食べました。", "吃了姐姐给我做的蛋糕。"},
      {"友達が写真を撮ってくれました。", "朋友给我拍了照片。"},
      {"友達が道を教えてくれました。", "朋友告诉我了路。 | 朋友告诉了我路。"},
      {"友達が駅に来てくれました。", "朋友来了车站。 | 朋友到车站来了。"},
  };
  ExpectEach(rows);
}

// A favour received (てもらった) and told was asked of the giver, who helped the speaker: 请 before the
// giver, 帮我 before the verb, the giver named with its modifier too. With no giver named, someone was
// had to do it, said just before the verb (after an earlier action too); a verb that names whom it
// reaches names the speaker, with 了 before 我, and one who came did only that.
TEST_F(CompanyAndRelatives, AFavourReceivedWasAskedOfTheGiver) {
  const Row rows[] = {
      {"友達に写真を撮ってもらいました。", "请朋友帮我拍了照片。"},
      {"隣の人に写真を撮ってもらいました。", "请旁边的人帮我拍了照片。"},
      {"時計を修理してもらいました。", "请人修理了手表。"},
      {"パソコンを持って行って見てもらいました。", "带电脑去请人看了。 | 把电脑带去请人看了。"},
      {"先生に教えてもらいました。", "老师告诉了我。"},
      {"駅員に道を教えてもらいました。", "车站工作人员告诉了我路。 | 站务员告诉了我路。"},
      {"友達に来てもらいました。", "请朋友来了。"},
      {"友達に来てもらいたいです。", "想请朋友来。 | 想让朋友来。"},
  };
  ExpectEach(rows);
}

// A favour given (てあげる) by a verb that names whom it reaches goes to someone: 他 when no one is
// named, with 了 before him; a receiver named with に stays.
TEST_F(CompanyAndRelatives, AFavourGivenToNoOneNamedGoesToHim) {
  const Row rows[] = {
      {"写真を見せてあげました。", "给他看了照片。 | 我给他看了照片。"},
      {"道を教えてあげます。", "告诉他路。 | 我告诉他路。"},
      {"友達に道を教えてあげました。", "告诉了朋友路。 | 我告诉了朋友路。"},
      {"京都のお寺を案内してあげました。", "带他参观了京都的寺庙。 | 我带他参观了京都的寺庙。"},
  };
  ExpectEach(rows);
}

// The one a favour is done for, named with に, takes 给 before the verb (给妹妹买了书); a verb whose
// Chinese takes them as its own object keeps them after it (教了朋友日语, 告诉了我路).
TEST_F(CompanyAndRelatives, TheOneAFavourIsDoneForTakesGei) {
  const Row rows[] = {
      {"妹に本を買ってあげました。", "我给妹妹买了书。"},
      {"友達に写真を撮ってあげました。", "我给朋友拍了照片。"},
      {"母が弟にケーキを作ってくれました。", "母亲给弟弟做了蛋糕。 | 妈妈给弟弟做了蛋糕。"},
      {"姉がケーキを作ってくれました。", "姐姐给我做了蛋糕。"},
      {"友達に日本語を教えてあげました。", "我教了朋友日语。"},
  };
  ExpectEach(rows);
}

// A favour told as done with no one named is the speaker's (我): after a clause set off by a comma
// the speaker opens the main predicate; a giver named keeps the sentence as it is.
TEST_F(CompanyAndRelatives, AFavourToldAsDoneIsTheSpeakers) {
  const Row rows[] = {
      {"中国の友達が来たとき、お寺を案内してあげました。", "中国朋友来的时候，我带他参观了寺庙。"},
      {"友達に日本語を教えてあげました。", "我教了朋友日语。"},
      {"写真を見せてあげました。", "我给他看了照片。"},
      {"兄が友達に道を教えてあげました。", "哥哥告诉了朋友路。"},
      {"彼は私に道を教えてくれました。", "他告诉了我路。"},
  };
  ExpectEach(rows);
}

// A count that とも closes names all of them: it stands before the predicate with 都 (两个人都来了);
// a count said already earlier goes, 都 alone saying it (有两个孩子，都是学生). The topic counted before
// the て-form of いる is what there is (子供は二人いて: 有两个孩子).
TEST_F(CompanyAndRelatives, AllOfACountAndTheOnesThereAre) {
  const Row rows[] = {
      {"二人とも学生です。", "两个人都是学生。 | 两个都是学生。 | 都是学生。"},
      {"二人とも来ました。", "两个人都来了。"},
      {"三人とも日本人です。", "三个人都是日本人。"},
      {"子供が二人いて、二人とも学生です。", "有两个孩子，都是学生。"},
      {"子供は二人いて、とてもかわいいです。", "有两个孩子，非常可爱。 | 有两个孩子，很可爱。"},
      {"姉が一人いて、東京に住んでいます。", "有一个姐姐，住在东京。 | 我有一个姐姐，住在东京。"},
      // Not linked: the topic counted before the last いる is had all the same.
      {"子供は二人います。", "有两个孩子。"},
  };
  ExpectEach(rows);
}

// Nouns each counted after its own case phrase and joined by と are listed with their counts before
// them and 和 between (有两个哥哥和一个姐姐, 五张邮票和两个信封), all had after 有.
TEST_F(CompanyAndRelatives, NounsCountedInAList) {
  const Row rows[] = {
      {"兄が二人と姉が一人います。", "我有两个哥哥和一个姐姐。 | 有两个哥哥和一个姐姐。"},
      {"私は兄が一人と妹が二人います。", "我有一个哥哥和两个妹妹。"},
      {"切手を五枚と封筒を二つください。", "请给我五张邮票和两个信封。"},
      {"ビールを二本とジュースを一本お願いします。", "请给我两瓶啤酒和一瓶果汁。 | 请来两瓶啤酒和一瓶果汁。"},
  };
  ExpectEach(rows);
}

// A relative named with respect (お母さん, ご家族, 妹さん) and no one's named before it is the listener's
// when asked of: 你 before it, さん never said. Relatives there are belong to the speaker, or to the
// listener asked (你有几个孩子).
TEST_F(CompanyAndRelatives, RelativesAreTheListenersOrTheSpeakers) {
  const Row rows[] = {
      {"お母さんはお元気ですか。", "你母亲好吗？ | 你妈妈好吗？"},
      {"お兄さんはどこに住んでいますか。", "你哥哥住在哪里？"},
      {"妹さんは学生ですか。", "你妹妹是学生吗？"},
      {"奥さんはお元気ですか。", "你夫人好吗？ | 你太太好吗？"},
      {"お子さんは何人いますか。", "你有几个孩子？"},
      {"兄弟はいますか。", "你有兄弟姐妹吗？ | 你有兄弟吗？"},
      {"妹が二人います。", "我有两个妹妹。"},
      // Someone else's, or the speaker's own said plainly.
      {"田中さんのお母さんは先生です。", "田中的母亲是老师。 | 田中先生的母亲是老师。"},
      {"母は東京に住んでいます。", "母亲住在东京。 | 我母亲住在东京。"},
  };
  ExpectEach(rows);
}

}  // namespace

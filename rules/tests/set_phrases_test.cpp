// The set-phrase rule (slot 191): rows that follow its two chains case by case, the chains'
// interplay, and the re-attachments on small trees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "karavel/rules/rule_support.h"
#include "rule_fixture.h"

namespace karavel::rules {
namespace {

using testing::AllLettersT;
using testing::ExpectRuleCases;
using testing::HeadLetterT;
using testing::RuleFixture;
using testing::Sentence;
using testing::SwitchedOff;
using ::testing::UnorderedElementsAreArray;

// Comes last in each row that uses it, so its word number depends on what precedes it: 3 after a
// noun and a particle, 2 directly after the noun.
const std::string kSuru = "する = 2.1.16.2 做 V1 1";
// Three words, so the row using it expects words 2, 3 and 4 to be switched off after 申し訳.
const std::string kArimasen = "あり ある 2.1.6.7; ませ ます 5.0.27.1; ん ぬ 5.0.28.2";

// Each row gives a label, the rule, a sentence, the expected changes and sometimes a setup step
// that runs before the rule. In a change, a bare number is a node, P(n) and H(n) are nodes looked
// up from word n, s6= is the text of slot 6 and s6@= its link. An empty list means that the
// sentence must stay as it was, which also covers a case that holds, writes nothing and still ends
// the chain.
TEST(SetPhraseTest, FirstChain) {
  // Shared by the 電話 rows. With a particle between, the verb at word 3 takes the phrase's text;
  // with する or いたす directly after the noun, the verb at word 2 is switched off and the noun speaks
  // for both. 電話をする keeps its を and する, unlike 散歩をする, so the wording for 電話 has to win over the
  // general treatment of such nouns.
  const std::string denwa = "電話 = 6.2 电话 N 1; ";
  // In 田中さんによろしく, に is word 3, so the slot goes on P(3) with link 3 and よろしく itself, word 4, gets
  // the greeting. With 伝えて after it, word 4 is the verb: it gets the greeting and よろしく, word 3, is
  // switched off. In 書き直した the consumed 直した is in form 8, so its completion moves to word 1 as
  // mark1=B; 書き直す, in form 2, leaves no mark.
  ExpectRuleCases({
      {"またね", ExprGroupSetPhrase, Sentence("また = 8.1 再 F 1; ね = 9.4"), {"1:main=kSeeYou"}},
      {"田中さんによろしく", ExprGroupSetPhrase, Sentence("田中 = 6.5 田中 N 1; さん = 14.1; に = 9.1; よろしく = 8.1 好 F 1"),
       {"P(3):s6=kRegardsTo", "P(3):s6@=3", "4:main=kRegards", "wP(3):case=NI5"}},
      {"によろしく伝えてください: the verb greets", ExprGroupSetPhrase,
       Sentence("田中 = 6.5 田中 N 1; に = 9.1; よろしく = 8.1 好 F 1; 伝えて 伝える 2.1.1.11 转达 V1 1;"
                "ください くださる 2.1.5.5 给 V1 1"), {"P(2):s6=kRegardsTo", "P(2):s6@=2", "4:main=kRegards", "3:active=0"}},
      {"によろしくお願いします: neither a greeting verb nor the end", ExprGroupSetPhrase,
       Sentence("田中 = 6.5 田中 N 1; に = 9.1; よろしく = 8.1 好 F 1; 願い 願う 2.1.4.7 愿 V1 1; します する 2.1.16.2 做 V1 1"),
       {}},
      {"書き直す", ExprGroupSetPhrase, Sentence("書き 書く 2.1.4.7 写 V1 1; 直す = 2.1.5.2 改 V1 1"),
       {"1:s13=kAnew", "1:s13@=2", "2:active=0"}},
      {"書き直した: completed", ExprGroupSetPhrase, Sentence("書き 書く 2.1.4.7 写 V1 1; 直した 直す 2.1.5.8 改 V1 1"),
       {"1:s13=kAnew", "1:s13@=2", "2:active=0", "1:mark1=B"}},
      {"まあまあだ", ExprGroupSetPhrase, Sentence("まあまあ = 8.1 还行 F 1; だ = 4.0.27.2"), {"1:main=kSoSo"}},
      {"静かで す", ExprGroupSetPhrase, Sentence("静かで 静かだ 3.0.21.11 安静 A 1; す = 5.0.27.2"), {"2:active=0"}},
      {"話をする", ExprGroupSetPhrase, Sentence("話 = 6.2 话 N 1; を = 9.1; " + kSuru), {"3:main=kSpeak"}},
      {"仕事をする: the case holds, nothing written", ExprGroupSetPhrase, Sentence("仕事 = 6.1 工作 N 1; を = 9.1; " + kSuru),
       {}},
      // A サ変 noun with を and する says the verb itself: を and する go, the verb sense comes first.
      {"散歩をする", ExprGroupSetPhrase, Sentence("散歩 = 6.2 散步 N 1; D 散/步 V1/N; を = 9.1; " + kSuru),
       {"1:translations=\"散/步\"|V1/N|;\"散步\"|N|1;", "2:active=0", "3:active=0"}},
      {"会計をする: a noun whose only sense is a noun keeps it", ExprGroupSetPhrase,
       Sentence("会計 = 6.2 结账 N 1; を = 9.1; " + kSuru), {"2:active=0", "3:active=0"}},
      {"目標にする", ExprGroupSetPhrase, Sentence("目標 = 6.1 目标 N 1; に = 9.1; " + kSuru),
       {"3:main=kNiShitewa", "wP(2):case=NI99"}},
      {"頼りにする with a main text already", ExprGroupSetPhrase, Sentence("頼り = 6.1 依靠 N 1; に = 9.1; " + kSuru), {},
       [](JcSentence& s) { SetMainText(s, 3, zh::kSpeak); }},
      {"電話に出る", ExprGroupSetPhrase, Sentence(denwa + "に = 9.1; 出る = 2.1.1.2 出 V1 1"), {"3:main=kAnswerCall"}},
      {"電話をかける", ExprGroupSetPhrase, Sentence(denwa + "を = 9.1; かける = 2.1.1.2 挂 V1 1"), {"3:main=kMakeCall"}},
      {"電話を入れる", ExprGroupSetPhrase, Sentence(denwa + "を = 9.1; 入れる = 2.1.1.2 放 V1 1"), {"3:main=kMakeCall"}},
      {"電話をする", ExprGroupSetPhrase, Sentence(denwa + "を = 9.1; " + kSuru), {"3:main=kMakeCall"}},
      {"電話および手紙: case 8 holds and ends the chain before および", ExprGroupSetPhrase,
       Sentence(denwa + "および = 10.1 以及 J 1; 手紙 = 6.1 信 N 1"), {}},
      {"申し訳ありません", ExprGroupSetPhrase, Sentence("申し訳 = 6.1 抱歉 N 1; " + kArimasen),
       {"1:main=kApology", "2:active=0", "3:active=0", "4:active=0"}},
      {"申し訳ございません", ExprGroupSetPhrase, Sentence("申し訳 = 6.1 抱歉 N 1; ございませ ございます 5.0.27.1; ん ぬ 5.0.28.2"),
       {"1:main=kApology", "2:active=0", "3:active=0"}},
      {"申し訳ない", ExprGroupSetPhrase, Sentence("申し訳 = 6.1 抱歉 N 1; ない = 3.1.18.2"),
       {"1:main=kApology", "2:active=0"}},
      {"どれくらい時間", ExprGroupSetPhrase, Sentence("どれくらい = 8.1 多少 F 1; 時間 = 6.1 时间 N 1"), {"2:main=kTime"}},
      {"どちらさま", ExprGroupSetPhrase, Sentence("どちら = 7.1 哪边 R 1; さま = 14.1"), {"1:main=kWho"}},
      {"東京および大阪", ExprGroupSetPhrase, Sentence("東京 = 6.4 东京 N 1; および = 10.1 以及 J 1; 大阪 = 6.4 大阪 N 1"),
       {"2:main=kTomoniWith"}},
      {"想像以上", ExprGroupSetPhrase, Sentence("想像 = 6.2 想象 N 1; 以上 = 6.1 以上 N 1"),
       {"P(1):s13=kBeyond", "P(1):s13@=1", "2:active=0"}},
      {"週二回", ExprGroupSetPhrase, Sentence("週 = 6.1 周 N 1; 二 = 6.7 二 U 1; 回 = 14.3 次 S 1"), {"1:main=kEveryWeek"}},
      {"年二回", ExprGroupSetPhrase, Sentence("年 = 6.1 年 N 1; 二 = 6.7 二 U 1; 回 = 14.3 次 S 1"), {"1:main=kEveryYear"}},
      {"毎週二回: a left sibling", ExprGroupSetPhrase,
       Sentence("毎 = 13.1; 週 = 6.1 周 N 1; 二 = 6.7 二 U 1; 回 = 14.3 次 S 1"), {}},
      {"電話する", ExprGroupSetPhrase, Sentence(denwa + kSuru), {"2:active=0"}},
      // The humble いたす is such a する; after a noun that is no action it stays.
      {"案内致します", ExprGroupSetPhrase, Sentence("案内 = 6.2 向导 N 1; 致し 致す 2.1.5.7; ます = 5.0.27.2"),
       {"2:active=0"}},
      {"電話いたします", ExprGroupSetPhrase, Sentence(denwa + "いたし いたす 2.1.5.7; ます = 5.0.27.2"), {"2:active=0"}},
      {"本致す: a plain noun keeps it", ExprGroupSetPhrase, Sentence("本 = 6.1 书 N 1; 致す = 2.1.5.2"), {}},
      // A symptom with が and する or 出る that Chinese says as a verb: the symptom alone, as the verb.
      {"吐き気がする", ExprGroupSetPhrase, Sentence("吐き気 = 6.1 恶心 N 6 15710; D 恶心 V; が = 9.1; " + kSuru),
       {"1:translations=\"恶心\"|V|;\"恶心\"|N|6;", "2:active=0", "3:active=0"}},
      {"咳が出た", ExprGroupSetPhrase,
       Sentence("咳 = 6.1 咳嗽 N 6 15710; D 咳嗽 V; が = 9.1; 出た 出る 2.1.1.8 出去 V1 1"),
       {"1:translations=\"咳嗽\"|V|;\"咳嗽\"|N|6;", "2:active=0", "3:active=0"}},
      {"発疹が出る: a symptom with no verb sense", ExprGroupSetPhrase,
       Sentence("発疹 = 6.1 皮疹 N 6 15710; が = 9.1; 出る = 2.1.1.2 出去 V1 1"), {}},
      // No symptom: a sound sensed is there (有声音; the catalogue names 有 kSaeBaT2).
      {"音がする: a sound", ExprGroupSetPhrase, Sentence("音 = 6.1 声音 N 1 14000; D 响 V; が = 9.1; " + kSuru),
       {"2:active=0", "3:active=0", "4:s10=kSaeBaT2"}},
      // Going down, the fever is no symptom had: the noun says the fever itself (烧退了), the verb stays.
      {"熱が下がる: the fever", ExprGroupSetPhrase,
       Sentence("熱 = 6.1 发烧 N 6 15710; D 发烧 V; が = 9.1; 下がる = 2.1.5.2 下降 V1 1"), {"1:main=kFeverGoingDown"}},
      {"熱を下げる: no fever going down", ExprGroupSetPhrase,
       Sentence("熱 = 6.1 发烧 N 6 15710; D 发烧 V; を = 9.1; 下げる = 2.1.1.2 降低 V1 1"), {}},
      {"大切なことを強調する", ExprGroupSetPhrase,
       Sentence("大切な 大切だ 3.0.21.4 重要 A 1; こと = 6.8; を = 9.1; 強調する = 2.1.16.2 强调 V1 1"),
       {"2:active=0", "H(1):class=z"}, HeadLetterT<1>},
      {"行くとは聞いている", ExprGroupSetPhrase,
       Sentence("行く = 2.1.5.2 去 V1 1; と = 9.1; は = 9.2; 聞いて 聞く 2.1.4.11 听 V1 1; いる = 2.1.1.2"),
       {"4:main=kTonoKotoda"}},
      {"見るにとどまる", ExprGroupSetPhrase, Sentence("見る = 2.1.1.2 看 V1 1; に = 9.1; とどまる = 2.1.5.2"),
       {"P(2):s7=kOnlyUpTo", "3:active=0"}},
      {"見るにとどまった: completed", ExprGroupSetPhrase, Sentence("見る = 2.1.1.2 看 V1 1; に = 9.1; とどまった とどまる 2.1.5.8"),
       {"P(2):s7=kOnlyUpTo", "3:active=0", "1:mark1=B"}},
      {"トヨタグループ", ExprGroupSetPhrase, Sentence("トヨタ = 6.6 丰田 N 1 12640; グループ = 6.1 团体 N 1 12600"),
       {"2:main=kCompanyGroup"}},
      {"旅行グループ", ExprGroupSetPhrase, Sentence("旅行 = 6.2 旅行 N 1 13300; グループ = 6.1 团体 N 1 12600"), {}},
  });
}

// 雨が | 降った 場合 | 中止: 場合's head has the が phrase as its left sibling.
const std::string kBaai = Sentence("雨 = 6.1 雨 N 1; が = 9.1 | 降った 降る 2.1.5.8 下 V1 1; 場合 = 6.1 情况 N 1 | 中止 = 6.2 取消 N 1");
// Puts two words in front, so the character tested as a weekday is word 3 in each row that uses
// it.
const std::string kDate = "五日 = 6.10 五号 N 1; （ = 1.3 （ W; ";

// Rows that expect class=z set class letters first, so that the change shows. A slot's link may
// name a word that the same case switches off: 則して is word 3, the link is 3, and word 3 ends up
// inactive. 説明に続いて differs, since its verb stays active and carries the text itself.
TEST(SetPhraseTest, SecondChain) {
  // なく accepts 6.1 and 6.10 alike because the subgroup needs to contain a 1; 6.5, a name, does
  // not. ずっと needs an adjective right after it or a より before it: in 私よりずっと背が高い the text passes
  // over 背が to word 6, while ずっと天気が悪い has neither and stays unchanged. と申します rewrites a case value
  // on the parent of と if one is set; without one, the verb's text is the sole change.
  ExpectRuleCases({
      {"休むことなく", ExprGroupSetPhrase, Sentence("休む = 2.1.5.2 休息 V1 1; こと = 6.8; なく ない 3.1.18.6"),
       {"H(1):s8=kT2", "H(1):s8@=3", "2:active=0", "3:active=0", "H(1):class=z"}, HeadLetterT<1>},
      {"春をやってくる", ExprGroupSetPhrase, Sentence("春 = 6.10 春天 N 1; を = 9.1; やってくる = 2.1.14.2 来 V1 1"),
       {"3:main=kCome"}},
      {"いい人", ExprGroupSetPhrase, Sentence("いい = 3.1.18.2 好 A 1; 人 = 6.1 人 N 1"), {"H(1):class=z"},
       HeadLetterT<1>},
      {"いい天気", ExprGroupSetPhrase, Sentence("いい = 3.1.18.2 好 A 1; 天気 = 6.1 天气 N 1"), {}, HeadLetterT<1>},
      {"これから", ExprGroupSetPhrase, Sentence("これ = 7.1 这个 R 1; から = 9.1"), {"1:main=kFromNow", "2:active=0"}},
      {"法に則して", ExprGroupSetPhrase, Sentence("法 = 6.1 法 N 1; に = 9.1; 則して 則する 2.1.16.11"),
       {"P(2):s13=kToori", "P(2):s13@=3", "2:active=0", "3:active=0"}},
      {"調査を行った", ExprGroupSetPhrase, Sentence("調査 = 6.2 调查 N 1; を = 9.1; 行った 行う 2.1.9.8 举行 V1 1"),
       {"3:main=kCarryOut"}},
      {"出発に先立って", ExprGroupSetPhrase, Sentence("出発 = 6.2 出发 N 1; に = 9.1; 先立って 先立つ 2.1.6.11"),
       {"P(2):s6=kUeIn", "P(2):s6@=3", "P(2):A=kNaiUchi", "2:active=0", "3:active=0"}},
      {"町の一部", ExprGroupSetPhrase, Sentence("町 = 6.1 城市 N 1; の = 9.1; 一部 = 6.1 一部分 N 1"), {"3:main=kPart"}},
      {"改めて", ExprGroupSetPhrase, Sentence("改めて = 8.1 再 F 1"), {"1:main=kAnew", "1:override=F"}},
      {"説明に続いて", ExprGroupSetPhrase, Sentence("説明 = 6.2 说明 N 1; に = 9.1; 続いて 続く 2.1.4.11"),
       {"3:main=kFollowing"}},
      {"食べたあと", ExprGroupSetPhrase, Sentence("食べた 食べる 2.1.1.8 吃 V1 1; あと = 6.9 后 N 1"),
       {"H(1):class=z", "1:class=z"}, AllLettersT},
      {"問題なく", ExprGroupSetPhrase, Sentence("問題 = 6.1 问题 N 1; なく ない 3.1.18.6"),
       {"P(1):s13=kNashide", "P(1):s13@=2", "P(1):A=kWithoutAdverb", "2:active=0"}},
      {"今日なく: subgroup 10 holds a 1", ExprGroupSetPhrase, Sentence("今日 = 6.10 今天 N 1; なく ない 3.1.18.6"),
       {"P(1):s13=kNashide", "P(1):s13@=2", "P(1):A=kWithoutAdverb", "2:active=0"}},
      {"田中なく: a name", ExprGroupSetPhrase, Sentence("田中 = 6.5 田中 N 1; なく ない 3.1.18.6"), {}},
      {"高くても", ExprGroupSetPhrase, Sentence("高くて 高い 3.1.18.10 贵 A 1; も = 9.2"), {"H(1):s7=kT3", "H(1):s7@=1"}},
      {"高くても, the adjective consumed", ExprGroupSetPhrase, Sentence("高くて 高い 3.1.18.10 贵 A 1; も = 9.2"), {},
       SwitchedOff<1>},
      {"それと、", ExprGroupSetPhrase, Sentence("それ = 7.1 那个 R 1; と = 9.1; 、 = 1.2 ， W | 水 = 6.1 水 N 1"),
       {"1:main=kAndAlso", "2:active=0"}},
      {"ずっと安い", ExprGroupSetPhrase, Sentence("ずっと = 8.1 一直 F 1; 安い = 3.1.18.2 便宜 A 1"),
       {"2:A=kMuchMore", "1:active=0"}},
      {"私よりずっと背が高い", ExprGroupSetPhrase,
       Sentence("私 = 7.1 我 R 1; より = 9.1; ずっと = 8.1 一直 F 1; 背 = 6.1 个子 N 1; が = 9.1; 高い = 3.1.18.2 高 A 1"),
       {"6:A=kMuchMore", "3:active=0"}},
      {"ずっと天気が悪い: all along, no standard", ExprGroupSetPhrase,
       Sentence("ずっと = 8.1 一直 F 1; 天気 = 6.1 天气 N 1; が = 9.1; 悪い = 3.1.18.2 不好 A 1"), {}},
      {"子供に至るまで", ExprGroupSetPhrase, Sentence("子供 = 6.1 孩子 N 1; に = 9.1; 至るまで = 2.1.5.2"),
       {"P(1):s13=kUpTo", "2:active=0", "3:active=0"}},
      {"五日（月）", ExprGroupSetPhrase, Sentence(kDate + "月 = 6.1 月 N 1; ） = 1.4 ） W"), {"3:main=kMonday"}},
      {"五日（日）", ExprGroupSetPhrase, Sentence(kDate + "日 = 6.1 日 N 1; ） = 1.4 ） W"), {"3:main=kSunday"}},
      {"五日（土）", ExprGroupSetPhrase, Sentence(kDate + "土 = 6.1 土 N 1; ） = 1.4 ） W"), {"3:main=kSaturday"}},
      {"五日（晴）: not a weekday", ExprGroupSetPhrase, Sentence(kDate + "晴 = 6.1 晴 N 1; ） = 1.4 ） W"), {}},
      {"箱（木）: not after a time word", ExprGroupSetPhrase,
       Sentence("箱 = 6.1 箱子 N 1; （ = 1.3 （ W; 木 = 6.1 木头 N 1; ） = 1.4 ） W"), {}},
      {"田中と申します", ExprGroupSetPhrase, Sentence("田中 = 6.5 田中 N 1; と = 9.1; 申し 申す 2.1.5.7; ます = 5.0.27.2"),
       {"3:main=kCalled"}},
      {"田中と申します, a case value on と's parent", ExprGroupSetPhrase,
       Sentence("田中 = 6.5 田中 N 1; と = 9.1; 申し 申す 2.1.5.7; ます = 5.0.27.2"), {"3:main=kCalled", "wH(2):case=TO3"},
       [](JcSentence& s) { SetText(EditWord(s, HeadOf(s, 2)).case_value, "TO1"); }},
      {"駅と申します: not a name", ExprGroupSetPhrase, Sentence("駅 = 6.1 车站 N 1; と = 9.1; 申し 申す 2.1.5.7; ます = 5.0.27.2"),
       {}},
      {"二十歳", ExprGroupSetPhrase, Sentence("二十 = 6.7 二十 U 1; 歳 = 14.3 岁 S 1"), {"2:main=kYearsOld"}},
  });
}

// 場合 is word 4. Its root gets the slot text with link 4, 場合 is switched off, and the class becomes
// z on both the が phrase to its left and the verb 降った, word 3.
TEST(SetPhraseTest, BaaiWithoutMoshiRendersIf) {
  RuleFixture f(kBaai);
  AllLettersT(*f);
  const int left = LeftSiblingOf(*f, HeadOf(*f, 4));
  // Zero means no left sibling; going on would put node 0 into the expected changes.
  ASSERT_NE(left, 0);
  const int root = RootOf(*f, 4);
  // The order of the changes is free but the list is complete, so an unexpected extra change fails
  // the test.
  EXPECT_THAT(f.Run(ExprGroupSetPhrase),
              UnorderedElementsAreArray(std::vector<std::string>{std::to_string(root) + ":s7=kT4", std::to_string(root) + ":s7@=4", "4:active=0",
                                         std::to_string(left) + ":class=z", "3:class=z"}));
  // With もし before it, only the consuming and the class letters.
  RuleFixture moshi(Sentence("もし = 8.1 如果 F 1 | 雨 = 6.1 雨 N 1; が = 9.1 | 降った 降る 2.1.5.8 下 V1 1; 場合 = 6.1 情况 N 1 |"
                             "中止 = 6.2 取消 N 1"));
  // もし comes first and moves each later word up by one, so 場合 is now 5 and 降った is 4. もし brings 如果
  // itself, and no slot is expected on the root.
  AllLettersT(*moshi);
  const int moshi_left = LeftSiblingOf(*moshi, HeadOf(*moshi, 5));
  EXPECT_THAT(moshi.Run(ExprGroupSetPhrase),
              UnorderedElementsAreArray(std::vector<std::string>{"5:active=0", std::to_string(moshi_left) + ":class=z", "4:class=z"}));
}

// Being consumed does not block every case alike: 高くても above does nothing once its adjective is
// off, but here する may already be off. The slot still goes on H(2), with link 4 for なく.
TEST(SetPhraseTest, SecondChainRunsWhereTheFirstConsumed) {
  // 電話することなく: at する the first chain consumes する (case 16), the second still renders
  // することなく.
  ExpectRuleCases({
      {"電話することなく", ExprGroupSetPhrase, Sentence("電話 = 6.2 电话 N 1; する = 2.1.16.2 做 V1 1; こと = 6.8; なく ない 3.1.18.6"),
       {"2:active=0", "H(2):s8=kT2", "H(2):s8@=4", "3:active=0", "4:active=0", "H(2):class=z"}, HeadLetterT<2>},
  });
}

// 一時間近く | 駅で | 待った: the time phrase (6) hangs from 駅で (7) by D6.
const std::string kNearly =
    "* 1D <係:隣接>\n  一時間 = 6.10 一小时 N 1\n  近く = 6.9 附近 N 1\n* 2D <係:連用><体言>\n  駅 = 6.1 车站 N 1\n"
    "  で = 9.1\n* -1D <係:文末>\n  待った 待つ 2.1.6.8 等 V1 1\nE\n";

// Node 6 hangs from 7, and 7 from 8. The rule takes 7's own head as the new target, so the time
// phrase ends up beside 駅で under the verb: its head becomes 8 and the relation 7<6:D6 is replaced
// by 8<6:D6. Its D2 slot is set to 8 as well.
TEST(SetPhraseTest, NearlyMovesTheTimePhraseUp) {
  RuleFixture f(kNearly);
  // The expected changes below spell out nodes 6, 7 and 8, so the tree has to be confirmed first.
  ASSERT_EQ(HeadOf(*f, 1), 6);
  ASSERT_EQ(HeadPhraseOf(*f, 6), 7);
  ASSERT_EQ(HeadPhraseOf(*f, 7), 8);
  std::vector<std::string> expected = {"6:s4=kNearly", "6:s4@=2", "2:active=0", "w6:head_phrase=8", "w6:D2=8",
                                       "relation- 7<6:D6", "relation+ 8<6:D6"};
  // Index 5 is the D6 slot. Clearing it counts as a change if it held something, so the
  // expectation depends on how the fixture filled it.
  if (Word(*f, 6).relation_slots[5] != 0) expected.push_back("w6:D6=0");
  EXPECT_THAT(f.Run(ExprGroupSetPhrase), UnorderedElementsAreArray(expected));
  // The change list does not show the handled value, so the new relation is looked up here. That
  // it exists is already required by the expectation above.
  for (const AgendaItem* r = f->relations; r != nullptr; r = r->next) {
    if (r->head == 8 && r->dependent == 6) {
      EXPECT_EQ(r->handled, 0);
    }
  }
  // Without an S-feature on the phrase after it, or with another relation, only the slot.
  const std::vector<std::string> slot_only = {"6:s4=kNearly", "6:s4@=2", "2:active=0"};
  // Each variant needs a fresh fixture, because a run leaves its changes behind: 近く would already
  // be off.
  RuleFixture no_s(kNearly);
  SetText(EditWord(*no_s, 7).s_features, "|S1|");
  EXPECT_THAT(no_s.Run(ExprGroupSetPhrase), UnorderedElementsAreArray(slot_only));
  RuleFixture d2(kNearly);
  // The move is tied to D6. With this text changed, the slot and the consuming of 近く remain, and
  // the tree keeps its shape.
  SetText(EditWord(*d2, 6).relation, "D2");
  EXPECT_THAT(d2.Run(ExprGroupSetPhrase), UnorderedElementsAreArray(slot_only));
  // The phrase after it at the top (head phrase 0): nothing moves to node 0.
  RuleFixture top(kNearly);
  // The target would be read from this field, so 0 leaves nowhere to move to. Node 6 must then
  // keep its old head and relation rather than lose them.
  EditWord(*top, 7).head_phrase = 0;
  EXPECT_THAT(top.Run(ExprGroupSetPhrase), UnorderedElementsAreArray(slot_only));
}

// 値上げする | ことで | 合意した: the で phrase is node 8, 値上げする's phrase (5) its left sibling.
const std::string kAgree =
    "* 1D <係:連体>\n  値上げする = 2.1.16.2 涨价 V1 1\n* 2D <係:連用><デ><DE1>\n  こと = 6.8\n  で = 9.1\n"
    "* -1D <係:文末>\n  合意した 合意する 2.1.16.8 同意 V1 1\nE\n";

// Three nodes change together: the case value on node 8 becomes DEC, こと is switched off while で
// stays active, and the left sibling, node 5, gets class z.
TEST(SetPhraseTest, AgreeingOnAMatterMarksItsPhraseDec) {
  RuleFixture f(kAgree);
  AllLettersT(*f);
  // The two lookups from で give different nodes. The case value belongs to 8, while HeadOf leads
  // to 6.
  ASSERT_EQ(PhraseHeadOf(*f, 3), 8);
  ASSERT_EQ(HeadOf(*f, 3), 6);
  EXPECT_THAT(f.Run(ExprGroupSetPhrase), UnorderedElementsAreArray({"w8:case=DEC", "2:active=0", "5:class=z"}));
  // A case value that is not a で case: nothing.
  RuleFixture other(kAgree);
  // Replaces the value that came from DE1 in the description. Since こと stays active too, the case
  // value is a condition for the whole case and not just for the write to node 8.
  SetText(EditWord(*other, 8).case_value, "NI1");
  EXPECT_THAT(other.Run(ExprGroupSetPhrase), ::testing::IsEmpty());
}

}  // namespace
}  // namespace karavel::rules

/*
 * Checks how the sense of a case particle becomes a role and a Chinese marker. Most tests are
 * tables: RunRows loads a sentence of two phrases, calls one Translate function directly on their
 * relation, and compares the agenda, the dependent phrase and the particle. What a table row
 * cannot express, such as a third phrase or a text placed on a word, is built by hand beside the
 * table it extends. The last two tests run the whole scan on a full tree and take complete
 * sentences through to Chinese. In the dumps, @2 after a marker names word 2, here mostly the
 * particle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::Agenda;
using testing::LoadedSentence;
using testing::NodeDump;
using testing::TransferToChinese;
using Strings = std::vector<std::string>;

using Rule = void (*)(JcSentence&, int, int);

// One relation: a dependent phrase (its tags and words) on a head phrase; the rule runs on it.
struct Row {
  const char* name;
  std::string tags;
  std::string words;
  std::string head;
  std::string label;          // the agenda item's label, "" for none
  std::string dependent;      // the dependent phrase's dump
  // The default is the usual outcome, a particle switched off. A row whose phrase has no case
  // particle needs class:z here, because RunRows then looks at the phrase's first word instead.
  std::string particle = "off class:z";  // the particle's dump
};

const std::string kVerb = "  行く = 2.1.5.2 去 V1 1\n";
const std::string kNoun = "  本 = 6.1 书 N\n";

void RunRows(Rule rule, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    LoadedSentence s("* 1D " + row.tags + "\n" + row.words + "* -1D <係:文末>\n" + row.head + "E\n");
    ASSERT_EQ(s.result(), kSentenceRead) << row.name;
    // The relation list ends in a terminator with a null next, so this tells a real relation from
    // an empty list. A failed ASSERT leaves only RunRows: the remaining rows are skipped, but the
    // calling test carries on.
    ASSERT_NE(s->relations->next, nullptr) << row.name;
    int head = s->relations->head;
    int dependent = s->relations->dependent;
    // The walk starts at the phrase's last word and goes back to the case particle, group 9
    // subgroup 1. In 駅には the は is 9.2 and is passed, so に at word 2 is found. Without such a
    // particle p stops at 1, the noun, as in the rows with no に or with でも.
    int p = ChainEnd(*s, dependent);
    while (p > 1 && !(Text(s->words[p].pos_group) == "9" && Text(s->words[p].pos_subgroup) == "1")) --p;
    rule(*s, head, dependent);
    Strings agenda;
    if (!row.label.empty()) agenda.push_back(std::to_string(head) + "<" + std::to_string(dependent) + ":" + row.label);
    EXPECT_EQ(Agenda(*s), agenda) << row.name;
    EXPECT_EQ(NodeDump(*s, dependent), row.dependent) << row.name;
    EXPECT_EQ(NodeDump(*s, p), row.particle) << row.name;
  }
}

TEST(NiCaseTest, Senses) {
  auto ni = [](const char* noun) { return std::string("  ") + noun + "\n  に = 9.1\n"; };
  const std::string verb_with_object = "  読む = 2.1.7.2 读 V1 1\n";
  // The sense tag does not decide alone. A comma after に makes NI1 behave as NI5, without 在, while
  // after a time noun it turns NI5 into NI1. For NI3 the head chooses between 到 and 往(到), and a
  // following は changes COMP to ADV. With NI7 a numeral phrase takes 到 where a plain noun takes 为.
  RunRows(TranslateNiCase, {
      {"NI1, time class", "<係:ニ格><NI1>", ni("三時 = 6.10 三点 t"), kVerb, "ADV", "class:z"},
      {"NI1", "<係:ニ格><NI1>", ni("授業 = 6.1 上课 N"), kVerb, "ADV", "class:z A:时 s6:在@2"},
      {"NI1 after 前", "<係:ニ格><NI1>", "  授業 = 6.1 上课 N\n  前 = 6.1 前 N\n  に = 9.1\n", kVerb, "ADV",
       "class:z s6:在@3"},
      {"NI2", "<係:ニ格><NI2>", ni("机 = 6.1 桌子 N"), kVerb, "ADV", "class:z A:上(里) s6:在@2"},
      {"NI2, group B", "<係:ニ格><NI2>", ni("彼 = 7.1 他 R"), kVerb, "ADV", "class:z s6:在@2"},
      {"NI3, verb head", "<係:ニ格><NI3>", ni("駅 = 6.1 车站 N"), kVerb, "COMP", "class:z s6:到@2"},
      {"NI3, verb head, には", "<係:ニ格><NI3>", ni("駅 = 6.1 车站 N") + "  は = 9.2\n", kVerb, "ADV",
       "class:z s6:到@2"},
      {"NI3, no verb head", "<係:ニ格><NI3>", ni("駅 = 6.1 车站 N"), kNoun, "COMP", "class:z s6:往(到)@2"},
      {"NI3, no verb head, には", "<係:ニ格><NI3>", ni("駅 = 6.1 车站 N") + "  は = 9.2\n", kNoun, "ADV",
       "class:z s6:往(到)@2"},
      {"NI7 beside a numeral", "<係:ニ格><NI7>", "  三 = 6.7 三 U\n  人 = 14.3 个人 S\n  に = 9.1\n", kVerb, "OBJ1",
       "class:z s6:到@3"},
      {"NI7", "<係:ニ格><NI7>", ni("母 = 6.1 妈妈 N"), kVerb, "OBJ1", "class:z s6:为@2"},
      {"NI16", "<係:ニ格><NI16>", ni("静か = 3.0.21.1 安静 A"), kVerb, "ADV", "class:z"},
      {"NI98", "<係:ニ格><NI98>", ni("母 = 6.1 妈妈 N"), kVerb, "OBJ2", "class:z"},
      {"NI99", "<係:ニ格><NI99>", ni("母 = 6.1 妈妈 N"), kVerb, "OBJ1", "class:z"},
      {"other after どこか", "<係:ニ格><NI9>", "  どこ = 7.1 哪儿 R\n  か = 9.2\n  に = 9.1\n", kVerb, "ADV",
       "class:z s6:在@3"},
      {"other", "<係:ニ格><NI9>", ni("母 = 6.1 妈妈 N"), kVerb, "ADV", "class:z"},
      {"、 after に makes NI5", "<係:ニ格><NI1>", ni("母 = 6.1 妈妈 N") + "  、 = 1.2 ，\n", kVerb, "ADV", "class:z"},
      {"NI5 with Chinese on に", "<係:ニ格><NI5>", "  母 = 6.1 妈妈 N\n  に = 9.1 对 E\n", kVerb, "ADV", "class:z s6:对@2"},
      {"、 after a time noun makes NI1", "<係:ニ格><NI5>", ni("朝 = 6.10 早上 t") + "  、 = 1.2 ，\n", kVerb, "ADV",
       "class:z"},
      {"no に", "<係:ニ格><NI1>", "  母 = 6.1 妈妈 N\n", kVerb, "", "class:z", "class:z"},
  });
  // NI3 with the object taken to it: a goal the thing is moved to, the verb's complement (把书送到车站).
  LoadedSentence s("* 2D <係:ニ格><NI3>\n  駅 = 6.1 车站 N\n  に = 9.1\n* 2D <係:ヲ格><WO1>\n  本 = 6.1 书 N\n"
                   "  を = 9.1\n* -1D <係:文末>\n  送る = 2.1.5.2 送 V1 1\nE\n");
  TranslateNiCase(*s, 8, 6);
  EXPECT_EQ(Agenda(*s), Strings{"8<6:COMP"});
}

TEST(DeCaseTest, Senses) {
  auto de = [](const char* noun) { return std::string("  ") + noun + "\n  で = 9.1\n"; };
  // で before も gives no item yet still goes off, while で before は keeps ADV and loses 在. The 2 in
  // the last field of バス outranks DE1 and gives 用. でも is a single 9.2 word, not the particle で, so
  // nothing is switched off.
  RunRows(TranslateDeCase, {
      {"DE1", "<係:デ格><DE1>", de("駅 = 6.1 车站 N"), kVerb, "ADV", "class:z s6:在@2"},
      {"DE1 overridden by the code field 2", "<係:デ格><DE1>", de("バス = 6.1 公共汽车 N 2"), kVerb, "ADV",
       "class:z s6:用@2"},
      {"DE3", "<係:デ格><DE3>", de("三日 = 6.10 三天 t"), kVerb, "ADV", "class:z"},
      {"DE6", "<係:デ格><DE6>", de("雨 = 6.1 雨 N"), kVerb, "ADV", "class:z s6:因@2"},
      {"DE9", "<係:デ格><DE9>", de("会議 = 6.1 会议 N"), kVerb, "ADV", "class:z A:中 s6:在@2"},
      {"DEC", "<係:デ格><DEC>", de("会議 = 6.1 会议 N"), kVerb, "OBJ2", "class:z"},
      {"一人で", "<係:デ格><DE1>", de("一人 = 6.1 一个人 N"), kVerb, "ADV", "class:z"},
      {"で + は", "<係:デ格><DE1>", de("駅 = 6.1 车站 N") + "  は = 9.2\n", kVerb, "ADV", "class:z"},
      {"で + も", "<係:デ格><DE1>", de("駅 = 6.1 车站 N") + "  も = 9.2\n", kVerb, "", "class:z"},
      {"でも alone", "<係:デ格><DE1>", "  駅 = 6.1 车站 N\n  でも = 9.2\n", kVerb, "ADV", "class:z", "class:z"},
  });
}

TEST(DeCaseTest, AloneSwitchesItsWordsOff) {
  for (const char* words : {"  一人 = 6.1 一个人 N\n  で = 9.1\n", "  ひとり = 6.1 一个人 N\n  で = 9.1\n"}) {
    LoadedSentence s(std::string("* 1D <係:デ格><DE1>\n") + words + "* -1D <係:文末>\n" + kVerb + "E\n");
    TranslateDeCase(*s, 5, 4);
    EXPECT_EQ(NodeDump(*s, 1), "class:z main:一个人") << words;
    EXPECT_EQ(NodeDump(*s, 2), "off class:z") << words;
  }
  LoadedSentence s("* 1D <係:デ格><DE1>\n  一 = 6.7 一 U\n  人 = 14.3 人 N\n  で = 9.1\n* -1D <係:文末>\n" + kVerb + "E\n");
  // Whether 一人 comes as one word or two, 一个人 must appear once. In the split form it goes on 人, and
  // 一 is switched off so that its own Chinese does not come in front.
  TranslateDeCase(*s, 6, 5);
  EXPECT_EQ(NodeDump(*s, 1), "off class:z");
  EXPECT_EQ(NodeDump(*s, 2), "class:z main:一个人");
  EXPECT_EQ(NodeDump(*s, 3), "off class:z");
}

TEST(DeCaseTest, CopulaContinuationGoesIntoTheTopic) {
  LoadedSentence s(R"(* 2D <係:未格><ハ><提題><WA1>
  私 = 6.1 我 N - 12000
  は = 9.2
* 2D <係:デ格><DE1>
  学生 = 6.1 学生 N - 12000
  で = 9.1
* -1D <係:文末>
  行く = 2.1.5.2 去 V1 1
E
)");
  // で continues a copula here instead of marking a place: 私 is a 学生. So 是 goes into the A slot of
  // the topic, phrase 6, although the relation being translated is the one of phrase 7.
  TranslateDeCase(*s, 8, 7);
  EXPECT_EQ(Agenda(*s), Strings{"8<7:ADV"});
  EXPECT_EQ(NodeDump(*s, 6), "class:z A:是");
  EXPECT_EQ(NodeDump(*s, 4), "off class:z");
}

TEST(OtherCaseTest, WoHeMadeYoriKara) {
  // 去 and 来 take the place as a direct object without a marker, so the row that shows 到 in a
  // complement needs another verb, 搬. A symbol after へ brings 到 back even for 去, then as ADV.
  const std::string carry = "  運ぶ = 2.1.5.2 搬 V1 1\n";
  const std::string come = "  来る = 2.1.5.2 来 V1 1\n";
  RunRows(TranslateHeCase, {
      {"HE1, verb head", "<係:ヘ格><HE1>", "  駅 = 6.1 车站 N\n  へ = 9.1\n", carry, "COMP", "class:z s6:到@2"},
      {"HE1, 去 takes the place as its object", "<係:ヘ格><HE1>", "  駅 = 6.1 车站 N\n  へ = 9.1\n", kVerb, "OBJ1",
       "class:z"},
      {"HE1, 来 too", "<係:ヘ格><HE1>", "  日本 = 6.1 日本 N\n  へ = 9.1\n", come, "OBJ1", "class:z"},
      {"HE1, no verb head", "<係:ヘ格><HE1>", "  駅 = 6.1 车站 N\n  へ = 9.1\n", kNoun, "COMP", "class:z s6:往@2"},
      {"HE1 before a symbol", "<係:ヘ格><HE1>", "  駅 = 6.1 车站 N\n  へ = 9.1\n  、 = 1.2 ，\n", kVerb, "ADV",
       "class:z s6:到@2"},
      {"HE2", "<係:ヘ格><HE2>", "  母 = 6.1 妈妈 N\n  へ = 9.1\n", kVerb, "COMP", "class:z s6:向@2"},
  });
  RunRows(TranslateMadeCase, {
      {"これまで", "<係:マデ格>", "  これ = 7.1 这 R\n  まで = 9.1\n", kVerb, "ADV", "class:z"},
      {"after a time noun, noun head", "<係:マデ格>", "  五時 = 6.10 五点 t\n  まで = 9.1\n", kNoun, "ADV",
       "class:z s6:到@2"},
      {"after a time noun, a verb lasts until it", "<係:マデ格>", "  五時 = 6.10 五点 t\n  まで = 9.1\n", kVerb, "HT",
       "class:z s6:到@2"},
      {"after a place", "<係:マデ格>", "  駅 = 6.1 车站 N\n  まで = 9.1\n", kVerb, "ADV", "class:z s1:到(连)@2"},
  });
  RunRows(TranslateYoriCase, {
      {"YR1", "<係:ヨリ格><YR1>", "  駅 = 6.1 车站 N\n  より = 9.1\n", kVerb, "ADV", "class:z s6:从@2"},
      {"YR1 before 大きな", "<係:ヨリ格><YR1>", "  駅 = 6.1 车站 N\n  より = 9.1\n  大きな = 10.0 大 A\n", kVerb,
       "ADV", "class:z s6:比@2"},
      {"YR2 beside its head", "<係:ヨリ格><YR2>", "  駅 = 6.1 车站 N\n  より = 9.1\n", kVerb, "ADV", "class:z s6:比@2"},
  });
  RunRows(TranslateKaraCase, {
      {"KR1", "<係:カラ格><KR1>", "  駅 = 6.1 车站 N\n  から = 9.1\n", kVerb, "ADV", "class:z s6:从@2"},
      {"KR2 after a person", "<係:カラ格><KR2>", "  友達 = 6.1 朋友 N - 12100\n  から = 9.1\n", kVerb, "ADV",
       "class:z A:那里 s6:从@2"},
      {"KR6", "<係:カラ格><KR6>", "  駅 = 6.1 车站 N\n  から = 9.1\n", kVerb, "ADV", "class:z s12:从@2"},
      {"KR3", "<係:カラ格><KR3>", "  駅 = 6.1 车站 N\n  から = 9.1\n", kVerb, "ADV", "class:z s6:由@2"},
  });
  // これまで: the until-now text on これ.
  LoadedSentence s("* 1D <係:マデ格>\n  これ = 7.1 这 R\n  まで = 9.1\n* -1D <係:文末>\n" + kVerb + "E\n");
  // RunRows looks at the phrase and the particle only, so the text that goes on the word これ needs
  // a check of its own.
  TranslateMadeCase(*s, 5, 4);
  EXPECT_EQ(NodeDump(*s, 1), "class:z main:迄今为止");
  // A14 head: HT; after a から phrase: ADV.
  LoadedSentence ht("* 1D <係:マデ格>\n  五時 = 6.10 五点 t\n  まで = 9.1\n* -1D <係:文末><用言:強:動>\n" + kVerb + "E\n");
  TranslateMadeCase(*ht, 5, 4);
  EXPECT_EQ(Agenda(*ht), Strings{"5<4:HT"});
  LoadedSentence kara("* 2D <係:カラ格><KR1>\n  三時 = 6.10 三点 t\n  から = 9.1\n* 2D <係:マデ格>\n  五時 = 6.10 五点 t\n"
                      "  まで = 9.1\n* -1D <係:文末><用言:強:動>\n" + kVerb + "E\n");
  // 五時まで alone is HT on this head. With a から phrase on the same head it closes a span from three
  // to five, and the role becomes ADV.
  TranslateMadeCase(*kara, 8, 7);
  EXPECT_EQ(Agenda(*kara), Strings{"8<7:ADV"});
  // YR2 away from its head.
  LoadedSentence yr("* 2D <係:ヨリ格><YR2>\n  駅 = 6.1 车站 N\n  より = 9.1\n* 2D <係:ヲ格><WO1>\n" + kNoun +
                    "  を = 9.1\n* -1D <係:文末>\n" + kVerb + "E\n");
  // The を phrase, 7, stands between phrase 6 and its head 8. Beside its head the same sense gives
  // 比 in the table; apart from it, 比起.
  TranslateYoriCase(*yr, 8, 6);
  EXPECT_EQ(NodeDump(*yr, 6), "class:z s6:比起@2");
}

TEST(GaCaseTest, ObjectPathAndExistence) {
  auto ga = [](const char* sense) { return std::string("<係:ガ格><") + sense + ">"; };
  const std::string mizu = "  水 = 6.1 水 N - 14000\n  が = 9.1\n";
  // が marks a subject with 行く, but 好きだ, ない, ある and an agentless wish with たい take what is liked,
  // missing, present or wanted as their object in Chinese. ありません has to be recognized across three
  // words, あり, ませ and ん.
  RunRows(TranslateGaCase, {
      {"subject", ga("GA1"), mizu, kVerb, "SUB", "class:z"},
      {"好きだ", ga("GA1"), mizu, "  好き 好きだ 3.0.21.2 喜欢 V\n", "OBJ1", "class:z"},
      {"ない", ga("GA1"), mizu, "  ない = 3.0.18.2 没有 V\n", "OBJ1", "class:z"},
      {"ある", ga("GA1"), mizu, "  ある = 2.2.5.2 有 V\n", "OBJ1", "class:z"},
      {"ありません", ga("GA1"), mizu, "  あり ある 2.2.5.7 有 V\n  ませ ます 14.7.31.3\n  ん ぬ 14.7.30.2\n", "OBJ1",
       "class:z"},
      {"たい without an agent", ga("GA1"), mizu, "  飲み 飲む 2.1.9.7 喝 V\n  たい = 14.5.18.2 想 G\n", "OBJ1",
       "class:z"},
  });
  // A wish with an agent, and ではない, stay subjects.
  LoadedSentence wish("* 1D <係:ガ格><GA1>\n  私 = 6.1 我 N - 12000\n  が = 9.1\n* -1D <係:文末>\n"
                      "  飲み 飲む 2.1.9.7 喝 V\n  たい = 14.5.18.2 想 G\nE\n");
  EXPECT_FALSE(IsWishWithoutAgent(*wish, 6, 4));
  TranslateGaCase(*wish, 6, 4);
  EXPECT_EQ(Agenda(*wish), Strings{"6<4:SUB"});
  // D11 already on the head: no item at all.
  LoadedSentence taken("* 2D <係:ガ格><GA1>\n  水 = 6.1 水 N\n  が = 9.1\n* 2D <係:ヲ格><WO1>\n" + kNoun +
                       "  を = 9.1\n* -1D <係:文末>\n  好き 好きだ 3.0.21.2 喜欢 V\nE\n");
  // Phrase 7 already fills the object place, so が cannot take it for 好き, and the rule does not
  // fall back to SUB. The particle goes off all the same.
  TranslateGaCase(*taken, 8, 6);
  EXPECT_EQ(Agenda(*taken), Strings{});
  EXPECT_EQ(NodeDump(*taken, 2), "off class:z");
}

// Fits the と rule, which has a fourth parameter, to the Rule signature. Zero would be a request to
// restart the scan. No scan is running around these calls to act on one, so the value must still
// be 1 afterwards.
void ToWithoutRescan(JcSentence& s, int head, int dependent) {
  int rescan = 1;
  TranslateToCase(s, head, dependent, rescan);
  EXPECT_EQ(rescan, 1);
}

TEST(ToCaseTest, Senses) {
  auto to = [](const char* sense) { return std::string("<係:ト格><") + sense + ">"; };
  const std::string tomo = "  友達 = 6.1 朋友 N - 12000\n  と = 9.1\n";
  // With TO1, と becomes 跟 when a person stands before a verb, but gets no marker before a noun
  // head or after a thing such as パン. TO4 and TO5 share the text 和 and differ in its place: before
  // the partner in s6, behind it in the A slot.
  RunRows(ToWithoutRescan, {
      {"TO1 before 一緒", to("TO1"), tomo + "  一緒 = 6.1 一起 N\n", kVerb, "ADV", "class:z s6:跟@2"},
      {"TO1, a person before a verb", to("TO1"), tomo, kVerb, "ADV", "class:z s6:跟@2"},
      {"TO1, a person before a noun", to("TO1"), tomo, kNoun, "ADV", "class:z"},
      {"TO1 otherwise", to("TO1"), "  パン = 6.1 面包 N\n  と = 9.1\n", kVerb, "ADV", "class:z"},
      {"TO2", to("TO2"), tomo, kVerb, "OBJ1", "class:z"},
      {"TO3 before 分からない", to("TO3"), tomo + "  分から 分かる 2.2.5.3 懂 V\n  ない = 14.5.18.2\n", kVerb, "ADV",
       "class:z B:的话"},
      {"TO3", to("TO3"), tomo, kNoun, "ADV", "class:z"},
      {"TO3 before a verb", to("TO3"), tomo, kVerb, "OBJ1", "class:z"},
      {"TO4: 和 before the partner", to("TO4"), tomo, kVerb, "ADV", "class:z s6:和@2"},
      {"TO5 without an A code", to("TO5"), tomo, kVerb, "ADV", "class:z A:和"},
      {"TO6 before a verb", to("TO6"), tomo + "  話す = 2.1.6.2 说 V1 1\n", kVerb, "OBJ2", "class:z"},
      {"TO6", to("TO6"), tomo, kNoun, "ADV", "class:z"},
  });
  for (const char* sense : {"TO2", "TO5"}) {
    LoadedSentence s("* 1D " + to(sense) + "\n" + tomo + "* -1D <係:文末>\n" + kVerb + "E\n");
    ToWithoutRescan(*s, 5, 4);
    // The role is kept twice, as an agenda item and as a label on the dependent node. RunRows
    // compares the first, this loop the second.
    EXPECT_EQ(Text(s->nodes[4].relation_label), sense == std::string("TO2") ? "OBJ1" : "ADV");
  }
}

TEST(NoCaseTest, Senses) {
  auto no = [](const char* sense) { return std::string("<係:ノ格><") + sense + ">"; };
  // NO1 leaves の switched on and gives the phrase class t; before a name with さん, の goes off and
  // the class stays z. NO2 makes a subject before a noun or a word of liking, but a modifier with
  // 的 before a quality such as 大切な.
  RunRows(TranslateNoCase, {
      {"NO1", no("NO1"), "  私 = 6.1 我 N\n  の = 9.1\n", kNoun, "ADJ", "class:t", "class:z"},
      {"NO1 before さん", no("NO1"), "  私 = 6.1 我 N - 12000\n  の = 9.1\n  田中 = 6.5 田中 N\n  さん = 14.1 先生 N\n",
       kNoun, "ADJ", "class:z"},
      {"NO2", no("NO2"), "  私 = 6.1 我 N\n  の = 9.1\n", kNoun, "SUB", "class:z"},
      {"NO2 before a quality", no("NO2"), "  私 = 6.1 我 N\n  の = 9.1\n", "  大切な 大切だ 3.0.21.4 重要 A\n", "ADJ",
       "A:的"},
      {"NO2 before liking: the subject", no("NO2"), "  私 = 6.1 我 N\n  の = 9.1\n", "  好きな 好きだ 3.0.21.4 喜欢 A0\n",
       "SUB", "class:z"},
      {"other", no("NO9"), "  私 = 6.1 我 N\n  の = 9.1\n", kNoun, "SUB", "class:z"},
  });
}

TEST(CaseSenseTest, TheRescanCapEndsAReattachmentThatCannotJoin) {
  // The と rows keep asking for a rescan when the phrase tree is full: the scan's cap ends it.
  LoadedSentence s("* 1P <係:ト格><ト><TO5>\n  パン = 6.1 面包 N\n  と = 9.1\n* 2D <係:ヲ格><WO1>\n  牛乳 = 6.1 牛奶 N\n"
                   "  を = 9.1\n* -1D <係:文末><名並終点>\n  買う = 2.1.5.2 买 V1 1\nE\n");
  // Raising the two counts is enough to make the tree look full; the nodes in between are not
  // filled. The test passes if the run ends at all and still reaches the step that labels the
  // root.
  s->node_count = 299;
  s->clause.last_node = 299;
  RunCaseRoleRules(*s);
  EXPECT_EQ(Text(s->nodes[s->clause.linear_root].relation_label), "GOV");
}

TEST(CaseSenseAcceptance, SentencesEndToEnd) {
  // Here the rules meet each other, which the tables cannot show. For 友達に会った the gap verb 跟…见面
  // claims the に phrase, so it gets 跟 and not the 在 of NI1; in the causative row the same NI1 tag
  // ends as 让 before 孩子.
  struct Case {
    std::string japanese;
    const char* chinese;
  } cases[] = {
      {R"(* 2D <係:未格><ハ><提題><WA1>
  私 = 6.1 我 N
  は = 9.2
* 2D <係:ヲ格><WO1>
  水 = 6.1 水 N
  を = 9.1
* -1D <係:文末><提題受:10>
  飲み 飲む 2.1.9.7 喝 V 1
  ます = 14.7.31.2 & G
  。 = 1.1 。
E
)", "我喝水。"},
      {R"(* 1D <係:ヲ格><WO1>
  何 = 7.1 什么 R
  を = 9.1
* -1D <係:文末>
  食べ 食べる 2.1.1.7 吃 V 1
  ます = 14.7.31.2 & G
  か = 9.4
  。 = 1.1 。
E
)", "吃什么？"},
      // A verb whose Chinese takes no object: the を phrase is its subject, before it; an ordinary
      // verb keeps it as the object after it.
      {R"(* 1D <係:ヲ格><WO1>
  足 = 6.1 脚 N
  を = 9.1
* -1D <係:文末>
  ひねり ひねる 2.1.5.7 扭伤 VI 110
  ました ます 14.7.31.5 & G
  。 = 1.1 。
E
)", "脚扭伤了。"},
      {R"(* 1D <係:ヲ格><WO1>
  足 = 6.1 脚 N
  を = 9.1
* -1D <係:文末>
  ひねり ひねる 2.1.5.7 扭伤 V 110
  ました ます 14.7.31.5 & G
  。 = 1.1 。
E
)", "扭伤了脚。"},
      {R"(* 1D <係:ガ格><GA1>
  私 = 6.1 我 N
  が = 9.1
* -1D <係:文末>
  行き 行く 2.1.5.7 去 V 1
  ます = 14.7.31.2 & G
  。 = 1.1 。
E
)", "我去。"},
      {R"(* 2D <係:未格><ハ><提題><WA1>
  これ = 7.1 这 R
  は = 9.2
* 2D <係:ノ格><NO1>
  私 = 6.1 我 N
  の = 9.1
* -1D <係:文末><提題受:10><用言:強:判>
  本 = 6.1 书 N
  。 = 1.1 。
E
)", "这是我的书。"},
      {R"(* 2D <係:デ格><DE1>
  駅 = 6.1 车站 N 1
  で = 9.1
* 2D <係:ニ格><NI1>
  友達 = 6.1 朋友 N
  に = 9.1
* -1D <係:文末>
  会った 会う 2.2.5.8 跟…见面 VTA1 1
  。 = 1.1 。
E
)", "在车站跟朋友见面了。"},
      {R"(* 2D <係:ニ格><NI1>
  子供 = 6.1 孩子 N
  に = 9.1
* 2D <係:ヲ格><WO1>
  野菜 = 6.1 蔬菜 N
  を = 9.1
* -1D <係:文末>
  食べ 食べる 2.1.1.3 吃 V 1
  させた させる 14.7.1.8 让 G
  。 = 1.1 。
/ 2D1
E
)", "让孩子吃了蔬菜。"},
      {R"(* 1P <係:ト格><ト><TO5>
  パン = 6.1 面包 N
  と = 9.1
* 2D <係:ヲ格><WO1>
  牛乳 = 6.1 牛奶 N
  を = 9.1
* -1D <係:文末>
  買った 買う 2.1.5.8 买 V 1
  。 = 1.1 。
E
)", "买了面包和牛奶。"},
  };
  for (const Case& c : cases) EXPECT_EQ(TransferToChinese(c.japanese), c.chinese) << c.japanese;
}

}  // namespace
}  // namespace karavel::transfer

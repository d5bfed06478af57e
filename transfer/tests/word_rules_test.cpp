/*
 * Runs the word-level transfer rules on small hand-built parses and compares the marks they leave
 * on the sentence's nodes with expected dumps. A description lists words and phrases; nodes are
 * numbered words first, then phrases, then any nodes the parser adds to join phrases, so adding a
 * word shifts the phrase numbers after it. Rules change the sentence in place, so each case loads
 * its own. Tables of cases go through Check, while tests that look at relation records, sibling
 * links or class codes load a sentence and call one rule directly. The closing test runs whole
 * descriptions through the full transfer, where the rules meet the other phases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "karavel/transfer/driver.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"
#include "karavel/transfer/word_rules.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::NodeDump;
using testing::Relations;
using testing::TransferToChinese;

using Rule = void (*)(JcSentence&);

// One case of a rule: a builder description, what nodes hold afterwards ("" for a node the rule
// leaves as it was) and, where needed, a change made before the rule runs.
struct Case {
  const char* name;
  // A plain function pointer, so one table can mix rules, as OtherRules does; lambdas with
  // captures will not fit here.
  Rule rule;
  std::string description;
  // Pairs of node number and full dump; a node left out is not checked at all. In a dump, "off"
  // marks a word the rule has consumed, and "s8:不是@4" gives a slot number, its text and the word
  // of the pattern it is tied to, here ない as node 4.
  std::vector<std::pair<int, std::string>> expected;
  // Empty by default so that rows can end after the expected nodes; Check tests it before calling.
  std::function<void(JcSentence&)> prepare = nullptr;
};

// Lists the nodes from 1 up to node_count, since numbering starts at 1. It is streamed into a
// failed expectation to show where a mark went when it is not on the expected node.
std::string Dump(const JcSentence& s) {
  std::string out;
  for (int i = 1; i <= s.node_count; ++i) out += "\n  " + std::to_string(i) + ": " + NodeDump(s, i);
  return out;
}

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    LoadedSentence s(c.description);
    // A fatal assertion leaves Check only: the remaining cases of the table are skipped, but the
    // calling test goes on with whatever follows its Check call.
    ASSERT_EQ(s.result(), kSentenceRead) << c.name;
    // Records start with class 'z'; cleared so that a class the rule sets shows.
    for (int i = 1; i <= s->node_count; ++i) s->nodes[i].class_letter = '\0';
    // Comes after the class letters are cleared and before the rule, so whatever it sets is still
    // there when the rule looks, such as the main text 以前 given to 前 in SetPhrases.
    if (c.prepare) c.prepare(*s);
    c.rule(*s);
    for (const auto& [node, dump] : c.expected) {
      // Compares the whole dump, so an extra mark on a listed node fails as much as a missing one.
      EXPECT_EQ(NodeDump(*s, node), dump) << c.name << ", node " << node << Dump(*s);
    }
  }
}

// Wraps the words in a single phrase that depends on nothing (-1). The phrase node follows the
// last word: with three words it is node 4, with four it is node 5, and punctuation counts as a
// word.
std::string OnePhrase(const std::string& words) { return "* -1D <係:文末>\n" + words + "E\n"; }

// Has the signature of Case::prepare. With the flag set before the rule runs, the negations come
// out weakened: 不是 becomes 不一定是, 不能 becomes 不一定能 and 不 becomes 不一定.
void OverridePending(JcSentence& s) { s.pending_override = 1; }

// Words used in several sentences.
const std::string kStudent = "  学生 = 6.1 学生 N 1 12300\n";
// で as a form of the copula だ, not the particle で (9.1). The difference decides the result before
// ない: the copula gives 是 tied to で and leaves ない alone, the particle gives 不是 tied to ない.
const std::string kDe = "  で だ 4.0.25.11 是 V0\n";
const std::string kWa = "  は = 9.2\n";
const std::string kNai = "  ない = 14.5.18.2 不 G\n";
const std::string kStop = "  。 = 1.1 。\n";

// The rule switches off the words of a copula or negation pattern and writes one Chinese text on
// the phrase. In 学生ではない the words で(2), は(3) and ない(4) go off and phrase 5 gets 不是. Without a
// negation the phrase gets 是 after a noun, nothing after an i-adjective; after a na-adjective ではない
// gives 不 rather than 不是.
TEST(WordCopulaNegationTest, CopulaAndNegation) {
  // 学生ではなく(7) 先生だ(8): the だ's phrase is what the なく phrase depends on.
  const std::string contrast = "* 1D <係:連用>\n" + kStudent + kDe + kWa +
                               "  なく ない 14.5.18.6 不 G\n* -1D <係:文末>\n  先生 = 6.1 老师 N 1 12300\n"
                               "  だ = 4.0.25.2 是 V0\nE\n";
  // Builds 行か(1) なくて(2) は(3) and then the given ending. With 。 or 、 the phrase is node 5, with
  // nothing it is node 4, which is why the expected numbers differ. The pattern means 必须 only
  // where the sentence closes; before 、 both なくて and the phrase stay unmarked.
  auto nakute_wa = [](const std::string& after) {
    return OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  なくて ない 14.5.18.10\n" + kWa + after);
  };
  const std::vector<Case> cases = {
      {"ではない after a noun", WordCopulaNegation, OnePhrase(kStudent + kDe + kWa + kNai),
       {{1, ""}, {2, "off"}, {3, "off"}, {4, "off"}, {5, "s8:不是@4"}}},
      {"ではない with an override pending", WordCopulaNegation, OnePhrase(kStudent + kDe + kWa + kNai),
       {{5, "s8:不一定是@4"}}, OverridePending},
      {"では alone is left to the later phases", WordCopulaNegation, OnePhrase(kStudent + kDe + kWa),
       {{2, "off"}, {3, ""}, {4, "s13:是@2"}}},
      {"ではなく … だ", WordCopulaNegation, contrast,
       {{2, "off"}, {3, "off"}, {4, "off"}, {6, "off"}, {7, "D:而是 s8:不是@4"}, {8, ""}}},
      {"だ after a noun", WordCopulaNegation, OnePhrase(kStudent + "  だ = 4.0.25.2 是 V0\n"),
       {{2, "off"}, {3, "s13:是@2"}}},
      {"です after a noun", WordCopulaNegation, OnePhrase(kStudent + "  です だ 4.0.25.24 是 V0\n" + kStop),
       {{2, "off"}, {4, "s13:是@2"}}},
      {"だ after an i-adjective", WordCopulaNegation, OnePhrase("  高い = 3.0.18.2 贵 A\n  です だ 4.0.25.24\n"),
       {{1, "class:z"}, {2, "off"}, {3, ""}}},
      {"だ + と", WordCopulaNegation, OnePhrase(kStudent + "  だ = 4.0.25.2\n  と = 9.1\n"),
       {{2, "off"}, {3, "off"}, {4, "s13:是@2"}}},
      {"verb + こと + だ", WordCopulaNegation,
       OnePhrase("  行く = 2.1.5.2 去 V1 1\n  こと = 6.8\n  だ = 4.0.25.2\n"),
       {{2, "off"}, {3, "off"}, {4, "class:z s13:是@3"}}},
      {"noun + copula でない: the copula takes で", WordCopulaNegation, OnePhrase(kStudent + kDe + kNai),
       {{2, "off"}, {3, ""}, {4, "s13:是@2"}}},
      {"noun + particle でない", WordCopulaNegation, OnePhrase(kStudent + "  で = 9.1\n" + kNai),
       {{2, "off"}, {3, "off"}, {4, "s8:不是@3"}}},
      {"na-adjective + ではない", WordCopulaNegation,
       OnePhrase("  静かで 静かだ 3.0.21.11 安静 A\n" + kWa + kNai), {{2, "off"}, {3, "off"}, {4, "s8:不@3"}}},
      {"na-adjective + ない", WordCopulaNegation, OnePhrase("  静かで 静かだ 3.0.21.11 安静 A\n" + kNai),
       {{2, "off"}, {3, "s8:不@2"}}},
      {"なくては before 。", WordCopulaNegation, nakute_wa(kStop), {{2, "off"}, {5, "s2:必须@2"}}},
      {"なくては at the end", WordCopulaNegation, nakute_wa(""), {{2, "off"}, {4, "s2:必须@2"}}},
      {"なくては before 、", WordCopulaNegation, nakute_wa("  、 = 1.2 、\n"), {{2, ""}, {5, ""}}},
      {"なきゃ before 。", WordCopulaNegation,
       OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  なきゃ ない 14.5.18.15\n" + kStop), {{2, "off"}, {4, "s2:必须@2"}}},
      // After もう it is due by now: 该, 了 after the verb, もう silent.
      {"もう…なきゃ before 。", WordCopulaNegation,
       OnePhrase("  もう = 8.5 已经 F\n  行か 行く 2.1.5.3 去 V1 1\n  なきゃ ない 14.5.18.15\n" + kStop),
       {{1, "off"}, {2, "A:了"}, {3, "off"}, {5, "s2:该@3"}}},
      // ないと closing the sentence leaves out what follows: a must too.
      {"ないと before 。", WordCopulaNegation,
       OnePhrase("  行か 行く 2.1.5.3 去 V1 1\n  ない = 14.5.18.2\n  と = 9.3\n" + kStop),
       {{2, "off"}, {3, "off"}, {5, "s2:必须@2"}}},
  };
  Check(cases);
}

// The same と + いう is read by what surrounds it. Opening the sentence, ということは becomes 也就是说 and
// takes は with it; after a noun the words go off but は(5) stays. という話 becomes 据说, and after a
// closing quotation mark the phrase gets 的 to join the name to its noun.
TEST(WordToIuTest, Cases) {
  // Spelt in kana on purpose: the case with 言う in kanji checks that the rule also finds that
  // spelling when no いう is there.
  const std::string iu = "  いう = 2.1.5.2 说 V1 1\n";
  const std::vector<Case> cases = {
      {"ということは at the start", WordToIu, OnePhrase("  と = 9.1\n" + iu + "  こと = 6.8\n" + kWa),
       {{1, "off"}, {2, "main:也就是说"}, {3, "off"}, {4, "off"}, {5, "class:z"}}},
      {"ということは after a noun", WordToIu,
       OnePhrase("  雨 = 6.1 雨 N\n  と = 9.1\n" + iu + "  こと = 6.8\n" + kWa),
       {{2, "off"}, {3, "off"}, {4, "off"}, {5, ""}, {6, "class:z"}}},
      {"という話", WordToIu, OnePhrase("  と = 9.1\n" + iu + "  話 = 6.2 话 N\n"),
       {{1, ""}, {2, "main:据说"}, {3, "off"}, {4, "class:z"}}},
      {"言う when いう yields nothing", WordToIu, OnePhrase("  と = 9.1\n  言う = 2.1.5.2 说 V1 1\n  話 = 6.2 话 N\n"),
       {{2, "main:据说"}}},
      {"「…」という noun", WordToIu,
       OnePhrase("  「 = 1.3 「\n  桜 = 6.1 樱花 N\n  」 = 1.4 」\n  と = 9.1\n" + iu + "  店 = 6.1 店 N\n"),
       {{4, "off"}, {5, "off"}, {7, "class:z D:的"}}},
  };
  Check(cases);
}

// Covers how a counter changes with its neighbours. 中 becomes part of 整天 after 一日 but 内 after 三時間;
// 三人の before 学生 turns 人 into 个 and drops の, while before 本 both stay. 三の三 puts 之 on the phrase,
// whereas 三分の三 already has 分之 on the counter and only loses の.
TEST(WordGroupPhrasesTest, NumeralsAndCounters) {
  const std::string three = "  三 = 6.7 三 U 3 11900\n";
  const std::vector<Case> cases = {
      {"千 and 百 are spelt with 一 even where a case matches", WordGroupPhrases,
       OnePhrase("  千 = 6.7 千 U\n  対 = 14.1\n  百 = 6.7 百 U\n"),
       {{1, "main:一千"}, {2, "main:比"}, {3, "main:一百"}}},
      {"一日中", WordGroupPhrases, OnePhrase("  一日 = 6.10 一天 t\n  中 = 14.1\n"),
       {{1, "main:整天"}, {2, "off"}}},
      {"numeral counter 中", WordGroupPhrases, OnePhrase(three + "  時間 = 14.3 小时 S\n  中 = 14.1\n"),
       {{2, ""}, {3, "main:内"}}},
      {"一時間", WordGroupPhrases, OnePhrase("  一時 = 6.10 一时 t\n  間 = 14.3\n"),
       {{1, "off"}, {2, "main:一个小时"}}},
      {"三時", WordGroupPhrases, OnePhrase(three + "  時 = 14.3 点 S 3 11610\n"), {{1, ""}, {2, "main:点"}}},
      {"三人の学生", WordGroupPhrases,
       "* 1D <係:ノ格>\n" + three + "  人 = 14.3 个人 S 3 11900\n  の = 9.1\n* -1D <係:文末>\n" + kStudent + "E\n",
       {{1, ""}, {2, "main:个"}, {3, "off"}, {5, "class:z"}, {6, ""}}},
      {"三人の but no person after it", WordGroupPhrases,
       OnePhrase(three + "  人 = 14.3 个人 S 3 11900\n  の = 9.1\n  本 = 6.1 书 N 1 14000\n"), {{2, ""}, {3, ""}}},
      {"numeral の numeral", WordGroupPhrases, OnePhrase(three + "  の = 9.1\n" + three),
       {{2, "off"}, {4, "class:z A:之"}}},
      {"numeral 分の numeral", WordGroupPhrases, OnePhrase(three + "  分 = 14.3\n  の = 9.1\n" + three),
       {{2, "main:分之"}, {3, "off"}}},
  };
  Check(cases);
}

// Checks fixed expressions along with the near misses that must stay untouched. どうぞ is dropped
// only when ください follows to supply 请, and たくさん moves onto the verb's phrase only under relation
// D2; elsewhere each keeps its own translation.
TEST(WordGroupPhrasesTest, SetPhrases) {
  // たくさん(1) in a phrase of its own that depends on the verb's phrase with D2.
  const std::string many =
      "* 1D <係:連用>\n  たくさん = 8.1 很多 F\n* -1D <係:文末>\n  食べる = 2.1.1.2 吃 V1 1\nE\n";
  const std::vector<Case> cases = {
      {"たくさん under D2", WordGroupPhrases, many, {{1, "off"}, {4, "A:很多"}}},
      {"たくさん under another relation", WordGroupPhrases,
       "* 1D <係:連体>\n  たくさん = 8.1 很多 F\n* -1D <係:文末>\n  人 = 6.1 人 N\nE\n", {{1, ""}, {4, ""}}},
      {"ので after a predicate", WordGroupPhrases,
       "* 1D <係:連用>\n  寒い = 3.0.18.2 冷 A\n  ので = 9.3\n* -1D <係:文末>\n  帰る = 2.1.5.2 回 V1 1\nE\n",
       {{2, "off"}, {4, "class:z s1:因为@2"}}},
      {"どうぞ … ください", WordGroupPhrases,
       OnePhrase("  どうぞ = 8.1 请 F\n  座っ 座る 2.1.5.11 坐 V1 1\n  ください くださる 2.1.5.5 请 V1\n"),
       {{1, "off"}}},
      {"どうぞ alone", WordGroupPhrases, OnePhrase("  どうぞ = 8.1 请 F\n"), {{1, ""}}},
      {"前で", WordGroupPhrases, OnePhrase("  前 = 6.1 前 L\n  で = 9.1\n"), {{1, "main:前面"}}},
      {"前 with a main text already", WordGroupPhrases, OnePhrase("  前 = 6.1 前 L\n  で = 9.1\n"),
       {{1, "main:以前"}}, [](JcSentence& s) { SetMainText(s, 1, zh::kBefore); }},
      {"仕事は仕事。", WordGroupPhrases, OnePhrase("  仕事 = 6.1 工作 N\n" + kWa + "  仕事 = 6.1 工作 N\n" + kStop),
       {{5, "A:是"}}},
  };
  Check(cases);

  // Loaded afresh because Check's sentences are gone and a Case cannot look at relation records.
  // The D2 link is asserted first, as the rule depends on it; afterwards it must be disabled,
  // since 很多 now hangs on the verb's phrase 4 and phrase 3 has nothing left to add.
  LoadedSentence s(many);
  ASSERT_EQ(Relations(*s), std::vector<std::string>{"4<3:D2"});
  WordGroupPhrases(*s);
  ASSERT_NE(s->relations, nullptr);
  EXPECT_EQ(s->relations->enabled, 0);
}

// A numeral word that starts with 千 but is no plain kanji numeral (a plain one is spelt from its
// value), with a translation of `chars` characters: 一 and the translation fit the main text (23
// bytes) up to 10 characters; beyond that the main text is left alone and the translation prints.
TEST(WordGroupPhrasesTest, SpeltNumeralThatDoesNotFitLeavesTheMainText) {
  // Relies on the source being UTF-8, where each of these characters takes three bytes: substr(3 *
  // (i % 10), 3) cuts out exactly one, and the digits start over after ten.
  const std::string digits = "一二三四五六七八九十";
  auto chinese = [&](int chars) {
    std::string out;
    for (int i = 0; i < chars; ++i) out += digits.substr(3 * (i % 10), 3);
    return out;
  };
  // 10 and 11 sit on either side of the limit, and 39 lies far beyond it. The 23 bytes work out at
  // two bytes a character: 一 plus 10 makes 22 bytes, 一 plus 11 makes 24.
  for (int chars : {10, 11, 39}) {
    LoadedSentence s(OnePhrase("  千円 = 6.7 " + chinese(chars) + " U\n"));
    WordGroupPhrases(*s);
    // The dump includes class:z, unlike those in the tables, because the rule is called directly
    // and nobody clears the class letters first.
    EXPECT_EQ(NodeDump(*s, 1), chars <= 10 ? "class:z main:一" + chinese(chars) : "class:z") << chars;
  }
}

// Gathers the smaller rules, mostly as pairs where one detail flips the result: 出発だ loses its だ
// but の出発だ keeps it, 二つずつ gets 每 while 一つずつ is doubled to 一个一个地, and とする gives 当作 where とされる gives
// 被当作.
TEST(WordRulesTest, OtherRules) {
  // 予約(1) でき(2): the word added by each case is node 3 and the phrase node 4. 予約 is classed 6.2;
  // 本, classed 6.1, shows that できる after such a noun is left alone.
  const std::string nodes_before_dekiru = "  予約 = 6.2 预订 N 1 13000\n  でき できる 2.2.1.3 能 V\n";
  // 英語が(6) できなく(7) 困る(8): the parse hung the が phrase on 困る.
  const std::vector<Case> cases = {
      {"サ変 noun + できない", WordDekiru, OnePhrase(nodes_before_dekiru + kNai),
       {{2, "off"}, {3, "off"}, {4, "s5:不能@2"}}},
      {"サ変 noun + できない, override pending", WordDekiru, OnePhrase(nodes_before_dekiru + kNai),
       {{4, "s5:不一定能@2"}}, OverridePending},
      {"サ変 noun + できる", WordDekiru, OnePhrase(nodes_before_dekiru + "  ます = 14.7.31.2\n"),
       {{2, "off"}, {3, ""}, {4, "s5:能@2"}}},
      {"お + verb + できる", WordDekiru,
       OnePhrase("  お = 13.1\n  待ち 待つ 2.1.8.7 等 V1\n  でき できる 2.2.1.2 能 V\n"), {{3, "off"}, {4, "s5:能@3"}}},
      {"noun + できる", WordDekiru, OnePhrase("  本 = 6.1 书 N\n  でき できる 2.2.1.2 能 V\n"), {{2, ""}, {3, ""}}},
      {"予定だ", WordYotei, OnePhrase("  行く = 2.1.5.2 去 V1 1\n  予定 = 6.2 预定 N\n  だ = 4.0.25.2\n"),
       {{1, ""}, {2, "off"}, {3, "off"}, {4, "class:z s9:要@1"}}},
      {"見通しだ", WordYotei, OnePhrase("  終わる = 2.1.5.2 结束 V1 1\n  見通し = 6.1 预料 N\n  だ = 4.0.25.2\n"),
       {{2, "off"}, {3, "off"}, {4, "class:z s13:预计@2"}}},
      {"見込み", WordYotei, OnePhrase("  終わる = 2.1.5.2 结束 V1 1\n  見込み = 6.1 预料 N\n"),
       {{2, "off"}, {3, "class:z s13:预计@2"}}},
      {"出発だ", WordShuppatsu, OnePhrase("  出発 = 6.2 出发 N\n  だ = 4.0.25.2\n"), {{2, "off"}}},
      {"の出発だ", WordShuppatsu, OnePhrase("  の = 9.1\n  出発 = 6.2 出发 N\n  だ = 4.0.25.2\n"), {{3, ""}}},
      {"ずつ", WordZutsu, OnePhrase("  二つ = 6.7 两个 U\n  ずつ = 9.2\n"), {{2, "off"}, {3, "s11:每"}}},
      {"ずつ of one", WordZutsu, OnePhrase("  一つ = 6.7 一个 U\n  ずつ = 9.2\n"), {{1, "main:一个一个地"}, {2, "off"}, {3, ""}}},
      {"ずつ of one and a counter", WordZutsu, OnePhrase("  一 = 6.7 一 U\n  枚 = 14.3 张 S\n  ずつ = 9.2\n"),
       {{1, "main:一张一张地"}, {2, "off"}, {3, "off"}}},
      {"とされる", WordToSuru,
       OnePhrase("  先生 = 6.1 老师 N\n  と = 9.1\n  さ する 2.1.17.3 做 V1\n  れる = 14.6.1.2\n"),
       {{2, "off"}, {3, "off"}, {4, ""}, {5, "s1:被当作@3"}}},
      {"とする", WordToSuru, OnePhrase("  先生 = 6.1 老师 N\n  と = 9.1\n  する = 2.1.17.2 做 V1\n"),
       {{2, "off"}, {3, "off"}, {4, "s1:当作@3"}}},
      {"ありません after an adjective", WordArimasen,
       OnePhrase("  高く 高い 3.0.18.6 贵 A\n  あり ある 2.1.5.7\n  ませ ます 14.7.31.3\n  ん ぬ 14.5.28.2\n"),
       {{2, "off"}, {3, "off"}, {4, "off"}, {5, "s8:不@3"}}},
      {"verb + 前", WordArimasen, "* 1D <係:連体>\n  寝る = 2.1.1.2 睡 V1\n* -1D <係:文末>\n  前 = 6.1 前 L\nE\n",
       {{3, "class:z"}}},
      {"verb に verb", WordRepeatedVerbNi, OnePhrase("  待ち 待つ 2.1.8.7 等 V1\n  に = 9.1\n  待つ = 2.1.8.2 等 V1\n"),
       {{2, "off"}, {4, "A:再三"}}},
      // The second に would match as a key; the scan moves on two words from the first.
      {"に after a non-matching に is no key", WordRepeatedVerbNi,
       OnePhrase("  待ち 待つ 2.1.8.7 等 V1\n  に 煮る 2.1.1.7 煮 V1\n  に = 9.1\n  煮る = 2.1.1.2 煮 V1\n"),
       {{3, ""}, {5, ""}}},
      {"が必要だ", WordHitsuyouda, OnePhrase("  が = 9.1\n  必要だ = 3.0.21.2 必要 A\n"),
       {{1, ""}, {2, "main:需要"}}},
  };
  Check(cases);

  // The adjective's class code gets ";@" when it is shorter than four characters.
  LoadedSentence s(OnePhrase("  高く 高い 3.0.18.6 贵 A\n  あり ある 2.1.5.7\n  ませ ます 14.7.31.3\n  ん ぬ 14.5.28.2\n"));
  OverridePending(*s);
  WordArimasen(*s);
  EXPECT_EQ(NodeDump(*s, 5), "class:z s8:不一定@3");
  ASSERT_NE(s->nodes[1].translations, nullptr);
  // The adjective's code "A" has one character, so it becomes "A;@". Node dumps do not show this
  // field, hence the separate check.
  EXPECT_EQ(Text(s->nodes[1].translations->class_code), "A;@");
}

// Nodes are 英語(1) が(2) でき(3) なく(4) 困る(5) and phrases 6 to 8. English is what cannot be done, not
// what is troubled, so the rule must rehang phrase 6 from 8 to 7 and keep its relation D20.
TEST(WordDekiruTest, GaPhraseMovesToDekiru) {
  LoadedSentence s("* 2D <係:ガ格>\n  英語 = 6.1 英语 N\n  が = 9.1\n* 2D <係:連用>\n  でき できる 2.2.1.3 能 V\n"
                   "  なく ない 14.5.18.6\n* -1D <係:文末>\n  困る = 2.1.5.2 为难 V1 1\nE\n");
  ASSERT_EQ(s.result(), kSentenceRead);
  ASSERT_EQ(Relations(*s), (std::vector<std::string>{"8<6:D20", "8<7:D2"}));
  WordDekiru(*s);
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"8<7:D2", "7<6:D20"}));
  // Slots count from zero, so D20 is index 19, and it holds the new head. The word record and the
  // relation list both describe the link and have to agree after the move.
  EXPECT_EQ(s->words[6].relation_slots[19], 7);
  EXPECT_EQ(Text(s->nodes[6].mark), "*");
}

// 友達と(7) 先生との(8) 約束(9): the parse hung 友達と on 約束.
const std::string kFriendAndTeacher =
    "* 2D <係:ト格><TO5>\n  友達 = 6.1 朋友 N 1 12300\n  と = 9.1\n"
    "* 2D <係:ノ格>%s\n  先生 = 6.1 老师 N 1 12300\n  と = 9.1\n  の = 9.1\n"
    "* -1D <係:文末>\n  約束 = 6.2 约定 N\nE\n";

// Works on a copy, so the shared template keeps its placeholder. The tags land right after the
// second phrase's relation tag; if %s were taken out of the template, find would return npos and
// replace would throw std::out_of_range.
std::string FriendAndTeacher(const std::string& tags) {
  std::string out = kFriendAndTeacher;
  return out.replace(out.find("%s"), 2, tags);
}

// A particle plus の becomes a preposition in slot 6 and a text after the phrase, both chosen by
// the noun: まで gives 到…的 after a place but 到…为止的 after a time, and から gives 来自…的 after 東京 but
// 从…以来的 after 昨日.
TEST(WordParticleNoTest, Cases) {
  // Puts の at the end of the first phrase and 道 in a second. For one noun and a particle the words
  // are 1 to 4, so the marked phrase is node 5; the quotation case has two words more and marks
  // node 7.
  auto before_road = [](const std::string& words) {
    return "* 1D <係:ノ格>\n" + words + "  の = 9.1\n* -1D <係:文末>\n  道 = 6.1 路 N\nE\n";
  };
  const std::vector<Case> cases = {
      {"と + の", WordParticleNo, FriendAndTeacher(""), {{4, "off"}, {5, "off"}, {8, "class:t s6:和@4"}}},
      {"と + の after a quotation", WordParticleNo,
       before_road("  「 = 1.3 「\n  駅 = 6.1 车站 N\n  」 = 1.4 」\n  と = 9.1\n"), {{4, "off"}, {5, "off"}, {7, "class:t"}}},
      {"まで + の after a place", WordParticleNo, before_road("  駅 = 6.1 车站 N\n  まで = 9.1\n"),
       {{2, "off"}, {3, "off"}, {5, "A:的 s6:到@2"}}},
      {"まで + の after a time noun", WordParticleNo, before_road("  明日 = 6.10 明天 t 3 11642\n  まで = 9.1\n"),
       {{2, "off"}, {3, "off"}, {5, "A:为止的 s6:到@2"}}},
      {"から + の after a time noun", WordParticleNo, before_road("  昨日 = 6.10 昨天 t 3 11642\n  から = 9.1\n"),
       {{2, "off"}, {5, "A:以来的 s6:从@2"}}},
      {"から + の", WordParticleNo, before_road("  東京 = 6.4 东京 C\n  から = 9.1\n"),
       {{2, "off"}, {5, "A:的 s6:来自@2"}}},
      {"で + の", WordParticleNo, before_road("  駅 = 6.1 车站 N\n  で = 9.1\n"), {{2, "off"}, {5, "A:的 s6:在@2"}}},
      {"へ + の", WordParticleNo, before_road("  母 = 6.1 妈妈 N\n  へ = 9.1\n"), {{2, "off"}, {5, "A:的 s6:对@2"}}},
      {"で + の at the start", WordParticleNo, OnePhrase("  で = 9.1\n  の = 9.1\n  話 = 6.1 话 N\n"),
       {{1, "off"}, {2, "off"}, {4, "A:的"}}},
  };
  Check(cases);
  // Runs the last case through the whole transfer: the 的 held as A: on phrase 4 prints after the
  // phrase's own text.
  EXPECT_EQ(TransferToChinese(OnePhrase("  で = 9.1\n  の = 9.1\n  話 = 6.1 话 N\n")), "话的");
}

// With the coordination tag the parser first joins phrases 8 and 9 and hangs 7 on the joint node
// 10. The rule must move 7 to directly under 8, keeping relation D21, instead of writing 和 as it
// does in the untagged case.
TEST(WordParticleNoTest, ToPhraseMovesBeforeTheCoordinatedPhrase) {
  LoadedSentence s(FriendAndTeacher("<名並終点>"));
  ASSERT_EQ(s.result(), kSentenceRead);
  // The parse joined 先生との and 約束 under 10, and 友達と and 10 under 11.
  ASSERT_EQ(Relations(*s), (std::vector<std::string>{"9<8:D14", "10<7:D21"}));
  WordParticleNo(*s);
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"9<8:D14", "8<7:D21"}));
  // The move touches several fields that must tell the same story: the head phrase, the slot for
  // D21 (index 20, counting from zero) and the sibling links in both directions.
  const WordRecord& moved = s->words[7];
  EXPECT_EQ(moved.head_phrase, 8);
  EXPECT_EQ(moved.relation_slots[20], 8);
  EXPECT_EQ(moved.right_sibling, 8);
  EXPECT_EQ(s->words[8].left_sibling, 7);
  // 7 and 8 have different parents, so the rebuild makes no node.
  EXPECT_EQ(s->node_count, 11);
  // の is consumed; と stays for the case particles and the rule writes nothing.
  EXPECT_EQ(NodeDump(*s, 5), "off class:z");
  EXPECT_EQ(NodeDump(*s, 4), "class:z");
  EXPECT_EQ(NodeDump(*s, 8), "class:t");
  // End to end the と rule reads TO5 under the noun-coordination head (A12) as TO1; finding no
  // partner to join, it makes 友達と an adverbial and drops と. の, with the sense the parser gives
  // it, makes 先生との adnominal.
  EXPECT_EQ(TransferToChinese(FriendAndTeacher("<名並終点><NO1>")), "朋友老师的约定");
}

TEST(WordRulesPhaseTest, SentencesEndToEnd) {
  // Guards the rows below: if another function were installed for this phase, their output would
  // say nothing about these rules.
  ASSERT_EQ(InstalledPhases().word_rules, &RunWordRules);
  // A topic phrase depending on the next phrase, which takes it; a noun predicate; 今 as a time
  // modifier.
  auto topic = [](const std::string& words) { return "* 1D <係:未格><ハ><提題><WA1>\n" + words + kWa; };
  const std::string kNounPredicate = "* -1D <係:文末><提題受:10><用言:強:判>\n";
  const std::string kDesu = "  です だ 4.0.25.24 是 V0\n";
  const std::string kThree = "  三 = 6.7 三 U 3 11900\n";
  // Ends at でき so the question and the denial share it. The denial uses ませ + ん where the rule's
  // own cases use ない, and must still give 不能.
  const std::string kReserve = "  予約 = 6.2 预订 N 1 13000\n  でき できる 2.2.1.7 能 V 000\n";
  struct Row {
    const char* japanese;
    std::string description;
    const char* chinese;
  } rows[] = {
      {"私は学生です。", topic("  私 = 6.1 我 R 1 12000\n") + kNounPredicate + kStudent + kDesu + kStop + "E\n", "我是学生。"},
      {"彼は学生ではない。", topic("  彼 = 6.1 他 R 1 12000\n") + kNounPredicate + kStudent + kDe + kWa + kNai + kStop + "E\n",
       "他不是学生。"},
      {"今三時です。",
       "* 1D <係:連用><時間>\n  今 = 6.10 现在 t 3 11642\n* -1D <係:文末><用言:強:判>\n" + kThree +
           "  時 = 14.3 点 S 3 11610\n" + kDesu + kStop + "E\n",
       "现在是三点。"},
      {"予約できますか。", OnePhrase(kReserve + "  ます = 14.7.31.2\n  か = 9.4 吗 E\n" + kStop), "能预订吗？"},
      {"予約できません。", OnePhrase(kReserve + "  ませ ます 14.7.31.3\n  ん ぬ 14.5.28.2\n" + kStop), "不能预订。"},
      {"静かではない。", OnePhrase("  静かで 静かだ 3.0.21.11 安静 A\n" + kWa + kNai + kStop), "不安静。"},
      {"学生ではない。", OnePhrase(kStudent + kDe + kWa + kNai + kStop), "不是学生。"},
      {"学生です。", OnePhrase(kStudent + kDesu + kStop), "是学生。"},
      {"三人の学生が来た。",
       "* 1D <係:ノ格>\n" + kThree + "  人 = 14.3 个人 S 3 11900\n  の = 9.1\n* 2D <係:ガ格><ガ><GA1>\n" +
           kStudent + "  が = 9.1\n* -1D <係:文末>\n  来た 来る 2.1.15.8 来 V1 110\n" + kStop + "E\n",
       "三个学生来了。"},
  };
  // The Japanese text only labels a failure; the description is what gets translated, so the two
  // have to be kept in step by hand when a row changes.
  for (const Row& row : rows) EXPECT_EQ(TransferToChinese(row.description), row.chinese) << row.japanese;
}

}  // namespace
}  // namespace karavel::transfer

/*
 * Checks the case role rules by loading short parsed sentences, running a rule or the whole scan
 * on them, and reading the result back as text. RunCaseRoleRules leaves its work in three places
 * that the tests compare: agenda items such as 6<5:SUB (head, dependent, label), the handled flag
 * of a relation, and the texts and switches of the tree nodes. Scan tests come first, then voice,
 * verb frames and the を senses, and last whole sentences turned into Chinese. Words are numbered
 * from 1 and the phrases follow them, so the expected node numbers depend on each sentence's word
 * count.
 */
#include <gtest/gtest.h>

#include <functional>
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
using testing::Qx;
using testing::Relations;
using Strings = std::vector<std::string>;

// Streamed after an assertion, so it is built only when that assertion fails. Numbering starts at
// 1, and node_count itself is a valid index.
std::string AllNodes(JcSentence& s) {
  std::string out;
  for (int i = 1; i <= s.node_count; ++i) out += "\n  " + std::to_string(i) + ": " + NodeDump(s, i);
  return out;
}

// The list ends in an item whose next is null. That item is a terminator, not a relation, so the
// loop stops before comparing it and an empty list gives nullptr. If a pair occurs twice, the
// first item wins.
const AgendaItem* FindRelation(const JcSentence& s, int head, int dependent) {
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr; it = it->next) {
    if (it->head == head && it->dependent == dependent) return it;
  }
  return nullptr;
}

// Topics as the parser writes them, and their predicates.
const std::string kTopicWatashi = "* 1D <係:未格><ハ><提題><WA1>\n  私 = 6.1 我 N\n  は = 9.2\n";
// Ends without the closing E, so a test can append words to the predicate before it closes the
// sentence. With the stop added, the words are 1 to 4, the topic is phrase 5 and the predicate
// phrase 6.
const std::string kNounPredicate = "* -1D <係:文末><提題受:10><用言:強:判>\n  学生 = 6.1 学生 N\n";

// ---- The scan ----

TEST(CaseRoleScanTest, TopicOfANounPredicateGetsTheCopulaOnlyBeforeFinalPunctuation) {
  struct Case {
    const char* name;
    std::string predicate_end;  // words after 学生
    std::string slot2;          // the predicate's dump
  } cases[] = {
      {"full stop", "  。 = 1.1 。\n", "s2:是"},
      {"no punctuation", "", ""},
      {"です before the stop", "  です = 4.0.26.2\n  。 = 1.1 。\n", ""},
  };
  for (const Case& c : cases) {
    LoadedSentence s(kTopicWatashi + kNounPredicate + c.predicate_end + "E\n");
    int predicate = s->node_count;
    RunCaseRoleRules(*s);
    EXPECT_EQ(Agenda(*s), Strings{std::to_string(predicate) + "<" + std::to_string(predicate - 1) + ":SUB"})
        << c.name;
    std::string dump = NodeDump(*s, predicate);
    // Cuts the dump down to the part from slot 2 on. The npos test has to come first, since substr
    // throws when it starts past the end.
    EXPECT_EQ(dump.find("s2:") == std::string::npos ? "" : dump.substr(dump.find("s2:")), c.slot2) << c.name;
    EXPECT_EQ(Text(s->nodes[predicate - 1].relation_label), "SUB") << c.name;
  }
}

// Two things make the scan pass over a relation: it is disabled, or the head's attached field
// names the dependent. Verb frames rely on the first and the voice rules on the second after
// writing an agenda item themselves, so that the scan does not add another.
TEST(CaseRoleScanTest, PassedOverRelationsGetNoItemAndStayUnhandled) {
  const std::string sentence = kTopicWatashi + kNounPredicate + "  。 = 1.1 。\nE\n";
  for (int way = 0; way < 2; ++way) {
    LoadedSentence s(sentence);
    int head = s->node_count;
    int topic = head - 1;
    if (way == 0) SetRelationEnabled(*s, head, topic, 0);
    if (way == 1) s->nodes[head].attached = topic;
    RunCaseRoleRules(*s);
    EXPECT_EQ(Agenda(*s), Strings{}) << way;
    ASSERT_NE(FindRelation(*s, head, topic), nullptr);
    EXPECT_EQ(FindRelation(*s, head, topic)->handled, 0) << way;
    EXPECT_EQ(NodeDump(*s, head), "class:z") << way;  // no copula either
  }
}

// KK needs both the mark K on the dependent and its exact node number in braces in the head's
// template. The topic is node 5, so {5} matches, also inside V{5}+, while {15} does not although
// it contains a 5.
TEST(CaseRoleScanTest, TemplateArgumentGetsKKUnlessItsMarkIsOpen) {
  struct Case {
    const char* mark;
    const char* tmpl;
    std::string label;
  } cases[] = {
      {"K", "{5}", "KK"},   {"K", "V{5}+", "KK"}, {"*", "{5}", "SUB"},
      {"?", "{5}", "SUB"},  {"K", "{15}", "SUB"}, {"K", "", "SUB"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(kTopicWatashi + kNounPredicate + "  。 = 1.1 。\nE\n");
    ASSERT_EQ(s->node_count, 6);
    SetText(s->nodes[5].mark, c.mark);
    SetText(s->nodes[6].template_text, c.tmpl);
    RunCaseRoleRules(*s);
    EXPECT_EQ(Agenda(*s), Strings{"6<5:" + c.label}) << c.mark << " " << c.tmpl;
    // KK goes no further: the copula rule is not reached.
    EXPECT_EQ(NodeDump(*s, 6) == "class:z s2:是", c.label == "SUB") << c.mark << " " << c.tmpl;
  }
}

TEST(CaseRoleScanTest, UnknownLabelStaysUnhandledAndTheRootAlwaysGetsGov) {
  LoadedSentence s(kTopicWatashi + kNounPredicate + "  。 = 1.1 。\nE\n");
  ASSERT_EQ(s->node_count, 6);
  AddRelation(*s, 6, 4, "D99", 0);
  ASSERT_NE(FindRelation(*s, 6, 4), nullptr);
  RunCaseRoleRules(*s);
  EXPECT_EQ(Agenda(*s), Strings{"6<5:SUB"});
  EXPECT_EQ(FindRelation(*s, 6, 4)->handled, 0);
  EXPECT_EQ(FindRelation(*s, 6, 5)->handled, 1);
  EXPECT_EQ(Text(s->nodes[s->clause.linear_root].relation_label), "GOV");

  // One phrase and so no relations at all: the GOV label cannot depend on the scan finding
  // something to handle.
  LoadedSentence alone("* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\nE\n");
  ASSERT_EQ(Relations(*alone), Strings{});
  RunCaseRoleRules(*alone);
  EXPECT_EQ(Agenda(*alone), Strings{});
  EXPECT_EQ(Text(alone->nodes[alone->clause.linear_root].relation_label), "GOV");
}

TEST(CaseRoleScanTest, PlainLabelsAndTheModifiers) {
  struct Case {
    const char* label;
    const char* agenda;
  } cases[] = {
      {"TG", "TG"},   {"D4", "SJ"},   {"D6", "BM"},   {"D17", "ADV"}, {"D18", "ADV"}, {"D19", "ADV"},
      {"D23", "ADV"}, {"D24", "ADV"}, {"D25", "ADV"}, {"D26", "ADV"}, {"D27", "OBJ2"}, {"D3", "ADJ"},
      {"D7", "ADJ"},  {"D2", "ADV"},
  };
  for (const Case& c : cases) {
    LoadedSentence s("* 1D <係:連用>\n  駅 = 6.1 车站 N\n* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\nE\n");
    // The loader has already made a D2 relation from 連用. It is taken out first, so that the label
    // under test is the only one between the two phrases.
    RemoveRelation(*s, 4, 3, "D2", nullptr);
    AddRelation(*s, 4, 3, c.label, 0);
    RunCaseRoleRules(*s);
    EXPECT_EQ(Agenda(*s), Strings{std::string("4<3:") + c.agenda}) << c.label;
    EXPECT_EQ(Text(s->nodes[3].relation_label), c.agenda) << c.label;
  }
}

// 私は is parsed as depending on the relative clause 買った of 本を: it moves before the clause's
// root phrase and becomes the topic of 読む.
const std::string kTopicInRelativeClause = kTopicWatashi + R"(* 2D <係:連体>
  買った 買う 2.1.5.8 买 V1 1
* 3D <係:ヲ格><WO1>
  本 = 6.1 书 N
  を = 9.1
* -1D <係:文末>
  読む = 2.1.7.2 读 V1 1
  。 = 1.1 。
E
)";

TEST(CaseRoleScanTest, TopicInASubordinatePhraseIsRaisedBeforeTheRoot) {
  LoadedSentence s(kTopicInRelativeClause);
  // Phrases 8 私は, 9 買った, 10 本を, 11 読む; 12 joins the relative clause with its noun.
  ASSERT_EQ(Relations(*s), (Strings{"9<8:D1", "10<9:D3", "11<12:D11"}));
  ASSERT_EQ(s->words[8].parent, 12);
  RunCaseRoleRules(*s);
  EXPECT_EQ(Relations(*s), (Strings{"10<9:D3", "11<8:D1", "11<12:D11"}));
  EXPECT_EQ(Agenda(*s), (Strings{"10<9:ADJ", "11<8:SUB", "11<12:OBJ1"}));  // SUB once, under the new head
  EXPECT_EQ(s->words[8].head_phrase, 11);
  // The slot index is the label's number less one, and the slot holds the head: D1 on head 11 is
  // relation_slots[0] == 11, and D5 in the next test is relation_slots[4] == 11. It has to follow
  // the relation to its new head.
  EXPECT_EQ(s->words[8].relation_slots[0], 11);
  // Before 12 in both trees, first of the sentence; 12 keeps the rest of the clause.
  EXPECT_EQ(s->first_phrase, 8);
  EXPECT_EQ(s->clause.first_output, 8);
  EXPECT_EQ(s->words[8].right_sibling, 12);
  EXPECT_EQ(s->nodes[8].next, 12);
  EXPECT_EQ(s->words[12].left_sibling, 8);
  EXPECT_EQ(s->nodes[12].prev, 8);
  EXPECT_EQ(s->words[12].left_child, 9);
  EXPECT_EQ(s->nodes[12].left_child, 9);
  // With 8 gone, 9 becomes the first child of 12, and 0 means no sibling. Words and nodes are
  // linked separately, so a move that updates only one of them leaves the two trees at odds.
  EXPECT_EQ(s->words[9].left_sibling, 0);
  EXPECT_EQ(s->nodes[9].prev, 0);
  // The raised topic keeps its parent links.
  EXPECT_EQ(s->words[8].parent, 12);
  EXPECT_EQ(s->nodes[8].parent, 12);
}

TEST(CaseRoleScanTest, TimeWordWithACommaIsRaisedBeforeItsParent) {
  LoadedSentence s(R"(* 1D <係:無格><時間>
  昨日 = 6.10 昨天 N
  、 = 1.2 ，
* 2D <係:連体>
  買った 買う 2.1.5.8 买 V1 1
* 3D <係:ヲ格><WO1>
  本 = 6.1 书 N
  を = 9.1
* -1D <係:文末>
  読む = 2.1.7.2 读 V1 1
  。 = 1.1 。
E
)");
  ASSERT_EQ(Relations(*s), (Strings{"9<8:D5", "10<9:D3", "11<12:D11"}));
  RunCaseRoleRules(*s);
  EXPECT_EQ(Relations(*s), (Strings{"10<9:D3", "11<8:D5", "11<12:D11"}));
  EXPECT_EQ(Agenda(*s), (Strings{"10<9:ADJ", "11<8:ADV", "11<12:OBJ1"}));
  EXPECT_EQ(s->first_phrase, 8);
  EXPECT_EQ(s->words[8].right_sibling, 12);
  EXPECT_EQ(s->words[8].relation_slots[4], 11);
}

// Tag and words decide together. 三時 with the time tag is a point in time and becomes ADV; without
// the tag it counts as an amount, NUM. 三日間 and 二ヶ月 have the tag and are still NUM, because they
// measure a length of time.
TEST(CaseRoleScanTest, CaselessPhrases) {
  struct Case {
    const char* words;
    const char* tags;
    const char* label;
  } cases[] = {
      {"  三 = 6.1 三 N\n  時 = 6.10 点 N\n", "<時間>", "ADV"},
      {"  三 = 6.1 三 N\n  日 = 6.10 天 N\n  間 = 14.3 - N\n", "<時間>", "NUM"},
      {"  二 = 6.1 二 N\n  ヶ月 = 14.3 个月 N\n", "<時間>", "NUM"},
      {"  三 = 6.1 三 N\n  時 = 6.10 点 N\n", "", "NUM"},
      {"  お = 13.0 - T\n  茶 = 6.1 茶 N\n", "", "ADV"},
      {"  三 = 6.7 三 N\n  人 = 14.3 个人 N\n", "", "NUM"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(std::string("* 1D <係:無格>") + c.tags + "\n" + c.words +
                     "* -1D <係:文末>\n  待つ = 2.1.8.2 等 V1 1\nE\n");
    RunCaseRoleRules(*s);
    int n = s->node_count;
    EXPECT_EQ(Agenda(*s), Strings{std::to_string(n) + "<" + std::to_string(n - 1) + ":" + c.label}) << c.words;
  }
}

TEST(CaseRoleScanTest, TimePoints) {
  struct Case {
    const char* words;
    bool point;
  } cases[] = {
      {"  三 = 6.1 三 N\n  時 = 6.10 点 N\n", true},
      {"  三 = 6.1 三 N\n  日 = 6.10 天 N\n  間 = 14.3 - N\n", false},
      {"  三日間 = 6.10 三天 N\n", false},
      {"  二 = 6.1 二 N\n  ヶ月 = 14.3 个月 N\n", false},
      {"  一 = 6.1 一 N\n  週 = 14.3 星期 N\n", false},
      {"  二 = 6.1 二 N\n  か月 = 14.3 个月 N\n", false},
  };
  for (const Case& c : cases) {
    LoadedSentence s(std::string("* 1D <係:無格><時間>\n") + c.words + "* -1D <係:文末>\n  待つ = 2.1.8.2 等 V1 1\nE\n");
    EXPECT_EQ(IsTimePointPhrase(*s, s->node_count - 1), c.point) << c.words;
  }
  // A counter whose next word is a numeral.
  LoadedSentence counted("* 1D <係:無格>\n  三 = 6.7 三 N\n  人 = 14.3 个人 N\n* -1D <係:文末>\n  五 = 6.7 五 N\n"
                         "  待つ = 2.1.8.2 等 V1 1\nE\n");
  // 三人 before a verb is NUM in the test above. Here the next word is the numeral 五, and the phrase
  // becomes ADV.
  RunCaseRoleRules(*counted);
  EXPECT_EQ(Agenda(*counted), Strings{"6<5:ADV"});
  LoadedSentence taking("* 1D <係:無格><時間>\n  三 = 6.1 三 N\n  時 = 6.10 点 N\n"
                        "* -1D <係:文末>\n  かかる = 2.1.5.2 花 V1 1\nE\n");
  // The same 三時 as in the first row, but かかる makes it an amount of time, so the answer depends on
  // the head as well.
  EXPECT_FALSE(IsTimePointPhrase(*taking, 4));
}

// In these rows 地 needs class A without F, a text that does not end in 地 yet, and no symbol after
// the word; rows three to six each break one of these. The label is settled separately: 早く and the
// code byte 1 give ADVV, while the character 1 is a different value and gives ADV.
TEST(CaseRoleScanTest, RenyouModifier) {
  struct Case {
    const char* name;
    const char* words;
    std::string dump;  // of the word that carries the translation
    int word;
    const char* label;
  } cases[] = {
      {"adjective in -ku gets the marker", "  早く 早い 3.0.18.6 快 A 0\n", "A", 1, "ADVV"},
      {"adverb gets the marker", "  ゆっくり = 8.1 慢慢 A 0\n", "A", 1, "ADV"},
      {"marker already there", "  ゆっくり = 8.1 慢慢地 A 0\n", "A", 1, "ADV"},
      {"class with F", "  ゆっくり = 8.1 慢慢 AF 0\n", "A", 1, "ADV"},
      {"not an adverb class", "  ゆっくり = 8.1 慢慢 N 0\n", "A", 1, "ADV"},
      {"before a symbol", "  ゆっくり = 8.1 慢慢 A 0\n  、 = 1.2 ，\n", "A", 1, "ADV"},
      {"code byte 1", "  ゆっくり = 8.1 慢慢 N \x01\n", "A", 1, "ADVV"},
      {"code character 1", "  ゆっくり = 8.1 慢慢 N 1\n", "A", 1, "ADV"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(std::string("* 1D <係:連用>\n") + c.words + "* -1D <係:文末>\n  走る = 2.1.7.2 跑 V1 1\nE\n");
    std::string before(Text(s->nodes[c.word].translations->chinese));
    RunCaseRoleRules(*s);
    int n = s->node_count;
    EXPECT_EQ(Agenda(*s), Strings{std::to_string(n) + "<" + std::to_string(n - 1) + ":" + c.label}) << c.name;
    std::string after(Text(s->nodes[c.word].translations->chinese));
    // The expectation is read from the case name: a row expects 地 exactly when its name contains
    // "gets the marker". Rewording a name therefore changes what the row checks.
    bool expect_marker = std::string(c.name).find("gets the marker") != std::string::npos;
    EXPECT_EQ(after, expect_marker ? before + Qx("地") : before) << c.name;
  }
}

TEST(CaseRoleScanTest, RenyouModifierStripsItsEndingAndTakesYouAsObject) {
  LoadedSentence s(R"(* 1D <係:連用>
  静か 静かだ 3.0.21.1 安静 A 0
  に = 9.1
* -1D <係:文末>
  話す = 2.1.6.2 说 V1 1
E
)");
  RunCaseRoleRules(*s);
  EXPECT_EQ(NodeDump(*s, 2), "off class:z");
  EXPECT_EQ(testing::Utf8(Text(s->nodes[1].translations->chinese)), "安静地");

  LoadedSentence you(R"(* 1D <係:連用>
  行く = 2.1.5.2 去 V1 1
  よう = 6.8 - N
* -1D <係:文末>
  言う = 2.1.5.2 说 V1 1
E
)");
  // Nodes are loaded with class z, which would hide a write of the same letter. With the letters
  // cleared first, class:z on nodes 1 and 4 can only come from the run, while node 2 is switched
  // off and gets no class.
  for (int i = 1; i <= you->node_count; ++i) you->nodes[i].class_letter = '\0';
  RunCaseRoleRules(*you);
  EXPECT_EQ(Agenda(*you), Strings{"5<4:OBJ2"});
  EXPECT_EQ(NodeDump(*you, 2), "off");
  EXPECT_EQ(NodeDump(*you, 1), "class:z");
  EXPECT_EQ(NodeDump(*you, 4), "class:z");
}

// A rule that asks for a rescan every time it is called: the scan gives up after 300 restarts.
int to_rule_calls = 0;
// Zero is the request for a rescan; a rule that leaves the caller's value alone asks for none.
// This function stands in for the と rule, and the sentence's one relation, D21, leads to it once
// in each pass.
void AlwaysRescan(JcSentence&, int, int, int& rescan) {
  ++to_rule_calls;
  rescan = 0;
}

TEST(CaseRoleScanTest, RescansStopAtTheCap) {
  LoadedSentence s("* 1D <係:ト格><TO2>\n  友達 = 6.1 朋友 N\n  と = 9.1\n* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\nE\n");
  ASSERT_EQ(Relations(*s), Strings{"5<4:D21"});
  to_rule_calls = 0;
  RunCaseRoleRulesWith(*s, AlwaysRescan);
  // One first pass plus 300 restarts. After giving up, the relation is still unhandled, but the
  // root gets its label as usual.
  EXPECT_EQ(to_rule_calls, 301);
  EXPECT_EQ(FindRelation(*s, 5, 4)->handled, 0);
  EXPECT_EQ(Text(s->nodes[s->clause.linear_root].relation_label), "GOV");
}

// ---- Voice ----

const std::string kPassiveByKara = R"(* 2D <係:未格><ハ><提題><WA1>
  彼 = 6.1 他 N
  は = 9.2
* 2D <係:カラ格><KR1>
  先生 = 6.1 老师 N
  から = 9.1
* -1D <係:文末><提題受:10>
  褒め 褒める 2.1.1.3 表扬 V1 1
  られた られる 14.7.1.8 被 G
  。 = 1.1 。
/ 2D2
E
)";

TEST(VoiceTest, PassiveAgentMarkedByKara) {
  LoadedSentence s(kPassiveByKara);
  ASSERT_EQ(Relations(*s), (Strings{"10<8:D1", "10<9:D22"}));
  // Array index and dump number differ by two: slots[12] prints as s14, slots[11] as s13 and
  // slots[4] as s6. Placing the text here lets the test see it leave the head; afterwards s14 is
  // on phrase 9, with @4 naming から.
  SetText(s->nodes[10].slots[12], Qx("被"));  // the suffix phase's passive text on the head
  RunCaseRoleRules(*s);
  EXPECT_EQ(NodeDump(*s, 9), "class:z s14:被@4");
  EXPECT_EQ(NodeDump(*s, 4), "off class:z");  // から
  EXPECT_EQ(NodeDump(*s, 6), "off class:z");  // られた
  EXPECT_EQ(NodeDump(*s, 10), "class:z");
  EXPECT_EQ(s->nodes[10].attached, 9);
  EXPECT_EQ(Agenda(*s), (Strings{"10<8:SUB", "10<9:ADV"}));
  // The voice rule wrote the ADV item itself and set attached on the head, so the scan passes over
  // this relation. That is why handled stays 0 although the item exists.
  EXPECT_EQ(FindRelation(*s, 10, 9)->handled, 0);
}

// The particle picks the case tag: に gives ニ格 with NI1, any other string ヲ格 with WO1. verb must be
// a full word line with its newline, because せた follows directly after it.
std::string Causative(const std::string& causee_particle, const std::string& verb) {
  return "* 1D <係:" + std::string(causee_particle == "に" ? "ニ格><NI1>" : "ヲ格><WO1>") + "\n  子供 = 6.1 孩子 N\n  " +
         causee_particle + " = 9.1\n* -1D <係:文末>\n" + verb + "  せた せる 14.7.1.8 让 G\n/ 1D1\nE\n";
}

TEST(VoiceTest, CausativeCauseeGetsTheMarkerAndTheLaterCausativeTextGoes) {
  struct Case {
    std::string sentence;
  } cases[] = {
      {Causative("に", "  書か 書く 2.1.5.3 写 V1 1\n")},
      {Causative("を", "  行か 行く 2.2.5.3 去 V1 1\n")},
  };
  for (const Case& c : cases) {
    LoadedSentence s(c.sentence);
    ASSERT_EQ(s->node_count, 6);
    // Two causative texts sit on the head, in s14 and s6. A single 让 may survive, in s6 of the
    // causee, phrase 5; a text left on the head would state the causative twice.
    SetText(s->nodes[6].slots[12], Qx("使得"));
    SetText(s->nodes[6].slots[4], Qx("让"));
    RunCaseRoleRules(*s);
    EXPECT_EQ(NodeDump(*s, 5), "class:z s6:让@2") << c.sentence << AllNodes(*s);
    EXPECT_EQ(NodeDump(*s, 6), "class:z") << c.sentence;  // both texts of the suffix phase gone
    EXPECT_EQ(NodeDump(*s, 2), "off class:z") << c.sentence;
    EXPECT_EQ(NodeDump(*s, 4), "off class:z") << c.sentence;
    EXPECT_EQ(Agenda(*s), Strings{"6<5:ADV"}) << c.sentence;
  }
}

// Each noun is refused for a different property: time class, adverb class, class number or the
// word itself. A refusal returns 0 and leaves no trace: に stays on, and attached stays 0, since a
// value there would make the scan pass over the relation.
TEST(VoiceTest, SomeNiPhrasesAreNeverAgents) {
  struct Case {
    const char* word;
  } cases[] = {
      {"  三時 = 6.10 三点 N\n"},        // time noun
      {"  すぐ = 8.1 马上 F\n"},         // adverb
      {"  雨 = 6.1 雨 N - 11700\n"},  // class 117
      {"  以上 = 6.1 以上 N\n"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(std::string("* 1D <係:ニ格><NI1>\n") + c.word +
                     "  に = 9.1\n* -1D <係:文末>\n  叱ら 叱る 2.1.5.3 骂 V1 1\n  れた れる 14.7.1.8 被 G\n/ 1D2\nE\n");
    ASSERT_EQ(s->node_count, 6);
    EXPECT_EQ(TranslateVoiceAgent(*s, 6, 5, "D13"), 0) << c.word;
    EXPECT_EQ(NodeDump(*s, 5), "class:z") << c.word;
    EXPECT_EQ(NodeDump(*s, 2), "class:z") << c.word;
    EXPECT_EQ(s->nodes[6].attached, 0) << c.word;
  }
  // The same frame with a person: an agent.
  LoadedSentence person("* 1D <係:ニ格><NI1>\n  先生 = 6.1 老师 N\n  に = 9.1\n* -1D <係:文末>\n"
                        "  叱ら 叱る 2.1.5.3 骂 V1 1\n  れた れる 14.7.1.8 被 G\n/ 1D2\nE\n");
  EXPECT_EQ(TranslateVoiceAgent(*person, 6, 5, "D13"), 1);
  EXPECT_EQ(NodeDump(*person, 5), "class:z s14:被@2");
}

// The verb decides how much changes. 降る gives the agent 被 and has its own text replaced by 淋, 死ぬ
// becomes 去世 with no 被 on the agent, and 泣く keeps its text and uses plain 被. Unlike in the test
// before, 雨 carries no class number here, so it can be an agent.
TEST(VoiceTest, InconveniencePassiveOfRainAndDeath) {
  struct Case {
    const char* verb;
    const char* agent;
    const char* head_leaf;
  } cases[] = {
      {"  降ら 降る 2.1.5.3 下 V1 1\n", "class:z s14:被@2", "class:z main:淋"},
      {"  死な 死ぬ 2.1.5.3 死 V1 1\n", "class:z", "class:z main:去世"},
      {"  泣か 泣く 2.1.5.3 哭 V1 1\n", "class:z s14:被@2", "class:z"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(std::string("* 1D <係:ニ格><NI1>\n  雨 = 6.1 雨 N\n  に = 9.1\n* -1D <係:文末>\n") + c.verb +
                     "  れた れる 14.7.1.8 被 G\n/ 1D4\nE\n");
    RunCaseRoleRules(*s);
    EXPECT_EQ(NodeDump(*s, 5), c.agent) << c.verb << AllNodes(*s);
    EXPECT_EQ(NodeDump(*s, 3), c.head_leaf) << c.verb;
    EXPECT_EQ(NodeDump(*s, 2), "off class:z") << c.verb;
  }
}

// The pass acts when slot 13 has 够 and slot 14 has 使得, and drops both: 能够 shrinks to 能, and a lone
// 够 leaves its slot empty. With 能 alone, or with 被 in slot 14, both texts stay.
TEST(VoiceTest, FinalPassClearsTheCausativeTextBesideW) {
  struct Case {
    const char* slot13;
    const char* slot14;
    std::string after;
  } cases[] = {
      {"够", "使得", "class:z"},
      {"能够", "使得", "class:z s13:能"},
      {"能", "使得", "class:z s13:能 s14:使得"},
      {"够", "被", "class:z s13:够 s14:被"},
  };
  for (const Case& c : cases) {
    LoadedSentence s("* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\nE\n");
    int root = s->clause.first_output;
    SetText(s->nodes[root].slots[11], Qx(c.slot13));
    SetText(s->nodes[root].slots[12], Qx(c.slot14));
    ApplyVoiceRules(*s);
    EXPECT_EQ(NodeDump(*s, root), c.after) << c.slot13 << " " << c.slot14;
  }
}

// ---- Verb frames ----

std::string MeetFriend(const std::string& friend_word, const std::string& verb_translation) {
  // friend_word is a full word line, newline included, and verb_translation supplies the verb's
  // Chinese, class and code. The nodes are 1 the friend, 2 に, 3 会う, 4 the argument phrase and 5
  // the verb phrase.
  return "* 1D <係:ニ格><NI1>\n" + friend_word + "  に = 9.1\n* -1D <係:文末>\n  会う = 2.2.5.2 " + verb_translation +
         "\nE\n";
}

// With an argument, VTA1 moves 跟 to s6 of the argument and keeps 见面 on the verb, while VTB1 keeps
// 见 and puts 一面 in the argument's A slot. Without Chinese on the argument the halves close up: 跟
// is dropped, having nothing to govern, but 让 stays and gives 让见面.
TEST(VerbFrameTest, GapTranslationsSplitAroundTheirArgument) {
  struct Case {
    const char* name;
    std::string sentence;
    std::string argument;
    std::string verb;
    Strings agenda;
  } cases[] = {
      {"VTA1 with an argument", MeetFriend("  友達 = 6.1 朋友 N\n", "跟…见面 VTA1 1"), "class:z s6:跟@3",
       "class:z main:见面", {"5<4:ADV"}},
      {"VTA1 without Chinese on the argument", MeetFriend("  ＊ = 6.1 & N\n", "跟…见面 VTA1 1"), "class:z",
       "class:z main:见面", {}},
      {"VTA1 without Chinese, a listed text before the gap", MeetFriend("  ＊ = 6.1 & N\n", "让…见面 VTA1 1"),
       "class:z", "class:z main:让见面", {}},
      {"VTA1 without Chinese, & before the gap", MeetFriend("  ＊ = 6.1 & N\n", "&让…见面 VTA1 1"), "class:z",
       "class:z main:让见面", {}},
      {"VTB1 with an argument", MeetFriend("  友達 = 6.1 朋友 N\n", "见…一面 VTB1 1"), "class:z A:一面",
       "class:z main:见", {"5<4:OBJ1"}},
      {"VTB1 without Chinese", MeetFriend("  ＊ = 6.1 & N\n", "见…一面 VTB1 1"), "class:z", "class:z main:见一面", {}},
      {"VTA2 finds no に argument", MeetFriend("  友達 = 6.1 朋友 N\n", "跟…见面 VTA2 1"), "class:z",
       "class:z main:见面", {}},
      {"VTC1 is left to generation", MeetFriend("  友達 = 6.1 朋友 N\n", "跟…见面 VTC1 1"), "class:z", "class:z",
       {}},
  };
  for (const Case& c : cases) {
    LoadedSentence s(c.sentence);
    ASSERT_EQ(s->node_count, 5) << c.name;
    ApplyVerbFrames(*s);
    EXPECT_EQ(NodeDump(*s, 4), c.argument) << c.name << AllNodes(*s);
    // に goes off wherever the frame changed the verb, except in the VTA2 row. That row is singled
    // out by its name, so this text must match the one in the table.
    EXPECT_EQ(NodeDump(*s, 2).substr(0, 3) == "off", c.verb != "class:z" && c.name != std::string("VTA2 finds no に argument"))
        << c.name;
    EXPECT_EQ(NodeDump(*s, 3), c.verb) << c.name;
    EXPECT_EQ(Agenda(*s), c.agenda) << c.name;
  }
  // The relation of the argument is switched off: the scan leaves it.
  LoadedSentence s(MeetFriend("  友達 = 6.1 朋友 N\n", "跟…见面 VTA1 1"));
  RunCaseRoleRules(*s);
  ASSERT_NE(FindRelation(*s, 5, 4), nullptr);
  EXPECT_EQ(FindRelation(*s, 5, 4)->enabled, 0);
  EXPECT_EQ(FindRelation(*s, 5, 4)->handled, 0);
  EXPECT_EQ(Agenda(*s), Strings{"5<4:ADV"});
}

// The only phrase has no relation, so a walk over relations would not reach its gap. 跟 is dropped
// here as in the rows without an argument.
TEST(VerbFrameTest, TheRootsGapIsResolvedWithoutRelations) {
  LoadedSentence s("* -1D <係:文末>\n  会う = 2.2.5.2 跟…见面 VTA1 1\n  。 = 1.1 。\nE\n");
  ASSERT_EQ(Relations(*s), Strings{});
  ApplyVerbFrames(*s);
  EXPECT_EQ(NodeDump(*s, 1), "class:z main:见面");
}

// A switched-off word does not count: once 友達 is off the answer is false, and it turns true again
// when に gets a main text.
TEST(VerbFrameTest, PhraseHasChinese) {
  LoadedSentence s(MeetFriend("  友達 = 6.1 朋友 N\n", "见 V 1"));
  EXPECT_TRUE(PhraseHasChinese(*s, 4));
  EXPECT_FALSE(PhraseHasChinese(*s, 0));
  SwitchOff(*s, 1);
  EXPECT_FALSE(PhraseHasChinese(*s, 4));  // に has no Chinese
  SetMainText(*s, 2, Qx("在"));
  EXPECT_TRUE(PhraseHasChinese(*s, 4));
  LoadedSentence amp(MeetFriend("  ＊ = 6.1 & N\n", "见 V 1"));
  EXPECT_FALSE(PhraseHasChinese(*amp, 4));
}

// ---- Sense rules ----

TEST(WoCaseTest, Senses) {
  struct Case {
    const char* sense;
    const char* verb;
    const char* noun;
    const char* agenda;
    const char* dependent;
  } cases[] = {
      {"WO1", "読む = 2.1.7.2 读 V1 1", "本 = 6.1 书 N", "OBJ1", "class:z"},
      {"WO3", "読む = 2.1.7.2 读 V1 1", "本 = 6.1 书 N", "ADV", "class:z"},
      {"WO9", "読む = 2.1.7.2 读 V1 1", "本 = 6.1 书 N", "OBJ1", "class:z"},
      {"WO2", "読む = 2.1.7.2 读 V1 1", "本 = 6.1 书 N", "OBJ1", "class:z"},
      {"WO2", "散歩 = 6.1 散步 N", "公園 = 6.1 公园 N", "ADV", "class:z"},
      {"WO2", "散歩 = 6.1 散步 N", "彼 = 7.1 他 R", "ADV", "class:z s6:在@2"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(std::string("* 1D <係:ヲ格><") + c.sense + ">\n  " + c.noun + "\n  を = 9.1\n* -1D <係:文末>\n  " +
                     c.verb + "\nE\n");
    TranslateWoCase(*s, 5, 4);
    EXPECT_EQ(Agenda(*s), Strings{std::string("5<4:") + c.agenda}) << c.sense << " " << c.noun;
    EXPECT_EQ(NodeDump(*s, 4), c.dependent) << c.sense << " " << c.noun;
    EXPECT_EQ(NodeDump(*s, 2), "off class:z") << c.sense;
  }
  // WO2 without a verb head, を already inactive: C1 and C9 all the same.
  LoadedSentence s("* 1D <係:ヲ格><WO2>\n  公園 = 6.1 公园 N\n  を = 9.1\n* -1D <係:文末>\n  散歩 = 6.1 散步 N\nE\n");
  // The one difference from the 公園 row above is that を is already off. That row leaves the phrase
  // bare; here it gets 在 before and 里 after, with @2 still naming を.
  SwitchOff(*s, 2);
  TranslateWoCase(*s, 5, 4);
  EXPECT_EQ(NodeDump(*s, 4), "class:z A:里 s6:在@2");
  // No を in the phrase: nothing at all.
  LoadedSentence none("* 1D <係:ヲ格><WO1>\n  公園 = 6.1 公园 N\n* -1D <係:文末>\n  散歩 = 6.1 散步 N\nE\n");
  TranslateWoCase(*none, 4, 3);
  EXPECT_EQ(Agenda(*none), Strings{});
}

// ---- End to end ----

TEST(CaseRoleAcceptance, TopicsAndPassives) {
  struct Case {
    std::string japanese;
    const char* chinese;
  } cases[] = {
      {kTopicWatashi + kNounPredicate + "  。 = 1.1 。\nE\n", "我是学生。"},
      {R"(* 2D <係:未格><ハ><提題><WA1>
  弟 = 6.1 弟弟 N
  は = 9.2
* 2D <係:ニ格><NI99>
  先生 = 6.1 老师 N
  に = 9.1
* -1D <係:文末><提題受:10>
  叱ら 叱る 2.1.5.3 骂 V1 1
  れた れる 14.7.1.8 被 G
  。 = 1.1 。
/ 2D2
E
)",
       "弟弟被老师骂了。"},
      {kPassiveByKara, "他被老师表扬了。"},
  };
  // Stops the test if another case role phase is installed, since the texts below would then say
  // nothing about this one. In the second row に has the sense NI99, which by itself makes an
  // object, but the passive verb turns the teacher into the agent with 被.
  ASSERT_EQ(InstalledPhases().case_roles, &RunCaseRoleRules);
  for (const Case& c : cases) EXPECT_EQ(testing::TransferToChinese(c.japanese), c.chinese) << c.japanese;
}

}  // namespace
}  // namespace karavel::transfer

/*
 * Feeds small hand-written parses to the reader that fills a JcSentence and checks the words,
 * phrase nodes, translations and relations it leaves there. ParseFiles turns a description into
 * two parts: a parse text, which a ParseBuffer walks line by line, and a morph file, into which
 * the "! offset" lines of that text point for their words. Tests of one good sentence go through
 * LoadedSentence, while those about bad input or the end of the buffer open the morph file and
 * call ReadParsedSentence themselves. Words are numbered first and phrases after them, so the node
 * numbers expected here come from counting a sentence's words.
 */
#include "karavel/transfer/intake.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/sentence.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::ParseFiles;
using testing::Qx;
using testing::Relations;

// A phrase line names its governor by phrase number, counted from 0, with -1 for the root. A word
// line joins group, subgroup, type and form with dots. D lines add translations to the word above
// them, and E ends the sentence.
constexpr const char* kGoToTheStation = R"(# S-ID:1
* 2D <係:未格><提題><WA1>
  私 = 6.1 我 N 1 12000
  は = 9.2
* 2D <係:ニ格><ニ><NI1>
  駅 = 6.1 车站 N 1 11000
  に = 9.1
* -1D <係:文末><句点><用言:強:動>
  行く = 2.1.5.2 去 V1 1
  D 走 V1 2
  D 前往 V1 3
  。 = 1.1 。
E
)";

TEST(IntakeTest, ReadsWordsPhrasesAndRelations) {
  LoadedSentence s(kGoToTheStation);
  ASSERT_EQ(s.result(), kSentenceRead);
  EXPECT_EQ(Text(s->header), "# S-ID:1\n");
  // Six words take nodes 1 to 6 and three phrases 7 to 9, so phrase p of the text is node 7 + p,
  // and governor 2 becomes node 9.
  EXPECT_EQ(s->first_phrase, 7);
  EXPECT_EQ(s->node_count, 9);
  EXPECT_EQ(s->root, 9);
  EXPECT_EQ(s->root_phrase, 9);
  EXPECT_EQ(s->last_word, 6);
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"9<7:D1", "9<8:D13"}));

  const WordRecord& verb = s->words[5];
  EXPECT_EQ(Text(verb.surface), Sj<"行く">());
  EXPECT_EQ(Text(verb.pos_group), "2");
  EXPECT_EQ(Text(verb.pos_subgroup), "1");
  EXPECT_EQ(Text(verb.conj_type), "5");
  EXPECT_EQ(Text(verb.conj_form), "2");
  EXPECT_EQ(verb.parent, 9);
  std::vector<std::string> translations;
  // The order matters: the word line's own 去 comes first, then the D lines as written.
  for (TranslationEntry* e = s->nodes[5].translations; e != nullptr; e = e->next) {
    translations.emplace_back(Text(e->chinese));
    EXPECT_EQ(Text(e->class_code), "V1");
  }
  EXPECT_EQ(translations, (std::vector<std::string>{Qx("去"), Qx("走"), Qx("前往")}));
  EXPECT_EQ(Text(s->words[1].semantic), "12000");
  ASSERT_NE(s->nodes[2].translations, nullptr);  // the analyser writes every field, empty or not
  EXPECT_EQ(Text(s->nodes[2].translations->chinese), "");

  const WordRecord& topic = s->words[7];
  EXPECT_EQ(topic.phrase_flag, 1);
  EXPECT_EQ(topic.head_phrase, 9);
  EXPECT_EQ(Text(topic.relation), "D1");
  EXPECT_EQ(Text(topic.case_value), "WA1");
  // Slots are indexed from 0 while relation codes count from 1, so D1 uses index 0. The slot holds
  // the governor's node.
  EXPECT_EQ(topic.relation_slots[0], 9);
  EXPECT_EQ(Text(topic.ab_features), "|A1|");
  EXPECT_EQ(Text(s->words[8].particle), "J8");
  EXPECT_EQ(s->words[7].left_sibling, 0);
  EXPECT_EQ(s->words[9].right_sibling, 0);
  EXPECT_EQ(s->words[2].right_sibling, 0);  // the last word of a phrase ends its chain
  // The head is the content word, not the last word: 私 (1) rather than は (2), 行く (5) rather than 。
  // (6).
  EXPECT_EQ(s->words[7].head_daughter, 1);
  EXPECT_EQ(s->words[9].head_daughter, 5);
}

// The relation code and case value one phrase line gives its phrase (phrase 0 of two).
struct RelationCase {
  const char* tags;
  const char* code;
  const char* value;
};

TEST(IntakeTest, RelationTable) {
  // A particle tag can decide the code: ト格 with ヲ gives D11, ト格 without it D21. A missing value
  // shows as "***" for ガ格 but as empty text for plain 連用.
  const RelationCase cases[] = {
      {"<係:未格><WA1>", "D1", "WA1"},      {"<係:連用><ト><TO2>", "D21", "TO2"},
      {"<係:連用><デ><DE2>", "D12", "DE2"}, {"<係:連用>", "D2", ""},
      {"<係:連体>", "D3", ""},              {"<係:ガ格>", "D20", "***"},
      {"<係:ト格><ヲ><WO3>", "D11", "WO3"}, {"<係:ト格><TO2>", "D21", "TO2"},
      {"<係:マデ格><MADE1>", "D16", "MADE1"}, {"<係:NONE>", "D26", ""},
      {"<係:ニ格><NI99>", "D13", "NI99"},   {"<係:ノ格><NO2>", "D14", "NO2"},
      {"<係:同格未格>", "D23", ""},           {"<未知>", "", ""},
  };
  for (const RelationCase& c : cases) {
    LoadedSentence s(std::string("* 1D ") + c.tags + "\n  駅 = 6.1\n* -1D <係:文末>\n  行く = 2.1.5.2\nE\n");
    ASSERT_EQ(s.result(), kSentenceRead) << c.tags;
    EXPECT_EQ(Text(s->words[3].relation), c.code) << c.tags;
    // The record keeps four characters of the value, so MADE1 is expected as MADE.
    EXPECT_EQ(Text(s->words[3].case_value), std::string(c.value).substr(0, 4)) << c.tags;
    int slot = RelationSlotNumber(c.code);
    // Going through all the slots also catches a relation written to a second slot besides its
    // own. The 4 is the root phrase, after words 1 and 2 and phrase 3.
    for (int k = 1; k <= kRelationSlots; ++k) EXPECT_EQ(s->words[3].relation_slots[k - 1], k == slot ? 4 : 0);
  }
}

TEST(IntakeTest, RootAndTopicGuideLines) {
  // A root line keeps no relation whatever its tag; type A gives TG without a slot.
  LoadedSentence s("* 1A <係:ニ格>\n  駅 = 6.1\n* -1D <係:NONE>\n  行く = 2.1.5.2\nE\n");
  // The link is in the relation list though no slot holds it, so code that looks at slots alone
  // will not see a TG phrase.
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"4<3:TG"}));
  EXPECT_EQ(Text(s->words[4].relation), "");
  EXPECT_EQ(s->words[4].head_phrase, 0);
  EXPECT_EQ(s->root_phrase, 4);
  for (int slot : s->words[3].relation_slots) EXPECT_EQ(slot, 0);
}

TEST(IntakeTest, FeatureCodeLists) {
  LoadedSentence s(
      "* 1D <係:連用><ト><デ><時間><句点><時間ノ><名並終点><～れる><ID:～（ため）><ID:～ため><ID:～か>\n"
      "  駅 = 6.1\n* -1D <係:文末>\n  行く = 2.1.5.2\nE\n");
  // Each code has a bar on both sides, so a search for "|B1|" cannot match "|B10|".
  EXPECT_EQ(Text(s->words[3].s_features), "|S1|S3|S4|");
  EXPECT_EQ(Text(s->words[3].ab_features), "|A12|B-6|B2|B10|");  // B1 not with ～れる
  EXPECT_EQ(Text(s->words[3].particle), "J4");  // <デ> comes before <ト> in the table
}

TEST(IntakeTest, TagValueAndPickField) {
  EXPECT_EQ(TagValue("* 1D <NI99><X>\n", "<NI"), "NI99");
  EXPECT_EQ(TagValue("* 1D <X>\n", "<NI"), "***");
  EXPECT_EQ(TagValue("* 1D <WA>rest\n", "<WA"), "WA>rest");  // no ">" in reach: to the line end
  std::string line = "/ 2D1 default$1+V$5:-:7 8\n";
  std::size_t fields = line.rfind('$') + 1;
  // Fields are split at colons and spaces: 5, -, 7, 8. With code '2', number 0 is taken as 1 and a
  // number past the end gives the last field; with code '1', number 1 gives the second field.
  EXPECT_EQ(PickField('2', fields, line, 1), "5");
  EXPECT_EQ(PickField('2', fields, line, 0), "5");
  EXPECT_EQ(PickField('1', fields, line, 1), "-");
  EXPECT_EQ(PickField('2', fields, line, 3), "7");
  EXPECT_EQ(PickField('2', fields, line, 4), "8");
  EXPECT_EQ(PickField('2', fields, line, 9), "8");
}

TEST(IntakeTest, FrameLineGivesHeadTextCodeAndTemplate) {
  LoadedSentence s(R"(* 2D <係:ヲ格><WO1>
  本 = 6.1 书 N 1
* 2D <係:デ格><DE1>
  駅 = 6.1 车站 N 1
* -1D <係:文末>
  買う = 2.1.5.2 买 V1 1
/ 2D2 购买<12>$在1+V+x1$0:1
E
)");
  // In "/ 2D2" the number before D is the phrase, here node 6, and the digit after it the frame
  // code. The head text goes to the head word, node 3, and its bracketed number to that word's
  // translation.
  ASSERT_EQ(s.result(), kSentenceRead);
  EXPECT_EQ(s->frame_lines, 1);
  EXPECT_EQ(s->words[6].frame_code, '2');
  EXPECT_EQ(Text(s->nodes[3].main_text), Qx("购买"));
  EXPECT_EQ(Text(s->nodes[3].translations->code), "12");
  // "在" then the reference "1" (field 1: phrase 0 = node 4), "+", "V" (the phrase itself), "+",
  // and "x1": digits right after an ASCII letter are copied.
  EXPECT_EQ(Text(s->nodes[6].template_text), Qx("在") + "{4}+{6}+x1");
  // Node 4 is the phrase that reference 1 of the template resolved to.
  EXPECT_EQ(Text(s->nodes[4].mark), "K");
}

TEST(IntakeTest, DefaultHeadTextKeepsTheTranslation) {
  // Here the two numbers differ: phrase 0 is node 2, with frame code 2. The word default puts
  // nothing in main_text, and V becomes the phrase's own node.
  LoadedSentence s("* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\n/ 0D2 default$V$\nE\n");
  EXPECT_EQ(Text(s->nodes[1].main_text), "");
  EXPECT_EQ(Text(s->nodes[2].template_text), "{2}");
}

TEST(IntakeTest, BufferAtItsEndChangesNothing) {
  ParseFiles files("* -1D <係:文末>\n  行く = 2.1.5.2\nE\n");
  auto s = std::make_unique<JcSentence>();
  ASSERT_TRUE(ResetJcSentence(*s));
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "rb");
  ParseBuffer buffer(files.parse());
  EXPECT_EQ(ReadParsedSentence(*s, buffer, morph), kSentenceRead);
  EXPECT_EQ(ReadParsedSentence(*s, buffer, morph), kBufferEnd);
  // A NUL counts as the end even with text after it. The length is given because a view made from
  // the bare literal would stop at the NUL and be empty.
  ParseBuffer empty(std::string_view("\0* -1D\n", 7));
  EXPECT_TRUE(empty.AtEnd());
  std::fclose(morph);
  FreeTranslationLists(*s);
  FreeRelationLists(*s);
}

TEST(IntakeTest, SentenceWithoutWordsHasNoFirstPhrase) {
  LoadedSentence s("* -1D <係:文末>\nE\n");
  EXPECT_EQ(s.result(), kSentenceRead);
  // A phrase line was read, yet first_phrase is 0, so 0 must not be taken to mean that the read
  // failed.
  EXPECT_EQ(s->first_phrase, 0);
}

// Reads every sentence of a description; the results in order.
std::vector<int> ReadAll(const std::string& description, std::vector<int>* node_counts = nullptr) {
  ParseFiles files(description);
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "rb");
  ParseBuffer buffer(files.parse());
  std::vector<int> results;
  // The bound keeps a reader that does not move forward from hanging the test.
  for (int guard = 0; guard < 10; ++guard) {
    auto s = std::make_unique<JcSentence>();
    ResetJcSentence(*s);
    int result = ReadParsedSentence(*s, buffer, morph);
    // Recorded before the check for the end, so node_counts also gets an entry for the read that
    // returns kBufferEnd and can be one longer than the results.
    if (node_counts != nullptr) node_counts->push_back(s->node_count);
    FreeTranslationLists(*s);
    FreeRelationLists(*s);
    if (result == kBufferEnd) break;
    results.push_back(result);
  }
  std::fclose(morph);
  return results;
}

const std::string kSecond = "* -1D <係:文末>\n  行く = 2.1.5.2\nE\n";

TEST(IntakeTest, BadInputRejectsOnlyItsSentence) {
  std::string too_many;
  // Each phrase is governed by the next, so the governors are all valid and the node count alone
  // gets this sentence refused.
  for (int i = 0; i < 160; ++i) too_many += "* " + std::to_string(i + 1) + "D <係:連用>\n  駅 = 6.1\n";
  too_many += "* -1D <係:文末>\n  行く = 2.1.5.2\nE\n";
  const std::string cases[] = {
      too_many,                                                   // 322 nodes
      "* 7D <係:ニ格>\n  駅 = 6.1\n* -1D <係:文末>\nE\n",          // governor beyond the phrases
      "  駅 = 6.1\n* -1D <係:文末>\nE\n",                          // a word before any phrase
      "* -1D <係:文末>\n! 99999\nE\n",                            // offset beyond MORPH.TMP
      "* -1D <係:文末>\n! x\nE\n",                                // no offset
      "/ 5D2 default$V$\n* -1D <係:文末>\nE\n",                   // frame of a phrase that is not
  };
  for (const std::string& bad : cases) {
    std::vector<int> counts;
    EXPECT_EQ(ReadAll(bad + kSecond, &counts), (std::vector<int>{kBadLine, kSentenceRead})) << bad.substr(0, 40);
    EXPECT_EQ(counts[1], 2);  // the next sentence is read as it stands
  }
}

// Node numbers run from 1 and the records hold 300, so 299 words and phrases is the most a
// sentence may have.
TEST(IntakeTest, NodeLimitAtThreeHundred) {
  const struct {
    int nodes;
    int result;
  } cases[] = {{299, kSentenceRead}, {300, kBadLine}};
  for (const auto& c : cases) {
    // For 299 this is 149 phrases with a word each, 298 nodes, and the 。 makes 299; for 300 it is
    // 150 pairs and no 。.
    const int phrases = c.nodes / 2;  // one word each; the last phrase a second one when odd
    std::string sentence;
    for (int i = 0; i + 1 < phrases; ++i) sentence += "* " + std::to_string(i + 1) + "D <係:連用>\n  駅 = 6.1\n";
    sentence += "* -1D <係:文末>\n  行く = 2.1.5.2\n";
    if (c.nodes % 2 == 1) sentence += "  。 = 1.1\n";
    std::vector<int> counts;
    EXPECT_EQ(ReadAll(sentence + "E\n" + kSecond, &counts), (std::vector<int>{c.result, kSentenceRead})) << c.nodes;
    if (c.result == kSentenceRead) {
      EXPECT_EQ(counts[0], c.nodes);
    }
  }
}

TEST(IntakeTest, MorphLineOfAnotherKindIsABadLine) {
  ParseFiles files(kSecond);
  // Replaces the morph file but keeps the parse text made for kSecond, which is appended below as
  // the following sentence.
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "w");
  std::fputs("\tgood\tgood\t06010000\t\t\t\t\nX broken\nE\n", morph);
  std::fclose(morph);
  morph = std::fopen(files.morph_path().c_str(), "rb");
  std::string parse = "* -1D\n! 0\n! 31\nE\n" + files.parse();
  ParseBuffer buffer(parse);
  auto s = std::make_unique<JcSentence>();
  ResetJcSentence(*s);
  EXPECT_EQ(ReadParsedSentence(*s, buffer, morph), kBadLine);
  // The reader stands after the bad sentence.
  std::string line;
  // The bad sentence must be consumed through its E line; otherwise its remaining lines would be
  // read as part of the next one.
  buffer.ReadLine(line);
  EXPECT_EQ(line, Sj<"* -1D <係:文末>">() + "\n");
  std::fclose(morph);
  FreeTranslationLists(*s);
  FreeRelationLists(*s);
}

TEST(IntakeTest, LongLinesAreReadWhole) {
  std::string tags;
  for (int i = 0; i < 100; ++i) tags += "<読点>";  // 600 bytes of tags before the relation
  std::string semantic(600, '1');
  // kSecond supplies the root phrase and the E line here, so this is one sentence with words 1 to
  // 3 and phrases 4 and 5.
  LoadedSentence s("* 1D " + tags + "<係:ニ格><NI1>\n  駅 = 6.1 车站 N 1 " + semantic + "\n  に = 9.1\n" + kSecond);
  ASSERT_EQ(s.result(), kSentenceRead);
  EXPECT_EQ(Text(s->words[4].relation), "D13");
  // A tag repeated a hundred times enters the list once.
  EXPECT_EQ(Text(s->words[4].s_features), "|S14|");
  // The whole line is read, but the record keeps just the first 11 characters of the semantic
  // field.
  EXPECT_EQ(Text(s->words[1].semantic), std::string(11, '1'));
  EXPECT_EQ(Text(s->words[2].surface), Sj<"に">());  // not taken for a new line
}

TEST(IntakeTest, AnEndlessMorphLineIsABadLine) {
  ParseFiles files(kSecond);
  std::FILE* morph = std::fopen(files.morph_path().c_str(), "w");
  // Unlike the 600-byte field above, which is read and cut, a field of 70000 bytes makes the
  // reader refuse the sentence.
  std::fputs(("\tx\tx\t06010000\t" + std::string(70000, 'a') + "\nE\n").c_str(), morph);
  std::fclose(morph);
  morph = std::fopen(files.morph_path().c_str(), "rb");
  ParseBuffer buffer("* -1D\n! 0\nE\n");
  auto s = std::make_unique<JcSentence>();
  ResetJcSentence(*s);
  EXPECT_EQ(ReadParsedSentence(*s, buffer, morph), kBadLine);
  std::fclose(morph);
  FreeTranslationLists(*s);
  FreeRelationLists(*s);
}

TEST(IntakeTest, MissingEndOrRootLine) {
  // The end of the buffer closes a sentence as E does.
  LoadedSentence no_end("* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\n");
  EXPECT_EQ(no_end.result(), kSentenceRead);
  EXPECT_EQ(no_end->node_count, 2);
  EXPECT_EQ(ReadAll("* -1D <係:文末>\n  行く = 2.1.5.2\n"), (std::vector<int>{kSentenceRead}));

  // The two phrases govern each other and neither has -1. The read still succeeds, so a caller
  // must be ready for a root_phrase of 0.
  LoadedSentence no_root("* 1D <係:ニ格>\n  駅 = 6.1\n* 0D <係:ニ格>\n  行く = 2.1.5.2\nE\n");
  EXPECT_EQ(no_root.result(), kSentenceRead);
  EXPECT_EQ(no_root->root_phrase, 0);
}

TEST(IntakeTest, KaraKakuTakesOverTheNoPhraseBeforeIt) {
  LoadedSentence s(R"(* 2D <係:ノ格><NO1>
  東京 = 6.4
* 2D <係:カラ格><KR1>
  駅 = 6.1
  から = 9.1
* -1D <係:文末>
  来る = 2.1.14.2
E
)");
  // The text gives 東京 the governor 2, which is node 7, but the reader moves it to the から phrase,
  // node 6.
  EXPECT_EQ(s->words[5].head_phrase, 6);
  EXPECT_EQ(s->words[5].relation_slots[13], 6);
  // The から phrase then joins its ノ-phrase under node 8.
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"6<5:D14", "7<8:D22"}));
}

TEST(IntakeTest, SahenCommaSwapsTheObjectRelation) {
  LoadedSentence s(R"(* 2D <係:ヲ格><WO1>
  荷物 = 6.1
* 2D <係:連用><ID:（サ変）読点>
  確認 = 6.2
  、 = 1.2
* -1D <係:文末>
  行く = 2.1.5.2
E
)");
  // The 確認 phrase keeps its own link to 行く, while the object 荷物, written with the same governor,
  // is moved under 確認. Both slots must follow the new links.
  EXPECT_EQ(s->words[6].head_phrase, 7);
  EXPECT_EQ(s->words[6].relation_slots[1], 7);
  EXPECT_EQ(s->words[5].head_phrase, 6);
  EXPECT_EQ(s->words[5].relation_slots[10], 6);
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"7<6:D2", "6<5:D11"}));
}

}  // namespace
}  // namespace karavel::transfer

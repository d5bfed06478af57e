/*
 * These tests check how the kit climbs and descends the phrase tree, builds new nodes and keeps
 * the list of relations. The fixture makes five words and three phrases by hand, writing the links
 * straight into the word records. Tests that need the transfer nodes call PrepareTransferRecords
 * first, which carries the finished tree over to them. Several tests then damage a link or fill
 * the records to the limit, and expect 0 in place of a node number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hand_sentence.h"
#include "karavel/transfer/agenda.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

using testing::HandSentence;

// 私 は | 駅 に | 行く : three phrases (nodes 4, 5, 6 over words 1-2, 3-4, 5) of one chain.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Add({.surface = "私"});
    s.Add({.surface = "は", .group = "9", .subgroup = "2"});
    s.Add({.surface = "駅"});
    s.Add({.surface = "に", .group = "9", .subgroup = "1"});
    s.Add({.surface = "行く", .group = "2", .subgroup = "2", .type = "5", .form = "2"});
    // Phrases are numbered on from the words, so with five words added first these three become 6,
    // 7 and 8. An Add placed after them would shift the numbers used throughout the tests.
    Phrase(1, 2);
    Phrase(3, 4);
    Phrase(5, 5);
    // This links the phrases as 6, 7, 8 in both directions, with 0 closing each end.
    for (int p = 6; p <= 8; ++p) {
      s->words[p].left_sibling = p == 6 ? 0 : p - 1;
      s->words[p].right_sibling = p == 8 ? 0 : p + 1;
    }
    s->first_phrase = 6;
    s->root = 8;
    // Phrases 6 and 7 both depend on 8. Phrase 8 gets no head of its own, which is where a climb
    // through the heads ends.
    s->words[6].head_phrase = 8;
    s->words[7].head_phrase = 8;
  }
  // Makes a phrase over the words first to last and returns its number. The head daughter is the
  // first word while the right child is the last, so for phrase 7 HeadLeafOf gives 3 and
  // HeadWordOf gives 4.
  int Phrase(int first, int last) {
    int p = ++s->node_count;
    WordRecord& w = s->words[p];
    w.left_child = first;
    w.right_child = last;
    w.head_daughter = first;
    w.phrase_flag = 1;
    for (int i = first; i <= last; ++i) s->words[i].parent = p;
    // Only the outer links are cut, so that the words of one phrase form a chain of their own and
    // do not run on into the next phrase.
    s->words[first].left_sibling = 0;
    s->words[last].right_sibling = 0;
    return p;
  }
  HandSentence s;
};

TEST_F(TreeTest, Navigation) {
  EXPECT_EQ(HeadOf(*s, 3), 7);
  EXPECT_EQ(HeadOf(*s, -1), 0);
  EXPECT_EQ(FirstWordOf(*s, 7), 3);
  EXPECT_EQ(HeadWordOf(*s, 7), 4);
  EXPECT_EQ(HeadLeafOf(*s, 7), 3);
  EXPECT_EQ(RootOf(*s, 3), 7);
  EXPECT_EQ(PhraseHeadOf(*s, 4), 7);
  EXPECT_EQ(PhraseHeadOf(*s, 3), 7);
  EXPECT_TRUE(IsLeaf(*s, 3));
  EXPECT_FALSE(IsLeaf(*s, 7));
  // Word 1 lies in phrase 6, whose head is 8, and 8 has no head, so the climb stops there.
  EXPECT_EQ(MainClauseHead(*s, 1), 8);
  EXPECT_EQ(GoverningPhraseOf(*s, 3), 8);
  EXPECT_EQ(GoverningPhraseOf(*s, 5), 8);  // a verb at the top: its own phrase
  EXPECT_EQ(GoverningPhraseOf(*s, 8), 0);
  EXPECT_EQ(DependentInSiblingChain(*s, 8), 6);
  EXPECT_EQ(DependentInSiblingChain(*s, 6), 6);
}

TEST_F(TreeTest, HeadLeafOfANodeWithoutHeadDaughterIsNone) {
  s->words[7].head_daughter = 0;
  EXPECT_EQ(HeadLeafOf(*s, 7), 0);
  // A phrase that names itself as head daughter ends the descent and is the answer, unlike one
  // with no head daughter, which gives 0.
  s->words[7].head_daughter = 7;
  EXPECT_EQ(HeadLeafOf(*s, 7), 7);
}

TEST_F(TreeTest, PhraseHeadClimbsPastRightChildren) {
  // The new node takes number 9 and stands over 7 and 8. It replaces them in the top chain, so 6
  // is now followed by 9.
  int x = NewPhraseNode(*s, 7, 8);
  ASSERT_EQ(x, 9);
  // Word 5 is the right child of phrase 8, which is the right child of the new node.
  EXPECT_EQ(PhraseHeadOf(*s, 5), 9);
  EXPECT_EQ(s->root, 9);  // b was the last top-level node
  EXPECT_EQ(s->words[6].right_sibling, 9);
  EXPECT_EQ(s->words[9].left_sibling, 6);
  EXPECT_EQ(s->words[9].head_daughter, 8);
  // Phrase 8 had no right neighbour, so its link was 0. Relinking must not follow that 0 and write
  // into record 0.
  EXPECT_EQ(s->words[0].right_sibling, 0);  // the sentinel keeps no link
}

TEST_F(TreeTest, CyclicLinksEndEveryClimb) {
  s->words[8].head_phrase = 6;  // 6 -> 8 -> 6 -> ...
  EXPECT_EQ(MainClauseHead(*s, 1), 0);
  // Word 3 climbs to phrase 7, which is now its own parent, so no top is reached.
  s->words[7].parent = 7;
  EXPECT_EQ(RootOf(*s, 3), 0);
  // The same for the way down: word 3 is its own first and last child, so neither descent reaches
  // a leaf.
  s->words[3].left_child = 3;
  s->words[3].right_child = 3;
  EXPECT_EQ(FirstWordOf(*s, 3), 0);
  EXPECT_EQ(HeadWordOf(*s, 3), 0);
  // Predicate phrases whose left siblings run in a circle.
  s->words[6].left_sibling = 8;
  // With 6 pointing left to 8, the walk goes 6, 8, 7 and back to 6. The same relation on all three
  // leaves no phrase that differs from the others to stop at.
  for (int p = 6; p <= 8; ++p) SetText(s->words[p].relation, "D3");
  EXPECT_EQ(ClauseStart(*s, 1), 0);
}

TEST_F(TreeTest, RelationsKeepTheOrderOfTheirDependents) {
  EXPECT_EQ(RelationDependentByLabel(*s, 8, "D1"), 0);  // only the sentinel
  AddRelation(*s, 8, 7, "D13", 0);
  // Dependent 6 is added after 7 but goes before it, as both hang on head 8. The relation of head
  // 5 still goes last, although its dependent 4 is the smallest.
  AddRelation(*s, 8, 6, "D1", 1);
  AddRelation(*s, 5, 4, "D2", 0);  // a new head goes last
  std::vector<int> dependents;
  // The list closes with a sentinel whose next is null, so the loop stops on it without collecting
  // it.
  for (AgendaItem* it = s->relations; it->next != nullptr; it = it->next) dependents.push_back(it->dependent);
  EXPECT_EQ(dependents, (std::vector<int>{6, 7, 4}));
  // Labels are compared whole: the item labelled "D1" stands first in the list and is passed over.
  EXPECT_EQ(RelationDependentByLabel(*s, 8, "D13"), 7);
  EXPECT_EQ(s->relations->enabled, 1);

  // Starting from 7 shows that the call really writes the flag, both the 1 of a removal and the 0
  // of a miss.
  int handled = 7;
  EXPECT_TRUE(RemoveRelation(*s, 8, 6, "D1", &handled));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(s->relations->dependent, 7);  // the head of the list moved
  handled = 7;
  EXPECT_FALSE(RemoveRelation(*s, 8, 6, "D1", &handled));
  EXPECT_EQ(handled, 0);  // defined even when nothing matched
  EXPECT_FALSE(RemoveRelation(*s, 0, 0, "", nullptr));  // the sentinel is never removed
}

TEST_F(TreeTest, EffectiveGovernor) {
  PrepareTransferRecords(*s);
  EXPECT_EQ(EffectiveGovernorOf(*s, 1), 8);
  // Word 5 is the only word of phrase 8. Once it is inactive the phrase no longer counts as a
  // governor, though node 8 itself was not touched.
  s->nodes[5].active = 0;  // the governor's first word is gone
  EXPECT_EQ(EffectiveGovernorOf(*s, 1), 0);
}

TEST_F(TreeTest, NodeBuildersStopAtTheRecordLimit) {
  // One below kMaxNodes is already full. The builder must refuse before it changes anything, so
  // the count and the parent of phrase 7 are checked as well.
  s->node_count = kMaxNodes - 1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(NewPhraseNode(*s, 7, 8), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERR in builtnewnode\n");
  EXPECT_EQ(s->node_count, kMaxNodes - 1);
  EXPECT_EQ(s->words[7].parent, 0);

  // The two builders of transfer nodes take their numbers from the clause's last node, not from
  // node_count, so this limit is set separately.
  s->clause.last_node = kMaxNodes - 1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(NewChineseNode(*s, 7, 8), 0);
  EXPECT_EQ(NewTransferNode(*s), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERR in builtnewnodeCHN\nERR in builtnewnodeCHN\n");
  EXPECT_EQ(s->clause.last_node, kMaxNodes - 1);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(NewChineseNode(*s, 0, 8), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERR in builtnewnodeCHN\n");
}

TEST_F(TreeTest, ChineseNodeTakesItsRightNodesLabelAndLetter) {
  PrepareTransferRecords(*s);
  // Label and letter are set on node 8 alone, after the records are prepared, so finding them on
  // the new node shows that they came from its right child.
  SetText(s->nodes[8].relation_label, "GOV");
  s->nodes[8].class_letter = 't';
  int y = NewChineseNode(*s, 7, 8);
  ASSERT_EQ(y, 9);
  EXPECT_EQ(s->nodes[y].left_child, 7);
  EXPECT_EQ(s->nodes[y].right_child, 8);
  EXPECT_EQ(s->nodes[y].prev, 6);
  EXPECT_EQ(s->nodes[6].next, y);
  EXPECT_EQ(Text(s->nodes[y].relation_label), "GOV");
  EXPECT_EQ(s->nodes[y].class_letter, 't');
  EXPECT_EQ(s->clause.root, y);
  // From 9 the descent goes through the right child 8 to its word 5.
  EXPECT_EQ(ChineseHeadLeafOf(*s, y), 5);
}

TEST_F(TreeTest, CaseNameOfAnInactiveNodeIsEmpty) {
  PrepareTransferRecords(*s);
  SetText(s->words[7].case_value, "NI99");
  // Five bytes hold "NI99" and its terminator exactly.
  char name[5] = "xx";
  CopyCaseName(*s, 7, name, sizeof name);
  EXPECT_STREQ(name, "NI99");
  // The case value sits in the word record and the active flag in the node. The value is still
  // there, so the second call must clear the "NI99" left in the buffer.
  s->nodes[7].active = 0;
  CopyCaseName(*s, 7, name, sizeof name);
  EXPECT_STREQ(name, "");
}

}  // namespace
}  // namespace karavel::transfer

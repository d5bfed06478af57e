/*
 * Checks in what order a head's dependents leave the agenda, and how the helpers around it judge
 * class codes and walk child chains. The fixture puts one cell for node 20 on the walk stack; a
 * test fills the agenda or a template, and TakeAll calls NextDependentInOrder until it returns 0.
 */
#include "karavel/transfer/agenda.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hand_sentence.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

using testing::HandSentence;
using Taken = std::vector<std::pair<int, std::string>>;

// Ten words in one sibling chain; node 20 heads the agenda items under test.
class AgendaTest : public ::testing::Test {
 protected:
  static constexpr int kHead = 20;
  void SetUp() override {
    for (int i = 0; i < 10; ++i) s.Add({.surface = "x"});
    s->node_count = s->clause.last_node = kHead;
    cell.node = kHead;
    s->walk_stack = &cell;
  }
  // The cell is declared after s and so is destroyed first; without this reset the sentence would
  // hold a dangling pointer during its own destruction.
  void TearDown() override { s->walk_stack = nullptr; }
  Taken TakeAll() {
    Taken taken;
    char label[kLabelSize];
    for (int guard = 0; guard < 40; ++guard) {
      int d = NextDependentInOrder(*s, label);
      if (d == 0) break;
      taken.emplace_back(d, label);
    }
    return taken;
  }
  HandSentence s;
  WalkCell cell{};
};

TEST_F(AgendaTest, DependentsOfOneHeadFollowTheJapaneseOrder) {
  AddAgenda(*s, kHead, 5, "OBJ1");
  AddAgenda(*s, kHead, 2, "SUB");
  AddAgenda(*s, 7, 8, "GOV");
  AddAgenda(*s, kHead, 3, "ADV");
  std::vector<std::pair<int, int>> order;
  // The loop stops at the item without a successor, so the four added items are compared and the
  // one closing the list is not.
  for (AgendaItem* it = s->agenda; it->next != nullptr; it = it->next) order.emplace_back(it->head, it->dependent);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{kHead, 2}, {kHead, 3}, {kHead, 5}, {7, 8}}));
}

TEST_F(AgendaTest, AdverbBeforeTheSubjectThenSubjectThenObject) {
  AddAgenda(*s, kHead, 1, "ADV");
  AddAgenda(*s, kHead, 2, "SUB");
  AddAgenda(*s, kHead, 3, "OBJ1");
  EXPECT_EQ(TakeAll(), (Taken{{1, "ADV"}, {2, "SUB"}, {3, "OBJ1"}}));
}

// The label decides the place, not the node number: OBJ1 is node 1 yet comes sixth. The head is an
// item of its own, labelled GOV, and falls between ADVT and COMP; the unknown label XYZ comes
// last.
TEST_F(AgendaTest, TheFixedChineseOrder) {
  // In Japanese order: object, subject, adverbial, numeral, the head itself.
  AddAgenda(*s, kHead, 1, "OBJ1");
  AddAgenda(*s, kHead, 2, "SUB");
  AddAgenda(*s, kHead, 3, "ADVT");
  AddAgenda(*s, kHead, 4, "NUM");
  AddAgenda(*s, kHead, 5, "TOP");
  AddAgenda(*s, kHead, 6, "OBJ2");
  AddAgenda(*s, kHead, 7, "COMP");
  AddAgenda(*s, kHead, 8, "XYZ");
  AddAgenda(*s, kHead, kHead, "GOV");
  EXPECT_EQ(TakeAll(), (Taken{{5, "TOP"}, {2, "SUB"}, {3, "ADVT"}, {kHead, "GOV"}, {7, "COMP"}, {1, "OBJ1"},
                              {6, "OBJ2"}, {4, "NUM"}, {8, "XYZ"}}));
}

TEST_F(AgendaTest, ATakenItemWaitsUntilItIsUnmarked) {
  AddAgenda(*s, kHead, 2, "SUB");
  char label[kLabelSize];
  EXPECT_EQ(TakeDependentByLabel(*s, kHead, "SUB"), 2);
  EXPECT_EQ(TakeAnyDependent(*s, kHead, label), 0);
  // The dependent comes first here and the head second, the reverse of AddAgenda.
  UnmarkAgendaItem(*s, 2, kHead);
  EXPECT_EQ(TakeAnyDependent(*s, kHead, label), 2);
  EXPECT_STREQ(label, "SUB");
  EXPECT_EQ(FindHeadOfDependent(*s, 2, label), kHead);
  EXPECT_FALSE(IsNotAgendaHead(*s, kHead));
  EXPECT_TRUE(IsNotAgendaHead(*s, 3));
}

// With a template on the head the agenda is passed over: node 2 is not returned and its item stays
// unmarked. Labels come from the nodes themselves, so node 4, which was given none, yields an
// empty one.
TEST_F(AgendaTest, ATemplateGivesItsNodesAndMarksNothing) {
  AddAgenda(*s, kHead, 2, "SUB");
  SetText(s->nodes[kHead].template_text, "+4+3");
  SetText(s->nodes[3].relation_label, "OBJ1");
  EXPECT_EQ(TakeAll(), (Taken{{4, ""}, {3, "OBJ1"}}));
  EXPECT_EQ(s->agenda->mark, 0);
}

TEST_F(AgendaTest, TemplateNumbersOutsideTheArraysEndTheTemplate) {
  SetText(s->nodes[kHead].template_text, "4+99999+3");
  EXPECT_EQ(TakeAll(), (Taken{{4, ""}}));
}

TEST(AgendaHelpersTest, VerbClassCodes) {
  EXPECT_FALSE(IsVerbClassCode("V0"));
  EXPECT_FALSE(IsVerbClassCode(""));
  EXPECT_TRUE(IsVerbClassCode("V1/N"));
  EXPECT_TRUE(IsVerbClassCode("VTA"));
  HandSentence s;
  int w = s.Add({.surface = "x"});
  s.Translate(w, "去", "N");
  EXPECT_FALSE(HasVerbTranslation(*s, w));
  SetText(s->nodes[w].class_override, "V2");
  EXPECT_TRUE(HasVerbTranslation(*s, w));
}

TEST(AgendaHelpersTest, GenerationCursorWalksTheChildren) {
  HandSentence s;
  for (int i = 0; i < 4; ++i) s.Add({.surface = "x"});
  s->clause.last_node = 4;
  s->nodes[4].left_child = 1;
  s->nodes[4].right_child = 3;
  s->nodes[1].next = 2;
  s->nodes[2].next = 3;
  WalkCell bottom{};
  auto* top = new WalkCell{};
  top->node = 4;
  top->next = &bottom;
  s->walk_stack = top;
  EXPECT_FALSE(CursorEmpty(*s));
  // The children are chained 1, 2, 3, and the first call already gives 2, the node after the left
  // child.
  EXPECT_EQ(CursorNextChild(*s), 2);
  EXPECT_EQ(CursorNextChild(*s), 3);
  EXPECT_EQ(CursorNextChild(*s), 0);
  FreeCursorList(*s);
  EXPECT_EQ(s->walk_stack, &bottom);
  EXPECT_TRUE(CursorEmpty(*s));
  EXPECT_EQ(ChainEnd(*s, 4), 3);
  EXPECT_EQ(ChainStart(*s, 4), 1);
  // Node 1 has a successor and still counts as unlinked, unlike node 4 with its two children.
  EXPECT_TRUE(IsUnlinked(*s, 1));
  EXPECT_TRUE(IsUnlinked(*s, 5));
  EXPECT_FALSE(IsUnlinked(*s, 4));
  s->walk_stack = nullptr;
}

}  // namespace
}  // namespace karavel::transfer

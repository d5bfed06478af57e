/*
 * Checks how a head and its dependents, joined by agenda items, are put into Chinese order, and
 * how a head's template is expanded into a list of node numbers. The agenda has to be filled
 * before LinearizeTree or ExpandTemplate runs. LinearizeTree leaves a linked order list and moves
 * texts between nodes; BuildOutputOrder then turns that list into prev and next links. The
 * expectations hold literal node numbers, so a change to a test sentence shifts them.
 */
#include "karavel/transfer/ordering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/templates.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::Qx;

// 昨日 私は 本を 読んだ: words 1-6, phrases 7 (昨日), 8 (私は), 9 (本を), 10 (読んだ).
constexpr const char* kReadYesterday = R"(* 3D <係:無格>
  昨日 = 6.10 昨天 N 1
* 3D <係:未格><WA1>
  私 = 6.1 我 N 1
  は = 9.2
* 3D <係:ヲ格><WO1>
  本 = 6.1 书 N 1
  を = 9.1
* -1D <係:文末>
  読んだ 読む 2.1.7.8 读 V1 1
E
)";
// Phrases are numbered on from the last word: six words make 昨日 phrase 7 and 読んだ phrase 10.
constexpr int kYesterday = 7, kI = 8, kBook = 9, kRead = 10;

class OrderingTest : public ::testing::Test {
 protected:
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const OrderNode* o = s->order_head->next; o != nullptr; o = o->next) {
      out.push_back(std::to_string(o->node) + ":" + std::string(Text(o->label)));
    }
    return out;
  }
  // The verb is its own dependent under GOV, which gives the head a place among the others. The
  // object is added before it, so a result with the verb ahead of the object cannot come from the
  // order of adding.
  void Roles() {
    AddAgenda(*s, kRead, kYesterday, "ADV");
    AddAgenda(*s, kRead, kI, "SUB");
    AddAgenda(*s, kRead, kBook, "OBJ1");
    AddAgenda(*s, kRead, kRead, "GOV");
  }
  LoadedSentence s{kReadYesterday};
};

TEST_F(OrderingTest, AdverbSubjectVerbObject) {
  Roles();
  LinearizeTree(*s, kRead, "GOV");
  EXPECT_EQ(Order(), (std::vector<std::string>{"7:ADV", "8:SUB", "10:GOV", "9:OBJ1"}));
  GenerateSentence(*s);
  EXPECT_EQ(Text(s->output), Qx("昨天我读书"));
}

TEST_F(OrderingTest, ARootWithoutItemsIsOneNode) {
  LinearizeTree(*s, kRead, "GOV");
  EXPECT_EQ(Order(), (std::vector<std::string>{"10:GOV"}));
}

TEST_F(OrderingTest, AHeadWithOnlyItsOwnItemIsPlacedOnce) {
  AddAgenda(*s, kRead, kRead, "GOV");
  LinearizeTree(*s, kRead, "GOV");
  EXPECT_EQ(Order(), (std::vector<std::string>{"10:GOV"}));
}

TEST_F(OrderingTest, SlotTextsMoveToTheDependents) {
  Roles();
  Slot(s->nodes[kRead], 1).Set(Qx("就"));
  Slot(s->nodes[kRead], 2).Set(Qx("都"));
  SetText(s->nodes[kRead].text_d, Qx("了"));
  s->nodes[kRead].class_letter = 'y';
  LinearizeTree(*s, kRead, "GOV");
  // The first dependent takes slot 1 in front of its own; slot 2 goes to the subject.
  EXPECT_EQ(SlotText(s->nodes[kYesterday], 1), Qx("就"));
  EXPECT_EQ(SlotText(s->nodes[kRead], 1), "");
  EXPECT_EQ(Text(s->nodes[kI].text_e), Qx("都"));
  // Finished after its object: the head's texts follow the object's text D, letters swap.
  EXPECT_EQ(Text(s->nodes[kBook].text_d), Qx("了"));
  EXPECT_EQ(Text(s->nodes[kRead].text_d), "");
  EXPECT_EQ(s->nodes[kBook].class_letter, 'y');
}

// No SUB item is added, so the subject is known from the parse alone; that is enough to keep slot
// 2 from moving to the object.
TEST_F(OrderingTest, AHeadWithASubjectRelationKeepsSlot2ForOthers) {
  AddAgenda(*s, kRead, kBook, "OBJ1");
  Slot(s->nodes[kRead], 2).Set(Qx("都"));
  LinearizeTree(*s, kRead, "GOV");
  EXPECT_EQ(SlotText(s->nodes[kRead], 2), Qx("都"));  // 私は is its D1 relation
  EXPECT_EQ(SlotText(s->nodes[kBook], 3), "");
}

TEST_F(OrderingTest, BuildOutputOrderChainsThePlacedNodes) {
  int first = s->clause.first_output;
  BuildOutputOrder(*s);
  EXPECT_EQ(s->clause.first_output, first);  // an empty list changes nothing
  Roles();
  LinearizeTree(*s, kRead, "GOV");
  BuildOutputOrder(*s);
  EXPECT_EQ(s->clause.first_output, kYesterday);
  EXPECT_EQ(s->nodes[kYesterday].next, kI);
  EXPECT_EQ(s->nodes[kRead].prev, kI);
  EXPECT_EQ(OutputOrderLast(*s), kBook);
}

TEST_F(OrderingTest, OrderClausesWithoutClausesChangesNothing) {
  Roles();
  TransferRecord before = s->nodes[kRead];
  OrderClauses(*s);
  EXPECT_EQ(s->nodes[kRead].left_child, before.left_child);
  EXPECT_EQ(s->clause.linear_root, s->root_phrase);
}

TEST_F(OrderingTest, TemplateCyclesEndTheWalk) {
  AddAgenda(*s, kRead, kBook, "OBJ1");
  AddAgenda(*s, kBook, kRead, "OBJ1");
  SetText(s->nodes[kRead].template_text, "9+10");
  SetText(s->nodes[kBook].template_text, "10+9");
  LinearizeTree(*s, kRead, "GOV");
  // Each of the two templates names two nodes, so four entries is the most that one pass over both
  // can give. The bound shows that the walk ended without fixing an order.
  EXPECT_LE(Order().size(), 4u);
  GenerateSentence(*s);
}

TEST_F(OrderingTest, ConjecturalClauseGetsItsSuffix) {
  s->nodes[kRead].class_letter = 'l';
  LinearizeTree(*s, kRead, "GOV");
  EXPECT_EQ(Text(s->nodes[kRead].text_c), Qx("吧"));
  EXPECT_TRUE(IsSpecialLabel("OBJ1"));
  EXPECT_FALSE(IsSpecialLabel("SUB"));
}

// ---- Template expansion ----

TEST_F(OrderingTest, TemplateNamesItsNodesAndPlacesTheOthers) {
  Roles();
  // Only node 9 is marked for the template; 8 is not and stays out of it.
  SetText(s->nodes[kBook].mark, "K");
  SetText(s->nodes[kRead].template_text, Qx("把") + "{9}+{8}+");
  // The loop leaves out the last entry, so the GOV item must not be the one that ends the list.
  for (AgendaItem* it = s->agenda; it->next != nullptr; it = it->next) {
    if (it->dependent == kRead) it->mark = '*';  // the head's own item is not a dependent here
  }
  ExpandTemplate(*s, kRead);
  // Text before a placeholder goes into slot 12 of the node it names; 5 is the word number of を,
  // the last word of 本を.
  EXPECT_EQ(SlotText(s->nodes[kBook], 12), Qx("把"));
  EXPECT_EQ(SlotLinkValue(s->nodes[kBook], 12), 5);
  // The head's other dependents before 本を come first (8 as a dependent, not as a named node);
  // the OBJ1 item is set aside while 本を is placed.
  EXPECT_EQ(Text(s->nodes[kRead].template_text), "7+8+9");
  EXPECT_EQ(Text(s->nodes[kI].mark), "?");
}

// The items are added as 8 then 7 but come out as 7 then 8, so the order of adding does not
// decide. The text x, which names no node, is dropped.
TEST_F(OrderingTest, TemplateWithoutPlaceholdersListsTheDependents) {
  AddAgenda(*s, kRead, kI, "SUB");
  AddAgenda(*s, kRead, kYesterday, "ADV");
  SetText(s->nodes[kRead].template_text, "x");
  ExpandTemplate(*s, kRead);
  EXPECT_EQ(Text(s->nodes[kRead].template_text), "+7+8");
}

TEST_F(OrderingTest, LocationMarkerGivesThePlaceWord) {
  LoadedSentence place(R"(* 1D <係:ニ格><NI1>
  駅 = 6.1 车站 N 11
  に = 9.1
* -1D <係:文末>
  いる = 2.2.1.2 在 V1 1
E
)");
  SetText(place->nodes[4].mark, "K");
  // Three words make the phrases 4 and 5. [LOC] becomes 在 in text A of the node named before it
  // and leaves the template, as does the closing plus.
  SetText(place->nodes[5].template_text, "{4}[LOC]+");
  ExpandTemplate(*place, 5);
  EXPECT_EQ(Text(place->nodes[4].text_a), Qx("在"));
  EXPECT_EQ(Text(place->nodes[5].template_text), "4");
}

// Thirty entries such as +100 need 120 bytes against a limit of 49. Twelve whole entries take 48,
// and cutting at a plus keeps a number from being shortened into another node's number.
TEST_F(OrderingTest, LongTemplatesAreCutAtAPlus) {
  for (int i = 0; i < 30; ++i) AddAgenda(*s, kRead, 100 + i, "ADV");
  SetText(s->nodes[kRead].template_text, "x");
  for (int i = 0; i < 30; ++i) SetText(s->nodes[100 + i].mark, "*");
  ExpandTemplate(*s, kRead);
  std::string_view tmpl = Text(s->nodes[kRead].template_text);
  EXPECT_LE(tmpl.size(), 49u);
  EXPECT_NE(tmpl.back(), '+');
  EXPECT_EQ(tmpl.substr(0, 4), "+100");
}

}  // namespace
}  // namespace karavel::transfer

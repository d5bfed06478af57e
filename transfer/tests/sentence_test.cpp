/*
 * Small sentences are built by hand to check how the transfer step resets, prepares and edits its
 * records. A word and its transfer record share one index, in words and in nodes, and index 0 is
 * the empty record that an absent link points to. HandSentence starts out reset; Add appends a
 * word and returns its index, Translate gives it a Chinese sense, and AddRelation ties an argument
 * to its verb. The function under test then runs on that sentence, and its result is read back
 * from the same records.
 */
#include "karavel/transfer/sentence.h"

#include <gtest/gtest.h>

#include "hand_sentence.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

using testing::HandSentence;
using testing::Qx;

// Neighbours are linked by index alone, so word 5 stands between 4 and 6, and 0 closes the chain
// at both ends: left of word 1 and right of word 299.
TEST(SentenceResetTest, LinksEveryNodeToItsNeighbours) {
  HandSentence s;
  EXPECT_EQ(s->words[5].left_sibling, 4);
  EXPECT_EQ(s->words[5].right_sibling, 6);
  EXPECT_EQ(s->words[5].head_daughter, 5);
  EXPECT_EQ(s->words[1].left_sibling, 0);
  EXPECT_EQ(s->words[299].right_sibling, 0);
  EXPECT_EQ(s->words[0].right_sibling, 0);
  EXPECT_EQ(s->words[0].head_daughter, 0);
  EXPECT_EQ(s->first_phrase, 1);
  // Record zero is in this loop too. The class letter of a reset record is 0, not the 'z' that
  // InitTransferRecord gives, so a 0 found after preparation means that no letter was set.
  for (const TransferRecord& r : s->nodes) {
    EXPECT_EQ(Text(r.mark), "*");
    EXPECT_EQ(r.class_letter, 0);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.mark1, 'A');
  }
  // After a reset both lists hold one entry, not null.
  ASSERT_NE(s->relations, nullptr);
  EXPECT_EQ(s->relations->next, nullptr);
  ASSERT_NE(s->agenda, nullptr);
  EXPECT_EQ(s->agenda->next, nullptr);
}

// A code Dn goes to slot n - 1, for D1 to D27, and each call clears the word's other slots: after
// D3 and then D12, slot 2 is 0 again and slot 11 holds 7.
TEST(SentenceResetTest, RelationSlotHoldsOnlyTheLastCode) {
  HandSentence s;
  SetRelationSlot(*s, 4, "D3", 9);
  EXPECT_EQ(s->words[4].relation_slots[2], 9);
  SetRelationSlot(*s, 4, "D12", 7);
  EXPECT_EQ(s->words[4].relation_slots[2], 0);
  EXPECT_EQ(s->words[4].relation_slots[11], 7);
  SetRelationSlot(*s, 4, "D27", 8);
  EXPECT_EQ(s->words[4].relation_slots[26], 8);
  // A code outside D1 to D27 still clears: the 8 left by D27 is gone after "TG", and the 7 is
  // stored nowhere. "D1x" shows that a good beginning is not enough.
  for (std::string_view code : {"TG", "D28", "D0", "D1x", ""}) {
    SetRelationSlot(*s, 4, code, 7);
    for (int slot : s->words[4].relation_slots) EXPECT_EQ(slot, 0) << code;
  }
  // D1 is a valid code, so it is the index 0 alone that keeps the 7 out.
  SetRelationSlot(*s, 0, "D1", 7);
  EXPECT_EQ(s->words[0].relation_slots[0], 0);
}

// The mark decides what survives: "K" stays, with its template and label, while text_a is emptied
// and active returns to 1. A mark of "?" is replaced by "*".
TEST(SentenceResetTest, NewTransferRecordKeepsAReferenceMarkTemplateAndLabel) {
  HandSentence s;
  TransferRecord& r = s->nodes[7];
  SetText(r.mark, "K");
  SetText(r.template_text, "{3}+");
  SetText(r.relation_label, "OBJ1");
  SetText(r.text_a, "x");
  r.active = 0;
  InitTransferRecord(*s, 7);
  EXPECT_EQ(Text(r.mark), "K");
  EXPECT_EQ(Text(r.template_text), "{3}+");
  EXPECT_EQ(Text(r.relation_label), "OBJ1");
  EXPECT_EQ(Text(r.text_a), "");
  EXPECT_EQ(r.class_letter, 'z');
  EXPECT_EQ(r.active, 1);
  SetText(r.mark, "?");
  InitTransferRecord(*s, 7);
  EXPECT_EQ(Text(r.mark), "*");
}

// Two phrases: [word 1] depends on [word 2] (the head phrase), each a phrase of one word.
struct TwoPhrases {
  HandSentence s;
  int dependent_phrase = 0;
  int head_phrase = 0;
  TwoPhrases(std::string_view head_surface, std::string_view relation, std::string_view dep_group = "2") {
    int w1 = s.Add({.surface = "行く", .group = dep_group, .subgroup = "2", .type = "2", .form = "2"});
    int w2 = s.Add({.surface = head_surface, .group = "6", .subgroup = "10"});
    // The phrases take the next free nodes after the two words, so the words are 1 and 2 and the
    // tests can name the head word as nodes[2].
    dependent_phrase = ++s->node_count;
    head_phrase = ++s->node_count;
    for (auto [p, w] : {std::pair{dependent_phrase, w1}, std::pair{head_phrase, w2}}) {
      s->words[p].left_child = s->words[p].right_child = s->words[p].head_daughter = w;
      s->words[w].parent = p;
      s->words[p].phrase_flag = 1;
    }
    // The reset chains words by index, which would make word 2 a sibling of word 1 across the
    // phrase border; clearing both links keeps each phrase to its one word.
    s->words[w1].right_sibling = 0;
    s->words[w2].left_sibling = 0;
    s->words[dependent_phrase].head_phrase = head_phrase;
    SetText(s->words[dependent_phrase].relation, relation);
  }
};

// Two records are involved: the letter 't' belongs to the dependent phrase, the Chinese for 後 or 前
// to the head word. An ordinary noun such as 駅 leaves the letter in place and gets no text.
TEST(PrepareTest, TemporalHeadBlocksTheTemporalLetterAndGivesItsChinese) {
  TwoPhrases t("後", "D3");
  PrepareTransferRecords(*t.s);
  EXPECT_NE(t.s->nodes[t.dependent_phrase].class_letter, 't');
  EXPECT_EQ(Text(t.s->nodes[2].main_text), zh::kAfter);

  TwoPhrases before("前", "D3");
  PrepareTransferRecords(*before.s);
  EXPECT_EQ(Text(before.s->nodes[2].main_text), zh::kBefore);

  TwoPhrases plain("駅", "D3");
  PrepareTransferRecords(*plain.s);
  EXPECT_EQ(plain.s->nodes[plain.dependent_phrase].class_letter, 't');
  EXPECT_EQ(Text(plain.s->nodes[2].main_text), "");

  // 前 counts only after a verb.
  TwoPhrases noun_before("前", "D14", "6");
  PrepareTransferRecords(*noun_before.s);
  EXPECT_EQ(noun_before.s->nodes[noun_before.dependent_phrase].class_letter, 't');
}

// The relations here are ones that give 't' in the test above; the |S12| feature on the head
// phrase, or the case NO2 on the dependent one, leaves the letter at the 0 of the reset.
TEST(PrepareTest, RelativeNounHeadAndNo2KeepTheLetter) {
  TwoPhrases relative("駅", "D3");
  SetText(relative.s->words[relative.head_phrase].s_features, "|S12|");
  PrepareTransferRecords(*relative.s);
  EXPECT_EQ(relative.s->nodes[relative.dependent_phrase].class_letter, 0);

  TwoPhrases no2("駅", "D14", "6");
  SetText(no2.s->words[no2.dependent_phrase].case_value, "NO2");
  PrepareTransferRecords(*no2.s);
  EXPECT_EQ(no2.s->nodes[no2.dependent_phrase].class_letter, 0);
}

// The tree is set up only in words; preparation carries its child and parent links over to nodes,
// where they were still empty.
TEST(PrepareTest, CopiesJapaneseLinksIntoEmptyChineseLinks) {
  TwoPhrases t("駅", "D1");
  PrepareTransferRecords(*t.s);
  const TransferRecord& p = t.s->nodes[t.head_phrase];
  EXPECT_EQ(p.left_child, 2);
  EXPECT_EQ(p.right_child, 2);
  EXPECT_EQ(t.s->nodes[2].parent, t.head_phrase);
  EXPECT_EQ(t.s->clause.last_node, t.s->node_count);
  EXPECT_EQ(t.s->nodes[1].class_letter, 'z');
}

// The word that follows decides. 深く before 感謝 has no translation and gets its adverb as main text;
// 早く before a verb has 很 put before its translation, with main text left empty; 早く before ない stays
// as it was.
TEST(PrepareTest, AdjectiveBeforeAPredicateBecomesAnAdverb) {
  HandSentence s;
  int deep = s.Add({.surface = "深く", .group = "3", .type = "18", .form = "6", .base = "深い"});
  s.Add({.surface = "感謝", .group = "6", .subgroup = "2"});
  int fast = s.Add({.surface = "早く", .group = "3", .type = "18", .form = "6", .base = "早い"});
  s.Add({.surface = "起きる", .group = "2", .type = "1", .form = "2"});
  int not_before = s.Add({.surface = "早く", .group = "3", .type = "18", .form = "6", .base = "早い"});
  s.Add({.surface = "ない", .group = "5", .type = "18", .form = "2"});
  s.Translate(fast, "早", "A");
  s.Translate(not_before, "早", "A");
  PrepareTransferRecords(*s);
  EXPECT_EQ(Text(s->nodes[deep].main_text), zh::kDeeplyAdverb);
  EXPECT_EQ(Text(s->nodes[fast].translations->chinese), Qx("很早"));
  EXPECT_EQ(Text(s->nodes[fast].main_text), "");
  EXPECT_EQ(Text(s->nodes[not_before].translations->chinese), Qx("早"));
}

TEST(PrepareTest, AFullArrayIsPreparedWithoutReadingPastIt) {
  HandSentence s;
  // Filling starts at 1 because record zero must stay empty, and ends at kMaxNodes - 1, the last
  // index, so looking one word ahead from there would leave the array.
  for (int i = 1; i < kMaxNodes; ++i) s.Add({.surface = "早く", .group = "3", .type = "18", .form = "6"});
  s.Translate(kMaxNodes - 1, "早", "A");
  PrepareTransferRecords(*s);
  EXPECT_EQ(s->clause.last_node, kMaxNodes - 1);
  // The word after the last one is the empty record: the last adjective is still prefixed.
  EXPECT_EQ(Text(s->nodes[kMaxNodes - 1].translations->chinese), Qx("很早"));
}

// An absent link is 0, so a caller that follows one and writes would land on record zero. EditNode
// and EditWord therefore accept 0, negative and too large indices, and texts written through index
// 0 do not show when it is read again.
TEST(SentinelTest, WritesAimedAtRecordZeroNeverReachIt) {
  HandSentence s;
  SetText(EditNode(*s, 0).main_text, "x");
  SetText(EditWord(*s, 0).surface, "x");
  EditNode(*s, -3).active = 0;
  EditNode(*s, 300).active = 0;
  EXPECT_EQ(Text(Node(*s, 0).main_text), "");
  EXPECT_EQ(Text(Word(*s, 0).surface), "");
  EXPECT_EQ(Node(*s, 300).active, 0);
  EXPECT_EQ(Text(Word(*s, 1000).surface), "");
}

// A further sense of a predicate is chosen by the classes of its topic, subject or object; a
// class code's trailing zeros stand for any digits, and a sense may name several codes.
TEST(ChooseSensesByArgumentTest, TakesTheSenseWhoseClassesTheArgumentHas) {
  struct Case {
    std::string_view label, argument_classes, chinese;
  };
  const Case cases[] = {
      {"D1", "14670", "出发"},        // 14600 stands for 146xx
      {"D20", "14600", "出发"},       // the code itself
      {"D9", "14700", "出去"},        // 147 is not 146
      {"D11", "11000/14650", "出发"},  // a later code of the argument
      {"D20", "15710", "出"},         // a later code of the sense
      {"D20", "15000", "出去"},       // 150 is not 157
      {"D20", "1432", "出"},          // 14320 stands for 1432x
      {"D20", "", "出去"},
      {"D12", "14670", "出去"},       // a で phrase names no argument
  };
  // Each row needs a fresh sentence, since choosing a sense reorders the verb's list. 出去 has no
  // class and is added first, so it remains in front when nothing matches; with 15710, the code
  // 15700 matches as 157xx and 出 moves to the front.
  for (const Case& c : cases) {
    HandSentence s;
    int noun = s.Add({.surface = "船", .semantic = c.argument_classes});
    int verb = s.Add({.surface = "出る", .group = "2", .subgroup = "2", .type = "1", .form = "3"});
    s.Translate(verb, "出去", "V", "110");
    SetText(s.Translate(verb, "出发", "V", "110").semantic, "14600");
    SetText(s.Translate(verb, "出", "V", "100").semantic, "14320/15700");
    AddRelation(*s, verb, noun, c.label, 0);
    ChooseSensesByArgument(*s);
    EXPECT_EQ(Text(s->nodes[verb].translations->chinese), Qx(c.chinese)) << c.label << " " << c.argument_classes;
    int count = 0;
    for (const TranslationEntry* e = s->nodes[verb].translations; e != nullptr; e = e->next) ++count;
    EXPECT_EQ(count, 3) << "a sense is moved, never lost";
  }
}

// Both arguments match a sense: 14670 falls under 14600 (出发) and 14320 is the class of 出. Once the
// topic has brought 出发 to the front, the subject no longer changes it.
TEST(ChooseSensesByArgumentTest, TheFirstArgumentThatChoosesKeepsItsSense) {
  HandSentence s;
  int topic = s.Add({.surface = "船", .semantic = "14670"});
  int subject = s.Add({.surface = "水", .semantic = "14320"});
  int verb = s.Add({.surface = "出る", .group = "2", .subgroup = "2", .type = "1", .form = "3"});
  s.Translate(verb, "出去", "V", "110");
  SetText(s.Translate(verb, "出发", "V", "110").semantic, "14600");
  SetText(s.Translate(verb, "出", "V", "100").semantic, "14320");
  AddRelation(*s, verb, topic, "D1", 0);
  AddRelation(*s, verb, subject, "D20", 0);
  ChooseSensesByArgument(*s);
  EXPECT_EQ(Text(s->nodes[verb].translations->chinese), Qx("出发"));
}

// A noun that says a verb (洗濯: 洗/衣服) carries its own class in its first line: that is no sense
// chosen, so its object still chooses (服を洗濯: 洗 alone, not 洗衣服衣服). A first line with
// another class than the word's own was chosen already and stays.
TEST(ChooseSensesByArgumentTest, ANounSayingAVerbStillChooses) {
  struct Case {
    std::string_view first_classes, chinese;
  };
  // The object's class 14200 matches the second line, 洗, in all three rows. The noun's own class
  // is 13000, so a first line with 13000 or with none gives way, while one with 14200 counts as
  // chosen and keeps 洗/衣服.
  const Case cases[] = {{"13000", "洗"}, {"", "洗"}, {"14200", "洗/衣服"}};
  for (const Case& c : cases) {
    HandSentence s;
    int object = s.Add({.surface = "服", .semantic = "14200"});
    int noun = s.Add({.surface = "洗濯", .group = "6", .subgroup = "2", .semantic = "13000"});
    SetText(s.Translate(noun, "洗/衣服", "V1/N").semantic, c.first_classes);
    SetText(s.Translate(noun, "洗", "V").semantic, "14200");
    AddRelation(*s, noun, object, "D11", 0);
    ChooseSensesByArgument(*s);
    EXPECT_EQ(Text(s->nodes[noun].translations->chinese), Qx(c.chinese)) << c.first_classes;
  }
}

}  // namespace
}  // namespace karavel::transfer

/*
 * Checks the tree that reading a sentence builds above its words: phrases, joins of two phrases,
 * head daughters and the relations between them. Each test loads a written description and looks
 * at nodes by number. Words are numbered first from 1, then phrases, then joins, so adding a word
 * to a description shifts every phrase and join number after it. The number in a phrase header
 * counts phrases from 0, and -1 marks the phrase without a head.
 */
#include "karavel/transfer/phrase_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karavel/transfer/intake.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::Relations;

TEST(PhraseTreeTest, AdnominalPredicateJoinsItsNoun) {
  // 買った | 本を | 読む: words 1-4, phrases 5, 6, 7, the join 8.
  LoadedSentence s(R"(* 1D <係:連体><ID:（動詞連体）>
  買った 買う 2.1.5.8
* 2D <係:ヲ格><体言><WO1>
  本 = 6.1
  を = 9.1
* -1D <係:文末>
  読む = 2.1.7.2
E
)");
  ASSERT_EQ(s.result(), kSentenceRead);
  EXPECT_EQ(s->node_count, 8);
  const WordRecord& join = s->words[8];
  EXPECT_EQ(join.left_child, 5);
  EXPECT_EQ(join.right_child, 6);
  EXPECT_EQ(join.head_phrase, 7);
  EXPECT_EQ(Text(join.relation), "D11");
  // The slot index is one less than the relation number: D11 fills index 10 with the head phrase
  // 7, and D1 fills index 0 in the next test.
  EXPECT_EQ(join.relation_slots[10], 7);
  EXPECT_EQ(Text(join.s_features), "|S2|");
  // The join has taken over the link to the verb, so the noun phrase must give up its own relation
  // and head.
  EXPECT_EQ(Text(s->words[6].relation), "");
  EXPECT_EQ(s->words[6].head_phrase, 0);
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"6<5:D3", "7<8:D11"}));
  EXPECT_EQ(s->root_phrase, 7);
  EXPECT_EQ(s->words[8].head_daughter, 6);  // a noun phrase: its right child
}

// The header makes 朝に the head of the first phrase, but the comma after 寒い overrides that.
TEST(PhraseTreeTest, SentenceInitialCommaPhraseGoesToTheTop) {
  LoadedSentence s(R"(* 1D <係:連体>
  寒い = 3.0.18.2
  、 = 1.2
* 2D <係:ニ格><NI1>
  朝 = 6.10
  に = 9.1
* -1D <係:文末>
  出る = 2.2.1.2
E
)");
  // Phrase 6 (寒い、) goes from phrase 7 to the top phrase 8 as D1.
  EXPECT_EQ(s->words[6].head_phrase, 8);
  EXPECT_EQ(Text(s->words[6].relation), "D1");
  EXPECT_EQ(s->words[6].relation_slots[0], 8);
  EXPECT_EQ(Relations(*s), (std::vector<std::string>{"8<6:D1", "8<7:D13"}));
}

// Only the particle varies, while the tags stay those of と, so a difference in the result comes
// from the word itself.
std::string Coordination(const std::string& particle) {
  return "* 1D <係:連用><ト><TO5>\n  駅 = 6.1\n  " + particle + " = 9.1\n"
         "* 2D <係:ニ格><NI1>\n  空港 = 6.1\n  に = 9.1\n* -1D <係:文末>\n  行く = 2.1.5.2\nE\n";
}

TEST(PhraseTreeTest, ToCoordinationJoinsItsNouns) {
  LoadedSentence s(Coordination("と"));
  EXPECT_EQ(s->node_count, 9);
  EXPECT_EQ(s->words[9].left_child, 6);
  EXPECT_EQ(s->words[9].right_child, 7);
  EXPECT_EQ(Text(s->words[9].relation), "D13");
  EXPECT_EQ(s->words[9].head_phrase, 8);

  LoadedSentence ya(Coordination("や"));
  // Five words and three phrases make 8, so there is no join, and や leaves the first phrase
  // without relation or case value in spite of its TO5 tag.
  EXPECT_EQ(ya->node_count, 8);
  EXPECT_EQ(Text(ya->words[6].relation), "");
  EXPECT_EQ(Text(ya->words[6].case_value), "");
}

TEST(PhraseTreeTest, TimePhrasesJoinOnlyWithoutDependents) {
  constexpr const char* kTomorrowMorning = R"(* 1D <係:無格><時間>
  明日 = 6.10
* 2D <係:ニ格><時間><NI1>
  朝 = 6.10
  に = 9.1
* -1D <係:文末>
  起きる = 2.2.1.2
E
)";
  LoadedSentence s(kTomorrowMorning);
  EXPECT_EQ(s->node_count, 8);
  EXPECT_EQ(s->words[8].left_child, 5);
  EXPECT_EQ(s->words[8].right_child, 6);
  EXPECT_EQ(s->words[8].head_phrase, 7);

  // その depends on 明日 here, and the extra phrase moves the header numbers up by one. Five words and
  // four phrases make 9; a join would be node 10.
  LoadedSentence dependent(std::string("* 1D <係:無格>\n  その = 7.2\n") + R"(* 2D <係:無格><時間>
  明日 = 6.10
* 3D <係:ニ格><時間><NI1>
  朝 = 6.10
  に = 9.1
* -1D <係:文末>
  起きる = 2.2.1.2
E
)");
  EXPECT_EQ(dependent->node_count, 9);  // no join
}

TEST(PhraseTreeTest, HeadDaughters) {
  LoadedSentence s(R"(* 1D <係:ニ格><体言><NI1>
  駅 = 6.1
  に = 9.1
  、 = 1.2
* -1D <係:文末><用言:強:動>
  行く = 2.1.5.2
  。 = 1.1
E
)");
  EXPECT_EQ(s->words[6].head_daughter, 1);  // the noun before the particle and the comma
  // Word 4 is the verb; the full stop after it is passed over.
  EXPECT_EQ(s->words[7].head_daughter, 4);
  EXPECT_TRUE(HasSCode(*s, 6));
  EXPECT_TRUE(HasACode(*s, 7));
}

// Each phrase names the other as its head. The checks ask only for a result of 0 or more, because
// the point is that the climbs return at all.
TEST(PhraseTreeTest, CyclicHeadPhrasesEndTheWalks) {
  LoadedSentence s(R"(* 1D <係:連体>
  買った 買う 2.1.5.8
* 0D <係:連体>
  本 = 6.1
E
)");
  // Reading and every later climb come to an end.
  EXPECT_EQ(s.result(), kSentenceRead);
  EXPECT_GE(MainClauseHead(*s, 1), 0);
  EXPECT_GE(ClauseStart(*s, 2), 0);
}

TEST(PhraseTreeTest, TemplateReferenceFollowsTheJoin) {
  LoadedSentence s(R"(* 1D <係:連体>
  買った 買う 2.1.5.8
* 2D <係:ヲ格><WO1>
  本 = 6.1
  を = 9.1
* -1D <係:文末>
  読む = 2.1.7.2
/ 2D2 default$1+V$1
E
)");
  // The frame named phrase 1 (node 6); the join over it (node 8) takes its place.
  EXPECT_EQ(Text(s->nodes[7].template_text), "{8}+{7}");
}

}  // namespace
}  // namespace karavel::transfer

/*
 * These tests call the text helpers, the word searches and two sentence-changing functions of the
 * kit on small inputs made in place. A HandSentence is filled with Add, which numbers the words
 * from 1, and *s then goes to the function under test. The searches answer with a word number, and
 * 0 means nothing was found. HandleDou writes its answer into the caller's buffer, while
 * DropNegation changes the nodes of the sentence, so its tests read those afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hand_sentence.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

using testing::HandSentence;

// A code counts only with a bar on both sides: "2" is not found in "|1|2", which lacks the closing
// bar, and "S1" is not found in "|S14|". The empty code is refused too. The last row sets the
// longest accepted code at 28 characters.
TEST(CodeInListTest, MatchesWholeCodesOnly) {
  struct Case {
    std::string set;
    std::string code;
    bool expected;
  } cases[] = {
      {"|1|2|", "1", true},
      {"|1|2|", "12", false},
      {"|1|2|", "", false},
      {"|1|12|", "12", true},
      {"|S2|S14|", "S1", false},
      {"|1|", "1", true},
      {"|1|2", "2", false},
      {"1|2|", "1", false},
      {"|" + std::string(28, 'x') + "|", std::string(28, 'x'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeInList(c.set, c.code), c.expected) << c.code;
  // One character more than the longest code above: the list does hold it between bars, so only
  // its length makes the lookup fail.
  std::string long_code(29, 'x');
  EXPECT_FALSE(CodeInList("|" + long_code + "|", long_code));
}

// TextIs must give the same answer as building the text with Text and comparing it, so the
// expected value is computed that way instead of being written in each row.
TEST(TextIsTest, AgreesWithTheFieldText) {
  const char full[4] = {'a', 'b', 'c', 'd'};  // no terminator
  const char half[4] = "ab";
  const char empty[4] = "";
  using namespace std::string_view_literals;
  struct Case {
    // A pointer to the whole array keeps its size of 4 in the type. A plain char pointer would
    // lose it, and the full field has no terminator to stop at.
    const char (*field)[4];
    // The view carries its own length, so "ab\0"sv is three bytes and differs from "ab", and
    // "\0"sv is one byte and not empty.
    std::string_view text;
  } cases[] = {
      {&full, "abcd"}, {&full, "abc"}, {&full, "abcde"}, {&half, "ab"},  {&half, "a"},  {&half, "abc"},
      {&half, ""},     {&half, "ab\0"sv}, {&empty, ""},   {&empty, "\0"sv}, {&full, "abd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextIs(*c.field, c.text), Text(*c.field) == c.text) << c.text << " in " << Text(*c.field);
  }
}

TEST(EndsWithTest, ComparesTheLastBytes) {
  EXPECT_TRUE(EndsWith("abc", ""));
  EXPECT_TRUE(EndsWith("abc", "bc"));
  EXPECT_FALSE(EndsWith("bc", "abc"));
  EXPECT_FALSE(EndsWith("abc", "ab"));
  // The last 20 bytes do match here, so the refusal comes from the length of the suffix alone.
  EXPECT_FALSE(EndsWith(std::string(30, 'a'), std::string(20, 'a')));  // suffixes are short
}

// Words 3 and 5 are the same ない, but only 5 is active. That lets one sentence tell the searches
// that skip inactive words from those that count them.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Add({.surface = "何", .group = "6"});                                // 1
    s.Add({.surface = "が", .group = "9", .subgroup = "1"});              // 2
    s.Add({.surface = "ない", .group = "3", .type = "18", .form = "2"});  // 3
    s.Add({.surface = "か", .group = "9", .subgroup = "4"});              // 4
    s.Add({.surface = "ない", .group = "3", .type = "18", .form = "2"});  // 5
    s->nodes[3].active = 0;
  }
  HandSentence s;
};

TEST_F(SearchTest, ForwardSearchesStopAtTheirBounds) {
  const std::string& nai = Sj<"ない">();
  // A start of 0 finds nothing, even though 何 is word 1: it is not moved up to the first word. The
  // next check shows that the start itself is searched, and the one after it that a start past the
  // last word gives 0.
  EXPECT_EQ(FindNextSurface(*s, 0, Sj<"何">()), 0);
  EXPECT_EQ(FindNextSurface(*s, 1, Sj<"何">()), 1);
  EXPECT_EQ(FindNextSurface(*s, 6, nai), 0);
  EXPECT_EQ(FindNextSurface2(*s, 1, Sj<"か">(), nai), 3);  // inactive words count
  EXPECT_EQ(FindNextActiveSurface(*s, 1, nai), 5);
  EXPECT_EQ(FindNextNegation(*s, 1), 5);
  // An empty subgroup accepts any, so が at 2 is found; asking for subgroup "4" passes over it to か
  // at 4.
  EXPECT_EQ(FindNextByPos(*s, 1, "9", ""), 2);
  EXPECT_EQ(FindNextByPos(*s, 1, "9", "4"), 4);
  EXPECT_EQ(FindNextByForm(*s, 1, "2"), 3);
  EXPECT_EQ(FindNextEndingWith(*s, 2, Sj<"い">()), 3);
  EXPECT_EQ(FindNextQuestionWord(*s, 1), 1);
  // Either form would do, but ない at 3 is inactive, so the first match is か at 4.
  EXPECT_EQ(FindNextActiveBaseForm2(*s, 1, Sj<"か">(), nai), 4);
}

TEST_F(SearchTest, BackwardSearchesClampTheirStart) {
  const std::string& nai = Sj<"ない">();
  EXPECT_EQ(FindPrevSurface(*s, 5, nai), 5);
  // Going back from 4, the one ない in reach is word 3, which is inactive, so the answer is 0 and
  // not 3.
  EXPECT_EQ(FindPrevActiveSurface(*s, 4, nai), 0);
  EXPECT_EQ(FindPrevSurface(*s, 0, Sj<"何">()), 0);
  // A start far past the end is brought back to the last word before anything is read, and the
  // search then walks down to word 1.
  EXPECT_EQ(FindPrevSurface(*s, 100000, Sj<"何">()), 1);
  EXPECT_EQ(FindPrevQuestionWord(*s, 5), 1);
}

TEST_F(SearchTest, QuestionWordsAndPrefixes) {
  EXPECT_TRUE(IsQuestionWord(Sj<"どうして">()));
  EXPECT_FALSE(IsQuestionWord(Sj<"どうし">()));
  EXPECT_TRUE(IsQuestionWord2(*s, 1));
  EXPECT_FALSE(HasQuestionWordBefore(*s, 1));  // never looks at word n itself
  EXPECT_TRUE(HasQuestionWordBefore(*s, 2));
  EXPECT_TRUE(HasPrefixChar(*s, 1));
  int n = s.Add({.surface = "十数"});
  EXPECT_TRUE(HasPrefixChar(*s, n));
  EXPECT_FALSE(HasPrefixChar(*s, 2));
}

// The buffer begins as "-", a value none of the classified cases expects, so an untouched buffer
// can be told from a written one.
TEST(HandleDouTest, ClassifiesTheParticle) {
  char result[4] = "-";
  {
    HandSentence s;
    s.Add({.surface = "行く", .group = "2", .type = "2", .form = "2"});
    int ka = s.Add({.surface = "か", .group = "9", .subgroup = "4"});
    s.Add({.surface = "どう"});
    s.Add({.surface = "か", .group = "9", .subgroup = "4"});
    // After this か comes どう and a second か, which gives "5". The last case has the same verb and か
    // with nothing after them and gives "3H".
    HandleDou(*s, ka, Sj<"か">(), result, sizeof result);
    EXPECT_STREQ(result, "5");
    // The call before left "5" in the buffer. Without this reset the next check could not show
    // that a call on the verb writes nothing.
    std::strcpy(result, "-");
    HandleDou(*s, 1, Sj<"行く">(), result, sizeof result);
    EXPECT_STREQ(result, "-");
  }
  {
    HandSentence s;
    s.Add({.surface = "何"});
    s.Add({.surface = "です", .group = "4", .type = "25", .form = "24"});
    int ka = s.Add({.surface = "か", .group = "9", .subgroup = "4"});
    HandleDou(*s, ka, Sj<"か">(), result, sizeof result);
    EXPECT_STREQ(result, "1");
  }
  {
    HandSentence s;
    s.Add({.surface = "行く", .group = "2", .type = "2", .form = "2"});
    int ka = s.Add({.surface = "か", .group = "9", .subgroup = "4"});
    HandleDou(*s, ka, Sj<"か">(), result, sizeof result);
    EXPECT_STREQ(result, "3H");
  }
}

TEST(DropNegationTest, DeactivatesTheNegationAndPlacesTheCopula) {
  HandSentence s;
  int noun = s.Add({.surface = "学生"});
  s.Add({.surface = "で", .group = "4", .type = "25", .form = "11"});
  s.Add({.surface = "は", .group = "9", .subgroup = "2"});
  int nai = s.Add({.surface = "ない", .group = "5", .type = "18", .form = "2"});
  // The phrase takes the next free number, 5 after four words. It must come after the last Add,
  // because words and phrases share one numbering.
  int phrase = ++s->node_count;
  s->words[phrase].left_child = noun;
  s->words[phrase].right_child = nai;
  for (int w = noun; w <= nai; ++w) s->words[w].parent = phrase;
  s->words[noun].left_sibling = 0;
  s->words[nai].left_sibling = 0;  // the negation opens its own chain
  DropNegation(*s, nai);
  EXPECT_EQ(s->nodes[nai].active, 0);
  // The copula goes to slot 13 of the phrase, not of the noun, and the link value of that slot
  // names the noun it belongs to.
  EXPECT_EQ(SlotText(s->nodes[phrase], 13), zh::kNotCopula);
  EXPECT_EQ(SlotLinkValue(s->nodes[phrase], 13), noun);
  // A phrase node is not a leaf: nothing happens.
  DropNegation(*s, phrase);
  EXPECT_EQ(s->nodes[phrase].active, 1);
}

// The call names only the last word, ん, yet the whole ending あり ませ ん is switched off. The
// adjective stays, and its class code grows from "A" to "A;@".
TEST(DropNegationTest, PoliteNegativeOfAnAdjective) {
  HandSentence s;
  int adj = s.Add({.surface = "高く", .group = "3", .type = "18", .form = "6"});
  int ari = s.Add({.surface = "あり", .group = "2", .type = "5", .form = "7"});
  int mase = s.Add({.surface = "ませ", .group = "14", .subgroup = "7", .type = "31", .form = "3"});
  int n = s.Add({.surface = "ん", .group = "5", .type = "27", .form = "2"});
  // The translation must exist before the call, since the mark is added to its class code and read
  // back from there.
  s.Translate(adj, "贵", "A");
  DropNegation(*s, n);
  for (int w : {ari, mase, n}) EXPECT_EQ(s->nodes[w].active, 0);
  EXPECT_EQ(Text(s->nodes[adj].translations->class_code), "A;@");
}

}  // namespace
}  // namespace karavel::transfer

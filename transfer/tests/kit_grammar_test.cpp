/*
 * Checks the grammar predicates of the kit, which take a sentence and a node index and answer yes
 * or no from what the records hold. The sentences are built word by word with HandSentence, so no
 * parse text or dictionary is involved. A table covers the answers one word can settle alone; the
 * tests after it cover what a table row cannot express: indexes outside the sentence, phrase nodes
 * standing over a word, and sentences of several words. A predicate that needs such surroundings
 * belongs in a test of its own.
 */
#include <gtest/gtest.h>

#include "hand_sentence.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

using testing::HandSentence;
using testing::WordSpec;
using Predicate = bool (*)(const JcSentence&, int);

// A row writes down just the codes that matter to it. WordSpec fills in group 6, subgroup 1, type
// 0 and form 0, so a row with nothing but a semantic code is a plain noun, and the でした row with
// type 21 and form 29 is tested with group 6.
struct Case {
  const char* name;
  // A plain function pointer, so a predicate with a further parameter, even one with a default
  // value, does not fit in the table.
  Predicate predicate;
  WordSpec word;
  bool expected;
};

// Each case is one word alone in a sentence, tested at index 1.
const Case kCases[] = {
    {"type 0 is not terminal", IsTerminalForm, {.surface = "本"}, false},
    {"type 0 is not adnominal", IsAdnominalForm, {.surface = "本"}, false},
    {"na-adjective である is terminal", IsTerminalForm, {.surface = "静かである", .group = "3", .type = "21", .form = "16"}, true},
    {"na-adjective である is adnominal", IsAdnominalForm, {.surface = "静かである", .group = "3", .type = "21", .form = "16"}, true},
    {"verb た-form is terminal", IsTerminalForm, {.surface = "行った", .group = "2", .type = "5", .form = "8"}, true},
    {"verb て-form is not terminal", IsTerminalForm, {.surface = "行って", .group = "2", .type = "5", .form = "11"}, false},
    {"でした is a na-adjective past", IsNaAdjectivePast, {.surface = "x", .type = "21", .form = "29"}, true},
    {"type 21 form 33 is no past", IsNaAdjectivePast, {.surface = "x", .type = "21", .form = "33"}, false},
    {"type 22 form 34 is a past", IsNaAdjectivePast, {.surface = "x", .type = "22", .form = "34"}, true},
    {"copula form 27 is no past", IsAuxPast, {.surface = "でした", .group = "4", .type = "25", .form = "27"}, false},
    {"copula form 28 is a past", IsAuxPast, {.surface = "x", .group = "4", .type = "25", .form = "28"}, true},
    {"ました is a masu past", IsMasuPast, {.surface = "ました", .group = "14", .type = "31", .form = "5"}, true},
    {"ました is a past form", IsPastForm, {.surface = "ました", .group = "14", .type = "31", .form = "5"}, true},
    {"person name is never a time word", IsNotTimeWord, {.surface = "x", .group = "6", .subgroup = "5", .semantic = "11600"}, true},
    {"時相名詞 is a time word", IsNotTimeWord, {.surface = "x", .group = "6", .subgroup = "10"}, false},
    {"116 semantics are a time word", IsNotTimeWord, {.surface = "x", .semantic = "11610"}, false},
    {"14 with third digit below 5 is a time word", IsNotTimeWord, {.surface = "x", .semantic = "14300"}, false},
    {"14 with third digit 5 is none", IsNotTimeWord, {.surface = "x", .semantic = "14500"}, true},
    {"empty semantics are an agent", IsAgentHead, {.surface = "x"}, true},
    {"second code 156 is an agent", IsAgentHead, {.surface = "x", .semantic = "14000/15600"}, true},
    {"a thing is no agent", IsAgentHead, {.surface = "x", .semantic = "14000"}, false},
    {"agent class by its first code", IsAgentClass, {.surface = "x", .semantic = "12400"}, true},
    {"agent class by its second code", IsAgentClass, {.surface = "x", .semantic = "14000/12300"}, true},
    {"agent class needs digit 0-4", IsAgentClass, {.surface = "x", .semantic = "12500"}, false},
    {"time noun by semantics", IsTimeNoun, {.surface = "x", .semantic = "14000/11620"}, true},
    {"time class by its list", IsTimeClass, {.surface = "x", .semantic = "11671"}, true},
    {"time class outside its list", IsTimeClass, {.surface = "x", .semantic = "11660"}, false},
    {"class F by four digits", IsClassGroupF, {.surface = "x", .semantic = "12530"}, true},
    {"class F by a place name", IsClassGroupF, {.surface = "x", .group = "6", .subgroup = "4"}, true},
    {"class B by a suffix", IsClassGroupB, {.surface = "x", .group = "14", .subgroup = "2"}, true},
    {"class C", IsClassGroupC, {.surface = "x", .semantic = "11771"}, true},
    {"class E", IsClassGroupE, {.surface = "x", .semantic = "14660"}, true},
    {"noun-like demonstrative", IsNounLike, {.surface = "これ", .group = "7", .subgroup = "1"}, true},
    {"adnominal demonstrative", IsNounLike, {.surface = "この", .group = "7", .subgroup = "2"}, false},
    {"counter suffix is noun-like", IsNounLike, {.surface = "個", .group = "14", .subgroup = "3"}, true},
    {"predicate words are groups 2-5", IsPredicateWord, {.surface = "x", .group = "5"}, true},
    {"suffixes are no predicate words", IsPredicateWord, {.surface = "x", .group = "14", .subgroup = "7"}, false},
    {"suffix of group 14/7 is verb-like", IsVerbLike, {.surface = "x", .group = "14", .subgroup = "7"}, true},
    {"person or organisation", IsPersonOrOrganization, {.surface = "x", .group = "6", .subgroup = "6"}, true},
    {"adjective て-form", IsAdjectiveTeForm, {.surface = "高くて", .group = "3", .type = "18", .form = "10"}, true},
    {"na-adjective で of type 22", IsNaAdjectiveTe, {.surface = "x", .type = "22", .form = "12"}, true},
    {"i-adjective form 6 counts as て", IsNaAdjectiveTe, {.surface = "x", .type = "19", .form = "6"}, true},
    {"tari adjective adnominal", IsNaAdjectiveAdnominal, {.surface = "x", .type = "24", .form = "2"}, true},
    {"copula renyou で", IsNaAdjectiveRenyou, {.surface = "で", .type = "25", .form = "11"}, true},
    {"adjectival noun stem", IsAdjectivalNounStem, {.surface = "x", .type = "24", .form = "1"}, true},
    {"verb base form of うる", IsVerbBaseForm, {.surface = "x", .type = "32", .form = "2"}, true},
    {"sahen literary terminal", IsVerbTerminal, {.surface = "x", .group = "2", .type = "16", .form = "15"}, true},
    {"verb conditional", IsVerbConditional, {.surface = "x", .group = "2", .type = "3", .form = "10"}, true},
    {"verb te-form", IsVerbTeForm, {.surface = "x", .group = "2", .type = "3", .form = "11"}, true},
    {"imperative", IsImperative, {.surface = "行け", .group = "2", .type = "5", .form = "5"}, true},
    {"irrealis", IsIrrealisForm, {.surface = "行か", .group = "2", .type = "5", .form = "3"}, true},
    {"conditional of ます", IsConditionalForm, {.surface = "x", .type = "31", .form = "6"}, true},
    {"conditional of type 0", IsConditionalForm, {.surface = "x", .form = "6"}, false},
    {"plain verb", IsPredicateEnd, {.surface = "行く", .group = "2", .type = "5", .form = "2"}, true},
    {"na-adjective な", IsPredicateEnd, {.surface = "x", .type = "23", .form = "15"}, true},
    {"noun phrase", IsNominalPhrase, {.surface = "x", .group = "15"}, true},
    {"bracket is nominal", IsNominalPhrase, {.surface = "「", .group = "1", .subgroup = "3"}, true},
    {"symbol", IsSymbolWord, {.surface = "。", .group = "1", .subgroup = "1"}, true},
    // Codes as a parse may write them: only a whole code of the set counts.
    {"a form with a leading zero is another code", IsVerbBaseForm, {.surface = "x", .type = "5", .form = "02"}, false},
    {"a subgroup with a letter", IsInflectingSuffix, {.surface = "x", .group = "14", .subgroup = "5a"}, false},
    {"a subgroup of two codes", IsInflectingSuffix, {.surface = "x", .group = "14", .subgroup = "5|"}, false},
};

TEST(GrammarPredicateTest, Table) {
  for (const Case& c : kCases) {
    // A fresh sentence for each row keeps the word at index 1 with no neighbours. In a shared
    // sentence the words would pile up and index 1 would stay the first row's word.
    HandSentence s;
    s.Add(c.word);
    // Several rows stand on either side of a limit: semantic 14300 is a time word and 14500 is
    // not; form 27 of type 25 is no past and form 28 is. A semantic field can hold two codes with
    // a slash between them, and 14000/15600 counts as an agent by the second. The name is printed
    // because every row fails at this same line.
    EXPECT_EQ(c.predicate(*s, 1), c.expected) << c.name;
  }
}

TEST(GrammarPredicateTest, RangesAtTheSentinelAndBeyond) {
  HandSentence s;
  // The codes are those of a verb て-form, which the first predicate of the list accepts at a valid
  // index.
  s.Add({.surface = "x", .group = "2", .type = "5", .form = "11"});
  for (Predicate p : {IsVerbTeForm, IsAdjectiveTeForm, IsTimeNoun, IsClassGroupB, IsSymbolWord, IsNounLike,
                      IsParticle, IsTerminalForm}) {
    // Add numbers words from 1, and a link of 0 means no neighbour, so a predicate can be handed 0
    // when it is asked about a word that is not there. An index of -1 lies before the records and
    // has to be refused before it is used to read one.
    EXPECT_FALSE(p(*s, 0));
    EXPECT_FALSE(p(*s, -1));
  }
  // The sentence has one node, so 2 is the first index past its end.
  EXPECT_FALSE(IsNounLike(*s, 2));  // above the node count
  // The same predicate and sentence give true at index 1, so the refusals above come from the
  // index and not from the word.
  EXPECT_TRUE(IsVerbTeForm(*s, 1));
}

TEST(GrammarPredicateTest, VolitionalVerbTakesTheFormOfThePhraseItself) {
  HandSentence s;
  int verb = s.Add({.surface = "行こう", .group = "2", .type = "5", .form = "4"});
  // HandSentence adds words only, so the phrase node is made by hand. It takes the number after
  // the last word and leaves last_word as it was. Add every word first: a word added later would
  // take the phrase for its left neighbour and link it as a sibling.
  int phrase = ++s->node_count;
  // With one daughter, the left, right and head links all name the same node. The parent link
  // below completes the pair, so the tree can be walked both ways.
  s->words[phrase].left_child = s->words[phrase].right_child = s->words[phrase].head_daughter = verb;
  s->words[verb].parent = phrase;
  EXPECT_TRUE(IsVolitionalVerb(*s, verb));
  EXPECT_FALSE(IsVolitionalVerb(*s, phrase));  // the phrase node has no form of its own
  // 4 is the form 行こう already has. The answer changes only once the phrase record holds it too, so
  // whoever asks about a phrase cannot count on the daughter's form being looked up.
  SetText(s->words[phrase].conj_form, "4");
  EXPECT_TRUE(IsVolitionalVerb(*s, phrase));
}

TEST(GrammarPredicateTest, PredicateEndOfAPhraseGoesByItsRelation) {
  HandSentence s;
  // With the default codes this is a plain noun of type 0, and nothing but the phrase's relation
  // changes between the checks below, so the relation alone decides the answer.
  int w = s.Add({.surface = "近く"});
  int phrase = ++s->node_count;
  s->words[phrase].left_child = s->words[phrase].right_child = w;
  s->words[w].parent = phrase;
  SetText(s->words[phrase].relation, "D6");
  EXPECT_FALSE(IsPredicateEnd(*s, phrase));
  // The reader gives D3 to a 連体 phrase and D2 to a 連用 one, so of these two the phrase that
  // modifies a noun counts as a predicate end and the other does not.
  SetText(s->words[phrase].relation, "D3");
  EXPECT_TRUE(IsPredicateEnd(*s, phrase));
  // Changing an accepted relation to another code takes the answer back to false: it is worked out
  // from the record at each call.
  SetText(s->words[phrase].relation, "D2");
  EXPECT_FALSE(IsPredicateEnd(*s, phrase));
}

TEST(GrammarPredicateTest, ConjecturalEndAndPotentialHead) {
  HandSentence s;
  s.Add({.surface = "行き", .group = "2", .type = "5", .form = "7"});
  // ましょう is a word of its own here, a suffix of group 14 after the stem 行き, so the index to ask
  // about is the suffix's and not the verb's.
  int mashou = s.Add({.surface = "ましょう", .group = "14", .subgroup = "7", .type = "31", .form = "4"});
  // No base is given, so Add stores できる as the base form as well as the surface.
  int dekiru = s.Add({.surface = "できる", .group = "2", .type = "1", .form = "2"});
  EXPECT_TRUE(IsConjecturalEnd(*s, mashou));
  // Each predicate is also tried on the other's word, so one that accepted any inflected word
  // would be caught.
  EXPECT_FALSE(IsConjecturalEnd(*s, dekiru));
  EXPECT_TRUE(IsPotentialHead(*s, dekiru));
  EXPECT_FALSE(IsPotentialHead(*s, mashou));
}

TEST(GrammarPredicateTest, CausativeAfterIrrealis) {
  HandSentence s;
  // Type 5 with form 3 is the irrealis, as in the table's own row for 行か. It has to be added
  // before せる, because the order of the Add calls is the order of the words.
  s.Add({.surface = "行か", .group = "2", .type = "5", .form = "3"});
  int seru = s.Add({.surface = "せる", .group = "14", .subgroup = "7", .type = "1", .form = "2"});
  EXPECT_TRUE(IsCausativeAfter(*s, seru));
  // A second sentence is needed because words can only be appended. Here the verb is in its base
  // form, with no suffix and no word before it, so nothing causative is found.
  HandSentence plain;
  int w = plain.Add({.surface = "行く", .group = "2", .type = "5", .form = "2"});
  EXPECT_FALSE(IsCausativeAfter(*plain, w));
}

}  // namespace
}  // namespace karavel::transfer

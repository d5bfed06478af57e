#pragma once
// The test harness of the expression rules. A fixture is a builder description (phrase lines with
// their tags, indented word lines; see sentence_builder.h) read by the real intake and prepared as
// the phase finds it. What no parse gives (a consumed word, a mark, the class letter 'j', the
// counter) is set on the loaded sentence through EditNode / EditWord before running.
//
// A run returns every field it changed, one line each, in node order:
//   "5:active=0"  "3:class=z"  "3:main=kAyauku"  "3:A=…" … "3:E=…"  "3:s13=kAtteSlot"
//   "3:s13@=4" (the slot's link)  "3:override=F"  "3:mark=*"  "3:flags=0x1"  "3:template=…"
//   "3:translations=…"  "w3:D5=7" (a relation slot)  "w3:head_phrase=…"  "w3:relation=…"
//   "w3:case=…"  "w3:frame=…"  "relation+ 3<5:D1"  "relation- 3<5:D1"  "counter=2"
// Chinese texts are printed by their catalogue ids (the rules' first, then the transfer's), a text
// made of several pieces as "kA+kB"; a text that is none of them in quotes, in UTF-8.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/rules/expressions.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/testing/sentence_builder.h"
#include "karavel/transfer/trace.h"

namespace karavel::rules::testing {

// A QX text by its catalogue ids.
std::string TextName(std::string_view qx);

// What a run may change, taken before it.
class SentenceSnapshot {
 public:
  explicit SentenceSnapshot(const JcSentence& s);
  ~SentenceSnapshot();
  // The fields of s that differ from the snapshot.
  std::vector<std::string> ChangesIn(const JcSentence& s) const;

 private:
  transfer::SentenceImage image_;
};

class RuleFixture {
 public:
  // Throws std::invalid_argument when the intake cannot read the description.
  explicit RuleFixture(std::string_view description);

  JcSentence& operator*() { return *loaded_; }
  JcSentence* operator->() { return &*loaded_; }

  // Each returns the changes of its run.
  std::vector<std::string> Run(ExpressionRule rule);
  std::vector<std::string> RunSlot(int position);
  std::vector<std::string> RunSlots(int first, int last);
  std::vector<std::string> RunPhase() { return RunSlots(1, kExpressionSlots); }

 private:
  transfer::testing::LoadedSentence loaded_;
};

// A sentence written compactly: phrases separated by "|", words of a phrase by ";", each word a
// word line of the builder ("高く 高い 3.1.18.6 贵 A 1"). Phrase i depends on phrase i+1; the last
// ends the sentence.
std::string Sentence(std::string_view phrases);

// Expected lines may name a node by its role around word w: R(w) its root, H(w) its head, P(w) its
// phrase head, M(w) its main clause head, G(w) its effective governor, D(w) the dependent in the
// sibling chain of its head, found with the rule kit on the loaded sentence. Every role of a line
// is named.
std::vector<std::string> ExpandRoles(const JcSentence& s, const std::vector<std::string>& lines);

// One row of a rule's table test.
struct RuleCase {
  const char* name;
  ExpressionRule rule;
  std::string sentence;
  std::vector<std::string> changes;  // in any order
  // What no parse gives, set on the loaded sentence first.
  void (*prepare)(JcSentence&) = nullptr;
};
// Runs each row on its own fixture and expects exactly its changes.
void ExpectRuleCases(const std::vector<RuleCase>& cases);

// The class letter 't' on every node, for a rule that sets 'z' on several.
void ClassLettersT(JcSentence& s);

// The class letter 't' on every node, so that a rule's 'z' shows (a phrase node's letter is 'z'
// after the intake).
void AllLettersT(JcSentence& s);

// ClassLettersT, and one pending override: a rule's T2 becomes the override text.
void CounterOne(JcSentence& s);

// Word w consumed before the run, as an earlier rule leaves it.
template <int w>
void SwitchedOff(JcSentence& s) {
  transfer::SwitchOff(s, w);
}

// Text A of node n filled to 76 bytes, so that a piece of 4 bytes more finds no room.
void FillTextA(JcSentence& s, int n);

// The class letter 't' on the head of word w, for a rule that sets it to 'z'.
template <int w>
void HeadLetterT(JcSentence& s) {
  transfer::EditNode(s, transfer::HeadOf(s, w)).class_letter = 't';
}

}  // namespace karavel::rules::testing

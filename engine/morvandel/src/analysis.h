#pragma once
// Inside the parser: sentences cut from the words of MORPH.TMP, their phrases (bunsetsu), the
// phrase each one modifies, and the tags written for it.
#include <string>
#include <vector>

#include "karavel/morvandel/parser.h"

namespace karavel::morvandel {

struct Phrase {
  int first = 0;      // first word (index into Sentence::words)
  int last = 0;       // last word, inclusive
  int governor = -1;  // the phrase it modifies; -1 for the root
  char type = 'D';    // 'D' dependency, 'P' coordination
  std::string relation;               // the dependency tag, UTF-8, such as "<係:ニ格>"; empty for the root
  std::vector<std::string> features;  // particle, S, A and B tags in writing order, UTF-8
  std::string value;                  // the case tag such as "<NI99>", written last; may be empty
  char frame = 0;                     // '1' causative, '2' passive, 0 none
};

struct Sentence {
  std::vector<Morpheme> words;
  std::vector<Phrase> phrases;
};

// Cuts the words into sentences, each ending after a full stop or question mark (or at the end).
std::vector<Sentence> SplitSentences(const std::vector<Morpheme>& words);

// Chunks the sentence into phrases, links each to the phrase it modifies and tags it.
void AnalyseSentence(Sentence& sentence);

}  // namespace karavel::morvandel

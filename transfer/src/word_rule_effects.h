#pragma once
// Small effects shared by the word-specific rules.
#include <initializer_list>
#include <string_view>

#include "karavel/transfer/phases.h"

namespace karavel::transfer::word_rules {

inline void Consume(JcSentence& s, std::initializer_list<int> words) {
  for (int w : words) SwitchOff(s, w);
}

// The neutral class letter on the word's head and on its phrase.
inline void Neutralise(JcSentence& s, int w) {
  SetClassLetter(s, HeadOf(s, w), 'z');
  SetClassLetter(s, PhraseHeadOf(s, w), 'z');
}

inline std::string_view SemanticOf(const JcSentence& s, int w) { return Text(Word(s, w).semantic); }

}  // namespace karavel::transfer::word_rules

#pragma once
// Writers of the Chinese front end's rule modules from their readable sources: the pattern rules
// of prosodic words (the format is described in speech/src/chinese_pattern_rules.cpp), the
// category pairs and the polyphone rules (speech/src/chinese_polyphones.cpp).
#include <string_view>

#include "karavel/speechres/container.h"

namespace karavel::speechres {

// Pattern rules, one a line:
//   <table> <priority> [key=value ...] : <condition> ; <condition> ...
// table: pair, triple, quad or doublepair. Keys: mask (hex or decimal), slot, kind, shape,
// category (a category letter or a number; doublepair: category and category2).
// Condition: <window word>.<test> <comparison> <value>
//   tests with a value: pos, flags, len, sounded (length without trailing neutral syllables);
//     comparisons < & > !& = ; value a number
//   tests with a pattern: text, first, last (UTF-8 text, alternatives separated by `), cat and
//     cands (category letters); comparisons in has notin lacks = != any; "@k" names the text
//     of window word k (0 = the first) instead
//   pair: "<w>.pair = i+d", characters i and i + d of the word form a lexicon word
// Throws ManifestError with the line number on a fault.
Bytes WritePatternRules(std::string_view source);

// Category-pair costs:
//   default <index>                 the index of a category without a map line
//   map <letter or ^> <index>       ^ is the sentence edge
//   row <index> <14 costs>          previous category's index, costs by the current one's; - none
Bytes WriteCategoryPairs(std::string_view source);

// Polyphone rules:
//   vote <letters>                                  the categories the rules vote for, by slot
//   key <text> : <readings> [| <readings>]          readings of the first (and second) character
//   rule <score> [vote=<slot>] [read=<r1>[,<r2>]] : <condition> [; <condition>]
// A rule belongs to the key above it; readings count from 0. Conditions:
//   always | empty <offset> <extent> | nonempty <offset> <extent>
//   cat|notcat <offset> <extent> <letters> | word|notword <offset> <extent> <text`text…>
//   char|notchar <offset> <extent> <characters>
// An offset "@k" (k from 0) counts from the anchor: the word where the first condition matched.
Bytes WritePolyphoneRules(std::string_view source);

// The break tree of prosodic phrasing, one node a line, the root first:
//   <name> leaf <cost> <weight> | <name> split <feature> <threshold> <low child> <high child>
//   | <name> choose <feature> <child for 0> <child for 1> ...
Bytes WritePhraseTree(std::string_view source);
// Word patterns (personal names and fixed word groups), one a line:
//   <class letter> <class letter> ... => <category> <k> <m> <cost>
// The first letter is for the word before the group (q and r match any word, and the start of the
// sentence); category is a letter or a number, k (1-15) the word of the group's start, m (0-15)
// one more than the group's words, cost 0-65535. Letters with scores of their own in the engine:
// d m n (by the word's weight), o (two characters), q r (any word), s (one character), x (surname).
Bytes WriteWordPatterns(std::string_view source);
// Phrase-length costs: "length <syllables> <cost>" for 1-14; two and three phrases cost the sum.
Bytes WritePhraseCosts(std::string_view source);

}  // namespace karavel::speechres

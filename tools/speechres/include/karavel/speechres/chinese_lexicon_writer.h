#pragma once
// Writers of the Chinese front end's lexicon and word dictionary (the formats are described in
// speech/include/karavel/speech/chinese_lexicon.h and speech/src/chinese_word_dictionary.cpp).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "karavel/speechres/container.h"

namespace karavel::speechres {

// A GB character as the lexicon keys it: b1 << 8 | b2.
using GbChar = std::uint16_t;

struct LexiconWord {
  std::vector<GbChar> text;             // 1-4 characters
  std::vector<std::uint16_t> readings;  // SyllableCode per character
  int weight = -1;                      // -1: 1 for a character, 0 for a longer word
  std::string categories;               // category letters; empty: "n"
  std::uint8_t shape = 0;               // inner shape (0x13, 0x23, 0x14, 0x24, 0x44); 0 none
  std::string classes = {};             // class letters of the word patterns (at most 9)
  std::vector<std::uint8_t> class_values = {};  // one a letter; 178 scores 0, 0 never matches
  bool split = false;                   // a verb word whose parts an object can separate (2-4 characters)
};

struct LexiconSource {
  // Readings of each character, main reading first.
  std::map<GbChar, std::vector<std::uint16_t>> characters;
  // One-character words give a character its main reading, weight and categories; longer ones
  // are the word lists. A reading a word needs joins its characters' lists.
  std::vector<LexiconWord> words;
};

// Throws ManifestError on a word that cannot be stored (length, weight, shape, characters, classes).
// Class values are stored in 7 bits (shifted left once) and 8 bits by turns, so the first, third,
// ... value of a word must be even; in a word of three or four characters the first value shares
// its lowest bit with the class string's number, and the second, fourth, ... must be even.
Bytes WriteChineseLexicon(const LexiconSource& source);

// The source of the demo lexicon: Unihan's Mandarin readings of every GB2312 hanzi and the word
// list (data/pinyin/words.tsv, with its optional columns).
LexiconSource ReadLexiconSource(const std::filesystem::path& unihan, const std::filesystem::path& wordList);

// Reads a reading list of the word list's syntax over the source, the way the pinyin dictionaries
// read theirs: a character's line makes its reading the main one, a word's line gives the word
// its readings (a word not yet listed is added with the default weight). Throws ManifestError on
// a fault.
void AddReadingList(LexiconSource& source, const std::filesystem::path& path);

// Gives words of the source their part-of-speech categories: lines "word<TAB>letters", the letters
// in order of preference, then optional fields, each "split" (the split mark of a verb word) or
// "<class letter>=<value>" (the word's class letters for the word patterns, in order). A character
// not yet listed as a word becomes one with its main reading; a longer word must be in the source
// already. Throws ManifestError on a fault.
void AddLexiconCategories(LexiconSource& source, const std::filesystem::path& path);

struct DictionaryWord {
  std::vector<GbChar> text;
  std::vector<std::uint16_t> readings;  // own reading per character (SyllableCode), 0 = none
  std::vector<std::uint8_t> sub_words;  // lengths 1-4 adding up to the word's length
  std::uint8_t category = 6;
};

Bytes WriteWordDictionary(const std::vector<DictionaryWord>& words);

// Lines "word<TAB>Reading<TAB>category letter", "|" marking the sub-words inside the word.
std::vector<DictionaryWord> ReadDictionaryWords(const std::filesystem::path& path);

// "Zhong1" in reading syntax as a SyllableCode (the neutral tone 0 is stored as 5).
std::uint16_t ReadingCode(const std::string& syllable);

}  // namespace karavel::speechres

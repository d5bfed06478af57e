#pragma once
// The character and word lexicon of the Chinese front end and the word dictionary of longer words
// and names, read through the module streams. Formats (numbers least significant byte first; a GB
// character stored as u16 is b1 | b2 << 8):
//
// Lexicon:
//   0   u32 category-table offset C
//   4   u32 class-table offset K
//   8   u32 slots, one per character: (b2 - 0xA1) * 72 + (b1 - 0xB0), GB2312 first (b2 up to
//       0xFE), then the Cantonese-only pseudo characters (b2 = 0xFF)
//   A slot with bit 31 set is a character with one reading and no longer words: its low u16 is the
//   reading and the slot is its own reading list; 0x80000000 is a character without a reading.
//   Any other slot is the offset of a character record:
//     u16 H: weight (bits 0-7), category-string number (8-11; 15 = extended), reading count N
//            (12-14), reading number of the one-character word (15)
//     [extended: u16 E (low byte + 15 = number, bits 7-14 the first category weight), followed by
//            (letters - 1) / 2 u16 weight words when the category string has more than 2 letters]
//     u16 W: class-string number (bits 0-7), G (8-13), count format F (14-15)
//     [class values: (letters + 1) / 2 u16 words when the class-string number is not 0]
//     [F = 1: u16 X; F = 2: u16 X, u16 Y]
//     N u16 readings (SyllableCode)
//     the two-, three- and four-character word lists; their counts are u16 words of the run
//   Word entry: head u16 (bit 15 set), the characters after the first, then
//     [extended category word and its weight words], the reading word (bit 13; for two-character
//     words the reading byte is the high byte), the class word (bit 12; for two-character words
//     it is the same word as the reading word) and the remaining class values.
//   Lists are sorted by their characters' bytes; every stored character has bit 15 set too, so
//   entries are found by walking from the list start.
//   Category table at C: u16 count, u16 offsets (from C), strings of up to 8 letters.
//   Class table at K: u16 offsets (from K) by class-string number, strings of up to 9 letters.
//
// Word dictionary: five u32 offsets T (syllable texts), B (blocks), S (first characters),
//   D (nodes of the first characters), E (data base); see chinese_word_dictionary.cpp.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/chinese_front_end.h"

namespace karavel::speech {

inline constexpr std::size_t kMaxWordChars = 4;
inline constexpr std::uint32_t kReadinglessSlot = 0x80000000;

// What the lexicon holds for a character and the words it starts; index L - 1 for length L.
struct LexiconMatch {
  std::uint32_t reference[kMaxWordChars];  // 0 = no word of that length
  std::uint8_t weight[kMaxWordChars];
  std::uint8_t shape[kMaxWordChars];
  std::uint32_t reading_list;              // offset of the character's readings
  std::uint16_t reading_count;
  std::uint8_t readings[kMaxWordChars][kMaxWordChars];  // per word length, per character
};

// Fills what the lexicon holds for the character at text (and the maxLength - 1 characters
// after it). Nothing is found outside GB2312's hanzi rows, without the module, or when the
// character's data are damaged.
void LookupLexicon(TtsContext* ctx, FrontEndContext* fe, const std::uint8_t* text, std::size_t maxLength,
                   LexiconMatch* out);

// The head of the entry for the characters (length - 1 of them, after the first) in the list at
// offset with `count` u16 words, or 0; *entry gets the entry's offset.
std::uint16_t FindWordInList(FrontEndContext* fe, const std::uint8_t* rest, std::size_t length,
                             std::uint32_t list, std::uint32_t count, std::uint32_t* entry);

// Category codes of category string `number` (at most 8); returns their number.
std::size_t ReadCategoryString(FrontEndContext* fe, std::size_t number, std::uint8_t* out);
// Letters of class string `number` (at most 9) into out when given; returns the length (at least 1).
std::size_t ReadClassString(FrontEndContext* fe, std::size_t number, std::uint8_t* out = nullptr);

bool IsSplitEntry(FrontEndContext* fe, std::uint32_t reference);

// The category candidates of a word's lexicon entry (at most 8): codes and weight bytes. A
// reference outside the one- to four-character range has the single candidate 6 with weight 0.
std::size_t ReadCategoryCandidates(TtsContext* ctx, FrontEndContext* fe, std::uint32_t reference,
                                   std::uint8_t* codes, std::uint8_t* weights);
// The class letters of a word's lexicon entry (at most 9) with their value bytes; 0 without.
std::size_t ReadWordClasses(TtsContext* ctx, FrontEndContext* fe, std::uint32_t reference, std::uint8_t* letters,
                            std::uint8_t* values);

// Writes the reading at list + 2 * (number & 0x7F) with the setter of the language mode.
std::uint8_t SetReadingFromLexicon(FrontEndContext* fe, std::uint32_t readingList, std::uint8_t readingNumber,
                                   PhoneId* initial, PhoneId* final, std::uint8_t* tone);

// The word dictionary: the longest word at text (at least 2 bytes), described by the Dict*
// accessors until the next search.
bool SearchWordDictionary(WordDictionary* wd, const std::uint8_t* text, std::size_t bytes);
std::size_t DictWordLength(const WordDictionary* wd);
std::uint8_t DictWordCategory(const WordDictionary* wd);
std::size_t DictSubWordCount(WordDictionary* wd);
std::size_t DictSubWordLength(WordDictionary* wd, std::size_t i);
// Pinyin and tone digit of character k's own reading, written to buffer (at least 16 bytes);
// 0 when the character has none.
std::size_t DictCharReading(WordDictionary* wd, std::size_t k, char* buffer);

}  // namespace karavel::speech

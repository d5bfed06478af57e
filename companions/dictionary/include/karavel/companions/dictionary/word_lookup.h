#pragma once
// The mini dictionary's lookup: a word typed in its dictionary form is found under its stem. Every
// headword that begins the input and is long enough is taken, the base-form ending of its
// conjugation type re-attached, and only the entries whose re-inflected form is the whole input
// are kept.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/jc_dictionary.h"
#include "karavel/engine/grammar/grammar_tables.h"

namespace karavel::companions {

// One translation found for the input.
struct LookupResult {
  char16_t input[42];
  char word[84];          // Shift-JIS: the headword with the ending re-attached
  char translation[42];   // GB2312
  char classCode[20];     // the record's class letter, terminated
  std::uint16_t group;
  std::uint16_t subgroup;
  std::uint8_t conjType;
  std::uint8_t conjForm;
  std::int32_t record;
  std::int32_t sequence;
  std::int32_t reserved;
  std::int32_t kind;
};

// Records one query collects, and the slot after them for the end mark.
inline constexpr std::size_t kStemQuerySlots = 340;
// Characters of input searched; a longer input is cut after a warning beep.
inline constexpr std::size_t kSearchTextLimit = 40;

// What the lookup reads: the dictionary and the grammar tables.
struct LookupTables {
  JcDictionary& dictionary;
  const PartOfSpeechTable& partsOfSpeech;
  const ConjugationTable& conjugations;
};

// The shortest headword (in Shift-JIS bytes) that can be the stem of `text`: n - 4 when the text
// is longer than 4 bytes and ends in くる, 来る, する, ずる or たる; n - 2 when it is longer than 2
// bytes and ends in る く ぐ す つ ぬ ぶ む う い or だ; otherwise n.
std::size_t MinimumStemLength(std::u16string_view text);

// Every record under a headword of at least `minLength` bytes that begins `text`, compound heads
// and their parts left out, into `out` (at most out.size() - 1 records and an end mark). 0, or the
// dictionary's negative read error; a dictionary that did not open gives kDictRecordOpenError.
int LookupStemPrefixes(JcDictionary& dictionary, std::u16string_view text, std::size_t minLength,
                       std::span<DictEntry> out);

// The results for `text`. With capacity 0 it only counts; with a positive capacity it also copies
// up to that many into `out`. 0 for an empty text, -1 for a negative capacity, a positive capacity
// without `out`, or a failed dictionary query ("SystemDic Read Error!" on standard output).
int LookupWord(const LookupTables& tables, std::u16string_view text, LookupResult* out, int capacity);

// A counting pass, then the results themselves.
std::vector<LookupResult> CollectResults(const LookupTables& tables, std::u16string_view text);

// Drops each result whose translation and class an earlier kept one already has; order stays.
std::vector<LookupResult> WithoutRepeats(const std::vector<LookupResult>& results);

// The Chinese part-of-speech name of a class letter, padded to ten columns.
std::u16string_view PartOfSpeechName(char letter);

}  // namespace karavel::companions

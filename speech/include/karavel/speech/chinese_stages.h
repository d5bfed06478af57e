#pragma once
// The analysis stages of the Chinese front end, in the order RunChineseFrontEnd and
// FlushPendingRun call them. A stage whose module is absent or damaged leaves the chunk as it is.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/chinese_front_end.h"

namespace karavel::speech {

// Splits the open Chinese run into words and gives every character its syllable.
void SegmentChineseRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
// Opens the word-pattern module; one whose items or pattern values do not lie inside it, or whose
// transitions lead back into their own path, stays closed.
void OpenWordPatterns(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources);
// Joins words of the run that starts at chunk syllable `first` that the word-pattern module
// knows as one unit (names, fixed groups).
void MatchWordPatterns(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, std::size_t first);
// Turns one piece (at most 15 bytes, from the run start) of an English run into syllables.
void ProcessEnglishRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
// Reads an English pronunciation given as phonetic symbols into an empty chunk.
void ReadPhoneticRun(FrontEndWork* work, const std::uint8_t* bytes, std::size_t count);
// Gives every word one part-of-speech category.
void TagPartsOfSpeech(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
// Chooses the readings of polyphonic characters; in name mode reads the first one as a surname.
void ApplyPolyphoneRules(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, bool nameMode);
// The reading of a surname character with a reading of its own (单 shan4), or 0. Word patterns give
// it to the surname of a name group, and name mode to the first character.
SyllableCode SurnameReading(const std::uint8_t* text);
// Opens the pattern-rule module; a module whose tables do not lie inside it stays closed.
void OpenPatternRules(TtsContext* ctx, FrontEndContext* fe, const ResourceSet* resources);
// Merges and groups words by the pattern rules and sets break levels 1 and 2.
void ApplyPatternRules(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
// Chooses the major breaks of the chunk.
void BreakProsodicPhrases(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);
// Adjusts tones by the sandhi rules of spoken Mandarin.
void ApplyToneSandhi(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work);

}  // namespace karavel::speech

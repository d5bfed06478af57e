#pragma once
// The English normaliser: in English wording the text controller hands it each step instead of the
// rule program. It recognises ordinals, dates and years, clock times and abbreviations at the
// current token and reads them as English words (type-4 segments, one word each); anything else
// goes on by its token kind, with digits and numbers spelled out in words.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/text_controller.h"

namespace karavel::speech {

// One step at the controller's current token; sets its consumed count (at least 1).
void NormalizeEnglish(TtsContext* context, TextControllerRecord& controller);

// Number readers: each calls `word` once per English word, in order.
using EnglishWordFn = void (*)(void* user, const char* word);
// "O" for 0, "one" ... "nine".
void SpellDigits(const std::uint8_t* digits, std::size_t n, EnglishWordFn word, void* user);
// Digits read by groups of three with the scale words; the last word an ordinal when asked for.
void NumberWords(const std::uint8_t* digits, std::size_t n, bool ordinal, EnglishWordFn word, void* user);
// A number with an optional decimal point ("0.5": nought point five).
void ReadCardinal(const std::uint8_t* text, std::size_t n, EnglishWordFn word, void* user);
void ReadOrdinalNumber(const std::uint8_t* digits, std::size_t n, EnglishWordFn word, void* user);

}  // namespace karavel::speech

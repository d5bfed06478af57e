#pragma once
// English words inside Chinese text: the English stage of the front end turns each piece of an
// English run into English phones (ids 81-127) and syllables of kind 2 with stress 1-3.
#include <cstddef>
#include <cstdint>

#include "karavel/speech/chinese_front_end.h"

namespace karavel::speech {

// The English phones by name.
enum EnglishPhone : PhoneId {
  kEnS = 81, kEnDh, kEnTh, kEnZ, kEnJh, kEnZh, kEnCh, kEnSh, kEnR, kEnF, kEnV, kEnB, kEnP, kEnD, kEnT, kEnG,
  kEnK, kEnHh, kEnDr, kEnTr, kEnM, kEnN, kEnL, kEnNg, kEnY, kEnW, kEnEl, kEnAa, kEnAh, kEnAw, kEnAy, kEnOo,
  kEnOy, kEnAo, kEnAe, kEnEh, kEnEy, kEnAr, kEnAx, kEnOw, kEnEr, kEnIh, kEnIr, kEnIy, kEnUh, kEnUr, kEnUw,
};

// Stress of an English syllable (its tone field).
inline constexpr std::uint8_t kUnstressed = 1;
inline constexpr std::uint8_t kPrimaryStress = 2;
inline constexpr std::uint8_t kSecondaryStress = 3;

// Longest English word the stage reads at once (a piece), and the syllables of one word.
inline constexpr std::size_t kMaxEnglishWordSyllables = 15;

// Cuts phones[0..count) into syllables: sizes[k] is the phone count of syllable k. Returns the
// number of syllables (at least 1 for a nonempty list, at most `capacity`).
std::size_t SplitEnglishSyllables(const PhoneId* phones, std::size_t count, std::uint8_t* sizes, std::size_t capacity);

// The letters' names (case-insensitive; other bytes give nothing); returns the phone count, at
// most `capacity` phones written.
std::size_t SpellLetters(const std::uint8_t* letters, std::size_t count, PhoneId* out, std::size_t capacity);
// Stress of spelled letters: the first syllable of the last letter's name 2, the first of every
// other letter's name 3, the rest 1. Returns the syllables written (at most `capacity`).
std::size_t SpellingStress(const std::uint8_t* letters, std::size_t count, std::uint8_t* stress, std::size_t capacity);

}  // namespace karavel::speech

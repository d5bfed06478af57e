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

// The letter-to-sound trees' output classes (up to two phones; none for a silent letter) and the
// stress tree's phone classes (a phone not listed has class kEnglishStressClassCount).
struct EnglishOutputClass {
  PhoneId phones[2];
  std::uint8_t count;
};
inline constexpr std::size_t kEnglishOutputClassCount = 58;
inline constexpr std::size_t kEnglishStressClassCount = 44;
extern const EnglishOutputClass kEnglishOutputClasses[kEnglishOutputClassCount];
extern const PhoneId kEnglishStressClasses[kEnglishStressClassCount];

// Size in bytes of a question node q of a letter tree or the stress tree.
std::size_t EnglishTreeNodeSize(bool stress_tree, unsigned q);
// The bit of a node of `size` bytes that answers feature value v, or -1 when the node cannot
// test v (the walk then jumps).
int EnglishTreeBit(unsigned v, std::size_t size);

// Phones of the letters by the letter-to-sound trees (0 without the module, for more than 64
// letters, or on a damaged tree); at most `capacity` written.
std::size_t EnglishLetterToSound(ResStream* module, const std::uint8_t* letters, std::size_t count, PhoneId* out,
                                 std::size_t capacity);
// Stress of the syllables (sizes[k] phones each) by the stress tree: 2 for the chosen one, 1 for
// the others; nothing for more than 32 syllables or without a sound tree.
void EnglishLtsStress(ResStream* module, const PhoneId* phones, const std::uint8_t* sizes, std::size_t syllables,
                      std::uint8_t* stress);

}  // namespace karavel::speech

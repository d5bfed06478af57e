#pragma once
// Readings as the word dictionary stores them ("Zhong1Guo2", "Lv4", "Xing2/Hang2") turned into
// pinyin syllables with tone-marked vowels, in QX code (a tone-marked vowel is one byte).
#include <string>
#include <string_view>

namespace karavel::pinyin {

// QX single bytes of the tone-marked letters (GB2312 A8A1-A8B9 in order, from 0xA6) and of ü.
inline constexpr unsigned char kQxFirstToneLetter = 0xA6;
inline constexpr unsigned char kQxUUmlaut = 0xBE;

// One syllable ("Zhong1", "lv4", "Ma0") in place: lowercase first letter, tone digit removed and
// the vowel that carries the tone replaced by its marked form; the r of an erhua syllable
// ("Dian3r") follows the marked syllable. A leading blank empties it.
void ApplyToneMarks(std::string& syllable);

// A whole reading: syllables split before blanks, "/" and capital letters, each tone-marked,
// joined by one blank ("/" stays between alternatives).
std::string FormatReading(std::string_view reading);

}  // namespace karavel::pinyin

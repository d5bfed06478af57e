#pragma once
// How the acoustic back end reads a finished utterance: the utterance, a repeat flag the back end
// owns, and the operations over phones, syllables and break levels. Every index is checked: a
// phone or syllable outside the utterance reads as none (phone 0, syllable 255, tone 0, break 10).
#include <cstddef>
#include <cstdint>

#include "karavel/speech/chinese_front_end.h"

namespace karavel::speech {

// Break level of an utterance boundary.
inline constexpr std::uint8_t kUtteranceBreak = 10;

struct UtteranceAccessor {
  ChineseSentence* utt = nullptr;
  std::int32_t repeat = 0;

  bool RepeatPhone(std::size_t) const { return false; }
  std::size_t FirstPhone() const { return 1; }
  std::size_t LastPhone() const { return utt->phone_count >= 2 ? utt->phone_count - 2u : 0; }
  bool IsSingleSyllable() const { return utt->syllable_count == 1; }
  std::uint8_t SyllableOfPhone(std::size_t p) const { return p < utt->phone_count ? utt->phone_syllables[p] : kNoSyllable; }
  // Entry 0 holds the language mode while the back end runs.
  std::uint8_t SyllableKind(std::size_t s) const { return s < kMaxSyllables ? utt->syllables[s].kind : 0; }
  PhoneId PhoneAt(std::ptrdiff_t p) const { return p >= 0 && p < utt->phone_count ? utt->phones[p] : kNoPhone; }
  std::uint8_t ToneOf(std::ptrdiff_t s) const { return InUtterance(s) ? utt->syllables[s].tone : 0; }
  std::uint8_t CategoryOf(std::ptrdiff_t s) const { return InUtterance(s) ? utt->syllables[s].category : 0; }
  std::uint8_t BreakOf(std::ptrdiff_t s) const { return InUtterance(s) ? utt->syllables[s].break_level : kUtteranceBreak; }
  // First syllable of the unit of this level that holds s, and its last syllable.
  std::size_t PrevBoundary(std::size_t s, std::uint8_t level) const;
  std::size_t NextBoundary(std::size_t s, std::uint8_t level) const;
  // Frames the phones first..last as an utterance of their own; RestoreRun undoes it.
  void IsolateRun(std::size_t first, std::size_t last);
  void RestoreRun(std::size_t first, std::size_t last);
  const std::uint8_t* SyllableText(std::size_t s) const;
  // The reading of syllable s ("ma3"), or of count English syllables ("((hh ax)0) ((l ow)1)");
  // returns the bytes written (no terminator), never more than capacity.
  std::size_t TranscribeSyllables(std::size_t s, std::size_t count, char* buffer, std::size_t capacity) const;

  bool InUtterance(std::ptrdiff_t s) const { return s >= 0 && s < utt->syllable_count && s < std::ptrdiff_t{kMaxSyllables}; }
  // Phone positions of syllable s: [first, end).
  std::size_t SyllableEnd(std::size_t s) const;
};

}  // namespace karavel::speech

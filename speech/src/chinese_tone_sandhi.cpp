// Tone sandhi of spoken Mandarin: runs of third tones inside a unit, the readings of 一 and 不,
// and the neutral tone of sentence-final particles. Readings marked fixed never change.
#include <cstring>

#include "karavel/speech/chinese_lexicon.h"
#include "karavel/speech/chinese_numbers.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speech/gb_literals.h"

namespace karavel::speech {
namespace {

constexpr std::uint8_t kFirstTone = 5;
constexpr std::uint8_t kSecondTone = 6;
constexpr std::uint8_t kFourthTone = 8;
constexpr std::uint8_t kNeutralTone = 9;
constexpr std::uint8_t kVariantOffset = 5;  // tone digits 6-9 are variants of 1-4

bool IsThird(std::uint8_t tone) { return tone == 7 || tone == 12; }
std::uint8_t BaseTone(std::uint8_t tone) { return tone > kNeutralTone ? tone - kVariantOffset : tone; }

bool Is(const std::uint8_t* c, const GbText& character) { return c && std::memcmp(c, character.bytes, 2) == 0; }
bool IsAnyOf(const std::uint8_t* c, const GbText& characters) {
  if (!c) return false;
  for (std::size_t i = 0; i + 1 < characters.size; i += 2) {
    if (std::memcmp(c, characters.bytes + i, 2) == 0) return true;
  }
  return false;
}
bool IsDigitChar(const std::uint8_t* c) { return c && IsDigitName(c); }
bool IsNumberWord(const std::uint8_t* c) { return c && (IsDigitName(c) || IsNumberUnit(c)); }

class Sandhi {
 public:
  Sandhi(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) : ctx_(ctx), fe_(fe), work_(work), n_(work->syllable_count) {}

  void Run() {
    if (n_ == 1) {
      SyllableEntry& only = Syllable(0);
      if (only.kind == kChineseSyllable && !Fixed(0) && only.tone > kNeutralTone) only.tone -= kVariantOffset;
    } else if (Chinese(n_ - 1) && !Fixed(n_ - 1) && IsAnyOf(Char(n_ - 1), gb::kFinalParticles)) {
      Syllable(n_ - 1).tone = kNeutralTone;
    }
    for (std::size_t i = 0; i < n_;) {
      const std::size_t length = UnitLength(i);
      if (Chinese(i)) {
        ThirdTones(i, length);
        YiAndBu(i, length);
      }
      i += length;
    }
  }

 private:
  SyllableEntry& Syllable(std::size_t i) { return work_->syllables[i]; }
  std::uint8_t Tone(std::size_t i) { return Syllable(i).tone; }
  bool Fixed(std::size_t i) const { return work_->flags[i] & kFixedReadingFlag; }
  bool Chinese(std::size_t i) { return Syllable(i).kind == kChineseSyllable; }
  // The syllable's character, or null outside the chunk or for a syllable of other text.
  const std::uint8_t* Char(std::size_t i) {
    if (i >= n_ || !Chinese(i)) return nullptr;
    return work_->chunk_text + Syllable(i).text_offset;
  }
  void SetTone(std::size_t i, std::uint8_t tone) {
    if (!Fixed(i)) Syllable(i).tone = tone;
  }
  void Lower(std::size_t i) {
    if (!Fixed(i) && IsThird(Tone(i))) Syllable(i).tone -= 1;
  }

  std::size_t UnitLength(std::size_t i) const {
    const int shape = work_->word_shape[i];
    std::size_t length = shape > 0 ? static_cast<std::size_t>(shape & 0x0F) : 1;
    if (length == 0) length = 1;
    return length < n_ - i ? length : n_ - i;
  }

  bool FormsTwoCharWord(std::size_t i) {
    LexiconMatch match;
    LookupLexicon(ctx_, fe_, Char(i), 2, &match);
    return match.reference[1] != 0;
  }

  void ThirdTones(std::size_t s, std::size_t length) {
    if (length == 3 && IsThird(Tone(s)) && IsThird(Tone(s + 1)) && IsThird(Tone(s + 2))) {
      SetTone(s + 1, kSecondTone);
      if (static_cast<std::uint8_t>(work_->word_shape[s]) != 0x13 && !Fixed(s) && !FormsTwoCharWord(s + 1)) {
        SetTone(s, kSecondTone);
      }
    } else if (length == 4 && IsThird(Tone(s + 1)) && IsThird(Tone(s + 2)) && IsThird(Tone(s + 3))) {
      Lower(s);
      Lower(s + 2);
    } else if (length >= 2) {
      bool nextWasThird = IsThird(Tone(s + length - 1));
      for (std::size_t j = s + length - 1; j-- > s;) {
        const bool wasThird = IsThird(Tone(j));
        if (wasThird && nextWasThird) Lower(j);
        nextWasThird = wasThird;
      }
    }
  }

  void YiAndBu(std::size_t s, std::size_t length) {
    const std::size_t end = length == 1 ? (s + 1 < n_ ? s + 1 : s) : s + length - 1;
    for (std::size_t i = s; i < end; ++i) {
      if (Fixed(i) || !Chinese(i)) continue;
      const std::uint8_t* c = Char(i);
      const std::uint8_t nextTone = i + 1 < n_ ? BaseTone(Tone(i + 1)) : 0;
      if (Is(c, gb::kCharBu)) {
        if (nextTone == kFourthTone) SetTone(i, kSecondTone);
      } else if (Is(c, gb::kCharYi)) {
        SetTone(i, YiTone(i, s, nextTone));
      }
    }
  }

  std::uint8_t YiTone(std::size_t i, std::size_t unitStart, std::uint8_t nextTone) {
    const std::uint8_t* next = Char(i + 1);
    const std::uint8_t* previous = i > 0 ? Char(i - 1) : nullptr;
    if (nextTone == kNeutralTone) return kFirstTone;
    if (Is(next, gb::kCharYue) || Is(next, gb::kCharZhi) || Is(next, gb::kCharHao)) return kFirstTone;
    if (Is(next, gb::kCharRi)) return n_ == 2 && i == 0 ? kSecondTone : kFirstTone;
    const bool afterDi = Is(previous, gb::kCharDi) && i > unitStart && !(next && IsNumberUnit(next));
    const bool afterNumber = IsNumberWord(previous) && (Is(next, gb::kNumberPoint) ||
        !(Is(previous, gb::kCharLing) || Is(previous, gb::kCharWan) || Is(previous, gb::kCharYiHundredMillion)));
    if (afterDi || afterNumber) return kFirstTone;
    if (Is(next, gb::kNumberPoint)) return IsDigitChar(Char(i + 2)) ? kFirstTone : kFourthTone;
    if (nextTone == kFourthTone) return kSecondTone;
    if (IsNumberWord(next)) return Is(next, gb::kCharBai) || Is(next, gb::kCharQian) ? kFourthTone : kFirstTone;
    if (IsNumberWord(previous)) return kFirstTone;
    return kFourthTone;
  }

  TtsContext* ctx_;
  FrontEndContext* fe_;
  FrontEndWork* work_;
  std::size_t n_;
};

}  // namespace

void ApplyToneSandhi(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  if (fe->language_mode == kCantoneseMode || work->syllable_count == 0) return;
  Sandhi(ctx, fe, work).Run();
}

}  // namespace karavel::speech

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
      if (Chinese(i)) ThirdTones(i, length);
      i += length;
    }
    YiAndBu();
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

  // The tone a neutral syllable has when it is stressed: the first reading of its character that
  // is not neutral (个 ge4 in 一个 yí ge); neutral when it has none.
  std::uint8_t UnderlyingTone(std::size_t i) {
    const std::uint8_t* c = Char(i);
    if (!c) return kNeutralTone;
    LexiconMatch match;
    LookupLexicon(ctx_, fe_, c, 1, &match);
    if (match.reference[0] == 0) return kNeutralTone;
    for (std::uint8_t r = 0; r < match.reading_count && r < 8; ++r) {
      PhoneId initial = kNoPhone, final = kNoPhone;
      std::uint8_t tone = 0;
      SetReadingFromLexicon(fe_, match.reading_list, r, &initial, &final, &tone);
      if (tone != 0 && BaseTone(tone) != kNeutralTone) return BaseTone(tone);
    }
    return kNeutralTone;
  }

  // True when syllable i is the last of a word of two or more characters that the lexicon gave
  // (统一, 万一): such a 一 keeps its own tone. Words joined later into prosodic units do not count,
  // so 我一把 still reads yì bǎ.
  bool EndsLexicalWord(std::size_t i) const {
    std::size_t start = i;
    while (start > 0 && work_->word_length[start] < 0 && i - start < 4) --start;
    const int length = work_->word_length[start];
    return length >= 2 && start + static_cast<std::size_t>(length) - 1 == i && !(work_->flags[start] & kMergedWordFlag);
  }

  void YiAndBu() {
    for (std::size_t i = 0; i + 1 < n_; ++i) {
      if (Fixed(i) || !Chinese(i) || EndsLexicalWord(i)) continue;
      const std::uint8_t* c = Char(i);
      if (!Is(c, gb::kCharBu) && !Is(c, gb::kCharYi)) continue;
      std::uint8_t nextTone = i + 1 < n_ ? BaseTone(Tone(i + 1)) : 0;
      // Inside one word a neutral syllable counts with its own tone (一个 yí ge); after the word, a
      // neutral particle leaves 一 its first tone (统一的 tǒngyī de).
      if (nextTone == kNeutralTone && work_->word_length[i + 1] < 0) nextTone = UnderlyingTone(i + 1);
      if (Is(c, gb::kCharBu)) {
        if (nextTone == kFourthTone) SetTone(i, kSecondTone);
      } else if (Is(c, gb::kCharYi)) {
        SetTone(i, YiTone(i, nextTone));
      }
    }
  }

  std::uint8_t YiTone(std::size_t i, std::uint8_t nextTone) {
    const std::uint8_t* next = Char(i + 1);
    const std::uint8_t* previous = i > 0 ? Char(i - 1) : nullptr;
    if (nextTone == kNeutralTone) return kFirstTone;
    if (Is(next, gb::kCharYue) || Is(next, gb::kCharZhi) || Is(next, gb::kCharHao)) return kFirstTone;
    if (Is(next, gb::kCharRi)) return n_ == 2 && i == 0 ? kSecondTone : kFirstTone;
    // An ordinal keeps yī whether or not 第 and the number were taken as one word (第一天 dì yī).
    const bool afterDi = Is(previous, gb::kCharDi) && !(next && IsNumberUnit(next));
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

/*
 * Answers questions about the syllables and phones of one utterance, and edits it in place for a
 * short while. Boundary searches rely on each syllable's break level describing the break in front
 * of it. IsolateRun cuts a run of phones off from its surroundings and RestoreRun undoes that. The
 * two share a single save slot in the syllable table, so they must be paired with the same bounds
 * and cannot be nested. TranscribeSyllables turns stored phones and tones back into readable text.
 */
#include "karavel/speech/utterance_accessor.h"

#include <algorithm>
#include <cstring>

namespace karavel::speech {
namespace {

// The bytes IsolateRun saves, kept in the last syllable entry (which FinishUtterance leaves free).
struct SavedRun {
  std::uint8_t before_phone, after_phone;
  // In order: the two syllables before the run, then the two after it. RestoreRun relies on the
  // same order.
  std::uint8_t tones[4];
  // The break in front of the run's first syllable and the one in front of the syllable after the
  // run.
  std::uint8_t breaks[2];
};
// The struct is copied bytewise over one syllable entry, so another size would spill out of the
// slot or leave it partly stale.
static_assert(sizeof(SavedRun) == sizeof(SyllableEntry));

// Appends text when it fits whole.
struct BoundedText {
  char* out;
  std::size_t capacity;
  std::size_t length = 0;
  // Writes nothing and returns false when the text does not fit. No terminating zero is added.
  bool Put(const char* text, std::size_t n) {
    if (length + n > capacity) return false;
    std::memcpy(out + length, text, n);
    length += n;
    return true;
  }
};

}  // namespace

// With break levels 4 1 1 3 1 and level 3, syllable 2 goes back to 0 and syllable 4 to 3. Syllable
// 0 is a boundary whatever its level.
std::size_t UtteranceAccessor::PrevBoundary(std::size_t s, std::uint8_t level) const {
  while (s > 0 && BreakOf(static_cast<std::ptrdiff_t>(s)) < level) --s;
  return s;
}

// Returns the last syllable before the next boundary, not the boundary itself. With levels 4 1 1 3
// 1 and level 3, syllable 0 leads to 2.
std::size_t UtteranceAccessor::NextBoundary(std::size_t s, std::uint8_t level) const {
  while (s + 1 < utt->syllable_count && BreakOf(static_cast<std::ptrdiff_t>(s + 1)) < level) ++s;
  return s;
}

// The end is exclusive: the next syllable's first phone, held within the phone count. The last
// syllable runs to the end of the phones.
std::size_t UtteranceAccessor::SyllableEnd(std::size_t s) const {
  if (s + 1 < utt->syllable_count && s + 1 < kMaxSyllables) return std::min<std::size_t>(utt->syllables[s + 1].first_phone, utt->phone_count);
  return utt->phone_count;
}

// Both bounds are inclusive, and a phone is needed on each side. Otherwise nothing is saved or
// changed, and RestoreRun makes the same test so that it leaves the utterance alone too.
void UtteranceAccessor::IsolateRun(std::size_t first, std::size_t last) {
  if (first == 0 || last + 1 >= utt->phone_count || first > last) return;
  const std::ptrdiff_t a = SyllableOfPhone(first), b = SyllableOfPhone(last);
  SavedRun saved{utt->phones[first - 1], utt->phones[last + 1], {ToneOf(a - 2), ToneOf(a - 1), ToneOf(b + 1), ToneOf(b + 2)},
                 {BreakOf(a), BreakOf(b + 1)}};
  // The old values must be stored before the writes below replace them.
  std::memcpy(static_cast<void*>(&utt->syllables[kMaxSyllables - 1]), &saved, sizeof saved);
  utt->phones[first - 1] = kBoundaryPhone;
  utt->phones[last + 1] = kBoundaryPhone;
  for (std::ptrdiff_t i : {a - 2, a - 1, b + 1, b + 2}) {
    if (InUtterance(i)) utt->syllables[i].tone = 0;
  }
  for (std::ptrdiff_t i : {a, b + 1}) {
    if (InUtterance(i)) utt->syllables[i].break_level = kUtteranceBreak;
  }
}

void UtteranceAccessor::RestoreRun(std::size_t first, std::size_t last) {
  if (first == 0 || last + 1 >= utt->phone_count || first > last) return;
  SavedRun saved;
  std::memcpy(&saved, static_cast<const void*>(&utt->syllables[kMaxSyllables - 1]), sizeof saved);
  // The syllables are found again from the phone bounds, so the bounds must be those given to
  // IsolateRun.
  const std::ptrdiff_t a = SyllableOfPhone(first), b = SyllableOfPhone(last);
  utt->phones[first - 1] = saved.before_phone;
  utt->phones[last + 1] = saved.after_phone;
  const std::ptrdiff_t tone_at[4] = {a - 2, a - 1, b + 1, b + 2};
  for (int i = 0; i < 4; ++i) {
    if (InUtterance(tone_at[i])) utt->syllables[tone_at[i]].tone = saved.tones[i];
  }
  if (InUtterance(a)) utt->syllables[a].break_level = saved.breaks[0];
  if (InUtterance(b + 1)) utt->syllables[b + 1].break_level = saved.breaks[1];
}

// Returns a pointer into the utterance's own text. An index beyond the table gives the start of
// the text.
const std::uint8_t* UtteranceAccessor::SyllableText(std::size_t s) const {
  const std::size_t offset = s < kMaxSyllables ? utt->syllables[s].text_offset : 0;
  return utt->text + std::min(offset, kMaxUtteranceText);
}

// Returns the number of characters written, without a terminating zero, or 0 when nothing could be
// written. A Chinese syllable is written alone, whatever count says; count matters for English
// only.
std::size_t UtteranceAccessor::TranscribeSyllables(std::size_t s, std::size_t count, char* buffer,
                                                   std::size_t capacity) const {
  if (!InUtterance(static_cast<std::ptrdiff_t>(s))) return 0;
  const bool cantonese = utt->syllables[0].kind == kCantoneseMode;
  if (utt->syllables[s].kind == kChineseSyllable) {
    if (capacity < 7) return 0;
    const std::size_t first = utt->syllables[s].first_phone;
    std::size_t end = SyllableEnd(s);
    // One closing pause phone does not belong to the syllable's name. What remains must be a
    // final, or an initial and a final.
    if (end > first && utt->phones[end - 1] >= kPausePhone) --end;
    if (end <= first || end - first > 2) return 0;
    const PhoneId initial = end - first == 2 ? utt->phones[first] : kNoPhone;
    const PhoneId final = utt->phones[end - 1];
    char name[8];
    std::size_t n = 0;
    if (cantonese) {
      n = CantoneseSyllableName(FindCantoneseSyllable(initial, final), name);
    } else {
      n = MandarinSyllableName(FindMandarinSyllable(initial, final), name);
    }
    if (n == 0 || n + 1 > capacity) return 0;
    const std::uint8_t base = cantonese ? kCantoneseToneBase : kMandarinToneBase;
    const std::uint8_t tone = utt->syllables[s].tone;
    std::memcpy(buffer, name, n);
    // Stored tones are offset by the language's base, so base + 3 prints as '3'. A tone at or
    // below the base prints as '0'.
    buffer[n] = static_cast<char>('0' + (tone > base ? (tone - base) % 10 : 0));
    return n + 1;
  }
  if (utt->syllables[s].kind != kEnglishSyllable) return 0;
  BoundedText out{buffer, capacity};
  for (std::size_t i = s; i < s + count && InUtterance(static_cast<std::ptrdiff_t>(i)); ++i) {
    if (capacity - out.length < 3) break;
    char piece[256];
    // Each syllable is built apart and appended whole, so a full buffer never ends in half a
    // syllable. Two syllables come out in the shape ((X Y)1) ((Z)0).
    BoundedText syllable{piece, sizeof piece};
    if (i > s) syllable.Put(" ", 1);
    syllable.Put("((", 2);
    bool first_name = true;
    for (std::size_t p = utt->syllables[i].first_phone; p < SyllableEnd(i); ++p) {
      if (utt->phones[p] >= kPausePhone) continue;
      const std::string_view name = PhoneName(utt->phones[p]);
      // Keeps room for a separator and the closing characters, so an overlong syllable loses
      // phones but stays well formed.
      if (syllable.length + name.size() + 1 + 4 > sizeof piece) break;
      if (!first_name) syllable.Put(" ", 1);
      syllable.Put(name.data(), name.size());
      first_name = false;
    }
    const std::uint8_t stress = utt->syllables[i].tone;
    // Stress is marked only when more than one syllable is asked for: tone 2 gives '1', tone 3
    // gives '2' and the rest '0'.
    const char digit = count <= 1 ? '0' : stress == 2 ? '1' : stress == 3 ? '2' : '0';
    const char close[3] = {')', digit, ')'};
    syllable.Put(close, 3);
    if (!out.Put(piece, syllable.length)) break;
  }
  return out.length;
}

}  // namespace karavel::speech

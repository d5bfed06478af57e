// Word segmentation of a Chinese run: the cheapest split into lexicon words (and, in Mandarin,
// word-dictionary words) decided from the run's end backwards, then readings word by word.
#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_lexicon.h"
#include "karavel/speech/chinese_numbers.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speech/gb_literals.h"

namespace karavel::speech {
namespace {

// A flat charge favours fewer, longer words: a two-character word of weight 0 costs 110, while two
// single characters cost at least 2 * (110 + 32) = 284.
constexpr std::uint32_t kWordCost = 110;        // every word
constexpr std::uint32_t kSingleCharCost = 32;   // more for a one-character lexicon word
constexpr std::uint8_t kPrivateCodeFirst = 0x81;
constexpr std::uint8_t kFirstHanziRow = 0xB0;
constexpr std::uint8_t kPseudoCell = 0xFF;
constexpr std::uint8_t kBox[2] = {0xA1, 0xF5};  // □

// Per position of the run: the character's reading list, the best cost of the rest of the run
// from there, and the chosen word's reading numbers.
struct SegmentTemp {
  std::uint32_t reading_list[256];
  // Read up to the index just past the run's last character; that entry stays 0, the cost of an
  // empty rest.
  std::uint32_t best[256];
  // The row is the word's first position, the column the character inside the word.
  std::uint8_t readings[256][kMaxWordChars];
};

struct TaiwanReading {
  std::string_view pinyin;
  std::uint8_t digit;
};
// In the order of gb::kTaiwanCharacters.
constexpr TaiwanReading kTaiwanReadings[] = {
    {"qi", 4},  {"hua", 4}, {"zun", 4}, {"bei", 1}, {"ti", 2},    {"ping", 2}, {"gang", 1},
    {"qian", 1}, {"fan", 2}, {"gan", 1}, {"xi", 2},  {"xi", 2},    {"bo", 2},   {"xi", 4},
    {"zhe", 5}, {"jiu", 4}, {"zhu", 2}, {"sui", 1}, {"qiong", 2}, {"yi", 2},   {"xi", 2},
};

struct Run {
  std::uint8_t* text;   // first character of the run
  std::size_t n;        // characters
  std::size_t s0;       // chunk syllable of the first character
};

std::uint8_t* CharOf(const Run& run, std::size_t pos) { return run.text + 2 * pos; }

// Goes through first_phone, so it gives the right slot only after LayOutSyllables has set that
// field.
PhoneId* InitialOf(FrontEndWork* work, std::size_t syllable) { return &work->phones[work->syllables[syllable].first_phone]; }
PhoneId* FinalOf(FrontEndWork* work, std::size_t syllable) { return InitialOf(work, syllable) + 1; }

// Follows the current language mode, unlike SetMandarinSyllable, which is used below for readings
// spelled in pinyin.
void SetCode(FrontEndContext* fe, FrontEndWork* work, std::size_t syllable, SyllableCode code) {
  SetSyllableOfMode(fe, code, InitialOf(work, syllable), FinalOf(work, syllable), &work->syllables[syllable].tone);
}

bool IsFixed(const FrontEndWork* work, std::size_t syllable) { return work->flags[syllable] & kFixedReadingFlag; }

// A unit between digits inside a spelled number (三十五万) stays a word of its own.
bool IsUnitInsideNumber(const Run& run, std::size_t pos, std::size_t m) {
  // Both tests guard the reads below: position 0 has no character before it, and the check of c +
  // 4 needs three characters left. In 三十五万, 十 at position 1 has 三 before it and 五万 after it, so it
  // qualifies.
  if (pos == 0 || m <= 2) return false;
  const std::uint8_t* c = CharOf(run, pos);
  return IsNumberUnit(c) && IsDigitName(c + 2) && (IsDigitName(c - 2) || IsNumberUnit(c - 2)) && IsNumberUnit(c + 4);
}

// Claims one syllable and two phones for each character, then moves the chunk's counts past them.
// The counts must change after the loop, which uses the old phone count as its base.
void LayOutSyllables(FrontEndWork* work, const Run& run, std::size_t start) {
  for (std::size_t k = 0; k < run.n; ++k) {
    SyllableEntry& e = work->syllables[run.s0 + k];
    // A reading given while the run was open (a tag or a kana) is already in place: it stays.
    const bool given = IsFixed(work, run.s0 + k);
    // Saved first because the entry is cleared next. A given reading's phones need no saving,
    // since they are wiped only for the other characters.
    const std::uint8_t tone = e.tone;
    e = SyllableEntry{};
    e.first_phone = static_cast<std::uint16_t>(work->phone_count + 2 * k);
    e.text_offset = static_cast<std::uint8_t>(start + 2 * k);
    e.kind = kChineseSyllable;
    if (given) {
      e.tone = tone;
    } else {
      work->phones[e.first_phone] = work->phones[e.first_phone + 1] = kNoPhone;
    }
    work->phone_syllables[e.first_phone] = work->phone_syllables[e.first_phone + 1] = static_cast<std::uint8_t>(run.s0 + k);
  }
  // An entry just after the last character carries the end offset of the text, so one more place
  // than the run's length is written.
  work->syllables[run.s0 + run.n] = SyllableEntry{};
  work->syllables[run.s0 + run.n].text_offset = static_cast<std::uint8_t>(start + 2 * run.n);
  work->phone_count = static_cast<std::uint16_t>(work->phone_count + 2 * run.n);
  work->syllable_count = static_cast<std::uint8_t>(work->syllable_count + run.n);
}

// An entry of 0 tells PlaceLexiconWord that there is no lexicon reading, and the character becomes
// silent unless its reading is already fixed.
void OneCharWordWithoutReference(FrontEndWork* work, std::size_t syllable) {
  work->word_shape[syllable] = 1;
  work->word_weight[syllable] = 0;
  work->word_entry[syllable] = 0;
}

// Decides the word at pos (the rest of the run being decided already).
void ChooseWordAt(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, const Run& run, SegmentTemp* t,
                  std::size_t pos) {
  const std::size_t syl = run.s0 + pos;
  std::uint8_t* c = CharOf(run, pos);
  // No word may reach past the end of the run.
  std::size_t m = std::min<std::size_t>(kMaxWordChars, run.n - pos);
  if (IsUnitInsideNumber(run, pos, m)) m = 1;
  OneCharWordWithoutReference(work, syl);
  t->reading_list[pos] = 0;
  if (c[0] >= kPrivateCodeFirst && c[1] < 0x80) {
    // A syllable the input gave as a private code: it keeps that reading and shows as □.
    work->syllables[syl].category = kOutsideCategory;
    t->best[pos] = t->best[pos + 1] + kWordCost;
    if (!IsFixed(work, syl)) {
      // Bytes 83 05 give (0x83 - 0x81) * 128 + 5 = 261. The code must be read before the box
      // overwrites those two bytes.
      SetCode(fe, work, syl, static_cast<SyllableCode>((c[0] - kPrivateCodeFirst) * 128 + c[1]));
      work->flags[syl] |= kFixedReadingFlag;
      c[0] = kBox[0];
      c[1] = kBox[1];
    }
    return;
  }
  // Symbols and kana stand alone as one-character words and are not looked up; a kana still speaks
  // through its fixed reading.
  if (c[0] < kFirstHanziRow) {
    work->syllables[syl].category = kOutsideCategory;
    t->best[pos] = t->best[pos + 1] + kWordCost;
    return;
  }
  LexiconMatch match;
  // One lookup covers the lengths 1 to m, stored at length - 1; a reference of 0 means that there
  // is no word of that length.
  LookupLexicon(ctx, fe, c, m, &match);
  t->reading_list[pos] = match.reading_list;
  std::uint32_t bestCost = 0xFFFFFFFF;
  std::size_t bestLength = 0;
  for (std::size_t length = m; length >= 1; --length) {
    if (!match.reference[length - 1]) continue;
    // The rest of the run is final at this point, because positions are decided from the end. A
    // two-character word of weight 20 costs 130 on top of what follows it.
    const std::uint32_t cost = t->best[pos + length] + match.weight[length - 1] + kWordCost +
                               (length == 1 ? kSingleCharCost : 0);
    if (cost < bestCost) {  // from the longest down: equal costs keep the longer word
      bestCost = cost;
      bestLength = length;
    }
  }
  WordDictionary* wd = &fe->word_dictionary;
  // A dictionary word carries no weight, but it must have at least two characters and be strictly
  // cheaper than the best lexicon word, so a tie goes to the lexicon.
  if (fe->language_mode == kMandarinMode && SearchWordDictionary(wd, c, 2 * (run.n - pos))) {
    const std::size_t d = DictWordLength(wd);
    const std::uint32_t cost = t->best[pos + d] + kWordCost;
    if (d >= 2 && d <= run.n - pos && (bestLength == 0 || cost < bestCost)) {
      work->word_length[syl] = static_cast<std::int8_t>(d);
      work->syllables[syl].category = DictWordCategory(wd);
      // This flag is what SegmentChineseRun later tests to choose between the two ways of placing
      // a word.
      work->flags[syl] |= kDictionaryWordFlag;
      t->best[pos] = cost;
      return;
    }
  }
  // Nothing matched: the character stays the one-character word without reference set up at the
  // start, so that the split can go on.
  if (bestLength == 0) {
    t->best[pos] = t->best[pos + 1] + kWordCost;
    return;
  }
  work->word_shape[syl] = static_cast<std::int8_t>(match.shape[bestLength - 1]);
  work->word_weight[syl] = match.weight[bestLength - 1];
  work->word_entry[syl] = match.reference[bestLength - 1];
  // Copied because the match is a local, while the readings are needed in the placing pass.
  std::memcpy(t->readings[pos], match.readings[bestLength - 1], kMaxWordChars);
  t->best[pos] = bestCost;
}

// Inner syllables hold their distance back to the word's start as a negative number: a
// four-character word reads 4, -1, -2, -3. A dictionary flag left there by the deciding pass is
// removed, as it would look like the start of a sub-word.
void MarkInnerSyllables(FrontEndWork* work, std::size_t start, std::size_t length) {
  for (std::size_t k = 1; k < length; ++k) {
    work->word_length[start + k] = static_cast<std::int8_t>(-static_cast<int>(k));
    work->word_shape[start + k] = static_cast<std::int8_t>(-static_cast<int>(k));
    work->word_weight[start + k] = 0;
    work->word_entry[start + k] = 0;
    work->flags[start + k] &= static_cast<std::uint8_t>(~kDictionaryWordFlag);
  }
}

// The reading of a dictionary word's character: its own reading when the dictionary gives one,
// else the character's first lexicon reading.
void SetDictionaryCharReading(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, const Run& run,
                              std::size_t pos, std::size_t k) {
  const std::size_t syl = run.s0 + pos + k;
  char reading[16];
  // The reading is a name with a tone digit at its end, so "hao3" is split into "hao" and 3. If
  // either part is unusable, the lexicon is asked instead.
  const std::size_t n = DictCharReading(&fe->word_dictionary, k, reading);
  const std::uint16_t index = n >= 2 ? FindMandarinSyllableByName(reading, n - 1) : kNoSyllableIndex;
  const int digit = n >= 2 ? reading[n - 1] - '0' : -1;
  if (index != kNoSyllableIndex && digit >= 0 && digit <= 9) {
    SetMandarinSyllable(MakeSyllableCode(index, static_cast<std::uint8_t>(digit)), InitialOf(work, syl),
                        FinalOf(work, syl), &work->syllables[syl].tone);
  } else {
    LexiconMatch match;
    LookupLexicon(ctx, fe, CharOf(run, pos + k), 1, &match);
    if (match.reference[0]) {
      SetReadingFromLexicon(fe, match.reading_list, match.readings[0][0], InitialOf(work, syl), FinalOf(work, syl),
                            &work->syllables[syl].tone);
    } else {
      SetCode(fe, work, syl, 0);
    }
  }
  // Marks the reading as settled, which also keeps the Taiwan replacements from changing it.
  work->flags[syl] |= kFixedReadingFlag;
}

// A dictionary word: readings, then its sub-words as the units inside it. Returns its length.
std::size_t PlaceDictionaryWord(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work, const Run& run,
                                std::size_t pos) {
  const std::size_t syl = run.s0 + pos;
  WordDictionary* wd = &fe->word_dictionary;
  // Searched again because the length, readings and sub-words are taken from the dictionary's
  // current match, and the deciding pass has since searched at other positions.
  std::size_t d = SearchWordDictionary(wd, CharOf(run, pos), 2 * (run.n - pos)) ? DictWordLength(wd) : 1;
  // At least 1, so that the caller's loop moves forward even if the search finds nothing now.
  d = std::clamp<std::size_t>(d, 1, run.n - pos);
  work->word_length[syl] = static_cast<std::int8_t>(d);
  work->word_shape[syl] = static_cast<std::int8_t>(d);
  work->word_weight[syl] = 0;
  work->word_entry[syl] = 0;
  MarkInnerSyllables(work, syl, d);
  for (std::size_t k = 0; k < d; ++k) {
    if (!IsFixed(work, syl + k)) SetDictionaryCharReading(ctx, fe, work, run, pos, k);
  }
  // Sub-words change the shape but not the length: a four-character word made of 2 and 2 gets the
  // shapes 2, -1, 2, -1, while its lengths stay 4, -1, -2, -3.
  const std::size_t subWords = DictSubWordCount(wd);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < subWords && offset < d; ++i) {
    const std::size_t length = std::min(DictSubWordLength(wd, i), d - offset);
    work->flags[syl + offset] |= kDictionaryWordFlag;
    work->word_shape[syl + offset] = static_cast<std::int8_t>(length);
    for (std::size_t k = 1; k < length; ++k) work->word_shape[syl + offset + k] = static_cast<std::int8_t>(-static_cast<int>(k));
    offset += length;
  }
  // From here on the flag means a sub-word starting inside a word, so the word's own first
  // syllable must not carry it.
  work->flags[syl] &= static_cast<std::uint8_t>(~kDictionaryWordFlag);
  return d;
}

// A lexicon word or a one-character word without reference. Returns its length.
std::size_t PlaceLexiconWord(FrontEndContext* fe, FrontEndWork* work, const Run& run, const SegmentTemp* t,
                             std::size_t pos) {
  const std::size_t syl = run.s0 + pos;
  // The low four bits of the shape hold the length, so 0x12 counts as 2. The clamp keeps the word
  // inside the run and the caller's loop moving.
  const std::size_t length = std::clamp<std::size_t>(work->word_shape[syl] & 0x0F, 1, run.n - pos);
  work->word_length[syl] = static_cast<std::int8_t>(length);
  const bool referenced = work->word_entry[syl] != 0;
  MarkInnerSyllables(work, syl, length);
  for (std::size_t k = 0; k < length; ++k) {
    if (IsFixed(work, syl + k)) continue;
    if (!referenced) {
      SetCode(fe, work, syl + k, 0);  // silent
    } else {
      // The list belongs to the character and was stored when its own position was decided; the
      // number picking from it belongs to the word and sits in the row of its first position.
      SetReadingFromLexicon(fe, t->reading_list[pos + k], t->readings[pos][k], InitialOf(work, syl + k),
                            FinalOf(work, syl + k), &work->syllables[syl + k].tone);
    }
  }
  return length;
}

// Runs last, because it changes characters and readings that the word search has already used.
void ApplyFinalReplacements(FrontEndContext* fe, FrontEndWork* work, const Run& run) {
  const std::size_t cantoneseOnly = gb::kCantoneseOnly.size / 2;
  for (std::size_t pos = 0; pos < run.n; ++pos) {
    std::uint8_t* c = CharOf(run, pos);
    const std::size_t syl = run.s0 + pos;
    if (c[1] == kPseudoCell) {
      const std::size_t i = static_cast<std::size_t>(c[0] - kFirstHanziRow);
      if (c[0] >= kFirstHanziRow && i < cantoneseOnly) std::memcpy(c, gb::kCantoneseOnly.bytes + 2 * i, 2);
      continue;
    }
    // Readings that were given, or that came from a dictionary word, take precedence over the
    // Taiwan ones.
    if (!fe->taiwan_rules || IsFixed(work, syl)) continue;
    for (std::size_t i = 0; i < std::size(kTaiwanReadings); ++i) {
      // The character list and the reading table run in parallel, so an entry added to one needs
      // its partner at the same index in the other.
      if (std::memcmp(c, gb::kTaiwanCharacters.bytes + 2 * i, 2) != 0) continue;
      const TaiwanReading& r = kTaiwanReadings[i];
      const std::uint16_t index = FindMandarinSyllableByName(r.pinyin.data(), r.pinyin.size());
      SetMandarinSyllable(MakeSyllableCode(index, r.digit), InitialOf(work, syl), FinalOf(work, syl),
                          &work->syllables[syl].tone);
      work->flags[syl] |= kFixedReadingFlag;
      break;
    }
  }
}

}  // namespace

// Splits the open run into words and gives them readings in four steps: lay out the syllables,
// decide words from the end, place them from the start, then apply the replacements. The first
// step advances the chunk's syllable count, so the run's first syllable is saved before it.
void SegmentChineseRun(TtsContext* ctx, FrontEndContext* fe, FrontEndWork* work) {
  if (work->length <= work->run_start) return;
  Run run{work->chunk_text + work->run_start, (work->length - work->run_start) / 2u, work->syllable_count};
  // What does not fit the chunk's syllables or phones is dropped.
  const std::size_t syllableRoom = work->syllable_room > run.s0 ? work->syllable_room - run.s0 : 0;
  // Two phones a character, so an odd slot left over is not used.
  const std::size_t phoneRoom = (kMaxPhones - work->phone_count) / 2;
  run.n = std::min({run.n, syllableRoom, phoneRoom});
  if (run.n == 0) return;
  LayOutSyllables(work, run, work->run_start);
  auto* t = static_cast<SegmentTemp*>(ArenaAllocTemp(ctx->arena, sizeof(SegmentTemp)));
  if (!t) {
    // No room to decide: every character is a silent one-character word.
    for (std::size_t pos = 0; pos < run.n; ++pos) OneCharWordWithoutReference(work, run.s0 + pos);
    for (std::size_t pos = 0; pos < run.n; ++pos) work->word_length[run.s0 + pos] = 1;
    return;
  }
  // The zeros matter: the cost just past the last character has to start at 0.
  std::memset(t, 0, sizeof *t);
  // Runs from n - 1 down to 0; the test comes before the decrement takes effect, so the unsigned
  // index does not wrap inside the body.
  for (std::size_t pos = run.n; pos-- > 0;) ChooseWordAt(ctx, fe, work, run, t, pos);
  for (std::size_t pos = 0; pos < run.n;) {
    // Both calls return the word's length, at least 1, so inner syllables are skipped and the loop
    // comes to an end.
    pos += (work->flags[run.s0 + pos] & kDictionaryWordFlag) ? PlaceDictionaryWord(ctx, fe, work, run, pos)
                                                              : PlaceLexiconWord(fe, work, run, t, pos);
  }
  ArenaFreeTemp(ctx->arena, t, sizeof(SegmentTemp));
  ApplyFinalReplacements(fe, work, run);
}

}  // namespace karavel::speech

// The English stage of the front end. A piece of an English run is read by one of three methods
// (the pronunciation dictionary with its suffix rules, letter-to-sound, or letter by letter),
// given the phones of an apostrophe suffix, cut into syllables with stress and laid into the chunk
// as words of at most 15 syllables. The dictionary and letter-to-sound modules are not read yet,
// so every word is read letter by letter, as a voice without them would read it.
#include "karavel/speech/chinese_english.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {
namespace {

// Phones of a piece: at most 15 letters of at most 6 phones, and a suffix.
constexpr std::size_t kMaxPiecePhones = 100;
constexpr std::size_t kMaxPieceSyllables = 64;
constexpr std::size_t kMaxPhoneticWordSyllables = 127;

struct LetterName {
  PhoneId phones[6];
  std::uint8_t count;
};

constexpr LetterName kLetterNames[26] = {
    {{kEnEy}, 1},                                   // A
    {{kEnB, kEnIy}, 2},                             // B
    {{kEnS, kEnIy}, 2},                             // C
    {{kEnD, kEnIy}, 2},                             // D
    {{kEnIy}, 1},                                   // E
    {{kEnEh, kEnF}, 2},                             // F
    {{kEnJh, kEnIy}, 2},                            // G
    {{kEnEh, kEnCh}, 2},                            // H
    {{kEnAy}, 1},                                   // I
    {{kEnJh, kEnEy}, 2},                            // J
    {{kEnK, kEnEy}, 2},                             // K
    {{kEnEh, kEnL}, 2},                             // L
    {{kEnEh, kEnM}, 2},                             // M
    {{kEnEh, kEnN}, 2},                             // N
    {{kEnOw}, 1},                                   // O
    {{kEnP, kEnIy}, 2},                             // P
    {{kEnK, kEnY, kEnUw}, 3},                       // Q
    {{kEnAa}, 1},                                   // R
    {{kEnEh, kEnS}, 2},                             // S
    {{kEnT, kEnIy}, 2},                             // T
    {{kEnY, kEnUw}, 2},                             // U
    {{kEnV, kEnIy}, 2},                             // V
    {{kEnD, kEnAh, kEnB, kEnL, kEnY, kEnUw}, 6},    // W
    {{kEnEh, kEnK, kEnS}, 3},                       // X
    {{kEnW, kEnAy}, 2},                             // Y
    {{kEnZ, kEnEh, kEnD}, 3},                       // Z
};

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsUpper(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
std::uint8_t Lower(std::uint8_t c) { return IsUpper(c) ? static_cast<std::uint8_t>(c | 0x20) : c; }

bool IsSyllableCloser(PhoneId p) { return p == kEnM || p == kEnN || p == kEnL || p == kEnNg; }

bool EqualsNoCase(const std::uint8_t* text, std::size_t n, const char* word) {
  if (std::strlen(word) != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (Lower(text[i]) != static_cast<std::uint8_t>(word[i])) return false;
  }
  return true;
}

// A piece's phones as they are built, bounded by the list's size.
struct PhoneList {
  PhoneId phones[kMaxPiecePhones];
  std::size_t count = 0;
  void Add(PhoneId p) {
    if (count < kMaxPiecePhones) phones[count++] = p;
  }
  PhoneId Last() const { return count ? phones[count - 1] : kNoPhone; }
};

// The phones an apostrophe suffix adds to the word part's.
void AddSuffixPhones(const std::uint8_t* suffix, std::size_t n, bool pending_nt, PhoneList* list) {
  if (pending_nt) {
    list->Add(kEnN);
    list->Add(kEnT);
    return;
  }
  const PhoneId last = list->Last();
  if (EqualsNoCase(suffix, n, "'s")) {
    const bool voiceless = last == kEnTh || last == kEnCh || last == kEnSh || last == kEnF || last == kEnP ||
                           last == kEnT || last == kEnK;
    list->Add(voiceless ? kEnS : kEnZ);
  } else if (EqualsNoCase(suffix, n, "'d")) {
    list->Add(kEnD);
  } else if (EqualsNoCase(suffix, n, "'m")) {
    list->Add(kEnM);
  } else if (EqualsNoCase(suffix, n, "'t")) {
    list->Add(kEnT);
  } else if (EqualsNoCase(suffix, n, "'ve")) {
    list->Add(kEnV);
  } else if (EqualsNoCase(suffix, n, "'ll")) {
    list->Add(kEnL);
  } else if (EqualsNoCase(suffix, n, "'re")) {
    list->Add(kEnAa);
  }
}

// A word as the stage lays it into the chunk.
struct EnglishWord {
  PhoneList phones;
  std::uint8_t sizes[kMaxPieceSyllables] = {};
  std::uint8_t stress[kMaxPieceSyllables] = {};
  std::size_t syllables = 0;
};

// Lays the word's syllables into the chunk, as words of at most `word_syllables`, while they fit
// the chunk's syllables and phones.
void LayOutWord(FrontEndWork* work, const EnglishWord& word, std::uint8_t text_start, std::uint8_t text_end,
                std::size_t word_syllables = kMaxEnglishWordSyllables) {
  const std::size_t first = work->syllable_count;
  const std::size_t syllable_room = work->syllable_room > first ? work->syllable_room - first : 0;
  std::size_t n = 0, phone = work->phone_count, used = 0;
  while (n < word.syllables && n < syllable_room && phone + word.sizes[n] <= kMaxPhones) {
    SyllableEntry& e = work->syllables[first + n];
    e = SyllableEntry{};
    e.first_phone = static_cast<std::uint16_t>(phone);
    e.text_offset = text_start;
    e.kind = kEnglishSyllable;
    e.tone = word.stress[n];
    for (std::size_t k = 0; k < word.sizes[n]; ++k, ++phone, ++used) {
      work->phones[phone] = word.phones.phones[used];
      work->phone_syllables[phone] = static_cast<std::uint8_t>(first + n);
    }
    ++n;
  }
  if (n == 0) return;
  for (std::size_t start = 0; start < n; start += word_syllables) {
    const std::size_t length = std::min(word_syllables, n - start);
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t i = first + start + k;
      work->word_length[i] = static_cast<std::int8_t>(k == 0 ? length : -static_cast<int>(k));
      work->word_shape[i] = work->word_length[i];
      work->word_entry[i] = 0;
      work->flags[i] = 0;
    }
    work->syllables[first + start].break_level = kMinorBreak;
  }
  SyllableEntry& after = work->syllables[first + n];
  after = SyllableEntry{};
  after.text_offset = text_end;
  after.break_level = kMinorBreak;
  work->phone_count = static_cast<std::uint16_t>(phone);
  work->syllable_count = static_cast<std::uint8_t>(first + n);
}

// Syllables and stress of a word read letter by letter.
void SpellWord(const std::uint8_t* letters, std::size_t n, EnglishWord* word) {
  word->phones.count = SpellLetters(letters, n, word->phones.phones, kMaxPiecePhones);
}

void ApplyFallbackStress(EnglishWord* word) {
  const bool any = std::any_of(word->stress, word->stress + word->syllables, [](std::uint8_t s) { return s != kUnstressed; });
  if (!any && word->syllables > 0) word->stress[0] = kPrimaryStress;
}

}  // namespace

std::size_t SplitEnglishSyllables(const PhoneId* phones, std::size_t count, std::uint8_t* sizes, std::size_t capacity) {
  if (count == 0 || capacity == 0) return 0;
  const auto consonant_or_edge = [&](std::ptrdiff_t i) {
    return i < 0 || i >= static_cast<std::ptrdiff_t>(count) || IsConsonantPhone(phones[i]);
  };
  const auto nucleus = [&](std::size_t i) {
    if (IsVowelPhone(phones[i])) return true;
    const auto k = static_cast<std::ptrdiff_t>(i);
    return IsConsonantPhone(phones[i]) && IsSonorantPhone(phones[i]) && consonant_or_edge(k - 1) &&
           consonant_or_edge(k + 1);
  };
  std::size_t syllables = 0, start = 0;
  for (std::size_t i = 0; i < count && syllables < capacity; ++i) {
    if (!nucleus(i)) continue;
    std::size_t end = i + 1;
    if (end + 1 < count && IsSyllableCloser(phones[end]) && IsConsonantPhone(phones[end + 1]) &&
        phones[end + 1] != kEnY && phones[end + 1] != kEnW) {
      ++end;
    }
    sizes[syllables++] = static_cast<std::uint8_t>(end - start);
    start = end;
    i = end - 1;
  }
  if (syllables == 0) {
    sizes[syllables++] = static_cast<std::uint8_t>(std::min<std::size_t>(count, 255));
  } else if (start < count) {
    sizes[syllables - 1] = static_cast<std::uint8_t>(sizes[syllables - 1] + (count - start));   // the last one ends with the word
  }
  return syllables;
}

std::size_t SpellLetters(const std::uint8_t* letters, std::size_t count, PhoneId* out, std::size_t capacity) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsLetter(letters[i])) continue;
    const LetterName& name = kLetterNames[Lower(letters[i]) - 'a'];
    for (std::size_t k = 0; k < name.count && n < capacity; ++k) out[n++] = name.phones[k];
  }
  return n;
}

std::size_t SpellingStress(const std::uint8_t* letters, std::size_t count, std::uint8_t* stress, std::size_t capacity) {
  std::size_t last_letter = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (IsLetter(letters[i])) last_letter = i;
  }
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsLetter(letters[i])) continue;
    const LetterName& name = kLetterNames[Lower(letters[i]) - 'a'];
    std::uint8_t sizes[6];
    const std::size_t syllables = SplitEnglishSyllables(name.phones, name.count, sizes, 6);
    for (std::size_t k = 0; k < syllables && n < capacity; ++k) {
      stress[n++] = k > 0 ? kUnstressed : i == last_letter ? kPrimaryStress : kSecondaryStress;
    }
  }
  return n;
}

void ProcessEnglishRun(TtsContext*, FrontEndContext*, FrontEndWork* work) {
  if (work->length <= work->run_start) return;
  const std::uint8_t start = work->run_start;
  const std::size_t n = std::min<std::size_t>(15, work->length - start);
  const std::uint8_t* text = work->chunk_text + start;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsLetter(text[i]) && text[i] != '\'') return;
  }
  EnglishWord word;
  if (EqualsNoCase(text, n, "o'clock")) {
    for (PhoneId p : {kEnAx, kEnK, kEnL, kEnOo, kEnK}) word.phones.Add(p);
    word.syllables = SplitEnglishSyllables(word.phones.phones, word.phones.count, word.sizes, kMaxPieceSyllables);
    word.stress[0] = kUnstressed;
    word.stress[1] = kPrimaryStress;
  } else {
    const std::uint8_t* apostrophe = std::find(text, text + n, static_cast<std::uint8_t>('\''));
    std::size_t part = static_cast<std::size_t>(apostrophe - text);
    const std::size_t suffix = n - part;
    const bool pending_nt = part > 0 && EqualsNoCase(apostrophe, suffix, "'t") && Lower(text[part - 1]) == 'n';
    if (pending_nt) --part;   // the n joins the suffix
    // Neither the dictionary nor letter-to-sound is read yet, so every word part is spelled.
    SpellWord(text, part, &word);
    AddSuffixPhones(apostrophe, suffix, pending_nt, &word.phones);
    word.syllables = SplitEnglishSyllables(word.phones.phones, word.phones.count, word.sizes, kMaxPieceSyllables);
    std::fill_n(word.stress, word.syllables, kUnstressed);
    SpellingStress(text, part, word.stress, word.syllables);
    ApplyFallbackStress(&word);
  }
  LayOutWord(work, word, start, static_cast<std::uint8_t>(start + n));
}

void ReadPhoneticRun(FrontEndWork* work, const std::uint8_t* bytes, std::size_t count) {
  struct Symbol {
    std::uint8_t first, second;
    PhoneId phone;
  };
  static constexpr Symbol kTwoByte[] = {
      {0x61, 0xCF, kEnAa}, {0xC3, 0xCF, kEnAo}, {0x61, 0x75, kEnAw}, {0x61, 0x69, kEnAy}, {0x65, 0xCF, kEnEr},
      {0x65, 0x69, kEnEy}, {0x69, 0xCF, kEnIy}, {0xC1, 0x75, kEnOw}, {0xC3, 0x69, kEnOy}, {0x75, 0xCF, kEnUw},
      {0x74, 0xC5, kEnCh}, {0x64, 0xC7, kEnJh}, {0x69, 0xC1, kEnIr}, {0xC4, 0xC1, kEnAr}, {0x75, 0xC1, kEnUr},
  };
  static constexpr Symbol kOneByte[] = {
      {0xC3, 0, kEnOo}, {0xE6, 0, kEnAe}, {0xC6, 0, kEnAh}, {0xC1, 0, kEnAx}, {0x65, 0, kEnEh}, {0x69, 0, kEnIh},
      {0x75, 0, kEnUh}, {0xCB, 0, kEnCh}, {0xF0, 0, kEnDh}, {0x68, 0, kEnHh}, {0xC9, 0, kEnJh}, {0xC0, 0, kEnNg},
      {0xC5, 0, kEnSh}, {0xCC, 0, kEnTh}, {0xC7, 0, kEnZh}, {0x6A, 0, kEnY},  {0x64, 0, kEnD},  {0x6B, 0, kEnK},
      {0x6C, 0, kEnL},  {0x6D, 0, kEnM},  {0x6E, 0, kEnN},  {0x62, 0, kEnB},  {0x66, 0, kEnF},  {0x67, 0, kEnG},
      {0x70, 0, kEnP},  {0x72, 0, kEnR},  {0x73, 0, kEnS},  {0x74, 0, kEnT},  {0x76, 0, kEnV},  {0x77, 0, kEnW},
      {0x7A, 0, kEnZ},
  };
  EnglishWord word;
  std::uint8_t vowel_stress[kMaxPiecePhones];
  std::size_t vowels = 0;
  std::uint8_t pending = kUnstressed;
  const auto add = [&](PhoneId p) {
    if (word.phones.count >= kMaxPiecePhones) return;
    if (IsVowelPhone(p)) {
      vowel_stress[vowels++] = pending;
      pending = kUnstressed;
    }
    word.phones.Add(p);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0xCD || b == 0xCE) {
      pending = b == 0xCD ? kPrimaryStress : kSecondaryStress;
      continue;
    }
    if (b == 0xCA || b == 0xC8) {
      add(b == 0xCA ? kEnT : kEnD);
      add(b == 0xCA ? kEnS : kEnZ);
      continue;
    }
    const auto two = std::find_if(std::begin(kTwoByte), std::end(kTwoByte), [&](const Symbol& s) {
      return i + 1 < count && s.first == b && s.second == bytes[i + 1];
    });
    if (two != std::end(kTwoByte)) {
      add(two->phone);
      ++i;
      continue;
    }
    const auto one = std::find_if(std::begin(kOneByte), std::end(kOneByte), [&](const Symbol& s) { return s.first == b; });
    if (one != std::end(kOneByte)) add(one->phone);
  }
  if (word.phones.count == 0) return;
  word.syllables = SplitEnglishSyllables(word.phones.phones, word.phones.count, word.sizes, kMaxPieceSyllables);
  // Each syllable takes the stress of its first vowel.
  std::size_t phone = 0, vowel = 0;
  for (std::size_t s = 0; s < word.syllables; ++s) {
    word.stress[s] = kUnstressed;
    bool found = false;
    for (std::size_t k = 0; k < word.sizes[s]; ++k, ++phone) {
      if (!IsVowelPhone(word.phones.phones[phone])) continue;
      if (!found && vowel < vowels) word.stress[s] = vowel_stress[vowel];
      found = true;
      ++vowel;
    }
  }
  work->chunk_text[0] = '?';
  work->length = 1;
  LayOutWord(work, word, 0, 1, kMaxPhoneticWordSyllables);
}

}  // namespace karavel::speech

// The English stage of the front end. A piece of an English run is read by one of three methods
// (the pronunciation dictionary with its suffix rules, letter-to-sound, or letter by letter),
// given the phones of an apostrophe suffix, cut into syllables with stress and laid into the chunk
// as words of at most 15 syllables.
#include "karavel/speech/chinese_english.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/bytes.h"
#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {
namespace {

// Phones of a piece: at most 15 letters of at most 6 phones, and a suffix.
constexpr std::size_t kMaxPiecePhones = 100;
constexpr std::size_t kMaxPieceSyllables = 64;
// The largest length a signed 8-bit word_length cell can hold. A phonetic run has at most
// kMaxPieceSyllables (64) syllables, so it always stays one word.
constexpr std::size_t kMaxPhoneticWordSyllables = 127;

// Only the first `count` phones belong to the name; the rest of the array is zero filler and must
// not be read.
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
// Sets the case bit for A-Z only, so an apostrophe or any other byte passes through unchanged.
std::uint8_t Lower(std::uint8_t c) { return IsUpper(c) ? static_cast<std::uint8_t>(c | 0x20) : c; }

bool IsSyllableCloser(PhoneId p) { return p == kEnM || p == kEnN || p == kEnL || p == kEnNg; }

// Only `text` is folded, so `word` has to be given in lower case.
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
  // Phones past the limit are dropped without notice, so callers need no check of their own.
  void Add(PhoneId p) {
    if (count < kMaxPiecePhones) phones[count++] = p;
  }
  // An empty list answers kNoPhone, which lets the suffix rules ask for the last phone without
  // testing the count first.
  PhoneId Last() const { return count ? phones[count - 1] : kNoPhone; }
};

// Spelled even when they hold a vowel letter (matched in capitals only).
constexpr const char* kSpelledAcronyms[] = {"AR",  "ED",  "IT",  "US",  "ASP", "CAD", "DIM", "IDE", "LED",
                                            "MAC", "MIN", "POP", "RIA", "SAR", "SCI", "SHE", "SIM", "WAP"};

bool IsListedAcronym(const std::uint8_t* text, std::size_t n) {
  for (const char* a : kSpelledAcronyms) {
    if (std::strlen(a) == n && std::memcmp(a, text, n) == 0) return true;
  }
  return false;
}

// Spell: no vowel letter, or a listed acronym in capitals; otherwise the dictionary first.
bool SpellsAtOnce(const std::uint8_t* word, std::size_t n) {
  // The letter y counts as a vowel here, so "MY" goes to the dictionary while "BBC" is spelled. An
  // empty word has no vowel and also returns true; it then contributes no phones.
  bool vowel = false, lower = false;
  for (std::size_t i = 0; i < n; ++i) {
    vowel = vowel || std::strchr("aeiouy", Lower(word[i])) != nullptr;
    lower = lower || !IsUpper(word[i]);
  }
  if (!vowel) return true;
  // The listed acronyms have two or three letters. "LED" is spelled, but "led" and "Led" are
  // looked up as words.
  return !lower && n <= 3 && IsListedAcronym(word, n);
}

// The pronunciation dictionary: a trie of u32 entries over the letters, whose leaves are packed
// word lists (see the format note in the dictionary writer). Every read is checked against the
// stream; a walk that finds damage finds nothing.
class EnglishDictionary {
 public:
  // The stream starts with a u32 entry count, followed by that many u32 entries and then the word
  // lists. The sum is done in 64 bits so that a huge count cannot wrap round and pass the size
  // check. Unless everything fits, sound_ stays false and Find returns 0.
  explicit EnglishDictionary(ResStream* stream) : s_(stream) {
    if (!s_ || !SeekResStream(s_, 0)) return;
    entries_ = ReadResU32(s_);
    const std::uint64_t lists = 4 + std::uint64_t{entries_} * 4;
    if (s_->failed || lists > ResStreamSize(s_)) return;
    lists_ = static_cast<std::uint32_t>(lists);
    sound_ = true;
  }

  // Byte offset of the word's entry head, or 0.
  std::uint32_t Find(const std::uint8_t* letters, std::size_t n) {
    if (!sound_ || n == 0) return 0;
    // A node is a base index: slot `base` is for a word that ends there and slots base + 1 to base
    // + 26 are for the next letter a to z. From base 1, 'a' reads entry 2; if that leads to base
    // b, a following 't' reads entry b + 20.
    std::uint32_t base = 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (!IsLetter(letters[i])) return 0;
      const std::uint32_t entry = Entry(base + (Lower(letters[i]) - 'a' + 1));
      // This test has to come before the leaf test, because kNothing has the top bit set as well
      // and would be taken for a list.
      if (entry == kNothing) return 0;
      // The top bit marks a leaf. Its list holds only what follows the letters already walked, so
      // just the remainder is searched.
      if (entry & 0x80000000u) return SearchList(entry, letters + i + 1, n - i - 1);
      base = entry >> 5;
    }
    // The letters ran out on an inner node, so the word can only be in the list of the node's own
    // slot, as an entry with no letters left.
    const std::uint32_t entry = Entry(base);
    return entry != kNothing && (entry & 0x80000000u) ? SearchList(entry, letters + n, 0) : 0;
  }

  // The entry's phones and syllable stresses.
  std::size_t Phones(std::uint32_t head, PhoneId* out, std::size_t capacity) {
    std::uint16_t word0 = 0, d = 0;
    std::uint32_t next = 0;
    if (!Descriptor(head, &word0, &d, &next)) return 0;
    // Bits 11 to 14 hold the phone count less one, giving 1 to 16 phones.
    const std::size_t count = ((d & 0x7800u) >> 11) + 1;
    std::uint32_t bits = 0, held = 0;
    bool first = true;
    std::size_t n = 0;
    for (std::size_t k = 0; k < count; ++k) {
      // Codes are 6 bits wide and run across word boundaries. A word supplies its low 15 bits,
      // except that the first supplies only 8 when bits 6 to 10 of the descriptor are all set.
      // With 15 bits held, two codes are taken and 3 bits remain; the next word makes that 18.
      while (held < 6) {
        const std::uint16_t w = Word(next);
        next += 2;
        if (s_->failed) return 0;
        const int width = first && (d & 0x07C0u) == 0x07C0u ? 8 : 15;
        bits = (bits << width) | (w & ((1u << width) - 1));
        held += width;
        first = false;
      }
      const std::uint32_t code = (bits >> (held - 6)) & 63u;
      held -= 6;
      // Codes of 47 and up name no phone and are skipped, so the result can be shorter than the
      // stored count.
      if (code < 47 && n < capacity) out[n++] = static_cast<PhoneId>(kFirstEnglishPhone + code);
    }
    return n;
  }

  // Writes only the syllables the entry names, so the caller must fill `stress` beforehand.
  void Stress(std::uint32_t head, std::uint8_t* stress, std::size_t syllables) {
    std::uint16_t word0 = 0, d = 0;
    std::uint32_t next = 0;
    if (!Descriptor(head, &word0, &d, &next)) return;
    // Both fields are syllable numbers counted from 1, with 0 for none. The primary mark is
    // written last so that it wins when both name the same syllable, and a number beyond
    // `syllables` is ignored. Bit 14 of the head word raises the second mark to primary.
    const std::size_t primary = (d >> 3) & 7, second = d & 7;
    if (second >= 1 && second <= syllables) stress[second - 1] = (word0 & 0x4000u) ? kPrimaryStress : kSecondaryStress;
    if (primary >= 1 && primary <= syllables) stress[primary - 1] = kPrimaryStress;
  }

 private:
  static constexpr std::uint32_t kNothing = 0xFFFFFFFFu;
  static constexpr int kMaxSteps = 64;

  // An index outside the table or a failed read looks the same as an unused slot, so Find has one
  // case to handle. The 4 skips the count at the start of the stream.
  std::uint32_t Entry(std::uint32_t index) {
    if (index >= entries_) return kNothing;
    SeekResStream(s_, 4 + 4 * index);
    const std::uint32_t e = ReadResU32(s_);
    return s_->failed ? kNothing : e;
  }
  std::uint16_t Word(std::uint32_t offset) {
    SeekResStream(s_, offset);
    return ReadResU16(s_);
  }
  // Letters of the entry at `head` (5-bit values), and the offset of the word after them.
  std::size_t EntryLetters(std::uint32_t head, std::uint8_t* letters, std::uint32_t* after) {
    // Bits 10 to 13 give the letter count r, at most 15, which the caller's 16-byte buffer must
    // hold. The head word carries the first two letters, or a lone letter in its low 5 bits.
    const std::uint16_t h = Word(head);
    const std::size_t r = (h >> 10) & 15;
    std::size_t n = 0;
    if (r == 1) letters[n++] = h & 31;
    if (r >= 2) letters[n++] = (h >> 5) & 31, letters[n++] = h & 31;
    std::uint32_t at = head + 2;
    while (n < r) {
      const std::uint16_t w = Word(at);
      at += 2;
      // Later words carry three letters each, high bits first, and a shorter last word keeps its
      // letters in the low bits. With r = 6 the head gives 2, the next word 3 and the last word 1.
      const std::size_t take = std::min<std::size_t>(3, r - n);
      for (std::size_t k = take; k-- > 0;) letters[n++] = (w >> (5 * k)) & 31;
    }
    *after = at;
    return s_->failed ? 0 : r;
  }
  bool Descriptor(std::uint32_t head, std::uint16_t* word0, std::uint16_t* d, std::uint32_t* next) {
    *word0 = Word(head);
    const std::size_t r = (*word0 >> 10) & 15;
    // Skips the head and the letter words in one step: r = 2 takes 1 word, r = 5 takes 2 and r = 6
    // takes 3. This has to agree with the way EntryLetters reads them.
    const std::uint32_t at = head + 2 * static_cast<std::uint32_t>(r / 3 + 1);
    *d = Word(at);
    *next = at + 2;
    return !s_->failed;
  }
  // -1, 0 or 1: the input's remaining letters against the entry's, in byte order without case.
  static int Compare(const std::uint8_t* input, std::size_t n, const std::uint8_t* letters, std::size_t r) {
    for (std::size_t i = 0; i < n && i < r; ++i) {
      // Stored letters count from 0 for 'a'. The list has to be sorted in this same order, with a
      // prefix before longer words, or the binary search misses entries.
      const int a = Lower(input[i]), b = 'a' + letters[i];
      if (a != b) return a < b ? -1 : 1;
    }
    return n == r ? 0 : n < r ? -1 : 1;
  }
  std::uint32_t SearchList(std::uint32_t entry, const std::uint8_t* rest, std::size_t n) {
    // Doubling pushes out the leaf bit, which leaves a 20-bit word index above an 11-bit length.
    // Entry 0x80001803 has index 3 and length 3, so its list starts 6 bytes into the lists and is
    // 3 words long.
    const std::uint32_t start = lists_ + ((entry * 2u) >> 12) * 2u;
    const std::uint32_t words = entry & 0x7FFu;
    if (std::uint64_t{start} + 2u * words > ResStreamSize(s_)) return 0;
    std::uint32_t lo = 0, hi = words;
    // Each pass at least halves a range of at most 2047 words, so 11 passes are enough for any
    // list.
    for (int step = 0; step < kMaxSteps && lo < hi; ++step) {
      // Entries differ in length, so the middle may fall inside one. Words with the top bit set
      // continue an entry, and stepping back over them finds its head.
      std::uint32_t h = (lo + hi) / 2;
      while (h > lo && (Word(start + 2 * h) & 0x8000u)) --h;
      // No head between lo and the middle means the list is damaged, and the word is reported as
      // not found.
      if (Word(start + 2 * h) & 0x8000u || s_->failed) return 0;
      std::uint8_t letters[16];
      std::uint32_t after = 0;
      const std::size_t r = EntryLetters(start + 2 * h, letters, &after);
      if (s_->failed) return 0;
      const int order = Compare(rest, n, letters, r);
      if (order == 0) return start + 2 * h;
      if (order < 0) {
        hi = h;
      } else {
        // lo must again be the head of an entry, so the continuation words of the one just
        // compared are skipped.
        std::uint32_t next = h + 1;
        while (next < hi && (Word(start + 2 * next) & 0x8000u)) ++next;
        lo = next;
      }
    }
    return 0;
  }

  ResStream* s_;
  std::uint32_t entries_ = 0;
  std::uint32_t lists_ = 0;
  bool sound_ = false;
};


// A walk through one decision tree of the letter-to-sound module; every byte is read through the
// stream and the walk stops after a step limit, so a damaged tree gives no answer.
class DecisionTree {
 public:
  DecisionTree(ResStream* s, std::uint32_t start, bool stress) : s_(s), start_(start), stress_(stress) {}

  // The leaf value for the features, or -1; `score` receives the stress leaf's score.
  int Walk(const unsigned* features, std::size_t feature_count, int* score = nullptr) {
    std::uint32_t at = start_;
    for (int step = 0; step < kMaxSteps; ++step) {
      if (!SeekResStream(s_, at)) return -1;
      std::uint8_t node[10];
      node[0] = ReadResU8(s_);
      // The high half of the first byte is the feature to test, or 15 for a leaf, whose value is
      // the low half.
      const unsigned q = node[0] >> 4;
      if (q == 15) {
        const int value = node[0] & 15;
        // In the stress tree a score byte follows the leaf. For value 0 it is inverted, so 200
        // becomes 55: the stronger a 0 answer, the lower the syllable ranks when EnglishLtsStress
        // picks the highest score.
        if (stress_ && score) {
          const std::uint8_t b = ReadResU8(s_);
          *score = value == 0 ? static_cast<std::uint8_t>(~b) : b;
        }
        return s_->failed ? -1 : value;
      }
      const std::size_t size = EnglishTreeNodeSize(stress_, q);
      for (std::size_t k = 1; k < size; ++k) node[k] = ReadResU8(s_);
      if (s_->failed) return -1;
      // A feature the caller did not supply is not an error; it has no bit to test and takes the
      // jump branch.
      const unsigned v = q < feature_count ? features[q] : ~0u;
      const int bit = q < feature_count ? EnglishTreeBit(v, size) : -1;
      // The node holds a bit set over the feature's values. A set bit goes on to the node that
      // follows directly; a clear one jumps to the offset in the last two bytes, high byte first,
      // counted from the start of the tree.
      if (bit >= 0 && (node[bit / 8] >> (bit & 7) & 1)) {
        at += static_cast<std::uint32_t>(size);
      } else {
        at = start_ + (std::uint32_t{node[size - 2]} << 8 | node[size - 1]);
      }
    }
    return -1;
  }

 private:
  // A jump may lead backwards, so only this limit ends a walk that goes round in a circle.
  static constexpr int kMaxSteps = 4096;
  ResStream* s_;
  std::uint32_t start_;
  bool stress_;
};

// Offset of tree `index` (0-25 the letters, 26 the stress tree), or 0 when it lies outside.
std::uint32_t TreeOffset(ResStream* module, std::size_t index) {
  // The module opens with 27 u32 offsets, 108 bytes in all, so a smaller offset would point into
  // the table itself and is refused.
  if (!module || !SeekResStream(module, static_cast<std::uint32_t>(4 * index))) return 0;
  const std::uint32_t offset = ReadResU32(module);
  return module->failed || offset < 108 || offset >= ResStreamSize(module) ? 0 : offset;
}

std::uint8_t StressClass(PhoneId p) {
  // A phone that is not listed gets kEnglishStressClassCount, the same value EnglishLtsStress uses
  // for positions outside the word.
  const PhoneId* end = kEnglishStressClasses + kEnglishStressClassCount;
  return static_cast<std::uint8_t>(std::find(kEnglishStressClasses, end, p) - kEnglishStressClasses);
}

bool EndsWith(const std::uint8_t* w, std::size_t n, const char* ending) {
  const std::size_t m = std::strlen(ending);
  // The length test comes first, since w + n - m would otherwise point before the word.
  return n >= m && EqualsNoCase(w + n - m, m, ending);
}

bool IsVoicelessEnd(PhoneId p) {
  return p == kEnTh || p == kEnCh || p == kEnSh || p == kEnF || p == kEnP || p == kEnT || p == kEnK;
}

// The phones an apostrophe suffix adds to the word part's; `nt` when the n't rule read the word.
void AddSuffixPhones(const std::uint8_t* part, std::size_t part_length, const std::uint8_t* suffix, std::size_t n,
                     bool nt, PhoneList* list) {
  // The part arrives here without its n. For "mustn't" it is "must", whose final T is dropped
  // before N and T are added.
  if (nt) {
    if (EqualsNoCase(part, part_length, "must") && list->count > 0) --list->count;
    list->Add(kEnN);
    list->Add(kEnT);
    return;
  }
  // The suffix includes its apostrophe. An empty or unknown one matches no branch and adds
  // nothing.
  if (EqualsNoCase(suffix, n, "'s")) {
    list->Add(IsVoicelessEnd(list->Last()) ? kEnS : kEnZ);
  } else if (EqualsNoCase(suffix, n, "'d")) {
    list->Add(kEnD);
  } else if (EqualsNoCase(suffix, n, "'m")) {
    list->Add(kEnM);
  } else if (EqualsNoCase(suffix, n, "'t")) {
    // For "can't" the vowel before the final N is replaced by AA and then T is added. Other words
    // keep their phones and just gain the T.
    if (EqualsNoCase(part, part_length, "can") && list->count >= 2 && IsVowelPhone(list->phones[list->count - 2])) {
      list->phones[list->count - 2] = kEnAa;
    }
    list->Add(kEnT);
  } else if (EqualsNoCase(suffix, n, "'ve")) {
    list->Add(kEnV);
  } else if (EqualsNoCase(suffix, n, "'ll")) {
    list->Add(kEnL);
  } else if (EqualsNoCase(suffix, n, "'re")) {
    list->Add(kEnAa);
  }
}

// The dictionary with the suffix rules: the whole word, then the stems of its inflections.
class DictionaryReader {
 public:
  DictionaryReader(EnglishDictionary& dictionary, PhoneList* list) : dict_(dictionary), list_(list) {}
  // Meaningful only after Read has returned true. For an inflected word it is the entry of the
  // stem, so the stress read from it counts the stem's syllables.
  std::uint32_t entry() const { return entry_; }

  bool Read(const std::uint8_t* w, std::size_t n, bool pending_nt, bool* nt) {
    *nt = false;
    // The whole part is tried before the n is given up, so "can't" is read from "can" if the
    // dictionary has it, while "didn't" falls back from "didn" to "did". With `*nt` set, the
    // caller has to shorten the part by one.
    if (ReadWithRules(w, n)) return true;
    if (pending_nt && n > 1 && ReadWithRules(w, n - 1)) {
      *nt = true;
      return true;
    }
    return false;
  }

 private:
  // Looks a stem up: the first `keep` letters, the letter at `change` (if any) replaced, `add`
  // (if any) appended.
  bool Try(const std::uint8_t* w, std::size_t keep, std::size_t change = kNone, std::uint8_t to = 0, std::uint8_t add = 0) {
    // Room for the 15 letters allowed below and one appended letter.
    std::uint8_t stem[17];
    if (keep == 0 || keep > 15) return false;
    std::memcpy(stem, w, keep);
    if (change < keep) stem[change] = to;
    std::size_t m = keep;
    if (add) stem[m++] = add;
    entry_ = dict_.Find(stem, m);
    if (entry_ == 0) return false;
    // A hit overwrites the list, so attempts can be chained with || without clearing it in
    // between. An entry that yields no phones counts as a miss.
    list_->count = dict_.Phones(entry_, list_->phones, kMaxPiecePhones);
    return list_->count > 0;
  }
  bool Doubled(const std::uint8_t* w, std::size_t end) const { return end >= 2 && Lower(w[end - 1]) == Lower(w[end - 2]); }

  bool ReadWithRules(const std::uint8_t* w, std::size_t n) {
    // The rules run from the most specific ending to the most general, and the first stem found
    // decides. A rule whose stems are all missing falls through to the next.
    if (Try(w, n)) return true;
    // "wolves" tries "wolf" and "knives" gets to "knife" on the second attempt; the final F then
    // becomes V before Z is added. "loves" finds no f stem here and is left for the plain s rule.
    if (n > 3 && EndsWith(w, n, "ves") && (Try(w, n - 2, n - 3, 'f') || Try(w, n - 1, n - 3, 'f'))) {
      if (list_->Last() == kEnF) list_->phones[list_->count - 1] = kEnV;
      list_->Add(kEnZ);
      return true;
    }
    // "cities" keeps four letters, "citi", and turns the last into y for "city".
    if (n >= 4 && EndsWith(w, n, "ies") && Try(w, n - 2, n - 3, 'y')) return Add({kEnIh, kEnZ});
    if (n > 2 && EndsWith(w, n, "es") && Try(w, n - 2)) return Add({kEnIh, kEnZ});
    if (n > 1 && EndsWith(w, n, "s") && Try(w, n - 1)) {
      // "roses" reaches this point as "rose", whose final Z calls for an extra vowel. Otherwise
      // "cats" takes S and "dogs" takes Z.
      const PhoneId last = list_->Last();
      if (last == kEnS || last == kEnZ || last == kEnJh) return Add({kEnIh, kEnZ});
      return Add({IsVoicelessEnd(last) && last != kEnCh && last != kEnSh ? kEnS : kEnZ});
    }
    // The stems are tried in order: "baked" as "bake", "walked" as "walk", "stopped" without its
    // doubled letter as "stop", and "tried" with i turned into y as "try".
    if (n > 2 && EndsWith(w, n, "ed") &&
        (Try(w, n - 1) || Try(w, n - 2) || (n > 4 && Doubled(w, n - 2) && Try(w, n - 3)) ||
         (n > 3 && Lower(w[n - 3]) == 'i' && Try(w, n - 2, n - 3, 'y')))) {
      // After T or D the ending needs its own vowel, as in "wanted"; otherwise it is a single T or
      // D.
      const PhoneId last = list_->Last();
      if (last == kEnT || last == kEnD) return Add({kEnIh, kEnD});
      return Add({IsVoicelessEnd(last) ? kEnT : kEnD});
    }
    const bool ings = n > 4 && EndsWith(w, n, "ings");
    if ((ings || (n > 3 && EndsWith(w, n, "ing")))) {
      const std::size_t stem = n - (ings ? 4 : 3);
      // "walking" gives "walk", "running" drops the doubled n for "run", and "making" gets its e
      // back as the last resort.
      if (Try(w, stem) || (Doubled(w, stem) && Try(w, stem - 1)) || Try(w, stem, kNone, 0, 'e')) {
        // A stem such as "handle" may end in a consonant and L. A vowel is put before that L so
        // that it can still be spoken once the ending follows.
        if (list_->Last() == kEnL && list_->count >= 2 && IsConsonantPhone(list_->phones[list_->count - 2])) {
          list_->phones[list_->count - 1] = kEnAx;
          list_->Add(kEnL);
        }
        Add({kEnIh, kEnNg});
        if (ings) list_->Add(kEnZ);
        return true;
      }
    }
    const bool est = n >= 4 && EndsWith(w, n, "est");
    if (est || (n >= 3 && EndsWith(w, n, "er"))) {
      const std::size_t stem = n - (est ? 3 : 2);
      // Keeping one letter of the ending comes first, so "later" finds "late" and "nicest" finds
      // "nice". After that come "faster" as "fast", "bigger" as "big" and "happier" as "happy".
      if (Try(w, stem + 1) || Try(w, stem) || (Doubled(w, stem) && Try(w, stem - 1)) ||
          (stem > 0 && Lower(w[stem - 1]) == 'i' && Try(w, stem, stem - 1, 'y'))) {
        // "longer" is spoken with a G that "long" lacks.
        if (list_->Last() == kEnNg) list_->Add(kEnG);
        return est ? Add({kEnIh, kEnS, kEnT}) : Add({kEnAx});
      }
    }
    return false;
  }
  bool Add(std::initializer_list<PhoneId> phones) {
    for (PhoneId p : phones) list_->Add(p);
    return true;
  }

  // Larger than any stem length Try accepts, so the test `change < keep` fails and no letter is
  // replaced.
  static constexpr std::size_t kNone = 0xFF;
  EnglishDictionary& dict_;
  PhoneList* list_;
  std::uint32_t entry_ = 0;
};

// A word as the stage lays it into the chunk.
struct EnglishWord {
  // `sizes` holds the number of phones in each syllable and `stress` one mark per syllable.
  // LayOutWord takes phones by running through the sizes, so their sum must not exceed
  // phones.count.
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
  // The comparison keeps the unsigned subtraction from wrapping when the chunk is already full.
  const std::size_t syllable_room = work->syllable_room > first ? work->syllable_room - first : 0;
  std::size_t n = 0, phone = work->phone_count, used = 0;
  // Syllables go in whole or not at all; the first that does not fit ends the word, and the rest
  // is lost.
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
  // Nothing has been written yet at this point, so a word with no room leaves the chunk as it was.
  if (n == 0) return;
  for (std::size_t start = 0; start < n; start += word_syllables) {
    const std::size_t length = std::min(word_syllables, n - start);
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t i = first + start + k;
      // The first syllable of a word holds its length and the others their distance back to it:
      // three syllables give 3, -1, -2. With a limit of 15, twenty syllables become words of 15
      // and 5.
      work->word_length[i] = static_cast<std::int8_t>(k == 0 ? length : -static_cast<int>(k));
      work->word_shape[i] = work->word_length[i];
      work->word_entry[i] = 0;
      work->flags[i] = 0;
    }
    work->syllables[first + start].break_level = kMinorBreak;
  }
  // The slot after the last syllable marks where the text ends and carries the closing break. It
  // is not included in syllable_count, so the next word laid out starts by overwriting it.
  SyllableEntry& after = work->syllables[first + n];
  after = SyllableEntry{};
  after.text_offset = text_end;
  after.break_level = kMinorBreak;
  work->phone_count = static_cast<std::uint16_t>(phone);
  work->syllable_count = static_cast<std::uint8_t>(first + n);
}

// Syllables and stress of a word read letter by letter.
void SpellWord(const std::uint8_t* letters, std::size_t n, EnglishWord* word) {
  // Fills in the phones only. Splitting and stress have to wait until the suffix phones have been
  // added.
  word->phones.count = SpellLetters(letters, n, word->phones.phones, kMaxPiecePhones);
}

// Covers words whose stress source left no mark, for instance a dictionary entry with both numbers
// 0 or a stress tree that failed. A word with syllables then leaves with at least one stressed.
void ApplyFallbackStress(EnglishWord* word) {
  const bool any = std::any_of(word->stress, word->stress + word->syllables, [](std::uint8_t s) { return s != kUnstressed; });
  if (!any && word->syllables > 0) word->stress[0] = kPrimaryStress;
}

}  // namespace


std::size_t EnglishLetterToSound(ResStream* module, const std::uint8_t* letters, std::size_t count, PhoneId* out,
                                 std::size_t capacity) {
  constexpr unsigned kEdge = 26;
  // The stress tree is required as well, so a module without it is refused as a whole. A result of
  // 0 sends the caller to spelling.
  if (count == 0 || count > 64 || TreeOffset(module, 26) == 0) return 0;
  std::uint8_t codes[64 + 8];
  // Four edge codes on either side let the window below run past both ends of the word without
  // bounds checks.
  std::fill_n(codes, std::size(codes), kEdge);
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsLetter(letters[i])) return 0;
    codes[4 + i] = static_cast<std::uint8_t>(Lower(letters[i]) - 'a');
  }
  unsigned outputs[3] = {0, 0, 0}, last_sounding = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned f[12];
    // f[0] to f[3] are the four letters before the current one and f[4] to f[7] the four after it;
    // the letter itself selects the tree. For the a of "cat", f[3] is 2 (c), f[4] is 19 (t) and
    // the other six are 26.
    for (std::size_t k = 0; k < 4; ++k) f[k] = codes[i + k], f[4 + k] = codes[4 + i + 1 + k];
    f[8] = outputs[0], f[9] = outputs[1], f[10] = outputs[2], f[11] = last_sounding;
    const std::uint32_t tree = TreeOffset(module, codes[4 + i]);
    if (tree == 0) return 0;
    const int leaf = DecisionTree(module, tree, false).Walk(f, 12);
    // The leaf is an index into class bytes stored backwards in front of the tree: leaf 0 is the
    // byte just before it, leaf 1 the one before that. The check keeps the read clear of the
    // 108-byte offset table.
    if (leaf < 0 || tree < static_cast<std::uint32_t>(leaf) + 1 + 108) return 0;
    SeekResStream(module, tree - static_cast<std::uint32_t>(leaf) - 1);
    const std::uint8_t cls = ReadResU8(module);
    if (module->failed || cls >= kEnglishOutputClassCount) return 0;
    const EnglishOutputClass& c = kEnglishOutputClasses[cls];
    for (std::size_t k = 0; k < c.count && n < capacity; ++k) out[n++] = c.phones[k];
    // Classes are kept plus one, so 0 can stand for no earlier letter. A letter that yields no
    // phones still enters this history but leaves last_sounding alone, so later letters see both.
    outputs[0] = outputs[1], outputs[1] = outputs[2], outputs[2] = cls + 1u;
    if (c.count > 0) last_sounding = cls + 1u;
  }
  return n;
}

void EnglishLtsStress(ResStream* module, const PhoneId* phones, const std::uint8_t* sizes, std::size_t syllables,
                      std::uint8_t* stress) {
  constexpr unsigned kEdge = kEnglishStressClassCount;
  const std::uint32_t tree = TreeOffset(module, 26);
  // Returning here leaves `stress` untouched, which is why the caller fills it first. The limit of
  // 32 is the size of `scores`.
  if (tree == 0 || syllables == 0 || syllables > 32) return;
  std::size_t total = 0;
  for (std::size_t k = 0; k < syllables; ++k) total += sizes[k];
  const auto cls = [&](std::ptrdiff_t i) -> unsigned {
    return i < 0 || i >= static_cast<std::ptrdiff_t>(total) ? kEdge : StressClass(phones[i]);
  };
  int scores[32] = {};
  // The tree sees 3 for both earlier results until a syllable has been decided.
  unsigned previous = 3, before_previous = 3;
  std::size_t first = 0;
  for (std::size_t k = 0; k < syllables; first += sizes[k], ++k) {
    // The features are centred on the first vowel of the syllable. A syllable without one is
    // skipped with score 0 and does not count as a previous result.
    std::size_t v = first;
    while (v < first + sizes[k] && !IsVowelPhone(phones[v])) ++v;
    if (v == first + sizes[k]) continue;
    const auto at = static_cast<std::ptrdiff_t>(v);
    const unsigned f[10] = {cls(at),     cls(at - 3), cls(at - 2), cls(at - 1), cls(at + 1),
                            cls(at + 2), cls(at + 3), previous,    before_previous,
                            static_cast<unsigned>(syllables - 1)};
    int score = 0;
    const int leaf = DecisionTree(module, tree, true).Walk(f, 10, &score);
    // A failed walk abandons the whole word instead of choosing from partial scores;
    // ApplyFallbackStress then supplies the mark.
    if (leaf < 0) return;
    scores[k] = score;
    before_previous = previous;
    previous = static_cast<unsigned>(leaf);
  }
  // On a tie the earliest syllable wins: scores of 55, 130 and 130 stress the second one. Exactly
  // one syllable becomes primary.
  const std::size_t best = static_cast<std::size_t>(std::max_element(scores, scores + syllables) - scores);
  for (std::size_t k = 0; k < syllables; ++k) stress[k] = k == best ? kPrimaryStress : kUnstressed;
}

std::size_t SplitEnglishSyllables(const PhoneId* phones, std::size_t count, std::uint8_t* sizes, std::size_t capacity) {
  if (count == 0 || capacity == 0) return 0;
  const auto consonant_or_edge = [&](std::ptrdiff_t i) {
    return i < 0 || i >= static_cast<std::ptrdiff_t>(count) || IsConsonantPhone(phones[i]);
  };
  // Besides vowels, a sonorant consonant carries a syllable when it has no vowel on either side.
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
    // Consonants after a nucleus normally open the next syllable, but M, N, L or NG stays behind
    // when another consonant follows, other than Y or W. The phones W IH N D OW split into 3 and
    // 2, while S IH T IY split into 2 and 2.
    if (end + 1 < count && IsSyllableCloser(phones[end]) && IsConsonantPhone(phones[end + 1]) &&
        phones[end + 1] != kEnY && phones[end + 1] != kEnW) {
      ++end;
    }
    sizes[syllables++] = static_cast<std::uint8_t>(end - start);
    start = end;
    // The loop's increment resumes at `end`, so a closing consonant already taken is not tested as
    // a nucleus of its own.
    i = end - 1;
  }
  // Phones without any nucleus still form one syllable, so a nonempty word is never lost.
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
    // Bytes that are not letters are skipped here and in SpellingStress alike, which keeps the two
    // in step.
    if (!IsLetter(letters[i])) continue;
    const LetterName& name = kLetterNames[Lower(letters[i]) - 'a'];
    for (std::size_t k = 0; k < name.count && n < capacity; ++k) out[n++] = name.phones[k];
  }
  return n;
}

std::size_t SpellingStress(const std::uint8_t* letters, std::size_t count, std::uint8_t* stress, std::size_t capacity) {
  // The last letter is found beforehand because it alone gets the primary mark. In "TV" the T is
  // secondary and the V primary; later syllables within a letter's name are unstressed.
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

void ProcessEnglishRun(TtsContext*, FrontEndContext* fe, FrontEndWork* work) {
  if (work->length <= work->run_start) return;
  const std::uint8_t start = work->run_start;
  // Fifteen letters is also the longest stem the dictionary reader takes, and with at most 6
  // phones each they fit the phone list.
  const std::size_t n = std::min<std::size_t>(15, work->length - start);
  const std::uint8_t* text = work->chunk_text + start;
  for (std::size_t i = 0; i < n; ++i) {
    // Any other character rejects the whole piece before the chunk has been changed.
    if (!IsLetter(text[i]) && text[i] != '\'') return;
  }
  EnglishWord word;
  // Handled apart because the apostrophe does not start a suffix here. The five phones split into
  // syllables of 1 and 4, with the stress on the second.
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
    bool nt = false;
    std::uint32_t entry = 0;
    // Without a front-end context both the dictionary and letter-to-sound are passed over, and the
    // word is spelled.
    if (!SpellsAtOnce(text, part) && fe) {
      EnglishDictionary dictionary(fe->english_dictionary);
      DictionaryReader reader(dictionary, &word.phones);
      if (reader.Read(text, part, pending_nt, &nt)) entry = reader.entry();
    }
    bool by_rules = false;
    // Letter-to-sound needs at least one lower-case letter, so capitals the dictionary lacks are
    // spelled. "hmm" has no vowel letter and skips the dictionary, but still gets its chance here.
    if (entry == 0 && fe && std::any_of(text, text + part, [](std::uint8_t c) { return !IsUpper(c); })) {
      word.phones.count = EnglishLetterToSound(fe->letter_to_sound, text, part, word.phones.phones, kMaxPiecePhones);
      by_rules = word.phones.count > 0;
    }
    if (entry == 0 && !by_rules) SpellWord(text, part, &word);
    // Only a dictionary hit sets nt, so the shortened part never affects a word that was spelled
    // or read by rules.
    if (nt) --part;   // the n went to the suffix
    AddSuffixPhones(text, part, apostrophe, suffix, nt, &word.phones);
    // The split comes after the suffix because the added phones can change the last syllable or
    // create a new one. The stress is then taken from the same source that supplied the phones.
    word.syllables = SplitEnglishSyllables(word.phones.phones, word.phones.count, word.sizes, kMaxPieceSyllables);
    std::fill_n(word.stress, word.syllables, kUnstressed);
    if (entry != 0) {
      EnglishDictionary(fe->english_dictionary).Stress(entry, word.stress, word.syllables);
    } else if (by_rules) {
      EnglishLtsStress(fe->letter_to_sound, word.phones.phones, word.sizes, word.syllables, word.stress);
    } else {
      SpellingStress(text, part, word.stress, word.syllables);
    }
    ApplyFallbackStress(&word);
  }
  LayOutWord(work, word, start, static_cast<std::uint8_t>(start + n));
}

void ReadPhoneticRun(FrontEndWork* work, const std::uint8_t* bytes, std::size_t count) {
  struct Symbol {
    std::uint8_t first, second;
    PhoneId phone;
  };
  // Pairs must be tried before single bytes because they share first bytes: 0x74 alone is T, but
  // followed by 0xC5 it is CH.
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
  // A stress mark comes before its syllable, so it is held over any consonants and used up by the
  // next vowel. A second mark before that vowel replaces the first.
  std::uint8_t pending = kUnstressed;
  const auto add = [&](PhoneId p) {
    // Leaving early on a full list keeps vowel_stress in step with the phones and within its
    // bounds.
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
    // These two bytes each stand for two phones, T S and D Z, which go into the list separately.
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
    // A byte found in neither table is passed over without ending the run.
    if (one != std::end(kOneByte)) add(one->phone);
  }
  // A run with no usable phone leaves the work area as it was, text included.
  if (word.phones.count == 0) return;
  word.syllables = SplitEnglishSyllables(word.phones.phones, word.phones.count, word.sizes, kMaxPieceSyllables);
  // Each syllable takes the stress of its first vowel.
  std::size_t phone = 0, vowel = 0;
  // The vowels are walked in the order in which `add` recorded them, so each one advances `vowel`
  // even when its mark is not used. A syllable carried by a consonant stays unstressed.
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
  // The phonetic text is replaced by a single character, so the word laid out next covers offsets
  // 0 to 1 of a chunk whose length is 1.
  work->chunk_text[0] = '?';
  work->length = 1;
  LayOutWord(work, word, 0, 1, kMaxPhoneticWordSyllables);
}

}  // namespace karavel::speech

// Reading the character and word lexicon. Every offset and count comes from the module and is
// read through the stream, which yields zeros and marks itself failed outside the module; a
// lookup that met such a read finds nothing, so the character reads as silent.
#include "karavel/speech/chinese_lexicon.h"

#include "karavel/speech/chinese_categories.h"

#include <algorithm>
#include <cstring>

namespace karavel::speech {
namespace {

// Rows B0 to F7 make 72 in all, the value of kRowsPerCell. The slot arithmetic in LookupLexicon
// relies on that match, so these bounds have to change together.
constexpr std::uint8_t kFirstHanziRow = 0xB0;
constexpr std::uint8_t kLastHanziRow = 0xF7;
constexpr std::uint8_t kFirstCell = 0xA1;
constexpr std::uint32_t kRowsPerCell = 72;
constexpr std::uint8_t kPseudoCell = 0xFF;           // Cantonese-only characters: B0+i FF
// Cell FF is accepted only for the first 55 rows, B0 to E6. LookupLexicon turns away later rows in
// that cell before it computes a slot.
constexpr std::uint8_t kCantoneseOnlyCount = 55;
// Also the room ReadCategoryString and ReadCategoryCandidates need in the caller's buffer, since
// neither takes a size.
constexpr std::size_t kMaxCategoryLetters = 8;
constexpr std::size_t kMaxClassLetters = 9;
// These four flags hold for word heads only. A character record uses the same top bits for its
// reading number and reading count, so test the length before testing a flag.
constexpr std::uint16_t kHeadBit = 0x8000;
constexpr std::uint16_t kSplitBit = 0x4000;
constexpr std::uint16_t kReadingsBit = 0x2000;
constexpr std::uint16_t kClassesBit = 0x1000;
// The bit is set on a byte offset and then halved, so it lands on bit 24 and puts length 1 in the
// top byte of the reference.
constexpr std::uint32_t kOneCharReferenceBit = 0x2000000;
// Category nibble 15 is an escape: the real number is 15 plus the low byte of an extension word,
// so a low byte of 5 gives category 20.
constexpr std::uint8_t kExtendedCategory = 15;

std::uint16_t StoredChar(const std::uint8_t* c) { return static_cast<std::uint16_t>(c[0] | c[1] << 8); }

// Bytewise order of two stored characters (first byte, then second).
int CompareStored(std::uint16_t a, std::uint16_t b) {
  // The first byte sits in the low half, so the halves are swapped before comparing. B0 A2 is
  // stored as A2B0 and B1 A1 as A1B1; compared raw they would sort the wrong way round.
  const int ka = (a & 0xFF) << 8 | a >> 8;
  const int kb = (b & 0xFF) << 8 | b >> 8;
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// A zero can be real data or a missed read, so callers that must tell them apart look at the
// stream's failed mark.
std::uint16_t ReadU16At(ResStream* s, std::uint32_t offset) {
  if (!SeekResStream(s, offset)) return 0;
  return ReadResU16(s);
}

// Letters of a NUL-terminated string of at most `max` letters at offset.
std::size_t ReadLetters(ResStream* s, std::uint32_t offset, std::uint8_t* out, std::size_t max) {
  // No terminator is written to `out`, so the returned count is the only length. A null `out` just
  // counts the letters.
  if (!SeekResStream(s, offset)) return 0;
  std::size_t n = 0;
  while (n < max) {
    const std::uint8_t letter = ReadResU8(s);
    if (letter == 0 || s->failed) break;
    if (out) out[n] = letter;
    ++n;
  }
  return n;
}

std::size_t CategoryLetters(FrontEndContext* fe, std::size_t number, std::uint8_t* out) {
  ResStream* s = fe->lexicon;
  // The table opens with its entry count, followed by u16 offsets relative to the table's start.
  // Number 3 therefore has its offset 8 bytes in.
  const std::uint16_t count = ReadU16At(s, fe->category_table);
  if (number >= count) return 0;
  const std::uint16_t offset = ReadU16At(s, fe->category_table + 2 + 2 * static_cast<std::uint32_t>(number));
  return ReadLetters(s, fe->category_table + offset, out, kMaxCategoryLetters);
}

// u16 words taken by an extended category (the extension word and its weight words) at the
// stream's position; the position is left behind them.
std::uint32_t SkipExtendedCategory(FrontEndContext* fe, std::uint32_t at) {
  const std::uint16_t extension = ReadU16At(fe->lexicon, at);
  // This lookup moves the stream into the category table, so callers carry on from offsets they
  // compute, not from the stream position.
  const std::size_t letters = CategoryLetters(fe, (extension & 0xFF) + kExtendedCategory, nullptr);
  // Up to two letters need no weight words; beyond that each word serves two more. Three or four
  // letters give 2 words in all, five give 3.
  return 1 + (letters > 2 ? static_cast<std::uint32_t>((letters - 1) / 2) : 0);
}

// The parts of a word entry, found from its head.
struct WordEntry {
  std::uint16_t head = 0;
  std::uint32_t words = 0;   // size in u16 words
  std::uint8_t readings[kMaxWordChars] = {};
};

// Computes the entry's size as well as its readings, because entries vary in length and
// FindWordInList can step to the next one only by this size. `length` must be at least 2.
WordEntry ParseWordEntry(FrontEndContext* fe, std::uint32_t at, std::size_t length) {
  ResStream* s = fe->lexicon;
  WordEntry e;
  e.head = ReadU16At(s, at);
  std::uint32_t words = static_cast<std::uint32_t>(length);  // head and characters after the first
  // The extension word comes after the characters, so its offset uses the word count reached so
  // far.
  if (((e.head >> 8) & 0x0F) == kExtendedCategory) words += SkipExtendedCategory(fe, at + 2 * words);
  if (length == 2) {
    // Two-character words keep readings and class number in one shared word, present if either
    // flag is set: class in the low byte, the readings in bits 8-10 and 11-13.
    if (e.head & (kReadingsBit | kClassesBit)) {
      const std::uint16_t w = ReadU16At(s, at + 2 * words);
      ++words;
      if (e.head & kReadingsBit) {
        e.readings[0] = (w >> 8) & 7;
        e.readings[1] = (w >> 11) & 7;
      }
      // Class values are packed two to a word, rounded up: three classes add 2 words.
      if ((e.head & kClassesBit) && (w & 0xFF)) words += static_cast<std::uint32_t>((ReadClassString(fe, w & 0xFF) + 1) / 2);
    }
  } else {
    if (e.head & kReadingsBit) {
      const std::uint16_t w = ReadU16At(s, at + 2 * words);
      ++words;
      // Three bits per character, the first character lowest; four characters use bits 0 to 11.
      for (std::size_t k = 0; k < length; ++k) e.readings[k] = (w >> (3 * k)) & 7;
    }
    if (e.head & kClassesBit) {
      const std::uint16_t w = ReadU16At(s, at + 2 * words);
      // In longer words the class word already carries the first value, so only the others need
      // room. Three classes take the class word and one more, where a two-character word needs two
      // more.
      words += 1 + ((w & 0xFF) ? static_cast<std::uint32_t>(ReadClassString(fe, w & 0xFF) / 2) : 0);
    }
  }
  e.words = words;
  return e;
}

std::uint8_t WordWeight(std::uint16_t head, std::size_t length) {
  // Longer words keep only six weight bits, as bits 6 and 7 hold the shape. Shifting by two brings
  // them to the same scale: 3F becomes FC.
  return length == 2 ? head & 0xFF : static_cast<std::uint8_t>(head << 2);
}

std::uint8_t WordShape(std::uint16_t head, std::size_t length) {
  if (length == 2) return 2;
  // Head bits 6 and 7 move to bits 4 and 5, above the length. A four-character word with both set
  // would give 34 and is reported as 44; a three-character one stays 33.
  const std::uint8_t shape = static_cast<std::uint8_t>(((head >> 2) & 0x30) | length);
  return shape == 0x34 ? 0x44 : shape;
}

// Where the character record's lists lie.
struct CharacterRecord {
  std::uint32_t list[kMaxWordChars] = {};   // offsets of the 2-, 3- and 4-character lists (index 1-3)
  std::uint32_t count[kMaxWordChars] = {};  // their sizes in u16 words
};

// Walks the record in its stored order: H, an optional extension, W, class values, list sizes,
// readings, then the word lists. Each part's position depends on the sizes before it, so no step
// can be moved. Fills index 0 of `out` and returns where the lists lie.
CharacterRecord ParseCharacterRecord(FrontEndContext* fe, std::uint32_t r, LexiconMatch* out) {
  ResStream* s = fe->lexicon;
  CharacterRecord rec;
  const std::uint16_t h = ReadU16At(s, r);
  std::uint32_t at = r + 2;
  if (((h >> 8) & 0x0F) == kExtendedCategory) at += 2 * SkipExtendedCategory(fe, at);
  const std::uint16_t w = ReadU16At(s, at);
  at += 2;
  if (w & 0xFF) at += 2 * static_cast<std::uint32_t>((ReadClassString(fe, w & 0xFF) + 1) / 2);
  // The top two bits of W choose how the list sizes are stored, and these six bits are a size or
  // part of one. Layout 0 has only two-character words, at most 63 u16 words of them; layout 3
  // leaves every list empty.
  const std::uint32_t g = (w >> 8) & 0x3F;
  std::uint32_t twos = 0, threes = 0, fours = 0;
  switch (w >> 14) {
    case 0:
      twos = g;
      break;
    case 1: {
      const std::uint16_t x = ReadU16At(s, at);
      at += 2;
      twos = x & 0xFF;
      threes = g;
      fours = x >> 8;
      break;
    }
    case 2: {
      // The wide layout spends two extra words, giving the two- and four-character lists 12-bit
      // sizes, up to 4095.
      const std::uint16_t x = ReadU16At(s, at);
      const std::uint16_t y = ReadU16At(s, at + 2);
      at += 4;
      twos = x & 0xFFF;
      fours = y & 0xFFF;
      threes = g | (x & 0xF000) >> 8 | (y & 0xF000) >> 4;
      break;
    }
    default:
      break;
  }
  const std::uint16_t n = (h >> 12) & 7;
  // For r = 1200 (hex) this gives 1000900: length 1 in the top byte and the offset in u16 words
  // below. LocateEntry doubles it to get the byte offset back.
  out->reference[0] = (r | kOneCharReferenceBit) >> 1;
  out->weight[0] = h & 0xFF;
  out->shape[0] = 1;
  out->readings[0][0] = h >> 15;
  out->reading_list = at;
  out->reading_count = n;
  // Each reading is one u16 code, and the two-character list starts right behind the last one.
  at += 2 * n;
  rec.list[1] = at;
  rec.count[1] = twos;
  rec.list[2] = at + 2 * twos;
  rec.count[2] = threes;
  rec.list[3] = rec.list[2] + 2 * threes;
  rec.count[3] = fours;
  return rec;
}

// Where a referenced entry's parts lie.
struct EntryParts {
  std::uint32_t length = 0;      // characters
  std::uint32_t first = 0;       // offset of H or the head
  std::uint16_t head = 0;
  std::uint32_t extension = 0;   // offset of the extension word (0 = not extended)
  // For an extended entry this is the first weight word, not the part behind the weights;
  // ReadWordClasses skips them itself.
  std::uint32_t after = 0;       // first word after the characters and the extension word
};

// Clears an earlier failure first, so the result reflects this entry alone. `parts` is only
// meaningful when it returns true.
bool LocateEntry(FrontEndContext* fe, std::uint32_t reference, EntryParts* parts) {
  parts->length = reference >> 24;
  if (!fe->lexicon || parts->length < 1 || parts->length > kMaxWordChars) return false;
  fe->lexicon->failed = false;
  parts->first = (reference & 0xFFFFFF) * 2;
  parts->head = ReadU16At(fe->lexicon, parts->first);
  // A character record's own word has no characters after its H.
  parts->after = parts->first + 2 * parts->length;
  if (((parts->head >> 8) & 0x0F) == kExtendedCategory) {
    parts->extension = parts->after;
    parts->after += 2;
  }
  // Words must carry the head bit, which catches a reference that does not point at an entry. In a
  // character record that bit is a reading number and may be clear.
  return !fe->lexicon->failed && (parts->length == 1 || (parts->head & kHeadBit));
}

}  // namespace

// `rest` starts at the second character, since the list already belongs to the first. Returns the
// head, which is never 0 on a match because its top bit is set; `entry` is written only then.
std::uint16_t FindWordInList(FrontEndContext* fe, const std::uint8_t* rest, std::size_t length, std::uint32_t list,
                             std::uint32_t count, std::uint32_t* entry) {
  ResStream* s = fe->lexicon;
  // Every entry takes at least two words, so the walk ends within `count` steps.
  std::uint32_t p = 0;
  while (p < count && !s->failed) {
    const std::uint32_t at = list + 2 * p;
    const std::uint16_t head = ReadU16At(s, at);
    if (!(head & kHeadBit)) return 0;  // not at an entry: the list is damaged
    int order = 0;
    for (std::size_t k = 1; k < length && order == 0; ++k) {
      order = CompareStored(ReadU16At(s, at + 2 * static_cast<std::uint32_t>(k)), StoredChar(rest + 2 * (k - 1)));
    }
    if (order > 0) return 0;  // sorted: past the key
    // The entry is parsed even when it matches, so that one running outside the module is rejected
    // instead of returned.
    const WordEntry e = ParseWordEntry(fe, at, length);
    if (s->failed) return 0;
    if (order == 0) {
      *entry = at;
      return head;
    }
    p += e.words;
  }
  return 0;
}

// Fills one result per word length, with index 0 for the character alone. The text must hold as
// many characters as `maxLength` allows, up to kMaxWordChars, as there is no check for its end.
void LookupLexicon(TtsContext*, FrontEndContext* fe, const std::uint8_t* text, std::size_t maxLength,
                   LexiconMatch* out) {
  std::memset(out, 0, sizeof *out);
  const std::uint8_t b1 = text[0], b2 = text[1];
  ResStream* s = fe->lexicon;
  if (!s || b1 < kFirstHanziRow || b1 > kLastHanziRow || b2 < kFirstCell) return;
  if (b2 == kPseudoCell && b1 - kFirstHanziRow >= kCantoneseOnlyCount) return;  // no slot: past the table
  s->failed = false;
  // All 72 rows of one cell lie side by side: B0 A1 is slot 0, B1 A1 slot 1 and B0 A2 slot 72.
  // Slots are four bytes and start after two others, so slot 72 is at byte 296.
  const std::uint32_t slotNumber = (b2 - kFirstCell) * kRowsPerCell + (b1 - kFirstHanziRow);
  const std::uint32_t slotAt = (slotNumber + 2) * 4;
  if (!SeekResStream(s, slotAt)) return;
  const std::uint32_t slot = ReadResU32(s);
  if (s->failed) return;
  // With the top bit set there is no record to parse and no word lists. The slot itself serves as
  // a reading list of one, or of none if its reference is 0.
  if (slot & 0x80000000u) {
    out->reference[0] = (slot & 0x7FFFFFFF) >> 1;
    out->weight[0] = 1;
    out->shape[0] = 1;
    out->reading_list = slotAt;
    out->reading_count = out->reference[0] ? 1 : 0;
    return;
  }
  const CharacterRecord rec = ParseCharacterRecord(fe, slot, out);
  for (std::size_t length = 2; length <= maxLength && length <= kMaxWordChars && !s->failed; ++length) {
    if (rec.count[length - 1] == 0) continue;
    std::uint32_t at = 0;
    const std::uint16_t head = FindWordInList(fe, text + 2, length, rec.list[length - 1], rec.count[length - 1], &at);
    if (!head) continue;
    // FindWordInList hands back only the head and offset, so the entry is parsed again for its
    // readings.
    const WordEntry e = ParseWordEntry(fe, at, length);
    // A two-character word at byte offset 1000 (hex) gets the reference 2000800.
    out->reference[length - 1] = static_cast<std::uint32_t>(length) << 24 | at / 2;
    out->weight[length - 1] = WordWeight(head, length);
    out->shape[length - 1] = WordShape(head, length);
    std::memcpy(out->readings[length - 1], e.readings, sizeof e.readings);
  }
  // A failure in any list also drops the character and the shorter words already found, so callers
  // never see a partial result.
  if (s->failed) std::memset(out, 0, sizeof *out);
}

std::size_t ReadCategoryString(FrontEndContext* fe, std::size_t number, std::uint8_t* out) {
  if (!fe->lexicon) return 0;
  std::uint8_t letters[kMaxCategoryLetters];
  const std::size_t n = CategoryLetters(fe, number, letters);
  for (std::size_t i = 0; i < n; ++i) out[i] = CategoryCode(static_cast<char>(letters[i]));
  return n;
}

std::size_t ReadClassString(FrontEndContext* fe, std::size_t number, std::uint8_t* out) {
  if (!fe->lexicon) return 1;
  const std::uint16_t offset = ReadU16At(fe->lexicon, fe->class_table + 2 * static_cast<std::uint32_t>(number));
  const std::size_t n = ReadLetters(fe->lexicon, fe->class_table + offset, out, kMaxClassLetters);
  // Never returns 0: an empty or unreadable string counts as one class, and the size sums in
  // ParseWordEntry depend on it. In that case `out` is left unwritten.
  return n == 0 ? 1 : n;
}

bool IsSplitEntry(FrontEndContext* fe, std::uint32_t reference) {
  const std::uint32_t length = reference >> 24;
  // One-character references are refused because that bit belongs to the reading count there.
  if (!fe->lexicon || length < 2 || length > kMaxWordChars) return false;
  return (ReadU16At(fe->lexicon, (reference & 0xFFFFFF) * 2) & kSplitBit) != 0;
}

// Always yields at least one candidate when the entry can't be read: code 6 with weight 0. Codes
// and weights run in parallel.
std::size_t ReadCategoryCandidates(TtsContext*, FrontEndContext* fe, std::uint32_t reference, std::uint8_t* codes,
                                   std::uint8_t* weights) {
  EntryParts e;
  if (!LocateEntry(fe, reference, &e)) {
    codes[0] = 6;
    weights[0] = 0;
    return 1;
  }
  ResStream* s = fe->lexicon;
  std::size_t number = (e.head >> 8) & 0x0F;
  std::uint8_t hi = e.head >> 8;
  if (e.extension) {
    const std::uint16_t extension = ReadU16At(s, e.extension);
    number = (extension & 0xFF) + kExtendedCategory;
    hi = static_cast<std::uint8_t>(extension >> 7);
  }
  const std::size_t n = ReadCategoryString(fe, number, codes);
  // Positions the branches below leave alone stay 0, such as the first of two categories outside
  // Cantonese mode.
  std::memset(weights, 0, n);
  // The weight words follow the characters and the extension word.
  auto weightWord = [&](std::size_t i) { return ReadU16At(s, e.after + 2 * static_cast<std::uint32_t>(i)); };
  if (fe->language_mode == kCantoneseMode) {
    if (n > 0) weights[0] = 128;
    if (n > 1) weights[1] = hi;
    for (std::size_t i = 2; i < n; ++i) {
      // From the third category on, each word gives two 7-bit weights, low half first: categories
      // 2 and 3 use word 0, category 4 uses word 1.
      const std::uint16_t w = weightWord((i - 2) / 2);
      weights[i] = static_cast<std::uint8_t>((i % 2 == 0 ? w : w >> 8) & 0x7F);
    }
  } else if (n == 1) {
    weights[0] = number < kExtendedCategory ? 1 : 0;
  } else if (n == 2) {
    weights[1] = hi;
  } else if (n >= 3) {
    const std::uint16_t w = weightWord(0);
    const std::size_t at = n == 3 ? 0 : 1;  // four categories start with a 0
    weights[at] = hi;
    // Both weights are 7-bit values doubled: the low byte gives this one, the high byte the next.
    // For w = 0203 (hex) they are 6 and 4.
    weights[at + 1] = static_cast<std::uint8_t>(w << 1);
    weights[at + 2] = static_cast<std::uint8_t>(w >> 7);
  }
  if (s->failed) {
    codes[0] = 6;
    weights[0] = 0;
    return 1;
  }
  return n;
}

// `letters` and `values` each need room for kMaxClassLetters entries. Returns 0 if the entry has
// no classes or a read failed, and the buffers may then be partly filled.
std::size_t ReadWordClasses(TtsContext*, FrontEndContext* fe, std::uint32_t reference, std::uint8_t* letters,
                            std::uint8_t* values) {
  EntryParts e;
  if (!LocateEntry(fe, reference, &e)) return 0;
  ResStream* s = fe->lexicon;
  std::uint32_t at = e.after;
  if (e.extension) {
    const std::size_t categories = CategoryLetters(fe, (ReadU16At(s, e.extension) & 0xFF) + kExtendedCategory, nullptr);
    // Same count as in SkipExtendedCategory; the two must agree or the class word is read from the
    // wrong place.
    if (categories > 2) at += 2 * static_cast<std::uint32_t>((categories - 1) / 2);
  }
  std::size_t valuesInWord = 2;  // values in the class word itself: none for W and two-character words
  if (e.length == 1) {
    valuesInWord = 0;            // W
  } else if (!(e.head & kClassesBit)) {
    return 0;
  } else if (e.length == 2) {
    valuesInWord = 0;            // its high byte holds the readings
  } else {
    if (e.head & kReadingsBit) at += 2;
    valuesInWord = 1;
  }
  const std::uint16_t classWord = ReadU16At(s, at);
  const std::size_t number = classWord & 0xFF;
  if (number == 0) return 0;
  const std::size_t n = std::min(ReadClassString(fe, number, letters), kMaxClassLetters);
  std::size_t v = 0;
  if (valuesInWord == 1) values[v++] = static_cast<std::uint8_t>(classWord >> 7);
  // Takes two values per word until each class has one. With four classes on a three-character
  // word, the class word gives the first, the next word two, and the one after it the last.
  for (std::uint32_t word = at + 2; v < n && !s->failed; word += 2) {
    const std::uint16_t w = ReadU16At(s, word);
    values[v++] = static_cast<std::uint8_t>((w & 0x7F) << 1);
    if (v < n) values[v++] = static_cast<std::uint8_t>(w >> 7);
  }
  return s->failed ? 0 : n;
}

std::uint8_t SetReadingFromLexicon(FrontEndContext* fe, std::uint32_t readingList, std::uint8_t readingNumber,
                                   PhoneId* initial, PhoneId* final, std::uint8_t* tone) {
  SyllableCode code = 0;
  if (fe->lexicon) {
    fe->lexicon->failed = false;
    // Only the low seven bits of the reading number count. With no lexicon or a failed read, code
    // 0 is still passed on, so the outputs are left to SetSyllableOfMode in every case.
    code = ReadU16At(fe->lexicon, readingList + 2 * static_cast<std::uint32_t>(readingNumber & 0x7F));
    if (fe->lexicon->failed) code = 0;
  }
  return SetSyllableOfMode(fe, code, initial, final, tone);
}

}  // namespace karavel::speech

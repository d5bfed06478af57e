// Writers of the Chinese lexicon and the word dictionary, and readers of their text sources.
#include "karavel/speechres/chinese_lexicon_writer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "karavel/platform/codepage.h"
#include "karavel/speech/chinese_categories.h"
#include "karavel/speech/chinese_inventory.h"
#include "pinyin_sources.h"

namespace karavel::speechres {
namespace {

// Turns word lists and reading lists into two binary modules, the lexicon and the word dictionary.
// The reading functions fill a LexiconSource or a list of DictionaryWord, and the writing
// functions check that data, number its shared strings and pack everything into a byte vector. In
// the lexicon each character has a fixed slot that leads to its record, and the record holds the
// words starting with it; the dictionary keeps tries grouped by category. Offsets are patched in
// once the part they point to has a position, so the order of the writing steps matters. Faults in
// the input leave as ManifestError.
constexpr std::size_t kSlotCount = 6768 + 55;  // GB2312 hanzi, then the Cantonese-only characters
// The slots follow two 32-bit offsets: the category table's at 0 and the class table's at 4.
constexpr std::size_t kSlotBase = 8;
// Word entries name a reading in 3 bits and the character head counts them in 3 bits, so 7
// readings (numbers 0-6) is the limit.
constexpr std::size_t kMaxReadings = 7;
constexpr std::size_t kMaxCategoryLetters = 8;
constexpr std::size_t kMaxClassLetters = 9;
constexpr std::uint16_t kSplitBit = 0x4000;
constexpr std::uint16_t kReadingsBit = 0x2000;
constexpr std::uint16_t kClassesBit = 0x1000;
// Set in a slot that holds the reading itself; a slot with this bit clear is the offset of a
// character record.
constexpr std::uint32_t kSingleReadingSlot = 0x80000000;
// The category field of a head has 4 bits. Values 0-14 are category numbers; 15 says that the
// number follows in a word of its own.
constexpr std::uint8_t kExtended = 15;
constexpr char kDefaultCategory[] = "n";

// Least significant byte first, whatever the byte order of the machine that builds the file.
void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}
void SetU32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The position where the next part will start. Slots use bit 31 as a flag, so an offset that would
// reach it must be refused here rather than be taken for a reading.
std::uint32_t Offset(const Bytes& out) {
  if (out.size() >= 0x7FFFFFFF) throw ManifestError("lexicon above 2 GB");
  return static_cast<std::uint32_t>(out.size());
}

// How the lexicon stores a character: b1 | b2 << 8.
std::uint16_t Stored(GbChar c) { return static_cast<std::uint16_t>(c >> 8 | (c & 0xFF) << 8); }

// Second bytes A1-FE are valid in all 72 rows B0-F7. FF is valid only in the first 55 rows, B0-E6,
// where the pseudo codes of the extra characters lie.
bool IsSlotChar(GbChar c) {
  const unsigned b1 = c >> 8, b2 = c & 0xFF;
  return b1 >= 0xB0 && b1 <= 0xF7 && b2 >= 0xA1 && (b2 < 0xFF || b1 - 0xB0 < 55);
}
// Counts along the first byte, then the second: B1A2 gives 1 * 72 + 1 = 73. This order puts second
// byte FF at 94 * 72 = 6768 and up, directly behind the hanzi, so the extra characters need no
// case of their own.
std::size_t SlotNumber(GbChar c) { return ((c & 0xFF) - 0xA1) * 72 + ((c >> 8) - 0xB0); }

std::string Hex(GbChar c) {
  std::ostringstream s;
  s << std::hex << std::uppercase << c;
  return s.str();
}

// Category strings by number: "n" first, short strings (which a head can name) up to 14, longer
// ones (which carry weight words) from 15 on.
class CategoryTable {
 public:
  // Takes the strings in the set's sorted order, so the same words always give the same numbers. A
  // short string that finds the first 15 numbers taken goes to the extended ones as well.
  explicit CategoryTable(const std::set<std::string>& strings) {
    names_.push_back(kDefaultCategory);
    std::vector<std::string> extended;
    for (const std::string& s : strings) {
      if (s == kDefaultCategory) continue;
      if (s.size() <= 2 && names_.size() < kExtended) names_.push_back(s); else extended.push_back(s);
    }
    while (!extended.empty() && names_.size() < kExtended) names_.push_back("");  // unused numbers
    // Extended strings must begin exactly at number 15, because PutExtension stores the number
    // less 15; the empty names added above fill the gap when there are few short strings.
    names_.insert(names_.end(), extended.begin(), extended.end());
    if (names_.size() > kExtended + 0x7F) throw ManifestError("too many category strings");
  }
  // An empty string means the default category, number 0. The filler names are therefore never
  // found by this search. The string must have been in the set given to the constructor, otherwise
  // the result is the table's size.
  std::size_t Number(const std::string& s) const {
    const std::string& key = s.empty() ? std::string(kDefaultCategory) : s;
    return static_cast<std::size_t>(std::find(names_.begin(), names_.end(), key) - names_.begin());
  }
  // The category bits of a head (bits 8-11) and the words that follow the characters.
  std::uint16_t HeadBits(std::size_t number) const {
    // Every number from 15 on gives the same field value 15, and PutExtension then has to write
    // the real number.
    return static_cast<std::uint16_t>(std::min<std::size_t>(number, kExtended) << 8);
  }
  // Goes with HeadBits: both must get the same number, and this one is called after the characters
  // of a word or right after a character's head. Numbers below 15 add nothing.
  void PutExtension(Bytes& out, std::size_t number) const {
    if (number < kExtended) return;
    PutU16(out, static_cast<std::uint16_t>(number - kExtended));
    const std::size_t letters = names_[number].size();
    // One word for every two letters after the first, rounded down: none for two letters, one for
    // three or four, three for eight. The count depends on the string's length alone, so the words
    // must be there even though they are zero.
    for (std::size_t i = 0; letters > 2 && i < (letters - 1) / 2; ++i) PutU16(out, 0);  // category weights
  }
  // Layout: the count, one 16-bit offset per string from the table's own start, then the strings.
  void Write(Bytes& out) const {
    const std::size_t start = out.size();
    PutU16(out, static_cast<std::uint16_t>(names_.size()));
    std::size_t at = 2 + 2 * names_.size();
    for (const std::string& name : names_) {
      PutU16(out, static_cast<std::uint16_t>(at));
      // A string ends with a zero unless it has the full 8 letters. The sum here must agree with
      // the bytes written below, or the later offsets would point into the wrong strings.
      at += std::min(name.size() + 1, kMaxCategoryLetters);
    }
    for (const std::string& name : names_) {
      out.insert(out.end(), name.begin(), name.end());
      if (name.size() < kMaxCategoryLetters) out.push_back(0);
    }
    if (out.size() - start > 0xFFFF) throw ManifestError("category table above 64 KB");
  }

 private:
  std::vector<std::string> names_;
};

// Class strings by number; number 0 is the empty string of words without classes.
class ClassTable {
 public:
  // Numbers the class strings in the order the words first use them. The words must have passed
  // CheckWord before, since the error message reads the first character of the text.
  explicit ClassTable(const std::vector<LexiconWord>& words) {
    names_.push_back("");
    for (const LexiconWord& w : words) {
      if (w.classes.empty()) continue;
      if (w.classes.size() > kMaxClassLetters || w.class_values.size() != w.classes.size()) {
        throw ManifestError("a word has 1 to 9 class letters and a value for each: " + Hex(w.text[0]));
      }
      if (std::find(names_.begin(), names_.end(), w.classes) == names_.end()) names_.push_back(w.classes);
    }
    // With the empty string that makes at most 256 names, so a number fits in the byte that heads
    // and layout words give it.
    if (names_.size() > 0x100) throw ManifestError("more than 255 class strings");
  }
  std::uint8_t Number(const std::string& classes) const {
    return static_cast<std::uint8_t>(std::find(names_.begin(), names_.end(), classes) - names_.begin());
  }
  // Unlike the category table this one stores no count, so the offsets start at twice the number
  // of names. A string of 9 letters has no closing zero.
  void Write(Bytes& out) const {
    std::size_t at = 2 * names_.size();
    for (const std::string& name : names_) {
      PutU16(out, static_cast<std::uint16_t>(at));
      at += std::min(name.size() + 1, kMaxClassLetters);
    }
    for (const std::string& name : names_) {
      out.insert(out.end(), name.begin(), name.end());
      if (name.size() < kMaxClassLetters) out.push_back(0);
    }
  }

 private:
  std::vector<std::string> names_;
};

// Class values from `from` on, two a word: the first in bits 0-6 (shifted right once), the
// second in bits 7-14.
void PutClassValues(Bytes& out, const std::vector<std::uint8_t>& values, std::size_t from) {
  // The values 178 and 50 become 89 | 50 << 7 = 0x1959. With an odd number of values the upper
  // field of the last word stays 0. Bit 15 stays clear in every case.
  for (std::size_t i = from; i < values.size(); i += 2) {
    // The shift drops the lowest bit, so an odd value would come back changed; it is refused
    // instead. Which values this concerns depends on `from`.
    if (values[i] % 2 != 0) throw ManifestError("class value " + std::to_string(values[i]) + " is stored in 7 bits: it must be even");
    const std::uint16_t second = i + 1 < values.size() ? values[i + 1] : 0;
    PutU16(out, static_cast<std::uint16_t>(values[i] >> 1 | second << 7));
  }
}

// All that the record of one character needs, gathered from the source. The word pointers refer
// into LexiconSource::words, so the source has to stay alive and unchanged until the record is
// written.
struct CharacterInfo {
  std::vector<std::uint16_t> readings;
  int weight = 1;
  std::string categories;
  std::string classes;
  std::vector<std::uint8_t> class_values;
  std::vector<const LexiconWord*> words[5];  // by length
};

// The position of a reading in the character's list, which is what word entries store. A code that
// is not in the list gives the list's length; CollectCharacters relies on this to find readings
// that were cut off.
std::uint8_t ReadingNumber(const CharacterInfo& info, std::uint16_t code) {
  const auto it = std::find(info.readings.begin(), info.readings.end(), code);
  return static_cast<std::uint8_t>(it - info.readings.begin());
}

// The shape high nibble a head holds for three- and four-character words.
std::uint16_t ShapeBits(const LexiconWord& w) {
  const std::size_t n = w.text.size();
  // The field has two bits. The shapes that split a word in two give 1 or 2, the length of the
  // first part, and 0x44 takes the free value 3, since its own high nibble 4 would not fit.
  if (w.shape == 0) return 0;
  if (n == 3 && (w.shape == 0x13 || w.shape == 0x23)) return w.shape >> 4;
  if (n == 4 && (w.shape == 0x14 || w.shape == 0x24)) return w.shape >> 4;
  if (n == 4 && w.shape == 0x44) return 3;
  throw ManifestError("a word of " + std::to_string(n) + " characters cannot have shape " + std::to_string(w.shape));
}

// Writes one word of a character's list: the head, the characters after the first, then the
// optional fields that the head announces. After the characters every word has bit 15 clear, while
// a head has it set, so the end of an entry can be recognised. The field order here is part of the
// format.
void PutWordEntry(Bytes& out, const LexiconWord& w, const std::map<GbChar, CharacterInfo>& chars,
                  const CategoryTable& categories, const ClassTable& classes) {
  const std::size_t n = w.text.size();
  const int weight = w.weight < 0 ? 0 : w.weight;
  std::uint16_t readings = 0;
  for (std::size_t k = 0; k < n; ++k) {
    // Three bits per character, the first one lowest. If only the second character has reading
    // number 1, the result is 1 << 3 = 8; if all characters use their main reading it is 0 and the
    // field is left out.
    readings = static_cast<std::uint16_t>(readings | ReadingNumber(chars.at(w.text[k]), w.readings[k]) << (3 * k));
  }
  const std::size_t category = categories.Number(w.categories);
  const std::uint8_t classNumber = classes.Number(w.classes);
  std::uint16_t head = 0x8000 | categories.HeadBits(category) | (readings ? kReadingsBit : 0) |
                       (classNumber ? kClassesBit : 0) | (w.split ? kSplitBit : 0);
  // Two-character words use the whole low byte for the weight. Longer ones share it between a
  // quarter of the weight in bits 0-5 and the shape in bits 6-7, hence the multiple of 4 and the
  // limit of 252.
  if (n == 2) {
    if (weight > 0xFF) throw ManifestError("a two-character word's weight is at most 255");
    if (w.shape != 0) throw ManifestError("a two-character word has no inner shape");
    head = static_cast<std::uint16_t>(head | weight);
  } else {
    if (weight % 4 != 0 || weight > 252) throw ManifestError("a longer word's weight is a multiple of 4 up to 252");
    head = static_cast<std::uint16_t>(head | weight >> 2 | ShapeBits(w) << 6);
  }
  PutU16(out, head);
  // The first character is not stored: the entry lies in the record of that character.
  for (std::size_t k = 1; k < n; ++k) PutU16(out, Stored(w.text[k]));
  categories.PutExtension(out, category);
  if (n == 2) {
    // Readings and class number share one word here, which is written when either of them is
    // present; for longer words the readings need up to 12 bits and get a word of their own.
    if (readings || classNumber) PutU16(out, static_cast<std::uint16_t>(readings << 8 | classNumber));
    if (classNumber) PutClassValues(out, w.class_values, 0);
    return;
  }
  if (readings) PutU16(out, readings);
  if (!classNumber) return;
  // The first value's lowest bit is the number's highest.
  if ((w.class_values[0] & 1) != classNumber >> 7) {
    throw ManifestError("the first class value of a longer word cannot be stored with its class string's number");
  }
  PutU16(out, static_cast<std::uint16_t>(classNumber | w.class_values[0] << 7));
  PutClassValues(out, w.class_values, 1);
}

// The character record; returns its offset.
std::uint32_t PutCharacterRecord(Bytes& out, const CharacterInfo& info, const std::map<GbChar, CharacterInfo>& chars,
                                 const CategoryTable& categories, const ClassTable& classes) {
  // Taken before anything is appended, since this is the offset the character's slot will hold.
  const std::uint32_t at = Offset(out);
  // The entries are built aside first, because the sizes of the lists come before the lists in the
  // record.
  Bytes lists[5];
  for (std::size_t n = 2; n <= 4; ++n) {
    for (const LexiconWord* w : info.words[n]) PutWordEntry(lists[n], *w, chars, categories, classes);
  }
  // Sizes count 16-bit words, not entries and not bytes.
  const std::size_t c2 = lists[2].size() / 2, c3 = lists[3].size() / 2, c4 = lists[4].size() / 2;
  const std::size_t category = categories.Number(info.categories);
  if (info.weight < 0 || info.weight > 0xFF) throw ManifestError("a character's weight is at most 255");
  // Weight in bits 0-7, category in bits 8-11, number of readings in bits 12-14.
  PutU16(out, static_cast<std::uint16_t>(info.weight | categories.HeadBits(category) | info.readings.size() << 12));
  categories.PutExtension(out, category);
  const std::uint8_t classNumber = classes.Number(info.classes);
  Bytes classValues;
  if (classNumber) PutClassValues(classValues, info.class_values, 0);
  // Writes the layout word, whose low byte is the class number and whose top two bits choose the
  // form of the sizes. The class values follow it directly, ahead of any further size words, in
  // every form.
  auto putW = [&](std::uint16_t w) {
    PutU16(out, static_cast<std::uint16_t>(w | classNumber));
    out.insert(out.end(), classValues.begin(), classValues.end());
  };
  // The smallest form that fits is taken: form 3 for no words at all, form 0 for up to 63 units of
  // two-character words only, form 1 for 8, 6 and 8 bit sizes, form 2 for 12 bits each.
  if (c2 + c3 + c4 == 0) {
    putW(3 << 14);
  } else if (c3 == 0 && c4 == 0 && c2 <= 63) {
    putW(static_cast<std::uint16_t>(c2 << 8));
  } else if (c2 <= 0xFF && c3 <= 63 && c4 <= 0xFF) {
    putW(static_cast<std::uint16_t>(1 << 14 | c3 << 8));
    PutU16(out, static_cast<std::uint16_t>(c2 | c4 << 8));
  } else if (c2 <= 0xFFF && c3 <= 0xFFF && c4 <= 0xFFF) {
    // In form 2 the size of the three-character list is spread over the spare bits of three words,
    // lowest nibble first. For 0x123 the 3 goes to bits 8-11 here, the 2 and the 1 to bits 12-15
    // of the next two words.
    putW(static_cast<std::uint16_t>(2 << 14 | (c3 & 0x0F) << 8));
    PutU16(out, static_cast<std::uint16_t>(c2 | (c3 & 0xF0) << 8));
    PutU16(out, static_cast<std::uint16_t>(c4 | (c3 & 0xF00) << 4));
  } else {
    throw ManifestError("a character starts too many words");
  }
  for (std::uint16_t code : info.readings) PutU16(out, code);
  for (std::size_t n = 2; n <= 4; ++n) out.insert(out.end(), lists[n].begin(), lists[n].end());
  return at;
}

// Has to run before other code touches a word: the rest of the writer reads the first character
// and one reading per character without checking again.
void CheckWord(const LexiconWord& w) {
  if (w.text.empty() || w.text.size() > 4 || w.readings.size() != w.text.size()) {
    throw ManifestError("a lexicon word has 1 to 4 characters and a reading for each");
  }
  for (GbChar c : w.text) {
    if (!IsSlotChar(c)) throw ManifestError("not a character of the lexicon: " + Hex(c));
  }
}

// Merges the reading lists and the words into one record per character. Reading numbers are looked
// up only after this returns, so the lists may still be reordered while the words are being taken
// in.
std::map<GbChar, CharacterInfo> CollectCharacters(const LexiconSource& source) {
  std::map<GbChar, CharacterInfo> chars;
  for (const auto& [c, readings] : source.characters) {
    if (!IsSlotChar(c)) throw ManifestError("not a character of the lexicon: " + Hex(c));
    chars[c].readings = readings;
  }
  std::set<std::vector<GbChar>> seen;
  for (const LexiconWord& w : source.words) {
    CheckWord(w);
    if (!seen.insert(w.text).second) throw ManifestError("a word is listed twice: " + Hex(w.text[0]));
    if (w.text.size() == 1) {
      CharacterInfo& info = chars[w.text[0]];
      // Removing the reading before putting it in front moves it when it is already listed, so it
      // never appears twice. The main reading must be number 0.
      std::erase(info.readings, w.readings[0]);
      info.readings.insert(info.readings.begin(), w.readings[0]);
      // A negative weight means none was given, and the character keeps its default of 1.
      if (w.weight >= 0) info.weight = w.weight;
      info.categories = w.categories;
      info.classes = w.classes;
      info.class_values = w.class_values;
      if (w.split) throw ManifestError("only a word of 2 to 4 characters carries the split mark: " + Hex(w.text[0]));
      continue;
    }
    // Each character of a longer word, not just the first, must know the reading the word uses. A
    // new one goes to the end, which leaves the main reading in place.
    for (std::size_t k = 0; k < w.text.size(); ++k) {
      CharacterInfo& info = chars[w.text[k]];
      if (std::find(info.readings.begin(), info.readings.end(), w.readings[k]) == info.readings.end()) {
        info.readings.push_back(w.readings[k]);
      }
    }
    chars[w.text[0]].words[w.text.size()].push_back(&w);
  }
  for (auto& [c, info] : chars) {
    // Cuts off the readings added last. This alone is no error, as a character may have rare
    // readings that no word uses; the check below refuses the source only if a word needs one that
    // was cut.
    if (info.readings.size() > kMaxReadings) info.readings.resize(kMaxReadings);
    for (std::size_t n = 2; n <= 4; ++n) {
      // Sorted by the characters after the first, compared byte by byte.
      std::sort(info.words[n].begin(), info.words[n].end(), [](const LexiconWord* a, const LexiconWord* b) {
        // All words in a list share their first character, so comparing whole texts orders them by
        // the rest. The first byte is the high one in a GbChar, which makes the numeric order the
        // byte order.
        return a->text < b->text;
      });
    }
  }
  // A word whose reading fell off a full list cannot be stored.
  for (const LexiconWord& w : source.words) {
    for (std::size_t k = 0; k < w.text.size(); ++k) {
      // The list has exactly 7 entries after a cut, so a missing reading gives number 7 and is
      // caught here.
      if (ReadingNumber(chars[w.text[k]], w.readings[k]) >= kMaxReadings) {
        throw ManifestError("a character has more than 7 readings: " + Hex(w.text[k]));
      }
    }
  }
  return chars;
}

// True when a record would say nothing beyond one reading and the defaults: no words, weight 1,
// category "n", no classes. If one of these defaults changes, this test has to change with it, or
// characters would lose data in their slots.
bool SingleReadingSlot(const CharacterInfo& info, const CategoryTable& categories) {
  for (std::size_t n = 2; n <= 4; ++n) {
    if (!info.words[n].empty()) return false;
  }
  return info.readings.size() <= 1 && info.weight == 1 && categories.Number(info.categories) == 0 &&
         info.classes.empty();
}

// The line number is only used in error messages, as Utf8ToGbk does not know where its text came
// from.
std::vector<GbChar> GbChars(const std::string& utf8, int line) {
  std::string gb;
  try {
    gb = Utf8ToGbk(utf8);
  } catch (const ManifestError&) {
    throw ManifestError("line " + std::to_string(line) + ": characters outside code page 936");
  }
  std::vector<GbChar> out;
  for (std::size_t i = 0; i + 1 < gb.size(); i += 2) {
    out.push_back(static_cast<GbChar>(static_cast<std::uint8_t>(gb[i]) << 8 | static_cast<std::uint8_t>(gb[i + 1])));
  }
  // An odd number of bytes shows that a single-byte character, such as a Latin letter, is in the
  // text.
  if (gb.size() % 2 != 0) throw ManifestError("line " + std::to_string(line) + ": not all characters are hanzi");
  return out;
}

// Syllables of a reading ("Bei3Jing1" -> "Bei3", "Jing1").
std::vector<std::uint16_t> ReadingCodes(const std::string& reading, int line) {
  std::vector<std::uint16_t> codes;
  std::size_t start = 0;
  // Starts at 1 so that the first capital does not close an empty syllable, and runs one step past
  // the end to close the last one. An empty reading gives no codes, which the callers' length
  // checks must deal with.
  for (std::size_t i = 1; i <= reading.size(); ++i) {
    if (i == reading.size() || std::isupper(static_cast<unsigned char>(reading[i]))) {
      try {
        codes.push_back(ReadingCode(reading.substr(start, i - start)));
      } catch (const ManifestError& e) {
        throw ManifestError("line " + std::to_string(line) + ": " + e.what());
      }
      start = i;
    }
  }
  return codes;
}

// The high nibble is the length of the first part, the low one the length of the word: a|bc gives
// 0x13 and ab|cd gives 0x24. Four single characters give 0x44. Other divisions, abc|d among them,
// are refused.
std::uint8_t ShapeOf(const std::vector<std::size_t>& boundaries, std::size_t length, int line) {
  if (boundaries.empty()) return 0;
  if (length == 3 && boundaries.size() == 1) return static_cast<std::uint8_t>(boundaries[0] << 4 | 3);
  if (length == 4 && boundaries.size() == 1 && boundaries[0] <= 2) return static_cast<std::uint8_t>(boundaries[0] << 4 | 4);
  if (length == 4 && boundaries.size() == 3) return 0x44;
  throw ManifestError("line " + std::to_string(line) + ": the lexicon keeps boundaries a|bc, ab|c, a|bcd, ab|cd, a|b|c|d");
}

// Dictionary data: the trie of one block's first character.
struct TrieNode {
  std::map<std::uint16_t, TrieNode> children;  // keyed by the stored character's byte order
  const DictionaryWord* word = nullptr;
};

std::uint16_t ByteOrder(GbChar c) { return c; }  // b1 << 8 | b2 compares as the bytes do

// Collects the trie nodes of all blocks in one byte vector, with offsets counted from its start.
// While writing it numbers each syllable it meets in the map passed in, so that map is complete
// only after the last WriteChain call.
class DictionaryData {
 public:
  explicit DictionaryData(std::map<std::string, std::uint16_t>& ids) : ids_(ids) {}
  Bytes data;

  // Writes a chain of siblings; returns the first node's offset.
  std::uint32_t WriteChain(const std::map<std::uint16_t, TrieNode>& nodes) {
    // Positions are kept as indexes because `data` grows, and may move in memory, while the chains
    // below are written.
    std::vector<std::size_t> at;
    std::vector<const TrieNode*> order;
    for (const auto& [c, node] : nodes) {
      at.push_back(data.size());
      order.push_back(&node);
      data.push_back(1);
      PutU16(data, Stored(c));
      PutU32(data, 0xFFFFFFFF);  // child
      PutU32(data, 0xFFFFFFFF);  // sibling
      PutMark(node.word);
    }
    // All siblings are written before any of their children. A node's child offset lies 3 bytes
    // into it and its sibling offset 7 bytes in; the links that stay 0xFFFFFFFF mean there is no
    // such node.
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (!order[i]->children.empty()) SetU32(data, at[i] + 3, WriteChain(order[i]->children));
      if (i + 1 < order.size()) SetU32(data, at[i] + 7, static_cast<std::uint32_t>(at[i + 1]));
    }
    // The chain must not be empty. Recursion happens only for nodes with children, and
    // WriteWordDictionary accepts only words of two or more characters, so each first character
    // has at least one node below it.
    return static_cast<std::uint32_t>(at.front());
  }

 private:
  void PutMark(const DictionaryWord* w) {
    if (!w) {
      data.push_back(0);
      return;
    }
    // Bit 0 the word's end, bits 1-6 the first six characters' own readings, then 7 a byte.
    std::vector<std::uint8_t> marks{1};
    // Characters 0-5 use bits 1-6 of the first byte. Character 6 gives bit 7, which becomes bit 0
    // of byte 1, and character 13 starts byte 2.
    for (std::size_t k = 0; k < w->readings.size(); ++k) {
      const std::size_t bit = k + 1;
      const std::size_t byte = bit < 7 ? 0 : 1 + (bit - 7) / 7;
      const std::size_t shift = bit < 7 ? bit : (bit - 7) % 7;
      if (marks.size() <= byte) marks.resize(byte + 1, 0);
      if (w->readings[k]) marks[byte] = static_cast<std::uint8_t>(marks[byte] | 1 << shift);
    }
    while (marks.size() > 1 && marks.back() == 0) marks.pop_back();
    // Bit 7 says that another mark byte follows, so it is set on all but the last. This must come
    // after the empty bytes at the end are removed.
    for (std::size_t i = 0; i + 1 < marks.size(); ++i) marks[i] |= 0x80;
    data.insert(data.end(), marks.begin(), marks.end());
    for (std::uint16_t code : w->readings) {
      // Characters without a reading of their own are skipped; the mark bits tell which characters
      // the stored pairs belong to.
      if (!code) continue;
      char name[8];
      const std::size_t n = speech::MandarinSyllableName((code >> 4) - 1, name);
      const std::string pinyin(name, n);
      // The next free number, from 1 up, is used only if the syllable is new; otherwise emplace
      // leaves the earlier entry alone and returns it.
      const auto [it, added] = ids_.emplace(pinyin, static_cast<std::uint16_t>(ids_.size() + 1));
      PutU16(data, it->second);
      PutU16(data, static_cast<std::uint16_t>('0' + (code & 0x0F)));
    }
    std::uint8_t byte = 0;
    std::size_t field = 0;
    for (std::uint8_t length : w->sub_words) {
      // Two bits per sub-word, length less 1, lowest bits first: lengths 2, 1, 2 give 1 | 0 << 2 |
      // 1 << 4 = 0x11. A part-filled last byte is written after the loop.
      byte = static_cast<std::uint8_t>(byte | (length - 1) << (2 * (field % 4)));
      if (++field % 4 == 0) {
        data.push_back(byte);
        byte = 0;
      }
    }
    if (field % 4 != 0) data.push_back(byte);
  }

  std::map<std::string, std::uint16_t>& ids_;
};

}  // namespace

// Only the first letter is lowered, which matches syllables written with one leading capital. The
// tone digit is required, even for the neutral tone.
std::uint16_t ReadingCode(const std::string& syllable) {
  if (syllable.size() < 2 || !std::isdigit(static_cast<unsigned char>(syllable.back()))) {
    throw ManifestError("not a syllable with its tone digit: " + syllable);
  }
  std::string name = syllable.substr(0, syllable.size() - 1);
  name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  std::uint16_t index = speech::FindMandarinSyllableByName(name.data(), name.size());
  if (index == speech::kNoSyllableIndex && name == "nve") index = speech::FindMandarinSyllableByName("nue", 3);  // nüe
  if (index == speech::kNoSyllableIndex) throw ManifestError("not a Mandarin syllable: " + syllable);
  const int digit = syllable.back() - '0';
  return speech::MakeSyllableCode(index, static_cast<std::uint8_t>(digit == 0 ? 5 : digit));
}

// Order matters: categories are numbered first, then CollectCharacters checks the words, which
// ClassTable and the records rely on. Slots are reserved with their final size, so records can be
// appended while the slots are filled in.
Bytes WriteChineseLexicon(const LexiconSource& source) {
  std::set<std::string> strings;
  for (const LexiconWord& w : source.words) {
    if (w.categories.size() > kMaxCategoryLetters) throw ManifestError("a category string has at most 8 letters");
    if (!w.categories.empty()) strings.insert(w.categories);
  }
  const CategoryTable categories(strings);
  const std::map<GbChar, CharacterInfo> chars = CollectCharacters(source);
  const ClassTable classes(source.words);
  Bytes out(kSlotBase + 4 * kSlotCount, 0);
  // Characters that the source does not mention keep this value, a single reading slot with
  // reading 0.
  for (std::size_t i = 0; i < kSlotCount; ++i) SetU32(out, kSlotBase + 4 * i, kSingleReadingSlot);
  for (const auto& [c, info] : chars) {
    const std::size_t slot = kSlotBase + 4 * SlotNumber(c);
    if (SingleReadingSlot(info, categories)) {
      SetU32(out, slot, kSingleReadingSlot | (info.readings.empty() ? 0 : info.readings[0]));
    } else {
      SetU32(out, slot, PutCharacterRecord(out, info, chars, categories, classes));
    }
  }
  // Both tables come after the last record, and their offsets go into the first two fields of the
  // file.
  SetU32(out, 0, Offset(out));
  categories.Write(out);
  SetU32(out, 4, Offset(out));
  classes.Write(out);
  return out;
}

LexiconSource ReadLexiconSource(const std::filesystem::path& unihan, const std::filesystem::path& wordList) {
  LexiconSource source;
  std::ifstream unihanIn(unihan);
  std::ifstream wordsIn(wordList);
  if (!unihanIn) throw ManifestError("cannot read " + unihan.string());
  if (!wordsIn) throw ManifestError("cannot read " + wordList.string());
  for (const auto& [codePoint, readings] : pinyin::tools::ReadUnihanMandarin(unihanIn)) {
    // Only a code point that fits in one UTF-16 unit can be converted below, so supplementary
    // characters and surrogates are passed over.
    if (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint < 0xE000)) continue;
    const std::string gb = FromUtf16(CodePage::Gbk, std::u16string(1, static_cast<char16_t>(codePoint)));
    if (gb.size() != 2) continue;
    const GbChar c = static_cast<GbChar>(static_cast<std::uint8_t>(gb[0]) << 8 | static_cast<std::uint8_t>(gb[1]));
    // Converting back must return the same character, so a code reached only by an approximate
    // match gives no reading. Second byte FF is left out because those slots belong to the extra
    // characters, not to Unihan.
    if (!IsSlotChar(c) || (c & 0xFF) == 0xFF || ToUtf16(CodePage::Gbk, gb) != std::u16string(1, static_cast<char16_t>(codePoint))) continue;
    std::vector<std::uint16_t>& codes = source.characters[c];
    for (const std::string& r : readings) {
      try {
        const std::uint16_t code = ReadingCode(r);
        // Readings that end in the same code are kept once, at their first place, so the main
        // reading stays in front.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
      } catch (const ManifestError&) {
        // Unihan spells a few interjections outside the syllable inventory; they are left out.
      }
    }
  }
  if (source.characters.empty()) throw ManifestError(unihan.string() + " holds no GB2312 readings");
  const pinyin::tools::WordListResult list = pinyin::tools::ReadWordListEntries(wordsIn);
  if (!list.error.empty()) throw ManifestError(wordList.string() + ": " + list.error);
  for (const pinyin::tools::WordListEntry& e : list.entries) {
    LexiconWord w;
    w.text = GbChars(e.word, e.line);
    if (w.text.size() > 4) continue;  // longer words belong to the word dictionary
    // Only the part before the first "/" is used; without one the whole field is taken.
    w.readings = ReadingCodes(e.reading.substr(0, e.reading.find('/')), e.line);
    w.weight = e.weight;
    w.categories = e.categories;
    w.shape = ShapeOf(e.boundaries, w.text.size(), e.line);
    source.words.push_back(std::move(w));
  }
  return source;
}

// Words that only a reading list gives weigh a little more than the hand-listed ones, so that
// where the two cut a text apart at equal cost the hand-listed word wins (说|中文, not 说中|文).
constexpr int kReadingListWeight = 8;

void AddReadingList(LexiconSource& source, const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw ManifestError("cannot read " + path.string());
  const pinyin::tools::WordListResult list = pinyin::tools::ReadWordListEntries(in);
  if (!list.error.empty()) throw ManifestError(path.string() + ": " + list.error);
  for (const pinyin::tools::WordListEntry& e : list.entries) {
    const std::vector<GbChar> text = GbChars(e.word, e.line);
    if (text.size() > 4) continue;  // longer words belong to the word dictionary
    std::vector<std::uint16_t> readings;
    try {
      readings = ReadingCodes(e.reading.substr(0, e.reading.find('/')), e.line);
    } catch (const ManifestError&) {
      // Unlike the hand-made word list, where an unknown syllable stops the build, such an entry
      // is skipped here.
      continue;  // a few rare readings lie outside the voice's syllable inventory
    }
    auto word = std::find_if(source.words.begin(), source.words.end(), [&](const LexiconWord& w) { return w.text == text; });
    if (word != source.words.end()) {
      // A listed word changes its readings only; weight, categories and shape stay as they were.
      word->readings = readings;
    } else if (text.size() > 1) {
      source.words.push_back({text, readings, kReadingListWeight, "", ShapeOf(e.boundaries, text.size(), e.line)});
    }
    if (text.size() == 1) {
      // A character goes to the reading lists even if it is not a word. If it is also listed as a
      // word, the line above has already changed that entry, so CollectCharacters does not put the
      // old reading back in front.
      std::vector<std::uint16_t>& codes = source.characters[text[0]];
      std::erase(codes, readings[0]);
      codes.insert(codes.begin(), readings[0]);
    }
  }
}

namespace {

// The fields after a word's categories: "split" and "<class letter>=<value>".
void ReadWordMarks(LexiconWord& word, const std::vector<std::string>& fields, const std::string& where) {
  // Clears earlier marks, so a later line for the same word replaces them instead of adding to
  // them.
  word.classes.clear();
  word.class_values.clear();
  word.split = false;
  for (std::size_t i = 2; i < fields.size(); ++i) {
    const std::string& field = fields[i];
    if (field == "split") {
      word.split = true;
      continue;
    }
    int value = -1;
    // At most three digits are let through, so stoi cannot overflow. "x=178" is taken, while
    // "x=300" is parsed but fails the range check that follows.
    if (field.size() >= 3 && field[1] == '=' && field[0] > ' ' && field.find_first_not_of("0123456789", 2) == std::string::npos &&
        field.size() <= 5) {
      value = std::stoi(field.substr(2));
    }
    if (value < 0 || value > 0xFF) throw ManifestError(where + "not split or <class letter>=<value 0-255>: " + field);
    word.classes.push_back(field[0]);
    word.class_values.push_back(static_cast<std::uint8_t>(value));
  }
  if (word.classes.size() > kMaxClassLetters) throw ManifestError(where + "a word has at most 9 class letters");
}

// Calls back with each line's TAB-separated fields and its number, past blank and # lines.
void ForEachTabLine(const std::filesystem::path& path,
                    const std::function<void(int, const std::vector<std::string>&)>& take) {
  std::ifstream in(path);
  if (!in) throw ManifestError("cannot read " + path.string());
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts skipped lines too, so the numbers in messages match the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    take(number, fields);
  }
}

}  // namespace

void AddLexiconCategories(LexiconSource& source, const std::filesystem::path& path) {
  ForEachTabLine(path, [&](int number, const std::vector<std::string>& fields) {
    const std::string where = path.string() + ": line " + std::to_string(number) + ": ";
    const std::string letters = fields.size() < 2 ? "" : fields[1];
    if (letters.empty() || letters.size() > kMaxCategoryLetters) throw ManifestError(where + "not word<TAB>1-8 category letters");
    const std::vector<GbChar> text = GbChars(fields[0], number);
    auto word = std::find_if(source.words.begin(), source.words.end(), [&](const LexiconWord& w) { return w.text == text; });
    if (word == source.words.end()) {
      // A missing character is added with its main reading and no weight of its own. An empty text
      // finds its way to the error below through the length test.
      const auto c = source.characters.find(text.empty() ? 0 : text[0]);
      if (text.size() != 1 || c == source.characters.end() || c->second.empty()) {
        throw ManifestError(where + "a longer word or a character without reading is not in the lexicon");
      }
      source.words.push_back({text, {c->second[0]}, -1, "", 0});
      // push_back may move the vector's contents, so the earlier iterator has to be taken anew.
      word = source.words.end() - 1;
    }
    word->categories = letters;
    ReadWordMarks(*word, fields, where);
  });
}

// Builds the tries, then five parts: syllables, blocks, first characters, their node offsets and
// the trie data. The trie holds pointers into `words`, which must not change until the data is
// written.
Bytes WriteWordDictionary(const std::vector<DictionaryWord>& words) {
  // Blocks by category; within a block, a trie per first character.
  std::map<std::uint8_t, std::map<std::uint16_t, TrieNode>> blocks;
  for (const DictionaryWord& w : words) {
    std::size_t total = 0;
    for (std::uint8_t length : w.sub_words) total += length;
    if (w.text.size() < 2 || w.text.size() > 64 || w.readings.size() != w.text.size() || total != w.text.size() ||
        std::any_of(w.sub_words.begin(), w.sub_words.end(), [](std::uint8_t l) { return l < 1 || l > 4; })) {
      throw ManifestError("a dictionary word has 2 to 64 characters, a reading slot each and sub-words of 1-4");
    }
    // Words are unique within a category only; the same text may stand in two blocks.
    TrieNode* node = &blocks[w.category][ByteOrder(w.text[0])];
    for (std::size_t k = 1; k < w.text.size(); ++k) node = &node->children[ByteOrder(w.text[k])];
    if (node->word) throw ManifestError("a dictionary word is listed twice");
    node->word = &w;
  }
  std::map<std::string, std::uint16_t> ids;
  DictionaryData data(ids);
  Bytes blockTable, firstTable, nodeTable;
  PutU32(blockTable, static_cast<std::uint32_t>(blocks.size()));
  for (const auto& [category, firsts] : blocks) {
    PutU16(blockTable, category);
    PutU32(blockTable, static_cast<std::uint32_t>(firsts.size()));
    for (const auto& [c, root] : firsts) {
      // The first character is kept in this table and not in the trie. Entry i here belongs to
      // entry i of the node table, and both run on through all blocks, so a block's share starts
      // after the counts of the blocks before it.
      PutU16(firstTable, Stored(c));
      PutU32(nodeTable, data.WriteChain(root.children));
    }
  }
  Bytes syllables;
  // Must come after the tries, which hand out the numbers. The map runs in alphabetical order, not
  // in order of number, so each number is stored with its syllable.
  PutU16(syllables, static_cast<std::uint16_t>(ids.size()));
  for (const auto& [pinyin, id] : ids) {
    PutU16(syllables, id);
    syllables.insert(syllables.end(), pinyin.begin(), pinyin.end());
    syllables.push_back(0);
  }
  Bytes out(20, 0);
  auto append = [&out](const Bytes& part, std::size_t header) {
    // `header` is the place of this part's offset in the 20-byte start of the file. The padding
    // after each part makes the next one begin at an even offset.
    SetU32(out, header, Offset(out));
    out.insert(out.end(), part.begin(), part.end());
    if (out.size() % 2) out.push_back(0);
  };
  append(syllables, 0);
  append(blockTable, 4);
  append(firstTable, 8);
  append(nodeTable, 12);
  append(data.data, 16);
  return out;
}

std::vector<DictionaryWord> ReadDictionaryWords(const std::filesystem::path& path) {
  std::vector<DictionaryWord> words;
  ForEachTabLine(path, [&](int number, const std::vector<std::string>& fields) {
    if (fields.size() != 3 || fields[2].size() != 1) {
      throw ManifestError(path.string() + ": line " + std::to_string(number) + ": not word<TAB>Reading<TAB>category letter");
    }
    DictionaryWord w;
    std::string plain;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= fields[0].size(); ++i) {
      // The end of the text closes the last sub-word as "|" does: a word written 2|1 gives lengths
      // 2 and 1. The split is made on UTF-8 text, since in code page 936 the byte of "|" can also
      // be the second half of a character.
      if (i < fields[0].size() && fields[0][i] != '|') continue;
      const std::vector<GbChar> part = GbChars(fields[0].substr(start, i - start), number);
      if (part.empty() || part.size() > 4) throw ManifestError(path.string() + ": line " + std::to_string(number) + ": sub-words have 1 to 4 characters");
      w.text.insert(w.text.end(), part.begin(), part.end());
      w.sub_words.push_back(static_cast<std::uint8_t>(part.size()));
      start = i + 1;
    }
    w.readings = ReadingCodes(fields[1], number);
    w.category = speech::CategoryCode(fields[2][0]);
    if (w.readings.size() != w.text.size()) {
      throw ManifestError(path.string() + ": line " + std::to_string(number) + ": one syllable a character");
    }
    words.push_back(std::move(w));
  });
  return words;
}

}  // namespace karavel::speechres

/*
 * Turns three kinds of text into QX-coded words with tone-digit readings. Unihan lines pass
 * through ReadUnihanMandarin and ToneNumberReading and are then sorted by GB2312 code; word list
 * lines are checked for syntax by ReadWordListEntries and for their characters by ReadWordList.
 * ExpandContextRules comes last, since it composes readings from a map of words already read.
 * HanziQx decides in all three which characters are allowed. Faulty word list and rule lines end
 * up in the result's error text, so a caller must look at it before using the words.
 */
#include "pinyin_sources.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/qx_code.h"
#include "karavel/platform/codepage.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace karavel::pinyin::tools {
namespace {

// Tone 0 is for ü, which needs respelling but bears no tone mark: "nü" becomes "Nv0". Each entry
// is a single UTF-16 unit, so a letter written with a separate combining mark is not found.
struct MarkedLetter {
  char16_t letter;
  const char* plain;  // as readings spell it
  int tone;
};

// The tone-marked letters Unihan's kMandarin uses.
constexpr MarkedLetter kMarkedLetters[] = {
    {u'ā', "a", 1}, {u'á', "a", 2}, {u'ǎ', "a", 3}, {u'à', "a", 4}, {u'ē', "e", 1},
    {u'é', "e", 2}, {u'ě', "e", 3}, {u'è', "e", 4}, {u'ī', "i", 1}, {u'í', "i", 2},
    {u'ǐ', "i", 3}, {u'ì', "i", 4}, {u'ō', "o", 1}, {u'ó', "o", 2}, {u'ǒ', "o", 3},
    {u'ò', "o", 4}, {u'ū', "u", 1}, {u'ú', "u", 2}, {u'ǔ', "u", 3}, {u'ù', "u", 4},
    {u'ǖ', "v", 1}, {u'ǘ', "v", 2}, {u'ǚ', "v", 3}, {u'ǜ', "v", 4}, {u'ü', "v", 0},
    {u'ḿ', "m", 2}, {u'ń', "n", 2}, {u'ň', "n", 3}, {u'ǹ', "n", 4},
};

// The cast matters because isupper is undefined for negative values, which bytes of UTF-8 text can
// be where char is signed.
bool IsSyllableStart(std::string_view text, std::size_t pos) {
  return pos < text.size() && std::isupper(static_cast<unsigned char>(text[pos]));
}

// The QX text of a UTF-8 word when every character is a GB2312 hanzi.
std::optional<std::string> HanziQx(std::string_view utf8, const engine::GbUnicodeTables& tables) {
  std::u16string text = Utf8ToUtf16(utf8);
  // An empty text is no word, so ExpandContextRules has to treat a missing neighbour itself.
  if (text.empty()) return std::nullopt;
  for (char16_t unit : text) {
    std::optional<std::uint16_t> gb = tables.FindUnicodeInUniGb(unit);
    // The hanzi of GB2312 have a first byte from B0 to F7 and a second byte from A1; lower second
    // bytes belong to GBK's additions. One character outside the range refuses the whole word.
    if (!gb || *gb < 0xB0A1 || *gb > 0xF7FE || (*gb & 0xFF) < 0xA1) return std::nullopt;
  }
  return engine::Utf16ToQx(tables, text);
}

// 0 is the neutral tone; there is no 5, so "Zhong5" is refused.
bool IsToneDigit(char c) { return c >= '0' && c <= '4'; }

// Syllables of the first alternative of a reading (an erhua "r" after a tone digit is one).
std::size_t SyllableCount(std::string_view reading) {
  // Without a "/" find gives npos and substr takes the whole reading.
  std::string_view first = reading.substr(0, reading.find('/'));
  std::size_t count = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    // "Yi1Dian3r" counts Y, D and the final r, 3 in all. The r of "Er3" follows a letter, not a
    // digit, and adds nothing.
    count += std::isupper(static_cast<unsigned char>(first[i])) || (first[i] == 'r' && i > 0 && IsToneDigit(first[i - 1]));
  }
  return count;
}

// An empty column between two tabs is kept, but a tab at the end of the line adds no field: a
// word, its reading and a final tab give two.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

std::optional<std::string> ToneNumberReading(std::string_view markedUtf8) {
  std::u16string marked = Utf8ToUtf16(markedUtf8);
  std::string plain;
  int tone = 0;
  for (char16_t unit : marked) {
    if (unit >= u'a' && unit <= u'z') {
      plain += static_cast<char>(unit);
      continue;
    }
    const MarkedLetter* found =
        std::find_if(std::begin(kMarkedLetters), std::end(kMarkedLetters),
                     [unit](const MarkedLetter& m) { return m.letter == unit; });
    // A unit that is neither a-z nor in the table, such as a digit or a capital, refuses the
    // syllable, and so does a second tone mark. ü has tone 0 and may stand beside a marked letter.
    if (found == std::end(kMarkedLetters) || (tone != 0 && found->tone != 0)) return std::nullopt;
    plain += found->plain;
    if (found->tone != 0) tone = found->tone;
  }
  if (plain.empty()) return std::nullopt;
  // The capital marks where a syllable starts once readings are joined; IsReadingSyntax and
  // SyllableCount depend on it.
  plain[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(plain[0])));
  return plain + static_cast<char>('0' + tone);
}

bool IsReadingSyntax(std::string_view reading) {
  std::size_t pos = 0;
  // Each round takes one syllable: a capital, small letters if there are any, a tone digit, then
  // an optional r and "/". What is left must start with a capital again, so "Dian3rr" fails at its
  // second r.
  while (pos < reading.size()) {
    if (!IsSyllableStart(reading, pos)) return false;
    ++pos;
    while (pos < reading.size() && std::islower(static_cast<unsigned char>(reading[pos]))) ++pos;
    if (pos >= reading.size() || !IsToneDigit(reading[pos])) return false;
    ++pos;
    if (pos < reading.size() && reading[pos] == 'r') ++pos;  // erhua
    if (pos < reading.size() && reading[pos] == '/') ++pos;
  }
  // The loop lets an empty text and a final "/" through, so both are refused here.
  return !reading.empty() && reading.back() != '/';
}

std::map<char32_t, std::vector<std::string>> ReadUnihanMandarin(std::istream& in) {
  std::map<char32_t, std::vector<std::string>> readings;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields = SplitTabs(line);
    // Comments, blank lines and other properties are skipped, not reported.
    if (fields.size() != 3 || fields[1] != "kMandarin" || fields[0].rfind("U+", 0) != 0) continue;
    const char32_t codePoint = static_cast<char32_t>(std::stoul(fields[0].substr(2), nullptr, 16));
    std::stringstream values(fields[2]);
    for (std::string value; values >> value;) {
      std::optional<std::string> reading = ToneNumberReading(value);
      // The map entry is made only for a reading that was understood, so no code point gets an
      // empty list.
      if (reading) readings[codePoint].push_back(*reading);
    }
  }
  return readings;
}

SourceResult ReadUnihanReadings(std::istream& in, const engine::GbUnicodeTables& tables) {
  // Keyed by GB2312 code, the map sorts the words whatever the order of the input.
  std::map<std::uint16_t, DictionaryWord> byGb;
  for (const auto& [codePoint, readings] : ReadUnihanMandarin(in)) {
    if (codePoint > 0xFFFF) continue;  // GB2312 holds only BMP characters
    // Without the check above, U+20000 would be cut to 0 here.
    char16_t unit = static_cast<char16_t>(codePoint);
    std::optional<std::uint16_t> gb = tables.FindUnicodeInUniGb(unit);
    // The lookup above gives a code but does not test it; HanziQx adds the check for the hanzi
    // range.
    std::optional<std::string> qx = HanziQx(Utf16ToUtf8(std::u16string(1, unit)), tables);
    // kMandarin lists the mainland reading first.
    if (!gb || !qx || readings.empty()) continue;
    byGb[*gb] = {*qx, readings.front()};
  }
  SourceResult result;
  // Only the words are moved out; the keys stay for the check below.
  for (auto& [gb, word] : byGb) result.words.push_back(std::move(word));
  // The first key is the smallest code, so this holds whenever 啊 (B0A1) got no reading. The words
  // found are returned all the same.
  if (byGb.empty() || byGb.begin()->first != 0xB0A1) {
    result.error = "the Unihan readings lack the first hanzi (GB2312 B0A1)";
  }
  return result;
}

WordListResult ReadWordListEntries(std::istream& in) {
  WordListResult result;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Comments and blank lines count too, so the number matches the line in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = SplitTabs(line);
    WordListEntry entry;
    entry.line = number;
    // The size is tested first because fields[1] need not exist.
    bool good = fields.size() >= 2 && fields.size() <= 4 && IsReadingSyntax(fields[1]);
    if (good) {
      entry.reading = fields[1];
      std::u16string word = Utf8ToUtf16(fields[0]);
      std::u16string plain;
      for (char16_t unit : word) {
        // A boundary is stored as the number of characters before it: 火车|站 gives 2. In 火||车 the
        // second mark finds 1 already stored and fails.
        if (unit != u'|') {
          plain += unit;
        } else if (plain.empty() || (!entry.boundaries.empty() && entry.boundaries.back() == plain.size())) {
          good = false;  // a boundary needs characters on both sides
        } else {
          entry.boundaries.push_back(plain.size());
        }
      }
      // A mark at the end shows only now: 火车| stores 2, which is not below the length of 2.
      good = good && !plain.empty() && (entry.boundaries.empty() || entry.boundaries.back() < plain.size()) &&
             SyllableCount(fields[1]) == plain.size();
      entry.word = Utf16ToUtf8(plain);
    }
    if (good && fields.size() >= 3 && !fields[2].empty()) {
      // At most three digits reach stoi, so it cannot overflow; 256 to 999 are caught by the test
      // after it.
      const bool digits = fields[2].size() <= 3 && std::all_of(fields[2].begin(), fields[2].end(), ::isdigit);
      entry.weight = digits ? std::stoi(fields[2]) : -1;
      good = digits && entry.weight <= 255;
    }
    if (good && fields.size() == 4) {
      entry.categories = fields[3];
      good = entry.categories.size() <= 8;
    }
    if (!good) {
      result.error = "line " + std::to_string(number) + ": \"" + line +
                     "\" is not a word of GB2312 hanzi (at most 19), a TAB and its reading of "
                     "one syllable a character, then optionally a weight (0-255) and category letters";
      // Entries of the lines before the faulty one stay in the result.
      return result;
    }
    result.entries.push_back(std::move(entry));
  }
  return result;
}

namespace {

std::size_t QxChars(std::string_view qx) { return qx.size() / 2; }

// The reading of a run of QX characters as `known` gives it: the longest known word at each
// place, else nothing.
std::optional<std::string> KnownReading(std::string_view qx, const std::map<std::string, std::string>& known) {
  std::string reading;
  for (std::size_t pos = 0; pos < qx.size();) {
    // Lengths are in bytes and go down by 2, one QX character at a time. If 银行 is known and 银行钱 is
    // not, the first 4 bytes match and 行 is not looked up by itself. An empty run skips the loop
    // and gives an empty reading, which contexts with neighbours on one side rely on.
    std::size_t length = std::min(qx.size() - pos, kMaxWordBytes);
    auto found = known.end();
    for (; length >= 2; length -= 2) {
      found = known.find(std::string(qx.substr(pos, length)));
      if (found != known.end()) break;
    }
    if (found == known.end()) return std::nullopt;
    reading += found->second.substr(0, found->second.find('/'));  // the first alternative
    pos += length;
  }
  return reading;
}

}  // namespace

SourceResult ExpandContextRules(std::istream& in, const engine::GbUnicodeTables& tables,
                                const std::map<std::string, std::string>& known) {
  SourceResult result;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& what) {
      result.error = "line " + std::to_string(number) + ": " + what + ": \"" + line + "\"";
      return result;
    };
    std::vector<std::string> fields = SplitTabs(line);
    std::optional<std::string> character = fields.size() == 3 ? HanziQx(fields[0], tables) : std::nullopt;
    // The reading is set into a longer one, so it must be one syllable without alternatives.
    // SyllableCount looks no further than the first "/", hence the separate search for it. A line
    // without three fields leaves character empty, which keeps fields[1] from being read.
    if (!character || QxChars(*character) != 1 || !IsReadingSyntax(fields[1]) || SyllableCount(fields[1]) != 1 ||
        fields[1].find('/') != std::string::npos) {
      return fail("expected a character, a TAB, its reading of one syllable, a TAB and contexts");
    }
    std::stringstream contexts(fields[2]);
    for (std::string context; contexts >> context;) {
      const std::size_t mark = context.find('~');
      if (mark == std::string::npos || context.find('~', mark + 1) != std::string::npos || context.size() == 1) {
        return fail("a context holds \"~\" once and a neighbour");
      }
      // HanziQx refuses empty text, so a side without neighbours gets an empty string directly.
      std::optional<std::string> before = mark == 0 ? std::string() : HanziQx(context.substr(0, mark), tables);
      std::optional<std::string> after =
          mark + 1 == context.size() ? std::string() : HanziQx(context.substr(mark + 1), tables);
      if (!before || !after) return fail("\"" + context + "\" is not GB2312 hanzi around \"~\"");
      const std::string word = *before + *character + *after;
      if (word.size() > kMaxWordBytes) return fail("\"" + context + "\" makes a word longer than 19 characters");
      // A word that already has a reading wins over the rule. Words made here are not added to
      // known, so a context given twice is written twice.
      if (known.count(word)) continue;
      std::optional<std::string> left = KnownReading(*before, known), right = KnownReading(*after, known);
      if (!left || !right) return fail("no reading for a neighbour in \"" + context + "\"");
      // For 还 with ~银行钱 this joins an empty left side, Huan2 and Yin2Hang2Qian2.
      result.words.push_back({word, *left + fields[1] + *right});
    }
  }
  return result;
}

SourceResult ReadWordList(std::istream& in, const engine::GbUnicodeTables& tables) {
  WordListResult entries = ReadWordListEntries(in);
  SourceResult result;
  // The entries all come before a line with a syntax fault, so when one of them fails below, its
  // error replaces this one and the earliest faulty line is reported.
  result.error = entries.error;
  for (const WordListEntry& entry : entries.entries) {
    std::optional<std::string> qx = HanziQx(entry.word, tables);
    if (!qx || qx->size() > kMaxWordBytes) {
      result.error = "line " + std::to_string(entry.line) + ": \"" + entry.word +
                     "\" is not a word of GB2312 hanzi (at most 19)";
      return result;
    }
    result.words.push_back({*qx, entry.reading});
  }
  return result;
}

}  // namespace karavel::pinyin::tools

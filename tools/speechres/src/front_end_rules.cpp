/*
 * Compiles four kinds of line-based rule text into binary tables: pattern rules, category pair
 * costs, polyphone rules and word patterns. Each public writer passes its source through a shared
 * line reader, which strips comments and adds the line number to errors, and collects the parsed
 * lines in memory. Once the sizes are known it lays out a small header, then the data, with
 * numbers low byte first. Positions inside a table are 16-bit, so input that is too large is
 * refused with an error.
 */
#include "karavel/speechres/front_end_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <sstream>

#include "karavel/speech/chinese_categories.h"
#include "karavel/speechres/chinese_lexicon_writer.h"

namespace karavel::speechres {
namespace {

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Also strips the carriage return that getline leaves on lines ending in CR LF.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

std::vector<std::string> Words(std::string_view s) {
  std::istringstream in{std::string(s)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Reads decimal or 0x hexadecimal. The whole word must be used up and the value must lie within
// the limits, both included, so callers can narrow the result without a further check.
long Number(std::string_view word, long low, long high) {
  int base = 10;
  // A bare "0x" is too short for this branch, is read as decimal and is refused for its leftover
  // x.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  long value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size() || value < low || value > high) {
    throw ManifestError("not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " +
                        std::string(word));
  }
  return value;
}

// A string_view search does not match a terminating zero byte, as strchr would.
bool IsCategoryLetter(char c) { return std::string_view("acdfmn|pqstuvhkorRy}").find(c) != std::string_view::npos; }

// One letter gives its category code; anything else must be a number, where a negative one is
// stored in two's complement, so -1 becomes 0xFF. No digit is a category letter, so the two cannot
// be confused.
std::uint8_t CategoryValue(const std::string& word) {
  if (word.size() == 1 && IsCategoryLetter(word[0])) return speech::CategoryCode(word[0]);
  return static_cast<std::uint8_t>(static_cast<std::int8_t>(Number(word, -128, 127)));
}

Bytes CategoryCodes(const std::string& letters) {
  Bytes out;
  for (char c : letters) {
    if (!IsCategoryLetter(c)) throw ManifestError(std::string("not a category letter: ") + c);
    out.push_back(speech::CategoryCode(c));
  }
  return out;
}

// Text in code page 936, the backquote between alternatives kept.
Bytes GbText(const std::string& utf8) {
  // Limits on the result count converted bytes: a Chinese character takes two, an ASCII one takes
  // one.
  const std::string gb = Utf8ToGbk(utf8);
  return Bytes(gb.begin(), gb.end());
}

// Lines without comments and blanks, with their numbers; a fault names the line.
template <class Handle>
void ForEachLine(std::string_view source, Handle handle) {
  std::istringstream in{std::string(source)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // The comment is cut before the handler sees the line, so no rule can contain a #.
    const std::string text = Trim(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    try {
      handle(text);
    } catch (const ManifestError& e) {
      // Blank and comment lines are counted too, so the number matches the source file.
      throw ManifestError("line " + std::to_string(number) + ": " + e.what());
    }
  }
}

// These codes fill the low four bits of a condition's second byte. Kinds 1 to 5 compare with a
// pattern, 7 has a form of its own and the others compare with a number.
const std::map<std::string_view, std::uint8_t> kTests = {
    {"pos", 0},  {"text", 1}, {"first", 2}, {"last", 3}, {"cat", 4},
    {"cands", 5}, {"flags", 6}, {"pair", 7}, {"len", 8}, {"sounded", 9}};
// Both comparison tables use the same three bits, so "<" and "in" are both 0 and the test's kind
// decides which is meant. Nothing exceeds 7, which leaves bit 7 free for the @ form.
const std::map<std::string_view, std::uint8_t> kValueComparisons = {{"<", 0}, {"&", 1}, {">", 2}, {"!&", 3}, {"=", 4}};
const std::map<std::string_view, std::uint8_t> kPatternComparisons = {
    {"in", 0}, {"has", 1}, {"notin", 2}, {"lacks", 3}, {"=", 4}, {"!=", 5}, {"any", 7}};

// "<w>.<test> <comparison> <value>" as condition bytes.
Bytes Condition(const std::string& text) {
  const std::vector<std::string> words = Words(text);
  if (words.size() != 3) throw ManifestError("a condition is <word>.<test> <comparison> <value>: " + text);
  const std::string& subject = words[0];
  const auto dot = subject.find('.');
  if (dot == std::string::npos) throw ManifestError("a condition names <word>.<test>: " + subject);
  const auto w = static_cast<std::uint8_t>(Number(subject.substr(0, dot), 0, 7));
  const auto test = kTests.find(subject.substr(dot + 1));
  if (test == kTests.end()) throw ManifestError("unknown test: " + subject);
  const std::uint8_t kind = test->second;
  const std::string& value = words[2];
  Bytes out;
  if (kind == 7) {
    const auto plus = value.find('+');
    if (words[1] != "=" || plus == std::string::npos) throw ManifestError("a pair test is <w>.pair = i+d");
    const auto first = static_cast<std::uint8_t>(Number(value.substr(0, plus), 0, 3));
    const auto distance = static_cast<std::uint8_t>(Number(value.substr(plus + 1), 0, 3));
    // Here the upper bits are split between the two numbers: "2.pair = 1+3" gives 0xCA 0x47.
    out = {static_cast<std::uint8_t>(w | first << 3 | distance << 6), static_cast<std::uint8_t>(kind | 4 << 4)};
    return out;
  }
  const bool patternTest = kind >= 1 && kind <= 5;
  const auto& comparisons = patternTest ? kPatternComparisons : kValueComparisons;
  const auto comparison = comparisons.find(words[1]);
  if (comparison == comparisons.end()) throw ManifestError("unknown comparison for " + subject + ": " + words[1]);
  const auto second = static_cast<std::uint8_t>(kind | comparison->second << 4);
  if (!patternTest) {
    // "1.len > 2" gives 0x11 0x28.
    out = {static_cast<std::uint8_t>(w | Number(value, 0, 31) << 3), second};
    return out;
  }
  // An @ followed by a number from 0 to 7 replaces the pattern and sets bit 7 of the second byte;
  // no pattern bytes follow. A lone @ is ordinary pattern data.
  if (value.size() > 1 && value[0] == '@') {
    out = {static_cast<std::uint8_t>(w | Number(value.substr(1), 0, 7) << 3), static_cast<std::uint8_t>(second | 0x80)};
    return out;
  }
  // Kinds 4 and 5 are written as category letters and stored as codes; kinds 1 to 3 are text.
  const Bytes pattern = kind >= 4 ? CategoryCodes(value) : GbText(value);
  if (pattern.size() > 255) throw ManifestError("a pattern has at most 255 bytes: " + value);
  // A length from 1 to 31 fits in the first byte. A zero there says that a separate length byte
  // follows the second one, as for a pattern of 40 bytes.
  if (!pattern.empty() && pattern.size() <= 31) {
    out = {static_cast<std::uint8_t>(w | pattern.size() << 3), second};
  } else {
    out = {w, second, static_cast<std::uint8_t>(pattern.size())};
  }
  out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

const std::map<std::string_view, std::size_t> kTables = {{"pair", 0}, {"triple", 1}, {"quad", 2}, {"doublepair", 3}};

// The bytes of one rule (without its length byte) and its table.
Bytes PatternRule(const std::string& line, std::size_t* table) {
  const auto colon = line.find(':');
  if (colon == std::string::npos) throw ManifestError("a rule has a ':' before its conditions");
  const std::vector<std::string> head = Words(line.substr(0, colon));
  if (head.size() < 2 || !kTables.count(head[0])) throw ManifestError("a rule starts with its table and priority");
  *table = kTables.at(head[0]);
  std::map<std::string, std::string> keys;
  for (std::size_t i = 2; i < head.size(); ++i) {
    const auto eq = head[i].find('=');
    if (eq == std::string::npos) throw ManifestError("not key=value: " + head[i]);
    keys[head[i].substr(0, eq)] = head[i].substr(eq + 1);
  }
  // Takes a setting out of the map, or gives "0" when it is absent. Whatever is left after all the
  // lookups was not expected and is reported below, which also catches a key that belongs to a
  // different table.
  auto key = [&](const char* name) -> std::string {
    const auto it = keys.find(name);
    if (it == keys.end()) return "0";
    std::string v = it->second;
    keys.erase(it);
    return v;
  };
  Bytes out;
  // The priority is signed and stored as 16 bits in two's complement.
  PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(Number(head[1], -32768, 32767))));
  out.push_back(static_cast<std::uint8_t>(Number(key("mask"), 0, 255)));
  // The fixed part depends on the table: five bytes here with two categories, six in the other
  // tables.
  if (*table == 3) {
    out.push_back(CategoryValue(key("category")));
    out.push_back(CategoryValue(key("category2")));
  } else {
    out.push_back(static_cast<std::uint8_t>(Number(key("slot"), 0, 15) << 4 | Number(key("kind"), 0, 15)));
    out.push_back(static_cast<std::uint8_t>(Number(key("shape"), 0, 255)));
    out.push_back(CategoryValue(key("category")));
  }
  if (!keys.empty()) throw ManifestError("unknown key: " + keys.begin()->first);
  std::string rest = line.substr(colon + 1);
  // Conditions are separated by semicolons. Empty pieces are skipped, so a trailing semicolon or a
  // rule without conditions is accepted.
  for (std::size_t start = 0; start <= rest.size();) {
    const auto end = std::min(rest.find(';', start), rest.size());
    const std::string condition = Trim(std::string_view(rest).substr(start, end - start));
    if (!condition.empty()) {
      const Bytes bytes = Condition(condition);
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    start = end + 1;
  }
  // The caller stores the length in one byte in front of the rule.
  if (out.size() > 255) throw ManifestError("a rule has at most 255 bytes");
  return out;
}

}  // namespace

// Rules are grouped by table and keep their source order inside it, each behind its length byte.
Bytes WritePatternRules(std::string_view source) {
  std::array<Bytes, 4> tables;
  std::array<std::size_t, 4> counts{};
  ForEachLine(source, [&](const std::string& text) {
    std::size_t table = 0;
    const Bytes rule = PatternRule(text, &table);
    tables[table].push_back(static_cast<std::uint8_t>(rule.size()));
    tables[table].insert(tables[table].end(), rule.begin(), rule.end());
    ++counts[table];
  });
  Bytes out;
  PutU16(out, 0);
  // The header is a zero word and then an offset and a count for each of four tables, 2 + 4 * 4 =
  // 18 bytes. An empty table gets the same offset as the one after it.
  std::size_t offset = 18;
  for (std::size_t t = 0; t < 4; ++t) {
    if (offset > 0xFFFF || counts[t] > 0xFFFF) throw ManifestError("the pattern rules pass 64 KB");
    PutU16(out, static_cast<std::uint16_t>(offset));
    PutU16(out, static_cast<std::uint16_t>(counts[t]));
    offset += tables[t].size();
  }
  for (const Bytes& table : tables) out.insert(out.end(), table.begin(), table.end());
  return out;
}

}  // namespace karavel::speechres

namespace karavel::speechres {
namespace {

// Columns in each cost row; the error text for a bad line repeats this number.
constexpr std::size_t kPairColumns = 14;

// Like a category letter elsewhere, but ^ is accepted too and stands for code 0.
std::uint8_t PairCode(const std::string& word) {
  if (word == "^") return 0;
  if (word.size() == 1 && IsCategoryLetter(word[0])) return speech::CategoryCode(word[0]);
  throw ManifestError("not a category letter or ^: " + word);
}

}  // namespace

Bytes WriteCategoryPairs(std::string_view source) {
  // Stays negative until a default line is seen; a later default line replaces an earlier one.
  long fallback = -1;
  // Ordered by category code, which is also the order in which the pairs are written.
  std::map<std::uint8_t, std::uint8_t> map;
  std::map<std::size_t, std::array<std::uint16_t, kPairColumns>> rows;
  ForEachLine(source, [&](const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w[0] == "default" && w.size() == 2) {
      fallback = Number(w[1], 0, 255);
    } else if (w[0] == "map" && w.size() == 3) {
      if (!map.emplace(PairCode(w[1]), static_cast<std::uint8_t>(Number(w[2], 0, 255))).second) {
        throw ManifestError("a category is mapped twice: " + w[1]);
      }
    } else if (w[0] == "row" && w.size() == 2 + kPairColumns) {
      std::array<std::uint16_t, kPairColumns> costs{};
      for (std::size_t c = 0; c < kPairColumns; ++c) {
        // A dash means no cost and is stored as 0xFFFF, so the largest real cost is 0xFFFE.
        costs[c] = w[2 + c] == "-" ? 0xFFFF : static_cast<std::uint16_t>(Number(w[2 + c], 0, 0xFFFE));
      }
      if (!rows.emplace(Number(w[1], 0, 255), costs).second) throw ManifestError("a row is given twice: " + w[1]);
    } else {
      throw ManifestError("not default <index>, map <category> <index> or row <index> <14 costs>");
    }
  });
  if (fallback < 0) throw ManifestError("the category pairs name no default index");
  // Two bytes of header, two for each pair and 28 for each row: ten mapped categories make 302
  // bytes.
  Bytes out{static_cast<std::uint8_t>(fallback), static_cast<std::uint8_t>(map.size())};
  if (map.size() > 255) throw ManifestError("too many mapped categories");
  for (const auto& [code, index] : map) {
    out.push_back(code);
    out.push_back(index);
  }
  // A row for every index below the pair count; an index without a row has no costs.
  for (std::size_t r = 0; r < map.size(); ++r) {
    const auto it = rows.find(r);
    for (std::size_t c = 0; c < kPairColumns; ++c) PutU16(out, it == rows.end() ? 0xFFFF : it->second[c]);
  }
  return out;
}

namespace {

// The key's text in GBK, and the record that grows as its rule lines are read.
struct PolyphoneKey {
  Bytes text;
  Bytes record;   // counts, readings, rules
};

const std::map<std::string_view, std::uint8_t> kConditionKinds = {
    {"empty", 0}, {"nonempty", 1}, {"cat", 2}, {"notcat", 3}, {"word", 4},
    {"notword", 5}, {"char", 6}, {"notchar", 7}, {"always", 9}};

// Gives the kind, a signed offset and an extent. Kinds from 2 to 7 add a length byte and data
// whose form depends on the kind; "always" is the kind byte alone.
Bytes PolyphoneCondition(const std::string& text) {
  const std::vector<std::string> w = Words(text);
  if (w.empty() || !kConditionKinds.count(w[0])) throw ManifestError("unknown condition: " + text);
  const std::uint8_t kind = kConditionKinds.at(w[0]);
  if (kind == 9) {
    if (w.size() != 1) throw ManifestError("always takes nothing");
    return {kind};
  }
  const std::size_t wanted = kind < 2 ? 3 : 4;
  if (w.size() != wanted) throw ManifestError("a condition is <kind> <offset> <extent> [<data>]: " + text);
  // Two ways of giving a position share one signed byte: plain offsets stop at 49, and @n is
  // stored as 50 + n, so @3 becomes 53.
  const long offset = w[1][0] == '@' ? 50 + Number(w[1].substr(1), 0, 77) : Number(w[1], -128, 49);
  Bytes out{kind, static_cast<std::uint8_t>(static_cast<std::int8_t>(offset)), static_cast<std::uint8_t>(Number(w[2], 0, 255))};
  if (kind < 2) return out;
  Bytes data;
  if (kind <= 3) {
    for (char c : w[3]) {
      if (!IsCategoryLetter(c)) throw ManifestError(std::string("not a category letter: ") + c);
      // The letter itself is stored here, not the category code that pattern conditions use.
      data.push_back(static_cast<std::uint8_t>(c));
    }
  } else if (kind <= 5) {
    // Each alternative between backquotes gets its own length byte: ab`c becomes 2, a, b, 1, c.
    for (std::size_t start = 0; start <= w[3].size();) {
      const auto end = std::min(w[3].find('`', start), w[3].size());
      const Bytes item = GbText(w[3].substr(start, end - start));
      if (item.size() > 255) throw ManifestError("a word has at most 255 bytes");
      data.push_back(static_cast<std::uint8_t>(item.size()));
      data.insert(data.end(), item.begin(), item.end());
      start = end + 1;
    }
  } else {
    data = GbText(w[3]);
  }
  if (data.size() > 255) throw ManifestError("a condition's data has at most 255 bytes");
  out.push_back(static_cast<std::uint8_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Writes the two conditions, then the score, the vote byte and the read byte. A rule always has
// two conditions, so the first must be written out and a missing second one becomes "always".
Bytes PolyphoneRule(const std::string& line) {
  const auto colon = line.find(':');
  if (colon == std::string::npos) throw ManifestError("a rule has a ':' before its conditions");
  const std::vector<std::string> head = Words(line.substr(0, colon));
  if (head.size() < 2) throw ManifestError("a rule is rule <score> [vote=] [read=] : <conditions>");
  const auto score = static_cast<std::uint16_t>(Number(head[1], 0, 0xFFFF));
  std::uint8_t vote = 0, read = 0;
  for (std::size_t i = 2; i < head.size(); ++i) {
    if (head[i].rfind("vote=", 0) == 0) {
      vote = static_cast<std::uint8_t>(Number(head[i].substr(5), 0, 15));
    } else if (head[i].rfind("read=", 0) == 0) {
      const std::string value = head[i].substr(5);
      const auto comma = value.find(',');
      // The first number goes in the low four bits and the optional second in the high four:
      // read=2,5 gives 0x52.
      read = static_cast<std::uint8_t>(Number(value.substr(0, comma), 0, 15));
      if (comma != std::string::npos) read |= static_cast<std::uint8_t>(Number(value.substr(comma + 1), 0, 15) << 4);
    } else {
      throw ManifestError("unknown key: " + head[i]);
    }
  }
  const std::string rest = line.substr(colon + 1);
  const auto semicolon = rest.find(';');
  const std::string first = Trim(rest.substr(0, semicolon));
  const std::string second = semicolon == std::string::npos ? "always" : Trim(rest.substr(semicolon + 1));
  Bytes out = PolyphoneCondition(first);
  const Bytes two = PolyphoneCondition(second);
  out.insert(out.end(), two.begin(), two.end());
  PutU16(out, score);
  out.push_back(vote);
  out.push_back(read);
  if (out.size() > 255) throw ManifestError("a rule has at most 255 bytes");
  return out;
}

// Starts the record with the reading counts and the reading codes; the caller appends the rules
// that follow.
PolyphoneKey PolyphoneKeyLine(const std::string& line) {
  const auto colon = line.find(':');
  const std::vector<std::string> head = Words(line.substr(0, colon));
  if (colon == std::string::npos || head.size() != 2) throw ManifestError("a key is key <text> : <readings>");
  PolyphoneKey key{GbText(head[1]), {}};
  // Counted in GBK bytes, two for each Chinese character.
  if (key.text.size() != 2 && key.text.size() != 4) throw ManifestError("a key has one or two characters");
  const std::string readings = line.substr(colon + 1);
  const auto bar = readings.find('|');
  std::vector<std::string> lists[2] = {Words(readings.substr(0, bar)),
                                       bar == std::string::npos ? std::vector<std::string>{} : Words(readings.substr(bar + 1))};
  if ((key.text.size() == 4) != (bar != std::string::npos)) {
    throw ManifestError("a key of two characters gives two reading lists, of one character one");
  }
  if (lists[0].empty() || lists[0].size() > 15 || lists[1].size() > 15) throw ManifestError("1 to 15 readings a character");
  // Both counts share a byte, the first character's in the low half: two and three readings give
  // 0x32.
  key.record.push_back(static_cast<std::uint8_t>(lists[0].size() | lists[1].size() << 4));
  for (const auto& list : lists) {
    for (const std::string& r : list) PutU16(key.record, ReadingCode(r));
  }
  return key;
}

// Keys sorted by their bytes, then u16 starts of their records (one more than the keys).
void PutKeyTables(Bytes& out, std::vector<PolyphoneKey>& keys, std::size_t* keyTable, std::size_t* recordTable,
                  Bytes& records, std::size_t recordBase) {
  // Sorting also puts equal keys side by side, which the check for repeats needs. It moves the
  // keys, so pointers to them must no longer be in use.
  std::sort(keys.begin(), keys.end(), [](const PolyphoneKey& a, const PolyphoneKey& b) { return a.text < b.text; });
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].text == keys[i - 1].text) throw ManifestError("a key is given twice");
  }
  *keyTable = out.size();
  for (const PolyphoneKey& k : keys) out.insert(out.end(), k.text.begin(), k.text.end());
  *recordTable = out.size();
  // Starts count from the beginning of the finished output. `records` is shared by both key
  // lengths, so the second call continues behind the first one's records.
  std::size_t at = recordBase + records.size();
  for (const PolyphoneKey& k : keys) {
    // The narrowing is covered by the caller, which checks the total size after both tables are
    // built.
    PutU16(out, static_cast<std::uint16_t>(at));
    records.insert(records.end(), k.record.begin(), k.record.end());
    at += k.record.size();
  }
  // The extra start is the end of the last record, so the length of each is the difference of two
  // neighbouring starts.
  PutU16(out, static_cast<std::uint16_t>(at));
}

}  // namespace

Bytes WritePolyphoneRules(std::string_view source) {
  std::vector<PolyphoneKey> keys[2];
  std::string vote;
  // Points into one of the two lists. Adding a key may move a list, but `current` is set again
  // right after each addition.
  PolyphoneKey* current = nullptr;
  ForEachLine(source, [&](const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w[0] == "vote" && w.size() == 2) {
      for (char c : w[1]) {
        if (!IsCategoryLetter(c)) throw ManifestError(std::string("not a category letter: ") + c);
      }
      if (w[1].size() > 255) throw ManifestError("at most 255 vote letters");
      vote = w[1];
    } else if (w[0] == "key") {
      PolyphoneKey key = PolyphoneKeyLine(line);
      auto& list = keys[key.text.size() == 4 ? 1 : 0];
      list.push_back(std::move(key));
      current = &list.back();
    } else if (w[0] == "rule") {
      if (!current) throw ManifestError("a rule before the first key");
      const Bytes rule = PolyphoneRule(line);
      // Each rule has its length byte in front; rules stay in source order, as keys are sorted and
      // rules are not.
      current->record.push_back(static_cast<std::uint8_t>(rule.size()));
      current->record.insert(current->record.end(), rule.begin(), rule.end());
    } else {
      throw ManifestError("not vote, key or rule");
    }
  });
  if (keys[0].size() > 255 || keys[1].size() > 255) throw ManifestError("at most 255 keys of each length");
  // Header, vote letters, the key and record tables of one and two characters, the records.
  constexpr std::size_t kHeader = 13;
  const std::size_t voteAt = kHeader;
  std::size_t tableSize = kHeader + vote.size();
  // The records' position must be known before the starts are written, so the size is worked out
  // ahead. Four vote letters, three one-character keys and one two-character key give 13 + 4 + 14
  // + 8 = 39.
  for (const auto& list : keys) tableSize += list.size() * (list.empty() ? 0 : list[0].text.size() + 2) + 2;
  Bytes tables, records;
  std::size_t keyTable[2], recordTable[2];
  tables.reserve(tableSize);
  tables.insert(tables.end(), vote.begin(), vote.end());
  for (std::size_t k = 0; k < 2; ++k) {
    PutKeyTables(tables, keys[k], &keyTable[k], &recordTable[k], records, tableSize);
    // The offsets were measured in `tables`, which is placed behind the header.
    keyTable[k] += kHeader;
    recordTable[k] += kHeader;
  }
  if (kHeader + tables.size() != tableSize || tableSize + records.size() > 0xFFFF) {
    throw ManifestError("the polyphone rules pass 64 KB");
  }
  Bytes out;
  for (std::size_t k = 0; k < 2; ++k) {
    out.push_back(static_cast<std::uint8_t>(keys[k].size()));
    PutU16(out, static_cast<std::uint16_t>(keyTable[k]));
    PutU16(out, static_cast<std::uint16_t>(recordTable[k]));
  }
  out.push_back(static_cast<std::uint8_t>(vote.size()));
  PutU16(out, static_cast<std::uint16_t>(voteAt));
  out.insert(out.end(), tables.begin(), tables.end());
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace karavel::speechres

namespace karavel::speechres {
namespace {

// The number of children has seven bits, beside the flag that a pattern ends.
constexpr std::size_t kMaxChildItems = 0x7F;
constexpr std::size_t kMaxOffset = 0xFFFF;

// The automaton as a tree of letters; a node's items keep the order the source gave them.
struct PatternNode {
  // One letter leading out of a node. `value` counts only when `ends` is set, and an item that
  // ends a pattern can still have children when a longer pattern goes on from it.
  struct Item {
    std::uint8_t letter = 0;
    bool ends = false;
    std::uint32_t value = 0;
    std::unique_ptr<PatternNode> child;
  };
  std::vector<Item> items;

  // Finds the letter's item or appends a new one with an empty child, so `child` is not null. The
  // reference holds until the next new letter is added to the same node, since the vector may
  // move.
  Item& Take(std::uint8_t letter) {
    for (Item& item : items) {
      if (item.letter == letter) return item;
    }
    items.push_back({letter, false, 0, std::make_unique<PatternNode>()});
    return items.back();
  }
};

void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// "<letters> => <category> <k> <m> <cost>" into the tree.
void AddWordPattern(PatternNode& root, const std::string& line) {
  const auto arrow = line.find("=>");
  if (arrow == std::string::npos) throw ManifestError("a pattern is <letters> => <category> <k> <m> <cost>");
  const std::vector<std::string> letters = Words(line.substr(0, arrow));
  const std::vector<std::string> result = Words(line.substr(arrow + 2));
  if (letters.empty() || result.size() != 4) throw ManifestError("a pattern is <letters> => <category> <k> <m> <cost>");
  // The cost takes bits 0 to 15, the category 16 to 23 and the two small numbers 24 to 27 and 28
  // to 31. "-1 2 1 300" gives 0x12FF012C.
  const std::uint32_t value = static_cast<std::uint32_t>(Number(result[3], 0, 0xFFFF)) |
                              static_cast<std::uint32_t>(CategoryValue(result[0])) << 16 |
                              static_cast<std::uint32_t>(Number(result[1], 1, 15)) << 24 |
                              static_cast<std::uint32_t>(Number(result[2], 0, 15)) << 28;
  PatternNode* node = &root;
  PatternNode::Item* item = nullptr;
  for (const std::string& letter : letters) {
    if (letter.size() != 1) throw ManifestError("a class letter is one character: " + letter);
    // The pointer stays valid because the next step adds to the child's items, not to this node's.
    item = &node->Take(static_cast<std::uint8_t>(letter[0]));
    node = item->child.get();
  }
  // There is at least one letter, so `item` is set. A prefix of another pattern is allowed; just
  // the same letters twice are refused.
  if (item->ends) throw ManifestError("a pattern is listed twice: " + line.substr(0, arrow));
  item->ends = true;
  item->value = value;
}

// Writes the node's items at `at` (already reserved) and their children behind the output.
void PutPatternNode(Bytes& out, const PatternNode& node, std::size_t at) {
  for (std::size_t i = 0; i < node.items.size(); ++i) {
    const PatternNode::Item& item = node.items[i];
    const std::size_t children = item.child->items.size();
    if (children > kMaxChildItems) throw ManifestError("a class letter is followed by more than 127 letters");
    // The child's block starts at the current end of the output: the pattern's value first if one
    // ends here, then the child's items.
    const std::size_t child = out.size();
    if (child > kMaxOffset) throw ManifestError("the word patterns pass 64 KB");
    if (item.ends) PutU32(out, item.value);
    const std::size_t childItems = out.size();
    // All items of the child are reserved before going deeper, so they lie side by side and the
    // deeper levels come behind them.
    out.resize(out.size() + 4 * children);
    PutPatternNode(out, *item.child, childItems);
    // Bits 0 to 7 hold the letter, 8 to 14 the child count, 15 the end flag and 16 to 31 the
    // block's offset. If the one pattern is the letter n, its item is 0x0008806E and its value is
    // at byte 8.
    const std::uint32_t raw = item.letter | static_cast<std::uint32_t>(children) << 8 | (item.ends ? 0x8000u : 0u) |
                              static_cast<std::uint32_t>(child) << 16;
    // Written by index because the recursion may have moved the buffer.
    for (int b = 0; b < 4; ++b) out[at + 4 * i + b] = static_cast<std::uint8_t>(raw >> (8 * b));
  }
}

}  // namespace

Bytes WriteWordPatterns(std::string_view source) {
  PatternNode root;
  ForEachLine(source, [&](const std::string& text) { AddWordPattern(root, text); });
  if (root.items.size() > 0xFFFF) throw ManifestError("more than 65535 first letters");
  Bytes out;
  // The header is a zero word and the number of first letters. The root's items follow at byte 4,
  // and an empty source gives just these four bytes.
  PutU16(out, 0);
  PutU16(out, static_cast<std::uint16_t>(root.items.size()));
  out.resize(out.size() + 4 * root.items.size());
  PutPatternNode(out, root, 4);
  return out;
}

}  // namespace karavel::speechres

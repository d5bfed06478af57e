#include "karavel/speechres/front_end_rules.h"

#include <array>
#include <charconv>
#include <map>
#include <sstream>

#include "karavel/speech/chinese_categories.h"

namespace karavel::speechres {
namespace {

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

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

long Number(std::string_view word, long low, long high) {
  int base = 10;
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

bool IsCategoryLetter(char c) { return std::string_view("acdfmn|pqstuvhkorRy}").find(c) != std::string_view::npos; }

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
  const std::string gb = Utf8ToGbk(utf8);
  return Bytes(gb.begin(), gb.end());
}

const std::map<std::string_view, std::uint8_t> kTests = {
    {"pos", 0},  {"text", 1}, {"first", 2}, {"last", 3}, {"cat", 4},
    {"cands", 5}, {"flags", 6}, {"pair", 7}, {"len", 8}, {"sounded", 9}};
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
    out = {static_cast<std::uint8_t>(w | first << 3 | distance << 6), static_cast<std::uint8_t>(kind | 4 << 4)};
    return out;
  }
  const bool patternTest = kind >= 1 && kind <= 5;
  const auto& comparisons = patternTest ? kPatternComparisons : kValueComparisons;
  const auto comparison = comparisons.find(words[1]);
  if (comparison == comparisons.end()) throw ManifestError("unknown comparison for " + subject + ": " + words[1]);
  const auto second = static_cast<std::uint8_t>(kind | comparison->second << 4);
  if (!patternTest) {
    out = {static_cast<std::uint8_t>(w | Number(value, 0, 31) << 3), second};
    return out;
  }
  if (value.size() > 1 && value[0] == '@') {
    out = {static_cast<std::uint8_t>(w | Number(value.substr(1), 0, 7) << 3), static_cast<std::uint8_t>(second | 0x80)};
    return out;
  }
  const Bytes pattern = kind >= 4 ? CategoryCodes(value) : GbText(value);
  if (pattern.size() > 255) throw ManifestError("a pattern has at most 255 bytes: " + value);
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
  auto key = [&](const char* name) -> std::string {
    const auto it = keys.find(name);
    if (it == keys.end()) return "0";
    std::string v = it->second;
    keys.erase(it);
    return v;
  };
  Bytes out;
  PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(Number(head[1], -32768, 32767))));
  out.push_back(static_cast<std::uint8_t>(Number(key("mask"), 0, 255)));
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
  for (std::size_t start = 0; start <= rest.size();) {
    const auto end = std::min(rest.find(';', start), rest.size());
    const std::string condition = Trim(std::string_view(rest).substr(start, end - start));
    if (!condition.empty()) {
      const Bytes bytes = Condition(condition);
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
    start = end + 1;
  }
  if (out.size() > 255) throw ManifestError("a rule has at most 255 bytes");
  return out;
}

}  // namespace

Bytes WritePatternRules(std::string_view source) {
  std::array<Bytes, 4> tables;
  std::array<std::size_t, 4> counts{};
  std::istringstream in{std::string(source)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string text = Trim(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    try {
      std::size_t table = 0;
      const Bytes rule = PatternRule(text, &table);
      tables[table].push_back(static_cast<std::uint8_t>(rule.size()));
      tables[table].insert(tables[table].end(), rule.begin(), rule.end());
      ++counts[table];
    } catch (const ManifestError& e) {
      throw ManifestError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  Bytes out;
  PutU16(out, 0);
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

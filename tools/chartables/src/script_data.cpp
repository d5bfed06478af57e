/*
 * Builds the character conversion data for both script directions and encodes it as compact lookup
 * tables. Unihan gives each character its first candidate list; the rule files then change those
 * lists and add context patterns, and the patterns are sorted once the last file is in. Encoding
 * relies on that finished state: the lists are not empty and a rule's target is among its
 * character's candidates. Characters without an entry in the candidates map stay as they are.
 */
#include "script_data.h"

#include <algorithm>
#include <bit>
#include <set>
#include <sstream>
#include <stdexcept>

#include "code_pages.h"
#include "karavel/engine/script_tables.h"
#include "karavel/platform/codepage.h"
#include "output.h"

namespace karavel::chartables {
namespace {

using engine::kScriptFirst;
using engine::kScriptLast;

bool InRange(char16_t c) { return c >= kScriptFirst && c <= kScriptLast; }

// Drops zeros and later repeats and keeps the order of first appearance, which matters because the
// first candidate is the default.
std::u16string Unique(const std::vector<char16_t>& list) {
  std::u16string out;
  for (char16_t c : list) {
    if (c && out.find(c) == std::u16string::npos) out.push_back(c);
  }
  return out;
}

// The Unihan candidates of one direction (kTraditionalVariant or kSimplifiedVariant): the real
// counterparts first (the most frequent first where `byFrequency`), the character itself (where
// it also serves in the other script for some words) last.
ScriptDirectionData FromUnihan(const Unihan& unihan, const char* field, bool byFrequency) {
  ScriptDirectionData d;
  for (char16_t c : unihan.CharactersWith(field)) {
    if (!InRange(c)) continue;
    std::u16string list = Unique(unihan.Field(c, field));
    // A character whose only variant is itself needs no conversion, so it gets no entry.
    if (list.empty() || list == std::u16string(1, c)) continue;
    if (byFrequency) {
      // A smaller Frequency value sorts first, and equal values keep Unihan's order.
      std::stable_sort(list.begin(), list.end(),
                       [&](char16_t a, char16_t b) { return unihan.Frequency(a) < unihan.Frequency(b); });
    }
    // Runs after the sort so that the character itself goes last whatever its frequency, with the
    // others left in order: for A, the list A B C becomes B C A. The cut below comes last, so
    // surplus candidates fall off the end.
    std::stable_partition(list.begin(), list.end(), [&](char16_t x) { return x != c; });
    d.candidates[c] = list.substr(0, engine::kScriptCandidates);
  }
  return d;
}

std::runtime_error RuleError(const std::string& what, const std::string& line) {
  return std::runtime_error("script rules: " + what + ": " + line);
}

// Takes the brackets out and remembers where they stood: "ab[c]d" becomes pattern "abcd" with
// position 2. Exactly one UTF-16 unit must stand between them, and a second "[" is refused.
ScriptRule ParsePattern(const std::u16string& word, const std::string& line) {
  ScriptRule rule;
  std::size_t open = word.find(u'[');
  if (open == std::u16string::npos || open + 2 >= word.size() || word[open + 2] != u']' ||
      word.find(u'[', open + 1) != std::u16string::npos) {
    throw RuleError("a pattern needs one [character]", line);
  }
  rule.pattern = word.substr(0, open) + word[open + 1] + word.substr(open + 3);
  rule.position = static_cast<int>(open);
  if (rule.position > 7 || rule.pattern.size() > 255) throw RuleError("pattern too long", line);
  return rule;
}

void ApplyLine(ScriptDirectionData& d, const std::string& line) {
  std::istringstream words(line);
  std::string head, word;
  words >> head;
  if (words >> word && word == "=") {  // "X = A B C": the candidates, the default first
    // Words are joined, so "X = AB C" and "X = A B C" give the same three candidates.
    std::u16string list;
    while (words >> word) list += Utf8ToUtf16(word);
    std::u16string c = Utf8ToUtf16(head);
    if (c.size() != 1 || list.empty() || list.size() > engine::kScriptCandidates) {
      throw RuleError("one character and one to four candidates expected", line);
    }
    if (list == c) {
      d.candidates.erase(c[0]);  // "X = X": the character stays as it is
    } else {
      d.candidates[c[0]] = list;
    }
    d.rules.erase(c[0]);  // a later rule file restates the character's rules after this line
    return;
  }
  if (head.size() < 2 || head.back() != ':') throw RuleError("\"X = ...\" or \"T: patterns\" expected", line);
  std::u16string target = Utf8ToUtf16(head.substr(0, head.size() - 1));
  if (target.size() != 1) throw RuleError("one target character expected", line);
  // Reads the patterns from after the first colon again, because the stream above has already
  // consumed the first of them.
  for (std::istringstream again(line.substr(line.find(':') + 1)); again >> word;) {
    ScriptRule rule = ParsePattern(Utf8ToUtf16(word), line);
    rule.target = target[0];
    char16_t c = rule.pattern[rule.position];
    auto it = d.candidates.find(c);
    // A pattern can only choose between two or more candidates, so an "X = ..." line that supplies
    // them has to come before the patterns.
    if (it == d.candidates.end() || it->second.size() < 2) throw RuleError("not an ambiguous character", line);
    if (it->second.find(rule.target) == std::u16string::npos) throw RuleError("target is no candidate", line);
    // Filed under the character being converted, not under the target on the left of the colon.
    // Appending keeps file order, which settles ties in the later sort by length.
    d.rules[c].push_back(rule);
  }
}

void ApplyRuleFile(ScriptData& data, const std::filesystem::path& path) {
  std::istringstream lines(ReadText(path));
  // Starts empty for each file, so a section does not carry over from the file before.
  ScriptDirectionData* d = nullptr;
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    // Counting "\r" as blank lets empty lines of files with CRLF endings be skipped.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (line.rfind("[to-traditional]", 0) == 0) {
      d = &data.toTraditional;
    } else if (line.rfind("[to-simplified]", 0) == 0) {
      d = &data.toSimplified;
    } else if (!d) {
      throw RuleError("a [to-traditional] or [to-simplified] section first", line);
    } else {
      ApplyLine(*d, line);
    }
  }
}

struct DirectionTables {
  ByteTable bitmap, rank, map, ambiguity, rules;
};

// A character's bit in the bitmap says whether it converts, and its place among the set bits is
// its index in the map table. This works because std::map iterates in code order, so map entries
// are written in the order of the bits.
DirectionTables EncodeDirection(const ScriptDirectionData& d, std::string& listing) {
  DirectionTables t;
  std::vector<std::uint32_t> words(engine::kScriptBitmapWords, 0);
  for (const auto& [c, list] : d.candidates) {
    // Offset 35 from kScriptFirst, for example, is bit 3 of word 1.
    unsigned i = c - kScriptFirst;
    words[i / 32] |= std::uint32_t{1} << (i % 32);
  }
  int bits = 0;
  for (std::uint32_t w : words) {
    t.bitmap.U32(w);
    // Stored before this word is added, so it counts the bits in earlier words. If word 0 has 5
    // bits set, rank[1] is 5, and a character in word 1 has map index 5 plus the set bits below
    // its own.
    t.rank.U16(static_cast<std::uint16_t>(bits));
    bits += std::popcount(w);
  }
  t.rules.U16(0);  // index 0: the empty rule list of records without rules
  int records = 0;
  for (const auto& [c, list] : d.candidates) {
    listing += CodePointText(c) + "\t" + CharUtf8(c) + "\t" + Utf16ToUtf8(list);
    if (list.size() == 1) {
      t.map.U16(list[0]);
      listing += "\n";
      continue;
    }
    // Values from 0xE000 on lie in the private use area and stand for an ambiguity record, not a
    // character: the third ambiguous character gets 0xE002. A record holds kScriptCandidates
    // units, padded with 0, and then the index of its rules.
    t.map.U16(static_cast<std::uint16_t>(0xE000 + records++));
    for (int k = 0; k < engine::kScriptCandidates; ++k) t.ambiguity.U16(k < static_cast<int>(list.size()) ? list[k] : 0);
    auto rules = d.rules.find(c);
    if (rules == d.rules.end()) {
      t.ambiguity.U16(0);
      listing += "\n";
      continue;
    }
    // The index counts 16-bit units, not bytes. The first list starts at 1, after the empty list
    // at 0.
    t.ambiguity.U16(static_cast<std::uint16_t>(t.rules.Size() / 2));
    for (const ScriptRule& rule : rules->second) {
      // The search succeeds because ApplyLine accepts only targets among the candidates and drops
      // a character's rules when its list is restated.
      int k = static_cast<int>(list.find(rule.target));
      t.rules.U16(engine::EncodeRuleHeader({static_cast<int>(rule.pattern.size()), rule.position, k}));
      for (std::size_t q = 0; q < rule.pattern.size(); ++q) {
        // The converted character is left out, as the header gives its position: "abc" with
        // position 1 is stored as the header, a, c.
        if (static_cast<int>(q) != rule.position) t.rules.U16(rule.pattern[q]);
      }
      listing += "\t" + Utf16ToUtf8(rule.pattern) + ">" + CharUtf8(rule.target);
    }
    // A zero unit ends the character's rule list.
    t.rules.U16(0);
    listing += "\n";
  }
  // Checked once at the end, since the indices written above cannot exceed the final size.
  if (t.rules.Size() / 2 > 0x7FFF) throw std::runtime_error("script rules: table too large");
  return t;
}

void WriteDirection(const std::filesystem::path& res, const DirectionTables& t, std::array<int, 5> ids) {
  const ByteTable* tables[5] = {&t.bitmap, &t.rank, &t.map, &t.ambiguity, &t.rules};
  for (int i = 0; i < 5; ++i) WriteFile(res / "TEXT" / std::to_string(ids[i]), tables[i]->Bytes());
}

}  // namespace

char16_t ScriptData::Traditional(char16_t c) const {
  auto it = toTraditional.candidates.find(c);
  // Taking element 0 relies on lists not being empty: FromUnihan skips empty ones and ApplyLine
  // refuses them.
  return it == toTraditional.candidates.end() ? c : it->second[0];
}

std::u16string ScriptData::ExtraTraditional() const {
  std::set<char16_t> extra;
  for (const auto& [c, list] : toTraditional.candidates) {
    for (std::size_t k = 1; k < list.size(); ++k) {
      if (!Gb2312CodeOf(list[k])) extra.insert(list[k]);
    }
  }
  // Needs a pass of its own, because a candidate collected above may be the default of a character
  // that comes later. The set makes the result sorted and free of duplicates.
  for (const auto& [c, list] : toTraditional.candidates) extra.erase(list[0]);
  return std::u16string(extra.begin(), extra.end());
}

ScriptData BuildScriptData(const Unihan& unihan, const std::vector<std::filesystem::path>& rules) {
  ScriptData data{FromUnihan(unihan, "kTraditionalVariant", true), FromUnihan(unihan, "kSimplifiedVariant", false)};
  for (const auto& file : rules) ApplyRuleFile(data, file);
  // Sorting waits until the last file is applied, as a later file can still append or erase rules.
  // The stable sort keeps file order among patterns of equal length.
  for (ScriptDirectionData* d : {&data.toTraditional, &data.toSimplified}) {
    for (auto& [c, list] : d->rules) {
      std::stable_sort(list.begin(), list.end(),
                       [](const ScriptRule& a, const ScriptRule& b) { return a.pattern.size() > b.pattern.size(); });
    }
  }
  return data;
}

void WriteScriptTables(const std::filesystem::path& res, const std::filesystem::path& text, const ScriptData& data,
                       const ScriptTableIds& ids) {
  std::string listing0 = "# simplified to traditional: character, candidates (default first), rules\n";
  std::string listing1 = "# traditional to simplified: character, candidates (default first), rules\n";
  // The five numbers must follow the order in WriteDirection: bitmap, rank, map, ambiguity, rules.
  WriteDirection(res, EncodeDirection(data.toTraditional, listing0), {ids[0], ids[1], ids[2], ids[3], ids[4]});
  WriteDirection(res, EncodeDirection(data.toSimplified, listing1), {ids[5], ids[6], ids[7], ids[8], ids[9]});
  WriteText(text / "script-to-traditional.txt", listing0);
  WriteText(text / "script-to-simplified.txt", listing1);
}

}  // namespace karavel::chartables

/*
 * Converts NUL-terminated Chinese UTF-16 text in place, one unit at a time from left to right,
 * between simplified and traditional. LoadScriptTables fills the one shared table set that
 * LoadedTables hands out, while ConvertHanziScript works on whichever set its caller passes. At
 * each position fixed punctuation replacements come first, then the table lookup. An ambiguous
 * character is settled by context rules, then by the keyword lists when going to traditional, and
 * last by the table's first candidate.
 */
#include "hanzi_script.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "embedded_tables.h"

namespace karavel::desktop {
namespace {

using engine::ScriptContext;
using engine::ScriptDirection;
using engine::ScriptTables;

constexpr std::u16string_view kNumerals =
    u"一二两兩三四五六七八九〇○十百千万萬亿億多几幾１２３４５６７８９０1234567890";
// This unit is the full-width question mark, so a pattern cannot ask for a literal ？ in the text.
constexpr char16_t kNumeralWildcard = 0xFF1F;

// A key, its replacement and the words that call for it when they stand near the key.
struct KeywordList {
  char16_t key;
  char16_t replacement;
  std::u16string_view keywords;
};
// The 划 entry replaces the character with itself: near a boat or water word it stays 划 instead of
// falling to the table's first candidate.
constexpr KeywordList kKeywordLists[] = {
    {u'干', u'乾', u"衣泪水酒湿杯"},
    {u'划', u'划', u"船河桨海水川湖"},
};
constexpr int kKeywordsBehind = 7;
constexpr std::size_t kKeywordsAhead = 20;

bool IsHanzi(char16_t c) { return c >= engine::kScriptFirst && c <= engine::kScriptLast; }

// Traditional-only forms the traditional tables do not list, taken to the form they do list.
char16_t PreMapTraditional(char16_t c) {
  if (c == 0x4E81) return 0x4E7E;                 // 亁 -> 乾
  if (c == 0x7947 || c == 0x8879) return 0x7957;  // 祇, 衹 -> 祗
  return c;
}

// Small-form punctuation to its ordinary full-width form; 0 when `c` is none (U+FE53 stays).
char16_t PlainPunctuation(char16_t c) {
  switch (c) {
    case 0xFE50: return 0xFF0C;
    case 0xFE51: return 0x3001;
    case 0xFE52: return 0x3002;
    case 0xFE54: return 0xFF1B;
    case 0xFE55: return 0xFF1A;
    case 0xFE56: return 0xFF1F;
    case 0xFE57: return 0xFF01;
    case 0x2027: return 0x00B7;
    default: return 0;
  }
}

bool KeepsCharacter(const ScriptContext& at, char16_t c) {
  return (c == u'干' && engine::KeepsGanPhrase(at, engine::GanWords::Desktop)) ||
         (c == u'愈' && engine::KeepsYuPair(at));
}

// The keyword list's verdict: its replacement when a keyword stands among the seven characters
// before (as they were) or the twenty from the current one on, within one run of hanzi.
std::optional<char16_t> KeywordReplacement(const ScriptContext& at, char16_t c) {
  for (const KeywordList& list : kKeywordLists) {
    if (list.key != c) continue;
    auto isKeyword = [&](char16_t x) { return list.keywords.find(x) != std::u16string_view::npos; };
    // The walk ends at the first unit that is not hanzi, so a word beyond a comma does not count.
    // In 衣服干了吗 the second step back finds 衣, and 干 becomes 乾.
    for (int back = 1; back <= kKeywordsBehind && IsHanzi(at.Behind(back)); ++back) {
      if (isKeyword(at.Behind(back))) return list.replacement;
    }
    // Counting starts at the key itself, so nineteen characters after it are reached; neither key
    // is in its own keyword list.
    for (std::size_t ahead = 0; ahead < kKeywordsAhead && IsHanzi(at.Ahead(ahead)); ++ahead) {
      if (isKeyword(at.Ahead(ahead))) return list.replacement;
    }
  }
  return std::nullopt;
}

char16_t ChooseCandidate(const ScriptTables& tables, std::size_t record, const ScriptContext& at, char16_t c,
                         ScriptDirection direction) {
  // A matching context rule outranks the keyword lists. Those are consulted only towards
  // traditional, since their replacements are traditional forms.
  if (auto k = engine::MatchContextRules(tables, record, at, NumeralPatternMatch)) {
    return tables.Candidate(record, *k);
  }
  if (direction == ScriptDirection::ToTraditional) {
    if (auto replacement = KeywordReplacement(at, c)) return *replacement;
  }
  return tables.Candidate(record, 0);
}

void ConvertPosition(const ScriptTables& tables, ScriptContext& at, ScriptDirection direction) {
  char16_t& unit = at.Current();
  if (direction == ScriptDirection::ToSimplified) {
    if (char16_t plain = PlainPunctuation(unit)) {
      unit = plain;
      return;
    }
  } else if (unit == 0x2236) {
    unit = 0xFF1A;  // ∶ -> ：
    return;
  }
  const char16_t c = unit;
  ScriptTables::Entry entry = tables.Lookup(c);
  // A zero counterpart means the character stays as it is.
  if (entry.counterpart == 0) return;
  if (!entry.ambiguity) {
    unit = entry.counterpart;
    return;
  }
  // This test is reached only for characters the tables mark as ambiguous; one with a plain
  // counterpart has already been replaced above.
  if (direction == ScriptDirection::ToTraditional && KeepsCharacter(at, c)) return;
  // A chosen candidate of 0 also leaves the character unchanged, so no NUL is written into the
  // text.
  if (char16_t chosen = ChooseCandidate(tables, *entry.ambiguity, at, c, direction)) unit = chosen;
}

engine::ScriptTableSet& MutableTables() {
  static engine::ScriptTableSet tables;
  return tables;
}

// An unknown id gives an empty span, not an error; the verdict is left to the result of Set.
std::span<const std::uint8_t> TableBytes(int id) {
  const auto& tables = EmbeddedTables();
  auto it = std::find_if(tables.begin(), tables.end(), [&](const EmbeddedTable& t) { return t.id == id; });
  return it == tables.end() ? std::span<const std::uint8_t>() : it->bytes;
}

bool BindDirection(engine::ScriptTables& tables, int bitmap, int rank, int map, int ambiguity, int rules) {
  return tables.Set(TableBytes(bitmap), TableBytes(rank), TableBytes(map), TableBytes(ambiguity),
                    TableBytes(rules));
}

}  // namespace

// Any value other than kToTraditional counts as a request for simplified.
engine::ScriptDirection DirectionOf(unsigned direction) {
  return direction == kToTraditional ? ScriptDirection::ToTraditional : ScriptDirection::ToSimplified;
}

bool IsNumeral(char16_t c) { return kNumerals.find(c) != std::u16string_view::npos; }

bool NumeralPatternMatch(char16_t pattern, char16_t text) {
  return pattern == kNumeralWildcard ? IsNumeral(text) : pattern == text;
}

const engine::ScriptTableSet& LoadedTables() { return MutableTables(); }

void LoadScriptTables() {
  engine::ScriptTableSet& set = MutableTables();
  // The ids follow the parameter order bitmap, rank, map, ambiguity, rules, not numeric order.
  // Both directions are bound before either result is tested, so the reset below also drops one
  // that succeeded.
  const bool toTraditional = BindDirection(set.toTraditional, 112, 118, 115, 124, 121);
  const bool toSimplified = BindDirection(set.toSimplified, 113, 119, 116, 125, 122);
  // One table missing leaves the library without tables, rather than half of them.
  if (!toTraditional || !toSimplified) set = engine::ScriptTableSet();
}

bool ConvertHanziScript(const engine::ScriptTableSet& set, char16_t* text, unsigned direction) {
  const ScriptDirection d = DirectionOf(direction);
  const ScriptTables& tables = set.For(d);
  if (text == nullptr || !tables.Loaded()) return false;
  // The length is measured once, after the null check; each replacement is one unit for one unit,
  // so it cannot change.
  ScriptContext at(std::span<char16_t>(text, std::char_traits<char16_t>::length(text)));
  for (std::size_t i = 0; i < at.Size(); ++i) {
    // This must come before the lookup, so that 亁 is looked up as 乾. The mapped form remains even
    // when the tables then offer no counterpart.
    if (d == ScriptDirection::ToSimplified) text[i] = PreMapTraditional(text[i]);
    at.Enter(i);
    ConvertPosition(tables, at, d);
  }
  return true;
}

}  // namespace karavel::desktop

/*
 * Converts Chinese text between simplified and traditional in place, one UTF-16 unit for another,
 * so the length stays the same. Loading checks the five tables of each direction up front, and
 * lookups rely on those checks when they index. The converter enters each position in the context,
 * then looks the character up; an ambiguous one passes the fixed-phrase exceptions and then the
 * context rules, which pick a candidate. The context keeps recent characters as they were, because
 * the text behind has already been overwritten.
 */
#include "karavel/engine/script_tables.h"

#include <algorithm>
#include <bit>

#include "karavel/engine/table_file.h"
#include "table_bytes.h"

namespace karavel::engine {
namespace {

// Map values in this range are record numbers, not characters: 0xE005 means record 5.
constexpr char16_t kAmbiguousFirst = 0xE000;
constexpr char16_t kAmbiguousLast = 0xF7FF;
constexpr std::size_t kRecordUnits = kAmbiguityRecordSize / 2;

std::vector<std::uint16_t> U16s(TableBytes bytes) {
  std::vector<std::uint16_t> out(bytes.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = ReadU16(bytes, i * 2);
  return out;
}

bool IsAmbiguousValue(char16_t v) { return v >= kAmbiguousFirst && v <= kAmbiguousLast; }

bool OneOf(char16_t c, std::initializer_list<char16_t> set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

bool KeepsCharacter(const ScriptContext& at, char16_t c, ScriptDirection direction) {
  if (direction != ScriptDirection::ToTraditional) return false;
  return (c == u'干' && KeepsGanPhrase(at, GanWords::Engine)) || (c == u'愈' && KeepsYuPair(at));
}

}  // namespace

// Expects the current character to be 干 without checking it. After the pronoun, either a listed
// word must follow or 不 must precede 干, and 事 must close the phrase. In 不干你的事, 的 moves j to 3, no
// listed word stands there, 不 lets it pass and Ahead(3) is 事.
bool KeepsGanPhrase(const ScriptContext& at, GanWords words) {
  if (!OneOf(at.Ahead(1), {u'你', u'妳', u'我', u'他', u'她'})) return false;
  std::size_t j = 2;
  if (at.Ahead(j) == u'们') ++j;
  if (at.Ahead(j) == u'的') ++j;
  const bool desktop = words == GanWords::Desktop;
  if (OneOf(at.Ahead(j), {u'啥', u'何', u'屁'}) || (desktop && OneOf(at.Ahead(j), {u'鸟', u'屌'}))) {
    ++j;
  } else if (desktop && OneOf(at.Ahead(j), {u'什', u'甚'}) && at.Ahead(j + 1) == u'么') {
    j += 2;
  } else if (at.Behind(1) != u'不') {
    return false;
  }
  return at.Ahead(j) == u'事';
}

// The first 愈 of 愈来愈 sees the second ahead; the second finds the first in the converted text,
// still 愈 because it was kept.
bool KeepsYuPair(const ScriptContext& at) { return at.Ahead(2) == u'愈' || at.Converted(2) == u'愈'; }

// Length takes bits 5 to 12, position 2 to 4, candidate 0 and 1: {10, 0, 1} gives 10 * 32 + 1 =
// 321.
std::uint16_t EncodeRuleHeader(const ScriptRuleHeader& h) {
  return static_cast<std::uint16_t>((h.length & 0xFF) << 5 | (h.position & 7) << 2 | (h.candidate & 3));
}

ScriptRuleHeader DecodeRuleHeader(std::uint16_t header) {
  return {(header >> 5) & 0xFF, (header >> 2) & 7, header & 3};
}

// Empties the object first and fills it only after every check, so a refused set leaves nothing
// half replaced.
bool ScriptTables::Set(TableBytes bitmap, TableBytes rankIndex, TableBytes map, TableBytes ambiguity,
                       TableBytes rules) {
  *this = ScriptTables();
  if (bitmap.size() < kScriptBitmapWords * 4 || rankIndex.size() < kScriptBitmapWords * 2) return false;
  std::vector<std::uint32_t> words(kScriptBitmapWords);
  std::vector<std::int16_t> rank(kScriptBitmapWords);
  long bits = 0;
  for (std::size_t w = 0; w < kScriptBitmapWords; ++w) {
    words[w] = ReadU32(bitmap, w * 4);
    rank[w] = static_cast<std::int16_t>(ReadU16(rankIndex, w * 2));
    // Each rank must equal the number of bits set in all earlier words, since Lookup builds its
    // map index from it unchecked.
    if (rank[w] != bits) return false;
    bits += std::popcount(words[w]);
  }
  std::vector<std::uint16_t> entries = U16s(map);
  std::vector<std::uint16_t> records = U16s(ambiguity);
  std::vector<std::uint16_t> ruleUnits = U16s(rules);
  if (static_cast<long>(entries.size()) < bits) return false;
  std::size_t recordCount = records.size() / kRecordUnits;
  for (long i = 0; i < bits; ++i) {
    if (IsAmbiguousValue(entries[i]) && entries[i] - kAmbiguousFirst >= static_cast<long>(recordCount)) return false;
  }
  for (std::size_t r = 0; r < recordCount; ++r) {
    // Unit 4 is where the record's rules start. Only the start is checked here; MatchContextRules
    // handles rules that run past the end.
    if (records[r * kRecordUnits + 4] >= ruleUnits.size()) return false;
  }
  bitmap_ = std::move(words);
  rank_ = std::move(rank);
  map_ = std::move(entries);
  ambiguity_ = std::move(records);
  rules_ = std::move(ruleUnits);
  return true;
}

ScriptTables::Entry ScriptTables::Lookup(char16_t c) const {
  if (!Loaded() || c < kScriptFirst || c > kScriptLast) return {};
  unsigned i = c - kScriptFirst, w = i / 32, b = i % 32;
  std::uint32_t word = bitmap_[w];
  if (!(word >> b & 1)) return {};
  // The map has entries for set bits only, so the index is the number of set bits before this one.
  // For i = 70, w is 2 and b is 6: the rank covers words 0 and 1, the mask 63 bits 0 to 5.
  std::size_t index = rank_[w] + std::popcount(word & ((std::uint32_t{1} << b) - 1));
  char16_t v = map_[index];
  if (IsAmbiguousValue(v)) return {v, static_cast<std::size_t>(v - kAmbiguousFirst)};
  return {v, std::nullopt};
}

char16_t ScriptTables::Candidate(std::size_t record, int k) const {
  if (k < 0 || k >= kScriptCandidates || (record + 1) * kRecordUnits > ambiguity_.size()) return 0;
  return ambiguity_[record * kRecordUnits + k];
}

// The span runs to the end of the whole rule table; the reader must stop at the zero header.
std::span<const std::uint16_t> ScriptTables::RulesOf(std::size_t record) const {
  if ((record + 1) * kRecordUnits > ambiguity_.size()) return {};
  return std::span<const std::uint16_t>(rules_).subspan(ambiguity_[record * kRecordUnits + 4]);
}

ScriptContext::ScriptContext(std::span<char16_t> text)
    : text_(text), size_(std::find(text.begin(), text.end(), u'\0') - text.begin()) {}

// Must run for each position in order, before that character is overwritten, or Behind would
// return converted or stale ones.
void ScriptContext::Enter(std::size_t position) {
  position_ = position;
  ring_[position % kScriptRingSize] = text_[position];
}

char16_t ScriptContext::Behind(int back) const {
  // The current character takes one slot, so the ring reaches back kScriptRingSize - 1 characters
  // at most.
  if (back < 1 || back >= kScriptRingSize || static_cast<std::size_t>(back) > position_) return 0;
  return ring_[(position_ - back) % kScriptRingSize];
}

char16_t ScriptContext::Ahead(std::size_t ahead) const {
  return ahead < size_ - position_ ? text_[position_ + ahead] : 0;
}

char16_t ScriptContext::At(int offset) const {
  return offset < 0 ? Behind(-offset) : Ahead(static_cast<std::size_t>(offset));
}

char16_t ScriptContext::Converted(std::size_t back) const {
  return back >= 1 && back <= position_ ? text_[position_ - back] : 0;
}

bool LiteralMatch(char16_t pattern, char16_t text) { return pattern == text; }

// The first matching rule wins. A rule is a header and length - 1 characters, the one at its own
// position being left out; {2, 1, 1} followed by 头 picks candidate 1 when 头 stands just before.
std::optional<int> MatchContextRules(const ScriptTables& tables, std::size_t record, const ScriptContext& context,
                                     PatternMatch match) {
  std::span<const std::uint16_t> rules = tables.RulesOf(record);
  std::size_t at = 0;
  while (at < rules.size() && rules[at] != 0) {
    ScriptRuleHeader rule = DecodeRuleHeader(rules[at++]);
    std::size_t others = rule.length > 0 ? static_cast<std::size_t>(rule.length - 1) : 0;
    if (others > rules.size() - at) break;  // a rule cut off by the end of the table
    bool matches = rule.position < rule.length;
    std::size_t next = at;
    for (int q = 0; q < rule.length && matches; ++q) {
      if (q == rule.position) continue;
      char16_t c = context.At(q - rule.position);
      matches = c != 0 && match(rules[next++], c);
    }
    if (matches) return rule.candidate;
    // Skips by the header's count, because next stops early on a mismatch.
    at += others;
  }
  return std::nullopt;
}

bool LoadScriptTables(const std::filesystem::path& resources, ScriptTableSet& set) {
  auto load = [&](ScriptTables& tables, std::array<int, 5> ids) {
    std::array<std::vector<std::uint8_t>, 5> bytes;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      auto read = ReadTableFile(resources / "TEXT" / std::to_string(ids[i]));
      if (!read) return false;
      bytes[i] = std::move(*read);
    }
    return tables.Set(bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]);
  };
  // The ids follow Set's parameter order. Both directions are loaded before the results are
  // combined, so one failing does not skip the other.
  bool toTraditional = load(set.toTraditional, {170, 172, 171, 173, 166});
  bool toSimplified = load(set.toSimplified, {165, 167, 174, 168, 169});
  return toTraditional && toSimplified;
}

bool ConvertChineseScript(const ScriptTableSet& set, std::span<char16_t> text, ScriptDirection direction) {
  const ScriptTables& tables = set.For(direction);
  if (!tables.Loaded()) return false;
  ScriptContext context(text);
  for (std::size_t i = 0; i < context.Size(); ++i) {
    // Done before Enter, so that later look-behinds see 乾 too.
    if (direction == ScriptDirection::ToSimplified && text[i] == 0x4E81) text[i] = 0x4E7E;  // 亁 -> 乾
    context.Enter(i);
    char16_t c = text[i];
    ScriptTables::Entry entry = tables.Lookup(c);
    if (entry.counterpart == 0) continue;
    if (!entry.ambiguity) {
      text[i] = entry.counterpart;
      continue;
    }
    if (KeepsCharacter(context, c, direction)) continue;
    // Without a matching rule the first candidate is the default; an empty candidate leaves the
    // character as it is.
    int k = MatchContextRules(tables, *entry.ambiguity, context, LiteralMatch).value_or(0);
    if (char16_t chosen = tables.Candidate(*entry.ambiguity, k)) text[i] = chosen;
  }
  return true;
}

bool ConvertChineseScript(const ScriptTableSet& set, std::u16string& text, ScriptDirection direction) {
  return ConvertChineseScript(set, std::span<char16_t>(text.data(), text.size()), direction);
}

bool ToTraditionalChinese(const ScriptTableSet& set, std::u16string& text) {
  return ConvertChineseScript(set, text, ScriptDirection::ToTraditional);
}

bool ToSimplifiedChinese(const ScriptTableSet& set, std::u16string& text) {
  return ConvertChineseScript(set, text, ScriptDirection::ToSimplified);
}

}  // namespace karavel::engine

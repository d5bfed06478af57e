#pragma once
// Simplified/traditional conversion of UTF-16 text, in place, one code unit for one (the text
// never changes length), through `ScriptTables`.
//
// ScriptTables, one set per direction, five tables, little-endian:
//   bitmap     656 u32: bit b of word w stands for U+4E00 + 32w + b, set when it has an entry;
//   rank index 656 i16: for word w, the number of set bits in words 0 to w - 1;
//   map        one u16 per set bit, in bit order: the counterpart, or U+E000 + r for a character
//              with several candidates (r = ambiguity record);
//   ambiguity  10-byte records: candidates 0-3 (u16; 0 = none; candidate 0 is the default), then
//              the index (in u16 units) of the record's first context rule;
//   rules      u16 sequences; a rule is a header (bits 5-12: pattern length L including the
//              character converted; bits 2-4: its position p in the pattern; bits 0-1: the
//              candidate k chosen on a match) followed by the L - 1 other pattern characters in
//              order; a header of 0 ends a record's rules.
// Context rules compare with the text as it stood before conversion: characters behind come
// from a ring of the last eight unconverted characters, characters ahead from the text (not yet
// converted). A rule that reaches before the start of the text or past its end does not match.
//
// The engine uses the TEXT resources 170, 172, 171, 173, 166 (direction 0) and 165, 167, 174,
// 168, 169 (direction 1). The desktop converter builds its own loop from the same pieces
// (ScriptTables, ScriptContext, MatchContextRules) with its own pattern comparison.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "karavel/engine/qx_code.h"

namespace karavel::engine {

enum class ScriptDirection { ToTraditional = 0, ToSimplified = 1 };

inline constexpr char16_t kScriptFirst = 0x4E00;
inline constexpr char16_t kScriptLast = 0x9FA5;
inline constexpr std::size_t kScriptBitmapWords = 656;
inline constexpr std::size_t kAmbiguityRecordSize = 10;
inline constexpr int kScriptCandidates = 4;
inline constexpr int kScriptRingSize = 8;

struct ScriptRuleHeader {
  int length = 0;     // pattern positions, the converted character included
  int position = 0;   // of the converted character
  int candidate = 0;  // chosen on a match
};
std::uint16_t EncodeRuleHeader(const ScriptRuleHeader& header);
ScriptRuleHeader DecodeRuleHeader(std::uint16_t header);

// One direction's tables, checked when set.
class ScriptTables {
 public:
  // False, leaving the tables empty, when one of them is missing, too short for the others (the
  // map for the bitmap's set bits, the records for the map, the rules for the records) or when
  // the rank index does not count the bitmap's bits.
  bool Set(TableBytes bitmap, TableBytes rankIndex, TableBytes map, TableBytes ambiguity, TableBytes rules);
  bool Loaded() const { return !bitmap_.empty(); }

  struct Entry {
    char16_t counterpart = 0;               // 0: the character has no entry
    std::optional<std::size_t> ambiguity;   // set: the counterpart depends on the context
  };
  Entry Lookup(char16_t c) const;
  // Candidate k (0-3) of a record; 0 when it has none.
  char16_t Candidate(std::size_t record, int k) const;
  // The record's rules as a u16 sequence up to the end of the rules table.
  std::span<const std::uint16_t> RulesOf(std::size_t record) const;

 private:
  std::vector<std::uint32_t> bitmap_;
  std::vector<std::int16_t> rank_;
  std::vector<std::uint16_t> map_;
  std::vector<std::uint16_t> ambiguity_;  // five units a record
  std::vector<std::uint16_t> rules_;
};

// Where a conversion stands in a text: the character being converted, the ring of the last
// eight characters as they were before conversion, and the text ahead.
class ScriptContext {
 public:
  // `text` ends at its first NUL or at its end.
  explicit ScriptContext(std::span<char16_t> text);

  std::size_t Size() const { return size_; }
  std::size_t Position() const { return position_; }
  // Moves to `position` (in order, from 0), remembering the unconverted character there.
  void Enter(std::size_t position);
  // The unconverted character `back` (1-7) places before the current one; 0 before the start.
  char16_t Behind(int back) const;
  // The character `ahead` places after the current one as the text now holds it; 0 at or past
  // the end of the text.
  char16_t Ahead(std::size_t ahead) const;
  // The character at `offset` from the current one: Behind for offsets below 0, else Ahead.
  char16_t At(int offset) const;
  // The character `back` places before the current one as the text now holds it (converted);
  // 0 before the start.
  char16_t Converted(std::size_t back) const;
  char16_t& Current() { return text_[position_]; }

 private:
  std::span<char16_t> text_;
  std::size_t size_;
  std::size_t position_ = 0;
  std::array<char16_t, kScriptRingSize> ring_{};
};

// The built-in phrases that keep a character as it is when converting to traditional:
// 干 before 你/妳/我/他/她 (们) (的) 事, with 啥, 何 or 屁 before 事 or 不 before 干 (不干你的事,
// 干我屁事); the desktop converter also takes 鸟, 屌, 什么 and 甚么 before 事 (干你什么事).
enum class GanWords { Engine, Desktop };
bool KeepsGanPhrase(const ScriptContext& at, GanWords words);
// 愈 in 愈…愈 (愈来愈好).
bool KeepsYuPair(const ScriptContext& at);

// Compares a pattern character with a text character.
using PatternMatch = bool (*)(char16_t pattern, char16_t text);
bool LiteralMatch(char16_t pattern, char16_t text);

// The candidate named by the first of the record's rules that matches the context; none when no
// rule matches. The walk ends at the record's 0 header or at the end of the rules table.
std::optional<int> MatchContextRules(const ScriptTables& tables, std::size_t record, const ScriptContext& context,
                                     PatternMatch match);

// Both directions, as a program carries them.
struct ScriptTableSet {
  ScriptTables toTraditional;
  ScriptTables toSimplified;
  const ScriptTables& For(ScriptDirection d) const {
    return d == ScriptDirection::ToTraditional ? toTraditional : toSimplified;
  }
};

// The engine's TEXT resources 165-174 under <resources>/TEXT; false when a direction could not
// be loaded (that direction stays empty).
bool LoadScriptTables(const std::filesystem::path& resources, ScriptTableSet& set);

// The engine's conversion: context rules compare characters literally. Converts up to the first
// NUL (or the end); false, with the text unchanged, when the direction's tables are not loaded.
bool ConvertChineseScript(const ScriptTableSet& tables, std::span<char16_t> text, ScriptDirection direction);
bool ConvertChineseScript(const ScriptTableSet& tables, std::u16string& text, ScriptDirection direction);
bool ToTraditionalChinese(const ScriptTableSet& tables, std::u16string& text);
bool ToSimplifiedChinese(const ScriptTableSet& tables, std::u16string& text);

}  // namespace karavel::engine

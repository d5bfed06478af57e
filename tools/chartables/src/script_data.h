#pragma once
// The simplified/traditional tables: which characters change, their candidates and the context
// rules that choose among them, from the Unihan variants and the hand-written rule file.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "karavel/unihan/unihan.h"

namespace karavel::chartables {

struct ScriptRule {
  std::u16string pattern;  // source-script characters, the converted one included
  int position = 0;        // of the converted character in the pattern
  char16_t target = 0;     // the candidate the rule chooses
};

struct ScriptDirectionData {
  std::map<char16_t, std::u16string> candidates;  // first is the default; one = a plain mapping
  std::map<char16_t, std::vector<ScriptRule>> rules;
};

struct ScriptData {
  ScriptDirectionData toTraditional, toSimplified;
  // A character's default traditional form (itself where it has none).
  char16_t Traditional(char16_t c) const;
  // Traditional candidates outside GB2312 that are not a default: they get QX codes of their own.
  std::u16string ExtraTraditional() const;
};

// The rule files are applied in order (a later file can add to or replace what an earlier said).
// A character's rules are then tried longest pattern first (a word inside a longer phrase gives
// way to the phrase: 头[发] to 回头[发]), and at equal length in the order the files give them.
ScriptData BuildScriptData(const Unihan& unihan, const std::vector<std::filesystem::path>& rules);

// The TEXT resource numbers of the ten tables: bitmap, rank index, map, ambiguity records and
// rules of direction 0, then of direction 1.
using ScriptTableIds = std::array<int, 10>;
inline constexpr ScriptTableIds kEngineScriptTableIds{170, 172, 171, 173, 166, 165, 167, 174, 168, 169};

// The ten tables into <res>/TEXT/<id>, listings into <text>.
void WriteScriptTables(const std::filesystem::path& res, const std::filesystem::path& text, const ScriptData& data,
                       const ScriptTableIds& ids = kEngineScriptTableIds);

}  // namespace karavel::chartables

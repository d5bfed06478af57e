#pragma once
// The desktop converter's own walk over a text: the engine's tables, ring and context rules, with
// the desktop's pre-mappings, punctuation maps, numeral wildcard and keyword lists.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "karavel/engine/script_tables.h"

namespace karavel::desktop {

// Directions as the exports number them; 2 or more counts as 1.
inline constexpr unsigned kToTraditional = 0;
inline constexpr unsigned kToSimplified = 1;
engine::ScriptDirection DirectionOf(unsigned direction);

// The members the rule wildcard U+FF1F stands for.
bool IsNumeral(char16_t c);
// A pattern character against a text character: U+FF1F matches any numeral, the rest literally.
bool NumeralPatternMatch(char16_t pattern, char16_t text);

// Both directions' tables as the library binds them at load.
const engine::ScriptTableSet& LoadedTables();
// Binds the library's TEXT 112-125; a direction whose tables are missing or damaged stays empty.
void LoadScriptTables();

// Converts `text` up to its terminator in place. False, with the
// text unchanged, when that direction's tables are not loaded.
bool ConvertHanziScript(const engine::ScriptTableSet& tables, char16_t* text, unsigned direction);

}  // namespace karavel::desktop

#pragma once
// Small text helpers shared by the analyser's sources.
#include <cstring>
#include <string_view>

#include "karavel/engine/grammar/analyzer_work_area.h"

namespace karavel::analyser_text {

// The text of a fixed-width field: up to its terminator, or the whole field when it has none.
inline std::string_view Text(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }
template <std::size_t N>
std::string_view Text(const char (&field)[N]) {
  return Text(field, N);
}

// The ending of a conjugation form; empty for type or form 0 and outside the table.
inline std::string_view Ending(const AnalyzerWorkArea& area, int type, int form) {
  if (type <= 0 || type >= kMaxConjTypes || form <= 0 || form >= kMaxConjForms) return {};
  return Text(area.conjugations.forms[type][form].ending);
}

}  // namespace karavel::analyser_text

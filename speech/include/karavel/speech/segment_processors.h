#pragma once
// Two of the segment processors behind the dispatcher: the punctuation-pause processor turns a
// run of punctuation marks into one pause and a clause-end event; the markup-tag processor carries
// out the inline tags ([s7], [m3], [d] ...) by setting named parameters, inserting silence or
// switching speaker, language, text range or effects.
#include <cstdint>

#include "karavel/speech/modules.h"

namespace karavel::speech {

struct TtsInstance;

struct PauseEntry {
  std::uint16_t code;   // GB code, lead byte in bits 8-15
  std::uint16_t milliseconds;
  bool clause_end;
};
// The pause of a symbol; null for a symbol that gives none.
const PauseEntry* FindPause(std::uint16_t code);

// The limits a tag's value is held to.
inline constexpr std::int32_t kLongestTagPause = 60000;   // [pN], milliseconds
// (N - 5) x 6553 for [sN], [tN] and [vN], clipped to 16 bits so that every listener sees one value.
std::int32_t TagLevel(std::int32_t n);

SegmentProcessor* CreatePauseProcessor(TtsInstance& instance);
SegmentProcessor* CreateMarkupProcessor(TtsInstance& instance);

}  // namespace karavel::speech

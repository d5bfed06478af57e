#pragma once
// UTF-8 text to QX code for the Chinese texts that the transfer and the rules write, and for test
// fixtures that need QX bytes.
//
// SEAM: until the engine's own QX converter (engine/codes) is linked here, this converts by the
// QX layout itself: a GB2312 hanzi (rows B0-F7, without the table-mapped rows F4-F7 and the end of
// row CF) sits at its GB row and cell read as JIS and written as Shift-JIS; a symbol of the GB
// symbol rows takes its Shift-JIS code, so that Japanese and Chinese punctuation share one QX code.
// Characters outside that set are refused instead of guessed.
#include <optional>
#include <string>
#include <string_view>

namespace karavel::tools {

// QX bytes of the UTF-8 text, or nothing when a character has no QX code here.
std::optional<std::string> Utf8ToQx(std::string_view utf8);

}  // namespace karavel::tools

#pragma once
// Cutting a request into sentences (UTF-16) and a Shift-JIS sentence into lines.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::tolvane {

// Copies the next sentence of `text` into `sentence` and returns the position where the rest
// starts (text.size() when nothing is left). A sentence ends after "。", "?", "？" or a "." that
// no digit follows, or before a bracketed remark that closes it.
std::size_t SplitSentence(std::u16string_view text, std::u16string& sentence);

// The lines of a Shift-JIS sentence, cut at every CR LF (an empty sentence is one empty line).
std::vector<std::string_view> SplitLines(std::string_view sentence);

}  // namespace karavel::tolvane

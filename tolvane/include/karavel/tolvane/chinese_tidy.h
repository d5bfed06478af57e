// The last look at a line of Chinese before it is shown and read aloud.
#pragma once

#include <string>
#include <string_view>

namespace karavel::tolvane {

// What the rules could not turn into Chinese never reaches the user as Japanese script or as ASCII
// punctuation inside Chinese: a run of katakana (a name or a loanword the dictionary lacks) is
// written with the characters Chinese spells foreign names with (マイケル: 马伊克鲁), a counter ヶ is
// 个, a leftover hiragana ending is left out, and an ASCII comma or full stop next to a Chinese
// character becomes the Chinese one, merged with a Chinese mark beside it.
std::u16string TidyChineseLine(std::u16string_view line);

}  // namespace karavel::tolvane

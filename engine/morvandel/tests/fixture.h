#pragma once
// Test inputs for the parser: MORPH.TMP texts written from segmented Japanese, with each word's
// codes and translation taken from the demo dictionary's sources (data/jcdict/*.tsv).
//
// Segmented text: words separated by blanks, each "surface", "surface:base" (an inflected word)
// or either followed by "#group.position" to choose among the dictionary's entries, for example
//   駅 に 行き:行く たい です:だ か ？
#include <string>
#include <string_view>

namespace karavel::morvandel::testing {

// The MORPH.TMP text (Shift-JIS, ending with "E\n"); throws std::invalid_argument naming a word
// the dictionary lacks.
std::string MorphText(std::string_view segmented);

// The parse buffer made readable: UTF-8, and each word line "! <offset>" shown as "! <surface>".
std::string Readable(std::string_view buffer, std::string_view morph);

// The source folder of the repository (KARAVEL_SOURCE, which CTest sets).
std::string SourceFolder();

}  // namespace karavel::morvandel::testing

#pragma once
// The fixed characters and words that the segmentation rules compare segments with, in QX code.
// They are written in UTF-8 in segmentation_words.cpp and converted once through the engine's
// own UTF-16 to GB2312 to QX path. A list is a text of entries enclosed in vertical bars; a pair
// entry holds its two words separated by a blank.
#include <string>
#include <string_view>

namespace karavel::engine {
class GbUnicodeTables;
}

namespace karavel::pinyin {

struct SegmentationWords {
  std::string runPunctuation;   // two-byte characters that end a Chinese run
  std::string wordPunctuation;  // segments read as punctuation (word code "P")
  std::string numerals;         // segments read as numbers (word code "U")
  std::string widePoint, wideComma, wideColon;
  std::string digits;           // digits around a point, comma or colon that does not separate
  std::string oneCharFirst;     // characters that usually stand alone after a word
  std::string oneCharSecond;    // characters that usually stand alone before a word
  std::string twoChar;          // two-character words that win a tie
  std::string threeChar[3];     // three-character words that win a tie
  // TieRuleA (forward pair): its second word, its pair, its first word, its further first word,
  // its further second character.
  std::string tieASecond, tieAPairs, tieAFirst, tieAFurtherFirst, tieAFurtherSecond;
  // TieRuleB (backward pair): its first character, its pair.
  std::string tieBFirst, tieBPairs;
  std::string neighbourStop;     // a neighbour past which NeighbourIs does not look
  std::string neighbourRightAlso;  // on the right it does look past this one
  // CheckTieByReadings.
  std::string backwardSpan, forwardSpans, forwardSpanPart, codeKEnding, codeAFirstWord;
  std::string openBracket, closeBracket;  // the two-byte bracket pair a chunk keeps together
  std::string firstHanzi;                 // the character whose reading record is at offset 0
  std::string fixedReadings;  // one-character words with fixed readings: "|和 He2|..."
  std::string jpOverrides;    // QX character, blank, Shift-JIS rendering: "|后 後|..."
};

SegmentationWords MakeSegmentationWords(const engine::GbUnicodeTables& tables);

// Single-byte lists (plain bytes, no conversion needed).
inline constexpr std::string_view kSingleByteSeparators = "|.| |\t|\xA0|,|;|!|:|?|\xA1|";
inline constexpr std::string_view kSingleByteBrackets = "|(|)|[|]|{|}|\xA2|\xA3|\"|";

// True when `text` is an entry of `list`. Entries are split on bars that stand between whole
// characters, so a two-byte character whose trail byte is "|" never splits an entry.
bool InBarSet(std::string_view list, std::string_view text);
// True when "first second" is an entry of a pair list.
bool InPairSet(std::string_view list, std::string_view first, std::string_view second);
// The text after the blank of the entry whose first part is `key`; empty when none.
std::string_view LookupBarMap(std::string_view list, std::string_view key);

}  // namespace karavel::pinyin

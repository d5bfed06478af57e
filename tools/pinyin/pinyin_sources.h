#pragma once
// The readable sources of the pinyin dictionaries: the Mandarin readings of Unihan (one reading a
// character) and the hand-written word list (words and polyphones), both turned into QX-coded
// dictionary words in the reading syntax of the dictionaries ("Zhong1Guo2", "Lv4", "A0").
#include "karavel/engine/pinyin/dictionary_writer.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::engine {
class GbUnicodeTables;
}

namespace karavel::pinyin::tools {

// "zhōng" -> "Zhong1", "lǜ" -> "Lv4", "ma" -> "Ma0"; none for what is no pinyin syllable.
std::optional<std::string> ToneNumberReading(std::string_view markedUtf8);

// True for syllables like "Zhong1", joined directly or by "/" (alternatives).
bool IsReadingSyntax(std::string_view reading);

struct SourceResult {
  std::vector<DictionaryWord> words;
  std::string error;  // empty when every line was taken
};

// The kMandarin lines of Unihan_Readings.txt whose character is a GB2312 hanzi, sorted by GB2312
// code, so that the first hanzi (B0A1) comes first.
SourceResult ReadUnihanReadings(std::istream& in, const engine::GbUnicodeTables& tables);

// The word list: "word<TAB>Reading" lines; "#" starts a comment line. Every character of a word
// must be a GB2312 hanzi. The first faulty line stops the reading with its line number.
SourceResult ReadWordList(std::istream& in, const engine::GbUnicodeTables& tables);

}  // namespace karavel::pinyin::tools

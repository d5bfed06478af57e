#pragma once
// The readable sources of the pinyin dictionaries: the Mandarin readings of Unihan (one reading a
// character) and the hand-written word list (words and polyphones), both turned into QX-coded
// dictionary words in the reading syntax of the dictionaries ("Zhong1Guo2", "Lv4", "A0").
#include "karavel/engine/pinyin/dictionary_writer.h"

#include <istream>
#include <map>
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

// True for syllables like "Zhong1", joined directly or by "/" (alternatives); a tone digit may
// be followed by the "r" of an erhua 儿 ("Yi1Dian3r", 一点儿), which counts as its character's
// syllable.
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
// Optional columns that the speech lexicon uses and the pinyin dictionaries ignore follow:
//   word<TAB>Reading[<TAB>weight[<TAB>category letters]]
// and "|" inside a word marks an inner boundary (火车|站). An empty column keeps the default.
SourceResult ReadWordList(std::istream& in, const engine::GbUnicodeTables& tables);

// Every kMandarin reading of Unihan (mainland reading first), by code point, in reading syntax.
std::map<char32_t, std::vector<std::string>> ReadUnihanMandarin(std::istream& in);

// The context rules (data/pinyin/context_rules.tsv): "character<TAB>Reading<TAB>contexts", each
// context the character's neighbours with "~" in its place ("慢慢~"). Each context becomes a word:
// its neighbours read as `known` reads them (QX text to reading; the longest word there, else
// character by character) and the character with the rule's reading. A context that `known`
// already holds is left out. The first faulty line stops the reading with its line number.
SourceResult ExpandContextRules(std::istream& in, const engine::GbUnicodeTables& tables,
                                const std::map<std::string, std::string>& known);

struct WordListEntry {
  std::string word;                 // UTF-8, without boundary marks
  std::string reading;              // reading syntax, one syllable a character
  int weight = -1;                  // -1 when not given
  std::string categories;           // category letters, empty when not given
  std::vector<std::size_t> boundaries;  // characters before each inner boundary
  int line = 0;
};
struct WordListResult {
  std::vector<WordListEntry> entries;
  std::string error;  // empty when every line was taken
};
// The word list's lines with their columns, checked for syntax (not for the characters' codes).
WordListResult ReadWordListEntries(std::istream& in);

}  // namespace karavel::pinyin::tools

#pragma once
// The lattice morphological analyser. It reads the normalised Shift-JIS line in the work area and
// places, at every position some word reaches, every dictionary word that starts there (each
// conjugated form whose ending the text continues with, compound entries part by part) and one
// word for the characters the dictionary lacks. Each placed word is a node that keeps its
// cheapest total cost from the sentence start and the equally cheap nodes before it. The
// morpheme file writer (morph_file.h) then walks one path back from the sentence end.
//
// Positions, node and word indexes are 32-bit and costs 64-bit, so a line as long as the work
// area's sentence text (99,999 bytes) is analysed whole; the lattice's arrays grow a block at a
// time and are kept for the next line. Their storage is lattice_array.h's.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/analyser/lattice_array.h"
#include "karavel/engine/analyser/lookup_cache.h"
#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/normaliser.h"

namespace karavel {

inline constexpr std::size_t kWordTextSize = 42;  // surface, Chinese
inline constexpr std::size_t kClassCodeSize = 10;
inline constexpr std::size_t kCodeSize = 6;
inline constexpr std::size_t kSemanticSize = 14;
inline constexpr int kLookupSlots = 156;            // dictionary entries found at one position
inline constexpr int kClassCacheCells = 1000;
inline constexpr int kMaxPredecessors = 254;        // a list of 255 with its end mark
inline constexpr int kMaxRunBytes = 40;             // an unknown-character word
inline constexpr int kMaxJoinedNumeralBytes = 40;   // both texts of two joined numerals
inline constexpr int kMaxLineBytes = static_cast<int>(kSentenceTextSize) - 1;

// The caption of the analyser's failure messages.
inline constexpr std::u16string_view kAnalyserCaption = u"翻訳";
inline constexpr std::u16string_view kOutOfMemoryMessage = u"メモリ不足";

// One word of the lattice. An inflected word keeps its stem as surface; `length` covers stem and
// ending. Verbs (group 2) and interjections (group 12) carry position 0 and keep their own
// position in `sub_position`. The dictionary entry's headword lies in the line's headword text
// (Lattice::headwords) at `headword`, -1 for none.
struct LatticeMorpheme {
  char surface[kWordTextSize];
  std::int8_t group, position, conj_type, conj_form;
  std::int32_t length;  // bytes of the sentence the word covers
  char chinese[kWordTextSize];  // QX code
  char class_code[kClassCodeSize];
  char code[kCodeSize];
  char semantic[kSemanticSize];
  std::int16_t weight;          // the dictionary entry's (10 is neutral); 10 for other words
  std::int32_t connection_row;  // CON_TBL_PDA row, -1 none
  std::int32_t record_number;   // dictionary record, -1 for words the dictionary lacks
  std::int32_t headword = -1;
  std::uint8_t headword_length;
  std::uint8_t entry_group, entry_position, entry_type, entry_form;
  std::int32_t first_alternative;  // 0 none
  std::uint8_t compound_part;
  std::uint8_t sub_position;
};

// A further translation of a word: an entry with the same headword and part of speech.
struct LatticeAlternative {
  char chinese[kWordTextSize];
  char class_code[kClassCodeSize];
  char code[kCodeSize];
  char semantic[kSemanticSize];
  std::int32_t record_number;
  std::int32_t next;  // 0 ends the chain
};

// A word placed in the lattice. Its predecessors (all equally cheap) lie in the lattice's
// predecessor pool at [first_predecessor, first_predecessor + predecessor_count).
struct LatticeNode {
  std::int32_t word;
  std::int32_t start, end;  // byte positions
  std::int64_t cost;        // cheapest total from the sentence start, this word included
  std::int32_t first_predecessor;
  std::uint8_t predecessor_count;
  std::uint8_t predecessor_capacity;
  std::uint8_t complete;  // 0 for the inner parts of a compound: nothing may follow them
};

// The class cache: per right connection class, the node last made at a position and its best
// predecessor total, so that words of one class at one position share the predecessor search.
struct ClassCacheCell {
  std::int32_t node;
  std::int32_t position;
  std::int64_t cost;
};

// A node ending at the position being built, as the words placed there join it: the start of
// its row's left class in the connection matrix (or one of the marks below) and its cost.
inline constexpr std::int64_t kNoConnectionRow = -1;   // the word has no row: every join costs 10
inline constexpr std::int64_t kBadConnectionRow = -2;  // a damaged row: nothing joins it
struct EndingJoin {
  std::int64_t left;
  std::int64_t cost;
};

// The forms of one conjugation type by the first two bytes of their endings, so that matching a
// stem's endings tries only the forms the text can go on with. Kept with a copy of the forms it was
// built from, and checked against the table once a line (the tables may be loaded again).
static_assert(kMaxConjForms <= 64, "a form is one bit of a mask");
struct EndingIndex {
  std::uint64_t line = 0;    // Lattice::line_serial of the line it was last checked for
  std::uint64_t always = 0;  // forms whose ending is shorter than two bytes: always compared
  std::int32_t key_count = 0;
  std::uint16_t keys[kMaxConjForms];   // the first two bytes of an ending
  std::uint64_t forms[kMaxConjForms];  // the forms whose ending begins with keys[i]
  std::uint8_t ending_lengths[kMaxConjForms];  // by form
  std::vector<ConjugationForm> built_from;  // forms 1 on, up to and with the one that ends the type
};

inline constexpr int kMaxMorphemeLines = 100;  // per position group

// The analyser's arrays, kept beside the work area from the first analysis on. Entry 0 of words,
// alternatives and nodes has a fixed meaning: the sentence start, no alternative, the start node.
struct Lattice {
  LatticeArray<LatticeMorpheme> words;
  LatticeArray<LatticeAlternative> alternatives;
  LatticeArray<LatticeNode> nodes;
  LatticeArray<std::int32_t> predecessors;  // the pool behind every node's list
  std::int32_t word_count = 0, alternative_count = 0, node_count = 0, predecessor_count = 0;

  std::vector<std::int32_t> ending_nodes;  // complete nodes ending at the current position
  std::vector<EndingJoin> ending_joins;    // the same nodes, as words join them
  std::vector<std::int32_t> path_stack;    // node groups of the path search, each ended by -1
  std::vector<std::int64_t> connect_totals;   // the analysis's working lists, kept for the next line
  std::vector<std::int32_t> connect_scratch;
  std::vector<std::int32_t> connect_list;     // a word's predecessors as they are found
  std::uint64_t line_serial = 0;              // counts the lines analysed
  EndingIndex ending_index[kMaxConjTypes] = {};
  ClassCacheCell class_cache[kClassCacheCells] = {};
  // The morpheme file's lines as written (morph_file.h): the text, kept for the next line, and
  // its bytes in use; the lines of the group being collected and its chosen word.
  std::string morph_text;
  std::size_t morph_used = 0;
  std::int32_t line_count = 0;
  std::int32_t group_first_word = 0;

  // Nodes by end position: first node ending there, and each node's next one ending there.
  std::vector<std::int32_t> first_ending, last_ending;  // by position: one entry per byte of the line
  LatticeArray<std::int32_t> next_ending;
  std::int32_t nodes_sorted = 0;  // nodes before this one are in the lists above

  std::int32_t analysed_length = 0;  // bytes of the sentence the last analysis covered
  std::int32_t end_node = -1;        // the sentence-end node, -1 when no path reaches the end
  std::u16string failure_message;    // why the last analysis failed (caption kAnalyserCaption)

  engine::Normaliser normaliser;     // narrows Latin words the dictionary lacks
  PrefixLookupCache lookups;
  std::vector<DictEntry> lookup_slots;
  std::string headwords;  // the headwords of the line's dictionary words, one after the other
  // Words already made from dictionary records, by record number (index + 1; 0 for none), while
  // the lookups are remembered for the same dictionary.
  std::vector<std::int32_t> record_words;
  LatticeArray<LatticeMorpheme> record_word_store;
  std::int32_t record_word_count = 0;
  std::uint32_t record_words_generation = 0;  // the lookups' dictionary generation, 0 for none
};

// Character classes of the text, for words the dictionary lacks.
enum class CharClass { End, Blank, OneByte, FullStop, LongMark, Symbol, Digit, Latin, Hiragana, Katakana, Other, Kanji };

// The class of the character at `position` and its byte length (1 or 2). A lead byte followed by
// a valid trail byte is one two-byte character; any other byte is read on its own. The one-byte
// space, the control characters (TAB, CR, LF ...) and a lead byte without its trail byte are
// blanks: none of them may stand in a field of the morpheme file.
CharClass CharacterClass(std::string_view text, std::size_t position, int* length = nullptr);

// Brackets and blanks: they pass the connection class of the word before them on.
inline bool IsTransparent(const LatticeMorpheme& m) {
  return m.group == 1 && (m.position == 3 || m.position == 4 || m.position == 6);
}

// Builds the lattice of the sentence text of `area`. Returns 1 when a lattice was built (its path
// may still not reach the sentence end: end_node is then -1), 0 for an empty sentence or a
// failure: a dictionary read error (the dictionary is closed and failure_message holds its
// message) or memory (failure_message is kOutOfMemoryMessage; the stop beep goes with it).
// `kanji` gives the Chinese of kanji the dictionary lacks.
int AnalyzeSentence(AnalyzerWorkArea& area, Lattice& lattice, const engine::JpToQxTable& kanji);

// A node's predecessors (one run of the pool).
inline std::span<const std::int32_t> PredecessorsOf(const Lattice& lattice, int node) {
  const LatticeNode& x = lattice.nodes[node];
  if (x.predecessor_count == 0) return {};
  return {lattice.predecessors.RunAt(static_cast<std::size_t>(x.first_predecessor)), x.predecessor_count};
}

// Frees the arrays (the next analysis allocates them again).
void ReleaseLattice(Lattice& lattice);

}  // namespace karavel

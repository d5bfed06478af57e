#include "karavel/engine/analyser/lattice.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <span>

#include "analyser_text.h"
#include "karavel/engine/qx_code.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel {
namespace {

constexpr int kNumeralGroup = 6, kNumeralPosition = 7;
constexpr int kAdjectiveGroup = 3;
constexpr int kNeutralWeight = 10;
// A word's headword is at most the entry's, less its terminator.
static_assert(sizeof(DictEntry::headword) - 1 <= 0xFF);

// Own-cost percentages of adjective forms: the continuative and stem forms of adjectives are
// dearer, so that a noun or an adverb reading of the same text wins when the costs are close.
struct AdjectiveFactor {
  std::int8_t group, position, type, form;
  std::int32_t factor;
};
constexpr AdjectiveFactor kAdjectiveFactors[] = {
    {3, 0, 18, 6, 110},  {3, 0, 19, 6, 110},  {3, 0, 20, 6, 110},  {3, 0, 21, 7, 160},
    {3, 0, 22, 8, 160},  {3, 0, 23, 8, 160},  {3, 0, 21, 11, 110}, {3, 0, 22, 12, 110},
    {3, 0, 23, 12, 110}, {3, 0, 18, 16, 200}, {3, 0, 19, 16, 200}, {3, 0, 20, 16, 200},
    {3, 0, 21, 1, 160},  {3, 0, 22, 1, 160},  {3, 0, 23, 1, 160},  {3, 0, 24, 1, 160},
    {0, 0, 0, 0, 0}};

// An adjective's own cost after its form's factor.
std::int64_t AdjectiveCost(const LatticeMorpheme& m, std::int64_t cost) {
  for (const AdjectiveFactor* row = kAdjectiveFactors; row->group != 0; ++row) {
    if (row->group == m.group && row->position == m.position && row->type == m.conj_type && row->form == m.conj_form) {
      return cost * row->factor / 100;
    }
  }
  return cost;
}

const std::string& SentenceStartText() {
  static const std::string text = FromUtf16(CodePage::ShiftJis, u"(文頭)");
  return text;
}
const std::string& SentenceEndText() {
  static const std::string text = FromUtf16(CodePage::ShiftJis, u"(文末)");
  return text;
}

using analyser_text::Text;

std::uint16_t EndingKey(char first, char second) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(first) << 8 | static_cast<unsigned char>(second));
}

CharClass ClassOfCode(unsigned code) {
  if (code == 0x8144) return CharClass::FullStop;
  if (code == 0x815B) return CharClass::LongMark;
  if (code <= 0x824E) return CharClass::Symbol;
  if (code <= 0x825F) return CharClass::Digit;
  if (code <= 0x829E) return CharClass::Latin;
  if (code <= 0x833F) return CharClass::Hiragana;
  if (code <= 0x839E) return CharClass::Katakana;
  if (code <= 0x889E) return CharClass::Other;
  return CharClass::Kanji;
}

// Whether a character of class `next` continues a run that began with class `first`.
bool ContinuesRun(CharClass first, CharClass next) {
  return next == first || (first == CharClass::Katakana && next == CharClass::LongMark) ||
         (first == CharClass::Latin && next == CharClass::FullStop);
}

// A full stop between two digits (12．50) is a decimal point: part of the number, never a word of
// its own that could end the sentence.
bool IsDecimalPoint(std::string_view text, std::size_t position) {
  // Most characters are plainly no full stop (0x8144).
  if (position + 1 >= text.size() || text[position] != '\x81' || text[position + 1] != '\x44') return false;
  int length = 0;
  if (CharacterClass(text, position, &length) != CharClass::FullStop || position < 2) return false;
  return CharacterClass(text, position - 2) == CharClass::Digit &&
         CharacterClass(text, position + static_cast<std::size_t>(length)) == CharClass::Digit;
}

// A comma after a digit and before a group of exactly three digits (3，500) groups the thousands of
// one number; it does not cut the number in two.
bool IsThousandsComma(std::string_view text, std::size_t position) {
  if (position + 1 >= text.size() || text[position] != '\x81' || text[position + 1] != '\x43') return false;
  if (position < 2 || CharacterClass(text, position - 2) != CharClass::Digit) return false;
  std::size_t at = position + 2;
  for (int digits = 0; digits < 3; ++digits, at += 2) {
    if (at + 1 >= text.size() || CharacterClass(text, at) != CharClass::Digit) return false;
  }
  return at + 1 >= text.size() || CharacterClass(text, at) != CharClass::Digit;
}

// A decimal point or a thousands comma: part of a number. Both are two-byte symbols that begin
// with 0x81, which most characters do not.
bool InNumber(std::string_view text, std::size_t position) {
  return position < text.size() && text[position] == '\x81' &&
         (IsDecimalPoint(text, position) || IsThousandsComma(text, position));
}

// The class of the character at `position` as a run sees it: a decimal point or a thousands comma
// counts as a digit.
CharClass RunClass(std::string_view text, std::size_t position, int* length) {
  const CharClass c = CharacterClass(text, position, length);
  return InNumber(text, position) ? CharClass::Digit : c;
}

// Builds one sentence's lattice inside the lattice arrays.
class LatticeBuilder {
 public:
  LatticeBuilder(AnalyzerWorkArea& area, Lattice& lattice, const engine::JpToQxTable& kanji, std::string_view text)
      : area_(area), l_(lattice), kanji_(kanji), text_(text), n_(static_cast<int>(text.size())) {}

  int Run();

 private:
  // Arrays.
  int NewWord(const LatticeMorpheme& word);
  int NewAlternative();
  int NewNode(int word, int start, int end, std::int64_t cost, std::span<const std::int32_t> before = {});
  std::int32_t* PredecessorRoom(int node, std::size_t count);
  void SetPredecessors(int node, std::span<const std::int32_t> list);
  std::span<const std::int32_t> Predecessors(int node) const;

  // Grammar.
  const PartOfSpeech* PartOfSpeechOf(int group, int position) const;
  std::int64_t PartOfSpeechCost(const LatticeMorpheme& m) const;
  std::int64_t OwnCost(const LatticeMorpheme& m) const;
  int ConnectionCost(int row_a, int row_b) const { return area_.connections.ConnectionCost(row_a, row_b); }
  bool ValidRow(int row) const { return static_cast<std::size_t>(static_cast<unsigned>(row)) < row_count_; }
  bool CanFollow(int row) const;
  bool CanPrecede(int row) const;
  std::string_view Ending(int type, int form) const;
  bool ValidEntry(const DictEntry& e) const;
  // The entry's part of speech when the analyser can place the entry (ValidEntry), else null.
  const PartOfSpeech* PlaceablePartOfSpeech(const DictEntry& e) const;
  bool Conjugates(const DictEntry& e) const;

  // Steps.
  void ListNodesEndingAt(int position);
  bool AddDictionaryWords(int position);
  void AddAlternative(int word, const FoundEntry& found);
  bool SameBoundStem(const LatticeMorpheme& m, const DictEntry& e) const;
  void AddDictionaryWord(int position, const FoundEntry& found);
  void AddCompoundWord(int position, std::span<const FoundEntry> head_and_parts);
  void PlaceCompound(int position, const DictEntry& head, std::span<const LatticeMorpheme> parts, int form);
  void CopyEntryToMorpheme(const FoundEntry& found, LatticeMorpheme& m) const;
  const LatticeMorpheme& WordOfEntry(const FoundEntry& found);
  std::int32_t PlaceHeadword(const DictEntry& e, const LatticeMorpheme& m);
  std::string_view HeadwordOf(const LatticeMorpheme& m) const;
  const EndingIndex& EndingsOf(int type) const;
  // The forms of `type` whose ending the text at byte `at` goes on with, one bit each.
  std::uint64_t MatchingEndings(int at, int type) const;
  int ConnectNode(int position, int word);
  void JoinNumerals(int position, int word);
  void AddTransparentNodes(int position, int word);
  void AddUndefinedWord(int position, CharClass first, int length);

  AnalyzerWorkArea& area_;
  Lattice& l_;
  const engine::JpToQxTable& kanji_;
  std::string_view text_;
  int n_;
  const std::size_t row_count_ = area_.connections.rows.size();  // the tables stay as they are for the line
  int position_first_word_ = 0;  // words and nodes made at the current position start here
  int position_first_node_ = 0;
  std::vector<std::int64_t>& totals_ = l_.connect_totals;
  std::vector<std::int32_t>& scratch_ = l_.connect_scratch;
  LatticeMorpheme entry_word_{};  // WordOfEntry's word while the lookups are not remembered
};

// ---- Arrays -------------------------------------------------------------------------------

// The lattice's arrays grow a block at a time.
template <typename T>
void GrowIfFull(LatticeArray<T>& array, std::int32_t count) {
  if (static_cast<std::size_t>(count) < array.size()) return;
  array.resize(static_cast<std::size_t>(count) + 1);
}

int LatticeBuilder::NewWord(const LatticeMorpheme& word) {
  GrowIfFull(l_.words, l_.word_count);
  l_.words[l_.word_count] = word;
  return l_.word_count++;
}

int LatticeBuilder::NewAlternative() {
  GrowIfFull(l_.alternatives, l_.alternative_count);
  l_.alternatives[l_.alternative_count] = LatticeAlternative{};
  return l_.alternative_count++;
}

// Room for a list of `count` (1 to kMaxPredecessors) entries: at least 2, doubling, at most
// kMaxPredecessors.
std::size_t PredecessorCapacity(std::size_t count) {
  return std::min<std::size_t>(std::max<std::size_t>(std::bit_ceil(count), 2), kMaxPredecessors);
}

// A node after the predecessors `before` (its first kMaxPredecessors). The list may lie in the
// pool itself: entries never move.
int LatticeBuilder::NewNode(int word, int start, int end, std::int64_t cost, std::span<const std::int32_t> before) {
  if (before.size() > kMaxPredecessors) before = before.first(kMaxPredecessors);
  std::size_t first = 0, capacity = 0;
  if (!before.empty()) {
    capacity = PredecessorCapacity(before.size());
    first = LatticeArray<std::int32_t>::RunStart(static_cast<std::size_t>(l_.predecessor_count), capacity);
    l_.predecessors.resize(first + capacity);
    l_.predecessor_count = static_cast<std::int32_t>(first + capacity);
    std::int32_t* room = l_.predecessors.RunAt(first);
    for (std::size_t i = 0; i < before.size(); ++i) room[i] = before[i];  // mostly one or two
  }
  GrowIfFull(l_.nodes, l_.node_count);
  l_.nodes[l_.node_count] = LatticeNode{word,
                                        start,
                                        end,
                                        cost,
                                        static_cast<std::int32_t>(first),
                                        static_cast<std::uint8_t>(before.size()),
                                        static_cast<std::uint8_t>(capacity),
                                        1};
  return l_.node_count++;
}

// Makes room for `count` (at most kMaxPredecessors) entries in an existing node's list in the
// pool, in one run of the pool. Returns where the list's entries go.
std::int32_t* LatticeBuilder::PredecessorRoom(int node, std::size_t count) {
  LatticeNode& target = l_.nodes[node];
  if (count > target.predecessor_capacity) {
    const std::size_t capacity = PredecessorCapacity(count);
    const std::size_t first =
        LatticeArray<std::int32_t>::RunStart(static_cast<std::size_t>(l_.predecessor_count), capacity);
    l_.predecessors.resize(first + capacity);
    target.first_predecessor = static_cast<std::int32_t>(first);
    target.predecessor_capacity = static_cast<std::uint8_t>(capacity);
    l_.predecessor_count = static_cast<std::int32_t>(first + capacity);
  }
  target.predecessor_count = static_cast<std::uint8_t>(count);
  return l_.predecessors.RunAt(static_cast<std::size_t>(target.first_predecessor));
}

// Puts an existing node's list in the pool (its first kMaxPredecessors entries). The list must not
// lie in the pool itself.
void LatticeBuilder::SetPredecessors(int node, std::span<const std::int32_t> list) {
  if (list.size() > kMaxPredecessors) list = list.first(kMaxPredecessors);
  std::int32_t* room = PredecessorRoom(node, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) room[i] = list[i];
}

std::span<const std::int32_t> LatticeBuilder::Predecessors(int node) const { return PredecessorsOf(l_, node); }

// ---- Grammar ------------------------------------------------------------------------------

const PartOfSpeech* LatticeBuilder::PartOfSpeechOf(int group, int position) const {
  if (static_cast<unsigned>(group) >= kMaxPosGroups || static_cast<unsigned>(position) >= kMaxPositions) return nullptr;
  return &area_.parts_of_speech.entries[group][position];
}

std::int64_t LatticeBuilder::PartOfSpeechCost(const LatticeMorpheme& m) const {
  const PartOfSpeech* pos = PartOfSpeechOf(m.group, m.position);
  return pos != nullptr ? pos->cost : 0;
}

std::int64_t LatticeBuilder::OwnCost(const LatticeMorpheme& m) const {
  const std::int64_t cost = PartOfSpeechCost(m) * m.weight * area_.word_weight;
  return m.group == kAdjectiveGroup ? AdjectiveCost(m, cost) : cost;
}


bool LatticeBuilder::CanFollow(int row) const {
  if (!ValidRow(row)) return false;
  const ConnectionTables& t = area_.connections;
  std::uint8_t column = t.rows[row].right_class;
  for (std::uint32_t left = 0; left < t.left_classes; ++left) {
    if (t.cells[std::size_t(left) * t.right_classes + column] != 0) return true;
  }
  return false;
}

bool LatticeBuilder::CanPrecede(int row) const {
  if (!ValidRow(row)) return false;
  const ConnectionTables& t = area_.connections;
  auto first = t.cells.begin() + std::ptrdiff_t(t.rows[row].left_class) * t.right_classes;
  return std::any_of(first, first + t.right_classes, [](std::uint8_t cell) { return cell != 0; });
}

std::string_view LatticeBuilder::Ending(int type, int form) const { return analyser_text::Ending(area_, type, form); }

// An entry the analyser can place: a known part of speech, conjugation codes inside the tables,
// and a headword.
bool LatticeBuilder::ValidEntry(const DictEntry& e) const { return PlaceablePartOfSpeech(e) != nullptr; }

const PartOfSpeech* LatticeBuilder::PlaceablePartOfSpeech(const DictEntry& e) const {
  const PartOfSpeech* pos = PartOfSpeechOf(e.group, e.subgroup);
  const bool placeable = pos != nullptr && e.group > 0 && pos->name[0] != '\0' && e.conj_type < kMaxConjTypes &&
                         e.conj_form < kMaxConjForms && e.headword[0] != '\0';
  return placeable ? pos : nullptr;
}

bool LatticeBuilder::Conjugates(const DictEntry& e) const {
  const PartOfSpeech* pos = PartOfSpeechOf(e.group, e.subgroup);
  return pos != nullptr && pos->has_conjugation != 0;
}

// ---- Steps --------------------------------------------------------------------------------

// Lists the complete nodes that end at `position`, in the order they were made. Nodes are filed
// by their end once the position they start at is done, so each node is looked at once.
void LatticeBuilder::ListNodesEndingAt(int position) {
  l_.next_ending.resize(static_cast<std::size_t>(l_.node_count));
  std::int32_t* const first = l_.first_ending.data();
  std::int32_t* const last = l_.last_ending.data();
  for (; l_.nodes_sorted < l_.node_count; ++l_.nodes_sorted) {
    int node = l_.nodes_sorted;
    const LatticeNode& x = l_.nodes[node];
    if (!x.complete || x.end < 0 || x.end > n_) continue;
    l_.next_ending[node] = -1;
    if (first[x.end] < 0) {
      first[x.end] = node;
    } else {
      l_.next_ending[last[x.end]] = node;
    }
    last[x.end] = node;
  }
  l_.ending_nodes.clear();
  l_.ending_joins.clear();
  const ConnectionTables& t = area_.connections;
  for (int node = first[position]; node >= 0; node = l_.next_ending[node]) {
    l_.ending_nodes.push_back(node);
    // What every word placed here needs of the node: where its row's left class starts in the
    // matrix, and its cost; the nodes ending here no longer change while the position is built.
    const LatticeNode& x = l_.nodes[node];
    const int row = l_.words[x.word].connection_row;
    const std::int64_t left = row == -1 ? kNoConnectionRow
                              : ValidRow(row) ? std::int64_t(t.rows[row].left_class) * t.right_classes
                                              : kBadConnectionRow;
    l_.ending_joins.push_back(EndingJoin{left, x.cost});
  }
  // ConnectNode's working lists: a total per node, and a predecessor list.
  if (totals_.size() < l_.ending_nodes.size()) totals_.resize(l_.ending_nodes.size());
  const std::size_t most_listed = std::min<std::size_t>(l_.ending_nodes.size(), kMaxPredecessors);
  if (l_.connect_list.size() < most_listed) l_.connect_list.resize(most_listed);
}

bool LatticeBuilder::AddDictionaryWords(int position) {
  int first_word = l_.word_count;
  std::span<const FoundEntry> found;
  int status = l_.lookups.Lookup(*area_.dictionary, text_.substr(static_cast<std::size_t>(position)), l_.lookup_slots,
                                 found);
  if (status != kDictOk) {
    l_.failure_message = ReportDictionaryError(*area_.dictionary, status);
    return false;
  }
  for (std::size_t i = 0; i < found.size(); ++i) {
    const DictEntry& e = *found[i].record;
    if (e.group == kCompoundHead) {
      std::size_t parts = std::min<std::size_t>(static_cast<std::size_t>(CompoundPartCount(e)), found.size() - i - 1);
      AddCompoundWord(position, found.subspan(i, parts + 1));
      i += parts;
      continue;
    }
    bool matched = false;
    for (int w = first_word; w < l_.word_count; ++w) {
      const LatticeMorpheme& m = l_.words[w];
      if (!m.compound_part && m.entry_group == e.group && m.entry_position == e.subgroup &&
          m.entry_type == e.conj_type && m.entry_form == e.conj_form && HeadwordOf(m) == Text(e.headword) &&
          SameBoundStem(m, e)) {
        AddAlternative(w, found[i]);
        matched = true;
      }
    }
    if (!matched) AddDictionaryWord(position, found[i]);
  }
  return true;
}

// A word on rows bound to the stem speech drops is another word, reported by that stem: 待ってます
// reads as いる and ます, never as the ます of a continuative that no て-form may stand before.
bool LatticeBuilder::SameBoundStem(const LatticeMorpheme& m, const DictEntry& e) const {
  return area_.connections.RowWord(m.connection_row) == area_.connections.RowWord(e.connection_row);
}

void LatticeBuilder::AddAlternative(int word, const FoundEntry& found) {
  const DictEntry& e = *found.record;
  int a = NewAlternative();
  LatticeAlternative& alt = l_.alternatives[a];
  BoundedCopy(alt.chinese, Text(e.chinese), ByteCode::Qx);
  BoundedCopy(alt.class_code, Text(e.class_code), ByteCode::ShiftJis);
  BoundedCopy(alt.code, Text(e.code), ByteCode::ShiftJis);
  BoundedCopy(alt.semantic, Text(e.semantic), ByteCode::ShiftJis);
  alt.record_number = found.record_number;
  std::int32_t* link = &l_.words[word].first_alternative;
  for (int steps = 0; *link > 0 && *link < a && steps < l_.alternative_count; ++steps) {
    link = &l_.alternatives[*link].next;
  }
  *link = a;
}

void LatticeBuilder::CopyEntryToMorpheme(const FoundEntry& found, LatticeMorpheme& m) const {
  const DictEntry& e = *found.record;
  m = LatticeMorpheme{};
  std::string_view headword = Text(e.headword);
  BoundedCopy(m.surface, headword, ByteCode::ShiftJis);
  m.group = static_cast<std::int8_t>(e.group);
  m.position = static_cast<std::int8_t>(e.subgroup);
  m.conj_type = static_cast<std::int8_t>(e.conj_type);
  m.conj_form = static_cast<std::int8_t>(e.conj_form);
  m.length = static_cast<std::int32_t>(Text(m.surface).size());
  BoundedCopy(m.chinese, Text(e.chinese), ByteCode::Qx);
  BoundedCopy(m.class_code, Text(e.class_code), ByteCode::ShiftJis);
  BoundedCopy(m.code, Text(e.code), ByteCode::ShiftJis);
  BoundedCopy(m.semantic, Text(e.semantic), ByteCode::ShiftJis);
  m.weight = e.weight;
  m.connection_row = e.connection_row;
  m.record_number = found.record_number;
  // The headword is placed with the word (PlaceHeadword).
  m.headword_length = static_cast<std::uint8_t>(m.length);  // the surface is the headword as copied
  m.entry_group = e.group;
  m.entry_position = e.subgroup;
  m.entry_type = e.conj_type;
  m.entry_form = e.conj_form;
  if (e.group == 2 || e.group == 12) {
    m.sub_position = e.subgroup;
    m.position = 0;
  }
}

// CopyEntryToMorpheme, remembered per record while the lookups are remembered: a record's word
// depends on the record alone. The word stays valid until the next call.
const LatticeMorpheme& LatticeBuilder::WordOfEntry(const FoundEntry& found) {
  const std::int32_t number = found.record_number;
  constexpr std::size_t kMaxRememberedWords = 8192;
  if (!l_.lookups.usable() || number <= 0 || number > l_.lookups.record_count()) {
    CopyEntryToMorpheme(found, entry_word_);
    return entry_word_;
  }
  if (l_.record_words_generation != l_.lookups.dictionary_generation() ||
      static_cast<std::size_t>(l_.record_word_count) >= kMaxRememberedWords) {
    l_.record_words.assign(static_cast<std::size_t>(l_.lookups.record_count()) + 1, 0);
    l_.record_word_count = 0;
    l_.record_words_generation = l_.lookups.dictionary_generation();
  }
  std::int32_t& slot = l_.record_words[static_cast<std::size_t>(number)];
  if (slot == 0) {
    // The store grows a block at a time, its pages made present at once.
    GrowIfFull(l_.record_word_store, l_.record_word_count);
    CopyEntryToMorpheme(found, l_.record_word_store[static_cast<std::size_t>(l_.record_word_count)]);
    slot = ++l_.record_word_count;
  }
  return l_.record_word_store[static_cast<std::size_t>(slot - 1)];
}

int RowOfForm(int row, int form) { return row >= 0 && form > 1 ? row + (form - 1) : row; }

// Puts the headword of the entry a word was made from into the line's headword text.
std::int32_t LatticeBuilder::PlaceHeadword(const DictEntry& e, const LatticeMorpheme& m) {
  const auto at = static_cast<std::int32_t>(l_.headwords.size());
  l_.headwords.append(e.headword, m.headword_length);
  return at;
}

std::string_view LatticeBuilder::HeadwordOf(const LatticeMorpheme& m) const {
  const std::string_view all(l_.headwords);
  if (m.headword < 0 || static_cast<std::size_t>(m.headword) + m.headword_length > all.size()) return {};
  return all.substr(static_cast<std::size_t>(m.headword), m.headword_length);
}

void LatticeBuilder::AddDictionaryWord(int position, const FoundEntry& found) {
  const DictEntry& e = *found.record;
  const PartOfSpeech* pos = PlaceablePartOfSpeech(e);
  if (pos == nullptr) return;
  const LatticeMorpheme& m = WordOfEntry(found);
  const std::int32_t headword = PlaceHeadword(e, m);
  if (pos->has_conjugation == 0) {
    int w = NewWord(m);
    l_.words[w].headword = headword;
    ConnectNode(position, w);
    const LatticeMorpheme& placed = l_.words[w];
    if (placed.group == kNumeralGroup && placed.position == kNumeralPosition) JoinNumerals(position, w);
    if (IsTransparent(placed)) AddTransparentNodes(position, w);
    return;
  }
  if (e.conj_form == 0) {
    for (std::uint64_t forms = MatchingEndings(position + m.length, e.conj_type); forms != 0; forms &= forms - 1) {
      const int form = std::countr_zero(forms);
      const int length = m.length + static_cast<int>(Ending(e.conj_type, form).size());
      int w = NewWord(m);
      LatticeMorpheme& inflected = l_.words[w];
      inflected.headword = headword;
      inflected.conj_form = static_cast<std::int8_t>(form);
      inflected.length = length;
      inflected.connection_row = RowOfForm(m.connection_row, form);
      ConnectNode(position, w);
    }
    return;
  }
  std::string_view ending = Ending(e.conj_type, e.conj_form);
  std::string_view surface = Text(m.surface);
  if (!surface.ends_with(ending)) return;  // a fixed form whose headword lacks the form's ending
  int w = NewWord(m);
  l_.words[w].headword = headword;
  l_.words[w].surface[surface.size() - ending.size()] = '\0';
  ConnectNode(position, w);
}

const EndingIndex& LatticeBuilder::EndingsOf(int type) const {
  EndingIndex& index = l_.ending_index[type];
  if (index.line == l_.line_serial) return index;
  index.line = l_.line_serial;
  const auto& forms = area_.conjugations.forms[type];
  // The copy holds the form that ends the type (or every form), so an equal copy means the same
  // forms and the same end.
  if (!index.built_from.empty() &&
      std::memcmp(index.built_from.data(), &forms[1], index.built_from.size() * sizeof(ConjugationForm)) == 0) {
    return index;
  }
  int end = 1;
  while (end < kMaxConjForms && forms[end].name[0] != '\0') ++end;
  index.built_from.assign(&forms[1], &forms[std::min(end + 1, kMaxConjForms)]);
  index.always = 0;
  index.key_count = 0;
  for (int form = 1; form < end; ++form) {
    const char* ending = forms[form].ending;
    const std::uint64_t bit = std::uint64_t(1) << form;
    index.ending_lengths[form] = static_cast<std::uint8_t>(Text(forms[form].ending).size());
    if (ending[0] == '\0' || ending[1] == '\0') {
      index.always |= bit;
      continue;
    }
    const std::uint16_t key = EndingKey(ending[0], ending[1]);
    std::int32_t k = 0;
    while (k < index.key_count && index.keys[k] != key) ++k;
    if (k == index.key_count) {
      index.keys[k] = key;
      index.forms[k] = 0;
      ++index.key_count;
    }
    index.forms[k] |= bit;
  }
  return index;
}

std::uint64_t LatticeBuilder::MatchingEndings(int at, int type) const {
  if (type <= 0 || type >= kMaxConjTypes || at < 0 || static_cast<std::size_t>(at) > text_.size()) return 0;
  const std::string_view rest = text_.substr(static_cast<std::size_t>(at));
  const EndingIndex& index = EndingsOf(type);
  // Only forms whose ending starts as the text goes on (or is too short to tell) can match.
  std::uint64_t candidates = index.always;
  if (rest.size() >= 2) {
    const std::uint16_t key = EndingKey(rest[0], rest[1]);
    for (std::int32_t k = 0; k < index.key_count; ++k) {
      if (index.keys[k] == key) {
        candidates |= index.forms[k];
        break;
      }
    }
  }
  std::uint64_t matching = 0;
  const auto& forms = area_.conjugations.forms[type];
  for (; candidates != 0; candidates &= candidates - 1) {
    const int form = std::countr_zero(candidates);
    // The text goes on with the whole ending (up to its terminator or the field's end); endings are
    // a few bytes.
    const std::size_t length = index.ending_lengths[form];
    if (length > rest.size()) continue;
    std::size_t same = 0;
    while (same < length && rest[same] == forms[form].ending[same]) ++same;
    if (same == length) matching |= std::uint64_t(1) << form;
  }
  return matching;
}

void LatticeBuilder::AddCompoundWord(int position, std::span<const FoundEntry> head_and_parts) {
  const DictEntry& head = *head_and_parts[0].record;
  std::span<const FoundEntry> parts = head_and_parts.subspan(1);
  if (parts.empty()) return;
  std::vector<LatticeMorpheme> words(parts.size());
  int covered = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const DictEntry& part = *parts[i].record;
    if (!ValidEntry(part) || part.group == kCompoundHead) return;
    CopyEntryToMorpheme(parts[i], words[i]);
    words[i].compound_part = 1;
    if (i + 1 < parts.size() && Conjugates(part)) {
      words[i].length += static_cast<std::int32_t>(Ending(part.conj_type, part.conj_form).size());
      words[i].connection_row = RowOfForm(words[i].connection_row, part.conj_form);
    }
    covered += words[i].length;
  }
  const DictEntry& last = *parts.back().record;
  if (!Conjugates(last)) return PlaceCompound(position, head, words, 0);
  if (last.conj_form != 0) return PlaceCompound(position, head, words, last.conj_form);
  int stem_end = covered - words.back().length;  // the parts before the last one
  for (std::uint64_t forms = MatchingEndings(position + stem_end + words.back().length, last.conj_type); forms != 0;
       forms &= forms - 1) {
    PlaceCompound(position, head, words, std::countr_zero(forms));
  }
}

// Places the parts of a compound one after another from `position`, the last one in `form`.
void LatticeBuilder::PlaceCompound(int position, const DictEntry& head, std::span<const LatticeMorpheme> parts,
                                   int form) {
  const std::int64_t w = head.weight;
  const int h = head.connection_row;
  const int head_row = h == -1 ? -1 : h + (form > 0 ? form - 1 : 0);
  std::int64_t word_weight = area_.word_weight;

  int first = NewWord(parts[0]);
  int own_row = l_.words[first].connection_row;
  if (h != -1 && CanFollow(head_row)) l_.words[first].connection_row = head_row;
  int node = ConnectNode(position, first);
  l_.words[first].connection_row = own_row;
  if (node == 0) return;
  const LatticeMorpheme& first_word = l_.words[first];
  l_.nodes[node].cost += PartOfSpeechCost(first_word) * (w - kNeutralWeight) * first_word.weight * word_weight / 10;

  int previous_word = first;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    int word = NewWord(parts[i]);
    const LatticeMorpheme& m = l_.words[word];
    int c = ConnectionCost(l_.words[previous_word].connection_row, m.connection_row);
    if (c == 0) c = 10;
    std::int64_t step = (area_.connection_weight * c + PartOfSpeechCost(m) * m.weight * word_weight) * w / 10;
    const LatticeNode previous = l_.nodes[node];
    const std::int32_t link = node;
    int next = NewNode(word, previous.end, previous.end + m.length, previous.cost + step, {&link, 1});
    l_.nodes[node].complete = 0;
    node = next;
    previous_word = word;
  }
  LatticeMorpheme& last = l_.words[previous_word];
  if (h != -1 && CanPrecede(head_row)) last.connection_row = h;
  if (form > 0) {
    last.conj_form = static_cast<std::int8_t>(form);
    last.connection_row = RowOfForm(last.connection_row, form);
    int ending = static_cast<int>(Ending(last.conj_type, form).size());
    last.length += ending;
    l_.nodes[node].end += ending;
  }
}

// What joining a node ending here costs a word (ConnectionCost of the node's row and the word's),
// 0 when they cannot join: `column` is the word's column in the matrix when its row is valid.
inline int JoinCost(const EndingJoin& q, const std::uint8_t* column, bool no_row) {
  if (q.left >= 0 && column != nullptr) return column[q.left];
  return no_row || q.left == kNoConnectionRow ? 10 : 0;
}

// Places word `word` at `position` after its cheapest predecessors; 0 when nothing can precede it.
int LatticeBuilder::ConnectNode(int position, int word) {
  const LatticeMorpheme& m = l_.words[word];
  const std::int64_t own = OwnCost(m);
  const int row = m.connection_row;
  const int end = position + m.length;
  const bool valid_row = ValidRow(row);
  // Words without a connection row (or with a damaged one) have no class to share.
  ClassCacheCell* cell = valid_row ? &l_.class_cache[area_.connections.rows[row].right_class] : nullptr;
  if (cell != nullptr && cell->node > 0 && cell->position == position) {
    return NewNode(word, position, end, cell->cost + own, Predecessors(cell->node));
  }
  // The nodes ending here, their joins and the working lists (sized for them by ListNodesEndingAt).
  const std::size_t count = l_.ending_nodes.size();
  const std::int32_t* ending = l_.ending_nodes.data();
  const EndingJoin* joins = l_.ending_joins.data();
  std::int64_t* totals = totals_.data();
  constexpr std::int64_t kNoJoin = std::numeric_limits<std::int64_t>::min();
  const std::int64_t weight = area_.connection_weight;
  const std::uint8_t* column = valid_row ? area_.connections.cells.data() + area_.connections.rows[row].right_class : nullptr;
  const bool no_row = row == -1;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  std::int64_t second = best;  // the cheapest of the others, when there are any
  bool others = false;
  std::size_t winner = count;
  for (std::size_t i = 0; i < count; ++i) {
    const int c = JoinCost(joins[i], column, no_row);
    if (c == 0) {
      totals[i] = kNoJoin;
      continue;
    }
    const std::int64_t total = weight * c + joins[i].cost;
    totals[i] = total;
    if (total < best) {
      others = others || winner != count;
      second = best;
      best = total;
      winner = i;
    } else {
      others = true;
      second = std::min(second, total);
    }
  }
  if (winner == count) return 0;
  // The winner first, then every other node within the tie margin, in order (mostly none is).
  std::int32_t* list = l_.connect_list.data();
  std::size_t listed = 0;
  list[listed++] = ending[winner];
  const std::int64_t limit = best + area_.tie_margin;
  if (others && second <= limit) {
    for (std::size_t i = 0; i < count && listed < kMaxPredecessors; ++i) {
      if (i != winner && totals[i] != kNoJoin && totals[i] <= limit) list[listed++] = ending[i];
    }
  }
  int node = NewNode(word, position, end, best + own, {list, listed});
  if (cell != nullptr) *cell = ClassCacheCell{node, position, best};
  return node;
}

// Two numerals side by side become one numeral word (二十, 三百五十) while both texts fit.
void LatticeBuilder::JoinNumerals(int position, int word) {
  if (l_.words[word].group != kNumeralGroup || l_.words[word].position != kNumeralPosition) return;
  const LatticeMorpheme m = l_.words[word];
  for (std::int32_t q : std::vector<std::int32_t>(l_.ending_nodes)) {
    const LatticeMorpheme& before = l_.words[l_.nodes[q].word];
    if (before.group != kNumeralGroup || before.position != kNumeralPosition) continue;
    if (ConnectionCost(before.connection_row, m.connection_row) == 0) continue;
    if (Text(before.surface).size() + Text(m.surface).size() > kMaxJoinedNumeralBytes ||
        Text(before.chinese).size() + Text(m.chinese).size() > kMaxJoinedNumeralBytes) {
      break;
    }
    LatticeMorpheme joined = before;
    BoundedAppend(joined.surface, Text(m.surface), ByteCode::ShiftJis);
    BoundedAppend(joined.chinese, Text(m.chinese), ByteCode::Qx);
    joined.length += m.length;
    joined.weight = m.weight;
    joined.connection_row = m.connection_row;
    std::int64_t extra = PartOfSpeechCost(m) * (m.weight - before.weight) * area_.word_weight;
    int w = NewWord(joined);
    const LatticeNode origin = l_.nodes[q];
    NewNode(w, origin.start, position + m.length, origin.cost + extra, Predecessors(q));
  }
}

// A bracket or blank after node q takes q's connection row, so that the word after it connects
// as if it followed q; it costs only its own cost.
void LatticeBuilder::AddTransparentNodes(int position, int word) {
  if (!IsTransparent(l_.words[word])) return;
  const LatticeMorpheme m = l_.words[word];
  const std::int64_t own = OwnCost(m);
  for (std::int32_t q : std::vector<std::int32_t>(l_.ending_nodes)) {
    int row = l_.words[l_.nodes[q].word].connection_row;
    int copy = -1;
    for (int w = position_first_word_; w < l_.word_count && copy < 0; ++w) {
      const LatticeMorpheme& x = l_.words[w];
      if (x.group == m.group && x.position == m.position && x.connection_row == row && x.weight == m.weight &&
          Text(x.surface) == Text(m.surface)) {
        copy = w;
      }
    }
    if (copy < 0) {
      LatticeMorpheme passing = m;
      passing.connection_row = row;
      copy = NewWord(passing);
    }
    int node = -1;
    for (int x = position_first_node_; x < l_.node_count && node < 0; ++x) {
      if (l_.nodes[x].word == copy && l_.nodes[x].start == position) node = x;
    }
    if (node < 0) {
      NewNode(copy, position, position + m.length, l_.nodes[q].cost + own, {&q, 1});
      continue;
    }
    scratch_.assign(Predecessors(node).begin(), Predecessors(node).end());
    scratch_.push_back(q);
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::int32_t p : scratch_) best = std::min(best, l_.nodes[p].cost);
    std::erase_if(scratch_, [&](std::int32_t p) { return l_.nodes[p].cost > best + area_.tie_margin; });
    SetPredecessors(node, scratch_);
    l_.nodes[node].cost = best + own;
  }
}

// One word for what the dictionary may lack at `position`: a hiragana or kanji character, a blank,
// or a run of characters of one class (katakana with ー, Latin with ．) of at most 40 bytes.
// `first` is the class of the character there as a run sees it (RunClass), `length` its bytes.
void LatticeBuilder::AddUndefinedWord(int position, CharClass first, int length) {
  const SpecialCodes& special = area_.special;
  // Made in place: most positions get one.
  GrowIfFull(l_.words, l_.word_count);
  const int w = l_.word_count++;
  LatticeMorpheme& m = l_.words[w];
  m = LatticeMorpheme{};
  m.group = static_cast<std::int8_t>(special.undefined_group);
  m.position = static_cast<std::int8_t>(special.other_position);
  m.connection_row = special.other_row;
  if (first == CharClass::Blank) {
    m.group = static_cast<std::int8_t>(special.blank_group);
    m.position = static_cast<std::int8_t>(special.blank_position);
    m.connection_row = special.blank_row;
    BoundedCopy(m.surface, "\\ ", ByteCode::ShiftJis);
    BoundedCopy(m.chinese, " ", ByteCode::Qx);
  } else {
    if (first != CharClass::Hiragana && first != CharClass::Kanji) {
      int next = 0;
      while (length < kMaxRunBytes &&
             ContinuesRun(first, RunClass(text_, static_cast<std::size_t>(position + length), &next)) &&
             length + next <= kMaxRunBytes) {
        length += next;
      }
    }
    if (first == CharClass::Latin) {
      m.position = static_cast<std::int8_t>(special.alphabet_position);
      m.connection_row = special.alphabet_row;
    } else if (first == CharClass::Katakana) {
      m.position = static_cast<std::int8_t>(special.katakana_position);
      m.connection_row = special.katakana_row;
    }
    std::string_view run = text_.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    BoundedCopy(m.surface, run, ByteCode::ShiftJis);
    if (first == CharClass::Hiragana || first == CharClass::Kanji) {
      // One whole two-byte character (most positions): its QX code, without a text made for it.
      const std::uint16_t qx = engine::JpCharToQx(
          kanji_, static_cast<std::uint16_t>(static_cast<unsigned char>(run[0]) << 8 | static_cast<unsigned char>(run[1])));
      const char pair[2] = {static_cast<char>(qx >> 8), static_cast<char>(qx & 0xFF)};
      BoundedCopy(m.chinese, std::string_view(pair, 2), ByteCode::Qx);
    } else {
      // Only Latin letters, digits and symbols have narrow forms.
      const bool narrows = first != CharClass::Katakana;
      BoundedCopy(m.chinese, engine::JpToQx(kanji_, narrows ? l_.normaliser.NarrowText(run) : std::string(run)),
                  ByteCode::Qx);
    }
  }
  m.length = length;
  m.weight = kNeutralWeight;
  m.record_number = -1;
  ConnectNode(position, w);
  if (first == CharClass::Blank) AddTransparentNodes(position, w);
}

LatticeMorpheme BoundaryWord(const std::string& surface) {
  LatticeMorpheme m{};
  BoundedCopy(m.surface, surface, ByteCode::ShiftJis);
  m.connection_row = 0;
  m.weight = kNeutralWeight;
  return m;
}

int LatticeBuilder::Run() {
  // Only the matrix's right classes can name a cell.
  std::size_t cells = std::min<std::size_t>(area_.connections.right_classes, kClassCacheCells);
  std::fill(l_.class_cache, l_.class_cache + cells, ClassCacheCell{});
  l_.word_count = l_.alternative_count = l_.node_count = l_.predecessor_count = 0;
  l_.nodes_sorted = 0;
  l_.first_ending.assign(static_cast<std::size_t>(n_) + 1, -1);
  l_.last_ending.assign(static_cast<std::size_t>(n_) + 1, -1);
  l_.lookup_slots.resize(kLookupSlots);
  l_.headwords.clear();
  ++l_.line_serial;
  NewWord(BoundaryWord(SentenceStartText()));
  NewAlternative();
  NewNode(0, 0, 0, 0);
  l_.lookups.BeginLine(*area_.dictionary);

  int step = 1;
  for (int p = 0; p < n_; p += step) {
    ListNodesEndingAt(p);
    if (l_.ending_nodes.empty()) continue;
    position_first_word_ = l_.word_count;
    position_first_node_ = l_.node_count;
    int length = 1;
    const CharClass c = CharacterClass(text_, static_cast<std::size_t>(p), &length);
    step = length;
    const bool inNumber = InNumber(text_, static_cast<std::size_t>(p));
    if (length == 2 && !inNumber && !AddDictionaryWords(p)) return 0;
    AddUndefinedWord(p, inNumber ? CharClass::Digit : c, length);
  }
  ListNodesEndingAt(n_);
  position_first_word_ = l_.word_count;
  position_first_node_ = l_.node_count;
  int end = ConnectNode(n_, NewWord(BoundaryWord(SentenceEndText())));
  l_.end_node = end > 0 ? end : -1;
  return 1;
}

}  // namespace

CharClass CharacterClass(std::string_view text, std::size_t position, int* length) {
  int bytes = 1;
  CharClass result = CharClass::OneByte;
  if (position >= text.size() || text[position] == '\0') {
    bytes = 0;
    result = CharClass::End;
  } else {
    unsigned char lead = static_cast<unsigned char>(text[position]);
    bool lone_lead = engine::IsSjisLeadByte(lead) &&
                     (position + 1 >= text.size() || !engine::IsSjisTrailByte(static_cast<unsigned char>(text[position + 1])));
    if (lead == ' ' || lead < 0x20 || lone_lead) {
      result = CharClass::Blank;
    } else if (engine::IsSjisLeadByte(lead)) {
      bytes = 2;
      result = ClassOfCode(lead << 8 | static_cast<unsigned char>(text[position + 1]));
    }
  }
  if (length != nullptr) *length = bytes;
  return result;
}

int AnalyzeSentence(AnalyzerWorkArea& area, Lattice& lattice, const engine::JpToQxTable& kanji) {
  lattice.failure_message.clear();
  lattice.end_node = -1;
  lattice.analysed_length = 0;
  std::string_view text = Text(area.sentence);
  // A text that fills the whole buffer has lost its end: analyse what fits, in whole characters.
  if (text.size() > static_cast<std::size_t>(kMaxLineBytes)) {
    text = text.substr(0, WholeCharPrefix(ByteCode::ShiftJis, text, kMaxLineBytes));
  }
  if (text.empty() || area.dictionary == nullptr) return 0;
  try {
    int result = LatticeBuilder(area, lattice, kanji, text).Run();
    if (result == 1) lattice.analysed_length = static_cast<std::int32_t>(text.size());
    return result;
  } catch (const std::bad_alloc&) {
    ReleaseLattice(lattice);
    lattice.failure_message = kOutOfMemoryMessage;
    return 0;
  }
}

void ReleaseLattice(Lattice& lattice) {
  lattice.words = {};
  lattice.alternatives = {};
  lattice.nodes = {};
  lattice.predecessors = {};
  lattice.ending_nodes = {};
  lattice.ending_joins = {};
  lattice.path_stack = {};
  lattice.morph_text = {};
  lattice.connect_totals = {};
  lattice.connect_scratch = {};
  lattice.connect_list = {};
  lattice.first_ending = {};
  lattice.last_ending = {};
  lattice.next_ending = {};
  lattice.record_words = {};
  lattice.record_word_store = {};
  lattice.record_word_count = 0;
  lattice.record_words_generation = 0;  // no dictionary's: the next word starts the record table again
  lattice.headwords = {};
  lattice.word_count = lattice.alternative_count = lattice.node_count = lattice.predecessor_count = 0;
  lattice.nodes_sorted = 0;
  lattice.end_node = -1;
}

}  // namespace karavel

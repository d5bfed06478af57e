#pragma once
// The per-sentence work area of the transfer: the Japanese node records, their Chinese side, the
// relation list and agenda items, and the lists of word ordering and generation.
//
// Node index 0 is a sentinel and indexes 1..299 are usable. Reads go through Word()/Node(), which
// give an empty record for an index outside the arrays; writes go through EditWord()/EditNode(),
// which send a write aimed at record 0 or outside the arrays to a scratch record that nothing reads,
// so the sentinel stays empty and no such write reaches the output.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "karavel/platform/bounded_field.h"

namespace karavel::transfer {

inline constexpr int kMaxNodes = 300;
inline constexpr int kRelationSlots = 27;
inline constexpr int kSlotLinks = 15;
inline constexpr int kInsertionSlots = 17;
// Upper bound of every walk over a tree or a chain of links: more steps than nodes means a cycle.
inline constexpr int kWalkLimit = kMaxNodes + 1;
// Upper bound of every walk over a relation list, agenda or ordering list.
inline constexpr int kListLimit = 100000;

struct WordRecord {
  char surface[40];
  char base_form[40];
  char frame_code;
  char pos_group[10];
  char pos_subgroup[3];
  char conj_type[3];
  char conj_form[3];
  char semantic[12];
  char s_features[40];
  std::uint8_t phrase_flag;
  std::int32_t head_phrase;
  char relation[5];
  char case_value[5];
  char particle[5];
  char ab_features[41];
  std::int32_t parent;
  std::int32_t left_child;
  std::int32_t right_child;
  std::int32_t left_sibling;
  std::int32_t right_sibling;
  std::int32_t head_daughter;
  std::int32_t relation_slots[kRelationSlots];  // slot k-1 holds the head of relation Dk
};

struct TranslationEntry {
  std::uint8_t flag;
  char chinese[80];
  char class_code[6];
  char code[5];
  // For a predicate's further senses: the classes of subject or object that call for this one.
  char semantic[14];
  TranslationEntry* next;
};

struct TransferRecord {
  std::uint8_t active;
  std::uint16_t flags;
  char mark1;
  char mark2;
  char class_letter;
  char text_a[80];
  char text_b[50];
  char text_c[50];
  char text_d[50];
  char text_e[23];
  std::int32_t links[kSlotLinks];  // link k (1-based) at links[k - 1]; see SlotLinkNumber
  char slot1[50];
  char slots[kInsertionSlots - 1][20];  // slots 2..17 at slots[k - 2]
  char main_text[24];
  char class_override[6];
  TranslationEntry* translations;
  std::uint8_t gate;
  char template_text[50];
  char relation_label[10];
  char mark[11];
  std::int32_t parent;
  std::int32_t left_child;
  std::int32_t right_child;
  std::int32_t prev;
  std::int32_t next;
  std::int32_t head_daughter;
  std::int32_t attached;
};

// One item of the Japanese relation list or of the Chinese relation agenda. Both lists end with a
// sentinel item whose next is null.
struct AgendaItem {
  std::uint8_t mark;     // '*' once taken by ordering or generation
  std::uint8_t enabled;  // relation list: 1 while the relation counts
  std::int32_t head;
  std::int32_t dependent;
  char label[12];
  std::int32_t handled;
  AgendaItem* next;
};

// One open head of the ordering and generation walks.
struct WalkCell {
  std::int32_t node;
  std::int32_t counter;
  char mark;
  char label[11];
  std::int32_t template_cursor;
  WalkCell* next;  // towards the bottom cell
};

struct OrderNode {
  std::int32_t node;
  char label[12];
  OrderNode* next;
};

// The Chinese-side counters that word ordering saves and restores as one block.
struct ClauseState {
  std::int32_t last_node;  // the transfer node count
  std::int32_t spare_counter;
  std::int32_t first_output;  // first top-level Chinese node, first node in output order
  std::int32_t root;          // last top-level Chinese node
  std::int32_t linear_root;
  std::int32_t saved_root_phrase;
  std::int32_t frame_lines;
  char tag[12];
};

struct PendingText {
  std::int32_t start;
  std::int32_t end;
  char text[4];
};

struct JcSentence {
  char header[20];
  WordRecord words[kMaxNodes];
  std::int32_t node_count;
  std::int32_t spare_counter;
  std::int32_t first_phrase;  // also the first top-level node of the Japanese tree
  std::int32_t root;          // the last top-level node of the Japanese tree
  std::int32_t last_word;
  std::int32_t root_phrase;
  std::int32_t frame_lines;
  char spare_tag[8];
  AgendaItem* relations;
  TransferRecord nodes[kMaxNodes];
  char output[1024];
  ClauseState clause;
  WalkCell* walk_stack;
  OrderNode* order_head;
  OrderNode* order_tail;
  AgendaItem* agenda;
  ClauseState* saved_clause;
  PendingText pending[4];
  std::int32_t pending_override;
  // Where writes aimed at the sentinel or outside the arrays land; never read.
  WordRecord scratch_word;
  TransferRecord scratch_node;
};

inline bool InArrays(int i) { return i >= 0 && i < kMaxNodes; }

// The empty records that reads outside the arrays give.
inline const WordRecord kEmptyWord{};
inline const TransferRecord kEmptyNode{};

// Inline: the rules read words and nodes at every position they pass.
inline const WordRecord& Word(const JcSentence& s, int i) { return InArrays(i) ? s.words[i] : kEmptyWord; }
inline const TransferRecord& Node(const JcSentence& s, int i) { return InArrays(i) ? s.nodes[i] : kEmptyNode; }
WordRecord& EditWord(JcSentence& s, int i);
TransferRecord& EditNode(JcSentence& s, int i);

// The text of a fixed field, up to its terminator (or the field's end when it has none).
// Fields hold short texts, so a plain scan beats a call to strnlen.
template <std::size_t N>
std::string_view Text(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return {field, n};
}

// Text(field) == text, without taking the field's length first: most fields differ from the text
// in their first bytes.
template <std::size_t N>
bool TextIs(const char (&field)[N], std::string_view text) {
  if (text.size() > N) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (field[k] == '\0' || field[k] != text[k]) return false;
  }
  return text.size() == N || field[text.size()] == '\0';
}

// The one way texts enter fixed fields: cut at a whole character, always terminated.
inline void CopyField(char* field, std::size_t size, std::string_view text) {
  BoundedCopy(field, size, text, ByteCode::ShiftJis);
}
inline void AppendField(char* field, std::size_t size, std::string_view text) {
  BoundedAppend(field, size, text, ByteCode::ShiftJis);
}
template <std::size_t N>
void SetText(char (&field)[N], std::string_view text) {
  CopyField(field, N, text);
}
template <std::size_t N>
void AppendText(char (&field)[N], std::string_view text) {
  AppendField(field, N, text);
}

// Insertion slot k (1..17) of a record, as a field.
struct SlotField {
  char* data;
  std::size_t size;
  std::string_view view() const { return {data, ::strnlen(data, size)}; }
  void Set(std::string_view text) const { CopyField(data, size, text); }
  void Append(std::string_view text) const { AppendField(data, size, text); }
  void Clear() const { data[0] = '\0'; }
};
SlotField Slot(TransferRecord& r, int k);
std::string_view SlotText(const TransferRecord& r, int k);

// The link that belongs to slot k (null for slots 11 and 17, which have none).
std::int32_t* SlotLink(TransferRecord& r, int k);
std::int32_t SlotLinkValue(const TransferRecord& r, int k);

// Prints one diagnostic line of the transfer core.
void Diagnostic(const char* line);

}  // namespace karavel::transfer

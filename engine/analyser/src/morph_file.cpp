#include "karavel/engine/analyser/morph_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "analyser_text.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel {
namespace {

using analyser_text::Ending;
using analyser_text::Text;

// The ending of the first form of `type` named 基本形.
std::string_view BaseFormEnding(const AnalyzerWorkArea& area, int type) {
  static const std::string base_form_name = FromUtf16(CodePage::ShiftJis, u"基本形");
  if (type <= 0 || type >= kMaxConjTypes) return {};
  for (int form = 1; form < kMaxConjForms && area.conjugations.forms[type][form].name[0] != '\0'; ++form) {
    if (Text(area.conjugations.forms[type][form].name) == base_form_name) return Ending(area, type, form);
  }
  return {};
}

// A compound part that repeats the group's chosen word adds nothing.
bool SameCompoundWord(const LatticeMorpheme& a, const LatticeMorpheme& b) {
  return Text(a.surface) == Text(b.surface) && a.group == b.group && a.position == b.position &&
         a.conj_type == b.conj_type && a.conj_form == b.conj_form && Text(a.chinese) == Text(b.chinese) &&
         Text(a.class_code) == Text(b.class_code) && Text(a.code) == Text(b.code) &&
         Text(a.semantic) == Text(b.semantic) && a.sub_position == b.sub_position;
}

// Puts one field, with any TAB, CR or LF turned into a space so that the line keeps its shape.
// Those bytes are never the second byte of a two-byte character.
char FieldByte(char c) { return c == '\t' || c == '\n' || c == '\r' ? ' ' : c; }
char* PutField(char* out, std::string_view field) {
  for (char c : field) *out++ = FieldByte(c);
  return out;
}
// The text of a fixed-width field: up to its terminator, or the whole field when it has none.
template <std::size_t N>
char* PutField(char* out, const char (&field)[N]) {
  for (std::size_t i = 0; i < N && field[i] != '\0'; ++i) *out++ = FieldByte(field[i]);
  return out;
}

// Two decimal digits ("%02u" of a code below 100).
char* PutCode(char* out, unsigned value) {
  *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// Room for one line: prefix, each text field at its whole width, eight digits, seven TABs, LF.
constexpr std::size_t kMaxMorphemeLineBytes = 1 + sizeof MorphemeLine::surface + sizeof MorphemeLine::base_form + 8 +
                                      sizeof MorphemeLine::chinese + sizeof MorphemeLine::class_code +
                                      sizeof MorphemeLine::code + sizeof MorphemeLine::semantic + 7 + 1;

// The path stack holds groups of node indexes, each ended by -1; a level remembers where its group
// starts and which length to try next when the search comes back to it.
struct SearchLevel {
  std::size_t group_start;
  int next_k;
  bool prefer_two_characters;
  int longest;  // the longest predecessor reach from the group's start
};

template <typename Visit>
void ForEachGroupNode(const Lattice& l, std::size_t group_start, Visit visit) {
  for (std::size_t i = group_start; i < l.path_stack.size() && l.path_stack[i] >= 0; ++i) visit(l.path_stack[i]);
}

SearchLevel NewLevel(const Lattice& l, std::size_t group_start) {
  SearchLevel level{group_start, 1, false, 0};
  int p = l.nodes[l.path_stack[group_start]].start;
  ForEachGroupNode(l, group_start, [&](int node) {
    for (std::int32_t q : PredecessorsOf(l, node)) {
      int start = l.nodes[q].start;
      level.longest = std::max(level.longest, p - start);
      if (start != p - 4) continue;
      for (std::int32_t r : PredecessorsOf(l, q)) {
        int before = l.nodes[r].start;
        if (before >= p - 12 && before <= p - 8) level.prefer_two_characters = true;
      }
    }
  });
  return level;
}

// Collects the group's predecessors that start at `start`, in list order, without repeats.
void CollectGroup(const Lattice& l, std::size_t group_start, int start, std::vector<std::int32_t>& group) {
  group.clear();
  ForEachGroupNode(l, group_start, [&](int node) {
    for (std::int32_t q : PredecessorsOf(l, node)) {
      if (l.nodes[q].start == start && std::find(group.begin(), group.end(), q) == group.end()) group.push_back(q);
    }
  });
}

void PrintPath(const AnalyzerWorkArea& area, Lattice& l, const std::vector<SearchLevel>& levels, std::FILE* stream) {
  for (std::size_t k = levels.size(); k-- > 1;) {
    l.line_count = 0;
    int index = 0;
    ForEachGroupNode(l, levels[k].group_start, [&](int node) { CollectMorphemeLines(area, l, node, index++); });
    PrintMorphemeLines(l, stream);
  }
}

}  // namespace

void CollectMorphemeLines(const AnalyzerWorkArea& area, Lattice& l, int node, int index) {
  const int word = l.nodes[node].word;
  const LatticeMorpheme& w = l.words[word];
  if (index == 0) {
    l.group_first_word = word;
  } else if (IsTransparent(w) || (w.compound_part && SameCompoundWord(w, l.words[l.group_first_word]))) {
    return;
  }
  if (l.line_count >= kMaxMorphemeLines) return;
  // The word's own line is filled in place; its alternatives' lines repeat its surface and codes.
  const int first = l.line_count;
  MorphemeLine& line = l.lines[first];
  BoundedCopy(line.surface, Text(w.surface), ByteCode::ShiftJis);
  if (w.conj_type > 0 && w.conj_form > 0) {
    BoundedAppend(line.surface, Ending(area, w.conj_type, w.conj_form), ByteCode::ShiftJis);
  }
  BoundedCopy(line.base_form, Text(w.surface), ByteCode::ShiftJis);
  BoundedAppend(line.base_form, BaseFormEnding(area, w.conj_type), ByteCode::ShiftJis);
  line.group = static_cast<std::uint8_t>(w.group);
  line.position = w.sub_position != 0 ? w.sub_position : static_cast<std::uint8_t>(w.position);
  line.conj_type = static_cast<std::uint8_t>(w.conj_type);
  line.conj_form = static_cast<std::uint8_t>(w.conj_form);
  auto add = [&](const char* chinese, const char* class_code, const char* code, const char* semantic,
                 std::int32_t record_number) {
    if (l.line_count >= kMaxMorphemeLines) return;
    MorphemeLine& out = l.lines[l.line_count];
    if (l.line_count++ > first) out = l.lines[first];
    BoundedCopy(out.chinese, Text(chinese, kWordTextSize), ByteCode::Qx);
    BoundedCopy(out.class_code, Text(class_code, kClassCodeSize), ByteCode::ShiftJis);
    BoundedCopy(out.code, Text(code, kCodeSize), ByteCode::ShiftJis);
    BoundedCopy(out.semantic, Text(semantic, kSemanticSize), ByteCode::ShiftJis);
    out.record_number = record_number;
  };
  add(w.chinese, w.class_code, w.code, w.semantic, w.record_number);
  for (int a = w.first_alternative, steps = 0; a > 0 && a < l.alternative_count && steps < l.alternative_count;
       a = l.alternatives[a].next, ++steps) {
    const LatticeAlternative& alt = l.alternatives[a];
    add(alt.chinese, alt.class_code, alt.code, alt.semantic, alt.record_number);
  }
}

void PrintMorphemeLines(Lattice& l, std::FILE* stream) {
  std::string& text = l.morph_text;
  const std::size_t needed = static_cast<std::size_t>(l.line_count) * kMaxMorphemeLineBytes;
  if (text.size() < needed) text.resize(needed);
  char* const start = text.data();
  char* out = start;
  for (int i = 0; i < l.line_count; ++i) {
    const MorphemeLine& line = l.lines[i];
    if (i > 0) *out++ = 'D';
    *out++ = '\t';
    out = PutField(out, line.surface);
    *out++ = '\t';
    out = PutField(out, line.base_form);
    *out++ = '\t';
    out = PutCode(out, line.group);
    out = PutCode(out, line.position);
    out = PutCode(out, line.conj_type);
    out = PutCode(out, line.conj_form);
    *out++ = '\t';
    out = PutField(out, line.chinese);
    *out++ = '\t';
    out = PutField(out, line.class_code);
    *out++ = '\t';
    out = line.record_number == 0 ? PutField(out, std::string_view("U")) : PutField(out, line.code);
    *out++ = '\t';
    out = PutField(out, line.semantic);
    *out++ = '\n';
  }
  std::fwrite(start, 1, static_cast<std::size_t>(out - start), stream);
}

int EnumerateBestPath(const AnalyzerWorkArea& area, Lattice& l, std::FILE* stream) {
  if (l.end_node <= 0 || l.end_node >= l.node_count) return 0;
  l.path_stack.clear();
  l.path_stack.push_back(l.end_node);
  l.path_stack.push_back(-1);
  std::vector<SearchLevel> levels{NewLevel(l, 0)};
  std::vector<std::int32_t> group;
  // Every node reaches the sentence start, so the first group found at each step leads there;
  // the limit only guards against a damaged lattice.
  const long long step_limit = 16LL * l.node_count + 1000;
  for (long long steps = 0; !levels.empty() && steps < step_limit; ++steps) {
    SearchLevel& level = levels.back();
    int first = l.path_stack[level.group_start];
    std::span<const std::int32_t> before = PredecessorsOf(l, first);
    if (!before.empty() && before[0] == 0) {
      PrintPath(area, l, levels, stream);
      return 1;
    }
    int p = l.nodes[first].start;
    int last_k = std::min(p, std::max(level.longest, level.prefer_two_characters ? 4 : 0));
    bool pushed = false;
    for (int k = level.next_k; k <= last_k && !pushed; ++k) {
      int length = k;
      if (level.prefer_two_characters && k == 2) length = 4;
      if (level.prefer_two_characters && k == 4) length = 2;
      CollectGroup(l, level.group_start, p - length, group);
      if (group.empty()) continue;
      level.next_k = k + 1;
      std::size_t start = l.path_stack.size();
      l.path_stack.insert(l.path_stack.end(), group.begin(), group.end());
      l.path_stack.push_back(-1);
      levels.push_back(NewLevel(l, start));
      pushed = true;
    }
    if (!pushed) {
      l.path_stack.resize(levels.back().group_start);
      levels.pop_back();
    }
  }
  return 0;
}

int WriteMorphemeFile(const AnalyzerWorkArea& area, Lattice& lattice, std::FILE* stream) {
  try {
    return EnumerateBestPath(area, lattice, stream);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace karavel

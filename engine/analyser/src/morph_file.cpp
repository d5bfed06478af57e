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

// Any TAB, CR or LF in a field becomes a space, so that the line keeps its shape. Those bytes are
// never the second byte of a two-byte character.
char FieldByte(char c) {
  if (static_cast<unsigned char>(c) > '\r') return c;  // almost every byte
  return c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

// Writes one field straight into the line as a fixed-width field of `size` bytes holds it: `text`,
// then `appended`, through the bounded copy and append (the terminator they leave is overwritten
// by what follows). Returns the end of the field.
char* PutField(char* out, std::size_t size, std::string_view text, std::string_view appended = {}) {
  std::size_t length = BoundedCopy(out, size, text, ByteCode::ShiftJis).length;
  if (!appended.empty()) length = BoundedAppend(out, size, appended, ByteCode::ShiftJis).length;
  char* const end = out + length;
  for (; out != end; ++out) *out = FieldByte(*out);
  return end;
}
// Copies a word's fixed-width field as it stands: up to its terminator (or its whole width). The
// lattice's fields are written only through the bounded copy and append, so they hold whole
// characters and fit the line's field of the same width.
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
constexpr std::size_t kMaxMorphemeLineBytes =
    1 + 2 * kWordTextSize + 8 + kWordTextSize + kClassCodeSize + kCodeSize + kSemanticSize + 7 + 1;
// The lines gathered are written out once they reach this size, and at the path's end.
constexpr std::size_t kMorphWriteBytes = 32 * 1024;

// The path stack holds groups of node indexes, each ended by -1; a level remembers where its group
// starts and which length to try next when the search comes back to it.
struct SearchLevel {
  std::size_t group_start;
  int next_k;
  bool prefer_two_characters;
  int longest;  // the longest predecessor reach from the group's start
  std::uint64_t reaches;  // bit L: some predecessor starts L bytes before the group (L below 64)
};
constexpr int kReachBits = 64;

template <typename Visit>
void ForEachGroupNode(const Lattice& l, std::size_t group_start, Visit visit) {
  for (std::size_t i = group_start; i < l.path_stack.size() && l.path_stack[i] >= 0; ++i) visit(l.path_stack[i]);
}

SearchLevel NewLevel(const Lattice& l, std::size_t group_start) {
  SearchLevel level{group_start, 1, false, 0, 0};
  int p = l.nodes[l.path_stack[group_start]].start;
  ForEachGroupNode(l, group_start, [&](int node) {
    for (std::int32_t q : PredecessorsOf(l, node)) {
      int start = l.nodes[q].start;
      level.longest = std::max(level.longest, p - start);
      if (p - start >= 0 && p - start < kReachBits) level.reaches |= std::uint64_t(1) << (p - start);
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

// Adds the lines of one node of a group to the lattice's text (index 0 is the group's chosen
// word), which has room for a whole group's lines.
void CollectMorphemeLines(const AnalyzerWorkArea& area, Lattice& l, int node, int index) {
  const int word = l.nodes[node].word;
  const LatticeMorpheme& w = l.words[word];
  if (index == 0) {
    l.group_first_word = word;
  } else if (IsTransparent(w) || (w.compound_part && SameCompoundWord(w, l.words[l.group_first_word]))) {
    return;
  }
  if (l.line_count >= kMaxMorphemeLines) return;
  char* out = l.morph_text.data() + l.morph_used;
  if (l.line_count > 0) *out++ = 'D';
  // Surface, base form and codes: the lines of the word's alternatives repeat them.
  char* const shared = out;
  *out++ = '\t';
  // Stem and ending, and stem and base-form ending; a word without either is its surface alone.
  const std::string_view ending =
      w.conj_type > 0 && w.conj_form > 0 ? Ending(area, w.conj_type, w.conj_form) : std::string_view();
  const std::string_view base_ending = BaseFormEnding(area, w.conj_type);
  char* const surface = out;
  out = ending.empty() ? PutField(out, w.surface) : PutField(out, kWordTextSize, Text(w.surface), ending);
  *out++ = '\t';
  if (base_ending.empty() && ending.empty()) {
    const std::size_t length = static_cast<std::size_t>(out - 1 - surface);
    std::memcpy(out, surface, length);
    out += length;
  } else {
    // A word on a row bound to a stem is reported by that stem: the same one, or the one speech
    // spells otherwise (持ってる: る, いる; 買っとく: っとく, おく).
    const std::string_view bound = area.connections.RowWord(w.connection_row);
    const std::string_view stem = bound.empty() ? std::string_view(Text(w.surface)) : bound;
    out = PutField(out, kWordTextSize, stem, base_ending);
  }
  *out++ = '\t';
  out = PutCode(out, static_cast<std::uint8_t>(w.group));
  out = PutCode(out, w.sub_position != 0 ? w.sub_position : static_cast<std::uint8_t>(w.position));
  out = PutCode(out, static_cast<std::uint8_t>(w.conj_type));
  out = PutCode(out, static_cast<std::uint8_t>(w.conj_form));
  *out++ = '\t';
  const std::size_t shared_bytes = static_cast<std::size_t>(out - shared);
  auto finish_line = [&](const char (&chinese)[kWordTextSize], const char (&class_code)[kClassCodeSize],
                         const char (&code)[kCodeSize], const char (&semantic)[kSemanticSize],
                         std::int32_t record_number) {
    out = PutField(out, chinese);
    *out++ = '\t';
    out = PutField(out, class_code);
    *out++ = '\t';
    out = record_number == 0 ? PutField(out, "U") : PutField(out, code);
    *out++ = '\t';
    out = PutField(out, semantic);
    *out++ = '\n';
    ++l.line_count;
  };
  finish_line(w.chinese, w.class_code, w.code, w.semantic, w.record_number);
  for (int a = w.first_alternative, steps = 0;
       a > 0 && a < l.alternative_count && steps < l.alternative_count && l.line_count < kMaxMorphemeLines;
       a = l.alternatives[a].next, ++steps) {
    const LatticeAlternative& alt = l.alternatives[a];
    *out++ = 'D';
    std::memcpy(out, shared, shared_bytes);
    out += shared_bytes;
    finish_line(alt.chinese, alt.class_code, alt.code, alt.semantic, alt.record_number);
  }
  l.morph_used = static_cast<std::size_t>(out - l.morph_text.data());
}

void WriteMorphemeText(Lattice& l, std::FILE* stream) {
  std::fwrite(l.morph_text.data(), 1, l.morph_used, stream);
  l.morph_used = 0;
}

// Writes the path's groups from the sentence start, gathering their lines in the lattice's text.
void PrintPath(const AnalyzerWorkArea& area, Lattice& l, const std::vector<SearchLevel>& levels, std::FILE* stream) {
  l.morph_used = 0;
  constexpr std::size_t kGroupRoom = kMaxMorphemeLines * kMaxMorphemeLineBytes;
  if (l.morph_text.size() < kMorphWriteBytes + kGroupRoom) l.morph_text.resize(kMorphWriteBytes + kGroupRoom);
  for (std::size_t k = levels.size(); k-- > 1;) {
    l.line_count = 0;
    int index = 0;
    ForEachGroupNode(l, levels[k].group_start, [&](int node) { CollectMorphemeLines(area, l, node, index++); });
    if (l.morph_used >= kMorphWriteBytes) WriteMorphemeText(l, stream);
  }
  WriteMorphemeText(l, stream);
}

}  // namespace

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
      if (length < kReachBits && (level.reaches >> length & 1) == 0) continue;  // no predecessor starts there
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

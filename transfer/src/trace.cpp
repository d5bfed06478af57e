// The transfer's trace for developers, and the comparison of two moments of a sentence.
#include "karavel/transfer/trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "karavel/engine/qx_code.h"
#include "karavel/platform/codepage.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

// Records what each step of the transfer changed in a sentence and writes it out as text. A
// SentenceTrace starts the trace when the environment variable asks for it, writes the analysis
// and keeps a SentenceImage as the baseline. Each TraceStep compares the sentence with that
// baseline, prints the differences under the step's name and takes a new image, so a step shows
// what changed since the last one printed. The comparison runs over nodes, words, translations and
// the two relation lists. The running trace is shared through active_trace, and TraceStep does
// nothing while that is null.
class ChangeList {
 public:
  ChangeList(std::vector<FieldChange>& out, TextNamer name, int node, std::string at)
      : out_(out), name_(name), node_(node), at_(std::move(at)) {}

  void Code(std::string_view field, std::string_view before, std::string_view after) {
    if (before != after) Add(field, std::string(after));
  }
  // The raw codes are compared and the namer runs on a difference alone, so an unchanged text
  // costs no conversion.
  void Chinese(std::string_view field, std::string_view before, std::string_view after) {
    if (before != after) Add(field, name_(after));
  }
  void Number(std::string_view field, long long before, long long after) {
    if (before != after) Add(field, std::to_string(after));
  }
  // Only the new value is kept. With node 5, at_ "5:", field "s3@" and value 7 the line reads
  // "5:s3@=7".
  void Add(std::string_view field, const std::string& value) {
    out_.push_back({node_, at_ + std::string(field) + "=" + value});
  }

 private:
  std::vector<FieldChange>& out_;
  TextNamer name_;
  int node_;
  std::string at_;
};

// The view points at the caller's char, so the argument must outlive it: pass a field of a record,
// not a temporary. A zero char gives a view of length one, not an empty one.
std::string_view Letter(const char& c) { return {&c, 1}; }

// b is the record before and a the one after; swapping them would print the old values as new.
void CompareNode(const TransferRecord& b, const TransferRecord& a, int n, TextNamer name,
                 std::vector<FieldChange>& out) {
  // A quick way out for untouched nodes. The bytes include the translations pointer, so two
  // records can differ here and still give no line below; ChangesIn compares the translations
  // themselves by content.
  if (std::memcmp(&b, &a, sizeof a) == 0) return;
  ChangeList c(out, name, n, std::to_string(n) + ":");
  c.Number("active", b.active, a.active);
  if (b.flags != a.flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", a.flags);
    c.Add("flags", hex);
  }
  c.Code("class", Letter(b.class_letter), Letter(a.class_letter));
  c.Code("mark1", Letter(b.mark1), Letter(a.mark1));
  c.Code("mark2", Letter(b.mark2), Letter(a.mark2));
  c.Chinese("main", Text(b.main_text), Text(a.main_text));
  c.Chinese("A", Text(b.text_a), Text(a.text_a));
  c.Chinese("B", Text(b.text_b), Text(a.text_b));
  c.Chinese("C", Text(b.text_c), Text(a.text_c));
  c.Chinese("D", Text(b.text_d), Text(a.text_d));
  c.Chinese("E", Text(b.text_e), Text(a.text_e));
  // Slots count from 1. Each can give two lines, one for its text ("s3=") and one for its link
  // ("s3@="), since either may change alone.
  for (int k = 1; k <= kInsertionSlots; ++k) {
    std::string slot = "s" + std::to_string(k);
    c.Chinese(slot, SlotText(b, k), SlotText(a, k));
    c.Number(slot + "@", SlotLinkValue(b, k), SlotLinkValue(a, k));
  }
  c.Code("override", Text(b.class_override), Text(a.class_override));
  c.Number("gate", b.gate, a.gate);
  c.Chinese("template", Text(b.template_text), Text(a.template_text));
  c.Code("label", Text(b.relation_label), Text(a.relation_label));
  c.Code("mark", Text(b.mark), Text(a.mark));
  c.Number("parent", b.parent, a.parent);
  c.Number("left", b.left_child, a.left_child);
  c.Number("right", b.right_child, a.right_child);
  c.Number("prev", b.prev, a.prev);
  c.Number("next", b.next, a.next);
  c.Number("head_daughter", b.head_daughter, a.head_daughter);
  c.Number("attached", b.attached, a.attached);
}

void CompareWord(const WordRecord& b, const WordRecord& a, int n, TextNamer name, std::vector<FieldChange>& out) {
  if (std::memcmp(&b, &a, sizeof a) == 0) return;
  ChangeList c(out, name, n, "w" + std::to_string(n) + ":");
  for (int k = 0; k < kRelationSlots; ++k) {
    // The array counts from 0 and the labels from 1: relation_slots[1] of word 4 is reported as
    // "w4:D2=".
    c.Number("D" + std::to_string(k + 1), b.relation_slots[k], a.relation_slots[k]);
  }
  c.Number("head_phrase", b.head_phrase, a.head_phrase);
  c.Code("relation", Text(b.relation), Text(a.relation));
  c.Code("case", Text(b.case_value), Text(a.case_value));
  c.Code("frame", Letter(b.frame_code), Letter(a.frame_code));
  // Anything else, which no phase should touch.
  WordRecord rest_b = b;
  WordRecord rest_a = a;
  // The fields already reported above are blanked in both copies, so what still differs lies
  // outside them. A field added to the comparisons above must be blanked here too, or its change
  // is reported a second time as "other".
  for (WordRecord* r : {&rest_b, &rest_a}) {
    std::memset(r->relation_slots, 0, sizeof r->relation_slots);
    r->head_phrase = 0;
    std::memset(r->relation, 0, sizeof r->relation);
    std::memset(r->case_value, 0, sizeof r->case_value);
    r->frame_code = 0;
  }
  if (std::memcmp(&rest_b, &rest_a, sizeof rest_a) != 0) out.push_back({n, "w" + std::to_string(n) + ":other"});
}

// A node's translations as raw fields, for comparison.
std::string RawTranslations(const JcSentence& s, int n) {
  std::string out;
  int steps = 0;
  for (const TranslationEntry* e = Node(s, n).translations; e != nullptr && steps < kMaxNodes; e = e->next, ++steps) {
    out += std::string(Text(e->chinese)) + '\x1f' + std::string(Text(e->class_code)) + '\x1f' +
           std::string(Text(e->code)) + '\x1e';
  }
  return out;
}

// The same walk as RawTranslations, but worded for the reader; it is called once a difference is
// known.
std::string NamedTranslations(const JcSentence& s, int n, TextNamer name) {
  std::string out;
  int steps = 0;
  for (const TranslationEntry* e = Node(s, n).translations; e != nullptr && steps < kMaxNodes; e = e->next, ++steps) {
    out += name(Text(e->chinese)) + "|" + std::string(Text(e->class_code)) + "|" + std::string(Text(e->code)) + ";";
  }
  return out;
}

// Items of `from` that `minus` does not hold, each taken once.
std::vector<std::string> Without(std::vector<std::string> from, std::vector<std::string> minus) {
  std::vector<std::string> left;
  for (std::string& item : from) {
    bool found = false;
    for (auto it = minus.begin(); it != minus.end(); ++it) {
      if (*it == item) {
        // The erase makes the iterator invalid, so the loop must be left before it is advanced.
        minus.erase(it);
        found = true;
        break;
      }
    }
    if (!found) left.push_back(std::move(item));
  }
  return left;
}

// Position is ignored, so a mere reordering gives no line. A changed label shows as a pair:
// "3<5:ADV" turned into "3<5:OBJ1" gives "agenda+ 3<5:OBJ1", then "agenda- 3<5:ADV". Node 0 marks
// these lines as belonging to no single node.
void CompareList(const std::vector<std::string>& before, const std::vector<std::string>& now, std::string_view what,
                 std::vector<FieldChange>& out) {
  for (const std::string& r : Without(now, before)) out.push_back({0, std::string(what) + "+ " + r});
  for (const std::string& r : Without(before, now)) out.push_back({0, std::string(what) + "- " + r});
}

// ---- The trace ----

// The engine translates on one thread, one sentence at a time: one trace at the most.
struct ActiveSentenceTrace {
  std::FILE* out = nullptr;
  // False for stderr, which must stay open when the trace ends.
  bool owns_file = false;
  std::unique_ptr<SentenceImage> last;
};
// Owned by the SentenceTrace that started it, whose destructor deletes it and sets it back to
// null.
ActiveSentenceTrace* active_trace = nullptr;

std::string Quoted(std::string_view qx) { return "\"" + QxForReading(qx) + "\""; }

// A leaf is named by its own surface; a phrase, or a leaf with an empty surface, by the surface of
// its head leaf.
std::string NodeLabel(const JcSentence& s, int n) {
  std::string_view surface = Text(Word(s, n).surface);
  if (n > 0 && IsLeaf(s, n) && !surface.empty()) return JapaneseForReading(surface);
  return "phrase of " + JapaneseForReading(Text(Word(s, HeadLeafOf(s, n)).surface));
}

// Nodes can lie beyond node_count: with node_count 12 and last_node 15 the answer is 15. The cap
// keeps it a valid index into arrays of kMaxNodes.
int LastNode(const JcSentence& s) {
  int last = std::max(s.node_count, s.clause.last_node);
  return std::min(last, kMaxNodes - 1);
}

void Field(std::string& line, std::string_view name, std::string_view value) {
  if (!value.empty()) line += "  " + std::string(name) + " " + std::string(value);
}

// One line per node as the intake left it: the word, its codes, its phrase and first Chinese.
void WriteAnalysis(std::FILE* out, const JcSentence& s) {
  std::string sentence;
  for (int n = 1; n <= s.node_count && n < kMaxNodes; ++n) {
    if (IsLeaf(s, n)) sentence += JapaneseForReading(Text(Word(s, n).surface));
  }
  std::fprintf(out, "== sentence: %s\n-- analysis\n", sentence.c_str());
  for (int n = 1; n <= LastNode(s); ++n) {
    const WordRecord& w = Word(s, n);
    std::string line = "  " + std::to_string(n) + " " + NodeLabel(s, n);
    if (IsLeaf(s, n)) {
      Field(line, "base", JapaneseForReading(Text(w.base_form)));
      // The dots are written even when the codes are empty, so this field is not dropped by Field
      // as other empty ones are.
      std::string pos = std::string(Text(w.pos_group)) + "." + std::string(Text(w.pos_subgroup)) + "." +
                        std::string(Text(w.conj_type)) + "." + std::string(Text(w.conj_form));
      Field(line, "pos", pos);
      Field(line, "sem", Text(w.semantic));
    }
    Field(line, "relation", Text(w.relation));
    Field(line, "case", Text(w.case_value));
    Field(line, "particle", JapaneseForReading(Text(w.particle)));
    // Tested here because Letter makes a one-char view even of a zero, which Field would not take
    // for empty.
    if (w.frame_code != '\0') Field(line, "frame", Letter(w.frame_code));
    Field(line, "parent", std::to_string(Node(s, n).parent));
    const TranslationEntry* t = Node(s, n).translations;
    if (t != nullptr) line += "  -> " + QxForReading(Text(t->chinese)) + " " + std::string(Text(t->class_code));
    std::fprintf(out, "%s\n", line.c_str());
  }
}

}  // namespace

std::string QxForReading(std::string_view qx) {
  std::string gb = engine::QxToGb(qx);
  return Utf16ToUtf8(ToUtf16(CodePage::Gbk, gb));
}

std::string JapaneseForReading(std::string_view sjis) { return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, sjis)); }

// The walk stops at the item whose next is null, so that closing item is not listed and a list of
// one item gives nothing. Head 3, dependent 5 and label ADV become "3<5:ADV".
std::vector<std::string> ListItems(const AgendaItem* list) {
  std::vector<std::string> out;
  int guard = 0;
  for (const AgendaItem* it = list; it != nullptr && it->next != nullptr && guard < kListLimit;
       it = it->next, ++guard) {
    out.push_back(std::to_string(it->head) + "<" + std::to_string(it->dependent) + ":" + std::string(Text(it->label)));
  }
  return out;
}

// Lists and translations are stored as text, so entries edited or relinked later cannot alter the
// earlier side of the comparison. translations_ gets one string per index, 0 included, as
// ChangesIn looks them up by node number.
SentenceImage::SentenceImage(const JcSentence& s)
    : copy_(std::make_unique<JcSentence>(s)), relations_(ListItems(s.relations)), agenda_(ListItems(s.agenda)) {
  translations_.reserve(kMaxNodes);
  for (int n = 0; n < kMaxNodes; ++n) translations_.push_back(RawTranslations(s, n));
}

SentenceImage::~SentenceImage() = default;

std::vector<FieldChange> SentenceImage::ChangesIn(const JcSentence& s, TextNamer name) const {
  std::vector<FieldChange> out;
  for (int n = 0; n < kMaxNodes; ++n) {
    CompareNode(copy_->nodes[n], s.nodes[n], n, name, out);
    if (RawTranslations(s, n) != translations_[n]) {
      out.push_back({n, std::to_string(n) + ":translations=" + NamedTranslations(s, n, name)});
    }
    CompareWord(copy_->words[n], s.words[n], n, name, out);
  }
  CompareList(relations_, ListItems(s.relations), "relation", out);
  CompareList(agenda_, ListItems(s.agenda), "agenda", out);
  if (copy_->pending_override != s.pending_override) {
    out.push_back({0, "counter=" + std::to_string(s.pending_override)});
  }
  if (std::memcmp(copy_->output, s.output, sizeof s.output) != 0) out.push_back({0, "output=" + name(Text(s.output))});
  return out;
}

SentenceTrace::SentenceTrace(const JcSentence& s) : sentence_(s) {
  const char* where = std::getenv(kTraceVariable);
  // With a trace already running, a second SentenceTrace stays idle: started_ is not set, and its
  // destructor leaves the running trace alone.
  if (where == nullptr || where[0] == '\0' || active_trace != nullptr) return;
  auto trace = std::make_unique<ActiveSentenceTrace>();
  if (std::strcmp(where, "-") == 0) {
    trace->out = stderr;
  } else {
    // Opened to append, since each traced sentence opens and closes the file anew and must keep
    // what earlier ones wrote.
    trace->out = std::fopen(where, "a");
    trace->owns_file = true;
  }
  // If the file cannot be opened, the translation goes on untraced and the unique_ptr frees the
  // trace.
  if (trace->out == nullptr) return;
  WriteAnalysis(trace->out, s);
  // The image must be in place before active_trace is set, because TraceStep uses last without
  // testing it.
  trace->last = std::make_unique<SentenceImage>(s);
  active_trace = trace.release();
  started_ = true;
}

SentenceTrace::~SentenceTrace() {
  if (!started_ || active_trace == nullptr) return;
  std::fprintf(active_trace->out, "-- Chinese: %s\n", QxForReading(Text(sentence_.output)).c_str());
  if (active_trace->owns_file) {
    std::fclose(active_trace->out);
  } else {
    std::fflush(active_trace->out);
  }
  delete active_trace;
  active_trace = nullptr;
}

bool TraceActive() { return active_trace != nullptr; }

void TraceStep(const JcSentence& s, std::string_view step) {
  if (active_trace == nullptr) return;
  // The whole sentence is compared at each call, so changes made between two calls are all put
  // down to the later step.
  std::vector<FieldChange> changes = active_trace->last->ChangesIn(s, Quoted);
  if (changes.empty()) return;
  // A string_view need not end in a zero, so its length is passed along.
  std::fprintf(active_trace->out, "-- %.*s\n", static_cast<int>(step.size()), step.data());
  for (const FieldChange& c : changes) {
    std::string label = c.node == 0 ? std::string() : "[" + NodeLabel(s, c.node) + "] ";
    std::fprintf(active_trace->out, "  %s%s\n", label.c_str(), c.line.c_str());
  }
  // Without a new baseline, later steps would print these changes again.
  active_trace->last = std::make_unique<SentenceImage>(s);
}

}  // namespace karavel::transfer

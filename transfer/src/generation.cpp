// Generation of the sentence's Chinese from the ordered subtrees.
#include "karavel/transfer/generation.h"

#include <new>
#include <string>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phase_kit.h"

namespace karavel::transfer {
namespace {

// Steps of one subtree walk at the most (each node is entered once in a sound tree).
constexpr int kMaxEmitSteps = 8 * kMaxNodes;
// The most translations of a word that generation shows.
constexpr int kMaxTranslations = 1;
// Characters of the output that a pass over it reads at the most.
constexpr int kMaxOutputSteps = 4096;

// Insertion slots in emission order, each with whether its link flushes pending texts.
struct SlotRow {
  int slot;
  bool linked;
};
constexpr SlotRow kSlotOrder[] = {{1, true},   {2, true},   {3, true},   {7, true},  {15, true}, {16, true},
                                  {17, false}, {8, true},   {6, true},   {9, false}, {10, true}, {11, false},
                                  {5, true},   {12, true},  {13, true},  {14, true}, {4, false}};

constexpr std::uint16_t kFlagNotYet = 1;
constexpr std::uint16_t kFlagPassive = 2;
constexpr std::uint16_t kFlagExperienced = 4;
constexpr std::uint16_t kFlagPotential = 8;

std::string_view Output(const JcSentence& s) { return Text(s.output); }

// The last character of a Shift-JIS/QX text, found from its start so that the trail byte of a
// two-byte character is never taken for a character of its own.
std::string_view LastChar(std::string_view text) {
  std::size_t i = 0;
  std::size_t last = 0;
  while (i < text.size()) {
    last = i;
    i += IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return text.substr(last);
}


void ReplaceLastChar(JcSentence& s, std::string_view code) {
  std::string out(Output(s));
  out.resize(out.size() - LastChar(out).size());
  out += code;
  SetText(s.output, out);
}

void Emit(JcSentence& s, std::string_view text) { AppendText(s.output, text); }

// A translation of a verb with "…" splits into a left and a right part by its class.
std::string SplitVerbTranslation(std::string text, TranslationEntry& e, bool strip_amp) {
  std::size_t at = FindCode(text, zh::kEllipsis);
  std::string_view cls = Text(e.class_code);
  if (at == std::string::npos || cls.substr(0, 2) != "VT") return text;
  std::string left = text.substr(0, at);
  std::string right = text.substr(at + zh::kEllipsis.size());
  if (strip_amp && !left.empty() && left[0] == '&') left.erase(0, 1);
  if (cls.substr(0, 3) == "VTA") return right;
  if (cls.substr(0, 3) == "VTB") {
    SetText(e.class_code, "V1/N");
    return left + "/" + right;
  }
  return text;
}

// "/" in a translation marks where 着 or 过 goes when text A holds it (换过工作, not 换工作过; with a
// count, 见过一次面), and a thing made ready with the 了 after it (买好了东西).
std::string PlaceAspect(JcSentence& s, int n, std::string text) {
  std::size_t slash = FindByteInText(text, '/');
  if (slash == std::string::npos || slash == 0) return text;
  std::string out = text.substr(0, slash);
  TransferRecord& r = EditNode(s, n);
  if (Text(r.text_a) == zh::kZhe || Text(r.text_a).starts_with(zh::kExperienceGuo) || Text(r.text_a).starts_with(zh::kMadeReady)) {
    out += Text(r.text_a);
    r.text_a[0] = '\0';
  }
  return out + text.substr(slash + 1);
}

void EmitTranslations(JcSentence& s, int n) {
  TranslationEntry* first = EditNode(s, n).translations;
  if (first == nullptr) return;
  bool strip_amp = Text(Word(s, n).pos_group) != "1";
  std::string shown[kMaxTranslations];
  int count = 0;
  bool is_first = true;
  for (TranslationEntry* e = first; e != nullptr && count < kMaxTranslations; e = e->next) {
    std::string text(Text(e->chinese));
    if (is_first && strip_amp && !text.empty() && text[0] == '&') text.erase(0, 1);
    is_first = false;
    std::string whole = e == first && Text(e->class_code) == "V1/N" ? VerbObjectBeforeWhatFollows(s, n, text) : "";
    text = whole.empty() ? PlaceAspect(s, n, SplitVerbTranslation(text, *e, strip_amp)) : whole;
    std::string stars = std::string(zh::kStar) + std::string(zh::kStar) + std::string(zh::kStar);
    if (text.empty() || text == stars) continue;
    bool repeated = false;
    for (int k = 0; k < count; ++k) repeated = repeated || shown[k] == text;
    if (repeated) continue;
    if (count == 1) Emit(s, "(");
    if (count >= 2) Emit(s, ",");
    Emit(s, text);
    shown[count++] = text;
  }
  if (count >= 2) Emit(s, ")");
}

// Punctuation in text D merges with the punctuation the output already ends with.
void EmitTextD(JcSentence& s, std::string d) {
  std::string_view comma = zh::kComma;
  std::string_view stop = zh::kFullStop;
  if (d.size() < 4 && (d == comma || d == stop)) {
    std::string_view last = LastChar(Output(s));
    if (last == comma) {
      if (d == stop) ReplaceLastChar(s, stop);
    } else if (last == stop) {
      // already ended
    } else if (Output(s).empty()) {
      if (d == stop || Text(Word(s, 1).surface) == zh::kIdeographicComma) Emit(s, d);
    } else {
      Emit(s, d);
    }
    return;
  }
  if (d.size() >= 4) {
    const std::string pairs[] = {std::string(comma) + std::string(stop), std::string(comma) + std::string(comma),
                                 std::string(stop) + std::string(stop)};
    for (int steps = 0; d.size() > 3 && steps < kListLimit; ++steps) {
      std::size_t at = std::string::npos;
      for (const std::string& pair : pairs) {
        at = FindCode(d, pair);
        if (at != std::string::npos) break;
      }
      if (at == std::string::npos) break;
      d.erase(at, 2);
    }
  }
  Emit(s, d);
}

// A text B that opens with an ASCII comma (the けど-text) joins the next clause: its comma is written
// as the Chinese one, before the joining word, and stands for the comma text D would close the phrase
// with (每天很忙，但是很开心; not 每天很忙,但是，很开心). Returns text D as it is still to be written.
std::string EmitTextB(JcSentence& s, std::string_view b, std::string d) {
  if (b.empty() || b.front() != ',') {
    Emit(s, b);
    return d;
  }
  EmitTextD(s, std::string(zh::kComma));
  Emit(s, b.substr(1));
  return d == zh::kComma ? std::string() : d;
}

bool IsFinalParticleText(std::string_view text) {
  return text == zh::kQuestion || text == zh::kConjecturalSuffix || text == zh::kFinalNe;
}

// A final particle closes the clause it follows, so no comma stands before it, even when a clause
// that ends in one moved in front of it (雨が止むまで、ここで待っていてもいいですか: 可以在这里等到雨停吗,
// not 等到雨停，吗).
void DropCommasBeforeFinalParticles(JcSentence& s) {
  std::string_view out = Output(s);
  std::string kept;
  std::size_t i = 0;
  for (int steps = 0; i < out.size() && steps < kMaxOutputSteps; ++steps) {
    std::size_t width = IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(out[i])) ? 2 : 1;
    std::string_view here = out.substr(i, width);
    std::string_view next = out.substr(i + width, zh::kQuestion.size());
    if (here != zh::kComma || !IsFinalParticleText(next)) kept += here;
    i += width;
  }
  if (i >= out.size()) SetText(s.output, kept);
}

}  // namespace

std::size_t FindCode(std::string_view text, std::string_view code, std::size_t from) {
  for (std::size_t i = 0; i < text.size();) {
    if (i >= from && text.substr(i, code.size()) == code) return i;
    i += IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return std::string_view::npos;
}

std::size_t FindByteInText(std::string_view text, char byte) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == byte) return i;
    i += IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return std::string_view::npos;
}

void FlushPendingTexts(JcSentence& s, int n) {
  int start = ChainStart(s, n);
  for (PendingText& p : s.pending) {
    if (p.start != 0 && p.start <= start && start <= p.end) {
      Emit(s, Text(p.text));
      p = PendingText{};
    }
  }
}

// A rule text with alternatives, 往(到) or 上(里), shows its first one, as a word shows only its
// first translation. ASCII "(" is never the trail byte of a two-byte character.
std::string_view FirstAlternative(std::string_view text) {
  std::size_t open = text.find('(');
  if (open == 0 || open == std::string_view::npos || text.back() != ')') return text;
  return text.substr(0, open);
}

void EmitSlots(JcSentence& s, int n) {
  for (const SlotRow& row : kSlotOrder) {
    if (row.linked) {
      int link = SlotLinkValue(Node(s, n), row.slot);
      if (link != 0) FlushPendingTexts(s, link);
    }
    Emit(s, FirstAlternative(SlotText(Node(s, n), row.slot)));
  }
}

void ApplyFlagTexts(JcSentence& s, int n) {
  TransferRecord& r = EditNode(s, n);
  if (r.flags & kFlagExperienced) Slot(r, 14).Append(zh::kFlagExperienced);
  if (r.mark1 == 'B') AppendText(r.text_a, zh::kAspectFirst);
  if (r.mark2 == 'B') Slot(r, 9).Append(zh::kAspectInProgress);
  if (r.mark2 == 'C') AppendText(r.text_a, zh::kAspectFirst);
  if (r.flags & kFlagPotential) Slot(r, 5).Append(zh::kFlagPotential);
  if (r.flags & kFlagPassive) Slot(r, 8).Append(zh::kFlagPassive);
  if (r.flags & kFlagNotYet) Slot(r, 8).Append(zh::kFlagNotYet);
}

void EmitWordTranslation(JcSentence& s, int n) {
  if (!IsActive(s, n)) return;
  ApplyFlagTexts(s, n);
  EmitSlots(s, n);
  std::string main(Text(Node(s, n).main_text));
  if (main == "?" || main == zh::kQuestionMark) {
    Emit(s, zh::kQuestionMark);
  } else if (!main.empty()) {
    if (Text(Word(s, n).pos_group) != "W" && (main == "," || main == zh::kComma)) {
      main = zh::kIdeographicComma;
    }
    Emit(s, main);
  } else {
    EmitTranslations(s, n);
  }
  const TransferRecord& r = Node(s, n);
  Emit(s, FirstAlternative(Text(r.text_a)));
  Emit(s, EmitTextB(s, Text(r.text_b), std::string(Text(r.text_d))));
  Emit(s, Text(r.text_e));
}

void EmitWordTexts(JcSentence& s, int n) {
  const TransferRecord& r = Node(s, n);
  Emit(s, FirstAlternative(Text(r.text_a)));
  std::string d = EmitTextB(s, Text(r.text_b), std::string(Text(r.text_d)));
  Emit(s, Text(r.text_c));
  if (r.class_letter == 't') {
    int w = ChainEnd(s, n);
    std::string_view group = Text(Word(s, w).pos_group);
    bool exempt = (group == "7" && Text(Word(s, w).pos_subgroup) == "2") || group == "10" || group == "11";
    if (!exempt && Output(s).size() > 1 && LastChar(Output(s)) != zh::kDe) Emit(s, zh::kDe);
  }
  EmitTextD(s, d);
  Emit(s, Text(r.text_e));
}

void EmitSubtree(JcSentence& s, int n) {
  if (s.walk_stack == nullptr) return;
  const WalkCell* bottom = s.walk_stack;
  for (int steps = 0; steps < kMaxEmitSteps; ++steps) {
    for (int depth = 0; n != 0 && !IsUnlinked(s, n) && depth < kMaxNodes; ++depth) {
      EmitSlots(s, n);
      PushWalkCell(s, n, "");
      n = Node(s, n).left_child;
    }
    if (n != 0) {
      FlushPendingTexts(s, n);
      EmitWordTranslation(s, n);
    }
    n = 0;
    while (s.walk_stack != bottom && s.walk_stack != nullptr) {
      n = CursorNextChild(s);
      if (n != 0) break;
      EmitWordTexts(s, s.walk_stack->node);
      PopWalkCell(s);
    }
    if (s.walk_stack == bottom || n == 0) return;
  }
  while (s.walk_stack != bottom && s.walk_stack != nullptr) PopWalkCell(s);
}

void GenerateSentence(JcSentence& s) {
  const OrderNode* o = s.order_head == nullptr ? nullptr : s.order_head->next;
  if (o != nullptr) s.clause.first_output = o->node;
  for (int steps = 0; o != nullptr && steps < kListLimit; o = o->next, ++steps) EmitSubtree(s, o->node);
  DropCommasBeforeFinalParticles(s);
}

}  // namespace karavel::transfer

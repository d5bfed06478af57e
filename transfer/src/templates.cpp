// Template expansion.
#include "karavel/transfer/templates.h"

#include <string>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/ordering.h"

namespace karavel::transfer {
namespace {

// Items of one head set aside while a named node is placed, at the most.
constexpr int kSetAsideLimit = 30;

struct Placeholder {
  int node = 0;
  std::string marker;
};

// Reads the placeholder that begins at text[i] == '{' and moves i past it and its "+".
Placeholder ReadPlaceholder(std::string_view text, std::size_t& i) {
  Placeholder p;
  ++i;
  std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 9) {
    p.node = p.node * 10 + (text[i] - '0');
    ++i;
  }
  if (i < text.size()) ++i;  // the character after the number: "}"
  while (i < text.size() && text[i] != '+') {
    std::size_t width = IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(text[i])) ? 2 : 1;
    p.marker.append(text.substr(i, width));
    i += width;
  }
  if (i < text.size()) ++i;  // the "+"
  return p;
}

// A named node counts when the rules marked it for the template and it hangs under the head.
bool CountsForHead(const JcSentence& s, int n, int head) {
  if (n <= 0 || !InArrays(n)) return false;
  const WordRecord& w = Word(s, n);
  return Text(Node(s, n).mark) == "K" && w.parent == Word(s, head).parent &&
         (w.head_phrase == head || n == head) && (w.left_child != 0 || n == head);
}

bool PlacesOnly(std::string_view marker) {
  for (std::string_view m : {"[TOOL]", "[LOCb]", "[LOC1]", "NENG", "ASP", "[LAST]", "NARU()"}) {
    if (marker == m) return true;
  }
  return false;
}

// に after a word whose dictionary code names a place (1) or a goal (2) gives the place word.
void GiveLocation(JcSentence& s, int n) {
  int w = HeadWordOf(s, n);
  for (int steps = 0; w > 0 && IsSymbolWord(s, w) && steps < kWalkLimit; ++steps) --w;
  if (!SurfaceIs(s, w, Sj<"に">())) return;
  const TranslationEntry* e = Node(s, w - 1).translations;
  if (w - 1 < 1 || e == nullptr) return;
  std::string_view code = Text(e->code);
  if (code.size() < 2) return;
  if (code[1] == '1') SetText(EditNode(s, n).text_a, zh::kLocationAt);
  if (code[1] == '2') SetText(EditNode(s, n).text_a, zh::kLocationTo);
}

// Appends node numbers with their "+" while the template still fits its field: a template that
// would grow beyond it is cut at a "+".
class TemplateWriter {
 public:
  void NumberThenPlus(int n) { Piece(std::to_string(n) + "+"); }
  void PlusThenNumber(int n) { Piece("+" + std::to_string(n)); }
  void Number(int n, bool plus) { Piece(std::to_string(n) + (plus ? "+" : "")); }
  const std::string& text() const { return text_; }

 private:
  void Piece(const std::string& piece) {
    if (full_ || text_.size() + piece.size() > sizeof(TransferRecord::template_text) - 1) {
      full_ = true;
      return;
    }
    text_ += piece;
  }
  std::string text_;
  bool full_ = false;
};

void PlaceDependentsBefore(JcSentence& s, int head, int named, TemplateWriter& out) {
  std::vector<int> set_aside;
  char label[kLabelSize];
  for (int steps = 0; steps < kListLimit; ++steps) {
    int d = TakeAnyDependent(s, head, label);
    if (d == 0) break;
    std::string_view l = Text(label);
    // "G" (the standard of a comparison, 比去年) waits until the subject has been placed.
    bool after_subject = l == "G" && Text(Node(s, named).relation_label) == "SUB";
    if (!IsSpecialLabel(l) && !IsFollowingSibling(s, named, d) && !after_subject) {
      if (Text(Node(s, d).mark) == "*") {
        out.NumberThenPlus(d);
        SetText(EditNode(s, d).mark, "?");
      }
    } else if (static_cast<int>(set_aside.size()) < kSetAsideLimit) {
      set_aside.push_back(d);
    }
  }
  for (int d : set_aside) UnmarkAgendaItem(s, d, head);
}

}  // namespace

void ExpandTemplate(JcSentence& s, int h) {
  if (!HasTemplate(s, h)) return;
  std::string source(Text(Node(s, h).template_text));
  std::string pending;
  std::vector<int> named;
  for (std::size_t i = 0; i < source.size();) {
    auto c = static_cast<unsigned char>(source[i]);
    if (c != '{') {
      std::size_t width = IsDoubleByteLead(ByteCode::ShiftJis, c) && i + 1 < source.size() ? 2 : 1;
      pending.append(source, i, width);
      i += width;
      continue;
    }
    Placeholder p = ReadPlaceholder(source, i);
    int n = CountsForHead(s, p.node, h) ? p.node : 0;
    bool place = n != 0;
    if (n != 0 && p.marker == "[LOC]") {
      GiveLocation(s, n);
    } else if (n != 0 && !PlacesOnly(p.marker) && !p.marker.empty()) {
      SetText(EditNode(s, n).text_a, p.marker);
    }
    if (place) {
      TransferRecord& r = EditNode(s, n);
      if (!pending.empty()) {
        Slot(r, 12).Set(pending);
        *SlotLink(r, 12) = ChainEnd(s, n);
      }
      SetText(r.mark, "K");
      named.push_back(n);
    }
    pending.clear();
  }

  TemplateWriter out;
  for (std::size_t k = 0; k < named.size(); ++k) {
    PlaceDependentsBefore(s, h, named[k], out);
    out.Number(named[k], k + 1 < named.size());
  }
  char label[kLabelSize];
  for (int steps = 0; steps < kListLimit; ++steps) {
    int d = TakeAnyDependent(s, h, label);
    if (d == 0) break;
    if (Text(Node(s, d).mark) == "*") {
      out.PlusThenNumber(d);
      SetText(EditNode(s, d).mark, "?");
    }
  }
  SetText(EditNode(s, h).template_text, out.text());
  int governor = FindHeadOfDependent(s, h, label);
  if (governor != 0 && Text(label) != "KK") {
    SetText(EditNode(s, h).mark, "*");
  }
}

}  // namespace karavel::transfer

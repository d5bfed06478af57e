// The Chinese relation agenda and its fixed order; the Chinese-tree helpers and the generation
// cursor.
#include "karavel/transfer/agenda.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

// Keeps relations as a linked list closed by a sentinel, so an item counts only while it has a
// successor. Insertion groups items by head and orders them by the words' sibling links. The
// taking functions return the first fitting dependent and mark it, so repeated calls hand out a
// head's dependents one after another until 0. The walk stack says which node is being generated,
// and its top cell drives both the choice of the next dependent and the stepping through tree
// children. Its bottom cell stands for an empty cursor. Step limits end list and chain walks whose
// links loop back.
bool IsRealItem(const AgendaItem* item) { return item != nullptr && item->next != nullptr; }

// Calls visit(item) for each real item of the list in order until it returns true; the item that
// stopped the walk, or null.
template <typename Visit>
AgendaItem* Walk(AgendaItem* list, Visit visit) {
  for (int steps = 0; IsRealItem(list) && steps < kListLimit; ++steps) {
    if (visit(list)) return list;
    list = list->next;
  }
  return nullptr;
}

// A text shorter than the prefix compares unequal, since substr clamps its length.
bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void ClearLabel(char* label) {
  if (label != nullptr) label[0] = '\0';
}

// The mark is what later searches test to avoid handing out the same dependent twice. A given
// label buffer must hold kLabelSize characters.
int Take(AgendaItem* item, char* label) {
  if (item == nullptr) return 0;
  item->mark = '*';
  if (label != nullptr) CopyField(label, kLabelSize, Text(item->label));
  return item->dependent;
}

bool IsObjectPassOver(std::string_view label) {
  return label == "NUM" || label == "COMP" || label == "HT" || label == "GOV";
}

}  // namespace

void AddAgenda(JcSentence& s, int head, int dependent, std::string_view label) {
  auto* item = new (std::nothrow) AgendaItem{};
  if (item == nullptr) return Diagnostic("NO Memory in allocating agenda!");
  item->head = head;
  item->dependent = dependent;
  SetText(item->label, label);
  InsertAgendaItem(s.agenda, s, item);
}

// Takes ownership of the item. With dependents 2 and 4 listed under a head and siblings running 2,
// 3, 4, a new 3 passes 2, stops at 4 and lands between them. A dependent that follows none of the
// listed ones goes first in its group, and a repeated one goes before its earlier copy.
void InsertAgendaItem(AgendaItem*& list, const JcSentence& s, AgendaItem* item) {
  if (list == nullptr) {
    // No sentinel (its allocation failed): nothing can be kept.
    delete item;
    return;
  }
  // Holding the address of the link rather than an item lets the front of the list be changed in
  // the same way as the middle.
  AgendaItem** link = &list;
  // Find the first item of the same head; none: the place before the sentinel.
  for (int steps = 0; IsRealItem(*link) && (*link)->head != item->head && steps < kListLimit; ++steps) {
    link = &(*link)->next;
  }
  // Pass the items of the head whose dependents come before the new one.
  for (int steps = 0; IsRealItem(*link) && (*link)->head == item->head &&
                      IsFollowingSibling(s, (*link)->dependent, item->dependent) && steps < kListLimit;
       ++steps) {
    link = &(*link)->next;
  }
  // The rest of the list must be attached to the new item before the link is overwritten, or it
  // would be lost.
  item->next = *link;
  *link = item;
}

bool IsFollowingSibling(const JcSentence& s, int a, int b) {
  if (a == 0 || b == 0) return false;
  int i = Word(s, a).right_sibling;
  for (int steps = 0; i != 0 && steps < kWalkLimit; ++steps) {
    if (i == b) return true;
    i = Word(s, i).right_sibling;
  }
  return false;
}

int TakeDependentByLabel(JcSentence& s, int head, std::string_view label) {
  return Take(Walk(s.agenda, [&](AgendaItem* it) {
                return it->head == head && it->mark == 0 && Text(it->label) == label;
              }),
              nullptr);
}

int TakeAnyDependent(JcSentence& s, int head, char* label) {
  ClearLabel(label);
  return Take(Walk(s.agenda, [&](AgendaItem* it) { return it->head == head && it->mark == 0; }), label);
}

// Hands out the adverbials that stand before the subject. For ADV, SUB, ADV the first call gives
// the first ADV, and the next stops at SUB and returns 0, leaving the subject and the later ADV to
// other calls. Without a SUB, the head's adverbials all come out here.
int TakeSubjectDependent(JcSentence& s, int head, char* label) {
  ClearLabel(label);
  bool subject_met = false;
  AgendaItem* item = Walk(s.agenda, [&](AgendaItem* it) {
    if (it->head != head) return false;
    // The mark is not tested, so a subject already taken still bars what stands after it.
    if (Text(it->label) == "SUB") return subject_met = true;
    return it->mark == 0 && BeginsWith(Text(it->label), "ADV");
  });
  return subject_met ? 0 : Take(item, label);
}

int TakeAdverbialDependent(JcSentence& s, int head, char* label) {
  ClearLabel(label);
  return Take(Walk(s.agenda, [&](AgendaItem* it) {
                std::string_view l = Text(it->label);
                return it->head == head && it->mark == 0 && (BeginsWith(l, "ADV") || l == "G");
              }),
              label);
}

// Hands out what stands before the first item whose label has the prefix, never that item itself.
// For SUB, OBJ1 it gives SUB, then 0. If no such item exists, the head's other unmarked items come
// out in list order.
int TakeObjectDependent(JcSentence& s, std::string_view prefix, int head, char* label) {
  ClearLabel(label);
  bool prefix_met = false;
  bool object_prefix = BeginsWith(prefix, "OBJ");
  AgendaItem* item = Walk(s.agenda, [&](AgendaItem* it) {
    if (it->head != head) return false;
    std::string_view l = Text(it->label);
    if (BeginsWith(l, prefix)) return prefix_met = true;
    // These labels are left unmarked for the later searches by label, even when they stand before
    // the object.
    if (object_prefix && IsObjectPassOver(l)) return false;
    return it->mark == 0;
  });
  return prefix_met ? 0 : Take(item, label);
}

bool MoveAgendaItemAfter(JcSentence& s, int head, int dependent, int after) {
  AgendaItem** link = &s.agenda;
  for (int steps = 0; IsRealItem(*link) && steps < kListLimit; ++steps) {
    AgendaItem* it = *link;
    // Meeting `after` first means the order already holds. This test precedes the next one, so a
    // dependent equal to `after` is refused too.
    if (it->head == head && it->dependent == after) return false;  // already after it
    if (it->head == head && it->dependent == dependent) break;
    link = &it->next;
  }
  AgendaItem* moved = *link;
  if (!IsRealItem(moved)) return false;
  // The target is sought before anything is unlinked, so a failed search leaves the list
  // unchanged.
  AgendaItem* target = Walk(moved->next, [&](AgendaItem* it) { return it->head == head && it->dependent == after; });
  if (target == nullptr) return false;
  *link = moved->next;
  moved->next = target->next;
  target->next = moved;
  return true;
}

bool RehangAgendaItem(JcSentence& s, int head, int dependent, int new_head) {
  AgendaItem** link = &s.agenda;
  for (int steps = 0; IsRealItem(*link) && steps < kListLimit; ++steps) {
    if ((*link)->head == head && (*link)->dependent == dependent) break;
    link = &(*link)->next;
  }
  AgendaItem* moved = *link;
  if (!IsRealItem(moved)) return false;
  *link = moved->next;
  moved->next = nullptr;
  moved->head = new_head;
  // A real item has a successor, so the list is not empty here and the insertion cannot delete the
  // item. Its label and mark go with it to the new head.
  InsertAgendaItem(s.agenda, s, moved);
  return true;
}

void UnmarkAgendaItem(JcSentence& s, int dependent, int head) {
  AgendaItem* item = Walk(s.agenda, [&](AgendaItem* it) {
    return it->dependent == dependent && it->head == head && it->mark != 0;
  });
  if (item != nullptr) item->mark = 0;
}

// Marks are ignored, so a dependent already taken is still found; with several heads, the first in
// list order wins.
int FindHeadOfDependent(const JcSentence& s, int dependent, char* label) {
  ClearLabel(label);
  AgendaItem* item = Walk(s.agenda, [&](AgendaItem* it) { return it->dependent == dependent; });
  if (item == nullptr) return 0;
  if (label != nullptr) CopyField(label, kLabelSize, Text(item->label));
  return item->head;
}

bool IsNotAgendaHead(const JcSentence& s, int n) {
  return Walk(s.agenda, [&](AgendaItem* it) { return it->head == n; }) == nullptr;
}

bool HasTemplate(const JcSentence& s, int node) { return Node(s, node).template_text[0] != '\0'; }

// For "3+5" and cursor 0, the first call reads 3 and leaves the cursor at 1, on the plus sign; the
// second skips it, reads 5 and stops at 3, the end; the third returns 0. A number outside the
// arrays also gives 0, with the cursor already past it.
int ReadTemplateIndex(const JcSentence& s, int head, std::int32_t& cursor, char* label) {
  std::string_view tmpl = Text(Node(s, head).template_text);
  ClearLabel(label);
  if (cursor < 0 || static_cast<std::size_t>(cursor) >= tmpl.size()) return 0;
  if (tmpl[cursor] == '+') ++cursor;
  std::size_t end = tmpl.find('+', cursor);
  if (end == tmpl.npos) end = tmpl.size();
  std::string number(tmpl.substr(cursor, end - cursor));
  cursor = static_cast<std::int32_t>(end);
  int n = std::atoi(number.c_str());
  if (!InArrays(n)) return 0;
  if (label != nullptr) CopyField(label, kLabelSize, Text(Node(s, n).relation_label));
  return n;
}

int NextDependentInOrder(JcSentence& s, char* label) {
  ClearLabel(label);
  if (s.walk_stack == nullptr) return 0;
  WalkCell& top = *s.walk_stack;
  int h = top.node;
  // A node with a template never falls back to the agenda, even when its template is used up. This
  // path leaves the marks alone, as its position is kept in the cell.
  if (HasTemplate(s, h)) return ReadTemplateIndex(s, h, top.template_cursor, label);

  if (int d = TakeObjectDependent(s, "OBJ", h, label)) return d;
  // The search by label does not report the label, so it is filled in here; the match is exact, so
  // both are the same text.
  auto by_label = [&](std::string_view fixed) {
    int d = TakeDependentByLabel(s, h, fixed);
    if (d != 0 && label != nullptr) CopyField(label, kLabelSize, fixed);
    return d;
  };
  if (int d = by_label("LOG")) return d;
  if (int d = by_label("TOP")) return d;
  if (int d = TakeSubjectDependent(s, h, label)) return d;
  if (int d = by_label("SUB")) return d;
  if (int d = TakeAdverbialDependent(s, h, label)) return d;
  // The order is tried afresh on each call, so two dependents with one label both come out before
  // the next label is reached.
  for (std::string_view fixed : {"ADVV", "GOV", "COMP", "OBJ1", "OBJ2", "NUM", "HT"}) {
    if (int d = by_label(fixed)) return d;
  }
  return TakeAnyDependent(s, h, label);
}

// V may stand anywhere in the code, and only the exact code V0 is ruled out.
bool IsVerbClassCode(std::string_view code) {
  return !code.empty() && code.find('V') != code.npos && code != "V0";
}

bool HasVerbTranslation(const JcSentence& s, int node) {
  const TransferRecord& r = Node(s, node);
  std::string_view override_code = Text(r.class_override);
  if (!override_code.empty() && IsVerbClassCode(override_code)) return true;
  return r.translations != nullptr && IsVerbClassCode(Text(r.translations->class_code));
}

// Numbers outside the clause count as unlinked, which also keeps them from being used as an index.
bool IsUnlinked(const JcSentence& s, int node) {
  if (node <= 0 || node > s.clause.last_node) return true;
  return Node(s, node).left_child == 0 && Node(s, node).right_child == 0;
}

// A node without a right child is its own end; 0 means the step limit was reached.
int ChainEnd(const JcSentence& s, int node) {
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int right = Node(s, node).right_child;
    if (right == 0) return node;
    node = right;
  }
  return 0;
}

int ChainStart(const JcSentence& s, int node) {
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int left = Node(s, node).left_child;
    if (left == 0) return node;
    node = left;
  }
  return 0;
}

// The scan runs down by index from the chain's end to 1 and does not stop where the phrase begins.
// The match nearest the end wins, and it may lie before the phrase.
int FindSurfaceInChain(const JcSentence& s, int node, std::string_view text) {
  for (int i = std::min(ChainEnd(s, node), kMaxNodes - 1); i > 0; --i) {
    if (SurfaceIs(s, i, text)) return i;
  }
  return 0;
}

bool PushWalkCell(JcSentence& s, int node, std::string_view label) {
  auto* cell = new (std::nothrow) WalkCell{};
  if (cell == nullptr) return false;
  cell->node = node;
  CopyField(cell->label, sizeof cell->label, label);
  cell->next = s.walk_stack;
  s.walk_stack = cell;
  return true;
}

void PopWalkCell(JcSentence& s) {
  if (s.walk_stack == nullptr) return;
  WalkCell* top = s.walk_stack;
  s.walk_stack = top->next;
  delete top;
}

bool CursorEmpty(const JcSentence& s) { return s.walk_stack == nullptr || s.walk_stack->next == nullptr; }

// Raises the counter before walking, so the left child itself is not returned. With children 4, 7,
// 9 and the counter at 0, calls give 7, 9, then 0.
int CursorNextChild(JcSentence& s) {
  if (s.walk_stack == nullptr) return 0;
  WalkCell& top = *s.walk_stack;
  ++top.counter;
  int n = Node(s, top.node).left_child;
  for (int c = 0; c < top.counter && n != 0; ++c) {
    if (c >= kWalkLimit) return 0;
    n = Node(s, n).next;
  }
  return n;
}

void FreeCursorList(JcSentence& s) {
  for (int steps = 0; s.walk_stack != nullptr && s.walk_stack->next != nullptr && steps < kListLimit;
       ++steps) {
    PopWalkCell(s);
  }
}

void ClearFlagBit14(JcSentence& s, int node) {
  // The complement is wider than the field, hence the cast; 0xC001 becomes 0x8001.
  EditNode(s, node).flags = static_cast<std::uint16_t>(Node(s, node).flags & ~(1u << 14));
}

}  // namespace karavel::transfer

// Rule kit: navigation of the Japanese and Chinese trees, the Japanese relation list and the node
// builders. Every climb and chain walk stops after kWalkLimit steps, so that links that form a
// cycle (a head phrase naming itself, say) give "none" instead of hanging the engine.
#include <new>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {
namespace {

// Follows `next` from n until `stop` holds; 0 when the walk does not end within the limit.
template <typename Next, typename Stop>
int Follow(int n, Next next, Stop stop) {
  // The stop test runs before each step, so n itself can be the answer. Running out of steps gives
  // the same 0 as "none", and callers can't tell the two apart.
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    if (stop(n)) return n;
    n = next(n);
  }
  return 0;
}

// The codes are compared as text, not as numbers, so "7" matches but "07" does not.
bool IsVerbType(const JcSentence& s, int n) {
  return CodeInList("|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|", Text(Word(s, n).conj_type));
}

}  // namespace

// In these link readers 0 means "no such link". A negative index also gives 0, so results of
// offsets like w - 1 can be passed in directly.
int HeadOf(const JcSentence& s, int n) { return n < 0 ? 0 : Word(s, n).parent; }
int LeftSiblingOf(const JcSentence& s, int n) { return n < 0 ? 0 : Word(s, n).left_sibling; }
int LeftChildOf(const JcSentence& s, int n) { return n < 0 ? 0 : Word(s, n).left_child; }
int RightChildOf(const JcSentence& s, int n) { return n < 0 ? 0 : Word(s, n).right_child; }
int HeadPhraseOf(const JcSentence& s, int n) { return n < 0 ? 0 : Word(s, n).head_phrase; }

// Index 0 counts as a leaf as long as its links are zero, which the node builders restore after
// each splice.
bool IsLeaf(const JcSentence& s, int n) {
  return n >= 0 && n <= s.node_count && Word(s, n).left_child == 0 && Word(s, n).right_child == 0;
}

int FirstWordOf(const JcSentence& s, int n) {
  if (n < 0) return 0;
  return Follow(n, [&](int i) { return Word(s, i).left_child; },
                [&](int i) { return Word(s, i).left_child == 0; });
}

// Goes down by right children only, whereas HeadLeafOf follows the recorded head daughter. The two
// can end at different words when a phrase's head is not its last child.
int HeadWordOf(const JcSentence& s, int n) {
  if (n < 0) return 0;
  return Follow(n, [&](int i) { return Word(s, i).right_child; },
                [&](int i) { return Word(s, i).right_child == 0; });
}

int HeadLeafOf(const JcSentence& s, int n) {
  if (n <= 0) return 0;
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    const WordRecord& w = Word(s, n);
    if (w.left_child == 0 && w.right_child == 0) return n;
    // A node that names itself as head daughter ends the walk and is the answer; a phrase with no
    // head daughter gives 0.
    if (w.head_daughter == n) return n;
    if (w.head_daughter == 0) return 0;
    n = w.head_daughter;
  }
  return 0;
}

int RootOf(const JcSentence& s, int n) {
  if (n <= 0) return 0;
  return Follow(n, [&](int i) { return Word(s, i).parent; }, [&](int i) { return Word(s, i).parent == 0; });
}

// Climbs as long as the node is its parent's right child, giving the highest phrase that still
// ends in n. If leaf 3 hangs under 8, 8 is the right child of 9 and 9 the left child of 10, the
// answer is 9. A leaf without a parent gives 0.
int PhraseHeadOf(const JcSentence& s, int n) {
  if (n <= 0) return 0;
  int current = IsLeaf(s, n) ? Word(s, n).parent : n;
  return Follow(current, [&](int i) { return Word(s, i).parent; }, [&](int i) {
    int parent = Word(s, i).parent;
    return parent == 0 || Word(s, parent).right_child != i;
  });
}

// Moves left from n's parent over its siblings and stops just right of a sibling that ends a
// predicate, or at the leftmost one. The result is the first word under that phrase.
int ClauseStart(const JcSentence& s, int n) {
  int p = HeadOf(s, n);
  p = Follow(p, [&](int i) { return Word(s, i).left_sibling; }, [&](int i) {
    int left = Word(s, i).left_sibling;
    return left == 0 || !IsPredicateEnd(s, left);
  });
  return FirstWordOf(s, p);
}

// Walks left while each left sibling is a renyou dependent of the phrase beside it, then returns
// the left child of the last phrase reached, not the phrase itself.
int DependentChainStart(const JcSentence& s, int n) {
  if (n < 0) return 0;
  int h = Follow(HeadOf(s, n), [&](int i) { return Word(s, i).left_sibling; },
                 [&](int i) { return !IsRenyouDependent(s, Word(s, i).left_sibling, i); });
  return LeftChildOf(s, h);
}

int DependentChainEnd(const JcSentence& s, int n) {
  if (n < 0) return 0;
  if (IsLeaf(s, n)) n = Word(s, n).parent;
  int first_left = Word(s, n).left_sibling;
  // The first left neighbour decides which test applies, with the predicate test tried first. The
  // same test then holds for the whole walk, so a chain never mixes the two kinds.
  bool (*test)(const JcSentence&, int, int) = nullptr;
  if (IsPredicateDependent(s, first_left, n)) {
    test = IsPredicateDependent;
  } else if (IsRenyouDependent(s, first_left, n)) {
    test = IsRenyouDependent;
  } else {
    return n;
  }
  return Follow(n, [&](int i) { return Word(s, i).left_sibling; },
                [&](int i) { return !test(s, Word(s, i).left_sibling, i); });
}

int MainClauseHead(const JcSentence& s, int n) {
  if (n < 0) return 0;
  int top = RootOf(s, HeadOf(s, n));
  // RootOf gives 0 when n has no parent or the climb runs out of steps; the walk over head phrases
  // then starts from the direct parent.
  if (top == 0) top = HeadOf(s, n);
  return Follow(top, [&](int i) { return Word(s, i).head_phrase; },
                [&](int i) { return Word(s, i).head_phrase == 0; });
}

// The head phrase recorded on the root of n's tree comes first. Only without one does a word with
// a verb conjugation type fall back to its own parent; other words give 0.
int GoverningPhraseOf(const JcSentence& s, int n) {
  if (n < 0) return 0;
  int head_phrase = Word(s, RootOf(s, n)).head_phrase;
  if (head_phrase != 0) return head_phrase;
  return IsVerbType(s, n) ? HeadOf(s, n) : 0;
}

// Normally returns g, the head phrase of n's phrase. It returns g's "D2" dependent instead when
// that one's head word comes after n and is no verb, conjunction or conditional form. With n = 3,
// a plain head word at 5 gives the dependent and one at 2 gives g.
int EffectiveGovernorOf(const JcSentence& s, int n) {
  if (n < 0) return 0;
  int g = Word(s, PhraseHeadOf(s, n)).head_phrase;
  if (g == 0) return 0;
  if (!IsActive(s, ChainStart(s, g))) return 0;
  int d = RelationDependentByLabel(s, g, "D2");
  int hw = HeadWordOf(s, d);
  // A closing symbol is not the word to judge, so the tests below look at the word before it.
  if (IsSymbolWord(s, hw)) --hw;
  if (d == 0 || IsVerbLike(s, hw) || IsConjunction(s, hw) || hw <= n || IsConditionalForm(s, hw)) return g;
  return d;
}

// Scans from the leftmost sibling, so the farthest dependent of n wins. With siblings 10, 11 and
// 12, where 10 depends on 11 and 11 on 12, asking for 12 gives 11. Without a dependent the answer
// is n itself.
int DependentInSiblingChain(const JcSentence& s, int n) {
  if (n < 0) return 0;
  if (Word(s, n).left_sibling == 0) return n;
  int leftmost = Follow(n, [&](int i) { return Word(s, i).left_sibling; },
                        [&](int i) { return Word(s, i).left_sibling == 0; });
  int i = leftmost;
  for (int steps = 0; i != 0 && i != n && steps < kWalkLimit; ++steps) {
    if (Word(s, i).head_phrase == n) return i;
    i = Word(s, i).right_sibling;
  }
  return n;
}

// A non-positive n leaves the buffer as it was, while an inactive node writes an empty name. An
// unlinked node is replaced by its transfer-tree parent before either the flag or the case value
// is read.
void CopyCaseName(const JcSentence& s, int n, char* buffer, std::size_t size) {
  if (n <= 0) return;
  if (IsUnlinked(s, n)) n = Node(s, n).parent;
  std::string_view name = IsActive(s, n) ? Text(Word(s, n).case_value) : std::string_view{};
  CopyField(buffer, size, name);
}

// An inactive node is returned unchanged, without going down. Otherwise 0 means the head daughters
// ran out before an unlinked node was reached.
int ChineseHeadLeafOf(const JcSentence& s, int n) {
  if (n <= 0) return 0;
  if (!IsActive(s, n)) return n;
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    if (IsUnlinked(s, n)) return n;
    n = Node(s, n).head_daughter;
    if (n == 0) return 0;
  }
  return 0;
}

// ---- The relation list ----

void AddRelation(JcSentence& s, int head, int dependent, std::string_view label, int handled) {
  auto* item = new (std::nothrow) AgendaItem{};
  // When allocation fails the list stays unchanged and the caller gets no signal beyond the
  // diagnostic.
  if (item == nullptr) return Diagnostic("NO Memory in allocating agenda!");
  item->enabled = 1;
  item->head = head;
  item->dependent = dependent;
  SetText(item->label, label);
  // Only the value 1 counts as handled; a 2, for example, is stored as 0.
  item->handled = handled == 1 ? 1 : 0;
  InsertAgendaItem(s.relations, s, item);
}

bool RemoveRelation(JcSentence& s, int head, int dependent, std::string_view label, int* handled) {
  // Keeping the address of the link, not the item before, lets the first item be unhooked like any
  // other.
  AgendaItem** link = &s.relations;
  for (int steps = 0; *link != nullptr && steps < kListLimit; ++steps) {
    AgendaItem* item = *link;
    // An item with a null next is never matched: the relation walks treat the last item as an end
    // mark. Only the first match is removed, so duplicates need further calls.
    if (item->next != nullptr && item->head == head && item->dependent == dependent &&
        Text(item->label) == label) {
      // The flag must be read before the item is deleted. On failure it is set to 0, which is also
      // a valid value, so the return value is what tells whether a relation was found.
      if (handled != nullptr) *handled = item->handled;
      *link = item->next;
      delete item;
      return true;
    }
    link = &item->next;
  }
  if (handled != nullptr) *handled = 0;
  return false;
}

// The label plays no part here: if one pair has several relations, only the first in the list
// changes.
void SetRelationEnabled(JcSentence& s, int head, int dependent, std::uint8_t value) {
  AgendaItem* item = s.relations;
  for (int steps = 0; item != nullptr && item->next != nullptr && steps < kListLimit; ++steps) {
    if (item->head == head && item->dependent == dependent) {
      item->enabled = value;
      return;
    }
    item = item->next;
  }
}

namespace {

// Returns the first match in list order and doesn't look at the enabled flag, so a relation
// switched off by SetRelationEnabled is still found.
int DependentByLabel(const AgendaItem* list, int head, std::string_view label) {
  for (int steps = 0; list != nullptr && list->next != nullptr && steps < kListLimit; ++steps) {
    if (list->head == head && Text(list->label) == label) return list->dependent;
    list = list->next;
  }
  return 0;
}

}  // namespace

int RelationDependentByLabel(const JcSentence& s, int head, std::string_view label) {
  return DependentByLabel(s.relations, head, label);
}

int AgendaDependentByLabel(const JcSentence& s, int head, std::string_view label) {
  return DependentByLabel(s.agenda, head, label);
}

// ---- Node builders ----

namespace {

// The parent under which a and b can be joined, or -1 when they cannot. `link` tells that a and
// b must first be made siblings.
int JoinParent(const JcSentence& s, int a, int b, bool& link) {
  link = false;
  int pa = Word(s, a).parent;
  int pb = Word(s, b).parent;
  // Equal parents include 0 and 0, so two top-level nodes can be joined and the result is 0, which
  // is distinct from -1.
  if (pa == pb) return pa;
  if (pa == 0) return pb;
  if (pb == 0) return pa;
  if (RootOf(s, pa) != RootOf(s, pb)) return -1;
  // Here b lies inside pb, and pb is a's right neighbour. With a = 3 beside phrase 9 under 12 and
  // b = 4 inside 9, the new node goes under 9 and a moves down one level. The next test is the
  // mirror case.
  if (Word(s, pb).parent == pa && Word(s, a).right_sibling == pb) {
    link = true;
    return pb;
  }
  if (Word(s, pa).parent == pb && Word(s, b).left_sibling == pa) {
    link = true;
    return pa;
  }
  return -1;
}

// Record 0 stands for "no neighbour", so the splice writes into it when a or b is at the end of
// its chain. The links must be zeroed afterwards, because walks rely on 0 leading nowhere.
void ResetSentinelLinks(JcSentence& s) {
  WordRecord& zero = s.words[0];
  zero.parent = zero.left_child = zero.right_child = 0;
  zero.left_sibling = zero.right_sibling = zero.head_daughter = 0;
}

void ResetChineseSentinelLinks(JcSentence& s) {
  TransferRecord& zero = s.nodes[0];
  zero.parent = zero.left_child = zero.right_child = 0;
  zero.prev = zero.next = zero.head_daughter = 0;
}

// The two trees share the builder's splice; they differ in the names of their sibling links.
template <typename R>
struct Tree;
template <>
struct Tree<WordRecord> {
  static const WordRecord& Get(const JcSentence& s, int i) { return Word(s, i); }
  static WordRecord& Edit(JcSentence& s, int i) { return EditWord(s, i); }
  static constexpr std::int32_t WordRecord::*kPrev = &WordRecord::left_sibling;
  static constexpr std::int32_t WordRecord::*kNext = &WordRecord::right_sibling;
};
template <>
struct Tree<TransferRecord> {
  static const TransferRecord& Get(const JcSentence& s, int i) { return Node(s, i); }
  static TransferRecord& Edit(JcSentence& s, int i) { return EditNode(s, i); }
  static constexpr std::int32_t TransferRecord::*kPrev = &TransferRecord::prev;
  static constexpr std::int32_t TransferRecord::*kNext = &TransferRecord::next;
};

// Hangs a and b under the new node n in the place of a..b in their sibling chain, and gives the
// parent p (0 for none) n as its child. `b_may_be_left` tells that p's left child may also be b.
// Returns the new node's record.
template <typename R>
R& SpliceTwoChildNode(JcSentence& s, int n, int a, int b, int p, bool b_may_be_left) {
  using T = Tree<R>;
  R& node = T::Edit(s, n);
  node.left_child = a;
  node.right_child = b;
  // The outer links are copied before those of a and b are cleared below. In a chain 5, 6, 7, 8,
  // joining 6 and 7 leaves 5, n, 8.
  node.*T::kPrev = T::Get(s, a).*T::kPrev;
  node.*T::kNext = T::Get(s, b).*T::kNext;

  T::Edit(s, a).parent = n;
  T::Edit(s, T::Get(s, a).*T::kPrev).*T::kNext = n;
  T::Edit(s, a).*T::kPrev = 0;
  T::Edit(s, b).parent = n;
  T::Edit(s, T::Get(s, b).*T::kNext).*T::kPrev = n;
  T::Edit(s, b).*T::kNext = 0;

  // Gives nodes between a and b the new parent too. The walk ends at b, whose next link was just
  // cleared.
  int i = T::Get(s, a).*T::kNext;
  for (int steps = 0; i != 0 && steps < kWalkLimit; ++steps) {
    T::Edit(s, i).parent = n;
    i = T::Get(s, i).*T::kNext;
  }

  if (p != 0) {
    R& parent = T::Edit(s, p);
    // Only the ends of p's child list are stored in p, so a join in the middle changes neither
    // link.
    if (parent.left_child == a || (b_may_be_left && parent.left_child == b)) {
      parent.left_child = n;
    } else if (parent.right_child == b) {
      parent.right_child = n;
    }
    node.parent = p;
    // If p's head daughter now hangs under n, n takes over that role, so p still names a direct
    // child. This relies on the parent links set above.
    if (T::Get(s, parent.head_daughter).parent == n) parent.head_daughter = n;
  }
  // The right member is the head of the new node.
  node.head_daughter = b;
  return node;
}

}  // namespace

int NewPhraseNode(JcSentence& s, int a, int b) {
  bool link = false;
  int p = JoinParent(s, a, b, link);
  // Nodes that cannot be joined give 0 without a diagnostic, unlike a bad index or a full array.
  // Callers must check for 0.
  if (p < 0) return 0;
  int n = s.node_count + 1;
  if (a < 1 || b < 1 || n >= kMaxNodes) {
    Diagnostic("ERR in builtnewnode");
    return 0;
  }
  // The splice works on sibling links, so a and b must be made neighbours first when they came
  // from different levels.
  if (link) {
    EditWord(s, a).right_sibling = b;
    EditWord(s, b).left_sibling = a;
  }
  s.node_count = n;
  WordRecord& node = SpliceTwoChildNode<WordRecord>(s, n, a, b, p, true);
  if (p != 0) {
    // When a or b moved down into p, the grandparent may still name it as an end child. With a = 3
    // as left child of 12 and p = 9, the left child of 12 becomes 9.
    if (int g = Word(s, p).parent; g != 0) {
      WordRecord& grand = EditWord(s, g);
      if (grand.left_child == a) grand.left_child = p;
      if (grand.right_child == b) grand.right_child = p;
    }
  } else {
    // Without a parent the new node stands in the top chain: with nothing to its left it is the
    // first phrase, and with nothing to its right it is the root.
    if (node.left_sibling == 0) s.first_phrase = n;
    if (node.right_sibling == 0) s.root = n;
  }
  ResetSentinelLinks(s);
  return n;
}

int NewTransferNode(JcSentence& s) {
  // Transfer nodes are numbered from the clause's own last_node, not from node_count, so the two
  // trees grow independently.
  int n = s.clause.last_node + 1;
  if (n < 1 || n >= kMaxNodes) {
    Diagnostic("ERR in builtnewnodeCHN");
    return 0;
  }
  s.clause.last_node = n;
  InitTransferRecord(s, n);
  return n;
}

int NewChineseNode(JcSentence& s, int a, int b) {
  // Checked before NewTransferNode is called, so that a bad argument does not use up a node
  // number.
  if (a < 1 || b < 1) {
    Diagnostic("ERR in builtnewnodeCHN");
    return 0;
  }
  int n = NewTransferNode(s);
  if (n == 0) return 0;
  // The parent is taken from a alone and no JoinParent check is made: a and b must already be
  // siblings in the right order.
  int p = Node(s, a).parent;
  TransferRecord& node = SpliceTwoChildNode<TransferRecord>(s, n, a, b, p, false);
  if (p == 0) {
    if (node.prev == 0) s.clause.first_output = n;
    if (node.next == 0) s.clause.root = n;
  }
  // The new node takes its relation label and class letter from b, which the splice made its head.
  SetText(node.relation_label, Text(Node(s, b).relation_label));
  node.class_letter = Node(s, b).class_letter;
  ResetChineseSentinelLinks(s);
  return n;
}

}  // namespace karavel::transfer

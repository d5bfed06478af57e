// The phrase tree: joins of neighbouring phrases and the head daughters of the nodes.
#include "karavel/transfer/phrase_tree.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {
namespace {

// Walks over the phrase row visit each node at most this many times in all.
constexpr int kTreeWalkLimit = 16 * kMaxNodes;

// Gives the form in which template_text names a node: 12 becomes "{12}".
std::string Braced(int node) { return "{" + std::to_string(node) + "}"; }

// The root moves to the new node when it is one of the joined pair or, by IsFollowingSibling,
// stands between them.
void UpdateRootPhrase(JcSentence& s, int left, int right, int node) {
  int root = s.root_phrase;
  if (root == left || root == right ||
      (IsFollowingSibling(s, left, root) && IsFollowingSibling(s, root, right))) {
    s.root_phrase = node;
  }
}

// Moves the relation of `dependent` from `old_head` to `new_head` under `code`, with its slot.
void Reattach(JcSentence& s, int dependent, int old_head, int new_head, std::string_view old_code,
              std::string_view new_code) {
  // Carries the handled value of the removed item over to the new one, so that the move does not
  // reset it.
  int handled = 0;
  RemoveRelation(s, old_head, dependent, old_code, &handled);
  EditWord(s, dependent).head_phrase = new_head;
  SetRelationSlot(s, dependent, new_code, new_head);
  AddRelation(s, new_head, dependent, new_code, handled);
}

// The new node takes the place of the head of the join: its relation, features and dependents.
void TakeOverHead(JcSentence& s, int head, int node) {
  TransferPhraseInfo(s, head, node);
  MoveRelationsToNode(s, head, node);
}

// Climbs to the parent at the end of a row, so a node comes after its daughters; 0 ends the walk.
int NextInWalk(const JcSentence& s, int a) {
  int right = Word(s, a).right_sibling;
  return right != 0 ? right : Word(s, a).parent;
}

int TopOfHeadPhrases(const JcSentence& s, int g) {
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int up = Word(s, g).head_phrase;
    if (up == 0) return g;
    g = up;
  }
  return g;
}

bool IsCommaWord(const JcSentence& s, int w) { return SurfaceIs(s, w, Sj<"、">()); }

}  // namespace

bool HasSCode(const JcSentence& s, int node) {
  std::string_view list = Text(Word(s, node).s_features);
  for (std::string_view code : {"S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11", "S12", "S16", "S17"}) {
    if (CodeInList(list, code)) return true;
  }
  return false;
}

bool HasACode(const JcSentence& s, int node) {
  std::string_view list = Text(Word(s, node).ab_features);
  for (std::string_view code : {"A12", "A13", "A14", "A15", "A16", "A17", "A18"}) {
    if (CodeInList(list, code)) return true;
  }
  return false;
}

bool IsPrefix(const JcSentence& s, int node) { return Text(Word(s, node).pos_group) == "13"; }

// The governor's template names its dependents by number, so a join must rename the one replaced:
// with old_node 4 and new_node 12, the first "{4}" becomes "{12}". The braces keep 4 from matching
// inside "{14}".
void FindTemplateSlot(JcSentence& s, int new_node, int old_node, int governor) {
  if (!HasTemplate(s, governor)) return;
  std::string tmpl(Text(Node(s, governor).template_text));
  std::string old_ref = Braced(old_node);
  std::size_t at = tmpl.find(old_ref);
  if (at == std::string::npos) return;
  tmpl.replace(at, old_ref.size(), Braced(new_node));
  SetText(EditNode(s, governor).template_text, tmpl);
}

// Puts `to` in the place of `from` under the same governor. Relation list, slot and template must
// change together; a phrase without a governor (g is 0) has none of these links and passes on only
// its texts and mark.
void TransferPhraseInfo(JcSentence& s, int from, int to) {
  int g = Word(s, from).head_phrase;
  std::string code(Text(Word(s, from).relation));
  if (g != 0) {
    int handled = 0;
    RemoveRelation(s, g, from, code, &handled);
    AddRelation(s, g, to, code, handled);
    ClearRelationSlots(s, from);
    SetRelationSlot(s, to, code, g);
    FindTemplateSlot(s, to, from, g);
  }
  WordRecord& x = EditWord(s, to);
  WordRecord& f = EditWord(s, from);
  x.head_phrase = g;
  f.head_phrase = 0;
  SetText(x.case_value, Text(f.case_value));
  SetText(x.particle, Text(f.particle));
  SetText(x.ab_features, Text(f.ab_features));
  SetText(x.s_features, Text(f.s_features));
  SetText(x.relation, Text(f.relation));
  x.phrase_flag = 1;
  // Blanked only after the copies above. The old head is now without relation or features, so
  // later tests on them match the new node instead.
  f.case_value[0] = f.particle[0] = f.ab_features[0] = f.s_features[0] = f.relation[0] = '\0';
  TransferRecord& xr = EditNode(s, to);
  TransferRecord& fr = EditNode(s, from);
  char first[2] = {fr.mark[0], '\0'};
  SetText(xr.mark, first);
  fr.mark[0] = '*';
}

// Only left siblings of `node` are visited, so a phrase elsewhere keeps its relation to old_head.
void MoveRelationsToNode(JcSentence& s, int old_head, int node) {
  int i = Word(s, node).left_sibling;
  for (int steps = 0; i != 0 && steps < kWalkLimit; ++steps) {
    if (Word(s, i).head_phrase == old_head) {
      std::string code(Text(Word(s, i).relation));
      Reattach(s, i, old_head, node, code, code);
    }
    i = Word(s, i).left_sibling;
  }
}

// Looks at the head side only: a node that is merely a dependent still counts as not in relations.
// The last item of the list is a sentinel, hence the test on next.
bool NotInRelations(const JcSentence& s, int node) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == node) return false;
  }
  return true;
}

// Searches the node's own row from its left end, so the leftmost dependent wins; returns the node
// itself when it has none there.
int FirstDependentOf(const JcSentence& s, int node) {
  int parent = Word(s, node).parent;
  int i = parent != 0 ? Word(s, parent).left_child : s.first_phrase;
  for (int steps = 0; i != 0 && steps < kWalkLimit; ++steps) {
    if (Word(s, i).head_phrase == node) return i;
    i = Word(s, i).right_sibling;
  }
  return node;
}

// Descends from leftmost dependent to leftmost dependent until a phrase heads nothing: if 5 has 3
// as its first dependent and 3 has 1, the result for 5 is 1. This gives the left edge of all that
// hangs on the node.
int NearestRelated(const JcSentence& s, int node) {
  for (int steps = 0; steps < kWalkLimit && !NotInRelations(s, node); ++steps) {
    int next = FirstDependentOf(s, node);
    if (next == node) break;
    node = next;
  }
  return node;
}

// Puts a phrase ending in a predicate under one node with the nominal phrase g that it depends on.
// The join runs from the left edge of the predicate's dependents up to g, and two corrections of
// the relations come before it.
void AttachByRelations(JcSentence& s) {
  int commas = 0;
  int a = s.first_phrase;
  for (int steps = 0; a != 0 && steps < kTreeWalkLimit; ++steps) {
    int g = Word(s, a).head_phrase;
    bool comma_pair = IsCommaWord(s, HeadWordOf(s, a)) && IsCommaWord(s, HeadWordOf(s, g));
    if (comma_pair) ++commas;

    bool noun_start = false;
    // Leading symbols and then one prefix of g are passed over, so that the word tested is the
    // first one with content.
    if (g != 0) {
      int w = Word(s, g).left_child;
      for (int k = 0; w != 0 && IsSymbolWord(s, w) && k < kWalkLimit; ++k) w = Word(s, w).right_sibling;
      if (IsPrefix(s, w)) w = Word(s, w).right_sibling;
      std::string_view group = Text(Word(s, w).pos_group);
      noun_start = w > 0 && (group.substr(0, 1) == "6" || group.substr(0, 2) == "15");
    }
    if (!IsPredicateEnd(s, a) || (!IsNominalPhrase(s, g) && !noun_start)) {
      a = NextInWalk(s, a);
      continue;
    }

    const WordRecord& wa = Word(s, a);
    int right = wa.right_sibling;
    const WordRecord& wr = Word(s, right);
    std::string_view right_features = Text(wr.s_features);
    // The right neighbour depends on the same g, so `a` is hung on that neighbour instead. On the
    // second look its head equals `right`, so this branch cannot repeat.
    if (Text(wa.relation) == "D14" && right != g && right_features.find("S2|") != std::string_view::npos &&
        right_features.find("S14|") != std::string_view::npos && Text(wr.relation) == "D3" &&
        wr.head_phrase == g) {
      ClearRelationSlots(s, a);
      Reattach(s, a, g, right, "D14", "D14");
      continue;  // examine a again
    }

    // An opening phrase closed by a comma belongs to the whole sentence: with heads a, 5, 9 and
    // nothing above 9, it moves from 5 to 9 as D1. One comma pair met anywhere earlier in the walk
    // rules this out.
    if (FirstWordOf(s, a) == 1 && IsCommaWord(s, HeadWordOf(s, a)) && !IsCommaWord(s, HeadWordOf(s, g)) &&
        Word(s, g).head_phrase != 0 && !comma_pair && commas < 1) {
      std::string code(Text(wa.relation));
      int top = TopOfHeadPhrases(s, g);
      ClearRelationSlots(s, a);
      int handled = 0;
      RemoveRelation(s, g, a, code, &handled);
      WordRecord& edit = EditWord(s, a);
      edit.head_phrase = top;
      SetText(edit.relation, "D1");
      SetRelationSlot(s, a, "D1", top);
      AddRelation(s, top, a, "D1", handled);
      a = Word(s, a).right_sibling;
      continue;
    }

    int m = NearestRelated(s, a);
    if (m == g) {
      a = NextInWalk(s, a);
      continue;
    }
    int x = NewPhraseNode(s, m, g);
    if (x == 0) return;
    TakeOverHead(s, g, x);
    UpdateRootPhrase(s, m, g, x);
    // Phrases left between m and g now share the new node's row, and those coordinated with と are
    // joined there.
    if (Word(s, m).right_sibling != g) BuildPhraseTree(s, m, 0);
    a = NextInWalk(s, a);
  }
}

// Joins a phrase with its right neighbour when it depends on it as D21 with TO5. A start of 0
// means the whole row; a positive start with mode 1 stops after the first join and also makes a
// Chinese node. Returns the last phrase node made, or 0.
int BuildPhraseTree(JcSentence& s, int start, int mode) {
  int n = start != 0 ? start : s.first_phrase;
  int made = 0;
  for (int steps = 0; n != 0 && steps < kTreeWalkLimit; ++steps) {
    const WordRecord& wn = Word(s, n);
    int r = wn.right_sibling;
    if (!(wn.head_phrase == r && Text(wn.relation) == "D21" && Text(wn.case_value) == "TO5")) {
      n = r;
      continue;
    }
    int w = HeadWordOf(s, n);
    // A closing mark may follow the と, as in と、, so the test steps back one word.
    if (IsSymbolWord(s, w)) --w;
    if (!SurfaceIs(s, w, Sj<"と">())) {
      // Without と this is no coordination; the blanked texts keep the phrase from matching here on
      // a later call.
      WordRecord& edit = EditWord(s, n);
      edit.relation[0] = edit.case_value[0] = '\0';
      n = r;
      continue;
    }
    const WordRecord& wr = Word(s, r);
    // For a pair written AとBと the second と adds nothing: the last one in the right phrase is
    // switched off, and the search stops there.
    if (CodeInList(Text(wr.ab_features), "A12") && Text(wr.particle) == "J6" && Text(wr.relation) != "D21") {
      int first = FirstWordOf(s, r);
      for (int k = HeadWordOf(s, r); k >= first && k > 0; --k) {
        if (SurfaceIs(s, k, Sj<"と">())) {
          EditNode(s, k).active = 0;
          break;
        }
      }
    }
    int x = NewPhraseNode(s, n, r);
    if (x == 0) return made;
    made = x;
    TakeOverHead(s, r, x);
    // TakeOverHead moved only the dependents of r; those of n must follow too.
    MoveRelationsToNode(s, n, x);
    UpdateRootPhrase(s, n, r, x);
    if (start > 0 && mode == 1) {
      int y = NewChineseNode(s, n, r);
      if (y != 0) {
        // Must come after UpdateRootPhrase, which may just have moved the root to x.
        s.clause.linear_root = s.root_phrase;
        int guard = 0;
        for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && guard < kListLimit;
             it = it->next, ++guard) {
          if (it->head == n || it->head == r) {
            it->head = y;
          } else if (it->dependent == n || it->dependent == r) {
            it->dependent = y;
          }
        }
      }
      return made;
    }
    // The new node has inherited the relation of r, so it is tested next against its own right
    // neighbour: AとBとC joins A with B, then that node with C.
    n = x;
  }
  return made;
}

void MergeS3Phrases(JcSentence& s) {
  // The joins change the list, so the walk goes over a copy of its pairs.
  std::vector<std::pair<int, int>> pairs;
  int guard = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && guard < kListLimit;
       it = it->next, ++guard) {
    pairs.emplace_back(it->head, it->dependent);
  }
  for (auto [h, d] : pairs) {
    // The copied pairs can be out of date: a phrase that was the head of an earlier join has had
    // its features blanked and drops out here.
    if (!CodeInList(Text(Word(s, d).s_features), "S3") || !CodeInList(Text(Word(s, h).s_features), "S3")) continue;
    if (!IsTimeNoun(s, HeadWordOf(s, d)) || Word(s, d).right_sibling != h || !NotInRelations(s, d)) continue;
    int x = NewPhraseNode(s, d, h);
    if (x == 0) return;
    TakeOverHead(s, h, x);
    MoveRelationsToNode(s, d, x);
    UpdateRootPhrase(s, d, h, x);
  }
}

// With an S code the head daughter is sought from the right end, past particles and symbols: verb,
// particle, 。 gives the verb. Otherwise it is sought from the left, past prefixes and, with an A
// code, particles and symbols too. The edge daughter is kept when nothing else remains.
void LinkHeadChains(JcSentence& s) {
  int last = std::min(s.node_count, kMaxNodes - 1);
  auto is_particle_or_symbol = [&](int w) { return IsParticle(s, w) || IsSymbolWord(s, w); };
  for (int i = 0; i <= last; ++i) {
    if (IsLeaf(s, i)) continue;
    const WordRecord& node = Word(s, i);
    int w = 0;
    if (HasSCode(s, i)) {
      w = node.right_child;
      for (int k = 0; is_particle_or_symbol(w) && Word(s, w).left_sibling != 0 && k < kWalkLimit; ++k) {
        w = Word(s, w).left_sibling;
      }
    } else {
      w = node.left_child;
      for (int k = 0; IsPrefix(s, w) && Word(s, w).right_sibling != 0 && k < kWalkLimit; ++k) {
        w = Word(s, w).right_sibling;
      }
      if (HasACode(s, i)) {
        for (int k = 0; is_particle_or_symbol(w) && Word(s, w).right_sibling != 0 && k < kWalkLimit; ++k) {
          w = Word(s, w).right_sibling;
        }
      }
    }
    // Written directly because the loop includes node 0, which EditWord would divert to the
    // scratch record.
    s.words[i].head_daughter = w;
  }
}

}  // namespace karavel::transfer

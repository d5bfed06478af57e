#pragma once
// What the expression rules are written in, on top of the transfer's phase kit (phases.h: the
// rule kit, the Japanese keys Sj<"…">(), the scan forms and the effect writers). A rule should
// read like the row of its table:
//
//   ScanKeys(s, KeyField::kSurface, {Sj<"あって">()}, [&](int k) {
//     Anchor a(s, k);
//     if (!a.ActiveSurface(1, Sj<"の">())) return k + 1;
//     int r = a.Root(-1);
//     SetSlot(s, r, 13, zh::kAtteSlot, k);
//     ...
//     return k + 1;
//   });
//
// zh:: names the rules' own texts (data/rules/chinese.tsv); the transfer's are transfer::zh::.
// Texts are written only through the phase kit's writers, which leave a field as it was when a
// text does not fit (never half a phrase).
#include <initializer_list>
#include <string_view>

#include "karavel/rules/chinese_texts.h"
#include "karavel/rules/expressions.h"
#include "karavel/transfer/phases.h"

namespace karavel::rules {

// The rules are written in the transfer's kit.
using namespace karavel::transfer;  // NOLINT(google-build-using-namespace)

// ---- Words at an offset from an anchor ----

// The tests a rule makes at offsets from its anchor word (the key found, or the position of a
// walk). "Active" tests fail on a consumed word; "plain" tests see every word. Every test at an
// index outside the work area is false, so a rule tests k-1 for a key at word 1 without a check.
class Anchor {
 public:
  Anchor(JcSentence& s, int anchor) : s_(s), a_(anchor) {}

  int at(int n) const { return a_ + n; }

  bool ActiveSurface(int n, std::string_view text) const { return ActiveSurfaceIs(s_, a_ + n, text); }
  bool ActiveBaseForm(int n, std::string_view text) const { return ActiveBaseFormIs(s_, a_ + n, text); }
  bool PlainSurface(int n, std::string_view text) const { return SurfaceIs(s_, a_ + n, text); }
  bool PlainBaseForm(int n, std::string_view text) const { return BaseFormIs(s_, a_ + n, text); }
  // The same, true when the word's text is any one of `texts`.
  bool ActiveSurfaceIn(int n, std::initializer_list<std::string_view> texts) const;
  bool ActiveBaseFormIn(int n, std::initializer_list<std::string_view> texts) const;
  bool PlainSurfaceIn(int n, std::initializer_list<std::string_view> texts) const;
  bool PlainBaseFormIn(int n, std::initializer_list<std::string_view> texts) const;

  // Codes compared as whole texts: part-of-speech group and subgroup, conjugation form.
  bool PosGroupIs(int n, std::string_view code) const;
  bool PosSubgroupIs(int n, std::string_view code) const;
  bool ConjFormIs(int n, std::string_view code) const;

  // A kit predicate at an offset: a.Is(IsNominalPhrase, -2).
  bool Is(bool (*predicate)(const JcSentence&, int), int n) const { return predicate(s_, a_ + n); }

  // The nodes a rule names by their role.
  int Head(int n) const { return HeadOf(s_, a_ + n); }
  int PhraseHead(int n) const { return PhraseHeadOf(s_, a_ + n); }
  int Root(int n) const { return RootOf(s_, a_ + n); }

  // Consumes the word at offset n, or every word from offset `from` to `to`.
  void Off(int n) const { SwitchOff(s_, a_ + n); }
  void Off(int from, int to) const;

 private:
  JcSentence& s_;
  int a_;
};

// ---- First-match chains ----

// Tries the cases in order; the first that returns true ends the chain. A case returns true as
// soon as its leading conditions hold, even when the effects it guards further do not happen.
// Two chains at one position are two calls.
template <typename... Cases>
bool FirstMatch(Cases&&... cases) {
  return (... || cases());
}

// ---- Scans ----
// ScanKeys (find-next form) and ScanPositions (position form) are the phase kit's. A key rule
// returns where its scan resumes (k + 1, or after the last word it consumed) or kEndRule to end
// the rule for this sentence; a resume point that does not move the scan forward ends it too.

// The find-next form with a search of the rule's own (`find(start)` gives the key word found from
// start, 0 when none; keys searched in mixed fields, say), `rule(start, k)` for each key word k.
template <typename Find, typename Rule>
void ScanFoundWithStart(JcSentence& s, Find find, Rule rule) {
  int start = 1;
  for (int steps = 0; start >= 1 && start <= s.last_word && steps < kWalkLimit; ++steps) {
    int k = find(start);
    if (k == 0) return;
    int next = rule(start, k);
    if (next <= start) return;
    start = next;
  }
}

// The same with `rule(k)`, for the rules that do not look back.
template <typename Find, typename Rule>
void ScanFoundBy(JcSentence& s, Find find, Rule rule) {
  ScanFoundWithStart(s, find, [&](int, int k) { return rule(k); });
}

// The find-next form for the rules whose conditions also look back to where the scan started:
// `rule(start, k)` for each key word k found from start.
template <typename Rule>
void ScanKeysWithStart(JcSentence& s, KeyField field, std::initializer_list<std::string_view> forms,
                       Rule rule) {
  ScanFoundWithStart(s, [&](int start) { return FindNextActiveKey(s, start, field, forms); }, rule);
}

// The position form for a rule that may say where its walk resumes: `rule(i)` returns 0 to go on
// with i+1, a later position to resume there, or kStopWalk to end the rule for the sentence.
inline constexpr int kStopWalk = -1;
template <typename Rule>
void WalkPositions(JcSentence& s, Rule rule) {
  int next = 1;
  bool stopped = false;
  ScanPositions(s, [&](int i) {
    if (stopped || i < next) return;
    int r = rule(i);
    if (r == kStopWalk) stopped = true;
    if (r > i) next = r;
  });
}

// ---- Writers beyond the phase kit's ----

// Slot k of node n through the pending override, written behind what the slot already holds (a
// rule's first piece after a piece of its own). Nothing is written when it does not fit.
bool AppendSlotWithPendingOverride(JcSentence& s, int n, int k, std::string_view text);

// A text in pieces through the pending override: the first piece (or the override text instead),
// the further pieces appended behind it. All or nothing: when the whole does not fit, the field and
// the counter stay as they were.
bool SetSlotPiecesWithPendingOverride(JcSentence& s, int n, int k, std::initializer_list<std::string_view> pieces,
                                      int link);
bool SetMainPiecesWithPendingOverride(JcSentence& s, int w, std::initializer_list<std::string_view> pieces);
// The same where the rule leaves the slot's link as it was.
bool SetSlotTextPiecesWithPendingOverride(JcSentence& s, int n, int k, std::initializer_list<std::string_view> pieces);
// The same behind a lead piece copied as it stands: lead, then the pieces with the first through the
// override. All or nothing.
bool SetSlotLeadAndPiecesWithPendingOverride(JcSentence& s, int n, int k, std::string_view lead,
                                             std::initializer_list<std::string_view> pieces, int link);

// ---- Shared effects ----

// 都 before the verb of the phrase that word w's clause leaves open (不管下雨还是下雪都去, 不论年龄如何
// 都能参加): slot 7 of that phrase, where a negation written later stands after it (都不介意). Not
// when the words between already say 都 (谁都能), or the phrase holds no verb.
void SayAllBeforeVerbAfter(JcSentence& s, int w);

// 遠慮, 控える or やめる after お / ご at offset n (ご遠慮, お控え, おやめ): before ください, a notice that forbids
// politely.
bool IsPoliteRefraining(const Anchor& a, int n);

// Asking at k for one more of a thing (タオルをもう一枚ください, タオルをもう一枚いただけますか): the main
// text `more` at k, which holds the 再 (请再给我一条毛巾, 能再给我一条毛巾吗), and the もう consumed.
// False, and nothing done, when no もう stands before the quantity.
bool AskForOneMore(JcSentence& s, int k, std::string_view more);

// ---- Relation edits ----
// The rule kit's edits, except that an edit whose head or dependent is node 0 (a role that found
// no node) does nothing: no relation with the sentinel is ever added, removed or set.

void AddRelationBetween(JcSentence& s, int head, int dependent, std::string_view label, int handled);
// As RemoveRelation; with node 0, false and `handled` 0.
bool RemoveRelationBetween(JcSentence& s, int head, int dependent, std::string_view label, int* handled);
// Node's relation slots: only that of `code` ("D1"-"D27") set to head.
void SetRelationSlotOf(JcSentence& s, int node, std::string_view code, int head);
void ClearRelationSlotsOf(JcSentence& s, int node);

}  // namespace karavel::rules

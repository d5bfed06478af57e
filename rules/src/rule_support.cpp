// The rules' tests at an offset, their writers beyond the phase kit's and their relation edits.
#include "karavel/rules/rule_support.h"

#include <cstring>

#include "karavel/transfer/sentence.h"

namespace karavel::rules {
namespace {

// Tries the texts in the order given and stops at the first that passes; an empty list passes
// nothing.
bool AnyOf(std::initializer_list<std::string_view> texts, auto test) {
  for (std::string_view text : texts) {
    if (test(text)) return true;
  }
  return false;
}

}  // namespace

bool Anchor::ActiveSurfaceIn(int n, std::initializer_list<std::string_view> texts) const {
  return AnyOf(texts, [&](std::string_view t) { return ActiveSurface(n, t); });
}
bool Anchor::ActiveBaseFormIn(int n, std::initializer_list<std::string_view> texts) const {
  return AnyOf(texts, [&](std::string_view t) { return ActiveBaseForm(n, t); });
}
bool Anchor::PlainSurfaceIn(int n, std::initializer_list<std::string_view> texts) const {
  return AnyOf(texts, [&](std::string_view t) { return PlainSurface(n, t); });
}
bool Anchor::PlainBaseFormIn(int n, std::initializer_list<std::string_view> texts) const {
  return AnyOf(texts, [&](std::string_view t) { return PlainBaseForm(n, t); });
}

// These tests compare the whole code, so "1" does not match "14", and unlike the Active tests they
// do not ask whether the word is still switched on.
bool Anchor::PosGroupIs(int n, std::string_view code) const { return Text(Word(s_, a_ + n).pos_group) == code; }
bool Anchor::PosSubgroupIs(int n, std::string_view code) const {
  return Text(Word(s_, a_ + n).pos_subgroup) == code;
}
bool Anchor::ConjFormIs(int n, std::string_view code) const { return Text(Word(s_, a_ + n).conj_form) == code; }

// Both ends are included: Off(1, 3) switches off words 1, 2 and 3. When `from` is greater than
// `to`, nothing happens.
void Anchor::Off(int from, int to) const {
  for (int n = from; n <= to; ++n) Off(n);
}

bool AppendSlotWithPendingOverride(JcSentence& s, int n, int k, std::string_view text) {
  SlotField slot = Slot(EditNode(s, n), k);
  std::size_t held = ::strnlen(slot.data, slot.size);
  // There must be room for at least one byte and the terminator: with 16 bytes, 14 held may go on
  // and 15 held is refused. The new text then starts on the old terminator.
  if (held + 1 >= slot.size) return false;
  return CopyWithPendingOverride(s, slot.data + held, slot.size - held, text);
}

namespace {

// The bytes the pieces take, the first one as the pending override would write it.
std::size_t PiecesSize(const JcSentence& s, std::initializer_list<std::string_view> pieces) {
  // Reads the first piece unchecked, so callers must rule out an empty list first. While an
  // override is pending, its length counts in place of the first piece's.
  std::size_t whole = s.pending_override != 0 ? transfer::zh::kOverride.size() : pieces.begin()->size();
  for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece) whole += piece->size();
  return whole;
}

bool CopyPiecesWithPendingOverride(JcSentence& s, char* field, std::size_t size,
                                   std::initializer_list<std::string_view> pieces) {
  if (pieces.size() == 0) return false;
  // Measured before anything is written, so pieces that do not fit leave the field as it was. The
  // extra byte is the terminator: pieces of 6 and 3 bytes need a field of 10.
  if (PiecesSize(s, pieces) + 1 > size) return false;
  if (!CopyWithPendingOverride(s, field, size, *pieces.begin())) return false;
  // The results of these appends need no test, since the size check above has already counted
  // every piece.
  for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece) AppendField(field, size, *piece);
  return true;
}

}  // namespace

bool SetSlotPiecesWithPendingOverride(JcSentence& s, int n, int k, std::initializer_list<std::string_view> pieces,
                                      int link) {
  // The link is written only after the text went in, so a refused text keeps the slot's old link.
  if (!SetSlotTextPiecesWithPendingOverride(s, n, k, pieces)) return false;
  SetSlotLink(s, n, k, link);
  return true;
}

bool SetSlotTextPiecesWithPendingOverride(JcSentence& s, int n, int k,
                                          std::initializer_list<std::string_view> pieces) {
  SlotField slot = Slot(EditNode(s, n), k);
  return CopyPiecesWithPendingOverride(s, slot.data, slot.size, pieces);
}

bool SetSlotLeadAndPiecesWithPendingOverride(JcSentence& s, int n, int k, std::string_view lead,
                                             std::initializer_list<std::string_view> pieces, int link) {
  SlotField slot = Slot(EditNode(s, n), k);
  // Lead and pieces are measured together before the lead is copied; otherwise pieces that did not
  // fit would leave the lead alone in the slot. The empty list is tested first because PiecesSize
  // reads the first piece.
  if (pieces.size() == 0 || lead.size() + PiecesSize(s, pieces) + 1 > slot.size) return false;
  CopyField(slot.data, slot.size, lead);
  // The first piece starts on the lead's terminator, so a pending override takes the place of that
  // piece and the lead stays in front.
  if (!CopyPiecesWithPendingOverride(s, slot.data + lead.size(), slot.size - lead.size(), pieces)) return false;
  SetSlotLink(s, n, k, link);
  return true;
}

bool SetMainPiecesWithPendingOverride(JcSentence& s, int w, std::initializer_list<std::string_view> pieces) {
  TransferRecord& r = EditNode(s, w);
  return CopyPiecesWithPendingOverride(s, r.main_text, sizeof r.main_text, pieces);
}

void AddRelationBetween(JcSentence& s, int head, int dependent, std::string_view label, int handled) {
  // Index 0 means no node, so a failed tree lookup can be passed in and adds nothing.
  if (head == 0 || dependent == 0) return;
  AddRelation(s, head, dependent, label, handled);
}

bool IsPoliteRefraining(const Anchor& a, int n) {
  // `n` is the offset of the refraining word itself; the honorific prefix must stand right before
  // it, and both must be active.
  return a.ActiveSurfaceIn(n - 1, {Sj<"お">(), Sj<"ご">(), Sj<"御">()}) &&
         a.ActiveBaseFormIn(n, {Sj<"遠慮">(), Sj<"控える">(), Sj<"やめる">()});
}

namespace {

// The adverb before the quantity of a thing asked for at k (タオルをもう一枚: もう), or 0.
int AdverbBeforeQuantity(const JcSentence& s, int k) {
  // Walks back from k over the counter, then the numerals. With もう at 3, 一 at 4, 枚 at 5 and k at
  // 6, j goes 5, 4, 3 and the result is 3.
  int j = k - 1;
  if (IsCounterSuffix(s, j) && IsNumeral(s, j - 1)) --j;
  // Without a number before k there is no quantity, whatever adverb stands there.
  if (!IsNumeral(s, j)) return 0;
  for (int steps = 0; j > 1 && IsNumeral(s, j) && steps < kWalkLimit; ++steps) --j;
  return IsAdverb(s, j) ? j : 0;
}

}  // namespace

bool AskForOneMore(JcSentence& s, int k, std::string_view more) {
  int adverb = AdverbBeforeQuantity(s, k);
  // On false nothing has been changed, so the caller can write its ordinary text instead, as
  // CanIHave does.
  if (adverb == 0 || !ActiveSurfaceIs(s, adverb, Sj<"もう">())) return false;
  SetMainText(s, k, more);
  SwitchOff(s, adverb);
  return true;
}

bool RemoveRelationBetween(JcSentence& s, int head, int dependent, std::string_view label, int* handled) {
  if (head == 0 || dependent == 0) {
    // The early return still sets `handled`, so a caller that reads it never sees a stale value;
    // null is accepted from callers that do not need it.
    if (handled != nullptr) *handled = 0;
    return false;
  }
  return RemoveRelation(s, head, dependent, label, handled);
}

void SetRelationSlotOf(JcSentence& s, int node, std::string_view code, int head) {
  if (node == 0 || head == 0) return;
  SetRelationSlot(s, node, code, head);
}

void ClearRelationSlotsOf(JcSentence& s, int node) {
  if (node == 0) return;
  ClearRelationSlots(s, node);
}

void SayAllBeforeVerbAfter(JcSentence& s, int w) {
  int open = GoverningPhraseOf(s, w);
  // A slot 7 already filled is kept, so this never overwrites what another rule put before the
  // verb.
  if (open == 0 || !SlotText(Node(s, open), 7).empty()) return;
  int verb = 0;
  // Takes the first active verb-like word of the phrase, up to and including its head word.
  for (int k = FirstWordOf(s, open); k > 0 && k <= HeadWordOf(s, open) && verb == 0; ++k) {
    if (IsActive(s, k) && IsVerbLike(s, k)) verb = k;
  }
  if (verb == 0) return;
  // 誰でも, 何も: the clause says 都 (谁都) already.
  for (int k = w + 1; k < verb; ++k) {
    // Only words strictly between w and the verb are read: with w at 2 and the verb at 5, words 3
    // and 4.
    if (SurfaceIs(s, k, Sj<"も">()) || SurfaceIs(s, k, Sj<"でも">())) return;
  }
  SetSlotText(s, open, 7, zh::kSuraAll);
}

}  // namespace karavel::rules

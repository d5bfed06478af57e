/*
 * Gives bounded access to the word and transfer records and to the insertion slots with their
 * links. A number out of range leads to a scratch record, an empty text or a null link, so callers
 * need not check first.
 */
#include "karavel/transfer/records.h"

#include <cstdio>

#include "karavel/platform/codepage.h"
#include "karavel/transfer/japanese.h"

namespace karavel::transfer {
namespace {

// Link number (1-based, record order) of each slot 1..17; 0 for the slots without a link.
constexpr int kLinkOfSlot[kInsertionSlots + 1] = {0, 1, 2, 3, 15, 4, 5, 6, 7, 13, 12, 0, 8, 9, 14, 10, 11, 0};

}  // namespace

// Index 0 also yields the scratch record, so a write for "no node" never reaches words[0].
WordRecord& EditWord(JcSentence& s, int i) {
  return i >= 1 && i < kMaxNodes ? s.words[i] : s.scratch_word;
}
TransferRecord& EditNode(JcSentence& s, int i) {
  return i >= 1 && i < kMaxNodes ? s.nodes[i] : s.scratch_node;
}

SlotField Slot(TransferRecord& r, int k) {
  if (k == 1) return {r.slot1, sizeof r.slot1};
  if (k >= 2 && k <= kInsertionSlots) return {r.slots[k - 2], sizeof r.slots[0]};
  static char nowhere[1];
  // Emptied on each call, since an earlier caller may have written to it.
  nowhere[0] = '\0';
  return {nowhere, sizeof nowhere};
}

std::string_view SlotText(const TransferRecord& r, int k) {
  if (k == 1) return Text(r.slot1);
  if (k >= 2 && k <= kInsertionSlots) return Text(r.slots[k - 2]);
  return {};
}

// Links are not in slot order: slot 4 uses links[14], while slots 11 and 17 have none and give
// null.
std::int32_t* SlotLink(TransferRecord& r, int k) {
  if (k < 1 || k > kInsertionSlots || kLinkOfSlot[k] == 0) return nullptr;
  return &r.links[kLinkOfSlot[k] - 1];
}

std::int32_t SlotLinkValue(const TransferRecord& r, int k) {
  if (k < 1 || k > kInsertionSlots || kLinkOfSlot[k] == 0) return 0;
  return r.links[kLinkOfSlot[k] - 1];
}

void Diagnostic(const char* line) { std::fprintf(stderr, "%s\n", line); }

std::string Utf8ToShiftJis(std::string_view utf8) {
  return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8));
}

}  // namespace karavel::transfer

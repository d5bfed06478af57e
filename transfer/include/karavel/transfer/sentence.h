#pragma once
// Life of the sentence work area: reset, preparation of the Chinese records, relation slots.
#include <string_view>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

// Allocates the two list sentinels and the clause-state block and initialises every record.
// Returns false when an allocation failed; the sentence then has no lists and must not be
// transferred (every list walker also treats a missing list as empty).
bool ResetJcSentence(JcSentence& s);
// Frees the relation list and the agenda, sentinels included, and the clause-state block.
void FreeRelationLists(JcSentence& s);

void ClearRelationSlots(JcSentence& s, int node);
// Leaves only the slot of `code` ("D1".."D27") set to `head`; any other code leaves none set.
void SetRelationSlot(JcSentence& s, int node, std::string_view code, int head);
// Slot number (1..27) of a relation code "D1".."D27", or 0.
int RelationSlotNumber(std::string_view code);

void InitTransferRecord(JcSentence& s, int node);
// Frees the translation chain of one node, or of every node.
void FreeTranslationList(JcSentence& s, int node);
void FreeTranslationLists(JcSentence& s);
void PrepareTransferRecords(JcSentence& s);
// A predicate whose dictionary gives a further sense for subjects or objects of some class takes
// that sense when its topic, subject or object is of the class (出发 for a ship's 出る, 晚点 for a
// plane's 遅れる).
void ChooseSensesByArgument(JcSentence& s);

// 0 when the phrase that `word` depends on begins with a temporal noun (後, 以前, 以後, 中, and 前
// after a verb), giving 前 and 後 their Chinese; 1 otherwise.
int CheckTemporalHead(JcSentence& s, int word);

}  // namespace karavel::transfer

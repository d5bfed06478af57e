#pragma once
// The Chinese relation agenda (head, dependent, label) and the fixed Chinese order in which word
// ordering and generation take the dependents of a head; with the small helpers over the Chinese
// tree and the generation cursor.
#include <cstddef>
#include <string_view>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

// Label out-buffers hold at least this many bytes.
inline constexpr std::size_t kLabelSize = 12;

void AddAgenda(JcSentence& s, int head, int dependent, std::string_view label);
// Places an item among the items of its head by the Japanese order of their dependents. Shared by
// the agenda and the relation list (`list` is the head pointer of either).
void InsertAgendaItem(AgendaItem*& list, const JcSentence& s, AgendaItem* item);

// Next dependent of the head on top of the walk stack, in Chinese order; 0 when none.
int NextDependentInOrder(JcSentence& s, char* label);
int TakeDependentByLabel(JcSentence& s, int head, std::string_view label);
int TakeAnyDependent(JcSentence& s, int head, char* label);
int TakeSubjectDependent(JcSentence& s, int head, char* label);
int TakeAdverbialDependent(JcSentence& s, int head, char* label);
int TakeObjectDependent(JcSentence& s, std::string_view prefix, int head, char* label);
// Moves the item (head, dependent) to just after the item (head, after) when it stands before it;
// false when either is missing or the order already holds.
bool MoveAgendaItemAfter(JcSentence& s, int head, int dependent, int after);
// Moves the item (head, dependent) to the items of new_head, in their Japanese order; false when
// there is no such item.
bool RehangAgendaItem(JcSentence& s, int head, int dependent, int new_head);
void UnmarkAgendaItem(JcSentence& s, int dependent, int head);
int FindHeadOfDependent(const JcSentence& s, int dependent, char* label);
bool IsNotAgendaHead(const JcSentence& s, int n);

bool HasTemplate(const JcSentence& s, int node);
int ReadTemplateIndex(const JcSentence& s, int head, std::int32_t& cursor, char* label);

bool IsVerbClassCode(std::string_view code);
bool HasVerbTranslation(const JcSentence& s, int node);
bool IsFollowingSibling(const JcSentence& s, int a, int b);

bool IsUnlinked(const JcSentence& s, int node);
int ChainEnd(const JcSentence& s, int node);
int ChainStart(const JcSentence& s, int node);
int FindSurfaceInChain(const JcSentence& s, int node, std::string_view text);

// The walk stack of ordering and generation: a cell pushed for an open head, popped when done.
bool PushWalkCell(JcSentence& s, int node, std::string_view label);
void PopWalkCell(JcSentence& s);
bool CursorEmpty(const JcSentence& s);
int CursorNextChild(JcSentence& s);
void FreeCursorList(JcSentence& s);

void ClearFlagBit14(JcSentence& s, int node);

}  // namespace karavel::transfer

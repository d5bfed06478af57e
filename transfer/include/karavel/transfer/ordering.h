#pragma once
// Word ordering: the agenda turned into the order in which the Chinese words are emitted, per
// clause and for the whole sentence, moving the insertion-slot texts of a Japanese head to the
// dependent that now stands where they belong.
#include <string_view>
#include <utility>
#include <vector>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

// The thoughts of the sentence: each verb of thinking (思う, 考える) with the quoted clause (…と) it
// takes as its object, as (thinking verb's phrase, quote's phrase).
std::vector<std::pair<int, int>> ThoughtsOf(const JcSentence& s);
// Before the order: a condition or scene set inside the quote of と思う goes to the thinking verb.
void LiftScenesOutOfAThought(JcSentence& s);
void OrderClauses(JcSentence& s);
void LinearizeTree(JcSentence& s, int root, std::string_view label);
// The whole sentence from its linearisation root, under "GOV".
void LinearizeFromRoot(JcSentence& s);
// After the linear order: the 听说 of hearsay moves to the front of the sentence.
void PutHearsayFirst(JcSentence& s);

void AppendOrderNode(JcSentence& s, int node, std::string_view label);
void BuildOutputOrder(JcSentence& s);
void LinkOutputOrder(JcSentence& s, int a, int b);
int OutputOrderLast(const JcSentence& s);
void SaveClauseState(JcSentence& s);
void RestoreClauseState(JcSentence& s);
bool IsSpecialLabel(std::string_view label);
int AddClassLSuffix(JcSentence& s, int node);

// The order list and walk stack of a sentence: created empty, freed whole.
bool CreateOrderLists(JcSentence& s);
void FreeOrderNodes(JcSentence& s);
void FreeWalkCells(JcSentence& s);

}  // namespace karavel::transfer

#pragma once
// The phrase tree over the phrases of a parse: joins of neighbouring phrases under new two-child
// nodes, with their relations, slots, templates and features moved onto the new nodes, and the
// head daughter of every node.
#include "karavel/transfer/records.h"

namespace karavel::transfer {

void AttachByRelations(JcSentence& s);
// Joins と-coordinations from `start` (0: the first phrase). With mode 1 and a start above 0 it
// also builds the Chinese node and returns after the first join. Returns the last node made, or 0.
int BuildPhraseTree(JcSentence& s, int start, int mode);
void MergeS3Phrases(JcSentence& s);
void LinkHeadChains(JcSentence& s);

void TransferPhraseInfo(JcSentence& s, int from, int to);
void MoveRelationsToNode(JcSentence& s, int old_head, int node);
void FindTemplateSlot(JcSentence& s, int new_node, int old_node, int governor);

int NearestRelated(const JcSentence& s, int node);
int FirstDependentOf(const JcSentence& s, int node);
bool NotInRelations(const JcSentence& s, int node);

bool HasSCode(const JcSentence& s, int node);
bool HasACode(const JcSentence& s, int node);
bool IsPrefix(const JcSentence& s, int node);

}  // namespace karavel::transfer

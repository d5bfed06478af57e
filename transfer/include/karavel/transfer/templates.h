#pragma once
// Template expansion: a head's translation template spread onto the nodes it names and rewritten
// into the plain ordering form (node numbers joined by "+") that ordering and generation read.
//
// A template is text and placeholders "{n}" followed by an optional marker and "+".
#include "karavel/transfer/records.h"

namespace karavel::transfer {

void ExpandTemplate(JcSentence& s, int node);

}  // namespace karavel::transfer

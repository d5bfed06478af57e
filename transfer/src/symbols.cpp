// The symbol and bracket prepass: marks that carry no words taken out of the word stream.
#include "karavel/transfer/phases.h"

namespace karavel::transfer {

void RunSymbolPrepass(JcSentence& s) { MarkConditionals(s); }

}  // namespace karavel::transfer

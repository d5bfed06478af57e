// Handlers that a phase calls in another phase not yet written: each does nothing until its own
// source replaces it (remove the stub here when you write the real one).
#include "karavel/transfer/phases.h"

namespace karavel::transfer {

void TranslateNiCase(JcSentence&, int, int) {}
void TranslateDeCase(JcSentence&, int, int) {}
void TranslateHeCase(JcSentence&, int, int) {}
void TranslateMadeCase(JcSentence&, int, int) {}
void TranslateYoriCase(JcSentence&, int, int) {}
void TranslateKaraCase(JcSentence&, int, int) {}
void TranslateGaCase(JcSentence&, int, int) {}
void TranslateToCase(JcSentence&, int, int, int&) {}
void TranslateNoCase(JcSentence&, int, int) {}

}  // namespace karavel::transfer

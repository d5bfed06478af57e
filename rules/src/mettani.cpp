// めったに…ない (slot 172): the adverb's text says the negation, which is dropped. The に stays
// active, and めったに without a negation still gets its text.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {

void ExprMettani(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.ActiveSurfaceIn(0, {Sj<"めった">(), Sj<"滅多">()}) || !a.ActiveSurface(1, Sj<"に">())) return;
    SetMainText(s, i, zh::kM1);
    int n = FindNextNegation(s, i + 1);
    if (n != 0) DropNegation(s, n);
  });
}

}  // namespace karavel::rules

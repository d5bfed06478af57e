// を前に / を前にする / を後にする (slot 173). を前にして names its を-phrase "WO3", which the case-role
// phase hangs from its head as an adverbial.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// The case name of node n; a write aimed at node 0 (no phrase found) goes to the scratch record.
void NameCase(JcSentence& s, int n, std::string_view name) { SetText(EditWord(s, n).case_value, name); }

bool WoMaeNi(const Anchor& a) {
  return a.ActiveSurface(0, Sj<"を">()) && a.ActiveSurfaceIn(1, {Sj<"前">(), Sj<"まえ">()}) &&
         a.ActiveSurface(2, Sj<"に">());
}

bool WoAtoNiSuru(const Anchor& a) {
  return a.ActiveSurface(0, Sj<"を">()) && a.ActiveSurfaceIn(1, {Sj<"後">(), Sj<"あと">()}) &&
         a.ActiveSurface(2, Sj<"に">()) && a.ActiveBaseForm(3, Sj<"する">());
}

}  // namespace

void ExprMaeAto(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!WoMaeNi(a)) return;
    if (a.ActiveSurface(3, Sj<"する">())) {  // を前にする: the verb says it
      SetMainText(s, i + 3, zh::kMA2);
      SetSideText(s, a.PhraseHead(0), SideText::kA, zh::kMA1);
      a.Off(1, 2);
    } else {  // を前にして: 前 stays, the phrase becomes an adverbial
      NameCase(s, a.PhraseHead(0), "WO3");
      a.Off(0);
      a.Off(2);
    }
  });
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!WoAtoNiSuru(a)) return;
    SetMainText(s, i + 3, zh::kMA3);
    a.Off(1, 2);
  });
}

}  // namespace karavel::rules

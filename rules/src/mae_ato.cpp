// を前に / を前にする / を後にする (slot 173) and N を N にする / という / とする (slot 174). Both
// name the case of a phrase for the case-role phase: a を-phrase named "WO3" hangs from its head as
// an adverbial, a に-phrase named "NI99" as the object.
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

bool MarkIsK(const JcSentence& s, int n) { return Node(s, n).mark[0] == 'K'; }

// The noun at i with its を, and the second noun phrase j beside it; k the particle that closes j.
struct NiSuruParts {
  int i;
  int p;  // the を-phrase
  int j;  // the second noun phrase, p's right sibling
  int k;
};

// The を-phrase and the second noun phrase, when they stand as the rule needs: siblings under one
// head, or the を-phrase hanging from the second. False when they do not.
bool FindNiSuruParts(const JcSentence& s, int i, NiSuruParts* parts) {
  if (!IsNominalPhrase(s, i) || !ActiveSurfaceIs(s, i + 1, Sj<"を">())) return false;
  int p = PhraseHeadOf(s, i);
  int j = Word(s, p).right_sibling;
  if (!IsNominalPhrase(s, j)) return false;
  if (HeadPhraseOf(s, p) != HeadPhraseOf(s, j) && HeadPhraseOf(s, p) != j) return false;
  int k = HeadWordOf(s, j);
  if (IsSymbolWord(s, k)) --k;
  *parts = {i, p, j, k};
  return true;
}

// A form may apply: neither the を-noun's head nor the second noun's is marked K, and a noun
// stands before k.
bool FormMayApply(const JcSentence& s, const NiSuruParts& n) {
  return !MarkIsK(s, HeadOf(s, n.i)) && !MarkIsK(s, HeadOf(s, n.k - 1)) && IsNominalPhrase(s, n.k - 1);
}

// The を becomes 把 on the を-phrase.
void TakeWo(JcSentence& s, const NiSuruParts& n) {
  SetSlot(s, PhraseHeadOf(s, n.i), 6, zh::kNS1, n.i + 1);
  SwitchOff(s, n.i + 1);
}

// N を N にする, or a に that the を-phrase hangs from (then the word after に stays).
void NiForm(JcSentence& s, const NiSuruParts& n) {
  bool wo_hangs_from_ni = HeadPhraseOf(s, n.p) == n.j;
  if (!ActiveBaseFormIs(s, n.k + 1, Sj<"する">()) && !wo_hangs_from_ni) return;
  if (!FormMayApply(s, n)) return;
  TakeWo(s, n);
  SetSlot(s, n.j, 13, zh::kNS2, n.k);
  SwitchOff(s, n.k);
  if (!wo_hangs_from_ni) SwitchOff(s, n.k + 1);
  NameCase(s, n.j, "NI99");
  NameCase(s, n.p, "WO3");
}

// N を N という.
void ToIuForm(JcSentence& s, const NiSuruParts& n) {
  if (!FormMayApply(s, n)) return;
  TakeWo(s, n);
  SetSlot(s, HeadOf(s, n.k - 1), 13, zh::kNS3, n.k);
  SwitchOff(s, n.k + 1);
  SwitchOff(s, n.k);
}

// N を N とする: 把 only when the two particles' phrases hang from one phrase.
void ToSuruForm(JcSentence& s, const NiSuruParts& n) {
  if (HeadPhraseOf(s, PhraseHeadOf(s, n.i + 1)) == HeadPhraseOf(s, PhraseHeadOf(s, n.k))) TakeWo(s, n);
  SetSlot(s, PhraseHeadOf(s, n.k - 1), 13, transfer::zh::kToSuru, n.k);
  SwitchOff(s, n.k + 1);
  SwitchOff(s, n.k);
}

void NiSuruAt(JcSentence& s, int i) {
  NiSuruParts n;
  if (!FindNiSuruParts(s, i, &n)) return;
  Anchor k(s, n.k);
  if (k.ActiveSurface(0, Sj<"に">())) {
    NiForm(s, n);
  } else if (k.ActiveSurface(0, Sj<"と">())) {
    if (k.ActiveBaseFormIn(1, {Sj<"言う">(), Sj<"いう">()})) {
      ToIuForm(s, n);
    } else if (k.ActiveBaseForm(1, Sj<"する">()) && FormMayApply(s, n)) {
      ToSuruForm(s, n);
    }
  }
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

void ExprNiSuru(JcSentence& s) {
  ScanPositions(s, [&](int i) { NiSuruAt(s, i); });
}

}  // namespace karavel::rules

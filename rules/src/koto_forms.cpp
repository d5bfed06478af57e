// The こと-forms and their neighbours (slot 176): V ことは V, ことが多い, られるだけ V, だけあって,
// ないことには, ことにする and お + stem + になる. A walk, first match at each word.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// The base forms of words i and i+n, read through Word (i+n may lie past the arrays) whether the
// words are active or not.
bool SameBaseForm(const JcSentence& s, int i, int n) {
  return Text(Word(s, i).base_form) == Text(Word(s, i + n).base_form);
}

// A noun made from a verb's continuative (帰り, 休み, 呼び): its last kana is of the i-row.
bool EndsLikeContinuative(const JcSentence& s, int w) {
  std::string_view surface = Text(Word(s, w).surface);
  for (std::string_view kana : {Sj<"り">(), Sj<"み">(), Sj<"ち">(), Sj<"き">(), Sj<"ぎ">(), Sj<"し">(), Sj<"び">(),
                                Sj<"い">(), Sj<"に">()}) {
    if (surface.ends_with(kana)) return true;
  }
  return false;
}

// The stem of お + stem + になる: a continuative, or the noun the analysis made of it (お帰り); after ご
// a noun of action (ご利用になる, ご覧になる).
bool IsHonouredStem(const JcSentence& s, const Anchor& a, int n) {
  if (a.ActiveSurfaceIn(n - 1, {Sj<"ご">(), Sj<"御">()}) && a.Is(IsSahenNoun, n)) return true;
  return a.Is(IsVerbRenyou, n) || (a.PosGroupIs(n, "6") && EndsLikeContinuative(s, a.at(n)));
}

}  // namespace

void ExprKotogaOoi(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    int h = a.Head(0);
    FirstMatch(
        [&] {  // 1 V ことは V: は and the repeated verb stay
          if (!a.Is(IsAdnominalForm, 0) || !a.ActiveSurface(1, Sj<"こと">()) || !a.ActiveSurface(2, Sj<"は">()) ||
              !a.Is(IsTerminalForm, 3) || !SameBaseForm(s, i, 3)) {
            return false;
          }
          SetSideText(s, h, SideText::kA, zh::kT1);
          SetClassLetter(s, h, 'z');
          a.Off(1);
          return true;
        },
        [&] {  // 2 ことが多い, ことは多い
          if (!a.Is(IsPlainVerbForm, 0) || !a.ActiveSurface(1, Sj<"こと">()) ||
              !a.ActiveSurfaceIn(2, {Sj<"は">(), Sj<"が">()}) || !a.ActiveBaseForm(3, Sj<"多い">())) {
            return false;
          }
          SetSlotText(s, a.Root(0), 10, zh::kK1);
          a.Off(1, 3);
          SetClassLetter(s, h, 'z');
          return true;
        },
        [&] {  // 3 られるだけ V
          if (!a.Is(IsPotentialHead, 0) || !a.ActiveSurface(1, Sj<"られる">()) || !a.ActiveSurface(2, Sj<"だけ">()) ||
              !SameBaseForm(s, i, 3)) {
            return false;
          }
          SetSlotText(s, a.Root(0), 10, zh::kK2);
          a.Off(1, 3);
          return true;
        },
        [&] {  // 4 だけあって
          if (!a.Is(IsNominalPhrase, 0) && !a.Is(IsAdnominalForm, 0)) return false;
          if (!a.ActiveSurface(1, Sj<"だけ">()) || !a.ActiveSurface(2, Sj<"あって">())) return false;
          SetSlot(s, a.Root(0), 7, zh::kK3, i + 1);
          a.Off(1, 2);
          return true;
        },
        [&] {  // 5 ないことには
          if (!a.Is(IsVerbRenyou, 0) || !a.ActiveSurface(1, Sj<"ない">()) || !a.ActiveSurface(2, Sj<"こと">()) ||
              !a.ActiveSurface(3, Sj<"に">()) || !a.ActiveSurface(4, Sj<"は">())) {
            return false;
          }
          SetSlot(s, a.Root(0), 7, zh::kK4, i + 1);
          a.Off(1, 4);
          SetClassLetter(s, h, 'z');
          return true;
        },
        [&] {  // 6 ことにする
          if (!a.Is(IsPlainVerbForm, 0) || !a.ActiveSurface(1, Sj<"こと">()) || !a.ActiveSurface(2, Sj<"に">()) ||
              !a.ActiveBaseForm(3, Sj<"する">())) {
            return false;
          }
          SetSlot(s, a.Root(0), 13, zh::kK5, i + 1);
          a.Off(1, 3);
          return true;
        },
        [&] {  // 7 お + stem + になる: なる says the stem's verb and keeps its tense (回去了)
          if (!a.ActiveSurfaceIn(0, {Sj<"お">(), Sj<"ご">(), Sj<"御">()}) || !IsHonouredStem(s, a, 1) ||
              !a.ActiveSurface(2, Sj<"に">()) ||
              !a.ActiveBaseForm(3, Sj<"なる">())) {
            return false;
          }
          std::string_view verb = Text(Node(s, a.at(1)).main_text);
          if (verb.empty()) verb = FirstTranslation(s, a.at(1));
          if (verb.empty() || !SetMainText(s, a.at(3), verb)) {
            a.Off(0);
            a.Off(2, 3);
            return true;
          }
          a.Off(0, 2);
          return true;
        });
  });
}

}  // namespace karavel::rules

// The より and を group (slot 167): よりしかたがない, よりも, N らしい N, わけではない, わけにはいかない,
// 割に, the を-expressions (を明らかにする to をもとにする) and the classical ん-forms. A walk, first
// match at each word; a match does not move the walk past the words it consumed.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// The surfaces of words i and i+n, byte for byte, read through Word (i+n may lie past the arrays)
// whether the words are active or not.
bool SameSurface(const JcSentence& s, int i, int n) {
  return Text(Word(s, i).surface) == Text(Word(s, i + n).surface);
}

bool NominalOrAdnominal(const Anchor& a) { return a.Is(IsNominalPhrase, 0) || a.Is(IsAdnominalForm, 0); }

// A noun phrase followed by an active を.
bool NounWo(const Anchor& a) { return a.Is(IsNominalPhrase, 0) && a.ActiveSurface(1, Sj<"を">()); }

bool Wari(const Anchor& a, int n) { return a.ActiveSurfaceIn(n, {Sj<"割">(), Sj<"わり">(), Sj<"割り">()}); }
bool Hajime(const Anchor& a, int n) { return a.ActiveSurfaceIn(n, {Sj<"初め">(), Sj<"始め">(), Sj<"はじめ">()}); }
// はじめ heading a list: a mark, a noun or と follows it. Before an ending (始めました, 始めて) it is the
// verb 始める done to the noun.
bool HajimeHeadingAList(const Anchor& a, int n) {
  return Hajime(a, n) && (a.Is(IsSymbolWord, n + 1) || a.Is(IsNominal, n + 1) || a.ActiveSurface(n + 1, Sj<"と">()));
}
bool Motte(const Anchor& a, int n) { return a.ActiveSurfaceIn(n, {Sj<"以って">(), Sj<"もって">(), Sj<"以て">()}); }
bool Shikataganai(const Anchor& a, int n) {
  return a.ActiveSurfaceIn(n, {Sj<"仕方がない">(), Sj<"しかたがない">()});
}

// An irrealis verb followed by an active ん.
bool IrrealisN(const Anchor& a) { return a.Is(IsIrrealisForm, 0) && a.ActiveSurface(1, Sj<"ん">()); }

// Slot 6 of the root before the particle at i+1, linked to it: the common effect of the を- and
// ん-expressions.
void RootSlot6(JcSentence& s, const Anchor& a, std::string_view text) {
  SetSlot(s, a.Root(0), 6, text, a.at(1));
}

// をはじめ / をはじめとする / をもとにする: slot 6 of the root and a text after it.
void RootSlot6AndTextA(JcSentence& s, const Anchor& a, std::string_view slot, std::string_view after) {
  RootSlot6(s, a, slot);
  SetSideText(s, a.Root(0), SideText::kA, after);
}

void Patterns(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  FirstMatch(
      [&] {  // 1 よりしかたがない
        if (!a.Is(IsPlainVerbForm, 0) || !a.ActiveSurface(1, Sj<"より">())) return false;
        if (!a.ActiveSurface(2, Sj<"仕方がない">()) && !a.ActiveBaseForm(2, Sj<"しかたがない">())) return false;
        int ph = a.PhraseHead(0);
        SetClassLetter(s, ph, 'z');
        SetSlot(s, ph, 2, zh::kY1, i + 1);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 2 よりほかにしかたがない
        if (!a.Is(IsPlainVerbForm, 0) || !a.ActiveSurface(1, Sj<"より">()) ||
            !a.ActiveSurfaceIn(2, {Sj<"ほか">(), Sj<"他">(), Sj<"外">()}) || !a.ActiveSurface(3, Sj<"に">()) ||
            !Shikataganai(a, 4)) {
          return false;
        }
        int ph = a.PhraseHead(0);
        SetClassLetter(s, ph, 'z');
        SetSlot(s, ph, 2, zh::kY1, i + 1);
        a.Off(1, 4);
        return true;
      },
      [&] {  // 3 よりも
        if (!NominalOrAdnominal(a) || !a.ActiveSurface(1, Sj<"より">()) || !a.ActiveSurface(2, Sj<"も">())) {
          return false;
        }
        SetClassLetter(s, a.Root(0), 'z');
        RootSlot6AndTextA(s, a, zh::kY2, zh::kY3);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 4 N らしい N, the same noun on both sides
        if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"らしい">()) || !a.Is(IsNominalPhrase, 2) ||
            !SameSurface(s, i, 2)) {
          return false;
        }
        SetSlot(s, a.Root(0), 4, zh::kY4, i);
        a.Off(1, 2);
        SetClassLetter(s, a.Head(1), 'z');
        return true;
      },
      [&] {  // 5 わけではない, はずではない
        if (!a.Is(IsAdnominalForm, 0) || !a.ActiveSurfaceIn(1, {Sj<"わけ">(), Sj<"はず">()}) ||
            !a.ActiveSurface(2, Sj<"で">()) || !a.ActiveSurface(3, Sj<"は">()) || !a.ActiveBaseForm(4, Sj<"ない">())) {
          return false;
        }
        SetSlot(s, a.PhraseHead(1), 13, zh::kY5, i + 4);
        SetClassLetter(s, a.Head(0), 'z');
        a.Off(1, 4);
        return true;
      },
      [&] {  // 6 わけにはいかない: the override (or T2) first, Y6 only behind it
        if (!a.Is(IsAdnominalForm, 0) || !a.ActiveSurface(1, Sj<"わけ">()) || !a.ActiveSurface(2, Sj<"に">()) ||
            !a.ActiveSurface(3, Sj<"は">()) || !a.ActiveSurface(4, Sj<"いか">()) || !a.ActiveBaseForm(5, Sj<"ない">())) {
          return false;
        }
        int h = a.Head(0);
        if (SetSlotWithPendingOverride(s, h, 7, zh::kT2, i + 1)) AppendSlotText(s, h, 7, zh::kY6);
        a.Off(1, 5);
        return true;
      },
      [&] {  // 7 の割に
        if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"の">()) || !Wari(a, 2) ||
            !a.ActiveSurface(3, Sj<"に">())) {
          return false;
        }
        SetClassLetter(s, a.Root(0), 'z');
        RootSlot6(s, a, zh::kY7);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 8 割に after a predicate
        if (!a.Is(IsPredicateEnd, 0) || !Wari(a, 1) || !a.ActiveSurface(2, Sj<"に">())) return false;
        SetSlot(s, a.Root(0), 7, zh::kG63, i + 1);
        a.Off(1, 2);
        SetClassLetter(s, a.Head(0), 'z');
        return true;
      },
      [&] {  // 9 を明らかにする: を and する stay, する says it
        if (!NounWo(a) || !a.ActiveSurface(2, Sj<"明らかに">()) || !a.ActiveBaseForm(3, Sj<"する">())) return false;
        SetMainText(s, i + 3, zh::kY8);
        a.Off(2);
        return true;
      },
      [&] {  // 10 を当てにする
        if (!NounWo(a) || !a.ActiveSurfaceIn(2, {Sj<"当て">(), Sj<"あて">()}) || !a.ActiveBaseForm(3, Sj<"に">()) ||
            !a.ActiveBaseForm(4, Sj<"する">())) {
          return false;
        }
        SetMainText(s, i + 4, zh::kY9);
        a.Off(2, 3);
        return true;
      },
      [&] {  // 11 を通じて, を通して: nothing is consumed
        if (!NounWo(a) || !a.ActiveSurfaceIn(2, {Sj<"通じて">(), Sj<"通して">()})) return false;
        SetMainText(s, i + 2, zh::kG12);
        return true;
      },
      [&] {  // 12 を問わず
        if (!NounWo(a) || !a.ActiveSurface(2, Sj<"問わ">()) || !a.ActiveSurface(3, Sj<"ず">())) return false;
        SetSlot(s, a.PhraseHead(0), 7, zh::kY10, i + 1);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 13 を除いて: only the verb's text changes
        if (!NounWo(a) || !a.ActiveSurfaceIn(2, {Sj<"除いて">(), Sj<"除き">(), Sj<"除けば">()})) return false;
        SetMainText(s, i + 2, zh::kG48);
        SetClassLetter(s, a.Head(2), 'z');
        return true;
      },
      [&] {  // 14 をはじめとする before a noun or a predicate end
        if (!NounWo(a) || !Hajime(a, 2) || !a.ActiveSurface(3, Sj<"と">()) || !a.ActiveBaseForm(4, Sj<"する">()) ||
            !a.Is(IsNominalOrPredicateEnd, 5)) {
          return false;
        }
        RootSlot6AndTextA(s, a, zh::kY11, zh::kY12);
        a.Off(1, 4);
        return true;
      },
      [&] {  // 15 をはじめ (として)
        if (!NounWo(a) || !HajimeHeadingAList(a, 2)) return false;
        RootSlot6AndTextA(s, a, zh::kY11, zh::kY12);
        a.Off(1, 2);
        if (a.ActiveSurface(3, Sj<"と">()) && a.ActiveSurface(4, Sj<"して">())) a.Off(3, 4);
        return true;
      },
      [&] {  // 16 をめぐって
        if (!NounWo(a) || !a.ActiveSurface(2, Sj<"めぐって">())) return false;
        SetSlot(s, a.Root(0), 13, zh::kY13, i + 1);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 17 をもってすれば
        if (!NounWo(a) || !Motte(a, 2) || !a.ActiveSurface(3, Sj<"すれば">())) return false;
        RootSlot6(s, a, zh::kY14);
        a.Off(1, 3);
        SetClassLetter(s, a.Head(3), 'z');
        return true;
      },
      [&] {  // 18 をもって
        if (!NounWo(a) || !Motte(a, 2)) return false;
        RootSlot6(s, a, zh::kY11);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 19 をもとにする
        if (!NounWo(a) || !a.ActiveSurfaceIn(2, {Sj<"もと">(), Sj<"元">()}) || !a.ActiveSurface(3, Sj<"に">()) ||
            !a.ActiveBaseForm(4, Sj<"する">())) {
          return false;
        }
        RootSlot6AndTextA(s, a, zh::kY11, zh::kY15);
        a.Off(1, 4);
        return true;
      },
      [&] {  // を記念して / を記念し: in honour of, before what is done
        if (!NounWo(a) || !a.ActiveSurface(2, Sj<"記念">()) || !a.ActiveSurfaceIn(3, {Sj<"して">(), Sj<"し">()})) {
          return false;
        }
        RootSlot6(s, a, zh::kKinenShite);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 20 んがため (に (は))
        if (!IrrealisN(a) || !a.ActiveSurface(2, Sj<"が">()) || !a.ActiveSurfaceIn(3, {Sj<"ため">(), Sj<"為">()})) {
          return false;
        }
        RootSlot6(s, a, zh::kY16);
        a.Off(1, 3);
        SetClassLetter(s, a.Head(0), 'z');
        if (a.ActiveSurface(4, Sj<"に">())) {
          a.Off(4);
          if (a.ActiveSurface(5, Sj<"は">())) a.Off(5);
        }
        return true;
      },
      [&] {  // 21 んとする
        if (!IrrealisN(a) || !a.ActiveSurface(2, Sj<"と">()) || !a.ActiveBaseForm(3, Sj<"する">())) return false;
        RootSlot6(s, a, zh::kY17);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 22 んばかりだ
        if (!IrrealisN(a) || !a.ActiveBaseForm(2, Sj<"ばかりだ">())) return false;
        RootSlot6(s, a, zh::kY18);
        a.Off(1, 2);
        return true;
      });
}

}  // namespace

void ExprGroupYori(JcSentence& s) {
  ScanPositions(s, [&](int i) { Patterns(s, Anchor(s, i)); });
}

}  // namespace karavel::rules

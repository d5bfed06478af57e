// The rules of the と block from と思われる to とすぐ (slots 146-152) and としか思えない (slot 92):
// quotation verbs, の通りに, ときたら, と来ている, the ところ forms, どころか and とすぐ.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// T1 behind what a slot holds when the word before the expression is a noun; all or nothing.
void AppendT1AfterNoun(JcSentence& s, const Anchor& a, int node, int slot, int link) {
  if (a.Is(IsNounLike, -1)) AppendSlot(s, node, slot, zh::kT1, link);
}

// と思うと / と思ったら / と思えば.
int ToOmouScan(JcSentence& s, int k) {
  Anchor a(s, k);
  if (!a.ActiveBaseForm(1, Sj<"思う">())) return k + 2;
  if (!a.ActiveSurface(2, Sj<"と">()) && !a.ConjFormIs(1, "10") && !a.ConjFormIs(1, "6")) return k + 2;
  SetSlot(s, a.PhraseHead(0), 2, zh::kToOmouto, k);
  a.Off(0, 1);
  SetClassLetter(s, a.Head(1), 'z');
  if (a.PlainSurface(2, Sj<"と">())) a.Off(2);
  return k + 2;
}

int ToOmowareruScan(JcSentence& s, int k) {
  Anchor a(s, k);
  if (!a.ActiveBaseForm(1, Sj<"思われる">())) return k + 2;
  int r = a.Root(-1);
  SetSlot(s, r, 1, zh::kToOmowareru, k + 1);
  a.Off(0, 1);
  if (a.ActiveBaseForm(2, Sj<"いる">())) a.Off(2);
  AppendT1AfterNoun(s, a, r, 7, k + 1);
  return k + 2;
}

int ToSareruScan(JcSentence& s, int k) {
  Anchor a(s, k);
  if (!a.ActiveSurface(1, Sj<"さ">()) || !a.ActiveBaseForm(2, Sj<"れる">())) return k + 2;
  int p = a.PhraseHead(-1);
  SetSlot(s, p, 13, zh::kToSareru, k + 1);
  a.Off(0, 2);
  if (a.ActiveBaseForm(3, Sj<"いる">())) a.Off(3);
  AppendT1AfterNoun(s, a, p, 13, k + 1);
  return k + 2;
}

bool AfterPlainOrTaVerb(const Anchor& a) { return a.Is(IsPlainVerbForm, -1) || a.Is(IsVerbTaForm, -1); }

// たった今, 今, さっき or ちょうど in the clause before a ところ of a thing just done: 刚刚 says it
// (たった今着いたところです: 刚刚到车站, not 刚刚，刚刚到了). A 今から before a thing about to be done
// is 现在 alone (今から出かけるところです: 现在正要出门).
void FoldJustNow(JcSentence& s, int k, bool just_done) {
  for (int w = k - 1; w >= 1; --w) {
    if (IsSymbolWord(s, w) && !SurfaceIs(s, w, Sj<"、">())) return;
    if (!IsActive(s, w)) continue;
    bool now = SurfaceIs(s, w, Sj<"今">()) || SurfaceIs(s, w, Sj<"いま">());
    if (just_done && (now || SurfaceIs(s, w, Sj<"たった今">()) || SurfaceIs(s, w, Sj<"さっき">()) ||
                      SurfaceIs(s, w, Sj<"ちょうど">()) || SurfaceIs(s, w, Sj<"丁度">()))) {
      SwitchOff(s, w);
      if (SurfaceIs(s, w + 1, Sj<"、">())) SwitchOff(s, w + 1);
    } else if (!just_done && now && IsParticle(s, w + 1) && SurfaceIs(s, w + 1, Sj<"から">())) {
      SwitchOff(s, w + 1);
    } else if (!just_done && SurfaceIs(s, w, Sj<"今から">())) {
      SetMainText(s, w, zh::kFromNow);
    }
  }
}

// The ところ cases at key k; hp is the head of the word before ところ, taken before any case.
void TokoroCases(JcSentence& s, int k, int hp) {
  Anchor a(s, k);
  FirstMatch(
      [&] {  // ところでは
        if (!AfterPlainOrTaVerb(a) || !a.ActiveSurface(1, Sj<"で">()) || !a.ActiveSurface(2, Sj<"は">())) return false;
        SetSlot(s, hp, 6, zh::kTokorodewa, k);
        a.Off(0, 2);
        SetClassLetter(s, hp, 'z');
        return true;
      },
      [&] {  // たところで: the concessive, its companion in the governor's slot 16
        if (!a.Is(IsVerbTaForm, -1) || !a.ActiveSurface(1, Sj<"で">())) return false;
        SetClassLetter(s, hp, 'z');
        SetSlot(s, a.PhraseHead(0), 1, zh::kT3, k + 1);
        int d = EffectiveGovernorOf(s, k);
        if (d != 0) SetSlotText(s, d, 16, zh::kT5);
        a.Off(0, 1);
        return true;
      },
      [&] {  // 曲がったところだ: the place one reaches by the turn (右转就到了), no "just done"; a step
             // told right before the turn is said apart (一直走，右转就到了)
        if (!a.Is(IsVerbTaForm, -1) || !a.ActiveBaseForm(1, Sj<"だ">()) || !IsTurnOnTheWay(s, k - 1)) return false;
        SetSideText(s, hp, SideText::kB, zh::kPlaceReached);
        if (a.Is(IsVerbTeForm, -2)) SetSideText(s, a.Head(-2), SideText::kD, zh::kClauseEndComma);
        a.Off(0, 1);
        SetClassLetter(s, hp, 'z');
        return true;
      },
      [&] {  // たところだ
        if (!a.Is(IsVerbTaForm, -1) || !a.ActiveBaseForm(1, Sj<"だ">())) return false;
        SetSlot(s, hp, 12, zh::kTatokoroda, k);
        FoldJustNow(s, k, true);
        a.Off(0, 1);
        SetClassLetter(s, hp, 'z');
        return true;
      },
      [&] {  // ているところだ, するところだ
        if (!a.Is(IsPlainVerbForm, -1) || !a.ActiveBaseForm(1, Sj<"だ">())) return false;
        bool teiru = a.PosGroupIs(-1, "14") && a.ActiveBaseForm(-1, Sj<"いる">());
        SetSlot(s, hp, 12, teiru ? zh::kTeiruTokoroda : zh::kSuruTokoroda, k);
        if (!teiru) FoldJustNow(s, k, false);
        a.Off(0, 1);
        SetClassLetter(s, hp, 'z');
        return true;
      },
      [&] {  // (attributive) ところだ
        if (!a.Is(IsAdnominalForm, -1) || !a.ActiveBaseForm(1, Sj<"だ">())) return false;
        SetClassLetter(s, hp, 'z');
        a.Off(0, 1);
        return true;
      },
      [&] {  // ところによれば
        if (!AfterPlainOrTaVerb(a) || !a.ActiveSurface(1, Sj<"に">()) || !a.ActiveSurface(2, Sj<"よれば">())) {
          return false;
        }
        SetSlot(s, hp, 6, zh::kTokorodewa, k);
        a.Off(0, 2);
        SetClassLetter(s, hp, 'z');
        SetClassLetter(s, a.Head(2), 'z');
        return true;
      },
      [&] {  // ところによると
        if (!AfterPlainOrTaVerb(a) || !a.ActiveSurface(1, Sj<"に">()) || !a.ActiveSurface(2, Sj<"よる">()) ||
            !a.ActiveSurface(3, Sj<"と">())) {
          return false;
        }
        SetSlot(s, hp, 6, zh::kTokorodewa, k);
        a.Off(0, 3);
        SetClassLetter(s, hp, 'z');
        return true;
      },
      [&] {  // ところの (noun)
        if (!a.Is(IsPlainVerbForm, -1) || !a.ActiveBaseForm(1, Sj<"の">()) || !a.Is(IsNominalPhrase, 2)) return false;
        a.Off(0, 1);
        return true;
      },
      [&] {  // ところまで行く / 来る: ところ keeps its place with a text of its own
        if (!a.Is(IsAdnominalForm, -1) || !a.ActiveBaseForm(1, Sj<"まで">())) return false;
        if (!a.ActiveBaseFormIn(2, {Sj<"行く">(), Sj<"来る">(), Sj<"くる">(), Sj<"いく">()}) &&
            !a.ActiveSurfaceIn(2, {Sj<"行って">(), Sj<"いって">()})) {
          return false;
        }
        if (a.ActiveSurface(3, Sj<"い">()) && a.ActiveBaseForm(4, Sj<"ない">())) {
          SetSlotText(s, hp, 7, zh::kTokoroMadeNegated);
          a.Off(3, 4);
        } else if (a.ActiveBaseForm(3, Sj<"ない">())) {
          SetSlotText(s, hp, 7, zh::kTokoroMadeNegated);
          a.Off(3);
        } else {
          SetSlotText(s, hp, 7, zh::kTokoroMade);
        }
        SetSlotLink(s, hp, 7, k + 1);
        SetMainText(s, k, zh::kTokoroMadeMain);
        a.Off(1, 2);
        return true;
      });
}

}  // namespace

// Three scans of と, one after the other, each stepping two words.
void ExprToOmowareru(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"と">()}, [&](int k) { return ToOmouScan(s, k); });
  ScanKeys(s, KeyField::kSurface, {Sj<"と">()}, [&](int k) { return ToOmowareruScan(s, k); });
  ScanKeys(s, KeyField::kSurface, {Sj<"と">()}, [&](int k) { return ToSareruScan(s, k); });
}

namespace {

// とおり after a verb that says or shows (言ったとおり, 言われたとおり, 書いてあるとおり): what the clause
// says is what one follows.
bool IsClauseOfWhatToFollow(const JcSentence& s, int k) {
  return Text(Word(s, k).pos_group) == "6" && Text(Word(s, k).pos_subgroup) == "8" &&
         (IsVerbTaForm(s, k - 1) || IsAuxPast(s, k - 1) || IsPlainVerbForm(s, k - 1));
}

// 按照 before the clause and 的 after it, with no 了 and no passive of its own: 医者に言われたとおり
// is 按照医生说的, 先生が言ったとおりに 按照老师说的.
void FollowWhatAClauseSays(JcSentence& s, const Anchor& a) {
  SetSlot(s, a.PhraseHead(0), 7, zh::kToori, a.at(0));
  a.Off(0);
  if (a.ActiveSurface(1, Sj<"に">())) a.Off(1);
}

}  // namespace

// 通り is looked for first, とおり only when no 通り is left: a のとおりに before the last の通りに
// has been passed by then.
void ExprToori(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"通り">(), Sj<"とおり">()}, [&](int k) {
    Anchor a(s, k);
    if (IsClauseOfWhatToFollow(s, k)) {
      FollowWhatAClauseSays(s, a);
      return k + 1;
    }
    if (!a.ActiveSurface(-1, Sj<"の">()) || !a.ActiveSurface(1, Sj<"に">())) return k + 1;
    int p = a.PhraseHead(-1);
    SetClassLetter(s, p, 'z');
    SetSlot(s, p, 7, zh::kToori, k);
    a.Off(-1, 1);
    return k + 1;
  });
}

void ExprTokitara(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"きたら">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(-1, Sj<"と">())) return k + 2;
    SetSlot(s, a.PhraseHead(-2), 7, zh::kTokitara, k);
    a.Off(-1, 0);
    SetClassLetter(s, a.Head(0), 'z');
    return k + 2;
  });
}

void ExprTeKiteiru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNominalPhrase, 0) && !a.Is(IsTerminalForm, 0)) return;
    if (!a.ActiveSurface(1, Sj<"と">()) || !a.ActiveSurfaceIn(2, {Sj<"来て">(), Sj<"きて">()}) ||
        !a.ActiveBaseForm(3, Sj<"いる">())) {
      return;
    }
    SetSlot(s, a.PhraseHead(0), 7, zh::kTeKiteiru, i + 1);
    a.Off(1, 3);
  });
}

void ExprTokoro(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"ところ">()}, [&](int k) {
    TokoroCases(s, k, HeadOf(s, k - 1));
    return k + 1;
  });
}

// Steps three words: a second どころ within them is passed over.
void ExprDokoroka(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"どころ">()}, [&](int k) {
    Anchor a(s, k);
    if ((a.Is(IsNominalPhrase, -1) || a.Is(IsAdnominalForm, -1)) && a.ActiveSurface(1, Sj<"か">())) {
      SetSlot(s, a.Head(-1), 7, zh::kDokoroka, k);
      a.Off(0, 1);
    }
    return k + 3;
  });
}

void ExprToshikaOmoenai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNominalPhrase, 0) && !a.Is(IsTerminalForm, 0)) return;
    if (!a.ActiveSurface(1, Sj<"と">()) || !a.ActiveSurface(2, Sj<"しか">()) ||
        !a.ActiveSurfaceIn(3, {Sj<"思え">(), Sj<"思われ">()}) || !a.ActiveBaseForm(4, Sj<"ない">())) {
      return;
    }
    int r = a.Root(0);
    SetSlot(s, r, 13, zh::kToshikaOmoenai, i + 1);
    a.Off(1, 4);
    if (a.Is(IsNominalPhrase, 0)) AppendSlot(s, r, 13, zh::kT1, i + 1);
  });
}

void ExprToSugu(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVerbTerminal, 0) || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveSurface(2, Sj<"すぐ">())) return;
    int p = a.PhraseHead(0);
    SetSlotText(s, p, 17, zh::kToSuguSlot);
    // 就 before what follows (家に着くとすぐ寝た: 一到家就睡了); never after the first verb, where it
    // would come between the verb and its place.
    int main = GoverningPhraseOf(s, i);
    if (main != 0 && main != p) {
      SetSlotText(s, main, 17, zh::kT6);
    } else {
      SetSideText(s, p, SideText::kA, zh::kToSugu);
    }
    a.Off(2);
    a.Off(1);
    if (a.ActiveSurface(3, Sj<"に">())) a.Off(3);
  });
}

}  // namespace karavel::rules

// The い rules, いかなる to いわんや (slots 13-25): two-part expressions whose first word announces
// a later concessive, conditional or contrastive word.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// Xのいかん…: a の before the key goes, and its phrase folds into the expression.
void FoldNoBefore(JcSentence& s, int k) {
  // A の that is already switched off does not count: the function then leaves both the word and
  // its head's class letter alone, so callers can call it without testing for の first.
  if (!ActiveSurfaceIs(s, k - 1, Sj<"の">())) return;
  SwitchOff(s, k - 1);
  SetClassLetter(s, HeadOf(s, k - 1), 'z');
}

// 一面では / 一方では … 他面では: both halves get their text.
void RenderBothSides(JcSentence& s, int k, int t) {
  SetMainText(s, k, zh::kIchimenD);
  SetMainText(s, t, zh::kIchimenE);
}

}  // namespace

void ExprIkanaru(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"如何なる">(), Sj<"いかなる">()}, [&](int k) {
    int t = FindNextActiveSurface(s, k, Sj<"ても">());
    if (t == 0) return kEndRule;
    // Both ends of the frame are tested before anything is written. With いかなる at 4 and ても at 8,
    // word 5 must pass the nominal or predicate test and word 7 must be a verb in ren'you form.
    if (IsNominalOrPredicateEnd(s, k + 1) && IsVerbRenyou(s, t - 1)) {
      SetMainText(s, k, zh::kIkanaruA);
      SetSlot(s, RootOf(s, t - 1), 7, zh::kIkanaruB, k);
      SetSlotText(s, MainClauseHead(s, t + 1), 16, zh::kT5);
      SwitchOff(s, t);
    }
    // The index after ても is returned even if the shape test failed; only a missing ても ends the
    // rule.
    return t + 1;
  });
}

void ExprIkani(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"如何に">(), Sj<"いかに">(), Sj<"いくら">(), Sj<"どんなに">()}, [&](int k) {
    int t = FindNextActiveSurface(s, k, Sj<"も">());
    if (t == 0) return kEndRule;
    // も has to be a word of its own right after a て-form, as in いかに + 走って + も. Any other も changes
    // nothing.
    if (IsVerbTeForm(s, t - 1)) {
      SetSlot(s, HeadOf(s, k), 7, zh::kIkanaruB, k);
      SetSlot(s, HeadOf(s, t - 1), 10, zh::kIkaniHow, t);
      SetSlotText(s, EffectiveGovernorOf(s, t), 16, zh::kT5);
      SwitchOff(s, k);
      SwitchOff(s, t);
    }
    return t + 1;
  });
}

void ExprIkanniYoru(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"如何に">(), Sj<"いかに">()}, [&](int k) {
    Anchor a(s, k);
    // The verb is matched by base form, so inflected forms such as よって also count.
    if (!a.ActiveBaseFormIn(1, {Sj<"よる">(), Sj<"かかる">(), Sj<"係る">()})) return kEndRule;
    // The slot goes to the root of the word before the key, looked up while a の there is still
    // active; FoldNoBefore switches that の off afterwards.
    SetSlot(s, a.Root(-1), 13, zh::kIkanniYoru, k);
    a.Off(0, 1);
    FoldNoBefore(s, k);
    return k + 1;
  });
}

// The last word of いかんを問わず from key k: いかん (如何, or いか and ん), を, then 問わず (or 問わ and
// ず); 問わず right after the key also counts. 0 when they do not follow.
int IkanwoTowazuEnd(const JcSentence& s, int k) {
  // w moves over the optional parts. For いか, ん, を, 問わ, ず at 4 to 8 it goes 5, 6, 7, and the result
  // is 8; for 如何 at 4 with 問わず at 5 the result is 5. A match always lies after k, which leaves 0
  // free to mean failure.
  int w = k + 1;
  if (SurfaceIs(s, k, Sj<"いか">()) && ActiveSurfaceIs(s, w, Sj<"ん">())) ++w;
  if (ActiveSurfaceIs(s, w, Sj<"を">())) ++w;
  if (ActiveSurfaceIs(s, w, Sj<"問わず">())) return w;
  bool asked = ActiveBaseFormIs(s, w, Sj<"問う">()) || ActiveBaseFormIs(s, w, Sj<"とう">());
  return asked && ActiveSurfaceIs(s, w + 1, Sj<"ず">()) ? w + 1 : 0;
}

void ExprIkanwoTowazu(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"如何">(), Sj<"いかん">(), Sj<"いか">()}, [&](int k) {
    Anchor a(s, k);
    int end = IkanwoTowazuEnd(s, k);
    if (end == 0) return kEndRule;
    int r = a.Root(-1);
    if (SetSlotWithPendingOverride(s, r, 13, zh::kT2, k)) AppendSlotText(s, r, 13, zh::kIkanwoTowazuRon);
    SetSideText(s, r, SideText::kA, zh::kIkanwoTowazuA);
    // Anchor offsets are relative to k while end is a sentence index, hence the subtraction: with
    // k = 4 and end = 8, offsets 0 to 4 cover the whole expression.
    a.Off(0, end - k);
    FoldNoBefore(s, k);
    SayAllBeforeVerbAfter(s, end);
    return end + 1;
  });
}

// いくら…ところで: the word right after いくら goes with it, untested; ところで stays.
void ExprIkuraTokorode(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"いくら">()}, [&](int k) {
    int t = FindNextActiveSurface(s, k, Sj<"ところで">());
    if (t == 0) return kEndRule;
    SetSlot(s, RootOf(s, t - 1), 7, zh::kT3, k);
    SwitchOff(s, k);
    SwitchOff(s, k + 1);
    SetSlot(s, RootOf(s, k + 1), 4, zh::kIkaniHow, k + 1);
    SetSlotText(s, MainClauseHead(s, t + 1), 16, zh::kT5);
    // The return value is k + 1, not t + 1, because ところで is still active and only the key and its
    // neighbour were consumed.
    return k + 1;
  });
}

void ExprIjou(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"以上">()}, [&](int k) {
    // A verb must come before 以上, as in する以上 or した以上. After a quantity, as in 三つ以上, it means "or
    // more" and is left as it is.
    if (IsPlainVerbForm(s, k - 1) || IsVerbTaForm(s, k - 1)) {
      int p = PhraseHeadOf(s, k - 1);
      SetSlot(s, p, 7, zh::kIjou, k);
      SetClassLetter(s, p, 'z');
      SwitchOff(s, k);
    }
    return k + 1;
  });
}

void ExprIkkouni(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface,
           {Sj<"一向">(), Sj<"いっこう">(), Sj<"一向に">(), Sj<"いっこうに">(), Sj<"少しも">(), Sj<"すこしも">()},
           [&](int k) {
             int n = FindNextNegation(s, k + 1);
             if (n == 0) return kEndRule;
             // に is a separate word only when the key was split as 一向 + に; the keys that already
             // contain に normally have none after them.
             if (ActiveSurfaceIs(s, k + 1, Sj<"に">())) SwitchOff(s, k + 1);
             SetMainText(s, k, zh::kIkkouni);
             SetClassOverride(s, k, "F");
             DropNegation(s, n);
             return k + 1;
           });
}

// (verb) 一方だ: more and more; (verb) 一方で: while, on the other hand.
void ExprIppou(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"一方">(), Sj<"いっぽう">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsPlainVerbForm, -1)) return k + 1;
    // で can be analysed as a form of だ, so the base form test alone would also catch 一方で. The
    // surface test keeps that for the branch below.
    if (a.ActiveBaseForm(1, Sj<"だ">()) && !a.ActiveSurface(1, Sj<"で">())) {
      a.Off(0, 1);
      SetSlotText(s, k - 1, 10, zh::kIppouDa);
      return k + 1;
    }
    // This branch also takes a 一方 with neither だ nor で after it, so で is switched off only if
    // present.
    a.Off(0);
    if (a.ActiveSurface(1, Sj<"で">())) a.Off(1);
    SetSlot(s, a.Root(-1), 1, zh::kIppouDe, k);
    return k + 1;
  });
}

void ExprIchimen(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"一面">()}, [&](int k) {
    if (!ActiveSurfaceIs(s, k + 1, Sj<"では">())) return kEndRule;
    int t = FindNextActiveSurface(s, k, Sj<"他面">());
    // Both では are checked before any text is set, so a half-matched pair leaves the sentence
    // unchanged.
    if (t == 0 || !ActiveSurfaceIs(s, t + 1, Sj<"では">())) return kEndRule;
    RenderBothSides(s, k, t);
    SwitchOff(s, k + 1);
    SwitchOff(s, t + 1);
    return t + 1;
  });
}

void ExprIppouDewa(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"一方">(), Sj<"いっぽう">()}, [&](int k) {
    if (!ActiveSurfaceIs(s, k + 1, Sj<"では">())) return kEndRule;
    int q = FindNextActiveSurface(s, k, Sj<"一方">());
    if (q == 0 || !ActiveSurfaceIs(s, q + 1, Sj<"では">())) return kEndRule;
    int t = FindNextActiveSurface(s, k, Sj<"他面">());
    if (t == 0 || !ActiveSurfaceIs(s, t + 1, Sj<"では">())) return kEndRule;
    RenderBothSides(s, k, t);
    // また directly before 他面, as in また他面では, is absorbed into the second half.
    if (ActiveSurfaceIs(s, t - 1, Sj<"また">())) SwitchOff(s, t - 1);
    SwitchOff(s, k + 1);
    SwitchOff(s, t + 1);
    return t + 1;
  });
}

void ExprImanimo(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"今にも">(), Sj<"いまにも">()}, [&](int k) {
    int sou = FindNextActiveBaseForm(s, k + 1, Sj<"そうだ">());
    // The ren'you form separates 降りそうだ, "looks about to rain", from hearsay 降るそうだ, where そうだ
    // follows the terminal form.
    if (sou == 0 || !IsVerbRenyou(s, sou - 1)) return kEndRule;
    SetMainText(s, k, zh::kImanimo);
    SetClassLetter(s, sou - 1, 'z');
    SwitchOff(s, sou);
    return sou + 1;
  });
}

// いやしくも…ならば: any later word ending in ならば, consumed or not.
void ExprIyashikumo(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"いやしくも">()}, [&](int k) {
    int n = FindNextEndingWith(s, k, Sj<"ならば">());
    if (n == 0 || !IsTerminalForm(s, n - 1)) return kEndRule;
    SetMainText(s, k, zh::kIyashikumo);
    // ならば is not switched off here; only its flag bit is cleared, and the key carries the new
    // text.
    ClearFlagBit14(s, n);
    SetClassLetter(s, HeadOf(s, k), 'z');
    return n + 1;
  });
}

void ExprIwanya(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"況や">(), Sj<"いわんや">(), Sj<"況して">(), Sj<"まして">()}, [&](int k) {
    int t = FindNextActiveSurface(s, k, Sj<"をや">());
    if (t == 0) return kEndRule;
    // The anchor sits on をや because the fixed words cluster there: with をや at 9, に must be at 7
    // and 於いて at 8, and offsets -2 to 0 switch off all three. A だ at 10 goes too.
    Anchor a(s, t);
    if (a.ActiveSurface(-2, Sj<"に">()) && a.ActiveSurfaceIn(-1, {Sj<"於いて">(), Sj<"おいて">()})) {
      SetMainText(s, k, zh::kIwanya);
      a.Off(-2, 0);
      if (a.ActiveBaseForm(1, Sj<"だ">())) a.Off(1);
    }
    return t + 1;
  });
}

}  // namespace karavel::rules

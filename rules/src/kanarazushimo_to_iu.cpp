// The first rules of the phase, 必ずしも to 言うまでもない (slots 1-11), and あまり…ない (slot 129):
// mostly adverbs that announce a later negation, comparison or ending.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// Main text of the key := text, class-code override "F", and the negation n dropped: the text
// carries its sense.
void RenderWithNegation(JcSentence& s, int k, int n, std::string_view text) {
  SetMainText(s, k, text);
  SetClassOverride(s, k, "F");
  DropNegation(s, n);
}

// The first verb between the key k and its negation n, or 0.
int VerbBeforeNegation(const JcSentence& s, int k, int n) {
  for (int w = k + 1; w < n; ++w) {
    if (Text(Word(s, w).pos_group) == "2") return w;
  }
  return 0;
}

// あまり before an act not done (寝ていない, 食べなかった, 勉強していません) says how little of it was
// done: 没怎么, not the habit's 不太 (最近没怎么睡觉, 昨天没怎么吃).
bool LittleOfAnActDone(const JcSentence& s, int k, int n) {
  int verb = VerbBeforeNegation(s, k, n);
  // A state or an ability is not done (あまり満足できなかった: 不太满意, あまりわからない).
  if (verb == 0 || IsPotentialVerb(s, verb) ||
      BaseFormIsOneOf(s, verb, {&Sj<"できる">(), &Sj<"出来る">(), &Sj<"わかる">(), &Sj<"分かる">(), &Sj<"知る">(),
                                &Sj<"ある">(), &Sj<"いる">(), &Sj<"要る">(), &Sj<"見える">(), &Sj<"聞こえる">()})) {
    return false;
  }
  if (IsVerbTeForm(s, verb) && BaseFormIs(s, verb + 1, Sj<"いる">()) && verb + 2 <= n) return true;
  // The negation in the past: なかった, ませんでした, なかったです.
  return IsPastForm(s, n) || IsPastForm(s, n + 1) || BaseFormIs(s, n + 1, Sj<"た">()) ||
         SurfaceIs(s, n + 1, Sj<"でした">());
}

}  // namespace

// Counts the 必ずしも … negation pairs for the pending override, consuming each 必ずしも. The
// negation is looked for from one word after the scan start, so one before 必ずしも counts too.
void ExprKanarazushimoNeg(JcSentence& s) {
  s.pending_override = 0;
  ScanKeysWithStart(s, KeyField::kBaseForm, {Sj<"必ずしも">(), Sj<"かならずしも">()}, [&](int start, int k) {
    int n = FindNextNegation(s, start + 1);
    if (n == 0) return kEndRule;
    SwitchOff(s, k);
    ++s.pending_override;
    return n + 1;
  });
}

void ExprAete(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"敢えて">(), Sj<"あえて">()}, [&](int k) {
    int n = FindNextNegation(s, k + 1);
    if (n == 0) return kEndRule;
    RenderWithNegation(s, k, n, zh::kAete);
    return k + 1;
  });
}

void ExprAgeku(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"挙句">(), Sj<"挙げ句">(), Sj<"あげく">(), Sj<"あげくの果て">()}, [&](int k) {
    Anchor a(s, k);
    bool after_clause = a.Is(IsVerbTaForm, -1) || (a.Is(IsNominalPhrase, -2) && a.ActiveSurface(-1, Sj<"の">()));
    if (!after_clause) return k + 1;
    SetMainText(s, k, zh::kAgeku);
    // あげくの果てに: the rest of the phrase says nothing more.
    if (a.ActiveSurface(1, Sj<"の">()) && a.ActiveSurfaceIn(2, {Sj<"果て">(), Sj<"はて">()})) {
      a.Off(1, 2);
      if (a.ActiveSurface(3, Sj<"に">())) a.Off(3);
    }
    return k + 1;
  });
}

void ExprAtakamo(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"恰も">(), Sj<"あたかも">(), Sj<"まるで">()}, [&](int k) {
    int y = FindNextActiveBaseForm(s, k + 1, Sj<"ようだ">());
    if (y == 0) return kEndRule;
    Anchor a(s, y);
    auto render = [&] {
      SetMainText(s, y, zh::kAtakamoYouda);
      SetMainText(s, k, zh::kAtakamoKey);
      return true;
    };
    FirstMatch(
        [&] {  // (verb) ようだ, (noun) の ようだ
          if (!a.Is(IsPlainVerbForm, -1) && !(a.Is(IsNominalPhrase, -2) && a.ActiveSurface(-1, Sj<"の">()))) {
            return false;
          }
          a.Off(-1);
          return render();
        },
        [&] {  // (verb) か の ようだ
          if (!(a.Is(IsPlainVerbForm, -3) && a.ActiveSurface(-2, Sj<"か">()) && a.ActiveSurface(-1, Sj<"の">()))) {
            return false;
          }
          a.Off(-2, -1);
          return render();
        },
        [&] {  // (noun) の か の ようだ
          if (!(a.Is(IsNominalPhrase, -4) && a.ActiveSurface(-3, Sj<"の">()) && a.ActiveSurface(-2, Sj<"か">()) &&
                a.ActiveSurface(-1, Sj<"の">()))) {
            return false;
          }
          a.Off(-3, -1);
          return render();
        });
    return y + 1;
  });
}

// The suffix あたり (per); an ordinary noun あたり ends the rule for the sentence.
void ExprAtari(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"当たり">(), Sj<"あたり">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.PosGroupIs(0, "14") || !a.PosSubgroupIs(0, "2")) return kEndRule;
    SetSlotText(s, a.Root(-1), 11, zh::kAtari);
    a.Off(0);
    return k + 1;
  });
}

void ExprAtte(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"あって">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(1, Sj<"の">())) return k + 1;
    SetSlot(s, a.Root(-1), 13, zh::kAtteSlot, k);
    SetMainText(s, k + 1, zh::kAtteNo);
    a.Off(0);
    SetClassLetter(s, a.Head(1), 'z');
    return k + 1;
  });
}

// Slot 1 has consumed every 必ずしも with a negation after it; only the unpaired ones come here.
void ExprAnagachi(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"強ち">(), Sj<"あながち">(), Sj<"かならずしも">(), Sj<"必ずしも">()},
           [&](int k) {
             int n = FindNextNegation(s, k + 1);
             if (n == 0) return kEndRule;
             RenderWithNegation(s, k, n, zh::kAnagachi);
             return k + 1;
           });
}

// あまりに…すぎる: the key goes; すぎる stays for the すぎる rule, which renders the degree.
void ExprAmarini(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"余りに">(), Sj<"あまりに">(), Sj<"あまりにも">(), Sj<"余りにも">()},
           [&](int k) {
             int m = FindNextActiveBaseForm(s, k + 1, Sj<"すぎる">());
             if (m == 0) m = FindNextActiveBaseForm(s, k + 1, Sj<"過ぎる">());
             if (m == 0) return kEndRule;
             Anchor a(s, k);
             a.Off(0);
             if (a.ActiveSurface(1, Sj<"も">())) a.Off(1);
             return m + 1;
           });
}

void ExprAyauku(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"危うく">(), Sj<"あやうく">(), Sj<"すんでのことに">()}, [&](int k) {
    int t = FindNextActiveSurface(s, k, Sj<"ところ">());
    if (t == 0) return kEndRule;
    Anchor a(s, t);
    if (a.ActiveSurface(1, Sj<"だった">())) {
      a.Off(0, 1);
      SetMainText(s, k, zh::kAyauku);
      SetClassOverride(s, k, "F");
    }
    return t + 1;
  });
}

// かもしれない is rendered whether or not あるいは stands before it; the あるいは is looked for
// from the scan start.
void ExprAruiwa(JcSentence& s) {
  ScanKeysWithStart(s, KeyField::kBaseForm, {Sj<"かもしれない">(), Sj<"かも知れない">()}, [&](int start, int k) {
    SwitchOff(s, k);
    int h = HeadOf(s, k - 1);
    SetClassLetter(s, h, 'z');
    SetSlot(s, h, 1, zh::kAruiwa, k);
    int aruiwa = FindNextActiveSurface(s, start, Sj<"或いは">());
    if (aruiwa == 0) aruiwa = FindNextActiveSurface(s, start, Sj<"あるいは">());
    if (aruiwa == 0) return kEndRule;
    SwitchOff(s, aruiwa);
    return k + 1;
  });
}

void ExprIuMademonai(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"言う">(), Sj<"いう">()}, [&](int k) {
    Anchor a(s, k);
    bool mademonai =
        a.ActiveSurface(1, Sj<"まで">()) && a.ActiveSurface(2, Sj<"も">()) && a.ActiveBaseForm(3, Sj<"ない">());
    if (mademonai && a.ActiveSurfaceIn(-1, {Sj<"は">(), Sj<"が">(), Sj<"も">()})) {
      SetMainText(s, k, zh::kIuMademonai);
      a.Off(1, 3);
    }
    return k + 1;
  });
}

// あまり / 大して / さほど … ない. A ない right after the key keeps its place with a text of its
// own (あまりない: not much); a later negation is dropped, the key's text carrying it.
void ExprSahodo(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"余り">(), Sj<"あまり">(), Sj<"たいして">(), Sj<"大して">(), Sj<"さほど">()},
           [&](int k) {
             Anchor a(s, k);
             if (a.Is(IsVerbLike, -1)) return kEndRule;
             int n = FindNextNegation(s, k + 1);
             if (n == 0) return kEndRule;
             std::string_view key_text = a.ActiveSurface(0, Sj<"さほど">()) ? zh::kSahodoT3 : zh::kSahodoT1;
             if (n == k + 1) {
               if (!a.ActiveBaseForm(1, Sj<"ない">())) return kEndRule;
               SetMainText(s, k, key_text);
               SetMainText(s, k + 1, zh::kSahodoNai);
             } else if (IsLeaf(s, n)) {
               bool done = key_text == zh::kSahodoT1 && LittleOfAnActDone(s, k, n);
               SetMainText(s, k, done ? zh::kLittleOfItDone : key_text);
               DropNegation(s, n);
               // A topic that there is not much of (時間はあまりありません) says how much: 不太多, never
               // 不太有. With が the thing follows 有 (不太有钱) and stays so.
               bool after_topic = SurfaceIs(s, k - 1, Sj<"は">()) || SurfaceIs(s, k - 1, Sj<"も">());
               if (after_topic && (a.ActiveBaseForm(1, Sj<"ある">()) || a.ActiveBaseForm(1, Sj<"いる">()))) {
                 SetMainText(s, k + 1, zh::kSahodoNai);
               }
             }
             return k + 1;
           });
}

}  // namespace karavel::rules

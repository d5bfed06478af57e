// The rules of slots 79-96 (but for 92), くせに to しな, and the late こと-endings of slots 168 and
// 169: formal nouns with their particles (くせに, くらい, こと, 際, 次第), focus particles (こそ, さえ,
// しか) and set adverbs (さすが, さながら).
#include <string_view>

#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

bool TypeAndFormAre(const JcSentence& s, int w, std::string_view type, std::string_view form) {
  const WordRecord& r = Word(s, w);
  return Text(r.conj_type) == type && Text(r.conj_form) == form;
}

// The で form of a na-adjective (静かで, 元気で), which さえあれば follows like a noun.
bool IsNaAdjectiveDeForm(const JcSentence& s, int w) {
  return TypeAndFormAre(s, w, "21", "11") || TypeAndFormAre(s, w, "22", "12") || TypeAndFormAre(s, w, "23", "12");
}

// The first active word from `start` with the surface `first`, else with `second`.
int FindFirstOf(const JcSentence& s, int start, std::string_view first, std::string_view second) {
  int w = FindNextActiveSurface(s, start, first);
  return w != 0 ? w : FindNextActiveSurface(s, start, second);
}

// A time noun and する in a form that ends the clause on the time passed: 一時間したら, …して から.
void RenderTimePassed(JcSentence& s, int i, int link) {
  int p = PhraseHeadOf(s, i);
  SetSlot(s, p, 6, zh::kShitaraT1, link);
  AppendSideText(s, p, SideText::kA, zh::kUeAfter);
}

}  // namespace

// 子供のくせに / 知っているくせに; a くせ without に ends the rule.
void ExprKuseni(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"癖">(), Sj<"くせ">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(1, Sj<"に">())) return kEndRule;
    if (a.Is(IsNominalPhrase, -2) && a.ActiveSurface(-1, Sj<"の">())) {
      SetSlot(s, a.PhraseHead(-2), 7, zh::kKuseniT1, k);
      a.Off(-1, 1);
    } else if (a.Is(IsAdnominalForm, -1)) {
      SetSlot(s, a.Head(-1), 7, zh::kKuseniT2, k);
      a.Off(0, 1);
    }
    return k + 1;
  });
}

// 泣きたいくらいだ: くらい and だ keep their own Chinese.
void ExprKurai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsAdnominalForm, 0) || !a.ActiveSurfaceIn(1, {Sj<"くらい">(), Sj<"ぐらい">()}) ||
        !a.ActiveBaseFormIn(2, {Sj<"だ">(), Sj<"だから">()})) {
      return;
    }
    int h = a.Head(0);
    SetSlot(s, h, 1, zh::kKuraiT1, i + 1);
    SetSlotText(s, h, 16, zh::kSuraAll);
  });
}

// …くらいなら…ほうがましだ: rather than … better ….
void ExprKuraiNara(JcSentence& s) {
  WalkPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsAdnominalForm, 0) || !a.ActiveSurfaceIn(1, {Sj<"くらい">(), Sj<"ぐらい">()}) ||
        !a.ActiveSurface(2, Sj<"なら">())) {
      return 0;
    }
    int h = FindFirstOf(s, i + 1, Sj<"方">(), Sj<"ほう">());
    if (h == 0) return kStopWalk;
    Anchor b(s, h);
    if (b.ActiveSurface(1, Sj<"が">()) && b.ActiveBaseFormIn(2, {Sj<"よい">(), Sj<"いい">(), Sj<"まし">()})) {
      SetSlot(s, a.Head(0), 1, zh::kKuraiNaraT1, i + 1);
      a.Off(1, 2);
      if (a.ActiveSurface(3, Sj<"寧ろ">())) a.Off(3);
      int better = b.Head(-1);
      SetSlot(s, better, 1, zh::kKuraiNaraT2, h);
      SetClassLetter(s, better, 'z');
      b.Off(0, 2);
      if (b.ActiveBaseForm(3, Sj<"だ">())) b.Off(3);
    }
    return h + 1;
  });
}

// 今度こそ頑張れ: こそ before an imperative.
void ExprKosoA(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!(a.Is(IsNominalPhrase, 0) || a.Is(IsVerbRenyou, 0)) || !a.ActiveSurface(1, Sj<"こそ">()) ||
        !a.Is(IsImperative, 2)) {
      return;
    }
    SetSlot(s, a.PhraseHead(0), 7, zh::kKosoA, i + 1);
    a.Off(1);
  });
}

// 値段こそ高いが / けれども: granted …, but.
void ExprKosoB(JcSentence& s) {
  WalkPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!(a.Is(IsNominalPhrase, 0) || a.Is(IsParticle, 0)) || !a.ActiveSurface(1, Sj<"こそ">())) return 0;
    int g = FindFirstOf(s, i + 1, Sj<"が">(), Sj<"けれども">());
    if (g == 0 || !IsTerminalForm(s, g - 1)) return kStopWalk;
    int p = PhraseHeadOf(s, g - 1);
    SetSlot(s, p, 1, zh::kNagaraPredicate, i + 1);
    SetSideText(s, p, SideText::kB, zh::kKosoBT2);
    a.Off(1);
    SwitchOff(s, g);
    return g + 1;
  });
}

// 彼のことだから / (adnominal) ことだから: because it is …, so ….
void ExprKotodakara(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    FirstMatch(
        [&] {
          if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"の">()) ||
              !a.ActiveSurfaceIn(2, {Sj<"こと">(), Sj<"事">()}) || !a.ActiveSurfaceIn(3, {Sj<"だから">(), Sj<"なら">()})) {
            return false;
          }
          SetSlot(s, ClauseStart(s, i), 7, zh::kKotodakaraT1, i + 1);
          a.Off(1, 3);
          SetSlot(s, GoverningPhraseOf(s, i + 4), 1, zh::kKotodakaraT2, i + 1);
          return true;
        },
        [&] {
          if (!a.Is(IsAdnominalForm, 0) || !a.ActiveSurfaceIn(1, {Sj<"こと">(), Sj<"事">()}) ||
              !a.ActiveSurfaceIn(2, {Sj<"だから">(), Sj<"なら">()})) {
            return false;
          }
          int c = ClauseStart(s, i);
          SetClassLetter(s, c, 'z');
          SetSlot(s, c, 7, zh::kKotodakaraT1, i + 1);
          a.Off(1, 2);
          SetSlot(s, GoverningPhraseOf(s, i + 3), 1, zh::kKotodakaraT2, i + 1);
          return true;
        });
  });
}

// ことによると / ことによったら (both one adverb) before 知る or 分かる. A later かも is left to its
// own rule; the scan goes on behind it.
void ExprKotoniYoruto(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"ことによると">(), Sj<"ことによったら">()}, [&](int k) {
    int m = FindNextActiveSurface(s, k + 1, Sj<"かも">());
    Anchor a(s, k);
    if (!a.ActiveBaseFormIn(1, {Sj<"知る">(), Sj<"分かる">()})) return k + 1;
    SetClassLetter(s, a.Head(0), 'z');
    SetMainText(s, k, zh::kKotoniYoruto);
    return m != 0 ? m + 1 : k + 1;
  });
}

// こともあろうに: of all things.
void ExprKotomoArouni(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.ActiveSurface(0, Sj<"こと">()) || !a.ActiveSurface(1, Sj<"も">()) || !a.ActiveSurface(2, Sj<"あろう">()) ||
        !a.ActiveSurface(3, Sj<"に">())) {
      return;
    }
    SetMainText(s, i, zh::kKotomoArouni);
    a.Off(1, 3);
  });
}

// 出発の際に / 帰国する際に: at the time of.
void ExprSai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!(a.PlainSurface(0, Sj<"の">()) || a.Is(IsPredicateEnd, 0)) ||
        !a.ActiveSurfaceIn(1, {Sj<"際">(), Sj<"さい">()}) || !a.ActiveSurface(2, Sj<"に">())) {
      return;
    }
    SetSideText(s, a.PhraseHead(2), SideText::kB, zh::kSai);
    a.Off(1, 2);
  });
}

// さえ…ば (if only), さえ…なければ (but for), and a bare さえ (even).
void ExprSaeBa(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.ActiveSurface(1, Sj<"さえ">())) return;
    bool nominal = a.Is(IsNominalPhrase, 0);
    bool renyou = a.Is(IsRenyouPredicate, 0);
    int p = a.PhraseHead(0);
    FirstMatch(
        [&] {  // 時間さえあれば, 早くさえあれば
          if (!(nominal || a.Is(IsAdjectiveRenyou, 0) || IsNaAdjectiveDeForm(s, i)) ||
              !a.ActiveSurface(2, Sj<"あれば">())) {
            return false;
          }
          SetSlot(s, p, 7, zh::kKagiriA, i + 1);
          if (nominal) AppendSlot(s, p, 7, zh::kSaeBaT2, i + 1);
          a.Off(1, 2);
          SetClassLetter(s, a.Head(2), 'z');
          return true;
        },
        [&] {  // 行きさえすれば
          if (!a.Is(IsVerbRenyou, 0) || !a.ActiveSurface(2, Sj<"すれば">())) return false;
          SetSlot(s, a.Head(0), 7, zh::kKagiriA, i + 1);
          a.Off(1, 2);
          SetClassLetter(s, a.Head(2), 'z');
          return true;
        },
        [&] {  // 雨さえなければ
          if (!(nominal || renyou) || !a.ActiveSurface(2, Sj<"なければ">())) return false;
          SetSlot(s, p, 1, zh::kSaeBaT3, i + 1);
          a.Off(1, 2);
          SetClassLetter(s, a.Head(2), 'z');
          return true;
        },
        [&] {  // 雨さえしなければ
          if (!(nominal || renyou) || !a.ActiveSurface(2, Sj<"し">()) || !a.ActiveSurface(3, Sj<"なければ">())) {
            return false;
          }
          SetClassLetter(s, a.Head(3), 'z');
          SetSlot(s, p, 1, zh::kSaeBaT3, i + 1);
          a.Off(1, 3);
          return true;
        },
        [&] {  // 天気さえよければ
          if (!nominal || !a.Is(IsConditionalForm, 2)) return false;
          SetSlot(s, p, 1, zh::kKagiriA, i + 1);
          a.Off(1);
          if (a.ActiveSurface(2, Sj<"すれば">())) a.Off(2);
          SetClassLetter(s, a.Head(2), 'z');
          return true;
        },
        [&] {  // 子供さえ(も)
          if (!nominal) return false;
          SetSlot(s, p, 1, zh::kG2, i + 1);
          a.Off(1);
          if (a.ActiveSurface(2, Sj<"も">())) a.Off(2);
          return true;
        });
  });
}

// さすが…だけあって (as one would expect), and さすがの…も (even ….).
void ExprSasuga(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"さすが">()}, [&](int k) {
    Anchor a(s, k);
    int d = FindNextActiveSurface(s, k, Sj<"だけ">());
    if (d != 0) {
      if (ActiveSurfaceIs(s, d + 1, Sj<"あって">()) || ActiveSurfaceIs(s, d + 1, Sj<"に">())) {
        SetMainText(s, k, zh::kSasugaT1);
        if (a.ActiveSurfaceIn(1, {Sj<"に">(), Sj<"は">()})) a.Off(1);
      }
      return d + 1;
    }
    int m = FindNextActiveSurface(s, k, Sj<"も">());
    if (m == 0) return kEndRule;
    SetMainText(s, k, zh::kOrokaT2);
    SetMainText(s, m, zh::kT5);
    if (a.ActiveSurface(1, Sj<"の">())) {
      a.Off(1);
      SetClassLetter(s, a.Head(1), 'z');
    }
    return m + 1;
  });
}

// 行かざるを得ない: cannot but.
void ExprZaruwoEnai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsIrrealisForm, 0) || !a.ActiveSurface(1, Sj<"ざる">()) || !a.ActiveSurface(2, Sj<"を">()) ||
        !a.ActiveBaseFormIn(3, {Sj<"得る">(), Sj<"える">()}) || !a.ActiveBaseForm(4, Sj<"ない">())) {
      return;
    }
    int h = a.Head(0);
    SetSlotWithPendingOverride(s, h, 5, zh::kT2, i);
    AppendSlot(s, h, 5, zh::kNaideWaIrarenai, i);
    a.Off(1, 4);
  });
}

// さながら…のようだ: just like.
void ExprSanagara(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"さながら">()}, [&](int k) {
    int y = FindNextActiveBaseForm(s, k, Sj<"ようだ">());
    if (y == 0) return kEndRule;
    if (ActiveSurfaceIs(s, y + 1, Sj<"の">())) SwitchOff(s, y + 1);
    SetMainText(s, k, zh::kSanagaraT1);
    SetMainText(s, y, zh::kSanagaraT2);
    return y + 1;
  });
}

namespace {
// The verb negated at n, or the one its ない or ません follows, is ある or いる: a thing had or there.
int ExistenceVerbAt(const JcSentence& s, int n) {
  for (int k = n; k >= n - 3 && k > 1; --k) {
    if (Text(Word(s, k).pos_group) != "2") continue;
    return BaseFormIsOneOf(s, k, {&Sj<"ある">(), &Sj<"有る">(), &Sj<"いる">(), &Sj<"居る">()}) ? k : 0;
  }
  return 0;
}
bool IsExistenceVerb(const JcSentence& s, int n) { return ExistenceVerbAt(s, n) != 0; }

// Only so much was done (三つしか食べなかった: 只吃了三个): the past that the negation carried is the
// verb's 了 once the negation is gone.
void KeepThePastOfTheDenied(JcSentence& s, int n) {
  bool past = SurfaceIs(s, n, Sj<"なかっ">()) || SurfaceIs(s, n, Sj<"なかった">()) ||
              SurfaceIs(s, n + 1, Sj<"でし">()) || SurfaceIs(s, n + 1, Sj<"でした">());
  if (!past) return;
  for (int k = n - 1; k >= n - 3 && k > 1; --k) {
    if (Text(Word(s, k).pos_group) != "2") continue;
    // What one could do keeps no 了 (英語しか話せなかった: 只会说英语).
    if (IsPotentialVerb(s, k)) return;
    if (Text(Node(s, k).text_a).empty()) SetSideText(s, k, SideText::kA, transfer::zh::kAspectFirst);
    return;
  }
}
}  // namespace

// しか…ない: only. The negation that closes しか's phrase is looked for after it.
void ExprShikaNai(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"しか">()}, [&](int k) {
    int n = FindNextNegation(s, k + 1);
    if (n == 0) return kEndRule;
    if (Word(s, PhraseHeadOf(s, k)).head_phrase != HeadOf(s, n)) return n + 1;
    Anchor a(s, k);
    Anchor neg(s, n);
    FirstMatch(
        [&] {  // …としか言えない
          if (!a.PlainSurface(-1, Sj<"と">()) || !a.Is(IsVerbLike, 1)) return false;
          SetSlot(s, neg.PhraseHead(0), 7, zh::kNiKagirazu, k);
          a.Off(0);
          DropNegation(s, n);
          return true;
        },
        [&] {  // …しかありません
          if (!neg.ActiveSurfaceIn(-2, {Sj<"あり">(), Sj<"有り">()}) || !neg.ActiveSurface(-1, Sj<"ませ">()) ||
              !neg.ActiveSurface(0, Sj<"ん">())) {
            return false;
          }
          SetSlot(s, a.PhraseHead(-1), 7, zh::kNaradewa, k);
          a.Off(0);
          neg.Off(-2, 0);
          return true;
        },
        [&] {  // …しかない
          if (!a.ActiveBaseForm(1, Sj<"ない">())) return false;
          SetSlot(s, a.PhraseHead(-1), 7, zh::kNaradewa, k);
          a.Off(0, 1);
          return true;
        },
        [&] {  // 三つしか食べない, 三時間しか寝なかった, 少ししか話せない
          // A little may already be said as the amount of the object (只喝了一点水).
          bool a_little = a.PlainSurfaceIn(-1, {Sj<"少し">(), Sj<"すこし">(), Sj<"ちょっと">()});
          if (!a.Is(IsNumeral, -1) && !a.Is(IsCounterSuffix, -1) && !a_little) return false;
          // Only so many are had (千円しかない: 只有一千日元; 子供が一人しかいない: 只有一个孩子); only so
          // many did it is 只有 before them (只有三个学生来); only so much is done, or a little, says 只
          // before the verb, the count where it goes (只吃了三个苹果, 只睡了三个小时, 只会说一点).
          int before = FirstWordOf(s, a.PhraseHead(-1)) - 1;
          bool counted_subject = !a_little && before > 1 && IsParticle(s, before) && SurfaceIs(s, before, Sj<"が">());
          if (IsExistenceVerb(s, n) || counted_subject) {
            SetSlot(s, a.PhraseHead(-1), 7, zh::kNaradewa, k);
            // 只有 says the having itself (只有一个孩子).
            if (counted_subject && IsExistenceVerb(s, n)) SwitchOff(s, ExistenceVerbAt(s, n));
          } else {
            SetSlot(s, neg.PhraseHead(0), 7, zh::kNiKagirazu, k);
            KeepThePastOfTheDenied(s, n);
          }
          a.Off(0);
          DropNegation(s, n);
          return true;
        },
        [&] {  // 水しか飲まない, 会話しかできない: 只 right before the verb, which is said affirmative, after
               // the verb's adverbs (まだ会話しかできない: 还只会对话), with its 了 when it was done
          if (a.Is(IsPersonOrOrganization, -1) || a.Is(IsAdverb, -1) || !a.Is(IsVerbLike, 1)) return false;
          SetSlot(s, a.at(1), 7, zh::kNiKagirazu, k);
          KeepThePastOfTheDenied(s, n);
          a.Off(0);
          DropNegation(s, n);
          return true;
        });
    return n + 1;
  });
}

namespace {

// An action noun that ends the clause with the copula says the action (終了です: 就结束, not 就是结束).
void DropCopulaAfterAction(JcSentence& s, int k) {
  for (int j = k + 1; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) {
    if (IsSahenNoun(s, j) && ActiveBaseFormIs(s, j + 1, Sj<"だ">()) && IsSymbolWord(s, j + 2)) SwitchOff(s, j + 1);
  }
}

}  // namespace

// 着き次第, 到着次第, 売り切れ次第 (as soon as: 一…就, as とたん says 刚一…就) and 天気次第で or
// 天気次第です (depending on: 根据…而定).
void ExprShidai(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"次第">()}, [&](int k) {
    Anchor a(s, k);
    bool copula = a.ActiveBaseForm(1, Sj<"だ">());
    bool depends = a.Is(IsNominalPhrase, -1) && (a.ActiveSurface(1, Sj<"で">()) || copula);
    if (a.Is(IsVerbRenyou, -1) || (a.Is(IsNominalPhrase, -1) && !depends)) {
      int h = a.Head(-1);
      SetSlotText(s, h, 17, zh::kToSuguSlot);
      SetClassLetter(s, h, 'z');
      a.Off(0);
      SetSlotText(s, GoverningPhraseOf(s, k), 17, zh::kT6);
      DropCopulaAfterAction(s, k);
    } else if (depends) {
      int p = a.PhraseHead(-1);
      SetSlot(s, p, 6, zh::kNiOujite, k);
      SetSideText(s, p, SideText::kA, zh::kShidaiT4);
      a.Off(0, 1);
      if (a.ActiveSurface(2, Sj<"は">())) a.Off(2);
    }
    return k + 1;
  });
}

// 一時間したら / すると / すれば, …すると, …してから: after (a time).
void ExprShitara(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsTimeNoun, 0)) return;
    if (a.ActiveSurfaceIn(1, {Sj<"したら">(), Sj<"すると">(), Sj<"すれば">()})) {
      RenderTimePassed(s, i, i + 1);
      a.Off(1);
      SetClassLetter(s, a.Head(1), 'z');
    } else if ((a.ActiveSurface(1, Sj<"する">()) && a.ActiveSurface(2, Sj<"と">())) ||
               (a.ActiveSurface(1, Sj<"して">()) && a.ActiveSurface(2, Sj<"から">()))) {
      RenderTimePassed(s, i, i + 1);
      a.Off(1, 2);
    }
  });
}

// 帰りしなに: just as one is about to.
void ExprShina(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVerbRenyou, 0) || !a.ActiveSurface(1, Sj<"しな">())) return;
    int h = a.Head(0);
    SetSlot(s, h, 2, zh::kNiwaPurpose, i + 1);
    SetSlot(s, h, 1, zh::kShinaT2, i + 1);
    a.Off(1);
    if (a.ActiveSurface(2, Sj<"に">())) a.Off(2);
  });
}

namespace {

// Where ある or ない stands after こと, as an offset from it: after its が or は, or right after it
// in speech, which drops them (行ったことある？: 去过吗？, 心配することないよ: 不用担心); 0 when neither.
int ExistenceAfterKoto(const Anchor& a, std::string_view base) {
  if (a.ActiveSurfaceIn(1, {Sj<"は">(), Sj<"が">()}) && a.ActiveBaseForm(2, base)) return 2;
  return a.ActiveBaseForm(1, base) ? 1 : 0;
}

}  // namespace

// 行ったことがない (never have), 心配することはない (no need to), …こともあって (partly because).
void ExprKotowaNai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.ActiveSurfaceIn(0, {Sj<"こと">(), Sj<"事">()})) return;
    int h = a.Head(-1);
    if (int none = ExistenceAfterKoto(a, Sj<"ない">()); none != 0) {
      if (a.Is(IsVerbTaForm, -1)) {
        SetClassLetter(s, h, 'z');
        SetSlotWithPendingOverride(s, h, 2, zh::kNashide, i);
        SetSideText(s, i - 1, SideText::kA, zh::kKotoExperience);
        a.Off(0, none);
      } else if (a.Is(IsPlainVerbForm, -1) && !a.ActiveSurface(1, Sj<"が">())) {
        SetClassLetter(s, h, 'z');
        SetSlotWithPendingOverride(s, h, 2, zh::kNaiUchiSlot, i);
        AppendSlot(s, h, 2, zh::kKotowaNaiT4, i);
        a.Off(0, none);
      }
    } else if (a.ActiveSurface(1, Sj<"も">()) && a.ActiveSurface(2, Sj<"あって">()) && a.Is(IsPlainVerbForm, -1)) {
      SetClassLetter(s, h, 'z');
      SetSlot(s, h, 1, zh::kKotowaNaiT5, i);
      a.Off(0, 2);
    }
  });
}

// 行ったことがある (have been), 行くことがある (sometimes).
namespace {

// The word before こと that says the action, as an offset from こと: the verb, or a noun said as a
// verb with する (スキーをした, 予約した), which carries the verb's texts itself once する goes.
int WordSayingTheAction(const Anchor& a) {
  if (!a.ActiveBaseForm(-1, Sj<"する">())) return -1;
  if (a.PosGroupIs(-2, "6") && a.PosSubgroupIs(-2, "2")) return -2;
  if (a.ActiveSurface(-2, Sj<"を">()) && a.PosGroupIs(-3, "6") && a.PosSubgroupIs(-3, "2")) return -3;
  return -1;
}

}  // namespace

void ExprKotogaAru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    int there = ExistenceAfterKoto(a, Sj<"ある">());
    if (!a.ActiveSurfaceIn(0, {Sj<"こと">(), Sj<"事">()}) || there == 0) return;
    int h = a.Head(-1);
    if (a.Is(IsVerbTaForm, -1)) {
      SetClassLetter(s, h, 'z');
      SetSideText(s, i + WordSayingTheAction(a), SideText::kA, zh::kKotoExperience);
    } else if (a.Is(IsPlainVerbForm, -1)) {
      SetClassLetter(s, h, 'z');
      SetSlot(s, h, 2, zh::kKotogaAruT2, i);
    } else {
      return;
    }
    a.Off(0, there);
  });
}

}  // namespace karavel::rules

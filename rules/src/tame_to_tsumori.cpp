// The rules of slots 110-127 and 171, ため to つもり: conditionals with いい, lists of たり
// forms, だろうと pairs, the つつ forms, つもり and the senses of ため.
#include <string>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/phrase_tree.h"

namespace karavel::rules {
namespace {

std::string_view ConjType(const JcSentence& s, int w) { return Text(Word(s, w).conj_type); }
std::string_view ConjForm(const JcSentence& s, int w) { return Text(Word(s, w).conj_form); }

// The て form of an い-adjective or the で form of a な-adjective.
bool IsAdjectiveTe(const JcSentence& s, int w) {
  return (CodeInList("|18|19|20|", ConjType(s, w)) && ConjForm(s, w) == "10") ||
         (ConjType(s, w) == "21" && ConjForm(s, w) == "11");
}

bool IsDaOrDe(const Anchor& a, int n) { return a.ActiveBaseFormIn(n, {Sj<"だ">(), Sj<"で">()}); }

// つもり's slot 2 on the verb's head h, which takes 'z'.
void RenderIntention(JcSentence& s, int h, std::string_view text, int link) {
  SetSlot(s, h, 2, text, link);
  SetClassLetter(s, h, 'z');
}

// The first し after a たり form from `from` on, followed by ない or ませ; 0 when none.
int FindShiAfterTari(const JcSentence& s, int from) {
  for (int w = from; w <= s.last_word && w < kMaxNodes; ++w) {
    if (ConjForm(s, w - 1) == "12" && ActiveSurfaceIs(s, w, Sj<"し">()) &&
        (ActiveBaseFormIs(s, w + 1, Sj<"ない">()) || ActiveSurfaceIs(s, w + 1, Sj<"ませ">()))) {
      return w;
    }
  }
  return 0;
}

// (verb)たり…(verb)たりしない: the first たり verb is negated, every later one before し is linked to
// it; し and the negation go.
int RenderTariNegation(JcSentence& s, int a, int b, int shi) {
  SetSlotText(s, HeadOf(s, a), 8, zh::kT2);
  for (int w = b, steps = 0; w != 0 && w < shi && steps < kWalkLimit; w = FindNextByForm(s, w + 1, "12"), ++steps) {
    SetSlot(s, HeadOf(s, w), 8, zh::kT2, a);
  }
  Anchor at(s, shi);
  at.Off(0, 1);
  if (at.PlainSurface(1, Sj<"ませ">())) {
    at.Off(2);
    if (at.PlainSurface(3, Sj<"でした">())) at.Off(3);
  }
  return shi + 2;
}

}  // namespace

// 単に…だけ / のみではない: "not only".
void ExprTanni(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"単に">()}, [&](int k) {
    int m = FindNextActiveSurface(s, k + 1, Sj<"だけ">());
    if (m == 0) m = FindNextActiveSurface(s, k + 1, Sj<"のみ">());
    if (m == 0) return kEndRule;
    Anchor a(s, m);
    bool noun = a.Is(IsNominalPhrase, -1);
    if ((noun || a.Is(IsAdnominalForm, -1)) && a.ActiveSurface(1, Sj<"で">()) && a.ActiveSurface(2, Sj<"は">()) &&
        a.ActiveBaseForm(3, Sj<"ない">())) {
      if (noun) {
        SetMainPiecesWithPendingOverride(s, k, {zh::kT2, zh::kTanni, zh::kT1});
      } else {
        SetMainPiecesWithPendingOverride(s, k, {zh::kT2, zh::kTanni});
      }
      a.Off(0, 3);
    }
    return m + 2;
  });
}

// The いい at w closes a question asked inside a sentence (どこで買ったらいいか教えて).
bool ClosesQuestionInside(const JcSentence& s, int w) {
  int k = IsNoOfAQuestion(s, w + 1) ? w + 2 : w + 1;
  return EmbeddedQuestionVerb(s, k) != 0;
}

// A question asked with ば of what one should do names the doing after 该 (该去哪里？, 该问谁？); with
// たら it ends in 好呢 (在哪里买好呢？), and what to do at all is 怎么办. Asked inside a sentence, たら
// is said as ば is (どこで買ったらいいか教えて: 请告诉我该在哪里买), with no 呢.
void AskWhatOneShouldDo(JcSentence& s, const Anchor& a, int i, int h, int ii) {
  bool tara = a.ConjFormIs(0, "10") && !ClosesQuestionInside(s, ii);
  bool how = a.ActiveBaseForm(0, Sj<"する">()) && a.ActiveSurface(-1, Sj<"どう">());
  if (tara || how) SetSideText(s, h, SideText::kB, tara ? zh::kTaraIiQuestion : zh::kBaIiQuestion);
  if (how) {
    SetMainText(s, i - 1, zh::kIkaniHow);
    SetMainText(s, i, zh::kDoAbout);
  } else if (!tara) {
    SetSlotText(s, h, 2, zh::kShouldAsked);
  }
}

// (conditional)いい / よい: "should I …?" after a question word, else "it is enough to …".
void ExprTaraIi(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    if (!IsVerbConditional(s, i)) return;
    Anchor a(s, i);
    int j = a.Is(IsSymbolWord, 1) ? 2 : 1;
    bool question = HasQuestionWordBefore(s, i);
    bool ii = a.ActiveSurface(j, Sj<"いい">()) || a.ActiveBaseFormIn(j, {Sj<"よい">(), Sj<"良い">(), Sj<"よろしい">()});
    // いい before a noun describes it (早く行けば、いい席に座れる): no "it is enough".
    bool before_noun = a.Is(IsNounLike, j + 1) && !IsNoOfAQuestion(s, i + j + 1);
    if (!ii || HasSCode(s, a.Head(j)) || before_noun) {
      if (question) SetClassLetter(s, a.Head(0), 'z');
      return;
    }
    int h = a.Head(0);
    SetClassLetter(s, h, 'z');
    a.Off(j);
    if (question) {
      AskWhatOneShouldDo(s, a, i, h, i + j);
    } else {
      SetSideText(s, h, SideText::kB, a.ConjFormIs(0, "10") ? zh::kTaraIi : zh::kG27);
    }
  });
}

// (noun)だらけ: "full of".
void ExprDarake(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"だらけ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsNominalPhrase, -1)) {
      SetSlotText(s, a.PhraseHead(-1), 11, zh::kDarake);
      a.Off(0);
      if (a.ActiveBaseForm(1, Sj<"だ">())) a.Off(1);
    }
    return k + 1;
  });
}

void ExprTariShinai(JcSentence& s) {
  int start = 1;
  for (int steps = 0; start <= s.last_word && steps < kWalkLimit; ++steps) {
    int a = FindNextByForm(s, start, "12");
    if (a == 0) return;
    int shi = FindShiAfterTari(s, a + 1);
    if (shi == 0) return;
    int b = FindNextByForm(s, a + 1, "12");
    if (b == 0) return;
    start = shi < b ? shi + 1 : RenderTariNegation(s, a, b, shi);
  }
}

// (noun)たる(noun): "as a …".
void ExprTaru(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"たる">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsNounLike, -1) && a.Is(IsNounLike, 1)) {
      SetSlot(s, a.PhraseHead(-1), 13, zh::kNiShitewa, k);
      SetClassLetter(s, a.Head(0), 'z');
      SetMainText(s, k, zh::kNounDe);
    }
    return k + 1;
  });
}

// …だろうと…だろうと: "whether … or …"; the first two だろう pair.
void ExprDarou(JcSentence& s) {
  static const std::string kWhetherItIs = std::string(zh::kDonnaDemo) + std::string(zh::kT1);
  ScanKeys(s, KeyField::kSurface, {Sj<"だろう">()}, [&](int k1) {
    int k2 = FindNextActiveSurface(s, k1 + 1, Sj<"だろう">());
    if (k2 == 0) return kEndRule;
    if (ActiveSurfaceIs(s, k1 + 1, Sj<"と">()) && ActiveSurfaceIs(s, k2 + 1, Sj<"と">())) {
      SetSlot(s, PhraseHeadOf(s, k1 - 1), 7, kWhetherItIs, k1);
      SetSlot(s, HeadOf(s, k2 - 1), 7, zh::kSoretomo, k2);
      for (int w : {k1, k2, k1 + 1, k2 + 1}) SwitchOff(s, w);
    }
    return k2 + 2;
  });
}

// (adjective)方ではない: "not particularly".
void ExprHoudewaNai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!(a.Is(IsAdjectiveTerminalChecked, 0) || a.Is(IsNaAdjectiveAdnominal, 0)) ||
        !a.ActiveSurfaceIn(1, {Sj<"方">(), Sj<"ほう">()}) || !a.ActiveSurface(2, Sj<"で">()) ||
        !a.ActiveSurface(3, Sj<"は">()) || !a.ActiveBaseForm(4, Sj<"ない">())) {
      return;
    }
    SetSlotPiecesWithPendingOverride(s, a.PhraseHead(0), 7, {zh::kT2, zh::kHoudewaNai}, i + 1);
    SetClassLetter(s, a.Head(0), 'z');
    SetClassLetter(s, i, 'z');
    a.Off(1, 4);
  });
}

namespace {

// Sleeping done before one meant to (寝てしまった, 眠ってしまった) is falling asleep: 睡着了, never 睡觉了.
void SayFallenAsleep(JcSentence& s, int verb) {
  if (BaseFormIsOneOf(s, verb, {&Sj<"寝る">(), &Sj<"ねる">(), &Sj<"眠る">(), &Sj<"ねむる">()})) {
    SetMainText(s, verb, zh::kFallAsleep);
  }
}

}  // namespace

// てしまう, てたまらない, てしかたがない.
void ExprTeShikataganai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    bool te = a.Is(IsVerbTeForm, 0);
    bool te_or_adjective = te || IsAdjectiveTe(s, i);
    FirstMatch(
        [&] {
          if (!te || !a.ActiveBaseForm(1, Sj<"しまう">())) return false;
          SetMainText(s, i + 1, zh::kChangeLe);
          SayFallenAsleep(s, i);
          return true;
        },
        [&] {
          if (!te_or_adjective || !a.ActiveBaseFormIn(1, {Sj<"堪らない">(), Sj<"たまらない">()})) return false;
          SetSlotText(s, a.PhraseHead(0), 10, zh::kKagiriB);
          a.Off(1);
          return true;
        },
        [&] {
          if (!te_or_adjective || !a.ActiveBaseFormIn(1, {Sj<"仕方がない">(), Sj<"仕方ない">(), Sj<"しかたがない">(),
                                                          Sj<"しかたない">()})) {
            return false;
          }
          SetSlotText(s, a.PhraseHead(0), 10, zh::kTeShikataganai);
          a.Off(1);
          return true;
        });
  });
}

void ExprTsutsuAru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVerbRenyou, 0) || !a.ActiveSurface(1, Sj<"つつ">()) || !a.ActiveBaseForm(2, Sj<"ある">())) return;
    SetSlot(s, a.Head(0), 2, zh::kTeiruTokoroda, i + 1);
    a.Off(1, 2);
  });
}

// (continuative)つつ(も): つつ itself stays.
void ExprTsutsu(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVerbRenyou, 0) || !a.ActiveSurface(1, Sj<"つつ">())) return;
    SetSlot(s, a.Head(0), 7, zh::kNagara, i + 1);
    if (a.ActiveSurface(2, Sj<"も">())) a.Off(2);
  });
}

// つもり (だ / で / はない) after a verb, then the auxiliary つもりだ.
void ExprTsumori(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"つもり">(), Sj<"積もり">()}, [&](int k) {
    Anchor a(s, k);
    FirstMatch(
        [&] {  // ているつもりだ
          if (!a.Is(IsVerbTeForm, -2) || !a.ActiveBaseForm(-1, Sj<"いる">()) || !IsDaOrDe(a, 1)) return false;
          RenderIntention(s, a.Head(-2), zh::kKatoOmou, k);
          a.Off(0, 1);
          return true;
        },
        [&] {  // するつもりだ
          if (!a.Is(IsVerbBaseForm, -1) || !IsDaOrDe(a, 1)) return false;
          RenderIntention(s, a.Head(-1), zh::kTsumori, k);
          a.Off(0, 1);
          return true;
        },
        [&] {  // したつもりだ
          if (!a.Is(IsVerbTaForm, -1) || !IsDaOrDe(a, 1)) return false;
          RenderIntention(s, a.Head(-1), zh::kTaTsumori, k);
          a.Off(0, 1);
          return true;
        },
        [&] {  // するつもりはない, plain or polite (つもりはありません)
          if (!a.Is(IsPlainVerbForm, -1) || !a.ActiveBaseFormIn(1, {Sj<"は">(), Sj<"が">()})) return false;
          bool polite = a.ActiveBaseForm(2, Sj<"ある">()) && a.ActiveSurface(3, Sj<"ませ">()) &&
                        a.ActiveSurface(4, Sj<"ん">());
          if (!polite && !a.ActiveBaseForm(2, Sj<"ない">())) return false;
          int h = a.Head(-1);
          SetSlotPiecesWithPendingOverride(s, h, 2, {zh::kT2, zh::kWantTo}, k);
          SetClassLetter(s, h, 'z');
          a.Off(0, polite ? 4 : 2);
          return true;
        });
    return k + 3;
  });
  auto find = [&](int start) {
    int k = FindNextActiveBaseForm(s, start, Sj<"つもりだ">());
    return k != 0 ? k : FindNextActiveSurface(s, start, Sj<"積もりだ">());
  };
  ScanFoundBy(s, find, [&](int k) {
    Anchor a(s, k);
    FirstMatch(
        [&] {
          if (!a.Is(IsVerbTeForm, -2) || !a.ActiveBaseForm(-1, Sj<"いる">())) return false;
          RenderIntention(s, a.Head(-2), zh::kTsumoridaTeiru, k);
          a.Off(0);
          return true;
        },
        [&] {
          if (!a.Is(IsVerbBaseForm, -1)) return false;
          RenderIntention(s, a.Head(-1), zh::kTsumori, k);
          a.Off(0);
          return true;
        },
        [&] {
          if (!a.Is(IsVerbTaForm, -1)) return false;
          RenderIntention(s, a.Head(-1), zh::kTaTsumorida, k);
          a.Off(0);
          return true;
        });
    return k + 3;
  });
}

// ため, late in the phase: purpose, cause, benefit.
void ExprTame(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"ため">(), Sj<"為">()}, [&](int k) {
    Anchor a(s, k);
    bool ni = a.ActiveSurface(1, Sj<"に">());
    bool ni_or_no = ni || a.ActiveSurface(1, Sj<"の">());
    // A cause before のために is one, as before のため (病気のために休んだ: 因为生病请假了).
    bool caused = ni && k > 2 && a.ActiveSurface(-1, Sj<"の">()) && transfer::NamesACause(s, a.at(-2));
    FirstMatch(
        [&] {  // ためには
          if (!ni || !a.ActiveBaseForm(2, Sj<"は">())) return false;
          SetSlot(s, a.PhraseHead(0), 7, zh::kY16, k);
          a.Off(0, 2);
          SetClassLetter(s, a.PhraseHead(-1), 'z');
          SetClassLetter(s, a.Head(-1), 'z');
          return true;
        },
        [&] {  // ためになる
          if (k == 1 || !ni || !a.ActiveBaseForm(2, Sj<"なる">())) return false;
          int h = a.PhraseHead(-1);
          SetSlot(s, h, 6, zh::kNiTaishite, k);
          AppendSideText(s, h, SideText::kA, zh::kTameniNaru);
          a.Off(0, 2);
          return true;
        },
        [&] {  // (noun)のため; the text stays only before an open phrase
          if ((ni_or_no && !caused) || !a.Is(IsNominalPhrase, -2) || !a.ActiveSurface(-1, Sj<"の">())) return false;
          if (caused) a.Off(1);
          int p = a.PhraseHead(-1);
          int hd = a.Head(-1);
          SetSlot(s, p, 7, zh::kG13, k - 1);
          SetClassLetter(s, p, 'z');
          SetClassLetter(s, hd, 'z');
          // Rain or snow alone as the cause is its falling (雨のため: 由于下雨), an illness falling ill
          // (病気のため: 由于生病); 大雨 and 大雪 stand as they are (由于大雪).
          int cause = a.at(-2);
          bool bare = SurfaceIs(s, cause, Sj<"雨">()) || SurfaceIs(s, cause, Sj<"雪">());
          if (bare && CopulaFor(s, cause, 0) == transfer::zh::kFallingWeather) {
            PrefixFirstTranslation(s, cause, transfer::zh::kFallingWeather);
          }
          if (SurfaceIs(s, cause, Sj<"病気">()) || SurfaceIs(s, cause, Sj<"病">())) {
            PrefixFirstTranslation(s, cause, zh::kFallingIll);
          }
          a.Off(-1, 0);
          char next = Node(s, a.PhraseHead(1)).mark[0];
          if (next != '*' && next != '?') SetSlot(s, hd, 7, "", 0);
          return true;
        },
        [&] {  // (clause)ため: cause after a past, a state or an adjective (準備中のため), else purpose
          if (ni_or_no || !(a.Is(IsAdnominalForm, -1) || a.Is(IsNaAdjective, -1))) return false;
          bool cause = a.Is(IsVerbTaForm, -1) || a.PlainBaseForm(-1, Sj<"だ">()) || a.PlainBaseForm(-1, Sj<"いる">()) ||
                       a.Is(IsIAdjective, -1) || a.Is(IsNaAdjective, -1);
          if (cause) {
            SetSlot(s, a.PhraseHead(0), 7, zh::kNodakara, k);
          } else {
            SetSlot(s, a.PhraseHead(-1), 7, zh::kY16, k);
          }
          a.Off(0);
          SetClassLetter(s, a.Head(-1), 'z');
          SetClassLetter(s, a.PhraseHead(-1), 'z');
          return true;
        },
        [&] {  // ために / ための
          if (!ni_or_no) return false;
          SetSlot(s, a.PhraseHead(0), 7, zh::kY16, k);
          a.Off(0);
          bool plain_ni = a.PlainSurface(1, Sj<"に">());
          if (plain_ni) a.Off(1);
          SetClassLetter(s, a.Head(-1), 'z');
          if (a.ActiveSurface(-1, Sj<"の">())) a.Off(-1);
          int next = a.PhraseHead(1);
          if (plain_ni && Node(s, next).mark[0] == 'K') SetMarkFirst(s, next, '*');
          return true;
        });
    return k + 1;
  });
}

}  // namespace karavel::rules

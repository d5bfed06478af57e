// The rules of slots 130-141 and 178, であれ to といい: copula and negation constructions (であれ,
// である, でない限り, なければならない, じゃない, ではないか), て-form constructions (ている最中だ,
// て済む, てもかまわない) and と constructions (と相俟って, とあれば, といい).
#include <string_view>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/chinese_texts.h"

namespace karavel::rules {
namespace {

// ---- Conjugation codes compared directly ----

bool TypeIn(const JcSentence& s, int w, std::string_view types) {
  return CodeInList(types, Text(Word(s, w).conj_type));
}
bool FormIs(const JcSentence& s, int w, std::string_view form) { return Text(Word(s, w).conj_form) == form; }

// A na-adjective form: `form21` in type 21, `form2223` (one higher) in its variants 22 and 23.
bool NaAdjectiveForm(const JcSentence& s, int w, std::string_view form21, std::string_view form2223) {
  return (TypeIn(s, w, "|21|") && FormIs(s, w, form21)) || (TypeIn(s, w, "|22|23|") && FormIs(s, w, form2223));
}
bool NaAdjectiveDe(const JcSentence& s, int w) { return NaAdjectiveForm(s, w, "11", "12"); }
bool IsIAdjectiveType(const JcSentence& s, int w) { return TypeIn(s, w, "|18|19|20|"); }

// The negation ない in a conditional form (なければ, なかったら).
bool ConditionalNegation(const JcSentence& s, int w) { return FormIs(s, w, "5") || FormIs(s, w, "9"); }

// ---- であれ / であっても ----

void Deare(JcSentence& s, int i) {
  Anchor a(s, i);
  int p = a.PhraseHead(0);
  bool nominal = a.Is(IsNominalPhrase, 0);
  FirstMatch(
      [&] {
        if (!nominal || !a.ActiveSurface(1, Sj<"であって">()) || !a.ActiveSurface(2, Sj<"も">())) return false;
        SetSlot(s, p, 7, zh::kDeattemo, i + 1);
        a.Off(1, 2);
        return true;
      },
      [&] {
        if (!nominal || !a.ActiveSurface(1, Sj<"であれ">())) return false;
        SetSlot(s, p, 7, zh::kDeare, i + 1);
        a.Off(1);
        return true;
      },
      [&] {
        if (!NaAdjectiveForm(s, i, "24", "25") || !a.ActiveSurface(1, Sj<"も">())) return false;
        SetSlot(s, p, 7, zh::kAdjectiveDeattemo, i + 1);
        a.Off(1);
        return true;
      },
      [&] {
        if (!NaAdjectiveForm(s, i, "17", "18")) return false;
        SetSlot(s, p, 7, zh::kAdjectiveDeare, i + 1);
        return true;
      });
}

// ---- ている最中だ / ているところだ ----

// The case of ている / ておる after the て-form word a; false when none holds.
bool RenderInProgress(JcSentence& s, int a) {
  Anchor at(s, a);
  int h = at.Head(0);
  return FirstMatch(
      [&] {
        if (!at.ActiveSurface(2, Sj<"最中">()) || !at.ActiveBaseForm(3, Sj<"だ">())) return false;
        SetSlot(s, h, 6, zh::kTeiruTokoroda, a);
        SetSideText(s, h, SideText::kB, zh::kUchiniT3);
        at.Off(1, 3);
        return true;
      },
      [&] {
        if (!at.ActiveSurface(2, Sj<"ところ">()) || !at.ActiveBaseForm(3, Sj<"だ">())) return false;
        SetSlot(s, h, 13, zh::kTeiruTokoroda, a + 1);
        at.Off(1, 3);
        return true;
      },
      [&] {
        if (!at.ActiveSurface(2, Sj<"ところ">()) || !at.ActiveBaseForm(3, Sj<"へ">())) return false;
        SetSlot(s, h, 13, zh::kTeiruTokoroda, a + 1);
        SetSideText(s, h, SideText::kB, zh::kUchiniT3);
        at.Off(1, 3);
        return true;
      },
      [&] {
        if (!at.ActiveSurface(2, Sj<"ところへ">())) return false;
        SetSlot(s, h, 13, zh::kTeiruTokoroda, a + 1);
        SetSideText(s, h, SideText::kB, zh::kUchiniT3);
        at.Off(1, 2);
        return true;
      });
}

// ---- でない限り / でないと / でなければ ----

struct KagiriTexts {
  std::string_view kagiri, to, conditional;
};

// The three cases of a group: after 限り, after と, or the negation itself conditional. `neg` is
// the offset of ない from i.
bool RenderKagiri(JcSentence& s, const Anchor& a, int neg, const KagiriTexts& texts) {
  int p = a.PhraseHead(0);
  int i = a.at(0);
  return FirstMatch(
      [&] {
        if (!a.ActiveSurfaceIn(neg + 1, {Sj<"かぎり">(), Sj<"限り">()})) return false;
        SetSlot(s, p, 7, texts.kagiri, i + 1);
        a.Off(1, neg + 1);
        return true;
      },
      [&] {
        if (!a.ActiveSurface(neg + 1, Sj<"と">())) return false;
        SetSlot(s, p, 7, texts.to, i + 1);
        a.Off(1, neg + 1);
        return true;
      },
      [&] {
        if (!ConditionalNegation(s, a.at(neg))) return false;
        SetSlot(s, p, 7, texts.conditional, i + 1);
        a.Off(1, neg);
        return true;
      });
}

// ---- なければならない / なくてはならない ----

// One of the three spellings of "must", each with its own four texts.
struct MustGroup {
  std::string_view naranai, ga_naranai, naranaku_naru, ga_naranaku_naru;
};

// A "must" closed in the past (ならなかった, いけませんでした) says what one had to do (只好).
bool MustWasPast(const JcSentence& s, int e) { return IsPastForm(s, e) || SurfaceIs(s, e, Sj<"でした">()); }

// The construction from word i to e (where the negation ends), after word w = i - 1.
void RenderMust(JcSentence& s, int i, int e, const MustGroup& g) {
  int w = i - 1;
  if (ActiveBaseFormIs(s, e + 1, Sj<"なる">())) {
    if (!ActiveSurfaceIs(s, w, Sj<"が">()) && !ActiveSurfaceIs(s, w, Sj<"で">())) {
      SetSlot(s, HeadOf(s, w), 5, g.naranaku_naru, i);
    } else {
      SetSlot(s, PhraseHeadOf(s, w), 5, g.ga_naranaku_naru, i);
      SwitchOff(s, w);
    }
    Anchor(s, i).Off(0, e + 1 - i);
    return;
  }
  int p = PhraseHeadOf(s, w);
  SetSlot(s, p, 2, MustWasPast(s, e) ? zh::kY1 : g.naranai, i);
  Anchor(s, i).Off(0, e - i);
  if (ActiveSurfaceIs(s, w, Sj<"が">())) {
    SetSlot(s, p, 2, g.ga_naranai, w);
    SwitchOff(s, w);
  }
}

// The offset of the last word of なりません or いけません (with でした after it in the past) from
// offset n, 0 when there is none: the polite close of a "must".
int PoliteMustEnd(const Anchor& a, int n) {
  if (!a.ActiveSurfaceIn(n, {Sj<"なり">(), Sj<"いけ">()}) || !a.ActiveSurface(n + 1, Sj<"ませ">()) ||
      !a.ActiveSurface(n + 2, Sj<"ん">())) {
    return 0;
  }
  if (a.ActiveSurface(n + 3, Sj<"でした">())) return n + 3;
  if (a.ActiveSurface(n + 3, Sj<"でし">()) && a.ActiveSurface(n + 4, Sj<"た">())) return n + 4;
  return n + 2;
}

// The offset of the last word of what closes a negative condition into "must" (いけない, ならない,
// だめだ, their polite forms) from offset n, 0 when there is none.
int MustCloseEnd(const Anchor& a, int n) {
  if (a.ActiveBaseFormIn(n, {Sj<"いけない">(), Sj<"ならない">(), Sj<"だめだ">(), Sj<"駄目だ">()})) return n;
  if (a.ActiveSurfaceIn(n, {Sj<"だめ">(), Sj<"駄目">(), Sj<"ダメ">()})) {
    return a.ActiveSurfaceIn(n + 1, {Sj<"だ">(), Sj<"です">()}) ? n + 1 : n;
  }
  return PoliteMustEnd(a, n);
}

// なければ / ないと closed into "must", and なくては closed politely: the offset of the close's
// last word from the anchor, 0 when there is none.
int MustAfterNakereba(const Anchor& a) { return a.ActiveSurface(0, Sj<"なければ">()) ? MustCloseEnd(a, 1) : 0; }
int MustAfterNaito(const Anchor& a) {
  return a.ActiveSurface(0, Sj<"ない">()) && a.ActiveSurface(1, Sj<"と">()) ? MustCloseEnd(a, 2) : 0;
}
int PoliteMustAfterNakutewa(const Anchor& a) {
  return a.ActiveSurface(0, Sj<"なくて">()) && a.ActiveSurface(1, Sj<"は">()) ? PoliteMustEnd(a, 2) : 0;
}

// ---- ではないか / じゃない ----

// 不是 on slot 15 of p, its first character through the pending override; 吗 on text B when asked.
void RenderNotCopula(JcSentence& s, int p, int link, bool question) {
  if (SetSlotWithPendingOverride(s, p, 15, zh::kT2, link)) AppendSlotText(s, p, 15, zh::kT1);
  if (question) SetSideText(s, p, SideText::kB, zh::kJanaiQuestion);
}

// The ん or の at i turns the verb or adjective right before it into what is explained.
bool ExplainsAPredicate(const JcSentence& s, int i) {
  bool formal = SurfaceIs(s, i, Sj<"ん">()) || SurfaceIs(s, i, Sj<"の">());
  bool noun = Text(Word(s, i).pos_group) == "6" && Text(Word(s, i).pos_subgroup) == "8";
  bool predicate = IsVerbLike(s, i - 1) || IsPredicateWord(s, i - 1) || Text(Word(s, i - 1).pos_group) == "14";
  return formal && noun && i > 1 && predicate;
}

bool QuestionAt(const Anchor& a, int n) {
  return a.ActiveSurface(n, Sj<"か">()) || a.PlainSurfaceIn(n, {Sj<"？">(), "?"});
}

}  // namespace

void ExprDeare(JcSentence& s) {
  ScanPositions(s, [&](int i) { Deare(s, i); });
}

// Ends for the sentence at the first て-form word not followed by いる or おる.
void ExprSaichuu(JcSentence& s) {
  ScanFoundBy(s, [&](int start) { return FindNextByForm(s, start, "11"); },
              [&](int a) {
                if (!ActiveBaseFormIs(s, a + 1, Sj<"いる">()) && !ActiveBaseFormIs(s, a + 1, Sj<"おる">())) {
                  return kEndRule;
                }
                if (RenderInProgress(s, a)) SetClassLetter(s, HeadOf(s, a + 1), 'z');
                return a + 1;
              });
}

void ExprSumu(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"済む">()}, [&](int k) {
    Anchor a(s, k);
    FirstMatch(
        [&] {  // 一万円で済む
          if (!(a.Is(IsNominalPhrase, -2) || a.Is(IsAdverbialParticle, -2)) || !a.ActiveSurface(-1, Sj<"で">())) {
            return false;
          }
          SetMainText(s, k, zh::kDakedeIiThen);
          a.Off(-1);
          return true;
        },
        [&] {  // 謝って済む, 安くて済む, 簡単で済む
          int w = k - 1;
          bool te = a.Is(IsVerbTeForm, -1) || (IsIAdjectiveType(s, w) && FormIs(s, w, "10")) || NaAdjectiveDe(s, w);
          if (!te) return false;
          SetMainText(s, k, zh::kDakedeIiThen);
          return true;
        });
    return k + 1;
  });
}

// Group A (noun で ない) holds the position even when none of its cases does.
void ExprNaiKagiri(JcSentence& s) {
  static constexpr KagiriTexts kNoun = {zh::kDeNaiKagiri, zh::kDeNaiTo, zh::kDeNakereba};
  static constexpr KagiriTexts kAdjective = {zh::kAdjectiveDeNaiKagiri, zh::kAdjectiveDeNaiTo,
                                             zh::kAdjectiveDeNakereba};
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (a.Is(IsNounLike, 0) && a.ActiveSurface(1, Sj<"で">()) && a.ActiveBaseForm(2, Sj<"ない">())) {
      if (RenderKagiri(s, a, 2, kNoun)) SetClassLetter(s, a.Head(2), 'z');
      return;
    }
    if (NaAdjectiveDe(s, i) && a.ActiveBaseForm(1, Sj<"ない">())) {
      if (RenderKagiri(s, a, 1, kAdjective)) SetClassLetter(s, a.Head(1), 'z');
    }
  });
}

void ExprNakerebaNaranai(JcSentence& s) {
  static constexpr MustGroup kOneWord = {zh::kG20, zh::kMustHaveA, zh::kComeToMustA, zh::kComeToMustHaveA};
  static constexpr MustGroup kNakereba = {zh::kMust, zh::kMustHaveB, zh::kComeToMustB, zh::kComeToMustHaveB};
  static constexpr MustGroup kNakutewa = {zh::kMustC, zh::kMustHaveC, zh::kComeToMustC, zh::kComeToMustHaveC};
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (a.ActiveBaseForm(0, Sj<"なければならない">())) {
      RenderMust(s, i, i, kOneWord);
    } else if (a.ActiveSurface(0, Sj<"なければ">()) && a.ActiveBaseForm(1, Sj<"ならない">())) {
      SetClassLetter(s, a.Head(0), 'z');
      RenderMust(s, i, i + 1, kNakereba);
    } else if (a.ActiveSurface(0, Sj<"なくて">()) && a.ActiveSurface(1, Sj<"は">()) &&
               a.ActiveBaseForm(2, Sj<"ならない">())) {
      RenderMust(s, i, i + 2, kNakutewa);
    } else if (int e = MustAfterNakereba(a); e != 0) {
      SetClassLetter(s, a.Head(0), 'z');
      RenderMust(s, i, i + e, kNakereba);
    } else if (int e = PoliteMustAfterNakutewa(a); e != 0) {
      RenderMust(s, i, i + e, kNakutewa);
    } else if (int e = MustAfterNaito(a); e != 0) {
      SetClassLetter(s, a.Head(0), 'z');
      RenderMust(s, i, i + e, kNakereba);
    }
  });
}

// The ではないか scan runs over the whole sentence before the じゃない scan begins.
void ExprJanai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    int p = a.PhraseHead(0);
    FirstMatch(
        [&] {
          if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"で">()) || !a.ActiveSurface(2, Sj<"は">()) ||
              !a.ActiveBaseForm(3, Sj<"ない">()) || !a.ActiveSurface(4, Sj<"か">())) {
            return false;
          }
          RenderNotCopula(s, p, i + 1, true);
          a.Off(1, 4);
          return true;
        },
        [&] {
          if (!NaAdjectiveDe(s, i) || !a.ActiveSurface(1, Sj<"は">()) || !a.ActiveBaseForm(2, Sj<"ない">()) ||
              !a.ActiveSurface(3, Sj<"か">())) {
            return false;
          }
          RenderNotCopula(s, p, i + 1, true);
          a.Off(1, 3);
          return true;
        });
  });
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    int p = a.PhraseHead(0);
    bool ja_nai = a.ActiveSurface(1, Sj<"じゃ">()) && a.ActiveBaseForm(2, Sj<"ない">());
    FirstMatch(
        [&] {
          if (!a.Is(IsNominalPhrase, 0) || !ja_nai) return false;
          bool ka = a.ActiveSurface(3, Sj<"か">());
          // 高いんじゃない？: a clause explained with ん and asked with じゃない puts forward what is
          // likely so, asked to be confirmed (很贵吧？); ん, じゃ and ない say nothing, the tone's 吧 all.
          if (!ka && QuestionAt(a, 3) && ExplainsAPredicate(s, i)) {
            a.Off(0, 2);
            return true;
          }
          RenderNotCopula(s, p, i + 1, ka);
          a.Off(1, ka ? 3 : 2);
          return true;
        },
        [&] {
          if (!NaAdjectiveForm(s, i, "13", "14") || !a.ActiveBaseForm(1, Sj<"ない">())) return false;
          bool ka = a.ActiveSurface(2, Sj<"か">());
          // Stated, the quality is simply denied (静かじゃない: 不安静, 好きじゃない: 不喜欢); asked, it
          // is "isn't it" (不是…吗), the tone alone giving 吗 after a question mark.
          if (QuestionAt(a, 2)) {
            RenderNotCopula(s, p, i + 1, ka);
          } else {
            SetSlotWithPendingOverride(s, p, 15, zh::kT2, i + 1);
          }
          a.Off(1, ka ? 2 : 1);
          return true;
        },
        [&] {
          if (!IsIAdjectiveType(s, i) || !ja_nai) return false;
          // A quality is denied with くない, so じゃない after it points the quality out: asked, "isn't
          // it very" (高いじゃない？: 不是很贵吗？), one 吗 for a question mark or か; stated, as じゃん
          // (広いじゃない: 很宽敞嘛).
          bool ka = a.ActiveSurface(3, Sj<"か">());
          if (QuestionAt(a, 3)) {
            RenderNotCopula(s, p, i + 1, ka);
            AppendSlotText(s, p, 15, zh::kJanaiDegree);
          } else {
            SetSlot(s, p, 15, zh::kJanaiDegree, i + 1);
            SetSideText(s, p, SideText::kB, zh::kJanaiPointsOut);
          }
          a.Off(1, ka ? 3 : 2);
          return true;
        });
  });
}

namespace {
// Only marks, です and final particles follow word n: it closes the sentence.
bool ClosesTheSentence(const JcSentence& s, int n) {
  for (int k = n + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (!IsSymbolWord(s, k) && !IsFinalParticle(s, k) && !SurfaceIs(s, k, Sj<"です">())) return false;
  }
  return true;
}

// Noun + でいい closing the sentence: the noun will do (それでいい: 那个就行; asked, 咖啡可以吗?).
bool RenderDeIi(JcSentence& s, const Anchor& a, int i) {
  if (!a.Is(IsNounLike, 0) || !a.ActiveSurface(1, Sj<"で">()) ||
      !a.ActiveSurfaceIn(2, {Sj<"いい">(), Sj<"よい">(), Sj<"良い">()}) || !ClosesTheSentence(s, i + 2)) {
    return false;
  }
  bool asked = false;
  for (int k = i + 3; k <= s.last_word && k < kMaxNodes; ++k) asked = asked || QuestionAt(a, k - i);
  a.Off(1);
  SetMainText(s, i + 2, asked ? zh::kTeIi : zh::kDakedeIiThen);  // 可以, 就行
  return true;
}
// The words that give leave from word 2 on: いい, よい, よろしい or かまわない, one word; かまわ and
// ない, two; the polite かまいません, three. 0 when none does.
int LeaveWords(const Anchor& a) {
  if (a.ActiveSurfaceIn(2, {Sj<"いい">(), Sj<"よい">(), Sj<"良い">(), Sj<"よろしい">(), Sj<"構わない">(),
                            Sj<"かまわない">()})) {
    return 1;
  }
  if (a.ActiveSurfaceIn(2, {Sj<"かまわ">(), Sj<"構わ">()}) && a.ActiveBaseForm(3, Sj<"ない">())) return 2;
  bool polite = a.ActiveSurfaceIn(2, {Sj<"かまい">(), Sj<"構い">()}) && a.ActiveSurface(3, Sj<"ませ">()) &&
                a.ActiveSurface(4, Sj<"ん">());
  return polite ? 3 : 0;
}
}  // namespace

void ExprTemoKamawanai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (RenderDeIi(s, a, i)) return;
    bool te_mo = a.ActiveSurface(1, Sj<"も">()) && (a.Is(IsVerbTeForm, 0) || a.Is(IsAdjectiveTeForm, 0));
    bool demo = a.Is(IsNounLike, 0) && a.ActiveSurface(1, Sj<"でも">());
    if (!te_mo && !demo) return;
    bool sashitsukae = a.ActiveSurfaceIn(2, {Sj<"差し支え">(), Sj<"さしつかえ">()});
    FirstMatch(
        [&] {
          int leave = LeaveWords(a);
          if (leave == 0) return false;
          // After a verb it gives leave, as ていい does: 可以 before the verb (可以拍照吗), not
          // 也可以 after it, which reads "doing that too is fine".
          if (a.Is(IsVerbTeForm, 0)) {
            SetSlot(s, a.Head(0), 2, zh::kTeIi, a.at(1));
            a.Off(1, 1 + leave);
            return true;
          }
          a.Off(1);
          if (leave > 1) a.Off(3, 1 + leave);
          bool any = demo && IsQuestionWord(Text(Word(s, i).surface));
          SetMainText(s, i + 2, any ? zh::kAnyWillDo : zh::kTemoIi);
          return true;
        },
        [&] {
          if (!sashitsukae || !a.ActiveSurface(3, Sj<"が">()) || !a.ActiveBaseForm(4, Sj<"ない">())) return false;
          a.Off(1);
          SetMainText(s, i + 2, zh::kSashitsukaeGaNai);
          a.Off(3, 4);
          return true;
        },
        [&] {
          if (!sashitsukae || !a.ActiveBaseForm(3, Sj<"ない">())) return false;
          a.Off(1);
          SetMainText(s, i + 2, zh::kSashitsukaeNai);
          a.Off(3);
          return true;
        });
  });
}

// One attempt per sentence, at the first でも.
void ExprDemoNakereba(JcSentence& s) {
  int k1 = FindNextActiveSurface(s, 1, Sj<"でも">());
  if (k1 == 0) return;
  Anchor a1(s, k1);
  if (!a1.ActiveSurface(1, Sj<"なければ">()) || !a1.Is(IsNominalPhrase, -1)) return;
  int k2 = FindNextActiveSurface(s, k1 + 2, Sj<"でも">());
  if (k2 == 0) return;
  Anchor a2(s, k2);
  if (!a2.ActiveBaseForm(1, Sj<"ない">()) || !a2.Is(IsNominalPhrase, -1)) return;
  SetSlot(s, a1.PhraseHead(-1), 7, zh::kDemoNakereba, k1);
  SetSlot(s, a2.Head(-1), 7, zh::kDemoNai, k2);
  a1.Off(0, 1);
  a2.Off(0, 1);
  SetClassLetter(s, a1.Head(1), 'z');
}

void ExprToAimatte(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"と">()) ||
        !a.ActiveSurfaceIn(2, {Sj<"相俟って">(), Sj<"あいまって">()})) {
      return;
    }
    SetSlot(s, a.PhraseHead(0), 7, zh::kToAimatte, i + 1);
    a.Off(1, 2);
  });
}

void ExprToAreba(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    bool before = a.Is(IsNominalPhrase, 0) || a.Is(IsAdjectivalNounStem, 0) || a.Is(IsTerminalForm, 0);
    if (!before || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveSurface(2, Sj<"あれば">())) return;
    SetSlot(s, a.PhraseHead(0), 7, zh::kToAreba, i + 1);
    a.Off(1, 2);
    SetClassLetter(s, a.Head(2), 'z');
  });
}

namespace {

// といいですね, といいな, といいけど: いい closes a wish, not advice (といいですよ). Returns the ね, な or
// なあ to switch off with it, or a けど or のに that ends the sentence; -1 for one that goes on (its
// 但是 stays), 0 when no such word follows.
int WishCloserAfter(const Anchor& a, int n) {
  if (a.PlainSurface(n, Sj<"です">())) ++n;
  if (a.PlainSurfaceIn(n, {Sj<"ね">(), Sj<"な">(), Sj<"なあ">(), Sj<"なぁ">()})) return n;
  if (!a.PlainSurfaceIn(n, {Sj<"けど">(), Sj<"けれど">(), Sj<"のに">()})) return 0;
  bool ends = !a.Is(IsLeaf, n + 1) || a.PlainSurfaceIn(n + 1, {Sj<"。">(), Sj<"！">(), Sj<"…">()});
  return ends ? n : -1;
}

}  // namespace

// 聞くといい: 最好 is said of the whole predicate, before its manner and means (最好早点睡觉, 最好坐公共汽车
// 去); the verb keeps its Chinese. Closed by
// ね, な or けど it is a wish: 希望, said of the whole sentence (希望明天天晴).
void ExprToIi(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVerbTerminal, 0) || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveBaseFormIn(2, {Sj<"いい">(), Sj<"よい">(), Sj<"良い">(), Sj<"よろしい">()})) return;
    int closer = WishCloserAfter(a, 3);
    if (closer != 0) {
      SetSlotText(s, a.Head(0), 15, transfer::zh::kHopeThat);
      if (closer > 0) a.Off(closer);
    } else {
      SetSlot(s, a.Head(0), 7, zh::kToIi, i + 1);
    }
    a.Off(1, 2);
  });
}

// One attempt per sentence, at the first 言い (else いい): AといいBといい.
void ExprToIiToIi(JcSentence& s) {
  auto find = [&](int start) {
    int k = FindNextActiveSurface(s, start, Sj<"言い">());
    return k != 0 ? k : FindNextActiveSurface(s, start, Sj<"いい">());
  };
  int k1 = find(1);
  if (k1 == 0 || !ActiveSurfaceIs(s, k1 - 1, Sj<"と">()) || !IsNominalPhrase(s, k1 - 1)) return;
  int k2 = find(k1 + 2);
  if (k2 == 0 || !ActiveSurfaceIs(s, k2 - 1, Sj<"と">()) || !IsNominalPhrase(s, k2 - 1)) return;
  SetSideText(s, HeadOf(s, k1 - 1), SideText::kA, zh::kToIiFirst);
  SetSideText(s, HeadOf(s, k2 - 1), SideText::kA, zh::kToIiSecond);
  Anchor(s, k1).Off(-1, 0);
  Anchor(s, k2).Off(-1, 0);
}

// である before a noun: 作为 on the noun phrase before it; である + こと / の goes with its noun.
void ExprDearu(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"である">()}, [&](int k) {
    Anchor a(s, k);
    bool before = a.Is(IsNounLike, -1) || a.PosGroupIs(-1, "1");
    bool after = a.Is(IsNounLike, 1) || a.PlainSurface(1, Sj<"「">());
    if (!before || !after) return k + 1;
    if (!a.ActiveSurfaceIn(1, {Sj<"こと">(), Sj<"の">()})) {
      SetSlot(s, a.PhraseHead(-1), 13, zh::kNiShitewa, k);
      a.Off(0);
    } else {
      SetClassLetter(s, a.Head(0), 'z');
      SetClassLetter(s, a.PhraseHead(0), 'z');
      a.Off(0, 1);
    }
    return k + 1;
  });
}

}  // namespace karavel::rules

// The rules of slots 97-114 and 185, すぎる to たびに: degree (すぎる, それほど), wish (たいほど,
// たいものだ, たくてしかたがない), limits (だけ, すら, せめて), appearance (そう) and the ず forms.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

bool IsSugiru(const Anchor& a, int n) { return a.ActiveBaseFormIn(n, {Sj<"すぎる">(), Sj<"過ぎる">()}); }

// The word at offset n ends the sentence: after it (and a polite ます or ました) come only a full
// stop or a final particle (高すぎます。, 高すぎるね).
bool EndsSentence(const Anchor& a, int n) {
  int next = a.ActiveSurfaceIn(n + 1, {Sj<"ます">(), Sj<"ました">()}) ? n + 2 : n + 1;
  return a.PosGroupIs(next, "1") || (a.PosGroupIs(next, "9") && a.PosSubgroupIs(next, "4"));
}

// The word at offset n closes a clause of reason or contrast (高すぎるので, 多すぎますが): Chinese says
// it as it would a sentence (太贵了，…).
bool EndsReasonClause(const Anchor& a, int n) {
  int next = a.ActiveSurfaceIn(n + 1, {Sj<"ます">()}) ? n + 2 : n + 1;
  return a.PosGroupIs(next, "9") && a.PosSubgroupIs(next, "3") &&
         a.ActiveSurfaceIn(next, {Sj<"ので">(), Sj<"から">(), Sj<"が">(), Sj<"けど">(), Sj<"けれど">()});
}

// にすぎない / にすぎません: the phrase before に takes "only" in slot 13 and both it and すぎる's
// head close their phrases ('*'); すぎる's head loses its template.
void RenderNiSuginai(JcSentence& s, const Anchor& a, int last, std::string_view first, std::string_view second) {
  int h = a.PhraseHead(0);
  SetSlotPiecesWithPendingOverride(s, h, 13, {first, second}, a.at(1));
  a.Off(1, last);
  SetMarkFirst(s, h, '*');
  int v = a.Head(2);
  SetMarkFirst(s, v, '*');
  SetText(EditNode(s, v).template_text, "");
}

// The negation at offset n closes a question that asks for agreement (高すぎない？, 長すぎなかった？,
// 高すぎないですか).
bool AsksForAgreement(const Anchor& a, int n) {
  if (!a.ActiveBaseForm(n, Sj<"ない">())) return false;
  return a.PlainSurface(n + 1, Sj<"？">()) || (a.ActiveSurface(n + 1, Sj<"です">()) && a.ActiveSurface(n + 2, Sj<"か">()));
}

// 高すぎる as said: 太 before the quality, 有点太 after a little (少し辛すぎる: 有点太辣了); asked with a
// negation for agreement (高すぎない？) 是不是 before it, the negation and the question's words gone, and
// 了 closing it (是不是太贵了？).
void SayTooMuch(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  bool a_little = a.ActiveSurfaceIn(-1, {Sj<"少し">(), Sj<"ちょっと">()}) && a.Is(IsAdverb, -1);
  std::string degree(a_little ? zh::kSugiruSomewhat : zh::kSugiruAdjective);
  if (a_little) a.Off(-1);
  bool asked = AsksForAgreement(a, 2);
  if (asked) {
    degree.insert(0, zh::kKadouka);
    a.Off(2);
    if (a.ActiveSurface(3, Sj<"です">())) a.Off(3, 4);
    SetSideText(s, h, SideText::kC, zh::kChangeLe);
  }
  SetSlotText(s, h, 10, degree);
  // As the predicate that closes the sentence or a clause of reason or cause, 太 needs 了 after it (太贵了,
  // 吃太多了, 太辣了，吃不了).
  if (!asked && (EndsSentence(a, 1) || EndsReasonClause(a, 1) || a.Is(IsExcessTeForm, 1))) {
    SetSideText(s, h, SideText::kA, zh::kChangeLe);
  }
  a.Off(1);
}

bool NominalOrAdnominal(const Anchor& a, int n) { return a.Is(IsNominalPhrase, n) || a.Is(IsAdnominalForm, n); }

// だけで + ない / なくて / なく.
bool IsNegationAfterDakede(const Anchor& a, int n) {
  return a.ActiveBaseForm(n, Sj<"ない">()) || a.ActiveSurfaceIn(n, {Sj<"なくて">(), Sj<"なく">()});
}

// だけでなく / だけではない: slot 7 of the phrase in pieces, "is" behind a noun.
void RenderNotOnly(JcSentence& s, const Anchor& a, std::string_view first, std::string_view second) {
  int p = a.PhraseHead(0);
  if (a.Is(IsNominalPhrase, 0)) {
    SetSlotPiecesWithPendingOverride(s, p, 7, {first, second, zh::kT1}, a.at(1));
  } else {
    SetSlotPiecesWithPendingOverride(s, p, 7, {first, second}, a.at(1));
  }
}

// …ずに + いる られる ない / おる れる ない from offset n.
bool IsCannotHelp(const Anchor& a, int n) {
  return (a.ActiveBaseForm(n, Sj<"いる">()) && a.ActiveBaseForm(n + 1, Sj<"られる">()) &&
          a.ActiveBaseForm(n + 2, Sj<"ない">())) ||
         (a.ActiveBaseForm(n, Sj<"おる">()) && a.ActiveBaseForm(n + 1, Sj<"れる">()) &&
          a.ActiveBaseForm(n + 2, Sj<"ない">()));
}

// The cases of a ず after an irrealis verb at i (the ず is consumed already).
void RenderZu(JcSentence& s, int i) {
  Anchor a(s, i);
  int hd = a.Head(0);
  bool ni = a.ActiveSurface(2, Sj<"に">());
  FirstMatch(
      [&] {  // ずにいる
        if (!ni || !a.ActiveBaseForm(3, Sj<"いる">())) return false;
        SetSlotWithPendingOverride(s, hd, 8, zh::kNaideIru, i + 1);
        a.Off(2, 3);
        return true;
      },
      [&] {  // ずにすむ
        if (!ni || !a.ActiveBaseFormIn(3, {Sj<"済む">(), Sj<"すむ">()})) return false;
        SetSlotWithPendingOverride(s, hd, 8, zh::kZuniSumu, i + 1);
        a.Off(2, 3);
        return true;
      },
      [&] {  // ずにはいられない
        if (!ni || !a.ActiveBaseForm(3, Sj<"は">()) || !IsCannotHelp(a, 4)) return false;
        SetSlotPiecesWithPendingOverride(s, hd, 5, {zh::kT2, zh::kZuniIrarenai}, i);
        a.Off(2, 6);
        return true;
      },
      [&] {  // ずにはおかない
        if (!ni || !a.ActiveBaseForm(3, Sj<"は">()) || !a.ActiveBaseForm(4, Sj<"置く">()) ||
            !a.ActiveBaseForm(5, Sj<"ない">())) {
          return false;
        }
        SetSlot(s, hd, 5, zh::kZuniwaOkanai, i);
        a.Off(2, 5);
        return true;
      },
      [&] {  // ずにいられない
        if (!ni || !IsCannotHelp(a, 3)) return false;
        SetSlotPiecesWithPendingOverride(s, hd, 5, {zh::kT2, zh::kZuniIrarenai}, i);
        a.Off(2, 5);
        return true;
      },
      [&] {  // (noun)によらず
        if (!a.ActiveSurface(-1, Sj<"に">()) || !a.ActiveSurface(0, Sj<"よら">()) || !a.Is(IsNounLike, -2)) {
          return false;
        }
        SetSlotPiecesWithPendingOverride(s, a.Head(-1), 7, {zh::kT2, zh::kNiYorazu}, i - 1);
        a.Off(-1, 0);
        return true;
      },
      [&] {  // のみならず
        if (!NominalOrAdnominal(a, -2) || !a.ActiveSurface(-1, Sj<"のみ">()) || !a.ActiveSurface(0, Sj<"なら">())) {
          return false;
        }
        SetSlot(s, a.Root(-2), 7, zh::kUeNotOnly, i - 1);
        a.Off(-1, 0);
        return true;
      },
      [&] {  // のみ / だけにとどまらず
        if (!a.ActiveSurfaceIn(-2, {Sj<"のみ">(), Sj<"だけ">()}) || !a.ActiveSurface(-1, Sj<"に">()) ||
            !a.ActiveSurfaceIn(0, {Sj<"止まら">(), Sj<"留まら">(), Sj<"とどまら">()})) {
          return false;
        }
        int r = a.Root(-3);
        SetClassLetter(s, r, 'z');
        SetSlotPiecesWithPendingOverride(s, r, 7, {zh::kT2, zh::kNiTodomarazu}, i - 2);
        a.Off(-2, 0);
        return true;
      },
      [&] {  // a plain ず; ておらず is "not yet"
        bool te_ora = a.Is(IsVerbTeForm, -1) && a.PlainSurface(0, Sj<"おら">());
        SetSlotWithPendingOverride(s, hd, 8, te_ora ? zh::kNaiUchiSlot : zh::kT2, i + 1);
        if (ni) a.Off(2);
        return true;
      });
}

}  // namespace

void ExprSugiru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    FirstMatch(
        [&] {  // 高すぎる, 静かすぎる
          bool stem = a.Is(IsAdjectiveStem, 0) || a.Is(IsAdjectivalNounStem, 0) || a.Is(IsNaAdjectiveRenyou, 0);
          if (!stem || !IsSugiru(a, 1)) return false;
          SayTooMuch(s, a);
          return true;
        },
        [&] {  // 食べすぎる
          if (!a.Is(IsVerbRenyou, 0) || !IsSugiru(a, 1)) return false;
          SetSideText(s, a.Head(0), SideText::kA, zh::kSugiruVerb);
          if (EndsSentence(a, 1) || EndsReasonClause(a, 1) || a.Is(IsExcessTeForm, 1)) {
            AppendSideText(s, a.Head(0), SideText::kA, zh::kChangeLe);
          }
          a.Off(1);
          return true;
        },
        [&] {  // にすぎない / ぬ
          if (!a.ActiveSurface(1, Sj<"に">()) || !IsSugiru(a, 2) ||
              !a.ActiveBaseFormIn(3, {Sj<"ない">(), Sj<"ぬ">()})) {
            return false;
          }
          RenderNiSuginai(s, a, 3, zh::kNiKagirazu, zh::kNiSuginai);
          return true;
        },
        [&] {  // にすぎません
          if (!a.ActiveSurface(1, Sj<"に">()) || !a.ActiveSurfaceIn(2, {Sj<"すぎ">(), Sj<"過ぎ">()}) ||
              !a.ActiveSurface(3, Sj<"ませ">()) || !a.ActiveSurface(4, Sj<"ん">())) {
            return false;
          }
          RenderNiSuginai(s, a, 4, zh::kNiSuginaiPoliteA, zh::kNiSuginaiPoliteB);
          return true;
        });
  });
}

// (noun)すら…ない: "even … not"; the negation stays for the later phases.
void ExprSura(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"すら">()}, [&](int k) {
    int n = FindNextActiveBaseForm(s, k + 1, Sj<"ない">());
    if (n == 0) return kEndRule;
    Anchor a(s, k);
    int h = a.Head(-1);
    SetSlot(s, h, 7, zh::kG2, k);
    SetSideText(s, h, SideText::kA, zh::kSuraAll);
    if (a.ActiveSurface(1, Sj<"も">())) a.Off(1);
    return n + 1;
  });
}

// すんでのことに…ところだった: the adverb renders it; ところ (だった) goes.
void ExprSundenokotoni(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"すんでのことに">(), Sj<"もう少し">()}, [&](int k) {
    int m = FindNextActiveBaseForm(s, k + 1, Sj<"ところ">());
    if (m == 0) return kEndRule;
    Anchor a(s, m);
    if (a.ActiveSurface(1, Sj<"だった">())) {
      a.Off(0, 1);
    } else if (!a.ActiveSurface(1, Sj<"で">()) && !a.ActiveSurface(2, Sj<"だった">())) {
      a.Off(0, 2);
    }
    return m + 1;
  });
}

// (noun)のせいか / (clause)せいか; the first key decides for the sentence.
void ExprSeika(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"せい">(), Sj<"ため">(), Sj<"為">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.PlainSurface(1, Sj<"か">())) return kEndRule;
    FirstMatch(
        [&] {
          if (!a.Is(IsNominalPhrase, -2) || !a.ActiveSurface(-1, Sj<"の">())) return false;
          SetSlot(s, a.PhraseHead(0), 7, zh::kNoSeika, k);
          a.Off(-1, 1);
          SetClassLetter(s, a.Head(-1), 'z');
          return true;
        },
        [&] {
          if (!a.Is(IsAdnominalForm, -1)) return false;
          SetSlot(s, a.PhraseHead(0), 7, zh::kSeika, k);
          a.Off(0, 1);
          SetClassLetter(s, a.Head(-1), 'z');
          return true;
        });
    return k + 1;
  });
}

// せめて…ぐらい / だけでも: "at least".
void ExprSemete(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"せめて">()}, [&](int k) {
    int m = FindNextActiveBaseForm(s, k + 1, Sj<"ぐらい">());
    if (m == 0) m = FindNextActiveBaseForm(s, k + 1, Sj<"だけ">());
    if (m == 0) return kEndRule;
    Anchor a(s, m);
    bool dake = a.ActiveSurface(0, Sj<"だけ">());
    if (dake && !a.ActiveSurface(1, Sj<"でも">())) return kEndRule;
    SetMainText(s, k, dake ? zh::kDakedemo : zh::kSemeteGurai);
    a.Off(0, 1);
    return m + 1;
  });
}

// (stem)そうなら: "if it looks like …".
void ExprSounara(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"そう">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(1, Sj<"なら">())) return kEndRule;
    if (a.Is(IsAdjectiveStem, -1) || a.Is(IsAdjectivalNounStem, -1) || a.Is(IsVerbRenyou, -1)) {
      int h = a.Head(-1);
      SetSlot(s, h, 1, zh::kT4, k);
      SetSideText(s, h, SideText::kB, zh::kSounara);
      a.Off(0, 1);
    }
    return k + 1;
  });
}

// (verb)そうになる: "almost". It needs the なる: そう and に before a negation (降りそうにない) are
// "unlikely", which ExprSou renders.
void ExprSouniNaru(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"そう">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveBaseForm(2, Sj<"なる">())) {
      SetSlot(s, a.Head(-1), 7, zh::kSouniNaru, k);
      a.Off(0, 2);
    }
    return k + 3;
  });
}

// (verb)そうに(も)ない: "unlikely"; the negation goes when に or も says it.
void ExprSou(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"そう">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsVerbRenyou, -1)) return kEndRule;
    int n = FindNextNegation(s, k + 1);
    if (n == 0) return kEndRule;
    SetSlotText(s, a.Head(-1), 15, zh::kSouniNai);
    a.Off(0);
    FirstMatch(
        [&] {
          if (!a.ActiveSurface(1, Sj<"に">()) || !a.ActiveSurface(2, Sj<"も">())) return false;
          a.Off(1, 2);
          DropNegation(s, n);
          return true;
        },
        [&] {
          if (!a.ActiveSurfaceIn(1, {Sj<"に">(), Sj<"も">()})) return false;
          a.Off(1);
          DropNegation(s, n);
          return true;
        });
    return n + 1;
  });
}

// (noun)そのもの: "itself"; the key stays and carries it.
void ExprSonomono(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"そのもの">(), Sj<"その物">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsNominalPhrase, -1)) return kEndRule;
    SetClassLetter(s, a.PhraseHead(-1), 'z');
    SetMainText(s, k, zh::kSonomono);
    return k + 1;
  });
}

// それほど…ない: "not that much"; the negation is in the text.
void ExprSorehodo(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"それほど">()}, [&](int k) {
    int n = FindNextNegation(s, k + 1);
    if (n == 0 || n == k + 1) return kEndRule;
    SetMainText(s, k, zh::kSorehodo);
    DropNegation(s, n);
    if (SurfaceIs(s, k + 1, Sj<"でも">())) SwitchOff(s, k + 1);
    return n + 1;
  });
}

// 泣きたいほど, 泣きたいくらい: a wish one almost has (简直想要哭); ほど stays for the quality it measures to
// take the clause after 得 (疼得简直想要哭).
void ExprTaiHodo(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"たい">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsVerbRenyou, -1)) return kEndRule;
    if (a.ActiveSurfaceIn(1, {Sj<"くらい">(), Sj<"ほど">()})) {
      SetSlot(s, a.Head(-1), 5, zh::kTaiHodo, k);
      a.Off(0, a.ActiveSurfaceIn(1, {Sj<"ほど">()}) ? 0 : 1);
    }
    return k + 1;
  });
}

// たいものだ; before と思う only たい goes (the thinking says the wish).
void ExprTaiMono(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"たい">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsVerbRenyou, -1)) return kEndRule;
    FirstMatch(
        [&] {
          if (!a.ActiveSurface(1, Sj<"もの">()) || !a.ActiveBaseForm(2, Sj<"だ">())) return false;
          SetSlot(s, a.Head(-1), 5, zh::kTaiMono, k);
          a.Off(0, 2);
          return true;
        },
        [&] {
          if (!a.ActiveSurface(1, Sj<"と">()) || !a.ActiveBaseFormIn(2, {Sj<"思う">(), Sj<"おもう">()})) return false;
          a.Off(0);
          return true;
        });
    return k + 1;
  });
}

// たくてしかたがない: たくて and the four words after it go; the scan goes on after them either way.
void ExprTakuteShiyou(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"たくて">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsVerbRenyou, -1)) return kEndRule;
    if (a.ActiveBaseFormIn(1, {Sj<"しかた">(), Sj<"仕方">(), Sj<"仕様">(), Sj<"しよう">()}) &&
        a.ActiveSurface(2, Sj<"が">()) && a.ActiveBaseForm(3, Sj<"ない">())) {
      SetSlot(s, a.Head(-1), 5, zh::kTakuteShiyou, k);
      a.Off(0, 4);
    }
    return k + 5;
  });
}

// だけ after a noun or an adnominal form: two chains at each word, the second seeing what the
// first consumed.
void ExprDake(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    auto dake_de = [&] {
      return NominalOrAdnominal(a, 0) && a.ActiveSurface(1, Sj<"だけ">()) && a.ActiveSurface(2, Sj<"で">());
    };
    FirstMatch(
        [&] {  // だけでいい
          if (!dake_de() || !a.ActiveBaseFormIn(3, {Sj<"よい">(), Sj<"いい">(), Sj<"良い">()})) return false;
          int h = a.PhraseHead(0);
          SetSlot(s, h, 5, zh::kKagiriA, i + 1);
          SetSideText(s, h, SideText::kB, zh::kDakedeIiThen);
          a.Off(1, 3);
          return true;
        },
        [&] {  // だけでなく / だけでない
          if (!dake_de() || !IsNegationAfterDakede(a, 3)) return false;
          RenderNotOnly(s, a, zh::kT2, zh::kDakedenaku);
          // 英語だけでなく中国語も話せる: the first of the two is set apart (不单单是英语，也会说汉语).
          int p = a.PhraseHead(0);
          bool joins = a.ActiveSurfaceIn(3, {Sj<"なく">(), Sj<"なくて">()});
          if (joins && Text(Node(s, p).text_d).empty()) SetSideText(s, p, SideText::kD, transfer::zh::kComma);
          a.Off(1, 3);
          return true;
        },
        [&] {  // だけではない
          if (!dake_de() || !a.ActiveSurface(3, Sj<"は">()) || !a.ActiveBaseForm(4, Sj<"ない">())) return false;
          RenderNotOnly(s, a, zh::kDakedewaNaiA, zh::kDakedewaNaiB);
          a.Off(1, 4);
          return true;
        });
    FirstMatch(
        [&] {  // だけでは
          if (!dake_de() || !a.ActiveSurface(3, Sj<"は">())) return false;
          SetSlot(s, a.PhraseHead(0), 7, zh::kDakedewa, i + 1);
          a.Off(1, 3);
          return true;
        },
        [&] {  // だけでも: the でも is rendered as the particle phase renders it
          if (!NominalOrAdnominal(a, 0) || !a.ActiveSurface(1, Sj<"だけ">()) || !a.ActiveSurface(2, Sj<"でも">())) {
            return false;
          }
          SetSlot(s, a.PhraseHead(0), 10, zh::kDakedemo, i + 1);
          TranslateQuestionWord(s, i + 2);
          a.Off(1, 2);
          return true;
        });
  });
}

// たとえ…ても / でも / としても: "even if … also".
void ExprTatoe(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"たとえ">(), Sj<"例え">()}, [&](int k) {
    int m = FindNextActiveKey(s, k + 1, KeyField::kSurface, {Sj<"ても">(), Sj<"でも">(), Sj<"としても">()});
    if (m == 0) return kEndRule;
    SetMainText(s, k, zh::kT3);
    SetSlotText(s, GoverningPhraseOf(s, m + 1), 16, zh::kT5);
    SwitchOff(s, m);
    return m + 1;
  });
}

// (noun)の度に / (verb)たびに: every time. 每次 opens the noun or the clause (每次旅行的时候, 每次看这张照片
// 的时候), and what happens each time takes 都 (都想起家乡).
void ExprTabini(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"度">(), Sj<"たび">()}, [&](int k) {
    Anchor a(s, k);
    bool every_time = FirstMatch(
        [&] {
          if (!a.Is(IsNominalPhrase, -2) || !a.ActiveSurface(-1, Sj<"の">())) return false;
          int h = a.PhraseHead(-2);
          SetSlot(s, h, 6, zh::kEveryTime, k);
          SetClassLetter(s, h, 'z');
          a.Off(-1);
          SetMainText(s, k, zh::kUchiniT3);
          return true;
        },
        [&] {
          if (!a.Is(IsPlainVerbForm, -1)) return false;
          SetSlot(s, a.PhraseHead(0), 1, zh::kEveryTime, k);
          int h = a.Head(-1);
          SetClassLetter(s, h, 'z');
          SetSideText(s, h, SideText::kB, zh::kUchiniT3);
          a.Off(0);
          return true;
        });
    if (every_time) {
      if (a.ActiveSurface(1, Sj<"に">())) a.Off(1);
      if (int each_time = HeadPhraseOf(s, a.PhraseHead(0)); each_time != 0) SetSlotText(s, each_time, 16, zh::kSuraAll);
    }
    return k + 1;
  });
}

// A ず after an irrealis verb, late in the phase: whatever follows, the ず goes, and one case
// renders it.
void ExprZuniSumu(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    if (!IsIrrealisForm(s, i) || !ActiveSurfaceIs(s, i + 1, Sj<"ず">())) return;
    SwitchOff(s, i + 1);
    RenderZu(s, i);
  });
}

}  // namespace karavel::rules

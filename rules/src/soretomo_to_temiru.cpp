// The rules of slots 44-60, それとも to てみる, with ことになる (slot 170) and the late mixed rule (slot
// 183): formal nouns and auxiliaries that close a clause (限り, 傍ら, がち, ごと, ことができる, そうだ,
// てみる) and the correlatives …か、それとも…か and …かと言えば.
#include <string>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/phase_kit.h"

namespace karavel::rules {
namespace {

// The words before two correlated か (or before a question word) are of one kind.
bool SameClauseKind(const JcSentence& s, int a, int b) {
  for (auto kind : {IsNominalPhrase, IsAdjectivalNounStem, IsAdjectiveTerminal, IsVerbTerminal}) {
    if (kind(s, a) && kind(s, b)) return true;
  }
  return ActiveBaseFormIs(s, a, Sj<"だ">()) && ActiveBaseFormIs(s, b, Sj<"だ">());
}

// What may close the clause of a …か that a rule takes up: a noun, a な-stem or a terminal form.
bool ClosesQuestionClause(const Anchor& a, int n) {
  return a.Is(IsNominalPhrase, n) || a.Is(IsAdjectivalNounStem, n) || a.Is(IsAdjectiveTerminal, n) ||
         a.Is(IsVerbTerminal, n);
}

// こと / 事 followed by the particle(s) at the given offset: the plain verb before こと at k-3.
bool PlainVerbThenKoto(const Anchor& a) {
  return a.Is(IsPlainVerbForm, -3) && a.ActiveSurfaceIn(-2, {Sj<"こと">(), Sj<"事">()});
}

// A verb denied with ない before こと (行かないこと): what one decides not to do, the negation kept.
bool DeniedVerbThenKoto(const Anchor& a) {
  return a.ActiveBaseForm(-3, Sj<"ない">()) && a.Is(IsIrrealisForm, -4) && a.ActiveSurfaceIn(-2, {Sj<"こと">(), Sj<"事">()});
}

// What ことができる says one can do: 会 of a skill learned (日本語を話すことができる: 会说日语), else 能
// of what is possible or allowed (安く泊まることができる: 能便宜地住, here 会 would say "will").
std::string_view AbilityOf(const JcSentence& s, int verb) {
  bool skill = BaseFormIsOneOf(s, verb, {&Sj<"話す">(), &Sj<"書く">(), &Sj<"読む">(), &Sj<"泳ぐ">(), &Sj<"弾く">()});
  return skill ? zh::kNaiTomoKagiranaiParticle : zh::kY6;
}

// The negated potential: 不 (or the pending 必ずしも override) then the ability.
void WriteCannot(JcSentence& s, int p, int link, std::string_view ability) {
  if (SetSlotWithPendingOverride(s, p, 8, zh::kT2, link)) AppendSlot(s, p, 8, ability, link);
}

// One pass of the late mixed rule: a find-next scan from word 1 that resumes after each key.
template <typename Rule>
void LatePass(JcSentence& s, KeyField field, std::string_view key, Rule rule) {
  ScanKeys(s, field, {key}, [&](int k) {
    rule(Anchor(s, k), k);
    return k + 1;
  });
}

}  // namespace

// AとBとどちらが… asks which of two: liked, it asks 你喜欢A还是B (the hearer's liking, 还是 between the two);
// before a quality the two are listed and どちら is 哪个 (公共汽车和火车哪个快？).
namespace {

// The first word that closes the second of the two before どちら at k: its と (AとBとどちら) or では
// (AとBではどちら); 0 when there is none.
int CloseOfTheSecond(const JcSentence& s, int k) {
  if (k < 5) return 0;
  if (ActiveSurfaceIs(s, k - 1, Sj<"と">()) && IsParticle(s, k - 1)) return k - 1;
  if (SurfaceIs(s, k - 1, Sj<"は">()) && ActiveSurfaceIs(s, k - 2, Sj<"で">()) && IsParticle(s, k - 2)) return k - 2;
  return 0;
}

// The と after the first of the two, before the second noun (which may have an の phrase of its own:
// このバスと次のバスと); 0 when there is none.
int FirstOfTwo(JcSentence& s, int k) {
  int close = CloseOfTheSecond(s, k);
  if (close == 0 || !IsNounLike(s, close - 1)) return 0;
  for (int j = close - 2; j > 1; --j) {
    if (ActiveSurfaceIs(s, j, Sj<"と">()) && IsParticle(s, j) && IsNounLike(s, j - 1)) return j;
    if (IsSymbolWord(s, j) || (IsParticle(s, j) && !SurfaceIs(s, j, Sj<"の">()))) return 0;
  }
  return 0;
}

void AskWhichOfTwo(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"どちら">(), Sj<"どっち">()}, [&](int k) {
    int first = FirstOfTwo(s, k);
    if (first == 0 || !ActiveSurfaceIs(s, k + 1, Sj<"が">())) return k + 1;
    int predicate = k + 2;
    // 还是 joins two listed with と; two set off by では stay listed (东京和大阪哪个…).
    if (IsLikingWord(s, predicate) && CloseOfTheSecond(s, k) != k - 1) return k + 1;
    if (IsLikingWord(s, predicate)) {
      if (!SetSideText(s, PhraseHeadOf(s, first), SideText::kA, zh::kSoretomo)) return k + 1;
      SetSlot(s, PhraseHeadOf(s, predicate), 7, transfer::zh::kHearerAsked, k);
      SwitchOff(s, first);
      SwitchOff(s, k);
      // 还是 asks already: no 吗.
      if (int ka = FindNextActiveSurface(s, predicate, Sj<"か">()); ka != 0 && IsSymbolWord(s, ka + 1)) SwitchOff(s, ka);
    } else if (!SetMainText(s, k, zh::kWhichOfTwo)) {
      return k + 1;
    }
    for (int close = CloseOfTheSecond(s, k); close < k; ++close) SwitchOff(s, close);
    return k + 1;
  });
}

}  // namespace

// …か、それとも…か: whether … or …; then AとBとどちら, the other way of asking which of two.
void ExprSoretomo(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"か">()}, [&](int k) {
    int m = FindNextActiveSurface(s, k + 1, Sj<"か">());
    if (m == 0) return kEndRule;
    if (EmbeddedQuestionVerb(s, k) != 0) return k + 1;  // 何時に始まるか知っていますか asks one thing
    int or_word = FindNextActiveSurface(s, k + 1, Sj<"それとも">());
    int p1 = PhraseHeadOf(s, k);
    int p2 = PhraseHeadOf(s, m);
    if (!SameClauseKind(s, k - 1, m - 1) || HeadPhraseOf(s, p1) != p2) return k + 1;
    SetSlot(s, p1, 7, zh::kT1, k);
    SetSlot(s, p2, 7, zh::kSoretomo, m);
    bool da_before_k = ActiveBaseFormIs(s, k - 1, Sj<"だ">());
    bool da_before_m = ActiveBaseFormIs(s, m - 1, Sj<"だ">());
    SwitchOff(s, k);
    SwitchOff(s, m);
    if (or_word != 0) SwitchOff(s, or_word);
    if (da_before_k) SwitchOff(s, k - 1);
    if (da_before_m) SwitchOff(s, m - 1);
    return k + 1;
  });
  AskWhichOfTwo(s);
}

// (verb) 限り: as long as … (then) …
void ExprKagiriA(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"限り">(), Sj<"かぎり">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsPlainVerbForm, -1)) return k + 1;
    int h = a.Head(-1);
    SetClassLetter(s, h, 'z');
    SetSlot(s, h, 1, zh::kKagiriA, k);
    SetSlot(s, MainClauseHead(s, k + 1), 7, zh::kT6, k);
    a.Off(0);
    return k + 1;
  });
}

// (adjective) 限りだ: extremely …
void ExprKagiriB(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"限り">(), Sj<"かぎり">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsIAdjective, -1) && a.ActiveBaseForm(1, Sj<"だ">())) {
      SetSideText(s, a.Head(-1), SideText::kA, zh::kKagiriB);
      a.Off(0, 1);
    }
    return k + 1;
  });
}

// (verb) 限りでは: as far as …
void ExprKagiriC(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"限り">(), Sj<"かぎり">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsPlainVerbForm, -1) && a.ActiveSurface(1, Sj<"で">()) && a.ActiveSurface(2, Sj<"は">())) {
      SetSlot(s, a.Head(-1), 1, zh::kNiOujite, k);
      a.Off(0, 2);
    }
    return k + 1;
  });
}

// (continuative) がたい: hard to …
void ExprGatai(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"難い">(), Sj<"がたい">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsVerbRenyou, -1)) {
      SetSlot(s, a.Head(-1), 12, zh::kKaneru, k);
      a.Off(0);
    }
    return k + 1;
  });
}

// (verb) かたわら / (サ変 noun) のかたわら: while … (also) …
void ExprKatawara(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"傍ら">(), Sj<"かたわら">()}, [&](int k) {
    Anchor a(s, k);
    FirstMatch(
        [&] {
          if (!a.Is(IsPlainVerbForm, -1)) return false;
          int h = a.Head(-1);
          SetSlot(s, h, 2, zh::kNagara, k);
          SetClassLetter(s, h, 'z');
          a.Off(0);
          SetSlot(s, MainClauseHead(s, k + 1), 2, zh::kNagara, k);
          return true;
        },
        [&] {
          if (!a.Is(IsSahenNoun, -2) || !a.ActiveSurface(-1, Sj<"の">())) return false;
          SetSlot(s, a.PhraseHead(-1), 7, zh::kNagara, k);
          a.Off(-1, 0);
          // The main clause's slot 2 links the の, and its slot-7 link (slot 7 itself unwritten)
          // the key.
          int m = MainClauseHead(s, k + 1);
          SetSlot(s, m, 2, zh::kNagara, k - 1);
          SetSlotLink(s, m, 7, k);
          return true;
        });
    return k + 1;
  });
}

// (continuative) がち / (noun) がち: tends to …
void ExprGachi(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"がち">()}, [&](int k) {
    Anchor a(s, k);
    bool matched = FirstMatch(
        [&] {
          if (!a.Is(IsVerbRenyou, -1)) return false;
          SetSlotText(s, a.Head(-1), 10, zh::kK1);
          return true;
        },
        [&] {
          if (!a.Is(IsNominalPhrase, -1)) return false;
          SetSlotText(s, a.Root(-1), 10, zh::kK1);
          return true;
        });
    if (matched) {
      bool da = a.ActiveBaseForm(1, Sj<"だ">());
      a.Off(0);
      if (da) a.Off(1);
    }
    return k + 1;
  });
}

// …かと言えば / かというと: if you ask whether …
void ExprIttara(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface,
           {Sj<"言う">(), Sj<"いう">(), Sj<"言えば">(), Sj<"言ったら">(), Sj<"いえば">(), Sj<"いったら">()},
           [&](int k) {
             Anchor a(s, k);
             if (!a.ActiveSurface(-1, Sj<"と">()) || !a.ActiveSurface(-2, Sj<"か">()) || !ClosesQuestionClause(a, -3)) {
               return k + 1;
             }
             SetClassLetter(s, a.Head(0), 'z');
             SetSlot(s, a.PhraseHead(-2), 1, zh::kIttara, k - 1);
             a.Off(-2, 0);
             if (a.PlainSurfaceIn(0, {Sj<"いう">(), Sj<"言う">()}) && a.ActiveSurface(1, Sj<"と">())) a.Off(1);
             return k + 1;
           });
}

namespace {

// A plain verb or adjective said in one character asks whether with its own yes-or-no form (来不来,
// 贵不贵; 有没有 for ある), as Chinese does, rather than with 是不是 before it.
bool SayWhetherWithThePredicate(JcSentence& s, int w) {
  if (!IsActive(s, w) || Node(s, w).main_text[0] != '\0') return false;
  if (!IsVerbTerminal(s, w) && !IsAdjectiveTerminal(s, w)) return false;
  std::string_view word = FirstTranslation(s, w);
  if (word.size() != 2 || (static_cast<unsigned char>(word[0]) & 0x80) == 0) return false;
  bool have = BaseFormIs(s, w, Sj<"ある">());
  std::string text(word);
  text += have ? transfer::zh::kNotHave : transfer::zh::kNegation;
  text += word;
  return SetMainText(s, w, text);
}

// 空いている asked whether (空いているかどうか聞いてから: 先问问有没有空): whether there is room, 有没有
// before the verb's own 空, the いる said by them.
bool SayWhetherThereIsRoom(JcSentence& s, int w) {
  if (!IsActive(s, w) || !BaseFormIs(s, w, Sj<"いる">()) || !IsVerbTeForm(s, w - 1) ||
      !BaseFormIsOneOf(s, w - 1, {&Sj<"空く">(), &Sj<"あく">()}) || Node(s, w - 1).main_text[0] != '\0') {
    return false;
  }
  std::string text(transfer::zh::kExistsHave);
  text += transfer::zh::kNotHave;
  text += transfer::zh::kExistsHave;
  text += FirstTranslation(s, w - 1);
  if (!SetMainText(s, w - 1, text)) return false;
  SwitchOff(s, w);
  return true;
}

}  // namespace

// …かどうか (について): whether or not …
void ExprKadoukaNitsuite(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"どうか">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurface(-1, Sj<"か">()) && (ClosesQuestionClause(a, -2) || a.ActiveBaseForm(-2, Sj<"だ">()))) {
      bool about = a.ActiveSurface(1, Sj<"について">());
      if (about || !(SayWhetherWithThePredicate(s, k - 2) || SayWhetherThereIsRoom(s, k - 2))) {
        SetSlot(s, a.PhraseHead(-2), 2, about ? zh::kKadoukaAbout : zh::kKadouka, k);
      }
      a.Off(-1, 0);
    }
    return k + 1;
  });
}

// (verb) か(どうか)にかかる: depends on whether …
void ExprKadoukaKakaru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"かかる">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(-1, Sj<"に">())) return k + 1;
    FirstMatch(
        [&] {
          if (!a.ActiveSurface(-2, Sj<"どうか">()) || !a.ActiveSurface(-3, Sj<"か">()) || !a.Is(IsVerbTerminal, -4)) {
            return false;
          }
          SetSlot(s, a.Head(-4), 7, zh::kKadoukaKakaru, k - 3);
          SetMainText(s, k, zh::kIkanniYoru);
          a.Off(-3, -1);
          return true;
        },
        [&] {
          if (!a.ActiveSurface(-2, Sj<"か">()) || !a.Is(IsVerbTerminal, -3)) return false;
          SetSlot(s, a.Head(-3), 7, zh::kKadoukaKakaru, k - 2);
          SetMainText(s, k, zh::kIkanniYoru);
          a.Off(-2, -1);
          return true;
        });
    return k + 1;
  });
}

// (verb) ことができる / ことができない / ことができなくなる: can …, cannot …, can no longer …
void ExprKotogaDekiru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"できる">(), Sj<"出来る">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurfaceIn(-1, {Sj<"が">(), Sj<"は">()}) || !PlainVerbThenKoto(a)) return k + 1;
    SetClassLetter(s, a.Head(-3), 'z');
    a.Off(-2, 0);
    int p = a.PhraseHead(-2);
    int n = k + 1;
    if (!a.PlainBaseFormIn(1, {Sj<"ない">(), Sj<"ぬ">(), Sj<"ず">()})) {
      if (a.PlainSurface(1, Sj<"ませ">()) && a.PlainBaseForm(2, Sj<"ぬ">())) {
        a.Off(1, 2);
        WriteCannot(s, p, k, AbilityOf(s, a.at(-3)));
      } else {
        SetSlot(s, p, 8, AbilityOf(s, a.at(-3)), k);
      }
      return k + 1;
    }
    if (a.PlainSurface(1, Sj<"なく">()) && a.ActiveBaseForm(2, Sj<"なる">())) {
      SetSlotText(s, p, 8, zh::kKotogaDekinaku);
      a.Off(2);
      if (a.Is(IsVerbTaForm, 2) || a.PlainSurface(3, Sj<"ました">())) AppendSideText(s, p, SideText::kA, zh::kChangeLe);
    } else {
      WriteCannot(s, p, n, AbilityOf(s, a.at(-3)));
    }
    a.Off(1);
    SetSlotLink(s, p, 8, n);
    return k + 1;
  });
}

// (noun) ごと / (verb) ごとに: every …
void ExprGoto(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"毎">(), Sj<"ごと">()}, [&](int k) {
    Anchor a(s, k);
    bool matched = FirstMatch(
        [&] {
          if (!a.Is(IsNominalPhrase, -1)) return false;
          SetSlotText(s, a.PhraseHead(-1), 11, zh::kAtari);
          return true;
        },
        [&] {
          if (!a.Is(IsPlainVerbForm, -1)) return false;
          int h = a.Head(-1);
          SetSlotText(s, h, 11, zh::kAtari);
          SetClassLetter(s, h, 'y');
          return true;
        });
    if (matched) {
      bool ni = a.ActiveSurface(1, Sj<"に">());
      a.Off(0);
      if (ni) a.Off(1);
    }
    return k + 1;
  });
}

// (verb) ことにする: decide to …; (verb) ないことにする: decide not to … (决定不去)
void ExprKotoniSuru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"する">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurfaceIn(-1, {Sj<"に">(), Sj<"と">()}) && (PlainVerbThenKoto(a) || DeniedVerbThenKoto(a))) {
      int h = a.Head(-3);
      SetClassLetter(s, h, 'z');
      SetSlot(s, h, 2, zh::kK5, k - 2);
      a.Off(-2, 0);
    }
    return k + 1;
  });
}

namespace {

// 見た目は earlier in the clause of word w says the look already (看起来): そう adds only the degree.
bool LookSaidBefore(const JcSentence& s, int w) {
  for (int k = w - 1; k > 0 && !IsSymbolWord(s, k); --k) {
    if (SurfaceIs(s, k, Sj<"見た目">()) && SurfaceIs(s, k + 1, Sj<"は">())) return true;
  }
  return false;
}

// とても, すごく, かなり right before the stem: the look goes before the degree (看起来非常好吃), which
// stands for 很. あまり and 少しも ask for a negative and keep their own place.
bool DegreeBefore(const Anchor& a) {
  return a.PosGroupIs(-2, "8") && a.PosSubgroupIs(-2, "2") && a.Head(-2) != a.Head(-1) &&
         !a.PlainSurfaceIn(-2, {Sj<"あまり">(), Sj<"あんまり">(), Sj<"少しも">(), Sj<"ちっとも">()});
}

}  // namespace

// (adjective stem) そうだ: looks …
void ExprSoudaA(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"そうだ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsAdjectiveStem, -1) || a.Is(IsAdjectivalNounStem, -1)) {
      bool look_said = LookSaidBefore(s, k - 1);
      if (DegreeBefore(a) && !look_said) {
        SetSlotText(s, a.Head(-2), 15, zh::kG7);
      } else {
        SetSlotText(s, a.Head(-1), 15, look_said ? transfer::zh::kAdjectiveAdverbPrefix : zh::kSoudaLooks);
      }
      a.Off(0);
    }
    return k + 1;
  });
}

// (continuative) そうだ (になる): about to …
void ExprSoudaB(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"そうだ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsVerbRenyou, -1)) {
      int h = a.Head(-1);
      SetSlotText(s, h, 15, zh::kSoudaAbout);
      SetSideText(s, h, SideText::kB, zh::kChangeLe);
      bool naru = a.ActiveBaseForm(1, Sj<"なる">());
      a.Off(0);
      if (naru) a.Off(1);
    }
    return k + 1;
  });
}

// (terminal) そうだ: I hear that …
void ExprSoudaC(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"そうだ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsTerminalForm, -1)) {
      if (!transfer::NamesWhereItWasHeard(s, k)) SetSlotText(s, a.PhraseHead(-1), 15, zh::kTonoKotoda);
      a.Off(0);
    }
    return k + 1;
  });
}

// (て-form) みる: try …
namespace {

// てみて asked, casually or with ください, of a verb of one character that opens the sentence:
// Chinese doubles the verb and adds 看 (食べてみて: 吃吃看, 着てみてください: 请穿穿看).
bool TryItAsked(JcSentence& s, const Anchor& a) {
  if (!a.Is(IsVerbTeForm, 0)) return false;
  if (!a.Is(NothingButEndingAfter, 0) && !a.PlainSurfaceIn(1, {Sj<"ください">(), Sj<"下さい">()})) return false;
  int verb = a.at(-1);
  for (int w = 1; w < verb; ++w) {
    if (!IsSymbolWord(s, w)) return false;
  }
  std::string_view chinese = FirstTranslation(s, verb);
  if (chinese.size() != 2 || !Text(Node(s, verb).main_text).empty()) return false;
  std::string doubled(chinese);
  doubled += chinese;
  doubled += zh::kTryAndSee;
  return SetMainText(s, verb, doubled);
}

// 見て written in kanji before a favour is a look someone gives (持って行って見てもらった: 拿去请人看了),
// not a try: another's try is not asked that way.
bool IsALookGiven(const Anchor& a) {
  return a.PlainSurface(0, Sj<"見て">()) &&
         a.PlainBaseFormIn(1, {Sj<"もらう">(), Sj<"もらえる">(), Sj<"いただく">(), Sj<"いただける">(), Sj<"くれる">()});
}

// A quality found on trying, after と (食べてみると辛くない): an adjective with nothing but its
// negation and endings as the predicate of what follows.
bool AQualityFollows(const JcSentence& s, int from) {
  bool quality = false;
  for (int w = from; w <= s.last_word && w < kMaxNodes; ++w) {
    if (SurfaceIs(s, w, Sj<"。">()) || SurfaceIs(s, w, Sj<"？">())) break;
    std::string_view group = Text(Word(s, w).pos_group);
    if (group == "2" && !BaseFormIs(s, w, Sj<"ある">())) return false;
    if (group == "3") quality = true;
  }
  return quality;
}

// てみると before a quality tells how the thing is when tried: V起来 (吃起来不辣, 穿起来有点大). A thing
// tried named with を keeps the try (看一下这本书): V起来 before an object reads as "it seems".
bool HowItIsWhenTried(JcSentence& s, const Anchor& a, int verb) {
  if (!a.ActiveSurface(1, Sj<"と">()) || !AQualityFollows(s, a.at(2)) || SurfaceIs(s, verb - 1, Sj<"を">())) return false;
  return SetSideText(s, verb, SideText::kA, zh::kNaruComing);
}

// The thing seen, named with を before the verb in its clause, is a place (万里の長城を見る).
bool SeesAPlace(const JcSentence& s, int verb) {
  for (int w = verb - 1; w > 1 && !IsSymbolWord(s, w); --w) {
    if (!IsParticle(s, w) || !SurfaceIs(s, w, Sj<"を">())) continue;
    const TranslationEntry* thing = Node(s, w - 1).translations;
    return thing != nullptr && Text(thing->class_code) == "C";
  }
  return false;
}

// A look or a visit one wishes to try (見てみたい, 行ってみたい) is a look: 想看看, and a place seen or gone
// to is gone to and looked at (想去看看长城, 想去看看京都), never 去一下.
bool LookWishedFor(JcSentence& s, const Anchor& a, int verb) {
  if (!a.ActiveBaseForm(1, Sj<"たい">()) || !Text(Node(s, verb).main_text).empty()) return false;
  bool go = BaseFormIsOneOf(s, verb, {&Sj<"行く">(), &Sj<"いく">()});
  if (!go && !BaseFormIs(s, verb, Sj<"見る">())) return false;
  std::string look(zh::kTryAndSee);
  look += zh::kTryAndSee;
  return SetMainText(s, verb, go || SeesAPlace(s, verb) ? std::string(transfer::zh::kGoVerb) + look : look);
}

}  // namespace

void ExprTeMiru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"見る">(), Sj<"みる">()}, [&](int k) {
    Anchor a(s, k);
    if (IsALookGiven(a)) return k + 1;
    if (a.Is(IsVerbTeForm, -1) && TryItAsked(s, a)) {
      a.Off(0);
    } else if (a.Is(IsVerbTeForm, -1)) {
      // A サ変 noun's する has no word of its own: the noun takes the brief go (説明してみる: 说明一下).
      int verb = k - 1;
      if (a.PlainBaseForm(-1, Sj<"する">()) && k > 2 && IsActive(s, k - 2)) verb = k - 2;
      if (!HowItIsWhenTried(s, a, verb) && !LookWishedFor(s, a, verb)) SetSideText(s, verb, SideText::kA, zh::kTeMiru);
      a.Off(0);
    }
    return k + 1;
  });
}

// (verb) ことになる: what it has come to is what is to be done, 要 before the verb; told as come about
// (ことになった, ことになりました) it closes with the 了 of a change (妹妹下个月要结婚了, 要在大阪工作了).
void ExprKotoniNaru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    Anchor a(s, k);
    if (PlainVerbThenKoto(a) && a.ActiveSurface(-1, Sj<"に">())) {
      int h = a.Head(-3);
      SetSlot(s, h, 7, zh::kNiwaPurpose, k - 2);
      if (a.Is(IsVerbTaForm, 0) || a.PlainSurface(1, Sj<"ました">())) {
        SetSideText(s, DependentChainEnd(s, a.at(-3)), SideText::kC, zh::kChangeLe);
      }
      a.Off(-2, 0);
      SetClassLetter(s, h, 'z');
    }
    return k + 1;
  });
}

namespace {

// Two times or more (二回, 三度): done once more they would be one time.
bool CountsTimesBeyondOne(const JcSentence& s, int first, int last) {
  return last == first + 1 && IsNumeral(s, first) && !SurfaceIs(s, first, Sj<"一">()) &&
         (SurfaceIs(s, last, Sj<"回">()) || SurfaceIs(s, last, Sj<"度">()));
}

// もう before a span of time already gone by or a count of times already reached, told with ている or in
// the past, is 已经 (もう一時間も待っています: 已经等了一个小时了; もう二回見ました: 已经看了两次), not the 再 of
// one more (もう一時間待ってください: 再等一个小时).
bool SpanAlreadyLasted(const JcSentence& s, const Anchor& a) {
  int last = a.at(2);
  if (!IsCountedSpanOfTime(s, a.at(1), last) && !CountsTimesBeyondOne(s, a.at(1), last)) return false;
  int v = SurfaceIs(s, last + 1, Sj<"も">()) ? last + 2 : last + 1;
  return IsVerbTaForm(s, v) || SurfaceIs(s, v + 1, Sj<"ました">()) ||
         (IsVerbTeForm(s, v) && BaseFormIs(s, v + 1, Sj<"いる">()));
}

// もう before a count that なる reaches, or that the copula says it is, is 已经 as well (もう二年になります:
// 已经两年了; もう十二時になった: 已经十二点了; 目が覚めたら、もう九時でした: 已经九点了).
bool CountReached(const JcSentence& s, const Anchor& a) {
  int last = a.at(1);
  for (int steps = 0; steps < 2 && (IsNumeral(s, last + 1) || IsCounterSuffix(s, last + 1)); ++steps) ++last;
  if (!IsNumeral(s, a.at(1))) return false;
  if (BaseFormIs(s, last + 1, Sj<"だ">())) return true;
  return SurfaceIs(s, last + 1, Sj<"に">()) && BaseFormIs(s, last + 2, Sj<"なる">());
}

}  // namespace

// Ten passes over what every other rule left: を対象に, を中心に, ではある, たくない, だけで / だけだ,
// のだから, もしあれば, もう before a number, と呼ばれる.
void ExprLateMixed(JcSentence& s) {
  constexpr KeyField kBase = KeyField::kBaseForm;
  constexpr KeyField kSurface = KeyField::kSurface;
  LatePass(s, kBase, Sj<"対象">(), [&](const Anchor& a, int) {
    if (!a.ActiveSurface(-1, Sj<"を">()) || !a.ActiveSurface(1, Sj<"に">())) return;
    SetSideText(s, a.PhraseHead(-1), SideText::kB, zh::kTaishou);
    a.Off(-1, 1);
  });
  LatePass(s, kBase, Sj<"中心">(), [&](const Anchor& a, int k) {
    if (!a.ActiveSurface(-1, Sj<"を">()) || !a.ActiveSurface(1, Sj<"に">())) return;
    int p = a.PhraseHead(-1);
    SetSlot(s, p, 6, zh::kY11, k - 1);
    SetSideText(s, p, SideText::kB, zh::kChuushin);
    a.Off(-1, 1);
  });
  LatePass(s, kBase, Sj<"ある">(), [&](const Anchor& a, int k) {
    if (k <= 2 || !a.ActiveSurface(-2, Sj<"で">()) || !a.ActiveSurface(-1, Sj<"は">())) return;
    int p = a.PhraseHead(0);
    if (Node(s, p).mark[0] == 'K') SetMarkFirst(s, p, '*');
    SetSlot(s, a.Root(-2), 13, zh::kT1, k);
    a.Off(-2, 0);
  });
  LatePass(s, kBase, Sj<"ない">(), [&](const Anchor& a, int k) {
    if (k <= 2 || !a.Is(IsVerbRenyou, -2) || !a.ActiveSurface(-1, Sj<"たく">())) return;
    SetSlot(s, a.Head(-2), 5, zh::kTakunai, k);
    a.Off(-1, 0);
  });
  LatePass(s, kBase, Sj<"だけ">(), [&](const Anchor& a, int k) {
    if (k <= 1 || !(a.ActiveSurface(1, Sj<"で">()) || a.ActiveBaseForm(1, Sj<"だ">()))) return;
    SetSlot(s, a.Head(0), 2, zh::kDakeDa, k);
    a.Off(0, 1);
  });
  LatePass(s, kBase, Sj<"から">(), [&](const Anchor& a, int k) {
    if (k <= 1 || !a.PlainSurfaceIn(-1, {Sj<"のだ">(), Sj<"だ">()})) return;
    SetSlotText(s, a.PhraseHead(0), 1, zh::kNodakara);
    a.Off(0);
  });
  LatePass(s, kSurface, Sj<"あれば">(), [&](const Anchor& a, int k) {
    if (k > 1 && a.PlainSurface(-1, Sj<"も">())) SetClassLetter(s, a.Head(0), 'z');
  });
  LatePass(s, kSurface, Sj<"もう">(), [&](const Anchor& a, int k) {
    if (SpanAlreadyLasted(s, a) || CountReached(s, a)) return;
    if (a.Is(IsNumeral, 1) || a.PlainSurface(1, Sj<"一度">())) SetMainText(s, k, zh::kMouMore);
  });
  LatePass(s, kSurface, Sj<"と">(), [&](const Anchor& a, int k) {
    if (k > 1 && a.Is(IsNounLike, -1) && a.ActiveSurfaceIn(1, {Sj<"呼ば">(), Sj<"よば">()}) &&
        a.ActiveBaseForm(2, Sj<"れる">())) {
      SetMainText(s, k + 1, zh::kToYobareru);
    }
  });
}

}  // namespace karavel::rules

// The と言う rules (slots 142-144): the group of と + いう (ということだ, the hearsay と言う,
// ということになる, というのは, というより, というわけではない, AというA, NというN …), the group
// of the other forms of 言う after と (といえども, と言える, と言えば, と言っても, と言われる …) and
// the paired AといわずBといわず.
#include <string_view>

#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// ---- と + いう ----

// The sentence-final と言う of hearsay, at key k (w = k - 2). False when the rule ends here for
// the sentence (XをYと言う: a quoting verb with an object).
bool Hearsay(JcSentence& s, const Anchor& a) {
  int w = a.at(-2);
  int head = a.Head(0);
  if (int y = FindPrevSurface(s, w, Sj<"よる">()); y != 0) {
    if (!SurfaceIs(s, y + 1, Sj<"と">())) {
      a.Off(-1, 0);
      return true;
    }
    if (HeadPhraseOf(s, PhraseHeadOf(s, y)) == head) {
      AppendSideText(s, PhraseHeadOf(s, y), SideText::kD, zh::kNiYoruto);
      a.Off(-1, 0);
      return true;
    }
  }
  int o = FindPrevSurface(s, w, Sj<"を">());
  if (o != 0 && HeadPhraseOf(s, PhraseHeadOf(s, o)) == head) return false;
  SetSlotText(s, head, 1, zh::kTonoKotoda);
  a.Off(-1, 0);
  return true;
}

// ということになった: the matter has been settled (已决定), as ことになった says; only the present
// ということになる says what something amounts to (等于).
bool SaysItWasSettled(const Anchor& a) {
  int last = a.ActiveBaseForm(4, Sj<"しまう">()) ? 4 : 3;
  return a.Is(IsVerbTaForm, last) || a.ActiveSurface(last + 1, Sj<"ました">());
}

// というより: 与其说 on the phrase; むしろ a little later stays and says the other half (不如说).
void ToiuYori(JcSentence& s, const Anchor& a) {
  int p = a.PhraseHead(-1);
  SetSlotText(s, p, 7, zh::kToiuYori);
  a.Off(-1, 1);
  if (a.ActiveSurface(2, Sj<"も">())) a.Off(2);
  auto mushiro = [&](int n) { return a.ActiveSurfaceIn(n, {Sj<"むしろ">(), Sj<"寧ろ">()}); };
  int m = mushiro(4) ? a.at(4) : mushiro(3) ? a.at(3) : 0;
  if (m != 0) {
    SetMainText(s, m, zh::kMushiro);
  } else {
    AppendSideText(s, p, SideText::kD, zh::kMushiro);
  }
}

// というもの after a noun or a terminal form (p7), one of four cases.
void ToiuMono(JcSentence& s, const Anchor& a) {
  int k = a.at(0);
  FirstMatch(
      [&] {
        if (!a.ActiveBaseForm(2, Sj<"でも">()) || !a.ActiveBaseForm(3, Sj<"ない">())) return false;
        SetSlot(s, a.Root(-2), 7, zh::kToiuMonodemonai, k - 1);
        a.Off(-1, 3);
        return true;
      },
      [&] {
        if (!a.ActiveBaseForm(2, Sj<"で">()) || !a.ActiveBaseForm(3, Sj<"は">()) ||
            !a.ActiveBaseForm(4, Sj<"ない">())) {
          return false;
        }
        SetSlot(s, a.Root(-2), 7, zh::kToiuMonodewanai, k - 1);
        a.Off(-1, 4);
        return true;
      },
      [&] {
        int p = a.PhraseHead(-2);
        if (!a.Is(IsTimeNoun, -2) && !CodeInList(Text(Word(s, p).s_features), "S3")) return false;
        SetSideText(s, p, SideText::kA, zh::kToiuMonoTime);
        a.Off(-1, 1);
        return true;
      },
      [&] {
        a.Off(-1, 1);
        if (a.ActiveBaseForm(2, Sj<"は">())) a.Off(2);
        return true;
      });
  SetClassLetter(s, a.Head(0), 'z');
}

// The patterns at key k, in order; false when the rule ends for the sentence.
bool ToIuPatterns(JcSentence& s, const Anchor& a) {
  int k = a.at(0);
  bool t = a.Is(IsTerminalForm, -2);
  bool n = a.Is(IsNominalPhrase, -2);
  bool pv = a.Is(IsPlainVerbForm, -2);
  bool koto = a.ActiveSurface(1, Sj<"こと">());
  bool wake = a.ActiveSurface(1, Sj<"わけ">());
  bool go_on = true;
  FirstMatch(
      [&] {  // 1 ということだ
        if (!t || !a.ActiveSurfaceIn(1, {Sj<"こと">(), Sj<"話">(), Sj<"話し">()}) ||
            !a.ActiveBaseForm(2, Sj<"だ">())) {
          return false;
        }
        SetSlot(s, a.Root(-2), 7, zh::kTonoKotoda, k - 1);
        a.Off(-1, 2);
        SetClassLetter(s, a.Head(0), 'z');
        return true;
      },
      [&] {  // 2 the hearsay と言う at the end
        bool before = t || a.PlainSurface(-2, Sj<"、">());
        bool at_end = a.PlainSurface(1, Sj<"。">()) || k == s.last_word || a.Is(IsSymbolWord, 1);
        if (!before || !at_end) return false;
        go_on = Hearsay(s, a);
        return true;
      },
      [&] {  // 3 ということになれば
        if (!(n || t) || !koto || !a.ActiveBaseForm(2, Sj<"に">()) || !a.ActiveSurface(3, Sj<"なれば">())) {
          return false;
        }
        SetSlot(s, a.PhraseHead(-2), 7, zh::kToiuKotoniNareba, k - 1);
        a.Off(-1, 3);
        SetClassLetter(s, a.Head(0), 'z');
        SetClassLetter(s, a.Head(3), 'z');
        return true;
      },
      [&] {  // 4 ということになる (てしまう)
        if (!(n || t) || !koto || !a.ActiveBaseForm(2, Sj<"に">()) || !a.ActiveBaseForm(3, Sj<"なる">())) {
          return false;
        }
        SetSlot(s, a.Head(-2), 7, SaysItWasSettled(a) ? zh::kKotoniNaru : zh::kToiuKotoniNaru, k - 1);
        a.Off(-1, 3);
        SetClassLetter(s, a.Head(0), 'z');
        if (a.ActiveBaseForm(4, Sj<"しまう">())) a.Off(4);
        return true;
      },
      [&] {  // 5 ということは(ない)
        if (!(n || t) || !koto || !a.ActiveBaseForm(2, Sj<"は">())) return false;
        if (a.ActiveBaseForm(3, Sj<"ない">())) {
          SetSlotPiecesWithPendingOverride(s, a.Root(-2), 5, {zh::kT2, zh::kNakutemoIi}, k);
          a.Off(-1, 3);
        } else {
          SetSlot(s, a.Head(-2), 7, zh::kToiuKotowa, k - 1);
          a.Off(-1, 2);
        }
        SetClassLetter(s, a.Head(0), 'z');
        return true;
      },
      [&] {  // 6 というのは
        if (!n || !a.ActiveSurface(1, Sj<"の">()) || !a.ActiveBaseForm(2, Sj<"は">())) return false;
        SetSlot(s, a.Head(-2), 7, zh::kToWa, k - 1);
        a.Off(-1, 2);
        return true;
      },
      [&] {  // 7 というもの(でもない / ではない)
        if (!(n || t) || !a.ActiveSurface(1, Sj<"もの">())) return false;
        ToiuMono(s, a);
        return true;
      },
      [&] {  // 8 というより (… むしろ)
        if (!a.ActiveSurface(1, Sj<"より">())) return false;
        ToiuYori(s, a);
        return true;
      },
      [&] {  // 9 というわけではない: 并, 不 through the override, 是
        if (!(n || pv) || !wake || !a.ActiveSurface(2, Sj<"で">()) || !a.ActiveSurface(3, Sj<"は">()) ||
            !(a.ActiveBaseForm(4, Sj<"ない">()) || a.ActiveSurface(4, Sj<"なく">()))) {
          return false;
        }
        SetSlotLeadAndPiecesWithPendingOverride(s, a.Head(-2), 7, zh::kDakedewaNaiA, {zh::kT2, zh::kT1}, k - 1);
        SetClassLetter(s, a.Head(0), 'z');
        a.Off(-1, 4);
        return true;
      },
      [&] {  // 10 というわけにはいかない: 不 through the override, 能
        if (!(n || pv) || !wake || !a.ActiveSurface(2, Sj<"に">()) || !a.ActiveSurface(3, Sj<"は">()) ||
            !a.ActiveBaseForm(4, Sj<"いく">()) || !a.ActiveBaseForm(5, Sj<"ない">())) {
          return false;
        }
        SetSlotPiecesWithPendingOverride(s, a.Head(-2), 7, {zh::kT2, zh::kY6}, k - 1);
        a.Off(-1, 5);
        return true;
      },
      [&] {  // 11 というわけだ: nothing of its own
        if (!(n || pv) || !a.ActiveSurfaceIn(1, {Sj<"わけ">(), Sj<"訳">()}) || !a.ActiveBaseForm(2, Sj<"だ">())) {
          return false;
        }
        a.Off(-1, 1);
        return true;
      },
      [&] {  // 12 AというA
        std::string_view before = Text(Word(s, k - 2).surface);
        if (before.empty() || before != Text(Word(s, k + 1).surface)) return false;
        SetMainText(s, k - 2, zh::kAToiuA);
        a.Off(-1, 0);
        return true;
      },
      [&] {  // 13 (numeral) という
        if (!a.Is(IsNumeral, -2) && !CodeInList(Text(Word(s, a.PhraseHead(-2)).s_features), "S6")) return false;
        a.Off(-1, 0);
        return true;
      },
      [&] {  // 14 NというN
        if (!a.Is(IsNounLike, -2) || a.PlainSurfaceIn(1, {Sj<"の">(), Sj<"わけ">(), Sj<"こと">()}) ||
            !a.Is(IsNounLike, 1)) {
          return false;
        }
        SetSlot(s, a.Head(1), 7, zh::kNToiuN, k - 1);
        SetClassLetter(s, a.PhraseHead(0), 'z');
        a.Off(-1, 0);
        return true;
      },
      [&] {  // 15 (clause) という (noun): the clause's class letter 't'
        if (!t || Node(s, a.Head(0)).class_letter != 't') return false;
        SetSlot(s, a.Head(1), 7, zh::kNounDe, k - 1);
        a.Off(-1, 0);
        SetClassLetter(s, a.Head(0), 'z');
        return true;
      });
  return go_on;
}

// ---- と + the other forms of 言う ----

// Slot k of r = RootOf(i) := text, link; a nominal i gets the one-character `plus_n` behind it.
// Each piece is written whole or not at all.
void WriteOnRoot(JcSentence& s, const Anchor& a, int k, std::string_view text, int link,
                 std::string_view plus_n = {}) {
  int r = a.Root(0);
  if (!SetSlot(s, r, k, text, link)) return;
  if (!plus_n.empty() && a.Is(IsNominalPhrase, 0)) AppendSlotText(s, r, k, plus_n);
}

bool Itte(const Anchor& a, int n) { return a.ActiveSurfaceIn(n, {Sj<"いって">(), Sj<"言って">()}); }
bool Kagon(const Anchor& a, int n) { return a.ActiveSurfaceIn(n, {Sj<"言い過ぎ">(), Sj<"過言">()}); }
bool Good(const Anchor& a, int n) { return a.ActiveBaseFormIn(n, {Sj<"いい">(), Sj<"よい">(), Sj<"良い">()}); }

void IedomoFirstChain(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  bool nv = a.Is(IsNominalPhrase, 0) || a.Is(IsVerbTerminal, 0);
  FirstMatch(
      [&] {  // 1 といえども
        if (!(nv || a.Is(IsAdjectivalNounStem, 0)) || !a.ActiveSurfaceIn(2, {Sj<"いえども">(), Sj<"雖も">()})) {
          return false;
        }
        WriteOnRoot(s, a, 2, zh::kToWaIe, i + 1, zh::kT1);
        a.Off(1, 2);
        SetSlotText(s, GoverningPhraseOf(s, i + 2), 16, zh::kToIedomoTemo);
        return true;
      },
      [&] {  // 2 と言える
        if (!nv || !a.ActiveSurfaceIn(2, {Sj<"いえる">(), Sj<"言える">()})) return false;
        WriteOnRoot(s, a, 1, transfer::zh::kToMoIeru, i + 1, zh::kT1);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 3 とは言える
        if (!nv || !a.ActiveSurface(2, Sj<"は">()) || !a.ActiveSurfaceIn(3, {Sj<"いえる">(), Sj<"言える">()})) {
          return false;
        }
        WriteOnRoot(s, a, 1, zh::kTowaIeru, i + 1, zh::kT1);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 4 と言えば
        if (!nv || !a.ActiveSurfaceIn(2, {Sj<"いえば">(), Sj<"言えば">()})) return false;
        WriteOnRoot(s, a, 1, zh::kTokitara, i + 1);
        a.Off(1, 2);
        SetClassLetter(s, a.Head(2), 'z');
        return true;
      },
      [&] {  // 5 と言ったら
        if (!nv || !a.ActiveSurfaceIn(2, {Sj<"いったら">(), Sj<"言ったら">()})) return false;
        WriteOnRoot(s, a, 1, zh::kToIttara, i + 1);
        a.Off(1, 2);
        SetClassLetter(s, a.Head(2), 'z');
        return true;
      },
      [&] {  // 6 と言っても過言ではない
        if (!nv || !Itte(a, 2) || !a.ActiveSurface(3, Sj<"も">()) || !Kagon(a, 4) ||
            !a.ActiveSurface(5, Sj<"で">()) || !a.ActiveSurface(6, Sj<"は">()) || !a.ActiveBaseForm(7, Sj<"ない">())) {
          return false;
        }
        WriteOnRoot(s, a, 1, zh::kNoExaggeration, i + 1);
        a.Off(1, 7);
        return true;
      });
}

// ください before と (明日来てくださいと言われた): a request quoted, its 请 already written.
bool QuotesARequest(const Anchor& a) {
  return a.PlainBaseFormIn(0, {Sj<"くださる">(), Sj<"下さる">()}) && !a.Is(IsActive, 0);
}

// と言われた, と言われました ending the sentence or a clause: what one was told (被告知), not what a
// thing is called or said to be (被人认为).
bool TellsOfWhatOneWasTold(const Anchor& a) {
  if (!a.ActiveBaseForm(3, Sj<"れる">())) return false;
  int last = a.ActiveSurface(4, Sj<"ました">()) ? 4 : 3;
  bool past = last == 4 || a.Is(IsVerbTaForm, 3);
  return past && !a.Is(IsNounLike, last + 1);
}

void IedomoSecondChain(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  bool n = a.Is(IsNominalPhrase, 0);
  bool nv = n || a.Is(IsVerbTerminal, 0);
  bool nt = n || a.Is(IsTerminalForm, 0);
  bool iu = a.ActiveBaseFormIn(2, {Sj<"言う">(), Sj<"いう">()});
  FirstMatch(
      [&] {  // 7 と言って過言ではない
        if (!nv || !Itte(a, 2) || !Kagon(a, 3) || !a.ActiveSurface(4, Sj<"で">()) || !a.ActiveSurface(5, Sj<"は">()) ||
            !a.ActiveSurface(6, Sj<"ない">())) {
          return false;
        }
        WriteOnRoot(s, a, 1, zh::kNoExaggeration, i + 1);
        a.Off(1, 6);
        return true;
      },
      [&] {  // 8 と言ってもいい
        if (!nt || !Itte(a, 2) || !a.ActiveSurface(3, Sj<"も">()) || !Good(a, 4)) return false;
        WriteOnRoot(s, a, 1, transfer::zh::kToMoIeru, i + 1, zh::kT1);
        a.Off(1, 4);
        return true;
      },
      [&] {  // 9 と言っていい
        if (!nv || !Itte(a, 2) || !Good(a, 3)) return false;
        WriteOnRoot(s, a, 1, transfer::zh::kToMoIeru, i + 1, zh::kT1);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 10 と言っても / 一口に言っても (its も stays)
        if (!nv || !Itte(a, 2) || !a.ActiveSurface(3, Sj<"も">())) return false;
        if (a.ActiveSurface(-2, Sj<"一口">()) && a.ActiveSurface(-1, Sj<"に">())) {
          WriteOnRoot(s, a, 1, zh::kHitokuchiniItte, i - 2, zh::kT1);
          a.Off(-2, -1);
        } else {
          WriteOnRoot(s, a, 1, zh::kToWaIe, i + 1, zh::kT1);
          a.Off(3);
        }
        a.Off(1, 2);
        return true;
      },
      [&] {  // 11 と言われている
        if (!nv || !iu || !a.ActiveBaseForm(3, Sj<"れる">()) || !a.Is(IsVerbTeForm, 3) ||
            !a.ActiveBaseForm(4, Sj<"いる">())) {
          return false;
        }
        WriteOnRoot(s, a, 1, zh::kToIwareteiru, i + 1, zh::kT1);
        a.Off(1, 4);
        return true;
      },
      [&] {  // 12 と言われた of what one was told: a request quoted is what one is to do
        if (!(nt || QuotesARequest(a)) || !iu || !TellsOfWhatOneWasTold(a)) return false;
        if (QuotesARequest(a)) SetSlotText(s, a.Head(0), 2, "");
        if (!NamesPersonOfTelling(s, a.at(2))) WriteOnRoot(s, a, 1, zh::kToldUnnamed, i + 1);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 13 と言われる: a conditional's 'j' becomes 'y'
        if (!nt || !iu || !a.ActiveBaseForm(3, Sj<"れる">())) return false;
        int h = a.Head(3);
        if (Node(s, h).class_letter == 'j') {
          SetClassLetter(s, h, 'y');
          WriteOnRoot(s, a, 1, transfer::zh::kToIuHanashi, i + 1, zh::kT1);
        } else {
          WriteOnRoot(s, a, 1, zh::kToIwareruCalled, i + 1, zh::kT1);
        }
        a.Off(1, 3);
        return true;
      });
}

}  // namespace

// Ends at the first いう that does not follow と; resumes three words after each いう.
void ExprGroupToIu(JcSentence& s) {
  auto find = [&](int start) {
    int k = FindNextActiveSurface(s, start, Sj<"いう">());
    return k != 0 ? k : FindNextActiveSurface(s, start, Sj<"言う">());
  };
  ScanFoundBy(s, find, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(-1, Sj<"と">())) return kEndRule;
    if (!ToIuPatterns(s, a)) return kEndRule;
    return k + 3;
  });
}

// Two chains at each word before と: the second sees what the first consumed.
void ExprGroupToIedomo(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.ActiveSurface(1, Sj<"と">())) return;
    IedomoFirstChain(s, a);
    if (a.ActiveSurface(1, Sj<"と">())) IedomoSecondChain(s, a);
  });
}

// The first two と of each stretch; the scan goes on three words after the second.
void ExprToIwazu(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"と">()}, [&](int k1) {
    int k2 = FindNextActiveSurface(s, k1 + 1, Sj<"と">());
    if (k2 == 0) return kEndRule;
    Anchor a1(s, k1);
    Anchor a2(s, k2);
    if (!a1.Is(IsNominalPhrase, -1) || !a2.Is(IsNominalPhrase, -1)) return k2 + 3;
    auto iwa = [](const Anchor& a) {
      return a.ActiveSurfaceIn(1, {Sj<"言わ">(), Sj<"いわ">()}) && a.ActiveSurface(2, Sj<"ず">());
    };
    auto iwazu = [](const Anchor& a) { return a.ActiveSurfaceIn(1, {Sj<"言わず">(), Sj<"いわず">()}); };
    if (iwa(a1) && iwa(a2)) {
      // The first slot's link is left as it was.
      SetSlotTextPiecesWithPendingOverride(s, a1.Head(-1), 7, {zh::kT2, zh::kToIwazuFirst});
      SetSlot(s, a2.Head(-1), 7, zh::kSoretomo, k1);
      a1.Off(0, 2);
      a2.Off(0, 2);
    } else if (iwazu(a1) && iwazu(a2)) {
      SetSlotPiecesWithPendingOverride(s, a1.Head(-1), 7, {zh::kT2, zh::kToIwazuFirstB}, k1);
      SetSlot(s, a2.Head(-1), 7, zh::kSoretomo, k2);
      a1.Off(0, 1);
      a2.Off(0, 1);
    }
    return k2 + 3;
  });
}

}  // namespace karavel::rules

// The rules of slots 61-78, かと思う to きり: particle and auxiliary chains that close a clause
// (かねない, かもしれない, からこそ, からには, かわりに) and correlative pairs (仮に…ても, から…まで).
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// An empty code list matches nothing. The codes are alternatives for one word, the one n places
// from the anchor.
bool FormIn(const Anchor& a, int n, std::initializer_list<std::string_view> codes) {
  for (std::string_view code : codes) {
    if (a.ConjFormIs(n, code)) return true;
  }
  return false;
}

// からして / からすると / からみて …: "judging from", from (slot 6) and 来看 (text A).
void RenderJudgingFrom(JcSentence& s, int n, int link, bool append) {
  SetSlot(s, n, 6, zh::kKaraFrom, link);
  // The rules after a predicate pass false and those after a noun pass true, so text A already on
  // a noun's phrase is added to, not replaced.
  if (append) {
    AppendSideText(s, n, SideText::kA, zh::kKaraLook);
  } else {
    SetSideText(s, n, SideText::kA, zh::kKaraLook);
  }
}

// A time expression just before a phrase (昨日 東京から) takes the phrase's place.
int TakeInTimeBefore(const JcSentence& s, int p) {
  int w = FirstWordOf(s, p);
  // The test w > 1 keeps w - 1 on a real word, so a phrase that opens the sentence comes back as
  // it went in. The step is taken once: of two time phrases in a row, the nearer one is returned.
  if (w > 1 && !IsNotTimeWord(s, w - 1)) return PhraseHeadOf(s, w - 1);
  return p;
}

}  // namespace

// A predicate with か and 思う after it: the text goes to slot 12 of the head of 思う, and the
// predicate itself stays. With the predicate at word 4, か 5, 思う 6 and と 7, last is 3 and words 5-7
// go; without と, 思う must be in one of the two listed forms and words 5-6 go.
void ExprKatoOmou(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!(a.Is(IsAdjectivalNounStem, 0) || a.Is(IsTerminalForm, 0)) || !a.ActiveSurface(1, Sj<"か">())) return;
    int last = 0;
    if (a.ActiveSurface(2, Sj<"思う">()) && a.ActiveSurface(3, Sj<"と">())) {
      last = 3;
    } else if (a.ActiveBaseForm(2, Sj<"思う">()) && FormIn(a, 2, {"6", "10"})) {
      last = 2;
    } else {
      return;
    }
    SetSlot(s, a.Head(2), 12, zh::kKatoOmou, i + 1);
    a.Off(1, last);
  });
}

// 必ずしも…とは限らない: the ending goes; slot 1 or あながち renders the sense.
void ExprKanarazushimo(JcSentence& s) {
  int k = FindNextActiveBaseForm(s, 1, Sj<"必ずしも">());
  // The kana spelling is tried when the kanji one is nowhere in the sentence, so with both present
  // the kanji one counts even if it stands later.
  if (k == 0) k = FindNextActiveBaseForm(s, 1, Sj<"かならずしも">());
  if (k == 0) return;
  // The loop runs on after a match, so each とは限らない behind the key goes, not just the nearest. It
  // is bounded by the node arrays as well as by the last word.
  for (int j = k + 1; j <= s.last_word && j < kMaxNodes; ++j) {
    Anchor a(s, j);
    if (a.ActiveSurface(0, Sj<"とは">()) && a.ActiveBaseForm(1, Sj<"限る">()) && a.ActiveBaseForm(2, Sj<"ない">())) {
      a.Off(0, 2);
    }
  }
}

// かねない as one word after a verb's continuative: its sense moves to slot 5 of the verb's head and
// the word goes. After anything else the word is left as it is and the scan moves on.
void ExprKanenai(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"兼ねない">(), Sj<"かねない">()}, [&](int k) {
    if (IsVerbRenyou(s, k - 1)) {
      SetSlot(s, HeadOf(s, k - 1), 5, zh::kKanenai, k);
      SwitchOff(s, k);
    }
    return k + 1;
  });
}

// Works as ExprKanenai does, but into slot 12. The key is matched by base form, so an inflected
// 兼ねる counts too; a separate ない after it is not touched here.
void ExprKaneru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"兼ねる">()}, [&](int k) {
    if (IsVerbRenyou(s, k - 1)) {
      SetSlot(s, HeadOf(s, k - 1), 12, zh::kKaneru, k);
      SwitchOff(s, k);
    }
    return k + 1;
  });
}

// The anchor is ようだ, the last word of the chain, so the offsets run backwards. With ようだ at word 8,
// the predicate is word 5 and stays, its head takes slot 7, and か, の and ようだ (6-8) go. If
// ExprAtakamo has already switched か and の off, nothing matches here.
void ExprKanoyouda(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"ようだ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsTerminalForm, -3) && a.ActiveSurface(-2, Sj<"か">()) && a.ActiveSurface(-1, Sj<"の">())) {
      SetSlot(s, a.Head(-3), 7, zh::kKanoyouda, k);
      a.Off(-2, 0);
    }
    return k + 1;
  });
}

// Takes かもしれない when it is split into several words; ExprAruiwa handles the ending that is a single
// word. The text goes to slot 2 of the head of the word before かも.
void ExprKamoshirenai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    bool before = a.Is(IsNominalPhrase, 0) || a.Is(IsAdjectivalNounStem, 0) || a.Is(IsTerminalForm, 0) ||
                  a.PlainSurface(0, Sj<"の">());
    if (!before || !a.ActiveSurface(1, Sj<"かも">())) return;
    int last = 0;
    if (a.ActiveBaseFormIn(2, {Sj<"分かる">(), Sj<"知れる">(), Sj<"しれる">()}) && a.ActiveBaseForm(3, Sj<"ない">())) {
      last = 3;
    } else if (a.ActiveBaseFormIn(2, {Sj<"知れる">(), Sj<"しれる">()}) && a.ActiveBaseForm(3, Sj<"ます">()) &&
               a.ActiveBaseForm(4, Sj<"ぬ">())) {
      last = 4;
    } else {
      return;
    }
    SetSlot(s, a.Head(0), 2, zh::kPossibly, i + 1);
    a.Off(1, last);
  });
}

// 三キロからある: fully (as much as) three kilometres.
void ExprKaraAru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNumeral, 0) || !a.ActiveSurface(1, Sj<"から">()) || !a.ActiveBaseForm(2, Sj<"ある">())) return;
    // The two texts go to different places: the slot to the head of the number's phrase, side text
    // A to the number word itself.
    SetSlot(s, a.PhraseHead(0), 13, zh::kKaraAruT1, i + 1);
    SetSideText(s, i, SideText::kA, zh::kKaraAruT2);
    a.Off(1, 2);
  });
}

// 子供だからといって: even though (it is) …
void ExprKaraToitte(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"から">()) || !a.ActiveBaseForm(2, Sj<"言う">())) return;
    bool te_mo = a.ActiveSurface(3, Sj<"ても">());
    bool to = a.ActiveSurface(3, Sj<"と">());
    // A following ても or と is enough by itself; without either, 言う must be in one of these forms,
    // or an ordinary から言う would be taken for the pattern.
    if (!te_mo && !to && !FormIn(a, 2, {"6", "10", "11"})) return;
    int c = ClauseStart(s, i);
    SetSlot(s, c, 6, zh::kKaraToitteT1, i + 1);
    AppendSideText(s, c, SideText::kA, zh::kKaraToitteT2);
    a.Off(1, 2);
    if (to) {
      a.Off(3);
    } else if (te_mo) {
      // ても adds a second text on the same clause start, in slot 7 and linked to ても itself, while と
      // just goes. With the noun at word 4 and ても at 7, slot 6 links to 5, slot 7 to 7, and words
      // 5-7 go.
      SetSlot(s, c, 7, zh::kT3, i + 3);
      a.Off(3);
    }
  });
}

// 疲れからくる: caused by …
void ExprKaraKuru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"から">()) || !a.ActiveBaseForm(2, Sj<"くる">())) return;
    // The text hangs on the start of the noun's clause, not on the noun's own phrase. The base
    // form is compared in kana, so 来る written in kanji does not match.
    SetSlot(s, ClauseStart(s, i), 13, zh::kKaraKuru, i + 1);
    a.Off(1, 2);
  });
}

// Sorts the から after a predicate by the words that follow it; ExprKaraMiru does the same after a
// noun.
void ExprKaraKoso(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsTerminalForm, 0) || !a.ActiveSurface(1, Sj<"から">())) return;
    int h = a.Head(0);
    // Each alternative makes all its tests before it writes anything, so one that fails leaves the
    // sentence unchanged for the next.
    FirstMatch(
        [&] {  // からこそ
          if (!a.ActiveSurface(2, Sj<"こそ">())) return false;
          SetSlot(s, h, 7, zh::kKaraKoso, i + 1);
          a.Off(1, 2);
          return true;
        },
        [&] {  // からして
          if (!a.ActiveSurface(2, Sj<"して">())) return false;
          RenderJudgingFrom(s, h, i + 1, false);
          a.Off(1, 2);
          return true;
        },
        [&] {  // からすると
          if (!a.ActiveSurface(2, Sj<"する">()) || !a.ActiveSurface(3, Sj<"と">())) return false;
          RenderJudgingFrom(s, h, i + 1, false);
          a.Off(1, 3);
          return true;
        },
        [&] {  // からすれば
          // すれば is one word, found by base form and form code, so two words go here where からすると
          // loses three.
          if (!a.ActiveBaseForm(2, Sj<"する">()) || !a.ConjFormIs(2, "6")) return false;
          RenderJudgingFrom(s, h, i + 1, false);
          a.Off(1, 2);
          return true;
        },
        [&] {  // からといって
          if (!a.ActiveSurface(2, Sj<"と">()) || !a.ActiveSurfaceIn(3, {Sj<"いって">(), Sj<"言って">()})) return false;
          SetSlot(s, a.PhraseHead(0), 1, zh::kToWaIe, i + 1);
          a.Off(1, 3);
          return true;
        });
  });
}

// The から after a noun, with できる or 見る behind it. The texts go to the head of the noun's phrase,
// read once before any word is switched off.
void ExprKaraMiru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsNominalPhrase, 0) || !a.ActiveSurface(1, Sj<"から">())) return;
    int p = a.PhraseHead(0);
    FirstMatch(
        [&] {  // からできている: made of
          // The last word must have the surface いる, so できていた is not taken.
          if (!a.ActiveBaseForm(2, Sj<"できる">()) || !a.ConjFormIs(2, "10") || !a.ActiveSurface(3, Sj<"いる">())) {
            return false;
          }
          SetSlot(s, p, 6, zh::kKaraMiruT1, i + 1);
          AppendSideText(s, p, SideText::kA, zh::kKaraMiruT2);
          a.Off(1, 3);
          return true;
        },
        [&] {  // から見て(も)
          if (!a.ActiveSurface(2, Sj<"見て">())) return false;
          RenderJudgingFrom(s, p, i + 1, true);
          a.Off(1, 2);
          if (a.ActiveSurface(3, Sj<"も">())) a.Off(3);
          return true;
        },
        [&] {  // から見ると
          if (!a.ActiveSurfaceIn(2, {Sj<"みる">(), Sj<"見る">()}) || !a.ActiveSurface(3, Sj<"と">())) return false;
          RenderJudgingFrom(s, p, i + 1, true);
          a.Off(1, 3);
          return true;
        },
        [&] {  // から見れば
          if (!a.ActiveBaseFormIn(2, {Sj<"みる">(), Sj<"見る">()}) || !a.ConjFormIs(2, "6")) return false;
          RenderJudgingFrom(s, p, i + 1, true);
          a.Off(1, 2);
          return true;
        });
  });
}

// から…まで / にかけて / へ(と): from … to.
void ExprKaraMade(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"から">()}, [&](int f) {
    int t = FindNextActiveKey(s, f, KeyField::kSurface, {Sj<"まで">(), Sj<"かけて">(), Sj<"へと">(), Sj<"へ">()});
    if (t == 0) return kEndRule;
    int p1 = PhraseHeadOf(s, f - 1);
    // The mark is read from the phrase of から itself, before a time expression can take its place.
    // A 'K' there ends the rule for the rest of the sentence, with nothing written for this pair.
    if (Node(s, p1).mark[0] == 'K') return kEndRule;
    int p2 = TakeInTimeBefore(s, PhraseHeadOf(s, t - 1));
    p1 = TakeInTimeBefore(s, p1);
    Anchor a(s, t);
    SetSlot(s, p1, 6, zh::kKaraFrom, f);
    // The comparison is with the whole surface, so へと gets the same text as まで and かけて.
    SetSlot(s, p2, 6, a.ActiveSurface(0, Sj<"へ">()) ? zh::kKaraMadeTowards : zh::kKaraMadeTo, t);
    // Words that merely support the end point go with it: に至る before it, に before かけて, or に after
    // まで.
    if (a.ActiveSurface(-2, Sj<"に">()) && a.ActiveSurface(-1, Sj<"至る">())) {
      a.Off(-2, -1);
    } else if (a.ActiveSurface(-1, Sj<"に">()) && a.ActiveSurface(0, Sj<"かけて">())) {
      a.Off(-1);
    } else if (a.ActiveSurface(0, Sj<"まで">()) && a.ActiveSurface(1, Sj<"に">())) {
      a.Off(1);
    }
    // から and the end particle go last, because the tests above need the end particle still active.
    // The scan then resumes behind the pair: with から at 2 and まで at 4, it goes on from 5.
    SwitchOff(s, f);
    a.Off(0);
    return t + 1;
  });
}

// からには; a から not followed by は ends the rule.
void ExprKaraniha(JcSentence& s) {
  // からには is sought through the rest of the sentence before a bare から is considered. With から at
  // word 3 and からには at 8, the first find is 8 and the scan goes on from 9, so the から at 3 is
  // passed over.
  auto find = [&](int start) {
    int k = FindNextActiveSurface(s, start, Sj<"からには">());
    return k != 0 ? k : FindNextActiveSurface(s, start, Sj<"から">());
  };
  ScanFoundBy(s, find, [&](int k) {
    Anchor a(s, k);
    bool bare_kara = a.PlainSurface(0, Sj<"から">());
    if (bare_kara && !a.ActiveSurface(1, Sj<"は">())) return kEndRule;
    // After anything but a terminal or past verb form nothing is written, yet the scan goes on; a
    // bare から without は has already ended the rule.
    if (a.Is(IsVerbTerminal, -1) || a.Is(IsVerbTaForm, -1)) {
      SetSlot(s, a.Head(-1), 7, zh::kIjou, k);
      a.Off(0);
      if (a.ActiveSurface(1, Sj<"は">())) a.Off(1);
    }
    return k + 1;
  });
}

// 仮に…ても / としても: the ても is looked for from the scan start and keeps its Chinese.
void ExprKariniTemo(JcSentence& s) {
  ScanKeysWithStart(s, KeyField::kSurface, {Sj<"仮に">()}, [&](int start, int k) {
    int t = FindNextActiveSurface(s, start, Sj<"ても">());
    if (t == 0) t = FindNextActiveSurface(s, start, Sj<"としても">());
    if (t == 0) return kEndRule;
    if (IsRenyouPredicate(s, t - 1)) {
      // The slot sits on the predicate before ても but is linked to 仮に. Neither word is switched off
      // here.
      SetSlot(s, HeadOf(s, t - 1), 7, zh::kT3, k);
      SetSlotText(s, MainClauseHead(s, t), 16, zh::kT5);
    }
    // The ても may stand before 仮に. With ても at 3 and 9 and 仮に at 5, the first pass pairs 5 with 3,
    // and the next starts at 4, meets 仮に again and pairs it with 9. Since t is never before the
    // scan start, each pass moves forward.
    return t + 1;
  });
}

// 仮に…としたら: the と is looked for from the scan start.
void ExprKariniTara(JcSentence& s) {
  ScanKeysWithStart(s, KeyField::kSurface, {Sj<"仮に">()}, [&](int start, int k) {
    int t = FindNextActiveSurface(s, start, Sj<"と">());
    // The first active と decides: if したら does not follow it directly, the rule ends without trying
    // a later と.
    if (t == 0 || !ActiveSurfaceIs(s, t + 1, Sj<"したら">())) return kEndRule;
    if (IsTerminalForm(s, t - 1)) {
      SetClassLetter(s, HeadOf(s, k + 1), 'z');
      SetMainText(s, k, zh::kKariniTara);
      SwitchOff(s, t);
      SwitchOff(s, t + 1);
    }
    return t + 1;
  });
}

// After a noun with の, the text goes to slot 13 of the noun's phrase and の goes with the key.
// After an adnominal form, it becomes side text A of that word's head and just the key goes.
void ExprKawarini(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"代わり">(), Sj<"替わり">(), Sj<"かわり">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsNominalPhrase, -2) && a.ActiveSurface(-1, Sj<"の">())) {
      int p = a.PhraseHead(-2);
      SetSlot(s, p, 13, zh::kKawariniT1, k - 1);
      a.Off(-1, 0);
      SetClassLetter(s, p, 'z');
      SetClassLetter(s, a.Head(-2), 'z');
    } else if (a.Is(IsAdnominalForm, -1)) {
      int h = a.Head(-1);
      SetClassLetter(s, h, 'z');
      SetSideText(s, h, SideText::kA, zh::kKawariniT2);
      a.Off(0);
    }
    // This stands outside both branches, so the に goes even where neither pattern matched and the
    // key itself stays.
    if (a.ActiveSurface(1, Sj<"に">())) a.Off(1);
    return k + 1;
  });
}

// 聞くところによると / によれば: the words follow 聞く directly.
void ExprTokoroniYoruto(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"聞く">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.ActiveSurface(1, Sj<"ところ">()) || !a.ActiveSurface(2, Sj<"に">())) return k + 1;
    // よると is two words and よれば one, hence the different ranges. With 聞く at word 2, the first
    // clears 3-6 and the second 3-5; 聞く stays and carries the text of the whole phrase.
    if (a.ActiveSurface(3, Sj<"よる">()) && a.ActiveSurface(4, Sj<"と">())) {
      SetMainText(s, k, zh::kTonoKotoda);
      a.Off(1, 4);
    } else if (a.ActiveSurface(3, Sj<"よれば">())) {
      SetMainText(s, k, zh::kTonoKotoda);
      a.Off(1, 3);
      SetClassLetter(s, a.Head(3), 'z');
    }
    return k + 1;
  });
}

// 行ったきり…ない: the ない stays for the later phases.
void ExprKiri(JcSentence& s) {
  WalkPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.ActiveSurface(0, Sj<"きり">()) || !a.Is(IsVerbTaForm, -1)) return 0;
    int n = FindNextActiveBaseForm(s, i + 1, Sj<"ない">());
    // With no ない left in the sentence, no later きり could be paired either, so the walk stops and
    // this きり stays active.
    if (n == 0) return kStopWalk;
    SetSideText(s, a.Head(0), SideText::kB, zh::kKiri);
    a.Off(0);
    // The walk resumes behind the ない, so one ない serves one きり: with きり at 4 and ない at 7 it goes on
    // from 8, and a second きり between them is not rendered.
    return n + 1;
  });
}

}  // namespace karavel::rules

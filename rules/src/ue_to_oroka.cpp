// The rules of slots 26-43, 162 and 163, うえ to おろか: formal nouns and set words (上, うち,
// おかげ, 置き, 恐れ, 覚え, おろか), the volitional expressions (…うが…まいが, …うものなら,
// …うにも…ない, …うとする) and the authorship marker.
#include <span>

#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// A phrase whose mark is "K" opens again: "*".
void OpenKMark(JcSentence& s, int n) {
  if (Node(s, n).mark[0] == 'K') SetMarkFirst(s, n, '*');
}

// Slot k of node n: a first piece through the pending override, then a second behind it. The
// second is written only behind the first, and only whole.
void SetOverrideThenAppend(JcSentence& s, int n, int k, std::string_view first, std::string_view second,
                           int link) {
  if (SetSlotWithPendingOverride(s, n, k, first, link)) AppendSlotText(s, n, k, second);
}

bool FollowedByGaOrTo(const JcSentence& s, int i) {
  return ActiveSurfaceIs(s, i + 1, Sj<"が">()) || ActiveSurfaceIs(s, i + 1, Sj<"と">());
}

// 上で / 上に after a た-form: "after".
void UeAfterTaForm(JcSentence& s, int k) {
  SetClassLetter(s, HeadOf(s, k - 1), 'z');
  SetSideText(s, HeadOf(s, k), SideText::kA, zh::kUeAfter);
}

// 上で after a plain verb or a noun with の: "in (doing) …".
void UeInDoing(JcSentence& s, int k) {
  SetSideText(s, HeadOf(s, k), SideText::kA, zh::kUeOn);
  SetSlotText(s, RootOf(s, k), 6, zh::kUeIn);
  SetSlotLink(s, HeadOf(s, k - 1), 6, k);
}

void UeDe(JcSentence& s, int k) {
  Anchor a(s, k);
  if (a.Is(IsVerbTaForm, -1)) {
    UeAfterTaForm(s, k);
    a.Off(0, 1);
    OpenKMark(s, a.PhraseHead(1));
    return;
  }
  if (a.Is(IsPlainVerbForm, -1)) {
    SetClassLetter(s, a.Head(-1), 'z');
    UeInDoing(s, k);
  } else if (a.ActiveSurface(-1, Sj<"の">())) {
    SetClassLetter(s, a.Head(-1), 'z');
    if (a.Is(IsSahenNoun, -2)) {
      SetSideText(s, a.Head(0), SideText::kA, zh::kUeAfter);
    } else {
      UeInDoing(s, k);
    }
    a.Off(-1);
  } else {
    return;
  }
  a.Off(0, 1);
  if (a.ActiveSurface(2, Sj<"は">())) a.Off(2);
}

void UeNi(JcSentence& s, int k) {
  Anchor a(s, k);
  if (a.Is(IsVerbTaForm, -1)) {
    UeAfterTaForm(s, k);
    a.Off(0);
  } else if (a.Is(IsAdnominalForm, -1)) {
    SetClassLetter(s, a.Head(-1), 'z');
    SetSlot(s, a.Root(0), 1, zh::kUeNotOnly, k);
    if (k + 3 < s.last_word) {
      int target = a.PlainSurface(2, Sj<"、">()) ? a.PhraseHead(2) : a.Head(1);
      SetSideText(s, target, SideText::kE, zh::kTeKiteiru);
    }
    a.Off(0, 1);
  } else if (a.ActiveSurface(-1, Sj<"の">()) && a.Is(IsSahenNoun, -2)) {
    UeAfterTaForm(s, k);
    a.Off(-1, 0);
  }
}

// The alternatives of …うが…うが (…まいが) in Chinese order: 不管 before the first, 还是 before each
// further one, 都 before the verb they leave open: 不管下雨还是下雪都去. Each alternative's phrase
// holds the ones before it, so 还是 closes the one before (after its comma: 不管下雨，还是下雪).
void SayWhichever(JcSentence& s, std::span<const int> verbs) {
  for (std::size_t n = 0; n < verbs.size(); ++n) {
    int h = HeadOf(s, verbs[n]);
    SetClassLetter(s, h, 'z');
    if (n == 0) SetSlot(s, h, 1, zh::kDonnaDemo, verbs[n] + 1);
    if (n + 1 < verbs.size()) AppendSideText(s, h, SideText::kE, zh::kSoretomo);
  }
  SayAllBeforeVerbAfter(s, verbs.back());
}

}  // namespace

void ExprUe(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"上">(), Sj<"うえ">()}, [&](int k) {
    if (ActiveSurfaceIs(s, k + 1, Sj<"で">())) {
      UeDe(s, k);
    } else if (ActiveSurfaceIs(s, k + 1, Sj<"に">())) {
      UeNi(s, k);
    }
    return k + 1;
  });
}

// 行こうが行くまいが: a volitional verb with が or と, then a verb with まい and が or と.
void ExprMai(JcSentence& s) {
  int v = 0;
  ScanPositions(s, [&](int i) {
    if (IsVolitionalVerb(s, i) && FollowedByGaOrTo(s, i)) {
      v = i;
      return;
    }
    Anchor a(s, i);
    if (v == 0 || !a.Is(IsVerbLike, 0) || !a.ActiveSurface(1, Sj<"まい">()) || !FollowedByGaOrTo(s, i + 1)) return;
    int hi = a.Head(0);
    SetSlot(s, hi, 8, zh::kT2, i + 1);
    const int verbs[] = {v, i};
    SayWhichever(s, verbs);
    SwitchOff(s, v + 1);
    a.Off(1, 2);
    v = 0;
  });
}

// 行こうが帰ろうが: two to nine volitional verbs, each with が or と.
void ExprOuga(JcSentence& s) {
  constexpr int kMaxPositions = 9;
  int positions[kMaxPositions] = {};
  int count = 0;
  bool full = false;
  ScanPositions(s, [&](int i) {
    if (full || !IsVolitionalVerb(s, i) || !FollowedByGaOrTo(s, i)) return;
    if (count == kMaxPositions) {
      full = true;
      return;
    }
    positions[count++] = i;
  });
  if (count < 2) return;
  for (int n = 0; n < count; ++n) SwitchOff(s, positions[n] + 1);
  SayWhichever(s, std::span<const int>(positions, count));
}

// 行こうではないか: the volitional verb says it alone.
void ExprDewanaika(JcSentence& s) {
  int next = 1;
  ScanPositions(s, [&](int i) {
    if (i < next) return;
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0) || !a.ActiveSurface(1, Sj<"で">()) || !a.ActiveSurface(2, Sj<"は">()) ||
        !a.ActiveBaseForm(3, Sj<"ない">())) {
      return;
    }
    a.Off(1, 3);
    if (a.ActiveSurface(4, Sj<"か">())) a.Off(4);
    next = i + 5;
  });
}

void ExprToOmottara(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0) || !a.ActiveSurface(1, Sj<"と">()) ||
        !a.ActiveBaseFormIn(2, {Sj<"思う">(), Sj<"考える">()})) {
      return;
    }
    a.Off(1, 2);
    SetClassLetter(s, i, 'z');
    bool just_as = a.PlainSurfaceIn(2, {Sj<"思ったら">(), Sj<"考えたら">()});
    SetSlot(s, a.Head(0), 2, just_as ? zh::kToOmottaraT2 : zh::kWantTo, i + 1);
  });
}

namespace {

// A past form among the words after w: the sentence tells what happened.
bool PastAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (IsPastForm(s, k) || SurfaceIs(s, k, Sj<"ました">()) || SurfaceIs(s, k, Sj<"でした">())) return true;
  }
  return false;
}

// ようとした時 (とき), or ようとしたら before what then happened: the moment one was about to act,
// 正要…的时候 (出かけようとしたら雨が降ってきた: 正要出门的时候下起雨来了). A たら of a trial still to
// come keeps 想要, and so does one that failed (開けようとしたら開かなかった: tried, but).
enum class AboutTo { kNo, kWhen, kThen };
AboutTo AboutToAct(const JcSentence& s, const Anchor& a) {
  if (a.PlainSurface(2, Sj<"した">()) && a.PlainSurfaceIn(3, {Sj<"時">(), Sj<"とき">()})) return AboutTo::kWhen;
  if (a.PlainSurface(2, Sj<"したら">()) && PastAfter(s, a.at(2)) && FindNextNegation(s, a.at(3)) == 0) {
    return AboutTo::kThen;
  }
  return AboutTo::kNo;
}

}  // namespace

void ExprTokoroe(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0) || !a.ActiveSurface(1, Sj<"と">())) return;
    int h = a.Head(0);
    if (a.ActiveBaseForm(2, Sj<"する">())) {
      AboutTo about = AboutToAct(s, a);
      if (about == AboutTo::kThen) {
        SetSideText(s, h, SideText::kB, transfer::zh::kAtTheTime);
        SetClassLetter(s, a.Head(2), 'z');
      }
      a.Off(1, 2);
      SetClassLetter(s, i, 'z');
      if (about != AboutTo::kNo) {
        SetSlot(s, h, 13, zh::kSuruTokoroda, i);
        return;
      }
      if (a.ActiveSurface(3, Sj<"ところ">()) && a.ActiveSurface(4, Sj<"へ">())) {
        SetSlot(s, h, 2, zh::kSuruTokoroda, i + 1);
        a.Off(3, 4);
        SetClassLetter(s, h, 'z');
        return;
      }
    } else {
      a.Off(1);
      SetClassLetter(s, i, 'z');
    }
    SetSlot(s, h, 13, zh::kTokoroeT2, i);
  });
}

// 見ようともしない, 見ようとしない: a refusal.
void ExprMoShinai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0)) return;
    int last = 0;
    if (a.ActiveSurface(1, Sj<"も">()) && a.ActiveBaseForm(2, Sj<"する">()) && a.ActiveBaseForm(3, Sj<"ない">())) {
      last = 3;
    } else if (a.ActiveBaseForm(1, Sj<"する">()) && a.ActiveBaseForm(2, Sj<"ない">())) {
      last = 2;
    } else {
      return;
    }
    int h = a.Head(0);
    SetClassLetter(s, h, 'z');
    a.Off(1, last);
    SetClassLetter(s, i, 'z');
    SetOverrideThenAppend(s, h, 2, zh::kT2, zh::kMoShinaiT2, i + 1);
  });
}

void ExprNimoNai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0) || !a.ActiveSurface(1, Sj<"にも">()) || !a.Is(IsPotentialHead, 2) ||
        !a.ActiveBaseForm(3, Sj<"ない">())) {
      return;
    }
    SetSlot(s, i, 5, zh::kWantTo, i + 1);
    SetSlotText(s, i, 16, zh::kT5);
    a.Off(1);
  });
}

void ExprMononara(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0) || !a.ActiveSurface(1, Sj<"もの">()) || !a.ActiveSurface(2, Sj<"なら">())) return;
    int h = a.Head(0);
    SetClassLetter(s, h, 'z');
    SetSlot(s, h, 7, zh::kMononara, i + 1);
    a.Off(1, 2);
  });
}

// あり得る / あり得ない. The negative is appended behind what an earlier rule wrote in slot 5.
void ExprUru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"得る">(), Sj<"える">(), Sj<"うる">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsVerbRenyou, -1)) return k + 1;
    a.Off(0);
    int h = a.Head(-1);
    if (a.ActiveBaseForm(1, Sj<"ない">())) {
      AppendSlotText(s, h, 5, zh::kUruT2);
      a.Off(1);
    } else {
      SetSlotText(s, h, 5, zh::kNaiTomoKagiranaiParticle);
    }
    SetSlotLink(s, h, 5, k);
    return k + 1;
  });
}

// (clause)おかげで: 多亏 opens the clause it is owed to (多亏大家帮忙，…), which then describes nothing
// (no 的) and ends with a comma before what followed.
void OweToTheClauseBefore(JcSentence& s, const Anchor& a, int k) {
  SetSlot(s, a.PhraseHead(0), 1, zh::kOkageT1, k);
  int clause = HeadLeafOf(s, a.Head(-1));
  for (int n = a.Head(-1), steps = 0; n != 0 && HeadLeafOf(s, n) >= clause && HeadLeafOf(s, n) < k && steps < kWalkLimit;
       n = HeadOf(s, n), ++steps) {
    SetClassLetter(s, n, 'z');
  }
  if (!IsSymbolWord(s, k + 2)) AppendSideText(s, a.PhraseHead(0), SideText::kD, zh::kClauseEndComma);
}

void ExprOkage(JcSentence& s) {
  auto find = [&](int start) {
    int k = FindNextActiveBaseForm(s, start, Sj<"お陰">());
    if (k == 0) k = FindNextActiveSurface(s, start, Sj<"おかげ">());
    if (k == 0) k = FindNextActiveSurface(s, start, Sj<"御陰">());
    return k;
  };
  ScanFoundBy(s, find, [&](int k) {
    Anchor a(s, k);
    bool owed_to_what_went_before = true;
    if (a.Is(IsVerbTaForm, -1) && a.ActiveSurface(1, Sj<"で">())) {
      OweToTheClauseBefore(s, a, k);
    } else if (a.Is(IsVerbTaForm, -1)) {
      SetSlot(s, a.Head(-1), 2, zh::kOkageT1, k);
    } else if (a.Is(IsNominalPhrase, -2) && a.ActiveSurface(-1, Sj<"の">())) {
      a.Off(-1);
      int p = a.PhraseHead(-1);
      SetSlot(s, p, 7, zh::kOkageT1, k);
      SetClassLetter(s, p, 'z');
      SetClassLetter(s, a.Head(-1), 'z');
      SetClassLetter(s, k - 2, 'z');
    } else {
      owed_to_what_went_before = false;
    }
    // おかげで / おかげさまで: the key stays, alone as thanks when nothing it is owed to stands before it
    // (多亏朋友, not 多亏朋友托您的福).
    auto keep_key = [&] {
      OpenKMark(s, a.Head(1));
      if (owed_to_what_went_before) {
        a.Off(0);
      } else {
        SetMainText(s, k, zh::kOkageT2);
      }
    };
    if (a.ActiveSurface(1, Sj<"で">())) {
      a.Off(1);
      keep_key();
    } else if (a.ActiveSurfaceIn(1, {Sj<"さま">(), Sj<"様">()}) && a.ActiveSurface(2, Sj<"で">())) {
      a.Off(1, 2);
      keep_key();
    } else {
      a.Off(0);
    }
    return k + 1;
  });
}

// 一日おきに: every other day.
void ExprOki(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"置き">(), Sj<"おき">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurface(1, Sj<"に">()) && a.Is(IsNumeral, -1)) {
      SetSlot(s, a.Head(-1), 13, zh::kOki, k);
      a.Off(0, 1);
    }
    return k + 1;
  });
}

void ExprOsoregaAru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"恐れ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurface(1, Sj<"が">()) && a.ActiveBaseForm(2, Sj<"ある">())) {
      SetMainText(s, k, zh::kOsore);
      a.Off(1);
    }
    return k + 1;
  });
}

// 言った覚えはない: "do not remember".
void ExprOboegaNai(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"覚え">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurfaceIn(1, {Sj<"が">(), Sj<"は">()}) && a.ActiveBaseForm(2, Sj<"ない">()) && a.Is(IsVerbTaForm, -1)) {
      int h = a.Head(-1);
      SetSlot(s, h, 2, zh::kOboe, k);
      SetClassLetter(s, h, 'z');
      a.Off(0, 2);
    }
    return k + 1;
  });
}

// X はおろか Y も / さえ / すら / まで: the conditions are tested against the first such word only.
void ExprOroka(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"おろか">(), Sj<"疎か">()}, [&](int k) {
    int m = FindNextActiveKey(s, k + 1, KeyField::kBaseForm, {Sj<"も">(), Sj<"さえ">(), Sj<"すら">(), Sj<"まで">()});
    if (m == 0) return kEndRule;
    Anchor a(s, m);
    bool particle_before = a.Is(IsParticle, -1);
    if (Anchor(s, k).ActiveSurfaceIn(-1, {Sj<"は">(), Sj<"が">()}) && (a.Is(IsNominalPhrase, -1) || particle_before)) {
      SetSlot(s, RootOf(s, k - 2), 7, zh::kOrokaT1, k);
      SetSlot(s, a.Root(-1), 7, zh::kOrokaT2, m);
      SwitchOff(s, k);
      SwitchOff(s, k - 1);
      a.Off(0);
      if (particle_before) a.Off(-1);
    }
    return m + 1;
  });
}

// The makers' mark: the trigger word alone at the start of a sentence prints who made the kit.
void ExprAuthorMarker(JcSentence& s) {
  if (SurfaceIs(s, 1, Sj<"ＫＡＲＡＶＥＬＭＡＫＥＲ">())) SetMainText(s, 1, zh::kAuthorMarker);
}

// (noun) のうちに: while; (adnominal) うちに: before (it happens).
void ExprUchini(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"内">(), Sj<"うち">()}, [&](int k) {
    Anchor a(s, k);
    bool noun_no_ni = k != 2 && a.Is(IsNominalPhrase, -2) && a.ActiveSurface(-1, Sj<"の">()) && a.ActiveSurface(1, Sj<"に">());
    if (noun_no_ni && IsTimeNoun(s, k - 2)) {
      // Within a time (今夜のうちに): the time alone says it, before the verb (今晚先收拾好行李).
      a.Off(-1, 1);
      SetClassLetter(s, a.Head(-2), 'z');
      SetText(EditWord(s, a.PhraseHead(1)).case_value, "NI5");
    } else if (noun_no_ni) {
      a.Off(-1);
      SetClassLetter(s, a.Head(-1), 'z');
      SetMainText(s, k, zh::kUchiniT1);
      a.Off(1);
    } else if (a.Is(IsAdnominalForm, -1)) {
      a.Off(0);
      int h = a.Head(-1);
      SetClassLetter(s, h, 'z');
      if (a.PlainBaseFormIn(-1, {Sj<"熱い">(), Sj<"あつい">(), Sj<"温かい">(), Sj<"暖かい">(), Sj<"あたたかい">()})) {
        SetMainText(s, a.at(-1), zh::kWhileHot);  // a dish or a drink still warm: 趁热
      } else if (a.PosGroupIs(-1, "3")) {  // a quality that will not last: 趁 and the quality (趁年轻)
        SetSlot(s, h, 2, zh::kUchiniT1, k);
      } else {
        SetSlot(s, h, 2, zh::kUeIn, k);
        SetSideText(s, h, SideText::kB, zh::kUchiniT3);
      }
      // The time is an adverbial of the verb after it, never its object.
      if (a.ActiveSurface(1, Sj<"に">())) SetText(EditWord(s, a.PhraseHead(1)).case_value, "NI5");
    }
    return k + 1;
  });
}

// 来ようはずがない: cannot be.
void ExprHazugaNai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVolitionalVerb, 0) || !a.ActiveSurface(1, Sj<"はず">()) ||
        !a.ActiveSurfaceIn(2, {Sj<"が">(), Sj<"は">()}) || !a.ActiveBaseForm(3, Sj<"ない">())) {
      return;
    }
    int h = a.Head(0);
    SetOverrideThenAppend(s, h, 5, zh::kT2, zh::kPossibly, i + 1);
    SetClassLetter(s, h, 'z');
    a.Off(1, 3);
    SetClassLetter(s, i, 'z');
  });
}

}  // namespace karavel::rules

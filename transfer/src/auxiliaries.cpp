// The sentence-final auxiliary phase: conjecture, hearsay, appearance, obligation and comparison
// auxiliaries. Most vanish and leave a fixed text in a slot or text of the predicate, its root or
// its phrase head; a few keep a main text of their own.
#include <string>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

void DropAuxiliaryWord(JcSentence& s, int w) { SwitchOff(s, w); }

void DropNoBefore(JcSentence& s, int w) {
  if (SurfaceIs(s, w - 1, Sj<"の">())) SwitchOff(s, w - 1);
}

void TranslateRashii(JcSentence& s, int w) {
  SetSlot(s, RootOf(s, w), 15, zh::kRashii, w);
  SwitchOff(s, w);
}

void TranslateNoda(JcSentence& s, int w) {
  if (SurfaceIs(s, w, Sj<"のだろう">()) || SurfaceIs(s, w, Sj<"のでしょう">()) ||
      SurfaceIs(s, w, Sj<"のであろう">())) {
    SetSideText(s, HeadOf(s, w), SideText::kC, zh::kConjecturalSuffix);
  }
  SwitchOff(s, w);
}

// ように after a verb that a verb of wishing, asking or ordering governs stays for later phases.
bool GovernedByRequestVerb(const JcSentence& s, int w) {
  int q = PhraseHeadOf(s, w);
  int governor = HeadPhraseOf(s, q);
  if (Word(s, q).right_sibling != governor || !IsVerbLike(s, w - 1)) return false;
  std::string_view codes = Text(Word(s, HeadLeafOf(s, governor)).semantic);
  return codes.starts_with("23520") || codes.starts_with("23120") || codes.starts_with("23060");
}

// The verb before ように can: its Chinese begins with the potential text, its phrase has the
// potential frame, or a potential is in its slot 5 already.
bool FollowsPotential(const JcSentence& s, int p) {
  const TranslationEntry* e = Node(s, p).translations;
  if (!IsPlainVerbForm(s, p) || FirstTranslation(s, p).empty() || Text(Word(s, p).conj_type) != "1") return false;
  int h = HeadOf(s, p);
  return Text(e->chinese).starts_with(zh::kFlagPotential) || Word(s, h).frame_code == '5' ||
         !SlotText(Node(s, h), 5).empty();
}

void TranslateYouni(JcSentence& s, int w) {
  int p = w - 1;
  if (GovernedByRequestVerb(s, w)) return;
  if (IsAdjectiveTerminalChecked(s, w) || IsNaAdjectiveAdnominal(s, w) || FollowsPotential(s, p)) {
    SetSlot(s, RootOf(s, w), 1, zh::kYouniSlot, w);
    SwitchOff(s, w);
    SetClassLetter(s, HeadOf(s, p), 'z');
    return;
  }
  int q = PhraseHeadOf(s, w);
  AppendSlot(s, q, 1, zh::kYouniMark, w);
  SetSideText(s, q, SideText::kB, zh::kYouni);
  DropNoBefore(s, w);
  SwitchOff(s, w);
}

// まるで before the noun likens the thing to it (まるで夢みたいだ: 像做梦一样), not a guess.
bool FollowsLikening(const JcSentence& s, int w) {
  for (int k = w - 1; k >= 1 && k >= w - 3; --k) {
    if (SurfaceIs(s, k, Sj<"まるで">())) return true;
  }
  return false;
}

void TranslateYouda(JcSentence& s, int w) {
  int p = w - 1;
  if (!Text(Node(s, w).main_text).empty()) return;
  if (BaseFormIs(s, w + 1, Sj<"なる">()) || BaseFormIs(s, w + 1, Sj<"成る">())) return;
  if (ActiveSurfaceIs(s, w, Sj<"ように">())) return TranslateYouni(s, w);
  // ようなので, ようなのに, ようなんです: the な of the predicate before its reason, its contrast or the の
  // that explains (混んでいるようなので; お釣りが少ないようなんですが: 找的零钱好像很少).
  bool predicate_na = (IsParticle(s, w + 1) && (SurfaceIs(s, w + 1, Sj<"ので">()) || SurfaceIs(s, w + 1, Sj<"のに">()))) ||
                      IsExplanatoryNo(s, w + 1);
  if (SurfaceIs(s, w, Sj<"ような">()) && !predicate_na) {
    int q = PhraseHeadOf(s, p);
    SwitchOff(s, w);
    AppendSlot(s, q, 13, zh::kYouniMark, w);
    SetSideText(s, q, SideText::kB, zh::kYouna);
    SetClassLetter(s, q, 'z');
    DropNoBefore(s, w);
    return;
  }
  // 学生のようだ: what one gathers the thing is (好像是学生).
  if (SurfaceIs(s, p, Sj<"の">()) && IsNounLike(s, p - 1) && !FollowsLikening(s, w)) {
    SwitchOff(s, p);
    SayNounAsGathered(s, p - 1, w);
    return;
  }
  if (IsPlainVerbForm(s, p)) {
    SetSlot(s, RootOf(s, p), 2, zh::kRashii, w);
  } else {
    SetSlotText(s, HeadOf(s, w), 2, zh::kRashii);
  }
  SwitchOff(s, w);
}

void TranslateBekida(JcSentence& s, int w) {
  int p = w - 1;
  SwitchOff(s, w);
  if (!IsVerbTerminal(s, p)) return;
  int h = HeadOf(s, p);
  if (SurfaceIs(s, w + 1, Sj<"か">())) {
    // 何をすべきか: the obligation goes to the question word's phrase.
    int q = FindPrevQuestionWord(s, w - 1);
    if (q != 0 && HeadPhraseOf(s, HeadOf(s, q)) == h) h = HeadOf(s, q);
  }
  SetSlot(s, h, 6, zh::kHazu, w);
}

void TranslateMitaida(JcSentence& s, int w) {
  int p = w - 1;
  if (IsAdnominalForm(s, p) || IsAdjectivalNounStem(s, p)) {
    if (AppendSlot(s, HeadOf(s, p), 7, zh::kRashii, w)) SwitchOff(s, w);
    return;
  }
  if (!IsNounLike(s, p)) return;
  std::string_view form = Text(Word(s, w).conj_form);
  // Closing the predicate (日本人みたいだ, 雨みたいです), it says what one gathers the thing is.
  if (form != "4" && form != "7" && !FollowsLikening(s, w)) {
    SayNounAsGathered(s, p, w);
    return;
  }
  std::string text(zh::kMitai);
  if (form == "4") text += zh::kDe;
  if (form == "7") text += zh::kAdverbial;
  SetMainText(s, w, text);
}

void TranslateFuuda(JcSentence& s, int w) { SetMainText(s, w, zh::kMitai); }

void TranslateSouda(JcSentence& s, int w) {
  int p = w - 1;
  SwitchOff(s, w);
  if (IsRenyouPredicate(s, p) || IsAdjectiveStem(s, p) || IsAdjectivalNounStem(s, p)) {
    SetSlotText(s, HeadOf(s, p), 15, zh::kSouAppearance);
  } else if (IsTerminalForm(s, p) && NamesWhereItWasHeard(s, p)) {
    return;
  } else if (IsTerminalForm(s, p)) {
    SetSlotText(s, HeadOf(s, p), 15, zh::kSouHearsay);
  }
}

void TranslateBeshi(JcSentence& s, int w) {
  int p = w - 1;
  SwitchOff(s, w);
  if (!IsVerbTerminal(s, p)) return;
  int h = HeadOf(s, p);
  SetSlot(s, h, 6, zh::kHazu, w + 1);
  SetClassLetter(s, h, 'z');
}

void TranslateGotoshi(JcSentence& s, int w) {
  int h = HeadOf(s, w - 1);
  SetSlotText(s, h, 15, zh::kRashii);
  SetSideText(s, h, SideText::kA, zh::kLike);
  SetClassLetter(s, h, 'z');
  SwitchOff(s, w);
  DropNoBefore(s, w);
}

// でしょう, だろう after a plain verb: what is likely to come (明日は雨が降るでしょう: 明天会下雨吧).
void TranslateDarou(JcSentence& s, int w) {
  SayLikelyToCome(s, w - 1, w);
  SwitchOff(s, w);
}

void TranslateMai(JcSentence& s, int w) {
  int r = RootOf(s, w - 1);
  SetSlotWithPendingOverride(s, r, 8, zh::kNegation, w);
  SetSideText(s, r, SideText::kC, zh::kConjecturalSuffix);
  SwitchOff(s, w);
}

// Only symbols and final particles (ね, よ) follow word w: it ends the sentence.
bool EndsTheSentence(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    bool final_particle = IsParticle(s, k) && Text(Word(s, k).pos_subgroup) == "4";
    if (!IsSymbolWord(s, k) && !final_particle) return false;
  }
  return true;
}

// The noun before だって is the predicate heard, with what だ would have given it: rain falls (听说明天
// 下雨); a topic named before it is it (彼、先生だって: 听说他是老师); a time alone needs nothing (明日は休み
// だって: 听说明天休息).
void SayTheNounAsThePredicate(JcSentence& s, int noun) {
  int head = HeadOf(s, noun);
  std::string_view copula = CopulaFor(s, noun, 0);
  if (copula == zh::kFallingWeather) {
    SetMainText(s, noun, std::string(copula) + std::string(FirstTranslation(s, noun)));
  } else if (int topic = RelationDependentByLabel(s, head, "D1"); topic != 0 && !IsTimeNoun(s, HeadLeafOf(s, topic))) {
    if (SlotText(Node(s, head), 2).empty()) SetSlotText(s, head, 2, copula);
  }
}

// A clause quoted with って and nothing after it is what one has heard, as そうだ says it (明日、雨だって:
// 听说明天下雨; 田中さん、来ないって: 听说田中不来). After a noun speech runs だ and って together.
void SayQuotedEndAsHeard(JcSentence& s) {
  for (int w = 2; w <= s.last_word && w < kMaxNodes; ++w) {
    bool tte = SurfaceIs(s, w, Sj<"って">()) && IsTerminalForm(s, w - 1);
    bool datte = SurfaceIs(s, w, Sj<"だって">()) && IsNounLike(s, w - 1);
    if (!IsActive(s, w) || !IsParticle(s, w) || !(tte || datte) || !EndsTheSentence(s, w)) continue;
    SetSlotText(s, HeadOf(s, w - 1), 15, zh::kSouHearsay);
    if (datte) SayTheNounAsThePredicate(s, w - 1);
    SwitchOff(s, w);
  }
}

}  // namespace

// 好像 before the predicate and the noun's own copula (好像是日本人; rain falls: 好像下雨).
void SayNounAsGathered(JcSentence& s, int noun, int w) {
  int phrase = PhraseHeadOf(s, w);
  SetSlot(s, RootOf(s, w), 15, zh::kRashii, w);
  std::string_view copula = CopulaFor(s, noun, 0);
  if (!copula.empty() && SlotText(Node(s, phrase), 13).empty()) SetSlot(s, phrase, 13, copula, w);
  SwitchOff(s, w);
}

// The text and its link go on the same node, the parent of the word before ばかり.
void TranslateBakarida(JcSentence& s, int w) {
  int p = w - 1;
  int h = HeadOf(s, p);
  SwitchOff(s, w);
  SetSlot(s, h, 12, IsVerbTaForm(s, p) ? zh::kBakariPast : zh::kBakari, w);
}

void RunAuxiliaryRules(JcSentence& s) {
  constexpr KeyTest kB = KeyTest::kBaseForm;
  static const DispatchKey keys[] = {
      {kB, Sj<"らしい">(), TranslateRashii},
      {kB, Sj<"のだ">(), TranslateNoda},
      {kB, Sj<"んだ">(), DropAuxiliaryWord},
      {kB, Sj<"ようだ">(), TranslateYouda},
      {kB, Sj<"べきだ">(), TranslateBekida},
      {kB, Sj<"みたいだ">(), TranslateMitaida},
      {kB, Sj<"ふうだ">(), TranslateFuuda},
      {kB, Sj<"ばかりだ">(), TranslateBakarida},
      {kB, Sj<"ばっかりだ">(), TranslateBakarida},
      {kB, Sj<"つもりだ">(), TranslateFormalTsumori},
      {kB, Sj<"ぬ">(), TranslateNegation},
      {kB, Sj<"そうだ">(), TranslateSouda},
      {kB, Sj<"だろう">(), TranslateDarou},
      {kB, Sj<"べし">(), TranslateBeshi},
      {kB, Sj<"ごとし">(), TranslateGotoshi},
      {kB, Sj<"如し">(), TranslateGotoshi},
      {kB, Sj<"です">(), DropAuxiliaryWord},
      {kB, Sj<"まい">(), TranslateMai},
      {kB, Sj<"ことだ">(), DropAuxiliaryWord},
  };
  DispatchWords(s, {.group = "5"}, keys);
  SayQuotedEndAsHeard(s);
}

}  // namespace karavel::transfer

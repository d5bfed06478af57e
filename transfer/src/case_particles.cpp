// The particle phase and its case particles: each particle vanishes, takes a fixed Chinese text
// of its own, or moves its Chinese into a slot of the phrase it marks.
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

void HandleVanishing(JcSentence& s, int w) { SwitchOff(s, w); }
void HandleNothing(JcSentence&, int) {}

// The slot goes to the phrase of the word before から, and a phrase whose mark begins with K is left
// as it is. から is switched off only once the slot has taken the text, so a refused slot leaves the
// particle active.
void HandleKara(JcSentence& s, int w) {
  int p = PhraseHeadOf(s, w - 1);
  if (Node(s, p).mark[0] == 'K') return;
  if (SetSlot(s, p, 6, zh::kKara, w)) SwitchOff(s, w);
}

bool CaseValueIsOneOf(const JcSentence& s, int phrase, std::initializer_list<std::string_view> values) {
  char name[sizeof(WordRecord::case_value)] = {};
  CopyCaseName(s, phrase, name, sizeof name);
  for (std::string_view v : values) {
    if (Text(name) == v) return true;
  }
  return false;
}

// The next word is tested before the case value: と before 。 vanishes, and in とか the と carries the
// text for both words while か is switched off. Otherwise only the four listed case values give と a
// text.
void HandleTo(JcSentence& s, int w) {
  int a = PhraseHeadOf(s, w);
  if (SurfaceIs(s, w + 1, Sj<"。">())) return SwitchOff(s, w);
  if (SurfaceIs(s, w + 1, Sj<"か">())) {
    SetMainText(s, w, zh::kToKa);
    SetClassLetter(s, a, 'z');
    return SwitchOff(s, w + 1);
  }
  if (CaseValueIsOneOf(s, a, {"TO1", "TO3", "TO4", "TO5"})) {
    SetMainText(s, w, zh::kTo);
  } else {
    SwitchOff(s, w);
  }
}

// で and にて both come here. Without B16a together with A24 or A3 the particle stays active and
// nothing is set.
void HandleDe(JcSentence& s, int w) {
  int p = PhraseHeadOf(s, w);
  std::string_view features = Text(Word(s, p).ab_features);
  bool instrument = CodeInList(features, "B16a") && (CodeInList(features, "A24") || CodeInList(features, "A3"));
  if (instrument && SetSlot(s, p, 13, zh::kCopula, w)) SwitchOff(s, w);
}

void HandleMade(JcSentence& s, int w) {
  int a = PhraseHeadOf(s, w);
  if (!IsActive(s, w)) return;
  // これまで is said as one text on これ, so まで goes only if that text was set.
  if (ActiveSurfaceIs(s, w - 1, Sj<"これ">())) {
    if (SetMainText(s, w - 1, zh::kUntilNow)) SwitchOff(s, w);
    return;
  }
  bool time_reading = IsTimeNoun(s, w - 1) || IsCounterSuffix(s, w - 1) || IsClassGroupF(s, w - 1);
  if (time_reading) {
    int f = FirstWordOf(s, a);
    // A time or counter just before this phrase belongs to the same expression: with 明日 and 三時 as
    // separate phrases, 明日三時まで puts the slot on 明日. It looks back one phrase only, and f > 1 keeps
    // the index off word 0.
    if (f > 1 && (!IsNotTimeWord(s, f - 1) || IsCounterSuffix(s, f - 1))) a = PhraseHeadOf(s, f - 1);
    if (SetSlot(s, a, 6, zh::kMadeTime, w)) SwitchOff(s, w);
    return;
  }
  if (SetSlot(s, HeadOf(s, w - 1), 1, zh::kMade, w)) SwitchOff(s, w);
}

// の gets its text only after a noun-like word and with a node following; otherwise it is left
// untouched, not switched off.
void HandleNo(JcSentence& s, int w) {
  if (IsNounLike(s, w - 1) && Node(s, w).next != 0) SetMainText(s, w, zh::kDe);
}

}  // namespace

// The post-particle pass comes last, so it sees what all four particle steps have set or switched
// off.
void RunParticleRules(JcSentence& s) {
  RunTracedStep(s, "particles: case particles", RunCaseParticleRules);
  RunTracedStep(s, "particles: adverbial particles", RunAdverbialParticleRules);
  RunTracedStep(s, "particles: conjunctive particles", RunConjunctiveParticleRules);
  RunTracedStep(s, "particles: final particles", RunFinalParticleRules);
  RunPostParticlePass(s);
}

void RunCaseParticleRules(JcSentence& s) {
  static const DispatchKey keys[] = {
      {KeyTest::kSurface, Sj<"が">(), HandleVanishing},  {KeyTest::kSurface, Sj<"を">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"に">(), HandleNothing},    {KeyTest::kSurface, Sj<"から">(), HandleKara},
      {KeyTest::kSurface, Sj<"と">(), HandleTo},         {KeyTest::kSurface, Sj<"で">(), HandleDe},
      {KeyTest::kSurface, Sj<"へ">(), HandleNothing},    {KeyTest::kSurface, Sj<"まで">(), HandleMade},
      {KeyTest::kSurface, Sj<"より">(), HandleNothing},  {KeyTest::kSurface, Sj<"の">(), HandleNo},
      {KeyTest::kSurface, Sj<"にて">(), HandleDe},
  };
  DispatchWords(s, {.group = "9", .subgroup = "1", .accepts = PhraseMarkIsOpen}, keys);
}

}  // namespace karavel::transfer

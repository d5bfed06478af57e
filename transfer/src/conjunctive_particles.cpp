// Conjunctive and coordinating particles: coordinators take a Chinese conjunction of their own
// and mark the coordinated structure 'z'; clause linkers move their Chinese before or after the
// clause they close and vanish.
#include <algorithm>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

int PhraseBefore(const JcSentence& s, int w) { return PhraseHeadOf(s, w - 1); }

void HandleVanishing(JcSentence& s, int w) { SwitchOff(s, w); }
void HandleNothing(JcSentence&, int) {}

void HandleYa(JcSentence& s, int w) {
  int h = HeadOf(s, w);
  if (SurfaceIs(s, w - 1, Sj<"ん">())) {
    SwitchOff(s, w - 1);
    SwitchOff(s, w);
    if (LeftChildOf(s, h) == w - 1) SetClassLetter(s, LeftSiblingOf(s, h), 'z');
  } else if (!IsSymbolWord(s, w + 1) && IsLeaf(s, w + 1)) {
    SetMainText(s, w, zh::kTo);
  }
  SetClassLetter(s, h, 'z');
  SetClassLetter(s, PhraseHeadOf(s, w), 'z');
}

void HandleAnd(JcSentence& s, int w) {
  SetMainText(s, w, zh::kAnd);
  SetClassLetter(s, HeadOf(s, w), 'z');
}

void HandleMo(JcSentence& s, int w) {
  if (SetSlot(s, PhraseBefore(s, w), 7, zh::kSura, w)) SwitchOff(s, w);
}

void HandleKa(JcSentence& s, int w) {
  if (IsParticle(s, w + 1)) return SwitchOff(s, w);
  char kind[4] = {};
  HandleDou(s, w, Sj<"か">(), kind, sizeof kind);
  std::string_view k = Text(kind);
  if (k == "1" || k == "2" || k == "3H") {
    SwitchOff(s, w);
  } else if (k == "3M") {
    SetMainText(s, w, zh::kOr);
  } else if (k == "5") {
    SetSlotText(s, PhraseHeadOf(s, w), 2, zh::kKadouka);
    SwitchOff(s, w + 1);
    SwitchOff(s, w + 2);
  }
}

void HandleNari(JcSentence& s, int w) {
  SetSlot(s, PhraseBefore(s, w), 12, zh::kNari, w);
  SetSlotText(s, MainClauseHead(s, w + 2), 17, zh::kNariEnd);
}

void HandleOr(JcSentence& s, int w) { SetMainText(s, w, zh::kOr); }
void HandleMata(JcSentence& s, int w) { SetMainText(s, w, zh::kMata); }
void HandleMataKanji(JcSentence& s, int w) { SetMainText(s, w, zh::kMataKanji); }
void HandleKatsu(JcSentence& s, int w) { SetMainText(s, w, zh::kKatsu); }
void HandleNaishi(JcSentence& s, int w) { SetMainText(s, w, zh::kNaishi); }
void HandleSoshite(JcSentence& s, int w) { SetMainText(s, w, zh::kSoshite); }

bool IsClauseComma(const JcSentence& s, int k) { return SurfaceIs(s, k, Sj<"、">()) || SurfaceIs(s, k, Sj<"，">()); }

// An apology or a pardon begged that opens the sentence (すみませんが, 失礼ですが, 申し訳ありませんが) before
// が or けど only asks leave to speak (不好意思，车站在哪里？), with no "but".
bool IsApologyFirst(const JcSentence& s, int w) {
  for (int k = 1; k < w && k < kMaxNodes; ++k) {
    if (IsClauseComma(s, k)) return false;
    if (BaseFormIsOneOf(s, k, {&Sj<"すみません">(), &Sj<"済む">(), &Sj<"すむ">(), &Sj<"失礼">(), &Sj<"申し訳">(),
                                &Sj<"恐れ入る">()})) {
      return true;
    }
  }
  return false;
}

// が or けど after an explanation (迷ったんですが) that leads to a question or a request, or that
// ends the sentence, only sets the scene: no "but".
bool SetsTheScene(const JcSentence& s, int w) {
  if (IsApologyFirst(s, w)) return true;
  if (w < 3 || !IsExplanatoryNo(s, w - 2)) return false;
  bool ends = w == s.last_word || (w + 1 == s.last_word && IsSymbolWord(s, w + 1));
  return ends || AsksOrRequestsAfter(s, w);
}

bool IsCondition(const JcSentence& s, int k) {
  return IsConditionalForm(s, k) || (IsParticle(s, k) && SurfaceIs(s, k, Sj<"なら">()));
}

// A condition in the clause before w, back to the last comma, and one in the clause after it, up to
// the next: two plans set side by side (晴れたら山に登るつもりですが、雨なら…: 如果天晴打算爬山，如果下雨…),
// which Chinese joins with no "but".
bool ContrastsTwoConditions(const JcSentence& s, int w) {
  bool before = false;
  for (int k = w - 1; k > 0 && !IsClauseComma(s, k); --k) before = before || IsCondition(s, k);
  bool after = false;
  int k = w + 1;
  if (IsClauseComma(s, k)) ++k;
  for (; k <= s.last_word && k < kMaxNodes && !IsClauseComma(s, k); ++k) after = after || IsCondition(s, k);
  return before && after;
}

void HandleGa(JcSentence& s, int w) {
  int q = PhraseHeadOf(s, w);
  if (LeftChildOf(s, q) == w) {
    SetMainText(s, w, zh::kGa);
    return;
  }
  SwitchOff(s, w);
  if (SetsTheScene(s, w) || ContrastsTwoConditions(s, w)) return;
  if (SurfaceIs(s, w + 1, Sj<"、">())) SetSideText(s, q, SideText::kB, zh::kKedo);
}

void HandleNara(JcSentence& s, int w) {
  if (SetSlot(s, PhraseBefore(s, w), 1, zh::kNaraSlot, w)) SwitchOff(s, w);
}

void HandleKedo(JcSentence& s, int w) {
  if (SetsTheScene(s, w) || ContrastsTwoConditions(s, w)) return SwitchOff(s, w);
  if (SetSideText(s, PhraseBefore(s, w), SideText::kB, zh::kKedo)) SwitchOff(s, w);
}

void HandleKara(JcSentence& s, int w) {
  if (!SurfaceIs(s, w + 1, Sj<"と">()) || !IsPredicateWord(s, w - 1)) return;
  if (SetSlotText(s, HeadOf(s, w - 1), 1, zh::kKaraTo)) SwitchOff(s, w);
}

// The subject or topic of predicate `head` that comes after word w (…のに、彼は…).
bool HasSubjectAfter(const JcSentence& s, int head, int w) {
  for (std::string_view relation : {"D1", "D20"}) {
    int subject = RelationDependentByLabel(s, head, relation);
    if (subject != 0 && FirstWordOf(s, subject) > w) return true;
  }
  return false;
}

// A clause closed by a comma is said of the whole clause after it: when our parser hung it on a
// clause there that leads into another predicate (傘を持たないで, 時間になっても), it goes up to the
// predicate whose subject follows the comma, so that the subject follows it too (下着雨，他却没带伞就
// 出门了; not 他在下雨，却…).
int LiftToTheSubjectsPredicate(JcSentence& s, int clause, int head, int w) {
  int top = head;
  for (int steps = 0; steps < kWalkLimit && !HasSubjectAfter(s, top, w); ++steps) {
    if (HeadPhraseOf(s, top) == 0 || Text(Word(s, top).relation) != "D2") return head;
    top = HeadPhraseOf(s, top);
  }
  if (top == head || !HasSubjectAfter(s, top, w) || !RehangAgendaItem(s, head, clause, top)) return head;
  return top;
}

// The act is the object of 适合, after it: its agenda relation to the quality becomes OBJ1.
void SayTheActAfter(JcSentence& s, int quality, int clause) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head == quality && it->dependent == clause) return SetText(it->label, "OBJ1");
  }
}

// V のにいい (仕事をするのにちょうどいい): what a thing is good for is 适合 and the act after it (正适合工作,
// 适合散步); ちょうど right before いい is 正.
void SayWhatItSuits(JcSentence& s, int w) {
  int clause = PhraseHeadOf(s, w);
  int quality = HeadPhraseOf(s, clause);
  int good = HeadLeafOf(s, quality);
  if (quality == 0 || !BaseFormIsOneOf(s, good, {&Sj<"いい">(), &Sj<"良い">(), &Sj<"よい">()})) return;
  bool exactly = good > 1 && ActiveSurfaceIs(s, good - 1, Sj<"ちょうど">());
  if (!SetMainText(s, good, exactly ? zh::kSuitsThePurposeExactly : zh::kSuitsThePurpose)) return;
  if (exactly) SwitchOff(s, good - 1);
  SayTheActAfter(s, quality, clause);
}

// The first time of predicate `main` told after word w and after its subject, if any (…のに、一日中いい
// 天気でした; …のに、彼は今日も来ない): 0 when there is none.
int TimeAfterTheSubject(const JcSentence& s, int main, int w) {
  int start = w;
  for (std::string_view relation : {"D1", "D20"}) {
    int subject = RelationDependentByLabel(s, main, relation);
    if (subject != 0) start = std::max(start, FirstWordOf(s, subject));
  }
  int first = 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    int d = it->dependent;
    if (it->head != main || d == main || Text(it->label) != "ADV" || FirstWordOf(s, d) <= start) continue;
    if (Text(Word(s, d).relation) != "D5" || !IsTimeNoun(s, HeadLeafOf(s, d))) continue;
    if (first == 0 || FirstWordOf(s, d) < FirstWordOf(s, first)) first = d;
  }
  return first;
}

// The main clause happens against what the clause closed by w leads one to expect, so 却 stands
// before the main predicate, after its subject (约好了，他却没来), and before a time told there
// (天气预报说下午下雨，却一整天都是好天气).
void SayYetAgainst(JcSentence& s, int w) {
  int clause = PhraseHeadOf(s, w);
  int main = HeadPhraseOf(s, clause);
  if (main == 0) return;
  if (SurfaceIs(s, w + 1, Sj<"、">())) main = LiftToTheSubjectsPredicate(s, clause, main, w);
  int time = TimeAfterTheSubject(s, main, w);
  int at = time != 0 && SlotText(Node(s, time), 7).empty() ? time : main;
  if (!SetSlotText(s, at, 7, zh::kYetAgainst)) return;
  SwitchOff(s, w);
}

// のに (約束したのに来なかった): against what the clause leads one to expect.
void HandleNoni(JcSentence& s, int w) {
  if (!IsPredicateWord(s, w - 1) && !IsInflectingSuffix(s, w - 1)) return;
  // A plain verb and のに with no comma says what for (仕事をするのにちょうどいい): no 却.
  if (IsVerbLike(s, w - 1) && !IsPastForm(s, w - 1) && !SurfaceIs(s, w + 1, Sj<"、">())) {
    SayWhatItSuits(s, w);
    return SwitchOff(s, w);
  }
  SayYetAgainst(s, w);
}

// わりに after a predicate (値段が高いわりに、量が少ない): less than what the clause leads one to expect
// (价格很贵，菜的量却很少), said as のに's 却.
void HandleWarini(JcSentence& s, int w) {
  if (!IsPredicateWord(s, w - 1) && !IsInflectingSuffix(s, w - 1)) return;
  SayYetAgainst(s, w);
}

}  // namespace

// A wait told done and how long it lasted, up to a clause (バスが来るまで三十分待った): the wait came
// first and the clause only then, 才 before its verb (等了三十分钟公共汽车才来).
bool WaitedThatLong(const JcSentence& s, int g) {
  if (g <= 0 || AgendaDependentByLabel(s, g, "NUM") == 0) return false;
  for (int w = FirstWordOf(s, g); w > 0 && w <= HeadWordOf(s, g) && w < kMaxNodes; ++w) {
    if (IsPastForm(s, w)) return true;
  }
  return false;
}

// The clause before まで ends in time: its agenda relation becomes "HT", said after the verb with 到
// before the clause (彼が来るまで待つ: 等到他来).
void SayUntilTheClauseEnds(JcSentence& s, int w) {
  int q = PhraseHeadOf(s, w);
  int g = HeadPhraseOf(s, q);
  AgendaItem* found = nullptr;
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head == g && it->dependent == q) {
      found = it;
      break;
    }
  }
  if (found != nullptr) {
    SetText(found->label, "HT");
  } else {
    AddAgenda(s, g, q, "HT");
  }
  SetText(EditNode(s, q).relation_label, "HT");
  if (WaitedThatLong(s, g)) {
    if (SetSlot(s, PhraseBefore(s, w), 17, zh::kOnlyThen, w)) SwitchOff(s, w);
    return;
  }
  if (SetSlot(s, PhraseBefore(s, w), 1, zh::kMadeTime, w)) SwitchOff(s, w);
}

void RunConjunctiveParticleRules(JcSentence& s) {
  static const DispatchKey keys[] = {
      {KeyTest::kSurface, Sj<"の">(), TranslateFormalNo},    {KeyTest::kSurface, Sj<"と">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"や">(), HandleYa},             {KeyTest::kSurface, Sj<"および">(), HandleAnd},
      {KeyTest::kSurface, Sj<"及び">(), HandleAnd},          {KeyTest::kSurface, Sj<"ならびに">(), HandleAnd},
      {KeyTest::kSurface, Sj<"も">(), HandleMo},             {KeyTest::kSurface, Sj<"やら">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"だの">(), HandleVanishing},    {KeyTest::kSurface, Sj<"に">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"か">(), HandleKa},             {KeyTest::kSurface, Sj<"かも">(), HandleNothing},
      {KeyTest::kSurface, Sj<"なり">(), HandleNari},         {KeyTest::kSurface, Sj<"または">(), HandleOr},
      {KeyTest::kSurface, Sj<"又は">(), HandleOr},           {KeyTest::kSurface, Sj<"また">(), HandleMata},
      {KeyTest::kSurface, Sj<"又">(), HandleMataKanji},      {KeyTest::kSurface, Sj<"かつ">(), HandleKatsu},
      {KeyTest::kSurface, Sj<"かつまた">(), HandleKatsu},    {KeyTest::kSurface, Sj<"もしくは">(), HandleOr},
      {KeyTest::kSurface, Sj<"若しくは">(), HandleOr},       {KeyTest::kSurface, Sj<"あるいは">(), HandleOr},
      {KeyTest::kSurface, Sj<"或いは">(), HandleOr},         {KeyTest::kSurface, Sj<"ないしは">(), HandleNaishi},
      {KeyTest::kSurface, Sj<"ないし">(), HandleNaishi},     {KeyTest::kSurface, Sj<"そして">(), HandleSoshite},
      {KeyTest::kSurface, Sj<"し">(), HandleVanishing},      {KeyTest::kSurface, Sj<"が">(), HandleGa},
      {KeyTest::kSurface, Sj<"なら">(), HandleNara},         {KeyTest::kSurface, Sj<"けど">(), HandleKedo},
      {KeyTest::kSurface, Sj<"けども">(), HandleKedo},       {KeyTest::kSurface, Sj<"けれど">(), HandleKedo},
      {KeyTest::kSurface, Sj<"けれども">(), HandleKedo},     {KeyTest::kSurface, Sj<"から">(), HandleKara},
      {KeyTest::kSurface, Sj<"まで">(), SayUntilTheClauseEnds},         {KeyTest::kSurface, Sj<"より">(), HandleNothing},
      {KeyTest::kSurface, Sj<"まま">(), HandleNothing},      {KeyTest::kSurface, Sj<"きり">(), HandleNothing},
      {KeyTest::kSurface, Sj<"っきり">(), HandleNothing},    {KeyTest::kSurface, Sj<"つつ">(), HandleNothing},
      {KeyTest::kSurface, Sj<"ながら">(), HandleNothing},    {KeyTest::kSurface, Sj<"やいなや">(), HandleNothing},
      {KeyTest::kSurface, Sj<"ど">(), HandleNothing},        {KeyTest::kSurface, Sj<"ども">(), HandleNothing},
      {KeyTest::kSurface, Sj<"のに">(), HandleNoni},         {KeyTest::kSurface, Sj<"わりに">(), HandleWarini},
      {KeyTest::kSurface, Sj<"割に">(), HandleWarini},
  };
  DispatchWords(s, {.group = "9", .subgroup = "3"}, keys);
}

}  // namespace karavel::transfer

// Adverbial particles: topic, focus, limiting and approximating particles. Most move their Chinese
// into a slot or a side text of the phrase before them.
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

bool FollowsQuestionWord(const JcSentence& s, int w) {
  for (std::string_view q : {Sj<"誰">(), Sj<"だれ">(), Sj<"どこ">(), Sj<"どちら">(), Sj<"どれ">(), Sj<"何">(),
                             Sj<"なん">(), Sj<"なに">(), Sj<"いつ">()}) {
    if (SurfaceIs(s, w - 1, q)) return true;
  }
  return false;
}

int PhraseBefore(const JcSentence& s, int w) { return PhraseHeadOf(s, w - 1); }

void HandleVanishing(JcSentence& s, int w) { SwitchOff(s, w); }
void HandleNothing(JcSentence&, int) {}

// なら after a predicate opens a clause of condition: 如果 before the clause, its subject too
// (値段が同じなら: 如果价格一样), as the conjunctive なら's; after a noun it stays with the noun.
// Rain or snow before it falls, a condition as a clause's (雨なら: 如果下雨).
void HandleNara(JcSentence& s, int w) {
  int p = PhraseBefore(s, w);
  bool falls = CopulaFor(s, w - 1, 0) == zh::kFallingWeather;
  if (falls && !SetSlot(s, p, 13, zh::kFallingWeather, w)) return;
  bool clause = falls || IsPredicateWord(s, w - 1) || IsInflectingSuffix(s, w - 1);
  if (clause ? SetSlot(s, p, 1, zh::kNaraSlot, w) : SetSlot(s, p, 7, zh::kNaraTopic, w)) SwitchOff(s, w);
}

void HandleSae(JcSentence& s, int w) {
  int p = PhraseBefore(s, w);
  SetSlot(s, p, 7, zh::kMade, w);
  SetSideText(s, p, SideText::kA, zh::kMo);
}

void HandleSura(JcSentence& s, int w) {
  int p = PhraseBefore(s, w);
  SetSlot(s, p, 7, zh::kSura, w);
  SetSideText(s, p, SideText::kA, zh::kMo);
}

// だって and とて: "even" before the phrase, "also" in the particle's place.
void HandleEvenAlso(JcSentence& s, int w) {
  SetSlot(s, PhraseBefore(s, w), 7, zh::kSura, w);
  SetMainText(s, w, zh::kMo);
}

void HandleDatte(JcSentence& s, int w) {
  if (FollowsQuestionWord(s, w)) {
    SetMainText(s, w, zh::kQuestionMo);
  } else {
    HandleEvenAlso(s, w);
  }
}

// だけ or のみ after a person or a time that the predicate follows (私だけ行きます, 土曜日のみ営業, 会員のみ
// ご利用いただけます) singles it out among the others: 只有 (只有我去, 只有星期六营业). After a thing the
// only stays 只.
std::string_view OnlyText(const JcSentence& s, int w) {
  std::string_view relation = Text(Word(s, HeadOf(s, w)).relation);
  bool before_predicate = relation.empty() || relation == "D1" || relation == "D20" || relation == "D5";
  bool particle_after = IsParticle(s, w + 1) && !SurfaceIs(s, w + 1, Sj<"は">()) && !SurfaceIs(s, w + 1, Sj<"が">());
  // A count (一人だけ, 五分だけ) is all that was done, said after the verb.
  bool counted = IsCounterSuffix(s, w - 1) || IsNumeral(s, w - 1);
  // A thing that is the subject is singled out too (このカードだけ使えません: 只有这张卡不能用): 只
  // is an adverb, it never stands before a subject alone.
  bool subject = Text(Node(s, PhraseBefore(s, w)).relation_label) == "SUB";
  bool singled_out = (IsAgentClass(s, w - 1) || IsTimeNoun(s, w - 1) || subject) && !counted;
  return before_predicate && !particle_after && singled_out && IsNounLike(s, w - 1) ? zh::kOnlyThese : zh::kDake;
}

void HandleDake(JcSentence& s, int w) {
  int p = PhraseBefore(s, w);
  int parent = HeadOf(s, w);
  int hp = HeadPhraseOf(s, parent);
  SwitchOff(s, w);
  if (SurfaceIs(s, w + 1, Sj<"に">()) && Node(s, p).mark[0] != 'K' &&
      (IsSymbolWord(s, w + 2) || !IsNounLike(s, w - 1))) {
    SwitchOff(s, w + 1);
    SetSlot(s, RootOf(s, w - 1), 7, zh::kDakeNi, w);
    return;
  }
  bool demonstrative = ActiveSurfaceIs(s, w - 1, Sj<"これ">()) || ActiveSurfaceIs(s, w - 1, Sj<"それ">()) ||
                       ActiveSurfaceIs(s, w - 1, Sj<"あれ">());
  if (demonstrative && (IsNaAdjective(s, w + 1) || IsIAdjective(s, w + 1))) {
    SetMainText(s, w - 1, SurfaceIs(s, w - 1, Sj<"これ">()) ? zh::kKoreDake : zh::kSoreDake);
    return;
  }
  std::string_view relation = Text(Word(s, parent).relation);
  // An object said after its verb has its 只 before the verb (现金だけ使えます: 只能用现金).
  bool object_after_verb = Text(Node(s, p).relation_label) == "OBJ1" && hp != 0;
  if (object_after_verb) {
    SetSlot(s, hp, 10, zh::kDake, w);
  } else if (relation == "D1" || relation == "D20") {
    SetSlot(s, p, 10, OnlyText(s, w), w);
  } else if (relation == "D5" && OnlyText(s, w) == zh::kOnlyThese) {
    SetSlot(s, p, 10, zh::kOnlyThese, w);
  } else if ((relation == "D13" || relation == "D11" || relation == "D5") && hp != 0) {
    SetSlot(s, hp, 10, zh::kDake, w);
  } else if (IsVerbLike(s, w - 1)) {
    SetSlot(s, p, 10, zh::kVerbDake, w);
    if (ActiveBaseFormIs(s, w + 1, Sj<"だ">())) SwitchOff(s, w + 1);
  } else {
    SetSlot(s, p, 10, OnlyText(s, w), w);
  }
}

void HandleBakari(JcSentence& s, int w) {
  if (IsNumeral(s, w - 1)) {
    SetMainText(s, w, zh::kApproximately);
  } else {
    TranslateBakarida(s, w);
  }
}

void HandleNomi(JcSentence& s, int w) {
  if (SetSlotText(s, PhraseBefore(s, w), 11, OnlyText(s, w))) SwitchOff(s, w);
}

void HandleShika(JcSentence& s, int w) {
  if (AppendSideText(s, PhraseBefore(s, w), SideText::kA, zh::kShika)) SwitchOff(s, w);
}

void HandleKoso(JcSentence& s, int w) {
  if (SetSlot(s, PhraseBefore(s, w), 13, zh::kKoso, w)) SwitchOff(s, w);
}

void HandleNado(JcSentence& s, int w) {
  int q = PhraseHeadOf(s, w);
  if (IsSymbolWord(s, w - 1) && !SurfaceIs(s, w + 1, Sj<"の">())) {
    if (AppendSideText(s, q, SideText::kD, zh::kNado)) SwitchOff(s, w);
  } else if (IsVerbLike(s, w - 1)) {
    if (AppendSideText(s, q, SideText::kB, zh::kNado)) SwitchOff(s, w);
  } else {
    SetMainText(s, w, zh::kNado);
  }
}

void HandleNanka(JcSentence& s, int w) { SetMainText(s, w, zh::kNanka); }
// The amount ぐらい follows is asked (いくら, 何分, 何時間): 左右 after a question word is no Chinese;
// 大概 before it asks it roughly (いくらぐらいですか: 大概多少钱？, 何人ぐらい来ますか: 大概几个人来？).
bool FollowsAnAmountAsked(const JcSentence& s, int w) {
  if (w < 2) return false;
  bool counted = w > 2 && SurfaceIs(s, w - 2, Sj<"何">()) && Text(Word(s, w - 1).pos_group) == "14";
  return SurfaceIs(s, w - 1, Sj<"いくら">()) || AsksForNumber(s, w - 1) || counted;
}

void HandleKurai(JcSentence& s, int w) {
  if (FollowsAnAmountAsked(s, w) && SetSlotText(s, PhraseHeadOf(s, w), 3, zh::kRoughlyAsked)) {
    SwitchOff(s, w);
    return;
  }
  SetMainText(s, w, zh::kApproximately);
}

void HandleDokoro(JcSentence& s, int w) {
  if (SetSlotText(s, PhraseBefore(s, w), 11, zh::kDokoro)) SwitchOff(s, w);
}

void HandleJa(JcSentence& s, int w) {
  if (w == 1 || IsSymbolWord(s, w - 1)) {
    SetMainText(s, w, zh::kJa);
  } else if (SurfaceIs(s, w + 1, Sj<"ない">()) || SurfaceIs(s, w + 1, Sj<"あり">())) {
    // じゃない, じゃありません: the negation renders it.
  } else if (ActiveSurfaceIs(s, w - 1, Sj<"それ">())) {
    if (SetMainText(s, w - 1, zh::kJa)) SwitchOff(s, w);
  } else {
    SetMainText(s, w, zh::kCopulaJa);
  }
  if (ActiveSurfaceIs(s, w + 1, Sj<"あ">())) SwitchOff(s, w + 1);
}

void HandleTomo(JcSentence& s, int w) {
  if (ActiveBaseFormIs(s, w + 1, Sj<"言える">()) || ActiveBaseFormIs(s, w + 1, Sj<"いえる">())) {
    SetSlot(s, HeadOf(s, w + 1), 16, zh::kMo, w);
    SetMainText(s, w + 1, zh::kToMoIeru);
    SwitchOff(s, w);
  }
  if (IsSymbolWord(s, w - 1)) SwitchOff(s, w);
}

// The も of a も…も pair gets "and", its partner "all"; both stay in place.
bool RenderMoPair(JcSentence& s, int w, int governor) {
  int e = ChainEnd(s, governor);
  for (int steps = 0; e > 0 && IsSymbolWord(s, e) && steps < kWalkLimit; ++steps) --e;
  if (!ActiveSurfaceIs(s, e, Sj<"も">())) return false;
  SetMainText(s, w, zh::kTo);
  SetMainText(s, e, zh::kQuestionMo);
  return true;
}

// も after a noun, or after a noun and its case particle (駅にも), other than a question word's (誰も).
bool ClosesANoun(const JcSentence& s, int w) {
  if (w < 2 || FollowsQuestionWord(s, w)) return false;
  return IsNounLike(s, w - 1) || (w > 2 && IsParticle(s, w - 1) && IsNounLike(s, w - 2));
}

// The も closing the noun phrase right after the one that も at w closes, when both are said of `target`.
int MoPartnerAfter(const JcSentence& s, int w, int target) {
  int next = PhraseHeadOf(s, w + 1);
  if (next == 0 || !ClosesANoun(s, w)) return 0;
  int e = ChainEnd(s, next);
  if (e <= w || !ActiveSurfaceIs(s, e, Sj<"も">()) || !ClosesANoun(s, e) || EffectiveGovernorOf(s, e) != target) return 0;
  return e;
}

// A phrase of the pair stands before the predicate whatever its case, as 都 needs what it sums up
// before it.
void PutBeforeThePredicate(JcSentence& s, int phrase, int target) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != target || it->dependent != phrase) continue;
    SetText(it->label, "SUB");
    SetText(EditNode(s, phrase).relation_label, "SUB");
  }
}

// Two phrases in a row, each closed by も and said of one predicate (肉も魚も好きです, 兄も姉も東京に
// 住んでいる), are both what it is said of: the first も is 和, the second's 都 stands before the
// predicate, and both come before it (肉和鱼都喜欢, 哥哥和姐姐都住在东京).
bool RenderMoSiblings(JcSentence& s, int w, int target) {
  int partner = MoPartnerAfter(s, w, target);
  if (partner == 0) return false;
  SetMainText(s, w, zh::kTo);
  SetMainText(s, partner, zh::kQuestionMo);
  PutBeforeThePredicate(s, PhraseHeadOf(s, w), target);
  PutBeforeThePredicate(s, PhraseHeadOf(s, partner), target);
  return true;
}

// Moves も's Chinese into slot 16 of the phrase it belongs to in Chinese. A main text longer than
// the slot (an expression rule's, say) stays with the particle.
void MoveIntoSlot16(JcSentence& s, int w, int target) {
  if (SetSlot(s, target, 16, Text(Node(s, w).main_text), w)) SwitchOff(s, w);
}

// An action tried in vain before ても (薬を飲んでも、よくならない; 何度電話しても出ない) was done: 了
// after its verb (吃了药也不见好). Before a result that is not denied it is only supposed (雨が降っても
// 行く: 下雨也去).
void MarkActionDoneInVain(JcSentence& s, int w, int governor) {
  int v = w - 1;
  if (!IsVerbTeForm(s, v) || !IsActive(s, v) || SlotText(Node(s, governor), 8).empty()) return;
  const TranslationEntry* e = Node(s, v).translations;
  if (e == nullptr || e->code[0] != '1' || !Text(Node(s, v).text_a).empty()) return;
  SetSideText(s, v, SideText::kA, zh::kAspectFirst);
}

// まで after a time with nothing but the copula after it, before the end of its clause or a particle
// that joins the clause to the next (十二時までです, 十二時までなので).
bool EndsAPredicateOfTime(const JcSentence& s, int w) {
  if (w < 2 || !IsActive(s, w) || !Text(Node(s, w).main_text).empty()) return false;
  bool time = IsTimeNoun(s, w - 1) || (IsCounterSuffix(s, w - 1) && SemanticBeginsOrHas(Text(Word(s, w - 1).semantic), "116"));
  if (!time) return false;
  int j = w + 1;
  for (; j <= s.last_word && j < kMaxNodes && BaseFormIs(s, j, Sj<"だ">()); ++j) {
  }
  return j > w + 1 && (j > s.last_word || IsSymbolWord(s, j) || IsFinalParticle(s, j) ||
                       (IsParticle(s, j) && Text(Word(s, j).pos_subgroup) == "3"));
}

// The time up to which a thing is open or allowed, as the predicate: 到 before it and 为止 after it
// (受付は十二時までです: 挂号到十二点为止).
void SayUpToThatTime(JcSentence& s, int w) {
  int f = FirstWordOf(s, PhraseHeadOf(s, w));
  int target = PhraseHeadOf(s, w);
  if (f > 1 && (!IsNotTimeWord(s, f - 1) || IsCounterSuffix(s, f - 1))) target = PhraseHeadOf(s, f - 1);
  if (SetSlot(s, target, 6, zh::kMadeTime, w)) SetMainText(s, w, zh::kUpToThatTime);
}

// まで after a verb closes a clause of time (雨がやむまで待つ), whichever particle the analysis calls it.
void HandleMade(JcSentence& s, int w) {
  int g = HeadPhraseOf(s, PhraseHeadOf(s, w));
  if (w > 1 && IsVerbLike(s, w - 1) && IsTerminalForm(s, w - 1) && g > 0 && IsVerbLike(s, FirstWordOf(s, g))) {
    SayUntilTheClauseEnds(s, w);
  } else if (EndsAPredicateOfTime(s, w)) {
    SayUpToThatTime(s, w);
  }
}

// A quality or an act that a clause of extent measures takes the clause after 得 (歩けないほど疲れた:
// 累得不能走, 死ぬほど暑い: 热得要死): no 很 before it and no 了 after it. False for any other predicate.
bool TakesExtentAfterDe(JcSentence& s, int head) {
  int w = ChainStart(s, head);
  bool quality = IsIAdjective(s, w) || IsNaAdjective(s, w);
  bool act = Text(Word(s, w).pos_group) == "2" && !BaseFormIsOneOf(s, w, {&Sj<"ある">(), &Sj<"いる">()});
  if (!IsActive(s, w) || !Text(Node(s, w).text_a).empty() || !(quality || act)) return false;
  TranslationEntry* first = Node(s, w).translations;
  if (first != nullptr && Text(first->chinese).starts_with(zh::kAdjectiveAdverbPrefix)) {
    SetText(first->chinese, std::string(Text(first->chinese).substr(zh::kAdjectiveAdverbPrefix.size())));
  }
  if (!SetSideText(s, w, SideText::kA, zh::kComplementDe)) return false;
  if (Node(s, w).mark1 == 'B') EditNode(s, w).mark1 = 'A';
  return true;
}

// The predicate whose subject is the noun of `phrase`, which the analysis may have hung a clause of
// extent on (眠れないほど足が痛い: the pain goes so far, not the foot), or 0.
int PredicateOfTheSubject(const JcSentence& s, int phrase) {
  int outer = HeadOf(s, phrase);
  if (!IsNounLike(s, ChainStart(s, phrase)) || outer == 0) return 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->dependent == outer && Text(it->label) == "SUB") return it->head;
  }
  return 0;
}

// A clause before ほど (歩けないほど疲れた, 予約しないと入れないほど人気がある) tells how far the quality
// or the act after it goes: Chinese says it after the predicate, behind 得 where it can take one (累得不能走)
// and otherwise behind a comma (很受欢迎，不预订就进不去). Dying is the end of the scale (热得要死). A
// negation after ほど compares instead (没有…那么): the expression rule has said it in the clause's slot 13
// already.
void HandleHodo(JcSentence& s, int w) {
  if (!IsPredicateWord(s, w - 1) && !IsInflectingSuffix(s, w - 1)) return;
  int clause = PhraseHeadOf(s, w);
  if (!SlotText(Node(s, clause), 13).empty()) return;
  AgendaItem* found = nullptr;
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->dependent == clause && it->head != clause) found = it;
  }
  if (found == nullptr) return;
  int head = found->head;
  if (int predicate = PredicateOfTheSubject(s, head); predicate != 0 && RehangAgendaItem(s, head, clause, predicate)) {
    return HandleHodo(s, w);
  }
  SetText(found->label, "HT");
  SetText(EditNode(s, clause).relation_label, "HT");
  // No longer said before a noun: no 的 after it.
  SetClassLetter(s, clause, 'z');
  if (TakesExtentAfterDe(s, found->head)) {
    if (w == 2 && BaseFormIs(s, 1, Sj<"死ぬ">())) SetMainText(s, 1, zh::kToDeath);
    // A feeling alone is the one it stirs in anyone (贵得让人吃惊).
    int first = FirstWordOf(s, clause);
    if (first == w - 1 && TellsAFeeling(s, first)) {
      PrefixFirstTranslation(s, first, zh::kStirsAnyone);
    }
    SwitchOff(s, w);
  } else if (SetSlotText(s, clause, 1, zh::kComma)) {
    SwitchOff(s, w);
  }
}

}  // namespace

// いつでも before an act asked for or one can do (いつでも連絡してください, いつでも使えます) is at any
// time, 随时 (请随时联系我, 随时能用); before a judgement or a state it stays 什么时候都 or 总是
// (いつでもいいです: 什么时候都可以).
bool SaidAtAnyTime(JcSentence& s, int w) {
  if (!SurfaceIs(s, w, Sj<"でも">()) || !SurfaceIs(s, w - 1, Sj<"いつ">())) return false;
  int target = EffectiveGovernorOf(s, w);
  int act = target == 0 ? 0 : ChainStart(s, target);
  if (act < 1 || act > s.node_count) return false;
  bool acts = Text(Word(s, act).pos_group) == "2" || IsSahenNoun(s, act);
  bool asked_or_able = SlotText(Node(s, target), 2) == zh::kAskTo || IsPotentialVerb(s, act) ||
                       BaseFormIs(s, act + 1, Sj<"できる">());
  if (!acts || !asked_or_able) return false;
  if (!SetMainText(s, w - 1, zh::kAtAnyTime)) return false;
  SwitchOff(s, w);
  return true;
}

void TranslateQuestionWord(JcSentence& s, int w) {
  if (SaidAtAnyTime(s, w)) return;
  int a = PhraseHeadOf(s, w);
  int g = HeadPhraseOf(s, a);
  if (FollowsQuestionWord(s, w)) {
    SetMainText(s, w, zh::kQuestionMo);
  } else if (IsCounterSuffix(s, w - 1) && FindNextNegation(s, w + 1) == 0) {
    return SwitchOff(s, w);
  } else if (Node(s, w).main_text[0] == '\0') {
    SetMainText(s, w, zh::kMo);
  }
  int target = EffectiveGovernorOf(s, w);
  if (target == 0 || RenderMoSiblings(s, w, target)) return;
  if (target != g) return MoveIntoSlot16(s, w, target);
  if (RenderMoPair(s, w, g)) return;
  MarkActionDoneInVain(s, w, g);
  MoveIntoSlot16(s, w, g);
}

// かも that ends the sentence is speech's かもしれない: what may be (雨、降るかも: 可能会下雨; 明日、行けない
// かも: 明天可能不能去).
void HandleKamo(JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (!IsSymbolWord(s, k) && !IsFinalParticle(s, k)) return;
  }
  if (w < 2 || !(IsTerminalForm(s, w - 1) || IsNounLike(s, w - 1))) return;
  int h = HeadOf(s, w - 1);
  if (!SlotText(Node(s, h), 7).empty()) return;
  // A plain verb may come to pass (可能会下雨); a negation or a quality simply may be (可能不能去, 可能有点贵).
  bool comes = Text(Word(s, w - 1).pos_group) == "2" && IsVerbBaseForm(s, w - 1) && !IsPotentialVerb(s, w - 1);
  SetSlot(s, h, 7, comes ? zh::kMayWell : zh::kMayBeSo, w);
  SwitchOff(s, w);
}

void RunAdverbialParticleRules(JcSentence& s) {
  static const DispatchKey keys[] = {
      {KeyTest::kSurface, Sj<"は">(), HandleVanishing},   {KeyTest::kSurface, Sj<"なら">(), HandleNara},
      {KeyTest::kSurface, Sj<"ったら">(), HandleNara},    {KeyTest::kSurface, Sj<"って">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"も">(), TranslateQuestionWord},
      {KeyTest::kSurface, Sj<"さえ">(), HandleSae},       {KeyTest::kSurface, Sj<"でも">(), TranslateQuestionWord},
      {KeyTest::kSurface, Sj<"すら">(), HandleSura},      {KeyTest::kSurface, Sj<"だって">(), HandleDatte},
      {KeyTest::kSurface, Sj<"まで">(), HandleMade},   {KeyTest::kSurface, Sj<"だけ">(), HandleDake},
      {KeyTest::kSurface, Sj<"ばかり">(), HandleBakari},  {KeyTest::kSurface, Sj<"ばっかり">(), HandleNothing},
      {KeyTest::kSurface, Sj<"のみ">(), HandleNomi},      {KeyTest::kSurface, Sj<"しか">(), HandleShika},
      {KeyTest::kSurface, Sj<"こそ">(), HandleKoso},      {KeyTest::kSurface, Sj<"など">(), HandleNado},
      {KeyTest::kSurface, Sj<"なんか">(), HandleNanka},   {KeyTest::kSurface, Sj<"なんて">(), HandleNanka},
      {KeyTest::kSurface, Sj<"くらい">(), HandleKurai},   {KeyTest::kSurface, Sj<"ぐらい">(), HandleKurai},
      {KeyTest::kSurface, Sj<"どころ">(), HandleDokoro},  {KeyTest::kSurface, Sj<"とて">(), HandleEvenAlso},
      {KeyTest::kSurface, Sj<"じゃ">(), HandleJa},        {KeyTest::kSurface, Sj<"とも">(), HandleTomo},
      {KeyTest::kSurface, Sj<"ほど">(), HandleHodo},       {KeyTest::kSurface, Sj<"かも">(), HandleKamo},
  };
  DispatchWords(s, {.group = "9", .subgroup = "2"}, keys);
}

}  // namespace karavel::transfer

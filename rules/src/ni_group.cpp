// The に group (slot 166): one walk whose chain runs from the に-expressions (にほかならない,
// までに, に見える, にもかかわらず, によって, によると, にわたって …) to ねば, のみでなく,
// ではなくなる, ばかり, のもとに, ～ばよい, the aspect verbs 始める, 続ける and 出す, on to はず,
// わけ, 必要, べき, ほう, ほか and ほど, and to までだ, までもない, the paired negations with も,
// はもちろん, the もの-expressions, や否や and NやNなど. The chain is a table, one row per pattern,
// in the order the patterns are tried; the few patterns whose effects do not fit a row have their
// own.
#include <string_view>
#include <vector>

#include "ni_group.h"
#include "pattern_rows.h"

namespace karavel::rules {
namespace {

using namespace rows;  // NOLINT(google-build-using-namespace)

// ---- The tests of word i ----

bool NounLike(const Anchor& a) { return a.Is(IsNounLike, 0); }
bool Irrealis(const Anchor& a) { return a.Is(IsIrrealisForm, 0); }
bool NaAdjectiveTe(const Anchor& a) { return a.Is(IsNaAdjectiveTe, 0); }
bool Conditional(const Anchor& a) { return a.Is(IsConditionalForm, 0); }
bool NomOrAdn(const Anchor& a) { return Nom(a) || Adn(a); }
bool AdjectiveRenyou(const Anchor& a) { return a.Is(IsNaAdjectiveRenyou, 0) || a.Is(IsAdjectiveRenyou, 0); }
// よく before 見える says how clearly one sees (よく見えない: 看不清), not how a thing looks.
bool LookingAdjective(const Anchor& a) {
  return AdjectiveRenyou(a) && !a.PlainSurfaceIn(0, {Sj<"よく">(), Sj<"良く">()});
}
bool TaOrPlain(const Anchor& a) { return a.Is(IsVerbTaForm, 0) || Plain(a); }
bool PredicateEnd(const Anchor& a) { return a.Is(IsPredicateEnd, 0); }
bool VerbTerminal(const Anchor& a) { return a.Is(IsVerbTerminal, 0); }
bool PotentialHead(const Anchor& a) { return a.Is(IsPotentialHead, 0); }
bool VerbTerminalOrSahen(const Anchor& a) { return a.Is(IsVerbTerminal, 0) || a.Is(IsSahenVerbB, 0); }

// Word w repeats the base form of the word before it (read through Word: w may lie past the
// arrays), or is an active する.
bool RepeatedOrSuru(const JcSentence& s, int w) {
  return Text(Word(s, w - 1).base_form) == Text(Word(s, w).base_form) || ActiveBaseFormIs(s, w, Sj<"する">());
}

// The phrase of word w ends a predicate.
bool HeadIsPredicateEnd(const JcSentence& s, int w) { return IsPredicateEnd(s, HeadOf(s, w)); }

// ---- The hand-written effects ----

// までに: after これ the whole これまでに is one phrase; the に's head is marked taken. After a verb the
// time is the whole clause's, so 之前 follows the verb's object too (日本に帰るまでに: 回日本之前).
void ByThen(JcSentence& s, const Anchor& a) {
  int p = a.PhraseHead(0);
  if (a.ActiveSurface(0, Sj<"これ">())) {
    SetSideText(s, p, SideText::kA, zh::kG4);
    a.Off(0);
  } else if (a.PosGroupIs(0, "2")) {
    SetSideText(s, p, SideText::kB, zh::kNaiUchi);
  } else {
    SetSideText(s, p, SideText::kA, zh::kNaiUchi);
  }
  SetMarkFirst(s, a.Head(2), '*');
  a.Off(1, 2);
}

// Word w's first translation's class code gets ";@" while it has at most 3 characters.
void MarkClassCode(JcSentence& s, int w) {
  TranslationEntry* t = EditNode(s, w).translations;
  if (t != nullptr && Text(t->class_code).size() <= 3) AppendText(t->class_code, ";@");
}

// An adjective before 見える.
void LooksAdjective(JcSentence& s, const Anchor& a) {
  SetSlotText(s, a.PhraseHead(0), 15, zh::kG7);
  a.Off(1);
  MarkClassCode(s, a.at(0));
}

// にもかかわらず, にかかわらず: 不管 in slot 7 of the dependent clause, T1 behind it after a noun;
// the last word of the expression is at `last`.
void Regardless(JcSentence& s, const Anchor& a, int last) {
  int d = NodeOf(s, a, Role::kD);
  SetSlot(s, d, 7, zh::kDonnaDemo, a.at(1));
  if (NounLike(a)) AppendSlotText(s, d, 7, zh::kT1);
  a.Off(1, last);
}
void DespiteOneWord(JcSentence& s, const Anchor& a) { Regardless(s, a, 3); }
// AとBとにかかわらず: the と before に goes too.
void RegardlessAnd(JcSentence& s, const Anchor& a, int last) {
  Regardless(s, a, last);
  if (a.ActiveSurface(0, Sj<"と">())) a.Off(0);
}
void RegardlessOneWord(JcSentence& s, const Anchor& a) { RegardlessAnd(s, a, 2); }
void RegardlessSplit(JcSentence& s, const Anchor& a) { RegardlessAnd(s, a, 3); }

// によって, により: the means; the phrase's mark says it is taken.
void ByMeansOf(JcSentence& s, const Anchor& a) {
  int p = a.PhraseHead(0);
  SetSlot(s, p, 7, a.ActiveSurface(2, Sj<"より">()) ? zh::kG13 : zh::kG12, a.at(1));
  a.Off(1, 2);
  SetText(EditNode(s, p).mark, "*");
}

// にわたる: nothing is written before a noun or predicate-end leaf (…にわたる会議).
void Spanning(JcSentence& s, const Anchor& a) {
  if (!(a.Is(IsNominalOrPredicateEnd, 3) && a.Is(IsLeaf, 3))) {
    bool count = a.Is(IsTimeNoun, 0) || a.ActiveSurfaceIn(0, {Sj<"回">(), Sj<"度">()});
    SetSlot(s, a.PhraseHead(1), 13, count ? zh::kG19 : zh::kG18, a.at(1));
  }
  a.Off(1, 2);
}

// A noun before ばかり and its verb: the noun's phrase becomes the verb's second object (D27),
// the verb's phrase gets G31. Only between two real phrases: a malformed parse without them takes
// the other branch.
bool OnlyObjectOf(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  int h2 = a.Head(2);
  if (!a.Is(IsVerbLike, 2) || h == 0 || h2 == 0 || HeadPhraseOf(s, h) != h2) return false;
  int handled = 0;
  RemoveRelationBetween(s, h2, h, Text(Word(s, h).relation), &handled);
  SetRelationSlotOf(s, h, "D27", h2);
  SetText(EditWord(s, h).relation, "D27");
  AddRelationBetween(s, h2, h, "D27", handled);
  if (a.Is(IsSahenNoun, 0) && a.ActiveBaseForm(2, Sj<"する">())) a.Off(2);
  SetSlotText(s, h2, 7, zh::kG31);
  return true;
}

// (noun) ばかり: whatever follows, the work on the word ends here.
void NounOnly(JcSentence& s, const Anchor& a) {
  int r = a.Root(0);
  SetClassLetter(s, r, 'z');
  a.Off(1);
  FirstMatch(
      [&] {
        if (!a.ActiveSurface(2, Sj<"で">()) || !a.ActiveBaseForm(3, Sj<"ない">())) return false;
        Write(s, a, SlotAfterT2(Role::kR, 7, zh::kG30, 1));
        a.Off(2, 3);
        return true;
      },
      [&] {
        if (a.Is(IsNumeral, 0) || CodeInList(Text(Word(s, a.Head(0)).s_features), "S6")) return false;
        if (OnlyObjectOf(s, a)) return true;
        SetSlot(s, r, 10, zh::kNaradewa, a.at(1));
        if (a.ActiveBaseForm(2, Sj<"だ">())) a.Off(2);
        return true;
      },
      [&] {
        SetSideText(s, a.at(0), SideText::kA, zh::kG33);
        return true;
      });
}

// はずだ, わけだ: after ない the negation goes into the phrase.
void Expected(JcSentence& s, const Anchor& a) {
  int p = a.PhraseHead(0);
  SetClassLetter(s, p, 'z');
  if (a.ActiveSurface(0, Sj<"ない">())) {
    SetSlot(s, p, 2, transfer::zh::kHazuNai, a.at(1));
    a.Off(0);
  } else {
    SetSlot(s, p, 2, zh::kG42, a.at(1));
  }
  a.Off(1, 2);
  SetClassLetter(s, a.Head(0), 'z');
}

// ～ば～ほど: 越 before and after the head.
void TheMoreTheMore(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  SetSlotText(s, h, 10, zh::kG43);
  SetSideText(s, h, SideText::kA, zh::kG43);
  SetClassLetter(s, h, 'z');
  SetClassLetter(s, a.Head(1), 'z');
  a.Off(1, 2);
  MarkClassCode(s, a.at(0));
}

// ほうがいい after a verb, plain or た-form: 最好 before it (早く寝たほうがいい: 最好早点睡觉); after its
// negation, 最好不要 before all the verb's adverbials (一人で出かけないほうがいい: 最好不要一个人出门).
// A standard with より that いい measures against (京都に行くより): the choice is compared, not advised.
bool ComparedWithAStandard(const JcSentence& s, const Anchor& a) {
  int good = a.PhraseHead(3);
  for (int k = a.at(0) - 1, steps = 0; k > 1 && steps < kWalkLimit; --k, ++steps) {
    if (ActiveSurfaceIs(s, k, Sj<"より">()) && IsParticle(s, k) && HeadPhraseOf(s, PhraseHeadOf(s, k)) == good) return true;
  }
  return false;
}

// With a standard (京都に行くより奈良に行ったほうがいい) the act chosen is the subject of 好 and 比 the
// standard's (去奈良比去京都好), as a noun chosen is.
void BetterDo(JcSentence& s, const Anchor& a) {
  int r = a.Root(0);
  SetClassLetter(s, r, 'z');
  bool denied = a.PosGroupIs(0, "14") && a.ActiveBaseForm(0, Sj<"ない">());
  if (!denied && ComparedWithAStandard(s, a)) {
    a.Off(1, 2);
    SetClassLetter(s, a.Head(0), 'z');
    return;
  }
  // After もう the act is due by now (もう寝たほうがいいよ: 该睡觉了): 该, and 了 after the verb.
  int mou = denied ? 0 : MouBefore(s, a.at(0));
  if (mou != 0 && Text(Node(s, a.at(0)).text_a).empty()) {
    SwitchOff(s, mou);
    SetSideText(s, a.at(0), SideText::kA, transfer::zh::kAspectFirst);
  }
  SetSlot(s, r, 2, denied ? zh::kBetterNot : mou != 0 ? transfer::zh::kDueNow : zh::kToIi, a.at(1));
  a.Off(1, 3);
  if (denied) a.Off(0);
  SetClassLetter(s, a.Head(0), 'z');
}

// The negation n found after ほど is the one ほど…ない renders: any but one right after a は that
// does not follow で (…ほど…はない).
bool NegationAfterHodo(const JcSentence& s, int n) {
  if (n == 0) return false;
  bool bare_wa = ActiveSurfaceIs(s, n - 1, Sj<"は">()) &&
                 !(ActiveSurfaceIs(s, n - 2, Sj<"で">()) || IsNaAdjectiveTe(s, n - 2));
  return !bare_wa;
}

// 兄ほど背が高くない: the quality's own が phrase (背, 人口) comes first in Chinese and the comparison
// right before the quality (我个子没有哥哥那么高): a lone noun before ほど moves, with 没有 and 那么,
// into the quality's phrase.
bool ComparedAfterOwnSubject(JcSentence& s, const Anchor& a) {
  if (!a.Is(IsNounLike, 0) || !a.Is(IsNounLike, 2) || !a.ActiveSurface(3, Sj<"が">()) || !a.Is(IsParticle, 3)) {
    return false;
  }
  bool alone = a.at(0) == 1 || a.Is(IsParticle, -1) || a.Is(IsSymbolWord, -1);
  std::string_view noun = FirstTranslation(s, a.at(0));
  int quality = a.PhraseHead(4);
  if (!alone || noun.empty() || quality == 0 || !SlotText(Node(s, quality), 13).empty()) return false;
  std::string text = std::string(zh::kNashide) + std::string(noun) + std::string(zh::kG52);
  if (!SetSlot(s, quality, 13, text, a.at(4))) return false;
  a.Off(0, 1);
  return true;
}

// ほど, with a negation further on: 没有…那么. Nothing is switched off but the negation dropped.
void Degree(JcSentence& s, const Anchor& a) {
  int hodo = a.at(1);
  int n = FindNextNegation(s, a.at(3));
  if (NegationAfterHodo(s, n) && ComparedAfterOwnSubject(s, a)) {
    DropNegation(s, n);
    return;
  }
  if (NegationAfterHodo(s, n)) {
    SetSlot(s, a.PhraseHead(1), 13, zh::kNashide, hodo);
    DropNegation(s, n);
    SetMainText(s, hodo, zh::kG52);
  }
  if (!a.Is(IsNumeral, 0) && !a.Is(IsCounterSuffix, 0)) SetMainText(s, hodo, zh::kG52);
  if (a.ActiveSurface(0, Sj<"これ">())) SetMainText(s, hodo, zh::kG53);
}

// The word before a paired negation with も: a noun, a verb stem or a サ変 verb.
bool PairedNegationStart(const Anchor& a) { return Nom(a) || VerbRenyou(a) || a.Is(IsSahenVerbB, 0); }

// …も…ない…も…ない: the first half in slot 7 of the root, behind the pending override when there
// is one (all or nothing); the second half in slot 7 of the second noun, which stays active.
void PairedNegation(JcSentence& s, const Anchor& a, std::string_view first, std::string_view second, int noun,
                    int noun_link) {
  SetSlotPiecesWithPendingOverride(s, a.Root(0), 7, {"", first}, a.at(1));
  SetSlot(s, a.at(noun), 7, second, a.at(noun_link));
}
// 勉強もしなければ仕事もしない
void NeitherDoIf(JcSentence& s, const Anchor& a) {
  PairedNegation(s, a, zh::kG55, zh::kG56, 4, 5);
  for (int n : {1, 2, 3, 5, 6, 7}) a.Off(n);
  SetClassLetter(s, a.Head(3), 'z');
}
// 勉強もしないし仕事もしない: the noun's link is the second し, not the も after it.
void NeitherDoAnd(JcSentence& s, const Anchor& a) {
  PairedNegation(s, a, zh::kG55, zh::kG56, 5, 4);
  for (int n : {1, 2, 3, 4, 6, 7, 8}) a.Off(n);
}
// 金もなければ暇もない
void NeitherHaveIf(JcSentence& s, const Anchor& a) {
  PairedNegation(s, a, zh::kG57, zh::kMonashini, 3, 4);
  for (int n : {1, 2, 4, 5}) a.Off(n);
  SetClassLetter(s, a.Head(2), 'z');
}
// 金もないし暇もない
void NeitherHaveAnd(JcSentence& s, const Anchor& a) {
  PairedNegation(s, a, zh::kG57, zh::kMonashini, 4, 5);
  for (int n : {1, 2, 3, 5, 6}) a.Off(n);
}

// ものか: once it is found nothing later is tried for the word; only a final-particle か is
// rendered.
void NoWay(JcSentence& s, const Anchor& a) {
  if (!a.PosGroupIs(2, "9") || !a.PosSubgroupIs(2, "4")) return;
  int r = a.Root(0);
  SetSlot(s, r, 7, zh::kG60, a.at(1));
  SetSideText(s, r, SideText::kB, zh::kAndYou);
  a.Off(1, 2);
  SetClassLetter(s, a.Head(0), 'z');
}

// ものなら: the conditional, and a passive frame of the head read as a potential.
void IfAtAll(JcSentence& s, const Anchor& a) {
  SetSlot(s, a.Root(0), 7, zh::kT4, a.at(1));
  a.Off(1, 2);
  int h = a.Head(0);
  if (Word(s, h).frame_code == '2') EditWord(s, h).frame_code = '5';
  SetClassLetter(s, h, 'z');
}

// ものの: 固然 before, 但是 on the phrase that follows.
void Although(JcSentence& s, const Anchor& a) {
  SetSlot(s, a.PhraseHead(0), 7, zh::kG63, a.at(1));
  a.Off(1, 2);
  AppendSideText(s, a.PhraseHead(2), SideText::kD, zh::kNagaraBut);
  SetClassLetter(s, a.Head(0), 'z');
}

// やいなや as one word: 刚一 … 就.
void AsSoonAs(JcSentence& s, const Anchor& a) {
  SetSlotText(s, a.Root(0), 17, zh::kTotan);
  SetSlotText(s, GoverningPhraseOf(s, a.at(1)), 17, zh::kT6);
  a.Off(1);
  SetClassLetter(s, a.Head(0), 'z');
}

const std::vector<std::string_view>& Despite() {
  static const std::vector<std::string_view> words = {Sj<"関わらず">(), Sj<"拘わらず">(), Sj<"かかわらず">()};
  return words;
}
const std::vector<std::string_view>& DespiteStem() {
  static const std::vector<std::string_view> words = {Sj<"関わら">(), Sj<"拘わら">(), Sj<"かかわら">()};
  return words;
}
const std::vector<std::string_view>& Granted() {
  static const std::vector<std::string_view> words = {Sj<"もちろん">(), Sj<"もとより">()};
  return words;
}
const std::vector<Row>& NiRows() {
  using R = Role;
  const std::string_view ni = Sj<"に">();
  static const std::vector<Row> rows = {
      {1, Nom, {S(1, {ni}), B(2, {Sj<"外ならない">(), Sj<"ほかならない">(), Sj<"他ならない">()})},
       {Slot(R::kPH, 13, zh::kG1, 1)}, {1, 2}},
      {2, Nom, {S(1, {ni}), S(2, {Sj<"まで">()})}, {Slot(R::kPH, 6, zh::kG2, 1), TextA(R::kPH, zh::kG3)}, {1, 2}},
      {3, nullptr, {S(1, {Sj<"まで">()}), S(2, {ni})}, {}, {}, {}, {}, ByThen},
      {4, NounLike, {S(1, {ni}), B(2, Seem())}, {Slot(R::kPH, 15, zh::kG6)}, {1, 2}},
      {5, LookingAdjective, {B(1, Seem())}, {}, {}, {}, {}, LooksAdjective},
      {6, NomOrAdn, {S(1, {ni}), S(2, {Sj<"も">()}), S(3, Despite())}, {}, {}, {}, {}, DespiteOneWord},
      {7, NomOrAdn, {S(1, {ni}), S(2, {Sj<"も">()}), S(3, DespiteStem()), S(4, {Sj<"ず">()})},
       {Slot(R::kD, 7, zh::kG9, 1)}, {2, 3, 1, 4}},
      {8, nullptr, {S(1, {ni}), S(2, Despite())}, {}, {}, {}, {}, RegardlessOneWord},
      {9, nullptr, {S(1, {ni}), S(2, DespiteStem()), S(3, {Sj<"ず">()})}, {}, {}, {}, {}, RegardlessSplit},
      {10, Nom, {S(1, {ni}), S(2, {Sj<"よって">()}), S(3, {Sj<"は">()})},
       {Slot(R::kH, 6, zh::kNiOujite, 1), TextA(R::kH, zh::kG11)}, {1, 2, 3}},
      {11, Nom, {S(1, {ni}), S(2, {Sj<"よって">(), Sj<"より">()})}, {}, {}, {}, {}, ByMeansOf},
      {12, Nom, {S(1, {ni}), S(2, {Sj<"よる">()}), S(3, {Sj<"と">()})}, {Slot(R::kPH, 7, zh::kNiOujite, 1)},
       {1, 2, 3}},
      {13, Nom, {S(1, {ni}), S(2, {Sj<"よれば">()})}, {Slot(R::kPH, 6, zh::kNiOujite, 1)}, {1, 2}, {}, {R::kH2}},
      {14, Nom, {S(1, {ni}), S(2, {Sj<"よる">(), Sj<"負う">(), Sj<"おう">()}), S(3, {Sj<"ところ">()}),
                 S(4, {Sj<"が">()}), B(5, {Sj<"大きい">(), Sj<"おおきい">()})},
       {Slot(R::kPH, 6, zh::kG14, 1), TextA(R::kPH, zh::kG15)}, {2, 3, 4, 1, 5}, {}, {R::kH2}},
      {15, Nom, {S(1, {ni}), S(2, {Sj<"よる">()}), Is(HeadIsPredicateEnd, 2)}, {Slot(R::kPH, 7, zh::kG16, 1)},
       {1, 2}},
      // The link goes with slot 6, the text into slot 13.
      {16, Nom, {S(1, {ni}), S(2, {Sj<"わたって">(), Sj<"わたり">()})}, {SlotLinkedAt(R::kR, 13, zh::kG17, 6, 1)},
       {1, 2}},
      {17, Nom, {S(1, {ni}), S(2, {Sj<"わたる">()})}, {}, {}, {}, {}, Spanning},
      // ---- ねば, でなく, ばかり, もと, やら and the aspect verbs ----
      {18, Irrealis, {S(1, {Sj<"ねば">()}), B(2, {Sj<"ならない">()})}, {Slot(R::kPH, 2, zh::kG20, 1)}, {1, 2}, {},
       {R::kPH, R::kWord1}},
      // ます keeps its place in the sentence, with the class letter 'z'.
      {19, Irrealis, {S(1, {Sj<"ねば">()}), B(2, {Sj<"なる">()}), B(3, {Sj<"ます">()}), B(4, {Sj<"ぬ">()})},
       {Slot(R::kPH, 2, zh::kG20, 1)}, {2, 1, 4}, {}, {R::kPH, R::kWord1, R::kWord3}},
      {20, NomOrAdn, {S(1, {Sj<"のみ">()}), S(2, {Sj<"で">()}), S(3, {Sj<"なく">()})},
       {SlotAfterT2(R::kR, 7, zh::kG21, 1)}, {1, 2, 3}, {}, {R::kR}},
      // Linked to the で itself.
      {21, nullptr, {S(0, {Sj<"で">()}), S(1, {Sj<"は">()}), S(2, {Sj<"なく">()}), B(3, {Sj<"なる">()})},
       {AppendToSlot(R::kR, 7, zh::kG22, 0)}, {1, 0, 2, 3}},
      {22, NaAdjectiveTe, {S(1, {Sj<"は">()}), B(2, {Sj<"なくなる">()})}, {AppendToSlot(R::kR, 7, zh::kG23, 1)},
       {1, 2}},
      {23, NomOrAdn, {S(1, {Sj<"ばかり">()}), S(2, {Sj<"で">()}), S(3, {Sj<"なく">()})},
       {SlotAfterT2(R::kR, 7, zh::kG21, 1)}, {1, 2, 3}, {}, {R::kR}},
      {24, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"もと">()}), S(3, {ni})},
       {Slot(R::kR, 6, zh::kUeIn, 1), TextA(R::kR, zh::kG25)}, {1, 2, 3}, {}, {R::kH, R::kR}},
      {25, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"もとで">()})}, {Slot(R::kR, 6, zh::kUeIn, 1), TextA(R::kR, zh::kG25)},
       {1, 2}, {}, {R::kH, R::kR}},
      // Word i+3, the repeated predicate, is not tested.
      {26, Adn, {S(1, {Sj<"の">()}), S(2, {Sj<"やら">()}), B(4, {Sj<"ない">()}), S(5, {Sj<"の">()}),
                 S(6, {Sj<"やら">()})},
       {Slot(R::kR, 7, zh::kKadoukaKakaru, 1)}, {1, 2, 3, 4, 5, 6}, {}, {R::kR}},
      {27, Conditional, {B(1, {Sj<"よい">(), Sj<"よろしい">(), Sj<"良い">(), Sj<"いい">()})},
       {TextA(R::kR, zh::kG27)}, {1}, {}, {R::kH, R::kR}},
      // か stays.
      {28, nullptr, {S(0, {Sj<"ばかり">()}), S(1, {Sj<"か">()})},
       {Slot(R::kH, 7, zh::kG28, 1), TextA(R::kH, zh::kG29)}, {0}, {}, {R::kH}},
      {29, Nom, {S(1, {Sj<"ばかり">()})}, {}, {}, {}, {}, NounOnly},
      {30, TaOrPlain, {S(1, {Sj<"ばかりに">()}), S(2, {Sj<"なって">()}), B(3, {Sj<"いる">()})},
       {Slot(R::kR, 17, zh::kG34)}, {1, 2, 3}, {}, {R::kR}},
      {31, TaOrPlain, {S(1, {Sj<"ばかりに">()})}, {Slot(R::kH, 7, zh::kG35, 1), TextA(R::kH, zh::kG36)}, {1}, {},
       {R::kH}},
      {32, VerbRenyou, {B(1, {Sj<"はじめる">(), Sj<"始める">()})}, {Slot(R::kH, 12, zh::kG37, 1)}, {1}},
      {33, VerbRenyou, {B(1, {Sj<"続ける">(), Sj<"つづける">(), Sj<"続く">(), Sj<"つづく">()})}, {Slot(R::kH, 12, zh::kG38, 1)}, {1}},
      // The stem's own record.
      {34, VerbRenyou, {B(1, {Sj<"だす">(), Sj<"出す">()})}, {Slot(R::kWord0, 12, zh::kG37, 1)}, {1}},
      // ---- はず, わけ, 必要, べき, ほう, ほか and ほど ----
      {35, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"はず">(), Sj<"わけ">()}), S(3, {Sj<"が">(), Sj<"は">()}),
                 B(4, {Sj<"ない">(), Sj<"無い">()})},
       {SlotAfterT2(R::kPH, 2, zh::kG39, 1)}, {2, 3, 1, 4}, {}, {R::kPH, R::kH}},
      {36, Adn, {S(1, {Sj<"はず">(), Sj<"わけ">()}), S(2, {Sj<"が">(), Sj<"は">()}), B(3, {Sj<"ない">(), Sj<"無い">()})},
       {SlotAfterT2(R::kPH, 2, zh::kPossibly, 1)}, {2, 1, 3}, {}, {R::kH}},
      {36, Adn, {S(1, {Sj<"はず">(), Sj<"わけ">()}), S(2, {Sj<"が">(), Sj<"は">()}), S(3, Aru()), S(4, {Sj<"ませ">()}),
                 S(5, {Sj<"ん">()})},
       {SlotAfterT2(R::kPH, 2, zh::kPossibly, 1)}, {2, 1, 3, 4, 5}, {}, {R::kH}},
      {37, Adn, {S(1, {Sj<"筈">(), Sj<"はず">(), Sj<"わけ">(), Sj<"訳">()}), B(2, {Sj<"だ">()})}, {}, {}, {}, {},
       Expected},
      {38, NounLike, {S(1, {Sj<"の">()}), S(2, {Sj<"はず">(), Sj<"筈">(), Sj<"わけ">(), Sj<"訳">()}), B(3, {Sj<"だ">()})},
       {Slot(R::kR, 2, zh::kG42, 1)}, {1, 2, 3}},
      {39, Conditional, {Is(RepeatedOrSuru, 1), Is(IsAdnominalForm, 1), S(2, {Sj<"だけ">(), Sj<"ほど">()})}, {}, {},
       {}, {}, TheMoreTheMore},
      {40, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"必要">()}), S(3, {Sj<"が">(), Sj<"は">()}), B(4, {Sj<"ある">()})},
       {Slot(R::kR, 5, zh::kG44, 1)}, {2, 3, 1, 4}, {}, {R::kH}},
      {41, PredicateEnd, {S(1, {Sj<"必要">()}), S(2, {Sj<"が">(), Sj<"は">()}), B(3, {Sj<"ある">()})},
       {Slot(R::kR, 2, zh::kG44, 1)}, {2, 1, 3}, {}, {R::kH}},
      {42, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"必要">()}), S(3, {Sj<"が">(), Sj<"は">()}), B(4, {Sj<"ない">()})},
       {SlotAfterT2(R::kR, 2, zh::kG44, 1)}, {2, 3, 1, 4}, {}, {R::kH}},
      {43, PredicateEnd, {S(1, {Sj<"必要">()}), S(2, {Sj<"が">(), Sj<"は">()}), B(3, {Sj<"ない">()})},
       {SlotAfterT2(R::kR, 2, zh::kG44, 1)}, {2, 1, 3}, {}, {R::kH}},
      {44, VerbTerminalOrSahen, {S(1, {Sj<"べからず">()})}, {SlotAfterT2(R::kR, 5, zh::kG45, 1)}, {1}, {}, {R::kH}},
      // べきではない, plain or polite: 不应该.
      {45, VerbTerminalOrSahen, {S(1, {Sj<"べき">()}), S(2, {Sj<"で">()}), S(3, {Sj<"は">()}), B(4, {Sj<"ない">()})},
       {SlotAfterT2(R::kH, 7, zh::kG42, 1)}, {1, 2, 3, 4}, {}, {R::kH}},
      {45, VerbTerminalOrSahen, {S(1, {Sj<"べき">()}), S(2, {Sj<"で">()}), S(3, {Sj<"は">()}), S(4, Aru()),
                                 S(5, {Sj<"ませ">()}), S(6, {Sj<"ん">()})},
       {SlotAfterT2(R::kH, 7, zh::kG42, 1)}, {1, 2, 3, 4, 5, 6}, {}, {R::kH}},
      {45, VerbTerminalOrSahen, {S(1, {Sj<"べき">()}), B(2, {Sj<"だ">()})}, {Slot(R::kH, 7, zh::kG42, 1)}, {1, 2}, {},
       {R::kH}},
      // The noun chosen is the subject of いい, which stays the predicate: 火车比较好, not 最好火车.
      {46, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"方">(), Sj<"ほう">()}), S(3, {Sj<"が">(), Sj<"は">()}), B(4, Good())},
       {Main(R::kWord4, zh::kBetterChoice)}, {2, 3, 1}, {}, {R::kR, R::kH}},
      {47, Adn, {S(1, {Sj<"方">(), Sj<"ほう">()}), S(2, {Sj<"が">(), Sj<"は">()}), B(3, Good())}, {}, {}, {}, {},
       BetterDo},
      {48, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"ほか">()}), S(3, {Sj<"は">()}), B(4, {Sj<"ない">()})},
       {Slot(R::kR, 7, zh::kNaradewa, 1)}, {2, 3, 1, 4}, {}, {R::kH}},
      {49, Nom, {S(1, {Sj<"の">()}), S(2, {Sj<"ほか">()}), S(3, {Sj<"は">()}), S(4, Aru()), S(5, {Sj<"ませ">()}),
                 S(6, {Sj<"ん">()})},
       {Slot(R::kR, 7, zh::kNaradewa, 1)}, {2, 3, 4, 5, 1, 6}, {}, {R::kH}},
      {50, Plain, {S(1, {Sj<"ほか">()}), S(2, {Sj<"は">()}), B(3, {Sj<"ない">()})}, {Slot(R::kR, 7, zh::kNaradewa, 1)},
       {2, 1, 3}, {}, {R::kH}},
      {51, Plain, {S(1, {Sj<"ほか">()}), S(2, {Sj<"は">()}), S(3, Aru()), S(4, {Sj<"ませ">()}), S(5, {Sj<"ん">()})},
       {Slot(R::kR, 7, zh::kNaradewa, 1)}, {2, 3, 4, 1, 5}, {}, {R::kH}},
      {52, Plain, {S(1, {Sj<"ほか">()}), S(2, {Sj<"ない">()})}, {Slot(R::kH, 7, zh::kNaradewa, 1)}, {1, 2}, {},
       {R::kH}},
      {53, Plain, {S(1, {Sj<"ほか">()}), S(2, Aru()), S(3, {Sj<"ませ">()}), S(4, {Sj<"ん">()})},
       {Slot(R::kH, 7, zh::kNaradewa, 1)}, {2, 3, 1, 4}, {}, {R::kH}},
      {54, Plain, {S(1, {Sj<"外">(), Sj<"他">(), Sj<"ほか">()})},
       {Slot(R::kH, 7, zh::kG48, 1), TextA(R::kH1, zh::kG49)}, {1}, {S(2, {ni})}, {R::kH}},
      {55, NounLike, {S(1, {Sj<"の">()}), S(2, {Sj<"外">(), Sj<"他">(), Sj<"ほか">()})},
       {Slot(R::kPH, 7, zh::kG48, 1), TextA(R::kPH, zh::kG49)}, {1, 2}, {S(3, {ni})}, {R::kPH}},
      {56, Plain, {S(1, {Sj<"ほど">()}), S(2, {Sj<"の">()}), S(3, {Sj<"こと">()}), S(4, {Sj<"は">()}), B(5, {Sj<"ない">()})},
       {SlotAfterT2(R::kR, 13, zh::kNiItattewa, 1)}, {1, 2, 3, 4, 5}},
      {57, Plain, {S(1, {Sj<"ほど">()}), S(2, {Sj<"の">()}), S(3, {Sj<"こと">()}), S(4, {Sj<"で">()}), S(5, {Sj<"は">()}),
                   B(6, {Sj<"ない">()})},
       {SlotAfterT2(R::kR, 13, zh::kNiItattewa, 1)}, {1, 2, 3, 4, 5, 6}},
      {58, Plain, {S(1, {Sj<"ほど">()}), S(2, {Sj<"の">()}), S(3, {Sj<"こと">()}), S(4, {Sj<"は">()}), S(5, Aru()),
                   S(6, {Sj<"ませ">()}), S(7, {Sj<"ん">()})},
       {SlotAfterT2(R::kR, 13, zh::kNiItattewa, 1)}, {1, 2, 3, 4, 5, 6, 7}},
      {59, Plain, {S(1, {Sj<"ほど">()}), S(2, {Sj<"の">()}), S(3, {Sj<"こと">()}), S(4, {Sj<"で">()}), S(5, {Sj<"は">()}),
                   S(6, Aru()), S(7, {Sj<"ませ">()}), S(8, {Sj<"ん">()})},
       {SlotAfterT2(R::kR, 13, zh::kNiItattewa, 1)}, {1, 2, 3, 4, 5, 6, 7, 8}},
      // Whatever follows, the work on the word ends here.
      {60, NomOrAdn, {S(1, {Sj<"ほど">()})}, {}, {}, {}, {}, Degree},
      // ---- まで, the paired negations, もちろん, もの and や ----
      {61, Adn, {S(1, {Sj<"まで">()}), S(2, {Sj<"の">()}), S(3, {Sj<"こと">()}), B(4, {Sj<"だ">()})},
       {Slot(R::kH, 7, zh::kNaradewa, 1)}, {2, 3, 4, 1}, {}, {R::kH}},
      {62, Adn, {S(1, {Sj<"まで">()}), B(2, {Sj<"だ">()})}, {Slot(R::kH, 7, zh::kNaradewa, 1)}, {1, 2}, {}, {R::kH}},
      {63, Adn, {S(1, {Sj<"ま">()}), S(2, {Sj<"で">()}), B(3, {Sj<"だ">()})}, {Slot(R::kH, 7, zh::kNaradewa, 1)},
       {2, 3, 1}, {}, {R::kH}},
      {64, Adn, {S(1, {Sj<"まで">()}), S(2, {Sj<"も">()}), B(3, {Sj<"ない">()})}, {Slot(R::kH, 7, zh::kG54, 1)},
       {2, 3, 1}, {}, {R::kH}},
      {65, Adn, {S(1, {Sj<"まで">()}), S(2, {Sj<"も">()}), S(3, Aru()), S(4, {Sj<"ませ">()}), S(5, {Sj<"ん">()})},
       {Slot(R::kH, 7, zh::kG54, 1)}, {2, 3, 4, 5, 1}, {}, {R::kH}},
      {66, PairedNegationStart, {S(1, {Sj<"も">()}), S(2, {Sj<"し">()}), S(3, {Sj<"なければ">()}),
                                 Is(IsNominalPhrase, 4), S(5, {Sj<"も">()}), S(6, {Sj<"し">()}), B(7, {Sj<"ない">()})},
       {}, {}, {}, {}, NeitherDoIf},
      {67, PairedNegationStart, {S(1, {Sj<"も">()}), S(2, {Sj<"し">()}), S(3, {Sj<"ない">()}), S(4, {Sj<"し">()}),
                                 Is(IsNominalPhrase, 5), S(6, {Sj<"も">()}), S(7, {Sj<"し">()}), B(8, {Sj<"ない">()})},
       {}, {}, {}, {}, NeitherDoAnd},
      {68, PairedNegationStart, {S(1, {Sj<"も">()}), S(2, {Sj<"なければ">()}), Is(IsNominalPhrase, 3),
                                 S(4, {Sj<"も">()}), B(5, {Sj<"ない">()})},
       {}, {}, {}, {}, NeitherHaveIf},
      {69, PairedNegationStart, {S(1, {Sj<"も">()}), S(2, {Sj<"ない">()}), S(3, {Sj<"し">()}), Is(IsNominalPhrase, 4),
                                 S(5, {Sj<"も">()}), B(6, {Sj<"ない">()})},
       {}, {}, {}, {}, NeitherHaveAnd},
      // はもちろんのこと: the の and こと go only together, so that form is a row of its own.
      {70, Nom, {S(1, {Sj<"も">(), Sj<"は">()}), S(2, Granted()), S(3, {Sj<"の">()}), S(4, {Sj<"こと">()})},
       {Slot(R::kR, 7, zh::kG59, 1)}, {1, 2, 3, 4}},
      {70, Nom, {S(1, {Sj<"も">(), Sj<"は">()}), S(2, Granted())}, {Slot(R::kR, 7, zh::kG59, 1)}, {1, 2}},
      // Whatever follows, the work on the word ends here.
      {71, Adn, {S(1, {Sj<"もの">(), Sj<"もん">()}), S(2, {Sj<"か">()})}, {}, {}, {}, {}, NoWay},
      {72, Adn, {S(1, {Sj<"もの">()}), B(2, {Sj<"だ">()}), S(3, {Sj<"から">()})}, {Slot(R::kR, 7, zh::kNodakara, 1)},
       {1, 2, 3}, {}, {R::kH}},
      {73, Adn, {S(1, {Sj<"もの">()}), B(2, {Sj<"だ">()})}, {}, {1, 2}, {}, {R::kH}},
      {74, Adn, {S(1, {Sj<"もの">()}), B(2, {Sj<"なら">()})}, {}, {}, {}, {}, IfAtAll},
      {75, PotentialHead, {S(1, {Sj<"もの">()}), B(2, {Sj<"なら">()})}, {}, {}, {}, {}, IfAtAll},
      {76, Adn, {S(1, {Sj<"もの">()}), S(2, {Sj<"の">()})}, {}, {}, {}, {}, Although},
      {77, VerbTerminal, {S(1, {Sj<"や">()}), S(2, {Sj<"否や">()})},
       {Slot(R::kR, 17, zh::kTotan), Slot(R::kGoverning2, 17, zh::kT6)}, {1, 2}, {}, {R::kH}},
      {78, VerbTerminal, {S(1, {Sj<"やいなや">()})}, {}, {}, {}, {}, AsSoonAs},
      // Only the main texts change; every word stays.
      {79, Nom, {S(1, {Sj<"や">()}), Is(IsNominalPhrase, 2), S(3, {Sj<"など">(), Sj<"等">()})},
       {Main(R::kWord1, transfer::zh::kIdeographicComma), Main(R::kWord3, transfer::zh::kNado)}, {}},
  };
  return rows;
}

// The whole chain: the rows above, then those of 故 and よう.
const std::vector<Row>& AllNiRows() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> all = NiRows();
    const std::vector<Row>& late = NiRowsYueYou();
    all.insert(all.end(), late.begin(), late.end());
    return all;
  }();
  return rows;
}

}  // namespace

const std::vector<std::string_view>& Seem() {
  static const std::vector<std::string_view> words = {Sj<"見える">(), Sj<"みえる">()};
  return words;
}
const std::vector<std::string_view>& Good() {
  static const std::vector<std::string_view> words = {Sj<"いい">(), Sj<"よい">(), Sj<"良い">()};
  return words;
}
const std::vector<std::string_view>& Aru() {
  static const std::vector<std::string_view> words = {Sj<"あり">(), Sj<"有り">()};
  return words;
}

void ExprGroupNi(JcSentence& s) { RunChain(s, AllNiRows()); }

}  // namespace karavel::rules

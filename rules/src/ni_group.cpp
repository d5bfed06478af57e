// The に group (slot 166): one walk whose chain runs from the に-expressions (にほかならない,
// までに, に見える, にもかかわらず, によって, によると, にわたって …) to ねば, のみでなく,
// ではなくなる, ばかり, のもとに, ～ばよい and the aspect verbs 始める, 続ける and 出す. The chain
// is a table, one row per pattern, in the order the patterns are tried; the few patterns whose
// effects do not fit a row have their own.
#include <string_view>
#include <vector>

#include "pattern_rows.h"

namespace karavel::rules {
namespace {

using namespace rows;  // NOLINT(google-build-using-namespace)

// ---- The tests of word i ----

bool NounLike(const Anchor& a) { return a.Is(IsNounLike, 0); }
bool Irrealis(const Anchor& a) { return a.Is(IsIrrealisForm, 0); }
bool VerbRenyou(const Anchor& a) { return a.Is(IsVerbRenyou, 0); }
bool NaAdjectiveTe(const Anchor& a) { return a.Is(IsNaAdjectiveTe, 0); }
bool Conditional(const Anchor& a) { return a.Is(IsConditionalForm, 0); }
bool NomOrAdn(const Anchor& a) { return Nom(a) || Adn(a); }
bool AdjectiveRenyou(const Anchor& a) { return a.Is(IsNaAdjectiveRenyou, 0) || a.Is(IsAdjectiveRenyou, 0); }
bool TaOrPlain(const Anchor& a) { return a.Is(IsVerbTaForm, 0) || Plain(a); }

// The phrase of word w ends a predicate.
bool HeadIsPredicateEnd(const JcSentence& s, int w) { return IsPredicateEnd(s, HeadOf(s, w)); }

// ---- The hand-written effects ----

// までに: after これ the whole これまでに is one phrase; the に's head is marked taken.
void ByThen(JcSentence& s, const Anchor& a) {
  int p = a.PhraseHead(0);
  if (a.ActiveSurface(0, Sj<"これ">())) {
    SetSideText(s, p, SideText::kA, zh::kG4);
    a.Off(0);
  } else {
    SetSideText(s, p, SideText::kA, zh::kNaiUchi);
  }
  SetMarkFirst(s, a.Head(2), '*');
  a.Off(1, 2);
}

// An adjective before 見える: its first translation's class code gets ";@" while it has room.
void LooksAdjective(JcSentence& s, const Anchor& a) {
  SetSlotText(s, a.PhraseHead(0), 15, zh::kG7);
  a.Off(1);
  TranslationEntry* t = EditNode(s, a.at(0)).translations;
  if (t != nullptr && Text(t->class_code).size() <= 3) AppendText(t->class_code, ";@");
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
        SetSlot(s, r, 10, zh::kG32, a.at(1));
        if (a.ActiveBaseForm(2, Sj<"だ">())) a.Off(2);
        return true;
      },
      [&] {
        SetSideText(s, a.at(0), SideText::kA, zh::kG33);
        return true;
      });
}

const std::vector<std::string_view>& Despite() {
  static const std::vector<std::string_view> words = {Sj<"関わらず">(), Sj<"拘わらず">(), Sj<"かかわらず">()};
  return words;
}
const std::vector<std::string_view>& DespiteStem() {
  static const std::vector<std::string_view> words = {Sj<"関わら">(), Sj<"拘わら">(), Sj<"かかわら">()};
  return words;
}
const std::vector<std::string_view>& Seem() {
  static const std::vector<std::string_view> words = {Sj<"見える">(), Sj<"みえる">()};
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
      {5, AdjectiveRenyou, {B(1, Seem())}, {}, {}, {}, {}, LooksAdjective},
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
      {33, VerbRenyou, {B(1, {Sj<"続ける">(), Sj<"つづける">()})}, {Slot(R::kH, 12, zh::kG38, 1)}, {1}},
      // The stem's own record.
      {34, VerbRenyou, {B(1, {Sj<"だす">(), Sj<"出す">()})}, {Slot(R::kWord0, 12, zh::kG37, 1)}, {1}},
  };
  return rows;
}

}  // namespace

void ExprGroupNi(JcSentence& s) { RunChain(s, NiRows()); }

}  // namespace karavel::rules

// なかなか…ない (slot 164) and the ながら group (slot 165): one walk whose chain runs from ながら,
// なければいけない, なくてもいい, なしで, ならでは, ならば and なりと to the に-expressions
// (に際して … に及びません) and the purpose (verb)には. The chain is a table, one row per case, in
// the order the cases are tried; the few cases whose effects do not fit a row have their own.
#include <string_view>
#include <vector>

#include "pattern_rows.h"

namespace karavel::rules {
namespace {

using namespace rows;  // NOLINT(google-build-using-namespace)

// ---- The tests of word i ----

// A verb in its irrealis form, or the continuative し of a サ変 verb.
bool V(const Anchor& a) { return a.Is(IsIrrealisForm, 0) || (a.Is(IsSahenVerb, 0) && a.Is(IsVerbRenyou, 0)); }
bool Stem(const Anchor& a) { return a.Is(IsAdjectivalNounStem, 0); }

bool VerbRenyou(const Anchor& a) { return a.Is(IsVerbRenyou, 0); }
bool NomAdjectiveStemOrRenyou(const Anchor& a) {
  return Nom(a) || a.Is(IsAdjectiveTerminal, 0) || Stem(a) || a.Is(IsVerbRenyou, 0);
}
bool NomOrV(const Anchor& a) { return Nom(a) || V(a); }
bool AdjectiveRenyouOrV(const Anchor& a) {
  return a.Is(IsAdjectiveRenyou, 0) || a.Is(IsNaAdjectiveRenyou, 0) || V(a);
}
bool NomStemOrTerminal(const Anchor& a) { return Nom(a) || Stem(a) || a.Is(IsTerminalForm, 0); }
bool NomAdverbOrQuestion(const Anchor& a) { return Nom(a) || a.Is(IsAdverb, 0) || a.Is(IsQuestionWord2, 0); }
bool NomOrPlain(const Anchor& a) { return Nom(a) || Plain(a); }
bool NomParticleOrPlain(const Anchor& a) { return Nom(a) || a.Is(IsParticle, 0) || Plain(a); }
bool NomStemOrAdn(const Anchor& a) { return Nom(a) || Stem(a) || Adn(a); }
bool NomOrAdn(const Anchor& a) { return Nom(a) || Adn(a); }
bool NomOrTa(const Anchor& a) { return Nom(a) || a.Is(IsVerbTaForm, 0); }
bool NomParticleOrAdn(const Anchor& a) { return Nom(a) || a.Is(IsParticle, 0) || Adn(a); }
// A count (一人, 三枚) or a noun that is none.
bool Count(const Anchor& a) { return a.Is(IsCounterSuffix, 0) || a.Is(IsNumeral, 0); }
bool NomNotACount(const Anchor& a) { return Nom(a) && !Count(a); }

bool TeOrRenyou(const JcSentence& s, int w) { return IsVerbTeForm(s, w) || IsRenyouPredicate(s, w); }
// について before 来る or 行く is following someone (友達について行く: 跟着朋友去), not "about".
bool NeitherComingNorGoing(const JcSentence& s, int w) {
  return !BaseFormIs(s, w, Sj<"来る">()) && !BaseFormIs(s, w, Sj<"くる">()) && !BaseFormIs(s, w, Sj<"行く">()) &&
         !BaseFormIs(s, w, Sj<"いく">());
}
bool ZuOrNegation(const JcSentence& s, int w) {
  return ActiveSurfaceIs(s, w, Sj<"ず">()) || ActiveBaseFormIs(s, w, Sj<"ない">());
}

// ---- The hand-written effects ----

// (verb)ながら: the verb's head and the phrase it hangs from both get 一边.
void WhileDoing(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  SetSlot(s, h, 7, zh::kNagara, a.at(1));
  SetSlot(s, HeadPhraseOf(s, h), 7, zh::kNagara, a.at(1));
  a.Off(1);
}

// (noun, adjective)ながら(も): the concessive, its second part on the right sibling of ながら's
// parent (on the parent itself when it has none).
void Although(JcSentence& s, const Anchor& a) {
  SetSlot(s, a.PhraseHead(0), 7, Nom(a) ? zh::kNagaraNoun : zh::kNagaraPredicate, a.at(1));
  int g = a.Head(1);
  int right = Word(s, g).right_sibling;
  SetSlot(s, right != 0 ? right : g, 7, zh::kNagaraBut, a.at(1));
  a.Off(1);
  if (a.ActiveSurfaceIn(2, {Sj<"に">(), Sj<"も">()})) a.Off(2);
}

// なしで / なしに; …もなしに puts its phrase behind the word before も.
void Without(JcSentence& s, const Anchor& a) {
  if (a.ActiveSurface(0, Sj<"も">())) {
    SetSideText(s, a.PhraseHead(-1), SideText::kA, zh::kMonashini);
    a.Off(0);
  } else {
    SetSlot(s, a.PhraseHead(0), 13, zh::kNashide, a.at(1));
  }
  a.Off(1, 2);
  SetSlotText(s, GoverningPhraseOf(s, a.at(1)), 17, zh::kT6);
}

// に対する: slot 6 of the dependent found by climbing the sibling chain from 対する's parent. A cycle
// in a malformed parse ends after the walk limit, at the node reached.
void TowardsNoun(JcSentence& s, const Anchor& a) {
  int x = a.Head(2);
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int next = DependentInSiblingChain(s, x);
    if (next == x) break;
    x = next;
  }
  SetSlot(s, x, 6, zh::kNiTaishite, a.at(1));
  a.Off(1, 2);
}

// にとどまらず: the closing text only when a word with no Chinese children follows.
void NotOnly(JcSentence& s, const Anchor& a) {
  int p = a.PhraseHead(0);
  SetSlotWithPendingOverride(s, p, 7, zh::kT2, a.at(1));
  AppendSlot(s, p, 7, zh::kNiKagirazu, a.at(1));
  if (!a.PlainSurface(4, Sj<"。">()) && IsUnlinked(s, a.at(4))) SetSideText(s, p, SideText::kB, zh::kNiTodomarazuB);
  a.Off(1, 3);
}

const std::vector<std::string_view>& Okay() {
  static const std::vector<std::string_view> words = {Sj<"いい">(), Sj<"よい">(), Sj<"良い">(), Sj<"構わない">(),
                                                      Sj<"かまわない">()};
  return words;
}
const std::vector<std::string_view>& Must() {
  static const std::vector<std::string_view> words = {Sj<"いけない">(), Sj<"ならない">(), Sj<"だめだ">(),
                                                      Sj<"駄目だ">()};
  return words;
}
const std::vector<std::string_view>& NoNeed() {
  static const std::vector<std::string_view> words = {Sj<"及ばない">(), Sj<"およばない">()};
  return words;
}
const std::vector<std::string_view>& Reach() {
  static const std::vector<std::string_view> words = {Sj<"及び">(), Sj<"および">()};
  return words;
}

const std::vector<Row>& NagaraRows() {
  using R = Role;
  const std::string_view ni = Sj<"に">();
  const std::string_view ha = Sj<"は">();
  static const std::vector<Row> rows = {
      {1, VerbRenyou, {S(1, {Sj<"ながら">()}), NotS(0, {Sj<"あり">(), Sj<"有り">()})}, {}, {}, {}, {}, WhileDoing},
      {2, NomAdjectiveStemOrRenyou, {S(1, {Sj<"ながら">()})}, {}, {}, {}, {}, Although},
      {3, Nom, {Is(IsParticle, 1), S(2, {Sj<"なければ">()}), B(3, {Sj<"いけない">(), Sj<"だめだ">(), Sj<"駄目だ">()})},
       {Slot(R::kPH, 2, zh::kDeNakerebaNaranai, 1)}, {1, 2, 3}, {}, {R::kH2}},
      {4, V, {S(1, {Sj<"なければ">()}), B(2, {Sj<"いけない">(), Sj<"だめだ">(), Sj<"駄目だ">()})},
       {Slot(R::kPH, 2, zh::kMust, 1)}, {1, 2}, {}, {R::kH1}},
      {5, Nom, {Is(IsParticle, 1), S(2, {Sj<"なくて">()}), S(3, {ha}), B(4, Must())},
       {Slot(R::kPH, 2, zh::kDeNakerebaNaranai, 2)}, {1, 2, 3, 4}},
      {6, NomOrV, {S(1, {Sj<"なくて">()}), S(2, {ha}), B(3, Must())}, {Slot(R::kPH, 2, zh::kMust, 1)}, {1, 2, 3}},
      {7, Nom, {Is(IsParticle, 1), S(2, {Sj<"なくて">()}), S(3, {Sj<"も">()}), B(4, Okay())},
       {SlotAfterT2(R::kPH, 5, zh::kDeNakutemoIi, 1)}, {1, 2, 3, 4}},
      {8, AdjectiveRenyouOrV, {S(1, {Sj<"なくて">()}), S(2, {Sj<"も">()}), B(3, Okay())},
       {SlotAfterT2(R::kPH, 5, zh::kNakutemoIi, 1)}, {1, 2, 3}},
      {9, Nom, {S(1, {Sj<"なし">(), Sj<"無し">()}), S(2, {Sj<"で">(), ni})}, {}, {}, {}, {}, Without},
      {10, Nom, {B(1, {Sj<"ならでは">()})}, {Slot(R::kPH, 7, zh::kNaradewa, 1), TextA(R::kPH, zh::kAtteNo)}, {1},
       {S(2, {Sj<"の">()})}},
      {11, NomStemOrTerminal, {S(1, {Sj<"ならば">()})},
       {Slot(R::kPH, 7, zh::kT4, 1), Slot(R::kGoverning2, 17, zh::kT6)}, {1}, {}, {R::kH1}},
      {12, NomAdverbOrQuestion, {S(1, {Sj<"なり">()}), S(2, {Sj<"と">()})}, {Slot(R::kR, 1, zh::kNarito, 1)}, {1, 2},
       {S(3, {Sj<"も">()})}},
      // ---- the に-expressions ----
      {13, NomOrPlain, {S(1, {ni}), B(2, {Sj<"際する">(), Sj<"さいする">(), Sj<"あたる">(), Sj<"当たる">()}),
                        Is(IsVerbTeForm, 2)},
       {Slot(R::kPH, 2, zh::kUeIn, 1), TextB(R::kPH, zh::kNiSaishiteB)}, {1, 2}, {S(3, {ha})}},
      {14, NomOrPlain, {S(1, {ni}), S(2, {Sj<"あたり">(), Sj<"当たり">()})},
       {Slot(R::kPH, 2, zh::kUeIn, 1), TextB(R::kPH, zh::kNiSaishiteB)}, {1, 2}, {S(3, {ha})}},
      {15, Nom, {S(1, {ni}), S(2, {Sj<"至って">()}), S(3, {ha, Sj<"も">()})}, {Slot(R::kPH, 7, zh::kNiItattewa, 1)},
       {1, 2}},
      // に至る, split by what follows: 至らない first.
      {16, NomParticleOrPlain, {S(1, {ni}), B(2, {Sj<"至る">(), Sj<"いたる">()}), B(3, {Sj<"ない">()})},
       {Slot(R::kPH, 13, zh::kNiItaranai, 1)}, {1, 2, 3}},
      {16, NomParticleOrPlain, {S(1, {ni}), B(2, {Sj<"至る">(), Sj<"いたる">()})}, {Slot(R::kPH, 13, zh::kNiItaru, 1)},
       {1, 2}},
      {17, Nom, {S(1, {ni}), S(2, {Sj<"於いて">(), Sj<"おいて">()})},
       {Slot(R::kPH, 6, zh::kUeIn, 1), TextA(R::kPH, zh::kUeOn)}, {1, 2}},
      {18, Nom, {S(1, {ni}), S(2, {Sj<"応じて">(), Sj<"おうじて">()})}, {Slot(R::kPH, 6, zh::kNiOujite, 1)}, {1, 2}},
      {19, Nom, {S(1, {ni}), S(2, {Sj<"於ける">(), Sj<"おける">()}), Is(IsNominalPhrase, 3)},
       {Slot(R::kPH, 6, zh::kUeIn, 1), TextA(R::kPH, zh::kNounDe)}, {1, 2}, {}, {R::kPH2}},
      {20, Nom, {S(1, {ni}), B(2, {Sj<"かかる">()}), B(3, {Sj<"いる">()})}, {Slot(R::kPH, 6, zh::kNiKakatteiru, 1)},
       {1, 2, 3}},
      {21, nullptr, {S(1, {ni}), B(2, {Sj<"拘わる">(), Sj<"かかわる">()}), B(3, {Sj<"なく">()})},
       {Slot(R::kPH, 7, zh::kNiKakawarinaku, 1)}, {1, 2, 3}, {S(0, {Sj<"と">()})}},
      {22, Nom, {S(1, {ni}), S(2, {Sj<"限ら">(), Sj<"かぎら">()}), S(3, {Sj<"ず">()})},
       {SlotAfterT2(R::kPH, 7, zh::kNiKagirazu, 1)}, {1, 2, 3}},
      {23, Nom, {S(1, {ni}), S(2, {Sj<"関して">()})}, {Slot(R::kPH, 6, zh::kNiKanshite, 1)}, {1, 2}, {S(3, {ha})}},
      {24, Nom, {S(1, {ni}), B(2, {Sj<"関する">()})}, {Slot(R::kPH, 6, zh::kNiKanshite, 1)}, {1, 2}},
      {25, NomStemOrAdn, {S(1, {ni}), B(2, {Sj<"決まる">(), Sj<"きまる">()}), B(3, {Sj<"いる">()})},
       {Slot(R::kPH, 17, zh::kNiKimatteiru)}, {1, 2, 3}},
      // The verb stays, with the text of the whole expression.
      {26, Nom, {S(1, {ni}), B(2, {Sj<"加える">(), Sj<"くわえる">()}), Is(TeOrRenyou, 2)},
       {Main(R::kWord2, zh::kNiKuwaete)}, {1}},
      {27, NomOrAdn, {S(1, {ni}), S(2, {Sj<"越した">(), Sj<"こした">()}), S(3, {Sj<"こと">()}), S(4, {ha, Sj<"が">()}),
                      B(5, {Sj<"ない">()})},
       {Slot(R::kPH, 17, zh::kNiKoshitaKotowaNai)}, {1, 2, 3, 4, 5}, {}, {R::kH, R::kH2}},
      {28, NomOrPlain, {S(1, {ni}), S(2, {Sj<"もとづき">(), Sj<"もとづいて">(), Sj<"基づき">(), Sj<"基づいて">()})},
       {Slot(R::kPH, 6, zh::kNiOujite, 1)}, {1, 2}},
      {29, NomOrPlain, {S(1, {ni}), S(2, {Sj<"伴って">(), Sj<"伴い">(), Sj<"伴なって">(), Sj<"伴ない">(),
                                           Sj<"ともなって">(), Sj<"ともない">()})},
       {Slot(R::kPH, 7, zh::kNiTomonatte, 1)}, {1, 2}},
      {30, NomOrTa, {S(1, {ni}), S(2, {Sj<"して">()}), S(3, {ha})},
       {Slot(R::kPH, 1, zh::kNiShitewa, 1), TextB(R::kPH, zh::kNiShitewaB)}, {1, 2}},
      {31, NomStemOrAdn, {S(1, {ni}), S(2, {Sj<"して">()}), S(3, {Sj<"も">()})}, {Slot(R::kR, 7, zh::kT3, 1)}, {1, 2, 3}},
      {32, NomStemOrAdn, {S(1, {ni}), S(2, {Sj<"せよ">(), Sj<"しろ">()})}, {Slot(R::kR, 7, zh::kT3, 1)}, {1, 2}},
      {33, NomOrAdn, {S(1, {ni}), B(2, {Sj<"相違ない">(), Sj<"違いない">(), Sj<"ちがいない">()})},
       {SlotByWord(R::kPH, 1, zh::kNiChigainaiNoun, zh::kNiChigainai, 1)}, {1, 2}, {}, {R::kPH}},
      {34, NomOrAdn, {S(1, {ni}), S(2, {Sj<"相違">(), Sj<"違い">(), Sj<"ちがい">()}), S(3, {Sj<"あり">(), Sj<"有り">()}),
                      S(4, {Sj<"ませ">()}), S(5, {Sj<"ん">()})},
       {SlotByWord(R::kPH, 1, zh::kNiChigainaiNoun, zh::kNiChigainai, 1)}, {1, 2, 3, 4, 5}, {}, {R::kPH}},
      {35, Nom, {S(1, {ni}), S(2, {Sj<"対して">(), Sj<"対し">()})}, {Slot(R::kPH, 6, zh::kNiTaishite, 1)}, {1, 2},
       {S(3, {ha})}},
      {36, Nom, {S(1, {ni}), S(2, {Sj<"対する">()}), Is(IsNominalOrPredicateEnd, 3)}, {}, {}, {}, {}, TowardsNoun},
      {37, Nom, {S(1, {ni}), S(2, {Sj<"ついて">()}), Is(NeitherComingNorGoing, 3)}, {Slot(R::kPH, 6, zh::kNitsuite, 1)},
       {1, 2}, {S(3, {ha})}},
      {38, Nom, {S(1, {Sj<"について">()}), Is(NeitherComingNorGoing, 2)}, {Slot(R::kPH, 6, zh::kNitsuite, 1)}, {1},
       {S(2, {ha})}},
      // Nにつき of a notice is its reason (満席につき: 由于客满); after a count it is so much for each (每).
      {39, NomNotACount, {S(1, {ni}), S(2, {Sj<"つき">()})}, {Slot(R::kPH, 7, zh::kG13, 1)}, {1, 2}},
      {39, Count, {S(1, {ni}), S(2, {Sj<"つき">()})}, {Slot(R::kPH, 7, zh::kAtari, 1)}, {1, 2}},
      // AにつけBにつけ: B stays.
      {40, NomOrAdn, {S(1, {Sj<"につけ">()}), Is(IsNominalPhrase, 2), S(3, {ni}), S(4, {Sj<"つけ">()})},
       {TextB(R::kPH, zh::kNitsuke), TextB(R::kH2, zh::kNitsuke)}, {1, 3, 4}},
      {41, NomOrPlain, {S(1, {ni}), S(2, {Sj<"つれて">(), Sj<"つれ">()})}, {Slot(R::kPH, 1, zh::kNiTomonatte, 1)}, {1, 2}},
      {42, Nom, {S(1, {ni}), S(2, {Sj<"とって">()})},
       {Slot(R::kPH, 6, zh::kNiTaishite, 1), TextA(R::kPH, zh::kNiShitewaB)}, {1, 2}, {S(3, {ha})}},
      {43, NomParticleOrAdn, {S(1, {ni}), S(2, {Sj<"止まら">(), Sj<"とどまら">()}), Is(ZuOrNegation, 3)}, {}, {}, {}, {},
       NotOnly},
      {44, Nom, {S(1, {ni}), B(2, NoNeed())}, {SlotAfterT2(R::kPH, 7, zh::kNiOyobanai, 1)}, {1, 2}},
      {45, Nom, {S(1, {ni}), S(2, {ha}), B(3, NoNeed())}, {SlotAfterT2(R::kPH, 7, zh::kNiOyobanai, 1)}, {1, 2, 3}},
      {46, Plain, {S(1, {ni}), B(2, NoNeed())}, {SlotAfterT2(R::kPH, 5, zh::kNakutemoIi, 1)}, {1, 2}},
      {47, Plain, {S(1, {ni}), S(2, {ha}), B(3, NoNeed())}, {SlotAfterT2(R::kPH, 5, zh::kNakutemoIi, 1)}, {1, 2, 3}},
      {48, Nom, {S(1, {ni}), S(2, Reach()), S(3, {Sj<"ませ">()}), S(4, {Sj<"ん">()})},
       {SlotAfterT2(R::kPH, 7, zh::kNiOyobanai, 1)}, {1, 2, 3, 4}},
      {49, Nom, {S(1, {ni}), S(2, {ha}), S(3, Reach()), S(4, {Sj<"ませ">()}), S(5, {Sj<"ん">()})},
       {SlotAfterT2(R::kPH, 7, zh::kNiOyobanai, 1)}, {1, 2, 3, 4, 5}},
      {50, Plain, {S(1, {ni}), S(2, Reach()), S(3, {Sj<"ませ">()}), S(4, {Sj<"ん">()})},
       {SlotAfterT2(R::kPH, 5, zh::kNakutemoIi, 1)}, {1, 2, 3, 4}},
      {51, Plain, {S(1, {ni}), S(2, {ha}), S(3, Reach()), S(4, {Sj<"ませ">()}), S(5, {Sj<"ん">()})},
       {SlotAfterT2(R::kPH, 5, zh::kNakutemoIi, 1)}, {1, 2, 3, 4, 5}},
      // 行くには行く: the same predicate again.
      {52, Adn, {S(1, {ni}), S(2, {ha}), Is(IsPredicateWord, 3), SameBaseForm(3)}, {TextB(R::kPH2, zh::kT1)}, {1, 2}},
      {53, Plain, {S(1, {ni}), S(2, {ha})}, {Slot(R::kPH, 5, zh::kNiwaPurpose, 1)}, {1, 2}},
  };
  return rows;
}

}  // namespace

namespace {

// A verb of being able, or one whose negative is a complement (眠れない: 睡不着, 見つからない: 找不到),
// says its own negation inside the verb, which must stay; so does a verb with られる of ability whose
// complement says it (覚えられません: 记不住). The verb stands before the negation n, ます passed.
bool SaysItsNegationAsAComplement(const JcSentence& s, int n) {
  int verb = SurfaceIs(s, n - 1, Sj<"ませ">()) ? n - 2 : n - 1;
  if (verb > 1 && BaseFormIsOneOf(s, verb, {&Sj<"られる">(), &Sj<"れる">()})) {
    return DeniesAbilityInItsComplement(s, verb - 1);
  }
  return verb > 0 && (IsPotentialVerb(s, verb) || NegativeComplementOf(s, verb) != nullptr);
}

}  // namespace

// Each なかなか takes the next negation: its text says the negation, which is dropped; before a verb
// that says its negation as a complement it says only 怎么也 (怎么也睡不着). Without a negation after it
// the rule ends.
void ExprNakanaka(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"なかなか">()}, [&](int k) {
    int n = FindNextNegation(s, k + 1);
    if (n == 0) return kEndRule;
    if (SaysItsNegationAsAComplement(s, n)) {
      SetMainText(s, k, zh::kNakanakaBeforeComplement);
      return n + 1;
    }
    SetMainText(s, k, zh::kNakanaka);
    SwitchOff(s, n);
    DropNegation(s, n);
    return n + 1;
  });
}

void ExprGroupNagara(JcSentence& s) { RunChain(s, NagaraRows()); }

}  // namespace karavel::rules

// The end of the に group's chain: 故 and よう.
#include <string>
#include <string_view>
#include <vector>

#include "ni_group.h"

namespace karavel::rules {

using namespace rows;  // NOLINT(google-build-using-namespace)

namespace {

// ように: the phrase goes to the start of the sentence ように belongs to, slot 1 of
// its root, linked to `link` (an offset from word i).
void IntoRootOfYouni(JcSentence& s, const Anchor& a, std::string_view text, int link) {
  SetSlot(s, a.Root(1), 1, text, a.at(link));
}

// (adnominal)ように: 为了, linked to ように.
void SoThat(JcSentence& s, const Anchor& a) {
  IntoRootOfYouni(s, a, zh::kY16, 1);
  a.Off(1);
  SetClassLetter(s, a.Head(0), 'z');
}

// ように before 言う or 頼む: what one is told or asked to do is said after the telling (医生让我休息,
// 我让孩子早点睡觉), and ように, the verb of telling and its passive go. A person named with に carries
// the telling (the case roles write it); with no one named, it is told to the speaker (让我早点回家),
// or, in the passive, as told (被告知要休息).
void ToldToDo(JcSentence& s, const Anchor& a) {
  bool passive = a.PlainBaseFormIn(3, {Sj<"れる">(), Sj<"られる">()});
  bool asked = a.PlainBaseFormIn(2, {Sj<"頼む">(), Sj<"たのむ">()});
  // What one is told not to do is a step not to take (让我不要喝酒, 被告知不要喝酒).
  bool negated = a.ActiveBaseForm(0, Sj<"ない">());
  if (negated) {
    SetSlot(s, a.Head(0), 8, transfer::zh::kStepNotToTake, a.at(0));
    a.Off(0);
  }
  if (!NamesPersonOfTelling(s, a.at(2))) {
    std::string_view told = asked ? zh::kAskedToDoUnnamed : negated ? zh::kToldUnnamed : zh::kToldToDoUnnamed;
    SetSlot(s, a.Head(0), 1, passive ? told : (asked ? zh::kAskMe : zh::kSaseteKureru), a.at(1));
  }
  a.Off(1, 2);
  if (passive) a.Off(3);
}

// The negation ない after a verb (飲まないように).
bool NegatedVerb(const Anchor& a) { return a.ActiveBaseForm(0, Sj<"ない">()) && a.PosGroupIs(0, "14"); }

// ように + なる reached: past, polite past or a state now (なっている), told plainly to come
// (ようになる。, ようになります), or reached as a condition (話せるようになったら: 如果会说日语了). A wish
// is no change reached.
bool ChangeIsTold(const JcSentence& s, const Anchor& a) {
  if (a.PlainSurface(2, Sj<"なった">()) || a.Is(IsConditionalForm, 2)) return true;
  if (a.PlainSurface(2, Sj<"なって">())) return a.PlainBaseForm(3, Sj<"いる">());
  if (a.PlainSurface(2, Sj<"なり">())) return a.PlainSurfaceIn(3, {Sj<"ました">(), Sj<"ます">()});
  return a.PlainSurface(2, Sj<"なる">()) && NothingButEndingAfter(s, a.at(2));
}

// A verb of ability or of understanding (泳げる, 読める, 話せる, できる, わかる).
bool IsAbility(const JcSentence& s, int w) {
  return IsPotentialVerb(s, w) || IsPotentialHead(s, PhraseHeadOf(s, w)) ||
         BaseFormIsOneOf(s, w, {&Sj<"わかる">(), &Sj<"分かる">(), &Sj<"できる">()});
}

// ようになりたい: an ability wished for is not a change to become (变得); a skill Chinese says with 会
// is one to learn (書けるようになりたい: 想学会写汉字), any other ability is wished as it is (一人で行ける
// ようになりたい: 想能一个人去).
bool AbilityWished(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(2, Sj<"なり">()) || !a.PlainBaseForm(3, Sj<"たい">()) || !IsAbility(s, a.at(0))) return false;
  std::string_view chinese = SaidChinese(s, a.at(0));
  std::string_view skill = LastCharacter(zh::kLearntSkill);
  if (chinese.starts_with(skill) && chinese.size() > skill.size()) {
    std::string_view learn = zh::kLearntSkill.substr(0, zh::kLearntSkill.size() - skill.size());
    SetMainText(s, a.at(0), std::string(learn) + std::string(chinese));
  }
  a.Off(1, 2);
  return true;
}

// ようになる of a change: an ability gained is the ability with 了 (泳げるようになった: 会游泳了), any
// other act has begun (毎朝走るようになった: 每天早上开始跑了).
void BecomeAbleOrBegin(JcSentence& s, const Anchor& a) {
  if (AbilityWished(s, a)) return;
  if (!ChangeIsTold(s, a)) {
    SetSlot(s, a.Root(1), 13, zh::kNaru, a.at(1));
    a.Off(1, 2);
    return;
  }
  if (!IsAbility(s, a.at(0))) SetSlot(s, a.Head(0), 12, zh::kG37, a.at(1));
  SetSideText(s, DependentChainEnd(s, a.at(0)), SideText::kC, zh::kChangeLe);
  a.Off(1, 2);
  if (a.PlainSurface(2, Sj<"なって">())) a.Off(3);
}

// The words of a verb of care that start at word 2, after ように (気をつける, 注意する, 心がける); 0 when
// none does.
int CareWords(const Anchor& a) {
  if (a.PlainSurface(2, Sj<"気">()) && a.PlainSurface(3, Sj<"を">()) &&
      a.PlainBaseFormIn(4, {Sj<"つける">(), Sj<"付ける">()})) {
    return 3;
  }
  if (a.PlainSurface(2, Sj<"注意">()) && a.PlainBaseForm(3, Sj<"する">())) return 2;
  if (a.PlainSurface(2, Sj<"ご">()) && a.PlainSurface(3, Sj<"注意">())) return 2;  // ご注意ください: 请注意
  return a.PlainBaseFormIn(2, {Sj<"心がける">(), Sj<"心掛ける">()}) ? 1 : 0;
}

// ない of a thing there is none of (事故のない, 忘れ物がない), not the ない that negates a verb.
bool NoneOfAThing(const Anchor& a) { return a.ActiveBaseForm(0, Sj<"ない">()) && a.PosGroupIs(0, "3"); }

// A verb, plain or negated, or none of a thing, before ように and a verb of care.
bool BeforeCare(const Anchor& a) { return (Plain(a) || NegatedVerb(a) || NoneOfAThing(a)) && CareWords(a) > 0; }

// What one takes care over, or keeps to, is said after 注意 or 尽量 (请注意不要感冒, 注意早点睡觉,
// 请尽量不要迟到), with 不要 when it is a thing not to do, and 不要有 when it is a thing not to have
// (事故のないように: 注意不要有事故); the verb of care and ように go.
void SayWhatOneKeepsTo(JcSentence& s, const Anchor& a, std::string_view care, int care_words) {
  if (NegatedVerb(a) || NoneOfAThing(a)) {
    SetSlot(s, a.Head(0), 8, transfer::zh::kStepNotToTake, a.at(0));
    if (NegatedVerb(a)) {
      a.Off(0);
    } else {
      SetMainText(s, a.at(0), transfer::zh::kExistsHave);
    }
  }
  SetSlot(s, a.Head(0), 7, care, a.at(1));
  a.Off(1, 1 + care_words);
  // ご注意ください asks for the care with the honoured noun: its ください asks too (请注意不要有事故).
  if (a.PlainSurface(2, Sj<"ご">()) && a.PlainSurface(4, Sj<"ください">())) {
    SetSlot(s, a.Head(0), 7, std::string(zh::kPlease) + std::string(care), a.at(1));
    a.Off(4);
  }
  SetClassLetter(s, a.Head(0), 'z');
}

void TakeCareTo(JcSentence& s, const Anchor& a) { SayWhatOneKeepsTo(s, a, zh::kTakeCareTo, CareWords(a)); }

// ようにする: a thing one keeps to, or keeps from, as far as one can.
void TryTo(JcSentence& s, const Anchor& a) { SayWhatOneKeepsTo(s, a, zh::kK2, 1); }

}  // namespace

namespace {

// The verbs of telling or asking someone to do a thing.
const std::vector<std::string_view>& Telling() {
  static const std::vector<std::string_view> verbs = {Sj<"言う">(), Sj<"いう">(), Sj<"頼む">(), Sj<"たのむ">()};
  return verbs;
}

}  // namespace

const std::vector<Row>& NiRowsYueYou() {
  using R = Role;
  const std::vector<std::string_view> yue = {Sj<"故">(), Sj<"ゆえ">()};
  const std::string_view ni = Sj<"に">();
  const std::string_view youni = Sj<"ように">();
  static const std::vector<Row> rows = {
      // ---- 故に: because ----
      {80, Nom, {S(1, yue), S(2, {ni})}, {Slot(R::kR, 7, zh::kNodakara, 1)}, {1, 2}},
      {81, Nom, {S(1, {Sj<"の">()}), S(2, yue), S(3, {ni})}, {Slot(R::kR, 7, zh::kNodakara, 1)}, {1, 2, 3}},
      {82, Adn, {S(1, {Sj<"が">()}), S(2, yue), S(3, {ni})}, {Slot(R::kR, 7, zh::kNodakara, 1)}, {1, 2, 3}},
      {83, Adn, {S(1, yue), S(2, {ni})}, {Slot(R::kR, 7, zh::kNodakara, 1)}, {1, 2}, {}, {R::kH}},
      // ---- よう ----
      {84, VerbRenyou, {S(1, {Sj<"よう">()}), S(2, {Sj<"が">(), Sj<"も">()}), B(3, {Sj<"ない">()})},
       {Slot(R::kH, 8, zh::kG68, 1)}, {1, 2, 3}},
      {85, Plain, {S(1, {Sj<"ような">()}), S(2, {Sj<"こと">()}), S(3, {Sj<"は">()}), B(4, {Sj<"ない">()})},
       {Slot(R::kR, 5, transfer::zh::kHazuNai, 1)}, {1, 2, 3, 4}, {}, {R::kH}},
      {86, Plain, {S(1, {Sj<"ような">()}), S(2, {Sj<"こと">()}), S(3, {Sj<"は">()}), S(4, Aru()), S(5, {Sj<"ませ">()}),
                   S(6, {Sj<"ん">()})},
       {Slot(R::kR, 5, transfer::zh::kHazuNai, 1)}, {1, 2, 3, 4, 5, 6}, {}, {R::kH}},
      {87, Adn, {S(1, {Sj<"よう">()}), S(2, {Sj<"なら">()})}, {Slot(R::kR, 7, zh::kT4, 1)}, {1, 2}, {}, {R::kH}},
      {88, Adn, {S(1, {youni}), B(2, {Sj<"思われる">()})}, {Slot(R::kR, 15, zh::kG70)}, {1, 2}, {}, {R::kH}},
      {89, Nom, {S(1, {Sj<"の">()}), S(2, {youni}), B(3, {Sj<"思われる">()})}, {Slot(R::kR, 15, zh::kG71)}, {1, 2, 3},
       {}, {R::kH}},
      {90, BeforeCare, {Is(IsYouni, 1)}, {}, {}, {}, {}, TakeCareTo},
      {90, Plain, {Is(IsYouni, 1), B(2, {Sj<"する">()})}, {}, {}, {}, {}, TryTo},
      {90, NegatedVerb, {Is(IsYouni, 1), B(2, {Sj<"する">()})}, {}, {}, {}, {}, TryTo},
      {90, NoneOfAThing, {Is(IsYouni, 1), B(2, {Sj<"する">()})}, {}, {}, {}, {}, TryTo},
      {90, Plain, {Is(IsYouni, 1), B(2, Telling())}, {}, {}, {}, {}, ToldToDo},
      {90, NegatedVerb, {Is(IsYouni, 1), B(2, Telling())}, {}, {}, {}, {}, ToldToDo},
      {91, Nom, {S(1, {Sj<"の">()}), S(2, {youni}), B(3, {Sj<"する">()})},
       {Slot(R::kR, 13, zh::kG73, 1), TextA(R::kR, zh::kG52)}, {1, 2, 3}, {}, {R::kH}},
      // No phrase and no class letter: the verb reads as it stands.
      {92, Plain, {S(1, {youni}), S(2, {Sj<"なって">()}), B(3, {Sj<"いる">()})}, {}, {1, 2, 3}},
      {93, Plain, {S(1, {youni}), B(2, {Sj<"なる">()})}, {}, {}, {}, {}, BecomeAbleOrBegin},
      {94, Nom, {S(1, {Sj<"の">()}), S(2, {youni}), B(3, Seem())}, {Slot(R::kR, 15, zh::kG75)}, {1, 2, 3}, {},
       {R::kH}},
      {95, Adn, {S(1, {youni}), B(2, Seem())}, {Slot(R::kR, 15, zh::kG75)}, {1, 2}, {}, {R::kH}},
      {96, Adn, {S(1, {Sj<"か">()}), S(2, {Sj<"の">()}), S(3, {youni}), B(4, Seem())}, {Slot(R::kR, 15, zh::kG75)},
       {1, 2, 3, 4}, {}, {R::kH}},
      {97, Adn, {Is(IsYouni, 1)}, {}, {}, {}, {}, SoThat},
  };
  return rows;
}

}  // namespace karavel::rules

// The negation handler: ない and ぬ vanish with the copula, polite and continuing-state words around
// them that Chinese does not render, and leave one of four negation texts above the predicate.
#include <algorithm>
#include <string>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

bool UnderstandingVerb(const JcSentence& s, int k) {
  return ActiveBaseFormIs(s, k, Sj<"知る">()) || ActiveBaseFormIs(s, k, Sj<"わかる">()) ||
         ActiveBaseFormIs(s, k, Sj<"分かる">());
}

// 足りる says a state: short in the past too is 不够 (时间不够), never 没够.
bool SufficingVerb(const JcSentence& s, int k) {
  return ActiveBaseFormIs(s, k, Sj<"足りる">()) || ActiveBaseFormIs(s, k, Sj<"足る">());
}

bool IsAri(const JcSentence& s, int k) { return SurfaceIs(s, k, Sj<"あり">()) || SurfaceIs(s, k, Sj<"有り">()); }
bool IsMase(const JcSentence& s, int k) { return SurfaceIs(s, k, Sj<"ませ">()); }
// A na-adjective in its じゃ form (静かじゃ, 好きじゃ).
bool IsNaAdjectiveJa(const JcSentence& s, int k) {
  return k >= 1 && Text(Word(s, k).pos_group) == "3" && Text(Word(s, k).surface).ends_with(Sj<"じゃ">());
}

// A verb in its te-form at k, or one before a は at k.
bool TeFormBefore(const JcSentence& s, int k) {
  return IsVerbTeForm(s, k) || (SurfaceIs(s, k, Sj<"は">()) && IsVerbTeForm(s, k - 1));
}

// 〜ていない, 〜ていません, 〜てない: an understanding verb, or remembering (覚えていない: 不记得), is
// simply negated, any other has not happened yet. A plain copy: a pending 必ずしも is not spent here.
void NegateTeForm(JcSentence& s, int w, int verb) {
  bool remembering = ActiveBaseFormIs(s, verb, Sj<"覚える">()) || ActiveBaseFormIs(s, verb, Sj<"おぼえる">());
  std::string_view text = UnderstandingVerb(s, verb) || remembering ? zh::kNegation : zh::kNotHave;
  SetSlot(s, HeadOf(s, verb), 8, text, w);
}

// ませんでした: the past of the polite negation (行きませんでした: 没去) is in the でした after ん.
bool IsPolitePastNegation(const JcSentence& s, int w) {
  return IsMase(s, w - 1) && SurfaceIs(s, w + 1, Sj<"でした">());
}

void SwitchOffRange(JcSentence& s, int from, int to) {
  for (int k = from; k <= to; ++k) SwitchOff(s, k);
}

// The verb that ない or ぬ at w negates: the word before, or before ませ.
int NegatedVerb(const JcSentence& s, int w) {
  int v = IsMase(s, w - 1) ? w - 2 : w - 1;
  return IsVerbLike(s, v) ? v : 0;
}

// A verb said with 有 (持っている: 有, 役に立つ: 有用, 匂う: 有味道) is negated with 没, as 有 always is.
bool Has(const JcSentence& s, int verb) {
  return verb != 0 && FirstTranslation(s, verb).starts_with(zh::kExistsHave);
}

// まだ before the negated verb: it has not happened yet (まだ来ません: 还没来).
bool NotYetByMada(const JcSentence& s, int verb) {
  int phrase = PhraseHeadOf(s, verb);
  for (int k = verb - 1; k >= 1 && k > verb - kWalkLimit; --k) {
    if (IsSymbolWord(s, k)) return false;
    if (ActiveSurfaceIs(s, k, Sj<"まだ">()) && IsAdverb(s, k)) {
      return HeadPhraseOf(s, PhraseHeadOf(s, k)) == phrase;
    }
  }
  return false;
}

// A verb whose Chinese has a potential complement (睡得着, 看得见: three characters, 得 in the
// middle) is negated inside it: 睡不着, and what has not happened is 没睡着. So is a thing that does
// not work as it should, through its sense's complement (窗户打不开, 网络连不上).
bool NegateComplement(JcSentence& s, int w, int verb, bool not_yet) {
  if (verb == 0 || s.pending_override != 0 || Node(s, verb).main_text[0] != '\0') return false;
  std::string_view chinese = FirstTranslation(s, verb);
  // A complement tells what the subject cannot do or get to work; a を phrase makes the verb the
  // action done to a thing (入れない: 进不去, but 砂糖を入れない: 不放糖).
  bool acts_on_object = RelationDependentByLabel(s, PhraseHeadOf(s, verb), "D11") != 0;
  const TranslationEntry* complement = acts_on_object ? nullptr : NegativeComplementOf(s, verb);
  if (complement != nullptr) chinese = Text(complement->chinese);
  if (!IsPotentialComplement(chinese)) return false;
  std::string_view de = zh::kComplementDe;
  std::string text(chinese.substr(0, de.size()));
  if (!not_yet) text += zh::kNegation;
  text += chinese.substr(2 * de.size());
  if (!SetMainText(s, verb, text)) return false;
  if (not_yet) SetSlot(s, HeadOf(s, w), 8, zh::kNotHave, w);
  return true;
}

// A verb of going or coming in or out (出去, 回来: two characters, the last 去 or 来) or one said with its
// result that cannot be done says so in its complement (出られない: 出不去, 入ってこられない: 进不来,
// 覚えられない: 记不住) rather than with 不能, which would say it is not allowed. Only for られる of
// ability before ない at w.
bool NegateDirectionOfAbility(JcSentence& s, int w) {
  int v = IsMase(s, w - 1) ? w - 2 : w - 1;
  if (v < 2 || !BaseFormIsOneOf(s, v, {&Sj<"られる">(), &Sj<"れる">()})) return false;
  int verb = v - 1;
  int h = HeadOf(s, verb);
  if (!IsActive(s, verb) || !Text(Node(s, verb).main_text).empty() || SlotText(Node(s, h), 6) != zh::kFlagPotential) {
    return false;
  }
  if (!DeniesAbilityInItsComplement(s, verb)) return false;
  std::string_view chinese = FirstTranslation(s, verb);
  std::size_t width = zh::kGoVerb.size();
  std::string text(chinese.substr(0, width));
  text += zh::kNegation;
  text += chinese.substr(width);
  if (!SetMainText(s, verb, text)) return false;
  SetSlotText(s, h, 6, "");
  return true;
}

// The sentence stops at w (気にしないで。 押さないでよ), or only the reason for it follows as an
// afterthought (触らないで、危ないから).
bool EndsTheSentence(const JcSentence& s, int w) {
  return NothingButEndingAfter(s, w) || EndsBeforeAnAfterthoughtReason(s, w);
}

// たことがある at `ari` said as V过: the verb before こと, or 0. Its 没 stands just before that verb, after
// whatever the clause puts before it (一次也没来过中国, not 没一次也来过中国).
int ExperiencedVerb(const JcSentence& s, int ari) {
  if (ari < 4 || IsActive(s, ari) || !SurfaceIs(s, ari - 1, Sj<"が">()) || !SurfaceIs(s, ari - 2, Sj<"こと">()) ||
      IsActive(s, ari - 2)) {
    return 0;
  }
  return IsVerbLike(s, ari - 3) ? ari - 3 : 0;
}

// The sentence's last spoken word is a past form (出かけました, 寝てしまった).
bool EndsInThePast(const JcSentence& s) {
  int w = std::min(s.last_word, kMaxNodes - 1);
  for (int steps = 0; w > 1 && IsSymbolWord(s, w) && steps < kWalkLimit; ++steps) --w;
  return w > 1 && IsPastForm(s, w);
}

// ないで before another predicate told in the past: it was done without the first action (朝ご飯を
// 食べないで出かけた: 没吃早饭就出门了), 没 for the action that did not happen and 就 before what was
// done. A helper verb after ないで (いる, おく, ほしい) is another pattern.
bool NegateWhatWasNotDone(JcSentence& s, int w, int h) {
  if (!SurfaceIs(s, w, Sj<"ないで">()) || !IsActive(s, w + 1) || IsSymbolWord(s, w + 1) || !EndsInThePast(s)) {
    return false;
  }
  if (BaseFormIsOneOf(s, w + 1, {&Sj<"いる">(), &Sj<"おく">(), &Sj<"ほしい">(), &Sj<"もらう">(), &Sj<"くれる">()})) {
    return false;
  }
  int main = HeadPhraseOf(s, h);
  if (main == 0 || main == h) return false;
  SetSlotWithPendingOverride(s, h, 8, zh::kNotHave, w);
  if (SlotText(Node(s, main), 17).empty()) SetSlotText(s, main, 17, zh::kThenAtOnce);
  return true;
}

// なくて before a feeling says its cause, then a pause: an act that did not happen when the feeling is
// told in the past (彼が来なくてがっかりした: 他没来，很失望), a thing denied otherwise (道がわからなくて
// 困っている: 不知道路，很为难).
bool NegateTheCauseOfAFeeling(JcSentence& s, int w, int h) {
  int verb = NegatedVerb(s, w);
  if (verb == 0 || !SurfaceIs(s, w, Sj<"なくて">()) || FeelingOverClauseOf(s, w) == 0) return false;
  bool did_not = EndsInThePast(s) && !UnderstandingVerb(s, verb) && !IsPotentialVerb(s, verb);
  SetSlotWithPendingOverride(s, h, 8, did_not || Has(s, verb) ? zh::kNotHave : zh::kNegation, w);
  if (!IsSymbolWord(s, w + 1)) AppendSideText(s, PhraseHeadOf(s, w), SideText::kD, zh::kComma);
  return true;
}

// Denied in the past, an ability (話せる 会说: 不会说日语, never 没会说) and a thing that could not be
// used (使える 能用, its が phrase the thing: 卡不能用) say what could not be with 不; a thing one
// could not get or do (買える 能买, its が phrase the object) keeps 没能, what did not happen.
bool DeniesAModalOfState(const JcSentence& s, int verb) {
  if (verb == 0) return false;
  const TranslationEntry* t = Node(s, verb).translations;
  std::string_view chinese = FirstTranslation(s, verb);
  if (chinese.starts_with(zh::kAbilityModal)) return true;
  return t != nullptr && Text(t->class_code) == "V" && chinese.starts_with(zh::kFlagPotential);
}

}  // namespace

void TranslateNegation(JcSentence& s, int w) {
  int h = HeadOf(s, w);
  SwitchOff(s, w);
  // Prohibition: ないでください, and a sentence that stops at ないで (ないでね, 気にしないで).
  if (SurfaceIs(s, w + 1, Sj<"ください">()) || (SurfaceIs(s, w, Sj<"ないで">()) && EndsTheSentence(s, w))) {
    SetSlot(s, h, 2, zh::kProhibitive, w);
    return;
  }
  // Negated ability: できない.
  if (ActiveBaseFormIs(s, w - 1, Sj<"できる">())) {
    if (SetSlotWithPendingOverride(s, h, 5, zh::kNegation, w)) AppendSlotText(s, h, 5, zh::kFlagPotential);
    SwitchOff(s, w - 1);
    return;
  }
  // The copula: ではない, でありません.
  if ((SurfaceIs(s, w - 2, Sj<"であり">()) && IsMase(s, w - 1)) ||
      (SurfaceIs(s, w - 2, Sj<"で">()) && SurfaceIs(s, w - 1, Sj<"は">()))) {
    SetSlotWithPendingOverride(s, RootOf(s, w - 2), 8, zh::kNegation, w - 2);
    SwitchOffRange(s, w - 2, w - 1);
    return;
  }
  if (SurfaceIs(s, w - 1, Sj<"で">())) {
    SetSlotWithPendingOverride(s, RootOf(s, w - 1), 8, zh::kNegation, w);
    SwitchOff(s, w - 1);
    return;
  }
  // ではありません; its copula comes from the expression rules.
  if (SurfaceIs(s, w - 4, Sj<"で">()) && SurfaceIs(s, w - 3, Sj<"は">()) && IsAri(s, w - 2) && IsMase(s, w - 1)) {
    int phrase = PhraseHeadOf(s, w - 2);
    if (Node(s, phrase).mark[0] == 'K') SetMarkFirst(s, phrase, '*');
    SetSlotWithPendingOverride(s, RootOf(s, w - 4), 8, zh::kNegation, w);
    SwitchOffRange(s, w - 4, w - 1);
    return;
  }
  // じゃありません, ではありません as it is spoken: a noun's copula denied (这不是我的行李), or a quality
  // after its じゃ form (静かじゃありません: 不安静), one said with 是 keeping it.
  if (SurfaceIs(s, w - 3, Sj<"じゃ">()) && IsAri(s, w - 2) && IsMase(s, w - 1)) {
    int phrase = PhraseHeadOf(s, w - 2);
    if (Node(s, phrase).mark[0] == 'K') SetMarkFirst(s, phrase, '*');
    SetSlotWithPendingOverride(s, RootOf(s, w - 3), 8, zh::kNegation, w);
    SwitchOffRange(s, w - 3, w - 1);
    return;
  }
  if (IsNaAdjectiveJa(s, w - 3) && IsAri(s, w - 2) && IsMase(s, w - 1)) {
    if (SetSlotWithPendingOverride(s, RootOf(s, w - 3), 8, zh::kNegation, w) && IsDeQuality(s, w - 3)) {
      AppendSlotText(s, RootOf(s, w - 3), 8, zh::kCopula);
    }
    SwitchOffRange(s, w - 2, w - 1);
    return;
  }
  // An adjective with はありません: 静かではありません; one said with 是 keeps it (不是真的).
  if (IsNaAdjectiveTe(s, w - 4) && SurfaceIs(s, w - 3, Sj<"は">()) && IsAri(s, w - 2) && IsMase(s, w - 1)) {
    if (SetSlotWithPendingOverride(s, RootOf(s, w - 4), 8, zh::kNegation, w) && IsDeQuality(s, w - 4)) {
      AppendSlotText(s, RootOf(s, w - 4), 8, zh::kCopula);
    }
    SwitchOffRange(s, w - 3, w - 1);
    return;
  }
  if (IsAri(s, w - 2) && IsMase(s, w - 1)) {
    int ever = ExperiencedVerb(s, w - 2);
    SetSlotWithPendingOverride(s, ever != 0 ? HeadOf(s, ever) : h, 8, zh::kNotHave, w);
    return;
  }
  if (Word(s, w).left_sibling == 0 && Word(s, w).right_sibling == 0) {
    SetSlotWithPendingOverride(s, h, 8, zh::kNegation, w);
    return;
  }
  // The continuing state: 〜ていない, 〜ておらない.
  if (SurfaceIs(s, w - 1, Sj<"い">()) || SurfaceIs(s, w - 1, Sj<"おら">())) {
    if (TeFormBefore(s, w - 2)) {
      NegateTeForm(s, w, w - 2);
      SwitchOff(s, w - 1);
    } else {
      SetSlotWithPendingOverride(s, h, 8, zh::kNegation, w);
    }
    return;
  }
  // The same, polite: 〜ていません.
  if (IsMase(s, w - 1) && SurfaceIs(s, w - 2, Sj<"い">())) {
    if (TeFormBefore(s, w - 3)) {
      NegateTeForm(s, w, w - 3);
      SwitchOffRange(s, w - 2, w - 1);
    } else {
      SetSlotWithPendingOverride(s, h, 8, zh::kNegation, w);
    }
    return;
  }
  if (NegateWhatWasNotDone(s, w, h) || NegateTheCauseOfAFeeling(s, w, h)) return;
  if (IsVerbTeForm(s, w - 1)) return NegateTeForm(s, w, w - 1);
  if (IsVerbTeForm(s, w - 2) && IsMase(s, w - 1)) {
    NegateTeForm(s, w, w - 2);
    SwitchOff(s, w - 1);
    return;
  }
  int verb = NegatedVerb(s, w);
  // なかったら puts a condition still to come (熱が下がらなかったら: 如果烧不退), no past.
  bool past = (IsPastForm(s, w) && !SurfaceIs(s, w, Sj<"なかったら">())) || IsPolitePastNegation(s, w);
  bool not_yet = ((past && !DeniesAModalOfState(s, verb)) || (verb != 0 && !IsPotentialVerb(s, verb) && NotYetByMada(s, verb))) &&
                 !UnderstandingVerb(s, w - 1) && !UnderstandingVerb(s, verb) && !SufficingVerb(s, verb);
  if (NegateComplement(s, w, verb, not_yet)) return;
  if (!past && NegateDirectionOfAbility(s, w)) return;
  SetSlotWithPendingOverride(s, h, 8, not_yet || Has(s, verb) ? zh::kNotHave : zh::kNegation, w);
}

}  // namespace karavel::transfer

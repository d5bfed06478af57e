// Thanks for a favour: the act done for the speaker, in the て-form of くれる before ありがとう or 助かる
// (手伝ってくれてありがとう, 教えてくれて助かりました), is what Chinese thanks the hearer for, after
// 谢谢你 (谢谢你帮忙, 谢谢你告诉我). An apology for an act, in the て-form before すみません or
// ごめんなさい (遅くなってすみません), says sorry first and then the act, done (对不起，来晚了).
#include <string>
#include <string_view>

#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

// ありがとう in any of its forms, or 助かる: thanks said, or relief at the help.
bool ThanksOrRelief(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"ありがとう">(), &Sj<"ありがとうございます">(), &Sj<"ありがとうございました">(),
                                &Sj<"どうもありがとう">(), &Sj<"助かる">(), &Sj<"たすかる">()});
}

// The phrase ends in the て-form of くれる or くださる after its verb: a favour done for the speaker.
bool IsFavourDoneForTheSpeaker(const JcSentence& s, int phrase) {
  int last = ChainEnd(s, phrase);
  return last > 1 && IsVerbTeForm(s, last) && BaseFormIsOneOf(s, last, {&Sj<"くれる">(), &Sj<"くださる">()}) &&
         Text(Word(s, last - 1).pos_group) == "2";
}

// A verb whose Chinese has a place for whom it is done (告诉…): the speaker goes there (谢谢你告诉我).
void NameTheSpeakerAsReceiver(JcSentence& s, int verb) {
  const TranslationEntry* e = Node(s, verb).translations;
  if (e == nullptr || !Text(Node(s, verb).main_text).empty() || !Text(e->class_code).starts_with("VT")) return;
  std::string_view chinese = Text(e->chinese);
  std::size_t gap = FindCode(chinese, zh::kEllipsis);
  if (gap == std::string_view::npos) return;
  std::string said(chinese.substr(0, gap));
  said += zh::kSpeakerAsRecipient;
  said += chinese.substr(gap + zh::kEllipsis.size());
  SetMainText(s, verb, said);
}

// すみません (three words: すみ, ませ, ん), すいません, ごめんなさい, 申し訳ありません and their kin at w.
bool IsApology(const JcSentence& s, int w) {
  bool sumimasen = (SurfaceIs(s, w, Sj<"すみ">()) || SurfaceIs(s, w, Sj<"すい">())) && SurfaceIs(s, w + 1, Sj<"ませ">()) &&
                   SurfaceIs(s, w + 2, Sj<"ん">());
  return sumimasen || BaseFormIsOneOf(s, w, {&Sj<"すみません">(), &Sj<"すいません">(), &Sj<"ごめんなさい">(), &Sj<"ごめん">(),
                                            &Sj<"申し訳ありません">(), &Sj<"申し訳ございません">(), &Sj<"申し訳ない">()});
}

// The て-form that ends the phrase: a verb's, an adjective's or a copula's (迷惑で).
bool EndsInTeForm(const JcSentence& s, int phrase) {
  int last = ChainEnd(s, phrase);
  return last > 0 && (IsVerbTeForm(s, last) || SurfaceIs(s, last, Sj<"て">()) || SurfaceIs(s, last, Sj<"で">()));
}

// 遅くなる apologised for is coming late (对不起，来晚了), or a thing named with が being late (返事が遅くなって:
// 回复晚了), not a change (变晚).
void SayLateness(JcSentence& s, int phrase) {
  int naru = ChainEnd(s, phrase) - (IsVerbTeForm(s, ChainEnd(s, phrase)) ? 0 : 1);
  if (!BaseFormIs(s, naru, Sj<"なる">()) || !BaseFormIsOneOf(s, naru - 1, {&Sj<"遅い">(), &Sj<"おそい">()})) return;
  bool thing_named = SurfaceIs(s, naru - 2, Sj<"が">());
  if (!SetMainText(s, naru - 1, thing_named ? zh::kThingLate : zh::kComeLate)) return;
  SetSlotText(s, PhraseHeadOf(s, naru - 1), 13, "");
  SwitchOff(s, naru);
}

// The act apologised for is done: 了 closes it, unless it has its aspect already.
void SayTheActDone(JcSentence& s, int phrase) {
  int last = ChainEnd(s, phrase);
  for (int w = FirstWordOf(s, phrase); w >= 1 && w <= last; ++w) {
    if (EndsWithCode(SaidChinese(s, w), zh::kAspectFirst) || Text(Node(s, w).text_a) == zh::kAspectFirst) return;
  }
  if (Text(Node(s, phrase).text_c).empty()) SetSideText(s, phrase, SideText::kC, zh::kAspectFirst);
}

}  // namespace

void ApologiseForTheAct(JcSentence& s) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (Text(it->label) != "ADV" || !EndsInTeForm(s, it->dependent)) continue;
    int apology = ChainStart(s, it->head);
    if (!IsApology(s, apology)) continue;
    std::string said(SaidChinese(s, apology));
    if (said.empty() || !SetMainText(s, apology, said + std::string(zh::kComma))) continue;
    SetText(it->label, "OBJ1");
    SayLateness(s, it->dependent);
    SayTheActDone(s, it->dependent);
  }
}

void ThankForTheFavour(JcSentence& s) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (Text(it->label) != "ADV" || !IsFavourDoneForTheSpeaker(s, it->dependent)) continue;
    int thanks = ChainStart(s, it->head);
    if (!ThanksOrRelief(s, thanks) || !SetMainText(s, thanks, zh::kThankYouFor)) continue;
    SetText(it->label, "OBJ1");
    // 谢谢你 names the giver: the favour's own 给我 would say the speaker twice.
    if (SlotText(Node(s, it->dependent), 6) == zh::kGiveToMe) SetSlotText(s, it->dependent, 6, "");
    NameTheSpeakerAsReceiver(s, ChainEnd(s, it->dependent) - 1);
  }
}

}  // namespace karavel::transfer

// Thanks for a favour: the act done for the speaker, in the て-form of くれる before ありがとう or 助かる
// (手伝ってくれてありがとう, 教えてくれて助かりました), is what Chinese thanks the hearer for, after
// 谢谢你 (谢谢你帮忙, 谢谢你告诉我).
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

}  // namespace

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

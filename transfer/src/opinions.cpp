// An opinion told with と思う: the speaker judges a thing (この店は安いと思う: 我觉得这家店很便宜).
// 想 stays for a plan or a wish (行こうと思う, 行きたいと思う), which the rules of those forms say.
#include <string_view>

#include "karavel/transfer/ordering.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

bool IsThinkWord(const JcSentence& s, int w) { return BaseFormIsOneOf(s, w, {&Sj<"思う">(), &Sj<"おもう">()}); }

// The content word of the predicate that closes the quote ending before と at t: the word before
// its copula, auxiliaries and endings (学生だ, 寒かった, 来ない).
int QuotePredicate(const JcSentence& s, int t) {
  int w = t - 1;
  for (int steps = 0; w > 1 && steps < kWalkLimit; ++steps, --w) {
    std::string_view group = Text(Word(s, w).pos_group);
    if (group != "4" && group != "14") break;
  }
  return w;
}

// The quote closes with a plan (う, よう), a wish (たい) or a question of its own (か): not a judgement.
bool ClosesWithPlanWishOrQuestion(const JcSentence& s, int predicate, int t) {
  for (int k = predicate; k < t; ++k) {
    if (IsVolitionalVerb(s, k) || BaseFormIs(s, k, Sj<"たい">()) || SurfaceIs(s, k, Sj<"う">()) ||
        SurfaceIs(s, k, Sj<"よう">()) || SurfaceIs(s, k, Sj<"か">())) {
      return true;
    }
  }
  return false;
}

bool IsSpeaker(const JcSentence& s, int node) {
  return FirstTranslation(s, HeadLeafOf(s, node)).starts_with(zh::kSpeakerAsSubject);
}

// What the quote speaks of is the topic of the thinking verb unless that is the speaker, or a
// person thinking of a quote with a subject of its own (彼はこの店が安いと思っている).
bool TopicIsWhatIsJudged(const JcSentence& s, int topic, int quote) {
  if (IsSpeaker(s, topic)) return false;
  return !(IsOnePerson(s, HeadLeafOf(s, topic)) && AgendaDependentByLabel(s, quote, "SUB") != 0);
}

void SayOpinion(JcSentence& s, int thinker, int quote) {
  int think = HeadLeafOf(s, thinker);
  int t = HeadWordOf(s, quote);
  if (!IsThinkWord(s, think) || !SurfaceIs(s, t, Sj<"と">()) || !Text(Node(s, think).main_text).empty()) return;
  int predicate = QuotePredicate(s, t);
  if (ClosesWithPlanWishOrQuestion(s, predicate, t)) return;
  int topic = AgendaDependentByLabel(s, thinker, "SUB");
  bool judged_topic = topic != 0 && TopicIsWhatIsJudged(s, topic, quote);
  bool has_subject = judged_topic || AgendaDependentByLabel(s, quote, "SUB") != 0;
  // A verb tells an opinion of a thing or a person named (雨が降ると思う); alone it may be a plan.
  // A noun closed by a particle before だ is a noun's judgement too (十分ぐらいだ).
  bool noun = IsNounLike(s, predicate) || (IsParticle(s, predicate) && BaseFormIs(s, predicate + 1, Sj<"だ">()));
  bool judgement = IsIAdjective(s, predicate) || IsNaAdjective(s, predicate) || noun ||
                   (IsVerbLike(s, predicate) && has_subject);
  TranslationEntry* sense = Node(s, think).translations;
  if (!judgement || sense == nullptr) return;
  SetText(sense->chinese, zh::kFeelThat);
  // 觉得 takes no 了: what one thought then is said as what one thinks (我觉得有点贵).
  if (Text(Node(s, think).text_a) == zh::kAspectFirst) SetSideText(s, think, SideText::kA, "");
  if (judged_topic) {
    // The quote said nothing of its own before: it now heads the topic and itself.
    if (IsNotAgendaHead(s, quote)) AddAgenda(s, quote, quote, "GOV");
    RehangAgendaItem(s, thinker, topic, quote);
  }
  if (topic != 0 && !judged_topic) return;
  bool asked = AsksOrRequestsAfter(s, think);
  if (SlotText(Node(s, thinker), 2).empty()) {
    SetSlotText(s, thinker, 2, asked ? zh::kHearerAsked : zh::kSpeakerAsSubject);
  }
}

}  // namespace

void SayAnOpinionAsFelt(JcSentence& s) {
  for (auto [thinker, quote] : ThoughtsOf(s)) SayOpinion(s, thinker, quote);
}

}  // namespace karavel::transfer

// The speaker as the subject of a clause that explains: Japanese leaves the one who lost, missed or
// does not understand a thing unsaid before a request or a question, Chinese names them
// (駅で財布を落としたので、…: 我在车站丢了钱包，…; 道がわからないので、…: 我不知道路，…; アレルギーがある
// ので、…: 我有过敏，…).
#include <string_view>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

// A verb of a mishap only a person has (道に迷う, 寝坊する), or a change of the body or the mood
// (疲れる): with no one named, it is the speaker's.
bool IsAPersonsOwnMishap(const JcSentence& s, int v) {
  std::string_view codes = Text(Word(s, v).semantic);
  return SemanticBeginsOrHas(codes, "23040") || SemanticBeginsOrHas(codes, "23020");
}

// What follows w says what one cannot do (この薬は飲めません, 行けません): a potential verb denied.
bool SaysWhatCannotBeDoneAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k < s.last_word && k < kMaxNodes - 1; ++k) {
    if (!IsPotentialVerb(s, k)) continue;
    if (BaseFormIs(s, k + 1, Sj<"ない">()) || (SurfaceIs(s, k + 1, Sj<"ませ">()) && SurfaceIs(s, k + 2, Sj<"ん">()))) {
      return true;
    }
  }
  return false;
}

// The clause before w closes with a reason (ので, から) or an explanation (んですが, のですが) and a
// comma, and what follows asks, requests or says what one cannot do.
bool ExplainsBeforeAsking(const JcSentence& s, int w) {
  if (!IsParticle(s, w) || !SurfaceIs(s, w + 1, Sj<"、">())) return false;
  if (!AsksOrRequestsAfter(s, w) && !SaysWhatCannotBeDoneAfter(s, w)) return false;
  if (SurfaceIs(s, w, Sj<"ので">()) || SurfaceIs(s, w, Sj<"から">())) return true;
  bool but = SurfaceIs(s, w, Sj<"が">()) || SurfaceIs(s, w, Sj<"けど">()) || SurfaceIs(s, w, Sj<"けれど">());
  return but && IsExplanatoryNo(s, w - 2);
}

// A topic (は, も) before w that is not a time: the clause speaks of it, or it is said already.
bool HasTopicOtherThanATime(const JcSentence& s, int w) {
  for (int k = 2; k < w && k < kMaxNodes; ++k) {
    bool topic = IsParticle(s, k) && (SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"も">()));
    if (topic && !IsTimeNoun(s, k - 1)) return true;
  }
  return false;
}

// A wish (たい) between the verb and the linker: the wisher is named with 想 (我想去上海).
bool IsWish(const JcSentence& s, int v, int w) {
  for (int k = v + 1; k < w; ++k) {
    if (BaseFormIs(s, k, Sj<"たい">())) return true;
  }
  return false;
}

// Calls visit for each relation of the agenda whose head is the clause, until it returns true;
// whether one did.
template <typename Visit>
bool AnyRelationOf(const JcSentence& s, int clause, Visit visit) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == clause && it->dependent != clause && visit(*it)) return true;
  }
  return false;
}

// The clause has a subject of its own in Chinese.
bool HasSubject(const JcSentence& s, int clause) {
  return AnyRelationOf(s, clause, [](const AgendaItem& it) { return Text(it.label) == "SUB"; });
}

// A verb of knowing, or a potential verb whose Chinese opens with its modal (話せる 会说, 食べられる 能吃):
// its が phrase is what the speaker knows or can do.
bool KnowsOrCan(const JcSentence& s, int v) {
  if (BaseFormIsOneOf(s, v, {&Sj<"分かる">(), &Sj<"わかる">(), &Sj<"知る">()})) return true;
  std::string_view chinese = FirstTranslation(s, v);
  return IsPotentialVerb(s, v) && (chinese.starts_with(zh::kFlagPotential) || chinese.starts_with(zh::kAbilityModal));
}

// The verb acts on an object: one with を, or the が phrase of what one knows or can do (道がわから
// ない, 英語が話せない). A thing that is there or comes out (熱がある, お湯が出ない) is no act of the speaker.
bool ActsOnAnObject(const JcSentence& s, int clause, int v) {
  return AnyRelationOf(s, clause, [&](const AgendaItem& it) {
    if (!Text(it.label).starts_with("OBJ")) return false;
    return !SurfaceIs(s, ChainEnd(s, it.dependent), Sj<"が">()) || KnowsOrCan(s, v);
  });
}

// アレルギーがある, 持病がある: a condition of the body (a symptom, semantic 15710) that there is, with no
// one named, is the speaker's (我有过敏); 熱がある says itself (发烧了) and leaves ある inactive.
bool HasAConditionOfTheBody(const JcSentence& s, int clause, int v) {
  if (!BaseFormIsOneOf(s, v, {&Sj<"ある">(), &Sj<"有る">()})) return false;
  return AnyRelationOf(s, clause, [&](const AgendaItem& it) {
    return Text(it.label).starts_with("OBJ") && SurfaceIs(s, ChainEnd(s, it.dependent), Sj<"が">()) &&
           SemanticBeginsOrHas(Text(Word(s, HeadLeafOf(s, it.dependent)).semantic), "15710");
  });
}

void NameTheSpeakerBefore(JcSentence& s, int w) {
  int clause = PhraseHeadOf(s, w);
  int v = FirstWordOf(s, clause);
  if (clause <= 0 || v <= 0 || v >= w || !IsActive(s, v)) return;
  if (Text(Word(s, v).pos_group) != "2" && !IsSahenNoun(s, v)) return;
  if (IsWish(s, v, w) || HasTopicOtherThanATime(s, w) || HasSubject(s, clause)) return;
  // What one heard is reported with 听说 alone.
  if (Text(Node(s, v).main_text) == zh::kSouHearsay) return;
  if (!ActsOnAnObject(s, clause, v) && !IsAPersonsOwnMishap(s, v) && !HasAConditionOfTheBody(s, clause, v)) return;
  if (SlotText(Node(s, clause), 2).empty()) SetSlotText(s, clause, 2, zh::kSpeakerAsSubject);
}

bool HasCommaBefore(const JcSentence& s, int v) {
  for (int k = 1; k < v; ++k) {
    if (SurfaceIs(s, k, Sj<"、">())) return true;
  }
  return false;
}

// 友達にお寺を案内してあげました: a favour told as done, with no one named, is the speaker's (我带他参观了);
// a favour offered, asked for or wished keeps its own wording, and so does a clause inside another.
void NameTheGiverOfAFavourAt(JcSentence& s, int k) {
  int clause = PhraseHeadOf(s, k - 1);
  int v = FirstWordOf(s, clause);
  if (clause <= 0 || v <= 0 || !IsActive(s, v) || HeadPhraseOf(s, clause) != 0) return;
  if (AsksOrRequestsAfter(s, k) || IsWish(s, k, s.last_word)) return;
  if (HasTopicOtherThanATime(s, k) || HasSubject(s, clause)) return;
  // After a clause or a phrase set off by a comma the speaker opens the predicate itself (…的时候，我带他…).
  int at = HasCommaBefore(s, v) ? v : clause;
  if (SlotText(Node(s, at), 2).empty()) SetSlotText(s, at, 2, zh::kSpeakerAsSubject);
}

// お持ちします, ご案内いたします: the humble act is the speaker's; a main clause that names no one
// else names them (我马上查, 我带路到车站).
void NameTheDoerOfAHumbleActAt(JcSentence& s, int k) {
  int clause = PhraseHeadOf(s, k);
  if (clause <= 0 || HeadPhraseOf(s, clause) != 0) return;
  if (HasTopicOtherThanATime(s, k) || HasSubject(s, clause) || NamesADoerBefore(s, k)) return;
  if (SlotText(Node(s, clause), 2).empty()) SetSlotText(s, clause, 2, zh::kSpeakerAsSubject);
}

}  // namespace

void NameTheDoerOfAHumbleAct(JcSentence& s) {
  for (int k = 3; k < s.last_word && k < kMaxNodes - 1; ++k) {
    if (IsHumbleAct(s, k)) NameTheDoerOfAHumbleActAt(s, k);
  }
}

void NameTheGiverOfAFavour(JcSentence& s) {
  for (int k = 2; k < s.last_word && k < kMaxNodes - 1; ++k) {
    if (IsAFavourDone(s, k)) NameTheGiverOfAFavourAt(s, k);
  }
}

void NameTheSpeakerOfAnExplainedAct(JcSentence& s) {
  for (int w = 2; w < s.last_word && w < kMaxNodes - 1; ++w) {
    if (ExplainsBeforeAsking(s, w)) NameTheSpeakerBefore(s, w);
  }
}

}  // namespace karavel::transfer

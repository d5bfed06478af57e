// A question inside a sentence: the clause that か closes is the object of a verb of knowing, asking
// or telling, and Chinese puts it after that verb (你知道几点开始吗, 请告诉我在哪里能买). The parse
// hangs it before the verb as an adverbial clause.
#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

AgendaItem* FindItem(JcSentence& s, int head, int dependent) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head == head && it->dependent == dependent) return it;
  }
  return nullptr;
}

// The subject of a question with its copula left out (トイレがどこか) is asked about inside it, with the
// copula the question word takes (厕所在哪里, 那个人是谁).
void TakeSubjectInside(JcSentence& s, int word, int clause, int verb_phrase) {
  if (!AsksWithoutPredicate(s, word) || IsPredicateWord(s, word) || word < 3 || !IsParticle(s, word - 1)) return;
  if (!SurfaceIs(s, word - 1, Sj<"が">()) && !SurfaceIs(s, word - 1, Sj<"は">())) return;
  int subject = PhraseHeadOf(s, word - 2);
  AgendaItem* item = FindItem(s, verb_phrase, subject);
  if (subject == clause || item == nullptr) return;
  item->head = clause;
  std::string_view copula = CopulaFor(s, word, 0);
  if (!copula.empty()) PrefixFirstTranslation(s, word, copula);
}

// The phrase that phrase p depends on in the agenda, or 0.
int AgendaHeadOf(const JcSentence& s, int p) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->dependent == p && it->head != p) return it->head;
  }
  return 0;
}

// Phrase p lies inside the question clause: the clause itself or one of its dependents.
bool LiesInside(const JcSentence& s, int p, int clause) {
  for (int steps = 0; p > 0 && steps < kWalkLimit; ++steps, p = AgendaHeadOf(s, p)) {
    if (p == clause) return true;
  }
  return false;
}

// A thing asked about with a predicate of its own (交番はどこにあるか, 電車は何時に着くか) is the subject
// of the question, not of the asking: 请告诉我派出所在哪里, 你知道火车几点到吗. The phrase with は or が right
// before the question's words moves inside it; a person named with は stays the one who knows or tells
// (a police box or a hotel, though kept with people, is a place).
void TakeTopicInside(JcSentence& s, int k, int clause, int verb_phrase) {
  int w = k - 1;
  for (int steps = 0; w > 1 && steps < kWalkLimit && LiesInside(s, PhraseHeadOf(s, w), clause); ++steps) --w;
  if (w <= 1 || w == k - 1 || !IsParticle(s, w)) return;
  bool ga = SurfaceIs(s, w, Sj<"が">());
  if (!ga && !SurfaceIs(s, w, Sj<"は">())) return;
  int subject = PhraseHeadOf(s, w - 1);
  bool person = IsPersonOrOrganization(s, w - 1) && !SemanticBeginsOrHas(Text(Word(s, w - 1).semantic), "126");
  if (!ga && person) return;
  AgendaItem* item = FindItem(s, verb_phrase, subject);
  if (subject == clause || item == nullptr) return;
  item->head = clause;
}

// A clause closed by a comma before the question (電車が遅れているので、何時に着くか教えて) tells why one
// asks, not part of what is asked: it hangs on the asking verb (火车晚点了，请告诉我几点到).
void HangCommaClauseOnTheAsking(JcSentence& s, int k, int clause, int verb_phrase) {
  for (int w = 2; w < k && w < kMaxNodes; ++w) {
    if (!SurfaceIs(s, w, Sj<"、">())) continue;
    AgendaItem* item = FindItem(s, clause, PhraseHeadOf(s, w));
    if (item != nullptr && item->dependent != clause) item->head = verb_phrase;
  }
}

// The question is said last, after whom it is asked of (问店员几点关门): its item moves after the
// verb's other objects.
void SayTheQuestionLast(JcSentence& s, int head, int clause) {
  int last = 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head == head && it->dependent != clause && it->dependent != head && Text(it->label).starts_with("OBJ")) {
      last = it->dependent;
    }
  }
  if (last != 0) MoveAgendaItemAfter(s, head, clause, last);
}

// A comma that closed the question where it stood (あるかどうか、聞いて) goes with it behind the verb.
void DropTheCommaAfter(JcSentence& s, int k) {
  for (int c = k + 1; c <= k + 2 && c <= s.last_word && c < kMaxNodes; ++c) {
    if (!SurfaceIs(s, c, Sj<"、">())) continue;
    int phrase = PhraseHeadOf(s, c);
    if (phrase > 0 && Text(Node(s, phrase).text_d) == zh::kComma) SetSideText(s, phrase, SideText::kD, "");
    return;
  }
}

bool IsLikingAdnominal(const JcSentence& s, int w) {
  return IsAdnominalForm(s, w) && BaseFormIsOneOf(s, w, {&Sj<"好きだ">(), &Sj<"大好きだ">(), &Sj<"嫌いだ">()});
}

// 彼女が好きな花を知らなかった: the kind of thing one likes, known, asked or told, is a question inside
// (不知道她喜欢什么花), not the thing itself (她喜欢的花): 什么 after the liking, and no 的.
void AskWhatKindIsLiked(JcSentence& s) {
  for (int w = 1; w + 3 <= s.last_word && w < kMaxNodes - 3; ++w) {
    int noun = w + 1;
    if (!IsActive(s, w) || !IsLikingAdnominal(s, w) || !IsActive(s, noun) || !IsNounLike(s, noun)) continue;
    bool object = IsParticle(s, noun + 1) && (SurfaceIs(s, noun + 1, Sj<"を">()) || SurfaceIs(s, noun + 1, Sj<"が">()));
    if (!object || !TakesEmbeddedQuestion(s, noun + 2)) continue;
    std::string text(FirstTranslation(s, w));
    if (text.empty() || !SetMainText(s, w, text + std::string(zh::kWhatKind))) continue;
    SetClassLetter(s, PhraseHeadOf(s, w), 'z');
  }
}

}  // namespace

void MakeEmbeddedQuestionsObjects(JcSentence& s) {
  AskWhatKindIsLiked(s);
  for (int k = 2; k <= s.last_word && k < kMaxNodes; ++k) {
    int verb = EmbeddedQuestionVerb(s, k);
    if (verb == 0) continue;
    int clause = PhraseHeadOf(s, k);
    AgendaItem* item = FindItem(s, HeadPhraseOf(s, clause), clause);
    if (item == nullptr) continue;
    TakeSubjectInside(s, k - 1, clause, HeadPhraseOf(s, clause));
    HangCommaClauseOnTheAsking(s, k, clause, HeadPhraseOf(s, clause));
    TakeTopicInside(s, k, clause, HeadPhraseOf(s, clause));
    SetText(item->label, "OBJ1");
    SetText(EditNode(s, clause).relation_label, "OBJ1");
    if (IsActive(s, k)) SwitchOff(s, k);
    SayTheQuestionLast(s, HeadPhraseOf(s, clause), clause);
    DropTheCommaAfter(s, k);
    // 聞く hears a sound but asks a question; 分かる understands a matter but knows an answer.
    if (BaseFormIsOneOf(s, verb, {&Sj<"聞く">(), &Sj<"訊く">()})) SetMainText(s, verb, zh::kAsk);
    if (BaseFormIsOneOf(s, verb, {&Sj<"分かる">(), &Sj<"わかる">()})) SetMainText(s, verb, zh::kKnow);
  }
}

}  // namespace karavel::transfer

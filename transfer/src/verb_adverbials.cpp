// Adverbials of a verb that Chinese words differently from Japanese: a potential verb whose Chinese
// begins with the modal 能 or 会 (払える 能付, 話せる 会说) keeps it before what tells how or where the
// action is done (能用卡付, 不能在这里抽烟, 会用英语说), a bare te-form verb of moving before 去 or 来 takes 着 (走着去), and a
// verb of what something takes (かかる 需要) says how far before it and how much after it
// (到车站需要多久).
#include <string>
#include <string_view>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

// Calls visit for each relation of the agenda whose head is `head` (not the head's own entry),
// in order, until it returns true; bounded like every agenda walk.
template <typename Visit>
void ForEachRelationOf(JcSentence& s, int head, Visit visit) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == head && it->dependent != head && visit(*it)) return;
  }
}

// あまり and its kind say how far the denial goes (不太能去), なかなか and どうしても how hard it holds
// (怎么也不能见家人): they stay before the modal.
bool IsDegreeOfTheDenial(const JcSentence& s, int node) {
  int w = ChainStart(s, node);
  return w == ChainEnd(s, node) && IsAdverb(s, w) &&
         BaseFormIsOneOf(s, w, {&Sj<"あまり">(), &Sj<"余り">(), &Sj<"たいして">(), &Sj<"大して">(), &Sj<"さほど">(),
                                &Sj<"なかなか">(), &Sj<"中々">(), &Sj<"どうしても">()});
}

// もう and まだ say how far things have come (已经不能走了, 还能走): they stay before the modal.
bool IsHowFarThingsHaveCome(const JcSentence& s, int node) {
  int w = ChainStart(s, node);
  return w == ChainEnd(s, node) && IsAdverb(s, w) && BaseFormIsOneOf(s, w, {&Sj<"もう">(), &Sj<"まだ">()});
}

// A te-form clause set off by a comma is a step or a cause before the act (お腹すいて、もう動けない:
// 饿，已经不能动了), not how it is done.
bool IsStepSetOffByAComma(const JcSentence& s, int node) {
  if (Text(Node(s, node).text_d) != zh::kComma) return false;
  int last = HeadWordOf(s, node);
  for (int steps = 0; last > 1 && IsSymbolWord(s, last) && steps < kWalkLimit; ++steps) --last;
  return IsVerbTeForm(s, last);
}

// An adverbial, or a quality in its adverbial form that says how the act is done (安く泊まれる:
// 能便宜地住).
bool IsMannerLabel(const JcSentence& s, const AgendaItem& it) {
  std::string_view label = Text(it.label);
  if (label == "ADV") return true;
  int end = ChainEnd(s, it.dependent);
  return label == "ADVV" && (IsAdjectiveRenyou(s, end) || IsNaAdjectiveRenyou(s, end));
}

// The first adverbial of the head in Japanese order that is not a time (明天 stays before 能), a
// reason or condition (因为忙没能去; a bare te-form verb is a manner: 能走着去), the degree of a
// denial (不太能去), how far things have come or a step set off by a comma.
int FirstMannerAdverbial(JcSentence& s, int head) {
  int found = 0;
  ForEachRelationOf(s, head, [&](const AgendaItem& it) {
    if (!IsMannerLabel(s, it) || IsTimeNoun(s, HeadLeafOf(s, it.dependent)) || IsReasonOrConditionClause(s, it.dependent) ||
        IsDegreeOfTheDenial(s, it.dependent) || IsHowFarThingsHaveCome(s, it.dependent) ||
        IsStepSetOffByAComma(s, it.dependent)) {
      return false;
    }
    found = it.dependent;
    return true;
  });
  return found;
}

// The negation written for the head (slot 8 of its phrase or of the verb) moves with the modal.
bool TakeNegation(JcSentence& s, int head, int verb) {
  for (int n : {head, verb}) {
    if (SlotText(Node(s, n), 8) == zh::kNegation) {
      SetSlot(s, n, 8, "", 0);
      return true;
    }
  }
  return false;
}

// 也 or 都 written for the head in slot 16, taken from there; "" for none.
std::string TakeAlsoOrAll(JcSentence& s, int head) {
  std::string taken(SlotText(Node(s, head), 16));
  if (taken != zh::kMo && taken != zh::kQuestionMo) return {};
  SetSlot(s, head, 16, "", 0);
  return taken;
}

// The modal a potential verb's Chinese begins with: 能 (能付), or 会 of a skill (会说, 会写), the same 会
// that says what will come; "" for none.
std::string_view ModalOf(std::string_view chinese) {
  for (std::string_view modal : {zh::kFlagPotential, zh::kLikelyToCome}) {
    if (chinese.starts_with(modal)) return modal;
  }
  return {};
}

void MoveModal(JcSentence& s, int head, int verb) {
  std::string_view chinese = SaidChinese(s, verb);
  std::string_view own_modal = ModalOf(chinese);
  if (own_modal.empty()) return;
  int adverbial = FirstMannerAdverbial(s, head);
  if (adverbial == 0 || !SlotText(Node(s, adverbial), 3).empty()) return;
  std::string action(chinese.substr(own_modal.size()));
  // A skill, or できる that is the modal alone, goes before the means it is done by (会用英语说,
  // 能用日语对话), never before a place (这里不会游泳, 在哪里能退款).
  bool by_means = SlotText(Node(s, adverbial), 6) == zh::kCaseC15;
  if ((own_modal != zh::kFlagPotential || action.empty()) && !by_means) return;
  // 也 or 都 of the head stays before the modal (我也能坐公共汽车去, 都能坐公共汽车去).
  std::string modal(TakeAlsoOrAll(s, head));
  if (TakeNegation(s, head, verb)) modal += zh::kNegation;
  modal += own_modal;
  if (!SetSlot(s, adverbial, 3, modal, verb)) return;
  // できる is the modal alone (中国語で説明できる: 能用汉语说明): nothing of it stays after the move.
  if (action.empty()) {
    SwitchOff(s, verb);
  } else {
    SetMainText(s, verb, action);
  }
}

bool IsGoOrCome(const JcSentence& s, int verb) {
  std::string_view chinese = SaidChinese(s, verb);
  return chinese == zh::kGoVerb || chinese == zh::kComeVerb;
}

// 歩いて行く: a verb of moving in its te-form, alone (no phrase of its own), is the manner of
// going: 走着去. Hurrying (急いで行く) is said before the going as it is: 快点去.
bool IsHurrying(const JcSentence& s, int w) { return SemanticBeginsOrHas(Text(Word(s, w).semantic), "21543"); }

void MarkMannerOfGoing(JcSentence& s, int head, int verb) {
  if (!IsGoOrCome(s, verb)) return;
  ForEachRelationOf(s, head, [&](const AgendaItem& it) {
    if (Text(it.label) != "ADV") return false;
    int manner = it.dependent;
    int w = ChainStart(s, manner);
    if (w == ChainEnd(s, manner) && IsVerbTeForm(s, w) && IsMovementVerb(s, w) && !IsHurrying(s, w) &&
        IsNotAgendaHead(s, manner) && Text(Node(s, w).text_a).empty()) {
      SetSideText(s, w, SideText::kA, zh::kZhe);
    }
    return false;
  });
}

// The phrase is one word, or one word and the comma after it (弁当を持って、).
bool IsOneWordPhrase(const JcSentence& s, int phrase) {
  int w = ChainStart(s, phrase);
  int end = ChainEnd(s, phrase);
  for (int k = w + 1; k <= end && k < kMaxNodes; ++k) {
    if (!IsSymbolWord(s, k)) return false;
  }
  return true;
}

// 出かける, 行く, 帰る: the verb takes one somewhere, and what one holds goes along (带着).
bool TakesOneSomewhere(const JcSentence& s, int verb) {
  return IsGoOrCome(s, verb) || BaseFormIsOneOf(s, verb, {&Sj<"行く">(), &Sj<"来る">(), &Sj<"出かける">(), &Sj<"出掛ける">(),
                                                         &Sj<"帰る">(), &Sj<"戻る">()});
}

bool IsHolding(const JcSentence& s, int w) { return BaseFormIsOneOf(s, w, {&Sj<"持つ">(), &Sj<"もつ">()}); }

// Sitting or standing, kept while one does another thing (座って待つ: 坐着等, 立って話す: 站着说).
bool IsPosture(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"座る">(), &Sj<"すわる">(), &Sj<"立つ">()});
}

// 荷物を持って歩く, 傘を持って、出かける: what one carries in the te-form before another verb is held
// while doing it, 拿着行李走; taken somewhere it goes along, 带着伞出门. So is a posture (坐着等), and the
// act done in it goes on with no 在 of its own (一直站着说). 持っていく and 持ってくる are auxiliaries, not
// such a manner.
void MarkWhatIsHeld(JcSentence& s, int head, int verb) {
  ForEachRelationOf(s, head, [&](const AgendaItem& it) {
    if (Text(it.label) != "ADV") return false;
    int w = ChainStart(s, it.dependent);
    if (IsOneWordPhrase(s, it.dependent) && IsVerbTeForm(s, w) && (IsHolding(s, w) || IsPosture(s, w)) &&
        !(verb == w + 1 && !IsActive(s, verb)) && Text(Node(s, w).text_a).empty()) {
      SetSideText(s, w, SideText::kA, zh::kZhe);
      if (IsHolding(s, w) && TakesOneSomewhere(s, verb)) SetMainText(s, w, zh::kTakenAlong);
      if (IsPosture(s, w) && Node(s, verb).mark2 == 'B') EditNode(s, verb).mark2 = 'A';
    }
    return false;
  });
}

// 早く, ゆっくり, 急いで: how the act is done, said before the verb. Chinese denies the manner with the
// act (不早点睡, 没早点来, 不快点去就来不及), so the negation goes before it. よく is a degree (不太明白),
// not a manner, and stays.
bool IsMannerOfTheAct(const JcSentence& s, int node) {
  int w = ChainStart(s, node);
  if (w != ChainEnd(s, node) || !IsNotAgendaHead(s, node)) return false;
  if (IsAdjectiveRenyou(s, w)) return !BaseFormIsOneOf(s, w, {&Sj<"よい">(), &Sj<"良い">(), &Sj<"いい">()});
  return (IsVerbTeForm(s, w) && IsHurrying(s, w)) || (IsAdverb(s, w) && BaseFormIsOneOf(s, w, {&Sj<"早く">(), &Sj<"はやく">(), &Sj<"ゆっくり">()}));
}

void DenyTheManner(JcSentence& s, int head, int verb) {
  int denied = 0;
  for (int n : {head, verb}) {
    std::string_view text = SlotText(Node(s, n), 8);
    if (text == zh::kNegation || text == zh::kNotHave) {
      denied = n;
      break;
    }
  }
  if (denied == 0) return;
  ForEachRelationOf(s, head, [&](const AgendaItem& it) {
    if (Text(it.label) != "ADV" || !IsMannerOfTheAct(s, it.dependent) || !SlotText(Node(s, it.dependent), 3).empty()) {
      return false;
    }
    std::string negation(SlotText(Node(s, denied), 8));
    if (SetSlot(s, it.dependent, 3, negation, verb)) SetSlot(s, denied, 8, "", 0);
    return true;
  });
}

// もう before an act denied says one no longer does it (もうタバコは吸いません: 不再抽烟了, not 已经不吸):
// 不再 for the 不, もう silent and 了 closing the predicate. What one can no longer do keeps 已经
// (もう食べられない: 已经吃不下了).
bool IsAloneMou(const JcSentence& s, const AgendaItem& it) {
  int w = ChainStart(s, it.dependent);
  return Text(it.label) == "ADV" && w == ChainEnd(s, it.dependent) && IsAdverb(s, w) && SurfaceIs(s, w, Sj<"もう">());
}

// The word もう said of `head` on its own, 0 when there is none.
int MouOf(JcSentence& s, int head) {
  int mou = 0;
  ForEachRelationOf(s, head, [&](const AgendaItem& it) {
    if (IsAloneMou(s, it)) mou = ChainStart(s, it.dependent);
    return mou != 0;
  });
  return mou;
}

void SayNoLongerDone(JcSentence& s, int head, int verb) {
  if (IsPotentialVerb(s, verb) || BaseFormIsOneOf(s, verb, {&Sj<"ある">(), &Sj<"いる">(), &Sj<"できる">()})) return;
  int denied = 0;
  for (int n : {head, verb}) {
    if (SlotText(Node(s, n), 8) == zh::kNegation) denied = n;
  }
  if (denied == 0) return;
  int mou = MouOf(s, head);
  if (mou == 0) return;
  SetSlotText(s, denied, 8, zh::kNoLonger);
  SwitchOff(s, mou);
  if (Text(Node(s, head).text_c).empty()) SetSideText(s, head, SideText::kC, zh::kAspectFirst);
}

// もう before any other denied predicate keeps 已经 and says that things have come to be so, 了 closing
// it: a thing no longer had (もう牛乳がありません: 已经没有牛奶了), a pain gone (もう痛くない: 已经不疼了).
void SayNoLongerSo(JcSentence& s, int head) {
  if (!IsNegatedPhrase(s, head) || !Text(Node(s, head).text_c).empty()) return;
  int mou = MouOf(s, head);
  if (mou != 0 && IsActive(s, mou)) SetSideText(s, head, SideText::kC, zh::kAspectFirst);
}

// A thing left at a place (鍵を部屋に置いたまま) has the place after the verb (放在房间里): no 着 can
// follow, so the act that goes on from it is done just so, 就 before it (钥匙放在房间里就出门了).
bool SaysWhereItIsLeft(JcSentence& s, int head) {
  bool place = false;
  ForEachRelationOf(s, head, [&](const AgendaItem& it) {
    place = Text(it.label) == "COMP" && SlotText(Node(s, it.dependent), 6) == zh::kCaseC1;
    return place;
  });
  return place;
}

void SayThenAtOnce(JcSentence& s, int head) {
  if (SlotText(Node(s, head), 17).empty()) SetSlotText(s, head, 17, zh::kThenAtOnce);
}

// 窓を開けたまま寝る: a state left as it was while the main verb is done (开着窗户睡觉). The past verb
// before まま keeps its result with 着, まま says nothing, and its clause is a manner of the main verb,
// not a noun described by a clause and made the subject.
void KeepTheStateWhileDoing(JcSentence& s, int mama) {
  int verb = mama - 1;
  if (verb < 1 || !IsActive(s, verb) || !IsVerbTaForm(s, verb)) return;
  if (!IsNounLike(s, mama) || Text(Word(s, mama).pos_subgroup) != "8") return;
  bool left_at_a_place = SaysWhereItIsLeft(s, PhraseHeadOf(s, verb));
  SetSideText(s, verb, SideText::kA, left_at_a_place ? "" : zh::kZhe);
  SwitchOff(s, mama);
  if (int clause = PhraseHeadOf(s, verb); clause != 0 && Node(s, clause).class_letter == 't') SetClassLetter(s, clause, 'z');
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->dependent == it->head) continue;
    std::string_view label = Text(it->label);
    bool clause_of_mama = label == "ADJ" && HeadLeafOf(s, it->head) == mama && HeadLeafOf(s, it->dependent) == verb;
    bool mama_as_subject = label == "SUB" && HeadLeafOf(s, it->dependent) == mama;
    if (clause_of_mama || mama_as_subject) SetText(it->label, "ADV");
    if (mama_as_subject) SetText(EditNode(s, it->dependent).relation_label, "ADV");
    if (left_at_a_place && mama_as_subject) SayThenAtOnce(s, it->head);
  }
}

// An amount asked closes its phrase, or does so before a ぐらい said as 大概 (いくらぐらい).
bool IsAmountQuestion(const JcSentence& s, int node) {
  int w = HeadLeafOf(s, node);
  int end = ChainEnd(s, node);
  bool rough = end == w + 1 && (SurfaceIs(s, end, Sj<"ぐらい">()) || SurfaceIs(s, end, Sj<"くらい">()));
  return (w == end || (rough && !IsActive(s, end))) && IsQuestionWord(Text(Word(s, w).base_form));
}

// 駅までどのくらいかかりますか: the まで phrase is the stretch taken (到车站, before the verb), the
// amount asked is what it takes (需要多久, after it), its 大概 before the verb (大概需要多少钱？).
void OrderWhatItTakes(JcSentence& s, int head, int verb) {
  const TranslationEntry* t = Node(s, verb).translations;
  if (t == nullptr || Text(t->chinese) != zh::kTakesVerb) return;
  ForEachRelationOf(s, head, [&](AgendaItem& it) {
    std::string_view label = Text(it.label);
    if (label == "HT" && SlotText(Node(s, it.dependent), 6) == zh::kMadeTime) {
      SetText(it.label, "ADV");
    } else if ((label == "ADV" || label == "SUB") && IsAmountQuestion(s, it.dependent)) {
      SetText(it.label, "OBJ1");
    }
    // Asked roughly, the amount after the verb leaves its 大概 before it (大概需要多少钱？).
    bool after_verb = Text(it.label) == "OBJ1" || Text(it.label) == "NUM";
    if (after_verb && SlotText(Node(s, it.dependent), 3) == zh::kRoughlyAsked &&
        SetSlotText(s, head, 3, zh::kRoughlyAsked)) {
      SetSlotText(s, it.dependent, 3, "");
    }
    return false;
  });
}

}  // namespace

void PutModalBeforeAdverbials(JcSentence& s) {
  for (int w = 1; w <= s.node_count && w < kMaxNodes; ++w) {
    if (!IsActive(s, w) || !IsPotentialVerb(s, w)) continue;
    int head = PhraseHeadOf(s, w);
    if (head != 0 && ChainStart(s, head) == w) MoveModal(s, head, w);
  }
}

void MarkMannerBeforeGoing(JcSentence& s) {
  for (int w = 1; w <= s.node_count && w < kMaxNodes; ++w) {
    if (Text(Word(s, w).pos_group) != "2") continue;
    int head = PhraseHeadOf(s, w);
    if (head == 0 || ChainStart(s, head) != w) continue;
    // A going folded into what one went to do (登りに行った: 去爬) still has what was held on the way.
    MarkWhatIsHeld(s, head, w);
    if (!IsActive(s, w)) continue;
    MarkMannerOfGoing(s, head, w);
    DenyTheManner(s, head, w);
    SayNoLongerDone(s, head, w);
  }
  for (int w = 2; w <= s.node_count && w < kMaxNodes; ++w) {
    if (IsActive(s, w) && SurfaceIs(s, w, Sj<"まま">())) KeepTheStateWhileDoing(s, w);
  }
  for (int n = 1; n <= s.node_count && n < kMaxNodes; ++n) {
    if (!IsLeaf(s, n)) SayNoLongerSo(s, n);
  }
}

void OrderWhatVerbsTake(JcSentence& s) {
  for (int w = 1; w <= s.node_count && w < kMaxNodes; ++w) {
    if (!IsActive(s, w) || Text(Word(s, w).pos_group) != "2") continue;
    int head = PhraseHeadOf(s, w);
    if (head != 0 && ChainStart(s, head) == w) OrderWhatItTakes(s, head, w);
  }
}

}  // namespace karavel::transfer

// The verbs of existence ある and いる. Chinese says where a thing is with 在 after the thing
// (银行在哪里, 书在桌子上) and that a thing is somewhere with 有 before it (桌子上有书, 有座位吗).
// Japanese shows which is meant by the order of the phrases: the thing before the place says where
// it is; the place first, or no place at all, says that it is there.
#include <string>
#include <string_view>

#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {
namespace {

// The thing that exists and the place where, as agenda items of one existence verb's phrase.
struct ExistenceRoles {
  AgendaItem* thing = nullptr;  // the が phrase, else the topic
  bool thing_is_topic = false;
  AgendaItem* place = nullptr;  // a に phrase placed after the verb (not a time)
  AgendaItem* scene = nullptr;  // a で phrase of place (この辺で, 駅の近くで)
};

// With the polite ござる (ございます) of things and the humble おる and honouring いらっしゃる of people.
bool IsExistenceVerb(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"ある">(), &Sj<"在る">(), &Sj<"有る">(), &Sj<"ござる">(), &Sj<"御座る">(),
                                &Sj<"いる">(), &Sj<"居る">(), &Sj<"おる">(), &Sj<"いらっしゃる">()});
}

// 入っている of a thing says what is in another (この料理には豚肉が入っている: 这个菜里有猪肉), as ある
// says it; a person who has gone in (お風呂に入っている) is no content.
bool SaysWhatIsInside(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"入る">(), &Sj<"はいる">()}) && IsVerbTeForm(s, w) && BaseFormIs(s, w + 1, Sj<"いる">());
}

bool IsAnimateExistenceVerb(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"いる">(), &Sj<"居る">(), &Sj<"おる">(), &Sj<"いらっしゃる">()});
}

// いらっしゃる is the honoured one's いる, 行く and 来る: a time says when they come (先生は明日
// いらっしゃいます: 明天来), a へ phrase where they go (去); the verb's text then, else none (they are
// somewhere: 在).
std::string_view HonouredGoingOrComing(const JcSentence& s, int head) {
  if (!BaseFormIs(s, ChainStart(s, head), Sj<"いらっしゃる">())) return {};
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head != head || it->dependent == head) continue;
    if (SurfaceIs(s, ChainEnd(s, it->dependent), Sj<"へ">())) return zh::kGoVerb;
    int leaf = HeadLeafOf(s, it->dependent);
    if (IsTimeNoun(s, leaf) || BaseFormIs(s, leaf, Sj<"いつ">())) return zh::kComeVerb;
  }
  return {};
}

// A personal pronoun or a person's name: 彼はいますか asks where he is (他在吗), not whether there is one.
bool IsNamedPerson(const JcSentence& s, int node) {
  int h = HeadLeafOf(s, node);
  if (h < 1 || h > s.node_count) return false;
  if (Text(Word(s, h).pos_group) == "6" && Text(Word(s, h).pos_subgroup).find('5') != std::string_view::npos) {
    return true;
  }
  const TranslationEntry* t = Node(s, h).translations;
  return t != nullptr && Text(t->class_code) == "R" && IsAgentClass(s, h);
}

ExistenceRoles FindRoles(JcSentence& s, int head) {
  ExistenceRoles roles;
  AgendaItem* topic = nullptr;
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != head) continue;
    std::string_view relation = Text(Word(s, it->dependent).relation);
    std::string_view label = Text(it->label);
    if ((relation == "D20" || relation == "D9") && (label == "OBJ1" || label == "SUB")) {
      if (roles.thing == nullptr) roles.thing = it;
    } else if (relation == "D1" && label == "SUB") {
      // Of two bare topics the one next to the verb is the thing (この辺、コンビニある？: 这附近有便利店吗);
      // the one before it is where.
      bool nearer = topic != nullptr && Text(Word(s, it->dependent).case_value) == "***" &&
                    FirstWordOf(s, it->dependent) > FirstWordOf(s, topic->dependent);
      // Where runs straight into 有 with no pause.
      if (nearer && Text(Node(s, topic->dependent).text_d) == zh::kComma) SetText(EditNode(s, topic->dependent).text_d, "");
      if (topic == nullptr || nearer) topic = it;
    } else if (relation == "D13" && label == "OBJ1") {
      if (roles.place == nullptr) roles.place = it;
    } else if (relation == "D12" && label == "ADV" && SlotText(Node(s, it->dependent), 6) == zh::kCaseC1) {
      if (roles.scene == nullptr) roles.scene = it;
    }
  }
  if (roles.thing == nullptr && topic != nullptr) {
    roles.thing = topic;
    roles.thing_is_topic = true;
  }
  return roles;
}

// A thing named with は or が, or bare, right before a denying ある, with no place or after the place
// (駐車場はありません: 没有停车场; この近くに銀行はありませんか: 这附近没有银行吗), is not had; the other
// negated forms (私のではありません, the thing before its place) keep what the case rules gave them.
bool IsDeniedThing(const JcSentence& s, int verb, const ExistenceRoles& roles) {
  if (roles.thing == nullptr || IsAnimateExistenceVerb(s, verb)) return false;
  if (roles.place != nullptr && FirstWordOf(s, roles.place->dependent) > FirstWordOf(s, roles.thing->dependent)) {
    return false;
  }
  // The particle right before the verb, or before もう or まだ there (牛乳がもうありません): 高くありません
  // and 本当ではありません deny a quality or a copula; あまり leaves the thing not much had (不太多).
  int end = ChainEnd(s, roles.thing->dependent);
  // A bare noun right before it has lost its が (問題ありません: 没有问题).
  if (end + 1 == verb && IsNounLike(s, end) && Text(Word(s, roles.thing->dependent).case_value) == "***") return true;
  for (int k = end + 1; k < verb; ++k) {
    if (!IsAdverb(s, k) || !BaseFormIsOneOf(s, k, {&Sj<"もう">(), &Sj<"まだ">()})) return false;
  }
  return end < verb && (SurfaceIs(s, end, Sj<"は">()) || SurfaceIs(s, end, Sj<"が">()));
}

// A thing another thing is in (かばん, 料理, 部屋) is said with 里 after it (包里有钱包); a place, a building
// or a vehicle is where it is by itself (车站有厕所), a position word says its own side (桌子上), and
// one who is somewhere is at home or in the office (在家, 在会议室).
void SayInsideTheThing(JcSentence& s, int verb, const AgendaItem& place) {
  if (IsAnimateExistenceVerb(s, verb)) return;
  std::string_view code = Text(Word(s, HeadLeafOf(s, place.dependent)).semantic);
  if (code.starts_with("140") || code.starts_with("143") || code.starts_with("144") || code.starts_with("145")) {
    SetSideText(s, place.dependent, SideText::kA, zh::kCaseC9);
  }
}

void Relabel(JcSentence& s, AgendaItem& item, std::string_view label) {
  SetText(item.label, label);
  SetText(EditNode(s, item.dependent).relation_label, label);
}

// 地元の人に人気がある: the people a thing is popular with are the ones who like it, said as the
// subject of 喜欢 (当地人很喜欢, 年轻人喜欢的店); 受欢迎 cannot take them as its subject.
bool SayWhoLikesIt(JcSentence& s, const ExistenceRoles& roles) {
  if (roles.thing == nullptr || roles.place == nullptr) return false;
  int popularity = HeadLeafOf(s, roles.thing->dependent);
  if (!BaseFormIs(s, popularity, Sj<"人気">()) || !IsAgentClass(s, HeadLeafOf(s, roles.place->dependent))) return false;
  Relabel(s, *roles.place, "SUB");
  SetMainText(s, popularity, zh::kLikedBy);
  return true;
}

// A thing that is somewhere in a place named with で (この辺でおすすめの店はありますか) is there as after
// に: the place opens the sentence without 在 (这附近有推荐的店吗), as 有 takes no 在 before it.
void SayTheSceneAsThePlace(JcSentence& s, int scene) {
  Slot(EditNode(s, scene), 6).Clear();
  if (std::int32_t* link = SlotLink(EditNode(s, scene), 6)) *link = 0;
}

// The に phrase of what a thing is in (この料理には): 入る read it as where one goes (往); as the place of
// what is there it has no preposition of its own.
void TakeTheContainerAsThePlace(JcSentence& s, int head) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != head || Text(Word(s, it->dependent).relation) != "D13") continue;
    if (IsTimeNoun(s, HeadLeafOf(s, it->dependent))) continue;
    Relabel(s, *it, "OBJ1");
    SayTheSceneAsThePlace(s, it->dependent);
  }
}

// A clause before the verb looks for a thing (薬局を探しているのですが): asked with no thing of its own, the
// existence verb asks whether there is one at the place (附近有吗), not where a known thing is.
bool FollowsASearch(const JcSentence& s, int verb) {
  for (int k = 1; k < verb; ++k) {
    if (BaseFormIsOneOf(s, k, {&Sj<"探す">(), &Sj<"さがす">(), &Sj<"捜す">()})) return true;
  }
  return false;
}

// A phrase said of the noun word `noun` (安い食堂, 駅に近いホテル), other than a demonstrative.
bool IsDescribed(const JcSentence& s, int noun) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (HeadLeafOf(s, it->head) != noun || it->dependent == it->head || Text(it->label) != "ADJ") continue;
    int w = ChainStart(s, it->dependent);
    if (Text(Word(s, w).pos_group) != "7") return true;
  }
  return false;
}

// A quantity in the thing's phrase or between it and the verb (三つの部屋, たくさんある) counts the
// things itself.
bool IsCounted(const JcSentence& s, int thing, int verb) {
  for (int k = FirstWordOf(s, thing); k > 0 && k < verb; ++k) {
    bool after_thing = k > ChainEnd(s, thing);
    if (IsNumeral(s, k) || (after_thing && IsAdverb(s, k))) return true;
  }
  return false;
}

// A place named with に before the thing (駅の近くに、安い食堂がある), with or without a comma.
bool NamesThePlaceFirst(const JcSentence& s, int head, int thing) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == head && Text(Word(s, it->dependent).relation) == "D13" &&
        FirstWordOf(s, it->dependent) < FirstWordOf(s, thing)) {
      return true;
    }
  }
  return false;
}

bool AsksFrom(const JcSentence& s, int w) {
  for (int k = w; k <= s.node_count && IsLeaf(s, k); ++k) {
    if (SurfaceIs(s, k, Sj<"か">()) || SurfaceIs(s, k, Sj<"？">()) || SurfaceIs(s, k, "?")) return true;
  }
  return false;
}

// A shop, an inn, a bank or a hospital.
bool IsShopOrInstitution(const JcSentence& s, int noun) { return Text(Word(s, noun).semantic).starts_with("126"); }

// 一 and the measure word of the thing's noun before it (一家便宜的食堂). A shop, an inn or a bank with
// no measure word of its own is counted as one business (一家).
void CountOneOfTheThing(JcSentence& s, int thing) {
  int noun = HeadLeafOf(s, thing);
  std::string_view measure = MeasureWordOf(s, noun);
  if (measure.empty() && IsShopOrInstitution(s, noun)) measure = zh::kBusinessMeasure;
  if (measure.empty()) return;
  std::string one(zh::kOneOf);
  one += measure;
  SetSlotText(s, thing, 4, one);
}

// 駅の近くに安い食堂があります: a thing described, told as being at a place, is one newly brought in:
// 一 and its measure word before it (车站附近有一家便宜的食堂). A question or a denial asks about any.
void IntroduceOneOfTheThing(JcSentence& s, int head, const ExistenceRoles& roles) {
  int verb = ChainStart(s, head);
  if (roles.thing == nullptr || roles.thing_is_topic || AsksFrom(s, verb)) return;
  int thing = roles.thing->dependent;
  if (IsCounted(s, thing, verb) || (roles.scene == nullptr && !NamesThePlaceFirst(s, head, thing))) return;
  if (IsDescribed(s, HeadLeafOf(s, thing))) CountOneOfTheThing(s, thing);
}

// 駅のすぐ近くにある: the thing is right there, 就 before 在 (就在车站附近) or 有 (すぐ近くにコンビニが
// ある: 附近就有便利店); すぐ goes.
void SayRightThere(JcSentence& s, int verb, const AgendaItem& place) {
  int position = HeadLeafOf(s, place.dependent);
  if (!IsRightBeside(s, position)) return;
  bool in_main = !Text(Node(s, verb).main_text).empty();
  std::string there(zh::kRightThere.substr(0, zh::kRightThere.size() - zh::kExistsAt.size()));
  if (in_main ? !SetMainText(s, verb, there + std::string(Text(Node(s, verb).main_text)))
              : !SetSlotText(s, verb, 12, there)) {
    return;
  }
  SwitchOff(s, position - 1);
}

// 子供は二人いて、…: the topic counted right before the て-form of ある or いる has gone on to the
// clause after it, but is what the verb says is there (有两个孩子，…): it comes back to the verb.
bool TakeBackTheCountedTopic(JcSentence& s, int head, int verb) {
  if (!IsVerbTeForm(s, verb)) return false;
  int counted = 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (Text(it->label) == "ADJ" && ChainEnd(s, it->dependent) == verb - 1) counted = it->head;
  }
  steps = 0;
  for (AgendaItem* it = s.agenda; counted != 0 && it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->dependent == counted && it->head != head && Text(it->label) == "SUB" &&
        Text(Word(s, counted).relation) == "D1") {
      it->head = head;
      return true;
    }
  }
  return false;
}

// Relatives there are, with no place and no one named whose they are, are the speaker's
// (姉が一人います: 我有一个姐姐), and the listener's when asked of (お子さんは何人いますか: 你有几个孩子).
// The listener's relative said as such before (你孩子) is had by the listener (你有几个孩子).
void NameWhoseRelativesTheyAre(JcSentence& s, int head, int verb, const ExistenceRoles& roles) {
  int noun = HeadLeafOf(s, roles.thing->dependent);
  if (noun > 1 && Text(Word(s, noun).pos_group) == "14") --noun;  // 子 of お子さん
  if (roles.place != nullptr || roles.scene != nullptr || !IsRelative(s, noun)) return;
  if (AgendaDependentByLabel(s, head, "SUB") != 0 || !SlotText(Node(s, head), 2).empty()) return;
  TranslationEntry* first = Node(s, noun).translations;
  bool yours = first != nullptr && Text(first->chinese).starts_with(zh::kYourRelative);
  if (yours) SetText(first->chinese, std::string(Text(first->chinese).substr(zh::kYourRelative.size())));
  SetSlotText(s, head, 2, yours || AsksFrom(s, verb) ? zh::kHearerAsked : zh::kSpeakerAsSubject);
}

// 兄が二人と姉が一人いる: the nouns counted in a list, joined by the と of a count, are all had (有两个
// 哥哥和一个姐姐), each after the verb.
void HaveTheOthersInTheList(JcSentence& s, int head, const AgendaItem& thing) {
  int after = FirstWordOf(s, thing.dependent);
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != head || Text(it->label) != "SUB" || Text(Word(s, it->dependent).relation) != "D20") continue;
    int first = FirstWordOf(s, it->dependent);
    if (first <= after) continue;
    bool listed = false;
    for (int k = after; k < first; ++k) listed = listed || IsCountInAList(s, k);
    if (listed) Relabel(s, *it, "OBJ1");
  }
}

// The phrase of `head` describes a noun (駅の近くにある本屋).
bool DescribesANoun(const JcSentence& s, int head) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->dependent == head && it->head != head && Text(it->label) == "ADJ") return true;
  }
  return false;
}

// 駅の近くにある本屋: the thing described is where the place says, told by the place alone before 的
// (车站附近的书店); a 在 there would stand twice after the 在 of the noun's own place (在车站附近的书店买).
bool SaysThePlaceAlone(const JcSentence& s, int head, const ExistenceRoles& roles) {
  int verb = ChainStart(s, head);
  return roles.thing == nullptr && !IsAnimateExistenceVerb(s, verb) && DescribesANoun(s, head) &&
         !IsRightBeside(s, HeadLeafOf(s, roles.place->dependent));
}

// いる said of a thing with no life is 要る, needing it (勇気がいる: 需要勇气; お金がいります: 需要钱): the
// plain form reads either way, 要る's own forms (いります) only so; denied, it is not had (不需要).
// People, animals and cars waiting somewhere are there (猫がいる: 有猫; タクシーがいます: 有出租车).
bool IsLifeless(const JcSentence& s, int noun) {
  std::string_view field = Text(Word(s, noun).semantic);
  if (field.size() < 3 || IsAgentClass(s, noun)) return false;
  return !field.starts_with("156") && !field.starts_with("1465");
}

bool IsNeeding(const JcSentence& s, int verb, const ExistenceRoles& roles) {
  if (!BaseFormIs(s, verb, Sj<"いる">())) return false;
  if (Text(Word(s, verb).conj_type) == "10") return true;
  // A topic may be the time or the place one is in (週末は家にいます: 周末在家).
  return roles.thing != nullptr && !roles.thing_is_topic && IsLifeless(s, HeadLeafOf(s, roles.thing->dependent));
}

void OrderExistence(JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  bool contents = SaysWhatIsInside(s, verb);
  if (!IsExistenceVerb(s, verb) && !contents) return;
  if (ExistenceRoles needed = FindRoles(s, head); !IsNegatedPhrase(s, head) && IsNeeding(s, verb, needed)) {
    SetMainText(s, verb, zh::kNeed);
    if (needed.thing != nullptr) Relabel(s, *needed.thing, "OBJ1");
    return;
  }
  if (contents) {
    ExistenceRoles held = FindRoles(s, head);
    if (held.thing == nullptr || IsAgentClass(s, HeadLeafOf(s, held.thing->dependent))) return;
    TakeTheContainerAsThePlace(s, head);
    SetSideText(s, verb, SideText::kA, "");
  }
  if (SayWhoLikesIt(s, FindRoles(s, head))) return;
  if (std::string_view moving = HonouredGoingOrComing(s, head); !moving.empty()) {
    SetMainText(s, verb, moving);
    return;
  }
  ExistenceRoles roles = FindRoles(s, head);
  if (roles.thing == nullptr && roles.place == nullptr && TakeBackTheCountedTopic(s, head, verb)) {
    roles = FindRoles(s, head);
  }
  if (IsNegatedPhrase(s, head) && !IsDeniedThing(s, verb, roles)) return;
  if (roles.thing == nullptr && roles.place != nullptr && FollowsASearch(s, verb)) {
    Relabel(s, *roles.place, "ADV");
    return;
  }
  bool located = roles.place != nullptr &&
                 (roles.thing == nullptr ||
                  FirstWordOf(s, roles.thing->dependent) < FirstWordOf(s, roles.place->dependent));
  if (located) {
    if (roles.thing != nullptr) Relabel(s, *roles.thing, "SUB");
    if (SaysThePlaceAlone(s, head, roles)) {
      SwitchOff(s, verb);
      return;
    }
    if (!IsAnimateExistenceVerb(s, verb)) SetMainText(s, verb, zh::kExistsAt);
    SayInsideTheThing(s, verb, *roles.place);
    SayRightThere(s, verb, *roles.place);
    return;
  }
  if (roles.thing == nullptr) return;
  // The one honoured by いらっしゃる, or spoken of with the humble おる, is someone known: 老师在吗.
  bool known = IsNamedPerson(s, roles.thing->dependent) || BaseFormIsOneOf(s, verb, {&Sj<"いらっしゃる">(), &Sj<"おる">()});
  if (roles.thing_is_topic && roles.place == nullptr && known) return;
  Relabel(s, *roles.thing, "OBJ1");
  HaveTheOthersInTheList(s, head, *roles.thing);
  if (roles.place != nullptr) Relabel(s, *roles.place, "ADV");
  if (roles.place != nullptr) SayInsideTheThing(s, verb, *roles.place);
  if (roles.scene != nullptr) SayTheSceneAsThePlace(s, roles.scene->dependent);
  if (!IsNegatedPhrase(s, head)) IntroduceOneOfTheThing(s, head, roles);
  if (roles.place != nullptr) SayRightThere(s, verb, *roles.place);
  if (IsAnimateExistenceVerb(s, verb) || BaseFormIs(s, verb, Sj<"在る">()) || contents) {
    SetMainText(s, verb, zh::kExistsHave);
  }
  NameWhoseRelativesTheyAre(s, head, verb, roles);
}

// 部屋に泥棒が入った: a newcomer (が, not the topic) coming into a place named first appears there, said
// as 有 says a thing: the place first, inside a room, a home, a shop or a bag (房间里进了小偷), and the
// newcomer after the verb. The one who enters a known place keeps the order (他进了房间).
bool IsInsidePlace(const JcSentence& s, int noun) {
  std::string_view code = Text(Word(s, noun).semantic);
  return code.starts_with("126") || code.starts_with("144") || code.starts_with("145");
}

void OrderComingIn(JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  if (!BaseFormIsOneOf(s, verb, {&Sj<"入る">(), &Sj<"はいる">()}) || IsNegatedPhrase(s, head)) return;
  ExistenceRoles roles = FindRoles(s, head);
  if (roles.thing == nullptr || roles.thing_is_topic || roles.place == nullptr) return;
  if (FirstWordOf(s, roles.place->dependent) > FirstWordOf(s, roles.thing->dependent)) return;
  Relabel(s, *roles.thing, "OBJ1");
  Relabel(s, *roles.place, "ADV");
  int place = HeadLeafOf(s, roles.place->dependent);
  if (IsInsidePlace(s, place)) SetSideText(s, roles.place->dependent, SideText::kA, zh::kCaseC9);
}

// 近くに新しい店ができた: a shop, an inn or a bank (semantic 126) that できる says of (が, not the topic)
// has opened, said as 有 says a thing: the place first, the verb 开 and the shop after it, a newcomer
// counted as one (附近开了一家新面包店). What a shop can do (この店は両替ができる) keeps 能.
void OrderOpening(JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  if (!BaseFormIsOneOf(s, verb, {&Sj<"できる">(), &Sj<"出来る">()}) || IsNegatedPhrase(s, head)) return;
  ExistenceRoles roles = FindRoles(s, head);
  if (roles.thing == nullptr || roles.thing_is_topic) return;
  if (!IsShopOrInstitution(s, HeadLeafOf(s, roles.thing->dependent))) return;
  // できる has no aspect of its own: the opening, told as past, takes its 了 here (开了).
  std::string opened(zh::kShopOpened);
  for (int w = verb; w > 0 && w <= HeadWordOf(s, head); ++w) {
    if (IsPastForm(s, w)) {
      opened += zh::kAspectFirst;
      break;
    }
  }
  SetMainText(s, verb, opened);
  Relabel(s, *roles.thing, "OBJ1");
  int shop = roles.thing->dependent;
  if (!AsksFrom(s, verb) && !IsCounted(s, shop, verb)) CountOneOfTheThing(s, shop);
}

// 高速道路で事故があり: an event had at a place named with で, said as one verb (出事故), is there as
// a thing had is (车站发生了火灾): the place opens the sentence without 在 (高速公路出事故).
void SayTheSceneOfAnEvent(JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  if (verb < 1 || !EndsWithCode(Text(Word(s, verb).base_form), Sj<"がある">()) || IsNegatedPhrase(s, head)) return;
  ExistenceRoles roles = FindRoles(s, head);
  if (roles.scene != nullptr) SayTheSceneAsThePlace(s, roles.scene->dependent);
}

// The で phrase of what fills a place, whichever preposition the case rules gave it (在, 由于).
AgendaItem* FindFiller(JcSentence& s, int head) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != head || it->dependent == head || Text(Word(s, it->dependent).relation) != "D12") continue;
    if (SurfaceIs(s, ChainEnd(s, it->dependent), Sj<"で">())) return it;
  }
  return nullptr;
}

// Things are in what they fill (盒子里都是玩具), people inside a room, a shop or a car (店里挤满了人);
// both are on a road (路上), and a side word says its own side (桌子上).
void SayWhereTheFillerIs(JcSentence& s, int full_place, bool people) {
  if (!Text(Node(s, full_place).text_a).empty()) return;
  int place = HeadLeafOf(s, full_place);
  std::string_view code = Text(Word(s, place).semantic);
  if (code.starts_with("1174")) return;
  if (code.starts_with("1471")) {
    SetSideText(s, full_place, SideText::kA, zh::kCaseC8);
  } else if (!people || IsInsidePlace(s, place) || code.starts_with("146")) {
    SetSideText(s, full_place, SideText::kA, zh::kCaseC9);
  }
}

// A place full of people is packed with them (机场挤满了回国的人), one full of things has them all over
// (冰箱里都是饮料): what fills it follows the verb. 混む with a で of anything but people (雪で混む)
// keeps it as the reason.
void OrderFullOf(JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  if (!SaysFullOf(s, verb) || IsNegatedPhrase(s, head)) return;
  AgendaItem* filler = FindFiller(s, head);
  if (filler == nullptr) return;
  bool people = IsAgentClass(s, HeadLeafOf(s, filler->dependent));
  if (!people && Text(Word(s, verb).pos_group) == "2") return;
  Relabel(s, *filler, "OBJ1");
  SayTheSceneAsThePlace(s, filler->dependent);
  SetMainText(s, verb, people ? zh::kPackedWith : zh::kAllOfIt);
  ExistenceRoles roles = FindRoles(s, head);
  if (roles.thing != nullptr) SayWhereTheFillerIs(s, roles.thing->dependent, people);
}

}  // namespace

void OrderExistenceVerbs(JcSentence& s) {
  int heads[kMaxNodes];
  int count = 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    bool seen = false;
    for (int i = 0; i < count && !seen; ++i) seen = heads[i] == it->head;
    if (!seen && count < kMaxNodes) heads[count++] = it->head;
    // The て-form of ある or いる whose only dependent, a count, went to the topic it counts.
    int linked = it->dependent;
    if (!IsVerbTeForm(s, ChainStart(s, linked)) || !IsExistenceVerb(s, ChainStart(s, linked))) continue;
    seen = false;
    for (int i = 0; i < count && !seen; ++i) seen = heads[i] == linked;
    if (!seen && count < kMaxNodes) heads[count++] = linked;
  }
  for (int i = 0; i < count; ++i) {
    OrderExistence(s, heads[i]);
    OrderComingIn(s, heads[i]);
    OrderOpening(s, heads[i]);
    SayTheSceneOfAnEvent(s, heads[i]);
    OrderFullOf(s, heads[i]);
  }
}

}  // namespace karavel::transfer

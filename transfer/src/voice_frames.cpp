// The two steps that open the case-role phase: the agent of a causative or passive predicate gets
// its Chinese marker and is taken off the scan (voice), and a verb whose translation has a gap for
// an argument is split around that argument (verb frames).
#include <string>
#include <string_view>

#include "karavel/transfer/generation.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

template <typename Visit>
void ForEachRelation(JcSentence& s, Visit visit) {
  int steps = 0;
  for (AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    visit(*it);
  }
}

char FrameCode(const JcSentence& s, int n) { return Word(s, n).frame_code; }

// Backwards by index from `from`: the first word whose surface is one of the texts, or 0.
int FindPrevSurfaceOf(const JcSentence& s, int from, std::initializer_list<std::string_view> texts) {
  for (int i = std::min(from, kMaxNodes - 1); i > 0; --i) {
    for (std::string_view t : texts) {
      if (SurfaceIs(s, i, t)) return i;
    }
  }
  return 0;
}

int FindPrevBaseFormOf(const JcSentence& s, int from, std::string_view a, std::string_view b) {
  for (int i = std::min(from, kMaxNodes - 1); i > 0; --i) {
    if (BaseFormIs(s, i, a) || BaseFormIs(s, i, b)) return i;
  }
  return 0;
}

bool SemanticHas117(const JcSentence& s, int n) {
  std::string_view field = Text(Word(s, n).semantic);
  return field.substr(0, 3) == "117" || field.find("/117") != std::string_view::npos;
}

// The word before a に that makes it no agent marker: an adverb, a time noun, class 117, and
// 以上 / 以下 before any particle; also a に whose phrase reads as NI2, and that of the one who told
// a thing so (駅員に、この電車は止まらないと言われた: 站务员告诉我…, not 被站务员).
bool IsNoAgentParticle(const JcSentence& s, int e) {
  bool ni = SurfaceIs(s, e, Sj<"に">());
  int before = e - 1;
  if (ni && TellingOfNi(s, e) != 0) return true;
  if (ni && (Text(Word(s, before).pos_group) == "8" || IsTimeNoun(s, before) || SemanticHas117(s, before))) {
    return true;
  }
  if (SurfaceIs(s, before, Sj<"以上">()) || SurfaceIs(s, before, Sj<"以下">())) return true;
  if (!ni) return false;
  char name[sizeof(WordRecord::case_value)] = {};
  CopyCaseName(s, Word(s, e).parent, name, sizeof name);
  return Text(name) == "NI2";
}

bool TemplateRefersInside(const JcSentence& s, int head, int dependent) {
  std::string_view tmpl = Text(Node(s, head).template_text);
  std::size_t at = tmpl.find("{" + std::to_string(dependent) + "}");
  return at != std::string_view::npos && at != 0;
}

// The agent's particle: に or を for a causative, に for D13, から for D22, else the last word.
int FindAgentParticle(const JcSentence& s, int dependent, char frame, std::string_view label) {
  int end = ChainEnd(s, dependent);
  if (frame == '1') return FindPrevSurfaceOf(s, end, {Sj<"に">(), Sj<"を">()});
  if (label == "D13") return FindPrevSurfaceOf(s, end, {Sj<"に">()});
  if (label == "D22") return FindPrevSurfaceOf(s, end, {Sj<"から">()});
  return end;
}

// The Japanese causative or passive auxiliary of the head is switched off, and the marker the
// suffix phase gave the head for it goes with it.
void DropVoiceAuxiliary(JcSentence& s, int head) {
  int end = ChainEnd(s, head);
  if (int aux = FindPrevBaseFormOf(s, end, Sj<"せる">(), Sj<"させる">()); aux != 0) {
    SwitchOff(s, aux);
    if (SlotText(Node(s, head), 6) == zh::kCausativeMarker) SetSlot(s, head, 6, "", 0);
    return;
  }
  if (int aux = FindPrevBaseFormOf(s, end, Sj<"れる">(), Sj<"られる">()); aux != 0) {
    SwitchOff(s, aux);
    if (SlotText(Node(s, head), 14) == zh::kFlagPassive) SetSlotText(s, head, 14, "");
  }
}

// Following the next links from n: the first node whose slot 14 holds the causative text loses it.
void ClearLaterCausativeText(JcSentence& s, int n) {
  for (int steps = 0; n != 0 && steps < kWalkLimit; ++steps, n = Node(s, n).next) {
    if (SlotText(Node(s, n), 14) == zh::kCausative) {
      SetSlotText(s, n, 14, "");
      return;
    }
  }
}

// A passive clause before とおり (医者に言われたとおり) tells what the agent said, which is followed:
// the agent says it, with no 被 (按照医生说的).
bool TellsWhatToFollow(const JcSentence& s, int head) {
  int next = ChainEnd(s, head) + 1;
  return next <= s.node_count && Text(Word(s, next).pos_subgroup) == "8" &&
         (SurfaceIs(s, next, Sj<"とおり">()) || SurfaceIs(s, next, Sj<"通り">()));
}

// A passive clause with its agent named that describes the noun after it (友達に勧められた店) says
// what the agent did to that noun, with no 被 (朋友推荐的店); one that keeps an object (財布を盗まれた
// 人) or tells a harm done (叱られた, 盗まれた, 壊された) keeps its 被.
bool DescribesWhatTheAgentDid(const JcSentence& s, int head) {
  if (Text(Word(s, head).relation) != "D3" || RelationDependentByLabel(s, head, "D11") != 0) return false;
  return !BaseFormIsOneOf(s, HeadLeafOf(s, head),
                          {&Sj<"叱る">(), &Sj<"怒る">(), &Sj<"盗む">(), &Sj<"殴る">(), &Sj<"噛む">(), &Sj<"かむ">(),
                           &Sj<"刺す">(), &Sj<"踏む">(), &Sj<"騙す">(), &Sj<"だます">(), &Sj<"笑う">(), &Sj<"押す">(),
                           &Sj<"捨てる">(), &Sj<"取る">(), &Sj<"とる">(), &Sj<"蹴る">(), &Sj<"たたく">(), &Sj<"叩く">(),
                           &Sj<"ぶつける">(), &Sj<"邪魔する">(), &Sj<"襲う">(), &Sj<"殺す">()});
}

void RenderAgent(JcSentence& s, int head, int dependent, int e) {
  char frame = FrameCode(s, head);
  AddAgenda(s, head, dependent, "ADV");
  if (!IsActive(s, e)) return;
  if (frame == '1') {
    SetSlot(s, dependent, 6, zh::kCausativeMarker, e);
    ClearLaterCausativeText(s, dependent);
    return;
  }
  int leaf = HeadLeafOf(s, head);
  if (frame == '4' && BaseFormIs(s, leaf, Sj<"死ぬ">())) {
    SetMainText(s, leaf, zh::kDeath);
    return;
  }
  if (frame == '2' && (TellsWhatToFollow(s, head) || DescribesWhatTheAgentDid(s, head))) {
    DropVoiceAuxiliary(s, head);
    return;
  }
  SetSlot(s, dependent, 14, zh::kFlagPassive, e);
  if (frame == '4' && BaseFormIs(s, leaf, Sj<"降る">())) SetMainText(s, leaf, zh::kRain);
}

// ---- Verb frames ----

bool IsFrameSetText(std::string_view text) {
  std::string_view causative_first = zh::kCausative.substr(0, 2);
  for (std::string_view t : {zh::kFlagPassive, zh::kCausativeMarker, zh::kVoiceZ, zh::kCaseC12, causative_first,
                             zh::kVoiceW, zh::kPotentialW}) {
    if (text == t) return true;
  }
  return false;
}

struct FrameArgument {
  int dependent = 0;
  std::string_view particle;
};

FrameArgument FindFrameArgument(const JcSentence& s, int head, std::string_view class_code) {
  auto by = [&](std::string_view label, std::string_view particle) {
    int d = RelationDependentByLabel(s, head, label);
    return FrameArgument{d, d != 0 ? particle : std::string_view{}};
  };
  if (class_code.size() != 4) return {};
  switch (class_code[3]) {
    case '1':
      return by("D13", Sj<"に">());
    case '2':
      return by("D11", Sj<"を">());
    case '3': {
      FrameArgument a = by("D13", Sj<"に">());
      return a.dependent != 0 ? a : by("D11", Sj<"を">());
    }
    case '4':
      return by("D14", Sj<"の">());
    case '5': {
      FrameArgument a = by("D14", Sj<"の">());
      return a.dependent != 0 ? a : by("D13", Sj<"に">());
    }
    default:
      return {};
  }
}

// A verb asked for politely: its stem after the prefix before ください (お申し付けください: 请告诉我), or
// ください itself once it has taken in the action before it (ご連絡ください: 请联系我).
bool IsAskedPolitely(const JcSentence& s, int verb) {
  if (BaseFormIsOneOf(s, verb, {&Sj<"くださる">(), &Sj<"下さる">()})) return true;
  bool prefixed = SurfaceIs(s, verb - 1, Sj<"お">()) || SurfaceIs(s, verb - 1, Sj<"ご">());
  return prefixed && IsVerbRenyou(s, verb) && BaseFormIsOneOf(s, verb + 1, {&Sj<"くださる">(), &Sj<"下さる">()});
}

// The verb (or a noun with する) in the て-form before ください, くれる or いただく, or closing the
// sentence as a casual request (電話して。), or asked with てもらえる: a favour asked for the speaker. So is one received that describes a noun (姉に教えてもらった店: 姐姐告诉我的店) or is told
// (駅員に教えてもらいました: 站务员告诉了我) or goes on (教えてもらっています: 老师教我).
bool IsFavourForSpeaker(const JcSentence& s, int verb) {
  if (IsAskedPolitely(s, verb)) return true;
  int next = verb + 1;
  bool te = IsVerbTeForm(s, verb);
  if (!te && BaseFormIs(s, next, Sj<"する">()) && IsVerbTeForm(s, next)) {
    ++next;
    te = true;
  }
  if (!te) {
    if (!SurfaceIs(s, next, Sj<"て">()) && !SurfaceIs(s, next, Sj<"で">())) return false;
    ++next;
  }
  if (NothingButEndingAfter(s, next - 1)) return true;
  // Received and told, or going on (教えてもらっています: 老师教我).
  bool goes_on = IsVerbTeForm(s, next) && BaseFormIs(s, next + 1, Sj<"いる">());
  if (BaseFormIs(s, next, Sj<"もらう">()) && (Text(Word(s, PhraseHeadOf(s, next)).relation) == "D3" ||
                                             IsPastForm(s, next) || IsPastForm(s, next + 1) || goes_on)) {
    return true;
  }
  return SurfaceIs(s, next, Sj<"ください">()) || SurfaceIs(s, next, Sj<"下さい">()) ||
         BaseFormIsOneOf(s, next, {&Sj<"くださる">(), &Sj<"下さる">(), &Sj<"くれる">(), &Sj<"いただく">(),
                                   &Sj<"いただける">(), &Sj<"もらえる">(), &Sj<"貰える">()});
}

// The verb (or a noun with する) in the て-form before あげる or やる: a favour given to someone the
// speaker does not name (教えてあげた: 告诉了他).
bool IsFavourForAnother(const JcSentence& s, int verb) {
  int next = verb + 1;
  if (!IsVerbTeForm(s, verb) && BaseFormIs(s, next, Sj<"する">()) && IsVerbTeForm(s, next)) ++next;
  return BaseFormIsOneOf(s, next, {&Sj<"あげる">(), &Sj<"やる">()});
}

// くれる as a verb of its own gives to the speaker: with no one named, Chinese names the speaker
// (母がセーターをくれた: 妈妈给了我毛衣).
bool GivesToTheSpeaker(const JcSentence& s, int verb) { return BaseFormIs(s, verb, Sj<"くれる">()); }

// The verb (or a noun with する) at n ends a statement in the present with nothing asked: the plain or
// polite form before the sentence's end, ので or から (後で連絡します, 着いたら電話するので).
bool IsPresentStatement(const JcSentence& s, int n) {
  int v = BaseFormIs(s, n + 1, Sj<"する">()) ? n + 1 : n;
  int end = v;
  if (SurfaceIs(s, v + 1, Sj<"ます">())) {
    end = v + 1;
  } else if (!IsVerbBaseForm(s, v)) {
    return false;
  }
  if (SurfaceIs(s, end + 1, Sj<"ので">()) || SurfaceIs(s, end + 1, Sj<"から">())) return true;
  return NothingButEndingAfter(s, end) && !SurfaceIs(s, end + 1, Sj<"か">());
}

// The verbs by which one reaches, tells or shows someone: said with no one named, the speaker does it
// for the listener. Others (問う, 起こす, 助ける) may as well be done to someone else.
bool IsDoneForSomeone(const JcSentence& s, int n) {
  return BaseFormIsOneOf(s, n, {&Sj<"連絡">(), &Sj<"相談">(), &Sj<"教える">(), &Sj<"見せる">(), &Sj<"みせる">()});
}

// How a thing suits someone (似合う), said with no one named: told, it suits the listener (很适合你);
// asked, the speaker asks about themselves (适合我吗).
bool SuitsSomeone(const JcSentence& s, int n) { return BaseFormIsOneOf(s, n, {&Sj<"似合う">(), &Sj<"にあう">()}); }

// A noun with から before the verb names who the contact comes from (私から連絡します: 由我联系).
bool NamesTheSender(const JcSentence& s, int n) {
  for (int k = n - 1; k >= 2 && k > n - kWalkLimit; --k) {
    if (IsSymbolWord(s, k) || IsPredicateWord(s, k) || IsInflectingSuffix(s, k)) return false;
    if (SurfaceIs(s, k, Sj<"から">()) && !IsPredicateWord(s, k - 1) && !IsInflectingSuffix(s, k - 1)) return true;
  }
  return false;
}

// A thing the speaker says they will do for someone not named, in a statement with no subject: it is
// done for the listener (後で連絡します: 待会儿联系你, 写真を見せます: 给你看照片).
bool IsPromiseToListener(const JcSentence& s, int head, int n) {
  return IsDoneForSomeone(s, n) && RelationDependentByLabel(s, head, "D20") == 0 &&
         RelationDependentByLabel(s, head, "D1") == 0 && !NamesTheSender(s, n) && IsPresentStatement(s, n);
}

void SplitFrameTranslation(JcSentence& s, int head, int n) {
  const TranslationEntry* t = Node(s, n).translations;
  if (t == nullptr || !Text(Node(s, n).main_text).empty()) return;
  std::string_view chinese = Text(t->chinese);
  std::string_view class_code = Text(t->class_code);
  std::size_t gap = FindCode(chinese, zh::kEllipsis);
  if (gap == std::string_view::npos || class_code.substr(0, 2) != "VT") return;
  char mode = class_code.size() > 2 ? class_code[2] : '\0';
  if (mode != 'A' && mode != 'B') return;  // left to generation

  std::string_view before = chinese.substr(0, gap);
  std::string_view after = chinese.substr(gap + zh::kEllipsis.size());
  if (!before.empty() && before[0] == '&' && Text(Word(s, n).pos_group) != "1") before.remove_prefix(1);
  std::string_view verb = mode == 'A' ? after : before;
  std::string_view moved = mode == 'A' ? before : after;
  std::string whole = std::string(before) + std::string(after);
  if (!SetMainText(s, n, verb)) return;

  FrameArgument arg = FindFrameArgument(s, head, class_code);
  // The one who did it to the subject of a passive is said with 被 already, never as the frame's
  // partner too (友達に話しかけられた: 被朋友搭话了).
  if (arg.dependent != 0 && Node(s, head).attached == arg.dependent) return;
  if (arg.dependent != 0) {
    if (int p = FindSurfaceInChain(s, arg.dependent, arg.particle); p != 0) SwitchOff(s, p);
    SetRelationEnabled(s, head, arg.dependent, 0);
  }
  if (PhraseHasChinese(s, arg.dependent)) {
    if (mode == 'A' && SetSlot(s, arg.dependent, 6, moved, n)) {
      AddAgenda(s, head, arg.dependent, "ADV");
      return;
    }
    if (mode == 'B' && SetSideText(s, arg.dependent, SideText::kA, moved)) {
      AddAgenda(s, head, arg.dependent, "OBJ1");
      return;
    }
  }
  // Asked for without naming whom, or given by くれる: Chinese names the speaker (请给我看, 请告诉我).
  if (arg.dependent == 0 && (IsFavourForSpeaker(s, n) || GivesToTheSpeaker(s, n))) {
    SetMainText(s, n, std::string(before) + std::string(zh::kSpeakerAsRecipient) + std::string(after));
    // The favour's own 给我 would name the speaker twice (导游带我参观的寺庙).
    if (SlotText(Node(s, head), 6) == zh::kGiveToMe) SetSlotText(s, head, 6, "");
    return;
  }
  if (arg.dependent == 0 && IsFavourForAnother(s, n)) {
    // Offered, the favour is for the hearer (教えてあげようか: 我来告诉你吧).
    bool offered = OffersAFavour(s, n + 1) || OffersAFavour(s, n + 2);
    std::string_view whom = offered ? zh::kListenerAsRecipient : zh::kOtherAsRecipient;
    SetMainText(s, n, std::string(before) + std::string(whom) + std::string(after));
    return;
  }
  if (arg.dependent == 0 && IsPromiseToListener(s, head, n)) {
    // Right after a clause of when or why, or alone, the speaker says who will do it (到了我联系你);
    // after an adverb or a time word 我 would stand between them and the verb.
    bool says_who = n == 1 || IsSymbolWord(s, n - 1) || IsConditionalForm(s, n - 1);
    std::string text = says_who ? std::string(zh::kSpeakerAsRecipient) : std::string();
    SetMainText(s, n, text + std::string(before) + std::string(zh::kListenerAsRecipient) + std::string(after));
    return;
  }
  if (arg.dependent == 0 && SuitsSomeone(s, n)) {
    std::string_view whom = AsksOrRequestsAfter(s, n) ? zh::kSpeakerAsRecipient : zh::kListenerAsRecipient;
    SetMainText(s, n, std::string(before) + std::string(whom) + std::string(after));
    return;
  }
  if (mode == 'B' || IsFrameSetText(before)) SetMainText(s, n, whole);
}

// The subject a clause tells of: its が phrase, else its topic; 0 when it has none.
int SubjectOfClause(const JcSentence& s, int head) {
  int subject = RelationDependentByLabel(s, head, "D20");
  return subject != 0 ? subject : RelationDependentByLabel(s, head, "D1");
}

// An act done to a person or to a thing as a harm (逮捕, 破壊), or a ban or a leave given to an act
// (禁止, 許可): Chinese tells it undergone, with 被 (被逮捕, 吸烟没被禁止).
bool IsActUndergone(const JcSentence& s, int noun) {
  return BaseFormIsOneOf(s, noun, {&Sj<"逮捕">(), &Sj<"破壊">(), &Sj<"盗難">(), &Sj<"没収">(), &Sj<"攻撃">(),
                                   &Sj<"批判">(), &Sj<"注意">(), &Sj<"紹介">(), &Sj<"禁止">(), &Sj<"許可">()});
}

// 会議は中止されました, 美術館が公開されます: an event or a thing that an action noun is done to, with no
// one named who does it, is told as a news item or a notice tells it, with no 被 (会议中止了, 美术馆开放).
// A person it is done to, a harm or a ban keeps 被 (犯人被逮捕了). An event held, opened or put off with
// a verb of its own is told so too (会議が開かれた: 会议举行了; 選挙が行われた: 选举举行了).
void TellThingsDoneWithoutPassive(JcSentence& s) {
  int n = s.clause.first_output;
  for (int steps = 0; n != 0 && steps < kWalkLimit; ++steps, n = Node(s, n).next) {
    if (SlotText(Node(s, n), 14) != zh::kFlagPassive || Node(s, n).attached != 0) continue;
    int noun = ChainStart(s, n);
    int subject = SubjectOfClause(s, n);
    int said = subject != 0 ? HeadLeafOf(s, subject) : 0;
    bool event = said != 0 && SemanticBeginsOrHas(Text(Word(s, said).semantic), "1305");
    if (event && Text(Word(s, noun).pos_group) == "2") {
      SetSlotText(s, n, 14, "");
      continue;
    }
    if (!IsSahenNoun(s, noun) || !BaseFormIs(s, noun + 1, Sj<"する">()) || IsActUndergone(s, noun)) continue;
    if (said != 0 && IsPersonOrOrganization(s, said) && !SemanticBeginsOrHas(Text(Word(s, said).semantic), "126")) continue;
    SetSlotText(s, n, 14, "");
  }
}

}  // namespace

int TranslateVoiceAgent(JcSentence& s, int head, int dependent, std::string_view label) {
  if (Node(s, head).attached != 0) return 0;
  char frame = FrameCode(s, head);
  int e = FindAgentParticle(s, dependent, frame, label);
  if (e == 0 || !IsActive(s, e)) return 0;
  bool ni = SurfaceIs(s, e, Sj<"に">());
  if (e > 1 && IsNoAgentParticle(s, e)) return 0;
  char mark = Node(s, dependent).mark[0];
  if (frame == '1' && e > 1 && ni && mark == 'K' && !IsAgentHead(s, e - 1)) return 0;
  if (frame == '2' && (ni || SurfaceIs(s, e, Sj<"から">())) && mark == 'K' &&
      TemplateRefersInside(s, head, dependent)) {
    return 0;
  }
  DropVoiceAuxiliary(s, head);
  RenderAgent(s, head, dependent, e);
  EditNode(s, head).attached = dependent;
  SwitchOff(s, e);
  return 1;
}

// The number of the head's dependents with the label.
int CountDependents(JcSentence& s, int head, std::string_view label) {
  int count = 0;
  ForEachRelation(s, [&](const AgendaItem& it) { count += it.head == head && Text(it.label) == label ? 1 : 0; });
  return count;
}

// A person with を before a causative is the one made or let to act, as before an intransitive verb
// (子供を公園で遊ばせた: 让孩子在公园玩了), and before any verb when it is the verb's only を and no one
// is named with に (人を待たせる: 让人等).
bool IsLetWithWo(JcSentence& s, const AgendaItem& it) {
  if (Text(it.label) != "D11" || FrameCode(s, it.head) != '1' || !IsAgentHead(s, it.dependent)) return false;
  if (IsIntransitiveVerb(s, HeadLeafOf(s, it.head))) return true;
  int named_with_ni = RelationDependentByLabel(s, it.head, "D13");
  return CountDependents(s, it.head, "D11") == 1 && (named_with_ni == 0 || !IsAgentHead(s, named_with_ni));
}

// An apology after word w (すみません, ごめん, 申し訳ない).
bool ApologisesAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (BaseFormIsOneOf(s, k, {&Sj<"すみません">(), &Sj<"済む">(), &Sj<"すむ">(), &Sj<"ごめん">(), &Sj<"ごめんなさい">(),
                               &Sj<"申し訳">()})) {
      return true;
    }
  }
  return false;
}

// A causative with no one named that one apologises for was done to the hearer (心配させてすみません:
// 让你担心; 待たせてごめん: 让你等).
void LetTheHearerBeWhatOneApologisesFor(JcSentence& s) {
  int n = s.clause.first_output;
  for (int steps = 0; n != 0 && steps < kWalkLimit; ++steps, n = Node(s, n).next) {
    if (SlotText(Node(s, n), 14) == zh::kCausative && ApologisesAfter(s, ChainEnd(s, n))) {
      SetSlotText(s, n, 14, zh::kCausingTheHearer);
    }
  }
}

void ApplyVoiceRules(JcSentence& s) {
  ForEachRelation(s, [&](const AgendaItem& it) {
    if (IsLetWithWo(s, it)) {
      TranslateVoiceAgent(s, it.head, it.dependent, "D11");
    }
  });
  ForEachRelation(s, [&](const AgendaItem& it) {
    if (Text(it.label) == "D22" && FrameCode(s, it.head) == '2' && IsAgentHead(s, HeadLeafOf(s, it.dependent))) {
      TranslateVoiceAgent(s, it.head, it.dependent, "D22");
    }
  });
  ForEachRelation(s, [&](const AgendaItem& it) {
    char frame = FrameCode(s, it.head);
    if (Text(it.label) == "D13" && (frame == '1' || frame == '2' || frame == '4') &&
        IsNotTimeWord(s, HeadLeafOf(s, it.dependent))) {
      TranslateVoiceAgent(s, it.head, it.dependent, "D13");
    }
  });
  TellThingsDoneWithoutPassive(s);
  LetTheHearerBeWhatOneApologisesFor(s);
  // A causative whose slot 13 took W (or the potential text with W) loses the causative text.
  int n = s.clause.first_output;
  for (int steps = 0; n != 0 && steps < kWalkLimit; ++steps, n = Node(s, n).next) {
    const TransferRecord& r = Node(s, n);
    if (SlotText(r, 14) != zh::kCausative) continue;
    std::string_view w = SlotText(r, 13);
    if (w != zh::kVoiceW && w != zh::kPotentialW) continue;
    SetSlotText(s, n, 14, "");
    SetSlotText(s, n, 13, w == zh::kVoiceW ? std::string_view{} : zh::kFlagPotential);
  }
}

bool PhraseHasChinese(const JcSentence& s, int node) {
  if (node <= 0) return false;
  int first = ChainStart(s, node);
  int last = ChainEnd(s, node);
  if (first == 0 || last == 0) first = last = node;
  for (int i = first; i <= last && i < kMaxNodes; ++i) {
    if (!IsActive(s, i)) continue;
    if (!Text(Node(s, i).main_text).empty()) return true;
    std::string_view chinese = FirstTranslation(s, i);
    if (!chinese.empty() && chinese != "&") return true;
  }
  return false;
}

void ApplyVerbFrames(JcSentence& s) {
  int steps = 0;
  for (AgendaItem* it = s.relations; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
    int n = ChineseHeadLeafOf(s, it->head);
    if (n == 0 && s.clause.first_output != 0 && s.clause.first_output == s.clause.root) {
      n = ChineseHeadLeafOf(s, s.clause.first_output);
    }
    if (n != 0) SplitFrameTranslation(s, it->head, n);
  }
}

}  // namespace karavel::transfer

// Word ordering over the agenda.
#include "karavel/transfer/ordering.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/phrase_tree.h"

namespace karavel::transfer {
namespace {

// Open heads of one walk at the most, and steps of one walk at the most: a template that names
// its own head or an ancestor would otherwise open heads for ever.
constexpr int kMaxOpenHeads = kMaxNodes;
constexpr int kMaxWalkSteps = 64 * kMaxNodes;

void MoveSlot(JcSentence& s, int from, int to, int k) {
  std::string text(SlotText(Node(s, from), k));
  Slot(EditNode(s, to), k).Set(text);
  Slot(EditNode(s, from), k).Clear();
}

// `to`'s slot k takes over the link of `from`'s slot `from_k`.
void TakeOverLink(JcSentence& s, int from, int from_k, int to, int to_k) {
  std::int32_t* from_link = SlotLink(EditNode(s, from), from_k);
  std::int32_t* to_link = SlotLink(EditNode(s, to), to_k);
  if (from_link == nullptr || *from_link == 0) return;
  if (to_link != nullptr && *to_link >= 0) *to_link = *from_link;
  *from_link = 0;
}

// A time said as the topic (明日は早いので…ください) is no one the request is made of: 请 passes it.
bool IsTimeSubject(const JcSentence& s, int dependent) {
  std::string_view relation = Text(Word(s, dependent).relation);
  return dependent != 0 && (relation == "D1" || relation == "D20") && IsTimeNoun(s, HeadLeafOf(s, dependent));
}

// A dependent whose words are all taken into its head's (ご記入ください: 記入 is said by 填写) says
// nothing of its own: the request's 请 passes it for the next.
bool SaysNothing(const JcSentence& s, int dependent) {
  int last = std::min(HeadWordOf(s, dependent), kMaxNodes - 1);
  for (int w = FirstWordOf(s, dependent); w >= 1 && w <= last; ++w) {
    if (IsActive(s, w)) return false;
  }
  return Text(Node(s, dependent).text_e).empty();
}

// A topic with は said as the verb's object (カードはご利用いただけません: 不能使用卡) stands after the
// verb and is no subject to carry the modal.
bool IsTopicSaidAsObject(const JcSentence& s, int dependent) {
  return Text(Word(s, dependent).case_value).starts_with("WA") && Text(Node(s, dependent).relation_label) == "OBJ1";
}

// A phrase the analyser hung as a subject that the phases said as the manner of the act (靴を履いた
// まま: 穿着鞋) is no one the request is made of: 请 goes before it (请别穿着鞋进房间).
bool IsSubjectSaidAsManner(const JcSentence& s, int dependent) {
  return Text(Node(s, dependent).relation_label) == "ADV";
}

bool HasSubjectRelation(const JcSentence& s, int head) {
  for (std::string_view label : {"D1", "D20"}) {
    int d = RelationDependentByLabel(s, head, label);
    if (d != 0 && !IsTimeSubject(s, d) && !SaysNothing(s, d) && !IsTopicSaidAsObject(s, d) && !IsSubjectSaidAsManner(s, d)) {
      return true;
    }
  }
  return false;
}

// 打算 of an intention (夏休みに何をするつもり) comes after the time it is had for (暑假打算做什么), as
// 想 does; so does 必须 of what must be done by a time (月曜日までに出さなければならない: 星期一之前必须交),
// and 决定 of a decision, after a word that weighs the whole too (やっぱり行かないことにした: 还是决定不去).
bool IsTimeBeforeIntention(const JcSentence& s, int head, int dependent) {
  std::string_view modal = SlotText(Node(s, head), 2);
  int leaf = HeadLeafOf(s, dependent);
  bool weighs_the_whole = IsAdverb(s, leaf) && Text(Word(s, leaf).pos_subgroup) == "6";
  if (modal == zh::kDecide && weighs_the_whole) return true;
  return (modal == zh::kTsumori || modal == zh::kDecide || modal.starts_with(zh::kMust)) && IsTimeNoun(s, leaf);
}

// A step not to take, told before the one asked for (不要担心，请在这里等着): the request's 请 passes it.
// When the request says nothing else (a verb of care taken into the step: 请注意不要迟到), 请 is the step's.
bool IsStepNotToTake(const JcSentence& s, int head, int dependent) {
  return SlotText(Node(s, dependent), 8) == zh::kStepNotToTake && !SaysNothing(s, head);
}

// A set phrase said aside before the rest (すみません、…; 恐れ入りますが、…): an apology or a greeting
// opens the sentence, and the request's 请 passes it (对不起，请开窗户).
bool IsSetPhraseAside(const JcSentence& s, int dependent) {
  return Text(Word(s, HeadLeafOf(s, dependent)).pos_group) == "12";
}

bool TakesSlot2AsSubject(const JcSentence& s, int dependent, std::string_view label) {
  std::string_view relation = Text(Word(s, dependent).relation);
  return label == "SUB" || (label == "KK" && (relation == "D1" || relation == "D20"));
}

// The head's slot 2 goes to the first dependent placed after it: to a subject's text E, or to the
// dependent's slot `slot` when the head has no subject relation. Returns true when it moved. (A
// clause of reason or condition is passed over: 到了车站请打电话, not 请 before the clause.)
bool HandOnSlot2(JcSentence& s, int head, int dependent, std::string_view label, int slot, bool& first) {
  if (TakesSlot2AsSubject(s, dependent, label)) {
    AppendText(EditNode(s, dependent).text_e, SlotText(Node(s, head), 2));
    Slot(EditNode(s, head), 2).Clear();
    if (std::int32_t* link = SlotLink(EditNode(s, head), 2)) *link = 0;
    if (slot == 3) first = false;
    return true;
  }
  if (HasSubjectRelation(s, head)) return false;
  Slot(EditNode(s, dependent), slot).Append(SlotText(Node(s, head), 2));
  Slot(EditNode(s, head), 2).Clear();
  TakeOverLink(s, head, 2, dependent, slot);
  if (slot == 3) first = false;
  return true;
}

// Moves the head's slot `from` to the front of the dependent's slot 7.
void PrefixSlot7(JcSentence& s, int head, int from, int dependent) {
  std::string joined(SlotText(Node(s, head), from));
  joined += SlotText(Node(s, dependent), 7);
  Slot(EditNode(s, dependent), 7).Set(joined);
  Slot(EditNode(s, head), from).Clear();
  TakeOverLink(s, head, from, dependent, 7);
}

// 就 of what follows from a condition goes before the dependent, and before a modal already moved in
// front of it (就能便宜地住).
void SayThenBefore(JcSentence& s, int head, int dependent) {
  std::string_view modal = SlotText(Node(s, dependent), 3);
  if (modal.empty()) return PrefixSlot7(s, head, 17, dependent);
  std::string joined(SlotText(Node(s, head), 17));
  joined += modal;
  Slot(EditNode(s, dependent), 3).Set(joined);
  Slot(EditNode(s, head), 17).Clear();
}

// A favour asked with てもらえる, ていただける or てくれますか (能帮我, 能请: slot 13, linked to the word
// that asks), or leave asked with a causative (让我), is asked for the whole action, so it too stands
// before the action's adverbials (能帮我一起查吗, 能帮我再开一张吗, 能帮我在车站买票吗, 请让我在这里放行李).
bool AsksAFavour(const JcSentence& s, int head) {
  int asking = SlotLinkValue(Node(s, head), 13);
  return !SlotText(Node(s, head), 13).empty() && asking > 0 && asking <= s.node_count &&
         BaseFormIsOneOf(s, asking, {&Sj<"もらえる">(), &Sj<"貰える">(), &Sj<"いただける">(), &Sj<"頂ける">(),
                                          &Sj<"くれる">(), &Sj<"呉れる">(), &Sj<"せる">(), &Sj<"させる">()});
}

// The last word the dependent still says: a time whose のうちに is switched off (夏休みのうちに) is
// said by the time noun alone.
int LastSpokenLeafOf(const JcSentence& s, int dependent) {
  int leaf = HeadLeafOf(s, dependent);
  for (int w = leaf, first = FirstWordOf(s, dependent); w >= first && w > 0; --w) {
    if (IsActive(s, w)) return w;
  }
  return leaf;
}

// A time noun, or the start or the end of a period (来月の初め: 下个月初).
bool SaysATime(const JcSentence& s, int w) { return IsTimeNoun(s, w) || IsEdgeOfAPeriod(s, w); }

// A clause of until or by (帰るまでに, 来るまで): it sets the time as a time noun does.
bool IsClauseOfUntil(const JcSentence& s, int node) {
  int last = std::min(HeadWordOf(s, node), kMaxNodes - 1);
  for (int w = FirstWordOf(s, node) + 1; w > 1 && w <= last; ++w) {
    bool after_predicate = IsPredicateWord(s, w - 1) || IsInflectingSuffix(s, w - 1);
    if (Text(Word(s, w).pos_group) == "9" && SurfaceIs(s, w, Sj<"まで">()) && after_predicate) return true;
  }
  return false;
}

// A clause of its own closed by a comma (咳が出て、熱もある): what is said of the predicate after it
// stays there (咳嗽，也发烧了).
bool IsClauseBeforeAComma(const JcSentence& s, int node) {
  int leaf = HeadLeafOf(s, node);
  return Text(Node(s, node).text_d).starts_with(zh::kComma) && (IsPredicateWord(s, leaf) || IsInflectingSuffix(s, leaf));
}

// An adverbial noun phrase closed by a comma (旅行の前に、明日までに、): it sets the scene of all that
// follows, so a request's 请 or a wish's 想 stands after it (出门以前，请先关好窗户). An action of a
// chain (起きて、) is part of what is asked or wished.
bool IsSceneBeforeAComma(const JcSentence& s, int node, std::string_view label) {
  return label.starts_with("ADV") && Text(Node(s, node).text_d).starts_with(zh::kComma) &&
         IsNounLike(s, HeadLeafOf(s, node));
}

// A clause of purpose, its ように said in slot 1 (遅れないように: 为了不迟到): the request is made after
// it (为了不迟到请早点来), never inside it.
bool IsPurposeClause(const JcSentence& s, int node) {
  int youni = SlotLinkValue(Node(s, node), 1);
  return youni > 1 && youni <= s.node_count && IsYouni(s, youni) &&
         (IsPredicateWord(s, youni - 1) || IsInflectingSuffix(s, youni - 1));
}

// A place said as the topic with では (当店では, ここでは) sets the scene of all that is said: a modal
// stands after it (本店不能使用信用卡, never 不能本店使用); a request's 请 may go before it (请别在这里抽烟).
bool IsPlaceTopicBeforeAModal(const JcSentence& s, int head, int dependent) {
  return dependent != 0 && Text(Word(s, dependent).relation) == "D12" && Text(Word(s, dependent).particle) == "J1" &&
         !SlotText(Node(s, head), 2).starts_with(zh::kAskTo);
}

// The head's slot 2 (请, a modal) is not handed to this dependent but to one after it.
bool Slot2PassesOver(const JcSentence& s, int head, int dependent, std::string_view label) {
  return IsReasonOrConditionClause(s, dependent) || IsPurposeClause(s, dependent) ||
         IsPlaceTopicBeforeAModal(s, head, dependent) || IsStepNotToTake(s, head, dependent) || SaysNothing(s, dependent) ||
         IsTimeSubject(s, dependent) || IsTimeBeforeIntention(s, head, dependent) || IsSetPhraseAside(s, dependent) ||
         IsSceneBeforeAComma(s, dependent, label);
}

// The なる of a time come, switched off, its phrase said by the time (春になっても: 到了春天也).
bool IsTimeComeSilently(const JcSentence& s, int leaf) {
  return !IsActive(s, leaf) && BaseFormIs(s, leaf, Sj<"なる">());
}

// Some word of the dependent's chain is still said.
bool SaysAWord(const JcSentence& s, int dependent) {
  int last = std::min(ChainEnd(s, dependent), kMaxNodes - 1);
  for (int k = ChainStart(s, dependent); k > 0 && k <= last; ++k) {
    if (IsActive(s, k)) return true;
  }
  return false;
}

// 也 or 都 of a noun's も that the dependent carries stays before a wish or a plan moved in front of it
// (我也想一起去, never 我想也一起去).
void KeepAlsoBeforeTheWish(JcSentence& s, int dependent) {
  std::string_view also = SlotText(Node(s, dependent), 16);
  if (also == zh::kMo || also == zh::kQuestionMo) PrefixSlot7(s, dependent, 16, dependent);
}

// Slot 7 of a predicate says something of the whole predicate (the second 一边 of ながら, the 却 of
// のに), and so do 想 of a wish that nothing negates and 也 of も: they stand before the adverbials
// placed in front of the predicate (一边跟朋友说了, 却总是很忙, 想在房间吃早餐, 想慢慢休息, 也在东京住过),
// after its subject, a time (a word said as one too: 早就想去), a clause of reason, condition or until and
// a set phrase said aside (不好意思，能帮我关窗户吗).
void MoveWholePredicateWords(JcSentence& s, int head, int dependent, std::string_view label) {
  bool said_of_all = !SlotText(Node(s, head), 7).empty();
  std::string_view wished = SlotText(Node(s, head), 5);
  // The wish may carry the 还 of また before it (还想).
  bool wish = wished.ends_with(zh::kDesire) && SlotText(Node(s, head), 8).empty();
  // 要 of a plan (予定だ) is said of the whole plan too (下个月要跟家人去旅行).
  bool plan = SlotText(Node(s, head), 9) == zh::kYotei;
  // A word switched off says nothing where it stood (少し of 考えさせてください, said after the verb): a
  // favour's 让我 stays with 请.
  bool favour = AsksAFavour(s, head) && SlotText(Node(s, head), 8).empty() && SaysAWord(s, dependent);
  // 也 of a noun's も said of the predicate: 我也在东京住过, never 在东京也住过 (the 也 of a concession,
  // 吃了药也不见好, stays where it is).
  int mo = SlotLinkValue(Node(s, head), 16);
  bool also = SlotText(Node(s, head), 16) == zh::kMo && mo > 1 && mo <= s.node_count && IsNounLike(s, mo - 1);
  // 就 of what follows from a condition goes before adverbs of manner, degree and frequency too
  // (一到夏天就经常去海边, 一到夏天就非常热), before a quality that says how the act is done (就能便宜地住),
  // before the means and the place of a で phrase (就坐出租车去), and before all the others (就想去).
  int manner = ChainEnd(s, dependent);
  bool then = SlotText(Node(s, head), 17) == zh::kThenAtOnce &&
              (IsAdverb(s, manner) || IsAdjectiveRenyou(s, manner) || IsNaAdjectiveRenyou(s, manner) ||
               Text(Word(s, dependent).relation) == "D12");
  // 能 of a thing one can do goes before 把 and the thing taken (能把美元换成日元吗).
  bool able_to_take = SlotText(Node(s, head), 5) == zh::kFlagPotential &&
                      SlotText(Node(s, dependent), 6) == zh::kTakenInHand;
  if (able_to_take) return PrefixSlot7(s, head, 5, dependent);
  if (!said_of_all && !wish && !favour && !also && !plan && !then) return;
  // The 第一次 of a サ変 noun said as the action, or its 这是第三次 or 这次是第一次, goes before its manner
  // too (一人で旅行するのは初めて: 第一次一个人旅行), and so do a wish and a favour asked (友達に町を案内したい:
  // 想带朋友参观城市).
  int leaf = HeadLeafOf(s, head);
  std::string_view group = Text(Word(s, leaf).pos_group);
  std::string_view whole = SlotText(Node(s, head), 7);
  bool first_time = IsSahenNoun(s, leaf) && FindCode(whole, zh::kOrdinal) != std::string_view::npos &&
                    whole.ends_with(zh::kTimeOfASeries);
  bool sahen_asked = IsSahenNoun(s, leaf) && (wish || favour);
  if (group != "2" && group != "3" && !first_time && !sahen_asked) return;
  if (group != "2" && group != "3" && !first_time) said_of_all = also = then = false;
  // 一直 of 前から says how long the wish has lasted: before 想 (一直想去). A time come hands the words
  // on to the time that says it (時間になっても: 却到了时间也…).
  bool said_by_time = IsTimeSubject(s, dependent) || SaysATime(s, LastSpokenLeafOf(s, dependent)) ||
                      Text(Node(s, HeadLeafOf(s, dependent)).class_override) == "t";
  if (TakesSlot2AsSubject(s, dependent, label) || IsReasonOrConditionClause(s, dependent) || IsClauseOfUntil(s, dependent) ||
      IsClauseBeforeAComma(s, dependent) || IsSceneBeforeAComma(s, dependent, label) || IsSetPhraseAside(s, dependent) ||
      (said_by_time && !IsTimeComeSilently(s, leaf)) || Text(Node(s, HeadLeafOf(s, dependent)).main_text) == zh::kAllAlong) {
    return;
  }
  // Adverbs of degree, frequency or certainty come before 想 as before any verb (很想去, 还想再来);
  // 再 of doing a thing again is part of what is wished (もう一泊したい: 想再住一晚).
  int end = ChainEnd(s, dependent);
  bool again = SaidChinese(s, end).starts_with(zh::kAgainToCome);
  bool wish_moved = wish && (again || !(IsAdverb(s, end) && Text(Word(s, end).pos_subgroup) != "1"));
  if (wish_moved) PrefixSlot7(s, head, 5, dependent);
  if (favour) PrefixSlot7(s, head, 13, dependent);
  if (plan && !IsAdverb(s, end)) PrefixSlot7(s, head, 9, dependent);
  if (wish_moved || (plan && !IsAdverb(s, end))) KeepAlsoBeforeTheWish(s, dependent);
  if (also) PrefixSlot7(s, head, 16, dependent);
  if (said_of_all) PrefixSlot7(s, head, 7, dependent);
  if (then) SayThenBefore(s, head, dependent);
}

// An adverb of manner (早点, 慢慢, 一起, 好好) is denied with the action, 不 or 没 before it (不早点预订,
// 没好好吃饭), as the adverb of an adjective is.
bool IsDeniedWithTheAction(const JcSentence& s, int dependent, std::string_view label) {
  int end = ChainEnd(s, dependent);
  bool manner = label == "ADV" && IsActive(s, end) && IsAdverb(s, end) && Text(Word(s, end).pos_subgroup) == "1";
  return label == "ADVV" || manner;
}

// A slot the head leaves empty keeps the dependent's own text (行かなくなった: the 不 of 不去了).
void MoveAdverbialSlots(JcSentence& s, int head, int dependent) {
  for (int k : {16, 8}) {
    if (!SlotText(Node(s, head), k).empty()) MoveSlot(s, head, dependent, k);
  }
}

int OpenHeads(const JcSentence& s, int node, bool& open) {
  int depth = 0;
  open = false;
  for (const WalkCell* c = s.walk_stack; c != nullptr && c->next != nullptr && depth < kListLimit; c = c->next) {
    if (c->node == node) open = true;
    ++depth;
  }
  return depth;
}

// The head T is done: texts B, C and D of T follow the last dependent, which takes T's class.
void FinishHead(JcSentence& s, int last) {
  WalkCell& top = *s.walk_stack;
  int t = top.node;
  if (top.mark != '*') AppendOrderNode(s, t, Text(top.label));
  AddClassLSuffix(s, t);
  if (last != 0 && last != t) {
    TransferRecord& head = EditNode(s, t);
    TransferRecord& dep = EditNode(s, last);
    // A joining text B with its own comma (",但是") is written with the Chinese comma and stands for
    // the comma text D would close with, as where the head's texts are written in place (…，但是还…;
    // not …,但是，还…).
    std::string b(Text(head.text_b));
    bool joined = b.starts_with(',') && Text(head.text_c).empty() && Text(head.text_d) == zh::kComma;
    if (joined) b = std::string(zh::kComma) + b.substr(1);
    b += Text(head.text_c);
    if (!joined) b += Text(head.text_d);
    AppendText(dep.text_d, b);
    head.text_b[0] = head.text_c[0] = head.text_d[0] = '\0';
    std::swap(head.class_letter, dep.class_letter);
  }
  PopWalkCell(s);
}

}  // namespace

bool IsSpecialLabel(std::string_view label) {
  return CodeInList("|QT|COMP|OBJ2|OBJ1|SOC|NUM|HT|VAA|PUNC|", label);
}

// A proposal closes with 吧; one that closes with it already (该走了吧) keeps what it has.
int AddClassLSuffix(JcSentence& s, int node) {
  if (Node(s, node).class_letter == 'l' && !EndsWithCode(Text(Node(s, node).text_c), zh::kConjecturalSuffix)) {
    SetText(EditNode(s, node).text_c, zh::kConjecturalSuffix);
  }
  return 1;
}

void AppendOrderNode(JcSentence& s, int node, std::string_view label) {
  if (s.order_tail == nullptr) return;
  auto* o = new (std::nothrow) OrderNode{};
  if (o == nullptr) return;
  o->node = node;
  SetText(o->label, label);
  s.order_tail->next = o;
  s.order_tail = o;
}

void LinkOutputOrder(JcSentence& s, int a, int b) {
  EditNode(s, b).prev = a;
  if (a != 0) EditNode(s, a).next = b;
}

void BuildOutputOrder(JcSentence& s) {
  const OrderNode* o = s.order_head == nullptr ? nullptr : s.order_head->next;
  if (o == nullptr) {
    EditNode(s, 0).next = 0;
    return;
  }
  s.clause.first_output = o->node;
  int prev = 0;
  for (int steps = 0; o != nullptr && steps < kListLimit; o = o->next, ++steps) {
    LinkOutputOrder(s, prev, o->node);
    prev = o->node;
  }
  EditNode(s, prev).next = 0;
}

int OutputOrderLast(const JcSentence& s) {
  int n = s.clause.first_output;
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int next = Node(s, n).next;
    if (next == 0) return n;
    n = next;
  }
  return n;
}

void SaveClauseState(JcSentence& s) {
  if (s.saved_clause != nullptr) *s.saved_clause = s.clause;
}

void RestoreClauseState(JcSentence& s) {
  if (s.saved_clause != nullptr) s.clause = *s.saved_clause;
}

void LinearizeTree(JcSentence& s, int root, std::string_view label) {
  if (s.walk_stack == nullptr) return;
  WalkCell* bottom = s.walk_stack;
  for (int steps = 0; bottom->next != nullptr && steps < kListLimit; ++steps) bottom = bottom->next;
  FreeCursorList(s);
  *bottom = WalkCell{};
  SetText(bottom->label, "GOV");

  if (IsNotAgendaHead(s, root)) {
    AddClassLSuffix(s, root);
    AppendOrderNode(s, root, label);
    return;
  }
  if (!PushWalkCell(s, root, label)) return;

  char buffer[kLabelSize];
  CopyField(buffer, sizeof buffer, label);
  bool first = true;
  int last = 0;
  for (int steps = 0; s.walk_stack->next != nullptr && steps < kMaxWalkSteps; ++steps) {
    int dep = NextDependentInOrder(s, buffer);
    int t = s.walk_stack->node;
    if (dep != 0) last = dep;
    ++s.walk_stack->counter;
    if (dep == 0) {
      FinishHead(s, last);
      first = true;
      continue;
    }
    std::string_view current = Text(buffer);
    if (dep != t && s.walk_stack->mark != '*') MoveWholePredicateWords(s, t, dep, current);
    if (dep != t && !SlotText(Node(s, t), 10).empty() && (current == "ADV" || current == "ADVV")) {
      int end = ChainEnd(s, dep);
      if (IsAdverb(s, end) || IsIAdjective(s, end) || IsNaAdjective(s, end)) MoveSlot(s, t, dep, 10);
    }
    if (s.walk_stack->counter == 1 && !SlotText(Node(s, t), 1).empty() && dep != t) {
      std::string joined(SlotText(Node(s, t), 1));
      joined += SlotText(Node(s, dep), 1);
      Slot(EditNode(s, dep), 1).Set(joined);
      Slot(EditNode(s, t), 1).Clear();
      TakeOverLink(s, t, 1, dep, 1);
    }
    bool open = false;
    int depth = OpenHeads(s, dep, open);
    if (IsNotAgendaHead(s, dep) || (dep != t && (open || depth >= kMaxOpenHeads))) {
      // Placed now (a head already open, or too deep, is placed without a walk of its own).
      AppendOrderNode(s, dep, current);
      if (first && dep != t && !SlotText(Node(s, t), 2).empty() && !Slot2PassesOver(s, t, dep, current)) {
        HandOnSlot2(s, t, dep, current, 3, first);
      }
      if (IsDeniedWithTheAction(s, dep, current)) MoveAdverbialSlots(s, t, dep);
      continue;
    }
    if (dep == t) {
      if (s.walk_stack->mark != '*') {
        AppendOrderNode(s, t, Text(s.walk_stack->label));
        s.walk_stack->mark = '*';
      }
      first = false;
      continue;
    }
    if (first && !SlotText(Node(s, t), 2).empty() && !Slot2PassesOver(s, t, dep, current)) {
      HandOnSlot2(s, t, dep, current, 2, first);
    }
    // As for a dependent placed at once: 全然辛くありません says 完全不辣, not 完全辣不.
    if (IsDeniedWithTheAction(s, dep, current)) MoveAdverbialSlots(s, t, dep);
    if (!PushWalkCell(s, dep, current)) return;
    first = true;
  }
  FreeCursorList(s);
}

void LinearizeFromRoot(JcSentence& s) { LinearizeTree(s, s.clause.linear_root, "GOV"); }

// 听说 of hearsay (寒いそうです, 雨だそうです) is said of the whole report, so it opens the sentence
// (听说这里的冬天很冷) instead of standing before the predicate (冬天听说很冷); so does 希望 of a wish
// (晴れるといいですね: 希望明天天晴), and 预计 of what a notice expects (预计明天会拥挤).
void PutHearsayFirst(JcSentence& s) {
  const OrderNode* first = s.order_head == nullptr ? nullptr : s.order_head->next;
  if (first == nullptr) return;
  int last = std::min(s.clause.last_node, kMaxNodes - 1);
  for (int n = 1; n <= last; ++n) {
    std::string_view said_of_all = SlotText(Node(s, n), 15);
    if (said_of_all != zh::kSouHearsay && said_of_all != zh::kHopeThat && said_of_all != zh::kExpectedThat) continue;
    std::string opened(said_of_all);
    opened += SlotText(Node(s, first->node), 1);
    Slot(EditNode(s, n), 15).Clear();
    Slot(EditNode(s, first->node), 1).Set(opened);
    return;
  }
}

namespace {

bool IsThinkingVerb(const JcSentence& s, int head) {
  int w = HeadLeafOf(s, head);
  return BaseFormIsOneOf(s, w, {&Sj<"思う">(), &Sj<"おもう">(), &Sj<"考える">(), &Sj<"かんがえる">()});
}

// A phrase that sets the scene of what follows: a clause of reason or condition, or a noun phrase
// closed by a comma (日本に帰る前に、…), not an action of a chain (起きて、).
bool SetsTheScene(const JcSentence& s, int node) {
  if (IsReasonOrConditionClause(s, node)) return true;
  int last = HeadWordOf(s, node);
  return IsSymbolWord(s, last) && IsNounLike(s, HeadLeafOf(s, node));
}

// The quoted clause (…と) that a verb of thinking takes as its object, or 0.
int QuoteThought(const JcSentence& s, const AgendaItem& it) {
  if (Text(it.label) != "OBJ1" || Text(Word(s, it.dependent).relation) != "D21") return 0;
  return IsThinkingVerb(s, it.head) ? it.dependent : 0;
}

}  // namespace

std::vector<std::pair<int, int>> ThoughtsOf(const JcSentence& s) {
  std::vector<std::pair<int, int>> thoughts;
  int guard = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && guard < kListLimit;
       it = it->next, ++guard) {
    if (int q = QuoteThought(s, *it)) thoughts.emplace_back(it->head, q);
  }
  return thoughts;
}

// 想 of と思う (and of a wish folded into it) says the whole thought: a condition, a reason or a
// scene set before the quoted clause is the thinker's, said before 想 (如果有时间，想去博物馆), not
// inside what is thought (想如果有时间，去).
void LiftScenesOutOfAThought(JcSentence& s) {
  for (auto [thinker, quote] : ThoughtsOf(s)) {
    // The heads inside the quote, found breadth first over the agenda.
    std::vector<int> inside{quote};
    std::vector<std::pair<int, int>> lifted;
    for (std::size_t k = 0; k < inside.size() && k < static_cast<std::size_t>(kMaxNodes); ++k) {
      int guard = 0;
      for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && guard < kListLimit;
           it = it->next, ++guard) {
        if (it->head != inside[k] || it->dependent == it->head) continue;
        if (Text(it->label) == "ADV" && SetsTheScene(s, it->dependent)) {
          lifted.emplace_back(it->head, it->dependent);
        } else {
          inside.push_back(it->dependent);
        }
      }
    }
    for (auto [head, dependent] : lifted) RehangAgendaItem(s, head, dependent, thinker);
  }
}

bool CreateOrderLists(JcSentence& s) {
  s.walk_stack = new (std::nothrow) WalkCell{};
  s.order_head = new (std::nothrow) OrderNode{};
  s.order_tail = s.order_head;
  return s.walk_stack != nullptr && s.order_head != nullptr;
}

void FreeOrderNodes(JcSentence& s) {
  for (int steps = 0; s.order_head != nullptr && steps < kListLimit; ++steps) {
    OrderNode* next = s.order_head->next;
    delete s.order_head;
    s.order_head = next;
  }
  s.order_head = s.order_tail = nullptr;
}

void FreeWalkCells(JcSentence& s) {
  for (int steps = 0; s.walk_stack != nullptr && steps < kListLimit; ++steps) PopWalkCell(s);
  s.walk_stack = nullptr;
}

namespace {

// A closing bracket left last in a clause without Chinese children goes into the clause's text D.
void TakeClosingBracket(JcSentence& s, int clause, int r) {
  int b = r;
  for (int steps = 0; b != 0 && !IsActive(s, b) && steps < kWalkLimit; ++steps) b = Node(s, b).prev;
  if (b == 0 || !IsActive(s, b)) return;
  static const std::vector<std::string> kClosing = [] {
    std::vector<std::string> out;
    for (const char* c : {"』", "」", "》", "＞", "〕", "】", "≫", "｝", "］", "’", "）", "〉"}) {
      out.push_back(Utf8ToShiftJis(c));
    }
    return out;
  }();
  std::string_view surface = Text(Word(s, b).surface);
  if (std::find(kClosing.begin(), kClosing.end(), surface) == kClosing.end()) return;
  for (const PendingText& p : s.pending) {
    if (p.start != 0 && Word(s, p.start).parent == Word(s, b).parent) return;
  }
  const TranslationEntry* e = Node(s, b).translations;
  std::string text(e != nullptr ? Text(e->chinese) : surface);
  text += Text(Node(s, clause).text_d);
  SetText(EditNode(s, clause).text_d, text);
  EditNode(s, b).active = 0;
}

}  // namespace

void OrderClauses(JcSentence& s) {
  SaveClauseState(s);
  for (int i = 1; i <= s.clause.last_node && i < kMaxNodes; ++i) {
    if (IsUnlinked(s, i)) continue;
    int r = Word(s, i).right_child;
    s.clause.linear_root = r;
    if (!IsUnlinked(s, r) && !IsNotAgendaHead(s, r)) {
      LinearizeFromRoot(s);
      BuildOutputOrder(s);
      int last = OutputOrderLast(s);
      TransferRecord& clause = EditNode(s, i);
      clause.left_child = s.clause.first_output;
      clause.right_child = last;
      EditNode(s, s.clause.first_output).parent = i;
      EditNode(s, last).parent = i;
      FreeOrderNodes(s);
      FreeWalkCells(s);
      CreateOrderLists(s);
    } else if (IsUnlinked(s, r) && HasACode(s, i)) {
      TakeClosingBracket(s, i, r);
    }
  }
  RestoreClauseState(s);
}

}  // namespace karavel::transfer

// The sentence work area: reset, relation slots, and the preparation of the Chinese records.
#include "karavel/transfer/sentence.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

AgendaItem* NewSentinel() { return new (std::nothrow) AgendaItem{}; }

void FreeList(AgendaItem*& list) {
  for (int steps = 0; list != nullptr && steps < kListLimit; ++steps) {
    AgendaItem* next = list->next;
    delete list;
    list = next;
  }
  list = nullptr;
}

void ResetWordRecord(WordRecord& w, int i) {
  w = WordRecord{};
  w.left_sibling = i - 1;
  w.right_sibling = i + 1;
  w.head_daughter = i;
}

void ResetTransferRecord(TransferRecord& r) {
  r = TransferRecord{};  // translation chains are freed by the driver before a reset
  r.mark1 = r.mark2 = 'A';
  r.gate = 1;
  r.mark[0] = '*';
  r.active = 1;
}

}  // namespace

bool ResetJcSentence(JcSentence& s) {
  s.relations = NewSentinel();
  if (s.relations == nullptr) return false;
  s.agenda = NewSentinel();
  if (s.agenda == nullptr) return FreeRelationLists(s), false;
  s.saved_clause = new (std::nothrow) ClauseState{};
  if (s.saved_clause == nullptr) return FreeRelationLists(s), false;

  for (int i = 0; i < kMaxNodes; ++i) ResetWordRecord(s.words[i], i);
  s.words[kMaxNodes - 1].right_sibling = 0;
  s.node_count = s.spare_counter = s.root = s.root_phrase = s.frame_lines = 0;
  s.first_phrase = 1;
  s.words[0] = WordRecord{};
  s.words[1].left_sibling = 0;
  for (TransferRecord& r : s.nodes) ResetTransferRecord(r);
  return true;
}

void FreeRelationLists(JcSentence& s) {
  FreeList(s.relations);
  FreeList(s.agenda);
  delete s.saved_clause;
  s.saved_clause = nullptr;
}

int RelationSlotNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'D' || code[1] == '0') return 0;
  int k = 0;
  auto [end, error] = std::from_chars(code.data() + 1, code.data() + code.size(), k);
  if (error != std::errc{} || end != code.data() + code.size()) return 0;
  return k >= 1 && k <= kRelationSlots ? k : 0;
}

void ClearRelationSlots(JcSentence& s, int node) {
  for (std::int32_t& slot : EditWord(s, node).relation_slots) slot = 0;
}

void SetRelationSlot(JcSentence& s, int node, std::string_view code, int head) {
  if (node < 1) return;
  ClearRelationSlots(s, node);
  if (int k = RelationSlotNumber(code)) EditWord(s, node).relation_slots[k - 1] = head;
}

void InitTransferRecord(JcSentence& s, int node) {
  TransferRecord& r = EditNode(s, node);
  bool referenced = Text(r.mark) == "K";
  std::string_view keep_template = Text(r.template_text);
  char saved_template[sizeof r.template_text];
  char saved_label[sizeof r.relation_label];
  SetText(saved_template, keep_template);
  SetText(saved_label, Text(r.relation_label));
  FreeTranslationList(s, node);
  r = TransferRecord{};
  r.mark1 = r.mark2 = 'A';
  r.class_letter = 'z';
  r.gate = 1;
  r.active = 1;
  SetText(r.mark, referenced ? "K" : "*");
  SetText(r.template_text, Text(saved_template));
  SetText(r.relation_label, Text(saved_label));
}

void FreeTranslationList(JcSentence& s, int node) {
  if (!InArrays(node)) return;
  TranslationEntry*& head = s.nodes[node].translations;
  for (int steps = 0; head != nullptr && steps < kListLimit; ++steps) {
    TranslationEntry* next = head->next;
    delete head;
    head = next;
  }
  head = nullptr;
}

void FreeTranslationLists(JcSentence& s) {
  for (int i = 0; i < kMaxNodes; ++i) FreeTranslationList(s, i);
}

int CheckTemporalHead(JcSentence& s, int word) {
  int h = FirstWordOf(s, Word(s, word).head_phrase);
  std::string_view base = Text(Word(s, h).base_form);
  const std::string& before = Sj<"前">();
  const std::string& after = Sj<"後">();
  bool temporal = base == after || base == Sj<"以前">() || base == Sj<"以後">() || base == Sj<"中">();
  if (!temporal && (!IsVerbLike(s, word) || base != before)) return 1;
  if (base == before) {
    SetText(EditNode(s, h).main_text, zh::kBefore);
  } else if (base == after) {
    SetText(EditNode(s, h).main_text, zh::kAfter);
  }
  return 0;
}

namespace {

bool HeadPhraseHasS12(const JcSentence& s, int i) {
  return CodeInList(Text(Word(s, Word(s, i).head_phrase).s_features), "S12");
}

void GiveClassLetter(JcSentence& s, int i) {
  const WordRecord& w = Word(s, i);
  std::string_view relation = Text(w.relation);
  TransferRecord& r = EditNode(s, i);
  auto temporal_or_keep = [&] {
    if (!HeadPhraseHasS12(s, i)) r.class_letter = 't';
  };
  if (relation == "D3" && CheckTemporalHead(s, i)) return temporal_or_keep();
  if (relation == "D7" && CheckTemporalHead(s, i)) return temporal_or_keep();
  if (relation == "D14" && CheckTemporalHead(s, i)) {
    if (!HeadPhraseHasS12(s, i) && Text(w.case_value).find("NO2") == std::string_view::npos) {
      r.class_letter = 't';
    }
    return;
  }
  if (CodeInList(Text(w.ab_features), "B34") && CheckTemporalHead(s, i)) return temporal_or_keep();
  if (CodeInList(Text(w.ab_features), "B35") && CheckTemporalHead(s, i)) return temporal_or_keep();
  if (!IsConjecturalEnd(s, i) || IsLeaf(s, i)) {
    r.class_letter = 'z';
  } else if (int right = w.right_child; Word(s, right).left_child == 0 && Word(s, right).right_child == 0) {
    r.class_letter = 'l';
  }
}

// The quality at i is denied, ない or ある right after it or after a は or も (静かではない, 高くはない,
// 静かではありません): not a manner of a verb nor a clause of its own.
bool IsDeniedQuality(const JcSentence& s, int i) {
  int next = i + 1;
  if (IsParticle(s, next) && (SurfaceIs(s, next, Sj<"は">()) || SurfaceIs(s, next, Sj<"も">()))) ++next;
  std::string_view next_base = Text(Word(s, next).base_form);
  return next_base == Sj<"ない">() || next_base == Sj<"ある">();
}

// An adjective in its continuative form before a predicate becomes an adverb in Chinese.
void GiveAdverbialAdjective(JcSentence& s, int i) {
  if (!IsNaAdjectiveRenyou(s, i) && !IsAdjectiveRenyou(s, i)) return;
  if (IsDeniedQuality(s, i)) return;
  if (ActiveSurfaceIs(s, i, Sj<"深く">())) {
    SetText(EditNode(s, i).main_text, zh::kDeeplyAdverb);
    return;
  }
  TranslationEntry* first = Node(s, i).translations;
  if (i < 1 || first == nullptr) return;
  std::string_view class_code = Text(first->class_code);
  std::string_view chinese = Text(first->chinese);
  if (class_code.find('A') == class_code.npos || class_code.find('F') != class_code.npos) return;
  if (chinese.size() != 2 || !IsDoubleByteLead(ByteCode::Qx, static_cast<unsigned char>(chinese[0]))) return;
  if (Text(Word(s, i - 1).pos_group) == "8" || SurfaceIs(s, i - 1, Sj<"より">())) return;
  // Before なる and する the adjective is the state reached, not a manner (安くする: 便宜一点).
  if (BaseFormIs(s, i + 1, Sj<"なる">()) || BaseFormIs(s, i + 1, Sj<"する">()) || Text(Word(s, i).pos_group) == "14") {
    return;
  }
  std::string prefixed(zh::kAdjectiveAdverbPrefix);
  prefixed += chinese;
  SetText(first->chinese, prefixed);
}

// What may follow the predicate of a plain statement: the copula, a final particle that does not
// ask, the closing punctuation other than a question mark (with `or_question`, also か and ？).
// でしょ？, よね？ and んじゃない？ after word i ask the hearer to agree with what is stated (这个很贵吧？).
bool AsksToAgree(const JcSentence& s, int i) {
  for (int j = i + 1; j <= s.node_count && IsLeaf(s, j); ++j) {
    std::string_view w = Text(Word(s, j).surface);
    bool granted = w.starts_with(Sj<"でしょ">()) || w.starts_with(Sj<"だろ">());
    bool yone = w == Sj<"ね">() && SurfaceIs(s, j - 1, Sj<"よ">());
    bool explained = w == Sj<"じゃ">() && BaseFormIs(s, j + 1, Sj<"ない">()) &&
                     (SurfaceIs(s, j - 1, Sj<"ん">()) || SurfaceIs(s, j - 1, Sj<"の">()));
    if (granted || yone || explained) return true;
  }
  return false;
}

bool EndsPlainStatement(const JcSentence& s, int i, bool or_question = false) {
  if (AsksToAgree(s, i)) return true;
  for (int j = i + 1; j <= s.node_count && IsLeaf(s, j); ++j) {
    bool asks = SurfaceIs(s, j, Sj<"か">()) || SurfaceIs(s, j, Sj<"かな">()) || SurfaceIs(s, j, Sj<"かしら">()) ||
                SurfaceIs(s, j, Sj<"の">()) || SurfaceIs(s, j, Sj<"？">()) || SurfaceIs(s, j, "?");
    // そうだ of hearsay reports a statement (寒いそうだ: 听说很冷); ようだ, みたいだ and らしい report what
    // one gathers as one (高いようだ: 好像很贵).
    bool hearsay = j == i + 1 && IsTerminalForm(s, i) &&
                   BaseFormIsOneOf(s, j, {&Sj<"そうだ">(), &Sj<"ようだ">(), &Sj<"みたいだ">(), &Sj<"らしい">()});
    bool closing = BaseFormIs(s, j, Sj<"だ">()) || IsFinalParticle(s, j) || IsSymbolWord(s, j) || hearsay;
    if ((asks && !or_question) || !(closing || asks)) return false;
  }
  return true;
}

// ほど after a clause says how far the quality goes (眠れないほどうるさい: 很吵，睡不着), not "as … as" or
// "the more … the more" (早ければ早いほど).
bool IsClauseOfExtent(const JcSentence& s, int k) {
  if (k < 2 || (!IsPredicateWord(s, k - 1) && !IsInflectingSuffix(s, k - 1))) return false;
  for (int j = std::max(1, k - 3); j < k - 1; ++j) {
    if (IsConditionalForm(s, j) || SurfaceIs(s, j, Sj<"ば">())) return false;
  }
  return true;
}

// A degree or quantity adverb (とても, 少し, もっと, 一番, そんなに) or a comparison (より, ほど, のほうが)
// before word i.
bool HasDegreeBefore(const JcSentence& s, int i) {
  for (int k = 1; k < i; ++k) {
    bool degree = (IsAdverb(s, k) && (Text(Word(s, k).pos_subgroup) == "2" || Text(Word(s, k).pos_subgroup) == "3") &&
                   !IsEveryone(s, k)) ||
                  IsSoMuch(s, k);
    bool hou = (SurfaceIs(s, k, Sj<"ほう">()) || SurfaceIs(s, k, Sj<"方">())) && SurfaceIs(s, k + 1, Sj<"が">());
    bool hodo = SurfaceIs(s, k, Sj<"ほど">()) && !IsClauseOfExtent(s, k);
    bool comparison = hou || (IsParticle(s, k) && (SurfaceIs(s, k, Sj<"より">()) || hodo));
    if (degree || comparison) return true;
  }
  return false;
}

// A plain adjective alone is an exclamation (危ない！), not a statement; in the past it tells how it
// was (楽しかった！: 很开心！).
bool IsExclamation(const JcSentence& s, int i) {
  return i == 1 && !BaseFormIs(s, i + 1, Sj<"だ">()) && !IsNaAdjective(s, i) && !IsAdjectivePast(s, i);
}

// 暑いね, すごいね: a quality exclaimed alone, shared with the listener by a closing ね.
bool IsSharedExclamation(const JcSentence& s, int i) {
  return IsExclamation(s, i) && SurfaceIs(s, i + 1, Sj<"ね">()) &&
         (SurfaceIs(s, i + 2, Sj<"。">()) || SurfaceIs(s, i + 2, Sj<"！">()) || i + 2 > s.node_count);
}

// The quality at i, with its copula, closes the sentence with ね (今日は寒いですね): shared with the
// listener. Returns the ね's word, or 0.
int SharingNeAfter(const JcSentence& s, int i) {
  int j = BaseFormIs(s, i + 1, Sj<"だ">()) ? i + 2 : i + 1;
  if (!SurfaceIs(s, j, Sj<"ね">()) || !IsFinalParticle(s, j)) return 0;
  if (j < s.node_count && !IsSymbolWord(s, j + 1)) return 0;
  return j;
}

// Xがいい chooses X (通路側の席がいい: 靠过道的座位好) rather than praising it; shared with ね it
// praises (天気がいいですね: 天气很好啊).
bool NamesAChoice(const JcSentence& s, int i) {
  bool good = (BaseFormIs(s, i, Sj<"いい">()) || BaseFormIs(s, i, Sj<"良い">()) || BaseFormIs(s, i, Sj<"よい">())) &&
              SharingNeAfter(s, i) == 0;
  for (int k = 1; good && k < i; ++k) {
    if (ActiveSurfaceIs(s, k, Sj<"が">())) return true;
  }
  return false;
}

// Qualities joined by a て-form (安くておいしい: 便宜又好吃) share one degree or none; a comma after
// the て-form, or a subject of its own, closes a clause of cause (路很窄，很危险; 风很大，很冷).
bool FollowsJoinedQuality(const JcSentence& s, int i) {
  for (int k = 1; k < i; ++k) {
    if (Text(Word(s, k).pos_group) == "3" && IsAdjectiveTeForm(s, k) && !SurfaceIs(s, k + 1, Sj<"、">()) &&
        !ClosesClauseOfItsOwnSubject(s, k)) {
      return true;
    }
  }
  return false;
}

// The second of two qualities joined by a て-form takes 又 (便宜又好吃, 离车站近又方便).
void GiveAlsoToJoinedQuality(JcSentence& s, int i) {
  int k = i - 1;
  if (k < 1 || !IsActive(s, i) || Text(Word(s, i).pos_group) != "3" || Text(Word(s, k).pos_group) != "3") return;
  if (!IsAdjectiveTeForm(s, k) || ClosesClauseOfItsOwnSubject(s, k) || FirstTranslation(s, i).empty()) return;
  PrefixFirstTranslation(s, i, zh::kMata);
}

// Chinese pauses after such a clause of cause whether or not the Japanese writes its comma
// (风很大，很冷; 工作很忙，没有休息).
void GiveCommaToClauseOfCause(JcSentence& s, int i) {
  if (!IsActive(s, i) || !ClosesClauseOfItsOwnSubject(s, i) || i + 1 > s.node_count) return;
  if (IsSymbolWord(s, i + 1) || IsParticle(s, i + 1)) return;
  AppendSideText(s, PhraseHeadOf(s, i), SideText::kD, zh::kComma);
}

// Too much of a quality or an act, in the て-form, is the cause of what follows: Chinese pauses
// after it (太热了，什么都不想做; 喝太多了，头疼).
void GiveCommaToExcessOfCause(JcSentence& s, int i) {
  if (!IsExcessTeForm(s, i) || IsSymbolWord(s, i + 1)) return;
  AppendSideText(s, PhraseHeadOf(s, i), SideText::kD, zh::kComma);
}

// A subject (が) in the clause that ends before word i.
bool ClauseHasSubject(const JcSentence& s, int i) {
  for (int k = i - 1; k > 1 && !IsSymbolWord(s, k); --k) {
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"が">())) return true;
  }
  return false;
}

// A thing being somewhere, or an event with a subject of its own, in the て-form right before the
// quality that closes the sentence says why it is so (駅の近くにあって便利です: 在车站附近，很方便; 雨が
// 降って寒い: 下雨了，很冷): Chinese pauses after it. A feeling about one's own act (会えてうれしい)
// and leave asked (座っていい) are no such cause.
void GiveCommaToActionOfCause(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "2" || !IsVerbTeForm(s, i) || i + 1 > s.node_count) return;
  bool being = BaseFormIsOneOf(s, i, {&Sj<"ある">(), &Sj<"いる">()});
  if (!being && !ClauseHasSubject(s, i)) return;
  int quality = i + 1;
  if (Text(Word(s, quality).pos_group) != "3" || !IsAdjectiveStatementEnd(s, quality)) return;
  AppendSideText(s, PhraseHeadOf(s, i), SideText::kD, zh::kComma);
}

// もう before a quality that ends a statement or a question: the quality has come to be (已经晚了,
// 已经没事了吗).
bool FollowsAlready(const JcSentence& s, int i) {
  return i > 1 && IsAdverb(s, i - 1) && SurfaceIs(s, i - 1, Sj<"もう">());
}

// A noun or a な-adjective's stem said as the predicate after もう has come to be so too (もう春だ:
// 已经是春天了; もう無理: 已经不行了; もう大丈夫？: 已经没事了吗？); a count after もう is one more (再一杯).
bool IsStateNamed(const JcSentence& s, int i) {
  if (IsNaAdjective(s, i)) return Text(Word(s, i).conj_form) == "1";
  std::string_view part = Text(Word(s, i).pos_subgroup);
  return Text(Word(s, i).pos_group) == "6" && (part == "1" || part == "2" || part == "10");
}

void GiveStateReached(JcSentence& s, int i) {
  bool quality = IsAdjectiveStatementEnd(s, i) && Text(Word(s, i).pos_group) == "3";
  if (!(quality || IsStateNamed(s, i)) || !IsActive(s, i)) return;
  if (!FollowsAlready(s, i) || !EndsPlainStatement(s, i, true) || !Text(Node(s, i).text_a).empty()) return;
  if (EndsWithCode(SaidChinese(s, i), zh::kAspectFirst)) return;  // お腹いっぱい: 吃饱了 says it already
  SetSideText(s, i, SideText::kA, zh::kAspectFirst);
}

// A quality in its て form that keeps what follows from happening is too much of it (忙しくて、まだ昼ご飯
// を食べていません: 太忙了，还没吃午饭; 寒くて外に出られない: 太冷了，出不去), not a mere statement (很忙).
bool KeepsItFromHappening(const JcSentence& s, int i) {
  // ても grants it instead (暑くても、窓を開けません: 即使热也不开窗户).
  if (!IsAdjectiveTeForm(s, i) || IsParticle(s, i + 1)) return false;
  int clause = PhraseHeadOf(s, i);
  int main = HeadPhraseOf(s, clause);
  bool acts = main > 0 && Text(Word(s, FirstWordOf(s, main)).pos_group) == "2";
  return acts && main != clause && IsNegatedPhrase(s, main);
}

// A quality that closes a clause of reason or contrast (荷物が重いので, 忙しいですが) or a て-form
// clause of cause (うるさくて、眠れない): Chinese states it as a main clause would (行李很重，…).
bool EndsReasonOrContrastClause(const JcSentence& s, int i) {
  if (IsAdjectiveTeForm(s, i)) {
    if (IsDeniedQuality(s, i)) return false;
    return SurfaceIs(s, i + 1, Sj<"、">()) || ClosesClauseOfItsOwnSubject(s, i) || KeepsItFromHappening(s, i) ||
           (i + 1 <= s.node_count && IsLeaf(s, i + 1) && Text(Word(s, i + 1).pos_group) == "2");
  }
  if (!IsAdjectiveStatementEnd(s, i) && !IsNaAdjectiveAdnominal(s, i)) return false;
  int j = i + 1;
  if (IsAdjectiveStatementEnd(s, i) && BaseFormIs(s, j, Sj<"だ">())) ++j;
  if (!IsParticle(s, j)) return false;
  for (std::string_view linker : {Sj<"ので">(), Sj<"から">(), Sj<"が">(), Sj<"けど">(), Sj<"けれど">(),
                                  Sj<"けれども">(), Sj<"のに">(), Sj<"わりに">(), Sj<"割に">()}) {
    if (SurfaceIs(s, j, linker)) return Text(Word(s, j).pos_subgroup) == "3";
  }
  return false;
}

// A stated quality closed by ね (今日は寒いですね) shares it with the listener: 啊 (今天很冷啊).
void GiveSharedStatementClose(JcSentence& s, int i) {
  int j = SharingNeAfter(s, i);
  if (j != 0) SetMainText(s, j, zh::kExclaimedNe);
}

// A quality judged with と思う (この店は安いと思う) or told with と言う (忙しいと言っていた) is stated in the
// thought or the words as in a main clause (我觉得这家店很便宜, 他说很忙); a thought denied keeps it bare
// (不觉得贵).
bool ClosesAnOpinion(const JcSentence& s, int i) {
  if (!IsAdjectiveStatementEnd(s, i) || !IsParticle(s, i + 1)) return false;
  if (!SurfaceIs(s, i + 1, Sj<"と">()) && !SurfaceIs(s, i + 1, Sj<"って">())) return false;
  return BaseFormIsOneOf(s, i + 2, {&Sj<"思う">(), &Sj<"おもう">(), &Sj<"言う">(), &Sj<"いう">()}) &&
         !IsNegatedPhrase(s, PhraseHeadOf(s, i + 2));
}

// A count right before a quality says how much more it is (姉は三歳年上です: 姐姐大三岁): no 很.
bool FollowsACount(const JcSentence& s, int i) {
  return i > 2 && IsActive(s, i - 1) && (IsNumeral(s, i - 1) || (IsCounterSuffix(s, i - 1) && IsNumeral(s, i - 2)));
}

// A quality in excess: 太 before it and 了 after it (太热了), its own degree word (很多) giving way.
bool SayInExcess(JcSentence& s, int i) {
  std::string_view quality = FirstTranslation(s, i);
  std::string_view own_degree = zh::kAdjectiveAdverbPrefix;
  if (quality.size() > own_degree.size() && quality.starts_with(own_degree)) quality.remove_prefix(own_degree.size());
  std::string excess(zh::kRatherAdverbPrefix);
  excess += quality;
  excess += zh::kAspectFirst;
  return SetMainText(s, i, excess);
}

// Chinese states a quality with a degree word: a gradable adjective (class "A"; "A0" takes none)
// that ends a plain statement, or a clause of reason or contrast, becomes 很 + adjective (这个房间很
// 安静), unless a degree word or a comparison is there already. A question or a negation keeps the
// bare adjective (贵吗, 不贵).
void GiveDegreeToStatedQuality(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "3") return;
  bool clause = EndsReasonOrContrastClause(s, i) || ClosesAnOpinion(s, i);
  if (!clause && !IsAdjectiveStatementEnd(s, i)) return;
  TranslationEntry* first = Node(s, i).translations;
  if (first == nullptr || Text(first->class_code) != "A" || Text(first->chinese).empty()) return;
  if (!(clause || EndsPlainStatement(s, i)) || HasDegreeBefore(s, i) || FollowsAlready(s, i) ||
      NamesAChoice(s, i) || FollowsJoinedQuality(s, i) || FollowsACount(s, i)) {
    return;
  }
  if (KeepsItFromHappening(s, i) && SayInExcess(s, i)) {
    if (!SurfaceIs(s, i + 1, Sj<"、">())) AppendSideText(s, PhraseHeadOf(s, i), SideText::kD, zh::kComma);
    return;
  }
  // A feeling toward a thing says it after itself (很期待旅行): a 啊 for ね would come before it.
  bool has_object = IsLikingWord(s, i);
  if (!clause && IsSharedExclamation(s, i) && !has_object) {
    // 好热啊; いい is 好 itself (好啊).
    if (!BaseFormIsOneOf(s, i, {&Sj<"いい">(), &Sj<"良い">(), &Sj<"よい">()})) {
      PrefixFirstTranslation(s, i, zh::kExclaimedDegree);
    }
    SetMainText(s, i + 1, zh::kExclaimedNe);
    return;
  }
  if (!clause && IsExclamation(s, i)) {
    // Cried out alone it is 好… (すごい！: 好厉害！ 寒い！: 好冷！); said plainly it stays bare (眠い: 困), and
    // so does a warning (危ない！: 危险！).
    bool cried = SurfaceIs(s, i + 1, Sj<"！">()) || SurfaceIs(s, i + 1, "!");
    if (cried && !BaseFormIsOneOf(s, i, {&Sj<"いい">(), &Sj<"良い">(), &Sj<"よい">(), &Sj<"危ない">(), &Sj<"あぶない">()})) {
      PrefixFirstTranslation(s, i, zh::kExclaimedDegree);
    }
    return;
  }
  PrefixFirstTranslation(s, i, zh::kAdjectiveAdverbPrefix);
  if (!clause && !has_object) GiveSharedStatementClose(s, i);
}

// よかった said of how things turned out, with no thing named as good (よかった！ 間に合ってよかった, 無事で
// よかった): relief, 太好了; このホテル、よかった or 天気がよかった says the thing was good.
void GiveRelief(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdjectivePast(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"いい">(), &Sj<"良い">(), &Sj<"よい">()})) {
    return;
  }
  if (!EndsPlainStatement(s, i)) return;
  // それはよかった answers news with relief too: 那太好了.
  bool that = i == 3 && ActiveSurfaceIs(s, 1, Sj<"それ">()) && SurfaceIs(s, 2, Sj<"は">());
  for (int k = 1; k < i && !that; ++k) {
    bool named = IsParticle(s, k) && (SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"が">()) || SurfaceIs(s, k, Sj<"も">()));
    bool topic = SurfaceIs(s, k, Sj<"、">()) && k > 1 && IsNounLike(s, k - 1);
    if (named || topic || (k == i - 1 && IsNounLike(s, k))) return;
  }
  if (that) SetMainText(s, 1, zh::kThatThen);
  SetMainText(s, i, zh::kRelief);
}

// The last of the auxiliaries right after verb v (ている, ます, た): where its predicate ends.
int LastAuxiliaryAfter(const JcSentence& s, int v) {
  int end = v;
  while (end + 1 <= s.node_count && end + 1 < kMaxNodes && IsLeaf(s, end + 1) && Text(Word(s, end + 1).pos_group) == "14") {
    ++end;
  }
  return end;
}

// A feeling verb felt in the past or still felt with ている, closing a statement or a clause of reason,
// is said as the state one was or is in: 很 before it and no 了 (困りました: 很为难, 驚いています: 很吃惊),
// as a quality stated is; after a degree word the bare state (真为难).
void GiveDegreeToFeltState(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "2" || !TellsAFeeling(s, i) || !Text(Node(s, i).main_text).empty()) {
    return;
  }
  int end = LastAuxiliaryAfter(s, i);
  bool felt = false;
  for (int k = i; k <= end; ++k) felt = felt || IsPastForm(s, k) || BaseFormIs(s, k, Sj<"いる">());
  bool reason = IsParticle(s, end + 1) && (SurfaceIs(s, end + 1, Sj<"ので">()) || SurfaceIs(s, end + 1, Sj<"から">()));
  if (!felt || IsNegatedPhrase(s, PhraseHeadOf(s, i)) || !(reason || EndsPlainStatement(s, end))) return;
  TranslationEntry* first = EditNode(s, i).translations;
  if (first == nullptr) return;
  SetText(first->code, "000");
  if (!HasDegreeBefore(s, i)) PrefixFirstTranslation(s, i, zh::kAdjectiveAdverbPrefix);
}

// A noun had as a quality (人気がある: 受欢迎, which the expression rule chooses) that ends a plain
// statement is stated as an adjective is, with 很 (这家餐厅很受欢迎), unless a degree word or a
// comparison is there; denied, it stays a thing not had.
void GiveDegreeToQualityHad(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "6" || !IsParticle(s, i + 1) || !SurfaceIs(s, i + 1, Sj<"が">())) {
    return;
  }
  if (!ActiveBaseFormIs(s, i + 2, Sj<"ある">()) && !ActiveBaseFormIs(s, i + 2, Sj<"有る">())) return;
  int end = i + 2;
  for (; end < s.node_count && BaseFormIs(s, end + 1, Sj<"ます">()); ++end) {
  }
  if (!EndsPlainStatement(s, end) || HasDegreeBefore(s, i)) return;
  int steps = 0;
  for (TranslationEntry* t = EditNode(s, i).translations; t != nullptr && steps < kListLimit; t = t->next, ++steps) {
    if (Text(t->class_code) != "A" || Text(t->chinese).empty()) continue;
    SetText(t->chinese, std::string(zh::kAdjectiveAdverbPrefix) + std::string(Text(t->chinese)));
    return;
  }
}

// A は topic before word i.
bool HasTopicBefore(const JcSentence& s, int i) {
  for (int k = 1; k < i; ++k) {
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"は">())) return true;
  }
  return false;
}

// A quality whose Chinese is a 的-phrase is stated with 是 (是真的, 那是真的吗); asked alone it
// stays the bare 真的吗 ("really?").
void GiveCopulaToDeQuality(JcSentence& s, int i) {
  if (!IsAdjectiveStatementEnd(s, i) || !IsActive(s, i) || !IsDeQuality(s, i)) return;
  if (EndsPlainStatement(s, i) || HasTopicBefore(s, i)) PrefixFirstTranslation(s, i, zh::kCopula);
}

// Only marks and final particles (よ, ね, か, の) follow word j-1 to the sentence's end.
bool EndsSentenceFrom(const JcSentence& s, int j) {
  for (; j <= s.node_count && IsLeaf(s, j); ++j) {
    if (!IsSymbolWord(s, j) && !IsFinalParticle(s, j)) return false;
  }
  return true;
}

// Being late is what is about to befall one when said plainly at the end, of now (ごめん、遅れる: 对不起，
// 要迟到了; 急がないと間に合わない: 不快点就要来不及了), unless it is a habit (いつも遅れる: 总是迟到).
bool IsHabitWord(const JcSentence& s, int w) {
  for (std::string_view habit : {Sj<"いつも">(), Sj<"よく">(), Sj<"毎日">(), Sj<"毎朝">(), Sj<"時々">(),
                                 Sj<"ときどき">(), Sj<"たまに">(), Sj<"普通">()}) {
    if (ActiveSurfaceIs(s, w, habit)) return true;
  }
  return false;
}

void GiveLatenessToCome(JcSentence& s, int i) {
  if (!IsActive(s, i) || !Text(Node(s, i).text_a).empty()) return;
  bool late = IsVerbBaseForm(s, i) &&
              BaseFormIsOneOf(s, i, {&Sj<"遅れる">(), &Sj<"おくれる">(), &Sj<"乗り遅れる">(), &Sj<"遅刻する">()});
  bool too_late = BaseFormIsOneOf(s, i, {&Sj<"間に合う">(), &Sj<"まにあう">()}) && BaseFormIs(s, i + 1, Sj<"ない">()) &&
                  IsTerminalForm(s, i + 1) && !IsPastForm(s, i + 1);
  int end = too_late ? i + 2 : i + 1;
  if (!(late || too_late) || !EndsPlainStatement(s, end - 1) || !EndsSentenceFrom(s, end)) return;
  if (late && BaseFormIs(s, i + 1, Sj<"ない">())) return;
  // もう says it is too late already (もう間に合わない: 已经来不及了); このままだと says its own 要…了.
  for (int k = 1; k < i; ++k) {
    if (IsHabitWord(s, k) || ActiveSurfaceIs(s, k, Sj<"もう">()) || SurfaceIs(s, k, Sj<"まま">())) return;
  }
  int phrase = PhraseHeadOf(s, i);
  if (!SlotText(Node(s, phrase), 5).empty()) return;
  SetSlotText(s, phrase, 5, zh::kBoundToCome);
  // 了 closes the clause, after what one misses (就要错过火车了); 来不及 takes it itself, as a clause of
  // condition gives it too.
  if (too_late) {
    SetSideText(s, i, SideText::kA, zh::kAspectFirst);
  } else if (Text(Node(s, phrase).text_c).empty()) {
    SetSideText(s, phrase, SideText::kC, zh::kAspectFirst);
  }
}

// An act proposed: a verb before ましょう, or a volitional verb that ends the sentence (休もうよ, 帰ろうか).
bool IsProposed(const JcSentence& s, int v) {
  if (Text(Word(s, v).pos_group) != "2") return false;
  if (IsVolitionalVerb(s, v) && v + 1 <= s.node_count && EndsSentenceFrom(s, v + 1)) return true;
  return SurfaceIs(s, v + 1, Sj<"ましょ">()) || SurfaceIs(s, v + 1, Sj<"ましょう">());
}

// An action asked for or proposed: a て-form before ください, or one that ends a casual sentence
// (ちょっと待って, ちょっと待ってて) or ends before the reason for it said as an afterthought
// (ちょっと待ってて、すぐ戻るから), or a proposal.
bool IsAskedFor(const JcSentence& s, int v) {
  if (Text(Word(s, v).pos_group) != "2") return false;
  if (IsVerbTeForm(s, v)) {
    int end = BaseFormIs(s, v + 1, Sj<"いる">()) && IsVerbTeForm(s, v + 1) ? v + 1 : v;
    return SurfaceIs(s, end + 1, Sj<"ください">()) || SurfaceIs(s, end + 1, Sj<"下さい">()) ||
           (end + 1 <= s.node_count && EndsSentenceFrom(s, end + 1) && !SurfaceIs(s, end + 1, Sj<"か">())) ||
           EndsBeforeAnAfterthoughtReason(s, end);
  }
  return IsProposed(s, v);
}

// Leave asked or given for an act: its て-form before (も) いい or よい (見てもいいですか, 使っていい？).
bool IsLeaveFor(const JcSentence& s, int v) {
  if (Text(Word(s, v).pos_group) != "2" || !IsVerbTeForm(s, v)) return false;
  int k = SurfaceIs(s, v + 1, Sj<"も">()) ? v + 2 : v + 1;
  return SurfaceIs(s, k, Sj<"いい">()) || SurfaceIs(s, k, Sj<"よい">()) || SurfaceIs(s, k, Sj<"良い">()) ||
         SurfaceIs(s, k, Sj<"よろしい">());
}

// The quality a manner adverb names (ゆっくり: 慢): its further translation of class A, or "".
std::string_view QualityOfManner(const JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdverb(s, i)) return {};
  int steps = 0;
  for (const TranslationEntry* t = Node(s, i).translations; t != nullptr && steps < kListLimit; t = t->next, ++steps) {
    if (Text(t->class_code) == "A") return Text(t->chinese);
  }
  return {};
}

// A little more of a manner, asked for (もう少しゆっくり歩いてください): the quality and 一点 follow the
// verb (请再走慢一点, 请说慢一点); もう少し keeps its 再.
bool GiveMannerALittle(JcSentence& s, int i, bool more) {
  std::string_view quality = QualityOfManner(s, i + 1);
  if (quality.empty() || !IsAskedFor(s, i + 2) || !Text(Node(s, i + 2).text_a).empty()) return false;
  std::string text(quality);
  text += zh::kALittle;
  if (!SetSideText(s, i + 2, SideText::kA, text)) return false;
  SwitchOff(s, i + 1);
  if (!more) SwitchOff(s, i);
  return true;
}

// The object of verb v: its を phrase, or the が phrase of a potential verb (中国語が話せる).
int ObjectLeafOf(const JcSentence& s, int v) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    std::string_view label = Text(it->label);
    bool object = label == "D11" || ((label == "D9" || label == "D20") && IsPotentialVerb(s, v));
    if (object && ChainStart(s, it->head) == v) return HeadLeafOf(s, it->dependent);
  }
  return 0;
}

// A little of a thing done (ご飯を少し食べました, 中国語が少し話せます, 少し日本語を勉強しました): 一点 goes
// before the object (吃了一点米饭, 会说一点汉语, 学了一点日语). A pronoun or a person is no amount.
bool GiveALittleOfTheObject(JcSentence& s, int i, int act) {
  int object = ObjectLeafOf(s, act);
  // A pronoun, a person or an act named with の (返すのを少し待って) is no amount.
  if (object < 1 || object == i || object > act || Text(Word(s, object).pos_group) == "7" ||
      Text(Word(s, object).pos_subgroup) == "8" || IsPersonOrOrganization(s, object)) {
    return false;
  }
  TranslationEntry* first = EditNode(s, object).translations;
  if (first == nullptr || Text(first->chinese).empty()) return false;
  std::string prefixed(zh::kALittle);
  prefixed += Text(first->chinese);
  SetText(first->chinese, prefixed);
  SwitchOff(s, i);
  return true;
}

// What was done for one (見てもらいました, 作ってくれた) is told, not asked.
bool IsAskedOfSomeone(const JcSentence& s, int v) {
  if (IsAskedFor(s, v) || BaseFormIsOneOf(s, v + 1, {&Sj<"もらえる">(), &Sj<"いただける">()})) return true;
  if (!BaseFormIsOneOf(s, v + 1, {&Sj<"もらう">(), &Sj<"くれる">(), &Sj<"いただく">()})) return false;
  for (int k = v + 1; k <= s.node_count && k <= v + 3; ++k) {
    if (IsPastForm(s, k)) return false;
  }
  return true;
}

// もう一度 before an action asked for: 再 before the verb and 一次 after it (请再说一次).
// A noun said as a verb with する (確認してください) carries the verb's texts itself.
// Wished or planned, not yet done (もう一度行きたい, もう一度食べに行こう): the first verb of the clause
// after もう一度 takes 一次 (想再去一次, 再去吃一次饺子); a clause told in the past (又…了一次) is left alone.
int VerbDoneOnceMore(const JcSentence& s, int i) {
  constexpr int kLongestReach = 8;
  int verb = 0;
  for (int k = i + 1; k <= s.node_count && k <= i + kLongestReach && !IsSymbolWord(s, k); ++k) {
    if (verb == 0 && (Text(Word(s, k).pos_group) == "2" || BaseFormIs(s, k + 1, Sj<"する">()))) verb = k;
  }
  if (verb == 0) return 0;
  for (int k = verb; k <= s.node_count && !IsSymbolWord(s, k); ++k) {
    if (IsPastForm(s, k)) return 0;
  }
  return verb;
}

// 領収書をなくしたので、もう一度出して: a thing lost in the clause before, asked for again right after
// the comma, is one more of it (再开一张): 一 and its measure word instead of 一次, or "".
std::string OneMoreOfTheThingLost(const JcSentence& s, int i) {
  if (i < 4 || !(SurfaceIs(s, i - 1, Sj<"、">()) || SurfaceIs(s, i - 1, Sj<"，">()))) return {};
  bool lost = false;
  int thing = 0;
  for (int k = i - 2; k > 1 && !IsSymbolWord(s, k); --k) {
    if (Text(Word(s, k).pos_group) == "2" && SemanticBeginsOrHas(Text(Word(s, k).semantic), "23050")) lost = true;
    bool marked = SurfaceIs(s, k, Sj<"を">()) || SurfaceIs(s, k, Sj<"が">()) || SurfaceIs(s, k, Sj<"は">());
    if (thing == 0 && marked && IsNounLike(s, k - 1)) thing = k - 1;
  }
  std::string_view measure = lost && thing != 0 ? MeasureWordOf(s, thing) : std::string_view();
  if (measure.empty()) return {};
  return std::string(zh::kOnceMore.substr(0, zh::kOnceMore.size() / 2)) + std::string(measure);
}

void GiveOnceMore(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdverb(s, i) || !SurfaceIs(s, i, Sj<"もう一度">())) return;
  int verb = i + 1;
  bool noun_verb = BaseFormIs(s, i + 2, Sj<"する">()) && IsAskedOfSomeone(s, i + 2);
  if (!noun_verb && !IsAskedFor(s, verb)) verb = VerbDoneOnceMore(s, i);
  if (verb == 0) return;
  if (!Text(Node(s, verb).text_a).empty()) return;
  std::string one_more = verb == i + 1 ? OneMoreOfTheThingLost(s, i) : std::string();
  if (SetSideText(s, verb, SideText::kA, one_more.empty() ? std::string(zh::kOnceMore) : one_more)) {
    SetMainText(s, i, zh::kAgainToCome);
  }
}

// 覚えている of a thing kept in mind is remembering it, 记得, with no 了 of the learning (パスワードを
// 覚えていません: 不记得密码, 私を覚えていますか: 记得我吗); 覚える alone is learning it (记住).
void GiveRememberedStill(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"覚える">(), &Sj<"おぼえる">()}) || !IsVerbTeForm(s, i) ||
      !BaseFormIs(s, i + 1, Sj<"いる">())) {
    return;
  }
  TranslationEntry* first = EditNode(s, i).translations;
  if (first == nullptr) return;
  SetText(first->chinese, zh::kRememberStill);
  SetText(first->code, "000");
}

// A verb that goes somewhere in the sense chosen for it: 去, 来, 回 and 回去, 回来.
bool GoesSomewhere(const JcSentence& s, int v) {
  const TranslationEntry* first = Node(s, v).translations;
  if (Text(Word(s, v).pos_group) != "2" || first == nullptr) return false;
  std::string_view chinese = Text(first->chinese);
  return chinese.starts_with(zh::kReturnVerb) || chinese == zh::kGoVerb || chinese == zh::kComeVerb;
}

// 一度 before going somewhere (一度日本へ帰る, 一度銀行に行ってきます) is one trip there: 一趟 after the verb
// (回一趟日本, 去一趟银行; gone already, 回了一趟酒店). A time one has done it or tries it (一度行ったことがある, 一度行ってみたい)
// is counted as a time (一次).
void GiveOneTrip(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdverb(s, i) || !SurfaceIs(s, i, Sj<"一度">())) return;
  int verb = 0;
  for (int k = i + 1; verb == 0 && k <= s.node_count && !IsSymbolWord(s, k); ++k) {
    if (Text(Word(s, k).pos_group) == "2") verb = k;
  }
  if (verb == 0 || !GoesSomewhere(s, verb) || !Text(Node(s, verb).text_a).empty()) return;
  if (BaseFormIsOneOf(s, verb + 1, {&Sj<"こと">(), &Sj<"事">(), &Sj<"みる">(), &Sj<"見る">()})) return;
  bool went = false;
  for (int k = verb; k <= s.node_count && !IsSymbolWord(s, k); ++k) went = went || IsPastForm(s, k);
  std::string trip(went ? zh::kAspectFirst : std::string_view());
  trip += zh::kOneTrip;
  if (SetSideText(s, verb, SideText::kA, trip)) SwitchOff(s, i);
}

// ちょっと高くない？ asks the hearer to agree that it is so: 不是有点贵吗, the negation gone.
void SuggestTheQualityAsked(JcSentence& s, int i) {
  int negation = i + 2;
  if (!BaseFormIs(s, negation, Sj<"ない">()) || !NothingButEndingAfter(s, negation) ||
      !SurfaceIs(s, negation + 1, Sj<"？">())) {
    return;
  }
  SetMainText(s, i, zh::kSuggestedSomewhat);
  DropNegation(s, negation);
}

// A change of the body or the mood that Chinese says as a quality (疲れる 累, 太る 胖): its class
// 23020 in the dictionary.
bool SaysAQualityGained(const JcSentence& s, int v) {
  return Text(Word(s, v).pos_group) == "2" && SemanticBeginsOrHas(Text(Word(s, v).semantic), "23020");
}

// 違う says a quality too: a little of it is 有点 (有点不一样, 有点不对).
bool SaysHowItDiffers(const JcSentence& s, int v) { return BaseFormIsOneOf(s, v, {&Sj<"違う">(), &Sj<"ちがう">()}); }

// A verb that one wishes to do (休みたい, 横になりたい).
bool IsWishedFor(const JcSentence& s, int v) {
  return Text(Word(s, v).pos_group) == "2" && IsActive(s, v) && BaseFormIs(s, v + 1, Sj<"たい">());
}

// An act advised with ほうがいい (少し休んだほうがいい: 最好休息一下).
bool IsAdvised(const JcSentence& s, int v) {
  if (Text(Word(s, v).pos_group) != "2" || !(SurfaceIs(s, v + 1, Sj<"ほう">()) || SurfaceIs(s, v + 1, Sj<"方">()))) {
    return false;
  }
  return SurfaceIs(s, v + 2, Sj<"が">()) && BaseFormIsOneOf(s, v + 3, {&Sj<"いい">(), &Sj<"よい">(), &Sj<"良い">()});
}

// A quality measured against a standard in its own phrase (東京より暖かい, こちらのほうが安い).
bool IsComparedQuality(const JcSentence& s, int i) {
  int quality_phrase = PhraseHeadOf(s, i);
  for (int k = 2; k < i; ++k) {
    bool yori = IsParticle(s, k) && SurfaceIs(s, k, Sj<"より">());
    bool hou = (SurfaceIs(s, k - 1, Sj<"ほう">()) || SurfaceIs(s, k - 1, Sj<"方">())) && SurfaceIs(s, k, Sj<"が">());
    if ((yori || hou) && HeadPhraseOf(s, PhraseHeadOf(s, k)) == quality_phrase) return true;
  }
  return false;
}

// A little more than the standard is said after the quality (比东京暖和一点, 这个便宜一点), not before
// it as "somewhat" (有点), which would find fault with it; so is a little more than the one at hand,
// asked for with もう少し (もう少し大きいのはありますか: 有再大一点的吗).
// The quality a degree word at i is said of: the word right after it, or one after a part that has
// it (少し背が高い: 个子高一点, 有点).
int QualityAfterDegree(const JcSentence& s, int i) {
  bool part_had = IsNounLike(s, i + 1) && IsParticle(s, i + 2) && SurfaceIs(s, i + 2, Sj<"が">()) &&
                  Text(Word(s, i + 3).pos_group) == "3";
  return part_had ? i + 3 : i + 1;
}

bool GiveALittleMoreThanCompared(JcSentence& s, int i, bool more) {
  int quality = QualityAfterDegree(s, i);
  if (Text(Word(s, quality).pos_group) != "3" || !(more || IsComparedQuality(s, quality))) return false;
  // Before なる or する the quality is a change asked for, which the verb's rules say (安くしてください).
  if (IsAdjectiveRenyou(s, quality) || IsNaAdjectiveRenyou(s, quality)) return false;
  if (!Text(Node(s, quality).text_a).empty() || !SetSideText(s, quality, SideText::kA, zh::kALittle)) return false;
  // もう少し keeps its 再: more than the one at hand (再大一点的).
  if (!more) SwitchOff(s, i);
  return true;
}

// A quality in its continuative before する: a change one is asked to make (静かにする, 安くする).
bool IsQualityMadeSo(const JcSentence& s, int q) {
  return (IsAdjectiveRenyou(s, q) || IsNaAdjectiveRenyou(s, q)) && BaseFormIs(s, q + 1, Sj<"する">());
}

// A favour asked with てもらえる or ていただける (ちょっと手伝ってもらえますか: 能帮我一下吗), or with てくれる or
// てくださる asked (ちょっと手伝ってくれませんか).
bool IsFavourAskedOf(const JcSentence& s, int v) {
  if (!IsVerbTeForm(s, v)) return false;
  if (BaseFormIsOneOf(s, v + 1, {&Sj<"もらえる">(), &Sj<"貰える">(), &Sj<"いただける">(), &Sj<"頂ける">()})) return true;
  if (!BaseFormIsOneOf(s, v + 1, {&Sj<"くれる">(), &Sj<"くださる">(), &Sj<"下さる">()})) return false;
  for (int k = v + 2; k <= s.node_count && k < kMaxNodes && IsLeaf(s, k); ++k) {
    if (SurfaceIs(s, k, Sj<"？">()) || (IsFinalParticle(s, k) && SurfaceIs(s, k, Sj<"か">()))) return true;
  }
  return false;
}

// ちょっと before going somewhere and coming back, said as one's plan (ちょっとトイレに行ってきます: 我去一下
// 洗手间): a brief errand.
bool IsBriefErrand(const JcSentence& s, int i, int v) {
  if (!SurfaceIs(s, i, Sj<"ちょっと">())) return false;
  bool one_word = Text(Word(s, v).base_form).ends_with(Sj<"てくる">());  // 行ってくる
  int come = one_word ? v : v + 1;
  bool comes_back = one_word || (IsVerbTeForm(s, v) && BaseFormIsOneOf(s, come, {&Sj<"くる">(), &Sj<"来る">()}));
  return comes_back && !IsPastForm(s, come) && !SurfaceIs(s, come + 1, Sj<"ました">());
}

int NextVerbInClause(const JcSentence& s, int i);

// A little of an act told with nothing done to: what one can do or knows, a little of it after the
// verb (少しわかります: 懂一点); any other act, a little while (少し寝ました: 睡了一会儿, ちょっと休みます: 休息
// 一会儿).
void GiveALittleOfAnActTold(JcSentence& s, int i, int act) {
  if (Text(Word(s, act).pos_group) != "2" || !IsActive(s, act) || ObjectLeafOf(s, act) != 0 ||
      !Text(Node(s, act).text_a).empty() || BaseFormIsOneOf(s, act, {&Sj<"ある">(), &Sj<"いる">()})) {
    return;
  }
  bool knows = IsPotentialVerb(s, act) || BaseFormIsOneOf(s, act, {&Sj<"わかる">(), &Sj<"分かる">()});
  // Only a little done (少ししか食べなかった) is an amount, never a while.
  if (!knows && !IsAdverb(s, i)) return;
  if (!SetSideText(s, act, SideText::kA, knows ? zh::kALittle : zh::kAWhile)) return;
  SwitchOff(s, i);
  // A verb said with its object (睡/觉) says the verb alone before the while (睡了一会儿).
  const TranslationEntry* e = Node(s, act).translations;
  if (e == nullptr || Text(e->class_code) != "V1/N" || !Text(Node(s, act).main_text).empty()) return;
  std::string_view chinese = Text(e->chinese);
  std::size_t slash = FindByteInText(chinese, '/');
  if (slash != std::string_view::npos && slash > 0) SetMainText(s, act, chinese.substr(0, slash));
}

// The act a little is said of: the verb right after word i, or the first of its clause after an
// object or a place between (少し日本語を勉強しました, ちょっとトイレに行ってきます); a noun said as a verb
// with する stands for its する. 0 when there is none.
int ActSaidALittle(const JcSentence& s, int i) {
  int verb = Text(Word(s, i + 1).pos_group) == "2" ? i + 1 : NextVerbInClause(s, i);
  if (verb > 1 && BaseFormIs(s, verb, Sj<"する">()) && IsNounLike(s, verb - 1) && verb - 1 > i) return verb - 1;
  return verb;
}

// ちょっと, 少し or もう少し before an action asked for, proposed, asked leave for, wished or advised: Chinese
// says "a little" after the verb (请等一下, 休息一下吧, 可以看一下吗, 请再等一下, 想躺一下); もう少し keeps its 再 before it. Before an adjective ちょっと and
// 少し say "somewhat" (有点贵). もっと too asks for more of a manner (请说慢一点).
// 少し or ちょっと before しか is read as a noun, but it is still the amount of the act (少ししか話せない).
bool IsALittleBeforeOnly(const JcSentence& s, int i) {
  return (SurfaceIs(s, i, Sj<"少し">()) || SurfaceIs(s, i, Sj<"ちょっと">())) && ActiveSurfaceIs(s, i + 1, Sj<"しか">());
}

void GiveALittle(JcSentence& s, int i) {
  if (!IsActive(s, i) || !(IsAdverb(s, i) || IsALittleBeforeOnly(s, i))) return;
  bool more = SurfaceIs(s, i, Sj<"もう少し">());
  if (SurfaceIs(s, i, Sj<"もっと">())) {
    GiveMannerALittle(s, i, false);
    return;
  }
  if (!more && !SurfaceIs(s, i, Sj<"ちょっと">()) && !SurfaceIs(s, i, Sj<"少し">())) return;
  if (GiveALittleMoreThanCompared(s, i, more)) return;
  if (!more && IsQualityMadeSo(s, i + 1)) {
    // 少し静かにしてください: the change asked for says its own "a little" (请安静一点).
    SwitchOff(s, i);
    return;
  }
  if (!more && (Text(Word(s, QualityAfterDegree(s, i)).pos_group) == "3" || SaysAQualityGained(s, i + 1) ||
                SaysHowItDiffers(s, i + 1))) {
    SetMainText(s, i, zh::kSomewhat);
    SuggestTheQualityAsked(s, i);
    return;
  }
  if (GiveMannerALittle(s, i, more)) return;
  // A noun said as a verb with する (確認して, 休憩しよう) carries the verb's texts itself.
  int act = i + 1;
  int verb = IsNounLike(s, act) && BaseFormIs(s, act + 1, Sj<"する">()) ? act + 1 : act;
  if (Text(Word(s, verb).pos_group) != "2") {
    act = ActSaidALittle(s, i);
    verb = act > 0 && BaseFormIs(s, act + 1, Sj<"する">()) && act + 1 > i + 1 && IsNounLike(s, act) ? act + 1 : act;
  }
  if (act == 0) return;
  bool wished = IsWishedFor(s, verb);
  // Leave asked with a causative (少し考えさせてください: 请让我考虑一下) is asked by its auxiliary.
  bool let = BaseFormIsOneOf(s, verb + 1, {&Sj<"せる">(), &Sj<"させる">()}) &&
             (SurfaceIs(s, verb + 2, Sj<"ください">()) || SurfaceIs(s, verb + 2, Sj<"下さい">()) || IsFavourAskedOf(s, verb + 1));
  bool asked = let || IsAskedFor(s, verb) || IsLeaveFor(s, verb) || IsFavourAskedOf(s, verb) || IsAdvised(s, verb);
  // 少し is an amount of the thing done; ちょっと before an act asked for is a short while (ちょっとこれを
  // 見てください: 请看一下这个), after the thing it is an amount again (塩をちょっと入れて: 放一点盐).
  bool amount = !more && (!asked || wished || SurfaceIs(s, i, Sj<"少し">()) || ObjectLeafOf(s, act) < i);
  if (amount && GiveALittleOfTheObject(s, i, act)) return;
  if (!asked && !wished && !IsBriefErrand(s, i, verb)) {
    if (!more && verb == act) GiveALittleOfAnActTold(s, i, act);
    return;
  }
  // 急ぐ asked for a little is 快点 already, a little in itself (少し急いでもらえますか: 能快点吗, never 快点一下).
  if (FirstTranslation(s, act) == zh::kEarlyUrged) {
    if (!more) SwitchOff(s, i);
    return;
  }
  if (Text(Node(s, act).text_a).empty() && !SetSideText(s, act, SideText::kA, zh::kBriefly)) return;
  if (Text(Node(s, act).text_a) != zh::kBriefly) return;
  if (!more) SwitchOff(s, i);
}

// そろそろ before an act proposed (そろそろ帰ろう, そろそろ行かない？) says it is time for it: 该…了, with
// 吧 (该回去了吧, 该走了吧？), the negative no invitation; 行く there with nowhere named is leaving (走).
// Before a plain verb that closes the sentence it is about to happen: 快要…了 (快要到了).
bool IsPlainNegativeAsked(const JcSentence& s, int v) {
  return Text(Word(s, v).conj_form) == "3" && BaseFormIs(s, v + 1, Sj<"ない">()) &&
         Text(Word(s, v + 1).conj_form) == "2" && SurfaceIs(s, v + 2, Sj<"？">());
}

bool NamesWhereOneGoes(const JcSentence& s, int v) {
  for (int k = 1; k < v; ++k) {
    if (IsParticle(s, k) && (SurfaceIs(s, k, Sj<"に">()) || SurfaceIs(s, k, Sj<"へ">()) || SurfaceIs(s, k, Sj<"まで">()))) {
      return true;
    }
  }
  return false;
}

// The first verb after word i in its clause (0 when a mark comes first).
int NextVerbInClause(const JcSentence& s, int i) {
  constexpr int kLongestReach = 6;
  for (int k = i + 1; k <= s.node_count && k <= i + kLongestReach && IsLeaf(s, k) && !IsSymbolWord(s, k); ++k) {
    if (Text(Word(s, k).pos_group) == "2") return k;
  }
  return 0;
}

// Adverb i before the act v proposed says it is time for it: 该…了吧, the 了 closing what is proposed
// after its object or place (该去车站了吧).
bool SayTimeForTheAct(JcSentence& s, int i, int v) {
  if (!Text(Node(s, HeadOf(s, v)).text_c).empty() || !SetSideText(s, HeadOf(s, v), SideText::kC, zh::kTimeToActClose)) {
    return false;
  }
  SetMainText(s, i, zh::kTimeToAct);
  if (BaseFormIsOneOf(s, v, {&Sj<"行く">(), &Sj<"いく">()}) && !NamesWhereOneGoes(s, v)) {
    if (TranslationEntry* first = Node(s, v).translations; first != nullptr) SetText(first->chinese, zh::kLeave);
  }
  return true;
}

void GiveTimeToAct(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdverb(s, i) || !SurfaceIs(s, i, Sj<"そろそろ">())) return;
  int v = NextVerbInClause(s, i);
  if (v == 0) return;
  if (!IsActive(s, v) || !Text(Node(s, v).text_a).empty()) return;
  bool invited = IsPlainNegativeAsked(s, v);
  bool proposed = invited || IsAskedFor(s, v);
  if (!proposed && !(IsVerbBaseForm(s, v) && EndsSentenceFrom(s, v + 1))) return;
  if (!proposed) {
    SetSideText(s, v, SideText::kA, zh::kAspectFirst);
    return;
  }
  if (SayTimeForTheAct(s, i, v) && invited) DropNegation(s, v + 1);
}

// ね after a plain act about to happen, no one named in its clause, tells the listener what the speaker
// is about to do (もう寝るね: 我要睡了, もう行くね: 我要走了).
bool AnnouncesOwnAct(const JcSentence& s, int i, int after) {
  if (!IsFinalParticle(s, after) || !SurfaceIs(s, after, Sj<"ね">())) return false;
  for (int k = i - 1; k >= 1 && !IsSymbolWord(s, k); --k) {
    if (IsParticle(s, k) && (SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"が">()))) return false;
  }
  return true;
}

// もう before an action not yet done that ends the sentence: it is about to happen (もう寝る: 要睡觉了,
// もう帰る？ 要回去了吗), not done already (もう食べた: 已经吃了). Before an act proposed it is time for
// it, as with そろそろ (もう帰ろうか: 该回去了吧).
void GiveImminentAction(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdverb(s, i) || !SurfaceIs(s, i, Sj<"もう">())) return;
  // もう一杯飲もう asks for one more (再喝一杯吧): a number after もう is counted, not timed.
  int v = IsNumeral(s, i + 1) ? 0 : NextVerbInClause(s, i);
  if (v != 0 && IsActive(s, v) && IsProposed(s, v) && Text(Node(s, v).text_a).empty()) {
    SayTimeForTheAct(s, i, v);
    return;
  }
  v = i + 1;
  if (Text(Word(s, v).pos_group) != "2" || !IsActive(s, v)) return;
  int after = v + 1;
  // てしまう not yet done (もう帰っちゃうの？: 要回去了吗) says its own 了.
  bool shimau = IsVerbTeForm(s, v) && BaseFormIs(s, after, Sj<"しまう">()) && IsVerbBaseForm(s, after);
  if (SurfaceIs(s, after, Sj<"ます">()) || shimau) {
    ++after;
  } else if (!IsVerbBaseForm(s, v)) {
    return;
  }
  // The spoken から closing the sentence tells the listener so too (もう寝るから: 我要睡了).
  bool told = SurfaceIs(s, after, Sj<"から">()) && IsParticle(s, after) && NothingButEndingAfter(s, after);
  if (told) ++after;
  if (IsVerbLike(s, after) || !EndsSentenceFrom(s, after) || !Text(Node(s, v).text_a).empty()) return;
  if (!shimau && !SetSideText(s, v, SideText::kA, zh::kAspectFirst)) return;
  SetMainText(s, i, told || AnnouncesOwnAct(s, i, after) ? zh::kAboutToOwn : zh::kAboutTo);
  // 行く with nowhere named is leaving (もう行くね: 我要走了).
  if (BaseFormIsOneOf(s, v, {&Sj<"行く">(), &Sj<"いく">()}) && !NamesWhereOneGoes(s, v)) {
    if (TranslationEntry* first = Node(s, v).translations; first != nullptr) SetText(first->chinese, zh::kLeave);
  }
}

// The words of a look or a check, asked of someone, that Chinese says as a brief action (请看一下,
// 请确认一下, 能帮我找一下吗): to look, to examine, to check, to search, to explain, to clean, to wrap.
bool IsBriefActionWord(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"見る">(), &Sj<"みる">(), &Sj<"診る">(), &Sj<"確かめる">(), &Sj<"探す">(),
                                &Sj<"包む">(), &Sj<"掃除">(), &Sj<"確認">(), &Sj<"説明">(), &Sj<"交換">(),
                                &Sj<"点検">(), &Sj<"検査">(), &Sj<"チェック">(), &Sj<"紹介">()});
}

// 一緒に right before an action asked for: the two do it together, which is no brief look (请一起找,
// 能帮我一起查吗).
bool IsDoneTogether(const JcSentence& s, int word) {
  for (int k = word - 1; k >= 1 && k >= word - 3; --k) {
    if (IsSymbolWord(s, k)) return false;
    if (SurfaceIs(s, k, Sj<"一緒に">()) || SurfaceIs(s, k, Sj<"いっしょに">()) ||
        ((SurfaceIs(s, k, Sj<"一緒">()) || SurfaceIs(s, k, Sj<"いっしょ">())) && SurfaceIs(s, k + 1, Sj<"に">()))) {
      return true;
    }
  }
  return false;
}

// The te-form at v asks someone for its action: てください, て closing a request, てもらえますか and
// the like.
// Such a word asked of someone (見てください, 掃除してください, 確認してもらえますか) is a brief
// action: 看一下, 打扫一下. A doctor's look (診る) is 看 too (请再看一次). So is a call for someone not
// named (呼んでください: 请叫一下; 医者を呼んでください stays 请叫医生).
bool IsCallForNoOneNamed(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"呼ぶ">(), &Sj<"よぶ">()}) && ObjectLeafOf(s, w) == 0;
}

// 聞く of a question inside the sentence asks, not listens: asked of someone it is a brief question
// (空いているか聞いてください: 请问一下有没有空).
bool AsksAQuestion(const JcSentence& s, int w) {
  if (!BaseFormIsOneOf(s, w, {&Sj<"聞く">(), &Sj<"訊く">()})) return false;
  for (int k = 2; k < w; ++k) {
    if (EmbeddedQuestionVerb(s, k) == w) return true;
  }
  return false;
}

// A wait asked for with nothing before it, of where or how long, is a short one, as ちょっと待って is
// (待ってもらえますか: 能等一下吗; 待っていてくれる？: 能等一下吗).
bool IsWaitAskedAlone(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"待つ">(), &Sj<"まつ">()}) && (w == 1 || IsSymbolWord(s, w - 1));
}

// The te-form at v, or the いる that keeps it going (待っていてもらえますか), is asked of someone.
bool IsAskedOfSomeoneToGoOn(const JcSentence& s, int v) {
  bool goes_on = BaseFormIs(s, v + 1, Sj<"いる">()) && IsVerbTeForm(s, v + 1);
  return IsAskedOfSomeone(s, v) || (goes_on && IsAskedOfSomeone(s, v + 1));
}

void GiveABriefAction(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsVerbTeForm(s, i)) return;
  int word = BaseFormIs(s, i, Sj<"する">()) ? i - 1 : i;
  if (IsWaitAskedAlone(s, word) && IsAskedOfSomeoneToGoOn(s, i) && Text(Node(s, word).text_a).empty()) {
    SetSideText(s, word, SideText::kA, zh::kBriefly);
    return;
  }
  bool brief = IsBriefActionWord(s, word) || IsCallForNoOneNamed(s, word) || AsksAQuestion(s, word);
  // A question asked first, before what is done after it, is brief too (空いているか聞いてから予約する:
  // 先问一下有没有空，再预订).
  bool asked_first = AsksAQuestion(s, word) && SurfaceIs(s, i + 1, Sj<"から">());
  if (word < 1 || !IsActive(s, word) || !brief || !(IsAskedOfSomeone(s, i) || asked_first)) return;
  if (IsDoneTogether(s, word)) return;
  if (BaseFormIs(s, word, Sj<"診る">())) SetMainText(s, word, zh::kLookAt);
  if (Text(Node(s, word).text_a).empty()) SetSideText(s, word, SideText::kA, zh::kBriefly);
}

// 聞く after a quoting と reports what one was told (寒いと聞きました: 听说很冷), not a listening.
void GiveHeardSaid(JcSentence& s, int i) {
  if (i < 3 || !IsActive(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"聞く">(), &Sj<"聞ける">()})) return;
  if (!IsParticle(s, i - 1) || !SurfaceIs(s, i - 1, Sj<"と">())) return;
  if (!IsPredicateWord(s, i - 2) && !IsInflectingSuffix(s, i - 2)) return;
  SetMainText(s, i, zh::kSouHearsay);
}

// The place the verb of going or coming is told to go to with に or へ (コンビニに買いに行く): 去 stays
// with it, the place its object, and what one goes to do follows them (去便利店买).
bool GoesToAPlaceNamed(const JcSentence& s, int moving) {
  int phrase = PhraseHeadOf(s, moving);
  for (std::string_view label : {"D13", "D15"}) {
    int d = RelationDependentByLabel(s, phrase, label);
    int n = d > 0 ? HeadLeafOf(s, d) : 0;
    if (n > 0 && IsClassGroupF(s, n) && !IsAgentClass(s, n)) return true;
  }
  return false;
}

// A verb's stem before に and 行く or 来る is what one goes or comes to do: Chinese says the going
// first (買いに行く: 去买, 見に来てください: 请来看一下). The stem takes the moving verb's word and the
// moving verb keeps only its endings.
void GiveGoingToDo(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsVerbRenyou(s, i) || !SurfaceIs(s, i + 1, Sj<"に">())) return;
  int moving = i + 2;
  bool go = BaseFormIsOneOf(s, moving, {&Sj<"行く">(), &Sj<"いく">()});
  if (!go && !BaseFormIsOneOf(s, moving, {&Sj<"来る">(), &Sj<"くる">()})) return;
  if (!IsActive(s, moving) || Node(s, moving).main_text[0] != '\0' || Node(s, i).main_text[0] != '\0') return;
  if (GoesToAPlaceNamed(s, moving)) return;
  std::string text(go ? zh::kGoVerb : zh::kComeVerb);
  text += FirstTranslation(s, i);
  if (!SetMainText(s, i, text)) return;
  SwitchOff(s, moving);
  if (IsBriefActionWord(s, i) && IsVerbTeForm(s, moving) && IsAskedOfSomeone(s, moving) &&
      Text(Node(s, i).text_a).empty()) {
    SetSideText(s, i, SideText::kA, zh::kBriefly);
  }
}

// The verb v is denied by the auxiliaries that follow it (わからない, わかりません, 知らなかった).
bool IsDeniedVerb(const JcSentence& s, int v) {
  for (int k = v + 1; k <= s.node_count && k <= v + 4; ++k) {
    std::string_view group = Text(Word(s, k).pos_group);
    if (group != "14" && group != "5") return false;
    if (BaseFormIs(s, k, Sj<"ない">()) || Text(Word(s, k).conj_type) == "27") return true;
  }
  return false;
}

// A time that comes round or a period of life before word i: よく after it says how often.
bool FollowsATimeOfHabit(const JcSentence& s, int i) {
  for (int k = 1; k < i; ++k) {
    bool every = Text(Word(s, k).surface).starts_with(Sj<"毎">()) && IsTimeNoun(s, k);
    std::string_view surface = Text(Word(s, k).surface);
    bool period = surface.ends_with(Sj<"ころ">()) || surface.ends_with(Sj<"頃">());
    if (every || period || BaseFormIs(s, k, Sj<"いつも">())) return true;
  }
  return false;
}

// よく before sleeping or resting says how well it went: 睡得好吗, 睡得很好 (never 经常睡觉); denied, the
// sleep is one that did not go well, which the negation says inside it (没睡好, 睡不好).
bool GiveSleptWell(JcSentence& s, int i, int v) {
  if (!BaseFormIsOneOf(s, v, {&Sj<"寝る">(), &Sj<"眠る">(), &Sj<"眠れる">()})) return false;
  if (!Text(Node(s, v).text_a).empty() || FollowsATimeOfHabit(s, i)) return false;
  if (IsDeniedVerb(s, v)) {
    TranslationEntry* first = Node(s, v).translations;
    if (first == nullptr) return false;
    SetText(first->chinese, zh::kSleepWell);
    SwitchOff(s, i);
    return true;
  }
  bool asked = EndsAsked(s);
  if (!SetSideText(s, v, SideText::kA, asked ? zh::kWentWell : zh::kWentVeryWell) || !SetMainText(s, v, zh::kSleep)) {
    return false;
  }
  SwitchOff(s, i);
  return true;
}

// 上手に or 下手に right before a verb says how well it is done, after the verb with 得 (上手に話す:
// 说得很好, 下手に歌う: 唱得不好); a degree adverb before it moves there (もっと上手に話せたら: 说得更好). A
// potential verb's 会 or 能 goes, as 得 says the ability (会说: 说得好). A denied verb keeps its words.
void GiveHowWellDone(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"上手だ">(), &Sj<"下手だ">()})) return;
  int v = SurfaceIs(s, i + 1, Sj<"に">()) ? i + 2 : i + 1;
  if (v == i + 1 && !IsNaAdjectiveRenyou(s, i)) return;
  // 上手になる is a skill reached, not a becoming done well.
  if (BaseFormIs(s, v, Sj<"なる">())) return;
  if (Text(Word(s, v).pos_group) != "2" || !IsActive(s, v) || IsDeniedVerb(s, v) || !Text(Node(s, v).text_a).empty()) {
    return;
  }
  bool badly = BaseFormIs(s, i, Sj<"下手だ">());
  int degree = i - 1;
  bool adverb = !badly && degree >= 1 && IsActive(s, degree) && IsAdverb(s, degree) && !SaidChinese(s, degree).empty();
  std::string said;
  if (badly) {
    said = zh::kDoneBadly;
  } else if (adverb) {
    said = std::string(zh::kComplementDe) + std::string(SaidChinese(s, degree)) + std::string(zh::kDoneWell);
  } else {
    said = zh::kWentVeryWell;
  }
  if (!SetSideText(s, v, SideText::kA, said)) return;
  if (adverb) SwitchOff(s, degree);
  for (int k = i; k < v; ++k) SwitchOff(s, k);
  std::string_view chinese = FirstTranslation(s, v);
  for (std::string_view modal : {zh::kAbilityModal, zh::kFlagPotential}) {
    if (IsPotentialVerb(s, v) && chinese.size() > modal.size() && chinese.starts_with(modal)) {
      SetMainText(s, v, chinese.substr(modal.size()));
    }
  }
}

// 上手 or 下手 said of an act (料理が上手: 很会做菜, 歌が下手: 不太会唱歌) says whether one does it well
// with 会, the act as a verb after it; 得意 and 苦手 keep 擅长 and 不擅长 before it (擅长做菜). A degree
// adverb before 上手 goes: 很 says it. A language keeps its own sense (日语很好).
void GiveSkillAtAnAct(JcSentence& s, int i) {
  bool well = BaseFormIs(s, i, Sj<"上手だ">());
  bool badly = BaseFormIs(s, i, Sj<"下手だ">());
  if (!IsActive(s, i) || !(well || badly || BaseFormIsOneOf(s, i, {&Sj<"得意だ">(), &Sj<"苦手だ">()}))) return;
  const TranslationEntry* sense = Node(s, i).translations;
  if (sense == nullptr || !Text(sense->semantic).empty()) return;
  int degree = i - 1;
  bool adverb = degree > 2 && IsAdverb(s, degree);
  int ga = adverb ? i - 2 : i - 1;
  if (ga < 2 || !IsParticle(s, ga) || !SurfaceIs(s, ga, Sj<"が">())) return;
  std::string act = ActNamedBy(s, ga - 1);
  if (act.empty() || !SetMainText(s, ga - 1, act)) return;
  if (well || badly) SetMainText(s, i, well ? zh::kGoodAtAnAct : zh::kPoorAtAnAct);
  if (well && adverb) SwitchOff(s, degree);
}

// A quality so strong that it is hard to bear, told by 大変 after it at the end (暑くて大変です,
// 忙しくて大変だ), is the quality in excess: 太热了, 太忙了 (not 热又辛苦).
void GiveHardToBear(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdjectiveTeForm(s, i) || !ActiveBaseFormIs(s, i + 1, Sj<"大変だ">())) return;
  bool closes = i + 1 == s.last_word || IsSymbolWord(s, i + 2) ||
                (IsParticle(s, i + 2) && (SurfaceIs(s, i + 2, Sj<"ね">()) || SurfaceIs(s, i + 2, Sj<"よ">())));
  if (!closes) return;
  if (SayInExcess(s, i)) SwitchOff(s, i + 1);
}

// どちら that is chosen, as the subject or the object of the question (どちらが好きですか, どちらを買い
// ますか), is which of them: 哪个; as what a place is (駅はどちらですか) it stays where, 哪边.
void GiveWhichOfThem(JcSentence& s, int i) {
  if (!IsActive(s, i) || !SurfaceIs(s, i, Sj<"どちら">()) || !Text(Node(s, i).main_text).empty()) return;
  if (!IsParticle(s, i + 1)) return;
  if (SurfaceIs(s, i + 1, Sj<"が">()) || SurfaceIs(s, i + 1, Sj<"を">()) || SurfaceIs(s, i + 1, Sj<"も">())) {
    SetMainText(s, i, zh::kWhichOfThem);
  }
}

// A hobby told by the thing done (趣味は写真です, 趣味は料理だ) is the act (我的爱好是拍照, 爱好是做菜),
// never the thing (照片, 菜).
void GiveHobbyAsAnAct(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIs(s, i, Sj<"趣味">()) || !SurfaceIs(s, i + 1, Sj<"は">())) return;
  int thing = i + 2;
  if (!BaseFormIsOneOf(s, thing + 1, {&Sj<"だ">(), &Sj<"です">()}) || !IsActive(s, thing) || IsSahenNoun(s, thing)) return;
  std::string act = ActNamedBy(s, thing);
  if (!act.empty() && act != FirstTranslation(s, thing)) SetMainText(s, thing, act);
}

// Seen or heard well is seen or heard clearly (よく見えない: 看不清, よく聞こえます: 听得清), whether the
// analysis took よく for the adverb or for the adjective's く form (小さくてよく見えない).
bool GiveSeenOrHeardClearly(JcSentence& s, int i, int v) {
  bool seen = BaseFormIsOneOf(s, v, {&Sj<"見える">(), &Sj<"みえる">()});
  if (!IsActive(s, v) || !(seen || BaseFormIsOneOf(s, v, {&Sj<"聞こえる">(), &Sj<"きこえる">()}))) return false;
  TranslationEntry* first = Node(s, v).translations;
  if (first == nullptr) return false;
  SetText(first->chinese, seen ? zh::kSeenClearly : zh::kHeardClearly);
  SwitchOff(s, i);
  return true;
}

// よく says how well before a verb of knowing (よくわかる: 很明白, よくわからない: 不太明白, よく知らない:
// 不太知道, よく知っている: 很了解), of suiting (よく似合う: 很适合) or of working (よく効く: 很管用) and a recovery before なる (よくなった: 好转了,
// よくならない: 不见好); elsewhere it says how often (经常).
void GiveHowWell(JcSentence& s, int i) {
  bool yoku = IsActive(s, i) && (SurfaceIs(s, i, Sj<"よく">()) || SurfaceIs(s, i, Sj<"良く">()));
  // The analysis may take よく before sleeping for the adjective's く form (暑くてよく眠れない): it says
  // how well all the same.
  if (yoku && IsAdjectiveRenyou(s, i) && GiveSleptWell(s, i, i + 1)) return;
  if (yoku && GiveSeenOrHeardClearly(s, i, i + 1)) return;
  if (!yoku || !IsAdverb(s, i)) return;
  int v = i + 1;
  if (Text(Word(s, v).pos_group) != "2" || !IsActive(s, v)) return;
  bool understand =
      BaseFormIsOneOf(s, v, {&Sj<"わかる">(), &Sj<"分かる">(), &Sj<"似合う">(), &Sj<"にあう">(), &Sj<"効く">()});
  bool know = BaseFormIs(s, v, Sj<"知る">());
  if (BaseFormIs(s, v, Sj<"なる">())) {
    TranslationEntry* first = Node(s, v).translations;
    if (first == nullptr) return;
    SetText(first->chinese, IsDeniedVerb(s, v) ? zh::kNoSignOfBetter : zh::kGetBetter);
    SwitchOff(s, i);
    return;
  }
  if (GiveSleptWell(s, i, v)) return;
  if (!understand && !know) return;
  if (IsDeniedVerb(s, v)) {
    if (PrefixFirstTranslation(s, v, zh::kRatherAdverbPrefix)) SwitchOff(s, i);
  } else if (understand && PrefixFirstTranslation(s, v, zh::kAdjectiveAdverbPrefix)) {
    SwitchOff(s, i);
  } else if (know) {
    // Knowing a thing or a place well is 很了解 (这个城市我很了解), never 经常知道.
    TranslationEntry* first = Node(s, v).translations;
    if (first == nullptr) return;
    SetText(first->chinese, zh::kKnowWell);
    SwitchOff(s, i);
  }
}

// A proposal, a wish or a request at v: a verb asked for or proposed, たい, or ませんか.
bool ProposesOrWishes(const JcSentence& s, int v) {
  return IsAskedFor(s, v) || BaseFormIs(s, v, Sj<"たい">()) ||
         (SurfaceIs(s, v, Sj<"ませ">()) && BaseFormIs(s, v + 1, Sj<"ぬ">()) && SurfaceIs(s, v + 2, Sj<"か">()));
}

// 今度 before a proposal, a wish or a request is the next time (今度一緒に行きましょう: 下次一起去吧);
// in a thing told it stays this time (今度は私が払います: 这次我来付).
void GiveNextTime(JcSentence& s, int i) {
  if (!IsActive(s, i) || !SurfaceIs(s, i, Sj<"今度">()) || SurfaceIs(s, i + 1, Sj<"の">())) return;
  for (int v = i + 1; v <= s.node_count && v < kMaxNodes && IsLeaf(s, v); ++v) {
    if (ProposesOrWishes(s, v)) {
      SetMainText(s, i, zh::kNextTime);
      return;
    }
  }
}

}  // namespace

namespace {

// A way or the way somewhere as the place of an act (道で, 途中で): one met there was come across. A way
// one is on has the で sense A in the dictionary (在路上).
bool IsWayTakenWith(const JcSentence& s, int k) {
  if (!IsNounLike(s, k) || k + 1 > s.node_count || !SurfaceIs(s, k + 1, Sj<"で">())) return false;
  const TranslationEntry* e = Node(s, k).translations;
  bool on_it = e != nullptr && e->code[0] == 'A' && Text(Word(s, k).semantic).starts_with("147");
  return on_it || SurfaceIs(s, k, Sj<"途中">());
}

// The noun the verb at i describes, past its endings (会った人, 会う犬), or 0.
int NounDescribedByVerb(const JcSentence& s, int i) {
  int end = i;
  while (end < s.node_count && IsLeaf(s, end + 1) && IsInflectingSuffix(s, end + 1)) ++end;
  return end < s.node_count && IsLeaf(s, end + 1) && IsNounLike(s, end + 1) ? end + 1 : 0;
}

// A meeting by chance: 偶然, たまたま or ばったり before 会う in its clause, one met on the way (道で友達に
// 会った: 在路上遇到了朋友), or one met told as whom one came across (旅行先で会った人: 在旅途中遇到的人,
// 駅で会った友達). An appointment keeps 见 (友達に会う).
bool MetByChance(const JcSentence& s, int i) {
  for (int k = i - 1; k >= 1 && !IsSymbolWord(s, k) && !(k < i - 1 && IsPredicateWord(s, k)); --k) {
    if (BaseFormIsOneOf(s, k, {&Sj<"偶然">(), &Sj<"偶然に">(), &Sj<"たまたま">(), &Sj<"ばったり">()})) return true;
    if (IsWayTakenWith(s, k)) return true;
  }
  if (IsPastForm(s, i) && i < s.node_count && IsNounLike(s, i + 1) && IsAgentClass(s, i + 1)) return true;
  // An animal is never met by appointment (公園で会う犬: 在公园遇到的狗).
  int described = NounDescribedByVerb(s, i);
  return described != 0 && SemanticBeginsOrHas(Text(Word(s, described).semantic), "156");
}

void GiveChanceMeeting(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "2" || !BaseFormIsOneOf(s, i, {&Sj<"会う">(), &Sj<"出会う">()})) return;
  TranslationEntry* first = Node(s, i).translations;
  if (first != nullptr && MetByChance(s, i)) SetText(first->chinese, zh::kMeetByChance);
}

// 人たち described by what comes before it (同じ部署の人たち, 親切な人たち, 会った人たち) are those people:
// Chinese says 的人 (同一个部门的人); 人们 is people at large (人たち alone).
void GiveDescribedPeople(JcSentence& s, int i) {
  if (i < 3 || !IsActive(s, i) || !(SurfaceIs(s, i, Sj<"たち">()) || SurfaceIs(s, i, Sj<"達">()))) return;
  if (!(SurfaceIs(s, i - 1, Sj<"人">()) || SurfaceIs(s, i - 1, Sj<"ひと">()))) return;
  int before = i - 2;
  bool described = SurfaceIs(s, before, Sj<"の">()) || (IsPredicateWord(s, before) && !IsVerbTeForm(s, before)) ||
                   IsInflectingSuffix(s, before);
  if (described) SwitchOff(s, i);
}

// 会う with no one named after に is meeting each other (また会いましょう: 再见面吧, 友達と会う: 跟朋友
// 见面); 见 alone would need the one met after it (见朋友).
void GiveMeetingEachOther(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"会う">(), &Sj<"逢う">()})) return;
  if (Text(Word(s, i).pos_group) != "2") return;
  bool with_someone = false;
  for (int k = i - 1; k >= 1; --k) {
    if (SurfaceIs(s, k, Sj<"、">()) || (k < i - 1 && IsPredicateWord(s, k))) break;
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"に">())) return;
    with_someone = with_someone || (IsParticle(s, k) && SurfaceIs(s, k, Sj<"と">()));
  }
  // A person or the の a clause describes is the one met (昨日会った人: 昨天见的人, 会ったのは兄です: 见的是哥哥),
  // unless another is named as met with と.
  int described = NounDescribedByVerb(s, i);
  if (!with_someone && described != 0 && (IsAgentClass(s, described) || SurfaceIs(s, described, Sj<"の">()))) return;
  // The word's Chinese may carry what another rule put before it (再见): only its 见 becomes 见面.
  TranslationEntry* first = Node(s, i).translations;
  constexpr std::size_t kOneCharacter = 2;
  std::string_view see = zh::kMeetEachOther.substr(0, kOneCharacter);
  if (first == nullptr || !EndsWithCode(Text(first->chinese), see)) return;
  // Split as a verb and its object are, so that 过 goes between (见过面).
  std::string met(Text(first->chinese));
  met += '/';
  met += zh::kMeetEachOther.substr(kOneCharacter);
  SetText(first->chinese, met);
}

// What one is late for, said by its activity (会議に遅れる: 开会迟到, 授業に遅れる: 上课迟到): the
// noun before に takes its verb-object line when it has one and nothing describes it.
void GiveActivityLateFor(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "2" || !BaseFormIsOneOf(s, i, {&Sj<"遅れる">(), &Sj<"おくれる">()})) return;
  const TranslationEntry* sense = Node(s, i).translations;
  if (sense == nullptr || Text(sense->class_code) != "VTA1") return;
  for (int k = i - 1; k > 1 && !IsSymbolWord(s, k) && !(k < i - 1 && IsPredicateWord(s, k)); --k) {
    if (!IsParticle(s, k) || !SurfaceIs(s, k, Sj<"に">()) || !IsNounLike(s, k - 1)) continue;
    // A meeting described (明日の会議, その会議) stays the thing: 明天的会议迟到.
    int before = k - 2;
    bool described = before >= 1 && (SurfaceIs(s, before, Sj<"の">()) || (IsPredicateWord(s, before) && !IsVerbTeForm(s, before)) ||
                                      Text(Word(s, before).pos_group) == "7");
    if (described) return;
    BringTranslationForward(s, k - 1, [](const TranslationEntry& e) { return Text(e.class_code) == "V1/N"; });
    return;
  }
}

// The place said to be crowded (混む, 込む), as its が phrase or its topic, or 0.
int CrowdedPlace(const JcSentence& s, int verb) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    std::string_view label = Text(it->label);
    if ((label == "D20" || label == "D1") && ChainStart(s, it->head) == verb) return it->dependent;
  }
  return 0;
}

// A shop, a room or a building that is crowded is so inside (店が混んでいる: 店里很拥挤); a road or a
// train is crowded itself (路很拥挤). A degree word before it stands for 很 (非常拥挤).
void GiveCrowdedPlace(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "2" || !BaseFormIsOneOf(s, i, {&Sj<"混む">(), &Sj<"込む">()})) return;
  TranslationEntry* first = Node(s, i).translations;
  if (first != nullptr && Text(first->chinese).starts_with(zh::kAdjectiveAdverbPrefix) && HasDegreeBefore(s, i)) {
    std::string bare(Text(first->chinese).substr(zh::kAdjectiveAdverbPrefix.size()));
    SetText(first->chinese, bare);
  }
  int place = CrowdedPlace(s, i);
  if (place == 0) return;
  std::string_view codes = Text(Word(s, HeadLeafOf(s, place)).semantic);
  bool inside = codes.starts_with("126") || codes.starts_with("144") || codes.starts_with("145");
  if (inside && Text(Node(s, place).text_a).empty()) SetSideText(s, place, SideText::kA, zh::kCaseC9);
}

// する after a count of nights (二泊する, 一泊したい) is staying: 住两晚, not 做.
void GiveStayingTheNight(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIs(s, i, Sj<"する">()) || Text(Word(s, i).pos_group) != "2" || i < 2) return;
  bool nights = (SurfaceIs(s, i - 1, Sj<"泊">()) && Text(Word(s, i - 1).pos_group) == "14") ||
                BaseFormIs(s, i - 1, Sj<"一泊">());
  TranslationEntry* first = Node(s, i).translations;
  if (nights && first != nullptr) SetText(first->chinese, zh::kStayTheNight);
}

// 降り before ます or たい is written alike for getting off (降ります) and for rain falling: with no
// rain or snow before it and nothing got off named with を, it is getting off (在下一站下车).
void GiveGettingOff(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIs(s, i, Sj<"降る">()) || !SurfaceIs(s, i, Sj<"降り">())) return;
  for (int k = 1; k < i; ++k) {
    if (Text(Word(s, k).semantic).starts_with("152") || SurfaceIs(s, k, Sj<"を">())) return;
  }
  TranslationEntry* first = Node(s, i).translations;
  if (first != nullptr) SetText(first->chinese, zh::kGetOffAVehicle);
}

// 決められた before a noun is what was laid down, 指定的 (決められた場所: 指定的地方), never a passive of
// deciding (被决定的地方).
void GiveDesignated(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"決める">(), &Sj<"きめる">()}) ||
      !SurfaceIs(s, i + 1, Sj<"られた">()) || !IsNounLike(s, i + 2)) {
    return;
  }
  TranslationEntry* first = Node(s, i).translations;
  if (first == nullptr) return;
  SetText(first->chinese, zh::kDesignated);
  SwitchOff(s, i + 1);
}

}  // namespace

void PrepareTransferRecords(JcSentence& s) {
  ClauseState& c = s.clause;
  c.last_node = s.node_count;
  c.spare_counter = s.spare_counter;
  c.first_output = s.first_phrase;
  c.root = s.root;
  c.linear_root = c.saved_root_phrase = s.root_phrase;
  c.frame_lines = s.frame_lines;
  SetText(c.tag, Text(s.spare_tag));
  for (PendingText& p : s.pending) p = PendingText{};
  s.pending_override = 0;

  int last = std::min(c.last_node, kMaxNodes - 1);
  for (int i = 0; i <= last; ++i) {
    const WordRecord& w = Word(s, i);
    TransferRecord& r = s.nodes[i];
    if (r.parent == 0) r.parent = w.parent;
    if (r.left_child == 0) r.left_child = w.left_child;
    if (r.right_child == 0) r.right_child = w.right_child;
    if (r.prev == 0) r.prev = w.left_sibling;
    if (r.next == 0) r.next = w.right_sibling;
    if (r.head_daughter == 0) r.head_daughter = w.head_daughter;
  }
  // The sense first: the class letter, the adverb and the degree word go with the chosen Chinese.
  ChooseSensesByArgument(s);
  for (int i = 0; i <= last; ++i) {
    GiveClassLetter(s, i);
    GiveAdverbialAdjective(s, i);
    GiveStateReached(s, i);
    GiveRelief(s, i);
    GiveLatenessToCome(s, i);
    GiveDegreeToStatedQuality(s, i);
    GiveDegreeToFeltState(s, i);
    GiveDegreeToQualityHad(s, i);
    GiveCommaToClauseOfCause(s, i);
    GiveCommaToActionOfCause(s, i);
    GiveCommaToExcessOfCause(s, i);
    GiveAlsoToJoinedQuality(s, i);
    GiveCopulaToDeQuality(s, i);
    GiveALittle(s, i);
    GiveOnceMore(s, i);
    GiveOneTrip(s, i);
    GiveRememberedStill(s, i);
    GiveImminentAction(s, i);
    GiveTimeToAct(s, i);
    GiveHowWell(s, i);
    GiveHowWellDone(s, i);
    GiveSkillAtAnAct(s, i);
    GiveHobbyAsAnAct(s, i);
    GiveWhichOfThem(s, i);
    GiveHardToBear(s, i);
    GiveNextTime(s, i);
    GiveABriefAction(s, i);
    GiveGoingToDo(s, i);
    GiveChanceMeeting(s, i);
    GiveMeetingEachOther(s, i);
    GiveDescribedPeople(s, i);
    GiveCrowdedPlace(s, i);
    GiveActivityLateFor(s, i);
    GiveStayingTheNight(s, i);
    GiveGettingOff(s, i);
    GiveDesignated(s, i);
    GiveHeardSaid(s, i);
  }
}

}  // namespace karavel::transfer

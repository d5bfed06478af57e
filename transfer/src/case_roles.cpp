// The case-role phase: every Japanese dependency relation becomes at most one Chinese relation on
// the agenda. Topics inside a subordinate phrase move up to the clause they belong to, noun
// predicates get their copula, and case-marked relations go to the sense rule of their particle.
#include <algorithm>
#include <string>
#include <string_view>

#include "karavel/transfer/generation.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {

bool CountsBeforeTheObjectOf(JcSentence& s, int verb, int first, int last);

namespace {

// Restarts of the scan per sentence; past them the scan ends (a rule that keeps asking for a
// rescan would otherwise never let it finish).
constexpr int kMaxRescans = 300;

void ApplyLabel(JcSentence& s, int head, int dependent, std::string_view label) {
  AddAgenda(s, head, dependent, label);
  SetText(EditNode(s, dependent).relation_label, label);
}

bool HasFeature(std::string_view list, std::string_view code) { return CodeInList(list, code); }
std::string_view AbFeatures(const JcSentence& s, int n) { return Text(Word(s, n).ab_features); }
std::string_view SFeatures(const JcSentence& s, int n) { return Text(Word(s, n).s_features); }

int StepBackOverSymbols(const JcSentence& s, int w) {
  for (int steps = 0; w > 1 && IsSymbolWord(s, w) && steps < kWalkLimit; ++steps) --w;
  return w;
}

// The phrase sits as the left child of a parent P whose right child is what the head depends on:
// the shape of a topic or time word that the parser hung inside a subordinate phrase.
int RaisableParent(const JcSentence& s, int head, int dependent) {
  int p = Word(s, dependent).parent;
  if (p == 0 || Word(s, p).right_child != HeadPhraseOf(s, head) || Word(s, p).left_child != dependent) return 0;
  return p;
}

// Moves the dependent out from under its parent P to just before `before` in the top-level chains
// of both trees. Its own parent links stay as they were.
void MoveBefore(JcSentence& s, int dependent, int parent, int before) {
  int right = Word(s, dependent).right_sibling;
  EditWord(s, parent).left_child = right;
  EditWord(s, right).left_sibling = 0;
  int next = Node(s, dependent).next;
  EditNode(s, Node(s, dependent).parent).left_child = next;
  EditNode(s, next).prev = 0;

  LinkBefore(s, dependent, before);
}

// Re-heads the dependent under `new_head` with the relation `code` (unhandled) and moves it before
// `before`. The removed item's handled flag (0) becomes the rescan flag.
void RaiseDependent(JcSentence& s, int head, int dependent, std::string_view code, int new_head, int parent,
                    int before, int& rescan) {
  std::string relation(Text(Word(s, dependent).relation));
  RemoveRelation(s, head, dependent, relation, &rescan);
  EditWord(s, dependent).head_phrase = new_head;
  ClearRelationSlots(s, dependent);
  SetRelationSlot(s, dependent, code, new_head);
  AddRelation(s, new_head, dependent, code, rescan);
  MoveBefore(s, dependent, parent, before);
}

// The copula of a noun-predicate sentence whose topic is marked by は (or も).
void ApplyCopulaRule(JcSentence& s, int head, int dependent, int marker) {
  std::string_view particle = Text(Word(s, dependent).particle);
  if (!(particle == "J12" || (particle == "J1" && HasFeature(AbFeatures(s, dependent), "A1")))) return;
  std::string_view features = AbFeatures(s, head);
  if (!(HasFeature(features, "A24") || HasFeature(features, "A3")) || !HasFeature(features, "A15")) return;
  int e = ChainEnd(s, head);
  std::string_view sub = Text(Word(s, e).pos_subgroup);
  if (!IsSymbolWord(s, e) || (sub != "1" && sub != "2")) return;
  int w = StepBackOverSymbols(s, e);
  bool noun = IsNounLike(s, w) && Text(Word(s, w).pos_subgroup) != "8";
  bool de = ActiveSurfaceIs(s, w, Sj<"で">());
  if (!noun && !(de && IsAgentClass(s, marker - 1) && IsAgentClass(s, w - 1))) return;
  std::string_view copula = noun ? CopulaFor(s, w, marker - 1) : zh::kCopula;
  if (!copula.empty() && !SetSlotText(s, head, 2, copula)) return;
  if (de) SwitchOff(s, w);
}

// 三十分も歩いた, 二時間も待った: も stresses how long it took; Chinese says the span after the verb
// as it does without も (走了三十分钟, 等了两个小时).
bool IsSpanOfTimeWithMo(const JcSentence& s, int head, int dependent, int marker) {
  if (!SurfaceIs(s, marker, Sj<"も">()) || !HasVerbTranslation(s, ChineseHeadLeafOf(s, head))) return false;
  return IsCountedSpanOfTime(s, FirstWordOf(s, dependent), marker - 1);
}

void TranslateCaseless(JcSentence& s, int head, int dependent, int& rescan);

void TranslateTopic(JcSentence& s, int head, int dependent, int& rescan) {
  int marker = StepBackOverSymbols(s, Word(s, dependent).right_child);
  // って names the topic in speech as は does (ラーメンって、おいしい？: 拉面好吃吗), saying nothing itself.
  if (ActiveSurfaceIs(s, marker, Sj<"って">()) && IsParticle(s, marker)) SwitchOff(s, marker);
  // A count asked with no particle after it (お子さんは何人いますか) counts, as a numeral does.
  if (marker == HeadLeafOf(s, dependent) && AsksForNumber(s, marker)) return TranslateCaseless(s, head, dependent, rescan);
  int p = RaisableParent(s, head, dependent);
  if (SurfaceIs(s, marker, Sj<"は">()) && p != 0 && !HasFeature(SFeatures(s, dependent), "S3")) {
    int r = RootOf(s, p);
    int h = r;
    if (NotInRelations(s, r) && !(HasFeature(AbFeatures(s, r), "A15") && HasFeature(AbFeatures(s, r), "A3"))) {
      h = HeadPhraseOf(s, r);
      if (h == 0) h = r;
    }
    RaiseDependent(s, head, dependent, "D1", h, p, r, rescan);
    return;
  }
  if (IsSpanOfTimeWithMo(s, head, dependent, marker)) {
    ApplyLabel(s, head, dependent, "NUM");
    return;
  }
  if (ActiveSurfaceIs(s, marker, Sj<"とも">()) &&
      (ActiveBaseFormIs(s, marker + 1, Sj<"言える">()) || ActiveBaseFormIs(s, marker + 1, Sj<"いえる">()))) {
    ApplyLabel(s, head, dependent, "OBJ2");
    return;
  }
  // 英語は話せますか, 肉は好きではない: with no other object, what a potential verb can do or what
  // is liked is the object (会说英语吗, 不喜欢肉); so is a bare noun of casual speech (何食べたい: 想吃什么).
  bool object_taken = RelationDependentByLabel(s, head, "D11") != 0 || RelationDependentByLabel(s, head, "D9") != 0 ||
                      RelationDependentByLabel(s, head, "D20") != 0;
  // 何でも, どこも: "any" stays before the verb with its 都 (什么都喜欢, 哪里都能去).
  bool any = IsQuestionWord(Text(Word(s, HeadLeafOf(s, dependent)).surface)) &&
             (SurfaceIs(s, marker, Sj<"でも">()) || SurfaceIs(s, marker, Sj<"も">()));
  if (!object_taken && !any && (IsAbilityObject(s, head, dependent) || IsLikedTopic(s, head, dependent) ||
                        IsDroppedObject(s, head, dependent))) {
    ApplyLabel(s, head, dependent, "OBJ1");
    // The comma that set the topic off stays behind with it: the object follows its verb whole
    // (日本の料理、好き？: 喜欢日本菜吗, never 喜欢日本菜，吗).
    if (Text(Node(s, dependent).text_d) == zh::kComma) SetText(EditNode(s, dependent).text_d, "");
    return;
  }
  ApplyLabel(s, head, dependent, "SUB");
  ApplyCopulaRule(s, head, dependent, marker);
}

// A quantity of things (三つ, 二枚, not a time) right after the object or the subject of the same
// verb counts that noun: Chinese puts it before the noun (给我两张票, 有三个行李), so it becomes the
// noun's adnominal. Returns the counted noun's phrase, or 0.
// The last word of a count, a だけ after it passed over: 一杯だけ counts as 一杯 does (只喝了一杯啤酒).
int CountEnd(const JcSentence& s, int quantity) {
  int e = ChainEnd(s, quantity);
  bool only = SurfaceIs(s, e, Sj<"だけ">()) || SurfaceIs(s, e, Sj<"しか">()) || IsCountInAList(s, e);
  if (only && (IsCounterSuffix(s, e - 1) || IsNumeral(s, e - 1))) --e;
  return e;
}

int CountedNoun(const JcSentence& s, int head, int quantity) {
  int e = CountEnd(s, quantity);
  const TranslationEntry* t = Node(s, e).translations;
  bool measure = IsCounterSuffix(s, e) && IsNumeral(s, e - 1) && t != nullptr && Text(t->class_code) == "S";
  bool things = IsNumeral(s, e) && SemanticBeginsOrHas(Text(Word(s, e).semantic), "119");
  // 二人, ふたり, and 何人 asking how many.
  bool people = (IsNumeral(s, e) || AsksForNumber(s, e)) && SemanticBeginsOrHas(Text(Word(s, e).semantic), "120");
  if (!(measure || things || people) || SemanticBeginsOrHas(Text(Word(s, e).semantic), "116")) return 0;
  int before = FirstWordOf(s, quantity) - 1;
  if (IsAdverb(s, before)) --before;  // タオルをもう一枚
  // The topic of ある or いる is counted too (子供は二人います: 有两个孩子); another verb's topic stays
  // first with its count after the verb (切符は二枚買った: 票买了两张). Before the て-form of ある or
  // いる the topic has gone on to the clause after it (子供は二人いて、…), but the count is still its.
  int verb = ChainStart(s, head);
  bool counted_topic = SurfaceIs(s, before, Sj<"は">()) &&
                       BaseFormIsOneOf(s, verb, {&Sj<"いる">(), &Sj<"居る">(), &Sj<"ある">(), &Sj<"有る">()});
  bool linked = counted_topic && IsVerbTeForm(s, verb);
  if (!SurfaceIs(s, before, Sj<"を">()) && !SurfaceIs(s, before, Sj<"が">()) && !counted_topic) return 0;
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    std::string_view label = Text(it->label);
    bool topic = counted_topic && label == "D1";
    if ((it->head == head || (topic && linked)) && (label == "D11" || label == "D20" || label == "D9" || topic) &&
        ChainEnd(s, it->dependent) == before) {
      return it->dependent;
    }
  }
  return 0;
}

// タオルを一枚 → 一条毛巾, 荷物が三つ → 三件行李: a counter (or つ numeral) of semantic 11910 counts
// with the measure word of the noun it counts (its word), when the dictionary gives the noun one.
void CountWithTheMeasureOf(JcSentence& s, int quantity, int noun_word) {
  int e = ChainEnd(s, quantity);
  std::string_view measure = MeasureWordOf(s, noun_word);
  if (measure.empty() || !SemanticBeginsOrHas(Text(Word(s, e).semantic), "11910")) return;
  if (IsCounterSuffix(s, e)) {
    SetMainText(s, e, measure);
    return;
  }
  std::string_view counted = Text(Node(s, e).main_text);
  std::string text = WithMeasureWord(counted.empty() ? FirstTranslation(s, e) : counted, measure);
  if (!text.empty()) SetMainText(s, e, text);
}

// タオルが足りないので、もう二枚持ってきて: a quantity that opens its clause, with no noun of its own,
// counts the thing the clause before named with が, を or は (再拿来两条). Rooms and ways are no such
// thing (部屋が寒いので、もう一枚: a blanket, not a room). Returns that noun's word, or 0.
int ThingNamedInTheClauseBefore(const JcSentence& s, int quantity) {
  int w = FirstWordOf(s, quantity) - 1;
  while (w > 1 && IsAdverb(s, w)) --w;
  if (w < 2 || !(SurfaceIs(s, w, Sj<"、">()) || SurfaceIs(s, w, Sj<"，">()))) return 0;
  for (int k = w - 1; k >= 2; --k) {
    if (SurfaceIs(s, k, Sj<"、">()) || SurfaceIs(s, k, Sj<"，">())) return 0;
    if (!IsNounLike(s, k - 1) || !(SurfaceIs(s, k, Sj<"が">()) || SurfaceIs(s, k, Sj<"を">()) || SurfaceIs(s, k, Sj<"は">()))) {
      continue;
    }
    std::string_view codes = Text(Word(s, k - 1).semantic);
    bool thing = codes.starts_with("14") && !codes.starts_with("144") && !codes.starts_with("147");
    return thing ? k - 1 : 0;
  }
  return 0;
}

// A particle that says about how much after an amount (三十分ぐらい, 十分ほど).
bool IsAmountParticle(const JcSentence& s, int w) {
  return IsParticle(s, w) &&
         (SurfaceIs(s, w, Sj<"ぐらい">()) || SurfaceIs(s, w, Sj<"くらい">()) || SurfaceIs(s, w, Sj<"ほど">()));
}

// The last word of an amount, before a particle of amount (or a だけ) that ends its phrase.
int AmountEnd(const JcSentence& s, int node) {
  int e = CountEnd(s, node);
  return e > 1 && IsAmountParticle(s, e) ? e - 1 : e;
}

// Minutes with no hour before them are how long (十分待つ, 三十分ぐらい待つ), not a time of day (七時十分);
// the word rules say them as 分钟.
bool IsMinutesSpan(const JcSentence& s, int node) {
  int e = AmountEnd(s, node);
  if (e < 1 || e > s.node_count || !SurfaceIs(s, e, Sj<"分">())) return false;
  for (int k = std::max(ChainStart(s, node), 1); k < e; ++k) {
    if (SurfaceIs(s, k, Sj<"時">())) return false;
  }
  return true;
}

// 子供が二人 → 两个孩子: a count of people (两个人, 三个人) before the noun it counts says 个 alone.
void CountPeopleBeforeTheirNoun(JcSentence& s, int quantity) {
  int e = CountEnd(s, quantity);
  std::string_view main = Text(Node(s, e).main_text);
  std::string_view count = main.empty() ? FirstTranslation(s, e) : main;
  if (!EndsWithCode(count, zh::kCountedPeopleTail)) return;
  std::string_view rest = count.substr(0, count.size() - zh::kCountedPeopleTail.size());
  if (EndsWithCode(rest, zh::kGeneralMeasure)) SetMainText(s, e, std::string(rest));
}

// 二人とも, 三つとも, 両方とも: a count that とも closes names all of them, who do what the predicate
// says; it stands before the predicate as its subject, which takes 都 (两个人都是学生).
bool IsCountOfAll(const JcSentence& s, int e) {
  return e > 1 && IsParticle(s, e) && SurfaceIs(s, e, Sj<"とも">()) &&
         (IsNumeral(s, e - 1) || IsCounterSuffix(s, e - 1) || BaseFormIs(s, e - 1, Sj<"両方">()));
}

// The words first..last were said already earlier in the sentence (子供が二人いて、二人とも…).
bool SaidBefore(const JcSentence& s, int first, int last) {
  int length = last - first + 1;
  for (int k = 1; k + length <= first; ++k) {
    bool same = true;
    for (int j = 0; j < length && same; ++j) same = Text(Word(s, k + j).surface) == Text(Word(s, first + j).surface);
    if (same) return true;
  }
  return false;
}

// A prefix before a count makes it a modifier, but for 約 of about so many, which stays a count
// (約三十分待ちました: 等了大约三十分钟).
bool IsPrefixOtherThanAbout(const JcSentence& s, int w) {
  return IsPrefix(s, w) && !(BaseFormIs(s, w, Sj<"約">()) && IsNumeral(s, w + 1));
}

// 一回のみ有効: a count closed by のみ before a quality is what a notice limits it to, said before it
// with 仅限 (仅限一次有效), not counted after it.
bool LimitsTheQuality(JcSentence& s, int head, int dependent, int e) {
  int quality = HeadLeafOf(s, head);
  if (!ActiveSurfaceIs(s, e, Sj<"のみ">()) || !IsCounterSuffix(s, e - 1) || Text(Word(s, quality).pos_group) != "3") return false;
  if (!SetSlotText(s, dependent, 13, zh::kLimitedTo)) return false;
  SwitchOff(s, e);
  ApplyLabel(s, head, dependent, "ADV");
  return true;
}

void TranslateCaseless(JcSentence& s, int head, int dependent, int& rescan) {
  int e = ChainEnd(s, dependent);
  if (LimitsTheQuality(s, head, dependent, e)) return;
  // 一人ずつ: one at a time is how the act is done, before the verb.
  if (CountOfOneBefore(s, e) != 0) return ApplyLabel(s, head, dependent, "ADV");
  if (IsCountOfAll(s, e)) {
    SwitchOff(s, e);
    // The count given before is not said again: 都 alone (有两个孩子，都是学生).
    int first = FirstWordOf(s, dependent);
    if (SaidBefore(s, first, e - 1)) {
      for (int k = first; k < e; ++k) SwitchOff(s, k);
    }
    return ApplyLabel(s, head, dependent, "SUB");
  }
  // 月に二回、ジムに行く: a count of times in each span (its に spent) stays the verb's count across its
  // comma (每个月去健身房两次).
  int count = IsSymbolWord(s, e) ? e - 1 : e;
  bool each_span = EndsACountOfTimes(s, count) && IsNumeral(s, count - 1) && SurfaceIs(s, count - 2, Sj<"に">()) &&
                   !IsActive(s, count - 2);
  if (each_span) return ApplyLabel(s, head, dependent, "NUM");
  if (IsSymbolWord(s, e) || IsSymbolWord(s, e + 1)) {
    int p = RaisableParent(s, head, dependent);
    if (p == 0 || !HasFeature(SFeatures(s, dependent), "S3")) return TranslateRenyouModifier(s, head, dependent);
    int left = Word(s, p).left_sibling;
    int h = 0;
    if (left != 0 && Text(Word(s, left).relation) == "D1") {
      h = HeadPhraseOf(s, left);
    } else {
      h = NotInRelations(s, p) ? HeadPhraseOf(s, p) : p;
    }
    if (h == 0) h = p;
    RaiseDependent(s, head, dependent, "D5", h, p, p, rescan);
    return;
  }
  e = CountEnd(s, dependent);
  bool counted = IsCounterSuffix(s, e) && IsNumeral(s, e + 1);
  if (IsTimePointPhrase(s, dependent) || IsPrefixOtherThanAbout(s, ChainStart(s, dependent)) || counted) {
    return TranslateRenyouModifier(s, head, dependent);
  }
  if (int noun = CountedNoun(s, head, dependent); noun != 0) {
    CountWithTheMeasureOf(s, dependent, ChainEnd(s, noun) - 1);
    CountPeopleBeforeTheirNoun(s, dependent);
    // The と of a list of counted nouns joins the noun to the next one (两个哥哥和一个姐姐).
    if (int to = ChainEnd(s, dependent); IsCountInAList(s, to) && SetSideText(s, noun, SideText::kA, FirstTranslation(s, to))) {
      SwitchOff(s, to);
    }
    return ApplyLabel(s, noun, dependent, "ADJ");
  }
  if (int thing = ThingNamedInTheClauseBefore(s, dependent); thing != 0) CountWithTheMeasureOf(s, dependent, thing);
  if (EndsACountOfTimes(s, e) && CountsBeforeTheObjectOf(s, ChainStart(s, head), ChainStart(s, dependent), e)) {
    return ApplyLabel(s, head, dependent, "ADV");
  }
  // How long an act lasts goes between the verb and its object (学了三年汉语), not after the object.
  bool span_before_object = IsCountedSpanOfTime(s, ChainStart(s, dependent), e) && RelationDependentByLabel(s, head, "D11") != 0;
  ApplyLabel(s, head, dependent, span_before_object ? "COMP" : "NUM");
}

using CaseRule = void (*)(JcSentence&, int, int);

struct CaseLabel {
  std::string_view label;
  CaseRule rule;
};

// The labels handed to a case-particle sense rule.
CaseRule CaseRuleFor(std::string_view label) {
  static const CaseLabel rules[] = {
      {"D8", TranslateKaraCase},  {"D9", TranslateGaCase},   {"D10", TranslateYoriCase}, {"D11", TranslateWoCase},
      {"D12", TranslateDeCase},   {"D13", TranslateNiCase},  {"D14", TranslateNoCase},   {"D15", TranslateHeCase},
      {"D16", TranslateMadeCase}, {"D20", TranslateGaCase},  {"D22", TranslateKaraCase},
  };
  for (const CaseLabel& r : rules) {
    if (r.label == label) return r.rule;
  }
  return nullptr;
}

// The labels that go onto the agenda as they are named here.
std::string_view PlainLabelFor(std::string_view label) {
  static const std::pair<std::string_view, std::string_view> labels[] = {
      {"TG", "TG"},   {"D4", "SJ"},   {"D6", "BM"},   {"D17", "ADV"}, {"D18", "ADV"}, {"D19", "ADV"},
      {"D23", "ADV"}, {"D24", "ADV"}, {"D25", "ADV"}, {"D26", "ADV"}, {"D27", "OBJ2"},
  };
  for (const auto& [from, to] : labels) {
    if (from == label) return to;
  }
  return {};
}

// Treats one relation; false when the label is none of the phase's (the item stays unhandled).
bool TreatRelation(JcSentence& s, int head, int dependent, std::string_view label, ToCaseRule to_rule,
                   int& rescan) {
  if (std::string_view plain = PlainLabelFor(label); !plain.empty()) {
    ApplyLabel(s, head, dependent, plain);
  } else if (label == "D1") {
    TranslateTopic(s, head, dependent, rescan);
  } else if (label == "D2") {
    TranslateRenyouModifier(s, head, dependent);
  } else if (label == "D3" || label == "D7") {
    TranslateAdnominalModifier(s, head, dependent);
  } else if (label == "D5") {
    TranslateCaseless(s, head, dependent, rescan);
  } else if (label == "D21") {
    to_rule(s, head, dependent, rescan);
  } else if (CaseRule rule = CaseRuleFor(label); rule != nullptr) {
    rule(s, head, dependent);
  } else {
    return false;
  }
  return true;
}

bool IsPassedOver(const JcSentence& s, const AgendaItem& it) {
  return it.enabled == 0 || Node(s, it.head).attached == it.dependent || it.handled != 0;
}

void ScanRelations(JcSentence& s, ToCaseRule to_rule) {
  int rescan = 1;
  int restarts = 0;
  AgendaItem* it = s.relations;
  for (int steps = 0; it != nullptr && it->next != nullptr && steps < kListLimit; ++steps) {
    if (IsPassedOver(s, *it)) {
      it = it->next;
      continue;
    }
    int head = it->head;
    int dependent = it->dependent;
    bool treated = false;
    if (Node(s, dependent).mark[0] != '*' && Node(s, dependent).mark[0] != '?' &&
        IsTemplateArgument(s, dependent, head)) {
      ApplyLabel(s, head, dependent, "KK");
      treated = true;
    } else {
      std::string label(Text(it->label));
      treated = TreatRelation(s, head, dependent, label, to_rule, rescan);
    }
    // A rule that asked for a rescan may have removed the item: it is not touched again.
    if (rescan == 0) {
      if (++restarts > kMaxRescans) return;
      rescan = 1;
      it = s.relations;
      steps = 0;
      continue;
    }
    if (treated) it->handled = 1;
    it = it->next;
  }
}

}  // namespace

void LinkBefore(JcSentence& s, int node, int before) {
  if (s.first_phrase == before) {
    s.first_phrase = node;
    s.clause.first_output = node;
  }
  int left = Word(s, before).left_sibling;
  EditWord(s, left).right_sibling = node;
  EditWord(s, node).left_sibling = left;
  int prev = Node(s, before).prev;
  EditNode(s, prev).next = node;
  EditNode(s, node).prev = prev;
  EditWord(s, node).right_sibling = before;
  EditNode(s, node).next = before;
  EditWord(s, before).left_sibling = node;
  EditNode(s, before).prev = node;
}

bool IsTemplateArgument(const JcSentence& s, int dependent, int head) {
  if (!HasTemplate(s, head)) return false;
  std::string braced = "{" + std::to_string(dependent) + "}";
  return Text(Node(s, head).template_text).find(braced) != std::string_view::npos;
}

bool IsTimePointPhrase(const JcSentence& s, int node) {
  if (!HasFeature(SFeatures(s, node), "S3")) return false;
  int e = ChainEnd(s, node);
  if (e < 1 || e > s.node_count || IsMinutesSpan(s, node)) return false;
  if (IsSpanCounterText(Text(Word(s, e).surface)) || Text(Node(s, e).main_text) == zh::kDaysCounted) return false;
  if (e > 1 && IsSpanCounterText(Text(Word(s, e - 1).surface))) return false;
  if (IsCountOfYears(s, e - 1, e)) return false;
  if (IsCounterOfWeeksOrMonths(s, e)) return false;
  int first = ChainStart(s, HeadPhraseOf(s, node));
  for (const std::string* taking : {&Sj<"かける">(), &Sj<"掛ける">(), &Sj<"かかる">(), &Sj<"掛かる">(), &Sj<"掛る">()}) {
    if (BaseFormIs(s, first, *taking)) return false;
  }
  return true;
}

namespace {

// A time, a manner or a thing held that the analysis hung on what one goes to do belongs to the
// going, before 去 (一大早出门去爬山, 带着盒饭去爬山): only the purpose's object stays with it.
void HangAdverbialsOnTheGoing(JcSentence& s, int going, int purpose) {
  int moved[kMaxNodes];
  int count = 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit && count < kMaxNodes;
       it = it->next, ++steps) {
    if (it->head == purpose && it->dependent != purpose && Text(it->label) != "OBJ1") moved[count++] = it->dependent;
  }
  for (int i = 0; i < count; ++i) RehangAgendaItem(s, purpose, moved[i], going);
}

// 飲みに行く, 買いに来る: a verb's continuative before に and a verb of going or coming is what one
// goes to do, said after 去 or 来 (去喝, 来买); going out to do it is 出门去 (出门去爬山).
bool IsPurposeOfGoing(const JcSentence& s, int head, int e) {
  int verb = ChainStart(s, head);
  return SurfaceIs(s, e, Sj<"に">()) && Text(Word(s, e - 1).pos_group) == "2" && IsVerbRenyou(s, e - 1) &&
         BaseFormIsOneOf(s, verb, {&Sj<"行く">(), &Sj<"いく">(), &Sj<"来る">(), &Sj<"くる">(), &Sj<"帰る">(),
                                   &Sj<"戻る">(), &Sj<"出かける">(), &Sj<"出掛ける">()});
}

// 早く and 遅く before a verb say when it happens, not how it is done: Chinese puts 很早 or 很晚 before
// the verb without 地 (很早起床, 很晚回家). 早く of speed (快) keeps it (快地跑).
bool SaysWhenItHappens(const JcSentence& s, int e) {
  std::string_view chinese = FirstTranslation(s, e);
  return IsAdjectiveRenyou(s, e) && BaseFormIsOneOf(s, e, {&Sj<"早い">(), &Sj<"遅い">()}) &&
         (EndsWithCode(chinese, zh::kEarly) || EndsWithCode(chinese, zh::kLate));
}

}  // namespace

// 一度会ったことがある, 何度も行った: how many times an act was done is counted after its verb, as a
// numeral's times are (见过一次, 去了好几次), never before it.
bool CountsTimesDone(const JcSentence& s, int head, int e) {
  if (!IsAdverb(s, e) || !BaseFormIsOneOf(s, e, {&Sj<"一度">(), &Sj<"何度も">(), &Sj<"何回も">(), &Sj<"何度か">(),
                                                  &Sj<"何回か">()})) {
    return false;
  }
  int verb = ChainStart(s, head);
  if (!IsVerbLike(s, verb) && !IsSahenNoun(s, verb)) return false;
  // 週に一度、中国語を習う: a count in each span (its に spent) is a habit's count, done or not (每周学汉语一次).
  if (SurfaceIs(s, e - 1, Sj<"に">()) && !IsActive(s, e - 1)) return true;
  for (int k = verb; k <= ChainEnd(s, head) && k < kMaxNodes; ++k) {
    if (IsPastForm(s, k)) return true;
  }
  return false;
}

// 一度会ったことがある, 二回電話したことがある: a verb said with its object (见/面, 打/电话) takes the
// count, its words first to last, after its 过, before the object (见过一次面, 打过两次电话).
bool CountsBeforeTheObjectOf(JcSentence& s, int verb, int first, int last) {
  const TranslationEntry* sense = Node(s, verb).translations;
  if (sense == nullptr || FindByteInText(Text(sense->chinese), '/') == std::string_view::npos ||
      Text(Node(s, verb).text_a) != zh::kExperienceGuo) {
    return false;
  }
  std::string times(zh::kExperienceGuo);
  for (int w = first; w <= last && w < kMaxNodes; ++w) {
    if (IsActive(s, w)) times += SaidChinese(s, w);
  }
  if (!SetSideText(s, verb, SideText::kA, times)) return false;
  for (int w = first; w <= last && w < kMaxNodes; ++w) SwitchOff(s, w);
  return true;
}

void TranslateRenyouModifier(JcSentence& s, int head, int dependent) {
  int e = ChainEnd(s, dependent);
  // How long an act has lasted, asked (学了多久汉语了, 住了多久了), stands where a span counted does.
  if (AsksHowLong(s, e) && Text(Node(s, e).main_text) == zh::kHowLongSoFar) {
    return ApplyLabel(s, head, dependent, RelationDependentByLabel(s, head, "D11") != 0 ? "COMP" : "NUM");
  }
  if (int count = IsSymbolWord(s, e) ? e - 1 : e; CountsTimesDone(s, head, count)) {
    if (CountsBeforeTheObjectOf(s, ChainStart(s, head), count, count)) return ApplyLabel(s, head, dependent, "ADV");
    return ApplyLabel(s, head, dependent, "NUM");
  }
  if (IsPurposeOfGoing(s, head, e)) {
    SwitchOff(s, e);
    ApplyLabel(s, head, dependent, "OBJ1");
    HangAdverbialsOnTheGoing(s, head, dependent);
    int going = ChainStart(s, head);
    if (BaseFormIsOneOf(s, going, {&Sj<"出かける">(), &Sj<"出掛ける">()})) SetMainText(s, going, zh::kGoingOutTo);
    return;
  }
  if (SurfaceIs(s, e, Sj<"よう">()) && Word(s, dependent).right_sibling == head && IsVerbLike(s, e - 1)) {
    ApplyLabel(s, head, dependent, "OBJ2");
    SwitchOff(s, e);
    SetClassLetter(s, e - 1, 'z');
    SetClassLetter(s, HeadOf(s, e - 1), 'z');
    return;
  }
  for (const std::string* ending : {&Sj<"そうに">(), &Sj<"に">(), &Sj<"げ">()}) {
    if (SurfaceIs(s, e, *ending)) {
      SwitchOff(s, e);
      --e;
    }
  }
  if (IsSymbolWord(s, e)) --e;

  TranslationEntry* t = EditNode(s, e).translations;
  if (t != nullptr && Text(Node(s, e).main_text).empty() && !IsSymbolWord(s, e + 1)) {
    std::string_view cls = Text(t->class_code);
    std::string_view chinese = Text(t->chinese);
    std::string_view type = Text(Word(s, e).conj_type);
    std::string_view form = Text(Word(s, e).conj_form);
    bool adverbial_form = (CodeInList("|18|19|20|", type) && (form == "6" || form == "1")) ||
                          (type == "21" && (form == "7" || form == "1")) ||
                          ((type == "22" || type == "23") && (form == "8" || form == "1")) ||
                          (type == "24" && form == "3") || Text(Word(s, e).pos_group) == "8";
    bool adverb_class = (cls.substr(0, 1) == "A" || cls.find(";A") != std::string_view::npos) &&
                        cls.find('@') == std::string_view::npos && cls.find('F') == std::string_view::npos;
    // Before なる or ならない the adjective is the state reached or not (冷了, 变得很安静, 不暖和), never a
    // manner with 地.
    bool marked = EndsWithCode(chinese, zh::kAdverbial) || EndsWithCode(chinese, zh::kDe) || SaysWhenItHappens(s, e) ||
                  BaseFormIsOneOf(s, e + 1, {&Sj<"なる">(), &Sj<"ならない">()});
    if (adverbial_form && adverb_class && !marked && chinese.size() + zh::kAdverbial.size() < sizeof t->chinese) {
      AppendText(t->chinese, zh::kAdverbial);
    }
  }
  // A verb stem whose following verb was taken into it (読み終わる: 看完) is the predicate itself:
  // the head's negation goes with it (还没看完).
  bool stem_of_consumed = IsVerbRenyou(s, e) && !IsActive(s, ChainStart(s, head));
  // A phrase whose last word a rule has spent (雪のせいで, 薬を飲んだおかげで) is a clause of cause,
  // not an adverb of the verb: the verb keeps its negation (因为下雪，电车没来).
  bool advv = IsActive(s, e) && ((t != nullptr && t->code[0] == 0x01) || SurfaceIs(s, e, Sj<"そんなに">()) ||
                                 IsAdjectiveRenyou(s, e) || IsNaAdjectiveRenyou(s, e) || stem_of_consumed);
  ApplyLabel(s, head, dependent, advv ? "ADVV" : "ADV");
}

// An adjective said as a number and its measure word (同じ会社: 同一个公司) counts the noun: no 的.
bool CountsTheNoun(const JcSentence& s, int e) {
  return (IsNaAdjective(s, e) || IsIAdjective(s, e)) && EndsWithCode(FirstTranslation(s, e), zh::kGeneralMeasure);
}

void TranslateAdnominalModifier(JcSentence& s, int head, int dependent) {
  int e = ChainEnd(s, dependent);
  // A quality in its adverbial form (親切に, 早く) before a noun of action tells how the act is done,
  // as before any verb (親切に案内してくれた: 亲切地给我带路了).
  if ((IsNaAdjectiveRenyou(s, e) || IsAdjectiveRenyou(s, e)) && IsSahenNoun(s, HeadLeafOf(s, head))) {
    SetClassLetter(s, dependent, 'z');
    return TranslateRenyouModifier(s, head, dependent);
  }
  // The につき of a notice's reason, said by its rule before the reason, joins with no 的
  // (工事中につき通行止め: 由于施工禁止通行).
  bool emptied = !IsActive(s, e) && SurfaceIs(s, e, Sj<"つき">()) && SurfaceIs(s, e - 1, Sj<"に">()) &&
                 !PhraseHasChinese(s, dependent);
  if (Text(Word(s, e).pos_group) == "1" || SurfaceIs(s, e + 1, Sj<"（">()) || SurfaceIs(s, e + 1, "(") ||
      CountsTheNoun(s, e) || emptied) {
    SetClassLetter(s, HeadOf(s, e), 'z');
    SetClassLetter(s, dependent, 'z');
    SetClassLetter(s, e, 'z');
  }
  ApplyLabel(s, head, dependent, "ADJ");
}

void RunCaseRoleRulesWith(JcSentence& s, ToCaseRule to_rule) {
  RunTracedStep(s, "case roles: voice", ApplyVoiceRules);
  RunTracedStep(s, "case roles: verb frames", ApplyVerbFrames);
  ScanRelations(s, to_rule);
  TraceStep(s, "case roles: relations");
  RunTracedStep(s, "case roles: existence verbs", OrderExistenceVerbs);
  RunTracedStep(s, "case roles: thanks for a favour", ThankForTheFavour);
  RunTracedStep(s, "case roles: apology for an act", ApologiseForTheAct);
  RunTracedStep(s, "case roles: comparisons", PlaceTheComparedFirst);
  RunTracedStep(s, "case roles: adverbs after the subject", PlaceAdverbsAfterTheSubject);
  RunTracedStep(s, "case roles: embedded questions", MakeEmbeddedQuestionsObjects);
  SetText(EditNode(s, s.clause.linear_root).relation_label, "GOV");
}

void RunCaseRoleRules(JcSentence& s) { RunCaseRoleRulesWith(s, TranslateToCase); }

}  // namespace karavel::transfer

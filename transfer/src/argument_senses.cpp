// Predicates whose Chinese depends on what they are said of: a ship 出发 where a person 出去, a
// plane 晚点 where a person 迟到, a bank 开门 where a window 打开. The dictionary gives such a
// word's further senses after its first one, each with the semantic classes of the subject or
// object that call for it; a class code's trailing zeros stand for any digits (14600: 146xx).
#include <string>
#include <string_view>

#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {
namespace {

// The relations that name what a predicate is said of: the topic, the が phrase, the を phrase, the
// に phrase of what one takes part in or turns to (結婚式に出る: 参加, 受付の人に聞く: 问), the へ phrase
// of where one goes, as its に phrase (北京へ帰る: 回北京), and the まで phrase of the side one moves
// to (線の内側まで下がる: 退到).
bool IsArgumentRelation(std::string_view label) {
  return label == "D1" || label == "D9" || label == "D20" || label == "D11" || label == "D13" || label == "D15" ||
         label == "D16";
}

// A time named bare before a pause, as casual speech names what it asks about (週末、空いてる？: 周末有空吗？).
bool IsBareTimeAskedAbout(const JcSentence& s, const AgendaItem& it) {
  int leaf = HeadLeafOf(s, it.dependent);
  return Text(it.label) == "D5" && leaf >= 1 && leaf < s.node_count && IsTimeNoun(s, leaf) &&
         SurfaceIs(s, leaf + 1, Sj<"、">());
}

// Which argument a class code of a sense is for: any but the companion (unmarked), the one the action
// is done with, its と phrase ("T": 友達と話す: 聊天), the one it is addressed to, its に phrase ("N":
// 店員に聞く: 问, 友達に話す: 跟朋友说), which the subject never calls for (彼はラジオを聞く: 听), or the
// one who did a passive's act to its subject, its に phrase ("P": 先生に怒られた: 被老师骂了, 雨に降られた:
// 被雨淋了), which calls for no other sense, or the thing acted on, its を phrase ("O": 砂糖を入れる: 加),
// which the container of コーヒーに入れる never calls for.
enum class Role { kAny, kCompanion, kAddressee, kAgent, kObject };

Role RoleOfRelation(std::string_view label) {
  return label == "D21"   ? Role::kCompanion
         : label == "D13" ? Role::kAddressee
         : label == "D11" ? Role::kObject
                          : Role::kAny;
}

// The role a code is marked for, its mark taken off.
Role TakeRoleMark(std::string_view& code) {
  if (code.empty()) return Role::kAny;
  Role role = code.front() == 'T'   ? Role::kCompanion
              : code.front() == 'N' ? Role::kAddressee
              : code.front() == 'P' ? Role::kAgent
              : code.front() == 'O' ? Role::kObject
                                    : Role::kAny;
  if (role != Role::kAny) code.remove_prefix(1);
  return role;
}

// One class code of a sense, without its trailing zeros: the prefix the argument's codes must have.
std::string_view ClassPrefix(std::string_view code) {
  while (!code.empty() && code.back() == '0') code.remove_suffix(1);
  return code;
}

bool ClassesMatch(std::string_view sense_classes, std::string_view argument_classes, Role role) {
  std::size_t start = 0;
  while (start < sense_classes.size()) {
    std::size_t slash = sense_classes.find('/', start);
    std::string_view code = sense_classes.substr(start, slash == std::string_view::npos ? slash : slash - start);
    Role wanted = TakeRoleMark(code);
    bool fits = wanted == role || (wanted == Role::kAny && role != Role::kCompanion);
    std::string_view prefix = ClassPrefix(code);
    if (fits && !prefix.empty() && SemanticBeginsOrHas(argument_classes, prefix)) return true;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return false;
}

// A sense that says its own 不 (天气不好, 味道不一样): negating it would say 不 twice, so a negated
// predicate keeps its plain sense (天气不坏).
bool SaysItsOwnNegation(const TranslationEntry& e) { return FindCode(Text(e.chinese), zh::kNegation) == 0; }

// The side of a comparison named with のほう is the noun before it (電車のほうが早い: 火车快).
int ComparedSide(const JcSentence& s, int n) {
  bool side = n > 2 && (SurfaceIs(s, n, Sj<"ほう">()) || SurfaceIs(s, n, Sj<"方">())) && SurfaceIs(s, n - 1, Sj<"の">());
  return side && IsNounLike(s, n - 2) ? n - 2 : n;
}

// もの described by a taste (辛いもの, 甘い物) is a food: the adjective's class names what it is. A
// person called with さん or 様 is the person (駅員さんに聞く: 问).
std::string_view ArgumentClasses(const JcSentence& s, int argument) {
  argument = CalledPerson(s, ComparedSide(s, argument));
  std::string_view own = Text(Word(s, argument).semantic);
  bool thing = SurfaceIs(s, argument, Sj<"もの">()) || SurfaceIs(s, argument, Sj<"物">());
  if (!thing || argument < 2 || !IsIAdjective(s, argument - 1)) return own;
  std::string_view described = Text(Word(s, argument - 1).semantic);
  return described.empty() ? own : described;
}

// A sense that says its own degree word (很挤, 很香): negated it would say 不很, so a negated predicate
// keeps its plain sense (不拥挤).
bool SaysItsOwnDegree(const TranslationEntry& e) { return Text(e.chinese).starts_with(zh::kAdjectiveAdverbPrefix); }

// A sense said as a number and its measure word (同一个) counts the noun it stands before, and is no
// predicate of an argument (这两家店一样, never 同一个).
bool CountsANoun(const TranslationEntry& e) { return EndsWithCode(Text(e.chinese), zh::kGeneralMeasure); }

// A noun said as a verb with する, bare or after を (質問する, 紹介をする), whose verb lines say the act.
bool IsNounSaidAsAVerb(const JcSentence& s, int w) {
  if (!IsSahenNoun(s, w) || w + 2 > s.node_count) return false;
  int verb = SurfaceIs(s, w + 1, Sj<"を">()) ? w + 2 : w + 1;
  // できる right after it is its する made potential (ドルを両替できますか: 能换美元吗).
  return BaseFormIs(s, verb, Sj<"する">()) || (verb == w + 1 && BaseFormIs(s, verb, Sj<"できる">()));
}

// Moves the first further sense of `w` whose classes match `argument_classes` to the front; one that
// counts a noun only for the noun `w` describes.
void PreferSenseFor(JcSentence& s, int w, std::string_view argument_classes, bool negated, Role role = Role::kAny,
                    bool describes = false) {
  const TranslationEntry* first = Node(s, w).translations;
  // A sense chosen already (by another argument) stays; a noun that says a verb (洗濯: 洗衣服) has its
  // own class in its first line.
  if (first == nullptr || argument_classes.empty() || HasFurtherSenseChosen(s, w)) return;
  // Only a verb's or an adjective's senses (a noun's further lines are its measure words), or the verb
  // senses of a noun said as a verb (先生に質問する: 向老师提问).
  std::string_view class_code = Text(first->class_code);
  bool as_verb = IsNounSaidAsAVerb(s, w);
  if (!as_verb && (class_code.empty() || (class_code[0] != 'V' && class_code[0] != 'A'))) return;
  // A sense with a potential complement says its sense in the negative only (see NegativeComplementOf).
  BringTranslationForward(s, w, [argument_classes, negated, role, describes, as_verb](const TranslationEntry& e) {
    return !IsPotentialComplement(Text(e.chinese)) && !(negated && (SaysItsOwnNegation(e) || SaysItsOwnDegree(e))) &&
           (describes || !CountsANoun(e)) && (!as_verb || IsVerbClassCode(Text(e.class_code))) &&
           ClassesMatch(Text(e.semantic), argument_classes, role);
  });
}

// お切りください, ご利用いただけます: the phrase of a polite verb begins with its prefix; the verb
// whose sense the argument chooses is the word after it.
int PastPolitePrefix(const JcSentence& s, int predicate) {
  bool prefix = Text(Word(s, predicate).pos_group) == "13" &&
                (SurfaceIs(s, predicate, Sj<"お">()) || SurfaceIs(s, predicate, Sj<"ご">()) ||
                 SurfaceIs(s, predicate, Sj<"御">()));
  return prefix && predicate < s.node_count ? predicate + 1 : predicate;
}

// The noun a relative clause describes is what its predicate is said of, the argument the clause
// leaves out (洗濯したシャツ: 洗的衬衫, 遅れた飛行機: 晚点的飞机), as is the noun an adjective describes
// (おいしいビール: 好喝的啤酒, 同じ会社: 同一个公司). It chooses only after the clause's own arguments have chosen.
void ChooseSensesByModifiedNoun(JcSentence& s) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (Text(it->label) != "D3") continue;
    int predicate = ChainStart(s, it->dependent);
    int noun = HeadLeafOf(s, it->head);
    if (predicate < 1 || predicate > s.node_count || noun < 1 || noun > s.node_count) continue;
    if (!IsVerbLike(s, predicate) && !IsSahenNoun(s, predicate) && !IsIAdjective(s, predicate) &&
        !IsNaAdjective(s, predicate)) {
      continue;
    }
    PreferSenseFor(s, PastPolitePrefix(s, predicate), Text(Word(s, noun).semantic), IsNegatedPhrase(s, it->dependent),
                   Role::kAny, true);
  }
}

bool HasArgumentOfItsOwn(const JcSentence& s, int predicate) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (IsArgumentRelation(Text(it->label)) && ChainStart(s, it->head) == predicate) return true;
  }
  return false;
}

// 切符を買い間違えたので、払い戻してください: a sense of one syllable that the earlier clause's thing
// chose cannot stand without its object (退 alone is to retreat), so the thing is said after it again
// (请退票); a verb of two syllables or more stands alone (请给我换一下, 关掉).
void NameTheThingAfterABareVerb(JcSentence& s, int predicate, int thing) {
  std::string_view verb = FirstTranslation(s, predicate);
  std::string_view named = FirstTranslation(s, thing);
  if (verb.size() != 2 || named.empty() || !Text(Node(s, predicate).main_text).empty()) return;
  SetMainText(s, predicate, std::string(verb) + std::string(named));
}

// The first comma that closes a clause, or 0.
int FirstClauseComma(const JcSentence& s) {
  for (int k = 2; k < s.node_count && k < kMaxNodes; ++k) {
    if (SurfaceIs(s, k, Sj<"、">()) || SurfaceIs(s, k, Sj<"，">())) return k;
  }
  return 0;
}

// エアコンの音がうるさいので、止めてもいいですか: 关掉; 財布を落としたので、届いていませんか: 有人交来. The
// predicate right after a clause (and its adverbs: もう一度出して), with no argument of its own, is
// said of what that clause named: its nouns, or the thing its verb lost, nearest first choose the sense.
void ChooseSensesByEarlierClause(JcSentence& s) {
  int comma = FirstClauseComma(s);
  if (comma == 0) return;
  int predicate = comma + 1;
  while (predicate < s.node_count && predicate < kMaxNodes && IsAdverb(s, predicate)) ++predicate;
  if (!IsVerbLike(s, predicate) || HasArgumentOfItsOwn(s, predicate)) return;
  bool negated = IsNegatedPhrase(s, PhraseHeadOf(s, predicate));
  for (int k = comma - 1; k >= 1; --k) {
    if (!IsNounLike(s, k) && !IsVerbLike(s, k)) continue;
    const TranslationEntry* before = Node(s, predicate).translations;
    PreferSenseFor(s, predicate, Text(Word(s, k).semantic), negated);
    if (Node(s, predicate).translations == before) continue;
    if (IsNounLike(s, k)) NameTheThingAfterABareVerb(s, predicate, k);
    return;
  }
}

// パン屋は朝七時から開いているので、…寄ります: the topic hangs on the main predicate, but the clause
// between them with no argument of its own is said of it too (开门). Only the first clause after the
// topic, before its comma.
void ChooseSensesByTopicOfAClause(JcSentence& s) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (Text(it->label) != "D1") continue;
    int topic = HeadLeafOf(s, it->dependent);
    int main_predicate = ChainStart(s, it->head);
    if (topic < 1 || topic > s.node_count || main_predicate < 1 || main_predicate > s.node_count) continue;
    for (int k = topic + 1; k < main_predicate && k < kMaxNodes && !IsSymbolWord(s, k); ++k) {
      if (!IsVerbLike(s, k) || ChainStart(s, PhraseHeadOf(s, k)) != k) continue;
      if (!HasArgumentOfItsOwn(s, k)) PreferSenseFor(s, k, Text(Word(s, topic).semantic), IsNegatedPhrase(s, PhraseHeadOf(s, k)));
      break;
    }
  }
}

// A place named with に, へ or まで, or bare, as casual speech names where one goes (新宿行く？); a
// time (何時に開きますか) is none.
bool NamesAPlaceToGo(const JcSentence& s, const AgendaItem& it) {
  std::string_view label = Text(it.label);
  bool bare = label == "D1" && Text(Word(s, it.dependent).case_value) == "***";
  int leaf = HeadLeafOf(s, it.dependent);
  return (label == "D13" || label == "D15" || label == "D16" || bare) && leaf >= 1 && leaf <= s.node_count &&
         IsClassGroupF(s, leaf) && !IsClassGroupE(s, leaf);
}

// A bus or a train that goes with nowhere named leaves (電車、行っちゃった: 火车走了); one named going
// somewhere goes there (この電車は上海に行きますか, この電車、新宿行く？: 去): where it goes, not what
// goes, chooses then.
// The place the predicate of `argument` is named going to, besides the argument itself, or 0.
int GoalBeside(const JcSentence& s, const AgendaItem& argument) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == argument.head && it->dependent != argument.dependent && NamesAPlaceToGo(s, *it)) {
      return HeadLeafOf(s, it->dependent);
    }
  }
  return 0;
}

bool IsSubjectBeforeAGoal(const JcSentence& s, const AgendaItem& subject) {
  std::string_view label = Text(subject.label);
  return (label == "D1" || label == "D9" || label == "D20") && GoalBeside(s, subject) != 0;
}

// A town's train is 电车; one going to a city of China, or taken there, is a train between cities, 火车
// (この電車は上海に行きますか: 这趟火车去上海吗, 電車で北京へ行く: 坐火车去北京). A noun's further line of
// class N names the classes of the goal that call for it.
void PreferNounSenseForGoal(JcSentence& s, const AgendaItem& argument) {
  std::string_view label = Text(argument.label);
  if (label != "D1" && label != "D9" && label != "D20" && label != "D12") return;
  int goal = GoalBeside(s, argument);
  int noun = HeadLeafOf(s, argument.dependent);
  if (goal < 1 || goal > s.node_count || noun < 1 || noun > s.node_count || !IsNounLike(s, noun)) return;
  std::string_view goal_classes = Text(Word(s, goal).semantic);
  BringTranslationForward(s, noun, [goal_classes](const TranslationEntry& e) {
    return Text(e.class_code) == "N" && ClassesMatch(Text(e.semantic), goal_classes, Role::kAny);
  });
}

// A predicate said in the passive (怒られた, 降られた), not as a potential.
bool IsPassive(const JcSentence& s, int predicate) {
  int phrase = PhraseHeadOf(s, predicate);
  return phrase > 0 && Word(s, phrase).frame_code == '2' && (BaseFormIs(s, predicate + 1, Sj<"れる">()) ||
                                                             BaseFormIs(s, predicate + 1, Sj<"られる">()));
}

// The one a passive's act is done by is a person when no one is named (怒られた: 被骂了).
void ChooseSensesOfPassivesWithNoAgent(JcSentence& s) {
  constexpr std::string_view kAnyPerson = "12000";
  for (int w = 1; w < s.node_count && w < kMaxNodes; ++w) {
    if (IsPassive(s, w) && RelationDependentByLabel(s, PhraseHeadOf(s, w), "D13") == 0) {
      PreferSenseFor(s, w, kAnyPerson, false, Role::kAgent);
    }
  }
}

// The に phrase of a passive, a causative or a favour received is the one who acts (医者に言われた:
// 医生告诉我, 友達に紹介してもらった: 朋友给我介绍的), not the one the act reaches.
bool ReachesItsNiPhrase(const JcSentence& s, int predicate) {
  int phrase = PhraseHeadOf(s, predicate);
  for (int k = predicate + 1; k <= s.node_count && k < kMaxNodes && PhraseHeadOf(s, k) == phrase; ++k) {
    if (BaseFormIsOneOf(s, k, {&Sj<"れる">(), &Sj<"られる">(), &Sj<"せる">(), &Sj<"させる">(), &Sj<"もらう">(),
                               &Sj<"貰う">(), &Sj<"いただく">(), &Sj<"頂く">()})) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ChooseSensesByArgument(JcSentence& s) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    Role role = RoleOfRelation(Text(it->label));
    if (role == Role::kAddressee && IsPassive(s, ChainStart(s, it->head))) role = Role::kAgent;
    if (role == Role::kAddressee && !ReachesItsNiPhrase(s, ChainStart(s, it->head))) role = Role::kAny;
    bool names_one = IsArgumentRelation(Text(it->label)) || IsBareTimeAskedAbout(s, *it);
    PreferNounSenseForGoal(s, *it);
    if ((!names_one && role != Role::kCompanion) || IsSubjectBeforeAGoal(s, *it)) continue;
    int predicate = ChainStart(s, it->head);
    // 駅員さんに聞く: one called with さん is the person the word before it names.
    int argument = CalledPerson(s, HeadLeafOf(s, it->dependent));
    if (predicate < 1 || predicate > s.node_count || argument < 1 || argument > s.node_count) continue;
    predicate = PastPolitePrefix(s, predicate);
    PreferSenseFor(s, predicate, ArgumentClasses(s, argument), IsNegatedPhrase(s, it->head), role);
  }
  ChooseSensesOfPassivesWithNoAgent(s);
  ChooseSensesByModifiedNoun(s);
  ChooseSensesByTopicOfAClause(s);
  ChooseSensesByEarlierClause(s);
}

}  // namespace karavel::transfer

// The word-specific rules: frequent words and short patterns whose Chinese changes with their
// surroundings (とする, できる, 予定だ, the copula and its negation, ずつ, という, の after another
// particle, ありません, verb に verb, が必要だ). The numerals, counters and set phrases of
// WordGroupPhrases are in word_group_phrases.cpp.
#include "karavel/transfer/word_rules.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "karavel/transfer/generation.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/sentence.h"
#include "word_rule_effects.h"

namespace karavel::transfer {
namespace {

using word_rules::Consume;
using word_rules::Neutralise;
using word_rules::SemanticOf;

bool ActiveSurfaceIsAny(const JcSentence& s, int w, std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) {
    if (ActiveSurfaceIs(s, w, t)) return true;
  }
  return false;
}

bool IsActiveCopula(const JcSentence& s, int w) {
  return ActiveBaseFormIs(s, w, Sj<"だ">()) || ActiveBaseFormIs(s, w, Sj<"で">());
}

// こと, もの or の that turns the verb before it into a noun.
bool IsActiveNominaliser(const JcSentence& s, int w) {
  return ActiveSurfaceIsAny(s, w, {Sj<"もの">(), Sj<"こと">(), Sj<"の">()});
}

}  // namespace

// ---- とする ----

// として after a person names the role in which one acts (通訳として働く: 作为翻译工作, 学生として来た:
// 作为学生来的), not a thing taken as another (当作).
bool NamesARole(const JcSentence& s, int k) {
  return ActiveSurfaceIs(s, k, Sj<"して">()) && k > 2 && IsNounLike(s, k - 2) && IsAgentClass(s, k - 2);
}

void WordToSuru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"する">()}, [&](int k) {
    if (ActiveSurfaceIs(s, k - 1, Sj<"と">())) {
      bool passive = ActiveBaseFormIs(s, k + 1, Sj<"れる">());
      std::string_view said = passive ? zh::kToSuruPassive : NamesARole(s, k) ? zh::kInTheRoleOf : zh::kToSuru;
      if (SetSlot(s, PhraseHeadOf(s, k - 1), 1, said, k)) {
        Consume(s, {k, k - 1});
      }
    }
    return k + 1;
  });
}

// ---- できる ----

void AttachGaPhraseToPredicate(JcSentence& s, int k) {
  int p = PhraseHeadOf(s, k - 1);
  int h = HeadOf(s, k);
  const WordRecord& phrase = Word(s, p);
  int old_head = phrase.head_phrase;
  // A head 0 (k without a parent) would hang the phrase from the sentinel: nothing moves.
  if (h == 0 || old_head == h || p == h || Text(phrase.relation) != "D20") return;
  int handled = 0;
  RemoveRelation(s, old_head, p, "D20", &handled);
  EditWord(s, p).relation_slots[RelationSlotNumber("D20") - 1] = h;
  AddRelation(s, h, p, "D20", handled);
  if (Text(Node(s, p).mark) != "K") SetText(EditNode(s, p).mark, "*");
}

namespace {

// できますか asked as a clause of its own (食べたいのですが、できますか) asks whether one may: 可以吗.
bool AsksAlone(const JcSentence& s, int k) {
  if (k > 1 && !IsSymbolWord(s, k - 1)) return false;
  int next = SurfaceIs(s, k + 1, Sj<"ます">()) ? k + 2 : k + 1;
  return SurfaceIs(s, next, Sj<"か">()) || SurfaceIs(s, next, Sj<"？">());
}

}  // namespace

// 中国語ができる, 会話しかできない: a language, or only talk, that one can is known: 会, not 能. Talk
// one is able to have (日本語で会話ができる: 能用日语对话) keeps 能.
bool IsLanguageKnown(const JcSentence& s, int k) {
  int particle = IsAdverb(s, k - 1) ? k - 2 : k - 1;
  bool only = SurfaceIs(s, particle, Sj<"しか">());
  bool marked = only || SurfaceIs(s, particle, Sj<"が">()) || SurfaceIs(s, particle, Sj<"も">()) ||
                SurfaceIs(s, particle, Sj<"は">());
  int noun = particle - 1;
  return marked && noun >= 1 &&
         (SemanticBeginsOrHas(Text(Word(s, noun).semantic), "13101") || (only && SurfaceIs(s, noun, Sj<"会話">())));
}

// 満足できる, 安心できる: a feeling one comes to is felt or not, with no 能 (あまり満足できなかった:
// 不太满意, 安心できません: 不放心).
bool IsFeelingReached(const JcSentence& s, int k) {
  return IsSahenNoun(s, k - 1) && BaseFormIsOneOf(s, k - 1, {&Sj<"満足">(), &Sj<"安心">()});
}

// 料理ができる, スキーはできない: a thing done that one can do (a noun whose Chinese is not the act,
// 菜 of 料理) is a skill, said as its act after 会 (会做菜, 不会滑雪), never the thing (能菜).
bool SayASkillByItsAct(JcSentence& s, int k) {
  int particle = k - 1;
  bool marked = SurfaceIs(s, particle, Sj<"が">()) || SurfaceIs(s, particle, Sj<"は">()) ||
                SurfaceIs(s, particle, Sj<"も">());
  int noun = particle - 1;
  if (!marked || noun < 1 || !IsActive(s, noun) || IsSahenNoun(s, noun)) return false;
  std::string act = ActNamedBy(s, noun);
  if (act.empty() || act == FirstTranslation(s, noun) || !SetMainText(s, noun, act)) return false;
  // A dish's own sense (做好) gives way: the skill's verb takes its object after it.
  BringTranslationForward(s, k, [](const TranslationEntry& e) { return Text(e.class_code) == "VP"; });
  return SetMainText(s, k, zh::kKnowHowTo);
}

// 料理ができました: a dish come to be done in the past is made ready (菜做好了), no skill.
bool SaysADishMadeReady(const JcSentence& s, int k) {
  const TranslationEntry* e = Node(s, k).translations;
  return e != nullptr && Text(e->class_code) == "V" && (IsVerbTaForm(s, k) || IsMasuPast(s, k + 1));
}

// 準備ができた: a preparation that came to be done with が is ready, the act and 好了 (准备好了), not a
// possibility; in the present it stays one (準備ができる: 能准备).
bool SayAPreparationReady(JcSentence& s, int k) {
  int noun = k - 2;
  if (noun < 1 || !(IsVerbTaForm(s, k) || IsMasuPast(s, k + 1)) || !SurfaceIs(s, k - 1, Sj<"が">()) || !IsActive(s, noun) ||
      !BaseFormIsOneOf(s, noun, {&Sj<"準備">(), &Sj<"用意">(), &Sj<"支度">()})) {
    return false;
  }
  if (!SetMainText(s, noun, VerbSaidWhole(s, noun) + std::string(zh::kMadeReady) + std::string(zh::kAspectFirst))) return false;
  SwitchOff(s, k);
  // What is made ready goes before it with no 的 (部屋の準備ができた: 房间准备好了).
  if (noun > 2 && ActiveSurfaceIs(s, noun - 1, Sj<"の">()) && IsNounLike(s, noun - 2)) {
    SwitchOff(s, noun - 1);
    SetClassLetter(s, PhraseHeadOf(s, noun - 2), 'z');
  }
  return true;
}

void WordDekiru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"できる">(), Sj<"出来る">()}, [&](int k) {
    if (SayAPreparationReady(s, k)) return k + 1;
    if (IsLanguageKnown(s, k)) SetMainText(s, k, zh::kKnowHowTo);
    else if (!SaysADishMadeReady(s, k)) SayASkillByItsAct(s, k);
    bool negated = ActiveBaseFormIs(s, k + 1, Sj<"ない">());
    bool after_action = IsSahenNoun(s, k - 1) || (SurfaceIs(s, k - 2, Sj<"お">()) && IsVerbRenyou(s, k - 1));
    int h = HeadOf(s, k - 1);
    if (IsFeelingReached(s, k)) {
      if (!negated || SetSlotWithPendingOverride(s, h, 5, zh::kNegation, k)) Consume(s, {k, negated ? k + 1 : k});
    } else if (after_action && negated) {
      // 不能: the negation (through the pending override), then できる's own text.
      if (SetSlotWithPendingOverride(s, h, 5, zh::kNegation, k)) {
        AppendSlotText(s, h, 5, zh::kFlagPotential);
        Consume(s, {k, k + 1});
      }
    } else if (after_action) {
      if (SetSlot(s, h, 5, zh::kFlagPotential, k)) SwitchOff(s, k);
    } else if (SurfaceIs(s, k - 1, Sj<"が">()) && negated) {
      AttachGaPhraseToPredicate(s, k);
    } else if (AsksAlone(s, k)) {
      SetMainText(s, k, zh::kMayOne);
    }
    return k + 1;
  });
}

// ---- N にする of a choice ----

namespace {

// The noun or pronoun before に that names what is chosen (ラーメンにする, これにします): not a formal
// noun (ことにする, ようにする), a time (日曜日にする) or a quality (静かにする).
bool NamesAChoice(const JcSentence& s, int n) {
  if (n < 1 || !IsActive(s, n) || IsTimeNoun(s, n)) return false;
  std::string_view group = Text(Word(s, n).pos_group);
  std::string_view sub = Text(Word(s, n).pos_subgroup);
  return (group == "6" && (sub == "1" || sub == "3")) || (group == "7" && sub == "1");
}

// A clause that turns a thing into another (AをBにする) has a を before its に.
bool HasWoBefore(const JcSentence& s, int k) {
  for (int w = k - 1; w >= 1 && !IsSymbolWord(s, w); --w) {
    if (ActiveSurfaceIs(s, w, Sj<"を">())) return true;
  }
  return false;
}

}  // namespace

// じゃあ、ラーメンにしよう, コーヒーにします: a thing chosen is what one will have, a dish eaten (吃拉面),
// a drink drunk (喝咖啡), anything else taken (要这个).
void WordChoice(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"する">()}, [&](int k) {
    int chosen = k - 2;
    if (!IsActive(s, k) || !ActiveSurfaceIs(s, k - 1, Sj<"に">()) || !IsParticle(s, k - 1)) return k + 1;
    if (!NamesAChoice(s, chosen) || HasWoBefore(s, chosen)) return k + 1;
    std::string_view codes = SemanticOf(s, chosen);
    std::string_view verb = SemanticBeginsOrHas(codes, "14310")   ? zh::kChosenDish
                            : SemanticBeginsOrHas(codes, "14320") ? zh::kChosenDrink
                                                                  : zh::kChosen;
    if (SetMainText(s, k, verb)) Consume(s, {k - 1});
    return k + 1;
  });
}

// ---- 予定, 見通し, 見込み ----

namespace {

// A plain verb + 見通し or 見込み at w: "expected to".
void TranslateExpectation(JcSentence& s, int w) {
  if (!SetSlot(s, PhraseHeadOf(s, w), 13, zh::kMitooshi, w)) return;
  SwitchOff(s, w);
  if (IsActiveCopula(s, w + 1)) SwitchOff(s, w + 1);
  Neutralise(s, w - 1);
}

}  // namespace

void WordYotei(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"予定">()}, [&](int k) {
    if (IsPlainVerbForm(s, k - 1) && IsActiveCopula(s, k + 1)) {
      // The slot names the verb, not 予定.
      if (SetSlot(s, HeadOf(s, k - 1), 9, zh::kYotei, k - 1)) {
        Consume(s, {k, k + 1});
        Neutralise(s, k - 1);
      }
    }
    return k + 1;
  });
  ScanKeys(s, KeyField::kSurface, {Sj<"見通し">()}, [&](int k) {
    if (IsPlainVerbForm(s, k - 1)) TranslateExpectation(s, k);
    return k + 1;
  });
  ScanPositions(s, [&](int i) {
    bool key = ActiveBaseFormIs(s, i, Sj<"見込み">()) || ActiveBaseFormIs(s, i, Sj<"見こみ">());
    if (key && IsPlainVerbForm(s, i - 1)) TranslateExpectation(s, i);
  });
}

// ---- のは初めてだ ----

namespace {

// The は of V のは before a first or an Nth time at `k`, with 今回 or 今度 and が between them or not
// (中国に来たのは今回が初めてです); 0 when there is none.
int TopicOfATimeDoing(const JcSentence& s, int k) {
  int ha = k - 1;
  bool this_time = ha > 2 && ActiveSurfaceIs(s, ha, Sj<"が">()) && IsParticle(s, ha) &&
                   BaseFormIsOneOf(s, ha - 1, {&Sj<"今回">(), &Sj<"今度">()});
  if (this_time) ha -= 2;
  bool topic = ha > 2 && ActiveSurfaceIs(s, ha, Sj<"は">()) && IsParticle(s, ha) && ActiveSurfaceIs(s, ha - 1, Sj<"の">());
  return topic && IsPlainVerbForm(s, ha - 2) ? ha : 0;
}

// What opens the Chinese of a time doing the verb: 这次是 after 今回が (这次是第一次来中国), else
// `otherwise`.
std::string ThisTimeIs(const JcSentence& s, int ha, int k, std::string_view otherwise) {
  if (ha == k - 1) return std::string(otherwise);
  return std::string(SaidChinese(s, ha + 1)) + std::string(zh::kCopula);
}

// Said before the verb of V のは: its first time or its Nth (from the は at `ha` to the copula at
// `copula`, which take no words of their own).
void SayTheTimeBeforeTheVerb(JcSentence& s, int ha, int copula, std::string_view text) {
  int verb = ha - 2;
  if (!SetSlot(s, HeadOf(s, verb), 7, text, verb)) return;
  for (int w = ha - 1; w <= copula; ++w) SwitchOff(s, w);
  Neutralise(s, verb);
}

// V のは N回目だ, N度目だ: this is the Nth time it is done (この町に来るのは三回目です: 这是第三次来这个城市;
// 今回が三回目: 这次是第三次).
void SayTheNthTimeDoing(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"目">()}, [&](int k) {
    bool counted = k > 5 && (ActiveSurfaceIs(s, k - 1, Sj<"回">()) || ActiveSurfaceIs(s, k - 1, Sj<"度">())) && IsNumeral(s, k - 2);
    int ha = counted ? TopicOfATimeDoing(s, k - 2) : 0;
    if (ha == 0 || !IsActiveCopula(s, k + 1) || IsPastForm(s, k + 1)) return k + 1;
    std::string text = ThisTimeIs(s, ha, k - 2, zh::kThisIs);
    text += zh::kOrdinal;
    text += SaidChinese(s, k - 2);
    text += zh::kTimeOfASeries;
    SayTheTimeBeforeTheVerb(s, ha, k + 1, text);
    return k + 1;
  });
}

// V のは初めてだ: doing it is a first (一人で旅行するのは初めてです). Chinese says 第一次 before the
// action, after its subject and time and before its manner (第一次一个人旅行, 第一次来中国; 这次是第一次来).
void WordFirstTimeDoing(JcSentence& s) {
  SayTheNthTimeDoing(s);
  ScanKeys(s, KeyField::kSurface, {Sj<"初めて">()}, [&](int k) {
    int ha = TopicOfATimeDoing(s, k);
    if (ha == 0 || !IsActiveCopula(s, k + 1) || IsPastForm(s, k + 1)) return k + 1;
    SayTheTimeBeforeTheVerb(s, ha, k + 1, ThisTimeIs(s, ha, k, "") + std::string(zh::kFirstTime));
    return k + 1;
  });
}

}  // namespace

// ---- となる ----

namespace {

// Some phrase hangs on the phrase `phrase` (a modifier before its word).
bool HasDependentPhrase(const JcSentence& s, int phrase, int word) {
  for (int j = 1; j < word; ++j) {
    if (HeadPhraseOf(s, PhraseHeadOf(s, j)) == phrase) return true;
  }
  return false;
}

}  // namespace

// 終了となります, 完売となっております: an end a notice says is reached now, with no time named for it
// (五時で終了となります says when it will be), has been reached (已结束).
bool SaysAnEndReachedNow(const JcSentence& s, int noun, int k) {
  if (!BaseFormIsOneOf(s, noun, {&Sj<"終了">(), &Sj<"完売">()})) return false;
  bool lasting = BaseFormIsOneOf(s, k + 1, {&Sj<"おる">(), &Sj<"いる">()}) && SurfaceIs(s, k + 2, Sj<"ます">());
  if (!SurfaceIs(s, k + 1, Sj<"ます">()) && !lasting) return false;
  for (int j = 2; j < noun; ++j) {
    if (IsTimeNoun(s, j - 1) && (SurfaceIs(s, j, Sj<"で">()) || SurfaceIs(s, j, Sj<"に">()))) return false;
  }
  return true;
}

namespace {

// Action nouns whose になる tells what it does to the one it happens to, not the act decided (勉強になる:
// 学到了很多, お世話になる, 心配になる, 参考になる): they keep their own sayings.
bool IsActionNounOfAnEffect(const JcSentence& s, int noun) {
  return BaseFormIsOneOf(s, noun, {&Sj<"勉強">(), &Sj<"世話">(), &Sj<"心配">(), &Sj<"参考">(), &Sj<"迷惑">(),
                                   &Sj<"邪魔">(), &Sj<"安心">(), &Sj<"我慢">(), &Sj<"夢中">(), &Sj<"病気">()});
}

// と or に joining an action noun to なる as the act decided or come about (中止となる, 中止になる).
bool JoinsActCameAbout(const JcSentence& s, int noun, int particle) {
  if (ActiveSurfaceIs(s, particle, Sj<"と">())) return true;
  return ActiveSurfaceIs(s, particle, Sj<"に">()) && !IsActionNounOfAnEffect(s, noun);
}

// Words before the action noun that are not of its own phrase: a modifier with words of its own.
bool HasModifierOfItsOwn(const JcSentence& s, int phrase, int noun) {
  for (int j = std::max(FirstWordOf(s, phrase), 1); j < noun; ++j) {
    if (PhraseHeadOf(s, j) != phrase) return true;
  }
  return false;
}

// Only nouns come before the action noun in its phrase, a place or a thing the act is told of
// (全席禁煙となっております: 所有座位禁烟), besides a polite お or ご right before it.
bool OnlyNounsBeforeIt(const JcSentence& s, int phrase, int noun) {
  for (int j = std::max(FirstWordOf(s, phrase), 1); j < noun; ++j) {
    if (PhraseHeadOf(s, j) != phrase || (IsPrefix(s, j) && j == noun - 1)) continue;
    if (!IsActive(s, j) || !IsNounLike(s, j)) return false;
  }
  return true;
}

// Nouns alone before のみの limit a notice's act to them (現金のみのお支払いとなります: 仅限现金付款): 仅限
// before them, and のみ and の go. False when the modifier is anything else.
bool LimitTheActTo(JcSentence& s, int phrase, int noun) {
  int first = std::max(FirstWordOf(s, phrase), 1);
  int only = IsPrefix(s, noun - 1) ? noun - 3 : noun - 2;
  if (only <= first || !ActiveSurfaceIs(s, only, Sj<"のみ">()) || !ActiveSurfaceIs(s, only + 1, Sj<"の">())) return false;
  for (int j = first; j < only; ++j) {
    if (!IsActive(s, j) || !IsNounLike(s, j)) return false;
  }
  int limited = PhraseHeadOf(s, only - 1);
  if (!SetSlotText(s, limited, 13, zh::kLimitedTo)) return false;
  SetClassLetter(s, limited, 'z');
  SwitchOff(s, only);
  SwitchOff(s, only + 1);
  return true;
}

}  // namespace

// An action noun + となる or になる says the action itself, as notices and news tell an act decided
// (欠航となりました: 取消了, 試合は中止になりました: 比赛中止了, 運休になった: 停运了): the noun's Chinese
// becomes the verb's, which keeps the tense; a noun with words of its own keeps the analysis.
void WordToNaru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    int noun = k - 2;
    if (noun < 1 || !IsActive(s, noun) || !IsSahenNoun(s, noun) || !JoinsActCameAbout(s, noun, k - 1)) return k + 1;
    int phrase = PhraseHeadOf(s, noun);
    if (!OnlyNounsBeforeIt(s, phrase, noun) || HasDependentPhrase(s, phrase, noun)) return k + 1;
    if (HasModifierOfItsOwn(s, phrase, noun) && !LimitTheActTo(s, phrase, noun)) return k + 1;
    std::string chinese(FirstTranslation(s, noun));
    if (!chinese.empty() && SaysAnEndReachedNow(s, noun, k)) chinese = std::string(zh::kEndReached) + chinese;
    if (chinese.empty() || !SetMainText(s, k, chinese)) return k + 1;
    Consume(s, {noun, k - 1});
    return k + 1;
  });
}

// ---- what an act does to one, told with になる ----

namespace {

// How the effect of an act is said: told in the present (会担心), in the past (担心起来了), before the
// rest of the sentence with て (担心起来), and after a degree word that says its own 很 (非常有收获).
struct EffectSaying {
  std::string_view noun;
  std::string_view present;
  std::string_view past;
  std::string_view linking;
  std::string_view after_degree;
};

const EffectSaying* EffectSayingOf(const JcSentence& s, int noun) {
  static const EffectSaying kSayings[] = {
      {Sj<"勉強">(), zh::kGainedMuch, zh::kGainedMuch, zh::kGainedMuch, zh::kGained},
      {Sj<"参考">(), zh::kOfMuchUse, zh::kOfMuchUse, zh::kOfMuchUse, zh::kOfUse},
      {Sj<"心配">(), zh::kWillWorry, zh::kStartedToWorry, zh::kWorryComingOn, zh::kStartedToWorry},
      {Sj<"病気">(), zh::kWillFallIll, zh::kFellIll, zh::kFallingIll, zh::kFellIll},
      {Sj<"世話">(), zh::kKindnessReceived, zh::kKindnessReceived, zh::kKindnessReceived, zh::kMuchKindnessReceived},
      {Sj<"お世話">(), zh::kKindnessReceived, zh::kKindnessReceived, zh::kKindnessReceived, zh::kMuchKindnessReceived},
  };
  for (const EffectSaying& row : kSayings) {
    if (BaseFormIs(s, noun, row.noun)) return &row;
  }
  return nullptr;
}

// なる denied after it (勉強にならない, 心配になりません): left to the general rules.
bool IsNegatedAfter(const JcSentence& s, int k) {
  return BaseFormIs(s, k + 1, Sj<"ない">()) || SurfaceIs(s, k + 1, Sj<"ませ">()) || SurfaceIs(s, k + 1, Sj<"ません">());
}

// A word of degree or of many ways right before the noun (とても勉強になった, 大変お世話になりました).
bool IsDegreeBefore(const JcSentence& s, int w) {
  return IsActive(s, w) && BaseFormIsOneOf(s, w, {&Sj<"とても">(), &Sj<"大変">(), &Sj<"たいへん">(), &Sj<"本当に">(),
                                                   &Sj<"すごく">(), &Sj<"非常に">(), &Sj<"いろいろ">(), &Sj<"色々">()});
}

// The words after なる at k that say it lasts (なっている, なっております): how many, or 0.
int LastingAfter(const JcSentence& s, int k) {
  return IsVerbTeForm(s, k) && BaseFormIsOneOf(s, k + 1, {&Sj<"いる">(), &Sj<"おる">()}) ? 1 : 0;
}

// The one whose care was received, named with に (先生にお世話になった): 承蒙 goes before that person
// and the noun says the care alone (承蒙老师关照); its particles go.
bool NameTheOneWhoCared(JcSentence& s, int noun) {
  if (!BaseFormIsOneOf(s, noun, {&Sj<"世話">(), &Sj<"お世話">()})) return false;
  for (int j = noun - 1; j > 1 && !IsSymbolWord(s, j); --j) {
    bool ni = ActiveSurfaceIs(s, j, Sj<"に">()) && IsParticle(s, j);
    if (!ni || !IsNounLike(s, j - 1)) continue;
    if (!SetSlotText(s, PhraseHeadOf(s, j - 1), 1, zh::kKindnessOf)) return false;
    SwitchOff(s, j);
    if (ActiveSurfaceIs(s, j + 1, Sj<"は">())) SwitchOff(s, j + 1);
    return true;
  }
  return false;
}

// お世話になった before a person describes the one who took care of the speaker (お世話になった人:
// 照顾过我的人, お世話になった先生: 照顾过我的老师), not the care received.
bool DescribesTheOneWhoCared(const JcSentence& s, int noun, int k) {
  return BaseFormIsOneOf(s, noun, {&Sj<"世話">(), &Sj<"お世話">()}) && IsVerbTaForm(s, k) && k + 1 < kMaxNodes &&
         k + 1 <= s.last_word && IsNounLike(s, k + 1) && IsAgentClass(s, k + 1);
}

}  // namespace

// 勉強になる, 参考になる, 心配になる, 病気になる, お世話になる: what an act or a state does to the one it
// happens to, not something one becomes (这次旅行很有收获, 担心起来了, 生病了, 承蒙关照). The noun says it
// all and なる goes, so no 成为 and no second 了; an adjective that only praised the act (いい勉強) goes too.
void WordEffectOfAnAct(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    int noun = k - 2;
    if (noun < 1 || !IsActive(s, noun) || !ActiveSurfaceIs(s, k - 1, Sj<"に">()) || !IsActive(s, k)) return k + 1;
    const EffectSaying* saying = EffectSayingOf(s, noun);
    if (saying == nullptr || IsNegatedAfter(s, k)) return k + 1;
    int lasting = LastingAfter(s, k);
    bool past = lasting > 0 || IsVerbTaForm(s, k) || SurfaceIs(s, k, Sj<"なったら">()) || IsMasuPast(s, k + 1);
    int before = SurfaceIs(s, noun - 1, Sj<"お">()) ? noun - 2 : noun - 1;
    bool degree = IsDegreeBefore(s, before);
    std::string_view said = degree ? saying->after_degree : past ? saying->past
                            : IsVerbTeForm(s, k)         ? saying->linking
                                                         : saying->present;
    if (NameTheOneWhoCared(s, noun)) said = degree ? zh::kMuchCareReceived : zh::kCareReceived;
    if (DescribesTheOneWhoCared(s, noun, k)) said = zh::kWhoCaredForMe;
    if (!SetMainText(s, noun, said)) return k + 1;
    bool praise = BaseFormIsOneOf(s, before, {&Sj<"いい">(), &Sj<"良い">(), &Sj<"よい">()});
    if (praise || (degree && BaseFormIsOneOf(s, noun, {&Sj<"世話">(), &Sj<"お世話">()}))) {
      SwitchOff(s, before);
      Neutralise(s, before);
    }
    Consume(s, {k - 1, k});
    if (lasting > 0) SwitchOff(s, k + 1);
    return k + 1;
  });
}

// 料金は千円となります, 出口となっております: a notice's となる in the present after a thing it names
// is the copula (费用是一千日元, 这里是出口); in the past it is a change and stays.
namespace {

// How many words after なる at k make it a polite or lasting present (ます, ております, ています), or 0.
int PresentEndingLength(const JcSentence& s, int k) {
  if (SurfaceIs(s, k + 1, Sj<"ます">())) return 1;
  // なって + おり/い + ます: the analyser keeps て on the verb.
  bool lasting = BaseFormIsOneOf(s, k + 1, {&Sj<"おる">(), &Sj<"いる">()});
  if (lasting && SurfaceIs(s, k + 2, Sj<"ます">())) return 2;
  return 0;
}

// のみ between the noun and となる limits what the notice allows to it (現金のみとなります: 仅限现金).
bool IsOnlyParticle(const JcSentence& s, int w) {
  return w > 1 && IsParticle(s, w) && ActiveSurfaceIs(s, w, Sj<"のみ">());
}

void WordNoticeCopula(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    bool only = IsOnlyParticle(s, k - 2);
    int noun = only ? k - 3 : k - 2;
    if (noun < 1 || !ActiveSurfaceIs(s, k - 1, Sj<"と">()) || !IsActive(s, noun) || !IsNounLike(s, noun) ||
        (IsSahenNoun(s, noun) && !only)) {
      return k + 1;
    }
    int ending = PresentEndingLength(s, k);
    if (ending == 0) return k + 1;
    SetSlotText(s, PhraseHeadOf(s, noun), 13, only ? zh::kLimitedTo : zh::kCopula);
    if (only) SwitchOff(s, k - 2);
    for (int j = k - 1; j <= k + ending; ++j) SwitchOff(s, j);
    return k + ending + 1;
  });
}

}  // namespace

// 二倍になる: a number that grows so many times over becomes it (变成了去年的两倍), and a place or a
// thing turns into another (公园变成了公寓, 信号变成了红灯); 成为 stays for a person becoming what
// they become (成为医生).
namespace {

// A place or a made thing: the semantic codes 117… and 14….
bool IsPlaceOrThing(const JcSentence& s, int n) {
  std::string_view code = Text(Word(s, n).semantic);
  return code.starts_with("117") || code.starts_with("14");
}

void WordTimesOver(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">(), Sj<"成る">()}, [&](int k) {
    if (k < 3 || !ActiveSurfaceIs(s, k - 1, Sj<"に">())) return k + 1;
    bool times = k > 3 && SurfaceIs(s, k - 2, Sj<"倍">()) && IsNumeral(s, k - 3);
    bool turns_into = IsActive(s, k - 2) && IsNounLike(s, k - 2) && IsPlaceOrThing(s, k - 2);
    if (times || turns_into) SetMainText(s, k, zh::kBecomeTimes);
    return k + 1;
  });
}
}  // namespace

// ---- 見える, 聞こえる before the noun they describe ----

namespace {

// The clause between the previous comma and w names no subject or topic of its own.
bool NoSubjectBefore(const JcSentence& s, int w) {
  for (int j = w - 1; j >= 1 && j > w - kWalkLimit; --j) {
    if (IsSymbolWord(s, j)) return true;
    if (IsParticle(s, j) && (SurfaceIs(s, j, Sj<"が">()) || SurfaceIs(s, j, Sj<"は">()))) return false;
  }
  return true;
}

// 窓から見える景色: the noun is what is seen, so the clause says it is seen (从窗户看到的景色, 隣から聞こえる音:
// 从隔壁听到的声音); 看得见 stays where it ends a clause or has a subject of its own.
void WordSeenFromThere(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"見える">(), Sj<"聞こえる">()}, [&](int k) {
    if (!IsActive(s, k) || !IsAdnominalForm(s, k) || !IsNounLike(s, k + 1) || !NoSubjectBefore(s, k)) return k + 1;
    bool seen = BaseFormIs(s, k, Sj<"見える">());
    SetMainText(s, k, seen ? zh::kSeenThere : zh::kHeardThere);
    return k + 1;
  });
}

// 外に出る: 出去 says the going out by itself (外に出られない: 出不去, 外に出ない: 不出去), so 外 and its に
// go.
void WordGoOutside(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"出る">()}, [&](int k) {
    if (k < 3 || !IsActive(s, k) || !Text(Node(s, k).main_text).empty() || !SurfaceIs(s, k - 1, Sj<"に">()) ||
        !SurfaceIs(s, k - 2, Sj<"外">())) {
      return k + 1;
    }
    std::string_view chinese = FirstTranslation(s, k);
    if (chinese.size() != 2 * zh::kGoVerb.size() || chinese.substr(zh::kGoVerb.size()) != zh::kGoVerb) return k + 1;
    SwitchOff(s, k - 2);
    SwitchOff(s, k - 1);
    return k + 1;
  });
}

// 家を出る: leaving home is going out, 出门, and 家 with its を go; another place left (部屋を出る,
// ホテルを出た) is 离开 before it, never 出去 (离开房间). A school left is graduated from and keeps its
// own sense.
void WordLeaveAPlace(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"出る">()}, [&](int k) {
    if (k < 3 || !IsActive(s, k) || !Text(Node(s, k).main_text).empty() || !ActiveSurfaceIs(s, k - 1, Sj<"を">()) ||
        !IsParticle(s, k - 1) || !IsNounLike(s, k - 2) || IsTimeNoun(s, k - 2)) {
      return k + 1;
    }
    int place = k - 2;
    if (BaseFormIsOneOf(s, place, {&Sj<"大学">(), &Sj<"高校">(), &Sj<"学校">(), &Sj<"中学">()})) return k + 1;
    bool home = BaseFormIsOneOf(s, place, {&Sj<"家">(), &Sj<"うち">(), &Sj<"自宅">()}) &&
                !SurfaceIs(s, place - 1, Sj<"の">());
    if (!SetMainText(s, k, home ? zh::kLeaveHome : zh::kLeavePlace) || !home) return k + 1;
    SwitchOff(s, place);
    SwitchOff(s, k - 1);
    return k + 1;
  });
}

// A request to 上がる with no place named is to come in, as a guest into a house (靴を脱いでお上がりください:
// 请脱鞋进来); up to a floor or by the stairs it stays 上 (二階に上がってください: 请上二楼, 階段を上がる).
bool NamesWhereTo(const JcSentence& s, int k) {
  for (int j = k - 1; j >= 1 && !IsSymbolWord(s, j) && !IsVerbTeForm(s, j); --j) {
    if (!IsParticle(s, j)) continue;
    if (SurfaceIs(s, j, Sj<"に">()) || SurfaceIs(s, j, Sj<"へ">()) || SurfaceIs(s, j, Sj<"まで">()) ||
        SurfaceIs(s, j, Sj<"を">())) {
      return true;
    }
  }
  return false;
}

void WordComeInside(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"上がる">(), Sj<"あがる">()}, [&](int k) {
    if (!IsActive(s, k) || !Text(Node(s, k).main_text).empty() || !BaseFormIs(s, k + 1, Sj<"くださる">())) return k + 1;
    if (!NamesWhereTo(s, k)) SetMainText(s, k, zh::kComeInside);
    return k + 1;
  });
}

// ドアは手で開けてください: a door or a window named as the topic is not said again after the verb, and
// a bare 开 or 关 at the end reads cut short, so the verb takes its result (门请用手打开, 窗户请关上).
bool TopicWithoutObject(const JcSentence& s, int k) {
  bool topic = false;
  for (int j = k - 1; j >= 1 && !IsSymbolWord(s, j) && !IsVerbTeForm(s, j); --j) {
    if (!IsParticle(s, j)) continue;
    if (SurfaceIs(s, j, Sj<"を">())) return false;
    if (SurfaceIs(s, j, Sj<"は">())) topic = true;
  }
  return topic;
}

// 窓閉めて, ドア開けて: asked for casually with the bare て-form, shutting or opening is asked for done,
// with its result (关上窗户, 把门打开), as a bare 关 sounds cut short.
bool AskedWithTheTeFormAlone(const JcSentence& s, int k) {
  if (!IsVerbTeForm(s, k)) return false;
  for (int j = k + 1; j <= s.last_word && j < kMaxNodes; ++j) {
    if (!IsSymbolWord(s, j) && !IsFinalParticle(s, j)) return false;
  }
  return true;
}

void WordOpenOrCloseTopic(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"開ける">(), Sj<"閉める">()}, [&](int k) {
    if (!IsActive(s, k) || !Text(Node(s, k).main_text).empty()) return k + 1;
    if (!TopicWithoutObject(s, k) && !AskedWithTheTeFormAlone(s, k)) return k + 1;
    SetMainText(s, k, BaseFormIs(s, k, Sj<"開ける">()) ? zh::kOpenFully : zh::kCloseFully);
    return k + 1;
  });
}

// 次は新宿です, 次は終点、東京です: a train's announcement of the next stop, a place or the last stop
// named before the copula, says 下一站 (下一站是新宿), not 下一个.
bool NamesAStop(const JcSentence& s, int k) {
  for (int j = k + 2; j < s.last_word && j < kMaxNodes; ++j) {
    if (!BaseFormIs(s, j + 1, Sj<"だ">())) continue;
    const TranslationEntry* first = Node(s, j).translations;
    bool place = first != nullptr && Text(first->class_code) == "C";
    if (place || BaseFormIs(s, j, Sj<"終点">())) return true;
  }
  return false;
}

// 次は終点、東京です, 次は新宿、新宿です: a stop named twice, the first name closed by a comma, is what
// the next stop is: 是 goes before the first name and the second follows as said again (下一站是终点站，
// 东京), not 是 before the second alone.
void SayTheCopulaBeforeTheFirstName(JcSentence& s, int k) {
  int name = k + 2;
  if (!IsNounLike(s, name) || !SurfaceIs(s, name + 1, Sj<"、">())) return;
  int copula_phrase = 0;
  for (int j = name + 2; j <= s.last_word && j < kMaxNodes && copula_phrase == 0; ++j) {
    if (BaseFormIs(s, j, Sj<"だ">())) copula_phrase = PhraseHeadOf(s, j);
  }
  if (copula_phrase == 0 || SlotText(Node(s, copula_phrase), 13) != zh::kCopula) return;
  if (!SetSlotText(s, PhraseHeadOf(s, name), 2, zh::kCopula)) return;
  Slot(EditNode(s, copula_phrase), 13).Clear();
  if (std::int32_t* link = SlotLink(EditNode(s, copula_phrase), 13)) *link = 0;
}

void WordNextStop(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"次">()}, [&](int k) {
    bool opens = k == 1 || IsSymbolWord(s, k - 1);
    if (!opens || !IsActive(s, k) || !ActiveSurfaceIs(s, k + 1, Sj<"は">()) || !NamesAStop(s, k)) return k + 1;
    SetMainText(s, k, zh::kNextStop);
    SayTheCopulaBeforeTheFirstName(s, k);
    return k + 1;
  });
}

}  // namespace

// ---- 禁止 ----

namespace {

// An action noun at n that a notice bans: n は 禁止 (撮影は禁止です, 飲食は禁止されています), not denied.
bool IsBannedAction(const JcSentence& s, int n) {
  if (!IsSahenNoun(s, n) || !ActiveSurfaceIs(s, n + 1, Sj<"は">()) || !SurfaceIs(s, n + 2, Sj<"禁止">())) return false;
  for (int j = n + 3; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) {
    if (BaseFormIs(s, j, Sj<"ない">()) || SurfaceIs(s, j, Sj<"ませ">())) return false;
  }
  return true;
}

// 使用禁止, 駐車禁止, 火気厳禁: the act or thing banned, a noun right before the word that bans it.
bool IsBannedActionBefore(const JcSentence& s, int k) {
  return k > 1 && IsActive(s, k - 1) && Text(Word(s, k - 1).pos_group) == "6";
}

// The copula after a ban (使用禁止です, 立ち入り禁止です) goes: the ban is the predicate (禁止使用).
void DropCopulaAfterBan(JcSentence& s, int k) {
  for (int j = k + 1; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) {
    if (!BaseFormIsOneOf(s, j, {&Sj<"です">(), &Sj<"だ">()})) return;
    SwitchOff(s, j);
  }
}

// A noun of the dictionary that is a ban already (立ち入り禁止, 撮影禁止) or a road closed (通行止め):
// its copula goes.
bool EndsWithABan(const JcSentence& s, int w) {
  std::string_view surface = Text(Word(s, w).surface);
  return Text(Word(s, w).pos_group) == "6" && surface.size() > Sj<"禁止">().size() &&
         (surface.ends_with(Sj<"禁止">()) || surface.ends_with(Sj<"厳禁">()) || surface.ends_with(Sj<"通行止め">()));
}

// 撮影は禁止です, 飲食は禁止されています: what a notice bans is said after 禁止 (禁止拍照), and the
// copula or the passive of 禁止 goes with it; so with the action right before 禁止 or 厳禁
// (このエレベーターは使用禁止です: 这部电梯禁止使用, 土足厳禁: 严禁…).
void WordBanned(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"禁止">(), Sj<"厳禁">()}, [&](int k) {
    bool strict = SurfaceIs(s, k, Sj<"厳禁">());
    std::string_view ban = strict ? zh::kStrictlyBanned : zh::kBanned;
    if (IsBannedActionBefore(s, k)) {
      if (!PrefixFirstTranslation(s, k - 1, ban)) return k + 1;
      SwitchOff(s, k);
      DropCopulaAfterBan(s, k);
      return k + 1;
    }
    int noun = k - 2;
    if (strict || noun < 1 || !IsActive(s, noun) || !IsBannedAction(s, noun)) return k + 1;
    if (!PrefixFirstTranslation(s, noun, zh::kBanned)) return k + 1;
    for (int j = k; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) SwitchOff(s, j);
    return k + 1;
  });
  for (int w = 1; w <= s.last_word && w < kMaxNodes; ++w) {
    if (IsActive(s, w) && EndsWithABan(s, w)) DropCopulaAfterBan(s, w);
  }
}

}  // namespace

// ---- の影響で ----

// 台風の影響で: what a thing is under the influence of (受台风影响): 受 before a one-word cause, with
// no 的, and the で, a particle or the copula before a comma, said by 受 and 影响.
void WordEikyouDe(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"影響">()}, [&](int k) {
    int cause = k - 2;
    bool de = ActiveSurfaceIs(s, k + 1, Sj<"で">());
    if (cause < 1 || !de || !ActiveSurfaceIs(s, k - 1, Sj<"の">()) || !IsActive(s, cause)) return k + 1;
    if (Text(Word(s, cause).pos_group) != "6" || FirstWordOf(s, PhraseHeadOf(s, k)) != cause) return k + 1;
    if (!PrefixFirstTranslation(s, cause, zh::kUnderInfluence)) return k + 1;
    Consume(s, {k - 1, k + 1});
    Neutralise(s, cause);
    return k + 1;
  });
}

// ---- 知らない人 ----

namespace {

// The word at `leaf` has been said another way and modifies nothing now: no phrase it heads takes 的.
void DescribesNothing(JcSentence& s, int leaf) {
  for (int n = HeadOf(s, leaf), steps = 0; n != 0 && HeadLeafOf(s, n) == leaf && steps < kWalkLimit; n = HeadOf(s, n), ++steps) {
    SetClassLetter(s, n, 'z');
  }
}

}  // namespace

// 知らない人 with nothing named that they do not know is a stranger (知らない人が案内してくれた:
// 一个陌生人给我带了路; 知らない人に話しかけられた: 被陌生人搭话); 道を知らない人 is someone who does not
// know the way.
void WordStranger(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"知る">()}, [&](int k) {
    bool plain_not = ActiveBaseFormIs(s, k + 1, Sj<"ない">()) && IsAdnominalForm(s, k + 1);
    bool person = ActiveSurfaceIs(s, k + 2, Sj<"人">()) && IsNounLike(s, k + 2);
    bool nothing_named = k == 1 || IsSymbolWord(s, k - 1) || !IsParticle(s, k - 1);
    if (!IsActive(s, k) || !plain_not || !person || !nothing_named) return k + 1;
    if (SetMainText(s, k + 2, zh::kStranger)) {
      Consume(s, {k, k + 1});
      DescribesNothing(s, k);
    }
    return k + 1;
  });
}

// ---- のせいで, (clause)せいで ----

namespace {

// The cause before せい: a noun with の (雪のせいで) or a clause (寝坊したせいで); 0 when none.
int CauseBeforeSei(const JcSentence& s, int k) {
  if (ActiveSurfaceIs(s, k - 1, Sj<"の">()) && k > 2 && Text(Word(s, k - 2).pos_group) == "6") return k - 2;
  bool clause = IsPredicateWord(s, k - 1) || IsInflectingSuffix(s, k - 1);
  return clause && IsAdnominalForm(s, k - 1) ? k - 1 : 0;
}

}  // namespace

// 雪のせいで電車が止まった, 寝坊したせいで遅刻した: a cause blamed for what followed is said as a reason,
// 因为 before it and a comma after it (因为下雪，电车停了; 因为睡过头了，迟到了); rain or snow said alone
// falls (下雪), and せい and the で after it, a particle or the copula, say nothing of their own.
void WordSeiDe(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"せい">(), Sj<"所為">()}, [&](int k) {
    int cause = CauseBeforeSei(s, k);
    if (cause == 0 || !IsActive(s, k) || !ActiveSurfaceIs(s, k + 1, Sj<"で">()) || !IsActive(s, cause)) return k + 1;
    int phrase = PhraseHeadOf(s, k);
    if (!SetSlot(s, phrase, 1, zh::kNodeReason, k)) return k + 1;
    bool modified = cause > 1 && (SurfaceIs(s, cause - 1, Sj<"の">()) || Text(Word(s, cause - 1).pos_group) == "7" ||
                                  IsAdnominalForm(s, cause - 1));
    if (!modified && CopulaFor(s, cause, 0) == zh::kFallingWeather) {
      std::string text(zh::kFallingWeather);
      text += SaidChinese(s, cause);
      SetMainText(s, cause, text);
    }
    if (!IsSymbolWord(s, k + 2)) AppendSideText(s, phrase, SideText::kD, zh::kClauseComma);
    if (cause == k - 2) SwitchOff(s, k - 1);
    Consume(s, {k, k + 1});
    // The cause modifies nothing now: no 的 after it, whatever phrase holds it.
    DescribesNothing(s, cause);
    return k + 1;
  });
}

// ---- 一人N個まで, お一人様N点限り ----

namespace {

// The word that says "per person": 一人 alone or, after お, before 様; the analyser may also glue the
// count to it (一人一). Gives the Japanese left after 一人 in *rest.
bool IsPerPerson(const JcSentence& s, int w, std::string_view* rest) {
  std::string_view surface = Text(Word(s, w).surface);
  const std::string& one_person = Sj<"一人">();
  if (!IsActive(s, w) || !IsNumeral(s, w) || surface.substr(0, one_person.size()) != one_person) return false;
  *rest = surface.substr(one_person.size());
  return true;
}

// まで with the copula or nothing after it, or 限り/限る: the end of a limit.
int LimitEndAfter(const JcSentence& s, int counter) {
  int end = counter + 1;
  if (ActiveSurfaceIs(s, end, Sj<"まで">())) {
    for (int j = end + 1; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) {
      if (!IsActiveCopula(s, j)) return 0;
    }
    return end;
  }
  return IsActive(s, end) && BaseFormIs(s, end, Sj<"限る">()) ? end : 0;
}

// The measure word the limited things are counted with: the topic noun's own, if the dictionary
// gives one (手荷物: 件), else the counter's; goods counted by 点 are pieces (件).
std::string_view LimitedMeasure(const JcSentence& s, int counter, int first) {
  for (int j = first - 1; j >= 1; --j) {
    if (!IsNounLike(s, j)) continue;
    std::string_view measure = MeasureWordOf(s, j);
    if (!measure.empty()) return measure;
    break;
  }
  if (SurfaceIs(s, counter, Sj<"点">())) return zh::kPiecesOfGoods;
  return FirstTranslation(s, counter);
}

// 手荷物は一人一個までです, お一人様一点限り: a limit of so many for each person, said 每人限 + the
// count (随身行李每人限一件, 每人限一件): 一人 is 每人 and the まで or 限り with its copula goes.
void WordPerPersonLimit(JcSentence& s) {
  ScanPositions(s, [&](int w) {
    std::string_view rest;
    if (!IsPerPerson(s, w, &rest)) return;
    bool honorific = ActiveSurfaceIs(s, w + 1, Sj<"様">());
    int number = rest.empty() ? w + 1 + (honorific ? 1 : 0) : w;
    if (number != w && !(IsActive(s, number) && IsNumeral(s, number))) return;
    int counter = number + 1;
    if (!IsActive(s, counter) || !(IsCounterSuffix(s, counter) || SurfaceIs(s, counter, Sj<"点">()))) return;
    int end = LimitEndAfter(s, counter);
    if (end == 0) return;
    std::string_view measure = LimitedMeasure(s, counter, w > 1 && ActiveSurfaceIs(s, w - 1, Sj<"お">()) ? w - 1 : w);
    std::string count(number == w ? FirstTranslation(s, w).substr(zh::kOnePersonCounted.size()) : FirstTranslation(s, number));
    if (count == zh::kTwoCounted) count = zh::kTwoOfMeasure;
    std::string said(zh::kEachPersonLimited);
    said += count;
    if (!SetMainText(s, w, said + std::string(measure))) return;
    if (honorific) SwitchOff(s, w + 1);
    if (number != w) SwitchOff(s, number);
    if (w > 1 && ActiveSurfaceIs(s, w - 1, Sj<"お">())) SwitchOff(s, w - 1);
    SwitchOff(s, counter);
    for (int j = end; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) SwitchOff(s, j);
  });
}

// 本日限り有効, 今月限りの特価: a time that 限り closes with nothing between is all a notice's offer is
// limited to (仅限今天有效, 仅限本月的特价); 今日限りで says until when and stays.
void WordLimitedToATime(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"限り">()}, [&](int k) {
    if (k < 2 || !IsActive(s, k) || !BaseFormIs(s, k, Sj<"限る">()) || !IsActive(s, k - 1) || !IsTimeNoun(s, k - 1)) {
      return k + 1;
    }
    if (ActiveSurfaceIs(s, k + 1, Sj<"で">())) return k + 1;
    if (SetSlotText(s, PhraseHeadOf(s, k - 1), 13, zh::kLimitedTo)) SwitchOff(s, k);
    return k + 1;
  });
}

// 電話番号は何番ですか, 部屋番号は何番: a number whose topic is a number itself is asked with 多少
// (电话号码是多少), not as the number of one of a series (几号线 stays for 何番線).
void WordWhatNumber(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"番">()}, [&](int k) {
    int what = k - 1;
    if (what < 3 || !IsActive(s, k) || !SurfaceIs(s, what, Sj<"何">()) || IsNounLike(s, k + 1)) return k + 1;
    bool topic = SurfaceIs(s, what - 1, Sj<"は">()) && IsParticle(s, what - 1);
    if (!topic || !EndsWith(Text(Word(s, what - 2).surface), Sj<"番号">())) return k + 1;
    if (SetMainText(s, what, zh::kWhatNumber)) SwitchOff(s, k);
    return k + 1;
  });
}

// 熱が続いています, 雨が続いた: a symptom or rain that goes on is had or falls all along (一直发烧, 一直下雨),
// never the thing continued (发烧在继续); the symptom's act or the falling says it.
void WordGoesOnAndOn(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"続く">()}, [&](int k) {
    int noun = k - 2;
    if (noun < 1 || !IsActive(s, k) || !ActiveSurfaceIs(s, k - 1, Sj<"が">()) || !IsActive(s, noun)) return k + 1;
    std::string_view codes = Text(Word(s, noun).semantic);
    std::string said(zh::kAllAlong);
    if (SemanticBeginsOrHas(codes, "15710")) {
      said += VerbSaidWhole(s, noun);
    } else if (SemanticBeginsOrHas(codes, "15210") && BaseFormIsOneOf(s, noun, {&Sj<"雨">(), &Sj<"雪">()})) {
      said += std::string(zh::kFallingWeather) + std::string(FirstTranslation(s, noun));
    } else {
      return k + 1;
    }
    if (!SetMainText(s, k, said)) return k + 1;
    Consume(s, {noun, k - 1});
    // 一直 says it lasts: ている adds no 在 of its own.
    if (IsVerbTeForm(s, k) && ActiveBaseFormIs(s, k + 1, Sj<"いる">())) SwitchOff(s, k + 1);
    return k + 1;
  });
}

bool IsHonorificPrefix(const JcSentence& s, int w);

// お二人様, 七人様: people counted with respect take the measure word 位 (两位, 七位); 様 says no 先生
// and お goes. A limit for each person has been said by then (每人限).
void WordPeopleCountedWithRespect(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"様">()}, [&](int k) {
    int w = k - 1;
    if (w < 1 || !IsActive(s, w) || !IsActive(s, k)) return k + 1;
    std::string_view counted = Text(Node(s, w).main_text);
    if (counted.empty()) counted = FirstTranslation(s, w);
    if (!EndsWith(counted, zh::kPersonsCounted)) return k + 1;
    std::string said(counted.substr(0, counted.size() - zh::kPersonsCounted.size()));
    if (!SetMainText(s, w, said + std::string(zh::kPersonsHonoured))) return k + 1;
    SwitchOff(s, k);
    if (w > 1 && IsHonorificPrefix(s, w - 1)) SwitchOff(s, w - 1);
    return k + 1;
  });
}

}  // namespace

// ---- のおそれがある ----

// 大雨のおそれがあります: a thing that may come (可能有大雨): おそれ and its の and が go, and ある says
// 可能有 of the thing, which follows it as a thing that there is.
void WordOsoreGaAru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"おそれ">(), Sj<"恐れ">()}, [&](int k) {
    bool frame = ActiveSurfaceIs(s, k - 1, Sj<"の">()) && ActiveSurfaceIs(s, k + 1, Sj<"が">()) &&
                 BaseFormIsOneOf(s, k + 2, {&Sj<"ある">(), &Sj<"有る">()});
    if (!frame || k < 3 || Text(Word(s, k - 2).pos_group) != "6") return k + 1;
    if (!SetMainText(s, k + 2, zh::kMayBe)) return k + 1;
    Consume(s, {k - 1, k, k + 1});
    Neutralise(s, k - 2);
    return k + 1;
  });
}

// ---- が予想される ----

// 混雑が予想されます: what a notice expects (预计会拥挤). 预计 opens the sentence as 听说 does; the
// expected action says 会 before it, a thing expected 会有 (预计会有大雨).
void WordExpectedToCome(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"予想">(), Sj<"予測">()}, [&](int k) {
    int noun = k - 2;
    bool frame = noun >= 1 && ActiveSurfaceIs(s, k - 1, Sj<"が">()) && IsActive(s, noun) && IsNounLike(s, noun) &&
                 BaseFormIs(s, k + 1, Sj<"する">()) && BaseFormIsOneOf(s, k + 2, {&Sj<"れる">(), &Sj<"られる">()});
    if (!frame) return k + 1;
    SetSlotText(s, HeadOf(s, k), 15, zh::kExpectedThat);
    SetSlotText(s, noun, 5, IsSahenNoun(s, noun) ? zh::kLikelyToCome : zh::kLikelyToBeThere);
    Consume(s, {k - 1, k, k + 1, k + 2});
    Neutralise(s, noun);
    return k + 3;
  });
}

void WordShuppatsu(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"出発">()}, [&](int k) {
    if (!SurfaceIs(s, k - 1, Sj<"の">()) && ActiveBaseFormIs(s, k + 1, Sj<"だ">())) SwitchOff(s, k + 1);
    return k + 1;
  });
}

// ---- The copula だ and the negation ない ----

namespace {

// Days counted as a span, never a date: 天 for 日, and 两 for a count of two (还有两天, 三天前, 才两天).
void SayDaysCounted(JcSentence& s, int counter) {
  SetMainText(s, counter, zh::kDaysCounted);
  if (SurfaceIs(s, counter - 1, Sj<"二">())) SetMainText(s, counter - 1, zh::kTwoOfMeasure);
}

class CopulaNegation {
 public:
  explicit CopulaNegation(JcSentence& s) : s_(s) {}

  void At(int i) {
    if (ActiveBaseFormIs(s_, i, Sj<"だ">())) {
      Copula(i);
    } else if (ActiveBaseFormIs(s_, i, Sj<"ない">())) {
      Negation(i);
    }
  }

 private:
  // The phrase of an earlier Nではなく covers t when t is what that phrase depends on.
  bool RememberedCovers(int t) const { return remembered_ != 0 && HeadPhraseOf(s_, remembered_) == t; }

  // Nではなく Mだ: M's copula becomes the contrast after the なく phrase ("不是N而是M").
  bool AppendContrast() { return AppendSideText(s_, remembered_, SideText::kD, zh::kDewanakuTa); }

  // The copula written on t, or the contrast when an earlier なく phrase covers t.
  void CopulaOrContrast(int t, int link) {
    if (RememberedCovers(t)) {
      AppendContrast();
    } else {
      SetSlot(s_, t, 13, zh::kCopula, link);
    }
  }

  void Copula(int i) {
    // で of ではない / ではある: the negation or the expression rules take it.
    if (SurfaceIs(s_, i + 1, Sj<"は">()) &&
        (BaseFormIs(s_, i + 2, Sj<"ない">()) || BaseFormIs(s_, i + 2, Sj<"ある">()))) {
      return;
    }
    if (IsExplanatoryNo(s_, i - 1)) {
      // 迷ったんです: the speaker explains; the verb says it alone (迷路了), with no 是…的.
      SwitchOff(s_, i - 1);
      SwitchOff(s_, i);
      return;
    }
    if (IsNoBeforeAGuess(s_, i - 1)) {
      // 雨が降るのだろうか: a guess of what will come, as 降るだろうか (明天会下雨吗), with no 是.
      SayLikelyToCome(s_, i - 2, i);
      SetClassLetter(s_, HeadOf(s_, i - 2), 'z');
      SwitchOff(s_, i - 1);
      SwitchOff(s_, i);
      return;
    }
    const std::string& to = Sj<"と">();
    if (ActiveSurfaceIs(s_, i + 1, to)) {
      int p = PhraseHeadOf(s_, i);
      // Rain or snow said, thought or heard of falls there too (明日は雨だと思う: 我觉得明天下雨).
      bool falls = CopulaFor(s_, i - 1, 0) == zh::kFallingWeather;
      if (RememberedCovers(p)) {
        AppendContrast();
      } else {
        SetSlotText(s_, p, 13, falls ? zh::kFallingWeather : zh::kCopula);
      }
      SetSlotLink(s_, p, 13, i);
      Consume(s_, {i, i + 1});
    } else if (ActiveSurfaceIs(s_, i + 1, Sj<"か">()) && ActiveSurfaceIs(s_, i + 2, to)) {
      int p = PhraseHeadOf(s_, i);
      if (RememberedCovers(p)) {
        AppendContrast();
      } else if (!ActiveSurfaceIs(s_, i - 1, Sj<"いかが">())) {
        SetSlotText(s_, p, 13, zh::kCopula);
      }
      SetSlotLink(s_, p, 13, i);
      Consume(s_, {i, i + 1, i + 2});
    } else if (SurfaceIs(s_, i - 1, Sj<"まま">()) && RootHasSubject(RootOf(s_, i - 1))) {
      SetClassLetter(s_, i - 1, 'z');
      SwitchOff(s_, i);
    } else if (IsIAdjective(s_, i - 1)) {
      SetClassLetter(s_, i - 1, 'z');
      SwitchOff(s_, i);
    } else if (ActiveSurfaceIs(s_, i - 1, Sj<"いかが">())) {
      SwitchOff(s_, i);
    } else if (SurfaceIs(s_, i, Sj<"で">()) && (SurfaceIs(s_, i - 1, Sj<"後">()) || SurfaceIs(s_, i - 1, Sj<"あと">()))) {
      SwitchOff(s_, i);  // チェックアウトの後で: when, not what it is (退房以后)
    } else if (ActiveSurfaceIs(s_, i - 1, Sj<"から">()) && IsTimeNoun(s_, i - 2)) {
      // 三時からです: what is spoken of starts then (从三点开始); 何時から asks when it starts (几点开始).
      SetMainText(s_, i, zh::kKaraTime);
      if (AsksForNumber(s_, i - 2)) SwitchOff(s_, i - 1);
    } else if (IsNounLike(s_, i - 1) || StandsForTheOwned(i - 1) || EndsOrdinalCount(s_, i - 1) ||
               (IsSymbolWord(s_, i - 1) && HeadOf(s_, i - 1) == HeadOf(s_, i))) {
      AfterNoun(i);
    } else if (IsAdverb(s_, i - 1) && IsActive(s_, i - 1) && IsQuestionWord(Text(Word(s_, i - 1).surface)) &&
               TopicWordBefore(i - 1) == 0) {
      SwitchOff(s_, i);  // なぜですか: 为什么 asks by itself (but それはなぜ: 那是为什么)
    } else if (IsAdverb(s_, i - 1) && IsActive(s_, i - 1)) {
      if (SetSlot(s_, HeadOf(s_, i), 13, zh::kCopula, i)) SwitchOff(s_, i);
    } else {
      SwitchOff(s_, i);
    }
  }

  // The の of 私のです: a possessor's の with no noun after it stands for the thing owned (我的).
  bool StandsForTheOwned(int w) const {
    return IsParticle(s_, w) && SurfaceIs(s_, w, Sj<"の">()) && IsNounLike(s_, w - 1);
  }

  bool RootHasSubject(int r) const {
    return AgendaDependentByLabel(s_, r, "SUB") != 0 || RelationDependentByLabel(s_, r, "D11") != 0 ||
           RelationDependentByLabel(s_, r, "D1") != 0;
  }

  // The word that the last は before word w marks as the topic (0 when there is none).
  int TopicWordBefore(int w) const {
    for (int k = w - 1; k > 1; --k) {
      if (SurfaceIs(s_, k, Sj<"は">())) return k - 1;
    }
    return 0;
  }

  // 駅から徒歩五分です: how far a place is, told in time, is said without 是 (从车站步行五分钟).
  bool TellsDistanceInTime(int w) const {
    bool span = (SurfaceIs(s_, w, Sj<"分">()) || SurfaceIs(s_, w, Sj<"分間">()) || SurfaceIs(s_, w, Sj<"時間">())) &&
                IsNumeral(s_, w - 1);
    if (!span) return false;
    for (int j = w - 2; j >= 1 && !IsSymbolWord(s_, j); --j) {
      if (SurfaceIs(s_, j, Sj<"から">()) || SurfaceIs(s_, j, Sj<"まで">()) || SurfaceIs(s_, j, Sj<"徒歩">())) return true;
    }
    return false;
  }

  // 九十歳です: an age, or the age asked (何歳), is said without 是 (爷爷九十岁了, 几岁？).
  bool TellsAnAge(int w) const {
    return Text(Word(s_, w).pos_group) == "14" && (SurfaceIs(s_, w, Sj<"歳">()) || SurfaceIs(s_, w, Sj<"才">())) &&
           IsNumeral(s_, w - 1);
  }

  // A sum of money: a numeral and the currency after it (千円, 五ドル).
  bool IsSumOfMoney(int w) const {
    return IsNumeral(s_, w - 1) &&
           (SurfaceIs(s_, w, Sj<"円">()) || SurfaceIs(s_, w, Sj<"ドル">()) || SurfaceIs(s_, w, Sj<"元">()));
  }

  // 大人千円、子供五百円です: prices listed side by side take no 是, the last no more than the first
  // (成人一千日元，儿童五百日元).
  bool ClosesAListOfPrices(int w) const {
    if (!IsSumOfMoney(w)) return false;
    for (int j = w - 2; j > 2 && !SurfaceIs(s_, j, Sj<"。">()); --j) {
      if (SurfaceIs(s_, j, Sj<"、">()) && IsSumOfMoney(j - 1)) return true;
    }
    return false;
  }

  // 工事中です, 会議中です: an activity going on now is its verb after 正在 (正在施工, 正在开会), not a
  // place "inside" the activity; 中 and the copula go.
  bool SaysActivityGoingOn(int i) {
    int w = i - 1;
    if (!SurfaceIs(s_, w, Sj<"中">()) || !IsSahenNoun(s_, w - 1) || !IsActive(s_, w - 1)) return false;
    if (!SetSlot(s_, PhraseHeadOf(s_, w), 13, zh::kGoingOnNow, i)) return false;
    PreferVerbTranslation(s_, w - 1);
    SwitchOff(s_, w);
    SwitchOff(s_, i);
    return true;
  }

  // こと after a clause (川で泳いだこと, 時間がないこと): the clause is what the copula says the topic is.
  bool IsClauseMadeAThing(int w) const {
    if (!ActiveSurfaceIs(s_, w, Sj<"こと">()) || w < 2) return false;
    return IsVerbLike(s_, w - 1) || IsPredicateWord(s_, w - 1) || IsInflectingSuffix(s_, w - 1);
  }

  // まだ right before a count said with the copula (まだ五歳です, まだ半年です, まだ十時なのに) tells how
  // little it is so far: 才 for まだ, with no 是 and no 了 (才五岁, 才半年, 才十点); days so counted are a
  // span (才三天). もう there tells it has come to that already: its 已经 with no 是 and 了 after the
  // count (目が覚めたら、もう九時でした: 已经九点了; もう十時です: 已经十点了).
  bool SaysHowFarSoFar(int w) {
    int k = w;
    for (int steps = 0; steps < 3 && k > 1 && (IsNumeral(s_, k) || IsCounterSuffix(s_, k)); ++steps) --k;
    if (k == w || !IsNumeral(s_, k + 1) || !IsAdverb(s_, k)) return false;
    if (ActiveSurfaceIs(s_, k, Sj<"もう">())) {
      if (Text(Node(s_, w).text_a).empty()) SetSideText(s_, w, SideText::kA, zh::kAspectFirst);
      return true;
    }
    if (!ActiveSurfaceIs(s_, k, Sj<"まだ">()) || !SetMainText(s_, k, zh::kOnlyThen)) return false;
    if (SurfaceIs(s_, w, Sj<"日">()) && IsCounterSuffix(s_, w)) SayDaysCounted(s_, w);
    return true;
  }

  // Noun + だ: the copula on the noun's phrase; for a verb + こと/もの/の + だ on the verb's head.
  void AfterNoun(int i) {
    if (TellsDistanceInTime(i - 1) || ClosesAListOfPrices(i - 1) || SaysHowFarSoFar(i - 1)) {
      SwitchOff(s_, i);
      return;
    }
    if (TellsAnAge(i - 1)) {
      SwitchOff(s_, i);
      // Someone's age told now is one reached: 了 after it (爷爷九十岁了); an age alone answers (二十岁).
      bool past = SurfaceIs(s_, i, Sj<"でした">()) || SurfaceIs(s_, i, Sj<"だった">());
      bool told_of_someone = TopicWordBefore(i - 1) != 0 && !IsAskingWord(s_, i - 2);
      if (told_of_someone && !past && Text(Node(s_, i - 1).text_a).empty()) SetSideText(s_, i - 1, SideText::kA, zh::kAspectFirst);
      return;
    }
    if (SaysActivityGoingOn(i)) return;
    int t = PhraseHeadOf(s_, i - 1);
    std::string_view copula = CopulaFor(s_, i - 1, TopicWordBefore(i - 1));
    if (IsClauseMadeAThing(i - 1)) {
      // 问题是没有时间, 最开心的是在河里游泳: 是 opens the whole clause, as it would the noun's phrase.
      SwitchOff(s_, i - 1);
      SetClassLetter(s_, HeadOf(s_, i - 2), 'z');
      copula = zh::kCopula;
    } else if (IsActiveNominaliser(s_, i - 1) && IsVerbLike(s_, i - 2)) {
      t = HeadOf(s_, i - 2);
      SwitchOff(s_, i - 1);
      SetClassLetter(s_, t, 'z');
      copula = zh::kCopula;
    }
    if (copula == zh::kCopulaPlace && IsRightBeside(s_, i - 1)) {
      copula = zh::kRightThere;
      SwitchOff(s_, i - 2);
    }
    if (RememberedCovers(t)) {
      if (AppendContrast()) SwitchOff(s_, i);
    } else if (copula.empty() || SetSlot(s_, t, 13, copula, i)) {
      SwitchOff(s_, i);
      // 雨でした: the rain fell (下雨了).
      if (copula == zh::kFallingWeather && (SurfaceIs(s_, i, Sj<"でした">()) || SurfaceIs(s_, i, Sj<"だった">()))) SetSideText(s_, i - 1, SideText::kA, zh::kAspectFirst);
    }
  }

  void Negation(int i) {
    const std::string& to = Sj<"と">();
    // ないと closing the sentence leaves out what would follow (行かないと: I must go).
    if (SurfaceIs(s_, i, Sj<"ない">()) && ActiveSurfaceIs(s_, i + 1, to) && EndsClause(i + 2) && IsVerbLike(s_, i - 1)) {
      SwitchOff(s_, i + 1);
      Must(i);
      return;
    }
    if (ActiveSurfaceIs(s_, i + 1, to)) {
      SwitchOff(s_, i + 1);
    } else if (ActiveSurfaceIs(s_, i + 1, Sj<"か">()) && ActiveSurfaceIs(s_, i + 2, to)) {
      Consume(s_, {i + 1, i + 2});
    }
    const std::string& de = Sj<"で">();
    bool dewa = ActiveSurfaceIs(s_, i - 2, de) && ActiveSurfaceIs(s_, i - 1, Sj<"は">());
    if (dewa && (IsIAdjective(s_, i - 3) || IsNaAdjective(s_, i - 3))) {
      AdjectiveDewaNai(i);
    } else if (dewa) {
      NounDewaNai(i);
    } else if (ActiveSurfaceIs(s_, i - 1, de)) {
      int h = HeadOf(s_, i - 2);
      if (WriteNegation(h, 8, i, !IsIAdjective(s_, i - 2))) Consume(s_, {i, i - 1});
    } else if (IsNaAdjectiveTe(s_, i - 2) && ActiveSurfaceIs(s_, i - 1, Sj<"は">())) {
      if (WriteNegation(HeadOf(s_, i - 2), 8, i, IsDeQuality(s_, i - 2))) Consume(s_, {i, i - 1});
    } else if (IsNaAdjectiveTe(s_, i - 1)) {
      if (WriteNegation(HeadOf(s_, i - 1), 8, i, IsDeQuality(s_, i - 1))) SwitchOff(s_, i);
    } else if (SurfaceIs(s_, i, Sj<"なくて">()) && SurfaceIs(s_, i + 1, Sj<"は">()) && EndsClause(i + 2)) {
      Must(i);
    } else if ((SurfaceIs(s_, i, Sj<"なくちゃ">()) || SurfaceIs(s_, i, Sj<"なきゃ">())) && EndsClause(i + 1)) {
      Must(i);
    }
  }

  // T2 through the pending override, with the copula T3 after it when asked; link := i.
  bool WriteNegation(int node, int slot, int link, bool with_copula) {
    if (!SetSlotWithPendingOverride(s_, node, slot, zh::kNegation, link)) return false;
    if (with_copula) AppendSlotText(s_, node, slot, zh::kCopula);
    return true;
  }

  void AdjectiveDewaNai(int i) {
    int h = HeadOf(s_, i - 2);
    bool written = SurfaceIs(s_, i - 3, Sj<"ない">()) ? SetSlot(s_, h, 7, zh::kNaiDewaNai, i)
                                                      : WriteNegation(h, 8, i, IsDeQuality(s_, i - 3));
    if (written) Consume(s_, {i - 2, i - 1, i});
  }

  void NounDewaNai(int i) {
    if (SurfaceIs(s_, i, Sj<"なく">())) remembered_ = PhraseHeadOf(s_, i);
    if (IsActiveNominaliser(s_, i - 3) && IsVerbLike(s_, i - 4) && !IsVerbTaForm(s_, i - 4)) {
      SwitchOff(s_, i - 3);
      SetClassLetter(s_, HeadOf(s_, i - 4), 'z');
    }
    if (WriteNegation(PhraseHeadOf(s_, i - 2), 8, i, true)) Consume(s_, {i - 2, i - 1, i});
  }

  // なくては / なくちゃ / なきゃ closing the clause: "must"; after もう it is due by now (もう帰らなきゃ:
  // 该回去了), もう saying nothing more.
  void Must(int i) {
    int already = MouBefore(s_, i);
    if (!SetSlot(s_, HeadOf(s_, i - 1), 2, already != 0 ? zh::kDueNow : zh::kMust, i)) return;
    SwitchOff(s_, i);
    if (already == 0) return;
    SwitchOff(s_, already);
    if (Text(Node(s_, i - 1).text_a).empty()) SetSideText(s_, i - 1, SideText::kA, zh::kAspectFirst);
  }

  // Past the last word, or a symbol other than "、".
  bool EndsClause(int j) const {
    return !(IsLeaf(s_, j) && (!IsSymbolWord(s_, j) || SurfaceIs(s_, j, Sj<"、">())));
  }

  JcSentence& s_;
  int remembered_ = 0;  // the phrase of the last Nではなく; never cleared within the scan
};

}  // namespace

void WordCopulaNegation(JcSentence& s) {
  CopulaNegation rule(s);
  ScanPositions(s, [&](int i) { rule.At(i); });
}

namespace {

// 一人ずつ, 一枚ずつ: one at a time is said as the measure twice, before the verb (一个一个地进去,
// 一张一张地拿).
bool SayOneAtATime(JcSentence& s, int z) {
  int first = CountOfOneBefore(s, z);
  if (first == 0) return false;
  std::string_view measure = first == z - 1 ? std::string_view(zh::kGeneralMeasure) : FirstTranslation(s, z - 1);
  std::string one(zh::kNumeralOne);
  one += measure;
  if (!SetMainText(s, first, one + one + std::string(zh::kAdverbial))) return false;
  for (int k = first + 1; k <= z; ++k) SwitchOff(s, k);
  return true;
}

}  // namespace

void WordZutsu(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"ずつ">()}, [&](int k) {
    if (SayOneAtATime(s, k)) return k + 1;
    if (SetSlotText(s, HeadOf(s, k), 11, zh::kZutsu)) SwitchOff(s, k);
    return k + 1;
  });
}

// ---- という ----

void WordToIu(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"いう">(), Sj<"言う">()}, [&](int k) {
    int h = HeadOf(s, k);
    bool after_to = ActiveSurfaceIs(s, k - 1, Sj<"と">());
    bool koto = SurfaceIs(s, k + 1, Sj<"こと">()) || SurfaceIs(s, k + 1, Sj<"もの">());
    bool at_start = k == 2 || SurfaceIs(s, k - 2, Sj<"。">());
    if (after_to && koto && at_start && SurfaceIs(s, k + 2, Sj<"は">())) {
      // ということは opening a sentence: "that is to say".
      SwitchOff(s, k + 2);
      SetMainText(s, k, zh::kToIuKotoWa);
      Consume(s, {k - 1, k + 1});
      SetClassLetter(s, h, 'z');
    } else if (after_to && koto) {
      Consume(s, {k, k - 1, k + 1});
      SetClassLetter(s, h, 'z');
    } else if (after_to && ActiveSurfaceIs(s, k + 1, Sj<"話">())) {
      SetMainText(s, k, zh::kToIuHanashi);
      SwitchOff(s, k + 1);
      SetClassLetter(s, h, 'z');
    } else if (k > 2 && SurfaceIs(s, k - 2, Sj<"」">()) && after_to && IsNounLike(s, k + 1)) {
      if (AppendSideText(s, PhraseHeadOf(s, k - 2), SideText::kD, zh::kDe)) {
        Consume(s, {k, k - 1});
        SetClassLetter(s, h, 'z');
      }
    } else if (after_to && Node(s, h).class_letter == 't') {
      if (SetSlot(s, RootOf(s, k - 1), 4, zh::kSoCalled, k)) SwitchOff(s, k);
    }
    return k + 1;
  });
}

// ---- の after another particle ----

namespace {

// The と-phrase q of AとBとの… that the parse hung elsewhere moves before B's phrase p, and the
// two are joined. True when it moved.
bool MoveToPhraseBefore(JcSentence& s, int k, int p) {
  if (!CodeInList(Text(Word(s, p).ab_features), "A12")) return false;
  int j = k - 2 >= 1 ? FindPrevActiveSurface(s, k - 2, Sj<"と">()) : 0;
  if (j == 0) return false;
  int q = PhraseHeadOf(s, j);
  const WordRecord& wq = Word(s, q);
  int old_head = wq.head_phrase;
  if (q == 0 || q == p || Text(wq.relation) != "D21" || Text(wq.case_value) != "TO5" || wq.parent == p ||
      old_head == p || HeadWordOf(s, old_head) <= k) {
    return false;
  }
  // Out of its sibling chain …
  int left = wq.left_sibling;
  int right = wq.right_sibling;
  if (left != 0) EditWord(s, left).right_sibling = right;
  if (right != 0) EditWord(s, right).left_sibling = left;
  if (s.first_phrase == q) s.first_phrase = right;
  // … and in again just before p.
  int before_p = Word(s, p).left_sibling;
  WordRecord& moved = EditWord(s, q);
  moved.left_sibling = before_p;
  moved.right_sibling = p;
  if (before_p != 0) EditWord(s, before_p).right_sibling = q;
  EditWord(s, p).left_sibling = q;
  if (s.first_phrase == p) s.first_phrase = q;
  moved.head_phrase = p;

  std::string code(Text(moved.relation));
  int handled = 0;
  RemoveRelation(s, old_head, q, code, &handled);
  EditWord(s, q).relation_slots[RelationSlotNumber("D21") - 1] = p;
  AddRelation(s, p, q, code, handled);
  BuildPhraseTree(s, q, 1);
  return true;
}

// と + の: "和 … 的" on the phrase before, unless the と-phrase moved.
int ToNo(JcSentence& s, int k, int p) {
  SwitchOff(s, k);
  if (MoveToPhraseBefore(s, k, p)) return kEndRule;
  bool quoted = SurfaceIs(s, k - 2, Sj<"」">());
  if (!quoted && !SemanticOf(s, k + 1).starts_with("130")) SetSlot(s, p, 6, zh::kTo, k - 1);
  SwitchOff(s, k - 1);
  SetClassLetter(s, p, 't');
  return k + 1;
}

// particle + の: the particle's Chinese in slot 6 of the phrase before, and the adnominal ending
// after の's head in place of の's own 的 (到车站的路, never 的的).
void ParticleNo(JcSentence& s, int k, int p, std::string_view marker, std::string_view ending) {
  if (!SetSlot(s, p, 6, marker, k - 1)) return;
  if (!ending.empty()) AppendSideText(s, HeadOf(s, k), SideText::kA, ending);
  SwitchOff(s, k - 1);
  SwitchOff(s, k);
}

// The marker of へ + の after the noun n: where a way or a ride leads (去车站的路), to whom a thing
// goes (给妈妈的信), else what it bears on (对环境的影响).
std::string_view HeNoMarker(const JcSentence& s, int n) {
  const TranslationEntry* first = Node(s, n).translations;
  std::string_view semantic = SemanticOf(s, n);
  bool place = (first != nullptr && Text(first->class_code) == "C") || SemanticBeginsOrHas(semantic, "147") ||
               SemanticBeginsOrHas(semantic, "144") || SemanticBeginsOrHas(semantic, "117") ||
               SemanticBeginsOrHas(semantic, "126");
  if (place) return zh::kGoingTo;
  if (IsPersonOrOrganization(s, n) && !SemanticBeginsOrHas(semantic, "126")) return zh::kAte;
  return zh::kCaseC3;
}

// A word of refraining or forbidding (ご遠慮, お控え, 禁止, できない) from word w to the end of its
// clause.
bool ForbiddenLater(const JcSentence& s, int w) {
  for (int j = w; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) {
    if (BaseFormIsOneOf(s, j, {&Sj<"遠慮">(), &Sj<"控える">(), &Sj<"禁止">()})) return true;
    bool cannot = BaseFormIsOneOf(s, j, {&Sj<"できる">(), &Sj<"出来る">()}) && BaseFormIs(s, j + 1, Sj<"ない">());
    bool cannot_polite = BaseFormIsOneOf(s, j, {&Sj<"できる">(), &Sj<"出来る">()}) && SurfaceIs(s, j + 1, Sj<"ませ">()) &&
                         SurfaceIs(s, j + 2, Sj<"ん">());
    if (cannot || cannot_polite) return true;
  }
  return false;
}

// ペットの持ち込みはできません, 子供の入場はできません: the thing an action that can or cannot be done
// acts on, or the one who would do it, is what the clause speaks of; it opens the clause with no 的
// (宠物不能带入, 儿童不能入场, 饮料能带入吗). Only a noun said by itself: a thing with words of its own
// keeps its phrase.
// A notice that forbids it politely (ペットの持ち込みはご遠慮ください) says it before its 请勿 (宠物请勿带入).
bool SpeakOfWhatCanBeDone(JcSentence& s, int k) {
  int n = k - 1;
  bool topic = ActiveSurfaceIs(s, k + 2, Sj<"は">()) || ActiveSurfaceIs(s, k + 2, Sj<"も">());
  bool can = BaseFormIsOneOf(s, k + 3, {&Sj<"できる">(), &Sj<"出来る">()});
  bool refrain = (SurfaceIs(s, k + 3, Sj<"ご">()) || SurfaceIs(s, k + 3, Sj<"お">())) &&
                 BaseFormIsOneOf(s, k + 4, {&Sj<"遠慮">(), &Sj<"控える">()});
  if (!IsActive(s, n) || !IsNounLike(s, n) || !IsSahenNoun(s, k + 1) || !topic || !(can || refrain)) return false;
  int p = PhraseHeadOf(s, n);
  if (p == 0 || FirstWordOf(s, p) != n || HasDependentPhrase(s, p, n)) return false;
  int clause = refrain ? PhraseHeadOf(s, k + 1) : PhraseHeadOf(s, k + 3);
  int slot = refrain ? 1 : 2;
  std::string_view chinese = FirstTranslation(s, n);
  if (clause == 0 || chinese.empty() || (!refrain && !SlotText(Node(s, clause), 2).empty())) return false;
  if (!SetSlotText(s, clause, slot, std::string(chinese) + std::string(SlotText(Node(s, clause), slot)))) return false;
  SetClassLetter(s, p, 'z');
  Consume(s, {n, k});
  return true;
}

// 車内での通話はご遠慮ください: an action noun after での that a notice forbids or rules out is the
// action done there (请勿在车内通话, 不能在这里拍照), not a thing of the place (在东京的生活).
bool IsForbiddenActionAt(const JcSentence& s, int n) {
  return IsSahenNoun(s, n) && (ActiveSurfaceIs(s, n + 1, Sj<"は">()) || ActiveSurfaceIs(s, n + 1, Sj<"も">())) &&
         ForbiddenLater(s, n + 2);
}

}  // namespace

void WordParticleNo(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"の">()}, [&](int k) {
    int p = PhraseHeadOf(s, k - 2);
    if (SpeakOfWhatCanBeDone(s, k)) return k + 1;
    if (ActiveSurfaceIs(s, k - 1, Sj<"と">())) return ToNo(s, k, p);
    if (ActiveSurfaceIs(s, k - 1, Sj<"まで">())) {
      // Up to a time is 到…为止的 (到五点为止的营业); up to a place only 到…的 (到酒店的路).
      ParticleNo(s, k, p, zh::kMadeTime, IsTimeNoun(s, k - 2) ? zh::kUntilNo : zh::kDe);
    } else if (ActiveSurfaceIs(s, k - 1, Sj<"から">())) {
      if (IsTimeNoun(s, k - 2)) {
        ParticleNo(s, k, p, zh::kKara, zh::kSinceNo);
      } else {
        ParticleNo(s, k, p, zh::kComeFrom, zh::kDe);
      }
    } else if (ActiveSurfaceIs(s, k - 1, Sj<"で">())) {
      // A banned action follows its place with 禁止 (会场内禁止饮食): the place takes no 在.
      bool action = IsForbiddenActionAt(s, k + 1);
      bool banned = IsBannedAction(s, k + 1);
      ParticleNo(s, k, p, banned ? std::string_view() : zh::kCaseC1, action ? std::string_view() : zh::kDe);
      if (action) SetClassLetter(s, p, 'z');
    } else if (ActiveSurfaceIs(s, k - 1, Sj<"へ">())) {
      ParticleNo(s, k, p, HeNoMarker(s, k - 2), zh::kDe);
    }
    return k + 1;
  });
}

// ---- ありません, and a verb before 前, 後, 中 ----

void WordArimasen(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"ませ">()}, [&](int k) {
    bool arimasen = ActiveSurfaceIsAny(s, k - 1, {Sj<"あり">(), Sj<"有り">()}) &&
                    ActiveSurfaceIs(s, k + 1, Sj<"ん">());
    if (arimasen && IsAdjectiveRenyou(s, k - 2) &&
        SetSlotWithPendingOverride(s, HeadOf(s, k + 1), 8, zh::kNegation, k)) {
      Consume(s, {k - 1, k, k + 1});
      if (TranslationEntry* t = EditNode(s, k - 2).translations; t != nullptr && Text(t->class_code).size() < 4) {
        AppendText(t->class_code, ";@");
      }
    }
    return k + 1;
  });
  ScanPositions(s, [&](int i) {
    if (IsPlainVerbForm(s, i) &&
        ActiveSurfaceIsAny(s, i + 1, {Sj<"前">(), Sj<"後">(), Sj<"中">(), Sj<"なか">()})) {
      SetClassLetter(s, HeadOf(s, i), 'z');
    }
  });
}

void WordRepeatedVerbNi(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"に">()}, [&](int k) {
    bool same_verb = Text(Word(s, k - 1).base_form) == Text(Word(s, k + 1).base_form);
    if (same_verb && IsVerbRenyou(s, k - 1) && IsPlainVerbForm(s, k + 1) &&
        SetSideText(s, HeadOf(s, k), SideText::kA, zh::kRepeatedly)) {
      SwitchOff(s, k);
    }
    return k + 2;
  });
}

void WordHitsuyouda(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"必要だ">()}, [&](int k) {
    if (ActiveSurfaceIs(s, k - 1, Sj<"が">())) SetMainText(s, k, zh::kNeed);
    return k + 1;
  });
}

namespace {
// How the clause of the verb after the adverb また goes on.
enum class AgainVerb { kNone, kToCome, kWished };

// The verb after word k, or 0 when a symbol comes first.
int VerbAfter(const JcSentence& s, int k) {
  int v = k + 1;
  while (v <= s.last_word && v < kMaxNodes && !IsVerbLike(s, v) && !IsSymbolWord(s, v)) ++v;
  return IsVerbLike(s, v) ? v : 0;
}

// A plain action to come: the verb not in its た-form, and neither ました nor た after it (又来了).
// A wish (たい) not negated is told apart: 想 stands before the verb, so 再 must go after it.
AgainVerb AgainVerbAfter(const JcSentence& s, int v) {
  if (v == 0 || IsVerbTaForm(s, v)) return AgainVerb::kNone;
  bool wished = false;
  for (int j = v + 1; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) {
    bool mashita = Text(Word(s, j).conj_type) == "31" && Text(Word(s, j).conj_form) == "5";
    if (mashita || BaseFormIs(s, j, Sj<"た">())) return AgainVerb::kNone;
    if (wished && (BaseFormIs(s, j, Sj<"ない">()) || BaseFormIs(s, j, Sj<"ぬ">()))) return AgainVerb::kNone;
    if (BaseFormIs(s, j, Sj<"たい">())) wished = true;
  }
  return wished ? AgainVerb::kWished : AgainVerb::kToCome;
}

}  // namespace

// The first verb after k in its clause that is not said of a noun after it (違う電車に乗る: 乗る), or 0.
int PredicateVerbAfter(const JcSentence& s, int k) {
  for (int v = VerbAfter(s, k); v != 0; v = VerbAfter(s, v)) {
    if (Text(Word(s, PhraseHeadOf(s, v)).relation) != "D3") return v;
  }
  return 0;
}

// 間違えて乗る, 間違えて入った: an act done by mistake is done wrongly, 错 after its verb (坐错了, 进错了
// 房间), not a mistake made first and the act after it (弄错坐了).
void WordDoneByMistake(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"間違える">(), Sj<"まちがえる">()}, [&](int k) {
    if (!IsVerbTeForm(s, k) || !IsActive(s, k)) return k + 1;
    int verb = PredicateVerbAfter(s, k);
    // Only a one-character verb takes 错 after it: one said with its object (下车) would need it
    // inside (下错车), so it keeps the mistake as told.
    if (verb == 0 || !IsActive(s, verb) || !Text(Node(s, verb).text_a).empty()) return k + 1;
    if (FirstTranslation(s, verb).size() > 3) return k + 1;
    if (SetSideText(s, verb, SideText::kA, zh::kDoneWrongly)) SwitchOff(s, k);
    return k + 1;
  });
}

// The adverb また before an action still to come is 再 (明天再来, 再见); before a past one the
// dictionary's 又 stays (又来了). Before a wish it is 还 before 想 and 再 before the verb (还想再来).
void WordMataAgain(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"また">(), Sj<"又">()}, [&](int k) {
    if (Text(Word(s, k).pos_group) != "8") return k + 1;
    int v = VerbAfter(s, k);
    switch (AgainVerbAfter(s, v)) {
      case AgainVerb::kToCome: SetMainText(s, k, zh::kAgainToCome); break;
      case AgainVerb::kWished:
        // 还 goes with the 想 of the wish, wherever that stands (还想跟家人一起再来).
        if (SetSlot(s, HeadOf(s, FindNextActiveBaseForm(s, v, Sj<"たい">()) - 1), 5, zh::kStillWished, k)) SwitchOff(s, k);
        PrefixFirstTranslation(s, v, zh::kAgainToCome);
        break;
      case AgainVerb::kNone: break;
    }
    return k + 1;
  });
}

namespace {

// ゆっくり before rest is taken at ease (ゆっくり休む: 好好休息, ゆっくり寝る: 好好睡觉), never slowly (慢慢),
// which stays for how one speaks or walks (ゆっくり話す: 慢慢说); ゆっくりする alone is resting
// (週末はゆっくりする: 周末好好休息).
void WordSlowlyAtEase(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"ゆっくり">()}, [&](int k) {
    if (!IsAdverb(s, k) || !IsActive(s, k)) return k + 1;
    int v = VerbAfter(s, k);
    bool rest = v != 0 && BaseFormIsOneOf(s, v, {&Sj<"休む">(), &Sj<"寝る">(), &Sj<"眠る">()});
    bool taking_it_easy = v == k + 1 && BaseFormIs(s, v, Sj<"する">());
    if (!rest && !taking_it_easy) return k + 1;
    SetMainText(s, k, zh::kAtEase);
    if (taking_it_easy) SetMainText(s, v, zh::kTakingARest);
    return k + 1;
  });
}

// いつも read as いつ and も is the adverb "always" (いつもここに泊まる 总是住在这里), not "at any time
// too"; いつもの (the usual) is left as it is.
void WordItsumoAlways(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"いつ">()}, [&](int k) {
    if (!IsActive(s, k) || !ActiveSurfaceIs(s, k + 1, Sj<"も">()) || !IsParticle(s, k + 1) ||
        SurfaceIs(s, k + 2, Sj<"の">())) {
      return k + 1;
    }
    if (SetMainText(s, k, zh::kAlways)) SwitchOff(s, k + 1);
    return k + 2;
  });
}

}  // namespace

namespace {

// The word that marks the topic with は before word w in its sentence (0 when there is none).
int TopicOfTheSentenceBefore(const JcSentence& s, int w) {
  for (int k = w - 1; k > 1 && !SurfaceIs(s, k, Sj<"。">()); --k) {
    if (SurfaceIs(s, k, Sj<"は">())) return k - 1;
  }
  return 0;
}

// Casual speech asks or tells where someone or something is with no copula (今、どこ？, トイレは
// どこ？, 今ここ): Chinese still says 在 (你现在在哪里, 厕所在哪里); a place named as one (ここは
// どこ？) is 是. So it asks who, what or when (あの人、誰？: 那个人是谁？, これ、何？: 这是什么？), and the
// comma after what is asked of goes. Only after something else in the sentence: どこ？ alone asks
// nothing of it. Whose a thing is, said with の and no copula, takes 是 too (この傘、誰の？: 这把伞是谁的？;
// それ、私の: 那是我的).
void WordPlaceWithoutCopula(JcSentence& s) {
  for (int w = 2; w <= s.last_word && w < kMaxNodes; ++w) {
    bool owner = IsNounLike(s, w) && IsFinalParticle(s, w + 1) && SurfaceIs(s, w + 1, Sj<"の">());
    bool place_word = Text(Word(s, w).pos_group) == "7" && SemanticBeginsOrHas(Text(Word(s, w).semantic), "117");
    bool asked = owner || (IsNounLike(s, w) && BaseFormIsOneOf(s, w, {&Sj<"誰">(), &Sj<"だれ">(), &Sj<"何">(),
                                                                        &Sj<"なに">(), &Sj<"いつ">()}));
    if (!(place_word || asked) || !IsActive(s, w)) continue;
    int end = w + 1;
    // なの, の, よ, ね: casual endings that add nothing the place needs (どこなの？, 駅はあそこよ)
    while (end < w + 3 && Text(Word(s, end).pos_group) == "9" && Text(Word(s, end).pos_subgroup) == "4" &&
           !SurfaceIs(s, end, Sj<"か">())) {
      ++end;
    }
    bool closes = SurfaceIs(s, end, Sj<"？">()) || SurfaceIs(s, end, Sj<"。">()) || SurfaceIs(s, end, Sj<"！">());
    int before = w - 1;
    while (before > 0 && SurfaceIs(s, before, Sj<"、">())) --before;
    if (!closes || before == 0 || IsSymbolWord(s, before)) continue;
    if (asked && !owner && !SurfaceIs(s, end, Sj<"？">())) continue;
    std::string_view copula = asked ? zh::kCopula : CopulaFor(s, w, TopicOfTheSentenceBefore(s, w));
    int head = PhraseHeadOf(s, w);
    if (copula.empty() || !SlotText(Node(s, head), 13).empty()) continue;
    SetSlot(s, head, 13, copula, w);
    int opening = FirstWordOf(s, head);
    int before_phrase = PhraseHeadOf(s, opening - 1);
    if (SurfaceIs(s, opening - 1, Sj<"、">()) && Text(Node(s, before_phrase).text_d) == zh::kComma) {
      SetSideText(s, before_phrase, SideText::kD, "");
    }
  }
}

// 会議中, 工事中, 旅行中: an activity under way, its noun said as the verb. Before のため or before a
// noun it is going on (因为正在开会, 正在施工的路), and so is one a sign ends with (この先工事中: 前方正在
// 施工, 清掃中: 正在清扫); before に, は or a comma it is the time during it (旅行的时候).
// Before the copula the copula's own rule has said it (正在开会).
void WordActivityUnderWay(JcSentence& s) {
  for (int w = 2; w <= s.last_word && w < kMaxNodes - 2; ++w) {
    if (!SurfaceIs(s, w, Sj<"中">()) || !IsActive(s, w) || !IsSahenNoun(s, w - 1) || !IsActive(s, w - 1)) continue;
    if (NothingButEndingAfter(s, w)) {
      // 正在 with the verb itself, after whatever the phrase names first (前方).
      if (SetMainText(s, w - 1, std::string(zh::kGoingOnNow) + VerbSaidWhole(s, w - 1))) SwitchOff(s, w);
      continue;
    }
    // 工事中につき: the activity a notice gives as its reason is the act alone (由于施工).
    if (SurfaceIs(s, w + 1, Sj<"に">()) && SurfaceIs(s, w + 2, Sj<"つき">()) && !IsActive(s, w + 2)) {
      SwitchOff(s, w);
      PreferVerbTranslation(s, w - 1);
      continue;
    }
    bool going_on = SurfaceIs(s, w + 1, Sj<"の">()) && (SurfaceIs(s, w + 2, Sj<"ため">()) || IsNounLike(s, w + 2));
    bool during = (IsParticle(s, w + 1) && (SurfaceIs(s, w + 1, Sj<"に">()) || SurfaceIs(s, w + 1, Sj<"は">()))) ||
                  SurfaceIs(s, w + 1, Sj<"、">());
    if (going_on && SetSlot(s, PhraseHeadOf(s, w), 13, zh::kGoingOnNow, w)) {
      SwitchOff(s, w);
    } else if (!during || !SetMainText(s, w, zh::kDuringTheActivity)) {
      continue;
    }
    PreferVerbTranslation(s, w - 1);
  }
}

// 寝ている間に, 待っている間: the time while a clause goes on is …的时候 (孩子睡觉的时候); 期间 stays after
// a noun (夏休みの間: 暑假期间).
void WordWhileAClause(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"間">(), Sj<"あいだ">()}, [&](int k) {
    if (IsActive(s, k) && IsVerbLike(s, k - 1) && IsAdnominalForm(s, k - 1)) SetMainText(s, k, zh::kWhileTheClause);
    return k + 1;
  });
}

// 歩くと遠い, 歩くと一時間かかる: walking as the way one would go, before how far or how long it is,
// is 走路 (走路很远, 走路需要一个小时), not a bare 走.
void WordWalkingAsTheWay(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"歩く">(), Sj<"あるく">()}, [&](int k) {
    if (!IsActive(s, k) || !SurfaceIs(s, k + 1, Sj<"と">())) return k + 1;
    for (int w = k + 2; w <= s.last_word && w < k + 5 && !IsSymbolWord(s, w); ++w) {
      if (IsIAdjective(s, w) || BaseFormIs(s, w, Sj<"かかる">())) {
        SetMainText(s, k, zh::kOnFoot);
        break;
      }
    }
    return k + 1;
  });
}

// A seat, a room or a table that comes free (席が空く, 部屋が空いたら) is 空出来: the change, where 空 alone
// is only the state (空着, 空的座位) it keeps while it stays free or describes a noun.
void WordComesFree(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"空く">()}, [&](int k) {
    bool seat = k > 2 && SurfaceIs(s, k - 1, Sj<"が">()) && Text(Word(s, k - 2).semantic).starts_with("144");
    bool stays = IsVerbTeForm(s, k) && BaseFormIs(s, k + 1, Sj<"いる">());
    if (seat && !stays && !IsNounLike(s, k + 1) && FirstTranslation(s, k) == zh::kFreeOfUse) {
      SetMainText(s, k, zh::kComesFree);
    }
    return k + 1;
  });
}

// 歩いて十分です, 車で十分です: after the way one goes, 十分 is ten minutes of it (走十分钟), not
// "enough", which the analysis reads the two characters as.
void WordTenMinutesAway(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"十分だ">(), Sj<"十分">()}, [&](int k) {
    if (!IsActive(s, k) || k < 2) return k + 1;
    bool walked = IsVerbTeForm(s, k - 1) && SemanticBeginsOrHas(Text(Word(s, k - 1).semantic), "21541");
    bool ridden = k > 2 && SurfaceIs(s, k - 1, Sj<"で">()) && SemanticBeginsOrHas(Text(Word(s, k - 2).semantic), "146");
    if (walked || ridden) SetMainText(s, k, zh::kTenMinutes);
    return k + 1;
  });
}

// The word w says enough: 够, 了 when the sentence stops after `last` and states it, 就 before it after
// a で phrase or a condition ending right before `first`, the first word of the 十分.
void SayEnough(JcSentence& s, int w, int first, int last) {
  bool stated = NothingButEndingAfter(s, last) || (BaseFormIs(s, last + 1, Sj<"ます">()) && NothingButEndingAfter(s, last + 1));
  bool asked = EndsAsked(s);
  bool would_do = SurfaceIs(s, first - 1, Sj<"で">()) || IsVerbConditional(s, first - 1);
  // もう brings its own 了 (已经够了).
  bool already = BaseFormIs(s, first - 1, Sj<"もう">());
  std::string said = would_do ? std::string(zh::kThenAtOnce) : std::string();
  // Asked, a thing that would do keeps its 了 (这样就够了吗？), enough alone asks plainly (时间够吗？).
  said += stated && !already && (!asked || would_do) ? zh::kEnoughReached : zh::kEnough;
  SetMainText(s, w, said);
  // What would do is no place: its で says nothing (这个就够了, never 在这个).
  if (would_do && IsParticle(s, first - 1)) SwitchOff(s, first - 1);
}

// 十分 of enough said as the predicate is 够, with 了 of the point reached when stated (お金は十分です:
// 钱够了, もう十分です: 已经够了) and 就 after what would do (一人で十分: 一个人就够了, 三十分あれば十分:
// 有三十分钟就够了); denied, 不够. Before a noun it stays 足够 (足够的时间).
void WordEnough(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"十分だ">()}, [&](int k) {
    if (!IsActive(s, k) || !Text(Node(s, k).main_text).empty() || IsNaAdjectiveAdnominal(s, k) ||
        IsNaAdjectiveRenyou(s, k)) {
      return k + 1;
    }
    SayEnough(s, k, k, k);
    return k + 1;
  });
  // 十 and 分 before ある or 持つ after a noun's は or が are that 十分 too (時間は十分あります: 时间够了),
  // not ten minutes, which would be counted with no topic before it (あと十分あります).
  ScanKeys(s, KeyField::kSurface, {Sj<"分">()}, [&](int k) {
    if (k < 4 || !IsActive(s, k) || !IsCounterSuffix(s, k) || !SurfaceIs(s, k - 1, Sj<"十">())) return k + 1;
    bool after_topic = IsParticle(s, k - 2) && (SurfaceIs(s, k - 2, Sj<"は">()) || SurfaceIs(s, k - 2, Sj<"が">()));
    bool had = BaseFormIsOneOf(s, k + 1, {&Sj<"ある">(), &Sj<"持つ">(), &Sj<"持っている">()});
    if (!after_topic || !had || !IsNounLike(s, k - 3) || !IsActive(s, k + 1)) return k + 1;
    // The verb goes: 够 is the predicate, and a denial is said inside it (时间不够).
    int negation = FindNextNegation(s, k + 1);
    bool denied = negation != 0 && negation <= k + 3;
    SwitchOff(s, k - 1);
    SwitchOff(s, k + 1);
    SayEnough(s, k, k - 1, k + 1);
    if (denied) {
      SetMainText(s, k, std::string(zh::kNegation) + std::string(zh::kEnough));
      DropNegation(s, negation);
    }
    return k + 2;
  });
}

// あと before a count and で tells what is left before an act comes: 还有 the count, 就 after it
// before the act (あと五分で着きます: 还有五分钟就到, あと二日で休みです: 还有两天就是休息); days so counted are 天.
void WordStillLeft(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"あと">()}, [&](int k) {
    if (!IsActive(s, k) || !IsAdverb(s, k) || !IsNumeral(s, k + 1)) return k + 1;
    int end = IsCounterSuffix(s, k + 2) ? k + 2 : k + 1;
    if (!ActiveSurfaceIs(s, end + 1, Sj<"で">())) return k + 1;
    // The count stands right before the act, so its 就 follows the count.
    if (!SetMainText(s, k, zh::kStillLeft)) return k + 1;
    AppendSideText(s, end, SideText::kA, zh::kThenAtOnce);
    if (SurfaceIs(s, end, Sj<"日">())) SayDaysCounted(s, end);
    SwitchOff(s, end + 1);
    return end + 2;
  });
}

// A count of days before 前 or 後 is a span from now or from then, never a date: 天 and 前 or 后
// (三日前に着いた: 三天前到了, 二日後に帰る: 两天后回去).
void WordDaysAgoOrLater(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"日">()}, [&](int k) {
    if (!IsActive(s, k) || !IsCounterSuffix(s, k) || !IsNumeral(s, k - 1)) return k + 1;
    bool before = ActiveSurfaceIs(s, k + 1, Sj<"前">());
    if (!before && !ActiveSurfaceIs(s, k + 1, Sj<"後">())) return k + 1;
    SayDaysCounted(s, k);
    SetMainText(s, k + 1, before ? zh::kBeforeAction : zh::kAfterEvent);
    return k + 2;
  });
}

// Casual speech names rain or snow alone before a comma and lets it fall (雨、降ってきた): the set
// phrase 雨が降る without its が, one verb in Chinese too (下雨了, 在下雨吗), not 雨下了.
void WordWeatherFalls(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"降る">()}, [&](int k) {
    bool weather = k > 2 && SurfaceIs(s, k - 1, Sj<"、">()) && IsActive(s, k - 2) &&
                   CopulaFor(s, k - 2, 0) == zh::kFallingWeather;
    if (!weather) return k + 1;
    std::string text(zh::kFallingWeather);
    text += SaidChinese(s, k - 2);
    if (SetMainText(s, k, text)) Consume(s, {k - 2, k - 1});
    return k + 1;
  });
}

}  // namespace

// ---- 前は of a time gone ----

bool ClauseIsPast(const JcSentence& s, int w) {
  for (int j = w; j <= s.last_word && j < w + kWalkLimit; ++j) {
    if (IsSymbolWord(s, j)) return false;
    bool past_copula = BaseFormIs(s, j, Sj<"だ">()) && (SurfaceIs(s, j, Sj<"でした">()) || SurfaceIs(s, j, Sj<"だった">()));
    if (IsPastForm(s, j) || past_copula) return true;
  }
  return false;
}

namespace {

// 前は opening a clause told in the past is the time gone (前は会社員でした: 以前是公司职员), not
// the place in front, which the analyser prefers for a 前 that opens a phrase.
void WordFormerly(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"前">()}, [&](int k) {
    bool opens = k == 1 || IsSymbolWord(s, k - 1);
    if (!opens || !IsActive(s, k) || !ActiveSurfaceIs(s, k + 1, Sj<"は">()) || !ClauseIsPast(s, k + 2)) {
      return k + 1;
    }
    SetMainText(s, k, zh::kBefore);
    return k + 2;
  });
}

}  // namespace

// ---- V-stem + 終わる / 終える ----

namespace {

// 読み終わる, 食べ終える: the action is done to its end, the complement 完 after the verb (看完了,
// 还没吃完), never a second verb 结束. A past says its 了 after the complement.
void WordFinishedDoing(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"終わる">(), Sj<"おわる">(), Sj<"終える">(), Sj<"おえる">()}, [&](int k) {
    if (k < 2 || !IsActive(s, k) || !IsActive(s, k - 1) || !IsVerbRenyou(s, k - 1)) return k + 1;
    if (!SetSideText(s, k - 1, SideText::kA, zh::kFinishedDoing)) return k + 1;
    if (IsVerbTaForm(s, k) || ActiveSurfaceIs(s, k + 1, Sj<"ました">())) {
      AppendSideText(s, k - 1, SideText::kA, zh::kAspectFirst);
    }
    SwitchOff(s, k);
    return k + 1;
  });
}

// 食べきれない, 読み切れる: whether all of it can be done is a potential complement of 完 after the verb,
// the negation inside it (吃不完, 看得完), never a second verb.
void WordAllOfItDone(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"きれる">(), Sj<"切れる">()}, [&](int k) {
    if (k < 2 || !IsActive(s, k) || !IsActive(s, k - 1) || !IsVerbRenyou(s, k - 1)) return k + 1;
    std::string_view verb = SaidChinese(s, k - 1);
    std::string text(verb.substr(0, FindByteInText(verb, '/')));
    int negation = ActiveBaseFormIs(s, k + 1, Sj<"ます">()) ? k + 2 : k + 1;
    bool denied = BaseFormIsOneOf(s, negation, {&Sj<"ない">(), &Sj<"ぬ">()}) && IsActive(s, negation);
    text += denied ? zh::kNegation : zh::kComplementDe;
    text += zh::kFinishedDoing;
    if (!SetMainText(s, k - 1, text)) return k + 1;
    SwitchOff(s, k);
    if (denied) SwitchOff(s, negation);
    return k + 1;
  });
}

}  // namespace

// ---- 方が分からない ----

namespace {

// The verb of a way of doing (買い方 买法, 使い方 用法): its Chinese without 方法 or 法, or "".
std::string VerbOfAWay(const JcSentence& s, int w) {
  std::string_view chinese = FirstTranslation(s, w);
  if (!EndsWith(Text(Word(s, w).surface), Sj<"方">())) return {};
  for (std::string_view tail : {zh::kWayEndingLong, zh::kWayEnding}) {
    if (EndsWith(chinese, tail) && chinese.size() > tail.size()) {
      return std::string(chinese.substr(0, chinese.size() - tail.size()));
    }
  }
  return {};
}

// A procedure one goes through (乗り換え, 両替: semantic 13210) is, not known, a way of doing not known
// (乗り換えがわからない: 不知道怎么换乘); its Chinese is the verb, or "".
std::string VerbOfAProcedure(const JcSentence& s, int w, int knowing) {
  if (!SemanticBeginsOrHas(Text(Word(s, w).semantic), "13210") ||
      !BaseFormIsOneOf(s, knowing, {&Sj<"分かる">(), &Sj<"わかる">(), &Sj<"知る">()})) {
    return {};
  }
  return std::string(FirstTranslation(s, w));
}

// A noun with nothing before it in its clause but a particle or a mark (切符の, 、使い方は).
bool StandsAlone(const JcSentence& s, int w) {
  if (w < 1 || !IsActive(s, w) || Text(Word(s, w).pos_group) != "6") return false;
  return w == 1 || IsSymbolWord(s, w - 1) || (IsParticle(s, w - 1) && !SurfaceIs(s, w - 1, Sj<"の">()));
}

// 博物館への行き方, ホテルまでの行き方, 駅の行き方: the way of going to a place is said after going there
// (去博物馆怎么走, not 去博物馆的走法): the place takes 去 and loses its 的. True when so said.
bool SayWayToAPlace(JcSentence& s, int way, std::string_view said) {
  if (!SurfaceIs(s, way, Sj<"行き方">()) || !SurfaceIs(s, way - 1, Sj<"の">())) return false;
  bool marked = SurfaceIs(s, way - 2, Sj<"へ">()) || SurfaceIs(s, way - 2, Sj<"まで">());
  int place = marked ? way - 3 : way - 2;
  if (place < 1 || !IsNounLike(s, place) || (!marked && HeNoMarker(s, place) != zh::kGoingTo)) return false;
  int p = PhraseHeadOf(s, place);
  if (p == 0 || !SetMainText(s, way, said)) return false;
  SetSlot(s, p, 6, zh::kGoingTo, marked ? way - 2 : way - 1);
  SetSideText(s, HeadOf(s, way - 1), SideText::kA, "");
  SetClassLetter(s, p, 'z');
  SwitchOff(s, way - 1);
  if (marked) SwitchOff(s, way - 2);
  return true;
}

// 切符の買い方が分からない: what one does not know, asks or is taught is how to do it (不知道怎么买票,
// 问了怎么用, 请告诉我怎么买票).
// The way is said as 怎么 and its verb, and a single noun before it with の is that verb's object
// (买票, not 票的买法).
void WordWayOfDoing(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"分かる">(), Sj<"わかる">(), Sj<"知る">(), Sj<"聞く">(), Sj<"教える">()}, [&](int k) {
    int way = k - 2;
    if (way < 1 || !IsActive(s, way) || !ActiveSurfaceIsAny(s, k - 1, {Sj<"が">(), Sj<"は">(), Sj<"を">()})) return k + 1;
    std::string said = VerbOfAWay(s, way);
    bool procedure = said.empty();
    if (procedure) said = VerbOfAProcedure(s, way, k);
    if (said.empty()) return k + 1;
    said.insert(0, zh::kHowToDo);
    if (procedure || !SayWayToAPlace(s, way, said)) {
      int object = way - 2;
      bool one_noun = !procedure && ActiveSurfaceIs(s, way - 1, Sj<"の">()) && StandsAlone(s, object);
      if (!one_noun && !StandsAlone(s, way)) return k + 1;
      if (one_noun) said += FirstTranslation(s, object);
      if (!SetMainText(s, way, said)) return k + 1;
      if (one_noun) {
        Consume(s, {object, way - 1});
        Neutralise(s, object);
      }
    }
    if (BaseFormIsOneOf(s, k, {&Sj<"分かる">(), &Sj<"わかる">(), &Sj<"知る">()})) SetMainText(s, k, zh::kKnow);
    return k + 1;
  });
}

// ---- A relative named with respect ----

bool IsHonorificPrefix(const JcSentence& s, int w) {
  return Text(Word(s, w).pos_group) == "13" && (SurfaceIs(s, w, Sj<"お">()) || SurfaceIs(s, w, Sj<"ご">()));
}

bool IsSanAfter(const JcSentence& s, int w) {
  return w < s.last_word && Text(Word(s, w + 1).pos_group) == "14" && SurfaceIs(s, w + 1, Sj<"さん">());
}

// お母さん, ご家族, 妹さん: the relative is named with respect, as one names another's.
bool NamedWithRespect(const JcSentence& s, int w) {
  std::string_view surface = Text(Word(s, w).surface);
  return surface.starts_with(Sj<"お">()) || surface.starts_with(Sj<"ご">()) || surface.ends_with(Sj<"さん">()) ||
         (w > 1 && IsHonorificPrefix(s, w - 1)) || IsSanAfter(s, w);
}

// Nothing before the relative's words starting at `start` names whose it is: it opens the sentence or
// follows a comma or a particle other than の (田中さんのお母さん is Tanaka's, 優しいお母さん is described).
bool NoOwnerBefore(const JcSentence& s, int start) {
  int k = start - 1;
  if (k < 1 || IsSymbolWord(s, k)) return true;
  return IsParticle(s, k) && !SurfaceIs(s, k, Sj<"の">());
}

// The dictionary's Chinese says the owner or the age already (您丈夫, 令尊, 老奶奶).
bool SaysOwnerOrAge(const JcSentence& s, int w) {
  std::string_view chinese = FirstTranslation(s, w);
  return chinese.starts_with(zh::kRespectedYou) || chinese.starts_with(zh::kRespectedYours) ||
         chinese.starts_with(zh::kElderly);
}

// One asks of the relative or sends them regards (よろしく).
bool AsksOfOrGreets(const JcSentence& s, int w) {
  return AsksOrRequestsAfter(s, w) || FindNextSurface(s, w + 1, Sj<"よろしく">()) != 0;
}

// The sentence is polite (です, ます, ください), as one speaks to someone outside the family; in plain
// speech at home お母さん is the family's own (お母さんは今どこ？: 妈妈现在在哪里).
bool SpokenPolitely(const JcSentence& s) {
  for (int k = 1; k <= s.last_word && k < kMaxNodes; ++k) {
    std::string_view surface = Text(Word(s, k).surface);
    if (BaseFormIsOneOf(s, k, {&Sj<"ます">(), &Sj<"です">(), &Sj<"くださる">(), &Sj<"下さる">()}) ||
        surface.ends_with(Sj<"です">()) || surface.ends_with(Sj<"でした">())) {
      return true;
    }
  }
  return false;
}

// 店員さん, 運転手さん, お医者さん: さん after a common noun of a calling is a courtesy Chinese does not
// say (店员, 司机); after a name it stays 先生.
void WordCallingWithSan(JcSentence& s) {
  for (int w = 2; w <= s.last_word && w < kMaxNodes; ++w) {
    bool calling = Text(Word(s, w - 1).pos_group) == "6" && Text(Word(s, w - 1).pos_subgroup) == "1" &&
                   IsOnePerson(s, w - 1);
    if (calling && IsActive(s, w) && IsSanAfter(s, w - 1)) SwitchOff(s, w);
  }
}

// さん after a relative is the respect, which Chinese does not say (妹さん: 妹妹). A relative named with
// respect and no one's named before it is the listener's when one asks of them or greets them politely
// (お母さんはお元気ですか: 你母亲好吗; ご両親によろしく: 向你父母问好); called to, it is no one's.
void WordRespectedRelative(JcSentence& s) {
  for (int w = 1; w <= s.last_word && w < kMaxNodes - 1; ++w) {
    if (!IsActive(s, w) || !IsRelative(s, w) || !NamedWithRespect(s, w)) continue;
    bool san = IsSanAfter(s, w);
    if (san) SwitchOff(s, w + 1);
    int start = w > 1 && IsHonorificPrefix(s, w - 1) ? w - 1 : w;
    int end = san ? w + 1 : w;
    bool called = end < s.last_word && SurfaceIs(s, end + 1, Sj<"、">());
    if (called || !NoOwnerBefore(s, start) || SaysOwnerOrAge(s, w) || !AsksOfOrGreets(s, w) || !SpokenPolitely(s)) {
      continue;
    }
    PrefixFirstTranslation(s, w, zh::kYourRelative);
  }
}

}  // namespace

void RunWordRules(JcSentence& s) {
  struct Step {
    const char* name;
    void (*run)(JcSentence&);
  };
  static constexpr Step kSteps[] = {
      {"word rules: WordToSuru", WordToSuru},
      {"word rules: WordDekiru", WordDekiru},
      {"word rules: WordYotei", WordYotei},
      {"word rules: WordChoice", WordChoice},
      {"word rules: WordFirstTimeDoing", WordFirstTimeDoing},
      {"word rules: WordShuppatsu", WordShuppatsu},
      {"word rules: WordEffectOfAnAct", WordEffectOfAnAct},
      {"word rules: WordToNaru", WordToNaru},
      {"word rules: WordNoticeCopula", WordNoticeCopula},
      {"word rules: WordTimesOver", WordTimesOver},
      {"word rules: WordSeenFromThere", WordSeenFromThere},
      {"word rules: WordBanned", WordBanned},
      {"word rules: WordEikyouDe", WordEikyouDe},
      {"word rules: WordSeiDe", WordSeiDe},
      {"word rules: WordStranger", WordStranger},
      {"word rules: WordOsoreGaAru", WordOsoreGaAru},
      {"word rules: WordExpectedToCome", WordExpectedToCome},
      {"word rules: WordPerPersonLimit", WordPerPersonLimit},
      {"word rules: WordLimitedToATime", WordLimitedToATime},
      {"word rules: WordWhatNumber", WordWhatNumber},
      {"word rules: WordGoesOnAndOn", WordGoesOnAndOn},
      {"word rules: WordPeopleCountedWithRespect", WordPeopleCountedWithRespect},
      {"word rules: WordCopulaNegation", WordCopulaNegation},
      {"word rules: WordPlaceWithoutCopula", WordPlaceWithoutCopula},
      {"word rules: WordActivityUnderWay", WordActivityUnderWay},
      {"word rules: WordWhileAClause", WordWhileAClause},
      {"word rules: WordWalkingAsTheWay", WordWalkingAsTheWay},
      {"word rules: WordComesFree", WordComesFree},
      {"word rules: WordTenMinutesAway", WordTenMinutesAway},
      {"word rules: WordEnough", WordEnough},
      {"word rules: WordStillLeft", WordStillLeft},
      {"word rules: WordDaysAgoOrLater", WordDaysAgoOrLater},
      {"word rules: WordZutsu", WordZutsu},
      {"word rules: WordToIu", WordToIu},
      {"word rules: WordGroupPhrases", WordGroupPhrases},
      {"word rules: WordParticleNo", WordParticleNo},
      {"word rules: WordArimasen", WordArimasen},
      {"word rules: WordRepeatedVerbNi", WordRepeatedVerbNi},
      {"word rules: WordHitsuyouda", WordHitsuyouda},
      {"word rules: WordItsumoAlways", WordItsumoAlways},
      {"word rules: WordFormerly", WordFormerly},
      {"word rules: WordFinishedDoing", WordFinishedDoing},
      {"word rules: WordAllOfItDone", WordAllOfItDone},
      {"word rules: WordMataAgain", WordMataAgain},
      {"word rules: WordSlowlyAtEase", WordSlowlyAtEase},
      {"word rules: WordDoneByMistake", WordDoneByMistake},
      {"word rules: WordWayOfDoing", WordWayOfDoing},
      {"word rules: WordGoOutside", WordGoOutside},
      {"word rules: WordLeaveAPlace", WordLeaveAPlace},
      {"word rules: WordComeInside", WordComeInside},
      {"word rules: WordOpenOrCloseTopic", WordOpenOrCloseTopic},
      {"word rules: WordNextStop", WordNextStop},
      {"word rules: WordWeatherFalls", WordWeatherFalls},
      {"word rules: WordRespectedRelative", WordRespectedRelative},
      {"word rules: WordCallingWithSan", WordCallingWithSan},
  };
  for (const Step& step : kSteps) RunTracedStep(s, step.name, step.run);
}

}  // namespace karavel::transfer

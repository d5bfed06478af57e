// WordGroupPhrases: numerals with their counters, and short set phrases (一日中, どうぞ…ください,
// 世話をする, ので, たくさん, 前で, うちの …). At every position 千 and 百 are spelt out first; then
// the first case whose condition holds applies and ends the position, whether or not the effects
// it guards take place.
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <string>

#include "karavel/transfer/generation.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/word_rules.h"
#include "word_rule_effects.h"

namespace karavel::transfer {
namespace {

using word_rules::Consume;
using word_rules::Neutralise;
using word_rules::SemanticOf;

using Condition = bool (*)(const JcSentence&, int);
using Effect = void (*)(JcSentence&, int);

struct Case {
  Condition when;
  Effect then;
};

bool AS(const JcSentence& s, int w, std::string_view t) { return ActiveSurfaceIs(s, w, t); }
bool S(const JcSentence& s, int w, std::string_view t) { return SurfaceIs(s, w, t); }

bool IsNounWithoutText(const JcSentence& s, int w) {
  return Text(Word(s, w).pos_group) == "6" && Text(Node(s, w).main_text).empty();
}

// The kanji digit of a value from zero to nine (〇, 一, … 九).
const std::string& KanjiDigit(int value) {
  static const std::string* const kDigits[] = {&Sj<"〇">(), &Sj<"一">(), &Sj<"二">(), &Sj<"三">(), &Sj<"四">(),
                                                &Sj<"五">(), &Sj<"六">(), &Sj<"七">(), &Sj<"八">(), &Sj<"九">()};
  return *kDigits[value];
}

// The value of a kanji numeral with place words (五百三: 503, 千五: 1005, 一万五百: 10500), or
// nothing when the text is not one: a digit after a digit is a rough count (十二三) or a number
// read digit by digit (二〇三), and a text with no place word needs no spelling.
std::optional<long long> ValueOfKanjiNumeral(std::string_view text) {
  static const std::pair<const std::string*, long long> kPlaces[] = {
      {&Sj<"十">(), 10}, {&Sj<"百">(), 100}, {&Sj<"千">(), 1000}, {&Sj<"万">(), 10000}, {&Sj<"億">(), 100000000}};
  if (text.empty() || text.size() % 2 != 0 || text.size() > 24) return std::nullopt;
  long long total = 0, section = 0, last_small = 10000, last_large = 1000000000000;
  int digit = -1;
  bool placed = false;
  for (std::size_t at = 0; at < text.size(); at += 2) {
    std::string_view character = text.substr(at, 2);
    int value = -1;
    for (int d = 0; d < 10; ++d) value = character == KanjiDigit(d) ? d : value;
    if (value >= 0) {
      if (digit >= 0) return std::nullopt;
      digit = value;
      continue;
    }
    long long place = 0;
    for (const auto& [word, worth] : kPlaces) place = character == *word ? worth : place;
    if (place == 0 || digit == 0) return std::nullopt;
    placed = true;
    if (place < 10000) {
      if (place >= last_small) return std::nullopt;
      section += (digit < 0 ? 1 : digit) * place;
      last_small = place;
    } else {
      section += digit < 0 ? 0 : digit;
      if (section == 0 || place >= last_large) return std::nullopt;
      total += section * place;
      section = 0;
      last_small = 10000;
      last_large = place;
    }
    digit = -1;
  }
  if (!placed || digit == 0) return std::nullopt;
  return total + section + (digit < 0 ? 0 : digit);
}

// A number said in Chinese: one 零 for each run of empty places between spoken ones, 一 before a
// first 百 or 千 and before a 十 that follows another place (一百一十, 一千零五, 一万零五百).
std::string ChineseNumeral(long long value) {
  auto digit = [](long long d) { return std::string(zh::kNumeralDigits).substr(2 * d, 2); };
  auto place = [](int p) { return std::string(zh::kNumeralPlaces).substr(2 * p, 2); };
  std::string out;
  bool started = false, gap = false;
  const std::pair<long long, int> kGroups[] = {{100000000, 4}, {10000, 3}, {1, -1}};
  for (const auto& [size, group_place] : kGroups) {
    long long group = value / size % 10000;
    if (group == 0) {
      gap = gap || started;
      continue;
    }
    const long long kWorth[] = {1000, 100, 10, 1};
    for (int p = 0; p < 4; ++p) {
      long long d = group / kWorth[p] % 10;
      if (d == 0) {
        gap = gap || started;
        continue;
      }
      if (gap) out += digit(0);
      gap = false;
      if (!(kWorth[p] == 10 && d == 1 && !started)) out += digit(d);
      if (p < 3) out += place(2 - p);
      started = true;
    }
    if (group_place >= 0) out += place(group_place);
  }
  return out;
}

// Whether a list of two-byte characters holds the character.
bool ListsCharacter(std::string_view list, std::string_view character) {
  for (std::size_t at = 0; at + 2 <= list.size(); at += 2) {
    if (list.substr(at, 2) == character) return true;
  }
  return false;
}

// The bytes of a text's leading characters from a list (百五人 with the kanji numerals: 百五).
std::size_t LeadingBytesFrom(std::string_view text, std::string_view list) {
  std::size_t at = 0;
  while (at + 2 <= text.size() && ListsCharacter(list, text.substr(at, 2))) at += 2;
  return at;
}

// 百五人 → 一百零五个人: a numeral joined with a counted word (五人) says its number as a whole and
// keeps the counted word's Chinese after it, not 一百五个人, which is a hundred and fifty.
bool SpellNumeralBeforeItsCount(JcSentence& s, int i) {
  static const std::string kKanjiNumerals = Sj<"〇">() + Sj<"一">() + Sj<"二">() + Sj<"三">() + Sj<"四">() +
                                            Sj<"五">() + Sj<"六">() + Sj<"七">() + Sj<"八">() + Sj<"九">() +
                                            Sj<"十">() + Sj<"百">() + Sj<"千">() + Sj<"万">() + Sj<"億">();
  static const std::string kChineseNumerals =
      std::string(zh::kNumeralDigits) + std::string(zh::kNumeralPlaces) + std::string(zh::kTwoOfMeasure);
  std::string_view surface = Text(Word(s, i).surface);
  std::size_t bytes = LeadingBytesFrom(surface, kKanjiNumerals);
  if (bytes == 0 || bytes == surface.size()) return false;
  auto value = ValueOfKanjiNumeral(surface.substr(0, bytes));
  std::string_view chinese = FirstTranslation(s, i);
  std::string_view counted = chinese.substr(LeadingBytesFrom(chinese, kChineseNumerals));
  if (!value || counted.empty()) return false;
  return SetMainText(s, i, ChineseNumeral(*value) + std::string(counted));
}

// 千円 → 一千日元, 五百三号 → 五百零三号: a kanji numeral with place words is said as Chinese says
// it; another numeral that starts with 千 or 百 takes 一 before its translation. Written only when
// the whole fits.
void SpellHundredsAndThousands(JcSentence& s, int i) {
  if (!IsNumeral(s, i)) return;
  if (auto value = ValueOfKanjiNumeral(Text(Word(s, i).surface))) {
    SetMainText(s, i, ChineseNumeral(*value));
    return;
  }
  if (SpellNumeralBeforeItsCount(s, i)) return;
  std::string_view base = Text(Word(s, i).base_form);
  if (!base.starts_with(Sj<"千">()) && !base.starts_with(Sj<"百">())) return;
  std::string text(zh::kNumeralOne);
  text += FirstTranslation(s, i);
  SetMainText(s, i, text);
}

// A numeral that numbers one of a series (三回目, 一つ目, 二番目).
bool Ordinal(const JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsNumeral(s, i) || IsNumeral(s, i + 1)) return false;
  int end = IsCounterSuffix(s, i + 1) && !AS(s, i + 1, Sj<"番目">()) ? i + 2 : i + 1;
  return IsActive(s, end) && EndsOrdinalCount(s, end);
}

// The kanji digit one to nine that a text ends with, as its value (十二: 2), or 0.
int DigitEndingText(std::string_view text) {
  if (text.size() % 2 != 0) return 0;  // a kanji is two bytes; an odd text has something else
  for (int value = 1; value <= 9; ++value) {
    if (text.ends_with(KanjiDigit(value))) return value;
  }
  return 0;
}

// The value of a lone kanji digit (二: 2), or 0.
int DigitValue(const JcSentence& s, int w) {
  std::string_view surface = Text(Word(s, w).surface);
  if (!IsActive(s, w) || surface.size() != Sj<"一">().size()) return 0;
  return DigitEndingText(surface);
}

// The last digit of a numeral of tens (十二: 2, 二十三: 3), or 0; a round ten (二十) has none.
int LastDigitOfTens(const JcSentence& s, int w) {
  if (!IsActive(s, w) || !IsNumeral(s, w)) return 0;
  std::string_view surface = Text(Word(s, w).surface);
  if (surface.find(Sj<"十">()) == std::string_view::npos) return 0;
  return DigitEndingText(surface);
}

// 二、三日, 三四人, 十二、三歳: two digits in a row before a counter give a rough count, said as one
// (两三天, 三四个人, 十二三岁); a lone 二 in it is 两, and days so counted are a span, never a date.
void CountRoughly(JcSentence& s, int i) {
  if (IsNumeral(s, i - 1)) return;
  int lone_digit = DigitValue(s, i);
  bool lone = lone_digit != 0;
  int first = lone ? lone_digit : LastDigitOfTens(s, i);
  if (first == 0) return;
  int second = SurfaceIs(s, i + 1, Sj<"、">()) ? i + 2 : i + 1;
  if (DigitValue(s, second) != first + 1 || !IsCounterSuffix(s, second + 1) || !IsActive(s, second + 1)) return;
  auto said = [&](int w, int value) {
    return std::string(lone && value == 2 ? zh::kTwoOfMeasure : FirstTranslation(s, w));
  };
  if (!SetMainText(s, second, said(i, first) + said(second, first + 1))) return;
  SwitchOff(s, i);
  if (second == i + 2) {
    SwitchOff(s, i + 1);
    int phrase = PhraseHeadOf(s, i);
    if (phrase != PhraseHeadOf(s, second) && Text(Node(s, phrase).text_d) == zh::kComma) SetSideText(s, phrase, SideText::kD, "");
  }
  if (AS(s, second + 1, Sj<"日">())) SetMainText(s, second + 1, zh::kDaysCounted);
}

// Hurrying forbidden or not needed is being in a hurry (急がないで: 别着急, 急がなくてもいい: 不着急也可以),
// never the 快点 that urges it on; one urged on in a condition keeps it (急がないと: 不快点).
void SayTheHurryHeldBack(JcSentence& s, int i) {
  if (!IsActive(s, i) || !BaseFormIs(s, i, Sj<"急ぐ">())) return;
  bool forbidden = SurfaceIs(s, i + 1, Sj<"ないで">());
  bool not_needed = SurfaceIs(s, i + 1, Sj<"なくて">()) && SurfaceIs(s, i + 2, Sj<"も">());
  if (forbidden || not_needed) SetMainText(s, i, zh::kInAHurry);
}

// 一度 before a try (一度行ってみたい: 想去看看, 一度食べてみてください: 请尝一下) is the trying itself,
// which 看看 or 一下 already says; 一次 before the verb would misplace it. もう一度, また一度 and 一度も
// are counts of their own.
void TryOnceSaidByTheTry(JcSentence& s, int i) {
  if (!AS(s, i, Sj<"一度">()) || S(s, i + 1, Sj<"も">()) || S(s, i - 1, Sj<"もう">()) || S(s, i - 1, Sj<"また">())) return;
  for (int w = i + 1; w <= s.last_word && w < i + 12; ++w) {
    if (IsSymbolWord(s, w)) return;
    if (IsVerbTeForm(s, w) && BaseFormIsOneOf(s, w + 1, {&Sj<"みる">(), &Sj<"見る">()})) return SwitchOff(s, i);
  }
}

// 二枚 → 两张: a lone 二 counts with 两 before a measure word. 十二 and 二十 keep 二, and so does a
// counter that numbers one of a series (二楼, 二号, 二回目), which the dictionary does not class as a
// measure word.
void CountTwoWithLiang(JcSentence& s, int i) {
  if (!(AS(s, i, Sj<"二">()) || AS(s, i, Sj<"２">())) || IsNumeral(s, i - 1) || IsNumeral(s, i + 1)) return;
  if (!Text(Node(s, i).main_text).empty()) return;  // said already, as the end of a rough count (一两次)
  if (Ordinal(s, i)) return;
  if (!IsCounterSuffix(s, i + 1)) return;
  const TranslationEntry* t = Node(s, i + 1).translations;
  if (t != nullptr && Text(t->class_code) == "S") SetMainText(s, i, zh::kTwoOfMeasure);
}

// この道 → 这条路: a demonstrative counts its noun with the noun's measure word; before a place
// word (この近く, この辺) it stands alone (这附近). The noun is the last noun of the phrase the
// demonstrative depends on.
int DemonstratedNoun(const JcSentence& s, int i) {
  int g = HeadPhraseOf(s, PhraseHeadOf(s, i));
  if (g == 0) return 0;
  int noun = 0;
  for (int w = FirstWordOf(s, g); w >= 1 && w <= HeadWordOf(s, g); ++w) {
    if (Text(Word(s, w).pos_group) == "6") noun = w;
  }
  return noun;
}
void CountWithTheNounsMeasure(JcSentence& s, int i) {
  if (!IsActive(s, i) || Text(Word(s, i).pos_group) != "7" || Text(Word(s, i).pos_subgroup) != "2") return;
  int noun = DemonstratedNoun(s, i);
  if (noun == 0) return;
  bool place = IsClassGroupC(s, noun);
  std::string_view measure = place ? std::string_view() : MeasureWordOf(s, noun);
  if (!place && measure.empty()) return;
  std::string text = WithMeasureWord(FirstTranslation(s, i), measure);
  if (!text.empty()) SetMainText(s, i, text);
}

// 大きいホテル → 大酒店: an adjective of size, age, colour or worth whose Chinese is one character
// joins the noun right after it without 的 when it stands alone; with a word of its own (とても
// 大きい) or a longer Chinese (便宜的) it keeps 的, and so do adjectives that rarely join (贵的).
bool IsJoiningAdjective(const JcSentence& s, int i) {
  for (std::string_view base : {Sj<"大きい">(), Sj<"小さい">(), Sj<"新しい">(), Sj<"古い">(), Sj<"長い">(), Sj<"短い">(),
                                Sj<"冷たい">(), Sj<"熱い">(), Sj<"厚い">(), Sj<"薄い">(), Sj<"赤い">(), Sj<"白い">(), Sj<"黒い">(), Sj<"黄色い">(), Sj<"青い">(), Sj<"いい">(),
                                Sj<"良い">(), Sj<"よい">()}) {
    if (Text(Word(s, i).base_form) == base) return true;
  }
  return false;
}
// A time word the parse hung on the adjective (先日、新しい駅が…) says when the predicate happens: it
// is no word of the adjective's own.
bool HasDependents(const JcSentence& s, int phrase, int first_word) {
  for (int j = 1; j < first_word; ++j) {
    if (IsTimeNoun(s, j) || IsSymbolWord(s, j)) continue;
    if (HeadPhraseOf(s, PhraseHeadOf(s, j)) == phrase) return true;
  }
  return false;
}
void JoinAOneCharacterAdjective(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsAdjectiveTerminal(s, i) || !IsNounLike(s, i + 1) || !IsJoiningAdjective(s, i)) return;
  int h = HeadOf(s, i);
  if (h == 0 || Node(s, h).class_letter != 't' || FirstWordOf(s, h) != i || HeadWordOf(s, h) != i) return;
  if (HasDependents(s, h, i)) return;
  std::string_view main = Text(Node(s, i).main_text);
  std::string_view chinese = main.empty() ? FirstTranslation(s, i) : main;
  if (!chinese.empty() && LastCharacter(chinese) == chinese) SetClassLetter(s, h, 'z');
}

// 色々な, いろいろな: 各种 says how many kinds right before the noun, with no 的 (各种国家的菜).
void JoinAWordOfKinds(JcSentence& s, int i) {
  if (!IsActive(s, i) || !IsNaAdjectiveAdnominal(s, i) || !BaseFormIsOneOf(s, i, {&Sj<"色々だ">(), &Sj<"いろいろだ">()})) return;
  int h = HeadOf(s, i);
  if (h != 0 && Node(s, h).class_letter == 't' && FirstWordOf(s, h) == i && HeadWordOf(s, h) == i) SetClassLetter(s, h, 'z');
}

// 1: numeral counter 中, 一日中
bool Within(const JcSentence& s, int i) { return AS(s, i, Sj<"中">()); }
void TranslateWithin(JcSentence& s, int i) {
  if (i >= 3 && IsNumeral(s, i - 2) && IsCounterSuffix(s, i - 1)) {
    SetMainText(s, i, zh::kWithin);
  } else if (AS(s, i - 1, Sj<"一日">()) && SetMainText(s, i - 1, zh::kAllDay)) {
    SwitchOff(s, i);
  } else if (S(s, i - 1, Sj<"の">()) && IsClassGroupE(s, i - 2)) {
    // One is in a car, a train or a plane as one is on it (在车上, 在飞机上), not inside it.
    SetMainText(s, i, zh::kAboardAVehicle);
  }
}

// 1b: 夜遅く is late at night, said as one word (夜遅くまで開いている店: 开到深夜的店)
bool LateAtNight(const JcSentence& s, int i) {
  return AS(s, i, Sj<"夜">()) && IsAdjectiveRenyou(s, i + 1) && AS(s, i + 1, Sj<"遅く">());
}
void TranslateLateAtNight(JcSentence& s, int i) {
  if (SetMainText(s, i + 1, zh::kLateAtNight)) SwitchOff(s, i);
}

// 1c: 朝早く told of what was done is early in the morning, said as one word (朝早く出かけた: 一大早
// 出门了); asked for or planned, it keeps 早上 and the 早く before a verb (早上早点来).
bool DoneBeforeTheNextComma(const JcSentence& s, int from) {
  for (int k = from; k <= s.last_word && k < kMaxNodes && !IsSymbolWord(s, k); ++k) {
    if (IsPastForm(s, k)) return true;
  }
  return false;
}
bool EarlyInTheMorning(const JcSentence& s, int i) {
  bool early = (IsAdverb(s, i + 1) && BaseFormIs(s, i + 1, Sj<"早く">())) ||
               (IsAdjectiveRenyou(s, i + 1) && BaseFormIs(s, i + 1, Sj<"早い">()));
  return AS(s, i, Sj<"朝">()) && AS(s, i + 1, Sj<"早く">()) && early && DoneBeforeTheNextComma(s, i + 2);
}
void TranslateEarlyInTheMorning(JcSentence& s, int i) {
  if (SetMainText(s, i + 1, zh::kEarlyInTheMorning)) SwitchOff(s, i);
}

// 2: numeral 時
bool OClock(const JcSentence& s, int i) { return AS(s, i, Sj<"時">()) && IsNumeral(s, i - 1); }
void TranslateOClock(JcSentence& s, int i) { SetMainText(s, i, zh::kOClock); }

// 2b: numeral 分 with no hour before it is how long (三十分も歩いた: 走了三十分钟, 五分で着く, 十分ぐらいの
// ところ); 七時十分 is a time of day and 三分の一 a fraction.
bool Minutes(const JcSentence& s, int i) {
  return AS(s, i, Sj<"分">()) && IsNumeral(s, i - 1) && IsCounterSuffix(s, i) && !S(s, i - 2, Sj<"時">()) &&
         !(S(s, i + 1, Sj<"の">()) && IsNumeral(s, i + 2)) && Text(Node(s, i).main_text).empty();
}
void TranslateMinutes(JcSentence& s, int i) { SetMainText(s, i, zh::kMinutesSpan); }

// The word after the place or object phrases (上海に, 富士山に) that may stand between a count and its verb.
int PastPlaceOrObjectPhrases(const JcSentence& s, int next) {
  while (IsNounLike(s, next) &&
         (S(s, next + 1, Sj<"に">()) || S(s, next + 1, Sj<"を">()) || S(s, next + 1, Sj<"へ">()))) {
    next += 2;
  }
  return next;
}

// 2d: numeral 度 right before what one does, a だけ, も or しか or the place or object it is done to
// between, counts the times (一度だけ行った: 只去过一次, 一度だけ上海に行った: 只去过一次上海); before
// ある, なる or a particle it is degrees (熱が三十八度ある, 二十度の水).
bool TimesCounted(const JcSentence& s, int i) {
  if (!AS(s, i, Sj<"度">()) || !IsNumeral(s, i - 1) || !IsCounterSuffix(s, i)) return false;
  int next = i + 1;
  if (S(s, next, Sj<"だけ">()) || S(s, next, Sj<"も">()) || S(s, next, Sj<"しか">())) ++next;
  next = PastPlaceOrObjectPhrases(s, next);
  return IsVerbLike(s, next) && !BaseFormIsOneOf(s, next, {&Sj<"ある">(), &Sj<"なる">(), &Sj<"上がる">(),
                                                           &Sj<"下がる">(), &Sj<"超える">()});
}
void SayTimesCounted(JcSentence& s, int i) { SetMainText(s, i, zh::kTimesCounted); }

// 2e: どのくらい right before a quality asks how much of it, 有多 (どのくらい寒いですか: 有多冷？, どれくらい
// 遠い: 有多远); before a verb it stays how long or how much (多久, 多少).
// The analysis may give どれ and くらい apart: the quality then follows くらい.
bool HowMuchApart(const JcSentence& s, int i) {
  return (AS(s, i, Sj<"どれ">()) || AS(s, i, Sj<"どの">())) && (AS(s, i + 1, Sj<"くらい">()) || AS(s, i + 1, Sj<"ぐらい">()));
}
bool HowMuchOfAQuality(const JcSentence& s, int i) {
  bool whole = AS(s, i, Sj<"どのくらい">()) || AS(s, i, Sj<"どれくらい">()) || AS(s, i, Sj<"どのぐらい">()) ||
               AS(s, i, Sj<"どれぐらい">());
  int quality = HowMuchApart(s, i) ? i + 2 : i + 1;
  return (whole || HowMuchApart(s, i)) && (IsIAdjective(s, quality) || IsNaAdjective(s, quality));
}
void SayHowMuchOfAQuality(JcSentence& s, int i) {
  if (SetMainText(s, i, zh::kHowMuchOfAQuality) && HowMuchApart(s, i)) SwitchOff(s, i + 1);
}

// 2c: 早く before a verb, the adverb or the adjective, never 很早地: of a habit it is 很早 (毎朝早く
// 起きる: 每天早上很早起床), urging in a casual request 快点 (早く来て: 快点来), otherwise a little earlier
// than it might be, 早点 (早く寝たほうがいい: 最好早点睡).
bool EarlyBeforeAVerb(const JcSentence& s, int i) {
  bool adjective = BaseFormIs(s, i, Sj<"早い">()) && IsAdjectiveRenyou(s, i);
  bool adverb = IsAdverb(s, i) && BaseFormIs(s, i, Sj<"早く">());
  return AS(s, i, Sj<"早く">()) && (adjective || adverb) && IsVerbLike(s, i + 1) &&
         Text(Node(s, i).main_text).empty();
}
void TranslateEarly(JcSentence& s, int i) {
  int own = PhraseHeadOf(s, i);  // the word of how often may hang on 早く itself
  if (SaysAHabit(s, own) || SaysAHabit(s, HeadPhraseOf(s, own))) {
    SetMainText(s, i, zh::kEarlyAsAHabit);
  } else if (IsVerbTeForm(s, i + 1) && (NothingButEndingAfter(s, i + 1) || EndsBeforeAnAfterthoughtReason(s, i + 1))) {
    SetMainText(s, i, zh::kEarlyUrged);
  } else {
    SetMainText(s, i, zh::kEarlyBeforeAVerb);
  }
}

// 3: numeral の
bool NumeralNo(const JcSentence& s, int i) { return IsNumeral(s, i) && AS(s, i + 1, Sj<"の">()); }
void TranslateNumeralNo(JcSentence& s, int i) {
  int p = PhraseHeadOf(s, i);
  if (IsNumeral(s, i + 2)) {
    if (!SetSideText(s, p, SideText::kA, zh::kNumeralNo)) return;
  } else if (!HasSCode(s, Word(s, p).right_sibling)) {
    return;
  }
  SwitchOff(s, i + 1);
  SetClassLetter(s, p, 'z');
}

// 4: numeral 対 numeral
bool Versus(const JcSentence& s, int i) {
  return IsNumeral(s, i) && AS(s, i + 1, Sj<"対">()) && IsNumeral(s, i + 2);
}
void TranslateVersus(JcSentence& s, int i) { SetMainText(s, i + 1, zh::kVersus); }

// 5: numeral 分の numeral
bool Fraction(const JcSentence& s, int i) {
  return IsNumeral(s, i) && AS(s, i + 1, Sj<"分">()) && AS(s, i + 2, Sj<"の">()) && IsNumeral(s, i + 3);
}
void TranslateFraction(JcSentence& s, int i) {
  if (SetMainText(s, i + 1, zh::kFraction)) SwitchOff(s, i + 2);
}

// 6-8: 三人の, ひとりの, ふたりの before a person
void CountPeople(JcSentence& s, int i, std::string_view text) {
  if (!SetMainText(s, i, text)) return;
  Neutralise(s, i + 1);
  SwitchOff(s, i + 1);
}
bool PersonCounter(const JcSentence& s, int i) {
  return IsCounterSuffix(s, i) && AS(s, i, Sj<"人">()) && AS(s, i + 1, Sj<"の">()) && IsAgentClass(s, i + 2);
}
void TranslatePersonCounter(JcSentence& s, int i) { CountPeople(s, i, zh::kPersonCounter); }
bool OnePerson(const JcSentence& s, int i) {
  return AS(s, i, Sj<"ひとり">()) && S(s, i + 1, Sj<"の">()) && IsAgentClass(s, i + 2);
}
void TranslateOnePerson(JcSentence& s, int i) { CountPeople(s, i, zh::kOnePerson); }
bool TwoPeople(const JcSentence& s, int i) {
  return AS(s, i, Sj<"ふたり">()) && S(s, i + 1, Sj<"の">()) && IsAgentClass(s, i + 2);
}
void TranslateTwoPeople(JcSentence& s, int i) { CountPeople(s, i, zh::kTwoPeople); }

// 9: noun 別に
bool BetsuNi(const JcSentence& s, int i) { return IsNominal(s, i) && AS(s, i + 1, Sj<"別に">()); }
void TranslateBetsuNi(JcSentence& s, int i) {
  if (SetSlot(s, PhraseHeadOf(s, i), 13, zh::kBetsuNi, i + 1)) SwitchOff(s, i + 1);
}

// このまま, そのまま: a thing left as it is, said 这样 (そのままでいいです: 这样就行), not as the pronoun and
// 照原样 (那个照原样).
bool AsItIs(const JcSentence& s, int i) {
  return (S(s, i, Sj<"この">()) || S(s, i, Sj<"その">())) && AS(s, i + 1, Sj<"まま">());
}
// このままだと, このままでは: if things go on as they are (这样下去), and what then comes is bound to
// come, 要…了 (このままだと遅れる: 这样下去要迟到了).
bool GoesOnAsItIs(const JcSentence& s, int i) {
  return (SurfaceIs(s, i + 2, Sj<"だ">()) && SurfaceIs(s, i + 3, Sj<"と">())) ||
         (SurfaceIs(s, i + 2, Sj<"で">()) && SurfaceIs(s, i + 3, Sj<"は">()));
}
void SayWhatGoingOnBrings(JcSentence& s, int i) {
  int p = PhraseHeadOf(s, i + 1);
  SetSlotText(s, p, 13, "");
  SwitchOff(s, i + 2);
  SwitchOff(s, i + 3);
  int main = GoverningPhraseOf(s, p);
  if (main <= 0 || main == p || MainClauseInThePast(s)) return;
  SetSlotText(s, main, 17, zh::kBoundToCome);
  if (Text(Node(s, main).text_c).empty()) SetSideText(s, main, SideText::kC, zh::kAspectFirst);
}
void SayAsItIs(JcSentence& s, int i) {
  bool going_on = GoesOnAsItIs(s, i);
  if (!SetMainText(s, i + 1, going_on ? zh::kGoingOnLikeThis : zh::kAsItIs)) return;
  SwitchOff(s, i);
  if (going_on) SayWhatGoingOnBrings(s, i);
}

// ついて来る, ついて行く: one comes or goes following someone (跟着来, 跟着朋友去), not arriving (到).
// Followed against one's will (変な人について来られて), one is simply followed by them (被奇怪的人跟着):
// the passive's られる has no word of its own, nor has the coming.
bool FollowsAlong(const JcSentence& s, int i) {
  return AS(s, i, Sj<"ついて">()) && IsVerbTeForm(s, i) &&
         (ActiveBaseFormIs(s, i + 1, Sj<"来る">()) || ActiveBaseFormIs(s, i + 1, Sj<"くる">()) ||
          ActiveBaseFormIs(s, i + 1, Sj<"行く">()) || ActiveBaseFormIs(s, i + 1, Sj<"いく">()));
}
void SayFollowing(JcSentence& s, int i) {
  if (!SetMainText(s, i, zh::kFollowing)) return;
  if (ActiveBaseFormIs(s, i + 2, Sj<"られる">()) || ActiveBaseFormIs(s, i + 2, Sj<"れる">())) Consume(s, {i + 1, i + 2});
}

// 開店十周年, 開店記念: a shop's opening counted in years or celebrated is its founding (开店十周年),
// not the opening of its day (开门).
bool ShopFounding(const JcSentence& s, int i) {
  if (!AS(s, i, Sj<"開店">())) return false;
  int k = i + 1;
  while (k <= s.last_word && k < kMaxNodes && (IsNumeral(s, k) || Text(Word(s, k).pos_group) == "15")) ++k;
  return (k > i + 1 && AS(s, k, Sj<"周年">())) || AS(s, i + 1, Sj<"記念">());
}
void SayShopFounding(JcSentence& s, int i) { SetMainText(s, i, zh::kShopFounded); }

// 10: どうぞ … ください: ください says it already
bool Douzo(const JcSentence& s, int i) { return S(s, i, Sj<"どうぞ">()); }
void TranslateDouzo(JcSentence& s, int i) {
  if (FindNextSurface2(s, i + 1, Sj<"ください">(), Sj<"下さい">()) != 0) SwitchOff(s, i);
}

// 11, 12: 世話をする, 気をする
bool CareFor(const JcSentence& s, int i, std::string_view noun) {
  return AS(s, i, noun) && AS(s, i + 1, Sj<"を">()) && ActiveBaseFormIs(s, i + 2, Sj<"する">());
}
void TranslateCareFor(JcSentence& s, int i, std::string_view text) {
  if (!SetMainText(s, i + 2, text)) return;
  if (AS(s, i - 1, Sj<"の">())) SwitchOff(s, i - 1);
  SwitchOff(s, i);
  SetClassOverride(s, i + 2, "V1");
  Neutralise(s, i - 1);
}
bool Sewa(const JcSentence& s, int i) { return CareFor(s, i, Sj<"世話">()); }
void TranslateSewa(JcSentence& s, int i) { TranslateCareFor(s, i, zh::kSewa); }
bool KiWoSuru(const JcSentence& s, int i) { return CareFor(s, i, Sj<"気">()); }
void TranslateKiWoSuru(JcSentence& s, int i) { TranslateCareFor(s, i, zh::kKiWoSuru); }

// 13: noun の before a word of class group C, also with すぐ between (駅のすぐ近く: 车站附近)
bool NoBeforeGroupC(const JcSentence& s, int i) {
  return IsNominalPhrase(s, i) && AS(s, i + 1, Sj<"の">()) &&
         (IsClassGroupC(s, i + 2) || IsRightBeside(s, i + 3));
}
void DropNoBeforeGroupC(JcSentence& s, int i) {
  SwitchOff(s, i + 1);
  Neutralise(s, i);
}

// 次の電車 → 下一趟火车: 次 counts the noun after の with the noun's measure word, without 的.
bool NextOne(const JcSentence& s, int i) {
  return AS(s, i, Sj<"次">()) && AS(s, i + 1, Sj<"の">()) && IsNounLike(s, i + 2);
}
void CountTheNextOne(JcSentence& s, int i) {
  int noun = DemonstratedNoun(s, i);
  if (noun == 0) return;
  std::string text = WithMeasureWord(FirstTranslation(s, i), MeasureWordOf(s, noun));
  if (!text.empty() && !SetMainText(s, i, text)) return;
  SwitchOff(s, i + 1);
  Neutralise(s, i);
}

// 英語のメニュー → 英语菜单, バスの切符 → 公共汽车票: a language or a vehicle before の names the kind of
// the noun after it, which Chinese puts straight before the noun.
// A machine before a machine's part (携帯電話の電源 → 手机电源, カメラの電池 → 相机电池) joins the same way,
// and so does a spot of a building before the counter or gate there (入口の受付 → 入口接待处).
bool BothOfClass(const JcSentence& s, int i, std::string_view code) {
  return SemanticBeginsOrHas(SemanticOf(s, i), code) && SemanticBeginsOrHas(SemanticOf(s, i + 2), code);
}
// Only nouns: a place pronoun keeps its 的 (这里的出口), and so does a place pointed at (这个城市的公园).
bool SpotBeforeSpot(const JcSentence& s, int i) {
  bool pointed = i > 1 && (S(s, i - 1, Sj<"この">()) || S(s, i - 1, Sj<"その">()) || S(s, i - 1, Sj<"あの">()));
  return BothOfClass(s, i, "11700") && !pointed && Text(Word(s, i).pos_group) == "6" &&
         Text(Word(s, i + 2).pos_group) == "6";
}
// A country before a thing made or done there names its kind too (日本のアニメ → 日本动画片, 中国の映画 →
// 中国电影); a time (日本的夏天) or a place (中国的南方) of the country keeps 的, as a pronoun does.
bool CountryBeforeAThing(const JcSentence& s, int i) {
  return SemanticBeginsOrHas(SemanticOf(s, i), "12591") && !IsTimeNoun(s, i + 2) && !IsClassGroupF(s, i + 2) &&
         Text(Word(s, i + 2).pos_group) == "6";
}
// An area named by what lies inside it (市内, 店内, 車内, 国内) says where the thing after it is found, as
// one name (市内道路, 店内商品, 国内航班); 案内 and 家内 are no areas, and 機内 (飞机上) keeps its 的.
bool AreaWithinBeforeAThing(const JcSentence& s, int i) {
  std::string_view base = Text(Word(s, i).base_form);
  bool within = base.size() > Sj<"内">().size() && base.ends_with(Sj<"内">()) &&
                FirstTranslation(s, i).ends_with(zh::kWithin);
  return within && Text(Word(s, i).pos_group) == "6" && !IsSahenNoun(s, i) && !IsAgentClass(s, i) &&
         Text(Word(s, i + 2).pos_group) == "6";
}
bool KindBeforeNo(const JcSentence& s, int i) {
  bool part = BothOfClass(s, i, "146") || SpotBeforeSpot(s, i) || AreaWithinBeforeAThing(s, i);
  bool kind = SemanticBeginsOrHas(SemanticOf(s, i), "13101") || IsClassGroupE(s, i) || part || CountryBeforeAThing(s, i);
  return kind && IsNominalPhrase(s, i) && AS(s, i + 1, Sj<"の">()) && IsNounLike(s, i + 2);
}

// A town, a region or a country before a quality of a thing there needs one 的, the quality's
// (あなたの国の有名な料理 → 你的国家有名的菜, この町の静かな公園 → 这个城市安静的公园), never 的…的…的;
// a one-character quality joined to its noun keeps the place's (这个城市的新公园).
bool PlaceBeforeAQuality(const JcSentence& s, int i) {
  std::string_view codes = SemanticOf(s, i);
  bool place = codes.starts_with("117") || codes.starts_with("1259");
  return place && IsNominalPhrase(s, i) && AS(s, i + 1, Sj<"の">()) && Text(Word(s, i + 2).pos_group) == "3" &&
         IsNounLike(s, i + 3) && !IsJoiningAdjective(s, i + 2);
}

// The start or the end of a period (来月の初め, 今年の終わり) follows the period without 的
// (下个月初, 今年末), never 下个月的开始.
bool EdgeOfAPeriod(const JcSentence& s, int i) { return IsActive(s, i + 2) && IsEdgeOfAPeriod(s, i + 2); }
void SayTheEdgeAfterThePeriod(JcSentence& s, int i) {
  bool start = S(s, i + 2, Sj<"初め">()) || S(s, i + 2, Sj<"始め">());
  if (SetMainText(s, i + 2, start ? zh::kStartOfPeriod : zh::kEndOfPeriod)) DropNoBeforeGroupC(s, i);
}

// A time noun の a time noun (明日の朝, 今日の午後): Chinese joins the two without 的 (明天早上).
bool TimeNounNoTimeNoun(const JcSentence& s, int i) {
  return IsTimeNoun(s, i) && IsNounLike(s, i) && AS(s, i + 1, Sj<"の">()) && IsTimeNoun(s, i + 2) &&
         IsNounLike(s, i + 2);
}

// 地下鉄の駅 → 地铁站, 電車の駅 → 火车站: a station named by its vehicle is that vehicle's 站.
bool StationOfAVehicle(const JcSentence& s, int i) {
  return IsClassGroupE(s, i) && IsNominalPhrase(s, i) && AS(s, i + 1, Sj<"の">()) && AS(s, i + 2, Sj<"駅">());
}
void SayStationOfAVehicle(JcSentence& s, int i) {
  if (!SetMainText(s, i + 2, zh::kStationOfVehicle)) return;
  DropNoBeforeGroupC(s, i);
}

// 来週の土曜日 → 下个星期六, 先週の金曜日 → 上个星期五: a week named by its Chinese 星期 says the day
// after it by its number alone, without 的 and without a second 星期.
bool EndsWithWeek(const JcSentence& s, int w) {
  return IsTimeNoun(s, w) && FirstTranslation(s, w).ends_with(zh::kWeekWord);
}
int NamedWeekDay(const JcSentence& s, int i) {
  int day = AS(s, i + 1, Sj<"の">()) ? i + 2 : i + 1;
  std::string_view text = FirstTranslation(s, day);
  bool named_day = IsTimeNoun(s, day) && text.size() > zh::kWeekWord.size() && text.starts_with(zh::kWeekWord);
  return named_day && IsActive(s, day) ? day : 0;
}
bool DayOfANamedWeek(const JcSentence& s, int i) { return IsActive(s, i) && EndsWithWeek(s, i) && NamedWeekDay(s, i) != 0; }
void SayTheDayByItsNumber(JcSentence& s, int i) {
  int day = NamedWeekDay(s, i);
  if (!SetMainText(s, day, FirstTranslation(s, day).substr(zh::kWeekWord.size()))) return;
  if (day == i + 2) DropNoBeforeGroupC(s, i);
}

// 14: ので, or から, after a predicate
bool NodeReason(const JcSentence& s, int i) {
  if (AS(s, i, Sj<"ので">())) return !IsNominalPhrase(s, i - 1);
  // から after a verb or an adjective gives a reason; after a て-form it says "after", before と "though".
  return AS(s, i, Sj<"から">()) && Text(Word(s, i).pos_group) == "9" && Text(Word(s, i).pos_subgroup) == "3" &&
         (IsPredicateWord(s, i - 1) || IsInflectingSuffix(s, i - 1)) && !IsVerbTeForm(s, i - 1) &&
         !SurfaceIs(s, i + 1, Sj<"と">());
}

// Phrase `phrase` is `main` or a predicate that `main` leads up to.
bool IsOrIsAbove(const JcSentence& s, int phrase, int main) {
  for (int p = main, steps = 0; p != 0 && steps < kWalkLimit; p = HeadPhraseOf(s, p), ++steps) {
    if (p == phrase) return true;
  }
  return false;
}

// A topic before the reason clause that belongs to the main clause (財布は家にあるので大丈夫です), or to
// the sentence the main clause leads into (受付は十二時までなので、急いで行かないと間に合わない).
bool MainTopicBefore(const JcSentence& s, int i, int main) {
  for (int k = 2; k < i && k < kMaxNodes; ++k) {
    if (ActiveSurfaceIs(s, k, Sj<"は">()) && IsParticle(s, k) && IsOrIsAbove(s, HeadPhraseOf(s, PhraseHeadOf(s, k)), main)) {
      return true;
    }
  }
  return false;
}

// A clause of contrast closed by が or けど that hangs on the reason clause (仕事は大変ですが、みんな
// 親切なので助かる): 因为 before the reason would stand before the contrast too (因为工作很辛苦，但是…),
// so the result takes 所以 instead (工作很辛苦，但是大家都很亲切，所以帮了大忙).
bool ContrastBeforeTheReason(const JcSentence& s, int i, int clause) {
  for (int k = 2; k < i && k < kMaxNodes; ++k) {
    bool contrast = IsParticle(s, k) && Text(Word(s, k).pos_subgroup) == "3" &&
                    (SurfaceIs(s, k, Sj<"が">()) || SurfaceIs(s, k, Sj<"けど">()) || SurfaceIs(s, k, Sj<"けれど">()) ||
                     SurfaceIs(s, k, Sj<"けれども">()));
    if (contrast && HeadPhraseOf(s, PhraseHeadOf(s, k)) == clause) return true;
  }
  return false;
}

// から or ので that closes the sentence after a clause and a comma gives its reason as an
// afterthought (少し待ってください、すぐ戻りますから): Chinese says the two clauses side by side
// (请稍等，我马上回来), never 因为 before the first.
bool GivesReasonAsAfterthought(const JcSentence& s, int i, int clause) {
  for (int w = i + 1; w <= s.last_word && w < kMaxNodes; ++w) {
    if (!IsSymbolWord(s, w) && !IsFinalParticle(s, w)) return false;
  }
  int comma = i - 1;
  for (; comma > 1 && !SurfaceIs(s, comma, Sj<"、">()) && !SurfaceIs(s, comma, Sj<"，">()); --comma) {
  }
  int end = comma - 1;
  for (int steps = 0; end > 1 && IsFinalParticle(s, end) && steps < kWalkLimit; ++steps) --end;
  if (comma <= 1 || end < 1) return false;
  // A request made casually with the て-form or ないで alone (ちょっと待ってて、すぐ戻るから).
  if (IsVerbTeForm(s, end) || SurfaceIs(s, end, Sj<"ないで">())) return EndsBeforeAnAfterthoughtReason(s, end);
  // Otherwise the clause before the comma ends as a sentence does: a statement, a request or a proposal.
  if (HeadPhraseOf(s, PhraseHeadOf(s, end)) != clause) return false;
  return IsTerminalForm(s, end) || IsImperative(s, end) || IsVolitionalVerb(s, end);
}

// The sentence goes on to tell what followed in the past (选了这家酒店, 走了三十分钟): Chinese says the
// outcome with 所以 after the reason's comma. A present or future main clause keeps 因为 before the
// reason, and so does a question.
bool TellsWhatFollowed(const JcSentence& s, int i) {
  if (AsksOrRequestsAfter(s, i)) return false;
  int k = s.last_word;
  for (int steps = 0; k > i && steps < kWalkLimit; ++steps, --k) {
    if (!IsSymbolWord(s, k) && !IsFinalParticle(s, k) && !SurfaceIs(s, k, Sj<"です">())) break;
  }
  return k > i && (IsPastForm(s, k) || SurfaceIs(s, k, Sj<"でした">()));
}

// The reason before ので tells what was going on at the time (雨が降っていたので): the background
// of what followed, said after 因为 (因为在下雨，改变了计划), not a step that 所以 follows on from.
bool TellsWhatWasGoingOn(const JcSentence& s, int i) {
  return SurfaceIs(s, i - 1, Sj<"いた">()) && Text(Word(s, i - 1).pos_group) == "14" && IsVerbTeForm(s, i - 2);
}

// A reason told as hearsay (天気が悪いそうなので) opens the sentence with 听说, which 因为 cannot
// follow: the result takes 所以 (听说周末天气不好，所以…).
bool IsReportedReason(const JcSentence& s, int clause) { return SlotText(Node(s, clause), 15) == zh::kSouHearsay; }

bool SayResultWithSo(JcSentence& s, int i, int clause) {
  if (!IsSymbolWord(s, i + 1) && !AppendSideText(s, clause, SideText::kD, zh::kClauseComma)) return false;
  return AppendSideText(s, clause, SideText::kD, zh::kSoThen);
}

// The sentence ends by asking for an act as casual speech does, with the て-form or ないで alone
// (窓閉めて, 触らないで), by proposing one (タクシーで行こう, 帰りましょう), or by telling the listener of
// one's own with ね (もう寝るね).
bool EndsAskingOrProposing(const JcSentence& s, int i) {
  int k = s.last_word < kMaxNodes ? s.last_word : kMaxNodes - 1;
  for (int steps = 0; k > i && (IsSymbolWord(s, k) || IsFinalParticle(s, k)) && steps < kWalkLimit; ++steps) --k;
  if (k <= i + 1) return false;
  if (IsVerbBaseForm(s, k) && IsFinalParticle(s, k + 1) && SurfaceIs(s, k + 1, Sj<"ね">())) return true;
  return IsVerbTeForm(s, k) || SurfaceIs(s, k, Sj<"ないで">()) || IsVolitionalVerb(s, k) ||
         SurfaceIs(s, k, Sj<"ましょう">()) || (SurfaceIs(s, k, Sj<"う">()) && SurfaceIs(s, k - 1, Sj<"ましょ">()));
}

// The の of a clause named as the topic (疲れたのは) before a reason said as the sentence's predicate
// (歩き過ぎたからです), or 0.
int ExplainedActsNo(const JcSentence& s, int clause) {
  int topic = RelationDependentByLabel(s, clause, "D1");
  int wa = topic > 0 ? FindSurfaceInChain(s, topic, Sj<"は">()) : 0;
  int no = wa - 1;
  if (no < 2 || !SurfaceIs(s, no, Sj<"の">()) || Text(Word(s, no).pos_group) != "6") return 0;
  return IsPredicateWord(s, no - 1) || IsInflectingSuffix(s, no - 1) ? no : 0;
}

// What happened named with のは and its reason told with からです: the act, then 是因为 and the reason
// (昨日疲れたのは歩き過ぎたからです: 昨天累是因为走得太多了), with no 的 of the の.
bool SayWhatItWasBecauseOf(JcSentence& s, int i, int clause) {
  int no = BaseFormIs(s, i + 1, Sj<"だ">()) ? ExplainedActsNo(s, clause) : 0;
  if (no == 0 || !AppendSideText(s, PhraseHeadOf(s, no), SideText::kD, zh::kWasBecause)) return false;
  SetClassLetter(s, HeadOf(s, no - 1), 'z');
  SwitchOff(s, no);
  SwitchOff(s, i);
  return true;
}

void TranslateNodeReason(JcSentence& s, int i) {
  int clause = PhraseHeadOf(s, i);
  int main = HeadPhraseOf(s, clause);
  SetClassLetter(s, HeadOf(s, i - 1), 'z');
  if (GivesReasonAsAfterthought(s, i, clause)) return SwitchOff(s, i);
  // The spoken から closing a sentence of one clause after an act still to come tells the listener
  // what the speaker will do (もう寝るから: 我要睡了; すぐ行くから: 马上去): no reason, no 因为. A state
  // said so answers why (明日は早いから: 因为明天很早).
  bool act = IsVerbBaseForm(s, i - 1) || SurfaceIs(s, i - 1, Sj<"ます">());
  if (main == 0 && act && SurfaceIs(s, i, Sj<"から">()) && NothingButEndingAfter(s, i)) return SwitchOff(s, i);
  if (main == 0 && SayWhatItWasBecauseOf(s, i, clause)) return;
  // Before a question, a request or a proposal the reason needs no word: 窗户打不开，请看一下; 很冷，关窗户.
  // The spoken から only: ので keeps the steps it explains apart (…ので、先…再…吧).
  bool spoken = SurfaceIs(s, i, Sj<"から">()) && EndsAskingOrProposing(s, i);
  if (IsSymbolWord(s, i + 1) && (AsksOrRequestsAfter(s, i) || spoken)) return SwitchOff(s, i);
  // The topic goes first in Chinese too, so the reason after it is followed by 所以: 钱包在家里，所以没问题.
  bool follows_on = TellsWhatFollowed(s, i) && !TellsWhatWasGoingOn(s, i);
  bool after_contrast = ContrastBeforeTheReason(s, i, clause);
  if (main > 0 && (MainTopicBefore(s, i, main) || follows_on || after_contrast || IsReportedReason(s, clause))) {
    if (SayResultWithSo(s, i, clause)) SwitchOff(s, i);
    return;
  }
  if (SetSlot(s, clause, 1, zh::kNodeReason, i)) SwitchOff(s, i);
}

// 15: 一時間
bool OneHour(const JcSentence& s, int i) { return AS(s, i, Sj<"一時">()) && AS(s, i + 1, Sj<"間">()); }
void TranslateOneHour(JcSentence& s, int i) {
  if (SetMainText(s, i + 1, zh::kOneHour)) SwitchOff(s, i);
}

// 16: a time span に numeral counter (一日に三回), or に 一度 (週に一度); 月 and 年 there are a month and
// a year whatever the parser read (月に一回: 每个月一次, 年に一度: 每年一次).
bool PerTime(const JcSentence& s, int i) {
  std::string_view codes = SemanticOf(s, i);
  bool span = codes.starts_with("1163") || codes.starts_with("//1163") || SurfaceIs(s, i, Sj<"月">()) ||
              SurfaceIs(s, i, Sj<"年">());
  bool counted = (IsNumeral(s, i + 2) && IsCounterSuffix(s, i + 3)) || EndsACountOfTimes(s, i + 2);
  return span && AS(s, i + 1, Sj<"に">()) && counted;
}
void TranslatePerTime(JcSentence& s, int i) {
  if (!IsCounterSuffix(s, i - 1) && !IsNumeral(s, i - 1)) {
    if (SurfaceIs(s, i, Sj<"月">())) SetMainText(s, i, zh::kMonthCounted);
    SetSlotText(s, i, 10, zh::kPerTime);
  }
  SwitchOff(s, i + 1);
}

// 17: お + verb + する/いたす/致す: the humble frame has no Chinese
bool HumbleFrame(const JcSentence& s, int i) {
  return S(s, i, Sj<"お">()) && IsVerbLike(s, i + 1) &&
         (BaseFormIs(s, i + 2, Sj<"する">()) || BaseFormIs(s, i + 2, Sj<"いたす">()) ||
          BaseFormIs(s, i + 2, Sj<"致す">()));
}
void DropHumbleFrame(JcSentence& s, int i) { Consume(s, {i, i + 2}); }

// 18: noun のはか
bool Haka(const JcSentence& s, int i) {
  return IsNominalPhrase(s, i) && AS(s, i + 1, Sj<"の">()) && AS(s, i + 2, Sj<"はか">());
}
void TranslateHaka(JcSentence& s, int i) {
  int p = PhraseHeadOf(s, i);
  if (!SetSlot(s, p, 7, zh::kHaka, i + 1)) return;
  Consume(s, {i + 1, i + 2});
  SetClassLetter(s, HeadOf(s, i), 'z');
  SetClassLetter(s, p, 'z');
}

// 19, 20: noun の方, verb 方 (the way of, the side of): the word carries it
bool IsHou(const JcSentence& s, int w) { return S(s, w, Sj<"方">()) || S(s, w, Sj<"ほう">()); }
bool NounNoHou(const JcSentence& s, int i) {
  return IsNominalPhrase(s, i) && AS(s, i + 1, Sj<"の">()) && IsHou(s, i + 2);
}
bool HasYori(const JcSentence& s) {
  for (int k = 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"より">())) return true;
  }
  return false;
}

// The quality said after ほうが at `hou` with no より to say than what, or 0.
int QualityOfTheSide(const JcSentence& s, int hou) {
  if (!AS(s, hou + 1, Sj<"が">()) || HasYori(s)) return 0;
  int q = HeadLeafOf(s, HeadPhraseOf(s, PhraseHeadOf(s, hou)));
  if (q <= hou + 1 || !(IsIAdjective(s, q) || IsNaAdjective(s, q)) || IsAdverb(s, q - 1)) return 0;
  return q;
}

// Nのほうが + a quality, with no より to say than what: the quality is "more so" (辛い料理のほうが
// 好きです: 我更喜欢辣的菜).
void SayMoreSo(JcSentence& s, int i) {
  if (int q = QualityOfTheSide(s, i + 2); q != 0) PrefixFirstTranslation(s, q, zh::kMoreSo);
}

// An act's ほうが + a quality weighs two ways of doing a thing: the quality is more so too (歩いた
// ほうが安い: 走路更便宜), and 早い or 遅い of a way is how quick it is, as of a vehicle (タクシーで
// 行ったほうが早い: 坐出租车去更快). ほうがいい is advice, said elsewhere (最好).
void SayActMoreSo(JcSentence& s, int i) {
  int q = QualityOfTheSide(s, i + 1);
  if (q == 0 || BaseFormIsOneOf(s, q, {&Sj<"いい">(), &Sj<"よい">(), &Sj<"良い">()})) return;
  if (BaseFormIsOneOf(s, q, {&Sj<"早い">(), &Sj<"遅い">()})) {
    BringTranslationForward(s, q, [](const TranslationEntry& e) { return Text(e.semantic).starts_with("146"); });
  }
  PrefixFirstTranslation(s, q, zh::kMoreSo);
}

void DropNounNoHou(JcSentence& s, int i) {
  SayMoreSo(s, i);
  Consume(s, {i + 1, i + 2});
  Neutralise(s, i);
}
// 近いほうのホテル, 安いほうのかばん: of two, the one that is so is 那 with the noun's measure word
// after the quality's 的 (离车站近的那家酒店, 便宜的那个包), not a side (方面).
bool TheOneThatIs(const JcSentence& s, int i) {
  return (IsIAdjective(s, i) || IsPlainVerbForm(s, i)) && IsHou(s, i + 1) && AS(s, i + 2, Sj<"の">()) &&
         Text(Word(s, i + 3).pos_group) == "6";
}
void SayTheOneThatIs(JcSentence& s, int i) {
  std::string_view measure = MeasureWordOf(s, i + 3);
  std::string text = measure.empty() ? std::string(zh::kThatOne) : WithMeasureWord(zh::kThatOne, measure);
  if (text.empty() || !SetMainText(s, i + 1, text)) return;
  SwitchOff(s, i + 2);
  Neutralise(s, i + 1);
}
bool VerbHou(const JcSentence& s, int i) { return IsPlainVerbForm(s, i) && IsHou(s, i + 1); }
void DropVerbHou(JcSentence& s, int i) {
  SayActMoreSo(s, i);
  SwitchOff(s, i + 1);
  Neutralise(s, i);
}

// 21, 22: たくさん, 何か as an adverbial (D2): text A of what they modify, the relation off
void Quantity(JcSentence& s, int i, std::string_view text, bool as_object = false) {
  int h = HeadOf(s, i);
  int f = HeadPhraseOf(s, h);
  if ((Text(Word(s, h).relation) != "D2" && !as_object) || !SetSideText(s, f, SideText::kA, text)) return;
  SwitchOff(s, i);
  SetRelationEnabled(s, f, h, 0);
}
bool Many(const JcSentence& s, int i) { return AS(s, i, Sj<"たくさん">()); }
// たくさん before a noun done with する whose Chinese is a verb and its object (買い物をする: 买/东西) is
// how much of the object: 很多 goes before it (买了很多东西, never 很多买了东西), when the object is a thing.
bool ManyOfTheObject(JcSentence& s, int i) {
  int h = HeadOf(s, i);
  int verb = HeadLeafOf(s, HeadPhraseOf(s, h));
  if (Text(Word(s, h).relation) != "D2" || !BaseFormIs(s, verb, Sj<"する">()) || !SurfaceIs(s, verb - 1, Sj<"を">())) {
    return false;
  }
  TranslationEntry* first = Node(s, verb - 2).translations;
  if (first == nullptr || Text(first->class_code) != "V1/N") return false;
  std::string text(Text(first->chinese));
  std::size_t slash = FindByteInText(text, '/');
  if (slash == std::string::npos) return false;
  // 散/步, 游/泳, 睡/觉, 洗/澡: the second half is no thing one does much of (散了很多步).
  std::string_view object = std::string_view(text).substr(slash + 1);
  for (std::string_view no_thing : {zh::kStepOfAWalk, zh::kStrokeOfASwim, zh::kSleepItself, zh::kBathItself}) {
    if (object == no_thing) return false;
  }
  text.insert(slash + 1, zh::kMany);
  SetText(first->chinese, text);
  SwitchOff(s, i);
  SetRelationEnabled(s, HeadPhraseOf(s, h), h, 0);
  return true;
}
void TranslateMany(JcSentence& s, int i) {
  if (!ManyOfTheObject(s, i)) Quantity(s, i, zh::kMany);
}
bool Something(const JcSentence& s, int i) {
  return (AS(s, i, Sj<"何">()) || AS(s, i, Sj<"なに">())) && AS(s, i + 1, Sj<"か">());
}
// 何か as what there is or what comes about (何かあったら, 何かございましたら) is a matter, not an
// amount: 有什么事, never 有什么或.
bool SomethingThere(const JcSentence& s, int i) {
  if (!Something(s, i)) return false;
  int verb = AS(s, i + 2, Sj<"が">()) ? i + 3 : i + 2;
  return BaseFormIsOneOf(s, verb, {&Sj<"ある">(), &Sj<"ござる">()});
}
void SaySomethingThere(JcSentence& s, int i) {
  if (SetMainText(s, i, zh::kSomethingThere)) SwitchOff(s, i + 1);
}
// A question mark or a final か after word w: the sentence asks.
bool AskedAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (SurfaceIs(s, k, Sj<"？">()) || (IsFinalParticle(s, k) && SurfaceIs(s, k, Sj<"か">()))) return true;
  }
  return false;
}

// 何か with no particle before a transitive verb is what is done, its を dropped in speech (何か
// 飲む？: 喝点什么？), as an adverbial it is said the same way after the verb. Asked, it is 点什么; told,
// proposed or wished, 点东西 (何か食べましょう: 吃点东西吧).
void TranslateSomething(JcSentence& s, int i) {
  int h = HeadOf(s, i);
  int verb = HeadLeafOf(s, HeadPhraseOf(s, h));
  bool bare_object = i + 2 == verb && IsTransitiveVerb(s, verb) && !IsParticle(s, i + 2);
  if (bare_object) SwitchOff(s, i + 1);
  Quantity(s, i, AskedAfter(s, i) ? zh::kSomething : zh::kSomeThings, bare_object);
}

// A question word before an indefinite か (誰か, どこか, いつか) that no verb of knowing or asking
// takes as its question (どこか分からない).
bool IndefiniteKa(const JcSentence& s, int i, std::initializer_list<const std::string*> words) {
  return IsActive(s, i) && BaseFormIsOneOf(s, i, words) && AS(s, i + 1, Sj<"か">()) &&
         EmbeddedQuestionVerb(s, i + 1) == 0;
}

// The verb is asked for: ください after it, or its て form closes the sentence (誰か来て).
bool IsAskedFor(const JcSentence& s, int verb) {
  for (int k = verb + 1; k <= s.last_word && k < kMaxNodes && !IsSymbolWord(s, k); ++k) {
    if (BaseFormIsOneOf(s, k, {&Sj<"くださる">(), &Sj<"下さる">()})) return true;
  }
  return IsVerbTeForm(s, verb) && NothingButEndingAfter(s, verb);
}

// 24: 誰か as the one who acts is 有人 (誰か来た: 有人来了, 誰かいますか: 有人在吗？, 誰か手伝って
// くれませんか: 有人能帮我吗？); asked for, someone is sent to come (请派人来) or found to act (请找人帮忙).
bool Someone(const JcSentence& s, int i) {
  return IndefiniteKa(s, i, {&Sj<"誰">(), &Sj<"だれ">(), &Sj<"どなた">()}) &&
         (!IsParticle(s, i + 2) || AS(s, i + 2, Sj<"が">()));
}
// The request's 请 goes before its verb, so asked for, the one sent or found is said with the verb.
void TranslateSomeone(JcSentence& s, int i) {
  int verb = HeadLeafOf(s, HeadPhraseOf(s, HeadOf(s, i)));
  if (verb > i && IsAskedFor(s, verb)) {
    bool comes = BaseFormIsOneOf(s, verb, {&Sj<"来る">(), &Sj<"くる">()});
    if (!PrefixFirstTranslation(s, verb, comes ? zh::kSendSomeone : zh::kFindSomeone)) return;
    SwitchOff(s, i);
  } else if (!SetMainText(s, i, zh::kSomeone)) {
    return;
  }
  SwitchOff(s, i + 1);
  if (AS(s, i + 2, Sj<"が">())) SwitchOff(s, i + 2);
}

// 25: どこか, somewhere, is 哪里 said as a place like any other (どこかで食べよう: 在哪里吃吧). The
// analyser may read its で as the copula's: before a verb it is still the place of the act.
bool Somewhere(const JcSentence& s, int i) { return IndefiniteKa(s, i, {&Sj<"どこ">()}); }
void TranslateSomewhere(JcSentence& s, int i) {
  SwitchOff(s, i + 1);
  bool copula_de = S(s, i + 2, Sj<"で">()) && BaseFormIs(s, i + 2, Sj<"だ">()) && IsVerbLike(s, i + 3);
  if (!copula_de) return;
  std::string said(zh::kLocationAt);
  said += FirstTranslation(s, i);
  if (SetMainText(s, i, said)) SwitchOff(s, i + 2);
}

// 26: いつか of a time to come is 总有一天 (いつか京都に行きたい: 总有一天想去京都).
bool Someday(const JcSentence& s, int i) {
  return IndefiniteKa(s, i, {&Sj<"いつ">()}) && !ClauseIsPast(s, i + 2);
}
void TranslateSomeday(JcSentence& s, int i) {
  if (SetMainText(s, i, zh::kSomeday)) SwitchOff(s, i + 1);
}

// 23: N は N at the end (仕事は仕事): "N是N"
bool Tautology(const JcSentence& s, int i) {
  return IsNounLike(s, i) && S(s, i + 1, Sj<"は">()) && IsNounLike(s, i + 2) &&
         (IsSymbolWord(s, i + 3) || i + 2 == s.last_word);
}
void TranslateTautology(JcSentence& s, int i) {
  if (Text(Word(s, i).base_form) == Text(Word(s, i + 2).base_form)) {
    SetSideText(s, HeadOf(s, i + 1), SideText::kA, zh::kCopula);
  }
}

// One of a series, said with 第 before its count: 三回目 第三次, 一つ目 第一个, 三番目 第三个 (番目 counts
// with 个); a day of a series is 天, never a date's 号 (二日目 第二天), a time 次 (二度目 第二次).
// A count of two said with 两 (二つ: 两个) numbers its place with 二 (二つ目の角: 第二个拐角).
void SayTheOrdinal(JcSentence& s, int i) {
  std::string text(zh::kOrdinal);
  std::string_view count = SaidChinese(s, i);
  if (count.starts_with(zh::kTwoOfMeasure)) {
    text += zh::kTwoCounted;
    count.remove_prefix(zh::kTwoOfMeasure.size());
  }
  text += count;
  if (!SetMainText(s, i, text)) return;
  int counter = i + 1;
  if (AS(s, counter, Sj<"番目">())) {
    SetMainText(s, counter, zh::kGeneralMeasure);
    return;
  }
  if (!IsCounterSuffix(s, counter)) {
    SwitchOff(s, counter);
    return;
  }
  if (AS(s, counter, Sj<"日">())) SetMainText(s, counter, zh::kDayOfASeries);
  if (AS(s, counter, Sj<"度">())) SetMainText(s, counter, zh::kTimeOfASeries);
  SwitchOff(s, counter + 1);
}

// 24: 前で, 前の
bool Mae(const JcSentence& s, int i) { return AS(s, i, Sj<"前">()) && IsNounWithoutText(s, i); }
// An action said by its noun (出勤, 食事) or a gathering (会議): 前 after it and の is a time.
bool IsActionOrGathering(const JcSentence& s, int w) {
  if (w < 1 || !IsActive(s, w)) return false;
  return (Text(Word(s, w).pos_group) == "6" && Text(Word(s, w).pos_subgroup) == "2") ||
         SemanticOf(s, w).starts_with("13050");
}
// 24b: an event の a count of time before or after it (出発の十分前, 到着の二時間後): Chinese says 前 or
// 后 right after the event and the count after that (出发前十分钟, 到达后两个小时), never 出发的十分钟前.
std::string_view BeforeOrAfter(const JcSentence& s, int counter) {
  std::string_view tail = LastCharacter(FirstTranslation(s, counter));
  return tail == zh::kBeforeAction || tail == zh::kAfterEvent ? tail : std::string_view();
}
bool CountFromAnEvent(const JcSentence& s, int i) {
  bool event = IsActionOrGathering(s, i) || (IsTimeNoun(s, i) && IsNounLike(s, i));
  return event && AS(s, i + 1, Sj<"の">()) && IsNumeral(s, i + 2) && IsCounterSuffix(s, i + 3) &&
         Text(Node(s, i + 3).main_text).empty() && !BeforeOrAfter(s, i + 3).empty();
}
void SayTheEventThenTheCount(JcSentence& s, int i) {
  std::string_view tail = BeforeOrAfter(s, i + 3);
  std::string_view counted = FirstTranslation(s, i + 3);
  if (!SetSideText(s, i, SideText::kA, tail)) return;
  if (!SetMainText(s, i + 3, counted.substr(0, counted.size() - tail.size()))) return;
  DropNoBeforeGroupC(s, i);
}

// 前は of a past clause (以前) is a word rule's and 前から before a predicate (一直) a set phrase's.
void TranslateMae(JcSentence& s, int i) {
  if (S(s, i - 1, Sj<"の">()) && IsActionOrGathering(s, i - 2)) {
    if (!SetMainText(s, i, zh::kBeforeAction)) return;
    SetClassLetter(s, HeadOf(s, i - 1), 'z');
    SwitchOff(s, i - 1);
  } else if (S(s, i + 1, Sj<"で">())) {
    SetMainText(s, i, zh::kFront);
  } else if (S(s, i + 1, Sj<"の">())) {
    // 駅の前の店: the front of a place (车站前面的店); 前の仕事 alone is the former one (以前的工作).
    SetMainText(s, i, S(s, i - 1, Sj<"の">()) ? zh::kFront : zh::kFormer);
  }
}

// 25: の年
bool ThatYear(const JcSentence& s, int i) {
  return AS(s, i, Sj<"年">()) && IsNounWithoutText(s, i) && S(s, i - 1, Sj<"の">());
}
void TranslateThatYear(JcSentence& s, int i) { SetMainText(s, i, zh::kThatYear); }

// 26: うちの (my / our): one's family (我的孩子), one's firm (我们公司), and what the household has or
// keeps, a pet, a car, a garden (我家的狗).
bool Uchi(const JcSentence& s, int i) { return AS(s, i, Sj<"うち">()) && S(s, i + 1, Sj<"の">()); }
void TranslateUchi(JcSentence& s, int i) {
  std::string_view codes = SemanticOf(s, i + 2);
  if (codes.starts_with("121")) {
    SetMainText(s, i, zh::kMy);
  } else if (codes.starts_with("12")) {
    SetMainText(s, i, zh::kOur);
  } else if (IsNounLike(s, i + 2) && !codes.empty()) {
    SetMainText(s, i, zh::kMyHome);
  }
}

// 27: place 弁
bool Dialect(const JcSentence& s, int i) { return AS(s, i, Sj<"弁">()) && IsClassGroupF(s, i - 1); }
void TranslateDialect(JcSentence& s, int i) { SetMainText(s, i, zh::kDialect); }

// 28: someone のおごり
bool Treat(const JcSentence& s, int i) {
  bool key = ActiveBaseFormIs(s, i, Sj<"おごり">()) || ActiveBaseFormIs(s, i, Sj<"奢り">());
  bool person = IsPersonOrOrganization(s, i - 2) || S(s, i - 2, Sj<"さん">()) || S(s, i - 2, Sj<"様">());
  return key && S(s, i - 1, Sj<"の">()) && person;
}
void TranslateTreat(JcSentence& s, int i) {
  if (!SetMainText(s, i, zh::kTreat)) return;
  SetClassLetter(s, HeadOf(s, i - 1), 'z');
  SwitchOff(s, i - 1);
}

// 思ったより, 思っていたほど: what one had thought is the standard a thing is measured against
// (思ったより安い: 比想象的便宜; 思ったほど難しくない: 没有想象的那么难), not a thought told as done.
bool ClosesWithStandard(const JcSentence& s, int i) {
  int phrase = PhraseHeadOf(s, i);
  for (int k = i + 1; k <= s.last_word && k < kMaxNodes && PhraseHeadOf(s, k) == phrase; ++k) {
    if (IsParticle(s, k)) return SurfaceIs(s, k, Sj<"より">()) || SurfaceIs(s, k, Sj<"ほど">());
  }
  return false;
}
bool ExpectedAsTheStandard(const JcSentence& s, int i) {
  return IsActive(s, i) && BaseFormIsOneOf(s, i, {&Sj<"思う">(), &Sj<"考える">()}) && ClosesWithStandard(s, i);
}
void SayWhatWasExpected(JcSentence& s, int i) {
  if (!SetMainText(s, i, zh::kWhatWasExpected)) return;
  for (int k = i + 1; k <= s.last_word && k < kMaxNodes && !IsParticle(s, k); ++k) SwitchOff(s, k);
  Neutralise(s, i);
}

// 29: 見た目は: how a thing looks, said as 看起来 before the quality (見た目は辛そう: 看起来很辣)
bool Looks(const JcSentence& s, int i) { return AS(s, i, Sj<"見た目">()) && AS(s, i + 1, Sj<"は">()); }
void TranslateLooks(JcSentence& s, int i) {
  if (SetMainText(s, i, zh::kSouAppearance)) SwitchOff(s, i + 1);
}

constexpr Case kCases[] = {
    {Within, TranslateWithin},
    {LateAtNight, TranslateLateAtNight},
    {EarlyInTheMorning, TranslateEarlyInTheMorning},
    {EdgeOfAPeriod, SayTheEdgeAfterThePeriod},
    {OClock, TranslateOClock},
    {Minutes, TranslateMinutes},
    {TimesCounted, SayTimesCounted},
    {HowMuchOfAQuality, SayHowMuchOfAQuality},
    {EarlyBeforeAVerb, TranslateEarly},
    {CountFromAnEvent, SayTheEventThenTheCount},
    {NumeralNo, TranslateNumeralNo},
    {Versus, TranslateVersus},
    {Fraction, TranslateFraction},
    {PersonCounter, TranslatePersonCounter},
    {OnePerson, TranslateOnePerson},
    {TwoPeople, TranslateTwoPeople},
    {BetsuNi, TranslateBetsuNi},
    {Douzo, TranslateDouzo},
    {AsItIs, SayAsItIs},
    {FollowsAlong, SayFollowing},
    {ShopFounding, SayShopFounding},
    {Sewa, TranslateSewa},
    {KiWoSuru, TranslateKiWoSuru},
    {NounNoHou, DropNounNoHou},
    {NoBeforeGroupC, DropNoBeforeGroupC},
    {NextOne, CountTheNextOne},
    {StationOfAVehicle, SayStationOfAVehicle},
    {KindBeforeNo, DropNoBeforeGroupC},
    {PlaceBeforeAQuality, DropNoBeforeGroupC},
    {DayOfANamedWeek, SayTheDayByItsNumber},
    {TimeNounNoTimeNoun, DropNoBeforeGroupC},
    {NodeReason, TranslateNodeReason},
    {OneHour, TranslateOneHour},
    {PerTime, TranslatePerTime},
    {HumbleFrame, DropHumbleFrame},
    {Haka, TranslateHaka},
    {TheOneThatIs, SayTheOneThatIs},
    {VerbHou, DropVerbHou},
    {Many, TranslateMany},
    {SomethingThere, SaySomethingThere},
    {Something, TranslateSomething},
    {Someone, TranslateSomeone},
    {Somewhere, TranslateSomewhere},
    {Someday, TranslateSomeday},
    {Tautology, TranslateTautology},
    {Mae, TranslateMae},
    {Ordinal, SayTheOrdinal},
    {ThatYear, TranslateThatYear},
    {Uchi, TranslateUchi},
    {Dialect, TranslateDialect},
    {Treat, TranslateTreat},
    {Looks, TranslateLooks},
    {ExpectedAsTheStandard, SayWhatWasExpected},
};

}  // namespace

void WordGroupPhrases(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    SpellHundredsAndThousands(s, i);
    CountRoughly(s, i);
    SayTheHurryHeldBack(s, i);
    TryOnceSaidByTheTry(s, i);
    CountTwoWithLiang(s, i);
    CountWithTheNounsMeasure(s, i);
    JoinAOneCharacterAdjective(s, i);
    JoinAWordOfKinds(s, i);
    for (const Case& c : kCases) {
      if (c.when(s, i)) {
        c.then(s, i);
        return;
      }
    }
  });
}

}  // namespace karavel::transfer

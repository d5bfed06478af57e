// Case senses. Each particle's uses are told apart in a fixed order, the narrowest first; the
// verb lists are the verb classes of the dictionary that take a case in that use.
#include "senses.h"

#include <initializer_list>
#include <string_view>

#include "words.h"

namespace karavel::morvandel {
namespace {

using Words = std::initializer_list<std::u16string_view>;

bool PredicateIn(const CaseScene& c, Words words) { return BaseIn(*c.predicate, words); }
bool NounIn(const CaseScene& c, Words words) { return BaseIn(*c.noun, words) || SurfaceIn(*c.noun, words); }
bool SemanticBegins(const Morpheme& m, std::string_view prefix) { return m.semantic.rfind(prefix, 0) == 0; }
// The first digit of the dictionary's sense of a following で (1 place, 2 means, 3 time or
// amount, 6 cause), 0 when it gives none: a line said as a verb (渋滞: 堵车) holds its aspects there.
char DictionaryDe(const Morpheme& m) {
  return m.code.empty() || m.class_code.starts_with('V') ? '\0' : m.code[0];
}

// Verbs a person receives something from, or learns or hears it from.
constexpr Words kReceiving = {u"もらう", u"貰う", u"いただく", u"頂く", u"借りる", u"受け取る", u"習う", u"教わる",
                              u"聞く", u"預かる", u"買う"};
// Verbs (and サ変 nouns) of telling, contacting and explaining: done by a から person.
constexpr Words kTelling = {u"連絡", u"説明", u"話す", u"言う", u"伝える", u"電話", u"知らせる", u"案内", u"挨拶",
                            u"報告", u"送る", u"お知らせ"};
// Verbs of going and coming that a purpose with に comes before (買い物に行く).
constexpr Words kGoing = {u"行く", u"いく", u"来る", u"くる", u"出かける", u"出掛ける", u"帰る", u"戻る", u"出る"};
// Nouns of an outing made from a verb (遊び, 釣り) that one goes or comes to do, as a サ変 noun's
// activity is (遊びに来る: 来玩).
constexpr Words kOutings = {u"遊び", u"釣り", u"花見", u"お花見", u"見物", u"見舞い", u"お見舞い"};
// Verbs of being moved or carried to a place, which Chinese says with 到 after the verb (寄到).
constexpr Words kCarrying = {u"送る", u"運ぶ", u"届ける", u"移す", u"移る", u"引っ越す", u"持っていく", u"届く"};
// Verbs of feeling that a cause with に comes before (疲れる, 驚く).
constexpr Words kFeeling = {u"疲れる", u"驚く", u"困る", u"悩む", u"苦しむ", u"飽きる", u"感動", u"喜ぶ", u"満足",
                            u"失望", u"びっくり"};
// Verbs whose に phrase is a partner of a mutual action (会う, 似る).
constexpr Words kMeeting = {u"会う", u"あう", u"似る", u"勝つ", u"負ける", u"結婚", u"出会う"};
// Verbs whose に phrase is a role or the result of a change (AをBに選ぶ, 十人に増える).
constexpr Words kBecoming = {u"選ぶ", u"任命", u"増える", u"減る", u"変わる", u"変える", u"替える", u"換える",
                             u"変更", u"延長", u"増やす", u"減らす"};
// Verbs and adjectives of an attitude toward a person (先生に謝る: 向老师道歉).
constexpr Words kTowards = {u"謝る", u"挨拶", u"感謝", u"お礼", u"親切だ", u"優しい", u"失礼だ", u"礼儀正しい"};
// Verbs of taking a thing or a skill from a person, whose に phrase is that person.
constexpr Words kBorrowing = {u"借りる", u"かりる", u"習う", u"ならう", u"教わる", u"おそわる"};
// Undertakings that are the reason for an action (仕事で遅れる).
constexpr Words kReasons = {u"仕事", u"用事", u"出張", u"都合"};
// Verbs whose に phrase is what they enter, join, board, answer or get used to.
constexpr Words kEntering = {u"乗る", u"入る", u"参加", u"出席", u"答える", u"慣れる", u"合格", u"入学"};
// Verbs of passing along or across a place marked with を (橋を渡る).
constexpr Words kPassing = {u"渡る", u"通る", u"歩く", u"散歩", u"曲がる", u"走る", u"過ぎる", u"通過", u"横断"};
// Verbs of moving by oneself toward a place marked with へ (走向车站).
constexpr Words kHeading = {u"歩く", u"走る", u"飛ぶ", u"進む", u"泳ぐ", u"逃げる"};
// Verbs and サ変 nouns of starting.
constexpr Words kStarting = {u"開始", u"始まる", u"始める", u"出発", u"開く", u"開演", u"開店", u"営業", u"受付"};
// Verbs of making something out of a material, choosing from a set, or learning or knowing from
// a source: what they take with から is a thing, not a place.
constexpr Words kMaking = {u"作る", u"造る", u"できる", u"出来る", u"建てる", u"編む", u"選ぶ", u"学ぶ", u"分かる",
                           u"わかる", u"判断", u"取る", u"探す"};
// Verbs and adjectives that say how alike or unlike two things are.
constexpr Words kLikeness = {u"同じだ", u"違う", u"ちがう", u"似る", u"比べる", u"異なる", u"等しい", u"別だ"};
// Adjectives of liking and skill whose subject is a person (私の好きな料理).
constexpr Words kLiking = {u"好きだ", u"すきだ", u"嫌いだ", u"きらいだ", u"大好きだ", u"大嫌いだ", u"欲しい",
                           u"ほしい", u"得意だ", u"苦手だ", u"上手だ", u"下手だ"};
// Things shown or read on a surface (在电视上).
constexpr Words kSurfaces = {u"テレビ", u"新聞", u"雑誌", u"地図", u"画面", u"ネット", u"ホームページ", u"ベッド",
                             u"黒板", u"世界", u"舞台"};
// Means of sending a message (通过电话).
constexpr Words kMessages = {u"電話", u"メール", u"インターネット", u"ファックス", u"郵便", u"無線"};
// Ways up and down a building, and the verbs of going by them (階段で避難する: 走楼梯避难).
constexpr Words kWaysUpAndDown = {u"階段", u"非常階段", u"エレベーター", u"エスカレーター"};
constexpr Words kGoingUpOrDown = {u"上がる", u"上る", u"登る", u"降りる", u"下りる", u"避難", u"移動", u"逃げる",
                                  u"向かう"};
// Events within which something happens (在比赛中).
constexpr Words kEvents = {u"試合", u"会議", u"旅行", u"パーティー", u"大会", u"競技", u"授業"};
// Things that hold up or stop what a verb reports: a cause with で (渋滞で遅れる).
constexpr Words kHindered = {u"遅れる", u"遅刻", u"止まる", u"休む", u"中止", u"欠航", u"延期", u"遅延", u"混む",
                             u"困る", u"運休"};

bool IsTimeSemantic(const Morpheme& m) { return SemanticBegins(m, "116") || IsTimeNoun(m); }

}  // namespace

bool IsPersonWord(const Morpheme& m) {
  if (m.group == kNoun && (m.position == 5 || m.position == 6)) return true;
  // Semantic classes 120-124: people, relatives, callings (not 125 and up: countries, places).
  return m.semantic.size() >= 3 && m.semantic[0] == '1' && m.semantic[1] == '2' && m.semantic[2] >= '0' &&
         m.semantic[2] <= '4';
}

bool IsPlaceWord(const Morpheme& m) {
  if (m.group == kNoun && m.position == 4) return true;
  if (m.group == kDemonstrative && SurfaceIn(m, {u"ここ", u"そこ", u"あそこ", u"どこ"})) return true;
  // A place one is on (道, 階段: 在路上) or in (海: 在海里) is a place as much as one of code 1.
  char own = DictionaryDe(m);
  if (own == '1' || own == 'A' || own == 'B') return true;
  for (std::string_view p : {"117", "1251", "1252", "1253", "1259", "1260", "1261", "1262", "1263", "144", "147"}) {
    if (SemanticBegins(m, p)) return true;
  }
  return false;
}

bool IsGoingVerb(const Morpheme& m) { return BaseIn(m, kGoing); }

bool EntersItsNiPlace(const Morpheme& m) { return BaseIn(m, kEntering) || BaseIn(m, {u"登る", u"上る", u"のぼる"}); }

std::string NiSense(const CaseScene& c) {
  // 月 and 年 before a count are a month and a year, whatever sense the word took (月に一回).
  bool span = c.time || NounIn(c, {u"月", u"年"});
  // A person before a count of things is each one given it (一人に二枚: 每人两张); before a count of
  // times, the one met or called (先生に二回会った: 见过老师两次).
  bool each_person = IsPersonWord(*c.noun) && !c.next_counts_times;
  if (c.next_is_quantity && (span || c.quantity || each_person)) return "NI6";  // 一日に三回
  // A time, a train or a meeting one is in time for is what one catches (赶上末班车, 赶不上约定的时间).
  if (PredicateIn(c, {u"間に合う", u"まにあう"}) && !c.object) return "NI15";
  // たびに and 度に say when: every time (会うたびに, 出張の度に).
  if (c.time || NounIn(c, {u"たび", u"度"})) return "NI1";
  // 一緒に, 先に, 最後に: the noun and に make an adverb.
  if (c.together || NounIn(c, {u"先", u"最後", u"最初", u"逆"})) return "NI16";
  const Morpheme& noun = *c.noun;
  bool person = IsPersonWord(noun);
  if ((c.causative || c.passive) && person) return "NI11";  // the agent: 泥棒に盗まれた
  if (PredicateIn(c, {u"住む", u"泊まる", u"とまる", u"座る", u"すわる", u"待つ", u"まつ", u"置く", u"止める", u"停める",
                      u"止まる", u"停まる", u"残る", u"働く", u"捨てる", u"すてる"})) {
    return "NI2";
  }
  // Stood, gathered or queued at a place (入口に立つ: 站在入口); 役に立つ is of use, no place.
  if (PredicateIn(c, {u"立つ", u"たつ", u"集まる", u"あつまる", u"並ぶ", u"ならぶ"}) && !NounIn(c, {u"役"})) return "NI2";
  // Written at a place (ここに書く: 在这里写); written to a person or on a thing stays as it was.
  if (PredicateIn(c, {u"書く", u"かく"}) && IsPlaceWord(noun)) return "NI2";
  if (PredicateIn(c, kFeeling) && !person) return "NI8";
  if (PredicateIn(c, kMeeting) && person) return "NI10";
  if (PredicateIn(c, kTowards) && person) return "NI4";
  // 友達に傘を借りる, 先生に習う: the one a thing is borrowed or learnt from (向朋友借伞, 跟老师学).
  if (PredicateIn(c, kBorrowing) && person) return "NI4";
  // 日本に送る: 寄到日本. With an object as well the に phrase keeps its older reading: Chinese
  // would need 把 for the object, which nothing writes.
  if (PredicateIn(c, kCarrying) && IsPlaceWord(noun) && !person && !c.object) return "NI3";
  if (PredicateIn(c, {u"あげる", u"くれる", u"見せる", u"みせる", u"教える", u"おしえる", u"言う", u"いう", u"送る",
                      u"渡す", u"わたす", u"電話", u"連絡", u"伝える", u"返す", u"貸す", u"聞く", u"きく", u"話す"})) {
    return "NI5";
  }
  // A person asked to act as a role (彼を通訳に頼む) against the one a thing is asked of
  // (フロントにタオルを頼む: 向前台要毛巾).
  if (PredicateIn(c, {u"頼む", u"たのむ"})) return !c.object ? "NI5" : c.person_object ? "NI7" : "NI4";
  if (PredicateIn(c, kBecoming)) return "NI7";
  // 買い物に行く, 遊びに来る: an activity gone or come to do.
  if (PredicateIn(c, kGoing) && (IsSahenNoun(noun) || NounIn(c, kOutings)) && !IsPlaceWord(noun)) return "NI98";
  if (PredicateIn(c, kEntering) && !c.object) return "NI15";
  return "NI99";
}

static std::string DeSenseOfTheNoun(const CaseScene& c) {
  const Morpheme& n = *c.noun;
  // Who does it (自分で: 自己, みんなで: 大家, 家族で: 跟家人), a counted number of people among them:
  // before the counter's own sense of an amount (三人で: 三个人, not 用三个人).
  if (NounIn(c, {u"自分", u"みんな", u"皆", u"全員", u"各自", u"家族", u"何人"})) return "DE4";
  if (c.quantity && (IsPersonWord(n) || NounIn(c, {u"人", u"名"}))) return "DE4";
  char own = DictionaryDe(n);
  if (own == '1' || own == '2' || own == '3' || own == '6') return std::string("DE") + own;
  if (own == 'A' || own == 'B') return std::string("DE") + own;
  if (NounIn(c, kMessages)) return "DE8";
  if (NounIn(c, kSurfaces)) return "DEA";
  if (NounIn(c, kEvents)) return "DE9";
  if (NounIn(c, kReasons)) return "DE7";
  if (PredicateIn(c, kHindered) && !IsPlaceWord(n) && !IsTimeSemantic(n)) return "DE5";
  if (SemanticBegins(n, "144") && !c.quantity) return "DEB";  // a room or a fitting: 在浴室里
  // What is paid in, or spoken in, is said as the verb's object: 付日元, 说日语.
  if (SemanticBegins(n, "137") && PredicateIn(c, {u"払う", u"支払う", u"払える", u"支払える"})) return "DEC";
  if (SemanticBegins(n, "1310") && PredicateIn(c, {u"話す", u"言う", u"しゃべる"})) return "DEC";
  if (SemanticBegins(n, "146")) return "DE2";
  if (IsTimeSemantic(n) || SemanticBegins(n, "119")) return "DE3";
  return "DE1";
}

// The way taken, decided by the verb before the noun's own sense: 階段で避難する, but 階段で転ぶ
// stays a place.
std::string DeSense(const CaseScene& c) {
  if (NounIn(c, kWaysUpAndDown) && (PredicateIn(c, kGoing) || PredicateIn(c, kGoingUpOrDown))) return "DED";
  return DeSenseOfTheNoun(c);
}

std::string WoSense(const CaseScene& c) {
  if (PredicateIn(c, kPassing) && IsPlaceWord(*c.noun)) return "WO2";  // 橋を渡る
  if (c.time && PredicateIn(c, {u"過ごす", u"すごす"})) return "WO3";  // 週末を過ごす
  return "WO1";
}

std::string HeSense(const CaseScene& c) {
  if (PredicateIn(c, kHeading) && !c.time) return "HE2";
  return "HE1";
}

std::string KaraSense(const CaseScene& c) {
  const Morpheme& n = *c.noun;
  bool person = IsPersonWord(n);
  if (c.time) return "KR6";  // 十時から始まる
  if (person && PredicateIn(c, kReceiving)) return "KR2";
  if (person && PredicateIn(c, kTelling)) return "KR3";  // 私から連絡します: 由我联系
  if (!person && !IsPlaceWord(n) && (PredicateIn(c, kMaking) || c.passive)) return "KR5";  // メニューから選ぶ
  return "KR1";
}

std::string YoriSense(const CaseScene& c) {
  if (c.after_ni) return "YR3";  // 事故により
  if ((c.time || IsPlaceWord(*c.noun)) && PredicateIn(c, kStarting)) return "YR1";
  return "YR2";
}

std::string ToPartnerSense(const CaseScene& c) { return PredicateIn(c, kLikeness) ? "TO4" : ""; }

bool IsFeltByAPerson(const Morpheme& quality) {
  return BaseIn(quality, kLiking) || BaseIn(quality, {u"必要だ", u"怖い", u"こわい", u"大切だ", u"大事だ", u"詳しい"});
}

// A quality with の before it that has its own subject, not the described noun's owner: what there is
// none, much or little of (事故のない町, 友達の多い人), what is good (眺めのいい部屋), and a quality of
// the body, weather, scenery, taste or price (背の高い人: 个子高的人, 値段の安い店: 价格便宜的店); never
// the owner of the noun (私の新しい靴: 我的新鞋, 私のいい友達).
constexpr Words kHowMuchThereIs = {u"ない", u"無い", u"多い", u"少ない"};
constexpr Words kGood = {u"いい", u"よい", u"良い"};

bool IsAttributeNoun(const Morpheme& noun) {
  for (std::string_view p : {"157", "152", "130", "137"}) {
    if (SemanticBegins(noun, p)) return true;
  }
  return false;
}

bool IsSubjectOfAQuality(const Morpheme& noun, const Morpheme& quality) {
  if (quality.group != kAdjective || noun.group != kNoun || IsTimeSemantic(noun) || IsPlaceWord(noun)) return false;
  if (BaseIn(quality, kHowMuchThereIs)) return true;
  return !IsPersonWord(noun) && (BaseIn(quality, kGood) || IsAttributeNoun(noun));
}

bool IsClauseSubject(const Morpheme& noun, const Morpheme& predicate) {
  if (IsTimeSemantic(noun) || IsPlaceWord(noun)) return false;
  if (predicate.group == kVerb || IsSahenNoun(predicate)) return true;  // 友達の作った料理
  return BaseIn(predicate, kLiking) && (IsPersonWord(noun) || noun.group == kDemonstrative);
}

}  // namespace karavel::morvandel

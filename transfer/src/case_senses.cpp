// The case-particle sense rules: the case-role scan hands every case-marked relation to the rule
// of its particle, which reads the sense the parser gave the case, puts the Chinese relation on
// the agenda and writes the Chinese preposition or marker that renders the particle in that sense.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "karavel/transfer/generation.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {
namespace {

// What every rule starts from: the particle word P (backwards from the dependent's last word),
// the word N before it, and the sense code.
struct CaseContext {
  int head = 0;
  int dependent = 0;
  int p = 0;
  int n = 0;
  std::string sense;
};

bool FindCaseContext(const JcSentence& s, int head, int dependent, std::string_view particle, CaseContext& c) {
  c.head = head;
  c.dependent = dependent;
  c.p = FindSurfaceInChain(s, dependent, particle);
  if (c.p <= 1) return false;
  c.n = c.p - 1;
  char name[sizeof(WordRecord::case_value)] = {};
  CopyCaseName(s, dependent, name, sizeof name);
  c.sense = Text(name);
  return true;
}

bool IsVerbHead(const JcSentence& s, int head) { return HasVerbTranslation(s, ChineseHeadLeafOf(s, head)); }

bool IsObjectTaken(const JcSentence& s, int head) {
  return AgendaDependentByLabel(s, head, "OBJ1") != 0 || RelationDependentByLabel(s, head, "D11") != 0;
}

bool SurfaceIsOneOf(const JcSentence& s, int w, std::initializer_list<const std::string*> texts) {
  for (const std::string* t : texts) {
    if (SurfaceIs(s, w, *t)) return true;
  }
  return false;
}

// The first three characters of two words' semantic codes agree (words without codes never do).
bool SameSemanticClass(const JcSentence& s, int a, int b) {
  std::string_view x = Text(Word(s, a).semantic);
  std::string_view y = Text(Word(s, b).semantic);
  return x.size() >= 3 && y.size() >= 3 && x.substr(0, 3) == y.substr(0, 3);
}

bool IsCounter(const JcSentence& s, int w) {
  return Text(Word(s, w).pos_group) == "14" && Text(Word(s, w).pos_subgroup) == "3";
}

int LastContentWord(const JcSentence& s, int node) {
  int w = ChainEnd(s, node);
  for (int steps = 0; w > 1 && IsSymbolWord(s, w) && steps < kWalkLimit; ++steps) --w;
  return w;
}

// The particle's Chinese when the particle itself has one other than "&".
bool ParticleHasChinese(const JcSentence& s, int p) {
  const TranslationEntry* t = Node(s, p).translations;
  return t != nullptr && !Text(t->chinese).empty() && Text(t->chinese) != "&";
}

// The agenda item; for から, が, と and の also the dependent's relation label.
void Label(JcSentence& s, const CaseContext& c, std::string_view label, bool copy = false) {
  AddAgenda(s, c.head, c.dependent, label);
  if (copy) SetText(EditNode(s, c.dependent).relation_label, label);
}

// A marker in slot 6 of the dependent, linked to the particle, written while the particle is active.
void WriteMarker(JcSentence& s, const CaseContext& c, std::string_view text, int slot = 6) {
  if (IsActive(s, c.p)) SetSlot(s, c.dependent, slot, text, c.p);
}
void WriteSide(JcSentence& s, const CaseContext& c, SideText which, std::string_view text) {
  if (IsActive(s, c.p)) SetSideText(s, c.dependent, which, text);
}

// A body of water one goes or walks to is its shore (海へ行く: 去海边, 海まで散歩する: 散步到海边); one is
// in it only to swim or fish there (海で泳ぐ: 在海里游泳). Its dictionary code says so ("B").
void GoToTheShore(JcSentence& s, const CaseContext& c) {
  const TranslationEntry* t = Node(s, c.n).translations;
  if (t != nullptr && t->code[0] == 'B' && Text(Node(s, c.dependent).text_a).empty()) {
    WriteSide(s, c, SideText::kA, zh::kShore);
  }
}

// What one goes to do (迎えに, 買いに), the going's first object: 0 when the going has none.
int PurposeOfGoing(const JcSentence& s, int head) {
  int purpose = AgendaDependentByLabel(s, head, "OBJ1");
  int verb = purpose != 0 ? ChainStart(s, purpose) : 0;
  return verb > 0 && IsVerbRenyou(s, verb) && SurfaceIs(s, verb + 1, Sj<"に">()) ? purpose : 0;
}

// The place gone to stands right after 去 and before what one goes there to do, whichever the
// Japanese names first (友達を迎えに空港へ行く: 去机场接朋友, never 去接朋友机场).
void GoToThePlaceFirst(JcSentence& s, const CaseContext& c) {
  GoToTheShore(s, c);
  int purpose = PurposeOfGoing(s, c.head);
  if (purpose != 0 && purpose != c.dependent) MoveAgendaItemAfter(s, c.head, purpose, c.dependent);
}

bool IsReferencedWithoutTemplate(const JcSentence& s, int dependent) {
  return Node(s, dependent).mark[0] == 'K' && Node(s, dependent).template_text[0] == '\0';
}

// ---- に ----

bool TakesNoTimeMarker(const JcSentence& s, int n) {
  return SurfaceIsOneOf(s, n, {&Sj<"時">(), &Sj<"とき">(), &Sj<"以後">(), &Sj<"後">(), &Sj<"ご">(), &Sj<"前">(),
                               &Sj<"まえ">(), &Sj<"以前">(), &Sj<"いぜん">(), &Sj<"時刻">(), &Sj<"間">(),
                               &Sj<"時間">(), &Sj<"くらい">(), &Sj<"ぐらい">(), &Sj<"前後">(), &Sj<"ぜんご">(),
                               &Sj<"以内">(), &Sj<"中">()});
}

// 前 or 後 right after a time noun (昼前に, 三時前に): a time itself, said before the verb as
// one is (中午前就饿了), without the 在 of an action's time (在吃饭前).
bool IsBeforeOrAfterATime(const JcSentence& s, int n) {
  return n > 1 && SurfaceIsOneOf(s, n, {&Sj<"前">(), &Sj<"後">(), &Sj<"過ぎ">()}) && IsTimeNoun(s, n - 1);
}

// A clause describes the noun right after it (座った人); one closed by a particle or a mark
// (忘れたので、連絡…) does not, whatever word follows.
bool DescribesTheNounAfter(const JcSentence& s, int last) {
  return IsNounLike(s, last + 1) && !IsParticle(s, last) && !IsSymbolWord(s, last);
}

// A predicate that tells of the past (泊まりました), not one that describes a noun (座った人).
bool TellsOfThePast(const JcSentence& s, int head) {
  int last = std::min(HeadWordOf(s, head), kMaxNodes - 2);
  for (int w = FirstWordOf(s, head); w > 0 && w <= last; ++w) {
    if (IsPastForm(s, w)) return !DescribesTheNounAfter(s, last);
  }
  return false;
}

// A past form in a clause that describes the noun after it (忘れた傘: the umbrella left).
bool DescribesInThePast(const JcSentence& s, int head) {
  int last = std::min(HeadWordOf(s, head), kMaxNodes - 2);
  for (int w = FirstWordOf(s, head); w > 0 && w <= last; ++w) {
    if (IsPastForm(s, w)) return DescribesTheNounAfter(s, last);
  }
  return false;
}

// Where one lives, stays, sits or stands follows the verb in Chinese (住在东京, 坐在窗边, 站在门口): 在
// and the place are its complement. A past keeps the place before the verb, which carries the 了 (在这家
// 酒店住了), and so does an experience with its 过 (在国外住过).
// 住んだことがある: what one has done once, said with 过.
bool TellsAnExperience(const JcSentence& s, int verb) {
  return IsVerbTaForm(s, verb) && SurfaceIsOneOf(s, verb + 1, {&Sj<"こと">(), &Sj<"事">()}) &&
         BaseFormIs(s, verb + 3, Sj<"ある">());
}

bool SaysWhereOneStays(const JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  if (TellsOfThePast(s, head) || TellsAnExperience(s, verb)) return false;
  // Lived in for a span up to now, the place comes first (三年東京に住んでいる: 在东京住了三年了).
  if (Text(Node(s, verb).text_a) == zh::kAspectFirst) return false;
  return BaseFormIsOneOf(s, verb, {&Sj<"住む">(), &Sj<"すむ">(), &Sj<"泊まる">(), &Sj<"とまる">(), &Sj<"座る">(),
                                   &Sj<"すわる">(), &Sj<"暮らす">(), &Sj<"くらす">(), &Sj<"立つ">(), &Sj<"たつ">()});
}

// A thing one left, put or dropped somewhere, told in the past (電車に傘を忘れた, 部屋に財布を置いてきた,
// タクシーに携帯を落とした), is what Chinese speaks of first, and the place follows the verb: 伞忘在电车上了,
// 钱包放在房间里了, 手机丢在出租车上了.
// So is the thing a clause of leaving describes, with no 了 (バスに忘れた傘: 忘在公共汽车上的伞).
bool LeftAThingAtAPlace(const JcSentence& s, int head) {
  return (TellsOfThePast(s, head) || DescribesInThePast(s, head)) &&
         BaseFormIsOneOf(s, ChineseHeadLeafOf(s, head), {&Sj<"忘れる">(), &Sj<"置く">(), &Sj<"置き忘れる">(), &Sj<"落とす">()});
}

// Put into a thing (金庫に入れる): it lies inside it once left so (放在保险箱里).
bool PutsInside(const JcSentence& s, int verb) { return BaseFormIsOneOf(s, verb, {&Sj<"入れる">(), &Sj<"いれる">()}); }

// A thing written, stuck, set out, hung or put somewhere and left so (袋に書いてある, 壁に貼ってある, 机に
// 並べてある, 金庫に入れてある), or handed over to be kept (フロントに預ける), is told the same way in any
// tense: 写在袋子上, 摆在桌子上, 放在保险箱里, 请寄存在前台.
bool ShownAtItsPlace(const JcSentence& s, int verb) {
  bool puts = BaseFormIsOneOf(s, verb, {&Sj<"書く">(), &Sj<"かく">(), &Sj<"貼る">(), &Sj<"はる">(), &Sj<"置く">(),
                                        &Sj<"おく">(), &Sj<"並べる">(), &Sj<"ならべる">(), &Sj<"飾る">(),
                                        &Sj<"かざる">(), &Sj<"掛ける">()}) ||
              PutsInside(s, verb);
  // A thing dropped and lying there (道に財布が落ちている) is told the same way: 掉在路上.
  bool lies = BaseFormIsOneOf(s, verb, {&Sj<"落ちる">(), &Sj<"おちる">()}) && BaseFormIs(s, verb + 1, Sj<"いる">());
  return IsVerbTeForm(s, verb) && ((puts && BaseFormIs(s, verb + 1, Sj<"ある">())) || lies);
}

bool HandedOverToKeep(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"預ける">(), &Sj<"あずける">()});
}

// A thing thrown away or dropped off somewhere (ここにごみを捨てる, ゴミ箱に捨てた) lands at its place in
// any tense: 扔在这里, 扔在垃圾桶里; 在这里扔 with the thing after the verb would read as a list.
bool ThrownAtAPlace(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"捨てる">(), &Sj<"すてる">()});
}

bool PutAThingAtAPlace(const JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  return LeftAThingAtAPlace(s, head) ||
         (verb > 0 && (ShownAtItsPlace(s, verb) || HandedOverToKeep(s, verb) || ThrownAtAPlace(s, verb)));
}

// The に phrase of such a verb names where, whichever case the parse gave it, unless it is someone.
bool IsPlaceOfLeaving(const JcSentence& s, std::string_view sense, int noun) {
  return (sense == "NI2" || sense == "NI99") && !IsAgentClass(s, noun);
}

// The noun of a に phrase the parse hung from the head, whichever case it gave it, that passes the
// test with that case's name; 0 when there is none.
using NiTest = bool (*)(const JcSentence&, std::string_view, int);
int NiNounThat(const JcSentence& s, int head, NiTest test) {
  for (std::string_view label : {"D12", "D13"}) {
    int d = RelationDependentByLabel(s, head, label);
    char name[sizeof(WordRecord::case_value)] = {};
    CopyCaseName(s, d, name, sizeof name);
    int p = d > 0 ? FindSurfaceInChain(s, d, Sj<"に">()) : 0;
    if (p > 1 && test(s, Text(name), p - 1)) return p - 1;
  }
  return 0;
}

bool HasPlaceOfLeaving(const JcSentence& s, int head) { return NiNounThat(s, head, IsPlaceOfLeaving) != 0; }

bool IsDoneAsAFavour(const JcSentence& s, int v);
bool TakesItsReceiverItself(const JcSentence& s, int verb);

// A thing carried, delivered, sent, handed over, given back, lent or put out (運ぶ, 届ける, 送る, 渡す,
// 返す, 貸す, 出す) goes to someone or somewhere.
bool MovesAThingToAGoal(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"運ぶ">(), &Sj<"はこぶ">(), &Sj<"届ける">(), &Sj<"とどける">(), &Sj<"送る">(),
                                   &Sj<"おくる">(), &Sj<"渡す">(), &Sj<"わたす">(), &Sj<"返す">(), &Sj<"かえす">(),
                                   &Sj<"貸す">(), &Sj<"かす">(), &Sj<"出す">(), &Sj<"だす">()});
}

// The に phrase of such a verb is where the thing goes, unless it tells when (三時に届ける) or how often.
bool IsGoalOfMoving(const JcSentence& s, std::string_view sense, int noun) {
  return sense != "NI1" && sense != "NI6" && sense != "NI16" && !IsTimeNoun(s, noun) && !IsTimeClass(s, noun);
}

// A place named with へ or まで is where the thing goes too (学校へ送る, 部屋まで運ぶ); 0 when there is none.
int PlaceMovedTo(const JcSentence& s, int head) {
  for (auto [label, particle] : {std::pair{"D15", Sj<"へ">()}, std::pair{"D16", Sj<"まで">()}}) {
    int d = RelationDependentByLabel(s, head, label);
    int p = d > 0 ? FindSurfaceInChain(s, d, particle) : 0;
    if (p > 1 && !IsTimeNoun(s, p - 1) && !IsTimeClass(s, p - 1)) return p - 1;
  }
  return 0;
}

// Denied outright (返さなかった), not asked not to (返さないで): the 没 would have to stand before 把.
bool DeniedOutright(const JcSentence& s, int head) {
  return IsNegatedPhrase(s, head) && !SurfaceIs(s, ChineseHeadLeafOf(s, head) + 1, Sj<"ないで">());
}

// A thing changed into another (円を元に替える, 日本語を中国語に訳す, 部屋を禁煙室に変える, 円をドルに
// 両替する) goes to what it becomes.
bool ChangesAThingInto(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"替える">(), &Sj<"換える">(), &Sj<"変える">(), &Sj<"かえる">(), &Sj<"訳す">(),
                                   &Sj<"やくす">(), &Sj<"両替">()});
}

// With the thing named as well (荷物を二階に運ぶ, 本を友達に返す), Chinese takes it before the verb with 把
// and says the goal after the verb (把行李搬到二楼, 把书还给朋友); both before the verb read as a list
// (搬行李二楼) or make the goal the doer (朋友还了书). A person the act is done for as a favour keeps
// the 给 before the verb (给朋友寄了礼物).
bool MovesItsObjectToAGoal(const JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  int goal = NiNounThat(s, head, IsGoalOfMoving);
  if (goal == 0) goal = PlaceMovedTo(s, head);
  bool favour = IsDoneAsAFavour(s, ChainStart(s, head)) && !TakesItsReceiverItself(s, ChainStart(s, head)) &&
                IsPersonOrOrganization(s, goal);
  return IsVerbHead(s, head) && (MovesAThingToAGoal(s, verb) || ChangesAThingInto(s, verb)) &&
         RelationDependentByLabel(s, head, "D11") != 0 &&
         goal != 0 && !favour && !DeniedOutright(s, head);
}

// The goal follows the verb: a person after 给 (交给他, 寄给妈妈), a place after 到 (搬到二楼, 寄到日本),
// what a thing becomes after 成 (换成人民币, 翻译成汉语); a verb whose Chinese ends in its own 给 or 到
// (借给, 送到) takes none.
void GoalMovedTo(JcSentence& s, const CaseContext& c) {
  Label(s, c, "COMP");
  int verb = ChineseHeadLeafOf(s, c.head);
  if (ChangesAThingInto(s, verb)) return WriteMarker(s, c, zh::kChangedInto);
  std::string_view own = LastCharacter(FirstTranslation(s, verb));
  if (own == zh::kHandedTo || own == zh::kMadeTime) return;
  WriteMarker(s, c, IsAgentClass(s, c.n) ? zh::kHandedTo : zh::kMadeTime);
}

// On a car or a train (电车上), in a room, a shop or a bag (房间里, 包里), on anything else (桌子上).
// What is written or stuck is on its place (写在墙上); what is handed over is kept at the place, with no
// side word (寄存在前台, 寄存在储物柜); a place that is itself a side (机の上, 駅の前) or a pronoun
// (ここ: 放在这里) takes none.
std::string SideWhereLeft(const JcSentence& s, const CaseContext& c, int verb) {
  std::string_view code = Text(Word(s, c.n).semantic);
  bool pronoun = Text(Word(s, c.n).pos_group) == "7";
  // どこかに: somewhere (丢在哪里了) is a place itself too.
  bool somewhere = SurfaceIs(s, c.n, Sj<"か">());
  if (HandedOverToKeep(s, verb) || code.starts_with("1174") || pronoun || somewhere) return {};
  bool on_it = ShownAtItsPlace(s, verb) && !BaseFormIsOneOf(s, verb, {&Sj<"置く">(), &Sj<"おく">()}) && !PutsInside(s, verb);
  bool inside = PutsInside(s, verb) || (!on_it && !IsClassGroupE(s, c.n) &&
                                        (code.starts_with("126") || code.starts_with("144") || code.starts_with("145")));
  return std::string(inside ? zh::kCaseC9 : zh::kCaseC8);
}

// しまう after the verb (忘れてしまった) tells the same completion the place's 了 does: one 了 is said.
// しまう's 了, right after the verb or after a direction that says nothing (忘れてきてしまった).
void DropTheVerbsOwnCompletion(JcSentence& s, int verb) {
  if (verb <= 0 || verb + 2 >= kMaxNodes) return;
  int after = verb + 1;
  if (!IsActive(s, after) && BaseFormIsOneOf(s, after, {&Sj<"くる">(), &Sj<"来る">(), &Sj<"いく">(), &Sj<"行く">()})) {
    ++after;
  }
  if (BaseFormIs(s, after, Sj<"しまう">()) && Text(Node(s, after).main_text) == zh::kAspectFirst) SwitchOff(s, after);
}

// The past's 了 follows the place, not the verb (忘在电车上了, 寄存在前台了): the aspects leave the verb
// bare. A thing left so (写在袋子上) or lying there (掉在路上) takes no 了 and loses its 着.
void PlaceWhereLeft(JcSentence& s, const CaseContext& c) {
  Label(s, c, "COMP");
  WriteMarker(s, c, zh::kCaseC1);
  int verb = ChineseHeadLeafOf(s, c.head);
  std::string side = SideWhereLeft(s, c, verb);
  if (TellsOfThePast(s, c.head) && !ShownAtItsPlace(s, verb)) {
    side += zh::kAspectFirst;
    DropTheVerbsOwnCompletion(s, verb);
  }
  WriteSide(s, c, SideText::kA, side);
  std::string_view aspect = verb > 0 ? Text(Node(s, verb).text_a) : std::string_view();
  if (verb > 0 && ShownAtItsPlace(s, verb) && (aspect == zh::kZhe || aspect == zh::kAspectFirst)) {
    SetSideText(s, verb, SideText::kA, "");
  }
  // 在…里 says "into" already: 放进 would say it twice.
  if (verb > 0 && ShownAtItsPlace(s, verb) && PutsInside(s, verb)) SetMainText(s, verb, zh::kPutDown);
}

// The word that says the verb of the head: the noun before ください or before する (ご記入ください,
// サインしてください, 記入した).
int WritingWordOf(const JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  for (int steps = 0; verb > 1 && steps < 2; ++steps) {
    if (!BaseFormIsOneOf(s, verb, {&Sj<"くださる">(), &Sj<"下さる">(), &Sj<"いただく">(), &Sj<"頂く">(), &Sj<"いただける">(),
                                   &Sj<"頂ける">(), &Sj<"する">()})) {
      break;
    }
    --verb;
  }
  return verb;
}

// What is written or signed at a place (ここに名前を書いて, 用紙にご記入ください, ノートに書いた).
bool WrittenAtAPlace(const JcSentence& s, int head) {
  return BaseFormIsOneOf(s, WritingWordOf(s, head), {&Sj<"書く">(), &Sj<"かく">(), &Sj<"記入">(), &Sj<"サイン">(),
                                                      &Sj<"署名">()});
}

// The place is said before the verb with 在, a thing written on with 上 (请在这张纸上写地址), a place a
// pronoun or a side names as it is (请在这里填写, 在右边签名).
void PlaceWrittenAt(JcSentence& s, const CaseContext& c) {
  Label(s, c, "ADV");
  WriteMarker(s, c, zh::kCaseC1);
  if (!IsClassGroupB(s, c.n) && !Text(Word(s, c.n).semantic).starts_with("1174")) {
    WriteSide(s, c, SideText::kA, zh::kCaseC8);
  }
}

// The place where a shop or a building opens (駅の近くにできたカフェ: 车站附近新开的咖啡馆), or where a
// queue forms (店の前に列ができた: 店前面排起了队), stands before the verb as the place of what is there
// does, with no 在; it is never what can be done.
bool OpensAtAPlace(const JcSentence& s, const CaseContext& c) {
  int verb = ChineseHeadLeafOf(s, c.head);
  bool forms = BaseFormIsOneOf(s, verb, {&Sj<"できる">(), &Sj<"出来る">()}) ||
               (verb > 0 && verb <= s.node_count && EndsWith(Text(Word(s, verb).base_form), Sj<"ができる">()));
  return forms && IsClassGroupF(s, c.n) && !IsAgentClass(s, c.n);
}

// The place where a thing is seen or heard (右側に駅が見える: 右边看得见车站) stands before the verb, as
// the place of what is there does, with no 在; it is never what is seen.
bool SeenOrHeardAtAPlace(const JcSentence& s, const CaseContext& c) {
  return BaseFormIsOneOf(s, ChineseHeadLeafOf(s, c.head), {&Sj<"見える">(), &Sj<"みえる">(), &Sj<"聞こえる">(), &Sj<"きこえる">()}) &&
         IsClassGroupF(s, c.n) && !IsAgentClass(s, c.n);
}

// とおりに: the way an act follows (言ったとおりにする: 按照…说的做) is said before the verb, never
// as its object.
bool IsWayFollowed(const JcSentence& s, int n) {
  return Text(Word(s, n).pos_subgroup) == "8" && (SurfaceIs(s, n, Sj<"とおり">()) || SurfaceIs(s, n, Sj<"通り">()));
}

// 三日前, 二年前: a count of days, weeks, months or years before 前 says how long ago, not a time
// something came before.
bool SaysHowLongAgo(const JcSentence& s, int mae) {
  int counter = mae - 1;
  if (counter < 2 || !IsNumeral(s, counter - 1)) return false;
  return IsCounterOfWeeksOrMonths(s, counter) ||
         BaseFormIsOneOf(s, counter, {&Sj<"日">(), &Sj<"日間">(), &Sj<"週間">(), &Sj<"年">(), &Sj<"年間">()});
}

// What happened before a time (昼前にお腹がすいた, 八時前に着いた) came early: 就 before the verb
// (中午前就饿了, 八点前就到了). A request keeps its plain verb (请三点前来); what happened some days
// ago is only told (三日前に風邪をひいた: 三天前感冒了).
void SayDoneByThen(JcSentence& s, const CaseContext& c) {
  if (!SurfaceIs(s, c.n, Sj<"前">()) || !TellsOfThePast(s, c.head) || SaysHowLongAgo(s, c.n)) return;
  if (SlotText(Node(s, c.head), 17).empty()) SetSlotText(s, c.head, 17, zh::kThenAtOnce);
}

// 旅行中に: the time during an activity (在旅行的时候), said as a time is, before the verb.
bool IsTimeOfAnActivity(const JcSentence& s, int n) {
  return SurfaceIs(s, n, Sj<"中">()) && Text(Node(s, n).main_text) == zh::kDuringTheActivity;
}

// A verb whose が phrase is what is held (付く of a dish: 包括): a thing named with には before it is the
// one that holds it, said first (ランチセットにはサラダが付きます: 午餐套餐包括沙拉).
bool HoldsWhatItsSubjectIs(const JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  const TranslationEntry* t = Node(s, verb).translations;
  return t != nullptr && Text(t->class_code) == "VP" && IsVerbLike(s, verb);
}

// A room of a house or a hotel (部屋, 会議室, 台所, ロビー): what is done there is done inside it, 在…里
// (在酒店的房间里看书, 在厨房里做饭).
bool IsRoom(const JcSentence& s, int n) {
  if (!Text(Word(s, n).semantic).starts_with("144")) return false;
  std::string_view chinese = FirstTranslation(s, n);
  std::string_view rooms = zh::kRoomEndings;  // one two-byte character each
  for (std::size_t i = 0; i + 1 < rooms.size(); i += 2) {
    if (EndsWithCode(chinese, rooms.substr(i, 2))) return true;
  }
  return false;
}

// A home (家, うち, 隣の家): one stays or sleeps at it with no side word (住在朋友家), as at a station.
bool IsHome(const JcSentence& s, int n) {
  return Text(Word(s, n).semantic).starts_with("144") && EndsWithCode(FirstTranslation(s, n), zh::kHomeEnding);
}

// A station, a stop or an airport (class 147 but the roads, 1471): one is at it, with no side word
// (在车站集合, 站在车站); on a road one is on it (站在路上).
bool IsStationOrStop(const JcSentence& s, int n) {
  std::string_view code = Text(Word(s, n).semantic);
  return code.starts_with("147") && !code.starts_with("1471");
}

// A thing put into another with 入れる (コーヒーに砂糖を入れる): 往 the container 里, then 放 the thing
// (往咖啡里放糖); 放进 with the container after it would leave the thing stranded (放进咖啡糖). A sense
// the thing chose stays (往咖啡里加糖).
bool IsPutInto(const JcSentence& s, const CaseContext& c) {
  return PutsInside(s, ChineseHeadLeafOf(s, c.head)) && IsObjectTaken(s, c.head) && !IsAgentClass(s, c.n);
}

void SayPutInto(JcSentence& s, const CaseContext& c) {
  Label(s, c, "ADV");
  WriteMarker(s, c, zh::kCaseC10);
  // A side already named (箱の中に) takes no 里 of its own.
  if (!Text(Word(s, c.n).semantic).starts_with("1174")) WriteSide(s, c, SideText::kA, zh::kCaseC9);
  int verb = ChineseHeadLeafOf(s, c.head);
  if (!HasFurtherSenseChosen(s, verb)) SetMainText(s, verb, zh::kPutDown);
  SwitchOff(s, c.p);
}

// A side or a point of the compass gone towards (左に行く, 右に行って) is the way one walks, 往 before it
// (往左边走), never a place one goes into.
bool IsSideGoneTowards(const JcSentence& s, const CaseContext& c) {
  return Text(Word(s, c.n).semantic).starts_with("1174") && BaseFormIsOneOf(s, ChineseHeadLeafOf(s, c.head), {&Sj<"行く">(), &Sj<"いく">()});
}

// A time told by what happens at it (約束の時間, 映画が始まる時間) rather than by the clock or the
// calendar (三時, 来週の月曜日): 在 marks it as the time of the act (約束の時間に来てください: 请在约定的
// 时间来), where a bare one would read as the verb's subject (请约定的时间来).
bool IsTimeToldByAnEvent(const JcSentence& s, int n) {
  // とき and 前 are formal nouns that say their own time words (行く前に: 去之前).
  bool formal = Text(Word(s, n).pos_subgroup) == "9";
  if (n < 2 || formal) return false;
  if (SurfaceIs(s, n - 1, Sj<"の">())) {
    return n > 2 && IsNounLike(s, n - 2) && !IsTimeNoun(s, n - 2) && !IsNumeral(s, n - 2);
  }
  return IsAdnominalForm(s, n - 1) && IsVerbLike(s, n - 1);
}

// The うち of ないうちに, said by its clause as 没…之前 (冷めないうちに: 在没凉之前): a time, never an
// object.
bool IsSpanBeforeAChange(const JcSentence& s, int n) {
  return (SurfaceIs(s, n, Sj<"うち">()) || SurfaceIs(s, n, Sj<"内">())) && !IsActive(s, n) &&
         SurfaceIs(s, n - 1, Sj<"ない">());
}

void ApplyNiSense(JcSentence& s, const CaseContext& c) {
  const std::string& sense = c.sense;
  bool niwa = SurfaceIs(s, c.p + 1, Sj<"は">());
  bool verb = IsVerbHead(s, c.head);
  if (sense == "NI1") {
    Label(s, c, "ADV");
    // One is late for a time, not late at it (約束の時間に遅れた: 约定的时间迟到了).
    bool lateFor = BaseFormIs(s, ChineseHeadLeafOf(s, c.head), Sj<"遅れる">());
    if (IsTimeClass(s, c.n) && IsTimeToldByAnEvent(s, c.n) && !lateFor) return WriteMarker(s, c, zh::kCaseC1);
    if (IsTimeClass(s, c.n) || IsEdgeOfAPeriod(s, c.n) || IsSpanBeforeAChange(s, c.n)) return;
    // 在 keeps the time with its verb when a request or a ban stands before it (请别在工作的时候睡觉).
    if (IsTimeOfAnActivity(s, c.n)) return WriteMarker(s, c, zh::kCaseC1);
    if (IsBeforeOrAfterATime(s, c.n)) return SayDoneByThen(s, c);
    WriteMarker(s, c, zh::kCaseC1);
    if (!TakesNoTimeMarker(s, c.n)) WriteSide(s, c, SideText::kA, zh::kCaseC7);
  } else if (verb && !niwa && IsSideGoneTowards(s, c)) {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC10);
  } else if (!niwa && IsGoalOfMoving(s, sense, c.n) && MovesItsObjectToAGoal(s, c.head)) {
    GoalMovedTo(s, c);
  } else if (verb && !niwa && IsPlaceOfLeaving(s, sense, c.n) && PutAThingAtAPlace(s, c.head)) {
    PlaceWhereLeft(s, c);
  } else if (!niwa && IsPlaceOfLeaving(s, sense, c.n) && WrittenAtAPlace(s, c.head)) {
    PlaceWrittenAt(s, c);
  } else if (sense == "NI2") {
    bool after = verb && !niwa && !IsObjectTaken(s, c.head) && SaysWhereOneStays(s, c.head);
    Label(s, c, after ? "COMP" : "ADV");
    WriteMarker(s, c, zh::kCaseC1);
    if (IsRoom(s, c.n)) {
      WriteSide(s, c, SideText::kA, zh::kCaseC9);
    } else if (!IsClassGroupB(s, c.n) && !IsStationOrStop(s, c.n) && !IsHome(s, c.n)) {
      WriteSide(s, c, SideText::kA, zh::kCaseC8C9);
    }
  } else if (sense == "NI3") {
    if (verb) {
      Label(s, c, !IsObjectTaken(s, c.head) && !niwa ? "COMP" : "ADV");
      WriteMarker(s, c, zh::kMadeTime);
    } else {
      Label(s, c, niwa ? "ADV" : "COMP");
      WriteMarker(s, c, zh::kCaseC10C2);
    }
  } else if (sense == "NI4") {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC12C3);
  } else if (sense == "NI5" || sense == "NI6") {
    Label(s, c, "ADV");
    if (ParticleHasChinese(s, c.p)) WriteMarker(s, c, sense == "NI5" ? zh::kCaseC3 : zh::kCaseC4);
  } else if (sense == "NI7") {
    Label(s, c, "OBJ1");
    int q = Node(s, Node(s, c.p).parent).left_child;
    bool numeral = q != 0 && (IsNumeral(s, q) || IsNumeral(s, q + 1));
    WriteMarker(s, c, numeral ? zh::kMadeTime : zh::kCaseC4);
  } else if (sense == "NI8") {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC5);
  } else if (sense == "NI10" || sense == "NI15") {
    bool object = !niwa && !IsObjectTaken(s, c.head) && (sense == "NI15" || verb);
    Label(s, c, object ? "OBJ1" : "ADV");
    if (!object) WriteMarker(s, c, sense == "NI10" ? zh::kCaseC6 : zh::kCaseC10C11);
  } else if (sense == "NI11") {
    Label(s, c, "ADV");
  } else if (sense == "NI16") {
    TranslateRenyouModifier(s, c.head, c.dependent);
  } else if (sense == "NI99" && verb && (OpensAtAPlace(s, c) || SeenOrHeardAtAPlace(s, c) || IsWayFollowed(s, c.n))) {
    Label(s, c, "ADV");
  } else if (sense == "NI99" && niwa && HoldsWhatItsSubjectIs(s, c.head)) {
    Label(s, c, "SUB");
  } else if (sense == "NI99" && niwa && !verb && IsPersonOrOrganization(s, c.n)) {
    // The one a quality is judged for (私には難しい, 子供には辛い): 对…来说 before it (对我来说有点难).
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC3);
    WriteSide(s, c, SideText::kA, zh::kJudgedFor);
  } else if (sense == "NI99" && verb && !niwa && IsPutInto(s, c)) {
    SayPutInto(s, c);
  } else if (sense == "NI99" && verb && !niwa && TellsAFeeling(s, ChineseHeadLeafOf(s, c.head))) {
    // What a feeling is felt at (結果にがっかりした: 对结果很失望) is no object of it.
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC3);
  } else if (sense == "NI99") {
    Label(s, c, "OBJ1");
  } else if (sense == "NI98") {
    Label(s, c, "OBJ2");
  } else {
    Label(s, c, "ADV");
    // Written whether the particle is active or not.
    if (SurfaceIs(s, c.p - 2, Sj<"どこ">()) || SurfaceIs(s, c.n, Sj<"か">())) {
      SetSlot(s, c.dependent, 6, zh::kCaseC1, c.p);
    } else if (IsIAdjective(s, c.p + 1) || IsNaAdjective(s, c.p + 1)) {
      SetSlot(s, c.dependent, 6, zh::kCaseC3, c.p);
    }
  }
}

// ---- で ----

bool TranslateAlone(JcSentence& s, const CaseContext& c) {
  int r = Word(s, c.dependent).right_child;
  int m = r - 1;
  bool counted = SurfaceIs(s, m, Sj<"人">()) && (SurfaceIs(s, r - 2, Sj<"一">()) || SurfaceIs(s, r - 2, Sj<"１">()));
  if (!SurfaceIs(s, m, Sj<"ひとり">()) && !SurfaceIs(s, m, Sj<"一人">()) && !counted) return false;
  if (SurfaceIs(s, m, Sj<"人">())) SwitchOff(s, r - 2);
  SwitchOff(s, r);
  SetMainText(s, m, zh::kAlone);
  Label(s, c, "ADV");
  return true;
}

// Speech asks why with なんで before a predicate (なんで来なかったの？: 为什么没来？); 何で in kanji may as
// well ask by what means (何で行きますか: 怎么去), and its で keeps that sense.
bool TranslateWhy(JcSentence& s, const CaseContext& c) {
  if (!SurfaceIs(s, c.n, Sj<"なん">()) || c.p != c.n + 1 || !IsPredicateWord(s, ChainStart(s, c.head))) return false;
  SetMainText(s, c.n, zh::kWhy);
  SwitchOff(s, c.p);
  Label(s, c, "ADV");
  return true;
}

// で continuing a copula sentence whose topic (は) or also-phrase (も) stands just before.
bool TranslateCopulaContinuation(JcSentence& s, const CaseContext& c) {
  int left = Word(s, c.dependent).left_sibling;
  std::string_view code = Text(Word(s, left).particle);
  if (left == 0 || (code != "J1" && code != "J12")) return false;
  int t = FindSurfaceInChain(s, left, code == "J1" ? Sj<"は">() : Sj<"も">());
  if (t <= 1) return false;
  if (!SameSemanticClass(s, t - 1, c.n) && !(IsAgentClass(s, t - 1) && IsAgentClass(s, c.n))) return false;
  Label(s, c, "ADV");
  if (code == "J1") {
    SetSideText(s, left, SideText::kA, zh::kCopula);
  } else {
    SetSlot(s, c.dependent, 13, zh::kCopula, c.p);
  }
  SwitchOff(s, c.p);
  return true;
}

// A topic or a subject named before word w: the one who acts is already said.
bool NamesWhoBefore(const JcSentence& s, int w) {
  for (int k = 1; k < w && k < kMaxNodes; ++k) {
    if (Text(Word(s, k).pos_group) == "9" && (SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"が">()))) return true;
  }
  return false;
}

// A group that does a thing together (DE4): everyone (みんなで食べる: 大家一起吃), the family (家族で
// 行く: 跟家人一起去), or a counted number of people, told of ourselves or asked of the hearer
// unless the sentence names who they are (三人で来た: 我们三个人来的, 何人で: 你们几个人).
void WriteDoneTogether(JcSentence& s, const CaseContext& c) {
  if (SurfaceIsOneOf(s, c.n, {&Sj<"みんな">(), &Sj<"皆">(), &Sj<"全員">()})) {
    // 友達みんなで: the friends go along (跟朋友一起), no 大家 besides them.
    if (IsEveryoneOfTheNounBefore(s, c.n)) {
      SwitchOff(s, c.n);
      WriteMarker(s, c, zh::kCaseC6);
    }
    return WriteSide(s, c, SideText::kA, zh::kTogether);
  }
  if (SurfaceIs(s, c.n, Sj<"家族">())) {
    WriteMarker(s, c, zh::kCaseC6);
    return WriteSide(s, c, SideText::kA, zh::kTogether);
  }
  bool counted = IsAskingWord(s, c.n) || IsNumeral(s, c.n) || IsNumeral(s, c.n - 1);
  if (!counted || NamesWhoBefore(s, c.p)) return;
  bool asked = IsAskingWord(s, c.n) || AsksOrRequestsAfter(s, c.p);
  WriteMarker(s, c, asked ? zh::kYouAll : zh::kWeCounted);
}

// The way a means with で is taken: a vehicle one sits in (坐), one ridden astride (骑), or a tool (用).
std::string_view MeansTakenMarker(const JcSentence& s, int n) {
  if (!IsClassGroupE(s, n)) return zh::kCaseC15;
  return SemanticBeginsOrHas(Text(Word(s, n).semantic), "14652") ? zh::kCaseRidden : zh::kCaseC14;
}

// A shop named by one character and nothing before it (店で: 在店里) is a place only with the inside
// said; a name of two or more is one already (在便利店), and so is a shop told which (在附近的店).
bool IsBareShop(const JcSentence& s, int n) {
  bool told_which = n > 1 && !IsSymbolWord(s, n - 1) && (!IsParticle(s, n - 1) || SurfaceIs(s, n - 1, Sj<"の">()));
  return !told_which && Text(Word(s, n).semantic).starts_with("126") &&
         FirstTranslation(s, n).size() == zh::kCaseC9.size();
}

// 日本で一番高い山, この中でどれが一番安い: the place or the group a superlative is measured in names
// its scope alone, with no 在 (日本最高的山, 这里面哪个最便宜).
bool ScopesASuperlative(const JcSentence& s, const CaseContext& c) {
  int predicate = ChainStart(s, c.head);
  for (int k = c.p + 1; k < predicate && k < kMaxNodes; ++k) {
    if (IsAdverb(s, k) && BaseFormIsOneOf(s, k, {&Sj<"一番">(), &Sj<"いちばん">(), &Sj<"最も">(), &Sj<"もっとも">()})) {
      return true;
    }
  }
  return false;
}

// A kind of thing, not a place or people (中国料理, 果物, 季節): a superlative among them is measured 里
// (中国菜里最喜欢什么, 水果里最喜欢苹果).
bool IsAKindOfThing(const JcSentence& s, int n) {
  std::string_view codes = Text(Word(s, n).semantic);
  bool thing = SemanticBeginsOrHas(codes, "13") || SemanticBeginsOrHas(codes, "14") || SemanticBeginsOrHas(codes, "15");
  return thing && !IsPersonOrOrganization(s, n);
}

void ApplyDeSense(JcSentence& s, const CaseContext& c, std::string_view sense) {
  // A way taken up or down is decided by its verb, which the noun's own sense cannot see.
  if (c.sense == "DED") sense = c.sense;
  if (sense == "DEC") return Label(s, c, "OBJ2");
  Label(s, c, "ADV");
  if (sense == "DE4") {
    WriteDoneTogether(s, c);
  } else if (sense == "DE1") {
    bool scope = ScopesASuperlative(s, c);
    if (!scope) WriteMarker(s, c, zh::kCaseC1);
    if (IsBareShop(s, c.n) || IsRoom(s, c.n) || (scope && IsAKindOfThing(s, c.n))) {
      WriteSide(s, c, SideText::kA, zh::kCaseC9);
    }
  } else if (sense == "DE2") {
    WriteMarker(s, c, MeansTakenMarker(s, c.n));
  } else if (sense == "DED") {
    WriteMarker(s, c, IsClassGroupE(s, c.n) ? zh::kCaseC14 : zh::kCaseWayWalked);
  } else if (sense == "DE5") {
    WriteMarker(s, c, Text(Word(s, c.n).semantic).substr(0, 5) == "13510" ? zh::kCaseC1 : zh::kCaseC5);
  } else if (sense == "DE6") {
    WriteMarker(s, c, zh::kCaseC11);
  } else if (sense == "DE7") {
    WriteMarker(s, c, zh::kOnAccountOf);
  } else if (sense == "DE8") {
    WriteMarker(s, c, zh::kCaseC16);
  } else if (sense == "DE9" || sense == "DEA" || sense == "DEB") {
    WriteMarker(s, c, zh::kCaseC1);
    std::string_view a = sense == "DE9" ? zh::kCaseC17 : sense == "DEA" ? zh::kCaseC8 : zh::kCaseC9;
    WriteSide(s, c, SideText::kA, a);
  }
}

// ---- と ----

// The last noun-like word of the run of nouns that starts at x's head leaf.
int LastNounOfRun(const JcSentence& s, int x) {
  int h = HeadLeafOf(s, x);
  for (int k = h; IsNounLike(s, k) && k < kMaxNodes; ++k) h = k;
  return h;
}

// The と phrase joins its partner y (the head X, or X's right-hand neighbour B): moved out from
// under X when X holds it, re-headed with the sense TO5, and the phrase tree rebuilt from it.
void Reattach(JcSentence& s, const CaseContext& c, int y, bool y_is_x, int& rescan) {
  int d = c.dependent;
  if (y_is_x && Word(s, d).parent == y) {
    int right = Word(s, d).right_sibling;
    EditWord(s, y).left_child = right;
    EditWord(s, right).left_sibling = 0;
    int next = Node(s, d).next;
    EditNode(s, y).left_child = next;
    EditNode(s, next).prev = 0;
    int parent = Word(s, y).parent;
    EditWord(s, d).parent = parent;
    if (parent != 0 && Word(s, parent).left_child == y) EditWord(s, parent).left_child = d;
    int chinese_parent = Node(s, y).parent;
    EditNode(s, d).parent = chinese_parent;
    if (chinese_parent != 0 && Node(s, chinese_parent).left_child == y) EditNode(s, chinese_parent).left_child = d;
    LinkBefore(s, d, y);
  } else if (y_is_x) {
    EditWord(s, d).right_sibling = y;
    EditNode(s, d).next = y;
  }
  std::string code(Text(Word(s, d).relation));
  EditWord(s, d).head_phrase = y;
  SetText(EditWord(s, d).case_value, "TO5");
  int handled = 0;
  RemoveRelation(s, c.head, d, code, &handled);
  AddRelation(s, y, d, code, handled);
  SetRelationSlot(s, d, "D21", y);
  BuildPhraseTree(s, d, 1);
  rescan = 0;
}

// TO1: returns the label, or "" when the phrase was re-attached.
std::string_view ToOneLabel(JcSentence& s, const CaseContext& c, int& rescan) {
  int p = c.p;
  int n = c.n;
  int x = c.head;
  if (Text(Word(s, c.head).relation) == "D3") x = HeadPhraseOf(s, c.head);
  int h = LastNounOfRun(s, x);
  int b = Word(s, c.dependent).right_sibling;
  bool nominal_pair = IsNominal(s, n) && IsNominal(s, p + 1) && !IsPersonOrOrganization(s, n);

  if (SurfaceIs(s, p + 1, Sj<"一緒">()) || SurfaceIs(s, p + 1, Sj<"いっしょ">()) || SurfaceIs(s, p + 1, Sj<"一緒に">()) ||
      SurfaceIs(s, p + 1, Sj<"いっしょに">())) {
    WriteMarker(s, c, zh::kCaseC6);
    return "ADV";
  }
  bool alike = SameSemanticClass(s, h, n) || (IsNounLike(s, n) && IsNounLike(s, h) &&
                                              !IsPersonOrOrganization(s, n) &&
                                              Text(Word(s, n).pos_group) == Text(Word(s, h).pos_group));
  if (HasSCode(s, x) && Word(s, x).left_child == c.dependent && alike) {
    Reattach(s, c, x, true, rescan);
    return {};
  }
  int b_last = b != 0 && b != c.head ? LastContentWord(s, b) : 0;
  // 姉と買い物に行く: a person's と before a に phrase of a thing is the company, not a list.
  bool company = b_last != 0 && IsOnePerson(s, n) && !IsOnePerson(s, b_last - 1);
  if (b_last != 0 && SurfaceIs(s, b_last, Sj<"に">()) && IsNounLike(s, b_last - 1) && HeadPhraseOf(s, b) == c.head &&
      !company) {
    Reattach(s, c, b, false, rescan);
    return {};
  }
  if (nominal_pair && SurfaceIs(s, p + 2, Sj<"を">()) && b != 0 && Word(s, b).right_child == p + 2) {
    Reattach(s, c, b, false, rescan);
    return {};
  }
  if (SurfaceIs(s, n, Sj<"」">())) {
    int w = nominal_pair ? p + 2 : b_last;
    if (w != 0 && (IsVerbLike(s, w) || IsSahenNoun(s, w))) return FindPrevSurface(s, n, Sj<"「">()) != 0 ? "OBJ1" : "ADV";
  }
  // 友達と同じだ, 彼と仲良しだ; an intention or a look (つもりだ, ようだ) is said of the verb before it.
  int last = LastContentWord(s, c.head);
  bool quality = IsNaAdjective(s, last) && Text(Word(s, last).pos_group) != "5";
  if ((quality && !BaseFormIs(s, p + 1, Sj<"同じだ">())) || IsNumeral(s, n) || IsCounter(s, n)) {
    return "ADV";
  }
  if (SurfaceIs(s, n, Sj<"」">()) || (SurfaceIs(s, n, Sj<"など">()) && SurfaceIs(s, n - 1, Sj<"」">()))) {
    bool saying = IsActive(s, p + 1) && BaseFormIsOneOf(s, p + 1, {&Sj<"思う">(), &Sj<"おもう">(), &Sj<"考える">(),
                                                                   &Sj<"言う">(), &Sj<"答える">()});
    return saying ? "OBJ1" : "ADV";
  }
  int first = FirstWordOf(s, c.dependent);
  // A person the action is done with (友達と行く, 誰と来た, 家族と旅行する): Chinese says it with 跟
  // before the verb, an action noun with する being the verb.
  int verb = FirstWordOf(s, c.head);
  bool action_noun = IsSahenNoun(s, verb) && BaseFormIs(s, verb + 1, Sj<"する">());
  bool companion = IsPersonOrOrganization(s, n) && (IsVerbLike(s, verb) || action_noun);
  if (companion || SurfaceIs(s, first, "(") || SurfaceIs(s, first, ")")) WriteMarker(s, c, zh::kCaseC6);
  return "ADV";
}

// TO5: returns the label, or "" when the rule asked for a rescan.
std::string_view ToFiveLabel(JcSentence& s, const CaseContext& c, int& rescan) {
  int d = c.dependent;
  if (HasACode(s, c.head)) {
    int right = Word(s, d).right_sibling;
    if (LastContentWord(s, d) == c.p && right != 0 && right != c.head && HasSCode(s, right)) {
      std::string code(Text(Word(s, d).relation));
      int handled = 0;
      RemoveRelation(s, c.head, d, code, &handled);
      EditWord(s, d).head_phrase = right;
      SetRelationSlot(s, d, "D21", right);
      AddRelation(s, right, d, code, handled);
      BuildPhraseTree(s, d, 1);
    } else {
      SetText(EditWord(s, d).case_value, "TO1");
    }
    rescan = 0;
    return {};
  }
  if (ActiveSurfaceIs(s, c.p + 1, Sj<"一緒">()) || ActiveSurfaceIs(s, c.p + 1, Sj<"いっしょ">())) {
    SetText(EditWord(s, d).case_value, "TO1");
    rescan = 0;
    return {};
  }
  if (IsActive(s, c.p)) {
    // Of three or more, only the last two are joined by 和, the ones before set off by 、 (父と母と弟:
    // 父亲、母亲和弟弟); two before どちら stay two (バスと電車とどちら).
    int k = c.p + 1;
    while (k < s.last_word && IsNounLike(s, k)) ++k;
    bool more_after = k > c.p + 1 && SurfaceIs(s, k, Sj<"と">()) && IsParticle(s, k) && IsNounLike(s, k + 1) &&
                      !SurfaceIs(s, k + 1, Sj<"一緒">()) && !SurfaceIs(s, k + 1, Sj<"いっしょ">()) &&
                      !IsQuestionWord(Text(Word(s, k + 1).surface));
    std::string_view joint = more_after ? zh::kIdeographicComma : zh::kTo;
    if (Word(s, c.p).right_sibling == 0 && Node(s, d).text_d[0] != '\0') {
      AppendSideText(s, d, SideText::kD, joint);
    } else {
      SetSideText(s, d, SideText::kA, joint);
    }
  }
  return "ADV";
}

// A verb of saying, thinking, asking or deciding takes the clause before と as what is said
// (行かないと言った, 雨だと聞いた); any other verb there follows from it (押すと開く).
bool TakesWhatIsSaid(const JcSentence& s, int w) {
  static const std::string* const kSayingVerbs[] = {
      &Sj<"言う">(),   &Sj<"いう">(),   &Sj<"言える">(), &Sj<"おっしゃる">(), &Sj<"申す">(),   &Sj<"思う">(),
      &Sj<"おもう">(), &Sj<"考える">(), &Sj<"答える">(), &Sj<"書く">(),       &Sj<"決める">(), &Sj<"決まる">(),
      &Sj<"約束">(),   &Sj<"聞く">(),   &Sj<"尋ねる">(), &Sj<"話す">(),       &Sj<"伝える">(), &Sj<"叫ぶ">(),
      &Sj<"感じる">(), &Sj<"信じる">(), &Sj<"頼む">(),   &Sj<"説明">(),       &Sj<"返事">(),   &Sj<"呼ぶ">(),
      &Sj<"連絡">(),   &Sj<"知らせる">(), &Sj<"断る">(), &Sj<"気づく">(),     &Sj<"気付く">(), &Sj<"願う">(),
      &Sj<"祈る">(),   &Sj<"予想">(),   &Sj<"心配">(),   &Sj<"誓う">(),       &Sj<"主張">(),   &Sj<"報告">(),
      &Sj<"気がつく">(), &Sj<"気が付く">()};
  for (const std::string* word : kSayingVerbs) {
    if (BaseFormIs(s, w, *word)) return true;
  }
  return false;
}

// ないと before what would follow (急がないと間に合わない, お金がないと困る): if not, then; Chinese puts 就
// before the consequence (不快点就来不及). A verb of saying after と takes the clause as what is said
// (行かないと言った), and いけない or だめ after it is a duty, not a consequence.
bool IsConditionOfNot(const JcSentence& s, const CaseContext& c) {
  int next = IsSymbolWord(s, c.p + 1) ? c.p + 2 : c.p + 1;
  if (!BaseFormIs(s, c.n, Sj<"ない">()) || !IsActive(s, next) || TakesWhatIsSaid(s, next)) return false;
  return !BaseFormIsOneOf(s, next, {&Sj<"いけない">(), &Sj<"いける">(), &Sj<"だめ">(), &Sj<"駄目">(), &Sj<"なる">()});
}

// Nothing but `only` and a topic depends on phrase `head`.
bool DependsOnlyOn(const JcSentence& s, int head, int only) {
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == head && it->dependent != only && Text(it->label) != "D1") return false;
  }
  return true;
}

// A consequence denied at the end of the sentence (間に合いません) is where one would end up: 了 after
// its verb (不快点就来不及了); with an object or a place after the verb, 了 would split them, so none.
void SayTheDeniedEndReached(JcSentence& s, const CaseContext& c) {
  for (int w = c.p + 1; w <= s.last_word && w < kMaxNodes; ++w) {
    if (IsSymbolWord(s, w) || IsFinalParticle(s, w) || !NothingButEndingAfter(s, w)) continue;
    int verb = ChainStart(s, c.head);
    bool denied = BaseFormIs(s, w, Sj<"ぬ">()) || BaseFormIs(s, w, Sj<"ない">());
    denied = denied && DependsOnlyOn(s, c.head, c.dependent);
    if (denied && PhraseHeadOf(s, w) == c.head && IsVerbLike(s, verb) && Text(Node(s, verb).text_a).empty()) {
      SetSideText(s, verb, SideText::kA, zh::kAspectFirst);
    }
    return;
  }
}

// A clause with と sets off what follows from it, every time or this once: 就 before it
// (ボタンを押すと、ドアが開きます: 按按钮，门就开; 右に曲がると駅があります: 右转就有车站). Not a hope
// (晴れるといい: 希望), what a try shows (食べてみると: 吃起来), a request (着くと電話してください), or a
// clause told of a noun (飲むと眠くなることがある).
bool SetsOffWhatFollows(const JcSentence& s, const CaseContext& c) {
  int next = IsSymbolWord(s, c.p + 1) ? c.p + 2 : c.p + 1;
  // ないと before いけない or だめ is a duty, not a condition (飲まないといけない: 必须吃药).
  // A volitional form before と is an attempt (出ようとした), never a condition.
  if (BaseFormIsOneOf(s, next, {&Sj<"いい">(), &Sj<"よい">(), &Sj<"良い">()}) || BaseFormIs(s, c.n, Sj<"みる">()) ||
      BaseFormIs(s, c.n, Sj<"ない">()) || IsVolitionalVerb(s, c.n)) {
    return false;
  }
  // Nor the way one would go, said before how far it is (歩くと遠い: 走路很远).
  if (Text(Node(s, c.n).main_text) == zh::kOnFoot) return false;
  int leaf = HeadLeafOf(s, c.head);
  if (!IsPredicateWord(s, leaf) && !IsSahenNoun(s, leaf)) return false;
  for (int w = next; w <= s.last_word && w < kMaxNodes; ++w) {
    bool formal_noun = Text(Word(s, w).pos_group) == "6" && Text(Word(s, w).pos_subgroup) == "8";
    bool request = BaseFormIsOneOf(s, w, {&Sj<"くださる">(), &Sj<"下さる">()}) || IsImperative(s, w);
    if (formal_noun || request) return false;
    if (IsSymbolWord(s, w) || (IsParticle(s, w) && Text(Word(s, w).pos_subgroup) == "3")) break;
  }
  return true;
}

std::string_view ToSixLabel(JcSentence& s, const CaseContext& c) {
  int p = c.p;
  int n = c.n;
  if (IsConditionOfNot(s, c)) {
    if (SlotText(Node(s, c.head), 17).empty()) SetSlotText(s, c.head, 17, zh::kThenAtOnce);
    SayTheDeniedEndReached(s, c);
    return "ADV";
  }
  bool clause = IsPredicateWord(s, n) || IsInflectingSuffix(s, n);
  bool object = (IsVerbLike(s, p + 1) && (TakesWhatIsSaid(s, p + 1) || !clause)) ||
                (IsSahenNoun(s, p + 1) && TakesWhatIsSaid(s, p + 1)) ||
                (IsSahenNoun(s, p + 1) && (IsSymbolWord(s, p + 2) || Node(s, p + 2).next == 0)) ||
                (IsVerbLike(s, n) && IsPastForm(s, n) && CodeInList(Text(Word(s, c.dependent).ab_features), "B17")) ||
                SurfaceIs(s, n, Sj<"」">()) || SurfaceIs(s, n, Sj<"｣">()) ||
                (SurfaceIs(s, p + 1, Sj<"しか">()) && IsVerbLike(s, p + 2));
  if (object) return "OBJ2";
  if (IsVerbLike(s, n) && !IsPastForm(s, n) && SurfaceIs(s, n, Sj<"よる">())) {
    WriteSide(s, c, SideText::kB, zh::kCaseC24);
  } else if (clause && SetsOffWhatFollows(s, c)) {
    if (SlotText(Node(s, c.head), 17).empty()) SetSlotText(s, c.head, 17, zh::kThenAtOnce);
  }
  return "ADV";
}

// 駅から遠い, 駅に近い: how far a thing is is measured from the place, 离车站很远, 离车站近的酒店.
bool TranslateDistanceFrom(JcSentence& s, const CaseContext& c) {
  if (!BaseFormIsOneOf(s, ChainStart(s, c.head), {&Sj<"遠い">(), &Sj<"とおい">(), &Sj<"近い">(), &Sj<"ちかい">()})) return false;
  Label(s, c, "ADV");
  WriteMarker(s, c, zh::kDistanceFrom);
  SwitchOff(s, c.p);
  return true;
}

// 雑誌に載る: what is in print is on the page (登在杂志上); in a relative clause the paper introduced
// the thing (旅游指南上介绍的店), which is what a Chinese speaker says of a shop or a dish.
bool TranslatePrintedIn(JcSentence& s, const CaseContext& c) {
  int verb = ChainStart(s, c.head);
  if (!BaseFormIs(s, verb, Sj<"載る">())) return false;
  bool adnominal = Text(Word(s, c.head).relation) == "D3" || Text(Word(s, c.head).relation) == "D7";
  bool after = !adnominal && !TellsOfThePast(s, c.head);
  Label(s, c, after ? "COMP" : "ADV");
  if (!adnominal) WriteMarker(s, c, zh::kCaseC1);
  WriteSide(s, c, SideText::kA, zh::kCaseC8);
  if (adnominal) SetMainText(s, verb, zh::kIntroducedIn);
  SwitchOff(s, c.p);
  return true;
}

// 友達に電話する / 電話をかける / 電話をする: the person, place, desk or home one calls is who the call goes
// to, 给 before it (给朋友打电话, 给家里打了电话); without 给 the person would read as the one calling.
bool TranslateCalledUp(JcSentence& s, const CaseContext& c) {
  int verb = ChainStart(s, c.head);
  bool call = SurfaceIs(s, verb, Sj<"電話">()) ||
              (BaseFormIsOneOf(s, verb, {&Sj<"かける">(), &Sj<"掛ける">(), &Sj<"する">()}) && verb > 2 &&
               SurfaceIs(s, verb - 1, Sj<"を">()) && SurfaceIs(s, verb - 2, Sj<"電話">()));
  bool home = Text(Word(s, c.n).semantic).starts_with("144");
  // A desk or a counter that answers (フロント, 受付: 给前台打电话) is called as a person is.
  bool desk = Text(Word(s, c.n).semantic).starts_with("117");
  if (!call || !(IsPersonOrOrganization(s, c.n) || home || desk)) return false;
  Label(s, c, "ADV");
  WriteMarker(s, c, zh::kCalledUp);
  // A home or a shop of one character is called as the place with the people in it (家里, 店里).
  bool place = home || Text(Word(s, c.n).semantic).starts_with("126");
  if (place && FirstTranslation(s, c.n).size() == zh::kCaseC9.size()) WriteSide(s, c, SideText::kA, zh::kCaseC9);
  SwitchOff(s, c.p);
  return true;
}

// ついて said as 跟着 before a coming and a passive that have no word of their own (ついて来られて).
bool IsFollowedAgainstOnesWill(const JcSentence& s, int w) {
  return w + 2 <= s.node_count && SurfaceIs(s, w, Sj<"ついて">()) && Text(Node(s, w).main_text) == zh::kFollowing &&
         !IsActive(s, w + 2) && BaseFormIsOneOf(s, w + 2, {&Sj<"られる">(), &Sj<"れる">()});
}

// The verb at v is done as a favour: てあげる, てやる, てくれる (after する of a noun said as a verb too).
bool IsDoneAsAFavour(const JcSentence& s, int v) {
  int te = BaseFormIs(s, v + 1, Sj<"する">()) ? v + 1 : v;
  return IsVerbTeForm(s, te) && BaseFormIsOneOf(s, te + 1, {&Sj<"あげる">(), &Sj<"やる">(), &Sj<"くれる">()});
}

// The verb's Chinese takes whom it reaches itself: a gap for them (告诉…), a giving 给 (借给), or a
// person as its own object (教弟弟日语, 帮妈妈, 问老师).
bool TakesItsReceiverItself(const JcSentence& s, int verb) {
  std::string_view chinese = FirstTranslation(s, verb);
  if (chinese.empty() || FindCode(chinese, zh::kEllipsis) != std::string_view::npos) return true;
  if (LastCharacter(chinese) == zh::kDoneFor) return true;
  return BaseFormIsOneOf(s, verb, {&Sj<"教える">(), &Sj<"手伝う">(), &Sj<"聞く">(), &Sj<"見せる">()});
}

// 妹に本を買ってあげた, 母が弟にケーキを作ってくれた: the person a favour is done for takes 给 before the
// verb (给妹妹买了书, 给弟弟做了蛋糕), not the place of a second object after it.
bool TranslateDoneFor(JcSentence& s, const CaseContext& c) {
  int verb = ChainStart(s, c.head);
  if (!IsPersonOrOrganization(s, c.n) || !IsDoneAsAFavour(s, verb) || TakesItsReceiverItself(s, verb)) return false;
  Label(s, c, "ADV");
  WriteMarker(s, c, zh::kDoneFor);
  SwitchOff(s, c.p);
  return true;
}

// 医者に休むように言われた, 子供に早く寝るように言った: the person of a telling says who tells (医生让我)
// or who is told (让孩子), before what is told; one who told a thing so is said to tell it (医生告诉我).
bool TranslateTeller(JcSentence& s, const CaseContext& c) {
  int telling = TellingOfNi(s, c.p);
  if (telling == 0) return false;
  bool passive = BaseFormIsOneOf(s, telling + 1, {&Sj<"れる">(), &Sj<"られる">()});
  bool asked = BaseFormIsOneOf(s, telling, {&Sj<"頼む">(), &Sj<"たのむ">()});
  bool told_so = SurfaceIs(s, telling - 1, Sj<"と">()) && !BaseFormIsOneOf(s, telling - 2, {&Sj<"くださる">(), &Sj<"下さる">()});
  Label(s, c, "ADV");
  if (passive) {
    WriteSide(s, c, SideText::kA, told_so ? zh::kToldMeSo : asked ? zh::kAskedBy : zh::kToldBy);
  } else {
    WriteMarker(s, c, asked ? zh::kAskTo : zh::kCausativeMarker);
  }
  SwitchOff(s, c.p);
  return true;
}

// ガイドさんに、この寺は古いと聞いた: the person a thing was heard from is said as where it came from
// (从导游那里听说…), as with から.
bool TranslateHeardFrom(JcSentence& s, const CaseContext& c) {
  int verb = ChainStart(s, c.head);
  if (Text(Node(s, verb).main_text) != zh::kSouHearsay || !IsAgentClass(s, CalledPerson(s, c.n))) return false;
  Label(s, c, "ADV", true);
  WriteMarker(s, c, zh::kKara);
  WriteSide(s, c, SideText::kA, zh::kKaraPerson);
  SwitchOff(s, c.p);
  return true;
}

}  // namespace

// 京都へ旅行する, 中国に留学する, 大阪に出張する: a trip, a study or a business trip to a place goes
// there first: 去 before the place, the activity after it (去京都旅行, 去中国留学了).
bool TranslateTripTo(JcSentence& s, const CaseContext& c) {
  int verb = ChainStart(s, c.head);
  bool trip = BaseFormIsOneOf(s, verb, {&Sj<"旅行">(), &Sj<"留学">(), &Sj<"出張">(), &Sj<"観光">()}) &&
              BaseFormIs(s, verb + 1, Sj<"する">());
  if (!trip || IsAgentClass(s, c.n) || IsTimeNoun(s, c.n) || DictionaryDeSense(s, c.n) != "DE1") {
    return false;
  }
  Label(s, c, "ADV");
  WriteMarker(s, c, zh::kGoingThere);
  SwitchOff(s, c.p);
  return true;
}

bool IsVerbOfNoticing(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"気づく">(), &Sj<"気付く">(), &Sj<"気がつく">(), &Sj<"気が付く">()});
}

void TranslateNiCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"に">(), c)) return;
  if (TranslateDistanceFrom(s, c) || TranslatePrintedIn(s, c) || TranslateCalledUp(s, c)) return;
  if (TranslateTripTo(s, c)) return;
  // 変な人について来られて: one followed against one's will names the follower after 被 (被奇怪的人跟着).
  if (IsFollowedAgainstOnesWill(s, c.p + 1)) {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kFlagPassive);
    SwitchOff(s, c.p);
    return;
  }
  // The 気に of 気に入る belongs to the liking, which its verb says whole (喜欢).
  if (IsLikingWord(s, c.p + 1)) {
    Label(s, c, "ADV");
    SwitchOff(s, c.p);
    return;
  }
  if (TranslateDoneFor(s, c) || TranslateTeller(s, c) || TranslateHeardFrom(s, c)) return;
  if (SurfaceIs(s, c.n, Sj<"だけ">()) && (IsSymbolWord(s, c.p + 1) || !IsNounLike(s, c.n - 1))) SwitchOff(s, c.p);
  if (SurfaceIs(s, c.p + 1, Sj<"、">())) {
    c.sense = IsClassGroupF(s, c.n) ? "NI2" : IsTimeNoun(s, c.n) ? "NI1" : "NI5";
  }
  if (IsEdgeOfAPeriod(s, c.n) || IsTimeOfAnActivity(s, c.n) || IsSpanBeforeAChange(s, c.n)) c.sense = "NI1";
  // What one notices is the object of the noticing (間違いに気がついた: 发现了错误), whatever it is.
  if (IsVerbOfNoticing(s, ChineseHeadLeafOf(s, head))) c.sense = "NI99";
  if (IsReferencedWithoutTemplate(s, dependent)) return;
  // A purpose (出るために: 为了参加) is no object of the act it is for (为了参加婚礼买了新衣服).
  if (SurfaceIs(s, c.n, Sj<"ため">()) || SurfaceIs(s, c.n, Sj<"為">())) c.sense = "NI5";
  ApplyNiSense(s, c);
  if (IsVerbHead(s, head) && TakesDestinationAsObject(s, head)) GoToThePlaceFirst(s, c);
  SwitchOff(s, c.p);
}

void TranslateDeCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"で">(), c)) {
    int e = LastContentWord(s, dependent);
    if (SurfaceIs(s, e, Sj<"でも">())) AddAgenda(s, head, dependent, "ADV");
    return;
  }
  if (TranslateAlone(s, c) || TranslateWhy(s, c)) return;
  if (SurfaceIs(s, c.p + 1, Sj<"は">())) {
    SwitchOff(s, c.p + 1);
    Label(s, c, "ADV");
    // A place set apart with では before a request or a question is where it is done (駅では走らないで
    // ください: 请别在车站跑); stated, it stays the scene (日本では…).
    std::string sense = DictionaryDeSense(s, c.n);
    if ((sense.empty() ? c.sense : sense) == "DE1" && AsksOrRequestsAfter(s, c.p)) WriteMarker(s, c, zh::kCaseC1);
    return SwitchOff(s, c.p);
  }
  if (SurfaceIs(s, c.p + 1, Sj<"も">())) return SwitchOff(s, c.p);
  // 私たちは三人で来た: a party that does the act, not a copula going on, unless a comma closes it.
  bool party = c.sense == "DE4" && !IsSymbolWord(s, c.p + 1);
  if (!party && TranslateCopulaContinuation(s, c)) return;
  if (IsReferencedWithoutTemplate(s, dependent)) return;
  // The parser's group who does it stands before the counter's own sense of an amount (三人で).
  std::string sense = c.sense == "DE4" ? std::string() : DictionaryDeSense(s, c.n);
  ApplyDeSense(s, c, sense.empty() ? c.sense : sense);
  SwitchOff(s, c.p);
}

// A verb whose Chinese takes no object (class VI: 受伤): what Japanese marks with を is its
// subject, said before it (足をけがした: 脚受伤了). So is the thing in the を phrase of a passive:
// what one suffered is what Chinese says was done to it (財布を盗まれた: 钱包被偷了).
bool TakesNoObject(const JcSentence& s, int head) {
  const TranslationEntry* t = Node(s, ChineseHeadLeafOf(s, head)).translations;
  return t != nullptr && Text(t->class_code) == "VI";
}

// A て-clause before such a subject ends where the subject's own clause begins: a comma closes it
// (从楼梯上摔下来，脚受伤了), as it would close a clause with a subject of its own.
void CloseTeClauseBefore(JcSentence& s, int head, int subject) {
  int first = FirstWordOf(s, subject);
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head != head || it->dependent == subject || it->dependent == head) continue;
    int end = ChainEnd(s, it->dependent);
    if (end > 0 && end + 1 == first && IsVerbTeForm(s, end) && Text(Node(s, it->dependent).text_d).empty()) {
      SetSideText(s, it->dependent, SideText::kD, zh::kComma);
    }
  }
}

// The agent of a passive, said with 被, follows what suffered the action (钱包被小偷偷了).
void PutAgentAfterSubject(JcSentence& s, int head, int subject) {
  int agent = 0;
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == head && it->dependent != subject && SlotText(Node(s, it->dependent), 14) == zh::kFlagPassive) {
      agent = it->dependent;
    }
  }
  if (agent != 0) MoveAgendaItemAfter(s, head, agent, subject);
}

namespace {

// この道をまっすぐ十分ぐらい行く: going straight on with more between is going along the way too, on
// foot (沿着这条路一直走十分钟左右).
bool GoesStraightOn(const JcSentence& s, int way, int verb) {
  if (!BaseFormIsOneOf(s, verb, {&Sj<"行く">(), &Sj<"いく">()})) return false;
  for (int w = way + 1; w < verb; ++w) {
    if (SurfaceIs(s, w, Sj<"まっすぐ">()) || SurfaceIs(s, w, Sj<"真っ直ぐ">())) return true;
  }
  return false;
}

// この道をまっすぐ行く, 通りを歩く: a road, a street or a slope that one goes along, said before the
// going with 沿着 (沿着这条路一直走), not as what is walked.
bool GoesAlongTheWay(const JcSentence& s, int way, int head) {
  int verb = ChainStart(s, head);
  bool road = Text(Word(s, way).pos_group) == "6" && SemanticBeginsOrHas(Text(Word(s, way).semantic), "147") &&
              !BaseFormIsOneOf(s, way, {&Sj<"駅">(), &Sj<"空港">(), &Sj<"橋">(), &Sj<"会場">()});
  return road && (BaseFormIsOneOf(s, verb, {&Sj<"まっすぐ行く">(), &Sj<"真っ直ぐ行く">(), &Sj<"歩く">(), &Sj<"進む">()}) ||
                  GoesStraightOn(s, way, verb));
}

void SayGoneAlongTheWay(JcSentence& s, const CaseContext& c) {
  Label(s, c, "ADV");
  SetSlot(s, c.dependent, 6, zh::kAlongTheWay, c.p);
  int verb = ChainStart(s, c.head);
  TranslationEntry* first = EditNode(s, verb).translations;
  if (GoesStraightOn(s, c.n, verb) && first != nullptr) SetText(first->chinese, zh::kWalkAlong);
}

// 公園を散歩する, 川沿いを歩く, 廊下を走る: a place one walks, runs, strolls or swims about in is
// where it is done (在公园散步), never what is walked: a place by its dictionary sense of で.
bool MovesAboutInAPlace(const JcSentence& s, int place, int head) {
  std::string sense = DictionaryDeSense(s, place);
  if (sense != "DE1" && sense != "DEA" && sense != "DEB") return false;
  return BaseFormIsOneOf(s, ChainStart(s, head),
                         {&Sj<"歩く">(), &Sj<"あるく">(), &Sj<"散歩">(), &Sj<"散策">(), &Sj<"走る">(), &Sj<"はしる">(),
                          &Sj<"泳ぐ">(), &Sj<"およぐ">(), &Sj<"飛ぶ">(), &Sj<"とぶ">(), &Sj<"ジョギング">(),
                          &Sj<"ランニング">(), &Sj<"ドライブ">(), &Sj<"うろうろ">(), &Sj<"ぶらぶら">()});
}

// A walk about a place, done or to be done, is a short one: the verb doubled (在公园走走, 在河边走了走),
// unless it goes on (ている) or is denied.
void SayAStroll(JcSentence& s, int head) {
  int verb = ChainStart(s, head);
  if (!BaseFormIsOneOf(s, verb, {&Sj<"歩く">(), &Sj<"あるく">()}) || IsNegatedPhrase(s, head)) return;
  if (IsVerbTeForm(s, verb) && BaseFormIs(s, verb + 1, Sj<"いる">())) return;
  if (Text(Node(s, verb).text_b).empty()) SetSideText(s, verb, SideText::kB, FirstTranslation(s, verb));
}

// In the place: inside water (在河里游泳), on a road (在路上跑), at anything else (在公园).
void WalkedAboutIn(JcSentence& s, const CaseContext& c) {
  Label(s, c, "ADV");
  SetSlot(s, c.dependent, 6, zh::kCaseC1, c.p);
  std::string sense = DictionaryDeSense(s, c.n);
  if (sense == "DEA") SetSideText(s, c.dependent, SideText::kA, zh::kCaseC8);
  if (sense == "DEB") SetSideText(s, c.dependent, SideText::kA, zh::kCaseC9);
  SayAStroll(s, c.head);
}

// 角を曲がる, 信号を右に曲がる: a corner or a light one turns at is where one turns, 在 before the turn
// (在下一个拐角右转), never what is turned. A turn that describes a place after it (角を曲がったところ)
// stays as it was: the place's own 在 is said before it.
bool TurnsAtAPlace(const JcSentence& s, const CaseContext& c) {
  int verb = ChineseHeadLeafOf(s, c.head);
  return verb > 0 && EndsWith(Text(Word(s, verb).base_form), Sj<"曲がる">()) && !IsAgentClass(s, c.n) &&
         !DescribesTheNounAfter(s, std::min(HeadWordOf(s, c.head), kMaxNodes - 2));
}

}  // namespace

void TranslateWoCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"を">(), c)) return;
  if (IsVerbHead(s, head) && GoesAlongTheWay(s, c.n, head)) {
    SayGoneAlongTheWay(s, c);
  } else if (IsVerbHead(s, head) && MovesAboutInAPlace(s, c.n, head)) {
    WalkedAboutIn(s, c);
  } else if (IsVerbHead(s, head) && TurnsAtAPlace(s, c)) {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC1);
  } else if (c.sense == "WO2" && !IsVerbHead(s, head)) {
    Label(s, c, "ADV");
    if (!IsActive(s, c.p)) {
      SetSlot(s, dependent, 6, zh::kCaseC1, c.p);
      SetSideText(s, dependent, SideText::kA, zh::kCaseC9);
    } else if (IsClassGroupB(s, c.n)) {
      WriteMarker(s, c, zh::kCaseC1);
    }
  } else if (c.sense != "WO3" && MovesItsObjectToAGoal(s, head)) {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kTakenInHand);
  } else {
    bool passive = Word(s, head).frame_code == '2' && SemanticBeginsOrHas(Text(Word(s, c.n).semantic), "14");
    bool left_at = PutAThingAtAPlace(s, head) && HasPlaceOfLeaving(s, head);
    Label(s, c, c.sense == "WO3" ? "ADV" : TakesNoObject(s, head) || passive || left_at ? "SUB" : "OBJ1");
    if (passive && c.sense != "WO3") PutAgentAfterSubject(s, c.head, c.dependent);
    if (c.sense != "WO3" && TakesNoObject(s, head)) CloseTeClauseBefore(s, head, c.dependent);
  }
  SwitchOff(s, c.p);
}

namespace {

// What one goes to do (迎えに, 買いに) is the going's only object: the place gone to is one as well
// (友達を迎えに空港へ行く: 去机场接朋友).
bool TakesOnlyAPurpose(const JcSentence& s, int head) {
  return RelationDependentByLabel(s, head, "D11") == 0 && PurposeOfGoing(s, head) != 0;
}

}  // namespace

bool TakesDestinationAsObject(const JcSentence& s, int head) {
  const TranslationEntry* t = Node(s, ChineseHeadLeafOf(s, head)).translations;
  if (t == nullptr) return false;
  std::string_view chinese = Text(t->chinese);
  // A potential verb holds its modal before the motion (行ける 能去): 不能去东京, never 去到.
  if (chinese.starts_with(zh::kFlagPotential)) chinese.remove_prefix(zh::kFlagPotential.size());
  return chinese == zh::kGoVerb || chinese == zh::kComeVerb || chinese == zh::kReturnVerb;
}

void TranslateHeCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"へ">(), c)) return;
  if (TranslateTripTo(s, c)) return;
  if (c.sense == "HE1" && !IsSymbolWord(s, c.p + 1) && IsVerbHead(s, head) &&
      (!IsObjectTaken(s, head) || TakesOnlyAPurpose(s, head)) && TakesDestinationAsObject(s, head)) {
    Label(s, c, "OBJ1");
    GoToThePlaceFirst(s, c);
  } else if (c.sense == "HE1") {
    Label(s, c, IsSymbolWord(s, c.p + 1) ? "ADV" : "COMP");
    if (IsVerbHead(s, head)) GoToTheShore(s, c);
    if (IsVerbHead(s, head)) {
      // A place the verb's own word holds says no 到 (国へ帰る: 回国).
      if (PhraseHasChinese(s, dependent)) SetSlot(s, dependent, 6, zh::kMadeTime, c.p);  // whether へ is active or not
    } else {
      WriteMarker(s, c, zh::kCaseC10);
    }
  } else if (c.sense == "HE2") {
    Label(s, c, "COMP");
    WriteMarker(s, c, zh::kCaseC12);
  } else {
    Label(s, c, "ADV");
  }
  SwitchOff(s, c.p);
}

namespace {

// 遅くまで, 早くまで: an adjective of the hour before まで names a time, as a time noun does (工作到很晚).
bool IsHourReached(const JcSentence& s, int n) {
  return IsAdjectiveRenyou(s, n) && BaseFormIsOneOf(s, n, {&Sj<"遅い">(), &Sj<"おそい">(), &Sj<"早い">(), &Sj<"はやい">()});
}

// The verb's progressive mark (在) becomes the plain one: the phrase of time already says it goes on.
void DropTheProgressive(JcSentence& s, int verb) {
  if (Node(s, verb).mark2 == 'B') EditNode(s, verb).mark2 = 'A';
}

// A verb said up to a time after it (开到很晚, 等到三点) goes on by itself: no 着, 在 or 了 of its own.
void LastsUntilTheTime(JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  if (verb <= 0) return;
  std::string_view aspect = Text(Node(s, verb).text_a);
  if (aspect == zh::kZhe || aspect == zh::kAspectFirst) SetSideText(s, verb, SideText::kA, "");
  DropTheProgressive(s, verb);
}

// A place before まで and a verb that Chinese says as 去 is where one goes: its object (空港まで行きたい:
// 想去机场, 駅まで一緒に行く？ 一起去车站吗), never 去到. A time stays a time; coming keeps 来到.
bool IsPlaceGoneTo(const JcSentence& s, const CaseContext& c) {
  if (IsTimeNoun(s, c.n) || IsCounter(s, c.n) || IsHourReached(s, c.n) || !IsClassGroupF(s, c.n)) return false;
  if (IsSymbolWord(s, c.p + 1) || !IsVerbHead(s, c.head)) return false;
  if (IsObjectTaken(s, c.head) && !TakesOnlyAPurpose(s, c.head)) return false;
  return TakesDestinationAsObject(s, c.head) && EndsWithCode(FirstTranslation(s, ChineseHeadLeafOf(s, c.head)), zh::kGoVerb);
}

// 駅まで迎えに来る: the place one comes or goes to, to fetch someone, is said before the coming (到车站
// 来接我), not after the fetching (来接我到车站).
bool IsPlaceToFetchAt(const JcSentence& s, const CaseContext& c) {
  if (IsTimeNoun(s, c.n) || !IsClassGroupF(s, c.n)) return false;
  return BaseFormIsOneOf(s, ChineseHeadLeafOf(s, c.head), {&Sj<"迎えに来る">(), &Sj<"迎えにくる">(), &Sj<"迎えに行く">(),
                                                             &Sj<"迎えにいく">()});
}

}  // namespace

void TranslateMadeCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"まで">(), c)) return;
  if (ActiveSurfaceIs(s, c.n, Sj<"これ">())) {
    Label(s, c, "ADV");
    SetMainText(s, c.n, zh::kUntilNow);
  } else if (IsPlaceGoneTo(s, c)) {
    Label(s, c, "OBJ1");
    // From one place to another the 到 of the span is dropped too: the place is what 去 takes
    // (東京から大阪まで行きました: 从东京去了大阪).
    SetSlotText(s, dependent, 6, "");
    GoToThePlaceFirst(s, c);
  } else if (IsPlaceToFetchAt(s, c)) {
    Label(s, c, "ADV");
    SetSlot(s, dependent, 6, zh::kMadeTime, c.p);
  } else if (IsTimeNoun(s, c.n) || IsCounter(s, c.n) || IsClassGroupF(s, c.n) || IsHourReached(s, c.n)) {
    bool after_kara = Text(Word(s, Word(s, dependent).left_sibling).relation) == "D22";
    // A verb of a reason, a contrast or a relative clause lasts until the time too (开到很晚的店); a
    // て-form says how one gets there (駅まで歩いて二十分: 到车站走二十分钟).
    bool clause_verb = IsVerbHead(s, head) && !IsVerbTeForm(s, HeadWordOf(s, head));
    bool verb = CodeInList(Text(Word(s, head).ab_features), "A14") || clause_verb;
    bool lasts = !after_kara && verb;
    Label(s, c, lasts ? "HT" : "ADV");
    if (lasts) LastsUntilTheTime(s, head);
    int target = dependent;
    int f = FirstWordOf(s, dependent);
    bool joins_time_before = !IsHourReached(s, c.n) && (!IsNotTimeWord(s, f - 1) || IsCounterSuffix(s, f - 1));
    if (f > 1 && joins_time_before) target = PhraseHeadOf(s, f - 1);
    if (IsActive(s, c.p)) SetSlot(s, target, 6, zh::kMadeTime, c.p);
    if (verb) GoToTheShore(s, c);
  } else {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC2C13, 1);
  }
  SwitchOff(s, c.p);
}

// The subject (が) of `head` that follows `dependent` in the Japanese sentence, or 0.
int SubjectAfter(const JcSentence& s, int head, int dependent) {
  for (std::string_view label : {"D20", "D1"}) {
    int subject = RelationDependentByLabel(s, head, label);
    if (subject != 0 && FirstWordOf(s, subject) > FirstWordOf(s, dependent)) return subject;
  }
  return 0;
}

// A topic (は) of `head` before word w: 私は兄より背が高い compares the topic, not the subject.
bool TopicBefore(const JcSentence& s, int head, int w) {
  for (int k = 2; k < w && k < kMaxNodes; ++k) {
    if (SurfaceIs(s, k, Sj<"は">()) && IsParticle(s, k) && HeadPhraseOf(s, PhraseHeadOf(s, k)) == head) return true;
  }
  return false;
}

namespace {

// The quality word of an action compared with より, alone in its phrase right after the standard
// and right before the verb: an i-adjective's continuative (速く) or an adverb of a little more (早く:
// 早点). 0 when there is none.
int ComparedQualityOfAction(const JcSentence& s, int dependent, int verb) {
  int q = verb - 1;
  if (q <= 1 || ChainEnd(s, dependent) != q - 1 || !IsActive(s, q)) return 0;
  int phrase = PhraseHeadOf(s, q);
  if (FirstWordOf(s, phrase) != q || ChainEnd(s, phrase) != q) return 0;
  bool adjective = IsIAdjective(s, q) && IsAdjectiveRenyou(s, q);
  bool a_little_more = IsAdverb(s, q) && EndsWithCode(FirstTranslation(s, q), zh::kOClock);
  return adjective || a_little_more ? q : 0;
}

// The verb of an action compared with より: the head itself, or the verb right after an adjective's
// continuative that the standard hangs on (私より速く走る). 0 when there is none.
int ComparedVerb(const JcSentence& s, int head) {
  int w = ChainStart(s, head);
  if (w <= 0) return 0;
  if (IsVerbLike(s, w)) return w;
  bool quality = IsIAdjective(s, w) && IsAdjectiveRenyou(s, w) && ChainEnd(s, head) == w;
  return quality && IsVerbLike(s, w + 1) ? w + 1 : 0;
}

// 例年より早く咲いた, 私より速く走る: an action done more so than another, stated, says the quality
// after the verb with 得 (比往年开得早, 他比我跑得快), which takes no 了. A verb with an object, a
// verb-object verb, a denied verb or a て-form (a request) is left as it was.
bool SayQualityAsComplement(JcSentence& s, int head, int dependent) {
  int verb = ComparedVerb(s, head);
  // A verb a rule has said already (なる of a quality reached: 比往年更热) takes no complement.
  if (verb <= 0 || !IsActive(s, verb) || IsVerbTeForm(s, verb)) return false;
  int verb_phrase = PhraseHeadOf(s, verb);
  const TranslationEntry* e = Node(s, verb).translations;
  if (e == nullptr || Text(e->class_code) == "V1/N" || IsNegatedPhrase(s, verb_phrase)) return false;
  for (int k = 2; k < verb && k < kMaxNodes; ++k) {
    if (SurfaceIs(s, k, Sj<"を">()) && IsParticle(s, k) && HeadPhraseOf(s, PhraseHeadOf(s, k)) == verb_phrase) return false;
  }
  int q = ComparedQualityOfAction(s, dependent, verb);
  if (q == 0) return false;
  std::string_view quality = FirstTranslation(s, q);
  for (std::string_view ending : {std::string_view(zh::kAdverbial), std::string_view(zh::kOClock)}) {
    if (EndsWithCode(quality, ending)) quality.remove_suffix(ending.size());
  }
  std::string said(zh::kComplementDe);
  said += quality;
  if (!SetSideText(s, verb, SideText::kA, said)) return false;
  SwitchOff(s, q);
  return true;
}

// Only adverbs stand between the standard and the quality it measures (東京より少し暖かい,
// 昨日よりずっと寒い): 比 stays right before the standard.
bool OnlyAdverbsBetween(const JcSentence& s, int dependent, int head) {
  int steps = 0;
  for (int k = Word(s, dependent).right_sibling; k != 0 && steps < kListLimit; k = Word(s, k).right_sibling, ++steps) {
    if (k == head) return true;
    if (!IsAdverb(s, FirstWordOf(s, k))) return false;
  }
  return false;
}

}  // namespace

// 夏より冬のほうが好き: with a word of liking, a thing compared after the standard is what one likes,
// the object: the standard goes first with 比起 and the liking is more so (比起夏天更喜欢冬天). People
// compared after the standard are the ones who like (兄より弟のほうが野球が好き: 弟弟比哥哥更喜欢棒球).
bool ComparesWhatIsLiked(JcSentence& s, int head, int dependent) {
  int liking = HeadLeafOf(s, head);
  if (SubjectAfter(s, head, dependent) == 0 || !IsLikingWord(s, liking)) return false;
  int standard_first = FirstWordOf(s, dependent);
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    std::string_view label = Text(it->label);
    if (it->head != head || (label != "D20" && label != "D1") || FirstWordOf(s, it->dependent) < standard_first) continue;
    // 弟のほうが: the one compared is the noun before の方.
    int compared = HeadLeafOf(s, it->dependent);
    if (compared > 2 && (SurfaceIs(s, compared, Sj<"ほう">()) || SurfaceIs(s, compared, Sj<"方">()))) compared -= 2;
    if (IsOnePerson(s, compared)) return false;
  }
  if (!IsAdverb(s, liking - 1)) PrefixFirstTranslation(s, liking, zh::kMoreSo);
  return true;
}

// A phrase Chinese says after its verb: the object or the goal (京都に行く: 去京都).
bool SaidAfterItsVerb(const JcSentence& s, int dependent) {
  char label[kLabelSize] = {};
  if (FindHeadOfDependent(s, dependent, label) == 0) return false;
  std::string_view said = Text(label);
  return said == "OBJ1" || said == "OBJ2" || said == "COMP";
}

// The phrase that opens the clause a predicate heads in Chinese: the first of the phrases that depend
// on it, however deep, that is said before its verb (一人で行くより: 一人で; 京都に行くより: 行く, 去京都).
int ClauseOpening(const JcSentence& s, int head) {
  int opening = head;
  for (int round = 0; round < kListLimit; ++round) {
    int earlier = 0;
    int steps = 0;
    for (const AgendaItem* it = s.relations; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
      if (it->head != opening || it->dependent == opening || SaidAfterItsVerb(s, it->dependent)) continue;
      if (FirstWordOf(s, it->dependent) < FirstWordOf(s, earlier != 0 ? earlier : opening)) earlier = it->dependent;
    }
    if (earlier == 0) return opening;
    opening = earlier;
  }
  return opening;
}

// A clause as the standard (一人で行くより: 比起一个人去) has 比 before its first word, not between the
// verb and what the verb takes.
void WriteStandardMarker(JcSentence& s, const CaseContext& c, std::string_view text) {
  int opening = IsNominalPhrase(s, c.dependent) ? c.dependent : ClauseOpening(s, c.dependent);
  if (opening == c.dependent || !SlotText(Node(s, opening), 1).empty()) return WriteMarker(s, c, text);
  if (IsActive(s, c.p)) SetSlot(s, opening, 1, text, c.p);
}

// 去年より今年のほうが忙しい: what is compared comes first in Chinese and 比 stands before the
// standard it is measured against (今年比去年忙). The label "G" is taken after the subject.
void TranslateYoriCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"より">(), c)) return;
  if (c.sense == "YR2" && ComparesWhatIsLiked(s, head, dependent)) {
    Label(s, c, "ADV");
    WriteMarker(s, c, zh::kCaseC19);
    SwitchOff(s, c.p);
    return;
  }
  bool compared_after = c.sense == "YR2" && SubjectAfter(s, head, dependent) != 0 && !TopicBefore(s, head, c.p);
  Label(s, c, compared_after ? "G" : "ADV");
  // The standard said after what is compared runs on into the quality with no pause (大家一起去比一个人去开心).
  if (compared_after && Text(Node(s, dependent).text_d) == zh::kComma) SetSideText(s, dependent, SideText::kD, "");
  if (c.sense == "YR1") WriteMarker(s, c, SurfaceIs(s, c.p + 1, Sj<"大きな">()) ? zh::kCaseC18 : zh::kCaseC20);
  if (c.sense == "YR2") {
    bool complement = SayQualityAsComplement(s, head, dependent);
    // A topic compared (今日は昨日よりずっと寒い, 弟は私より背が高い) is said first, with 比 before the
    // standard however far the quality stands.
    bool next_to_head = compared_after || complement || TopicBefore(s, head, c.p) ||
                        OnlyAdverbsBetween(s, dependent, head);
    WriteStandardMarker(s, c, next_to_head ? zh::kCaseC18 : zh::kCaseC19);
  }
  if (c.sense == "YR3") WriteMarker(s, c, zh::kCaseC5);
  SwitchOff(s, c.p);
}

// One "G" item moved after its subject's, or false when none is left to move.
bool MoveOneStandardAfterItsSubject(JcSentence& s) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (Text(it->label) != "G") continue;
    int subject = SubjectAfter(s, it->head, it->dependent);
    if (subject != 0 && MoveAgendaItemAfter(s, it->head, it->dependent, subject)) return true;
  }
  return false;
}

// A degree adverb alone in its phrase said before a quality (一番: 最, とても: 很, ちょっと: 有点), or so
// much as this or that (こんなに, そんなに, あんなに: 这么, 那么); ずっと of a lot more has a rule of its own.
bool IsDegreeOfAQuality(const JcSentence& s, const AgendaItem& it) {
  int w = ChainStart(s, it.dependent);
  if (w <= 0 || ChainEnd(s, it.dependent) != w || IsEveryone(s, w)) return false;
  if (Text(Word(s, ChainStart(s, it.head)).pos_group) != "3") return false;
  if (IsSoMuch(s, w)) return true;
  if (Text(it.label) != "ADV" || !IsAdverb(s, w) || SurfaceIs(s, w, Sj<"ずっと">())) return false;
  std::string_view sub = Text(Word(s, w).pos_subgroup);
  return sub == "2" || sub == "3";
}

// The が phrase of `head` nearest after `dependent` (背が in 父が一番背が高い), or 0.
int PartHadAfter(const JcSentence& s, int head, int dependent) {
  int part = 0;
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != head || Text(it->label) != "D20" || FirstWordOf(s, it->dependent) < FirstWordOf(s, dependent)) continue;
    if (part == 0 || FirstWordOf(s, it->dependent) < FirstWordOf(s, part)) part = it->dependent;
  }
  return part;
}

// One degree adverb moved after the subject that follows it, or false when none is left to move.
bool MoveOneDegreeAfterTheSubject(JcSentence& s) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (!IsDegreeOfAQuality(s, *it)) continue;
    int subject = PartHadAfter(s, it->head, it->dependent);
    if (subject != 0 && MoveAgendaItemAfter(s, it->head, it->dependent, subject)) return true;
  }
  return false;
}

void PlaceTheComparedFirst(JcSentence& s) {
  for (int moves = 0; moves < kListLimit && MoveOneStandardAfterItsSubject(s); ++moves) {
  }
  // 父が一番背が高い, 彼はとても足が速い: the degree stands right before the quality, after the part
  // that has it (父亲个子最高, 他跑得很快 as 他腿很快).
  for (int moves = 0; moves < kListLimit && MoveOneDegreeAfterTheSubject(s); ++moves) {
  }
}

namespace {

// An adverb of time, degree or manner (まだ, もう, なかなか, ずっと, とても) says how the predicate goes,
// and Chinese puts it after the subject (公共汽车还没来, 电车已经开了); one that weighs the whole
// statement (たぶん, きっと, もちろん) may open it as in Japanese.
bool SaysHowThePredicateGoes(const JcSentence& s, int dependent) {
  int leaf = HeadLeafOf(s, dependent);
  return leaf > 0 && leaf <= s.node_count && IsAdverb(s, leaf) && Text(Word(s, leaf).pos_subgroup) != "6";
}

bool MoveOneAdverbAfterItsSubject(JcSentence& s) {
  int steps = 0;
  for (AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (Text(it->label).substr(0, 3) != "ADV" || !SaysHowThePredicateGoes(s, it->dependent)) continue;
    int subject = SubjectAfter(s, it->head, it->dependent);
    if (subject != 0 && MoveAgendaItemAfter(s, it->head, it->dependent, subject)) return true;
  }
  return false;
}

}  // namespace

void PlaceAdverbsAfterTheSubject(JcSentence& s) {
  for (int moves = 0; moves < kListLimit && MoveOneAdverbAfterItsSubject(s); ++moves) {
  }
}

bool IsVerbOfStarting(const JcSentence& s, int head) {
  auto starts = [&](int w) {
    return BaseFormIsOneOf(s, w, {&Sj<"始まる">(), &Sj<"始める">(), &Sj<"はじまる">(), &Sj<"はじめる">(), &Sj<"開始">(),
                                  &Sj<"スタート">()});
  };
  // A verb's stem before 始める (習い始める: 开始学) starts as well.
  int end = ChainEnd(s, head);
  return starts(ChainStart(s, head)) || (IsVerbRenyou(s, end) && end < s.node_count && starts(end + 1));
}

namespace {

// An act going on since a time (去年から習っている: 从去年开始学) is told by 开始: no progressive 在.
void GoesOnSinceTheStart(JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  if (verb > 0) DropTheProgressive(s, verb);
}

}  // namespace

// メニューから選ぶ, 五段階から選べる: what one chooses from is what one chooses among (从菜单中选); a
// noun whose Chinese says inside already (这里面) needs no 中.
bool IsChoiceAmong(const JcSentence& s, const CaseContext& c, int head) {
  int verb = ChainStart(s, head);
  if (!BaseFormIsOneOf(s, verb, {&Sj<"選ぶ">(), &Sj<"えらぶ">(), &Sj<"選べる">(), &Sj<"えらべる">()})) return false;
  if (!Text(Node(s, c.dependent).text_a).empty()) return false;
  std::string_view said = Text(Node(s, c.n).main_text);
  if (said.empty()) said = FirstTranslation(s, c.n);
  return !EndsWithCode(said, zh::kCaseC17) && !EndsWithCode(said, zh::kCaseC9) && !EndsWithCode(said, zh::kInsideFace);
}

// 階段から落ちる, 棚から落ちる: a fall from a thing is from on it and down (从楼梯上摔下来, 从架子上掉
// 下来): 上 after the thing, never after a place or a side; a person falls (摔), as does the speaker
// left unnamed, a thing drops (掉).
bool SayFallFromAThing(JcSentence& s, const CaseContext& c, int head) {
  int verb = ChainStart(s, head);
  if (!BaseFormIs(s, verb, Sj<"落ちる">()) || !IsNounLike(s, c.n) || IsTimeNoun(s, c.n) || IsAgentClass(s, c.n)) return false;
  int subject = RelationDependentByLabel(s, head, "D20");
  if (subject == 0) subject = RelationDependentByLabel(s, head, "D1");
  bool person = subject == 0 || IsAgentClass(s, HeadLeafOf(s, subject));
  if (!SetMainText(s, verb, person ? zh::kFallingDownPerson : zh::kFallingDown)) return false;
  std::string_view code = Text(Word(s, c.n).semantic);
  bool place = code.starts_with("117") || code.starts_with("126") || code.starts_with("147");
  if (!place && Text(Node(s, c.dependent).text_a).empty()) WriteSide(s, c, SideText::kA, zh::kCaseC8);
  return true;
}

void TranslateKaraCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"から">(), c)) return;
  // 从家到车站很远 names both ends and keeps 从.
  if (RelationDependentByLabel(s, head, "D16") == 0 && TranslateDistanceFrom(s, c)) return;
  Label(s, c, "ADV", true);
  if (c.sense == "KR3") {
    WriteMarker(s, c, zh::kCaseC22);
  } else if (c.sense == "KR5") {
    WriteMarker(s, c, IsNounLike(s, c.n) ? zh::kKara : zh::kCaseC5);
  } else if (c.sense == "KR6") {
    WriteMarker(s, c, zh::kKara, 12);
  } else {
    WriteMarker(s, c, zh::kKara);
    // 从 takes a place: a person received from or met is followed by 那里 (从朋友那里借的).
    if ((c.sense == "KR1" || c.sense == "KR2") && IsAgentClass(s, c.n)) WriteSide(s, c, SideText::kA, zh::kKaraPerson);
  }
  bool from = c.sense != "KR3" && c.sense != "KR6" && IsNounLike(s, c.n);
  if (from && IsChoiceAmong(s, c, head)) WriteSide(s, c, SideText::kA, zh::kCaseC17);
  if (from) SayFallFromAThing(s, c, head);
  // A start with no end named says that it starts (从下个月开始涨价); 从十点到八点 names both, and a
  // verb of starting says it itself (从十点开始).
  if (IsTimeNoun(s, c.n) && RelationDependentByLabel(s, head, "D16") == 0 && !IsVerbOfStarting(s, head)) {
    WriteSide(s, c, SideText::kA, zh::kKaraTime);
    GoesOnSinceTheStart(s, head);
  }
  SwitchOff(s, c.p);
}

// 東京で会議が開かれた, 選挙が行われた: news tells an event held as what was held, after the verb and
// with no 被 (在东京举行了会议, 举行了选举), as ある tells what there is.
bool IsEventHeld(JcSentence& s, int head, int noun) {
  int verb = ChainStart(s, head);
  bool passive = Text(Word(s, verb).pos_group) == "2" && (BaseFormIs(s, verb + 1, Sj<"れる">()) ||
                                                           BaseFormIs(s, verb + 1, Sj<"られる">()));
  if (!passive || !SemanticBeginsOrHas(Text(Word(s, noun).semantic), "1305")) return false;
  if (SlotText(Node(s, head), 14) == zh::kFlagPassive) SetSlotText(s, head, 14, "");
  return true;
}

bool IsWishWithoutAgent(const JcSentence& s, int head, int dependent) {
  return BaseFormIs(s, ChainStart(s, head) + 1, Sj<"たい">()) && !IsAgentHead(s, dependent);
}

void TranslateGaCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  // The analyser gives a subject marked with の a が's relation (背の高い人 as 背が高い人).
  if (!FindCaseContext(s, head, dependent, Sj<"が">(), c) && !FindCaseContext(s, head, dependent, Sj<"の">(), c)) return;
  int first = ChainStart(s, head);
  bool after_dewa = BaseFormIs(s, first - 2, Sj<"で">()) && BaseFormIs(s, first - 1, Sj<"は">());
  bool negated = BaseFormIsOneOf(s, first, {&Sj<"ない">(), &Sj<"無い">()}) && !after_dewa;
  bool arimasen = SurfaceIsOneOf(s, first, {&Sj<"あり">(), &Sj<"有り">()}) && SurfaceIs(s, first + 1, Sj<"ませ">()) &&
                  BaseFormIs(s, first + 2, Sj<"ぬ">()) && !after_dewa;
  // A person who likes the thing a clause describes is its subject (兄が好きな料理: 哥哥喜欢的菜).
  bool liker = IsLikingWord(s, first) && Text(Word(s, head).relation) == "D3" &&
               IsOnePerson(s, HeadLeafOf(s, dependent)) && !IsOnePerson(s, HeadLeafOf(s, HeadPhraseOf(s, head)));
  bool liking = !liker && (IsLikingWord(s, first) || BaseFormIsOneOf(s, first, {&Sj<"欲しい">(), &Sj<"ほしい">(), &Sj<"必要だ">()}));
  bool ability = IsAbilityObject(s, head, dependent);
  if (IsWishWithoutAgent(s, head, dependent) || negated || arimasen || liking || ability) {
    if (RelationDependentByLabel(s, head, "D11") == 0) Label(s, c, PhraseHeadOf(s, first) == head ? "OBJ1" : "SUB", true);
  } else {
    // A thing that comes about follows its verb as a thing that is there does (出现了延误, 发生了事故).
    std::string_view said = FirstTranslation(s, first);
    bool existence = BaseFormIsOneOf(s, first, {&Sj<"ある">(), &Sj<"在る">(), &Sj<"有る">()}) ||
                     said == zh::kComesAbout || said == zh::kHappens;
    Label(s, c, existence || IsEventHeld(s, head, c.n) ? "OBJ1" : "SUB", true);
  }
  SwitchOff(s, c.p);
}

void TranslateToCase(JcSentence& s, int head, int dependent, int& rescan) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"と">(), c)) return;
  rescan = 1;
  std::string_view label = "ADV";
  if (c.sense == "TO1") {
    label = ToOneLabel(s, c, rescan);
  } else if (c.sense == "TO2") {
    // The one told comes first and what is said after (明日休むと上司に伝えました: 告诉上司明天休息).
    label = AgendaDependentByLabel(s, head, "OBJ1") != 0 ? "OBJ2" : "OBJ1";
  } else if (c.sense == "TO3") {
    if (BaseFormIsOneOf(s, c.p + 1, {&Sj<"分かる">(), &Sj<"わかる">()}) && BaseFormIs(s, c.p + 2, Sj<"ない">())) {
      WriteSide(s, c, SideText::kB, zh::kCaseC24);
    } else if (FindPrevSurface(s, c.p, Sj<"「">()) != 0 || IsVerbLike(s, c.p + 1)) {
      label = "OBJ1";
    }
  } else if (c.sense == "TO4") {
    WriteMarker(s, c, zh::kTo);  // the partner of a likeness: 和那个一样
  } else if (c.sense == "TO5") {
    label = ToFiveLabel(s, c, rescan);
  } else if (c.sense == "TO6") {
    label = ToSixLabel(s, c);
  }
  if (rescan == 0) return;
  if (!label.empty()) Label(s, c, label, true);
  SwitchOff(s, c.p);
}

namespace {
// 私の家, 彼のうち: a personal pronoun before a home takes no 的 (我家, 他家); everyone's (大家) is
// no one's own.
bool IsPronounsHome(const JcSentence& s, int owner, int home) {
  const TranslationEntry* first = Node(s, owner).translations;
  bool person = first != nullptr && Text(first->class_code) == "R" && IsAgentClass(s, owner) &&
                !BaseFormIsOneOf(s, owner, {&Sj<"みなさん">(), &Sj<"皆さん">(), &Sj<"皆様">(), &Sj<"みんな">()});
  return person && BaseFormIsOneOf(s, home, {&Sj<"家">(), &Sj<"うち">(), &Sj<"実家">()});
}
}  // namespace

// A noun of action before を and する, both gone, says the verb itself (予約をする: 预订).
bool IsActionSaidAsTheVerb(const JcSentence& s, int w) {
  return IsSahenNoun(s, w) && IsActive(s, w) && SurfaceIs(s, w + 1, Sj<"を">()) && !IsActive(s, w + 1) &&
         BaseFormIs(s, w + 2, Sj<"する">()) && !IsActive(s, w + 2);
}

void TranslateNoCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"の">(), c)) return;
  // What a noun of action said as the verb is done to is its object (ホテルの予約をしました: 预订了酒店,
  // 部屋の掃除をしてください: 请打扫房间).
  if (c.sense == "NO1" && c.p + 1 == HeadLeafOf(s, head) && IsActionSaidAsTheVerb(s, c.p + 1)) {
    Label(s, c, "OBJ1", true);
    SetClassLetter(s, dependent, 'z');
    SwitchOff(s, c.p);
    return;
  }
  if (c.sense == "NO1") {
    Label(s, c, "ADJ", true);
    // One of a series counts the noun with no 的 (三番目の駅: 第三个车站).
    if (EndsOrdinalCount(s, c.p - 1)) {
      SwitchOff(s, c.p);
      SetClassLetter(s, dependent, 'z');
    }
    bool title = Text(Word(s, c.p + 1).semantic) == "12490" || SurfaceIs(s, c.p + 2, Sj<"さん">()) ||
                 SurfaceIs(s, c.p + 2, Sj<"様">());
    // 何の asks which kind, as 什么 alone does before its noun (何の仕事: 什么工作, 何の本: 什么书).
    bool what_kind = c.p == c.n + 1 && BaseFormIsOneOf(s, c.n, {&Sj<"何">(), &Sj<"なん">()});
    // A word whose Chinese ends in 的 already (別の道: 别的路) takes no second one.
    if ((IsAgentClass(s, c.n) && title) || IsPronounsHome(s, c.n, c.p + 1) || EndsWithNoText(s, c.n) || what_kind) {
      SwitchOff(s, c.p);
      SetClassLetter(s, dependent, 'z');
    }
    return;
  }
  int after = IsSymbolWord(s, c.p + 1) ? c.p + 2 : c.p + 1;
  // A quality of the noun keeps its 的 (我的重要的朋友); liking is said of the noun as its
  // subject (我喜欢的菜).
  if (c.sense == "NO2" && IsAgentHead(s, c.n) && !IsLikingWord(s, after) &&
      (IsAdjectiveTerminalChecked(s, after) || IsNaAdjectiveAdnominal(s, after))) {
    Label(s, c, "ADJ", true);
    SetSideText(s, HeadOf(s, c.p), SideText::kA, zh::kDe);
  } else {
    Label(s, c, "SUB", true);
    SetClassLetter(s, dependent, 'z');
  }
  SwitchOff(s, c.p);
}

}  // namespace karavel::transfer

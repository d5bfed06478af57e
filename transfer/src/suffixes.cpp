// The suffix and auxiliary-verb phase: aspect, negation, desire, voice and the degree and manner
// suffixes. Most of them vanish and leave a fixed text in a slot of the predicate they follow, or
// split a gap translation of their own around it.
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

// Position of a two-byte QX code in the text, at a character boundary; npos when absent.
std::size_t FindQxCode(std::string_view text, std::string_view code) {
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, code.size()) == code) return i;
    i += IsDoubleByteLead(ByteCode::Qx, static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return std::string_view::npos;
}

// A numeral with 番 and の before a bus names the bus's route (五番のバス: 五路公交车, not 五号的).
bool IsBusRoute(const JcSentence& s, int counter) {
  return counter + 2 <= s.node_count && counter + 2 < kMaxNodes && IsNumeral(s, counter - 1) &&
         SurfaceIs(s, counter, Sj<"番">()) &&
         SemanticBeginsOrHas(Text(Word(s, counter + 2).semantic), "1465");
}

// The particle の before a positional noun, and in a few counter constructions, goes.
void DropNoBeforePositions(JcSentence& s) {
  const std::string& no = Sj<"の">();
  for (int i = 1; i <= s.node_count && i < kMaxNodes && IsUnlinked(s, i); ++i) {
    if (IsCounterSuffix(s, i) && ActiveSurfaceIs(s, i + 1, no) && Text(Node(s, i + 1).main_text).empty()) {
      if (IsBusRoute(s, i)) {
        if (SetMainText(s, i, zh::kBusRoute)) {
          SwitchOff(s, i + 1);
          SetClassLetter(s, HeadOf(s, i + 1), 'z');
        }
      } else if (Text(Word(s, i).semantic).starts_with("11960")) {
        SwitchOff(s, i + 1);
        SetClassLetter(s, HeadOf(s, i + 1), 'z');
      } else if (IsNumeral(s, i - 1) && SurfaceIs(s, i, Sj<"人">()) && IsAgentClass(s, i + 2)) {
        SwitchOff(s, i + 1);
        SwitchOff(s, i);
      }
    } else if (SurfaceIs(s, i, no)) {
      for (const std::string* place : {&Sj<"上">(), &Sj<"下">(), &Sj<"前">(), &Sj<"後">(), &Sj<"右">(),
                                       &Sj<"左">(), &Sj<"中">()}) {
        if (SurfaceIs(s, i + 1, *place)) {
          SwitchOff(s, i);
          break;
        }
      }
    }
  }
}

// A place phrase of the predicate whose case says 在 (駅で待つ, 駅に待つ).
bool HasZaiPlacePhrase(const JcSentence& s, int predicate) {
  for (std::string_view label : {"D12", "D13"}) {
    int d = RelationDependentByLabel(s, predicate, label);
    char name[sizeof(WordRecord::case_value)] = {};
    CopyCaseName(s, d, name, sizeof name);
    if (Text(name) == "DE1" || Text(name) == "NI2") return true;
  }
  return false;
}

// A role one acts in, with として said 作为 and its する silent (医者として働いている): what one does as a
// role is one's work, not an act in progress, and a place on it says 在 already (在医院作为医生工作).
bool ActsInARole(const JcSentence& s, int predicate) {
  int role = RelationDependentByLabel(s, predicate, "D2");
  int verb = role == 0 ? 0 : HeadLeafOf(s, role);
  return verb > 1 && !IsActive(s, verb) && BaseFormIs(s, verb, Sj<"する">()) && SurfaceIs(s, verb - 1, Sj<"と">());
}

// ていて closing the sentence, with at most a final particle after it, asks the listener to stay or
// go on so (待ってて, 先に行ってて).
bool AsksToGoOn(const JcSentence& s, int w) {
  return Text(Word(s, w).conj_form) == "11" && (NothingButEndingAfter(s, w) || EndsBeforeAnAfterthoughtReason(s, w));
}

// ていてください asks the same politely (ここで待っていてください: 请在这里等着, 座っていてください: 请坐着),
// and so does ていて asked as a favour (ここで待っていてもらえますか: 能在这里等着吗).
bool AsksPolitelyToGoOn(const JcSentence& s, int w) {
  if (Text(Word(s, w).conj_form) != "11") return false;
  bool favour = BaseFormIsOneOf(s, w + 1, {&Sj<"もらえる">(), &Sj<"いただける">(), &Sj<"くれる">()});
  if (favour) return AsksOrRequestsAfter(s, w + 1);
  bool kudasai = SurfaceIs(s, w + 1, Sj<"ください">()) || SurfaceIs(s, w + 1, Sj<"下さい">());
  return kudasai && NothingButEndingAfter(s, w + 1);
}

// A time that comes round said as the topic of the predicate (休みの日は, 週末は, 夜は): ている then
// tells what one does then, a habit; a time named from today (今日は, 明日は, 今は) does not.
bool HasRecurringTimeTopic(const JcSentence& s, int predicate) {
  for (int k = 1; k < kMaxNodes - 1 && k < s.node_count && IsLeaf(s, k); ++k) {
    if (!IsTimeNoun(s, k) || !SurfaceIs(s, k + 1, Sj<"は">()) || HeadPhraseOf(s, PhraseHeadOf(s, k)) != predicate) continue;
    std::string_view surface = Text(Word(s, k).surface);
    bool from_today = false;
    for (const std::string* first : {&Sj<"今">(), &Sj<"明">(), &Sj<"昨">(), &Sj<"来">(), &Sj<"先">(), &Sj<"去">(), &Sj<"翌">()}) {
      if (surface.starts_with(*first)) from_today = true;
    }
    return !from_today;
  }
  return false;
}

// Asked what one does at such a time with no one named (休みの日は何をしていますか), the question is
// put to the hearer: 你 after the time (休息日你做什么？). Only the asking word may follow the time: an
// adverb there would stand before 你.
void AskTheHearer(JcSentence& s, int predicate, int link) {
  bool asks = false;
  for (int k = 1; k < kMaxNodes - 2 && k < s.node_count && IsLeaf(s, k); ++k) {
    bool marker = SurfaceIs(s, k + 1, Sj<"は">()) || SurfaceIs(s, k + 1, Sj<"が">()) || SurfaceIs(s, k + 1, Sj<"も">());
    if (!marker || !IsParticle(s, k + 1)) continue;
    if (!IsTimeNoun(s, k) || asks) return;
    asks = IsAskingWord(s, k + 2) && HeadPhraseOf(s, PhraseHeadOf(s, k + 2)) == predicate;
    if (!asks) return;
  }
  if (asks && SlotText(Node(s, predicate), 7).empty()) SetSlot(s, predicate, 7, zh::kHearerAsked, link);
}

// A time long gone hangs on the predicate (昔, 以前, 若い頃, 前 said as 以前): ていた then tells what one did or was
// at that time, which Chinese says as an experience (以前在大阪住过).
bool TellsOfLongAgo(const JcSentence& s, int predicate) {
  for (int k = 1; k < kMaxNodes && k <= s.node_count && IsLeaf(s, k); ++k) {
    bool long_ago = SurfaceIs(s, k, Sj<"昔">()) || SurfaceIs(s, k, Sj<"以前">()) || SurfaceIs(s, k, Sj<"ころ">()) ||
                    SurfaceIs(s, k, Sj<"頃">()) ||
                    (SurfaceIs(s, k, Sj<"前">()) && Text(Node(s, k).main_text) == zh::kBefore);
    if (long_ago && HeadPhraseOf(s, PhraseHeadOf(s, k)) == predicate) return true;
  }
  return false;
}

// A time named before w that is no time long gone (昨日の夜, 今朝, 遅くまで): the act is placed then.
bool PlacedAtATime(const JcSentence& s, int w) {
  for (int k = 1; k < w && k < kMaxNodes; ++k) {
    bool long_ago = SurfaceIs(s, k, Sj<"昔">()) || SurfaceIs(s, k, Sj<"以前">()) || SurfaceIs(s, k, Sj<"ころ">()) ||
                    SurfaceIs(s, k, Sj<"頃">());
    // 子供のころ, 学生の頃: an age of one's life, long gone.
    std::string_view surface = Text(Word(s, k).surface);
    bool of_an_age = EndsWithCode(surface, Sj<"ころ">()) || EndsWithCode(surface, Sj<"頃">()) ||
                     SurfaceIs(s, k + 2, Sj<"ころ">()) || SurfaceIs(s, k + 2, Sj<"頃">());
    if ((IsTimeNoun(s, k) && !long_ago && !of_an_age) || SurfaceIs(s, k, Sj<"まで">())) return true;
  }
  return false;
}

// ていた before ので or から, with the main clause told of now and no time of its own: what one did
// then explains how things are now, an experience (大学で歴史を勉強していたので、よく知っています:
// 在大学学过历史，很了解). Done last night or until late it is what one was doing (聊到很晚).
bool ExplainsHowThingsAreNow(const JcSentence& s, int w) {
  return (SurfaceIs(s, w + 1, Sj<"ので">()) || SurfaceIs(s, w + 1, Sj<"から">())) && !MainClauseInThePast(s) &&
         !PlacedAtATime(s, w);
}

// A noun that takes する said as one Chinese verb (渋滞して: 堵车) leaves its する silent: the noun's own
// line tells the aspect (渋滞している: 在堵车), and a noun that gives none takes none.
int SilentLightVerbsNoun(const JcSentence& s, int t) {
  return t > 1 && !IsActive(s, t) && BaseFormIs(s, t, Sj<"する">()) && IsSahenNoun(s, t - 1) && IsActive(s, t - 1)
             ? t - 1
             : t;
}

// The aspect of the verb before いる, read from its code field.

// どんな仕事をしていますか, 何の本を読んでいますか: a thing asked about by its kind is one's way, a
// habit, not what one is in the middle of (做什么样的工作, 看什么书). The kind word stands in the verb's
// own clause, with no comma or other predicate between.
bool AsksWhatKindOfThing(const JcSentence& s, int verb) {
  for (int k = verb - 1, steps = 0; k >= 1 && steps < kWalkLimit; --k, ++steps) {
    if (IsSymbolWord(s, k) || (IsPredicateWord(s, k) && k < verb - 1)) return false;
    bool kind = BaseFormIsOneOf(s, k, {&Sj<"どんな">(), &Sj<"どういう">(), &Sj<"どのような">()}) ||
                (BaseFormIsOneOf(s, k, {&Sj<"何">(), &Sj<"なん">()}) && SurfaceIs(s, k + 1, Sj<"の">()));
    if (kind && IsActive(s, k)) return true;
  }
  return false;
}

// A span of time counted among the predicate's dependents (二時間待つ, 三年間勉強する).
bool LastsASpan(const JcSentence& s, int predicate) {
  for (std::string_view label : {"D5", "D1"}) {
    int span = RelationDependentByLabel(s, predicate, label);
    if (span == 0) continue;
    int last = ChainEnd(s, span);
    if (SurfaceIs(s, last, Sj<"も">())) --last;
    if (IsCountedSpanOfTime(s, ChainStart(s, span), last)) return true;
  }
  return false;
}

// どのくらい or どれくらい asking how long an act in its clause has gone on (どのくらい中国語を勉強して
// いますか), or 0.
int HowLongAsked(const JcSentence& s, int verb) {
  for (int k = verb - 1, steps = 0; k >= 1 && steps < kWalkLimit; --k, ++steps) {
    if (IsSymbolWord(s, k) || (IsPredicateWord(s, k) && k < verb - 1)) return 0;
    if (IsActive(s, k) && AsksHowLong(s, k)) return k;
  }
  return 0;
}

void TranslateProgressive(JcSentence& s, int w) {
  int t = SurfaceIs(s, w - 1, Sj<"せて">()) || SurfaceIs(s, w - 1, Sj<"させて">()) ? w - 2 : w - 1;
  t = SilentLightVerbsNoun(s, t);
  // Speech drops the い before ます too (待ってます, 住んでました, 待ってません): one word says both.
  bool past = SurfaceIs(s, w, Sj<"いた">()) || SurfaceIs(s, w, Sj<"た">()) || SurfaceIs(s, w, Sj<"ました">()) ||
              (SurfaceIs(s, w, Sj<"い">()) && SurfaceIs(s, w + 1, Sj<"ました">()));
  // A noun after ている, or after the noun's own qualities, is a relative clause's (待っている人,
  // 働いている大きな会社), but the の of explanation is not one: 探しているんですが is still in progress
  // (在找), nor is it after a guess (壊れているようなんですが: 好像坏了). A relative clause of a time long gone tells an experience as a main clause does
  // (昔住んでいた町: 以前住过的城市).
  int noun = WordPastTheNounsQualities(s, w);
  bool modifies_noun = IsNounLike(s, noun) && !IsExplanatoryNo(s, noun) &&
                       !(past && TellsOfLongAgo(s, PhraseHeadOf(s, t)));
  bool negated_or_polite = BaseFormIs(s, w + 1, Sj<"ない">()) || modifies_noun ||
                           SurfaceIs(s, w + 1, Sj<"ませ">()) || SurfaceIs(s, w, Sj<"ませ">()) ||
                           (SurfaceIs(s, w + 2, Sj<"ん">()) && !IsExplanatoryNo(s, w + 2));
  // An act that has lasted a span up to now is said done for that span and still so: 了 after the
  // verb and at the end (二時間待っています: 等了两个小时了, 三年間勉強している: 学了三年了).
  // Asked how long (どのくらい勉強していますか), the span is 多久 in the same place (学了多久了). Done for a
  // span in the past, it is 了 after the verb alone (大阪に二年住んでいました: 在大阪住了两年).
  int phrase = PhraseHeadOf(s, t);
  int asked = negated_or_polite ? 0 : HowLongAsked(s, t);
  bool lasted = asked != 0 || (!negated_or_polite && LastsASpan(s, phrase));
  if (lasted && Text(Node(s, t).text_a).empty()) {
    if (asked != 0) SetMainText(s, asked, zh::kHowLongSoFar);
    SetSideText(s, t, SideText::kA, zh::kAspectFirst);
    if (!past && Text(Node(s, phrase).text_c).empty()) SetSideText(s, phrase, SideText::kC, zh::kAspectFirst);
    SwitchOff(s, w);
    return;
  }
  const TranslationEntry* e = Node(s, t).translations;
  // What one has heard said (と聞いている) is reported as 听说, with no aspect; so is what someone
  // says or said (明日休むと言っていました: 说明天休息, not 在说).
  bool quoted = SurfaceIs(s, t - 1, Sj<"と">()) && IsParticle(s, t - 1) && BaseFormIsOneOf(s, t, {&Sj<"言う">(), &Sj<"いう">()});
  bool reported = Text(Node(s, t).main_text) == zh::kSouHearsay || quoted;
  if (!negated_or_polite && !reported && e != nullptr && Text(e->class_code).starts_with("V") && !Text(e->code).empty()) {
    std::string_view code = Text(e->code);
    std::size_t position = past ? 2 : 1;
    char aspect = position < code.size() ? code[position] : '0';
    // A change whose result lasts (落ちている: 掉了, 閉まっている: 关门了) has lasted so in the past too
    // (財布が落ちていました: 钱包掉了), where the code gives ていた nothing of its own.
    if (past && aspect == '0' && code.size() > 1 && code[1] == '1') aspect = '1';
    // A wait asked for a little while (ちょっと待ってて: 等一下) is brief, not going on.
    bool brief = Text(Node(s, t).text_a) == zh::kBriefly;
    if (brief && (AsksToGoOn(s, w) || AsksPolitelyToGoOn(s, w))) {
      aspect = '0';
    } else if (AsksToGoOn(s, w)) {
      // An action or a state goes on (等着, 拿着); a change is proposed (先去吧).
      if (aspect == '2' || aspect == '3') {
        SetSideText(s, t, SideText::kA, zh::kZhe);
      } else if (int h = HeadOf(s, t); h != 0 && Text(Node(s, h).text_c).empty()) {
        SetSideText(s, h, SideText::kC, zh::kConjecturalSuffix);
      }
      aspect = '0';
    } else if (AsksPolitelyToGoOn(s, w)) {
      // 请 already asks: an action or a state goes on (请等着); a change is only asked for (请先去).
      aspect = (aspect == '2' || aspect == '3') ? '2' : '0';
    }
    int predicate = PhraseHeadOf(s, t);
    // A change whose result was found so before ので is the result (壊れていたので: 因为坏了), not an
    // experience (住んでいたので: 因为住过).
    bool result_found = code.size() > 1 && code[1] == '1';
    bool experience = TellsOfLongAgo(s, predicate) || (ExplainsHowThingsAreNow(s, w) && !result_found);
    if (past && !SaysAHabit(s, predicate) && experience && Text(Node(s, t).text_a).empty()) {
      SetSideText(s, t, SideText::kA, zh::kExperienceGuo);
      SwitchOff(s, w);
      return;
    }
    bool recurring = !past && HasRecurringTimeTopic(s, predicate);
    // A habit is neither going on nor done (星期天去教堂, 每天去学校).
    bool habit = SaysAHabit(s, predicate) || recurring || (!past && AsksWhatKindOfThing(s, t));
    if (aspect == '1' && !habit) SetSideText(s, t, SideText::kA, zh::kAspectFirst);
    if (aspect == '2') SetSideText(s, t, SideText::kA, zh::kZhe);
    // After a place phrase with 在 the progressive 在 would say it twice (在车站等朋友).
    if (aspect == '3' && !HasZaiPlacePhrase(s, predicate) && !habit && !ActsInARole(s, predicate)) {
      EditNode(s, t).mark2 = 'B';
    }
    if (recurring) AskTheHearer(s, predicate, w);
  }
  SwitchOff(s, w);
}

void TranslateBuri(JcSentence& s, int w) {
  int h = HeadOf(s, w - 1);
  if (!IsNotTimeWord(s, w - 1)) {
    if (SetSlot(s, h, 13, zh::kBuriTime, w)) SwitchOff(s, w);
    return;
  }
  SetMainText(s, w, zh::kBuri);
  SetClassOverride(s, w, "N");
}

void TranslateAte(JcSentence& s, int w) {
  int h = HeadOf(s, w - 1);
  if (Node(s, h).next == 0) {
    SetMainText(s, w, zh::kAteNoun);
    return;
  }
  if (!AppendSlot(s, h, 6, zh::kAte, w)) return;
  if (SurfaceIs(s, w + 1, Sj<"に">())) {
    SetMarkFirst(s, h, '*');
    SwitchOff(s, w + 1);
  }
  SwitchOff(s, w);
}

// 行き after a place before の names where a bus or a train goes, said as going there (空港行きのバス:
// 去机场的公共汽车). Said of the bus or train itself with the copula, it runs there: 开往 in the
// copula's place, before the place (この電車は新宿行きです: 这趟火车开往新宿).
void TranslateBoundFor(JcSentence& s, int w) {
  if (w < 2 || !IsNounLike(s, w - 1)) return;
  if (SurfaceIs(s, w + 1, Sj<"の">())) {
    if (AppendSlot(s, HeadOf(s, w - 1), 6, zh::kGoingTo, w)) SwitchOff(s, w);
    return;
  }
  int h = HeadOf(s, w - 1);
  if (!BaseFormIs(s, w + 1, Sj<"だ">()) || SlotText(Node(s, h), 13) != zh::kCopula) return;
  if (SetSlotText(s, h, 13, zh::kBoundFor)) SwitchOff(s, w);
}

// A wish the speaker explains before the clause that asks or tells the rest (上海に行きたいのですが、
// …; もう一泊したいので、…) names its wisher, as one explains oneself: 我想去上海，…. Only a clause with
// no subject or topic of its own but a time; a wish said alone (想休息一下) or asked keeps 想.
bool ExplainsTheSpeakersWish(const JcSentence& s, int w) {
  if (!SurfaceIs(s, w, Sj<"たい">())) return false;
  int j = w + 1;
  for (int steps = 0; steps < 3 && (SurfaceIs(s, j, Sj<"の">()) || SurfaceIs(s, j, Sj<"ん">()) ||
                                    SurfaceIs(s, j, Sj<"です">()) || SurfaceIs(s, j, Sj<"だ">()));
       ++steps) {
    ++j;
  }
  bool joins = SurfaceIs(s, j, Sj<"ので">()) || SurfaceIs(s, j, Sj<"から">()) || SurfaceIs(s, j, Sj<"が">()) ||
               SurfaceIs(s, j, Sj<"けど">()) || SurfaceIs(s, j, Sj<"けれど">()) || SurfaceIs(s, j, Sj<"けれども">());
  if (!joins || !SurfaceIs(s, j + 1, Sj<"、">())) return false;
  for (int k = w - 1, steps = 0; k >= 1 && steps < kWalkLimit; --k, ++steps) {
    if (SurfaceIs(s, k, Sj<"、">()) || SurfaceIs(s, k, Sj<"。">())) break;
    bool subject = IsParticle(s, k) && (SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"が">()) ||
                                        SurfaceIs(s, k, Sj<"も">()));
    if (subject && !IsTimeNoun(s, k - 1)) return false;
  }
  return true;
}

void TranslateDesire(JcSentence& s, int w) {
  int h = HeadOf(s, w - 1);
  if (!AppendSlot(s, h, 5, zh::kDesire, w)) return;
  if (SlotText(Node(s, h), 5) == zh::kDesire && ExplainsTheSpeakersWish(s, w)) SetSlotText(s, h, 5, zh::kSpeakersWish);
  SwitchOff(s, w);
  if (Node(s, h).mark[0] != 'K') return;
  // The が phrase that the template names for the object is plain again: 水が飲みたい.
  int c = LeftSiblingOf(s, h);
  for (int steps = 0; c > 0 && steps < kWalkLimit; ++steps, c = LeftSiblingOf(s, c)) {
    if (!SurfaceIs(s, ChainEnd(s, c), Sj<"が">()) || Node(s, c).mark[0] != 'K') continue;
    SetMarkFirst(s, h, '*');
    SetMarkFirst(s, c, '*');
    EditNode(s, h).template_text[0] = '\0';
    EditNode(s, w - 1).main_text[0] = '\0';
    return;
  }
}

void TranslatePassivePotential(JcSentence& s, int w) {
  int h = HeadOf(s, w);
  SwitchOff(s, w);
  char frame = Word(s, h).frame_code;
  // Going in or out or a result that cannot be reached is left to the negation, which denies it in
  // the complement (出られない: 出不去, 覚えられない: 记不住), as it does the polite form.
  bool in_complement = frame == '5' && !IsPastForm(s, w + 1) && DeniesAbilityInItsComplement(s, w - 1);
  if ((ActiveBaseFormIs(s, w + 1, Sj<"ない">()) || ActiveBaseFormIs(s, w + 1, Sj<"ぬ">())) && !in_complement) {
    if (SetSlotWithPendingOverride(s, h, 6, zh::kNegation, w + 1)) SwitchOff(s, w + 1);
  }
  if (frame == '2') AppendSlot(s, h, 14, zh::kFlagPassive, w);
  if (frame == '5') AppendSlot(s, h, 6, zh::kFlagPotential, w);
}

void TranslateCausative(JcSentence& s, int w) {
  SetSlotText(s, HeadOf(s, w), 14, zh::kCausative);
  SwitchOff(s, w);
}

// させる after a noun said with する (勉強させる, 心配させる) is that act's causative, as the
// auxiliary is after a verb: the noun says the act (让孩子学习).
void TranslateCausativeOfNounActs(JcSentence& s) {
  for (int w = 2; w <= s.last_word && w < kMaxNodes; ++w) {
    if (IsActive(s, w) && Text(Word(s, w).pos_group) == "2" && BaseFormIs(s, w, Sj<"させる">()) && IsSahenNoun(s, w - 1)) {
      TranslateCausative(s, w);
    }
  }
}

void TakePunctuation(JcSentence& s, int w) {
  SwitchOff(s, w);
  SetMainText(s, w, Text(Word(s, w).surface));
}

// A suffix whose dictionary class is T moves its Chinese into its phrase.
void MoveClassTSuffix(JcSentence& s, int w) {
  const TranslationEntry* e = Node(s, w).translations;
  if (e == nullptr || Text(e->class_code) != "T") return;
  if (AppendSlot(s, PhraseHeadOf(s, w), 13, Text(e->chinese), w)) SwitchOff(s, w);
}

// A gap translation of class VT wraps the predicate: the part before the gap comes before it
// (slot 12), the part after it comes after it (text A). Both parts or neither.
void SplitAroundPredicate(JcSentence& s, int h, int w, const TranslationEntry& e) {
  std::string_view chinese = Text(e.chinese);
  std::size_t gap = FindQxCode(chinese, zh::kEllipsis);
  if (gap == std::string_view::npos || !Text(e.class_code).starts_with("VT")) return;
  std::string_view front = chinese.substr(0, gap);
  std::string_view back = chinese.substr(gap + zh::kEllipsis.size());
  TransferRecord& r = EditNode(s, h);
  std::string_view slot12 = SlotText(r, 12);
  if (slot12.size() + front.size() + 1 > sizeof r.slots[0] || Text(r.text_a).size() + back.size() + 1 > sizeof r.text_a) {
    return;
  }
  AppendSlot(s, h, 12, front, w);
  AppendSideText(s, h, SideText::kA, back);
}

}  // namespace

namespace {

// 一日三回, 週に二度, 週に一度: a count of times in each span of time.
bool IsTimesInEachSpan(const JcSentence& s, int k) {
  if (k < 2 || !EndsACountOfTimes(s, k)) return false;
  int count = IsNumeral(s, k - 1) ? k - 1 : k;
  int span = SurfaceIs(s, count - 1, Sj<"に">()) ? count - 2 : count - 1;
  return span >= 1 && IsTimeNoun(s, span);
}

}  // namespace

// A word of how often (毎日, 毎朝, よく, 時々, 一日三回) hangs on the predicate: ている then tells a
// habit, which Chinese says without the 在 of an action going on (每天吃饺子, 每天早上跑步, 一天三次饭后吃药),
// and a past without 了 (经常游泳). A よく switched off said how well (很明白), not how often.
bool SaysAHabit(const JcSentence& s, int predicate) {
  for (int k = 1; k < kMaxNodes && k <= s.node_count && IsLeaf(s, k); ++k) {
    if (!IsActive(s, k)) continue;
    std::string_view surface = Text(Word(s, k).surface);
    bool often = (surface.starts_with(Sj<"毎">()) && IsTimeNoun(s, k)) || IsTimesInEachSpan(s, k) ||
                 BaseFormIsOneOf(s, k, {&Sj<"よく">(), &Sj<"時々">(), &Sj<"ときどき">(),
                                        &Sj<"たいてい">(), &Sj<"普段">(), &Sj<"ふだん">()});
    if (often && HeadPhraseOf(s, PhraseHeadOf(s, k)) == predicate) return true;
  }
  return false;
}

void ApplySuffixTranslation(JcSentence& s, int w) {
  int h = HeadOf(s, w - 1);
  SetClassLetter(s, h, 'z');
  // A word the dictionary does not know comes with an empty translation.
  const TranslationEntry* e = Node(s, w).translations;
  if (FirstTranslation(s, w).empty()) return;
  SwitchOff(s, w);
  bool nu_after_mase = SurfaceIs(s, w + 1, Sj<"ませ">()) && ActiveBaseFormIs(s, w + 2, Sj<"ぬ">());
  if (ActiveBaseFormIs(s, w + 1, Sj<"ない">()) || nu_after_mase || SurfaceIs(s, w + 1, Sj<"ず">())) {
    if (!SetSlotWithPendingOverride(s, h, 2, zh::kNegation, w + 1)) return;
    SwitchOff(s, w + 1);
    if (ActiveBaseFormIs(s, w + 2, Sj<"ぬ">())) SwitchOff(s, w + 2);
    if (BaseFormIs(s, w, Sj<"かねる">())) SetSlot(s, h, 2, zh::kKanenai, w);
    return;
  }
  SplitAroundPredicate(s, h, w, *e);
}

namespace {

// やすい, にくい and づらい after a verb's stem say how easy it is to do: 好 or 不好 before the verb
// (住みやすい: 好住, 使いにくい: 不好用). Eating, drinking, looking, listening and playing say 容易 and
// 不容易, since 好吃, 好喝, 好看, 好听, 好玩 are words of their own for a thing's quality.
bool IsQualityWithHao(const JcSentence& s, int verb) {
  std::string_view said = SaidChinese(s, verb);
  for (std::string_view v : {zh::kChosenDish, zh::kChosenDrink, zh::kLookAt, zh::kListenTo, zh::kPlay}) {
    if (said == v) return true;
  }
  return false;
}

void TranslateEaseOfDoing(JcSentence& s, int w) {
  bool own_word = IsQualityWithHao(s, w - 1);
  bool easy = BaseFormIs(s, w, Sj<"やすい">());
  std::string_view text = easy ? (own_word ? zh::kEasily : zh::kDoneWell) : (own_word ? zh::kNotEasily : zh::kNotWell);
  int h = HeadOf(s, w - 1);
  SetClassLetter(s, h, 'z');
  if (AppendSlot(s, h, 12, text, w)) SwitchOff(s, w);
}

// らしい after a clause, or closing the predicate after a noun, says what one hears or gathers:
// 好像 before the predicate (来月閉店するらしい: 好像下个月关门; 彼は病気らしい: 他好像病了). A noun's らしい
// before another noun or in its く form says what is typical of it (春らしい天気), which is left alone.
bool ClosesThePredicate(const JcSentence& s, int w) {
  if (w >= s.node_count) return true;
  int next = w + 1;
  std::string_view group = Text(Word(s, next).pos_group);
  return IsSymbolWord(s, next) || group == "4" || group == "5" || (group == "9" && Text(Word(s, next).pos_subgroup) != "1") ||
         BaseFormIs(s, next, Sj<"です">());
}

void TranslateRashiiSuffix(JcSentence& s, int w) {
  bool after_clause = IsPredicateWord(s, w - 1) || IsInflectingSuffix(s, w - 1);
  if (after_clause) {
    SetSlot(s, RootOf(s, w), 15, zh::kRashii, w);
    SwitchOff(s, w);
  } else if (IsNounLike(s, w - 1) && ClosesThePredicate(s, w) && !IsAdjectiveRenyou(s, w)) {
    SayNounAsGathered(s, w - 1, w);
  }
}

// 十八歳未満, 二十歳未満の方: a count 未満 closes is one not yet reached, said 未满 before the count
// (未满十八岁, 未满二十岁的人).
void TranslateBelowCount(JcSentence& s, int w) {
  int first = IsCounterSuffix(s, w - 1) ? w - 2 : w - 1;
  if (first < 1 || !IsNumeral(s, first)) return ApplySuffixTranslation(s, w);
  std::string said(zh::kBelowCount);
  said += SaidChinese(s, first);
  if (SetMainText(s, first, said)) SwitchOff(s, w);
}

// 十五分おきに, 一日おき: a count おき closes is the gap between each time, said 每隔 before the count
// (每隔十五分钟, 每隔一天); its に goes.
void TranslateEveryOther(JcSentence& s, int w) {
  int first = IsCounterSuffix(s, w - 1) ? w - 2 : w - 1;
  bool span = first >= 1 && IsTimeNoun(s, first) && SemanticBeginsOrHas(Text(Word(s, first).semantic), "11620");
  if (first < 1 || !(IsNumeral(s, first) || span)) return ApplySuffixTranslation(s, w);
  std::string said(FirstTranslation(s, w));
  said += SaidChinese(s, first);
  if (!SetMainText(s, first, said)) return;
  SwitchOff(s, w);
  if (ActiveSurfaceIs(s, w + 1, Sj<"に">())) SwitchOff(s, w + 1);
}

}  // namespace

void RunSuffixRules(JcSentence& s) {
  DropNoBeforePositions(s);
  TranslateCausativeOfNounActs(s);
  constexpr KeyTest kS = KeyTest::kSurface;
  constexpr KeyTest kB = KeyTest::kBaseForm;
  constexpr WordHandler kApply = ApplySuffixTranslation;
  static const DispatchKey keys[] = {
      {kB, Sj<"いる">(), TranslateProgressive},
      {kB, Sj<"います">(), TranslateProgressive},
      {kB, Sj<"る">(), TranslateProgressive},
      {kS, Sj<"過ぎ">(), kApply},
      {kS, Sj<"すぎ">(), kApply},
      {kS, Sj<"未満">(), TranslateBelowCount},
      {kS, Sj<"あたり">(), kApply},
      {kS, Sj<"当たり">(), kApply},
      {kS, Sj<"当り">(), kApply},
      {kS, Sj<"おき">(), TranslateEveryOther},
      {kS, Sj<"ごと">(), kApply},
      {kS, Sj<"ぶり">(), TranslateBuri},
      {kS, Sj<"目">(), kApply},
      {kS, Sj<"め">(), kApply},
      {kS, Sj<"だらけ">(), kApply},
      {kS, Sj<"気味">(), kApply},
      {kS, Sj<"ぎみ">(), kApply},
      {kS, Sj<"むき">(), kApply},
      {kS, Sj<"向き">(), kApply},
      {kS, Sj<"入り">(), kApply},
      {kS, Sj<"がかり">(), kApply},
      {kS, Sj<"足らず">(), kApply},
      {kS, Sj<"たらず">(), kApply},
      {kS, Sj<"がらみ">(), kApply},
      {kS, Sj<"ぐるみ">(), kApply},
      {kS, Sj<"ならでは">(), kApply},
      {kS, Sj<"ずみ">(), kApply},
      {kS, Sj<"あて">(), TranslateAte},
      {kS, Sj<"宛">(), TranslateAte},
      {kS, Sj<"行き">(), TranslateBoundFor},
      {kS, Sj<"ぞろい">(), kApply},
      {kS, Sj<"ずくめ">(), kApply},
      {kS, Sj<"尽くし">(), kApply},
      {kS, Sj<"づくし">(), kApply},
      {kS, Sj<"無し">(), kApply},
      {kS, Sj<"ごとき">(), kApply},
      {kS, Sj<"如き">(), kApply},
      {kS, Sj<"たて">(), kApply},
      {kS, Sj<"放題">(), kApply},
      {kS, Sj<"ほうだい">(), kApply},
      {kB, Sj<"がちだ">(), kApply},
      {kB, Sj<"気味だ">(), kApply},
      {kB, Sj<"ぎみだ">(), kApply},
      {kB, Sj<"たい">(), TranslateDesire},
      {kB, Sj<"やすい">(), TranslateEaseOfDoing},
      {kB, Sj<"よい">(), kApply},
      {kB, Sj<"にくい">(), TranslateEaseOfDoing},
      {kB, Sj<"らしい">(), TranslateRashiiSuffix},
      {kB, Sj<"がたい">(), kApply},
      {kB, Sj<"難い">(), kApply},
      {kB, Sj<"づらい">(), TranslateEaseOfDoing},
      {kB, Sj<"そうだ">(), kApply},
      {kB, Sj<"いける">(), kApply},
      {kB, Sj<"なる">(), kApply},
      {kB, Sj<"みる">(), kApply},
      {kB, Sj<"得る">(), kApply},
      {kB, Sj<"過ぎる">(), kApply},
      {kB, Sj<"すぎる">(), kApply},
      {kB, Sj<"がる">(), kApply},
      {kB, Sj<"たがる">(), TranslateDesire},
      {kB, Sj<"かかる">(), kApply},
      {kB, Sj<"かける">(), kApply},
      {kB, Sj<"かねる">(), kApply},
      {KeyTest::kActiveBaseForm, Sj<"れる">(), TranslatePassivePotential},
      {KeyTest::kActiveBaseForm, Sj<"られる">(), TranslatePassivePotential},
      {kB, Sj<"しめる">(), TranslateCausative},
      {kB, Sj<"せる">(), TranslateCausative},
      {kB, Sj<"させる">(), TranslateCausative},
      {KeyTest::kActiveBaseForm, Sj<"ない">(), TranslateNegation},
      {KeyTest::kActiveBaseForm, Sj<"ぬ">(), TranslateNegation},
      {kS, Sj<"｡">(), TakePunctuation},
      {kS, Sj<"。">(), TakePunctuation},
      {kS, Sj<"、">(), TakePunctuation},
      {kS, Sj<"，">(), TakePunctuation},
      {kS, ",", TakePunctuation},
      {kS, Sj<"．">(), TakePunctuation},
      {KeyTest::kAny, {}, MoveClassTSuffix},
  };
  DispatchWords(s, {.group = "14"}, keys);
}

}  // namespace karavel::transfer

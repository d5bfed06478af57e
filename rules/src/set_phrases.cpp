// The everyday set phrases of slot 191: at each position two first-match chains, the second run
// whatever the first did. A case ends its chain once its condition holds, even when the effect it
// guards further does not happen. Conditions have no side effects; each case tests its texts
// before the grammar predicates, which cost more and are run at every position.
#include <array>
#include <string>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/sentence.h"

namespace karavel::rules {
namespace {

using Case = bool (*)(JcSentence&, const Anchor&);

bool MainTextEmpty(const JcSentence& s, int w) { return Text(Node(s, w).main_text).empty(); }
void MarkCompleted(JcSentence& s, int w) { EditNode(s, w).mark1 = 'B'; }
bool SubgroupHas(const JcSentence& s, int w, char digit) {
  return Text(Word(s, w).pos_subgroup).find(digit) != std::string_view::npos;
}
bool SemanticIs(const JcSentence& s, int w, std::string_view code) { return Text(Word(s, w).semantic) == code; }

// ---- Chain 1 ----

bool SeeYou(JcSentence& s, const Anchor& a) {  // またね
  if (!a.ActiveSurface(0, Sj<"また">()) || !a.PlainSurface(1, Sj<"ね">())) return false;
  SetMainText(s, a.at(0), zh::kSeeYou);
  return true;
}

// また今度 closing a sentence puts off till another time (また今度ね: 下次吧).
// また with a time that closes what is said parts till then (また明日ね: 明天见; また来週: 下个星期见).
bool SeeYouThen(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(0, Sj<"また">()) || !a.Is(IsTimeNoun, 1)) return false;
  if (!a.Is(IsFinalParticle, 2) && !(a.Is(IsSymbolWord, 2) && !a.PlainSurface(2, Sj<"、">()))) return false;
  SetSideText(s, a.at(1), SideText::kA, zh::kSeeYouThen);
  a.Off(0);
  return true;
}

bool NextTime(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(0, Sj<"また">()) || !a.ActiveSurface(1, Sj<"今度">())) return false;
  if (!a.Is(IsSymbolWord, 2) && !a.Is(IsFinalParticle, 2) && a.at(2) <= s.last_word) return false;
  SetMainText(s, a.at(0), zh::kNextTime);
  a.Off(1);
  return true;
}

// Position n closes the sentence: a symbol, a final particle or the explaining の / ん.
bool ClosesTheSentence(const Anchor& a, int n) {
  return a.Is(IsSymbolWord, n) || a.Is(IsFinalParticle, n) || a.PlainSurfaceIn(n, {Sj<"の">(), Sj<"ん">()});
}

// どうした asked, plain or polite, with or without の (どうしたの, どうしましたか): 怎么了.
bool WhatHappened(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(0, Sj<"どう">()) || !a.ActiveBaseForm(1, Sj<"する">())) return false;
  const int end = a.Is(IsVerbTaForm, 1) ? 2 : a.PlainSurface(2, Sj<"ました">()) ? 3 : 0;
  if (end == 0 || !ClosesTheSentence(a, end)) return false;
  SetMainText(s, a.at(0), zh::kWhatHappened);
  a.Off(1, end - 1);
  return true;
}

// どうする or どうしよう closing the sentence, plain or polite, asks what to do, after a condition too
// (雨だったらどうする: 如果下雨怎么办; どうしよう: 怎么办), never a proposal with 吧.
bool WhatToDo(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(0, Sj<"どう">()) || !a.ActiveBaseForm(1, Sj<"する">()) || a.Is(IsVerbTaForm, 1)) return false;
  const bool polite = a.PlainSurfaceIn(2, {Sj<"ます">(), Sj<"ましょう">()});
  if (!a.ConjFormIs(1, polite ? "7" : "2") && !a.Is(IsVolitionalVerb, 1)) return false;
  const int end = polite ? 3 : 2;
  if (!ClosesTheSentence(a, end)) return false;
  SetMainText(s, a.at(0), zh::kWhatToDo);
  a.Off(1, end - 1);
  return true;
}

// Regards sent through the hearer (田中さんによろしく: 代我向田中先生问好): with (お)伝えください or
// 言ってください the verb is the greeting (请代我向你家人问好), else よろしく itself, and the one greeted
// stands before it as an adverbial, however よろしく was read.
bool RegardsTo(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(0, Sj<"に">()) || !a.ActiveSurfaceIn(1, {Sj<"よろしく">(), Sj<"宜しく">()})) return false;
  const int verb = a.PlainSurfaceIn(2, {Sj<"お">(), Sj<"御">()}) ? 3 : 2;
  if (a.ActiveBaseFormIn(verb, {Sj<"伝える">(), Sj<"つたえる">(), Sj<"言う">(), Sj<"いう">()})) {
    SetSlot(s, a.PhraseHead(0), 6, zh::kRegardsTo, a.at(0));
    SetMainText(s, a.at(verb), zh::kRegards);
    a.Off(1);
    return true;
  }
  if (!a.Is(IsSymbolWord, 2) && Word(s, a.at(2)).right_sibling != 0) return false;
  SetSlot(s, a.PhraseHead(0), 6, zh::kRegardsTo, a.at(0));
  SetMainText(s, a.at(1), zh::kRegards);
  SetText(EditWord(s, a.PhraseHead(0)).case_value, "NI5");
  return true;
}

bool DoAgain(JcSentence& s, const Anchor& a) {  // 書き直す
  if (!a.ActiveBaseFormIn(1, {Sj<"直す">(), Sj<"なおす">()}) || !a.Is(IsVerbRenyou, 0)) return false;
  SetSlot(s, a.at(0), 13, zh::kAnew, a.at(1));
  a.Off(1);
  if (a.Is(IsVerbTaForm, 1)) MarkCompleted(s, a.at(0));
  return true;
}

bool SoSo(JcSentence& s, const Anchor& a) {  // まあまあだ
  if (!a.ActiveBaseForm(0, Sj<"まあまあ">()) || !a.ActiveBaseForm(1, Sj<"だ">())) return false;
  SetMainText(s, a.at(0), zh::kSoSo);
  return true;
}

bool DeSu(JcSentence&, const Anchor& a) {  // です written as で + す
  if (!a.PlainSurface(1, Sj<"す">()) || !(a.PlainSurface(0, Sj<"で">()) || a.Is(IsNaAdjectiveTe, 0))) return false;
  a.Off(1);
  return true;
}

// A noun with を and する that says the action itself (散歩をする: 散步, けがをする: 受伤): を and する
// go, and the noun takes its verb translation, as before a bare する.
// A noun described by どんな, この or 何の (どんな仕事をしていますか, 何の仕事をしていますか) stays the thing
// done: する says 做 before it (做什么样的工作, 做什么工作), where the noun's verb would leave the
// description hanging (什么样的工作).
bool DescribedAsAThingDone(const JcSentence& s, int noun) {
  if (noun < 2) return false;
  bool adnominal = Text(Word(s, noun - 1).pos_group) == "7";
  bool what_kind = noun >= 3 && SurfaceIs(s, noun - 1, Sj<"の">()) && BaseFormIsOneOf(s, noun - 2, {&Sj<"何">(), &Sj<"なん">()});
  return adnominal || what_kind;
}

void SahenNounSaysTheVerb(JcSentence& s, const Anchor& a) {
  if (!a.Is(IsSahenNoun, -1) || !IsActive(s, a.at(-1)) || !MainTextEmpty(s, a.at(1))) return;
  if (DescribedAsAThingDone(s, a.at(-1))) return;
  a.Off(0, 1);
  PreferVerbTranslation(s, a.at(-1));
}

bool TalkWoSuru(JcSentence& s, const Anchor& a) {  // 話をする
  if (!a.PlainSurface(0, Sj<"を">()) || !a.ActiveBaseForm(1, Sj<"する">())) return false;
  if (a.PlainSurface(-1, Sj<"話">())) {
    SetMainText(s, a.at(1), zh::kSpeak);
  } else {
    SahenNounSaysTheVerb(s, a);
  }
  return true;
}

// 掃除はします: an action named with は before する is set against another, and it is still the
// action (但是打扫, 不打扫, 打扫了吗): する says the noun's verb and keeps its tense and negation.
bool ContrastedActionWaSuru(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(0, Sj<"は">()) || !a.Is(IsParticle, 0) || !a.ActiveBaseForm(1, Sj<"する">())) return false;
  int noun = a.at(-1);
  if (!a.Is(IsSahenNoun, -1) || !IsActive(s, noun) || !MainTextEmpty(s, a.at(1))) return true;
  std::string verb = VerbSaidWhole(s, noun);
  if (verb.empty() || !SetMainText(s, a.at(1), verb)) return true;
  a.Off(-1, 0);
  return true;
}

bool TakeAs(JcSentence& s, const Anchor& a) {  // 目標にする, 頼りにする
  if (!a.PlainSurface(0, Sj<"に">()) || !a.ActiveBaseForm(1, Sj<"する">())) return false;
  if (a.PlainSurfaceIn(-1, {Sj<"目標">(), Sj<"頼り">()}) && MainTextEmpty(s, a.at(1))) {
    SetMainText(s, a.at(1), zh::kNiShitewa);
    SetText(EditWord(s, a.PhraseHead(0)).case_value, "NI99");
  }
  return true;
}

// する after 電話 asked as a favour, with ますか, the tone alone or ない (電話してくれる？).
bool AskedAsAFavour(const Anchor& a) {
  return a.PlainBaseFormIn(2, {Sj<"くれる">(), Sj<"もらえる">(), Sj<"いただける">()}) &&
         a.PlainSurfaceIn(3, {Sj<"ます">(), Sj<"？">(), "?", Sj<"ない">(), Sj<"ませ">()});
}

// 電話して asked with no one named calls the speaker (電話して。 電話してください: 给我打电话), and so
// does one asked as a favour (電話してくれる？ 電話してもらえますか: 能给我打电话吗).
bool AskedToCallMe(const Anchor& a) {
  if (!a.PlainBaseForm(1, Sj<"する">()) || !a.Is(IsVerbTeForm, 1) || a.PlainSurface(-1, Sj<"に">())) return false;
  return a.PlainSurfaceIn(2, {Sj<"ください">(), Sj<"下さい">()}) || a.Is(NothingButEndingAfter, 1) || AskedAsAFavour(a);
}

bool Telephone(JcSentence& s, const Anchor& a) {  // 電話に出る, 電話をかける / 入れる / する
  if (!a.ActiveSurface(0, Sj<"電話">())) return false;
  if (AskedToCallMe(a)) {
    SetMainText(s, a.at(0), zh::kCallMe);
    // The call names the speaker: the favour asks only whether the hearer can (能给我打电话吗).
    if (AskedAsAFavour(a) && SlotText(Node(s, a.Head(0)), 13) == zh::kTeMoraeru) SetSlotText(s, a.Head(0), 13, zh::kY6);
    return true;
  }
  int verb = a.at(2);
  bool wo = a.PlainSurface(1, Sj<"を">());
  if (a.PlainSurface(1, Sj<"に">()) && a.ActiveBaseFormIn(2, {Sj<"出る">(), Sj<"でる">()})) {
    SetMainText(s, verb, zh::kAnswerCall);
  } else if (wo && (a.ActiveBaseFormIn(2, {Sj<"かける">(), Sj<"掛ける">(), Sj<"いれる">(), Sj<"入れる">()}) ||
                    a.ActiveBaseForm(2, Sj<"する">()))) {
    SetMainText(s, verb, zh::kMakeCall);
  }
  return true;
}

bool Apology(JcSentence& s, const Anchor& a) {  // 申し訳ありません / ございません / ない
  if (!a.ActiveSurfaceIn(0, {Sj<"申しわけ">(), Sj<"申し訳">(), Sj<"申訳">(), Sj<"申し">()})) return false;
  int last = 0;
  if (a.PlainBaseForm(1, Sj<"ございます">()) && a.PlainSurface(2, Sj<"ん">())) {
    last = 2;
  } else if (a.PlainSurface(1, Sj<"あり">()) && a.PlainSurface(2, Sj<"ませ">()) && a.PlainSurface(3, Sj<"ん">())) {
    last = 3;
  } else if (a.PlainBaseFormIn(1, {Sj<"ない">(), Sj<"訳ない">()})) {
    last = 1;
  }
  if (last != 0) {
    SetMainText(s, a.at(0), zh::kApology);
    a.Off(1, last);
  }
  return true;
}

bool HowLong(JcSentence& s, const Anchor& a) {  // どれくらい時間
  if (!a.PlainSurfaceIn(0, {Sj<"どれくらい">(), Sj<"どのくらい">()}) || !a.ActiveBaseForm(1, Sj<"時間">())) return false;
  SetMainText(s, a.at(1), zh::kTime);
  return true;
}

bool WhoIsIt(JcSentence& s, const Anchor& a) {  // どちらさま
  if (!a.PlainSurface(0, Sj<"どちら">()) || !a.PlainSurfaceIn(1, {Sj<"さま">(), Sj<"様">()})) return false;
  SetMainText(s, a.at(0), zh::kWho);
  return true;
}

bool Oyobi(JcSentence& s, const Anchor& a) {  // AおよびB
  if (!a.PlainSurfaceIn(1, {Sj<"および">(), Sj<"及び">()}) || !a.Is(IsNounLike, 0) || !a.Is(IsNounLike, 2)) return false;
  SetMainText(s, a.at(1), zh::kTomoniWith);
  return true;
}

bool BeyondImagination(JcSentence& s, const Anchor& a) {  // 想像以上
  if (!a.ActiveBaseForm(0, Sj<"想像">()) || !a.ActiveBaseForm(1, Sj<"以上">())) return false;
  SetSlot(s, a.PhraseHead(0), 13, zh::kBeyond, a.at(0));
  a.Off(1);
  return true;
}

// 一時間近く at the end of its phrase: the time phrase (a D6 dependent of the phrase after it)
// moves up to that phrase's own head. The new head goes into the D2 relation slot.
void ReattachNearly(JcSentence& s, int i, int h) {
  int rs = Word(s, h).right_sibling;
  if (Word(s, i).right_sibling != 0 || rs != HeadPhraseOf(s, h) || !HasSCode(s, rs) ||
      Text(Word(s, h).relation) != "D6" || HeadPhraseOf(s, rs) == 0) {
    return;
  }
  int above = HeadPhraseOf(s, rs);
  RemoveRelationBetween(s, rs, h, "D6", nullptr);
  WordRecord& w = EditWord(s, h);
  w.relation_slots[RelationSlotNumber("D6") - 1] = 0;
  w.head_phrase = above;
  w.relation_slots[RelationSlotNumber("D2") - 1] = above;
  AddRelationBetween(s, above, h, "D6", 0);
}

bool Nearly(JcSentence& s, const Anchor& a) {  // 一時間近く
  if (!a.ActiveSurface(0, Sj<"近く">()) || !a.Is(IsTimeNoun, -1)) return false;
  int h = a.Head(-1);
  SetSlot(s, h, 4, zh::kNearly, a.at(0));
  a.Off(0);
  if (h != 0) ReattachNearly(s, a.at(0), h);
  return true;
}

// 週 / 年 / 月 / 日 before a number, opening the phrase: every week, year, month, day.
std::string_view UnitBeforeNumber(const Anchor& a) {
  if (a.ActiveSurface(0, Sj<"週">())) return zh::kEveryWeek;
  if (a.ActiveSurface(0, Sj<"年">())) return zh::kEveryYear;
  if (a.ActiveSurface(0, Sj<"月">())) return zh::kEveryMonth;
  if (a.ActiveSurface(0, Sj<"日">())) return zh::kEveryDay;
  return {};
}

bool EveryUnit(JcSentence& s, const Anchor& a) {
  std::string_view text = UnitBeforeNumber(a);
  if (text.empty() || Word(s, a.at(0)).left_sibling != 0) return false;
  if (!a.Is(IsNumeral, 1) && !a.Is(HasPrefixChar, 1)) return false;
  SetMainText(s, a.at(0), text);
  return true;
}

// 電話する, humbly 電話いたす: する goes, 電話 says the verb (打电话)
bool SahenSuru(JcSentence& s, const Anchor& a) {
  if (!a.ActiveBaseFormIn(0, {Sj<"する">(), Sj<"いたす">(), Sj<"致す">()}) || !a.Is(IsSahenNoun, -1)) return false;
  a.Off(0);
  PreferVerbTranslation(s, a.at(-1));
  return true;
}

// ことで合意する: the で phrase becomes the matter agreed on (case value DEC).
bool AgreeOn(JcSentence& s, const Anchor& a) {
  if (!a.ActiveBaseForm(0, Sj<"合意する">()) || !a.PlainSurface(-1, Sj<"で">()) || !a.PlainSurface(-2, Sj<"こと">())) {
    return false;
  }
  int p = a.PhraseHead(-1);
  if (HeadPhraseOf(s, p) != a.Head(0) || !Text(Word(s, p).case_value).starts_with("DE")) return true;
  SetText(EditWord(s, p).case_value, "DEC");
  a.Off(-2);
  int h2 = a.Head(-1);
  int left = LeftSiblingOf(s, h2);
  if (LeftChildOf(s, h2) == a.at(-2) && IsPredicateDependent(s, left, h2)) SetClassLetter(s, left, 'z');
  return true;
}

bool Stress(JcSentence& s, const Anchor& a) {  // …ことを強調する / 明らかにする
  if (!a.ActiveSurface(0, Sj<"こと">()) || !a.PlainSurface(1, Sj<"を">())) return false;
  if (!a.Is(IsPredicateWord, -1) && !a.PlainBaseFormIn(-1, {Sj<"ない">(), Sj<"いる">()})) return false;
  if (a.PlainBaseFormIn(2, {Sj<"強調する">(), Sj<"明らかにする">()})) {
    a.Off(0);
    SetClassLetter(s, a.Head(-1), 'z');
  }
  return true;
}

bool HearSay(JcSentence& s, const Anchor& a) {  // …とは聞いている
  if (!a.ActiveBaseForm(0, Sj<"聞く">()) || !a.PlainSurface(-2, Sj<"と">()) || !a.PlainSurface(-1, Sj<"は">())) {
    return false;
  }
  if (a.PlainBaseForm(1, Sj<"いる">())) SetMainText(s, a.at(0), zh::kTonoKotoda);
  return true;
}

bool StopAt(JcSentence& s, const Anchor& a) {  // …にとどまる
  if (!a.ActiveBaseForm(2, Sj<"とどまる">()) || !a.PlainSurface(1, Sj<"に">()) || !a.Is(IsVerbLike, 0)) return false;
  SetSlotText(s, a.PhraseHead(1), 7, zh::kOnlyUpTo);
  a.Off(2);
  if (a.Is(IsVerbTaForm, 2)) MarkCompleted(s, a.at(0));
  return true;
}

bool CompanyGroup(JcSentence& s, const Anchor& a) {  // (company)グループ
  if (!a.PlainSurface(0, Sj<"グループ">())) return false;
  if (SemanticIs(s, a.at(-1), "12640")) SetMainText(s, a.at(0), zh::kCompanyGroup);
  return true;
}

bool HasVerbSense(const JcSentence& s, int w) {
  const TranslationEntry* e = Node(s, w).translations;
  for (int steps = 0; e != nullptr && steps < kListLimit; ++steps, e = e->next) {
    if (IsVerbClassCode(Text(e->class_code))) return true;
  }
  return false;
}

// A symptom with が and する or 出る, or with を and 出す, says itself (吐き気がする: 恶心, 咳が出る: 咳嗽,
// 熱が出た: 发烧了, 熱を出した: 发烧了): the verb goes and the symptom takes its verb translation. Only
// a symptom whose Chinese can be said as a verb has one. Had, with が and ある, it says itself too
// (熱がある: 发烧, never 有发烧). With も the symptom comes besides another (熱もある: 也发烧了); denied, it
// is left to the negation (熱もない: 发烧也没有).
bool SymptomComes(JcSentence& s, const Anchor& a) {
  bool also = a.PlainSurface(0, Sj<"も">()) && !IsNegatedPhrase(s, a.PhraseHead(1));
  bool ga = a.PlainSurface(0, Sj<"が">()) || also;
  bool comes = ga && a.ActiveBaseFormIn(1, {Sj<"する">(), Sj<"出る">(), Sj<"でる">()});
  bool brought_on = a.PlainSurface(0, Sj<"を">()) && a.ActiveBaseFormIn(1, {Sj<"出す">(), Sj<"だす">()});
  bool had = ga && a.ActiveBaseFormIn(1, {Sj<"ある">(), Sj<"有る">()});
  if (!comes && !brought_on && !had) return false;
  int noun = a.at(-1);
  if (!IsActive(s, noun) || !Text(Word(s, noun).semantic).starts_with("15710") || !HasVerbSense(s, noun)) return false;
  if (!MainTextEmpty(s, a.at(1))) return false;
  // A fever one has has come on: 发烧了, not the bare 发烧 of a habit.
  if (had && !IsNegatedPhrase(s, a.PhraseHead(1))) MarkCompleted(s, noun);
  // Said as the verb, the symptom takes the 也 of its も before it (也发烧了).
  if (also && !SetSlotText(s, a.PhraseHead(-1), 16, transfer::zh::kMo)) return false;
  a.Off(0, 1);
  PreferVerbTranslation(s, noun);
  return true;
}

// A fever that goes down is the fever, 烧, and its going down, 退 (熱が下がった: 烧退了, 子供の熱が下がらない:
// 孩子的烧不退); the symptom had (发烧) would read as the act of having it.
bool FeverGoesDown(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurfaceIn(0, {Sj<"が">(), Sj<"は">(), Sj<"も">()}) || !a.ActiveBaseFormIn(1, {Sj<"下がる">(), Sj<"さがる">()})) {
    return false;
  }
  int noun = a.at(-1);
  if (!IsActive(s, noun) || !Text(Word(s, noun).semantic).starts_with("15710") || !MainTextEmpty(s, noun)) return false;
  SetMainText(s, noun, zh::kFeverGoingDown);
  return true;
}

// The から phrase before word w in its clause, on the predicate or on the thing itself (台所からにおい
// がする): where the thing sensed comes from; 0 when none.
int PlaceItComesFrom(const JcSentence& s, int w) {
  for (int k = w - 1; k >= 1 && !IsSymbolWord(s, k); --k) {
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"から">())) return PhraseHeadOf(s, k);
  }
  return 0;
}

// A sound, a voice, a smell or a taste with が and する is sensed there (変な味がする: 有奇怪的味道, 音が
// した: 有声音, 音がしなかった: 没有声音); from a place named with から it reaches one, said right after the place
// (台所からいいにおいがする: 从厨房传来好闻的气味).
bool SensedThing(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(0, Sj<"が">()) || !a.ActiveBaseFormIn(1, {Sj<"する">()})) return false;
  if (!a.PlainSurfaceIn(-1, {Sj<"音">(), Sj<"声">(), Sj<"味">(), Sj<"におい">(), Sj<"匂い">(), Sj<"臭い">(), Sj<"香り">()})) {
    return false;
  }
  if (!MainTextEmpty(s, a.at(1))) return false;
  // Denied, there is none of it (音がしなかった: 没有声音).
  int negation = IsNegatedPhrase(s, a.PhraseHead(1)) ? FindNextNegation(s, a.at(2)) : 0;
  if (IsNegatedPhrase(s, a.PhraseHead(1)) && negation == 0) return false;
  int from = negation == 0 ? PlaceItComesFrom(s, a.at(-1)) : 0;
  std::string there(negation != 0 ? transfer::zh::kNotHave : std::string_view());
  there += transfer::zh::kExistsHave;
  bool said = from != 0 ? AppendSideText(s, from, SideText::kA, zh::kSensedComing)
                        : SetSlotText(s, a.PhraseHead(-1), 10, there);
  if (!said) return false;
  if (negation != 0) DropNegation(s, negation);
  a.Off(0, 1);
  return true;
}

// The first phrase of what is felt: the clause, or a phrase of the feeling verb's before it other than
// the speaker as topic, which the parse may hang on the verb (明日は, 彼が: 觉得明天下雨, 我觉得他正确).
int FirstPhraseFelt(const JcSentence& s, int verb_phrase, int clause) {
  int first = clause;
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    int d = it->dependent;
    if (it->head != verb_phrase || FirstWordOf(s, d) >= FirstWordOf(s, first)) continue;
    bool speaker = Text(it->label) == "D1" && FirstTranslation(s, HeadLeafOf(s, d)).starts_with(transfer::zh::kSpeakerAsSubject);
    if (!speaker) first = d;
  }
  return first;
}

// A clause before 気がする (or ような気がする) is what one feels is so: 觉得 before the clause, which
// no longer describes 気 (雨が降る気がする: 觉得会下雨, 忘れた気がする: 觉得忘了). What the parse hung on
// the verb before it belongs to the clause, the speaker as topic aside (明日は雨が降る気がする: 觉得明天
// 下雨, 彼はもう来ない気がする: 觉得他不会来了).
bool FeltThat(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(0, Sj<"が">()) || !a.PlainSurface(-1, Sj<"気">()) || !a.ActiveBaseFormIn(1, {Sj<"する">()})) {
    return false;
  }
  int end = a.at(-2);
  bool seems = BaseFormIs(s, end, Sj<"ようだ">()) || BaseFormIs(s, end, Sj<"みたいだ">());
  if (seems) --end;
  if (end < 1 || (!IsPredicateWord(s, end) && !IsInflectingSuffix(s, end))) return false;
  int clause = PhraseHeadOf(s, end);
  int verb_phrase = a.PhraseHead(1);
  if (clause == 0 || Text(Word(s, clause).relation) != "D3" || !MainTextEmpty(s, a.at(1))) return false;
  if (!SetSlotText(s, FirstPhraseFelt(s, verb_phrase, clause), 1, transfer::zh::kFeelThat)) return false;
  if (seems) SwitchOff(s, end + 1);
  // No longer said before a noun: no 的 after it.
  SetClassLetter(s, clause, 'z');
  SetClassLetter(s, HeadOf(s, end), 'z');
  a.Off(-1, 1);
  return true;
}

// A noun with が or の and ある that the dictionary also gives as a quality says that quality (人気が
// ある: 受欢迎, 人気のある店: 受欢迎的店): ある goes with its particle.
bool QualityHad(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurfaceIn(0, {Sj<"が">(), Sj<"の">()}) || !a.ActiveBaseFormIn(1, {Sj<"ある">(), Sj<"有る">()})) {
    return false;
  }
  // Denied, it stays a thing not had (人気がない: 没有人气).
  int noun = a.at(-1);
  if (!IsActive(s, noun) || Text(Word(s, noun).pos_group) != "6" || !MainTextEmpty(s, a.at(1)) ||
      IsNegatedPhrase(s, a.PhraseHead(1))) {
    return false;
  }
  if (!BringTranslationForward(s, noun, [](const TranslationEntry& e) { return Text(e.class_code).starts_with("A"); })) {
    return false;
  }
  a.Off(0, 1);
  return true;
}

// A shop, a hotel, a bank or a hospital (semantic 126).
bool IsShopOrInstitution(const JcSentence& s, int n) {
  return IsNounLike(s, n) && Text(Word(s, n).semantic).starts_with("126");
}

// A shop or an institution that the clause ending at n describes, past the noun's own qualities.
bool DescribesAShop(const JcSentence& s, int n) { return IsShopOrInstitution(s, WordPastTheNounsQualities(s, n)); }

// 新しくできる: a shop, a station or a hotel that has newly opened (新しくできたカフェ: 新开的咖啡馆). A
// shop that できた describes has opened too, newly (近くにできたスーパー: 附近新开的超市, 最近できた大きな
// スーパー: 最近新开的大超市).
bool NewlyOpened(JcSentence& s, const Anchor& a) {
  if (a.ActiveBaseFormIn(0, {Sj<"できる">(), Sj<"出来る">()}) && a.Is(IsVerbTaForm, 0) && a.Is(DescribesAShop, 0) &&
      !a.PlainSurface(-1, Sj<"新しく">()) && MainTextEmpty(s, a.at(0))) {
    SetMainText(s, a.at(0), std::string(zh::kNewly) + std::string(zh::kOpened));
    return true;
  }
  if (!a.PlainSurface(0, Sj<"新しく">()) || !a.ActiveBaseFormIn(1, {Sj<"できる">(), Sj<"出来る">()})) return false;
  if (!MainTextEmpty(s, a.at(0)) || !MainTextEmpty(s, a.at(1))) return false;
  SetMainText(s, a.at(0), zh::kNewly);
  SetMainText(s, a.at(1), zh::kOpened);
  return true;
}

// A word said alone as a casual reply, with nothing after it but marks and final particles: 無理 declines
// (今日は無理: 今天不行), 本当に asks whether it is so (本当に？: 真的？), まだ asked whether it is still
// not done (まだ？: 还没好吗？), and 本当 said of something named before it is 是真的 (それ、本当？: 那是
// 真的吗？).
bool ShortReply(JcSentence& s, const Anchor& a) {
  if (!a.Is(NothingButEndingAfter, 0) || !MainTextEmpty(s, a.at(0))) return false;
  bool named_before = a.PlainSurfaceIn(-1, {Sj<"、">(), Sj<"は">(), Sj<"が">()});
  if (a.ActiveSurface(0, Sj<"無理">())) {
    SetMainText(s, a.at(0), zh::kNoWay);
  } else if (a.ActiveSurfaceIn(0, {Sj<"本当に">(), Sj<"ほんとに">(), Sj<"ほんとうに">()})) {
    SetMainText(s, a.at(0), zh::kReally);
  } else if (a.ActiveSurfaceIn(0, {Sj<"本当">(), Sj<"ほんと">(), Sj<"ほんとう">()})) {
    SetMainText(s, a.at(0), named_before ? zh::kItIsTrue : zh::kReally);
  } else if (a.ActiveSurface(0, Sj<"まだ">()) && a.at(0) == 1 && a.PlainSurface(1, Sj<"？">())) {
    SetMainText(s, a.at(0), zh::kStillNot);
  } else {
    return false;
  }
  return true;
}

// そう said alone as a reply, with only the copula, the explaining ん and final particles after it:
// asked it is 是吗 (そうか, そうなの？ そうなんですか), explained plainly it is news taken in (そうなんだ:
// 原来是这样), and otherwise it agrees (そうだね, そうだよ, そうですね: 是啊; そうです, そうなんです: 是的).
bool SoItIs(JcSentence& s, const Anchor& a) {
  int so = a.at(0);
  if (!a.ActiveSurface(0, Sj<"そう">()) || !a.PosGroupIs(0, "7") || !MainTextEmpty(s, so)) return false;
  if (so > 1 && !IsSymbolWord(s, so - 1) && Text(Word(s, so - 1).pos_group) != "12") return false;
  bool asked = false, explained = false, polite = false, shared = false;
  int end = so + 1;
  for (; end <= s.last_word && !IsSymbolWord(s, end); ++end) {
    bool copula = BaseFormIs(s, end, Sj<"だ">()) && Text(Word(s, end).pos_group) == "4";
    bool n = SurfaceIs(s, end, Sj<"ん">()) || SurfaceIs(s, end, Sj<"の">());
    bool ka = SurfaceIs(s, end, Sj<"か">()) && IsParticle(s, end);
    if (!copula && !n && !ka && !IsFinalParticle(s, end)) return false;
    asked = asked || ka || (IsFinalParticle(s, end) && SurfaceIs(s, end, Sj<"の">()));
    explained = explained || n;
    polite = polite || (copula && SurfaceIs(s, end, Sj<"です">()));
    shared = shared || (IsFinalParticle(s, end) && SurfaceIs(s, end, Sj<"ね">()));
  }
  asked = asked || (end <= s.last_word && (SurfaceIs(s, end, Sj<"？">()) || SurfaceIs(s, end, "?")));
  SetMainText(s, so, asked               ? zh::kIsThatSo
                     : explained && !polite ? zh::kNowISee
                     : polite && !shared    ? zh::kThatIsSo
                                            : zh::kThatIsRight);
  for (int w = so + 1; w < end; ++w) SwitchOff(s, w);
  // Before a noun の that closes the phrase (そうなの？) the reply modifies nothing: no 的.
  SetClassLetter(s, so, 'z');
  SetClassLetter(s, HeadOf(s, so), 'z');
  return true;
}

// 何 or 誰 before a pointing word, asked (何それ？ 誰あれ？): Chinese says what the thing is (那个是什么？).
bool WhatIsThat(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurfaceIn(0, {Sj<"何">(), Sj<"なに">(), Sj<"誰">(), Sj<"だれ">()}) || a.at(0) != 1) return false;
  if (!a.ActiveSurfaceIn(1, {Sj<"それ">(), Sj<"これ">(), Sj<"あれ">()}) || !a.Is(NothingButEndingAfter, 1)) {
    return false;
  }
  std::string text(FirstTranslation(s, a.at(1)));
  text += zh::kT1;  // 是
  text += FirstTranslation(s, a.at(0));
  SetMainText(s, a.at(1), text);
  a.Off(0);
  return true;
}

// もらえる of a thing, asked, or its polite いただける (水、もらえる？ 地図をもらえますか, 領収書をいただけますか):
// 能给我…吗; after a て-form or denied it is left to the favour rules.
bool CanIHave(JcSentence& s, const Anchor& a) {
  bool receives = a.ActiveBaseFormIn(0, {Sj<"もらえる">(), Sj<"いただける">(), Sj<"頂ける">()});
  if (!receives || a.PlainSurfaceIn(-1, {Sj<"て">(), Sj<"で">()}) || a.Is(IsVerbTeForm, -1)) {
    return false;
  }
  int end = a.PlainSurface(1, Sj<"ます">()) ? 2 : 1;
  if (!a.PlainSurfaceIn(end, {Sj<"？">(), Sj<"か">()}) || !MainTextEmpty(s, a.at(0))) return false;
  if (!AskForOneMore(s, a.at(0), zh::kCanIHaveMore)) SetMainText(s, a.at(0), zh::kCanIHave);
  return true;
}

// A verb alone in the て-form before ごめん says what one is sorry for: Chinese apologises first and
// tells it as done (遅れてごめん: 对不起，迟到了).
bool SorryFor(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurfaceIn(0, {Sj<"ごめん">(), Sj<"ごめんなさい">()}) || !a.Is(IsVerbTeForm, -1) ||
      !a.Is(NothingButEndingAfter, 0)) {
    return false;
  }
  int verb = a.at(-1);
  for (int w = 1; w < verb; ++w) {
    if (!IsSymbolWord(s, w)) return false;
  }
  std::string_view chinese = FirstTranslation(s, verb);
  if (chinese.empty() || chinese.find('/') != std::string_view::npos || !MainTextEmpty(s, verb)) return false;
  std::string text(zh::kSorryFirst);
  text += chinese;
  text += zh::kChangeLe;
  SetMainText(s, verb, text);
  a.Off(0);
  return true;
}

// A negated predicate at offset `at` that denies a worry before it: ない, a denied ある or a denied
// 要る (心配はない, 心配ありません, 心配はいらない).
bool DeniesWorry(const JcSentence& s, const Anchor& a, int at) {
  if (a.ActiveBaseFormIn(at, {Sj<"ない">(), Sj<"無い">()})) return true;
  bool had = a.ActiveBaseFormIn(at, {Sj<"ある">(), Sj<"有る">()});
  bool needed = a.ActiveBaseFormIn(at, {Sj<"要る">(), Sj<"いる">()}) ||
                a.PlainSurfaceIn(at, {Sj<"いら">(), Sj<"いり">(), Sj<"要ら">(), Sj<"要り">()});
  return (had || needed) && IsNegatedPhrase(s, a.PhraseHead(at));
}

// The largest phrase that word w heads: its clause's own phrase, not the sentence around it.
int WholePhraseOf(const JcSentence& s, int w) {
  int phrase = HeadOf(s, w);
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int parent = HeadOf(s, phrase);
    if (parent == 0 || HeadWordOf(s, parent) != w) break;
    phrase = parent;
  }
  return phrase;
}

// The last of the polite and negating auxiliaries right after predicate w (ありません, ないです), or w.
int LastAuxiliaryAfter(const JcSentence& s, int w) {
  while (BaseFormIsOneOf(s, w + 1, {&Sj<"ます">(), &Sj<"ぬ">(), &Sj<"ん">(), &Sj<"だ">(), &Sj<"です">()})) ++w;
  return w;
}

// A worry denied (なくす心配はありません, 雨の心配はない, 心配いりません): there is no need to worry,
// 不用担心, before what is feared (不用担心丢); a worry that is not had reads as a thing owned.
bool NoNeedToWorry(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(0, Sj<"心配">())) return false;
  int at = a.PlainSurfaceIn(1, {Sj<"は">(), Sj<"が">(), Sj<"も">()}) ? 2 : 1;
  if (!DeniesWorry(s, a, at)) return false;
  int last = LastAuxiliaryAfter(s, a.at(at));
  // With no particle the worry is read as the closing predicate only; before a further clause the
  // parser may have hung it on that clause's verb.
  if (at == 1 && !NothingButEndingAfter(s, last)) return false;
  int denied = a.PhraseHead(at);
  if (!SlotText(Node(s, denied), 8).empty()) Slot(EditNode(s, denied), 8).Clear();
  if (!SetSlotText(s, WholePhraseOf(s, a.at(0)), 2, zh::kNoNeedToWorry)) return false;
  if (a.Is(IsAdnominalForm, -1)) SetClassLetter(s, a.Head(-1), 'z');
  if (a.PlainSurface(-1, Sj<"の">()) && a.Is(IsNounLike, -2)) {
    SetClassLetter(s, a.Head(-2), 'z');
    a.Off(-1);
  }
  for (int w = a.at(0); w <= last; ++w) SwitchOff(s, w);
  return true;
}

// (お)仕事は何ですか or 何をしていますか asks what one does for a living: 你做什么工作.
bool WhatIsYourJob(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurfaceIn(0, {Sj<"仕事">(), Sj<"職業">()}) || !a.ActiveSurface(1, Sj<"は">()) ||
      !a.ActiveSurfaceIn(2, {Sj<"何">(), Sj<"なん">(), Sj<"なに">()})) {
    return false;
  }
  int end = a.at(3);
  if (a.PlainSurface(3, Sj<"を">()) && a.PlainBaseForm(4, Sj<"する">())) {
    end = a.at(5);
    while (end <= s.last_word && end < kMaxNodes && Text(Word(s, end).pos_group) == "14") ++end;
  } else if (a.PlainBaseForm(3, Sj<"だ">())) {
    end = a.at(4);
  } else {
    return false;
  }
  if (end > s.last_word || !(IsFinalParticle(s, end) || IsSymbolWord(s, end))) return false;
  SetMainText(s, a.at(2), zh::kWhatIsYourJob);
  if (a.at(0) > 1 && Text(Word(s, a.at(0) - 1).pos_group) == "13") SwitchOff(s, a.at(0) - 1);
  a.Off(0, 1);
  for (int w = a.at(3); w < end; ++w) SwitchOff(s, w);
  return true;
}

constexpr std::array<Case, 39> kChain1 = {
    SeeYou, NextTime, SeeYouThen, WhatHappened, WhatToDo, RegardsTo, DoAgain, SoSo, DeSu, TalkWoSuru, ContrastedActionWaSuru, TakeAs, Telephone, Apology, HowLong,
    WhoIsIt, Oyobi, BeyondImagination, Nearly, EveryUnit, SahenSuru, AgreeOn, Stress, HearSay, StopAt, CompanyGroup,
    SymptomComes, SensedThing, FeltThat, FeverGoesDown, QualityHad, NewlyOpened, ShortReply, SoItIs, WhatIsThat, CanIHave, SorryFor,
    NoNeedToWorry, WhatIsYourJob};

// ---- Chain 2 ----

bool WithoutDoing(JcSentence& s, const Anchor& a) {  // 休むことなく
  if (!a.ActiveSurface(2, Sj<"なく">()) || !a.PlainSurface(1, Sj<"こと">()) || !a.Is(IsVerbLike, 0)) return false;
  int h = a.Head(0);
  SetSlot(s, h, 8, zh::kT2, a.at(2));
  a.Off(1, 2);
  SetClassLetter(s, h, 'z');
  return true;
}

bool ComeAlong(JcSentence& s, const Anchor& a) {  // …をやってくる
  if (!a.PlainSurface(0, Sj<"を">()) || !a.PlainBaseFormIn(1, {Sj<"やってくる">(), Sj<"やって来る">()})) return false;
  SetMainText(s, a.at(1), zh::kCome);
  return true;
}

bool GoodBadThing(JcSentence& s, const Anchor& a) {  // いい人, 悪いこと
  if (!a.ActiveSurfaceIn(0, {Sj<"悪い">(), Sj<"わるい">(), Sj<"いい">(), Sj<"良い">()}) || !a.Is(IsNounLike, 1)) {
    return false;
  }
  if (a.ActiveSurfaceIn(1, {Sj<"こと">(), Sj<"事">(), Sj<"人">()})) SetClassLetter(s, a.Head(0), 'z');
  return true;
}

bool FromNow(JcSentence& s, const Anchor& a) {  // これから
  if (!a.ActiveSurface(0, Sj<"これ">()) || !a.ActiveSurface(1, Sj<"から">())) return false;
  SetMainText(s, a.at(0), zh::kFromNow);
  a.Off(1);
  return true;
}

bool InAccordance(JcSentence& s, const Anchor& a) {  // …に則する
  if (!a.ActiveSurface(0, Sj<"に">()) || !a.ActiveBaseForm(1, Sj<"則する">())) return false;
  SetSlot(s, a.PhraseHead(0), 13, zh::kToori, a.at(1));
  a.Off(0, 1);
  return true;
}

bool CarryOut(JcSentence& s, const Anchor& a) {  // 調査を行った
  if (!a.PlainSurface(0, Sj<"を">()) || !a.ActiveSurfaceIn(1, {Sj<"行って">(), Sj<"行った">()})) return false;
  if (MainTextEmpty(s, a.at(1))) SetMainText(s, a.at(1), zh::kCarryOut);
  return true;
}

bool InCase(JcSentence& s, const Anchor& a) {  // 雨が降った場合
  if (!a.ActiveBaseForm(0, Sj<"場合">()) || !a.Is(IsVerbLike, -1)) return false;
  int i = a.at(0);
  if (FindPrevActiveSurface(s, i, Sj<"もし">()) == 0) SetSlot(s, a.Root(0), 7, zh::kT4, i);
  a.Off(0);
  SetClassLetter(s, LeftSiblingOf(s, a.Head(0)), 'z');
  SetClassLetter(s, i - 1, 'z');
  return true;
}

// A noun with の before 場合 is a case one is told of, said with 的话 after it (雨天の場合は中止: 雨天的话取消;
// 子供の場合は無料: 孩子的话免费), no 的 and no 情况 between.
bool InCaseOfANoun(JcSentence& s, const Anchor& a) {  // 雨天の場合
  if (!a.ActiveBaseForm(0, Sj<"場合">()) || !a.PlainSurface(-1, Sj<"の">()) || !a.Is(IsNounLike, -2)) return false;
  if (!SetMainText(s, a.at(0), zh::kSounara)) return false;
  a.Off(-1);
  SetClassLetter(s, LeftSiblingOf(s, a.Head(0)), 'z');
  SetClassLetter(s, a.at(-2), 'z');
  return true;
}

bool Before(JcSentence& s, const Anchor& a) {  // …に先立って
  if (!a.PlainSurface(0, Sj<"に">()) || !a.ActiveBaseFormIn(1, {Sj<"先立つ">(), Sj<"先だつ">(), Sj<"さきだつ">()})) {
    return false;
  }
  int p = a.PhraseHead(0);
  SetSlot(s, p, 6, zh::kUeIn, a.at(1));
  SetSideText(s, p, SideText::kA, zh::kNaiUchi);
  a.Off(0, 1);
  return true;
}

bool PartOf(JcSentence& s, const Anchor& a) {  // …の一部
  if (!a.ActiveSurface(0, Sj<"一部">()) || !(a.PlainSurface(-1, Sj<"の">()) || a.PlainSurface(1, Sj<"の">()))) return false;
  SetMainText(s, a.at(0), zh::kPart);
  return true;
}

bool Anew(JcSentence& s, const Anchor& a) {  // あらためて
  if (!a.ActiveSurfaceIn(0, {Sj<"あらためて">(), Sj<"改めて">()})) return false;
  SetMainText(s, a.at(0), zh::kAnew);
  SetClassOverride(s, a.at(0), "F");
  return true;
}

bool Following(JcSentence& s, const Anchor& a) {  // …に続いて
  if (!a.PlainSurface(0, Sj<"に">()) || !a.ActiveSurface(1, Sj<"続いて">())) return false;
  SetMainText(s, a.at(1), zh::kFollowing);
  return true;
}

bool AfterDoing(JcSentence& s, const Anchor& a) {  // 食べたあと
  if (!a.ActiveSurfaceIn(1, {Sj<"あと">(), Sj<"後">()}) || !a.Is(IsVerbLike, 0)) return false;
  SetClassLetter(s, a.Head(0), 'z');
  SetClassLetter(s, a.at(0), 'z');
  return true;
}

// 問題なく, 遠慮なく: a common noun (subgroup holding 1 or 2; 10, the time nouns, too) + なく.
bool WithoutNoun(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  if (!a.ActiveSurface(1, Sj<"なく">()) || !a.PosGroupIs(0, "6") || !(SubgroupHas(s, i, '1') || SubgroupHas(s, i, '2'))) {
    return false;
  }
  int p = a.PhraseHead(0);
  SetSlot(s, p, 13, zh::kNashide, i + 1);
  SetSideText(s, p, SideText::kA, zh::kWithoutAdverb);
  a.Off(1);
  return true;
}

bool EvenIf(JcSentence& s, const Anchor& a) {  // 高くても written 高くて + も
  int i = a.at(0);
  if (!a.ActiveSurface(1, Sj<"も">()) || !IsActive(s, i) || !CodeInList("|18|19|20|", Text(Word(s, i).conj_type)) ||
      !a.ConjFormIs(0, "10")) {
    return false;
  }
  SetSlot(s, a.Head(0), 7, zh::kT3, i);
  return true;
}

bool AndAlso(JcSentence& s, const Anchor& a) {  // それと、
  if (!a.ActiveSurface(0, Sj<"それ">()) || !a.ActiveSurface(1, Sj<"と">()) || !a.PlainSurfaceIn(2, {Sj<"、">(), Sj<"､">()}) ||
      !(a.at(0) == 1 || a.Is(IsSymbolWord, -1))) {
    return false;
  }
  SetMainText(s, a.at(0), zh::kAndAlso);
  a.Off(1);
  return true;
}

// ずっと安い; after a standard also a quality had by a part (私よりずっと背が高い: 比我个子高得多), where
// ずっと before N が A would otherwise say "all along".
bool MuchMore(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(0, Sj<"ずっと">())) return false;
  int quality = 1;
  if (!a.Is(IsIAdjective, 1)) {
    bool part_had = a.ActiveSurface(-1, Sj<"より">()) && a.Is(IsNominalPhrase, 1) && a.ActiveSurface(2, Sj<"が">()) &&
                    a.Is(IsIAdjective, 3);
    if (!part_had) return false;
    quality = 3;
  }
  SetSideText(s, a.at(quality), SideText::kA, zh::kMuchMore);
  a.Off(0);
  return true;
}

bool EvenDownTo(JcSentence& s, const Anchor& a) {  // …に至るまで
  if (!a.ActiveSurface(1, Sj<"に">()) || !a.ActiveSurface(2, Sj<"至るまで">())) return false;
  SetSlotText(s, a.PhraseHead(0), 13, zh::kUpTo);
  a.Off(1, 2);
  return true;
}

// The weekday after a date, in brackets: 五日（月）.
std::string_view Weekday(const Anchor& a) {
  if (a.ActiveSurface(0, Sj<"日">())) return zh::kSunday;
  if (a.ActiveSurface(0, Sj<"月">())) return zh::kMonday;
  if (a.ActiveSurface(0, Sj<"火">())) return zh::kTuesday;
  if (a.ActiveSurface(0, Sj<"水">())) return zh::kWednesday;
  if (a.ActiveSurface(0, Sj<"木">())) return zh::kThursday;
  if (a.ActiveSurface(0, Sj<"金">())) return zh::kFriday;
  if (a.ActiveSurface(0, Sj<"土">())) return zh::kSaturday;
  return {};
}

bool WeekdayInBrackets(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurfaceIn(-1, {Sj<"（">(), Sj<"(">()}) || !a.PlainSurfaceIn(1, {Sj<"）">(), Sj<")">()}) ||
      !a.Is(IsTimeClass, -2)) {
    return false;
  }
  if (std::string_view day = Weekday(a); !day.empty()) SetMainText(s, a.at(0), day);
  return true;
}

bool CalledName(JcSentence& s, const Anchor& a) {  // 田中と申します
  int i = a.at(0);
  if (!a.ActiveSurface(0, Sj<"と">()) || !a.ActiveBaseForm(1, Sj<"申す">())) return false;
  bool name = (a.PosGroupIs(-1, "6") && SubgroupHas(s, i - 1, '5')) || SemanticIs(s, i - 1, "12490");
  if (Text(Node(s, i + 1).mark) != "K" && name) {
    int q = Word(s, i).parent;
    if (!Text(Word(s, q).case_value).empty()) SetText(EditWord(s, q).case_value, "TO3");
    SetMainText(s, i + 1, zh::kCalled);
  }
  return true;
}

bool YearsOld(JcSentence& s, const Anchor& a) {  // 二十歳
  if (!a.ActiveSurfaceIn(1, {Sj<"才">(), Sj<"歳">()}) || !a.Is(IsNumeral, 0)) return false;
  if (!a.PosGroupIs(0, "14")) SetMainText(s, a.at(1), zh::kYearsOld);
  return true;
}

// 前から with no noun before it, before a verb, an adjective or a wish: since long before, 一直 (前から行きたかった
// 島: 一直想去的岛, 前から知っている: 一直知道). After の it is a place (駅の前から: 从车站前面), before
// a count a position (前から三番目).
bool AllAlong(JcSentence& s, const Anchor& a) {
  if (!a.PlainSurface(0, Sj<"前">()) || !a.ActiveSurface(1, Sj<"から">()) || !MainTextEmpty(s, a.at(0))) return false;
  if (a.at(0) > 1 && !a.PlainSurfaceIn(-1, {Sj<"、">(), Sj<"は">(), Sj<"も">()})) return false;
  if (!a.PosGroupIs(2, "2") && !a.PosGroupIs(2, "3") && !a.PosGroupIs(2, "8")) return false;
  SetMainText(s, a.at(0), transfer::zh::kAllAlong);
  a.Off(1);
  return true;
}

// 済ませておく: the activity is finished beforehand, made ready (买好东西) rather than through (买完东西).
bool FinishedBeforehand(const Anchor& a) {
  int at = a.PlainSurfaceIn(1, {Sj<"て">(), Sj<"で">()}) ? 2 : 1;
  return a.Is(IsVerbTeForm, 0) && a.PlainBaseFormIn(at, {Sj<"おく">(), Sj<"置く">()});
}

// The activity finished by the verb at w: its object right before it, or the topic of its clause
// named with は or も (買い物は金曜日に済ませる); 0 when none.
int ActivityOf(const JcSentence& s, int w) {
  if (SurfaceIs(s, w - 1, Sj<"を">())) return w - 2;
  for (int k = w - 1; k > 1 && !IsSymbolWord(s, k) && !IsPredicateEnd(s, k); --k) {
    if ((SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"も">())) && IsParticle(s, k)) return k - 1;
  }
  return 0;
}

// An activity finished with 済ませる is said with its own verb and 完, or 好 when finished beforehand
// (買い物を済ませる: 买完东西, 済ませておく: 先买好东西; 朝ご飯を済ませた: 吃完早饭了); 办完 names an errand
// run. A meal named as the topic stays there (朝ご飯はもう済ませた: 早饭已经吃完了).
bool ActivityFinished(JcSentence& s, const Anchor& a) {
  if (!a.ActiveBaseFormIn(0, {Sj<"済ませる">(), Sj<"済ます">(), Sj<"すませる">(), Sj<"すます">()})) return false;
  int noun = ActivityOf(s, a.at(0));
  if (noun <= 0 || !IsActive(s, noun) || !MainTextEmpty(s, noun) || !MainTextEmpty(s, a.at(0))) return true;
  std::string_view chinese = FirstTranslation(s, noun);
  std::size_t slash = FindByteInText(chinese, '/');
  std::string verb;
  std::string object;
  if (slash != std::string_view::npos && slash > 0) {
    verb = chinese.substr(0, slash);
    object = chinese.substr(slash + 1);
  } else if (Text(Word(s, noun).semantic).starts_with("14310")) {  // a meal
    verb = zh::kMealEaten;
    object = chinese;
  } else {
    return true;
  }
  verb += FinishedBeforehand(a) ? transfer::zh::kMadeReady : transfer::zh::kFinishedDoing;
  if (noun == a.at(-2)) {
    if (SetMainText(s, a.at(0), verb + object)) a.Off(-2, -1);
  } else if (slash != std::string_view::npos) {
    // The thing of an activity named as the topic is what the finishing is done to: 把 before the
    // verb (買い物は早めに済ませよう: 早点把东西买完吧).
    if (SetMainText(s, a.at(0), std::string(zh::kNS1) + object + verb)) {
      SwitchOff(s, noun);
      SwitchOff(s, noun + 1);
    }
  } else if (SetMainText(s, noun, object)) {
    SetMainText(s, a.at(0), verb);
  }
  return true;
}

// The clause before word w, up to its comma, ends in a condition (行くと、 着いたら、 行けば、).
bool AfterACondition(const JcSentence& s, int w) {
  int comma = w - 1;
  while (comma > 1 && !SurfaceIs(s, comma, Sj<"、">())) --comma;
  int last = comma - 1;
  if (comma <= 1) return false;
  bool to = SurfaceIs(s, last, Sj<"と">()) && IsParticle(s, last);
  return to || IsConditionalForm(s, last) || SurfaceIs(s, last, Sj<"ば">()) || SurfaceIs(s, last, Sj<"たら">());
}

// 見えてくる: a thing coming into view as one goes is what one will be able to see, 能看到, with 就
// after a condition (まっすぐ行くと、左側に病院が見えてきます: …，左边就能看到医院); come into view, it
// was seen (海が見えてきました: 看到了海).
bool ComesIntoView(JcSentence& s, const Anchor& a) {
  if (!a.ActiveBaseFormIn(0, {Sj<"見える">(), Sj<"みえる">()}) || !a.Is(IsVerbTeForm, 0) ||
      !a.PlainBaseFormIn(1, {Sj<"くる">(), Sj<"来る">()})) {
    return false;
  }
  if (!MainTextEmpty(s, a.at(0))) return true;
  if (a.Is(IsVerbTaForm, 1) || a.PlainSurface(2, Sj<"ました">())) {
    if (!SetMainText(s, a.at(0), transfer::zh::kSeenThere)) return true;
    SetSideText(s, a.at(0), SideText::kA, transfer::zh::kAspectFirst);
  } else {
    int phrase = a.Head(0);
    if (!SlotText(Node(s, phrase), 17).empty() || !SetMainText(s, a.at(0), transfer::zh::kSeenThere)) return true;
    if (AfterACondition(s, a.at(0))) SetSlotText(s, phrase, 17, transfer::zh::kThenAtOnce);
    AppendSlotText(s, phrase, 17, zh::kY6);  // 能
  }
  SwitchOff(s, a.at(1));
  return true;
}

// Vのを少し待つ: the act waited for is done after the wait, 再 before it (返すのを少し待ってください:
// 请等一下再还; was 请等一下还).
bool WaitBeforeDoing(JcSentence& s, const Anchor& a) {
  if (!a.ActiveBaseFormIn(0, {Sj<"待つ">(), Sj<"まつ">()}) || !a.PlainSurfaceIn(-1, {Sj<"少し">(), Sj<"ちょっと">()}) ||
      !a.PlainSurface(-2, Sj<"を">()) || !a.PlainSurface(-3, Sj<"の">()) || !a.Is(IsVerbBaseForm, -4)) {
    return false;
  }
  int act = a.Head(-4);
  if (SlotText(Node(s, act), 2).empty()) SetSlotText(s, act, 2, zh::kMouMore);  // 再
  return true;
}

constexpr std::array<Case, 25> kChain2 = {
    WithoutDoing, ComeAlong, GoodBadThing, FromNow,     InAccordance, CarryOut, InCase, InCaseOfANoun,
    Before,       PartOf,    Anew,         Following,   AfterDoing,   WithoutNoun, EvenIf,
    AndAlso,      MuchMore,  EvenDownTo,   WeekdayInBrackets, CalledName, YearsOld, AllAlong, ActivityFinished, ComesIntoView, WaitBeforeDoing};

template <std::size_t N>
void RunChain(JcSentence& s, const Anchor& a, const std::array<Case, N>& chain) {
  for (Case c : chain) {
    if (c(s, a)) return;
  }
}

}  // namespace

void ExprGroupSetPhrase(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    RunChain(s, a, kChain1);
    RunChain(s, a, kChain2);
  });
}

}  // namespace karavel::rules

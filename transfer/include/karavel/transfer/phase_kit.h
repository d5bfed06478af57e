#pragma once
// What the transfer phases and the expression rules are written in, beside the rule kit: the
// particle-style dispatcher, the two scan forms of a rule, and the writers of a rule's effects.
//
// Every writer of a Chinese text checks the fit first: a text that does not fit its field is not
// written, and the field keeps what it held (a cut rule text would be wrong Chinese). Writers
// return whether they wrote.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "karavel/transfer/kit.h"
#include "karavel/transfer/records.h"

namespace karavel::transfer {

// The word's base form is one of `texts` (Shift-JIS, as Sj<> gives them).
bool BaseFormIsOneOf(const JcSentence& s, int w, std::initializer_list<const std::string*> texts);

// ---- Writers of effects ----

// Clears the active flag: the word is consumed and emits nothing.
void SwitchOff(JcSentence& s, int w);
bool SetMainText(JcSentence& s, int w, std::string_view text);
bool AppendMainText(JcSentence& s, int w, std::string_view text);

// Slot k (1-17) of node n := text, and the slot's link := link. Slots 11 and 17 have no link.
bool SetSlot(JcSentence& s, int n, int k, std::string_view text, int link);
bool AppendSlot(JcSentence& s, int n, int k, std::string_view text, int link);
// The same where a rule names no link: the link stays as it was.
bool SetSlotText(JcSentence& s, int n, int k, std::string_view text);
bool AppendSlotText(JcSentence& s, int n, int k, std::string_view text);
void SetSlotLink(JcSentence& s, int n, int k, int link);

enum class SideText { kA, kB, kC, kD, kE };
bool SetSideText(JcSentence& s, int n, SideText which, std::string_view text);
bool AppendSideText(JcSentence& s, int n, SideText which, std::string_view text);

void SetClassLetter(JcSentence& s, int n, char letter);
bool SetClassOverride(JcSentence& s, int n, std::string_view code);
// The first character of node n's mark ("*", "K", "?"); the rest of the mark stays.
void SetMarkFirst(JcSentence& s, int n, char c);

// A 何-word that asks for a time, a date or a count (何時, 何曜日, 何日, 何人; not 何か, 何も):
// its Chinese (几点, 星期几, 几个人) is a predicate by itself, as a time or a number is.
bool AsksForNumber(const JcSentence& s, int w);
// A question or a request after word w in its sentence.
bool AsksOrRequestsAfter(const JcSentence& s, int w);
// A verb whose Chinese is a going or coming in or out: two characters, the last 去 or 来 (出去, 回来).
bool GoesInOrOut(const JcSentence& s, int verb);
// A verb whose ability denied is said inside its complement: going in or out (出不去) or a verb said
// with its result (记住: 记不住, 找到: 找不到, 听懂: 听不懂).
bool DeniesAbilityInItsComplement(const JcSentence& s, int verb);
// A verb whose object may be a question (知る, 分かる, 教える, 聞く, 調べる ...).
bool TakesEmbeddedQuestion(const JcSentence& s, int w);
// The の between a predicate and the か of a question (何時に来るのか, 降りればいいのか), which says
// nothing of its own.
bool IsNoOfAQuestion(const JcSentence& s, int w);
// The verb of knowing, asking or telling whose object is the question that the か at k closes
// (何時に始まるか知っていますか, 空いているかどうか聞いてください), or 0.
int EmbeddedQuestionVerb(const JcSentence& s, int k);
// A question word before か with its copula left out (いくらか教えて, トイレがどこか教えて). The words that
// also make indefinites with か (誰か someone, 何か, どこか, いつか someday) ask only after a subject.
bool AsksWithoutPredicate(const JcSentence& s, int w);
// A word that makes a sentence a question by itself, so a final か adds no 吗: the question words
// of the kit, なに/なん, どうやって and the 何-words that ask for a number.
bool IsAskingWord(const JcSentence& s, int w);
// A volitional verb before the final か at ka with no word that asks before it proposes or offers
// (行こうか: 走吧, 手伝おうか: 我来帮忙吧); it asks nothing.
bool ProposesWithKa(const JcSentence& s, int ka);
// する, いたす or 致す at w after お or ご and the act it humbles (お持ちする, ご案内いたします): the
// speaker does it for the one honoured.
bool IsHumbleAct(const JcSentence& s, int w);
// A が phrase before w names who does what follows (私が持ちます).
bool NamesADoerBefore(const JcSentence& s, int w);
// The もう of the clause before word i, or 0 (もう帰らなきゃ, もう寝たほうがいい).
int MouBefore(const JcSentence& s, int i);
// あげる or やる at k after a verb in its て-form: a favour done for someone (持ってあげる, 教えてやる).
bool IsAFavourDone(const JcSentence& s, int k);
// The favour done at k offered with ようか (荷物、持ってあげようか: 我来拿行李吧; 教えてあげましょうか:
// 我来告诉你吧): the speaker does it, and for the hearer.
bool OffersAFavour(const JcSentence& s, int k);

// The copula that a noun predicate ending in word w takes: 在 for a place pronoun (どこ, あそこ)
// unless the topic word is a place pronoun too (ここはどこ: 是), none for a pronoun of price (いくら: its
// Chinese is a predicate itself) or a word that asks for a number (现在几点), else 是. `topic` is 0
// when not known.
// 近く, 隣, 前: a noun of where a thing is beside another (駅の近く, 銀行の隣).
bool IsPositionNoun(const JcSentence& s, int w);
// すぐ right before a noun of position or a place pronoun (駅のすぐ近く, すぐそこ): right there, 就在.
bool IsRightBeside(const JcSentence& s, int w);
std::string_view CopulaFor(const JcSentence& s, int w, int topic);

// Appends to the sentence's Chinese output.
bool AppendOutput(JcSentence& s, std::string_view text);

// The Chinese of a word's first translation ("" when it has none).
std::string_view FirstTranslation(const JcSentence& s, int w);
// What doing the thing a noun names is, as a verb (料理: 做菜, 運転: 开车), or "" when it names no act.
std::string ActNamedBy(const JcSentence& s, int n);
// The Chinese word w is said with so far: its main text, else its first translation.
std::string_view SaidChinese(const JcSentence& s, int w);
// QX or Shift-JIS text ending with a whole character `code`.
bool EndsWithCode(std::string_view text, std::string_view code);

// The measure word that noun w counts with: the Chinese of its class-S translation after the
// first ("" when the dictionary gives none, and the noun counts with 个).
std::string_view MeasureWordOf(const JcSentence& s, int w);
// `counted` (这个, 三个) with its 个 replaced by `measure` (这条, 三件; 这 for an empty one); "" when
// it does not end in 个.
std::string WithMeasureWord(std::string_view counted, std::string_view measure);
// A verb-object verb's Chinese "verb/object" (聊/天) as said before what follows it in the phrase of
// w: the verb alone before an object of its own (聊旅行的事), the whole and its verb again before a
// span of time or a time reached (聊天聊了三个小时, 聊天聊到很晚), the whole before another count or
// a place (散步三次, 散步到车站); "" when it splits as usual.
std::string VerbObjectBeforeWhatFollows(const JcSentence& s, int w, std::string_view chinese);
// Chinese with a potential complement: three characters, 得 in the middle (睡得着, 打得开).
bool IsPotentialComplement(std::string_view chinese);
// The complement sense that says w's chosen sense in the negative (開かない: 打不开 from 打得开): a further
// translation with a potential complement and the same classes as w's first one; null when none.
const TranslationEntry* NegativeComplementOf(const JcSentence& s, int w);
// ない or ぬ in the phrase of `head`: its predicate is said in the negative.
bool IsNegatedPhrase(const JcSentence& s, int head);
// The main clause, at the last word of the sentence that is no mark or final particle, is told in
// the past (…読んでいました, …遅れた).
bool MainClauseInThePast(const JcSentence& s);
// A potential verb (話せる, 見える, 使える): its first translation has the class "VP", its Chinese
// carries the modal of ability itself (会说, 看得见, 能用).
bool IsPotentialVerb(const JcSentence& s, int w);
// A plain verb v told as what is likely to come, 会 before it (降るでしょう: 会下雨吧); fine weather to
// come is the sky clearing up (晴れるでしょう: 会放晴吧), not the fine sky of today. A verb that says
// what one can do has its own modal: false then, and when the slot is taken.
bool SayLikelyToCome(JcSentence& s, int v, int link);
// A feeling that Chinese says as a state (困る 为难, 驚く 吃惊, うれしい 高兴): its class 23060 (a verb) or
// 33060 (an adjective) in the dictionary.
bool TellsAFeeling(const JcSentence& s, int w);
// The feeling word of the phrase that the phrase of word k depends on, or 0: what k closes is its cause
// (道に迷って困った, 彼が来なくてがっかりした). A feeling in a clause of reason or condition (困っていたら)
// sets a scene and is left alone.
int FeelingOverClauseOf(const JcSentence& s, int k);
// A count of years small enough to be how long (三年, 十五年, 半年), not a year's number (2020年, 二千年).
bool IsCountOfYears(const JcSentence& s, int numeral, int counter);
// Words first..last count a span of time (三年間, 二時間, 三十分, 三か月, 三年): a numeral first and a counter
// of time last; minutes after an hour (七時十分) are a time of day.
bool IsCountedSpanOfTime(const JcSentence& s, int first, int last);
// Word w asks how long or how much: the adverb どのくらい, どのぐらい, どれくらい or どれぐらい.
bool AsksHowLong(const JcSentence& s, int w);
// Word k ends a count of times: 回 or 度 after a numeral (三回, 二度), or the adverb 一度.
bool EndsACountOfTimes(const JcSentence& s, int k);
// A counter of a span of time: one ending in 間, with or without a half after it (時間, 日間, 時間半).
bool IsSpanCounterText(std::string_view counter);
// ように, or the stem よう of ようだ standing for it in written style (忘れ物のないようご注意ください).
bool IsYouni(const JcSentence& s, int w);
// 週, か月 and its spellings (ヶ月, 箇月, 個月 ...): a counter of weeks or months, a span whatever follows.
bool IsCounterOfWeeksOrMonths(const JcSentence& s, int w);
// と at word e closes a count that the parser gave as a bare count (兄が二人と姉が一人): the count is of
// the noun before, and another counted noun follows.
bool IsCountInAList(const JcSentence& s, int e);
// The count of one before ずつ at word z (一人ずつ, 一つずつ, 一枚ずつ): things taken one at a time; the
// count's first word, or 0.
int CountOfOneBefore(const JcSentence& s, int z);
// The sense digit a noun's dictionary entry gives で (DE1 place, DE2 means, DE6 cause...), or "" to keep
// the parser's.
std::string DictionaryDeSense(const JcSentence& s, int n);
// A noun that names a cause: an illness, an accident, the weather (病気で休んだ, 台風のため).
bool NamesACause(const JcSentence& s, int n);
// によると or によれば before word `before` names where a hearsay was heard (天気予報によると: 根据天气预报),
// and 听说 would say it twice.
bool NamesWhereItWasHeard(const JcSentence& s, int before);
// A verb of moving by its own semantic class (歩く, 走る): ていく after it keeps 去 (走着去).
bool IsMovementVerb(const JcSentence& s, int w);
// An adjective's て-form that closes a clause of cause (部屋がうるさくて眠れない, 今日は休みで入れない):
// a state said of its own が phrase, or of the topic right before it when no second quality follows
// (広くて明るい joins the two), or of what fills a place (本でいっぱいで重い). The rest of the sentence
// follows from it, as after 、.
bool ClosesClauseOfItsOwnSubject(const JcSentence& s, int k);
// いっぱい of a place, or 混む: what it is full of is named with で (観光客でいっぱい, 学生で混んでいる).
bool SaysFullOf(const JcSentence& s, int verb);
// The dependent names what the potential verb heading `head` can do or reach (会说汉语, 看得见海):
// its phrase begins with such a verb and the dependent is neither a person nor a time.
bool IsAbilityObject(const JcSentence& s, int head, int dependent);
// Puts `text` before the Chinese of w's first translation (很贵, 再来); false when it has none.
bool PrefixFirstTranslation(JcSentence& s, int w, std::string_view text);
// An adjective whose Chinese is a 的-phrase (本当だ: 真的), stated with 是 like a noun.
bool IsDeQuality(const JcSentence& s, int w);
// A word of liking or disliking (好きだ, 嫌いだ, 大好きだ ...) or of being good or bad at a thing
// (得意だ, 上手だ, 苦手だ, 下手だ), whose が phrase is what is liked or what one is good at.
bool IsLikingWord(const JcSentence& s, int w);
// The topic (dependent) of such a word that heads the phrase is what is liked, unless it is a
// person or a time (肉は好きではない: 不喜欢肉; 私は…: the one who likes).
bool IsLikedTopic(const JcSentence& s, int head, int dependent);
// Casual speech drops を and へ: a bare noun before a verb (写真、撮ろう; 何食べたい; どこ行く) is what a
// transitive verb acts on, or where 去/来 goes. A person, a time or a demonstrative (それ、どこで買った)
// stays the topic.
bool IsDroppedObject(const JcSentence& s, int head, int dependent);
// Moves the first of w's further translations that `wanted` accepts before its first one; false
// when none does.
bool BringTranslationForward(JcSentence& s, int w, const std::function<bool(const TranslationEntry&)>& wanted);
// A further sense of w, one with classes of its own, has come first: what it is said of chose it
// (砂糖を入れる: 加, お茶を入れる: 泡).
bool HasFurtherSenseChosen(const JcSentence& s, int w);
// A word used as a verb (a noun before する) takes its first verb translation as the chosen one;
// without one it keeps its translations as they are.
void PreferVerbTranslation(JcSentence& s, int w);
// The verb a word used as a verb says, its verb and object split by "/" (洗/衣服) said together, for a
// word that stands in for another's verb.
std::string VerbSaidWhole(JcSentence& s, int w);

// Copies `text`, or while the sentence's pending-override counter is not 0 the override text
// (zh::kOverride) instead, lowering the counter. Nothing is written, and the counter stays, when
// the text does not fit.
bool CopyWithPendingOverride(JcSentence& s, char* field, std::size_t size, std::string_view text);
template <std::size_t N>
bool CopyWithPendingOverride(JcSentence& s, char (&field)[N], std::string_view text) {
  return CopyWithPendingOverride(s, field, N, text);
}
// Slot k of node n through the pending override, with its link.
bool SetSlotWithPendingOverride(JcSentence& s, int n, int k, std::string_view text, int link);

// The last character of a QX text ("" for an empty text).
std::string_view LastCharacter(std::string_view qx_text);
// True when the last character of a QX text is one of `characters` (a QX text of two-byte characters).
bool EndsWithOneOf(std::string_view qx_text, std::string_view characters);
// True when node n's Chinese (its main text, else its first translation) ends with the の-text.
bool EndsWithNoText(const JcSentence& s, int n);
// Whether the sentence is asked: a question mark or a final か closes it.
bool EndsAsked(const JcSentence& s);

// ---- The particle-style dispatcher ----

using WordHandler = void (*)(JcSentence&, int);

enum class KeyTest {
  kSurface,         // the word's surface
  kBaseForm,        // its base form
  kActiveBaseForm,  // its base form, the word being active
  kAny,             // every word (a last "otherwise" row)
};

struct DispatchKey {
  KeyTest test;
  std::string_view text;
  WordHandler handler;
};

// The words a dispatcher visits: by part of speech (an empty subgroup takes any); when the
// primary search finds nothing further, the fallback search from the same place (formal nouns:
// subgroup 9 only after the last subgroup 8). `accepts`, when set, is a further test on an active
// word (the case particles' mark test).
struct DispatchScope {
  std::string_view group;
  std::string_view subgroup = {};
  std::string_view fallback_subgroup = {};
  bool (*accepts)(const JcSentence&, int) = nullptr;
};

// The loop shared by the dispatchers: each word found, when active (and accepted), runs the
// handler of the first matching key once; the next search starts after that word, whatever the
// handler changed.
void DispatchWords(JcSentence& s, const DispatchScope& scope, std::span<const DispatchKey> keys);

// The case particles' test: the mark of the particle's phrase begins with '*' or '?'.
bool PhraseMarkIsOpen(const JcSentence& s, int w);

// ---- Scan forms of the rule contract ----

enum class KeyField { kSurface, kBaseForm };

// The first active word at or after `start` (up to the last word) whose surface or base form is
// one of `forms`, tried form by form: the first form that yields any word wins. 0 when none.
int FindNextActiveKey(const JcSentence& s, int start, KeyField field,
                      std::initializer_list<std::string_view> forms);

// A rule's answer to a key: where the scan resumes, or kEndRule to end the rule for this sentence.
inline constexpr int kEndRule = 0;

// Find-next form: from word 1, `rule(k)` for each key word k found; it returns where the next
// search starts (k + 1 as a rule), or kEndRule. A resume point at or before the start of the search
// that found k ends the scan.
template <typename Rule>
void ScanKeys(JcSentence& s, KeyField field, std::initializer_list<std::string_view> forms, Rule rule) {
  int start = 1;
  for (int steps = 0; start >= 1 && start <= s.last_word && steps < kWalkLimit; ++steps) {
    int k = FindNextActiveKey(s, start, field, forms);
    if (k == 0) return;
    int next = rule(k);
    // kEndRule, or a resume point that would not move the scan on, ends the rule.
    if (next <= start) return;
    start = next;
  }
}

// Position form: `rule(i)` for i from 1 to the last word index, the bound read at every step.
template <typename Rule>
void ScanPositions(JcSentence& s, Rule rule) {
  for (int i = 1; i <= s.last_word && i < kMaxNodes; ++i) rule(i);
}

}  // namespace karavel::transfer

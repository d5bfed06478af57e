#pragma once
// The transfer phases of a sentence and the handlers that one phase calls in another. Every phase
// is a plain function of the work area; it reads and writes the sentence through the rule kit,
// the agenda and the writers of phase_kit.h, and returns nothing. A phase plugs in through the
// defaults of TransferPhases (driver.h).
#include <string_view>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phase_kit.h"
#include "karavel/transfer/records.h"
#include "karavel/transfer/trace.h"

namespace karavel::transfer {

// ---- Phases, in the driver's order (the expression phase lives in rules/) ----

// Symbols, brackets and punctuation taken out of the word stream.
void RunSymbolPrepass(JcSentence& s);
void RunWordRules(JcSentence& s);
void RunFormalNounRules(JcSentence& s);
// Suffixes and auxiliary verbs.
void RunSuffixRules(JcSentence& s);
// Sentence-final auxiliaries.
void RunAuxiliaryRules(JcSentence& s);
void RunCaseRoleRules(JcSentence& s);
// The case-role phase with another と rule (the rule's rescan requests drive the scan).
using ToCaseRule = void (*)(JcSentence& s, int head, int dependent, int& rescan);
void RunCaseRoleRulesWith(JcSentence& s, ToCaseRule to_rule);
void RunParticleRules(JcSentence& s);

// ---- Steps of the case-role phase ----

void ApplyVoiceRules(JcSentence& s);
// Renders one agent of a causative or passive head; 1 when it did, else 0.
int TranslateVoiceAgent(JcSentence& s, int head, int dependent, std::string_view label);
void ApplyVerbFrames(JcSentence& s);
// After the scan: a verb of existence (ある, いる) with its thing and place in the Chinese order of
// 在 (the thing before the place) or 有 (the place, or no place, before the thing).
void OrderExistenceVerbs(JcSentence& s);
// After the scan: a favour done for the speaker before ありがとう or 助かる is what 谢谢你 thanks for.
void ThankForTheFavour(JcSentence& s);
// After the scan: an act in the て-form before すみません or ごめんなさい follows the apology, done.
void ApologiseForTheAct(JcSentence& s);
// The subject of a comparison goes before its standard (今年比去年忙): each "G" item after its head's SUB.
void PlaceTheComparedFirst(JcSentence& s);
// An adverb of time, degree or manner goes after the subject (公共汽车还没来): each such ADV item after
// its head's subject or topic.
void PlaceAdverbsAfterTheSubject(JcSentence& s);
// After the scan: a question closed by か inside a verb of knowing, asking or telling (何時に始まるか
// 知っていますか) is that verb's object, after it in Chinese (知道几点开始吗); 聞く of it asks (问).
void MakeEmbeddedQuestionsObjects(JcSentence& s);
// Some active word of the phrase has Chinese (a main text, or a translation other than "&").
bool PhraseHasChinese(const JcSentence& s, int node);
// The adverbial-modifier treatment (D2); the に rule hands NI16 to it.
void TranslateRenyouModifier(JcSentence& s, int head, int dependent);
// The adnominal-modifier treatment (D3, D7).
void TranslateAdnominalModifier(JcSentence& s, int head, int dependent);
// The head's template refers to the dependent ("{dependent}").
bool IsTemplateArgument(const JcSentence& s, int dependent, int head);
// Puts `node` just before `before` in before's sibling chain in both trees; before the first
// top-level node it becomes the first top-level node and the first in output order.
void LinkBefore(JcSentence& s, int node, int before);
// A time expression that names a point in time, not a span.
bool IsTimePointPhrase(const JcSentence& s, int node);

// The case-particle sense rules, one per particle, called with a relation's head and dependent.
void TranslateNiCase(JcSentence& s, int head, int dependent);
void TranslateDeCase(JcSentence& s, int head, int dependent);
void TranslateWoCase(JcSentence& s, int head, int dependent);
void TranslateHeCase(JcSentence& s, int head, int dependent);
// 去 and 来 take the destination as their object; another verb reaches it through 到.
bool TakesDestinationAsObject(const JcSentence& s, int head);
void TranslateMadeCase(JcSentence& s, int head, int dependent);
void TranslateYoriCase(JcSentence& s, int head, int dependent);
void TranslateKaraCase(JcSentence& s, int head, int dependent);
void TranslateGaCase(JcSentence& s, int head, int dependent);
// May set `rescan` to 0 to have the case-role scan start again.
void TranslateToCase(JcSentence& s, int head, int dependent, int& rescan);
void TranslateNoCase(JcSentence& s, int head, int dependent);
// A word of how often (毎日, よく) hangs on the predicate phrase: what it says is a habit.
bool SaysAHabit(const JcSentence& s, int predicate);
// The head phrase begins with a wish (たい) and the dependent is no agent.
bool IsWishWithoutAgent(const JcSentence& s, int head, int dependent);

// ---- Steps of the particle phase, in its order ----

void RunCaseParticleRules(JcSentence& s);
void RunAdverbialParticleRules(JcSentence& s);
void RunConjunctiveParticleRules(JcSentence& s);
// まで closing a clause of the verb it hangs on: the clause is the time the verb lasts until.
void SayUntilTheClauseEnds(JcSentence& s, int w);
void RunFinalParticleRules(JcSentence& s);
void RunPostParticlePass(JcSentence& s);
// Of the post-particle pass: a potential verb written with 能 says it before a manner, means or
// place adverbial (能用卡付, 不能在这里抽烟), not after it.
void PutModalBeforeAdverbials(JcSentence& s);
// Of the post-particle pass: a bare te-form verb before 去 or 来 tells how one goes (走着去).
void MarkMannerBeforeGoing(JcSentence& s);
// Of the post-particle pass: a verb of what something takes (需要) has the stretch before it and
// the amount asked after it (到车站需要多久, 需要多少钱).
void OrderWhatVerbsTake(JcSentence& s);
// Of the post-particle pass: a subject that names all or each of a kind takes 都 before its
// predicate (所有商品都含税, 大家都来了).
void SayAllWithDou(JcSentence& s);
// Of the post-particle pass: the speaker, left unsaid in a clause of reason or explanation that
// tells what they did, lost or do not understand before a request or a question, is named (我在车站丢了钱包，…).
void NameTheSpeakerOfAnExplainedAct(JcSentence& s);
// Of the post-particle pass: the speaker, left unsaid as the one who did someone a favour (てあげる),
// is named in a main clause that tells it as done (我带他参观了).
void NameTheGiverOfAFavour(JcSentence& s);
// Of the post-particle pass: the speaker, left unsaid as the one who does an act humbled with お or ご
// (お荷物をお持ちします), is named in a main clause that names no one else (我拿行李).
void NameTheDoerOfAHumbleAct(JcSentence& s);
// Of the post-particle pass: と思う after a judgement is 觉得, the thinker named (我觉得这家店很便宜), a
// topic that is not the thinker said inside what is thought.
void SayAnOpinionAsFelt(JcSentence& s);
// Everyone: みんな, 皆さん, 全員 (as an adverb it counts people, not a degree).
bool IsEveryone(const JcSentence& s, int w);
// みんな right after the noun it sums up (家族みんな, 友達みんな): the noun says who they are.
bool IsEveryoneOfTheNounBefore(const JcSentence& s, int w);

// ---- Handlers that other phases call, each on one word w ----

// Formal nouns: marks conditional clauses and drops もし (run by the symbol prepass).
void MarkConditionals(JcSentence& s);
// Formal nouns: の and ん (also the conjunctive の).
void TranslateFormalNo(JcSentence& s, int w);
// Formal nouns: つもり (also the auxiliary つもりだ).
void TranslateFormalTsumori(JcSentence& s, int w);
// Sentence-final auxiliaries: ばかりだ (also the adverbial ばかり).
void TranslateBakarida(JcSentence& s, int w);
// Sentence-final auxiliaries: the noun that w (みたいだ, らしい, ようだ) follows is what one gathers the
// thing is (好像是).
void SayNounAsGathered(JcSentence& s, int noun, int w);
// Suffixes: the shared handler of the degree and manner suffixes.
void ApplySuffixTranslation(JcSentence& s, int w);
// The negation handler of the suffix phase: ない, ぬ (also the auxiliary ぬ).
void TranslateNegation(JcSentence& s, int w);
// Adverbial particles: も and でも (also an expression rule's でも).
void TranslateQuestionWord(JcSentence& s, int w);

}  // namespace karavel::transfer

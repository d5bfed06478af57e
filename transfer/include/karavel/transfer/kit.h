#pragma once
// The rule kit: the searches, text tests, grammar predicates, tree queries, relation-list edits
// and node builders in which every transfer phase and expression rule is written. Searches return
// the first matching node index or 0; predicates return true or false. Out-of-range indexes make a
// predicate false and a search 0.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

// ---- Text predicates and word searches ----

// True when `code` is not empty, at most 28 bytes, and `set` holds it between vertical bars.
bool CodeInList(std::string_view set, std::string_view code);
bool EndsWith(std::string_view text, std::string_view suffix);
// True when a word's semantic codes ("12510/21523") begin with `code` or hold it behind a "/".
bool SemanticBeginsOrHas(std::string_view field, std::string_view code);

bool SurfaceIs(const JcSentence& s, int w, std::string_view text);
bool BaseFormIs(const JcSentence& s, int w, std::string_view text);
bool ActiveSurfaceIs(const JcSentence& s, int w, std::string_view text);
bool ActiveBaseFormIs(const JcSentence& s, int w, std::string_view text);
bool IsActive(const JcSentence& s, int w);

bool IsQuestionWord(std::string_view surface);
bool IsQuestionWord2(const JcSentence& s, int w);
bool HasQuestionWordBefore(const JcSentence& s, int n);
bool HasPrefixChar(const JcSentence& s, int w);

int FindNextSurface(const JcSentence& s, int start, std::string_view text);
int FindNextSurface2(const JcSentence& s, int start, std::string_view text1, std::string_view text2);
int FindNextActiveSurface(const JcSentence& s, int start, std::string_view text);
int FindNextActiveSurface2(const JcSentence& s, int start, std::string_view text1,
                           std::string_view text2);
int FindNextActiveBaseForm(const JcSentence& s, int start, std::string_view text);
int FindNextActiveBaseForm2(const JcSentence& s, int start, std::string_view text1,
                            std::string_view text2);
int FindNextEndingWith(const JcSentence& s, int start, std::string_view suffix);
int FindNextByPos(const JcSentence& s, int start, std::string_view group, std::string_view subgroup);
int FindNextByForm(const JcSentence& s, int start, std::string_view form);
int FindNextNegation(const JcSentence& s, int start);
int FindNextQuestionWord(const JcSentence& s, int start);
int FindPrevSurface(const JcSentence& s, int start, std::string_view text);
int FindPrevActiveSurface(const JcSentence& s, int start, std::string_view text);
int FindPrevQuestionWord(const JcSentence& s, int start);

// Classifies a sentence particle か at w: writes "1", "2", "3M", "3H" or "5" into the buffer, or
// leaves it unchanged.
void HandleDou(const JcSentence& s, int w, std::string_view text, char* result, std::size_t size);
// Removes the negation word w from the Chinese once a rule has rendered the negation.
void DropNegation(JcSentence& s, int w);

// ---- Part-of-speech, conjugation and semantic-class predicates ----

bool IsSymbolWord(const JcSentence& s, int n);
bool IsParticle(const JcSentence& s, int n);
bool IsAdverbialParticle(const JcSentence& s, int n);
bool IsFinalParticle(const JcSentence& s, int n);
bool IsConjunction(const JcSentence& s, int n);
// Nothing but marks and final particles follow w: the sentence stops there (待って。 来てね).
bool NothingButEndingAfter(const JcSentence& s, int w);
bool EndsBeforeAnAfterthoughtReason(const JcSentence& s, int w);
bool IsAdverb(const JcSentence& s, int n);
bool IsSahenNoun(const JcSentence& s, int n);
bool IsNumeral(const JcSentence& s, int n);
bool IsCounterSuffix(const JcSentence& s, int n);
// The end of a count that numbers one of a series: 目 (め) after a count (三回目, 一つ目) or the counter
// 番目 after a numeral (三番目).
bool EndsOrdinalCount(const JcSentence& s, int n);
// A conjugating suffix: POS 14 with subgroup 5, 6 or 7.
bool IsInflectingSuffix(const JcSentence& s, int n);
bool IsIntransitiveVerb(const JcSentence& s, int n);
bool IsTransitiveVerb(const JcSentence& s, int n);
bool IsNounLike(const JcSentence& s, int n);
bool IsPredicateWord(const JcSentence& s, int n);
bool IsPersonOrOrganization(const JcSentence& s, int n);
// People proper: a name, or the classes of people, relatives and callings (not places or firms).
bool IsOnePerson(const JcSentence& s, int n);
// 母, 兄, 家族, 子: a word of the family.
bool IsRelative(const JcSentence& s, int n);
bool IsVerbLike(const JcSentence& s, int n);
bool IsNominal(const JcSentence& s, int n);

bool IsIAdjective(const JcSentence& s, int n);
bool IsNaAdjective(const JcSentence& s, int n);
bool IsSahenVerb(const JcSentence& s, int n);
bool IsSahenVerbB(const JcSentence& s, int n);
bool IsVerbTaForm(const JcSentence& s, int n);
bool IsNotVerbTaForm(const JcSentence& s, int n);
bool IsVerbBaseForm(const JcSentence& s, int n);
bool IsVerbRenyou(const JcSentence& s, int n);
bool IsVerbConditional(const JcSentence& s, int n);
bool IsVerbTeForm(const JcSentence& s, int n);
bool IsAdjectivePast(const JcSentence& s, int n);
bool IsNaAdjectivePast(const JcSentence& s, int n);
bool IsAuxPast(const JcSentence& s, int n);
bool IsMasuPast(const JcSentence& s, int n);
bool IsPastForm(const JcSentence& s, int n);
bool IsAdjectiveTerminal(const JcSentence& s, int n);
bool IsAdjectiveTerminalChecked(const JcSentence& s, int n);
// An adjective of either kind in a form that can end a statement: plain or polite, present or past.
bool IsAdjectiveStatementEnd(const JcSentence& s, int n);
bool IsAdjectiveRenyou(const JcSentence& s, int n);
bool IsAdjectiveStem(const JcSentence& s, int n);
bool IsAdjectiveTeForm(const JcSentence& s, int n);
// The て-form of すぎる after the quality or the act it says too much of (辛すぎて, 歩きすぎて): a
// clause of cause (太辣了，…), never a step in a chain of actions.
bool IsExcessTeForm(const JcSentence& s, int n);
bool IsAdjectivalNounStem(const JcSentence& s, int n);
bool IsNaAdjectiveRenyou(const JcSentence& s, int n);
bool IsNaAdjectiveTe(const JcSentence& s, int n);
bool IsNaAdjectiveAdnominal(const JcSentence& s, int n);
// The first word after n that is no adjective nor adnominal: the noun a clause ending at n describes
// past the noun's own qualities (買った新しい靴, できた大きなスーパー, ある安くて便利なホテル).
int WordPastTheNounsQualities(const JcSentence& s, int n);
bool IsRenyouPredicate(const JcSentence& s, int n);
bool IsVerbTerminal(const JcSentence& s, int n);
bool IsVolitionalVerb(const JcSentence& s, int n);
bool IsTerminalForm(const JcSentence& s, int n);
bool IsAdnominalForm(const JcSentence& s, int n);

bool IsPlainVerbForm(const JcSentence& s, int n);
bool IsPredicateEnd(const JcSentence& s, int n);
bool IsNominalPhrase(const JcSentence& s, int n);
bool IsNominalOrPredicateEnd(const JcSentence& s, int n);
bool IsPredicateDependent(const JcSentence& s, int n, int head);
bool IsRenyouDependent(const JcSentence& s, int n, int head);

bool IsImperative(const JcSentence& s, int n);
bool IsIrrealisForm(const JcSentence& s, int n);
bool IsConditionalForm(const JcSentence& s, int n);
// A phrase that is a clause of reason or condition (から, ので, …ものだから, たら, ば) or a quality in
// its te-form, too much of it included (辛すぎて): it tells why or when, not how or where an action is done. A bare te-form verb is
// no such clause (歩いて: a manner).
bool IsReasonOrConditionClause(const JcSentence& s, int node);
// The の or ん of explanation: a formal noun right after a predicate, before the copula (迷ったんです,
// 痛いのですが). It and its copula say nothing in Chinese.
bool IsExplanatoryNo(const JcSentence& s, int n);
// The same の or ん before a guess, でしょう or だろう (降るのだろうか: 会下雨吗).
bool IsNoBeforeAGuess(const JcSentence& s, int n);
bool IsConjecturalEnd(const JcSentence& s, int n);
bool IsCausativeAfter(const JcSentence& s, int n);
bool IsPotentialHead(const JcSentence& s, int n);
// こんなに, そんなに, あんなに: so much as this or that, a degree of a quality (这么, 那么).
bool IsSoMuch(const JcSentence& s, int n);

bool IsAgentClass(const JcSentence& s, int n);
bool IsTimeNoun(const JcSentence& s, int n);
bool IsTimeClass(const JcSentence& s, int n);
bool IsNotTimeWord(const JcSentence& s, int n);
// 初め or 終わり after a time noun and の (来月の初め, 今年の終わり): a time itself.
bool IsEdgeOfAPeriod(const JcSentence& s, int n);
// 曲がる, 渡る, 過ぎる: a turn or a crossing on the way, with nothing before it that tells it just done
// (今, ちょうど); told done before ところだ it names the place one reaches (右に曲がったところです: 右转就到了).
bool IsTurnOnTheWay(const JcSentence& s, int n);
// 言う or 頼む after ように (休むように言われた, 来るように頼んだ: what one is told or asked to do), or 言う
// in the passive after a quote (明日来てくださいと言われた: what one was told).
bool IsTelling(const JcSentence& s, int w);
// The person a noun at n names: n itself, or the word before さん or 様 that calls them (駅員さん).
int CalledPerson(const JcSentence& s, int n);
// The word of such a telling whose teller, or the one told, the person before the に at `ni` names
// (医者に休むように言われた, 子供に寝るように言った): its phrase hangs on what is told or on the telling.
// 0 when it names neither.
int TellingOfNi(const JcSentence& s, int ni);
// Some に before the telling names its person.
bool NamesPersonOfTelling(const JcSentence& s, int telling);
bool IsClassGroupB(const JcSentence& s, int n);
bool IsClassGroupC(const JcSentence& s, int n);
bool IsClassGroupE(const JcSentence& s, int n);
bool IsClassGroupF(const JcSentence& s, int n);
bool IsAgentHead(const JcSentence& s, int n);

// ---- Tree navigation ----

int HeadOf(const JcSentence& s, int n);
int LeftSiblingOf(const JcSentence& s, int n);
int LeftChildOf(const JcSentence& s, int n);
int RightChildOf(const JcSentence& s, int n);
int HeadPhraseOf(const JcSentence& s, int n);
bool IsLeaf(const JcSentence& s, int n);
int FirstWordOf(const JcSentence& s, int n);
int HeadWordOf(const JcSentence& s, int n);
int HeadLeafOf(const JcSentence& s, int n);
int RootOf(const JcSentence& s, int n);
int PhraseHeadOf(const JcSentence& s, int n);
int ClauseStart(const JcSentence& s, int n);
int DependentChainStart(const JcSentence& s, int n);
int DependentChainEnd(const JcSentence& s, int n);
int MainClauseHead(const JcSentence& s, int n);
int GoverningPhraseOf(const JcSentence& s, int n);
int EffectiveGovernorOf(const JcSentence& s, int n);
int DependentInSiblingChain(const JcSentence& s, int n);
void CopyCaseName(const JcSentence& s, int n, char* buffer, std::size_t size);
int ChineseHeadLeafOf(const JcSentence& s, int n);

// ---- The Japanese relation list ----

void AddRelation(JcSentence& s, int head, int dependent, std::string_view label, int handled);
// Removes the first item with this head, dependent and label and returns true, giving its handled
// flag through `handled` (when not null); when none matches, `handled` becomes 0.
bool RemoveRelation(JcSentence& s, int head, int dependent, std::string_view label, int* handled);
// Sets the enabled byte of the first item with this head and dependent (0 makes the case-role
// phase pass the relation over); no item, no change.
void SetRelationEnabled(JcSentence& s, int head, int dependent, std::uint8_t value);
int RelationDependentByLabel(const JcSentence& s, int head, std::string_view label);
int AgendaDependentByLabel(const JcSentence& s, int head, std::string_view label);

// ---- Node builders (0 when no node can be made) ----

int NewPhraseNode(JcSentence& s, int a, int b);
int NewChineseNode(JcSentence& s, int a, int b);
int NewTransferNode(JcSentence& s);

}  // namespace karavel::transfer

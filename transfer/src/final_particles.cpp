// Final particles, and the pass that closes the particle phase: the class-j texts and the aspect
// of verbs in a past or perfective construction.
#include <algorithm>
#include <string>

#include "karavel/engine/qx_code.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

void HandleVanishing(JcSentence& s, int w) { SwitchOff(s, w); }

// よね asks the listener to agree: 吧 closes what is said (寒いよね: 很冷吧; 面白かったよね: 很有意思吧), and
// no 吗 is added.
bool AsksToAgree(JcSentence& s, int w) {
  if (w < 3 || !SurfaceIs(s, w - 1, Sj<"よ">()) || !IsFinalParticle(s, w - 1)) return false;
  int h = HeadOf(s, w - 2);
  if (h == 0 || !Text(Node(s, h).text_c).empty()) return false;
  SetSideText(s, h, SideText::kC, zh::kConjecturalSuffix);
  SwitchOff(s, w);
  return true;
}

// っけ asks what one should know but forgot: 来着 closes the question (何時までだっけ: 到几点来着),
// after a place the verb takes behind it too (どこに置いたっけ: 放在哪里了来着). It goes with the
// closing mark, which the linear order moves to the last phrase.
void HandleKke(JcSentence& s, int w) {
  int h = HeadOf(s, w);
  if (h == 0) {
    SetMainText(s, w, zh::kRecalling);
    return;
  }
  std::string closing(zh::kRecalling);
  closing += Text(Node(s, h).text_d);
  if (SetSideText(s, h, SideText::kD, closing)) SwitchOff(s, w);
}

// ね says nothing, except after a quality exclaimed alone, where it was given 啊 (好热啊).
void HandleNe(JcSentence& s, int w) {
  if (AsksToAgree(s, w)) return;
  if (Text(Node(s, w).main_text).empty()) SwitchOff(s, w);
}

// The last word before w that asks by itself (0 when none).
int FindPrevAskingWord(const JcSentence& s, int w) {
  for (int i = w; i >= 1 && w - i < kWalkLimit; --i) {
    if (IsAskingWord(s, i)) return i;
  }
  return 0;
}

// The question word q asks who did a thing: 誰 or どなた with が (誰が言ったの: 谁说的).
bool AsksWhoDidIt(const JcSentence& s, int q) {
  return BaseFormIsOneOf(s, q, {&Sj<"誰">(), &Sj<"だれ">(), &Sj<"どなた">()}) && SurfaceIs(s, q + 1, Sj<"が">());
}

// The question word q asks when, where, how, with whom or by whom something happened: いつ, 何時,
// どうやって, a question word with で, から or と (どこで, どこから, 誰と), or who with が.
bool AsksForCircumstance(const JcSentence& s, int q) {
  if (SemanticBeginsOrHas(Text(Word(s, q).semantic), "116") || SurfaceIs(s, q, Sj<"どうやって">())) return true;
  if (AsksWhoDidIt(s, q)) return true;
  return SurfaceIs(s, q + 1, Sj<"で">()) || SurfaceIs(s, q + 1, Sj<"から">()) || SurfaceIs(s, q + 1, Sj<"と">());
}

// Asked about the circumstance of a past action (いつ来ましたか), Chinese closes the verb with 的
// (什么时候来的), not with the 了 of the past. The 的 goes where the post-particle pass would put 了.
void MarkPastCircumstance(JcSentence& s, int q, int ka) {
  int v = ka - 1;
  if (v > 2 && IsExplanatoryNo(s, v - 1)) v -= 2;  // 買ったんですか asks as 買いましたか does
  if (Text(Word(s, v).conj_type) == "31" && Text(Word(s, v).conj_form) == "5") {
    --v;
    if (!IsVerbLike(s, v) || Text(Word(s, v).conj_form) != "7") return;
  } else if (!IsVerbTaForm(s, v)) {
    return;
  }
  if (!IsActive(s, v) || !AsksForCircumstance(s, q)) return;
  if (HeadPhraseOf(s, PhraseHeadOf(s, q)) != PhraseHeadOf(s, v)) return;
  if (Node(s, v).text_a[0] == '\0') SetSideText(s, v, SideText::kA, zh::kPastCircumstance);
}

// A verb of an action, not of a state, an ability, a thing known or a favour asked.
bool IsActionOneInvitesTo(const JcSentence& s, int v) {
  if (Text(Word(s, v).pos_group) != "2" || IsPotentialVerb(s, v)) return false;
  return !BaseFormIsOneOf(s, v, {&Sj<"ある">(), &Sj<"有る">(), &Sj<"いる">(), &Sj<"居る">(), &Sj<"できる">(),
                                 &Sj<"出来る">(), &Sj<"わかる">(), &Sj<"分かる">(), &Sj<"知る">(), &Sj<"くれる">(),
                                 &Sj<"もらえる">(), &Sj<"いただける">(), &Sj<"頂ける">(), &Sj<"くださる">(),
                                 &Sj<"下さる">(), &Sj<"なる">(), &Sj<"違う">()});
}

// 一緒に食事をしませんか, 飲みに行きませんか: ませんか after an action, not after a state, an ability, a
// thing known or a favour asked, invites the hearer to do it (要不要一起吃饭？), with no 不 and no 吗.
bool InvitesWithMasenka(const JcSentence& s, int ka) {
  int v = ka - 3;
  if (!SurfaceIs(s, v + 1, Sj<"ませ">()) || !BaseFormIs(s, v + 2, Sj<"ぬ">())) return false;
  return IsVerbRenyou(s, v) && IsActionOneInvitesTo(s, v);
}

// The plain negative of an action asked with the tone alone invites as ませんか does (一緒に行かない？
// 要不要一起去？), unless まだ asks whether it has still not happened, の asks why not (行かないの？)
// or the sentence names who does it.
bool InvitesWithPlainNegative(const JcSentence& s, int nai) {
  const int v = nai - 1;
  if (!BaseFormIs(s, nai, Sj<"ない">()) || Text(Word(s, nai).conj_form) != "2") return false;
  // する denies with its continuative し (買い物しない).
  const bool irrealis = Text(Word(s, v).conj_form) == "3" || (BaseFormIs(s, v, Sj<"する">()) && IsVerbRenyou(s, v));
  if (!irrealis || !IsActionOneInvitesTo(s, v)) return false;
  // Said of someone named with は or が it asks about them (彼は来ない？ 他不来吗？).
  for (int k = 1; k < v; ++k) {
    if (SurfaceIs(s, k, Sj<"まだ">())) return false;
    if ((SurfaceIs(s, k, Sj<"は">()) || SurfaceIs(s, k, Sj<"が">())) && Text(Word(s, k).pos_group) == "9") return false;
  }
  return true;
}

void Invite(JcSentence& s, int verb) {
  int h = PhraseHeadOf(s, verb);
  if (SlotText(Node(s, h), 8) != zh::kNegation || !SetSlotText(s, h, 7, zh::kInvitation)) return;
  Slot(EditNode(s, h), 8).Clear();
  if (std::int32_t* link = SlotLink(EditNode(s, h), 8)) *link = 0;
}

// A service one does for another (手伝う, 持つ, 呼ぶ): its class 23690 in the dictionary.
bool IsAService(const JcSentence& s, int v) { return SemanticBeginsOrHas(Text(Word(s, v).semantic), "23690"); }

// ようか proposes with 吧 (行こうか: 走吧); of a service, of an act humbled with お or ご, or of a favour
// done with てあげる, it offers it, the speaker doing it (手伝おうか: 我来帮忙吧, 荷物持とうか: 我来拿行李吧,
// お荷物をお持ちしましょうか, 荷物、持ってあげようか: 我来拿行李吧).
void ProposeOrOffer(JcSentence& s, int ka) {
  int verb = ka - 1;
  int h = HeadOf(s, ka);
  SwitchOff(s, ka);
  if (h == 0 || !Text(Node(s, h).text_c).empty()) return;
  SetSideText(s, h, SideText::kC, zh::kConjecturalSuffix);
  int clause = PhraseHeadOf(s, verb);
  bool favour = OffersAFavour(s, verb) || OffersAFavour(s, verb - 1);
  bool offers = (IsAService(s, verb) || IsHumbleAct(s, verb - 1) || favour) && !NamesADoerBefore(s, verb);
  if (offers && SlotText(Node(s, clause), 2).empty()) SetSlotText(s, clause, 2, zh::kSpeakerOffers);
}

// A final か asks a question unless an earlier question word already does.
void HandleKa(JcSentence& s, int w) {
  if (InvitesWithMasenka(s, w) && SlotText(Node(s, PhraseHeadOf(s, w - 3)), 8) == zh::kNegation) {
    Invite(s, w - 3);
    SwitchOff(s, w);
    return;
  }
  if (ProposesWithKa(s, w)) {
    ProposeOrOffer(s, w);
    return;
  }
  int h = HeadOf(s, w);
  int q = FindPrevAskingWord(s, w);
  // A question word inside a question that the sentence holds asks nothing of the hearer (你知道几点开始吗).
  for (int k = q + 1; q != 0 && k < w; ++k) {
    if (EmbeddedQuestionVerb(s, k) != 0) q = 0;
  }
  SwitchOff(s, w);
  if (q == 0 || !IsActive(s, q) || SurfaceIs(s, q + 1, Sj<"か">()) || SurfaceIs(s, q + 1, Sj<"も">())) {
    SetSideText(s, h, SideText::kC, zh::kQuestion);
    return;
  }
  MarkPastCircumstance(s, q, w);
  int g = HeadPhraseOf(s, HeadOf(s, q));
  if (g == 0) return;
  int e = HeadWordOf(s, g);
  for (int steps = 0; e > 0 && IsSymbolWord(s, e) && steps < kWalkLimit; ++steps) --e;
  if (SurfaceIs(s, e, Sj<"も">())) SetSideText(s, h, SideText::kC, zh::kQuestion);
}

void HandleNa(JcSentence& s, int w) {
  if (IsVerbLike(s, w - 1) && Text(Word(s, w - 1).conj_form) == "2") {
    SetSlot(s, HeadOf(s, w - 1), 2, zh::kProhibitive, w);
  }
  SwitchOff(s, w);
}

// よ only asserts: Chinese says it with the tone, so it writes nothing (好, 不行, 这个很好吃); after a
// volitional verb the proposal's 吧 speaks for it (拍照吧).
void HandleYo(JcSentence& s, int w) { SwitchOff(s, w); }

// The casual question の (どこ行くの？ 誰と来たの？) asks as んですか does: it writes nothing, a past
// action asked about by its circumstance closes with 的 (跟谁来的), and with no question word the
// question mark alone asks (もう帰るの？ 要回去了吗).
// の closing the sentence right after a noun or a pronoun is whose the thing is (この傘、誰の？: 这把伞是谁的？;
// それ、私の: 那是我的): speech asks with なの after a noun, so no question の stands there.
void HandleNo(JcSentence& s, int w) {
  if (w > 1 && IsActive(s, w - 1) && IsNounLike(s, w - 1) && NothingButEndingAfter(s, w)) {
    SetMainText(s, w, zh::kDe);
    return;
  }
  SwitchOff(s, w);
  int q = FindPrevAskingWord(s, w);
  if (q != 0 && IsActive(s, q)) MarkPastCircumstance(s, q, w);
}

// ぜ after a proposal only urges it: the proposal's 吧 speaks (帰ろうぜ: 回去吧).
void HandleZe(JcSentence& s, int w) {
  SwitchOff(s, w);
  if (w > 1 && IsVolitionalVerb(s, w - 1)) return;
  SetSideText(s, PhraseHeadOf(s, w), SideText::kB, zh::kToKa);
}

void HandleNaa(JcSentence& s, int w) {
  SetMainText(s, w, zh::kNaa);
  if (IsIAdjective(s, w - 1)) SetSlotText(s, w - 1, 12, zh::kAdjectiveNaa);
}

// かな after a plain verb wonders what will come, as だろうか does (晴れるかな: 会放晴吗; 来るかな: 会来吗).
void HandleQuestionSuffix(JcSentence& s, int w) {
  if (SurfaceIs(s, w, Sj<"かな">()) && FindPrevAskingWord(s, w) == 0) SayLikelyToCome(s, w - 1, w);
  SetSideText(s, HeadOf(s, w), SideText::kC, zh::kQuestion);
  SwitchOff(s, w);
}

// ---- The post-particle pass ----

bool FormIs(const JcSentence& s, int n, std::string_view form) { return Text(Word(s, n).conj_form) == form; }
bool TypeIs(const JcSentence& s, int n, std::string_view type) { return Text(Word(s, n).conj_type) == type; }
bool GroupIs(const JcSentence& s, int n, std::string_view group) { return Text(Word(s, n).pos_group) == group; }

// The verb of phrase p in its たら form, or 0.
int TaraVerb(const JcSentence& s, int p) {
  int last = std::min(HeadWordOf(s, p), kMaxNodes - 1);
  for (int w = FirstWordOf(s, p); w > 0 && w <= last; ++w) {
    if (IsVerbLike(s, w) && FormIs(s, w, "10")) return w;
  }
  return 0;
}

bool IsRequest(const JcSentence& s, int p) {
  int last = std::min(HeadWordOf(s, p), kMaxNodes - 1);
  for (int w = FirstWordOf(s, p); w > 0 && w <= last; ++w) {
    if (BaseFormIs(s, w, Sj<"くださる">()) || BaseFormIs(s, w, Sj<"下さる">())) return true;
  }
  return false;
}

// The last word of phrase p that is not a symbol.
int LastWordBeforeSymbols(const JcSentence& s, int p) {
  int e = HeadWordOf(s, p);
  for (int steps = 0; e > 1 && IsSymbolWord(s, e) && steps < kWalkLimit; ++steps) --e;
  return e;
}

// Phrase p ends the sentence in a bare て form, the casual request (連絡して。), or ends so before the
// reason for it said as an afterthought (先に寝てて、遅くなるから).
bool IsCasualRequest(const JcSentence& s, int p) {
  int e = LastWordBeforeSymbols(s, p);
  if (!IsVerbTeForm(s, e)) return false;
  if (EndsBeforeAnAfterthoughtReason(s, e)) return true;
  for (int w = e + 1; w <= s.last_word && w < kMaxNodes; ++w) {
    if (!IsSymbolWord(s, w)) return false;
  }
  return true;
}

// Some word of phrase p, from its first word to its head, is one the test picks.
template <typename Test>
bool AnyWordOfPhrase(const JcSentence& s, int p, Test picks) {
  int last = std::min(HeadWordOf(s, p), kMaxNodes - 1);
  for (int w = FirstWordOf(s, p); w > 0 && w <= last; ++w) {
    if (picks(s, w)) return true;
  }
  return false;
}

// A past form, or the polite past copula that closes ませんでした (いませんでした: 不在 of the past).
bool IsToldInThePast(const JcSentence& s, int w) { return IsPastForm(s, w) || SurfaceIs(s, w, Sj<"でした">()); }

bool HasPastForm(const JcSentence& s, int p) { return AnyWordOfPhrase(s, p, IsToldInThePast); }

// A verb of a state, or one that says what can be done (いたら, あったら, 話せたら): its たら is
// "if".
bool IsStateVerb(const JcSentence& s, int w) {
  for (const std::string* base : {&Sj<"ある">(), &Sj<"いる">(), &Sj<"おる">(), &Sj<"できる">()}) {
    if (BaseFormIs(s, w, *base)) return true;
  }
  const TranslationEntry* e = Node(s, w).translations;
  return e != nullptr && Text(e->class_code).substr(0, 2) == "VP";
}

// Arriving or finishing is expected to happen: its たら says "once" (着いたら).
bool IsVerbOfReaching(const JcSentence& s, int w) {
  for (const std::string* base : {&Sj<"着く">(), &Sj<"終わる">(), &Sj<"おわる">(), &Sj<"終える">(), &Sj<"済む">()}) {
    if (BaseFormIs(s, w, *base)) return true;
  }
  return false;
}

// The すぐ (すぐに) within three words after a たら verb, or 0.
int SuguWordAfter(const JcSentence& s, int tara) {
  for (int w = tara + 1; w <= tara + 3 && w <= s.last_word && w < kMaxNodes; ++w) {
    if (SurfaceIs(s, w, Sj<"すぐ">()) || SurfaceIs(s, w, Sj<"すぐに">())) return w;
  }
  return 0;
}

bool SuguAfter(const JcSentence& s, int tara) { return SuguWordAfter(s, tara) != 0; }

// The phrase whose predicate a たら clause hangs on: a quality in its adverbial form before なる (痛く
// なっていた) hands it on to the phrase it modifies.
int PredicateAfter(const JcSentence& s, int p) {
  int main = HeadPhraseOf(s, p);
  for (int steps = 0; main > 0 && steps < kWalkLimit; ++steps) {
    int w = HeadWordOf(s, main);
    if (!IsAdjectiveRenyou(s, w) && !IsNaAdjectiveRenyou(s, w)) break;
    int up = HeadPhraseOf(s, main);
    if (up == 0 || up == main) break;
    main = up;
  }
  return main;
}

// いる or ある as the verb of its own clause: who or what was there (誰もいなかった: 谁都不在).
bool IsBeingThere(const JcSentence& s, int w) {
  return IsActive(s, w) && GroupIs(s, w, "2") && BaseFormIsOneOf(s, w, {&Sj<"いる">(), &Sj<"ある">()});
}

// A verb of a state or a quality reached, said in the past after a たら clause: what one found then
// (朝起きたら喉が痛くなっていた: 早上起来嗓子疼了), with no 了 and no 就 on the たら clause.
bool FoundAState(const JcSentence& s, int main) {
  if (!HasPastForm(s, main)) return false;
  int last = std::min(HeadWordOf(s, main), kMaxNodes - 1);
  for (int w = FirstWordOf(s, main); w > 0 && w <= last; ++w) {
    if (IsIAdjective(s, w) || IsAdjectivePast(s, w) || IsNaAdjectivePast(s, w)) return true;
    if (BaseFormIs(s, w, Sj<"いる">()) && Text(Word(s, w).pos_group) == "14") return true;
    if (IsBeingThere(s, w)) return true;
  }
  int before = FirstWordOf(s, main) - 1;
  return before > 0 && (IsAdjectiveRenyou(s, before) || IsNaAdjectiveRenyou(s, before));
}

// もし before the clause keeps it a condition, whatever follows.
bool SaysIf(const JcSentence& s, int p) {
  for (int w = 1; w < FirstWordOf(s, p) + 3 && w <= s.last_word && w < kMaxNodes; ++w) {
    if (SurfaceIs(s, w, Sj<"もし">()) || SurfaceIs(s, w, Sj<"もしも">())) return true;
  }
  return false;
}

// なったら after a quality (暇になったら, 暑くなったら): the state once reached, 有空了 (the rules
// give its 了), not "if it becomes".
bool ReachesAState(const JcSentence& s, int tara) {
  return BaseFormIs(s, tara, Sj<"なる">()) && !IsActive(s, tara) &&
         (IsAdjectiveRenyou(s, tara - 1) || IsNaAdjectiveRenyou(s, tara - 1) || SurfaceIs(s, tara - 1, Sj<"に">()));
}

// The clause has a subject of its own (雨が降ったら): what may or may not happen, a condition.
bool HasOwnSubject(const JcSentence& s, int tara) {
  // A set phrase that holds its subject (雨が降る).
  std::string_view base = Text(Word(s, tara).base_form);
  const std::string& ga = Sj<"が">();
  for (std::size_t i = 0; i + 1 < base.size(); i += engine::IsSjisLeadByte(static_cast<unsigned char>(base[i])) ? 2 : 1) {
    if (base.substr(i, ga.size()) == ga) return true;
  }
  for (int w = tara - 1; w >= 1 && !SurfaceIs(s, w, Sj<"、">()); --w) {
    if (IsParticle(s, w) && (SurfaceIs(s, w, Sj<"が">()) || SurfaceIs(s, w, Sj<"は">()))) return true;
  }
  return false;
}

// The main clause proposes (行きましょう, 行こう).
bool Proposes(const JcSentence& s, int main) { return AnyWordOfPhrase(s, main, IsVolitionalVerb); }

// The たら clause of phrase p tells when, not on what condition: before a request (着いたら電話して
// ください, 着いたら連絡して), before what then happened (洗ったら縮んだ), with すぐ after it, of a
// verb of reaching, or of one's own action before a proposal (食べたら行きましょう). A state or a
// potential keeps "if" (医者がいたら, 話せたら).
bool TaraTellsWhen(const JcSentence& s, int p, int tara) {
  if (IsStateVerb(s, tara)) return false;
  int main = PredicateAfter(s, p);
  return IsRequest(s, main) || IsCasualRequest(s, main) || HasPastForm(s, main) || SuguAfter(s, tara) ||
         IsVerbOfReaching(s, tara) || (Proposes(s, main) && !HasOwnSubject(s, tara));
}

// The main clause states an act to come after a condition (安ければ買います, 雨が降ったら家にいます): a
// verb, neither asked nor requested, proposed nor advised, nor a thought.
bool StatesAnActAfter(const JcSentence& s, int p, int main) {
  if (main == 0 || main == p || IsRequest(s, main) || IsCasualRequest(s, main) || Proposes(s, main) ||
      AsksOrRequestsAfter(s, HeadWordOf(s, p))) {
    return false;
  }
  // A wish or a thought (話せたら…話したい: 如果…，想…) puts no 就 between its own words.
  bool wish_or_thought = AnyWordOfPhrase(s, main, [](const JcSentence& t, int w) {
    return BaseFormIsOneOf(t, w, {&Sj<"たい">(), &Sj<"思う">(), &Sj<"おもう">(), &Sj<"言う">(), &Sj<"いう">()});
  });
  // An act a noun after it frames (登るつもり, 行く予定), or that a word leads (打算, 最好), keeps the
  // condition on the frame.
  int next = HeadWordOf(s, main) + 1;
  bool framed = (next <= s.last_word && next < kMaxNodes && IsNounLike(s, next)) || !SlotText(Node(s, main), 2).empty();
  // A promise whose Chinese names the speaker first (到了我联系你) keeps 我 at its head.
  bool speaker_first = AnyWordOfPhrase(s, main, [](const JcSentence& t, int w) {
    return Text(Node(t, w).main_text).starts_with(zh::kSpeakerAsRecipient);
  });
  return !wish_or_thought && !framed && !speaker_first && AnyWordOfPhrase(s, main, IsVerbLike);
}

// The phrase that says predicate `main` aloud: the こと phrase of ことができる, which carries its 能 (如果
// 预订，就能便宜地住), for the できる said by nothing of its own; else main.
int SpokenPredicate(const JcSentence& s, int main) {
  int verb = HeadLeafOf(s, main);
  if (verb == 0 || IsActive(s, verb) || !BaseFormIsOneOf(s, verb, {&Sj<"できる">(), &Sj<"出来る">()})) return main;
  for (int q = 1; q <= s.node_count && q < kMaxNodes; ++q) {
    if (q != main && SlotLinkValue(Node(s, q), 8) == verb && !SlotText(Node(s, q), 8).empty()) return q;
  }
  return main;
}

// 如果 opens a condition, and 就 stands before the act that follows on it (如果便宜就买, 如果下雨，就在家).
void SayThenAfterTheCondition(JcSentence& s, int p) {
  int main = SpokenPredicate(s, PredicateAfter(s, p));
  if (!StatesAnActAfter(s, p, main) || !SlotText(Node(s, main), 17).empty()) return;
  SetSlotText(s, main, 17, zh::kThenAtOnce);
}

// What was found already so when the first came true did not follow on it: no 就 beside 已经
// (目が覚めたら、もう九時でした: 醒了，已经九点了; 着いたら、もう閉まっていた: 到了，已经关门了). もう of one
// more (もう一度, もう一つ) is no such 已经.
bool FoundAlreadySo(const JcSentence& s, int tara, int main) {
  int verb = HeadWordOf(s, main);
  for (int w = tara + 1; w < verb && w < kMaxNodes; ++w) {
    if (!IsAdverb(s, w) || !ActiveSurfaceIs(s, w, Sj<"もう">())) continue;
    return !SurfaceIs(s, w + 1, Sj<"一">()) && !SurfaceIs(s, w + 1, Sj<"一度">());
  }
  return false;
}

// What then happened, told in the past after a たら clause, followed at once: 就 before it
// (洗ったら縮んだ: 洗了就缩水了), as before an act still to come (着いたら電話します: 到了就打电话). A
// request told after it keeps its plain form.
void SayWhatFollowedAtOnce(JcSentence& s, int p, int tara) {
  int main = SpokenPredicate(s, PredicateAfter(s, p));
  if (main == p || IsRequest(s, main) || IsCasualRequest(s, main) || SuguAfter(s, tara)) return;
  if (FoundAlreadySo(s, tara, main)) return;
  if (!HasPastForm(s, main) && !StatesAnActAfter(s, p, main)) return;
  if (SlotText(Node(s, main), 17).empty()) SetSlotText(s, main, 17, zh::kThenAtOnce);
}

// たらすぐ: the main act follows the moment the first is done: 一 before the first verb and 就 for すぐ
// before the main verb, with no 了 and no comma between (着いたらすぐ電話します: 一到酒店就打电话).
bool SayAsSoonAs(JcSentence& s, int p, int tara) {
  int sugu = SuguWordAfter(s, tara);
  int main = PredicateAfter(s, p);
  // A request keeps its 请 first and says it at once (到了车站请马上联系我).
  if (sugu == 0 || !IsActive(s, sugu) || main == p || IsRequest(s, main) || IsCasualRequest(s, main) ||
      !SlotText(Node(s, main), 17).empty()) {
    return false;
  }
  if (!SetSlot(s, p, 12, zh::kNari, tara)) return false;
  SetSlot(s, main, 17, zh::kNariEnd, sugu);
  SwitchOff(s, sugu);
  int sugu_phrase = PhraseHeadOf(s, sugu);
  if (sugu_phrase != main && Text(Node(s, sugu_phrase).text_d) == zh::kComma) SetSideText(s, sugu_phrase, SideText::kD, "");
  return true;
}

// The word that carries the act of a たら verb: the verb tried before みる, and a noun said as a verb
// before a する with no text of its own.
int ActOfTheTaraVerb(const JcSentence& s, int tara, bool tried) {
  int verb = tried ? tara - 1 : tara;
  if (BaseFormIs(s, verb, Sj<"する">()) && Text(Node(s, verb).text_a).empty() && verb > 1) --verb;
  return verb;
}

// A quality come to just then, not one found as it stood (食べたら眠くなった, not 起きたら痛くなっていた).
bool CameToAQuality(const JcSentence& s, int main) {
  int before = FirstWordOf(s, main) - 1;
  if (before <= 0 || !(IsAdjectiveRenyou(s, before) || IsNaAdjectiveRenyou(s, before))) return false;
  return !AnyWordOfPhrase(s, main, [](const JcSentence& t, int w) { return BaseFormIs(t, w, Sj<"いる">()); });
}

// The verb of phrase p has an object or a goal (家に帰る, 店に行く, 箱を開ける): 了 after it goes inside
// the clause (回了家), where with nothing after it, it would sound like the end (早上起来, not 起床了).
bool HasObjectOrGoal(const JcSentence& s, int p) {
  for (std::string_view relation : {"D11", "D13", "D15"}) {
    if (RelationDependentByLabel(s, p, relation) != 0) return true;
  }
  return false;
}

// The act done before what was then found is told done: 了 after its verb, before the brief of a try
// (着てみたら小さかった: 穿了一下，有点小; 家に帰ったら誰もいなかった: 回了家，谁都不在), and a comma sets
// the finding apart; a quality come to then followed at once (食べたら眠くなった: 吃了饭就困了).
void TellWhatWasDoneFirst(JcSentence& s, int p, int tara) {
  if (IsStateVerb(s, tara)) return;
  bool tried = BaseFormIsOneOf(s, tara, {&Sj<"みる">(), &Sj<"見る">()}) && IsVerbTeForm(s, tara - 1);
  int verb = ActOfTheTaraVerb(s, tara, tried);
  std::string_view brief = Text(Node(s, verb).text_a);
  bool told = tried ? !brief.empty() : brief.empty() && HasObjectOrGoal(s, p);
  if (told && !brief.starts_with(zh::kAspectFirst)) {
    std::string done(zh::kAspectFirst);
    done += brief;
    SetSideText(s, verb, SideText::kA, done);
  }
  int main = PredicateAfter(s, p);
  int quality = PhraseHeadOf(s, FirstWordOf(s, main) - 1);
  if (main != p && CameToAQuality(s, main) && SlotText(Node(s, quality), 17).empty()) {
    SetSlotText(s, quality, 17, zh::kThenAtOnce);
    return;
  }
  if (told && Text(Node(s, p).text_d).empty()) AppendSideText(s, p, SideText::kD, zh::kComma);
}

// ていたら before what happened then, told in the past (本を読んでいたら電話が鳴った, 困っていたら…案内して
// くれた): the clause tells what was going on at the time, not a condition.
bool WasGoingOnWhen(const JcSentence& s, int p, int tara) {
  return BaseFormIs(s, tara, Sj<"いる">()) && GroupIs(s, tara, "14") && IsVerbTeForm(s, tara - 1) &&
         HasPastForm(s, PredicateAfter(s, p));
}

// 正 before the verb and 的时候 after the clause (正在看书的时候，电话响了; 正为难的时候，…); said of
// the predicate, it follows a clause of reason before it (道がわからなくて困っていたら: 不知道路正为难的时候).
void SayWhileItWentOn(JcSentence& s, int p) {
  int slot = SlotText(Node(s, p), 7).empty() ? 7 : 1;
  if (SetSlotText(s, p, slot, zh::kWhileGoingOn)) SetSideText(s, p, SideText::kB, zh::kAtTheTime);
}

// A conditional clause says 如果; a たら clause that tells when says it with 了 after its verb
// (駅に着いたら電話してください: 到了车站请打电话), one after which a state was found says the two side
// by side (早上起来嗓子疼了), and a state reached says its own 了 (有空了想去…).
void AddClassJTexts(JcSentence& s) {
  for (int i = 1; i <= s.node_count && i < kMaxNodes; ++i) {
    if (Node(s, i).class_letter != 'j') continue;
    int p = PhraseHeadOf(s, i);
    int tara = TaraVerb(s, p);
    if (tara != 0 && SaysIf(s, p)) {
      AppendSlot(s, p, 1, zh::kNaraSlot, Node(s, i).left_child);
      SayThenAfterTheCondition(s, p);
      continue;
    }
    // 話せるようになったら: a change still to come is a condition (如果会说日语了，就…), not a time.
    if (tara != 0 && BaseFormIs(s, tara, Sj<"なる">()) && SurfaceIs(s, tara - 1, Sj<"ように">())) {
      AppendSlot(s, p, 1, zh::kNaraSlot, Node(s, i).left_child);
      SayThenAfterTheCondition(s, p);
      continue;
    }
    if (tara != 0 && ReachesAState(s, tara)) continue;
    if (tara != 0 && WasGoingOnWhen(s, p, tara)) {
      SayWhileItWentOn(s, p);
      continue;
    }
    if (tara != 0 && FoundAState(s, PredicateAfter(s, p))) {
      TellWhatWasDoneFirst(s, p, tara);
      continue;
    }
    if (tara != 0 && !IsStateVerb(s, tara) && SayAsSoonAs(s, p, tara)) continue;
    if (tara != 0 && TaraTellsWhen(s, p, tara) && Text(Node(s, tara).text_a).empty()) {
      SetSideText(s, tara, SideText::kA, zh::kAspectFirst);
      SayWhatFollowedAtOnce(s, p, tara);
      continue;
    }
    AppendSlot(s, p, 1, zh::kNaraSlot, Node(s, i).left_child);
    SayThenAfterTheCondition(s, p);
  }
}

// A clause of condition that なら closes (雨なら, 値段が同じなら) is one as a たら clause is: 就 before
// the act that follows on it (雨なら行きません: 如果下雨就不去).
void SayThenAfterANaraCondition(JcSentence& s) {
  for (int w = 1; w <= s.last_word && w < kMaxNodes; ++w) {
    if (IsActive(s, w) || !IsParticle(s, w) || !SurfaceIs(s, w, Sj<"なら">())) continue;
    int p = PhraseHeadOf(s, w);
    if (SlotText(Node(s, p), 1) == zh::kNaraSlot) SayThenAfterTheCondition(s, p);
  }
}

// A past form that modifies an ordinary noun is no aspect ("the book I read"), with the noun's own
// qualities between too (昨日買った新しい靴: 昨天买的新鞋).
bool ModifiesOrdinaryNoun(const JcSentence& s, int k) {
  int noun = WordPastTheNounsQualities(s, k);
  std::string_view sub = Text(Word(s, noun).pos_subgroup);
  return IsNounLike(s, noun) && !ActiveSurfaceIs(s, noun, Sj<"可能性">()) && sub != "8" && sub != "9";
}

// A past form before こと said as a noun or before の said as 的 describes what was done or said, as
// before a noun (彼が言ったこと: 他说的话, 駅で会ったのは田中さんでした: 在车站见到的是田中).
bool DescribesAFormalNoun(const JcSentence& s, int k) {
  if (Text(Word(s, k + 1).pos_subgroup) != "8") return false;
  // 日本に来たのは三年前です: the act named as the topic (来日本是三年前).
  if (SurfaceIs(s, k + 1, Sj<"の">()) && IsParticle(s, k + 2) && SurfaceIs(s, k + 2, Sj<"は">())) return true;
  // 一番楽しかったのは川で泳いだことです: the act named as what the topic is (最开心的是在河里游泳); an act
  // on a thing keeps its 了 (为难的是忘了钱包).
  if (SurfaceIs(s, k + 1, Sj<"こと">()) && !IsActive(s, k + 1) && BaseFormIs(s, k + 2, Sj<"だ">())) {
    return AgendaDependentByLabel(s, PhraseHeadOf(s, k), "OBJ1") == 0;
  }
  if (!IsActive(s, k + 1)) return false;
  // もの said as a thing is a noun the act describes (母が作ったもの: 母亲做的东西).
  if (BaseFormIsOneOf(s, k + 1, {&Sj<"もの">(), &Sj<"物">()})) return true;
  std::string_view said = Text(Node(s, k + 1).main_text);
  return said == zh::kKoto || said == zh::kKotoSaid || said == zh::kDe;
}

// A past form before という and a noun tells what the noun says (父が退院したという知らせ: 父亲出院的消息),
// with no 了, as a clause that describes the noun.
bool TellsWhatTheNounSays(const JcSentence& s, int k) {
  return SurfaceIs(s, k + 1, Sj<"と">()) && BaseFormIsOneOf(s, k + 2, {&Sj<"いう">(), &Sj<"言う">()}) &&
         IsNounLike(s, k + 3);
}

// A past form before とき / 時 / 際 / 場合 sets the time of the main clause and is said without 了
// (日本に来たとき: 来日本的时候).
bool SetsTheTimeOfTheMainClause(const JcSentence& s, int k) {
  return IsNounLike(s, k + 1) && Text(Word(s, k + 1).pos_subgroup) == "9" &&
         BaseFormIsOneOf(s, k + 1, {&Sj<"とき">(), &Sj<"時">(), &Sj<"際">(), &Sj<"さい">(), &Sj<"場合">()});
}

// A past form closing the standard of a comparison (思ったより高い, 去年来たときほど寒くない: 比想象的贵)
// names what is measured against, with no 了.
bool IsTheStandardOfAComparison(const JcSentence& s, int k) {
  return IsParticle(s, k + 1) && (SurfaceIs(s, k + 1, Sj<"より">()) || SurfaceIs(s, k + 1, Sj<"ほど">()));
}

// ばかり or ところだ after a past form says the act is just done with 刚, which takes no 了 (昨天刚买的相机,
// 刚到日本, 刚刚到车站).
bool SaysJustDone(const JcSentence& s, int k) {
  bool tokoro = SurfaceIs(s, k + 1, Sj<"ところ">()) && BaseFormIs(s, k + 2, Sj<"だ">());
  return tokoro || SurfaceIs(s, k + 1, Sj<"ばかり">()) || BaseFormIs(s, k + 1, Sj<"ばかりだ">()) ||
         BaseFormIs(s, k + 1, Sj<"ばっかりだ">());
}

// てあった, てありました: a thing left as it was done tells a state, not an act (菜摆在桌子上, 窗户开着); its
// own rule says what was done already (已经预订了, 已经买好了).
bool SaysAStateLeft(const JcSentence& s, int k, bool masu) {
  int aru = masu ? k - 1 : k;
  return aru > 1 && BaseFormIs(s, aru, Sj<"ある">()) && IsVerbTeForm(s, aru - 1);
}

// A turn told done before ところ names the place one reaches (右转就到了), with no 了.
bool SaysThePlaceReached(const JcSentence& s, int k) {
  return IsTurnOnTheWay(s, k) && SurfaceIs(s, k + 1, Sj<"ところ">());
}

// A clause before とおり is what one follows (医者に言われたとおり: 按照医生说的), with no 了.
bool SaysWhatToFollow(const JcSentence& s, int k) {
  return Text(Word(s, k + 1).pos_subgroup) == "8" &&
         (SurfaceIs(s, k + 1, Sj<"とおり">()) || SurfaceIs(s, k + 1, Sj<"通り">()));
}

// A verb said up to a time after it (学习到半夜, 等到三点) carries no 了 between the two; a wait that
// lasted before a clause came true keeps it (等了三十分钟公共汽车才来).
bool LastsUntilATimeAfter(const JcSentence& s, int target) {
  int head = PhraseHeadOf(s, target);
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head == head && it->dependent != head && Text(it->label) == "HT" &&
        SlotText(Node(s, it->dependent), 17) != zh::kOnlyThen) {
      return true;
    }
  }
  return false;
}

// A た-form before ほうがいい gives advice and says nothing of the past (最好是早点睡觉).
bool AdvisesWithHou(const JcSentence& s, int k) {
  return (SurfaceIs(s, k + 1, Sj<"ほう">()) || SurfaceIs(s, k + 1, Sj<"方">())) &&
         (SurfaceIs(s, k + 2, Sj<"が">()) || SurfaceIs(s, k + 2, Sj<"は">()));
}

// A light verb switched off after the noun that says it (予約しました: 预订了, 散歩をしました, 熱が出ました:
// 发烧了): the noun, right before it or before its を or が, or 0. The verb's code still gives the aspect.
// The humble いたす is such a する (確認いたしました: 确认了).
int NounSayingLightVerb(const JcSentence& s, int t) {
  if (t <= 1 || IsActive(s, t)) return 0;
  bool suru = BaseFormIsOneOf(s, t, {&Sj<"する">(), &Sj<"いたす">(), &Sj<"致す">()});
  bool comes = BaseFormIs(s, t, Sj<"出る">()) || BaseFormIs(s, t, Sj<"でる">()) || BaseFormIs(s, t, Sj<"出す">()) ||
               BaseFormIs(s, t, Sj<"だす">());
  if (!suru && !comes) return 0;
  int n = t - 1;
  if ((SurfaceIs(s, n, Sj<"を">()) || SurfaceIs(s, n, Sj<"が">())) && !IsActive(s, n)) --n;
  if (n < 1 || !IsActive(s, n)) return 0;
  if (n == t - 1 && !(suru && IsSahenNoun(s, n))) return 0;
  return IsSahenNoun(s, n) || HasVerbTranslation(s, n) ? n : 0;
}

// The light verb that noun n says, or 0.
int LightVerbSaidBy(const JcSentence& s, int n) {
  for (int t = n + 1; t <= n + 2; ++t) {
    if (NounSayingLightVerb(s, t) == n) return t;
  }
  return 0;
}

// The verb whose translation carries the aspect of the past form k, or 0.
int AspectTarget(const JcSentence& s, int k, bool masu) {
  int t = k;
  if (FormIs(s, k - 1, "13")) {
    // ちゃった says the past of the しまう spelled with it, whose 了 the rules gave already.
    if (BaseFormIs(s, k, Sj<"しまう">())) return 0;
    t = k - 1;
  }
  if (masu) {
    --t;
    if (!FormIs(s, t, "7")) {
      if (!(TypeIs(s, t, "11") && FormIs(s, t, "5"))) return 0;
      --t;
      if (!(GroupIs(s, t, "2") && FormIs(s, t, "11"))) return 0;
    }
  }
  if (IsActive(s, t) && GroupIs(s, t, "2")) return t;
  // A verb that a rule folded into the verb before it (降り始めました: 开始下雨了): the aspect
  // goes to that verb.
  if (!IsActive(s, t) && GroupIs(s, t, "2") && IsActive(s, t - 1) && GroupIs(s, t - 1, "2") && FormIs(s, t - 1, "7")) {
    return t - 1;
  }
  // One that went to do a thing (買いに行った: 去买了): the verb of what was done carries it.
  if (!IsActive(s, t) && GroupIs(s, t, "2") && SurfaceIs(s, t - 1, Sj<"に">()) && IsActive(s, t - 2) &&
      GroupIs(s, t - 2, "2") && FormIs(s, t - 2, "7")) {
    return t - 2;
  }
  if (int n = NounSayingLightVerb(s, t); n != 0 && !IsNounLike(s, k + 1)) return n;
  // A noun said as a verb in the passive (中止されました: 中止了, 被逮捕了): the noun takes the 了.
  if (!IsActive(s, t) && BaseFormIsOneOf(s, t, {&Sj<"れる">(), &Sj<"られる">()})) {
    if (int n = NounSayingLightVerb(s, t - 1); n != 0 && !IsNounLike(s, k + 1)) return n;
  }
  int u = t - 1;
  if (FormIs(s, u, "11")) {
    if (BaseFormIs(s, t, Sj<"しまう">()) || BaseFormIs(s, t, Sj<"いる">()) || BaseFormIs(s, t, Sj<"る">())) return 0;
    // A try or a favour of a サ変 noun (相談してみました, 修理してもらいました): the noun says it, and
    // takes the 了 (商量了一下, 请人修理了).
    if (int n = NounSayingLightVerb(s, u);
        n != 0 && BaseFormIsOneOf(s, t, {&Sj<"見る">(), &Sj<"みる">(), &Sj<"もらう">(), &Sj<"くれる">(), &Sj<"あげる">()})) {
      return n;
    }
    return SurfaceIs(s, u, Sj<"せて">()) || SurfaceIs(s, u, Sj<"させて">()) ? u - 1 : u;
  }
  if (FormIs(s, u, "3")) return u;
  return 0;
}

// The aspect the dictionary gives in the first character of the code field, as text A or mark 2.
// Its 了 goes between the verb and a brief go after it (问了一下, never 问一下了).
// A verb that names the speaker (or another) as whom it reaches takes the 了 before 我 or 他 (告诉了我路,
// never 告诉我了路).
bool AspectBeforeTheSpeaker(JcSentence& s, int target) {
  std::string_view main = Text(Node(s, target).main_text);
  for (std::string_view whom : {zh::kSpeakerAsRecipient, zh::kOtherAsRecipient}) {
    if (main.size() <= whom.size() || !EndsWithCode(main, whom)) continue;
    std::string text(main.substr(0, main.size() - whom.size()));
    text += zh::kAspectFirst;
    text += whom;
    return SetMainText(s, target, text);
  }
  return false;
}

void MarkAspect(JcSentence& s, int target, char code) {
  if (code == '1' && AspectBeforeTheSpeaker(s, target)) return;
  std::string_view a = Text(Node(s, target).text_a);
  if (code == '1' && (a == zh::kBriefly || a == zh::kAWhile)) {
    SetSideText(s, target, SideText::kA, std::string(zh::kAspectFirst) + std::string(a));
  } else if (Text(Node(s, target).text_a) == zh::kDoneWrongly) {
    if (code == '1') AppendSideText(s, target, SideText::kA, zh::kAspectFirst);
  } else if (code == '1') {
    SetSideText(s, target, SideText::kA, zh::kAspectFirst);
  }
  if (code == '2') SetSideText(s, target, SideText::kA, zh::kZhe);
  if (code == '3') EditNode(s, target).mark2 = 'B';
}

// "front/back" with the aspect between: the main text, or false when it does not fit there. The 的
// of a past asked about goes there too (跟谁聊的天, 在哪儿吃的饭), in place of the 了.
bool SplitAroundAspect(JcSentence& s, int target, std::string_view chinese, char code) {
  std::size_t slash = FindByteInText(chinese, '/');
  std::string front(chinese.substr(0, slash));
  std::string_view back = chinese.substr(slash + 1);
  if (!front.empty() && front[0] == '&' && !GroupIs(s, target, "1")) front.erase(0, 1);
  std::string joined = front;
  bool asked = Text(Node(s, target).text_a) == zh::kPastCircumstance;
  if (asked) joined += zh::kPastCircumstance;
  if (code == '1' && !asked) joined += zh::kAspectFirst;
  if (code == '2' && !asked) joined += zh::kZhe;
  joined += back;
  if (!SetMainText(s, target, joined)) return false;
  if (asked) SetSideText(s, target, SideText::kA, "");
  if (code == '3') EditNode(s, target).mark2 = 'B';
  return true;
}

// A verb said with its object that ends a question whether it was done takes its 了 after both, before
// the 吗 (もう寝た？: 睡觉了吗？, 電話しましたか: 打电话了吗？), never 睡了觉吗; a past asked about keeps
// its 的 between them (几点睡的觉？).
bool AsksWhetherDoneAtTheEnd(const JcSentence& s, int target, char code) {
  return code == '1' && Text(Node(s, target).text_a) != zh::kPastCircumstance &&
         NothingButEndingAfter(s, ChainEnd(s, PhraseHeadOf(s, target))) && AsksOrRequestsAfter(s, target);
}

// 友達に二回電話した, 先生に二度会ったことがある: a count of times done goes between a verb said with
// its object and the object, after the 了 or 过 (打了两次电话, 见过两次面), never 打电话了两次.
bool CountBetweenVerbAndObject(JcSentence& s, int target, std::string_view chinese, char code) {
  int count = AgendaDependentByLabel(s, PhraseHeadOf(s, target), "NUM");
  // 二回食事をした: the count hangs on the する that says the noun's act (吃了两次饭).
  if (int light = LightVerbSaidBy(s, target); count == 0 && light != 0) {
    count = AgendaDependentByLabel(s, PhraseHeadOf(s, light), "NUM");
  }
  int last = count == 0 ? 0 : HeadLeafOf(s, count);
  std::size_t slash = FindByteInText(chinese, '/');
  bool experience = Text(Node(s, target).text_a) == zh::kExperienceGuo;
  if (last == 0 || !EndsACountOfTimes(s, last) || slash == std::string_view::npos || (code != '1' && !experience)) {
    return false;
  }
  std::string joined(chinese.substr(0, slash));
  if (!joined.empty() && joined[0] == '&') joined.erase(0, 1);
  joined += experience ? zh::kExperienceGuo : zh::kAspectFirst;
  for (int w = FirstWordOf(s, count); w <= last && w < kMaxNodes; ++w) {
    if (IsActive(s, w)) joined += SaidChinese(s, w);
  }
  joined += chinese.substr(slash + 1);
  if (!SetMainText(s, target, joined)) return false;
  for (int w = FirstWordOf(s, count); w <= last && w < kMaxNodes; ++w) SwitchOff(s, w);
  SetSideText(s, target, SideText::kA, "");
  return true;
}

void RenderAspect(JcSentence& s, int target) {
  const TranslationEntry* e = Node(s, target).translations;
  if (e == nullptr) return;
  std::string_view chinese = Text(e->chinese);
  int light = LightVerbSaidBy(s, target);
  const TranslationEntry* coded = light != 0 ? Node(s, light).translations : e;
  if (coded == nullptr) return;
  char code = coded->code[0];
  bool split = Text(e->class_code) == "V1/N" && Node(s, target).main_text[0] == '\0' && code != '\0';
  if (split && CountBetweenVerbAndObject(s, target, chinese, code)) return;
  std::string said = split ? VerbObjectBeforeWhatFollows(s, target, chinese) : std::string();
  if (said.empty() && split && AsksWhetherDoneAtTheEnd(s, target, code)) said = VerbSaidWhole(s, target);
  if (!said.empty() && SetMainText(s, target, said)) split = false;
  if (split) {
    if (FindByteInText(chinese, '/') == std::string_view::npos) return;
    // Too long for the main text: the translation stays whole and carries the aspect beside it.
    if (SplitAroundAspect(s, target, chinese, code)) return;
  }
  // A complement of a wrong act (坐错) takes the aspect after it (坐错了), as an empty text A would.
  std::string_view a = Text(Node(s, target).text_a);
  if (a.empty() || a == zh::kBriefly || a == zh::kAWhile || a == zh::kDoneWrongly) MarkAspect(s, target, code);
}

// A past told as a habit (子供のころよく泳いだ: 小时候经常游泳) or as a first time (京都に来たのは初めて:
// 第一次来京都) is no single action that was finished: it takes no 了.
// The past form k's own phrase counts too: a サ変 noun's light verb (ジョギングをした) has its own.
bool TellsNoFinishedAction(const JcSentence& s, int k, int target) {
  int predicate = PhraseHeadOf(s, target);
  return SaysAHabit(s, predicate) || SaysAHabit(s, PhraseHeadOf(s, k)) ||
         SlotText(Node(s, predicate), 7) == zh::kFirstTime;
}

// The clause of a past verb that only explains (先週買ったのですが, 昨日着いたんです) and tells when it was
// done says so as 是…的 does: the time is what it tells (上个星期买的), so the verb closes with 的, not
// with the 了 of the past. With an object the 的 would read as a relative clause: it keeps 了.
bool TellsWhenAPastActWasDone(const JcSentence& s, int verb) {
  int phrase = PhraseHeadOf(s, verb);
  bool when = false;
  for (int k = 1; k < verb; ++k) {
    int q = PhraseHeadOf(s, k);
    if (q == phrase || HeadPhraseOf(s, q) != phrase) continue;
    if (SurfaceIs(s, k, Sj<"を">())) return false;
    if (IsTimeClass(s, k)) when = true;
  }
  return when;
}

void SayWhenAnExplainedActWasDone(JcSentence& s) {
  for (int n = 3; n <= s.last_word && n < kMaxNodes; ++n) {
    if (!IsExplanatoryNo(s, n) || !IsVerbTaForm(s, n - 1)) continue;
    int target = AspectTarget(s, n - 1, false);
    if (target <= 0 || !IsActive(s, target) || Node(s, target).text_a[0] != '\0') continue;
    if (TellsWhenAPastActWasDone(s, n - 1)) SetSideText(s, target, SideText::kA, zh::kPastCircumstance);
  }
}

// A thing left at a place took its 了 after the place with the case of に (忘在电车上了).
bool AspectFollowsThePlace(const JcSentence& s, int target) {
  int place = AgendaDependentByLabel(s, PhraseHeadOf(s, target), "COMP");
  return place != 0 && EndsWithCode(Text(Node(s, place).text_a), zh::kAspectFirst);
}

// The verb of what one went to do (買いに行った, 登りに出かけた): target itself when the going was
// folded into it, else the verb of its going's purpose; 0 when there is none.
bool IsPurposeVerb(const JcSentence& s, int w) {
  return w > 0 && w + 1 < kMaxNodes && IsVerbRenyou(s, w) && SurfaceIs(s, w + 1, Sj<"に">()) && !IsActive(s, w + 1);
}
// The going's place may be an object before it (去便利店买饮料了).
int VerbGoneToDo(const JcSentence& s, int target) {
  if (IsPurposeVerb(s, target)) return target;
  int going = PhraseHeadOf(s, target);
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != going || it->dependent == going || Text(it->label) != "OBJ1") continue;
    int verb = ChainStart(s, it->dependent);
    if (IsPurposeVerb(s, verb)) return verb;
  }
  return 0;
}

// The activity named by a noun that one went or came to do (買い物に行った, 遊びに来た: its に phrase of
// the sense NI98), 0 when there is none.
int ActivityGoneToDo(const JcSentence& s, int target) {
  std::string_view chinese = FirstTranslation(s, target);
  bool goes = chinese == zh::kGoVerb || chinese == zh::kComeVerb || chinese.starts_with(zh::kReturnVerb);
  if (!goes) return 0;  // 試合に出た: 参加了比赛
  int going = PhraseHeadOf(s, target);
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != going || it->dependent == going || Text(it->label) != "OBJ2") continue;
    char name[sizeof(WordRecord::case_value)] = {};
    CopyCaseName(s, it->dependent, name, sizeof name);
    if (Text(name) == "NI98") return it->dependent;
  }
  return 0;
}

// The past of going to do a thing with an object closes what was done (去爬山了, 出门去买东西了, 来玩了);
// without one the verb of what was done takes it (去买了). False when there is no such purpose.
bool CloseWhatWasGoneToDo(JcSentence& s, int target) {
  int verb = VerbGoneToDo(s, target);
  if (int activity = verb == 0 ? ActivityGoneToDo(s, target) : 0; activity != 0) {
    AppendText(EditNode(s, activity).text_c, zh::kAspectFirst);
    return true;
  }
  if (verb == 0) return false;
  int purpose = PhraseHeadOf(s, verb);
  if (AgendaDependentByLabel(s, purpose, "OBJ1") == 0) {
    RenderAspect(s, verb);
    return true;
  }
  AppendText(EditNode(s, purpose).text_c, zh::kAspectFirst);
  return true;
}

// A verb whose place follows it with 到 (送到酒店, 搬到东京), or whose person with 给 (还给朋友), has
// reached it: the 了 of the past or of a state come about goes after 到 or 给 (送到了酒店, 还给了朋友),
// never between the verb and them (送了到酒店).
void PutThePastAfterTo(JcSentence& s) {
  for (int v = 1; v <= s.node_count && v < kMaxNodes; ++v) {
    if (!IsActive(s, v) || Text(Word(s, v).pos_group) != "2") continue;
    TransferRecord& r = EditNode(s, v);
    bool past = Text(r.text_a) == zh::kAspectFirst || (r.text_a[0] == '\0' && (r.mark1 == 'B' || r.mark2 == 'C'));
    int place = past ? AgendaDependentByLabel(s, PhraseHeadOf(s, v), "COMP") : 0;
    std::string_view to = place == 0 ? std::string_view() : SlotText(Node(s, place), 6);
    if (to != zh::kMadeTime && to != zh::kHandedTo && to != zh::kChangedInto) continue;
    if (!AppendSlotText(s, place, 6, zh::kAspectFirst)) continue;
    SetSideText(s, v, SideText::kA, "");
    if (r.mark1 == 'B') r.mark1 = 'A';
    if (r.mark2 == 'C') r.mark2 = 'A';
  }
}

namespace {

// A phrase closed by the case particle among the dependents of verb v's phrase.
bool HasCasePhrase(const JcSentence& s, int v, std::string_view particle) {
  int phrase = PhraseHeadOf(s, v);
  for (int w = 2; w < v; ++w) {
    if (ActiveSurfaceIs(s, w, particle) || (SurfaceIs(s, w, particle) && IsParticle(s, w))) {
      if (IsParticle(s, w) && HeadPhraseOf(s, PhraseHeadOf(s, w)) == phrase) return true;
    }
  }
  return false;
}

// A を phrase among the dependents of verb v's phrase: the verb acts on a thing.
bool ActsOnAThing(const JcSentence& s, int v) { return HasCasePhrase(s, v, Sj<"を">()); }

// どうして中国に来たんですか: asked why one did a thing to a thing or at a place, Chinese asks of the act
// with no 了 between the verb and them (为什么来中国？, 为什么选这家店？); alone the verb keeps it (为什么迟到了？).
bool AsksWhyOfAnActOnAThing(const JcSentence& s, int v) {
  int q = FindPrevAskingWord(s, v);
  if (q == 0 || !BaseFormIsOneOf(s, q, {&Sj<"どうして">(), &Sj<"なぜ">(), &Sj<"何故">()})) return false;
  if (HeadPhraseOf(s, PhraseHeadOf(s, q)) != PhraseHeadOf(s, v)) return false;
  return ActsOnAThing(s, v) || HasCasePhrase(s, v, Sj<"に">()) || HasCasePhrase(s, v, Sj<"へ">());
}

// A thing held while one goes on (荷物を持って、歩いた: 拿着行李): its verb's ている is 着.
bool HoldsWhileGoingOn(const JcSentence& s, int v) {
  const TranslationEntry* e = Node(s, v).translations;
  std::string_view code = e == nullptr ? std::string_view() : Text(e->code);
  return code.size() > 1 && code[1] == '2';
}

// The clause after w has a subject of its own (家族みんなが安心した): what came before is its cause.
bool SubjectAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"が">())) return true;
  }
  return false;
}

// The clause after w tells a feeling (安心した, 驚いた, うれしかった): what came before is its cause.
bool FeelingAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (GroupIs(s, k, "3") && !IsNounLike(s, k + 1)) return true;
    if (BaseFormIsOneOf(s, k, {&Sj<"安心">(), &Sj<"心配">(), &Sj<"感動">(), &Sj<"びっくり">(), &Sj<"ほっと">(),
                               &Sj<"がっかり">(), &Sj<"びっくりする">(), &Sj<"驚く">(), &Sj<"喜ぶ">(), &Sj<"困る">()})) {
      return true;
    }
  }
  return false;
}

// A step told with the て-form and a comma, acting on a thing, before a main clause in the past of
// the same doer is done: 了 after its verb (予定を変えて、…読んでいました: 改变了计划，…). One before a
// feeling is its cause (知らせを聞いて、安心した: 听到消息，放心了).
void SayTheStepsDone(JcSentence& s) {
  if (!MainClauseInThePast(s)) return;
  for (int k = 2; k < s.last_word && k < kMaxNodes - 1; ++k) {
    if (!IsActive(s, k) || !GroupIs(s, k, "2") || !FormIs(s, k, "11") || !SurfaceIs(s, k + 1, Sj<"、">())) continue;
    if (!ActsOnAThing(s, k) || HoldsWhileGoingOn(s, k) || SubjectAfter(s, k) || FeelingAfter(s, k)) continue;
    if (Text(Node(s, k).text_a).empty()) RenderAspect(s, k);
  }
}

// The feeling word of the phrase the て-form verb at k depends on, or 0: the act is its cause (道に迷って
// 困った, 知らせを聞いて驚いた). A quality of feeling is caused by an act on a thing (手紙を読んでうれしかった);
// a bare act before it tells how the time went (歩いて楽しかった: 走路很开心).
int FeelingCausedBy(const JcSentence& s, int k) {
  int w = FeelingOverClauseOf(s, k);
  return w != 0 && (GroupIs(s, w, "2") || ActsOnAThing(s, k)) ? w : 0;
}

// An act in the て-form that the feeling after it comes from was done first: 了 after its verb and a
// pause (迷了路，很为难; 听了那个消息，很吃惊). Being somewhere or able to (会えて) is no act done.
void SayTheCauseOfAFeelingDone(JcSentence& s) {
  for (int k = 1; k < s.last_word && k < kMaxNodes - 1; ++k) {
    if (!IsActive(s, k) || !GroupIs(s, k, "2") || !FormIs(s, k, "11") || IsStateVerb(s, k)) continue;
    // A verb that another after it helps (話しかけてくれた) closes no clause of its own.
    if (!IsSymbolWord(s, k + 1) && PhraseHeadOf(s, k + 1) == PhraseHeadOf(s, k)) continue;
    if (FeelingCausedBy(s, k) == 0 || !Text(Node(s, k).text_a).empty()) continue;
    RenderAspect(s, k);
    if (!SurfaceIs(s, k + 1, Sj<"、">())) AppendSideText(s, PhraseHeadOf(s, k), SideText::kD, zh::kComma);
  }
}

// 明日は来られないと言いました: what was said is reported after 说, with no 了 (朋友说明天来不了); words
// quoted in brackets are what was said, done (说了“谢谢”).
bool ReportsWhatWasSaid(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"言う">(), &Sj<"いう">()}) && SurfaceIs(s, verb - 1, Sj<"と">()) &&
         IsParticle(s, verb - 1) && !IsQuestionWord2(s, verb - 2) && !SurfaceIs(s, verb - 2, Sj<"」">());
}

}  // namespace

void AddAspects(JcSentence& s) {
  SayTheStepsDone(s);
  SayTheCauseOfAFeelingDone(s);
  for (int k = 1; k <= s.node_count && k < kMaxNodes; ++k) {
    bool masu = TypeIs(s, k, "31") && FormIs(s, k, "5");
    if (!IsVerbTaForm(s, k) && !masu) continue;
    if (ModifiesOrdinaryNoun(s, k) || DescribesAFormalNoun(s, k) || TellsWhatTheNounSays(s, k) || AdvisesWithHou(s, k) ||
        SetsTheTimeOfTheMainClause(s, k) || IsTheStandardOfAComparison(s, k)) {
      continue;
    }
    if (SaysJustDone(s, k) || SaysWhatToFollow(s, k) || SaysThePlaceReached(s, k) || SaysAStateLeft(s, k, masu)) {
      continue;
    }
    int target = AspectTarget(s, k, masu);
    if (target <= 0 || !IsActive(s, target)) continue;
    // What one heard said is reported, not done: 听说, never 听说了.
    if (Text(Node(s, target).main_text) == zh::kSouHearsay || LastsUntilATimeAfter(s, target)) continue;
    if (TellsNoFinishedAction(s, k, target) || AspectFollowsThePlace(s, target) || AsksWhyOfAnActOnAThing(s, target)) {
      continue;
    }
    if (CloseWhatWasGoneToDo(s, target) || ReportsWhatWasSaid(s, target)) continue;
    RenderAspect(s, target);
  }
}

// A final particle switched off that asks nothing by itself (よ, ね, の; not か).
bool IsSilentFinalParticle(const JcSentence& s, int w) {
  return IsFinalParticle(s, w) && !IsActive(s, w) && !SurfaceIs(s, w, Sj<"か">()) && !SurfaceIs(s, w, Sj<"かな">()) &&
         !SurfaceIs(s, w, Sj<"かい">());
}

// The last word before w that is neither a mark nor a silent final particle.
int LastSpokenWordBefore(const JcSentence& s, int w) {
  int last = w - 1;
  for (int steps = 0; last > 1 && steps < kWalkLimit; ++steps, --last) {
    if (!IsSymbolWord(s, last) && !IsSilentFinalParticle(s, last)) break;
  }
  return last;
}

// A verb, an adjective, the copula or an auxiliary (た, ない, ます): the word closes a predicate, not
// a bare noun (トイレ？ stays 厕所？) nor a final particle.
bool EndsWithPredicate(const JcSentence& s, int w) {
  std::string_view group = Text(Word(s, w).pos_group);
  std::string_view sub = Text(Word(s, w).pos_subgroup);
  return IsVerbLike(s, w) || group == "2" || group == "3" || group == "4" || group == "5" ||
         (group == "14" && (sub == "5" || sub == "7"));
}

// Casual speech asks with the rising tone alone (もう食べた？ 寒くない？ 明日来る？): a sentence that
// ends in a question mark with no final particle and no word that asks by itself takes 吗, as か
// would give it.
// でしょ or だろ asked closes what one takes for granted and wants confirmed (君も来るでしょ？: 你也会来吧？
// 明日、休みでしょ？: 明天休息吧？): 吧, not 吗; so does a clause explained with ん and asked with じゃない
// (高いんじゃない？: 很贵吧？).
bool AsksToConfirm(const JcSentence& s, int last) {
  bool explained_janai = last > 3 && BaseFormIs(s, last, Sj<"ない">()) && SurfaceIs(s, last - 1, Sj<"じゃ">()) &&
                         (SurfaceIs(s, last - 2, Sj<"ん">()) || SurfaceIs(s, last - 2, Sj<"の">())) && !IsActive(s, last - 2);
  if (explained_janai) return true;
  std::string_view surface = Text(Word(s, last).surface);
  for (std::string_view ending : {Sj<"でしょ">(), Sj<"でしょう">(), Sj<"だろ">(), Sj<"だろう">()}) {
    if (surface.ends_with(ending)) return true;
  }
  return false;
}

void AskWithTheToneAlone(JcSentence& s) {
  int w = std::min(s.last_word, kMaxNodes - 1);
  for (int steps = 0; w > 1 && IsSymbolWord(s, w) && !SurfaceIs(s, w, Sj<"？">()) && steps < kWalkLimit; ++steps) --w;
  if (w <= 1 || !SurfaceIs(s, w, Sj<"？">())) return;
  int last = LastSpokenWordBefore(s, w);
  // 明日も仕事なの？: a noun said as the predicate with the explaining なの (明天也工作吗？).
  bool explained_noun = IsNounLike(s, last) && SurfaceIs(s, last + 1, Sj<"な">()) && SurfaceIs(s, last + 2, Sj<"の">());
  for (int k = last + 1; k < w; ++k) {
    bool na_of_nano = explained_noun && k == last + 1;
    if (IsFinalParticle(s, k) && !SurfaceIs(s, k, Sj<"の">()) && !na_of_nano) return;  // よ？ ね？ ask nothing more
  }
  // これ、あなたの？: whose a thing is, asked (这是你的吗？).
  bool whose = IsFinalParticle(s, last) && ActiveSurfaceIs(s, last, Sj<"の">()) && IsNounLike(s, last - 1);
  if (!EndsWithPredicate(s, last) && !whose && !explained_noun) return;
  // A question word asks by itself; asked about the circumstance of a past action (いつ着いた？) it
  // closes the verb with 的, as with の.
  if (int q = FindPrevAskingWord(s, last); q != 0) {
    if (IsActive(s, q)) MarkPastCircumstance(s, q, last + 1);
    return;
  }
  if (InvitesWithPlainNegative(s, last) && !SurfaceIs(s, last + 1, Sj<"の">()) && SlotText(Node(s, PhraseHeadOf(s, last - 1)), 8) == zh::kNegation) {
    Invite(s, last - 1);
    return;
  }
  int h = HeadOf(s, last);
  if (h == 0 || !Text(Node(s, h).text_c).empty()) return;
  SetSideText(s, h, SideText::kC, AsksToConfirm(s, last) ? zh::kConjecturalSuffix : zh::kQuestion);
}

// A volitional verb that ends the sentence, or that only a final particle follows, proposes (一緒に行こう:
// 一起去吧, 写真撮ろうよ: 拍照吧), a noun said as a verb with する too, whose noun carries the verb
// (休憩しよう: 休息吧), and going to do something, whose going the purpose carries (見に行こう: 去看吧).
void ProposeWithVolitional(JcSentence& s) {
  int last = LastSpokenWordBefore(s, std::min(s.last_word, kMaxNodes - 1) + 1);
  bool noun_verb = last > 1 && BaseFormIs(s, last, Sj<"する">()) && IsNounLike(s, last - 1) && IsActive(s, last - 1);
  bool purpose = last > 2 && SurfaceIs(s, last - 1, Sj<"に">()) && IsVerbRenyou(s, last - 2);
  if (!IsVolitionalVerb(s, last) || !(IsActive(s, last) || noun_verb || purpose)) return;
  int h = HeadOf(s, last);
  if (h == 0 || !Text(Node(s, h).text_c).empty() || Node(s, h).class_letter == 'l') return;
  SetSideText(s, h, SideText::kC, zh::kConjecturalSuffix);
}

// The first predicate word after w: the verb or adjective of the clause that follows, or 0.
int PredicateWordAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (IsVerbLike(s, k) || IsPredicateWord(s, k)) return k;
  }
  return 0;
}

// The clause after w asks for something to be done, proposes it or advises it (来てください, 行きましょう,
// 食べたほうがいい): the steps before it are steps still to take.
bool AsksProposesOrAdvises(const JcSentence& s, int w) {
  for (int k = PredicateWordAfter(s, w); k != 0; k = PredicateWordAfter(s, k)) {
    int p = PhraseHeadOf(s, k);
    if (IsRequest(s, p) || IsCasualRequest(s, p) || Proposes(s, p) || AdvisesWithHou(s, k)) return true;
  }
  return false;
}

// Node n lies in the subtree of node top.
bool LiesUnder(const JcSentence& s, int n, int top) {
  for (int steps = 0; n != 0 && steps < kWalkLimit; ++steps, n = HeadOf(s, n)) {
    if (n == top) return true;
  }
  return false;
}

// The phrase, from the main predicate p up, whose slot 2 leads the main clause (请, 最好), or 0.
int LeadOfTheMainClause(const JcSentence& s, int p) {
  for (int steps = 0; p != 0 && steps < kWalkLimit; ++steps, p = HeadOf(s, p)) {
    if (!SlotText(Node(s, p), 2).empty()) return p;
  }
  return 0;
}

// The phrase that opens the first step's own words, after a comma or a clause of reason before it: its
// first phrase closed by a particle of place, time or company, not by を or a question's か, which
// follow the verb (どこかで何か食べて: 在哪里), else the step's verb phrase (ご飯を食べて: 吃饭).
int OpeningOfTheStep(const JcSentence& s, int clause, int kara) {
  int start = 1;
  for (int k = kara - 1; k > 1; --k) {
    if (IsSymbolWord(s, k)) {
      start = k + 1;
      break;
    }
  }
  for (int k = start; k < kara - 1; ++k) {
    int p = PhraseHeadOf(s, k);
    if (p == clause || !IsActive(s, k) || IsReasonOrConditionClause(s, p) || HeadPhraseOf(s, p) != clause) continue;
    int last = HeadWordOf(s, p);
    if (IsParticle(s, last) && !SurfaceIs(s, last, Sj<"を">()) && !SurfaceIs(s, last, Sj<"か">())) return p;
  }
  return clause;
}

// てから before a step asked for, proposed or advised: the first step takes 先 and the next 再 (何か
// 食べてから行きましょう: 先吃点东西再去吧, 電話してから来てください: 请先打电话再来), the request's 请 or
// the advice's 最好 leading the two.
void SayFirstAndThen(JcSentence& s, int kara) {
  int clause = PhraseHeadOf(s, kara - 1);
  int predicate = PredicateWordAfter(s, kara);
  int main = PhraseHeadOf(s, predicate);
  int opening = OpeningOfTheStep(s, clause, kara);
  if (predicate == 0 || main == clause || !SlotText(Node(s, opening), 1).empty() || !SlotText(Node(s, clause), 6).empty()) {
    return;
  }
  if (!AsksProposesOrAdvises(s, kara)) return;
  int lead = LeadOfTheMainClause(s, main);
  if (lead != 0 && LiesUnder(s, clause, lead) && lead == main) return;
  std::string first;
  if (lead != 0 && !LiesUnder(s, clause, lead)) {
    first = SlotText(Node(s, lead), 2);
    SetSlotText(s, lead, 2, "");
  }
  first += zh::kFirstStep;
  if (!SlotText(Node(s, main), 2).empty() || !SetSlotText(s, opening, 1, first)) return;
  SetSlotText(s, main, 2, zh::kAgainToCome);
  SetSideText(s, clause, SideText::kB, "");
}

// A helper verb after ないで makes another pattern (ないでいる, ないでおく, ないでほしい, ないでください).
bool HelperAfter(const JcSentence& s, int naide) {
  return BaseFormIsOneOf(s, naide + 1, {&Sj<"いる">(), &Sj<"おく">(), &Sj<"ほしい">(), &Sj<"もらう">(), &Sj<"くれる">(),
                                        &Sj<"くださる">(), &Sj<"下さる">()});
}

// The first phrase after word w that is not a mark, or 0.
int PhraseAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (!IsSymbolWord(s, k)) return PhraseHeadOf(s, k);
  }
  return 0;
}

// ないで before a step asked for, proposed or advised: the step not to take is told apart, with 不要
// and a comma, before the one to take (無理をしないで早く寝たほうがいい: 不要勉强，最好早点睡觉; 心配し
// ないで待っていてください: 不要担心，请…等着). A request's 请 or the advice's 最好 that would lead both
// goes to the step to take.
void SayTheStepNotToTake(JcSentence& s, int naide) {
  int clause = PhraseHeadOf(s, naide);
  int next = PhraseAfter(s, naide);
  if (HelperAfter(s, naide) || next == 0 || next == clause || SlotText(Node(s, clause), 8) != zh::kNegation) return;
  if (!AsksProposesOrAdvises(s, naide)) return;
  int lead = LeadOfTheMainClause(s, PhraseHeadOf(s, PredicateWordAfter(s, naide)));
  if (lead != 0 && LiesUnder(s, clause, lead)) {
    if (lead == next || !SlotText(Node(s, next), 2).empty() || !SetSlotText(s, next, 2, SlotText(Node(s, lead), 2))) return;
    SetSlotText(s, lead, 2, "");
  }
  SetSlotText(s, clause, 8, zh::kStepNotToTake);
  if (!IsSymbolWord(s, naide + 1)) AppendSideText(s, clause, SideText::kD, zh::kComma);
}

void SayStepsInTurn(JcSentence& s) {
  for (int w = 2; w <= s.last_word && w < kMaxNodes; ++w) {
    if (SurfaceIs(s, w, Sj<"から">()) && !IsActive(s, w) && IsVerbTeForm(s, w - 1)) SayFirstAndThen(s, w);
    if (SurfaceIs(s, w, Sj<"ないで">()) && !IsActive(s, w)) SayTheStepNotToTake(s, w);
  }
}

}  // namespace

void RunFinalParticleRules(JcSentence& s) {
  static const DispatchKey keys[] = {
      {KeyTest::kSurface, Sj<"さ">(), HandleVanishing},  {KeyTest::kSurface, Sj<"さあ">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"か">(), HandleKa},         {KeyTest::kSurface, Sj<"かしら">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"ね">(), HandleNe},  {KeyTest::kSurface, Sj<"ネ">(), HandleVanishing},
      {KeyTest::kSurface, Sj<"ねえ">(), HandleVanishing}, {KeyTest::kSurface, Sj<"な">(), HandleNa},
      {KeyTest::kSurface, Sj<"よ">(), HandleYo},         {KeyTest::kSurface, Sj<"ヨ">(), HandleYo},
      {KeyTest::kSurface, Sj<"ぞ">(), HandleVanishing},  {KeyTest::kSurface, Sj<"ぜ">(), HandleZe},
      {KeyTest::kSurface, Sj<"なあ">(), HandleNaa},      {KeyTest::kSurface, Sj<"なぁ">(), HandleNaa},
      {KeyTest::kSurface, Sj<"わ">(), HandleVanishing},  {KeyTest::kSurface, Sj<"っけ">(), HandleKke},
      {KeyTest::kSurface, Sj<"や">(), HandleVanishing},  {KeyTest::kSurface, Sj<"かい">(), HandleQuestionSuffix},
      {KeyTest::kSurface, Sj<"かな">(), HandleQuestionSuffix}, {KeyTest::kSurface, Sj<"の">(), HandleNo},
  };
  DispatchWords(s, {.group = "9", .subgroup = "4"}, keys);
}

void RunPostParticlePass(JcSentence& s) {
  RunTracedStep(s, "particles: post-pass AskWithTheToneAlone", AskWithTheToneAlone);
  RunTracedStep(s, "particles: post-pass ProposeWithVolitional", ProposeWithVolitional);
  RunTracedStep(s, "particles: post-pass AddClassJTexts", AddClassJTexts);
  RunTracedStep(s, "particles: post-pass SayThenAfterANaraCondition", SayThenAfterANaraCondition);
  RunTracedStep(s, "particles: post-pass SayWhenAnExplainedActWasDone", SayWhenAnExplainedActWasDone);
  RunTracedStep(s, "particles: post-pass AddAspects", AddAspects);
  RunTracedStep(s, "particles: post-pass PutThePastAfterTo", PutThePastAfterTo);
  RunTracedStep(s, "particles: post-pass PutModalBeforeAdverbials", PutModalBeforeAdverbials);
  RunTracedStep(s, "particles: post-pass MarkMannerBeforeGoing", MarkMannerBeforeGoing);
  RunTracedStep(s, "particles: post-pass OrderWhatVerbsTake", OrderWhatVerbsTake);
  RunTracedStep(s, "particles: post-pass SayAllWithDou", SayAllWithDou);
  RunTracedStep(s, "particles: post-pass NameTheSpeakerOfAnExplainedAct", NameTheSpeakerOfAnExplainedAct);
  RunTracedStep(s, "particles: post-pass NameTheGiverOfAFavour", NameTheGiverOfAFavour);
  RunTracedStep(s, "particles: post-pass NameTheDoerOfAHumbleAct", NameTheDoerOfAHumbleAct);
  RunTracedStep(s, "particles: post-pass SayAnOpinionAsFelt", SayAnOpinionAsFelt);
  RunTracedStep(s, "particles: post-pass SayStepsInTurn", SayStepsInTurn);
}

}  // namespace karavel::transfer

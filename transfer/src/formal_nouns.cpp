// The formal-noun phase: の, ん, こと, はず, わけ, つもり, もの and もん have no Chinese word of their
// own; each is dropped (often with the copula after it) or gives its clause a fixed text. Also the
// conditional step that the symbol prepass runs.
#include <algorithm>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

bool PosIs(const JcSentence& s, int n, std::string_view group, std::string_view subgroup) {
  return Text(Word(s, n).pos_group) == group && Text(Word(s, n).pos_subgroup) == subgroup;
}

// The word before w gives up its own class and w vanishes.
void DropWithPrevious(JcSentence& s, int w) {
  SetClassLetter(s, w - 1, 'z');
  SwitchOff(s, w);
}

// w keeps a の-text of its own after the word before it.
void KeepAsNo(JcSentence& s, int w) {
  SetMainText(s, w, zh::kDe);
  SetClassLetter(s, w - 1, 'z');
}

// の after a particle or before one. A quality one is bad with is one that one cannot bear:
// 寒いのが苦手 is 怕冷 (not 不擅长冷的).
void TranslateNoNearParticle(JcSentence& s, int w) {
  int p = w - 1;
  if (SurfaceIs(s, p, Sj<"など">())) return KeepAsNo(s, w);
  if (IsAdjectiveTerminalChecked(s, p) && !BaseFormIs(s, p, Sj<"ない">()) && IsParticle(s, w + 1)) {
    if (IsActive(s, w + 2) && BaseFormIs(s, w + 2, Sj<"苦手だ">()) && SetMainText(s, w + 2, zh::kCannotBear)) {
      return DropWithPrevious(s, w);
    }
    return KeepAsNo(s, w);
  }
  DropWithPrevious(s, w);
}

// The verb or サ変 noun a clause before こと opens its predicate with, or 0.
int ClauseVerbBefore(const JcSentence& s, int w) {
  int first = FirstWordOf(s, HeadOf(s, w - 1));
  for (int k = first; k > 0 && k < w; ++k) {
    if (Text(Word(s, k).pos_group) == "2" || IsSahenNoun(s, k)) return k;
  }
  return 0;
}

bool HasObjectBefore(const JcSentence& s, int verb) {
  for (int k = ClauseStart(s, verb); k > 0 && k < verb; ++k) {
    if (ActiveSurfaceIs(s, k, Sj<"を">()) && IsParticle(s, k)) return true;
  }
  return false;
}

// Verbs whose object is a content: what is said, heard, known, thought or learnt.
bool TakesAContent(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"言う">(), &Sj<"いう">(), &Sj<"話す">(), &Sj<"聞く">(), &Sj<"知る">(),
                                   &Sj<"思う">(), &Sj<"考える">(), &Sj<"習う">(), &Sj<"学ぶ">(), &Sj<"教える">(),
                                   &Sj<"説明">(), &Sj<"約束">(), &Sj<"経験">(), &Sj<"勉強">(), &Sj<"相談">()});
}

// A clause of its own before こと (旅行することが好き, 漢字を覚えることは難しい, 彼が来ることを知っている)
// is said bare in Chinese (喜欢旅行, 记汉字很难, 知道他来); a verb of a content with its object
// missing names that content (彼が言ったこと: 他说的话, 私が知っていること: 我知道的事).
bool IsWholeClauseBefore(const JcSentence& s, int w) {
  int verb = ClauseVerbBefore(s, w);
  return verb != 0 && (!TakesAContent(s, verb) || HasObjectBefore(s, verb));
}

bool IsSaying(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"言う">(), &Sj<"いう">(), &Sj<"話す">()});
}

// The predicate a phrase closed by the particle at p is said of: the next active word after any adverb.
int PredicateAfterParticle(const JcSentence& s, int p) {
  for (int k = p + 1; k <= p + 3 && k <= s.last_word; ++k) {
    if (!IsActive(s, k) || IsAdverb(s, k)) continue;
    return k;
  }
  return 0;
}

bool IsKnowing(const JcSentence& s, int verb) {
  return BaseFormIsOneOf(s, verb, {&Sj<"知る">(), &Sj<"分かる">(), &Sj<"わかる">()});
}

// Knowing a person or a thing is 了解, whatever degree word goes before (不太了解他, 很了解).
void SayKnownForWhatItIs(JcSentence& s, int verb) {
  std::string_view said = FirstTranslation(s, verb);
  for (std::string_view sense : {zh::kKnow, zh::kKnowWhatItIs, zh::kUnderstood, zh::kGrasped}) {
    if (EndsWith(said, sense)) {
      std::string text(said.substr(0, said.size() - sense.size()));
      SetMainText(s, verb, text + std::string(zh::kKnowWhatItIs));
      return;
    }
  }
}

// のこと after a person or a thing only says "about": known, liked or worried about, the person or
// the thing is said bare (彼のことをよく知らない: 不太了解他, 家族のことが心配だ: 担心家人). Known and
// told before the verb it takes 对 (この町のことはよく知っている: 对这个城市很了解).
bool DropAboutAThing(JcSentence& s, int w) {
  int no = w - 1;
  int particle = w + 1;
  if (no < 2 || !SurfaceIs(s, no, Sj<"の">()) || !IsParticle(s, no) || !IsNounLike(s, no - 1)) return false;
  if (IsTimeNoun(s, no - 1) || IsTimeClass(s, no - 1)) return false;  // 将来のこと: 将来的事
  bool before_the_verb = SurfaceIs(s, particle, Sj<"が">()) || SurfaceIs(s, particle, Sj<"は">()) ||
                         SurfaceIs(s, particle, Sj<"も">());
  bool marked = IsParticle(s, particle) && (before_the_verb || SurfaceIs(s, particle, Sj<"を">()));
  int verb = marked ? PredicateAfterParticle(s, particle) : 0;
  if (verb == 0) return false;
  bool knowing = IsKnowing(s, verb);
  if (!knowing && !BaseFormIsOneOf(s, verb, {&Sj<"好きだ">(), &Sj<"大好きだ">(), &Sj<"嫌いだ">(), &Sj<"心配">(), &Sj<"心配だ">(),
                                              &Sj<"忘れる">(), &Sj<"覚える">()})) {
    return false;
  }
  if (knowing) {
    SayKnownForWhatItIs(s, verb);
    if (before_the_verb) SetSlot(s, PhraseHeadOf(s, w), 6, zh::kCaseC3, particle);
  }
  SetClassLetter(s, no - 1, 'z');
  SetClassLetter(s, PhraseHeadOf(s, no - 1), 'z');
  SwitchOff(s, no);
  SwitchOff(s, w);
  return true;
}

void TranslateFormalKoto(JcSentence& s, int w) {
  if (DropAboutAThing(s, w)) return;
  int p = w - 1;
  if (IsPlainVerbForm(s, p) && (SurfaceIs(s, w + 1, Sj<"だ">()) || SurfaceIs(s, w + 1, Sj<"です">()))) {
    SetClassLetter(s, HeadOf(s, p), 'z');
    SwitchOff(s, w);
    SwitchOff(s, w + 1);
    return;
  }
  if (IsPlainVerbForm(s, p) && IsWholeClauseBefore(s, w)) {
    SetClassLetter(s, HeadOf(s, p), 'z');
    return DropWithPrevious(s, w);
  }
  int verb = ClauseVerbBefore(s, w);
  SetMainText(s, w, verb != 0 && IsSaying(s, verb) ? zh::kKotoSaid : zh::kKoto);
}

// わけではない denies only the reason the clause would give: the clause is said whole, its own ない
// kept, after the copula's 不是 (お金がないわけではない: 不是没有钱).
bool IsReasonDenied(const JcSentence& s, int w) {
  return SurfaceIs(s, w, Sj<"わけ">()) &&
         (SurfaceIs(s, w + 1, Sj<"では">()) || SurfaceIs(s, w + 1, Sj<"じゃ">()) ||
          (SurfaceIs(s, w + 1, Sj<"で">()) && SurfaceIs(s, w + 2, Sj<"は">())));
}

void TranslateFormalHazu(JcSentence& s, int w) {
  int p = w - 1;
  int h = HeadOf(s, p);
  SetClassLetter(s, h, 'z');
  SwitchOff(s, w);
  if (IsReasonDenied(s, w)) return;
  if (!IsAdnominalForm(s, p) && !IsAdnominalForm(s, h)) return;
  if (ActiveSurfaceIs(s, p, Sj<"ない">())) {
    if (SetSlot(s, h, 2, zh::kHazuNai, w)) SwitchOff(s, p);
  } else {
    SetSlot(s, h, 2, zh::kHazu, w);
  }
}

void TranslateFormalMono(JcSentence& s, int w) {
  int p = w - 1;
  bool plain = IsPlainVerbForm(s, p);
  if (plain && SurfaceIs(s, w + 1, Sj<"だ">())) {
    SwitchOff(s, w);
    SwitchOff(s, w + 1);
  } else if (plain && SurfaceIs(s, w + 1, Sj<"か">())) {
    SetSlotText(s, PhraseHeadOf(s, p), 2, zh::kMonoKa);
    SwitchOff(s, w);
    SwitchOff(s, w + 1);
  } else if (SurfaceIs(s, w + 1, Sj<"と">())) {
    // The と rule of the case roles then reads the phrase in its sense TO3.
    SetClassLetter(s, PhraseHeadOf(s, p), 'z');
    SwitchOff(s, w);
    SetText(EditWord(s, PhraseHeadOf(s, w + 1)).case_value, "TO3");
  } else {
    SetMainText(s, w, zh::kMono);
  }
}

}  // namespace

void RunFormalNounRules(JcSentence& s) {
  static const DispatchKey keys[] = {
      {KeyTest::kSurface, Sj<"の">(), TranslateFormalNo},     {KeyTest::kSurface, Sj<"ん">(), TranslateFormalNo},
      {KeyTest::kSurface, Sj<"こと">(), TranslateFormalKoto}, {KeyTest::kSurface, Sj<"はず">(), TranslateFormalHazu},
      {KeyTest::kSurface, Sj<"わけ">(), TranslateFormalHazu}, {KeyTest::kSurface, Sj<"つもり">(), TranslateFormalTsumori},
      {KeyTest::kSurface, Sj<"もの">(), TranslateFormalMono}, {KeyTest::kSurface, Sj<"もん">(), TranslateFormalMono},
  };
  DispatchWords(s, {.group = "6", .subgroup = "8", .fallback_subgroup = "9"}, keys);
}

// The last word said before the closing marks and final particles.
int LastSpokenWord(const JcSentence& s) {
  int k = std::min(s.last_word, kMaxNodes - 1);
  while (k > 1 && (IsSymbolWord(s, k) || IsFinalParticle(s, k))) --k;
  return k;
}

// The noun the sentence closes on before its copula (言葉でした, この店です), or 0.
int NounBeforeTheClosingCopula(const JcSentence& s) {
  int k = LastSpokenWord(s);
  int copula = k;
  while (k > 1 && (PosIs(s, k, "4", "0") || Text(Word(s, k).pos_group) == "5")) --k;
  return k < copula && IsNounLike(s, k) ? k : 0;
}

bool IsTimeOrFirst(const JcSentence& s, int n) {
  return IsTimeNoun(s, n) || IsTimeClass(s, n) || IsCounterSuffix(s, n) || IsNumeral(s, n) ||
         BaseFormIsOneOf(s, n, {&Sj<"初めて">(), &Sj<"はじめて">(), &Sj<"前">()});
}

// A clause with の as the topic of a noun and the copula names what is then said to be that noun:
// 的 stays (一番大変だったのは言葉でした: 最辛苦的是语言, 私が好きなのはこの店です: 我喜欢的是这家店).
// An act whose time or turn is told (日本に来たのは三年前です) leaves its の unsaid.
int NounNamingTheClause(const JcSentence& s, int w) {
  if (!IsParticle(s, w + 1) || !SurfaceIs(s, w + 1, Sj<"は">())) return 0;
  int noun = NounBeforeTheClosingCopula(s);
  return noun > w + 1 ? noun : 0;
}

// The sentence closes on a request or an order: ください, なさい or an imperative (寝なさい, やめろ).
bool EndsInARequest(const JcSentence& s) {
  int last = LastSpokenWord(s);
  return IsImperative(s, last) || SurfaceIs(s, last, Sj<"ください">()) || BaseFormIs(s, last, Sj<"なさい">());
}

// やめる asked of the hearer: its て-form before ください or closing the sentence or a step before a
// request (見るのをやめて、早く寝なさい), before なさい, or its imperative.
bool IsQuittingAsked(const JcSentence& s, int quit) {
  if (IsImperative(s, quit) || BaseFormIs(s, quit + 1, Sj<"なさい">())) return true;
  if (!IsVerbTeForm(s, quit)) return false;
  return SurfaceIs(s, quit + 1, Sj<"ください">()) || NothingButEndingAfter(s, quit) || EndsInARequest(s);
}

// An act named with の and given up with やめる (公園に行くのをやめた, 山に登るのはやめよう) is the act
// no longer to be done: 别…了 asked of the hearer (别看电视了), 不…了 otherwise (不去公园了, 不抽烟了);
// やめる and the の say nothing more.
bool TranslateActGivenUp(JcSentence& s, int w) {
  int quit = w + 2;
  bool named = IsPlainVerbForm(s, w - 1) && !IsVerbTaForm(s, w - 1) && IsParticle(s, w + 1) &&
               (SurfaceIs(s, w + 1, Sj<"を">()) || SurfaceIs(s, w + 1, Sj<"は">()));
  if (!named || !IsActive(s, quit) || !BaseFormIsOneOf(s, quit, {&Sj<"やめる">(), &Sj<"止める">()})) return false;
  int act = HeadOf(s, w - 1);
  SetClassLetter(s, act, 'z');
  if (IsQuittingAsked(s, quit)) {
    SetSlot(s, act, 2, zh::kProhibitive, quit);
  } else {
    SetSlotWithPendingOverride(s, act, 8, zh::kNegation, quit);
  }
  // Said after the whole act (不去公园了); a proposal then asks agreement (不爬山了吧).
  TransferRecord& act_named = EditNode(s, PhraseHeadOf(s, w));
  AppendText(act_named.text_c, zh::kAspectFirst);
  if (IsVolitionalVerb(s, quit) && !IsFinalParticle(s, quit + 1)) AppendText(act_named.text_c, zh::kConjecturalSuffix);
  DropWithPrevious(s, w);
  SwitchOff(s, w + 1);
  SwitchOff(s, quit);
  return true;
}

void TranslateFormalNo(JcSentence& s, int w) {
  if (!IsActive(s, w)) return;  // the の of explanation, gone with its copula
  if (TranslateActGivenUp(s, w)) return;
  int p = w - 1;
  SetClassLetter(s, HeadOf(s, p), 'z');
  if (IsNoOfAQuestion(s, w)) return DropWithPrevious(s, w);
  if (int noun = NounNamingTheClause(s, w); noun != 0) {
    bool when = ClauseVerbBefore(s, w) != 0 && IsTimeOrFirst(s, noun);
    return when ? DropWithPrevious(s, w) : KeepAsNo(s, w);
  }
  if (PosIs(s, p, "7", "2")) return DropWithPrevious(s, w);
  if (IsPlainVerbForm(s, p)) {
    if (IsVerbTaForm(s, p)) return KeepAsNo(s, w);
    return DropWithPrevious(s, w);
  }
  if (EndsWithNoText(s, p) && Text(Word(s, p).pos_group) != "6") return DropWithPrevious(s, w);
  if (IsParticle(s, p) || IsParticle(s, w + 1)) return TranslateNoNearParticle(s, w);
  if (Text(Word(s, p).pos_group) == "14" && SurfaceIs(s, p, Sj<"つ">())) return DropWithPrevious(s, w);
  if (FirstTranslation(s, w + 1) == "&") return DropWithPrevious(s, w);
  if (IsSymbolWord(s, w + 1)) return KeepAsNo(s, w);
  SetClassLetter(s, PhraseHeadOf(s, w), 't');
  SwitchOff(s, w);
}

void TranslateFormalTsumori(JcSentence& s, int w) {
  int p = w - 1;
  int r = RootOf(s, p);
  SetClassLetter(s, r, 'z');
  if (IsAdnominalForm(s, p) || IsAdnominalForm(s, r)) {
    SwitchOff(s, w);
    SetSlot(s, r, 5, zh::kTsumori, w);
  } else {
    // Nothing else carries 打算 here (そのつもりです): the word stays on to say it.
    SetMainText(s, w, zh::kTsumori);
  }
}

void MarkConditionals(JcSentence& s) {
  int last = 0;
  for (int i = 1; i < kMaxNodes && IsLeaf(s, i); ++i) {
    if (!IsConditionalForm(s, i)) continue;
    last = i;
    SetClassLetter(s, HeadOf(s, i), 'j');
    TranslationEntry* e = EditNode(s, i).translations;
    // A word the dictionary does not know comes with an empty translation: it has none.
    if (!FirstTranslation(s, i).empty() && Text(e->class_code).size() < 4) AppendText(e->class_code, ";@");
  }
  if (last == 0 || HeadOf(s, last) == 0) return;
  const std::string& moshi = Sj<"もし">();
  for (int k = 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (ActiveSurfaceIs(s, k, moshi)) SwitchOff(s, k);
  }
}

}  // namespace karavel::transfer

// The last small rules of the phase (slots 180-182, 186-189 and 192): 多く, the なる constructions,
// ください and いただく, 違う, …の人 and 好きだ / 嫌いだ. They run after every other rule and see only
// the words the earlier rules left active.
#include <string>
#include <utility>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/phrase_tree.h"
#include "karavel/transfer/word_rules.h"

namespace karavel::rules {
namespace {

bool AfterHonorificPrefix(const Anchor& a) { return a.ActiveSurfaceIn(-2, {Sj<"お">(), Sj<"御">(), Sj<"ご">()}); }

// An action noun the dictionary holds with its prefix (お問い合わせ, お知らせ) is asked for as one after a
// prefix of its own is: the action itself (请咨询, 请通知), not a thing given.
bool PrefixedActionNoun(const JcSentence& s, const Anchor& a) {
  if (!a.Is(IsSahenNoun, -1)) return false;
  std::string_view surface = Text(Word(s, a.at(-1)).surface);
  return surface.size() > 2 && (surface.starts_with(Sj<"お">()) || surface.starts_with(Sj<"ご">()));
}

// A verb whose Chinese has a place for whom it is done (联系…, 跟…商量) trades its senses with the key
// whole, so that the one named with に fills the place, or none is left empty.
bool TakeInVerbWithAGap(JcSentence& s, int k) {
  const TranslationEntry* senses = Node(s, k - 1).translations;
  if (senses == nullptr || Text(senses->chinese).find(transfer::zh::kEllipsis) == std::string_view::npos) return false;
  std::swap(EditNode(s, k).translations, EditNode(s, k - 1).translations);
  SetMainText(s, k, "");
  SetClassOverride(s, k, "V");
  SwitchOff(s, k - 1);
  return true;
}

// お待ち + ください: the verb before the key becomes part of the key's Chinese (请 + 等), its class
// code "V". When the verb's Chinese does not fit behind the key's text, the verb keeps its word and
// its Chinese; it is consumed only once its Chinese has moved.
bool TakeInVerbBefore(JcSentence& s, int k) {
  std::string verb(Text(Node(s, k - 1).main_text));
  // A noun asked for after the prefix is the action (お持ち帰りください: 带回去, not the takeaway 打包),
  // its verb and object said together (お電話ください: 请打电话).
  if (verb.empty()) PreferVerbTranslation(s, k - 1);
  if (verb.empty() && TakeInVerbWithAGap(s, k)) return true;
  if (verb.empty()) verb = VerbSaidWhole(s, k - 1);
  if (!verb.empty()) {
    if (!AppendMainText(s, k, verb)) return false;
    SetClassOverride(s, k, "V");
  }
  SwitchOff(s, k - 1);
  return !verb.empty();
}

// ご記入ください, お支払いください: the action after the prefix is what is asked. Its 请 is the request's
// own, said before the places and times of the action (请在接待处填写); a verb that cannot be taken in
// leaves 请 as the key's text. Asked whether the hearer can, with ご確認いただけますか, it is 能 (能确认吗).
void AskForTheActionBefore(JcSentence& s, const Anchor& a, std::string_view request) {
  int k = a.at(0);
  SetMainText(s, k, "");
  if (!TakeInVerbBefore(s, k)) {
    SetMainText(s, k, request);
    return;
  }
  SetSlotText(s, a.Head(0), 2, request);
}

// The negation that closes the verb at k, right after it or after its ます (いただけない, いただけません),
// or 0.
int NegationClosing(const JcSentence& s, int k) {
  int j = ActiveBaseFormIs(s, k + 1, Sj<"ます">()) ? k + 2 : k + 1;
  return FindNextNegation(s, k + 1) == j ? j : 0;
}

// ご利用いただけます stated, not asked, says one may (可以使用, 只有会员可以使用), 可以 before the places
// and times of the action as 请 is; denied, one may not (ご利用いただけません: 不能使用, not 可以不使用).
bool SaysOneMay(JcSentence& s, const Anchor& a) {
  int k = a.at(0);
  if (!a.ActiveBaseFormIn(0, {Sj<"頂ける">(), Sj<"いただける">()}) || AsksOrRequestsAfter(s, k)) return false;
  int negation = NegationClosing(s, k);
  std::string_view may = negation != 0 ? zh::kKotogaDekinaku : zh::kTeIi;
  if (negation != 0) SwitchOff(s, negation);
  SetMainText(s, k, "");
  TakeInVerbBefore(s, k);
  if (Text(Node(s, k).main_text).empty()) {
    SetMainText(s, k, may);
  } else {
    SetSlotText(s, a.Head(0), 2, may);
  }
  a.Off(-2);
  return true;
}

// 写真撮影はご遠慮ください, 車内での通話はお控えください: a notice that forbids politely says 请勿
// before what it forbids (请勿拍照), and the verb of refraining goes. What is forbidden is the topic
// before the prefix, or else the object of the key.
void ForbidPolitely(JcSentence& s, int k) {
  SwitchOff(s, k - 1);
  int topic = PhraseHeadOf(s, k - 3);
  if (ActiveSurfaceIs(s, k - 3, Sj<"は">()) && topic != 0 && HeadPhraseOf(s, topic) == PhraseHeadOf(s, k)) {
    SetSlotText(s, topic, 1, zh::kForbidPolitely);
    SwitchOff(s, k);
    return;
  }
  SetMainText(s, k, zh::kForbidPolitely);
  SetClassOverride(s, k, "V");
}

// ペットの同伴はお断りします, 未成年者の飲酒はお断りしております: a notice that refuses politely says
// 谢绝 before what it refuses, the topic, and the refusing goes with all that follows it.
void RefusePolitely(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"断り">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.PlainSurfaceIn(-1, {Sj<"お">(), Sj<"御">()}) || !a.PlainBaseFormIn(1, {Sj<"する">(), Sj<"いたす">()})) {
      return k + 1;
    }
    int topic = PhraseHeadOf(s, k - 3);
    if (!ActiveSurfaceIs(s, k - 2, Sj<"は">()) || topic == 0) return k + 1;
    SetSlotText(s, topic, 1, zh::kRefusePolitely);
    for (int j = k - 2; j <= s.last_word && j < kMaxNodes && !IsSymbolWord(s, j); ++j) SwitchOff(s, j);
    return k + 1;
  });
}

// いただく and 頂く ask a favour (请); 頂ける and いただける ask whether one can have it.
std::string_view ReceivingText(const Anchor& a) {
  return a.ActiveBaseFormIn(0, {Sj<"いただく">(), Sj<"頂く">()}) ? zh::kPlease : zh::kCanPlease;
}

// 先生にお書きいただく: the に phrase before a person takes the request (请老师写).
bool GiveRequestToAgent(JcSentence& s, int k, std::string_view text) {
  int j = FindPrevActiveSurface(s, k - 2, Sj<"に">());
  if (j <= 1 || !IsAgentClass(s, j - 1)) return false;
  int p1 = PhraseHeadOf(s, j);
  int p2 = PhraseHeadOf(s, k);
  EditWord(s, j).head_phrase = p2;
  if (p2 == 0) return false;
  SwitchOff(s, j);
  SetSlot(s, p1, 13, text, k);
  SetMainText(s, k, "");
  return true;
}

// 好きだ, 嫌いだ, 得意だ …: what is liked, or what one is good or bad at, is their が phrase.
bool IsLikingPredicate(const Anchor& a, int n) { return a.Is(IsActive, n) && a.Is(IsLikingWord, n); }
// Their adnominal forms, 好きな ….
bool IsLikingAdnominal(const Anchor& a, int n) {
  return a.ActiveSurfaceIn(n, {Sj<"好きな">(), Sj<"すきな">(), Sj<"嫌いな">(), Sj<"きらいな">(), Sj<"大好きな">(),
                               Sj<"大すきな">(), Sj<"大嫌いな">(), Sj<"大きらいな">(), Sj<"得意な">(), Sj<"苦手な">(),
                               Sj<"上手な">(), Sj<"下手な">()});
}

// 日本料理が好きな店: the liking modifies the noun after it (D7), and the が phrase is marked D7.
void HangLikingFromNounAfter(JcSentence& s, int p, int h) {
  int rs = Word(s, h).right_sibling;
  if (!HasSCode(s, rs) || HeadPhraseOf(s, h) == rs) return;
  int handled = 0;
  RemoveRelationBetween(s, HeadPhraseOf(s, h), h, Text(Word(s, h).relation), &handled);
  SetRelationSlotOf(s, h, "D7", rs);
  SetText(EditWord(s, p).relation, "D7");
  AddRelationBetween(s, rs, h, "D7", handled);
}

// The adjective before する when the sentence makes something so: 安く, 静かに, or 静か + に.
int AdjectiveMadeSo(const Anchor& a) {
  if (a.Is(IsAdjectiveRenyou, -1) || a.Is(IsNaAdjectiveRenyou, -1)) return a.at(-1);
  if (a.Is(IsAdjectivalNounStem, -2) && a.ActiveSurface(-1, Sj<"に">())) return a.at(-2);
  return 0;
}

// The を phrase of the thing made so (テレビの音を小さくする, 部屋をきれいにする), or 0.
int ThingMadeSo(const JcSentence& s, const Anchor& a, int adjective) {
  for (int head : {PhraseHeadOf(s, adjective), a.PhraseHead(0)}) {
    int thing = RelationDependentByLabel(s, head, "D11");
    int particle = thing != 0 ? FindSurfaceInChain(s, thing, Sj<"を">()) : 0;
    if (particle > 1) return particle;
  }
  return 0;
}

// A thing made clean is cleaned (部屋をきれいにする: 把房间打扫干净), a place by sweeping it, anything
// else by any means (弄干净); a sound, a machine or a warmth is turned up or down (音を小さくする:
// 把声音调小一点); anything else is made so (弄短一点).
std::string ResultMadeSo(const JcSentence& s, int thing, int adjective) {
  std::string_view classes = Text(Word(s, thing).semantic);
  bool clean = SurfaceIs(s, adjective, Sj<"きれいに">()) || SurfaceIs(s, adjective, Sj<"綺麗に">()) ||
               SurfaceIs(s, adjective, Sj<"きれい">()) || SurfaceIs(s, adjective, Sj<"綺麗">());
  if (clean) return std::string(classes.starts_with("144") ? zh::kMadeSoSwept : zh::kMadeSoDone) + std::string(zh::kMadeSoClean);
  bool tuned = classes.starts_with("13000") || classes.starts_with("146") || classes.starts_with("152");
  return std::string(tuned ? zh::kMadeSoTuned : zh::kMadeSoDone) + std::string(FirstTranslation(s, adjective));
}

// A thing named with を is made so before 把 and the verb with its result after it; 一点 only when it
// is asked for, casually too (请把声音调小一点, 部屋を暗くして: 把房间弄暗一点), 了 when it was done (把房间打扫干净了).
bool MadeThingSo(JcSentence& s, const Anchor& a, int adjective) {
  int particle = ThingMadeSo(s, a, adjective);
  if (particle == 0 || !IsActive(s, particle)) return false;
  std::string text = ResultMadeSo(s, particle - 1, adjective);
  bool asked = AsksOrRequestsAfter(s, a.at(0)) || (IsVerbTeForm(s, a.at(0)) && NothingButEndingAfter(s, a.at(0)));
  if (asked) text += zh::kMadeSoALittle;
  if (IsPastForm(s, a.at(0)) || IsPastForm(s, a.at(1))) text += zh::kChangeLe;
  if (!SetMainText(s, adjective, text)) return false;
  SetSlot(s, PhraseHeadOf(s, particle), 6, zh::kNS1, particle);
  SetText(EditWord(s, PhraseHeadOf(s, particle)).case_value, "WO3");
  SwitchOff(s, particle);
  return true;
}

// 親切にしてくれた, 優しくしてくれる: a kindness shown to the speaker is a way of being toward them
// (对我很亲切, 对我很温柔), never a thing made so (亲切一点给我).
bool KindnessShownToMe(JcSentence& s, const Anchor& a, int quality) {
  bool kindness = BaseFormIsOneOf(s, quality, {&Sj<"親切だ">(), &Sj<"優しい">(), &Sj<"やさしい">(), &Sj<"丁寧だ">()});
  int head = a.Head(0);
  if (!kindness || SlotText(Node(s, head), 6) != zh::kGiveToSpeaker) return false;
  // A degree word before it (とても親切に: 对我非常亲切) stands for 很, after 对我.
  bool degree = BaseFormIsOneOf(s, quality - 1, {&Sj<"とても">(), &Sj<"非常に">(), &Sj<"すごく">(), &Sj<"本当に">(),
                                                &Sj<"大変">(), &Sj<"とっても">()});
  std::string text(degree ? "" : transfer::zh::kAdjectiveAdverbPrefix);
  text += FirstTranslation(s, quality);
  if (!SetMainText(s, quality, text)) return false;
  SetSlotText(s, head, 6, "");
  SetSlotText(s, PhraseHeadOf(s, degree ? quality - 1 : quality), 6, zh::kKindToMe);
  return true;
}

// 安くしてください: the adjective is what is asked for, a little more of it (请便宜一点), and する
// goes; 辛くしないでください: not a dish made so (请别做辣的).
void MadeSoWithSuru(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"する">()}, [&](int k) {
    Anchor a(s, k);
    bool negated = a.PlainSurface(1, Sj<"ないで">()) || a.PlainBaseForm(1, Sj<"ない">());
    if (negated && !a.Is(IsAdjectiveRenyou, -1)) return k + 1;
    int e = AdjectiveMadeSo(a);
    std::string_view chinese = FirstTranslation(s, e);
    if (e == 0 || chinese.empty()) return k + 1;
    if (!negated && (MadeThingSo(s, a, e) || KindnessShownToMe(s, a, e))) {
      if (e != a.at(-1)) a.Off(-1);
      a.Off(0);
      return k + 1;
    }
    std::string text = negated ? std::string(zh::kMadeSoDo) + std::string(chinese) + std::string(transfer::zh::kDe)
                               : std::string(chinese) + std::string(zh::kMadeSoALittle);
    if (!SetMainText(s, e, text)) return k + 1;
    if (e != a.at(-1)) a.Off(-1);
    a.Off(0);
    return k + 1;
  });
}

}  // namespace

// 学生の多く: most of the students.
void ExprOoku(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"多く">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurface(-1, Sj<"の">())) {
      SetSlot(s, a.Head(-1), 4, zh::kOoku, k);
      a.Off(-1, 0);
    }
    return k + 1;
  });
}

namespace {

// 安くなりませんか: asked whether it can become so, a little more of it (能便宜一点吗).
bool AskToBecome(JcSentence& s, const Anchor& a) {
  bool asked = a.PlainSurface(0, Sj<"なり">()) && a.PlainSurface(1, Sj<"ませ">()) && a.PlainBaseForm(2, Sj<"ぬ">()) &&
               a.PlainSurface(3, Sj<"か">());
  std::string_view chinese = FirstTranslation(s, a.at(-1));
  if (!asked || chinese.empty() || !SetMainText(s, a.at(-1), std::string(chinese) + std::string(zh::kMadeSoALittle))) {
    return false;
  }
  SetSlotText(s, a.Head(0), 2, zh::kY6);  // 能
  a.Off(0, 2);
  return true;
}

// 眠くなる, 足が痛くなる: a feeling of the body comes on by itself; Chinese says it as the feeling that will
// come (会困, 脚会疼), never 变得; ことがある after it says its own 会 (有时会困).
bool IsFeelingOfTheBody(const JcSentence& s, int w) { return SemanticBeginsOrHas(Text(Word(s, w).semantic), "3302"); }

// The quality is measured against a standard right before it (例年より暑くなる): Chinese says it is
// more so than the standard (比往年更热), with no 变.
bool ComparedRightBefore(const Anchor& a) { return a.PlainSurface(-2, Sj<"より">()); }

// Nothing after なる but a guess, an outlook, a reason's particle or the end of the sentence (寒くなる
// でしょう, 暑くなる見込みです, 強くなります, 寒くなるので): the change is foretold, said with 会 (会变冷).
bool ChangeForetold(const JcSentence& s, const Anchor& a) {
  int i = 1;
  if (a.PlainSurface(1, Sj<"ます">())) ++i;
  if (a.PlainSurfaceIn(i, {Sj<"見込み">(), Sj<"予定">(), Sj<"予想">(), Sj<"ので">(), Sj<"から">()})) return true;
  if (a.PlainBaseFormIn(i, {Sj<"だろう">(), Sj<"でしょう">()})) ++i;
  return a.PlainSurfaceIn(i, {Sj<"。">(), Sj<"、">(), Sj<"ね">(), Sj<"よ">()}) || a.at(i) > s.last_word;
}

// なりません: a quality that does not come is said as not there (怎么也不暖和), with no 变.
bool ChangeDenied(const Anchor& a) {
  return a.PlainSurface(0, Sj<"なり">()) && a.PlainSurface(1, Sj<"ませ">()) && !a.PlainSurface(3, Sj<"か">());
}

// How a quality reached is said before the adjective: 变 before a one-character quality (变冷, 变大),
// 变得 before a longer one or a degree word (变得暖和, 变得很贵); 会 before it when the change is foretold.
std::string_view ChangeOfQuality(const JcSentence& s, const Anchor& a) {
  bool one_character = FirstTranslation(s, a.at(-1)).size() <= 3 && !a.PlainSurfaceIn(-2, {Sj<"とても">(), Sj<"非常に">()});
  if (ChangeForetold(s, a)) return one_character ? zh::kForetoldChange : zh::kForetoldChangeLong;
  return one_character ? zh::kBecome : zh::kNaru;
}

std::string ChangeReachedBy(const JcSentence& s, const Anchor& a) {
  if (!IsFeelingOfTheBody(s, a.at(-1))) {
    if (!a.Is(IsAdjectiveRenyou, -1) || !IsIAdjective(s, a.at(-1))) return std::string(zh::kNaru);
    if (ChangeDenied(a)) return std::string();
    return std::string(ComparedRightBefore(a) ? zh::kY3 : ChangeOfQuality(s, a));
  }
  return a.PlainSurfaceIn(1, {Sj<"こと">(), Sj<"事">()}) ? std::string() : std::string(transfer::zh::kLikelyToCome);
}

// The sentence's last predicate is past (出ました, 痛かったです, 出たんだ): the explaining の and the
// copula after it are passed over.
bool SentenceEndsInThePast(const JcSentence& s) {
  int w = s.last_word;
  while (w > 0 && (IsSymbolWord(s, w) || IsFinalParticle(s, w))) --w;
  for (int steps = 0; w > 0 && steps < 4; ++steps, --w) {
    if (IsPastForm(s, w)) return true;
    if (!BaseFormIsOneOf(s, w, {&Sj<"だ">(), &Sj<"です">(), &Sj<"の">(), &Sj<"ん">()})) return false;
  }
  return false;
}

// なってくる: a change coming on, said with 起来 alone (暑くなってきた: 热起来了, 眠くなってくる: 困起来).
bool ComesOn(const Anchor& a) {
  return a.Is(IsVerbTeForm, 0) && (a.PlainBaseFormIn(1, {Sj<"来る">(), Sj<"くる">()}) || a.PlainSurface(1, Sj<"きた">()));
}

// A change told as come on by now: なってきた, なってきました.
bool CameOn(const Anchor& a) {
  return ComesOn(a) && (a.Is(IsVerbTaForm, 1) || a.PlainSurface(1, Sj<"きた">()) || a.PlainSurface(2, Sj<"ました">()));
}

// A feeling of the body that came on before a past main clause came on then (喉が痛くなって、熱も出ました:
// 嗓子疼了，…), not the 会 of what will come.
bool FeelingCameOnBeforeThePast(const JcSentence& s, const Anchor& a) {
  return IsFeelingOfTheBody(s, a.at(-1)) && a.PlainSurface(0, Sj<"なって">()) && !a.PlainBaseForm(1, Sj<"いる">()) &&
         !ComesOn(a) && SentenceEndsInThePast(s);
}

// 暖かくならない (read as one word): a quality that does not come is said as not there (房间不暖和).
void SayQualityNotReached(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"ならない">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsAdjectiveRenyou, -1) || !IsIAdjective(s, k - 1) || !a.Is(IsActive, -1)) return k + 1;
    if (SetSlotText(s, DependentChainEnd(s, k - 1), 8, transfer::zh::kNegation)) a.Off(0);
    return k + 1;
  });
}

}  // namespace

// 高くなる, 高くなった, 高くなっている, 暑くなってきた, 行かなくなる; 安くなりませんか; then する made so (安くする).
void ExprNaruAdjective(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsAdjectiveRenyou, -1) && !a.Is(IsNaAdjectiveRenyou, -1) && !a.PlainSurface(-1, Sj<"なく">())) {
      return k + 1;
    }
    int e = DependentChainEnd(s, k - 1);
    if (AskToBecome(s, a)) return k + 1;
    int t = a.PlainSurfaceIn(-2, {Sj<"とても">(), Sj<"非常に">()}) ? a.Head(-2) : e;
    // なっている is the state reached, as the past says it (喉が痛くなっていた: 嗓子疼了).
    bool reached = a.PlainSurface(0, Sj<"なって">()) && a.PlainBaseForm(1, Sj<"いる">());
    // なったら says the state once reached (暇になったら: 有空了), as the past does.
    bool past = a.PlainSurface(0, Sj<"なった">()) || a.PlainSurface(0, Sj<"なったら">()) || (a.PlainSurface(0, Sj<"なり">()) && a.PlainSurface(1, Sj<"ました">())) ||
                reached || CameOn(a) || FeelingCameOnBeforeThePast(s, a);
    std::string change = ChangeReachedBy(s, a);
    if (!past && !ComesOn(a) && !change.empty()) SetSlotText(s, t, a.ActiveSurface(-1, Sj<"なく">()) ? 7 : 13, change);
    a.Off(0);
    if (reached) a.Off(1);
    if (past) SetSideText(s, e, SideText::kC, zh::kChangeLe);
    if (ComesOn(a)) {
      SetSideText(s, e, SideText::kA, zh::kNaruComing);
      a.Off(1);
    }
    return k + 1;
  });
  MadeSoWithSuru(s);
  SayQualityNotReached(s);
}

// 静か に なる: the stem and に written apart.
void ExprNaruNaStem(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    Anchor a(s, k);
    if (a.Is(IsAdjectivalNounStem, -2) && a.ActiveSurface(-1, Sj<"に">())) {
      SetSlot(s, DependentChainEnd(s, k - 2), 13, zh::kNaru, k);
      a.Off(-1, 0);
    }
    return k + 1;
  });
}

namespace {

// A span of time counted (二年, 三か月, 十時間) or asked for (何年): what a time has lasted, not a time
// of the day or a season that comes.
bool IsSpanOfTime(const Anchor& a, int i) {
  if (a.ActiveSurface(i, Sj<"何年">())) return true;
  return a.Is(IsNumeral, i - 1) &&
         a.ActiveSurfaceIn(i, {Sj<"年">(), Sj<"年間">(), Sj<"か月">(), Sj<"ヶ月">(), Sj<"カ月">(), Sj<"ケ月">(),
                               Sj<"週間">(), Sj<"日間">(), Sj<"時間">()});
}

// The span at i comes right after the て-form of the act it is counted from (日本に住んで五年, 来て
// 二週間), with もう between or not: the time since is said with 已经 before it (住在日本已经五年了),
// which reads right for an act that lasts and for one done once (来这里已经两个星期了). A span asked
// for (何年) takes none (住在这里几年了？).
bool CountedSinceAnAct(const JcSentence& s, const Anchor& a, int i) {
  if (a.ActiveSurface(i, Sj<"何年">())) return false;
  int before = a.at(i) - 2;
  if (before > 1 && (SurfaceIs(s, before, Sj<"もう">()) || SurfaceIs(s, before, Sj<"既に">()))) --before;
  if (before > 1 && SurfaceIs(s, before, Sj<"、">())) --before;
  return before >= 1 && (IsVerbTeForm(s, before) || SurfaceIs(s, before, Sj<"て">()) || SurfaceIs(s, before, Sj<"で">()));
}

// もう or 既に right before the time at i (もう十二時になった): the time has come already, 已经 before it
// and 了 after it (已经十二点了), as after a span (已经两年了).
bool ComeAlready(const JcSentence& s, const Anchor& a, int i) {
  int before = FirstWordOf(s, a.PhraseHead(i)) - 1;
  return before >= 1 && (ActiveSurfaceIs(s, before, Sj<"もう">()) || ActiveSurfaceIs(s, before, Sj<"既に">()));
}

}  // namespace

// 春になる: the time comes (春天到, past 春天到了; with と, whenever it comes: 一到春天). 二年になる: a span has passed, said with 了 after it (学汉语两年了, 在这里几年了).
// The first に なる after a nominal that is no time noun ends the rule.
void ExprNaruTime(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"なる">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsNominalPhrase, -2) || !a.ActiveSurface(-1, Sj<"に">())) return k + 1;
    if (IsSpanOfTime(a, -2)) {
      SetSlotText(s, a.PhraseHead(0), 13, zh::kChangeLe);
      if (CountedSinceAnAct(s, a, -2)) {
        SetSlotText(s, a.PhraseHead(-2), 2, zh::kTeAruAlready);
        int already = a.at(-4);
        if (ActiveSurfaceIs(s, already, Sj<"もう">()) || ActiveSurfaceIs(s, already, Sj<"既に">())) SwitchOff(s, already);
      }
      if (a.ActiveSurface(-2, Sj<"何年">())) SetMainText(s, a.at(-2), zh::kHowManyYears);
      a.Off(-1, 0);
      return k + 1;
    }
    if (!a.Is(IsTimeNoun, -2)) return kEndRule;
    // 冬になると: each time the time comes, what follows comes about then: 一到 before the time, 就
    // before what follows (一到冬天，这个湖就结冰).
    bool quoted = a.PlainBaseFormIn(2, {Sj<"思う">(), Sj<"言う">(), Sj<"いう">(), Sj<"聞く">()});
    if (a.ActiveSurface(1, Sj<"と">()) && a.Is(IsParticle, 1) && !quoted) {
      SetSlotText(s, a.PhraseHead(-2), 13, zh::kTimeComesEachTime);
      int main = GoverningPhraseOf(s, k);
      if (main != 0 && SlotText(Node(s, main), 17).empty()) SetSlotText(s, main, 17, zh::kT6);
      a.Off(-1, 1);
      return k + 2;
    }
    // 夜になっても, 十時になったら: once the time has come, also said before it, the clause after it
    // with the も it keeps or with 就 (到了晚上雨也不停, 到了十点就出发).
    bool once_come = a.PlainSurface(0, Sj<"なったら">());
    if (once_come || (a.PlainSurface(0, Sj<"なって">()) && a.ActiveSurface(1, Sj<"も">()))) {
      SetSlotText(s, a.PhraseHead(-2), 13, zh::kTokoroMade);
      int main = GoverningPhraseOf(s, k);
      if (once_come && main != 0 && SlotText(Node(s, main), 17).empty()) SetSlotText(s, main, 17, zh::kT6);
      a.Off(-1, 0);
      return k + 1;
    }
    bool past = a.PlainSurface(0, Sj<"なった">()) || (a.PlainSurface(0, Sj<"なり">()) && a.PlainSurface(1, Sj<"ました">()));
    std::string_view reached = past ? zh::kTokoroMade : zh::kKaraMadeTo;
    SetSlotText(s, a.PhraseHead(0), 13, ComeAlready(s, a, -2) ? zh::kChangeLe : reached);
    a.Off(-1, 0);
    return k + 1;
  });
}

// The を of the thing asked for, also across its quantity: 切符を一枚ください, タオルをもう一枚ください. A
// quantity alone that opens the sentence or follows a pause asks for the thing in sight (二つください:
// 请给我两个, じゃあ、もう一枚ください: 那请再给我一张); a count of people is no thing (二人お願いします).
bool AsksForAThing(const JcSentence& s, int k) {
  int j = k - 1;
  bool counts_things = SemanticBeginsOrHas(Text(Word(s, j).semantic), "11910");
  if (IsCounterSuffix(s, j) && IsNumeral(s, j - 1)) --j;
  if (IsNumeral(s, j)) {
    for (int steps = 0; j > 1 && IsNumeral(s, j) && steps < kWalkLimit; ++steps) --j;
    if (IsNumeral(s, j)) return counts_things;
    if (IsAdverb(s, j)) --j;
    if (counts_things && (j < 1 || IsSymbolWord(s, j))) return true;
  }
  return SurfaceIs(s, j, Sj<"を">());
}

namespace {

// お支払いは現金でお願いします, チェックアウトは十時までにお願いします: a topic that names an action (a
// サ変 noun) before a phrase of how, where or when is what is asked, done so (请用现金付款, 请在十点之前
// 退房): its verb stands for お願いします, after the phrases and 请.
bool AskForTheTopicsAction(JcSentence& s, const Anchor& a) {
  int k = a.at(0);
  if (!IsParticle(s, k - 1) || SurfaceIs(s, k - 1, Sj<"を">())) return false;
  int wa = FindPrevActiveSurface(s, k - 2, Sj<"は">());
  int topic = wa - 1;
  if (wa <= 1 || !IsParticle(s, wa) || !IsSahenNoun(s, topic)) return false;
  std::string verb = VerbSaidWhole(s, topic);
  if (verb.empty() || !SetMainText(s, k, verb)) return false;
  SetClassOverride(s, k, "V");
  SetSlotText(s, a.Head(0), 2, zh::kPlease);
  SwitchOff(s, topic);
  SwitchOff(s, wa);
  if (topic > 1 && IsPrefix(s, topic - 1)) SwitchOff(s, topic - 1);
  return true;
}

// お願いします after what is asked for: a thing (席をお願いします: 请给我座位), an action named by a サ変
// noun (お会計をお願いします: 请结账), a destination (空港までお願いします: 请到机场, the 请 before the
// まで phrase), an action named as the topic (お支払いは現金でお願いします: 请用现金付款). Alone it stays
// the courtesy of the dictionary (拜托了).
void AskWithOnegai(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"お願いします">(), Sj<"お願いいたします">(), Sj<"お願い致します">()}, [&](int k) {
    Anchor a(s, k);
    if (AsksForAThing(s, k)) {
      SetMainText(s, k, a.Is(IsSahenNoun, -2) ? zh::kPlease : zh::kKudasai);
      if (!a.Is(IsSahenNoun, -2)) AskForOneMore(s, k, zh::kKudasaiMore);
    } else if (a.ActiveSurface(-1, Sj<"まで">())) {
      SetSlotText(s, a.Head(0), 2, zh::kPlease);
      a.Off(0);
    } else {
      AskForTheTopicsAction(s, a);
    }
    return k + 1;
  });
}

}  // namespace

void ExprKudasai(JcSentence& s) {
  // 水をください, お待ちください.
  ScanKeys(s, KeyField::kBaseForm, {Sj<"くださる">(), Sj<"下さる">()}, [&](int k) {
    Anchor a(s, k);
    if (AsksForAThing(s, k) && a.ActiveSurfaceIn(0, {Sj<"ください">(), Sj<"下さい">()})) {
      SetMainText(s, k, zh::kKudasai);
      AskForOneMore(s, k, zh::kKudasaiMore);
    } else if (IsPoliteRefraining(a, -1)) {
      ForbidPolitely(s, k);
      a.Off(-2);
    } else if (AfterHonorificPrefix(a)) {
      AskForTheActionBefore(s, a, zh::kPlease);
      a.Off(-2);
    } else if (PrefixedActionNoun(s, a)) {
      AskForTheActionBefore(s, a, zh::kPlease);
    }
    return k + 1;
  });
  // お待ちいただく, 先生にお書きいただけますか.
  ScanKeys(s, KeyField::kBaseForm, {Sj<"いただく">(), Sj<"頂く">(), Sj<"頂ける">(), Sj<"いただける">()}, [&](int k) {
    Anchor a(s, k);
    if (!AfterHonorificPrefix(a)) return k + 1;
    if (SaysOneMay(s, a)) return k + 1;
    std::string_view text = ReceivingText(a);
    if (GiveRequestToAgent(s, k, text)) {
      TakeInVerbBefore(s, k);
    } else if (text == zh::kCanPlease) {
      AskForTheActionBefore(s, a, zh::kY6);
    } else {
      SetMainText(s, k, text);
      TakeInVerbBefore(s, k);
    }
    a.Off(-2);
    return k + 1;
  });
  AskWithOnegai(s);
  RefusePolitely(s);
}

namespace {

// A word of how much (かなり違う, 少し違う, 全然違う): what differs by a measure is unlike, never wrong.
bool DiffersByAMeasure(const Anchor& a) {
  return a.Is(IsAdverb, -1) &&
         a.ActiveSurfaceIn(-1, {Sj<"かなり">(), Sj<"少し">(), Sj<"すこし">(), Sj<"ちょっと">(), Sj<"全然">(), Sj<"全く">(),
                                Sj<"まったく">(), Sj<"だいぶ">(), Sj<"大分">(), Sj<"ずいぶん">(), Sj<"随分">(), Sj<"とても">(),
                                Sj<"大きく">()});
}

// A と phrase that hangs on 違う at k, right before it or further back, with は or も after its と
// (私とは違う, 前の店とは味が違う): the one the thing differs from.
bool HasPartnerOfDifference(const JcSentence& s, int k) {
  int verb_phrase = PhraseHeadOf(s, k);
  for (int j = k - 1; j > 1; --j) {
    if (IsSymbolWord(s, j)) return false;
    if (!SurfaceIs(s, j, Sj<"と">()) || !IsParticle(s, j)) continue;
    if (j == k - 1 || HeadPhraseOf(s, PhraseHeadOf(s, j)) == verb_phrase) return true;
  }
  return false;
}

}  // namespace

// 違わない, 違いません; 違う after a と phrase (予約と違う: 和预订的不一样) or a word of how much (味がかなり
// 違う: 味道相当不一样) says how two things differ, where alone it says a thing is wrong (不对).
void ExprChigau(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"違う">(), Sj<"ちがう">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurfaceIn(1, {Sj<"ない">(), Sj<"ませ">()})) {
      SetMainText(s, k, zh::kChigau);
    } else if (HasPartnerOfDifference(s, k) || DiffersByAMeasure(a)) {
      SetMainText(s, k, zh::kChigauFrom);
    }
    return k + 1;
  });
}

namespace {

// Some phrase before the word w hangs on w's phrase (あの店の人: the shop is pointed at).
bool IsModified(const JcSentence& s, int w) {
  int phrase = PhraseHeadOf(s, w);
  if (phrase == 0 || FirstWordOf(s, phrase) != w) return true;
  for (int j = 1; j < w; ++j) {
    if (HeadPhraseOf(s, PhraseHeadOf(s, j)) == phrase) return true;
  }
  return false;
}

// 店の人, お店の人: the people of a shop named by itself are its staff (店员), not 店的人.
bool ShopStaff(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurfaceIn(-1, {Sj<"店">(), Sj<"お店">()}) || IsModified(s, a.at(-1))) return false;
  if (!SetMainText(s, a.at(-1), zh::kShopStaff)) return false;
  SetClassLetter(s, a.Head(0), 'z');
  a.Off(0, 1);
  return true;
}

}  // namespace

// 日本の人: 日本人, the の gone.
void ExprNoHito(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"の">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.PlainSurface(1, Sj<"人">())) return k + 1;
    if (ShopStaff(s, a)) return k + 2;
    if (Text(Word(s, k - 1).semantic).starts_with("12590")) {
      SetClassLetter(s, a.Head(0), 'z');
      a.Off(0);
    }
    return k + 1;
  });
}

namespace {

// ギターを弾くのが好きだ: the analysis reads の as the copula and が as the conjunction, so the verb's
// phrase modifies the predicate. It is what is liked, a が phrase like a noun's (喜欢弹吉他); の goes.
bool LikedActionWithNo(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(-1, Sj<"の">()) || !a.Is(IsAdnominalForm, -2) || !a.Is(IsVerbLike, -2)) return false;
  int p = a.PhraseHead(-2);
  int h = a.Head(1);
  if (p == 0 || h == 0 || p == h || HeadPhraseOf(s, p) != h || Text(Word(s, p).relation) != "D2") return false;
  int handled = 0;
  RemoveRelationBetween(s, h, p, "D2", &handled);
  ClearRelationSlotsOf(s, p);
  SetRelationSlotOf(s, p, "D20", h);
  SetText(EditWord(s, p).relation, "D20");
  AddRelationBetween(s, h, p, "D20", handled);
  a.Off(-1);
  return true;
}

// 写真を撮るのが趣味です: the pastime, dream or job is named first and the action after 是
// (爱好是拍照片), as Chinese says it; the copula and the noun go from after the action.
bool NamesWhatTheActionIs(const Anchor& a) {
  return a.PlainSurfaceIn(1, {Sj<"趣味">(), Sj<"夢">(), Sj<"仕事">(), Sj<"楽しみ">(), Sj<"目標">(), Sj<"日課">()}) &&
         a.PlainBaseForm(2, Sj<"だ">()) && a.PlainSurfaceIn(-1, {Sj<"の">(), Sj<"こと">()}) &&
         a.Is(IsAdnominalForm, -2) && a.Is(IsVerbLike, -2);
}

void ActionIsThePastime(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"が">()}, [&](int k) {
    Anchor a(s, k);
    if (!a.Is(IsParticle, 0) || !NamesWhatTheActionIs(a)) return k + 1;
    int action = a.PhraseHead(0);
    int predicate = a.PhraseHead(1);
    std::string_view noun = FirstTranslation(s, a.at(1));
    if (action == 0 || predicate == 0 || action == predicate || noun.empty()) return k + 1;
    std::string text = std::string(noun) + std::string(transfer::zh::kCopula);
    if (!SlotText(Node(s, action), 1).empty() || !SetSlotText(s, action, 1, text)) return k + 1;
    a.Off(1, 2);
    return k + 3;
  });
}

}  // namespace

void ExprSukiKirai(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"が">()}, [&](int k) {
    Anchor a(s, k);
    if (!IsLikingPredicate(a, 1)) return k + 1;
    if (!IsLikingAdnominal(a, 1) && LikedActionWithNo(s, a)) return k + 1;
    if (!a.Is(IsNounLike, -1)) return k + 1;
    // 日本料理が好きだ: the が phrase hangs from the head of 好き.
    AttachGaPhraseToPredicate(s, k + 1);
    if (IsLikingAdnominal(a, 1)) HangLikingFromNounAfter(s, a.PhraseHead(0), a.Head(1));
    return k + 1;
  });
  ActionIsThePastime(s);
}

}  // namespace karavel::rules

// The greetings and short exchanges of slot 190: twelve passes over the sentence, each a key scan of
// its own (いってきます, ただいま, おめでとう, …は？, すみません, 元気, だい, こちらは, これは, …てうれしい, と思うことではない,
// 家族は何人).
#include <string>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/generation.h"

namespace karavel::rules {
namespace {

bool StartsSentence(const Anchor& a) { return a.at(0) == 1 || a.Is(IsSymbolWord, -1); }
bool QuestionMarkAt(const Anchor& a, int n) { return a.PlainSurfaceIn(n, {Sj<"?">(), Sj<"？">()}); }
bool KaAt(const Anchor& a, int n) { return a.PlainSurfaceIn(n, {Sj<"か">(), Sj<"かい">()}); }

// The first key word from start, trying the pair `first` (either of two texts, whichever comes
// first), then the pair `then`.
int FindActiveSurfacePairs(const JcSentence& s, int start, std::string_view a1, std::string_view a2,
                           std::string_view b1 = {}, std::string_view b2 = {}) {
  int k = FindNextActiveSurface2(s, start, a1, a2);
  if (k == 0 && !b1.empty()) k = FindNextActiveSurface2(s, start, b1, b2);
  return k;
}

// いってきます at the start of a sentence: 我走了.
void GoingOut(JcSentence& s) {
  auto find = [&](int start) {
    return FindActiveSurfacePairs(s, start, Sj<"いってき">(), Sj<"いって来">(), Sj<"行ってき">(), Sj<"行って来">());
  };
  ScanFoundBy(s, find, [&](int k) {
    Anchor a(s, k);
    if (StartsSentence(a) && a.PlainSurface(1, Sj<"ます">())) SetMainText(s, k, zh::kGoingOut);
    return k + 1;
  });
}

// Only marks follow word w-1 to the sentence's end.
bool OnlySymbolsFrom(const JcSentence& s, int w) {
  for (; w <= s.node_count && IsLeaf(s, w); ++w) {
    if (!IsSymbolWord(s, w)) return false;
  }
  return true;
}

// ただいま said alone, the greeting of one coming home (我回来了); before a predicate it is now
// (ただいま準備中です: 现在正在准备).
void HomeAgain(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"ただいま">(), Sj<"只今">()}, [&](int k) {
    if (StartsSentence(Anchor(s, k)) && OnlySymbolsFrom(s, k + 1)) SetMainText(s, k, zh::kHomeAgain);
    return k + 1;
  });
}

// An event named right before おめでとう, alone or after ご (卒業おめでとう, ご結婚おめでとうございます): 恭喜你
// and the event (恭喜你毕业, 恭喜你结婚); a verb-object verb says its two parts together.
void Congratulations(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"おめでとう">(), Sj<"おめでとうございます">()}, [&](int k) {
    Anchor a(s, k);
    bool honoured = a.PlainSurfaceIn(-2, {Sj<"ご">(), Sj<"お">()});
    int first = honoured ? k - 2 : k - 1;
    if (!a.Is(IsNounLike, -1) || !a.Is(IsActive, -1) || !(first == 1 || IsSymbolWord(s, first - 1))) return k + 1;
    std::string event(SaidChinese(s, k - 1));
    for (std::size_t at = FindByteInText(event, '/'); at != std::string::npos; at = FindByteInText(event, '/')) {
      event.erase(at, 1);
    }
    if (event.empty() || !SetMainText(s, k, std::string(zh::kCongratulateYou) + event)) return k + 1;
    a.Off(-1);
    if (honoured) a.Off(-2);
    return k + 1;
  });
}

// あなたは？: and you (呢)?
void AndYou(JcSentence& s) {
  auto find = [&](int start) { return FindNextSurface2(s, start, Sj<"?">(), Sj<"？">()); };
  ScanFoundBy(s, find, [&](int k) {
    if (SurfaceIs(s, k - 1, Sj<"は">())) AppendSideText(s, HeadOf(s, k - 1), SideText::kA, zh::kAndYou);
    return k + 1;
  });
}

// すみません / すみませんでした written as three words.
void Sorry(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"すみ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.PlainSurface(1, Sj<"ませ">()) && a.PlainSurface(2, Sj<"ん">()) && Text(Node(s, k).main_text).empty()) {
      SetMainText(s, k, zh::kSorry);
      a.Off(1, 2);
      if (a.PlainSurface(3, Sj<"でした">())) a.Off(3);
    }
    return k + 1;
  });
}

// The answer or question that 元気 makes, by what stands before and after it; empty when none.
// Alone at the start it asks or answers about the one spoken to: 好吗 would ask "OK?" and 好
// agree, so the question is 你好吗 and the answer 我很好.
std::string_view HowAreYou(const JcSentence& s, const Anchor& a) {
  int k = a.at(0);
  // 元気な before a noun describes it (元気な子供), asking and answering nothing.
  if (IsNaAdjectiveAdnominal(s, k)) return {};
  bool closes = a.Is(IsSymbolWord, 1) || Word(s, k).right_sibling == 0;
  if (StartsSentence(a)) {
    if (QuestionMarkAt(a, 1)) return zh::kGenkiAskedPolitely;
    if (KaAt(a, 1)) return zh::kGenkiPolitely;
    if (a.PlainSurface(1, Sj<"よ">()) || closes) return zh::kGenkiAnswer;
  }
  bool honorific = (SurfaceIs(s, 1, Sj<"お">()) && k == 2) || (a.Is(IsSymbolWord, -2) && a.PlainSurface(-1, Sj<"お">()));
  if (honorific) {
    if (QuestionMarkAt(a, 1)) return zh::kGenkiAskedPolitely;
    if (KaAt(a, 1)) return zh::kGenkiPolitely;
  }
  return KaAt(a, 1) ? zh::kGenki : std::string_view{};
}

void Genki(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"元気">(), Sj<"元気だ">(), Sj<"げんき">(), Sj<"げんきだ">()}, [&](int k) {
    std::string_view text = HowAreYou(s, Anchor(s, k));
    if (!text.empty()) SetMainText(s, k, text);
    return k + 1;
  });
}

// だい (元気だい): both words go.
void Dai(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"だ">()}, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurface(1, Sj<"い">())) a.Off(0, 1);
    return k + 1;
  });
}

// こちらは / そちらは: this (side), that (side).
void ThisSide(JcSentence& s) {
  auto find = [&](int start) { return FindNextActiveSurface2(s, start, Sj<"こちら">(), Sj<"そちら">()); };
  ScanFoundBy(s, find, [&](int k) {
    Anchor a(s, k);
    if (a.ActiveSurface(1, Sj<"は">())) SetMainText(s, k, a.PlainSurface(0, Sj<"こちら">()) ? zh::kThis : zh::kThat);
    return k + 1;
  });
}

// A noun predicate that takes no copula (いくら: its Chinese 多少钱 is a predicate itself).
bool WithoutCopula(const JcSentence& s, int phrase, int topic) {
  for (int w = FirstWordOf(s, phrase); w >= 1 && w <= HeadWordOf(s, phrase); ++w) {
    if (CopulaFor(s, w, topic).empty()) return true;
  }
  return false;
}

// A 是 that the words from `from` to the end of the phrase say: a quality stated with it (本当だ:
// 是真的) or a negated copula (本ではない, 私のではありません: 不是), whose phrase is that of ない.
bool SaysCopula(const JcSentence& s, int from, int phrase) {
  for (int w = from; w >= 1 && w <= HeadWordOf(s, phrase); ++w) {
    bool negated_copula = SurfaceIs(s, w, Sj<"で">()) && SurfaceIs(s, w + 1, Sj<"は">()) &&
                          (BaseFormIs(s, w + 2, Sj<"ない">()) || BaseFormIs(s, w + 2, Sj<"ある">()));
    if (IsDeQuality(s, w) || negated_copula) return true;
  }
  return false;
}

// あれ？ at the start is surprise, but before a particle it is the pronoun (あれは嫌い); これは /
// それは before a phrase marked A15 is 这 / 那 alone, as the subject of 是; before a predicate
// without 是 it stays 这个 (这个多少钱). A negated copula or a quality said with 是 counts as such a
// phrase (这不是我的, 那是真的).
void ThisThat(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"これ">(), Sj<"それ">(), Sj<"あれ">()}, [&](int k) {
    Anchor a(s, k);
    bool particle_after = Text(Word(s, k + 1).pos_group) == "9";
    if (a.PlainSurface(0, Sj<"あれ">()) && StartsSentence(a) && !particle_after) SetMainText(s, k, zh::kOhDear);
    if (a.PlainSurface(1, Sj<"は">())) {
      int h = a.Head(0);
      int g = HeadPhraseOf(s, h);
      bool noun_like = g != 0 && (Text(Word(s, g).ab_features).find("A15|") != std::string_view::npos ||
                                  SaysCopula(s, k + 2, g));
      if (g != h && noun_like && !WithoutCopula(s, g, k)) {
        SetMainText(s, k, a.PlainSurface(0, Sj<"これ">()) ? zh::kThis : zh::kThat);
      }
    }
    return k + 1;
  });
}

// 会えてうれしい: glad to. Meeting no one named with に is meeting the one spoken to (见到你很高兴),
// not the ability 能见.
void Glad(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"うれしい">()}, [&](int k) {
    if (!IsVerbTeForm(s, k - 1) || !Text(Node(s, k).main_text).empty()) return k + 1;
    SetMainText(s, k, zh::kGlad);
    if (BaseFormIs(s, k - 1, Sj<"会える">()) && !SurfaceIs(s, k - 2, Sj<"に">())) SetMainText(s, k - 1, zh::kSeeingYou);
    return k + 1;
  });
}

// …と思うことではない / ありません.
void NotToThink(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"おもう">(), Sj<"思う">()}, [&](int k) {
    Anchor a(s, k);
    bool pattern = a.PlainSurface(-1, Sj<"と">()) && a.PlainSurface(1, Sj<"こと">()) && a.PlainSurface(2, Sj<"で">()) &&
                   a.PlainSurface(3, Sj<"は">());
    bool negated = a.ActiveBaseForm(4, Sj<"ない">()) ||
                   (a.ActiveBaseForm(4, Sj<"ある">()) && a.PlainSurface(5, Sj<"ませ">()) && a.PlainSurface(6, Sj<"ん">()));
    if (pattern && negated) {
      SetMainText(s, k, zh::kNotToThink);
      a.Off(1, 4);
      if (a.PlainSurface(5, Sj<"ませ">())) a.Off(5, 6);
      SetClassLetter(s, a.Head(0), 'z');
    }
    return k + 1;
  });
}

// A count of people: 何人, or a numeral with 人 read as one word (四人: 四个人).
bool IsCountOfPeople(const JcSentence& s, int w) {
  if (SurfaceIs(s, w, Sj<"何人">())) return true;
  return IsNumeral(s, w) && Text(Word(s, w).surface).ends_with(Sj<"人">());
}

// 四个人 → 四口人: the members of a family are counted with 口.
std::string FamilyCount(std::string_view counted) {
  std::string_view tail = transfer::zh::kCountedPeopleTail;
  if (!EndsWithCode(counted, tail)) return {};
  std::string text = WithMeasureWord(counted.substr(0, counted.size() - tail.size()), zh::kFamilyMeasure);
  return text.empty() ? text : text += tail;
}

// How many a family is, asked or told (家族は何人ですか, 何人家族ですか: 你家有几口人; 四人家族です,
// 家族は四人です: 我家有四口人): the family has so many, counted with 口, and no copula.
void HowManyInTheFamily(JcSentence& s) {
  ScanKeys(s, KeyField::kSurface, {Sj<"家族">()}, [&](int k) {
    Anchor a(s, k);
    bool topic = a.PlainSurface(1, Sj<"は">()) && a.Is(IsCountOfPeople, 2) && a.PlainBaseForm(3, Sj<"だ">());
    bool compound = a.Is(IsCountOfPeople, -1) && a.PlainBaseForm(1, Sj<"だ">());
    if (!topic && !compound) return k + 1;
    int count = topic ? k + 2 : k - 1;
    std::string counted = FamilyCount(SaidChinese(s, count));
    if (counted.empty()) return k + 1;
    std::string_view family = SurfaceIs(s, count, Sj<"何人">()) ? zh::kYourFamilyHas : zh::kMyFamilyHas;
    if (topic) {
      SetMainText(s, k, family);
      SetMainText(s, count, counted);
    } else if (SetMainPiecesWithPendingOverride(s, count, {family, counted})) {
      a.Off(0);
    }
    a.Off(topic ? 3 : 1);
    // うちは四人家族です: the home named as the topic is the 我家 said already.
    if (compound && a.PlainSurface(-2, Sj<"は">()) && a.PlainSurfaceIn(-3, {Sj<"うち">(), Sj<"家">()})) a.Off(-3, -2);
    return k + 1;
  });
}

}  // namespace

void ExprGroupGreeting(JcSentence& s) {
  GoingOut(s);
  HomeAgain(s);
  Congratulations(s);
  AndYou(s);
  Sorry(s);
  Genki(s);
  Dai(s);
  ThisSide(s);
  ThisThat(s);
  Glad(s);
  NotToThink(s);
  HowManyInTheFamily(s);
}

}  // namespace karavel::rules

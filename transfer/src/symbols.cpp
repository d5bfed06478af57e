// The symbol and bracket prepass: marks that carry no words taken out of the word stream and put
// where the Chinese needs them (the output's start, a phrase's closing text D, a pending bracket).
#include <string>
#include <string_view>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

bool SurfaceIsOneOf(const JcSentence& s, int w, std::initializer_list<const std::string*> marks) {
  for (const std::string* m : marks) {
    if (SurfaceIs(s, w, *m)) return true;
  }
  return false;
}

bool IsListSymbol(const JcSentence& s, int w) {
  return SurfaceIsOneOf(s, w, {&Sj<"●">(), &Sj<"■">(), &Sj<"▼">(), &Sj<"▲">(), &Sj<"◆">(), &Sj<"○">(),
                               &Sj<"□">(), &Sj<"▽">(), &Sj<"△">(), &Sj<"◇">(), &Sj<"～">(), &Sj<"◎">(),
                               &Sj<"※">()});
}

bool IsSentenceEnd(const JcSentence& s, int w) {
  return SurfaceIsOneOf(s, w, {&Sj<"｡">(), &Sj<"。">(), &Sj<"？">(), &Sj<"!">(), &Sj<"！">()}) ||
         (SurfaceIs(s, w, Sj<"．">()) && Word(s, w).right_sibling == 0);
}

bool IsInnerMark(const JcSentence& s, int w) {
  return SurfaceIsOneOf(s, w, {&Sj<"、">(), &Sj<"，">(), &Sj<"・">(), &Sj<"――">(), &Sj<"…">(),
                               &Sj<"･･･">(), &Sj<"～">(), &Sj<"＝">()});
}

bool IsClosingBracket(const JcSentence& s, int w) {
  if (!IsActive(s, w)) return false;
  return SurfaceIsOneOf(s, w, {&Sj<"』">(), &Sj<"」">(), &Sj<"》">(), &Sj<"＞">(), &Sj<"〕">(), &Sj<"】">(),
                               &Sj<"≫">(), &Sj<"｝">(), &Sj<"］">(), &Sj<"’">(), &Sj<"）">(), &Sj<"〉">()});
}

// The closing bracket an active opening bracket expects, or null when w is none.
const std::string* ExpectedClosing(const JcSentence& s, int w) {
  struct Pair {
    const std::string& open;
    const std::string& close;
  };
  static const Pair pairs[] = {
      {Sj<"「">(), Sj<"」">()}, {Sj<"『">(), Sj<"』">()}, {Sj<"（">(), Sj<"）">()}, {Sj<"｛">(), Sj<"｝">()},
      {Sj<"＜">(), Sj<"＞">()}, {Sj<"【">(), Sj<"】">()}, {Sj<"［">(), Sj<"］">()}, {Sj<"《">(), Sj<"》">()},
      {Sj<"≪">(), Sj<"≫">()}, {Sj<"〈">(), Sj<"〉">()}, {Sj<"〔">(), Sj<"〕">()}, {Sj<"‘">(), Sj<"’">()},
      {Sj<"“">(), Sj<"”">()},
  };
  for (const Pair& p : pairs) {
    if (ActiveSurfaceIs(s, w, p.open)) return &p.close;
  }
  return nullptr;
}

// A symbol's Chinese: its translation, or its own surface when it has none.
std::string_view ChineseOrSurface(const JcSentence& s, int w) {
  return Node(s, w).translations != nullptr ? FirstTranslation(s, w) : Text(Word(s, w).surface);
}

// よね asks the hearer to agree, a question however it is written (明日は休みですよね。: 明天休息吧？):
// with a full stop 吧 would read as a proposal.
bool AsksToAgreeBefore(const JcSentence& s, int i) {
  return i > 2 && SurfaceIs(s, i, Sj<"。">()) && SurfaceIs(s, i - 1, Sj<"ね">()) && SurfaceIs(s, i - 2, Sj<"よ">()) &&
         IsFinalParticle(s, i - 2);
}

// The text of a mark that closes a phrase: a question mark after a final particle that asks (か,
// かな, かい, よね), not after a proposal's か (行こうか。: 走吧。).
std::string_view MarkText(const JcSentence& s, int i, std::string_view own) {
  const WordRecord& before = Word(s, i - 1);
  bool asks = i > 1 && Text(before.pos_group) == "9" && Text(before.pos_subgroup) == "4" &&
              (SurfaceIs(s, i - 1, Sj<"かな">()) || SurfaceIs(s, i - 1, Sj<"かい">()) ||
               (SurfaceIs(s, i - 1, Sj<"か">()) && !ProposesWithKa(s, i - 1)) || AsksToAgreeBefore(s, i));
  return asks ? zh::kQuestionMark : own;
}

// The mark leaves the word stream only when its text fits the phrase's text D; otherwise it stays
// where it is and keeps its own Chinese.
void AttachToPhrase(JcSentence& s, int i, std::string_view text) {
  if (AppendSideText(s, PhraseHeadOf(s, i), SideText::kD, text)) SwitchOff(s, i);
}

void LeadingListSymbols(JcSentence& s) {
  for (int i = 1; i < kMaxNodes && IsListSymbol(s, i); ++i) {
    AppendOutput(s, FirstTranslation(s, i));
    SwitchOff(s, i);
  }
}

// A number that opens the sentence on its own numbers a list line (1 チェックイン). A count of things
// (三つ, 一つ) is what the verb after it counts and stays in the sentence (三つ買います: 买三个,
// 一つください: 请给我一个).
void LeadingNumeral(JcSentence& s) {
  bool counts_things = SemanticBeginsOrHas(Text(Word(s, 1).semantic), "11910");
  if (IsNumeral(s, 1) && !counts_things && RightChildOf(s, HeadOf(s, 1)) == 1) {
    AppendOutput(s, FirstTranslation(s, 1));
    SwitchOff(s, 1);
  }
}

void BracketedNumeral(JcSentence& s) {
  bool opens = ActiveSurfaceIs(s, 1, Sj<"(">()) || ActiveSurfaceIs(s, 1, Sj<"（">());
  bool closes = ActiveSurfaceIs(s, 3, Sj<")">()) || ActiveSurfaceIs(s, 3, Sj<"）">());
  if (!opens || !IsNumeral(s, 2) || !closes) return;
  for (int w = 1; w <= 3; ++w) {
    AppendOutput(s, FirstTranslation(s, w));
    SwitchOff(s, w);
  }
}

void EndMark(JcSentence& s, int i) { AttachToPhrase(s, i, MarkText(s, i, Text(Word(s, i).surface))); }

// A bare noun that opens the sentence before its comma (これ、いくら？ 今、何時？ 先週、…): the topic or
// time of casual speech, or a time that sets the scene, which Chinese says with no pause (这个多少钱,
// 现在几点). A list of nouns keeps its commas.
bool ClosesOpeningBareNoun(const JcSentence& s, int i) {
  if (i < 2 || i > 3 || !IsNounLike(s, i - 1) || IsSymbolWord(s, i + 1) || IsParticle(s, i + 1)) return false;
  // その本、 or a name with its さん (田中さん、来ないって: 听说田中不来).
  if (i == 3 && Text(Word(s, 1).pos_group) != "7" && Text(Word(s, 2).pos_group) != "14") return false;
  // A time word or a pronoun sets the scene; another noun before a noun may open a list (駅、空港へ).
  bool time_or_pronoun = Text(Word(s, i - 1).pos_group) == "7" ||
                         (Text(Word(s, i - 1).pos_group) == "6" && Text(Word(s, i - 1).pos_subgroup) == "10");
  return time_or_pronoun || !IsNounLike(s, i + 1);
}

// A comma after the の that stands for a thing described (大きいの、ある？ 安いの、ない？ 赤いの、ください):
// casual speech drops its particle, and Chinese says the thing where the predicate takes it, with no
// pause (有大的吗, 请给我红的).
bool ClosesTheThingSpokenOf(const JcSentence& s, int i) {
  if (i < 3 || !SurfaceIs(s, i - 1, Sj<"の">()) || Text(Word(s, i - 1).pos_group) != "6") return false;
  for (int k = i + 1; k <= s.node_count && IsLeaf(s, k); ++k) {
    if (SurfaceIs(s, k, Sj<"、">())) return false;
  }
  return true;
}

// A comma after a time word that follows the opening topic (私も昔、…: 我以前也…; 中国では今、…: 在中国现在…):
// the time stands between the topic and its predicate in Chinese, with no pause.
bool ClosesTimeAfterTopic(const JcSentence& s, int i) {
  if (i < 4 || i > 5 || !IsNounLike(s, 1)) return false;
  for (int w = 2; w <= i - 2; ++w) {
    if (!IsParticle(s, w)) return false;
  }
  int marker = i - 2;
  bool topic = SurfaceIs(s, marker, Sj<"は">()) || SurfaceIs(s, marker, Sj<"も">()) || SurfaceIs(s, marker, Sj<"が">());
  return topic && Text(Word(s, i - 1).pos_group) == "6" && Text(Word(s, i - 1).pos_subgroup) == "10";
}

// A comma after the subject's が (東京に住んでいる姉が、来週来ます): Chinese runs a subject, however long,
// straight into its predicate (住在东京的姐姐下周来).
bool ClosesASubject(const JcSentence& s, int i) {
  const WordRecord& before = Word(s, i - 1);
  return i > 2 && SurfaceIs(s, i - 1, Sj<"が">()) && Text(before.pos_group) == "9" && Text(before.pos_subgroup) == "1";
}

// A comma after a person named alone as the topic that opens the sentence (友達は、…と言いました; 田中さんは、…):
// Chinese runs the person straight into what they say or do (朋友说…).
bool ClosesAPersonTopic(const JcSentence& s, int i) {
  if (i < 3 || !SurfaceIs(s, i - 1, Sj<"は">()) || !IsParticle(s, i - 1)) return false;
  int person = CalledPerson(s, i - 2);
  return person == 1 && IsOnePerson(s, person);
}

// A comma after a topic that a clause of cause right after it is said of (カフェは、静かで…): the topic
// runs into its state as a subject does (咖啡馆很安静，…).
bool ClosesTheTopicOfAState(const JcSentence& s, int i) {
  return i > 2 && SurfaceIs(s, i - 1, Sj<"は">()) && IsParticle(s, i - 1) && ClosesClauseOfItsOwnSubject(s, i + 1);
}

// A comma after a topic whose place comes next (ホテルは、駅の近くにあります; …お寺のすぐ近くにあって便利です):
// the topic runs into where it is (酒店在车站附近).
bool ClosesTheTopicOfAPlace(const JcSentence& s, int i) {
  if (i <= 2 || !SurfaceIs(s, i - 1, Sj<"は">()) || !IsParticle(s, i - 1)) return false;
  for (int k = i + 1; k < s.node_count && !IsSymbolWord(s, k); ++k) {
    if (!IsPositionNoun(s, k)) continue;
    bool there = SurfaceIs(s, k + 1, Sj<"に">()) && BaseFormIsOneOf(s, k + 2, {&Sj<"ある">(), &Sj<"ござる">()});
    return there || BaseFormIs(s, k + 1, Sj<"だ">());
  }
  return false;
}

// A comma after a concession (薬を飲んでも、よくならない): 也 carries the clause on, with no pause
// before it (吃了药也不见好).
bool ClosesAConcession(const JcSentence& s, int i) {
  return i > 2 && SurfaceIs(s, i - 1, Sj<"も">()) && (IsVerbTeForm(s, i - 2) || IsAdjectiveTeForm(s, i - 2));
}

// A comma after the casual じゃあ that opens the sentence (じゃあ、ラーメンにしよう): its 那 leads straight
// into what follows (那吃拉面吧).
bool ClosesOpeningJaa(const JcSentence& s, int i) {
  return i == 2 && (ActiveSurfaceIs(s, 1, Sj<"じゃあ">()) || ActiveSurfaceIs(s, 1, Sj<"じゃ">()));
}

void InnerMark(JcSentence& s, int i) {
  if (SurfaceIs(s, i, Sj<"、">()) && (ClosesOpeningBareNoun(s, i) || ClosesTimeAfterTopic(s, i) || ClosesASubject(s, i) ||
                                     ClosesTheTopicOfAState(s, i) || ClosesTheTopicOfAPlace(s, i) || ClosesAPersonTopic(s, i) || ClosesAConcession(s, i) || ClosesOpeningJaa(s, i) ||
                                     ClosesTheThingSpokenOf(s, i))) {
    SwitchOff(s, i);
    return;
  }
  int p = HeadOf(s, i);
  int e = ChainEnd(s, p);
  for (int steps = 0; IsParticle(s, e) && steps < kWalkLimit; ++steps) --e;
  bool comma = SurfaceIs(s, i, Sj<"、">());
  if (RightChildOf(s, p) == i || e == i) {
    std::string_view own = comma                                ? zh::kComma
                           : SurfaceIs(s, i, Sj<"・">())        ? zh::kIdeographicComma
                                                                : Text(Word(s, i).surface);
    return AttachToPhrase(s, i, MarkText(s, i, own));
  }
  if (comma && Node(s, i).translations != nullptr) {
    SetText(EditNode(s, i).translations->chinese, zh::kComma);
  }
}

bool ClosesAfterPredicate(const JcSentence& s, int i) {
  return IsPredicateWord(s, i - 1) || IsInflectingSuffix(s, i - 1) || SurfaceIs(s, i - 1, Sj<"か">()) ||
         IsFinalParticle(s, i - 1) || IsSymbolWord(s, i - 1);
}

void ClosingBracket(JcSentence& s, int i) {
  if (!ClosesAfterPredicate(s, i)) return;
  int h = HeadOf(s, i);
  for (const PendingText& p : s.pending) {
    if (p.start != 0 && HeadOf(s, p.start) == h) return;  // it closes a pending pair
  }
  AttachToPhrase(s, i, ChineseOrSurface(s, i));
}

bool BeginsItsPhrase(const JcSentence& s, int i) {
  int first = LeftChildOf(s, HeadOf(s, i));
  if (first == i) return true;
  if (first <= 0 || first > i) return false;
  for (int w = first; w < i; ++w) {
    if (!IsSymbolWord(s, w)) return false;
  }
  return true;
}

void OpeningBracket(JcSentence& s, int i, const std::string& closing) {
  PendingText* slot = nullptr;
  for (PendingText& p : s.pending) {
    if (p.start == 0) {
      slot = &p;
      break;
    }
  }
  if (slot == nullptr || !BeginsItsPhrase(s, i)) return;
  int c = FindNextSurface(s, i + 1, closing);
  if (c == 0) c = s.last_word;
  if (c == 0) return;
  // A bracket whose Chinese does not fit the pending text stays where it is.
  std::string_view text = ChineseOrSurface(s, i);
  if (text.size() + 1 > sizeof slot->text) return;
  slot->start = i;
  slot->end = c;
  SetText(slot->text, text);
  SwitchOff(s, i);
}

void TrailingListSymbols(JcSentence& s) {
  int last = s.last_word;
  int w = last;
  for (int steps = 0; w != 0 && IsActive(s, w) && IsListSymbol(s, w) && steps < kWalkLimit; ++steps) {
    w = LeftSiblingOf(s, w);
  }
  if (w == 0 || w == last) return;
  int q = PhraseHeadOf(s, last);
  int t = Word(s, w).right_sibling;
  for (int steps = 0; t != 0 && t <= last && steps < kWalkLimit; ++steps) {
    AppendSideText(s, q, SideText::kD, FirstTranslation(s, t));
    SwitchOff(s, t);
    t = Word(s, t).right_sibling;
  }
}

}  // namespace

void RunSymbolPrepass(JcSentence& s) {
  MarkConditionals(s);
  LeadingListSymbols(s);
  LeadingNumeral(s);
  BracketedNumeral(s);
  for (int i = 1; i <= s.last_word && i < kMaxNodes; ++i) {
    if (IsSentenceEnd(s, i)) {
      EndMark(s, i);
    } else if (IsInnerMark(s, i)) {
      InnerMark(s, i);
    } else if (IsClosingBracket(s, i)) {
      ClosingBracket(s, i);
    } else if (const std::string* closing = ExpectedClosing(s, i)) {
      OpeningBracket(s, i, *closing);
    }
  }
  TrailingListSymbols(s);
}

}  // namespace karavel::transfer

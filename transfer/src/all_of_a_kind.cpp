// A subject that names all or each of a kind (全品, 全便, みんな, 全員) takes 都 before its predicate
// in Chinese (所有商品都含税, 所有航班都取消了, 大家都来了); so does a topic that みんな sums up
// (中国の人はみんな親切です: 中国人都很热情), each place of a kind (各駅に停まる: 每站都停), each
// time a thing is there (毎回: 每次都有) and the whole of a span of time (一日中: 一整天都).
#include <string>
#include <string_view>

#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/sentence.h"

namespace karavel::transfer {

bool IsEveryone(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"みんな">(), &Sj<"皆">(), &Sj<"みな">(), &Sj<"皆さん">(), &Sj<"みなさん">(),
                                &Sj<"全員">()});
}

bool IsEveryoneOfTheNounBefore(const JcSentence& s, int w) {
  return IsEveryone(s, w) && w > 1 && w <= s.node_count && IsNounLike(s, w - 1);
}

namespace {

bool IsWholeWord(const JcSentence& s, int w) {
  return IsEveryone(s, w) || BaseFormIsOneOf(s, w, {&Sj<"すべて">(), &Sj<"全て">()});
}

// 全品, 全便, 各駅, 毎日: a noun made with 全, 各 or 毎 before it, as one word or as prefix and noun.
bool IsMadeWithAllOrEach(const JcSentence& s, int w) {
  for (std::string_view mark : {Sj<"全">(), Sj<"各">(), Sj<"毎">()}) {
    std::string_view surface = Text(Word(s, w).surface);
    bool word = Text(Word(s, w).pos_group) == "6" && surface.size() > mark.size() && surface.starts_with(mark);
    bool prefix = w > 1 && Text(Word(s, w - 1).pos_group) == "13" && SurfaceIs(s, w - 1, mark);
    if (word || prefix) return true;
  }
  return false;
}

// 二人とも: a count closed by とも, which the case roles switch off, names all of them too.
bool IsCountClosedByTomo(const JcSentence& s, int phrase) {
  int end = ChainEnd(s, phrase);
  return end > 1 && end <= s.node_count && SurfaceIs(s, end, Sj<"とも">()) && IsParticle(s, end) && !IsActive(s, end);
}

bool NamesAllOfAKind(const JcSentence& s, int phrase) {
  int leaf = HeadLeafOf(s, phrase);
  return leaf >= 1 && leaf <= s.node_count &&
         (IsWholeWord(s, leaf) || IsMadeWithAllOrEach(s, leaf) || IsCountClosedByTomo(s, phrase));
}

// The predicate phrase has a subject or topic of its own besides `other`.
bool HasSubjectBesides(const JcSentence& s, int head, int other) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == head && it->dependent != other && Text(it->label) == "SUB") return true;
  }
  return false;
}

// みんな or 全員 said as an adverb (みんな来ました: 大家都来了); after a topic it sums the topic up and
// gives way to 都 (中国の人はみんな親切です: 中国人都很热情).
bool IsWholeAdverb(const JcSentence& s, const AgendaItem& it) {
  int leaf = HeadLeafOf(s, it.dependent);
  return Text(it.label) == "ADV" && leaf >= 1 && leaf <= s.node_count && Text(Word(s, leaf).pos_group) == "8" &&
         IsEveryone(s, leaf);
}

// 各駅に停まる, 全室にテレビがある: each place of a kind, with に or で, is no place 在 names
// (每站都停, 所有房间都有电视).
bool IsEachPlace(const JcSentence& s, const AgendaItem& it) {
  int leaf = HeadLeafOf(s, it.dependent);
  int end = ChainEnd(s, it.dependent);
  return Text(it.label) == "ADV" && leaf >= 1 && leaf <= s.node_count && !IsTimeNoun(s, leaf) &&
         IsMadeWithAllOrEach(s, leaf) && (SurfaceIs(s, end, Sj<"に">()) || SurfaceIs(s, end, Sj<"で">()));
}

// 一日中, 一晩中: the whole of a span of time, before what filled it (一日中雨だった: 一整天都下雨,
// 一日中本を読んでいた: 一整天都在看书). 午前中 is a part of the day, no whole.
bool IsWholeSpanOfTime(const JcSentence& s, const AgendaItem& it) {
  int leaf = HeadLeafOf(s, it.dependent);
  if (Text(it.label) != "ADV" || leaf < 1 || leaf > s.node_count || !IsTimeNoun(s, leaf)) return false;
  std::string_view surface = Text(Word(s, leaf).surface);
  return surface.size() > 2 * Sj<"一">().size() && surface.starts_with(Sj<"一">()) && surface.ends_with(Sj<"中">());
}

// The predicate phrase has a place with に or で besides `other` (公園に人がいる).
bool HasPlaceBesides(const JcSentence& s, int head, int other) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head != head || it->dependent == other || it->dependent == head) continue;
    int end = ChainEnd(s, it->dependent);
    if (SurfaceIs(s, end, Sj<"に">()) || SurfaceIs(s, end, Sj<"で">())) return true;
  }
  return false;
}

// 毎回, 毎日 before a thing that is there, nowhere named: each time it is there (毎回新しい発見がある:
// 每次都有新发现, 毎日いろいろなことがある: 每天都有各种事).
bool IsEachTimeAThingIsThere(const JcSentence& s, const AgendaItem& it) {
  int leaf = HeadLeafOf(s, it.dependent);
  int verb = ChainStart(s, it.head);
  return Text(it.label) == "ADV" && leaf >= 1 && leaf <= s.node_count && IsTimeNoun(s, leaf) &&
         IsMadeWithAllOrEach(s, leaf) && IsActive(s, leaf) && BaseFormIsOneOf(s, verb, {&Sj<"ある">(), &Sj<"有る">()}) &&
         !HasPlaceBesides(s, it.head, it.dependent);
}

// What filled the span went on through it: no 了 of a thing done (星期天一整天都在公园玩, 一整天都下雨).
void SayItLasted(JcSentence& s, int head) {
  int verb = ChineseHeadLeafOf(s, head);
  if (verb >= 1 && verb <= s.node_count && Node(s, verb).mark1 == 'B') EditNode(s, verb).mark1 = 'A';
  // Rain or snow said in the copula's place carries its 了 on the noun (雨でした: 下雨了).
  for (int w = FirstWordOf(s, head); w >= 1 && w <= HeadWordOf(s, head) && w <= s.node_count; ++w) {
    if (Text(Node(s, w).text_a) == zh::kAspectFirst) SetSideText(s, w, SideText::kA, "");
  }
}

bool SayDouAfter(JcSentence& s, int w) {
  std::string_view main = Text(Node(s, w).main_text);
  std::string text(main.empty() ? FirstTranslation(s, w) : main);
  return !text.empty() && SetMainText(s, w, text + std::string(zh::kAllAfterThem));
}

}  // namespace

void SayAllWithDou(JcSentence& s) {
  int steps = 0;
  for (const AgendaItem* it = s.agenda; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (it->head == it->dependent || it->head < 1 || it->dependent < 1) continue;
    // Denied, 都 would say that none of them does (全員は来なかった is not 大家都没来).
    if (IsNegatedPhrase(s, it->head)) continue;
    bool subject = Text(it->label) == "SUB" && NamesAllOfAKind(s, it->dependent);
    bool adverb = IsWholeAdverb(s, *it);
    bool place = IsEachPlace(s, *it);
    if (IsWholeSpanOfTime(s, *it)) {
      if (SayDouAfter(s, HeadLeafOf(s, it->dependent))) SayItLasted(s, it->head);
      continue;
    }
    if (IsEachTimeAThingIsThere(s, *it)) {
      SayDouAfter(s, HeadLeafOf(s, it->dependent));
      continue;
    }
    if (!subject && !adverb && !place) continue;
    int leaf = HeadLeafOf(s, it->dependent);
    if (subject || (adverb && HasSubjectBesides(s, it->head, it->dependent))) {
      // 家族みんなが: the noun names who they all are (家人都放心了), 大家 would name them twice.
      bool named = adverb || IsEveryoneOfTheNounBefore(s, leaf);
      if (SetSlotText(s, it->head, 7, zh::kAllOfThem) && named) SwitchOff(s, leaf);
      continue;
    }
    // Said right after the adverb or the place, after the other adverbials of the predicate.
    if (!SayDouAfter(s, leaf) || !place) continue;
    SetSlotText(s, it->dependent, 6, "");
    SetSideText(s, it->dependent, SideText::kA, "");
  }
}

}  // namespace karavel::transfer

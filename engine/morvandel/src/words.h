#pragma once
// What the parser asks of a single word: its part of speech (HINSI_TBL group and position, as
// MORPH.TMP gives them) and a few surface and base-form tests.
#include <initializer_list>
#include <string_view>

#include "karavel/morvandel/parser.h"

namespace karavel::morvandel {

// HINSI_TBL groups.
enum Group : int {
  kSpecial = 1,
  kVerb = 2,
  kAdjective = 3,
  kCopula = 4,
  kAuxiliary = 5,
  kNoun = 6,
  kDemonstrative = 7,
  kAdverb = 8,
  kParticle = 9,
  kConjunction = 10,
  kAdnominal = 11,
  kInterjection = 12,
  kPrefix = 13,
  kSuffix = 14,
};

inline bool SurfaceIn(const Morpheme& m, std::initializer_list<std::u16string_view> texts) {
  for (std::u16string_view t : texts) {
    if (m.surface == t) return true;
  }
  return false;
}
inline bool BaseIn(const Morpheme& m, std::initializer_list<std::u16string_view> texts) {
  for (std::u16string_view t : texts) {
    if (m.base == t) return true;
  }
  return false;
}
inline bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

inline bool IsSymbol(const Morpheme& m) { return m.group == kSpecial; }
inline bool IsFullStop(const Morpheme& m) {
  return (m.group == kSpecial && m.position == 1) || SurfaceIn(m, {u"。", u"．", u"？", u"！", u"?", u"!"});
}
inline bool IsComma(const Morpheme& m) {
  return (m.group == kSpecial && m.position == 2) || SurfaceIn(m, {u"、", u"，"});
}
inline bool IsOpeningBracket(const Morpheme& m) { return m.group == kSpecial && m.position == 3; }
inline bool IsClosingBracket(const Morpheme& m) { return m.group == kSpecial && m.position == 4; }

// Words that carry the meaning of a phrase; the others (symbols, copula, auxiliaries, particles,
// suffixes) lean on the word before them. A prefix leans on the word after it.
inline bool IsContentWord(const Morpheme& m) {
  switch (m.group) {
    case kVerb: case kAdjective: case kNoun: case kDemonstrative: case kAdverb: case kConjunction:
    case kAdnominal: case kInterjection:
      return true;
    default:
      return false;
  }
}
inline bool IsNounLike(const Morpheme& m) {
  return m.group == kNoun || (m.group == kDemonstrative && m.position == 1);
}
inline bool IsSahenNoun(const Morpheme& m) { return m.group == kNoun && m.position == 2; }
inline bool IsNumeral(const Morpheme& m) { return m.group == kNoun && m.position == 7; }
inline bool IsFormalNoun(const Morpheme& m) { return m.group == kNoun && m.position == 8; }
inline bool IsCounter(const Morpheme& m) { return m.group == kSuffix && m.position == 3; }
inline bool IsTimeNoun(const Morpheme& m) {
  return m.group == kNoun && (m.position == 10 || m.class_code == "t");
}
inline bool IsConjugating(const Morpheme& m) {
  return m.group == kVerb || m.group == kAdjective || m.group == kCopula || m.group == kAuxiliary ||
         (m.group == kSuffix && m.type > 0);
}
// A conjugated word in its て form (行って, 飲んで, 安くて, ませて), the copula's で included.
inline bool IsTeForm(const Morpheme& m) {
  return IsConjugating(m) && (EndsWith(m.surface, u"て") || EndsWith(m.surface, u"で"));
}

}  // namespace karavel::morvandel

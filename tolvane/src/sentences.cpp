/*
 * Cuts the next sentence off the front of a text and splits a sentence into its lines. The helpers
 * each propose a cut position or kNone, and SplitSentence takes the smallest. The cut it returns
 * is where the rest of the text begins.
 */
#include "karavel/tolvane/sentences.h"

#include <algorithm>
#include <array>
#include <utility>

namespace karavel::tolvane {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

bool IsDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９'); }

// After a closing bracket, a kanji or kana means the remark belongs to the sentence.
bool ContinuesSentence(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xF900 && c <= 0xFA2D) || (c >= 0x3041 && c <= 0x30FF);
}

std::size_t AfterFirst(std::u16string_view text, char16_t mark) {
  const std::size_t at = text.find(mark);
  return at == kNone ? kNone : at + 1;
}

std::size_t FullStopCandidate(std::u16string_view text) {
  for (std::size_t at = text.find(u'.'); at != kNone; at = text.find(u'.', at + 1)) {
    // A dot before a digit does not end a sentence: in "1.5公里." the dot at 1 is passed over and
    // the one at 5 gives 6.
    if (at + 1 >= text.size() || !IsDigit(text[at + 1])) return at + 1;
  }
  return kNone;
}

std::size_t BracketCandidate(std::u16string_view text) {
  static constexpr std::array<std::pair<char16_t, char16_t>, 6> kPairs{{
      {u'(', u')'}, {u'[', u']'}, {u'（', u'）'}, {u'【', u'】'}, {u'《', u'》'}, {u'〔', u'〕'}}};
  std::size_t best = kNone;
  for (const auto& [open, close] : kPairs) {
    const std::size_t at = text.find(open);
    // A bracket at 0 is skipped, as cutting there would leave an empty sentence.
    if (at == kNone || at == 0) continue;
    const std::size_t closing = text.find(close, at + 1);
    if (closing == kNone) continue;
    // 駅(北口)。 is cut at 1, before the bracket; 駅(北口)で is not, since で carries the sentence on.
    if (closing + 1 < text.size() && ContinuesSentence(text[closing + 1])) continue;
    best = std::min(best, at);
  }
  return best;
}

}  // namespace

std::size_t SplitSentence(std::u16string_view text, std::u16string& sentence) {
  std::size_t cut = text.size();
  // kNone is the largest size_t, so min drops it.
  for (std::size_t candidate : {AfterFirst(text, u'。'), FullStopCandidate(text), BracketCandidate(text),
                                AfterFirst(text, u'?'), AfterFirst(text, u'？')}) {
    cut = std::min(cut, candidate);
  }
  sentence.assign(text.substr(0, cut));
  return cut;
}

// The views point into the caller's buffer. "a\r\n" gives "a" and an empty line; empty input gives
// one empty line.
std::vector<std::string_view> SplitLines(std::string_view sentence) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t at = sentence.find("\r\n"); at != std::string_view::npos; at = sentence.find("\r\n", start)) {
    lines.push_back(sentence.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(sentence.substr(start));
  return lines;
}

}  // namespace karavel::tolvane

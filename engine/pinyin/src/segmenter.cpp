/*
 * Cuts a chunk of Qx text into typed segments by longest dictionary match from both ends and
 * settles where the two results differ. SegmentText runs SegmentForward and SegmentBackward, then
 * MergeSegmentations walks both lists by byte position. Where they disagree, the cut with fewer
 * segments wins; on equal counts ResolveTie applies the lists in SegmentationWords and may rewrite
 * the backward list in place. Output lists should start empty, and a full list makes the whole
 * call return false.
 */
#include "karavel/engine/pinyin/segmenter.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/pinyin/segmentation_words.h"
#include "karavel/platform/bounded_field.h"

#include <algorithm>

namespace karavel::pinyin {
namespace {

constexpr std::size_t kMaxChineseRunBytes = 600;
constexpr std::size_t kMaxSingleByteRun = 38;

bool IsLead(char byte) { return IsDoubleByteLead(ByteCode::Qx, static_cast<unsigned char>(byte)); }

// A lead byte at the very end has no partner and counts as a one-byte character, so a caller
// taking two bytes stays inside the text.
bool DoubleByteAt(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() && IsLead(text[pos]);
}

bool IsAsciiDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::size_t CharCount(std::string_view text) { return SplitChars(text).size(); }

bool EndsWithChar(std::string_view text, std::string_view character) {
  std::vector<std::string_view> chars = SplitChars(text);
  return !chars.empty() && chars.back() == character;
}

// Whether `part` occurs in `text` starting on a character boundary.
bool ContainsChars(std::string_view text, std::string_view part) {
  if (part.empty()) return false;
  for (std::size_t pos = 0; pos < text.size(); pos += DoubleByteAt(text, pos) ? 2 : 1) {
    if (text.substr(pos, part.size()) == part) return true;
  }
  return false;
}

std::string SpanText(const SegmentList& list, std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t i = first; i <= last; ++i) text += list[i].text;
  return text;
}

}  // namespace

bool SegmentList::Append(char type, std::string_view text, std::int32_t value) {
  PinyinSegment segment;
  segment.type = type;
  BoundedCopy(segment.text, text, ByteCode::Qx);
  segment.value = value;
  return Append(segment);
}

bool SegmentList::Append(const PinyinSegment& segment) {
  if (segments_.size() >= kMaxSegments) return false;
  segments_.push_back(segment);
  return true;
}

void SegmentList::Reverse() { std::reverse(segments_.begin(), segments_.end()); }

std::vector<std::string_view> SplitChars(std::string_view text) {
  std::vector<std::string_view> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t width = DoubleByteAt(text, pos) ? 2 : 1;
    chars.push_back(text.substr(pos, width));
    pos += width;
  }
  return chars;
}

// Reverses the order of the characters but keeps the two bytes of each as they are, since swapped
// bytes would no longer form the same character.
std::string ReverseChars(std::string_view text) {
  std::string reversed(text.size(), '\0');
  std::size_t end = text.size();  // each character goes just before the one put last
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t width = DoubleByteAt(text, pos) ? 2 : 1;
    end -= width;
    text.copy(reversed.data() + end, width, pos);
    pos += width;
  }
  return reversed;
}

bool StartsWithDoubleByte(std::string_view text) { return DoubleByteAt(text, 0); }

Segmenter::Segmenter(const SegmentationWords& words, const WordDictionary& forward,
                     const WordDictionary& backward)
    : words_(words), forward_(forward), backward_(backward) {}

bool Segmenter::IsDigit(std::string_view character) const {
  return InBarSet(words_.digits, character);
}

// Tells a separator from a comma, point or colon inside a number; `after` is the offset just past
// the character. In "1,234" three digits follow, so the comma does not separate; in "1,23" it
// does. A point or colon needs just one digit after it, as in "3.5" or "8:30".
bool Segmenter::IsSeparatorAt(RunMode mode, std::string_view character, std::string_view text,
                              std::size_t after) const {
  // In reversed text the digits before and after the mark change places, so the number test below
  // fits only the forward pass.
  if (mode == RunMode::Backward) return true;
  bool comma = character == "," || character == words_.wideComma;
  bool point = character == "." || character == words_.widePoint;
  bool colon = character == ":" || character == words_.wideColon;
  if (!comma && !point && !colon) return true;
  if (after < character.size() || after - character.size() == 0) return true;
  std::vector<std::string_view> before = SplitChars(text.substr(0, after - character.size()));
  std::vector<std::string_view> next = SplitChars(text.substr(after));
  bool digitBefore = !before.empty() && IsDigit(before.back());
  auto digitsAfter = [&](std::size_t count) {
    if (next.size() < count) return false;
    return std::all_of(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(count),
                       [this](std::string_view c) { return IsDigit(c); });
  };
  if (digitBefore && digitsAfter(3)) return false;
  if ((point || colon) && digitBefore && digitsAfter(1)) return false;
  return true;
}

// Every run except End moves `next` forward by at least one byte, which is what lets SegmentRuns
// finish. Two-byte text is tried first, then a lone two-byte punctuation mark, then a single-byte
// run.
Run Segmenter::NextRun(std::string_view chunk, RunMode mode, std::size_t position) const {
  if (position >= chunk.size()) return {RunKind::End, {}, chunk.size()};
  std::size_t end = position;
  while (DoubleByteAt(chunk, end) && end + 2 - position <= kMaxChineseRunBytes &&
         !InBarSet(words_.runPunctuation, chunk.substr(end, 2))) {
    end += 2;
  }
  if (end > position) return {RunKind::Chinese, chunk.substr(position, end - position), end};
  auto alone = [&](std::size_t width) {
    std::string_view character = chunk.substr(position, width);
    bool separates = IsSeparatorAt(mode, character, chunk, position + width);
    return Run{separates ? RunKind::Separator : RunKind::Other, character, position + width};
  };
  if (DoubleByteAt(chunk, position)) return alone(2);
  auto stopsRun = [&](std::size_t at) {
    std::string_view byte = chunk.substr(at, 1);
    return DoubleByteAt(chunk, at) || InBarSet(kSingleByteSeparators, byte) ||
           InBarSet(kSingleByteBrackets, byte);
  };
  while (end < chunk.size() && end - position < kMaxSingleByteRun) {
    std::string_view pair = chunk.substr(end, 2);
    // Tested ahead of stopsRun, so a doubled bracket stays within the run; a pair that would pass
    // the 38-byte limit gets no such exception.
    if ((pair == "[[" || pair == "]]") && end + 2 - position <= kMaxSingleByteRun) {
      end += 2;
    } else if (stopsRun(end)) {
      break;
    } else {
      ++end;
    }
  }
  if (end == position) return alone(1);
  std::string_view text = chunk.substr(position, end - position);
  // Only the ends count: "a1" and "1a" are Digits, "a1b" is Other.
  bool digits = IsAsciiDigit(text.front()) || IsAsciiDigit(text.back());
  return {digits ? RunKind::Digits : RunKind::Other, text, end};
}

bool Segmenter::SegmentRuns(std::string_view chunk, RunMode mode,
                            const WordDictionary& dictionary, SegmentList& out) const {
  for (Run run = NextRun(chunk, mode, 0); run.kind != RunKind::End;
       run = NextRun(chunk, mode, run.next)) {
    bool added = true;
    switch (run.kind) {
      case RunKind::Chinese:
        for (std::size_t pos = 0; pos < run.text.size() && added;) {
          // Relies on a match length above zero even for an unknown character; a zero would keep
          // pos in place and append until the list is full.
          WordMatch match = dictionary.LongestWordMatch(run.text.substr(pos));
          added = out.Append(kWordSegment, run.text.substr(pos, match.length),
                             static_cast<std::int32_t>(match.value));
          pos += match.length;
        }
        break;
      case RunKind::Separator: added = out.Append(kPunctuationSegment, run.text, 0); break;
      case RunKind::Digits: added = out.Append(kDigitSegment, run.text, 0); break;
      default: added = out.Append(kOtherSegment, run.text, 0); break;
    }
    if (!added) return false;
  }
  return true;
}

bool Segmenter::SegmentForward(std::string_view chunk, SegmentList& out) const {
  return SegmentRuns(chunk, RunMode::Forward, forward_, out);
}

// The backward dictionary holds its words reversed, so the longest match from the start of the
// reversed chunk is the longest one from the chunk's end. With words AB and BC, ABC is read as
// CBA, cut into CB and A, and comes back as A, BC, where the forward pass gives AB, C.
bool Segmenter::SegmentBackward(std::string_view chunk, SegmentList& out) const {
  std::string reversed = ReverseChars(chunk);
  if (!SegmentRuns(reversed, RunMode::Backward, backward_, out)) return false;
  for (std::size_t i = 0; i < out.Count(); ++i) {
    std::string text = ReverseChars(out[i].text);
    BoundedCopy(out[i].text, text, ByteCode::Qx);
  }
  out.Reverse();
  return true;
}

bool Segmenter::MergeSegmentations(const SegmentList& forward, SegmentList& backward,
                                   SegmentList& merged) const {
  std::size_t f = 0;
  std::size_t b = 0;
  std::size_t sf = 0;
  std::size_t sb = 0;
  while (f < forward.Count() && b < backward.Count()) {
    sf += std::char_traits<char>::length(forward[f].text);
    sb += std::char_traits<char>::length(backward[b].text);
    // Two segments with value 0 pass without comparing their ends, and the forward one is kept.
    // Fifty letters are cut 38 + 12 forward and 12 + 38 backward: the first pair differs, but the
    // second brings both totals to 50.
    if (sf == sb || (forward[f].value == 0 && backward[b].value == 0)) {
      if (!merged.Append(forward[f])) return false;
      ++f;
      ++b;
      continue;
    }
    // A disagreeing span: move the side that is behind until both end at the same byte.
    Span span{f, f, b, b};
    // For AB, C against A, BC at two bytes a character: sf 4 and sb 2 pull in BC, sb 6 then pulls
    // in C, and both stop at 6.
    while (sf != sb) {
      if (sb < sf) {
        if (++span.backwardLast >= backward.Count()) break;
        sb += std::char_traits<char>::length(backward[span.backwardLast].text);
      } else {
        if (++span.forwardLast >= forward.Count()) break;
        sf += std::char_traits<char>::length(forward[span.forwardLast].text);
      }
    }
    if (sf != sb) {
      // The lists cover the same text, so this is only reached on damaged input: keep the
      // forward segments from the span on.
      for (; f < forward.Count(); ++f) {
        if (!merged.Append(forward[f])) return false;
      }
      return true;
    }
    if (!ChooseSegmentation(forward, backward, span, merged)) return false;
    f = span.forwardLast + 1;
    b = span.backwardLast + 1;
  }
  for (; f < forward.Count(); ++f) {
    if (!merged.Append(forward[f])) return false;
  }
  for (; b < backward.Count(); ++b) {
    if (!merged.Append(backward[b])) return false;
  }
  return true;
}

bool Segmenter::ChooseSegmentation(const SegmentList& forward, SegmentList& backward,
                                   const Span& span, SegmentList& merged) const {
  std::size_t forwardCount = span.forwardLast - span.forwardFirst + 1;
  std::size_t backwardCount = span.backwardLast - span.backwardFirst + 1;
  bool takeForward = forwardCount < backwardCount;
  if (forwardCount == backwardCount) {
    // Has to run before anything is copied: ResolveTie may rewrite the backward segments of this
    // span, and `chosen` below refers to the list itself.
    takeForward = ResolveTie(forward, backward, span) == Side::Forward;
  }
  const SegmentList& chosen = takeForward ? forward : backward;
  std::size_t first = takeForward ? span.forwardFirst : span.backwardFirst;
  std::size_t last = takeForward ? span.forwardLast : span.backwardLast;
  for (std::size_t i = first; i <= last; ++i) {
    if (!merged.Append(chosen[i])) return false;
  }
  return true;
}

bool Segmenter::SegmentText(std::string_view chunk, SegmentList& merged) const {
  SegmentList forward;
  SegmentList backward;
  return SegmentForward(chunk, forward) && SegmentBackward(chunk, backward) &&
         MergeSegmentations(forward, backward, merged);
}

std::string Segmenter::WordCode(const PinyinSegment& segment) const {
  switch (segment.type) {
    case kPunctuationSegment: return "P";
    case kDigitSegment: return "U";
    case kOtherSegment: return "W";
    default: break;
  }
  if (InBarSet(words_.numerals, segment.text)) return "U";
  if (InBarSet(words_.wordPunctuation, segment.text)) return "P";
  return "";
}

bool Segmenter::InOneCharLists(std::string_view text) const {
  return InBarSet(words_.oneCharFirst, text) || InBarSet(words_.oneCharSecond, text);
}

bool Segmenter::InThreeCharLists(std::string_view text) const {
  return std::any_of(std::begin(words_.threeChar), std::end(words_.threeChar),
                     [text](const std::string& list) { return InBarSet(list, text); });
}

// True if the forward dictionary takes the whole text as one word. Value 0 is treated as no word,
// but it is also the offset of the first reading record, so it is accepted for firstHanzi alone.
// `value` is set on false too.
bool Segmenter::LookupWordLength(std::string_view text, std::int32_t& value) const {
  WordMatch match = forward_.LongestWordMatch(text);
  value = static_cast<std::int32_t>(match.value);
  return match.length == text.size() && (match.value != 0 || text == words_.firstHanzi);
}

// Fixed exceptions come first, then rules by length. The segment count taken from the forward side
// holds for both, since ChooseSegmentation calls this only on equal counts.
Segmenter::Side Segmenter::ResolveTie(const SegmentList& forward, SegmentList& backward,
                                      const Span& span) const {
  std::string spanText = SpanText(forward, span.forwardFirst, span.forwardLast);
  Side side = CheckTieByReadings(spanText, forward[span.forwardFirst], forward[span.forwardLast]);
  if (side != Side::Undecided) return side;
  std::size_t segments = span.forwardLast - span.forwardFirst + 1;
  std::size_t chars = CharCount(spanText);
  if (chars == 4 && segments == 2) {
    return TieOfFourChars(forward[span.forwardFirst], forward[span.forwardLast]);
  }
  if (chars == 5 && segments == 3) {
    // Backward is the answer either way: a successful recut has replaced its three segments, a
    // failed one has left them alone.
    RecutFiveChars(spanText, backward, span);
    return Side::Backward;
  }
  if (segments != 2) return Side::Backward;
  return TieOfTwoWords(forward, backward, span);
}

Segmenter::Side Segmenter::CheckTieByReadings(std::string_view spanText,
                                              const PinyinSegment& first,
                                              const PinyinSegment& last) const {
  if (spanText == words_.backwardSpan) return Side::Backward;
  if (EndsWithChar(first.text, words_.codeKEnding) &&
      WordCode(first).find('K') != std::string::npos) {
    return Side::Backward;
  }
  if (first.text == words_.codeAFirstWord && WordCode(last).find('A') != std::string::npos) {
    return Side::Backward;
  }
  if (InBarSet(words_.forwardSpans, spanText) || ContainsChars(spanText, words_.forwardSpanPart)) {
    return Side::Forward;
  }
  return Side::Undecided;
}

// Judges the forward cut alone. 2 + 2 characters give Forward; 3 + 1 does so only if the
// three-character word is listed, as 出租车 is; 1 + 3 goes to Backward.
Segmenter::Side Segmenter::TieOfFourChars(const PinyinSegment& first,
                                          const PinyinSegment& second) const {
  if (InThreeCharLists(first.text)) return Side::Forward;
  bool bothTwoChars = CharCount(first.text) == 2 && CharCount(second.text) == 2;
  bool knownPair = InBarSet(words_.twoChar, first.text) || InBarSet(words_.twoChar, second.text);
  return !bothTwoChars && !knownPair ? Side::Backward : Side::Forward;
}

// Tries 2+1+2, 1+2+2 and 2+2+1 in that order and takes the first cut that passes its list check
// and whose parts are all dictionary words. The span must cover exactly three backward segments
// and five characters, as ResolveTie arranges. The new texts add up to the same bytes, so the
// totals in MergeSegmentations stay right.
bool Segmenter::RecutFiveChars(std::string_view spanText, SegmentList& backward,
                               const Span& span) const {
  std::vector<std::string_view> chars = SplitChars(spanText);
  struct Cut {
    std::size_t sizes[3];
    int checkedPart;  // the part that must be in a one-character list, or -1
  };
  constexpr Cut kCuts[] = {{{2, 1, 2}, 1}, {{1, 2, 2}, 0}, {{2, 2, 1}, -1}};
  for (const Cut& cut : kCuts) {
    std::string parts[3];
    std::size_t at = 0;
    for (int p = 0; p < 3; ++p) {
      for (std::size_t c = 0; c < cut.sizes[p]; ++c) parts[p] += chars[at++];
    }
    if (cut.checkedPart >= 0 && !InOneCharLists(parts[cut.checkedPart])) continue;
    // Collected before any write, so a cut that fails on its last part leaves the backward list
    // untouched.
    std::int32_t values[3];
    bool allWords = true;
    for (int p = 0; p < 3 && allWords; ++p) allWords = LookupWordLength(parts[p], values[p]);
    if (!allWords) continue;
    for (int p = 0; p < 3; ++p) {
      PinyinSegment& segment = backward[span.backwardFirst + static_cast<std::size_t>(p)];
      segment.type = kWordSegment;
      BoundedCopy(segment.text, parts[p], ByteCode::Qx);
      segment.value = values[p];
    }
    return true;
  }
  return false;
}

// Takes the words of the forward cut. One hit is enough, but the pair list needs both words
// together, such as 中国 then 人.
bool Segmenter::TieRuleA(std::string_view first, std::string_view second) const {
  return InBarSet(words_.tieASecond, second) || InPairSet(words_.tieAPairs, first, second) ||
         InBarSet(words_.tieAFirst, first) || InBarSet(words_.tieAFurtherFirst, first) ||
         InBarSet(words_.tieAFurtherSecond, second);
}

// Takes the words of the backward cut: 把 or 被 as the first word is enough, while 从 counts only
// with 小学.
bool Segmenter::TieRuleB(std::string_view first, std::string_view second) const {
  return InBarSet(words_.tieBFirst, first) || InPairSet(words_.tieBPairs, first, second);
}

// Looks for `left` before the span and `right` after it, at one or two segments' distance in the
// backward list. Segments on the left may already have been rewritten by RecutFiveChars for an
// earlier span.
bool Segmenter::NeighbourIs(const SegmentList& backward, const Span& span, std::string_view left,
                            std::string_view right) const {
  auto textAt = [&backward](std::size_t i) { return std::string_view(backward[i].text); };
  std::size_t before = span.backwardFirst;
  if (before >= 1) {
    if (textAt(before - 1) == left) return true;
    // A nearest neighbour equal to neighbourStop (的) blocks the view to the one beyond it.
    if (before >= 2 && textAt(before - 1) != words_.neighbourStop && textAt(before - 2) == left) {
      return true;
    }
  }
  std::size_t after = span.backwardLast + 1;
  if (after < backward.Count()) {
    if (textAt(after) == right) return true;
    bool lookFurther = textAt(after) != words_.neighbourStop ||
                       textAt(after) == words_.neighbourRightAlso;
    if (lookFurther && after + 1 < backward.Count() && textAt(after + 1) == right) return true;
  }
  return false;
}

Segmenter::Side Segmenter::TieOfTwoWords(const SegmentList& forward, const SegmentList& backward,
                                         const Span& span) const {
  std::string_view forwardFirst = forward[span.forwardFirst].text;
  std::string_view forwardSecond = forward[span.forwardLast].text;
  std::string_view backwardFirst = backward[span.backwardFirst].text;
  std::string_view backwardSecond = backward[span.backwardLast].text;
  // Rule B goes first, so 把 at the start of the backward cut wins even if rule A would accept the
  // forward words.
  if (TieRuleB(backwardFirst, backwardSecond)) return Side::Backward;
  if (TieRuleA(forwardFirst, forwardSecond)) return Side::Forward;
  std::vector<std::string_view> word = SplitChars(backwardSecond);
  // Only a 1 + 2 backward cut goes on, A|BC, which faces AB|C on the forward side; word[0] is then
  // B and word[1] is C.
  if (CharCount(backwardFirst) != 1 || word.size() != 2) return Side::Backward;
  if (InBarSet(words_.twoChar, backwardSecond) || InOneCharLists(forwardFirst)) {
    return Side::Backward;
  }
  if (NeighbourIs(backward, span, word[0], word[1])) return Side::Forward;
  if (InBarSet(words_.oneCharSecond, backwardFirst)) return Side::Backward;
  // C would stand alone in the forward cut, so it has to be a listed single character. A, the lone
  // one in the backward cut, was tested just before and prevails.
  if (InBarSet(words_.oneCharFirst, word[1])) return Side::Forward;
  return Side::Backward;
}

}  // namespace karavel::pinyin

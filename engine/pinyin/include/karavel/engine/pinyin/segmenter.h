#pragma once
// Cuts a chunk of Chinese (QX code) into dictionary words: forward longest matching with the
// forward dictionary, backward longest matching with the dictionary of reversed words, and a
// merge that keeps what both agree on and settles each disagreement (fewer words win; a tie is
// settled by fixed rules over the word lists of segmentation_words.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::pinyin {

class WordDictionary;
struct SegmentationWords;

// Segment types.
inline constexpr char kWordSegment = '4';        // from a Chinese run; a word when value != 0
inline constexpr char kPunctuationSegment = 'P';  // separating punctuation
inline constexpr char kDigitSegment = 'U';        // single-byte run beginning or ending in a digit
inline constexpr char kOtherSegment = 'W';

struct PinyinSegment {
  char type = 0;
  char text[39] = {};  // QX, NUL-terminated
  std::int32_t value = 0;
  std::int32_t spare = 0;
};

// A segment list holds at most this many segments; a chunk that needs more is not segmented.
inline constexpr std::size_t kMaxSegments = 299;

class SegmentList {
 public:
  // False (and nothing added) when the list is full.
  bool Append(char type, std::string_view text, std::int32_t value);
  bool Append(const PinyinSegment& segment);
  std::size_t Count() const { return segments_.size(); }
  const PinyinSegment& operator[](std::size_t i) const { return segments_[i]; }
  PinyinSegment& operator[](std::size_t i) { return segments_[i]; }
  void Reverse();

 private:
  std::vector<PinyinSegment> segments_;
};

enum class RunMode : char { Forward = 'z', Backward = 'f' };
enum class RunKind { End, Chinese, Separator, Digits, Other };

struct Run {
  RunKind kind = RunKind::End;
  std::string_view text;
  std::size_t next = 0;  // position after the run
};

// The characters of a QX text, two-byte characters whole.
std::vector<std::string_view> SplitChars(std::string_view text);
// The text's characters in reverse order, two-byte characters kept whole.
std::string ReverseChars(std::string_view text);
bool StartsWithDoubleByte(std::string_view text);

class Segmenter {
 public:
  Segmenter(const SegmentationWords& words, const WordDictionary& forward,
            const WordDictionary& backward);

  // The next run of `chunk` at `position`.
  Run NextRun(std::string_view chunk, RunMode mode, std::size_t position) const;
  // Whether `character`, which ends before `after` in `text`, separates there. Points, commas
  // and colons between digits do not; in the backward mode everything separates.
  bool IsSeparatorAt(RunMode mode, std::string_view character, std::string_view text,
                     std::size_t after) const;

  bool SegmentForward(std::string_view chunk, SegmentList& out) const;
  bool SegmentBackward(std::string_view chunk, SegmentList& out) const;
  // Merges the two segmentations of one chunk (a tie may re-cut backward segments).
  bool MergeSegmentations(const SegmentList& forward, SegmentList& backward,
                          SegmentList& merged) const;
  // The whole segmentation of one chunk; false when a list would need more than kMaxSegments.
  bool SegmentText(std::string_view chunk, SegmentList& merged) const;

  // "P", "U" or "W" for those segments; for a word segment "U" when it is a numeral, "P" when
  // it is punctuation, else no code.
  std::string WordCode(const PinyinSegment& segment) const;

 private:
  struct Span {
    std::size_t forwardFirst, forwardLast, backwardFirst, backwardLast;
  };
  enum class Side { Forward, Backward, Undecided };

  bool SegmentRuns(std::string_view chunk, RunMode mode, const WordDictionary& dictionary,
                   SegmentList& out) const;
  bool ChooseSegmentation(const SegmentList& forward, SegmentList& backward, const Span& span,
                          SegmentList& merged) const;
  Side ResolveTie(const SegmentList& forward, SegmentList& backward, const Span& span) const;
  Side CheckTieByReadings(std::string_view spanText, const PinyinSegment& first,
                          const PinyinSegment& last) const;
  Side TieOfFourChars(const PinyinSegment& first, const PinyinSegment& second) const;
  bool RecutFiveChars(std::string_view spanText, SegmentList& backward, const Span& span) const;
  Side TieOfTwoWords(const SegmentList& forward, const SegmentList& backward,
                     const Span& span) const;
  bool TieRuleA(std::string_view first, std::string_view second) const;
  bool TieRuleB(std::string_view first, std::string_view second) const;
  bool NeighbourIs(const SegmentList& backward, const Span& span, std::string_view left,
                   std::string_view right) const;
  bool InOneCharLists(std::string_view text) const;
  bool InThreeCharLists(std::string_view text) const;
  bool IsDigit(std::string_view character) const;
  // True when the whole text is one forward-dictionary word; its value in `value`.
  bool LookupWordLength(std::string_view text, std::int32_t& value) const;

  const SegmentationWords& words_;
  const WordDictionary& forward_;
  const WordDictionary& backward_;
};

}  // namespace karavel::pinyin

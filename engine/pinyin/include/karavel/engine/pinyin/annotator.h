#pragma once
// The pinyin annotator: the pinyin line of a line of Chinese, with tone-marked vowels.
// A line is cut into runs that GB2312 can hold, each run into chunks, each chunk into dictionary
// words; each word gets the reading of its record in qxcdicp.dic, and a word without a reading is
// rendered by its Japanese character equivalents (QX2JP_TBL).
#include "karavel/engine/pinyin/segmentation_words.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::engine {
class GbUnicodeTables;
class QxUnicodeTables;
}  // namespace karavel::engine

namespace karavel::pinyin {

class PinyinDictionaries;
class Segmenter;
class SegmentList;

// AnnotatePinyin's result: 0, this when the text holds no Chinese character, or the status of
// the dictionaries (5, 6, 7, 8) when they are not open.
inline constexpr int kNothingToAnnotate = -1;

// Pinyin text in the codes its parts are in: readings and passed-through text in QX code, the
// Japanese rendering of characters without a reading in Shift-JIS.
struct PinyinPiece {
  enum class Code { Qx, ShiftJis } code = Code::Qx;
  std::string bytes;
};

class PinyinText {
 public:
  void Append(PinyinPiece::Code code, std::string_view bytes);
  void Append(const PinyinText& other);
  bool Empty() const { return pieces_.empty(); }
  const std::vector<PinyinPiece>& Pieces() const { return pieces_; }
  void Clear() { pieces_.clear(); }

 private:
  std::vector<PinyinPiece> pieces_;
};

// QX2JP_TBL: for each GB2312 hanzi cell B0A1-F7FE (94 a row), the two bytes of the Shift-JIS
// character that renders it; 0x8140 where there is none.
inline constexpr std::size_t kQx2JpEntries = 6768;
inline constexpr std::size_t kQx2JpSize = 13539;

// A CJK ideograph (U+3400-U+9FA5, U+F900-U+FA6A): where GB2312 lacks one, it has no reading.
bool IsCjkIdeograph(char16_t unit);

// One chunk of at most 300 bytes from `position`; returns the position after it.
struct Chunk {
  std::string text;
  std::size_t next = 0;
};
Chunk NextChunk(const SegmentationWords& words, const Segmenter& segmenter, std::string_view text,
                std::size_t position);

class PinyinAnnotator {
 public:
  // The tables and dictionaries must outlive the annotator. An empty `qx2jp` leaves characters
  // without a reading unchanged.
  PinyinAnnotator(const PinyinDictionaries& dictionaries, const engine::GbUnicodeTables& gbTables,
                  const engine::QxUnicodeTables& qxTables, std::span<const std::uint8_t> qx2jp);
  ~PinyinAnnotator();

  // Converts a line to simplified characters before its pinyin is made (set when the engine
  // shows traditional characters).
  void SetSimplifier(std::function<void(std::u16string&)> toSimplified);

  // The pinyin line of a UTF-16 line (up to its end or a NUL unit).
  std::u16string MakePinyinLine(std::u16string_view line) const;
  // The pinyin of a QX text; see kNothingToAnnotate.
  int AnnotatePinyin(std::string_view qx, PinyinText& out) const;
  // The leading run of `line` that GB2312 holds, in GB2312; returns the number of units taken.
  std::size_t UnicodeRunToGb(std::u16string_view line, std::string& gb) const;
  // The Japanese rendering of a QX text.
  PinyinText QxToJp(std::string_view qx) const;
  std::u16string ToUtf16(const PinyinText& text) const;

  const SegmentationWords& Words() const { return words_; }
  const Segmenter& SegmenterOf() const { return *segmenter_; }

 private:
  struct Reading {
    bool has = false;
    std::string text;
  };
  bool AnnotateChunk(std::string_view chunk, PinyinText& out) const;
  Reading ReadWordReading(const char* text, char type, std::int32_t value) const;
  void AssemblePinyin(const SegmentList& segments, PinyinText& out) const;
  bool HasChineseChar(std::string_view qx) const;
  void QxCharToJp(std::string_view character, PinyinText& out) const;

  const PinyinDictionaries& dictionaries_;
  const engine::GbUnicodeTables& gbTables_;
  const engine::QxUnicodeTables& qxTables_;
  std::vector<std::uint8_t> qx2jp_;
  SegmentationWords words_;
  std::unique_ptr<Segmenter> segmenter_;
  std::function<void(std::u16string&)> toSimplified_;
};

}  // namespace karavel::pinyin

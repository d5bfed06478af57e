/*
 * Turns Chinese text into lines of pinyin. MakePinyinLine simplifies a UTF-16 line and converts it
 * run by run to GB, then QX. AnnotatePinyin cuts each run into chunks with NextChunk, has the
 * segmenter split them into words, and joins the words' readings in AssemblePinyin. Words without
 * a reading go through QxToJp, so a PinyinText mixes QX and Shift-JIS pieces that ToUtf16 decodes
 * piece by piece. The dictionaries must be open before text with hanzi is annotated; otherwise
 * their status comes back and the line keeps its characters.
 */
#include "karavel/engine/pinyin/annotator.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/pinyin/segmenter.h"
#include "karavel/engine/pinyin/tone_marks.h"
#include "karavel/engine/qx_code.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel::pinyin {
namespace {

constexpr std::size_t kMaxChunkBytes = 300;
constexpr int kMaxCountedOpenings = 10;
constexpr std::uint16_t kFirstHanziGb = 0xB0A1;
constexpr std::uint16_t kLastHanziGb = 0xF7FE;
constexpr std::string_view kNoEquivalentSjis = "\x81\xAC";  // 〓

bool IsLead(char byte) { return IsDoubleByteLead(ByteCode::Qx, static_cast<unsigned char>(byte)); }

std::uint16_t PairCode(std::string_view character) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(character[0]) << 8) |
                                    static_cast<unsigned char>(character[1]));
}

// The cell test is needed because a plain range also covers codes between rows: 0xB1A0 lies
// between the limits, but its cell 0xA0 is refused.
bool IsHanziGb(std::uint16_t gb) {
  unsigned cell = gb & 0xFF;
  return gb >= kFirstHanziGb && gb <= kLastHanziGb && cell >= 0xA1 && cell <= 0xFE;
}

bool IsSingleByteSeparator(std::string_view character) {
  static constexpr std::string_view kChunkEnds = "|.| |,|;|!|:|?|\xA1|";
  return character.size() == 1 && InBarSet(kChunkEnds, character);
}

// A kind of bracket that a chunk keeps whole: its open count and where its part began.
struct BracketTrack {
  std::string_view open, close;
  int depth = 0;
  int openings = 0;
  bool seen = false;
  std::size_t firstOpen = 0;  // chunk offset of the part's first opening bracket

  // An opening bracket directly after a closing one continues the same part: in "a(b)(c)"
  // firstOpen stays 1. Openings are counted over the whole chunk, not by nesting, and past
  // kMaxCountedOpenings they no longer raise the depth.
  void Step(std::string_view character, std::string_view previous, std::size_t offset) {
    if (character == open) {
      if (depth == 0 && previous != close) {
        firstOpen = offset;
        seen = true;
      }
      if (openings < kMaxCountedOpenings) {
        ++openings;
        ++depth;
      }
    } else if (character == close && depth > 0) {
      --depth;
    }
  }
  // Where to cut a chunk whose text ends with `last`: before the part's first opening bracket.
  bool CutsAt(std::string_view last, std::size_t& offset) const {
    // A part that begins at offset 0 is never cut, because the chunk would become empty and
    // NextChunk would return the same position for ever.
    if (!seen || depth != 0 || last != close || firstOpen == 0) return false;
    offset = firstOpen;
    return true;
  }
};

}  // namespace

void PinyinText::Append(PinyinPiece::Code code, std::string_view bytes) {
  if (bytes.empty()) return;
  // Neighbouring pieces never share a code, so ToUtf16 decodes each stretch of one code in a
  // single call.
  if (!pieces_.empty() && pieces_.back().code == code) {
    pieces_.back().bytes.append(bytes);
  } else {
    pieces_.push_back({code, std::string(bytes)});
  }
}

void PinyinText::Append(const PinyinText& other) {
  for (const PinyinPiece& piece : other.pieces_) Append(piece.code, piece.bytes);
}

// Collects characters up to a separator the segmenter accepts, the byte limit or the end of the
// text, then may hand a closing bracket part to the next chunk. For "ab(cd)" the first call
// returns "ab" with next = 2; the second returns "(cd)" whole, as its bracket is at offset 0.
Chunk NextChunk(const SegmentationWords& words, const Segmenter& segmenter, std::string_view text,
                std::size_t position) {
  Chunk chunk;
  std::vector<std::size_t> startOf;  // text position of each chunk byte offset that starts a char
  BracketTrack wide{words.openBracket, words.closeBracket};
  BracketTrack round{"(", ")"};
  std::string_view previous;
  std::string_view last;
  bool endedAtOtherSeparator = false;
  std::size_t pos = position;
  while (pos < text.size()) {
    // Line breaks are left out of the chunk, so chunk offsets and text positions drift apart;
    // startOf maps one back to the other.
    if (text[pos] == '\r' || text[pos] == '\n') {
      ++pos;
      continue;
    }
    // A lead byte at the very end of the text has no partner and counts as a single byte.
    std::size_t width = pos + 1 < text.size() && IsLead(text[pos]) ? 2 : 1;
    // Tested before the append, so a two-byte character that would pass the limit moves whole to
    // the next chunk.
    if (chunk.text.size() + width > kMaxChunkBytes) break;
    std::string_view character = text.substr(pos, width);
    startOf.resize(chunk.text.size() + width, pos);
    wide.Step(character, previous, chunk.text.size());
    round.Step(character, previous, chunk.text.size());
    chunk.text.append(character);
    pos += width;
    previous = character;
    // Blanks are skipped here, so "ab(cd) " still counts as ending with its bracket.
    if (character != " ") last = character;
    bool separator = width == 2 ? InBarSet(words.runPunctuation, character)
                                : IsSingleByteSeparator(character);
    // pos has already moved past the character when the segmenter is asked.
    if (separator && segmenter.IsSeparatorAt(RunMode::Forward, character, text, pos)) {
      // A chunk ended by a blank may still be cut at its bracket part; one ended by another
      // separator stays as read.
      endedAtOtherSeparator = character != " ";
      break;
    }
  }
  chunk.next = pos;
  std::size_t cut = 0;
  if (!endedAtOtherSeparator && (wide.CutsAt(last, cut) || round.CutsAt(last, cut))) {
    chunk.next = startOf[cut];
    chunk.text.resize(cut);
  }
  return chunk;
}

PinyinAnnotator::PinyinAnnotator(const PinyinDictionaries& dictionaries,
                                 const engine::GbUnicodeTables& gbTables,
                                 const engine::QxUnicodeTables& qxTables,
                                 std::span<const std::uint8_t> qx2jp)
    : dictionaries_(dictionaries),
      gbTables_(gbTables),
      qxTables_(qxTables),
      qx2jp_(qx2jp.begin(), qx2jp.end()),
      words_(MakeSegmentationWords(gbTables)),
      segmenter_(std::make_unique<Segmenter>(words_, dictionaries.Forward(),
                                             dictionaries.Backward())) {}

// Destroying the Segmenter that segmenter_ holds needs its full type, which is in scope here.
PinyinAnnotator::~PinyinAnnotator() = default;

void PinyinAnnotator::SetSimplifier(std::function<void(std::u16string&)> toSimplified) {
  toSimplified_ = std::move(toSimplified);
}

// Returns how many UTF-16 units were converted; gb holds the codes of exactly those. It stops at a
// null or at the first unit that does not fit, which the caller handles itself.
std::size_t PinyinAnnotator::UnicodeRunToGb(std::u16string_view line, std::string& gb) const {
  gb.clear();
  std::size_t taken = 0;
  for (; taken < line.size() && line[taken] != 0; ++taken) {
    std::string code = engine::UnicodeToGb(gbTables_, line.substr(taken, 1));
    bool fits;
    if (code.size() == 1) {
      unsigned char byte = static_cast<unsigned char>(code[0]);
      // A "?" that did not come from a "?" is taken as the mark of a failed conversion and ends
      // the run, as control characters do.
      fits = (byte != '?' || line[taken] == u'?') && byte >= 0x20 && byte <= 0x7E;
    } else {
      unsigned char lead = code.size() == 2 ? static_cast<unsigned char>(code[0]) : 0;
      unsigned char trail = code.size() == 2 ? static_cast<unsigned char>(code[1]) : 0;
      bool bopomofo = lead == 0xA8 && trail >= 0xC5 && trail <= 0xE9;
      fits = lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE && !bopomofo;
    }
    if (!fits) break;
    gb += code;
  }
  return taken;
}

bool IsCjkIdeograph(char16_t unit) {
  return (unit >= 0x3400 && unit <= 0x9FA5) || (unit >= 0xF900 && unit <= 0xFA6A);
}

// Runs that cannot be annotated are copied in their simplified form. After the first ideograph
// without a GB code, each later run gets a blank before it. So run, ideograph, run gives three
// blanks between the runs: one after the first, one for the ideograph and one before the second.
std::u16string PinyinAnnotator::MakePinyinLine(std::u16string_view line) const {
  std::u16string simplified(line.substr(0, line.find(u'\0')));
  if (toSimplified_) toSimplified_(simplified);
  std::u16string pinyin;
  bool ideographSeen = false;
  std::size_t pos = 0;
  while (true) {
    std::u16string_view rest = std::u16string_view(simplified).substr(pos);
    std::string gb;
    std::size_t taken = UnicodeRunToGb(rest, gb);
    if (taken > 0) {
      if (ideographSeen) pinyin += u' ';
      PinyinText annotated;
      if (AnnotatePinyin(engine::GbToQx(gb), annotated) == 0) {
        pinyin += ToUtf16(annotated);
      } else {
        pinyin.append(rest.substr(0, taken));
      }
    }
    pos += taken;
    if (pos >= simplified.size()) break;
    // Taking the stopping unit here moves the loop on even when nothing was converted.
    char16_t stop = simplified[pos++];
    if (IsCjkIdeograph(stop)) {
      // A character GB2312 lacks has no reading: it keeps a blank's place.
      if (taken > 0) pinyin += u' ';
      pinyin += u' ';
      ideographSeen = true;
    } else {
      pinyin += stop;
    }
  }
  return pinyin;
}

bool PinyinAnnotator::HasChineseChar(std::string_view qx) const {
  for (std::string_view character : SplitChars(qx)) {
    if (character.size() == 2 && IsHanziGb(engine::QxCharToGb(PairCode(character)))) return true;
  }
  return false;
}

// Returns 0 with the pinyin in out, or a nonzero code with out empty; one failing chunk discards
// the chunks before it. Text without hanzi is turned away before the dictionaries are looked at.
int PinyinAnnotator::AnnotatePinyin(std::string_view qx, PinyinText& out) const {
  out.Clear();
  if (!HasChineseChar(qx)) return kNothingToAnnotate;
  if (!dictionaries_.Ready()) return dictionaries_.Status();
  for (std::size_t pos = 0; pos < qx.size();) {
    Chunk chunk = NextChunk(words_, *segmenter_, qx, pos);
    pos = chunk.next;
    // Happens when only line breaks were left; next has then reached the end.
    if (chunk.text.empty()) continue;
    PinyinText annotated;
    if (!AnnotateChunk(chunk.text, annotated) || annotated.Empty()) {
      out.Clear();
      return kNothingToAnnotate;
    }
    out.Append(annotated);
  }
  return 0;
}

bool PinyinAnnotator::AnnotateChunk(std::string_view chunk, PinyinText& out) const {
  SegmentList segments;
  if (!segmenter_->SegmentText(chunk, segments)) return false;
  AssemblePinyin(segments, out);
  return true;
}

PinyinAnnotator::Reading PinyinAnnotator::ReadWordReading(const char* text, char type,
                                                          std::int32_t value) const {
  std::string_view word(text);
  if (type != kWordSegment || InBarSet(words_.wordPunctuation, word)) return {};
  // Value 0 is both the offset of the first reading record and what LongestWordMatch gives for an
  // unknown character, so it counts as a reading only for firstHanzi.
  if (!StartsWithDoubleByte(word) || (value == 0 && word != words_.firstHanzi)) return {};
  std::string record = dictionaries_.ReadRecordText(static_cast<std::uint32_t>(value));
  if (!record.empty() && record.front() == '\\') record.front() = ' ';
  record.resize(std::min(record.size(), kReadingTextLimit));
  return {true, record};
}

// A reading is set off by a blank from whatever precedes it; other text only from a preceding
// reading. Reading, mark, mark, reading thus gives "R MM R".
void PinyinAnnotator::AssemblePinyin(const SegmentList& segments, PinyinText& out) const {
  bool appended = false;
  bool previousHadReading = false;
  for (std::size_t i = 0; i < segments.Count(); ++i) {
    const PinyinSegment& segment = segments[i];
    Reading reading = ReadWordReading(segment.text, segment.type, segment.value);
    std::string_view fixed = LookupBarMap(words_.fixedReadings, segment.text);
    // A fixed reading replaces the dictionary's and applies whatever the segment's type.
    if (!fixed.empty()) reading = {true, std::string(fixed)};
    std::string formatted = reading.has ? FormatReading(reading.text) : std::string();
    if (!formatted.empty()) {
      if (appended) out.Append(PinyinPiece::Code::Qx, " ");
      out.Append(PinyinPiece::Code::Qx, formatted);
      previousHadReading = true;
    } else {
      if (previousHadReading) out.Append(PinyinPiece::Code::Qx, " ");
      out.Append(QxToJp(segment.text));
      previousHadReading = false;
    }
    appended = true;
  }
}

void PinyinAnnotator::QxCharToJp(std::string_view character, PinyinText& out) const {
  std::uint16_t gb = engine::QxCharToGb(PairCode(character));
  if (!IsHanziGb(gb)) {
    out.Append(PinyinPiece::Code::Qx, character);
    return;
  }
  if (std::string_view fixed = LookupBarMap(words_.jpOverrides, character); !fixed.empty()) {
    out.Append(PinyinPiece::Code::ShiftJis, fixed);
    return;
  }
  // Rows hold 94 cells: 0xB0A1 gives 0, 0xB1A2 gives 94 + 1 = 95 (table bytes 190 and 191), and
  // 0xF7FE gives 6767.
  std::size_t index = ((gb >> 8) - 0xB0) * 94 + ((gb & 0xFF) - 0xA1);
  if (qx2jp_.size() < kQx2JpEntries * 2) {
    out.Append(PinyinPiece::Code::Qx, character);  // no table: the character stays as it is
    return;
  }
  std::string entry{static_cast<char>(qx2jp_[index * 2]), static_cast<char>(qx2jp_[index * 2 + 1])};
  // An entry of 81 40, the Shift-JIS full-width blank, means there is no equivalent, and 〓 is
  // written instead.
  bool none = entry == std::string_view("\x81\x40", 2) || !IsLead(entry[0]);
  out.Append(PinyinPiece::Code::ShiftJis, none ? kNoEquivalentSjis : std::string_view(entry));
}

PinyinText PinyinAnnotator::QxToJp(std::string_view qx) const {
  PinyinText out;
  for (std::string_view character : SplitChars(qx)) {
    if (character.size() == 2) {
      QxCharToJp(character, out);
    } else {
      out.Append(PinyinPiece::Code::Qx, character);
    }
  }
  return out;
}

std::u16string PinyinAnnotator::ToUtf16(const PinyinText& text) const {
  std::u16string utf16;
  for (const PinyinPiece& piece : text.Pieces()) {
    utf16 += piece.code == PinyinPiece::Code::Qx
                 ? engine::QxToUnicode(qxTables_, piece.bytes, engine::Script::Simplified)
                 : karavel::ToUtf16(CodePage::ShiftJis, piece.bytes);
  }
  return utf16;
}

}  // namespace karavel::pinyin

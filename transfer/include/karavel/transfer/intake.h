#pragma once
// Intake of the parser's analysis: the text lines of the parse buffer and the MORPH.TMP lines
// that its word lines point to, read into the sentence work area.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

inline constexpr std::size_t kParseBufferSize = 4096;

// Results of ReadParsedSentence.
inline constexpr int kSentenceRead = 0;
inline constexpr int kBufferEnd = 1;
inline constexpr int kBadLine = -2;
inline constexpr int kNoMemory = -4;

// The parser's output and the read position in it. The text ends at its first NUL or at the end
// of the view.
class ParseBuffer {
 public:
  explicit ParseBuffer(std::string_view text = {});

  bool AtEnd() const;
  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position);
  // The next line, LF included, whatever its length; false at the end of the text.
  bool ReadLine(std::string& line);

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// Reads the next sentence into a freshly reset work area and builds its phrase tree. Returns
// kSentenceRead, kBufferEnd when the buffer is already at its end, kBadLine for a line of the
// parse or of MORPH.TMP that cannot be taken (the reader then stands after the sentence's "E"
// line), or kNoMemory.
int ReadParsedSentence(JcSentence& s, ParseBuffer& buffer, std::FILE* morph);

// The value of the first tag that begins with `prefix` ("<" and capitals): its letters and
// digits up to its ">", or "***" when the line has no such tag.
std::string TagValue(std::string_view line, std::string_view prefix);
// The k-th field (from 1) of the frame field list that starts at `position` of `line`; k is
// `number`, plus one for the frame codes '1', '3' and '4' (0 counts as 1). Fewer fields: the last.
std::string PickField(char frame_code, std::size_t position, std::string_view line, int number);

}  // namespace karavel::transfer

#pragma once
// The phrase book's data files as text: UTF-16LE without byte-order mark, TAB-separated fields,
// LF-terminated lines. Parsing and writing work on text already in memory; reading and writing the
// files is the database's job.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/phrasebook/phrase_records.h"

namespace karavel::phrasebook {

struct DecodedText {
  std::u16string text;
  bool oddByte = false;  // the byte count was odd: the last byte was dropped
};
DecodedText DecodeUtf16Le(std::string_view bytes);
std::string EncodeUtf16Le(std::u16string_view text);

// Where the line reader stopped. A line of fewer than 10 characters ends a data file; text after the
// last LF is not a line.
struct ReadStop {
  bool lostLines = false;   // a line of 10 or more characters lay behind the stop and was not read
  bool endMarker = false;   // the text after the last LF is exactly "--END--"
  bool Complete() const { return !lostLines && endMarker; }
};

template <class Record>
struct ParsedFile {
  std::vector<PhraseCategory> categories;
  std::vector<Record> records;
  ReadStop stop;
};

// Data file readers. A line whose Japanese field is empty is skipped: it names nothing to show and
// could not be given a category. Line ids count every line read, skipped ones included.
ParsedFile<PhraseRecord> ParsePhraseFile(std::u16string_view text);
ParsedFile<DishRecord> ParseDishFile(std::u16string_view text, bool isFanTi);
ParsedFile<ProperNounEntry> ParseProperNounFile(std::u16string_view text, bool isFanTi);

// One phrase-file line, LF included, with the slot filled back in from the first alternative.
std::u16string FormatPhraseLine(const PhraseRecord& phrase, const PhraseCategory& category,
                                int favouritePosition);

// The search history: one entry per line, most recent first; an empty line ends it.
std::vector<std::u16string> ParseSearchHistory(std::u16string_view text);
std::u16string FormatSearchHistory(const std::vector<std::u16string>& entries);

// The memo: at most three lines (Japanese, Chinese, pinyin), each taken through a 200-character
// buffer; a line shorter than 2 characters ends it. Line 1 still carries the byte-order mark.
std::array<std::u16string, 3> ParseMemo(std::u16string_view text);

// Slot handling, shared with the page code. Japanese slots are written "<default>", Chinese and
// pinyin slots "（default）".
enum class SlotScript { Japanese, Chinese, Pinyin };
struct ExtractedSlot {
  std::u16string text;          // the text with "<>" in place of the slot
  std::u16string defaultText;   // what stood in the slot
  bool hasSlot = false;
};
ExtractedSlot ExtractSlot(std::u16string_view text, SlotScript script);

// The decimal value of a numeric field, read as the device's C runtime does: leading blanks, a
// sign, then digits; anything else ends the number (no digits give 0). Out-of-range values clamp.
int ParseDecimal(std::u16string_view field);

}  // namespace karavel::phrasebook

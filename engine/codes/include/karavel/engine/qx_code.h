#pragma once
// QX code: the engine's internal code for Chinese text, and its conversions to and from GB2312 and
// UTF-16.
//
// QX code lives in the Shift-JIS byte space, so Chinese and Japanese text travel through the same
// byte-string functions, files and rules:
//   0x00-0x7F          ASCII, one byte.
//   0xA6-0xBE, 0xBF-0xD7  the 25 tone-marked pinyin letters (GB2312 A8A1-A8B9), twice;
//   0xD8               the letter of GB2312 A8BA (ê);
//   0xA1-0xA5          。「」、·   (GB A1A3 A1B8 A1B9 A1A2 A1A4, the half-width Shift-JIS punctuation
//                      of the same bytes);
//   0xD9-0xDD          ḿ ń ň ǹ ɡ   (pinyin letters GB2312 lacks; to GB they become m n n n g);
//   0xDE-0xDF          · ’          (syllable separators; GB A1A4 and A1AF).
//   lead 0x81-0x9F or 0xE0-0xFC, trail 0x40-0xFC (not 0x7F): a two-byte character. Read as
//   Shift-JIS, the pair gives a JIS row and cell, which is the GB2312 row and cell of the
//   character, except for:
//     - the symbol rows: QX codes of GB rows A1, A2, A3, A8 and AD convert through tables that
//       match characters by identity with the Shift-JIS symbol rows, so Japanese and Chinese
//       punctuation share their bytes ("、" 0x8141, "。" 0x8142, "，" 0x8143, "？" 0x8148,
//       "…" 0x8163); a Japanese symbol GB2312 lacks becomes 〓 (GB A1FE);
//     - GB row CF cells 52-94, which sit in QX row 0x87 (Shift-JIS leaves 0x9873-0x989E empty);
//     - GB rows F4-F7, which sit at QX leads 0xED-0xEE;
//     - lead bytes 0xF0 and above, first moved by the IBM-extension remap (`RemapIbmExtensionCode`);
//       with the traditional table, leads 0xF0-0xF9 hold traditional characters outside GB2312.
//   Two-byte codes with leads 0x81-0x86 that come from Japanese text (kana, symbols, Latin, Greek)
//   stay as they are.
//   QX 0x81AC (〓) is the placeholder for a character without a Chinese equivalent.
//
// Conversions take the tables they need as objects built from the CVDATA resources:
//   GB-UNI   GB2312 rows A1-A9 then B0-F7, 94 cells a row, one UTF-16 unit each (0 = no character);
//   UNI-GB   4-byte records sorted by code point: u16 code point, GB lead, GB trail;
//   QXK_UNI  QX code to UTF-16, simplified; QXH_UNI the same, traditional.
// Every table is checked when it is set: a missing or short table leaves that table absent, and a
// conversion that needs an absent table gives "?" for the characters it cannot convert.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::engine {

using TableBytes = std::span<const std::uint8_t>;

// Table sizes (bytes).
inline constexpr std::size_t kGbRowCells = 94;
inline constexpr std::size_t kGbUniEntries = 81 * kGbRowCells;         // rows A1-A9 and B0-F7
inline constexpr std::size_t kGbUniSize = kGbUniEntries * 2;            // 15,228
inline constexpr std::size_t kUniGbRecordSize = 4;
inline constexpr std::size_t kQxUniSingles = 64;                        // bytes 0xA0-0xDF
inline constexpr std::size_t kQxUniRowCells = 188;                      // trails 0x40-0x7E, 0x80-0xFC
inline constexpr std::size_t kQxkUniEntries = kQxUniSingles + 46 * kQxUniRowCells;  // 8,712
inline constexpr std::size_t kQxhUniEntries = kQxUniSingles + 59 * kQxUniRowCells + 12;  // 11,168

inline constexpr std::uint16_t kQxPlaceholder = 0x81AC;  // 〓 in QX code
inline constexpr std::uint16_t kGbPlaceholder = 0xA1FE;  // 〓 in GB2312
inline constexpr char16_t kUnknownChar = u'?';

// Which QX-to-UTF-16 table: simplified (QXK_UNI) or traditional (QXH_UNI).
enum class Script { Simplified = 0, Traditional = 1 };

// --- Character helpers ---------------------------------------------------------------------

// Inline: the analyser asks at every byte of every line.
inline bool IsSjisLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool IsGbLeadByte(unsigned char byte);    // bit 7 set and not 0xFF
// Trail bytes of a two-byte QX or Shift-JIS character: 0x40-0xFC without 0x7F.
inline bool IsSjisTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Code page 932 IBM-extension codes (lead 0xF0 and up) to their NEC-selected equivalents; none
// for a code in no range.
std::optional<std::uint16_t> RemapIbmExtensionCode(std::uint16_t code);

// The Shift-JIS layout arithmetic, without the symbol-row tables: QX pair to GB2312 pair (rows
// above 0x78 folded back by five) and GB2312 pair to its plain Shift-JIS-layout pair.
std::uint16_t QxToGbArithmetic(std::uint16_t qx);
std::uint16_t GbToQxArithmetic(std::uint16_t gb);

// One QX character (lead << 8 | trail) to its GB2312 code.
std::uint16_t QxCharToGb(std::uint16_t qx);
// One single QX byte to GB2312: 1 or 2 bytes appended to `out`.
void QxSingleToGb(unsigned char byte, std::string& out);
// One GB2312 character to QX code: a value below 0x100 is a single QX byte.
std::uint16_t GbCharToQx(std::uint16_t gb);

// --- Tables --------------------------------------------------------------------------------

// GB-UNI and UNI-GB. Either may be absent (the mini dictionary carries only GB-UNI).
class GbUnicodeTables {
 public:
  // Each returns false, leaving that table absent, when the bytes are too short.
  bool SetGbToUnicode(TableBytes bytes);
  bool SetUnicodeToGb(TableBytes bytes);

  bool HasGbToUnicode() const { return !gbUni_.empty(); }
  bool HasUnicodeToGb() const { return !uniGb_.empty(); }

  // The UTF-16 unit of a GB2312 pair; 0 when the table has none (or the pair is outside it).
  char16_t GbCharToUnicode(std::uint16_t gb) const;
  // GB2312 code of a UTF-16 unit by bisection over every record of UNI-GB; none when absent.
  std::optional<std::uint16_t> FindUnicodeInUniGb(char16_t unit) const;

 private:
  std::vector<std::uint8_t> gbUni_;
  std::vector<std::uint8_t> uniGb_;
};

// QXK_UNI and QXH_UNI.
class QxUnicodeTables {
 public:
  bool SetSimplified(TableBytes bytes);
  bool SetTraditional(TableBytes bytes);
  bool Has(Script script) const;
  // The UTF-16 unit of one entry; "?" when the table is absent or too short for it.
  char16_t Entry(Script script, std::size_t index) const;

 private:
  std::vector<std::uint8_t> simplified_;
  std::vector<std::uint8_t> traditional_;
};

// Bisection over 4-byte records keyed by their first little-endian u16; the index of the record
// or none.
std::optional<std::size_t> FindCodeRecord(TableBytes records, std::size_t count, std::uint16_t key);

// One QX character to UTF-16 through the chosen table ("?" for what it cannot convert).
char16_t QxCharToUnicode(const QxUnicodeTables& tables, std::uint16_t qx, Script script);

// --- Text conversions -------------------------------------------------------------------------
// Byte texts end at the end of the view or at a NUL byte, whichever comes first. A lead byte
// whose trail is missing (end of text) is dropped; a lead byte followed by a byte that cannot
// be a trail converts as an invalid character ("?"; 〓 for JpToQx) and the next byte is read
// on its own.

// QX code to GB2312 (the output can be twice as long).
std::string QxToGb(std::string_view qx);
// GB2312 (with four GBK exceptions) to QX code; never longer than the input. A code outside
// GB2312 becomes the placeholder 0x81AC.
std::string GbToQx(std::string_view gb);
// GB2312 to UTF-16. A GB code without a character is dropped; `charsRead` (optional) counts the
// characters read, dropped ones included.
std::u16string GbToUnicode(const GbUnicodeTables& tables, std::string_view gb,
                           std::size_t* charsRead = nullptr);
// UTF-16 to GB2312; a unit GB2312 lacks becomes "?". Stops at a NUL unit.
std::string UnicodeToGb(const GbUnicodeTables& tables, std::u16string_view text);
// QX code straight to UTF-16 through QXK_UNI or QXH_UNI.
std::u16string QxToUnicode(const QxUnicodeTables& tables, std::string_view qx, Script script);

// The paths the rest of the system uses for text in and out of QX code.
std::string Utf16ToQx(const GbUnicodeTables& tables, std::u16string_view text);  // via GB2312
std::u16string QxToUtf16(const GbUnicodeTables& tables, std::string_view qx);    // via GB2312
std::string Utf8ToQx(const GbUnicodeTables& tables, std::string_view utf8);
std::string QxToUtf8(const GbUnicodeTables& tables, std::string_view qx);

}  // namespace karavel::engine

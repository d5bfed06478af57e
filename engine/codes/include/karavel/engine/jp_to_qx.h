#pragma once
// Japanese Shift-JIS text to QX code: the Chinese counterpart of each kanji, for words the
// dictionary does not know, through the CVDATA table JP2QX_TBL.
//
// JP2QX_TBL is laid out like a text file: for each Shift-JIS lead byte 0x87-0x9F and 0xE0-0xEF
// (41 rows) a 6-byte head (the lead and "40" in ASCII hex, CR LF), then the QX codes (high byte
// first) of the trail bytes 0x40-0xFF in groups of 16, each group followed by CR LF. So row r
// starts at 6 + 414 r and trail t sits in slot (t - 0x40) + (t - 0x40) div 16: 16,974 bytes.
// Kanji without a Chinese counterpart hold the placeholder 0x81AC (〓).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/qx_code.h"

namespace karavel::engine {

inline constexpr std::size_t kJpToQxHeadSize = 6;
inline constexpr std::size_t kJpToQxRowStride = 414;
inline constexpr std::size_t kJpToQxRows = 41;
inline constexpr std::size_t kJpToQxTableSize = kJpToQxRows * kJpToQxRowStride;  // 16,974

// Shift-JIS lead byte of table row `row` (0-40).
unsigned JpToQxRowLead(int row);

class JpToQxTable {
 public:
  // False, leaving the table absent, when the bytes are too short.
  bool Set(TableBytes bytes);
  bool Loaded() const { return !bytes_.empty(); }
  // The QX code of a Shift-JIS code with lead 0x87-0x9F or 0xE0-0xEF; the placeholder when the
  // table is absent.
  std::uint16_t Lookup(std::uint16_t sjis) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads <resources>/CVDATA/JP2QX_TBL into `table`; false when it is missing or short.
bool LoadJpToQxTable(const std::filesystem::path& resources, JpToQxTable& table);

// One Shift-JIS character to QX: kana, symbols and Latin (leads below 0x87) stay as they are;
// IBM-extension codes go through their NEC-selected equivalents; the rest through the table.
std::uint16_t JpCharToQx(const JpToQxTable& table, std::uint16_t sjis);

// Shift-JIS text to QX code; single bytes are copied. The text ends at the end of the view or at
// a NUL; a lead byte that ends the text is dropped, and one followed by a byte that cannot be a
// trail gives the placeholder, the byte being read on its own.
std::string JpToQx(const JpToQxTable& table, std::string_view sjis);

}  // namespace karavel::engine

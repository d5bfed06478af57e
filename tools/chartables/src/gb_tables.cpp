/*
 * Writes the GB2312 and QX conversion tables as binary resources, each with a readable listing.
 * GB-UNI, QXK_UNI and QXH_UNI hold characters without their codes, so a character's position is
 * its code and the loop order is the file format. UNI-GB instead stores each character with its
 * code. QX codes are first turned into GB2312 by the engine's own functions and then looked up
 * like the rest.
 */
#include "gb_tables.h"

#include <string>

#include "code_pages.h"
#include "karavel/engine/qx_code.h"
#include "output.h"

namespace karavel::chartables {
namespace {

using engine::kQxUniRowCells;
using engine::kQxUniSingles;

constexpr char16_t kUnknown = u'?';

// The letters GB2312 lacks that QX holds as the single bytes 0xD9-0xDD.
constexpr char16_t kSingleD9Letters[5] = {0x1E3F, 0x0144, 0x0148, 0x01F9, 0x0261};

// 0 marks an empty cell; the QX helpers below turn it into a question mark.
char16_t GbUnit(std::uint16_t gb) { return Gb2312Char(gb).value_or(0); }

char16_t SingleQxChar(unsigned char byte) {
  if (byte >= 0xD9 && byte <= 0xDD) return kSingleD9Letters[byte - 0xD9];
  std::string gb;
  engine::QxSingleToGb(byte, gb);
  if (gb.size() != 2) return kUnknown;
  char16_t c = GbUnit(static_cast<std::uint16_t>(static_cast<unsigned char>(gb[0]) << 8 |
                                                 static_cast<unsigned char>(gb[1])));
  return c ? c : kUnknown;
}

char16_t PairQxChar(std::uint16_t qx) {
  char16_t c = GbUnit(engine::QxCharToGb(qx));
  return c ? c : kUnknown;
}

// Lead bytes run 0x81-0x9F and go on at 0xE0, leaving out the range of the single bytes. The trail
// skips 0x7F: cell 62 is 0x7E and cell 63 is 0x80, so row 31, cell 63 gives 0xE080.
std::uint16_t QxCode(unsigned rowIndex, unsigned cell) {
  unsigned lead = rowIndex < 31 ? 0x81 + rowIndex : 0xE0 + (rowIndex - 31);
  unsigned trail = cell < 63 ? 0x40 + cell : 0x41 + cell;
  return static_cast<std::uint16_t>(lead << 8 | trail);
}

}  // namespace

void WriteGbTables(const std::filesystem::path& res, const std::filesystem::path& text) {
  ByteTable gbUni;
  std::string gbUniText = "# GB-UNI: GB2312 code, UTF-16, character (rows A1-A9, B0-F7; 0 = none)\n";
  for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
    // Leaves no gap in the table: the cells of row B0 directly follow those of row A9.
    if (lead > 0xA9 && lead < 0xB0) continue;
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      auto gb = static_cast<std::uint16_t>(lead << 8 | trail);
      char16_t c = GbUnit(gb);
      gbUni.U16(c);
      gbUniText += Hex4(gb) + "\t" + CodePointText(c) + "\t" + CharUtf8(c) + "\n";
    }
  }
  ByteTable uniGb;
  std::string uniGbText = "# UNI-GB: UTF-16, GB2312 code, character (sorted by code point)\n";
  // The map iterates in key order, which is what sorts the table by code point.
  for (const auto& [c, gb] : Gb2312Codes()) {
    uniGb.U16(c);
    uniGb.U8(static_cast<std::uint8_t>(gb >> 8));
    uniGb.U8(static_cast<std::uint8_t>(gb & 0xFF));
    uniGbText += CodePointText(c) + "\t" + Hex4(gb) + "\t" + CharUtf8(c) + "\n";
  }
  WriteFile(res / "CVDATA" / "GB-UNI", gbUni.Bytes());
  WriteFile(res / "CVDATA" / "UNI-GB", uniGb.Bytes());
  WriteText(text / "GB-UNI.txt", gbUniText);
  WriteText(text / "UNI-GB.txt", uniGbText);
}

void WriteQxTables(const std::filesystem::path& res, const std::filesystem::path& text,
                   const TraditionalForm& traditional, const std::u16string& extraTraditional) {
  ByteTable simplified, trad;
  std::string listing = "# QXK_UNI and QXH_UNI: QX code, simplified, traditional\n";
  // Every code goes into the traditional table, but only those up to lead 0xEE into the simplified
  // one. As these come first, an index valid in the simplified table means the same code in both.
  auto add = [&](const std::string& code, char16_t s, char16_t t, bool inSimplified) {
    if (inSimplified) simplified.U16(s);
    trad.U16(t);
    listing += code + "\t" + CharUtf8(inSimplified ? s : u' ') + "\t" + CharUtf8(t) + "\n";
  };
  for (unsigned byte = 0xA0; byte <= 0xDF; ++byte) {
    char16_t c = byte == 0xA0 ? kUnknown : SingleQxChar(static_cast<unsigned char>(byte));
    add(Hex4(byte).substr(2), c, traditional(c), true);
  }
  std::size_t extra = 0;
  // Rounded up, so a last row that is only partly used is still visited.
  std::size_t rows = (engine::kQxhUniEntries - kQxUniSingles + kQxUniRowCells - 1) / kQxUniRowCells;
  for (unsigned row = 0; row < rows; ++row) {
    for (unsigned cell = 0; cell < kQxUniRowCells; ++cell) {
      std::uint16_t qx = QxCode(row, cell);
      unsigned lead = qx >> 8;
      if (lead == 0xFC && (qx & 0xFF) > 0x4B) break;
      bool inSimplified = lead <= 0xEE;
      char16_t s = inSimplified ? PairQxChar(qx) : kUnknown;
      char16_t t = kUnknown;
      if (lead <= 0xEE) {
        t = traditional(s);
      } else if (lead >= 0xF0 && lead <= 0xF9) {
        // The characters are dealt out in order from 0xF040, so inserting one in the string shifts
        // the codes of all that follow. Codes left over once it runs out get a question mark.
        t = extra < extraTraditional.size() ? extraTraditional[extra++] : kUnknown;
      } else if (lead >= 0xFA) {
        t = traditional(PairQxChar(qx));  // QxToGb moves these codes by the IBM-extension remap
      }
      add(Hex4(qx), s, t, inSimplified);
    }
  }
  WriteFile(res / "CVDATA" / "QXK_UNI", simplified.Bytes());
  WriteFile(res / "CVDATA" / "QXH_UNI", trad.Bytes());
  WriteText(text / "QX-UNI.txt", listing);
}

}  // namespace karavel::chartables

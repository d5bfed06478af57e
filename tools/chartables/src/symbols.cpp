#include "symbols.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "code_pages.h"
#include "karavel/engine/qx_code.h"
#include "karavel/platform/codepage.h"

namespace karavel::chartables {
namespace {

using engine::GbToQxArithmetic;
using engine::kGbToQxSymbolRows;
using engine::kQxToGbSymbolRows;
using engine::QxSymbolTables;

constexpr int kRowAd = 4;  // index of GB row AD among the QX-to-GB rows

std::uint16_t GbCode(unsigned row, int cell) { return static_cast<std::uint16_t>(row << 8 | (0xA1 + cell)); }

bool IsPinyinLetter(std::uint16_t gb) { return gb >= 0xA8A1 && gb <= 0xA8BA; }

// The NEC-selected codes that IBM-extension codes (lead 0xF0 and up) are moved to keep their
// characters, so a moved code converts to the right GB code.
bool IsRemapTarget(std::uint16_t qx) {
  for (unsigned code = 0xFA40; code <= 0xFC4B; ++code) {
    if (engine::RemapIbmExtensionCode(static_cast<std::uint16_t>(code)) == qx) return true;
  }
  return false;
}

// QX cells of the symbol rows: which ones are taken, by a Japanese character or a table entry.
class SymbolCells {
 public:
  explicit SymbolCells(QxSymbolTables& tables) : tables_(tables) {}

  bool IsFree(int row, int cell) const {
    if (tables_.qxToGb[row][cell] != 0 || IsRemapTarget(QxCode(row, cell))) return false;
    // Japanese symbols keep their codes in QX text, except row 0x87, which JP2QX_TBL converts.
    return row == kRowAd || !Cp932Char(QxCode(row, cell));
  }

  static std::uint16_t QxCode(int row, int cell) { return GbToQxArithmetic(GbCode(kQxToGbSymbolRows[row], cell)); }

  // Gives `gb` its own arithmetic cell when free, else the first free cell of any symbol row.
  bool Place(std::uint16_t gb) {
    int own = OwnRow(gb);
    int ownCell = (gb & 0xFF) - 0xA1;
    if (own >= 0 && IsFree(own, ownCell)) {
      tables_.qxToGb[own][ownCell] = gb;
      return true;
    }
    for (int row = 0; row < engine::kQxToGbSymbolRowCount; ++row) {
      for (int cell = 0; cell < 94; ++cell) {
        if (IsFree(row, cell)) {
          tables_.qxToGb[row][cell] = gb;
          return true;
        }
      }
    }
    return false;
  }

 private:
  static int OwnRow(std::uint16_t gb) {
    for (int row = 0; row < engine::kQxToGbSymbolRowCount; ++row) {
      if (kQxToGbSymbolRows[row] == gb >> 8) return row;
    }
    return -1;
  }

  QxSymbolTables& tables_;
};

void MatchByIdentity(QxSymbolTables& tables) {
  for (int row = 0; row <= kRowAd; ++row) {
    for (int cell = 0; cell < 94; ++cell) {
      std::uint16_t qx = SymbolCells::QxCode(row, cell);
      if (row == kRowAd && !IsRemapTarget(qx)) continue;  // the rest of row 0x87 is free
      if (auto c = Cp932Char(qx)) {
        if (auto gb = Gb2312CodeOf(*c)) tables.qxToGb[row][cell] = *gb;
      }
    }
  }
}

// Japanese symbols GB2312 lacks, by their QX (Shift-JIS) code, and the GB2312 character a Chinese
// reader takes for each; without one they became 〓, and an unknown katakana word with them was
// unreadable in both halves. The GB codes keep their own QX codes the other way.
struct StandIn {
  std::uint16_t qx;
  std::uint16_t gb;
};
constexpr StandIn kStandIns[] = {
    {0x815B, 0xA1AA},  // ー long-vowel mark → — dash
    {0x815D, 0xA3AD},  // ‐ hyphen → － hyphen-minus
    {0x8152, 0xA1A9},  // ヽ katakana iteration mark → 々
    {0x8153, 0xA1A9},  // ヾ voiced katakana iteration mark → 々
    {0x8154, 0xA1A9},  // ゝ hiragana iteration mark → 々
    {0x8155, 0xA1A9},  // ゞ voiced hiragana iteration mark → 々
    {0x815A, 0xA1F0},  // 〇 ideographic zero → ○
    {0x8164, 0xA1AD},  // ‥ two-dot leader → …
};

void PlaceStandIns(QxSymbolTables& tables) {
  for (const StandIn& standIn : kStandIns) {
    for (int row = 0; row < kRowAd; ++row) {
      for (int cell = 0; cell < 94; ++cell) {
        if (SymbolCells::QxCode(row, cell) == standIn.qx && tables.qxToGb[row][cell] == 0) {
          tables.qxToGb[row][cell] = standIn.gb;
        }
      }
    }
  }
}

void PlaceRowCf(QxSymbolTables& tables, SymbolCells& cells) {
  int next = 0;
  for (int cell = 0; cell < 94 && next < engine::kRowCfCells; ++cell) {
    if (!cells.IsFree(kRowAd, cell)) continue;
    tables.qxToGb[kRowAd][cell] = static_cast<std::uint16_t>(0xCFD4 + next);
    tables.rowCfTrails[next++] = SymbolCells::QxCode(kRowAd, cell) & 0xFF;
  }
}

bool IsRepresented(const QxSymbolTables& tables, std::uint16_t gb) {
  for (const auto& row : tables.qxToGb) {
    for (std::uint16_t entry : row) {
      if (entry == gb) return true;
    }
  }
  return false;
}

void PlaceUnmatchedSymbols(QxSymbolTables& tables, SymbolCells& cells) {
  for (int row = 0; row < kRowAd; ++row) {
    for (int cell = 0; cell < 94; ++cell) {
      std::uint16_t gb = GbCode(kQxToGbSymbolRows[row], cell);
      if (IsPinyinLetter(gb) || !Gb2312Char(gb) || IsRepresented(tables, gb)) continue;
      if (!cells.Place(gb)) std::fprintf(stderr, "no free QX cell for GB %04X\n", gb);
    }
  }
}

// Every two-byte QX code the conversions produce (lead bytes up to 0xEE), by its GB code.
std::map<std::uint16_t, std::vector<std::uint16_t>> QxCodesByGb(const QxSymbolTables& tables) {
  std::map<std::uint16_t, std::vector<std::uint16_t>> byGb;
  for (unsigned lead = 0x81; lead <= 0xEE; ++lead) {
    if (!engine::IsSjisLeadByte(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!engine::IsSjisTrailByte(trail)) continue;
      auto qx = static_cast<std::uint16_t>(lead << 8 | trail);
      byGb[engine::QxCharToGb(qx, tables)].push_back(qx);
    }
  }
  return byGb;
}

std::uint16_t ChooseQx(std::uint16_t gb, const std::vector<std::uint16_t>& candidates) {
  for (std::uint16_t qx : candidates) {
    auto c = Cp932Char(qx);
    if (c && Gb2312CodeOf(*c) == gb) return qx;  // the Japanese character's own bytes
  }
  if (gb >= 0xF4A1) {
    for (std::uint16_t qx : candidates) {
      if ((qx >> 8) == 0xED || (qx >> 8) == 0xEE) return qx;  // valid Shift-JIS lead bytes
    }
  }
  for (std::uint16_t qx : candidates) {
    if (qx == GbToQxArithmetic(gb)) return qx;
  }
  return candidates.empty() ? 0 : candidates.front();
}

void InvertTables(QxSymbolTables& tables) {
  auto byGb = QxCodesByGb(tables);
  for (int row = 0; row < engine::kGbToQxSymbolRowCount; ++row) {
    for (int cell = 0; cell < 94; ++cell) {
      std::uint16_t gb = GbCode(kGbToQxSymbolRows[row], cell);
      if (!Gb2312Char(gb)) continue;
      if (IsPinyinLetter(gb)) {
        tables.gbToQx[row][cell] = gb == 0xA8BA ? 0xD8 : static_cast<std::uint16_t>(0xA6 + cell);
        continue;
      }
      auto it = byGb.find(gb);
      tables.gbToQx[row][cell] = it == byGb.end() ? 0 : ChooseQx(gb, it->second);
    }
  }
}

std::string CharText(std::uint16_t gb) {
  auto c = Gb2312Char(gb);
  if (!c) return "  ";
  return Utf16ToUtf8(std::u16string(1, *c));
}

std::string QxCharText(std::uint16_t qx, const QxSymbolTables& tables) {
  if (qx == 0) return "  ";
  if (qx < 0x100) {
    std::string gb;
    engine::QxSingleToGb(static_cast<unsigned char>(qx), gb);
    if (gb.size() != 2) return gb;
    return CharText(static_cast<std::uint16_t>(static_cast<unsigned char>(gb[0]) << 8 |
                                               static_cast<unsigned char>(gb[1])));
  }
  return CharText(engine::QxCharToGb(qx, tables));
}

void AppendRow(std::string& out, const engine::SymbolRow& row, auto charOf) {
  char buf[16];
  for (int cell = 0; cell < 94; cell += 8) {
    out += "     ";
    std::string chars;
    for (int k = cell; k < cell + 8 && k < 94; ++k) {
      std::snprintf(buf, sizeof buf, " 0x%04X,", row[k]);
      out += buf;
      chars += " " + charOf(row[k]);
    }
    out += "  //" + chars + "\n";
  }
}

}  // namespace

QxSymbolTables ComputeQxSymbolTables() {
  QxSymbolTables tables;
  SymbolCells cells(tables);
  MatchByIdentity(tables);
  PlaceStandIns(tables);
  PlaceRowCf(tables, cells);
  PlaceUnmatchedSymbols(tables, cells);
  InvertTables(tables);
  return tables;
}

int CheckQxRoundTrip(const QxSymbolTables& tables) {
  int failures = 0;
  for (const auto& [c, gb] : Gb2312Codes()) {
    std::uint16_t qx = engine::GbCharToQx(gb, tables);
    std::uint16_t back = 0;
    if (qx < 0x100) {
      std::string out;
      engine::QxSingleToGb(static_cast<unsigned char>(qx), out);
      if (out.size() == 2) back = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                             static_cast<unsigned char>(out[1]));
    } else {
      back = engine::QxCharToGb(qx, tables);
    }
    if (back != gb) {
      std::fprintf(stderr, "GB %04X (U+%04X) -> QX %04X -> GB %04X\n", gb, static_cast<unsigned>(c), qx, back);
      ++failures;
    }
  }
  return failures;
}

std::string QxSymbolTablesSource(const QxSymbolTables& tables) {
  std::string out =
      "// Generated by tools/chartables (karavel_chartables symbols); do not edit by hand.\n"
      "// The QX symbol rows: see karavel/engine/qx_symbol_tables.h.\n"
      "#include \"karavel/engine/qx_symbol_tables.h\"\n\n"
      "namespace karavel::engine {\n\n"
      "const QxSymbolTables kQxSymbolTables{\n"
      "    // QX to GB2312, by the QX cells of GB rows A1, A2, A3, A8, AD\n    {{\n";
  char buf[64];
  for (int row = 0; row < engine::kQxToGbSymbolRowCount; ++row) {
    std::snprintf(buf, sizeof buf, "     {{  // row %02X\n", kQxToGbSymbolRows[row]);
    out += buf;
    AppendRow(out, tables.qxToGb[row], CharText);
    out += "     }},\n";
  }
  out += "    }},\n    // GB2312 to QX, GB rows A1, A2, A3, A8, A9, F4, F5, F6, F7\n    {{\n";
  for (int row = 0; row < engine::kGbToQxSymbolRowCount; ++row) {
    std::snprintf(buf, sizeof buf, "     {{  // row %02X\n", kGbToQxSymbolRows[row]);
    out += buf;
    AppendRow(out, tables.gbToQx[row], [&](std::uint16_t qx) { return QxCharText(qx, tables); });
    out += "     }},\n";
  }
  out += "    }},\n    // QX trail bytes (lead 0x87) of GB CFD4-CFFE\n    {{";
  for (int k = 0; k < engine::kRowCfCells; ++k) {
    std::snprintf(buf, sizeof buf, "%s0x%02X,", k % 12 == 0 ? "\n      " : " ", tables.rowCfTrails[k]);
    out += buf;
  }
  out += "\n    }},\n};\n\n}  // namespace karavel::engine\n";
  return out;
}

}  // namespace karavel::chartables

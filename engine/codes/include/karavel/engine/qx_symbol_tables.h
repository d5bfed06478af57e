#pragma once
// The small tables that are part of the QX code definition: the symbol rows, where QX follows
// the Shift-JIS symbols by character identity instead of the GB2312 layout, and the cells of GB
// row CF that QX keeps in row 0x87. The table generator (tools/chartables) computes them from
// the code pages and writes engine/codes/src/qx_symbol_tables.cpp; the conversions take them as
// a parameter so the generator can check a new set before it is written.
#include <array>
#include <cstdint>

namespace karavel::engine {

inline constexpr int kQxToGbSymbolRowCount = 5;  // GB rows A1, A2, A3, A8, AD
inline constexpr int kGbToQxSymbolRowCount = 9;  // GB rows A1, A2, A3, A8, A9, F4, F5, F6, F7
inline constexpr int kRowCfCells = 43;           // GB row CF, cells 52-94

using SymbolRow = std::array<std::uint16_t, 94>;

struct QxSymbolTables {
  // Per QX cell of the rows whose arithmetic GB row is A1, A2, A3, A8 or AD: the GB2312 code of
  // the same character; 0 where GB2312 has none (it converts to 〓).
  std::array<SymbolRow, kQxToGbSymbolRowCount> qxToGb{};
  // Per GB2312 cell of rows A1-A3, A8-A9 and F4-F7: its QX code (below 0x100: a single QX
  // byte); 0 where QX has none (it converts to the placeholder 0x81AC).
  std::array<SymbolRow, kGbToQxSymbolRowCount> gbToQx{};
  // The QX trail bytes (lead 0x87) of GB CFD4-CFFE.
  std::array<std::uint8_t, kRowCfCells> rowCfTrails{};
};

// The shipped set.
extern const QxSymbolTables kQxSymbolTables;

// The GB rows of the two table sets, in table order.
inline constexpr std::array<std::uint8_t, kQxToGbSymbolRowCount> kQxToGbSymbolRows{
    0xA1, 0xA2, 0xA3, 0xA8, 0xAD};
inline constexpr std::array<std::uint8_t, kGbToQxSymbolRowCount> kGbToQxSymbolRows{
    0xA1, 0xA2, 0xA3, 0xA8, 0xA9, 0xF4, 0xF5, 0xF6, 0xF7};

// QxCharToGb and GbCharToQx over a given set of symbol tables.
std::uint16_t QxCharToGb(std::uint16_t qx, const QxSymbolTables& symbols);
std::uint16_t GbCharToQx(std::uint16_t gb, const QxSymbolTables& symbols);

}  // namespace karavel::engine

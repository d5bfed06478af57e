#pragma once
#include <filesystem>

#include "karavel/engine/qx_symbol_tables.h"

namespace karavel::chartables {

// Computes the QX symbol tables from the code pages: Shift-JIS symbols keep their bytes where
// GB2312 has the same character, GB2312 symbols without one take free cells of the symbol rows,
// GB row CF cells 52-94 take cells of QX row 0x87, and the GB-to-QX side is the exact inverse.
engine::QxSymbolTables ComputeQxSymbolTables();

// Every GB2312 character must come back from its QX code; prints the ones that do not and
// returns their count.
int CheckQxRoundTrip(const engine::QxSymbolTables& tables);

// The C++ source that holds the tables.
std::string QxSymbolTablesSource(const engine::QxSymbolTables& tables);

}  // namespace karavel::chartables

#pragma once
// The character tables of the build, loaded once for the tests.
#include <filesystem>
#include <string>

#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::engine::testing {

// The build's resource folder, where the tables are made.
inline std::filesystem::path ResourceFolder() { return platform::testing::BuiltProgramFolder() / "res"; }

// One table set, loaded once from the build's resource folder.
template <typename Table, bool (*Load)(const std::filesystem::path&, Table&)>
const Table& Built() {
  static const Table table = [] {
    Table t;
    Load(ResourceFolder(), t);
    return t;
  }();
  return table;
}

inline const GbUnicodeTables& BuiltGbTables() { return Built<GbUnicodeTables, LoadGbUnicodeTables>(); }
inline const QxUnicodeTables& BuiltQxTables() { return Built<QxUnicodeTables, LoadQxUnicodeTables>(); }
inline const JpToQxTable& BuiltJpTable() { return Built<JpToQxTable, LoadJpToQxTable>(); }

inline std::string Sjis(std::u16string_view text) { return FromUtf16(CodePage::ShiftJis, text); }

// Bytes written as hex pairs ("8141 A6").
inline std::string Bytes(const std::string& hex) {
  std::string out;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      out.push_back(static_cast<char>(std::stoi(digits, nullptr, 16)));
      digits.clear();
    }
  }
  return out;
}

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace karavel::engine::testing

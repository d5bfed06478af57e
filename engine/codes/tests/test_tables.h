#pragma once
// The character tables of the build, loaded once for the tests.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "karavel/engine/table_file.h"

namespace karavel::engine::testing {

// The build's resource folder: KARAVEL_BUILD when set, else the folder this test was built for.
inline std::filesystem::path ResourceFolder() {
  const char* build = std::getenv("KARAVEL_BUILD");
  if (build) return std::filesystem::path(build) / "bin" / "res";
  return KARAVEL_CODES_RESOURCES;
}

inline const GbUnicodeTables& BuiltGbTables() {
  static const GbUnicodeTables tables = [] {
    GbUnicodeTables t;
    LoadGbUnicodeTables(ResourceFolder(), t);
    return t;
  }();
  return tables;
}

inline const QxUnicodeTables& BuiltQxTables() {
  static const QxUnicodeTables tables = [] {
    QxUnicodeTables t;
    LoadQxUnicodeTables(ResourceFolder(), t);
    return t;
  }();
  return tables;
}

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

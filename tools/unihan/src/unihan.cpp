/*
 * Loads tab-separated Unihan lines into maps keyed by field and character, with kFrequency kept
 * apart as a plain number. Each Read adds to what earlier calls loaded, so several files can be
 * combined before the lookups are used.
 */
#include "karavel/unihan/unihan.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace karavel {
namespace {

// "U+4E00" (maybe followed by "<source...") to a BMP unit; 0 for anything else.
char16_t ParseCodePoint(const std::string& token) {
  if (token.rfind("U+", 0) != 0) return 0;
  // Without a "<" the count is still far past the end, so the rest is taken; "U+4E00<kMatthews"
  // gives a count of 4, "4E00".
  unsigned long value = std::stoul(token.substr(2, token.find('<') - 2), nullptr, 16);
  return value <= 0xFFFF ? static_cast<char16_t>(value) : 0;
}

}  // namespace

void Unihan::Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, field, value;
    if (!std::getline(fields, code, '\t') || !std::getline(fields, field, '\t')) continue;
    char16_t c = ParseCodePoint(code);
    if (c == 0) continue;
    std::getline(fields, value);
    if (field == "kFrequency") {
      frequency_[c] = std::stoi(value);
      continue;
    }
    std::istringstream values(value);
    // The entry is made before any value is parsed, so CharactersWith also lists a character whose
    // values were all dropped.
    std::vector<char16_t>& list = fields_[field][c];
    for (std::string token; values >> token;) {
      if (char16_t v = ParseCodePoint(token)) list.push_back(v);
    }
  }
}

const std::vector<char16_t>& Unihan::Field(char16_t c, const std::string& field) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<char16_t> none;
  auto f = fields_.find(field);
  if (f == fields_.end()) return none;
  auto it = f->second.find(c);
  return it == f->second.end() ? none : it->second;
}

int Unihan::Frequency(char16_t c) const {
  auto it = frequency_.find(c);
  return it == frequency_.end() ? 9 : it->second;
}

std::vector<char16_t> Unihan::CharactersWith(const std::string& field) const {
  std::vector<char16_t> out;
  auto f = fields_.find(field);
  if (f == fields_.end()) return out;
  // Map order makes the result ascend by code unit.
  for (const auto& [c, values] : f->second) out.push_back(c);
  return out;
}

bool IsHanIdeograph(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF);
}

}  // namespace karavel

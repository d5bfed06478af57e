/*
 * Reads and writes whole files in binary mode, so line endings stay as given, and formats codes
 * and characters for the listings.
 */
#include "output.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "karavel/platform/codepage.h"

namespace karavel::chartables {

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // A bare file name has an empty parent path, for which there is no folder to make.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Hex4(unsigned v) {
  char buf[16];
  // The mask keeps the result at four digits: 0x12345 gives "2345".
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  return buf;
}

std::string CodePointText(char16_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string CharUtf8(char16_t c) {
  // A tab or line break would split a listing line, and half a surrogate pair has no UTF-8 form of
  // its own.
  if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) return " ";
  return Utf16ToUtf8(std::u16string(1, c));
}

}  // namespace karavel::chartables

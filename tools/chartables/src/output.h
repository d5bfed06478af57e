#pragma once
// Writing the tables: the binary resource and its readable twin.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::chartables {

class ByteTable {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Writes the file (making its folder); throws on failure.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);

// Four hex digits.
std::string Hex4(unsigned v);
// "U+4E00" style and the UTF-8 of one unit (a blank for controls and for 0).
std::string CodePointText(char16_t c);
std::string CharUtf8(char16_t c);

}  // namespace karavel::chartables

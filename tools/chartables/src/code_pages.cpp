/*
 * Converts single characters between UTF-16 and the two-byte codes of GB2312 and code page 932,
 * with the lead byte in the high half of a code. For GB2312, iconv decides whether a cell exists
 * and the platform's code page 936 converter names its character. The reverse map is built once by
 * sweeping that forward conversion, so both directions agree.
 */
#include "code_pages.h"

#include <iconv.h>

#include <stdexcept>
#include <string>

#include "karavel/platform/codepage.h"

namespace karavel::chartables {
namespace {

// Which cells GB2312 itself defines, asked of the C library's iconv (code page 936 fills some
// cells of the GB2312 rows with GBK additions; those are not GB2312).
bool IsGb2312Cell(std::uint16_t gb) {
  // Opened once and kept; a failed open is kept too, so every later call throws as well.
  static iconv_t cd = iconv_open("UTF-16LE", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no GB2312");
  char in[2] = {static_cast<char>(gb >> 8), static_cast<char>(gb & 0xFF)};
  char out[8];
  char* src = in;
  char* dst = out;
  std::size_t left = 2, room = sizeof out;
  // Returns the shared descriptor to its initial state, so a rejected cell cannot affect the next
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && dst - out == 2;
}

bool IsGb2312Row(unsigned lead) { return (lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xF7); }

std::optional<char16_t> SingleChar(CodePage page, std::uint16_t code) {
  std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  std::u16string text = ToUtf16(page, bytes);
  // The converter's default character counts as no character.
  if (text.size() != 1 || text[0] == kDefaultChar) return std::nullopt;
  return text[0];
}

char16_t Cp936Form(char16_t c) {
  switch (c) {
    case 0x30FB: return 0x00B7;  // ・ / ·
    case 0x2015: return 0x2014;  // ― / —
    default: return c;
  }
}

}  // namespace

std::optional<char16_t> Gb2312Char(std::uint16_t gb) {
  unsigned lead = gb >> 8, trail = gb & 0xFF;
  if (!IsGb2312Row(lead) || trail < 0xA1 || trail > 0xFE || !IsGb2312Cell(gb)) return std::nullopt;
  return SingleChar(CodePage::Gbk, gb);
}

const std::map<char16_t, std::uint16_t>& Gb2312Codes() {
  static const std::map<char16_t, std::uint16_t> codes = [] {
    std::map<char16_t, std::uint16_t> m;
    for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
      for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
        auto gb = static_cast<std::uint16_t>(lead << 8 | trail);
        // emplace keeps the first, lowest code if two cells give the same character.
        if (auto c = Gb2312Char(gb)) m.emplace(*c, gb);
      }
    }
    return m;
  }();
  return codes;
}

std::optional<std::uint16_t> Gb2312CodeOf(char16_t c) {
  const auto& codes = Gb2312Codes();
  auto it = codes.find(Cp936Form(c));
  if (it == codes.end()) return std::nullopt;
  return it->second;
}

std::optional<char16_t> Cp932Char(std::uint16_t code) { return SingleChar(CodePage::ShiftJis, code); }

std::optional<std::uint16_t> Cp932CodeOf(char16_t c) {
  std::string bytes = FromUtf16(CodePage::ShiftJis, std::u16string(1, c));
  // One-byte results, such as ASCII letters, are turned away here.
  if (bytes.size() != 2) return std::nullopt;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                    static_cast<unsigned char>(bytes[1]));
}

}  // namespace karavel::chartables

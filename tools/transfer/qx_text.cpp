#include "karavel/tools/qx_text.h"

#include "karavel/platform/codepage.h"

namespace karavel::tools {
namespace {

// The GB2312 pair of one hanzi, arithmetically moved into the Shift-JIS byte space.
std::optional<std::string> HanziToQx(unsigned char lead, unsigned char trail) {
  unsigned r = lead & 0x7F;
  unsigned c = trail & 0x7F;
  if (r >= 0x74) return std::nullopt;  // rows F4-F7 go through the converter's own tables
  unsigned qx_trail;
  unsigned h;
  if (r % 2 == 1) {
    qx_trail = c + 0x1F;
    h = r / 2;
  } else {
    qx_trail = c + 0x7D;
    h = r / 2 - 1;
  }
  if (qx_trail > 0x7E) ++qx_trail;
  unsigned qx_lead = h <= 0x2E ? h + 0x71 : h + 0xB1;
  // Cells 52-94 of row CF are placed by a table of the converter.
  if (qx_lead == 0x98 && qx_trail >= 0x73 && qx_trail <= 0x9E) return std::nullopt;
  return std::string{static_cast<char>(qx_lead), static_cast<char>(qx_trail)};
}

std::optional<std::string> CharToQx(char16_t ch) {
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  std::string gb = FromUtf16(CodePage::Gbk, std::u16string_view(&ch, 1));
  if (gb.size() != 2) return std::nullopt;
  auto lead = static_cast<unsigned char>(gb[0]);
  auto trail = static_cast<unsigned char>(gb[1]);
  if (trail < 0xA1 || trail > 0xFE) return std::nullopt;  // GBK beyond GB2312
  if (lead >= 0xB0 && lead <= 0xF7) return HanziToQx(lead, trail);
  if (lead >= 0xA1 && lead <= 0xA9) {
    std::string sjis = FromUtf16(CodePage::ShiftJis, std::u16string_view(&ch, 1));
    if (sjis.size() == 2) return sjis;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Utf8ToQx(std::string_view utf8) {
  std::string out;
  for (char16_t ch : Utf8ToUtf16(utf8)) {
    std::optional<std::string> code = CharToQx(ch);
    if (!code) return std::nullopt;
    out += *code;
  }
  return out;
}

}  // namespace karavel::tools

#include "karavel/tools/qx_text.h"

#include "karavel/engine/qx_code.h"
#include "karavel/platform/codepage.h"

namespace karavel::tools {
namespace {

// The converter's placeholder for a code outside GB2312.
constexpr std::string_view kOutsideGb2312 = "\x81\xAC";

std::optional<std::string> CharToQx(char16_t ch) {
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  std::string gb = FromUtf16(CodePage::Gbk, std::u16string_view(&ch, 1));
  if (gb.size() != 2 || static_cast<unsigned char>(gb[1]) < 0xA1) return std::nullopt;  // not GB2312
  std::string qx = engine::GbToQx(gb);
  if (qx.empty() || qx == kOutsideGb2312) return std::nullopt;
  return qx;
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

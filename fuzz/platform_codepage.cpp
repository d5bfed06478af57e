// Code-page conversion of outside bytes: Shift-JIS, GBK and Big5 text from files and peers, UTF-8
// from sources and settings, and UTF-16 that the other direction is given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "karavel/platform/codepage.h"

using karavel::CodePage;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);

  for (const CodePage page : {CodePage::ShiftJis, CodePage::Gbk, CodePage::Big5}) {
    const std::u16string decoded = karavel::ToUtf16(page, bytes);
    if (decoded.size() > bytes.size()) std::abort();  // one character per byte at most
    // What a page decoded, it can encode again.
    if (karavel::FromUtf16(page, decoded).size() > 2 * decoded.size()) std::abort();
    karavel::FromUtf16(page, units);
    if (size > 0) karavel::IsLeadByte(page, data[0]);
  }
  const std::u16string fromUtf8 = karavel::Utf8ToUtf16(bytes);
  if (karavel::Utf8ToUtf16(karavel::Utf16ToUtf8(fromUtf8)) != fromUtf8) std::abort();  // repaired text is stable
  karavel::Utf16ToUtf8(units);
  return 0;
}

#pragma once
// Desktop and device code pages (932 Shift-JIS, 936 GB2312/GBK, 950 Big5) to and from UTF-16,
// and UTF-8 to and from UTF-16 for sources and tools.
#include <cstdint>
#include <string>
#include <string_view>

namespace karavel {

enum class CodePage : unsigned { ShiftJis = 932, Gbk = 936, Big5 = 950 };

// What a code page cannot hold comes out as the device's default character '?'.
inline constexpr char16_t kDefaultChar = u'?';

// Byte string to UTF-16. An invalid sequence or a lone lead byte at the end gives '?'.
std::u16string ToUtf16(CodePage page, std::string_view bytes);
// UTF-16 to a byte string. Characters the page lacks (and lone surrogates) give '?'.
std::string FromUtf16(CodePage page, std::u16string_view text);

// True when `byte` starts a two-byte character of the page.
bool IsLeadByte(CodePage page, unsigned char byte);

// UTF-8 <-> UTF-16. Malformed UTF-8 and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace karavel

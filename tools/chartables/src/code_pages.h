#pragma once
// The code pages the tables are made from: GB2312 (which cells exist) with the characters of code
// page 936, and code page 932 for the Japanese side.
#include <cstdint>
#include <map>
#include <optional>

namespace karavel::chartables {

// The UTF-16 unit of a GB2312 code; none outside GB2312 (rows A1-A9 and B0-F7 only).
std::optional<char16_t> Gb2312Char(std::uint16_t gb);
// Every GB2312 character and its code.
const std::map<char16_t, std::uint16_t>& Gb2312Codes();
// The GB2312 code of a character, also through the few code points on which code pages 932 and
// 936 differ for one character (・ U+30FB and · U+00B7, ― U+2015 and — U+2014).
std::optional<std::uint16_t> Gb2312CodeOf(char16_t c);

// The UTF-16 unit of a two-byte code page 932 code; none when it is not a character.
std::optional<char16_t> Cp932Char(std::uint16_t code);
// The two-byte code page 932 code of a character; none when it has none (or only one byte).
std::optional<std::uint16_t> Cp932CodeOf(char16_t c);

}  // namespace karavel::chartables

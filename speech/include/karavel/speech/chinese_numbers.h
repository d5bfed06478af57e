#pragma once
// Number reading of the Chinese front end: ASCII digit strings read digit by digit, as a number
// with units or as a decimal, written as GB text; long digit strings split into reading groups;
// and the character tests that segmentation and tone sandhi use.
#include <cstddef>
#include <cstdint>

namespace karavel::speech {

// Writes the digits one by one ("." as 点, 1 as 幺 when yaoForOne is set). Returns -1 when
// written, 0 (nothing written) when *capacity is below 2 bytes a digit; *capacity becomes the
// bytes written.
int ReadDigits(const std::uint8_t* digits, std::size_t count, std::uint8_t* out, std::size_t* capacity,
               bool yaoForOne);

// Appends the reading of an integer with units at *cursor, which moves behind it, and adds the
// bytes to *written. Nothing is written and false returned when the capacity is below 4 bytes a
// digit (which any reading fits).
bool ReadInteger(const std::uint8_t* digits, std::size_t count, std::uint8_t** cursor, std::size_t capacity,
                 std::size_t* written);

// Appends the reading of a decimal (or of an integer, without a point) at *cursor. Returns -1 when
// written, 0 (nothing written) when the capacity is below 4 bytes a character.
int ReadDecimal(const std::uint8_t* digits, std::size_t count, std::uint8_t** cursor, std::size_t capacity);

// Tests on one GB character (two bytes).
bool IsDigitName(const std::uint8_t* character);   // 零 … 九 or 两
bool IsNumberUnit(const std::uint8_t* character);  // 十 百 千 万 亿 点
bool IsGroupUnit(const std::uint8_t* character);   // 万 亿

// Splits GB digit text (digit names, 幺, 两) into reading groups: telephone prefixes first for
// more than 7 digits, then groups of 4 and 3. Writes at most `capacity` sizes in reading order and
// returns their number.
std::size_t GroupDigits(const std::uint8_t* text, std::size_t bytes, std::uint8_t* sizes, std::size_t capacity);

}  // namespace karavel::speech

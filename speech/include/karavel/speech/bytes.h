#pragma once
// Counted byte-string helpers of the engine (its texts are GB byte strings without terminators).
#include <cstddef>
#include <cstdint>

namespace karavel::speech {

// Leading bytes <= 32 skipped, an optional '-' (with blanks after it), then decimal digits up to the
// first non-digit; 0 when there are none.
std::int32_t ParseTagInteger(const std::uint8_t* bytes, std::size_t n);
const std::uint8_t* FindByte(const std::uint8_t* bytes, std::size_t n, std::uint8_t b);
// First occurrence of the pattern (at most kMaxPattern bytes), or null.
inline constexpr std::size_t kMaxPattern = 257;
const std::uint8_t* FindBytes(const std::uint8_t* bytes, std::size_t n, const std::uint8_t* pattern, std::size_t m);
// Unsigned bytewise order; with equal common parts the longer string is greater. -1, 0 or 1.
int CompareBytes(const std::uint8_t* a, std::size_t n, const std::uint8_t* b, std::size_t m);
// The same over n bytes of each, ASCII letters compared without case.
int CompareBytesNoCase(const std::uint8_t* a, const std::uint8_t* b, std::size_t n);

// Little-endian loads from byte data (mapped resource blocks).
inline std::uint16_t LoadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace karavel::speech

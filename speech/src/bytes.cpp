/*
 * Helpers over raw bytes given as pointer and length, so no terminator is needed. The searches
 * return a pointer into the caller's buffer, or null when there is no match; the comparisons order
 * bytes as unsigned values and return -1, 0 or 1. The functions share no state.
 */
#include "karavel/speech/bytes.h"

#include <array>

namespace karavel::speech {
namespace {

bool IsAsciiLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::int32_t ParseTagInteger(const std::uint8_t* bytes, std::size_t n) {
  std::size_t i = 0;
  while (i < n && bytes[i] <= 32) ++i;
  bool negative = false;
  if (i < n && bytes[i] == '-') {
    negative = true;
    ++i;
    while (i < n && bytes[i] <= 32) ++i;
  }
  // Before each multiplication value is at most 2147483647, so the largest result, 21474836479,
  // fits 64 bits and is clamped at the end. Input without digits gives 0.
  std::int64_t value = 0;
  for (; i < n && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    if (value < 0x80000000ll) value = value * 10 + (bytes[i] - '0');  // stops growing once out of range
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

const std::uint8_t* FindByte(const std::uint8_t* bytes, std::size_t n, std::uint8_t b) {
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] == b) return bytes + i;
  }
  return nullptr;
}

const std::uint8_t* FindBytes(const std::uint8_t* bytes, std::size_t n, const std::uint8_t* pattern, std::size_t m) {
  // The limit on m keeps the failure table in bounds; a longer pattern counts as not found.
  if (m > n || m > kMaxPattern) return nullptr;
  if (m == 0) return bytes;
  // Knuth-Morris-Pratt: failure[i] = length of the longest proper border of pattern[0..i).
  std::array<std::size_t, kMaxPattern + 1> failure{};
  // For "abab" failure[4] is 2, so the search can go on from k = 2.
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = failure[k];
    if (pattern[i] == pattern[k]) ++k;
    failure[i + 1] = k;
  }
  for (std::size_t i = 0, k = 0; i < n; ++i) {
    while (k > 0 && bytes[i] != pattern[k]) k = failure[k];
    if (bytes[i] == pattern[k]) ++k;
    if (k == m) return bytes + i + 1 - m;
  }
  return nullptr;
}

int CompareBytes(const std::uint8_t* a, std::size_t n, const std::uint8_t* b, std::size_t m) {
  const std::size_t common = n < m ? n : m;
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
  }
  return n == m ? 0 : n > m ? 1 : -1;
}

int CompareBytesNoCase(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t x = a[i], y = b[i];
    // Masking only pairs of letters keeps '[' (0x5B) and '{' (0x7B) apart.
    if (IsAsciiLetter(x) && IsAsciiLetter(y)) {
      x &= 0xDF;
      y &= 0xDF;
    }
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

}  // namespace karavel::speech

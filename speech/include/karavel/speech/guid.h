#pragma once
// 16-byte identifiers of the speech data: the directory of Resource.irf addresses sub-resources by
// them, in the usual memory layout (first three fields least significant byte first).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace karavel::speech {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

namespace guid_detail {
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Reads `digits` hex digits at text[at]; nullopt when one is not a hex digit.
constexpr std::optional<std::uint32_t> Hex(std::string_view text, std::size_t at, std::size_t digits) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int v = HexValue(text[at + i]);
    if (v < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(v);
  }
  return value;
}
}  // namespace guid_detail

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without the braces.
constexpr std::optional<Guid> ParseGuid(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    return std::nullopt;
  }
  using guid_detail::Hex;
  const auto d1 = Hex(text, 0, 8), d2 = Hex(text, 9, 4), d3 = Hex(text, 14, 4);
  if (!d1 || !d2 || !d3) return std::nullopt;
  Guid g{*d1, static_cast<std::uint16_t>(*d2), static_cast<std::uint16_t>(*d3), {}};
  constexpr std::size_t kByteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (std::size_t i = 0; i < 8; ++i) {
    const auto b = Hex(text, kByteAt[i], 2);
    if (!b) return std::nullopt;
    g.data4[i] = static_cast<std::uint8_t>(*b);
  }
  return g;
}

// A constant identifier; a malformed text fails to compile.
consteval Guid MakeGuid(std::string_view text) { return ParseGuid(text).value(); }

// The 16 bytes as they stand in the file.
constexpr std::array<std::uint8_t, 16> GuidBytes(const Guid& g) {
  std::array<std::uint8_t, 16> b{};
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(g.data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<std::uint8_t>(g.data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<std::uint8_t>(g.data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) b[8 + i] = g.data4[i];
  return b;
}

}  // namespace karavel::speech

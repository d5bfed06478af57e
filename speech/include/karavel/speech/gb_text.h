#pragma once
// A constant text of the engine in its internal code (GB2312 with the GBK extensions).
#include <cstdint>
#include <string_view>

namespace karavel::speech {

struct GbText {
  const char* bytes;
  std::uint16_t size;

  std::string_view view() const { return {bytes, size}; }
};

}  // namespace karavel::speech

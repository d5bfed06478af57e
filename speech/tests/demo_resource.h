#pragma once
// The demo device's speech data file as the build made it.
#include <fstream>
#include <iterator>
#include <vector>

namespace karavel::speech::testing {

inline std::vector<std::uint8_t> DemoResourceImage() {
  std::ifstream in(KARAVEL_SPEECH_RESOURCE, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace karavel::speech::testing

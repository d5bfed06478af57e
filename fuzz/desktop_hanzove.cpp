// The desktop converter's four exports on any text a desktop program hands them: UTF-16 both ways
// and GB/Big5 both ways, in place. A conversion keeps within its terminator's bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "karavel/desktop/hanzove.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // UTF-16, NUL-terminated as the caller owns it.
  std::vector<char16_t> wide(size / 2 + 1, u'\0');
  if (size >= 2) std::memcpy(wide.data(), data, size / 2 * 2);
  const std::size_t wideLength = std::char_traits<char16_t>::length(wide.data());
  JianTiToFanTi(wide.data());
  if (std::char_traits<char16_t>::length(wide.data()) != wideLength) std::abort();
  FanTiToJianTi(wide.data());
  if (std::char_traits<char16_t>::length(wide.data()) != wideLength) std::abort();

  // Code page text: the output may use the starting length + 1 bytes.
  std::vector<char> bytes(size + 4, '\0');
  if (size > 0) std::memcpy(bytes.data(), data, size);
  const std::size_t length = std::strlen(bytes.data());
  GBToBig5(bytes.data());
  if (std::strlen(bytes.data()) > length + 1) std::abort();
  const std::size_t converted = std::strlen(bytes.data());
  Big5ToGB(bytes.data());
  if (std::strlen(bytes.data()) > converted + 1) std::abort();
  return 0;
}

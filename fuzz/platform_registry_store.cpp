// A key's values.reg as another program, a crash or a hand may have left it: reading, querying,
// changing and dumping the key take any bytes there, and a file they cannot read stays as it is.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "karavel/platform/device.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/testing/scoped_device.h"

namespace fs = std::filesystem;
using namespace karavel::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::ScopedDevice device;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fs::path file = RegistryFolder() / "HKLM" / "Fuzz" / "values.reg";
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, u"fuzz", key) != kRegOk) std::abort();
  char buffer[64];
  for (const char16_t* name : {u"", u"IsFanTi", u"fSize", u"a"}) {
    std::uint32_t type = 0;
    std::uint32_t length = sizeof buffer;
    key.QueryValue(name, &type, buffer, &length);
    std::uint32_t dword = 0;
    key.QueryDword(name, dword);
  }
  const long changed = key.SetDword(u"Added", 7);
  DumpRegistry();
  std::ifstream after(file, std::ios::binary);
  const std::string left((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
  if (changed != kRegOk && left != text) std::abort();  // a file that could not be read is kept as it was
  return 0;
}

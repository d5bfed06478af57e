// Registry seed text, as set-up files and tools give it: a seed that is taken dumps back into
// text that seeds again to the same registry; one that is refused leaves the registry as it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "karavel/platform/device.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/testing/scoped_device.h"

namespace fs = std::filesystem;
using namespace karavel::platform;

namespace {

void EmptyRegistry() {
  fs::remove_all(RegistryFolder());
  fs::create_directories(RegistryFolder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::ScopedDevice device;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  EmptyRegistry();
  const std::string empty = DumpRegistry();
  std::string error;
  if (SeedRegistry(text, &error) != kRegOk) {
    if (DumpRegistry() != empty) std::abort();  // a refused seed wrote something
    return 0;
  }
  const std::string seeded = DumpRegistry();
  EmptyRegistry();
  if (SeedRegistry(seeded, &error) != kRegOk || DumpRegistry() != seeded) std::abort();
  return 0;
}

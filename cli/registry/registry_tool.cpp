// karavel_registry [--device DIR] dump          prints the device's registry as text
// karavel_registry [--device DIR] seed FILE|-   creates the keys and values that the text names
//
// The text is the registry's own format: "[HKLM\SOFTWARE\Quilmera\Karavel]" lines, each followed by
// value lines such as "dword IsFanTi = 00000000". A dump seeds an empty device back to the same
// registry. Without --device the device root is KARAVEL_DEVICE's (or the demo device's).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "karavel/platform/device.h"
#include "karavel/platform/registry.h"

namespace {

int Usage() {
  std::cerr << "usage: karavel_registry [--device DIR] dump\n"
               "       karavel_registry [--device DIR] seed FILE|-\n";
  return 2;
}

int Seed(const std::string& source) {
  std::stringstream text;
  if (source == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      std::cerr << "karavel_registry: cannot read " << source << "\n";
      return 1;
    }
    text << in.rdbuf();
  }
  std::string error;
  if (karavel::platform::SeedRegistry(text.str(), &error) != karavel::platform::kRegOk) {
    std::cerr << "karavel_registry: " << source << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int next = 1;
  if (next + 1 < argc && std::string(argv[next]) == "--device") {
    karavel::platform::SetDeviceRoot(argv[next + 1]);
    next += 2;
  }
  if (next >= argc) return Usage();
  const std::string command = argv[next];
  if (command == "dump" && next + 1 == argc) {
    std::cout << karavel::platform::DumpRegistry();
    return 0;
  }
  if (command == "seed" && next + 2 == argc) return Seed(argv[next + 1]);
  return Usage();
}

// device.conf text, and device paths as programs get them from files, command lines and peers:
// every path either is refused or names a place inside the device's file system, links included.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/files.h"
#include "karavel/platform/testing/scoped_device.h"

namespace fs = std::filesystem;
using namespace karavel::platform;

namespace {

// A small device whose card holds a folder, a file and a link that leads out of the device.
const testing::ScopedDevice& Device() {
  static const testing::ScopedDevice device;
  static const bool made = [] {
    device.WriteFsFile("Storage Card/Data/k_x.txt", "x");
    std::error_code ignored;
    fs::create_directory_symlink(device.Root().parent_path(), device.Fs() / "Storage Card" / "Out", ignored);
    return true;
  }();
  (void)made;
  return device;
}

bool Inside(const fs::path& folder, const fs::path& path) {
  const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

void CheckPath(const std::u16string& path) {
  if (const auto resolved = ResolveDevicePath(path); resolved && !Inside(Device().Fs(), *resolved)) std::abort();
  if (path.find_first_of(u"*?") != std::u16string::npos) ListFolder(path);
  GetFileAttributes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseDeviceConfig(text);
  Device();
  // Each line is also a device path, as UTF-8 and as the UTF-16 the programs pass.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    CheckPath(karavel::Utf8ToUtf16(line));
    std::u16string units(line.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>(static_cast<unsigned char>(line[2 * i]) | static_cast<unsigned char>(line[2 * i + 1]) << 8);
    }
    CheckPath(units);
    start = end + 1;
  }
  return 0;
}

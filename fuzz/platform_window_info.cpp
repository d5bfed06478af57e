// The files under run/ that every program reads to find windows: a window's .info file and the
// handle counter with its copy, as any bytes (another program, a crash or a hand wrote them). A
// lookup takes or skips the window, and a new window never gets a handle that one registered has.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.h"
#include "karavel/platform/device.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"

namespace fs = std::filesystem;
using namespace karavel::platform;

namespace {

constexpr WindowHandle kRegistered = 70000;

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testing::ScopedDevice device;
  const auto parts = karavel::fuzz::InputParts(data, size, 3);
  const fs::path windows = RunFolder() / "windows";
  fs::create_directories(windows);
  // A window of a live program: its .alive file is held, as its program would hold it.
  const fs::path alive = windows / (std::to_string(kRegistered) + ".alive");
  const int holder = ::open(alive.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (holder < 0 || ::flock(holder, LOCK_SH) != 0) std::abort();
  Write(windows / (std::to_string(kRegistered) + ".info"), parts[0]);
  const auto found = FindWindows(std::nullopt, std::nullopt);
  if (found.size() > 1 || (found.size() == 1 && found[0] != kRegistered)) std::abort();
  FindWindow(u"QUILMERA_TOLVANE", std::nullopt);

  Write(RunFolder() / "handles", parts[1]);
  Write(RunFolder() / "handles.copy", parts[2]);
  WindowOptions options;
  options.className = u"Fuzz";
  const WindowHandle made = CreateWindow(options);
  if (made == kRegistered) std::abort();
  if (made != 0) DestroyWindow(made);

  ::close(holder);
  fs::remove(alive);
  fs::remove(windows / (std::to_string(kRegistered) + ".info"));
  return 0;
}

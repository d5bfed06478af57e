// A scripted stand-in for the parser library, for the engine's process tests. Its dictionary
// folder holds what it answers:
//   stub.morph   written over MORPH.TMP by every JpnParse (the morphemes the parse refers to)
//   stub.parse   copied into the parse buffer (none: the empty parse)
//   fail_init    makes InitJpnParse fail
//   stall        makes every JpnParse take 30 seconds (an engine that hangs), after writing the
//                engine's process id into stalled.pid
// Device paths are resolved by the platform layer, on the device root the engine was started on.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "karavel/platform/files.h"

namespace {

std::filesystem::path g_folder;

std::filesystem::path HostPath(const char16_t* devicePath) {
  return karavel::platform::ResolveDevicePath(std::u16string_view(devicePath)).value_or(std::filesystem::path());
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" {

int InitJpnParse(const char16_t* dictionaryFolder) {
  if (dictionaryFolder == nullptr) return 2;
  g_folder = HostPath(dictionaryFolder);
  return std::filesystem::exists(g_folder / "fail_init") ? 1 : 0;
}

int JpnParse(int, const char16_t* morphPath, char* buffer, int, int) {
  if (morphPath == nullptr || buffer == nullptr) return 2;
  buffer[0] = '\0';
  if (std::filesystem::exists(g_folder / "stall")) {
    std::ofstream(g_folder / "stalled.pid") << ::getpid();
    std::this_thread::sleep_for(std::chrono::seconds(30));
  }
  if (std::filesystem::exists(g_folder / "stub.morph")) {
    std::ofstream(HostPath(morphPath), std::ios::binary | std::ios::trunc) << ReadAll(g_folder / "stub.morph");
  }
  const std::string parse = ReadAll(g_folder / "stub.parse").substr(0, 4095);
  std::memcpy(buffer, parse.c_str(), parse.size() + 1);
  return 0;
}

void TerminateJpnParse() {}

}  // extern "C"

// A scripted stand-in for the parser library, for the engine's process tests. Its dictionary
// folder holds what it answers:
//   stub.morph   written over MORPH.TMP by every JpnParse (the morphemes the parse refers to)
//   stub.parse   copied into the parse buffer (none: the empty parse)
//   fail_init    makes InitJpnParse fail
// Device paths are found under $KARAVEL_DEVICE/fs, as the platform lays them out.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path g_folder;

std::filesystem::path HostPath(const char16_t* devicePath) {
  std::string path;
  for (const char16_t* p = devicePath; *p != 0; ++p) {
    const char16_t c = *p == u'\\' ? u'/' : *p;
    if (c < 0x80) {
      path += static_cast<char>(c);
    } else if (c < 0x800) {
      path += static_cast<char>(0xC0 | (c >> 6));
      path += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      path += static_cast<char>(0xE0 | (c >> 12));
      path += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      path += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  const char* device = std::getenv("KARAVEL_DEVICE");
  return std::filesystem::path(device != nullptr ? device : "") / "fs" / path.substr(path.find_first_not_of('/'));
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
  if (std::filesystem::exists(g_folder / "stub.morph")) {
    std::ofstream(HostPath(morphPath), std::ios::binary | std::ios::trunc) << ReadAll(g_folder / "stub.morph");
  }
  const std::string parse = ReadAll(g_folder / "stub.parse").substr(0, 4095);
  std::memcpy(buffer, parse.c_str(), parse.size() + 1);
  return 0;
}

void TerminateJpnParse() {}

}  // extern "C"

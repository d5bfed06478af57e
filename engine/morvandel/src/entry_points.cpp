// The three entry points the engine binds by name.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/files.h"

namespace karavel::morvandel {
namespace {

// The engine is single-threaded; the parser keeps whether it was set up, and where the morpheme
// file's device path led last time.
bool g_initialised = false;
std::u16string g_morphPath;
std::filesystem::path g_morphHostPath;

// The engine names the same file for every sentence: its device path is resolved once, and again
// only when the file it led to cannot be opened.
std::FILE* OpenMorphFile(std::u16string_view path) {
  if (path == g_morphPath && !g_morphHostPath.empty()) {
    if (std::FILE* file = std::fopen(g_morphHostPath.c_str(), "rb")) return file;
  }
  g_morphPath.clear();
  g_morphHostPath.clear();
  const std::optional<std::filesystem::path> resolved = platform::ResolveDevicePath(path);
  std::FILE* file = resolved ? platform::OpenFile(path, "rb") : nullptr;
  if (file != nullptr) {
    g_morphPath = path;
    g_morphHostPath = *resolved;
  }
  return file;
}

// The file's bytes, at most one byte more than the parser takes (so that a bigger file shows).
std::optional<std::string> ReadMorphFile(std::u16string_view path) {
  std::FILE* file = OpenMorphFile(path);
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  std::size_t got = 0;
  while (bytes.size() <= kMaxMorphFileBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.append(chunk, got);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

int Parse(const char16_t* morph_path, char* parse_buffer) {
  if (parse_buffer == nullptr || morph_path == nullptr) return kBadArgument;
  parse_buffer[0] = '\0';
  if (!g_initialised) return kNotInitialised;
  std::optional<std::string> morph = ReadMorphFile(morph_path);
  if (!morph) return kMorphFileUnreadable;
  std::string text;
  int result = ParseMorphemeText(*morph, text);
  if (result != kParseOk) return result;
  // ParseMorphemeText keeps the text below the buffer's size; the check stays as the last guard.
  if (text.size() >= static_cast<std::size_t>(kParseBufferBytes)) return kSentenceTooLong;
  std::memcpy(parse_buffer, text.data(), text.size());
  parse_buffer[text.size()] = '\0';
  return kParseOk;
}

}  // namespace
}  // namespace karavel::morvandel

extern "C" {

__attribute__((visibility("default"))) int InitJpnParse(const char16_t* dictionary_folder) {
  // The rules are built in; the dictionary folder is not read, only required.
  if (dictionary_folder == nullptr) return karavel::morvandel::kBadArgument;
  karavel::morvandel::g_initialised = true;
  return karavel::morvandel::kParseOk;
}

__attribute__((visibility("default"))) int JpnParse(int, const char16_t* morph_path, char* parse_buffer, int, int) {
  return karavel::morvandel::Parse(morph_path, parse_buffer);
}

__attribute__((visibility("default"))) void TerminateJpnParse() {
  karavel::morvandel::g_initialised = false;
  karavel::morvandel::g_morphPath.clear();
  karavel::morvandel::g_morphHostPath.clear();
}

}  // extern "C"

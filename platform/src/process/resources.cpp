/*
 * Reads resources from files laid out as folder/type/name, where the folder is a path set at run
 * time or, failing that, "res" in the executable's folder. A request passes a name check, a read
 * of the whole file and a manifest check, and the result carries either the bytes with found set
 * or an error text. Numbers become decimal names, and string resources take the same route before
 * their UTF-8 is checked and converted.
 */
#include "karavel/platform/resources.h"

#include <mutex>

#include "internal.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/process.h"

namespace karavel::platform {
namespace {

std::mutex g_mutex;
std::filesystem::path g_override;

// Dots and slashes are refused, so a name such as ".." cannot lead out of the resource folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-';
    if (!ok) return false;
  }
  return true;
}

// The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes, and 0xA9 >> 6 is 2, so it may
// follow.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::filesystem::path ResourceFolder() {
  std::lock_guard lock(g_mutex);
  if (!g_override.empty()) return g_override;
  return ExecutableFolder() / "res";
}

// An empty path brings the default folder back.
void SetResourceFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(g_mutex);
  g_override = folder;
}

ResourceResult LoadResource(std::string_view type, std::string_view name) {
  ResourceResult result;
  if (!IsPlainName(type) || !IsPlainName(name)) {
    result.error = "not a resource name: " + std::string(type) + "/" + std::string(name);
    return result;
  }
  const std::filesystem::path file = ResourceFolder() / std::string(type) / std::string(name);
  const auto bytes = internal::ReadWholeFile(file);
  if (!bytes) {
    result.error = "resource not found: " + file.string();
    return result;
  }
  // Tables the build made carry a manifest in their type's folder; a damaged one is not served.
  if (!MatchesManifest(file, *bytes)) {
    result.error = "resource damaged: " + file.string();
    return result;
  }
  result.found = true;
  result.bytes.assign(bytes->begin(), bytes->end());
  return result;
}

ResourceResult LoadResource(std::string_view type, int id) {
  // A minus sign would pass the name check, so negative numbers are stopped here.
  if (id < 0) return ResourceResult{false, {}, "not a resource number: " + std::to_string(id)};
  return LoadResource(type, std::to_string(id));
}

std::optional<std::u16string> LoadStringResource(int id) {
  const ResourceResult result = LoadResource("STRING", id);
  if (!result.found) return std::nullopt;
  const std::string text(result.bytes.begin(), result.bytes.end());
  if (!IsUtf8(text)) return std::nullopt;
  return Utf8ToUtf16(text);
}

}  // namespace karavel::platform

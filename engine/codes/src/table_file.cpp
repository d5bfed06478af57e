/*
 * Reads whole table files into memory and hands their bytes to the setters of the code tables. A
 * file has to open and match the build's manifest before a setter sees it, and the setter then
 * decides whether the contents are accepted. Each loader reports success only when both of its
 * tables were taken.
 */
#include "karavel/engine/table_file.h"

#include <fstream>
#include <iterator>

#include "karavel/platform/manifest.h"

namespace karavel::engine {
namespace {

// The bytes live only until this returns, so a setter must keep its own copy. It is not called
// when reading fails.
template <typename Setter>
bool LoadInto(const std::filesystem::path& path, Setter set) {
  auto bytes = ReadTableFile(path);
  return bytes && set(TableBytes(*bytes));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadTableFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  // A table that does not match the manifest the build wrote beside it is as good as missing.
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!platform::MatchesManifest(path, view)) return std::nullopt;
  return bytes;
}

// Both loads run before the results are combined, so a failed first table still lets the second
// load.
bool LoadGbUnicodeTables(const std::filesystem::path& resources, GbUnicodeTables& tables) {
  bool gbUni = LoadInto(resources / "CVDATA" / "GB-UNI", [&](TableBytes b) { return tables.SetGbToUnicode(b); });
  bool uniGb = LoadInto(resources / "CVDATA" / "UNI-GB", [&](TableBytes b) { return tables.SetUnicodeToGb(b); });
  return gbUni && uniGb;
}

bool LoadQxUnicodeTables(const std::filesystem::path& resources, QxUnicodeTables& tables) {
  bool simplified = LoadInto(resources / "CVDATA" / "QXK_UNI", [&](TableBytes b) { return tables.SetSimplified(b); });
  bool traditional = LoadInto(resources / "CVDATA" / "QXH_UNI", [&](TableBytes b) { return tables.SetTraditional(b); });
  return simplified && traditional;
}

}  // namespace karavel::engine

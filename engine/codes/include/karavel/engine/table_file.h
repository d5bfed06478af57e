#pragma once
// Reading a character table (a CVDATA or TEXT resource) from a file, and the character tables of
// one program loaded from its resource folder (<folder>/CVDATA/<NAME>, <folder>/TEXT/<number>).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "karavel/engine/qx_code.h"

namespace karavel::engine {

// The whole file; none when it cannot be read or does not match its folder's manifest.
std::optional<std::vector<std::uint8_t>> ReadTableFile(const std::filesystem::path& path);

// GB-UNI and UNI-GB from <resources>/CVDATA; a missing or short one stays absent. Returns false
// when either is absent.
bool LoadGbUnicodeTables(const std::filesystem::path& resources, GbUnicodeTables& tables);
// QXK_UNI and QXH_UNI, likewise.
bool LoadQxUnicodeTables(const std::filesystem::path& resources, QxUnicodeTables& tables);

}  // namespace karavel::engine

#pragma once
// The manifest the build writes beside shipped read-only data ("Manifest.txt" in the data's
// folder): each file's size and a hash of its bytes, so a program can refuse damaged data at start
// instead of showing wrong results. The text:
//     # Karavel manifest 1
//     <size> <hash, 16 hex digits> <path relative to the folder, "/" between folders, UTF-8>
//     ...
//     # end <number of files>
// A folder without a manifest is not checked (the data was not shipped by the build); a manifest
// that is damaged itself fails the check.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::platform {

inline constexpr const char* kManifestName = "Manifest.txt";

// A fast 64-bit hash (eight bytes a step): any change within one eight-byte word always changes it.
std::uint64_t QuickHash(std::string_view bytes);
std::string QuickHashHex(std::string_view bytes);

// Writes the manifest of a host folder for the files named (relative paths); false when a file
// does not read or the manifest cannot be written.
bool WriteManifest(const std::filesystem::path& folder, const std::vector<std::string>& files);

// The first file of a host folder that does not match its manifest line (its relative path; the
// manifest's own name when the manifest is damaged); nullopt when everything matches or the folder
// has no manifest.
std::optional<std::string> FirstDamagedFile(const std::filesystem::path& folder);

// Whether bytes read from a file agree with the manifest of the file's folder: true when the folder
// has no manifest or the manifest does not list the file; false when the manifest is damaged or
// gives the file another size or hash. For data read whole (a program's resources), where checking
// the bytes in hand costs nothing more.
bool MatchesManifest(const std::filesystem::path& file, std::string_view bytes);

// The same for a folder given by its device path ("\Storage Card\Quilmera\Karavel\Pekkarodic\"),
// answered as the damaged file's device path.
std::optional<std::u16string> FirstDamagedDeviceFile(std::u16string_view deviceFolder);

}  // namespace karavel::platform

#pragma once
// Resources carried by a program (CONNECT, CVDATA, TEXT tables, strings, bitmaps).
//
// A program's resources are files at <resource folder>/<TYPE>/<NAME>, where the resource folder is
// <folder of the executable>/res (the build puts every program in <build>/bin, so the tables that
// tools generate go to <build>/bin/res/<TYPE>/<NAME>). A numbered resource's NAME is its decimal
// number: TEXT resource 165 is res/TEXT/165. String resources are UTF-8 text files res/STRING/<id>.
// Tests point the loader elsewhere with SetResourceFolder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::platform {

struct ResourceResult {
  bool found = false;
  std::vector<std::uint8_t> bytes;
  std::string error;  // why it was not found, naming the file looked for
};

// Type and name are plain names ([A-Za-z0-9_-]); anything else is refused.
ResourceResult LoadResource(std::string_view type, std::string_view name);
ResourceResult LoadResource(std::string_view type, int id);
// A string resource, or nullopt when absent or not UTF-8 text.
std::optional<std::u16string> LoadStringResource(int id);

std::filesystem::path ResourceFolder();
// Replaces the resource folder for this process; an empty path goes back to the default.
void SetResourceFolder(const std::filesystem::path& folder);

}  // namespace karavel::platform

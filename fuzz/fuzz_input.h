#pragma once
// Cuts a fuzz input into the several files or tables a reader takes together: the parts stand
// between the separator lines "@@@@\n" (a seed is the files joined that way).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::fuzz {

inline std::vector<std::string_view> InputParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  constexpr std::string_view kSeparator = "@@@@\n";
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t at = rest.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(rest);
  parts.resize(count);
  return parts;
}

inline std::span<const std::uint8_t> Bytes(std::string_view part) {
  return {reinterpret_cast<const std::uint8_t*>(part.data()), part.size()};
}

// A folder of this run's own under the temporary folder, for readers that take files; removed
// with it (keep it in a static).
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("karavel-fuzz-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace karavel::fuzz

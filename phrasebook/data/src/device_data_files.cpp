#include "karavel/phrasebook/data_file_store.h"

#include "karavel/platform/files.h"
#include "karavel/platform/manifest.h"

namespace karavel::phrasebook {
namespace {

class DeviceFileStore final : public DataFileStore {
 public:
  std::optional<std::string> Read(std::u16string_view path) override { return platform::ReadFileBytes(path); }

  // The checksum first names both contents, then the file is replaced, then the checksum names the
  // new content alone. A full card fails at the first step, before the file is touched. The old
  // line is taken from the file in place, not from the checksum: after a save cut short the first
  // line names content that never reached the file, and a file written before there were
  // checksums has none.
  bool Replace(std::u16string_view path, std::string_view bytes) override {
    const std::u16string sumPath = ChecksumPath(path);
    const std::string line = ChecksumLine(bytes);
    const std::string old = LineOfSoundFileInPlace(path);
    if (!platform::WriteFileBytes(sumPath, line + (old == line ? "" : old))) return false;
    if (!platform::WriteFileBytes(path, bytes)) return false;
    platform::WriteFileBytes(sumPath, line);  // a failure here leaves both lines, which still match
    return true;
  }

  // The checksum line of the file as it is, when it is one the program wrote (a damaged file is not
  // vouched for while it waits to be replaced).
  std::string LineOfSoundFileInPlace(std::u16string_view path) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(path);
    if (!bytes || !Matches(path, *bytes)) return {};
    return ChecksumLine(*bytes);
  }

  bool Remove(std::u16string_view path) override {
    const bool removed = platform::DeleteFile(path) || !platform::FileExists(path);
    if (removed) platform::DeleteFile(ChecksumPath(path));
    return removed;
  }

  bool Matches(std::u16string_view path, std::string_view bytes) override {
    const std::optional<std::string> sums = platform::ReadFileBytes(ChecksumPath(path));
    if (!sums) return true;
    const std::string line = ChecksumLine(bytes);
    for (std::size_t at = 0; at < sums->size();) {
      const std::size_t end = sums->find('\n', at);
      if (end == std::string::npos) break;
      if (sums->compare(at, end + 1 - at, line) == 0) return true;
      at = end + 1;
    }
    return false;
  }
};

}  // namespace

std::u16string ChecksumPath(std::u16string_view path) { return std::u16string(path) + u".sum"; }

std::string ChecksumLine(std::string_view bytes) {
  return std::to_string(bytes.size()) + " " + platform::QuickHashHex(bytes) + "\n";
}

DataFileStore& DeviceDataFiles() {
  static DeviceFileStore store;
  return store;
}

}  // namespace karavel::phrasebook

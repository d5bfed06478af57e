#include "karavel/phrasebook/data_file_store.h"

#include "karavel/platform/files.h"

namespace karavel::phrasebook {
namespace {

class DeviceFileStore final : public DataFileStore {
 public:
  std::optional<std::string> Read(std::u16string_view path) override { return platform::ReadFileBytes(path); }
  bool Replace(std::u16string_view path, std::string_view bytes) override {
    return platform::WriteFileBytes(path, bytes);
  }
  bool Remove(std::u16string_view path) override {
    return platform::DeleteFile(path) || !platform::FileExists(path);
  }
};

}  // namespace

DataFileStore& DeviceDataFiles() {
  static DeviceFileStore store;
  return store;
}

}  // namespace karavel::phrasebook

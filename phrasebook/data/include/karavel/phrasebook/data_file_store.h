#pragma once
// The file operations the phrase database needs, on device paths ("\Storage Card\...\Data\x.txt").
// The program uses the device's file system; tests put a store of their own in its place.
#include <optional>
#include <string>
#include <string_view>

namespace karavel::phrasebook {

class DataFileStore {
 public:
  virtual ~DataFileStore() = default;
  // The whole file, or nullopt when it does not open.
  virtual std::optional<std::string> Read(std::u16string_view path) = 0;
  // Replaces the file's content whole: written aside and renamed over it, so that a failure leaves
  // the file as it was. False on failure.
  virtual bool Replace(std::u16string_view path, std::string_view bytes) = 0;
  // Deletes the file; false when it could not be deleted (a missing file counts as deleted).
  virtual bool Remove(std::u16string_view path) = 0;
};

// The device's own file system (platform/files.h).
DataFileStore& DeviceDataFiles();

}  // namespace karavel::phrasebook

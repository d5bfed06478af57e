#pragma once
// A check file kept open on the card: while it can still be positioned and the card still shows
// the same file at its path, the data it stands for is reachable. A removed card (or one put
// back, which gives new files) makes the check fail.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace karavel::platform {

class CheckFile {
 public:
  CheckFile() = default;
  ~CheckFile();
  CheckFile(const CheckFile&) = delete;
  CheckFile& operator=(const CheckFile&) = delete;

  void SetPath(std::u16string_view devicePath) { path_ = devicePath; }
  const std::u16string& Path() const { return path_; }
  // Opens the file for reading ("rt"); false when it cannot be opened.
  bool Open();
  bool IsOpen() const { return stream_ != nullptr; }
  // Seeks the stream to its start and probes the path the device path led to at open; false when
  // either fails or the path now leads to another file.
  bool StillReachable() const;
  void Close();

 private:
  std::u16string path_;
  std::filesystem::path hostPath_;
  std::FILE* stream_ = nullptr;
};

}  // namespace karavel::platform

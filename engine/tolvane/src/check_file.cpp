#include "karavel/tolvane/check_file.h"

#include <sys/stat.h>

#include "karavel/platform/files.h"

namespace karavel::tolvane {

CheckFile::~CheckFile() { Close(); }

bool CheckFile::Open() {
  Close();
  stream_ = platform::OpenFile(path_, "rt");
  return stream_ != nullptr;
}

bool CheckFile::StillReachable() const {
  if (stream_ == nullptr || std::fseek(stream_, 0, SEEK_SET) != 0) return false;
  // An open stream survives the removal of its file here; the card test is whether the device
  // path still leads to the very file the stream holds.
  const auto resolved = platform::ResolveDevicePath(path_);
  struct stat atPath {};
  struct stat held {};
  if (!resolved || ::stat(resolved->c_str(), &atPath) != 0 || ::fstat(fileno(stream_), &held) != 0) return false;
  return atPath.st_dev == held.st_dev && atPath.st_ino == held.st_ino;
}

void CheckFile::Close() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
}

}  // namespace karavel::tolvane

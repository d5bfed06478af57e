#include "karavel/platform/check_file.h"

#include <sys/stat.h>

#include "karavel/platform/files.h"

namespace karavel::platform {

CheckFile::~CheckFile() { Close(); }

// The device path is resolved here, once: each check then costs one stat of the file the path led
// to. A card that comes back under another spelling fails the check and is opened again, resolved
// anew.
bool CheckFile::Open() {
  Close();
  const auto resolved = ResolveDevicePath(path_);
  if (!resolved) return false;
  stream_ = OpenFile(path_, "rt");
  if (stream_ != nullptr) hostPath_ = *resolved;
  return stream_ != nullptr;
}

bool CheckFile::StillReachable() const {
  if (stream_ == nullptr || std::fseek(stream_, 0, SEEK_SET) != 0) return false;
  // An open stream survives the removal of its file here; the card test is whether the path
  // still leads to the very file the stream holds.
  struct stat atPath {};
  struct stat held {};
  if (::stat(hostPath_.c_str(), &atPath) != 0 || ::fstat(fileno(stream_), &held) != 0) return false;
  return atPath.st_dev == held.st_dev && atPath.st_ino == held.st_ino;
}

void CheckFile::Close() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  hostPath_.clear();
}

}  // namespace karavel::platform

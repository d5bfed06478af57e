#pragma once
// Helpers shared by the process-level services; not part of the public interface.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace karavel::platform::internal {

// ASCII case folding: the device compares file, key and object names without case.
char16_t FoldCase(char16_t c);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
// Orders names the way folder listings and dumps show them: case-folded, then byte-wise.
bool LessNoCase(std::string_view a, std::string_view b);

// A program or library name without its extension, folded to lower case: letters, digits, "_" and
// "-" only, at most 64; "" for anything else.
std::string PlainLowerName(std::u16string_view name);

// A name from outside (object, key or value name) turned into one safe file name: bytes outside
// [A-Za-z0-9 _-] and a few harmless marks become %XX, so no name can hold a separator, "." or "..".
std::string EncodeFileName(std::string_view utf8);
// Writes every byte for which keep() is false as %XX.
std::string PercentEncode(std::string_view bytes, bool (*keep)(unsigned char));
std::optional<std::string> DecodeFileName(std::string_view encoded);

// An open file descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset();

 private:
  int fd_ = -1;
};

// flock with a deadline: the holders of these locks only ever hold them briefly, so a lock that
// does not come within `timeoutMs` means something is wrong and the caller reports failure.
bool LockWithTimeout(int fd, bool exclusive, int timeoutMs);

// Opens (creating) `path` and takes an exclusive lock on it, or returns an invalid fd.
UniqueFd LockFile(const std::filesystem::path& path, int timeoutMs);

// A write fault set on a folder of the device (write_faults.h): the errno a write there meets
// (ENOSPC on a full card, EROFS on a read-only one), or 0. `grows` tells whether the operation needs
// free space (a delete or a rename does not); a read-only folder refuses every change.
int InjectedWriteFault(const std::filesystem::path& hostPath, bool grows);

// Writes `bytes` to `path` through a temporary file in the same folder, fsync and rename, so a
// reader sees the old or the new content, never a part.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Milliseconds of a monotonic clock (real time, for time limits; the replaceable message clock
// is separate).
std::int64_t MonotonicMs();

// 64-bit FNV-1a, as hexadecimal text.
std::string HashHex(std::string_view bytes);

}  // namespace karavel::platform::internal

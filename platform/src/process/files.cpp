/*
 * Carries out file operations, named by device paths such as "\Windows\a.txt", on a folder of the
 * host. Functions that take a device path have it resolved first by ResolveDevicePath, which
 * matches names without case and refuses a result outside the device's fs folder. Attributes are
 * derived from the host file: a missing owner write bit means read-only, and a configured card
 * folder in the root is marked temporary. MoveFile and DeleteFile also consult the shared set of
 * files in use, which holds resolved host paths.
 */
#include "karavel/platform/files.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <sstream>

#include "internal.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/last_error.h"
#include "karavel/platform/write_faults.h"

namespace karavel::platform {
namespace fs = std::filesystem;
namespace {

// No value means a path that is not absolute or holds ".." or a null character; an empty list
// means the root itself. Repeated separators and "." vanish: "\Windows//.\a" gives Windows and a.
std::optional<std::vector<std::string>> SplitDevicePath(std::u16string_view devicePath) {
  if (devicePath.empty() || (devicePath[0] != u'\\' && devicePath[0] != u'/')) return std::nullopt;
  std::vector<std::string> parts;
  std::u16string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == u".") {
      part.clear();
      return true;
    }
    if (part == u"..") return false;
    parts.push_back(Utf16ToUtf8(part));
    part.clear();
    return true;
  };
  for (char16_t c : devicePath) {
    // Host calls take C strings and would stop at the null, so they would act on a shorter path
    // than the one checked here.
    if (c == u'\0') return std::nullopt;
    if (c == u'\\' || c == u'/') {
      if (!flush()) return std::nullopt;
    } else {
      part += c;
    }
  }
  if (!flush()) return std::nullopt;
  return parts;
}

// The entry of `folder` that matches `name` without case; the first in sorted order wins.
std::optional<std::string> FindNoCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  std::optional<std::string> best;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (!internal::EqualNoCase(candidate, name)) continue;
    if (!best || internal::LessNoCase(candidate, *best)) best = candidate;
  }
  return best;
}

// Both paths are made canonical, so symbolic links are followed before comparing. The weak form
// accepts a tail that does not exist yet, which lets paths of new files through.
bool StaysInside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  const fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path realPath = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto r = realRoot.begin();
  auto p = realPath.begin();
  for (; r != realRoot.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    // Comparing whole parts rather than text keeps "/d/fs2/a" from passing as inside "/d/fs".
    if (p == realPath.end() || *r != *p) return false;
  }
  return true;
}

// Plain comparison is enough because ResolveDevicePath builds its result from DeviceFsFolder and
// adds nothing for the root.
bool IsRoot(const fs::path& path) { return path == DeviceFsFolder(); }

std::mutex g_inUseMutex;
std::set<fs::path> g_inUse;  // files marked in use by SetFileInUse

bool IsInUse(const fs::path& path) {
  std::lock_guard lock(g_inUseMutex);
  return g_inUse.count(path) != 0;
}

// Returns false so that callers can set the error and return in one expression.
bool Fail(unsigned error) {
  SetLastError(error);
  return false;
}

// A change refused by a write fault of the device (write_faults.h) sets errno and the last error.
bool Faulted(const fs::path& path, bool grows) {
  const int fault = internal::InjectedWriteFault(path, grows);
  if (fault == 0) return false;
  errno = fault;
  SetLastError(fault == ENOSPC ? kErrorDiskFull : kErrorWriteProtect);
  return true;
}

// Lstat looks at a symbolic link itself, Stat at what it leads to. Moving and deleting use Lstat
// because rename and unlink act on the link.
bool Lstat(const fs::path& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0; }
bool Stat(const fs::path& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }
bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// A card is a folder directly under the root whose name equals a configured one, case included.
bool IsStorageCard(const fs::path& path, const struct stat& st) {
  if (!S_ISDIR(st.st_mode) || path.parent_path() != DeviceFsFolder()) return false;
  const std::string name = path.filename().string();
  const auto cards = CurrentDeviceConfig().storageCards;
  return std::find(cards.begin(), cards.end(), name) != cards.end();
}

std::uint32_t AttributesOf(const fs::path& path, const struct stat& st) {
  std::uint32_t attributes = S_ISDIR(st.st_mode) ? kAttributeDirectory : kAttributeArchive;
  if (IsReadOnlyMode(st.st_mode)) attributes |= kAttributeReadOnly;
  if (IsStorageCard(path, st)) attributes |= kAttributeTemporary;
  return attributes;
}

// "*" and "?" without case, in one pass: on a mismatch only the most recent "*" takes one more
// character, which is enough because every earlier "*" has already matched as little as it can.
bool MatchesPattern(std::u16string_view pattern, std::u16string_view name) {
  constexpr std::size_t kNone = std::u16string_view::npos;
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = kNone;  // the pattern position after the last "*" seen
  std::size_t starName = 0;  // where that "*" ends in the name so far
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = ++p;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || internal::FoldCase(pattern[p]) == internal::FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != kNone) {
      // Example: "*ab" against "aab". The "*" first takes nothing and "a" matches, then "b" fails
      // on the second "a". The "*" now takes the first "a", and matching resumes there with "ab",
      // which fits.
      p = star;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// In the root the cards come first, in the order of device.conf, and the rest follow sorted
// without case. A configured card that is not present is skipped.
std::vector<FolderEntry> OrderEntries(std::vector<FolderEntry> entries, bool inRoot) {
  std::vector<FolderEntry> ordered;
  if (inRoot) {
    for (const std::string& card : CurrentDeviceConfig().storageCards) {
      const std::u16string name = Utf8ToUtf16(card);
      auto it = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& e) {
        return e.name == name && (e.attributes & kAttributeTemporary) != 0;
      });
      if (it == entries.end()) continue;
      ordered.push_back(*it);
      // Removed here so that the card is not listed a second time among the sorted entries.
      entries.erase(it);
    }
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return internal::LessNoCase(Utf16ToUtf8(a.name), Utf16ToUtf8(b.name));
  });
  ordered.insert(ordered.end(), entries.begin(), entries.end());
  return ordered;
}

}  // namespace

// Walks down part by part, preferring the exact spelling and then a match without case. With
// Windows/Fonts on disk, "\windows\fonts\New.ttf" becomes Windows/Fonts/New.ttf under the root: a
// missing part is kept as written, so files still to be created resolve too.
std::optional<fs::path> ResolveDevicePath(std::u16string_view devicePath) {
  const auto parts = SplitDevicePath(devicePath);
  if (!parts) return std::nullopt;
  const fs::path root = DeviceFsFolder();
  fs::path current = root;
  bool existing = true;
  for (const std::string& part : *parts) {
    std::error_code ec;
    // symlink_status makes a link with no target count as existing, so its name is taken as it
    // stands.
    if (existing && !fs::exists(fs::symlink_status(current / part, ec))) {
      const auto match = FindNoCase(current, part);
      if (match) {
        current /= *match;
        continue;
      }
      // Nothing can exist below a missing part, so the remaining parts are appended without
      // searching.
      existing = false;
    }
    current /= part;
  }
  // ".." was already refused while splitting; this catches symbolic links that lead out of the
  // device folder.
  if (!StaysInside(root, current)) return std::nullopt;
  return current;
}

std::optional<fs::path> ResolveDevicePath(std::string_view devicePathUtf8) {
  return ResolveDevicePath(Utf8ToUtf16(devicePathUtf8));
}

// True for folders as well as files.
bool FileExists(std::u16string_view devicePath) { return GetFileAttributes(devicePath).has_value(); }

std::optional<std::uint32_t> GetFileAttributes(std::u16string_view devicePath) {
  const auto path = ResolveDevicePath(devicePath);
  struct stat st {};
  if (!path || !Stat(*path, st)) return std::nullopt;
  return AttributesOf(*path, st);
}

bool SetReadOnly(std::u16string_view devicePath, bool readOnly) {
  const auto path = ResolveDevicePath(devicePath);
  struct stat st {};
  if (!path || !Stat(*path, st)) return false;
  // Setting read-only clears all three write bits, while clearing it gives back only the owner's:
  // 0664 becomes 0444 and then 0644.
  const mode_t mode = readOnly ? (st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                               : (st.st_mode | S_IWUSR);
  return ::chmod(path->c_str(), mode & 07777) == 0;
}

// The text after the last separator is the filter and the rest is the folder. No value means the
// folder could not be listed; a folder without matches gives an empty list.
std::optional<std::vector<FolderEntry>> ListFolder(std::u16string_view pattern) {
  const auto cut = pattern.find_last_of(u"\\/");
  if (cut == std::u16string_view::npos) return std::nullopt;
  std::u16string filter(pattern.substr(cut + 1));
  // "*.*" has to match names without a dot too, which MatchesPattern alone would not do. A path
  // ending in a separator lists the whole folder.
  if (filter.empty() || filter == u"*.*") filter = u"*";
  const std::u16string folderPath = cut == 0 ? std::u16string(u"\\") : std::u16string(pattern.substr(0, cut));
  const auto folder = ResolveDevicePath(folderPath);
  struct stat st {};
  if (!folder || !Stat(*folder, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
  std::vector<FolderEntry> entries;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(*folder, ec)) {
    struct stat entrySt {};
    const std::u16string name = Utf8ToUtf16(item.path().filename().string());
    // An entry that Stat cannot reach, such as a link without a target, is left out and does not
    // fail the listing.
    if (!MatchesPattern(filter, name) || !Stat(item.path(), entrySt)) continue;
    const std::uint64_t size = S_ISDIR(entrySt.st_mode) ? 0 : static_cast<std::uint64_t>(entrySt.st_size);
    entries.push_back({name, AttributesOf(item.path(), entrySt), size});
  }
  if (ec) return std::nullopt;
  return OrderEntries(std::move(entries), IsRoot(*folder));
}

std::optional<std::vector<std::u16string>> ListStorageCards() {
  // Going through ListFolder gives the cards in the order of device.conf, and only those present.
  auto entries = ListFolder(u"\\*");
  if (!entries) return std::nullopt;
  constexpr std::uint32_t kCard = kAttributeDirectory | kAttributeTemporary;
  std::vector<std::u16string> cards;
  for (const auto& entry : *entries) {
    if ((entry.attributes & kCard) == kCard) cards.push_back(entry.name);
  }
  return cards;
}

bool CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) {
  const auto source = ResolveDevicePath(from);
  const auto target = ResolveDevicePath(to);
  struct stat st {};
  struct stat targetSt {};
  if (!source || !target || !Stat(*source, st) || !S_ISREG(st.st_mode)) return false;
  if (Stat(*target, targetSt)) {
    // An existing target is replaced only if it is a writable regular file and the caller allows
    // it.
    if (failIfExists || !S_ISREG(targetSt.st_mode) || IsReadOnlyMode(targetSt.st_mode)) return false;
  }
  const auto bytes = internal::ReadWholeFile(*source);
  if (!bytes || !internal::WriteFileAtomically(*target, *bytes)) return false;
  // The target takes over the source's mode, so a copy of a read-only file is read-only as well.
  return ::chmod(target->c_str(), st.st_mode & 07777) == 0;
}

// Works for folders too. The order of the checks decides which last error the caller sees when
// several apply.
bool MoveFile(std::u16string_view from, std::u16string_view to) {
  const auto source = ResolveDevicePath(from);
  const auto target = ResolveDevicePath(to);
  struct stat st {};
  if (!source || !target || IsRoot(*source) || !Lstat(*source, st)) return Fail(kErrorFileNotFound);
  // rename would silently replace an existing file, so the target has to be ruled out beforehand.
  if (Lstat(*target, st)) return Fail(kErrorAlreadyExists);
  if (IsInUse(*source)) return Fail(kErrorSharingViolation);
  if (Faulted(*source, false) || Faulted(*target, false)) return false;
  return ::rename(source->c_str(), target->c_str()) == 0 || Fail(kErrorAccessDenied);
}

bool DeleteFile(std::u16string_view devicePath) {
  const auto path = ResolveDevicePath(devicePath);
  struct stat st {};
  // The read-only test is needed because unlink goes by the rights on the folder, not by those on
  // the file.
  if (!path || !Lstat(*path, st) || S_ISDIR(st.st_mode) || IsReadOnlyMode(st.st_mode) || IsInUse(*path)) return false;
  if (Faulted(*path, false)) return false;
  return ::unlink(path->c_str()) == 0;
}

// Marks are not counted: one call with false undoes any number with true. The file need not exist,
// only its path must resolve.
void SetFileInUse(std::u16string_view devicePath, bool inUse) {
  const auto path = ResolveDevicePath(devicePath);
  if (!path) return;
  std::lock_guard lock(g_inUseMutex);
  if (inUse) {
    g_inUse.insert(*path);
  } else {
    g_inUse.erase(*path);
  }
}

bool CreateFolder(std::u16string_view devicePath) {
  const auto path = ResolveDevicePath(devicePath);
  // mkdir creates just the last folder, so the parent must exist, and a folder already there is a
  // failure.
  return path && !Faulted(*path, true) && ::mkdir(path->c_str(), 0755) == 0;
}

bool RemoveFolder(std::u16string_view devicePath) {
  const auto path = ResolveDevicePath(devicePath);
  // rmdir refuses a folder that is not empty, so contents are never removed along with it.
  return path && !IsRoot(*path) && ::rmdir(path->c_str()) == 0;
}

// A `count` above the file size gives the whole file.
std::optional<std::string> ReadLastBytes(std::u16string_view devicePath, std::size_t count) {
  const auto path = ResolveDevicePath(devicePath);
  if (!path) return std::nullopt;
  internal::UniqueFd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t take = std::min(count, size);
  std::string bytes(take, '\0');
  std::size_t done = 0;
  while (done < take) {
    // Reading starts at size - take and moves on by what has been read: for the last 30 of 100
    // bytes it starts at 70, and after a short read of 10 goes on at 80.
    const ssize_t n = ::pread(fd.Get(), bytes.data() + done, take - done, static_cast<off_t>(size - take + done));
    // Zero here means the file shrank since fstat; the caller gets no value rather than part of
    // the tail.
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

std::optional<std::string> ReadFileBytes(std::u16string_view devicePath) {
  const auto path = ResolveDevicePath(devicePath);
  struct stat st {};
  if (!path || !Stat(*path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return internal::ReadWholeFile(*path);
}

bool WriteFileBytes(std::u16string_view devicePath, std::string_view bytes) {
  const auto path = ResolveDevicePath(devicePath);
  struct stat st {};
  if (!path || IsRoot(*path)) return false;
  // A file that does not exist yet passes, as the tests apply only when Stat finds something.
  if (Stat(*path, st) && (!S_ISREG(st.st_mode) || IsReadOnlyMode(st.st_mode))) return false;
  if (Faulted(*path, true)) return false;
  return internal::WriteFileAtomically(*path, bytes);
}

std::FILE* OpenFile(std::u16string_view devicePath, const char* mode) {
  const auto path = ResolveDevicePath(devicePath);
  if (!path || IsRoot(*path)) return nullptr;
  // The read-only attribute holds for writers whatever rights the Linux user has.
  const std::string_view m(mode);
  struct stat st {};
  // "+" is included because "r+" writes as well; "r", "rb" and "rt" contain none of these
  // characters.
  const bool writes = m.find_first_of("wa+") != std::string_view::npos;
  if (writes && Stat(*path, st) && IsReadOnlyMode(st.st_mode)) return nullptr;
  if (writes && Faulted(*path, true)) return nullptr;
  return std::fopen(path->c_str(), mode);
}


// The file holds one line per folder, the fault and then the folder, as in "full fs/Temp". The
// folder's old line is dropped before a new one is added, so a new fault replaces the old and None
// just clears it.
void SetWriteFault(std::string_view rootRelativeFolder, WriteFault fault) {
  const fs::path file = DeviceRoot() / kWriteFaultsFile;
  std::string kept;
  std::istringstream lines(internal::ReadWholeFile(file).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    const auto space = line.find(' ');
    // Splitting at the first space keeps folder names with spaces whole. Lines without a space are
    // dropped.
    if (space != std::string::npos && line.substr(space + 1) != rootRelativeFolder) kept += line + "\n";
  }
  if (fault != WriteFault::None) {
    kept += std::string(fault == WriteFault::Full ? "full " : "read-only ") + std::string(rootRelativeFolder) + "\n";
  }
  std::error_code ignored;
  // Clearing the last fault removes the file instead of leaving an empty one.
  if (kept.empty()) {
    fs::remove(file, ignored);
  } else {
    internal::WriteFileAtomically(file, kept);
  }
}

}  // namespace karavel::platform

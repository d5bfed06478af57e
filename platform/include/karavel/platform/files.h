#pragma once
// The device's file system, addressed by device paths.
//
// A device path is absolute: "\Storage Card\Quilmera\Karavel\Data\k_x.txt" ("/" counts as "\" too).
// It maps to <device root>/fs/Storage Card/Quilmera/Karavel/Data/k_x.txt, each component matched
// without regard to ASCII case (the device's file system ignores case; when two entries differ only
// in case the first in sorted order is taken). A component that does not exist keeps the caller's
// spelling, so new files are created as named. "." components are skipped; a path with "..", an
// empty path or one that is not absolute is refused, and so is any path that would lead outside
// the device's file system through a link: names from outside never leave the device root.
//
// Every function here answers failure (false / nullopt) for a refused path.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::platform {

// File attributes as the device reports them.
inline constexpr std::uint32_t kAttributeReadOnly = 0x1;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;
inline constexpr std::uint32_t kAttributeTemporary = 0x100;

// The Linux path of a device path (which need not exist), or nullopt when refused.
std::optional<std::filesystem::path> ResolveDevicePath(std::u16string_view devicePath);
std::optional<std::filesystem::path> ResolveDevicePath(std::string_view devicePathUtf8);

bool FileExists(std::u16string_view devicePath);  // file or folder
// Directory (0x10) for folders, archive (0x20) for files, plus read-only (0x1) when not writable;
// storage cards (root folders named in device.conf) report directory | temporary (0x110).
std::optional<std::uint32_t> GetFileAttributes(std::u16string_view devicePath);
bool SetReadOnly(std::u16string_view devicePath, bool readOnly);

struct FolderEntry {
  std::u16string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
};
// Lists a folder by a search pattern, as the device's find-first/find-next do: "\Folder\*",
// "\Folder\*.txt", "\*". "*" and "?" match without case. The order is fixed: in the root the storage
// cards come first in device.conf's order, then the other entries; everywhere else, and for the
// other root entries, names sorted case-folded. nullopt when the folder does not exist.
std::optional<std::vector<FolderEntry>> ListFolder(std::u16string_view pattern);

// The storage cards: the root entries ("\*") with both the directory and the temporary attribute,
// in the root's enumeration order; nullopt when the root cannot be listed.
std::optional<std::vector<std::u16string>> ListStorageCards();
// Copies a file. With failIfExists an existing target refuses the copy; otherwise it is replaced,
// unless it is read-only. The target appears whole or not at all; attributes follow the source.
bool CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists);
// Moves (renames) a file or folder; refuses when the target exists. A refusal sets the last error
// (last_error.h): not found, already exists, in use (sharing violation) or access denied.
bool MoveFile(std::u16string_view from, std::u16string_view to);
// Deletes a file; refuses folders, read-only files and files in use.
bool DeleteFile(std::u16string_view devicePath);
// For tests: marks a file of this process's device as held open by a running program (a font
// the system uses), so that moving or deleting it fails; false undoes it.
void SetFileInUse(std::u16string_view devicePath, bool inUse);
bool CreateFolder(std::u16string_view devicePath);  // the parent must exist
bool RemoveFolder(std::u16string_view devicePath);  // only an empty folder

// The last `count` bytes of a file (all of it when shorter).
std::optional<std::string> ReadLastBytes(std::u16string_view devicePath, std::size_t count);
std::optional<std::string> ReadFileBytes(std::u16string_view devicePath);
// Replaces a file's content (temporary file and rename); the folder must exist.
bool WriteFileBytes(std::u16string_view devicePath, std::string_view bytes);
// fopen on a device path; nullptr when refused or not opened, or when a read-only file would be
// written.
std::FILE* OpenFile(std::u16string_view devicePath, const char* mode);

}  // namespace karavel::platform

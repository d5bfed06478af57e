#pragma once
// The device registry: keys holding typed values, kept under <device root>/registry.
//
// Each key is a folder (named after the key, odd bytes written %XX) holding a plain text file
// "values.reg" with one line per value: its type, its name and its exact bytes in hexadecimal, e.g.
//     dword IsFanTi = 01000000 ; 1
//     sz fSize = 4c000000 ; "L"
// The text after ";" is a reading aid and is ignored when read. The first line names the key and
// carries the count and a hash of the value lines ("# Registry key A\B [check 2 0123abcd...]"), so a
// file cut short or changed is told from a key with fewer values; a file without that check (one
// written by hand) is taken when it reads whole. Writes go through a temporary file and rename under
// an advisory lock, so readers in other processes see whole files only.
//
// A file that cannot be read back exactly is damaged: it is kept aside, renamed
// "values.reg.damaged-<UTC time>" in the key's folder, and the key reads as empty, so the caller's
// defaults stand; nothing is written under the key's file name until a value is set. The programs
// learn of it through TakeSetAsideKeys and tell the user once. Only where the store cannot be
// changed does the file stay, and every query and write on the key answers kRegBadDatabase.
//
// Key and value names compare without ASCII case. Results are the device's error numbers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::platform {

enum class RegRoot { LocalMachine, CurrentUser };

// Value types.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// Results.
inline constexpr long kRegOk = 0;
inline constexpr long kRegNotFound = 2;           // no such key or value
inline constexpr long kRegInvalidHandle = 6;      // the key is not open
inline constexpr long kRegInvalidParameter = 87;  // a bad name, or data without a size
inline constexpr long kRegLockTimeout = 1460;     // the store stayed locked too long
inline constexpr long kRegMoreData = 234;         // the caller's buffer is too small
inline constexpr long kRegWriteProtected = 19;    // the store is on a read-only medium
inline constexpr long kRegDiskFull = 112;         // no room left to write the key's file
inline constexpr long kRegBadDatabase = 1009;     // the key's file is damaged
inline constexpr long kRegKeyDeleted = 1018;      // the open key was deleted meanwhile
inline constexpr long kRegWrongType = 1630;       // typed query: the value has another type

class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(RegistryKey&&) noexcept = default;
  RegistryKey& operator=(RegistryKey&&) noexcept = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens an existing key: subKey is "SOFTWARE\Quilmera\Karavel".
  static long Open(RegRoot root, std::u16string_view subKey, RegistryKey& key);
  // Opens the key, creating it and its missing parents; `created` tells which happened.
  static long Create(RegRoot root, std::u16string_view subKey, RegistryKey& key, bool* created = nullptr);

  // The device's query: with data == nullptr only the size is reported. When *size is smaller than
  // the value, *size gets the value's size, the buffer is left untouched and kRegMoreData results.
  // Otherwise the exact stored bytes are copied and *size is their count. type may be nullptr.
  long QueryValue(std::u16string_view name, std::uint32_t* type, void* data, std::uint32_t* size) const;
  // The same, but a value of another type than `expected` is not taken (kRegWrongType).
  long QueryTyped(std::u16string_view name, std::uint32_t expected, void* data, std::uint32_t* size) const;
  // A DWORD: type kRegDword and exactly 4 bytes, else not taken.
  long QueryDword(std::u16string_view name, std::uint32_t& value) const;

  // Stores exactly `size` bytes of `data` with the type.
  long SetValue(std::u16string_view name, std::uint32_t type, const void* data, std::uint32_t size);
  long SetDword(std::u16string_view name, std::uint32_t value);
  long DeleteValue(std::u16string_view name);

  long Close();  // kRegInvalidHandle when not open
  bool IsOpen() const { return !folder_.empty(); }

 private:
  std::filesystem::path folder_;
};

// The keys this process found damaged and set aside since the last call (each reported once).
struct SetAsideKey {
  std::u16string key;                // "HKLM\SOFTWARE\Quilmera\Karavel"
  std::filesystem::path keptAs;      // the damaged file under its new name
};
std::vector<SetAsideKey> TakeSetAsideKeys();
// Whether there are such keys, leaving them to be taken.
bool SetAsideKeysPending();

// Deletes a key with all its subkeys and values.
long DeleteKeyTree(RegRoot root, std::u16string_view subKey);

// The whole registry of the current device as text: a "[HKLM\A\B]" line per key (sorted), then its
// value lines as above. SeedRegistry reads the same text and creates the keys and values it names
// (existing values are replaced); on a bad line, or when a key it names is damaged, it changes
// nothing and says why in `error`.
std::string DumpRegistry();
long SeedRegistry(std::string_view text, std::string* error);

}  // namespace karavel::platform

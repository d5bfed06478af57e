/*
 * Keeps a registry on disk, with a folder for each key and a text file of value lines inside it.
 * Opening or creating a key walks the folders without regard to case and leaves the folder's path
 * in the RegistryKey, which queries and changes then use. Changes run under one store lock: the
 * key's file is loaded, altered in memory and replaced as a whole, while queries read without that
 * lock unless they meet a damaged file. Such a file is renamed aside and remembered for
 * TakeSetAsideKeys, and the key reads as empty. DumpRegistry and SeedRegistry write and read the
 * whole store as text.
 */
#include "karavel/platform/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "internal.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"

namespace karavel::platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kValuesFile = "values.reg";
constexpr int kLockTimeoutMs = 5000;
// 1,048,576 bytes; a value of exactly this size is still accepted.
constexpr std::uint32_t kMaxValueBytes = 1 << 20;
constexpr std::size_t kMaxNameUnits = 255;
constexpr std::size_t kMaxFolderNameBytes = 255;  // the file system's limit for one name

struct Value {
  // Compared without case by FindValue; empty for a key's default value.
  std::string name;  // UTF-8
  std::uint32_t type = kRegNone;
  std::string bytes;
};

// A key's values in file order. nullopt: the file is damaged.
using ValueList = std::vector<Value>;

const char* RootFolderName(RegRoot root) { return root == RegRoot::LocalMachine ? "HKLM" : "HKCU"; }

// Takes short and long names, but only in capitals; the folders and the dump use the short ones.
std::optional<RegRoot> RootFromName(std::string_view name) {
  if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return RegRoot::LocalMachine;
  if (name == "HKCU" || name == "HKEY_CURRENT_USER") return RegRoot::CurrentUser;
  return std::nullopt;
}

const std::pair<std::uint32_t, const char*> kTypeWords[] = {
    {kRegNone, "none"}, {kRegSz, "sz"}, {kRegExpandSz, "expand_sz"},
    {kRegBinary, "binary"}, {kRegDword, "dword"}, {kRegMultiSz, "multi_sz"},
};

// A type without a word of its own is written as its number, such as "type77", so that it survives
// a round trip through TypeFromWord.
std::string TypeWord(std::uint32_t type) {
  for (const auto& [t, word] : kTypeWords) {
    if (t == type) return word;
  }
  return "type" + std::to_string(type);
}

std::optional<std::uint32_t> TypeFromWord(std::string_view word) {
  for (const auto& [t, w] : kTypeWords) {
    if (word == w) return t;
  }
  // At least one digit and at most ten must follow "type", which is enough for 4294967295 and
  // keeps the 64-bit sum from overflowing.
  if (word.substr(0, 4) != "type" || word.size() < 5 || word.size() > 14) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : word.substr(4)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Ten digits can still exceed 32 bits: "type4294967296" is refused here.
  if (n > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Value names in a line: printable ASCII and UTF-8 kept, blanks and the line's own marks as %XX,
// the empty (default) name as "@".
bool KeptInValueName(unsigned char c) {
  return (c > ' ' && c < 0x7F && c != '%' && c != '=' && c != ';' && c != '#' && c != '@' && c != '[') || c >= 0x80;
}

std::string EncodeValueName(std::string_view name) {
  // A value really named "@" is written percent-encoded, so the bare mark can only mean the
  // default name.
  if (name.empty()) return "@";
  return internal::PercentEncode(name, KeptInValueName);
}

std::optional<std::string> DecodeValueName(std::string_view text) {
  if (text == "@") return std::string();
  // Reached only for text that is not the mark; an empty default name must be written as "@".
  if (text.empty()) return std::nullopt;
  return internal::DecodeFileName(text);
}

std::string ToHex(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  // No bytes still need a word, since ParseValueLine counts exactly four.
  if (bytes.empty()) return "-";
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

// Reverses ToHex: "2a00" gives the two bytes 2A and 00. An odd count of digits or an empty text is
// refused.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex == "-") return std::string();
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    // Lets the file name decoder read each pair as a %XX escape; a result other than one byte
    // marks a bad pair.
    const auto hi = internal::DecodeFileName(std::string("%") + hex[i] + hex[i + 1]);
    if (!hi || hi->size() != 1) return std::nullopt;
    out += (*hi)[0];
  }
  return out;
}

// For display only: stops at the first zero unit, so a multi_sz shows just its first string, and
// ignores an odd last byte. Control characters become question marks, which keeps a line break in
// the data from splitting the value's line.
std::u16string ReadableUtf16(std::string_view bytes) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (unit == 0) break;
    text += unit < 0x20 ? u'?' : unit;
  }
  return text;
}

// The reading aid behind ";".
std::string Comment(const Value& v) {
  // A dword with any other length gets no comment, as the copy below needs exactly 4 bytes.
  if (v.type == kRegDword && v.bytes.size() == 4) {
    std::uint32_t n = 0;
    std::memcpy(&n, v.bytes.data(), 4);
    return std::to_string(n);
  }
  if (v.type == kRegSz || v.type == kRegExpandSz || v.type == kRegMultiSz) {
    return "\"" + Utf16ToUtf8(ReadableUtf16(v.bytes)) + "\"";
  }
  return {};
}

// On a little-endian machine a dword named Size holding 42 becomes "dword Size = 2a000000 ; 42".
// Only the part before the semicolon is read back.
std::string FormatValue(const Value& v) {
  std::string line = TypeWord(v.type) + " " + EncodeValueName(v.name) + " = " + ToHex(v.bytes);
  const std::string comment = Comment(v);
  if (!comment.empty()) line += " ; " + comment;
  return line + "\n";
}

std::optional<Value> ParseValueLine(std::string_view line) {
  const auto semicolon = line.find(';');
  // Cutting at the first semicolon is enough, because a name has its own semicolons
  // percent-encoded and hex digits contain none.
  if (semicolon != std::string_view::npos) line = line.substr(0, semicolon);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  // Type, name, equals sign and bytes must be separate words, so "Size=2a" without blanks is
  // refused.
  if (words.size() != 4 || words[2] != "=") return std::nullopt;
  const auto type = TypeFromWord(words[0]);
  const auto name = DecodeValueName(words[1]);
  const auto bytes = FromHex(words[3]);
  if (!type || !name || !bytes) return std::nullopt;
  return Value{*name, *type, *bytes};
}

bool IsBlankOrComment(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || line[first] == '#';
}

// A line break at the end adds no empty last line. The results are views and stay valid only as
// long as the text they came from.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The pointer goes into the list and is good only until values are added or removed.
Value* FindValue(ValueList& values, std::string_view name) {
  for (Value& v : values) {
    if (internal::EqualNoCase(v.name, name)) return &v;
  }
  return nullptr;
}

std::optional<ValueList> ParseValues(std::string_view text) {
  ValueList values;
  for (std::string_view line : SplitLines(text)) {
    if (IsBlankOrComment(line)) continue;
    auto value = ParseValueLine(line);
    // One bad line, or two names that differ only in case, makes the whole text invalid; no
    // partial list is returned.
    if (!value || FindValue(values, value->name) != nullptr) return std::nullopt;
    values.push_back(std::move(*value));
  }
  return values;
}

// Turns a key's folder back into its path from the root, such as HKLM\Name. A folder name that
// cannot be decoded is shown as it stands.
std::string KeyTitle(const fs::path& folder) {
  std::string title;
  for (const auto& part : fs::relative(folder, RegistryFolder())) {
    if (!title.empty()) title += '\\';
    title += internal::DecodeFileName(part.string()).value_or(part.string());
  }
  return title;
}

constexpr std::string_view kHeader = "# Registry key ";
constexpr std::string_view kCheckMark = " [check ";

// The header names the key and carries the count of value lines and a hash of them, so that a
// file cut short (even at a line's end) or changed by a bit is told from a key with fewer values.
std::string FormatValues(const fs::path& folder, const ValueList& values) {
  // The hash covers these lines byte for byte, including the comments after the semicolons, so
  // editing even a comment by hand breaks the check unless the mark is removed from the header.
  std::string body;
  for (const Value& v : values) body += FormatValue(v);
  return std::string(kHeader) + KeyTitle(folder) + std::string(kCheckMark) + std::to_string(values.size()) + " " +
         internal::HashHex(body) + "]\n" + body;
}

// A file the store wrote is whole when its header's check holds. A file written by hand (no
// check in its header, or no header) is taken when it parses and ends its last line; an empty
// file, or one cut inside a line, is never a key's file.
std::optional<ValueList> ParseKeyFile(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  auto values = ParseValues(text);
  // Covers both a text that does not parse and a parsed one without the store's header, for which
  // there is nothing more to check.
  if (!values || !text.starts_with(kHeader)) return values;
  const std::string_view header = text.substr(0, text.find('\n'));
  // Searched from the end, because the key's title comes earlier in the line and may contain the
  // same characters.
  const auto mark = header.rfind(kCheckMark);
  if (mark == std::string_view::npos || header.back() != ']') return values;
  // The text is known to end with a line break, so there is one after the header, and the extra 1
  // steps over it.
  const std::string_view body = text.substr(header.size() + 1);
  const std::string expected = std::to_string(values->size()) + " " + internal::HashHex(body);
  // Compares what stands between the mark and the closing bracket, for instance the count 2, a
  // blank and the hash.
  if (header.substr(mark + kCheckMark.size(), header.size() - mark - kCheckMark.size() - 1) != expected) {
    return std::nullopt;
  }
  return values;
}

// Guards the list below; separate from the store's lock file, which works between processes.
std::mutex g_setAsideMutex;
std::vector<SetAsideKey> g_setAside;  // keys this process set aside, not yet taken

// "values.reg.damaged-20261215-203011" (UTC), with a counter when that name is taken.
fs::path AsideName(const fs::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = std::string(kValuesFile) + ".damaged-" + stamp;
  fs::path aside = folder / base;
  std::error_code ec;
  // Tries the plain name first, then the endings -2 up to -99.
  for (int n = 2; fs::exists(aside, ec) && n < 100; ++n) aside = folder / (base + "-" + std::to_string(n));
  return aside;
}

// A damaged key file is renamed aside with the time it was found, under the store lock and only
// when it is still the damaged one; the key then reads as empty and the caller's defaults stand.
// Nothing is written under the key's file name until a value is set. False when it stays (the
// store cannot be changed): the key is then reported damaged.
bool SetAside(const fs::path& folder, bool locked) {
  // Stays empty when the caller says it already holds the store lock; otherwise it holds the lock
  // until this function returns.
  internal::UniqueFd lock;
  if (!locked) {
    std::error_code ec;
    fs::create_directories(RegistryFolder(), ec);
    lock = internal::LockFile(RegistryFolder() / ".lock", kLockTimeoutMs);
    if (!lock.Valid()) return false;
  }
  const fs::path file = folder / kValuesFile;
  // Read again under the lock, since a query loads its first copy without it and the file may have
  // been replaced in between.
  const auto text = internal::ReadWholeFile(file);
  if (text && ParseKeyFile(*text)) return true;  // another process mended or set it aside meanwhile
  std::error_code ec;
  // The file is gone, so the key already reads as empty and there is nothing to rename.
  if (!text && !fs::exists(file, ec)) return true;
  const fs::path aside = AsideName(folder);
  // The rename stays inside the key's folder, so the damaged bytes are kept beside the new file.
  if (internal::InjectedWriteFault(file, false) != 0 || ::rename(file.c_str(), aside.c_str()) != 0) return false;
  std::fprintf(stderr, "registry: damaged key file %s set aside as %s\n", file.c_str(), aside.filename().c_str());
  // Noted only after the rename succeeded, so each entry names a file that was really moved.
  std::lock_guard guard(g_setAsideMutex);
  g_setAside.push_back({Utf8ToUtf16(KeyTitle(folder)), aside});
  return true;
}

// Reads a key's values; an absent file is an empty key, a damaged one is set aside (and so is
// empty too) unless the store cannot be changed.
std::optional<ValueList> LoadValues(const fs::path& folder, bool locked = false) {
  // Pass locked as true when the store lock is held, as ModifyValues does, so that SetAside does
  // not take it a second time. An absent file gives an empty list; nullopt is kept for damage that
  // could not be moved away.
  std::error_code ec;
  if (!fs::exists(folder / kValuesFile, ec)) return ValueList{};
  const auto text = internal::ReadWholeFile(folder / kValuesFile);
  // A file that exists but cannot be read is handled like one that does not parse.
  if (auto values = text ? ParseKeyFile(*text) : std::nullopt) return values;
  if (!SetAside(folder, locked)) {
    std::fprintf(stderr, "registry: damaged key file %s\n", (folder / kValuesFile).c_str());
    return std::nullopt;
  }
  // SetAside also returns true when the file turned out whole, so the file is read once more
  // instead of assuming an empty key.
  const auto again = internal::ReadWholeFile(folder / kValuesFile);
  if (!again) return ValueList{};
  return ParseKeyFile(*again);
}

// Splits at backslashes and leaves out empty parts, so A\B\\C gives A, B and C, and an empty path
// gives no parts, which means the root. A zero character or an overlong name makes the whole path
// invalid.
std::optional<std::vector<std::string>> SplitKeyPath(std::u16string_view subKey) {
  std::vector<std::string> parts;
  std::u16string part;
  // Runs one step past the end so that the last part is finished by the same branch as the others.
  for (std::size_t i = 0; i <= subKey.size(); ++i) {
    if (i == subKey.size() || subKey[i] == u'\\') {
      if (part.size() > kMaxNameUnits) return std::nullopt;
      std::string name = Utf16ToUtf8(part);
      // A name the folder cannot be made for would stop a create half-way, after its parents.
      if (internal::EncodeFileName(name).size() > kMaxFolderNameBytes) return std::nullopt;
      if (!part.empty()) parts.push_back(std::move(name));
      part.clear();
    } else if (subKey[i] == u'\0') {
      return std::nullopt;
    } else {
      part += subKey[i];
    }
  }
  return parts;
}

// The folder of an existing subkey `name` of `folder`, matched without case.
std::optional<fs::path> FindSubKey(const fs::path& folder, const std::string& name) {
  // Tries the name as spelled first, which spares a scan of the folder in the common case.
  const fs::path exact = folder / internal::EncodeFileName(name);
  std::error_code ec;
  if (fs::is_directory(exact, ec)) return exact;
  std::optional<fs::path> best;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_directory(ec)) continue;
    const auto decoded = internal::DecodeFileName(entry.path().filename().string());
    if (!decoded || !internal::EqualNoCase(Utf8ToUtf16(*decoded), Utf8ToUtf16(name))) continue;
    // When several folders differ only in case, the smallest file name wins, so the choice does
    // not depend on the order the directory lists them in.
    if (!best || entry.path().filename() < best->filename()) best = entry.path();
  }
  return best;
}

// Walks to the key's folder; with `create`, makes the missing keys. nullopt: not found.
std::optional<fs::path> WalkKey(RegRoot root, const std::vector<std::string>& parts, bool create, bool* created) {
  // The root's folder is made without touching the created flag, which tells only whether a key
  // named in the path was missing.
  fs::path folder = RegistryFolder() / RootFolderName(root);
  std::error_code ec;
  if (create) fs::create_directories(folder, ec);
  if (created != nullptr) *created = false;
  for (const std::string& part : parts) {
    auto next = FindSubKey(folder, part);
    if (!next) {
      if (!create) return std::nullopt;
      next = folder / internal::EncodeFileName(part);
      if (const int fault = internal::InjectedWriteFault(*next, true)) {
        // Passed on through errno, where Create looks for the reason of a failed walk.
        errno = fault;
        return std::nullopt;
      }
      // Finding the folder already there returns false without an error and counts as success.
      if (!fs::create_directory(*next, ec) && ec) return std::nullopt;
      if (created != nullptr) *created = true;
    }
    folder = *next;
  }
  return folder;
}

internal::UniqueFd LockStore() {
  std::error_code ec;
  fs::create_directories(RegistryFolder(), ec);
  return internal::LockFile(RegistryFolder() / ".lock", kLockTimeoutMs);
}

// Length is counted in UTF-16 units before conversion. The empty name is valid and means the
// default value.
bool ValidName(std::u16string_view name) {
  return name.size() <= kMaxNameUnits && name.find(u'\0') == std::u16string_view::npos;
}

// A failed write tells a full or read-only medium from anything else.
long WriteResult(bool written) {
  // Reads errno, so it must be called straight after the failed operation, before anything else
  // can change it.
  if (written) return kRegOk;
  if (errno == ENOSPC) return kRegDiskFull;
  if (errno == EROFS) return kRegWriteProtected;
  return kRegBadDatabase;
}

long WriteValues(const fs::path& folder, const ValueList& values) {
  return WriteResult(internal::WriteFileAtomically(folder / kValuesFile, FormatValues(folder, values)));
}

// Applies `change` to a key's values under the store lock and writes the file back.
template <typename Change>
long ModifyValues(const fs::path& folder, Change change) {
  // An empty folder is how a RegistryKey that was never opened, or has been closed, shows itself.
  if (folder.empty()) return kRegInvalidHandle;
  const internal::UniqueFd lock = LockStore();
  if (!lock.Valid()) return kRegLockTimeout;
  std::error_code ec;
  // Checked under the lock: a key keeps only a path, and the folder may have been deleted since it
  // was opened.
  if (!fs::is_directory(folder, ec)) return kRegKeyDeleted;
  auto values = LoadValues(folder, true);
  if (!values) return kRegBadDatabase;
  const long result = change(*values);
  // A change that reports an error, such as deleting a value that is not there, leaves the file
  // untouched.
  if (result != kRegOk) return result;
  return WriteValues(folder, *values);
}

// Setting an existing value keeps its place in the file and the spelling of its stored name; only
// type and bytes are replaced. New values go to the end.
long StoreValue(const fs::path& folder, Value value) {
  return ModifyValues(folder, [&](ValueList& values) {
    if (Value* existing = FindValue(values, value.name)) {
      existing->type = value.type;
      existing->bytes = std::move(value.bytes);
    } else {
      values.push_back(std::move(value));
    }
    return kRegOk;
  });
}

// Lists a key before its subkeys and sorts siblings without case, so a dump has the same order
// whatever order the directory gives.
void CollectKeys(const fs::path& folder, std::vector<fs::path>& keys) {
  keys.push_back(folder);
  std::vector<fs::path> children;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_directory(ec)) children.push_back(entry.path());
  }
  std::sort(children.begin(), children.end(), [](const fs::path& a, const fs::path& b) {
    return internal::LessNoCase(a.filename().string(), b.filename().string());
  });
  for (const fs::path& child : children) CollectKeys(child, keys);
}

// A value query on one reading of the key's file. With `expected`, a value of another type is not
// taken, and its buffer arguments are checked only once the type is right.
long QueryIn(const fs::path& folder, std::u16string_view name, std::optional<std::uint32_t> expected,
             std::uint32_t* type, void* data, std::uint32_t* size) {
  if (folder.empty()) return kRegInvalidHandle;
  // A buffer without a size cannot be filled within bounds. An untyped query refuses it at once; a
  // typed one first reports a missing value or a wrong type.
  const bool badBuffer = data != nullptr && size == nullptr;
  if (!ValidName(name) || (badBuffer && !expected)) return kRegInvalidParameter;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return kRegKeyDeleted;
  auto values = LoadValues(folder);
  if (!values) return kRegBadDatabase;
  const Value* value = FindValue(*values, Utf16ToUtf8(name));
  if (value == nullptr) return kRegNotFound;
  if (expected && value->type != *expected) return kRegWrongType;
  if (badBuffer) return kRegInvalidParameter;
  if (type != nullptr) *type = value->type;
  // Without a size, the call only tells that the value exists and what type it has.
  if (size == nullptr) return kRegOk;
  const auto needed = static_cast<std::uint32_t>(value->bytes.size());
  // On entry size is the buffer's room, on return the value's length. With room for 4 and a value
  // of 10 bytes, size becomes 10, nothing is copied and kRegMoreData is returned. Passing no
  // buffer gives the length with kRegOk.
  if (data != nullptr && *size < needed) {
    *size = needed;
    return kRegMoreData;
  }
  if (data != nullptr) std::memcpy(data, value->bytes.data(), needed);
  *size = needed;
  return kRegOk;
}

}  // namespace

// Leaves the passed key as it was unless the walk succeeds. No lock is taken, as nothing is
// created here.
long RegistryKey::Open(RegRoot root, std::u16string_view subKey, RegistryKey& key) {
  const auto parts = SplitKeyPath(subKey);
  if (!parts) return kRegInvalidParameter;
  const auto folder = WalkKey(root, *parts, false, nullptr);
  if (!folder) return kRegNotFound;
  key.folder_ = *folder;
  return kRegOk;
}

long RegistryKey::Create(RegRoot root, std::u16string_view subKey, RegistryKey& key, bool* created) {
  const auto parts = SplitKeyPath(subKey);
  if (!parts) return kRegInvalidParameter;
  const internal::UniqueFd lock = LockStore();
  if (!lock.Valid()) return kRegLockTimeout;
  // Cleared so that an old ENOSPC or EROFS is not taken for the reason this walk failed.
  errno = 0;
  const auto folder = WalkKey(root, *parts, true, created);
  if (!folder) return errno == ENOSPC || errno == EROFS ? WriteResult(false) : kRegNotFound;
  key.folder_ = *folder;
  return kRegOk;
}

long RegistryKey::QueryValue(std::u16string_view name, std::uint32_t* type, void* data,
                             std::uint32_t* size) const {
  return QueryIn(folder_, name, std::nullopt, type, data, size);
}

long RegistryKey::QueryTyped(std::u16string_view name, std::uint32_t expected, void* data,
                             std::uint32_t* size) const {
  return QueryIn(folder_, name, expected, nullptr, data, size);
}

// Sets the output only on success, so a caller can put its default there beforehand.
long RegistryKey::QueryDword(std::u16string_view name, std::uint32_t& value) const {
  std::uint32_t read = 0;
  std::uint32_t size = sizeof read;
  const long result = QueryTyped(name, kRegDword, &read, &size);
  // A dword of other than 4 bytes counts as a wrong type: 8 bytes give kRegMoreData, 2 bytes give
  // kRegOk with size 2.
  if (result == kRegMoreData || (result == kRegOk && size != sizeof read)) return kRegWrongType;
  if (result == kRegOk) value = read;
  return result;
}

// A null pointer is allowed only with size 0, which stores an empty value. The type is not
// compared with the data's length.
long RegistryKey::SetValue(std::u16string_view name, std::uint32_t type, const void* data, std::uint32_t size) {
  if (!ValidName(name) || size > kMaxValueBytes || (data == nullptr && size != 0)) return kRegInvalidParameter;
  std::string bytes = size == 0 ? std::string() : std::string(static_cast<const char*>(data), size);
  return StoreValue(folder_, Value{Utf16ToUtf8(name), type, std::move(bytes)});
}

// Stores the number's bytes in the machine's own order, the same way QueryDword reads them.
long RegistryKey::SetDword(std::u16string_view name, std::uint32_t value) {
  return SetValue(name, kRegDword, &value, sizeof value);
}

// An unknown name gives kRegNotFound and the file is not rewritten.
long RegistryKey::DeleteValue(std::u16string_view name) {
  if (!ValidName(name)) return kRegInvalidParameter;
  const std::string wanted = Utf16ToUtf8(name);
  return ModifyValues(folder_, [&](ValueList& values) {
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&](const Value& v) { return internal::EqualNoCase(v.name, wanted); });
    if (it == values.end()) return kRegNotFound;
    values.erase(it);
    return kRegOk;
  });
}

// Only forgets the path, as no file is held open between calls. Closing a second time gives
// kRegInvalidHandle.
long RegistryKey::Close() {
  if (folder_.empty()) return kRegInvalidHandle;
  folder_.clear();
  return kRegOk;
}

long DeleteKeyTree(RegRoot root, std::u16string_view subKey) {
  const auto parts = SplitKeyPath(subKey);
  if (!parts) return kRegInvalidParameter;
  // A path made only of backslashes also splits into no parts and is refused here.
  if (parts->empty()) return kRegInvalidParameter;  // the root itself is not deleted
  const internal::UniqueFd lock = LockStore();
  if (!lock.Valid()) return kRegLockTimeout;
  const auto folder = WalkKey(root, *parts, false, nullptr);
  if (!folder) return kRegNotFound;
  std::error_code ec;
  // Removes the subkeys and any files set aside with them. A RegistryKey still open on the folder
  // gets kRegKeyDeleted from then on, unless the key is created again.
  fs::remove_all(*folder, ec);
  return ec ? kRegBadDatabase : kRegOk;
}

// Empties the list while handing it over, so each key is reported to one caller only.
std::vector<SetAsideKey> TakeSetAsideKeys() {
  std::lock_guard guard(g_setAsideMutex);
  return std::exchange(g_setAside, {});
}

bool SetAsideKeysPending() {
  std::lock_guard guard(g_setAsideMutex);
  return !g_setAside.empty();
}

// Writes the layout SeedRegistry accepts: a key's path in brackets, then its value lines. A root
// without a folder is left out.
std::string DumpRegistry() {
  std::string text;
  for (RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
    const fs::path top = RegistryFolder() / RootFolderName(root);
    std::error_code ec;
    if (!fs::is_directory(top, ec)) continue;
    std::vector<fs::path> keys;
    CollectKeys(top, keys);
    for (const fs::path& key : keys) {
      // The root itself gets no heading, as a heading in this text names a key below it.
      if (key == top) continue;
      text += "[" + KeyTitle(key) + "]\n";
      // Loading can set a damaged file aside, so a dump may change the store; that key is then
      // listed without values.
      const auto values = LoadValues(key);
      if (!values) {
        // Starts with a number sign, so reading the dump back passes over it as a comment.
        text += "# damaged: " + (key / kValuesFile).string() + "\n";
        continue;
      }
      for (const Value& v : *values) text += FormatValue(v);
    }
  }
  return text;
}

// Works in three passes: parse the whole text, look for damaged keys, then write. An error in the
// text is therefore found before the store is changed. Values already in a key and not named in
// the text are kept.
long SeedRegistry(std::string_view text, std::string* error) {
  struct SeedKey {
    RegRoot root;
    std::u16string path;
    std::vector<Value> values;
  };
  std::vector<SeedKey> keys;
  std::size_t lineNumber = 0;
  // lineNumber is captured by reference, so the message names the line being read when it is
  // called. Lines count from 1, blank ones included.
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return kRegInvalidParameter;
  };
  for (std::string_view line : SplitLines(text)) {
    ++lineNumber;
    if (IsBlankOrComment(line)) continue;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.front() == '[') {
      if (line.back() != ']') return fail("a key line ends with ']'");
      const std::string_view title = line.substr(1, line.size() - 2);
      const auto slash = title.find('\\');
      // With no backslash the whole title is looked up as a root; the next line then refuses it,
      // since a key needs the separator.
      const auto root = RootFromName(title.substr(0, slash));
      if (!root || slash == std::string_view::npos) return fail("a key starts with HKLM\\ or HKCU\\");
      const std::u16string path = Utf8ToUtf16(title.substr(slash + 1));
      // Checked now, so that the path can be split again further down and the result used without
      // a test.
      if (!SplitKeyPath(path)) return fail("a key name is too long");
      keys.push_back({*root, path, {}});
      continue;
    }
    auto value = ParseValueLine(line);
    if (!value) return fail("not a value line: " + std::string(line));
    // Value lines belong to the latest key line above them, so there must be one.
    if (keys.empty()) return fail("a value before any key");
    if (!ValidName(Utf8ToUtf16(value->name))) return fail("a value name is too long or holds %00");
    if (value->bytes.size() > kMaxValueBytes) return fail("a value holds more than 1 MiB");
    keys.back().values.push_back(std::move(*value));
  }
  // A key that is already damaged would stop the seed half-way: found before anything is written.
  for (const SeedKey& seed : keys) {
    // Walks without creating. A key that does not exist yet has no file that could be damaged.
    const auto folder = WalkKey(seed.root, *SplitKeyPath(seed.path), false, nullptr);
    if (folder && !LoadValues(*folder)) {
      if (error != nullptr) *error = "key " + Utf16ToUtf8(seed.path) + " is damaged";
      return kRegBadDatabase;
    }
  }
  for (SeedKey& seed : keys) {
    RegistryKey key;
    long result = RegistryKey::Create(seed.root, seed.path, key);
    // Stops at the first failure. Each SetValue locks and rewrites the key's file on its own, so
    // keys and values written before the failure stay in the store.
    for (std::size_t i = 0; result == kRegOk && i < seed.values.size(); ++i) {
      const Value& v = seed.values[i];
      result = key.SetValue(Utf8ToUtf16(v.name), v.type, v.bytes.data(), static_cast<std::uint32_t>(v.bytes.size()));
    }
    if (result != kRegOk) {
      if (error != nullptr) *error = "cannot write key " + Utf16ToUtf8(seed.path) + " (" + std::to_string(result) + ")";
      return result;
    }
  }
  return kRegOk;
}

}  // namespace karavel::platform

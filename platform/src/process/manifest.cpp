/*
 * Writes and checks a folder's manifest, a text list of file sizes, hashes and relative paths
 * closed by a counted end line. WriteManifest hashes the files whole, while Matches streams them
 * through the same QuickHasher, so both must give equal results however the bytes are split. The
 * checking functions treat a folder without a manifest as undamaged, but a manifest that does not
 * parse as damage in itself.
 */
#include "karavel/platform/manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "internal.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"

namespace karavel::platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFirstLine = "# Karavel manifest 1";
constexpr std::string_view kEndMark = "# end ";
constexpr std::size_t kMaxEntries = 100000;

struct Entry {
  std::uint64_t size = 0;
  std::string hash;
  std::string path;
};

// Accepts only paths already in normal form, so "a/../b" and "./a" fail, as does anything
// beginning with two dots. This keeps entries from naming files outside the folder by their
// spelling.
bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  return fs::path(path).lexically_normal().string() == path && !path.starts_with("..");
}

std::optional<std::vector<Entry>> ParseManifest(std::string_view text) {
  std::vector<Entry> entries;
  std::istringstream lines{std::string(text)};
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine) return std::nullopt;
  // The limit admits 100000 entries plus the end line; one entry more ends the loop and the
  // manifest is refused.
  while (std::getline(lines, line) && entries.size() <= kMaxEntries) {
    if (line.starts_with(kEndMark)) {
      const std::string count = line.substr(kEndMark.size());
      // The count must be spelled exactly as to_string gives it, and the end line must be the last
      // one and finish with a newline, so a manifest cut even by its final byte is refused.
      const bool whole = count == std::to_string(entries.size()) && !std::getline(lines, line) && text.back() == '\n';
      return whole ? std::optional(entries) : std::nullopt;
    }
    Entry entry;
    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const std::string size = line.substr(0, first);
    // Fifteen digits at most, so stoull can neither throw nor overflow.
    if (size.empty() || size.size() > 15 || size.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    entry.size = std::stoull(size);
    entry.hash = line.substr(first + 1, second - first - 1);
    // The path is all that follows the second space and may itself contain spaces.
    entry.path = line.substr(second + 1);
    if (entry.hash.size() != 16 || !SafeRelative(entry.path)) return std::nullopt;
    entries.push_back(std::move(entry));
  }
  return std::nullopt;  // no end line: cut short
}

constexpr std::uint64_t kSeed = 0x2545F4914F6CDD1DULL;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t kBlock = 64 * 1024;

// QuickHash over bytes given in pieces of any size, so that a large file is hashed a block at a
// time: reading it whole would cost the start-up far more than the hash does.
class QuickHasher {
 public:
  // The total size must be known in advance, because it seeds the hash.
  explicit QuickHasher(std::uint64_t size) : h_(kSeed ^ size), size_(size) {}
  void Update(std::string_view bytes) {
    while (!bytes.empty()) {
      // The carry is filled before whole words are taken, so word boundaries depend on the
      // position in the stream, not on the pieces. Pieces of 5 and 6 bytes carry 5, add 3 to mix
      // one word, then carry 3, just as a single piece of 11 does.
      if (carried_ > 0 || bytes.size() < 8) {
        const std::size_t take = std::min(8 - carried_, bytes.size());
        std::memcpy(carry_ + carried_, bytes.data(), take);
        carried_ += take;
        bytes.remove_prefix(take);
        if (carried_ == 8) {
          Mix(Word(carry_));
          carried_ = 0;
        }
        continue;
      }
      const std::size_t whole = bytes.size() / 8 * 8;
      for (std::size_t at = 0; at < whole; at += 8) Mix(Word(bytes.data() + at));
      bytes.remove_prefix(whole);
    }
  }
  std::uint64_t Finish() {
    // Leftover bytes are padded with zeros, and a zero word is mixed in even when nothing is left.
    // Mixing the size again helps tell real trailing zeros from padding.
    std::uint64_t tail = 0;
    std::memcpy(&tail, carry_, carried_);
    Mix(tail);
    Mix(size_);
    return h_;
  }

 private:
  static std::uint64_t Word(const char* at) {
    std::uint64_t word = 0;
    // Copied because the data may not be aligned; the word has the machine's byte order.
    std::memcpy(&word, at, 8);
    return word;
  }
  void Mix(std::uint64_t word) {
    h_ = (h_ ^ word) * kMultiplier;
    h_ ^= h_ >> 29;
  }
  std::uint64_t h_;
  std::uint64_t size_;
  char carry_[8] = {};
  std::size_t carried_ = 0;
};

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

bool Matches(const fs::path& folder, const Entry& entry) {
  std::error_code ec;
  const fs::path file = folder / entry.path;
  // The size comparison comes first, so a truncated or grown file is found without reading it.
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != entry.size || ec) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return false;
  QuickHasher hasher(entry.size);
  std::vector<char> block(kBlock);
  std::uint64_t read = 0;
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), in.get())) > 0;) {
    read += n;
    // Stops early if the file has grown since its size was checked.
    if (read > entry.size) return false;
    hasher.Update(std::string_view(block.data(), n));
  }
  return std::ferror(in.get()) == 0 && read == entry.size && Hex(hasher.Finish()) == entry.hash;
}

}  // namespace

std::uint64_t QuickHash(std::string_view bytes) {
  QuickHasher hasher(bytes.size());
  hasher.Update(bytes);
  return hasher.Finish();
}

std::string QuickHashHex(std::string_view bytes) { return Hex(QuickHash(bytes)); }

bool WriteManifest(const fs::path& folder, const std::vector<std::string>& files) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const std::string& name : files) {
    const auto bytes = internal::ReadWholeFile(folder / name);
    if (!bytes || !SafeRelative(name)) return false;
    text += std::to_string(bytes->size()) + " " + QuickHashHex(*bytes) + " " + name + "\n";
  }
  text += std::string(kEndMark) + std::to_string(files.size()) + "\n";
  return internal::WriteFileAtomically(folder / kManifestName, text);
}

std::optional<std::string> FirstDamagedFile(const fs::path& folder) {
  std::error_code ec;
  // No manifest means nothing to check against, so no damage is reported.
  if (!fs::exists(folder / kManifestName, ec)) return std::nullopt;
  const auto text = internal::ReadWholeFile(folder / kManifestName);
  const auto entries = text ? ParseManifest(*text) : std::nullopt;
  // An unreadable or malformed manifest is named as the damaged file itself.
  if (!entries) return std::string(kManifestName);
  for (const Entry& entry : *entries) {
    if (!Matches(folder, entry)) return entry.path;
  }
  return std::nullopt;
}

// Checks bytes the caller already holds, without reading the file again. Only the bare file name
// is looked up, so entries in subfolders do not match, and an unlisted file passes.
bool MatchesManifest(const fs::path& file, std::string_view bytes) {
  const fs::path manifest = file.parent_path() / kManifestName;
  std::error_code ec;
  if (!fs::exists(manifest, ec)) return true;
  const auto text = internal::ReadWholeFile(manifest);
  const auto entries = text ? ParseManifest(*text) : std::nullopt;
  if (!entries) return false;
  const std::string name = file.filename().string();
  for (const Entry& entry : *entries) {
    if (entry.path == name) return entry.size == bytes.size() && entry.hash == QuickHashHex(bytes);
  }
  return true;
}

std::optional<std::u16string> FirstDamagedDeviceFile(std::u16string_view deviceFolder) {
  const auto folder = ResolveDevicePath(deviceFolder);
  // A folder that does not resolve reports no damage, the same answer as for an intact one.
  if (!folder) return std::nullopt;
  auto damaged = FirstDamagedFile(*folder);
  if (!damaged) return std::nullopt;
  std::u16string path(deviceFolder);
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  for (char& c : *damaged) {
    // Replacing single bytes is sound in UTF-8, where a slash byte is never part of a longer
    // character.
    if (c == '/') c = '\\';
  }
  return path + Utf8ToUtf16(*damaged);
}

}  // namespace karavel::platform

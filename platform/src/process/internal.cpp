/*
 * Supplies the low-level helpers: case-blind name comparison, reversible file-name encoding, timed
 * file locks, whole-file reads and crash-tolerant writes. WriteFileAtomically joins several of
 * them: it asks InjectedWriteFault for a set fault, clears what ended writers left, fills and
 * syncs a locked temporary, then renames it over the target. The temporary's name carries the
 * process id, which a later writer reads back to decide whether it may go. Descriptors travel in
 * UniqueFd, so an early return closes them and gives up the lock taken through them.
 */
#include "internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "karavel/platform/device.h"
#include "karavel/platform/write_faults.h"

namespace karavel::platform::internal {

// Units outside A-Z, accented letters included, pass through unchanged, so folding keeps a name's
// length and callers may compare sizes first.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  return c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

namespace {
char FoldByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldByte(a[i]) != FoldByte(b[i])) return false;
  }
  return true;
}

bool LessNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const auto x = static_cast<unsigned char>(FoldByte(a[i]));
    const auto y = static_cast<unsigned char>(FoldByte(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only when the folded names are equal: "ABC" and "abc" still get a fixed order, and
  // only identical names count as equivalent.
  return a < b;
}

// An empty result is the refusal: one bad character rejects the whole name rather than being
// dropped, so two different spellings do not merge into one.
std::string PlainLowerName(std::u16string_view name) {
  if (name.empty() || name.size() > 64) return {};
  std::string out;
  for (char16_t c : name) {
    const char16_t folded = FoldCase(c);
    const bool ok = (folded >= u'a' && folded <= u'z') || (folded >= u'0' && folded <= u'9') || folded == u'_' ||
                    folded == u'-';
    if (!ok) return {};
    out += static_cast<char>(folded);
  }
  return out;
}

namespace {
// The percent sign is not kept, which makes decoding unambiguous. Bytes from 0x80 up are kept, so
// multi-byte UTF-8 characters stay whole.
bool KeptInFileName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '+' || c == ',' || c == '(' || c == ')' || c == '!' || c == '=' || c == '@' ||
         c >= 0x80;
}
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string PercentEncode(std::string_view bytes, bool (*keep)(unsigned char)) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps the table indexes in 0 to 15. A dot, 0x2E, gives indexes 2 and 14 and
  // so becomes "%2E".
  for (unsigned char c : bytes) {
    if (keep(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string EncodeFileName(std::string_view utf8) {
  if (utf8.empty()) return "%";  // the empty name has a spelling of its own
  return PercentEncode(utf8, KeptInFileName);
}

std::optional<std::string> DecodeFileName(std::string_view encoded) {
  // A lone "%" cannot be confused with an escape, because PercentEncode puts two digits after each
  // one it writes.
  if (encoded == "%") return std::string();
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // Plain bytes are accepted as they stand, even those EncodeFileName would have escaped, so
    // decoding is no check on the name.
    if (encoded[i] != '%') {
      out += encoded[i];
      continue;
    }
    // Both digits must be there: "%4" has size 2 and fails at i = 0, while "%41" has size 3 and
    // gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int hi = HexValue(encoded[i + 1]);
    const int lo = HexValue(encoded[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

void UniqueFd::Reset() {
  if (fd_ >= 0) ::close(fd_);
  // Forgetting the number prevents a second close, which could hit an unrelated file that has
  // since been given the same descriptor.
  fd_ = -1;
}

bool LockWithTimeout(int fd, bool exclusive, int timeoutMs) {
  // flock has no timeout of its own, so the lock is polled without blocking, about once a
  // millisecond.
  const int op = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    if (::flock(fd, op) == 0) return true;
    // Only a lock held elsewhere or an interrupting signal is worth another try; other errors fail
    // at once.
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    // Tested after the attempt, so a timeout of 0 still tries once.
    if (MonotonicMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

UniqueFd LockFile(const std::filesystem::path& path, int timeoutMs) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.Valid()) return fd;
  // The opened descriptor closes on this return, but a file just created stays on disk.
  if (!LockWithTimeout(fd.Get(), true, timeoutMs)) return UniqueFd();
  return fd;
}

namespace {
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Tells apart temporaries made by different threads or successive writes of one process.
std::atomic<unsigned> g_tempCounter{0};

constexpr std::string_view kTempMark = ".tmp";

// The writer's process id in a temporary's name (".<name>.tmp<pid>-<n>"), or 0 when the name is
// not one of ours.
pid_t TempWriter(std::string_view name) {
  // The last mark counts, since the target's own name may contain ".tmp": ".a.tmp.tmp12-0" still
  // yields 12.
  const std::size_t mark = name.rfind(kTempMark);
  if (name.empty() || name[0] != '.' || mark == std::string_view::npos) return 0;
  const std::string_view tail = name.substr(mark + kTempMark.size());
  const std::size_t dash = tail.find('-');
  // At most nine digits are accepted, so the conversion below cannot overflow.
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == tail.size()) return 0;
  const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
  if (!digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(tail.substr(0, dash))));
}

// Signal 0 only probes. A process we may not signal gives EPERM, not ESRCH, and so counts as
// running.
bool ProcessEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A writer killed between creating its temporary and renaming it leaves the temporary behind;
// the next writer in the folder takes away those whose process has ended. A live writer's (the
// process exists, or the file is still locked) is never touched.
void RemoveDeadTemporaries(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const pid_t writer = TempWriter(name);
    if (writer <= 0 || !ProcessEnded(writer)) continue;
    // O_NOFOLLOW makes the open fail on a symbolic link, which is then left in place.
    UniqueFd fd(::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Valid() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlink(entry.path().c_str());
  }
}
}  // namespace

int InjectedWriteFault(const std::filesystem::path& hostPath, bool grows) {
  const auto text = ReadWholeFile(DeviceRoot() / kWriteFaultsFile);
  if (!text) return 0;
  const std::string path = hostPath.lexically_normal().string();
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    // Only the first space splits the line, so the folder part may contain spaces.
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string kind = line.substr(0, space);
    const std::string folder = (DeviceRoot() / line.substr(space + 1)).lexically_normal().string();
    // The slash test stops a fault on "/d/card" from also hitting "/d/card2/a".
    const bool inside = path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
    if (!inside) continue;
    if (kind == "read-only") return EROFS;
    // A "full" line passed over for an operation that needs no space does not end the search; a
    // later line may still apply.
    if (kind == "full" && grows) return ENOSPC;
  }
  return 0;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  if (const int fault = InjectedWriteFault(path, true)) {
    errno = fault;
    return false;
  }
  RemoveDeadTemporaries(path.parent_path());
  // For "a.txt" in process 1234 the first name is ".a.txt.tmp1234-0". It lies in the target's
  // folder because rename cannot cross file systems.
  const std::filesystem::path temp =
      path.parent_path() / ("." + path.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) +
                            "-" + std::to_string(g_tempCounter++));
  {
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.Valid()) return false;
    ::flock(fd.Get(), LOCK_EX);  // held while written: marks it live to other writers' clean-up
    // Synced before the rename; otherwise a crash could leave the final name on incomplete
    // content.
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable. A failure here is not reported, as the new
  // content is already in place.
  UniqueFd folder(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file sets a failure flag on the buffer, not on the input, so it comes back as an
  // empty string rather than nullopt.
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

std::int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string HashHex(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen digits, zero-padded, and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace karavel::platform::internal

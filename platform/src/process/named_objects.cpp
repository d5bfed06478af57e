#include "karavel/platform/named_objects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "internal.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"

namespace karavel::platform {
namespace internal {
namespace fs = std::filesystem;

namespace {
constexpr int kLockTimeoutMs = 5000;
constexpr std::size_t kMaxMappingSize = 64u << 20;
constexpr std::size_t kMaxNameUnits = 260;

std::optional<fs::path> ObjectPath(const char* kind, std::u16string_view name) {
  if (name.empty() || name.size() > kMaxNameUnits || name.find(u'\0') != std::u16string_view::npos) {
    return std::nullopt;
  }
  const std::string utf8 = Utf16ToUtf8(name);
  std::string file = EncodeFileName(utf8);
  if (file.size() > 200) file = file.substr(0, 150) + "~" + HashHex(utf8);
  const fs::path folder = RunFolder() / kind;
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder / file;
}
}  // namespace

// One open handle on a named object: its own open file description, holding a shared lock on the
// object's file. The object is there while anyone holds that lock; transitions between "there" and
// "gone" are made under the kind's folder lock.
class NamedHold {
 public:
  enum class Mode { Create, Open };
  using Prepare = std::function<bool(int fd, bool fresh)>;

  static std::unique_ptr<NamedHold> Acquire(const fs::path& path, Mode mode, bool* existed, const Prepare& prepare,
                                            std::vector<fs::path> companions = {}) {
    const UniqueFd folderLock = LockFile(path.parent_path() / ".lock", kLockTimeoutMs);
    if (!folderLock.Valid()) return nullptr;
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | (mode == Mode::Create ? O_CREAT : 0), 0600));
    if (!fd.Valid()) return nullptr;
    const bool fresh = ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;  // nobody holds it: new or left by the dead
    if (fresh && mode == Mode::Open) {
      ::unlink(path.c_str());
      for (const fs::path& p : companions) ::unlink(p.c_str());
      return nullptr;
    }
    if (prepare && !prepare(fd.Get(), fresh)) {
      if (fresh) ::unlink(path.c_str());
      return nullptr;
    }
    if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) return nullptr;
    if (existed != nullptr) *existed = !fresh;
    auto hold = std::unique_ptr<NamedHold>(new NamedHold);
    hold->path_ = path;
    hold->fd_ = std::move(fd);
    hold->companions_ = std::move(companions);
    return hold;
  }

  // Another handle on the same object (a view holds one of its own).
  std::unique_ptr<NamedHold> Duplicate() const {
    return Acquire(path_, Mode::Open, nullptr, {}, companions_);
  }

  ~NamedHold() {
    const UniqueFd folderLock = LockFile(path_.parent_path() / ".lock", kLockTimeoutMs);
    // The last holder takes the object away with it.
    if (folderLock.Valid() && ::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) {
      ::unlink(path_.c_str());
      for (const fs::path& p : companions_) ::unlink(p.c_str());
    }
  }

  int fd() const { return fd_.Get(); }
  const fs::path& path() const { return path_; }

 private:
  NamedHold() = default;
  fs::path path_;
  UniqueFd fd_;
  std::vector<fs::path> companions_;
};

}  // namespace internal

using internal::NamedHold;

// --- views ---

MappedView::~MappedView() { Unmap(); }

MappedView::MappedView(MappedView&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), hold_(std::move(other.hold_)) {}

MappedView& MappedView::operator=(MappedView&& other) noexcept {
  if (this != &other) {
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    hold_ = std::move(other.hold_);
  }
  return *this;
}

void MappedView::Unmap() {
  if (data_ != nullptr) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
  hold_.reset();
}

// --- mappings ---

FileMapping::FileMapping() = default;
FileMapping::~FileMapping() = default;
FileMapping::FileMapping(FileMapping&&) noexcept = default;
FileMapping& FileMapping::operator=(FileMapping&&) noexcept = default;

namespace {
std::optional<std::size_t> FileSize(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) return std::nullopt;
  return static_cast<std::size_t>(st.st_size);
}

std::mutex g_faultsMutex;
std::map<std::u16string, MappingFault, std::less<>> g_mappingFaults;

MappingFault FaultOf(std::u16string_view name) {
  const std::lock_guard lock(g_faultsMutex);
  const auto found = g_mappingFaults.find(name);
  return found == g_mappingFaults.end() ? MappingFault::None : found->second;
}
}  // namespace

void SetMappingFault(std::u16string_view name, MappingFault fault) {
  const std::lock_guard lock(g_faultsMutex);
  if (fault == MappingFault::None) {
    g_mappingFaults.erase(std::u16string(name));
  } else {
    g_mappingFaults[std::u16string(name)] = fault;
  }
}

std::optional<FileMapping> FileMapping::Acquire(std::u16string_view name, bool create, std::size_t size,
                                                bool* alreadyExisted) {
  if (FaultOf(name) == MappingFault::Create) return std::nullopt;
  const auto path = internal::ObjectPath("mappings", name);
  if (!path || (create && (size == 0 || size > internal::kMaxMappingSize))) return std::nullopt;
  std::size_t actual = 0;
  auto prepare = [&](int fd, bool fresh) {
    // A new mapping starts zero-filled; an existing one keeps its size and content.
    if (create && fresh && (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)) return false;
    const auto current = FileSize(fd);
    if (!current) return false;
    actual = *current;
    return true;
  };
  auto hold = NamedHold::Acquire(*path, create ? NamedHold::Mode::Create : NamedHold::Mode::Open, alreadyExisted,
                                 prepare);
  if (!hold) return std::nullopt;
  FileMapping mapping;
  mapping.hold_ = std::move(hold);
  mapping.size_ = actual;
  mapping.name_ = name;
  return mapping;
}

std::optional<FileMapping> FileMapping::Create(std::u16string_view name, std::size_t size, bool* alreadyExisted) {
  return Acquire(name, true, size, alreadyExisted);
}

std::optional<FileMapping> FileMapping::Open(std::u16string_view name) { return Acquire(name, false, 0, nullptr); }

MappedView FileMapping::MapView(bool writable) const {
  MappedView view;
  if (!hold_ || FaultOf(name_) == MappingFault::View) return view;
  auto hold = hold_->Duplicate();
  if (!hold) return view;
  void* data = ::mmap(nullptr, size_, PROT_READ | (writable ? PROT_WRITE : 0), MAP_SHARED, hold->fd(), 0);
  if (data == MAP_FAILED) return view;
  view.data_ = data;
  view.size_ = size_;
  view.hold_ = std::move(hold);
  return view;
}

void FileMapping::Close() {
  hold_.reset();
  size_ = 0;
}

// --- mutexes ---

namespace internal {

// A named mutex as one process sees it: which of its threads owns it, and how many times. While
// one of its threads owns it the process holds an exclusive lock on the mutex's owner file, so
// other processes wait, and a process that dies lets go. All handles of a process to one mutex
// share this, so ownership follows the thread, not the handle.
class MutexOwnership : public std::enable_shared_from_this<MutexOwnership> {
 public:
  explicit MutexOwnership(UniqueFd ownerFd) : ownerFd_(std::move(ownerFd)) {}

  // The process's state for the mutex whose owner file is `ownerPath`, shared by all its handles.
  static std::shared_ptr<MutexOwnership> For(const fs::path& ownerPath);

  bool Wait(int timeoutMs);
  bool Release();
  // `thread` ended while owning it: the mutex is abandoned, and the next wait takes it.
  void Abandon(std::thread::id thread);

 private:
  bool TryTake(std::thread::id self);
  void LetGo();

  std::mutex mutex_;
  std::condition_variable changed_;
  UniqueFd ownerFd_;
  std::optional<std::thread::id> owner_;
  int count_ = 0;
};

namespace {
// The mutexes a thread has owned, abandoned if it still owns them when it ends.
struct ThreadOwnerships {
  std::vector<std::weak_ptr<MutexOwnership>> owned;
  ~ThreadOwnerships() {
    for (const auto& weak : owned) {
      if (const auto ownership = weak.lock()) ownership->Abandon(std::this_thread::get_id());
    }
  }
  void Add(const std::shared_ptr<MutexOwnership>& ownership) {
    std::erase_if(owned, [](const std::weak_ptr<MutexOwnership>& w) { return w.expired(); });
    for (const auto& w : owned) {
      if (w.lock() == ownership) return;
    }
    owned.push_back(ownership);
  }
};
thread_local ThreadOwnerships t_ownerships;

std::mutex g_ownershipsMutex;
std::map<std::string, std::weak_ptr<MutexOwnership>> g_ownerships;
}  // namespace

std::shared_ptr<MutexOwnership> MutexOwnership::For(const fs::path& ownerPath) {
  const std::lock_guard lock(g_ownershipsMutex);
  std::erase_if(g_ownerships, [](const auto& entry) { return entry.second.expired(); });
  if (auto existing = g_ownerships[ownerPath.string()].lock()) return existing;
  UniqueFd fd(::open(ownerPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.Valid()) return nullptr;
  auto ownership = std::make_shared<MutexOwnership>(std::move(fd));
  g_ownerships[ownerPath.string()] = ownership;
  return ownership;
}

bool MutexOwnership::TryTake(std::thread::id self) {
  if (owner_ == self) {
    ++count_;
    return true;
  }
  if (owner_ || ::flock(ownerFd_.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  owner_ = self;
  count_ = 1;
  return true;
}

void MutexOwnership::LetGo() {
  owner_.reset();
  count_ = 0;
  ::flock(ownerFd_.Get(), LOCK_UN);
  changed_.notify_all();
}

bool MutexOwnership::Wait(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto self = std::this_thread::get_id();
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::unique_lock lock(mutex_);
  while (!TryTake(self)) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // A thread of this process gives notice when it lets go; another process does not, so look
    // again shortly.
    changed_.wait_until(lock, owner_ ? deadline : std::min(deadline, now + std::chrono::milliseconds(1)));
  }
  if (count_ == 1) t_ownerships.Add(shared_from_this());
  return true;
}

bool MutexOwnership::Release() {
  const std::lock_guard lock(mutex_);
  if (owner_ != std::this_thread::get_id()) return false;
  if (--count_ == 0) LetGo();
  return true;
}

void MutexOwnership::Abandon(std::thread::id thread) {
  const std::lock_guard lock(mutex_);
  if (owner_ == thread) LetGo();
}

}  // namespace internal

using internal::MutexOwnership;

NamedMutex::NamedMutex() = default;
NamedMutex::~NamedMutex() { Close(); }
NamedMutex::NamedMutex(NamedMutex&&) noexcept = default;

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
  if (this != &other) {
    Close();
    ownership_ = std::move(other.ownership_);
    hold_ = std::move(other.hold_);
  }
  return *this;
}

std::optional<NamedMutex> NamedMutex::Acquire(std::u16string_view name, bool create, bool* alreadyExisted) {
  const auto path = internal::ObjectPath("mutexes", name);
  if (!path) return std::nullopt;
  const std::filesystem::path owner = path->string() + ".owner";
  auto hold = NamedHold::Acquire(*path, create ? NamedHold::Mode::Create : NamedHold::Mode::Open, alreadyExisted, {},
                                 {owner});
  if (!hold) return std::nullopt;
  auto ownership = MutexOwnership::For(owner);
  if (!ownership) return std::nullopt;
  NamedMutex mutex;
  mutex.hold_ = std::move(hold);
  mutex.ownership_ = std::move(ownership);
  return mutex;
}

std::optional<NamedMutex> NamedMutex::Create(std::u16string_view name, bool initialOwner, bool* alreadyExisted) {
  auto mutex = Acquire(name, true, alreadyExisted);
  if (mutex && initialOwner) mutex->Wait(0);
  return mutex;
}

std::optional<NamedMutex> NamedMutex::Open(std::u16string_view name) { return Acquire(name, false, nullptr); }

bool NamedMutex::Wait(int timeoutMs) { return ownership_ && ownership_->Wait(timeoutMs); }

bool NamedMutex::Release() { return ownership_ && ownership_->Release(); }

void NamedMutex::Close() {
  // The process's last handle takes its lock on the owner file with it.
  ownership_.reset();
  hold_.reset();
}

}  // namespace karavel::platform

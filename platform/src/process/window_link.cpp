// Top-level windows as other programs see them: the handle counter, the registration files under
// run/windows, and one listening Unix-domain socket per window.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <thread>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "window_internal.h"

namespace karavel::platform::internal {
namespace fs = std::filesystem;

struct Registration {
  WindowHandle handle = 0;
  fs::path info;
  fs::path alive;
  UniqueFd aliveLock;
  int listener = -1;  // owned by the listener thread once handed over
};

namespace {

constexpr std::uint32_t kRequestMagic = 0x4B565731;  // "KVW1"
constexpr std::uint32_t kReplyMagic = 0x4B565752;    // "KVWR"
constexpr std::uint32_t kKindSend = 0;
constexpr std::uint32_t kKindPost = 1;
constexpr int kLockTimeoutMs = 5000;
constexpr int kRequestReadMs = 1000;
constexpr WindowHandle kFirstHandle = 0x10000;

struct Request {
  std::uint32_t magic;
  std::uint32_t kind;
  std::uint32_t window;
  std::uint32_t message;
  std::uint64_t wParam;
  std::int64_t lParam;
};
struct Reply {
  std::uint32_t magic;
  std::uint32_t status;  // 0 handled; 1 no such window
  std::int64_t result;
};

fs::path WindowsFolder() {
  const fs::path folder = RunFolder() / "windows";
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

sockaddr_un SocketAddress(WindowHandle window, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "karavel-" + DevicePrefix() + "-w" + std::to_string(window);
  // An abstract name (leading NUL): it vanishes with its program and needs no path length.
  std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 2));
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// The peer's process, or nullopt when it is not a program of this user.
std::optional<pid_t> SameUserPeer(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != ::geteuid()) {
    return std::nullopt;
  }
  return credentials.pid;
}

bool SameUser(int fd) { return SameUserPeer(fd).has_value(); }

// Reads or writes exactly `size` bytes on a non-blocking socket before the deadline.
bool Transfer(int fd, void* data, std::size_t size, bool reading, std::int64_t deadline) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = reading ? ::recv(fd, bytes + done, size - done, 0)
                              : ::send(fd, bytes + done, size - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
    const std::int64_t remaining = deadline - MonotonicMs();
    if (remaining <= 0) return false;
    pollfd p{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
    ::poll(&p, 1, static_cast<int>(remaining));
  }
  return true;
}

void SendReply(int fd, std::uint32_t status, std::int64_t result) {
  Reply reply{kReplyMagic, status, result};
  Transfer(fd, &reply, sizeof reply, false, MonotonicMs() + kRequestReadMs);
}

// Queues a whole request for the window's thread (a send keeps its connection for the reply).
void Dispatch(UniqueFd connection, const Request& request, WindowHandle window) {
  if (request.magic != kRequestMagic || request.window != window ||
      (request.kind != kKindSend && request.kind != kKindPost)) {
    return;
  }
  const auto owner = OwnerOf(window);
  if (!owner) {
    SendReply(connection.Get(), 1, 0);
    return;
  }
  const Message message{window, request.message, static_cast<std::uintptr_t>(request.wParam),
                        static_cast<std::intptr_t>(request.lParam)};
  if (request.kind == kKindPost) {
    {
      std::lock_guard lock(owner->mutex);
      owner->posted.push_back(message);
    }
    owner->Wake();
    SendReply(connection.Get(), 0, 0);
    return;
  }
  auto sent = std::make_shared<SentMessage>();
  sent->message = message;
  sent->replyTo = std::move(connection);
  {
    std::lock_guard lock(owner->mutex);
    owner->sent.push_back(sent);
  }
  owner->Wake();
}

// A connection whose request is still coming in, or has come in and waits for an older one from
// the same program.
struct Incoming {
  UniqueFd fd;
  WindowHandle window = 0;
  pid_t peer = 0;
  std::int64_t deadline = 0;
  Request request{};
  std::size_t received = 0;
  bool whole = false;
};

enum class ReadState { Whole, More, Failed };

ReadState ReadSome(Incoming& in) {
  auto* bytes = reinterpret_cast<char*>(&in.request);
  while (in.received < sizeof in.request) {
    const ssize_t n = ::recv(in.fd.Get(), bytes + in.received, sizeof in.request - in.received, 0);
    if (n > 0) {
      in.received += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return ReadState::More;
    return ReadState::Failed;
  }
  in.whole = true;
  return ReadState::Whole;
}

// One thread per program serves the connections of all its windows. It waits on every listening
// socket and every connection at once, so a client that sends nothing (or half a request) holds
// up no other: each connection has its own deadline, and past kMaxIncoming open ones the oldest
// that is still incomplete is dropped. One program's requests are handed on in the order it
// connected, so its posts keep their order.
class ListenerThread {
 public:
  static ListenerThread& Get() {
    static ListenerThread* listener = new ListenerThread;
    return *listener;
  }
  void Add(int fd, WindowHandle window) {
    {
      std::lock_guard lock(mutex_);
      sockets_[fd] = window;
    }
    Wake();
  }
  void Remove(int fd) {
    {
      std::lock_guard lock(mutex_);
      sockets_.erase(fd);
      closing_.push_back(fd);
    }
    Wake();
  }

 private:
  static constexpr std::size_t kMaxIncoming = 32;

  ListenerThread() : wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) { std::thread([this] { Run(); }).detach(); }
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.Get(), &one, sizeof one);
  }
  std::map<int, WindowHandle> Listeners() {
    std::lock_guard lock(mutex_);
    for (int fd : closing_) ::close(fd);  // closed here, so poll never sees a reused number
    closing_.clear();
    return sockets_;
  }
  // Makes room for one more: drops the oldest connection whose request has not come in.
  void DropOldestIdle() {
    for (auto it = incoming_.begin(); it != incoming_.end(); ++it) {
      if (it->whole || ReadSome(*it) == ReadState::Whole) continue;
      incoming_.erase(it);
      return;
    }
  }
  void AcceptSome(int listener, WindowHandle window) {
    for (std::size_t taken = 0; taken < kMaxIncoming; ++taken) {
      UniqueFd client(::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!client.Valid()) return;
      const auto peer = SameUserPeer(client.Get());
      if (!peer) continue;
      if (incoming_.size() >= kMaxIncoming) DropOldestIdle();
      incoming_.push_back({std::move(client), window, *peer, MonotonicMs() + kRequestReadMs});
      ReadSome(incoming_.back());
    }
  }
  void ServeIncoming() {
    const std::int64_t now = MonotonicMs();
    std::set<pid_t> waiting;  // programs with an older request still coming in
    for (auto it = incoming_.begin(); it != incoming_.end();) {
      const ReadState state = it->whole ? ReadState::Whole : ReadSome(*it);
      if (state == ReadState::Failed || (state == ReadState::More && now >= it->deadline)) {
        it = incoming_.erase(it);
      } else if (state == ReadState::Whole && !waiting.contains(it->peer)) {
        Dispatch(std::move(it->fd), it->request, it->window);
        it = incoming_.erase(it);
      } else {
        waiting.insert(it->peer);
        ++it;
      }
    }
  }
  int PollTimeout() const {
    std::optional<std::int64_t> nearest;
    for (const Incoming& in : incoming_) {
      if (!in.whole) nearest = std::min(nearest.value_or(in.deadline), in.deadline);
    }
    if (!nearest) return -1;
    return static_cast<int>(std::max<std::int64_t>(0, *nearest - MonotonicMs()));
  }
  void Run() {
    for (;;) {
      const std::map<int, WindowHandle> listeners = Listeners();
      std::vector<pollfd> fds{{wake_.Get(), POLLIN, 0}};
      for (const auto& [fd, window] : listeners) fds.push_back({fd, POLLIN, 0});
      for (const Incoming& in : incoming_) {
        if (!in.whole) fds.push_back({in.fd.Get(), POLLIN, 0});
      }
      ::poll(fds.data(), fds.size(), PollTimeout());
      std::uint64_t count = 0;
      [[maybe_unused]] const auto read = ::read(wake_.Get(), &count, sizeof count);
      std::size_t i = 1;
      for (const auto& [fd, window] : listeners) {
        if ((fds[i++].revents & POLLIN) != 0) AcceptSome(fd, window);
      }
      ServeIncoming();
    }
  }

  std::mutex mutex_;
  std::map<int, WindowHandle> sockets_;
  std::vector<int> closing_;
  std::deque<Incoming> incoming_;  // only the thread itself touches these
  UniqueFd wake_;
};

std::string EncodeText(std::u16string_view text) {
  return PercentEncode(Utf16ToUtf8(text), [](unsigned char c) { return c >= 0x20 && c != '%' && c != 0x7F; });
}

struct WindowInfo {
  WindowHandle handle = 0;
  std::u16string className;
  std::u16string title;
};

std::optional<WindowInfo> ReadInfo(const fs::path& file) {
  const auto text = ReadWholeFile(file);
  if (!text) return std::nullopt;
  WindowInfo info;
  std::size_t start = 0;
  while (start < text->size()) {
    auto end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    start = end + 1;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const auto value = DecodeFileName(line.substr(equals + 1));
    if (!value) return std::nullopt;
    if (line.compare(0, equals, "class") == 0) info.className = Utf8ToUtf16(*value);
    if (line.compare(0, equals, "title") == 0) info.title = Utf8ToUtf16(*value);
  }
  return info;
}

bool WriteInfo(const Registration& r, std::u16string_view className, std::u16string_view title) {
  const std::string text = "pid=" + std::to_string(::getpid()) + "\nclass=" + EncodeText(className) +
                           "\ntitle=" + EncodeText(title) + "\n";
  return WriteFileAtomically(r.info, text);
}

// A registration is live while its program holds the shared lock on its ".alive" file: the lock
// goes with the program, however it ends. A dead one is cleared away by whoever finds it.
bool CheckAlive(const fs::path& info, const fs::path& alive) {
  UniqueFd fd(::open(alive.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.Valid()) {
    ::unlink(info.c_str());
    return false;
  }
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return true;
  ::unlink(info.c_str());
  ::unlink(alive.c_str());
  return false;
}

// True when `fd` is still the file at `path` (a sweeper may have removed the path meanwhile).
bool SameFile(int fd, const fs::path& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

std::optional<WindowHandle> HandleFromName(const std::string& stem) {
  if (stem.empty() || stem.size() > 10 || stem.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const unsigned long value = std::stoul(stem);
  if (value == 0 || value > 0x7FFFFFFF) return std::nullopt;
  return static_cast<WindowHandle>(value);
}

}  // namespace

namespace {
constexpr std::size_t kCounterWidth = 10;  // every handle fits in ten digits

// The highest handle any registration under run/windows names: where a counter that cannot be
// read starts again from.
unsigned long HighestRegisteredHandle() {
  unsigned long highest = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(WindowsFolder(), ec)) {
    const auto handle = HandleFromName(entry.path().stem().string());
    if (handle) highest = std::max<unsigned long>(highest, *handle);
  }
  return highest;
}

bool Registered(unsigned long handle) {
  const fs::path folder = WindowsFolder();
  const std::string stem = std::to_string(handle);
  std::error_code ec;
  return fs::exists(folder / (stem + ".info"), ec) || fs::exists(folder / (stem + ".alive"), ec);
}

std::optional<unsigned long> ReadCounter(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return std::nullopt;
  std::string_view digits(text, static_cast<std::size_t>(n));
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r' || digits.back() == ' ')) {
    digits.remove_suffix(1);
  }
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  const auto value = HandleFromName(std::string(digits));
  if (!value) return std::nullopt;
  return *value;
}

// Overwrites the counter in place, never truncating first, so a program killed at any point
// leaves the old number or the new one. The tail is cut only once the new number is there (an
// older, longer text may remain).
bool WriteCounter(int fd, unsigned long value) {
  std::string text = std::to_string(value);
  text.insert(0, kCounterWidth - text.size(), '0');
  return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
         ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}
}  // namespace

// The last handle given out is kept, ten digits, in run/handles (whose lock serialises the
// programs) and again in run/handles.copy. A counter that cannot be read (another hand wrote to
// it) is taken from the other; with both lost, numbering starts again above every handle still
// registered.
WindowHandle AllocateHandle() {
  const UniqueFd fd = LockFile(RunFolder() / "handles", kLockTimeoutMs);
  const UniqueFd copy(::open((RunFolder() / "handles.copy").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.Valid() || !copy.Valid()) return 0;
  const auto counter = ReadCounter(fd.Get());
  const auto copied = ReadCounter(copy.Get());
  unsigned long last = kFirstHandle - 1;
  if (counter || copied) {
    last = std::max({last, counter.value_or(0), copied.value_or(0)});
  } else {
    last = std::max(last, HighestRegisteredHandle());
  }
  // A counter set back by hand would hand out a handle a window still has: go above them all.
  if (Registered(last + 1)) last = std::max(last, HighestRegisteredHandle());
  if (last >= 0x7FFFFFFF) return 0;
  if (!WriteCounter(fd.Get(), last + 1) || !WriteCounter(copy.Get(), last + 1)) return 0;
  return static_cast<WindowHandle>(last + 1);
}

namespace {
// Creates and share-locks the ".alive" file. A sweeper that found it still unlocked may remove it
// before the lock is taken; then the lock is on a file nobody can see, and it is made again.
bool TakeAliveLock(Registration& r) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    r.aliveLock = UniqueFd(::open(r.alive.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!r.aliveLock.Valid() || !LockWithTimeout(r.aliveLock.Get(), false, kLockTimeoutMs)) return false;
    if (SameFile(r.aliveLock.Get(), r.alive)) return true;
  }
  return false;
}
}  // namespace

std::shared_ptr<Registration> RegisterWindow(WindowHandle window, std::u16string_view className,
                                             std::u16string_view title, bool& taken) {
  taken = false;
  auto r = std::make_shared<Registration>();
  r->handle = window;
  r->info = WindowsFolder() / (std::to_string(window) + ".info");
  r->alive = WindowsFolder() / (std::to_string(window) + ".alive");
  if (!TakeAliveLock(*r)) return nullptr;
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  socklen_t length = 0;
  const sockaddr_un address = SocketAddress(window, length);
  const bool bound =
      listener.Valid() && ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
  // The socket's name is the number: a live window holds it, registered or not. Its files, if
  // any, are its own; a lock file made here is cleared by the next sweep.
  taken = listener.Valid() && !bound && errno == EADDRINUSE;
  if (taken) return nullptr;
  if (!bound || ::listen(listener.Get(), 16) != 0) {
    ::unlink(r->alive.c_str());
    return nullptr;
  }
  // The info file comes last: a window that can be found can also be reached.
  if (!WriteInfo(*r, className, title)) {
    ::unlink(r->alive.c_str());
    return nullptr;
  }
  r->listener = listener.Release();
  ListenerThread::Get().Add(r->listener, window);
  return r;
}

void UpdateRegistration(Registration& registration, std::u16string_view className, std::u16string_view title) {
  WriteInfo(registration, className, title);
}

void Unregister(const std::shared_ptr<Registration>& registration) {
  if (registration->listener < 0) return;
  ::unlink(registration->info.c_str());
  ::unlink(registration->alive.c_str());
  registration->aliveLock.Reset();
  ListenerThread::Get().Remove(registration->listener);
  registration->listener = -1;
}

// Every registration is checked, whatever the lookup asks for, so the entries of killed programs
// never pile up and slow the lookups down.
std::vector<WindowHandle> LiveRegistrations(const fs::path& folder) {
  std::set<WindowHandle> handles;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".info" && path.extension() != ".alive") continue;
    if (const auto handle = HandleFromName(path.stem().string())) handles.insert(*handle);
  }
  std::vector<WindowHandle> live;
  for (const WindowHandle handle : handles) {
    const std::string stem = std::to_string(handle);
    if (CheckAlive(folder / (stem + ".info"), folder / (stem + ".alive"))) live.push_back(handle);
  }
  return live;
}

void SweepStaleRegistrations() {
  const fs::path folder = DeviceRoot() / "run" / "windows";
  std::error_code ec;
  if (fs::is_directory(folder, ec)) LiveRegistrations(folder);
}

bool IsRemoteWindowAlive(WindowHandle window) {
  const fs::path folder = WindowsFolder();
  const std::string stem = std::to_string(window);
  std::error_code ec;
  if (!fs::exists(folder / (stem + ".info"), ec)) return false;
  return CheckAlive(folder / (stem + ".info"), folder / (stem + ".alive"));
}

namespace {

enum class Connected { Yes, Busy, Gone };

// Connects to a window's socket: Busy when its program has not taken up earlier connections yet
// (a full backlog), Gone when nobody listens there.
Connected Connect(WindowHandle window, UniqueFd& fd) {
  fd = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return Connected::Gone;
  socklen_t length = 0;
  const sockaddr_un address = SocketAddress(window, length);
  if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    return SameUser(fd.Get()) ? Connected::Yes : Connected::Gone;
  }
  return errno == EAGAIN ? Connected::Busy : Connected::Gone;
}

Request MakeRequest(WindowHandle window, const Message& message, std::uint32_t kind) {
  return Request{kRequestMagic, kind, window, message.message, static_cast<std::uint64_t>(message.wParam),
                 static_cast<std::int64_t>(message.lParam)};
}

// Writes a post into a fresh connection; the receiving program reads it whenever it runs, even
// after this end has closed.
bool WritePost(WindowHandle window, const Message& message, UniqueFd& fd) {
  Request request = MakeRequest(window, message, kKindPost);
  return Transfer(fd.Get(), &request, sizeof request, false, MonotonicMs() + kRequestReadMs);
}

// Posts that found their window's program not taking connections (stopped, or flooded): kept in
// order per window and tried again until they go through or the window is gone.
class Outbox {
 public:
  static Outbox& Get() {
    static Outbox* outbox = new Outbox;
    return *outbox;
  }
  // Takes the post when earlier posts to the window still wait here, so the order holds.
  bool TakeIfWaiting(WindowHandle window, const Message& message) {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(window);
    if (it == waiting_.end()) return false;
    it->second.push_back(message);
    return true;
  }
  void Add(WindowHandle window, const Message& message) {
    std::lock_guard lock(mutex_);
    waiting_[window].push_back(message);
    if (!running_) {
      running_ = true;
      std::thread([this] { Run(); }).detach();
    }
  }

 private:
  static constexpr int kRetryMs = 5;

  // Delivers what it can of one window's posts; false once the window is done with (all delivered
  // or gone).
  bool Deliver(WindowHandle window) {
    for (;;) {
      Message next;
      {
        std::lock_guard lock(mutex_);
        auto& queue = waiting_[window];
        if (queue.empty()) {
          waiting_.erase(window);
          return false;
        }
        next = queue.front();
      }
      UniqueFd fd;
      const Connected state = Connect(window, fd);
      if (state == Connected::Busy) return true;
      const bool written = state == Connected::Yes && WritePost(window, next, fd);
      std::lock_guard lock(mutex_);
      if (!written) {
        waiting_.erase(window);
        return false;
      }
      waiting_[window].pop_front();
    }
  }
  void Run() {
    for (;;) {
      std::vector<WindowHandle> windows;
      {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
          running_ = false;
          return;
        }
        for (const auto& [window, queue] : waiting_) windows.push_back(window);
      }
      for (WindowHandle window : windows) Deliver(window);
      std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
  }

  std::mutex mutex_;
  std::map<WindowHandle, std::deque<Message>> waiting_;
  bool running_ = false;
};

}  // namespace

bool RemotePost(WindowHandle window, const Message& message) {
  Outbox& outbox = Outbox::Get();
  if (outbox.TakeIfWaiting(window, message)) return true;
  UniqueFd fd;
  switch (Connect(window, fd)) {
    case Connected::Yes:
      return WritePost(window, message, fd);
    case Connected::Busy:
      outbox.Add(window, message);
      return true;
    case Connected::Gone:
      break;
  }
  return false;
}

std::optional<std::intptr_t> RemoteSend(WindowHandle window, const Message& message, int timeoutMs) {
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  UniqueFd fd;
  for (;;) {
    const Connected state = Connect(window, fd);
    if (state == Connected::Yes) break;
    // A full backlog says "busy", not "gone": try again until the time is up.
    if (state == Connected::Gone || MonotonicMs() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Request request = MakeRequest(window, message, kKindSend);
  if (!Transfer(fd.Get(), &request, sizeof request, false, deadline)) return std::nullopt;
  const auto self = CurrentQueue();
  for (;;) {
    ServeSentMessages(self);
    const std::int64_t remaining = deadline - MonotonicMs();
    if (remaining <= 0) return std::nullopt;
    pollfd fds[2] = {{fd.Get(), POLLIN, 0}, {self->event.Get(), POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(remaining));
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      Reply reply{};
      if (!Transfer(fd.Get(), &reply, sizeof reply, true, deadline) || reply.magic != kReplyMagic ||
          reply.status != 0) {
        return std::nullopt;
      }
      return static_cast<std::intptr_t>(reply.result);
    }
    if ((fds[1].revents & POLLIN) != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto read = ::read(self->event.Get(), &count, sizeof count);
    }
  }
}

void ReplyRemote(SentMessage& sent) {
  SendReply(sent.replyTo.Get(), sent.delivered ? 0 : 1, sent.result);
  sent.replyTo.Reset();
}

}  // namespace karavel::platform::internal

namespace karavel::platform {

bool SetForegroundWindow(WindowHandle window) {
  if (!IsWindow(window)) return false;
  return internal::WriteFileAtomically(RunFolder() / "foreground", std::to_string(window));
}

WindowHandle GetForegroundWindow() {
  const auto text = internal::ReadWholeFile(RunFolder() / "foreground");
  if (!text) return 0;
  const auto handle = internal::HandleFromName(*text);
  return handle && IsWindow(*handle) ? *handle : 0;
}

std::vector<WindowHandle> FindWindows(std::optional<std::u16string_view> className,
                                     std::optional<std::u16string_view> title) {
  using namespace internal;
  const fs::path folder = WindowsFolder();
  std::vector<WindowHandle> found;
  for (const WindowHandle handle : LiveRegistrations(folder)) {
    const auto info = ReadInfo(folder / (std::to_string(handle) + ".info"));
    if (!info) continue;
    if (className && !EqualNoCase(info->className, *className)) continue;
    if (title && !EqualNoCase(info->title, *title)) continue;
    found.push_back(handle);
  }
  std::sort(found.begin(), found.end());
  return found;
}

WindowHandle FindWindow(std::optional<std::u16string_view> className, std::optional<std::u16string_view> title) {
  const std::vector<WindowHandle> all = FindWindows(className, title);
  return all.empty() ? 0 : all.back();
}

}  // namespace karavel::platform

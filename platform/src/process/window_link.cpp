// Top-level windows as other programs see them: the handle counter, the registration files under
// run/windows, and one listening Unix-domain socket per window.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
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

bool SameUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::geteuid();
}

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

// Takes one connection: checks the peer, reads the request and queues it for the window's thread.
void Accept(UniqueFd connection, WindowHandle window) {
  Request request{};
  if (!SameUser(connection.Get()) ||
      !Transfer(connection.Get(), &request, sizeof request, true, MonotonicMs() + kRequestReadMs) ||
      request.magic != kRequestMagic || request.window != window ||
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

// One thread per program accepts the connections of all its windows.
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
  ListenerThread() : wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) { std::thread([this] { Run(); }).detach(); }
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.Get(), &one, sizeof one);
  }
  void Run() {
    for (;;) {
      std::vector<pollfd> fds{{wake_.Get(), POLLIN, 0}};
      std::map<int, WindowHandle> sockets;
      {
        std::lock_guard lock(mutex_);
        for (int fd : closing_) ::close(fd);  // closed here, so poll never sees a reused number
        closing_.clear();
        sockets = sockets_;
      }
      for (const auto& [fd, window] : sockets) fds.push_back({fd, POLLIN, 0});
      ::poll(fds.data(), fds.size(), -1);
      std::uint64_t count = 0;
      [[maybe_unused]] const auto read = ::read(wake_.Get(), &count, sizeof count);
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if ((fds[i].revents & POLLIN) == 0) continue;
        for (;;) {
          const int client = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          if (client < 0) break;
          Accept(UniqueFd(client), sockets[fds[i].fd]);
        }
      }
    }
  }

  std::mutex mutex_;
  std::map<int, WindowHandle> sockets_;
  std::vector<int> closing_;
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

// A registration is live while its program holds the shared lock on its ".alive" file. A dead one
// is cleared away by whoever finds it.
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

std::optional<WindowHandle> HandleFromName(const std::string& stem) {
  if (stem.empty() || stem.size() > 10 || stem.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const unsigned long value = std::stoul(stem);
  if (value == 0 || value > 0x7FFFFFFF) return std::nullopt;
  return static_cast<WindowHandle>(value);
}

}  // namespace

WindowHandle AllocateHandle() {
  const UniqueFd fd = LockFile(RunFolder() / "handles", kLockTimeoutMs);
  if (!fd.Valid()) return 0;
  char text[32] = {};
  const ssize_t n = ::pread(fd.Get(), text, sizeof text - 1, 0);
  if (n < 0) return 0;
  unsigned long last = kFirstHandle - 1;
  if (n > 0) {
    // A counter that cannot be read is refused rather than restarted: handles are never reused.
    const auto given = HandleFromName(std::string(text, static_cast<std::size_t>(n)));
    if (!given) return 0;
    last = std::max<unsigned long>(last, *given);
  }
  if (last >= 0x7FFFFFFF) return 0;
  const std::string next = std::to_string(last + 1);
  if (::ftruncate(fd.Get(), 0) != 0 ||
      ::pwrite(fd.Get(), next.data(), next.size(), 0) != static_cast<ssize_t>(next.size())) {
    return 0;
  }
  return static_cast<WindowHandle>(last + 1);
}

std::shared_ptr<Registration> RegisterWindow(WindowHandle window, std::u16string_view className,
                                             std::u16string_view title) {
  auto r = std::make_shared<Registration>();
  r->handle = window;
  r->info = WindowsFolder() / (std::to_string(window) + ".info");
  r->alive = WindowsFolder() / (std::to_string(window) + ".alive");
  r->aliveLock = UniqueFd(::open(r->alive.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!r->aliveLock.Valid() || !LockWithTimeout(r->aliveLock.Get(), false, kLockTimeoutMs)) return nullptr;
  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  socklen_t length = 0;
  const sockaddr_un address = SocketAddress(window, length);
  if (!listener.Valid() || ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(listener.Get(), 16) != 0) {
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

bool IsRemoteWindowAlive(WindowHandle window) {
  const fs::path folder = WindowsFolder();
  const std::string stem = std::to_string(window);
  std::error_code ec;
  if (!fs::exists(folder / (stem + ".info"), ec)) return false;
  return CheckAlive(folder / (stem + ".info"), folder / (stem + ".alive"));
}

std::optional<std::intptr_t> RemoteSend(WindowHandle window, const Message& message, bool post, int timeoutMs) {
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  socklen_t length = 0;
  const sockaddr_un address = SocketAddress(window, length);
  for (;;) {
    if (!fd.Valid()) return std::nullopt;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) break;
    // A full backlog says "busy", not "gone": try again until the time is up.
    if (errno != EAGAIN || MonotonicMs() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Request request{kRequestMagic, post ? kKindPost : kKindSend, window, message.message,
                  static_cast<std::uint64_t>(message.wParam), static_cast<std::int64_t>(message.lParam)};
  if (!SameUser(fd.Get()) || !Transfer(fd.Get(), &request, sizeof request, false, deadline)) return std::nullopt;
  const auto self = CurrentQueue();
  for (;;) {
    if (!post) ServeSentMessages(self);
    const std::int64_t remaining = deadline - MonotonicMs();
    if (remaining <= 0) return std::nullopt;
    pollfd fds[2] = {{fd.Get(), POLLIN, 0}, {self->event.Get(), POLLIN, 0}};
    ::poll(fds, post ? 1 : 2, static_cast<int>(remaining));
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      Reply reply{};
      if (!Transfer(fd.Get(), &reply, sizeof reply, true, deadline) || reply.magic != kReplyMagic ||
          reply.status != 0) {
        return std::nullopt;
      }
      return static_cast<std::intptr_t>(reply.result);
    }
    if (!post && (fds[1].revents & POLLIN) != 0) {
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

WindowHandle FindWindow(std::optional<std::u16string_view> className, std::optional<std::u16string_view> title) {
  using namespace internal;
  const fs::path folder = WindowsFolder();
  WindowHandle found = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".info") continue;
    const auto handle = HandleFromName(entry.path().stem().string());
    if (!handle || *handle <= found) continue;
    const auto info = ReadInfo(entry.path());
    if (!info) continue;
    if (className && !EqualNoCase(info->className, *className)) continue;
    if (title && !EqualNoCase(info->title, *title)) continue;
    if (!CheckAlive(entry.path(), folder / (entry.path().stem().string() + ".alive"))) continue;
    found = *handle;
  }
  return found;
}

}  // namespace karavel::platform

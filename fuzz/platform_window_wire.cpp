// The window sockets, as any program of the user may write to them: connections carrying any
// bytes (whole requests, parts, junk, several at once) each end in a reply or a close, the window
// serves them all within the time limit, and it stays reachable.
//
// Input: up to 16 connections, each a length byte followed by that many bytes it sends.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "karavel/platform/device.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/window.h"

using namespace karavel::platform;

namespace {

constexpr std::size_t kMaxConnections = 16;
constexpr auto kServeTime = std::chrono::seconds(10);

// A window that takes every message and changes nothing (a fuzzed close or quit must not end it).
WindowHandle Window() {
  static const testing::ScopedDevice device;
  static const WindowHandle window = [] {
    WindowOptions options;
    options.className = u"FuzzWire";
    options.proc = [](WindowHandle, unsigned message, std::uintptr_t wParam, std::intptr_t) -> std::intptr_t {
      return message == kWmUser + 1 ? static_cast<std::intptr_t>(wParam + 1) : 0;
    };
    return CreateWindow(options);
  }();
  if (window == 0) std::abort();
  return window;
}

// Connects as another program would, to the window's abstract socket name.
int Connect(WindowHandle window) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "karavel-" + DevicePrefix() + "-w" + std::to_string(window);
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0) {
    std::abort();  // the window no longer listens
  }
  return fd;
}

// Serves the window's messages until every connection has been answered or closed by it.
void ServeUntilAllClosed(std::vector<int>& open) {
  const auto deadline = std::chrono::steady_clock::now() + kServeTime;
  while (!open.empty()) {
    if (std::chrono::steady_clock::now() > deadline) std::abort();  // a connection was never finished
    Message m;
    while (PeekMessage(m)) DispatchMessage(m);
    std::vector<pollfd> polls;
    for (int fd : open) polls.push_back({fd, POLLIN, 0});
    ::poll(polls.data(), polls.size(), 5);
    for (const pollfd& p : polls) {
      if (p.revents == 0) continue;
      char reply[64];
      if (::recv(p.fd, reply, sizeof reply, MSG_DONTWAIT) > 0) continue;
      ::close(p.fd);
      std::erase(open, p.fd);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const WindowHandle window = Window();
  std::vector<int> open;
  std::size_t at = 0;
  while (at < size && open.size() < kMaxConnections) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    const int fd = Connect(window);
    if (length > 0 && ::send(fd, data + at + 1, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) std::abort();
    ::shutdown(fd, SHUT_WR);
    open.push_back(fd);
    at += 1 + length;
  }
  ServeUntilAllClosed(open);
  return 0;
}

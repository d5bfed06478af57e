#pragma once
// What the automation server and the browser bridge share about their listening sockets.
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <string_view>

namespace karavel::ui::internal {

// Accepts connections on listenFd and hands each to onAccept, until stopping is set or wakeFd
// becomes readable.
inline void AcceptConnections(int listenFd, int wakeFd, const std::atomic<bool>& stopping,
                              const std::function<void(int)>& onAccept) {
  while (!stopping) {
    pollfd p[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (stopping || p[1].revents) return;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) onAccept(fd);
  }
}

// Sends all of data; false when the peer is gone.
inline bool SendAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace karavel::ui::internal

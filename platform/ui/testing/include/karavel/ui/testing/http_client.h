/*
 * Each call opens a connection of its own, sends one request and gathers the reply until a sized
 * body is complete, the server closes or the time runs out. HttpCall closes the socket it gets
 * from ConnectLoopback; other callers of ConnectLoopback own theirs. A refused connection or a
 * reply without a whole head leaves status at 0.
 */
#pragma once
// A minimal HTTP/1.1 client for the tests (loopback only, bounded in time).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>

namespace karavel::ui::testing {

struct HttpReply {
  int status = 0;
  std::string head, body;
  // Matches case and spacing exactly, anywhere in the head, status line included.
  bool Has(const std::string& header) const { return head.find(header) != std::string::npos; }
};

// A connected socket to 127.0.0.1:port; -1 when nothing listens there.
inline int ConnectLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline HttpReply HttpCall(int port, const std::string& method, const std::string& target, const std::string& body = "",
                          const std::string& type = "application/x-www-form-urlencoded",
                          std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  HttpReply reply;
  const int fd = ConnectLoopback(port);
  if (fd < 0) return reply;
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n";
  // An empty POST still states Content-Length: 0, so the server waits for no body.
  if (!body.empty() || method == "POST") {
    request += "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  }
  request += "\r\n" + body;
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string data;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Recomputed each round, so the limit covers the whole reply, not each read; poll would take a
    // negative value as no limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[8192];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    // Stop at the end of a sized body (servers that keep the connection open).
    auto end = data.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    std::string head = data.substr(0, end);
    // Header names may come in any case; only this copy is lowered, reply.head keeps the server's
    // spelling.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto cl = head.find("content-length:");
    // With the blank line at 80 and a length of 6, reading stops at 90 bytes.
    if (cl != std::string::npos && data.size() >= end + 4 + std::stoul(head.substr(cl + 15))) break;
  }
  ::close(fd);
  auto end = data.find("\r\n\r\n");
  // "HTTP/1.1 200" is 12 characters with the code at 9 to 11. A body cut short by the time limit
  // still passes here.
  if (data.size() < 12 || end == std::string::npos) return reply;
  reply.status = std::stoi(data.substr(9, 3));
  reply.head = data.substr(0, end);
  reply.body = data.substr(end + 4);
  return reply;
}

}  // namespace karavel::ui::testing

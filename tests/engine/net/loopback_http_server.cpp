/*
 * Answers HTTP requests on the loopback address from a thread of its own. The constructor binds
 * and listens, then starts the thread, which accepts one connection at a time, reads the request
 * head, asks the handler for a reply, sends it and closes. The destructor sets a stop flag that
 * the thread checks between short waits, and joins it before closing the listening socket.
 */
#include "tests/engine/net/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace yw::test {
namespace {

int bindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("loopback server: socket failed");
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so servers running side by side do not collide;
  // getsockname() below reads back which one it was.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("loopback server: bind failed");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

bool waitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  // False on a timeout as well as on an error.
  return ::poll(&p, 1, ms) > 0;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler, double lifetimeSeconds) : handler_(std::move(handler)) {
  // Done before the thread starts, so port() and url() are valid once the constructor returns, and
  // early clients wait in the queue.
  listenFd_ = bindLoopback(port_);
  ::listen(listenFd_, 16);
  thread_ = std::thread([this, lifetimeSeconds] { serve(lifetimeSeconds); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  // The thread still uses the listening socket, so it must have ended before that is closed.
  thread_.join();
  ::close(listenFd_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

LoopbackHttpServer::Handler LoopbackHttpServer::always(int status, std::string body) {
  return [status, body](const std::string&) { return Reply{status, body, {}, 0}; };
}

void LoopbackHttpServer::serve(double lifetimeSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(lifetimeSeconds);
  while (!stop_ && std::chrono::steady_clock::now() < deadline) {
    // The short wait lets the loop notice the stop flag or the deadline when nobody connects.
    if (!waitReadable(listenFd_, 20)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    answer(fd);
    ::close(fd);
  }
}

void LoopbackHttpServer::answer(int fd) {
  std::string request;
  char buf[1024];
  // Reads up to the blank line that ends the headers, or about 16 KB.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    if (stop_ || !waitReadable(fd, 2000)) return;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, size_t(n));
  }
  // "GET /path HTTP/1.1"
  const size_t a = request.find(' ');
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4. With
  // fewer than two spaces it is "/".
  const size_t b = a == std::string::npos ? a : request.find(' ', a + 1);
  const std::string path = b == std::string::npos ? "/" : request.substr(a + 1, b - a - 1);
  const Reply reply = handler_(path);
  // Sleeps in steps of 10 ms so that a long delay does not hold up the destructor; 25 ms takes
  // three steps.
  for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (stop_) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  for (auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
  out += "\r\n" + reply.body;
  for (size_t sent = 0; sent < out.size();) {
    // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone away into an error instead of a signal that ends the process.
    const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += size_t(n);
  }
  ++served_;
}

int closedLoopbackPort() {
  int port = 0;
  const int fd = bindLoopback(port);
  ::close(fd);  // bound but never listened: connections are refused
  return port;
}

}  // namespace yw::test

#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one thread, one connection at
// a time, "Connection: close". It stops when destroyed or, at the latest,
// after its lifetime, so a stuck test never leaves it running.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace yw::test {

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;  // before answering
  };
  // Called on the server thread with the request path; must not touch test state.
  using Handler = std::function<Reply(const std::string& path)>;

  explicit LoopbackHttpServer(Handler handler, double lifetimeSeconds = 30);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;
  int requestsServed() const { return served_.load(); }

  // Every path answers with the same status and body.
  static Handler always(int status, std::string body = "");

 private:
  void serve(double lifetimeSeconds);
  void answer(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

// A loopback port with nothing listening on it.
int closedLoopbackPort();

}  // namespace yw::test

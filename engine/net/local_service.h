#pragma once
// Services that answer in-process, standing in for servers this machine cannot
// reach (an SDK's backend). A web request for local://NAME/PATH goes to the
// service registered under NAME; its answer arrives like a transfer's, on a
// later frame, once the service's latency has passed on the engine's unscaled
// clock, so a headless run sees it in the frame a windowed run does, and two
// runs in the same frame. A local service stands for a server on the internet:
// while the platform reports no reachability it cannot be reached.
//
//   net::LocalService::add("analytics", 0.05, [](const std::string& path) {
//     return net::LocalReply{200, "ok"};
//   });
//
// Main thread only.
#include <functional>
#include <string>

namespace yw::net {

struct LocalReply {
  long status = 200;
  std::string body;
};

namespace LocalService {

inline constexpr const char* kScheme = "local://";

using Handler = std::function<LocalReply(const std::string& path)>;

// Replaces a service of the same name.
void add(const std::string& name, double latencySeconds, Handler handler);
void remove(const std::string& name);
bool running(const std::string& name);

// For the net subsystem: is `url` one of ours, and the service it names.
bool isLocalUrl(const std::string& url);
struct Target {
  std::string name, path;  // path starts with '/'
};
Target parse(const std::string& url);
// The service's latency and its answer; false when none runs under the name.
bool latency(const std::string& name, double& seconds);
LocalReply answer(const Target& target);

}  // namespace LocalService
}  // namespace yw::net

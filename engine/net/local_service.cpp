#include "engine/net/local_service.h"

#include <map>

namespace yw::net::LocalService {
namespace {

struct Service {
  double latency = 0;
  Handler handler;
};

std::map<std::string, Service>& services() {
  static std::map<std::string, Service> s;
  return s;
}

}  // namespace

void add(const std::string& name, double latencySeconds, Handler handler) {
  services()[name] = {latencySeconds < 0 ? 0 : latencySeconds, std::move(handler)};
}

void remove(const std::string& name) { services().erase(name); }

bool running(const std::string& name) { return services().count(name) > 0; }

bool isLocalUrl(const std::string& url) { return url.rfind(kScheme, 0) == 0; }

Target parse(const std::string& url) {
  const std::string rest = url.substr(std::string(kScheme).size());
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return {rest, "/"};
  return {rest.substr(0, slash), rest.substr(slash)};
}

bool latency(const std::string& name, double& seconds) {
  auto it = services().find(name);
  if (it == services().end()) return false;
  seconds = it->second.latency;
  return true;
}

LocalReply answer(const Target& target) {
  auto it = services().find(target.name);
  // An empty handler also yields 404, since calling an empty std::function throws.
  if (it == services().end() || !it->second.handler) return {404, ""};
  return it->second.handler(target.path);
}

}  // namespace yw::net::LocalService

#include "game/ads/RewardedLevelEvent.h"

#include <utility>

namespace yw {

namespace {
struct Listener {
  const void* owner = nullptr;
  RewardedLevelEvent::Handler handler;
};
Listener& listener() {
  static Listener l;
  return l;
}
}  // namespace

void RewardedLevelEvent::Subscribe(const void* owner, Handler handler) {
  listener() = Listener{owner, std::move(handler)};
}

void RewardedLevelEvent::Unsubscribe(const void* owner) {
  if (listener().owner == owner) listener() = Listener{};
}

bool RewardedLevelEvent::Raise(int level) {
  // A copy: the handler may unsubscribe (or a new menu subscribe) while it runs.
  const Handler h = listener().handler;
  if (!h) return false;
  h(level);
  return true;
}

}  // namespace yw

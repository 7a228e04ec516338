#pragma once
// Raised by the ad manager after a rewarded ad has unlocked one more
// construction-site level (the key is already written). The construction-site
// menu, which sits above the ads, subscribes while it lives and shows the new
// level; the ads name no menu. Main thread only.
#include <functional>

namespace yw {

class RewardedLevelEvent {
 public:
  using Handler = std::function<void(int level)>;

  // One listener (the menu on screen); a new subscription replaces the old one.
  static void Subscribe(const void* owner, Handler handler);
  // Drops the listener if `owner` holds it.
  static void Unsubscribe(const void* owner);
  // Calls the listener with the new "LevelsUnlocked" value; false when none listens.
  static bool Raise(int level);
};

}  // namespace yw

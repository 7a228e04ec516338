#pragma once
// The SDK's entry points: hook it into the engine's frame and initialise it.
#include <functional>

#include "packages/ads_sdk/ads_types.h"

namespace yw {
class Engine;
}

namespace yw::ads {

class MobileAds {
 public:
  // Adds the main-thread pump and the house-ad presenter to the current engine
  // once; safe to call again.
  static void attach();
  static void attach(Engine& engine);
  // The completion receives the network's adapter states, on the main thread.
  static void initialize(std::function<void(const InitializationStatus&)> completion);
  // Every ad request made after this asks for non-personalised ads (the
  // player declined personalised ones). Off until set; the whole run.
  static void setNonPersonalizedAds(bool on);
  static bool nonPersonalizedAds();
};

}  // namespace yw::ads

#pragma once
// Keeps the house ad on screen for its time: after the countdown a rewarded ad
// earns its reward; when the ad may be closed it is closed by itself in
// headless runs (the network's autoClose), or by the player's close button.
// `overlay` is set by the client that draws the full-screen picture.
#include <functional>

#include "engine/scene/engine.h"
#include "packages/ads_sdk/local_ad_network.h"

namespace yw::ads {

class HouseAdPresenter : public Subsystem {
 public:
  int order() const override { return -19; }  // right after the main-thread pump
  void preUpdate() override;
  void renderOverlay() override;

  // Seconds left before the ad may be closed (0 when it may), or -1 with no ad.
  static double secondsLeft();
  // The close button; does nothing before the ad may be closed.
  static bool requestClose();

  // Draws the on-screen ad; called in the overlay pass while one is shown.
  static void setOverlay(std::function<void(const Presentation&, double secondsLeft)> draw);
};

}  // namespace yw::ads

#pragma once
// The client side of the local ad network in a window: draws every visible
// banner view where the SDK placed it (empty frame while it holds no ad) and
// the full-screen house ad with its countdown and close button; a click on a
// loaded banner is reported to the network, a click on the close button closes
// the house ad once it may be closed. Created by MobileAds::attach when the
// engine draws; lives in the persistent scene.
#include <memory>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace yw {
class Texture;
}

namespace yw::ads {

class AdsClientView : public Component {
 public:
  AdsClientView();
  void onUpdate() override;
  void onGui() override;

  // Where the close button sits on a screen of this size (window pixels).
  static void closeButtonRect(int screenW, int screenH, float& x, float& y, float& w, float& h);

 private:
  std::shared_ptr<Texture> white_;
  std::shared_ptr<Texture> picture_;  // the house ad's picture, generated once
  Material backdrop_, bannerEmpty_, bannerFilled_, button_, frame_;
};

}  // namespace yw::ads

#pragma once
// On a panel: the small banner at the top while the panel is open (showing it
// hides the medium rectangle).
#include "game/ads/AdGlue.h"

namespace yw {

class BannerAdz : public BannerPanel {
 public:
  BannerAdz();
};

}  // namespace yw

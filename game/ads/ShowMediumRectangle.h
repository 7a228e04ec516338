#pragma once
// On a panel: the medium rectangle at the bottom-left while the panel is open.
#include "game/ads/AdGlue.h"

namespace yw {

class ShowMediumRectangle : public BannerPanel {
 public:
  ShowMediumRectangle();
};

}  // namespace yw

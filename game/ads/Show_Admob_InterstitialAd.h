#pragma once
// On a panel: shows the waiting interstitial when the panel opens and asks for
// the next one when it closes.
#include "game/ads/AdGlue.h"

namespace yw {

class Show_Admob_InterstitialAd : public AdGlue {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace yw

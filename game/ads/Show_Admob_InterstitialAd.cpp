#include "game/ads/Show_Admob_InterstitialAd.h"

namespace yw {

void Show_Admob_InterstitialAd::onEnable() {
  if (MediationHandler* m = Online()) m->ShowInterstitial();
}

void Show_Admob_InterstitialAd::onDisable() {
  if (MediationHandler* m = Online()) m->LoadInterstitial();
}

}  // namespace yw

#include "game/ads/BannerAdz.h"

void BannerAdz::onCreate() { mediation = MediationHandler::FindMediation(); }

void BannerAdz::onEnable() {
  if (MediationHandler* m = mediation.get(); m && MediationHandler::IsReachable()) m->ShowSmallBanner(yw::ads::AdPosition::Top);
}

// Hidden even offline.
void BannerAdz::onDisable() {
  if (MediationHandler* m = mediation.get()) m->hideSmallBanner();
}

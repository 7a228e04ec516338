#include "game/ads/ShowMediumRectangle.h"

void ShowMediumRectangle::onCreate() { mediation = MediationHandler::FindMediation(); }

void ShowMediumRectangle::onEnable() {
  if (MediationHandler* m = mediation.get(); m && MediationHandler::IsReachable()) m->ShowMediumBanner(yw::ads::AdPosition::BottomLeft);
}

// Hidden even offline.
void ShowMediumRectangle::onDisable() {
  if (MediationHandler* m = mediation.get()) m->hideMediumBanner();
}

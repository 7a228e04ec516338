#include "game/ads/Show_Admob_InterstitialAd.h"

void Show_Admob_InterstitialAd::onCreate() { mediation = MediationHandler::FindMediation(); }

void Show_Admob_InterstitialAd::onEnable() {
  if (MediationHandler* m = mediation.get(); m && MediationHandler::IsReachable()) m->ShowInterstitial();
}

void Show_Admob_InterstitialAd::onDisable() {
  if (MediationHandler* m = mediation.get(); m && MediationHandler::IsReachable()) m->LoadInterstitial();
}

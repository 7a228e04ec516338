// The interstitial: three tier objects made at start-up. Unlike the other
// kinds it climbs back: a success, a close and the low tier's no fill put the
// flags back to high, so an ad loaded lower waits until high has no fill again.
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Constantss.h"
#include "game/ads/Logging.h"

namespace yw {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

const AdWaterfall M::interstitialTiers_{
    "iad",   {&Interstitial_High, &Interstitial_Medium, &Interstitial_Low}, {&mediumECPM, &lowEcpm},
    &M::LoadInterstitial, &iAdStatus, NoFillRule::DownThenTop};

namespace {
std::shared_ptr<ads::InterstitialAd> M::* const kObjects[3] = {&M::interstitial, &M::interstitial2, &M::interstitial3};
std::string AdmobId::* const kUnits[3] = {&AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM,
                                          &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
                                          &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM};
}  // namespace

bool M::IsInterstitialAdReady() { return TierLoaded(interstitialTiers_, interstitial, interstitial2, interstitial3); }

void M::LoadInterstitial() {
  if (!FullScreenLoadAllowed(IsInterstitialAdReady(), iAdStatus, true)) return;
  const AdWaterfall& w = interstitialTiers_;
  if (const int t = w.Current(); t >= 0)
    RequestTier(w, AdKind::Interstitial, t, this->*kObjects[t], w.Line("LoadRequest", t), E::LoadInterstitialHighAd);
}

void M::ShowInterstitial() {
  if (!isAdmobInitialized) return;
  const int t = interstitialTiers_.Current();
  if (t < 0) return;
  if (IsReachable()) {
    static const char* const kShowCall[3] = {"ZK >> Admob:iad:ShowCall_H_Ecpm", "ZK >> Admob:iad:ShowCall_M_Ecmp",
                                             "ZK >> Admob:iad:ShowCall_L_Ecmp"};
    AdWaterfall::Step(kShowCall[t], E::ShowInterstitialAdHigh, t);
  } else {
    Logging::Log("ZK >> Admob:iad:ShowCall:Offline");
    AdmobGA_Helper::GA_Log(E::InterstialOffline);
  }
  const auto& ad = this->*kObjects[t];
  if (!ad || !ad->isLoaded()) return;
  const std::string line = t == 1 ? interstitialTiers_.Line("WillDisplay", 1) : "ZK >> Admob:iad:WillDisplay";
  AdWaterfall::Step(line, E::InterstitialAdWillDisplayHigh, t);
  ad->show();
}

void M::InterstitialEvent(int t, SdkEvent event, const ads::AdError& error) {
  const AdWaterfall& w = interstitialTiers_;
  switch (event) {
    case SdkEvent::Loaded:
      if (!w.Is(t)) return;
      w.Succeeded(this, t, w.Line("Loaded", t), E::InterstitialAdLoadedHigh);
      w.Set(0);  // whatever tier loaded, the next show looks at high first
      return;
    case SdkEvent::FailedToLoad:
      if (!w.Is(t)) return;
      w.NoInventory(t, AdLoadingStatus::NoInventory, w.Line("NoInventory", t), error, E::InterstitialAdNoInventoryHigh);
      w.FallBack(t);
      return;
    case SdkEvent::Opened:
      iAdStatus = AdLoadingStatus::NotLoaded;
      Constantss::isAdPlaying = true;
      if (t != 2 && !w.Is(t)) return;  // the low tier does not test its flag
      AdWaterfall::Step(w.Line("Displayed", t), E::InterstitialAdDisplayedHigh, t);
      w.Release(this, t);
      return;
    case SdkEvent::Closed:
      AdmobGA_Helper::GA_Log(Tiered(E::InterstitialAdClosed_High_ECPM, t));
      Constantss::isAdPlaying = false;
      iAdStatus = AdLoadingStatus::NotLoaded;
      if (!w.Is(t)) return;
      // A fresh object in the shown one's place; it gets its handlers at its first request.
      if (this->*kObjects[t]) (this->*kObjects[t])->destroy();
      this->*kObjects[t] = ads::InterstitialAd::create(ADMOB_ID.*kUnits[t]);
      w.Release(this, t);
      Logging::Log(w.Line("Closed", t));
      w.Set(0);
      return;
    default:
      return;
  }
}

}  // namespace yw

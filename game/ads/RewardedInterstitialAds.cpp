// The rewarded interstitial: one ad unit, no tiers. It grants its reward one
// action after its dismissal, not through the SDK's reward callback.
#include "engine/core/settings_store.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Constantss.h"
#include "game/ads/Logging.h"
#include "game/core/ProgressKeys.h"
#include "packages/ads_sdk/main_thread_queue.h"

namespace yw {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

bool M::IsRewardedInterstitialAdReady() { return rewardedInterstitialAd && rewardedInterstitialLoaded; }

void M::LoadRewardedInterstitial() {
  if (!isAdmobInitialized || IsRewardedInterstitialAdReady() || riAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0") {
    Logging::Log("ZK >> Returning from Loading Rewarded Interstitial");
    Logging::Log(std::string("ZK >> The Value of IsRewardedInterstitialAdReady is: ") +
                 (IsRewardedInterstitialAdReady() ? "True" : "False"));
    return;
  }
  if (!IsReachable()) return;
  Logging::Log("ZK >> Admob:riad:LoadRequest");
  AdmobGA_Helper::GA_Log(E::LoadRewardedInterstitialAd);
  ads::RewardedInterstitialAd::load(
      ADMOB_ID.ADMOB_REWARDED_INTERSTITIAL_AD_ID, ads::AdRequest{},
      [self = self_](std::shared_ptr<ads::RewardedInterstitialAd> ad, const ads::AdError* error) {
        if (AdmobAdsManager* m = self.get()) m->adLoadCallback(std::move(ad), error);
      });
  riAdStatus = AdLoadingStatus::Loading;
}

void M::adLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad, const ads::AdError* error) {
  if (error || !ad) {
    // Left at Loading, the kind could never be requested again in this run.
    riAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("ZK >> Admob:riad:NoInventory :: " + (error ? error->toString() : std::string("no ad")));
    return;
  }
  rewardedInterstitialAd = std::move(ad);
  rewardedInterstitialAd->onAdFailedToPresentFullScreenContent.subscribe(
      receiver_, [this](const ads::AdError& e) { HandleAdFailedToPresent(e); });
  rewardedInterstitialAd->onAdDidPresentFullScreenContent.subscribe(receiver_, [this] { HandleAdDidPresent(); });
  rewardedInterstitialAd->onAdDidDismissFullScreenContent.subscribe(receiver_, [this] { HandleAdDidDismiss(); });
  rewardedInterstitialAd->onPaidEvent.subscribe(receiver_, [this](const ads::AdValue& v) { HandlePaidEvent(v); });
  Logging::Log("ZK >> Admob:riad:Loaded");
  rewardedInterstitialLoaded = true;
}

void M::ShowRewardedInterstitialAd(RewardUserDelegate _delegate) {
  Logging::Log("ZK >> Admob:riad:ShowCall");
  NotifyReward = std::move(_delegate);
  AdmobGA_Helper::GA_Log(E::ShowRewardedInterstitialAd);
  if (!rewardedInterstitialAd) return;
  Logging::Log("ZK >> Admob:riad:WillDisplay");
  AdmobGA_Helper::GA_Log(E::RewardedInterstitialAdWillDisplay);
  rewardedInterstitialAd->show([this](const ads::Reward& r) { userEarnedRewardCallback(r); });
  if (prefs().getInt(ProgressKeys::Showing2XRewarded) == 1) prefs().setInt(ProgressKeys::Showing2XRewarded, 0);
}

bool M::RewardedInterstitialAtOnce(SdkEvent event) {
  switch (event) {
    case SdkEvent::FailedToShow: Logging::Log("Rewarded interstitial ad has failed to present."); return true;
    case SdkEvent::Opened: Logging::Log("Rewarded interstitial ad has presented."); return true;
    case SdkEvent::Closed: Logging::Log("Rewarded interstitial ad has dismissed presentation."); return true;
    case SdkEvent::Paid: Logging::Log("Rewarded interstitial ad has received a paid event."); return false;
    default: return true;
  }
}

void M::RewardedInterstitialEvent(SdkEvent event) {
  riAdStatus = AdLoadingStatus::NotLoaded;
  switch (event) {
    case SdkEvent::FailedToShow:
      Logging::Log("ZK >> Admob:riad:FailedToShow");
      return;
    case SdkEvent::Opened:
      rewardedInterstitialLoaded = false;
      Logging::Log("ZK >> Admob:riad:Displayed");
      AdmobGA_Helper::GA_Log(E::RewardedInterstitialAdDisplayed);
      return;
    case SdkEvent::Closed:
      Logging::Log("ZK >> Admob:riad:Closed");
      AdmobGA_Helper::GA_Log(E::RewardedInterstitialAdClosed);
      // The reward follows one action later, whether or not the SDK reported it.
      ads::MainThreadQueue::post([self = self_] {
        if (!self.get()) return;
        Logging::Log("ZK >> give reward to user after watching riAd");
        if (NotifyReward) NotifyReward();
        AdmobGA_Helper::GA_Log(E::RewardedInterstitialAdReward);
      });
      return;
    default:
      return;
  }
}

}  // namespace yw

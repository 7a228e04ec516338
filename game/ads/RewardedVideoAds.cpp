// The rewarded video: three tier objects made at start-up; a closed ad's object
// is replaced and asked again at once, and the flags only move down. Its load
// sits in one fallback hook at a time.
#include "engine/core/settings_store.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Logging.h"
#include "game/ads/RewardedLevelEvent.h"
#include "game/core/ProgressKeys.h"

namespace yw {

using M = AdmobAdsManager;
using E = AdmobGAEvents;

const AdWaterfall M::rewardedTiers_{"rad",
                                    {&RewardVideo_High_ECPM, &RewardVideo_Medium_Ecpm, &RewardVideo_Low_Ecpm},
                                    {&RewardVideoMediumECPM, &RewardVideoLowECPM},
                                    &M::LoadRewardedVideo,
                                    &rAdStatus,
                                    NoFillRule::DownOwnFlag,
                                    true};

namespace {
std::shared_ptr<ads::RewardedAd> M::* const kObjects[3] = {&M::rewardBasedVideoHighEcpm, &M::rewardBasedVideoMediumEcpm,
                                                           &M::rewardBasedVideoLowEcpm};
std::string AdmobId::* const kUnits[3] = {&AdmobId::ADMOB_REWARDED_AD_ID_High_ECPM,
                                          &AdmobId::ADMOB_REWARDED_AD_ID_Medium_ECPM,
                                          &AdmobId::ADMOB_REWARDED_AD_ID_Low_ECPM};
const char* const kRewardLine[3] = {"ZK >> give reward to user after watching rAd_H_Ecpm",
                                    "ZK >> give reward to user after watching rAd_M_Ecpm",
                                    "ZK >> give reward to user after watching rAd_L_Ecpm"};
}  // namespace

bool M::IsRewardedAdReady() {
  return TierLoaded(rewardedTiers_, rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm, rewardBasedVideoLowEcpm);
}

void M::LoadRewardedVideo() {
  // The memory gate does not stop rewarded video.
  if (!FullScreenLoadAllowed(IsRewardedAdReady(), rAdStatus, false)) return;
  const AdWaterfall& w = rewardedTiers_;
  if (const int t = w.Current(); t >= 0)
    RequestTier(w, AdKind::Rewarded, t, this->*kObjects[t], w.Line("LoadRequest", t), E::LoadRewardedAd_H_Ecpm);
}

void M::ShowRewardedVideo(RewardUserDelegate _delegate) {
  const AdWaterfall& w = rewardedTiers_;
  const int t = w.Current();
  if (t < 0) return;
  Logging::Log(t == 0 ? "ZK >> Admob:rad:ShowCall" : w.Line("ShowCall", t));
  NotifyReward = std::move(_delegate);
  AdmobGA_Helper::GA_Log(Tiered(E::ShowRewardedAd_H_Ecpm, t));
  const auto& ad = this->*kObjects[t];
  if (!ad || !ad->isLoaded()) return;  // the reward action stays stored
  AdWaterfall::Step(t == 0 ? "ZK >> Admob:rad:WillDisplay" : w.Line("WillDisplay", t), E::RewardedAdWillDisplay_H_Ecpm,
                    t);
  ad->show();
  if (prefs().getInt(ProgressKeys::Showing2XRewarded) == 1) prefs().setInt(ProgressKeys::Showing2XRewarded, 0);
}

void M::RewardedEvent(int t, SdkEvent event, const ads::AdError& error) {
  const AdWaterfall& w = rewardedTiers_;
  if (!w.Is(t)) return;
  switch (event) {
    case SdkEvent::Loaded:
      w.Succeeded(this, t, w.Line("Loaded", t), E::RewardedAdLoaded_H_Ecpm);
      return;
    case SdkEvent::FailedToLoad:
      w.NoInventory(t, AdLoadingStatus::NoInventory, w.Line("NoInventory", t), error, E::RewardedAdNoInventory_H_ECPM);
      w.FallBack(t);
      return;
    case SdkEvent::Opened:
      w.Release(this, t);
      rAdStatus = AdLoadingStatus::NotLoaded;
      AdWaterfall::Step(t == 2 ? "ZK >> Admob:rad:Displayed_L_ecpm" : w.Line("Displayed", t),
                        E::RewardedAdDisplayed_H_Ecpm, t);
      return;
    case SdkEvent::FailedToShow:
      rAdStatus = AdLoadingStatus::NotLoaded;
      Logging::Log("ZK >> Admob:rad:FailedToShow");
      return;
    case SdkEvent::Earned:
      if (t == 1) w.Release(this, 1);
      Logging::Log(kRewardLine[t]);
      if (NotifyReward) NotifyReward();
      AdmobGA_Helper::GA_Log(Tiered(E::RewardedAdReward_H_ECPM, t));
      return;
    case SdkEvent::Closed: {
      if (t == 1) w.Release(this, 1);
      rAdStatus = AdLoadingStatus::NotLoaded;
      AdWaterfall::Step(t == 1 ? "ZK >> Admob:rad:Closed" : w.Line("Closed", t), E::RewardedAdClosed_H_ECPM, t);
      // The shown object is dropped, not destroyed; a fresh one is requested at once.
      this->*kObjects[t] = ads::RewardedAd::create(ADMOB_ID.*kUnits[t]);
      LoadRewardedVideo();
      return;
    }
    default:
      return;
  }
}

// ---- entry points and rewards -------------------------------------------------------

void M::ShowRewardedVideoBtnEvent() { ShowRewardedVideo(Bound(&M::EventGiveReward)); }

void M::ShowRewardedCoin() {
  MediationHandler* m = mediation.get();
  if (!m || !IsReachable()) return;
  m->ShowRewardedVideo(Bound(&M::GiveCoin));
  invoke("LoadRewardedVideo", 2);
}

void M::ShowRewardedlevel() {
  MediationHandler* m = mediation.get();
  if (!m || !IsReachable()) return;
  m->ShowRewardedVideo(Bound(&M::Givelevel));
  invoke("LoadRewardedVideo", 2);
}

void M::EventGiveReward() { Logging::Log("Reward Successfully Given!"); }

void M::GiveCoin() { prefs().setInt(ProgressKeys::coinsreward, prefs().getInt(ProgressKeys::coinsreward) + 500); }

void M::Givelevel() {
  const int level = prefs().getInt(ProgressKeys::LevelsUnlocked) + 1;
  prefs().setInt(ProgressKeys::LevelsUnlocked, level);
  // The construction-site menu, when there is one, shows the new level; the
  // reward can arrive in a scene without it (the key alone is enough there).
  if (!RewardedLevelEvent::Raise(level))
    Logging::Log("Givelevel: no construction-site menu; lock step for level " + std::to_string(level) + " skipped");
}

}  // namespace yw

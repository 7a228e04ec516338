#pragma once
// The rewarded interstitial: loaded through a static call whose completion
// receives the ad or an error. The completion runs on the main thread (through
// the main-thread queue); the ad's own events come from the network's thread.
#include <functional>
#include <memory>
#include <string>

#include "packages/ads_sdk/full_screen_ad.h"

namespace yw::ads {

class RewardedInterstitialAd : public FullScreenAd {
 public:
  // Exactly one of `ad` and `error` is set.
  using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
  static void load(const std::string& unitId, const AdRequest& request, LoadCallback completion);

  // The reward callback is raised on the network's thread after the countdown.
  void show(std::function<void(const Reward&)> userEarnedRewardCallback);

  AdEvent<const AdError&> onAdFailedToPresentFullScreenContent;
  AdEvent<> onAdDidPresentFullScreenContent;
  AdEvent<> onAdDidDismissFullScreenContent;
  AdEvent<const AdValue&> onPaidEvent;

 private:
  explicit RewardedInterstitialAd(std::string unitId)
      : FullScreenAd(std::move(unitId), AdFormat::RewardedInterstitial) {}
  void raiseReward() override;
  void raiseOpened() override;
  void raiseClosed() override { onAdDidDismissFullScreenContent.raise(); }

  std::function<void(const Reward&)> rewardCallback_;
};

}  // namespace yw::ads

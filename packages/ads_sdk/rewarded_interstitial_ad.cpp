/*
 * Loads and shows a rewarded interstitial on top of the shared full-screen ad code. load asks for
 * a fill at once but reports it later; show leaves the countdown to present and turns a refusal
 * into a failure event. The raise overrides turn the base's hooks into this type's callback and
 * events.
 */
#include "packages/ads_sdk/rewarded_interstitial_ad.h"

#include "packages/ads_sdk/main_thread_queue.h"

namespace yw::ads {

void RewardedInterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback completion) {
  std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(unitId));
  const bool filled = LocalAdNetwork::get().request(unitId, AdFormat::RewardedInterstitial);
  ad->later([filled, completion = std::move(completion)](FullScreenAd& base) {
    auto self = std::static_pointer_cast<RewardedInterstitialAd>(base.shared_from_this());
    if (filled) self->loaded_ = true;
    MainThreadQueue::post([filled, self, completion] {
      if (filled) {
        completion(self, nullptr);
      } else {
        // The error lives on this stack frame, so a completion that needs it after returning must
        // copy it.
        const AdError e = LocalAdNetwork::noFillError();
        completion(nullptr, &e);
      }
    });
  });
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> userEarnedRewardCallback) {
  rewardCallback_ = std::move(userEarnedRewardCallback);
  // Sampled before present, so the error describes the state at the call: a refused ad that was
  // loaded reports already showing, one that was not reports not ready.
  const bool wasLoaded = isLoaded();
  if (present(LocalAdNetwork::get().config().rewardedSeconds, true)) return;
  AdError e{wasLoaded ? kErrorAlreadyShowing : kErrorNotReady, "yw.ads",
            wasLoaded ? "Another ad is on screen." : "The ad is not ready."};
  later([e](FullScreenAd& ad) { static_cast<RewardedInterstitialAd&>(ad).onAdFailedToPresentFullScreenContent.raise(e); });
}

void RewardedInterstitialAd::raiseReward() {
  if (rewardCallback_) rewardCallback_(Reward{});
}

void RewardedInterstitialAd::raiseOpened() {
  onAdDidPresentFullScreenContent.raise();
  onPaidEvent.raise(AdValue{1500, "USD"});
}

}  // namespace yw::ads

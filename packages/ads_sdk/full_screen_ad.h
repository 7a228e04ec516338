#pragma once
// What interstitial and rewarded ad objects share: one load at a time against
// the local network, the loaded state, one show per load, destroy.
// Call load, show and destroy on the main thread; isLoaded from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "packages/ads_sdk/ad_event.h"
#include "packages/ads_sdk/ads_types.h"
#include "packages/ads_sdk/local_ad_network.h"

namespace yw::ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  const std::string& unitId() const { return unitId_; }
  std::uint64_t id() const { return id_; }
  bool isLoaded() const { return loaded_.load(); }
  bool destroyed() const { return destroyed_.load(); }
  // No event of a destroyed object is raised any more.
  void destroy() { destroyed_ = true; loaded_ = false; }

  AdEvent<> onAdLoaded;
  AdEvent<const AdError&> onAdFailedToLoad;
  AdEvent<> onAdOpening;
  AdEvent<> onAdClosed;

 protected:
  FullScreenAd(std::string unitId, AdFormat format);
  void requestAd();
  // Puts the loaded ad on screen; false when it is not loaded or another ad is
  // on screen. The ad is no longer loaded afterwards.
  bool present(double duration, bool rewarded);
  virtual void raiseReward() {}
  virtual void raiseOpened() { onAdOpening.raise(); }
  virtual void raiseClosed() { onAdClosed.raise(); }
  // Raises an event of this object later, after its earlier events.
  template <class F>
  void later(F&& f) {
    auto self = shared_from_this();
    LocalAdNetwork::get().deliver(id_, [self, f = std::forward<F>(f)] {
      if (!self->destroyed()) f(*self);
    });
  }

  std::string unitId_;
  AdFormat format_;
  std::uint64_t id_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> destroyed_{false};
  std::atomic<std::uint64_t> generation_{0};
};

class InterstitialAd : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> create(std::string unitId);
  void loadAd(const AdRequest& request);
  // Without a loaded ad nothing happens.
  void show();

 private:
  explicit InterstitialAd(std::string unitId) : FullScreenAd(std::move(unitId), AdFormat::Interstitial) {}
};

class RewardedAd : public FullScreenAd {
 public:
  static std::shared_ptr<RewardedAd> create(std::string unitId);
  void loadAd(const AdRequest& request);
  // Without a loaded ad, or while another ad is on screen: failed to show.
  void show();

  AdEvent<const AdError&> onAdFailedToShow;
  AdEvent<const Reward&> onUserEarnedReward;

 private:
  explicit RewardedAd(std::string unitId) : FullScreenAd(std::move(unitId), AdFormat::Rewarded) {}
  void raiseReward() override;
};

}  // namespace yw::ads

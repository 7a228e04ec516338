/*
 * Carries interstitial and rewarded ads from request to close. requestAd draws the fill at once
 * but reports it through a delayed event; present hands the network a Presentation whose callbacks
 * queue the reward and closed events on this ad's channel. Since opened is queued on that channel
 * first, the order stays opened, reward, closed. An ad must be loaded again after each successful
 * show.
 */
#include "packages/ads_sdk/full_screen_ad.h"

#include "engine/scene/engine.h"

namespace yw::ads {
namespace {
// Must be the same clock that is passed to the network's tick, as the countdown is measured from
// startedAt.
double unscaledNow() { return Engine::exists() ? Engine::current().unscaledTime() : 0; }
}  // namespace

FullScreenAd::FullScreenAd(std::string unitId, AdFormat format)
    : unitId_(std::move(unitId)), format_(format), id_(LocalAdNetwork::nextAdId()) {}

void FullScreenAd::requestAd() {
  if (destroyed()) return;
  LocalAdNetwork& net = LocalAdNetwork::get();
  const bool filled = net.request(unitId_, format_);
  // Each request takes a new number, so the result of an older one no longer matches and is
  // dropped without an event.
  const std::uint64_t gen = ++generation_;
  loaded_ = false;
  later([filled, gen](FullScreenAd& ad) {
    if (ad.generation_ != gen) return;  // a newer request replaced this one
    if (filled) {
      ad.loaded_ = true;
      ad.onAdLoaded.raise();
    } else {
      ad.onAdFailedToLoad.raise(LocalAdNetwork::noFillError());
    }
  });
}

bool FullScreenAd::present(double duration, bool rewarded) {
  if (destroyed() || !isLoaded()) return false;
  LocalAdNetwork& net = LocalAdNetwork::get();
  auto self = shared_from_this();
  Presentation p;
  p.format = format_;
  p.unitId = unitId_;
  p.adId = id_;
  p.startedAt = unscaledNow();
  p.duration = duration;
  p.rewarded = rewarded;
  // The callbacks hold a strong reference, so the ad outlives its owner's pointer while it is on
  // screen.
  p.earn = [self] { self->later([](FullScreenAd& ad) { ad.raiseReward(); }); };
  p.close = [self] { self->later([](FullScreenAd& ad) { ad.raiseClosed(); }); };
  // loaded_ is cleared only after the network accepts, so an ad refused because another is showing
  // can be shown later.
  if (!net.present(std::move(p))) return false;
  loaded_ = false;
  later([](FullScreenAd& ad) { ad.raiseOpened(); });
  return true;
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::loadAd(const AdRequest&) { requestAd(); }

void InterstitialAd::show() { present(LocalAdNetwork::get().config().interstitialSeconds, false); }

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

void RewardedAd::loadAd(const AdRequest&) { requestAd(); }

void RewardedAd::show() {
  // present gives only true or false; the loaded state read beforehand tells the two refusals
  // apart.
  const bool wasLoaded = isLoaded();
  if (present(LocalAdNetwork::get().config().rewardedSeconds, true)) return;
  AdError e{wasLoaded ? kErrorAlreadyShowing : kErrorNotReady, "yw.ads",
            wasLoaded ? "Another ad is on screen." : "The ad is not ready."};
  // The cast holds because this event is queued on a RewardedAd itself.
  later([e](FullScreenAd& ad) { static_cast<RewardedAd&>(ad).onAdFailedToShow.raise(e); });
}

void RewardedAd::raiseReward() { onUserEarnedReward.raise(Reward{}); }

}  // namespace yw::ads

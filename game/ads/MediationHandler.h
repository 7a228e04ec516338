#pragma once
// The game's ad interface. Glue components and menus reach the ad manager
// through it; statuses are shared by the whole run.
#include <functional>

#include "engine/scene/component.h"
#include "game/ads/AdLoadingStatus.h"
#include "game/ads/AdType.h"
#include "packages/ads_sdk/ads_types.h"

namespace yw {

class MediationHandler : public Component {
 public:
  // The action run when the player has earned a reward.
  using RewardUserDelegate = std::function<void()>;
  using AdPosition = ads::AdPosition;

  static AdLoadingStatus iAdStatus;
  static AdLoadingStatus smallBannerStatus;
  static AdLoadingStatus smallAdaptiveBannerStatus;
  static AdLoadingStatus smallSmartBannerStatus;
  static AdLoadingStatus mediumBannerStatus;
  static AdLoadingStatus vAdStatus;
  static AdLoadingStatus rAdStatus;
  static AdLoadingStatus riAdStatus;
  static AdType adsStatus;

  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsRewardedInterstitialAdReady() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual bool IsSmallBannerReady() = 0;
  virtual bool IsSmallAdaptiveBannerReady() = 0;
  virtual bool IsSmallSmartBannerReady() = 0;
  virtual bool IsVideoAdReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void LoadSmallBanner() = 0;
  virtual void LoadMediumBanner() = 0;
  virtual void LoadSmallAdaptiveBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadVideo() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void LoadRewardedInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowVideo() = 0;
  virtual void HideSmallBannerEvent() = 0;
  virtual void HideSmallAdaptiveBannerEvent() = 0;
  virtual void HideSmallSmartBannerEvent() = 0;
  virtual void HideMediumBannerEvent() = 0;
  virtual void ShowSmallBanner(AdPosition pos) = 0;
  virtual void ShowSmallAdaptiveBanner(AdPosition pos) = 0;
  virtual void ShowSmallSmartBanner(AdPosition pos) = 0;
  virtual void ShowMediumBanner(AdPosition pos) = 0;
  virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;
  virtual void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) = 0;

  void ShowSbanner(AdPosition pos) { ShowSmallBanner(pos); }
  void ShowMbanner(AdPosition pos) { ShowMediumBanner(pos); }
  void hideSmallBanner() { HideSmallBannerEvent(); }
  void HideSmallAdaptiveBanner() { HideSmallAdaptiveBannerEvent(); }
  void hideMediumBanner() { HideMediumBannerEvent(); }

  // For the glue components: the first active ad interface in the scenes, and
  // whether the device reports internet reachability.
  static WeakRef<MediationHandler> FindMediation();
  static bool IsReachable();

 private:
  // Back to the start-of-run values; registered with statics::resetAll().
  static void ResetStatics();
  static const bool resetRegistered;
};

}  // namespace yw

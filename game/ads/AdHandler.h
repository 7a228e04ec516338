#pragma once
// The SDK-named callback handlers of the ad manager. Each is bound to one ad
// kind, tier and SDK event; the SDK calls it on the network's thread, where it
// writes only the lines that belong to that moment and hands the event to the
// main thread, where the kind's waterfall acts on it.
#include "packages/ads_sdk/ads_types.h"

namespace yw {

class AdmobAdsManager;

enum class AdKind : int {
  Interstitial,
  Video,
  Rewarded,
  RewardedInterstitial,
  SmallBanner,
  SmallAdaptiveBanner,
  SmallSmartBanner,
  MediumBanner,
};
inline constexpr int kAdKindCount = 8;

// The SDK events a handler can be bound to (Opened: opening or presented;
// Closed: closed or dismissed; FailedToShow: failed to show or to present).
enum class SdkEvent : int { Loaded, FailedToLoad, Opened, Closed, FailedToShow, Earned, Paid };
inline constexpr int kSdkEventCount = 7;

class AdHandlerBase {
 public:
  AdHandlerBase(AdmobAdsManager* manager, AdKind kind, int tier, SdkEvent event);
  AdHandlerBase(const AdHandlerBase&) = delete;
  AdHandlerBase& operator=(const AdHandlerBase&) = delete;

  // The SDK raised the event; `error` is the failure's, or null.
  void Raise(const ads::AdError* error = nullptr) const;

 private:
  AdmobAdsManager* manager_;
  AdKind kind_;
  int tier_;
  SdkEvent event_;
};

// A handler with the SDK event's own argument.
template <SdkEvent E>
class AdHandler : public AdHandlerBase {
 public:
  AdHandler(AdmobAdsManager* manager, AdKind kind, int tier) : AdHandlerBase(manager, kind, tier, E) {}

  void operator()() const
    requires(E == SdkEvent::Loaded || E == SdkEvent::Opened || E == SdkEvent::Closed)
  {
    Raise();
  }
  void operator()(const ads::AdError& error) const
    requires(E == SdkEvent::FailedToLoad || E == SdkEvent::FailedToShow)
  {
    Raise(&error);
  }
  void operator()(const ads::Reward&) const
    requires(E == SdkEvent::Earned)
  {
    Raise();
  }
  void operator()(const ads::AdValue&) const
    requires(E == SdkEvent::Paid)
  {
    Raise();
  }
};

}  // namespace yw

/*
 * Takes the ad manager from creation to teardown and connects ad objects to their handlers.
 * onCreate settles the instance, the ad ids and the memory gate; onStart then starts the SDK if
 * the network is reachable. The SDK's callback marks the network as initialized, creates the
 * full-screen objects and sends the first requests. A request binds the tier's handlers to its
 * object, and OnSdkEvent later routes the answer to the kind's own action.
 */
#include "game/ads/AdmobAdsManager.h"

#include "engine/core/platform.h"
#include "engine/core/statics.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Constantss.h"
#include "game/ads/Logging.h"
#include "packages/ads_sdk/mobile_ads.h"

namespace yw {

// Initializing this bool is what performs the registration, before any manager exists.
const bool AdmobAdsManager::resetRegistered = statics::add(&AdmobAdsManager::ResetStatics);

void AdmobAdsManager::ResetStatics() {
  Instance = nullptr;
  NotifyReward = nullptr;
  // The rewarded interstitial is absent because it has no tiers, flags or hooks.
  for (const AdWaterfall* w : {&interstitialTiers_, &videoTiers_, &rewardedTiers_, &smallBannerTiers_,
                               &adaptiveBannerTiers_, &smartBannerTiers_, &mediumBannerTiers_})
    w->Reset();
  isSmallBannerLoaded = false;
  isMediumBannerLoaded = false;
}

// ---- life cycle -------------------------------------------------------------------

AdmobAdsManager::AdmobAdsManager() : self_(weakAs(this)) {
  registerMethod("LoadRewardedVideo", &AdmobAdsManager::LoadRewardedVideo);
}

// The subscribed lambdas hold raw pointers to handler members, which are destroyed right after
// this body, so the receiver has to be closed first.
AdmobAdsManager::~AdmobAdsManager() { receiver_->close(); }

void AdmobAdsManager::onCreate() {
  ads::MobileAds::attach();
  platform::setSleepTimeout(-2);  // never sleep
  // The first manager stays the instance across scene changes; a later one destroys its own object
  // and leaves Instance alone.
  if (Instance && Instance != this) {
    GameObject::destroy(&gameObject());
  } else {
    Instance = this;
    GameObject::dontDestroyOnLoad(&gameObject());
  }
  ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
  // Exactly 1024 MB still closes the gate, 1025 opens it. The SDK is started either way; the gate
  // is tested per load.
  if (platform::systemMemoryMB() <= 1024) {
    Logging::Log("ZK >> System Memory is less than or equal to 1024, Not Showing Ads");
    adsStatus = AdType::NOAds;
  } else {
    Logging::Log("ZK >> System Memory is greater than 1024, Showing Ads");
    adsStatus = AdType::Ads;
  }
  mediation = FindMediation();
}

void AdmobAdsManager::onStart() {
  // Offline at the first frame: the SDK is never started in this run.
  if (IsReachable()) Init();
}

void AdmobAdsManager::onDestroy() {
  receiver_->close();
  // A duplicate that is being destroyed must not clear the pointer to the manager that is still in
  // use.
  if (Instance == this) Instance = nullptr;
}

void AdmobAdsManager::Init() {
  AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
  // The callback may come after this manager is gone, so it holds the weak reference and then does
  // nothing.
  ads::MobileAds::initialize([self = self_](const ads::InitializationStatus& status) {
    if (AdmobAdsManager* m = self.get()) m->OnInitializationComplete(status);
  });
}

void AdmobAdsManager::OnInitializationComplete(const ads::InitializationStatus& status) {
  Logging::Log("ZK >> Admob:Initialized");
  AdmobGA_Helper::GA_Log(AdmobGAEvents::Initialized);
  for (const auto& [className, adapter] : status.getAdapterStatusMap()) {
    if (adapter.initializationState == ads::AdapterState::NotReady) {
      Logging::Log("ZK >> Adapter: " + adapter.description + " not ready.Name=" + className);
      AdmobGA_Helper::GA_Log(AdmobGAEvents::AdaptersNotInitialized);
    } else {
      Logging::Log("ZK >> Adapter: " + className + " is initialized.");
      MediationAdapterConsent(className);
    }
  }
  // The order counts: the loop above sets isAdmobInitialized, without which the load guard
  // refuses, and the loads need the objects created here.
  CreateAdsObjects();
  LoadRewardedVideo();
  LoadSmallBanner();
  LoadMediumBanner();
  LoadInterstitial();
}

void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  // A match anywhere in the class name is enough; other adapters leave both flags as they are.
  if (AdapterClassname.find("ExampleClass") != std::string::npos ||
      AdapterClassname.find("MobileAds") != std::string::npos) {
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
  }
}

void AdmobAdsManager::CreateAdsObjects() {
  interstitial = ads::InterstitialAd::create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
  interstitial2 = ads::InterstitialAd::create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
  interstitial3 = ads::InterstitialAd::create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
  rewardBasedVideoHighEcpm = ads::RewardedAd::create(ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM);
  rewardBasedVideoMediumEcpm = ads::RewardedAd::create(ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM);
  rewardBasedVideoLowEcpm = ads::RewardedAd::create(ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM);
}

// All tests must pass. Only Loading blocks by status, so after NoInventory with no ad ready the
// fallback request of the next tier gets through.
bool AdmobAdsManager::FullScreenLoadAllowed(bool ready, AdLoadingStatus status, bool gated) const {
  return isAdmobInitialized && !ready && status != AdLoadingStatus::Loading &&
         Constantss::adsRemoteConfigStatus != "0" && (!gated || adsStatus == AdType::Ads) && IsReachable();
}

// The delegate can be kept longer than the manager lives; the weak reference then turns the reward
// into a no-op.
MediationHandler::RewardUserDelegate AdmobAdsManager::Bound(void (AdmobAdsManager::*reward)()) {
  return [self = self_, reward] {
    if (AdmobAdsManager* m = self.get()) (m->*reward)();
  };
}

// ---- bindings ---------------------------------------------------------------------

template <class Ad>
bool AdmobAdsManager::FirstBinding(const std::shared_ptr<Ad>& ad, AdKind kind, int tier) {
  // Entries start at 0, so a first object with id 7 is bound, a second request with 7 is not, and
  // a replacement with id 8 is bound again. Comparing ids avoids mistaking a new object at a
  // reused address for the old one.
  std::uint64_t& boundId = bound_[int(kind)][tier];
  if (!ad || ad->id() == boundId) return false;
  boundId = ad->id();
  return true;
}

template <class Ad>
void AdmobAdsManager::Subscribe(Ad& ad, AdKind kind, int tier) {
  const auto& handler = handlers_[int(kind)][tier];
  const auto plain = [&](ads::AdEvent<>& event, SdkEvent e) {
    // The handler pointer is copied into the lambda, not looked up per event. It is not tested for
    // null, so each kind bound here needs handlers for these four events on every tier.
    event.subscribe(receiver_, [h = handler[int(e)]] { h->Raise(); });
  };
  const auto failure = [&](ads::AdEvent<const ads::AdError&>& event, SdkEvent e) {
    event.subscribe(receiver_, [h = handler[int(e)]](const ads::AdError& error) { h->Raise(&error); });
  };
  plain(ad.onAdLoaded, SdkEvent::Loaded);
  failure(ad.onAdFailedToLoad, SdkEvent::FailedToLoad);
  plain(ad.onAdOpening, SdkEvent::Opened);
  plain(ad.onAdClosed, SdkEvent::Closed);
  // Compiled for rewarded ads alone, so the other ad types need not offer these events.
  if constexpr (std::is_same_v<Ad, ads::RewardedAd>) {
    failure(ad.onAdFailedToShow, SdkEvent::FailedToShow);
    ad.onUserEarnedReward.subscribe(receiver_, [h = handler[int(SdkEvent::Earned)]](const ads::Reward&) { h->Raise(); });
  }
  if constexpr (std::is_same_v<Ad, ads::BannerView>) {
    // Only the adaptive and smart banners listen to the paid event.
    if (const AdHandlerBase* paid = handler[int(SdkEvent::Paid)])
      ad.onPaidEvent.subscribe(receiver_, [paid](const ads::AdValue&) { paid->Raise(); });
  }
}

void AdmobAdsManager::BindTier(const std::shared_ptr<ads::InterstitialAd>& ad, AdKind kind, int tier) {
  if (FirstBinding(ad, kind, tier)) Subscribe(*ad, kind, tier);
}

void AdmobAdsManager::BindTier(const std::shared_ptr<ads::RewardedAd>& ad, AdKind kind, int tier) {
  // Logged on each medium request, even when the object is already bound.
  if (tier == 1) Logging::Log("ZK >>BindRewarded2");
  if (FirstBinding(ad, kind, tier)) Subscribe(*ad, kind, tier);
}

void AdmobAdsManager::BindTier(const std::shared_ptr<ads::BannerView>& ad, AdKind kind, int tier) {
  if (FirstBinding(ad, kind, tier)) Subscribe(*ad, kind, tier);
}

template <class Ad>
void AdmobAdsManager::RequestTier(const AdWaterfall& w, AdKind kind, int tier, const std::shared_ptr<Ad>& ad,
                                  const std::string& line, AdmobGAEvents high) {
  // The hook is filled before the request goes out, so a no fill finds the next tier's load in
  // place. Binding likewise precedes loadAd, or an early answer could be missed.
  w.Hold(this, tier);
  AdWaterfall::Step(line, high, tier);
  BindTier(ad, kind, tier);
  if (ad) ad->loadAd(ads::AdRequest{});
  *w.status = AdLoadingStatus::Loading;
}
// The body is visible in this file only, so the ad types used by the other files must be
// instantiated here; a further type needs its own line.
template void AdmobAdsManager::RequestTier(const AdWaterfall&, AdKind, int, const std::shared_ptr<ads::InterstitialAd>&,
                                           const std::string&, AdmobGAEvents);
template void AdmobAdsManager::RequestTier(const AdWaterfall&, AdKind, int, const std::shared_ptr<ads::RewardedAd>&,
                                           const std::string&, AdmobGAEvents);

template <class Ad>
bool AdmobAdsManager::TierLoaded(const AdWaterfall& w, const std::shared_ptr<Ad>& high,
                                 const std::shared_ptr<Ad>& medium, const std::shared_ptr<Ad>& low) {
  // If several flags are set the higher tier wins; a missing object counts as not loaded.
  const std::shared_ptr<Ad>& ad = w.Is(0) ? high : w.Is(1) ? medium : low;
  return ad && ad->isLoaded();
}
template bool AdmobAdsManager::TierLoaded(const AdWaterfall&, const std::shared_ptr<ads::InterstitialAd>&,
                                          const std::shared_ptr<ads::InterstitialAd>&,
                                          const std::shared_ptr<ads::InterstitialAd>&);
template bool AdmobAdsManager::TierLoaded(const AdWaterfall&, const std::shared_ptr<ads::RewardedAd>&,
                                          const std::shared_ptr<ads::RewardedAd>&,
                                          const std::shared_ptr<ads::RewardedAd>&);

// ---- hand-over of SDK events --------------------------------------------------------

bool AdmobAdsManager::AtOnce(AdKind kind, int tier, SdkEvent event) {
  if (kind == AdKind::RewardedInterstitial) return RewardedInterstitialAtOnce(event);
  // Interstitial, video and rewarded events pass through here too, so BannerAtOnce has to cope
  // with kinds that are not banners.
  return BannerAtOnce(kind, tier, event);
}

void AdmobAdsManager::OnSdkEvent(AdKind kind, int tier, SdkEvent event, const ads::AdError& error) {
  switch (kind) {
    case AdKind::Interstitial: InterstitialEvent(tier, event, error); break;
    case AdKind::Video: VideoEvent(tier, event, error); break;
    case AdKind::Rewarded: RewardedEvent(tier, event, error); break;
    case AdKind::RewardedInterstitial: RewardedInterstitialEvent(event); break;
    // Every kind not named above is treated as a banner, so a new full-screen kind needs its own
    // case.
    default: BannerEvent(kind, tier, event, error); break;
  }
}

}  // namespace yw

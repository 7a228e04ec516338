#include "game/ads/AdmobAdsManager.h"

#include <exception>

#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Constantss.h"
#include "game/ads/Logging.h"
#include "game/ads/RewardedLevelEvent.h"
#include "game/core/ProgressKeys.h"
#include "packages/ads_sdk/mobile_ads.h"

using yw::ads::AdRequest;
using yw::ads::AdSize;
using yw::ads::BannerView;
using yw::ads::InterstitialAd;
using yw::ads::RewardedAd;

namespace {

const char* const kSuffix[3] = {"_H_Ecpm", "_M_Ecpm", "_L_Ecpm"};

int CurrentTier(bool high, bool medium, bool low) { return high ? 0 : medium ? 1 : low ? 2 : -1; }

void SetTier(bool& high, bool& medium, bool& low, int tier) {
  high = tier == 0;
  medium = tier == 1;
  low = tier == 2;
}

std::string Line(const char* token, const char* stage, int tier) {
  return std::string("ZK >> Admob:") + token + ":" + stage + kSuffix[tier];
}

std::string NoInventory(std::string line, const yw::ads::AdError& error) { return line + " :: " + error.toString(); }

bool Reachable() { return MediationHandler::IsReachable(); }

void Report(AdmobGAEvents e) { AdmobGA_Helper::GA_Log(e); }

// The three tier flags of a kind.
struct Tiers {
  bool* flag[3];
  bool& operator[](int t) const { return *flag[t]; }
  int current() const { return CurrentTier(*flag[0], *flag[1], *flag[2]); }
  void set(int t) const { SetTier(*flag[0], *flag[1], *flag[2], t); }
};

// A kind's fallback hooks: a tier's request holds the load in the next lower hook.
struct Hooks {
  FallbackHook* medium;
  FallbackHook* low;
  FallbackHook::Operation load;
  // The hook that a request of tier `t` fills and its success empties.
  FallbackHook* below(int t) const { return t == 0 ? medium : t == 1 ? low : nullptr; }
  void hold(AdmobAdsManager* m, int t) const {
    if (FallbackHook* h = below(t)) h->Subscribe(m, load);
  }
  void release(AdmobAdsManager* m, int t) const {
    if (FallbackHook* h = below(t)) h->Unsubscribe(m, load);
  }
  // The no-fill fallback of tier `t`: the next request, at once.
  void fallBack(int t) const {
    if (FallbackHook* h = below(t)) h->Invoke();
  }
};

const char* const kCoinsKey = yw::ProgressKeys::coinsreward;
const char* const kLevelsUnlockedKey = yw::ProgressKeys::LevelsUnlocked;
const char* const kShowing2XKey = yw::ProgressKeys::Showing2XRewarded;

void ResetShowing2X() {
  if (yw::prefs().getInt(kShowing2XKey) == 1) yw::prefs().setInt(kShowing2XKey, 0);
}

}  // namespace

// ---- statics ------------------------------------------------------------------

AdmobAdsManager* AdmobAdsManager::Instance = nullptr;
MediationHandler::RewardUserDelegate AdmobAdsManager::NotifyReward;
AdmobAdsManager::MediumECPM AdmobAdsManager::mediumECPM;
AdmobAdsManager::LowECPM AdmobAdsManager::lowEcpm;
bool AdmobAdsManager::Interstitial_High = true, AdmobAdsManager::Interstitial_Medium = false,
     AdmobAdsManager::Interstitial_Low = false;
AdmobAdsManager::VideoMediumECPM AdmobAdsManager::videomediumEcpm;
AdmobAdsManager::VideoLowECPM AdmobAdsManager::videoLowEcpm;
bool AdmobAdsManager::Video_High_Ecpm = true, AdmobAdsManager::Video_Medium_Ecpm = false,
     AdmobAdsManager::Video_Low_Ecpm = false;
AdmobAdsManager::SmallBannerLowECPM AdmobAdsManager::SmallBannerLowEcpm;
AdmobAdsManager::SmallBannerMediumEcpm AdmobAdsManager::SmallBannerMediumECPM;
bool AdmobAdsManager::SmallBanner_High_Ecpm = true, AdmobAdsManager::SmallBanner_Medium_Ecpm = false,
     AdmobAdsManager::SmallBanner_LowEcpm = false;
AdmobAdsManager::SmallAdaptiveBannerMediumECPM AdmobAdsManager::SmallAdaptivebannerMediumEcpm;
AdmobAdsManager::SmallAdaptiveBannerLowECPM AdmobAdsManager::SmallAdaptivebannerLowEcpm;
bool AdmobAdsManager::smallAdaptiveBanner_High_Ecpm = true, AdmobAdsManager::SmallAdaptiveBanner_Medium_Ecpm = false,
     AdmobAdsManager::SmallAdaptiveBanner_Low_Ecpm = false;
AdmobAdsManager::SmallSmartBannerMediumECPM AdmobAdsManager::SmallsmartBannermediumEcpm;
AdmobAdsManager::SmallSmartBannerLowECPM AdmobAdsManager::SmallsmartBannerLowEcpm;
bool AdmobAdsManager::SmallSmartBanner_High_Ecpm = true, AdmobAdsManager::SmallSmartBanner_Medium_Ecpm = false,
     AdmobAdsManager::SmallSmartBanner_Low_Ecpm = false;
AdmobAdsManager::MediumBannerLowECPM AdmobAdsManager::MediumbannerLowEcpm;
AdmobAdsManager::MediumBannerMediumECPM AdmobAdsManager::MediumbannerMediumEcpm;
bool AdmobAdsManager::MediumBanner_High_Ecpm = true, AdmobAdsManager::MediumBanner_Medium_Ecpm = false,
     AdmobAdsManager::MediumBanner_Low_Ecpm = false;
AdmobAdsManager::RewardVideoMediumEcpm AdmobAdsManager::RewardVideoMediumECPM;
AdmobAdsManager::RewardVideoLowEcpm AdmobAdsManager::RewardVideoLowECPM;
bool AdmobAdsManager::RewardVideo_High_ECPM = true, AdmobAdsManager::RewardVideo_Medium_Ecpm = false,
     AdmobAdsManager::RewardVideo_Low_Ecpm = false;
bool AdmobAdsManager::isSmallBannerLoaded = false;
bool AdmobAdsManager::isMediumBannerLoaded = false;

void AdmobAdsManager::ResetStaticsForTests() {
  Instance = nullptr;
  NotifyReward = nullptr;
  for (FallbackHook* h : {&mediumECPM, &lowEcpm, &videomediumEcpm, &videoLowEcpm, &SmallBannerLowEcpm,
                          &SmallBannerMediumECPM, &SmallAdaptivebannerMediumEcpm, &SmallAdaptivebannerLowEcpm,
                          &SmallsmartBannermediumEcpm, &SmallsmartBannerLowEcpm, &MediumbannerLowEcpm,
                          &MediumbannerMediumEcpm, &RewardVideoMediumECPM, &RewardVideoLowECPM})
    h->Clear();
  SetTier(Interstitial_High, Interstitial_Medium, Interstitial_Low, 0);
  SetTier(Video_High_Ecpm, Video_Medium_Ecpm, Video_Low_Ecpm, 0);
  SetTier(SmallBanner_High_Ecpm, SmallBanner_Medium_Ecpm, SmallBanner_LowEcpm, 0);
  SetTier(smallAdaptiveBanner_High_Ecpm, SmallAdaptiveBanner_Medium_Ecpm, SmallAdaptiveBanner_Low_Ecpm, 0);
  SetTier(SmallSmartBanner_High_Ecpm, SmallSmartBanner_Medium_Ecpm, SmallSmartBanner_Low_Ecpm, 0);
  SetTier(MediumBanner_High_Ecpm, MediumBanner_Medium_Ecpm, MediumBanner_Low_Ecpm, 0);
  SetTier(RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm, 0);
  isSmallBannerLoaded = false;
  isMediumBannerLoaded = false;
  MediationHandler::ResetStatusesForTests();
}

// ---- life cycle -------------------------------------------------------------------

AdmobAdsManager::AdmobAdsManager() : self_(weakAs(this)) {
  registerMethod("LoadRewardedVideo", &AdmobAdsManager::LoadRewardedVideo);
}

AdmobAdsManager::~AdmobAdsManager() { receiver_->close(); }

void AdmobAdsManager::onCreate() {
  yw::ads::MobileAds::attach();
  yw::platform::setSleepTimeout(-2);  // never sleep
  if (Instance && Instance != this) {
    yw::GameObject::destroy(&gameObject());
  } else {
    Instance = this;
    yw::GameObject::dontDestroyOnLoad(&gameObject());
  }
  ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
  if (yw::platform::systemMemoryMB() <= 1024) {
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
  if (Reachable()) Init();
}

void AdmobAdsManager::onDestroy() {
  receiver_->close();
  if (Instance == this) Instance = nullptr;
}

void AdmobAdsManager::Init() {
  Report(AdmobGAEvents::Initializing);
  yw::ads::MobileAds::initialize([self = self_](const yw::ads::InitializationStatus& status) {
    if (AdmobAdsManager* m = self.get()) m->OnInitializationComplete(status);
  });
}

void AdmobAdsManager::OnInitializationComplete(const yw::ads::InitializationStatus& status) {
  Logging::Log("ZK >> Admob:Initialized");
  Report(AdmobGAEvents::Initialized);
  for (const auto& [className, adapter] : status.getAdapterStatusMap()) {
    if (adapter.initializationState == yw::ads::AdapterState::NotReady) {
      Logging::Log("ZK >> Adapter: " + adapter.description + " not ready.Name=" + className);
      Report(AdmobGAEvents::AdaptersNotInitialized);
    } else {
      Logging::Log("ZK >> Adapter: " + className + " is initialized.");
      MediationAdapterConsent(className);
    }
  }
  CreateAdsObjects();
  LoadRewardedVideo();
  LoadSmallBanner();
  LoadMediumBanner();
  LoadInterstitial();
}

void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  if (AdapterClassname.find("ExampleClass") != std::string::npos ||
      AdapterClassname.find("MobileAds") != std::string::npos) {
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
  }
}

void AdmobAdsManager::CreateAdsObjects() {
  interstitial = InterstitialAd::create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
  interstitial2 = InterstitialAd::create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
  interstitial3 = InterstitialAd::create(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
  rewardBasedVideoHighEcpm = RewardedAd::create(ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM);
  rewardBasedVideoMediumEcpm = RewardedAd::create(ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM);
  rewardBasedVideoLowEcpm = RewardedAd::create(ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM);
}

MediationHandler::RewardUserDelegate AdmobAdsManager::Bound(void (AdmobAdsManager::*reward)()) {
  return [self = self_, reward] {
    if (AdmobAdsManager* m = self.get()) (m->*reward)();
  };
}

namespace {
Tiers InterstitialTiers() {
  return {{&AdmobAdsManager::Interstitial_High, &AdmobAdsManager::Interstitial_Medium, &AdmobAdsManager::Interstitial_Low}};
}
const Hooks kInterstitialHooks{&AdmobAdsManager::mediumECPM, &AdmobAdsManager::lowEcpm, &AdmobAdsManager::LoadInterstitial};
}  // namespace

// ---- interstitial -------------------------------------------------------------------

bool AdmobAdsManager::IsInterstitialAdReady() {
  const auto& ad = Interstitial_High ? interstitial : Interstitial_Medium ? interstitial2 : interstitial3;
  return ad && ad->isLoaded();
}

void AdmobAdsManager::LoadInterstitial() {
  if (!isAdmobInitialized || IsInterstitialAdReady() || iAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0" || adsStatus != AdType::Ads || !Reachable())
    return;
  const int t = InterstitialTiers().current();
  if (t < 0) return;
  Logging::Log(Line("iad", "LoadRequest", t));
  kInterstitialHooks.hold(this, t);
  Report(Tiered(AdmobGAEvents::LoadInterstitialHighAd, t));
  std::shared_ptr<InterstitialAd>* const ads[3] = {&interstitial, &interstitial2, &interstitial3};
  if (t == 0) BindIntertitialEvents();
  if (t == 1) BindIntertitial2Events();
  if (t == 2) BindIntertitial3Events();
  if (*ads[t]) (*ads[t])->loadAd(AdRequest{});
  iAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::ShowInterstitial() {
  if (!isAdmobInitialized) return;
  const int t = InterstitialTiers().current();
  if (t < 0) return;
  if (Reachable()) {
    static const char* const kShowCall[3] = {"ZK >> Admob:iad:ShowCall_H_Ecpm", "ZK >> Admob:iad:ShowCall_M_Ecmp",
                                             "ZK >> Admob:iad:ShowCall_L_Ecmp"};
    Logging::Log(kShowCall[t]);
    Report(Tiered(AdmobGAEvents::ShowInterstitialAdHigh, t));
  } else {
    Logging::Log("ZK >> Admob:iad:ShowCall:Offline");
    Report(AdmobGAEvents::InterstialOffline);
  }
  const auto& ad = t == 0 ? interstitial : t == 1 ? interstitial2 : interstitial3;
  if (!ad || !ad->isLoaded()) return;
  Logging::Log(t == 1 ? Line("iad", "WillDisplay", 1) : std::string("ZK >> Admob:iad:WillDisplay"));
  Report(Tiered(AdmobGAEvents::InterstitialAdWillDisplayHigh, t));
  ad->show();
}

void AdmobAdsManager::InterstitialLoaded(int t) {
  if (!InterstitialTiers()[t]) return;
  iAdStatus = AdLoadingStatus::Loaded;
  Logging::Log(Line("iad", "Loaded", t));
  Report(Tiered(AdmobGAEvents::InterstitialAdLoadedHigh, t));
  kInterstitialHooks.release(this, t);
  // Whatever tier loaded, the next show looks at the high tier first.
  InterstitialTiers().set(0);
}

void AdmobAdsManager::InterstitialFailedToLoad(int t, const yw::ads::AdError& error) {
  if (!InterstitialTiers()[t]) return;
  iAdStatus = AdLoadingStatus::NoInventory;
  Logging::Log(NoInventory(Line("iad", "NoInventory", t), error));
  Report(Tiered(AdmobGAEvents::InterstitialAdNoInventoryHigh, t));
  // After the low tier the waterfall starts again from the top, without a request.
  InterstitialTiers().set(t == 2 ? 0 : t + 1);
  kInterstitialHooks.fallBack(t);
}

void AdmobAdsManager::InterstitialOpened(int t) {
  iAdStatus = AdLoadingStatus::NotLoaded;
  Constantss::isAdPlaying = true;
  if (t != 2 && !InterstitialTiers()[t]) return;
  Report(Tiered(AdmobGAEvents::InterstitialAdDisplayedHigh, t));
  Logging::Log(Line("iad", "Displayed", t));
  kInterstitialHooks.release(this, t);
}

void AdmobAdsManager::InterstitialClosed(int t) {
  Report(Tiered(AdmobGAEvents::InterstitialAdClosed_High_ECPM, t));
  Constantss::isAdPlaying = false;
  iAdStatus = AdLoadingStatus::NotLoaded;
  if (!InterstitialTiers()[t]) return;
  std::shared_ptr<InterstitialAd>* const ads[3] = {&interstitial, &interstitial2, &interstitial3};
  const std::string* const ids[3] = {&ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM,
                                     &ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
                                     &ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM};
  if (*ads[t]) (*ads[t])->destroy();
  *ads[t] = InterstitialAd::create(*ids[t]);
  kInterstitialHooks.release(this, t);
  Logging::Log(Line("iad", "Closed", t));
  InterstitialTiers().set(0);
}

// ---- video ------------------------------------------------------------------------

namespace {
Tiers VideoTiers() {
  return {{&AdmobAdsManager::Video_High_Ecpm, &AdmobAdsManager::Video_Medium_Ecpm, &AdmobAdsManager::Video_Low_Ecpm}};
}
const Hooks kVideoHooks{&AdmobAdsManager::videomediumEcpm, &AdmobAdsManager::videoLowEcpm, &AdmobAdsManager::LoadVideo};
const char* const kVideoLoadRequest[3] = {"ZK >> Admob:vad:LoadRequest_H_ECPM", "ZK >> Admob:vad:LoadRequest_M_ECPM",
                                          "ZK >> Admob:vad:LoadRequest_L_ECPM"};
}  // namespace

bool AdmobAdsManager::IsVideoAdReady() {
  const auto& ad = Video_High_Ecpm ? videoAd : Video_Medium_Ecpm ? videoAd2 : videoAd3;
  return ad && ad->isLoaded();
}

void AdmobAdsManager::LoadVideo() {
  if (!isAdmobInitialized || IsVideoAdReady() || vAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0" || adsStatus != AdType::Ads || !Reachable())
    return;
  const int t = VideoTiers().current();
  if (t < 0) return;
  Logging::Log(kVideoLoadRequest[t]);
  kVideoHooks.hold(this, t);
  Report(Tiered(AdmobGAEvents::LoadVideoAd_High_ECPM, t));
  std::shared_ptr<InterstitialAd>* const ads[3] = {&videoAd, &videoAd2, &videoAd3};
  // Nothing else creates a video object before its tier's first close.
  const std::string* const ids[3] = {&ADMOB_ID.ADMOB_VIDEO_AD_ID_HIGH_ECPM, &ADMOB_ID.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
                                     &ADMOB_ID.ADMOB_VIDEO_AD_ID_LOW_ECPM};
  if (!*ads[t]) *ads[t] = InterstitialAd::create(*ids[t]);
  if (t == 0) BindVideoEvents();
  if (t == 1) BindVideo2Events();
  if (t == 2) BindVideo3Events();
  (*ads[t])->loadAd(AdRequest{});
  vAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::ShowVideo() {
  const int t = VideoTiers().current();
  if (t < 0) return;
  Logging::Log(Line("vad", "ShowCall", t));
  Report(Tiered(AdmobGAEvents::ShowVideoAd_H_ECPM, t));
  const auto& ad = t == 0 ? videoAd : t == 1 ? videoAd2 : videoAd3;
  if (!ad || !ad->isLoaded()) return;
  Logging::Log(t == 0 ? std::string("ZK >> Admob:vad:WillDisplay") : Line("vad", "WillDisplay", t));
  Report(Tiered(AdmobGAEvents::VideoAdWillDisplay_H_ECPM, t));
  ad->show();
}

void AdmobAdsManager::VideoLoaded(int t) {
  if (t == 0 && !VideoTiers()[0]) return;
  vAdStatus = AdLoadingStatus::Loaded;
  Logging::Log("ZK >> Admob:vad:Loaded");
  Report(Tiered(AdmobGAEvents::VideoAdLoaded_H_ECPM, t));
  kVideoHooks.release(this, t);
}

void AdmobAdsManager::VideoFailedToLoad(int t, const yw::ads::AdError& error) {
  if (t != 2 && !VideoTiers()[t]) return;
  vAdStatus = AdLoadingStatus::NoInventory;
  Logging::Log(NoInventory("ZK >> Admob:vad:NoInventory", error));
  Report(Tiered(AdmobGAEvents::VideoAdNoInventory_H_ECPM, t));
  if (t == 2) return;  // the low tier stays current
  VideoTiers().set(t + 1);
  kVideoHooks.fallBack(t);
}

void AdmobAdsManager::VideoOpened(int t) {
  if (t == 0 && !VideoTiers()[0]) return;
  vAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(t == 0 ? "ZK >> Admob:vad:Displayed_H_ECPM" : "ZK >> Admob:vad:Displayed");
  Report(Tiered(AdmobGAEvents::VideoAdDisplayed_H_ECPM, t));
  Constantss::isAdPlaying = true;
}

void AdmobAdsManager::VideoClosed(int t) {
  if (t == 2 || VideoTiers()[t]) {
    std::shared_ptr<InterstitialAd>* const ads[3] = {&videoAd, &videoAd2, &videoAd3};
    const std::string* const ids[3] = {&ADMOB_ID.ADMOB_VIDEO_AD_ID_HIGH_ECPM, &ADMOB_ID.ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
                                       &ADMOB_ID.ADMOB_VIDEO_AD_ID_LOW_ECPM};
    if (*ads[t]) (*ads[t])->destroy();
    *ads[t] = InterstitialAd::create(*ids[t]);
    if (t == 0) BindVideoEvents();
    if (t == 1) BindVideo2Events();
    if (t == 2) BindVideo3Events();
    kVideoHooks.release(this, t);
  }
  vAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log("ZK >> Admob:vad:Closed");
  Report(Tiered(AdmobGAEvents::VideoAdClosed_High_ECPM, t));
  Constantss::isAdPlaying = false;
}

// ---- rewarded video -----------------------------------------------------------------

namespace {
Tiers RewardedTiers() {
  return {{&AdmobAdsManager::RewardVideo_High_ECPM, &AdmobAdsManager::RewardVideo_Medium_Ecpm,
           &AdmobAdsManager::RewardVideo_Low_Ecpm}};
}
const Hooks kRewardedHooks{&AdmobAdsManager::RewardVideoMediumECPM, &AdmobAdsManager::RewardVideoLowECPM,
                           &AdmobAdsManager::LoadRewardedVideo};
}  // namespace

bool AdmobAdsManager::IsRewardedAdReady() {
  const auto& ad = RewardVideo_High_ECPM     ? rewardBasedVideoHighEcpm
                   : RewardVideo_Medium_Ecpm ? rewardBasedVideoMediumEcpm
                                             : rewardBasedVideoLowEcpm;
  return ad && ad->isLoaded();
}

void AdmobAdsManager::LoadRewardedVideo() {
  if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0" || !Reachable())
    return;
  const int t = RewardedTiers().current();
  if (t < 0) return;
  if (t == 0) {
    RewardVideoMediumECPM.Subscribe(this, &AdmobAdsManager::LoadRewardedVideo);
    RewardVideoLowECPM.Unsubscribe(this, &AdmobAdsManager::LoadRewardedVideo);
  } else if (t == 1) {
    RewardVideoMediumECPM.Unsubscribe(this, &AdmobAdsManager::LoadRewardedVideo);
    RewardVideoLowECPM.Subscribe(this, &AdmobAdsManager::LoadRewardedVideo);
  }
  Logging::Log(Line("rad", "LoadRequest", t));
  Report(Tiered(AdmobGAEvents::LoadRewardedAd_H_Ecpm, t));
  if (t == 0) BindRewardedEvents();
  if (t == 1) BindRewardedEvents2();
  if (t == 2) BindRewardedEvents3();
  const auto& ad = t == 0 ? rewardBasedVideoHighEcpm : t == 1 ? rewardBasedVideoMediumEcpm : rewardBasedVideoLowEcpm;
  if (ad) ad->loadAd(AdRequest{});
  rAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
  const int t = RewardedTiers().current();
  if (t < 0) return;
  Logging::Log(t == 0 ? std::string("ZK >> Admob:rad:ShowCall") : Line("rad", "ShowCall", t));
  NotifyReward = std::move(_delegate);
  Report(Tiered(AdmobGAEvents::ShowRewardedAd_H_Ecpm, t));
  const auto& ad = t == 0 ? rewardBasedVideoHighEcpm : t == 1 ? rewardBasedVideoMediumEcpm : rewardBasedVideoLowEcpm;
  if (!ad || !ad->isLoaded()) return;
  Logging::Log(t == 0 ? std::string("ZK >> Admob:rad:WillDisplay") : Line("rad", "WillDisplay", t));
  Report(Tiered(AdmobGAEvents::RewardedAdWillDisplay_H_Ecpm, t));
  ad->show();
  ResetShowing2X();
}

void AdmobAdsManager::RewardedLoaded(int t) {
  if (!RewardedTiers()[t]) return;
  kRewardedHooks.release(this, t);
  rAdStatus = AdLoadingStatus::Loaded;
  Logging::Log(Line("rad", "Loaded", t));
  Report(Tiered(AdmobGAEvents::RewardedAdLoaded_H_Ecpm, t));
}

void AdmobAdsManager::RewardedFailedToLoad(int t, const yw::ads::AdError& error) {
  if (!RewardedTiers()[t]) return;
  rAdStatus = AdLoadingStatus::NoInventory;
  Logging::Log(NoInventory(Line("rad", "NoInventory", t), error));
  Report(Tiered(AdmobGAEvents::RewardedAdNoInventory_H_ECPM, t));
  if (t == 2) return;  // the low tier stays current for the run
  RewardedTiers()[t] = false;
  RewardedTiers()[t + 1] = true;
  kRewardedHooks.fallBack(t);
}

void AdmobAdsManager::RewardedOpened(int t) {
  if (!RewardedTiers()[t]) return;
  kRewardedHooks.release(this, t);
  rAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(t == 2 ? std::string("ZK >> Admob:rad:Displayed_L_ecpm") : Line("rad", "Displayed", t));
  Report(Tiered(AdmobGAEvents::RewardedAdDisplayed_H_Ecpm, t));
}

void AdmobAdsManager::RewardedFailedToShow(int t) {
  if (!RewardedTiers()[t]) return;
  rAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log("ZK >> Admob:rad:FailedToShow");
}

void AdmobAdsManager::RewardedEarned(int t) {
  if (!RewardedTiers()[t]) return;
  if (t == 1) kRewardedHooks.release(this, 1);
  static const char* const kRewardLine[3] = {"ZK >> give reward to user after watching rAd_H_Ecpm",
                                             "ZK >> give reward to user after watching rAd_M_Ecpm",
                                             "ZK >> give reward to user after watching rAd_L_Ecpm"};
  Logging::Log(kRewardLine[t]);
  if (NotifyReward) NotifyReward();
  Report(Tiered(AdmobGAEvents::RewardedAdReward_H_ECPM, t));
}

void AdmobAdsManager::RewardedClosed(int t) {
  if (!RewardedTiers()[t]) return;
  if (t == 1) kRewardedHooks.release(this, 1);
  rAdStatus = AdLoadingStatus::NotLoaded;
  Logging::Log(t == 1 ? std::string("ZK >> Admob:rad:Closed") : Line("rad", "Closed", t));
  Report(Tiered(AdmobGAEvents::RewardedAdClosed_H_ECPM, t));
  // The shown object is dropped, not destroyed; a fresh one is requested at once.
  std::shared_ptr<RewardedAd>* const ads[3] = {&rewardBasedVideoHighEcpm, &rewardBasedVideoMediumEcpm,
                                               &rewardBasedVideoLowEcpm};
  const std::string* const ids[3] = {&ADMOB_ID.ADMOB_REWARDED_AD_ID_High_ECPM, &ADMOB_ID.ADMOB_REWARDED_AD_ID_Medium_ECPM,
                                     &ADMOB_ID.ADMOB_REWARDED_AD_ID_Low_ECPM};
  *ads[t] = RewardedAd::create(*ids[t]);
  LoadRewardedVideo();
}

// ---- rewarded entry points ------------------------------------------------------------

void AdmobAdsManager::ShowRewardedVideoBtnEvent() { ShowRewardedVideo(Bound(&AdmobAdsManager::EventGiveReward)); }

void AdmobAdsManager::ShowRewardedCoin() {
  MediationHandler* m = mediation.get();
  if (!m || !Reachable()) return;
  m->ShowRewardedVideo(Bound(&AdmobAdsManager::GiveCoin));
  invoke("LoadRewardedVideo", 2);
}

void AdmobAdsManager::ShowRewardedlevel() {
  MediationHandler* m = mediation.get();
  if (!m || !Reachable()) return;
  m->ShowRewardedVideo(Bound(&AdmobAdsManager::Givelevel));
  invoke("LoadRewardedVideo", 2);
}

void AdmobAdsManager::EventGiveReward() { Logging::Log("Reward Successfully Given!"); }

void AdmobAdsManager::GiveCoin() { yw::prefs().setInt(kCoinsKey, yw::prefs().getInt(kCoinsKey) + 500); }

void AdmobAdsManager::Givelevel() {
  const int level = yw::prefs().getInt(kLevelsUnlockedKey) + 1;
  yw::prefs().setInt(kLevelsUnlockedKey, level);
  // The construction-site menu, when there is one, shows the new level; the
  // reward can arrive in a scene without it (the key alone is enough there).
  if (!yw::RewardedLevelEvent::Raise(level))
    Logging::Log("Givelevel: no construction-site menu; lock step for level " + std::to_string(level) + " skipped");
}

// ---- rewarded interstitial -------------------------------------------------------------

bool AdmobAdsManager::IsRewardedInterstitialAdReady() { return rewardedInterstitialAd && rewardedInterstitialLoaded; }

void AdmobAdsManager::LoadRewardedInterstitial() {
  if (!isAdmobInitialized || IsRewardedInterstitialAdReady() || riAdStatus == AdLoadingStatus::Loading ||
      Constantss::adsRemoteConfigStatus == "0") {
    Logging::Log("ZK >> Returning from Loading Rewarded Interstitial");
    Logging::Log(std::string("ZK >> The Value of IsRewardedInterstitialAdReady is: ") +
                 (IsRewardedInterstitialAdReady() ? "True" : "False"));
    return;
  }
  if (!Reachable()) return;
  Logging::Log("ZK >> Admob:riad:LoadRequest");
  Report(AdmobGAEvents::LoadRewardedInterstitialAd);
  yw::ads::RewardedInterstitialAd::load(
      ADMOB_ID.ADMOB_REWARDED_INTERSTITIAL_AD_ID, AdRequest{},
      [self = self_](std::shared_ptr<yw::ads::RewardedInterstitialAd> ad, const yw::ads::AdError* error) {
        if (AdmobAdsManager* m = self.get()) m->adLoadCallback(std::move(ad), error);
      });
  riAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::adLoadCallback(std::shared_ptr<yw::ads::RewardedInterstitialAd> ad,
                                     const yw::ads::AdError* error) {
  if (error || !ad) {
    // Left at Loading, the kind could never be requested again in this run.
    riAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("ZK >> Admob:riad:NoInventory :: " + (error ? error->toString() : std::string("no ad")));
    return;
  }
  rewardedInterstitialAd = std::move(ad);
  rewardedInterstitialAd->onAdFailedToPresentFullScreenContent.subscribe(
      receiver_, [this](const yw::ads::AdError& e) { HandleAdFailedToPresent(e); });
  rewardedInterstitialAd->onAdDidPresentFullScreenContent.subscribe(receiver_, [this] { HandleAdDidPresent(); });
  rewardedInterstitialAd->onAdDidDismissFullScreenContent.subscribe(receiver_, [this] { HandleAdDidDismiss(); });
  rewardedInterstitialAd->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { HandlePaidEvent(v); });
  Logging::Log("ZK >> Admob:riad:Loaded");
  rewardedInterstitialLoaded = true;
}

void AdmobAdsManager::ShowRewardedInterstitialAd(RewardUserDelegate _delegate) {
  Logging::Log("ZK >> Admob:riad:ShowCall");
  NotifyReward = std::move(_delegate);
  Report(AdmobGAEvents::ShowRewardedInterstitialAd);
  if (!rewardedInterstitialAd) return;
  Logging::Log("ZK >> Admob:riad:WillDisplay");
  Report(AdmobGAEvents::RewardedInterstitialAdWillDisplay);
  rewardedInterstitialAd->show([this](const yw::ads::Reward& r) { userEarnedRewardCallback(r); });
  ResetShowing2X();
}

void AdmobAdsManager::HandleAdFailedToPresent(const yw::ads::AdError&) {
  Logging::Log("Rewarded interstitial ad has failed to present.");
  Hand([](AdmobAdsManager&) {
    riAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("ZK >> Admob:riad:FailedToShow");
  });
}

void AdmobAdsManager::HandleAdDidPresent() {
  Logging::Log("Rewarded interstitial ad has presented.");
  Hand([](AdmobAdsManager& m) {
    riAdStatus = AdLoadingStatus::NotLoaded;
    m.rewardedInterstitialLoaded = false;
    Logging::Log("ZK >> Admob:riad:Displayed");
    Report(AdmobGAEvents::RewardedInterstitialAdDisplayed);
  });
}

void AdmobAdsManager::HandleAdDidDismiss() {
  Logging::Log("Rewarded interstitial ad has dismissed presentation.");
  Hand([](AdmobAdsManager& m) {
    riAdStatus = AdLoadingStatus::NotLoaded;
    Logging::Log("ZK >> Admob:riad:Closed");
    Report(AdmobGAEvents::RewardedInterstitialAdClosed);
    // The reward follows one action later, whether or not the SDK reported it.
    m.Hand([](AdmobAdsManager&) {
      Logging::Log("ZK >> give reward to user after watching riAd");
      if (NotifyReward) NotifyReward();
      Report(AdmobGAEvents::RewardedInterstitialAdReward);
    });
  });
}

void AdmobAdsManager::HandlePaidEvent(const yw::ads::AdValue&) {
  Logging::Log("Rewarded interstitial ad has received a paid event.");
}

// ---- banners ------------------------------------------------------------------------------

struct AdmobAdsManager::BannerKind {
  const char* token;
  std::shared_ptr<BannerView> AdmobAdsManager::*views[3];
  Tiers tiers;
  Hooks hooks;
  AdLoadingStatus* status;
  AdLoadingStatus noFillStatus;
  AdmobGAEvents load, show, loaded, noInventory, displayed, closed, clicked;
  const char* errorPrefix;
  const char* lowNotLoadedLine;  // null: none
  bool destroyEarlier;           // a new request destroys the tier's earlier view
  bool hideAfterRequest;
  bool adaptiveSize;
  AdPosition createAt;
};

const AdmobAdsManager::BannerKind& AdmobAdsManager::Banner(int kind) {
  using M = AdmobAdsManager;
  using E = AdmobGAEvents;
  static const BannerKind kinds[4] = {
      {"smallBanner",
       {&M::SmallBanner_High_ECPM, &M::SmallBanner_Medium_ECPM, &M::SmallBanner_Low_ECPM},
       {{&M::SmallBanner_High_Ecpm, &M::SmallBanner_Medium_Ecpm, &M::SmallBanner_LowEcpm}},
       {&M::SmallBannerMediumECPM, &M::SmallBannerLowEcpm, &M::LoadSmallBanner},
       &M::smallBannerStatus, AdLoadingStatus::NoInventory,
       E::LoadSmallBanner_H_Ecpm, E::ShowSmallBanner_H_Ecpm, E::SmallBannerLoaded_H_Ecpm,
       E::SmallBannerNoInventory_H_Ecpm, E::SmallBannerDisplayed_H_Ecpm, E::SmallBannerClosed_H_Ecpm,
       E::SmallBannerClicked, "Small Banner Error: ", nullptr, false, false, false, AdPosition::Top},
      {"smallAdaptiveBanner",
       {&M::SmallAdaptiveBannerhighEcpm, &M::SmallAdaptiveBannerMediumEcpm, &M::SmallAdaptiveBannerLowEcpm},
       {{&M::smallAdaptiveBanner_High_Ecpm, &M::SmallAdaptiveBanner_Medium_Ecpm, &M::SmallAdaptiveBanner_Low_Ecpm}},
       {&M::SmallAdaptivebannerMediumEcpm, &M::SmallAdaptivebannerLowEcpm, &M::LoadSmallAdaptiveBanner},
       &M::smallAdaptiveBannerStatus, AdLoadingStatus::NoInventory,
       E::LoadSmallAdaptiveBanner_H_Ecpm, E::ShowSmallAdaptiveBanner_H_Ecpm, E::SmallAdaptiveBannerLoaded_H_Ecpm,
       E::SmallAdaptiveBannerNoInventory_H_Ecpm, E::SmallAdaptiveBannerDisplayed_H_Ecpm,
       E::SmallAdaptiveBannerClosed_H_Ecpm, E::SmallAdaptiveBannerClicked, "Small Adaptive Banner Error: ",
       "ZK >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm", true, false, true, AdPosition::Top},
      {"smallSmartBanner",
       {&M::SmallSmartBannerHighEcpm, &M::SmallSmartBannermediumEcpm, &M::SmallSmartBannerLowEcpm},
       {{&M::SmallSmartBanner_High_Ecpm, &M::SmallSmartBanner_Medium_Ecpm, &M::SmallSmartBanner_Low_Ecpm}},
       {&M::SmallsmartBannermediumEcpm, &M::SmallsmartBannerLowEcpm, &M::LoadSmallSmartBanner},
       &M::smallSmartBannerStatus, AdLoadingStatus::NoInventory,
       E::LoadSmallSmartBanner_H_Ecpm, E::ShowSmallSmartBanner_H_Ecpm, E::SmallSmartBannerLoaded_H_Ecpm,
       E::SmallSmartBannerNoInventory_H_Ecpm, E::SmallSmartBannerDisplayed_H_Ecpm, E::SmallSmartBannerClosed_H_Ecpm,
       E::SmallSmartBannerClicked, "Small Smart Banner Error: ", "ZK >> Admob:smallSmartBanner:AdNotLoaded", true,
       false, false, AdPosition::Top},
      {"mediumBanner",
       {&M::MediumBannerHighEcpm, &M::MediumBannerMediumEcpm, &M::MediumBannerLowEcpm},
       {{&M::MediumBanner_High_Ecpm, &M::MediumBanner_Medium_Ecpm, &M::MediumBanner_Low_Ecpm}},
       {&M::MediumbannerMediumEcpm, &M::MediumbannerLowEcpm, &M::LoadMediumBanner},
       &M::mediumBannerStatus, AdLoadingStatus::NotLoaded,
       E::LoadMediumBanner_H_Ecpm, E::ShowMediumBanner_H_Ecpm, E::MediumBannerLoaded_H_Ecpm,
       E::MediumBannerNoInventory_H_Ecpm, E::MediumBannerDisplayed_H_Ecpm, E::MediumBannerClosed_H_Ecpm,
       E::MediumBannerClicked, "Medium Banner Error: ", "ZK >> Admob:mediumBanner:AdNotLoaded", false, true, false,
       AdPosition::BottomLeft},
  };
  return kinds[kind];
}

namespace {

// The banner line of a stage, with the kinds' fixed exceptions.
std::string BannerLine(int kind, const char* token, std::string_view stage, int t) {
  const std::string plain = std::string("ZK >> Admob:") + token + ":" + std::string(stage);
  const bool smart = kind == 2;
  if (kind == 0 && stage == "WillDisplay" && t == 0) return plain;
  if (stage == "Closed" && kind != 0) return plain;
  if (smart && t == 0 && (stage == "LoadRequest" || stage == "Loaded" || stage == "Displayed")) return plain;
  if (smart && stage == "Loaded") return plain + kSuffix[t] + ")";
  return plain + kSuffix[t];
}

}  // namespace

bool& AdmobAdsManager::BannerLoadedFlag(int kind) {
  switch (kind) {
    case kSmall: return isSmallBannerLoaded;
    case kAdaptive: return isSmallAdaptiveBannerLoaded;
    case kSmart: return isSmallSmartBannerLoaded;
    default: return isMediumBannerLoaded;
  }
}

bool AdmobAdsManager::IsMediumBannerReady() { return isMediumBannerLoaded; }
bool AdmobAdsManager::IsSmallBannerReady() { return isSmallBannerLoaded; }
bool AdmobAdsManager::IsSmallAdaptiveBannerReady() { return isSmallAdaptiveBannerLoaded; }
bool AdmobAdsManager::IsSmallSmartBannerReady() { return isSmallSmartBannerLoaded; }

void AdmobAdsManager::LoadSmallBanner() { LoadBanner(kSmall); }
void AdmobAdsManager::LoadSmallAdaptiveBanner() { LoadBanner(kAdaptive); }
void AdmobAdsManager::LoadSmallSmartBanner() { LoadBanner(kSmart); }
void AdmobAdsManager::LoadMediumBanner() { LoadBanner(kMedium); }

void AdmobAdsManager::LoadBanner(int kind) {
  const BannerKind& k = Banner(kind);
  // Banner loads never set Loading; only the callbacks write the status.
  if (BannerLoadedFlag(kind) || *k.status == AdLoadingStatus::Loading || adsStatus != AdType::Ads || !Reachable())
    return;
  const int t = k.tiers.current();
  if (t < 0) return;
  Logging::Log(BannerLine(kind, k.token, "LoadRequest", t));
  Report(Tiered(k.load, t));
  k.hooks.hold(this, t);
  std::shared_ptr<BannerView>& view = this->*k.views[t];
  if (k.destroyEarlier && view) view->destroy();
  const AdSize size = kind == kMedium ? AdSize::mediumRectangle()
                      : k.adaptiveSize ? AdSize::currentOrientationAnchoredAdaptive(AdSize::FullWidth)
                                       : AdSize::smartBanner();
  const std::string* const ids[2][3] = {
      {&ADMOB_ID.ADMOB_BANNER_AD_ID_HIGH__ECPM, &ADMOB_ID.ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
       &ADMOB_ID.ADMOB_BANNER_AD_ID_LOW__ECPM},
      {&ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, &ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
       &ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM}};
  view = BannerView::create(*ids[kind == kMedium][t], size, k.createAt);
  BindBanner(kind, t);
  view->loadAd(AdRequest{});
  if (k.hideAfterRequest) view->hide();
}

void AdmobAdsManager::BindBanner(int kind, int t) {
  // A switch rather than a table of member pointers: GCC's bounds sanitizer
  // misreads indexes into arrays of member-function pointers.
  switch (kind * 3 + t) {
    case kSmall * 3 + 0: BindSmallBannerEvents(); break;
    case kSmall * 3 + 1: BindSmallBannerEvents2(); break;
    case kSmall * 3 + 2: BindSmallBannerEvents3(); break;
    case kAdaptive * 3 + 0: BindSmallAdaptiveBannerEvents(); break;
    case kAdaptive * 3 + 1: BindSmallAdaptiveBannerEvents2(); break;
    case kAdaptive * 3 + 2: BindSmallAdaptiveBannerEvents3(); break;
    case kSmart * 3 + 0: BindSmallSmartBannerEvents(); break;
    case kSmart * 3 + 1: BindSmallSmartBannerEvents2(); break;
    case kSmart * 3 + 2: BindSmallSmartBannerEvents3(); break;
    case kMedium * 3 + 0: BindMediumBannerEvents(); break;
    case kMedium * 3 + 1: BindMediumBannerEvents2(); break;
    case kMedium * 3 + 2: BindMediumBannerEvents3(); break;
    default: break;
  }
}

void AdmobAdsManager::ShowSmallBanner(AdPosition pos) { ShowBanner(kSmall, pos); }
void AdmobAdsManager::ShowSmallAdaptiveBanner(AdPosition pos) { ShowBanner(kAdaptive, pos); }
void AdmobAdsManager::ShowSmallSmartBanner(AdPosition pos) { ShowBanner(kSmart, pos); }
void AdmobAdsManager::ShowMediumBanner(AdPosition pos) { ShowBanner(kMedium, pos); }

void AdmobAdsManager::ShowBanner(int kind, AdPosition pos) {
  const BannerKind& k = Banner(kind);
  if (kind == kSmall) {
    hideSmallBanner();
    hideMediumBanner();
  }
  if (!isAdmobInitialized || !isAdmobBannerInitialized) return;
  try {
    const int t = k.tiers.current();
    if (t < 0) return;
    Logging::Log(BannerLine(kind, k.token, "ShowCall", t));
    Report(Tiered(k.show, t));
    if (const std::shared_ptr<BannerView>& view = this->*k.views[t]) {
      // Shown whether or not it holds an ad.
      Logging::Log(BannerLine(kind, k.token, "WillDisplay", t));
      view->hide();
      view->show();
      view->setPosition(pos);
    } else if (t == 2) {
      if (k.lowNotLoadedLine) Logging::Log(k.lowNotLoadedLine);
      LoadBanner(kind);
    }
  } catch (const std::exception& e) {
    Logging::Log(std::string(k.errorPrefix) + e.what());
  }
}

void AdmobAdsManager::HideSmallBannerEvent() { HideBanners(kSmall); }
void AdmobAdsManager::HideSmallAdaptiveBannerEvent() { HideBanners(kAdaptive); }
void AdmobAdsManager::HideMediumBannerEvent() { HideBanners(kMedium); }

void AdmobAdsManager::HideSmallSmartBannerEvent() {
  const BannerKind& k = Banner(kSmart);
  const int t = k.tiers.current();
  if (t < 0) return;
  if (const std::shared_ptr<BannerView>& view = this->*k.views[t]) {
    Logging::Log("ZK >> Admob:smallSmartBanner:Hide");
    view->hide();
  }
}

void AdmobAdsManager::HideBanners(int kind) {
  const BannerKind& k = Banner(kind);
  const std::string line = std::string("ZK >> Admob:") + k.token + ":Hide";
  for (int t = 0; t < 3; ++t) {
    if (const std::shared_ptr<BannerView>& view = this->*k.views[t]) {
      Logging::Log(line);
      view->hide();
    }
  }
}

void AdmobAdsManager::BannerLoaded(int kind, int t) {
  const BannerKind& k = Banner(kind);
  if (!k.tiers[t]) return;
  *k.status = AdLoadingStatus::Loaded;
  Logging::Log(BannerLine(kind, k.token, "Loaded", t));
  Report(Tiered(k.loaded, t));
  k.hooks.release(this, t);
  BannerLoadedFlag(kind) = true;
}

void AdmobAdsManager::BannerFailedToLoad(int kind, int t, const yw::ads::AdError& error) {
  const BannerKind& k = Banner(kind);
  if (!k.tiers[t]) return;
  *k.status = k.noFillStatus;
  Logging::Log(NoInventory(BannerLine(kind, k.token, "NoInventory", t), error));
  Report(Tiered(k.noInventory, t));
  BannerLoadedFlag(kind) = false;
  if (t == 2) return;  // the low tier stays current
  k.tiers.set(t + 1);
  k.hooks.fallBack(t);
}

void AdmobAdsManager::BannerOpened(int kind, int t) {
  const BannerKind& k = Banner(kind);
  if (!k.tiers[t]) return;
  Logging::Log(BannerLine(kind, k.token, "Displayed", t));
  Report(Tiered(k.displayed, t));
  k.hooks.release(this, t);
}

void AdmobAdsManager::BannerClosed(int kind, int t) {
  const BannerKind& k = Banner(kind);
  if (!k.tiers[t]) return;
  Logging::Log(BannerLine(kind, k.token, "Closed", t));
  Report(Tiered(k.closed, t));
  k.hooks.release(this, t);
}

void AdmobAdsManager::BannerPaid(int kind, int t) {
  const BannerKind& k = Banner(kind);
  if (!k.tiers[t]) return;
  Logging::Log(std::string("ZK >> Admob:") + k.token + ":Clicked");
  Report(k.clicked);
  k.hooks.release(this, t);
}

// ---- SDK callback handlers ------------------------------------------------------------------

void AdmobAdsManager::HandleOnAdLoaded() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialLoaded(0); });
}

void AdmobAdsManager::HandleOnAdFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.InterstitialFailedToLoad(0, error); });
}

void AdmobAdsManager::HandleOnAdOpened() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialOpened(0); });
}

void AdmobAdsManager::HandleOnAdClosed() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialClosed(0); });
}

void AdmobAdsManager::HandleOnAdLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialLoaded(1); });
}

void AdmobAdsManager::HandleOnAdFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.InterstitialFailedToLoad(1, error); });
}

void AdmobAdsManager::HandleOnAdOpened2() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialOpened(1); });
}

void AdmobAdsManager::HandleOnAdClosed2() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialClosed(1); });
}

void AdmobAdsManager::HandleOnAdLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialLoaded(2); });
}

void AdmobAdsManager::HandleOnAdFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.InterstitialFailedToLoad(2, error); });
}

void AdmobAdsManager::HandleOnAdOpened3() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialOpened(2); });
}

void AdmobAdsManager::HandleOnAdClosed3() {
  Hand([=](AdmobAdsManager& m) { m.InterstitialClosed(2); });
}

void AdmobAdsManager::Video_HandleOnAdLoaded() {
  Hand([=](AdmobAdsManager& m) { m.VideoLoaded(0); });
}

void AdmobAdsManager::Video_HandleOnAdFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.VideoFailedToLoad(0, error); });
}

void AdmobAdsManager::Video_HandleOnAdOpened() {
  Hand([=](AdmobAdsManager& m) { m.VideoOpened(0); });
}

void AdmobAdsManager::Video_HandleOnAdClosed() {
  Hand([=](AdmobAdsManager& m) { m.VideoClosed(0); });
}

void AdmobAdsManager::Video_HandleOnAdLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.VideoLoaded(1); });
}

void AdmobAdsManager::Video_HandleOnAdFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.VideoFailedToLoad(1, error); });
}

void AdmobAdsManager::Video_HandleOnAdOpened2() {
  Hand([=](AdmobAdsManager& m) { m.VideoOpened(1); });
}

void AdmobAdsManager::Video_HandleOnAdClosed2() {
  Hand([=](AdmobAdsManager& m) { m.VideoClosed(1); });
}

void AdmobAdsManager::Video_HandleOnAdLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.VideoLoaded(2); });
}

void AdmobAdsManager::Video_HandleOnAdFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.VideoFailedToLoad(2, error); });
}

void AdmobAdsManager::Video_HandleOnAdOpened3() {
  Hand([=](AdmobAdsManager& m) { m.VideoOpened(2); });
}

void AdmobAdsManager::Video_HandleOnAdClosed3() {
  Hand([=](AdmobAdsManager& m) { m.VideoClosed(2); });
}

void AdmobAdsManager::HandleRewardBasedVideoLoaded() {
  Hand([=](AdmobAdsManager& m) { m.RewardedLoaded(0); });
}

void AdmobAdsManager::HandleRewardBasedVideoFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.RewardedFailedToLoad(0, error); });
}

void AdmobAdsManager::HandleRewardBasedVideoOpened() {
  Hand([=](AdmobAdsManager& m) { m.RewardedOpened(0); });
}

void AdmobAdsManager::HandleRewardedAdFailedToShow(const yw::ads::AdError&) {
  Hand([=](AdmobAdsManager& m) { m.RewardedFailedToShow(0); });
}

void AdmobAdsManager::HandleRewardBasedVideoRewarded(const yw::ads::Reward&) {
  Hand([=](AdmobAdsManager& m) { m.RewardedEarned(0); });
}

void AdmobAdsManager::HandleRewardBasedVideoClosed() {
  Hand([=](AdmobAdsManager& m) { m.RewardedClosed(0); });
}

void AdmobAdsManager::HandleRewardBasedVideoLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.RewardedLoaded(1); });
}

void AdmobAdsManager::HandleRewardBasedVideoFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.RewardedFailedToLoad(1, error); });
}

void AdmobAdsManager::HandleRewardBasedVideoOpened2() {
  Hand([=](AdmobAdsManager& m) { m.RewardedOpened(1); });
}

void AdmobAdsManager::HandleRewardedAdFailedToShow2(const yw::ads::AdError&) {
  Hand([=](AdmobAdsManager& m) { m.RewardedFailedToShow(1); });
}

void AdmobAdsManager::HandleRewardBasedVideoRewarded2(const yw::ads::Reward&) {
  Hand([=](AdmobAdsManager& m) { m.RewardedEarned(1); });
}

void AdmobAdsManager::HandleRewardBasedVideoClosed2() {
  Hand([=](AdmobAdsManager& m) { m.RewardedClosed(1); });
}

void AdmobAdsManager::HandleRewardBasedVideoLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.RewardedLoaded(2); });
}

void AdmobAdsManager::HandleRewardBasedVideoFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.RewardedFailedToLoad(2, error); });
}

void AdmobAdsManager::HandleRewardBasedVideoOpened3() {
  Hand([=](AdmobAdsManager& m) { m.RewardedOpened(2); });
}

void AdmobAdsManager::HandleRewardedAdFailedToShow3(const yw::ads::AdError&) {
  Hand([=](AdmobAdsManager& m) { m.RewardedFailedToShow(2); });
}

void AdmobAdsManager::HandleRewardBasedVideoRewarded3(const yw::ads::Reward&) {
  Hand([=](AdmobAdsManager& m) { m.RewardedEarned(2); });
}

void AdmobAdsManager::HandleRewardBasedVideoClosed3() {
  Hand([=](AdmobAdsManager& m) { m.RewardedClosed(2); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdLoaded() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kSmall, 0); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kSmall, 0, error); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdOpened() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kSmall, 0); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdClosed() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kSmall, 0); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kSmall, 1); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kSmall, 1, error); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdOpened2() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kSmall, 1); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdClosed2() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kSmall, 1); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kSmall, 2); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kSmall, 2, error); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdOpened3() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kSmall, 2); });
}

void AdmobAdsManager::SmallBanner_HandleOnAdClosed3() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kSmall, 2); });
}

void AdmobAdsManager::HandleAdLoaded() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kAdaptive, 0); });
}

void AdmobAdsManager::HandleAdFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kAdaptive, 0, error); });
}

void AdmobAdsManager::HandleAdOpened() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kAdaptive, 0); });
}

void AdmobAdsManager::HandleAdClosed() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kAdaptive, 0); });
}

void AdmobAdsManager::HandleAdLeftApplication(const yw::ads::AdValue&) {
  Hand([=](AdmobAdsManager& m) { m.BannerPaid(kAdaptive, 0); });
}

void AdmobAdsManager::HandleAdLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kAdaptive, 1); });
}

void AdmobAdsManager::HandleAdFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kAdaptive, 1, error); });
}

void AdmobAdsManager::HandleAdOpened2() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kAdaptive, 1); });
}

void AdmobAdsManager::HandleAdClosed2() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kAdaptive, 1); });
}

void AdmobAdsManager::HandleAdLeftApplication2(const yw::ads::AdValue&) {
  Hand([=](AdmobAdsManager& m) { m.BannerPaid(kAdaptive, 1); });
}

void AdmobAdsManager::HandleAdLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kAdaptive, 2); });
}

void AdmobAdsManager::HandleAdFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kAdaptive, 2, error); });
}

void AdmobAdsManager::HandleAdOpened3() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kAdaptive, 2); });
}

void AdmobAdsManager::HandleAdClosed3() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kAdaptive, 2); });
}

void AdmobAdsManager::HandleAdLeftApplication3(const yw::ads::AdValue&) {
  Hand([=](AdmobAdsManager& m) { m.BannerPaid(kAdaptive, 2); });
}

void AdmobAdsManager::SmartBanner_HandleAdLoaded() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kSmart, 0); });
}

void AdmobAdsManager::SmartBanner_HandleAdFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kSmart, 0, error); });
}

void AdmobAdsManager::SmartBanner_HandleAdOpened() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kSmart, 0); });
}

void AdmobAdsManager::SmartBanner_HandleAdClosed() {
  Logging::Log("HandleAdClosed event received");
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kSmart, 0); });
}

void AdmobAdsManager::SmartBanner_HandleAdLeftApplication(const yw::ads::AdValue&) {
  Logging::Log("HandleAdLeftApplication event received");
  Hand([=](AdmobAdsManager& m) { m.BannerPaid(kSmart, 0); });
}

void AdmobAdsManager::SmartBanner_HandleAdLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kSmart, 1); });
}

void AdmobAdsManager::SmartBanner_HandleAdFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kSmart, 1, error); });
}

void AdmobAdsManager::SmartBanner_HandleAdOpened2() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kSmart, 1); });
}

void AdmobAdsManager::SmartBanner_HandleAdClosed2() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kSmart, 1); });
}

void AdmobAdsManager::SmartBanner_HandleAdLeftApplication2(const yw::ads::AdValue&) {
  Hand([=](AdmobAdsManager& m) { m.BannerPaid(kSmart, 1); });
}

void AdmobAdsManager::SmartBanner_HandleAdLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kSmart, 2); });
}

void AdmobAdsManager::SmartBanner_HandleAdFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kSmart, 2, error); });
}

void AdmobAdsManager::SmartBanner_HandleAdOpened3() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kSmart, 2); });
}

void AdmobAdsManager::SmartBanner_HandleAdClosed3() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kSmart, 2); });
}

void AdmobAdsManager::SmartBanner_HandleAdLeftApplication3(const yw::ads::AdValue&) {
  Hand([=](AdmobAdsManager& m) { m.BannerPaid(kSmart, 2); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdLoaded() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kMedium, 0); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kMedium, 0, error); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdOpened() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kMedium, 0); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdClosed() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kMedium, 0); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdLoaded2() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kMedium, 1); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad2(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kMedium, 1, error); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdOpened2() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kMedium, 1); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdClosed2() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kMedium, 1); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdLoaded3() {
  Hand([=](AdmobAdsManager& m) { m.BannerLoaded(kMedium, 2); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdFailedToLoad3(const yw::ads::AdError& e) {
  const yw::ads::AdError error = e;
  Hand([=](AdmobAdsManager& m) { m.BannerFailedToLoad(kMedium, 2, error); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdOpened3() {
  Hand([=](AdmobAdsManager& m) { m.BannerOpened(kMedium, 2); });
}

void AdmobAdsManager::MediumBanner_HandleOnAdClosed3() {
  Hand([=](AdmobAdsManager& m) { m.BannerClosed(kMedium, 2); });
}

// ---- bindings ---------------------------------------------------------------------------------

void AdmobAdsManager::BindIntertitialEvents() {
  if (!FirstBinding(interstitial, bound_[kInterstitial + 0])) return;
  interstitial->onAdLoaded.subscribe(receiver_, [this] { HandleOnAdLoaded(); });
  interstitial->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleOnAdFailedToLoad(e); });
  interstitial->onAdOpening.subscribe(receiver_, [this] { HandleOnAdOpened(); });
  interstitial->onAdClosed.subscribe(receiver_, [this] { HandleOnAdClosed(); });
}

void AdmobAdsManager::BindIntertitial2Events() {
  if (!FirstBinding(interstitial2, bound_[kInterstitial + 1])) return;
  interstitial2->onAdLoaded.subscribe(receiver_, [this] { HandleOnAdLoaded2(); });
  interstitial2->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleOnAdFailedToLoad2(e); });
  interstitial2->onAdOpening.subscribe(receiver_, [this] { HandleOnAdOpened2(); });
  interstitial2->onAdClosed.subscribe(receiver_, [this] { HandleOnAdClosed2(); });
}

void AdmobAdsManager::BindIntertitial3Events() {
  if (!FirstBinding(interstitial3, bound_[kInterstitial + 2])) return;
  interstitial3->onAdLoaded.subscribe(receiver_, [this] { HandleOnAdLoaded3(); });
  interstitial3->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleOnAdFailedToLoad3(e); });
  interstitial3->onAdOpening.subscribe(receiver_, [this] { HandleOnAdOpened3(); });
  interstitial3->onAdClosed.subscribe(receiver_, [this] { HandleOnAdClosed3(); });
}

void AdmobAdsManager::BindVideoEvents() {
  if (!FirstBinding(videoAd, bound_[kVideo + 0])) return;
  videoAd->onAdLoaded.subscribe(receiver_, [this] { Video_HandleOnAdLoaded(); });
  videoAd->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { Video_HandleOnAdFailedToLoad(e); });
  videoAd->onAdOpening.subscribe(receiver_, [this] { Video_HandleOnAdOpened(); });
  videoAd->onAdClosed.subscribe(receiver_, [this] { Video_HandleOnAdClosed(); });
}

void AdmobAdsManager::BindVideo2Events() {
  if (!FirstBinding(videoAd2, bound_[kVideo + 1])) return;
  videoAd2->onAdLoaded.subscribe(receiver_, [this] { Video_HandleOnAdLoaded2(); });
  videoAd2->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { Video_HandleOnAdFailedToLoad2(e); });
  videoAd2->onAdOpening.subscribe(receiver_, [this] { Video_HandleOnAdOpened2(); });
  videoAd2->onAdClosed.subscribe(receiver_, [this] { Video_HandleOnAdClosed2(); });
}

void AdmobAdsManager::BindVideo3Events() {
  if (!FirstBinding(videoAd3, bound_[kVideo + 2])) return;
  videoAd3->onAdLoaded.subscribe(receiver_, [this] { Video_HandleOnAdLoaded3(); });
  videoAd3->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { Video_HandleOnAdFailedToLoad3(e); });
  videoAd3->onAdOpening.subscribe(receiver_, [this] { Video_HandleOnAdOpened3(); });
  videoAd3->onAdClosed.subscribe(receiver_, [this] { Video_HandleOnAdClosed3(); });
}

void AdmobAdsManager::BindRewardedEvents() {
  if (!FirstBinding(rewardBasedVideoHighEcpm, bound_[kRewarded + 0])) return;
  rewardBasedVideoHighEcpm->onAdLoaded.subscribe(receiver_, [this] { HandleRewardBasedVideoLoaded(); });
  rewardBasedVideoHighEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleRewardBasedVideoFailedToLoad(e); });
  rewardBasedVideoHighEcpm->onAdOpening.subscribe(receiver_, [this] { HandleRewardBasedVideoOpened(); });
  rewardBasedVideoHighEcpm->onAdFailedToShow.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleRewardedAdFailedToShow(e); });
  rewardBasedVideoHighEcpm->onUserEarnedReward.subscribe(receiver_, [this](const yw::ads::Reward& r) { HandleRewardBasedVideoRewarded(r); });
  rewardBasedVideoHighEcpm->onAdClosed.subscribe(receiver_, [this] { HandleRewardBasedVideoClosed(); });
}

void AdmobAdsManager::BindRewardedEvents2() {
  Logging::Log("ZK >>BindRewarded2");
  if (!FirstBinding(rewardBasedVideoMediumEcpm, bound_[kRewarded + 1])) return;
  rewardBasedVideoMediumEcpm->onAdLoaded.subscribe(receiver_, [this] { HandleRewardBasedVideoLoaded2(); });
  rewardBasedVideoMediumEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleRewardBasedVideoFailedToLoad2(e); });
  rewardBasedVideoMediumEcpm->onAdOpening.subscribe(receiver_, [this] { HandleRewardBasedVideoOpened2(); });
  rewardBasedVideoMediumEcpm->onAdFailedToShow.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleRewardedAdFailedToShow2(e); });
  rewardBasedVideoMediumEcpm->onUserEarnedReward.subscribe(receiver_, [this](const yw::ads::Reward& r) { HandleRewardBasedVideoRewarded2(r); });
  rewardBasedVideoMediumEcpm->onAdClosed.subscribe(receiver_, [this] { HandleRewardBasedVideoClosed2(); });
}

void AdmobAdsManager::BindRewardedEvents3() {
  if (!FirstBinding(rewardBasedVideoLowEcpm, bound_[kRewarded + 2])) return;
  rewardBasedVideoLowEcpm->onAdLoaded.subscribe(receiver_, [this] { HandleRewardBasedVideoLoaded3(); });
  rewardBasedVideoLowEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleRewardBasedVideoFailedToLoad3(e); });
  rewardBasedVideoLowEcpm->onAdOpening.subscribe(receiver_, [this] { HandleRewardBasedVideoOpened3(); });
  rewardBasedVideoLowEcpm->onAdFailedToShow.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleRewardedAdFailedToShow3(e); });
  rewardBasedVideoLowEcpm->onUserEarnedReward.subscribe(receiver_, [this](const yw::ads::Reward& r) { HandleRewardBasedVideoRewarded3(r); });
  rewardBasedVideoLowEcpm->onAdClosed.subscribe(receiver_, [this] { HandleRewardBasedVideoClosed3(); });
}

void AdmobAdsManager::BindSmallBannerEvents() {
  if (!FirstBinding(SmallBanner_High_ECPM, bound_[kSmallBannerBinding + 0])) return;
  SmallBanner_High_ECPM->onAdLoaded.subscribe(receiver_, [this] { SmallBanner_HandleOnAdLoaded(); });
  SmallBanner_High_ECPM->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { SmallBanner_HandleOnAdFailedToLoad(e); });
  SmallBanner_High_ECPM->onAdOpening.subscribe(receiver_, [this] { SmallBanner_HandleOnAdOpened(); });
  SmallBanner_High_ECPM->onAdClosed.subscribe(receiver_, [this] { SmallBanner_HandleOnAdClosed(); });
}

void AdmobAdsManager::BindSmallBannerEvents2() {
  if (!FirstBinding(SmallBanner_Medium_ECPM, bound_[kSmallBannerBinding + 1])) return;
  SmallBanner_Medium_ECPM->onAdLoaded.subscribe(receiver_, [this] { SmallBanner_HandleOnAdLoaded2(); });
  SmallBanner_Medium_ECPM->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { SmallBanner_HandleOnAdFailedToLoad2(e); });
  SmallBanner_Medium_ECPM->onAdOpening.subscribe(receiver_, [this] { SmallBanner_HandleOnAdOpened2(); });
  SmallBanner_Medium_ECPM->onAdClosed.subscribe(receiver_, [this] { SmallBanner_HandleOnAdClosed2(); });
}

void AdmobAdsManager::BindSmallBannerEvents3() {
  if (!FirstBinding(SmallBanner_Low_ECPM, bound_[kSmallBannerBinding + 2])) return;
  SmallBanner_Low_ECPM->onAdLoaded.subscribe(receiver_, [this] { SmallBanner_HandleOnAdLoaded3(); });
  SmallBanner_Low_ECPM->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { SmallBanner_HandleOnAdFailedToLoad3(e); });
  SmallBanner_Low_ECPM->onAdOpening.subscribe(receiver_, [this] { SmallBanner_HandleOnAdOpened3(); });
  SmallBanner_Low_ECPM->onAdClosed.subscribe(receiver_, [this] { SmallBanner_HandleOnAdClosed3(); });
}

void AdmobAdsManager::BindSmallAdaptiveBannerEvents() {
  if (!FirstBinding(SmallAdaptiveBannerhighEcpm, bound_[kAdaptiveBinding + 0])) return;
  SmallAdaptiveBannerhighEcpm->onAdLoaded.subscribe(receiver_, [this] { HandleAdLoaded(); });
  SmallAdaptiveBannerhighEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleAdFailedToLoad(e); });
  SmallAdaptiveBannerhighEcpm->onAdOpening.subscribe(receiver_, [this] { HandleAdOpened(); });
  SmallAdaptiveBannerhighEcpm->onAdClosed.subscribe(receiver_, [this] { HandleAdClosed(); });
  SmallAdaptiveBannerhighEcpm->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { HandleAdLeftApplication(v); });
}

void AdmobAdsManager::BindSmallAdaptiveBannerEvents2() {
  if (!FirstBinding(SmallAdaptiveBannerMediumEcpm, bound_[kAdaptiveBinding + 1])) return;
  SmallAdaptiveBannerMediumEcpm->onAdLoaded.subscribe(receiver_, [this] { HandleAdLoaded2(); });
  SmallAdaptiveBannerMediumEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleAdFailedToLoad2(e); });
  SmallAdaptiveBannerMediumEcpm->onAdOpening.subscribe(receiver_, [this] { HandleAdOpened2(); });
  SmallAdaptiveBannerMediumEcpm->onAdClosed.subscribe(receiver_, [this] { HandleAdClosed2(); });
  SmallAdaptiveBannerMediumEcpm->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { HandleAdLeftApplication2(v); });
}

void AdmobAdsManager::BindSmallAdaptiveBannerEvents3() {
  if (!FirstBinding(SmallAdaptiveBannerLowEcpm, bound_[kAdaptiveBinding + 2])) return;
  SmallAdaptiveBannerLowEcpm->onAdLoaded.subscribe(receiver_, [this] { HandleAdLoaded3(); });
  SmallAdaptiveBannerLowEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { HandleAdFailedToLoad3(e); });
  SmallAdaptiveBannerLowEcpm->onAdOpening.subscribe(receiver_, [this] { HandleAdOpened3(); });
  SmallAdaptiveBannerLowEcpm->onAdClosed.subscribe(receiver_, [this] { HandleAdClosed3(); });
  SmallAdaptiveBannerLowEcpm->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { HandleAdLeftApplication3(v); });
}

void AdmobAdsManager::BindSmallSmartBannerEvents() {
  if (!FirstBinding(SmallSmartBannerHighEcpm, bound_[kSmartBinding + 0])) return;
  SmallSmartBannerHighEcpm->onAdLoaded.subscribe(receiver_, [this] { SmartBanner_HandleAdLoaded(); });
  SmallSmartBannerHighEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { SmartBanner_HandleAdFailedToLoad(e); });
  SmallSmartBannerHighEcpm->onAdOpening.subscribe(receiver_, [this] { SmartBanner_HandleAdOpened(); });
  SmallSmartBannerHighEcpm->onAdClosed.subscribe(receiver_, [this] { SmartBanner_HandleAdClosed(); });
  SmallSmartBannerHighEcpm->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { SmartBanner_HandleAdLeftApplication(v); });
}

void AdmobAdsManager::BindSmallSmartBannerEvents2() {
  if (!FirstBinding(SmallSmartBannermediumEcpm, bound_[kSmartBinding + 1])) return;
  SmallSmartBannermediumEcpm->onAdLoaded.subscribe(receiver_, [this] { SmartBanner_HandleAdLoaded2(); });
  SmallSmartBannermediumEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { SmartBanner_HandleAdFailedToLoad2(e); });
  SmallSmartBannermediumEcpm->onAdOpening.subscribe(receiver_, [this] { SmartBanner_HandleAdOpened2(); });
  SmallSmartBannermediumEcpm->onAdClosed.subscribe(receiver_, [this] { SmartBanner_HandleAdClosed2(); });
  SmallSmartBannermediumEcpm->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { SmartBanner_HandleAdLeftApplication2(v); });
}

void AdmobAdsManager::BindSmallSmartBannerEvents3() {
  if (!FirstBinding(SmallSmartBannerLowEcpm, bound_[kSmartBinding + 2])) return;
  SmallSmartBannerLowEcpm->onAdLoaded.subscribe(receiver_, [this] { SmartBanner_HandleAdLoaded3(); });
  SmallSmartBannerLowEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { SmartBanner_HandleAdFailedToLoad3(e); });
  SmallSmartBannerLowEcpm->onAdOpening.subscribe(receiver_, [this] { SmartBanner_HandleAdOpened3(); });
  SmallSmartBannerLowEcpm->onAdClosed.subscribe(receiver_, [this] { SmartBanner_HandleAdClosed3(); });
  SmallSmartBannerLowEcpm->onPaidEvent.subscribe(receiver_, [this](const yw::ads::AdValue& v) { SmartBanner_HandleAdLeftApplication3(v); });
}

void AdmobAdsManager::BindMediumBannerEvents() {
  if (!FirstBinding(MediumBannerHighEcpm, bound_[kMediumBinding + 0])) return;
  MediumBannerHighEcpm->onAdLoaded.subscribe(receiver_, [this] { MediumBanner_HandleOnAdLoaded(); });
  MediumBannerHighEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { MediumBanner_HandleOnAdFailedToLoad(e); });
  MediumBannerHighEcpm->onAdOpening.subscribe(receiver_, [this] { MediumBanner_HandleOnAdOpened(); });
  MediumBannerHighEcpm->onAdClosed.subscribe(receiver_, [this] { MediumBanner_HandleOnAdClosed(); });
}

void AdmobAdsManager::BindMediumBannerEvents2() {
  if (!FirstBinding(MediumBannerMediumEcpm, bound_[kMediumBinding + 1])) return;
  MediumBannerMediumEcpm->onAdLoaded.subscribe(receiver_, [this] { MediumBanner_HandleOnAdLoaded2(); });
  MediumBannerMediumEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { MediumBanner_HandleOnAdFailedToLoad2(e); });
  MediumBannerMediumEcpm->onAdOpening.subscribe(receiver_, [this] { MediumBanner_HandleOnAdOpened2(); });
  MediumBannerMediumEcpm->onAdClosed.subscribe(receiver_, [this] { MediumBanner_HandleOnAdClosed2(); });
}

void AdmobAdsManager::BindMediumBannerEvents3() {
  if (!FirstBinding(MediumBannerLowEcpm, bound_[kMediumBinding + 2])) return;
  MediumBannerLowEcpm->onAdLoaded.subscribe(receiver_, [this] { MediumBanner_HandleOnAdLoaded3(); });
  MediumBannerLowEcpm->onAdFailedToLoad.subscribe(receiver_, [this](const yw::ads::AdError& e) { MediumBanner_HandleOnAdFailedToLoad3(e); });
  MediumBannerLowEcpm->onAdOpening.subscribe(receiver_, [this] { MediumBanner_HandleOnAdOpened3(); });
  MediumBannerLowEcpm->onAdClosed.subscribe(receiver_, [this] { MediumBanner_HandleOnAdClosed3(); });
}

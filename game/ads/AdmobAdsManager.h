#pragma once
// The ad manager: owns every ad object for the whole run, walks each kind's
// eCPM waterfall (high, medium, low) and reacts to the SDK's callbacks.
//
// Sections: fields and statics; life cycle and start-up; the ad interface;
// per-kind entry points and rewards; SDK callback handlers and bindings (each
// only hands its work to the SDK's main-thread queue); the main-thread actions.
//
// Threads: every SDK handler runs on the network's thread and only posts an
// action; all state below is touched on the main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "game/ads/AdmobGAEvents.h"
#include "game/ads/AdmobId.h"
#include "game/ads/FallbackHook.h"
#include "game/ads/MediationHandler.h"
#include "packages/ads_sdk/ad_event.h"
#include "packages/ads_sdk/banner_view.h"
#include "packages/ads_sdk/full_screen_ad.h"
#include "packages/ads_sdk/main_thread_queue.h"
#include "packages/ads_sdk/rewarded_interstitial_ad.h"

class AdmobAdsManager : public MediationHandler {
 public:
  // Hook types: callbacks without arguments, each holding the kind's load at most once.
  using MediumECPM = FallbackHook;
  using LowECPM = FallbackHook;
  using VideoMediumECPM = FallbackHook;
  using VideoLowECPM = FallbackHook;
  using SmallBannerMediumEcpm = FallbackHook;
  using SmallBannerLowECPM = FallbackHook;
  using SmallAdaptiveBannerMediumECPM = FallbackHook;
  using SmallAdaptiveBannerLowECPM = FallbackHook;
  using SmallSmartBannerMediumECPM = FallbackHook;
  using SmallSmartBannerLowECPM = FallbackHook;
  using MediumBannerMediumECPM = FallbackHook;
  using MediumBannerLowECPM = FallbackHook;
  using RewardVideoMediumEcpm = FallbackHook;
  using RewardVideoLowEcpm = FallbackHook;

  AdmobAdsManager();
  AdmobAdsManager(const AdmobAdsManager&) = delete;
  ~AdmobAdsManager() override;

  // ---- fields (editor values first) ----
  bool enableTestAds = false;
  bool rewardedInterstitialLoaded = false;
  yw::WeakRef<MediationHandler> mediation;
  yw::GameObject* c_ob = nullptr;
  AdmobId AndroidAdmob_ID;
  AdmobId IosAndroid_ID;
  AdmobId TestAdmob_ID;
  AdmobId ADMOB_ID;
  std::shared_ptr<yw::ads::InterstitialAd> interstitial, interstitial2, interstitial3;
  std::shared_ptr<yw::ads::InterstitialAd> videoAd, videoAd2, videoAd3;
  std::shared_ptr<yw::ads::BannerView> SmallBanner_High_ECPM, SmallBanner_Medium_ECPM, SmallBanner_Low_ECPM;
  std::shared_ptr<yw::ads::BannerView> SmallAdaptiveBannerhighEcpm, SmallAdaptiveBannerMediumEcpm, SmallAdaptiveBannerLowEcpm;
  std::shared_ptr<yw::ads::BannerView> SmallSmartBannerHighEcpm, SmallSmartBannermediumEcpm, SmallSmartBannerLowEcpm;
  std::shared_ptr<yw::ads::BannerView> MediumBannerHighEcpm, MediumBannerMediumEcpm, MediumBannerLowEcpm;
  std::shared_ptr<yw::ads::RewardedAd> rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm, rewardBasedVideoLowEcpm;
  std::shared_ptr<yw::ads::RewardedInterstitialAd> rewardedInterstitialAd;
  bool isSmallAdaptiveBannerLoaded = false;
  bool isSmallSmartBannerLoaded = false;
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  bool firstTime = false;

  // ---- statics: the whole run ----
  static AdmobAdsManager* Instance;
  static RewardUserDelegate NotifyReward;
  static MediumECPM mediumECPM;
  static LowECPM lowEcpm;
  static bool Interstitial_High, Interstitial_Medium, Interstitial_Low;
  static VideoMediumECPM videomediumEcpm;
  static VideoLowECPM videoLowEcpm;
  static bool Video_High_Ecpm, Video_Medium_Ecpm, Video_Low_Ecpm;
  static SmallBannerLowECPM SmallBannerLowEcpm;
  static SmallBannerMediumEcpm SmallBannerMediumECPM;
  static bool SmallBanner_High_Ecpm, SmallBanner_Medium_Ecpm, SmallBanner_LowEcpm;
  static SmallAdaptiveBannerMediumECPM SmallAdaptivebannerMediumEcpm;
  static SmallAdaptiveBannerLowECPM SmallAdaptivebannerLowEcpm;
  static bool smallAdaptiveBanner_High_Ecpm, SmallAdaptiveBanner_Medium_Ecpm, SmallAdaptiveBanner_Low_Ecpm;
  static SmallSmartBannerMediumECPM SmallsmartBannermediumEcpm;
  static SmallSmartBannerLowECPM SmallsmartBannerLowEcpm;
  static bool SmallSmartBanner_High_Ecpm, SmallSmartBanner_Medium_Ecpm, SmallSmartBanner_Low_Ecpm;
  static MediumBannerLowECPM MediumbannerLowEcpm;
  static MediumBannerMediumECPM MediumbannerMediumEcpm;
  static bool MediumBanner_High_Ecpm, MediumBanner_Medium_Ecpm, MediumBanner_Low_Ecpm;
  static RewardVideoMediumEcpm RewardVideoMediumECPM;
  static RewardVideoLowEcpm RewardVideoLowECPM;
  static bool RewardVideo_High_ECPM, RewardVideo_Medium_Ecpm, RewardVideo_Low_Ecpm;
  static bool isSmallBannerLoaded;
  static bool isMediumBannerLoaded;

  // Everything static back to its start-of-run value (tests; the application
  // starts with these values).
  static void ResetStaticsForTests();

  // ---- life cycle ----
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  void Init();
  void OnInitializationComplete(const yw::ads::InitializationStatus& status);
  void MediationAdapterConsent(const std::string& AdapterClassname);
  void CreateAdsObjects();
  void BindAdsEvent() {}

  // ---- the ad interface ----
  bool IsRewardedAdReady() override;
  bool IsRewardedInterstitialAdReady() override;
  bool IsMediumBannerReady() override;
  bool IsSmallBannerReady() override;
  bool IsSmallAdaptiveBannerReady() override;
  bool IsSmallSmartBannerReady() override;
  bool IsVideoAdReady() override;
  bool IsInterstitialAdReady() override;
  void LoadSmallBanner() override;
  void LoadMediumBanner() override;
  void LoadSmallAdaptiveBanner() override;
  void LoadInterstitial() override;
  void LoadVideo() override;
  void LoadRewardedVideo() override;
  void LoadRewardedInterstitial() override;
  void ShowInterstitial() override;
  void ShowVideo() override;
  void ShowSmallBanner(AdPosition pos) override;
  void ShowSmallAdaptiveBanner(AdPosition pos) override;
  void ShowSmallSmartBanner(AdPosition pos) override;
  void ShowMediumBanner(AdPosition pos) override;
  void HideSmallBannerEvent() override;
  void HideSmallAdaptiveBannerEvent() override;
  void HideSmallSmartBannerEvent() override;
  void HideMediumBannerEvent() override;
  void ShowRewardedVideo(RewardUserDelegate _delegate) override;
  void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) override;
  void LoadSmallSmartBanner();

  // ---- rewarded entry points and rewards ----
  void ShowRewardedVideoBtnEvent();
  void ShowRewardedCoin();
  void ShowRewardedlevel();
  void EventGiveReward();
  void GiveCoin();
  void Givelevel();

  // ---- rewarded interstitial completions ----
  void adLoadCallback(std::shared_ptr<yw::ads::RewardedInterstitialAd> ad, const yw::ads::AdError* error);
  void userEarnedRewardCallback(const yw::ads::Reward&) {}
  void HandleAdFailedToPresent(const yw::ads::AdError& error);
  void HandleAdDidPresent();
  void HandleAdDidDismiss();
  void HandlePaidEvent(const yw::ads::AdValue& value);

  // ---- SDK callback handlers (network thread; each posts one action) ----
  // interstitial
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const yw::ads::AdError& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLoaded2();
  void HandleOnAdFailedToLoad2(const yw::ads::AdError& error);
  void HandleOnAdOpened2();
  void HandleOnAdClosed2();
  void HandleOnAdLoaded3();
  void HandleOnAdFailedToLoad3(const yw::ads::AdError& error);
  void HandleOnAdOpened3();
  void HandleOnAdClosed3();
  // video
  void Video_HandleOnAdLoaded();
  void Video_HandleOnAdFailedToLoad(const yw::ads::AdError& error);
  void Video_HandleOnAdOpened();
  void Video_HandleOnAdClosed();
  void Video_HandleOnAdLoaded2();
  void Video_HandleOnAdFailedToLoad2(const yw::ads::AdError& error);
  void Video_HandleOnAdOpened2();
  void Video_HandleOnAdClosed2();
  void Video_HandleOnAdLoaded3();
  void Video_HandleOnAdFailedToLoad3(const yw::ads::AdError& error);
  void Video_HandleOnAdOpened3();
  void Video_HandleOnAdClosed3();
  // rewarded video
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const yw::ads::AdError& error);
  void HandleRewardBasedVideoOpened();
  void HandleRewardedAdFailedToShow(const yw::ads::AdError& error);
  void HandleRewardBasedVideoRewarded(const yw::ads::Reward&);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLoaded2();
  void HandleRewardBasedVideoFailedToLoad2(const yw::ads::AdError& error);
  void HandleRewardBasedVideoOpened2();
  void HandleRewardedAdFailedToShow2(const yw::ads::AdError& error);
  void HandleRewardBasedVideoRewarded2(const yw::ads::Reward&);
  void HandleRewardBasedVideoClosed2();
  void HandleRewardBasedVideoLoaded3();
  void HandleRewardBasedVideoFailedToLoad3(const yw::ads::AdError& error);
  void HandleRewardBasedVideoOpened3();
  void HandleRewardedAdFailedToShow3(const yw::ads::AdError& error);
  void HandleRewardBasedVideoRewarded3(const yw::ads::Reward&);
  void HandleRewardBasedVideoClosed3();
  // small banner
  void SmallBanner_HandleOnAdLoaded();
  void SmallBanner_HandleOnAdFailedToLoad(const yw::ads::AdError& error);
  void SmallBanner_HandleOnAdOpened();
  void SmallBanner_HandleOnAdClosed();
  void SmallBanner_HandleOnAdLoaded2();
  void SmallBanner_HandleOnAdFailedToLoad2(const yw::ads::AdError& error);
  void SmallBanner_HandleOnAdOpened2();
  void SmallBanner_HandleOnAdClosed2();
  void SmallBanner_HandleOnAdLoaded3();
  void SmallBanner_HandleOnAdFailedToLoad3(const yw::ads::AdError& error);
  void SmallBanner_HandleOnAdOpened3();
  void SmallBanner_HandleOnAdClosed3();
  // small adaptive banner
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const yw::ads::AdError& error);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication(const yw::ads::AdValue&);
  void HandleAdLoaded2();
  void HandleAdFailedToLoad2(const yw::ads::AdError& error);
  void HandleAdOpened2();
  void HandleAdClosed2();
  void HandleAdLeftApplication2(const yw::ads::AdValue&);
  void HandleAdLoaded3();
  void HandleAdFailedToLoad3(const yw::ads::AdError& error);
  void HandleAdOpened3();
  void HandleAdClosed3();
  void HandleAdLeftApplication3(const yw::ads::AdValue&);
  // small smart banner
  void SmartBanner_HandleAdLoaded();
  void SmartBanner_HandleAdFailedToLoad(const yw::ads::AdError& error);
  void SmartBanner_HandleAdOpened();
  void SmartBanner_HandleAdClosed();
  void SmartBanner_HandleAdLeftApplication(const yw::ads::AdValue&);
  void SmartBanner_HandleAdLoaded2();
  void SmartBanner_HandleAdFailedToLoad2(const yw::ads::AdError& error);
  void SmartBanner_HandleAdOpened2();
  void SmartBanner_HandleAdClosed2();
  void SmartBanner_HandleAdLeftApplication2(const yw::ads::AdValue&);
  void SmartBanner_HandleAdLoaded3();
  void SmartBanner_HandleAdFailedToLoad3(const yw::ads::AdError& error);
  void SmartBanner_HandleAdOpened3();
  void SmartBanner_HandleAdClosed3();
  void SmartBanner_HandleAdLeftApplication3(const yw::ads::AdValue&);
  // medium rectangle
  void MediumBanner_HandleOnAdLoaded();
  void MediumBanner_HandleOnAdFailedToLoad(const yw::ads::AdError& error);
  void MediumBanner_HandleOnAdOpened();
  void MediumBanner_HandleOnAdClosed();
  void MediumBanner_HandleOnAdLoaded2();
  void MediumBanner_HandleOnAdFailedToLoad2(const yw::ads::AdError& error);
  void MediumBanner_HandleOnAdOpened2();
  void MediumBanner_HandleOnAdClosed2();
  void MediumBanner_HandleOnAdLoaded3();
  void MediumBanner_HandleOnAdFailedToLoad3(const yw::ads::AdError& error);
  void MediumBanner_HandleOnAdOpened3();
  void MediumBanner_HandleOnAdClosed3();

  // ---- bindings: subscribe a tier's handlers to its ad object, once per object ----
  void BindIntertitialEvents();
  void BindIntertitial2Events();
  void BindIntertitial3Events();
  void BindVideoEvents();
  void BindVideo2Events();
  void BindVideo3Events();
  void BindRewardedEvents();
  void BindRewardedEvents2();
  void BindRewardedEvents3();
  void BindSmallBannerEvents();
  void BindSmallBannerEvents2();
  void BindSmallBannerEvents3();
  void BindSmallAdaptiveBannerEvents();
  void BindSmallAdaptiveBannerEvents2();
  void BindSmallAdaptiveBannerEvents3();
  void BindSmallSmartBannerEvents();
  void BindSmallSmartBannerEvents2();
  void BindSmallSmartBannerEvents3();
  void BindMediumBannerEvents();
  void BindMediumBannerEvents2();
  void BindMediumBannerEvents3();

 private:
  enum BannerKindId { kSmall, kAdaptive, kSmart, kMedium };
  struct BannerKind;
  static const BannerKind& Banner(int kind);
  enum BindingSlot {
    kInterstitial = 0,
    kVideo = 3,
    kRewarded = 6,
    kSmallBannerBinding = 9,
    kAdaptiveBinding = 12,
    kSmartBinding = 15,
    kMediumBinding = 18,
    kBindingSlots = 21
  };

  template <class F>
  void Hand(F&& action) {
    yw::ads::MainThreadQueue::post([self = self_, action = std::forward<F>(action)] {
      if (AdmobAdsManager* m = self.get()) action(*m);
    });
  }
  template <class Ad>
  static bool FirstBinding(const std::shared_ptr<Ad>& ad, std::uint64_t& boundId) {
    if (!ad || ad->id() == boundId) return false;
    boundId = ad->id();
    return true;
  }
  RewardUserDelegate Bound(void (AdmobAdsManager::*reward)());

  // Main-thread actions, by tier (0 high, 1 medium, 2 low).
  void InterstitialLoaded(int tier);
  void InterstitialFailedToLoad(int tier, const yw::ads::AdError& error);
  void InterstitialOpened(int tier);
  void InterstitialClosed(int tier);
  void VideoLoaded(int tier);
  void VideoFailedToLoad(int tier, const yw::ads::AdError& error);
  void VideoOpened(int tier);
  void VideoClosed(int tier);
  void RewardedLoaded(int tier);
  void RewardedFailedToLoad(int tier, const yw::ads::AdError& error);
  void RewardedOpened(int tier);
  void RewardedFailedToShow(int tier);
  void RewardedEarned(int tier);
  void RewardedClosed(int tier);
  void BannerLoaded(int kind, int tier);
  void BannerFailedToLoad(int kind, int tier, const yw::ads::AdError& error);
  void BannerOpened(int kind, int tier);
  void BannerClosed(int kind, int tier);
  void BannerPaid(int kind, int tier);

  void LoadBanner(int kind);
  void ShowBanner(int kind, AdPosition pos);
  void HideBanners(int kind);
  void BindBanner(int kind, int tier);
  bool& BannerLoadedFlag(int kind);

  const yw::WeakRef<AdmobAdsManager> self_;
  const std::shared_ptr<yw::ads::Receiver> receiver_ = std::make_shared<yw::ads::Receiver>();
  std::array<std::uint64_t, kBindingSlots> bound_{};
};

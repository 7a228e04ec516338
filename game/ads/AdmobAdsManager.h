/*
 * Gives the game one object through which ads of every kind are loaded, shown and hidden. A load
 * requests the current tier's object; the handler bound to that object posts the SDK's answer, and
 * OnSdkEvent passes it to the kind's event method, which can move the flags and request again.
 * Flags and hooks are static and outlive a manager, while ad objects, handlers and bound ids
 * belong to one instance. Handlers reach back through the weak self_, so an answer that arrives
 * too late is dropped.
 */
#pragma once
// The ad manager: owns every ad object for the whole run and walks each kind's
// eCPM waterfall (AdWaterfall) in reaction to the SDK's callbacks.
//
// One file per ad kind holds that kind's loads, shows and callback actions:
// InterstitialAds.cpp, VideoAds.cpp, RewardedVideoAds.cpp,
// RewardedInterstitialAds.cpp and BannerAds.cpp (the four banner kinds, one
// table). This file's .cpp holds the life cycle, start-up, bindings and the
// hand-over of SDK events.
//
// Threads: the SDK calls the handlers on the network's thread; they only post
// an action (AdHandler). All state below is touched on the main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "game/ads/AdHandler.h"
#include "game/ads/AdWaterfall.h"
#include "game/ads/AdmobId.h"
#include "game/ads/FallbackHook.h"
#include "game/ads/MediationHandler.h"
#include "packages/ads_sdk/ad_event.h"
#include "packages/ads_sdk/banner_view.h"
#include "packages/ads_sdk/full_screen_ad.h"
#include "packages/ads_sdk/rewarded_interstitial_ad.h"

namespace yw {

// Must stay at one address for its whole life, because each handler member below stores a plain
// pointer to it.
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

  // Sets up only the weak self reference, the handler table and the named method; ids and the
  // memory gate wait for onCreate.
  AdmobAdsManager();
  // The handlers of a copy would still point at the manager it was copied from.
  AdmobAdsManager(const AdmobAdsManager&) = delete;
  ~AdmobAdsManager() override;

  // ---- fields (editor values first) ----
  bool enableTestAds = false;
  bool rewardedInterstitialLoaded = false;
  // Looked up at the end of onCreate and held weakly, so it must be checked before use.
  WeakRef<MediationHandler> mediation;
  GameObject* c_ob = nullptr;
  // The set used when enableTestAds is off; onCreate picks between this and the test set once.
  AdmobId AndroidAdmob_ID;
  AdmobId IosAndroid_ID;
  AdmobId TestAdmob_ID;
  // The set in use. It is filled in onCreate and read in CreateAdsObjects, so switching
  // enableTestAds after onCreate has no effect on it.
  AdmobId ADMOB_ID;
  // Ad objects and views, tiers high, medium, low.
  std::shared_ptr<ads::InterstitialAd> interstitial, interstitial2, interstitial3;
  // The same SDK class as the interstitials; only the kind passed when binding keeps their events
  // apart.
  std::shared_ptr<ads::InterstitialAd> videoAd, videoAd2, videoAd3;
  // CreateAdsObjects does not fill the banner views, so they are null until assigned elsewhere;
  // binding a null view is skipped.
  std::shared_ptr<ads::BannerView> SmallBanner_High_ECPM, SmallBanner_Medium_ECPM, SmallBanner_Low_ECPM;
  std::shared_ptr<ads::BannerView> SmallAdaptiveBannerhighEcpm, SmallAdaptiveBannerMediumEcpm, SmallAdaptiveBannerLowEcpm;
  std::shared_ptr<ads::BannerView> SmallSmartBannerHighEcpm, SmallSmartBannermediumEcpm, SmallSmartBannerLowEcpm;
  std::shared_ptr<ads::BannerView> MediumBannerHighEcpm, MediumBannerMediumEcpm, MediumBannerLowEcpm;
  // All three are created together in CreateAdsObjects, but each gets its handlers only when its
  // own tier is bound.
  std::shared_ptr<ads::RewardedAd> rewardBasedVideoHighEcpm, rewardBasedVideoMediumEcpm, rewardBasedVideoLowEcpm;
  // One object instead of three, since this kind has no waterfall; its handlers use tier index 0.
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;
  // This flag and the next belong to the instance, so a new manager starts them at false without
  // the help of ResetStatics.
  bool isSmallAdaptiveBannerLoaded = false;
  bool isSmallSmartBannerLoaded = false;
  // Stays false until a matching adapter reports ready. FullScreenLoadAllowed refuses requests
  // until then, so a load called too early is dropped, not queued.
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  bool firstTime = false;

  // ---- statics: the whole run ----
  static inline AdmobAdsManager* Instance = nullptr;
  // ResetStatics clears it, so a delegate left from an earlier run cannot be called in the next
  // one.
  static inline RewardUserDelegate NotifyReward;
  // Tier flags (high, medium, low) and fallback hooks (medium, low) per kind.
  static inline bool Interstitial_High = true, Interstitial_Medium = false, Interstitial_Low = false;
  // The start values of each kind are what AdWaterfall::Reset restores: high current, the others
  // off. Code that moves to another tier should go through Set, which writes all three flags
  // together.
  static inline bool Video_High_Ecpm = true, Video_Medium_Ecpm = false, Video_Low_Ecpm = false;
  static inline bool SmallBanner_High_Ecpm = true, SmallBanner_Medium_Ecpm = false, SmallBanner_LowEcpm = false;
  static inline bool smallAdaptiveBanner_High_Ecpm = true, SmallAdaptiveBanner_Medium_Ecpm = false,
                     SmallAdaptiveBanner_Low_Ecpm = false;
  static inline bool SmallSmartBanner_High_Ecpm = true, SmallSmartBanner_Medium_Ecpm = false,
                     SmallSmartBanner_Low_Ecpm = false;
  static inline bool MediumBanner_High_Ecpm = true, MediumBanner_Medium_Ecpm = false, MediumBanner_Low_Ecpm = false;
  static inline bool RewardVideo_High_ECPM = true, RewardVideo_Medium_Ecpm = false, RewardVideo_Low_Ecpm = false;
  // Filled when the high tier is requested and invoked when that tier has no fill, which is how
  // the medium request starts.
  static inline MediumECPM mediumECPM;
  // Filled when the medium tier is requested; a low request fills no hook, so the chain ends
  // there.
  static inline LowECPM lowEcpm;
  static inline VideoMediumECPM videomediumEcpm;
  static inline VideoLowECPM videoLowEcpm;
  static inline SmallBannerLowECPM SmallBannerLowEcpm;
  static inline SmallBannerMediumEcpm SmallBannerMediumECPM;
  static inline SmallAdaptiveBannerMediumECPM SmallAdaptivebannerMediumEcpm;
  static inline SmallAdaptiveBannerLowECPM SmallAdaptivebannerLowEcpm;
  static inline SmallSmartBannerMediumECPM SmallsmartBannermediumEcpm;
  static inline SmallSmartBannerLowECPM SmallsmartBannerLowEcpm;
  static inline MediumBannerLowECPM MediumbannerLowEcpm;
  static inline MediumBannerMediumECPM MediumbannerMediumEcpm;
  static inline RewardVideoMediumEcpm RewardVideoMediumECPM;
  static inline RewardVideoLowEcpm RewardVideoLowECPM;
  // Unlike the adaptive and smart flags, this one and the next are static, so they keep their
  // value when a manager is replaced and ResetStatics has to clear them.
  static inline bool isSmallBannerLoaded = false;
  static inline bool isMediumBannerLoaded = false;

  // ---- life cycle ----
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  // Returns before the SDK is ready; the first loads follow from the completion callback, not from
  // this call.
  void Init();
  void OnInitializationComplete(const ads::InitializationStatus& status);
  void MediationAdapterConsent(const std::string& AdapterClassname);
  // Replaces the objects on each call. The new ones have other ids, so the next request subscribes
  // the handlers again.
  void CreateAdsObjects();
  void BindAdsEvent() {}

  // ---- the ad interface (each kind's file implements its own) ----
  bool IsRewardedAdReady() override;
  bool IsRewardedInterstitialAdReady() override;
  bool IsMediumBannerReady() override;
  bool IsSmallBannerReady() override;
  bool IsSmallAdaptiveBannerReady() override;
  bool IsSmallSmartBannerReady() override;
  bool IsVideoAdReady() override;
  bool IsInterstitialAdReady() override;
  // The loads take no tier: the flags decide which one is asked for, so the same function serves
  // the first request and the one made by the fallback hook.
  void LoadSmallBanner() override;
  void LoadMediumBanner() override;
  void LoadSmallAdaptiveBanner() override;
  void LoadInterstitial() override;
  void LoadVideo() override;
  // Also registered under its name as a string in the constructor; a rename has to change both.
  void LoadRewardedVideo() override;
  void LoadRewardedInterstitial() override;
  void ShowInterstitial() override;
  void ShowVideo() override;
  void HideSmallBannerEvent() override;
  void HideSmallAdaptiveBannerEvent() override;
  void HideSmallSmartBannerEvent() override;
  void HideMediumBannerEvent() override;
  void ShowSmallBanner(AdPosition pos) override;
  void ShowSmallAdaptiveBanner(AdPosition pos) override;
  void ShowSmallSmartBanner(AdPosition pos) override;
  void ShowMediumBanner(AdPosition pos) override;
  void ShowRewardedVideo(RewardUserDelegate _delegate) override;
  void ShowRewardedInterstitialAd(RewardUserDelegate _delegate) override;
  void LoadSmallSmartBanner();

  // ---- rewarded entry points and rewards ----
  void ShowRewardedVideoBtnEvent();
  void ShowRewardedCoin();
  void ShowRewardedlevel();
  void EventGiveReward();
  // Without arguments and returning void, so Bound can wrap it, like the other reward methods,
  // into a RewardUserDelegate.
  void GiveCoin();
  void Givelevel();

  // ---- rewarded interstitial completions ----
  void adLoadCallback(std::shared_ptr<ads::RewardedInterstitialAd> ad, const ads::AdError* error);
  void userEarnedRewardCallback(const ads::Reward&) {}

 private:
  // Back to the start-of-run values; registered with statics::resetAll().
  static void ResetStatics();
  static const bool resetRegistered;
  // The handler base enters itself into handlers_, copies self_ and calls AtOnce and OnSdkEvent,
  // all of which are private.
  friend class AdHandlerBase;
  // Declared before the handlers, which enter themselves into handlers_.
  const WeakRef<AdmobAdsManager> self_;
  // Subscribe makes all its subscriptions under this one receiver, so onDestroy and the destructor
  // need to close just this object and not visit each ad.
  const std::shared_ptr<ads::Receiver> receiver_ = std::make_shared<ads::Receiver>();
  // Indexed by kind, tier and event: 8 x 3 x 7 = 168 entries, of which the 100 handlers below fill
  // one each and 68 stay null. Declared after them, its own {} initializer would wipe what they
  // had entered.
  std::array<std::array<std::array<const AdHandlerBase*, kSdkEventCount>, 3>, kAdKindCount> handlers_{};
  // The id of the object each tier's handlers were last bound to.
  std::array<std::array<std::uint64_t, 3>, kAdKindCount> bound_{};

 public:
  // ---- SDK callback handlers: kind, tier (0 high, 1 medium, 2 low) ----
  AdHandler<SdkEvent::Loaded> HandleOnAdLoaded{this, AdKind::Interstitial, 0};
  // Kind, tier and event must be unique among the handlers: a second one with the same three would
  // replace this entry in the table.
  AdHandler<SdkEvent::FailedToLoad> HandleOnAdFailedToLoad{this, AdKind::Interstitial, 0};
  AdHandler<SdkEvent::Opened> HandleOnAdOpened{this, AdKind::Interstitial, 0};
  AdHandler<SdkEvent::Closed> HandleOnAdClosed{this, AdKind::Interstitial, 0};
  // The names count tiers from one and the table from zero: no digit is tier 0, 2 is tier 1, 3 is
  // tier 2.
  AdHandler<SdkEvent::Loaded> HandleOnAdLoaded2{this, AdKind::Interstitial, 1};
  AdHandler<SdkEvent::FailedToLoad> HandleOnAdFailedToLoad2{this, AdKind::Interstitial, 1};
  AdHandler<SdkEvent::Opened> HandleOnAdOpened2{this, AdKind::Interstitial, 1};
  AdHandler<SdkEvent::Closed> HandleOnAdClosed2{this, AdKind::Interstitial, 1};
  AdHandler<SdkEvent::Loaded> HandleOnAdLoaded3{this, AdKind::Interstitial, 2};
  AdHandler<SdkEvent::FailedToLoad> HandleOnAdFailedToLoad3{this, AdKind::Interstitial, 2};
  AdHandler<SdkEvent::Opened> HandleOnAdOpened3{this, AdKind::Interstitial, 2};
  AdHandler<SdkEvent::Closed> HandleOnAdClosed3{this, AdKind::Interstitial, 2};
  // The kind argument alone sends these events to VideoEvent; with Interstitial here they would
  // move the interstitial's flags instead.
  AdHandler<SdkEvent::Loaded> Video_HandleOnAdLoaded{this, AdKind::Video, 0};
  AdHandler<SdkEvent::FailedToLoad> Video_HandleOnAdFailedToLoad{this, AdKind::Video, 0};
  AdHandler<SdkEvent::Opened> Video_HandleOnAdOpened{this, AdKind::Video, 0};
  AdHandler<SdkEvent::Closed> Video_HandleOnAdClosed{this, AdKind::Video, 0};
  AdHandler<SdkEvent::Loaded> Video_HandleOnAdLoaded2{this, AdKind::Video, 1};
  AdHandler<SdkEvent::FailedToLoad> Video_HandleOnAdFailedToLoad2{this, AdKind::Video, 1};
  AdHandler<SdkEvent::Opened> Video_HandleOnAdOpened2{this, AdKind::Video, 1};
  AdHandler<SdkEvent::Closed> Video_HandleOnAdClosed2{this, AdKind::Video, 1};
  AdHandler<SdkEvent::Loaded> Video_HandleOnAdLoaded3{this, AdKind::Video, 2};
  AdHandler<SdkEvent::FailedToLoad> Video_HandleOnAdFailedToLoad3{this, AdKind::Video, 2};
  AdHandler<SdkEvent::Opened> Video_HandleOnAdOpened3{this, AdKind::Video, 2};
  AdHandler<SdkEvent::Closed> Video_HandleOnAdClosed3{this, AdKind::Video, 2};
  // Rewarded ads have six events per tier, the four common ones plus FailedToShow and Earned, so
  // 18 handlers in all.
  AdHandler<SdkEvent::Loaded> HandleRewardBasedVideoLoaded{this, AdKind::Rewarded, 0};
  AdHandler<SdkEvent::FailedToLoad> HandleRewardBasedVideoFailedToLoad{this, AdKind::Rewarded, 0};
  AdHandler<SdkEvent::Opened> HandleRewardBasedVideoOpened{this, AdKind::Rewarded, 0};
  AdHandler<SdkEvent::FailedToShow> HandleRewardedAdFailedToShow{this, AdKind::Rewarded, 0};
  // The handler drops the SDK's Reward argument, so RewardedEvent learns that a reward was earned
  // but not its type or amount.
  AdHandler<SdkEvent::Earned> HandleRewardBasedVideoRewarded{this, AdKind::Rewarded, 0};
  AdHandler<SdkEvent::Closed> HandleRewardBasedVideoClosed{this, AdKind::Rewarded, 0};
  AdHandler<SdkEvent::Loaded> HandleRewardBasedVideoLoaded2{this, AdKind::Rewarded, 1};
  AdHandler<SdkEvent::FailedToLoad> HandleRewardBasedVideoFailedToLoad2{this, AdKind::Rewarded, 1};
  AdHandler<SdkEvent::Opened> HandleRewardBasedVideoOpened2{this, AdKind::Rewarded, 1};
  AdHandler<SdkEvent::FailedToShow> HandleRewardedAdFailedToShow2{this, AdKind::Rewarded, 1};
  AdHandler<SdkEvent::Earned> HandleRewardBasedVideoRewarded2{this, AdKind::Rewarded, 1};
  AdHandler<SdkEvent::Closed> HandleRewardBasedVideoClosed2{this, AdKind::Rewarded, 1};
  AdHandler<SdkEvent::Loaded> HandleRewardBasedVideoLoaded3{this, AdKind::Rewarded, 2};
  AdHandler<SdkEvent::FailedToLoad> HandleRewardBasedVideoFailedToLoad3{this, AdKind::Rewarded, 2};
  AdHandler<SdkEvent::Opened> HandleRewardBasedVideoOpened3{this, AdKind::Rewarded, 2};
  AdHandler<SdkEvent::FailedToShow> HandleRewardedAdFailedToShow3{this, AdKind::Rewarded, 2};
  AdHandler<SdkEvent::Earned> HandleRewardBasedVideoRewarded3{this, AdKind::Rewarded, 2};
  AdHandler<SdkEvent::Closed> HandleRewardBasedVideoClosed3{this, AdKind::Rewarded, 2};
  // Only tier 0 is used for this kind. OnSdkEvent passes on neither tier nor error, so the
  // failure's text does not reach RewardedInterstitialEvent.
  AdHandler<SdkEvent::FailedToShow> HandleAdFailedToPresent{this, AdKind::RewardedInterstitial, 0};
  // No Loaded or FailedToLoad handler exists for this kind; the result of its load comes through
  // adLoadCallback.
  AdHandler<SdkEvent::Opened> HandleAdDidPresent{this, AdKind::RewardedInterstitial, 0};
  AdHandler<SdkEvent::Closed> HandleAdDidDismiss{this, AdKind::RewardedInterstitial, 0};
  AdHandler<SdkEvent::Paid> HandlePaidEvent{this, AdKind::RewardedInterstitial, 0};
  // Four events per tier and no Paid handler, so that table entry stays null and Subscribe skips
  // the paid event for this kind.
  AdHandler<SdkEvent::Loaded> SmallBanner_HandleOnAdLoaded{this, AdKind::SmallBanner, 0};
  AdHandler<SdkEvent::FailedToLoad> SmallBanner_HandleOnAdFailedToLoad{this, AdKind::SmallBanner, 0};
  AdHandler<SdkEvent::Opened> SmallBanner_HandleOnAdOpened{this, AdKind::SmallBanner, 0};
  AdHandler<SdkEvent::Closed> SmallBanner_HandleOnAdClosed{this, AdKind::SmallBanner, 0};
  AdHandler<SdkEvent::Loaded> SmallBanner_HandleOnAdLoaded2{this, AdKind::SmallBanner, 1};
  AdHandler<SdkEvent::FailedToLoad> SmallBanner_HandleOnAdFailedToLoad2{this, AdKind::SmallBanner, 1};
  AdHandler<SdkEvent::Opened> SmallBanner_HandleOnAdOpened2{this, AdKind::SmallBanner, 1};
  AdHandler<SdkEvent::Closed> SmallBanner_HandleOnAdClosed2{this, AdKind::SmallBanner, 1};
  AdHandler<SdkEvent::Loaded> SmallBanner_HandleOnAdLoaded3{this, AdKind::SmallBanner, 2};
  AdHandler<SdkEvent::FailedToLoad> SmallBanner_HandleOnAdFailedToLoad3{this, AdKind::SmallBanner, 2};
  AdHandler<SdkEvent::Opened> SmallBanner_HandleOnAdOpened3{this, AdKind::SmallBanner, 2};
  AdHandler<SdkEvent::Closed> SmallBanner_HandleOnAdClosed3{this, AdKind::SmallBanner, 2};
  // The handlers named HandleAd... without a prefix belong to the adaptive banner, not to ads in
  // general.
  AdHandler<SdkEvent::Loaded> HandleAdLoaded{this, AdKind::SmallAdaptiveBanner, 0};
  AdHandler<SdkEvent::FailedToLoad> HandleAdFailedToLoad{this, AdKind::SmallAdaptiveBanner, 0};
  AdHandler<SdkEvent::Opened> HandleAdOpened{this, AdKind::SmallAdaptiveBanner, 0};
  AdHandler<SdkEvent::Closed> HandleAdClosed{this, AdKind::SmallAdaptiveBanner, 0};
  // Runs on the paid event: the template argument, not the name, decides which SDK event it is
  // attached to.
  AdHandler<SdkEvent::Paid> HandleAdLeftApplication{this, AdKind::SmallAdaptiveBanner, 0};
  AdHandler<SdkEvent::Loaded> HandleAdLoaded2{this, AdKind::SmallAdaptiveBanner, 1};
  AdHandler<SdkEvent::FailedToLoad> HandleAdFailedToLoad2{this, AdKind::SmallAdaptiveBanner, 1};
  AdHandler<SdkEvent::Opened> HandleAdOpened2{this, AdKind::SmallAdaptiveBanner, 1};
  AdHandler<SdkEvent::Closed> HandleAdClosed2{this, AdKind::SmallAdaptiveBanner, 1};
  AdHandler<SdkEvent::Paid> HandleAdLeftApplication2{this, AdKind::SmallAdaptiveBanner, 1};
  AdHandler<SdkEvent::Loaded> HandleAdLoaded3{this, AdKind::SmallAdaptiveBanner, 2};
  AdHandler<SdkEvent::FailedToLoad> HandleAdFailedToLoad3{this, AdKind::SmallAdaptiveBanner, 2};
  AdHandler<SdkEvent::Opened> HandleAdOpened3{this, AdKind::SmallAdaptiveBanner, 2};
  AdHandler<SdkEvent::Closed> HandleAdClosed3{this, AdKind::SmallAdaptiveBanner, 2};
  AdHandler<SdkEvent::Paid> HandleAdLeftApplication3{this, AdKind::SmallAdaptiveBanner, 2};
  // The smart banner mirrors the adaptive one, with five events on each of its tiers.
  AdHandler<SdkEvent::Loaded> SmartBanner_HandleAdLoaded{this, AdKind::SmallSmartBanner, 0};
  AdHandler<SdkEvent::FailedToLoad> SmartBanner_HandleAdFailedToLoad{this, AdKind::SmallSmartBanner, 0};
  AdHandler<SdkEvent::Opened> SmartBanner_HandleAdOpened{this, AdKind::SmallSmartBanner, 0};
  AdHandler<SdkEvent::Closed> SmartBanner_HandleAdClosed{this, AdKind::SmallSmartBanner, 0};
  AdHandler<SdkEvent::Paid> SmartBanner_HandleAdLeftApplication{this, AdKind::SmallSmartBanner, 0};
  AdHandler<SdkEvent::Loaded> SmartBanner_HandleAdLoaded2{this, AdKind::SmallSmartBanner, 1};
  AdHandler<SdkEvent::FailedToLoad> SmartBanner_HandleAdFailedToLoad2{this, AdKind::SmallSmartBanner, 1};
  AdHandler<SdkEvent::Opened> SmartBanner_HandleAdOpened2{this, AdKind::SmallSmartBanner, 1};
  AdHandler<SdkEvent::Closed> SmartBanner_HandleAdClosed2{this, AdKind::SmallSmartBanner, 1};
  AdHandler<SdkEvent::Paid> SmartBanner_HandleAdLeftApplication2{this, AdKind::SmallSmartBanner, 1};
  AdHandler<SdkEvent::Loaded> SmartBanner_HandleAdLoaded3{this, AdKind::SmallSmartBanner, 2};
  AdHandler<SdkEvent::FailedToLoad> SmartBanner_HandleAdFailedToLoad3{this, AdKind::SmallSmartBanner, 2};
  AdHandler<SdkEvent::Opened> SmartBanner_HandleAdOpened3{this, AdKind::SmallSmartBanner, 2};
  AdHandler<SdkEvent::Closed> SmartBanner_HandleAdClosed3{this, AdKind::SmallSmartBanner, 2};
  AdHandler<SdkEvent::Paid> SmartBanner_HandleAdLeftApplication3{this, AdKind::SmallSmartBanner, 2};
  // Like the small banner, this kind has no Paid handler.
  AdHandler<SdkEvent::Loaded> MediumBanner_HandleOnAdLoaded{this, AdKind::MediumBanner, 0};
  AdHandler<SdkEvent::FailedToLoad> MediumBanner_HandleOnAdFailedToLoad{this, AdKind::MediumBanner, 0};
  AdHandler<SdkEvent::Opened> MediumBanner_HandleOnAdOpened{this, AdKind::MediumBanner, 0};
  AdHandler<SdkEvent::Closed> MediumBanner_HandleOnAdClosed{this, AdKind::MediumBanner, 0};
  AdHandler<SdkEvent::Loaded> MediumBanner_HandleOnAdLoaded2{this, AdKind::MediumBanner, 1};
  AdHandler<SdkEvent::FailedToLoad> MediumBanner_HandleOnAdFailedToLoad2{this, AdKind::MediumBanner, 1};
  AdHandler<SdkEvent::Opened> MediumBanner_HandleOnAdOpened2{this, AdKind::MediumBanner, 1};
  AdHandler<SdkEvent::Closed> MediumBanner_HandleOnAdClosed2{this, AdKind::MediumBanner, 1};
  AdHandler<SdkEvent::Loaded> MediumBanner_HandleOnAdLoaded3{this, AdKind::MediumBanner, 2};
  AdHandler<SdkEvent::FailedToLoad> MediumBanner_HandleOnAdFailedToLoad3{this, AdKind::MediumBanner, 2};
  AdHandler<SdkEvent::Opened> MediumBanner_HandleOnAdOpened3{this, AdKind::MediumBanner, 2};
  // Worked example of the table: MediumBanner is 7, tier 2, Closed is 3, so this one sits in
  // handlers_[7][2][3].
  AdHandler<SdkEvent::Closed> MediumBanner_HandleOnAdClosed3{this, AdKind::MediumBanner, 2};

  // ---- bindings: subscribe a tier's handlers to its ad object, once per object ----
  void BindIntertitialEvents() { BindTier(interstitial, AdKind::Interstitial, 0); }
  // Object and tier must match: the medium object bound as tier 0 would report its no fill as the
  // high tier's and move the wrong flag.
  void BindIntertitial2Events() { BindTier(interstitial2, AdKind::Interstitial, 1); }
  void BindIntertitial3Events() { BindTier(interstitial3, AdKind::Interstitial, 2); }
  // Binding sends no request; it only attaches the handlers, so it has to come before loadAd for
  // the answer to be heard.
  void BindVideoEvents() { BindTier(videoAd, AdKind::Video, 0); }
  void BindVideo2Events() { BindTier(videoAd2, AdKind::Video, 1); }
  void BindVideo3Events() { BindTier(videoAd3, AdKind::Video, 2); }
  void BindRewardedEvents() { BindTier(rewardBasedVideoHighEcpm, AdKind::Rewarded, 0); }
  void BindRewardedEvents2() { BindTier(rewardBasedVideoMediumEcpm, AdKind::Rewarded, 1); }
  void BindRewardedEvents3() { BindTier(rewardBasedVideoLowEcpm, AdKind::Rewarded, 2); }
  // Called while the view is still null, this binds nothing and records nothing, so it has to be
  // called again once the view exists.
  void BindSmallBannerEvents() { BindTier(SmallBanner_High_ECPM, AdKind::SmallBanner, 0); }
  void BindSmallBannerEvents2() { BindTier(SmallBanner_Medium_ECPM, AdKind::SmallBanner, 1); }
  void BindSmallBannerEvents3() { BindTier(SmallBanner_Low_ECPM, AdKind::SmallBanner, 2); }
  // Subscribes five events, as the table holds a Paid handler for this kind.
  void BindSmallAdaptiveBannerEvents() { BindTier(SmallAdaptiveBannerhighEcpm, AdKind::SmallAdaptiveBanner, 0); }
  void BindSmallAdaptiveBannerEvents2() { BindTier(SmallAdaptiveBannerMediumEcpm, AdKind::SmallAdaptiveBanner, 1); }
  void BindSmallAdaptiveBannerEvents3() { BindTier(SmallAdaptiveBannerLowEcpm, AdKind::SmallAdaptiveBanner, 2); }
  void BindSmallSmartBannerEvents() { BindTier(SmallSmartBannerHighEcpm, AdKind::SmallSmartBanner, 0); }
  void BindSmallSmartBannerEvents2() { BindTier(SmallSmartBannermediumEcpm, AdKind::SmallSmartBanner, 1); }
  void BindSmallSmartBannerEvents3() { BindTier(SmallSmartBannerLowEcpm, AdKind::SmallSmartBanner, 2); }
  void BindMediumBannerEvents() { BindTier(MediumBannerHighEcpm, AdKind::MediumBanner, 0); }
  void BindMediumBannerEvents2() { BindTier(MediumBannerMediumEcpm, AdKind::MediumBanner, 1); }
  void BindMediumBannerEvents3() { BindTier(MediumBannerLowEcpm, AdKind::MediumBanner, 2); }

 private:
  // Only declared here, so its layout can change without touching code that merely includes this
  // header.
  struct BannerKind;
  static const BannerKind& Banner(AdKind kind);
  // The waterfall of each kind with tiers.
  static const AdWaterfall interstitialTiers_, videoTiers_, rewardedTiers_;
  // The waterfalls are const, but the flags, hooks and status they point to are not; all managers
  // of a run share them.
  static const AdWaterfall smallBannerTiers_, adaptiveBannerTiers_, smartBannerTiers_, mediumBannerTiers_;

  // The load guard's tests shared by the full-screen kinds (`gated`: the memory gate applies).
  bool FullScreenLoadAllowed(bool ready, AdLoadingStatus status, bool gated) const;
  // Wraps a reward method for use as a delegate that does not keep the manager alive.
  RewardUserDelegate Bound(void (AdmobAdsManager::*reward)());

  // The full-screen load step of the current tier: hook, line and value,
  // binding, request, status Loading.
  template <class Ad>
  void RequestTier(const AdWaterfall& w, AdKind kind, int tier, const std::shared_ptr<Ad>& ad, const std::string& line,
                   AdmobGAEvents high);
  // Whether the current tier's object holds a loaded ad (the low one when no flag is set).
  template <class Ad>
  static bool TierLoaded(const AdWaterfall& w, const std::shared_ptr<Ad>& high, const std::shared_ptr<Ad>& medium,
                         const std::shared_ptr<Ad>& low);

  // Plain overloads, because the inline Bind methods above are compiled in every including file,
  // while the template bodies of FirstBinding and Subscribe are visible in one .cpp only.
  void BindTier(const std::shared_ptr<ads::InterstitialAd>& ad, AdKind kind, int tier);
  void BindTier(const std::shared_ptr<ads::RewardedAd>& ad, AdKind kind, int tier);
  void BindTier(const std::shared_ptr<ads::BannerView>& ad, AdKind kind, int tier);
  // Call it only after FirstBinding returned true; subscribing the same object twice would raise
  // each of its events twice.
  template <class Ad>
  void Subscribe(Ad& ad, AdKind kind, int tier);
  // Not a pure test: it records the object's id, so a true result must be followed by Subscribe or
  // the object stays without handlers.
  template <class Ad>
  bool FirstBinding(const std::shared_ptr<Ad>& ad, AdKind kind, int tier);

  // A handler's event: the lines of the moment itself (network thread; false:
  // nothing to hand over), then the kind's action (main thread).
  static bool AtOnce(AdKind kind, int tier, SdkEvent event);
  // For events without a failure, `error` is a default AdError, so it has meaning only with
  // FailedToLoad and FailedToShow.
  void OnSdkEvent(AdKind kind, int tier, SdkEvent event, const ads::AdError& error);
  // `tier` is the one whose handler raised the event. It can differ from the current tier, as the
  // flags may have moved while the event waited in the queue.
  void InterstitialEvent(int tier, SdkEvent event, const ads::AdError& error);
  void VideoEvent(int tier, SdkEvent event, const ads::AdError& error);
  void RewardedEvent(int tier, SdkEvent event, const ads::AdError& error);
  void RewardedInterstitialEvent(SdkEvent event);
  void BannerEvent(AdKind kind, int tier, SdkEvent event, const ads::AdError& error);
  // This and BannerAtOnce run on the network's thread, so the tier flags, hooks and ad objects are
  // out of bounds for them.
  static bool RewardedInterstitialAtOnce(SdkEvent event);
  static bool BannerAtOnce(AdKind kind, int tier, SdkEvent event);

  void LoadBanner(AdKind kind);
  void ShowBanner(AdKind kind, AdPosition pos);
  void HideBanners(AdKind kind);
  // Returns a reference so that callers can write the flag. It cannot be static, as two of the
  // four flags are instance members.
  bool& BannerLoadedFlag(AdKind kind);
};

}  // namespace yw

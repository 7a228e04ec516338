// The ad manager's start-up, load guard and waterfall on the deterministic
// local network.
#include <gtest/gtest.h>

#include "tests/game/ads/ads_fixture.h"

using namespace adstest;
using yw::ads::AdapterEntry;
using yw::ads::AdapterState;

namespace {

struct ManagerTest : AdsFixture {};

// The two cases sit on either side of the limit: 1024 MB still counts as too little and gives
// NOAds, 1025 MB is the first size that gives Ads. Each pass expects its own log line exactly
// once, so a decision taken twice would fail as well.
TEST_F(ManagerTest, MemoryGateAtTheLastSizeWithoutAds) {
  struct Case {
    int mb;
    AdType status;
    const char* line;
  };
  for (const Case& c : {Case{1024, AdType::NOAds, "ZK >> System Memory is less than or equal to 1024, Not Showing Ads"},
                        Case{1025, AdType::Ads, "ZK >> System Memory is greater than 1024, Showing Ads"}}) {
    SCOPED_TRACE(c.mb);
    FreshRun();
    // Set before StartUp, because the memory decision is taken while the manager starts.
    yw::platform::overrideMemoryMB(c.mb);
    StartUp();
    EXPECT_EQ(MediationHandler::adsStatus, c.status);
    EXPECT_EQ(log.count(c.line), 1);
    // Rewarded video ignores the gate; interstitial and banners obey it.
    EXPECT_EQ(Requests(kProd.ADMOB_REWARDED_AD_ID_High_ECPM), 1);
    // Turns the expected status into a request count: 1025 MB gives 1 for the interstitial and
    // both banner kinds, 1024 MB gives 0.
    const int gated = c.status == AdType::Ads ? 1 : 0;
    EXPECT_EQ(Requests(kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM), gated);
    EXPECT_EQ(Requests(kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM), gated);
    EXPECT_EQ(Requests(kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM), gated);
  }
}

TEST_F(ManagerTest, StartUpRequestsInOrderFromTheChosenIdSet) {
  for (bool testAds : {false, true}) {
    SCOPED_TRACE(testAds);
    FreshRun();
    StartUp(testAds);
    // The const reference works for either branch; if the conditional yields a temporary, its
    // lifetime is extended to the end of the loop body.
    const AdmobId& ids = testAds ? AdmobId::LocalTestIds() : kProd;
    // Comparing the whole vector pins the order and also rules out extra requests: no medium or
    // low tier and no video unit may appear at start-up.
    EXPECT_EQ(RequestedUnits(),
              (std::vector<std::string>{ids.ADMOB_REWARDED_AD_ID_High_ECPM, ids.ADMOB_BANNER_AD_ID_HIGH__ECPM,
                                        ids.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM,
                                        ids.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM}));
    // Every object, requested or not, comes from the same set.
    EXPECT_EQ(mgr->interstitial2->unitId(), ids.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM);
    EXPECT_EQ(mgr->interstitial3->unitId(), ids.ADMOB_INTERTITIAL_AD_ID_LOW_ECPM);
    EXPECT_EQ(mgr->rewardBasedVideoMediumEcpm->unitId(), ids.ADMOB_REWARDED_AD_ID_Medium_ECPM);
    EXPECT_EQ(mgr->rewardBasedVideoLowEcpm->unitId(), ids.ADMOB_REWARDED_AD_ID_Low_ECPM);
    EXPECT_EQ(mgr->ADMOB_ID.ADMOB_VIDEO_AD_ID_HIGH_ECPM, ids.ADMOB_VIDEO_AD_ID_HIGH_ECPM);
  }
}

// Only the entry named yw.ads.MobileAds decides initialisation. Another network being ready is
// logged but does not count, whether the SDK's own entry is missing (second case) or present and
// not ready (third case).
TEST_F(ManagerTest, InitialisedOnlyWhenTheSdksOwnAdapterIsReady) {
  struct Case {
    const char* name;
    std::vector<AdapterEntry> adapters;
    bool initialised;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"own adapter ready",
       {{"yw.ads.MobileAds", AdapterState::Ready, "Local"}},
       true,
       {"ZK >> Adapter: yw.ads.MobileAds is initialized."}},
      {"only another adapter ready",
       {{"yw.ads.mediation.OtherNetwork", AdapterState::Ready, "Other"}},
       false,
       {"ZK >> Adapter: yw.ads.mediation.OtherNetwork is initialized."}},
      {"own adapter not ready",
       {{"yw.ads.MobileAds", AdapterState::NotReady, "Local network"},
        {"yw.ads.mediation.OtherNetwork", AdapterState::Ready, "Other"}},
       false,
       {"ZK >> Adapter: Local network not ready.Name=yw.ads.MobileAds",
        "ZK >> Adapter: yw.ads.mediation.OtherNetwork is initialized."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = Deterministic();
    // The adapter list goes into the config before FreshRun receives it, so the network starts
    // with these states.
    config.adapters = c.adapters;
    FreshRun(config);
    StartUp();
    EXPECT_EQ(mgr->isAdmobInitialized, c.initialised);
    EXPECT_EQ(mgr->isAdmobBannerInitialized, c.initialised);
    for (auto& l : c.lines) EXPECT_TRUE(log.contains(l)) << l;
    // The event belongs to an own adapter that is listed but not ready; when it is absent from the
    // list, nothing is reported. Building a std::string makes the comparison go by content and not
    // by pointer.
    EXPECT_EQ(Reported(AdmobGAEvents::AdaptersNotInitialized), c.name == std::string("own adapter not ready"));
    // Objects exist either way; uninitialised, only the banners are requested.
    EXPECT_TRUE(mgr->interstitial && mgr->rewardBasedVideoHighEcpm);
    // Without initialisation the rewarded video and the interstitial drop out, while the two
    // banners keep their relative order.
    const std::vector<std::string> expected =
        c.initialised ? std::vector<std::string>{kProd.ADMOB_REWARDED_AD_ID_High_ECPM, kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM,
                                                 kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM,
                                                 kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM}
                      : std::vector<std::string>{kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM,
                                                 kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM};
    EXPECT_EQ(RequestedUnits(), expected);
  }
}

// Create is used here in place of StartUp so that the test controls the first frame itself and can
// be offline when it runs.
TEST_F(ManagerTest, OfflineAtTheFirstFrameNeverStartsTheSdk) {
  yw::platform::overrideReachability(true, yw::Reachability::NotReachable);
  Create();
  Frame();
  // The connection returns after the first frame. Everything below shows that the start-up check
  // is not repeated: five more frames bring neither a request nor the initialised line.
  yw::platform::overrideReachability(true, yw::Reachability::ReachableViaCarrier);
  Settle();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(mgr->isAdmobInitialized);
  EXPECT_TRUE(net->requests().empty());
  EXPECT_FALSE(log.contains("ZK >> Admob:Initialized"));
}

TEST_F(ManagerTest, ASecondCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
  engine.addSandboxScene("other", [](yw::Scene&) {});
  AdmobAdsManager* first = Create();
  // A weak handle is kept because the second manager is destroyed during the next frame; a raw
  // pointer would dangle, while the handle then tests false.
  auto second = Create()->weak();
  Frame();
  EXPECT_EQ(AdmobAdsManager::Instance, first);
  EXPECT_FALSE(second);
  engine.loadScene("other");
  Frame();
  EXPECT_EQ(AdmobAdsManager::Instance, first);
  EXPECT_FALSE(first->destroyed());
}

// ---- waterfall ---------------------------------------------------------------------

struct Kind {
  // One row describes one ad kind, so a single test body can drive all five. In both arrays index
  // 0 is the high tier, 1 the medium and 2 the low, and a new row must keep that order.
  const char* name;
  // Pointers to members, applied to an id set as kProd.*units[i], so the table is not tied to one
  // set of ids.
  std::string AdmobId::*units[3];
  void (AdmobAdsManager::*load)();
  // Plain pointers suffice because the tier flags are static members of the manager.
  bool* flags[3];
  // Where the tier stands after the low one fails: true means back at high (index 0), false means
  // it stays at low (index 2).
  bool lowFailureReturnsToHigh;
};

// The order of the rows matters: RewardedVideoStaysAtItsLowTierForTheRun takes the rewarded video
// as kKinds[2].
const Kind kKinds[] = {
    {"interstitial",
     {&AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
      &AdmobId::ADMOB_INTERTITIAL_AD_ID_LOW_ECPM},
     &AdmobAdsManager::LoadInterstitial,
     {&AdmobAdsManager::Interstitial_High, &AdmobAdsManager::Interstitial_Medium, &AdmobAdsManager::Interstitial_Low},
     true},
    {"video",
     {&AdmobId::ADMOB_VIDEO_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
      &AdmobId::ADMOB_VIDEO_AD_ID_LOW_ECPM},
     &AdmobAdsManager::LoadVideo,
     {&AdmobAdsManager::Video_High_Ecpm, &AdmobAdsManager::Video_Medium_Ecpm, &AdmobAdsManager::Video_Low_Ecpm},
     false},
    {"rewarded video",
     {&AdmobId::ADMOB_REWARDED_AD_ID_High_ECPM, &AdmobId::ADMOB_REWARDED_AD_ID_Medium_ECPM,
      &AdmobId::ADMOB_REWARDED_AD_ID_Low_ECPM},
     &AdmobAdsManager::LoadRewardedVideo,
     {&AdmobAdsManager::RewardVideo_High_ECPM, &AdmobAdsManager::RewardVideo_Medium_Ecpm,
      &AdmobAdsManager::RewardVideo_Low_Ecpm},
     false},
    {"small banner",
     {&AdmobId::ADMOB_BANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_BANNER_AD_ID_MEDIUM__ECPM,
      &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
     &AdmobAdsManager::LoadSmallBanner,
     {&AdmobAdsManager::SmallBanner_High_Ecpm, &AdmobAdsManager::SmallBanner_Medium_Ecpm,
      &AdmobAdsManager::SmallBanner_LowEcpm},
     false},
    {"medium rectangle",
     {&AdmobId::ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM,
      &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
     &AdmobAdsManager::LoadMediumBanner,
     {&AdmobAdsManager::MediumBanner_High_Ecpm, &AdmobAdsManager::MediumBanner_Medium_Ecpm,
      &AdmobAdsManager::MediumBanner_Low_Ecpm},
     false},
};

// Gives the index of the first flag that is set, or -1 when none is. Flags {false, true, false}
// give 1. If two were set by mistake, the higher tier would hide the lower one.
int Tier(const Kind& k) { return *k.flags[0] ? 0 : *k.flags[1] ? 1 : *k.flags[2] ? 2 : -1; }

TEST_F(ManagerTest, NoFillWalksDownInTheSameActionAndStopsAtTheBottom) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    FreshRun();
    // All three tiers must fail before start-up, since start-up already requests some of these
    // kinds.
    for (auto unit : k.units) net->setFill(kProd.*unit, FillRule::noFill());
    StartUp();
    Settle();  // whatever start-up asked for runs its course first
    net->clearRequests();
    yw::statics::resetAll();  // back to high for this kind, statuses clear
    // Set again after the reset, because the interstitial and banner loads obey this status and
    // would otherwise depend on what the reset left.
    MediationHandler::adsStatus = AdType::Ads;

    (mgr->*k.load)();
    EXPECT_EQ(RequestedUnits(), std::vector<std::string>{kProd.*k.units[0]});
    // With failing = 0 the high tier fails, units[1] is requested and the tier becomes 1; with
    // failing = 1 the medium tier fails, units[2] is requested and the tier becomes 2.
    for (int failing = 0; failing < 2; ++failing) {
      net->pump();  // the failure is raised; its action waits for the frame
      EXPECT_EQ(Requests(kProd.*k.units[failing + 1]), 0);
      Frame();
      EXPECT_EQ(Requests(kProd.*k.units[failing + 1]), 1) << "next tier requested inside the failure's action";
      // An empty queue shows that the next request was made directly and not posted as another
      // action for a later frame.
      EXPECT_EQ(MainThreadQueue::pending(), 0u);
      EXPECT_EQ(Tier(k), failing + 1);
    }
    net->pump();
    Frame();
    // The count runs from clearRequests: high, medium and low, one each.
    EXPECT_EQ(net->requests().size(), 3u) << "no request after the low tier's no fill";
    EXPECT_EQ(Tier(k), k.lowFailureReturnsToHigh ? 0 : 2);
  }
}

TEST_F(ManagerTest, RewardedVideoStaysAtItsLowTierForTheRun) {
  // Start-up then walks from high to low by itself, which is the state the loads below begin from.
  for (int t = 0; t < 3; ++t) net->setFill(kProd.*kKinds[2].units[t], FillRule::noFill());
  StartUp();
  Settle();
  ASSERT_TRUE(AdmobAdsManager::RewardVideo_Low_Ecpm);
  net->clearRequests();
  for (int i = 0; i < 3; ++i) {
    mgr->LoadRewardedVideo();
    // Each failure must be handled before the next load, or the load guard would find the previous
    // request still loading.
    Settle();
  }
  EXPECT_EQ(RequestedUnits(), std::vector<std::string>(3, kProd.ADMOB_REWARDED_AD_ID_Low_ECPM));
  EXPECT_TRUE(AdmobAdsManager::RewardVideo_Low_Ecpm);
  EXPECT_FALSE(AdmobAdsManager::RewardVideo_High_ECPM || AdmobAdsManager::RewardVideo_Medium_Ecpm);
}

// The switch covers the start-up loads of interstitial and rewarded video as well as the two
// explicit calls; the banners are requested regardless.
TEST_F(ManagerTest, RemoteSwitchOffStopsFullScreenLoadsOnly) {
  Constantss::adsRemoteConfigStatus = "0";
  StartUp();
  mgr->LoadVideo();
  mgr->LoadRewardedInterstitial();
  EXPECT_EQ(RequestedUnits(),
            (std::vector<std::string>{kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM, kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM}));
  // The statuses still read NotLoaded, so the stopped loads did not leave a kind marked as
  // loading, which would block it later.
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::NotLoaded);
}

// Start-up makes the one request that each count at the end allows. The first extra call meets the
// Loading status, the later ones meet ads that are ready, and none reaches the network.
TEST_F(ManagerTest, LoadGuardStopsWhileLoadingOrReady) {
  StartUp();
  ASSERT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::Loading);
  mgr->LoadInterstitial();  // still loading
  Settle();
  ASSERT_TRUE(mgr->IsInterstitialAdReady());
  mgr->LoadInterstitial();  // ready
  mgr->LoadRewardedVideo();
  EXPECT_EQ(Requests(kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM), 1);
  EXPECT_EQ(Requests(kProd.ADMOB_REWARDED_AD_ID_High_ECPM), 1);
}

TEST_F(ManagerTest, AHookHoldsItsLoadOnce) {
  StartUp();
  FallbackHook& hook = AdmobAdsManager::mediumECPM;
  EXPECT_EQ(hook.Count(), 1);  // the high request subscribed it
  // Subscribing the same object and method again must not add a second entry, or one failure would
  // start the load twice.
  hook.Subscribe(mgr, &AdmobAdsManager::LoadInterstitial);
  EXPECT_EQ(hook.Count(), 1);
  AdmobAdsManager::lowEcpm.Unsubscribe(mgr, &AdmobAdsManager::LoadInterstitial);  // not held: no change
  AdmobAdsManager::lowEcpm.Invoke();                                            // empty: nothing
  // A successful load must drop the subscription, otherwise a later failure could trigger a load
  // that belongs to this finished request.
  Settle();  // high loaded: released
  EXPECT_EQ(hook.Count(), 0);
}

}  // namespace

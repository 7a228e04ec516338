// Interstitial, video, rewarded video and rewarded interstitial: shows, closes,
// rewards and their diagnostic lines.
#include <gtest/gtest.h>

#include <functional>

#include "game/ads/RewardedVideoAdz.h"
#include "game/ads/Show_Admob_InterstitialAd.h"
#include "game/core/ProgressKeys.h"
#include "tests/game/ads/ads_fixture.h"

using namespace adstest;
using yw::RewardedVideoAdz;
using yw::Show_Admob_InterstitialAd;

namespace {

struct FullScreenTest : AdsFixture {
  // Reads the process-wide store, so it sees what the reward code wrote there. A key that was
  // never written reads as 0, which the offline test relies on.
  int Coins() const { return yw::prefs().getInt(yw::ProgressKeys::coinsreward); }
};

TEST_F(FullScreenTest, InterstitialLifeWritesEveryStepOnce) {
  StartUp();
  Settle();
  // Start-up sends its own ad requests and logs them. Clearing here leaves just the lines of the
  // show, because the later comparison is against the whole list and one stray line would fail it.
  log.clear();
  mgr->ShowInterstitial();
  // The show call returns before the ad counts as playing. The flag goes up while Settle() runs
  // the queued callbacks and comes down again once Watch() has taken the ad through its close.
  EXPECT_TRUE(Constantss::isAdPlaying == false);
  Settle();
  EXPECT_TRUE(Constantss::isAdPlaying);
  Watch();
  EXPECT_FALSE(Constantss::isAdPlaying);
  // Comparing whole vectors checks order and number together: a handler bound twice would repeat a
  // line and fail here.
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Admob:iad:ShowCall_H_Ecpm", "ZK >> Admob:iad:WillDisplay",
                                                 "ZK >> Admob:iad:Displayed_H_Ecpm", "ZK >> Admob:iad:Closed_H_Ecpm"}));
  for (AdmobGAEvents e : {AdmobGAEvents::ShowInterstitialAdHigh, AdmobGAEvents::InterstitialAdWillDisplayHigh,
                          AdmobGAEvents::InterstitialAdDisplayedHigh, AdmobGAEvents::InterstitialAdClosed_High_ECPM})
    EXPECT_TRUE(Reported(e)) << AdmobGA_Helper::EventName(e);
}

TEST_F(FullScreenTest, AfterACloseTheTierHoldsAFreshObjectAndNothingIsRequested) {
  StartUp();
  Settle();
  // Holds on to the object that is about to be shown, so that it can still be asked whether it was
  // destroyed after the manager has put another in its place.
  const auto before = mgr->interstitial;
  const int requests = int(net->requests().size());
  mgr->ShowInterstitial();
  Watch();
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_NE(mgr->interstitial, before);
  EXPECT_TRUE(before->destroyed());
  EXPECT_EQ(mgr->interstitial->unitId(), kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
  // Closing builds a new object but sends nothing to the network, so the count equals the one
  // taken before the show. The next request has to come from an explicit LoadInterstitial().
  EXPECT_EQ(int(net->requests().size()), requests);
  // The fresh object gets its handlers at its first request and then loads as usual.
  mgr->LoadInterstitial();
  Settle();
  EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(mgr->IsInterstitialAdReady());
}

TEST_F(FullScreenTest, AMediumTierInterstitialWaitsForTheNextHighNoFill) {
  // The fill rule must be in place before StartUp(), because start-up already sends the high-tier
  // request that has to fail for the medium tier to be tried.
  net->setFill(kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, FillRule::noFill());
  StartUp();
  Settle();
  ASSERT_TRUE(mgr->interstitial2->isLoaded());
  ASSERT_TRUE(AdmobAdsManager::Interstitial_High);  // success puts the flags back to high
  log.clear();
  mgr->ShowInterstitial();
  Settle();
  // The show call follows the tier flags, not the loaded ad. The flags say high, the high object
  // is empty, and so one show-call line is written and nothing is presented, although the medium
  // ad is ready.
  EXPECT_EQ(ZkLines(), std::vector<std::string>{"ZK >> Admob:iad:ShowCall_H_Ecpm"});
  EXPECT_FALSE(net->presenting());

  mgr->LoadInterstitial();  // high again: no fill; the fallback finds the medium ad ready and stops
  Settle();
  EXPECT_EQ(Requests(kProd.ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM), 1);
  // No new load succeeded this time, so nothing put the flags back to high. Medium stays selected
  // and the next show call reaches the ad that was loaded at start-up.
  EXPECT_TRUE(AdmobAdsManager::Interstitial_Medium);
  log.clear();
  mgr->ShowInterstitial();
  // There is no Settle() between the show and this check, so the list ends at the will-display
  // line; the displayed callback has not run yet.
  EXPECT_EQ(ZkLines(),
            (std::vector<std::string>{"ZK >> Admob:iad:ShowCall_M_Ecmp", "ZK >> Admob:iad:WillDisplay_M_Ecpm"}));
  EXPECT_TRUE(net->presenting());
}

TEST_F(FullScreenTest, OfflineShowCallWritesBothOfflineLinesAndStillShowsALoadedAd) {
  StartUp();
  Settle();
  // Connectivity is cut after the ad has loaded. Doing it earlier would stop the load itself, and
  // the test would no longer separate an offline show call from a missing ad.
  yw::platform::overrideReachability(true, yw::Reachability::NotReachable);
  log.clear();
  mgr->ShowInterstitial();
  // The two offline lines differ in their separators and both are expected. They stand in place of
  // the tier's show-call line, and the call then goes on to display the ad.
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Admob:iad:ShowCall:Offline", "ZK >> Admob_iad_ShowCall_Offline",
                                                 "ZK >> Admob:iad:WillDisplay"}));
  EXPECT_TRUE(Reported(AdmobGAEvents::InterstialOffline));
  EXPECT_TRUE(net->presenting());
}

TEST_F(FullScreenTest, InterstitialShowCallLinesPerTier) {
  struct Case {
    int tier;
    const char* showCall;
  };
  for (const Case& c : {Case{0, "ZK >> Admob:iad:ShowCall_H_Ecpm"}, Case{1, "ZK >> Admob:iad:ShowCall_M_Ecmp"},
                        Case{2, "ZK >> Admob:iad:ShowCall_L_Ecmp"}}) {
    // The tier flags are static and outlive a manager, so each tier starts from a fresh run
    // instead of inheriting the flags and log of the one before.
    FreshRun();
    StartUp();
    // Exactly one flag is true per case; tier 1, for example, gives false, true, false. Settle()
    // is left out, so no ad is ready and each list holds the show-call line alone.
    AdmobAdsManager::Interstitial_High = c.tier == 0;
    AdmobAdsManager::Interstitial_Medium = c.tier == 1;
    AdmobAdsManager::Interstitial_Low = c.tier == 2;
    log.clear();
    mgr->ShowInterstitial();
    EXPECT_EQ(ZkLines(), std::vector<std::string>{c.showCall});
    EXPECT_TRUE(Reported(Tiered(AdmobGAEvents::ShowInterstitialAdHigh, c.tier)));
  }
}

TEST_F(FullScreenTest, PanelShowsTheWaitingInterstitialAndAsksForTheNext) {
  StartUp();
  Settle();
  yw::GameObject* panel = nullptr;
  engine.build([&] {
    panel = yw::GameObject::create("Panel");
    // The object is inactive while the component is added, so that the show is triggered by
    // setActive(true) below and not during the build.
    panel->setActive(false);
    panel->addComponent<Show_Admob_InterstitialAd>();
  });
  panel->setActive(true);
  EXPECT_TRUE(net->presenting());
  Watch();
  // Counted after the close and before the panel is hidden. A close requests no interstitial by
  // itself, so the one extra request must come from hiding the panel.
  const int before = Requests(kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
  panel->setActive(false);
  EXPECT_EQ(Requests(kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM), before + 1);
}

TEST_F(FullScreenTest, VideoCreatesItsObjectOnFirstRequestAndReplacesItOnClose) {
  StartUp();
  Settle();
  // Unlike the interstitial, the video has no object after start-up; the first LoadVideo() creates
  // it.
  EXPECT_FALSE(mgr->videoAd);
  log.clear();
  mgr->LoadVideo();
  Settle();
  ASSERT_TRUE(mgr->IsVideoAdReady());
  const auto shown = mgr->videoAd;
  mgr->ShowVideo();
  Watch();
  EXPECT_NE(mgr->videoAd, shown);
  EXPECT_EQ(MediationHandler::vAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Admob:vad:LoadRequest_H_ECPM", "ZK >> Admob:vad:Loaded",
                                                 "ZK >> Admob:vad:ShowCall_H_Ecpm", "ZK >> Admob:vad:WillDisplay",
                                                 "ZK >> Admob:vad:Displayed_H_ECPM", "ZK >> Admob:vad:Closed"}));
}

TEST_F(FullScreenTest, LowTierLinesOfEachFullScreenKind) {
  // Pointers to members let one loop set the rule for six unit ids. The low-tier ids are left out
  // and keep filling, so each of the three kinds falls through high and medium and ends at low.
  for (auto unit : {&AdmobId::ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM,
                    &AdmobId::ADMOB_VIDEO_AD_ID_HIGH_ECPM, &AdmobId::ADMOB_VIDEO_AD_ID_MEDIUM_ECPM,
                    &AdmobId::ADMOB_REWARDED_AD_ID_High_ECPM, &AdmobId::ADMOB_REWARDED_AD_ID_Medium_ECPM})
    net->setFill(kProd.*unit, FillRule::noFill());
  StartUp();
  Settle();
  EXPECT_EQ(log.count("ZK >>BindRewarded2"), 1);
  EXPECT_TRUE(log.contains("ZK >> Admob:rad:NoInventory_M_Ecpm :: No fill."));
  mgr->LoadInterstitial();  // high and medium fail again; the low ad is ready, so the flags stay at low
  mgr->LoadVideo();
  Settle();
  // One line for the high failure and one for the medium failure; the low request fills and adds
  // none.
  EXPECT_EQ(log.count("ZK >> Admob:vad:NoInventory :: No fill."), 2);
  // An assertion rather than an expectation, since each show below picks its tier from these flags
  // and the expected lines would mean nothing with another tier selected.
  ASSERT_TRUE(AdmobAdsManager::Interstitial_Low && AdmobAdsManager::Video_Low_Ecpm &&
              AdmobAdsManager::RewardVideo_Low_Ecpm);

  struct Case {
    const char* kind;
    std::function<void()> show;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"interstitial",
       [&] { mgr->ShowInterstitial(); },
       {"ZK >> Admob:iad:ShowCall_L_Ecmp", "ZK >> Admob:iad:WillDisplay", "ZK >> Admob:iad:Displayed_L_Ecpm",
        "ZK >> Admob:iad:Closed_L_Ecpm"}},
      {"video",
       [&] { mgr->ShowVideo(); },
       {"ZK >> Admob:vad:ShowCall_L_Ecpm", "ZK >> Admob:vad:WillDisplay_L_Ecpm", "ZK >> Admob:vad:Displayed",
        "ZK >> Admob:vad:Closed"}},
      {"rewarded video",
       [&] { mgr->ShowRewardedVideoBtnEvent(); },
       {"ZK >> Admob:rad:ShowCall_L_Ecpm", "ZK >> Admob:rad:WillDisplay_L_Ecpm", "ZK >> Admob:rad:Displayed_L_ecpm",
        "ZK >> give reward to user after watching rAd_L_Ecpm", "ZK >> Admob:rad:Closed_L_Ecpm",
        "ZK >> Admob:rad:LoadRequest_L_Ecpm", "ZK >> Admob:rad:Loaded_L_Ecpm"}},
  };
  // Clearing the log per case keeps the lists apart. The rewarded list ends with a request and a
  // load because that kind asks for its next ad on close, while the interstitial and video lists
  // stop at the close.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    log.clear();
    c.show();
    Watch();
    EXPECT_EQ(ZkLines(), c.lines);
  }
  // The log was last cleared before the rewarded case, so this counts that case alone: one grant
  // for one watched ad.
  EXPECT_EQ(log.count("Reward Successfully Given!"), 1);
}

// ---- rewarded video ----------------------------------------------------------------

TEST_F(FullScreenTest, RewardedCoinAddsExactlyFiveHundredThenRequestsAFreshObject) {
  // A non-zero starting balance tells adding from overwriting: 120 + 500 = 620, where an overwrite
  // would leave 500.
  yw::prefs().setInt(yw::ProgressKeys::coinsreward, 120);
  StartUp();
  Settle();
  const auto shown = mgr->rewardBasedVideoHighEcpm;
  log.clear();
  mgr->ShowRewardedCoin();
  EXPECT_TRUE(mgr->isInvoking("LoadRewardedVideo"));
  Settle();
  // Showing the ad must not pay. The balance is still 120 while the ad is up and changes only once
  // the user has earned the reward during Watch().
  EXPECT_EQ(Coins(), 120);
  Watch();
  EXPECT_EQ(Coins(), 620);
  EXPECT_NE(mgr->rewardBasedVideoHighEcpm, shown);
  // Start-up, the delayed request 2 s into the ad, and the fresh object's request.
  EXPECT_EQ(Requests(kProd.ADMOB_REWARDED_AD_ID_High_ECPM), 3);
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Admob:rad:ShowCall", "ZK >> Admob:rad:WillDisplay",
                                                 "ZK >> Admob:rad:Displayed_H_Ecpm", "ZK >> Admob:rad:LoadRequest_H_Ecpm",
                                                 "ZK >> Admob:rad:Loaded_H_Ecpm",
                                                 "ZK >> give reward to user after watching rAd_H_Ecpm",
                                                 "ZK >> Admob:rad:Closed_H_Ecpm", "ZK >> Admob:rad:LoadRequest_H_Ecpm",
                                                 "ZK >> Admob:rad:Loaded_H_Ecpm"}));
}

TEST_F(FullScreenTest, RewardedCoinOfflineShowsStoresAndSchedulesNothing) {
  StartUp();
  Settle();
  // An ad is already loaded at this point, so the refusal below comes from the missing connection
  // and not from an empty slot. The interstitial behaves differently and still shows when offline.
  yw::platform::overrideReachability(true, yw::Reachability::NotReachable);
  log.clear();
  mgr->ShowRewardedCoin();
  mgr->ShowRewardedlevel();
  Watch();
  // Nothing may be left pending: a stored action would be paid out by a later ad that was watched
  // for another purpose.
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);
  EXPECT_FALSE(mgr->isInvoking("LoadRewardedVideo"));
  EXPECT_TRUE(ZkLines().empty());
  EXPECT_EQ(Coins(), 0);
}

TEST_F(FullScreenTest, OneRewardPerEarnedRewardHoweverManyRequests) {
  net->setFill(kProd.ADMOB_REWARDED_AD_ID_High_ECPM, FillRule::noFill());
  StartUp();
  Settle();  // high fails, medium loads
  ASSERT_TRUE(AdmobAdsManager::RewardVideo_Medium_Ecpm);
  // The medium object is asked again and again; its handlers stay bound once.
  for (int i = 0; i < 3; ++i) {
    // The status is put back by hand before each extra request, and loadAd() is called on the
    // object directly, so the repeated requests do not pass through the manager's load method.
    MediationHandler::rAdStatus = AdLoadingStatus::NotLoaded;
    mgr->rewardBasedVideoMediumEcpm->loadAd({});
    Settle();
  }
  // The object has had four requests, one at start-up and three in the loop. Binding on each
  // request would give a count of 4 and run the reward handler four times for one ad.
  EXPECT_EQ(mgr->rewardBasedVideoMediumEcpm->onUserEarnedReward.count(), 1);
  mgr->ShowRewardedCoin();
  Watch();
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(log.count("ZK >> give reward to user after watching rAd_M_Ecpm"), 1);
  EXPECT_EQ(log.count("ZK >> Admob:rad:Closed"), 1);
}

TEST_F(FullScreenTest, RewardedLevelRaisesTheKeyAndSkipsTheLockStepWithoutAMenu) {
  yw::prefs().setInt(yw::ProgressKeys::LevelsUnlocked, 3);
  StartUp();
  Settle();
  // The stored 3 becomes 4. No menu exists in this scene, so the grant must cope with its absence:
  // it raises the key, logs the skipped step and carries on.
  mgr->ShowRewardedlevel();
  Watch();
  EXPECT_EQ(yw::prefs().getInt(yw::ProgressKeys::LevelsUnlocked), 4);
  EXPECT_EQ(log.count("Givelevel: no construction-site menu; lock step for level 4 skipped"), 1);
}

TEST_F(FullScreenTest, RewardedShowWithoutALoadedAdKeepsTheActionAndGrantsNothing) {
  net->setFill(kProd.ADMOB_REWARDED_AD_ID_High_ECPM, FillRule::noFill());
  net->setFill(kProd.ADMOB_REWARDED_AD_ID_Medium_ECPM, FillRule::noFill());
  net->setFill(kProd.ADMOB_REWARDED_AD_ID_Low_ECPM, FillRule::noFill());
  yw::prefs().setInt(yw::ProgressKeys::Showing2XRewarded, 1);
  StartUp();
  Settle();
  log.clear();
  mgr->ShowRewardedVideoBtnEvent();
  Watch();
  // The action stays pending because no ad came up to use it. The stored 1 below must also
  // survive, since changing it without a watched ad would lose the player's state.
  EXPECT_TRUE(AdmobAdsManager::NotifyReward);
  EXPECT_EQ(ZkLines(), std::vector<std::string>{"ZK >> Admob:rad:ShowCall_L_Ecpm"});
  EXPECT_FALSE(log.contains("Reward Successfully Given!"));
  EXPECT_EQ(yw::prefs().getInt(yw::ProgressKeys::Showing2XRewarded), 1);
}

TEST_F(FullScreenTest, RewardedVideoAdzGivesItsRewardThroughTheManager) {
  StartUp();
  Settle();
  RewardedVideoAdz* button = nullptr;
  // The button is built inside the engine but calls into the manager, so the reward line proves
  // the whole path from component to ad and back.
  engine.build([&] { button = yw::GameObject::create("RewardButton")->addComponent<RewardedVideoAdz>(); });
  button->ShowRewarded();
  Watch();
  EXPECT_EQ(log.count("Give Your Reward Here"), 1);
}

// ---- rewarded interstitial -----------------------------------------------------------

TEST_F(FullScreenTest, RewardedInterstitialGrantsItsRewardOneActionAfterDismissal) {
  StartUp();
  Settle();
  // Requested explicitly because start-up does not ask for this kind; the request count in the
  // next test confirms that.
  mgr->LoadRewardedInterstitial();
  Settle();
  ASSERT_TRUE(mgr->IsRewardedInterstitialAdReady());
  EXPECT_EQ(MediationHandler::riAdStatus, AdLoadingStatus::Loading);  // the load completion leaves it
  int rewards = 0;
  mgr->ShowRewardedInterstitialAd([&] { ++rewards; });
  Settle();
  EXPECT_FALSE(mgr->rewardedInterstitialLoaded);
  // Steps frame by frame for at most 40 x 0.25 = 10 s and stops as soon as the ad is gone. Watch()
  // would run past the two separate frames that the checks below have to tell apart.
  for (int i = 0; i < 40 && net->presenting(); ++i) Frame(0.25f);
  net->pump();
  Frame();  // the dismissal's action
  EXPECT_TRUE(log.contains("ZK >> Admob:riad:Closed"));
  EXPECT_EQ(rewards, 0);
  Frame();  // the action it queued
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(MediationHandler::riAdStatus, AdLoadingStatus::NotLoaded);
  const std::vector<std::string> order = {
      "ZK >> Admob:riad:LoadRequest", "ZK >> Admob:riad:Loaded",   "ZK >> Admob:riad:ShowCall",
      "ZK >> Admob:riad:WillDisplay", "ZK >> Admob:riad:Displayed", "ZK >> Admob:riad:Closed",
      "ZK >> give reward to user after watching riAd"};
  auto lines = ZkLines();
  // The log still holds start-up lines of the other kinds, so these are filtered out. Both
  // spellings are kept because the reward line writes "riAd" and the rest write "riad".
  std::erase_if(lines, [](const std::string& l) { return l.find("riad") == std::string::npos && l.find("riAd") == std::string::npos; });
  EXPECT_EQ(lines, order);
  EXPECT_TRUE(log.contains("Rewarded interstitial ad has presented."));
  EXPECT_TRUE(log.contains("Rewarded interstitial ad has dismissed presentation."));
}

TEST_F(FullScreenTest, RewardedInterstitialLoadErrorAllowsTheNextRequest) {
  net->setFill(kProd.ADMOB_REWARDED_INTERSTITIAL_AD_ID, FillRule::noFill());
  StartUp();
  Settle();
  mgr->LoadRewardedInterstitial();
  log.clear();
  // The first request has not been settled, so the status is still loading and this call must be
  // turned away.
  mgr->LoadRewardedInterstitial();  // still loading: the guard's two lines
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Returning from Loading Rewarded Interstitial",
                                                 "ZK >> The Value of IsRewardedInterstitialAdReady is: False"}));
  Settle();
  // A failed load has to put the status back. If it stayed at loading, the guard seen above would
  // refuse each later request.
  EXPECT_EQ(MediationHandler::riAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_TRUE(log.contains("ZK >> Admob:riad:NoInventory :: No fill."));
  net->setFill(kProd.ADMOB_REWARDED_INTERSTITIAL_AD_ID, FillRule::fill());
  mgr->LoadRewardedInterstitial();
  Settle();
  // The first request and the retry make 2; the call that was turned away never reached the
  // network.
  EXPECT_EQ(Requests(kProd.ADMOB_REWARDED_INTERSTITIAL_AD_ID), 2);
  EXPECT_TRUE(mgr->IsRewardedInterstitialAdReady());
}

}  // namespace

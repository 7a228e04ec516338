// Banner kinds: start-up requests, the waterfall of views, show and hide rules
// and the two glue components.
#include <gtest/gtest.h>

#include "game/ads/BannerAdz.h"
#include "game/ads/ShowMediumRectangle.h"
#include "tests/game/ads/ads_fixture.h"

using namespace adstest;
using yw::BannerAdz;
using yw::ShowMediumRectangle;
using yw::ads::AdPosition;
using yw::ads::AdSize;
using yw::ads::BannerView;

namespace {

struct BannerTest : AdsFixture {
  // The views come in the order high, medium, low. An entry is null until its tier has been
  // requested, so callers check for that unless they have made all three.
  std::vector<std::shared_ptr<BannerView>> Mediums() const {
    return {mgr->MediumBannerHighEcpm, mgr->MediumBannerMediumEcpm, mgr->MediumBannerLowEcpm};
  }
  std::vector<std::shared_ptr<BannerView>> Smalls() const {
    return {mgr->SmallBanner_High_ECPM, mgr->SmallBanner_Medium_ECPM, mgr->SmallBanner_Low_ECPM};
  }
  // Builds a glue component on an object that is already inactive. The order matters: the
  // component's reaction to being enabled must wait until the test calls setActive(true).
  template <class T>
  yw::GameObject* Panel(const char* name) {
    yw::GameObject* panel = nullptr;
    engine.build([&] {
      panel = yw::GameObject::create(name);
      panel->setActive(false);
      panel->addComponent<T>();
    });
    return panel;
  }
};

// Both views exist and carry their settings as soon as start-up returns; the loaded flags are
// checked only after Settle has let the answers arrive.
TEST_F(BannerTest, StartUpRequestsBothBannersAtTheHighTier) {
  StartUp();
  auto& small = mgr->SmallBanner_High_ECPM;
  auto& rect = mgr->MediumBannerHighEcpm;
  ASSERT_TRUE(small && rect);
  EXPECT_EQ(small->unitId(), kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM);
  EXPECT_EQ(small->size(), AdSize::smartBanner());
  EXPECT_EQ(small->position(), AdPosition::Top);
  EXPECT_TRUE(small->visible());  // a new small banner view is not hidden
  EXPECT_EQ(rect->unitId(), kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM);
  EXPECT_EQ(rect->size(), AdSize::mediumRectangle());
  EXPECT_EQ(rect->position(), AdPosition::BottomLeft);
  EXPECT_FALSE(rect->visible());  // hidden right after its request
  Settle();
  EXPECT_TRUE(AdmobAdsManager::isSmallBannerLoaded && AdmobAdsManager::isMediumBannerLoaded);
  EXPECT_EQ(MediationHandler::smallBannerStatus, AdLoadingStatus::Loaded);
}

TEST_F(BannerTest, HighNoFillCreatesAndRequestsTheMediumViewInTheSameAction) {
  net->setFill(kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM, FillRule::noFill());
  StartUp();
  // The failure has been raised on the network but not yet handled, so the medium view must not
  // exist before the frame.
  net->pump();
  EXPECT_FALSE(mgr->SmallBanner_Medium_ECPM);
  Frame();
  ASSERT_TRUE(mgr->SmallBanner_Medium_ECPM);
  EXPECT_EQ(Requests(kProd.ADMOB_BANNER_AD_ID_MEDIUM__ECPM), 1);
  EXPECT_FALSE(AdmobAdsManager::isSmallBannerLoaded);
  // The status still tells of the high tier's failure, although the medium request is already out.
  EXPECT_EQ(MediationHandler::smallBannerStatus, AdLoadingStatus::NoInventory);
  EXPECT_TRUE(log.contains("ZK >> Admob:smallBanner:NoInventory_H_Ecpm :: No fill."));
  Settle();
  EXPECT_TRUE(AdmobAdsManager::isSmallBannerLoaded);
  EXPECT_TRUE(log.contains("ZK >> Admob:smallBanner:Loaded_M_Ecpm"));
}

// The first half shows that opening the panel does not wait for a load. The second half makes all
// three tiers exist and visible, so that closing must hide views the waterfall has already left.
TEST_F(BannerTest, MediumRectanglePanelShowsTheCurrentViewEvenUnloadedAndHidesAllViews) {
  net->setFill(kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM, FillRule::noFill());
  StartUp();
  net->pump();
  Frame();  // high no fill: the medium view is created and requested, not yet answered
  ASSERT_TRUE(mgr->MediumBannerMediumEcpm);
  ASSERT_FALSE(mgr->MediumBannerMediumEcpm->isLoaded());
  yw::GameObject* panel = Panel<ShowMediumRectangle>("RectPanel");
  log.clear();
  panel->setActive(true);
  EXPECT_TRUE(mgr->MediumBannerMediumEcpm->visible());
  EXPECT_EQ(mgr->MediumBannerMediumEcpm->position(), AdPosition::BottomLeft);
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Admob:mediumBanner:ShowCall_M_Ecpm",
                                                 "ZK >> Admob:mediumBanner:WillDisplay_M_Ecpm"}));
  // Shown by hand, because otherwise the final check would pass for this view without any hiding.
  mgr->MediumBannerHighEcpm->show();
  Settle();  // the low tier is never reached: the medium view loads
  mgr->LoadMediumBanner();
  // Moves the tier to low by hand and clears the loaded flag; without the latter the load guard
  // would stop the request and no low view would be made.
  AdmobAdsManager::MediumBanner_Medium_Ecpm = false;
  AdmobAdsManager::MediumBanner_Low_Ecpm = true;
  AdmobAdsManager::isMediumBannerLoaded = false;
  mgr->LoadMediumBanner();  // a low view too, so all three exist
  ASSERT_TRUE(mgr->MediumBannerLowEcpm);
  mgr->MediumBannerLowEcpm->show();
  log.clear();
  panel->setActive(false);
  for (auto& v : Mediums()) EXPECT_FALSE(v->visible());
  // One line for each existing view, so 3 also shows that none was skipped.
  EXPECT_EQ(log.count("ZK >> Admob:mediumBanner:Hide"), 3);
}

TEST_F(BannerTest, BannerPanelHidesEverySmallAndRectangleViewThenShowsTheSmallBannerAtTheTop) {
  net->setFill(kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM, FillRule::noFill());
  StartUp();
  Settle();  // small banner on its medium tier
  // The rectangle loaded at its high tier, so its medium and low views were not created and are
  // null here.
  for (auto& v : Mediums()) {
    if (v) v->show();
  }
  mgr->SmallBanner_High_ECPM->show();
  // Moved away from the top first, so that the later position check proves the panel put it back.
  mgr->SmallBanner_Medium_ECPM->setPosition(AdPosition::BottomLeft);
  yw::GameObject* panel = Panel<BannerAdz>("BannerPanel");
  panel->setActive(true);
  for (auto& v : Mediums()) {
    if (v) {
      EXPECT_FALSE(v->visible());
    }
  }
  // The high view was shown by hand above and is no longer the current tier, so it must stay
  // hidden while the medium one appears.
  EXPECT_FALSE(mgr->SmallBanner_High_ECPM->visible());
  EXPECT_TRUE(mgr->SmallBanner_Medium_ECPM->visible());
  EXPECT_EQ(mgr->SmallBanner_Medium_ECPM->position(), AdPosition::Top);
  panel->setActive(false);
  for (auto& v : Smalls()) {
    if (v) {
      EXPECT_FALSE(v->visible());
    }
  }
}

// Each show call is made with the tier forced to low, where start-up has created no view. It must
// request the low unit exactly once instead of using a view that is not there.
TEST_F(BannerTest, ShowOnTheLowTierWithoutAViewWritesTheLineAndRequests) {
  struct Case {
    const char* name;
    void (AdmobAdsManager::*show)(AdPosition);
    bool* flags[3];
    const char* line;  // null: none
    std::string AdmobId::*lowUnit;
  };
  using M = AdmobAdsManager;
  // In each row the flags run high, medium, low. The three small kinds share one low unit id, and
  // a null line means that the log is not checked for that kind.
  const Case cases[] = {
      {"medium rectangle", &M::ShowMediumBanner,
       {&M::MediumBanner_High_Ecpm, &M::MediumBanner_Medium_Ecpm, &M::MediumBanner_Low_Ecpm},
       "ZK >> Admob:mediumBanner:AdNotLoaded", &AdmobId::ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM},
      {"small smart banner", &M::ShowSmallSmartBanner,
       {&M::SmallSmartBanner_High_Ecpm, &M::SmallSmartBanner_Medium_Ecpm, &M::SmallSmartBanner_Low_Ecpm},
       "ZK >> Admob:smallSmartBanner:AdNotLoaded", &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
      {"small adaptive banner", &M::ShowSmallAdaptiveBanner,
       {&M::smallAdaptiveBanner_High_Ecpm, &M::SmallAdaptiveBanner_Medium_Ecpm, &M::SmallAdaptiveBanner_Low_Ecpm},
       "ZK >> Admob:smallAdaptiveBanner:AdNotLoaded_L_Ecpm", &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
      {"small banner", &M::ShowSmallBanner,
       {&M::SmallBanner_High_Ecpm, &M::SmallBanner_Medium_Ecpm, &M::SmallBanner_LowEcpm}, nullptr,
       &AdmobId::ADMOB_BANNER_AD_ID_LOW__ECPM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshRun();
    StartUp();
    Settle();
    *c.flags[0] = false;
    *c.flags[2] = true;
    AdmobAdsManager::isSmallBannerLoaded = AdmobAdsManager::isMediumBannerLoaded = false;  // no ad held
    // Requests are compared as a difference, so earlier ones for the same unit do not matter.
    const int before = Requests(kProd.*c.lowUnit);
    log.clear();
    (mgr->*c.show)(AdPosition::Top);
    if (c.line) {
      EXPECT_EQ(log.count(c.line), 1);
    }
    EXPECT_EQ(Requests(kProd.*c.lowUnit), before + 1);
  }
}

// Unlike the small banner and the rectangle, whose panels hide every view, this hide leaves the
// views of earlier tiers visible.
TEST_F(BannerTest, SmartBannerHideTouchesOnlyTheCurrentTier) {
  StartUp();
  Settle();
  mgr->LoadSmallSmartBanner();
  Settle();
  net->setFill(kProd.ADMOB_BANNER_AD_ID_MEDIUM__ECPM, FillRule::noFill());
  // Start-up does not load this kind, so its first view comes from the explicit load above.
  // Setting the medium tier by hand and letting it fail then adds the medium and low views, giving
  // all three.
  AdmobAdsManager::SmallSmartBanner_High_Ecpm = false;
  AdmobAdsManager::SmallSmartBanner_Medium_Ecpm = true;
  mgr->isSmallSmartBannerLoaded = false;
  mgr->LoadSmallSmartBanner();
  Settle();  // medium no fill: the low view is created and loads
  ASSERT_TRUE(mgr->SmallSmartBannerHighEcpm && mgr->SmallSmartBannermediumEcpm && mgr->SmallSmartBannerLowEcpm);
  log.clear();
  mgr->HideSmallSmartBannerEvent();
  EXPECT_TRUE(mgr->SmallSmartBannerHighEcpm->visible());
  EXPECT_TRUE(mgr->SmallSmartBannermediumEcpm->visible());
  EXPECT_FALSE(mgr->SmallSmartBannerLowEcpm->visible());
  EXPECT_EQ(ZkLines(), std::vector<std::string>{"ZK >> Admob:smallSmartBanner:Hide"});
}

TEST_F(BannerTest, SmartBannerLinesFollowTheirOwnSpelling) {
  StartUp();
  Settle();
  log.clear();
  mgr->LoadSmallSmartBanner();
  Settle();
  mgr->ShowSmallSmartBanner(AdPosition::Top);
  net->click(*mgr->SmallSmartBannerHighEcpm);
  Settle();
  // The order is part of the check: the Clicked line stands before ShowCall_H_Ecpm, even though
  // net->click comes after the show call.
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{
                           "ZK >> Admob:smallSmartBanner:LoadRequest", "ZK >> Admob:smallSmartBanner:Loaded",
                           "ZK >> Admob:smallSmartBanner:Clicked", "ZK >> Admob:smallSmartBanner:ShowCall_H_Ecpm",
                           "ZK >> Admob:smallSmartBanner:WillDisplay_H_Ecpm", "ZK >> Admob:smallSmartBanner:Displayed",
                           "ZK >> Admob:smallSmartBanner:Closed"}));
  // These two lines lack the ZK prefix, so they are looked up in the full log and not in the
  // ZkLines list.
  EXPECT_TRUE(log.contains("HandleAdClosed event received"));
  EXPECT_TRUE(log.contains("HandleAdLeftApplication event received"));
}

TEST_F(BannerTest, OfflineGlueShowsNothingButStillHides) {
  StartUp();
  Settle();
  // A new small banner is visible from start-up, so it is hidden first; otherwise the check after
  // opening the panels would fail for the wrong reason.
  mgr->HideSmallBannerEvent();
  yw::GameObject* banner = Panel<BannerAdz>("BannerPanel");
  yw::GameObject* rect = Panel<ShowMediumRectangle>("RectPanel");
  yw::platform::overrideReachability(true, yw::Reachability::NotReachable);
  banner->setActive(true);
  rect->setActive(true);
  EXPECT_FALSE(mgr->SmallBanner_High_ECPM->visible());
  EXPECT_FALSE(mgr->MediumBannerHighEcpm->visible());
  // Both views are shown by hand while still offline, so that closing the panels has something to
  // hide.
  mgr->SmallBanner_High_ECPM->show();
  mgr->MediumBannerHighEcpm->show();
  banner->setActive(false);
  rect->setActive(false);
  EXPECT_FALSE(mgr->SmallBanner_High_ECPM->visible());
  EXPECT_FALSE(mgr->MediumBannerHighEcpm->visible());
}

TEST_F(BannerTest, BeforeInitialisationShowsStopAfterThePreliminaryHide) {
  auto config = Deterministic();
  // The SDK's own adapter is missing, so the manager stays uninitialised, yet the banners are
  // still requested and there is a view to hide.
  config.adapters = {{"yw.ads.mediation.OtherNetwork", yw::ads::AdapterState::Ready, "Other"}};
  FreshRun(config);
  StartUp();
  Settle();
  ASSERT_TRUE(mgr->SmallBanner_High_ECPM);
  log.clear();
  mgr->ShowSmallBanner(AdPosition::Top);
  EXPECT_FALSE(mgr->SmallBanner_High_ECPM->visible());
  // Exactly the two hide lines and no ShowCall line: the call hides the small banner and the
  // rectangle first and stops before showing anything. A banner that was visible is therefore gone
  // after a show call made too early.
  EXPECT_EQ(ZkLines(), (std::vector<std::string>{"ZK >> Admob:smallBanner:Hide", "ZK >> Admob:mediumBanner:Hide"}));
}

}  // namespace

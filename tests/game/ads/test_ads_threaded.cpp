// The manager on the threaded network: real worker-thread callbacks with random
// latencies. Run under TSan, this shows that manager state is only touched on
// the main thread; the end state must equal the deterministic run's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/core/ProgressKeys.h"
#include "tests/game/ads/ads_fixture.h"

using namespace adstest;

namespace {

// A copy of everything that must not depend on thread timing. It is taken by value, because the
// next run resets the statics it was read from.
struct EndState {
  std::vector<bool> flags;
  std::vector<AdLoadingStatus> statuses;
  bool smallBannerLoaded, mediumBannerLoaded, riLoaded;
  int coins;
  // Counts per unit id, since the order in which different kinds make requests may vary between
  // runs.
  std::map<std::string, int> requests;
  std::vector<std::string> lines;  // sorted: kinds interleave differently across threads
  // The defaulted comparison covers every field, so a field added later takes part without further
  // work.
  bool operator==(const EndState&) const = default;
};

struct ThreadedTest : AdsFixture {
  bool threaded = false;

  // The fill rules are identical in both modes; only the delivery and the latency depend on the
  // argument. Any difference in the end state therefore comes from timing.
  static yw::ads::NetworkConfig Config(bool threaded) {
    yw::ads::NetworkConfig c;
    c.deterministic = !threaded;
    c.latencyMs = threaded ? 1 : 0;
    c.latencyJitterMs = threaded ? 6 : 0;
    c.latencySeed = 20261223;
    c.units[kProd.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM] = FillRule::noFill();
    c.units[kProd.ADMOB_REWARDED_AD_ID_High_ECPM] = FillRule::chance(0.5, 11);
    c.units[kProd.ADMOB_REWARDED_AD_ID_Medium_ECPM] = FillRule::noFill();
    c.units[kProd.ADMOB_BANNER_AD_ID_HIGH__ECPM] = FillRule::noFill();
    c.units[kProd.ADMOB_BANNER_AD_ID_MEDIUM__ECPM] = FillRule::noFill();
    c.units[kProd.ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM] = FillRule::chance(0.3, 5);
    c.units[kProd.ADMOB_VIDEO_AD_ID_HIGH_ECPM] = FillRule::chance(0.6, 8);
    c.units[kProd.ADMOB_REWARDED_INTERSTITIAL_AD_ID] = FillRule::chance(0.5, 2);
    return c;
  }

  // Every SDK event raised so far has been raised, then one frame.
  void Step(float dt = 0.1f) {
    // A timeout makes ASSERT return before the frame, so Quiet may go round again although the
    // failure is already recorded.
    if (threaded)
      ASSERT_TRUE(net->waitIdle(5000));
    else
      net->pump();
    Frame(dt);
  }
  // Stepping repeats because a frame's actions can start new requests, which in turn queue new
  // actions. Quiet means that the network, the main thread queue and the screen are all idle at
  // once; 400 steps of 0.1 s bound the wait to 40 s of game time.
  void Quiet() {
    for (int i = 0; i < 400; ++i) {
      Step();
      if (net->pending() == 0 && MainThreadQueue::pending() == 0 && !net->presenting()) return;
    }
    FAIL() << "no quiet state";
  }

  EndState Play(bool useThreads) {
    threaded = useThreads;
    FreshRun(Config(useThreads));
    // Starts the balance at zero, so the final amount counts this run alone.
    yw::prefs().setInt(yw::ProgressKeys::coinsreward, 0);
    Create();
    Quiet();
    for (int round = 0; round < 4; ++round) {
      mgr->ShowRewardedCoin();
      // Waiting between shows gives each one a settled state to start from, so latency cannot
      // decide which ad it finds.
      Quiet();
      mgr->ShowInterstitial();
      Quiet();
      // These three loads are started without waiting in between, so on worker threads their
      // callbacks may overlap in any order.
      mgr->LoadInterstitial();
      mgr->LoadVideo();
      mgr->LoadRewardedInterstitial();
      Quiet();
      mgr->ShowVideo();
      mgr->ShowRewardedInterstitialAd([] {});
      Quiet();
    }
    EndState s;
    using M = AdmobAdsManager;
    s.flags = {M::Interstitial_High, M::Interstitial_Medium, M::Interstitial_Low, M::Video_High_Ecpm,
               M::Video_Medium_Ecpm, M::Video_Low_Ecpm, M::RewardVideo_High_ECPM, M::RewardVideo_Medium_Ecpm,
               M::RewardVideo_Low_Ecpm, M::SmallBanner_High_Ecpm, M::SmallBanner_Medium_Ecpm, M::SmallBanner_LowEcpm,
               M::MediumBanner_High_Ecpm, M::MediumBanner_Medium_Ecpm, M::MediumBanner_Low_Ecpm};
    s.statuses = {M::iAdStatus, M::vAdStatus, M::rAdStatus, M::riAdStatus, M::smallBannerStatus, M::mediumBannerStatus};
    s.smallBannerLoaded = M::isSmallBannerLoaded;
    s.mediumBannerLoaded = M::isMediumBannerLoaded;
    s.riLoaded = mgr->rewardedInterstitialLoaded;
    s.coins = yw::prefs().getInt(yw::ProgressKeys::coinsreward);
    for (auto& r : net->requests()) ++s.requests[r.unitId];
    s.lines = ZkLines();
    // Sorting turns the log into a comparison of which lines appear and how often, not of when.
    std::sort(s.lines.begin(), s.lines.end());
    return s;
  }
};

TEST_F(ThreadedTest, WorkerCallbacksReachTheSameEndStateAsTheDeterministicRun) {
  const EndState deterministic = Play(false);
  // Play returns a value and cannot stop the test itself, so a run that found no quiet state is
  // caught here before it becomes the baseline.
  ASSERT_FALSE(HasFailure());
  // Guards against two runs that agree only because no reward was ever paid.
  EXPECT_GT(deterministic.coins, 0);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const EndState threadedState = Play(true);
    EXPECT_TRUE(threadedState == deterministic);
    // The equality above prints only true or false; repeating two fields shows the values that
    // differ.
    EXPECT_EQ(threadedState.requests, deterministic.requests);
    EXPECT_EQ(threadedState.coins, deterministic.coins);
  }
}

}  // namespace

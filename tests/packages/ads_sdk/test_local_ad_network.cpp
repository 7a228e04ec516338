// The local ad network and the SDK surface on it.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "packages/ads_sdk/ads_settings.h"
#include "packages/ads_sdk/banner_view.h"
#include "packages/ads_sdk/full_screen_ad.h"
#include "packages/ads_sdk/house_ad_presenter.h"
#include "packages/ads_sdk/local_ad_network.h"
#include "packages/ads_sdk/main_thread_queue.h"
#include "packages/ads_sdk/mobile_ads.h"

using namespace yw::ads;

namespace {

// Gives each test a fresh engine and network. The network and the main thread queue are reached
// through static calls and outlive a test object, so both are reset on the way out. The net
// pointer does not own the network, and a test that installs another must assign it again.
struct NetworkTest : ::testing::Test {
  yw::Engine engine;
  yw::LogCapture log;
  LocalAdNetwork* net;
  NetworkTest() {
    NetworkConfig c;
    // In this mode the network's replies wait for pump(), so a test decides exactly when events
    // arrive.
    c.deterministic = true;
    net = &LocalAdNetwork::install(c);
    // Drops actions left over from earlier code, whose captured references could be dead by now.
    MainThreadQueue::clear();
    MobileAds::attach(engine);
  }
  ~NetworkTest() override {
    LocalAdNetwork::uninstall();
    MainThreadQueue::clear();
  }
};

TEST_F(NetworkTest, SettingsFileReadsFillsAdaptersAndIdsAndNamesWhatIsWrong) {
  // Each group mixes good and bad entries: "d" has an unknown word, the second adapter has no
  // class, and one unit id is a number. A bad entry is dropped with a log line and its neighbours
  // are kept.
  const AdsSettings s = AdsSettings::parse(R"({
    "latency_ms": 5,
    "units": {"a": "fill", "b": "no-fill", "c": {"probability": 0.25, "seed": 9}, "d": "sometimes"},
    "adapters": [{"class": "yw.ads.MobileAds", "ready": false, "description": "x"}, {"ready": true}],
    "unit_ids": {"production": {"ADMOB_APP_ID": "app", "ADMOB_REWARDED_AD_ID_High_ECPM": 7}}
  })", "ads.json");
  EXPECT_EQ(s.network.latencyMs, 5);
  EXPECT_EQ(s.network.units.at("a").mode, FillRule::Mode::Fill);
  EXPECT_EQ(s.network.units.at("b").mode, FillRule::Mode::NoFill);
  EXPECT_EQ(s.network.units.at("c").mode, FillRule::Mode::Chance);
  EXPECT_EQ(s.network.units.at("c").seed, 9u);
  EXPECT_FALSE(s.network.units.contains("d"));
  // Asserted before the index below, which would be out of range on an empty list.
  ASSERT_EQ(s.network.adapters.size(), 1u);
  EXPECT_EQ(s.network.adapters[0].state, AdapterState::NotReady);
  EXPECT_EQ(s.unitIds.at("production").at("ADMOB_APP_ID"), "app");
  EXPECT_FALSE(s.unitIds.at("production").contains("ADMOB_REWARDED_AD_ID_High_ECPM"));
  EXPECT_TRUE(log.contains(
      "ads: ads.json: unit \"d\" (expected \"fill\", \"no-fill\" or {\"probability\", \"seed\"}) ignored"));
  EXPECT_TRUE(log.contains("ads: ads.json: adapter entry without a \"class\" string ignored"));
  EXPECT_TRUE(log.contains("ads: ads.json: unit id \"production.ADMOB_REWARDED_AD_ID_High_ECPM\" (not a string) ignored"));

  // Text that does not parse gives a usable result with the default latency of 50 instead of an
  // error.
  const AdsSettings broken = AdsSettings::parse("{ not json", "ads.json");
  EXPECT_EQ(broken.network.latencyMs, 50);
  EXPECT_TRUE(log.contains("ads: ads.json is not a JSON object; using the default ad network settings"));
}

TEST_F(NetworkTest, SeededFillIsTheSameSequencePerUnitWhateverElseIsAsked) {
  // Builds its own network each time, so every sequence starts again from seed 42. With interleave
  // on, another unit is asked before each of the 32 draws, which must not use up numbers belonging
  // to "u".
  auto draws = [&](bool interleave) {
    NetworkConfig c;
    c.deterministic = true;
    c.units["u"] = FillRule::chance(0.5, 42);
    LocalAdNetwork n(c);
    std::vector<bool> out;
    for (int i = 0; i < 32; ++i) {
      if (interleave) n.request("other", AdFormat::Banner);
      out.push_back(n.request("u", AdFormat::Interstitial));
    }
    return out;
  };
  const auto a = draws(false);
  EXPECT_EQ(a, draws(true));
  // Both outcomes have to occur, otherwise two constant sequences would pass the comparison above.
  EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
  EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

TEST_F(NetworkTest, OneShowPerLoadAndNoFillReportsItsText) {
  auto ad = InterstitialAd::create("unit");
  std::vector<std::string> events;
  ad->onAdLoaded.subscribe([&] { events.push_back("loaded"); });
  ad->onAdFailedToLoad.subscribe([&](const AdError& e) { events.push_back("failed: " + e.toString()); });
  ad->onAdOpening.subscribe([&] { events.push_back("opening"); });
  ad->onAdClosed.subscribe([&] { events.push_back("closed"); });
  ad->loadAd({});
  // Loading only files the request; the ad counts as loaded after the pump.
  EXPECT_FALSE(ad->isLoaded());
  net->pump();
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  // Showing uses up the load at once, before any event has been delivered.
  EXPECT_FALSE(ad->isLoaded());
  ad->show();  // the same load is not shown twice
  net->pump();
  // Ends the presentation from the test, and the closed event follows in the next pump.
  net->closePresentation();
  net->pump();
  // The new rule applies to the load that follows, so one ad object sees both a fill and a
  // no-fill.
  net->setFill("unit", FillRule::noFill());
  ad->loadAd({});
  net->pump();
  // A single "opening" proves that the second show() did nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed", "failed: No fill."}));
}

TEST_F(NetworkTest, HouseAdsCloseByThemselvesAfterTheirTimeAndRewardAfterTheCountdown) {
  struct Case {
    bool rewarded;
    double closesAfter;
  };
  for (const Case& c : {Case{false, 3}, Case{true, 5}}) {
    SCOPED_TRACE(c.rewarded);
    std::vector<std::string> events;
    // Keeps the ad alive past the end of its branch, where the local pointer goes away while the
    // ad is still on screen.
    std::shared_ptr<FullScreenAd> keep;
    if (c.rewarded) {
      auto ad = RewardedAd::create("r");
      ad->onUserEarnedReward.subscribe([&](const Reward&) { events.push_back("reward"); });
      ad->onAdClosed.subscribe([&] { events.push_back("closed"); });
      ad->loadAd({});
      net->pump();
      ad->show();
      keep = ad;
    } else {
      auto ad = InterstitialAd::create("i");
      ad->onAdClosed.subscribe([&] { events.push_back("closed"); });
      ad->loadAd({});
      net->pump();
      ad->show();
      keep = ad;
    }
    double shown = 0;
    // The ten second limit ends the loop if an ad does not close by itself, and the time check
    // below then fails.
    while (net->presenting() && shown < 10) {
      engine.frame(0.1f);
      shown += 0.1;
    }
    // Delivers whatever is still queued from the closing before the events are compared.
    net->pump();
    // Time is counted in steps of 0.1 s, so the tolerance allows one step plus rounding.
    EXPECT_NEAR(shown, c.closesAfter, 0.11);
    const std::vector<std::string> expected =
        c.rewarded ? std::vector<std::string>{"reward", "closed"} : std::vector<std::string>{"closed"};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(NetworkTest, InAWindowTheCloseButtonWorksOnlyOnceTheAdMayClose) {
  net->setAutoClose(false);
  auto ad = InterstitialAd::create("i");
  int closed = 0;
  ad->onAdClosed.subscribe([&] { ++closed; });
  ad->loadAd({});
  net->pump();
  ad->show();
  // An interstitial may close after 3 s, so at 2.5 s the request is refused and 0.5 s remain.
  engine.frame(2.5f);
  EXPECT_FALSE(HouseAdPresenter::requestClose());
  EXPECT_NEAR(HouseAdPresenter::secondsLeft(), 0.5, 1e-6);
  // Adds 5 s, for 7.5 s in total, far beyond the point where auto close would have ended the ad.
  for (int i = 0; i < 10; ++i) engine.frame(0.5f);
  EXPECT_TRUE(net->presenting()) << "no auto close in a window";
  EXPECT_TRUE(HouseAdPresenter::requestClose());
  // The accepted request ends the ad, but the subscriber hears of it through the pump.
  net->pump();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(net->presenting());
}

TEST_F(NetworkTest, FrameDeliveryRaisesEventsAndRunsTheirActionsInTheNextFrame) {
  // Installs a second network without the deterministic flag, so frames deliver the events and no
  // pump() is called.
  NetworkConfig c;
  c.deliverEachFrame = true;
  net = &LocalAdNetwork::install(c);
  auto ad = InterstitialAd::create("i");
  long long handled = -1;
  // The event handler only posts an action. The recorded frame is therefore the one that ran the
  // action, and -1 means it has not run.
  ad->onAdLoaded.subscribe([&] { MainThreadQueue::post([&] { handled = engine.frameCount(); }); });
  ad->loadAd({});
  const long long next = engine.frameCount();  // the frame that runs next
  EXPECT_EQ(handled, -1);
  engine.frame(0.02f);
  // Raising the event and running the posted action both fit into this one frame.
  EXPECT_EQ(handled, next);
}

TEST_F(NetworkTest, ActionsPostedWhileTheQueueDrainsWaitForTheNextFrame) {
  std::vector<long long> ran;
  // The outer action posts the inner one while the queue is being drained. Were the inner one run
  // in the same drain, both entries would hold the same frame, and an action that keeps posting
  // itself would block the frame.
  MainThreadQueue::post([&] {
    ran.push_back(engine.frameCount());
    MainThreadQueue::post([&] { ran.push_back(engine.frameCount()); });
  });
  engine.frame(0.02f);
  engine.frame(0.02f);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[1], ran[0] + 1);
}

TEST_F(NetworkTest, BannerViewsPlaceAndSizeThemselvesOnTheScreen) {
  // The placements below are worked out from this size, so it is set before any banner is created.
  setScreenSize(1280, 720);
  struct Case {
    AdSize size;
    AdPosition pos;
    int x, y, w, h;
  };
  // The bottom left case shows the sum: a 250 high banner on a 720 high screen starts at y = 470.
  // Full width sizes take all 1280 pixels.
  for (const Case& c : {Case{AdSize::smartBanner(), AdPosition::Top, 0, 0, 1280, 50},
                        Case{AdSize::mediumRectangle(), AdPosition::BottomLeft, 0, 470, 300, 250},
                        Case{AdSize::currentOrientationAnchoredAdaptive(AdSize::FullWidth), AdPosition::Top, 0, 0,
                             1280, 90}}) {
    auto v = BannerView::create("b", c.size, c.pos);
    EXPECT_EQ(v->x(), c.x);
    EXPECT_EQ(v->y(), c.y);
    EXPECT_EQ(v->size().pixelWidth(), c.w);
    EXPECT_EQ(v->size().pixelHeight(), c.h);
  }
}

TEST_F(NetworkTest, BannerClickOpensAndClosesAndTheFirstImpressionIsPaid) {
  auto v = BannerView::create("b", AdSize::smartBanner(), AdPosition::Top);
  std::vector<std::string> events;
  v->onAdLoaded.subscribe([&] { events.push_back("loaded"); });
  v->onPaidEvent.subscribe([&](const AdValue&) { events.push_back("paid"); });
  v->onAdOpening.subscribe([&] { events.push_back("opening"); });
  v->onAdClosed.subscribe([&] { events.push_back("closed"); });
  v->loadAd({});
  // Yields both "loaded" and "paid", since the banner is visible as soon as it has loaded.
  net->pump();
  v->hide();
  v->show();  // already paid for this load
  // One click gives the whole opening and closing pair within the next pump.
  net->click(*v);
  net->pump();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid", "opening", "closed"}));
}

}  // namespace

// Threaded delivery runs on the engine's unscaled clock: frames of 0.1 s that
// take no wall time see the SDK's events in the same frames on every run.
TEST_F(NetworkTest, ThreadedLatencyRunsOnTheGameClockSoRunsRepeat) {
  // Installs a new network with the same seed, so the jitter sequence restarts as well. It records
  // four frame numbers, one from initialization and three from delivered callbacks, and always
  // runs 40 frames, which is the offset removed from the second run.
  auto run = [&] {
    NetworkConfig c;
    c.latencyMs = 250;
    c.latencyJitterMs = 300;
    c.latencySeed = 7;
    net = &LocalAdNetwork::install(c);
    std::vector<long long> frames;
    MobileAds::initialize([&](const InitializationStatus&) { frames.push_back(engine.frameCount()); });
    for (int i = 0; i < 3; ++i)
      net->deliver(100, [&] { MainThreadQueue::post([&] { frames.push_back(engine.frameCount()); }); });
    for (int i = 0; i < 40; ++i) engine.frame(0.1f);
    return frames;
  };
  const long long start = engine.frameCount();
  const std::vector<long long> first = run();
  ASSERT_EQ(first.size(), 4u);
  // 0.25 s plus up to 0.3 s: raised at the start of frame 3 to 6, run in that frame's pump.
  EXPECT_GE(first[0] - start, 2);
  EXPECT_LE(first[0] - start, 6);
  std::vector<long long> again = run();
  for (long long& f : again) f -= 40;  // the second run starts 40 frames later
  EXPECT_EQ(again, first);
}

// One process, several runs (tests, the app's runs): each new engine's clock
// starts from 0 again, and the network follows it instead of waiting for the
// last engine's time to come round.
TEST(NetworkClock, EachNewEngineSeesEventsAfterTheSameLatency) {
  NetworkConfig c;
  c.latencyMs = 250;
  // Installed once, outside the loop, because the point is that one network outlives two engines.
  LocalAdNetwork& net = LocalAdNetwork::install(c);
  MainThreadQueue::clear();
  std::vector<long long> frames;
  for (int run = 0; run < 2; ++run) {
    yw::Engine engine;
    MobileAds::attach(engine);
    net.deliver(1, [&] { MainThreadQueue::post([&] { frames.push_back(engine.frameCount()); }); });
    // Stops as soon as this run's entry has arrived: one entry in run 0, two in run 1. The limit
    // of 400 frames keeps a lost event from looping for ever.
    for (int i = 0; i < 400 && int(frames.size()) <= run; ++i) engine.frame(0.1f);
    // Another 4 s push this engine's clock well past the moment of delivery. A network that kept
    // the old time would make the second run wait longer.
    engine.run(40, 0.1f);  // the next engine starts from a clock well behind this one
  }
  LocalAdNetwork::uninstall();
  MainThreadQueue::clear();
  // Guards the indexing below in case a run hit the frame limit.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0]);
}

#pragma once
// A run of the ad manager on the local network in deterministic mode: events
// wait until the test pumps them, and their main-thread actions run in the
// next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/core/statics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Constantss.h"
#include "packages/ads_sdk/local_ad_network.h"
#include "packages/ads_sdk/main_thread_queue.h"

namespace adstest {

using yw::AdLoadingStatus;
using yw::AdmobAdsManager;
using yw::AdmobGA_Helper;
using yw::AdmobGAEvents;
using yw::AdmobId;
using yw::AdType;
using yw::Constantss;
using yw::FallbackHook;
using yw::MediationHandler;
using yw::Tiered;
using yw::ads::FillRule;
using yw::ads::LocalAdNetwork;
using yw::ads::MainThreadQueue;

// Every field of an id set, "<prefix>/<kind>/<tier>".
inline AdmobId Ids(const std::string& prefix) {
  AdmobId id = AdmobId::LocalTestIds();
  for (const char* f : {"ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM", "ADMOB_INTERTITIAL_AD_ID_MEDIUM_ECPM",
                        "ADMOB_INTERTITIAL_AD_ID_LOW_ECPM", "ADMOB_VIDEO_AD_ID_HIGH_ECPM", "ADMOB_VIDEO_AD_ID_MEDIUM_ECPM",
                        "ADMOB_VIDEO_AD_ID_LOW_ECPM", "ADMOB_BANNER_AD_ID_HIGH__ECPM", "ADMOB_BANNER_AD_ID_MEDIUM__ECPM",
                        "ADMOB_BANNER_AD_ID_LOW__ECPM", "ADMOB_MEDIUMBANNER_AD_ID_HIGH__ECPM",
                        "ADMOB_MEDIUMBANNER_AD_ID_MEDIUM__ECPM", "ADMOB_MEDIUMBANNER_AD_ID_LOW__ECPM",
                        "ADMOB_REWARDED_AD_ID_High_ECPM", "ADMOB_REWARDED_AD_ID_Medium_ECPM",
                        "ADMOB_REWARDED_AD_ID_Low_ECPM", "ADMOB_REWARDED_INTERSTITIAL_AD_ID"}) {
    std::string* field = id.Field(f);
    *field = prefix + field->substr(field->find('/'));
  }
  return id;
}

inline const AdmobId kProd = Ids("prod");

struct AdsFixture : ::testing::Test {
  yw::LogCapture log;
  std::vector<AdmobGAEvents> reported;
  yw::Engine engine;
  LocalAdNetwork* net = nullptr;
  AdmobAdsManager* mgr = nullptr;

  explicit AdsFixture(yw::ads::NetworkConfig config = Deterministic()) {
    yw::statics::resetAll();
    MainThreadQueue::clear();
    yw::setPrefs(yw::SettingsStore::inMemory());
    yw::platform::overrideMemoryMB(4096);
    yw::platform::overrideReachability(true, yw::Reachability::ReachableViaLocalArea);
    net = &LocalAdNetwork::install(std::move(config));
    AdmobGA_Helper::SetObserver([this](AdmobGAEvents e) { reported.push_back(e); });
  }
  ~AdsFixture() override {
    AdmobGA_Helper::SetObserver(nullptr);
    LocalAdNetwork::uninstall();
    MainThreadQueue::clear();
    yw::platform::overrideMemoryMB(-1);
    yw::platform::overrideReachability(false);
    yw::statics::resetAll();
  }

  static yw::ads::NetworkConfig Deterministic() {
    yw::ads::NetworkConfig c;
    c.deterministic = true;
    c.latencyMs = 0;
    return c;
  }

  AdmobAdsManager* Create(bool enableTestAds = false) {
    engine.build([&] {
      auto* o = yw::GameObject::create("AdsManager");
      mgr = o->addComponent<AdmobAdsManager>();
      mgr->AndroidAdmob_ID = kProd;
      mgr->TestAdmob_ID = AdmobId::LocalTestIds();
      mgr->enableTestAds = enableTestAds;
    });
    return mgr;
  }

  // For tables of runs: ends the current manager and starts clean on a new network.
  void FreshRun(yw::ads::NetworkConfig config = Deterministic()) {
    if (mgr) {
      yw::GameObject::destroy(&mgr->gameObject());
      Frame();
      mgr = nullptr;
    }
    yw::statics::resetAll();
    MainThreadQueue::clear();
    net = &LocalAdNetwork::install(std::move(config));
    log.clear();
    reported.clear();
  }

  void Frame(float dt = 0.02f) { engine.frame(dt); }
  // Raises every queued SDK event and runs their actions; repeats until quiet.
  void Settle() {
    for (int i = 0; i < 100; ++i) {
      const bool raised = net->pump() > 0;
      if (!raised && MainThreadQueue::pending() == 0) return;
      Frame();
    }
    FAIL() << "the ad network did not settle";
  }
  // Creation, the first frame (start-up), the SDK's completion and the start-up
  // requests; their answers are still queued.
  void StartUp(bool enableTestAds = false) {
    Create(enableTestAds);
    Frame();
    net->pump();
    Frame();
  }
  // Keeps the shown house ad on screen until it closes by itself, then settles.
  void Watch() {
    Settle();
    for (int i = 0; i < 40 && net->presenting(); ++i) Frame(0.25f);
    Settle();
  }
  int Requests(const std::string& unit) const { return net->requestCount(unit); }
  std::vector<std::string> RequestedUnits() const {
    std::vector<std::string> out;
    for (auto& r : net->requests()) out.push_back(r.unitId);
    return out;
  }
  bool Reported(AdmobGAEvents e) const { return std::find(reported.begin(), reported.end(), e) != reported.end(); }
  // The log lines that start with "ZK >> ", in order.
  std::vector<std::string> ZkLines() const {
    std::vector<std::string> out;
    for (auto& l : log.lines())
      if (l.rfind("ZK >> ", 0) == 0) out.push_back(l);
    return out;
  }
};

}  // namespace adstest

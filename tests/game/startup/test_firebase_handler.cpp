/*
 * Runs a FirebaseHandler in an engine and checks when its log calls turn into recorded events. The
 * handler's connectivity check goes to a loopback server whose status code the test picks, or to
 * the analytics backend when the address is left alone. A typical test adds the handler, waits in
 * settle() until no request is pending, makes a log call, then compares the recorded events and
 * the captured log lines. The order matters because a log call is judged by the last check that
 * has come back, while the check it starts itself only counts for later calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/net/net_service.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/startup/FirebaseHandler.h"
#include "tests/engine/net/frames_until.h"
#include "tests/engine/net/loopback_http_server.h"
#include "tests/packages/analytics_sdk/analytics_fixture.h"
#include "packages/analytics_sdk/analytics.h"

using namespace yw;
using test::LoopbackHttpServer;

namespace {

// A scene with one FirebaseHandler whose check asks a loopback server that
// answers with `status`.
struct FirebaseHandlerTest : test::AnalyticsFixture {
  // Declared ahead of the server so that it is built first and destroyed last, since the server's
  // reply lambda reads it.
  std::atomic<int> status{200};
  LoopbackHttpServer server{[this](const std::string&) { return LoopbackHttpServer::Reply{status.load(), "ok", {}, 0}; }};

  // Pins reachability so that the network state of the machine running the tests cannot decide a
  // result. The override outlives the fixture object unless the destructor switches it off.
  FirebaseHandlerTest() { platform::overrideReachability(true, Reachability::ReachableViaLocalArea); }
  ~FirebaseHandlerTest() override { platform::overrideReachability(false); }

  // Returns after a single frame, when the first check has gone out but its answer has not been
  // waited for. A test that needs the handler's settled state calls settle() next. An empty url
  // means the loopback server.
  FirebaseHandler* addHandler(std::string url = "") {
    FirebaseHandler* h = nullptr;
    if (url.empty()) url = server.url("/check");
    // The address and timeout are set within the build step because the frame below starts the
    // component, and the first check uses them.
    engine.build([&] {
      h = GameObject::create("FirebaseHandler")->addComponent<FirebaseHandler>();
      h->connectivityCheckUrl = url;
      h->connectivityCheckTimeout = 2;
    });
    engine.frame(1.0f / 60);  // start: SDK start-up and the first check go out
    return h;
  }
  // Until every check and the SDK's dependency check have come back.
  void settle() {
    // A failed ASSERT leaves only this helper, so the calling test carries on after a timeout with
    // the failure recorded.
    ASSERT_TRUE(test::framesUntil(engine, [&] { return net::NetService::of(engine).pending() == 0; }));
  }
};

}  // namespace

TEST_F(FirebaseHandlerTest, ALogCallBeforeAnyCheckCompletedSendsNothingButStartsACheck) {
  FirebaseHandler* h = addHandler();
  // No settle() has run yet, so NetworkService is still false and the event is dropped, yet the
  // call starts a second check.
  h->logLevelFailed(7);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(logs.count("Analytics: level_failed_7"), 0);
  settle();
  EXPECT_EQ(server.requestsServed(), 2);  // start-up's check and the log call's own
  EXPECT_TRUE(h->NetworkService);

  // The same call now goes through, because both checks came back with 200.
  h->logLevelFailed(7);
  EXPECT_EQ(events(), std::vector<std::string>{"level_failed_7"});
  EXPECT_EQ(logs.count("Analytics: level_failed_7"), 1);
}

TEST_F(FirebaseHandlerTest, OnlyAnAnswerOf200CountsAsOnline) {
  struct Case {
    // An empty function stands for the loopback server; the loop tests it with c.url before
    // calling it.
    std::function<std::string()> url;
    int status;
    bool online;
  };
  // Nothing listens on this port, so the request fails before any status exists. Its case keeps
  // status 200 to show that the configured status plays no part.
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/";
  const Case cases[] = {
      {{}, 200, true},
      {{}, 204, false},
      {{}, 301, false},
      {{}, 404, false},
      {{}, 500, false},
      {[&] { return unreachable; }, 200, false},  // network error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << (c.url ? " unreachable" : ""));
    // Set before addHandler(), whose frame already sends the first check.
    status = c.status;
    FirebaseHandler* h = addHandler(c.url ? c.url() : "");
    settle();
    EXPECT_EQ(h->NetworkService, c.online);
    // Recorded events pile up over the cases in one data folder, so only the growth is compared.
    const size_t before = events().size();
    h->logLevelFailed(7);
    EXPECT_EQ(events().size(), before + (c.online ? 1 : 0));
    // The log call above started another check. Destroying the handler and settling again drains
    // it before the next case changes the status.
    GameObject::destroy(&h->gameObject());
    settle();
  }
}

TEST_F(FirebaseHandlerTest, EachCallIsGatedByThePreviousCompletedCheck) {
  FirebaseHandler* h = addHandler();
  settle();
  // The start-up check has already been answered with 200, so this value reaches only the checks
  // that follow.
  status = 301;
  h->logLevelCompleted("4");  // online from the start-up check; its own check gets 301
  settle();
  status = 200;
  h->logLevelCompleted("5");  // offline now; its own check gets 200
  settle();
  // Sent because the check started by the dropped call for level 5 got 200: a dropped call still
  // refreshes the state.
  h->logLevelCompleted("6");
  EXPECT_EQ(events(), (std::vector<std::string>{"Level_completed_4", "Level_completed_6"}));
}

TEST_F(FirebaseHandlerTest, EveryOperationSendsItsEventAndWritesItsLine) {
  FirebaseHandler* h = addHandler();
  settle();
  struct Case {
    std::function<void()> call;
    const char* event;
    const char* line;
  };
  // Names and lines are compared exactly, so their differing capitals and separators are part of
  // what is pinned down.
  const Case cases[] = {
      {[&] { h->logLevelStarted("Auto"); }, "Mode_started_Auto", "Analytics: level_startedAuto"},
      {[&] { h->logLevelStarted("Auto", "3"); }, "Mode_started_Autolevel_started_3", "Analytics: level_startedAuto_3"},
      {[&] { h->logLevelCompleted("3"); }, "Level_completed_3", "Analytics: level_completed_3"},
      {[&] { h->logLevelCompleted("Auto", "3"); }, "Mode_completed_AutoLevel_completed_3",
       "Analytics: level_completed_Auto_3"},
      {[&] { h->logLevelFailed(7); }, "level_failed_7", "Analytics: level_failed_7"},
      {[&] { h->logLevelFailed(-12); }, "level_failed_-12", "Analytics: level_failed_-12"},
      {[&] { h->logLevelFailed("Auto", "3"); }, "Mode_Failed_AutoLevel_Failed_3", "Analytics: level_Failed_Auto_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Cleared for each case because the log must hold exactly one line after the call.
    logs.clear();
    c.call();
    // Stops here on an empty list, since back() on an empty vector is undefined.
    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().back(), c.event);
    EXPECT_EQ(logs.lines(), std::vector<std::string>{c.line});
    settle();
  }
}

TEST_F(FirebaseHandlerTest, AConstructionSiteCompletionReachesTheLogWithTheRaisedLevel) {
  addHandler();
  settle();
  prefs().setInt("CurrentLevel", 5);
  prefs().setInt("CurrentLevel", prefs().getInt("CurrentLevel") + 1);  // raised on completion
  ASSERT_NE(FirebaseHandler::instance, nullptr);
  // Goes through the static pointer instead of addHandler()'s return value. The stored level went
  // from 5 to 6, so the argument is "success :6".
  FirebaseHandler::instance->logLevelStarted("success :" + std::to_string(prefs().getInt("CurrentLevel")));
  EXPECT_EQ(events(), std::vector<std::string>{"Mode_started_success :6"});
  EXPECT_TRUE(logs.contains("Analytics: level_startedsuccess :6"));
  prefs().deleteKey("CurrentLevel");
}

TEST_F(FirebaseHandlerTest, OfflineAtStartSkipsTheSdkStartUpButStillChecks) {
  // Replaces the reachable state set by the fixture, and has to come before the first frame, where
  // the handler decides about SDK start-up.
  platform::overrideReachability(true, Reachability::NotReachable);
  FirebaseHandler* h = addHandler();
  settle();
  EXPECT_EQ(server.requestsServed(), 1);
  // The loopback check succeeds, so the event is attempted and the SDK refuses it.
  h->logLevelFailed(7);
  // The refusal is logged in place of the usual success line, and nothing is recorded.
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(logs.contains("Analytics: Error in Analytics: analytics: the default app has not been created"));
  EXPECT_EQ(logs.count("Analytics: level_failed_7"), 0);
}

TEST_F(FirebaseHandlerTest, UnavailableDependenciesAreLoggedAndEventsStillAttempted) {
  // Written before the handler starts, since its first frame sends out the dependency check that
  // reads this file.
  data.write("analytics.json", R"({"dependencyStatus": "unavailable_missing"})");
  FirebaseHandler* h = addHandler();
  settle();
  EXPECT_TRUE(logs.contains("Analytics: Could not resolve all analytics dependencies: unavailable_missing"));
  // The loopback answered 200, so the gate is open and the call gets as far as the SDK, which has
  // no default app.
  h->logLevelCompleted("1");
  EXPECT_TRUE(logs.contains("Analytics: Error in Analytics: analytics: the default app has not been created"));
  EXPECT_TRUE(events().empty());
}

TEST_F(FirebaseHandlerTest, InstanceIsTheLastCreatedAndClearedWhenDestroyed) {
  FirebaseHandler* first = addHandler();
  EXPECT_EQ(FirebaseHandler::instance, first);
  FirebaseHandler* second = addHandler();
  EXPECT_EQ(FirebaseHandler::instance, second);
  GameObject::destroy(&second->gameObject());
  engine.frame(1.0f / 60);
  // The pointer becomes null and does not fall back to the first handler, although that one still
  // exists.
  EXPECT_EQ(FirebaseHandler::instance, nullptr);
  settle();
}

// Left at its default address, the check asks the analytics backend, which
// answers while it runs and the device is online; nothing else makes it online.
TEST_F(FirebaseHandlerTest, TheDefaultCheckAsksTheLocalBackend) {
  struct Case {
    bool backendRunning;
    Reachability reachability;
    bool online;
  };
  // Only the backend running together with a reachable device gives online. The last row differs
  // from a loopback address, which still answers under NotReachable.
  const Case cases[] = {
      {true, Reachability::ReachableViaLocalArea, true},
      {false, Reachability::ReachableViaLocalArea, false},
      {true, Reachability::NotReachable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "backend " << c.backendRunning << " reachability " << int(c.reachability));
    if (c.backendRunning) analytics::startLocalBackend();
    platform::overrideReachability(true, c.reachability);
    FirebaseHandler* h = nullptr;
    // Built by hand because addHandler() always replaces the address, and this test needs the
    // default one.
    engine.build([&] { h = GameObject::create("FirebaseHandler")->addComponent<FirebaseHandler>(); });
    EXPECT_EQ(h->connectivityCheckUrl, analytics::kBackendUrl);
    engine.frame(1.0f / 60);
    settle();
    EXPECT_EQ(h->NetworkService, c.online);
    const size_t before = events().size();
    h->logLevelCompleted("2");
    EXPECT_EQ(events().size(), before + (c.online ? 1 : 0));
    // Proves that the fixture's own server had no share in the result.
    EXPECT_EQ(server.requestsServed(), 0);
    // Called in every case, so the next one starts with the backend stopped unless it starts it
    // itself.
    analytics::stopLocalBackend();
    GameObject::destroy(&h->gameObject());
    settle();
  }
}

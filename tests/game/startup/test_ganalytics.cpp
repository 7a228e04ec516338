/*
 * Checks that a GAnalytics component turns its calls into SDK events directly, with no
 * connectivity gate in between. Events are read back from the fixture's temp data folder, and
 * refusals from the captured log. The SDK's default app must exist before an event can be
 * recorded, and the component does not create it here, so each test decides whether to do so. The
 * last test follows the static Instance through three scene loads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/startup/GAnalytics.h"
#include "tests/packages/analytics_sdk/analytics_fixture.h"
#include "packages/analytics_sdk/analytics.h"

using namespace yw;

namespace {

struct GAnalyticsTest : test::AnalyticsFixture {
  // Runs no frame, so the tests call the component straight after it has been added.
  GAnalytics* add() {
    GAnalytics* g = nullptr;
    engine.build([&] { g = GameObject::create("GAnalytics")->addComponent<GAnalytics>(); });
    return g;
  }
};

}  // namespace

TEST_F(GAnalyticsTest, OperationsSendTheirEventsWithoutAConnectivityCheck) {
  analytics::App::defaultInstance();
  GAnalytics* g = add();
  struct Case {
    std::function<void()> call;
    const char* event;  // null: sends nothing
  };
  // The expected names show how arguments are joined: type and number run together, as in
  // "Excavator4", the flag picks the ending, and the 990 does not appear.
  const Case cases[] = {
      {[&] { g->LogEvent("custom"); }, "custom"},
      {[&] { g->OpenGarageEventLog(); }, "OpenGarage"},
      {[&] { g->MissionOrLevelStartedEventLog(4, "Excavator"); }, "LevelStarted_GameMode_Excavator4"},
      {[&] { g->MissionOrLevelCompletedEventLog("Forklift", 2, 990, true); }, "LC_Forklift2_MS__Successfull"},
      {[&] { g->MissionOrLevelCompletedEventLog("Forklift", 2, 990, false); }, "LC_Forklift2_MS__Failed"},
      {[&] { g->PauseEventLog(); }, "GamePaused"},
      {[&] { g->BackToMenuFromMissionResultEventLog(); }, "BackToMenuFromMission"},
      {[&] { g->NextFromMissionResultEventLog(); }, "NextMissionFromGameOver"},
      {[&] { g->BackToMenuFromPauseEventLog(); }, nullptr},
      {[&] { g->InitializeGameAnalytics(); }, nullptr},
      {[&] { g->LogResourceEvent(true, 50, "Coins"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event ? c.event : "empty operation");
    // Takes the whole list, not just its size, so a call that should send nothing must leave every
    // earlier event as it was.
    const auto before = events();
    c.call();
    auto after = events();
    if (c.event) {
      ASSERT_EQ(after.size(), before.size() + 1);
      EXPECT_EQ(after.back(), c.event);
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(GAnalyticsTest, AFailedEventIsLoggedAndTheCallerCarriesOn) {
  GAnalytics* g = add();  // the SDK was never started
  // The SDK's error must be caught inside the component; if it escaped, the test would fail here.
  g->PauseEventLog();
  EXPECT_TRUE(logs.contains("GAnalytics: Error in Analytics: analytics: the default app has not been created"));
  EXPECT_TRUE(events().empty());
}

TEST_F(GAnalyticsTest, TheFirstOneIsTheInstanceAndEverySurvivesSceneLoads) {
  engine.addSandboxScene("first", [](Scene&) { GameObject::create("GA")->addComponent<GAnalytics>(); });
  engine.addSandboxScene("second", [](Scene&) { GameObject::create("GA")->addComponent<GAnalytics>(); });
  engine.addSandboxScene("empty", [](Scene&) {});
  engine.loadSceneNow("first");
  GAnalytics* first = GAnalytics::Instance;
  ASSERT_NE(first, nullptr);
  // The second scene's component also moves to the persistent scene, but does not take over
  // Instance.
  engine.loadSceneNow("second");
  EXPECT_EQ(GAnalytics::Instance, first);
  engine.loadSceneNow("empty");
  engine.frame(1.0f / 60);
  EXPECT_EQ(GAnalytics::Instance, first);
  EXPECT_EQ(first->gameObject().scene(), &engine.persistentScene());
  // Both components are roots here, one from each of the first two scenes; the empty scene added
  // none.
  EXPECT_EQ(engine.persistentScene().roots().size(), 2u);
}

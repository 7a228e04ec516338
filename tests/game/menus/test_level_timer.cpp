/*
 * Runs a level timer through simulated time and checks the text it shows and the whole seconds it
 * stores in the mission links. SetLevelTime starts a count towards a limit, and each later run()
 * advances the same count, so elapsed time adds up within a test. The fixture publishes its links
 * member through a static pointer and withdraws it at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/MissionHost.h"
#include "game/menus/LevelTimer.h"

using namespace yw;

namespace {

// Frames of a quarter second, which float sums exactly, so whole seconds land
// on whole frames.
constexpr float kDt = 0.25f;
// The cast truncates, so pass multiples of 0.25 s: 0.75 gives 3 frames, while 0.3 would give only
// 1.
int framesFor(float s) { return int(s / kDt); }

class LevelTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build([&] {
      timer = GameObject::create("Timer")->addComponent<LevelTimer>();
      timer->timerText = GameObject::create("TimerText")->addComponent<Text>();
    });
    MissionHost::Construction::current = &links;
  }
  void TearDown() override { MissionHost::Construction::current = nullptr; }
  void run(float s) { engine.run(framesFor(s), kDt); }
  const std::string& shown() const { return timer->timerText->text; }

  Engine engine;
  LogCapture log;
  MissionHost::Construction links;
  LevelTimer* timer = nullptr;
};

TEST_F(LevelTimerTest, ShowsMinutesAndSecondsOfScaledTime) {
  const struct {
    float at;
    const char* text;
    int whole;
  } cases[] = {
      {0.75f, "Level Time: 00:00", 0},
      {5, "Level Time: 00:05", 5},
      {75, "Level Time: 01:15", 75},
      {600, "Level Time: 10:00", 600},
      {3725.5f, "Level Time: 62:05", 3725},
  };
  timer->SetLevelTime(4000);
  float elapsed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    // The times are totals from the start, so each case runs only what is still to go, such as 70
    // s between 5 and 75.
    run(c.at - elapsed);
    elapsed = c.at;
    // Fractions are dropped and minutes do not roll over into hours: 3725.5 s is 62 * 60 + 5,
    // shown as 62:05.
    EXPECT_EQ(shown(), c.text);
    EXPECT_EQ(links.currentLevelTime, c.whole);
  }
}

TEST_F(LevelTimerTest, StopsAtTheLimitWithoutAnythingFollowing) {
  timer->SetLevelTime(300);
  run(300);
  EXPECT_EQ(shown(), "Level Time: 05:00");
  // Lines logged up to the limit are discarded, so the empty log below speaks only for the 30 s
  // after it.
  log.clear();
  run(30);
  EXPECT_EQ(shown(), "Level Time: 05:00");
  EXPECT_EQ(links.currentLevelTime, 300);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LevelTimerTest, StandsStillWhileTimeIsStopped) {
  timer->SetLevelTime(300);
  run(10);
  engine.setTimeScale(0);
  // These 20 s pass at time scale 0 and must not count: 10 s before plus 2 s after gives 00:12.
  run(20);
  EXPECT_EQ(shown(), "Level Time: 00:10");
  engine.setTimeScale(1);
  run(2);
  EXPECT_EQ(shown(), "Level Time: 00:12");
}

TEST_F(LevelTimerTest, MissingLinksAndTextAreReportedOncePerRoutine) {
  MissionHost::Construction::current = nullptr;
  timer->timerText = nullptr;
  timer->SetLevelTime(300);
  run(5);
  // Five seconds are 20 frames, so a count of one shows that the report is not repeated on each
  // frame.
  EXPECT_EQ(log.count("LevelTimer on Timer: YardworksGamePlay.gm_Instance is not set; storing currentLevelTime skipped"),
            1);
  EXPECT_EQ(log.count("LevelTimer on Timer: timerText is not set; the time is not shown"), 1);
}

}  // namespace

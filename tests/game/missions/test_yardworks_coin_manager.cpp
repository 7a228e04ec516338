/*
 * Runs the coin manager inside a real physics world and checks what one pickup does to the stored
 * balance, the effect, the icon and the counter text. A test stores a balance and builds the
 * scene, places trigger spheres, moves the truck onto them and then steps frames while the delayed
 * count plays out. The balance changes in the pickup frame, but the counter follows about 1.5 s
 * later, so the tests check the two separately. The balance lives in the global settings store,
 * which is replaced before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksCoinManager.h"

using namespace yw;
namespace K = yw::ProgressKeys;

namespace {

// A kinematic collector (a box body carrying the coin manager, its effect and
// the counter) and coins: static trigger spheres tagged "coin" along z.
class CoinFixture : public ::testing::Test {
 protected:
  void SetUp() override { setPrefs(SettingsStore::inMemory()); }
  void TearDown() override { setPrefs(SettingsStore::inMemory()); }

  // The balance is stored before the scene is built, so the manager finds it when it starts. The
  // truck waits at z -10, away from the coins, until driveTo moves it.
  void build(int balance, int extraColliders = 0) {
    prefs().setInt(K::coinsreward, balance);
    engine.build([&] {
      truck = GameObject::create("Truck");
      truck->transform().setPosition({0, 0, -10});
      truck->addComponent<Rigidbody>()->setIsKinematic(true);
      truck->addComponent<BoxCollider>()->setSize({2, 1, 3});
      // The extra parts have no Rigidbody of their own, so their colliders belong to the truck's
      // body and one coin can be touched through several of them.
      for (int n = 0; n < extraColliders; ++n) {
        GameObject* part = GameObject::create("Part" + std::to_string(n), &truck->transform());
        part->transform().setLocalPosition({0, 0.4f, 0.5f});
        part->addComponent<BoxCollider>()->setSize({1, 0.5f, 1});
      }
      particles = GameObject::create("PowerParticles", &truck->transform());
      particles->setActive(false);
      icon = GameObject::create("CoinImage");
      icon->setActive(false);
      counter = GameObject::create("CoinText")->addComponent<Text>();
      m = truck->addComponent<YardworksCoinManager>();
      m->power_particles = particles;
      m->coin_image = icon;
      m->coin = counter;
    });
  }
  GameObject* coin(float z, const char* tag = "coin") {
    GameObject* c = GameObject::create("Coin");
    c->setTag(tag);
    c->transform().setPosition({0, 0, z});
    auto* s = c->addComponent<SphereCollider>();
    s->setRadius(0.5f);
    s->setIsTrigger(true);
    return c;
  }
  // Sets the position directly and runs one frame, because the overlap with a coin is found only
  // when physics steps.
  void driveTo(float z) {
    truck->transform().setPosition({0, 0, z});
    step();
  }
  void step(int frames = 1) { engine.run(frames, dt); }
  int stored() const { return prefs().getInt(K::coinsreward); }
  // The counter's text after each of `frames` frames, repeats dropped.
  std::vector<std::string> countFor(int frames) {
    // Starting with the current text means a counter that never changes gives a list of one
    // element, and the first element is the text before the first frame.
    std::vector<std::string> shown{counter->text};
    for (int n = 0; n < frames; ++n) {
      step();
      if (counter->text != shown.back()) shown.push_back(counter->text);
    }
    return shown;
  }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
  LogCapture log;
  // A hair over 20 ms, so that one frame always covers a 0.02 s wait.
  const float dt = 0.0201f;
  GameObject* truck = nullptr;
  GameObject* particles = nullptr;
  GameObject* icon = nullptr;
  Text* counter = nullptr;
  YardworksCoinManager* m = nullptr;
};

// Both ends are included: range(31, 40) gives ten strings.
std::vector<std::string> range(int from, int to) {
  std::vector<std::string> r;
  for (int n = from; n <= to; ++n) r.push_back(std::to_string(n));
  return r;
}

TEST_F(CoinFixture, ANegativeBalanceStartsAtZero) {
  build(-5);
  step();
  // The corrected value must reach the store too, not just the display.
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(m->currentcoins, 0);
  EXPECT_EQ(counter->text, "0");
}

TEST_F(CoinFixture, ACoinAddsTenAtOnceAndTheCounterRunsUpOneStepAFrameAboutOneAndAHalfSecondsLater) {
  build(30);
  GameObject* c = coin(0);
  step();
  EXPECT_EQ(counter->text, "30");
  driveTo(0);
  EXPECT_EQ(stored(), 40);
  EXPECT_FALSE(c->activeSelf());
  EXPECT_TRUE(particles->activeSelf());

  // 0.5 s to the icon, 1 s of icon, a frame, then 0.02 s per value.
  const double picked = engine.time();
  // 0.5 / 0.0201 truncates to 24, and one more makes 25 frames or 0.5025 s, just past the
  // half-second delay.
  step(int(0.5 / dt) + 1);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(counter->text, "30");
  // The 3 s limit ends the loop below if the counter never moves; the checks after it then fail
  // instead of the test hanging.
  double firstCount = 0;
  while (counter->text == "30" && engine.time() - picked < 3) step();
  firstCount = engine.time() - picked;
  // Allows 1.50 to 1.58 s, because each wait ends on a frame boundary and so runs slightly long.
  EXPECT_NEAR(firstCount, 1.5 + 2 * dt, 2 * dt);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_FALSE(particles->activeSelf());
  EXPECT_EQ(counter->text, "31");
  // The counter already shows 31, so nine more changes are expected. Thirty frames leave room for
  // them and would also reveal a count that runs past 40.
  const std::vector<std::string> rest = countFor(30);
  EXPECT_EQ(rest, range(31, 40)) << "one value per frame, no gaps";
  EXPECT_EQ(m->currentcoins, 40);
}

TEST_F(CoinFixture, OnlyCollidersTaggedCoinAreCollected) {
  build(30);
  GameObject* rock = coin(0, "Untagged");
  driveTo(0);
  // 150 frames are about 3 s, twice the delay before a count would begin.
  step(150);
  EXPECT_EQ(stored(), 30);
  EXPECT_TRUE(rock->activeSelf());
  EXPECT_FALSE(particles->activeSelf());
  EXPECT_EQ(counter->text, "30");
}

TEST_F(CoinFixture, ACoinCountsOnceEvenWhenSeveralCollidersReachItTogetherOrTheTruckComesBack) {
  build(0, 2);  // three colliders on the truck's body, all overlapping the coin at once
  coin(0);
  driveTo(0);
  EXPECT_EQ(stored(), 10);
  // Leaving and returning makes a fresh contact at the same place, which must not pay again.
  driveTo(-10);
  driveTo(0);
  step(150);
  EXPECT_EQ(stored(), 10);
  EXPECT_EQ(counter->text, "10");
}

TEST_F(CoinFixture, TwoQuickCoinsBothEndAtTheStoredBalance) {
  build(0);
  coin(0);
  coin(3);
  driveTo(0);
  // The second coin is reached three frames after the first, about 0.06 s, while the first pickup
  // is still waiting to show its icon.
  step(2);
  driveTo(3);
  EXPECT_EQ(stored(), 20);
  const std::vector<std::string> shown = countFor(150);
  // Just the two ends are checked, so the test does not fix how the overlapping counts interleave.
  EXPECT_EQ(shown.front(), "0");
  EXPECT_EQ(shown.back(), "20");
  EXPECT_EQ(m->currentcoins, 20);
}

TEST_F(CoinFixture, CoinOnAfterAFinishedCountFlashesTheIconAndFindsNothingToAdd) {
  build(30);
  coin(0);
  driveTo(0);
  step(150);
  ASSERT_EQ(counter->text, "40");

  // Called directly, without a coin, so the stored balance stays at 40 and equals the number
  // already shown.
  m->coinON();
  // 35 frames are about 0.70 s, which is 0.2 s into the icon's one second. The 55 frames that
  // follow bring the total to about 1.81 s, past its end at 1.5 s.
  step(int(0.7 / dt) + 1);
  EXPECT_TRUE(icon->activeSelf());
  step(int(1.1 / dt) + 1);
  EXPECT_FALSE(icon->activeSelf());
  const std::vector<std::string> shown = countFor(150);
  EXPECT_EQ(shown, std::vector<std::string>{"40"});
  EXPECT_EQ(m->currentcoins, 40);
}

TEST_F(CoinFixture, DisablingStopsTheCount) {
  build(30);
  coin(0);
  driveTo(0);
  // Disabled during the delay, after the balance was stored: the coin stays paid and the count
  // never starts.
  m->setEnabled(false);
  step(150);
  EXPECT_EQ(stored(), 40);
  EXPECT_EQ(counter->text, "30");
}

TEST_F(CoinFixture, AMissingCounterIsReportedAndTheCoinStillCounts) {
  build(30);
  m->coin = nullptr;
  coin(0);
  driveTo(0);
  step(150);
  EXPECT_EQ(stored(), 40);
  // One report is expected over the whole 150 frames, not one per frame or per counted value.
  EXPECT_EQ(log.count("YardworksCoinManager on Truck: coin is not set; showing the balance skipped"), 1);
}

}  // namespace

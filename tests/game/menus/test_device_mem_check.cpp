/*
 * Checks how a low-memory verdict made in the menu scene hides coins in the mission scene.
 * DeviceMemCheck and CoinsOffOnegb share no pointer; they meet only through the stored Coinsoff
 * value, so the menu has to run first. The tests vary the reported memory and the stored value,
 * then look at the coin objects' active flags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/CoinsOffOnegb.h"
#include "game/menus/DeviceMemCheck.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

// A menu scene with the memory check, and a mission scene with two coin
// groups hidden by CoinsOffOnegb.
class CoinsOffFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    engine.setBuildScene(yw::SceneIds::Menu.index, yw::SceneIds::Menu.name,
                         [](Scene&) { GameObject::create("MemCheck")->addComponent<DeviceMemCheck>(); });
    engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [this](Scene&) {
      // The scene is built anew for each case, so pointers to the previous scene's coins are
      // dropped before the new ones are collected.
      coins.clear();
      for (const char* n : {"CoinsA", "CoinsB"}) coins.push_back(GameObject::create(n));
      auto* off = GameObject::create("CoinsSwitch")->addComponent<CoinsOffOnegb>();
      off->CoinsOff = coins;
      switcher = off;
    });
  }
  void TearDown() override {
    // The memory override and the preferences outlive the fixture, so both are reset here for the
    // tests that follow.
    platform::overrideMemoryMB(-1);
    setPrefs(SettingsStore::inMemory());
  }
  // Menu first, then the mission scene, a frame each.
  void playThrough() {
    engine.loadSceneNow(yw::SceneIds::Menu.name);
    // This frame gives the memory check time to store its verdict before the mission scene reads
    // it.
    engine.run(1, 0.02f);
    engine.loadScene(yw::SceneIds::GamePlay.name);
    engine.run(1, 0.02f);
  }
  bool anyCoinShown() const {
    for (GameObject* c : coins)
      if (c->activeSelf()) return true;
    return false;
  }

  Engine engine;
  LogCapture log;
  std::vector<GameObject*> coins;
  CoinsOffOnegb* switcher = nullptr;
};

TEST_F(CoinsOffFixture, BelowTwoGigabytesTheCoinsGoOffForGoodAtTwoTheyStay) {
  struct Case {
    int memoryMB;
    int storedBefore;  // -1: key absent
    bool coinsOff;
  };
  const Case cases[] = {
      {2047, -1, true},
      {2048, -1, false},
      {512, -1, true},
      // A device once found short stays so: nothing writes 0 back.
      {8192, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memoryMB << " MB, stored " << c.storedBefore);
    setPrefs(SettingsStore::inMemory());
    // A value of -1 leaves the key unwritten, which lets the hasKey check below show that 2048 MB
    // stores nothing at all, rather than storing a 0 that getInt could not tell apart.
    if (c.storedBefore >= 0) prefs().setInt(ProgressKeys::Coinsoff, c.storedBefore);
    platform::overrideMemoryMB(c.memoryMB);
    playThrough();
    EXPECT_EQ(prefs().getInt(ProgressKeys::Coinsoff), c.coinsOff ? 1 : 0);
    EXPECT_EQ(prefs().hasKey(ProgressKeys::Coinsoff), c.coinsOff);
    EXPECT_EQ(anyCoinShown(), !c.coinsOff);
  }
}

TEST_F(CoinsOffFixture, TheRuleIsAppliedAgainEachTimeTheSwitchIsEnabled) {
  platform::overrideMemoryMB(1024);
  playThrough();
  ASSERT_FALSE(anyCoinShown());
  // A level set-up shows the coins again; the switch object comes back later.
  for (GameObject* c : coins) c->setActive(true);
  // Hiding and showing the whole object must apply the rule again; the second half of the test
  // does the same through the component's own enabled flag.
  switcher->gameObject().setActive(false);
  switcher->gameObject().setActive(true);
  EXPECT_FALSE(anyCoinShown());
  // Only the value 1 hides.
  prefs().setInt(ProgressKeys::Coinsoff, 2);
  for (GameObject* c : coins) c->setActive(true);
  switcher->setEnabled(false);
  switcher->setEnabled(true);
  EXPECT_TRUE(anyCoinShown());
}

TEST_F(CoinsOffFixture, AnEmptyEntryIsNamedAndTheRestAreStillHidden) {
  prefs().setInt(ProgressKeys::Coinsoff, 1);
  GameObject* coin = GameObject::create("Coin");
  auto* off = GameObject::create("Switch")->addComponent<CoinsOffOnegb>();
  off->CoinsOff = {nullptr, coin};
  // The list is filled only after the component was added, so switching it off and on makes the
  // rule run over the finished list. The null comes first to show that the loop carries on past
  // it.
  off->setEnabled(false);
  off->setEnabled(true);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_TRUE(log.contains("CoinsOffOnegb on Switch: CoinsOff[0] is not set; skipped"));
}

}  // namespace

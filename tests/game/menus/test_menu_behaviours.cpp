/*
 * Drives small menu components one at a time in a bare engine and checks what they log, store,
 * show or open. Components that act on creation are added inside a build callback with their
 * fields set there; the others are called directly or advanced by a fixed number of frames.
 * Captured log lines and the in-memory settings store stand as evidence next to the scene state.
 * Time is counted in whole frames, so a duration is the frame count times the frame length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/CrossPromo.h"
#include "game/menus/Env_on.h"
#include "game/menus/GameId.h"
#include "game/menus/Player.h"
#include "game/menus/SetColliderStatus.h"
#include "game/menus/Tests.h"
#include "game/menus/events_off.h"
#include "game/menus/trash.h"
#include "tests/test_util.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

// Each test starts on an empty in-memory settings store and leaves another one behind, so a key
// written by one test cannot reach the next.
struct MenuBehaviours : ::testing::Test {
  void SetUp() override { setPrefs(SettingsStore::inMemory()); }
  void TearDown() override {
    // The page-opening test installs a handler that captures its own local vector by reference;
    // clearing it here keeps a later call from writing to a vector that is gone.
    platform::setOpenURLHandler({});
    setPrefs(SettingsStore::inMemory());
  }
  Engine engine;
  LogCapture log;
};

TEST_F(MenuBehaviours, GameIdIsLoggedAndStoredWhenCreated) {
  // The field is assigned inside the callback, and no frame runs afterwards, so the value must
  // already be in place when the component logs and stores it.
  engine.build([] { GameObject::create("Id")->addComponent<GameId>()->gameid = "yardworks-eu"; });
  EXPECT_TRUE(log.contains("yardworks-eu"));
  EXPECT_EQ(prefs().getString(ProgressKeys::GameId), "yardworks-eu");
}

TEST_F(MenuBehaviours, EventsOffStopsTheAnimatorTenSecondsAfterCreation) {
  Animator* animator = nullptr;
  engine.build([&] {
    GameObject* intro = GameObject::create("Intro");
    animator = intro->addComponent<Animator>();
    intro->addComponent<events_off>();
    GameObject::create("Bare")->addComponent<events_off>();
  });
  engine.run(19, 0.5f);  // 9.5 s
  EXPECT_TRUE(animator->enabled());
  // Two more half-second frames bring the total to 10.5 s, just past the limit, while the check at
  // 9.5 s proves the animator was not stopped early.
  engine.run(2, 0.5f);
  EXPECT_FALSE(animator->enabled());
  EXPECT_EQ(log.count("events_off on Bare: no Animator on this object; nothing to stop"), 1);
}

TEST_F(MenuBehaviours, EnvOnShowsItsEnvironmentWhenCreated) {
  GameObject* env = nullptr;
  engine.build([&] {
    env = GameObject::create("Environment");
    env->setActive(false);
    GameObject::create("EnvSwitch")->addComponent<Env_on>()->env = env;
    GameObject::create("EmptySwitch")->addComponent<Env_on>();
  });
  // No frame has run since the build, so the environment must have been shown during creation
  // itself.
  EXPECT_TRUE(env->activeSelf());
  EXPECT_TRUE(log.contains("Env_on on EmptySwitch: env is not set; nothing to show"));
}

TEST_F(MenuBehaviours, SetColliderStatusLogsAndHidesItsObject) {
  auto* s = GameObject::create("Gate")->addComponent<SetColliderStatus>();
  s->CallActive();
  EXPECT_TRUE(log.contains("recieve call"));
  EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(MenuBehaviours, TrashPlayGoesBackToTheMenu) {
  engine.setBuildScene(yw::SceneIds::Menu.index, yw::SceneIds::Menu.name, [](Scene&) {});
  engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [](Scene&) { GameObject::create("Back")->addComponent<trash>(); });
  engine.loadSceneNow(yw::SceneIds::GamePlay.name);
  GameObject::find("Back")->getComponent<trash>()->play();
  // play() only asks for the scene; the change is looked at after one frame has given the engine a
  // chance to carry it out.
  engine.run(1, 0.02f);
  EXPECT_EQ(engine.activeScene().name(), yw::SceneIds::Menu.name);
}

TEST_F(MenuBehaviours, TestsKeepsFacingTheForkUntilItIsGone) {
  GameObject* fork = GameObject::create("Fork");
  fork->transform().setPosition({3, 0, 3});
  auto* looker = GameObject::create("Looker")->addComponent<Tests>();
  engine.run(1, 0.02f);
  // From the origin to (3, 0, 3) the direction is (1, 0, 1) scaled to length one, about (0.71, 0,
  // 0.71).
  expectVec(looker->transform().forward(), glm::normalize(Vec3(1, 0, 1)));
  fork->transform().setPosition({-4, 0, 0});
  engine.run(1, 0.02f);
  expectVec(looker->transform().forward(), {-1, 0, 0});
  GameObject::destroy(fork);
  engine.run(2, 0.02f);  // no turn towards a destroyed object
  EXPECT_EQ(looker->target, nullptr);
  expectVec(looker->transform().forward(), {-1, 0, 0});
}

TEST_F(MenuBehaviours, TestsWithoutAForkSaysSoAndStandsStill) {
  auto* looker = GameObject::create("Looker")->addComponent<Tests>();
  engine.run(2, 0.02f);
  // Two frames have passed but one line is expected, so the missing fork is not reported again on
  // each frame.
  EXPECT_EQ(log.count("Tests on Looker: no object named \"Fork\"; not turning"), 1);
  expectVec(looker->transform().forward(), {0, 0, 1});
}

TEST_F(MenuBehaviours, PlayerTurnsOnHorizontalAndWalksForwardOnVertical) {
  InputSystem& in = InputSystem::install(engine);
  auto* p = GameObject::create("Walker")->addComponent<Player>();
  Transform& t = p->transform();
  in.keyEvent(input::keyCode("up"), true);
  engine.run(30, 1.0f / 60);  // half a second at 10 units a second
  expectVec(t.position(), {0, 0, 5}, 1e-3f);
  in.keyEvent(input::keyCode("up"), false);
  in.keyEvent(input::keyCode("right"), true);
  engine.run(90, 1.0f / 60);  // 1.5 s at 60 degrees a second: a quarter turn clockwise
  EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-2);
  // Turning alone must not move the walker: it is still at the 5 units covered in the first half
  // second.
  expectVec(t.position(), {0, 0, 5}, 1e-3f);
  in.keyEvent(input::keyCode("right"), false);
  in.keyEvent(input::keyCode("up"), true);
  engine.run(30, 1.0f / 60);  // forward is now +x
  // Half a second at 10 units a second adds 5 along +x to the old (0, 0, 5), which shows that
  // walking follows the object's own heading and not a world axis.
  expectVec(t.position(), {5, 0, 5}, 1e-2f);
}

TEST_F(MenuBehaviours, CrossPromoButtonsOpenTheDeveloperPage) {
  std::vector<std::string> opened;
  platform::setOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
  auto* promo = GameObject::create("Promo")->addComponent<CrossPromo>();
  promo->developerPageUrl = "https://store.example/dev?id=yardworks";
  promo->MoreGames();
  promo->MoreGamesPause();
  promo->MoreGamesComplete();
  EXPECT_EQ(opened, std::vector<std::string>(3, promo->developerPageUrl));
  promo->developerPageUrl.clear();
  promo->MoreGames();
  // The cleared address adds nothing to the list, which stays at the three entries from the calls
  // above.
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_TRUE(log.contains("CrossPromo on Promo: developerPageUrl is not set; no page opened"));
}

}  // namespace

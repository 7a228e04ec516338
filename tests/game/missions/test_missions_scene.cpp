/*
 * Plays the missions sandbox from start to finish without a window, fed by a recorded input
 * script. The script closes the briefing and drives the forklift; the test only advances frames
 * and looks in at two moments, once with the briefing typed out and once after parking. The engine
 * lives in an inner scope, so its shutdown can be checked as well.
 */
#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include <string>

#include "content/missions_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksDailogs.h"
#include "game/core/SceneIds.h"

using namespace yw;

// The shipped tour of the missions sandbox, headless: the briefing is typed
// and closed with its button, the forklift is driven down the lane through
// every coin and onto the truck place.
TEST(MissionsScene, TheTourCollectsEveryCoinOnceAndParksOnTheTruckPlace) {
  setPrefs(SettingsStore::inMemory());
  // The briefing's line index is static and outlives a scene, so it is put back to the first line.
  YardworksDailogs::i = 0;
  // Declared outside the inner scope so that it also catches lines logged while the game shuts
  // down.
  LogCapture cap;
  {
    HeadlessGame game;
    Engine& engine = game.engine;
    InputSystem& input = game.input;
    AudioSystem::install(engine, AudioSystem::Output::Silent);
    engine.addSandboxScene(yw::SceneIds::Missions, content::buildMissionsScene);
    engine.loadSceneNow(yw::SceneIds::Missions);
    std::string error;
    auto script = InputScript::load(std::string(YW_SOURCE_DIR) + "/content/scripts/missions-tour.txt", error);
    ASSERT_TRUE(script) << error;
    input.play(*script);

    // 250 frames of 0.02 s are 5 s, by which time the whole text must be typed and its button
    // showing.
    engine.run(250, 0.02f);
    GameObject* chat = GameObject::find("Chatting");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->transform().find("Dailog")->gameObject().getComponent<Text>()->text,
              "Welcome to the yard! Drive the forklift down the lane, pick up the coins and park on the green place.");
    EXPECT_TRUE(chat->transform().find("Next")->gameObject().activeInHierarchy());

    // Another 10.2 s, 15.2 s in all, cover closing the briefing, the drive and the parking.
    engine.run(510, 0.02f);
    EXPECT_FALSE(GameObject::find("Chatting")) << "closed by Continue";
    EXPECT_TRUE(GameObject::find("Canvas/TimeText"));
    EXPECT_EQ(prefs().getInt(ProgressKeys::coinsreward), 50);
    // The counter on screen must agree with the stored coins.
    EXPECT_EQ(GameObject::find("Canvas/CoinCounter/CoinText")->getComponent<Text>()->text, "50");
    EXPECT_EQ(cap.count("Missions sandbox: mission complete"), 1);
    EXPECT_TRUE(GameObject::find("Canvas/MissionComplete"));
    EXPECT_EQ(GameObject::find("Model_ForkLifter")->getComponent<Rigidbody>()->constraints(), Rigidbody::kFreezeAll);
  }
  EXPECT_EQ(MissionHost::Construction::current, nullptr) << "the stand-in manager unpublished itself";
  // Any object in the scene left without a reference it needs would have logged such a line, at
  // start, during the tour or at shutdown.
  for (const std::string& l : cap.lines()) EXPECT_EQ(l.find("is not set"), std::string::npos) << l;
  setPrefs(SettingsStore::inMemory());
}

#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include <string>

#include "content/scene_registry.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneIds.h"

using namespace yw;

// A returning player: splash, menu, Play, construction site, level 1, the
// intro, then the mission scene with its banner — all by clicking on-screen buttons.
TEST(GameFlow, StartUpToMenuToMission) {
  setPrefs(SettingsStore::inMemory());
  prefs().setInt(ProgressKeys::ConsentAd, 1);
  LogCapture log;
  HeadlessGame game;
  Engine& engine = game.engine;
  InputSystem& input = game.input;
  content::registerScenes(engine);
  engine.loadSceneNow(yw::SceneIds::Startup.name);

  std::string error;
  auto script = InputScript::parse("300 ui click Play\n+20 ui click ConstructionMode\n+20 ui click Level1\n", error);
  ASSERT_TRUE(script) << error;
  input.play(*script);
  engine.run(299, 0.02f);
  EXPECT_EQ(engine.activeScene().name(), yw::SceneIds::Menu.name);  // splash for 5 s, then the menu
  engine.run(800, 0.02f);
  EXPECT_EQ(engine.activeScene().name(), yw::SceneIds::GamePlay.name);
  // The ads started with the start-up scene, so the level opens with its banner.
  EXPECT_TRUE(log.contains("ZK >> Admob:smallBanner:ShowCall_H_Ecpm"));
  EXPECT_TRUE(log.contains("ZK >> Admob:smallBanner:WillDisplay"));
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find("no UI target"), std::string::npos) << l;
  setPrefs(SettingsStore::inMemory());
}

#include <gtest/gtest.h>

#include <string>

#include "tests/headless_game.h"

#include "content/scene_registry.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneIds.h"

using namespace yw;

// Level 1 as a player with a keyboard plays it: Continue on the briefing,
// the arrow keys down the road and round into the bay, then Next on the
// completion panel, which brings up level 2 with the trailer.
TEST(LevelByKeys, FirstLevelThenNext) {
  setPrefs(SettingsStore::inMemory());
  prefs().setInt(ProgressKeys::GameMode, 0);
  prefs().setInt(ProgressKeys::CurrentLevel, 0);
  prefs().setInt(ProgressKeys::TutorialSet, 1);
  HeadlessGame game;
  content::registerScenes(game.engine);
  game.engine.loadSceneNow(yw::SceneIds::GamePlay.name);
  std::string error;
  auto script = InputScript::parse(
      "420 ui click ContinueButton\n"
      "440 key down up\n"
      "930 key hold 25 right\n"
      "1000 key hold 25 right\n"
      "1070 key hold 20 right\n"
      "1600 ui click NextButton\n",
      error);
  ASSERT_TRUE(script) << error;
  game.input.play(*script, game.engine.frameCount());
  game.engine.run(1590, 1.0f / 60);
  EXPECT_EQ(prefs().getInt(ProgressKeys::CurrentLevel), 1);
  GameObject* panel = GameObject::find("CompletePanel");
  ASSERT_NE(panel, nullptr) << "no completion panel";
  game.engine.run(30, 1.0f / 60);
  GameObject* trailer = GameObject::find("ForkLevels/Tractor/Trolly");
  ASSERT_NE(trailer, nullptr) << "level 2 shows the tractor with its trailer";
  EXPECT_EQ(GameObject::find("CompletePanel"), nullptr);
  setPrefs(SettingsStore::inMemory());
}

#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include <string>

#include "content/dig_scene.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "game/machines/PickUP.h"
#include "game/core/SceneIds.h"

using namespace yw;

// The shipped dig tour on the keys: one scoop from the pile, then the swing
// that brings the load over the bed, where it pours.
TEST(DigTour, ScoopsOnceAndPoursIntoTheBed) {
  LogCapture log;
  setPrefs(SettingsStore::inMemory());
  HeadlessGame game;
  Engine& engine = game.engine;
  InputSystem& input = game.input;
  engine.addSandboxScene(yw::SceneIds::Dig, content::buildDigScene);
  engine.loadSceneNow(yw::SceneIds::Dig);
  std::string error;
  auto script = InputScript::load(std::string(YW_SOURCE_DIR) + "/content/scripts/dig-tour.txt", error);
  ASSERT_TRUE(script) << error;
  input.play(*script);
  engine.run(400, 0.02f);

  PickUP* pu = GameObject::find("BucketLoad")->getComponent<PickUP>();
  EXPECT_EQ(pu->counter, 1);
  EXPECT_TRUE(pu->hasDrop);
  EXPECT_TRUE(pu->sandDropping->activeInHierarchy());
  EXPECT_EQ(log.count("pickCounter: 1"), 1);
  EXPECT_FALSE(GameObject::find("bigObject"));  // hidden: find sees active objects only
}

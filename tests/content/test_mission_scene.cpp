// The mission scene as the game loads it: the keys choose the group and the
// level, every level has a way out, and a bad level file is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/headless_game.h"

#include "content/level_file.h"
#include "content/mission_scene.h"
#include "content/scene_registry.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksGamePlay.h"
#include "tests/temp_dir.h"
#include "packages/vehicles/vehicle_scene_manager.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

struct MissionScene : ::testing::Test {
  HeadlessGame game;
  LogCapture log;

  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    content::registerScenes(game.engine);
  }
  void TearDown() override { setPrefs(SettingsStore::inMemory()); }

  void start(int gameMode, int level) {
    prefs().setInt(ProgressKeys::GameMode, gameMode);
    prefs().setInt(gameMode == 0 ? ProgressKeys::CurrentLevel : ProgressKeys::ExcavatorLevel, level);
    prefs().setInt(ProgressKeys::TutorialSet, 1);
    game.engine.loadSceneNow(yw::SceneIds::GamePlay.name);
    game.engine.run(3, 0.02f);
  }
  bool shown(const char* name) {
    GameObject* o = GameObject::find(name);
    return o && o->activeInHierarchy();
  }
  void press(const std::string& lines) {
    std::string error;
    auto script = InputScript::parse(lines, error);
    ASSERT_TRUE(script) << error;
    game.input.play(*script, game.engine.frameCount());
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const std::string& l : log.lines())
      if (l.find("[error]") != std::string::npos || l.find("is not set") != std::string::npos) out.push_back(l);
    return out;
  }
};

}  // namespace

// Every construction level sets up without a missing reference: the scene
// assigns every field the set-up reads, whichever row runs.
TEST_F(MissionScene, EveryConstructionRowFindsItsObjects) {
  for (int level = 0; level <= 22; ++level) {
    log.clear();
    start(0, level);
    EXPECT_TRUE(errors().empty()) << "level " << level << ": " << errors().front();
    ASSERT_NE(YardworksGamePlay::gm_Instance, nullptr);
    EXPECT_NE(VehicleSceneManager::instance()->activePlayerVehicle(), nullptr) << "level " << level << " drives nothing";
  }
}

// A stored level no row sets up, and the excavator group, still have a way
// back to the menu: pause, then Home.
TEST_F(MissionScene, LevelsWithoutContentStillLeadHome) {
  struct Case {
    int gameMode, level;
  };
  for (const Case c : {Case{0, 23}, Case{0, 30}, Case{1, 12}}) {
    start(c.gameMode, c.level);
    ASSERT_EQ(game.engine.activeScene().name(), yw::SceneIds::GamePlay.name);
    ASSERT_TRUE(shown("PauseButton")) << c.gameMode << "/" << c.level;
    press("0 ui click PauseButton\n+5 ui click PauseHomeButton\n");
    game.engine.run(20, 0.02f);
    EXPECT_EQ(game.engine.activeScene().name(), yw::SceneIds::Menu.name) << c.gameMode << "/" << c.level;
  }
}

// The completion panel's buttons: Next plays the next level, Replay the same;
// both answer even when the briefing was never closed.
TEST_F(MissionScene, CompletionPanelLeadsOnOrBack) {
  struct Case {
    const char* button;
    int levelAfter;
  };
  for (const Case c : {Case{"NextButton", 4}, Case{"ReplayButton", 3}}) {
    start(0, 3);
    YardworksGamePlay::gm_Instance->MissionComplete();
    game.engine.run(int(YardworksGamePlay::kCompletionDelay / 0.02f) + 5, 0.02f);
    ASSERT_TRUE(shown("CompletePanel")) << c.button;
    press(std::string("0 ui click ") + c.button + "\n");
    game.engine.run(5, 0.02f);
    EXPECT_EQ(game.engine.activeScene().name(), yw::SceneIds::GamePlay.name);
    EXPECT_EQ(prefs().getInt(ProgressKeys::CurrentLevel), c.levelAfter) << c.button;
    EXPECT_FALSE(shown("CompletePanel")) << c.button;
  }
}

// A level file with a fault: the scene names the file and the field, and
// checkMissionLevels finds it before a run starts.
TEST_F(MissionScene, ABadLevelFileIsNamed) {
  yw::test::TempDir dir;
  const std::filesystem::path levels = dir.path / "levels";
  std::filesystem::create_directories(levels);
  for (const auto& f : std::filesystem::directory_iterator(content::levelsDir()))
    std::filesystem::copy_file(f.path(), levels / f.path().filename());
  std::ifstream in(levels / "L3.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::string tag = "\"tag\": \"TruckPlace\"";
  ASSERT_NE(text.find(tag), std::string::npos);
  text.replace(text.find(tag), tag.size(), "\"tag\": \"TruckPlce\"");
  std::ofstream(levels / "L3.json") << text;

  setenv("YARDWORKS_CONTENT", dir.path.c_str(), 1);
  const std::string checked = content::checkMissionLevels();
  start(0, 3);
  unsetenv("YARDWORKS_CONTENT");
  EXPECT_NE(checked.find("L3.json: /objects/"), std::string::npos) << checked;
  EXPECT_NE(checked.find("/tag: unknown tag \"TruckPlce\""), std::string::npos) << checked;
  EXPECT_EQ(content::missionSceneError(), checked);
}

#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include "content/forklift_scene.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "game/machines/ForkController.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"
#include "packages/vehicles/vehicle_settings.h"
#include "game/core/SceneIds.h"

using namespace yw;

// The sandbox headless on the null drawing backend: drive up to the pallet,
// hold the on-screen lift button, spread with the key.
TEST(ForkliftSandbox, DrivesToThePalletAndWorksTheForksFromThePanel) {
  LogCapture log;
  VehicleSettings::reset();
  HeadlessGame game;
  Engine& engine = game.engine;
  InputSystem& input = game.input;
  engine.addSandboxScene(yw::SceneIds::Forklift, content::buildForkliftScene);
  engine.loadSceneNow(yw::SceneIds::Forklift);
  input.play(InputScript().keyHold(0, 150, "w").targetHold(160, 150, "LiftUp").keyHold(160, 40, "e"));
  engine.run(330, 0.02f);

  GameObject* lifter = GameObject::find("Model_ForkLifter");
  ASSERT_NE(lifter, nullptr);
  EXPECT_EQ(VehicleSceneManager::instance()->activePlayerVehicle(), lifter->getComponent<VehicleController>());
  // Stopped by the crate on Pallet1 (6 ahead), its tines under the deck.
  const float z = lifter->transform().position().z;
  EXPECT_GT(z, 3.5f);
  EXPECT_LT(z, 6.0f);
  ForkController* forks = ForkController::fork_Instance;
  ASSERT_NE(forks, nullptr);
  EXPECT_NEAR(forks->fork->localPosition().y, 150 * 0.02f * 0.6f, 0.02f);  // held for 150 steps
  EXPECT_FALSE(forks->moveUp);                                              // released
  EXPECT_NEAR(forks->forkLeft->localPosition().z, 0.45f, 1e-4);
  EXPECT_FALSE(forks->spread);
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find("no UI target"), std::string::npos) << l;
}

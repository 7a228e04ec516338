#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include <string>
#include <vector>

#include "content/yard_scene.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "game/machines/ExcavatorController.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

struct TourResult {
  std::vector<std::string> angleLines;
  std::vector<std::string> allLines;
  Vec3 bucketPin{0};
  Vec3 target6{0};
  float bucket = 0;
};

// The shipped yard tour, headless on the null drawing backend, one physics step per frame.
TourResult runTour() {
  TourResult r;
  LogCapture cap;
  HeadlessGame game;
  Engine& engine = game.engine;
  InputSystem& input = game.input;
  content::setJointAngleLogging(true);
  engine.addSandboxScene(yw::SceneIds::Yard, content::buildYardScene);
  engine.loadSceneNow(yw::SceneIds::Yard);
  content::setJointAngleLogging(false);
  std::string error;
  auto script = InputScript::load(std::string(YW_SOURCE_DIR) + "/content/scripts/yard-tour.txt", error);
  EXPECT_TRUE(script) << error;
  if (!script) return r;
  input.play(*script);
  engine.run(2400, 0.02f);
  for (const std::string& l : cap.lines()) {
    r.allLines.push_back(l);
    if (l.rfind("t=", 0) == 0) r.angleLines.push_back(l);
  }
  auto* ctl = ExcavatorController::excavat_Instance;
  r.bucketPin = ctl->excavator->armBucketJoint->position();
  r.target6 = GameObject::findWithTag("Target6")->transform().position();
  r.bucket = ctl->excavator->bucketAngle();
  return r;
}

}  // namespace

TEST(YardTour, RunsToTheEndAndRepeatsExactly) {
  const TourResult a = runTour();
  ASSERT_EQ(a.angleLines.size(), 48u);
  // Every UI press found its lever button.
  for (const std::string& l : a.allLines) EXPECT_EQ(l.find("no UI target"), std::string::npos) << l;
  // The last move (hot key 6) ends curled at 140 with the bucket pin on its target.
  EXPECT_NEAR(a.bucket, 140, 0.5);
  EXPECT_LT(glm::length(a.bucketPin - a.target6), 0.1f);
  // The on-screen levers moved the boom early in the tour.
  EXPECT_NE(a.angleLines[1].find("boom="), std::string::npos);
  EXPECT_NE(a.angleLines[1], "t=2.00 swing=0.00 boom=0.00 arm=0.00 bucket=0.00");

  const TourResult b = runTour();
  EXPECT_EQ(a.angleLines, b.angleLines);
}

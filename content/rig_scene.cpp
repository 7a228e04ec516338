/*
 * Sets up an excavator and a bulldozer among six numbered targets and lets the keyboard start the
 * excavator's timed moves. The static build creates both machines before it adds a RigScene to the
 * excavator, because onCreate wraps its own object in a rig and looks the bulldozer up by name.
 * After that onUpdate turns key presses into startMove or startPose, which hand the rig's routines
 * to the component to run.
 */
#include "content/rig_scene.h"

#include "content/ui_parts.h"
#include <string>

#include "content/bulldozer_model.h"
#include "content/excavator_model.h"
#include "engine/input/input.h"
#include "engine/physics/plane_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "game/machines/Excavator.h"

using namespace yw;

namespace content {

namespace {

// Inside the arrival band (5 < d <= 7 from the machine's root) and in reach.
const Vec3 kTargets[6] = {{0, 0.6f, 6.0f},   {3.0f, 1.2f, 5.3f}, {-3.5f, 0.8f, 4.8f},
                          {4.5f, 2.0f, 3.5f}, {-5.6f, 1.5f, 0.5f}, {1.5f, 0.3f, 5.8f}};

// One row per digit key. The reset flag decides whether a return pose is started before the reach;
// the two bucket values go to MoveToTarget as its start and finish. Key 5 takes the bucket from
// 140 to 40, while key 6 goes from 40 to 140 without the reset.
struct HotKey {
  bool cuttingEdges;
  bool reset;
  float startBucket, finishBucket;
};
const HotKey kHotKeys[6] = {{false, true, 40, 40}, {false, true, 40, 40}, {true, true, 40, 40},
                            {false, true, 50, 50}, {true, true, 140, 40}, {true, false, 40, 140}};

const DriveParams kDrive{20000, 3, 1, 15, 0.5f, 45, 2};

}  // namespace

// Defined here, where Excavator is a complete type. The header only forward-declares it, and the
// unique_ptr members need the full type to delete their rigs.
RigScene::RigScene() = default;
RigScene::~RigScene() = default;

void RigScene::build(Scene&) {
  groundPlane(80, Color::rgb(118, 104, 78), "Dirt");
  sun({50, -30, 0});

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({12.5f, 6.0f, 1.5f});
  cam->transform().lookAt({0, 2.0f, 3.2f});
  cam->addComponent<Camera>()->fieldOfView = 50;

  targetMarkers(kTargets, 6);

  GameObject* excavator = buildExcavatorModel("Model_Excavator", {0, 0, 0}, 0);
  GameObject* bulldozer = buildBulldozerModel({-9, 0, 2}, 0);
  // The overview camera shows the sandbox; the cab views stay off here.
  for (GameObject* m : {excavator, bulldozer})
    if (Transform* c = m->transform().find("Armature/TurnAxis/Camera")) c->gameObject().getComponent<Camera>()->setEnabled(false);
  excavator->addComponent<RigScene>();
}

void RigScene::onCreate() {
  rig = std::make_unique<Excavator>(&gameObject());
  if (GameObject* dozer = GameObject::find("Model_Bulldozer_New")) bulldozer_ = std::make_unique<Excavator>(dozer);
}

// Keys outside 1 to 6, or a call before the rig exists, are ignored, which keeps the table index
// within 0 to 5.
void RigScene::startMove(int key) {
  if (key < 1 || key > 6 || !rig) return;
  const HotKey& k = kHotKeys[key - 1];
  rig->EnableCuttingEdges(k.cuttingEdges);
  if (k.reset) startRoutine(rig->Reset(0, 55, 45, 60));
  startRoutine(rig->MoveToTarget(GameObject::findWithTag("Target" + std::to_string(key)), kDrive, k.startBucket,
                                 k.finishBucket));
}

void RigScene::startPose(float swing, float boom, float arm, float bucket) {
  if (rig) startRoutine(rig->Reset(swing, boom, arm, bucket));
}

void RigScene::onUpdate() {
  static const char* const digits[6] = {"1", "2", "3", "4", "5", "6"};
  for (int i = 0; i < 6; ++i)
    if (input::getKeyDown(digits[i])) startMove(i + 1);
  if (input::getKeyDown("r")) startPose(0, 0, 0, 0);
  if (input::getKeyDown("p")) startPose(0, 45, 100, 150);
  if (input::getKeyDown("o")) startPose(90, 25, 50, 60);
  if (input::getKeyDown("h") && rig) rig->setUseHook(!rig->useHook());
}

}  // namespace content

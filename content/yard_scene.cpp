/*
 * Assembles the yard in one pass: ground and pile, markers, light and outside camera, then the
 * machine with its controller, and last the canvas. The controller has to exist before the canvas
 * is filled, because the lever callbacks and the two indicator images are wired to it. At run time
 * a held lever calls straight into a controller handler through a weak handle. The optional angle
 * logger reads the same controller from the fixed step.
 */
#include "content/yard_scene.h"

#include <cstdio>
#include <string>

#include "content/excavator_model.h"
#include "content/ui_parts.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/machines/ExcavatorController.h"

using namespace yw;

namespace content {

namespace {

// Read once, while the yard is being built; a later change does not add or remove the logger in a
// yard that already stands.
bool g_angleLog = false;

// Inside the arrival band (5 < d <= 7 from the machine's root) and within reach.
const Vec3 kTargets[6] = {{0, 0.5f, 6.2f},  {2.8f, 1.0f, 5.6f}, {-3.2f, 0.6f, 5.2f},
                          {4.6f, 1.8f, 3.6f}, {-5.8f, 1.2f, 0.8f}, {1.2f, 0.2f, 6.0f}};

// Returns the button with no action attached; the caller adds its own onHeld listener. The caption
// is a child of the button object, so it is placed relative to the button.
Button* leverButton(Transform* parent, const std::string& name, const std::string& label, Vec2 pos) {
  GameObject* o = uiObject(name, parent, pos, {150, 110});
  o->addComponent<Image>()->color = Color::rgb(40, 40, 40, 200);
  auto* b = o->addComponent<Button>();
  b->pressedColor = Color::rgb(255, 200, 40);
  content::caption(&o->transform(), label, 30);
  return b;
}

void buildGroundAndPile() {
  groundPlane(100, Color::rgb(118, 104, 78), "Dirt");

  auto soil = paint(Color::rgb(92, 70, 48), "Soil");
  GameObject* pile = GameObject::create("Pile");
  // Only the parent carries the tag; the mounds below it stay untagged, so a search by tag gives
  // one pile rather than four pieces.
  pile->setTag("Parcel");
  pile->transform().setPosition({-1.5f, 0, 7.5f});
  // Offsets from the pile's root, which is neither turned nor scaled: the second mound lands at
  // (-1.5 + 1.1, -0.2, 7.5 + 0.4) = (-0.4, -0.2, 7.9). The side mounds sit lower than the middle
  // one, which makes the heap slope outwards.
  const Vec3 mounds[] = {{0, 0, 0}, {1.1f, -0.2f, 0.4f}, {-0.9f, -0.25f, -0.3f}, {0.2f, -0.3f, 1.0f}};
  for (size_t i = 0; i < std::size(mounds); ++i) {
    GameObject* m = GameObject::create("Mound" + std::to_string(i), &pile->transform());
    m->transform().setLocalPosition(mounds[i]);
    m->transform().setLocalScale({2.4f, 1.6f, 2.2f});
    m->addComponent<MeshFilter>()->mesh = Mesh::sphere();
    m->addComponent<MeshRenderer>()->material = soil;
    m->addComponent<SphereCollider>();
  }
}

}  // namespace

void setJointAngleLogging(bool on) { g_angleLog = on; }

void JointAngleLog::onFixedStep() {
  // Steps are not counted until the controller has its excavator, so t in the output starts from
  // that moment and not from the scene's start.
  if (!controller || !controller->excavator) return;
  // 50 steps of 0.02 s make one second. The first line comes at step 50 with t=1.00; both numbers
  // assume that step length and must change together with it.
  if (++steps_ % 50 != 0) return;
  const Excavator& x = *controller->excavator;
  char line[160];
  std::snprintf(line, sizeof line, "t=%.2f swing=%.2f boom=%.2f arm=%.2f bucket=%.2f", steps_ * 0.02,
                double(x.swingAngle()), double(x.boomAngle()), double(x.armAngle()), double(x.bucketAngle()));
  // Asked for with --angles: the output of the run, and a line of the log.
  std::puts(line);
  log::info(line);
}

namespace {

// Builds the yard; returns its canvas.
Transform* buildYard() {
  buildGroundAndPile();
  // The count must match the size of kTargets.
  targetMarkers(kTargets, 6);
  sun({50, -30, 0});

  // Outside view on the left half; the cab camera takes the right half.
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({11.0f, 7.0f, -4.0f});
  cam->transform().lookAt({0, 1.5f, 3.0f});
  auto* outside = cam->addComponent<Camera>();
  outside->fieldOfView = 55;
  // Left half of the window: x from 0 to 0.5 at full height.
  outside->rect = {0, 0, 0.5f, 1};

  GameObject* machine = buildExcavatorModel("Model_Excavator", {0, 0, 0}, 0);
  auto* body = machine->addComponent<Rigidbody>();
  body->setMass(21000);
  body->setConstraints(Rigidbody::kFreezeAll);  // stands on its tracks; the rig turns it
  auto* controller = machine->addComponent<ExcavatorController>();
  controller->rigidBodyComponent = machine;

  // UI: lever panel and gamepad mode indicators.
  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();

  GameObject* panel = uiObject("LeverPanel", canvas, {-480, -330}, {900, 380});
  // One row per lever. The panel and the controller use different words: "Boom" rows call the Arm
  // handlers and "Arm" rows call the Elbow handlers, so check the handler column when editing, not
  // the name.
  struct Spec {
    const char* name;
    const char* caption;
    Vec2 pos;
    void (ExcavatorController::*handler)();
  };
  const Spec specs[] = {
      {"BoomUp", "Boom up", {-330, 90}, &ExcavatorController::ArmUp},
      {"BoomDown", "Boom dn", {-330, -40}, &ExcavatorController::ArmDown},
      {"ArmUp", "Arm out", {-170, 90}, &ExcavatorController::ElbowUp},
      {"ArmDown", "Arm in", {-170, -40}, &ExcavatorController::ElbowDown},
      {"BucketUp", "Bucket +", {170, 90}, &ExcavatorController::BucketUp},
      {"BucketDown", "Bucket -", {170, -40}, &ExcavatorController::BucketDown},
      {"SwingLeft", "Swing L", {10, -150}, &ExcavatorController::RotateLeft},
      {"SwingRight", "Swing R", {330, -150}, &ExcavatorController::RotateRight},
  };
  // The listener outlives this function and its table, so it captures the handler pointer by
  // value. The controller is held weakly, and a lever held after the controller is gone does
  // nothing.
  for (const Spec& s : specs)
    leverButton(&panel->transform(), s.name, s.caption, s.pos)
        ->onHeld.addListener([c = controller->weakAs(controller), move = s.handler] {
          if (auto* x = c.get()) (x->*move)();
        });

  GameObject* travel = uiObject("TravelIndicator", canvas, {-880, 480}, {60, 60});
  // The controller keeps pointers to both images; the colours set here are only their starting
  // state.
  controller->travelIndicator = travel->addComponent<Image>();
  controller->travelIndicator->color = Color::black();
  caption(&uiObject("TravelCaption", canvas, {-760, 480}, {160, 60})->transform(), "Travel", 28);
  GameObject* operation = uiObject("OperationIndicator", canvas, {-880, 400}, {60, 60});
  controller->operationIndicator = operation->addComponent<Image>();
  controller->operationIndicator->color = Color::green();
  caption(&uiObject("OperationCaption", canvas, {-740, 400}, {200, 60})->transform(), "Operation", 28);

  if (g_angleLog) GameObject::create("AngleLog")->addComponent<JointAngleLog>()->controller = controller;
  return canvas;
}

}  // namespace

// The scene argument is unused, since objects are made through GameObject::create, and the
// returned canvas is dropped.
void buildYardScene(Scene&) { buildYard(); }

}  // namespace content

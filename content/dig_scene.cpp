/*
 * Assembles the digging sandbox and connects its pieces. The ground, pile, truck and outside
 * camera are made first, because the excavator's PickUP component is then given pointers to them.
 * A small mission component registers itself as the current excavator host, and a call to its
 * MissionComplete shows a caption that starts hidden.
 */
#include "content/dig_scene.h"

#include "content/bucket_load.h"
#include "content/dump_truck_model.h"
#include "content/excavator_model.h"
#include "content/ui_parts.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/machines/ExcavatorController.h"
#include "game/machines/PickUP.h"

using namespace yw;

namespace content {

// Every call counts and logs again, so completions above 1 means the mission was reported more
// than once. The caption is optional.
void DigMissionStandIn::MissionComplete() {
  ++completions;
  log::info("Dig: the truck is loaded; mission complete");
  if (loadedCaption) loadedCaption->setActive(true);
}

void DigMissionStandIn::onCreate() { MissionHost::Excavator::current = this; }

// Clears the host only if it is still this object, so destroying an older instance does not unhook
// a newer one that has registered since.
void DigMissionStandIn::onDestroy() {
  if (MissionHost::Excavator::current == this) MissionHost::Excavator::current = nullptr;
}

namespace {

// The shaft runs from 1.6 down to 0.7 above the given point, and a cube turned on its corner forms
// the head below it. The arrow starts hidden.
GameObject* dropArrow(const Vec3& over) {
  PartMesh m;
  m.cylinder(over + Vec3(0, 1.6f, 0), over + Vec3(0, 0.7f, 0), 0.15f);
  m.box(over + Vec3(0, 0.45f, 0), Vec3(0.5f), math::euler(45, 0, 45));
  GameObject* o = GameObject::create("DropArrow");
  attach(o, m, paint(Color::rgb(230, 40, 30), "Arrow"));
  o->setActive(false);
  return o;
}

}  // namespace

void buildDigScene(Scene&) {
  groundPlane(100, Color::rgb(118, 104, 78), "Dirt");
  sun({50, -30, 0});

  const Pile pile = buildPile(DigLayout::pile, DigLayout::pileRadius);
  GameObject* truck = buildDumpTruckModel(DigLayout::truck, 180);
  // The bed's centre is at z = -1.3 in the truck's own space. The heading of 180 turns that to
  // +1.3, and the truck stands at z = -1.3, so the centre lands on z = 0. Moving or turning the
  // truck means working this out again.
  const Vec3 bed{DigLayout::truck.x, DumpTruckLayout::bedFloor, 0};

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({-9.0f, 10.0f, -8.5f});
  cam->transform().lookAt({2.5f, 1.0f, 1.5f});
  auto* outside = cam->addComponent<Camera>();
  outside->fieldOfView = 55;
  outside->rect = {0, 0, 0.5f, 1};
  // The view into the bed keeps the camera's heading: on its line of sight to the bed, closer.
  GameObject::create("WheelCamNewPos")->transform().setPosition(bed - cam->transform().forward() * 10.0f);

  // Bucket pieces go on while the model is at rest at the origin.
  GameObject* machine = buildExcavatorModel("Model_Excavator", {0, 0, 0}, 0);
  PickUP* pu = addBucketLoad(machine);
  auto* body = machine->addComponent<Rigidbody>();
  body->setMass(21000);
  body->setConstraints(Rigidbody::kFreezeAll);  // stands on its tracks; the rig turns it
  machine->addComponent<ExcavatorController>()->rigidBodyComponent = machine;

  pu->myParcel = pile.root;
  pu->bigObject = pile.big;
  pu->mediumObject = pile.medium;
  pu->smallObject = pile.small;
  // With the bed floor at 1.45, the arrow's base point is 4.95 above the ground, well over the
  // heaped load.
  pu->dropArrow = dropArrow(bed + Vec3(0, 3.5f, 0));
  pu->wheelCamera = &cam->transform();
  // These paths must match the names given in buildDumpTruckModel, since the result of find is
  // dereferenced at once.
  pu->truckSand = &truck->transform().find("BedPivot/TruckSand")->gameObject();
  pu->truckStones = &truck->transform().find("BedPivot/TruckStones")->gameObject();

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();
  caption(&uiObject("Keys", canvas, {-480, -480}, {900, 60})->transform(),
          "I/K boom  T/G arm  L/J bucket  F/H swing", 30);
  GameObject* loaded = uiObject("TruckLoaded", canvas, {-480, 380}, {600, 90});
  caption(&loaded->transform(), "Truck loaded", 56, Color::yellow());
  loaded->setActive(false);
  auto* mission = GameObject::create("DigMission")->addComponent<DigMissionStandIn>();
  // Set only after the component has been added, so onCreate cannot count on it.
  mission->loadedCaption = loaded;
}

}  // namespace content

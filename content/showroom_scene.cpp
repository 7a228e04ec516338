/*
 * Places four machines on one display stand and gives the player buttons to choose between them.
 * Each model is built at the same spot, stopped from driving or falling, and then handed to
 * YardworksPlayerManager together with its paintable parts. The manager also receives the
 * highlight frames as the buttons are made, and every button simply forwards its click to it.
 * Nothing here picks a machine, so all four are left active for the manager to sort out.
 */
#include "content/showroom_scene.h"

#include <string>

#include "content/dump_truck_model.h"
#include "content/excavator_model.h"
#include "content/forklift_model.h"
#include "content/machine_paints.h"
#include "content/tractor_model.h"
#include "content/ui_parts.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/missions/YardworksPlayerManager.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

// The stand's models are for looking at: no driving, no falling, and only
// the showroom camera draws.
void parkOnStand(GameObject* model) {
  // A model can bring cameras of its own, which would otherwise draw alongside the showroom
  // camera.
  for (Camera* c : model->getComponentsInChildren<Camera>(true)) c->setEnabled(false);
  // Controller and body are both optional, so a model without either passes through unchanged. A
  // kinematic body is not moved by gravity or contacts, which keeps the machine where it was
  // placed.
  if (auto* drive = model->getComponent<VehicleController>()) drive->setEnabled(false);
  if (auto* body = model->getComponent<Rigidbody>()) body->setIsKinematic(true);
}

// A machine button with its highlight frame behind it.
Button* machineButton(const std::string& name, const std::string& label, Transform* bar, float x,
                      GameObject** highlight) {
  // The frame is 330 by 130 and the button 300 by 100 on the same centre, so a border 15 wide
  // shows all round. It is a sibling of the button and not its parent, so hiding the frame leaves
  // the button in place. The pointer goes out through the last parameter because the button is the
  // return value.
  GameObject* frame = uiObject("Select" + name, bar, {x, 0}, {330, 130});
  frame->addComponent<Image>()->color = Color::rgb(255, 200, 30);
  *highlight = frame;
  GameObject* b = uiObject(name, bar, {x, 0}, {300, 100});
  b->addComponent<Image>()->color = Color::rgb(40, 44, 52, 230);
  caption(&b->transform(), label, 40);
  return b->addComponent<Button>();
}

// The name serves as both object name and visible caption, so changing the wording also changes
// the name the object is found by.
Button* actionButton(const std::string& name, Transform* canvas, Vec2 pos, Color c) {
  GameObject* b = uiObject(name, canvas, pos, {260, 100});
  b->addComponent<Image>()->color = c;
  caption(&b->transform(), name, 44);
  return b->addComponent<Button>();
}

}  // namespace

void buildShowroomScene(Scene&) {
  groundPlane(80, Color::rgb(90, 94, 100), "ShowroomFloor");
  GameObject* stand = GameObject::create("Stand");
  stand->transform().setPosition({0, 0.05f, 0});
  stand->transform().setLocalScale({9, 0.1f, 9});
  stand->addComponent<MeshFilter>()->mesh = Mesh::cylinder();
  stand->addComponent<MeshRenderer>()->material = paint(Color::rgb(170, 172, 178), "Stand");
  sun({50, -30, 0});

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({8.5f, 5.0f, 9.5f});
  cam->transform().lookAt({0, 1.6f, 0});
  cam->addComponent<Camera>()->fieldOfView = 45;

  const Vec3 onStand{0, 0.1f, 0};
  const float heading = 20;  // three-quarter front view from the camera
  GameObject* tractor = buildTractorModel(onStand, heading);
  tractor->transform().find("Trolly")->gameObject().setActive(false);  // the stand shows the tractor alone
  GameObject* fork = buildForkliftModel(onStand, heading);
  GameObject* excavator = buildExcavatorModel("Model_Excavator", onStand, heading);
  GameObject* truck = buildDumpTruckModel(onStand, heading);
  parkOnStand(tractor);
  parkOnStand(fork);
  parkOnStand(excavator);
  parkOnStand(truck);

  GameObject* managerObj = GameObject::create("PlayerManager");
  auto* m = managerObj->addComponent<YardworksPlayerManager>();
  m->tractor = tractor;
  m->forkLifter = fork;
  m->excavator = excavator;
  m->truck = truck;
  // The parts are matched to the manager's fields purely by position, so the order returned by the
  // model's function must agree with the field order. The same holds for the excavator and the
  // truck below.
  const auto forkParts = forkliftPaintParts(fork);
  m->forkObject = forkParts[0];
  m->forkObject2 = forkParts[1];
  m->forkObject3 = forkParts[2];
  const auto exc = excavatorPaintParts(excavator);
  // The manager has nine separate fields rather than an array, so a table of their addresses lets
  // one loop fill them: part 0 goes to excObject and part 8 to excObject9.
  GameObject** excFields[9] = {&m->excObject,  &m->excObject2, &m->excObject3, &m->excObject4, &m->excObject5,
                               &m->excObject6, &m->excObject7, &m->excObject8, &m->excObject9};
  for (int i = 0; i < 9; ++i) *excFields[i] = exc[size_t(i)];
  const auto truckParts = dumpTruckPaintParts(truck);
  m->truckObject = truckParts[0];
  m->truckObject2 = truckParts[1];
  m->truckObject3 = truckParts[2];
  setMachinePaints(*m);

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();
  GameObject* title = uiObject("Title", canvas, {0, 460}, {900, 110});
  caption(&title->transform(), "Choose your machine", 64);

  GameObject* bar = uiObject("MachineBar", canvas, {0, -430}, {1500, 150});
  Transform* b = &bar->transform();
  // The buttons sit 360 apart, which leaves 30 between the 330 wide frames, and the row spans -705
  // to 705 within the 1500 wide bar. Each call writes its frame into the manager before the
  // listener is attached.
  machineButton("Tractor", "Tractor", b, -540, &m->selecttractor)->onClick.addListener([m] { m->TractorBtn(); });
  machineButton("Forklift", "Forklift", b, -180, &m->selectFork)->onClick.addListener([m] { m->ForkBtn(); });
  machineButton("Excavator", "Excavator", b, 180, &m->selectExcavator)->onClick.addListener([m] { m->ExcavatBtn(); });
  machineButton("Truck", "Truck", b, 540, &m->selectTruck)->onClick.addListener([m] { m->TruckBtn(); });
  // These listeners, like those of the machine buttons, hold a bare pointer to the manager. It
  // lives on its own object outside the canvas, so it must not be destroyed while the buttons can
  // still be clicked.
  actionButton("Back", canvas, {-800, 460}, Color::rgb(90, 90, 100))->onClick.addListener([m] { m->BackBtn(); });
  actionButton("Play", canvas, {800, 460}, Color::rgb(40, 160, 70))->onClick.addListener([m] { m->PlayBtn(); });
}

}  // namespace content

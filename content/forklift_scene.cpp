/*
 * Builds a sandbox yard, puts a forklift in it and wires one ForkController to both an on-screen
 * panel and the keyboard. The yard comes first, then the machine, the cameras and the canvas,
 * because later steps need pointers made by earlier ones. The panel buttons call the controller
 * through press and release listeners, while ForkliftPanel polls the spread, squeeze and view keys
 * each frame. The controller in turn gets pointers back into the UI: the sound holder inside the
 * panel component and the three marker objects of the gauge.
 */
#include "content/forklift_scene.h"

#include <string>

#include "content/excavator_model.h"
#include "content/forklift_model.h"
#include "content/ui_parts.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/machines/ForkController.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/orbit_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

using namespace yw;

namespace content {

namespace {

// Returns the Button rather than its object, so that the caller can attach separate press and
// release listeners for a held control.
Button* panelButton(Transform* parent, const std::string& name, const std::string& text, Vec2 pos) {
  GameObject* o = uiObject(name, parent, pos, {170, 100});
  o->addComponent<Image>()->color = Color::rgb(40, 40, 40, 210);
  auto* b = o->addComponent<Button>();
  b->pressedColor = Color::rgb(255, 190, 40);
  caption(&o->transform(), text, 30);
  return b;
}

// A block with a static box collider fitted to it.
GameObject* block(const std::string& name, const Vec3& at, const Vec3& size, std::shared_ptr<Material> m) {
  GameObject* o = GameObject::create(name);
  o->transform().setPosition(at);
  o->transform().setLocalScale(size);
  o->addComponent<MeshFilter>()->mesh = Mesh::cube();
  o->addComponent<MeshRenderer>()->material = std::move(m);
  o->addComponent<BoxCollider>();
  return o;
}

// A pallet with a crate on it, its deck `deckY` above the ground.
void pallet(const std::string& name, const Vec3& at, float deckY, const std::shared_ptr<Material>& wood,
            const std::shared_ptr<Material>& crate) {
  GameObject* p = GameObject::create(name);
  PartMesh deck;
  // The top face lies exactly at deckY: with 0.16 the slab is centred at 0.14 and 0.04 thick, so
  // it spans 0.12 to 0.16. The three bearers below reach up to 0.12 and meet its underside.
  deck.box({0, deckY - 0.02f, 0}, {1.2f, 0.04f, 1.0f});
  for (float x : {-0.55f, 0.0f, 0.55f}) deck.box({x, deckY - 0.09f, 0}, {0.1f, 0.1f, 1.0f});
  deck.box({0, deckY - 0.16f, 0}, {1.2f, 0.03f, 1.0f});
  attach(node(&p->transform(), "Deck", {0, 0, 0}), deck, wood);
  PartMesh box;
  // Centred half its 0.8 height above deckY, so the crate stands on the deck. Change both numbers
  // together.
  box.box({0, deckY + 0.4f, 0}, {1.0f, 0.8f, 0.9f});
  GameObject* load = node(&p->transform(), "Load", {0, 0, 0});
  attach(load, box, crate);
  load->addComponent<BoxCollider>();  // the forklift stops against the crate, tines under the deck
  // Deck and load sit at the local origin of the root, so moving the root last carries both.
  p->transform().setPosition(at);
}

void buildYard() {
  groundPlane(120, Color::rgb(150, 150, 145), "Concrete");

  auto lines = paint(Color::rgb(240, 200, 30), "FloorLines");
  // These are made without block() so that they get no collider and the wheels roll over them. A
  // 0.01 thick strip centred at 0.005 rests on the ground with its top just above it.
  for (float x : {-2.5f, 2.5f}) {
    GameObject* l = GameObject::create("Lane");
    l->transform().setPosition({x, 0.005f, 8});
    l->transform().setLocalScale({0.12f, 0.01f, 18});
    l->addComponent<MeshFilter>()->mesh = Mesh::cube();
    l->addComponent<MeshRenderer>()->material = lines;
  }

  const auto wood = paint(Color::rgb(170, 128, 78), "PalletWood");
  const auto crate = paint(Color::rgb(70, 110, 160), "Crate");
  pallet("Pallet1", {0, 0, 6}, 0.16f, wood, crate);
  pallet("Pallet2", {-1.6f, 0, 6.5f}, 0.16f, wood, crate);

  // A rack with one pallet on its beam, 1.8 up: the height the missions lift to.
  auto rackBlue = paint(Color::rgb(30, 80, 170), "RackBlue");
  auto rackOrange = paint(Color::rgb(230, 110, 20), "RackOrange");
  for (float x : {-1.6f, 1.6f})
    for (float z : {11.5f, 12.5f}) block("RackPost", {x + 4, 1.4f, z}, {0.1f, 2.8f, 0.1f}, rackBlue);
  // The beam is 0.1 thick around 1.75, which puts its top at 1.8. Its 3.3 length runs from 2.35 to
  // 5.65 and covers the posts at 2.4 and 5.6.
  for (float z : {11.5f, 12.5f}) block("RackBeam", {4, 1.75f, z}, {3.3f, 0.1f, 0.1f}, rackOrange);
  // The deck height is the beam top plus the 0.16 a pallet needs below its deck: 1.8 + 0.16 =
  // 1.96.
  pallet("Pallet3", {4, 0, 12}, 1.96f, wood, crate);
}

}  // namespace

// Key down starts a movement and key up ends it, so each start needs its matching stop. Without
// forks the method returns early, and the view key is then ignored too.
void ForkliftPanel::onUpdate() {
  if (!forks) return;
  if (input::getKeyDown("e")) forks->Spread();
  if (input::getKeyUp("e")) forks->SpreadStop();
  if (input::getKeyDown("q")) forks->Squeez();
  if (input::getKeyUp("q")) forks->SqueezStop();
  if (manager && input::getKeyDown("c")) manager->nextView();
}

void buildForkliftScene(Scene&) {
  buildYard();

  sun({50, -35, 0});

  GameObject* lifter = buildForkliftModel({0, 0.05f, 0}, 0);
  ForkController* forks = addForkController(lifter);

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->fieldOfView = 55;
  auto* chase = cam->addComponent<ChaseCamera>();
  chase->distance = 6.5f;
  chase->height = 3.2f;
  chase->pitchAngle = 14;
  auto* manager = GameObject::create("SceneManager")->addComponent<VehicleSceneManager>();
  manager->chaseCamera = chase;

  // Corner view circling the forklift, so the forks can be seen from the front.
  GameObject* orbit = GameObject::create("OrbitCamera");
  auto* corner = orbit->addComponent<Camera>();
  // The values are fractions of the screen: the view starts at 0.68 and 0.6 and ends at 0.98 and
  // 0.96, which leaves a narrow margin at the edges.
  corner->rect = {0.68f, 0.6f, 0.3f, 0.36f};
  corner->depth = 1;
  corner->fieldOfView = 45;
  auto* circling = orbit->addComponent<OrbitCamera>();
  circling->distance = 6;
  circling->height = 2.2f;
  circling->lookHeight = 1.2f;
  // The orbit follows the VehicleController found on the model, so buildForkliftModel has to have
  // added one by now.
  circling->setTarget(lifter->getComponent<VehicleController>());

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();

  GameObject* panelObj = uiObject("ForkPanel", canvas, {640, -330}, {560, 360});
  panelObj->addComponent<Image>()->color = Color::rgb(20, 20, 20, 120);
  auto* panel = panelObj->addComponent<ForkliftPanel>();
  panel->forks = forks;
  panel->manager = manager;
  panel->sound.mainListner = panelObj->addComponent<AudioSource>();
  panel->sound.forkSound = AudioClip::click();
  // This points into the panel component itself, so the panel must live as long as the controller
  // uses its sound.
  forks->soundSource = &panel->sound;
  Transform* p = &panelObj->transform();

  Button* up = panelButton(p, "LiftUp", "Lift", {-180, 90});
  // The listeners hold the bare controller pointer, so the controller has to outlive the buttons.
  up->onPress.addListener([forks] { forks->LiftUp(); });
  // Lifting ends by clearing the flag directly, whereas spread and squeeze end through their own
  // stop methods.
  up->onRelease.addListener([forks] { forks->moveUp = false; });
  Button* down = panelButton(p, "LiftDown", "Lower", {-180, -40});
  down->onPress.addListener([forks] { forks->LiftDown(); });
  down->onRelease.addListener([forks] { forks->moveDown = false; });
  Button* spread = panelButton(p, "Spread", "Spread", {180, 90});
  spread->onPress.addListener([forks] { forks->Spread(); });
  spread->onRelease.addListener([forks] { forks->SpreadStop(); });
  Button* squeeze = panelButton(p, "Squeeze", "Squeeze", {180, -40});
  squeeze->onPress.addListener([forks] { forks->Squeez(); });
  squeeze->onRelease.addListener([forks] { forks->SqueezStop(); });

  // The indicators move in small panel units (height -14..13, sides -18..18):
  // a scaled frame makes them readable.
  GameObject* gauge = uiObject("ForkGauge", p, {0, 20}, {40, 40});
  // Everything under the gauge grows fivefold: the 1 by 28 track shows as 5 by 140 canvas units.
  gauge->transform().setLocalScale({5, 5, 1});
  auto marker = [&](const char* name, Vec2 at, Vec2 size, Color c) {
    GameObject* o = uiObject(name, &gauge->transform(), at, size);
    o->addComponent<Image>()->color = c;
    return o;
  };
  marker("HeightTrack", {0, 0}, {1, 28}, Color::rgb(90, 90, 90));
  // Starts at -14, the lower end of the track, which is 28 high and centred on 0.
  forks->forkUIUpDown = marker("ForkUIUpDown", {0, -14}, {6, 2}, Color::rgb(255, 190, 40));
  forks->forkUILeft = marker("ForkUILeft", {0, -18}, {2, 4}, Color::rgb(80, 200, 255));
  forks->forkUIRight = marker("ForkUIRight", {0, -22}, {2, 4}, Color::rgb(80, 200, 255));

  GameObject* help = uiObject("Help", canvas, {-260, 480}, {1400, 80});
  caption(&help->transform(),
        "Drive: arrows / WASD, space brake.   Forks: PgUp / PgDn or Lift / Lower, E spread, Q squeeze.   C: view",
        26, Color::white(), TextAnchor::UpperLeft);
}

}  // namespace content

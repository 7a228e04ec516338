/*
 * Lays out a small drivable yard, then connects the forklift, the coin counter, the briefing panel
 * and the mission host by handing each component pointers to the objects it works on. Objects are
 * therefore made before the component that refers to them, which is why the coin manager joins the
 * forklift only after the canvas has its counter. MissionsSandboxManager registers itself as the
 * current construction host when created and withdraws when destroyed. A completion call made
 * through that host pointer ends in MissionComplete, which reveals the banner built hidden here.
 */
#include "content/missions_scene.h"

#include <cmath>
#include <iterator>
#include <string>

#include "content/excavator_model.h"
#include "content/forklift_model.h"
#include "content/ui_parts.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/machines/ForkController.h"
#include "game/missions/YardworksCoinManager.h"
#include "game/missions/YardworksDailogs.h"
#include "game/missions/YardworksTruckPlace.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_scene_manager.h"

using namespace yw;

namespace content {

namespace {

// One briefing per construction level index (the sandbox plays them as
// construction levels).
const char* const kBriefings[] = {
    "Welcome to the yard! Drive the forklift down the lane, pick up the coins and park on the green place.",
    "Take the tractor out of the shed and park it in the marked bay.",
    "Load the forklift onto the flatbed truck: drive it up the ramp and onto the deck.",
    "Pick up the pallet with the forks and set it down on the marked place.",
    "Lift the sacks onto the rack: raise the forks before you drive in.",
    "Drive the flatbed truck to the loading dock and park it there.",
    "Unload the forklift from the truck and drive it to the warehouse.",
    "Stack the two pallets by the gate, one beside the other.",
    "Carry the crate across the yard without dropping it.",
    "Bring the tractor back to its bay before the time runs out.",
    "Put the pallet on the top beam of the rack.",
    "Move the sacks from the truck bed to the store.",
    "Drive the truck through the gates to the site office.",
    "Pick the pallet off the truck and leave it by the mixer.",
    "Load the forklift onto the truck and take it to the next site.",
    "Set the bricks down by the scaffold.",
    "Clear the lane: move the pallets to the side.",
    "Take the tractor along the road to the farm gate.",
    "Carry the cement bags to the mixer, one pallet at a time.",
    "Park the truck in the narrow bay between the containers.",
    "Unload the pallets from the truck onto the rack.",
    "Bring the forklift down the ramp and park it in the shed.",
    "Last job of the day: put every pallet back on the rack.",
};

// The size goes into the scale of the cube mesh, so a collider or child added to the returned
// object afterwards is measured in multiples of that size, not in metres. No collider is added
// here. The position is local to the parent; the lane lines and the pad pass null.
GameObject* box(const std::string& name, Transform* parent, Vec3 at, Vec3 size, std::shared_ptr<Material> m) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalScale(size);
  o->addComponent<MeshFilter>()->mesh = Mesh::cube();
  o->addComponent<MeshRenderer>()->material = std::move(m);
  return o;
}

// Gold discs standing on edge across the lane, each a trigger tagged "coin".
void coins(const std::shared_ptr<Material>& gold) {
  // Even coins stand at x -0.6 and odd ones at 0.6, so the driver has to weave. The z values run
  // 7, 11.5, 16, 20.5 and 25, which ends the row before the near edge of the pad at 30.5.
  for (int n = 0; n < 5; ++n) {
    GameObject* c = GameObject::create("Coin" + std::to_string(n + 1));
    c->setTag("coin");
    c->transform().setPosition({n % 2 ? 0.6f : -0.6f, 1.0f, 7.0f + 4.5f * float(n)});
    // The quarter turn about x lays the cylinder's axis along the lane, so the thin 0.12 side of
    // the scale points down the lane and the round face meets the driver.
    c->transform().setEulerAngles({90, 0, 0});
    c->transform().setLocalScale({0.8f, 0.12f, 0.8f});
    c->addComponent<MeshFilter>()->mesh = Mesh::cylinder();
    c->addComponent<MeshRenderer>()->material = gold;
    auto* s = c->addComponent<SphereCollider>();
    s->setRadius(0.9f);
    s->setIsTrigger(true);
  }
}

}  // namespace

// The banner is assigned only after the component has been added, so a null pointer is accepted
// and the call then just logs. Calling it again changes nothing but the log.
void MissionsSandboxManager::MissionComplete() {
  log::info("Missions sandbox: mission complete");
  if (completeBanner) completeBanner->setActive(true);
}

// Takes over the host pointer unconditionally, replacing whichever host was registered before.
void MissionsSandboxManager::onCreate() { MissionHost::Construction::current = this; }

// The pointer is cleared only while it still names this object. If a newer host has registered
// before this one is destroyed, its registration stays in place; without the test it would be
// wiped.
void MissionsSandboxManager::onDestroy() {
  if (MissionHost::Construction::current == this) MissionHost::Construction::current = nullptr;
}

void buildMissionsScene(Scene&) {
  groundPlane(120, Color::rgb(150, 150, 145), "Concrete");
  sun({50, -35, 0});
  auto lines = paint(Color::rgb(240, 200, 30), "FloorLines");
  // Each strip is 30 long and centred on z 16, so it covers z 1 to 31 and reaches half a metre
  // past the pad's near edge. With a thickness of 0.01, a centre at 0.005 puts its underside at
  // height 0.
  for (float x : {-2.5f, 2.5f}) box("Lane", nullptr, {x, 0.005f, 16}, {0.12f, 0.01f, 30}, lines);
  coins(paint(Color::rgb(255, 196, 30), "CoinGold"));

  // The truck place: a green pad with a trigger volume over it.
  GameObject* place =
      box("TruckPlace", nullptr, {0, 0.01f, 33}, {4.4f, 0.02f, 5}, paint(Color::rgb(60, 200, 90), "PlaceGreen"));
  place->setTag("TruckPlace");
  auto* volume = place->addComponent<BoxCollider>();
  // The pad's scale multiplies these numbers: 50 x 0.02 lifts the centre 1 m above the pad's own,
  // and 100 x 0.02 makes the volume 2 m high, from about y 0.01 to 2.01. Sideways a size of 1
  // matches the 4.4 by 5 pad. Changing the pad's thickness changes the trigger height with it.
  volume->setCenter({0, 50, 0});  // local units: the pad is 0.02 high
  volume->setSize({1, 100, 1});   // two metres of volume over the pad
  volume->setIsTrigger(true);

  GameObject* lifter = buildForkliftModel({0, 0.05f, 0}, 0);
  addForkController(lifter);
  auto* truckPlace = lifter->addComponent<YardworksTruckPlace>();
  // The mission component is given the moving fork carriage, not the forklift's root. If the model
  // has no such path, the field keeps its own default.
  if (Transform* carriage = lifter->transform().find("Mast/ForkCarriage")) truckPlace->forkLifter = &carriage->gameObject();

  // Pickup effect: sparks over the cab, shown while a coin is being counted.
  GameObject* sparks = node(&lifter->transform(), "PowerParticles", {0, 2.8f, 0});
  auto spark = paint(Color::rgb(255, 235, 120), "Spark");
  for (int n = 0; n < 6; ++n) {
    GameObject* s = GameObject::create("Spark", &sparks->transform());
    // The angle is n in radians, so the spheres sit one radian (about 57 degrees) apart on a
    // circle of radius 0.5 and leave a wider gap between the last and the first. The heights
    // repeat 0, 0.2, 0.4.
    s->transform().setLocalPosition({0.5f * std::cos(float(n)), 0.2f * float(n % 3), 0.5f * std::sin(float(n))});
    s->transform().setLocalScale(Vec3(0.18f));
    s->addComponent<MeshFilter>()->mesh = Mesh::sphere();
    s->addComponent<MeshRenderer>()->material = spark;
  }
  sparks->setActive(false);

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->fieldOfView = 55;
  auto* chase = cam->addComponent<ChaseCamera>();
  chase->distance = 7.5f;
  chase->height = 3.6f;
  chase->pitchAngle = 14;
  GameObject::create("SceneManager")->addComponent<VehicleSceneManager>()->chaseCamera = chase;

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();

  // Coin counter, top right, with the icon that flashes beside it.
  GameObject* counterBox = uiImage("CoinCounter", canvas, {760, 470}, {320, 90}, Color::rgb(20, 20, 20, 170));
  uiImage("CoinIcon", &counterBox->transform(), {-110, 0}, {60, 60}, Color::rgb(255, 196, 30));
  GameObject* counterText = uiObject("CoinText", &counterBox->transform(), {40, 0}, {200, 80});
  auto* coinText = counterText->addComponent<Text>();
  coinText->fontSize = 54;
  coinText->alignment = TextAnchor::MiddleLeft;
  GameObject* flash = uiImage("CoinFlash", canvas, {560, 470}, {90, 90}, Color::rgb(255, 235, 120));
  flash->setActive(false);
  // Sits on the forklift beside the truck place component. It is given the text to write to and
  // two objects that start hidden, the flash and the sparks.
  auto* coinsManager = lifter->addComponent<YardworksCoinManager>();
  coinsManager->coin = coinText;
  coinsManager->coin_image = flash;
  coinsManager->power_particles = sparks;

  // The text is a child made by caption, so switching this outer object shows or hides the whole
  // timer. It is this object that the dialogs component receives below.
  GameObject* timer = uiObject("TimeText", canvas, {0, 400}, {400, 90});
  caption(&timer->transform(), "Time 02:00", 50);
  timer->setActive(false);

  GameObject* banner = uiImage("MissionComplete", canvas, {0, 150}, {900, 160}, Color::rgb(30, 120, 50, 220));
  caption(&banner->transform(), "Mission complete", 80);
  banner->setActive(false);
  auto* manager = GameObject::create("GamePlay")->addComponent<MissionsSandboxManager>();
  manager->completeBanner = banner;

  // The chat panel: a speaker badge, the typed line and the continue button.
  GameObject* chat = uiImage("Chatting", canvas, {0, -330}, {1500, 300}, Color::rgb(15, 25, 45, 225));
  chat->setActive(false);
  GameObject* badge = uiImage("Speaker", &chat->transform(), {-620, 40}, {180, 180}, Color::rgb(240, 160, 30));
  caption(&badge->transform(), "Boss", 44, Color::rgb(20, 20, 20));
  GameObject* line = uiObject("Dailog", &chat->transform(), {110, 30}, {1180, 200});
  auto* dailog = line->addComponent<Text>();
  dailog->fontSize = 44;
  dailog->alignment = TextAnchor::UpperLeft;
  GameObject* nextObj = uiImage("Next", &chat->transform(), {560, -100}, {300, 80}, Color::rgb(40, 150, 230));
  auto* next = nextObj->addComponent<Button>();
  next->pressedColor = Color::rgb(255, 190, 40);
  caption(&nextObj->transform(), "Continue", 40);

  // The panel's parent is the canvas object, so the dialogs component and its audio source live
  // there and not on the panel. They stay on an active object while the panel itself is hidden.
  auto* dialogs = chat->transform().parent()->gameObject().addComponent<YardworksDailogs>();
  dialogs->dailog = dailog;
  // Copies the whole table in order. The position in the table is the level index, so inserting a
  // line in the middle shifts every later briefing by one level.
  dialogs->sentences1.assign(std::begin(kBriefings), std::end(kBriefings));
  dialogs->TypingSpeed = 0.03f;
  dialogs->next = next;
  dialogs->chatting = chat;
  dialogs->textAudioSourse = chat->transform().parent()->gameObject().addComponent<AudioSource>();
  dialogs->textAudioClip = AudioClip::click();
  dialogs->timeText = timer;
  // The listener holds a bare pointer. The button is a descendant of the canvas object that
  // carries the dialogs component, so both go when the canvas goes.
  next->onClick.addListener([dialogs] { dialogs->offPanal(); });

  GameObject* help = uiObject("Help", canvas, {-260, 480}, {1300, 80});
  caption(&help->transform(), "Drive: arrows / WASD, space brake. Collect the coins, park on the green place.", 26,
          Color::white(), TextAnchor::UpperLeft);
}

}  // namespace content

/*
 * Builds a small drivable mission in code and writes the level file that goes with it.
 * registerMissionStandIn only stores a callback; the vehicle, trigger volumes and UI are created
 * when the scene is built, and the components are then wired together by raw pointers. Completion
 * raises the saved level at once and shows its panel after a delay, while the fail zone shows its
 * panel directly. The current mission and the time scale are global, so the mission resets both
 * when it is destroyed.
 */
#include "tests/autopilot/mission_stand_in.h"

#include <filesystem>
#include <fstream>

#include "content/ui_parts.h"
#include "engine/core/settings_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksDailogs.h"
#include "game/missions/YardworksTruckPlace.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"
#include "game/core/SceneIds.h"

namespace yw::test {

namespace {

GameObject* panel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color c) {
  GameObject* o = content::uiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = c;
  return o;
}

// `at` is the middle of the base, so the object is lifted by half its height: a box 4 high at y 0
// is centred at y 2. As a trigger it reports contact without blocking the vehicle.
GameObject* volume(const std::string& name, Vec3 at, Vec3 size) {
  GameObject* o = GameObject::create(name);
  o->transform().setPosition(at + Vec3{0, size.y / 2, 0});
  auto* box = o->addComponent<BoxCollider>();
  box->setSize(size);
  box->setIsTrigger(true);
  return o;
}

VehicleController* vehicle(bool tractor) {
  GameObject* t = GameObject::create(tractor ? "Tractor" : "flatTruck");
  t->setTag("Player");
  t->transform().setPosition({0, 0.45f, 0});
  t->addComponent<Rigidbody>()->setMass(1500);
  auto* body = t->addComponent<BoxCollider>();
  // With its centre at 0.8 the box spans 0.3 to 1.3 above the vehicle's origin, which keeps it
  // clear of the ground.
  body->setSize({2, 1, 4});
  body->setCenter({0, 0.8f, 0});
  const struct {
    const char* name;
    Vec3 at;
  } wheels[] = {{"WheelFL", {-1, 0, 1.5f}}, {"WheelFR", {1, 0, 1.5f}}, {"WheelRL", {-1, 0, -1.5f}},
                {"WheelRR", {1, 0, -1.5f}}};
  for (const auto& w : wheels) GameObject::create(w.name, &t->transform())->transform().setLocalPosition(w.at);
  GameObject* load = GameObject::create(tractor ? "Trolly" : "Bed", &t->transform());
  // The trailer sits behind the body, whose rear end is at z -2; the bed lies over it. Either one
  // moves with the vehicle as its child.
  load->transform().setLocalPosition({0, 1.2f, tractor ? -3.2f : -0.5f});
  auto* c = t->addComponent<VehicleController>();
  c->tuning.wheelRadius = 0.4f;
  t->addComponent<YardworksTruckPlace>()->forkLifter = load;
  return c;
}

}  // namespace

// invoke() looks the method up by this name, so the string must match the one in MissionComplete.
StandInMission::StandInMission() { registerMethod("ShowComplete", &StandInMission::ShowComplete); }

void StandInMission::onCreate() { MissionHost::Construction::current = this; }

// The guard makes completion count once; a repeated call would raise the level again and schedule
// a second panel. The key changes immediately, for example from 3 to 4, before the panel appears.
void StandInMission::MissionComplete() {
  if (completed_) return;
  completed_ = true;
  prefs().setInt(ProgressKeys::CurrentLevel, prefs().getInt(ProgressKeys::CurrentLevel) + 1);
  invoke("ShowComplete", 4);
}

void StandInMission::ShowComplete() {
  time::setTimeScale(0);
  if (completePanel) completePanel->setActive(true);
}

// Clears the pointer only if it is still this mission, so one that has since taken over stays
// registered. The time scale outlives the scene, and without the reset the next one would start
// frozen.
void StandInMission::onDestroy() {
  if (MissionHost::Construction::current == this) MissionHost::Construction::current = nullptr;
  time::setTimeScale(1);
}

// The collider may belong to a child of the vehicle, hence the search through parents. Other
// objects are ignored.
void StandInFailZone::onTriggerEnter(Collider& other) {
  if (other.gameObject().getComponentInParent<VehicleController>() && failPanel) failPanel->setActive(true);
}

void registerMissionStandIn(Engine& engine, StandInOptions o) {
  // The options are captured by value because the callback runs after this function has returned.
  engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [o](Scene&) {
    content::groundPlane(200, Color::rgb(150, 150, 145), "Concrete");
    GameObject* cam = GameObject::create("Main Camera");
    cam->addComponent<Camera>();
    auto* chase = cam->addComponent<ChaseCamera>();
    GameObject::create("SceneManager")->addComponent<VehicleSceneManager>()->chaseCamera = chase;
    vehicle(o.tractor);
    volume("Place", o.place, {5, 4, 6})->setTag("TruckPlace");

    GameObject* canvasObj = GameObject::create("Canvas");
    canvasObj->addComponent<RectTransform>();
    canvasObj->addComponent<Canvas>();
    Transform* canvas = &canvasObj->transform();
    GameObject* complete = panel("CompletePanel", canvas, {0, 0}, {800, 400}, Color::rgb(30, 120, 50));
    complete->setActive(false);
    GameObject* fail = panel("FailPanel", canvas, {0, 0}, {800, 400}, Color::rgb(150, 30, 30));
    fail->setActive(false);
    auto* mission = GameObject::create("GamePlay")->addComponent<StandInMission>();
    mission->completePanel = complete;
    mission->missionFail = fail;
    // With the default options the zone covers x 4 to 10 and z 9 to 15. The straight line from the
    // origin to (15, 40) is at x 4.5 when z is 12, so it crosses the zone.
    volume("FailZone", o.failZone, {6, 4, 6})->addComponent<StandInFailZone>()->failPanel = fail;

    GameObject* chat = panel("Chatting", canvas, {0, -330}, {1500, 300}, Color::rgb(15, 25, 45));
    chat->setActive(false);
    auto* line = content::uiObject("Dailog", &chat->transform(), {0, 30}, {1200, 200})->addComponent<Text>();
    GameObject* holder = content::uiObject("ButtonHolder", &chat->transform(), {560, -100}, {300, 80});
    GameObject* next = panel("ContinueButton", &holder->transform(), {0, 0}, {300, 80}, Color::rgb(40, 150, 230));
    auto* button = next->addComponent<Button>();
    // Hidden turns off the parent and leaves the button's own active flag alone; Disabled keeps
    // the button in view but not interactable.
    if (o.button == StandInOptions::Button::Hidden) holder->setActive(false);
    if (o.button == StandInOptions::Button::Disabled) button->interactable = false;
    auto* dialogs = canvasObj->addComponent<YardworksDailogs>();
    dialogs->dailog = line;
    dialogs->sentences1.assign(27, "Park the truck on the place.");
    dialogs->TypingSpeed = 0.01f;
    dialogs->next = button;
    dialogs->chatting = chat;
    dialogs->timeText = content::uiObject("TimeText", canvas, {0, 400}, {400, 90});
    // The raw pointer is usable because the dialog component sits on the canvas that also holds
    // the button.
    button->onClick.addListener([dialogs] { dialogs->offPanal(); });
  });
}

std::string writeLevelFile(const std::string& dir, const std::string& id, const std::string& entry) {
  const std::string levels = dir + "/levels";
  std::filesystem::create_directories(levels);
  // `entry` is inserted as it stands, so it must already be valid JSON. The temporary stream
  // closes at the end of the statement, so the file is complete before the folder is returned.
  std::ofstream(levels + "/" + id + ".json")
      << "{\"levels\": [\"" << id << "\"], \"autopilot\": {\"" << id << "\": " << entry << "}}\n";
  return levels;
}

}  // namespace yw::test

/*
 * Builds the mission scene in one pass and leaves two mission groups in place for a switch object
 * to choose from. Shared camera, canvas and panels come first, then the construction machines,
 * then the level files, whose roots, markers and briefings reach the construction manager by level
 * number. Results travel in one MissionSceneParts that fills up as the build goes, so the forklift
 * and excavator builders must run after the fields they read are set. A file-wide string keeps the
 * build's first fault, and a separate check reads the level files without building a scene.
 */
#include "content/mission_scene.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/bulldozer_model.h"
#include "content/drive_controls.h"
#include "content/excavator_model.h"
#include "content/services.h"
#include "content/flatbed_truck_model.h"
#include "content/forklift_model.h"
#include "content/ingame_ui.h"
#include "content/level_file.h"
#include "content/machine_paints.h"
#include "content/mission_levels.h"
#include "content/mission_scene_parts.h"
#include "content/site_props.h"
#include "content/tractor_model.h"
#include "content/ui_parts.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/MissionHost.h"
#include "game/machines/BulldozerControl.h"
#include "game/machines/ForkController.h"
#include "game/menus/InGameUIManager.h"
#include "game/menus/LevelTimer.h"
#include "game/missions/ExcavatorManagerYardworks.h"
#include "game/missions/YardworksCoinManager.h"
#include "game/missions/YardworksDailogs.h"
#include "game/missions/YardworksGamePlay.h"
#include "game/missions/YardworksTruckPlace.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

using namespace yw;

namespace content {

namespace {

// Also the length of the arrays in Site, and the position of a level in the ID list is its number,
// so a new level must continue the run without a gap.
constexpr int kConstructionLevels = 23;  // 0..22 have set-ups that need a level object
// Larger than the level count on purpose: slots 23 to 26 have no level object but still need a
// sentence to type.
constexpr int kBriefingSlots = 27;       // the dialog indexes by "CurrentLevel", up to 26

// Cleared when a build starts and handed out by reference, so a caller that wants to keep the text
// past the next build must copy it.
std::string g_error;

// Levels that share a yard share its file.
std::string fileFor(int level) {
  // Level 4 reaches "L4" and level 7 reaches "L7" through the default, so 4 and 6 share one file
  // and 7, 12 and 22 another. The 23 levels therefore need 20 files.
  switch (level) {
    case 6: return "L4";
    case 12:
    case 22: return "L7";
    default: return "L" + std::to_string(level);
  }
}

// Consulted only when a level has no "lifter" marker; the forklift's start is then worked out from
// the truck's pose.
bool carriesForklift(int level) { return level == 5 || level == 8 || level == 13 || level == 18; }

// The arrow that points at the truck place, floating over the view: a thick
// chevron that reads from the chase camera's low angle too.
Transform* guidanceArrow(Transform* camera) {
  // A child of the camera, so the position is in camera space: the arrow stays 2.3 up and 9 ahead
  // wherever the view goes.
  GameObject* arrow = GameObject::create("Arrow", camera);
  arrow->transform().setLocalPosition({0, 2.3f, 9});
  auto body = paint(Color::rgb(255, 190, 30), "ArrowPaint");
  auto rim = paint(Color::rgb(190, 110, 10), "ArrowRim");
  // Poses are local to the arrow, so turning the arrow's transform turns the whole chevron.
  auto part = [&](const char* name, Vec3 at, Vec3 euler, Vec3 size, const std::shared_ptr<Material>& m) {
    GameObject* o = GameObject::create(name, &arrow->transform());
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles(euler);
    o->transform().setLocalScale(size);
    o->addComponent<MeshFilter>()->mesh = Mesh::cube();
    o->addComponent<MeshRenderer>()->material = m;
  };
  part("Shaft", {0, 0, -0.35f}, {0, 0, 0}, {0.34f, 0.26f, 1.1f}, body);
  // The two bars mirror each other: side 1 gives x 0.26 and yaw -45, side -1 gives x -0.26 and yaw
  // 45.
  for (float side : {-1.0f, 1.0f})
    part("Head", {0.26f * side, 0, 0.32f}, {0, -45 * side, 0}, {0.3f, 0.26f, 0.95f}, body);
  // The darker strip sits at the underside, where a low camera sees it against the brighter body.
  part("Keel", {0, -0.15f, -0.1f}, {0, 0, 0}, {0.2f, 0.05f, 1.5f}, rim);
  return &arrow->transform();
}

// Leaves the button without a click listener: addBriefing adds one per manager, because both
// groups use this one panel.
BriefingPanel briefingPanel(Transform* canvas) {
  BriefingPanel b;
  b.chatting = uiImage("Chatting", canvas, {0, 120}, {1500, 300}, Color::rgb(15, 25, 45, 230));
  b.chatting->setActive(false);
  Transform* c = &b.chatting->transform();
  GameObject* badge = uiImage("Speaker", c, {-620, 40}, {180, 180}, Color::rgb(240, 160, 30));
  caption(&badge->transform(), "Boss", 44, Color::rgb(20, 20, 20));
  GameObject* line = uiObject("Dailog", c, {110, 30}, {1180, 200});
  b.line = line->addComponent<Text>();
  b.line->fontSize = 44;
  b.line->alignment = TextAnchor::UpperLeft;
  GameObject* next = uiImage("ContinueButton", c, {560, -100}, {300, 80}, Color::rgb(40, 150, 230));
  b.next = next->addComponent<Button>();
  b.next->pressedColor = Color::rgb(255, 190, 40);
  caption(&next->transform(), "Continue", 40);
  return b;
}

// The coin counter, top right under the banner's strip (at most 90 px, 127 units
// when the window is just over 720 high), with the icon that
// flashes beside it.
CoinCounter coinCounter(Transform* canvas) {
  GameObject* box = uiImage("CoinCounter", canvas, {560, 355}, {300, 90}, Color::rgb(20, 20, 20, 170));
  uiImage("CoinIcon", &box->transform(), {-100, 0}, {60, 60}, Color::rgb(255, 196, 30));
  CoinCounter c;
  c.text = uiLabel("CoinText", &box->transform(), {40, 0}, {190, 80}, 50, "0");
  c.text->alignment = TextAnchor::MiddleLeft;
  c.flash = uiImage("CoinFlash", canvas, {340, 355}, {90, 90}, Color::rgb(255, 235, 120));
  c.flash->setActive(false);
  return c;
}

// The vehicles get a manager component each, but these share one text and one flash image, so a
// change made through one vehicle shows on the same counter. The sparks belong to the vehicle and
// move with it.
void coinsOn(GameObject* vehicle, const CoinCounter& c, float sparksHeight) {
  auto* m = vehicle->addComponent<YardworksCoinManager>();
  m->coin = c.text;
  m->coin_image = c.flash;
  // Sparks over the cab while a coin is counted.
  GameObject* sparks = GameObject::create("PowerParticles", &vehicle->transform());
  sparks->transform().setLocalPosition({0, sparksHeight, 0});
  auto spark = paint(Color::rgb(255, 235, 120), "Spark");
  // Spreads the sparks on a ring of radius 0.6, one radian apart, which nearly closes the circle
  // after six. Heights cycle through 0, 0.25 and 0.5: spark 4 has 4 % 3 = 1, so it sits at height
  // 0.25, at about x -0.39 and z -0.45.
  for (int n = 0; n < 6; ++n) {
    GameObject* p = GameObject::create("Spark", &sparks->transform());
    p->transform().setLocalPosition({0.6f * std::cos(float(n)), 0.25f * float(n % 3), 0.6f * std::sin(float(n))});
    p->transform().setLocalScale(Vec3(0.2f));
    p->addComponent<MeshFilter>()->mesh = Mesh::sphere();
    p->addComponent<MeshRenderer>()->material = spark;
  }
  sparks->setActive(false);
  m->power_particles = sparks;
}

// Everything the construction manager needs that no level of the site uses:
// the props and panels of the dormant tasks (levels 24 to 26).
void dormant(YardworksGamePlay* gm, Transform* levels, Transform* canvas) {
  Transform* d = &GameObject::create("Dormant", levels)->transform();
  gm->excavator = hiddenObject("Excavator", d);
  gm->forkLiftObjects = hiddenObject("ForkLiftObjects", d);
  gm->excavatorObjects = hiddenObject("ExcavatorObjects", d);
  gm->dumpTruck = hiddenObject("DumpTruck", d);
  // Both fields name the same object, so showing or hiding it through one affects the other.
  gm->dumpTruckLocal = gm->dumpTruck;
  GameObject::create("Door", &gm->dumpTruck->transform());
  GameObject::create("BackBody", &gm->dumpTruck->transform());
  gm->dumpTruckLoad = hiddenObject("DumpTruckLoad", d);
  gm->dumpTruckObjects = hiddenObject("DumpTruckObjects", d);
  gm->dumpTruckUnload = hiddenObject("DumpTruckUnload", d);
  gm->excavatorUI = hiddenObject("ExcavatorUI", canvas);
  gm->excavatorLevers = hiddenObject("ExcavatorLevers", canvas);
  gm->dumpTruckUI = hiddenObject("DumpTruckUI", canvas);
}

// Buttons of the result and pause panels, all calling the construction manager
// (also from the excavator group, where its object is hidden).
void panelButtons(const InGameUI& ui, WeakRef<YardworksGamePlay> gm) {
  // Turns a member function into a click handler. The inner lambda copies the weak reference and
  // the member pointer, since it outlives both this helper and the function around it; once the
  // manager is destroyed a click does nothing.
  auto call = [gm](void (YardworksGamePlay::*fn)()) {
    return [gm, fn] {
      if (auto* g = gm.get()) (g->*fn)();
    };
  };
  const Color go = Color::rgb(60, 160, 80), again = Color::rgb(200, 120, 40), home = Color::rgb(70, 90, 120);
  // The handler names are easily mixed up: Reset serves the three home buttons, ResetLevel the
  // replay button, and Restart the restart buttons of the fail and pause panels.
  button("NextButton", ui.completeBox, {0, 60}, {440, 110}, go, "Next", 54, call(&YardworksGamePlay::Next));
  button("ReplayButton", ui.completeBox, {-230, -110}, {400, 100}, again, "Replay", 46,
         call(&YardworksGamePlay::ResetLevel));
  button("CompleteHomeButton", ui.completeBox, {230, -110}, {400, 100}, home, "Home", 46,
         call(&YardworksGamePlay::Reset));
  button("FailRestartButton", ui.failBox, {-230, -110}, {400, 100}, again, "Restart", 46,
         call(&YardworksGamePlay::Restart));
  button("FailHomeButton", ui.failBox, {230, -110}, {400, 100}, home, "Home", 46, call(&YardworksGamePlay::Reset));
  button("PauseRestartButton", ui.pauseBox, {-230, -290}, {400, 80}, again, "Restart", 40,
         call(&YardworksGamePlay::Restart));
  button("PauseHomeButton", ui.pauseBox, {230, -290}, {400, 80}, home, "Home", 40, call(&YardworksGamePlay::Reset));
}

// The forklift's lift buttons, pressed and released.
GameObject* liftHandles(Transform* parent, WeakRef<YardworksGamePlay> gm) {
  // Created with zero size and then stretched over its parent, so the levers inside are placed
  // relative to the full control area.
  GameObject* root = uiObject("ForkLiftHandles", parent, {0, 0}, {0, 0});
  root->getComponent<RectTransform>()->stretchToParent();
  auto lever = [&](const char* name, Vec2 pos, const char* text, void (YardworksGamePlay::*press)(),
                   void (YardworksGamePlay::*release)()) {
    GameObject* o = uiImage(name, &root->transform(), pos, {150, 130}, Color::rgb(30, 34, 40, 200));
    auto* b = o->addComponent<Button>();
    b->pressedColor = Color::rgb(255, 200, 40);
    // Press and release are separate events with a handler each, so pressing "Lift" calls LiftUp
    // and letting go calls LiftUpStop. Both listeners hold copies, because `press`, `release` and
    // `gm` are gone by the time a button is used.
    b->onPress.addListener([gm, press] {
      if (auto* g = gm.get()) (g->*press)();
    });
    b->onRelease.addListener([gm, release] {
      if (auto* g = gm.get()) (g->*release)();
    });
    caption(&o->transform(), text, 36);
  };
  lever("LiftUp", {820, 20}, "Lift", &YardworksGamePlay::LiftUp, &YardworksGamePlay::LiftUpStop);
  lever("LiftDown", {820, -130}, "Lower", &YardworksGamePlay::LiftDown, &YardworksGamePlay::LiftDownStop);
  return root;
}

// Indexed by level number throughout. The pointers start null and stay null if loading gives no
// set, while the briefings always have 27 slots, blank until filled.
struct Site {
  std::array<GameObject*, kConstructionLevels> levels{};
  std::array<Transform*, kConstructionLevels> truckMarkers{};
  std::array<Transform*, kConstructionLevels> lifterMarkers{};
  std::vector<std::string> briefings = std::vector<std::string>(kBriefingSlots);
};

// Loads the construction levels' files into level objects under `parent`.
// Stops at the first fault (kept in g_error).
Site constructionLevels(Transform* parent, const SceneRefs& refs, LevelSet& out) {
  // The file lookup strips the leading "L" and parses the rest, so "L12" becomes 12 and then the
  // file "L7". IDs must keep this form, because std::stoi throws on text that does not start with
  // a number.
  Site site;
  std::vector<std::string> ids;
  for (int level = 0; level < kConstructionLevels; ++level) ids.push_back("L" + std::to_string(level));
  auto set = loadLevelSet(
      ids, [](const std::string& id) { return fileFor(std::stoi(id.substr(1))); }, parent, refs,
      {0, kSiteGround, 0}, &g_error);
  // Without a set the caller gets null pointers and blank briefings, and `out` is left untouched.
  if (!set) return site;
  // Copied rather than moved, because the loop below still reads the roots and entries from `set`.
  out = *set;
  Transform* markers = &GameObject::create("Markers", parent)->transform();
  // Stored levels past the site's last have no work; their briefing says where to go.
  for (int level = kConstructionLevels; level < kBriefingSlots; ++level)
    site.briefings[size_t(level)] = "There is no work on this part of the site. Open the pause menu to go home.";
  // The IDs were added in level order, so one index fits the set's roots and entries as well as
  // the site's arrays.
  for (int level = 0; level < kConstructionLevels; ++level) {
    const LevelEntry& entry = set->entries[size_t(level)];
    const std::string& id = ids[size_t(level)];
    site.levels[size_t(level)] = set->roots[size_t(level)];
    site.briefings[size_t(level)] = entry.briefing;
    // Levels without markers start on the car park by the site entrance.
    const LevelMarker truck = entry.marker("truck") ? *entry.marker("truck")
                                                    : LevelMarker{{-40, kSiteGround + 0.2f, -60}, {0, 0, 0}};
    site.truckMarkers[size_t(level)] = markerObject("Truck" + id, markers, truck);
    LevelMarker lifter = entry.marker("lifter") ? *entry.marker("lifter")
                                                : LevelMarker{{-30, kSiteGround + 0.1f, -60}, {0, 0, 0}};
    // A marker from the level file wins; this applies only to the forklift-carrying levels that
    // give none.
    if (!entry.marker("lifter") && carriesForklift(level)) {
      // On the bed, where the forklift copy stands.
      const Quat q = math::euler(truck.euler);
      // The offset is in the truck's own space, so it is rotated before it is added, and the
      // forklift takes the truck's heading. With the fallback truck at y 43.95 + 0.2 = 44.15 and
      // no rotation, the forklift stands at y 44.15 + bedTop.
      lifter = {truck.position + q * Vec3(0, FlatbedLayout::bedTop, FlatbedLayout::forkliftZ), truck.euler};
    }
    site.lifterMarkers[size_t(level)] = markerObject("Lifter" + id, markers, lifter);
  }
  return site;
}

// Wires the construction manager to the scene.
void wireGamePlay(YardworksGamePlay* gm, const Site& site) {
  // The three lists have the same length and order, so the manager can use one level number for
  // the level object and both start poses. Entries are null when loading gave no set.
  gm->levels.assign(site.levels.begin(), site.levels.end());
  gm->levelPositionsTruck.assign(site.truckMarkers.begin(), site.truckMarkers.end());
  gm->levelPositionsLifter.assign(site.lifterMarkers.begin(), site.lifterMarkers.end());
}

}  // namespace

const std::string& missionSceneError() { return g_error; }

// The tag search is skipped when no construction mission is current. `last_` starts true to match
// an arrow that is built visible, so a first update without a target hides it. Later updates touch
// the arrow only on a change. The component sits on the camera, not on the arrow it switches.
void ArrowWhileTarget::onUpdate() {
  if (!arrow) return;
  const bool on = MissionHost::Construction::current && GameObject::findWithTag("TruckPlace");
  if (on != last_) arrow->setActive(on);
  last_ = on;
}

// Compares the state in the hierarchy, so hiding a parent of `watched` hides `shown` too. `last_`
// starts true, so the first update acts only if `watched` is inactive; an object that was already
// hidden is not shown until `watched` goes off and comes on again.
void ShowWhileActive::onUpdate() {
  if (!watched || !shown) return;
  const bool on = watched->activeInHierarchy();
  if (on != last_) shown->setActive(on);
  last_ = on;
}

// Call it after the chat panel, timer box and pause button have been stored in `parts`, as their
// pointers are copied here. The sentences keep their order, and for the construction group the
// position is the level number.
YardworksDailogs* addBriefing(GameObject* manager, const MissionSceneParts& parts, std::vector<std::string> sentences) {
  const BriefingPanel& b = parts.chat;
  auto* d = manager->addComponent<YardworksDailogs>();
  d->dailog = b.line;
  d->sentences1 = std::move(sentences);
  d->TypingSpeed = 0.03f;
  d->next = b.next;
  d->chatting = b.chatting;
  d->textAudioSourse = manager->addComponent<AudioSource>();
  d->textAudioClip = AudioClip::click();
  d->timeText = parts.timerBox;
  // Only the running group's dialog answers: the other's object is hidden.
  auto dialog = d->weakAs(d);
  GameObject* pauseBtn = parts.pauseBtn;
  // A second call adds a second listener to the same button, so one click runs through both and
  // the visibility test picks the one that acts. The dialog is held weakly, but the pause button
  // is a plain pointer and must live as long as this button.
  b.next->onClick.addListener([dialog, pauseBtn] {
    auto* dd = dialog.get();
    if (!dd || !dd->gameObject().activeInHierarchy()) return;
    dd->offPanal();
    if (pauseBtn) pauseBtn->setActive(true);
  });
  return d;
}

// The order of the steps carries the dependencies: shared UI, machines, scene references, level
// files, forklift missions, manager fields, and last the excavator group and the mode switch that
// needs objects from both groups.
void buildMissionScene(Scene&) {
  // Otherwise a fault from an earlier build would still be reported and would hide a new one from
  // the excavator group.
  g_error.clear();
  ensureServices();  // a run started on a level never saw the start-up scene
  MissionSceneParts parts;

  GameObject* ground = siteGround(2400);
  ground->transform().setPosition({0, kSiteGround, 0});
  sun({48, -35, 0});

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->fieldOfView = 55;
  auto* chase = cam->addComponent<ChaseCamera>();
  Transform* arrow = guidanceArrow(&cam->transform());
  cam->addComponent<ArrowWhileTarget>()->arrow = &arrow->gameObject();
  auto* sceneManager = GameObject::create("SceneManager")->addComponent<VehicleSceneManager>();
  sceneManager->chaseCamera = chase;

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();
  parts.canvas = canvas;
  // Made before the briefing panel because later children of the canvas draw over earlier ones;
  // moving it down would put machine controls on top of an open briefing.
  GameObject* controls = uiObject("MachineControls", canvas, {0, 0}, {0, 0});
  controls->getComponent<RectTransform>()->stretchToParent();
  parts.controls = &controls->transform();
  // Under the in-level UI, so the result and pause panels cover an open briefing.
  parts.chat = briefingPanel(canvas);
  parts.ui = buildInGameUI(canvas);
  const InGameUI& ui = parts.ui;
  ui.manager->briefing = parts.chat.chatting;
  // Takes the parent of the timer's text, so switching this object affects the box and the number
  // together.
  GameObject* timerBox = &ui.timer->timerText->gameObject().transform().parent()->gameObject();
  // Looked up by name, so this has to come after buildInGameUI.
  GameObject* pauseBtn = GameObject::find("PauseButton");
  parts.timerBox = timerBox;
  parts.pauseBtn = pauseBtn;
  parts.coins = coinCounter(canvas);
  const CoinCounter& coins = parts.coins;
  parts.sceneManager = sceneManager;
  parts.chase = chase;

  // Construction-site controls.
  GameObject* forkControl = uiObject("ForkControl", canvas, {0, 0}, {0, 0});
  forkControl->getComponent<RectTransform>()->stretchToParent();
  parts.forkControl = forkControl;
  parts.drive = buildDriveControls(&forkControl->transform());
  const DriveControls& drive = parts.drive;
  GameObject* objective = uiImage("ObjectiveHolder", canvas, {0, 300}, {1100, 90}, Color::rgb(20, 24, 30, 200));
  Text* objectiveText = uiLabel("Objective", &objective->transform(), {0, 0}, {1060, 80}, 40, "");
  objective->setActive(false);
  GameObject* tutorial = uiImage("TutorialHolder", canvas, {0, 250}, {900, 90}, Color::rgb(20, 24, 30, 200));
  Text* tutorialText = uiLabel("LiftControlText", &tutorial->transform(), {0, 0}, {860, 80}, 36, "Forklift Controls");
  tutorial->setActive(false);

  // Both groups' manager objects start hidden: only the chosen one starts.
  GameObject* forkManagerObj = GameObject::create("ForkGameManager");
  auto* gm = forkManagerObj->addComponent<YardworksGamePlay>();
  // Taken before the manager's fields are filled, which is fine for the buttons: they use the
  // reference only when clicked.
  auto gmRef = gm->weakAs(gm);
  GameObject* handles = liftHandles(&forkControl->transform(), gmRef);
  GameObject* lifterUI = hiddenObject("ForkLifterUI", &forkControl->transform());
  panelButtons(ui, gmRef);
  parts.gm = gm;
  parts.forkGameManager = forkManagerObj;
  parts.forkLiftHandles = handles;
  parts.forkLifterUI = lifterUI;

  // The construction site: its machines and level objects.
  GameObject* forkLevels = GameObject::create("ForkLevels");
  Transform* site = &forkLevels->transform();

  // Parked at the same x and z as the fallback truck marker. The site's root is at the origin, so
  // reparenting leaves the coordinates meaning the same in world and site space.
  GameObject* tractor = buildTractorModel({-40, kSiteGround, -60}, 0);
  tractor->transform().setParent(site);
  GameObject* trolly = &tractor->transform().find("Trolly")->gameObject();
  GameObject* flat = buildFlatbedTruckModel({-40, kSiteGround, -80}, 0);
  flat->transform().setParent(site);
  GameObject* lifter = buildForkliftModel({-30, kSiteGround, -60}, 0);
  lifter->transform().setParent(site);
  ForkController* fork = addForkController(lifter);
  fork->soundSource = ui.manager;
  GameObject* wheelCols = GameObject::create("WheelCols", &lifter->transform());
  GameObject* forkCamObj = GameObject::create("ForkCamera", &lifter->transform());
  // Passing false keeps the camera's local pose, so it takes over the mount's position and
  // direction. Without a mount it stays at the forklift's origin.
  if (Transform* mount = lifter->transform().find("CameraMount")) {
    forkCamObj->transform().setParent(mount, false);
  }
  auto* forkCam = forkCamObj->addComponent<Camera>();
  forkCam->fieldOfView = 60;
  // Fractions of the screen as x, y, width and height: the inset spans 0.70 to 0.98 across and
  // 0.55 to 0.85 up.
  forkCam->rect = {0.70f, 0.55f, 0.28f, 0.3f};
  forkCam->depth = 1;
  forkCamObj->setActive(false);

  // Vehicles start parked and hidden; the level's set-up drives one of them.
  tractor->setActive(false);
  flat->setActive(false);
  lifter->setActive(false);
  tractor->getComponent<VehicleController>()->setEnabled(true);  // the rows only show the tractor

  coinsOn(tractor, coins, TractorLayout::height + 0.4f);
  coinsOn(flat, coins, FlatbedLayout::cabTop + 0.4f);
  coinsOn(lifter, coins, 2.9f);
  auto* tractorPlace = tractor->addComponent<YardworksTruckPlace>();
  // Despite its name the field holds the load the vehicle carries: the sacks on the trolley here,
  // the forklift copy on the flatbed below.
  tractorPlace->forkLifter = &trolly->transform().find("Trolly_Sacks")->gameObject();
  GameObject* duplicate = &flat->transform().find("ForkLiftDuplicate")->gameObject();
  flat->addComponent<YardworksTruckPlace>()->forkLifter = duplicate;

  // Sits on the parent of the lift buttons rather than on the buttons, so hiding them does not
  // hide the object that has to show them again.
  auto* follow = forkControl->addComponent<ShowWhileActive>();
  follow->watched = lifter;
  follow->shown = handles;
  parts.site = site;
  parts.tractor = tractor;
  parts.flatTruck = flat;
  parts.forkLifter = lifter;
  parts.fork = fork;
  parts.forkLiftDuplicate = duplicate;
  // Must be filled before the level files are loaded, since those may refer to these objects by
  // key.
  parts.refs = {{"drivecontrols", drive.root}, {"parkingimg", ui.manager->parkingimg}};
  const SceneRefs& refs = parts.refs;
  const Site levels = constructionLevels(site, refs, parts.constructionLevels);
  // Comes after the loading because it works on the level objects as well as on the forklift
  // stored above.
  wireForkliftMissions(parts);

  gm->Tractor = tractor;
  gm->Trolly = trolly;
  gm->Sacks = &trolly->transform().find("Sacks")->gameObject();
  gm->Trolly_Sacks = tractorPlace->forkLifter;
  gm->forkLifter = lifter;
  gm->forkLifterWheelCols = wheelCols;
  gm->flatTruck = flat;
  // These lookups are dereferenced at once, so the truck model must have children with exactly
  // these names, and the same goes for the cargo below. The back lid is stored as the pointer that
  // find returns.
  gm->flatTruckRailingLeft = &flat->transform().find("RailingLeft")->gameObject();
  gm->flatTruckRailingRight = &flat->transform().find("RailingRight")->gameObject();
  gm->flatTruckBackLid = flat->transform().find("BackLid");
  gm->forkLiftDuplicate = duplicate;
  gm->stopperTrucklvl14 = &flat->transform().find("StopperTrucklvl14")->gameObject();
  Transform* cargo = flat->transform().find("CargoHolder");
  gm->gravelSacks = &cargo->find("gravelSacks")->gameObject();
  gm->gravelSacks16 = &cargo->find("gravelSacks16")->gameObject();
  gm->sackOne = &cargo->find("sackOne")->gameObject();
  gm->sackTwo = &cargo->find("sackTwo")->gameObject();
  gm->forkLifterUI = lifterUI;
  gm->fork_Instance = fork;
  gm->cameraObj = sceneManager;
  gm->cam_Main = chase;
  gm->missionComplete = ui.manager->completePanel;
  gm->missionFail = ui.manager->failPanel;
  gm->levelObjective = objectiveText;
  gm->objectiveHolder = objective;
  gm->tutorialHolder = tutorial;
  gm->liftControlText = tutorialText;
  gm->forkCam = forkCamObj;
  gm->soundSource = ui.manager;
  gm->levelTimeInstance = ui.timer;
  // "Level" and the number the manager writes beside it.
  for (Transform* box : {ui.completeBox, ui.failBox}) uiLabel("LevelCaption", box, {-50, 170}, {200, 60}, 40, "Level");
  gm->currentLevelTxtComplete = uiLabel("LevelNumber", ui.completeBox, {60, 170}, {120, 60}, 40, "");
  gm->currentLevelTxtFail = uiLabel("LevelNumber", ui.failBox, {60, 170}, {120, 60}, 40, "");
  gm->levelTimeTxt = timerBox;
  gm->pauseBtn = pauseBtn;
  gm->arrow = arrow;
  wireGamePlay(gm, levels);
  dormant(gm, site, canvas);

  // Not placed under the site's root, so switching that group leaves it alone and it has to be
  // hidden separately.
  GameObject* bulldozer = buildBulldozerModel({60, kSiteGround, -60}, 0);
  auto* dozerBody = bulldozer->addComponent<Rigidbody>();
  dozerBody->setMass(18000);
  // A kinematic body is moved by code, not by forces or gravity, whatever its mass.
  dozerBody->setIsKinematic(true);
  gm->bulldozer_Instance = bulldozer->addComponent<BulldozerControl>();
  gm->bulldozer_Instance->rigidBodyComponent = bulldozer;
  bulldozer->setActive(false);

  addBriefing(forkManagerObj, parts, levels.briefings);
  // Done last, once the manager and its briefing are wired; the mode switch receives this object
  // below.
  forkManagerObj->setActive(false);

  // Fills in the excavator, its copy and the dump truck, so the reads that follow cannot move
  // above it.
  buildExcavatorGroup(parts);
  GameObject* excavatorMachine = parts.excavator;
  GameObject* excavatorCopy = parts.excavatorCopy;
  GameObject* dumpTruck = parts.dumpTruck;

  auto* modes = GameObject::create("GameModeSwitch")->addComponent<ExcavatorManagerYardworks>();
  setMachinePaints(*modes);
  {
    const auto real = forkliftPaintParts(lifter);
    const auto copy = forkliftPaintParts(duplicate);
    // Pointers to the fields let one loop fill separately named members. The first three slots are
    // the real forklift and the next three its copy: i = 1 sets forkLifterObj1 and
    // forkLifterObjDummy1 from the same part index, so both lists must keep the same part order.
    GameObject** fork[6] = {&modes->forkLifterObj,      &modes->forkLifterObj1,      &modes->forkLifterObj2,
                            &modes->forkLifterObjDummy, &modes->forkLifterObjDummy1, &modes->forkLifterObjDummy2};
    for (size_t i = 0; i < 3; ++i) {
      *fork[i] = real[i];
      *fork[i + 3] = copy[i];
    }
    const auto exc = excavatorPaintParts(excavatorMachine);
    const auto excCopy = excavatorPaintParts(excavatorCopy);
    // Same scheme with nine parts: i = 8 fills slot 8, excObject9, and slot 17, excObjectDummy9.
    // Reordering the list would paint the wrong part.
    GameObject** excFields[18] = {
        &modes->excObject,       &modes->excObject2,      &modes->excObject3,      &modes->excObject4,
        &modes->excObject5,      &modes->excObject6,      &modes->excObject7,      &modes->excObject8,
        &modes->excObject9,      &modes->excObjectDummy,  &modes->excObjectDummy2, &modes->excObjectDummy3,
        &modes->excObjectDummy4, &modes->excObjectDummy5, &modes->excObjectDummy6, &modes->excObjectDummy7,
        &modes->excObjectDummy8, &modes->excObjectDummy9};
    for (size_t i = 0; i < 9; ++i) {
      *excFields[i] = exc[i];
      *excFields[i + 9] = excCopy[i];
    }
    const auto truck = dumpTruckPaintParts(dumpTruck);
    modes->truckObject = truck[0];
    modes->truckObject2 = truck[1];
    modes->truckObject3 = truck[2];
  }
  // The switch gets a matching trio for each group: manager object, controls and levels.
  modes->forkGameManager = forkManagerObj;
  modes->forkControl = forkControl;
  modes->forkLevels = forkLevels;
  modes->excavatGameManager = parts.excavatGameManager;
  modes->excavatControl = parts.excavatControl;
  modes->excavatLevels = parts.excavatLevels;

  // A construction fault takes precedence; one from the excavator group is kept only if there was
  // none before. The scene built so far stays either way.
  if (g_error.empty()) g_error = parts.error;
  if (!g_error.empty()) log::error("Mission scene: " + g_error);
}

// Covers the .json files directly in the levels folder, whether or not a level number leads to
// them, and stops at the first that fails.
std::string checkMissionLevels() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(levelsDir(), ec))
    if (f.path().extension() == ".json") files.push_back(f.path().string());
  // Reports a folder that cannot be opened, where the loop above simply finds nothing.
  if (ec) return levelsDir() + ": " + ec.message();
  // Directory order is unspecified, so sorting makes the same fault come first on each run. The
  // order is by text: "L10.json" comes before "L2.json".
  std::sort(files.begin(), files.end());
  for (const std::string& path : files) {
    std::string error;
    if (!loadLevelFile(path, &error)) return error;
  }
  // Also the result for a folder without .json files.
  return {};
}

}  // namespace content

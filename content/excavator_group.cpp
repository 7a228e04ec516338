// The excavator group of the mission scene ("GameMode" 1):
//
//   ExcavatGameManager    inactive until the mode switch: YardworksExcavatorManager,
//                         the excavator briefing, the lever sound
//   ExcavatLevels         the excavator, the dump truck, the low-loader, the
//                         level objects A0..A9, M0..M9 (content/levels/<ID>.json),
//                         their start markers
//   Canvas/MachineControls/ExcavatControl ExcavatorUI (lever handles with their buttons, HandTut),
//                         ControlUI (driving controls), DumpUI (UnloadButton),
//                         LvlTextBG, InfoText, MissionCompletePanel, MissionFailPanel
//
// Objects the components need from a level file are found by name in the file
// of the level that uses them (pile sets, arrows, the stand pose); a level file
// without one gives an inert hidden placeholder. Markers: levelPosEx by the
// "excavator" role; levelPosDT by "dumptruck", except manual levels 3 to 5 where
// it places the low-loader ("lowloader"). The special markers: truckDTPosCustom
// is M5's "dumptruck", truckPosCustomLvl17 M7's "lowloader", truckDTPosCustom2
// M8's "lowloader" (manual level 9 parks the low-loader there too); manual
// level 6 parks it at M5's.
#include <array>
#include <string>
#include <vector>

#include "content/bucket_load.h"
#include "content/drive_controls.h"
#include "content/dump_truck_model.h"
#include "content/excavator_model.h"
#include "content/ingame_ui.h"
#include "content/low_loader_model.h"
#include "content/mission_scene.h"
#include "content/mission_scene_parts.h"
#include "content/ui_parts.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/Show_Admob_InterstitialAd.h"
#include "game/machines/DetectStones.h"
#include "game/machines/ExcavatorController.h"
#include "game/machines/PickUP.h"
#include "game/missions/DumpTruckPlace.h"
#include "game/missions/YardworksExcavatorManager.h"
#include "game/missions/YardworksExcavatorPlace.h"
#include "game/missions/YardworksGamePlay.h"
#include "game/missions/YardworksTruckPlace.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/orbit_camera.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

constexpr int kLevels = 20;        // 0..9 automatic, 10..19 manual
constexpr int kMarkerSlots = 21;   // one more for a manual level 10
constexpr const char* kBucketPath =
    "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/ArmAxis.002/ArmAxis.003/BucketAxis/Vert.002";

std::string levelId(int i) { return i < 10 ? "A" + std::to_string(i) : "M" + std::to_string(i - 10); }

// A plain box mesh under `parent`, in its local space.
GameObject* boxPart(const std::string& name, Transform* parent, Vec3 at, Vec3 size, Color c) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setLocalPosition(at);
  o->transform().setLocalScale(size);
  o->addComponent<MeshFilter>()->mesh = Mesh::cube();
  o->addComponent<MeshRenderer>()->material = paint(c, name);
  return o;
}

// Finds a level file's objects by name; absent ones become inert placeholders.
struct LevelObjects {
  const LevelSet& set;
  Transform* spare;
  GameObject* get(int level, const std::string& name) const {
    auto file = set.objects.find(levelId(level));
    if (file != set.objects.end()) {
      auto o = file->second.find(name);
      if (o != file->second.end()) return o->second;
    }
    return hiddenObject(name, spare);
  }
};

using Handler = void (YardworksExcavatorManager::*)();
using Move = void (ExcavatorController::*)();

// A lever button in the lever panel's style: pressed and released call the
// manager's handlers, and while held it moves the excavator through the manager.
void leverButton(const char* name, const char* label, Transform* parent, Vec2 pos, Color tint,
                 WeakRef<YardworksExcavatorManager> m, Handler press, Handler release, Move move) {
  GameObject* o = uiImage(name, parent, pos, {150, 130}, Color::rgb(30, 34, 40, 210));
  auto* b = o->addComponent<Button>();
  b->pressedColor = tint;
  b->onPress.addListener([m, press] {
    if (auto* ex = m.get()) (ex->*press)();
  });
  b->onRelease.addListener([m, release] {
    if (auto* ex = m.get()) (ex->*release)();
  });
  b->onHeld.addListener([m, move] {
    if (auto* ex = m.get()) ex->leverHeld(move);
  });
  caption(&o->transform(), label, 30);
}

// The lever panel: four handles, each a pair of buttons, at the spots the
// tutorial hand points at (the hand sits just below a button's centre).
void leverPanel(YardworksExcavatorManager* ex, Transform* control) {
  GameObject* ui = uiObject("ExcavatorUI", control, {0, 0}, {0, 0});
  ui->getComponent<RectTransform>()->stretchToParent();
  Transform* r = &ui->transform();
  auto m = ex->weakAs(ex);
  using E = YardworksExcavatorManager;
  using C = ExcavatorController;
  auto handle = [&](const char* name) {
    GameObject* h = uiObject(name, r, {0, 0}, {0, 0});
    h->getComponent<RectTransform>()->stretchToParent();
    return h;
  };
  const Color boom = Color::rgb(255, 190, 40), arm = Color::rgb(90, 200, 255), bucket = Color::rgb(120, 230, 120),
              swing = Color::rgb(240, 120, 200);
  ex->boomHandle = handle("BoomHandle");
  leverButton("ArmUp", "Boom up", &ex->boomHandle->transform(), {420, 90}, boom, m, &E::ArmUp, &E::ArmUpStop,
              &C::ArmUp);
  leverButton("ArmDown", "Boom down", &ex->boomHandle->transform(), {420, -120}, boom, m, &E::ArmDown,
              &E::ArmDownStop, &C::ArmDown);
  ex->armHandle = handle("ArmHandle");
  leverButton("ElbowUp", "Arm out", &ex->armHandle->transform(), {600, 90}, arm, m, &E::ElbowUp, &E::ElbowUpStop,
              &C::ElbowUp);
  leverButton("ElbowDown", "Arm in", &ex->armHandle->transform(), {600, -120}, arm, m, &E::ElbowDown,
              &E::ElbowDownStop, &C::ElbowDown);
  ex->bucketHandle = handle("BucketHandle");
  leverButton("BucketUp", "Curl", &ex->bucketHandle->transform(), {800, 90}, bucket, m, &E::BucketUp,
              &E::BucketUpStop, &C::BucketUp);
  leverButton("BucketDown", "Dump", &ex->bucketHandle->transform(), {800, -120}, bucket, m, &E::BucketDown,
              &E::BucketDownStop, &C::BucketDown);
  ex->swingHandle = handle("SwingHandle");
  leverButton("RotateLeft", "Swing <", &ex->swingHandle->transform(), {-740, -130}, swing, m, &E::RotateLeft,
              &E::RotateLeftStop, &C::RotateLeft);
  leverButton("RotateRight", "Swing >", &ex->swingHandle->transform(), {-540, -130}, swing, m, &E::RotateRight,
              &E::RotateRightStop, &C::RotateRight);
  GameObject* hand = uiImage("HandTut", r, {420, 70}, {90, 110}, Color::rgb(255, 225, 190));
  caption(&hand->transform(), "^", 60, Color::rgb(40, 30, 20));
  hand->setActive(false);
  ex->handTut = &hand->transform();
  ex->excavatorUI = ui;
}

// A result panel of the excavator missions; its buttons call the construction
// manager's panel operations (its object is inactive in this mode, the calls
// need no start of it).
GameObject* resultPanel(const char* name, const char* title, Color titleColor, Transform* canvas,
                        WeakRef<YardworksGamePlay> gm, std::array<std::pair<const char*, void (YardworksGamePlay::*)()>, 2> buttons,
                        std::array<const char*, 2> labels) {
  GameObject* panel = uiImage(name, canvas, {0, 0}, {0, 0}, Color::rgb(0, 0, 0, 150));
  panel->getComponent<RectTransform>()->stretchToParent();
  GameObject* box = uiImage("Box", &panel->transform(), {0, 0}, {1000, 560}, Color::rgb(20, 28, 40, 235));
  GameObject* t = uiObject("Title", &box->transform(), {0, 170}, {900, 110});
  caption(&t->transform(), title, 70, titleColor);
  const Color colors[2] = {Color::rgb(60, 160, 80), Color::rgb(70, 90, 120)};
  for (size_t i = 0; i < 2; ++i) {
    auto fn = buttons[i].second;
    button(buttons[i].first, &box->transform(), {i == 0 ? -230.0f : 230.0f, -110}, {400, 110}, colors[i], labels[i], 50,
           [gm, fn] {
             if (auto* g = gm.get()) (g->*fn)();
           });
  }
  // A result opens with an interstitial; closing it requests the next one.
  panel->addComponent<Show_Admob_InterstitialAd>();
  panel->setActive(false);
  return panel;
}

// The excavator made drivable through the vehicle package: a body, a box over
// its tracks, wheel points at the track ends, a small sensor at the front of
// the left track (the stand and the low-loader's deck are met by it when the
// box is off), the bucket's load and the camera mount of the lever levels.
GameObject* excavatorMachine(Transform* levels) {
  GameObject* e = buildExcavatorModel("Model_Excavator_New", {0, 0, 0}, 0);
  PickUP* pu = addBucketLoad(e);  // at rest at the origin
  e->transform().setParent(levels);
  auto* body = e->addComponent<Rigidbody>();
  body->setMass(21000);
  auto* box = e->addComponent<BoxCollider>();
  box->setSize({2.9f, 0.6f, 4.2f});
  box->setCenter({0, 0.6f, 0});
  // Slippery, as the rig's hulls and track boxes below: the machine slides
  // where it touches (the edge of a ramp's foot, with the box off too); the
  // wheels drive and hold it.
  const PhysicsMaterial slippery{0.1f, 0};
  box->setMaterial(slippery);
  GameObject* cols = GameObject::create("ExcavatorWheelCols", &e->transform());
  for (const char* n : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    const float x = n[6] == 'L' ? -1.15f : 1.15f, z = n[5] == 'F' ? 1.6f : -1.6f;
    GameObject::create(n, &e->transform())->transform().setLocalPosition({x, 0.4f, z});
  }
  GameObject* sensor = GameObject::create("TrackSensor", &cols->transform());
  sensor->transform().setLocalPosition({-1.15f, 0.5f, 1.9f});
  auto* s = sensor->addComponent<BoxCollider>();
  s->setSize({0.5f, 0.6f, 0.5f});
  s->setIsTrigger(true);
  // The model's cab camera draws over the main camera; the missions' cab view
  // is the main camera on the mount below.
  if (Transform* cab = e->transform().find("Armature/TurnAxis/Camera"))
    if (auto* c = cab->gameObject().getComponent<Camera>()) c->setEnabled(false);
  GameObject* mount = GameObject::create("WheelCamEx", &e->transform());
  mount->transform().setLocalPosition(excavatorLayout().cabCamera);
  auto* drive = e->addComponent<VehicleController>();
  // Wheels reaching 0.25 below the track boxes: the suspension carries the
  // machine clear of the ground, which its track boxes and the resting
  // bucket's hull would otherwise drag along, and over a ramp's foot.
  drive->tuning.wheelRadius = 0.65f;
  drive->tuning.frontWheelDrive = true;
  drive->tuning.maxSpeed = 8;
  drive->cameraMount = &mount->transform();
  drive->setEnabled(false);
  auto* controller = e->addComponent<ExcavatorController>();
  controller->rigidBodyComponent = e;
  controller->partsMaterial = slippery;
  // Solid colliders round the bucket for pushing and carrying (A6, A9).
  Transform* bucket = e->transform().find(kBucketPath);
  GameObject* bucketCols = GameObject::create("ExcavatorBucketCols", bucket);
  bucketCols->addComponent<BoxCollider>()->setSize({1.1f, 0.5f, 0.9f});
  bucketCols->setActive(false);
  pu->wheelCamera = &mount->transform();
  e->setActive(false);
  return e;
}

// The dump truck as the missions need it: its bed under "BackBody", a
// tail gate "Door" hinged at the bed's rear floor, three stacked drop boxes,
// the loads and the tipped heaps behind it, all hidden.
struct DumpTruck {
  GameObject* root;
  GameObject *sand, *stones, *gravel, *base, *unload, *unloadStone;
};

DumpTruck dumpTruckMachine(Transform* levels) {
  using L = DumpTruckLayout;
  DumpTruck d{};
  d.root = buildDumpTruckModel({0, 0, 0}, 0);
  d.root->transform().setParent(levels);
  Transform* r = &d.root->transform();
  Transform* pivot = r->find("BedPivot");
  GameObject* back = GameObject::create("BackBody", r);
  back->transform().setLocalPosition(pivot->localPosition());
  pivot->setParent(&back->transform(), true);
  GameObject* door = GameObject::create("Door", r);
  door->transform().setLocalPosition({0, L::bedFloor, L::bedRear - 0.12f});
  boxPart("Gate", &door->transform(), {0, 0.4f, 0}, {2 * L::bedHalfWidth, 0.8f, 0.08f}, Color::rgb(225, 170, 30));

  Transform* first = pivot->find("DropBox");
  for (int i = 1; i < 3; ++i) {
    GameObject* box = GameObject::instantiate(first->gameObject());
    box->transform().setParent(pivot, false);
    Vec3 p = first->localPosition();
    p.y += 0.25f * float(i);
    box->transform().setLocalPosition(p);
  }
  d.sand = &pivot->find("TruckSand")->gameObject();
  d.stones = &pivot->find("TruckStones")->gameObject();
  d.gravel = GameObject::instantiate(*d.stones);
  d.gravel->setName("TruckGravel");
  d.gravel->transform().setParent(pivot, false);
  if (auto* mr = d.gravel->getComponentInChildren<MeshRenderer>(true))
    mr->material = paint(Color::rgb(150, 140, 120), "TruckGravel");
  d.gravel->setActive(false);
  const float zc = (L::bedFront + L::bedRear) / 2;
  // The pivot stands 0.2 below the bed floor at the bed's rear.
  d.base = boxPart("TruckBase", pivot, {0, 0.22f, zc - L::bedRear},
                   {2 * L::bedHalfWidth - 0.2f, 0.04f, L::bedFront - L::bedRear - 0.2f}, Color::rgb(90, 80, 60));
  d.base->setActive(false);
  d.unload = boxPart("TippedSand", r, {0, 0.35f, L::bedRear - 2.2f}, {2.6f, 0.7f, 2.4f}, Color::rgb(196, 160, 100));
  d.unload->setActive(false);
  d.unloadStone =
      boxPart("TippedStones", r, {0, 0.4f, L::bedRear - 2.2f}, {2.6f, 0.8f, 2.4f}, Color::rgb(120, 118, 112));
  d.unloadStone->setActive(false);
  d.root->setActive(false);
  return d;
}

}  // namespace

void buildExcavatorGroup(MissionSceneParts& parts) {
  GameObject* managerObj = GameObject::create("ExcavatGameManager");
  auto* ex = managerObj->addComponent<YardworksExcavatorManager>();
  parts.excavatGameManager = managerObj;
  GameObject* control = uiObject("ExcavatControl", parts.controls, {0, 0}, {0, 0});
  control->getComponent<RectTransform>()->stretchToParent();
  parts.excavatControl = control;
  Transform* c = &control->transform();
  GameObject* levelsObj = GameObject::create("ExcavatLevels");
  parts.excavatLevels = levelsObj;
  Transform* levels = &levelsObj->transform();
  Transform* spare = &GameObject::create("Placeholders", levels)->transform();

  // ---- UI
  leverPanel(ex, c);
  DriveControls drive = buildDriveControls(c, "ControlUI");
  ex->controlUI = drive.root;
  ex->tiltSelector = hiddenObject("TiltSelector", &drive.root->transform());
  ex->steerSelector = hiddenObject("SteerSelector", &drive.root->transform());
  ex->touchSelector = hiddenObject("TouchSelector", &drive.root->transform());
  auto exRef = ex->weakAs(ex);
  GameObject* dumpUI = uiObject("DumpUI", c, {0, 0}, {0, 0});
  dumpUI->getComponent<RectTransform>()->stretchToParent();
  button("UnloadButton", &dumpUI->transform(), {700, 60}, {300, 130}, Color::rgb(230, 140, 30), "Unload", 50, [exRef] {
    if (auto* e = exRef.get()) e->UnloadButton();
  });
  GameObject* dumpHand = uiImage("DumpHandTut", &dumpUI->transform(), {700, -50}, {90, 110}, Color::rgb(255, 225, 190));
  caption(&dumpHand->transform(), "^", 60, Color::rgb(40, 30, 20));
  dumpUI->setActive(false);
  ex->dumpUI = dumpUI;
  // Top centre: the level timer holds the top left until the briefing closes.
  ex->lvlTextBG = uiImage("LvlTextBG", c, {0, 355}, {380, 80}, Color::rgb(20, 20, 20, 170));
  GameObject* lvl = uiObject("LvlText", &ex->lvlTextBG->transform(), {0, 0}, {360, 70});
  ex->lvlText = lvl->addComponent<Text>();
  ex->lvlText->fontSize = 44;
  ex->lvlText->color = Color::white();
  ex->lvlText->alignment = TextAnchor::MiddleCenter;
  GameObject* info = uiImage("InfoText", c, {0, 300}, {1000, 80}, Color::rgb(20, 24, 30, 200));
  caption(&info->transform(), "Dig the pile with the levers and load the truck", 36);
  info->setActive(false);  // shown by the stand that hands over to the levers
  auto gm = parts.gm->weakAs(parts.gm);
  ex->missionCompletePanel = resultPanel("MissionCompletePanel", "Mission Complete", Color::rgb(120, 230, 120),
                                         parts.canvas, gm,
                                         {{{"NextButton", &YardworksGamePlay::Next}, {"HomeButton", &YardworksGamePlay::Reset}}},
                                         {"Next", "Home"});
  ex->missionFailPanel = resultPanel("MissionFailPanel", "Mission Failed", Color::rgb(240, 90, 80), parts.canvas, gm,
                                     {{{"RestartButton", &YardworksGamePlay::Restart}, {"HomeButton", &YardworksGamePlay::Reset}}},
                                     {"Restart", "Home"});
  ex->cam_Main = parts.chase;
  ex->sceneManager = parts.sceneManager;
  if (!parts.chase->gameObject().getComponent<OrbitCamera>())
    parts.chase->gameObject().addComponent<OrbitCamera>()->setEnabled(false);
  ex->mainListner = managerObj->addComponent<AudioSource>();
  ex->excavatorArm = AudioClip::click();

  // ---- machines
  GameObject* excavator = excavatorMachine(levels);
  parts.excavator = excavator;
  ex->excavator = excavator;
  ex->excavat_Instance = excavator->getComponent<ExcavatorController>();
  ex->excavatorWheelCols = &excavator->transform().find("ExcavatorWheelCols")->gameObject();
  ex->wheelCamEx = excavator->transform().find("WheelCamEx");
  Transform* bucket = excavator->transform().find(kBucketPath);
  ex->excavatorBucket = &bucket->gameObject();
  ex->excavatorBucketCols = &bucket->find("ExcavatorBucketCols")->gameObject();
  PickUP* pu = bucket->find("BucketLoad")->gameObject().getComponent<PickUP>();

  const DumpTruck truck = dumpTruckMachine(levels);
  parts.dumpTruck = truck.root;
  ex->dumpTruck = truck.root;
  ex->dumpTruckLocal = truck.root;
  ex->dumpTruckSand = truck.sand;
  ex->dumpTruckStones = truck.stones;
  ex->dumpTruckGravel = truck.gravel;
  ex->dumpTruckBase = truck.base;
  ex->dumpTruckUnload = truck.unload;
  ex->dumpTruckUnloadStone = truck.unloadStone;
  auto* bay = truck.root->addComponent<DumpTruckPlace>();
  bay->handTut = &dumpHand->transform();
  ex->dump_Place = bay;
  pu->truckSand = truck.sand;
  pu->truckStones = truck.stones;

  GameObject* lowLoader = buildLowLoaderModel({0, 0, 0}, 0);
  lowLoader->transform().setParent(levels);
  lowLoader->setActive(false);
  parts.lowLoader = lowLoader;
  Transform* ll = &lowLoader->transform();
  parts.excavatorCopy = &ll->find("excavatorDuplicate")->gameObject();
  ex->bigTruck = lowLoader;
  ex->excavatorDuplicate = parts.excavatorCopy;
  ex->bigTruckBackRail = ll->find("bigTruckBackRail");
  ex->bigTruckRailing1 = &ll->find("bigTruckRailing1")->gameObject();
  ex->bigTruckRailing2 = &ll->find("bigTruckRailing2")->gameObject();
  // Its bed height stays put whatever the truck does: the construction
  // site's loading check reads it.
  lowLoader->addComponent<YardworksTruckPlace>()->forkLifter = parts.excavatorCopy;

  // ---- levels
  std::vector<std::string> ids;
  for (int i = 0; i < kLevels; ++i) ids.push_back(levelId(i));
  auto set = loadLevelSet(
      ids, [](const std::string& id) { return id; }, levels, parts.refs, {0, kSiteGround, 0}, &parts.error);
  LevelSet empty;
  const LevelSet& loaded = set ? *set : empty;
  const LevelObjects files{loaded, spare};
  Transform* markers = &GameObject::create("ExcavatorMarkers", levels)->transform();
  const LevelMarker park{{40, kSiteGround + 0.05f, -60}, {0, 0, 0}};
  auto marker = [&](int level, const char* role, const char* fallback) {
    if (level >= int(loaded.entries.size())) return park;
    const LevelEntry& e = loaded.entries[size_t(level)];
    if (const LevelMarker* m = e.marker(role)) return *m;
    if (const LevelMarker* m = e.marker(fallback)) return *m;
    return park;
  };
  std::vector<std::string> briefings(kMarkerSlots);
  ex->levels.assign(kLevels, nullptr);
  ex->levelPosEx.assign(kMarkerSlots, nullptr);
  ex->levelPosDT.assign(kMarkerSlots, nullptr);
  for (int i = 0; i < kMarkerSlots; ++i) {
    const bool real = i < kLevels;
    if (real) {
      ex->levels[size_t(i)] = i < int(loaded.roots.size()) ? loaded.roots[size_t(i)] : hiddenObject(ids[size_t(i)], spare);
      if (i < int(loaded.entries.size())) briefings[size_t(i)] = loaded.entries[size_t(i)].briefing;
    }
    const std::string id = real ? ids[size_t(i)] : "Spare";
    const bool lowLoaderSpot = i >= 13 && i <= 15;
    ex->levelPosEx[size_t(i)] = markerObject("Ex" + id, markers, real ? marker(i, "excavator", "dumptruck") : park);
    ex->levelPosDT[size_t(i)] = markerObject(
        "DT" + id, markers,
        real ? marker(i, lowLoaderSpot ? "lowloader" : "dumptruck", lowLoaderSpot ? "dumptruck" : "lowloader") : park);
  }
  ex->truckDTPosCustom = markerObject("TruckDTPosCustom", markers, marker(15, "dumptruck", "lowloader"));
  ex->truckPosCustomLvl17 = markerObject("TruckPosCustomLvl17", markers, marker(17, "lowloader", "dumptruck"));
  ex->truckDTPosCustom2 = markerObject("TruckDTPosCustom2", markers, marker(18, "lowloader", "dumptruck"));

  // The pile sets, by the level that digs each.
  struct PileSet {
    int level;
    GameObject *PickUP::*big, *PickUP::*medium, *PickUP::*small;
    const char* suffix;
  };
  const PileSet piles[] = {
      {1, &PickUP::bigObject, &PickUP::mediumObject, &PickUP::smallObject, ""},
      {4, &PickUP::bigObject2, &PickUP::mediumObject2, &PickUP::smallObject2, "2"},
      {6, &PickUP::bigObject7, &PickUP::mediumObject7, &PickUP::smallObject7, "7"},
      {11, &PickUP::bigObject3, &PickUP::mediumObject3, &PickUP::smallObject3, "3"},
      {12, &PickUP::bigObject4, &PickUP::mediumObject4, &PickUP::smallObject4, "4"},
      {15, &PickUP::bigObject5, &PickUP::mediumObject5, &PickUP::smallObject5, "5"},
      {18, &PickUP::bigObject6, &PickUP::mediumObject6, &PickUP::smallObject6, "6"},
  };
  for (const PileSet& p : piles) {
    pu->*p.big = files.get(p.level, std::string("bigObject") + p.suffix);
    pu->*p.medium = files.get(p.level, std::string("mediumObject") + p.suffix);
    pu->*p.small = files.get(p.level, std::string("smallObject") + p.suffix);
  }
  GameObject* arrow = GameObject::create("DropArrow", &truck.root->transform());
  arrow->transform().setLocalPosition({0, DumpTruckLayout::bedFloor + 3.0f, -1.3f});
  boxPart("Head", &arrow->transform(), {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Color::rgb(230, 40, 30));
  arrow->setActive(false);
  pu->dropArrow = arrow;

  auto* place = excavator->addComponent<YardworksExcavatorPlace>();
  place->pointArrow = hiddenObject("PointArrow", spare);
  place->infoText = info;
  place->excavControl = ex->excavatorUI;
  place->controlUI = ex->controlUI;
  place->placeArrowLvL11 = files.get(11, "placeArrowLvL11");
  place->excPosLvl12 = files.get(11, "excPosLvl12");
  place->placeArrowLvL12 = files.get(12, "placeArrowLvL12");
  place->arrowLvl15 = files.get(14, "arrowLvl15");
  place->direction15 = files.get(14, "direction15");
  place->saftyCol = &ll->find("saftyCol")->gameObject();
  place->arrowLvl18 = files.get(17, "arrowLvl18");
  place->direction18 = files.get(17, "direction18");
  place->arrowLvl20 = files.get(19, "arrowLvl20");
  place->direction20 = files.get(19, "direction20");
  place->direction201 = files.get(19, "direction201");
  ex->excavat_Place = place;

  // The snow pits and any fail zone report to both managers.
  for (const auto& [file, objects] : loaded.objects)
    for (const auto& [name, o] : objects)
      if (auto* d = o->getComponent<DetectStones>()) {
        d->exManager = ex;
        d->gmManager = parts.gm;
      }

  addBriefing(managerObj, parts, briefings);
  managerObj->setActive(false);
}

}  // namespace content

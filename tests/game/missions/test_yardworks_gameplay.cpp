// The construction-site mission manager on a small yard: the tractor with its
// trailer, the flatbed with rails, lid and forklift copy, the forklift, an
// excavator, start markers per level, the vehicle scene manager with its
// chase camera, the level timer and the in-level UI. The mission scene is
// build index 2, so the panel buttons' reloads build the yard again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/menus/InGameUIManager.h"
#include "game/menus/LevelTimer.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksGamePlay.h"
#include "game/missions/YardworksTruckPlace.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"
#include "tests/test_util.h"
#include "game/core/SceneIds.h"

using namespace yw;
namespace K = ProgressKeys;

namespace {

constexpr float kDt = 0.02f;

// Gives each level its own spot: level 3 is at (60, 0.6, 30), with the lifter's marker at (60,
// 0.6, -30). A machine placed at the wrong level or on the other row therefore misses by at least
// 20 units.
Vec3 truckMarker(int level) { return {20.0f * float(level), 0.6f, 30}; }
Vec3 lifterMarker(int level) { return {20.0f * float(level), 0.6f, -30}; }
// Turns differ between neighbouring levels and stay between 0 and 80 degrees for the markers built
// here, so an Euler angle read back needs no wrap handling: level 8 gives 80, level 9 gives 0.
float markerYaw(int level) { return float(level % 9) * 10; }

// The scenes are built by callback, so each load of the mission scene runs buildYard again and
// reassigns gp, ui, cam and the other pointers. A pointer that a test took from an earlier yard
// must not be used after the next start.
struct GamePlayTest : ::testing::Test {
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    AudioListener::setVolume(1);
    engine.setBuildScene(yw::SceneIds::Menu.index, yw::SceneIds::Menu.name, [](Scene&) { GameObject::create("MenuMarker"); });
    engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [this](Scene&) { buildYard(); });
  }
  void TearDown() override {
    // Preferences and listener volume are set through global calls, not through the engine member,
    // so they are put back here; otherwise a muted volume or a raised level key could reach the
    // next test.
    setPrefs(SettingsStore::inMemory());
    AudioListener::setVolume(1);
  }

  // Makes a machine that is hidden but complete: body, box and controller are in place before it
  // is deactivated, so the manager only has to show, place and enable it. driveOn sets the
  // controller's authored state, which is true for the tractor alone.
  static GameObject* vehicle(const std::string& name, bool driveOn, Transform* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent);
    o->addComponent<Rigidbody>()->setMass(1000);
    o->addComponent<BoxCollider>()->setSize({2, 1, 4});
    auto* v = o->addComponent<VehicleController>();
    v->externalControl = true;
    v->setEnabled(driveOn);
    o->setActive(false);
    return o;
  }
  static GameObject* hidden(const std::string& name, Transform* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent);
    o->setActive(false);
    return o;
  }

  // The yard as the scene authors it (every machine hidden, only the
  // tractor's controller enabled).
  void buildYard() {
    auto* ground = GameObject::create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({2000, 1, 2000});

    auto* camObj = GameObject::create("MainCamera");
    cam = camObj->addComponent<ChaseCamera>();
    vehicles = GameObject::create("VehicleManager")->addComponent<VehicleSceneManager>();
    vehicles->chaseCamera = cam;

    auto* uiObj = GameObject::create("UI");
    ui = uiObj->addComponent<InGameUIManager>();
    ui->completePanel = hidden("CompletePanel");
    ui->pausePanel = hidden("PausePanel");
    ui->failPanel = hidden("FailPanel");
    timer = GameObject::create("Timer")->addComponent<LevelTimer>();

    gp = GameObject::create("GameManager")->addComponent<YardworksGamePlay>();
    gp->cam_Main = cam;
    gp->cameraObj = vehicles;
    gp->soundSource = ui;
    gp->levelTimeInstance = timer;
    gp->Tractor = vehicle("Tractor", true);
    gp->Trolly = GameObject::create("Trolly", &gp->Tractor->transform());
    gp->Sacks = GameObject::create("Sacks", &gp->Trolly->transform());
    gp->Trolly_Sacks = hidden("Trolly_Sacks", &gp->Trolly->transform());
    gp->flatTruck = vehicle("flatTruck", false);
    Transform& truckT = gp->flatTruck->transform();
    gp->flatTruckRailingLeft = GameObject::create("RailLeft", &truckT);
    gp->flatTruckRailingRight = GameObject::create("RailRight", &truckT);
    gp->flatTruckBackLid = &GameObject::create("BackLid", &truckT)->transform();
    gp->forkLiftDuplicate = GameObject::create("ForkLiftDuplicate", &truckT);
    gp->forkLiftDuplicate->transform().setLocalPosition({0, 1.1f, -2});
    gp->stopperTrucklvl14 = hidden("Stopper", &truckT);
    // The four loads are active themselves but sit under a hidden holder, so they show only once
    // they are moved out of it or the holder is shown. The start-up test relies on this for
    // sackOne.
    auto* holder = hidden("TruckLoads", &truckT);
    gp->sackOne = GameObject::create("sackOne", &holder->transform());
    gp->sackTwo = GameObject::create("sackTwo", &holder->transform());
    gp->gravelSacks = GameObject::create("gravelSacks", &holder->transform());
    gp->gravelSacks16 = GameObject::create("gravelSacks16", &holder->transform());
    gp->forkLifter = vehicle("forkLifter", false);
    gp->forkLifterWheelCols = GameObject::create("WheelCols", &gp->forkLifter->transform());
    gp->forkLifterUI = hidden("ForkLifterUI");
    gp->forkLiftObjects = hidden("ForkLiftObjects");
    gp->excavator = vehicle("excavator", false);
    gp->excavatorUI = hidden("ExcavatorUI");
    gp->excavatorLevers = hidden("ExcavatorLevers");
    gp->excavatorObjects = hidden("ExcavatorObjects");
    gp->forkCam = GameObject::create("ForkCam");
    gp->missionComplete = hidden("MissionComplete");
    gp->missionFail = hidden("MissionFail");
    gp->levelTimeTxt = GameObject::create("LevelTimeText");
    gp->pauseBtn = GameObject::create("PauseButton");
    gp->currentLevelTxtComplete = GameObject::create("CompleteLevelText")->addComponent<Text>();
    gp->currentLevelTxtFail = GameObject::create("FailLevelText")->addComponent<Text>();
    // Fills indices 0 to 22 of the three lists together. Level 23 is thus the first index without
    // a level object or markers, which the tests for empty levels use.
    for (int i = 0; i < 23; ++i) {
      gp->levels.push_back(GameObject::create("Level" + std::to_string(i)));
      auto* t = GameObject::create("TruckMarker" + std::to_string(i));
      t->transform().setPosition(truckMarker(i));
      t->transform().setEulerAngles({0, markerYaw(i), 0});
      gp->levelPositionsTruck.push_back(&t->transform());
      auto* f = GameObject::create("LifterMarker" + std::to_string(i));
      f->transform().setPosition(lifterMarker(i));
      f->transform().setEulerAngles({0, markerYaw(i), 0});
      gp->levelPositionsLifter.push_back(&f->transform());
    }
    // Runs inside the scene build, after the fields are wired, so a test can add objects or change
    // a field before the manager starts. It runs again at each reload.
    if (extraBuild) extraBuild();
  }

  // Loads the mission scene at `level` and runs its first frame.
  void start(int level) {
    // The key has to be written before the load, because the manager picks its level from it while
    // starting.
    prefs().setInt(K::CurrentLevel, level);
    engine.loadSceneNow(yw::SceneIds::GamePlay.name);
    engine.frame(kDt);
  }
  void seconds(float s) { engine.run(int(s / kDt + 0.5f), kDt); }

  static bool shown(const GameObject* o) { return o->activeSelf(); }
  VehicleController* player() const { return vehicles->activePlayerVehicle(); }
  static VehicleController* drive(GameObject* o) { return o->getComponent<VehicleController>(); }
  static Rigidbody* body(GameObject* o) { return o->getComponent<Rigidbody>(); }
  std::vector<int> shownLevels() const {
    std::vector<int> out;
    for (size_t i = 0; i < gp->levels.size(); ++i)
      if (gp->levels[i]->activeSelf()) out.push_back(int(i));
    return out;
  }

  // Declared before world, which takes its reference from it during construction; members are
  // built in the order they are declared.
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
  LogCapture log;
  std::function<void()> extraBuild;
  YardworksGamePlay* gp = nullptr;
  ChaseCamera* cam = nullptr;
  VehicleSceneManager* vehicles = nullptr;
  LevelTimer* timer = nullptr;
  InGameUIManager* ui = nullptr;
};

TEST_F(GamePlayTest, StartUpArrangesTheLevelsMachinesCameraAndTimer) {
  enum Machine { None, Tractor, Truck, Fork };
  struct Case {
    int level;
    float d, h, p;
    Machine driven;
    bool trolly, sacks, trollySacks;
    bool forkShown, forkOnTruck, duplicate, truckFrozen;
  };
  const Case cases[] = {
      {0, 9, 3, 11, Tractor, false, true, false, false, false, false, false},
      {1, 13, 5, 11, Tractor, true, true, false, false, false, false, false},
      {2, 13, 5, 11, Tractor, true, false, true, false, false, false, false},
      {3, 23, 6, 11, Truck, true, true, false, false, false, false, false},
      {4, 8, 5, 2, Fork, true, true, false, true, false, false, true},
      {5, 23, 6, 11, Truck, true, true, false, false, true, true, false},
      {8, 23, 6, 11, Truck, true, true, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    start(c.level);
    EXPECT_EQ(YardworksGamePlay::gm_Instance, gp);
    EXPECT_EQ(MissionHost::Construction::current, gp);
    EXPECT_EQ(shownLevels(), std::vector<int>{c.level});
    EXPECT_EQ(cam->distance, c.d);
    EXPECT_EQ(cam->height, c.h);
    EXPECT_EQ(cam->pitchAngle, c.p);
    EXPECT_EQ(gp->currentLevelTxtComplete->text, std::to_string(c.level + 1));
    EXPECT_EQ(gp->currentLevelTxtFail->text, std::to_string(c.level + 1));
    EXPECT_FALSE(shown(gp->levelTimeTxt) || shown(gp->pauseBtn) || shown(gp->forkCam));

    GameObject* machine = c.driven == Tractor ? gp->Tractor : c.driven == Truck ? gp->flatTruck : gp->forkLifter;
    const std::vector<Transform*>& markers = c.driven == Fork ? gp->levelPositionsLifter : gp->levelPositionsTruck;
    EXPECT_TRUE(shown(machine));
    EXPECT_TRUE(drive(machine)->enabled());
    EXPECT_FALSE(body(machine)->isKinematic());
    EXPECT_EQ(player(), drive(machine)) << "the driven machine is the player's vehicle";
    // The markers sit 0.6 up and a machine's box is 1 high, so it starts 0.1 above the ground at y
    // 0. The tolerance of 0.05 leaves room for what it falls in the single frame that start runs.
    expectVec(machine->transform().position(), markers[size_t(c.level)]->position(), 0.05f);
    EXPECT_NEAR(machine->transform().eulerAngles().y, markerYaw(c.level), 0.5f);

    EXPECT_EQ(shown(gp->Trolly), c.trolly);
    EXPECT_EQ(shown(gp->Sacks), c.sacks);
    EXPECT_EQ(shown(gp->Trolly_Sacks), c.trollySacks);
    EXPECT_EQ(shown(gp->forkLifter), c.forkShown);
    EXPECT_EQ(gp->forkLifter->transform().parent() == &gp->flatTruck->transform(), c.forkOnTruck);
    EXPECT_EQ(shown(gp->forkLiftDuplicate), c.duplicate);
    EXPECT_EQ(body(gp->flatTruck)->constraints(), c.truckFrozen ? Rigidbody::kFreezeAll : 0);
    // Levels 5 and 8 carry the forklift as a child of the truck. A kinematic body, a disabled
    // controller and hidden wheel colliders keep it from moving by its own physics while the truck
    // drives.
    if (c.forkOnTruck) {
      EXPECT_TRUE(body(gp->forkLifter)->isKinematic());
      EXPECT_FALSE(drive(gp->forkLifter)->enabled());
      EXPECT_FALSE(shown(gp->forkLifterWheelCols));
    }
    if (c.driven == Truck) {
      EXPECT_EQ(shown(gp->flatTruckRailingLeft), false);
      EXPECT_LT(math::quatAngle(gp->flatTruckBackLid->localRotation(), math::euler(100, 0, 0)), 0.5f);
    }
  }
  // Level 8 carries both sacks on the bed.
  EXPECT_EQ(gp->sackOne->transform().parent(), &gp->flatTruck->transform());
  // Uses the yard of the last case, so level 8 must stay at the end of the table.
  // activeInHierarchy also proves that sackOne left the hidden holder.
  EXPECT_TRUE(gp->sackOne->activeInHierarchy());
}

TEST_F(GamePlayTest, TheTimerRunsToTheLevelsLimit) {
  struct Case {
    int level, limit;
  };
  for (const Case& c : {Case{0, 420}, Case{4, 240}, Case{6, 480}, Case{13, 300}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    start(c.level);
    // Frames last a whole second here to get through up to 480 seconds quickly; capping the fixed
    // steps at one keeps physics from catching up over each long frame.
    engine.setMaxFixedStepsPerFrame(1);
    // Thirty seconds beyond the limit show that the counter stops there: level 0 runs 450 seconds
    // and still reads 420.
    engine.run(c.limit + 30, 1.0f);
    EXPECT_EQ(gp->currentLevelTime, c.limit);
  }
}

TEST_F(GamePlayTest, LevelsWithoutASetUpLeaveTheSiteEmpty) {
  // 23 is the first index past the level list, 27 lies further out and -1 is below it.
  for (int level : {23, 27, -1}) {
    SCOPED_TRACE("level " + std::to_string(level));
    start(level);
    seconds(2);
    EXPECT_TRUE(shownLevels().empty());
    EXPECT_FALSE(shown(gp->Tractor) || shown(gp->flatTruck) || shown(gp->forkLifter));
    EXPECT_EQ(player(), nullptr);
    EXPECT_EQ(gp->currentLevelTime, 0) << "no timer";
    EXPECT_EQ(cam->distance, 8) << "the camera as authored";
  }
}

TEST_F(GamePlayTest, AMissingLevelEntryIsLoggedAndTheRestRuns) {
  // Leaves indices 0 to 2, so starting level 3 asks for a missing entry. The manager is expected
  // to log it and still show the truck and set the camera.
  extraBuild = [this] { gp->levels.resize(3); };
  start(3);
  EXPECT_TRUE(log.contains("YardworksGamePlay on GameManager: levels[3] is not set; showing the level object skipped"));
  EXPECT_TRUE(shown(gp->flatTruck));
  EXPECT_EQ(cam->distance, 23);
}

TEST_F(GamePlayTest, CompletionRaisesTheKeyOnceAndShowsThePanelFourSecondsLater) {
  start(5);
  gp->MissionComplete();
  // The second call comes while the first completion is still pending, so the key must go from 5
  // to 6 and not on to 7.
  gp->MissionComplete();
  EXPECT_EQ(prefs().getInt(K::CurrentLevel), 6);
  EXPECT_FALSE(shown(gp->levelTimeTxt));
  seconds(3.9f);
  EXPECT_FALSE(shown(gp->missionComplete));
  // A third call 0.1 seconds before the panel is due must not restart the wait: the panel has to
  // be there after 4.1 seconds in total, not after 7.9.
  gp->MissionComplete();
  seconds(0.2f);
  EXPECT_TRUE(shown(gp->missionComplete));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(prefs().getInt(K::CurrentLevel), 6);
  EXPECT_TRUE(log.contains("YardworksGamePlay on GameManager: FirebaseHandler.instance is not set; "
                           "the completion event \"success :6\" is not sent"));
}

TEST_F(GamePlayTest, FailureShowsThePanelHidesTheForkViewAndStopsTime) {
  // Level 9 is used because it starts with the fork camera on, so hiding it on failure can be
  // seen.
  start(9);
  EXPECT_TRUE(shown(gp->forkCam));
  gp->MissionFail();
  EXPECT_TRUE(shown(gp->missionFail));
  EXPECT_FALSE(shown(gp->forkCam));
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_EQ(prefs().getInt(K::CurrentLevel), 9);
}

TEST_F(GamePlayTest, PanelButtonsWriteTheKeysAndLoadTheScene) {
  struct Keys {
    int gameMode, manualMode, current, excavator;
    bool operator==(const Keys&) const = default;
  };
  enum Button { Next, Restart, ResetLevel, Reset };
  struct Case {
    const char* name;
    Button button;
    // The four keys as set before the press and as expected right after it. Where the two are
    // equal, the button must leave the values as they were.
    Keys before, after;
    const char* scene;
  };
  // Some rows traced: at level key 23 Next switches the game mode from 0 to 1; excavator level 12
  // is cut to 10 and turns manual mode on; replay steps one level back, 3 to 2, or in excavator
  // mode takes the excavator level from 4 to 3 and leaves the current level.
  const Case cases[] = {
      {"next level", Next, {0, 0, 6, 0}, {0, 0, 6, 0}, yw::SceneIds::GamePlay.name},
      {"next after the last construction level", Next, {0, 0, 23, 3}, {1, 0, 23, 3}, yw::SceneIds::GamePlay.name},
      {"next with a high excavator level", Next, {0, 0, 5, 12}, {0, 1, 5, 10}, yw::SceneIds::GamePlay.name},
      // The site is finished and automatic level 9 done: manual level 10, not automatic 10.
      {"next after the site and automatic level 9", Next, {0, 0, 23, 10}, {1, 1, 23, 10}, yw::SceneIds::GamePlay.name},
      {"next in excavator mode past automatic level 9", Next, {1, 0, 24, 10}, {1, 1, 24, 10}, yw::SceneIds::GamePlay.name},
      {"next at 44: the reload wins over the menu", Next, {0, 0, 44, 0}, {1, 0, 44, 0}, yw::SceneIds::GamePlay.name},
      {"restart", Restart, {0, 0, 7, 4}, {0, 0, 7, 4}, yw::SceneIds::GamePlay.name},
      {"replay", ResetLevel, {0, 0, 3, 4}, {0, 0, 2, 4}, yw::SceneIds::GamePlay.name},
      {"replay in excavator mode, manual", ResetLevel, {1, 1, 3, 4}, {1, 1, 3, 3}, yw::SceneIds::GamePlay.name},
      {"home", Reset, {0, 0, 3, 4}, {0, 0, 3, 4}, yw::SceneIds::Menu.name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keys such as 24 and 44 are above the level list, so the yard is loaded at 23 at most. The
    // real values are written after the load and are what the button works on.
    start(c.before.current < 23 ? c.before.current : 23);
    prefs().setInt(K::GameMode, c.before.gameMode);
    prefs().setInt(K::ManualMode, c.before.manualMode);
    prefs().setInt(K::CurrentLevel, c.before.current);
    prefs().setInt(K::ExcavatorLevel, c.before.excavator);
    for (GameObject* p : {ui->completePanel, ui->pausePanel, ui->failPanel}) p->setActive(true);
    // Recreates the state a result panel leaves behind, stopped time and muted sound, so the
    // checks below show which of the two each button restores.
    engine.setTimeScale(0);
    AudioListener::setVolume(0);
    switch (c.button) {
      case Next: gp->Next(); break;
      case Restart: gp->Restart(); break;
      case ResetLevel: gp->ResetLevel(); break;
      case Reset: gp->Reset(); break;
    }
    const Keys after{prefs().getInt(K::GameMode), prefs().getInt(K::ManualMode), prefs().getInt(K::CurrentLevel),
                     prefs().getInt(K::ExcavatorLevel)};
    EXPECT_TRUE(after == c.after) << after.gameMode << " " << after.manualMode << " " << after.current << " "
                                  << after.excavator;
    if (c.button == Next || c.button == Restart) {
      EXPECT_FALSE(shown(ui->completePanel));
    }
    if (c.button == Restart) {
      EXPECT_FALSE(shown(ui->pausePanel) || shown(ui->failPanel));
    }
    // Only Next turns the sound back on, and only ResetLevel and Reset start time again; the
    // remaining buttons leave the value as set above.
    EXPECT_EQ(AudioListener::volume(), c.button == Next ? 1.0f : 0.0f);
    EXPECT_EQ(engine.timeScale(), c.button == ResetLevel || c.button == Reset ? 1.0f : 0.0f);
    // Next and Restart leave time stopped, so the test starts it itself before the frame after
    // which the requested scene must be active.
    engine.setTimeScale(1);
    engine.frame(kDt);
    EXPECT_EQ(engine.activeScene().name(), c.scene);
    AudioListener::setVolume(1);
  }
}

TEST_F(GamePlayTest, SwitchControlCyclesExcavatorForkliftTruckEachWhereTheLastStood) {
  start(11);  // the truck driven, the forklift placed
  const Vec3 truckAt = gp->flatTruck->transform().position();
  struct Expect {
    GameObject* YardworksGamePlay::*machine;
    GameObject* YardworksGamePlay::*from;
  };
  // Each row names the machine a press should bring and the one whose place it takes. The fourth
  // row repeats the first, which proves that the cycle wraps after three.
  const Expect presses[] = {{&YardworksGamePlay::excavator, &YardworksGamePlay::flatTruck},
                            {&YardworksGamePlay::forkLifter, &YardworksGamePlay::excavator},
                            {&YardworksGamePlay::flatTruck, &YardworksGamePlay::forkLifter},
                            {&YardworksGamePlay::excavator, &YardworksGamePlay::flatTruck}};
  GameObject* YardworksGamePlay::*machines[] = {&YardworksGamePlay::excavator, &YardworksGamePlay::forkLifter,
                                                &YardworksGamePlay::flatTruck};
  int press = 0;
  for (const Expect& e : presses) {
    SCOPED_TRACE("press " + std::to_string(++press));
    const Vec3 wasAt = (gp->*e.from)->transform().position();
    gp->SwitchControl();
    for (auto m : machines) EXPECT_EQ(shown(gp->*m), m == e.machine) << (gp->*m)->name();
    expectVec((gp->*e.machine)->transform().position(), wasAt, 0.01f);
  }
  // No frame runs between the presses, so nothing falls or rolls, and the excavator ends where the
  // truck stood at the start. Four presses in a cycle of three leave the step at 1.
  expectVec(gp->excavator->transform().position(), truckAt, 0.05f);
  EXPECT_TRUE(shown(gp->excavatorUI));
  EXPECT_EQ(gp->switchStep(), 1);
}

TEST_F(GamePlayTest, LoadingTheForkliftHandsControlToTheTruck) {
  for (int level : {16, 17}) {
    SCOPED_TRACE("level " + std::to_string(level));
    start(level);
    seconds(0.1f);
    const Vec3 authored = gp->forkLiftDuplicate->transform().localPosition();
    gp->setConstraints = true;
    gp->SetControlLevel14();
    engine.frame(kDt);
    EXPECT_EQ(cam->distance, 23);
    EXPECT_EQ(cam->height, 6);
    EXPECT_EQ(cam->pitchAngle, 11);
    EXPECT_FALSE(shown(gp->forkLifter) || shown(gp->flatTruckRailingLeft) || shown(gp->flatTruckRailingRight));
    EXPECT_EQ(gp->forkLifter->transform().parent(), &gp->flatTruck->transform());
    EXPECT_TRUE(body(gp->forkLifter)->isKinematic());
    EXPECT_FALSE(gp->setConstraints);
    EXPECT_TRUE(shown(gp->forkLiftDuplicate) && shown(gp->stopperTrucklvl14));
    expectVec(gp->forkLiftDuplicate->transform().localPosition(),
              level == 17 ? Vec3(0.01f, 1.13f, -9.76f) : authored);
    expectVec(gp->flatTruck->transform().localPosition(), truckMarker(level) + Vec3(0, 1, 0), 0.05f);
    EXPECT_FALSE(body(gp->flatTruck)->isKinematic());
    EXPECT_EQ(player(), drive(gp->flatTruck));
  }
}

TEST_F(GamePlayTest, TheArrowPointsAtTheTruckPlace) {
  extraBuild = [this] {
    gp->arrow = &GameObject::create("Arrow")->transform();
    auto* place = GameObject::create("Place");
    place->setTag("TruckPlace");
    place->transform().setPosition({10, 0, 0});
  };
  start(3);
  engine.frame(kDt);
  expectVec(gp->arrow->forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(GamePlayTest, AGasInputReleasesAFrozenTruckOncePerFlag) {
  start(16);  // the forklift starts frozen
  VehicleController* fork = drive(gp->forkLifter);
  ASSERT_EQ(body(gp->forkLifter)->constraints(), Rigidbody::kFreezeAll);
  // A gas value of 0.05 must not release the body and 0.5 must, so the threshold lies between the
  // two.
  fork->gasInput = 0.05f;
  engine.frame(kDt);
  EXPECT_EQ(body(gp->forkLifter)->constraints(), Rigidbody::kFreezeAll);
  fork->gasInput = 0.5f;
  engine.frame(kDt);
  EXPECT_EQ(body(gp->forkLifter)->constraints(), 0);
  EXPECT_TRUE(gp->setConstraints);
  EXPECT_EQ(log.count("setConstraints is being done"), 1);
  // The flag is spent: a frozen truck stays frozen until SetControlLevel14 clears it.
  VehicleController* truck = drive(gp->flatTruck);
  // Level 16 drives the forklift, so the truck's controller is switched on by hand. With an
  // enabled controller and enough gas, the spent flag is what keeps the truck frozen.
  truck->setEnabled(true);
  truck->gasInput = 0.5f;
  seconds(0.1f);
  EXPECT_EQ(body(gp->flatTruck)->constraints(), Rigidbody::kFreezeAll);
  // Manual excavator level 2 releases on every gas.
  prefs().setInt(K::GameMode, 1);
  prefs().setInt(K::ManualLevel, 2);
  engine.frame(kDt);
  EXPECT_EQ(body(gp->flatTruck)->constraints(), 0);
  // The rule goes with its manager.
  Rigidbody* truckBody = body(gp->flatTruck);
  // truckBody was fetched first because gp dangles once the manager is gone. The gas is still at
  // 0.5, so a rule left running would free the refrozen body within the five frames that follow.
  GameObject::destroy(&gp->gameObject());
  engine.frame(kDt);
  truckBody->setConstraints(Rigidbody::kFreezeAll);
  seconds(0.1f);
  EXPECT_EQ(truckBody->constraints(), Rigidbody::kFreezeAll);
  EXPECT_EQ(MissionHost::Construction::current, nullptr);
  EXPECT_EQ(YardworksGamePlay::gm_Instance, nullptr);
}

TEST_F(GamePlayTest, UnloadingTipsTheDoorThenTheBodyThenShowsThePanel) {
  GameObject *door = nullptr, *backBody = nullptr;
  extraBuild = [&] {
    gp->dumpTruckLocal = GameObject::create("DumpTruck");
    door = GameObject::create("Door", &gp->dumpTruckLocal->transform());
    door->transform().setEulerAngles({20, 0, 0});
    backBody = GameObject::create("BackBody", &gp->dumpTruckLocal->transform());
    gp->dumpTruckUnload = hidden("TippedSand");
    // Takes the place of a truck arriving at its goal; without it the button does nothing, as the
    // next test shows.
    gp->truckPlaced = true;
  };
  start(23);
  const Quat doorStart = door->transform().rotation();
  gp->UnloadButton();
  gp->UnloadButton();  // a second press changes nothing
  // Timeline checked here, in seconds after the press: door turned by 2.4, body tipped by 5.1,
  // sand shown by 5.2, panel not yet at 8.0 but there at 8.2.
  seconds(2.4f);
  EXPECT_LT(math::quatAngle(door->transform().rotation(), math::euler(-130, 0, 0)), 0.5f);
  // From 20 to -130 degrees is a turn of 150, so the angle to the start has to exceed 149.
  EXPECT_GT(math::quatAngle(door->transform().rotation(), doorStart), 149.0f);
  EXPECT_LT(math::quatAngle(backBody->transform().rotation(), Quat(1, 0, 0, 0)), 0.01f) << "the body waits";
  seconds(0.3f + 2.4f);
  EXPECT_LT(math::quatAngle(backBody->transform().rotation(), math::euler(-45, 0, 0)), 0.5f);
  seconds(0.1f);
  EXPECT_TRUE(shown(gp->dumpTruckUnload));
  seconds(2.8f);
  EXPECT_FALSE(shown(gp->missionComplete));
  seconds(0.2f);
  EXPECT_TRUE(shown(gp->missionComplete));
  EXPECT_EQ(prefs().getInt(K::CurrentLevel), 23) << "unloading raises no key";
}

TEST_F(GamePlayTest, WithoutAPlacedTruckTheUnloadButtonDoesNothing) {
  extraBuild = [this] { gp->dumpTruckUnload = hidden("TippedSand"); };
  start(23);
  gp->UnloadButton();
  // Longer than the 8.2 seconds within which a full unloading reaches its panel, so a late start
  // would show as well.
  seconds(9);
  EXPECT_FALSE(gp->unloading());
  EXPECT_FALSE(shown(gp->missionComplete) || shown(gp->dumpTruckUnload));
}

TEST_F(GamePlayTest, ATruckReachingThePlaceCompletesThroughTheManager) {
  extraBuild = [this] {
    gp->flatTruck->addComponent<YardworksTruckPlace>()->forkLifter = gp->forkLifter;
    auto* place = GameObject::create("Place");
    place->setTag("TruckPlace");
    // Eight units ahead of the marker: the trigger reaches from 6.5 to 9.5 and the truck's box is
    // 4 long, so they do not touch until the truck is moved.
    place->transform().setPosition(truckMarker(3) + Vec3(0, 0, 8));
    auto* box = place->addComponent<BoxCollider>();
    box->setSize({6, 3, 3});
    box->setIsTrigger(true);
  };
  start(3);
  seconds(0.1f);
  gp->flatTruck->transform().setPosition(truckMarker(3) + Vec3(0, 0, 8));
  seconds(0.1f);
  EXPECT_EQ(prefs().getInt(K::CurrentLevel), 4);
  // Only 0.1 seconds of the four-second wait have passed, so the completion is still under way.
  EXPECT_TRUE(gp->completing());
}

}  // namespace

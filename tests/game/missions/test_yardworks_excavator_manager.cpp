/*
 * Checks the excavator missions from start to result: which machine and panels a level gets, the
 * unloading routine, the lever tutorial, the parking bay and the way to the next level. Most tests
 * store the level keys, build a scene of simplified machines with the manager activated last, call
 * the manager's methods as the buttons would, and step time in 0.02 s frames. The bay test uses a
 * dump truck model with a separate fixture, and the last test runs the registered game scene with
 * a scripted click. Settings and time scale are global, so they are restored after use, and tables
 * of cases clear their objects between rows.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <string>

#include "content/dump_truck_model.h"
#include "content/low_loader_model.h"
#include "content/scene_registry.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/DumpTruckPlace.h"
#include "game/missions/YardworksExcavatorManager.h"
#include "game/missions/YardworksExcavatorPlace.h"
#include "tests/game/missions/placement_fixture.h"
#include "tests/headless_game.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/orbit_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

namespace K = ProgressKeys;

// Tables fill this by position, so {1, 10, 3} means manual mode, automatic level 10 and manual
// level 3. The tutorial counts as done unless a test passes 0 as the last value.
struct Keys {
  int manualMode, excavator, manual, current = 0, tutorial = 1;
};

void store(const Keys& k) {
  // The mode is fixed at 1 here; the other keys come from the row, and a fresh store is not needed
  // between rows because each key is overwritten.
  prefs().setInt(K::GameMode, 1);
  prefs().setInt(K::ManualMode, k.manualMode);
  prefs().setInt(K::ExcavatorLevel, k.excavator);
  prefs().setInt(K::ManualLevel, k.manual);
  prefs().setInt(K::CurrentLevel, k.current);
  prefs().setInt(K::TutorialSet, k.tutorial);
}

// The manager over small stand-ins: the three machines with their bodies and
// controllers, a dump truck "local" whose Door and BackBody are plain
// objects, the panels and handles, one level object and marker per slot.
struct ExcavatorManagerFixture : ::testing::Test {
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    // Loading this slot is how the tables throw away one row's objects before building the next.
    engine.setBuildScene(0, "Empty", [](Scene&) {});  // an engine slot, no game scene
  }
  void TearDown() override {
    // A completed mission stops time, and the global scale would otherwise stay at 0 for the tests
    // that follow.
    time::setTimeScale(1);
    setPrefs(SettingsStore::inMemory());
  }

  // Gravity is off because there is no ground to stand on. The controller is disabled and the
  // object inactive, so a machine found running later was switched on by the manager.
  static GameObject* machine(const char* name) {
    GameObject* o = GameObject::create(name);
    o->addComponent<Rigidbody>()->setUseGravity(false);
    o->addComponent<BoxCollider>();
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) GameObject::create(w, &o->transform());
    o->addComponent<VehicleController>()->setEnabled(false);
    o->setActive(false);
    return o;
  }
  static GameObject* hidden(const char* name, Transform* parent = nullptr) {
    GameObject* o = GameObject::create(name, parent);
    o->setActive(false);
    return o;
  }

  void build(const Keys& k) {
    store(k);
    engine.build([&] {
      GameObject* cam = GameObject::create("Camera");
      chase = cam->addComponent<ChaseCamera>();
      orbit = cam->addComponent<OrbitCamera>();
      orbit->setEnabled(false);
      GameObject* o = GameObject::create("Manager");
      // Kept inactive until its many links are set, then activated as the last step of the build,
      // so it does not start with null fields.
      o->setActive(false);
      ex = o->addComponent<YardworksExcavatorManager>();
      ex->cam_Main = chase;
      ex->excavator = machine("Excavator");
      ex->dumpTruck = machine("DumpTruck");
      ex->bigTruck = machine("LowLoader");
      ex->bigTruckBackRail = &GameObject::create("Ramp", &ex->bigTruck->transform())->transform();
      ex->bigTruckRailing1 = GameObject::create("Rail1", &ex->bigTruck->transform());
      ex->bigTruckRailing2 = GameObject::create("Rail2", &ex->bigTruck->transform());
      ex->excavatorDuplicate = hidden("Duplicate", &ex->bigTruck->transform());
      ex->excavatorWheelCols = GameObject::create("WheelCols", &ex->excavator->transform());
      ex->wheelCamEx = &GameObject::create("WheelCamEx", &ex->excavator->transform())->transform();
      ex->excavatorBucket = GameObject::create("Bucket", &ex->excavator->transform());
      ex->excavatorBucketCols = GameObject::create("BucketCols", &ex->excavator->transform());
      local = GameObject::create("Tipper");
      door = &GameObject::create("Door", &local->transform())->transform();
      body = &GameObject::create("BackBody", &local->transform())->transform();
      ex->dumpTruckLocal = local;
      // Goes through the addresses of the fields, so each one gets its own hidden object although
      // they share a name.
      for (GameObject** f : {&ex->dumpTruckSand, &ex->dumpTruckStones, &ex->dumpTruckGravel, &ex->dumpTruckBase,
                             &ex->dumpTruckUnload, &ex->dumpTruckUnloadStone, &ex->missionCompletePanel,
                             &ex->missionFailPanel, &ex->dumpUI})
        *f = hidden("Piece");
      ex->excavatorUI = GameObject::create("ExcavatorUI");
      ex->controlUI = GameObject::create("ControlUI");
      ex->lvlTextBG = GameObject::create("LvlTextBG");
      ex->lvlText = ex->lvlTextBG->addComponent<Text>();
      ex->handTut = &GameObject::create("Hand", &ex->excavatorUI->transform())->transform();
      ex->boomHandle = GameObject::create("Boom", &ex->excavatorUI->transform());
      ex->armHandle = GameObject::create("Arm", &ex->excavatorUI->transform());
      ex->bucketHandle = GameObject::create("BucketH", &ex->excavatorUI->transform());
      ex->swingHandle = GameObject::create("Swing", &ex->excavatorUI->transform());
      ex->tiltSelector = GameObject::create("Tilt");
      ex->steerSelector = GameObject::create("Steer");
      ex->touchSelector = GameObject::create("Touch");
      GameObject* bayObj = GameObject::create("Bay");
      bay = bayObj->addComponent<DumpTruckPlace>();
      bay->handTut = &GameObject::create("BayHand")->transform();
      ex->dump_Place = bay;
      place = GameObject::create("Place")->addComponent<YardworksExcavatorPlace>();
      place->arrowLvl20 = hidden("ArrowLvl20");
      place->pointArrow = hidden("PointArrow");
      place->infoText = hidden("InfoText");
      place->direction201 = GameObject::create("Direction201");
      ex->excavat_Place = place;
      // Slots 0 to 9 are the automatic levels and 10 to 19 the manual ones. A marker's x is its
      // slot number and y tells the two lists apart, so a machine's position shows which marker
      // placed it. The custom markers at 100, 200 and 300 cannot be mistaken for a slot.
      for (int i = 0; i < 21; ++i) {
        if (i < 20) ex->levels.push_back(hidden(("Level" + std::to_string(i)).c_str()));
        for (auto* markers : {&ex->levelPosEx, &ex->levelPosDT}) {
          Transform* m = &GameObject::create("Marker")->transform();
          m->setPosition({float(i), markers == &ex->levelPosEx ? 0.0f : 5.0f, 0});
          markers->push_back(m);
        }
      }
      ex->truckDTPosCustom = &GameObject::create("Custom")->transform();
      ex->truckDTPosCustom->setPosition({100, 0, 0});
      ex->truckDTPosCustom2 = &GameObject::create("Custom2")->transform();
      ex->truckDTPosCustom2->setPosition({200, 0, 0});
      ex->truckPosCustomLvl17 = &GameObject::create("Custom17")->transform();
      ex->truckPosCustomLvl17->setPosition({300, 0, 0});
      o->setActive(true);
    });
    // One frame lets the manager's start-up finish before a test looks at the result.
    step();
  }
  void step(int frames = 1) { engine.run(frames, 0.02f); }
  // Rounded rather than truncated, because a float quotient such as 1.2f / 0.02f may land just
  // below 60 and lose a frame.
  void seconds(float s) { step(int(std::lround(s / 0.02f))); }

  // Both conditions count: an active machine with a disabled controller merely stands in the
  // scene.
  static bool driven(GameObject* o) { return o->activeSelf() && o->getComponent<VehicleController>()->enabled(); }
  // Euler angles read back in another form past 90 degrees: compare turns.
  static float degreesFrom(const Transform* t, float x) {
    // A quaternion and its negative describe the same turn, so the sign of the dot product is
    // dropped. It is limited to 1 because rounding could push it above, where acos gives NaN. For
    // a door at -150 against 0 degrees the product is cos 75, and twice 75 gives 150.
    const Quat a = t->rotation(), b = math::euler(x, 0, 0);
    const float d = std::min(1.0f, std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z));
    return 2 * std::acos(d) * 57.29578f;
  }
  static bool frozen(GameObject* o) { return o->getComponent<Rigidbody>()->constraints() == Rigidbody::kFreezeAll; }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
  LogCapture log;
  YardworksExcavatorManager* ex = nullptr;
  ChaseCamera* chase = nullptr;
  OrbitCamera* orbit = nullptr;
  GameObject* local = nullptr;
  Transform *door = nullptr, *body = nullptr;
  DumpTruckPlace* bay = nullptr;
  YardworksExcavatorPlace* place = nullptr;
};

// Which machine the player gets, which panels, which start marker.
TEST_F(ExcavatorManagerFixture, EachRowDrivesItsMachineAndShowsItsPanels) {
  // The order must match the machines array in the loop below, which compares its index with this
  // value.
  enum Driven { Excavator, Truck, Loader };
  struct Case {
    const char* id;
    Keys keys;
    Driven driven;
    bool levers, driving, excavatorFrozen;
    const char* caption;
    float loaderX;  // where the low-loader stands (marker x), or -1 when it is not placed
  };
  // The caption is one more than the level index: row A1 shows 2. A0 takes its number from the
  // current-level key instead, 23 + 1 = 24. M3 puts the loader at slot 3 + 10 = 13, while M6
  // reuses slot 15 of the level before it, and M7 to M9 use custom markers.
  const Case cases[] = {
      {"A0 after the site", {0, 0, 0, 23}, Excavator, false, true, false, "Level:  24", -1},
      {"A1", {0, 1, 0}, Excavator, true, false, false, "Level:  2", -1},
      {"A2", {0, 2, 0}, Truck, false, true, false, "Level:  3", -1},
      {"A4", {0, 4, 0}, Excavator, true, false, true, "Level:  5", -1},
      {"A9", {0, 9, 0}, Excavator, true, true, false, "Level:  10", -1},
      {"M0", {1, 10, 0}, Truck, false, true, true, "Level:  1", -1},
      {"M3", {1, 10, 3}, Loader, false, true, true, "Level:  4", 13},
      {"M6 on the M5 spot", {1, 10, 6}, Truck, false, true, true, "Level:  7", 15},
      {"M7", {1, 10, 7}, Excavator, false, true, false, "Level:  8", 300},
      {"M8", {1, 10, 8}, Excavator, false, true, true, "Level:  9", 200},
      {"M9", {1, 10, 9}, Truck, false, true, true, "Level:  10", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    build(c.keys);
    GameObject* machines[] = {ex->excavator, ex->dumpTruck, ex->bigTruck};
    for (int m = 0; m < 3; ++m) EXPECT_EQ(driven(machines[m]), m == c.driven) << m;
    EXPECT_EQ(ex->excavatorUI->activeSelf(), c.levers);
    EXPECT_EQ(ex->controlUI->activeSelf(), c.driving);
    EXPECT_EQ(frozen(ex->excavator), c.excavatorFrozen);
    EXPECT_EQ(ex->lvlText->text, c.caption);
    if (c.loaderX >= 0) {
      EXPECT_FLOAT_EQ(ex->bigTruck->transform().position().x, c.loaderX);
    }
    // The level object is looked up by the same slot number: manual level 9 gives 19, the last of
    // the 20 objects.
    const int slot = c.keys.manualMode ? c.keys.manual + 10 : c.keys.excavator;
    EXPECT_TRUE(ex->levels[size_t(slot)]->activeSelf());
    engine.loadSceneNow("Empty");
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// A second report in the same level (two colliders, bay and unload, a fifth
// snow piece) raises nothing again; the panel comes 10 s later, time stopped.
TEST_F(ExcavatorManagerFixture, CompletionCountsOncePerSceneAndShowsThePanelTenSecondsLater) {
  build({1, 10, 3});
  // Stored below the expected result so that the rise from 5 to 6 can be seen. The automatic level
  // must stay at 10, since this mission is a manual one.
  prefs().setInt(K::LevelsUnlocked, 5);
  ex->MissionComplete();
  ex->MissionComplete();
  EXPECT_EQ(prefs().getInt(K::ManualLevel), 4);
  EXPECT_EQ(prefs().getInt(K::LevelsUnlocked), 6);
  EXPECT_EQ(prefs().getInt(K::ExcavatorLevel), 10);
  EXPECT_FALSE(ex->controlUI->activeSelf());
  EXPECT_FALSE(ex->lvlTextBG->activeSelf());
  // The result view swaps the chase camera for the orbit camera at once, long before the panel
  // appears.
  EXPECT_FALSE(chase->enabled());
  EXPECT_TRUE(orbit->enabled());
  // 9.9 s are 495 frames, and the ten after them reach 10.1 s, so the panel must appear between
  // the two checks.
  seconds(9.9f);
  EXPECT_FALSE(ex->missionCompletePanel->activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(ex->missionCompletePanel->activeSelf());
  EXPECT_EQ(time::timeScale(), 0.0f);
  ex->MissionComplete();
  EXPECT_EQ(prefs().getInt(K::ManualLevel), 4);
}

// The unloading routine: door 2.4 s, pause 0.3 s, body 2.4 s, the load shown,
// 3 s, then the end; each mode by its own keys, whatever the other stored.
TEST_F(ExcavatorManagerFixture, UnloadingTipsOnTimeAndEndsByTheModesOwnKeys) {
  struct Case {
    const char* id;
    Keys keys;
    bool sand, completes;
  };
  // The rows with the other mode's level stored guard against reading both keys: manual level 9
  // left behind must not turn A2 into the hand-over of M9. Rows differ in which load is shown, and
  // M9 alone does not complete.
  const Case cases[] = {
      {"A2", {0, 2, 0}, true, true},
      {"A2 with manual level 9 stored", {0, 2, 9}, true, true},
      {"A2 with manual level 7 stored", {0, 2, 7}, true, true},
      {"M0", {1, 10, 0}, false, true},
      {"M0 with automatic level 2 stored", {1, 2, 0}, false, true},
      {"M6", {1, 10, 6}, false, true},
      {"M9 hands back to the excavator", {1, 10, 9}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    build(c.keys);
    // Read before unloading, so that the end can be checked as one more than this value, or
    // unchanged for M9.
    const int played = prefs().getInt(c.keys.manualMode ? K::ManualLevel : K::ExcavatorLevel);
    ex->UnloadButton();
    EXPECT_FALSE(ex->unloading());  // not in the bay yet
    ex->truckPlaced = true;
    // The second of these two presses comes while the routine is already running and must not
    // upset the times checked below.
    ex->UnloadButton();
    ex->UnloadButton();
    EXPECT_TRUE(ex->unloading());
    EXPECT_FALSE(bay->handTut->gameObject().activeSelf());
    seconds(1.2f);
    // Half of the 2.4 s door movement, so half of its 150 degrees. The door turns 1.25 degrees a
    // frame, and the tolerance of 2 covers a frame's difference.
    EXPECT_LT(degreesFrom(door, -75), 2);
    seconds(1.3f);  // 2.5 s in: the door open, the body still
    // At 2.5 s the door has finished at 2.4 and the body does not start before 2.7, so this moment
    // falls inside the pause.
    EXPECT_LT(degreesFrom(door, -150), 0.1f);
    EXPECT_LT(degreesFrom(body, 0), 0.1f);
    seconds(2.7f);  // 5.2 s in
    // The body ends at 2.4 + 0.3 + 2.4 = 5.1 s, just before this check at 5.2 s.
    EXPECT_LT(degreesFrom(body, -45), 0.1f);
    EXPECT_EQ(ex->dumpTruckUnload->activeSelf(), c.sand);
    EXPECT_EQ(ex->dumpTruckUnloadStone->activeSelf(), !c.sand);
    EXPECT_TRUE(ex->nowSetTruckTile);
    seconds(2.8f);  // 8.0 s
    // The end is due 3 s after the body stops, at 8.1 s: not yet at 8.0, but reached at the next
    // check at 8.3.
    EXPECT_FALSE(ex->completing());
    seconds(0.3f);
    EXPECT_EQ(ex->completing(), c.completes);
    EXPECT_EQ(prefs().getInt(c.keys.manualMode ? K::ManualLevel : K::ExcavatorLevel), played + (c.completes ? 1 : 0));
    // In M9 unloading is only a stage: control returns to the excavator, the ramp is lowered for
    // it and the arrows change, while the level key stays as it was.
    if (!c.completes) {
      EXPECT_TRUE(driven(ex->excavator));
      EXPECT_FALSE(driven(ex->bigTruck));
      EXPECT_TRUE(place->arrowLvl20->activeSelf());
      EXPECT_FALSE(place->direction201->activeSelf());
      EXPECT_NEAR(ex->bigTruckBackRail->localEulerAngles().x, 70, 0.01f);
    }
    engine.loadSceneNow("Empty");
  }
}

// The handles appear one by one as the levers are released in order; the
// last swing right ends the tutorial for good.
TEST_F(ExcavatorManagerFixture, TheLeverTutorialWalksTheHandAndEndsOnTheLastSwing) {
  build({0, 1, 0, 0, 0});
  // One digit per handle in the order boom, arm, bucket, swing, so "1100" means the first two are
  // visible.
  auto shown = [&] {
    std::string s;
    for (GameObject* h : {ex->boomHandle, ex->armHandle, ex->bucketHandle, ex->swingHandle})
      s += h->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "1000");
  EXPECT_TRUE(ex->handTut->gameObject().activeSelf());
  EXPECT_EQ(ex->handTut->localPosition(), Vec3(420, 70, 0));
  // Swinging right is the closing move, but it must not end the tutorial before the seven steps
  // ahead of it are done.
  ex->RotateRight();
  ex->RotateRightStop();  // too early: only the flag
  EXPECT_EQ(prefs().getInt(K::TutorialSet), 0);
  // Plain lambdas, not member-function pointers in a table: GCC 12's UBSan
  // misreads those as misaligned.
  struct Step {
    std::function<void()> press, release;
    Vec3 hand;
    const char* handles;
  };
  // Each row gives the state after its release: the hand already points at the next lever.
  // Releasing the down side of a lever reveals the next handle, so the string grows from 1000 to
  // 1111 at the second, fourth and sixth rows.
  const Step steps[] = {
      {[&] { ex->ArmUp(); }, [&] { ex->ArmUpStop(); }, {420, -150, 0}, "1000"},
      {[&] { ex->ArmDown(); }, [&] { ex->ArmDownStop(); }, {600, 70, 0}, "1100"},
      {[&] { ex->ElbowUp(); }, [&] { ex->ElbowUpStop(); }, {600, -150, 0}, "1100"},
      {[&] { ex->ElbowDown(); }, [&] { ex->ElbowDownStop(); }, {800, 70, 0}, "1110"},
      {[&] { ex->BucketUp(); }, [&] { ex->BucketUpStop(); }, {800, -150, 0}, "1110"},
      {[&] { ex->BucketDown(); }, [&] { ex->BucketDownStop(); }, {-740, -160, 0}, "1111"},
      {[&] { ex->RotateLeft(); }, [&] { ex->RotateLeftStop(); }, {-540, -160, 0}, "1111"},
  };
  for (const Step& s : steps) {
    s.press();
    // Holds the lever for one frame, so that press and release do not fall into the same one.
    step();
    s.release();
    EXPECT_EQ(ex->handTut->localPosition(), s.hand);
    EXPECT_EQ(shown(), s.handles);
  }
  // The early swing to the right was not counted; otherwise this would be 8.
  EXPECT_EQ(ex->tutorialSteps(), 7);
  ex->RotateRight();
  ex->RotateRightStop();
  EXPECT_FALSE(ex->handTut->gameObject().activeSelf());
  EXPECT_EQ(prefs().getInt(K::TutorialSet), 1);
}

// A manual digging level keeps its levers even with the automatic tutorial's
// key left behind.
TEST_F(ExcavatorManagerFixture, AStaleAutomaticLevel1LeavesTheManualLeversShown) {
  // Automatic level 1 and an unfinished tutorial are both stored, which together would start the
  // tutorial in automatic mode. Manual mode is the one thing that prevents it here.
  build({1, 1, 2, 0, 0});
  for (GameObject* h : {ex->boomHandle, ex->armHandle, ex->bucketHandle, ex->swingHandle}) EXPECT_TRUE(h->activeSelf());
}

// The bay's level rules belong to the automatic levels: a stale
// "ExcavatorLevel" neither takes the unload button from a manual level nor
// completes it at the bay.
struct StaleBayFixture : yw::testing::PlacementFixture {};

TEST_F(StaleBayFixture, TheBayReadsTheAutomaticLevelOnlyInAutomaticMode) {
  struct Case {
    const char* id;
    int manualMode, excavatorLevel, manualLevel;
    bool panel, completed;
  };
  // Automatic level 7 completes at the bay and level 8 does nothing there beyond stopping the
  // truck. The manual rows carry the same stale values but must show the panel and leave
  // completion to the unloading.
  const Case cases[] = {
      {"A7", 0, 7, 0, true, true},           {"A8", 0, 8, 0, false, false},
      {"M0 after A7", 1, 7, 0, true, false}, {"M0 after A8", 1, 8, 0, true, false},
      {"M6 after A8", 1, 8, 6, true, false}, {"M9 after A7", 1, 7, 9, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    keys(1, c.manualMode, 0, c.excavatorLevel, c.manualLevel);
    // The fixture lives through the whole table, so the count and the panel of the previous row
    // have to be cleared here.
    ex.completed = 0;
    dumpUI->setActive(false);
    GameObject* truck = nullptr;
    engine.build([&] {
      truck = content::buildDumpTruckModel({0, 0, 0}, 0);
      truck->getComponent<Rigidbody>()->setIsKinematic(false);
      // This scene has no ground, so without gravity the truck stays at the height it is given,
      // while still being a dynamic body.
      truck->getComponent<Rigidbody>()->setUseGravity(false);
      truck->addComponent<DumpTruckPlace>();
      volume("Bay", "DumpDuc", {0, 1, 20});
    });
    step();
    teleport(truck, {0, 0.5f, 20});
    // The truck is held in each row, including A8, where neither panel nor completion follows.
    EXPECT_EQ(truck->getComponent<Rigidbody>()->constraints(), Rigidbody::kFreezeAll);
    EXPECT_EQ(dumpUI->activeSelf(), c.panel);
    EXPECT_EQ(ex.completed, c.completed ? 1 : 0);
    // This table does not load an empty scene between rows, so the truck and bay are removed by
    // hand and a frame runs before the next pair is built.
    GameObject::destroy(truck);
    GameObject::destroy(GameObject::find("Bay"));
    step();
  }
}

// In the mission scene the result panels' buttons call the construction
// manager, whose object is inactive in this mode: Next loads the next level.
TEST(ExcavatorGroup, TheCompletePanelsNextLoadsTheNextLevelThroughTheInactiveConstructionManager) {
  // This test has no fixture, so it installs its own settings store and puts in a fresh one at the
  // end.
  setPrefs(SettingsStore::inMemory());
  store({0, 0, 0});
  LogCapture log;
  HeadlessGame game;
  content::registerScenes(game.engine);
  game.engine.loadSceneNow(yw::SceneIds::GamePlay.name);
  game.engine.run(5, 0.02f);
  YardworksExcavatorManager* first = YardworksExcavatorManager::exInstance;
  ASSERT_NE(first, nullptr);
  // A weak reference becomes null when its object is destroyed. Comparing addresses would prove
  // less, as the new manager could be placed where the old one was.
  auto firstRef = first->weakAs(first);
  first->MissionComplete();
  // 520 frames are 10.4 s, past the 10 s delay of the result panel.
  game.engine.run(520, 0.02f);
  GameObject* panel = GameObject::find("MissionCompletePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(prefs().getInt(K::ExcavatorLevel), 1);
  std::string error;
  auto script = InputScript::parse("+2 ui click NextButton\n", error);
  ASSERT_TRUE(script) << error;
  game.input.play(*script);
  // The panel has set the time scale to 0, so the click must work while game time stands still.
  game.engine.run(30, 0.02f);
  // The next level uses the same scene, so its name alone cannot show a reload; the expired
  // reference below does.
  EXPECT_EQ(game.engine.activeScene().name(), yw::SceneIds::GamePlay.name);
  ASSERT_NE(YardworksExcavatorManager::exInstance, nullptr);
  EXPECT_EQ(firstRef.get(), nullptr);  // the scene was loaded again
  EXPECT_FALSE(YardworksExcavatorManager::exInstance->completing());
  // Loading the next level must also undo the time stop of the result panel, or the new mission
  // would stand still.
  EXPECT_EQ(time::timeScale(), 1.0f);
  setPrefs(SettingsStore::inMemory());
}

}  // namespace

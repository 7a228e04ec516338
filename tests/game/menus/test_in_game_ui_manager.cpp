/*
 * Presses the in-game UI's buttons by calling their handlers directly and checks the effects on
 * time scale, panels, stored preferences, the vehicle package and the log. The fixture wires a
 * manager before its first frame and points the static mission link at its own member, so set-up
 * and tear-down must stay paired. Most tests run a frame first so that the manager's start code
 * has finished, then call handlers between frames. The revive tests use a separate vehicle world,
 * because they need real vehicle controllers to search through.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/packages/vehicles/vehicle_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/InGameUIManager.h"
#include "packages/vehicles/vehicle_settings.h"
#include "tests/test_util.h"

using namespace yw;

namespace {

// The manager on "UI" with its three panels, three steering highlights, the
// hand, a click sound on a silent audio source, and a forklift camera behind
// the mission host.
class InGameUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences and vehicle settings live outside the fixture, so they are reset here and again
    // in TearDown; otherwise a steering choice made in one test would reach the next.
    setPrefs(SettingsStore::inMemory());
    VehicleSettings::reset();
    // The cast is to a reference, so a backend of another type throws here instead of leaving a
    // null pointer for clicks() to follow. The pointer does not own the backend.
    audio = &dynamic_cast<SilentAudioBackend&>(AudioSystem::install(engine, AudioSystem::Output::Silent).backend());
    engine.build([&] {
      ui = GameObject::create("UI")->addComponent<InGameUIManager>();
      ui->mainListner = ui->gameObject().addComponent<AudioSource>();
      ui->buttonClickSound = AudioClip::click();
      Transform* r = &ui->transform();
      ui->pausePanel = GameObject::create("PausePanel", r);
      ui->completePanel = GameObject::create("CompletePanel", r);
      ui->failPanel = GameObject::create("FailPanel", r);
      ui->touchSelector = GameObject::create("TouchSelector", r);
      ui->tiltSelector = GameObject::create("TiltSelector", r);
      ui->steerSelector = GameObject::create("SteerSelector", r);
      ui->hand = GameObject::create("Hand", r);
      ui->handSelecter = GameObject::create("HandSelecter", r);
      // The panels start hidden, so a panel found active later was shown by a handler or by the
      // test itself.
      for (GameObject* o : {ui->pausePanel, ui->completePanel, ui->failPanel}) o->setActive(false);
      links.forkCam = GameObject::create("ForkCam");
      links.forkCam->setActive(false);
    });
    MissionHost::Construction::current = &links;
  }
  void TearDown() override {
    // The static pointer refers to the links member, so it must be cleared before the fixture is
    // destroyed.
    MissionHost::Construction::current = nullptr;
    setPrefs(SettingsStore::inMemory());
    VehicleSettings::reset();
  }
  std::array<bool, 3> selectors() const {
    return {ui->touchSelector->activeSelf(), ui->tiltSelector->activeSelf(), ui->steerSelector->activeSelf()};
  }
  // Counts every play since SetUp, so tests compare it with an earlier value or with the total
  // number of presses.
  size_t clicks() const { return audio->plays().size(); }

  Engine engine;
  LogCapture log;
  SilentAudioBackend* audio = nullptr;
  MissionHost::Construction links;
  InGameUIManager* ui = nullptr;
};

TEST_F(InGameUITest, StartPublishesTheInstanceAndDestroyClearsIt) {
  engine.run(1, 0.02f);
  EXPECT_EQ(InGameUIManager::ins, ui);
  // The frame after destroy() is part of the check: the instance pointer is read only once that
  // frame has run.
  GameObject::destroy(&ui->gameObject());
  engine.run(1, 0.02f);
  EXPECT_EQ(InGameUIManager::ins, nullptr);
}

TEST_F(InGameUITest, StartLightsTheStoredSteeringChoiceOnly) {
  const struct {
    int stored;
    std::array<bool, 3> shown;  // touch, tilt, steer
  } cases[] = {
      {0, {true, true, true}},  // never chosen: as the scene has them
      {1, {true, false, false}},
      {2, {false, true, false}},
      {3, {false, false, true}},
      {7, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The stored choice is applied on start, so each case needs a new manager in its own engine.
    // The fixture's engine is never run in this test.
    Engine e;
    InGameUIManager* m = nullptr;
    e.build([&] {
      m = GameObject::create("UI")->addComponent<InGameUIManager>();
      m->touchSelector = GameObject::create("T");
      m->tiltSelector = GameObject::create("G");
      m->steerSelector = GameObject::create("S");
    });
    prefs().setInt(ProgressKeys::CurrentContro, c.stored);
    // A fixed type set before the first frame shows up any write by the start code: with key 1 or
    // 2 stored, such a write would replace SteeringWheel.
    VehicleSettings::setMobileController(MobileControllerType::SteeringWheel);
    e.run(1, 0.02f);
    EXPECT_EQ((std::array<bool, 3>{m->touchSelector->activeSelf(), m->tiltSelector->activeSelf(),
                                   m->steerSelector->activeSelf()}),
              c.shown);
    // The package keeps the type it holds; only the highlight follows the key.
    EXPECT_EQ(VehicleSettings::mobileController(), MobileControllerType::SteeringWheel);
  }
}

TEST_F(InGameUITest, SetControllerStoresTheChoiceAndSetsThePackage) {
  const struct {
    int index;
    int stored;
    MobileControllerType type;
    std::array<bool, 3> shown;
  } cases[] = {
      {0, 1, MobileControllerType::TouchScreen, {true, false, false}},
      {1, 2, MobileControllerType::Gyro, {false, true, false}},
      {2, 3, MobileControllerType::SteeringWheel, {false, false, true}},
  };
  engine.run(1, 0.02f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const size_t before = clicks();
    ui->SetController(c.index);
    // The key holds the index plus one (index 0 stores 1), which leaves 0 to mean that nothing was
    // chosen.
    EXPECT_EQ(prefs().getInt(ProgressKeys::CurrentContro), c.stored);
    EXPECT_EQ(VehicleSettings::mobileController(), c.type);
    EXPECT_EQ(selectors(), c.shown);
    EXPECT_EQ(clicks(), before + 1);
  }
}

TEST_F(InGameUITest, UnknownSteeringIndexOnlyClicks) {
  engine.run(1, 0.02f);
  // A valid choice first gives the bad indices something to disturb: the key must stay 2, the type
  // Gyro and the middle highlight lit. -1 and 3 lie just outside the valid range 0 to 2.
  ui->SetController(1);
  for (int bad : {-1, 3}) {
    ui->SetController(bad);
    EXPECT_EQ(prefs().getInt(ProgressKeys::CurrentContro), 2);
    EXPECT_EQ(VehicleSettings::mobileController(), MobileControllerType::Gyro);
    EXPECT_EQ(selectors(), (std::array<bool, 3>{false, true, false}));
  }
  // One click for the valid press and one for each of the two unknown ones.
  EXPECT_EQ(clicks(), 3u);
}

TEST_F(InGameUITest, PauseStopsScaledTimeAndResumeRestartsIt) {
  prefs().setInt(ProgressKeys::GameMode, 0);
  engine.run(2, 0.1f);
  links.forkCam->setActive(true);
  ui->PauseButton();
  EXPECT_EQ(engine.timeScale(), 0);
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  const double paused = engine.time();
  engine.run(10, 0.1f);
  // Exact equality is intended: at time scale 0 ten frames must add nothing at all, and no fixed
  // step may run either.
  EXPECT_EQ(engine.time(), paused);
  EXPECT_EQ(engine.fixedStepsThisFrame(), 0);

  // Pausing showed only the pause panel; the other two are raised by hand so that the loop below
  // proves Resume hides all three.
  ui->completePanel->setActive(true);
  ui->failPanel->setActive(true);
  ui->ResumeButton();
  EXPECT_EQ(engine.timeScale(), 1);
  for (GameObject* p : {ui->pausePanel, ui->completePanel, ui->failPanel}) EXPECT_FALSE(p->activeSelf()) << p->name();
  EXPECT_TRUE(links.forkCam->activeSelf());
  engine.run(1, 0.1f);
  // The tolerance covers the step being the float 0.1f while the clock is a double.
  EXPECT_NEAR(engine.time(), paused + 0.1, 1e-6);
  EXPECT_EQ(clicks(), 2u);
}

// A construction level without the forklift: the fork view stays off.
TEST_F(InGameUITest, ResumeShowsTheForkViewOnlyIfItWasOn) {
  prefs().setInt(ProgressKeys::GameMode, 0);
  engine.run(1, 0.02f);
  // The closing false follows a true, so a fork view state remembered from the earlier pause would
  // be caught.
  for (bool on : {false, true, false}) {
    SCOPED_TRACE(on);
    links.forkCam->setActive(on);
    ui->PauseButton();
    ui->ResumeButton();
    EXPECT_EQ(links.forkCam->activeSelf(), on);
  }
  ui->ResumeButton();  // a resume without a pause (a result panel's) leaves it too
  EXPECT_FALSE(links.forkCam->activeSelf());
}

TEST_F(InGameUITest, ResumeInAnExcavatorLevelLeavesTheForkCameraAlone) {
  // Mode 1 takes the fork camera out of the resume path, while the time scale is still restored.
  prefs().setInt(ProgressKeys::GameMode, 1);
  engine.run(1, 0.02f);
  ui->PauseButton();
  ui->ResumeButton();
  EXPECT_FALSE(links.forkCam->activeSelf());
  EXPECT_EQ(engine.timeScale(), 1);
}

TEST_F(InGameUITest, EmptyReferencesAreLoggedAndTheRestOfTheHandlerRuns) {
  engine.run(1, 0.02f);
  // The links are emptied only after the first frame, so the log lines counted below come from the
  // two handlers and not from start-up.
  MissionHost::Construction::current = nullptr;
  ui->pausePanel = nullptr;
  ui->mainListner = nullptr;
  ui->PauseButton();
  EXPECT_EQ(engine.timeScale(), 0);
  ui->failPanel->setActive(true);
  ui->ResumeButton();
  EXPECT_EQ(engine.timeScale(), 1);
  EXPECT_FALSE(ui->failPanel->activeSelf());
  // Both handlers try to click, hence two lines. The panel lines are worded by action, so Pause
  // gives one "not shown" and Resume one "not hidden".
  EXPECT_EQ(log.count("InGameUIManager on UI: mainListner is not set; the click sound is skipped"), 2);
  EXPECT_EQ(log.count("InGameUIManager on UI: pausePanel is not set; it is not shown"), 1);
  EXPECT_EQ(log.count("InGameUIManager on UI: pausePanel is not set; it is not hidden"), 1);
  EXPECT_EQ(log.count("InGameUIManager on UI: YardworksGamePlay.gm_Instance is not set; showing forkCam skipped"), 1);
}

TEST_F(InGameUITest, TutorialHandStepsFromEitherEndAndRestsBetween) {
  ui->minX = {0, 0, 0};
  ui->maxX = {10, 0, 0};
  ui->speedTranslate = 20;
  // TutorialSetup is called between frames and steps by this frame's delta: 20 units per second
  // times 0.1 s is 2 units.
  engine.run(1, 0.1f);  // a step is 2 units
  const struct {
    const char* what;
    Vec3 from, to;
    bool selecterBefore, selecterAfter;
  } cases[] = {
      {"at maxX", {10, 0, 0}, {8, 0, 0}, true, false},
      {"beyond maxX", {11, 0, 0}, {9, 0, 0}, true, false},
      {"at minX", {0, 0, 0}, {2, 0, 0}, false, true},
      {"between: no step", {5, 0, 0}, {5, 0, 0}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui->hand->transform().setLocalPosition(c.from);
    ui->handSelecter->setActive(c.selecterBefore);
    ui->TutorialSetup();
    expectVec(ui->hand->transform().localPosition(), c.to);
    // The selecter goes off when the hand steps back from maxX or beyond, and on when it steps out
    // from minX. Each end case starts from the opposite state, so the switch is visible.
    EXPECT_EQ(ui->handSelecter->activeSelf(), c.selecterAfter);
  }
}

TEST(InGameUIRevive, MovesTheFirstActiveVehicleUpAndAside) {
  test::VehicleWorld world;
  LogCapture log;
  InGameUIManager* ui = nullptr;
  // The parked truck is created first and then has its controller disabled, so a search that took
  // the first vehicle without checking would pick the wrong one.
  VehicleController* parked = world.truck("Parked", {20, 0.45f, 0});
  parked->setEnabled(false);
  VehicleController* driven = world.truck("Driven", {0, 0.45f, 3});
  world.engine.build([&] { ui = GameObject::create("UI")->addComponent<InGameUIManager>(); });
  ui->ReviveLogic();
  ASSERT_EQ(ui->target, &driven->transform());
  // The revive adds 5 on each axis to the old position: (0, 0.45, 3) becomes (5, 5.45, 8).
  expectVec(driven->transform().position(), {5, 5.45f, 8});
  expectVec(parked->transform().position(), {20, 0.45f, 0});
}

TEST(InGameUIRevive, WithNoActiveVehicleNothingMoves) {
  test::VehicleWorld world;
  LogCapture log;
  VehicleController* parked = world.truck("Parked", {20, 0.45f, 0});
  parked->setEnabled(false);
  InGameUIManager* ui = nullptr;
  world.engine.build([&] { ui = GameObject::create("UI")->addComponent<InGameUIManager>(); });
  ui->ReviveLogic();
  // The target stays null when nothing qualifies, and the disabled truck is not used as a
  // fallback.
  EXPECT_EQ(ui->target, nullptr);
  expectVec(parked->transform().position(), {20, 0.45f, 0});
  EXPECT_EQ(log.count("InGameUIManager on UI: no active vehicle to revive"), 1);
}

}  // namespace

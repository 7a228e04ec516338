/*
 * Follows a vehicle from being enabled to becoming the player's. Enabling a controller queues an
 * announcement that goes out at the end of the frame, and a listening manager then lists the
 * vehicle, makes it the player's and gives it to the camera. The tests therefore change state
 * first, run a frame, and only then look at the manager. Others cover what depends on that choice
 * or sits beside it: driver input, camera views, the package-wide controller type, lookup of
 * vehicles and update hooks.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "tests/packages/vehicles/vehicle_fixture.h"

using namespace yw;
using yw::test::VehicleScene;

namespace {

// Records what the manager knew during the frame's late update.
struct LateProbe : Component {
  VehicleSceneManager* m = nullptr;
  VehicleController* seen = nullptr;
  void onLateUpdate() override { seen = m->activePlayerVehicle(); }
};

struct SceneManagerTest : VehicleScene {
  // An alias for the fixture's own pointer, not a copy: it is bound while that pointer is still
  // null and sees the manager once managerWithCamera() has stored it.
  VehicleSceneManager*& m = manager;
  LateProbe* probe = nullptr;
  VehicleController* a = nullptr;
  VehicleController* b = nullptr;

  SceneManagerTest() {
    managerWithCamera();
    probe = m->gameObject().addComponent<LateProbe>();
    probe->m = m;
    a = parked("Forklift", {-5, 0.45f, 0});
    b = parked("FlatTruck", {5, 0.45f, 0});
    // Lets the frame end with both controllers off, so that their brief enabled state during
    // building is not announced and each test starts without a player vehicle.
    engine.run(1, 0.02f);
  }
  // Built with the controller off, as the scene has them before a level's set-up.
  VehicleController* parked(const char* name, Vec3 at) {
    VehicleController* v = truck(name, at);
    // Must come before the next frame ends, because a new controller starts enabled and would
    // otherwise be announced.
    v->setEnabled(false);
    return v;
  }
};

}  // namespace

TEST_F(SceneManagerTest, EnabledVehicleIsAnnouncedAtTheEndOfThatFrame) {
  struct Enabler : Component {
    VehicleController* v = nullptr;
    void onUpdate() override {
      if (v) v->setEnabled(true);
      // Cleared so that the vehicle is enabled in the first update only.
      v = nullptr;
    }
  };
  engine.build([&] { GameObject::create("Setup")->addComponent<Enabler>()->v = a; });
  engine.run(1, 0.02f);
  EXPECT_EQ(probe->seen, nullptr);  // not yet during the frame
  EXPECT_EQ(m->activePlayerVehicle(), a);
  EXPECT_TRUE(a->isPlayerVehicle());
  EXPECT_EQ(cam->target(), a);
  // The other truck is still disabled, so it was never announced and is not listed.
  ASSERT_EQ(m->allVehicles().size(), 1u);
}

TEST_F(SceneManagerTest, ListeningDecidesWhetherAnAnnouncementCounts) {
  // listen off, enable a, listen on (a counts: the announcement comes at the end of the frame)
  m->stopListening();
  EXPECT_FALSE(m->listening());
  // This announcement is lost, not kept for later: when listening resumes, only the vehicle
  // enabled after that becomes the player's.
  b->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), nullptr);
  EXPECT_TRUE(m->allVehicles().empty());

  m->listenAgain();
  a->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), a);

  // Listening again twice still hears each announcement once.
  m->listenAgain();
  m->listenAgain();
  // The controller is already enabled from the first part of the test, so it has to go off and on
  // again to be announced.
  b->setEnabled(false);
  b->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), b);
  EXPECT_FALSE(a->isPlayerVehicle());
  // The latest announcement takes over as player while the earlier vehicle stays listed. Two
  // entries, not three, show that nothing was added twice.
  EXPECT_EQ(m->allVehicles().size(), 2u);
}

TEST_F(SceneManagerTest, DisablingTheManagerStopsListeningAndEnablingDoesNotResume) {
  m->setEnabled(false);
  m->setEnabled(true);
  a->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), nullptr);
  m->listenAgain();
  // Enabled while nobody listened, the vehicle needs a fresh switch from off to on.
  a->setEnabled(false);
  a->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), a);
}

TEST_F(SceneManagerTest, OnlyAVehicleStillShownAndEnabledAtFrameEndIsAnnounced) {
  // Cases: enabled then disabled, enabled while hidden, enabled then hidden.
  a->setEnabled(true);
  // Both calls fall within one frame, and the state at the frame's end is what counts.
  a->setEnabled(false);
  b->gameObject().setActive(false);
  b->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), nullptr);
  // Showing an enabled vehicle enables it: that is an announcement.
  b->gameObject().setActive(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), b);
  a->setEnabled(true);
  // Hidden before the frame ends, this vehicle is passed over and the current player keeps its
  // place.
  a->gameObject().setActive(false);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), b);
}

TEST_F(SceneManagerTest, WithoutRegisterFirstVehicleAnnouncedVehiclesAreOnlyListed) {
  m->registerFirstVehicleAsPlayer = false;
  a->setEnabled(true);
  engine.run(1, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), nullptr);
  ASSERT_EQ(m->allVehicles().size(), 1u);
  EXPECT_EQ(m->allVehicles()[0], a);
}

TEST_F(SceneManagerTest, DestroyedPlayerVehicleLeavesNoDanglingReference) {
  a->setEnabled(true);
  engine.run(1, 0.02f);
  GameObject::destroy(&a->gameObject());
  engine.run(2, 0.02f);
  EXPECT_EQ(m->activePlayerVehicle(), nullptr);
  EXPECT_TRUE(m->allVehicles().empty());
  // The camera holds its own target pointer, so it has to be cleared as well as the manager's
  // references.
  EXPECT_EQ(cam->target(), nullptr);
}

TEST_F(SceneManagerTest, DriverInputGoesToThePlayerVehicleOnly) {
  InputSystem& in = InputSystem::install(engine);
  // The fixture's trucks start under external control; it is switched off here so that the
  // driver's input can reach both, and only the player check separates them.
  a->externalControl = false;
  b->externalControl = false;
  b->setEnabled(true);
  engine.run(1, 0.02f);
  ASSERT_EQ(m->activePlayerVehicle(), b);
  a->setEnabled(true);  // enabled while not listening: drivable, not the player's
  m->stopListening();
  engine.run(1, 0.02f);
  in.play(InputScript().keyHold(0, 60, "up").keyHold(0, 60, "d"));
  engine.run(30, 0.02f);
  // The keys are still held at this point: "up" gives full gas and "d" full right steer.
  EXPECT_EQ(b->gasInput, 1.0f);
  EXPECT_EQ(b->steerInput, 1.0f);
  EXPECT_EQ(a->gasInput, 0.0f);
  EXPECT_GT(b->speed(), 1.0f);
  EXPECT_NEAR(a->speed(), 0.0f, 0.2f);
}

TEST_F(SceneManagerTest, HandbrakeSetByCodeHoldsTheDriverUntilGas) {
  InputSystem& in = InputSystem::install(engine);
  a->externalControl = false;
  a->setEnabled(true);
  engine.run(1, 0.02f);
  // Set directly on the controller, as code would do, with no key pressed. The driver may
  // overwrite it only once gas is given.
  a->handbrakeInput = 10;
  engine.run(20, 0.02f);
  EXPECT_EQ(a->handbrakeInput, 10.0f);  // the idle driver leaves it
  in.play(InputScript().keyHold(0, 100, "w"));
  engine.run(50, 0.02f);
  EXPECT_EQ(a->handbrakeInput, 0.0f);
  EXPECT_GT(a->speed(), 1.0f);
}

TEST_F(SceneManagerTest, CameraViewsCycleAndReturnToDriving) {
  EXPECT_EQ(cam->view(), ChaseCamera::View::Chase);
  m->nextView();
  EXPECT_EQ(cam->view(), ChaseCamera::View::VehicleMounted);
  m->nextView();
  EXPECT_EQ(cam->view(), ChaseCamera::View::Top);
  m->nextView();
  EXPECT_EQ(cam->view(), ChaseCamera::View::Chase);
  m->vehicleMountedView();
  EXPECT_EQ(cam->view(), ChaseCamera::View::VehicleMounted);
  m->drivingView();
  EXPECT_EQ(cam->view(), ChaseCamera::View::Chase);
}

TEST_F(SceneManagerTest, ViewsWithoutACameraLogAndDoNothing) {
  LogCapture logs;
  m->chaseCamera = nullptr;
  m->nextView();
  EXPECT_EQ(logs.count("VehicleSceneManager on 'SceneManager': chaseCamera is not set; no next view"), 1);
}

TEST_F(SceneManagerTest, MobileControllerTypeIsPackageWideAndValidated) {
  LogCapture logs;
  m->setMobileController(2);
  EXPECT_EQ(m->mobileController(), 2);
  EXPECT_EQ(VehicleSettings::mobileController(), MobileControllerType::SteeringWheel);
  m->setMobileController(3);
  // The rejected value leaves the earlier choice of 2 in place instead of falling back to a
  // default.
  EXPECT_EQ(m->mobileController(), 2);
  EXPECT_EQ(logs.count("VehicleSettings: mobile controller type 3 is not 0 (touch), 1 (gyro) or 2 (steering "
                       "wheel); kept 2"),
            1);
}

TEST_F(SceneManagerTest, InstanceIsClearedWhenTheManagerGoes) {
  EXPECT_EQ(VehicleSceneManager::instance(), m);
  GameObject::destroy(&m->gameObject());
  engine.run(1, 0.02f);
  EXPECT_EQ(VehicleSceneManager::instance(), nullptr);
  a->setEnabled(true);  // an announcement with nobody listening is harmless
  engine.run(1, 0.02f);
}

TEST_F(SceneManagerTest, FindFirstActiveSkipsHiddenVehiclesButNotDisabledOnes) {
  // Both trucks are shown with their controllers off, so the lookup depends on the game object
  // being active and not on the controller being enabled.
  EXPECT_EQ(VehicleController::findFirstActive(), a);  // disabled, shown
  a->gameObject().setActive(false);
  EXPECT_EQ(VehicleController::findFirstActive(), b);
  b->gameObject().setActive(false);
  EXPECT_EQ(VehicleController::findFirstActive(), nullptr);
}

TEST_F(SceneManagerTest, UpdateHooksRunEveryFrameWithTheCurrentGas) {
  // The game's frozen-truck rule: gas at least 0.1 releases the frozen body.
  const int id = VehicleController::addUpdateHook([](VehicleController& v) {
    if (v.gasInput >= 0.1f && v.rigidbody()) v.rigidbody()->setConstraints(Rigidbody::kFreezeNone);
  });
  a->setEnabled(true);
  a->rigidbody()->setConstraints(Rigidbody::kFreezeAll);
  // Below the threshold of 0.1, so the hook runs in these frames but leaves the body frozen.
  a->gasInput = 0.05f;
  engine.run(5, 0.02f);
  EXPECT_EQ(a->rigidbody()->constraints(), Rigidbody::kFreezeAll);
  // Exactly the threshold, which the hook's comparison includes. External control keeps the driver
  // from overwriting the value.
  a->gasInput = 0.1f;
  engine.run(1, 0.02f);
  EXPECT_EQ(a->rigidbody()->constraints(), Rigidbody::kFreezeNone);
  VehicleController::removeUpdateHook(id);
  // Gas is still 0.1, so a hook that was still registered would release the body again; staying
  // frozen proves the removal.
  a->rigidbody()->setConstraints(Rigidbody::kFreezeAll);
  engine.run(2, 0.02f);
  EXPECT_EQ(a->rigidbody()->constraints(), Rigidbody::kFreezeAll);
}

/*
 * Drives the bulldozer's controller through its button handlers and reads the resulting joint
 * angles back from the rig. The fixture builds one machine with a frozen body, and each test then
 * alternates handler calls with fixed steps of 0.02 s, so 50 steps make one second and a rate in
 * degrees per second equals the angle gained. The blade tilt is expected to clamp at its stops,
 * while the boom refuses a step that would pass its limit.
 */
#include <gtest/gtest.h>

#include "content/bulldozer_model.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/machines/BulldozerControl.h"
#include "game/machines/ExcavatorController.h"

using namespace yw;

namespace {

// The bulldozer model with a body and its controller; one frame = one physics step.
struct BulldozerTest : ::testing::Test {
  Engine engine;
  LogCapture log;
  // Needs the engine, which is declared first because members are initialized in declaration
  // order.
  InputSystem& inputs = InputSystem::install(engine);
  GameObject* machine = nullptr;
  BulldozerControl* ctl = nullptr;
  Excavator* rig = nullptr;

  void SetUp() override { make(false); }

  // A second call, as in the hook test, adds another machine beside the one from SetUp and
  // repoints machine, ctl and rig to it.
  void make(bool useHook) {
    engine.build([&] {
      machine = content::buildBulldozerModel();
      auto* body = machine->addComponent<Rigidbody>();
      body->setMass(18000);
      body->setConstraints(Rigidbody::kFreezeAll);
      ctl = machine->addComponent<BulldozerControl>();
      // Can be assigned only once addComponent has returned, so the controller has to look the
      // body up later; the tests expect it to be ready when build returns.
      ctl->rigidBodyComponent = machine;
      ctl->useHook = useHook;
    });
    rig = ctl->excavator.get();
  }

  void step(int n = 1) { engine.run(n, 0.02f); }

  // Calls the handler again before every step, because one call moves the joint for one step only.
  void hold(void (BulldozerControl::*handler)(), int steps) {
    for (int i = 0; i < steps; ++i) {
      (ctl->*handler)();
      step();
    }
  }
};

}  // namespace

TEST_F(BulldozerTest, CreationBuildsTheBladeRigWithoutPublishingAnInstance) {
  ASSERT_TRUE(ctl->ready());
  EXPECT_TRUE(rig->isBulldozer());
  EXPECT_EQ(ctl->driveParams->mass(), 18000);
  EXPECT_EQ(ExcavatorController::excavat_Instance, nullptr);
}

TEST_F(BulldozerTest, HeldBucketUpClampsTheBladeTiltAtExactly50) {
  rig->setBucketAngle(49.5f);
  // 49.5 + 0.9 asks for 50.4: clamped to the stop, not rejected (the angle
  // reads back through a float quaternion).
  hold(&BulldozerControl::BucketUp, 1);
  EXPECT_NEAR(rig->bucketAngle(), 50, 1e-3);
  hold(&BulldozerControl::BucketUp, 20);
  EXPECT_NEAR(rig->bucketAngle(), 50, 1e-3);
  // Down from the stop runs at the usual 45 degrees per second, and clamps at 0.
  hold(&BulldozerControl::BucketDown, 50);
  // 50 steps of 0.9 degrees take off 45 from the stop at 50.
  EXPECT_NEAR(rig->bucketAngle(), 5, 0.05);
  hold(&BulldozerControl::BucketDown, 20);
  EXPECT_NEAR(rig->bucketAngle(), 0, 1e-3);
}

TEST_F(BulldozerTest, BladeArmsStopShortOfTheBoomLimitsInsteadOfClamping) {
  hold(&BulldozerControl::ArmDown, 10);  // below 0: rejected
  EXPECT_EQ(rig->boomAngle(), 0);
  // 50 steps of 0.36 degrees give 18; 105 more reach 55.8, and the rest of the 200 are refused.
  hold(&BulldozerControl::ArmUp, 50);
  EXPECT_NEAR(rig->boomAngle(), 18, 0.05);
  hold(&BulldozerControl::ArmUp, 200);
  EXPECT_NEAR(rig->boomAngle(), 55.8, 0.05);  // the step to 56.16 was rejected
}

TEST_F(BulldozerTest, OtherChannelsKeepTheExcavatorRates) {
  struct Case {
    void (BulldozerControl::*handler)();
    float (Excavator::*read)() const;
    float perSecond;
  };
  const Case cases[] = {
      {&BulldozerControl::ElbowUp, &Excavator::armAngle, 30},
      {&BulldozerControl::RotateRight, &Excavator::swingAngle, 30},
      {&BulldozerControl::RotateLeft, &Excavator::swingAngle, -30},
  };
  for (const Case& c : cases) {
    // Both joints restart at 0, since RotateRight leaves the swing at 30 and RotateLeft is
    // measured from 0.
    rig->setArmAngle(0);
    rig->setSwingAngle(0);
    hold(c.handler, 50);
    EXPECT_NEAR((rig->*c.read)(), c.perSecond, 0.05);
  }
}

TEST_F(BulldozerTest, HookModeNeverAimsTheHook) {
  make(true);
  ASSERT_TRUE(rig->useHook());
  const Quat rest = rig->hookMainAxis->localRotation();
  step(5);
  EXPECT_EQ(rig->hookMainAxis->localRotation(), rest);
  // The excavator's step aims a hook that is in hook mode; this one did not.
  rig->OrientHook();
  // Shows that the rest pose was not already the aimed one, without which the equality above would
  // prove nothing.
  EXPECT_NE(rig->hookMainAxis->localRotation(), rest);
}

TEST_F(BulldozerTest, MissingBodyIsReportedUnderItsOwnName) {
  BulldozerControl* broken = nullptr;
  engine.build([&] {
    GameObject* other = content::buildBulldozerModel({30, 0, 0});
    broken = other->addComponent<BulldozerControl>();
  });
  EXPECT_FALSE(broken->ready());
  EXPECT_TRUE(log.contains(
      "BulldozerControl on Model_Bulldozer_New: rigidBodyComponent has no rigid body; the machine does not respond"));
}

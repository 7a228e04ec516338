/*
 * Checks an excavator's single drive steps, its inverse kinematics and the timed routines that
 * combine both, using the rig and model of the shared fixture. A target is placed by distance and
 * bearing from the model. Drive steps are called directly through a probe, IK solutions are
 * written back into the joints and measured, and routines run on the owner while the engine
 * advances frame by frame. The routines use coroutineIsRunning as a lock: one started later waits
 * until the earlier one has ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/machines/rig_fixture.h"
#include "tests/test_util.h"

using namespace yw;

namespace {

const DriveParams kDrive{1000, 3, 1, 15, 0.5f, 45, 2};
constexpr float kFrame = 1.0f / 60;

struct ExcavatorTravel : RigFixture {
  GameObject* target = nullptr;
  void SetUp() override {
    RigFixture::SetUp();
    target = GameObject::create("Target");
  }
  // Places the target at a horizontal distance and bearing from the root.
  void place(float distance, float bearingDeg, float height = 0.5f) {
    // The bearing is turned off the model's current forward, not the world's, so rotating the
    // model afterwards leaves the target where it was.
    const Vec3 f = math::euler(0, bearingDeg, 0) * model->transform().forward();
    target->transform().setPosition(model->transform().position() + f * distance + Vec3(0, height, 0));
  }
  float yaw() const { return math::signedAngle({0, 0, 1}, model->transform().forward(), math::up()); }
};

TEST_F(ExcavatorTravel, TurningFollowsTheTrackDifference) {
  const std::pair<float, float> cases[] = {{1, 1}, {-1, -1}, {1, 0}, {0, 1}};
  for (auto [left, right] : cases) {
    // Back to the identity, since yaw() is measured from world +z and the turns would add up
    // across the cases.
    model->transform().setRotation({1, 0, 0, 0});
    const float dt = 0.02f;
    // A call turns by 0.6 * 30 * 0.02 = 0.36 degrees per unit of track difference, so 50 calls
    // give 18 degrees for {1, 0}, -18 for {0, 1} and nothing when both tracks agree.
    for (int i = 0; i < 50; ++i) rig->Move(0.6f * 30 * dt * (left - right), 0, kDrive);
    EXPECT_NEAR(yaw(), 18 * (left - right), 1e-3) << left << " " << right;
  }
}

TEST_F(ExcavatorTravel, ArrivalBandIsOpenBelowAndClosedAbove) {
  // True means the machine still has to drive; distances above 5 and up to 7 count as arrived. The
  // 0.5 of height added by place must stay out of the measure: with it, 5 would read as about 5.02
  // and fall inside the band.
  const std::pair<float, bool> cases[] = {{7, false}, {6, false}, {5.01f, false}, {5, true}, {7.01f, true}, {2, true}};
  for (auto [d, onTheWay] : cases) {
    place(d, 0);
    EXPECT_EQ(ExcavatorProbe::step(*rig, target->transform(), kDrive), onTheWay) << d;
  }
}

TEST_F(ExcavatorTravel, SteersInStepsUntilWithinOneStep) {
  place(10, 30);
  rig->accel = 15;
  int steps = 0;
  float before = yaw();
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(ExcavatorProbe::step(*rig, target->transform(), kDrive));
    if (std::abs(yaw() - before) > 1e-3f) ++steps;
    before = yaw();
  }
  // Each turn is 2 degrees. After 14 of them the heading is 28 and the 2 degrees left are no more
  // than one step, so steering stops, while a force is still logged in all 30 calls.
  EXPECT_EQ(steps, 14);
  EXPECT_NEAR(yaw(), 28, 1e-3);
  EXPECT_EQ(log.count("Force: 15000"), 30);
}

TEST_F(ExcavatorTravel, ATippedMachineFailsEveryStepAndChangesNothing) {
  place(10, 30);
  // Rolling moves the body frame's up (the machine's lateral) toward the
  // vertical; within 40 degrees of it, up or down, the step refuses.
  for (float roll : {90.0f, -60.0f, 51.0f, -130.0f}) {
    // A roll of 51 leaves the lateral 39 degrees from the vertical and -130 leaves it 40 from
    // straight down, so both refuse. The 45 and -49 tried later leave 45 and 41, so they pass.
    model->transform().setRotation(math::euler(0, 0, roll));
    const auto before = pose();
    for (int i = 0; i < 3; ++i) EXPECT_THROW(ExcavatorProbe::step(*rig, target->transform(), kDrive), TipOverError) << roll;
    EXPECT_EQ(pose(), before) << roll;
  }
  for (float roll : {45.0f, -49.0f, 180.0f}) {
    model->transform().setRotation(math::euler(0, 0, roll));
    EXPECT_NO_THROW(ExcavatorProbe::step(*rig, target->transform(), kDrive)) << roll;
  }
}

// ---- inverse kinematics ----

TEST_F(ExcavatorTravel, HeadingIsZeroAheadAndStraightAboveOrBelow) {
  const Vec3 c = rig->swingAxis->position();
  // Straight above or below the swing axis there is no horizontal direction to take an angle from;
  // D has to come out as 0 there, not as NaN.
  for (Vec3 t : {c + Vec3(0, -0.5f, 6), c + Vec3(0, 8, 0), c + Vec3(0, -3, 0)}) EXPECT_NEAR(rig->IK(t).D, 0, 1e-3);
  EXPECT_NEAR(rig->IK(c + Vec3(6, 0, 0)).D, 90, 1e-3);
  EXPECT_NEAR(rig->IK(c + Vec3(-6, 0, 0)).D, -90, 1e-3);
}

// Setting the solved joint targets puts the arm's end on the target: the
// model's pivots follow the formulas.
TEST_F(ExcavatorTravel, SolvedPoseReachesTheTarget) {
  struct Placement {
    Vec3 position;
    float heading;
  };
  const Placement placements[] = {{{0, 0, 0}, 0}, {{10, 0, -4}, 137}, {{-3, 0.5f, 8}, -60}};
  const Vec3 targets[] = {{0, 0.6f, 6}, {3, 1.2f, 5.3f}, {-3.5f, 0.8f, 4.8f}, {4.5f, 2, 3.5f}, {-5.6f, 1.5f, 0.5f}, {1.5f, 2.8f, 4.8f}};
  for (bool hook : {false, true}) {
    rig->setUseHook(hook);
    for (const Placement& p : placements) {
      for (const Vec3& local : targets) {
        SCOPED_TRACE((hook ? "hook " : "bucket ") + std::to_string(local.x) + "," + std::to_string(local.z));
        // The start pose is away from zero, so a solution given relative to the current pose would
        // miss: the joint targets are absolute readings.
        rig->setSwingAngle(-40);
        rig->setBoomAngle(10);
        rig->setArmAngle(10);
        rig->setBucketAngle(0);
        model->transform().setPositionAndRotation(p.position, math::euler(0, p.heading, 0));
        const Vec3 t = model->transform().transformPoint(local);
        const IkPosture ik = rig->IK(t);
        const float boom = ik.boomTarget(), arm = ik.armTarget(hook);
        // The setters reject angles outside these ranges, which would leave the joints at their
        // start angles and make the distance check fail for the wrong reason.
        ASSERT_TRUE(boom >= 0 && boom <= 56 && arm >= 0 && arm <= 120) << boom << " " << arm;
        rig->setSwingAngle(ik.D);
        rig->setBoomAngle(boom);
        rig->setArmAngle(arm);
        const Transform* end = hook ? rig->hookMainAxis : rig->armBucketJoint;
        EXPECT_LT(glm::distance(end->position(), t), 0.02f);
      }
    }
  }
}

TEST_F(ExcavatorTravel, HookModeSolvesForTheHook) {
  const Vec3 t = model->transform().transformPoint({0.5f, 1, 5.5f});
  const IkPosture bucket = rig->IK(t);
  rig->setUseHook(true);
  const IkPosture hook = rig->IK(t);
  // The swing follows from the target's bearing alone, so both modes share it; the arm differs
  // because another point has to land on the target.
  EXPECT_FLOAT_EQ(bucket.D, hook.D);
  EXPECT_GT(std::abs(bucket.armTarget(false) - hook.armTarget(true)), 1);
}

TEST_F(ExcavatorTravel, OutOfReachGivesNoNumbers) {
  const Vec3 foot = rig->boomAxis->position();
  // Too far, no distance at all and too close: the two links can't form a triangle, and the answer
  // is NaN rather than a clamped angle. The joint setters reject NaN, which keeps boom and arm
  // still for an unreachable target.
  for (Vec3 t : {foot + Vec3(0, 0, 20), foot, foot + Vec3(0, 0, 0.5f)}) {
    const IkPosture ik = rig->IK(t);
    EXPECT_TRUE(std::isnan(ik.boomTarget()) || std::isnan(ik.armTarget(false)));
  }
}

// ---- timed routines ----

struct ExcavatorRoutines : ExcavatorTravel {
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
};

TEST_F(ExcavatorRoutines, MoveReachesATargetInTheBand) {
  place(6, 20, 0.8f);
  const RoutineId id = owner->startRoutine(rig->MoveToTarget(target, kDrive, 40, 140));
  // startRoutine runs the routine up to its first wait, so the log line and the lock are there
  // before any frame has passed.
  EXPECT_EQ(log.count("moving towards target"), 1);
  EXPECT_TRUE(rig->coroutineIsRunning);
  frames(60 * 7);
  EXPECT_FALSE(owner->isRoutineRunning(id));
  EXPECT_FALSE(rig->coroutineIsRunning);
  EXPECT_LT(glm::distance(rig->armBucketJoint->position(), target->transform().position()), 0.02f);
  EXPECT_NEAR(rig->bucketAngle(), 140, 0.05f);
}

TEST_F(ExcavatorRoutines, TwoMovesRunOneAfterTheOther) {
  place(6, 0, 0.8f);
  const RoutineId first = owner->startRoutine(rig->MoveToTarget(target, kDrive, 40, 40));
  const RoutineId second = owner->startRoutine(rig->MoveToTarget(target, kDrive, 80, 80));
  bool sawSecondBucket = false;
  while (owner->isRoutineRunning(first)) {
    // While the first move holds the lock the bucket can't pass that move's 40 degrees; a reading
    // above 41 later shows that the second move has begun.
    ASSERT_LE(rig->bucketAngle(), 40.05f);
    frames(1);
  }
  for (int i = 0; i < 60 * 8 && owner->isRoutineRunning(second); ++i) {
    frames(1);
    sawSecondBucket |= rig->bucketAngle() > 41;
  }
  EXPECT_TRUE(sawSecondBucket);
  EXPECT_NEAR(rig->bucketAngle(), 80, 0.05f);
  EXPECT_FALSE(rig->coroutineIsRunning);
}

TEST_F(ExcavatorRoutines, ResetAnimatesFromThePoseRecordedAtItsStart) {
  place(6, 0, 0.8f);
  const RoutineId move = owner->startRoutine(rig->MoveToTarget(target, kDrive, 60, 60));
  frames(30);
  // The reset started below records this angle and then waits for the lock. The bounds keep it
  // clearly apart from the move's final 60, so the jump back can be seen.
  const float bucketAtStart = rig->bucketAngle();
  ASSERT_GT(bucketAtStart, 10);
  ASSERT_LT(bucketAtStart, 50);
  const RoutineId reset = owner->startRoutine(rig->Reset(0, 0, 0, 30));
  for (int i = 0; i < 60 * 8 && owner->isRoutineRunning(move); ++i) {
    frames(1);
    if (owner->isRoutineRunning(move)) {
      ASSERT_GT(rig->bucketAngle(), bucketAtStart - 1e-3f);
    }
  }
  ASSERT_FALSE(owner->isRoutineRunning(move));
  // The move left the bucket at 60; the reset's first write jumps back to
  // the angle it recorded when it was started.
  frames(1);
  EXPECT_NEAR(rig->bucketAngle(), bucketAtStart, 1);
  frames(90);
  EXPECT_FALSE(owner->isRoutineRunning(reset));
  EXPECT_NEAR(rig->bucketAngle(), 30, 0.05f);
}

TEST_F(ExcavatorRoutines, SwingInterpolatesBetweenTheReadingsNotTheShortWay) {
  rig->setSwingAngle(170);
  owner->startRoutine(rig->Reset(-170, 0, 0, 0));
  float minAbs = 180;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    // Crossing 180 would take 20 degrees and keep the absolute reading at 170 or more; plain
    // interpolation covers 340 degrees and goes through 0.
    minAbs = std::min(minAbs, std::abs(rig->swingAngle()));
  }
  EXPECT_LT(minAbs, 3);  // passed through 0
  EXPECT_NEAR(rig->swingAngle(), -170, 1e-2);
}

TEST_F(ExcavatorRoutines, UnreachableTargetTurnsTheTableButNotBoomOrArm) {
  // The horizontal distance of 6 is already in the arrival band, so the swing alone has to take up
  // the bearing of 40 degrees.
  place(6, 40, 30);  // far above the reach
  rig->setBoomAngle(10);
  rig->setArmAngle(20);
  const float boom = rig->boomAngle(), arm = rig->armAngle();
  owner->startRoutine(rig->MoveToTarget(target, kDrive, 50, 100));
  frames(60 * 7);
  EXPECT_FALSE(rig->coroutineIsRunning);
  EXPECT_FLOAT_EQ(rig->boomAngle(), boom);
  EXPECT_FLOAT_EQ(rig->armAngle(), arm);
  EXPECT_NEAR(rig->swingAngle(), 40, 0.1f);
  EXPECT_NEAR(rig->bucketAngle(), 100, 0.05f);
}

TEST_F(ExcavatorRoutines, StoppedRoutineReleasesTheLock) {
  owner->startRoutine(rig->Reset(0, 50, 50, 50));
  frames(10);
  ASSERT_TRUE(rig->coroutineIsRunning);
  // Disabling the owner stops its routines. The lock has to go with them, or the next Reset would
  // wait for a routine that no longer runs.
  owner->setEnabled(false);
  EXPECT_FALSE(rig->coroutineIsRunning);
  owner->setEnabled(true);
  const RoutineId next = owner->startRoutine(rig->Reset(0, 0, 0, 0));
  EXPECT_TRUE(rig->coroutineIsRunning);
  frames(90);
  EXPECT_FALSE(owner->isRoutineRunning(next));
  EXPECT_FLOAT_EQ(rig->boomAngle(), 0);
}

TEST_F(ExcavatorRoutines, MissingTargetEndsAtOnceWithoutTheLock) {
  const RoutineId id = owner->startRoutine(rig->MoveToTarget(nullptr, kDrive, 40, 40));
  EXPECT_FALSE(owner->isRoutineRunning(id));
  EXPECT_FALSE(rig->coroutineIsRunning);
  EXPECT_EQ(log.count("Excavator: MoveToTarget has no target; the move is skipped"), 1);

  // A target destroyed during the drive ends the move and frees the lock.
  place(20, 0);
  // From 20 units away the two seconds below are too short to arrive, so the target vanishes
  // inside the drive loop.
  const RoutineId id2 = owner->startRoutine(rig->MoveToTarget(target, kDrive, 40, 40));
  frames(120);
  ASSERT_TRUE(rig->coroutineIsRunning);
  GameObject::destroy(target);
  frames(3);
  EXPECT_FALSE(owner->isRoutineRunning(id2));
  EXPECT_FALSE(rig->coroutineIsRunning);
  EXPECT_EQ(log.count("Excavator: the target of MoveToTarget is gone; the move ends"), 1);
}

TEST_F(ExcavatorRoutines, EmergencyEndsTheMoveAfterArrivalWithoutReaching) {
  place(6, 0, 0.8f);
  // On its side the machine fails each step even though the target at 6 is inside the band, so the
  // routine can't see its arrival until the model is upright again.
  model->transform().setRotation(math::euler(0, 0, 90));
  const float boom = rig->boomAngle();
  const RoutineId id = owner->startRoutine(rig->MoveToTarget(target, kDrive, 40, 120));
  frames(200);
  EXPECT_TRUE(rig->coroutineIsRunning);  // still in the drive loop
  model->transform().setRotation({1, 0, 0, 0});
  frames(3);
  EXPECT_FALSE(owner->isRoutineRunning(id));
  EXPECT_FALSE(rig->coroutineIsRunning);
  EXPECT_FLOAT_EQ(rig->boomAngle(), boom);
  // The bucket has taken its first angle, 40, but not the final 120, which belongs to the reaching
  // part that is left out.
  EXPECT_NEAR(rig->bucketAngle(), 40, 0.05f);
}

}  // namespace

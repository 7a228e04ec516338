/*
 * Checks that the rig binds its model, turns the joints within their limits and keeps what hangs
 * on them in order: cylinders, cameras, colliders, hook and cab levers. Many tests write an angle
 * through a setter, then read it back or compare pose() snapshots, where exact equality means that
 * a rejected write moved nothing. Cab controls carry state in LeverAngles records:
 * returnCabControls undoes the recorded angles, so it has to run before new ones are stored and
 * applied. The later tests use a bulldozer model and a model with missing children.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "game/machines/MirrorFlipCamera.h"
#include "tests/game/machines/rig_fixture.h"
#include "tests/test_util.h"

using namespace yw;

namespace {

using ExcavatorRig = RigFixture;

TEST_F(ExcavatorRig, BindsTheModelAndReadsZeroAtRest) {
  // A fatal check, because the lines below go through pointers that binding fills in.
  ASSERT_TRUE(rig->valid());
  // The message is evaluated only on failure, when there is at least one line, so front() isn't
  // called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_NEAR(rig->swingAngle(), 0, 1e-4);
  EXPECT_FLOAT_EQ(rig->boomAngle(), 0);
  EXPECT_FLOAT_EQ(rig->armAngle(), 0);
  EXPECT_FLOAT_EQ(rig->bucketAngle(), 0);
  EXPECT_FALSE(rig->isBulldozer());
  EXPECT_EQ(rig->mainCamera, rig->operatorViewCamera);
  EXPECT_EQ(rig->bodyBoomJoint, rig->boomAxis);
}

// The authoring the rig's formulas rely on.
TEST_F(ExcavatorRig, ModelFramesFollowTheRigConventions) {
  const Transform& body = *rig->excavatorForwardAxis;
  expectVec(body.right(), model->transform().forward());             // right is the machine's forward
  // On a level machine this axis points sideways, so a roll shows as the axis nearing the
  // vertical.
  EXPECT_NEAR(math::angle(body.up(), math::up()), 90, 1e-3);         // up lies horizontal
  expectVec(rig->swingAxis->up(), math::up());                       // the table turns about the vertical
  // The boom reaches forward in the table's vertical plane through its centre.
  const Vec3 c = rig->swingAxis->position();
  for (Transform* t : {rig->boomAxis, rig->boomArmJoint, rig->armBucketJoint}) EXPECT_NEAR(t->position().x - c.x, 0, 1e-4);
  EXPECT_GT(rig->boomArmJoint->position().z, rig->boomAxis->position().z);
  // Pins sit on their pivots, so pin distances are the link lengths.
  expectVec(rig->boomArmJoint->position(), rig->armAxis->position());
  expectVec(rig->armBucketJoint->position(), rig->bucketAxis->position());
  EXPECT_NEAR(rig->boomLength, content::excavatorLayout().boomLength, 1e-4);
  EXPECT_NEAR(rig->armLength, content::excavatorLayout().armLength, 1e-4);
}

TEST_F(ExcavatorRig, BoomTurnsTowardTheVerticalAndArmOpensTheElbow) {
  const float v0 = rig->geometry.verticalAngle(), b0 = rig->geometry.boomArmAngle();
  rig->setBoomAngle(30);
  // One degree of boom takes one degree off the angle to the vertical, while one degree of arm
  // adds one to the elbow angle. The IK formulas depend on both senses.
  EXPECT_NEAR(rig->geometry.verticalAngle(), v0 - 30, 1e-3);
  rig->setArmAngle(50);
  EXPECT_NEAR(rig->geometry.boomArmAngle(), b0 + 50, 1e-3);
  EXPECT_NEAR(rig->boomAngle(), 30, 1e-2);
  EXPECT_NEAR(rig->armAngle(), 50, 1e-2);
}

struct LimitCase {
  const char* joint;
  float start, delta;
};

TEST_F(ExcavatorRig, WritesPastALimitAreRejectedAndMoveNothing) {
  // The arm's delta runs against its reading: 0.6 at 0 would give -0.6, and -0.6 at 120 would give
  // 120.6. Boom and bucket deltas add to the reading, as in 55.9 + 0.6 = 56.5, which is past 56.
  const LimitCase cases[] = {{"boom", 55.9f, 0.6f}, {"boom", 0, -0.6f},   {"arm", 0, 0.6f},
                             {"arm", 120, -0.6f},   {"bucket", 0, -0.6f}, {"bucket", 160, 0.6f}};
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(std::string(c.joint) + " at " + std::to_string(c.start));
    const std::string j = c.joint;
    auto set = [&](float v) { j == "boom" ? rig->setBoomAngle(v) : j == "arm" ? rig->setArmAngle(v) : rig->setBucketAngle(v); };
    auto read = [&] { return j == "boom" ? rig->boomAngle() : j == "arm" ? rig->armAngle() : rig->bucketAngle(); };
    set(c.start);
    // The start angle itself has to be accepted; otherwise the delta would be applied from another
    // angle, where it might be legal.
    ASSERT_NEAR(read(), c.start, 0.2f);
    const auto before = pose();
    j == "boom" ? rig->boomRotate(c.delta) : j == "arm" ? rig->armRotate(c.delta) : rig->bucketRotate(c.delta);
    // Exact equality tells rejecting from clamping: stopping at the limit would still move the
    // boom by 0.1 in the first case.
    EXPECT_EQ(pose(), before);
    set(0);
  }
}

TEST_F(ExcavatorRig, NotANumberIsRejectedEverywhere) {
  const auto before = pose();
  // Comparisons with NaN are false, so a check for "below the minimum or above the maximum" would
  // let it through. The swing has no limits at all that could stop infinity.
  for (float v : {NAN, INFINITY}) {
    rig->setSwingAngle(v);
    rig->setBoomAngle(v);
    rig->setArmAngle(v);
    rig->setBucketAngle(v);
  }
  EXPECT_EQ(pose(), before);
}

TEST_F(ExcavatorRig, SwingAcceptsAnyValueAndReadsWithinHalfATurn) {
  rig->setSwingAngle(190);
  const auto at190 = pose();
  EXPECT_NEAR(rig->swingAngle(), -170, 1e-3);
  rig->setSwingAngle(-170);
  const auto atMinus170 = pose();
  ASSERT_EQ(at190.size(), atMinus170.size());
  for (size_t i = 0; i < at190.size(); ++i) {
    expectVec(at190[i].first, atMinus170[i].first);
    // A quaternion and its negative describe the same rotation, so the dot product is compared by
    // its absolute value.
    EXPECT_NEAR(std::abs(glm::dot(at190[i].second, atMinus170[i].second)), 1, 1e-5);
  }
  for (float v : {0.f, 45.f, -90.f, 179.f, 181.f, 540.f, -725.f}) {
    rig->setSwingAngle(v);
    const float r = rig->swingAngle();
    EXPECT_GE(r, -180);
    EXPECT_LE(r, 180);
    // The difference is taken around the circle because 540 may read as 180 or as -180; -725 reads
    // as -5.
    EXPECT_NEAR(std::abs(math::deltaAngle(r, v)), 0, 1e-2) << v;
  }
}

TEST_F(ExcavatorRig, BucketWritesFrom100To130LogTheMarker) {
  const std::pair<float, bool> cases[] = {{99.5f, false}, {100, true}, {115, true}, {130, true}, {130.5f, false}, {170, false}};
  for (auto [v, logs] : cases) {
    // Cleared for each case, since the count would otherwise carry over. Both ends of the range,
    // 100 and 130, belong to it.
    log.clear();
    rig->setBucketAngle(v);
    EXPECT_EQ(log.count("hahahaha"), logs ? 1 : 0) << v;
  }
}

TEST_F(ExcavatorRig, RearCamerasLayOutTheViewports) {
  rig->EnableRearCameras(true);
  for (Camera* c : {rig->rearLeftCamera, rig->rearCenterCamera, rig->rearRightCamera}) EXPECT_TRUE(c->enabled());
  // The three rear views share the row from y 0 to 0.5 in thirds, and the operator view takes the
  // remaining two thirds of the width in the row above 0.5.
  EXPECT_EQ(rig->operatorViewCamera->rect, (ViewportRect{0.333f, 0.5f, 0.666f, 0.5f}));
  EXPECT_EQ(rig->rearLeftCamera->rect, (ViewportRect{0, 0, 0.333f, 0.5f}));
  EXPECT_EQ(rig->rearCenterCamera->rect, (ViewportRect{0.333f, 0, 0.333f, 0.5f}));
  EXPECT_EQ(rig->rearRightCamera->rect, (ViewportRect{0.666f, 0, 0.333f, 0.5f}));
  rig->EnableRearCameras(false);
  for (Camera* c : {rig->rearLeftCamera, rig->rearCenterCamera, rig->rearRightCamera}) EXPECT_FALSE(c->enabled());
  // Switching off has to restore this rectangle as well as disable the cameras, or the operator
  // view would stay in its smaller area.
  EXPECT_EQ(rig->operatorViewCamera->rect, (ViewportRect{0.5f, 0, 0.5f, 1}));
  for (Camera* c : {rig->rearLeftCamera, rig->rearCenterCamera, rig->rearRightCamera})
    EXPECT_NE(c->gameObject().getComponent<MirrorFlipCamera>(), nullptr);
}

TEST_F(ExcavatorRig, CuttingEdgesSwitchOnlyTheBucketCollider) {
  std::vector<Collider*> all = model->getComponentsInChildren<Collider>(true);
  ASSERT_EQ(all.size(), 7u);  // five hulls, two track boxes
  Collider* bucket = rig->bucket->getComponent<MeshCollider>();
  ASSERT_NE(bucket, nullptr);
  for (bool on : {true, false, true}) {
    rig->EnableCuttingEdges(on);
    // Edges on means the bucket's own collider is off; the other six stay enabled throughout. The
    // third pass shows that the switch works again after it has been undone.
    for (Collider* c : all) EXPECT_EQ(c->enabled(), c == bucket ? !on : true);
  }
}

TEST_F(ExcavatorRig, TrackBoxesAreTrimmedToTheBelt) {
  for (GameObject* t : {rig->leftTrack, rig->rightTrack}) {
    const Bounds b = t->getComponent<MeshFilter>()->mesh->bounds();
    const Vec3 s = t->getComponent<BoxCollider>()->size();
    // The expected sizes come from the mesh's own bounds, so they stay valid when the track's
    // dimensions change.
    EXPECT_NEAR(s.x, b.size().x * 0.8f, 1e-4);
    EXPECT_NEAR(s.y, b.size().y * 16 / 17, 1e-4);
    EXPECT_NEAR(s.z, b.size().z, 1e-4);
  }
}

TEST_F(ExcavatorRig, HookFacesTheGroundOnlyInHookMode) {
  GameObject* ground = GameObject::create("Ground");
  ground->addComponent<PlaneCollider>();
  rig->setBoomAngle(40);
  rig->setArmAngle(60);
  rig->setBucketAngle(70);
  // Tilt the hook away from the vertical so that aiming shows.
  rig->hookMainAxis->rotate({30, 0, 0});
  // One step with the new plane in the scene comes before the hook looks for the ground.
  engine.run(1, 0.02f);
  const Quat untouched = rig->hookMainAxis->rotation();
  rig->OrientHook();
  // Outside hook mode the call must leave even the deliberate 30 degree tilt alone, to the last
  // bit.
  EXPECT_EQ(rig->hookMainAxis->rotation(), untouched);

  rig->setUseHook(true);
  rig->OrientHook();
  const Vec3 h = rig->hookMainAxis->position();
  EXPECT_NEAR(rig->hit.point.y, 0, 1e-3);
  expectVec(rig->hit.point, {h.x, 0, h.z}, 1e-3f);
  // Undo the final turn of 210 degrees: the aimed forward points straight down.
  const Quat aimedAt = math::rotateLocal(rig->hookMainAxis->rotation(), {0, -210, 0});
  expectVec(math::forwardOf(aimedAt), {0, -1, 0}, 1e-4f);

  // With nothing below, the last hit stays the aim.
  const Vec3 lastHit = rig->hit.point;
  ground->setActive(false);
  engine.run(1, 0.02f);
  rig->OrientHook();
  expectVec(rig->hit.point, lastHit);
}

// After every accepted write each cylinder half points its +y at its aim point,
// the rod lies on the barrel's line, and barrel and rod still overlap.
TEST_F(ExcavatorRig, CylindersStayAttachedOverEveryJointsRange) {
  const content::RigLayout& L = content::excavatorLayout();
  struct Cyl {
    Transform *barrel, *barrelAim, *rod, *rodAim;
    content::RigLayout::Halves halves;
  };
  // Where an aim is the other half's pivot, that half points straight at its partner. The others
  // aim at separate targets, which have to lie on the same line for the checks below to hold.
  const Cyl cyls[] = {
      {rig->boomCylinderRightAxis1, rig->boomCylinderRight1Target, rig->boomCylinderRightAxis2, rig->boomCylinderRightAxis1, L.boomHalves},
      {rig->boomCylinderLeftAxis1, rig->boomCylinderLeft1Target, rig->boomCylinderLeftAxis2, rig->boomCylinderLeftAxis1, L.boomHalves},
      {rig->armCylinderAxis1, rig->armCylinderAxis2, rig->armCylinderAxis2, rig->armCylinder2Target, L.armHalves},
      {rig->bucketCylinderAxis1, rig->bucketCylinder1Target, rig->bucketCylinderAxis2, rig->bucketCylinder2Target, L.bucketHalves}};
  auto check = [&](const std::string& where) {
    SCOPED_TRACE(where);
    for (const Cyl& c : cyls) {
      const Vec3 a = c.barrel->position(), b = c.rod->position();
      EXPECT_LT(math::angle(c.barrel->up(), c.barrelAim->position() - a), 0.01f) << c.barrel->gameObject().name();
      EXPECT_LT(math::angle(c.rod->up(), c.rodAim->position() - b), 0.01f) << c.rod->gameObject().name();
      // The rod pivot on the barrel's line.
      EXPECT_LT(glm::length(glm::cross(b - a, c.barrel->up())), 1e-3f) << c.rod->gameObject().name();
      // The lengths of the two halves have to add up to at least the distance between the pivots,
      // or a gap opens. Neither may be longer than that distance, or it sticks out behind its
      // partner.
      const float d = glm::distance(a, b);
      EXPECT_GE(c.halves.barrel + c.halves.rod, d) << c.barrel->gameObject().name() << " comes apart";
      EXPECT_LE(c.halves.barrel, d + 1e-3f) << c.barrel->gameObject().name() << " pokes past its rod pivot";
      EXPECT_LE(c.halves.rod, d + 1e-3f) << c.rod->gameObject().name() << " pokes past its barrel pivot";
    }
    // The two links of the bucket linkage meet.
    EXPECT_LT(glm::distance(rig->armLinkageTarget->position(), rig->bucketCylinder1Target->position()), 0.03f);
  };
  // The joints are swept one after another without going back to zero, so the arm runs with the
  // boom at 56 and the bucket with the arm at 120.
  for (int v = 0; v <= 56; ++v) rig->setBoomAngle(float(v)), check("boom " + std::to_string(v));
  for (int v = 0; v <= 120; ++v) rig->setArmAngle(float(v)), check("arm " + std::to_string(v));
  for (int v = 0; v <= 160; ++v) rig->setBucketAngle(float(v)), check("bucket " + std::to_string(v));
  // The way back shows that the linkage depends on the angle alone and not on the direction from
  // which it was reached.
  for (int v = 160; v >= 0; --v) rig->setBucketAngle(float(v)), check("bucket back " + std::to_string(v));
  rig->setSwingAngle(120);
  check("swung");
}

TEST_F(ExcavatorRig, JoystickDeflectedOnTwoAxesDoesNotCreep) {
  LeverAngles rightOp, leftOp, rightTravel, leftTravel;
  const Quat left0 = rig->leftOperationLeverAxis->localRotation();
  const Quat right0 = rig->rightOperationLeverAxis->localRotation();
  for (int step = 0; step < 10000; ++step) {
    // Takes back the turns recorded in the previous pass; in the first pass the records are zero.
    // Turns about two axes don't commute, so undoing them in the wrong order would leave a small
    // remainder, which 10000 passes add up.
    rig->returnCabControls(rightOp, leftOp, rightTravel, leftTravel);
    ASSERT_NEAR(std::abs(glm::dot(rig->leftOperationLeverAxis->localRotation(), left0)), 1, 1e-6) << step;
    ASSERT_NEAR(std::abs(glm::dot(rig->rightOperationLeverAxis->localRotation(), right0)), 1, 1e-6) << step;
    // Swing and arm on the left stick, boom and bucket on the right.
    leftOp = {5 * -1.0f, 5 * 1.0f};
    rightOp = {5 * 0.5f, 5 * -1.0f};
    rig->deflectCabControls(rightOp, leftOp, rightTravel, leftTravel);
    // Two turns of 5 degrees about perpendicular axes combine to about sqrt(25 + 25) = 7.07
    // degrees.
    ASSERT_NEAR(math::quatAngle(left0, rig->leftOperationLeverAxis->localRotation()), std::sqrt(50.0f), 0.05f);
  }
}

TEST_F(ExcavatorRig, PedalShowsTwiceItsLeverInTheOtherSenseAndReturns) {
  LeverAngles rightOp, leftOp, rightTravel, leftTravel;
  Transform* pedal = rig->rightPedalAxis;
  Transform* lever = rig->rightTravelLeverAxis;
  const Vec3 pedalFwd = pedal->forward(), leverFwd = lever->forward();
  rightTravel.upDown = 5;
  rig->deflectCabControls(rightOp, leftOp, rightTravel, leftTravel);
  // A turn about a part's own right axis leaves that axis in place, so it can still serve as the
  // reference afterwards.
  EXPECT_NEAR(math::signedAngle(pedalFwd, pedal->forward(), pedal->right()), -10, 1e-3);
  EXPECT_NEAR(math::signedAngle(leverFwd, lever->forward(), lever->right()), 5, 1e-3);
  rig->returnCabControls(rightOp, leftOp, rightTravel, leftTravel);
  expectVec(pedal->forward(), pedalFwd, 1e-6f);
  expectVec(lever->forward(), leverFwd, 1e-6f);
  EXPECT_FALSE(rightTravel.isOperated());
  // A step without input turns nothing.
  const auto before = pose();
  // The first return cleared the records, so both calls have to leave the pose exactly equal,
  // without even rounding from a turn out and back.
  rig->returnCabControls(rightOp, leftOp, rightTravel, leftTravel);
  rig->deflectCabControls(rightOp, leftOp, rightTravel, leftTravel);
  EXPECT_EQ(pose(), before);
}

TEST(LeverAnglesRecord, OperatedWhileEitherAxisIsDeflected) {
  EXPECT_FALSE(LeverAngles().isOperated());
  // Either axis counts, and so does a negative angle.
  EXPECT_TRUE(LeverAngles(0, -1).isOperated());
  LeverAngles a(5, 0);
  EXPECT_TRUE(a.isOperated());
  a.clear();
  EXPECT_FALSE(a.isOperated());
}

// ---- the bulldozer ----

struct BulldozerRig : RigFixture {
  // Replaces the base setup instead of calling it, so the rig is bound to the bulldozer model from
  // the start.
  void SetUp() override { bind(content::buildBulldozerModel()); }
};

TEST_F(BulldozerRig, BindsTheBladeAndClampsItsTilt) {
  ASSERT_TRUE(rig->valid()) << (log.lines().empty() ? "" : log.lines().front());
  EXPECT_TRUE(rig->isBulldozer());
  EXPECT_EQ(rig->bucket->name(), "Bulldozer:Bulldozer");
  EXPECT_NE(rig->bucket->getComponent<MeshCollider>(), nullptr);
  // Unlike the excavator's bucket, the blade goes to the nearest limit when a write is out of
  // range: 70 and 115 both end at 50, and -5 at 0. The 115 also lies where the excavator's bucket
  // logs its marker, which the blade must not do.
  const std::pair<float, float> cases[] = {{70, 50}, {-5, 0}, {30, 30}, {115, 50}};
  for (auto [write, reads] : cases) {
    rig->setBucketAngle(write);
    EXPECT_NEAR(rig->bucketAngle(), reads, 0.2f) << write;
  }
  EXPECT_EQ(log.count("hahahaha"), 0);
  // Blade arms keep the boom's limits: rejected, not clamped.
  rig->setBoomAngle(20);
  rig->setBoomAngle(57);
  EXPECT_NEAR(rig->boomAngle(), 20, 0.05f);
}

TEST_F(BulldozerRig, RaisingTheBoomLiftsTheBlade) {
  const float y0 = rig->bucket->transform().position().y;
  rig->setBoomAngle(20);
  EXPECT_GT(rig->bucket->transform().position().y, y0 + 0.5f);
}

// ---- a malformed model ----

TEST(ExcavatorMalformed, OneLineNamesEveryMissingPathAndTheRigStaysStill) {
  Engine engine;
  // Has to exist before the rig, because the report is written during construction.
  LogCapture log;
  GameObject* model = content::buildExcavatorModel("Broken");
  // Renaming breaks the lookup by path but keeps the object and its children in the hierarchy, so
  // the poses can still be collected and compared.
  model->transform().find("Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/Cylinder.041")->gameObject().setName("Pin");
  model->transform().find("TrackLeft")->gameObject().setName("Track");
  Excavator rig(model);
  EXPECT_FALSE(rig.valid());
  // Fatal, since the next check indexes the first line. Two missing paths still have to give one
  // line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "Excavator: model \"Broken\" is missing 2 child path(s): "
            "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/Cylinder.041, TrackLeft; the rig stays still");
  std::vector<std::pair<Vec3, Quat>> before;
  RigFixture::collect(model->transform(), before);
  // From here on each call would normally move or switch something; on a rig that isn't valid they
  // have to return without touching unbound parts.
  rig.setSwingAngle(30);
  rig.setBoomAngle(30);
  rig.armRotate(-10);
  rig.setBucketAngle(50);
  rig.leftOperationLeverRotate(5, 5);
  rig.Move(10, 0, DriveParams(1, 3, 1, 15, 0.5f, 45, 2));
  rig.setUseHook(true);
  rig.OrientHook();
  rig.EnableRearCameras(true);
  (void)rig.IK({0, 0, 6});
  std::vector<std::pair<Vec3, Quat>> after;
  RigFixture::collect(model->transform(), after);
  EXPECT_EQ(after, before);
  // Still the line from construction: the ignored calls add no reports of their own.
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace

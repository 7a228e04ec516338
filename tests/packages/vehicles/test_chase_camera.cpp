/*
 * Runs a chase camera and an orbit camera, both on one game object, against a truck heading along
 * +x. The scene manager hands the truck to the chase camera as its target, after which each test
 * sets gas, view or distance, advances whole frames and compares the camera's transform with the
 * truck's. Only one of the two cameras may be enabled at a time, since both move the same
 * transform.
 */
#include <gtest/gtest.h>

#include "tests/test_util.h"

#include <cmath>

#include "packages/vehicles/orbit_camera.h"
#include "tests/packages/vehicles/vehicle_fixture.h"

using namespace yw;
using yw::test::VehicleScene;

namespace {

struct ChaseCameraTest : VehicleScene {
  OrbitCamera* orbit = nullptr;
  VehicleController* v = nullptr;

  ChaseCameraTest() {
    managerWithCamera();
    orbit = cam->gameObject().addComponent<OrbitCamera>();
    orbit->setEnabled(false);
    // Heading +x: "behind" is toward -x.
    v = truck("Truck", {10, 0.45f, 5}, 90);
  }
  Transform& camT() { return cam->transform(); }
};

}  // namespace

TEST_F(ChaseCameraTest, SettlesBehindThePlayerVehicleAtDistanceHeightAndPitch) {
  cam->distance = 23;
  cam->height = 6;
  cam->pitchAngle = 11;
  engine.run(150, 0.02f);
  ASSERT_EQ(cam->target(), v);
  const Vec3 car = v->transform().position();
  const Vec3 back = -v->transform().forward();
  // Height is added separately, so the backward direction is flattened first and a slight lean of
  // the truck cannot alter the 23 units of horizontal distance. The camera ends near x = 10 - 23 =
  // -13.
  const Vec3 flatBack = glm::normalize(Vec3(back.x, 0, back.z));
  expectVec(camT().position(), car + flatBack * 23.0f + Vec3(0, 6, 0), 0.05f);
  // Looks along the vehicle's heading, tilted down by the pitch.
  const Vec3 f = camT().forward();
  // The forward vector has length one, so the arcsine of its downward part is the pitch itself.
  EXPECT_NEAR(std::asin(-f.y) * math::kRad2Deg, 11.0f, 0.1f);
  EXPECT_GT(f.x, 0.9f);
}

TEST_F(ChaseCameraTest, FollowsADrivingVehicleSmoothly) {
  engine.run(20, 0.02f);
  v->gasInput = 1;
  Vec3 last = camT().position();
  float biggestJump = 0;
  for (int i = 0; i < 150; ++i) {
    engine.run(1, 0.02f);
    biggestJump = std::max(biggestJump, glm::length(camT().position() - last));
    last = camT().position();
  }
  EXPECT_LT(biggestJump, 1.0f);  // at most ~one frame of the truck's travel, no snapping
  v->gasInput = 0;
  v->handbrakeInput = 10;
  engine.run(300, 0.02f);
  const Vec3 want = v->transform().position() - v->transform().forward() * cam->distance + Vec3(0, cam->height, 0);
  expectVec(camT().position(), want, 0.2f);
}

TEST_F(ChaseCameraTest, MountedAndTopViewsTrackTheVehicle) {
  Transform* mount = nullptr;
  engine.build([&] {
    mount = &GameObject::create("WheelCamEx", &v->transform())->transform();
    mount->setLocalPosition({0, 3, -1});
  });
  v->cameraMount = mount;
  // The manager must have taken the truck as the player's vehicle before the view is switched, or
  // the camera has nothing to track.
  engine.run(5, 0.02f);
  manager->vehicleMountedView();
  engine.run(1, 0.02f);
  expectVec(camT().position(), mount->position(), 1e-4f);
  EXPECT_NEAR(math::quatAngle(camT().rotation(), mount->rotation()), 0.0f, 0.05f);
  // The views cycle from mounted to top, so one step is enough.
  manager->nextView();  // top
  engine.run(1, 0.02f);
  expectVec(camT().position(), v->transform().position() + Vec3(0, cam->topHeight, 0), 1e-3f);
  EXPECT_NEAR(camT().forward().y, -1.0f, 1e-4f);
}

TEST_F(ChaseCameraTest, OrbitCirclesTheTargetAtItsDistance) {
  engine.run(50, 0.02f);
  cam->setEnabled(false);
  orbit->setTarget(VehicleController::findFirstActive());
  orbit->setEnabled(true);
  orbit->distance = 12;
  orbit->height = 4;
  orbit->speed = 30;
  engine.run(1, 0.02f);
  // The truck stands still without gas, so one centre serves both offsets.
  const Vec3 centre = v->transform().position();
  const Vec3 first = camT().position() - centre;
  engine.run(100, 0.02f);  // 2 s at 30 deg/s
  const Vec3 later = camT().position() - centre;
  EXPECT_NEAR(glm::length(Vec2(later.x, later.z)), 12.0f, 1e-3f);
  EXPECT_NEAR(later.y, 4.0f, 1e-3f);
  EXPECT_NEAR(math::angle(Vec3(first.x, 0, first.z), Vec3(later.x, 0, later.z)), 60.0f, 0.5f);
  // Always looking at the vehicle.
  const Vec3 toCar = glm::normalize(centre + Vec3(0, orbit->lookHeight, 0) - camT().position());
  EXPECT_GT(glm::dot(camT().forward(), toCar), 0.9999f);
}

/*
 * Feeds button presses, tilt and wheel drags into the on-screen controls and checks the steering
 * and pedal values that come out, both directly and through the driver input that reads them. The
 * chosen controller type selects the steering source, while the pedals work the same in each type.
 * Frames are run only where the released wheel has to spring back over time.
 */
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/driver_input.h"
#include "packages/vehicles/mobile_controls.h"
#include "packages/vehicles/vehicle_settings.h"

using namespace yw;

namespace {

struct MobileControlsTest : ::testing::Test {
  Engine engine;
  MobileControls* mc = nullptr;
  MobileControlsTest() {
    // The controller type is shared by the whole package and outlives the fixture, so it is reset
    // before and after each test to keep one test's choice out of the next.
    VehicleSettings::reset();
    engine.build([&] { mc = GameObject::create("DriveControls")->addComponent<MobileControls>(); });
  }
  ~MobileControlsTest() override { VehicleSettings::reset(); }
};

}  // namespace

TEST_F(MobileControlsTest, SteeringFollowsTheChosenType) {
  // Every input source is set at once; only the chosen type's one steers.
  mc->pressRight();
  // The gyro case expects twice the tilt: -0.25 gives a steer of -0.5.
  mc->setTilt(-0.25f);
  mc->pressSteeringWheel({0, 100}, {0, 0});
  // The press gives the rim point and the centre, and the drag is measured from there: 90 of the
  // 270 degrees allowed gives a steer of one third.
  mc->dragSteeringWheel({100, 0});  // a quarter turn clockwise
  const struct {
    MobileControllerType type;
    float steer;
  } cases[] = {
      {MobileControllerType::TouchScreen, 1.0f},
      {MobileControllerType::Gyro, -0.5f},
      {MobileControllerType::SteeringWheel, 90.0f / 270.0f},
  };
  for (const auto& c : cases) {
    VehicleSettings::setMobileController(c.type);
    EXPECT_NEAR(mc->inputs().steer, c.steer, 1e-5f) << int(c.type);
    EXPECT_NEAR(DriverInput::read().steer, c.steer, 1e-5f) << int(c.type);
  }
}

TEST_F(MobileControlsTest, PedalButtonsWorkInEveryType) {
  mc->pressGas();
  mc->pressHandbrake();
  for (int type = 0; type < 3; ++type) {
    VehicleSettings::setMobileController(type);
    const VehicleInputs in = DriverInput::read();
    EXPECT_EQ(in.gas, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    EXPECT_EQ(in.handbrake, 1.0f);
  }
  mc->releaseGas();
  mc->pressBrake();
  EXPECT_EQ(DriverInput::read().gas, 0.0f);
  EXPECT_EQ(DriverInput::read().brake, 1.0f);
}

TEST_F(MobileControlsTest, LeftAndRightTogetherCancel) {
  mc->pressLeft();
  EXPECT_EQ(mc->inputs().steer, -1.0f);
  mc->pressRight();
  EXPECT_EQ(mc->inputs().steer, 0.0f);
}

TEST_F(MobileControlsTest, SteeringWheelTurnsPastHalfATurnClampsAndSpringsBack) {
  VehicleSettings::setMobileController(MobileControllerType::SteeringWheel);
  mc->pressSteeringWheel({0, 100}, {0, 0});
  // Round the rim clockwise in eighth turns: 1.25 turns asked, 270 degrees allowed.
  const Vec2 rim[] = {{71, 71}, {100, 0}, {71, -71}, {0, -100}, {-71, -71}, {-100, 0}, {-71, 71}, {0, 100}, {71, 71},
                      {100, 0}};
  // Turns add up from one point to the next: ten steps of 45 degrees make 450, clamped to 270. The
  // end points alone would show only 90.
  for (const Vec2& p : rim) mc->dragSteeringWheel(p);
  EXPECT_NEAR(mc->steerWheelAngle(), 270.0f, 0.5f);
  EXPECT_EQ(mc->inputs().steer, 1.0f);
  mc->releaseSteeringWheel();
  // One frame of 0.1 s takes off 54 degrees, leaving 216.
  engine.run(1, 0.1f);  // 540 deg/s back toward the centre
  EXPECT_NEAR(mc->steerWheelAngle(), 216.0f, 0.5f);
  // Ten more frames could take off 540 degrees, so the exact zero below shows that the wheel stops
  // at the centre without overshooting.
  engine.run(10, 0.1f);
  EXPECT_EQ(mc->steerWheelAngle(), 0.0f);
  mc->dragSteeringWheel({-100, 0});  // a drag after release is ignored
  EXPECT_EQ(mc->steerWheelAngle(), 0.0f);
}

TEST_F(MobileControlsTest, HiddenControlsFeedNothingAndForgetHeldButtons) {
  mc->pressGas();
  mc->pressRight();
  mc->gameObject().setActive(false);
  EXPECT_EQ(MobileControls::active(), nullptr);
  EXPECT_EQ(DriverInput::read().gas, 0.0f);
  mc->gameObject().setActive(true);
  // The release was never sent while hidden; showing them again must not drive.
  EXPECT_EQ(MobileControls::active(), mc);
  EXPECT_EQ(DriverInput::read().gas, 0.0f);
  EXPECT_EQ(DriverInput::read().steer, 0.0f);
}

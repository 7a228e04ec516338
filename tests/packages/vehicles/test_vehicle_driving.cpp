#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "packages/vehicles/car_controller.h"
#include "tests/packages/vehicles/vehicle_fixture.h"

using namespace yw;
using yw::test::VehicleScene;
using yw::test::VehicleWorld;

namespace {

struct VehicleDriving : VehicleScene {
  VehicleController* v = truck("Truck");
  Transform& t = v->transform();
  void settle() { seconds(1); }
};

}  // namespace

TEST_F(VehicleDriving, StandsOnItsWheels) {
  settle();
  ASSERT_EQ(v->wheelCount(), 4);
  // Origin (wheel centres) one radius above the ground, give or take the suspension.
  EXPECT_NEAR(t.position().y, 0.4f, 0.15f);
  EXPECT_NEAR(v->speed(), 0.0f, 0.2f);
  EXPECT_NEAR(math::angle(t.up(), math::up()), 0.0f, 1.0f);
}

TEST_F(VehicleDriving, GasDrivesForwardWithPositiveFrontLeftSpeed) {
  settle();
  const Vec3 start = t.position();
  v->gasInput = 1;
  seconds(3);
  EXPECT_GT(t.position().z - start.z, 5.0f);
  EXPECT_NEAR(t.position().x, start.x, 0.2f);
  EXPECT_GT(v->frontLeftWheelSpeed(), 10.0f);
  EXPECT_NEAR(v->frontLeftWheelSpeed(), v->speed(), 1.0f);
  for (int i = 0; i < v->wheelCount(); ++i) EXPECT_GT(v->wheelSpeed(i), 10.0f) << i;
}

TEST_F(VehicleDriving, BrakePedalAtAStandstillReversesWithNegativeSpeed) {
  settle();
  const Vec3 start = t.position();
  v->brakeInput = 1;
  seconds(3);
  EXPECT_LT(t.position().z - start.z, -2.0f);
  EXPECT_LT(v->frontLeftWheelSpeed(), -3.0f);
  EXPECT_GE(v->speed(), -v->tuning.maxReverseSpeed - 1.0f);
}

TEST_F(VehicleDriving, BrakePedalWhileRollingForwardStopsWithoutReversing) {
  settle();
  v->gasInput = 1;
  seconds(3);
  v->gasInput = 0;
  v->brakeInput = 1;
  float lowest = v->speed();
  for (int i = 0; i < 100 && v->speed() > 1.0f; ++i) {
    seconds(0.02f);
    lowest = std::min(lowest, v->speed());
  }
  EXPECT_LE(v->speed(), 1.0f);
  EXPECT_GT(lowest, -0.5f);  // it came to a stop first
}

TEST_F(VehicleDriving, HandbrakeTenStopsItEvenWithGasHeld) {
  settle();
  v->gasInput = 1;
  seconds(3);
  ASSERT_GT(v->speed(), 10.0f);
  v->handbrakeInput = 10;
  seconds(3);
  EXPECT_NEAR(v->speed(), 0.0f, 0.3f);
  const Vec3 held = t.position();
  seconds(2);
  EXPECT_NEAR(glm::length(t.position() - held), 0.0f, 0.05f);
}

TEST_F(VehicleDriving, SteeringRightTurnsTowardPlusX) {
  settle();
  v->gasInput = 0.6f;
  v->steerInput = 1;
  seconds(3);
  EXPECT_GT(t.position().x, 1.0f);
  EXPECT_GT(t.forward().x, 0.3f);
}

TEST_F(VehicleDriving, DisablingParksIt) {
  settle();
  v->gasInput = 1;
  seconds(2);
  v->setEnabled(false);
  seconds(4);
  EXPECT_NEAR(v->speed(), 0.0f, 0.3f);
  const Vec3 held = t.position();
  seconds(1);
  EXPECT_NEAR(glm::length(t.position() - held), 0.0f, 0.05f);
  // Still standing on its wheels, not dropped onto its body.
  EXPECT_NEAR(t.position().y, 0.4f, 0.15f);
}

TEST_F(VehicleDriving, TimeScaleZeroFreezesIt) {
  settle();
  v->gasInput = 1;
  seconds(2);
  const Vec3 at = t.position();
  engine.setTimeScale(0);
  seconds(2);
  EXPECT_EQ(t.position(), at);
  engine.setTimeScale(1);
  seconds(0.5f);
  EXPECT_GT(t.position().z, at.z);
}

TEST_F(VehicleDriving, FrozenBodyHoldsUntilReleased) {
  // The game freezes a parked truck (126) and releases it at the first gas.
  settle();
  Rigidbody* rb = v->rigidbody();
  ASSERT_NE(rb, nullptr);
  rb->setConstraints(Rigidbody::kFreezeAll);
  const Vec3 held = t.position();
  v->gasInput = 1;
  seconds(1);
  EXPECT_NEAR(glm::length(t.position() - held), 0.0f, 1e-3f);
  rb->setConstraints(Rigidbody::kFreezeNone);
  seconds(2);
  EXPECT_GT(t.position().z - held.z, 1.0f);
}

// A driven vehicle stays awake however long it stands: the game freezes,
// releases and switches its body kinematic while it is driven, and each of
// those resets the body's sleep state.
TEST_F(VehicleDriving, StandingLongAfterABodyChangeItStillPullsAway) {
  const struct {
    const char* name;
    void (*change)(Rigidbody&);
  } cases[] = {
      {"frozen and released", [](Rigidbody& rb) {
         rb.setConstraints(Rigidbody::kFreezeAll);
         rb.setConstraints(Rigidbody::kFreezeNone);
       }},
      {"kinematic and back", [](Rigidbody& rb) {
         rb.setIsKinematic(true);
         rb.setIsKinematic(false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleController* car = truck(c.name, {10, 0.45f, 0});
    seconds(1);
    c.change(*car->rigidbody());
    seconds(5);
    const Vec3 held = car->transform().position();
    car->gasInput = 1;
    seconds(2);
    EXPECT_GT(car->transform().position().z - held.z, 1.0f);
  }
}

TEST_F(VehicleDriving, WheelRaysLookPastTriggers) {
  // A flat trigger on the road (a placement zone) is not ground: the rays
  // start above it and must pass through.
  engine.build([] {
    auto* zone = GameObject::create("TruckPlace");
    zone->transform().setPosition({0, 0.1f, 8});
    auto* box = zone->addComponent<BoxCollider>();
    box->setSize({6, 0.2f, 4});
    box->setIsTrigger(true);
  });
  settle();
  const float rideHeight = t.position().y;
  v->gasInput = 0.5f;
  float highest = rideHeight;
  for (int i = 0; i < 200 && t.position().z < 10; ++i) {
    seconds(0.02f);
    highest = std::max(highest, t.position().y);
  }
  ASSERT_GT(t.position().z, 8.0f);
  EXPECT_LT(highest - rideHeight, 0.05f);
}

// Wheel rays meet a box floor (also turned on the ground) as they meet the
// plane: the same ride height over it, upright, and the same pull away.
TEST(VehicleOnBoxFloor, RidesAndDrivesAsOnThePlane) {
  struct Run {
    float rideHeight, speed, tilt;
  };
  auto drive = [](bool onBox, float yawDeg) {
    VehicleWorld scene;
    constexpr float kTop = 0.5f;
    if (onBox)
      scene.engine.build([&] {
        auto* floor = GameObject::create("Floor");
        floor->transform().setPosition({0, kTop - 0.5f, 0});
        floor->transform().setEulerAngles({0, yawDeg, 0});
        floor->addComponent<BoxCollider>()->setSize({60, 1, 60});
      });
    const float base = onBox ? kTop : 0.0f;
    VehicleController* v = scene.truck("Truck", {0, base + 0.45f, 0});
    scene.seconds(1);
    Run r;
    r.rideHeight = v->transform().position().y - base;
    v->gasInput = 1;
    scene.seconds(2);
    r.speed = v->speed();
    r.tilt = math::angle(v->transform().up(), math::up());
    return r;
  };
  const Run plane = drive(false, 0);
  for (float yaw : {0.0f, 30.0f}) {
    SCOPED_TRACE(yaw);
    const Run box = drive(true, yaw);
    EXPECT_NEAR(box.rideHeight, plane.rideHeight, 0.005f);
    EXPECT_NEAR(box.speed, plane.speed, 0.05f * std::fabs(plane.speed));
    EXPECT_LT(box.tilt, 1.0f);
  }
}

TEST_F(VehicleDriving, WheelVisualsFollowSuspensionAndSpin) {
  settle();
  Transform* fl = t.find("WheelFL");
  ASSERT_NE(fl, nullptr);
  const Vec3 restLocal = fl->localPosition();
  v->gasInput = 1;
  seconds(1);
  // Still at its corner, hanging on the suspension...
  EXPECT_NEAR(fl->localPosition().x, restLocal.x, 1e-3f);
  EXPECT_NEAR(fl->localPosition().z, restLocal.z, 1e-3f);
  EXPECT_NEAR(fl->localPosition().y, restLocal.y, 0.3f);
  // ...and rolled about its axle.
  EXPECT_GT(math::quatAngle(fl->localRotation(), Quat(1, 0, 0, 0)), 1.0f);
}

// Wheels hung from the chassis itself or from an object between (offset from
// it) stay at their corners of the chassis while it drives.
TEST(VehicleWheels, VisualsStayAtTheirCornersHungDirectlyOrThroughAHolder) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held);
    VehicleWorld w;
    VehicleController* v = nullptr;
    const Vec3 corner{-1, 0, 1.5f};
    w.engine.build([&] {
      auto* t = GameObject::create("Truck");
      t->transform().setPosition({0, 0.45f, 0});
      t->addComponent<Rigidbody>()->setMass(1500);
      auto* box = t->addComponent<BoxCollider>();
      box->setSize({2, 1, 4});
      box->setCenter({0, 0.8f, 0});
      Transform* holder = &t->transform();
      if (held) {
        holder = &GameObject::create("Axles", holder)->transform();
        holder->setLocalPosition({0, 0.1f, 0.5f});
      }
      for (const Vec3 at : {corner, Vec3(1, 0, 1.5f), Vec3(-1, 0, -1.5f), Vec3(1, 0, -1.5f)}) {
        const char* name = at.z > 0 ? (at.x < 0 ? "WheelFL" : "WheelFR") : (at.x < 0 ? "WheelRL" : "WheelRR");
        auto* wheel = GameObject::create(name, holder);
        wheel->transform().setPosition(t->transform().transformPoint(at));
      }
      v = t->addComponent<VehicleController>();
      v->tuning.wheelRadius = 0.4f;
      v->externalControl = true;
    });
    w.seconds(1);
    v->gasInput = 1;
    v->steerInput = 0.5f;
    w.seconds(1);
    Transform& chassis = v->transform();
    const Vec3 local = chassis.inverseTransformPoint(chassis.find(held ? "Axles/WheelFL" : "WheelFL")->position());
    EXPECT_NEAR(local.x, corner.x, 1e-3f);
    EXPECT_NEAR(local.z, corner.z, 1e-3f);
    EXPECT_NEAR(local.y, corner.y, 0.3f);
  }
}

TEST(VehicleSetup, WithoutWheelsLogsOnceAndStaysParked) {
  test::VehicleWorld s;
  LogCapture logs;
  VehicleController* v = s.truck("Bare Truck", {0, 1, 0}, 0, false);
  v->gasInput = 1;
  s.seconds(2);
  EXPECT_EQ(logs.count("VehicleController on 'Bare Truck': no wheels (children named WheelFL, WheelFR, WheelRL, "
                       "WheelRR); the vehicle stays parked"),
            1);
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_FALSE(v->hasWheels());
  EXPECT_EQ(v->wheelCount(), 0);
  EXPECT_EQ(v->frontLeftWheelSpeed(), 0.0f);
  // It fell onto its body box and lies there.
  EXPECT_NEAR(v->transform().position().z, 0.0f, 0.05f);
}

TEST(VehicleSetup, WheelsListedByTheBuilderAreUsedAndFrontLeftIsFound) {
  test::VehicleWorld s;
  VehicleController* v = nullptr;
  s.engine.build([&] {
    auto* t = GameObject::create("Tractor");
    t->transform().setPosition({0, 0.6f, 0});
    t->addComponent<Rigidbody>()->setMass(900);
    t->addComponent<BoxCollider>()->setSize({1.5f, 0.6f, 3});
    v = t->addComponent<VehicleController>();
    v->externalControl = true;
    v->tuning.wheelRadius = 0.5f;
    // Odd names, listed in no particular order; positions tell front and left.
    const Vec3 at[] = {{0.9f, 0, -1.2f}, {-0.9f, 0, 1.2f}, {0.9f, 0, 1.2f}, {-0.9f, 0, -1.2f}};
    for (int i = 0; i < 4; ++i) {
      auto* w = GameObject::create("tyre" + std::to_string(i), &t->transform());
      w->transform().setLocalPosition(at[i]);
      v->wheels.push_back(&w->transform());
    }
  });
  s.seconds(1);
  ASSERT_EQ(v->wheelCount(), 4);
  v->gasInput = 1;
  v->steerInput = 0.5f;  // the front-left wheel turns; its speed is along its heading
  s.seconds(2);
  EXPECT_GT(v->frontLeftWheelSpeed(), 5.0f);
  EXPECT_GT(v->transform().position().x, 0.2f);  // front wheels steer: it turned right
}

TEST(CarControllerMove, ThrottleAxisAsAccelAndFootBrakeDrivesBothWays) {
  // The keyboard bridge passes one axis as accel and foot brake.
  const struct {
    float axis;
    float sign;
  } cases[] = {{1, 1}, {-1, -1}};
  for (const auto& c : cases) {
    test::VehicleWorld s;
    CarController* car = s.truck<CarController>("Car");
    s.seconds(1);
    const float z0 = car->transform().position().z;
    for (int i = 0; i < 100; ++i) {
      car->move(0, c.axis, c.axis, 0);
      s.seconds(0.02f);
    }
    EXPECT_GT((car->transform().position().z - z0) * c.sign, 1.0f) << c.axis;
    EXPECT_GT(car->currentSpeed() * c.sign, 2.0f) << c.axis;
  }
}

TEST_F(VehicleDriving, LosingItsBodyLeavesTheControllerHarmless) {
  settle();
  v->gasInput = 1;
  seconds(1);
  GameObject::destroy(v->rigidbody());
  seconds(1);
  EXPECT_EQ(v->speed(), 0.0f);
  EXPECT_EQ(v->frontLeftWheelSpeed(), 0.0f);
  v->setEnabled(false);  // parking without a body
  v->setEnabled(true);
  seconds(0.1f);
}

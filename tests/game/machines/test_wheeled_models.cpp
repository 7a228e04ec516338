/*
 * Builds vehicle models through their content builders and lets the physics judge them: parked,
 * driving, turning, towing and climbing ramps. A parameterised suite runs the same two tests over
 * a table of three models, while separate fixtures and tests cover the tractor's trailer, the
 * flatbed's ramp and loads, and an excavator boarding a low-loader. Scene changes are made inside
 * engine.build, inputs are then written to a VehicleController under external control, and
 * seconds() advances the world before results are read. Inputs stay as set until a test changes
 * them, so the order of the driving steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/packages/vehicles/vehicle_fixture.h"
#include "content/flatbed_truck_model.h"
#include "content/excavator_model.h"
#include "content/forklift_model.h"
#include "content/low_loader_model.h"
#include "content/tractor_model.h"
#include "content/trailer_hitch.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"

using namespace yw;

namespace {

struct Model {
  // Serves both as the expected name of the built root and as the gtest parameter name, so it must
  // be unique and hold only letters, digits or underscores.
  const char* name;
  std::function<GameObject*()> build;
  std::vector<std::string> paths;  // children that must exist
};

// The function-local static is built once on first use, so the returned reference stays valid for
// the tests, which pick their row by index.
const std::vector<Model>& models() {
  static const std::vector<Model> m = {
      {"Tractor", [] { return content::buildTractorModel(); },
       {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "Trolly", "Trolly/Sacks", "Trolly/Trolly_Sacks", "CameraMount"}},
      {"FlatTruck", [] { return content::buildFlatbedTruckModel(); },
       {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2", "RailingLeft", "RailingRight", "BackLid",
        "Bed", "ForkLiftDuplicate", "StopperTrucklvl14", "CargoHolder/gravelSacks/Gravel_Sack (1)",
        "CargoHolder/gravelSacks/Gravel_Sack (2)", "CargoHolder/gravelSacks16", "CargoHolder/sackOne",
        "CargoHolder/sackTwo", "WheelCols", "CameraMount"}},
      {"LowLoader", [] { return content::buildLowLoaderModel(); },
       {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2", "bigTruckBackRail", "bigTruckRailing1",
        "bigTruckRailing2", "ExcavatorOnTruck", "excavatorDuplicate", "saftyCol", "CameraMount"}},
  };
  return m;
}

// One model on flat ground, enabled and driven by code.
struct WheeledModel : ::testing::TestWithParam<size_t>, test::VehicleWorld {
  LogCapture log;
  GameObject* root = nullptr;
  VehicleController* drive = nullptr;

  void SetUp() override {
    engine.build([&] { root = models()[GetParam()].build(); });
    drive = root->getComponent<VehicleController>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use drive without a
    // null check.
    ASSERT_NE(drive, nullptr);
    drive->externalControl = true;
  }
  // Kept out of SetUp because the parked test needs the controller still disabled, as the builder
  // leaves it.
  void enable() { engine.build([&] { drive->setEnabled(true); }); }
};

std::string modelName(const ::testing::TestParamInfo<size_t>& i) { return models()[i.param].name; }

}  // namespace

TEST_P(WheeledModel, IsBuiltParkedWithItsChildPaths) {
  EXPECT_EQ(root->name(), models()[GetParam()].name);
  EXPECT_FALSE(drive->enabled());
  EXPECT_FALSE(root->getComponent<Rigidbody>()->isKinematic());
  for (const std::string& p : models()[GetParam()].paths) EXPECT_NE(root->transform().find(p), nullptr) << p;
  // Two nulls would compare equal here, but CameraMount is in each model's path list, so the loop
  // above would already have failed the test.
  EXPECT_EQ(drive->cameraMount, root->transform().find("CameraMount"));
  seconds(2);  // parked: stays where it was put, upright
  EXPECT_LT(glm::length(Vec2(root->transform().position().x, root->transform().position().z)), 0.05f);
  EXPECT_GT(root->transform().up().y, 0.999f);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_P(WheeledModel, DrivesForwardAndTurnsBothWaysWithoutTipping) {
  enable();
  seconds(1);
  drive->gasInput = 1;
  seconds(6);
  const Transform& t = root->transform();
  EXPECT_GT(drive->speed(), 15);
  EXPECT_LE(drive->speed(), 34);
  EXPECT_GT(t.position().z, 12);
  EXPECT_NEAR(t.position().x, 0, 0.3f);
  for (float steer : {1.0f, -1.0f}) {
    const Vec3 f0 = t.forward();
    float lowestUp = 1;
    drive->steerInput = steer;
    // 75 steps of 0.02 s make 1.5 s of turning. The lowest up.y is kept from each step, so a lean
    // that recovers before the end still counts; the limit of 0.95 is a tilt of about 18 degrees.
    for (int i = 0; i < 75; ++i) {
      seconds(0.02f);
      lowestUp = std::min(lowestUp, t.up().y);
    }
    // Signed yaw, positive toward +x (where positive steering turns).
    const float turned = std::atan2(glm::cross(f0, t.forward()).y, glm::dot(f0, t.forward())) * math::kRad2Deg;
    EXPECT_GT(turned * steer, 15) << "steer " << steer;
    EXPECT_GT(lowestUp, 0.95f) << "steer " << steer;
    // The wheel is centred for two seconds so that the next direction takes its starting heading
    // from a vehicle that has left the previous turn.
    drive->steerInput = 0;
    seconds(2);
  }
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The range is half-open and follows the table's size, so a new row in models() gets both tests
// without a change here.
INSTANTIATE_TEST_SUITE_P(Models, WheeledModel, ::testing::Range(size_t(0), models().size()), modelName);

// ---- the tractor and its trailer

namespace {

struct TractorTest : ::testing::Test, test::VehicleWorld {
  GameObject* tractor = nullptr;
  VehicleController* drive = nullptr;
  content::TrailerHitch* hitch = nullptr;
  Transform* trolly = nullptr;

  void SetUp() override {
    engine.build([&] {
      tractor = content::buildTractorModel();
      drive = tractor->getComponent<VehicleController>();
      drive->externalControl = true;
      drive->setEnabled(true);
    });
    hitch = tractor->getComponent<content::TrailerHitch>();
    trolly = tractor->transform().find("Trolly");
  }
  // Drives a left circle for `s` seconds.
  void circle(float s) {
    // Both inputs remain set after the return, so a caller that wants to drive straight again must
    // reset the steering itself.
    drive->gasInput = 0.6f;
    drive->steerInput = -1;
    seconds(s);
  }
};

}  // namespace

TEST_F(TractorTest, TrailerSwingsOutsideTheTurnAndTrailsStraightAfterwards) {
  seconds(1);
  // The swing builds up over these five seconds. Seen from the tractor, a reported angle of 30
  // degrees must match a trailer forward of about (0.5, 0, 0.87), which is the sine and cosine
  // pair compared below.
  circle(5);
  // Turning left, the trailer's nose points right of the tractor's heading.
  EXPECT_GT(hitch->angle(), 10);
  // The trailer is turned by exactly the swing it reports.
  EXPECT_LT(glm::length(tractor->transform().inverseTransformDirection(trolly->forward()) -
                        Vec3(std::sin(hitch->angle() * math::kDeg2Rad), 0, std::cos(hitch->angle() * math::kDeg2Rad))),
            1e-3f);
  drive->steerInput = 0;
  drive->gasInput = 1;
  seconds(6);
  EXPECT_NEAR(hitch->angle(), 0, 1.0f);
}

TEST_F(TractorTest, WithTheTrailerHiddenItDrivesAsAPlainTractor) {
  trolly->gameObject().setActive(false);
  seconds(1);
  EXPECT_EQ(drive->wheelCount(), 4);
  // No trailer collider left on the body: a box dropped where the bed was
  // lands on the ground.
  GameObject* probe = nullptr;
  engine.build([&] {
    probe = GameObject::create("Probe");
    // The box is 0.5 high, so resting on the ground puts its centre at 0.25, just under the 0.3
    // limit below. Anything left of the trailer's collider would hold it higher.
    probe->transform().setPosition({0, 2.5f, -5.2f});
    probe->addComponent<Rigidbody>()->setMass(20);
    probe->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  });
  seconds(2);
  EXPECT_LT(probe->transform().position().y, 0.3f);
  EXPECT_TRUE(std::isfinite(hitch->angle()));
  circle(5);
  EXPECT_GT(tractor->transform().up().y, 0.99f);
}

TEST_F(TractorTest, TrailerStartsStraightAfterATeleport) {
  seconds(1);
  circle(4);
  // Without a real swing before the teleport, the check for a straight trailer afterwards would
  // prove nothing, so the test stops here if there is none.
  ASSERT_GT(std::abs(hitch->angle()), 5);
  tractor->transform().setPositionAndRotation({40, 0, 40}, math::euler(0, 90, 0));
  // A single short step leaves no time for the swing to die down by driving, so the angle has to
  // be reset by the jump itself.
  seconds(0.02f);
  EXPECT_NEAR(hitch->angle(), 0, 0.5f);
}

TEST(TractorLayout, BagsRideHighEnoughForTheDeliveryRule) {
  Engine engine;
  GameObject* tractor = nullptr;
  engine.build([&] { tractor = content::buildTractorModel({3, 0, 7}, 40); });
  const Transform* bags = tractor->transform().find("Trolly/Trolly_Sacks");
  EXPECT_FALSE(bags->gameObject().activeSelf());
  EXPECT_GT(bags->localPosition().y, 0.7f);
  EXPECT_NEAR(bags->localPosition().y, 1.0f, 0.1f);
  EXPECT_TRUE(tractor->compareTag("Player"));
}

// ---- the flatbed truck and its ramp

namespace {

struct FlatbedTest : ::testing::Test, test::VehicleWorld {
  using L = content::FlatbedLayout;
  LogCapture log;
  GameObject* truck = nullptr;

  void SetUp() override {
    engine.build([&] { truck = content::buildFlatbedTruckModel(); });
  }
  Transform* child(const char* path) const { return truck->transform().find(path); }
  // The ramp's far end, on its top surface, in the truck's frame.
  Vec3 rampTip() const {
    const Transform* ramp = child("BackLid/Ramp");
    // The ramp's origin is its middle, so half its length against its forward axis reaches the far
    // end, and 0.03 along its up axis reaches the top surface.
    const Vec3 tip = ramp->position() - ramp->forward() * (L::rampLength / 2) + ramp->up() * 0.03f;
    return truck->transform().inverseTransformPoint(tip);
  }
};

}  // namespace

TEST_F(FlatbedTest, LoweredRampReachesTheGroundAndRaisedItPointsUpAndBack) {
  struct Case {
    float lid;
    float tipYLow, tipYHigh;
    // z falls towards the rear, so an upper limit of bedRear - 5 asks for a tip more than 5 units
    // behind the bed.
    float tipZHigh;
  };
  for (const Case& c : {Case{L::rampLowered, 0.02f, 0.15f, L::bedRear - 5},
                        Case{L::rampRaised, L::bedTop + 1.5f, L::bedTop + 2.5f, L::bedRear - 4}}) {
    content::setFlatbedLid(truck, c.lid);
    // A quaternion and its negative describe the same rotation, so the dot product may be near 1
    // or -1; the absolute value accepts both.
    EXPECT_GT(std::abs(glm::dot(child("BackLid")->localRotation(), math::euler(c.lid, 0, 0))), 0.9999f);
    const Vec3 tip = rampTip();
    EXPECT_GT(tip.y, c.tipYLow) << c.lid;
    EXPECT_LT(tip.y, c.tipYHigh) << c.lid;
    EXPECT_LT(tip.z, c.tipZHigh) << c.lid;
  }
}

TEST_F(FlatbedTest, LoadsAndTheForkliftCopyStandOnTheBed) {
  const Transform& t = truck->transform();
  EXPECT_FALSE(child("CargoHolder")->gameObject().activeSelf());
  for (const char* hidden : {"ForkLiftDuplicate", "StopperTrucklvl14"})
    EXPECT_FALSE(child(hidden)->gameObject().activeSelf()) << hidden;
  for (const char* load : {"gravelSacks", "gravelSacks16", "sackOne", "sackTwo"}) {
    const Transform* c = child("CargoHolder")->find(load);
    EXPECT_TRUE(c->gameObject().activeSelf()) << load;
    for (const auto* r : c->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
      // World bounds are compared directly with truck-local layout values. That works only while
      // the truck stands unrotated at the origin, and this test never steps the simulation, so it
      // has not moved.
      const Bounds b = r->worldBounds();
      EXPECT_NEAR(b.min().y, L::bedTop, 0.02f) << load;
      EXPECT_GT(b.min().z, L::bedRear) << load;
      EXPECT_LT(b.max().z, L::bedFront) << load;
      EXPECT_LT(std::abs(b.center.x) + b.extents.x, L::bedHalfWidth) << load;
      break;
    }
  }
  // The copy: meshes only, its tyres on the bed around the truck-local point the missions use.
  const Transform* copy = child("ForkLiftDuplicate");
  EXPECT_NEAR(glm::length(copy->localPosition() - Vec3(0.01f, 1.13f, -9.76f)), 0, 0.02f);
  // A failed pointer cast gives null, so a component of any other type, such as a collider or a
  // body, fails the check and its object is named.
  for (GameObject* o : copy->gameObject().subtree())
    for (const auto& c : o->components())
      EXPECT_TRUE(dynamic_cast<MeshFilter*>(c.get()) || dynamic_cast<MeshRenderer*>(c.get())) << o->name();
  // The huge start values are replaced by the first renderer; if the copy had none, lowest would
  // stay at 1e9 and the bed-height check would fail instead of passing unnoticed.
  float lowest = 1e9f, rear = 1e9f;
  for (const auto* r : copy->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
    lowest = std::min(lowest, t.inverseTransformPoint(r->worldBounds().min()).y);
    rear = std::min(rear, t.inverseTransformPoint(r->worldBounds().min()).z);
  }
  EXPECT_NEAR(lowest, L::bedTop, 0.03f);
  EXPECT_GT(rear, L::bedRear);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The forklift levels: the truck parked and frozen with its ramp down, the
// forklift drives up from behind onto the bed.
TEST_F(FlatbedTest, ForkliftClimbsTheLoweredRampOntoTheBed) {
  GameObject* lifter = nullptr;
  const float startZ = L::bedRear - L::rampLength - 3;
  engine.build([&] {
    // Freezing the truck keeps the climbing forklift from pushing or tilting it, so the layout's
    // bed and ramp positions still hold when the forklift's position is checked.
    truck->getComponent<Rigidbody>()->setConstraints(Rigidbody::kFreezeAll);
    content::setFlatbedLid(truck, L::rampLowered);
    lifter = content::buildForkliftModel({0.01f, 0.05f, startZ}, 0);
  });
  auto* drive = lifter->getComponent<VehicleController>();
  drive->externalControl = true;
  seconds(1);
  drive->gasInput = 1;
  const Transform& f = lifter->transform();
  float lowestUp = 1;
  // The loop ends once the forklift reaches its place, or after 1500 steps of 0.02 s, which is 30
  // s. A forklift stuck on the ramp therefore runs out of steps and fails the z check below
  // instead of hanging the test.
  for (int i = 0; i < 1500 && f.position().z < L::forkliftZ; ++i) {
    seconds(0.02f);
    lowestUp = std::min(lowestUp, f.up().y);
  }
  drive->gasInput = 0;
  drive->handbrakeInput = 10;
  seconds(3);
  EXPECT_GT(f.position().z, L::forkliftZ - 0.5f);
  EXPECT_LT(f.position().z, L::forkliftZ + 3.0f);
  EXPECT_NEAR(f.position().y, L::bedTop, 0.1f);  // on its tyres on the bed
  EXPECT_NEAR(f.position().x, 0, 0.3f);
  EXPECT_GT(lowestUp, 0.95f);  // the slope and the lip at its foot, no more
  EXPECT_GT(f.up().y, 0.999f);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// ---- the low-loader

// The excavator made drivable the way a mission scene can: a body, a box over
// its tracks and wheel points at the track ends.
TEST(LowLoader, ExcavatorClimbsTheLoweredRampsOntoTheBedIntoTheLoadedTrigger) {
  using L = content::LowLoaderLayout;
  test::VehicleWorld w;
  LogCapture log;
  GameObject *loader = nullptr, *excavator = nullptr;
  VehicleController* drive = nullptr;
  w.engine.build([&] {
    loader = content::buildLowLoaderModel();
    loader->getComponent<Rigidbody>()->setConstraints(Rigidbody::kFreezeAll);
    loader->transform().find("bigTruckBackRail")->setLocalRotation(math::euler(L::rampLowered, 0, 0));
    excavator = content::buildExcavatorModel("Model_Excavator", {0, 0.05f, L::bedRear - L::rampLength - 4});
    excavator->addComponent<Rigidbody>()->setMass(21000);
    auto* box = excavator->addComponent<BoxCollider>();
    box->setSize({2.9f, 0.6f, 4.2f});
    // A height of 0.6 centred at 0.6 spans 0.3 to 0.9, so the box clears the ground by 0.3, while
    // wheels of radius 0.4 centred at 0.4 reach down to it.
    box->setCenter({0, 0.6f, 0});
    for (const char* n : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      // Characters 5 and 6 of the name give the axle and the side: WheelRL has R and L there, so
      // it goes to x = -1.15, z = -1.6.
      const float x = n[6] == 'L' ? -1.15f : 1.15f, z = n[5] == 'F' ? 1.6f : -1.6f;
      GameObject::create(n, &excavator->transform())->transform().setLocalPosition({x, 0.4f, z});
    }
    drive = excavator->addComponent<VehicleController>();
    drive->tuning.wheelRadius = 0.4f;
    drive->tuning.frontWheelDrive = true;
    drive->tuning.maxSpeed = 8;
    drive->externalControl = true;
  });
  struct Probe : Component {
    int enters = 0;
    // The comparison adds 1 or 0, so contacts with other triggers leave the count alone.
    void onTriggerEnter(Collider& c) override { enters += c.gameObject().name() == "ExcavatorOnTruck"; }
  };
  Probe* probe = nullptr;
  w.engine.build([&] { probe = excavator->addComponent<Probe>(); });
  w.seconds(1);
  drive->gasInput = 1;
  const Transform& t = excavator->transform();
  for (int i = 0; i < 2000 && t.position().z < L::excavatorZ; ++i) w.seconds(0.02f);
  drive->gasInput = 0;
  drive->handbrakeInput = 10;
  w.seconds(2);
  EXPECT_GT(t.position().z, L::excavatorZ - 0.5f);
  EXPECT_NEAR(t.position().y, L::bedTop, 0.15f);
  EXPECT_GT(t.up().y, 0.999f);
  EXPECT_GE(probe->enters, 1);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

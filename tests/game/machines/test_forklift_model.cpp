/*
 * Checks the procedural forklift as a machine: that it rests level, drives straight and moves its
 * forks as far as the ForkliftTravel constants say. SetUp builds the model, adds its fork
 * controller and hands the drive to code; each test then sets inputs or flags, lets time run with
 * seconds() and reads the transforms. Fork travel is measured in the body's own frame, so that the
 * chassis settling or tilting on its tyres is not taken for movement of the forks.
 */
#include <gtest/gtest.h>

#include "tests/packages/vehicles/vehicle_fixture.h"
#include "content/forklift_model.h"
#include "engine/core/log.h"
#include "game/machines/ForkController.h"

using namespace yw;

namespace {

// The procedural forklift on flat ground, driven by code, its forks by flags.
struct ForkliftModelTest : ::testing::Test, test::VehicleWorld {
  LogCapture log;
  GameObject* lifter = nullptr;
  VehicleController* drive = nullptr;
  ForkController* forks = nullptr;

  void SetUp() override {
    engine.build([&] {
      lifter = content::buildForkliftModel({0, 0.05f, 0}, 0);
      forks = content::addForkController(lifter);
    });
    drive = lifter->getComponent<VehicleController>();
    drive->externalControl = true;
  }
};

}  // namespace

TEST_F(ForkliftModelTest, StandsOnFourWheelsAndDrivesForward) {
  ASSERT_EQ(drive->wheelCount(), 4);
  seconds(1);
  EXPECT_NEAR(lifter->transform().position().y, 0, 0.1);  // settled on its tyres
  EXPECT_GT(lifter->transform().up().y, 0.999f);
  drive->gasInput = 1;
  seconds(3);
  EXPECT_GT(drive->speed(), 5);
  EXPECT_GT(lifter->transform().position().z, 3);
  EXPECT_NEAR(lifter->transform().position().x, 0, 0.2);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(ForkliftModelTest, CarriageLiftsTheTinesFromTheGroundAndTheInnerMastFollowsAtTheTop) {
  seconds(1);
  const Transform& body = lifter->transform();
  auto height = [&](const Transform* t) { return body.inverseTransformPoint(t->position()).y; };
  EXPECT_LT(forks->forkLeft->position().y, 0.15f);  // tines on the ground
  EXPECT_EQ(forks->fork->localPosition().y, 0);
  // Both resting heights are taken before the lift, so the later differences are pure travel,
  // whatever height the parts are built at.
  const float tine = height(forks->forkLeft), section = height(forks->mast);

  forks->LiftUp();
  seconds(5);
  EXPECT_EQ(forks->fork->localPosition(), forks->maxY);
  EXPECT_GE(forks->fork->localPosition().y, 1.8f);  // the missions' "lifted high"
  EXPECT_NEAR(height(forks->forkLeft) - tine, content::ForkliftTravel::carriageTop, 1e-3);
  EXPECT_NEAR(height(forks->mast) - section, content::ForkliftTravel::mastTop, 0.02);
  forks->moveUp = false;
  forks->LiftDown();
  seconds(5);
  EXPECT_NEAR(height(forks->forkLeft), tine, 1e-3);
  EXPECT_NEAR(height(forks->mast) - section, 0, 0.02);  // within one step of its foot
}

TEST_F(ForkliftModelTest, ForksSpreadToTheMachinesSides) {
  const Transform& body = lifter->transform();
  auto side = [&](const Transform* t) { return body.inverseTransformPoint(t->position()).x; };
  EXPECT_LT(side(forks->forkLeft), 0);
  EXPECT_GT(side(forks->forkRight), 0);
  forks->spread = true;
  seconds(1);
  EXPECT_NEAR(side(forks->forkLeft), -content::ForkliftTravel::forksSpread, 1e-3);
  EXPECT_NEAR(side(forks->forkRight), content::ForkliftTravel::forksSpread, 1e-3);
  // One flag is dropped before the other is set, so the forks are not asked to spread and close at
  // once.
  forks->spread = false;
  forks->squeez = true;
  seconds(1);
  EXPECT_NEAR(side(forks->forkLeft), -content::ForkliftTravel::forksSqueezed, 1e-3);
  EXPECT_NEAR(side(forks->forkRight), content::ForkliftTravel::forksSqueezed, 1e-3);
}

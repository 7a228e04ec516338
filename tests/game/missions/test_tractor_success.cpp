/*
 * Teleports the player's vehicle into a parking bay and checks that it stops, that the celebration
 * shows and ends on time, and that the mission completes once. The vehicle counts only through its
 * "Player" tag, and it has to be registered with the scene manager before it arrives. Later steps
 * are counted in frames of 0.02 s from the arrival.
 */
#include <gtest/gtest.h>

#include "content/forklift_model.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "game/missions/TractorSuccess.h"
#include "tests/game/missions/placement_fixture.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

using namespace yw;
using namespace yw::testing;

namespace {

// The player's vehicle (tagged "Player", registered by the package's scene
// manager) and the parking bay 20 m ahead with its effects.
struct TractorSuccessFixture : PlacementFixture {
  void build() {
    engine.build([&] {
      GameObject::create("SceneManager")->addComponent<VehicleSceneManager>();
      tractor = content::buildForkliftModel({0, 0, 0}, 0);
      tractor->setTag("Player");
      // The bay's own tag plays no part here; it is the tag of what drives in that decides.
      GameObject* bay = volume("ParkingBay", "Untagged", {0, 1, 20});
      success = bay->addComponent<TractorSuccess>();
      success->particles = hidden("Particles");
      success->drivecontrols = GameObject::create("DriveControls");
      success->parkeffects = GameObject::create("ParkEffects");
    });
    tractor->getComponent<Rigidbody>()->setUseGravity(false);
    step(2);  // the vehicle announces itself at the end of its first frame
    ASSERT_EQ(VehicleSceneManager::instance()->activePlayerVehicle(), tractor->getComponent<VehicleController>());
  }
  void arrive() { teleport(tractor, {0, 0.5f, 20}); }

  GameObject* tractor = nullptr;
  TractorSuccess* success = nullptr;
};

TEST_F(TractorSuccessFixture, ParkingStopsTheTractorCelebratesForThreeSecondsAndCompletes) {
  build();
  EXPECT_EQ(TractorSuccess::instance, success);
  arrive();
  EXPECT_TRUE(tractor->getComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(success->drivecontrols->activeSelf());
  EXPECT_FALSE(success->parkeffects->activeSelf());
  EXPECT_TRUE(success->particles->activeSelf());
  EXPECT_TRUE(parkingimg->activeSelf());
  EXPECT_EQ(gm.completed, 1);

  step(145);  // 2.9 s
  EXPECT_TRUE(parkingimg->activeSelf());
  // 155 frames in all make 3.1 s, just past the three seconds, so the picture and the particles
  // must be gone.
  step(10);
  EXPECT_FALSE(parkingimg->activeSelf());
  EXPECT_FALSE(success->particles->activeSelf());
}

TEST_F(TractorSuccessFixture, ATractorWithSeveralPlayerCollidersParksOnce) {
  build();
  // Gives the tractor a second collider with the player tag, so more than one can enter the bay on
  // arrival.
  GameObject* hood = GameObject::create("Hood", &tractor->transform());
  hood->setTag("Player");
  hood->addComponent<BoxCollider>()->setSize({1, 0.5f, 1});
  step();
  arrive();
  EXPECT_EQ(gm.completed, 1);
}

TEST_F(TractorSuccessFixture, OtherVehiclesDoNotPark) {
  build();
  // The tag is removed after the vehicle was registered, which shows that being the active vehicle
  // is not enough to park.
  tractor->setTag("Untagged");
  arrive();
  EXPECT_EQ(gm.completed, 0);
  EXPECT_FALSE(tractor->getComponent<Rigidbody>()->isKinematic());
}

TEST_F(TractorSuccessFixture, DisablingCancelsTheEndOfTheCelebration) {
  build();
  arrive();
  success->setEnabled(false);
  // 200 frames are 4 s, beyond the three-second end, and the picture still shows because disabling
  // the component cancelled its hiding.
  step(200);
  EXPECT_TRUE(parkingimg->activeSelf());
}

}  // namespace

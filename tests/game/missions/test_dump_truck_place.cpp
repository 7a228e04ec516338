/*
 * Teleports a vehicle into a tagged bay and checks that it is parked and that the unload panel,
 * the props and the mission follow from the stored excavator level. The component under test sits
 * either on a sensor child or on the truck's root. Keys are stored before the scene is built, and
 * the outcome is read from the truck's body, the counting host and the panel right after the
 * arrival step.
 */
#include <gtest/gtest.h>

#include "content/forklift_model.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "game/missions/DumpTruckPlace.h"
#include "tests/game/missions/placement_fixture.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;
using namespace yw::testing;

namespace {

// A package vehicle standing in for the dump truck, with a bay sensor child
// (a trigger) and the bay volume tagged "DumpDuc" 20 m ahead, plus the
// level's "DumpTruckObjects".
struct DumpTruckPlaceFixture : PlacementFixture {
  // onRoot: the component on the truck's root, which hears every collider of
  // the truck's body.
  void build(bool onRoot = false) {
    engine.build([&] {
      truck = content::buildForkliftModel({0, 0, 0}, 0);
      GameObject* sensor = GameObject::create("BaySensor", &truck->transform());
      auto* t = sensor->addComponent<BoxCollider>();
      t->setSize({1, 1, 1});
      t->setIsTrigger(true);
      place = (onRoot ? truck : sensor)->addComponent<DumpTruckPlace>();
      props = GameObject::create("DumpTruckObjects");
      volume("Bay", "DumpDuc", {0, 1, 20});
    });
    // Without gravity the truck stays at the height it is given, so only the teleport can bring it
    // into the bay.
    truck->getComponent<Rigidbody>()->setUseGravity(false);
    step();
  }
  // The bay is 4 x 2 x 4 around (0, 1, 20), so it spans z 18 to 22 and y 0 to 2; this position
  // lies inside it.
  void arrive() { teleport(truck, {0, 0.5f, 20}); }

  GameObject* truck = nullptr;
  GameObject* props = nullptr;
  DumpTruckPlace* place = nullptr;
};

TEST_F(DumpTruckPlaceFixture, TheBayParksTheTruckAndOpensTheUnloadPanelByLevel) {
  struct Case {
    int storedLevel;
    bool panel, completed;
  };
  // Level 3 opens the panel only, 7 opens it and completes the mission, and 8 closes it and
  // completes nothing.
  const Case cases[] = {{3, true, false}, {7, true, true}, {8, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedLevel);
    keys(1, 0, 0, c.storedLevel, 0);
    // The host outlives each pass of the loop, so its count and flag are cleared by hand.
    ex.completed = 0;
    ex.truckPlaced = false;
    dumpUI->setActive(c.storedLevel == 8);  // hidden there even if something showed it
    build();
    arrive();
    EXPECT_EQ(truck->getComponent<Rigidbody>()->constraints(), Rigidbody::kFreezeAll);
    EXPECT_EQ(truck->getComponent<VehicleController>()->handbrakeInput, 10.0f);
    EXPECT_TRUE(ex.truckPlaced);
    EXPECT_FALSE(props->activeSelf());
    EXPECT_EQ(dumpUI->activeSelf(), c.panel);
    EXPECT_EQ(ex.completed, c.completed ? 1 : 0);
    GameObject::destroy(truck);
    GameObject::destroy(props);
    // The old bay is looked up by name and removed, so the next truck meets only its own.
    GameObject::destroy(GameObject::find("Bay"));
    step();
  }
}

TEST_F(DumpTruckPlaceFixture, EveryColliderOfTheTruckMeetsTheBayButTheMissionCompletesOnce) {
  keys(1, 0, 0, 7, 0);
  build(true);
  arrive();
  // On the root the component hears several colliders enter, at a level that completes the
  // mission, and the count must still be one.
  EXPECT_EQ(ex.completed, 1);
}

TEST_F(DumpTruckPlaceFixture, WithoutTheExcavatorManagerTheTruckStillParks) {
  // Clears the managers before the scene is built; parking the truck must not depend on them, and
  // the skipped part is logged.
  publish(false);
  keys(1, 0, 0, 7, 0);
  build();
  arrive();
  EXPECT_EQ(truck->getComponent<Rigidbody>()->constraints(), Rigidbody::kFreezeAll);
  EXPECT_TRUE(log.contains(
      "DumpTruckPlace on BaySensor: YardworksExcavatorManager.exInstance is not set; setting truckPlaced skipped"));
}

}  // namespace

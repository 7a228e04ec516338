/*
 * Moves a vehicle carrying YardworksTruckPlace into a trigger volume and checks what follows:
 * failure screen, time scale, freeze, handbrake, completion counts and arrow. A test sets its
 * keys, calls build(), then arrive(), which teleports the truck to the volume. Counts, time scale
 * and scene objects outlast a build, so tests that loop over cases clean up between rows.
 */
#include <gtest/gtest.h>

#include "content/forklift_model.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "game/missions/YardworksTruckPlace.h"
#include "tests/game/missions/placement_fixture.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;
using namespace yw::testing;

namespace {

// A real package vehicle (the forklift model) with the truck place on it, a
// load object whose local height stands for the forklift on the truck, and
// the truck place volume 20 m ahead.
struct TruckPlaceFixture : PlacementFixture {
  // The defaults describe a volume that is accepted; the test of other volumes changes the tag or
  // the trigger flag, one at a time.
  void build(float loadHeight, const char* placeTag = "TruckPlace", bool placeIsTrigger = true) {
    engine.build([&] {
      truck = content::buildForkliftModel({0, 0, 0}, 0);
      // As a child of the truck, the load keeps its local height when the truck is teleported.
      load = GameObject::create("ForkLifter", &truck->transform());
      load->transform().setLocalPosition({0, loadHeight, 0});
      place = truck->addComponent<YardworksTruckPlace>();
      place->forkLifter = load;
      arrow = GameObject::create("Arrow1");
      volume("TruckPlace", placeTag, {0, 1, 20}, placeIsTrigger);
    });
    body = truck->getComponent<Rigidbody>();
    // Keeps the truck at the height where it is placed instead of falling while the steps run.
    body->setUseGravity(false);
    drive = truck->getComponent<VehicleController>();
    step();
  }
  void arrive() { teleport(truck, {0, 0.5f, 20}); }
  // Going back to z = 0 puts the truck 20 m away, so the return counts as a new entry.
  void leaveAndComeBack() {
    teleport(truck, {0, 0.5f, 0});
    arrive();
  }

  GameObject* truck = nullptr;
  GameObject* load = nullptr;
  GameObject* arrow = nullptr;
  YardworksTruckPlace* place = nullptr;
  Rigidbody* body = nullptr;
  VehicleController* drive = nullptr;
};

TEST_F(TruckPlaceFixture, TheOutcomeDependsOnLevelModeAndTheForkliftHeight) {
  struct Case {
    const char* name;
    int gameMode, level;
    float loadHeight;
    bool failed, parked;
    int gmCompleted, exCompleted;
    bool arrowShown;
  };
  // On level 2 in mode 0, a height of 0.5 fails, 0.9 completes without parking, and exactly 0.7
  // completes and parks. Level 5 parks even at height 0. In mode 1 the height makes no difference,
  // even with level 2 stored.
  const Case cases[] = {
      {"level 2, forklift still on the ground", 0, 2, 0.5f, true, false, 0, 0, true},
      {"level 2, forklift up on the truck", 0, 2, 0.9f, false, false, 1, 0, true},
      {"level 2, exactly 0.7", 0, 2, 0.7f, false, true, 1, 0, true},
      {"another construction level", 0, 5, 0.0f, false, true, 1, 0, true},
      {"excavator mode", 1, 5, 0.0f, false, true, 0, 1, false},
      // A stale construction level 2 must not take over a low-loader level.
      {"excavator mode, stale level 2, load low", 1, 2, 0.5f, false, true, 0, 1, false},
      {"excavator mode, stale level 2, load high", 1, 2, 0.9f, false, true, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm.completed = ex.completed = 0;
    missionFail->setActive(false);
    // Set before build() so that the component finds them from its first step.
    keys(c.gameMode, 0, c.level, 0, 0);
    build(c.loadHeight);
    arrive();
    EXPECT_EQ(missionFail->activeSelf(), c.failed);
    EXPECT_EQ(engine.timeScale(), c.failed ? 0.0f : 1.0f);
    EXPECT_EQ(body->constraints(), c.parked ? Rigidbody::kFreezeAll : Rigidbody::kFreezeNone);
    EXPECT_EQ(drive->handbrakeInput, c.parked ? 10.0f : 0.0f);
    EXPECT_EQ(gm.completed, c.gmCompleted);
    EXPECT_EQ(ex.completed, c.exCompleted);
    EXPECT_EQ(arrow->activeSelf(), c.arrowShown);
    GameObject::destroy(truck);
    GameObject::destroy(arrow);
    GameObject::destroy(GameObject::find("TruckPlace"));
    // The failing row stops time at 0, which would otherwise carry over into the next row.
    engine.setTimeScale(1);
    step();
  }
}

TEST_F(TruckPlaceFixture, OtherVolumesAndSolidContactsChangeNothing) {
  struct Case {
    const char* name;
    const char* tag;
    bool trigger;
  };
  const Case cases[] = {{"another trigger", "Untagged", true}, {"a solid truck place", "TruckPlace", false}};
  // With these keys and a load at height 0, an accepted volume would park the truck and complete
  // the mission, so a wrong match would show.
  keys(0, 0, 5, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(0, c.tag, c.trigger);
    arrive();
    // Further steps give the solid contact time to have an effect, if it had one.
    step(5);
    EXPECT_EQ(body->constraints(), Rigidbody::kFreezeNone);
    EXPECT_EQ(gm.completed, 0);
    EXPECT_FALSE(place->reported());
    GameObject::destroy(truck);
    GameObject::destroy(arrow);
    GameObject::destroy(GameObject::find("TruckPlace"));
    step();
  }
}

TEST_F(TruckPlaceFixture, TheMissionCompletesOnceWhenSeveralCollidersEnterOrTheTruckComesBack) {
  keys(0, 0, 2, 0, 0);  // level 2 with the forklift up: not frozen, so it can drive out again
  build(0.9f);
  // A second collider on the same truck means that one arrival can raise more than one enter
  // event.
  auto* extra = GameObject::create("Bed", &truck->transform())->addComponent<BoxCollider>();
  extra->setSize({1.5f, 0.3f, 2});
  step();
  arrive();
  // The truck has now entered twice, with more than one collider, yet the count must stay at 1.
  leaveAndComeBack();
  EXPECT_EQ(gm.completed, 1);
}

TEST_F(TruckPlaceFixture, WithoutTheManagersTheTruckStillParksAndTheMissingCallIsReported) {
  publish(false);
  // Mode 1 makes this an excavator mission, so the excavator manager is the one named in the log
  // line.
  keys(1, 0, 5, 0, 0);
  build(0);
  arrive();
  // Parking and hiding the arrow must not depend on the completion call succeeding.
  EXPECT_EQ(body->constraints(), Rigidbody::kFreezeAll);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_TRUE(log.contains("YardworksTruckPlace on Model_ForkLifter: YardworksExcavatorManager.exInstance is not set; "
                           "MissionComplete skipped"));
}

}  // namespace

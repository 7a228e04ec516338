// The ground watcher, the scrolling material surface and the parking
// celebration, through the physics step where a trigger is involved.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/core/ProgressKeys.h"
#include "tests/game/counting_hosts.h"
#include "game/machines/DetectStones.h"
#include "game/machines/DropSand.h"
#include "game/machines/Particles.h"
#include "game/menus/InGameUIManager.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace yw;
using namespace yw::testing;

namespace {

// Counting hosts stand in for the two mission managers, so a test can read how many completions
// and failures were reported. They are published through static pointers, while ex and gm are
// members that die with the fixture; TearDown clears the pointers, which would otherwise dangle
// into the next test.
struct MaterialTriggers : PhysicsTest {
  LogCapture log;
  CountingExcavator ex;
  CountingConstruction gm;
  InGameUIManager* ui = nullptr;

  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    MissionHost::Excavator::current = &ex;
    MissionHost::Construction::current = &gm;
    ui = GameObject::create("UI")->addComponent<InGameUIManager>();
    InGameUIManager::ins = ui;
  }
  void TearDown() override {
    MissionHost::Excavator::current = nullptr;
    MissionHost::Construction::current = nullptr;
    InGameUIManager::ins = nullptr;
    setPrefs(SettingsStore::inMemory());
  }
  // Each case on its own patch of ground, away from the last one's pieces.
  Vec3 at{0, 0, 0};
  DetectStones* groundWatcher() {
    // Moves on before building, so at is the centre of the newest watcher: call this first, then
    // place pieces around at. The first patch is at x 50, the next at 100, and boxes left on an
    // old patch stay out of reach.
    at.x += 50;
    auto* d = box("GroundTrigger", at, BodyKind::Static, true, {10, 1, 10})->addComponent<DetectStones>();
    d->exManager = &ex;
    d->gmManager = &gm;
    return d;
  }
};

TEST_F(MaterialTriggers, StonesOnTheGroundCompleteTheMissionPastTheLevelsCount) {
  struct Case {
    int level, pieces, completions;
  };
  // Completions are the pieces beyond the level's count, one for each further piece: at level 9
  // the count is 3, so 4 pieces complete once and 6 pieces three times. At levels 0 and 6 it is
  // 24, so 26 pieces complete twice.
  const Case cases[] = {{9, 3, 0}, {9, 4, 1}, {9, 6, 3}, {0, 24, 0}, {0, 25, 1}, {6, 26, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.pieces) + " pieces");
    prefs().setInt(ProgressKeys::ExcavatorLevel, c.level);
    ex.completed = 0;
    DetectStones* d = groundWatcher();
    // Rows of five, one unit apart: i = 7 lands at x 0, z -1 from the centre, and i = 25 starts a
    // sixth row at z 3, still clear of the rock.
    for (int i = 0; i < c.pieces; ++i)
      box("Snow (" + std::to_string(i) + ")", at + Vec3(float(i % 5) - 2, 0, float(i / 5) - 2), BodyKind::Kinematic,
          false, Vec3(0.3f));
    box("Rock", at + Vec3(3, 0, 3), BodyKind::Kinematic, false, Vec3(0.3f));  // not material: not counted
    steps(2);
    EXPECT_EQ(d->counter, c.pieces);
    EXPECT_EQ(ex.completed, c.completions);
    EXPECT_TRUE(log.contains("stone counter: " + std::to_string(c.pieces)));
    GameObject::destroy(&d->gameObject());
    steps(1);
  }
}

TEST_F(MaterialTriggers, AVehicleOnTheGroundFailsTheMissionOfItsMode) {
  struct Case {
    int mode, level, exFails, gmFails;
  };
  // In mode 1 the excavator's mission fails, but not at level 6; in mode 0 the construction
  // mission fails at both levels tried.
  const Case cases[] = {{1, 0, 1, 0}, {1, 6, 0, 0}, {0, 6, 0, 1}, {0, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    prefs().setInt(ProgressKeys::GameMode, c.mode);
    prefs().setInt(ProgressKeys::ExcavatorLevel, c.level);
    ex.failed = gm.failed = 0;
    // Drops the last case's lines, as the count below must cover this case alone: 0 for mode 1 at
    // level 6, and 1 for the others.
    log.clear();
    DetectStones* d = groundWatcher();
    box("Truck", at, BodyKind::Kinematic, false, {2, 1, 4})->setTag("Player");
    steps(2);
    EXPECT_EQ(ex.failed, c.exFails);
    EXPECT_EQ(gm.failed, c.gmFails);
    EXPECT_TRUE(log.contains("other.tag: Player"));
    EXPECT_EQ(log.count("truck hit the ground"), c.exFails + c.gmFails);
    EXPECT_EQ(d->counter, 0);
    GameObject::destroy(&d->gameObject());
    steps(1);
  }
  // Without the manager the line names the field and the game goes on.
  prefs().setInt(ProgressKeys::GameMode, 1);
  prefs().setInt(ProgressKeys::ExcavatorLevel, 0);
  // groundWatcher() sets both managers, so the field is cleared after it and before the truck
  // arrives.
  groundWatcher()->exManager = nullptr;
  box("Truck2", at, BodyKind::Kinematic, false, {2, 1, 4})->setTag("Player");
  steps(2);
  EXPECT_TRUE(log.contains("DetectStones on GroundTrigger: exManager is not set; mission failure skipped"));
}

TEST_F(MaterialTriggers, AParkedVehicleCelebratesForThreeSecondsAndCompletesTheMission) {
  GameObject* spot = box("ParkingSpot", {0, 0, 0}, BodyKind::Static, true, {4, 2, 6});
  auto* p = spot->addComponent<Particles>();
  p->particles = GameObject::create("Confetti");
  p->drivecontrols = GameObject::create("DriveControls");
  p->parkeffects = GameObject::create("ParkMarkers");
  ui->parkingimg = GameObject::create("ParkingImage");
  // Both start hidden, so finding them active later proves that the parked truck turned them on.
  p->particles->setActive(false);
  ui->parkingimg->setActive(false);

  box("Visitor", {0, 0, 0}, BodyKind::Kinematic, false, Vec3(1));  // not tagged: nothing
  steps(2);
  EXPECT_TRUE(p->drivecontrols->activeSelf());
  EXPECT_EQ(gm.completed, 0);

  box("Truck", {0, 0, 0.5f}, BodyKind::Kinematic, false, {2, 1, 3})->setTag("Player");
  steps(1);
  EXPECT_FALSE(p->drivecontrols->activeSelf());
  EXPECT_TRUE(p->particles->activeSelf());
  EXPECT_TRUE(ui->parkingimg->activeSelf());
  EXPECT_FALSE(p->parkeffects->activeSelf());
  EXPECT_EQ(gm.completed, 1);
  steps(148);  // 2.96 s
  EXPECT_TRUE(p->particles->activeSelf());
  // Four more steps bring the time to 3.04 s, just past the three seconds.
  steps(4);
  EXPECT_FALSE(p->particles->activeSelf());
  EXPECT_FALSE(ui->parkingimg->activeSelf());

  // Disabled while celebrating: the effect stays as it is.
  p->particleson();
  p->setEnabled(false);
  steps(200);
  EXPECT_TRUE(p->particles->activeSelf());
}

TEST_F(MaterialTriggers, MaterialSurfacesScrollByNameAndTruckTile) {
  struct Case {
    const char* name;
    float before, after;  // texture offset y per unit of offset, before and after the truck tile is set
  };
  // The direction depends on the object's name: for an offset of 0.1, Cube (6) goes from 0 to -0.1
  // once the tile is set, Plane from 0.1 to -0.1, and Sand stays at 0.1.
  const Case cases[] = {{"Cube (6)", 0, -1}, {"Plane", 1, -1}, {"Sand", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ex.nowSetTruckTile = false;
    GameObject* o = GameObject::create(c.name);
    o->addComponent<MeshFilter>()->mesh = Mesh::plane();
    auto* r = o->addComponent<MeshRenderer>();
    r->material = std::make_shared<Material>();
    auto* s = o->addComponent<DropSand>();
    steps(10);
    EXPECT_NEAR(s->offset.y, 0.1f, 1e-4f);
    EXPECT_NEAR(r->ownMaterial().mainTextureOffset.y, c.before * s->offset.y, 1e-5f);
    ex.nowSetTruckTile = true;
    steps(1);
    EXPECT_NEAR(r->ownMaterial().mainTextureOffset.y, c.after * s->offset.y, 1e-5f);
    // Ten steps gave 0.1, so the 106 steps run by now would make 1.06; an offset under 0.1 shows
    // that it started again from the bottom of its range.
    steps(95);  // wraps past 1
    EXPECT_LT(s->offset.y, 0.1f);
    GameObject::destroy(o);
  }
}

}  // namespace

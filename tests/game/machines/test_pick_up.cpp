// The scoop and dump cycle on the dig sandbox: the real excavator, pile and
// dump truck, with the bucket's triggers meeting them in the physics step.
#include <gtest/gtest.h>

#include <string>

#include "content/dig_scene.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/machines/ExcavatorController.h"
#include "game/machines/PickUP.h"
#include "tests/test_util.h"
#include "game/core/SceneIds.h"

using namespace yw;
using content::DigLayout;

namespace {

struct DigSceneTest : ::testing::Test {
  LogCapture log;
  Engine engine;
  PickUP* pu = nullptr;
  Excavator* rig = nullptr;
  content::DigMissionStandIn* mission = nullptr;

  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    engine.addSandboxScene(yw::SceneIds::Dig, content::buildDigScene);
  }
  void TearDown() override { setPrefs(SettingsStore::inMemory()); }

  void load(int excavatorLevel = 0, int manualLevel = 0) {
    prefs().setInt(ProgressKeys::ExcavatorLevel, excavatorLevel);
    prefs().setInt(ProgressKeys::ManualLevel, manualLevel);
    engine.loadSceneNow(yw::SceneIds::Dig);
    pu = GameObject::find("BucketLoad")->getComponent<PickUP>();
    rig = ExcavatorController::excavat_Instance->excavator.get();
    mission = GameObject::find("DigMission")->getComponent<content::DigMissionStandIn>();
    pose(DigLayout::carryPose, 0);
  }

  void pose(const Vec3& p, float swing, int frames = 3) {
    rig->setSwingAngle(swing);
    rig->setBoomAngle(p.x);
    rig->setArmAngle(p.y);
    rig->setBucketAngle(p.z);
    engine.run(frames, 0.02f);
  }
  void scoop() {
    pose(DigLayout::digPose, 0);
    pose(DigLayout::carryPose, 0);
  }
  // Over the bed, then back over the pile once the pour is over.
  void dump() {
    pose(DigLayout::carryPose, DigLayout::dumpSwing);
    engine.run(200, 0.02f);
    pose(DigLayout::carryPose, 0);
  }
  static bool shown(const GameObject* o) { return o->activeInHierarchy(); }
  Vec3 camera() const { return pu->wheelCamera->position(); }
};

TEST_F(DigSceneTest, TouchingThePileAndBackingOutLoadsTheBucket) {
  load();
  pose(DigLayout::digPose, 0);
  EXPECT_TRUE(pu->hasPicked);
  EXPECT_EQ(pu->pickCounter, 1);
  EXPECT_TRUE(shown(pu->bigObject));  // nothing goes until the bucket leaves the pile
  EXPECT_TRUE(log.contains("pickCounter: 1"));

  pose(DigLayout::carryPose, 0);
  EXPECT_TRUE(log.contains("pickCounter here top: 2"));
  EXPECT_EQ(pu->counter, 1);
  EXPECT_EQ(pu->pickCounter, 0);
  EXPECT_FALSE(pu->hasPicked);
  EXPECT_TRUE(pu->pickEase);
  EXPECT_FALSE(shown(pu->bigObject));
  EXPECT_TRUE(shown(pu->mediumObject));
  EXPECT_TRUE(shown(pu->pickedSand));
  EXPECT_FALSE(shown(pu->pickedGravel));
  EXPECT_TRUE(shown(pu->dropArrow));

  // Back into the pile while loaded: nothing changes until the load is dumped.
  scoop();
  EXPECT_EQ(pu->counter, 1);
  EXPECT_EQ(pu->pickCounter, 0);
  EXPECT_FALSE(pu->hasPicked);
  EXPECT_TRUE(shown(pu->mediumObject));
  EXPECT_EQ(log.count("pickCounter: 1"), 1);
}

TEST_F(DigSceneTest, EnteringTheBedPoursTheLoadOnceWithTheCameraInTheBed) {
  load();
  scoop();
  const Vec3 outside = camera();
  pose(DigLayout::carryPose, DigLayout::dumpSwing, 1);
  EXPECT_TRUE(pu->hasDrop);
  EXPECT_TRUE(pu->dropEase);
  EXPECT_FALSE(pu->pickEase);
  EXPECT_FALSE(shown(pu->sandDropping));
  expectVec(pu->wheelCameraInitPos, outside);

  engine.run(12, 0.02f);  // past 0.2 s (delayed calls run in the first frame at or after their time)
  EXPECT_TRUE(shown(pu->sandDropping));
  expectVec(camera(), pu->wheelCameraNewPos->position());
  EXPECT_GT(pu->offset.y, 0.0f);
  const Vec2 scrolled = pu->pickedSand->getComponent<MeshRenderer>()->ownMaterial().mainTextureOffset;
  EXPECT_FLOAT_EQ(scrolled.y, -pu->offset.y);

  // Out and back in with the same load: no second pour.
  pose(DigLayout::carryPose, 0);
  pose(DigLayout::carryPose, DigLayout::dumpSwing);
  EXPECT_FALSE(pu->isInvoking("DroppingSand"));

  engine.run(176, 0.02f);  // 3.5 s after the pour began, it stops
  EXPECT_FALSE(shown(pu->sandDropping));
  EXPECT_FALSE(shown(pu->pickedSand));
  EXPECT_FALSE(shown(pu->dropArrow));
  expectVec(camera(), outside);
  EXPECT_FALSE(shown(pu->truckSand));  // one load is not a full truck
  EXPECT_EQ(mission->completions, 0);
  EXPECT_FALSE(pu->isInvoking());
}

TEST_F(DigSceneTest, TheThirdDumpFillsTheTruckAndCompletesTheMission3_7SecondsLater) {
  load();
  for (int i = 0; i < 2; ++i) {
    scoop();
    dump();
  }
  scoop();
  EXPECT_FALSE(shown(pu->smallObject));  // the whole pile is gone
  EXPECT_FALSE(shown(pu->truckSand));
  pose(DigLayout::carryPose, DigLayout::dumpSwing, 1);
  EXPECT_TRUE(shown(pu->truckSand));  // at once
  engine.run(182, 0.02f);             // 3.64 s after the bed was entered
  EXPECT_EQ(mission->completions, 0);
  engine.run(6, 0.02f);  // 3.76 s: 3.7 and a frame for each of the two delayed calls
  EXPECT_EQ(mission->completions, 1);
  EXPECT_TRUE(log.contains("Dig: the truck is loaded; mission complete"));
  EXPECT_TRUE(shown(GameObject::find("TruckLoaded")));

  // A fourth scoop hides nothing more but still loads the bucket.
  log.clear();
  pose(DigLayout::carryPose, 0);
  scoop();
  EXPECT_EQ(pu->counter, 4);
  EXPECT_TRUE(pu->pickEase);
  EXPECT_TRUE(shown(pu->pickedSand));
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find("not set"), std::string::npos) << l;
}

TEST_F(DigSceneTest, WithoutTheMissionManagerTheThirdDumpSaysSoAndTheGameRunsOn) {
  load();
  MissionHost::Excavator::current = nullptr;
  for (int i = 0; i < 3; ++i) {
    scoop();
    dump();
  }
  EXPECT_EQ(mission->completions, 0);
  EXPECT_EQ(log.count("PickUP on " + pu->gameObject().name() + ": YardworksExcavatorManager.exInstance is not set; mission completion skipped"), 1);
  EXPECT_TRUE(shown(pu->truckSand));
}

TEST_F(DigSceneTest, AMissingPilePartStopsThatScoopWithALine) {
  load();
  pu->bigObject = nullptr;
  scoop();
  EXPECT_TRUE(log.contains("PickUP: bigObject is not set; skipped"));
  EXPECT_FALSE(pu->pickEase);
  EXPECT_FALSE(shown(pu->pickedSand));
}

TEST_F(DigSceneTest, AutomaticLevel4LeavesASmallHeapWhereTheLoadFellAndKeepsTheCamera) {
  load(4, 0);
  pu->bigObject2 = GameObject::create("big2");
  pu->mediumObject2 = GameObject::create("medium2");
  pu->smallObject2 = GameObject::create("small2");
  scoop();
  const Vec3 outside = camera();
  GameObject* dropBox = GameObject::findWithTag("DropBox");
  const Vec3 boxAt = dropBox->transform().position();
  pose(DigLayout::carryPose, DigLayout::dumpSwing, 1);
  ASSERT_NE(pu->smallSand, nullptr);
  EXPECT_FALSE(pu->smallSand->activeSelf());
  expectVec(pu->smallSand->transform().position(), boxAt - Vec3(0, 1, 0));
  expectVec(pu->smallSand->transform().localScale(), Vec3(4));
  EXPECT_FALSE(dropBox->activeSelf());
  engine.run(12, 0.02f);
  EXPECT_TRUE(shown(pu->sandDropping));
  expectVec(camera(), outside);
  engine.run(176, 0.02f);
  EXPECT_TRUE(pu->smallSand->activeSelf());
  EXPECT_FALSE(shown(pu->sandDropping));
}

// Which pile parts a scoop takes and which load it shows, by the stored levels.
TEST_F(DigSceneTest, PilePartsAndMaterialFollowTheStoredLevels) {
  struct Case {
    int excavatorLevel, manualLevel;
    const char* hidden;  // sets whose big part goes: "" default, "2", "7", "3", "4", "5", "6"
    bool gravel;
  };
  const Case cases[] = {
      {0, 0, "", false},   {4, 0, "2,", false}, {6, 0, "7,", false}, {9, 0, "", false}, {0, 1, "3", false},
      {0, 2, "4", true},   {0, 5, "5", true},   {0, 8, "6", false},  {4, 2, "2,4", true},
  };
  const char* sets[] = {"", "2", "7", "3", "4", "5", "6"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.excavatorLevel) + "/" + std::to_string(c.manualLevel));
    load(c.excavatorLevel, c.manualLevel);
    // Each level set gets its own three parts; "" is the scene's default pile.
    GameObject* big[7] = {pu->bigObject};
    GameObject** fields[7][3] = {{&pu->bigObject, &pu->mediumObject, &pu->smallObject},
                                 {&pu->bigObject2, &pu->mediumObject2, &pu->smallObject2},
                                 {&pu->bigObject7, &pu->mediumObject7, &pu->smallObject7},
                                 {&pu->bigObject3, &pu->mediumObject3, &pu->smallObject3},
                                 {&pu->bigObject4, &pu->mediumObject4, &pu->smallObject4},
                                 {&pu->bigObject5, &pu->mediumObject5, &pu->smallObject5},
                                 {&pu->bigObject6, &pu->mediumObject6, &pu->smallObject6}};
    for (int s = 1; s < 7; ++s)
      for (int k = 0; k < 3; ++k) *fields[s][k] = GameObject::create(std::string("part") + sets[s] + char('a' + k));
    for (int s = 1; s < 7; ++s) big[s] = *fields[s][0];
    scoop();
    // The default set goes whenever no manual set applies; "2," and "7," add to it.
    const std::string want = c.hidden;
    for (int s = 0; s < 7; ++s) {
      const std::string name = sets[s];
      bool expectHidden;
      if (s == 0)
        expectHidden = want.empty() || want.back() == ',';
      else
        expectHidden = want.find(name) != std::string::npos;
      EXPECT_EQ(!shown(big[s]), expectHidden) << "set " << (s ? name : "default");
    }
    EXPECT_EQ(shown(pu->pickedGravel), c.gravel);
    EXPECT_EQ(shown(pu->pickedSand), !c.gravel);
  }
}

}  // namespace

/*
 * Steps the intro cutscene and the level intros through simulated time and checks what is visible
 * at chosen moments. The first fixture loads the real intro scene and follows its two shots until
 * the mission scene replaces it. The second builds a small stand of camera, car, objective and
 * rig, publishes the mission links through MissionHost::Construction::current, and then adds a
 * level manager that hides the view, glides the rig and hands the view back. Further tests leave
 * references unset and expect a log line while the sequence still reaches its end.
 */
#include <gtest/gtest.h>

#include "content/intro_scene.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/menus/Cutsene.h"
#include "game/core/MissionHost.h"
#include "packages/vehicles/chase_camera.h"
#include "game/menus/LevelManager.h"
#include "game/menus/LevelManager1.h"
#include "tests/test_util.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

// run() turns seconds into whole frames by truncation, so durations should be multiples of this
// step: 4.5 s gives exactly 18 frames, whereas 0.3 s would give only one.
constexpr float kDt = 0.25f;

// The intro as the build list has it, leading to an empty mission scene.
class IntroSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [](Scene&) {});
    engine.setBuildScene(yw::SceneIds::Intro.index, yw::SceneIds::Intro.name, content::buildIntroScene);
    engine.loadSceneNow(yw::SceneIds::Intro.name);
  }
  void run(float s) { engine.run(int(s / kDt), kDt); }
  // Existence by name stands for visibility, which relies on find passing over inactive objects.
  bool shown(const char* name) { return GameObject::find(name) != nullptr; }
  const std::string& scene() { return engine.activeScene().name(); }

  Engine engine;
  LogCapture log;
};

TEST_F(IntroSceneTest, TwoShotsThenTheMissionScene) {
  run(1);
  EXPECT_TRUE(shown("Portion1"));
  EXPECT_FALSE(shown("Portion2"));
  run(4.5f);  // 5.5 s
  EXPECT_TRUE(shown("Portion1"));
  run(1);  // 6.5 s
  EXPECT_FALSE(shown("Portion1"));
  ASSERT_TRUE(shown("Portion2"));
  // The first shot's glide has landed; the second one is under way.
  GameObject* rig2 = GameObject::find("Portion2/Camera");
  ASSERT_NE(rig2, nullptr);
  // A copy of the position at 6.5 s, so that the reading at 9 s can show that the second glide is
  // moving. The rig belongs to the intro scene, so it must be read before the mission scene loads.
  const Vec3 mid = rig2->transform().localPosition();
  run(2.5f);  // 9 s
  EXPECT_EQ(scene(), yw::SceneIds::Intro.name);
  EXPECT_NE(rig2->transform().localPosition(), mid);
  run(1);  // 10 s
  EXPECT_EQ(scene(), yw::SceneIds::GamePlay.name);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(IntroSceneTest, StoppedTimeHoldsTheIntro) {
  run(1);
  engine.setTimeScale(0);
  // Thirty seconds of frames is three times what the whole intro needs, so a timer that ignored
  // the time scale would have left the scene by now. After the restart, 1 s and 9 s add up to the
  // 10 s of the normal run.
  run(30);
  EXPECT_EQ(scene(), yw::SceneIds::Intro.name);
  EXPECT_TRUE(shown("Portion1"));
  engine.setTimeScale(1);
  run(9);
  EXPECT_EQ(scene(), yw::SceneIds::GamePlay.name);
}

TEST(CutseneFields, EmptyPortionsAreLoggedAndTheSceneStillLoads) {
  Engine engine;
  LogCapture log;
  engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [](Scene&) {});
  engine.build([] { GameObject::create("Intro")->addComponent<Cutsene>(); });
  // Ten seconds is enough for both shots, so the sequence must keep its timing with nothing to
  // show. Each step that meets an unset portion is expected to log once.
  engine.run(int(10 / kDt), kDt);
  EXPECT_EQ(engine.activeScene().name(), yw::SceneIds::GamePlay.name);
  EXPECT_EQ(log.count("Cutsene on Intro: portion1 is not set; it is not shown"), 1);
  EXPECT_EQ(log.count("Cutsene on Intro: portion1 is not set; it is not hidden"), 1);
  EXPECT_EQ(log.count("Cutsene on Intro: portion2 is not set; it is not shown"), 1);
}

// A mission scene's view: main camera, objective holder, the player's car
// and objective display, and an inactive intro rig that glides.
class LevelIntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.build([&] {
      links.cam_Main = GameObject::create("MainCam")->addComponent<ChaseCamera>();
      links.objectiveHolder = GameObject::create("ObjectiveHolder");
      car = GameObject::create("Car");
      objective = GameObject::create("Objective");
      rig = GameObject::create("IntroRig");
      rig->transform().setLocalPosition({0, 10, -20});
      rig->setActive(false);
      turner = GameObject::create("Turner");
    });
    MissionHost::Construction::current = &links;
  }
  // The static pointer refers to a member of this fixture, so it has to be cleared before the
  // fixture is destroyed or it would dangle into the next test.
  void TearDown() override { MissionHost::Construction::current = nullptr; }
  void run(float s) { engine.run(int(s / kDt), kDt); }
  bool cam() const { return links.cam_Main->gameObject().activeSelf(); }

  Engine engine;
  LogCapture log;
  MissionHost::Construction links;
  GameObject *car = nullptr, *objective = nullptr, *rig = nullptr, *turner = nullptr;
  const Vec3 finalPos{0, 3, -5};
};

TEST_F(LevelIntroTest, LevelManagerGlidesThenHandsBackButKeepsTheHolderHidden) {
  engine.build([&] {
    auto* m = GameObject::create("Intro")->addComponent<LevelManager>();
    m->movingObject = &rig->transform();
    m->objectFinalPos = finalPos;
    m->t = 2;
    m->objective = objective;
    m->vehicleRig = car;
  });
  run(1);
  EXPECT_TRUE(rig->activeSelf());
  // Joining the flags with "or" under EXPECT_FALSE requires each of the four objects to be hidden,
  // not just one of them.
  EXPECT_FALSE(cam() || car->activeSelf() || objective->activeSelf() || links.objectiveHolder->activeSelf());
  run(1.5f);
  EXPECT_FALSE(rig->activeSelf());
  expectVec(rig->transform().localPosition(), finalPos);
  EXPECT_TRUE(cam() && car->activeSelf() && objective->activeSelf());
  // The glide of t = 2 s is over at 2.5 s and the rest of the view is back, but the manager leaves
  // the holder hidden.
  EXPECT_FALSE(links.objectiveHolder->activeSelf());
}

TEST_F(LevelIntroTest, LevelManager1HandsBackAfterTheGlideOrAfterTheTurn) {
  const struct {
    bool withTurn;
    float handBackBy;  // seconds
  } cases[] = {{false, 2.5f}, {true, 8.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.withTurn);
    // The cases share the fixture's objects, so the rig and the turner go back to their starting
    // pose; otherwise the second case would begin where the first one ended.
    rig->transform().setLocalPosition({0, 10, -20});
    rig->setActive(false);
    turner->transform().setLocalEulerAngles({0, 0, 0});
    LevelManager1* m = nullptr;
    engine.build([&] {
      m = GameObject::create("Intro1")->addComponent<LevelManager1>();
      m->movingObject = &rig->transform();
      // A null rotatingObject selects the short path, where the view returns after the glide
      // without a turn.
      m->rotatingObject = c.withTurn ? &turner->transform() : nullptr;
      m->objectFinalPos = finalPos;
      m->objectFinalRos = {0, 90, 0};
      m->t = 2;
      m->car = car;
      m->Objective = objective;
    });
    run(1);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(cam() || car->activeSelf() || objective->activeSelf());
    // One second has already passed, so for 8.5 this runs 7 s and stops at 8.0, where the rig must
    // still be active; the next half second reaches the hand-back.
    run(c.handBackBy - 1.5f);  // half a second before the hand-back
    EXPECT_TRUE(rig->activeSelf());
    run(0.5f);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(cam() && car->activeSelf() && objective->activeSelf());
    if (c.withTurn) expectVec(turner->transform().localEulerAngles(), {0, 90, 0});
    // Removes this case's manager so that it cannot act on the shared objects during the next
    // case.
    GameObject::destroy(&m->gameObject());
  }
}

TEST_F(LevelIntroTest, WithoutTheMissionManagerTheIntroStillRuns) {
  // SetUp has already published the links, so they are withdrawn before the manager is built. Only
  // the steps that need them are skipped and logged; the manager's own car, objective and rig are
  // still handled.
  MissionHost::Construction::current = nullptr;
  engine.build([&] {
    auto* m = GameObject::create("Intro")->addComponent<LevelManager>();
    m->movingObject = &rig->transform();
    m->objectFinalPos = finalPos;
    m->t = 1;
    m->objective = objective;
    m->vehicleRig = car;
  });
  run(2);
  EXPECT_TRUE(car->activeSelf() && objective->activeSelf());
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(log.count("LevelManager on Intro: YardworksGamePlay.gm_Instance is not set; hiding cam_Main skipped"), 1);
  EXPECT_EQ(log.count("LevelManager on Intro: YardworksGamePlay.gm_Instance is not set; showing cam_Main skipped"), 1);
  EXPECT_EQ(log.count("LevelManager on Intro: YardworksGamePlay.gm_Instance is not set; hiding objectiveHolder skipped"),
            1);
}

TEST_F(LevelIntroTest, WithoutARigTheViewComesBackAtOnce) {
  engine.build([&] {
    auto* m = GameObject::create("Intro1")->addComponent<LevelManager1>();
    m->car = car;
    m->Objective = objective;
  });
  // 0.25 s is a single frame, so the view has to come back without waiting for a glide.
  run(0.25f);
  EXPECT_TRUE(cam() && car->activeSelf() && objective->activeSelf());
  EXPECT_EQ(log.count("LevelManager1 on Intro1: movingObject is not set; the view is handed back at once"), 1);
}

}  // namespace

/*
 * Pins down how tweens run on the engine's clock: values at known times, exact landing, one
 * completion callback, and endings without one. Each test starts a tween on the transform of a
 * single object, steps the engine by fixed frames, mostly of 0.1 s, and reads the pose and a call
 * counter. Since time comes only from those steps, the frame in which a tween must finish can be
 * counted exactly.
 */
#include <gtest/gtest.h>

#include "tests/test_util.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/tween/tween.h"
#include "packages/tween/tween_system.h"

using namespace yw;

namespace {

// The order of members matters: the engine comes first, then the object created in it, then the
// reference to that object's transform, which must not be used once the object is destroyed.
struct TweenTest : ::testing::Test {
  Engine engine;
  GameObject* obj = GameObject::create("rig");
  Transform& t = obj->transform();
};

}  // namespace

TEST_F(TweenTest, MoveReachesTargetAtItsDurationAndCallsBackOnce) {
  t.setLocalPosition({1, 2, 3});
  int calls = 0;
  Tween tw = Tween::moveLocal(t, {11, 2, -7}, 1.0f).onComplete([&] { ++calls; });
  // Half of 1 s has passed: x goes from 1 to 6 on its way to 11, and z from 3 to -2 on its way to
  // -7.
  engine.run(5, 0.1f);
  EXPECT_TRUE(tw.running());
  expectVec(t.localPosition(), {6, 2, -2});  // linear: half way at half time
  // Nine frames make 0.9 s, so the callback must still be outstanding; the tenth completes it.
  engine.run(4, 0.1f);
  EXPECT_EQ(calls, 0);
  engine.run(1, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tw.running());
  // Exactly on target, not merely close.
  EXPECT_EQ(t.localPosition(), Vec3(11, 2, -7));
  engine.run(10, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.localPosition(), Vec3(11, 2, -7));
}

TEST_F(TweenTest, MoveIsLocalUnderAMovedParent) {
  auto* parent = GameObject::create("parent");
  parent->transform().setPosition({100, 0, 0});
  // With the parent at x = 100, the local target (0, 5, 0) ends up at (100, 5, 0) in the world.
  t.setParent(&parent->transform(), false);
  Tween::moveLocal(t, {0, 5, 0}, 0.2f);
  engine.run(3, 0.1f);
  EXPECT_EQ(t.localPosition(), Vec3(0, 5, 0));
  expectVec(t.position(), {100, 5, 0});
}

TEST_F(TweenTest, RotationTurnsTheShortWayAndLandsOnTheEulerTarget) {
  // From 350 to 10 is 20 degrees by way of 0, so half way the angle is 0. The long way would pass
  // 180 at that point.
  t.setLocalEulerAngles({0, 350, 0});
  bool done = false;
  Tween::rotateLocal(t, {0, 10, 0}, 1.0f).onComplete([&] { done = true; });
  engine.run(5, 0.1f);
  // Through 0, not back through 180.
  EXPECT_NEAR(math::quatAngle(t.localRotation(), math::euler(0, 0, 0)), 0.0f, 0.05f);
  engine.run(5, 0.1f);
  EXPECT_TRUE(done);
  EXPECT_EQ(math::quatAngle(t.localRotation(), math::euler(0, 10, 0)), 0.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndResumes) {
  int calls = 0;
  Tween::moveLocal(t, {10, 0, 0}, 1.0f).onComplete([&] { ++calls; });
  engine.run(3, 0.1f);
  const Vec3 held = t.localPosition();
  engine.setTimeScale(0);
  engine.run(50, 0.1f);
  EXPECT_EQ(t.localPosition(), held);
  EXPECT_EQ(calls, 0);
  engine.setTimeScale(1);
  // Three of ten frames ran before the pause, so seven more finish the tween; the 50 frozen frames
  // count for nothing.
  engine.run(7, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsWithoutCallback) {
  int calls = 0;
  Tween tw = Tween::moveLocal(t, {10, 0, 0}, 0.5f).onComplete([&] { ++calls; });
  engine.run(1, 0.1f);
  // The callback is skipped because its target is gone, and the system must drop the tween as
  // well, as activeCount() shows.
  GameObject::destroy(obj);
  engine.run(10, 0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tw.running());
  EXPECT_EQ(TweenSystem::get()->activeCount(), 0);
}

TEST_F(TweenTest, CancelEndsWithoutCallbackAndLeavesThePose) {
  int calls = 0;
  Tween tw = Tween::moveLocal(t, {10, 0, 0}, 1.0f).onComplete([&] { ++calls; });
  engine.run(2, 0.1f);
  tw.cancel();
  // Read after cancelling, so the later comparison shows that 20 more frames do not move the
  // object.
  const Vec3 held = t.localPosition();
  engine.run(20, 0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t.localPosition(), held);
  tw.cancel();  // a stale handle is harmless
}

TEST_F(TweenTest, CallbackMayChainAnotherTweenOnTheSameTransform) {
  // The intro that glides, then turns, then hands back.
  bool handedBack = false;
  Tween::moveLocal(t, {0, 0, 5}, 0.3f).onComplete([&] {
    Tween::rotateLocal(t, {0, 90, 0}, 0.3f).onComplete([&] { handedBack = true; });
  });
  engine.run(3, 0.1f);
  // The third frame lands the move and starts the turn in its callback. The turn then takes three
  // full frames of its own.
  EXPECT_EQ(t.localPosition(), Vec3(0, 0, 5));
  EXPECT_FALSE(handedBack);
  engine.run(3, 0.1f);
  EXPECT_TRUE(handedBack);
  EXPECT_EQ(math::quatAngle(t.localRotation(), math::euler(0, 90, 0)), 0.0f);
}

TEST_F(TweenTest, StartedInsideAFrameStillTakesItsDuration) {
  // The first tween of a run is started from a component mid-frame.
  struct Starter : Component {
    int* calls = nullptr;
    bool once = false;
    void onUpdate() override {
      if (once) return;
      once = true;
      // Copies the pointer into the callback, so the callback does not depend on the component
      // when it runs.
      Tween::moveLocal(transform(), {4, 0, 0}, 0.5f).onComplete([c = calls] { ++*c; });
    }
  };
  int calls = 0;
  obj->addComponent<Starter>()->calls = &calls;
  // The frame that starts the tween does not count towards its 0.5 s. Four more frames reach 0.4 s
  // without a callback, and the fifth completes it.
  engine.run(1, 0.1f);  // starts here
  engine.run(4, 0.1f);
  EXPECT_EQ(calls, 0);
  engine.run(1, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.localPosition(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, InvalidDurationIsLoggedAndLandsNextFrame) {
  LogCapture logs;
  int calls = 0;
  Tween::moveLocal(t, {1, 1, 1}, -2.0f).onComplete([&] { ++calls; });
  EXPECT_EQ(logs.count("Tween: move of 'rig' has an invalid duration (-2.000000); it lands at once"), 1);
  // One short frame is enough, and the callback still runs, so code that waits for completion is
  // not left hanging by a bad duration.
  engine.run(1, 0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t.localPosition(), Vec3(1, 1, 1));
}

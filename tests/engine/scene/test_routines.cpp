/*
 * Exercises component routines and delayed calls by stepping engine time by hand. The fixture puts
 * one Owner on a live engine; a test starts a routine with startRoutine or queues a method by name
 * with invoke, advances time with frame or run, and then reads the counters and flags changed on
 * the way. Disabling the component ends both kinds of work, and enabling it again brings neither
 * back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

// Makes the life of a coroutine frame visible: the flag stays true from construction until the
// frame holding the guard is destroyed, even if that happens in the middle of a wait.
struct Guard {
  bool* flag;
  explicit Guard(bool* f) : flag(f) { *flag = true; }
  ~Guard() { *flag = false; }
};

struct Owner : Component {
  std::vector<double> stamps;
  int steps = 0;
  bool locked = false;
  // When set, Locked marks this flag instead of its own, so a test can still read it after the
  // component is destroyed.
  bool* outerLock = nullptr;
  bool cond = false;
  int calls = 0;
  Owner() {
    registerMethod("Tick", &Owner::Tick);
  }
  void Tick() { ++calls; }
  Routine Steps() {
    ++steps;  // runs inside startRoutine
    co_await nextFrame();
    ++steps;
    co_await nextFrame();
    ++steps;
  }
  Routine Timed() {
    for (int i = 0; i < 3; ++i) {
      // Each wait begins where the last one ended, so the stamps fall near 0.5, 1.0 and 1.5 s.
      co_await seconds(0.5);
      stamps.push_back(Engine::current().time());
    }
  }
  Routine Locked() {
    Guard g(outerLock ? outerLock : &locked);
    // Longer than any of these tests runs, so the guard is released only by stopping the routine
    // from outside.
    co_await seconds(100);
  }
  Routine WaitCond() {
    co_await until([this] { return cond; });
    ++steps;
  }
  Routine StopsItself() {
    ++steps;
    co_await nextFrame();
    setEnabled(false);  // stops this routine while it runs
    ++steps;
    co_await nextFrame();
    ++steps;  // never reached
  }
};

struct RoutineTest : ::testing::Test {
  // Must stay above owner: members are initialised in declaration order, and the object is created
  // in this engine.
  Engine engine;
  Owner* owner = GameObject::create("owner")->addComponent<Owner>();
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOnePerFrame) {
  const RoutineId id = owner->startRoutine(owner->Steps());
  EXPECT_EQ(owner->steps, 1);
  EXPECT_TRUE(owner->isRoutineRunning(id));
  engine.frame(0.02f);
  EXPECT_EQ(owner->steps, 2);
  engine.frame(0.02f);
  EXPECT_EQ(owner->steps, 3);
  EXPECT_FALSE(owner->isRoutineRunning(id));
}

TEST_F(RoutineTest, SecondsAreScaledTime) {
  owner->startRoutine(owner->Timed());
  engine.setTimeScale(0.5f);
  for (int i = 0; i < 100; ++i) engine.frame(0.05f);  // 5 s real, 2.5 s scaled
  ASSERT_EQ(owner->stamps.size(), 3u);
  // A scaled frame is 0.05 * 0.5 = 0.025 s, so 0.03 allows a stamp to be about one frame off.
  EXPECT_NEAR(owner->stamps[0], 0.5, 0.03);
  EXPECT_NEAR(owner->stamps[2], 1.5, 0.03);
}

TEST_F(RoutineTest, ConditionWaits) {
  owner->startRoutine(owner->WaitCond());
  engine.run(5, 0.02f);
  EXPECT_EQ(owner->steps, 0);
  owner->cond = true;
  engine.frame(0.02f);
  EXPECT_EQ(owner->steps, 1);
}

TEST_F(RoutineTest, DisablingStopsRoutinesAndRunsTheirDestructors) {
  const RoutineId id = owner->startRoutine(owner->Locked());
  EXPECT_TRUE(owner->locked);
  // The guard must be gone when this call returns; no frame runs before the checks.
  owner->setEnabled(false);
  EXPECT_FALSE(owner->locked);
  EXPECT_FALSE(owner->isRoutineRunning(id));
  owner->setEnabled(true);
  engine.run(3, 0.02f);
  EXPECT_FALSE(owner->locked);  // not restarted by re-enabling
}

TEST_F(RoutineTest, StopByHandleAndDestroy) {
  const RoutineId a = owner->startRoutine(owner->Locked());
  owner->stopRoutine(a);
  EXPECT_FALSE(owner->locked);
  bool held = false;
  owner->outerLock = &held;
  owner->startRoutine(owner->Locked());
  EXPECT_TRUE(held);
  GameObject::destroy(&owner->gameObject());
  engine.frame(0.02f);
  EXPECT_FALSE(held);
}

TEST_F(RoutineTest, ARoutineMayDisableItsOwnComponent) {
  owner->startRoutine(owner->StopsItself());
  engine.run(4, 0.02f);
  // The second step comes after setEnabled(false), so the body runs on to its next co_await and is
  // never resumed from there.
  EXPECT_EQ(owner->steps, 2);
}

TEST_F(RoutineTest, InactiveOwnerStartsNothing) {
  owner->setEnabled(false);
  // Steps() only makes the coroutine; its body is first entered by startRoutine. A refused start
  // therefore leaves steps at 0 and returns an id that tests false.
  EXPECT_FALSE(owner->startRoutine(owner->Steps()));
  EXPECT_EQ(owner->steps, 0);
}

TEST_F(RoutineTest, DelayedCallsRunInScaledTimeAndAreCancelledOnDisable) {
  owner->invoke("Tick", 0.1f);
  owner->invoke("Tick", 0.3f);
  EXPECT_TRUE(owner->isInvoking("Tick"));
  engine.run(10, 0.02f);  // 0.2 s
  EXPECT_EQ(owner->calls, 1);
  // The 0.3 s call is still waiting at 0.2 s. If disabling did not drop it, it would run during
  // the 20 frames below.
  owner->setEnabled(false);
  EXPECT_FALSE(owner->isInvoking());
  owner->setEnabled(true);
  engine.run(20, 0.02f);
  EXPECT_EQ(owner->calls, 1);
  owner->invokeRepeating("Tick", 0, 0.1f);
  engine.run(25, 0.02f);  // due at 0, 0.1, ... 0.5 s
  EXPECT_EQ(owner->calls, 1 + 6);
  owner->cancelInvoke("Tick");
  engine.run(25, 0.02f);
  EXPECT_EQ(owner->calls, 7);
}

TEST_F(RoutineTest, UnknownMethodIsLoggedAndIgnored) {
  LogCapture cap;
  owner->invoke("Nope", 0);
  EXPECT_TRUE(cap.contains("invoke: owner has no method named \"Nope\""));
  EXPECT_FALSE(owner->isInvoking());
}

TEST(RoutineCreation, RoutinesAndDelayedCallsMayStartInOnCreate) {
  struct Early : Component {
    int steps = 0, calls = 0;
    Early() { registerMethod("Mark", &Early::Mark); }
    void Mark() { ++calls; }
    Routine Count() {
      for (;;) {
        ++steps;
        co_await nextFrame();
      }
    }
    void onCreate() override {
      startRoutine(Count());
      invoke("Mark", 0.05f);
    }
  };
  Engine engine;
  Early* e = nullptr;
  engine.build([&] { e = GameObject::create("e")->addComponent<Early>(); });
  // The body ran up to its first wait during build, which gives 1; five frames then add one step
  // each.
  EXPECT_EQ(e->steps, 1);
  engine.run(5, 0.02f);
  EXPECT_EQ(e->steps, 6);
  EXPECT_EQ(e->calls, 1);
}

TEST_F(RoutineTest, WaitsEndOnTheFrameThatReachesThemDespiteFloatDeltas) {
  // Five frames of 0.01f add up to a hair under 0.05 s.
  owner->invoke("Tick", 0.05f);
  bool resumed = false;
  struct Waiter : Component {
    bool* flag = nullptr;
    Routine Wait() {
      co_await seconds(0.05);
      *flag = true;
    }
  };
  auto* w = GameObject::create("w")->addComponent<Waiter>();
  w->flag = &resumed;
  w->startRoutine(w->Wait());
  // Without a tolerance for rounding, both waits would need a sixth frame.
  engine.run(5, 0.01f);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(owner->calls, 1);
}

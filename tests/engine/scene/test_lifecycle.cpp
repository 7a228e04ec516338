/*
 * Pins down when the engine calls components, subsystems, routines and delayed calls. Recorder,
 * Hooks and WithRoutines append a short name to one shared list whenever they are called, and the
 * tests compare that list with the expected order. Time is advanced by hand through
 * engine.frame(), so each test decides how many fixed steps a frame contains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

// Shared by all the recording types below, so the order between components and subsystems is
// visible. The fixture empties it before each test.
std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void onCreate() override { g_calls.push_back(id + ".create"); }
  void onEnable() override { g_calls.push_back(id + ".enable"); }
  void onStart() override { g_calls.push_back(id + ".start"); }
  void onFixedStep() override { g_calls.push_back(id + ".fixed"); }
  void onUpdate() override { g_calls.push_back(id + ".update"); }
  void onLateUpdate() override { g_calls.push_back(id + ".late"); }
  void onGui() override { g_calls.push_back(id + ".gui"); }
  void onDisable() override { g_calls.push_back(id + ".disable"); }
  void onDestroy() override { g_calls.push_back(id + ".destroy"); }
};

struct Hooks : Subsystem {
  void beginFrame() override { g_calls.push_back("sys.begin"); }
  void fixedStep(float) override { g_calls.push_back("sys.physics"); }
  void preUpdate() override { g_calls.push_back("sys.preUpdate"); }
  void render() override { g_calls.push_back("sys.render"); }
  void renderOverlay() override { g_calls.push_back("sys.overlay"); }
  void endOfFrame() override { g_calls.push_back("sys.endOfFrame"); }
};

struct WithRoutines : Component {
  // Binds the text "Later" to the method, so that invoke() can find it by name.
  WithRoutines() { registerMethod("Later", &WithRoutines::Later); }
  void Later() { g_calls.push_back("w.invoke"); }
  Routine EveryFrame() {
    for (;;) {
      // Waiting comes before recording, so an entry appears only once the engine has resumed the
      // routine.
      co_await nextFrame();
      g_calls.push_back("w.routine");
    }
  }
  Routine AtEnd() {
    for (;;) {
      co_await endOfFrame();
      g_calls.push_back("w.endOfFrameRoutine");
    }
  }
};

struct LifecycleTest : ::testing::Test {
  Engine engine;
  LifecycleTest() { g_calls.clear(); }
};

}  // namespace

TEST_F(LifecycleTest, BuilderObjectsAreCreatedAfterAllFieldsInHierarchyOrder) {
  std::string seenField;
  struct Reader : Component {
    std::string field;
    std::string* out = nullptr;
    void onCreate() override { *out = field; }
  };
  engine.build([&] {
    auto* parent = GameObject::create("parent");
    auto* child = GameObject::create("child", &parent->transform());
    // The child's component is added first on purpose: the expected order follows the hierarchy,
    // parent before child, and not the order of adding.
    child->addComponent<Recorder>("child");
    parent->addComponent<Recorder>("parent");
    auto* r = parent->addComponent<Reader>();
    // Reader writes through this pointer in onCreate, so setting it after the add works only
    // because build() holds creation back until the function has returned.
    r->out = &seenField;
    r->field = "set after add";  // builders set fields after adding
    EXPECT_TRUE(g_calls.empty());
  });
  EXPECT_EQ(seenField, "set after add");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.create", "parent.enable", "child.create", "child.enable"}));
}

TEST_F(LifecycleTest, RuntimeComponentIsCreatedAtOnce) {
  auto* o = GameObject::create("o");
  o->addComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable"}));
  auto* hidden = GameObject::create("hidden");
  hidden->setActive(false);
  hidden->addComponent<Recorder>("h");
  EXPECT_EQ(g_calls.size(), 2u);  // waits for activation
  hidden->setActive(true);
  // Activation delivers the create and enable calls that were held back.
  EXPECT_EQ(g_calls.back(), "h.enable");
}

TEST_F(LifecycleTest, OneFrameRunsInOrder) {
  engine.addSubsystem(std::make_unique<Hooks>());
  auto* o = GameObject::create("o");
  o->addComponent<Recorder>("r");
  auto* w = o->addComponent<WithRoutines>();
  w->startRoutine(w->EveryFrame());
  w->startRoutine(w->AtEnd());
  w->invoke("Later", 0);
  // This frame uses up onStart and the first delayed call and brings both routines to a wait, so
  // that the next frame shows a regular one.
  engine.frame(0.02f);  // exactly one fixed step
  g_calls.clear();
  w->invoke("Later", 0);
  engine.atEndOfFrame([] { g_calls.push_back("announce"); });
  // Requested before the frame, yet the object still goes through the whole of it; disable and
  // destroy come last, after the subsystems' end of frame.
  GameObject::destroy(o);
  engine.frame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"sys.begin", "r.fixed", "sys.physics", "sys.preUpdate", "r.update",
                                               "w.routine", "w.invoke", "r.late", "sys.render", "r.gui",
                                               "sys.overlay", "w.endOfFrameRoutine", "announce", "sys.endOfFrame",
                                               "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdate) {
  auto* o = GameObject::create("o");
  auto* r = o->addComponent<Recorder>("r");
  // Far shorter than a fixed step of 0.02, so no fixed call appears in the list.
  engine.frame(0.001f);
  r->setEnabled(false);
  r->setEnabled(true);
  engine.frame(0.001f);
  // Disabling and enabling again repeats those two calls only; create and start are not repeated.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late", "r.gui",
                                               "r.disable", "r.enable", "r.update", "r.late", "r.gui"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildren) {
  auto* p = GameObject::create("p");
  auto* c = GameObject::create("c", &p->transform());
  c->addComponent<Recorder>("c");
  g_calls.clear();
  p->setActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  engine.frame(0.02f);
  // The frame adds nothing: an inactive parent also stops the child's updates, although the
  // child's own flag is still set.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disable"}));
  c->setActive(false);
  p->setActive(true);  // child stays off: its own flag is false
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndCap) {
  auto* o = GameObject::create("o");
  o->addComponent<Recorder>("r");
  int fixed = 0;
  for (int i = 0; i < 3000; ++i) {
    engine.frame(1.0f / 60);
    fixed += engine.fixedStepsThisFrame();
  }
  // 3000 frames of 1/60 second are 50 seconds, which at 0.02 per step is 2500 steps. The frame
  // time is no multiple of the step, so the remainder must be carried over without loss.
  EXPECT_EQ(fixed, 2500);
  engine.frame(10.0f);  // a long stall is capped, not replayed
  // Ten seconds would be 500 steps. The single step in the next frame shows that the steps above
  // the cap are dropped and not kept as a backlog.
  EXPECT_EQ(engine.fixedStepsThisFrame(), 8);
  engine.frame(0.02f);
  EXPECT_EQ(engine.fixedStepsThisFrame(), 1);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeFixedStepsWaitsAndDelayedCalls) {
  struct Waiter : Component {
    bool resumed = false, invoked = false;
    Waiter() { registerMethod("Mark", &Waiter::Mark); }
    void Mark() { invoked = true; }
    Routine Wait() {
      co_await seconds(0.5);
      resumed = true;
    }
  };
  auto* w = GameObject::create("w")->addComponent<Waiter>();
  w->startRoutine(w->Wait());
  w->invoke("Mark", 0.5f);
  engine.setTimeScale(0);
  const double before = engine.time();
  for (int i = 0; i < 100; ++i) engine.frame(0.02f);
  EXPECT_EQ(engine.time(), before);
  // Unscaled time goes on while scaled time stands still: 100 frames of 0.02 are 2 seconds.
  EXPECT_NEAR(engine.unscaledTime(), 2.0, 1e-6);
  EXPECT_EQ(engine.fixedStepsThisFrame(), 0);
  EXPECT_FALSE(w->resumed);
  EXPECT_FALSE(w->invoked);
  engine.setTimeScale(1);
  // 26 frames make 0.52 seconds; exactly 25 would reach 0.5 and leave the result to rounding.
  for (int i = 0; i < 26; ++i) engine.frame(0.02f);
  EXPECT_TRUE(w->resumed);
  EXPECT_TRUE(w->invoked);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* o = GameObject::create("o");
  auto weak = o->weak();
  o->addComponent<Recorder>("r");
  GameObject::destroy(o);
  // The handle still finds the object after destroy(), so code running later in the same frame can
  // go on using it; it turns false once the frame has ended.
  EXPECT_TRUE(weak);
  engine.frame(0.02f);
  EXPECT_FALSE(weak);
  EXPECT_EQ(GameObject::find("o"), nullptr);
}

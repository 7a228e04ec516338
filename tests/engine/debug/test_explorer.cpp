// The developer explorer's model on a small scene: the trees it lists, the
// fields it shows and writes (only while paused, never into a destroyed
// owner), the trigger wireframes and the mission panel; and that a run without
// a window keeps it closed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/debug/explorer.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "test_util.h"

using namespace yw;
using namespace yw::explorer;

namespace {

// A component that lists its own fields: a member, a read-only flag.
struct Crane : Component, Explorable {
  // Registered through field(), so a paused write of an int reaches it: the write test takes it
  // from 3 to 7 and then has the float 2.5 refused.
  int load = 3;
  // Registered through readOnly(), so it is listed but its field is not editable, and a write
  // leaves it true even while paused.
  bool busy = true;
  // The order of these calls is the order in which the fields are listed. "enabled" is not named
  // here, yet it comes first in the view of each component the tests look at.
  void explore(FieldSink& f) override {
    f.field("load", load);
    f.readOnly("busy", busy);
  }
};
// Not Explorable, so its view holds nothing but "enabled".
struct Plain : Component {};

// The model is built on a reference to the engine, so engine has to stay declared first: it is
// constructed before the model and destroyed after it.
struct ExplorerModel : ::testing::Test {
  Engine engine;
  Model model{engine};

  // Keeps the order of the fields, so comparing the result checks both which fields are listed and
  // their order.
  static std::vector<std::string> names(const std::vector<Field>& fields) {
    std::vector<std::string> out;
    for (const Field& f : fields) out.push_back(f.name);
    return out;
  }
  // The result refers into the vector passed in, which has to outlive it. A missing name marks the
  // test as failed and falls back to the first field, so the vector must not be empty.
  static const Field& named(const std::vector<Field>& fields, const std::string& name) {
    for (const Field& f : fields)
      if (f.name == name) return f;
    ADD_FAILURE() << "no field " << name;
    return fields.front();
  }
  // Looks the component up in the current selection, and the result refers into that selection.
  // Copy a Field out to keep it longer, as the write test does with "load". A missing kind fails
  // the test and falls back to the first component.
  const ComponentView& component(const std::string& kind) {
    for (const ComponentView& c : model.selection().components)
      if (c.kind == kind) return c;
    ADD_FAILURE() << "no component " << kind;
    return model.selection().components.front();
  }
};

TEST_F(ExplorerModel, TreeListsEveryLoadedSceneDepthFirst) {
  GameObject* site = GameObject::create("Site");
  // An inactive object still gets its row. Gate is created before Bay, and siblings are expected
  // in that order.
  GameObject::create("Gate", &site->transform())->setActive(false);
  GameObject* bay = GameObject::create("Bay", &site->transform());
  GameObject::create("Marker", &bay->transform());
  GameObject::destroy(GameObject::create("Gone"));  // pending destroy: not shown
  // Leaves the active scene, so it is expected as the sole row of the second tree.
  GameObject::dontDestroyOnLoad(GameObject::create("Overlay"));

  model.refreshTree();
  // Fatal on a mismatch, because the checks below index both trees.
  ASSERT_EQ(model.tree().size(), 2u);
  struct Row {
    const char* name;
    int depth;
    bool hasChildren;
  };
  // Marker follows its parent Bay at depth 2, while Gate and Marker have no children. "Gone" was
  // destroyed without a frame run since, and must already be missing.
  const Row active[] = {{"Site", 0, true}, {"Gate", 1, false}, {"Bay", 1, true}, {"Marker", 2, false}};
  const SceneTree& a = model.tree()[0];
  EXPECT_EQ(a.scene, engine.activeScene().name());
  ASSERT_EQ(a.rows.size(), std::size(active));
  for (size_t i = 0; i < std::size(active); ++i) {
    EXPECT_EQ(a.rows[i].name, active[i].name) << i;
    EXPECT_EQ(a.rows[i].depth, active[i].depth) << active[i].name;
    EXPECT_EQ(a.rows[i].hasChildren, active[i].hasChildren) << active[i].name;
    EXPECT_NE(a.rows[i].object.get(), nullptr) << active[i].name;
  }
  const SceneTree& p = model.tree()[1];
  EXPECT_EQ(p.scene, "DontDestroyOnLoad");
  ASSERT_EQ(p.rows.size(), 1u);
  EXPECT_EQ(p.rows[0].name, "Overlay");
}

TEST_F(ExplorerModel, SelectionShowsObjectAndComponentFields) {
  GameObject* o = GameObject::create("Pallet");
  o->transform().setLocalPosition({1, 2, 3});
  // A collider starts out solid, so showing true proves that the view read the real value.
  o->addComponent<BoxCollider>()->setIsTrigger(true);
  o->addComponent<Rigidbody>();
  o->addComponent<Crane>();
  o->addComponent<Plain>();
  model.select(o);

  const ObjectView& v = model.selection();
  EXPECT_EQ(v.name, "Pallet");
  // The transform's values are listed as fields of the object itself, after its own two.
  EXPECT_EQ(names(v.fields), (std::vector<std::string>{"active", "tag", "position", "rotation", "scale"}));
  expectVec(std::get<Vec3>(named(v.fields, "position").value), {1, 2, 3});
  struct Expect {
    const char* kind;
    std::vector<std::string> fields;
  };
  // Components are expected in the order they were added. The kind is the qualified type name,
  // which is why types of this file carry the anonymous namespace in front.
  const Expect table[] = {
      {"BoxCollider", {"enabled", "isTrigger", "center", "size"}},
      {"Rigidbody",
       {"enabled", "mass", "isKinematic", "useGravity", "constraints", "drag", "angularDrag", "velocity",
        "angularVelocity"}},
      {"(anonymous namespace)::Crane", {"enabled", "load", "busy"}},
      {"(anonymous namespace)::Plain", {"enabled"}},
  };
  // The exact count also shows that the transform gets no entry of its own.
  ASSERT_EQ(v.components.size(), std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(v.components[i].kind, table[i].kind);
    EXPECT_EQ(names(v.components[i].fields), table[i].fields) << table[i].kind;
  }
  EXPECT_TRUE(std::get<bool>(named(component("BoxCollider").fields, "isTrigger").value));
  EXPECT_FALSE(named(component("(anonymous namespace)::Crane").fields, "busy").editable());

  // Selecting null is allowed and empties the view; nothing of the pallet may remain.
  model.select(nullptr);
  EXPECT_EQ(model.selection().object.get(), nullptr);
  EXPECT_TRUE(model.selection().components.empty());
}

TEST_F(ExplorerModel, FieldsAreWrittenOnlyWhilePaused) {
  GameObject* o = GameObject::create("Pallet");
  auto* box = o->addComponent<BoxCollider>();
  auto* crane = o->addComponent<Crane>();
  // A scale other than 1, so the check after resuming can tell a restored scale from one merely
  // reset to normal.
  engine.setTimeScale(0.5f);
  model.select(o);
  const ObjectView& v = model.selection();

  // Running: nothing is written.
  EXPECT_FALSE(model.write(named(v.fields, "position"), Vec3(4, 5, 6)));
  expectVec(o->transform().localPosition(), {0, 0, 0});

  model.setPaused(true);
  // Pausing works through the engine's time scale, which drops from 0.5 to 0.
  EXPECT_EQ(engine.timeScale(), 0);
  struct Write {
    const char* owner;  // "" for the object itself
    const char* field;
    FieldValue value;
    bool written;
  };
  // The rows run in order on one object. "active" turns false early, so the later rows show that
  // an inactive object's fields can still be written. The refused float comes after load has
  // become 7, so the check for 7 below also shows that 2.5 was not cut down to 2.
  const Write writes[] = {
      {"", "position", Vec3(4, 5, 6), true},
      {"", "rotation", Vec3(0, 90, 0), true},
      {"", "active", false, true},
      {"", "tag", std::string("PickUp"), true},
      {"BoxCollider", "size", Vec3(2, 1, 3), true},
      {"BoxCollider", "isTrigger", true, true},
      {"(anonymous namespace)::Crane", "load", 7, true},
      {"(anonymous namespace)::Crane", "enabled", false, true},
      {"(anonymous namespace)::Crane", "busy", false, false},  // read-only
      {"(anonymous namespace)::Crane", "load", 2.5f, false},   // another type
  };
  for (const Write& w : writes) {
    // The component is looked up again for each row, so no reference into the view is carried from
    // one write to the next.
    const std::vector<Field>& fields = *w.owner ? component(w.owner).fields : v.fields;
    EXPECT_EQ(model.write(named(fields, w.field), w.value), w.written) << w.owner << "." << w.field;
  }
  expectVec(o->transform().localPosition(), {4, 5, 6});
  expectVec(o->transform().localEulerAngles(), {0, 90, 0}, 1e-3f);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->tag(), "PickUp");
  expectVec(box->size(), {2, 1, 3});
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(crane->load, 7);
  EXPECT_FALSE(crane->enabled());
  EXPECT_TRUE(crane->busy);

  model.setPaused(false);
  EXPECT_EQ(engine.timeScale(), 0.5f);  // the scale it had

  // A view kept past its object's destruction writes nothing.
  model.setPaused(true);
  // A copy, not a reference, so the field itself outlives both the object and the refreshed
  // selection.
  const Field load = named(component("(anonymous namespace)::Crane").fields, "load");
  GameObject::destroy(o);
  // destroy() only marks the object; the frame carries the destruction out, even though the model
  // is paused.
  engine.frame(0.02f);
  EXPECT_FALSE(model.write(load, 9));
  // Refreshing lets go of a selected object that no longer exists, leaving the handle null.
  model.refreshSelection();
  EXPECT_EQ(model.selection().object.get(), nullptr);
}

TEST_F(ExplorerModel, TriggerWiresOutlineEachTriggerWithItsTag) {
  PhysicsWorld::of(engine);
  GameObject* parent = GameObject::create("Scaled");
  parent->transform().setLocalScale(Vec3(2));
  GameObject* pick = GameObject::create("PickUpBox", &parent->transform());
  // A world position, so the parent's scale of 2 does not move the box, and its label is expected
  // at exactly this point.
  pick->transform().setPosition({0, 5, 0});
  pick->setTag("PickUp");
  auto* box = pick->addComponent<BoxCollider>();
  box->setSize({1, 2, 1});
  box->setIsTrigger(true);
  GameObject* zone = GameObject::create("Zone");
  zone->transform().setPosition({10, 0, 0});
  auto* sphere = zone->addComponent<SphereCollider>();
  sphere->setRadius(1.5f);
  sphere->setIsTrigger(true);
  GameObject::create("Wall")->addComponent<BoxCollider>();  // solid: not drawn
  GameObject* off = GameObject::create("Off");
  off->addComponent<BoxCollider>()->setIsTrigger(true);
  off->setActive(false);  // not registered: not drawn

  std::vector<Segment> segments;
  std::vector<Label> labels;
  // Each trigger gives one label but many segments, so the two lists do not share an index. The
  // segments follow the order of the labels: first the box's, then the sphere's.
  triggerWires(engine, segments, labels);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "PickUp");
  expectVec(labels[0].at, {0, 5, 0});
  EXPECT_EQ(labels[1].text, "Zone");  // untagged: its name
  expectVec(labels[1].at, {10, 0, 0});

  // The box comes first (created first): 12 edges on the scaled box's faces.
  ASSERT_GT(segments.size(), 12u);
  for (size_t i = 0; i < 12; ++i)
    for (const Vec3& p : {segments[i].a, segments[i].b}) {
      // Half of each size times the parent's scale: 1 * 2 / 2 = 1 in x and z, and 2 * 2 / 2 = 2 in
      // y, measured from the centre at y = 5. Taking the absolute value lets one check serve both
      // opposite faces.
      EXPECT_NEAR(std::abs(p.x), 1, 1e-4f);
      EXPECT_NEAR(std::abs(p.y - 5), 2, 1e-4f);
      EXPECT_NEAR(std::abs(p.z), 1, 1e-4f);
    }
  // All that remains belongs to the sphere. The number of segments is left open; both ends of each
  // one must lie 1.5 from the centre.
  for (size_t i = 12; i < segments.size(); ++i) {
    EXPECT_NEAR(glm::length(segments[i].a - Vec3(10, 0, 0)), 1.5f, 1e-4f);
    EXPECT_NEAR(glm::length(segments[i].b - Vec3(10, 0, 0)), 1.5f, 1e-4f);
  }
}

TEST_F(ExplorerModel, MissionPanelShowsTheSourcesComponent) {
  EXPECT_TRUE(model.mission().fields.empty());  // no source
  Crane* manager = GameObject::create("Manager")->addComponent<Crane>();
  // The source captures this variable by reference, so changing it later changes what the next
  // mission() call finds.
  Component* running = manager;
  model.missionSource = [&] { return running; };
  // Taken by value, so this view does not depend on the later mission() call.
  const ComponentView v = model.mission();
  EXPECT_EQ(v.component.get(), manager);
  EXPECT_EQ(names(v.fields), (std::vector<std::string>{"enabled", "load", "busy"}));
  // A source that returns null is allowed and gives a view without a component, as when nothing is
  // running.
  running = nullptr;
  EXPECT_EQ(model.mission().component.get(), nullptr);
}

// A run on the null renderer has no window: F12 is taken but opens nothing,
// and says why once.
TEST(Explorer, StaysClosedWithoutAWindow) {
  Engine engine;
  engine.addSubsystem(RenderSystem::createNull(320, 240));
  Explorer& explorer = Explorer::install(engine);
  // Starts after install(), so lines logged during setup are not in the count below.
  LogCapture log;
  SDL_Event f12{};
  f12.type = SDL_KEYDOWN;
  f12.key.keysym.sym = SDLK_F12;
  SDL_Event other{};
  other.type = SDL_MOUSEMOTION;
  // The second round shows that the reason for staying closed is not logged again.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(explorer.handleEvent(&f12));
    EXPECT_FALSE(explorer.open());
    // Events the closed explorer has no use for are passed on: false means not taken.
    EXPECT_FALSE(explorer.handleEvent(&other));
    engine.frame(0.02f);
  }
  // Counts all captured lines, so any other message logged by the two frames would fail the test
  // as well.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(engine.measuresTimings());
}

}  // namespace

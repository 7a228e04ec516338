#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using namespace yw;
using namespace yw::testing;

namespace {

using TriggerRules = PhysicsTest;

struct Kind {
  const char* name;
  BodyKind body;
  bool trigger;
};

constexpr Kind kKinds[] = {
    {"StaticSolid", BodyKind::Static, false},       {"StaticTrigger", BodyKind::Static, true},
    {"KinematicSolid", BodyKind::Kinematic, false}, {"KinematicTrigger", BodyKind::Kinematic, true},
    {"DynamicSolid", BodyKind::Dynamic, false},     {"DynamicTrigger", BodyKind::Dynamic, true},
};

// Rule 1, every pair of kinds, overlapping from the first step.
TEST_F(TriggerRules, WhichPairsReport) {
  struct Expect {
    int a, b;
    bool trigger, collision;
  };
  // The rule, written out pair by pair (S static, K kinematic, D dynamic; s solid, t trigger).
  const Expect table[] = {
      {0, 0, false, false}, {0, 1, false, false}, {0, 2, false, false}, {0, 3, true, false},  // Ss-Ss Ss-St Ss-Ks Ss-Kt
      {0, 4, false, true},  {0, 5, true, false},                                              // Ss-Ds Ss-Dt
      {1, 1, false, false}, {1, 2, true, false},  {1, 3, true, false},  {1, 4, true, false},  // St-St St-Ks St-Kt St-Ds
      {1, 5, true, false},                                                                    // St-Dt
      {2, 2, false, false}, {2, 3, true, false},  {2, 4, false, true},  {2, 5, true, false},  // Ks-Ks Ks-Kt Ks-Ds Ks-Dt
      {3, 3, true, false},  {3, 4, true, false},  {3, 5, true, false},                        // Kt-Kt Kt-Ds Kt-Dt
      {4, 4, false, true},  {4, 5, true, false},                                              // Ds-Ds Ds-Dt
      {5, 5, true, false},                                                                    // Dt-Dt
  };
  float x = 0;
  struct Placed {
    const Expect* e;
    EventLog* a;
    EventLog* b;
  };
  std::vector<Placed> placed;
  for (const Expect& e : table) {
    const Kind& ka = kKinds[e.a];
    const Kind& kb = kKinds[e.b];
    // Far apart from the other pairs; the two overlap by 0.2 m, gravity off.
    GameObject* a = box("A", {x, 0, 0}, ka.body, ka.trigger, Vec3(1), nullptr, false);
    GameObject* b = box("B", {x + 0.8f, 0, 0}, kb.body, kb.trigger, Vec3(1), nullptr, false);
    placed.push_back({&e, a->addComponent<EventLog>(), b->addComponent<EventLog>()});
    x += 10;
  }
  steps(3);
  for (const Placed& p : placed) {
    SCOPED_TRACE(std::string(kKinds[p.e->a].name) + " with " + kKinds[p.e->b].name);
    EXPECT_EQ(p.a->count("enter:B"), p.e->trigger ? 1 : 0);
    EXPECT_EQ(p.b->count("enter:A"), p.e->trigger ? 1 : 0);
    EXPECT_EQ(p.a->count("hit:B"), p.e->collision ? 1 : 0);
    EXPECT_EQ(p.b->count("hit:A"), p.e->collision ? 1 : 0);
  }
}

// A forklift-like body: a kinematic root with a chassis and a fork child.
struct Forklift {
  GameObject* root;
  GameObject* chassis;
  GameObject* fork;
  EventLog* rootLog;
  EventLog* forkLog;
};

Forklift makeForklift(PhysicsTest& t, Vec3 at, bool forkIsTrigger) {
  Forklift f;
  f.root = GameObject::create("Forklift");
  f.root->transform().setPosition(at);
  f.root->addComponent<Rigidbody>()->setIsKinematic(true);
  f.chassis = t.box("Chassis", at, BodyKind::Static, false, {2, 1, 3}, &f.root->transform());
  f.fork = t.box("Fork", at + Vec3(0, 0, 4.5f), BodyKind::Static, forkIsTrigger, {1, 0.2f, 2}, &f.root->transform());
  f.rootLog = f.root->addComponent<EventLog>();
  f.forkLog = f.fork->addComponent<EventLog>();
  return f;
}

void drive(PhysicsTest& t, GameObject* o, Vec3 step, int n) {
  for (int i = 0; i < n; ++i) {
    o->transform().translate(step);
    t.steps(1);
  }
}

// Rule 2: a fork's contact reaches the fork, the trigger and the body's root, once each.
TEST_F(TriggerRules, ChildContactsReachTheBodysRoot) {
  GameObject* place = box("Place", {0, 0, 10}, BodyKind::Static, true, {2, 2, 1});
  auto* placeLog = place->addComponent<EventLog>();
  Forklift f = makeForklift(*this, {0, 0, 0}, false);
  drive(*this, f.root, {0, 0, 0.1f}, 75);  // the fork passes through, the chassis stops short
  EXPECT_EQ(placeLog->events, (std::vector<std::string>{"enter:Fork", "exit:Fork"}));
  EXPECT_EQ(f.forkLog->events, (std::vector<std::string>{"enter:Place", "exit:Place"}));
  EXPECT_EQ(f.rootLog->events, (std::vector<std::string>{"enter:Place", "exit:Place"}));
}

// Rule 3: two colliders of one body entering one trigger in one step, in creation order.
TEST_F(TriggerRules, SeveralCollidersOfOneBodyEnterInCreationOrder) {
  GameObject* zone = box("Zone", {0, 0, 0}, BodyKind::Static, true, {4, 2, 1});
  auto* zoneLog = zone->addComponent<EventLog>();
  GameObject* body = GameObject::create("Body");
  body->transform().setPosition({0, 0, -3});
  body->addComponent<Rigidbody>()->setIsKinematic(true);
  // Left comes first in the hierarchy, but its collider is created second.
  GameObject* left = GameObject::create("Left", &body->transform());
  GameObject* right = GameObject::create("Right", &body->transform());
  left->transform().setLocalPosition({-1, 0, 0});
  right->transform().setLocalPosition({1, 0, 0});
  right->addComponent<BoxCollider>();
  left->addComponent<BoxCollider>();
  steps(1);
  body->transform().setPosition({0, 0, -0.2f});
  steps(1);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Right", "enter:Left"}));
}

// Rule 4: a handler hides or destroys the trigger it met while a second contact
// with that trigger waits in the same list.
TEST_F(TriggerRules, HandlerThatRemovesTheTriggerDropsQueuedContacts) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    GameObject* zone = box("Zone", {0, 0, 0}, BodyKind::Static, true, {4, 2, 1});
    auto* zoneLog = zone->addComponent<EventLog>();
    GameObject* body = GameObject::create("Body");
    body->transform().setPosition({0, 0, -3});
    body->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* first = box("First", {-1, 0, -3}, BodyKind::Static, false, Vec3(1), &body->transform());
    GameObject* second = box("Second", {1, 0, -3}, BodyKind::Static, false, Vec3(1), &body->transform());
    auto* firstLog = first->addComponent<EventLog>();
    auto* secondLog = second->addComponent<EventLog>();
    firstLog->onEnter = [destroy](EventLog&, Collider& other) {
      if (destroy) GameObject::destroy(&other.gameObject());
      else other.gameObject().setActive(false);
    };
    steps(1);
    body->transform().setPosition({0, 0, -0.2f});
    steps(1);
    EXPECT_EQ(firstLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_TRUE(secondLog->events.empty());
    // The zone came first, so it heard of First before it was hidden, and nothing after.
    if (!destroy) {
      EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:First"}));
    }
    steps(5);
    EXPECT_EQ(firstLog->events.size(), 2u);
    EXPECT_TRUE(secondLog->events.empty());
    GameObject::destroy(body);
    if (!destroy) GameObject::destroy(zone);
    steps(1);
  }
}

// Rule 4: a collider leaving while inside a trigger gets its exit, whichever way it leaves.
TEST_F(TriggerRules, ColliderLeavingInsideATriggerGetsItsExit) {
  enum How { Deactivate, DisableCollider, Destroy };
  for (How how : {Deactivate, DisableCollider, Destroy}) {
    SCOPED_TRACE(int(how));
    GameObject* zone = box("Zone", {0, 0, 0}, BodyKind::Static, true, Vec3(4));
    auto* zoneLog = zone->addComponent<EventLog>();
    GameObject* crate = box("Crate", {0, 0, 0}, BodyKind::Dynamic, false, Vec3(1), nullptr, false);
    steps(2);
    ASSERT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Crate"}));
    if (how == Deactivate) crate->setActive(false);
    if (how == DisableCollider) crate->getComponent<Collider>()->setEnabled(false);
    if (how == Destroy) GameObject::destroy(crate);
    steps(3);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Crate", "exit:Crate"}));
    if (how == Deactivate) {
      crate->setActive(true);  // back inside: a new contact
      steps(2);
      EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Crate", "exit:Crate", "enter:Crate"}));
    }
    GameObject::destroy(zone);
    if (how != Destroy) GameObject::destroy(crate);
    steps(1);
  }
}

// Shapes near a trigger's corner, inside its bounds but not always touching
// it: only those that touch enter.
TEST_F(TriggerRules, EnterWhenTheShapesTouchNotTheirBounds) {
  struct Case {
    const char* name;
    bool sphere;  // radius 0.5; else a box of `size` turned 45 degrees about y
    Vec3 at;
    bool enters;
    float size = 1;
    bool zoneTurned = false;  // the zone turned 45 degrees about y, the box not
  };
  const Case cases[] = {
      {"TurnedBoxClear", false, {1.6f, 0, 1.6f}, false},
      {"TurnedBoxCorner", false, {1.3f, 0, 1.3f}, true},
      {"SphereClear", true, {1.4f, 0, 1.4f}, false},
      {"SphereCorner", true, {1.3f, 0, 1.3f}, true},
      {"SphereOnFace", true, {1.45f, 0.2f, 0}, true},
      {"BoxInside", false, {0.5f, 0.3f, -0.2f}, true},
      // Within the zone's extent along the world axes, but beside its turned face.
      {"SmallBoxBesideTurnedZone", false, {0.95f, 0, 0.95f}, false, 0.1f, true},
  };
  float z = 0;
  std::vector<EventLog*> logs;
  const Quat turned = glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0));
  for (const Case& c : cases) {
    GameObject* zone = box("Zone", {0, 0, z}, BodyKind::Static, true, {2, 2, 2});
    if (c.zoneTurned) zone->transform().setRotation(turned);
    logs.push_back(zone->addComponent<EventLog>());
    GameObject* o = GameObject::create(c.name);
    o->transform().setPositionAndRotation(c.at + Vec3(0, 0, z), c.zoneTurned ? Quat(1, 0, 0, 0) : turned);
    if (c.sphere) o->addComponent<SphereCollider>()->setRadius(0.5f);
    else o->addComponent<BoxCollider>()->setSize(Vec3(c.size));
    o->addComponent<Rigidbody>()->setUseGravity(false);
    z += 10;
  }
  steps(3);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(logs[i]->count(std::string("enter:") + cases[i].name), cases[i].enters ? 1 : 0) << cases[i].name;
}

// A body asleep inside a trigger stays inside; a body passing through enters and leaves once.
TEST_F(TriggerRules, PassingThroughEntersOnceAndLeavesOnce) {
  ground();
  GameObject* zone = box("Zone", {0, 3, 0}, BodyKind::Static, true, {4, 1, 4});
  auto* zoneLog = zone->addComponent<EventLog>();
  GameObject* crate = box("Crate", {0, 6, 0}, BodyKind::Dynamic);
  auto* crateLog = crate->addComponent<EventLog>();
  steps(300);  // falls through the zone, lands and sleeps
  EXPECT_TRUE(crate->getComponent<Rigidbody>()->isSleeping());
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Crate", "exit:Crate"}));
  EXPECT_EQ(crateLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone", "hit:Ground"}));
}

// Rule 5: a load moved from one body to another while both are in a trigger
// makes no exit and enter; it then rides with its new body.
TEST_F(TriggerRules, ReparentedLoadRidesWithoutSpuriousEvents) {
  GameObject* dock = box("Dock", {0, 0, 0}, BodyKind::Static, true, {10, 4, 10});
  auto* dockLog = dock->addComponent<EventLog>();
  GameObject* gate = box("Gate", {0, 0, 20}, BodyKind::Static, true, {10, 4, 1});
  auto* gateLog = gate->addComponent<EventLog>();
  GameObject* truck = box("Truck", {-3, 0, 0}, BodyKind::Kinematic, false, {2, 1, 3});
  auto* truckLog = truck->addComponent<EventLog>();
  Forklift f = makeForklift(*this, {3, 0, -1}, false);
  GameObject* load = box("Load", {-3, 1, 0}, BodyKind::Static, false, Vec3(0.8f), &truck->transform());
  steps(2);
  ASSERT_EQ(dockLog->count("enter:Load"), 1);
  ASSERT_EQ(truckLog->count("enter:Dock"), 2);  // the truck's own box and its load
  load->transform().setParent(&f.fork->transform());
  load->transform().setPosition(f.fork->transform().position() + Vec3(0, 0.5f, 0));
  steps(2);
  EXPECT_EQ(dockLog->count("enter:Load"), 1);
  EXPECT_EQ(dockLog->count("exit:Load"), 0);
  EXPECT_EQ(load->getComponent<Collider>()->attachedRigidbody(), f.root->getComponent<Rigidbody>());
  drive(*this, f.root, {0, 0, 0.25f}, 80);  // out of the dock and through the gate
  EXPECT_EQ(dockLog->count("exit:Load"), 1);
  EXPECT_EQ(gateLog->count("enter:Load"), 1);
  EXPECT_EQ(gateLog->count("exit:Load"), 1);
  EXPECT_EQ(f.rootLog->count("enter:Gate"), 3);  // chassis, fork and the carried load
  EXPECT_EQ(truckLog->count("exit:Dock"), 0);    // the truck and its remembered load never left
}

// Rule 6: a handler that hides its object silences the rest of that object's components.
TEST_F(TriggerRules, InactiveObjectsHearNothingButStayCallable) {
  GameObject* zone = box("Zone", {0, 0, 0}, BodyKind::Static, true, Vec3(4));
  auto* first = zone->addComponent<EventLog>();
  auto* second = zone->addComponent<EventLog>();
  first->onEnter = [](EventLog& self, Collider&) { self.gameObject().setActive(false); };
  box("Crate", {0, 0, 0}, BodyKind::Dynamic, false, Vec3(1), nullptr, false);
  steps(2);
  EXPECT_EQ(first->events, (std::vector<std::string>{"enter:Crate"}));
  EXPECT_TRUE(second->events.empty());
  second->onTriggerEnter(*GameObject::find("Crate")->getComponent<Collider>());
  EXPECT_EQ(second->events, (std::vector<std::string>{"enter:Crate"}));
}

}  // namespace

#pragma once
// Small scenes for the physics tests: an engine, helpers that place boxes of
// each kind, and a component that records the events it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw::testing {

enum class BodyKind { Static, Kinematic, Dynamic };

// Records "enter:Other", "exit:Other", "hit:Other", "unhit:Other".
struct EventLog : Component {
  std::vector<std::string> events;
  std::function<void(EventLog&, Collider&)> onEnter;
  void onTriggerEnter(Collider& o) override {
    events.push_back("enter:" + o.gameObject().name());
    if (onEnter) onEnter(*this, o);
  }
  void onTriggerExit(Collider& o) override { events.push_back("exit:" + o.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override { events.push_back("hit:" + c.gameObject().name()); }
  void onCollisionExit(const Collision& c) override { events.push_back("unhit:" + c.gameObject().name()); }
  int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

struct PhysicsTest : ::testing::Test {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);

  GameObject* ground() {
    GameObject* g = GameObject::create("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->setSize({40, 1, 40});
    return g;
  }

  // A box of `size` at `pos`; its own body unless static. Dynamic bodies fall
  // only when `gravity` is on.
  GameObject* box(const std::string& name, Vec3 pos, BodyKind kind, bool trigger = false, Vec3 size = Vec3(1),
                  Transform* parent = nullptr, bool gravity = true) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setPosition(pos);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    if (kind != BodyKind::Static) {
      auto* rb = o->addComponent<Rigidbody>();
      rb->setIsKinematic(kind == BodyKind::Kinematic);
      rb->setUseGravity(gravity);
    }
    return o;
  }

  void steps(int n) { engine.run(n, 0.02f); }
};

}  // namespace yw::testing

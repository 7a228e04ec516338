#pragma once
// The physics subsystem of one Engine, on Bullet (never visible here).
//
// Each fixed step, after the fixed-step callbacks:
//   1. sync: structural changes (bodies, colliders, re-parenting, kinematic
//      flags), moved transforms, kinematic targets;
//   2. one Bullet step of dt (no substeps);
//   3. dynamic bodies that moved write their pose to their transforms;
//   4. trigger and collision events collected during the step are delivered,
//      de-duplicated, ordered by the creation ids of the two colliders.
// Game code is never called from inside the Bullet step. A collider that leaves
// (disabled, deactivated, destroyed) while touching gets its exits at once.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/engine.h"

namespace yw {

class Collider;
class Rigidbody;
struct PhysicsImpl;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
};

class PhysicsWorld : public Subsystem {
 public:
  // The engine's physics world, created on first use.
  static PhysicsWorld& of(Engine& engine);
  // Null when the engine has none yet.
  static PhysicsWorld* find(Engine& engine);

  PhysicsWorld();
  ~PhysicsWorld() override;

  int order() const override { return -100; }
  void beginFrame() override;
  void fixedStep(float dt) override;
  // Objects of an unloading scene hear no exits from its teardown.
  void sceneUnloading(Scene& scene) override;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);  // default (0, -9.8, 0)

  // Closest hit along a ray within maxDistance; false when nothing is hit or
  // the direction is zero. Triggers are hit unless hitTriggers is false.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               bool hitTriggers = true);

  // Appends the registered trigger colliders (enabled, on active objects), in
  // no set order; for tools, not per-frame game code.
  void collectTriggers(std::vector<Collider*>& out) const;

  // Counters for tests and benchmarks.
  long long stepCount() const;
  int bodyCount() const;
  int colliderCount() const;

  PhysicsImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<PhysicsImpl> impl_;
};

namespace physics {
// Short forms on the current engine's world.
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, bool hitTriggers = true);
Vec3 gravity();
void setGravity(const Vec3& g);
}  // namespace physics

}  // namespace yw

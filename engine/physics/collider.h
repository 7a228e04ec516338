#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody on its
// object or an ancestor; colliders without one are static. The solid colliders
// of one body form its compound shape, so children of a body move with it, and
// re-parenting an object moves its colliders to the new body before the next
// physics step (without trigger events from the move itself).
//
// Who reports what (see docs/architecture.md, "Physics and trigger rules"):
//   - trigger events need a trigger on at least one side and a rigid body
//     (dynamic or kinematic) on at least one side; static-static reports nothing;
//   - collision events need two solid colliders and a dynamic body on one side.
// Events reach the components of both colliders' objects and of the objects
// holding their bodies, once per contact start and once per end, after the step.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/explorable.h"

namespace yw {

class Rigidbody;
class PhysicsWorld;
struct ColliderRec;

// Friction and bounce combine by product between the two sides.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounce = 0.0f;
};

// The shape a collider asks for, in its object's local space (before scale).
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Convex, Plane };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};   // Box
  float radius = 0.5f;                  // Sphere, Capsule
  float height = 2.0f;                  // Capsule, end to end
  int axis = 1;                         // Capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* points = nullptr;  // Convex hull points
};

class Collider : public Component, public Explorable {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  const PhysicsMaterial& material() const { return material_; }
  void setMaterial(const PhysicsMaterial& m);

  // The body this collider is part of (null: static). Reflects the hierarchy
  // as of the last physics sync, or now if the collider has not been synced.
  Rigidbody* attachedRigidbody() const;
  // Creation order; breaks ties between contacts of one step.
  std::uint32_t creationId() const { return id_; }

  // Centre of the shape in the object's local space.
  Vec3 center() const;
  void setCenter(const Vec3& c);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The shape to build; subclasses fit themselves to the object's mesh.
  virtual ColliderShape shape() const = 0;
  // isTrigger and center; each shape adds its own values.
  void explore(FieldSink& fields) override;

 protected:
  // Subclasses call this when a value of the shape changes.
  void shapeChanged();
  // Fits the shape to the object's mesh once, on first use (at creation, or
  // earlier when a value is read or set), so set values override the fit.
  void ensureFitted() const;
  virtual void fitToMesh() const {}
  mutable bool fitted_ = false;
  mutable Vec3 center_{0, 0, 0};

 private:
  friend struct PhysicsImpl;
  ColliderRec* rec_ = nullptr;
  std::uint32_t id_;
  bool isTrigger_ = false;
  PhysicsMaterial material_;
};

}  // namespace yw

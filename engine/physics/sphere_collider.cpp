/*
 * Fits a sphere to the object's mesh and describes it as a collider shape. The readers and
 * setRadius call ensureFitted first, so a set radius replaces the fitted one while the fitted
 * centre stays.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/physics/mesh_shape.h"
#include "engine/scene/game_object.h"

namespace yw {

void SphereCollider::fitToMesh() const {
  Bounds b;
  // Without mesh bounds the present radius and centre stay.
  if (meshBoundsOf(gameObject(), b)) {
    radius_ = std::max({b.extents.x, b.extents.y, b.extents.z});
    center_ = b.center;
  }
}

float SphereCollider::radius() const {
  ensureFitted();
  return radius_;
}

void SphereCollider::setRadius(float r) {
  ensureFitted();
  radius_ = r;
  shapeChanged();
}

void SphereCollider::explore(FieldSink& f) {
  Collider::explore(f);
  f.property("radius", radius(), [this](float r) { setRadius(r); });
}

ColliderShape SphereCollider::shape() const {
  ensureFitted();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

}  // namespace yw

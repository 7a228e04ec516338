/*
 * Gives physics a box whose size and centre come from the mesh bounds until a size is set.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/mesh_shape.h"
#include "engine/scene/game_object.h"

namespace yw {

void BoxCollider::fitToMesh() const {
  Bounds b;
  // With no mesh bounds, the size and centre keep the values they had.
  if (meshBoundsOf(gameObject(), b)) {
    size_ = b.size();
    center_ = b.center;
  }
}

Vec3 BoxCollider::size() const {
  ensureFitted();
  return size_;
}

void BoxCollider::setSize(const Vec3& s) {
  ensureFitted();
  size_ = s;
  shapeChanged();
}

void BoxCollider::explore(FieldSink& f) {
  Collider::explore(f);
  f.property("size", size(), [this](const Vec3& s) { setSize(s); });
}

ColliderShape BoxCollider::shape() const {
  ensureFitted();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  // A size of 1 on an axis gives a half extent of 0.5.
  s.halfExtents = size_ * 0.5f;
  return s;
}

}  // namespace yw

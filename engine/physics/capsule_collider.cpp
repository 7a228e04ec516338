/*
 * Derives a capsule from the object's mesh bounds and hands it to physics as a ColliderShape.
 * Getters, setters and shape() run ensureFitted() first, so a later fit cannot overwrite a set
 * value. Setters then call shapeChanged() to pass the edit on.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include "engine/physics/mesh_shape.h"
#include "engine/scene/game_object.h"

namespace yw {

void CapsuleCollider::fitToMesh() const {
  Bounds b;
  // Without mesh bounds the member defaults stay.
  if (!meshBoundsOf(gameObject(), b)) return;
  const Vec3 e = b.extents;
  // Strict comparisons settle ties: equal extents give y, and x equal to z above y gives z.
  // Extents (1, 3, 2) give axis 1, height 6, radius 2.
  direction_ = e.x > e.y && e.x > e.z ? 0 : e.z > e.y ? 2 : 1;
  height_ = e[direction_] * 2;
  radius_ = std::max(e[(direction_ + 1) % 3], e[(direction_ + 2) % 3]);
  center_ = b.center;
}

float CapsuleCollider::radius() const {
  ensureFitted();
  return radius_;
}
void CapsuleCollider::setRadius(float r) {
  ensureFitted();
  radius_ = r;
  shapeChanged();
}
float CapsuleCollider::height() const {
  ensureFitted();
  return height_;
}
void CapsuleCollider::setHeight(float h) {
  ensureFitted();
  height_ = h;
  shapeChanged();
}
int CapsuleCollider::direction() const {
  ensureFitted();
  return direction_;
}
void CapsuleCollider::setDirection(int axis) {
  ensureFitted();
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}
void CapsuleCollider::explore(FieldSink& f) {
  Collider::explore(f);
  f.property("radius", radius(), [this](float r) { setRadius(r); });
  f.property("height", height(), [this](float h) { setHeight(h); });
  f.property("direction", direction(), [this](int axis) { setDirection(axis); });
}

ColliderShape CapsuleCollider::shape() const {
  ensureFitted();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.axis = direction_;
  return s;
}

}  // namespace yw

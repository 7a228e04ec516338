/*
 * Describes a plane by its kind alone; no other shape field is set.
 */
#include "engine/physics/plane_collider.h"

namespace yw {

ColliderShape PlaneCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Plane;
  return s;
}

}  // namespace yw

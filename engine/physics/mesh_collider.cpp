/*
 * Gathers a mesh's points for a convex hull lazily: setMesh marks the fit stale, and the readers
 * refit first.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

void MeshCollider::fitToMesh() const {
  // A mesh found here is kept; setting null makes the next fit search again.
  if (!mesh_) mesh_ = meshShapeOf(gameObject());
  points_.clear();
  if (mesh_) mesh_->appendShapePoints(points_);
}

std::shared_ptr<const MeshShape> MeshCollider::mesh() const {
  ensureFitted();
  return mesh_;
}

void MeshCollider::setMesh(std::shared_ptr<const MeshShape> m) {
  mesh_ = std::move(m);
  fitted_ = false;
  warned_ = false;
  shapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ensureFitted();
  ColliderShape s;
  s.center = center_;
  // Three points enclose no volume, so a hull needs four.
  if (points_.size() < 4) {
    if (!warned_) {
      warned_ = true;
      log::error("MeshCollider on " + gameObject().name() + " has no mesh to fit; using a unit box");
    }
    s.kind = ColliderShape::Kind::Box;
    return s;
  }
  s.kind = ColliderShape::Kind::Convex;
  // Borrowed: the next fit rewrites this list.
  s.points = &points_;
  return s;
}

}  // namespace yw

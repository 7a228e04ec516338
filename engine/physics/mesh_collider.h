#pragma once
// A convex hull of a mesh: the object's MeshFilter mesh unless one is set. On
// an object without a mesh it logs one line naming the object and acts as a
// unit box.
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/mesh_shape.h"

namespace yw {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<const MeshShape> mesh() const;
  void setMesh(std::shared_ptr<const MeshShape> m);
  ColliderShape shape() const override;

 private:
  void fitToMesh() const override;
  mutable bool warned_ = false;
  mutable std::shared_ptr<const MeshShape> mesh_;
  mutable std::vector<Vec3> points_;
};

}  // namespace yw

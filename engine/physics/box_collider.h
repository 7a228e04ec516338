#pragma once
// A box. When first used it fits the bounds of the object's MeshFilter mesh
// (a unit box without one) unless a size or centre was set before.
#include "engine/physics/collider.h"

namespace yw {

class BoxCollider : public Collider {
 public:
  Vec3 size() const;
  void setSize(const Vec3& s);
  ColliderShape shape() const override;
  void explore(FieldSink& fields) override;

 private:
  void fitToMesh() const override;
  mutable Vec3 size_{1, 1, 1};
};

}  // namespace yw

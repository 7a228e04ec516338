#pragma once
// A sphere. When first used it fits the object's mesh bounds (radius = the
// largest half size) unless a radius or centre was set before.
#include "engine/physics/collider.h"

namespace yw {

class SphereCollider : public Collider {
 public:
  float radius() const;
  void setRadius(float r);
  ColliderShape shape() const override;
  void explore(FieldSink& fields) override;

 private:
  void fitToMesh() const override;
  mutable float radius_ = 0.5f;
};

}  // namespace yw

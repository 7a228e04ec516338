#pragma once
// A capsule along one local axis (0 x, 1 y, 2 z); height is end to end. When
// first used it fits the object's mesh bounds along their longest axis unless
// a value was set before.
#include "engine/physics/collider.h"

namespace yw {

class CapsuleCollider : public Collider {
 public:
  float radius() const;
  void setRadius(float r);
  float height() const;
  void setHeight(float h);
  int direction() const;
  void setDirection(int axis);
  ColliderShape shape() const override;
  void explore(FieldSink& fields) override;

 private:
  void fitToMesh() const override;
  mutable float radius_ = 0.5f;
  mutable float height_ = 2.0f;
  mutable int direction_ = 1;
};

}  // namespace yw

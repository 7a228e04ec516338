#pragma once
// An infinite static plane through the object's origin, facing its +y. Static
// only: under a rigid body it logs one line and takes no part.
#include "engine/physics/collider.h"

namespace yw {

class PlaneCollider : public Collider {
 public:
  ColliderShape shape() const override;
};

}  // namespace yw

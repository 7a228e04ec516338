#pragma once
// An axis-aligned box by centre and half sizes: a mesh's local bounds, and what
// the colliders that fit themselves read of it.
#include "engine/core/math.h"

namespace yw {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half sizes
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

}  // namespace yw

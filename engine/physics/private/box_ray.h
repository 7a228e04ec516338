#pragma once
// Internal: a ray test over the world that meets whole boxes by slabs, exact
// and in a few dozen steps, where Bullet's ray test casts a point against
// every convex shape iteratively. Other shapes, and rays starting inside a
// box, take Bullet's own test. Wheel rays (four per vehicle and step) mostly
// meet boxes: the ground, crates, ramps.
#include <btBulletDynamicsCommon.h>

namespace yw {

void rayTestBoxesBySlabs(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& result);

}  // namespace yw

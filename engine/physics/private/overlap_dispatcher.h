#pragma once
// Internal: the collision dispatcher of the physics world. A pair in which
// either side is a trigger only has to say whether the two shapes overlap,
// so convex trigger pairs get an overlap test instead of Bullet's contact
// generation, which clips faces and keeps up to four points. While they
// overlap the pair's manifold holds one point, so the contact callbacks and
// the event rules see the same start and end as for any other pair. Solid
// box pairs get the engine's own box-box contacts.
#include <btBulletDynamicsCommon.h>

#include <new>

namespace yw {

class OverlapDispatcher : public btCollisionDispatcher {
 public:
  // isTrigger tells a trigger's Bullet object apart from the others.
  OverlapDispatcher(btCollisionConfiguration* config, bool (*isTrigger)(const btCollisionObject*))
      : btCollisionDispatcher(config), isTrigger_(isTrigger) {}

  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                      btPersistentManifold* shared, ebtDispatcherQueryType type) override;

 private:
  template <class Algorithm>
  btCollisionAlgorithm* make(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                             btPersistentManifold* shared) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = shared;
    return new (allocateCollisionAlgorithm(sizeof(Algorithm))) Algorithm(ci, a, b);
  }

  bool (*isTrigger_)(const btCollisionObject*);
};

}  // namespace yw

#pragma once
// Internal: contact points between two boxes, by separating axes and clipping
// the incident face against the reference face's sides. Boxes are most of a
// busy step's solid pairs, and this does the job of Bullet's general box-box
// detector with fewer steps: no point culling by angle, at most four points.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

namespace yw {

struct BoxContact {
  btVector3 pointOnB;  // world, on B's surface
  btVector3 normalOnB; // world, unit, from B toward A
  btScalar depth;      // negative while the boxes overlap
};

// Up to four points while the boxes (half sizes with their margins) overlap;
// none once they are apart.
int boxBoxContacts(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb,
                   BoxContact out[4]);

// Box-box pairs' collision algorithm: the points above into the pair's
// persistent manifold, which keeps matching points (and their impulses) from
// step to step and drops those that drift apart.
class BoxBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                  const btCollisionObjectWrapper* b);
  ~BoxBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_ && own_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  bool own_ = false;
  // Where b stood in a's frame when the points were last found, and how many
  // the manifold kept then (-1: not yet sought).
  int foundPoints_ = -1;
  btTransform foundAt_;
};

}  // namespace yw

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

// Makes the points above the manifold's whole contact set (pair A, B in the
// manifold's order). A point near one of the manifold's earlier points keeps
// that point's impulses; the others start cold, and the pair's start and end
// are reported as Bullet's own insertion reports them.
void replaceContacts(btPersistentManifold& m, const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                     const BoxContact* points, int n);

// Box-box pairs' collision algorithm: the points above replace the pair's
// manifold points each step (Bullet's insertion, one point at a time with its
// cache search and area sort, remains for pairs that share a manifold).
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
};

}  // namespace yw

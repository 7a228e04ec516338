#include "engine/physics/private/overlap_dispatcher.h"

#include "engine/physics/private/box_box_contacts.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <cmath>
#include <new>

namespace yw {
namespace {

// Separating axes of two boxes (half sizes with their margins): the three
// face normals of each and the nine edge crossings.
bool boxesOverlap(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb,
                  btScalar slack) {
  const btMatrix3x3& basisA = ta.getBasis();
  const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * basisA;  // in A's frame
  // B's centre inside A: they overlap, whatever the axes say (a trigger
  // holding a box mostly does).
  if (std::fabs(t[0]) < ha[0] && std::fabs(t[1]) < ha[1] && std::fabs(t[2]) < ha[2]) return true;
  const btMatrix3x3 r = basisA.transposeTimes(tb.getBasis());  // r[i][j] = a_i . b_j
  btMatrix3x3 absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb + slack) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    const btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(d) > ra + hb[j] + slack) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // |a_i x b_j|; near-parallel edges are covered by the face axes.
      const btScalar len2 = btScalar(1) - r[i][j] * r[i][j];
      if (len2 < btScalar(1e-8)) continue;
      const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const btScalar d = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (d > ra + rb + slack * std::sqrt(len2)) return false;
    }
  }
  return true;
}

// Whether two convex shapes overlap or lie no more than `slack` apart; when
// the distance query fails the pair keeps its state.
bool convexOverlap(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, btScalar slack, bool before) {
  const btCollisionShape* sa = a->getCollisionShape();
  const btCollisionShape* sb = b->getCollisionShape();
  if (sa->getShapeType() == BOX_SHAPE_PROXYTYPE && sb->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return boxesOverlap(static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(), a->getWorldTransform(),
                        static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin(), b->getWorldTransform(), slack);
  const auto* ca = static_cast<const btConvexShape*>(sa);
  const auto* cb = static_cast<const btConvexShape*>(sb);
  btGjkEpaSolver2::sResults res;
  const btVector3 guess = b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin();
  // The query measures the shapes without their margins.
  if (btGjkEpaSolver2::Distance(ca, a->getWorldTransform(), cb, b->getWorldTransform(), guess, res))
    return res.distance - ca->getMargin() - cb->getMargin() <= slack;
  return res.status == btGjkEpaSolver2::sResults::Penetrating || before;
}

// One point in the pair's manifold while the shapes overlap, none otherwise.
// A pair starts touching when the shapes meet and stops once they are apart
// by more than the manifold's breaking distance, as box contacts do.
class OverlapAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  OverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b) {}
  ~OverlapAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    out->setPersistentManifold(manifold_);
    const bool touching = manifold_->getNumContacts() > 0;
    const btScalar slack = touching ? manifold_->getContactBreakingThreshold() : btScalar(0);
    if (!convexOverlap(a, b, slack, touching)) {
      if (touching) manifold_->clearManifold();
      return;
    }
    if (touching) return;
    const btVector3 pa = a->getWorldTransform().getOrigin(), pb = b->getWorldTransform().getOrigin();
    btVector3 normal = pa - pb;  // on b, toward a
    normal = normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized();
    out->addContactPoint(normal, (pa + pb) * btScalar(0.5), 0);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (manifold_) out.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* OverlapDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b, btPersistentManifold* shared,
                                                       ebtDispatcherQueryType type) {
  // Parts of a compound keep Bullet's own contacts: the compound refreshes
  // its parts' points itself, which would drop and re-add a lone point.
  auto whole = [](const btCollisionObjectWrapper* w) {
    return w->getCollisionShape() == w->getCollisionObject()->getCollisionShape() && w->getCollisionShape()->isConvex();
  };
  if (type == BT_CONTACT_POINT_ALGORITHMS && whole(a) && whole(b) &&
      (isTrigger_(a->getCollisionObject()) || isTrigger_(b->getCollisionObject()))) {
    return make<OverlapAlgorithm>(a, b, shared);
  }
  if (type == BT_CONTACT_POINT_ALGORITHMS && a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    return make<BoxBoxAlgorithm>(a, b, shared);
  }
  return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
}

}  // namespace yw

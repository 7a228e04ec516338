/*
 * Casts a ray through the world's broadphase, testing box shapes against their three pairs of
 * faces and leaving other shapes to Bullet's own ray test. One callback object lives for the
 * length of the cast, and the broadphase hands it candidate objects. Hits go into the caller's
 * result, whose closest fraction then decides whether later boxes still count.
 */
#include "engine/physics/private/box_ray.h"

#include <cmath>

namespace yw {
namespace {

// Where the ray from `from` by `delta` enters the box (half sizes `h`, pose
// `t`), as a fraction of the ray, with the face normal; false when it misses
// or starts inside.
bool enterBox(const btVector3& h, const btTransform& t, const btVector3& from, const btVector3& delta,
              btScalar& fraction, btVector3& normal) {
  const btMatrix3x3& basis = t.getBasis();
  // A vector times the matrix multiplies by its transpose, which undoes the box's rotation.
  const btVector3 o = (from - t.getOrigin()) * basis;  // in the box's frame
  const btVector3 d = delta * basis;
  // Capping leave at 1 rejects boxes that begin beyond the ray's end.
  btScalar enter = -1, leave = 1;
  int face = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(o[i]) > h[i]) inside = false;
    // A ray parallel to these two faces never crosses them, and dividing by its near-zero
    // component would blow up.
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    // With h 1, o -3 and d 4 this gives t0 = 0.5 and t1 = 1, so the ray enters halfway along.
    btScalar t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) enter = t0, face = i;
    leave = btMin(leave, t1);
    if (enter > leave) return false;
  }
  if (inside || face < 0 || enter < 0 || enter > 1) return false;
  const btVector3 axis = basis.getColumn(face);
  // The normal points against the ray's travel through the entered face.
  normal = d[face] > 0 ? -axis : axis;
  fraction = enter;
  return true;
}

struct SlabRay : btBroadphaseRayCallback {
  btTransform fromPose, toPose;
  btVector3 from, delta;
  btCollisionWorld::RayResultCallback& result;

  SlabRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : fromPose(btQuaternion::getIdentity(), f), toPose(btQuaternion::getIdentity(), t), from(f), delta(t - f),
        result(r) {
    // What the broadphase needs to walk the ray through its tree.
    btVector3 dir = delta;
    // A zero-length ray has no direction to normalize.
    if (!dir.fuzzyZero()) dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction is unit length, so this is the ray's length.
    m_lambda_max = dir.dot(delta);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btTransform& pose = obj->getWorldTransform();
      btScalar fraction;
      btVector3 normal;
      if (enterBox(h, pose, from, delta, fraction, normal)) {
        if (fraction < result.m_closestHitFraction) {
          // The normal is already in world space, which the true below tells the result.
          btCollisionWorld::LocalRayResult hit(obj, nullptr, normal, fraction);
          result.addSingleResult(hit, true);
        }
        return true;
      }
      // A miss needs no more; a ray starting inside takes Bullet's answer.
      const btVector3 o = (from - pose.getOrigin()) * pose.getBasis();
      if (std::fabs(o.x()) > h.x() || std::fabs(o.y()) > h.y() || std::fabs(o.z()) > h.z()) return true;
    }
    btCollisionWorld::rayTestSingle(fromPose, toPose, obj, shape, obj->getWorldTransform(), result);
    return true;
  }
};

}  // namespace

void rayTestBoxesBySlabs(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& result) {
  SlabRay ray(from, to, result);
  world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace yw

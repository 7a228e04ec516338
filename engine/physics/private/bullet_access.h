#pragma once
// Internal to engine backends built on the physics world (the raycast vehicle).
// Game and package code never include this header.
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace yw {

class PhysicsWorld;
class Rigidbody;
class Collider;

namespace bullet {

btDiscreteDynamicsWorld* world(PhysicsWorld& w);
// The body's Bullet object with its shape brought up to date; null while the
// component is not live. The pointer stays the same for the component's life
// (kinematic switches and shape rebuilds re-add the same object).
btRigidBody* body(Rigidbody& rb);
// The collider behind a Bullet object (and compound child index, -1 if none).
Collider* colliderOf(const btCollisionObject* obj, int childIndex = -1);

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace bullet
}  // namespace yw

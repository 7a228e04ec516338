#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.h"
#include "engine/physics/private/bullet_access.h"
#include "engine/physics/private/lanes.h"
#include "engine/physics/collision.h"
#include "engine/physics/private/physics_impl.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {

using bullet::fromBt;
using bullet::toBt;

const ObjInfo* infoOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  auto* i = static_cast<const ObjInfo*>(o->getUserPointer());
  return i && i->magic == ObjInfo::kMagic ? i : nullptr;
}

// Bullet's manifold callbacks are process-wide; each object knows its world.
void onManifoldStarted(btPersistentManifold* const& m) {
  const ObjInfo* a = infoOf(m->getBody0());
  const ObjInfo* b = infoOf(m->getBody1());
  if (a && b && a->world == b->world) a->world->manifoldStarted(m, *a, *b);
}

void onManifoldEnded(btPersistentManifold* const& m) {
  if (const ObjInfo* a = infoOf(m->getBody0())) a->world->manifoldEnded(m);
}

// The material of the collider a contact touches. A body of several parts
// is one compound in Bullet, whose own friction is its first part's; the
// part met is found by the compound child the contact names.
const PhysicsMaterial* partMaterial(const btCollisionObjectWrapper* w, int index) {
  const ObjInfo* i = infoOf(w->getCollisionObject());
  if (!i || i->kind != ObjInfo::kBody || !i->body->usesCompound) return nullptr;
  const auto& solids = i->body->solids;
  const btCollisionShape* shape = w->getCollisionShape();
  if (index >= 0 && size_t(index) < solids.size() && solids[size_t(index)]->shape.get() == shape)
    return &solids[size_t(index)]->c->material();
  for (const ColliderRec* r : solids)
    if (r->shape.get() == shape) return &r->c->material();
  return nullptr;
}

// Bullet's combination (the product) of the two parts' own materials.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
  const PhysicsMaterial* m0 = partMaterial(w0, index0);
  const PhysicsMaterial* m1 = partMaterial(w1, index1);
  if (!m0 && !m1) return false;
  const btCollisionObject* o0 = w0->getCollisionObject();
  const btCollisionObject* o1 = w1->getCollisionObject();
  const float f0 = m0 ? m0->friction : o0->getFriction(), f1 = m1 ? m1->friction : o1->getFriction();
  const float b0 = m0 ? m0->bounce : o0->getRestitution(), b1 = m1 ? m1->bounce : o1->getRestitution();
  cp.m_combinedFriction = std::clamp(f0 * f1, -10.0f, 10.0f);
  cp.m_combinedRestitution = b0 * b1;
  return true;
}

btTransform makePose(const Vec3& p, const Quat& r) { return btTransform(toBt(r), toBt(p)); }

bool nearlySame(const btTransform& a, const btTransform& b) {
  const btVector3 d = a.getOrigin() - b.getOrigin();
  if (d.length2() > 1e-12f) return false;
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

// Per-step damping factor that gives v *= 1 / (1 + dt * drag) each step.
float dampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  const float d = 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt);
  return std::clamp(d, 0.0f, 0.9999f);
}

bool pendingDestroy(const Collider* c) {
  if (c->destroyed()) return true;
  for (const Transform* t = &c->transform(); t; t = t->parent())
    if (t->gameObject().destroyed()) return true;
  return false;
}

// Object components receive events while their object is active (enabled or not).
template <class Fn>
void forEachReceiver(GameObject* o, const Scene* unloading, Fn&& fn) {
  if (!o || o->destroyed() || o->scene() == unloading || !o->activeInHierarchy()) return;
  const auto& comps = o->components();
  const size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->destroyed()) continue;
    fn(*c);
    if (!o->activeInHierarchy()) return;  // a handler hid the object: it hears no more
  }
}

}  // namespace

// ---- pair filter ------------------------------------------------------------

bool PhysicsImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjInfo* a = infoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  const ObjInfo* b = infoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) {
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
  }
  if (!a->body && !b->body) return false;  // static against static: nothing
  if (a->body && a->body == b->body) return false;
  if ((a->kind == ObjInfo::kBody && a->body->solids.empty()) || (b->kind == ObjInfo::kBody && b->body->solids.empty()))
    return false;
  if (a->trigger || b->trigger) return true;
  return (a->body && a->body->dynamic) || (b->body && b->body->dynamic);
}

bool PhysicsImpl::isTrigger(const btCollisionObject* o) {
  const ObjInfo* i = infoOf(o);
  return i && i->trigger;
}

// ---- world ------------------------------------------------------------------

namespace {

// Bullet's motion over one step, as its body does it (the exponential map of
// its transform utility, to the bit), keeping the rotation made on the way.
inline void predictMotion(const btRigidBody& body, btScalar dt, btTransform& out, btQuaternion& rotation) {
  const btTransform& from = body.getWorldTransform();
  const btVector3& spin = body.getAngularVelocity();
  out.setOrigin(from.getOrigin() + body.getLinearVelocity() * dt);
  const btScalar angle2 = spin.length2();
  btScalar angle = angle2 > SIMD_EPSILON ? btSqrt(angle2) : 0;
  if (angle * dt > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / dt;
  // Below a milliradian a second the sine's series is used.
  const btVector3 axis = angle < btScalar(0.001)
                             ? spin * (btScalar(0.5) * dt - (dt * dt * dt) * btScalar(0.020833333333) * angle * angle)
                             : spin * (btSin(btScalar(0.5) * angle * dt) / angle);
  const btQuaternion turn(axis.x(), axis.y(), axis.z(), btCos(angle * dt * btScalar(0.5)));
  const btQuaternion start = from.getRotation();
  rotation = turn * start;
  rotation.safeNormalize();
  if (rotation.length2() > SIMD_EPSILON) {
    out.setRotation(rotation);
  } else {
    out.setBasis(from.getBasis());
    rotation = start;
  }
}

inline void predictMotion(const btRigidBody& body, btScalar dt, btTransform& out) {
  btQuaternion rotation;
  predictMotion(body, dt, out, rotation);
}

}  // namespace

void DynamicsWorld::predictUnconstraintMotion(btScalar dt) {
  // Bullet damps by (1 - damping)^dt, two powers per body and step; bodies
  // mostly share their damping, so the factors are kept from the last body.
  btScalar linear = -1, angular = -1, linearFactor = 1, angularFactor = 1;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    if (body->getLinearDamping() != linear) {
      linear = body->getLinearDamping();
      linearFactor = btPow(btScalar(1) - linear, dt);
    }
    if (body->getAngularDamping() != angular) {
      angular = body->getAngularDamping();
      angularFactor = btPow(btScalar(1) - angular, dt);
    }
    body->setLinearVelocity(body->getLinearVelocity() * linearFactor);
    body->setAngularVelocity(body->getAngularVelocity() * angularFactor);
    predictMotion(*body, dt, body->getInterpolationWorldTransform());
  }
}

// Bullet predicts every awake body's motion once more here only to make
// contacts for continuous collision, which no body of ours turns on.
void DynamicsWorld::createPredictiveContacts(btScalar dt) {
  if (ccd_) {
    btDiscreteDynamicsWorld::createPredictiveContacts(dt);
    return;
  }
  releasePredictiveContacts();
}

// Without continuous collision a body only moves to its predicted pose; this
// is what the body's own move does for a dynamic one.
void DynamicsWorld::integrateTransforms(btScalar dt) {
  if (ccd_ || m_applySpeculativeContactRestitution) {
    btDiscreteDynamicsWorld::integrateTransforms(dt);
    return;
  }
  btTransform next;
  btQuaternion rotation;
  const int n = m_nonStaticRigidBodies.size();
  for (int i = 0; i < n; ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (onMoved) {
      // The records and transforms written back lie all over memory: ask for
      // them while the bodies before are worked out.
      if (i + 8 < n) __builtin_prefetch(m_nonStaticRigidBodies[i + 8]->getUserPointer());
      if (i + 4 < n)
        if (const ObjInfo* info = infoOf(m_nonStaticRigidBodies[i + 4]); info && info->kind == ObjInfo::kBody)
          __builtin_prefetch(info->body->tr, 1);
    }
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    predictMotion(*body, dt, next, rotation);
    // Written as the body's own move writes them (its setters count revisions).
    body->getInterpolationWorldTransform() = next;
    const_cast<btVector3&>(body->getInterpolationLinearVelocity()) = body->getLinearVelocity();
    const_cast<btVector3&>(body->getInterpolationAngularVelocity()) = body->getAngularVelocity();
    body->getWorldTransform() = next;
    const btMatrix3x3& basis = next.getBasis();
    const_cast<btMatrix3x3&>(body->getInvInertiaTensorWorld()) =
        basis.scaled(body->getInvInertiaDiagLocal()) * basis.transpose();
    if (onMoved) onMoved(movedTo, *body, rotation);
  }
  toldMoves = true;
}

#if defined(__SSE2__)
namespace {

// A box's bounds at a pose grown by `pad`, the three axes at once with
// Bullet's arithmetic per axis: centre -/+ (|basis row| . half size).
inline void boxBounds(__m128 half, const btTransform& t, __m128 pad, __m128& lo, __m128& hi) {
  const lanes::Basis b(t.getBasis());
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 e = lanes::weighted(_mm_andnot_ps(sign, b.column[0]), _mm_andnot_ps(sign, b.column[1]),
                                   _mm_andnot_ps(sign, b.column[2]), half);
  const __m128 centre = lanes::load(t.getOrigin());
  lo = _mm_sub_ps(_mm_sub_ps(centre, e), pad);
  hi = _mm_add_ps(_mm_add_ps(centre, e), pad);
}

}  // namespace

// Broadphase bounds as Bullet finds them (grown by the contact threshold, and
// for a moving body spanning this pose and the predicted one); a box's are
// worked out here, the others by Bullet.
void DynamicsWorld::updateAabbs() {
  const __m128 pad = _mm_set1_ps(gContactBreakingThreshold);
  const bool swept = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
      updateSingleAabb(o);
      continue;
    }
    const auto* box = static_cast<const btBoxShape*>(shape);
    const __m128 half =
        _mm_add_ps(lanes::load(box->getHalfExtentsWithoutMargin()), _mm_set1_ps(box->getMargin()));
    __m128 lo, hi;
    boxBounds(half, o->getWorldTransform(), pad, lo, hi);
    if (swept && o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject()) {
      __m128 lo2, hi2;
      boxBounds(half, o->getInterpolationWorldTransform(), pad, lo2, hi2);
      lo = _mm_min_ps(lo2, lo);  // lo2 where lo2 < lo, as Bullet's setMin
      hi = _mm_max_ps(hi2, hi);
    }
    const btVector3 min = lanes::vector(lo), max = lanes::vector(hi);
    // Bullet's own path takes a body with absurd bounds out of the simulation.
    if (!o->isStaticObject() && !((max - min).length2() < btScalar(1e12))) {
      updateSingleAabb(o);
      continue;
    }
    m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), min, max, m_dispatcher1);
  }
}
#endif

void DynamicsWorld::internalSingleStepSimulation(btScalar dt) {
  // One look at the bodies: is any awake, does any use continuous collision.
  bool awake = staticsMoved || getNumConstraints() > 0 || m_actions.size() > 0;
  ccd_ = false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    const btRigidBody* body = m_nonStaticRigidBodies[i];
    awake = awake || body->isActive();
    ccd_ = ccd_ || body->getCcdSquareMotionThreshold() > 0;
  }
  toldMoves = false;
  // Asleep bodies are only woken by awake ones, so with none there is nothing to do.
  if (!awake) return;
  btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
}

PhysicsImpl::PhysicsImpl(PhysicsWorld* o) : owner(o) {
  world.setGravity(toBt(gravity));
  world.setForceUpdateAllAabbs(false);
  // Seven passes still stack eight boxes and settle them asleep (the stacking
  // test fails at three); Bullet's ten cost a seventh more of a busy step.
  world.getSolverInfo().m_numIterations = 7;
  // A body at rest sleeps after one second still instead of Bullet's two: in a
  // busy scene a third fewer bodies are awake. Bullet keeps this per process.
  gDeactivationTime = 1.0f;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // The contact bookkeeping starts at a busy level's size: growing it as a
  // heap first lands rehashes every pair in the middle of that step.
  pairs.reserve(4096);
  touchedPairs.reserve(4096);
  scratchPairs.reserve(4096);
  pending.reserve(1024);
  under.reserve(2048);
  gContactStartedCallback = onManifoldStarted;
  gContactEndedCallback = onManifoldEnded;
  gContactAddedCallback = onContactAdded;
  world.onMoved = &PhysicsImpl::bodyMoved;
  world.movedTo = this;
}

PhysicsImpl::~PhysicsImpl() {
  // Components normally leave first; anything left is detached quietly.
  for (auto& r : colliders) {
    if (r->obj) world.removeCollisionObject(r->obj.get());
    r->c->rec_ = nullptr;
  }
  for (auto& b : bodyStore) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    if (b->rb) b->rb->rec_ = nullptr;
  }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsImpl>(this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* w = engine.subsystem<PhysicsWorld>()) return *w;
  return *static_cast<PhysicsWorld*>(engine.addSubsystem(std::make_unique<PhysicsWorld>()));
}

PhysicsWorld* PhysicsWorld::find(Engine& engine) { return engine.subsystem<PhysicsWorld>(); }

void PhysicsWorld::beginFrame() { impl_->unloading = nullptr; }
void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }
void PhysicsWorld::sceneUnloading(Scene& scene) { impl_->unloading = &scene; }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(toBt(g));
  for (BodyRec* b : impl_->bodies) b->propsDirty = true;
  impl_->bodiesStale = true;  // the sleeping ones too take it at the next step
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
  return impl_->raycast(origin, direction, maxDistance, hit, hitTriggers);
}

void PhysicsWorld::collectTriggers(std::vector<Collider*>& out) const {
  for (const auto& rec : impl_->colliders)
    if (rec && rec->c && rec->c->isTrigger()) out.push_back(rec->c);
}

long long PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::bodyCount() const { return int(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return int(impl_->colliders.size()); }

namespace physics {
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
  return PhysicsWorld::of(Engine::current()).raycast(origin, direction, maxDistance, hit, hitTriggers);
}
Vec3 gravity() { return PhysicsWorld::of(Engine::current()).gravity(); }
void setGravity(const Vec3& g) { PhysicsWorld::of(Engine::current()).setGravity(g); }
}  // namespace physics

// ---- registration -------------------------------------------------------------

void PhysicsImpl::addCollider(Collider* c) {
  if (c->rec_) return;
  unloading = nullptr;  // a new scene is being built
  auto r = std::make_unique<ColliderRec>();
  r->c = c;
  r->tr = &c->transform();
  r->id = c->creationId();
  r->slot = colliders.size();
  r->info.world = this;
  if (byId.size() <= r->id) byId.resize(size_t(r->id) + 1, nullptr);
  byId[r->id] = r.get();
  c->rec_ = r.get();
  colliders.push_back(std::move(r));
  structureDirty = true;
}

void PhysicsImpl::removeCollider(Collider* c) {
  ColliderRec* r = c->rec_;
  if (!r) return;
  forceExits(*r);
  r = c->rec_;  // a handler may not re-add it, but be safe
  if (!r) return;
  unplaceCollider(*r);
  byId[r->id] = nullptr;
  c->rec_ = nullptr;
  const size_t slot = r->slot;
  if (slot + 1 != colliders.size()) {
    colliders[slot] = std::move(colliders.back());
    colliders[slot]->slot = slot;
  }
  colliders.pop_back();
  watchStale = true;
}

void PhysicsImpl::colliderChanged(Collider* c, bool roleChanged) {
  ColliderRec* r = c->rec_;
  if (!r) return;
  if (roleChanged) {
    // A trigger that becomes solid (or back) ends its contacts of the old kind.
    forceExits(*r);
    r->roleDirty = true;
  }
  r->shapeDirty = true;
  structureDirty = true;
}

BodyRec* PhysicsImpl::addBody(Rigidbody* rb) {
  BodyRec* b = rb->rec_;
  if (!b) {
    auto owned = std::make_unique<BodyRec>();
    b = owned.get();
    b->rb = rb;
    b->tr = &rb->transform();
    b->info.world = this;
    b->info.kind = ObjInfo::kBody;
    b->info.body = b;
    b->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(rb->mass(), nullptr, b->empty.get(), btVector3(0, 0, 0));
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(&b->info);
    b->storeSlot = bodyStore.size();
    bodyStore.push_back(std::move(owned));
    rb->rec_ = b;
  }
  if (b->live) return b;
  b->live = true;
  b->slot = bodies.size();
  bodies.push_back(b);
  bodyByObject.emplace(&rb->gameObject(), b);
  b->body->setLinearVelocity(toBt(rb->velocity_));
  b->body->setAngularVelocity(toBt(rb->angularVelocity_));
  b->shapeDirty = b->rebuildDirty = b->propsDirty = true;
  b->seen = ~0ull;
  structureDirty = true;
  return b;
}

void PhysicsImpl::removeBody(Rigidbody* rb) {
  BodyRec* b = rb->rec_;
  if (!b || !b->live) return;
  rb->velocity_ = fromBt(b->body->getLinearVelocity());
  rb->angularVelocity_ = fromBt(b->body->getAngularVelocity());
  // Its colliders find their new place (static or an ancestor's body) at the next sync.
  std::vector<ColliderRec*> members = b->solids;
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderRec* r : members) {
    unplaceCollider(*r);
    r->roleDirty = true;
  }
  removeBodyFromWorld(*b);
  auto it = bodyByObject.find(&rb->gameObject());
  if (it != bodyByObject.end() && it->second == b) bodyByObject.erase(it);
  b->live = false;
  const size_t slot = b->slot;
  if (slot + 1 != bodies.size()) {
    bodies[slot] = bodies.back();
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
  structureDirty = true;
}

void PhysicsImpl::destroyBody(Rigidbody* rb) {
  removeBody(rb);
  BodyRec* b = rb->rec_;
  if (!b) return;
  rb->rec_ = nullptr;
  b->compound.reset();
  const size_t slot = b->storeSlot;
  if (slot + 1 != bodyStore.size()) {
    bodyStore[slot] = std::move(bodyStore.back());
    bodyStore[slot]->storeSlot = slot;
  }
  bodyStore.pop_back();
}

void PhysicsImpl::bodyChanged(Rigidbody* rb, bool rebuild) {
  BodyRec* b = rb->rec_;
  if (!b) return;
  b->propsDirty = true;
  if (rebuild) b->rebuildDirty = true;
  structureDirty = true;
}

// ---- placing ------------------------------------------------------------------

BodyRec* PhysicsImpl::resolveOwner(const Collider* c) const {
  if (bodyByObject.empty()) return nullptr;
  for (const Transform* t = &c->transform(); t; t = t->parent()) {
    auto it = bodyByObject.find(&t->gameObject());
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

btTransform PhysicsImpl::colliderWorldPose(const ColliderRec& r) const {
  const Transform& t = *r.tr;
  return makePose(t.transformPoint(r.center), t.rotation());
}

btTransform PhysicsImpl::bodyPose(const BodyRec& b) const {
  const Transform& t = *b.tr;
  return makePose(t.position(), t.rotation());
}

void PhysicsImpl::buildShape(ColliderRec& r) {
  r.shapeDirty = false;
  const ColliderShape s = r.c->shape();
  r.center = s.center;
  const Vec3 sc = r.scale;
  const float maxScale = std::max({sc.x, sc.y, sc.z});
  std::unique_ptr<btCollisionShape> shape;
  r.isPlane = false;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 h = glm::max(glm::abs(s.halfExtents) * sc, Vec3(1e-4f));
      // The margin shrinks itself for small boxes; the outer size stays h.
      auto box = std::make_unique<btBoxShape>(toBt(h));
      shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      shape = std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * maxScale));
      break;
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.axis, 0, 2);
      const float along = sc[axis];
      const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      const float radius = std::max(1e-4f, s.radius * across);
      const float cyl = std::max(0.0f, s.height * along - 2 * radius);
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(radius, cyl);
      else if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(radius, cyl);
      else shape = std::make_unique<btCapsuleShape>(radius, cyl);
      break;
    }
    case ColliderShape::Kind::Convex: {
      auto hull = std::make_unique<btConvexHullShape>();
      if (s.points)
        for (const Vec3& p : *s.points) hull->addPoint(toBt(p * sc), false);
      hull->recalcLocalAabb();
      if (hull->getNumPoints() > 64) hull->optimizeConvexHull();
      hull->setMargin(0.01f);
      shape = std::move(hull);
      break;
    }
    case ColliderShape::Kind::Plane:
      shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
      r.isPlane = true;
      break;
  }
  if (r.shape) retiredShapes.push_back(std::move(r.shape));
  r.shape = std::move(shape);
}

void PhysicsImpl::placeCollider(ColliderRec& r) {
  BodyRec* owner = resolveOwner(r.c);
  const bool trigger = r.c->isTrigger();
  Role want = !owner ? Role::Static : trigger ? Role::Follower : Role::Member;
  if (r.isPlane && owner) {
    if (!r.planeWarned) {
      log::warning("PlaneCollider on " + r.c->gameObject().name() + " is under a rigid body; planes are static only");
      r.planeWarned = true;
    }
    want = Role::None;
  }
  r.role = want;
  r.owner = want == Role::Member || want == Role::Follower ? owner : nullptr;
  r.info.trigger = trigger;
  r.info.collider = &r;
  r.info.body = r.owner;
  r.onOwnerObject = r.owner && &r.owner->rb->gameObject() == &r.c->gameObject();
  watchStale = true;
  const PhysicsMaterial& mat = r.c->material();
  switch (want) {
    case Role::None: break;
    case Role::Static: {
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get(), btVector3(0, 0, 0));
      ci.m_friction = mat.friction;
      ci.m_restitution = mat.bounce;
      ci.m_startWorldTransform = colliderWorldPose(r);
      auto body = std::make_unique<btRigidBody>(ci);
      if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      r.info.kind = ObjInfo::kStatic;
      body->setUserPointer(&r.info);
      world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      // Awake for one step so that sleeping bodies already inside are noticed.
      body->setActivationState(ACTIVE_TAG);
      wokenStatics.push_back(body.get());
      r.obj = std::move(body);
      break;
    }
    case Role::Member: {
      r.rel = bodyPose(*owner).inverse() * colliderWorldPose(r);
      auto& v = owner->solids;
      v.insert(std::upper_bound(v.begin(), v.end(), &r, [](auto* a, auto* b) { return a->id < b->id; }), &r);
      owner->shapeDirty = true;
      break;
    }
    case Role::Follower: {
      r.rel = bodyPose(*owner).inverse() * colliderWorldPose(r);
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(r.shape.get());
      obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      obj->setWorldTransform(owner->body->getWorldTransform() * r.rel);
      r.info.kind = ObjInfo::kFollower;
      obj->setUserPointer(&r.info);
      world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      r.obj = std::move(obj);
      auto& v = owner->triggers;
      v.insert(std::upper_bound(v.begin(), v.end(), &r, [](auto* a, auto* b) { return a->id < b->id; }), &r);
      break;
    }
  }
}

void PhysicsImpl::unplaceCollider(ColliderRec& r) {
  switch (r.role) {
    case Role::None: break;
    case Role::Static:
      std::erase(wokenStatics, r.obj.get());
      world.removeRigidBody(static_cast<btRigidBody*>(r.obj.get()));
      r.obj.reset();
      break;
    case Role::Follower:
      world.removeCollisionObject(r.obj.get());
      r.obj.reset();
      if (r.owner) std::erase(r.owner->triggers, &r);
      break;
    case Role::Member:
      if (r.owner) {
        std::erase(r.owner->solids, &r);
        r.owner->shapeDirty = true;
      }
      break;
  }
  r.role = Role::None;
  r.owner = nullptr;
  r.onOwnerObject = false;
  watchStale = true;
}

void PhysicsImpl::addBodyToWorld(BodyRec& b) {
  if (b.inWorld) return;
  world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  b.propsDirty = true;
}

void PhysicsImpl::removeBodyFromWorld(BodyRec& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsImpl::rebuildBodyShape(BodyRec& b) {
  b.shapeDirty = false;
  btCollisionShape* shape = nullptr;
  const bool direct = b.solids.size() == 1 && &b.solids[0]->c->gameObject() == &b.rb->gameObject() &&
                      nearlySame(b.solids[0]->rel, btTransform::getIdentity());
  if (b.solids.empty()) {
    shape = b.empty.get();
    b.usesCompound = false;
  } else if (direct) {
    shape = b.solids[0]->shape.get();
    b.usesCompound = false;
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    for (ColliderRec* r : b.solids) compound->addChildShape(r->rel, r->shape.get());
    shape = compound.get();
    if (b.compound) retiredShapes.push_back(std::move(b.compound));
    b.compound = std::move(compound);
    b.usesCompound = true;
  }
  const bool wasIn = b.inWorld;
  removeBodyFromWorld(b);  // drops pairs built for the old shape
  b.body->setCollisionShape(shape);
  if (wasIn) addBodyToWorld(b);
  b.propsDirty = true;
}

void PhysicsImpl::applyBodyProps(BodyRec& b, float dt) {
  b.propsDirty = false;
  b.dampingDt = dt;
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  btVector3 inertia(0, 0, 0);
  if (b.dynamic) {
    if (b.solids.empty()) {
      const float i = 0.1f * rb.mass();
      inertia = btVector3(i, i, i);
    } else {
      body.getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
    }
    body.setMassProps(rb.mass(), inertia);
  } else {
    body.setMassProps(0, btVector3(0, 0, 0));
  }
  body.setCollisionFlags(flags);  // setMassProps may have set the static flag
  body.updateInertiaTensor();
  // Inertia equal about every axis (a cube, a sphere) means no gyroscopic
  // torque: Bullet's implicit solve for it would only return the same spin.
  const float most = std::max({std::fabs(inertia.x()), std::fabs(inertia.y()), std::fabs(inertia.z())});
  const bool round =
      std::fabs(inertia.x() - inertia.y()) <= 1e-6f * most && std::fabs(inertia.y() - inertia.z()) <= 1e-6f * most;
  if (round) body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  else body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  const int c = rb.constraints();
  const btVector3 lin((c & Rigidbody::kFreezePositionX) ? 0 : 1, (c & Rigidbody::kFreezePositionY) ? 0 : 1,
                      (c & Rigidbody::kFreezePositionZ) ? 0 : 1);
  const btVector3 ang((c & Rigidbody::kFreezeRotationX) ? 0 : 1, (c & Rigidbody::kFreezeRotationY) ? 0 : 1,
                      (c & Rigidbody::kFreezeRotationZ) ? 0 : 1);
  body.setLinearFactor(lin);
  body.setAngularFactor(ang);
  body.setLinearVelocity(body.getLinearVelocity() * lin);
  body.setAngularVelocity(body.getAngularVelocity() * ang);
  body.setDamping(dampingFor(rb.drag(), dt), dampingFor(rb.angularDrag(), dt));
  if (rb.useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(toBt(gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  const PhysicsMaterial mat = b.solids.empty() ? PhysicsMaterial{} : b.solids[0]->c->material();
  body.setFriction(mat.friction);
  body.setRestitution(mat.bounce);
  // Parts of different materials: each contact reads the part it touches.
  const bool mixed = std::any_of(b.solids.begin(), b.solids.end(), [&](const ColliderRec* r) {
    const PhysicsMaterial& m = r->c->material();
    return m.friction != mat.friction || m.bounce != mat.bounce;
  });
  if (mixed && b.usesCompound) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  else body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  if (b.dynamic) {
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  } else {
    body.forceActivationState(DISABLE_DEACTIVATION);
  }
}

// A part moved on an asleep body (a machine's joint) must meet what it now
// touches, so the body wakes; it falls asleep again once its parts keep still.
void PhysicsImpl::wakeForMovedPart(BodyRec& b) {
  if (b.dynamic && b.inWorld) b.body->activate(true);
}

void PhysicsImpl::syncFollowers(BodyRec& b) {
  const btTransform& pose = b.body->getWorldTransform();
  const bool awake = b.body->isActive() || !b.dynamic;
  for (ColliderRec* r : b.triggers) {
    btCollisionObject* o = r->obj.get();
    o->setWorldTransform(pose * r->rel);
    const int want = awake ? ACTIVE_TAG : ISLAND_SLEEPING;
    if (o->getActivationState() != want) {
      o->forceActivationState(want);
      if (awake) world.updateSingleAabb(o);
    }
  }
}

// ---- the step -----------------------------------------------------------------

namespace {
// A body's solid colliders, then its followers.
template <class Fn>
void forEachPart(BodyRec& b, Fn&& fn) {
  for (ColliderRec* r : b.solids) fn(*r);
  for (ColliderRec* r : b.triggers) fn(*r);
}

// Records in their lists' order, each once.
template <class Rec>
bool bySlot(const Rec* a, const Rec* b) {
  return a->slot < b->slot;
}
template <class Rec>
void inSlotOrder(std::vector<Rec*>& recs) {
  std::sort(recs.begin(), recs.end(), bySlot<Rec>);
  recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
}
}  // namespace

void PhysicsImpl::syncCollider(ColliderRec& r) {
  if (r.onOwnerObject && r.seen != ~0ull && !r.shapeDirty && !r.roleDirty) return;
  const unsigned long long v = r.tr->poseVersion();
  if (v == r.seen && !r.shapeDirty && !r.roleDirty) return;
  r.seen = v;
  const Vec3 sc = glm::abs(r.tr->lossyScale());
  if (sc != r.scale) {
    r.scale = sc;
    r.shapeDirty = true;
  }
  BodyRec* owner = resolveOwner(r.c);
  const bool samePlace = !r.roleDirty && !r.shapeDirty && r.role != Role::None && owner == r.owner &&
                         r.info.trigger == r.c->isTrigger();
  if (!samePlace) {
    unplaceCollider(r);
    if (r.shapeDirty || !r.shape) buildShape(r);
    r.roleDirty = false;
    placeCollider(r);
    return;
  }
  switch (r.role) {
    case Role::Static: {
      btCollisionObject* o = r.obj.get();
      o->setWorldTransform(colliderWorldPose(r));
      world.updateSingleAabb(o);
      if (o->getActivationState() != ACTIVE_TAG) {
        o->setActivationState(ACTIVE_TAG);
        wokenStatics.push_back(o);
      }
      break;
    }
    case Role::Member: {
      const btTransform rel = bodyPose(*r.owner).inverse() * colliderWorldPose(r);
      if (nearlySame(rel, r.rel)) break;
      r.rel = rel;
      BodyRec& b = *r.owner;
      wakeForMovedPart(b);
      if (b.shapeDirty) break;
      if (b.usesCompound) {
        const auto it = std::find(b.solids.begin(), b.solids.end(), &r);
        b.compound->updateChildTransform(int(it - b.solids.begin()), rel, true);
        if (b.inWorld) world.updateSingleAabb(b.body.get());
      } else {
        b.shapeDirty = true;
      }
      break;
    }
    case Role::Follower: {
      const btTransform rel = bodyPose(*r.owner).inverse() * colliderWorldPose(r);
      if (!nearlySame(rel, r.rel)) wakeForMovedPart(*r.owner);
      r.rel = rel;
      break;
    }
    case Role::None: break;
  }
}

// Every collider the step must look at even when nothing was changed: those
// not riding on their body's own object, and any still waiting to be placed.
void PhysicsImpl::rebuildWatchList() {
  watchStale = false;
  watched.clear();
  // The step's lists stay within these sizes; no step grows them.
  visit.reserve(colliders.size());
  lookAt.reserve(colliders.size());
  bodiesToSync.reserve(2 * bodies.size() + colliders.size());
  for (auto& r : colliders)
    if (!r->onOwnerObject || r->shapeDirty || r->roleDirty) watched.push_back(r.get());
  watchedByObject = watched;
  const auto byObject = [](const ColliderRec* a, const ColliderRec* b) {
    return std::less<const GameObject*>()(&a->c->gameObject(), &b->c->gameObject());
  };
  std::stable_sort(watchedByObject.begin(), watchedByObject.end(), byObject);
  watchedOn.clear();
  for (size_t i = 0; i < watchedByObject.size();) {
    size_t j = i + 1;
    while (j < watchedByObject.size() && !byObject(watchedByObject[i], watchedByObject[j])) ++j;
    watchedOn.emplace(&watchedByObject[i]->c->gameObject(), std::pair{std::uint32_t(i), std::uint32_t(j - i)});
    i = j;
  }
  followed.clear();
  for (BodyRec* b : bodies) {
    if (!b->triggers.empty()) followed.push_back(b);
    b->partsOffObject = false;
    forEachPart(*b, [&](const ColliderRec& r) { b->partsOffObject = b->partsOffObject || !r.onOwnerObject; });
  }
}

void PhysicsImpl::syncBody(BodyRec& b, float dt) {
  if (b.rebuildDirty) {
    b.rebuildDirty = false;
    removeBodyFromWorld(b);
    b.dynamic = !b.rb->isKinematic();
    b.propsDirty = true;
  }
  if (b.shapeDirty) rebuildBodyShape(b);
  if (!b.inWorld) addBodyToWorld(b);
  if (b.propsDirty || b.dampingDt != dt) applyBodyProps(b, dt);
  const unsigned long long v = b.version;
  if (v != b.seen) {
    const btTransform pose = bodyPose(b);
    btRigidBody& body = *b.body;
    // A kinematic body moved a short way carries the speed of the move into
    // its contacts; a long jump is a teleport.
    const bool teleport =
        b.dynamic || b.seen == ~0ull || (pose.getOrigin() - body.getWorldTransform().getOrigin()).length2() > 1.0f;
    body.setWorldTransform(pose);
    if (teleport) body.setInterpolationWorldTransform(pose);
    if (b.dynamic) body.activate(true);
    world.updateSingleAabb(&body);
    b.seen = v;
  }
  if (!b.triggers.empty()) syncFollowers(b);
  if (b.tr->parent() != b.parentSeen) nestingStale = true;
  bodiesStale = bodiesStale || b.rebuildDirty || b.shapeDirty || b.propsDirty || !b.inWorld;
}

void PhysicsImpl::sync(float dt) {
  const Transform::WriteMark start = Transform::writeMark();
  under.clear();
  const bool quick = writesKnown && !structureDirty && !watchStale && !bodiesStale && dt == syncedDt &&
                     Transform::writtenSince(afterWriteBack, under);
  syncStart = start;
  if (quick && syncWritten(dt)) {
    if (nestingStale) indexRecords();
    retiredShapes.clear();
    return;
  }
  bool everyCollider = watchStale;
  if (structureDirty) {
    structureDirty = false;
    everyCollider = true;
    for (auto& r : colliders) r->seen = ~0ull;
  }
  // A collider on its body's own object moves exactly when the body does.
  lookAt.clear();
  bodiesToSync.clear();
  const size_t n = bodies.size();
  for (size_t i = 0; i < n; ++i) {
    // The records and transforms lie all over memory: ask for them early.
    if (i + 8 < n) __builtin_prefetch(bodies[i + 8]);
    if (i + 4 < n) __builtin_prefetch(bodies[i + 4]->tr);
    BodyRec* b = bodies[i];
    b->version = b->tr->poseVersion();  // sync moves no transform: read once
    if (b->version == b->seen) continue;
    bodiesToSync.push_back(b);
    forEachPart(*b, [&](ColliderRec& r) {
      if (!r.onOwnerObject) return;
      r.seen = ~0ull;
      lookAt.push_back(&r);
    });
  }
  // Colliders: new ones, moved ones, re-parented ones, in their own order.
  if (everyCollider) {
    for (size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
  } else {
    const std::vector<ColliderRec*>* list = &watched;
    if (!lookAt.empty()) {
      // Both lists in slot order, merged; the few the game moved are sorted.
      std::sort(lookAt.begin(), lookAt.end(), bySlot<ColliderRec>);
      visit.clear();
      std::merge(lookAt.begin(), lookAt.end(), watched.begin(), watched.end(), std::back_inserter(visit),
                 bySlot<ColliderRec>);
      visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
      list = &visit;
    }
    for (ColliderRec* r : *list) {
      syncCollider(*r);
      if (r->owner) bodiesToSync.push_back(r->owner);  // a part moved on its body
    }
  }
  // Bodies: kinematic switches, shapes, properties, moved transforms. Without
  // a change of structure or step length, only bodies moved, carrying
  // followers or with a part looked at can have anything to do.
  const bool everyBody = everyCollider || watchStale || bodiesStale || dt != syncedDt;
  const bool newRecords = everyCollider || watchStale;
  if (watchStale) rebuildWatchList();
  syncedDt = dt;
  bodiesStale = false;
  if (everyBody) {
    for (BodyRec* b : bodies) syncBody(*b, dt);
  } else {
    syncListedBodies(dt);
  }
  stillDirty.clear();
  for (ColliderRec* r : watched)
    if (r->shapeDirty || r->roleDirty) stillDirty.push_back(r);
  if (newRecords || nestingStale) indexRecords();
  retiredShapes.clear();
}

// After a change of structure: which objects have records (for the written
// transforms' walk) and which bodies hang under others (for write-back).
void PhysicsImpl::indexRecords() {
  std::fill(recordBits.begin(), recordBits.end(), 0);
  const auto mark = [&](const GameObject* o) {
    const size_t bit = recordBit(o);
    recordBits[bit >> 6] |= std::uint64_t(1) << (bit & 63);
  };
  for (const auto& [o, b] : bodyByObject) mark(o);
  for (const auto& [o, range] : watchedOn) mark(o);
  nestingStale = false;
  nestedBodies.clear();
  for (BodyRec* b : bodies) {
    b->parentSeen = b->tr->parent();
    b->depth = 0;
    for (const Transform* t = b->tr->parent(); t; t = t->parent())
      if (const auto it = bodyByObject.find(&t->gameObject()); it != bodyByObject.end() && it->second->live) ++b->depth;
    if (b->depth > 0) nestedBodies.push_back(b);
  }
  std::stable_sort(nestedBodies.begin(), nestedBodies.end(),
                   [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
}

// The same work as a sync that reads every version, for the bodies and
// watched colliders on or under the transforms written since the write-back
// (which sync has put in `under`).
// Where that is more transforms than reading every version would visit, it
// leaves the work to that (false); what it found so far stays true.
bool PhysicsImpl::syncWritten(float dt) {
  bodiesToSync.clear();
  visit.clear();
  size_t budget = std::max<size_t>(32, (bodies.size() + watched.size()) / 2);
  while (!under.empty()) {
    if (budget-- == 0) return false;
    Transform* t = under.back();
    under.pop_back();
    under.insert(under.end(), t->children().begin(), t->children().end());
    const GameObject* o = &t->gameObject();
    if (!mayHaveRecords(o)) continue;
    if (const auto it = bodyByObject.find(o); it != bodyByObject.end()) {
      BodyRec* b = it->second;
      b->version = b->tr->poseVersion();
      if (b->version != b->seen) {
        bodiesToSync.push_back(b);
        forEachPart(*b, [&](ColliderRec& r) {
          if (!r.onOwnerObject) return;
          r.seen = ~0ull;
          visit.push_back(&r);
        });
      }
    }
    if (const auto it = watchedOn.find(o); it != watchedOn.end())
      visit.insert(visit.end(), watchedByObject.begin() + it->second.first,
                   watchedByObject.begin() + it->second.first + it->second.second);
  }
  visit.insert(visit.end(), stillDirty.begin(), stillDirty.end());
  inSlotOrder(visit);
  for (ColliderRec* r : visit) {
    syncCollider(*r);
    if (r->owner && !r->onOwnerObject) bodiesToSync.push_back(r->owner);  // a part moved on its body
  }
  syncListedBodies(dt);
  stillDirty.erase(std::remove_if(stillDirty.begin(), stillDirty.end(),
                                  [](const ColliderRec* r) { return !r->shapeDirty && !r->roleDirty; }),
                   stillDirty.end());
  return true;
}

// The bodies listed to sync and those carrying followers, in their order.
// Only those the walk found have read their version this sync.
void PhysicsImpl::syncListedBodies(float dt) {
  bodiesToSync.insert(bodiesToSync.end(), followed.begin(), followed.end());
  inSlotOrder(bodiesToSync);
  for (BodyRec* b : bodiesToSync) {
    b->version = b->tr->poseVersion();
    syncBody(*b, dt);
  }
}

void PhysicsImpl::writeBack() {
  // Bodies under no other body were written as the step moved them, unless
  // the step moved them by Bullet's own means.
  if (!world.toldMoves)
    for (BodyRec* b : bodies)
      if (b->depth == 0) writeBack(*b);
  for (BodyRec* b : nestedBodies) writeBack(*b);
}

namespace {
bool writtenBack(const BodyRec& b) { return b.live && b.dynamic && b.inWorld; }
}  // namespace

void PhysicsImpl::bodyMoved(void* impl, btRigidBody& body, const btQuaternion& rotation) {
  const ObjInfo* i = infoOf(&body);
  if (!i || i->kind != ObjInfo::kBody) return;
  BodyRec& b = *i->body;
  // A body under another is written after it, once the step is done.
  if (b.depth != 0 || !writtenBack(b)) return;
  static_cast<PhysicsImpl*>(impl)->writeBack(b, body.getWorldTransform(), rotation);
}

void PhysicsImpl::writeBack(BodyRec& b) {
  if (!writtenBack(b) || !b.body->isActive()) return;
  const btTransform& pose = b.body->getWorldTransform();
  writeBack(b, pose, pose.getRotation());
}

void PhysicsImpl::writeBack(BodyRec& b, const btTransform& pose, const btQuaternion& rotation) {
  b.tr->setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(rotation));
  b.seen = b.tr->poseVersion();
  // Colliders on the body's own object are looked at only when the game
  // moves the body; the others see their new version as their own.
  if (!b.partsOffObject) return;
  forEachPart(b, [](ColliderRec& r) {
    if (!r.onOwnerObject) r.seen = r.tr->poseVersion();
  });
}

void PhysicsImpl::step(float dt) {
  lastDt = dt;
  sync(dt);
  world.staticsMoved = !wokenStatics.empty();
  // Game code never runs inside the Bullet step, so what is written from here
  // on is the write-back's.
  const bool onlyWriteBack = Transform::writeMark().clock == syncStart.clock;
  world.stepSimulation(dt, 0, dt);
  ++steps;
  for (btCollisionObject* o : wokenStatics) o->setActivationState(ISLAND_SLEEPING);
  wokenStatics.clear();
  writeBack();
  afterWriteBack = Transform::writeMark();
  writesKnown = onlyWriteBack;
  deliver();
}

// ---- contacts -----------------------------------------------------------------

ColliderRec* PhysicsImpl::resolve(const ObjInfo& info, int childIndex) const {
  if (info.kind != ObjInfo::kBody) return info.collider;
  const BodyRec& b = *info.body;
  if (b.usesCompound) return childIndex >= 0 && size_t(childIndex) < b.solids.size() ? b.solids[size_t(childIndex)] : nullptr;
  return b.solids.size() == 1 ? b.solids[0] : nullptr;
}

void PhysicsImpl::touch(PairState& s) {
  if (s.touched) return;
  s.touched = true;
  touchedPairs.push_back(&s);
}

namespace {

// A counted manifold carries its pair in the two ids Bullet itself only
// serialises (and zeroes in each new manifold), so a manifold's end needs no
// lookup. The pair outlives it: a pair is let go only once no manifold counts.
void setPairOf(btPersistentManifold& m, PairState* s) {
  const auto v = std::uint64_t(reinterpret_cast<std::uintptr_t>(s));
  m.m_companionIdA = int(std::uint32_t(v >> 32));
  m.m_companionIdB = int(std::uint32_t(v));
}

PairState* pairOf(const btPersistentManifold& m) {
  const std::uint64_t v = std::uint64_t(std::uint32_t(m.m_companionIdA)) << 32 | std::uint32_t(m.m_companionIdB);
  return reinterpret_cast<PairState*>(std::uintptr_t(v));
}

}  // namespace

void PhysicsImpl::manifoldStarted(btPersistentManifold* m, const ObjInfo& a, const ObjInfo& b) {
  if (m->getNumContacts() == 0 || pairOf(*m)) return;
  const btManifoldPoint& p = m->getContactPoint(0);
  ColliderRec* ca = resolve(a, p.m_index0);
  ColliderRec* cb = resolve(b, p.m_index1);
  if (!ca || !cb || ca == cb) return;
  PairState& s = pairs[pairKey(ca->id, cb->id)];
  setPairOf(*m, &s);
  if (s.manifolds == 0 && !s.reported) {
    s.idA = std::min(ca->id, cb->id);
    s.idB = std::max(ca->id, cb->id);
  }
  ++s.manifolds;
  s.trigger = ca->info.trigger || cb->info.trigger;
  const Vec3 n = fromBt(p.m_normalWorldOnB);  // from body1 toward body0 (ca)
  s.normalTowardA = ca->id == s.idA ? n : -n;
  s.point = fromBt(p.getPositionWorldOnB());
  touch(s);
}

void PhysicsImpl::manifoldEnded(btPersistentManifold* m) {
  PairState* s = pairOf(*m);
  if (!s) return;
  setPairOf(*m, nullptr);
  if (s->manifolds > 0) --s->manifolds;
  touch(*s);
}

Collider* PhysicsImpl::liveCollider(std::uint32_t id) const {
  ColliderRec* r = id < byId.size() ? byId[id] : nullptr;
  if (!r || r->role == Role::None || pendingDestroy(r->c)) return nullptr;
  return r->c;
}

void PhysicsImpl::forceExits(ColliderRec& r) {
  if (r.reported == 0) return;
  for (auto& [key, s] : pairs) {
    if (!s.reported || (s.idA != r.id && s.idB != r.id)) continue;
    ColliderRec* ra = byId[s.idA];
    ColliderRec* rb = byId[s.idB];
    s.reported = false;
    --ra->reported;
    --rb->reported;
    pending.push_back({key, nullptr, ra->c, ra->owner ? ra->owner->rb : nullptr, rb->c,
                       rb->owner ? rb->owner->rb : nullptr, s.trigger});
    touch(s);
  }
  runDelivery();
}

void PhysicsImpl::deliver() {
  scratchPairs.swap(touchedPairs);
  const size_t base = pending.size();
  for (PairState* s : scratchPairs) {
    s->touched = false;
    const bool desired = s->manifolds > 0 && liveCollider(s->idA) && liveCollider(s->idB);
    if (desired != s->reported) pending.push_back({pairKey(s->idA, s->idB), s, nullptr, nullptr, nullptr, nullptr, s->trigger});
  }
  std::sort(pending.begin() + long(base), pending.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
  runDelivery();
  // Pairs are let go here only: the events above and the manifolds still
  // counted hold them by address.
  for (PairState* s : scratchPairs)
    if (s->manifolds == 0 && !s->reported && !s->touched) pairs.erase(pairKey(s->idA, s->idB));
  scratchPairs.clear();
}

void PhysicsImpl::runDelivery() {
  if (delivering) return;
  delivering = true;
  for (size_t i = 0; i < pending.size(); ++i) {
    const Event e = pending[i];
    if (!e.pair) {
      notify(e.a, e.rbA, e.b, e.rbB, e.trigger, false, nullptr);
      continue;
    }
    PairState& s = *e.pair;
    Collider* a = liveCollider(s.idA);
    Collider* b = liveCollider(s.idB);
    const bool desired = s.manifolds > 0 && a && b;
    if (desired == s.reported) continue;
    ColliderRec* ra = byId[s.idA];
    ColliderRec* rb = byId[s.idB];
    if (!ra || !rb) continue;  // exits of a collider that left went out when it left
    s.reported = desired;
    const int d = desired ? 1 : -1;
    ra->reported += d;
    rb->reported += d;
    const PairState copy = s;
    notify(ra->c, ra->owner ? ra->owner->rb : nullptr, rb->c, rb->owner ? rb->owner->rb : nullptr, copy.trigger,
           desired, &copy);
  }
  pending.clear();
  delivering = false;
}

void PhysicsImpl::notify(Collider* a, Rigidbody* rbA, Collider* b, Rigidbody* rbB, bool trigger, bool enter,
                         const PairState* s) {
  auto side = [&](Collider* self, Rigidbody* selfBody, Collider* other, Rigidbody* otherBody, bool selfIsA) {
    GameObject* own = &self->gameObject();
    GameObject* holder = selfBody ? &selfBody->gameObject() : nullptr;
    if (holder == own) holder = nullptr;
    if (trigger) {
      auto call = [&](Component& c) {
        if (enter) c.onTriggerEnter(*other);
        else c.onTriggerExit(*other);
      };
      forEachReceiver(own, unloading, call);
      forEachReceiver(holder, unloading, call);
      return;
    }
    Collision col;
    col.collider = other;
    col.rigidbody = otherBody;
    if (enter && s) {
      col.point = s->point;
      col.normal = selfIsA ? s->normalTowardA : -s->normalTowardA;
    }
    const Vec3 vo = otherBody && otherBody->rec_ ? otherBody->velocity() : Vec3(0);
    const Vec3 vs = selfBody && selfBody->rec_ ? selfBody->velocity() : Vec3(0);
    col.relativeVelocity = vo - vs;
    auto call = [&](Component& c) {
      if (enter) c.onCollisionEnter(col);
      else c.onCollisionExit(col);
    };
    forEachReceiver(own, unloading, call);
    forEachReceiver(holder, unloading, call);
  };
  side(a, rbA, b, rbB, true);
  side(b, rbB, a, rbA, false);
}

// ---- queries ------------------------------------------------------------------

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjInfo* i = infoOf(o);
    if (i && i->kind == ObjInfo::kBody && i->body->solids.empty()) return false;
    return hitTriggers || !(i && i->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  bool hitTriggers;
  int child = -1;
};
}  // namespace

bool PhysicsImpl::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, bool hitTriggers) {
  const float len = glm::length(dir);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
  if (structureDirty) sync(lastDt);
  const float dist = std::min(maxDistance, 1e6f);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir / len * dist);
  RayCallback cb(from, to, hitTriggers);
  world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const ObjInfo* info = infoOf(cb.m_collisionObject);
  ColliderRec* r = info ? resolve(*info, cb.child) : nullptr;
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * dist;
  hit.collider = r ? r->c : nullptr;
  hit.rigidbody = r && r->owner ? r->owner->rb : nullptr;
  return true;
}

// ---- backend access -----------------------------------------------------------

namespace bullet {
btDiscreteDynamicsWorld* world(PhysicsWorld& w) { return &w.impl().world; }

btRigidBody* body(Rigidbody& rb) {
  if (!rb.isActiveAndEnabled()) return nullptr;
  PhysicsImpl& impl = PhysicsWorld::of(Engine::current()).impl();
  BodyRec* b = impl.addBody(&rb);
  if (impl.structureDirty || b->shapeDirty || !b->inWorld) impl.sync(impl.lastDt);
  return b->body.get();
}

Collider* colliderOf(const btCollisionObject* obj, int childIndex) {
  const ObjInfo* i = infoOf(obj);
  if (!i) return nullptr;
  ColliderRec* r = i->world->resolve(*i, childIndex);
  return r ? r->c : nullptr;
}
}  // namespace bullet

}  // namespace yw

#include "engine/physics/private/contact_solver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/physics/private/lanes.h"

namespace yw {

#if defined(__SSE2__)
namespace {

// Bullet's vectors are four floats, not always aligned; only x, y and z count.
using lanes::load;

inline float sumXyz(__m128 v) {
  v = lanes::xyz(v);
  v = _mm_add_ps(v, _mm_movehl_ps(v, v));
  return _mm_cvtss_f32(_mm_add_ss(v, _mm_shuffle_ps(v, v, 1)));
}

using Velocity = btVector3 btSolverBody::*;

// How fast a row's bodies approach along it, from the given velocities.
inline float along(const btSolverConstraint& c, __m128 linA, __m128 angA, __m128 linB, __m128 angB) {
  return sumXyz(_mm_add_ps(_mm_add_ps(_mm_mul_ps(load(c.m_contactNormal1), linA), _mm_mul_ps(load(c.m_relpos1CrossNormal), angA)),
                           _mm_add_ps(_mm_mul_ps(load(c.m_contactNormal2), linB), _mm_mul_ps(load(c.m_relpos2CrossNormal), angB))));
}

// The same from the velocity pair the row works on (the solver's velocity
// change, or the penetration push).
template <Velocity kLinear, Velocity kAngular>
inline float approach(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  return along(c, load(a.*kLinear), load(a.*kAngular), load(b.*kLinear), load(b.*kAngular));
}

// kUnit: every body of the solve moves freely on all axes (factors of one,
// which multiply nothing away).
template <Velocity kLinear, Velocity kAngular, bool kUnit>
inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;
  const __m128 s = _mm_set1_ps(impulse);
  __m128 lin = load(body.*kLinear);
  const __m128 linearStep = _mm_mul_ps(_mm_mul_ps(load(normal), load(body.m_invMass)), s);
  lin = _mm_add_ps(lin, kUnit ? linearStep : _mm_mul_ps(linearStep, load(body.m_linearFactor)));
  _mm_storeu_ps((body.*kLinear).m_floats, lin);
  __m128 ang = load(body.*kAngular);
  ang = _mm_add_ps(ang, _mm_mul_ps(load(angular), kUnit ? s : _mm_mul_ps(s, load(body.m_angularFactor))));
  _mm_storeu_ps((body.*kAngular).m_floats, ang);
}

// Applies the impulse to both bodies; returns the residual Bullet sums to
// decide whether the iterations have converged.
template <Velocity kLinear, Velocity kAngular, bool kUnit>
inline btScalar finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float delta,
                       float inverseJacobian) {
  apply<kLinear, kAngular, kUnit>(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  apply<kLinear, kAngular, kUnit>(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return delta * inverseJacobian;
}

constexpr Velocity kDeltaLinear = &btSolverBody::m_deltaLinearVelocity;
constexpr Velocity kDeltaAngular = &btSolverBody::m_deltaAngularVelocity;
constexpr Velocity kPush = &btSolverBody::m_pushVelocity;
constexpr Velocity kTurn = &btSolverBody::m_turnVelocity;

// A contact row has only a lower limit (it pushes, never pulls); friction
// and joint rows have both. Returns the row's residual, delta / jacDiagABInv,
// from the reciprocal the caller kept.
template <bool kUpperLimit, bool kUnit>
__attribute__((always_inline)) inline btScalar solveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c,
                                                        float inverseJacobian) {
  float delta = c.m_rhs - float(c.m_appliedImpulse) * c.m_cfm -
                approach<kDeltaLinear, kDeltaAngular>(a, b, c) * c.m_jacDiagABInv;
  const float applied = c.m_appliedImpulse;
  const float sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (kUpperLimit && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  return finish<kDeltaLinear, kDeltaAngular, kUnit>(a, b, c, delta, inverseJacobian);
}

// The row as Bullet calls it, for joints and the orders it shuffles.
template <bool kUpperLimit>
btScalar row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  return solveRow<kUpperLimit, false>(a, b, c, 1.0f / c.m_jacDiagABInv);
}

// The split impulse's pass: pushes bodies out of each other without adding
// to their velocities.
template <bool kUnit>
__attribute__((always_inline)) inline btScalar solveSplitRow(btSolverBody& a, btSolverBody& b,
                                                             const btSolverConstraint& c, float inverseJacobian) {
  if (c.m_rhsPenetration == 0) return 0;
  float delta = c.m_rhsPenetration - float(c.m_appliedPushImpulse) * c.m_cfm - approach<kPush, kTurn>(a, b, c) * c.m_jacDiagABInv;
  const float applied = c.m_appliedPushImpulse;
  const float sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    c.m_appliedPushImpulse = c.m_lowerLimit;
  } else {
    c.m_appliedPushImpulse = sum;
  }
  return finish<kPush, kTurn, kUnit>(a, b, c, delta, inverseJacobian);
}

btScalar splitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  return solveSplitRow<false>(a, b, c, 1.0f / c.m_jacDiagABInv);
}

// Rows [0, n) as two runs, [0, cut) and [cut, n), that move no body in
// common, solved alternately: each body meets its rows in the same order as
// in one run, so the results are the same, and the processor has two chains
// of work to overlap instead of one row waiting on the last.
template <class Row>
__attribute__((always_inline)) inline void solveInTwo(int n, int cut, Row&& row) {
  int i = 0, j = cut;
  if (cut > 0)
    while (i < cut && j < n) {
      row(i++);
      row(j++);
    }
  for (; i < cut; ++i) row(i);
  for (; j < n; ++j) row(j);
}

// One pass over every contact row, then every friction row bounded by its
// contact's impulse, each body's rows in their own order.
template <bool kUnit>
btScalar contactPass(btSolverBody* bodies, const btSolverConstraint* contactRows, int contacts, int contactCut,
                     btSolverConstraint* frictionRows, int frictions, int frictionCut, const float* inverse) {
  btScalar residual = 0;
  solveInTwo(contacts, contactCut, [&](int j) {
    const btSolverConstraint& c = contactRows[j];
    const btScalar r = solveRow<false, kUnit>(bodies[c.m_solverBodyIdA], bodies[c.m_solverBodyIdB], c, inverse[j]);
    residual = btMax(residual, r * r);
  });
  inverse += contacts;
  solveInTwo(frictions, frictionCut, [&](int j) {
    btSolverConstraint& f = frictionRows[j];
    const btScalar normal = contactRows[f.m_frictionIndex].m_appliedImpulse;
    if (normal <= 0) return;
    f.m_lowerLimit = -(f.m_friction * normal);
    f.m_upperLimit = f.m_friction * normal;
    const btScalar r = solveRow<true, kUnit>(bodies[f.m_solverBodyIdA], bodies[f.m_solverBodyIdB], f, inverse[j]);
    residual = btMax(residual, r * r);
  });
  return residual;
}

// Where rows [0, n) can be cut into two runs that move no body in common,
// nearest the middle; 0 where they cannot. A body without an original body
// (the one standing for everything fixed) is never moved by a row.
int independentCut(const btSolverConstraint* rows, int n, const btSolverBody* bodies, std::vector<int>& lastRow) {
  for (int j = 0; j < n; ++j) {
    lastRow[size_t(rows[j].m_solverBodyIdA)] = j;
    lastRow[size_t(rows[j].m_solverBodyIdB)] = j;
  }
  int reach = -1, best = 0, bestOff = n;
  for (int j = 0; j + 1 < n; ++j) {
    for (const int id : {rows[j].m_solverBodyIdA, rows[j].m_solverBodyIdB})
      if (bodies[id].m_originalBody) reach = std::max(reach, lastRow[size_t(id)]);
    const int off = std::abs(2 * (j + 1) - n);
    if (reach <= j && off < bestOff) best = j + 1, bestOff = off;
  }
  return best;
}

// `cut`: how many of the pushing rows come before the contact rows' cut.
template <bool kUnit>
btScalar splitPass(btSolverBody* bodies, const btSolverConstraint* contactRows, const std::vector<int>& pushing,
                   int cut, const float* inverse) {
  btScalar residual = 0;
  solveInTwo(int(pushing.size()), cut, [&](int k) {
    const int j = pushing[size_t(k)];
    const btSolverConstraint& c = contactRows[j];
    const btScalar r = solveSplitRow<kUnit>(bodies[c.m_solverBodyIdA], bodies[c.m_solverBodyIdB], c, inverse[j]);
    residual = btMax(residual, r * r);
  });
  return residual;
}

}  // namespace
#endif

namespace {
// Grows a pool to `size` with its memory written once, and empties it.
template <class T>
void preTouch(btAlignedObjectArray<T>& pool, int size) {
  pool.resizeNoInitialize(size);
  std::memset(static_cast<void*>(&pool[0]), 0, sizeof(T) * size_t(size));
  pool.resizeNoInitialize(0);
}
}  // namespace

ContactSolver::ContactSolver(bool interleave) {
  interleave_ = interleave;
  // The pools grow as a heap first lands, copying every row so far into
  // fresh memory in the middle of the busiest step; they start at a size a
  // busy level fills, already touched.
  preTouch(m_tmpSolverContactConstraintPool, 4096);
  preTouch(m_tmpSolverContactFrictionConstraintPool, 4096);
  preTouch(m_orderTmpConstraintPool, 4096);
  preTouch(m_orderFrictionConstraintPool, 4096);
  preTouch(m_tmpSolverBodyPool, 1024);
  inverseJacobians_.reserve(8192);
  pushingRows_.reserve(4096);
  lastRow_.reserve(1024);
}

btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDraw) {
#if defined(__SSE2__)
  // Contacts and their friction only, in Bullet's order (every contact row,
  // then every friction row bounded by its contact's impulse), without a
  // call through a pointer per row. Joints, rolling friction and shuffled
  // or interleaved orders take Bullet's own pass.
  if (ownPasses_ && iteration < info.m_numIterations) {
    // Unshuffled, Bullet's order pools are the rows' own order.
    btSolverBody* solverBodies = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    const btSolverConstraint* contactRows = contacts ? &m_tmpSolverContactConstraintPool[0] : nullptr;
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    btSolverConstraint* frictionRows = frictions ? &m_tmpSolverContactFrictionConstraintPool[0] : nullptr;
    const float* inverse = inverseJacobians_.data();
    return unitFactors_ ? contactPass<true>(solverBodies, contactRows, contacts, contactCut_, frictionRows, frictions,
                                            frictionCut_, inverse)
                        : contactPass<false>(solverBodies, contactRows, contacts, contactCut_, frictionRows, frictions,
                                             frictionCut_, inverse);
  }
#endif
  return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds,
                                                                    numManifolds, constraints, numConstraints, info,
                                                                    debugDraw);
}

void ContactSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                                  btPersistentManifold** manifolds, int numManifolds,
                                                                  btTypedConstraint** constraints, int numConstraints,
                                                                  const btContactSolverInfo& info,
                                                                  btIDebugDraw* debugDraw) {
#if defined(__SSE2__)
  // The penetration pushes, pass after pass until none changes or the passes
  // are used up, as Bullet does, with the row inlined.
  const int contacts = m_tmpSolverContactConstraintPool.size();
  if (info.m_splitImpulse && contacts > 0) {
    btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
    const btSolverConstraint* contactRows = &m_tmpSolverContactConstraintPool[0];
    const float* inverse = inverseJacobians_.data();
    // Only rows deeper than the split threshold push; the others leave every
    // pass unchanged, so the passes visit the pushing rows alone, in order.
    // A penetration pass is as much a chain of rows waiting on each other as
    // a velocity pass, so it runs in the same two runs.
    pushingRows_.clear();
    int cut = 0;
    for (int j = 0; j < contacts; ++j)
      if (contactRows[j].m_rhsPenetration != 0) {
        if (j < contactCut_) ++cut;
        pushingRows_.push_back(j);
      }
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
      const btScalar residual = unitFactors_ ? splitPass<true>(solverBodies, contactRows, pushingRows_, cut, inverse)
                                             : splitPass<false>(solverBodies, contactRows, pushingRows_, cut, inverse);
      if (residual <= info.m_leastSquaresResidualThreshold) break;
    }
    return;
  }
#endif
  btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDraw);
}

btScalar ContactSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDraw) {
  const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDraw);
#if defined(__SSE2__)
  setConstraintRowSolverGeneric(row<true>);
  setConstraintRowSolverLowerLimit(row<false>);
  m_resolveSplitPenetrationImpulse = splitRow;
  // Each pass divides by every row's fixed effective mass for its residual;
  // once per row here is enough.
  const int contacts = m_tmpSolverContactConstraintPool.size();
  const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
  inverseJacobians_.resize(size_t(contacts + frictions));
  for (int j = 0; j < contacts; ++j)
    inverseJacobians_[size_t(j)] = 1.0f / m_tmpSolverContactConstraintPool[j].m_jacDiagABInv;
  for (int j = 0; j < frictions; ++j)
    inverseJacobians_[size_t(contacts + j)] = 1.0f / m_tmpSolverContactFrictionConstraintPool[j].m_jacDiagABInv;
  const int modes = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  ownPasses_ = numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
               m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 && !(info.m_solverMode & modes);
  unitFactors_ = true;
  const btVector3 one(1, 1, 1);
  for (int j = 0; j < m_tmpSolverBodyPool.size() && unitFactors_; ++j)
    unitFactors_ = m_tmpSolverBodyPool[j].m_linearFactor == one && m_tmpSolverBodyPool[j].m_angularFactor == one;
  contactCut_ = frictionCut_ = 0;
  if (interleave_ && ownPasses_ && m_tmpSolverBodyPool.size() > 0) {
    lastRow_.resize(size_t(m_tmpSolverBodyPool.size()));
    contactCut_ = independentCut(contacts ? &m_tmpSolverContactConstraintPool[0] : nullptr, contacts,
                                 &m_tmpSolverBodyPool[0], lastRow_);
    // Friction rows made one to one with their contacts have the same bodies
    // in the same order, so the same cut.
    frictionCut_ = plainOnly_ && frictions == contacts
                       ? contactCut_
                       : independentCut(frictions ? &m_tmpSolverContactFrictionConstraintPool[0] : nullptr, frictions,
                                        &m_tmpSolverBodyPool[0], lastRow_);
  }
#endif
  return r;
}

// ---- solver bodies -------------------------------------------------------------

void ContactSolver::convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
  for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
  m_kinematicBodyUniqueIdToSolverBodyTable.resize(0);
  m_tmpSolverBodyPool.reserve(numBodies + 1);
  m_tmpSolverBodyPool.resizeNoInitialize(0);
  const btScalar dt = info.m_timeStep;
  const int gyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                         BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  for (int i = 0; i < numBodies; ++i) {
    btRigidBody* rb = btRigidBody::upcast(bodies[i]);
    if (rb && !rb->isStaticOrKinematicObject() && rb->getInvMass() != 0 && !(rb->getFlags() & gyroscopic)) {
      rb->setCompanionId(m_tmpSolverBodyPool.size());
      btSolverBody& b = m_tmpSolverBodyPool.expandNonInitializing();  // every field is set below
      b.internalGetDeltaLinearVelocity().setValue(0, 0, 0);
      b.internalGetDeltaAngularVelocity().setValue(0, 0, 0);
      b.internalGetPushVelocity().setValue(0, 0, 0);
      b.internalGetTurnVelocity().setValue(0, 0, 0);
      b.m_worldTransform = rb->getWorldTransform();
      const btScalar invMass = rb->getInvMass();
      b.internalSetInvMass(btVector3(invMass, invMass, invMass) * rb->getLinearFactor());
      b.m_originalBody = rb;
      b.m_angularFactor = rb->getAngularFactor();
      b.m_linearFactor = rb->getLinearFactor();
      b.m_linearVelocity = rb->getLinearVelocity();
      b.m_angularVelocity = rb->getAngularVelocity();
      b.m_externalForceImpulse = rb->getTotalForce() * invMass * dt;
      b.m_externalTorqueImpulse = rb->getTotalTorque() * rb->getInvInertiaTensorWorld() * dt;
      continue;
    }
    const int id = getOrInitSolverBody(*bodies[i], dt);
    if (!rb || !rb->getInvMass()) continue;
    btSolverBody& b = m_tmpSolverBodyPool[id];
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
      b.m_externalTorqueImpulse -=
          rb->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * rb->getInvInertiaTensorWorld() * dt;
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
      b.m_externalTorqueImpulse += rb->computeGyroscopicImpulseImplicit_World(dt);
    if (rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
      b.m_externalTorqueImpulse += rb->computeGyroscopicImpulseImplicit_Body(dt);
  }
}

// ---- setting up contact rows ------------------------------------------------

#if defined(__SSE2__)
namespace {

inline bool unitFactors(const btRigidBody* rb) {
  return !rb || (rb->getLinearFactor() == btVector3(1, 1, 1) && rb->getAngularFactor() == btVector3(1, 1, 1));
}

// The sliding direction is a small difference of dot products when a point
// barely slides, so those add in Bullet's order.
using lanes::sumInOrder;

// A body's velocities as the set-up reads them; all zero for the fixed body.
struct Motion {
  __m128 lin, ang;            // with the step's outside forces
  __m128 plainLin, plainAng;  // without them
  __m128 rowLin, rowAng;      // the solver body's own, outside forces only with a body
  explicit Motion(const btSolverBody& b) {
    const __m128 zero = _mm_setzero_ps();
    const bool body = b.m_originalBody;
    const __m128 l = load(b.m_linearVelocity), a = load(b.m_angularVelocity);
    rowLin = body ? _mm_add_ps(l, load(b.m_externalForceImpulse)) : l;
    rowAng = body ? _mm_add_ps(a, load(b.m_externalTorqueImpulse)) : a;
    lin = body ? rowLin : zero;
    ang = body ? rowAng : zero;
    plainLin = body ? l : zero;
    plainAng = body ? a : zero;
  }
};


inline __m128 cross(__m128 a, __m128 b) {
  const __m128 a1 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)), b1 = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 c = _mm_sub_ps(_mm_mul_ps(a, b1), _mm_mul_ps(a1, b));
  return _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 2, 1));
}

// The world inverse inertia is symmetric, so its rows serve as its columns.
inline __m128 timesInertia(const btMatrix3x3& m, __m128 v) { return lanes::weighted(load(m[0]), load(m[1]), load(m[2]), v); }

inline void store(btVector3& out, __m128 v) { _mm_storeu_ps(out.m_floats, v); }

// A row's body terms along `axis` (from A's side) and its inverse effective mass.
inline void rowAxes(btSolverConstraint& c, const btRigidBody* rb0, const btRigidBody* rb1, __m128 n, __m128 rel1,
                    __m128 rel2, btScalar relaxation, btScalar cfm) {
  const __m128 sign = _mm_set1_ps(-0.0f);
  float denom0 = 0, denom1 = 0;
  if (rb0) {
    const __m128 r = rel1;
    const __m128 t = cross(r, n);
    const __m128 a = _mm_mul_ps(timesInertia(rb0->getInvInertiaTensorWorld(), t), load(rb0->getAngularFactor()));
    store(c.m_contactNormal1, n);
    store(c.m_relpos1CrossNormal, t);
    store(c.m_angularComponentA, a);
    denom0 = rb0->getInvMass() + sumXyz(_mm_mul_ps(n, cross(a, r)));
  } else {
    c.m_contactNormal1.setZero();
    c.m_relpos1CrossNormal.setZero();
    c.m_angularComponentA.setZero();
  }
  if (rb1) {
    const __m128 r = rel2;
    const __m128 minus = _mm_xor_ps(n, sign);
    const __m128 t = cross(r, minus);
    const __m128 a = _mm_mul_ps(timesInertia(rb1->getInvInertiaTensorWorld(), t), load(rb1->getAngularFactor()));
    store(c.m_contactNormal2, minus);
    store(c.m_relpos2CrossNormal, t);
    store(c.m_angularComponentB, a);
    denom1 = rb1->getInvMass() + sumXyz(_mm_mul_ps(n, cross(_mm_xor_ps(a, sign), r)));
  } else {
    c.m_contactNormal2.setZero();
    c.m_relpos2CrossNormal.setZero();
    c.m_angularComponentB.setZero();
  }
  c.m_jacDiagABInv = relaxation / (denom0 + denom1 + cfm);
}
}  // namespace

bool ContactSolver::plainContacts(const btPersistentManifold& m) const {
  const int special = btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION;
  if (m.getBody0()->hasAnisotropicFriction(special) || m.getBody1()->hasAnisotropicFriction(special)) return false;
  if (!unitFactors(btRigidBody::upcast(m.getBody0())) || !unitFactors(btRigidBody::upcast(m.getBody1()))) return false;
  for (int j = 0; j < m.getNumContacts(); ++j) {
    const btManifoldPoint& cp = m.getContactPoint(j);
    if (cp.m_contactPointFlags != 0 || cp.m_combinedRollingFriction > 0) return false;
  }
  return true;
}

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds,
                                    const btContactSolverInfo& info) {
  const int modes = SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                    SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
  plainOnly_ = true;
  for (int i = 0; i < numManifolds; ++i) {
    if (!(info.m_solverMode & modes) && plainContacts(*manifolds[i])) {
      convertPlainContact(*manifolds[i], info);
    } else {
      convertContact(manifolds[i], info);
      plainOnly_ = false;
    }
  }
}

// Bullet's rows for a contact (a push along the normal, with restitution,
// warm start and the position error split off when asked) and its one
// friction row along the sliding direction, with unit body factors.
void ContactSolver::convertPlainContact(btPersistentManifold& m, const btContactSolverInfo& info) {
  btCollisionObject* colObj0 = const_cast<btCollisionObject*>(m.getBody0());
  btCollisionObject* colObj1 = const_cast<btCollisionObject*>(m.getBody1());
  const int idA = getOrInitSolverBody(*colObj0, info.m_timeStep);
  const int idB = getOrInitSolverBody(*colObj1, info.m_timeStep);
  btSolverBody& bodyA = m_tmpSolverBodyPool[idA];
  btSolverBody& bodyB = m_tmpSolverBodyPool[idB];
  if (bodyA.m_invMass.fuzzyZero() && bodyB.m_invMass.fuzzyZero()) return;
  const btRigidBody* rb0 = bodyA.m_originalBody;
  const btRigidBody* rb1 = bodyB.m_originalBody;
  const btScalar invStep = btScalar(1) / info.m_timeStep;
  const btScalar cfm = info.m_globalCfm * invStep;
  const btScalar relaxation = info.m_sor;
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
  const Motion a(bodyA), b(bodyB);
  const __m128 originA = load(colObj0->getWorldTransform().getOrigin());
  const __m128 originB = load(colObj1->getWorldTransform().getOrigin());

  for (int j = 0; j < m.getNumContacts(); ++j) {
    btManifoldPoint& cp = m.getContactPoint(j);
    if (cp.getDistance() > m.getContactProcessingThreshold()) continue;
    const __m128 n = load(cp.m_normalWorldOnB);
    const __m128 rel1 = _mm_sub_ps(load(cp.getPositionWorldOnA()), originA);
    const __m128 rel2 = _mm_sub_ps(load(cp.getPositionWorldOnB()), originB);
    const __m128 vel = _mm_sub_ps(_mm_add_ps(a.lin, cross(a.ang, rel1)), _mm_add_ps(b.lin, cross(b.ang, rel2)));
    const float relVel = sumInOrder(_mm_mul_ps(n, vel));

    const int contactIndex = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& c = m_tmpSolverContactConstraintPool.expandNonInitializing();
    c.m_solverBodyIdA = idA;
    c.m_solverBodyIdB = idB;
    c.m_originalContactPoint = &cp;
    rowAxes(c, rb0, rb1, n, rel1, rel2, relaxation, cfm);
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    c.m_friction = cp.m_combinedFriction;
    // Bounce from the approach speed before this step's outside forces; a
    // material without bounce comes to none whatever the speed.
    btScalar restitution = 0;
    if (cp.m_combinedRestitution != 0) {
      const __m128 before =
          _mm_sub_ps(_mm_add_ps(a.plainLin, cross(a.plainAng, rel1)), _mm_add_ps(b.plainLin, cross(b.plainAng, rel2)));
      const float bounceVel = sumXyz(_mm_mul_ps(n, before));
      restitution = btFabs(bounceVel) < info.m_restitutionVelocityThreshold ? 0 : cp.m_combinedRestitution * -bounceVel;
      if (restitution <= 0) restitution = 0;
    }
    if (warm) {
      c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
      // The warm start's push, as a pass applies an impulse (sign flips are exact).
      apply<kDeltaLinear, kDeltaAngular, false>(bodyA, c.m_contactNormal1, c.m_angularComponentA, c.m_appliedImpulse);
      apply<kDeltaLinear, kDeltaAngular, false>(bodyB, c.m_contactNormal2, c.m_angularComponentB, c.m_appliedImpulse);
    } else {
      c.m_appliedImpulse = 0;
    }
    c.m_appliedPushImpulse = 0;
    const float approach = along(c, a.rowLin, a.rowAng, b.rowLin, b.rowAng);
    const bool split = info.m_splitImpulse && penetration <= info.m_splitImpulsePenetrationThreshold;
    const btScalar erp = split ? info.m_erp2 : info.m_erp;
    btScalar positionalError = 0, velocityError = restitution - approach;
    if (penetration > 0) velocityError -= penetration * invStep;
    else positionalError = -penetration * erp * invStep;
    const btScalar penetrationImpulse = positionalError * c.m_jacDiagABInv;
    const btScalar velocityImpulse = velocityError * c.m_jacDiagABInv;
    c.m_rhs = split ? velocityImpulse : penetrationImpulse + velocityImpulse;
    c.m_rhsPenetration = split ? penetrationImpulse : 0;
    c.m_cfm = cfm * c.m_jacDiagABInv;
    c.m_lowerLimit = 0;
    c.m_upperLimit = 1e10f;
    c.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();

    // Friction against the sliding direction, or any direction across the
    // normal when the point barely slides.
    const __m128 lateral = _mm_sub_ps(vel, _mm_mul_ps(n, _mm_set1_ps(relVel)));
    const float slide = sumInOrder(_mm_mul_ps(lateral, lateral));
    if (slide > SIMD_EPSILON) store(cp.m_lateralFrictionDir1, _mm_mul_ps(lateral, _mm_set1_ps(1 / btSqrt(slide))));
    else btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    f.m_frictionIndex = contactIndex;
    f.m_solverBodyIdA = idA;
    f.m_solverBodyIdB = idB;
    f.m_friction = cp.m_combinedFriction;
    f.m_originalContactPoint = nullptr;
    f.m_appliedImpulse = 0;
    f.m_appliedPushImpulse = 0;
    rowAxes(f, rb0, rb1, load(cp.m_lateralFrictionDir1), rel1, rel2, relaxation, 0);
    f.m_rhs = -along(f, a.lin, a.plainAng, b.lin, b.plainAng) * f.m_jacDiagABInv;
    f.m_rhsPenetration = 0;
    f.m_cfm = 0;
    f.m_lowerLimit = -f.m_friction;
    f.m_upperLimit = f.m_friction;
    // Friction starts cold, as Bullet's does in this mode.
  }
}

#endif

}  // namespace yw

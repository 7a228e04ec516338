#include "engine/physics/private/contact_solver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yw {

#if defined(__SSE2__)
namespace {

// Bullet's vectors are four floats, not always aligned; only x, y and z count.
inline __m128 load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

inline float sumXyz(__m128 v) {
  v = _mm_and_ps(v, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)));
  v = _mm_add_ps(v, _mm_movehl_ps(v, v));
  return _mm_cvtss_f32(_mm_add_ss(v, _mm_shuffle_ps(v, v, 1)));
}

using Velocity = btVector3 btSolverBody::*;

// How fast the row's two bodies approach along it, from the velocity pair
// the row works on (the solver's velocity change, or the penetration push).
template <Velocity kLinear, Velocity kAngular>
inline float approach(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  return sumXyz(_mm_add_ps(_mm_add_ps(_mm_mul_ps(load(c.m_contactNormal1), load(a.*kLinear)),
                                      _mm_mul_ps(load(c.m_relpos1CrossNormal), load(a.*kAngular))),
                           _mm_add_ps(_mm_mul_ps(load(c.m_contactNormal2), load(b.*kLinear)),
                                      _mm_mul_ps(load(c.m_relpos2CrossNormal), load(b.*kAngular)))));
}

template <Velocity kLinear, Velocity kAngular>
inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;
  const __m128 s = _mm_set1_ps(impulse);
  __m128 lin = load(body.*kLinear);
  lin = _mm_add_ps(lin, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(load(normal), load(body.m_invMass)), s), load(body.m_linearFactor)));
  _mm_storeu_ps((body.*kLinear).m_floats, lin);
  __m128 ang = load(body.*kAngular);
  ang = _mm_add_ps(ang, _mm_mul_ps(load(angular), _mm_mul_ps(s, load(body.m_angularFactor))));
  _mm_storeu_ps((body.*kAngular).m_floats, ang);
}

// Applies the impulse to both bodies; returns the residual Bullet sums to
// decide whether the iterations have converged.
template <Velocity kLinear, Velocity kAngular>
inline btScalar finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float delta) {
  apply<kLinear, kAngular>(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  apply<kLinear, kAngular>(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return delta * (1.0f / c.m_jacDiagABInv);
}

constexpr Velocity kDeltaLinear = &btSolverBody::m_deltaLinearVelocity;
constexpr Velocity kDeltaAngular = &btSolverBody::m_deltaAngularVelocity;
constexpr Velocity kPush = &btSolverBody::m_pushVelocity;
constexpr Velocity kTurn = &btSolverBody::m_turnVelocity;

// A contact row has only a lower limit (it pushes, never pulls); friction
// and joint rows have both.
template <bool kUpperLimit>
btScalar row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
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
  return finish<kDeltaLinear, kDeltaAngular>(a, b, c, delta);
}

// The split impulse's pass: pushes bodies out of each other without adding
// to their velocities.
btScalar splitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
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
  return finish<kPush, kTurn>(a, b, c, delta);
}

}  // namespace
#endif

btScalar ContactSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDraw) {
#if defined(__SSE2__)
  // Contacts and their friction only, in Bullet's order (every contact row,
  // then every friction row bounded by its contact's impulse), without a
  // call through a pointer per row. Joints, rolling friction and shuffled
  // or interleaved orders take Bullet's own pass.
  const int modes = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
  if (numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
      m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 && !(info.m_solverMode & modes) &&
      iteration < info.m_numIterations) {
    btSolverBody* solverBodies = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
    btScalar residual = 0;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
      const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
      const btScalar r = row<false>(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c);
      residual = btMax(residual, r * r);
    }
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
      btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
      const btScalar normal = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
      if (normal <= 0) continue;
      f.m_lowerLimit = -(f.m_friction * normal);
      f.m_upperLimit = f.m_friction * normal;
      const btScalar r = row<true>(solverBodies[f.m_solverBodyIdA], solverBodies[f.m_solverBodyIdB], f);
      residual = btMax(residual, r * r);
    }
    return residual;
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
    for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
      btScalar residual = 0;
      for (int j = 0; j < contacts; ++j) {
        const btSolverConstraint& c = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        const btScalar r = splitRow(solverBodies[c.m_solverBodyIdA], solverBodies[c.m_solverBodyIdB], c);
        residual = btMax(residual, r * r);
      }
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
#endif
  return r;
}

// ---- setting up contact rows ------------------------------------------------

#if defined(__SSE2__)
namespace {

inline bool unitFactors(const btRigidBody* rb) {
  return !rb || (rb->getLinearFactor() == btVector3(1, 1, 1) && rb->getAngularFactor() == btVector3(1, 1, 1));
}

// The speed of a body's point at `rel` before this step's impulses, with the
// step's outside forces in.
inline btVector3 pointVelocity(const btSolverBody& b, const btVector3& rel) {
  if (!b.m_originalBody) return btVector3(0, 0, 0);
  return b.m_linearVelocity + b.m_externalForceImpulse + (b.m_angularVelocity + b.m_externalTorqueImpulse).cross(rel);
}

inline void push(btSolverBody& b, const btVector3& linear, const btVector3& angular, btScalar impulse) {
  b.m_deltaLinearVelocity += linear * impulse * b.m_linearFactor;
  b.m_deltaAngularVelocity += angular * (impulse * b.m_angularFactor);
}

inline __m128 cross(__m128 a, __m128 b) {
  const __m128 a1 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)), b1 = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  const __m128 c = _mm_sub_ps(_mm_mul_ps(a, b1), _mm_mul_ps(a1, b));
  return _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 0, 2, 1));
}

// The world inverse inertia is symmetric, so its rows serve as its columns.
inline __m128 timesInertia(const btMatrix3x3& m, __m128 v) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(load(m[0]), _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0))),
                               _mm_mul_ps(load(m[1]), _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)))),
                    _mm_mul_ps(load(m[2]), _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2))));
}

inline void store(btVector3& out, __m128 v) { _mm_storeu_ps(out.m_floats, v); }

// A row's body terms along `axis` (from A's side) and its inverse effective mass.
inline void rowAxes(btSolverConstraint& c, const btRigidBody* rb0, const btRigidBody* rb1, const btVector3& axis,
                    const btVector3& rel1, const btVector3& rel2, btScalar relaxation, btScalar cfm) {
  const __m128 n = load(axis);
  const __m128 sign = _mm_set1_ps(-0.0f);
  float denom0 = 0, denom1 = 0;
  if (rb0) {
    const __m128 r = load(rel1);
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
    const __m128 r = load(rel2);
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
  for (int i = 0; i < numManifolds; ++i) {
    if (!(info.m_solverMode & modes) && plainContacts(*manifolds[i])) convertPlainContact(*manifolds[i], info);
    else convertContact(manifolds[i], info);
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
  const btVector3 zero(0, 0, 0);
  const btVector3& forceA = rb0 ? bodyA.m_externalForceImpulse : zero;
  const btVector3& torqueA = rb0 ? bodyA.m_externalTorqueImpulse : zero;
  const btVector3& forceB = rb1 ? bodyB.m_externalForceImpulse : zero;
  const btVector3& torqueB = rb1 ? bodyB.m_externalTorqueImpulse : zero;

  for (int j = 0; j < m.getNumContacts(); ++j) {
    btManifoldPoint& cp = m.getContactPoint(j);
    if (cp.getDistance() > m.getContactProcessingThreshold()) continue;
    const btVector3 rel1 = cp.getPositionWorldOnA() - colObj0->getWorldTransform().getOrigin();
    const btVector3 rel2 = cp.getPositionWorldOnB() - colObj1->getWorldTransform().getOrigin();
    const btVector3 vel = pointVelocity(bodyA, rel1) - pointVelocity(bodyB, rel2);
    const btScalar relVel = cp.m_normalWorldOnB.dot(vel);

    const int contactIndex = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& c = m_tmpSolverContactConstraintPool.expandNonInitializing();
    c.m_solverBodyIdA = idA;
    c.m_solverBodyIdB = idB;
    c.m_originalContactPoint = &cp;
    rowAxes(c, rb0, rb1, cp.m_normalWorldOnB, rel1, rel2, relaxation, cfm);
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    c.m_friction = cp.m_combinedFriction;
    // Bounce from the approach speed before this step's outside forces.
    const btVector3 before = (rb0 ? bodyA.m_linearVelocity + bodyA.m_angularVelocity.cross(rel1) : zero) -
                             (rb1 ? bodyB.m_linearVelocity + bodyB.m_angularVelocity.cross(rel2) : zero);
    const btScalar bounceVel = cp.m_normalWorldOnB.dot(before);
    btScalar restitution =
        btFabs(bounceVel) < info.m_restitutionVelocityThreshold ? 0 : cp.m_combinedRestitution * -bounceVel;
    if (restitution <= 0) restitution = 0;
    if (warm) {
      c.m_appliedImpulse = cp.m_appliedImpulse * info.m_warmstartingFactor;
      if (rb0) push(bodyA, c.m_contactNormal1 * bodyA.internalGetInvMass(), c.m_angularComponentA, c.m_appliedImpulse);
      if (rb1) push(bodyB, -c.m_contactNormal2 * bodyB.internalGetInvMass(), -c.m_angularComponentB, -btScalar(c.m_appliedImpulse));
    } else {
      c.m_appliedImpulse = 0;
    }
    c.m_appliedPushImpulse = 0;
    const btScalar approach = c.m_contactNormal1.dot(bodyA.m_linearVelocity + forceA) +
                              c.m_relpos1CrossNormal.dot(bodyA.m_angularVelocity + torqueA) +
                              c.m_contactNormal2.dot(bodyB.m_linearVelocity + forceB) +
                              c.m_relpos2CrossNormal.dot(bodyB.m_angularVelocity + torqueB);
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
    cp.m_lateralFrictionDir1 = vel - cp.m_normalWorldOnB * relVel;
    const btScalar slide = cp.m_lateralFrictionDir1.length2();
    if (slide > SIMD_EPSILON) cp.m_lateralFrictionDir1 *= 1 / btSqrt(slide);
    else btPlaneSpace1(cp.m_normalWorldOnB, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    f.m_frictionIndex = contactIndex;
    f.m_solverBodyIdA = idA;
    f.m_solverBodyIdB = idB;
    f.m_friction = cp.m_combinedFriction;
    f.m_originalContactPoint = nullptr;
    f.m_appliedImpulse = 0;
    f.m_appliedPushImpulse = 0;
    rowAxes(f, rb0, rb1, cp.m_lateralFrictionDir1, rel1, rel2, relaxation, 0);
    const btScalar slideVel = f.m_contactNormal1.dot(rb0 ? bodyA.m_linearVelocity + bodyA.m_externalForceImpulse : zero) +
                              f.m_relpos1CrossNormal.dot(rb0 ? bodyA.m_angularVelocity : zero) +
                              f.m_contactNormal2.dot(rb1 ? bodyB.m_linearVelocity + bodyB.m_externalForceImpulse : zero) +
                              f.m_relpos2CrossNormal.dot(rb1 ? bodyB.m_angularVelocity : zero);
    f.m_rhs = -slideVel * f.m_jacDiagABInv;
    f.m_rhsPenetration = 0;
    f.m_cfm = 0;
    f.m_lowerLimit = -f.m_friction;
    f.m_upperLimit = f.m_friction;
    // Friction starts cold, as Bullet's does in this mode.
  }
}

#endif

}  // namespace yw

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

}  // namespace yw

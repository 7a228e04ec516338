#pragma once
// Internal: Bullet's sequential-impulse solver with its per-row updates done
// four lanes at a time. The distributed Bullet is built without SIMD, and
// solving rows is a third of a busy step; the rows' arithmetic is unchanged.
#include <btBulletDynamicsCommon.h>

namespace yw {

class ContactSolver : public btSequentialImpulseConstraintSolver {
 protected:
  // Bullet picks its row functions again while setting up each solve.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
};

}  // namespace yw

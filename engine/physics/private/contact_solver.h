#pragma once
// Internal: Bullet's sequential-impulse solver with its per-row updates done
// four lanes at a time. The distributed Bullet is built without SIMD, and
// solving rows is a third of a busy step; the rows' arithmetic is unchanged.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace yw {

class ContactSolver : public btSequentialImpulseConstraintSolver {
 public:
  // `interleave`: solve rows of bodies that share nothing side by side (the
  // same results; off only to check that).
  explicit ContactSolver(bool interleave = true);

 protected:
  // Bullet picks its row functions again while setting up each solve.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
#if defined(__SSE2__)
  // Contact and friction rows are set up here for manifolds whose points and
  // bodies use nothing but plain contacts; others take Bullet's conversion.
  void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
#endif
  // A plain dynamic body's solver body is filled in here, as Bullet fills it;
  // other bodies take Bullet's calls.
  void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDraw) override;
#if defined(__SSE2__)
 private:
  bool plainContacts(const btPersistentManifold& m) const;
  void convertPlainContact(btPersistentManifold& m, const btContactSolverInfo& info);
  std::vector<float> inverseJacobians_;  // contact rows, then friction rows
  std::vector<int> pushingRows_;         // contact rows the split impulse pushes apart
  bool ownPasses_ = false;               // contacts and friction only, each body's rows in Bullet's order
  bool unitFactors_ = false;             // no body of the solve has an axis locked
  int contactCut_ = 0;                   // where the rows split into two runs sharing no moving body
  int frictionCut_ = 0;
  bool plainOnly_ = false;  // every row came from convertPlainContact: friction j is contact j's
  std::vector<int> lastRow_;             // per solver body, scratch
  bool interleave_ = true;
#endif
};

}  // namespace yw

// The engine's world and solver do some of Bullet's per-body work inline
// (motion, box bounds, solver bodies); the results must be Bullet's to the
// bit. The same small scene steps in the engine's world and in Bullet's own,
// with the same solver rows, and every body's state is compared exactly.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/private/contact_solver.h"
#include "engine/physics/private/physics_impl.h"

namespace {

using namespace yw;

// The engine's solver rows with Bullet's own body conversion.
struct BulletBodiesSolver : ContactSolver {
 protected:
  void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override {
    btSequentialImpulseConstraintSolver::convertBodies(bodies, numBodies, info);
  }
};

struct Shapes {
  btBoxShape ground{btVector3(20, 0.5f, 20)};
  btBoxShape cube{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape slab{btVector3(1.0f, 0.2f, 0.6f)};
  btSphereShape ball{0.4f};
};

template <class World, class Solver>
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  Solver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* platform = nullptr;

  Scene(Shapes& s, bool ccd) {
    // As the engine sets up its world: bodies asleep after one second (a
    // process-wide setting), bounds of asleep bodies left as they are.
    gDeactivationTime = 1.0f;
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.8f, 0));
    add(s.ground, 0, btVector3(0, -0.5f, 0), btQuaternion::getIdentity());
    platform = add(s.slab, 0, btVector3(-3, 0.2f, 0), btQuaternion::getIdentity());
    platform->setCollisionFlags(platform->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    platform->setActivationState(DISABLE_DEACTIVATION);
    // A leaning column, a tumbling slab, a spinning cube, a ball and a cube
    // riding the moving platform.
    for (int i = 0; i < 4; ++i)
      add(s.cube, 1.3f, btVector3(0.05f * float(i), 0.5f + 1.02f * float(i), 0), btQuaternion(btVector3(0, 1, 0), 0.2f * float(i)));
    btRigidBody* slab = add(s.slab, 2.7f, btVector3(2, 3, 1), btQuaternion(btVector3(1, 0, 1).normalized(), 0.7f));
    slab->setAngularVelocity(btVector3(1, 4, -2));
    btRigidBody* spinner = add(s.cube, 1.1f, btVector3(-1, 2, 2), btQuaternion(btVector3(0, 0, 1), 0.4f));
    spinner->setAngularVelocity(btVector3(0, 12, 0));
    spinner->setFlags(0);  // no gyroscopic term: the inline conversion
    btRigidBody* ball = add(s.ball, 0.7f, btVector3(1, 1.5f, -1), btQuaternion::getIdentity());
    ball->setLinearVelocity(btVector3(-2, 0, 1));
    if (ccd) {
      ball->setCcdMotionThreshold(0.01f);
      ball->setCcdSweptSphereRadius(0.2f);
    }
    btRigidBody* rider = add(s.cube, 0.9f, btVector3(-3, 0.95f, 0), btQuaternion::getIdentity());
    rider->setFlags(0);
  }
  ~Scene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  btRigidBody* add(btCollisionShape& shape, btScalar mass, const btVector3& at, const btQuaternion& turn) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, &shape, inertia);
    ci.m_startWorldTransform = btTransform(turn, at);
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  void step(int n) {
    // The platform slides along x, carrying its speed into its contacts.
    const btVector3 speed(1.5f, 0, 0);
    btTransform t = platform->getWorldTransform();
    t.setOrigin(t.getOrigin() + speed * 0.02f);
    platform->setWorldTransform(t);
    platform->setInterpolationWorldTransform(t);
    platform->setLinearVelocity(n < 60 ? speed : btVector3(0, 0, 0));
    world.stepSimulation(0.02f, 0, 0.02f);
  }

  // Every body's pose, speeds, inverse inertia, broadphase bounds and
  // activation, as raw bits.
  static constexpr size_t kValuesPerBody = 34;
  std::vector<std::uint32_t> state() const {
    std::vector<std::uint32_t> out;
    auto put = [&](const btScalar* p, int n) {
      for (int i = 0; i < n; ++i) {
        std::uint32_t u;
        std::memcpy(&u, p + i, sizeof u);
        out.push_back(u);
      }
    };
    for (const auto& b : bodies) {
      const btTransform& t = b->getWorldTransform();
      for (int r = 0; r < 3; ++r) put(&t.getBasis()[r][0], 3);
      put(&t.getOrigin()[0], 3);
      put(&b->getLinearVelocity()[0], 3);
      put(&b->getAngularVelocity()[0], 3);
      for (int r = 0; r < 3; ++r) put(&b->getInvInertiaTensorWorld()[r][0], 3);
      put(&b->getBroadphaseHandle()->m_aabbMin[0], 3);
      put(&b->getBroadphaseHandle()->m_aabbMax[0], 3);
      out.push_back(std::uint32_t(b->getActivationState()));
    }
    return out;
  }
};

TEST(DynamicsWorldExactness, StepsLikeBulletsOwnWorldToTheBit) {
  struct Case {
    const char* name;
    bool ccd;  // one body with continuous collision: Bullet's motion path
  };
  const Case cases[] = {{"plain bodies", false}, {"a body with continuous collision", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shapes shapes;
    Scene<DynamicsWorld, ContactSolver> ours(shapes, c.ccd);
    Scene<btDiscreteDynamicsWorld, BulletBodiesSolver> bullet(shapes, c.ccd);
    for (int n = 0; n < 150; ++n) {
      ours.step(n);
      bullet.step(n);
      const std::vector<std::uint32_t> a = ours.state(), b = bullet.state();
      ASSERT_EQ(a.size(), b.size());
      size_t first = 0;
      while (first < a.size() && a[first] == b[first]) ++first;
      ASSERT_EQ(first, a.size()) << "step " << n << ": body " << first / ours.kValuesPerBody << " differs at value "
                                  << first % ours.kValuesPerBody;
    }
    // The scene did move (the tumbling slab fell, the ball rolled) and the
    // spinner came to rest and fell asleep, so asleep bodies were compared too.
    EXPECT_LT(ours.bodies[6]->getWorldTransform().getOrigin().y(), 1.0f);
    EXPECT_LT(ours.bodies[8]->getWorldTransform().getOrigin().x(), 0.9f);
    EXPECT_EQ(ours.bodies[7]->getActivationState(), ISLAND_SLEEPING);
  }
}

// Rows of bodies that share nothing are solved side by side; each body must
// still meet its rows in Bullet's order, so the results equal one run's.
struct OneRunSolver : ContactSolver {
  OneRunSolver() : ContactSolver(false) {}
};

TEST(DynamicsWorldExactness, RowsSolvedSideBySideGiveOneRunsResults) {
  Shapes shapes;
  Scene<DynamicsWorld, ContactSolver> sideBySide(shapes, false);
  Scene<DynamicsWorld, OneRunSolver> oneRun(shapes, false);
  // More columns, apart and touching, so the rows split in several places.
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) {
      const btVector3 at(4.0f + 1.05f * float(c), 0.5f + 1.01f * float(i), -2.0f + 0.1f * float(i));
      sideBySide.add(shapes.cube, 1.0f, at, btQuaternion(btVector3(0, 1, 0), 0.1f * float(c + i)));
      oneRun.add(shapes.cube, 1.0f, at, btQuaternion(btVector3(0, 1, 0), 0.1f * float(c + i)));
    }
  for (int n = 0; n < 150; ++n) {
    sideBySide.step(n);
    oneRun.step(n);
    ASSERT_EQ(sideBySide.state(), oneRun.state()) << "step " << n;
  }
}

}  // namespace

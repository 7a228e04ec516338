#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/private/overlap_dispatcher.h"

namespace yw {
namespace {

int gStarted = 0, gEnded = 0;

// Two boxes in a bare collision world with the engine's dispatcher. A custom
// material flag (with no material callback installed) sends the pair through
// Bullet's own point insertion, which the box pairs' own must match exactly.
struct BoxPair {
  btDefaultCollisionConfiguration config;
  OverlapDispatcher dispatcher{&config, [](const btCollisionObject* o) { return !o->hasContactResponse(); }};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape floorShape{btVector3(0.6f, 0.25f, 0.6f)};
  btBoxShape boxShape{btVector3(0.5f, 0.3f, 0.4f)};
  btCollisionObject floor, box;

  explicit BoxPair(bool bulletPath) {
    floor.setCollisionShape(&floorShape);
    floor.setFriction(0.7f);
    floor.setRestitution(0.2f);
    floor.setRollingFriction(0.05f);
    box.setCollisionShape(&boxShape);
    box.setFriction(0.9f);
    box.setRestitution(0.4f);
    box.setSpinningFriction(0.03f);
    if (bulletPath) box.setCollisionFlags(box.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    world.addCollisionObject(&floor);
    world.addCollisionObject(&box);
  }

  void step(const btTransform& pose, int n) {
    box.setWorldTransform(pose);
    world.updateAabbs();
    world.performDiscreteCollisionDetection();
    // Stand-in for the solver: the impulses a kept point must carry over.
    if (btPersistentManifold* m = manifold())
      for (int i = 0; i < m->getNumContacts(); ++i) {
        btManifoldPoint& p = m->getContactPoint(i);
        p.m_appliedImpulse = float(n) + float(i) / 8;
        p.m_appliedImpulseLateral1 = float(n) * 0.5f;
        p.m_appliedImpulseLateral2 = -float(i);
        p.m_prevRHS = float(n) * 0.25f;
      }
  }

  btPersistentManifold* manifold() {
    return dispatcher.getNumManifolds() > 0 ? dispatcher.getManifoldByIndexInternal(0) : nullptr;
  }
};

bool sameVector(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSamePoint(const btManifoldPoint& p, const btManifoldPoint& q) {
  EXPECT_TRUE(sameVector(p.m_localPointA, q.m_localPointA));
  EXPECT_TRUE(sameVector(p.m_localPointB, q.m_localPointB));
  EXPECT_TRUE(sameVector(p.m_positionWorldOnA, q.m_positionWorldOnA));
  EXPECT_TRUE(sameVector(p.m_positionWorldOnB, q.m_positionWorldOnB));
  EXPECT_TRUE(sameVector(p.m_normalWorldOnB, q.m_normalWorldOnB));
  // Not the friction directions: no point caches one (the flags, compared
  // below, say so), so every solve works them out before reading them.
  EXPECT_EQ(p.m_distance1, q.m_distance1);
  EXPECT_EQ(p.m_combinedFriction, q.m_combinedFriction);
  EXPECT_EQ(p.m_combinedRestitution, q.m_combinedRestitution);
  EXPECT_EQ(p.m_combinedRollingFriction, q.m_combinedRollingFriction);
  EXPECT_EQ(p.m_combinedSpinningFriction, q.m_combinedSpinningFriction);
  EXPECT_EQ(p.m_partId0, q.m_partId0);
  EXPECT_EQ(p.m_partId1, q.m_partId1);
  EXPECT_EQ(p.m_index0, q.m_index0);
  EXPECT_EQ(p.m_index1, q.m_index1);
  EXPECT_EQ(p.m_contactPointFlags, q.m_contactPointFlags);
  EXPECT_EQ(p.m_appliedImpulse, q.m_appliedImpulse);
  EXPECT_EQ(p.m_appliedImpulseLateral1, q.m_appliedImpulseLateral1);
  EXPECT_EQ(p.m_appliedImpulseLateral2, q.m_appliedImpulseLateral2);
  EXPECT_EQ(p.m_prevRHS, q.m_prevRHS);
  EXPECT_EQ(p.m_lifeTime, q.m_lifeTime);
  EXPECT_EQ(p.m_userPersistentData, q.m_userPersistentData);
}

// A box wandering over a smaller floor block: resting, tilting onto edges and
// corners, hanging over the sides (clipped patches of more than four points)
// and lifting off, so points are matched, added, dropped from a full manifold
// and removed, and the pair starts and ends contact.
TEST(BoxBoxContacts, PointsMatchBulletsInsertion) {
  const ContactStartedCallback savedStarted = gContactStartedCallback;
  const ContactEndedCallback savedEnded = gContactEndedCallback;
  gContactStartedCallback = [](btPersistentManifold* const&) { ++gStarted; };
  gContactEndedCallback = [](btPersistentManifold* const&) { ++gEnded; };

  BoxPair ours(false), bullet(true);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-1, 1);
  btVector3 at(0, 0.54f, 0);
  btVector3 tilt(0, 0, 0);
  int startedOurs = 0, endedOurs = 0, startedBullet = 0, endedBullet = 0;
  int touching = 0;
  for (int n = 0; n < 600; ++n) {
    // Mostly small wobbles; now and then a jump to a new resting spot or a lift.
    if (n % 40 == 0) {
      at = btVector3(jitter(rng) * 0.8f, 0.54f + (n % 200 == 120 ? 0.3f : 0.0f), jitter(rng) * 0.8f);
      tilt = btVector3(jitter(rng) * 0.6f, jitter(rng) * 3.0f, jitter(rng) * 0.6f);
    }
    at += btVector3(jitter(rng), jitter(rng) * 0.3f, jitter(rng)) * 0.004f;
    tilt += btVector3(jitter(rng), jitter(rng), jitter(rng)) * 0.01f;
    btQuaternion q;
    q.setEulerZYX(tilt.z(), tilt.y(), tilt.x());
    const btTransform pose(q, at);

    gStarted = gEnded = 0;
    ours.step(pose, n);
    startedOurs += gStarted, endedOurs += gEnded;
    gStarted = gEnded = 0;
    bullet.step(pose, n);
    startedBullet += gStarted, endedBullet += gEnded;

    btPersistentManifold* a = ours.manifold();
    btPersistentManifold* b = bullet.manifold();
    ASSERT_EQ(a != nullptr, b != nullptr) << "step " << n;
    if (!a) continue;
    ASSERT_EQ(a->getNumContacts(), b->getNumContacts()) << "step " << n;
    touching += a->getNumContacts() > 0;
    for (int i = 0; i < a->getNumContacts(); ++i) {
      SCOPED_TRACE("step " + std::to_string(n) + " point " + std::to_string(i));
      expectSamePoint(a->getContactPoint(i), b->getContactPoint(i));
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(startedOurs, startedBullet);
  EXPECT_EQ(endedOurs, endedBullet);
  EXPECT_GT(touching, 300);  // the walk mostly keeps the boxes in contact
  EXPECT_GT(startedOurs, 1);

  gContactStartedCallback = savedStarted;
  gContactEndedCallback = savedEnded;
}

// A box creeping and turning over the block by less than a millimetre a
// step keeps its points (refreshed), yet never drifts from the points found
// afresh by more than about that: they are sought again once the moves add up.
TEST(BoxBoxContacts, ACreepingBoxKeepsItsPointsNearThoseFoundAfresh) {
  BoxPair ours(false), bullet(true);
  btVector3 at(-0.1f, 0.54f, 0);
  float turn = 0;
  for (int n = 0; n < 150; ++n) {
    at += btVector3(0.0003f, 0, 0.0002f);
    turn += 0.0004f;
    btQuaternion q;
    q.setEulerZYX(0, turn, 0);
    const btTransform pose(q, at);
    ours.step(pose, n);
    bullet.step(pose, n);
    btPersistentManifold* a = ours.manifold();
    btPersistentManifold* b = bullet.manifold();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->getNumContacts(), b->getNumContacts()) << "step " << n;
    ASSERT_GT(a->getNumContacts(), 0);
    for (int i = 0; i < a->getNumContacts(); ++i) {
      const btManifoldPoint& p = a->getContactPoint(i);
      const btManifoldPoint& r = b->getContactPoint(i);
      ASSERT_LT((p.m_positionWorldOnB - r.m_positionWorldOnB).length(), 0.002f) << "step " << n << " point " << i;
      ASSERT_NEAR(p.m_distance1, r.m_distance1, 0.002f) << "step " << n << " point " << i;
    }
  }
}

}  // namespace
}  // namespace yw

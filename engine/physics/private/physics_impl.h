#pragma once
// Internal: the Bullet side of the physics world. Only engine/physics sources
// include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/private/contact_solver.h"
#include "engine/physics/private/overlap_dispatcher.h"
#include "engine/physics/rigidbody.h"

namespace yw {

class GameObject;
struct BodyRec;
struct ColliderRec;
struct PhysicsImpl;

// Hung on every Bullet object we create (user pointer); the contact callbacks
// and the pair filter read it.
struct ObjInfo {
  static constexpr std::uint32_t kMagic = 0x79777068;
  enum Kind : std::uint8_t { kStatic, kBody, kFollower };
  std::uint32_t magic = kMagic;
  Kind kind = kStatic;
  bool trigger = false;
  PhysicsImpl* world = nullptr;
  BodyRec* body = nullptr;          // kBody, kFollower
  ColliderRec* collider = nullptr;  // kStatic, kFollower
};

enum class Role : std::uint8_t { None, Static, Member, Follower };

struct ColliderRec {
  // What every step reads comes first, in one cache line.
  const Transform* tr = nullptr;  // c's
  unsigned long long seen = ~0ull;
  BodyRec* owner = nullptr;  // as placed
  size_t slot = 0;           // index in PhysicsImpl::colliders
  bool shapeDirty = true;
  bool roleDirty = true;
  bool onOwnerObject = false;  // a member or follower on its body's own object
  Role role = Role::None;
  Collider* c = nullptr;
  std::uint32_t id = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> obj;  // Static (a btRigidBody) or Follower
  ObjInfo info;
  btTransform rel = btTransform::getIdentity();  // pose relative to the owner body
  Vec3 scale{1, 1, 1};
  Vec3 center{0, 0, 0};  // of the built shape, local
  bool isPlane = false;
  bool planeWarned = false;
  int reported = 0;  // pairs with a delivered enter and no exit yet
};

// A cache line each, beginning with what a step reads of every moving body:
// from Bullet's object to this record, and on to the pose written back.
struct alignas(64) BodyRec {
  ObjInfo info;
  Transform* tr = nullptr;  // rb's
  unsigned long long seen = ~0ull;
  unsigned long long version = 0;  // of its transform, read at the start of a sync
  int depth = 0;                   // live bodies among its transform's ancestors
  bool live = false;
  bool dynamic = true;
  bool inWorld = false;
  bool partsOffObject = false;  // some member or follower sits on another object
  std::unique_ptr<btRigidBody> body;
  float dampingDt = -1;
  bool shapeDirty = true;    // members changed
  bool rebuildDirty = true;  // kinematic flag changed: re-add
  bool propsDirty = true;    // mass, constraints, drag, gravity, material
  const Transform* parentSeen = nullptr;  // its transform's parent when nesting was last worked out
  std::vector<ColliderRec*> triggers;  // followers
  Rigidbody* rb = nullptr;
  size_t slot = 0;       // index in PhysicsImpl::bodies while live
  size_t storeSlot = 0;  // index in PhysicsImpl::bodyStore
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::vector<ColliderRec*> solids;  // creation order; compound child i = solids[i]
  bool usesCompound = false;
};

struct PairState {
  std::uint32_t idA = 0, idB = 0;  // idA < idB
  int manifolds = 0;
  bool reported = false;
  bool trigger = false;
  bool touched = false;
  Vec3 point{0, 0, 0};
  Vec3 normalTowardA{0, 0, 0};
};

// Bullet's pair table, asking the pair filter only about pairs it doesn't
// hold yet: the broadphase offers every overlap of every box that moved, each
// step, and nearly all are pairs already held (for which the filter's answer
// changes nothing).
class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    if (btBroadphasePair* held = btHashedOverlappingPairCache::findPair(a, b)) return held;
    return btHashedOverlappingPairCache::addOverlappingPair(a, b);
  }
};

// Bullet's world with two shortcuts for scenes that are mostly asleep: bodies
// asleep are not damped and predicted (their velocity is zero), and a step in
// which nothing is awake and nothing static moved only advances time. Without
// continuous collision on any body, no predictive contacts are made. Motion is
// predicted and integrated, and boxes' bounds found, inline with Bullet's
// arithmetic (the results are the same to the bit).
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  bool staticsMoved = false;
  // Told of each dynamic body as the step moves it, with the rotation its
  // motion made, while the body is still at hand. `toldMoves`: this step's
  // moves all went through it (Bullet's own move, for continuous collision,
  // tells nothing).
  using MovedFn = void (*)(void* to, btRigidBody& body, const btQuaternion& rotation);
  MovedFn onMoved = nullptr;
  void* movedTo = nullptr;
  bool toldMoves = false;
#if defined(__SSE2__)
  void updateAabbs() override;
#endif

 protected:
  void predictUnconstraintMotion(btScalar dt) override;
  void createPredictiveContacts(btScalar dt) override;
  void integrateTransforms(btScalar dt) override;
  void internalSingleStepSimulation(btScalar dt) override;

 private:
  bool ccd_ = false;  // some body has a continuous-collision threshold, this step
};

struct PhysicsImpl {
  explicit PhysicsImpl(PhysicsWorld* owner);
  ~PhysicsImpl();

  // Components.
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void colliderChanged(Collider* c, bool roleChanged);
  BodyRec* addBody(Rigidbody* rb);
  void removeBody(Rigidbody* rb);
  void destroyBody(Rigidbody* rb);
  void bodyChanged(Rigidbody* rb, bool rebuild);
  void structureChanged() { structureDirty = true; }

  // The step.
  void step(float dt);
  void sync(float dt);
  void writeBack();
  void deliver();
  bool raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& hit, bool hitTriggers);

  // Contact bookkeeping, called by Bullet's manifold callbacks.
  void manifoldStarted(btPersistentManifold* m, const ObjInfo& a, const ObjInfo& b);
  void manifoldEnded(btPersistentManifold* m);

  // Helpers.
  BodyRec* resolveOwner(const Collider* c) const;
  ColliderRec* resolve(const ObjInfo& info, int childIndex) const;
  Collider* liveCollider(std::uint32_t id) const;
  void placeCollider(ColliderRec& r);
  void unplaceCollider(ColliderRec& r);
  void buildShape(ColliderRec& r);
  void rebuildBodyShape(BodyRec& b);
  void applyBodyProps(BodyRec& b, float dt);
  void addBodyToWorld(BodyRec& b);
  void removeBodyFromWorld(BodyRec& b);
  btTransform colliderWorldPose(const ColliderRec& r) const;
  btTransform bodyPose(const BodyRec& b) const;
  void syncFollowers(BodyRec& b);
  void syncCollider(ColliderRec& r);
  void syncBody(BodyRec& b, float dt);
  void writeBack(BodyRec& b);
  void writeBack(BodyRec& b, const btTransform& pose, const btQuaternion& rotation);
  static void bodyMoved(void* impl, btRigidBody& body, const btQuaternion& rotation);
  bool syncWritten(float dt);
  void syncListedBodies(float dt);
  void rebuildWatchList();
  void wakeForMovedPart(BodyRec& b);
  void forceExits(ColliderRec& r);
  void touch(PairState& s);
  void runDelivery();
  void notify(Collider* a, Rigidbody* rbA, Collider* b, Rigidbody* rbB, bool trigger, bool enter, const PairState* s);

  PhysicsWorld* owner;
  btDefaultCollisionConfiguration config;
  static bool isTrigger(const btCollisionObject* o);
  OverlapDispatcher dispatcher{&config, &PhysicsImpl::isTrigger};
  PairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  ContactSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<BodyRec*> bodies;                     // live ones
  std::vector<std::unique_ptr<BodyRec>> bodyStore;  // every body until its component is destroyed
  std::vector<ColliderRec*> byId;  // creation id -> live record
  std::unordered_map<const GameObject*, BodyRec*> bodyByObject;
  // Pairs start and end every step in a busy scene; their map nodes come
  // from a pool that keeps freed ones, so a step allocates nothing.
  std::pmr::unsynchronized_pool_resource contactNodes;
  std::pmr::unordered_map<std::uint64_t, PairState> pairs{&contactNodes};
  std::vector<PairState*> touchedPairs;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<btCollisionObject*> wokenStatics;

  struct Event {
    std::uint64_t key;
    PairState* pair;  // none: an exit owed by a collider that left
    Collider* a;
    Rigidbody* rbA;
    Collider* b;
    Rigidbody* rbB;
    bool trigger;
  };
  std::vector<Event> pending;
  std::vector<PairState*> scratchPairs;
  bool delivering = false;
  const Scene* unloading = nullptr;  // its objects receive nothing until the next frame
  bool structureDirty = true;
  // A step looks only at the colliders that can have moved by themselves
  // (those not on their body's own object) and at those whose body the game
  // moved; the list is remade when colliders are placed or removed.
  std::vector<ColliderRec*> watched;
  std::vector<ColliderRec*> lookAt;
  std::vector<ColliderRec*> visit;
  bool watchStale = true;
  std::vector<BodyRec*> followed;  // bodies with followers
  std::vector<BodyRec*> bodiesToSync;
  bool bodiesStale = true;  // some body still has something to do
  float syncedDt = -1;
  // When only the write-back wrote transforms during the last step, a sync
  // looks only under the transforms written since then.
  Transform::WriteMark syncStart;
  Transform::WriteMark afterWriteBack;
  bool writesKnown = false;
  std::vector<Transform*> under;  // those written, then their children as walked
  std::vector<ColliderRec*> stillDirty;  // watched ones still to be placed
  std::vector<ColliderRec*> watchedByObject;  // the watch list grouped by object
  std::unordered_map<const GameObject*, std::pair<std::uint32_t, std::uint32_t>> watchedOn;
  // A bit per hash of every object with a body or watched colliders: most
  // written transforms have neither, and are passed over without a lookup.
  std::vector<std::uint64_t> recordBits = std::vector<std::uint64_t>(128);
  static size_t recordBit(const GameObject* o) {
    return size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(o)) >> 6) * 0x9E3779B97F4A7C15ull >> 51);
  }
  bool mayHaveRecords(const GameObject* o) const {
    const size_t bit = recordBit(o);
    return recordBits[bit >> 6] >> (bit & 63) & 1;
  }
  void indexRecords();
  // Bodies under other bodies, the shallowest first: their pose is written
  // after their ancestors', or the ancestors' moves would carry them off.
  std::vector<BodyRec*> nestedBodies;
  bool nestingStale = false;  // a body moved to another parent
  Vec3 gravity{0, -9.8f, 0};
  long long steps = 0;
  float lastDt = 0.02f;
};

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t(a) << 32) | b;
}

}  // namespace yw

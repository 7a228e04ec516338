// One fixed step of a busy physics scene: 500 dynamic boxes falling into
// stacks over 200 static triggers (the peer scene's layout), while they move
// and once they sleep; and a busy level (the same with trucks driving) beside
// Bullet stepping the same world by itself. Each iteration is one engine frame
// of exactly one step.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_trucks.h"
#include "bench/peer_scene.h"
#include "engine/physics/private/box_ray.h"
#include "engine/physics/private/bullet_access.h"
#include "engine/physics/private/physics_impl.h"
#include "packages/vehicles/wheel_rig.h"

namespace {

using namespace yw;

struct BusyScene {
  std::unique_ptr<Engine> engine;
  peer::Counters counters;
  void rebuild() {
    engine.reset();
    engine = std::make_unique<Engine>();
    peer::SceneSize size;
    size.plainObjects = 0;
    peer::build(*engine, size, counters);
  }
};

// Boxes falling and piling up: every body awake. The scene is rebuilt every
// 150 steps, before the stacks fall asleep.
void BM_PhysicsStep_500Boxes200Triggers_Moving(benchmark::State& state) {
  BusyScene scene;
  scene.rebuild();
  int stepsLeft = 150;
  for (auto _ : state) {
    if (stepsLeft-- == 0) {
      state.PauseTiming();
      scene.rebuild();
      stepsLeft = 149;
      state.ResumeTiming();
    }
    scene.engine->frame(0.02f);
  }
}
BENCHMARK(BM_PhysicsStep_500Boxes200Triggers_Moving)->Unit(benchmark::kMicrosecond);

// The same scene after it has settled and fallen asleep.
void BM_PhysicsStep_500Boxes200Triggers_Settled(benchmark::State& state) {
  BusyScene scene;
  scene.rebuild();
  scene.engine->run(400, 0.02f);
  for (auto _ : state) scene.engine->frame(0.02f);
}
BENCHMARK(BM_PhysicsStep_500Boxes200Triggers_Settled)->Unit(benchmark::kMicrosecond);

// ---- a busy level -------------------------------------------------------------
//
// The peer layout's 500 boxes and 200 triggers with five trucks driving. The
// boxes fall together at the start; after that one column is dropped again
// every other step, so its boxes fall onto the stack below and the stacks
// never settle. 2,000 steps, each timed on its own; the Bullet-only copy steps
// the same world with the same settings and no engine around it.

constexpr int kBusySteps = 2000;
constexpr int kRedropEvery = 2;
constexpr float kStep = 0.02f;

int columnToDrop(long long step, const peer::SceneSize& size) {
  if (step % kRedropEvery) return -1;
  return int(step / kRedropEvery % (size.boxesX * size.boxesZ));
}

class Redropper : public Component {
 public:
  std::vector<Rigidbody*> boxes;
  peer::SceneSize size;
  long long step = 0;
  void onFixedStep() override {
    const int col = columnToDrop(step++, size);
    if (col < 0) return;
    const int columns = size.boxesX * size.boxesZ;
    for (int layer = 0; layer < size.layers; ++layer) {
      Rigidbody* rb = boxes[size_t(layer * columns + col)];
      rb->transform().setPositionAndRotation(peer::boxStart(size, col % size.boxesX, col / size.boxesX, layer),
                                             Quat(1, 0, 0, 0));
      rb->setVelocity(Vec3(0));
      rb->setAngularVelocity(Vec3(0));
    }
  }
};

struct BusyLevel {
  Engine engine;
  peer::SceneSize size;
  peer::Counters counters;
  Redropper* dropper = nullptr;
  std::vector<Rigidbody*> trucks;
  BusyLevel() {
    size.plainObjects = 0;
    std::vector<Rigidbody*> boxes;
    peer::build(engine, size, counters, &boxes);
    engine.build([&] {
      dropper = GameObject::create("Redropper")->addComponent<Redropper>();
      dropper->boxes = boxes;
      dropper->size = size;
      bench_trucks::build();
    });
    for (int i = 0; i < bench_trucks::kCount; ++i)
      trucks.push_back(GameObject::find("Truck" + std::to_string(i))->getComponent<Rigidbody>());
  }
};

class StepTimes {
 public:
  StepTimes() { us_.reserve(kBusySteps); }
  template <class Fn>
  void time(benchmark::State& state, Fn&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    us_.push_back(s * 1e6);
  }
  void report(benchmark::State& state, const std::string& prefix = "") {
    if (us_.empty()) return;
    std::sort(us_.begin(), us_.end());
    double sum = 0;
    for (double v : us_) sum += v;
    state.counters[prefix + "mean_us"] = sum / double(us_.size());
    state.counters[prefix + "p99_us"] = us_[size_t(std::ceil(0.99 * double(us_.size()))) - 1];
    state.counters[prefix + "worst_us"] = us_.back();
  }
  double mean() const {
    double sum = 0;
    for (double v : us_) sum += v;
    return us_.empty() ? 0 : sum / double(us_.size());
  }

 private:
  std::vector<double> us_;
};

void BM_BusyLevelStep(benchmark::State& state) {
  BusyLevel level;
  PhysicsWorld& world = PhysicsWorld::of(level.engine);
  const long long steps0 = world.stepCount();
  StepTimes times;
  // Counted around the frames only: the benchmark library allocates as a run starts.
  std::uint64_t allocations = 0;
  for (auto _ : state)
    times.time(state, [&] {
      const std::uint64_t before = bench::allocations();
      level.engine.frame(kStep);
      allocations += bench::allocations() - before;
    });
  state.counters["allocs_per_step"] = double(allocations) / double(kBusySteps);
  times.report(state);
  state.counters["steps"] = double(world.stepCount() - steps0);
  state.counters["triggers_entered"] = double(level.counters.entered);
  double kmh = 0;
  for (Rigidbody* t : level.trucks) kmh += double(glm::length(t->velocity())) * 3.6 / double(level.trucks.size());
  state.counters["truck_kmh"] = kmh;
}
BENCHMARK(BM_BusyLevelStep)->Iterations(kBusySteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Bullet by itself: a copy of the busy level's Bullet world (shapes shared,
// bodies and settings copied), its trucks as Bullet raycast vehicles fed the
// same pedal rule, the same drops. No engine frame, no pose sync, no events.
// It runs Bullet as the engine configures it (the same world, dispatcher and
// solver classes, passes and sleeping time, the same wheel ray test), so the
// difference is the engine's.
class BulletOnlyLevel {
 public:
  explicit BulletOnlyLevel(BusyLevel& level) : size_(level.size) {
    // The engine world is built at its first sync; asking for a body does it.
    btDiscreteDynamicsWorld& src = *bullet::world(PhysicsWorld::of(level.engine));
    bullet::body(*level.trucks[0]);
    world_.setGravity(src.getGravity());
    world_.getSolverInfo() = src.getSolverInfo();
    world_.setForceUpdateAllAabbs(false);
    std::unordered_map<const btCollisionObject*, btRigidBody*> copyOf;
    const btCollisionObjectArray& objs = src.getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i)
      if (const btRigidBody* b = btRigidBody::upcast(objs[i])) copyOf[b] = copy(*b);
    for (Rigidbody* rb : level.dropper->boxes) boxes_.push_back(copyOf.at(bullet::body(*rb)));
    for (int i = 0; i < bench_trucks::kCount; ++i) addTruck(*copyOf.at(bullet::body(*level.trucks[size_t(i)])), i);
  }
  ~BulletOnlyLevel() {
    for (auto& v : vehicles_) world_.removeAction(v.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void step() {
    // The engine's contact callbacks are process-wide; Bullet alone has none.
    const ContactStartedCallback started = gContactStartedCallback;
    const ContactEndedCallback ended = gContactEndedCallback;
    gContactStartedCallback = nullptr;
    gContactEndedCallback = nullptr;
    stepWorld();
    gContactStartedCallback = started;
    gContactEndedCallback = ended;
  }

 private:
  void stepWorld() {
    const int col = columnToDrop(step_++, size_);
    if (col >= 0) {
      const int columns = size_.boxesX * size_.boxesZ;
      for (int layer = 0; layer < size_.layers; ++layer) {
        btRigidBody* b = boxes_[size_t(layer * columns + col)];
        const btTransform t(btQuaternion::getIdentity(),
                            bullet::toBt(peer::boxStart(size_, col % size_.boxesX, col / size_.boxesX, layer)));
        b->setWorldTransform(t);
        b->setInterpolationWorldTransform(t);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->activate(true);
      }
    }
    for (size_t i = 0; i < vehicles_.size(); ++i) drive(i);
    world_.stepSimulation(kStep, 0, kStep);
  }


 public:
  double truckKmh() const {
    double sum = 0;
    for (const auto& v : vehicles_) sum += double(v->getRigidBody()->getLinearVelocity().length()) * 3.6;
    return sum / double(vehicles_.size());
  }

 private:
  btRigidBody* copy(const btRigidBody& s) {
    const btScalar invMass = s.getInvMass();
    const btVector3 ii = s.getInvInertiaDiagLocal();
    auto inv = [](btScalar x) { return x > 0 ? 1 / x : 0; };
    btRigidBody::btRigidBodyConstructionInfo ci(inv(invMass), nullptr, const_cast<btCollisionShape*>(s.getCollisionShape()),
                                                btVector3(inv(ii.x()), inv(ii.y()), inv(ii.z())));
    ci.m_startWorldTransform = s.getWorldTransform();
    ci.m_friction = s.getFriction();
    ci.m_restitution = s.getRestitution();
    ci.m_linearDamping = s.getLinearDamping();
    ci.m_angularDamping = s.getAngularDamping();
    ci.m_linearSleepingThreshold = s.getLinearSleepingThreshold();
    ci.m_angularSleepingThreshold = s.getAngularSleepingThreshold();
    auto b = std::make_unique<btRigidBody>(ci);
    b->setCollisionFlags(s.getCollisionFlags());
    b->setFlags(s.getFlags());
    b->setLinearFactor(s.getLinearFactor());
    b->setAngularFactor(s.getAngularFactor());
    b->setCcdMotionThreshold(s.getCcdMotionThreshold());
    b->setCcdSweptSphereRadius(s.getCcdSweptSphereRadius());
    b->setContactProcessingThreshold(s.getContactProcessingThreshold());
    b->setLinearVelocity(s.getLinearVelocity());
    b->setAngularVelocity(s.getAngularVelocity());
    world_.addRigidBody(b.get());
    b->setGravity(s.getGravity());
    // The engine lets static objects sleep once placed; so does the copy.
    b->forceActivationState(s.isStaticObject() ? ISLAND_SLEEPING : s.getActivationState());
    bodies_.push_back(std::move(b));
    return bodies_.back().get();
  }

  // Wheel rays that skip the chassis and triggers and meet boxes by slabs, as
  // the engine's do.
  struct Raycaster : btVehicleRaycaster {
    btDynamicsWorld* world = nullptr;
    const btCollisionObject* chassis = nullptr;
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* self = nullptr;
      bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != self && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(p);
      }
    };
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
      Ray ray(from, to);
      ray.self = chassis;
      rayTestBoxesBySlabs(*world, from, to, ray);
      if (!ray.hasHit()) return nullptr;
      result.m_hitPointInWorld = ray.m_hitPointWorld;
      result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
      result.m_distFraction = ray.m_closestHitFraction;
      static btRigidBody fixed(0, nullptr, nullptr);
      btRigidBody* hit = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
      return hit ? hit : &fixed;
    }
  };

  // The numbers VehicleController derives from its default tuning.
  void addTruck(btRigidBody& chassis, int index) {
    const VehicleTuning tune;
    auto rc = std::make_unique<Raycaster>();
    rc->world = &world_;
    rc->chassis = &chassis;
    btRaycastVehicle::btVehicleTuning bt;
    auto v = std::make_unique<btRaycastVehicle>(bt, &chassis, rc.get());
    v->setCoordinateSystem(0, 1, 2);
    for (const Vec3& at : bench_trucks::kWheelAt) {
      const bool front = at.z > 0;
      btWheelInfo& w = v->addWheel(bullet::toBt(at + Vec3(0, tune.suspensionRestLength, 0)), btVector3(0, -1, 0),
                                   btVector3(-1, 0, 0), tune.suspensionRestLength, bench_trucks::kWheelRadius, bt, front);
      w.m_suspensionStiffness = tune.suspensionStiffness;
      w.m_wheelsDampingCompression = tune.dampingCompression;
      w.m_wheelsDampingRelaxation = tune.dampingRelaxation;
      w.m_frictionSlip = tune.frictionSlip;
      w.m_rollInfluence = tune.rollInfluence;
      w.m_maxSuspensionTravelCm = tune.suspensionRestLength * 100;
      w.m_maxSuspensionForce = 50.0f * 9.8f * bench_trucks::kMass;
    }
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world_.addAction(v.get());
    steer_.push_back(bench_trucks::steer(index) * tune.maxSteerAngle * math::kDeg2Rad);
    raycasters_.push_back(std::move(rc));
    vehicles_.push_back(std::move(v));
  }

  // WheelRig's rule at a steady gas pedal: rear wheels drive, fronts steer and coast.
  void drive(size_t index) {
    const VehicleTuning tune;
    btRaycastVehicle& v = *vehicles_[index];
    const float kmh = v.getCurrentSpeedKmHour();
    const float fade = std::clamp(1.0f - kmh / bench_trucks::kMaxSpeed, 0.0f, 1.0f);
    const float force = bench_trucks::kGas * fade * tune.acceleration * bench_trucks::kMass / 2;
    const float coast = tune.rollingResistance * bench_trucks::kMass * kStep / 4;
    for (int i = 0; i < v.getNumWheels(); ++i) {
      const bool front = v.getWheelInfo(i).m_bIsFrontWheel;
      const float engine = front ? 0 : force;
      v.applyEngineForce(engine, i);
      v.setBrake(engine == 0 ? coast : 0, i);
      v.setSteeringValue(front ? steer_[index] : 0, i);
    }
  }

  peer::SceneSize size_;
  btDefaultCollisionConfiguration config_;
  OverlapDispatcher dispatcher_{&config_, [](const btCollisionObject* o) { return !o->hasContactResponse(); }};
  PairCache pairCache_;
  btDbvtBroadphase broadphase_{&pairCache_};
  ContactSolver solver_;
  DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> boxes_;
  std::vector<std::unique_ptr<Raycaster>> raycasters_;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
  std::vector<float> steer_;
  long long step_ = 0;
};

void BM_BusyLevelStep_BulletAlone(benchmark::State& state) {
  BusyLevel level;
  BulletOnlyLevel bullet(level);
  StepTimes times;
  for (auto _ : state) times.time(state, [&] { bullet.step(); });
  times.report(state);
  state.counters["truck_kmh"] = bullet.truckKmh();
}
BENCHMARK(BM_BusyLevelStep_BulletAlone)->Iterations(kBusySteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The busy level and Bullet alone on a copy of its world, stepped in turns
// of kTurn steps and each step timed: both meet the machine as it is at the
// same moments, so their ratio holds where separate runs drift apart.
void BM_BusyLevelStep_SideBySide(benchmark::State& state) {
  constexpr int kTurn = 50;
  BusyLevel level;
  BulletOnlyLevel bullet(level);
  StepTimes ours, alone;
  int i = 0;
  for (auto _ : state) {
    if (i++ / kTurn % 2 == 0) ours.time(state, [&] { level.engine.frame(kStep); });
    else alone.time(state, [&] { bullet.step(); });
  }
  state.counters["ratio"] = ours.mean() / alone.mean();
  ours.report(state, "ours_");
  alone.report(state, "alone_");
  state.counters["triggers_entered"] = double(level.counters.entered);
}
BENCHMARK(BM_BusyLevelStep_SideBySide)->Iterations(2 * kBusySteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Our share of a step where the machine's own noise is least: six runs of the
// side-by-side turns, each step's quickest time kept for both; `ratio` is the
// sum of ours over the sum of Bullet alone's. A host's passing load raises a
// step in one run, rarely in all six.
void BM_OwnShare_QuickestOfSix(benchmark::State& state) {
  constexpr int kRuns = 6, kTurn = 50;
  std::vector<double> ours(kBusySteps, 1e300), alone(kBusySteps, 1e300);
  auto timed = [](auto&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e6;
  };
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      BusyLevel level;
      BulletOnlyLevel bullet(level);
      size_t o = 0, a = 0;
      for (int i = 0; i < 2 * kBusySteps; ++i) {
        if (i / kTurn % 2 == 0) {
          ours[o] = std::min(ours[o], timed([&] { level.engine.frame(kStep); }));
          ++o;
        } else {
          alone[a] = std::min(alone[a], timed([&] { bullet.step(); }));
          ++a;
        }
      }
    }
  }
  // A turn's first step meets the caches as the other world left them, in
  // every run alike; the worst step is taken over the others, so it is a
  // step's own cost (the heap's landing), not the switch.
  double sumOurs = 0, sumAlone = 0, worstOurs = 0, worstAlone = 0;
  for (int i = 0; i < kBusySteps; ++i) {
    sumOurs += ours[size_t(i)];
    sumAlone += alone[size_t(i)];
    if (i % kTurn == 0) continue;
    worstOurs = std::max(worstOurs, ours[size_t(i)]);
    worstAlone = std::max(worstAlone, alone[size_t(i)]);
  }
  state.counters["ratio"] = sumOurs / sumAlone;
  state.counters["ours_mean_us"] = sumOurs / kBusySteps;
  state.counters["alone_mean_us"] = sumAlone / kBusySteps;
  state.counters["ours_worst_us"] = worstOurs;
  state.counters["alone_worst_us"] = worstAlone;
}
BENCHMARK(BM_OwnShare_QuickestOfSix)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

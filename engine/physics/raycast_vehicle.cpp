#include "engine/physics/raycast_vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <vector>

#include "engine/physics/private/box_ray.h"
#include "engine/physics/private/bullet_access.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"

namespace yw {
namespace {

// Ground for rays that end on a collider without a body: Bullet's vehicle
// wants a rigid body under each wheel, and a fixed one reads as immovable.
btRigidBody& fixedGround() {
  static btRigidBody ground(0, nullptr, nullptr);
  return ground;
}

// Closest solid hit that is not the chassis itself and not a trigger (also a
// trigger that is a child part of some body's compound shape).
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* self;
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
      : ClosestRayResultCallback(from, to), self(chassis) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self || !obj->hasContactResponse() || obj->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
      return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo && r.m_collisionObject->getCollisionShape()->isCompound()
                          ? r.m_localShapeInfo->m_triangleIndex
                          : -1;
    if (const Collider* c = bullet::colliderOf(r.m_collisionObject, child); c && c->isTrigger())
      return m_closestHitFraction;  // look on past it
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct Raycaster : btVehicleRaycaster {
  btDynamicsWorld* world = nullptr;
  const btCollisionObject* chassis = nullptr;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    WheelRay ray(from, to, chassis);
    rayTestBoxesBySlabs(*world, from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
    return body ? body : &fixedGround();
  }
};

struct WheelState {
  RaycastWheel desc;
  float engine = 0;
  float brake = 0;
  float steerRad = 0;
};

}  // namespace

struct RaycastVehicle::Impl : btActionInterface {
  WeakRef<Component> chassisRef;
  Rigidbody* chassis = nullptr;
  btDiscreteDynamicsWorld* world = nullptr;
  btRigidBody* body = nullptr;
  Raycaster raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  RaycastSuspension suspension;
  std::vector<WheelState> wheels;
  bool alwaysAwake = false;

  // The chassis component is gone (or going): its Bullet body may be freed
  // already, so forget it before anything reads it.
  bool chassisGone() {
    if (chassisRef && !chassis->destroyed()) return false;
    vehicle.reset();
    body = nullptr;
    return true;
  }

  // Binds to the chassis body once (outside the Bullet step): the chassis
  // keeps its Bullet object for its life.
  void bind() {
    if (chassisGone() || body) return;
    btRigidBody* b = bullet::body(*chassis);
    if (!b) return;
    body = b;
    raycaster.world = world;
    raycaster.chassis = b;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, b, &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);
    for (auto& w : wheels) addBt(w.desc);
    applyAwake();
  }

  void addBt(const RaycastWheel& d) {
    btWheelInfo& info = vehicle->addWheel(bullet::toBt(d.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                          d.suspensionRestLength, d.radius, tuning, d.steered);
    info.m_suspensionStiffness = suspension.stiffness;
    info.m_wheelsDampingCompression = suspension.dampingCompression;
    info.m_wheelsDampingRelaxation = suspension.dampingRelaxation;
    info.m_frictionSlip = suspension.frictionSlip;
    info.m_rollInfluence = suspension.rollInfluence;
    info.m_maxSuspensionTravelCm = suspension.maxTravel * 100;
  }

  void applyAwake() {
    if (chassisGone() || !body) return;
    if (alwaysAwake) {
      body->setActivationState(DISABLE_DEACTIVATION);
    } else if (body->getActivationState() == DISABLE_DEACTIVATION) {
      body->forceActivationState(ACTIVE_TAG);
      body->setDeactivationTime(0);
    }
  }

  bool live() const {
    return vehicle && chassisRef && !chassis->destroyed() && body->isInWorld() && !body->isStaticOrKinematicObject();
  }

  void updateAction(btCollisionWorld*, btScalar dt) override {
    if (!live()) return;
    // The world resets a body's sleep state when its constraints or kinematic
    // flag change; a driven chassis takes its own back.
    if (alwaysAwake && body->getActivationState() != DISABLE_DEACTIVATION)
      body->forceActivationState(DISABLE_DEACTIVATION);
    // A chassis asleep stays asleep until something wakes it; a parked one
    // settles on its suspension and may sleep.
    if (!body->isActive()) return;
    // Bullet sizes its suspension force cap in newtons; keep it out of the way
    // for heavy chassis.
    const float cap = body->getInvMass() > 0 ? 50.0f * 9.8f / body->getInvMass() : 1e9f;
    for (int i = 0; i < int(wheels.size()); ++i) {
      const WheelState& w = wheels[size_t(i)];
      btWheelInfo& info = vehicle->getWheelInfo(i);
      info.m_maxSuspensionForce = cap;
      vehicle->applyEngineForce(w.engine, i);
      vehicle->setBrake(w.brake, i);
      vehicle->setSteeringValue(w.steerRad, i);
    }
    vehicle->updateVehicle(dt);
  }
  void debugDraw(btIDebugDraw*) override {}
};

RaycastVehicle::RaycastVehicle(Rigidbody& chassis, const RaycastSuspension& suspension)
    : impl_(std::make_unique<Impl>()) {
  impl_->chassisRef = chassis.weak();
  impl_->chassis = &chassis;
  impl_->suspension = suspension;
  impl_->world = bullet::world(PhysicsWorld::of(Engine::current()));
  impl_->world->addAction(impl_.get());
  impl_->bind();
}

RaycastVehicle::~RaycastVehicle() {
  // The world goes with the engine; remove the action only while both live.
  if (Engine::exists())
    if (PhysicsWorld* pw = PhysicsWorld::find(Engine::current()); pw && bullet::world(*pw) == impl_->world)
      impl_->world->removeAction(impl_.get());
}

int RaycastVehicle::addWheel(const RaycastWheel& wheel) {
  impl_->wheels.push_back({wheel});
  if (impl_->vehicle) impl_->addBt(wheel);
  return int(impl_->wheels.size()) - 1;
}

int RaycastVehicle::wheelCount() const { return int(impl_->wheels.size()); }

void RaycastVehicle::setEngineForce(int wheel, float newtons) {
  impl_->bind();
  if (wheel >= 0 && wheel < wheelCount()) impl_->wheels[size_t(wheel)].engine = newtons;
}

void RaycastVehicle::setBrake(int wheel, float impulse) {
  impl_->bind();
  if (wheel >= 0 && wheel < wheelCount()) impl_->wheels[size_t(wheel)].brake = impulse;
}

void RaycastVehicle::setSteering(int wheel, float degrees) {
  impl_->bind();
  if (wheel >= 0 && wheel < wheelCount()) impl_->wheels[size_t(wheel)].steerRad = degrees * math::kDeg2Rad;
}

float RaycastVehicle::wheelGroundSpeed(int wheel) const {
  if (!impl_->live() || wheel < 0 || wheel >= wheelCount()) return 0;
  const btRigidBody& b = *impl_->body;
  const btWheelInfo& info = impl_->vehicle->getWheelInfo(wheel);
  const btTransform& t = b.getCenterOfMassTransform();
  const btVector3 point = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_contactPointWS
                                                           : t * bullet::toBt(impl_->wheels[size_t(wheel)].desc.connection);
  const btVector3 v = b.getVelocityInLocalPoint(point - t.getOrigin());
  const btVector3 up = t.getBasis().getColumn(1);
  const btVector3 heading = t.getBasis().getColumn(2).rotate(up, info.m_steering);
  return float(v.dot(heading));
}

bool RaycastVehicle::wheelOnGround(int wheel) const {
  if (!impl_->vehicle || wheel < 0 || wheel >= wheelCount()) return false;
  return impl_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float RaycastVehicle::forwardSpeed() const {
  if (!impl_->live()) return 0;
  const btRigidBody& b = *impl_->body;
  return float(b.getLinearVelocity().dot(b.getCenterOfMassTransform().getBasis().getColumn(2)));
}

Vec3 RaycastVehicle::wheelPosition(int wheel) const {
  if (wheel < 0 || wheel >= wheelCount()) return {0, 0, 0};
  const RaycastWheel& d = impl_->wheels[size_t(wheel)].desc;
  float length = d.suspensionRestLength;
  if (impl_->vehicle) length = impl_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_suspensionLength;
  return d.connection - math::up() * length;
}

Quat RaycastVehicle::wheelRotation(int wheel) const {
  if (!impl_->vehicle || wheel < 0 || wheel >= wheelCount()) return {1, 0, 0, 0};
  const btWheelInfo& info = impl_->vehicle->getWheelInfo(wheel);
  // Steered about up, then rolled about right: the product of the two
  // half-angle rotations, written out (asked for every wheel, every frame).
  const float steerHalf = 0.5f * info.m_steering, rollHalf = 0.5f * info.m_rotation;
  const float cs = std::cos(steerHalf), ss = std::sin(steerHalf);
  const float cr = std::cos(rollHalf), sr = std::sin(rollHalf);
  return Quat(cs * cr, cs * sr, ss * cr, -ss * sr);
}

void RaycastVehicle::setAwake(bool alwaysAwake) {
  impl_->bind();
  impl_->alwaysAwake = alwaysAwake;
  impl_->applyAwake();
  if (alwaysAwake && impl_->body) impl_->body->activate(true);
}

}  // namespace yw

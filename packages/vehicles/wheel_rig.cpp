/*
 * Turns a scene object and its wheel transforms into a raycast vehicle, feeds it engine, brake and
 * steering values, and copies the simulated wheel poses back onto the transforms. build comes
 * first; until it has succeeded once, vehicle_ is null and the other calls do nothing or return 0.
 * Pedal input and parking both end in drive, which sets the values of each wheel. The wheel at
 * position i in wheels_ is wheel i of the raycast vehicle, so the two must be filled in the same
 * order.
 */
#include "packages/vehicles/wheel_rig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {

constexpr float kMsToKmh = 3.6f;
// Below this forward speed (km/h) the brake pedal reverses.
constexpr float kStandstill = 1.0f;

// "Wheel" + F|R + L|R + optional digits.
bool wheelName(const std::string& n, bool& front, bool& left) {
  // Seven characters is the shortest full name, "WheelFL", and makes n[5] and n[6] readable.
  // "WheelRR2" passes and "WheelFLx" does not. The outputs are written only on success.
  if (n.size() < 7 || n.compare(0, 5, "Wheel") != 0) return false;
  if (n[5] != 'F' && n[5] != 'R') return false;
  if (n[6] != 'L' && n[6] != 'R') return false;
  for (size_t i = 7; i < n.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(n[i]))) return false;
  front = n[5] == 'F';
  left = n[6] == 'L';
  return true;
}

// Goes depth first through the whole subtree, so wheels below an axle object are found too. The
// order found becomes the wheel index.
void findNamedWheels(Transform& t, std::vector<Transform*>& out) {
  for (Transform* c : t.children()) {
    bool f, l;
    if (wheelName(c->gameObject().name(), f, l)) out.push_back(c);
    findNamedWheels(*c, out);
  }
}

// Radius of the wheel's mesh seen from the side of the chassis.
float fittedRadius(Transform& wheel, const Quat& inChassis, float fallback) {
  const MeshFilter* mf = wheel.gameObject().getComponent<MeshFilter>();
  if (!mf || !mf->mesh) return fallback;
  const Bounds b = mf->mesh->bounds();
  // Turns the mesh's box into the chassis frame by adding up each rotated axis without its sign.
  // Half extents (0.5, 0.2, 0.5) turned 90 degrees about z become (0.2, 0.5, 0.5), radius 0.5.
  // Chassis x runs along the axle, so it is left out.
  const Vec3 e = b.extents * wheel.lossyScale();
  const glm::mat3 r = glm::mat3_cast(inChassis);
  Vec3 ext{0};
  for (int i = 0; i < 3; ++i) ext += glm::abs(r[i]) * e[i];
  const float radius = std::max(ext.y, ext.z);
  return radius > 1e-3f ? radius : fallback;
}

}  // namespace

// Both are defined here because the header only forward declares RaycastVehicle, and unique_ptr
// needs the full type to delete it.
WheelRig::WheelRig() = default;
WheelRig::~WheelRig() = default;

bool WheelRig::build(GameObject& vehicle, const std::vector<Transform*>& given, const VehicleTuning& tuning,
                     std::string_view component) {
  tuning_ = tuning;
  chassis_ = &vehicle.transform();
  const std::string who = std::string(component) + " on '" + vehicle.name() + "'";
  Rigidbody* rb = vehicle.getComponent<Rigidbody>();
  if (!rb) {
    log::error(who + ": no Rigidbody on the object; the vehicle stays parked");
    return false;
  }

  std::vector<Transform*> found;
  bool byName = true;
  for (Transform* t : given) {
    if (t && t->isChildOf(*chassis_) && t != chassis_) {
      found.push_back(t);
      byName = false;
    }
  }
  // One unusable entry discards the whole list: with four given and three usable, all wheels are
  // looked up by name instead of building on three.
  if (!given.empty() && found.size() != given.size()) {
    log::warning(who + ": some wheels are missing or not under the vehicle; looking the wheels up by name");
    found.clear();
    byName = true;
  }
  if (byName) findNamedWheels(*chassis_, found);
  if (found.empty()) {
    log::error(who + ": no wheels (children named WheelFL, WheelFR, WheelRL, WheelRR); the vehicle stays parked");
    return false;
  }

  const Quat chassisRot = chassis_->rotation();
  const Quat toChassis = glm::inverse(chassisRot);
  const Vec3 origin = chassis_->position();
  Vec3 centre{0};
  // The mean wheel position, with the chassis' rotation and position taken out but not its scale,
  // so distances stay in world units. It separates front from rear even when the chassis origin is
  // not midway.
  for (Transform* t : found) centre += toChassis * (t->position() - origin);
  centre /= float(found.size());

  RaycastSuspension s;
  s.stiffness = tuning.suspensionStiffness;
  s.dampingCompression = tuning.dampingCompression;
  s.dampingRelaxation = tuning.dampingRelaxation;
  s.frictionSlip = tuning.frictionSlip;
  s.rollInfluence = tuning.rollInfluence;
  s.maxTravel = tuning.suspensionRestLength;
  body_ = rb->weakAs(rb);
  vehicle_ = std::make_unique<RaycastVehicle>(*rb, s);

  wheels_.clear();
  driven_ = 0;
  frontLeft_ = -1;
  float frontLeftX = 0;
  for (Transform* t : found) {
    Wheel w;
    w.object = t->gameObject().weak();
    const Vec3 local = toChassis * (t->position() - origin);
    w.restRotation = toChassis * t->rotation();
    // A matching name decides; position is used only for wheels named otherwise. With wheels at z
    // 1.5 and -1.1 the centre is 0.2, so the first is front.
    if (!wheelName(t->gameObject().name(), w.front, w.left)) {
      w.front = local.z > centre.z;
      w.left = local.x < centre.x;
    }
    w.driven = w.front ? tuning.frontWheelDrive : tuning.rearWheelDrive;
    driven_ += w.driven ? 1 : 0;
    RaycastWheel rw;
    rw.radius = tuning.wheelRadius > 0 ? tuning.wheelRadius : fittedRadius(*t, w.restRotation, 0.5f);
    rw.suspensionRestLength = tuning.suspensionRestLength;
    // The suspension hangs from a point one rest length above the modelled wheel: a wheel at
    // height 0.4 with rest length 0.3 connects at 0.7.
    rw.connection = local + math::up() * rw.suspensionRestLength;
    rw.steered = w.front;
    vehicle_->addWheel(rw);
    const int index = int(wheels_.size());
    // Among wheels found by name the first front left one is kept; from a given list it is the one
    // with the smallest x.
    if (w.front && w.left && (frontLeft_ < 0 || (byName ? false : local.x < frontLeftX))) {
      frontLeft_ = index;
      frontLeftX = local.x;
    }
    wheels_.push_back(w);
  }
  if (frontLeft_ < 0) frontLeft_ = 0;
  if (driven_ == 0) log::warning(who + ": no wheel is driven (check frontWheelDrive and rearWheelDrive)");
  return true;
}

// Splits the wanted force over the driven wheels and fades it linearly with speed. Full gas at 30
// km/h, with the default tuning, 1000 kg and two driven wheels, gives 0.5 * 3.5 * 1000 / 2 = 875
// each. A maximum of 0 turns that fade off.
float WheelRig::wheelForce(float throttle, float mass) const {
  if (driven_ == 0 || throttle == 0) return 0;
  const float v = speed();
  float fade = 1;
  if (throttle > 0 && tuning_.maxSpeed > 0) fade = std::clamp(1.0f - v / tuning_.maxSpeed, 0.0f, 1.0f);
  if (throttle < 0 && tuning_.maxReverseSpeed > 0)
    fade = std::clamp(1.0f + v / tuning_.maxReverseSpeed, 0.0f, 1.0f);
  return throttle * fade * tuning_.acceleration * mass / float(driven_);
}

float WheelRig::brakeImpulse(float strength, float mass) const {
  // Bullet's brake is the largest rolling impulse a wheel may take per step.
  return strength * tuning_.brakeDeceleration * mass * Engine::current().fixedDeltaTime() /
         float(wheels_.size());
}

void WheelRig::drive(float steer, float throttle, float brake, float handbrake) {
  const Rigidbody* rb = body_.get();
  if (!vehicle_ || !rb) return;
  const float mass = rb->mass();
  const bool hold = handbrake > 1;
  const float force = hold ? 0.0f : wheelForce(throttle, mass);
  // brakeImpulse multiplies by brakeDeceleration again, so the division cancels out and leaves
  // rollingResistance: 0.3 / 8 * 8 = 0.3. The floor avoids dividing by zero.
  const float coast = brakeImpulse(tuning_.rollingResistance / std::max(tuning_.brakeDeceleration, 1e-3f), mass);
  for (int i = 0; i < wheelCount(); ++i) {
    const Wheel& w = wheels_[size_t(i)];
    float b = brake;
    if (hold) b = std::max(b, handbrake);
    else if (!w.front && handbrake > 0) b = std::max(b, handbrake);
    // Bullet applies a wheel's brake only while it has no engine force.
    const float engine = b > 0 ? 0.0f : (w.driven ? force : 0.0f);
    vehicle_->setEngineForce(i, engine);
    // Written on every call, so a wheel that gets engine force also loses its earlier brake. An
    // undriven wheel has no engine force and keeps the coasting drag even under gas.
    vehicle_->setBrake(i, b > 0 ? brakeImpulse(b, mass) : (engine == 0 ? coast : 0.0f));
    vehicle_->setSteering(i, w.front ? std::clamp(steer, -1.0f, 1.0f) * tuning_.maxSteerAngle : 0.0f);
  }
}

void WheelRig::drivePedals(float steer, float gas, float brakePedal, float handbrake) {
  gas = std::clamp(gas, 0.0f, 1.0f);
  brakePedal = std::clamp(brakePedal, 0.0f, 1.0f);
  float throttle = gas;
  float brake = 0;
  if (brakePedal > 0) {
    // At 20 km/h a pedal of 0.6 brakes with 0.6; at 0.5 km/h, or when already rolling backwards,
    // it becomes throttle -0.6. With both pedals down at a standstill the gas wins.
    if (speed() > kStandstill) brake = brakePedal;
    else if (gas <= 0) throttle = -brakePedal;
  }
  drive(steer, throttle, brake, handbrake);
}

void WheelRig::park() { drive(0, 0, 1, 0); }

void WheelRig::setAwake(bool on) {
  if (vehicle_) vehicle_->setAwake(on);
}

float WheelRig::wheelSpeed(int wheel) const {
  return vehicle_ ? vehicle_->wheelGroundSpeed(wheel) * kMsToKmh : 0.0f;
}

float WheelRig::speed() const { return vehicle_ ? vehicle_->forwardSpeed() * kMsToKmh : 0.0f; }

void WheelRig::syncVisuals() {
  if (!vehicle_) return;
  const Vec3 origin = chassis_->position();
  const Quat rot = chassis_->rotation();
  // A wheel hung straight from an unscaled chassis takes its pose in the
  // chassis' frame as it is, without going through the world and back.
  const bool unscaled = chassis_->lossyScale() == Vec3(1);
  for (int i = 0; i < wheelCount(); ++i) {
    const Wheel& w = wheels_[size_t(i)];
    GameObject* o = w.object.get();
    if (!o) continue;
    Transform& t = o->transform();
    const Vec3 at = vehicle_->wheelPosition(i);
    // The rest rotation applies first, so a mesh modelled at an angle keeps it under the steering
    // and spin.
    const Quat turn = vehicle_->wheelRotation(i) * w.restRotation;
    // A scaled chassis would multiply a local position, so that case is posed in world space.
    if (unscaled && t.parent() == chassis_) t.setLocalPositionAndRotation(at, turn);
    else t.setPositionAndRotation(origin + rot * at, rot * turn);
  }
}

}  // namespace yw

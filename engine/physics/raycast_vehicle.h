#pragma once
// A raycast vehicle: wheels as suspension rays under a dynamic chassis body,
// with engine force, brakes and steering per wheel. Engine types only; the
// physics backend stays behind this header.
//
// Frame of the chassis: the body's own (x right, y up, z forward). A wheel's
// connection point is where its suspension is fixed, in that frame; the ray
// goes straight down from it for the suspension's rest length plus the radius.
// The rays ignore the chassis itself and trigger colliders.
//
// The vehicle acts during physics steps while the chassis body is in the world
// and dynamic; a kinematic, removed or destroyed chassis leaves it idle.
// Create it after the chassis Rigidbody exists; it must not outlive the engine.
#include <memory>

#include "engine/core/math.h"

namespace yw {

class Rigidbody;

struct RaycastWheel {
  Vec3 connection{0, 0, 0};  // chassis frame
  float radius = 0.5f;
  float suspensionRestLength = 0.3f;
  bool steered = false;
};

struct RaycastSuspension {
  float stiffness = 40;
  float dampingCompression = 2.3f;
  float dampingRelaxation = 4.4f;
  float frictionSlip = 1.6f;
  float rollInfluence = 0.1f;
  float maxTravel = 0.5f;  // metres the wheel may rise above rest
};

class RaycastVehicle {
 public:
  RaycastVehicle(Rigidbody& chassis, const RaycastSuspension& suspension);
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  int addWheel(const RaycastWheel& wheel);
  int wheelCount() const;

  // Applied at the next physics step and kept until changed.
  void setEngineForce(int wheel, float newtons);  // positive drives forward
  void setBrake(int wheel, float impulse);        // rolling resistance per step, N s
  void setSteering(int wheel, float degrees);     // positive turns right

  // Signed speed over the ground at the wheel along its heading, m/s.
  float wheelGroundSpeed(int wheel) const;
  bool wheelOnGround(int wheel) const;
  // Chassis speed along its forward axis, m/s.
  float forwardSpeed() const;
  // Wheel pose in the chassis frame after the last step: lifted by the
  // suspension, turned by steering and spun by rolling.
  Vec3 wheelPosition(int wheel) const;
  Quat wheelRotation(int wheel) const;

  // A driven vehicle never falls asleep; a parked one may.
  void setAwake(bool alwaysAwake);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace yw

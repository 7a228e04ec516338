#pragma once
// The drive shared by the package's vehicle components: finds the wheels under
// a vehicle, puts them on a raycast vehicle under the chassis body, turns
// pedal and steering values into wheel forces, and poses the wheel visuals.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class GameObject;
class RaycastVehicle;
class Rigidbody;
class Transform;

struct VehicleTuning {
  // Mass-relative so one tuning suits a light tractor and a loaded truck.
  float acceleration = 3.5f;      // m/s^2 at full gas on the flat
  float brakeDeceleration = 8;    // m/s^2 at full brake (grip permitting)
  float rollingResistance = 0.3f; // m/s^2 when coasting
  float maxSteerAngle = 30;       // degrees at the front wheels
  float maxSpeed = 60;            // km/h; engine force fades out towards it
  float maxReverseSpeed = 15;     // km/h
  float wheelRadius = 0;          // 0: fitted to the wheel's mesh (0.5 without one)
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 40;  // per unit of chassis mass
  float dampingCompression = 2.3f;
  float dampingRelaxation = 4.4f;
  float frictionSlip = 1.6f;
  float rollInfluence = 0.1f;
  bool frontWheelDrive = false;
  bool rearWheelDrive = true;
};

class WheelRig {
 public:
  WheelRig();
  ~WheelRig();
  WheelRig(const WheelRig&) = delete;
  WheelRig& operator=(const WheelRig&) = delete;

  // Finds the chassis body on `vehicle` and the wheels (`wheels`, or by name
  // when empty; see VehicleController). When either is missing, logs one line
  // naming `component` and the object and stays inert. Returns ready().
  bool build(GameObject& vehicle, const std::vector<Transform*>& wheels, const VehicleTuning& tuning,
             std::string_view component);
  bool ready() const { return vehicle_ != nullptr; }

  // One physics step's controls. throttle -1..1 (negative reverses), brake
  // 0..1 on every wheel, handbrake: up to 1 brakes the rear wheels, above 1
  // brakes every wheel that many times harder and cuts the engine. steer -1..1.
  void drive(float steer, float throttle, float brake, float handbrake);
  // The same from pedals: gas 0..1 drives forward; the brake pedal 0..1
  // brakes while rolling forward and drives backwards at a standstill (when
  // no gas is given).
  void drivePedals(float steer, float gas, float brakePedal, float handbrake);
  // No engine, full brakes.
  void park();
  // Keep the chassis awake while driven.
  void setAwake(bool on);

  int wheelCount() const { return int(wheels_.size()); }
  int frontLeft() const { return frontLeft_; }
  float wheelSpeed(int wheel) const;  // km/h
  float speed() const;                // km/h
  Rigidbody* body() const { return body_.get(); }  // null once the body is gone
  const VehicleTuning& tuning() const { return tuning_; }

  // Moves the wheel transforms to their suspension, steering and spin.
  void syncVisuals();

 private:
  struct Wheel {
    WeakRef<GameObject> object;  // a wheel removed at run time is skipped
    Quat restRotation{1, 0, 0, 0};  // in the chassis frame
    bool front = false;
    bool left = false;
    bool driven = false;
  };
  float wheelForce(float throttle, float mass) const;
  float brakeImpulse(float strength, float mass) const;

  std::vector<Wheel> wheels_;
  std::unique_ptr<RaycastVehicle> vehicle_;
  WeakRef<Rigidbody> body_;
  Transform* chassis_ = nullptr;
  VehicleTuning tuning_;
  int frontLeft_ = -1;
  int driven_ = 0;
};

}  // namespace yw

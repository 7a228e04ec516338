#pragma once
// The standard car controller: a plain drivable car for keyboard bridges.
// Same wheels, body and tuning rules as VehicleController, but no announcing,
// no player registration and no driver input of its own: whoever holds it
// calls move() (typically every fixed step); the last call holds until the next.
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "packages/vehicles/wheel_rig.h"

namespace yw {

class Transform;

class CarController : public Component {
 public:
  CarController();
  ~CarController() override;
  CarController(const CarController& other);

  std::vector<Transform*> wheels;  // empty: found by name (see VehicleController)
  VehicleTuning tuning;

  // steering -1..1 (right positive); accel: its positive part is the throttle;
  // footBrake: its negative part brakes while rolling forward and reverses at
  // a standstill; handBrake 0..1 locks the rear wheels. A bridge can pass one
  // axis as both accel and footBrake.
  void move(float steering, float accel, float footBrake, float handBrake);

  float currentSpeed() const;  // km/h, signed
  float wheelSpeed(int wheel) const;
  bool hasWheels() const;

  void onCreate() override;
  void onDisable() override;
  void onLateUpdate() override;

 private:
  std::unique_ptr<WheelRig> rig_;
};

}  // namespace yw

#pragma once
// A wheeled vehicle on a raycast-vehicle chassis: trucks, the tractor, the
// forklift and the excavator's travel.
//
// Set-up (by a scene builder, before creation):
// - The object carries the chassis Rigidbody (dynamic) and its colliders.
// - Wheels are the transforms in `wheels`, or, when that list is empty, every
//   transform under the object named "Wheel" + F|R + L|R with an optional
//   number: "WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", ...
//   F wheels steer; which axles drive is set by frontWheelDrive/rearWheelDrive.
//   The first front-left wheel is the one frontLeftWheelSpeed() reports.
//   Wheel transforms are visuals only (no colliders): the controller turns,
//   spins and lifts them to follow the suspension.
// - cameraMount: where the vehicle-mounted camera view sits (optional).
//
// States. Enabled = drivable. Disabled = parked: no engine force, brakes on.
// (Whether the body is also kinematic or frozen is the game's business.)
// Enabling the controller while its object is active announces the vehicle to
// the scene manager at the end of that frame, unless it was disabled or hidden
// again by then.
//
// Inputs: gasInput 0..1; brakeInput 0..1 (brakes while rolling forward, drives
// backwards at a standstill); steerInput -1 (left) .. 1 (right); handbrakeInput,
// a number: 1 locks the rear wheels, 10 holds the whole vehicle. The player's
// vehicle takes gas, brake and steer from the driver every frame; a hand brake
// that code set stays until the driver gives gas.
//
// Speeds are signed ground speeds in km/h, positive forward.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/explorable.h"
#include "packages/vehicles/vehicle_inputs.h"
#include "packages/vehicles/wheel_rig.h"

namespace yw {

class Rigidbody;
class Transform;


class VehicleController : public Component, public Explorable {
 public:
  VehicleController();
  ~VehicleController() override;
  VehicleController(const VehicleController& other);

  // ---- editor fields
  std::vector<Transform*> wheels;  // empty: found by name at creation
  VehicleTuning tuning;
  Transform* cameraMount = nullptr;
  // Inputs come only from code (autopilots, tests), never from the driver.
  bool externalControl = false;

  // ---- inputs
  float gasInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;

  // ---- readings
  int wheelCount() const;
  float wheelSpeed(int wheel) const;  // km/h; 0 for an unknown wheel
  float frontLeftWheelSpeed() const;
  float speed() const;  // chassis forward speed, km/h
  bool hasWheels() const;
  bool isPlayerVehicle() const { return isPlayer_; }
  Rigidbody* rigidbody() const;

  // ---- package-wide
  // The first controller (in creation order) whose object is active in the
  // hierarchy, enabled or not. No scene scan: controllers keep a registry.
  static VehicleController* findFirstActive();

  // Announcements of enabled vehicles, delivered at the end of the frame.
  using Listener = std::function<void(VehicleController&)>;
  static int subscribe(Listener fn);
  static void unsubscribe(int id);

  // Rules the game adds to every controller's per-frame update; they run after
  // the driver's input has been read, with gasInput current.
  using UpdateHook = std::function<void(VehicleController&)>;
  static int addUpdateHook(UpdateHook fn);
  static void removeUpdateHook(int id);

  // ---- engine hooks
  // Inputs and speed, for the developer explorer.
  void explore(FieldSink& fields) override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onUpdate() override;
  void onFixedStep() override;
  void onLateUpdate() override;

 private:
  friend class VehicleSceneManager;
  void setPlayer(bool on) { isPlayer_ = on; }
  void applyDrive();
  void park();

  std::unique_ptr<WheelRig> rig_;
  float driverHandbrake_ = 0;
  bool isPlayer_ = false;
};

}  // namespace yw

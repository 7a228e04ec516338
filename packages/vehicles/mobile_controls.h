#pragma once
// The on-screen driving controls. The widgets (buttons, the steering-wheel
// image) call these plain methods; the logic does not depend on the UI layer.
// Which steering the controls use follows VehicleSettings::mobileController():
//   touch screen  - left and right buttons
//   gyro          - the device tilt (setTilt), scaled by tiltSensitivity
//   steering wheel - a wheel turned by dragging, springing back when released
// Gas, brake and hand-brake buttons work in every type.
//
// While the controls' object is active and the component enabled, they feed the
// player's vehicle (DriverInput); hiding them stops that at once.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "packages/vehicles/vehicle_inputs.h"

namespace yw {

class MobileControls : public Component {
 public:
  float tiltSensitivity = 2.0f;     // tilt of 0.5 steers fully
  float maxWheelAngle = 270.0f;     // steering-wheel travel each way, degrees
  float wheelReturnSpeed = 540.0f;  // degrees per second back to centre when released

  // The controls that are live now, or null.
  static MobileControls* active();

  void pressGas() { gas_ = true; }
  void releaseGas() { gas_ = false; }
  void pressBrake() { brake_ = true; }
  void releaseBrake() { brake_ = false; }
  void pressLeft() { left_ = true; }
  void releaseLeft() { left_ = false; }
  void pressRight() { right_ = true; }
  void releaseRight() { right_ = false; }
  void pressHandbrake() { handbrake_ = true; }
  void releaseHandbrake() { handbrake_ = false; }
  // Device tilt sideways, -1..1 (the accelerometer's x).
  void setTilt(float x) { tilt_ = x; }

  // Steering wheel, in canvas units (y up). Angles run clockwise from up.
  void pressSteeringWheel(const Vec2& pointer, const Vec2& wheelCentre);
  void dragSteeringWheel(const Vec2& pointer);
  void releaseSteeringWheel();
  // Current wheel angle, degrees, positive clockwise: what the wheel image shows.
  float steerWheelAngle() const { return wheelAngle_; }

  // What the controls ask for now.
  VehicleInputs inputs() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onUpdate() override;

 private:
  bool gas_ = false, brake_ = false, left_ = false, right_ = false, handbrake_ = false;
  float tilt_ = 0;
  bool wheelHeld_ = false;
  Vec2 wheelCentre_{0, 0};
  float lastPointerAngle_ = 0;
  float wheelAngle_ = 0;
};

}  // namespace yw

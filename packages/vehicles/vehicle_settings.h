#pragma once
// Package-wide settings that outlive scenes: how the on-screen controls steer.
// The menus set it in one scene and the mission scene reads it in the next, so
// it lives for the process, not in a component.
namespace yw {

enum class MobileControllerType { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

class VehicleSettings {
 public:
  static MobileControllerType mobileController();
  // 0 touch buttons, 1 tilt, 2 steering wheel. Any other value is logged and ignored.
  static void setMobileController(int type);
  static void setMobileController(MobileControllerType type);
  // Back to the defaults (tests).
  static void reset();
};

}  // namespace yw

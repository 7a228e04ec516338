#pragma once
// The result of one inverse-kinematics solve (degrees, distance in units).
namespace yw {

class IkPosture {
 public:
  float E = 0;  // turntable down direction to the foot-to-target line
  float S = 0;  // boom foot to target
  float A = 0;  // at the foot, between boom and foot-to-target line
  float B = 0;  // interior angle at the elbow
  float C = 0;  // at the target, between arm and foot-to-target line
  float D = 0;  // swing angle that faces the target
  float verticalAngleZero = 0;
  float boomArmAngleZero = 0;
  float boomArmHookAngleZero = 0;

  // Joint targets: the boom turned toward the vertical from rest, the elbow
  // opened beyond rest. Not numbers when the target is out of reach.
  float boomTarget() const { return A + E + verticalAngleZero - 180.0f; }
  float armTarget(bool useHook) const { return B - (useHook ? boomArmHookAngleZero : boomArmAngleZero); }
};

}  // namespace yw

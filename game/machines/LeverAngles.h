#pragma once
// The deflection of one cab control for the current physics step, in degrees.
namespace yw {

class LeverAngles {
 public:
  LeverAngles(float upDown = 0, float leftRight = 0) : upDown(upDown), leftRight(leftRight) {}

  bool isOperated() const { return upDown != 0 || leftRight != 0; }
  void clear() { upDown = leftRight = 0; }

  float upDown;     // fore and aft
  float leftRight;  // sideways (joysticks only)
};

}  // namespace yw

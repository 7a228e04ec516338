#pragma once
// The "yard" sandbox: the excavator alone on open ground, playable. A pile of
// material, six tagged targets for the hot keys, the gamepad mode indicators,
// an outside view on the left and the cab view on the right, and an on-screen
// panel of eight lever buttons, each calling its controller handler from
// onHeld (once per frame while held), as the missions' lever buttons do.
#include "engine/scene/component.h"

namespace yw {
class ExcavatorController;
class Scene;
}  // namespace yw

namespace content {

void buildYardScene(yw::Scene& scene);


// Prints the four joint angles once per simulated second, for comparing runs:
// "t=<s> swing=<deg> boom=<deg> arm=<deg> bucket=<deg>".
class JointAngleLog : public yw::Component {
 public:
  yw::ExcavatorController* controller = nullptr;
  void onFixedStep() override;

 private:
  int steps_ = 0;
};

// When on, the yard scene logs its joint angles (the --angles flag).
void setJointAngleLogging(bool on);

}  // namespace content

#pragma once
// The "yard" sandbox: the excavator alone on open ground, playable. A pile of
// material, six tagged targets for the hot keys, the gamepad mode indicators,
// an outside view on the left and the cab view on the right, and an on-screen
// panel of eight lever buttons that drive the controller the way a mission
// manager does: each held button calls its handler once per rendered frame.
#include <functional>
#include <vector>

#include "engine/scene/component.h"

namespace yw {
class Button;
class ExcavatorController;
class Scene;
}  // namespace yw

namespace content {

void buildYardScene(yw::Scene& scene);


// Calls a controller handler every frame while its button is held.
class YardLeverPanel : public yw::Component {
 public:
  struct Lever {
    yw::Button* button;
    void (yw::ExcavatorController::*handler)();
  };
  std::vector<Lever> levers;
  yw::ExcavatorController* controller = nullptr;
  void onUpdate() override;
};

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

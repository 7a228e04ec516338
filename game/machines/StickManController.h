#pragma once
// A walking figure on the arrow keys: left and right turn it, up and down walk
// it forward and back (a third of the speed while Slow is held), and the
// animator's "Speed" gets the signed walking speed. Gravity keeps its hold on
// the vertical speed.
#include <string>

#include "engine/scene/component.h"

namespace yw {

class Animator;
class Rigidbody;

class StickManController : public Component {
 public:
  std::string Forward = "up";
  std::string Backward = "down";
  std::string Left = "left";
  std::string Right = "right";
  std::string Slow = "right shift";
  float TurnSpeed = 360;  // degrees per second
  float MoveSpeed = 10;
  Rigidbody* Physic = nullptr;
  Animator* Animation = nullptr;

  void onUpdate() override;

 private:
  unsigned reported_ = 0;
};

}  // namespace yw

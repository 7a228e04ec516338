#pragma once
// A free-roaming stand-in driven by the "Horizontal" (turn) and "Vertical"
// (move) axes, in its own frame.
#include "engine/scene/component.h"

namespace yw {

class Player : public Component {
 public:
  float movementSpeed = 10;  // units per second
  float turningSpeed = 60;   // degrees per second

  void onUpdate() override;
};

}  // namespace yw

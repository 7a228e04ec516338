#pragma once
// The hand-brake button: while it is held the player's car drags hard.
#include "engine/scene/component.h"

namespace yw {

class HandBrakeTovo : public Component {
 public:
  GameObject* PlayerCar = nullptr;  // carries the car's rigid body

  static constexpr float kBrakingDrag = 1.5f;
  static constexpr float kRollingDrag = 0.05f;

  void Pressed();
  void Released();

 private:
  void setDrag(float drag);
};

}  // namespace yw

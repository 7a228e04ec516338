#pragma once
// A scrolling material surface. "Cube (6)" scrolls only once the excavator
// mission has set the truck tile; "Plane" reverses direction at that moment;
// any other surface scrolls forward all along.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class DropSand : public Component {
 public:
  Vec2 offset{0, 0};
  float speed = 0.5f;

  void onUpdate() override;

 private:
  bool loggedNoManager_ = false;
};

}  // namespace yw

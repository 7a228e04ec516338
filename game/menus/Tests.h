#pragma once
// Keeps its object facing the scene object named "Fork" (found once, at start).
#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class Tests : public Component {
 public:
  Transform* target = nullptr;

  void onStart() override;
  void onUpdate() override;

 private:
  WeakRef<GameObject> found_;  // what target points into, so a destroyed "Fork" is noticed
};

}  // namespace yw

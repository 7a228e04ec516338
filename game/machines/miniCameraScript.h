#pragma once
// The top-down map camera: after every other per-frame update it hovers at
// its own height above the machine of the construction-site level being
// played ("CurrentLevel" 0 the forklift, 1 the excavator, 2 the dump truck,
// when that object is in the scene), otherwise above MiniMapTarget, turning
// with it. A camera object named "ForkCamera" stays where it is.
//
// The level's machine is looked up by name when the level value changes (and
// again if the object found is destroyed), not every frame.
#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class miniCameraScript : public Component {
 public:
  Transform* MiniMapTarget = nullptr;
  GameObject* point = nullptr;   // recorded; nothing reads it
  GameObject* target = nullptr;  // recorded; nothing reads it

  // The object the camera follows for a level, or null when the level has none.
  static const char* levelTargetName(int currentLevel);

  void onLateUpdate() override;

 private:
  Transform* chooseTarget();

  int level_ = -1;
  bool looked_ = false;
  WeakRef<GameObject> levelObject_;
  bool reported_ = false;
};

}  // namespace yw

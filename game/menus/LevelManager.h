#pragma once
// A level intro: when the level's objects become active it hides the
// objective, the player's camera and vehicle rig, glides `movingObject` to
// `objectFinalPos` over `t` seconds, and then gives the view back. The
// mission's objective holder stays hidden afterwards.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class GameObject;
class Transform;

class LevelManager : public Component {
 public:
  Transform* movingObject = nullptr;
  Vec3 objectFinalPos{0, 0, 0};
  float t = 0;
  GameObject* objective = nullptr;
  GameObject* vehicleRig = nullptr;

  void onStart() override;
  void CutScene();

 private:
  void handBack();
};

}  // namespace yw

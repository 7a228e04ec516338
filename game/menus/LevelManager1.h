#pragma once
// A level intro with an optional turn: hides the player's camera, objective
// and car, glides `movingObject` to `objectFinalPos` over `t` seconds, then,
// when `rotatingObject` is set, turns it to `objectFinalRos` over 6 seconds
// (shortest way) before giving the view back.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class GameObject;
class Transform;

class LevelManager1 : public Component {
 public:
  Transform* movingObject = nullptr;
  Transform* rotatingObject = nullptr;  // optional
  Vec3 objectFinalPos{0, 0, 0};
  Vec3 objectFinalRos{0, 0, 0};
  float t = 0;
  GameObject* car = nullptr;
  GameObject* Objective = nullptr;

  void onStart() override;
  void CutScene();

 private:
  void afterGlide();
  void handBack();
};

}  // namespace yw

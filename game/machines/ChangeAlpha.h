#pragma once
// Holds an object's material at a given opacity: every frame the "_Color"
// alpha becomes alphaValue, the colour itself is kept.
#include "engine/scene/component.h"

namespace yw {


class ChangeAlpha : public Component {
 public:
  GameObject* currentObject = nullptr;  // own object, taken at creation
  float alphaValue = 1;

  void onCreate() override;
  void onUpdate() override;

 private:
  bool reported_ = false;
};

}  // namespace yw

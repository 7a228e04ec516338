#pragma once
// Blinking warning lights: both lights wear mat1 while lightOff is set and
// mat2 otherwise, and each state lasts resetTime seconds of game time from
// the first frame that showed it. SetLight and SetLightOn switch the state.
#include <memory>

#include "engine/scene/component.h"

namespace yw {

class Material;

class LightBehav : public Component {
 public:
  GameObject* light1 = nullptr;  // each with a mesh renderer
  GameObject* light2 = nullptr;
  std::shared_ptr<Material> mat1;
  std::shared_ptr<Material> mat2;
  bool lightOff = false;
  float resetTime = 0.4f;

  void SetLight() { lightOff = true; }
  void SetLightOn() { lightOff = false; }

  void onEnable() override;
  void onUpdate() override;

 private:
  void paint(GameObject* light, const char* field, unsigned bit);

  // The switch that the first frame of the current state asked for.
  bool pending_ = false;
  bool pendingState_ = false;
  double due_ = 0;
  unsigned reported_ = 0;
};

}  // namespace yw

#pragma once
// The scene's directional light: shines along the forward (+z) axis of its
// object. The first enabled one lights every lit material; without one a
// default light comes from above and behind the viewer.
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace yw {

class Light : public Component {
 public:
  Color color = Color::white();
  float intensity = 1;
  // Light that reaches faces turned away from the light, 0..1.
  float ambient = 0.35f;

  static Light* main();

  void onEnable() override;
  void onDisable() override;
};

}  // namespace yw

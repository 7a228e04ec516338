#pragma once
// Shows the environment object when created (kept hidden while the scene is
// edited, so that it costs nothing there).
#include "engine/scene/component.h"

namespace yw {

class Env_on : public Component {
 public:
  GameObject* env = nullptr;

  void onCreate() override;
};

}  // namespace yw

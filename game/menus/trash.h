#pragma once
// A way back to the menu: play() loads the menu scene (SceneIds::Menu).
#include "engine/scene/component.h"

namespace yw {

class trash : public Component {
 public:
  void play();
};

}  // namespace yw

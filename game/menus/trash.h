#pragma once
// A way back to the menu: play() loads "Yardworks_Menu".
#include "engine/scene/component.h"

namespace yw {

class trash : public Component {
 public:
  void play();
};

}  // namespace yw

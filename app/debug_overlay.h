#pragma once
// F1 overlay of the desktop client: frame time, fixed steps this frame, objects
// and draw calls, drawn in the GUI pass. Lives in the persistent scene.
#include "engine/scene/component.h"

namespace app {

class DebugOverlay : public yw::Component {
 public:
  bool visible = false;
  void onGui() override;

 private:
  float smoothedMs_ = 0;
  char line_[160] = {};
};

}  // namespace app

#pragma once
// A frame-time readout in red at the top left, e.g. "16.7 ms (60 fps)". The
// frame time is smoothed (a tenth of the way to each new frame's delta). Its
// object survives scene loads from start, so a copy in a later scene adds a
// second readout.
#include "engine/scene/component.h"

namespace yw {

class fpsDisplay : public Component {
 public:
  void onStart() override;
  void onUpdate() override;
  void onGui() override;

  float smoothedDelta() const { return deltaTime; }

 private:
  float deltaTime = 0;
  char text_[48] = {};
};

}  // namespace yw

#pragma once
// Mirrors its camera's image left to right (a rear-view mirror). Culling is
// inverted while the camera renders so mirrored triangles keep their faces.
#include "engine/scene/component.h"

namespace yw {

class Camera;

class MirrorFlipCamera : public Component {
 public:
  void onCreate() override;
  void onPreCull() override;
  void onPreRender() override;
  void onPostRender() override;

  Camera* camera = nullptr;
};

}  // namespace yw

#pragma once
// Draws the mini-map (a camera's render texture) in the top-left corner of the
// screen on every GUI pass, a tenth of the screen wide and a fifth high.
#include <memory>

#include "engine/scene/component.h"

namespace yw {

class Material;
class RenderTexture;

class GUIManager : public Component {
 public:
  std::shared_ptr<RenderTexture> MiniMapTexture;
  std::shared_ptr<Material> MiniMapMaterial;

  void onCreate() override;
  void onGui() override;

 private:
  float offset = 0;  // kept from the scene set-up; nothing reads it
};

}  // namespace yw

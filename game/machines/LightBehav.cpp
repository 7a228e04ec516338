#include "game/machines/LightBehav.h"

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

void LightBehav::onEnable() { pending_ = false; }  // a disabled component's switch is cancelled

void LightBehav::paint(GameObject* light, const char* field, unsigned bit) {
  MeshRenderer* r = light ? light->getComponent<MeshRenderer>() : nullptr;
  if (!r) {
    if (!(reported_ & bit))
      log::error("LightBehav on " + gameObject().name() + ": " + field +
                 (light ? " has no mesh renderer" : " is not set") + "; it does not blink");
    reported_ |= bit;
    return;
  }
  const std::shared_ptr<Material>& m = lightOff ? mat1 : mat2;
  if (r->material != m) r->material = m;
}

void LightBehav::onUpdate() {
  paint(light1, "light1", 1);
  paint(light2, "light2", 2);
  // Every frame of a state asks for the switch away from it, resetTime later;
  // only the first request of a state matters (the later ones repeat it), so
  // one timer stands in for them.
  const double now = time::now();
  if (!pending_ || pendingState_ != lightOff) {
    pending_ = true;
    pendingState_ = lightOff;
    due_ = now + (resetTime > 0 ? resetTime : 0);
  }
  if (now >= due_ - 1e-9) {
    pending_ = false;
    if (pendingState_) SetLightOn();
    else SetLight();
  }
}

}  // namespace yw

/*
 * Advances a texture offset each frame and writes its negative to the renderer's material. The
 * renderer is held weakly, so its loss is logged once and the scrolling stops.
 */
#include "game/machines/RoadRotate.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

void RoadRotate::onStart() {
  if (auto* r = gameObject().getComponent<MeshRenderer>()) renderer_ = r->weakAs(r);
}

void RoadRotate::onUpdate() {
  MeshRenderer* renderer = renderer_.get();
  if (!renderer) {
    if (!reported_) {
      reported_ = true;
      log::error("RoadRotate on " + gameObject().name() + ": no mesh renderer; the texture stays still");
    }
    return;
  }
  // At 0.2 units per second the offset wraps every 5 seconds.
  offset.x = std::fmod(offset.x + kRate * time::deltaTime(), 1.0f);
  renderer->ownMaterial().mainTextureOffset = -offset;
}

}  // namespace yw

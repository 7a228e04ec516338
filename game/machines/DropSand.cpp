/*
 * Advances a texture offset by frame time, wraps it below 1 and writes it to the renderer's
 * material, with a sign chosen by object name and mission state. The offset runs on even in frames
 * where it is not written.
 */
#include "game/machines/DropSand.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"

namespace yw {

void DropSand::onUpdate() {
  // The scroll rate is fixed at 0.5 whatever `speed` holds.
  offset.y = std::fmod(offset.y + 0.5f * time::deltaTime(), 1.0f);
  const MissionHost::Excavator* ex = MissionHost::Excavator::current;
  // The flag limits the warning to one per component, since this runs every frame.
  if (!ex && !loggedNoManager_) {
    loggedNoManager_ = true;
    log::warning("DropSand: YardworksExcavatorManager.exInstance is not set; " + gameObject().name() +
                 " scrolls as before the truck tile");
  }
  const std::string& name = gameObject().name();
  auto* r = gameObject().getComponent<MeshRenderer>();
  if (!r) return;
  if (ex && ex->nowSetTruckTile && (name == "Cube (6)" || name == "Plane"))
    r->ownMaterial().mainTextureOffset = -offset;
  else if (name != "Cube (6)")
    r->ownMaterial().mainTextureOffset = offset;
}

}  // namespace yw

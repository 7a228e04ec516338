/*
 * Converts the vehicle's wheel speed into a texture offset each frame. onStart finds the
 * controller on the root object and the renderer on the track itself, holding both weakly; if
 * either is gone, the track stops scrolling and one message is logged.
 */
#include "game/machines/TrackRotate.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/machines/Excavator.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw {

void TrackRotate::onStart() {
  GameObject& root = transform().root()->gameObject();
  bulldozer_ = root.name() == Excavator::bulldozerRootName;
  if (auto* v = root.getComponent<VehicleController>()) vehicle_ = v->weakAs(v);
  if (auto* r = gameObject().getComponent<MeshRenderer>()) renderer_ = r->weakAs(r);
}

void TrackRotate::onUpdate() {
  VehicleController* vehicle = vehicle_.get();
  MeshRenderer* renderer = renderer_.get();
  if (!vehicle || !renderer) {
    if (!reported_) {
      reported_ = true;
      log::error("TrackRotate on " + gameObject().name() +
                 (vehicle ? ": no mesh renderer on the track" : ": no vehicle controller on the root object") +
                 "; the track texture stays still");
    }
    return;
  }
  speed = vehicle->frontLeftWheelSpeed() / 5;
  // A wheel speed of 10 scrolls 2 units per second. fmod keeps the sign, so reversing gives
  // offsets between -1 and 0.
  offset.y = std::fmod(offset.y + speed * time::deltaTime(), 1.0f);
  renderer->ownMaterial().mainTextureOffset = bulldozer_ ? offset : -offset;
}

}  // namespace yw

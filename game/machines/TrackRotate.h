#pragma once
// Scrolls a crawler track's texture with the machine's ground speed, as the
// vehicle package reports it for the front-left wheel of the vehicle
// controller on the track's root object. The bulldozer model's texture runs
// the other way round.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class MeshRenderer;
class VehicleController;

class TrackRotate : public Component {
 public:
  Vec2 offset{0, 0};
  float speed = 0.1f;  // texture units per second; recomputed every frame

  void onStart() override;
  void onUpdate() override;

 private:
  WeakRef<VehicleController> vehicle_;
  WeakRef<MeshRenderer> renderer_;
  bool bulldozer_ = false;
  bool reported_ = false;
};

}  // namespace yw

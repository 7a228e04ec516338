#pragma once
// Circles a target at a fixed distance and height, looking at it: the showroom
// and mission-complete shot. Usually sits beside a ChaseCamera on the same
// object, enabled when the chase is disabled. It starts from the camera's
// current bearing so the switch does not jump.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class VehicleController;
class GameObject;

class OrbitCamera : public Component {
 public:
  float distance = 12;
  float height = 4;
  float lookHeight = 1;  // the point looked at, above the target's origin
  float speed = 20;      // degrees per second (scaled time), clockwise seen from above

  void setTarget(VehicleController* v);
  void setTarget(Transform* t);
  Transform* target() const;

  void onEnable() override;
  void onLateUpdate() override;

 private:
  void takeBearing();
  WeakRef<GameObject> target_;
  float bearing_ = 0;
  bool hasBearing_ = false;
};

}  // namespace yw

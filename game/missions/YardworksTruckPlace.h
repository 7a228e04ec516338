#pragma once
// On a vehicle of the vehicle package (a truck or the tractor): reaching a
// trigger tagged "TruckPlace" ends its mission. In construction level 2 the
// forklift must be up on the truck (local height of `forkLifter` above 0.7)
// or the mission fails; everywhere else the truck is frozen with its hand
// brake at 10 and the mission completes (the excavator mission in excavator
// mode, which also hides "Arrow1").
//
// The outcome is reported once: a body with several colliders enters the
// place once per collider, and a second completion would raise the level key
// twice.
#include "engine/scene/component.h"

namespace yw {

class GameObject;

class YardworksTruckPlace : public Component {
 public:
  static constexpr float kForkliftOnTruckHeight = 0.7f;

  // Scene values (set where the scene is built).
  GameObject* forkLifter = nullptr;

  bool reported() const { return reported_; }

  void onTriggerEnter(Collider& other) override;

 private:
  void park();
  bool reported_ = false;
};

}  // namespace yw

#pragma once
// On the dump truck of the excavator missions: meeting its bay (a collider
// tagged "DumpDuc") freezes the truck (body and vehicle controller on the
// truck's root object) with its hand brake at 10, tells the excavator manager
// the truck is placed, hides "DumpTruckObjects" and shows the unload panel
// (hidden instead in automatic level 8). In automatic level 7 the bay
// completes the mission at once. Manual levels ("ManualMode" 1) ignore the
// stored "ExcavatorLevel".
//
// The bay is acted on once: a truck with several colliders meets it once per
// collider, and the excavator manager has no completion guard of its own.
#include "engine/scene/component.h"

namespace yw {

class Transform;

class DumpTruckPlace : public Component {
 public:
  // Scene values (set where the scene is built).
  Transform* truckPlace = nullptr;  // kept for the scene; nothing reads it
  Transform* handTut = nullptr;     // tutorial hand near the bay, hidden by the unloading routine

  bool placed() const { return placed_; }

  void onTriggerEnter(Collider& other) override;

 private:
  bool placed_ = false;
};

}  // namespace yw

#pragma once
// The bulldozer's operator input (see MachineControllerBase): the same input
// and rates as the excavator, over the same rig, whose "boom" lifts the blade
// arms and whose "bucket" tilts the blade (clamped to 0..50 by the rig). Its
// step never aims a hook, and it publishes no instance: the construction-site
// mission manager holds a scene reference to it.
#include "game/machines/MachineControllerBase.h"

namespace yw {

class BulldozerControl : public MachineControllerBase {
 public:
  BulldozerControl() : MachineControllerBase("BulldozerControl", false) {}
};

}  // namespace yw

#pragma once
// The excavator's operator input (see MachineControllerBase): its step aims
// the crane hook first, and the most recently created controller is published
// for the mission managers.
#include "game/machines/MachineControllerBase.h"

namespace yw {

class ExcavatorController : public MachineControllerBase {
 public:
  ExcavatorController() : MachineControllerBase("ExcavatorController", true) {}

  // The most recently created controller; cleared when it is destroyed.
  static ExcavatorController* excavat_Instance;

  void onCreate() override;
  void onDestroy() override;
};

}  // namespace yw

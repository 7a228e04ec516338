#pragma once
// Reads what the driver asks of the player's vehicle this frame, from every
// source at once: keyboard (arrows or WASD, space for the hand brake), the
// gamepad's left stick (through the "Horizontal" and "Vertical" axes) and the
// on-screen controls when they are shown. The strongest request wins.
#include "packages/vehicles/vehicle_inputs.h"

namespace yw {

class DriverInput {
 public:
  static VehicleInputs read();
};

}  // namespace yw

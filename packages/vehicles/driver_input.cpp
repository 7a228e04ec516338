/*
 * Merges the keyboard and gamepad axes with the active on-screen controls into one VehicleInputs.
 * Pedals and hand brake take the larger request, steering is summed, and clamping comes last.
 */
#include "packages/vehicles/driver_input.h"

#include <algorithm>

#include "engine/input/input.h"
#include "packages/vehicles/mobile_controls.h"

namespace yw {

VehicleInputs DriverInput::read() {
  VehicleInputs in;
  const float vertical = input::getAxis("Vertical");
  in.gas = std::max(0.0f, vertical);
  in.brake = std::max(0.0f, -vertical);
  in.steer = input::getAxis("Horizontal");
  in.handbrake = input::getKey("space") ? 1.0f : 0.0f;
  if (const MobileControls* m = MobileControls::active()) {
    const VehicleInputs touch = m->inputs();
    in.gas = std::max(in.gas, touch.gas);
    in.brake = std::max(in.brake, touch.brake);
    in.handbrake = std::max(in.handbrake, touch.handbrake);
    // Opposite requests offset each other: 1 from the axis and -0.4 from touch leave 0.6.
    in.steer += touch.steer;
  }
  in.gas = std::clamp(in.gas, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  return in;
}

}  // namespace yw

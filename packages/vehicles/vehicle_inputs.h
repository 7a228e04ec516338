#pragma once
// The driver's controls for one frame: what the keyboard, the gamepad and the
// on-screen controls ask of the player's vehicle. The vehicle only reads it.
namespace yw {

struct VehicleInputs {
  float gas = 0;        // 0..1
  float brake = 0;      // 0..1; at a standstill it drives backwards
  float steer = 0;      // -1 (left) .. 1 (right)
  float handbrake = 0;  // 0..1 from a key or button
};

}  // namespace yw

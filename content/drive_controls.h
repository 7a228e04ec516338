#pragma once
// The on-screen driving controls of the vehicle package as a canvas panel:
// steer left and right at the bottom left, brake, gas and hand brake at the
// bottom right. Buttons are named for scripts and the autopilot: SteerLeft,
// SteerRight, Brake, Gas, HandBrake.
#include "engine/core/math.h"

namespace yw {
class GameObject;
class MobileControls;
class Transform;
}  // namespace yw

namespace content {

struct DriveControls {
  yw::GameObject* root = nullptr;  // shown while the player may drive by touch
  yw::MobileControls* controls = nullptr;
};

// Builds the panel under `canvas`, named `name`, stretched over it.
DriveControls buildDriveControls(yw::Transform* canvas, const char* name = "DriveControls");

}  // namespace content

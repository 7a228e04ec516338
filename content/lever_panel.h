#pragma once
// The lever panel: a console with five levers (forks, lift, boom, arm, bucket)
// carrying a YardworksLeversManager, and ten on-screen buttons, two per lever,
// wired to its handlers (press sets, release clears). Buttons are named after
// the handlers they press ("ForkUp", "ForkDown", "LiftUp", ... "BucketDown"),
// so scripts can hold them by name.
//
// Each lever object ("Lever_Forks" ... "Lever_Bucket") stands upright at a
// local tilt of restTiltDeg about x on a mount tilted back by the same angle,
// so rest and both targets (rest ± travelDeg) stay inside 0..90 where local
// Euler angles read back unambiguously. Pushing tilts a lever's knob away
// from the operator (+z), pulling towards them.
#include <array>
#include <string>

#include "engine/core/math.h"

namespace yw {
class Button;
class GameObject;
class Transform;
class YardworksLeversManager;
}  // namespace yw

namespace content {

struct LeverPanelLayout {
  float restTiltDeg = 30;
  float travelDeg = 25;
  float speed = 60;  // degrees per second
};

struct LeverPanel {
  yw::GameObject* root = nullptr;  // the console, carrying the manager
  yw::YardworksLeversManager* manager = nullptr;
  std::array<yw::GameObject*, 5> levers{};  // forks, lift, boom, arm, bucket
  std::array<yw::Button*, 10> buttons{};    // first and second button of each lever, in that order
};

// Builds the console named `name` at `position`, facing an operator who stands
// at -z, and its buttons under `canvas` (a Canvas object's transform; no
// buttons when null).
LeverPanel buildLeverPanel(const std::string& name, const yw::Vec3& position, yw::Transform* canvas,
                           const LeverPanelLayout& layout = {});

}  // namespace content

#pragma once
// A parking spot: when a vehicle (tagged "Player") arrives, the driving
// controls go, a celebration plays for 3 seconds with the parking picture,
// and the construction-site mission completes.
#include "engine/scene/component.h"

namespace yw {

class Particles : public Component {
 public:
  Particles();

  GameObject* particles = nullptr;
  GameObject* drivecontrols = nullptr;
  GameObject* parkeffects = nullptr;

  void onTriggerEnter(Collider& other) override;
  void particleson();
  void particlesoff();
};

}  // namespace yw

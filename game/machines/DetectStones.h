#pragma once
// The ground around the truck: counts material pieces (objects named with
// "Snow") that fall on it, completing the excavator mission past a level's
// count, and fails the mission when a vehicle (tagged "Player") touches it.
#include "engine/scene/component.h"
#include "game/core/MissionHost.h"

namespace yw {

class DetectStones : public Component {
 public:
  int counter = 0;
  MissionHost::Excavator* exManager = nullptr;     // YardworksExcavatorManager
  MissionHost::Construction* gmManager = nullptr;  // YardworksGamePlay

  void onTriggerEnter(Collider& other) override;
};

}  // namespace yw

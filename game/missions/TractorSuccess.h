#pragma once
// On the parking bay of the tractor levels: the player's vehicle (a collider
// tagged "Player") entering the bay stops there (its body made kinematic),
// the driving controls go, the celebration and the parking picture show for
// 3 seconds, and the construction mission completes (its panel follows 4
// seconds later).
//
// The bay is acted on once: a vehicle with several colliders tagged "Player"
// enters it once per collider. Disabling cancels the pending particlesoff
// (the engine does this for every component).
#include "engine/scene/component.h"

namespace yw {

class GameObject;

class TractorSuccess : public Component {
 public:
  TractorSuccess();

  static TractorSuccess* instance;  // set at start, cleared when destroyed

  // Scene values (set where the scene is built).
  GameObject* particles = nullptr;      // celebration effect
  GameObject* drivecontrols = nullptr;  // the vehicle package's on-screen driving controls
  GameObject* parkeffects = nullptr;    // the parking-bay marker effect

  static constexpr float kCelebrationSeconds = 3;

  void particleson();
  void particlesoff();

  bool parked() const { return parked_; }

  void onStart() override;
  void onDestroy() override;
  void onTriggerEnter(Collider& other) override;

 private:
  bool parked_ = false;
};

}  // namespace yw

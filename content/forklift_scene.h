#pragma once
// The "forklift" sandbox: the forklift on a concrete yard with pallets on
// the ground and on a rack, driven as the player's vehicle (arrows or WASD,
// space for the hand brake), a chase camera with a small orbiting view in
// the corner, and an on-screen fork panel: lift and lower buttons (held),
// spread and squeeze buttons, and the panel's three fork indicators.
// Keys: Page Up / Page Down lift and lower, E spreads, Q squeezes while held,
// C cycles the camera view (chase, fork view from the seat, top).
#include "engine/scene/component.h"
#include "game/core/ForkSoundSource.h"

namespace yw {
class ForkController;
class Scene;
class VehicleSceneManager;
}  // namespace yw

namespace content {

void buildForkliftScene(yw::Scene& scene);

// Holds the fork sound and works the forks from the sandbox keys, the way the
// mission manager and the panel's buttons do in the game.
class ForkliftPanel : public yw::Component {
 public:
  yw::ForkController* forks = nullptr;
  yw::VehicleSceneManager* manager = nullptr;
  yw::ForkSoundSource sound;

  void onUpdate() override;
};

}  // namespace content

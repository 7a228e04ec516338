#pragma once
// The "missions" sandbox: the forklift on a yard, driven as the player's
// vehicle (arrows or WASD, space for the hand brake). A briefing is typed out
// in the chat panel when the scene opens (Continue closes it and shows the
// timer); five coins lie on the lane ahead, with the coin counter top right;
// at the end of the lane the green truck place parks the forklift and
// completes the stand-in mission.
#include "engine/scene/component.h"
#include "game/core/MissionHost.h"

namespace yw {
class Scene;
}  // namespace yw

namespace content {

void buildMissionsScene(yw::Scene& scene);

// Stands in for the construction-site mission manager: the current host
// while it lives; shows a banner when the mission completes.
class MissionsSandboxManager : public yw::Component, public yw::MissionHost::Construction {
 public:
  yw::GameObject* completeBanner = nullptr;

  void MissionComplete() override;
  void onCreate() override;
  void onDestroy() override;
};

}  // namespace content

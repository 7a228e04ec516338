#pragma once
// The mission scene (SceneIds::GamePlay): every machine and
// every level object at once, in two groups that ExcavatorManagerYardworks
// switches by "GameMode":
//
//   GameModeSwitch          ExcavatorManagerYardworks (outside both groups)
//   ForkGameManager         inactive: YardworksGamePlay, the construction briefing
//   ForkLevels              at the origin: Tractor (with Trolly), FlatTruck,
//                           Model_ForkLifter, the start markers, Level_<file>...
//   ExcavatGameManager      inactive: YardworksExcavatorManager, the excavator briefing
//   ExcavatLevels           at the origin: the excavator, the dump truck, the low-loader,
//                           Level_A0..M9 (see content/excavator_group.cpp)
//   Model_Bulldozer_New     hidden
//   Main Camera             chase camera; its child Arrow points at the truck place
//   Canvas                  MachineControls (ExcavatControl), Chatting (briefing),
//                           InGameUI (timer, pause, panels), CoinCounter, ForkControl
//                           (DriveControls, ForkLiftHandles, ForkLifterUI)
//
// Level objects come from content/levels/ (one file per level object; levels
// that share a yard share a file). A file that fails its checks stops the
// build: the error is kept for the caller (missionSceneError) and logged, and
// the scene is left with the site and its machines only.
#include <string>

#include "engine/scene/component.h"

namespace yw {
class Scene;
}  // namespace yw

namespace content {

// The height of the site's ground, world y.
inline constexpr float kSiteGround = 43.95f;

void buildMissionScene(yw::Scene& scene);

// Shows the arrow toward the truck place only while there is one to point at
// and the construction manager turns the arrow (not in the excavator group's
// levels, not in forklift levels without a truck stage yet).
class ArrowWhileTarget : public yw::Component {
 public:
  yw::GameObject* arrow = nullptr;
  void onUpdate() override;

 private:
  bool last_ = true;
};

// Shows `shown` while `watched` is active in the hierarchy: the forklift's
// lift buttons are on screen only in the levels that show the forklift. Acts
// on a change only, so whatever else shows or hides them keeps its say.
class ShowWhileActive : public yw::Component {
 public:
  yw::GameObject* watched = nullptr;
  yw::GameObject* shown = nullptr;
  void onUpdate() override;

 private:
  bool last_ = true;
};

// The fault of the last build's level files ("FILE: /pointer: message"), or empty.
const std::string& missionSceneError();

// Checks every level file the scene uses without building anything; returns
// the first fault, or empty.
std::string checkMissionLevels();

}  // namespace content

#pragma once
// What the builders of the mission scene's parts share: the shared UI, the
// construction group's machines and manager, the excavator group's objects.
// buildMissionScene makes the shared parts and the construction site, then
// calls wireForkliftMissions (content/forklift_missions.cpp) and
// buildExcavatorGroup (content/excavator_group.cpp).
#include <string>
#include <vector>

#include "content/drive_controls.h"
#include "content/ingame_ui.h"
#include "content/level_file.h"
#include "content/mission_levels.h"

namespace yw {
class Button;
class ChaseCamera;
class ForkController;
class GameObject;
class Text;
class Transform;
class VehicleSceneManager;
class YardworksDailogs;
class YardworksGamePlay;
}  // namespace yw

namespace content {

// The chat panel of the briefings: the typed line and the continue button.
struct BriefingPanel {
  yw::GameObject* chatting = nullptr;  // "Chatting"
  yw::Text* line = nullptr;
  yw::Button* next = nullptr;          // "ContinueButton"
};

struct CoinCounter {
  yw::Text* text = nullptr;
  yw::GameObject* flash = nullptr;
};

struct MissionSceneParts {
  // Shared by both groups.
  yw::Transform* canvas = nullptr;
  yw::Transform* controls = nullptr;  // under the briefing: machine controls never cover it
  InGameUI ui;
  BriefingPanel chat;
  CoinCounter coins;
  yw::GameObject* timerBox = nullptr;  // the level timer's text box
  yw::GameObject* pauseBtn = nullptr;
  yw::VehicleSceneManager* sceneManager = nullptr;
  yw::ChaseCamera* chase = nullptr;
  SceneRefs refs;  // scene objects level files may name with "$"

  // The construction group.
  yw::YardworksGamePlay* gm = nullptr;
  yw::GameObject* forkGameManager = nullptr;
  yw::GameObject* forkControl = nullptr;  // its UI: drive controls, lift buttons, forklift panel
  DriveControls drive;
  yw::GameObject* forkLiftHandles = nullptr;
  yw::GameObject* forkLifterUI = nullptr;
  yw::Transform* site = nullptr;  // "ForkLevels"
  yw::GameObject* tractor = nullptr;
  yw::GameObject* flatTruck = nullptr;
  yw::GameObject* forkLifter = nullptr;
  yw::ForkController* fork = nullptr;
  yw::GameObject* forkLiftDuplicate = nullptr;
  LevelSet constructionLevels;  // L0..L22

  // The excavator group, made by buildExcavatorGroup.
  yw::GameObject* excavatGameManager = nullptr;
  yw::GameObject* excavatControl = nullptr;
  yw::GameObject* excavatLevels = nullptr;
  yw::GameObject* excavator = nullptr;
  yw::GameObject* excavatorCopy = nullptr;  // the copy that rides the low-loader
  yw::GameObject* dumpTruck = nullptr;
  yw::GameObject* lowLoader = nullptr;

  // The first fault of a level file ("FILE: /pointer: message"); the build stops adding levels.
  std::string error;
};

// A briefing dialog on `manager` over the shared chat panel. Its continue
// button closes the briefing (and shows the pause button) only while
// `manager` is the running group's.
yw::YardworksDailogs* addBriefing(yw::GameObject* manager, const MissionSceneParts& parts,
                                  std::vector<std::string> sentences);

// The forklift missions on the construction site's forklift and level objects.
void wireForkliftMissions(MissionSceneParts& parts);

// The excavator group: its manager object, controls, machines and levels.
void buildExcavatorGroup(MissionSceneParts& parts);

}  // namespace content

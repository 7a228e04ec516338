#pragma once
// What the in-level UI, the level timer and the level intros read from the
// mission manager of the running scene. The mission manager lives above the
// menus in the layering, so it publishes these links instead of being named
// here: it derives from this record, sets `current` when it starts and clears
// it when it is destroyed. Null when no mission manager runs (sandbox scenes,
// tests that leave it out); readers then log one line and skip the step.

namespace yw {

class Camera;
class Component;
class GameObject;

struct GamePlayLinks {
  GameObject* forkCam = nullptr;          // forklift camera object, re-shown on resume
  Camera* cam_Main = nullptr;             // the player's main camera, hidden during level intros
  GameObject* objectiveHolder = nullptr;  // objective display of the mission flow
  int currentLevelTime = 0;               // whole seconds spent in the level, written by LevelTimer

  static GamePlayLinks* current;

  // `current`, or null after logging
  // "<cls> on <object>: YardworksGamePlay.gm_Instance is not set; <skipped>".
  static GamePlayLinks* require(const char* cls, const Component& owner, const char* skipped);
  // Shows or hides cam_Main's object; a missing manager or camera is logged.
  static void showMainCamera(const char* cls, const Component& owner, bool on);
};

}  // namespace yw

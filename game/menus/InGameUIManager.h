#pragma once
// The in-level UI of the mission scene: pause, mission-complete and
// mission-failed panels, the click sound, the in-level choice of how wheeled
// vehicles steer, a revive step and the tutorial hand. Other components reach
// it through `ins` to hide its panels and play its sounds; the forklift
// controller reads its `mainListner` and `forkSound` through ForkSoundSource.
//
// `ins` is set when the component starts and cleared when it is destroyed.
// An empty field is logged (component and field) and its step skipped.
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/ForkSoundSource.h"

namespace yw {

class AudioClip;
class SettingsMenu;
class GameObject;
class Transform;

class InGameUIManager : public Component, public ForkSoundSource {
 public:
  static InGameUIManager* ins;

  // Scene values (set where the scene is built). mainListner and forkSound come from ForkSoundSource.
  GameObject* pausePanel = nullptr;
  GameObject* completePanel = nullptr;
  GameObject* failPanel = nullptr;
  GameObject* hand = nullptr;
  GameObject* handSelecter = nullptr;
  Vec3 maxX{0, 0, 0};
  Vec3 minX{0, 0, 0};
  float speedTranslate = 0;  // local units per second
  GameObject* tiltSelector = nullptr;
  GameObject* steerSelector = nullptr;
  GameObject* touchSelector = nullptr;
  std::shared_ptr<AudioClip> liftSound;
  std::shared_ptr<AudioClip> buttonClickSound;
  Transform* target = nullptr;  // the vehicle moved by the last revive
  GameObject* parkingimg = nullptr;
  GameObject* pauseButton = nullptr;  // the on-screen "II"; Esc pauses only while it shows
  GameObject* briefing = nullptr;     // the briefing panel; Esc leaves it alone while it shows

  // Button handlers.
  void ClickSound();
  void SetController(int index);  // 0 touch, 1 tilt, 2 steering wheel
  void PauseButton();
  void ResumeButton();
  void ReviveLogic();
  void TutorialSetup();

  // Esc or the gamepad's Start: opens the pause panel, or closes whatever
  // the pause panel opened and then the panel itself. A result panel or a
  // briefing on screen, or the pause button hidden, leaves Esc alone.
  void TogglePause();
  // The settings screen opened from the pause panel: Esc goes back in it first.
  SettingsMenu* settings = nullptr;
  void OpenSettings();

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void SetMobileController(int index);
  // Shows the selector at `shown` (1 touch, 2 tilt, 3 steering wheel), hides the other two.
  void highlight(int shown);
  void setActive(GameObject* obj, bool on, const char* field);

  bool camGrabber = false;  // never set; resume treats it as clear
  bool forkCamOnAtPause = false;
};

}  // namespace yw

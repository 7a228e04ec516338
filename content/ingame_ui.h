#pragma once
// The in-level UI canvas of the mission scene: level timer, pause button,
// pause panel with resume and the steering choice, mission-complete and
// mission-failed panels (the failed one with a revive button), the tutorial
// hand and the parking picture. Buttons are named for scripts: PauseButton,
// ResumeButton, TouchButton, TiltButton, WheelButton, ReviveButton.
#include "engine/scene/scene.h"

namespace yw {
class InGameUIManager;
class LevelTimer;
class Transform;
}  // namespace yw

namespace content {

struct InGameUI {
  yw::InGameUIManager* manager = nullptr;
  yw::LevelTimer* timer = nullptr;
};

// Builds the UI under `canvas` (an object with a Canvas and a RectTransform).
InGameUI buildInGameUI(yw::Transform* canvas);

// Sandbox "ingame": a small yard behind the UI, the timer running on a
// 300 second limit.
void buildInGameSandbox(yw::Scene&);

}  // namespace content

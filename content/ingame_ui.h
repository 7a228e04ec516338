#pragma once
// The in-level UI canvas of the mission scene: level timer, pause button,
// pause panel with resume and the steering choice, mission-complete and
// mission-failed panels (the failed one with a revive button), the tutorial
// hand and the parking picture. Buttons are named for scripts: PauseButton,
// ResumeButton, TouchButton, TiltButton, WheelButton, ReviveButton.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace yw {
class InGameUIManager;
class GameObject;
class LevelTimer;
class Transform;
}  // namespace yw

namespace content {

struct InGameUI {
  yw::InGameUIManager* manager = nullptr;
  yw::LevelTimer* timer = nullptr;
  // The boxes of the pause, complete and fail panels, for the scene's own buttons.
  yw::Transform* pauseBox = nullptr;
  yw::Transform* completeBox = nullptr;
  yw::Transform* failBox = nullptr;
};

// A labelled button in the in-level UI's style, `size` canvas units at `pos`.
yw::GameObject* button(const std::string& name, yw::Transform* parent, yw::Vec2 pos, yw::Vec2 size, yw::Color color,
                       const std::string& label, int labelSize, std::function<void()> onClick);

// Builds the UI under `canvas` (an object with a Canvas and a RectTransform).
InGameUI buildInGameUI(yw::Transform* canvas);

// Sandbox "ingame": a small yard behind the UI, the timer running on a
// 300 second limit.
void buildInGameSandbox(yw::Scene&);

}  // namespace content

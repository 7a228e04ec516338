#pragma once
// A headless game for scene tests: input, the null drawing backend at 1280x720
// and the UI, so scripted presses on named buttons reach the scene's widgets.
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

struct HeadlessGame {
  yw::Engine engine;
  yw::InputSystem& input = yw::InputSystem::install(engine);

  HeadlessGame() {
    engine.addSubsystem(yw::RenderSystem::createNull(1280, 720));
    input.setScreenSize({1280, 720});
    yw::UISystem::install(engine);
  }
};

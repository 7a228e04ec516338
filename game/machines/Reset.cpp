#include "game/machines/Reset.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

void Reset::onCreate() {
  _tr = &transform();
  curPos = transform().position();
}

void Reset::onUpdate() {
  if (!input::getKeyDown("r")) return;
  Engine& engine = Engine::current();
  Scene& scene = engine.activeScene();
  // Sandboxes have no build index; they reload by name.
  if (scene.buildIndex() >= 0) engine.loadScene(scene.buildIndex());
  else engine.loadScene(scene.name());
}

}  // namespace yw

/*
 * Loads the menu scene by name through the current engine.
 */
#include "game/menus/trash.h"

#include "engine/scene/engine.h"
#include "game/core/SceneIds.h"

namespace yw {

void trash::play() { Engine::current().loadScene(SceneIds::Menu.name); }

}  // namespace yw

#include "game/menus/trash.h"

#include "engine/scene/engine.h"

namespace yw {

void trash::play() { Engine::current().loadScene("Yardworks_Menu"); }

}  // namespace yw

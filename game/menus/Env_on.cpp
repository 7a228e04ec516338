/*
 * Activates one object at creation, or logs an error when none is set.
 */
#include "game/menus/Env_on.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

void Env_on::onCreate() {
  if (!env) {
    log::error("Env_on on " + gameObject().name() + ": env is not set; nothing to show");
    return;
  }
  env->setActive(true);
}

}  // namespace yw

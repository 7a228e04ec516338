/*
 * Logs the call, then deactivates the whole object, not a single collider.
 */
#include "game/menus/SetColliderStatus.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

void SetColliderStatus::CallActive() {
  log::debug("recieve call");
  gameObject().setActive(false);
}

}  // namespace yw
